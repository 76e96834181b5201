/*
 * Provides timers, a control that paints itself, a control that ticks for its dialog, and an icon
 * in the notification area. A running ZEBTIMER sends its owner a WM_TIMER event carrying its id;
 * ZEBTIMERCONTROL owns such a timer, compares the id in DISPATCH and calls the handler its owner
 * offers. ZEBTRAYOBJECT collects changes in a record and passes it on only while the icon is
 * visible. Window numbers and timer ids come from counters shared by the whole program.
 */
#include "common/zebtimer.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSystemTrayIcon>

#include <algorithm>
#include <cstring>
#include <map>

#include "common/error.h"
#include "platform/gui/dialog.h"

namespace tamo::common {

// The same address gets the same number for as long as the program runs; the first is 0x3004, and
// 0 means no window.
uint32_t zebWindowHandle(const void* window) {
    static std::map<const void*, uint32_t> handles;
    static uint32_t next = 0x3000;
    if (!window) return 0;
    auto [it, added] = handles.emplace(window, 0);
    if (added) it->second = (next += 4);
    return it->second;
}

// ---- timer

namespace {
uint16_t zebTimerCounter = ZEBTIMER::kIdCounterStart;

uint16_t zebTimerInterval(double ms) {
    // Checked before the cast, since converting a double outside the target's range is undefined.
    // Fractions are cut off: 99.9 becomes 99.
    if (ms < 0 || ms > 65535) throw tamo::Error("Timer interval out of range", "ZEBTIMER", "INTERVAL", 0);
    return static_cast<uint16_t>(ms);
}
}  // namespace

ZEBTIMER::ZEBTIMER(ZEBMESSAGETARGET* owner, double interval) : owner_(owner), interval_(zebTimerInterval(interval)) {
    // Ids are not given out twice. The test comes before the step, because a 16-bit counter at
    // 65535 would wrap to 0. A bad interval has already thrown by now and uses up no id.
    if (zebTimerCounter == 65535) throw tamo::Error("No timer id left", "ZEBTIMER", "INIT", 0);
    id_ = ++zebTimerCounter;
}

ZEBTIMER::~ZEBTIMER() { STOP(); }

uint16_t ZEBTIMER::lastId() { return zebTimerCounter; }

uint16_t ZEBTIMER::INTERVAL(const Value& ms) {
    if (!ms.isNumber()) return interval_;
    // Checked before the timer is stopped, so a refused value leaves a running timer as it was.
    // The restart is what puts the new interval to use, and START does nothing on a timer still
    // marked as running.
    const uint16_t v = zebTimerInterval(ms.number());
    const bool wasRunning = running_;
    STOP();
    interval_ = v;
    if (wasRunning) START();
    return interval_;
}

bool ZEBTIMER::START() {
    if (running_ || owner_ == nullptr) return false;
    if (!timer_) {
        // Made at the first start and used again later. The callback holds this object's address,
        // so the object must stay where it is.
        timer_ = std::make_unique<tamo::gui::Timer>([this] {
            if (owner_) owner_->DISPATCH(ZEBEVENT{WM_TIMER, id_, 0, 0});
        });
    }
    timer_->start(interval_);
    running_ = true;
    return true;
}

ZEBTIMER& ZEBTIMER::STOP() {
    if (running_) {
        if (timer_) timer_->stop();
        running_ = false;
    }
    return *this;
}

// ---- custom control

ZEBCUSTOMCONTROL::ZEBCUSTOMCONTROL(tamo::gui::Dialog* owner, const tamo::gui::ControlResource& res, QWidget* widget)
    : tamo::gui::CustomControl(owner, res, widget) {
    setPainter([this](QPainter& p, const tamo::gui::Rect& r) { paintCycle(p, r); });
}

// dc_ is set only for the length of this call, so ONPAINT must not keep it. Clearing comes first,
// or it would wipe out what ONPAINT drew.
void ZEBCUSTOMCONTROL::paintCycle(QPainter& p, const tamo::gui::Rect& r) {
    dc_ = &p;  // BEGINPAINT
    client_ = r;
    if (NEEDCLEAR) {
        CLEAR();
        NEEDCLEAR = false;
    }
    ONPAINT();
    dc_ = nullptr;  // ENDPAINT
}

void ZEBCUSTOMCONTROL::REPAINT(bool clear) {
    // The last call before the paint decides: a REPAINT(false) takes back a clearing still
    // waiting.
    NEEDCLEAR = clear;
    update();
}

void ZEBCUSTOMCONTROL::EXPOSE() {
    REFRESH();
    UPDATE();
}

ZEBCUSTOMCONTROL& ZEBCUSTOMCONTROL::REFRESH() {
    redraw();
    return *this;
}

void ZEBCUSTOMCONTROL::CLEAR() {
    if (!dc_) return;
    const tamo::gui::Colour c = BACKGROUND ? *BACKGROUND : kColor3DLight;
    dc_->fillRect(QRect(client_.x, client_.y, client_.w, client_.h), QColor::fromRgb(c));
}

// ---- timer control

ZEBTIMERCONTROL::ZEBTIMERCONTROL(tamo::gui::Dialog* owner, const tamo::gui::ControlResource& res, QWidget* widget)
    : ZEBCUSTOMCONTROL(owner, res, widget), timer_(std::make_unique<ZEBTIMER>(this, 100)) {
    // The control is hidden from the start, and its timer does not run until START.
    hide();
}

ZEBTIMERCONTROL::~ZEBTIMERCONTROL() { DESTROY(); }

ZEBTIMERCONTROL& ZEBTIMERCONTROL::START() {
    if (timer_) timer_->START();
    return *this;
}

ZEBTIMERCONTROL& ZEBTIMERCONTROL::STOP() {
    if (timer_) timer_->STOP();
    return *this;
}

long ZEBTIMERCONTROL::DISPATCH(const ZEBEVENT& event) {
    // Ticks with another timer's id are ignored.
    if (event.message == WM_TIMER && timer_ && event.wParam == timer_->ID()) {
        if (auto* h = ownerOffers<ZEBTIMERHANDLER>()) {
            // The handler never runs twice at once; the next tick comes one
            // interval after it returned.
            timer_->STOP();
            const Value answer = h->ONZEBTIMER(*this);
            // Only a logical false keeps the timer stopped; an answer of another type starts it
            // again. A handler therefore ends the ticking by answering false, as a STOP made
            // inside it would be undone here.
            if (!answer.isLogical() || answer.logical()) timer_->START();
        }
        return 0;
    }
    return 0;
}

void ZEBTIMERCONTROL::DESTROY() {
    if (timer_) timer_->STOP();
}

// ---- tray icon

namespace {
ZEBNOTIFYICONFUNC zebNotifyIconFunc;

// The desktop's notification area, one icon per window and id.
bool zebDesktopNotifyIcon(uint32_t message, const ZEBNOTIFYICONDATA& d) {
    static std::map<uint64_t, std::unique_ptr<QSystemTrayIcon>> icons;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    // The window fills the upper 32 bits and the id the lower: window 0x3004 with id 1 gives
    // 0x300400000001.
    const uint64_t key = (static_cast<uint64_t>(d.hWnd) << 32) | d.uID;
    if (message == NIM_DELETE) return icons.erase(key) != 0;
    auto& icon = icons[key];
    if (!icon) {
        // Changing an icon that was never added is refused; only NIM_ADD creates one.
        if (message != NIM_ADD) return false;
        icon = std::make_unique<QSystemTrayIcon>();
    }
    // Each message sets picture and tip anew from the record, so a flag that is not set clears
    // that part.
    const QImage img = (d.uFlags & NIF_ICON) ? zebHandleImage(d.hIcon) : QImage();
    icon->setIcon(img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)));
    icon->setToolTip((d.uFlags & NIF_TIP) ? QString::fromUtf8(d.szTip) : QString());
    icon->show();
    return true;
}

