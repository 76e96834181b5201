#pragma once
// The program's tree view: items addressed by their unique name symbols, a
// table between symbols and control handles, sorting by name (the item trees
// name each item after its ordinal number) and a memory of the expanded
// branches. Beside it the walks ENUMTV and SEEKTV over any tree view.
//
//   auto& tv = dlg.adopt<tamo::app::OYTREEVIEW>("TVITEMS");
#include "platform/gui/controls.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tamo::app {

using TreeItemHandle = std::uint32_t;

// The control's pseudo-items.
inline constexpr TreeItemHandle TVI_ROOT = 0xFFFF0000u;
inline constexpr TreeItemHandle TVI_FIRST = 0xFFFF0001u;
inline constexpr TreeItemHandle TVI_LAST = 0xFFFF0002u;
inline constexpr TreeItemHandle TVI_SORT = 0xFFFF0003u;
inline constexpr TreeItemHandle kNullHandle = 0;

class OYTREEVIEW : public gui::TreeView {
public:
    OYTREEVIEW(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);

    // Inserts like the base tree view and records the item's handle; insert
    // through this class so that every item stands in the handle table.
    bool addItem(const std::string& parent, const gui::TreeViewItem& item, const std::string& after = {});

    TreeItemHandle __GETHANDLEFROMSYMBOL(const std::string& symbol) const;
    TreeItemHandle __GETHANDLEFROMSYMBOL(const gui::TreeViewItem& item) const;
    std::string __GETSYMBOLFROMHANDLE(TreeItemHandle handle) const;

    // Order of siblings by their name symbols (text order); use it as the
    // comparison of sortChildren.
    static int OZSORT(const gui::TreeViewItem& a, const gui::TreeViewItem& b);

    OYTREEVIEW& PUSHVISIBLE();
    OYTREEVIEW& POPVISIBLE();
    bool SORTCHILDRENLITERAL(const std::string& parent);

    const std::vector<std::pair<std::string, TreeItemHandle>>& handleTable() const { return handles_; }
    const std::vector<std::string>& rememberedVisible() const { return visible_; }

private:
    std::vector<std::pair<std::string, TreeItemHandle>> handles_;
    std::vector<std::string> visible_;
    TreeItemHandle nextHandle_ = 1;
};

// Sorts the parent's direct children by their labels.
bool SORTCHILDRENLITERAL(gui::TreeView& tv, const std::string& parent);

// The start item, its subtree in pre-order and, when asked, each following
// sibling with its subtree.
void ENUMTV(const gui::TreeView& tv, const std::string& start, bool withFollowingSiblings,
            std::vector<gui::TreeViewItem>& items);

// The symbol of the first item after the start item whose label contains the
// search text (blanks trimmed, case ignored); empty when there is none.
std::string SEEKTV(const gui::TreeView& tv, const std::string& start, const std::string& searchText,
                   bool fourth = true);

}  // namespace tamo::app
