/*
 * Fills the controls that show an item tree and keeps an open tree view up to date. The setup
 * functions attach image lists and columns, the fills then build the entries from _XAOBLIST, and
 * UPDATETV replays the queue _XAVIEWCHANGES into a filled tree view and empties it. Tree entries
 * are keyed by the trimmed OZ and, like list rows, carry the item as their value; list box entries
 * carry only the OZ and need a look-up. Levels and parents come from the system's OZ mask, and
 * without one OBS2TV places no items.
 */
#include "classification/obsviews.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/usunits.h"
#include "classification/classlinks.h"
#include "classification/obimages.h"
#include "classification/oyobs.h"
#include "classification/textutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::classification {

namespace {

// Column widths are stated in characters and multiplied by this, so 10 characters give a width of
// 60.
constexpr int kCharWidth = 6;

// The pointer is borrowed from the ordering system and is null when the tree has no system or the
// system has no mask.
const OZMASKE* maskOf(const OYOBS& tree) { return tree._XOOSYSTEM ? tree._XOOSYSTEM->_XOOZMASK.get() : nullptr; }

// Gives 0 without a mask. UPDATETV treats 0 like level 1 and puts such an item at the top.
int levelOf(const OYOBS& tree, std::string_view oz) {
    const auto* m = maskOf(tree);
    return m ? m->THISTITELSTUFIG(oz) : 0;
}

std::string parentOz(const OYOBS& tree, std::string_view oz) {
    const auto* m = maskOf(tree);
    return m ? m->DECREASETITELLEVEL(oz) : std::string();
}

// An item passes a filter of OZs when it stands on the path to one of them
// (its OZ begins one of them) or below one (one of them begins its OZ).
// Built once per fill, so that each item is a few look-ups, not a walk over
// the filter.
class OzFilter {
public:
    // The sets hold views of the filter's own copy: no string is made per
    // prefix, nor per look-up.
    explicit OzFilter(const std::vector<std::string>& filter) : any_(!filter.empty()), owned_(filter) {
        // The initializer list has already filled owned_, so the views taken below point at
        // strings that no longer move.
        entries_.reserve(owned_.size());
        beginnings_.reserve(2 * owned_.size() + 1);
        for (const std::string& f : owned_) {
            const std::string_view v(f);
            entries_.insert(v);
            // The upper bound is inclusive, so the full text is among its own beginnings. "0102"
            // enters "", "0", "01", "010" and "0102".
            for (std::size_t n = 0; n <= v.size(); ++n) beginnings_.insert(v.substr(0, n));
        }
    }
    // The views point into owned_ (short texts lie inside their strings): never copied or moved.
    OzFilter(const OzFilter&) = delete;
    OzFilter& operator=(const OzFilter&) = delete;
    bool passes(const std::string& oz) const {
        const std::string_view v(oz);
        // Covers the items on the path and the exact matches. With the filter "0102", item "01"
        // passes here, "010203" passes in the loop below through its prefix "0102", and "0103"
        // fails both.
        if (!any_ || beginnings_.count(v)) return true;
        // The full length is left out because an equal text was already found above. The empty
        // prefix is tried too, so an empty text in the filter lets every item through.
        for (std::size_t n = 0; n < v.size(); ++n)
            if (entries_.count(v.substr(0, n))) return true;
        return false;
    }

private:
    // False for an empty filter, which means no filtering rather than no items.
    bool any_;
    // Must stay unchanged after construction and be declared before the sets, because they hold
    // views into these strings.
    std::vector<std::string> owned_;
    std::unordered_set<std::string_view> entries_, beginnings_;
};

// The top level of a fill: below the root entry when it is shown.
std::string topKey(const app::OYTREEVIEW& tv, bool rootShown) {
    // An empty key means the control's own top level. It is also the answer when a root is
    // expected but the view does not hold one.
    return rootShown && tv.hasItem(kNoItemKey) ? std::string(kNoItemKey) : std::string();
}

void selectFirstVisible(app::OYTREEVIEW& tv) {
    const auto visible = tv.visibleItems();
    if (!visible.empty()) tv.selectItem(visible.front());
}

}  // namespace

OYOBPTR itemOfEntry(const gui::TreeViewItem& entry) {
    // The pointer form of any_cast gives null for an empty or different value instead of throwing,
    // so entries without an item end in nullptr.
    if (const auto* p = std::any_cast<OYOBPTR>(&entry.value)) return *p;
    return nullptr;
}

