/*
 * Reads and writes the marks of tree items through their state images and carries them down to
 * descendants or up to ancestors. Both directions start at the tree's selected item. After its
 * mark or those below it change, updateAncestorMarks has to run to bring the parents in line.
 */
#include "app/ui/treemarks.h"

#include "app/ui/oytreeview.h"

namespace tamo::app {

int treeMark(const gui::TreeView& tv, const std::string& name) {
    const auto* item = tv.itemRef(name);
    // Image 2 gives mark 1 and image 3 gives mark 2; image 1, image 0 and an unknown name all read
    // as unmarked.
    return item && item->stateImage > 1 ? item->stateImage - 1 : TVUNMARKED;
}

void setTreeMark(gui::TreeView& tv, const std::string& name, int mark) {
    auto item = tv.item(name);
    // An item that already has the wanted image is not written again. One with image 0 does get
    // image 1 when it is set to unmarked.
    if (!item || item->stateImage == mark + 1) return;
    item->stateImage = mark + 1;
    tv.setItem(name, *item);
}

std::vector<gui::TreeViewItem> allTreeItems(const gui::TreeView& tv) {
    std::vector<gui::TreeViewItem> items;
    if (const std::string first = tv.firstChild(""); !first.empty()) ENUMTV(tv, first, true, items);
    return items;
}

void markTreeDescendants(gui::TreeView& tv, bool mark) {
    const std::string selected = tv.selectedItem();
    if (selected.empty()) return;
    std::vector<gui::TreeViewItem> items;
    ENUMTV(tv, selected, false, items);
    for (const auto& it : items)
        if (it.name != selected) setTreeMark(tv, it.name, mark ? TVMARKED : TVUNMARKED);
}

void markWholeTree(gui::TreeView& tv, bool mark) {
    for (const auto& it : allTreeItems(tv)) setTreeMark(tv, it.name, mark ? TVMARKED : TVUNMARKED);
}

void updateAncestorMarks(gui::TreeView& tv) {
    // Goes from the bottom up, so a parent corrected in one round is read with its new mark in the
    // next.
    for (std::string up = tv.parent(tv.selectedItem()); !up.empty(); up = tv.parent(up)) {
        std::vector<gui::TreeViewItem> items;
        ENUMTV(tv, up, false, items);
        // Children marked 1 and 0 give all = false and some = true, so the parent becomes partly
        // marked; a single partly marked child does the same. Since all starts as true, below
        // keeps an item without descendants from being judged.
        bool all = true, some = false, below = false;
        for (const auto& it : items) {
            if (it.name == up) continue;
            below = true;
            const int m = treeMark(tv, it.name);
            all = all && m == TVMARKED;
            some = some || m != TVUNMARKED;
        }
        if (below) setTreeMark(tv, up, all && some ? TVMARKED : some ? TVPARTLY : TVUNMARKED);
    }
}

std::vector<std::string> markedTreeItems(const gui::TreeView& tv) {
    std::vector<std::string> names;
    for (const auto& it : allTreeItems(tv))
        if (treeMark(tv, it.name) != TVUNMARKED) names.push_back(it.name);
    return names;
}

}  // namespace tamo::app
