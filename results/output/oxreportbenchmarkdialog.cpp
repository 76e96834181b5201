/*
 * Lets the user pick two files and ends with 0 only once both are found and the format check
 * accepts them as a pair. The browse buttons fill the edit fields, while PBOK reads the fields
 * afresh, so what counts is the text present when OK is pressed. A failed check writes to the
 * error line and leaves the dialog open for another try.
 */
#include "results/output/oxreportbenchmarkdialog.h"

#include <QDialog>
#include <utility>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::results {

OXREPORTBENCHMARKWIN::OXREPORTBENCHMARKWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxReportBenchmarkWIN", calledByCad) {}

OXREPORTBENCHMARKDIALOG::OXREPORTBENCHMARKDIALOG(QWidget* owner, bool calledByCad, const data::OXREPORT& report)
    : OXREPORTBENCHMARKWIN(owner, calledByCad), report_(report) {
    setClassName("OXREPORTBENCHMARKDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBBROWSE1", gui::Event::Clicked, [this] { PBBROWSE1(); });
    on("PBBROWSE2", gui::Event::Clicked, [this] { PBBROWSE2(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

bool OXREPORTBENCHMARKDIALOG::PBBROWSE(const std::string& edit) {
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.EAB");
    dlg.CAPTION(app::_T("Benchmark-Datei auswaehlen"));
    dlg.SETFILTER({"*.EAB"}, {app::_T("EAB Datei")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnShareAware);
    // Only one name is read back and stored in a single edit field, so multiple selection is
    // switched off.
    dlg.SETSTYLE(app::kOfnAllowMultiSelect, false);
    dlg.INITIALDIRECTORY(app::currentProjectDirectory());
    if (!dlg.SHOW()) return false;
    const std::string chosen = dlg.FILENAME().textOr();
    if (chosen.empty()) return false;
    get<gui::Edit>(edit).setText(chosen);
    return true;
}

void OXREPORTBENCHMARKDIALOG::PBOK() {
    // Both members are overwritten before any check, so after a refused OK they hold the refused
    // names; they are valid results only once the dialog has ended with 0.
    _XCFILE1 = common::trimSpaces(get<gui::Edit>("SLEFILE1").text());
    _XCFILE2 = common::trimSpaces(get<gui::Edit>("SLEFILE2").text());
    const std::pair<const char*, const std::string*> chosen[] = {{"SLEFILE1", &_XCFILE1}, {"SLEFILE2", &_XCFILE2}};
    // The first bad field gets the focus: with both names missing, that is SLEFILE1, and SLEFILE2
    // is looked at on a later OK.
    for (const auto& [edit, file] : chosen) {
        if (file->empty() || !common::FINDFILE(*file)) {
            ERRMSG("Kann Datei nicht finden.");
            control(edit)->setFocus();
            return;
        }
    }
    if (!data::OYREPORT::CHECKBENCHMARKFORMAT(_XCFILE1, _XCFILE2, {"ZONE_ID"})) {
        ERRMSG("Ausgewahelte Dateien sind nicht kompatibel.");
        return;
    }
    ENDDIALOG(0);
}

}  // namespace tamo::results