OYOBPTR itemOfRow(const gui::ListViewItem& row) {
    // The column key must be the one under which BUILDLVITEM stores the item.
    if (const auto* p = row.columnValue("OYOBS_SYM"))
        if (const auto* item = std::any_cast<OYOBPTR>(p)) return *item;
    return nullptr;
}

OYOBS& SETUPTV(OYOBS& tree, app::OYTREEVIEW& tv) {
    // The view still points at the lists about to be replaced: let go of
    // them (and of the entries drawn with them) first. The fills start empty.
    tv.deleteAll();
    tv.setStateImageList(nullptr);
    tv.setImageList(nullptr);
    // The keeper owns the lists while the control receives raw pointers, so the lists have to stay
    // in the keeper as long as the control uses them.
    auto& keeper = gui::keptImageLists(tv);
    keeper.images = BUILDIMAGELIST();
    keeper.states = buildStateImageList();
    tv.setImageList(keeper.images.get());
    tv.setStateImageList(keeper.states.get());
    // Entries are added in OZ order by the fills; the control's OZ order is
    // restored after single additions (UPDATETV).
    return tree;
}

gui::TreeViewItem BUILDTVITEM(OYOBS& tree, const gui::TreeViewItem* entry, const OYOBPTR& item, bool displayTexts) {
    // Starting from the existing entry keeps whatever is not set below. Without an item the entry
    // comes back as it was.
    gui::TreeViewItem e = entry ? *entry : gui::TreeViewItem{};
    if (!item) return e;
    // The trimmed OZ is the key by which parents, selections and later updates find this entry.
    e.name = common::trimSpaces(item->_XCOZ);
    e.text = displayTexts ? item->_XCDISPLAYSTRING : item->_XCDESCR;
    e.value = item;
    SETIMAGEINDEX(tree, e, *item, displayTexts);
    return e;
}

