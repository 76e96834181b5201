#include "classification/oyoblist.h"

#include <algorithm>

namespace tamo::classification {

namespace {

std::string_view withoutBlanks(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

}  // namespace

OYOBLIST& OYOBLIST::operator=(const OYOBLIST& other) {
    if (this != &other) edit() = other.items_;
    return *this;
}

OYOBLIST& OYOBLIST::operator=(OYOBLIST&& other) noexcept {
    if (this != &other) {
        items_ = std::move(other.items_);
        changed();
        other.items_.clear();
        other.changed();
    }
    return *this;
}

OYOBLIST& OYOBLIST::operator=(Items items) {
    edit() = std::move(items);
    return *this;
}

void OYOBLIST::push_back(OYOBPTR item) {
    // Appending keeps the map: the new item is first for its OZ only when no other holds it.
    const std::size_t at = items_.size();
    items_.push_back(std::move(item));
    const OYOB& added = *items_.back();
    const std::uint64_t epoch = OYOB::ozEpoch();
    if (byItemOz_.built && byItemOz_.ozEpoch == epoch) byItemOz_.first.try_emplace(itemOzKey(added), at);
    if (bySystemAndItemOz_.built && bySystemAndItemOz_.ozEpoch == epoch)
        bySystemAndItemOz_.first.try_emplace(systemAndItemOzKey(added), at);
}

OYOBLIST::const_iterator OYOBLIST::insert(const_iterator at, OYOBPTR item) {
    changed();
    return items_.insert(at, std::move(item));
}

OYOBLIST::const_iterator OYOBLIST::erase(const_iterator at) {
    changed();
    return items_.erase(at);
}

OYOBLIST::const_iterator OYOBLIST::erase(const_iterator first, const_iterator last) {
    changed();
    return items_.erase(first, last);
}

void OYOBLIST::clear() {
    changed();
    items_.clear();
}

OYOBLIST::Items& OYOBLIST::edit() {
    changed();
    return items_;
}

std::string OYOBLIST::itemOzKey(const OYOB& item) { return std::string(withoutBlanks(item._XCOZ)); }

std::string OYOBLIST::systemAndItemOzKey(const OYOB& item) {
    return item._XCOSOZ + std::string(withoutBlanks(item._XCOZ));
}

bool OYOBLIST::hasItemOz(const OYOB& item, std::string_view text) { return withoutBlanks(item._XCOZ) == text; }

bool OYOBLIST::hasSystemAndItemOz(const OYOB& item, std::string_view text) {
    return text.substr(0, item._XCOSOZ.size()) == item._XCOSOZ &&
           withoutBlanks(item._XCOZ) == text.substr(std::min(text.size(), item._XCOSOZ.size()));
}

template <typename Key, typename Has>
std::size_t OYOBLIST::lookUp(Index& index, std::string_view text, Key key, Has has) const {
    const std::uint64_t epoch = OYOB::ozEpoch();
    const auto build = [&] {
        index.first.clear();
        index.first.reserve(items_.size());
        for (std::size_t i = 0; i < items_.size(); ++i) index.first.try_emplace(key(*items_[i]), i);
        index.built = true;
        index.ozEpoch = epoch;
    };
    if (!index.built || index.ozEpoch != epoch) build();
    auto found = index.first.find(std::string(text));
    // An OZ written into an item's field directly, past COBOZ, is caught here for the item it left.
    if (found != index.first.end() && !has(*items_[found->second], text)) {
        build();
        found = index.first.find(std::string(text));
    }
    return found == index.first.end() ? npos : found->second;
}

std::size_t OYOBLIST::firstByItemOz(std::string_view trimmedOz) const {
    return lookUp(byItemOz_, trimmedOz, itemOzKey, hasItemOz);
}

std::size_t OYOBLIST::firstBySystemAndItemOz(std::string_view text) const {
    return lookUp(bySystemAndItemOz_, text, systemAndItemOzKey, hasSystemAndItemOz);
}

}  // namespace tamo::classification
