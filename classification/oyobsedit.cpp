// Editing and renumbering of an item tree: inserts, series, merges, moves of
// sub-trees, deletes, duplicates, read-only and protected sub-trees, zones.
#include <algorithm>
#include <set>

#include "classification/oyobs.h"
#include "classification/textutil.h"
#include "common/strings.h"

namespace tamo::classification {

// Expects an item OZ without its system part, since the system OZ is put in front here. A tree
// without a system has no scope to check, so it accepts every OZ.
bool OYOBS::inWriteScope(std::string_view itemOz) const {
    if (!_XOOSYSTEM) return true;
    return inLoadedScope(systemOz() + common::trimSpaces(itemOz));
}

// Builds a detached copy; the caller has to insert it. In a tree with a system the copy takes that
// system and its OZ, otherwise it keeps those of the source item. The two flags set below are not
// constructor arguments, so a copy made without these lines would lose them.
OYOBPTR OYOBS::copyUnder(const OYOB& item, std::string_view itemOz) const {
    const std::string sysOz = _XOOSYSTEM ? systemOz() : item._XCOSOZ;
    auto copy = std::make_shared<OYOB>(_XOOSYSTEM ? _XOOSYSTEM : item._XOOSYSTEM, sysOz + std::string(itemOz),
                                       item._XCDESCR, item._XCSHORTCUT, item._XCMACRO, item._XLREADONLY, item._XUDATA);
    // A read-only item kept for saving must stay saved under its new OZ.
    copy->_XLREADONLYALLOWCOPY = item._XLREADONLYALLOWCOPY;
    copy->_XLREADONLYSAVE = item._XLREADONLYSAVE;
    return copy;
}

// Does the insert without checking anything: index is 1-based and must lie between 1 and the item
// count plus 1, which INSERTOB and PATCHOBOZRAW see to. Without record there is neither a view
// entry nor a sort, whatever noSort says.
void OYOBS::placeItem(const OYOBPTR& item, int index, bool skipParents, bool record, bool noSort) {
    _XAOBLIST.insert(_XAOBLIST.begin() + (index - 1), item);
    if (record) _XAVIEWCHANGES.emplace_back(item, std::string());
    EVALUATEMACRO(*item);
    if (!skipParents && mask()) {
        std::string up = common::trimSpaces(item->_XCOZ);
        // Walks from the direct parent up to level 1, so an item of level 4 is checked for
        // ancestors at levels 3, 2 and 1. An ancestor that exists does not end the walk, because a
        // higher one may still be absent.
        for (int k = levelOf(up) - 1; k >= 1; --k) {
            up = mask()->DECREASETITELLEVEL(up);
            if (up.empty() || THISOBEXISTS(up)) continue;
            auto parent = std::make_shared<OYOB>(_XOOSYSTEM, systemOz() + up);
            // New parents go to the end of the list, out of OZ order, until a sort runs. A caller
            // that passes noSort while parents may be created has to sort afterwards, as INSERTOBS
            // does.
            _XAOBLIST.push_back(parent);
            if (record) _XAVIEWCHANGES.emplace_back(parent, std::string());
            EVALUATEMACRO(*parent);
        }
    }
    if (record && !noSort) SORTOBS();
}

// Index 0 asks GETINSINDEX for the place, and a 0 from there refuses the item. An explicit index
// skips that lookup, so the caller must itself make sure that the OZ is free. With 5 items, index
// 6 appends and 7 is refused.
bool OYOBS::INSERTOB(OYOBPTR item, bool skipParents, bool record, int index, bool noSort) {
    if (!item) return false;
    if (!inWriteScope(item->_XCOZ)) return false;
    if (index == 0) {
        index = GETINSINDEX(*item);
        if (index == 0) return false;
    } else if (index < 1 || index > IHOWMANY() + 1) {
        return false;
    }
    placeItem(item, index, skipParents, record, noSort);
    return true;
}

// Creates the template's item, if its OZ is free, and count - 1 further items. With count 3 and
// step 10 the further OZs lie 10 and 20 above the template's. OZs already held are passed over,
// and the result is true in that case too. The new items are not read-only, even if the template
// is.
bool OYOBS::INSERTOBS(const OYOB& templ, int count, int step, bool copyData) {
    auto copyOf = [&](std::string_view itemOz) {
        const std::string sysOz = _XOOSYSTEM ? systemOz() : templ._XCOSOZ;
        return std::make_shared<OYOB>(_XOOSYSTEM ? _XOOSYSTEM : templ._XOOSYSTEM, sysOz + std::string(itemOz),
                                      templ._XCDESCR, templ._XCSHORTCUT, templ._XCMACRO, false,
                                      copyData ? templ._XUDATA : Value(""));
    };
    const std::string templOz = common::trimSpaces(templ._XCOZ);
    int index = GETINSINDEX(templ);
    if (!THISOBEXISTS(templOz)) INSERTOB(copyOf(templOz), false, true, index, true);

    bool first = true;
    for (int i = 1; i < count; ++i) {
        // Counted from the template each time, not from the previous copy, so a skipped copy does
        // not shift the later ones. The product is formed in long long because i * step could
        // overflow an int. An empty result yields no item.
        const std::string next = mask() ? mask()->INCREASETITEL(templOz, static_cast<long long>(i) * step)
                                        : std::string();
        if (next.empty()) continue;
        auto copy = copyOf(next);
        // Only the first copy looks up its place; the others go one further each time. The places
        // may be inexact because the list is sorted once at the end.
        if (first) {
            index = GETINSINDEX(*copy);
            first = false;
        } else {
            ++index;
        }
        // The running index can pass the end after skipped copies; the sort below restores order.
        if (!THISOBEXISTS(next)) INSERTOB(copy, true, true, std::clamp(index, 0, IHOWMANY() + 1), true);
    }
    SORTOBS();
    return true;
}

// Takes over the other tree's items by pointer, not as copies, so both trees then hold the same
// objects and a later change to one shows in both. The prefix is compared with the OZ as it was
// before newLevel1 is written into it.
OYOBS& OYOBS::MERGEOBS(const OYOBS& other, std::string_view prefix, bool skipParents, bool record,
                       std::string_view newLevel1) {
    // The list of pointers is copied first, so the loop stays valid even if other is this same
    // tree and the inserts reallocate its list.
    const std::vector<OYOBPTR> items = other._XAOBLIST;
    for (const auto& item : items) {
        if (!item) continue;
        if (!prefix.empty() && !beginsWith(item->_XCOZ, prefix)) continue;
        if (!newLevel1.empty() && mask()) {
            const std::string oz = mask()->SETTITELLEVELVAL(common::trimSpaces(item->_XCOZ), 1,
                                                            macro::readNumber(newLevel1));
            item->COBOZ(systemOz() + oz);
        }
        // Where the OZ is already held, the item of this tree stays and the other one is left out.
        if (!THISOBEXISTS(item->_XCOZ)) INSERTOB(item, skipParents, record);
    }
    return *this;
}

// Replaces an item by newItem's fields and carries its sub-tree along to the new OZ. All refusals
// come before the first change, so false means the tree is as it was. Moving 01 to 05 turns a
// child 0102 into 0502: the old prefix is cut off and the rest is kept.
bool OYOBS::CHANGEOB(const OYOB& oldItem, const OYOB& newItem) {
    const std::string oldOz = common::trimSpaces(oldItem._XCOZ);
    const std::string newOz = common::trimSpaces(newItem._XCOZ);
    if (oldOz.empty() || newOz.empty()) return false;
    const int oldIndex = GETOBINDEX(oldOz);
    if (oldIndex == 0) return false;
    // Into its own sub-tree would orphan the sub-tree.
    if (newOz != oldOz && beginsWith(newOz, oldOz)) return false;

    // Check every OZ the move will take before anything changes; OZs the
    // moved sub-tree itself holds count as free.
    std::vector<bool> moving(_XAOBLIST.size(), false);
    std::vector<std::string> targets{newOz};
    for (std::size_t i = 0; i < _XAOBLIST.size(); ++i) {
        const std::string oz = common::trimSpaces(_XAOBLIST[i]->_XCOZ);
        if (static_cast<int>(i) + 1 == oldIndex) {
            // The item's own target is already the first entry of targets; adding it again would
            // make the duplicate check below refuse every move.
            moving[i] = true;
        } else if (beginsWith(oz, oldOz)) {
            moving[i] = true;
            targets.push_back(newOz + oz.substr(oldOz.size()));
        }
    }
    std::set<std::string> unique;
    for (const auto& target : targets) {
        // Two items of equal OZ inside the sub-tree would land on the same target, so such a move
        // is refused as a whole.
        if (!unique.insert(target).second) return false;
        if (!inWriteScope(target)) return false;
    }
    // With an unchanged OZ the item and its sub-tree count as moving, so they do not block
    // themselves and a plain change of fields gets through.
    for (std::size_t i = 0; i < _XAOBLIST.size(); ++i)
        if (!moving[i] && unique.count(common::trimSpaces(_XAOBLIST[i]->_XCOZ))) return false;

    // The new item's fields are taken before the old one leaves (they may be one object).
    auto fresh = copyUnder(newItem, newOz);
    // One notice with the old and new OZ of the top item stands for the whole move; the children
    // get view entries only.
    if (newOz != oldOz)
        _XANOTICES.push_back(std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KOZCHANGED, oldOz, newOz,
                                                                _XOOSYSTEM ? _XOOSYSTEM->_XCDBFIELD : ""));
    const OYOBPTR keep = _XAOBLIST[static_cast<std::size_t>(oldIndex - 1)];  // the caller's item may live only here
    _XAOBLIST.erase(_XAOBLIST.begin() + (oldIndex - 1));
    // A view entry with a null item and an OZ reports something gone; one with an item and an
    // empty text reports something new or changed.
    _XAVIEWCHANGES.emplace_back(nullptr, oldOz);

