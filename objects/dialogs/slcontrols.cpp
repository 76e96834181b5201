#include "objects/dialogs/slcontrols.h"

#include "common/error.h"
#include "platform/gui/dialog.h"

namespace tamo::objects {

bool SLDISPATCHKEY(gui::Control& control, gui::KeyEvent& ev, bool listBox) {
    if (ev.type != gui::KeyEvent::KeyUp || ev.autoRepeat) return false;
    auto* saver = control.ownerOffers<SLSAVEOWNER>();
    auto* skipper = control.ownerOffers<SLSKIPOWNER>();
    switch (ev.key) {
    case kVkReturn: {
        // An owner holding these controls must store; without it the key is a fault of the dialog.
        if (!saver) throw Error("SLSLE: owner without SAVEUDADATA");
        const bool stored = listBox ? saver->SAVEDATA() : saver->SAVEUDADATA();
        if (stored && skipper) skipper->SKIP(1, control.name());
        break;
    }
    case kVkNext:
        if (skipper) skipper->SKIP(1, control.name());
        break;
    case kVkPrior:
        if (skipper) skipper->SKIP(-1, control.name());
        break;
    default: break;
    }
    // The control's own handling of the message follows in every case.
    return false;
}

SLSLE::SLSLE(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget) : gui::Edit(owner, res, widget) {
    setKeyFilter([this](gui::KeyEvent& ev) { return SLDISPATCHKEY(*this, ev, false); });
}

SLLISTBOX::SLLISTBOX(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : gui::ListBox(owner, res, widget) {
    setKeyFilter([this](gui::KeyEvent& ev) { return SLDISPATCHKEY(*this, ev, true); });
}

}  // namespace tamo::objects
