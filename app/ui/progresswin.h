#pragma once
// Progress window of long operations on the user-interface thread: caption,
// one message line and a bar with the percentage in its middle. The bar is
// drawn at once inside every change of the percentage, so it moves while the
// caller's loop keeps the thread busy.
//
//   dbfLoopCounter() = 0;
//   CALLPROGRESWIN win(owner, "Konvertiere GAEB-Datei ...");
//   win.show();
//   win.MESSAGE("");
//   for (...) DBFLOOPINCREASE(win, total, 0, 100);
//   win.PERCENT(100);
#include "common/value.h"
#include "platform/gui/dialog.h"

#include <string>
#include <vector>

class QWidget;
class QPainter;

namespace tamo::dbf {
class Table;
}

namespace tamo::app {

// Layout of the window (dialog resource "ProgresWin").
class PROGRESWIN : public gui::Dialog {
public:
    explicit PROGRESWIN(QWidget* owner);
    // The window has no close box and is ended only by its caller.
    void cancelRequested() override {}
};

class CALLPROGRESWIN : public PROGRESWIN {
public:
    struct BarRect {
        gui::Rect rect;
        gui::Colour pen;
        gui::Colour brush;
    };
    struct TextObject {
        int x = 0, y = 0;
        std::string text;
        gui::Colour colour = 0;
    };

    explicit CALLPROGRESWIN(QWidget* owner = nullptr, const std::string& caption = "Default Caption",
                            const std::string& message = "Default Message");
    ~CALLPROGRESWIN() override;

    double PERCENT() const { return percent_; }
    // Clamped to 0..100 (not a number gives 0); redraws bar and text at once.
    void PERCENT(double value);
    void PERCENT(const Value& value);
    // Shows the text, translated, in the message line.
    void MESSAGE(const std::string& text);
    void MESSAGE(const char* text) { MESSAGE(std::string(text ? text : "")); }
    // Anything but a text shows a warning and the message "No good".
    void MESSAGE(const Value& value);
    const std::string& message() const { return message_; }
    void TITLE(const std::string& text);

    gui::Rect GETPROGBARBOUNDINGBOX() const;
    std::vector<BarRect> GETRECTOBJECTS() const;
    TextObject GETTEXTOBJECT() const;
    static std::string percentText(double percent);
    void DRAWFILLRECTANGLE(QPainter& p) const;
    void DRAWTEXTOBJECT(QPainter& p) const;
    // Repaint by the system (uncovering): the bar, then the text on top.
    void EXPOSE(QPainter& p) const;

    static gui::Colour GETFILLCOLOR() { return 0x00FFFF; }
    static gui::Colour GETBACKCOLOR() { return 0xFFFFFF; }
    static gui::Colour GETTEXTCOLOR() { return 0x000000; }

    // How often the percentage assignment redrew the bar.
    int redraws() const { return redraws_; }
    bool firstPaintPending() const { return firstPaintPending_; }

private:
    class Surface;
    Surface* surface_ = nullptr;
    gui::Rect bar_;
    std::string message_;
    double percent_ = 0;
    bool firstPaintPending_ = true;
    int redraws_ = 0;
};

// Warning box with the caption "Error".
void SHOWWARNING(QWidget* owner, const std::string& text);

// The loop counter shared by every record loop with a progress window; callers
// set it to 0 before their loop.
int& dbfLoopCounter();

// One record of a loop over `total` records done: moves the percentage from
// `base` by `share` over the loop, redrawing only when the whole percentage
// changes. A total of 0 (or below) changes nothing. Returns true.
bool DBFLOOPINCREASE(CALLPROGRESWIN& win, long total, int base, int share);
// The same with the table's record count as total.
bool DBFLOOPINCREASE(CALLPROGRESWIN& win, dbf::Table& table, int base, int share);

}  // namespace tamo::app