    std::vector<OYOBPTR> moved;
    std::vector<std::size_t> movedAt;
    for (std::size_t i = 0; i < _XAOBLIST.size(); ++i) {
        const auto item = _XAOBLIST[i];
        const std::string oz = common::trimSpaces(item->_XCOZ);
        if (!beginsWith(oz, oldOz)) continue;
        // Has to be recorded before COZ gives the item its new OZ.
        _XAVIEWCHANGES.emplace_back(nullptr, oz);
        item->COZ(newOz + oz.substr(oldOz.size()));
        moved.push_back(item);
        movedAt.push_back(i);
        _XAVIEWCHANGES.emplace_back(item, std::string());
        EVALUATEMACRO(*item);
    }
    // The positions were collected in ascending order, so erasing from the last one back keeps the
    // remaining ones valid.
    for (auto it = movedAt.rbegin(); it != movedAt.rend(); ++it)
        _XAOBLIST.erase(_XAOBLIST.begin() + static_cast<std::ptrdiff_t>(*it));

    // The top item goes in before its children, because their macros may look up an ancestor in
    // the list when INSERTOB evaluates them. Sorting is held back until all are in.
    INSERTOB(fresh, true, true, 0, true);
    for (const auto& item : moved) INSERTOB(item, true, true, 0, true);
    SORTOBS();
    return true;
}

