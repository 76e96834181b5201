/*
 * Lets the user settle on a drawing number in a loop of proposal and check. REINIT writes a
 * proposal into the field and runs CHECKINPUT; PBOK runs the same check on what the field then
 * holds and stores the number only if it passes. PBSETTINGS replaces the manager's project data
 * and goes through REINIT again, so a number typed before is overwritten by the new proposal.
 */
#include "drawings/customer/zlnewdlg.h"

#include <memory>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "drawings/customer/dwgcadfiles.h"
#include "drawings/drawutil.h"
#include "drawings/registers/oxzl.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/kxsetdlg.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::drawings {

ZLNEWWIN::ZLNEWWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZLNEWWIN") {}

ZLNEWDIALOG::ZLNEWDIALOG(QWidget* owner, DrawingManagerState& manager) : ZLNEWWIN(owner), man_(manager) {
    setClassName("ZLNEWDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("PBSETTINGS", gui::Event::Clicked, [this] { PBSETTINGS(); });
    REINIT();
}

void ZLNEWDIALOG::REINIT() {
    const tender::KXPROJEKTANGABEN* pa = man_.OPA();
    // Without a drawing list the proposal stays empty; without project data it is built from an
    // empty project number.
    std::string proposal;
    if (app::OXDBSERVER* list = man_.ODB()) proposal = OXZL::NEWDWGNR(pa ? pa->_XCPROJEKTNUMMER : std::string(), *list);
    get<gui::Edit>("SLEDWGNR").setText(proposal);
    (void)CHECKINPUT();
}

bool ZLNEWDIALOG::CHECKINPUT() {
    auto& field = get<gui::Edit>("SLEDWGNR");
    const std::string number = common::trimSpaces(field.text());
    // The first problem found wins, so the register is searched only for a number that is neither
    // empty nor too long.
    const char* problem = nullptr;
    if (number.empty()) problem = "Kein Zeichnungsnummer angegeben.";
    // The register's field holds 30 characters; a longer proposal (a long
    // project number) is shown whole and refused rather than cut.
    else if (number.size() > 30)
        problem = "Die Zeichnungsnummer ist zu lang (höchstens 30 Zeichen).";
    else if (ZV* reg = man_.OZV(); reg && registerHolds(*reg, number))
        problem = "Diese Zeichnungsnummer existiert bereits.";
    if (!problem) return true;
    ERRMSG(problem);
    field.setFocus();
    return false;
}

void ZLNEWDIALOG::PBOK() {
    // Checked again because the field can have been edited since REINIT.
    if (!CHECKINPUT()) return;
    _XCDWGNR = common::trimSpaces(get<gui::Edit>("SLEDWGNR").text());
    ENDDIALOG(0);
}

void ZLNEWDIALOG::PBSETTINGS() {
    tender::KXSETDIALOG settings(window());
    if (settings._XSIRC == -1) return;
    settings.SHOW();
    if (settings._XSIRC != 0) return;
    // The manager must hold the newly read project data before REINIT, which takes the project
    // number from there.
    man_.SETOPA(std::make_shared<tender::KXPROJEKTANGABEN>(
        (fs::Path(app::currentProjectDirectory()) / tender::GETKXSET()).string()));
    REINIT();
}

}  // namespace tamo::drawings