bool OBS2TV(OYOBS& tree, app::OYTREEVIEW& tv, const TvSelection& selection, const TvFillOptions& opt) {
    auto& links = classificationLinks();
    std::vector<std::string> visible;
    // Must be read before deleteAll, since the keys are used after the refill to bring the same
    // entries back into view.
    if (!opt.keepNoVisible) visible = tv.visibleItems();
    tv.deleteAll();

    std::string level1Parent;
    if (opt.rootEntry) {
        gui::TreeViewItem root;
        root.name = kNoItemKey;
        root.text = tree._XOOSYSTEM ? tree._XOOSYSTEM->_XCDESCR : std::string();
        tv.addItem("", root);
        level1Parent = kNoItemKey;
    }
    if (opt.addOhne) {
        gui::TreeViewItem none;
        // Without a root the entry can take the common no-item key; with one that key is already
        // in use.
        none.name = opt.rootEntry ? kOhneUnderRootKey : kNoItemKey;
        none.text = links.translate("<ohne>");
        none.image = itemimage::NAV1;
        none.selectedImage = itemimage::NAV2;
        tv.addItem(level1Parent, none);
    }

    std::unique_ptr<ProgressWindow> progress;
    if (tree._XOPROGRESSOWNER) {
        progress = links.openProgress(tree._XOPROGRESSOWNER,
                                      tree._XOOSYSTEM ? tree._XOOSYSTEM->_XCDESCR : std::string(), "Anzeige ...");
        if (progress) progress->setMessage("Anzeigevorgang ...");
    }

    const auto* mask = maskOf(tree);
    const int levels = mask ? mask->STUFIG() : 0;
    // At least 1, so that the percentage below has a valid divisor.
    const int total = std::max(1, tree.IHOWMANY());
    int placed = 0;
    // The items of each level in list order, sorted out in one walk: a level's
    // entries go in after every entry of the level above.
    const std::unordered_set<std::string> hidden(opt.hiddenDescriptions.begin(), opt.hiddenDescriptions.end());
    const OzFilter filter(opt.ozFilter);
    std::vector<std::vector<std::pair<OYOBPTR, std::string>>> byLevel(static_cast<std::size_t>(std::max(levels, 0)));
    // Without a mask levels is 0 and the walk gets an empty list, so the mask is not touched
    // below. Otherwise the conditional yields a copy of the list, whose pointers share the items.
    for (const auto& item : levels > 0 ? tree._XAOBLIST : decltype(tree._XAOBLIST){}) {
        // Hiding goes by the exact description. The items below a hidden one drop out later
        // because their parent entry is missing.
        if (hidden.count(item->_XCDESCR)) continue;
        std::string oz = common::trimSpaces(item->_XCOZ);
        if (!filter.passes(oz)) continue;
        const int level = mask->THISTITELSTUFIG(oz);
        if (level >= 1 && level <= levels)
            byLevel[static_cast<std::size_t>(level - 1)].emplace_back(item, std::move(oz));
    }
    // Going down level by level means a parent is entered before its children, whatever their
    // order in the list.
    for (int level = 1; level <= levels; ++level) {
        for (const auto& [item, oz] : byLevel[static_cast<std::size_t>(level - 1)]) {
            const std::string parent = level == 1 ? level1Parent : parentOz(tree, oz);
            // A child whose parent entry is hidden or filtered out is not shown.
            if (level > 1 && !tv.hasItem(parent)) continue;
            tv.addItem(parent, BUILDTVITEM(tree, nullptr, item, opt.displayTexts));
            ++placed;
            // Hidden and filtered items count in the total but are not placed, so the display may
            // end below 100.
            if (progress) progress->setPosition(std::min(100, placed * 100 / total));
        }
    }
    if (progress) progress->close();

    // Done before the selection, so that the selected entry is the last one scrolled into view.
    for (const auto& key : visible)
        if (tv.hasItem(key)) tv.ensureVisible(key);

    if (tv.count() > 0) {
        if (const int* n = std::get_if<int>(&selection)) {
            // Numbers of 0 or less give no item and lead to the first visible entry, as does an
            // item that is not shown.
            const OYOBPTR item = *n > 0 ? tree.GETOBBYINDEX(*n) : nullptr;
            const std::string key = item ? common::trimSpaces(item->_XCOZ) : std::string();
            if (!key.empty() && tv.hasItem(key)) {
                tv.ensureVisible(key);
                tv.selectItem(key);
            } else {
                selectFirstVisible(tv);
            }
        } else if (const OYOBPTR* item = std::get_if<OYOBPTR>(&selection); item && *item) {
            const std::string key = common::trimSpaces((*item)->_XCOZ);
            if (tv.hasItem(key)) {
                tv.ensureVisible(key);
                tv.selectItem(key);
            } else {
                selectFirstVisible(tv);
            }
        } else {
            selectFirstVisible(tv);
        }
        // A lone entry is selected whatever the requested selection was.
        if (tv.count() == 1) {
            const auto all = tv.children("");
            if (!all.empty()) tv.selectItem(all.front());
        }
    }
    return true;
}

bool UPDATEOBINTV(OYOBS& tree, const OYOBPTR& item, app::OYTREEVIEW& tv, const std::string& entryKey,
                  bool displayTexts) {
    // The entry is found by the key it has now, which after a change of OZ is still the old one.
    // BUILDTVITEM then gives it the new name. Returns false when the entry is not shown.
    const auto* existing = tv.itemRef(entryKey);
    if (!existing || !item) return false;
    gui::TreeViewItem e = BUILDTVITEM(tree, existing, item, displayTexts);
    return tv.setItem(entryKey, e);
}