// Moves the item only when the target allows it: with children to be taken along the target must
// be free, otherwise force also lets a held target through to CHANGEOB. True comes back whether or
// not anything moved.
bool OYOBS::PATCHOBOZ(const OYOB& item, std::string_view newOz, bool /*unused*/, bool children, bool force) {
    const std::string target = common::trimSpaces(newOz);
    const bool held = SEEKOB(target) != nullptr;
    const bool move = (children && HASCHILDRENFAST(item._XCOZ)) ? !held : (!held || force);
    // A move onto an occupied OZ is refused by CHANGEOB, so force cannot lose an item.
    if (move) CHANGEOB(item, *copyUnder(item, target));
    return true;
}

// Changes the OZ of a single item, past the checks of CHANGEOB: children stay where they are, the
// scope is not asked, no view entry is made, and the target may already be held, so two items can
// share one OZ afterwards.
bool OYOBS::PATCHOBOZRAW(const OYOB& item, std::string_view newOz) {
    const std::string oldOz = common::trimSpaces(item._XCOZ);
    const std::string target = common::trimSpaces(newOz);
    const int index = GETOBINDEX(oldOz);
    if (index == 0) return false;
    // Keeps the object alive after the erase, since its fields are copied only then.
    const OYOBPTR old = _XAOBLIST[static_cast<std::size_t>(index - 1)];
    _XAOBLIST.erase(_XAOBLIST.begin() + (index - 1));
    auto copy = copyUnder(*old, target);
    // Looked up after the erase, so the position fits the shortened list. With a holder at 4 the
    // copy goes to 5, right behind it; without a holder or an insert place it goes to the end.
    const int holder = GETOBINDEX(target);
    int at = holder != 0 ? holder + 1 : GETINSINDEX(*copy);
    if (at == 0) at = IHOWMANY() + 1;
    placeItem(copy, at, true, false, true);
    _XANOTICES.push_back(std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KOZCHANGED, oldOz, target,
                                                            _XOOSYSTEM ? _XOOSYSTEM->_XCDBFIELD : ""));
    return true;
}

