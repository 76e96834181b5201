/*
 * Answers find-or-create requests from three maps built over the tree's list: items by OZ, their
 * places, and groups of siblings by description. A new item is entered in the maps at once but
 * waits in the pending map until a flush merges it into the list, so the list lags behind the maps
 * in between. Changes of description go through the index as well, because the groups are keyed by
 * that text. Without a mask, or with an unordered list, the maps stay empty and requests go to the
 * tree itself.
 */
#include "classification/oyobsliterals.h"

#include <algorithm>

#include "classification/ozmaske.h"
#include "classification/textutil.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"

namespace tamo::classification {

namespace {

// Null when the tree has no system or the system no mask. The code that uses the result unchecked
// runs only while indexed_ is true, which rebuild sets only with a mask present.
const OZMASKE* literalsMaskOf(const OYOBS& tree) {
    return tree._XOOSYSTEM ? tree._XOOSYSTEM->_XOOZMASK.get() : nullptr;
}

}  // namespace

OYOBSLITERALS::OYOBSLITERALS(OYOBS& tree) : tree_(tree) { rebuild(); }

// Brings the last pending items into the list. The tree is held by reference and must therefore
// outlive this object.
OYOBSLITERALS::~OYOBSLITERALS() { FLUSH(); }

void OYOBSLITERALS::FLUSH() {
    if (pending_.empty()) return;
    // The list is in OZ order and no pending key is held in it: one merge
    // gives the order a sort after each insert would have given.
    auto& list = tree_._XAOBLIST;
    std::vector<OYOBPTR> merged;
    merged.reserve(list.size() + pending_.size());
    auto next = pending_.begin();
    for (const auto& item : list) {
        const std::string key = OYOBS::orderKey(item->_XCOZ);
        // Puts all pending items with a smaller key ahead of the list item: keys a and c in the
        // list with b pending give a, b, c.
        for (; next != pending_.end() && next->first < key; ++next) merged.push_back(next->second);
        merged.push_back(item);
    }
    for (; next != pending_.end(); ++next) merged.push_back(next->second);
    list = std::move(merged);
    pending_.clear();
}

std::string OYOBSLITERALS::descrKey(const OYOB& item) const {
    return common::zebUpper(common::trimSpaces(item._XCDESCR));
}

// Names the two groups of an item: an OZ of level 2 under parent 01 belongs to "2*" and "2/01".
// INSERTLITERAL builds the same keys by hand, so both places must change together.
void OYOBSLITERALS::groupsOf(const std::string& oz, std::string out[2], int& count) const {
    count = 0;
    const auto* mask = literalsMaskOf(tree_);
    const int level = mask->THISTITELSTUFIG(oz);
    if (level < 1) return;
    const std::string lv = std::to_string(level);
    // The whole level answers a search without a parent.
    out[count++] = lv + '*';
    out[count++] = lv + '/' + mask->GETTITELOZPARTS(oz, 1, level - 1);
}

void OYOBSLITERALS::rebuild() {
    byOz_.clear();
    places_.clear();
    groups_.clear();
    const auto& list = tree_._XAOBLIST;
    indexed_ = literalsMaskOf(tree_) != nullptr;
    // Stops at the first null item or the first key smaller than its predecessor. Equal keys are
    // accepted; the list position then tells them apart as seq.
    for (std::size_t i = 0; indexed_ && i < list.size(); ++i)
        indexed_ = list[i] && (i == 0 || OYOBS::orderKey(list[i - 1]->_XCOZ) <= OYOBS::orderKey(list[i]->_XCOZ));
    if (!indexed_) return;
    for (std::size_t i = 0; i < list.size(); ++i) add(list[i], Place{OYOBS::orderKey(list[i]->_XCOZ), i});
}

void OYOBSLITERALS::add(const OYOBPTR& item, const Place& place) {
    const std::string oz = common::trimSpaces(item->_XCOZ);
    // The first of equal OZs in list order answers, as the search does.
    byOz_.emplace(oz, item);
    places_[item.get()] = place;
    std::string keys[2];
    int count = 0;
    groupsOf(oz, keys, count);
    const std::string descr = descrKey(*item);
    for (int k = 0; k < count; ++k) {
        Group& g = groups_[keys[k]];
        // The sibling with the greatest place is kept, whatever order items are added in, because
        // the next free number is counted from it.
        if (!g.last || g.lastPlace < place) {
            g.last = item.get();
            g.lastPlace = place;
        }
        g.byDescr[descr].insert(Entry{place, item.get()});
    }
}

OYOBPTR OYOBSLITERALS::SEEKOB(std::string_view oz) const {
    if (!indexed_) return tree_.SEEKOB(oz);
    const auto it = byOz_.find(common::trimSpaces(oz));
    return it == byOz_.end() ? nullptr : it->second;
}

// An item unknown to the index just gets the text. For the others the old key has to be taken
// before the text is overwritten, or the old entry could not be found.
void OYOBSLITERALS::SETDESCR(const OYOBPTR& item, const std::string& descr) {
    const auto at = indexed_ && item ? places_.find(item.get()) : places_.end();
    if (at == places_.end()) {
        if (item) item->_XCDESCR = descr;
        return;
    }
    std::string keys[2];
    int count = 0;
    groupsOf(common::trimSpaces(item->_XCOZ), keys, count);
    const std::string oldKey = descrKey(*item);
    item->_XCDESCR = descr;
    const std::string newKey = descrKey(*item);
    // Keys are trimmed and in upper case, so a change from Pump to PUMP alters the text but moves
    // no entry.
    if (oldKey == newKey) return;
    for (int k = 0; k < count; ++k) {
        Group& g = groups_[keys[k]];
        const Entry entry{at->second, item.get()};
        auto old = g.byDescr.find(oldKey);
        if (old != g.byDescr.end()) {
            old->second.erase(entry);
            if (old->second.empty()) g.byDescr.erase(old);
        }
        g.byDescr[newKey].insert(entry);
    }
}

// Returns the OZ of the first sibling with the same description, or creates one behind the last
// sibling. An empty result means that nothing was found or created.
std::string OYOBSLITERALS::INSERTLITERAL(std::string_view parentOz, std::string_view descr, int level) {
    if (!indexed_) {
        // Nothing is pending: the index only creates while it is in order.
        const int before = tree_.IHOWMANY();
        std::string oz = tree_.INSERTLITERAL(parentOz, descr, level);
        // The tree's own insert may have put the list in order, so the index is tried again once
        // an item has been added.
        if (tree_.IHOWMANY() != before) rebuild();
        return oz;
    }
    const auto* mask = literalsMaskOf(tree_);
    if (level < 1 || level > mask->STUFIG()) return {};
    const std::string parent = common::trimSpaces(parentOz);
    const std::string wanted = common::zebUpper(common::trimSpaces(descr));
    const std::string lv = std::to_string(level);

    const OYOB* lastSibling = nullptr;
    // Level 3 under parent 0102 searches "3/0102"; without a parent it searches "3*", and the last
    // item of the whole level then gives the next number.
    const auto group = groups_.find(parent.empty() ? lv + '*' : lv + '/' + parent);
    if (group != groups_.end()) {
        const auto found = group->second.byDescr.find(wanted);
        if (found != group->second.byDescr.end() && !found->second.empty())
            return common::trimSpaces(found->second.begin()->item->_XCOZ);
        lastSibling = group->second.last;
    }

    // On a full level there is no next number: nothing is created.
    std::string newOz = lastSibling ? mask->INCREASETITEL(common::trimSpaces(lastSibling->_XCOZ), 1)
                                    : parent + mask->GETMINTITELLEVEL(level);
    if (newOz.empty() || mask->THISTITELSTUFIG(newOz) != level) return {};
    // An OZ that is already held is returned as it is, and its item keeps its description.
    if (byOz_.count(common::trimSpaces(newOz))) return newOz;

    auto item = std::make_shared<OYOB>(tree_._XOOSYSTEM, tree_._XOOSYSTEM->_XCOZ + newOz, descr);
    // Outside the loaded scope the insert is refused: answer as for a full level.
    if (!tree_.inWriteScope(item->_XCOZ)) return {};
    // A held key refuses the item, as the tree's own insert does.
    const std::string key = OYOBS::orderKey(item->_XCOZ);
    const auto& list = tree_._XAOBLIST;
    const auto at = std::lower_bound(list.begin(), list.end(), key, [](const OYOBPTR& a, const std::string& k) {
        return OYOBS::orderKey(a->_XCOZ) < k;
    });
    // Both must be asked, since created items are not in the list before the next flush.
    if ((at != list.end() && OYOBS::orderKey((*at)->_XCOZ) == key) || pending_.count(key)) return {};
    pending_.emplace(key, item);
    tree_._XAVIEWCHANGES.emplace_back(item, std::string());
    // A macro may look for the item's ancestors in the list.
    if (!item->_XCMACRO.empty()) FLUSH();
    tree_.EVALUATEMACRO(*item);
    // Comes after the macro, which may rewrite the description: the group key must be made from
    // the final text. A seq of 0 is enough because the key was just found to be unique.
    add(item, Place{key, 0});
    return newOz;
}

}  // namespace tamo::classification
