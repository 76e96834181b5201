#include "tender/filters/ozmaskedlg.h"

#include <QDialog>

#include "classification/ozmaske.h"
#include "platform/gui/controls.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender::filters {

namespace {

std::string ozdTrim(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

OZMASKEDIALOG::OZMASKEDIALOG(QWidget* owner, const std::string& proposed) : OZMASKEWIN(owner) {
    setClassName("OZMASKEDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEOZMASKE").setText(proposed);
    (void)CHECKINPUT();
    on("PBOZMASKE", gui::Event::Clicked, [this] { PBOZMASKE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool OZMASKEDIALOG::CHECKINPUT() {
    const OZMASKE mask(ozdTrim(get<gui::Edit>("SLEOZMASKE").text()));
    if (mask._XSIRC != -1) return true;
    ERRMSG("Ungültige OZ-Maske.");
    get<gui::Control>("SLEOZMASKE").setFocus();
    return false;
}

void OZMASKEDIALOG::PBOZMASKE() {
    GETOZMASKEDIALOG choice(window(), ozdTrim(get<gui::Edit>("SLEOZMASKE").text()));
    if (choice._XSIRC == -1) return;
    choice.SHOW();
    if (choice._XSIRC == 0) get<gui::Edit>("SLEOZMASKE").setText(choice._XCOZMASKE);
}

void OZMASKEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XCOZMASKE = ozdTrim(get<gui::Edit>("SLEOZMASKE").text());
    (void)ENDDIALOG(0);
}

}  // namespace tamo::tender::filters
