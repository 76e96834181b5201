/*
 * Routes key events of edits and combo boxes to operations of the dialog that owns them. The
 * constructors install a key filter that calls the virtual DISPATCH, where each class picks its
 * keys, looks up the matching owner interface and calls it. Optional operations are skipped when
 * the owner lacks them, while required throws. Apart from the comma replacement and the editing
 * lock of KXLVMLE, actions run on key release.
 */
#include "app/ui/hotkeyctl.h"

#include "common/error.h"
#include "platform/gui/dialog.h"

#include <QGuiApplication>

namespace tamo::app {

namespace {

// The reference is valid only as long as the owner dialog lives. The operation name passed in
// serves the error text alone; the lookup goes by the type H.
template <class H>
H& required(const gui::Control& c, const char* op) {
    auto* h = c.ownerOffers<H>();
    if (!h) throw Error(std::string("Unbekannte Methode ") + op, "GUI", op);
    return *h;
}

bool isKeyUp(const gui::KeyEvent& ev, int key) { return ev.type == gui::KeyEvent::KeyUp && ev.key == key; }

// Return and the page keys of the text fields and the combo box.
void returnAndPageKeys(gui::Control& c, const gui::KeyEvent& ev, gui::Control* self) {
    if (isKeyUp(ev, VK_RETURN)) {
        if (auto* o = c.ownerOffers<ReturnKeyOwner>()) o->SLERETURNKEYPRESSED(self);
    } else if (isKeyUp(ev, VK_NEXT)) {
        if (auto* o = c.ownerOffers<SkipOwner>()) o->SKIP(1, self);
    } else if (isKeyUp(ev, VK_PRIOR)) {
        if (auto* o = c.ownerOffers<SkipOwner>()) o->SKIP(-1, self);
    }
}

// A typed comma goes in as a point; the point takes the usual way.
bool commaToPoint(gui::Control& c, const gui::KeyEvent& ev) {
    if (ev.type != gui::KeyEvent::Char || ev.ch != ',') return false;
    c.sendChar('.');
    return true;
}

}  // namespace

// Expects key codes, not characters: 37 is the Left arrow here, but "%" as a character.
bool ISNAVKEY(int key) {
    switch (key) {
    case 38:
    case 40:
    case 39:
    case 37:
    case 34:
    case 33:
    case 36:
    case 35:
    case 16:
    case 9:
    case 3: return true;
    default: return false;
    }
}

// Asks for the key state at this moment; keyboardModifiers would give the state as of the last
// event received.
bool CTRLPRESSED() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

HotkeyEdit::HotkeyEdit(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : gui::Edit(owner, res, widget) {
    // The lambda runs when a key arrives, after construction, so the call reaches the derived
    // class's DISPATCH.
    setKeyFilter([this](gui::KeyEvent& ev) { return DISPATCH(ev); });
}

bool KXALPHANUMERICSLE::DISPATCH(gui::KeyEvent& ev) {
    returnAndPageKeys(*this, ev, this);
    return false;
}

bool KXNUMERICSLE::DISPATCH(gui::KeyEvent& ev) {
    returnAndPageKeys(*this, ev, this);
    return false;
}

bool OXNUMERICSLE::DISPATCH(gui::KeyEvent& ev) {
    if (commaToPoint(*this, ev)) return true;
    if (isKeyUp(ev, VK_RETURN)) {
        if (auto* o = ownerOffers<ReturnKeyOwner>()) o->SLERETURNKEYPRESSED(nullptr);
    }
    return false;
}

bool KXCOMMENTSLE::DISPATCH(gui::KeyEvent& ev) {
    if (isKeyUp(ev, VK_RETURN)) {
        // Looked up before afterBase is set, so a missing PBSAVE raises its error at once and not
        // after the edit has handled the key.
        auto& o = required<SaveOwner>(*this, "PBSAVE");
        ev.afterBase = [&o] { o.PBSAVE(); };
    }
    return false;
}

bool KXMENGESLE::DISPATCH(gui::KeyEvent& ev) {
    if (isKeyUp(ev, VK_RETURN)) {
        auto& o = required<QuantityOwner>(*this, "REFRESHMENGE");
        // The input mode is set first, so both calls below already run with mode 1.
        o.KXMADBF().INPUTMODE(1);
        o.REFRESHMENGE();
        o.MODEMENGE();
    }
    return false;
}

bool KXMENGE2SLE::DISPATCH(gui::KeyEvent& ev) {
    if (isKeyUp(ev, VK_RETURN)) required<SecondQuantityOwner>(*this, "REFRESHMENGE2").REFRESHMENGE2();
    return false;
}

bool VBMENGESLE::DISPATCH(gui::KeyEvent& ev) {
    if (isKeyUp(ev, VK_RETURN)) required<CalcOwner>(*this, "PBCALC").PBCALC();
    return false;
}

bool KXOZSLE::DISPATCH(gui::KeyEvent& ev) {
    if (commaToPoint(*this, ev)) return true;
    if (isKeyUp(ev, VK_RETURN)) {
        // Runs after the edit's own handling, so text() is read once the key has taken effect.
        // Outside quick mode nothing happens, and KEYBOARDINPUT need not exist.
        ev.afterBase = [this] {
            if (!required<QuickModeOwner>(*this, "INQUICKMODE").INQUICKMODE()) return;
            gui::Dialog* outer = owner() ? owner()->ownerDialog() : nullptr;
            auto* target = dynamic_cast<KeyboardInputOwner*>(outer);
            if (!target) throw Error("Unbekannte Methode KEYBOARDINPUT", "GUI", "KEYBOARDINPUT");
            target->KEYBOARDINPUT(text());
        };
    }
    return false;
}

bool KXMLE::DISPATCH(gui::KeyEvent& ev) {
    if (isKeyUp(ev, VK_RETURN)) {
        if (auto* o = ownerOffers<ReturnKeyOwner>()) o->SLERETURNKEYPRESSED(nullptr);
    }
    return false;
}

bool KXFMSMLE::DISPATCH(gui::KeyEvent& ev) {
    if (commaToPoint(*this, ev)) return true;
    if (isKeyUp(ev, VK_RETURN) && !ev.ctrl) {
        // Quick mode is asked for only if PBCALC succeeds; then the ordinal-number field is
        // emptied and focused for the next entry. Return is swallowed whatever the result, while
        // Ctrl+Return is left to the control.
        if (required<CalcOwner>(*this, "PBCALC").PBCALC() &&
            required<QuickModeOwner>(*this, "INQUICKMODE").INQUICKMODE()) {
            gui::Edit& oz = required<OzFieldOwner>(*this, "ODCSLEOZ").ODCSLEOZ();
            oz.setText("");
            oz.setFocus();
        }
        return true;
    }
    return false;
}

bool KXLVMLE::DISPATCH(gui::KeyEvent& ev) {
    if (ev.type == gui::KeyEvent::Char) {
        // Tab (9) and Ctrl+C (3) pass without asking the owner; any other character is swallowed
        // when ALLOWEDIT answers false.
        if (ev.ch == 9 || ev.ch == 3) return false;
        return !required<EditPermissionOwner>(*this, "ALLOWEDIT").ALLOWEDIT();
    }
    // Delete has to be stopped on key down, before the control acts on it; key release would be
    // too late.
    if (ev.type == gui::KeyEvent::KeyDown && ev.key == VK_DELETE)
        return !required<EditPermissionOwner>(*this, "ALLOWEDIT").ALLOWEDIT();
    return false;
}

KXALPHANUMERICCB::KXALPHANUMERICCB(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : gui::ComboBox(owner, res, widget) {
    setKeyFilter([this](gui::KeyEvent& ev) { return DISPATCH(ev); });
}

bool KXALPHANUMERICCB::DISPATCH(gui::KeyEvent& ev) {
    returnAndPageKeys(*this, ev, nullptr);
    return false;
}

}  // namespace tamo::app
