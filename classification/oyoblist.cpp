/*
 * Keeps a vector of items and answers two OZ look-ups from hash tables that are filled when first
 * asked after a change. Changes through the list mark both tables as unbuilt, except push_back,
 * which tries to add the new item in place. lookUp compares the stored epoch with OYOB::ozEpoch
 * and rebuilds when an OZ has changed since. Keys are views into the items' own strings, so the
 * tables hold positions and hash bits but no text.
 */
#include "classification/oyoblist.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tamo::classification {

namespace {

// The result is a view into the argument's text and must not outlive it. Only blanks are cut: "
// 01 " gives "01", and a text of blanks alone gives an empty view.
std::string_view withoutBlanks(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

}  // namespace

OYOBLIST& OYOBLIST::operator=(const OYOBLIST& other) {
    // Copies the pointers, so both lists share the same items; the tables are not copied and fill
    // again on demand.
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
    // Appending keeps the tables: the new item is first for its OZ only when no other holds it.
    const std::size_t at = items_.size();
    items_.push_back(std::move(item));
    const std::uint64_t epoch = OYOB::ozEpoch();
    // A table from an older epoch is left alone, as the next look-up rebuilds it anyway. One that
    // is too full is marked unbuilt and gets its larger size then.
    if (byItemOz_.built && byItemOz_.ozEpoch == epoch && !add(byItemOz_, at, itemOzKey)) byItemOz_.built = false;
    if (bySystemAndItemOz_.built && bySystemAndItemOz_.ozEpoch == epoch &&
        !add(bySystemAndItemOz_, at, systemAndItemOzKey))
        bySystemAndItemOz_.built = false;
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

// The tables are marked at this call only: a change made through the reference after a later
// look-up would leave positions that no longer fit.
OYOBLIST::Items& OYOBLIST::edit() {
    changed();
    return items_;
}

OYOBLIST::KeyParts OYOBLIST::itemOzKey(const OYOB& item) { return {withoutBlanks(item._XCOZ), {}}; }

OYOBLIST::KeyParts OYOBLIST::systemAndItemOzKey(const OYOB& item) { return {item._XCOSOZ, withoutBlanks(item._XCOZ)}; }

std::uint64_t OYOBLIST::hashOf(KeyParts key) {
    // The hash of the text both parts make, taken a word at a time.
    const std::hash<std::string_view> hash;
    // Where a key is cut must not change its hash, since lookUp passes its text as one part while
    // stored keys may have two.
    if (key.second.empty()) return hash(key.first);
    if (key.first.empty()) return hash(key.second);
    char joined[64];
    if (key.first.size() + key.second.size() > sizeof joined) return hash(std::string(key.first).append(key.second));
    std::memcpy(joined, key.first.data(), key.first.size());
    std::memcpy(joined + key.first.size(), key.second.data(), key.second.size());
    return hash(std::string_view(joined, key.first.size() + key.second.size()));
}

bool OYOBLIST::sameKey(KeyParts a, KeyParts b) {
    if (a.first.size() + a.second.size() != b.first.size() + b.second.size()) return false;
    // The parts may be cut at other places: compared as the texts they make.
    std::size_t i = 0;
    const auto at = [](KeyParts k, std::size_t n) {
        return n < k.first.size() ? k.first[n] : k.second[n - k.first.size()];
    };
    for (const std::size_t n = a.first.size() + a.second.size(); i < n; ++i)
        if (at(a, i) != at(b, i)) return false;
    return true;
}

namespace {

constexpr std::uint64_t kPositionBits = 0xffffffffull;

std::uint64_t checkOf(std::uint64_t hash) { return hash & ~kPositionBits; }

}  // namespace

template <typename Key>
bool OYOBLIST::add(Index& index, std::size_t at, Key key) const {
    // At most half full, so that a look-up ends soon at an empty slot.
    if (2 * (index.used + 1) > index.slots.size() || at >= kPositionBits) return false;
    const KeyParts k = key(*items_[at]);
    const std::uint64_t h = hashOf(k);
    // The slot count is a power of two, so the mask acts as a modulo. The low hash bits choose the
    // start, the high 32 go into the slot as a check.
    const std::size_t mask = index.slots.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const std::uint64_t s = index.slots[i];
        if (s == 0) {
            index.slots[i] = checkOf(h) | (at + 1);
            ++index.used;
            return true;
        }
        // An equal key keeps its slot; as build walks from the front, the first of several
        // duplicates wins.
        if (checkOf(s) == checkOf(h) && sameKey(key(*items_[(s & kPositionBits) - 1]), k)) return true;
    }
}

template <typename Key>
void OYOBLIST::build(Index& index, Key key) const {
    // Seven items need 2 * 7 + 2 = 16 slots; eight need 18 and get 32. With that room add does not
    // run out of slots, so its answer is dropped.
    std::size_t size = 16;
    while (size < 2 * items_.size() + 2) size *= 2;
    index.slots.assign(size, 0);
    index.used = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) (void)add(index, i, key);
    index.built = true;
    index.ozEpoch = OYOB::ozEpoch();
}

template <typename Key>
std::size_t OYOBLIST::lookUp(Index& index, std::string_view text, Key key) const {
    if (!index.built || index.ozEpoch != OYOB::ozEpoch()) build(index, key);
    const KeyParts wanted{text, {}};
    const std::uint64_t h = hashOf(wanted);
    for (bool again = true;;) {
        const std::size_t mask = index.slots.size() - 1;
        bool stale = false;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint64_t s = index.slots[i];
            if (s == 0) break;
            if (checkOf(s) != checkOf(h)) continue;
            const std::size_t at = (s & kPositionBits) - 1;
            if (sameKey(key(*items_[at]), wanted)) return at;
            // Equal check bits with another key mean a chance collision or an OZ changed in place;
            // either leads to one rebuild, and the second round settles the answer.
            stale = true;
        }
        // An OZ written into an item's field directly, past COBOZ, is caught
        // here for the item it left: the table is made anew once.
        if (!stale || !again) return npos;
        again = false;
        build(index, key);
    }
}

std::size_t OYOBLIST::firstByItemOz(std::string_view trimmedOz) const {
    return lookUp(byItemOz_, trimmedOz, itemOzKey);
}

std::size_t OYOBLIST::firstBySystemAndItemOz(std::string_view text) const {
    return lookUp(bySystemAndItemOz_, text, systemAndItemOzKey);
}

}  // namespace tamo::classification
