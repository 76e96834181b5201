#include "tender/gaeb/kxgaebindlg.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/tables/tablerebuild.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/editor/editordefaults.h"
#include "tender/gaeb/gaebconvert.h"
#include "tender/gaeb/gaebimportsteps.h"
#include "tender/import/importpipeline.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender {

KXGAEBINWIN::KXGAEBINWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "KXGAEBInWin", calledByCad) {}

KXGAEBINDIALOG::KXGAEBINDIALOG(QWidget* owner, bool calledByCad)
    : KXGAEBINWIN(owner, calledByCad),
      projectDir_(app::currentProjectDirectory()),
      workDir_(gaebImportWorkFolder(projectDir_)) {
    setClassName("KXGAEBINDIALOG");
    if (!gaebImportSetUp(*this, fs::join(projectDir_, GETKXSET()).string(), pa_, mask_)) {
        _XSIRC = -1;
        return;
    }
    MODECONTROLS();
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBPREVIEW", gui::Event::Clicked, [this] { PBPREVIEW(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

KXGAEBINDIALOG::~KXGAEBINDIALOG() {
    // Closed before a unit left open is rolled back.
    closeTables();
    change_.rollback();
    gaebImportRemoveWorkFolder(workDir_, projectDir_);
}

bool KXGAEBINDIALOG::beginRevisionChange() {
    if (change_.active()) return true;
    const std::string settingsName = GETKXSET();
    // The project settings are shared by every workstation: journaled.
    return change_.begin(projectDir_, {}, {KXDBNAME(common::currentRevisionNumber(), "")}, {}, {settingsName});
}

void KXGAEBINDIALOG::closeTables() { tables_.reset(); }

void KXGAEBINDIALOG::CLEANUP() { closeTables(); }

std::string KXGAEBINDIALOG::workingCopy() const { return gaebImportWorkingCopy(workDir_); }

double KXGAEBINDIALOG::toBase(double amount) const { return KXROUNDPREIS(KXEUROCUR2BASECUR(amount, *pa_, incoming_)); }

void KXGAEBINDIALOG::PBBROWSE() { gaebImportBrowse(*this); }

bool KXGAEBINDIALOG::CHECKFILE() { return gaebImportCheckFile(*this, exchangeFile_); }

bool KXGAEBINDIALOG::CONVERTFILE() { return convertGaebImport(app::handleOf(window()), workDir_, exchangeFile_); }

void KXGAEBINDIALOG::PBPREVIEW() {
    if (CHECKFILE() && CONVERTFILE()) gaebImportPreview(*this, workDir_);
}

void KXGAEBINDIALOG::PBCANCEL() { ENDDIALOG(2); }

bool KXGAEBINDIALOG::GAEBINCHECKFILE(bool forceMaskCheck) {
    const bool locked = forceMaskCheck || OZMASKEISLOCKED(projectDir_);
    // The settings the check changes (mask, currencies) are saved with the
    // revision, in its unit.
    return gaebImportCheckContent(*this, workDir_, exchangeFile_, locked, *pa_, mask_, incoming_, {});
}

bool KXGAEBINDIALOG::openRevisionTables() {
    // A second OK opens the tables afresh; a table that cannot be opened
    // closes those opened before it.
    closeTables();
    tables_.emplace(projectDir_, common::currentRevisionNumber(), *mask_, *pa_);
    if (!tables_->open({RevisionTable::Titles})) {
        closeTables();
        _XSIRC = -1;
        return false;
    }
    if (!tables_->open({RevisionTable::Positions, RevisionTable::Discounts, RevisionTable::Quantities})) {
        closeTables();
        return false;
    }
    return true;
}

void KXGAEBINDIALOG::PBOK() {
    if (!CHECKFILE() || !CONVERTFILE()) return;
    // An extended file is read from the exchange file itself: the working
    // copy does not keep its records 70 to 72.
    const bool extended = extendedFile();
    // The whole file is checked before anything is asked; a refusal or a
    // No leaves the settings as they were, in memory as on disk.
    if (!checkWhole(extended)) {
        CLEARERRMSG();
        return;
    }
    const KXPROJEKTANGABEN settingsBefore = *pa_;
    const auto keepSettings = [&] {
        *pa_ = settingsBefore;
        mask_ = std::make_unique<classification::OZMASKE>(settingsBefore._XCOZMASKE);
        CLEARERRMSG();
    };
    if (!GAEBINCHECKFILE(false)) return keepSettings();
    // A file that would stop the reader half way is refused before anything
    // of the revision is touched.
    if ((!extended && !checkKeysUnique()) || !checkReadable(extended)) return keepSettings();
    if (app::MBOX(app::handleOf(window()), "GGf. vorhandene Daten werden überschrieben. Fortfahren ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES) {
        return keepSettings();
    }
    // All four tables are opened before anything is changed: a table that
    // cannot be opened leaves the whole revision as it was.
    errno = 0;
    fs::clearWriteFailure();
    if (!beginRevisionChange()) {
        const int error = errno;
        (void)tender::IMPORTNOTSAVED(app::handleOf(window()), projectDir_, projectDir_,
                                     "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.", error);
        return keepSettings();
    }
    if (!openRevisionTables()) {
        // A table that could not be brought up to date on a full disk or
        // with an I/O error says so; a held one said so itself.
        const auto failure = fs::takeWriteFailure();
        change_.rollback();
        if (failure)
            (void)tender::IMPORTNOTSAVED(app::handleOf(window()), projectDir_, failure->file,
                                         "Das Leistungsverzeichnis konnte nicht vollständig gespeichert werden.",
                                         failure->error);
        return keepSettings();
    }
    // The reader reports its own failures; one that stopped before it wrote
    // leaves the unit to be undone here.
    const bool imported = extended ? GETKXXGAEBDATA() : GETGAEBDATA();
    if (change_.active()) {
        closeTables();
        change_.rollback();
    }
    // Nothing was imported (said so): the dialog stays, the settings as they were.
    if (!imported) return keepSettings();
    // The editor opens the imported revision at its start, not at a
    // remembered record.
    editordefaults::set("LVNAV_" + std::to_string(common::currentRevisionNumber()) + "_LASTREC", Value(0.0));
    ENDDIALOG(0);
}

void installGaebImportDialog() {
    // Arguments: the called-by-CAD flag. A dialog that found itself not
    // valid at construction is not shown.
    app::registerLaterDialog("KXGAEBINDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        const bool calledByCad = !args.empty() && args[0].isLogical() && args[0].logical();
        KXGAEBINDIALOG dlg(app::ownWidgetOf(owner), calledByCad);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::tender
