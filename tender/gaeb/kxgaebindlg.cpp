#include "tender/gaeb/kxgaebindlg.h"

#include <filesystem>

#include "app/appvalues.h"
#include "app/laterdialog.h"
#include "app/mbox.h"
#include "app/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "tender/curindlg.h"
#include "tender/editor/editordefaults.h"
#include "tender/filterlinks.h"
#include "tender/gaeb/gaeb90records.h"
#include "tender/gaeb/gaebconvert.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/ozmaskdlg.h"

namespace tamo::tender {

namespace {

std::string gaebInFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

}  // namespace

KXGAEBINWIN::KXGAEBINWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "KXGAEBInWin", calledByCad) {}

KXGAEBINDIALOG::KXGAEBINDIALOG(QWidget* owner, bool calledByCad)
    : KXGAEBINWIN(owner, calledByCad), projectDir_(app::currentProjectDirectory()) {
    setClassName("KXGAEBINDIALOG");
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    radioGroup("RADIOBUTTONGROUP1")->check("RBOEM");
    pa_ = std::make_unique<KXPROJEKTANGABEN>(gaebInFile(projectDir_, GETKXSET()));
    if (pa_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    mask_ = std::make_unique<OZMASKE>(pa_->_XCOZMASKE);
    if (mask_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    MODECONTROLS();
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBPREVIEW", gui::Event::Clicked, [this] { PBPREVIEW(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
}

KXGAEBINDIALOG::~KXGAEBINDIALOG() { closeTables(); }

void KXGAEBINDIALOG::closeTables() {
    lv_.reset();
    massen_.reset();
    nachl_.reset();
    titles_.reset();
    tablesOpen_ = false;
}

void KXGAEBINDIALOG::CLEANUP() {
    if (tablesOpen_) closeTables();
}

std::string KXGAEBINDIALOG::workingCopy() const { return gaebInFile(projectDir_, "GAEBIN.DAT"); }

double KXGAEBINDIALOG::toBase(double amount) const {
    return KXROUNDPREIS(KXEUROCUR2BASECUR(amount, *pa_, incoming_));
}

void KXGAEBINDIALOG::PBBROWSE() {
    gui::FileDialogOptions opt;
    opt.caption = app::_OXBASEDIALOG::translateText("GAEB-Austauschdatei", "DIALOG_CAPTION");
    opt.filters = {{"*.D8?", "*.D8?"}};
    opt.initialDir = filterLinks().KXFILTERGETLASTPATH();
    const std::vector<std::string> chosen = gui::openFileDialog(app::ownWidgetOf(app::mainWindowHandle()), opt);
    if (chosen.empty()) return;
    get<gui::Edit>("SLEFILE").setText(chosen.front());
    CLEARERRMSG();
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(chosen.front(), drive, dir, name, ext);
    filterLinks().KXFILTERSETLASTPATH(drive + dir);
}

bool KXGAEBINDIALOG::CHECKFILE() {
    const std::string name = common::trimSpaces(get<gui::Edit>("SLEFILE").text());
    if (!name.empty() && common::FINDFILE(name)) {
        CLEARERRMSG();
        exchangeFile_ = name;
        return true;
    }
    ERRMSG("Austauschdatei nicht vorhanden.");
    get<gui::Edit>("SLEFILE").setFocus();
    return false;
}

bool KXGAEBINDIALOG::CONVERTFILE() {
    return convertGaebImport(app::handleOf(window()), projectDir_, exchangeFile_);
}

void KXGAEBINDIALOG::PBPREVIEW() {
    if (!CHECKFILE() || !CONVERTFILE()) return;
    KXFILTERLOGFILEDIALOG(app::handleOf(window()), workingCopy(), get<gui::Button>("RBOEM").isChecked());
}

void KXGAEBINDIALOG::PBCANCEL() { ENDDIALOG(2); }

bool KXGAEBINDIALOG::GAEBINCHECKFILE(bool forceMaskCheck) {
    const app::WindowHandle me = app::handleOf(window());
    ERRMSG("Prüfe Austauschdatei ...");
    const bool locked = forceMaskCheck || OZMASKEISLOCKED(projectDir_);
    const std::optional<std::string> bytes = fs::readFile(workingCopy());
    if (!bytes) {
        app::MBOX(me, "Kann Austauschdatei " + exchangeFile_ + " nicht öffnen.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    // The last opening record before the first currency record decides.
    std::optional<std::string> opening, currency;
    GaebLineReader reader(*bytes, false);
    while (auto line = reader.next()) {
        const std::string type = GETKXGAEBSA(*line);
        if (type == "00") opening = *line;
        if (type == "08") {
            currency = *line;
            break;
        }
    }
    if (!opening) {
        app::MBOX(me, "Fehler: Zeilenart 00 Eröffnungssatz Leistungsverzeichnis fehlt.", "Fehler",
                  gui::MB_ICONERROR);
        return false;
    }
    std::string phase, kind, maskText, version;
    (void)GETKXGAEBSA00(*opening, phase, kind, maskText, version);
    maskText = common::trimSpaces(maskText);
    // The file's mask becomes the dialog's even when a later check refuses it.
    mask_ = std::make_unique<OZMASKE>(maskText);
    if (mask_->_XSIRC != 0) {
        app::MBOX(me, "Ungültige OZ-Maske: " + maskText + ".", "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL,
                  true);
        return false;
    }
    if (locked && mask_->COZMASKE() != pa_->_XCOZMASKE) {
        app::MBOX(me,
                  "Ungültige OZ-Maske: " + maskText + ",\r\ndefinierte OZ-Maske für dieses Projekt: " +
                      pa_->_XCOZMASKE + ".",
                  "Fehler", gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    std::string code;
    if (currency) (void)GETKXGAEBSA08(*currency, code);
    CURINDIALOG cur(window(), false, pa_.get(), code);
    cur.SHOW();
    if (cur._XSIRC != 0) return false;
    incoming_ = cur._XCCUR;
    pa_->_XCOZMASKE = mask_->COZMASKE();
    if (!pa_->SAVE2DB(gaebInFile(projectDir_, GETKXSET()))) {
        app::MBOX(me, "Die Projektangaben konnten nicht gespeichert werden.", "Fehler",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }
    return true;
}

bool KXGAEBINDIALOG::openRevisionTables() {
    const int revision = common::currentRevisionNumber();
    const auto revisionFile = [&](const char* name) { return gaebInFile(projectDir_, KXDBNAME(revision, name)); };
    // A second OK opens the tables afresh; a table that cannot be opened
    // closes those opened before it.
    closeTables();
    titles_ = std::make_unique<LVTITEL>(revisionFile("KXLVTITEL.DBF"), *mask_);
    if (titles_->_XSIRC != 0) {
        closeTables();
        _XSIRC = -1;
        return false;
    }
    lv_ = std::make_unique<LV>(revisionFile("KXLVPOS.DBF"), revisionFile("KXLVPOS.NTX"), *mask_, *pa_, false);
    if (lv_->_XSIRC != 0) {
        closeTables();
        return false;
    }
    nachl_ = std::make_unique<LVNACHL>(revisionFile("KXNACHL.DBF"), revisionFile("KXNACHL.NTX"), *mask_, *titles_);
    if (nachl_->_XSIRC != 0) {
        closeTables();
        return false;
    }
    massen_ = std::make_unique<MASSEN>(revisionFile("KXMA.DBF"), projectDir_, revision);
    if (massen_->_XSIRC != 0) {
        closeTables();
        return false;
    }
    tablesOpen_ = true;
    return true;
}

void KXGAEBINDIALOG::PBOK() {
    if (!CHECKFILE() || !CONVERTFILE()) return;
    if (!GAEBINCHECKFILE(false)) {
        CLEARERRMSG();
        return;
    }
    // A file that would stop the reader half way is refused before anything
    // of the revision is touched.
    if (!checkKeysUnique()) {
        CLEARERRMSG();
        return;
    }
    if (app::MBOX(app::handleOf(window()), "GGf. vorhandene Daten werden überschrieben. Fortfahren ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES) {
        return;
    }
    // All four tables are opened before anything is changed: a table that
    // cannot be opened leaves the whole revision as it was.
    if (!openRevisionTables()) return;
    // The reader reports its own failures.
    (void)GETGAEBDATA();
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
