// The import sequence of a package: from the questions before anything is
// touched to the closing message.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "data/killdir.h"
#include "data/tablechecks.h"
#include "exchange/tpx.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::exchange {

namespace {

constexpr unsigned kTpxQuestion = gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;

bool tpxProjectHasDrawings(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fs::resolvePath(fs::normalizeSeparators(folder)), ec), end;
         !ec && it != end; it.increment(ec))
        if (fs::equalNoCase(fs::extensionOf(it->path().filename().string()), ".DWG")) return true;
    return false;
}

}  // namespace

bool TPX::IMPORTPROJECT(const std::function<int(TPX&)>& choose, std::uintptr_t owner) {
    // Without a current project there is nothing to replace.
    if (projectFolder_.empty() || projectFolder_ == app::kUndefinedProject) return false;
    if (app::MBOX(owner, "Alle Daten auf dem aktuellen Projekt werden gelöscht. Fortfahren ?", "Anfrage",
                  kTpxQuestion) != gui::IDYES)
        return false;
    const std::string sure = app::_T("Sind Sie sicher ?", "MBOX");
    const std::string second = tpxProjectHasDrawings(projectFolder_)
                                   ? app::_T("Es befinden sich DWG-Dateien auf diesem Projekt !", "MBOX") + "\r\n" +
                                         sure
                                   : sure;
    if (app::MBOX(owner, second, app::_T("Anfrage", "MBOX"), kTpxQuestion, true) != gui::IDYES) return false;
    const std::size_t checkText = _XCERRMSG.size();
    fs::clearWriteFailure();
    if (!CHECKDATA()) {
        // A part that could not be unpacked, or a work table not written,
        // stops the import with the project whole.
        if (_XCERRMSG.size() > checkText)
            (void)app::MBOX(owner, _XCERRMSG.substr(checkText), app::_T("Fehler", "MBOX"),
                            gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        else if (const auto failure = fs::lastWriteFailure())
            (void)app::NOTSAVED(owner, failure->file);
        return false;
    }
    const int choice = choose ? choose(*this) : 0;
    if (choice != 1 && choice != 2) return false;

    // The package is unpacked beside the project first: one that unpacks
    // too large is refused while the project is still whole.
    if (!STAGEPROJECT(owner)) return false;

    // The project's own exchange settings survive the import. A copy an
    // earlier import left in the work folder must not come back into a
    // project that had none.
    const std::string savedIni = workFile("TPX.INI");
    std::error_code ec;
    std::filesystem::remove(savedIni, ec);
    fs::clearWriteFailure();
    const bool hadIni = common::FINDFILE(projectFile("TPX.INI"));
    if (hadIni && !common::COPYFILE32(projectFile("TPX.INI"), savedIni, false)) {
        (void)app::NOTSAVED(owner, savedIni);
        return false;
    }

    // A file deleted while open would stay in use, so the drawings and the
    // project's tables are closed first.
    if (objects::OXIDOCMANAGER* dm = objects::docManager()) dm->CLOSEDOCS();
    app::CLOSETABLESIN(projectFolder_);
    // A subfolder, a hidden or a special file: listed, and nothing is deleted.
    if (!data::killDirBlockingEntries(projectFolder_).empty()) {
        (void)data::KILLDIR(projectFolder_, true, owner, true);
        return false;
    }
    const long errorsBefore = _XIERRORS;
    const std::size_t textBefore = _XCERRMSG.size();
    const auto errorBox = [&] {
        (void)app::MBOX(owner, _XCERRMSG.substr(textBefore), app::_T("Fehler", "MBOX"),
                        gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
    };
    // Point of no return: the project's files go. The installation is one
    // unit over the project and every folder it writes in; a write that
    // fails puts all of them back.
    fs::clearWriteFailure();
    if (!beginInstall()) {
        (void)app::NOTSAVED(owner, projectFolder_);
        return false;
    }
    if (hadIni && !common::COPYFILE32(savedIni, projectFile("TPX.INI"), false))
        reportWriteFailure(app::_T("Fehler beim Kopieren der Datei:") + " TPX.INI", projectFile("TPX.INI"));

    progress("Importiere Projektdaten ...");
    bool installed = !installFailed_ && INSTALLPROJECT() &&
                     (choice == 2 ? INSTALLSOFT2REDIR() : INSTALLSOFT2STANDARD());
    if (installed) {
        fs::clearWriteFailure();
        // A table that could not be made or adapted fails the import: the
        // check goes on past it, the file layer noted it. A project folder
        // that took no file at all the check said in its own box.
        const bool checked = data::CADCHECK_DATABASES();
        if (fs::lastWriteFailure())
            reportWriteFailure(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX"),
                               fs::lastWriteFailure()->file);
        else if (!checked)
            reportWriteFailure(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX"), projectFolder_);
        installed = !installFailed_ && commitInstall();
    }
    progress("");
    if (!installed) {
        // The tables the check opened are closed before their files go back.
        app::CLOSETABLESIN(projectFolder_);
        rollbackInstall();
        if (app::OYSETUP* s = app::appObject(); s && s->_XODEFAULTS) (void)s->_XODEFAULTS->LOADFROMFILE();
        errorBox();
        return false;
    }
    if (objects::OXIDOCMANAGER* dm = objects::docManager()) {
        (void)dm->RESETSL();
        (void)dm->RESETCABLEDATA();
    }
    if (_XIERRORS > errorsBefore) errorBox();
    (void)app::MBOX(owner, "Import Projektdaten abgeschlossen.", "Info",
                    gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    return true;
}

}  // namespace tamo::exchange
