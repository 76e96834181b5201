#pragma once
// Window display helpers: tooltips, the controls of a window, the topmost
// band and showing or hiding a group of controls in one call.
#include "platform/gui/controls.h"

#include <string>
#include <vector>

class QWidget;

namespace tamo::gui {
class Dialog;
}

namespace tamo::common {

// Sets the control's tooltip; true.
bool SETTOOLTIP(gui::Control& control, const std::string& text);
// The controls of the dialog's direct child windows in the windows' order;
// an embedded sub-dialog and its controls are left out, and so is a child
// window that is no control of the dialog.
std::vector<gui::Control*> GETALLCONTROLS(const gui::Dialog& window);
// Mode 1 puts the window into the topmost band, any other mode takes it out;
// position and size stay; true.
bool LTVBALWAYSONTOP(int mode, QWidget* window);
// Hides (true) or shows (false) every control of the list in order; true.
bool HIDECONTROLGROUP(const std::vector<gui::Control*>& controls, bool hide);

}  // namespace tamo::common
