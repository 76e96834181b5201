#pragma once
// Value inputs that let the keyboard drive an attribute list beside them:
// releasing Enter stores the value and steps on, Page Down and Page Up step
// without storing. The controls know no attribute list; they call their
// owner dialog.
#include <string>

#include "platform/gui/controls.h"

namespace tamo::objects {

// Required of the owner of an SLSLE or SLLISTBOX.
struct SLSAVEOWNER {
    virtual ~SLSAVEOWNER() = default;
    // The edit line's value was stored.
    virtual bool SAVEUDADATA() = 0;
    // The list's value was stored.
    virtual bool SAVEDATA() = 0;
};

// Offered by an owner that steps through its attributes (+1 or -1).
struct SLSKIPOWNER {
    virtual ~SLSKIPOWNER() = default;
    virtual bool SKIP(int step, const std::string& controlName) = 0;
};

// Windows key codes the controls act on.
inline constexpr int kVkReturn = 13;
inline constexpr int kVkPrior = 33;
inline constexpr int kVkNext = 34;

// One key release of either control: the owner's save and step operations.
// A release that belongs to the keyboard's repeats of a held key does
// nothing, so holding a key acts once, when it is let go.
bool SLDISPATCHKEY(gui::Control& control, gui::KeyEvent& ev, bool listBox);

class SLSLE : public gui::Edit {
public:
    SLSLE(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
};

class SLLISTBOX : public gui::ListBox {
public:
    SLLISTBOX(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
};

}  // namespace tamo::objects
