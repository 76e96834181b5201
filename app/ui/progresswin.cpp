#include "app/ui/progresswin.h"

#include "app/text/translator.h"
#include "common/winhelpers.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <fmt/format.h>
#include <cmath>
#include <cstdio>

namespace tamo::app {

namespace {

std::string translateGauge(const std::string& text) { return app::_T(text, "GAUGE"); }

QColor colour(gui::Colour c) { return QColor(QRgb(0xFF000000u | c)); }

}  // namespace

// Paints the bar over the frame control. It is repainted synchronously
// (QWidget::repaint) inside each percentage change.
class CALLPROGRESWIN::Surface : public QWidget {
public:
    Surface(CALLPROGRESWIN* win, QWidget* parent) : QWidget(parent), win_(win) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Drawn in window coordinates, as the bar box is given.
        p.translate(-x(), -y());
        win_->EXPOSE(p);
    }

private:
    CALLPROGRESWIN* win_;
};

PROGRESWIN::PROGRESWIN(QWidget* owner) : gui::Dialog(owner, "ProgresWin") {
    setClassName("PROGRESWIN");
    // Caption bar, no system menu.
    window()->setWindowFlag(Qt::WindowCloseButtonHint, false);
    window()->setWindowFlag(Qt::WindowSystemMenuHint, false);
}

CALLPROGRESWIN::CALLPROGRESWIN(QWidget* owner, const std::string& caption, const std::string& message)
    : PROGRESWIN(owner), message_(message) {
    setClassName("CALLPROGRESWIN");
    setCaption(caption);
    bar_ = GETPROGBARBOUNDINGBOX();
    surface_ = new Surface(this, window());
    surface_->setGeometry(bar_.x, bar_.y, bar_.w, bar_.h);
    surface_->raise();
    window()->setAttribute(Qt::WA_ShowWithoutActivating);
    common::LTVBALWAYSONTOP(1, window());
}

CALLPROGRESWIN::~CALLPROGRESWIN() = default;

void CALLPROGRESWIN::PERCENT(double value) {
    if (std::isnan(value) || value < 0)
        value = 0;
    else if (value > 100)
        value = 100;
    percent_ = value;
    if (firstPaintPending_) {
        window()->repaint();
        firstPaintPending_ = false;
    }
    ++redraws_;
    surface_->repaint();
}

void CALLPROGRESWIN::PERCENT(const Value& value) { PERCENT(value.isNumber() ? value.number() : 0.0); }

void CALLPROGRESWIN::MESSAGE(const std::string& text) {
    message_ = text;
    get<gui::FixedText>("THEFIXEDTEXT1").setCaption(translateGauge(text));
}

void CALLPROGRESWIN::MESSAGE(const Value& value) {
    if (value.isText()) {
        MESSAGE(value.text());
        return;
    }
    SHOWWARNING(window(), "Message := INT , or what.");
    MESSAGE(std::string("No good"));
}

void CALLPROGRESWIN::TITLE(const std::string& text) { setCaption(text); }

gui::Rect CALLPROGRESWIN::GETPROGBARBOUNDINGBOX() const {
    gui::Rect r = control("PROGGB")->geometry();
    return {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
}

std::vector<CALLPROGRESWIN::BarRect> CALLPROGRESWIN::GETRECTOBJECTS() const {
    const int w = static_cast<int>(bar_.w / 100.0 * percent_);
    return {
        {{bar_.x, bar_.y, w, bar_.h}, GETFILLCOLOR(), GETFILLCOLOR()},
        {{bar_.x + w, bar_.y, bar_.w - w, bar_.h}, GETBACKCOLOR(), GETBACKCOLOR()},
    };
}

std::string CALLPROGRESWIN::percentText(double percent) {
    const std::string s = fmt::format("{:3.0f} %", percent);
    size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a);
}

CALLPROGRESWIN::TextObject CALLPROGRESWIN::GETTEXTOBJECT() const {
    TextObject t;
    t.text = percentText(percent_);
    QFontMetrics fm(window()->font());
    const int tw = fm.horizontalAdvance(QString::fromStdString(t.text));
    const int th = fm.height();
    t.x = bar_.x + (bar_.w - tw) / 2;
    t.y = bar_.y + (bar_.h - th) / 2;
    t.colour = GETTEXTCOLOR();
    return t;
}

void CALLPROGRESWIN::DRAWFILLRECTANGLE(QPainter& p) const {
    for (const BarRect& r : GETRECTOBJECTS()) {
        if (r.rect.w <= 0 || r.rect.h <= 0) continue;
        p.fillRect(QRect(r.rect.x, r.rect.y, r.rect.w, r.rect.h), colour(r.brush));
    }
}

void CALLPROGRESWIN::DRAWTEXTOBJECT(QPainter& p) const {
    TextObject t = GETTEXTOBJECT();
    QFontMetrics fm(window()->font());
    p.setFont(window()->font());
    p.setPen(colour(t.colour));
    p.drawText(t.x, t.y + fm.ascent(), QString::fromStdString(t.text));
}

void CALLPROGRESWIN::EXPOSE(QPainter& p) const {
    DRAWFILLRECTANGLE(p);
    DRAWTEXTOBJECT(p);
}

void SHOWWARNING(QWidget* owner, const std::string& text) {
    gui::messageBox(owner, text, "Error", gui::MB_ICONWARNING | gui::MB_OK);
}

int& dbfLoopCounter() {
    static int counter = 0;
    return counter;
}

bool DBFLOOPINCREASE(CALLPROGRESWIN& win, long total, int base, int share) {
    if (total <= 0) return true;
    const int old = static_cast<int>(win.PERCENT());
    ++dbfLoopCounter();
    int now = base + static_cast<int>(dbfLoopCounter() * (static_cast<double>(share) / static_cast<double>(total)));
    if (now > 100) now = 100;
    if (now != old) win.PERCENT(static_cast<double>(now));
    return true;
}

bool DBFLOOPINCREASE(CALLPROGRESWIN& win, dbf::Table& table, int base, int share) {
    return DBFLOOPINCREASE(win, static_cast<long>(table.lastRec()), base, share);
}

}  // namespace tamo::app
