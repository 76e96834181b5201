#pragma once
// What the navigator's lists share: the images of the position kinds and
// columns measured in characters of the list's own font.
#include <memory>
#include <string>
#include <vector>

namespace tamo::gui {
class ImageList;
class ListView;
}  // namespace tamo::gui

namespace tamo::editions {

struct RvNavColumn {
    const char* name;
    int chars;
    std::string caption;  // translated; empty for none
    int alignment;
};

// The images of the kinds of positions in the order the position table's
// list items count them; with the mark image last when asked.
std::unique_ptr<gui::ImageList> rvNavPositionImages(bool withMark = false);
// Replaces the list's columns.
void rvNavColumns(gui::ListView& list, const std::vector<RvNavColumn>& columns);
// The position columns both navigator lists show, the image column as wide
// as asked.
void rvNavPositionColumns(gui::ListView& list, int imageChars);

}  // namespace tamo::editions