bool UPDATETV(OYOBS& tree, app::OYTREEVIEW& tv, bool displayTexts, const OYOBPTR& select, bool sortOnce, bool rootShown,
              bool walkForward) {
    const std::string top = topKey(tv, rootShown);
    // The walk uses a copy, so reversing it leaves the tree's own queue in its recorded order. By
    // default the latest change is taken first.
    auto changes = tree._XAVIEWCHANGES;
    if (!walkForward) std::reverse(changes.begin(), changes.end());

    std::string lastParent;
    bool added = false;
    std::vector<OYOBPTR> waiting;
    auto addEntry = [&](const OYOBPTR& item) -> bool {
        const std::string key = common::trimSpaces(item->_XCOZ);
        // An add for a key already shown rebuilds that entry.
        if (tv.hasItem(key)) return UPDATEOBINTV(tree, item, tv, key, displayTexts);
        // The top is the root entry or the control's own top level, depending on topKey.
        const std::string parent = levelOf(tree, key) <= 1 ? top : parentOz(tree, key);
        // False means "not yet": the caller keeps the item back until its parent has an entry.
        if (!parent.empty() && !tv.hasItem(parent)) return false;
        tv.addItem(parent, BUILDTVITEM(tree, nullptr, item, displayTexts));
        tv.sortChildren(parent, app::OYTREEVIEW::OZSORT);
        if (walkForward) tv.ensureVisible(key);
        // With sortOnce this literal sort is put off to the end and then covers only the parent of
        // the last added entry.
        if (!sortOnce) tv.SORTCHILDRENLITERAL(parent);
        lastParent = parent;
        added = true;
        return true;
    };

    for (const auto& [item, oz] : changes) {
        // A change has one of three forms: no item means delete the entry of that OZ, an item with
        // an OZ means the entry shown under that old OZ has changed, and an item with an empty OZ
        // means an addition.
        if (!item) {
            tv.deleteItem(common::trimSpaces(oz));
        } else if (!oz.empty()) {
            const std::string old = common::trimSpaces(oz);
            if (tv.hasItem(old)) UPDATEOBINTV(tree, item, tv, old, displayTexts);
        } else if (!addEntry(item)) {
            // Its parent may still come later in the walk.
            waiting.push_back(item);
        }
    }
    // Entries that waited for their parent: place them once the parents are
    // there; those whose parent never shows go to the top level.
    for (bool progress = true; progress && !waiting.empty();) {
        // Another pass is made only if the last one placed something, so the loop ends even when
        // some parents never appear.
        progress = false;
        // Sorting by OZ puts a parent before its children. With "01" shown and "010101" and "0101"
        // waiting, "0101" goes in first and "010101" follows in the same pass.
        std::sort(waiting.begin(), waiting.end(),
                  [](const OYOBPTR& a, const OYOBPTR& b) { return a->_XCOZ < b->_XCOZ; });
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (addEntry(*it)) {
                it = waiting.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    for (const auto& item : waiting) {
        const std::string key = common::trimSpaces(item->_XCOZ);
        // The key may have been entered meanwhile, for instance by an earlier waiting item with
        // the same OZ.
        if (tv.hasItem(key)) continue;
        tv.addItem(top, BUILDTVITEM(tree, nullptr, item, displayTexts));
        lastParent = top;
        added = true;
    }
    if (sortOnce && added) tv.SORTCHILDRENLITERAL(lastParent);
    // The queue is used up here; left in place, the next call would replay the same changes.
    tree._XAVIEWCHANGES.clear();

    if (tv.count() > 0) {
        const std::string key = select ? common::trimSpaces(select->_XCOZ) : std::string();
        if (!key.empty() && tv.hasItem(key)) {
            tv.ensureVisible(key);
            tv.selectItem(key);
        } else {
            selectFirstVisible(tv);
        }
    }
    return true;
}

bool SETUPLV(OYOBS&, gui::ListView& lv, const std::string& ozCaption, const std::string& descrCaption, int firstWidth) {
    auto& keeper = gui::keptImageLists(lv);
    keeper.images = BUILDIMAGELIST();
    lv.setSmallImageList(keeper.images.get());
    const gui::ListViewColumn cols[] = {{"OYOBS_SYM", "", firstWidth * kCharWidth, 0},
                                        {"OYOBS_OZ", ozCaption, 10 * kCharWidth, 0},
                                        {"OYOBS_DESCR", descrCaption, 20 * kCharWidth, 0}};
    // An OXLV takes the column as it is, while for a plain list view the caption is translated
    // here.
    auto* oxlv = dynamic_cast<app::OXLV*>(&lv);
    for (const auto& c : cols) {
        if (oxlv) {
            oxlv->ADDCOLUMN(c);
        } else {
            auto copy = c;
            copy.caption = classificationLinks().translate(c.caption, "LISTVIEW_COLUMN");
            lv.addColumn(copy);
        }
    }
    return true;
}

gui::ListViewItem BUILDLVITEM(OYOBS& tree, const gui::ListViewItem* row, const OYOBPTR& item, bool rowStates) {
    gui::ListViewItem r = row ? *row : gui::ListViewItem{};
    if (!item) return r;
    // The item travels in the row's value, and itemOfRow reads it back from this key.
    r.values["OYOBS_SYM"] = item;
    r.texts["OYOBS_SYM"] = " ";
    r.texts["OYOBS_OZ"] = item->_XCOZEXTERN;
    r.texts["OYOBS_DESCR"] = item->_XCDESCR;
    r.texts["OYOBS_SHORTCUT"] = tree._XLIMPSHORTCUT
                                    ? app::USUNITS().STR2IMP(item->_XCSHORTCUT, std::nullopt, std::nullopt, true)
                                    : item->_XCSHORTCUT;
    // Has to come before the row states, because two of them replace the image set here.
    SETIMAGEINDEX(tree, r, *item, false);
    if (rowStates) {
        const std::string data = item->_XUDATA.isText() ? item->_XUDATA.text() : std::string();
        // The leading number of the data picks the pictures: 1 gives state image 2, 10 gives 1
        // with NAV2, 11 gives 2 with NAV2, and any other number gives state image 1 with the image
        // unchanged.
        const double v = num::leadingNumber(common::trimSpaces(data));
        if (v == 1) {
            r.stateImage = 2;
        } else if (v == 10) {
            r.stateImage = 1;
            r.image = itemimage::NAV2;
        } else if (v == 11) {
            r.stateImage = 2;
            r.image = itemimage::NAV2;
        } else {
            r.stateImage = 1;
        }
    }
    return r;
}

bool OBS2LV(OYOBS& tree, gui::ListView& lv, const std::string& parent, const LvSelection& selection, bool rowStates) {
    lv.deleteAll();
    const int* number = std::get_if<int>(&selection);
    const std::string* ozSel = std::get_if<std::string>(&selection);
    int current = number ? *number : 0;
    const std::string p = common::trimSpaces(parent);
    // Only direct children are wanted: a parent on level 1 gives target level 2, and the root key
    // gives level 1.
    const int target = p == kNoItemKey ? 1 : levelOf(tree, p) + 1;
    for (const auto& item : tree._XAOBLIST) {
        const std::string oz = common::trimSpaces(item->_XCOZ);
        // The prefix test keeps the branch and the level test below removes grandchildren and the
        // parent itself.
        if (p != kNoItemKey && !beginsWith(oz, p)) continue;
        if (levelOf(tree, oz) != target) continue;
        lv.addItem(BUILDLVITEM(tree, nullptr, item, rowStates));
        if (ozSel && common::trimSpaces(*ozSel) == oz) current = lv.itemCount();
    }
    // Row number -1 asks for a fill without a current row. The result is then false although rows
    // may have been added.
    if (lv.itemCount() > 0 && !(number && *number == -1)) {
        // A number outside the list, or an OZ that was not found, falls back to the first row.
        if (current <= 0 || current > lv.itemCount()) current = 1;
        lv.setCurrentItemNo(current);
        if (auto* oxlv = dynamic_cast<app::OXLV*>(&lv)) oxlv->CURRENTITEMNO(current);
        return true;
    }
    return false;
}

bool LEVEL2LB(OYOBS& tree, gui::ListBox& lb, const LevelOrItem& level, bool withOz, bool addOhne) {
    lb.clear();
    // The empty value is what lets itemOfListBoxEntry answer with no item for this entry.
    if (addOhne) lb.addItem(classificationLinks().translate("<ohne>"), "");
    int current = 1;
    const int* number = std::get_if<int>(&level);
    const OYOBPTR given = number ? nullptr : std::get<OYOBPTR>(level);
    // A null item asks for level -1 instead of being dereferenced.
    const int wanted = number ? *number : (given ? given->levelNumber() : -1);
    for (const auto& item : tree._XAOBLIST) {
        if (item->levelNumber() != wanted) continue;
        const std::string text = withOz ? item->_XCOZEXTERN + "\t" + item->_XCDESCR : item->_XCDESCR;
        lb.addItem(text, common::trimSpaces(item->_XCOZ));
        if (given && given->_XCOZ == item->_XCOZ) current = lb.itemCount();
    }
    if (number) current = *number;
    if (current >= 1 && current <= lb.itemCount()) lb.setCurrentItemNo(current);
    return true;
}

OYOBPTR itemOfListBoxEntry(const OYOBS& tree, const gui::ListBox& lb, int no) {
    // A number outside the list is turned into an empty OZ and so into no item, without asking the
    // list box for it.
    const std::string oz = no >= 1 && no <= lb.itemCount() ? lb.itemValue(no) : std::string();
    return oz.empty() ? nullptr : tree.SEEKOB(oz);
}

std::vector<OYOBPTR> LEVEL2ARRAY(const OYOBS& tree, int level) {
    std::vector<OYOBPTR> out;
    // The items come out in list order and are shared with the tree, not copied.
    for (const auto& item : tree._XAOBLIST)
        if (item->levelNumber() == level) out.push_back(item);
    return out;
}

}  // namespace tamo::classification
