#pragma once
// The controls that show an item tree: tree view (whole tree or the
// branches around chosen items), list view (children of one item) and list
// box (the items of one level), with the carrying of pending changes into
// an open tree view.
#include <string>
#include <variant>
#include <vector>

#include "classification/oyob.h"

namespace tamo::app {
class OYTREEVIEW;
}
namespace tamo::gui {
class ListBox;
class ListView;
struct ListViewItem;
struct TreeViewItem;
}  // namespace tamo::gui

namespace tamo::classification {

class OYOBS;

// Key of the root entry and of the "<ohne>" entry without a root. Entry
// names are unique in a control, so an "<ohne>" entry below the root entry
// is named kOhneUnderRootKey; both carry no item.
inline constexpr const char* kNoItemKey = "0";
inline constexpr const char* kOhneUnderRootKey = "0<ohne>";

// Selection of OBS2TV: item number (1-based, 0 = first visible), item, none.
using TvSelection = std::variant<std::monostate, int, OYOBPTR>;
// Selection of OBS2LV: row number, OZ text, none.
using LvSelection = std::variant<std::monostate, int, std::string>;

struct TvFillOptions {
    bool addOhne = false;
    bool displayTexts = false;
    std::vector<std::string> hiddenDescriptions;
    std::vector<std::string> ozFilter;
    bool rootEntry = false;
    bool keepNoVisible = false;
};

// The tree of a tree-view entry, none for the root and "<ohne>".
OYOBPTR itemOfEntry(const gui::TreeViewItem& entry);

OYOBS& SETUPTV(OYOBS& tree, app::OYTREEVIEW& tv);
bool OBS2TV(OYOBS& tree, app::OYTREEVIEW& tv, const TvSelection& selection = {}, const TvFillOptions& options = {});
gui::TreeViewItem BUILDTVITEM(OYOBS& tree, const gui::TreeViewItem* entry, const OYOBPTR& item,
                              bool displayTexts = false);
bool UPDATEOBINTV(OYOBS& tree, const OYOBPTR& item, app::OYTREEVIEW& tv, const std::string& entryKey,
                  bool displayTexts = false);
bool UPDATETV(OYOBS& tree, app::OYTREEVIEW& tv, bool displayTexts = false, const OYOBPTR& select = nullptr,
              bool sortOnce = false, bool rootShown = false, bool walkForward = false);

bool SETUPLV(OYOBS& tree, gui::ListView& lv, const std::string& ozCaption = "Ordnungszahl",
             const std::string& descrCaption = "Ordnungsbegriff", int firstWidth = 2);
bool OBS2LV(OYOBS& tree, gui::ListView& lv, const std::string& parentOz, const LvSelection& selection = {},
            bool rowStates = false);
gui::ListViewItem BUILDLVITEM(OYOBS& tree, const gui::ListViewItem* row, const OYOBPTR& item, bool rowStates = false);
// The item of a list row built by BUILDLVITEM, none for others.
OYOBPTR itemOfRow(const gui::ListViewItem& row);

// Level by number or by the level of an item.
using LevelOrItem = std::variant<int, OYOBPTR>;
bool LEVEL2LB(OYOBS& tree, gui::ListBox& lb, const LevelOrItem& level, bool withOz = false, bool addOhne = false);
// The item of a list-box entry filled by LEVEL2LB (1-based), none for "<ohne>".
OYOBPTR itemOfListBoxEntry(const OYOBS& tree, const gui::ListBox& lb, int no);
std::vector<OYOBPTR> LEVEL2ARRAY(const OYOBS& tree, int level);

}  // namespace tamo::classification
