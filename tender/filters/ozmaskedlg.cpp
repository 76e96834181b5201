/*
 * Runs the mask question around one edit field: the proposal, typed text and a stored mask all
 * land there, and OK stores its trimmed text only once it parses as a mask.
 */
#include "tender/filters/ozmaskedlg.h"

#include <QDialog>

#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

OZMASKEDIALOG::OZMASKEDIALOG(QWidget* owner, const std::string& proposed) : OZMASKEWIN(owner) {
    setClassName("OZMASKEDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // Must precede the check below, which reads the field, not the parameter.
    get<gui::Edit>("SLEOZMASKE").setText(proposed);
    (void)CHECKINPUT();
    on("PBOZMASKE", gui::Event::Clicked, [this] { PBOZMASKE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool OZMASKEDIALOG::CHECKINPUT() {
    const classification::OZMASKE mask(common::trimSpaces(get<gui::Edit>("SLEOZMASKE").text()));
    // Building the mask object is the whole test; only code -1 counts as invalid.
    if (mask._XSIRC != -1) return true;
    ERRMSG("Ungültige OZ-Maske.");
    get<gui::Control>("SLEOZMASKE").setFocus();
    return false;
}

void OZMASKEDIALOG::PBOZMASKE() {
    GETOZMASKEDIALOG choice(window(), common::trimSpaces(get<gui::Edit>("SLEOZMASKE").text()));
    if (choice._XSIRC == -1) return;
    choice.SHOW();
    // A chosen mask only replaces the text; it is checked when PBOK runs.
    if (choice._XSIRC == 0) get<gui::Edit>("SLEOZMASKE").setText(choice._XCOZMASKE);
}

void OZMASKEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XCOZMASKE = common::trimSpaces(get<gui::Edit>("SLEOZMASKE").text());
    (void)ENDDIALOG(0);
}

}  // namespace tamo::tender::filters