// Takes out just this one entry: no notice, no view entry, and its children stay in the list.
bool OYOBS::DELETEOBBYINDEX(int index) {
    if (index < 1 || index > IHOWMANY()) return false;
    _XAOBLIST.erase(_XAOBLIST.begin() + (index - 1));
    return true;
}

// Deletes the item with its sub-tree and returns the item a view can go to next, or null when
// nothing was deleted or the list is now empty.
OYOBPTR OYOBS::DELETEOB(std::string_view itemOz) {
    const std::string oz = common::trimSpaces(itemOz);
    // Clients apply a delete notice to every reference beginning with the OZ:
    // an empty or unknown one must not reach them.
    if (oz.empty()) return nullptr;
    const int index = GETOBINDEX(oz);
    if (index == 0) return nullptr;

    _XANOTICES.push_back(std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KDELETED, oz, "",
                                                            _XOOSYSTEM ? _XOOSYSTEM->_XCDBFIELD : ""));
    _XAVIEWCHANGES.emplace_back(nullptr, oz);
    _XAOBLIST.erase(_XAOBLIST.begin() + (index - 1));
    // This is the item before the deleted one: for index 3 it is the entry at offset 1. It is
    // checked again below, because in an unsorted list it may belong to the sub-tree that is about
    // to go.
    OYOBPTR next = index > 1 ? _XAOBLIST[static_cast<std::size_t>(index - 2)] : nullptr;
    // Runs backwards so that an erase does not shift entries still to be visited.
    for (auto i = _XAOBLIST.size(); i-- > 0;) {
        const std::string other = common::trimSpaces(_XAOBLIST[i]->_XCOZ);
        // Only longer OZs count as children, so a second item with the very same OZ stays.
        if (other.size() > oz.size() && beginsWith(other, oz))
            _XAOBLIST.erase(_XAOBLIST.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (_XAOBLIST.empty()) return nullptr;
    // When the first item went, its children went too: the item now first is the next one.
    if (!next || std::find(_XAOBLIST.begin(), _XAOBLIST.end(), next) == _XAOBLIST.end()) next = _XAOBLIST.front();
    return next;
}

// Copies an item and its sub-tree under a new prefix: from 01 to 07, 0103 becomes 0703. The copies
// are collected before the first insert, so a target inside the source does not copy its own
// copies.
bool OYOBS::DUPOB(std::string_view sourceOz, std::string_view targetOz, bool notice) {
    const std::string source = common::trimSpaces(sourceOz);
    const std::string target = common::trimSpaces(targetOz);
    // An empty source would duplicate every reference of the clients.
    if (source.empty() || target.empty()) return false;

    std::vector<OYOBPTR> collected;
    std::set<std::string> seen;
    for (auto i = _XAOBLIST.size(); i-- > 0;) {
        const auto& item = _XAOBLIST[i];
        const std::string oz = common::trimSpaces(item->_XCOZ);
        if (!beginsWith(oz, source)) continue;
        const std::string newOz = target + oz.substr(source.size());
        // Among source items of equal OZ the one last in the list is copied, as the loop runs from
        // the end.
        if (!seen.insert(newOz).second) continue;
        const std::string sysOz = _XOOSYSTEM ? systemOz() : item->_XCOSOZ;
        collected.push_back(std::make_shared<OYOB>(item->_XOOSYSTEM, sysOz + newOz, item->_XCDESCR, item->_XCSHORTCUT,
                                                   item->_XCMACRO, false,
                                                   _XLDONOTCOPYDATA ? Value("") : item->_XUDATA));
    }
    // A single copy outside the scope refuses the whole duplication, before a notice goes out or
    // the tree changes.
    for (const auto& item : collected)
        if (!inWriteScope(item->_XCOZ)) return false;

    if (notice)
        _XANOTICES.push_back(std::make_shared<OYOBNOTIFICATION>(OYOBNOTIFICATION::KDUPLICATED, source, target,
                                                                _XOOSYSTEM ? _XOOSYSTEM->_XCDBFIELD : ""));
    std::vector<bool> inserted(collected.size(), false);
    // The copies were collected from the end, so going backwards again inserts them in list order,
    // with parents ahead of their children in a sorted tree. A copy that is refused does not stop
    // the others.
    for (auto i = collected.size(); i-- > 0;) inserted[i] = INSERTOB(collected[i], true, false);
    // Only what really joined the tree gets a view entry.
    for (std::size_t i = 0; i < collected.size(); ++i)
        if (inserted[i]) _XAVIEWCHANGES.emplace_back(collected[i], std::string());
    return true;
}

// Marks the items now in the list; items added later under the prefix are not covered, unlike with
// ADDPROTECTED, whose prefixes are compared at the time of the check.
OYOBS& OYOBS::SETOBSREADONLY(std::string_view prefix, bool allowCopy, bool save) {
    for (const auto& item : _XAOBLIST) {
        if (!beginsWith(common::trimSpaces(item->_XCOZ), prefix)) continue;
        item->_XLREADONLY = true;
        item->_XLREADONLYALLOWCOPY = allowCopy;
        item->_XLREADONLYSAVE = save;
    }
    return *this;
}

OYOBS& OYOBS::ADDPROTECTED(std::string_view prefix) {
    _XAPROTECTEDOZS.emplace_back(prefix);
    return *this;
}

bool OYOBS::CHECKPROTECTED(std::string_view itemOz) const {
    const std::string oz = common::trimSpaces(itemOz);
    return std::any_of(_XAPROTECTEDOZS.begin(), _XAPROTECTEDOZS.end(),
                       [&](const std::string& prefix) { return beginsWith(oz, prefix); });
}

// Gives each zone of the system an item with the number and texts of this storey. False means the
// item is no storey or the save failed; true also covers the case that nothing had to be added.
bool OYOBS::UPDATEZONELEVELS(std::string_view itemOz) {
    const auto storey = SEEKOB(itemOz);
    if (!storey || !storey->_XOLEVEL || !mask()) return false;
    const std::string oz = common::trimSpaces(storey->_XCOZ);
    const int level = levelOf(oz);
    // The class id depends on the first level's part of the OZ, since one level can hold several
    // ids.
    if (storey->_XOLEVEL->GETCLASSID(mask()->GETTITELOZPARTS(oz, 1, 1)) != OYOSYSTEM::KCLASSIDECILEVEL) return false;
    const std::string number = mask()->GETTITELOZPARTS(oz, level, level);

    bool added = false;
    for (const auto& zoneOz : _XOOSYSTEM->GETZONEOZS()) {
        // Joined in the external form and converted back, so the mask decides how the number is
        // written internally. A zone shown as A and the storey number 02 give A.02 before the
        // conversion.
        const std::string target = mask()->TITELOZEXTERN2INTERN(mask()->TITELOZINTERN2EXTERN(zoneOz) + "." + number);
        // Zones that already have this storey keep their item, so a repeated call adds only what
        // is absent.
        if (target.empty() || SEEKOB(target)) continue;
        auto zone = std::make_shared<OYOB>(_XOOSYSTEM, systemOz() + target, storey->_XCDESCR, storey->_XCSHORTCUT);
        if (INSERTOB(zone, true)) added = true;
    }
    // The new zones are kept only when the list took them.
    if (added) return SAVE2DB();
    return true;
}

}  // namespace tamo::classification
