#pragma once
// Edits, combo boxes and lists that give their dialog keyboard shortcuts:
// Return saves or calculates, Page Up / Page Down move between records, the
// clipboard keys and Delete act on a list. Each control sees its keys first
// (DISPATCH) and calls operations of its owner dialog, which offers them by
// deriving from the small interfaces below. Operations marked "if offered"
// are called only when the owner has them; the others must exist, and a key
// that needs a missing one raises tamo::Error.
//
//   auto& sle = dlg.adopt<tamo::app::KXNUMERICSLE>("SLEPRICE");
//
// DISPATCH answers true when it swallows the key; otherwise the control
// handles the key as usual (an owner call that belongs after the control's
// own handling is placed in the key's afterBase).
#include "app/ui/oxlv.h"
#include "platform/gui/controls.h"

#include <string>

namespace tamo::app {

// ---- owner operations

// If offered. Called with the control, or with none (nullptr) by the combo
// box, the multi-line edit and OXNUMERICSLE.
struct ReturnKeyOwner {
    virtual ~ReturnKeyOwner() = default;
    virtual void SLERETURNKEYPRESSED(gui::Control* control) = 0;
};
// If offered. Step +1 or -1; the edits pass themselves, the combo box none.
struct SkipOwner {
    virtual ~SkipOwner() = default;
    virtual void SKIP(int step, gui::Control* control) = 0;
};
struct SaveOwner {
    virtual ~SaveOwner() = default;
    virtual void PBSAVE() = 0;
};
struct CalcOwner {
    virtual ~CalcOwner() = default;
    virtual bool PBCALC() = 0;
};
// The owner's quantity table as far as the quantity field touches it.
struct InputModeHolder {
    virtual ~InputModeHolder() = default;
    virtual void INPUTMODE(int mode) = 0;
};
struct QuantityOwner {
    virtual ~QuantityOwner() = default;
    virtual InputModeHolder& KXMADBF() = 0;
    virtual void REFRESHMENGE() = 0;
    virtual void MODEMENGE() = 0;
};
struct SecondQuantityOwner {
    virtual ~SecondQuantityOwner() = default;
    virtual void REFRESHMENGE2() = 0;
};
struct QuickModeOwner {
    virtual ~QuickModeOwner() = default;
    virtual bool INQUICKMODE() = 0;
};
// The owner's ordinal-number field.
struct OzFieldOwner {
    virtual ~OzFieldOwner() = default;
    virtual gui::Edit& ODCSLEOZ() = 0;
};
// Offered by the owner's own owner (the editor around a tab page).
struct KeyboardInputOwner {
    virtual ~KeyboardInputOwner() = default;
    virtual void KEYBOARDINPUT(const std::string& text) = 0;
};
struct EditPermissionOwner {
    virtual ~EditPermissionOwner() = default;
    virtual bool ALLOWEDIT() = 0;
};

// ---- key codes (Windows)
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_PRIOR = 33;  // Page Up
inline constexpr int VK_NEXT = 34;   // Page Down
inline constexpr int VK_DELETE = 46;

// True for the navigation keys: arrows, Page Up/Down, Home, End, Shift, Tab and 3.
bool ISNAVKEY(int key);
// True while the Control key is held down.
bool CTRLPRESSED();

// ---- single-line edits

class HotkeyEdit : public gui::Edit {
public:
    HotkeyEdit(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
    virtual bool DISPATCH(gui::KeyEvent& ev) = 0;
};

class KXALPHANUMERICSLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

// No character filter: any character can be typed.
class KXNUMERICSLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

class OXNUMERICSLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

class KXCOMMENTSLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

class KXMENGESLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

class KXMENGE2SLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

class VBMENGESLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

class KXOZSLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

// ---- multi-line edits (the same base; the resource makes them multi-line)

class KXMLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

class KXFMSMLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

// Read-only unless the owner's ALLOWEDIT answers true; moving, selecting and
// copying keep working.
class KXLVMLE : public HotkeyEdit {
public:
    using HotkeyEdit::HotkeyEdit;
    bool DISPATCH(gui::KeyEvent& ev) override;
};

// ---- combo box

class KXALPHANUMERICCB : public gui::ComboBox {
public:
    KXALPHANUMERICCB(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
    virtual bool DISPATCH(gui::KeyEvent& ev);
};

// ---- list view: Ctrl+C, Ctrl+V, Ctrl+X and Delete press the owner's buttons
// (the same keys as OXLVHK).
class LISTVIEWHK : public app::OXLVHK {
public:
    using app::OXLVHK::OXLVHK;
};

}  // namespace tamo::app
