/*
 * Runs the export and import of a project package as two-step wizards and asks how the package's
 * master data is installed. Each wizard builds its pages in createPage; a page checks its fields
 * in CHECKINPUT, hands them over in GETDATA and refills them in SETDATA. The values travel as an
 * untyped list whose positions and types the page and the wizard's EXECUTETASK must agree on. On
 * import the list also carries the opened TPX object, so EXECUTETASK works on the package the page
 * already read. installTpxWizards makes both wizards available by name.
 */
#include "exchange/tpxwizards.h"

#include <QDialog>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "exchange/lastpaths.h"
#include "exchange/tpx.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "tender/filterlinks.h"

namespace tamo::exchange {

namespace {

constexpr const char* kTpxFilterName = "tamoCAD Project eXchange";
constexpr const char* kTpxFilter = "*.TPX";

// Trailing blanks, tabs and line ends go.
std::string tpxRtrimBlanks(std::string text) {
    while (!text.empty() && common::isBlankChar(text.back())) text.pop_back();
    return text;
}

// Reads one entry of a step's list without throwing: a position past the end or an entry of
// another type gives the fallback. The type must match exactly, so a text stored as const char*
// would not be found as std::string. With two entries in the list, asking for position 2 as bool
// gives false.
template <class T>
T tpxStepValue(const KXSTEPDATA& data, std::size_t at, T fallback = {}) {
    if (at >= data.size()) return fallback;
    if (const T* value = std::any_cast<T>(&data[at])) return *value;
    return fallback;
}

// The folder a file dialog starts in: the last package folder while no name
// is given, else the folder of the name (the root for a bare name).
std::string tpxBrowseFolder(const std::string& current) {
    if (current.empty()) return KXEXPORTGETLASTPATH();
    std::string drive, dir, name, ext;
    if (!common::OXSPLITPATH(current, drive, dir, name, ext) || dir.empty()) dir = "/";
    return drive + dir;
}

// Keeps the folder of a chosen package for the next dialog. The choice itself
// stands without it: only the next dialog's start folder would be lost.
void tpxKeepFolder(const std::string& chosen) {
    std::string drive, dir, name, ext;
    if (common::OXSPLITPATH(chosen, drive, dir, name, ext)) (void)KXEXPORTSETLASTPATH(drive + dir);
}

}  // namespace

// --- welcome page --------------------------------------------------------------------

TPXTABWELCOMEDIALOG::TPXTABWELCOMEDIALOG(KXASSISTDIALOG& wizard, const std::string& welcome,
                                         const std::string& description)
    : TPXTABWELCOMEWIN(wizard) {
    setClassName("TPXTABWELCOMEDIALOG");
    control("FTWELCOME")->setCaption(welcome);
    control("FTDESCR")->setCaption(description);
}

// The page has no input to refuse; it only clears the error line, which belongs to the wizard and
// is shared by its pages.
bool TPXTABWELCOMEDIALOG::CHECKINPUT() {
    wizard().CLEARERRMSG();
    return true;
}

// --- export page ---------------------------------------------------------------------

TPXOUTTABEXPORTDIALOG::TPXOUTTABEXPORTDIALOG(KXASSISTDIALOG& wizard) : TPXOUTTABEXPORTWIN(wizard) {
    setClassName("TPXOUTTABEXPORTDIALOG");
    // One of the two choices is preset, so an untouched page reports false for "all files" in
    // GETDATA.
    get<gui::Button>("RBSYSONLY").setChecked(true);
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
}

bool TPXOUTTABEXPORTDIALOG::CHECKINPUT() {
    auto& field = get<gui::Edit>("SLEEXPORT");
    const std::string name = common::trimSpaces(field.text());
    if (common::isEmptyText(name)) {
        wizard().ERRMSG("Name für Exportdatei nicht angegeben.");
        field.setFocus();
        return false;
    }
    // With an error code these file system calls report failure as false instead of throwing. A
    // path that cannot be examined therefore reaches the fopen below, which decides.
    std::error_code ec;
    const std::filesystem::path path(name);
    bool valid = !std::filesystem::is_directory(path, ec);
    // An existing file is accepted without being opened, so its content stays as it is. The "x" in
    // the fopen mode makes the call fail if the file has appeared since this check, so it cannot
    // be truncated either.
    if (valid && !std::filesystem::exists(path, ec)) {
        // A test file shows whether the name can be written; it goes again.
        std::FILE* test = std::fopen(name.c_str(), "wbx");
        valid = test != nullptr;
        if (test) {
            // Closed before removal because Windows does not normally delete a file that is still
            // open.
            std::fclose(test);
            std::filesystem::remove(path, ec);
        }
    }
    if (!valid) {
        wizard().ERRMSG("Ungültiger Dateiname für Exportdatei.");
        field.setFocus();
        return false;
    }
    wizard().CLEARERRMSG();
    return true;
}

// The completed name is written back to the field, so the user sees the name the export will use:
// " plan " becomes "plan.TPX", while "plan.tpx" keeps its spelling.
KXSTEPDATA TPXOUTTABEXPORTDIALOG::GETDATA() {
    auto& field = get<gui::Edit>("SLEEXPORT");
    if (common::upperAscii(field.text()).find(".TPX") == std::string::npos)
        field.setText(common::trimSpaces(field.text()) + ".TPX");
    // The order name, comment, choice is the one SETDATA and TPXOUTDIALOG::EXECUTETASK read by
    // position; a change here must be made in both.
    return {common::trimSpaces(field.text()), tpxRtrimBlanks(get<gui::Edit>("MLEDESCR").text()),
            get<gui::Button>("RBALL").isChecked()};
}

bool TPXOUTTABEXPORTDIALOG::SETDATA(const KXSTEPDATA& data) {
    // An empty list means there is nothing to restore, so the fields and the choice preset in the
    // constructor stay.
    if (data.empty()) return true;
    get<gui::Edit>("SLEEXPORT").setText(tpxStepValue<std::string>(data, 0));
    get<gui::Edit>("MLEDESCR").setText(tpxStepValue<std::string>(data, 1));
    if (tpxStepValue<bool>(data, 2))
        get<gui::Button>("RBALL").setChecked(true);
    else
        get<gui::Button>("RBSYSONLY").setChecked(true);
    return true;
}

void TPXOUTTABEXPORTDIALOG::PBBROWSE() {
    auto& field = get<gui::Edit>("SLEEXPORT");
    gui::FileDialogOptions opt;
    opt.filters = {{kTpxFilterName, kTpxFilter}};
    opt.fileName = "EXPORT.TPX";
    opt.initialDir = tpxBrowseFolder(common::trimSpaces(field.text()));
    opt.fileMustExist = false;
    opt.createPrompt = true;
    opt.overwritePrompt = true;
    const std::string chosen = gui::saveFileDialog(window(), opt);
    // An empty name means that no file was chosen; the field and the remembered folder keep their
    // values.
    if (chosen.empty()) return;
    field.setText(chosen);
    tpxKeepFolder(chosen);
}

// --- export wizard -------------------------------------------------------------------

TPXOUTDIALOG::TPXOUTDIALOG(QWidget* owner) : KXASSISTDIALOG(owner) {
    setClassName("TPXOUTDIALOG");
    setCaption("tamoCAD Export-Assistent");
    (void)ADDNOTRANSLATECONTROL(*control("PBNEXT"));
    // The steps are set up here and not in the base class, because a virtual call reaches this
    // class's createPage only once the base is constructed. They are added before step 1 is made
    // current and displayed.
    addStep(KSTEPFIRST);
    addStep(KSTEPLAST);
    setCurrentStep(1);
    DISPLAYSTEP();
}

std::unique_ptr<KXASSISTPAGE> TPXOUTDIALOG::createPage(int step) {
    if (step == 1)
        return std::make_unique<TPXTABWELCOMEDIALOG>(
            *this, "Willkommen zum tamoCAD Export-Assistenten.",
            "Der Assistent wird Sie durch die notwendigen Schritte führen um Projekt-Daten aus tamoCAD auszulagern.");
    if (step == 2) return std::make_unique<TPXOUTTABEXPORTDIALOG>(*this);
    return nullptr;
}

bool TPXOUTDIALOG::EXECUTETASK() {
    const KXSTEPDATA& data = GETSTEPDATA(2);
    const std::string file = tpxStepValue<std::string>(data, 0);
    const std::string comment = tpxStepValue<std::string>(data, 1);
    const bool allFiles = tpxStepValue<bool>(data, 2);
    ERRMSG(translateText("Erzeuge", "DIALOG_ERROR_PROMPT") + " " + file + " ...", true);

    // The callback holds this dialog, which is sound because the package object is local and gone
    // before EXECUTETASK returns.
    TPX tpx(app::currentProjectDirectory(), [this](const std::string& text) { ERRMSG(text); });
    const bool prepared = tpx.PREPAREZIP(comment, allFiles);
    // Preparation counts as failed in two ways: it returns false, or it returns true but has
    // counted errors. Either one ends the export before ZIP is called.
    if (!prepared || tpx._XIERRORS > 0) {
        const app::WindowHandle owner = app::handleOf(window());
        if (tpx.writeLog())
            tender::KXFILTERLOGFILEDIALOG(owner, tpx.projectFolder() + "/" + kTpxLogFile, false);
        else
            // Without the log the user still learns what went wrong.
            (void)app::MBOX(owner, tpx._XCERRMSG, app::_T("Fehler", "MBOX"),
                            gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    if (!tpx.ZIP(file)) {
        // The wizard stays open; its error line must not go on announcing the package.
        ERRMSG(translateText("Datei kann nicht geschrieben werden:", "APP_PROMPT") + " " + file, true);
        return false;
    }
    CLEARERRMSG();
    return true;
}

std::vector<std::string> TPXOUTDIALOG::GETDWGS(const std::vector<std::string>&) const { return {}; }

std::vector<const TPXDATATAG*> TPXOUTDIALOG::GETDATATAGS() const { return {}; }

// --- import page ---------------------------------------------------------------------

TPXINTABIMPORTDIALOG::TPXINTABIMPORTDIALOG(KXASSISTDIALOG& wizard) : TPXINTABIMPORTWIN(wizard) {
    setClassName("TPXINTABIMPORTDIALOG");
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
}

bool TPXINTABIMPORTDIALOG::CHECKINPUT() {
    auto& field = get<gui::Edit>("SLEIMPORT");
    if (common::isEmptyText(field.text())) {
        wizard().ERRMSG("Keine Importdatei gewählt.");
        field.setFocus();
        return false;
    }
    // The file is not opened here. The held package, set by DISPLAYDATA or SETDATA, is the
    // evidence that a file could be read.
    if (!package_) {
        wizard().ERRMSG("Ungültiges Dateiformat.");
        field.setFocus();
        return false;
    }
    wizard().CLEARERRMSG();
    return true;
}

// The list shares ownership of the package, so it lives on even if this page is destroyed. Its
// entry must stay a std::shared_ptr<TPX>, the exact type SETDATA and TPXINDIALOG::EXECUTETASK ask
// for.
KXSTEPDATA TPXINTABIMPORTDIALOG::GETDATA() {
    return {common::trimSpaces(get<gui::Edit>("SLEIMPORT").text()), package_};
}

bool TPXINTABIMPORTDIALOG::SETDATA(const KXSTEPDATA& data) {
    if (data.empty()) return true;
    get<gui::Edit>("SLEIMPORT").setText(tpxStepValue<std::string>(data, 0));
    // The package comes back already opened, so its information can be shown without reading the
    // file again; without a package the text is emptied.
    package_ = tpxStepValue<std::shared_ptr<TPX>>(data, 1);
    get<gui::Edit>("MLEDESCR").setText(package_ ? package_->CINFO() : std::string());
    return true;
}

void TPXINTABIMPORTDIALOG::PBBROWSE() {
    auto& field = get<gui::Edit>("SLEIMPORT");
    gui::FileDialogOptions opt;
    opt.filters = {{kTpxFilterName, kTpxFilter}};
    opt.initialDir = tpxBrowseFolder(common::trimSpaces(field.text()));
    opt.fileMustExist = true;
    opt.overwritePrompt = false;
    const auto chosen = gui::openFileDialog(window(), opt);
    if (chosen.empty() || chosen.front().empty()) return;
    // The field is set first because DISPLAYDATA takes the file name from it, not from a
    // parameter.
    field.setText(chosen.front());
    tpxKeepFolder(chosen.front());
    DISPLAYDATA();
}

void TPXINTABIMPORTDIALOG::DISPLAYDATA() {
    auto& info = get<gui::Edit>("MLEDESCR");
    info.setText("");
    const std::string file = common::trimSpaces(get<gui::Edit>("SLEIMPORT").text());
    wizard().ERRMSG(translateText("Analysiere", "DIALOG_ERROR_PROMPT") + " " + file + " ...", true);
    // The callback captures the wizard and not this page: the package passes through the step's
    // list into the import and may outlive the page, but it still reports to the wizard's error
    // line.
    KXASSISTDIALOG& owner = wizard();
    auto package = std::make_shared<TPX>(app::currentProjectDirectory(),
                                         [&owner](const std::string& text) { owner.ERRMSG(text); });
    // The former package is dropped before the new file is tried. If OPEN fails, CHECKINPUT then
    // finds no package and cannot let the earlier one pass under the new name.
    package_.reset();
    if (!package->OPEN(file)) {
        wizard().ERRMSG("Ungültiges Dateiformat.");
        // A package cut short or with sizes the reader cannot take: the
        // user learns which entry, not only that the file is no package.
        if (!package->refusedEntry().empty())
            app::MBOX(app::handleOf(wizard().window()),
                      app::_T("Dieser Eintrag des Pakets kann nicht gelesen werden:", "MBOX") + "\n" +
                          package->refusedEntry(),
                      app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        return;
    }
    // The local pointer is empty after the move, so the lines below must use package_.
    package_ = std::move(package);
    info.setText(package_->CINFO());
    wizard().CLEARERRMSG();
}

// --- import wizard -------------------------------------------------------------------

TPXINDIALOG::TPXINDIALOG(QWidget* owner) : KXASSISTDIALOG(owner) {
    setClassName("TPXINDIALOG");
    setCaption("tamoCAD Import-Assistent");
    (void)ADDNOTRANSLATECONTROL(*control("PBNEXT"));
    addStep(KSTEPFIRST);
    addStep(KSTEPLAST);
    setCurrentStep(1);
    DISPLAYSTEP();
}

std::unique_ptr<KXASSISTPAGE> TPXINDIALOG::createPage(int step) {
    if (step == 1)
        return std::make_unique<TPXTABWELCOMEDIALOG>(
            *this, "Willkommen zum tamoCAD Import-Assistenten.",
            "Der Assistent wird Sie durch die notwendigen Schritte führen um Projekt-Daten einzulesen.");
    if (step == 2) return std::make_unique<TPXINTABIMPORTDIALOG>(*this);
    return nullptr;
}

bool TPXINDIALOG::EXECUTETASK() {
    // A missing entry gives a null pointer, and the import is then refused before anything is
    // touched.
    const auto package = tpxStepValue<std::shared_ptr<TPX>>(GETSTEPDATA(2), 1);
    if (!package) return false;
    QWidget* owner = window();
    // The import calls back for the installation choice; the lambda passes on the 1, 2 or 0 that
    // tpxChooseInstallation returns.
    return package->IMPORTPROJECT([owner](TPX& tpx) { return tpxChooseInstallation(owner, tpx); },
                                  app::handleOf(owner));
}

// --- reconciliation ------------------------------------------------------------------

TPXINDETAILWIN::TPXINDETAILWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TPXINDETAILWIN", calledByCad) {
    // The list is adopted here in the base class, so it is in place when the derived constructor
    // fetches and fills it.
    adopt<app::OXLV>("LVRESULT");
}

TPXINDETAILDIALOG::TPXINDETAILDIALOG(QWidget* owner, bool calledByCad, TPX& package)
    : TPXINDETAILWIN(owner, calledByCad) {
    setClassName("TPXINDETAILDIALOG");
    auto& list = get<gui::ListView>("LVRESULT");
    (void)package.SETUPLV(list);
    (void)package.RESULT2LV(list);
    // With this button disabled, the separate database or cancelling remains.
    if (!package._XLCANUSESTANDARD) control("PBSTANDARD")->disable();
    on("PBSTANDARD", gui::Event::Clicked, [this] { PBSTANDARD(); });
    on("PBREDIR", gui::Event::Clicked, [this] { PBREDIR(); });
}

// Both buttons end the dialog with code 0, which only says that a choice was made; which one is
// told by _XSIACTION, set before the dialog ends.
void TPXINDETAILDIALOG::PBSTANDARD() {
    _XSIACTION = KACTIONSTANDARD;
    (void)ENDDIALOG(0);
}

void TPXINDETAILDIALOG::PBREDIR() {
    _XSIACTION = KACTIONREDIR;
    (void)ENDDIALOG(0);
}

int tpxChooseInstallation(QWidget* owner, TPX& package) {
    TPXINDETAILDIALOG dlg(owner, false, package);
    dlg.SHOW();
    // The action counts only with end code 0; any other end gives 0, whatever the action holds.
    return dlg.endCode() == 0 ? dlg._XSIACTION : 0;
}

// --- registration --------------------------------------------------------------------

namespace {

template <class Wizard>
app::DialogOutcome tpxShowWizard(app::WindowHandle owner) {
    // The wizard lives in this call, and its result is read as soon as SHOW returns. Status 0
    // needs both an ended wizard and end code 0; all else gives 2.
    Wizard wizard(app::ownWidgetOf(owner));
    wizard.SHOW();
    app::DialogOutcome out;
    out.status = wizard.isEnded() && wizard.endCode() == 0 ? 0 : 2;
    return out;
}

}  // namespace

// Both openers ignore the value list they receive and pass on only the owner window.
void installTpxWizards() {
    app::registerLaterDialog("TPXOUTDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        return tpxShowWizard<TPXOUTDIALOG>(owner);
    });
    app::registerLaterDialog("TPXINDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        return tpxShowWizard<TPXINDIALOG>(owner);
    });
}

}  // namespace tamo::exchange
