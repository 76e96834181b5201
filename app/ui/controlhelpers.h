#pragma once
// Small helpers for list boxes, buttons, image lists and multi-line edits.
#include "platform/gui/controls.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class QPixmap;

namespace tamo::app {

// List box with multiple selection; item numbers 1-based.
class MULTILB : public gui::ListBox {
public:
    using gui::ListBox::ListBox;
    std::vector<int> MULTIGETSELECTED() const;
    // The value of the selected item when exactly one is selected.
    std::optional<std::string> MULTIVALUE() const;
    // The item becomes the only selected one, current and caret.
    void MULTICURRENTITEMNO(int no);
    // The same for the first item of exactly that text; nothing when none has it.
    void MULTICURRENTITEM(const std::string& text);
    // Current and caret item; the other selected items stay selected.
    void MULTICURSOR(int no);
};

std::vector<int> GETMULTISELECTED(const gui::ListBox& lb);
// Selects the first item with that value, else the default position; true.
bool LBSELECTITEM(gui::ListBox& lb, const std::string& value, int defaultPosition);
// Horizontal scroll extent of the list box: its widest item text; true.
bool LBHSENABLE(QWidget* window, gui::ListBox& lb);
// The widest item text of the list box in pixels, as LBHSENABLE sets it.
unsigned short lbWidestText(QWidget* window, const gui::ListBox& lb);
// Width of the text in pixels in the window's font.
int GETTEXTWIDTH(QWidget* window, const std::string& text);
// Resizes the multi-line edit so that a line holds `chars` characters; true.
bool SETMULTILINEEDITRIGHTMARGIN(gui::Edit& edit, int chars);
// True when the primary screen is wider than 1000 pixels.
bool OYLARGESCREEN();
bool isLargeScreenWidth(int width);

// Push button with the program's flat look repeated.
class OXSTDBUTTON : public gui::Button {
public:
    OXSTDBUTTON(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
};
// Left-aligned text and flat look, as every button of the program has.
void applyProgramButtonStyle(gui::Button& b);

// Image list filled from bitmaps and bitmap files; image numbers 1-based.
class OXIMAGELIST {
public:
    // A new list with room for `initialCount` images of the size, and the
    // first image when one is given.
    OXIMAGELIST(int initialCount, int width, int height, const QPixmap* first = nullptr);
    // Takes over an existing image list.
    explicit OXIMAGELIST(std::shared_ptr<gui::ImageList> existing, const QPixmap* first = nullptr);

    gui::ImageList& list() const { return *list_; }
    std::shared_ptr<gui::ImageList> shared() const { return list_; }
    // Adds the bitmap file; its number, 0 when refused.
    int ADDBMP(const std::string& file);
    // Adds each; the number of the last, 0 for none.
    int ADDBMPS(const std::vector<std::string>& files);

private:
    std::shared_ptr<gui::ImageList> list_;
};

}  // namespace tamo::app