// A function given to setZebNotifyIcon takes the place of the desktop; an empty one brings the
// desktop back.
bool zebShellNotifyIcon(uint32_t message, const ZEBNOTIFYICONDATA& d) {
    return zebNotifyIconFunc ? zebNotifyIconFunc(message, d) : zebDesktopNotifyIcon(message, d);
}
}  // namespace

void setZebNotifyIcon(ZEBNOTIFYICONFUNC func) { zebNotifyIconFunc = std::move(func); }

ZEBTRAYOBJECT::ZEBTRAYOBJECT(tamo::gui::Dialog* window, ZEBHANDLE icon, const Value& tip, const Value& message)
    : record_(std::make_unique<ZEBNOTIFYICONDATA>()) {
    record_->cbSize = sizeof(ZEBNOTIFYICONDATA);
    record_->uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    // Without a window the icon, tip and message passed in are not taken over; the setters must be
    // called later.
    if (!window) return;
    WINDOW(window);
    if (icon == 0 && window->window()) {
        const QIcon own = window->window()->windowIcon();
        // ownIcon_ marks an icon made here, which the destructor frees. An icon passed in stays
        // the caller's to free.
        if (!own.isNull()) icon = ownIcon_ = zebCreateIcon(own.pixmap(32, 32).toImage());
    }
    ICON(icon);
    TOOLTIP(tip.isText() ? tip : Value(window->caption()));
    MESSAGE(message);
}

