#pragma once
// Marks of the items of a tree view, kept in the items' state images (the
// three-image list KXEMPTY, KXOLMARK, KXOLPMARK: images 1 to 3 stand for
// the marks 0 to 2). The walks go in tree order: an item before its
// children, children in order, roots in order.
#include <string>
#include <vector>

#include "platform/gui/controls.h"

namespace tamo::app {

enum TreeMark { TVUNMARKED = 0, TVMARKED = 1, TVPARTLY = 2 };

// The mark of the item; unmarked for an item without one or not there.
int treeMark(const gui::TreeView& tv, const std::string& name);
void setTreeMark(gui::TreeView& tv, const std::string& name, int mark);

// Every item of the tree in tree order.
std::vector<gui::TreeViewItem> allTreeItems(const gui::TreeView& tv);

// Marks or unmarks every descendant of the selected item (not the item itself).
void markTreeDescendants(gui::TreeView& tv, bool mark);
// Marks or unmarks every item, roots included.
void markWholeTree(gui::TreeView& tv, bool mark);
// Brings the ancestors of the selected item up to date, from its parent to
// its root: marked when every descendant is marked, partly marked when some
// descendant is marked or partly marked, else unmarked.
void updateAncestorMarks(gui::TreeView& tv);
// The names of the items that are marked or partly marked, in tree order.
std::vector<std::string> markedTreeItems(const gui::TreeView& tv);

}  // namespace tamo::app
