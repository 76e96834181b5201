#pragma once
// Small window-service classes: a custom control with an explicit paint
// cycle, a window timer, a hidden control that owns a timer and calls its
// owner window on every tick, and an icon in the notification area.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/value.h"
#include "common/zebevent.h"
#include "common/zebimage.h"
#include "platform/gui/controls.h"

class QPainter;

namespace tamo::gui {
class Dialog;
}

namespace tamo::common {

// What receives window messages (the owner of a timer).
class ZEBMESSAGETARGET {
public:
    virtual ~ZEBMESSAGETARGET() = default;
    virtual long DISPATCH(const ZEBEVENT& event) = 0;
};

class ZEBTIMER {
public:
    static constexpr uint16_t kIdCounterStart = 2031;

    // Takes the next program-wide id (2032, 2033, ...); past 65535 a range error.
    explicit ZEBTIMER(ZEBMESSAGETARGET* owner, double interval = 1000);
    ~ZEBTIMER();
    ZEBTIMER(const ZEBTIMER&) = delete;
    ZEBTIMER& operator=(const ZEBTIMER&) = delete;

    uint16_t ID() const { return id_; }
    ZEBMESSAGETARGET* OWNER() const { return owner_; }
    bool RUNNING() const { return running_; }
    uint16_t INTERVAL() const { return interval_; }
    // A running timer restarts with the new interval; a value that is no number changes nothing.
    uint16_t INTERVAL(const Value& ms);
    // TRUE when this call started the timer.
    bool START();
    ZEBTIMER& STOP();

    static uint16_t lastId();

private:
    ZEBMESSAGETARGET* owner_;
    uint16_t id_;
    uint16_t interval_;
    bool running_ = false;
    std::unique_ptr<tamo::gui::Timer> timer_;
};

// A custom control painted through REFRESH: BEGINPAINT, CLEAR when asked
// for, ONPAINT, ENDPAINT. Placed on a dialog with Dialog::adopt.
class ZEBCUSTOMCONTROL : public tamo::gui::CustomControl {
public:
    ZEBCUSTOMCONTROL(tamo::gui::Dialog* owner, const tamo::gui::ControlResource& res, QWidget* widget);

    bool NEEDCLEAR = false;
    std::optional<tamo::gui::Colour> BACKGROUND;  // brush colour; none: the 3D light colour

    void REPAINT(bool clear = false);  // asks for a paint
    void EXPOSE();                     // paints now (REFRESH, UPDATE)
    ZEBCUSTOMCONTROL& REFRESH();
    void UPDATE() {}
    void CLEAR();
    virtual void ONPAINT() {}
    // The device context: set from BEGINPAINT to ENDPAINT only.
    QPainter* DC() const { return dc_; }
    const tamo::gui::Rect& clientRect() const { return client_; }

    static constexpr tamo::gui::Colour kColor3DLight = 0xE3E3E3;

private:
    void paintCycle(QPainter& p, const tamo::gui::Rect& r);
    QPainter* dc_ = nullptr;
    tamo::gui::Rect client_;
};

class ZEBTIMERCONTROL;
// An owner window hears the ticks of a timer control by implementing this.
// TRUE or any answer that is not a logical lets the timer go on.
struct ZEBTIMERHANDLER {
    virtual ~ZEBTIMERHANDLER() = default;
    virtual Value ONZEBTIMER(ZEBTIMERCONTROL& control) = 0;
};

class ZEBTIMERCONTROL : public ZEBCUSTOMCONTROL, public ZEBMESSAGETARGET {
public:
    ZEBTIMERCONTROL(tamo::gui::Dialog* owner, const tamo::gui::ControlResource& res, QWidget* widget);
    ~ZEBTIMERCONTROL() override;

    ZEBTIMER& TIMER() { return *timer_; }
    bool RUNNING() const { return timer_ && timer_->RUNNING(); }
    ZEBTIMERCONTROL& START();
    ZEBTIMERCONTROL& STOP();
    long DISPATCH(const ZEBEVENT& event) override;
    void DESTROY();

private:
    std::unique_ptr<ZEBTIMER> timer_;
};

// The notification record (88 bytes, 64-byte tip).
struct ZEBNOTIFYICONDATA {
    uint32_t cbSize = 0;
    uint32_t hWnd = 0;
    uint32_t uID = 0;
    uint32_t uFlags = 0;
    uint32_t uCallbackMessage = 0;
    uint32_t hIcon = 0;
    char szTip[64] = {};
};
static_assert(sizeof(ZEBNOTIFYICONDATA) == 88);

inline constexpr uint32_t NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4;
inline constexpr uint32_t NIM_ADD = 0, NIM_MODIFY = 1, NIM_DELETE = 2;

// The shell call that shows, changes and removes icons; tests put in a recorder.
using ZEBNOTIFYICONFUNC = std::function<bool(uint32_t message, const ZEBNOTIFYICONDATA& data)>;
void setZebNotifyIcon(ZEBNOTIFYICONFUNC func);  // empty: the desktop's notification area

class ZEBTRAYOBJECT {
public:
    // Without a window nothing else is taken. The icon defaults to the
    // window's own, the tip to its caption, the message to WM_APP + 2.
    ZEBTRAYOBJECT(tamo::gui::Dialog* window, ZEBHANDLE icon = 0, const Value& tip = Value(),
                  const Value& message = Value());
    ~ZEBTRAYOBJECT();
    ZEBTRAYOBJECT(const ZEBTRAYOBJECT&) = delete;
    ZEBTRAYOBJECT& operator=(const ZEBTRAYOBJECT&) = delete;

    tamo::gui::Dialog* WINDOW() const { return window_; }
    tamo::gui::Dialog* WINDOW(tamo::gui::Dialog* window);  // nullptr hides the icon first
    ZEBHANDLE ICON() const { return icon_; }
    ZEBHANDLE ICON(ZEBHANDLE icon);  // 0 clears the icon
    std::string TOOLTIP() const { return tip_; }
    std::string TOOLTIP(const Value& tip);  // anything but a text clears the tip
    uint32_t MESSAGE() const { return message_; }
    uint32_t MESSAGE(const Value& message);  // anything but a number gives WM_APP + 2
    bool ISVISIBLE() const { return visible_; }
    void SHOW();
    void HIDE();
    void REFRESH();
    // Hides a shown icon and frees the record; a second call, and property
    // writes after it, do nothing harmful.
    void DESTROY();
    const ZEBNOTIFYICONDATA* RECORD() const { return record_.get(); }

private:
    tamo::gui::Dialog* window_ = nullptr;
    ZEBHANDLE icon_ = 0;
    ZEBHANDLE ownIcon_ = 0;  // made from the window's icon, freed with the object
    std::string tip_;
    uint32_t message_ = 0;
    bool visible_ = false;
    std::unique_ptr<ZEBNOTIFYICONDATA> record_;
};

}  // namespace tamo::common