ZEBTRAYOBJECT::~ZEBTRAYOBJECT() {
    // The tray entry goes first, so that it is gone before the handle its record names is freed.
    DESTROY();
    if (ownIcon_) zebDestroyIcon(ownIcon_);
}

tamo::gui::Dialog* ZEBTRAYOBJECT::WINDOW(tamo::gui::Dialog* window) {
    if (window) {
        window_ = window;
        if (record_) record_->hWnd = zebWindowHandle(window);
    } else {
        // Must come before hWnd is cleared, because the tray entry is found by its window and id.
        HIDE();
        window_ = nullptr;
        if (record_) record_->hWnd = 0;
    }
    REFRESH();
    return window_;
}

ZEBHANDLE ZEBTRAYOBJECT::ICON(ZEBHANDLE icon) {
    icon_ = icon;
    if (record_) {
        if (icon) {
            record_->uFlags |= NIF_ICON;
            record_->hIcon = static_cast<uint32_t>(icon);
        } else {
            record_->uFlags &= ~NIF_ICON;  // hIcon keeps its value
        }
    }
    REFRESH();
    return icon_;
}

std::string ZEBTRAYOBJECT::TOOLTIP(const Value& tip) {
    if (tip.isText()) {
        tip_ = tip.text();
        if (record_) {
            record_->uFlags |= NIF_TIP;
            std::memset(record_->szTip, 0, sizeof record_->szTip);
            // tip_ keeps the full text while the record takes at most 63 bytes, so a 70-byte tip
            // is returned whole but shown cut.
            const std::size_t n = std::min<std::size_t>(tip_.size(), 63);
            std::memcpy(record_->szTip, tip_.data(), n);
        }
    } else {
        tip_.clear();
        if (record_) {
            std::memset(record_->szTip, 0, sizeof record_->szTip);
            record_->uFlags &= ~NIF_TIP;
        }
    }
    REFRESH();
    return tip_;
}

uint32_t ZEBTRAYOBJECT::MESSAGE(const Value& message) {
    message_ = message.isNumber() ? static_cast<uint32_t>(message.number()) : WM_APP + 2;
    if (record_) record_->uCallbackMessage = message_;
    REFRESH();
    return message_;
}

// visible_ picks the message: the first call adds the icon, later ones change it until HIDE.
void ZEBTRAYOBJECT::SHOW() {
    if (!record_) return;
    if (visible_) {
        zebShellNotifyIcon(NIM_MODIFY, *record_);
    } else {
        zebShellNotifyIcon(NIM_ADD, *record_);
        visible_ = true;
    }
}

void ZEBTRAYOBJECT::HIDE() {
    if (visible_ && record_) {
        zebShellNotifyIcon(NIM_DELETE, *record_);
        visible_ = false;
    }
}

// The setters end with this, so a change shows at once on a visible icon and merely waits in the
// record of a hidden one.
void ZEBTRAYOBJECT::REFRESH() {
    if (visible_) SHOW();
}

void ZEBTRAYOBJECT::DESTROY() {
    // HIDE needs the record, so it runs before the reset. Afterwards SHOW does nothing, and the
    // setters change only the object's own fields.
    HIDE();
    record_.reset();
}

}  // namespace tamo::common
