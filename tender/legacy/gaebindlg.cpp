/*
 * Takes the user from choosing an exchange file, through a look at its first lines, to the import
 * routine that the identifier selects. Preview and import read the path and character set from the
 * controls at each click; the dialog itself stores just the identifier, the bidder number and the
 * price fields. Imports are called through one replaceable set of functions shared by the whole
 * program, and their bool result becomes the dialog's end code. The folder of the last choice is
 * kept in the settings file, where the next file choice starts.
 */
#include "tender/legacy/gaebindlg.h"

#include <cstdlib>
#include <map>

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/profile/profile.h"
#include "tender/legacy/articlein.h"
#include "tender/legacy/gaebin.h"
#include "tender/legacy/genericgaebin.h"
#include "tender/legacy/importpreview.h"
#include "tender/legacy/zvehlvin.h"

namespace tamo::tender::legacy {

namespace {

// Built on the first call, and the one object behind both gaebInRoutines and setGaebInRoutines.
GaebInRoutines& routines() {
    static GaebInRoutines r = defaultGaebInRoutines();
    return r;
}

// Empty without an application object; the two folder functions then neither read nor write a
// setting.
std::string settingsFile() {
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

// An article-master import with the dialog as owner of its boxes.
GaebInRoutines::PathRoutine articleRoutine(bool (*routine)(app::WindowHandle, const std::string&, bool)) {
    // The function pointer is captured by value, while the owner handle is taken from the dialog
    // only when the import runs.
    return [routine](GAEBINDIALOG& dlg, const std::string& path, bool oem) {
        return routine(app::handleOf(dlg.window()), path, oem);
    };
}

}  // namespace

GaebInRoutines defaultGaebInRoutines() {
    GaebInRoutines r;
    // Inside the lambda, GAEBIN names the free function of the namespace, not the member being
    // filled, so the call does not come back here.
    r.GAEBIN = [](GAEBINDIALOG& d, int identifier, const std::string& path, bool oem, bool projectData, int bidder,
                  const PriceFields& prices) {
        return GAEBIN(app::handleOf(d.window()), identifier, path, oem, projectData, bidder, prices);
    };
    r.GAEB84IN = [](GAEBINDIALOG& d, const std::string& path, bool oem, int bidder, const PriceFields& prices) {
        return GAEB84IN(app::handleOf(d.window()), path, oem, bidder, prices);
    };
    r.ZVEHLVIN = [](GAEBINDIALOG& d, int identifier, const std::string& path, bool oem) {
        return ZVEHLVIN(app::handleOf(d.window()), identifier, path, oem);
    };
    r.GENERICGAEBIN = articleRoutine(GENERICGAEBIN);
    r.IMPORTIN = articleRoutine(IMPORTIN);
    r.IMPORTKELVOR = articleRoutine(IMPORTKELVOR);
    r.IMPORTVT = articleRoutine(IMPORTVT);
    r.IMPORTORX = articleRoutine(IMPORTORX);
    r.IMPORTWENDRIK = articleRoutine(IMPORTWENDRIK);
    return r;
}

const GaebInRoutines& gaebInRoutines() { return routines(); }

// Assigns into the shared object, so references handed out earlier see the new set. Call it only
// while no import runs, since runImport calls through such a reference.
void setGaebInRoutines(GaebInRoutines r) { routines() = std::move(r); }

std::string GAEBINGETLASTPATH() {
    const std::string ini = settingsFile();
    // TAMO_NIL is the default for a key that is not there. An empty value differs from it and is
    // returned as it is, without the fallback to the user's folder.
    std::string folder = ini.empty() ? std::string() : profile::getString(ini, "tamoCAD path", "GAEBIN", "TAMO_NIL");
    if (folder.size() > 255) folder.resize(255);
    if (!ini.empty() && folder != "TAMO_NIL") return folder;
    // There is no drive to fall back on: the user's own folder.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return fs::exchangeFolder().string();
}

bool GAEBINSETLASTPATH(const std::string& folder) {
    const std::string ini = settingsFile();
    return !ini.empty() && profile::writeString(ini, "tamoCAD path", "GAEBIN", folder);
}

GAEBINWIN::GAEBINWIN(QWidget* owner) : _OXBASEDIALOG(owner, "GAEBINWIN") {}

GAEBINDIALOG::GAEBINDIALOG(QWidget* owner, int identifier, const PriceFields& priceFields, int bidderNumber)
    : GAEBINWIN(owner), identifier_(identifier), bidder_(bidderNumber), prices_(priceFields) {
    setClassName("GAEBINDIALOG");
    setErrorLine(control("ERRMSG"));
    // The cast gives null when the control is missing or of another type; the style is then left
    // out and the dialog still opens.
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    static const std::map<int, const char*> captions = {
        {81, "GAEB-Datensatz (Kennung 81) einlesen"}, {82, "GAEB-Datensatz (Kennung 82) einlesen"},
        {83, "GAEB-Datensatz (Kennung 83) einlesen"}, {84, "GAEB-Datensatz (Kennung 84) einlesen"},
        {86, "GAEB-Datensatz (Kennung 86) einlesen"}, {100, "ZVEH-Auschreibungstexte (Kennung 81) einlesen"},
        {13, "Austauschdatei MORVEN einlesen"},
    };
    // Identifiers without an entry, such as 200 or 12, keep the caption the dialog already has.
    if (const auto it = captions.find(identifier_); it != captions.end()) setCaption(it->second);
    // oem() tests for this very button, so an untouched dialog previews the file as CP850 and
    // passes true to the import.
    radioGroup("CHARSET")->check("THERADIOBUTTON1");
    auto& takeProject = get<gui::Button>("THECHECKBOX1");
    // The routines for these three identifiers take no project-data flag. Elsewhere the box starts
    // ticked, so GAEBIN gets true unless the user clears it.
    if (identifier_ == 100 || identifier_ == 84 || identifier_ == 11)
        takeProject.hide();
    else
        takeProject.setChecked(true);
    CLEARERRMSG();
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
    on("PUSHBUTTON3", gui::Event::Clicked, [this] { PUSHBUTTON3(); });
    on("PUSHBUTTON4", gui::Event::Clicked, [this] { PUSHBUTTON4(); });
}

bool GAEBINDIALOG::oem() const { return radioGroup("CHARSET")->checkedName() == "THERADIOBUTTON1"; }

bool GAEBINDIALOG::projectData() const { return get<gui::Button>("THECHECKBOX1").isChecked(); }

// Trimming makes a field that holds only spaces count as empty in CHECKINPUT.
std::string GAEBINDIALOG::path() const { return common::trimSpaces(get<gui::Edit>("THESINGLELINEEDIT1").text()); }

// Only modes 2 and 3 demand a path; any other mode just clears the error line and passes. A failed
// check leaves its message standing and puts the focus in the path field.
bool GAEBINDIALOG::CHECKINPUT(int mode) {
    if ((mode == 2 || mode == 3) && path().empty()) {
        ERRMSG("Keine GAEB-Austauschdatei angegeben.");
        get<gui::Edit>("THESINGLELINEEDIT1").setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void GAEBINDIALOG::PUSHBUTTON1() {
    gui::FileDialogOptions opt;
    opt.caption = app::_OXBASEDIALOG::translateText("Austauschdatei", "DIALOG_CAPTION");
    opt.filters = {{"*.*", "*.*"}};
    opt.initialDir = GAEBINGETLASTPATH();
    const std::vector<std::string> chosen = gui::openFileDialog(app::ownWidgetOf(app::mainWindowHandle()), opt);
    // A cancelled choice changes neither the path field, the error line nor the remembered folder.
    if (chosen.empty()) return;
    get<gui::Edit>("THESINGLELINEEDIT1").setText(chosen.front());
    CLEARERRMSG();
    std::string drive, dir, name, ext;
    // Drive and directory are joined again below, so the folder is remembered without the file's
    // name and extension.
    common::OXSPLITPATH(chosen.front(), drive, dir, name, ext);
    // Remembering the folder is a convenience: a settings file that cannot
    // be written does not stop the choice.
    (void)GAEBINSETLASTPATH(drive + dir);
}

void GAEBINDIALOG::PUSHBUTTON2() {
    if (!CHECKINPUT(2)) return;
    const std::string file = path();
    if (!canReadFile(file)) {
        ERRMSG("Kann Austauschdatei nicht öffnen.");
        return;
    }
    // The work table takes the file's character set, so that every line
    // reads back as the file has it.
    const cp::CodePage page = oem() ? cp::CodePage::CP850 : cp::CodePage::CP1252;
    // The work table has one character field for a line: 150 wide for identifier 13, 80 for all
    // others, so identifier 83 gives FELD with 80.
    const PreviewFiles files{"GAEBIN.ASC", "GAEBIN.TMP", {"FELD", 'C', identifier_ == 13 ? 150 : 80, 0}, page, page};
    if (!showPreview(*this, file, files, "THEMULTILINEEDIT1", "FTPREVIEW")) CLEARERRMSG();
}

bool GAEBINDIALOG::runImport(const std::string& file) {
    const GaebInRoutines& r = gaebInRoutines();
    switch (identifier_) {
    case 84: return r.GAEB84IN(*this, file, oem(), bidder_, prices_);
    case 100: return r.ZVEHLVIN(*this, identifier_, file, oem());
    case 200: return r.GENERICGAEBIN(*this, file, oem());
    case 300: return r.IMPORTIN(*this, file, oem());
    case 400: return r.IMPORTKELVOR(*this, file, oem());
    case 11: return r.IMPORTVT(*this, file, oem());
    case 12: return r.IMPORTORX(*this, file, oem());
    case 14: return r.IMPORTWENDRIK(*this, file, oem());
    // Takes every identifier without a case of its own. A new identifier with its own routine
    // needs a case above, or it ends up in GAEBIN with the identifier as its phase.
    default: return r.GAEBIN(*this, identifier_, file, oem(), projectData(), bidder_, prices_);
    }
}

void GAEBINDIALOG::PUSHBUTTON3() {
    if (!CHECKINPUT(2)) return;
    const std::string file = path();
    if (!canReadFile(file)) {
        ERRMSG("Kann Austauschdatei nicht öffnen.");
        return;
    }
    // The dialog is still open here because the routine uses its window as owner. With identifier
    // 84, a false from GAEB84IN leads to ENDDIALOG(2), a true to ENDDIALOG(0).
    const bool ok = runImport(file);
    // The ZVEH tender texts come in several files: the dialog stays open.
    if (identifier_ != 100) (void)ENDDIALOG(ok ? 0 : 2);
}

// Ends with the same code as a successful import, so 0 alone does not tell the caller that
// something was imported.
void GAEBINDIALOG::PUSHBUTTON4() { (void)ENDDIALOG(0); }

}  // namespace tamo::tender::legacy
