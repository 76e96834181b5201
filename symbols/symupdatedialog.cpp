/*
 * Lets the user choose a .UPD file and imports the symbol data lying beside it. The constructor
 * wires the two buttons; browsing only fills the file field, and OK reads that field afresh, so a
 * typed path passes the same checks as a browsed one. The import starts only once the file and the
 * table in its folder are found, and the dialog ends with code 0 only when it succeeds.
 */
#include "symbols/symupdatedialog.h"

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/ui/fileopen.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "symbols/oxslupdate.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

SYMUPDATEDIALOG::SYMUPDATEDIALOG(QWidget* owner, bool calledByCad) : SYMUPDATEWIN(owner, calledByCad) {
    setClassName("SYMUPDATEDIALOG");
    if (app::CHECK_DIR_READONLY(symbolSettings().symbolFileDirectory(), false) || app::CHECK_MANAGED_WORKSPACE(false)) {
        // Returning here leaves both buttons without handlers, so this result code has to be set
        // first.
        _XSIRC = -1;
        return;
    }
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool SYMUPDATEDIALOG::PBBROWSE() {
    app::OXMFCOPENDIALOG open(app::handleOf(window()));
    open.CAPTION(translateText("Update-Datei auswaehlen", "APP_PROMPT"));
    open.SETFILTER({"*.UPD"}, {translateText("UPD Datei", "APP_PROMPT")}, 1);
    if (const auto* s = app::appObject()) open.INITIALDIRECTORY(s->CSOFT2());
    if (!open.SHOW() || !open.FILENAME().isText() || open.FILENAME().text().empty()) return false;
    get<gui::Edit>("SLEFILE").setCaption(open.FILENAME().text());
    return true;
}

void SYMUPDATEDIALOG::PBOK() {
    const std::string path = common::trimSpaces(get<gui::Edit>("SLEFILE").text());
    common::OXFILE file(path);
    if (path.empty() || !file.EXISTS()) {
        ERRMSG(translateText("Datei nicht gefunden", "DIALOG_ERROR_PROMPT"), true);
        return;
    }
    // The folder is what gets imported: for X/A.UPD the table must be X/OXSLGR.DBF.
    const std::string folder = fs::folderOf(file.CFULLNAME());
    if (!fs::fileExists(fs::join(folder, "OXSLGR.DBF"))) {
        ERRMSG(translateText("Keine Symboldaten gefunden.", "DIALOG_ERROR_PROMPT"), true);
        return;
    }
    OXSLUPDATE update(window());
    update.SETFILE(file.CFULLNAME());
    // A failed update keeps the dialog: its box said why, and OK may be tried again.
    if (!update.PROCESS(folder)) return;
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
