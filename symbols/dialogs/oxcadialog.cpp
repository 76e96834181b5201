/*
 * Manages a list of signature files with layers and tolerances, sends it to the CAD side for a
 * contour analysis and shows the results in the same list; a second page picks a signature in the
 * drawing and saves it. OXCADIALOG owns both pages, and the page buttons that start CAD jobs call
 * back into it. The job data lives in the OXCA object of the analysis page, loaded from the
 * project's default job file on opening and written back in CLEANUP. PBGO and PBPICKSIG only start
 * jobs; their callbacks take the answers. Folders, file names and options are remembered in the
 * symbol settings.
 */
#include "symbols/dialogs/oxcadialog.h"

#include <QDialog>

#include <cmath>

#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/iconconvert.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "classification/obsviews.h"
#include "classification/osystemdialog.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "classification/oyobs.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "data/stationid.h"
#include "data/weblinks.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/symlinks.h"
#include "symbols/symutil.h"

namespace tamo::symbols {

namespace {

constexpr const char* kContourList = "LVSIG";
// The title of the dialog's CAD jobs; the base dialog does not write it out.
constexpr const char* kContourJobTitle = "OXCA";

// The start folder of the file dialogs here: the one last chosen, with the project directory as
// the fallback.
std::string contourPath() { return defaultText("OXCA_PATH", app::currentProjectDirectory()); }

// Reads an option that CLEANUP stored as text; "0" stands in for one that was never stored.
bool contourOption(const char* key) { return app::OXCDSTR2LOGIC(defaultText(key, "0")); }

// The page constructor reads this file and CLEANUP writes it, which carries the list from one
// opening to the next within a project.
std::string contourDefaultJob() { return util::joinFolder(app::currentProjectDirectory(), kContourDefaultJob); }

// A chosen file's folder and its name without extension.
std::pair<std::string, std::string> contourFileParts(const std::string& file) {
    const common::OXFILE parts(file);
    return {parts.CPATH(), parts._XCFILE};
}

// Replaces the target by a copy of the source; a missing source leaves no
// target. FALSE only when a file that should be written could not be.
bool contourReplaceCopy(const std::string& source, const std::string& target) {
    // The old target goes first, even when there is no source. Otherwise a signature saved over an
    // earlier one could keep the earlier picture or drawing beside it.
    if (common::FINDFILE(target) && !common::DELETE_IF_EXIST(target)) return false;
    if (!common::FINDFILE(source)) return true;
    return common::COPYFILE32(source, target, false);
}

}  // namespace

// ---- signature page

OXCATABSIGWIN::OXCATABSIGWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXCATABSIGWIN") {
    adopt<common::OXICON>("SIGICON");
}

OXCATABSIGDIALOG::OXCATABSIGDIALOG(OXCADIALOG& owner) : OXCATABSIGWIN(owner.window()) {
    setClassName("OXCATABSIGDIALOG");
    // The handlers hold the owner by reference, which works because OXCADIALOG owns this page and
    // outlives it.
    on("PBPICKSIG", gui::Event::Clicked, [&owner] { owner.PBPICKSIG(); });
    on("PBSIGSAVE", gui::Event::Clicked, [&owner] { owner.PBSIGSAVE(); });
    TRANSLATE();
}

common::OXICON& OXCATABSIGDIALOG::icon() { return get<common::OXICON>("SIGICON"); }

// ---- analysis page

OXCATABCAWIN::OXCATABCAWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXCATABCAWIN") {
    auto& lv = adopt<app::OXLV>(kContourList);
    lv.setGridLines(true);
}

OXCATABCADIALOG::OXCATABCADIALOG(OXCADIALOG& owner) : OXCATABCAWIN(owner.window()) {
    setClassName("OXCATABCADIALOG");
    // The steps below all work on job_. Loading comes before SIG2LV and DISPLAYTOL so that the
    // list and the tolerance fields show the loaded job.
    job_ = std::make_unique<OXCA>();
    auto& lv = list();
    job_->SETUPLV(lv);
    job_->LOADFROMOXAFILE(contourDefaultJob());
    job_->SIG2LV(lv);
    DISPLAYTOL();

    get<gui::Button>("CBDELORIGINAL").setChecked(contourOption("OXCA_DELORIGINAL"));
    get<gui::Button>("CBAREA").setChecked(contourOption("OXCA_AREA"));
    // One stored option drives both radio buttons as opposites, so exactly one of them is on from
    // the start.
    const bool showOnly = contourOption("OXCA_SHOWONLY");
    get<gui::Button>("RBSHOW").setChecked(showOnly);
    get<gui::Button>("RBCONVERT").setChecked(!showOnly);

    on(kContourList, gui::Event::SelectionChanged, [this] { DISPATCHLVS(kContourList); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBUP", gui::Event::Clicked, [this] { PBUP(); });
    on("PBDOWN", gui::Event::Clicked, [this] { PBDOWN(); });
    on("PBLAYERDEF", gui::Event::Clicked, [this] { PBLAYERDEF(); });
    on("PBLAYERSET", gui::Event::Clicked, [this] { PBLAYERSET(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    on("PBLOAD", gui::Event::Clicked, [this] { PBLOAD(); });
    on("PBSYMMAN", gui::Event::Clicked, [this] { PBSYMMAN(); });
    // The analysis is started by the owner, whose PBGO reads the options and the job back from
    // this page.
    on("PBGO", gui::Event::Clicked, [&owner] { owner.PBGO(); });
    TRANSLATE();

    // The list was filled before its handler was connected, so the first state is set by hand.
    SETSELECTED();
    MODECONTROLS();
}

OXCATABCADIALOG::~OXCATABCADIALOG() = default;

app::OXLV& OXCATABCADIALOG::list() { return get<app::OXLV>(kContourList); }

void OXCATABCADIALOG::SETSELECTED() { selected_ = list().selectedItems(); }

// Deleting the originals is offered only while RBSHOW is off; disabling the box does not clear its
// check mark. The move buttons look at the ends of the selection: with rows 3 and 5 of 5 selected,
// PBDOWN is off because 5 is the last row, and PBUP is on because 3 is not the first.
void OXCATABCADIALOG::MODECONTROLS() {
    get<gui::Button>("CBDELORIGINAL").setEnabled(!get<gui::Button>("RBSHOW").isChecked());
    const bool any = !selected_.empty();
    get<gui::Button>("PBLAYERSET").setEnabled(any);
    get<gui::Button>("PBDEL").setEnabled(any);
    get<gui::Button>("PBDOWN").setEnabled(any && selected_.back() != list().itemCount());
    get<gui::Button>("PBUP").setEnabled(any && selected_.front() != 1);
}

void OXCATABCADIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

// The base class goes first and may run a handler that ends the dialog, so isGone is asked before
// a control is touched. RBSHOW and RBCONVERT have no handler of their own; a click on them reaches
// CBDELORIGINAL through here.
void OXCATABCADIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXCATABCAWIN::controlEvent(c, ev);
    if (ev != gui::Event::Clicked || isGone()) return;
    const gui::Kind k = c.kind();
    if (k == gui::Kind::PushButton || k == gui::Kind::DefPushButton || k == gui::Kind::CheckBox ||
        k == gui::Kind::RadioButton)
        MODECONTROLS();
}

void OXCATABCADIALOG::DISPLAYTOL() {
    get<gui::Edit>("SLETOLOBJECT").setText(contourTolerance(job_->_XFTOLOBJECT));
    get<gui::Edit>("SLETOLDIST").setText(contourTolerance(job_->_XFTOLDISTANCE));
    get<gui::Edit>("SLETOLANGLE").setText(contourTolerance(job_->_XFTOLANGLE));
}

// Typing in the fields does not change the job by itself. PBSAVE, PBGO and CLEANUP call this
// first, or they would use the old tolerances.
void OXCATABCADIALOG::SAVETOL() {
    // Only values of 0 and above are kept; a text that is no number gives 0.
    const auto field = [this](const char* name) { return std::fabs(num::val(get<gui::Edit>(name).text())); };
    // A negative entry is not refused but loses its sign: -2.5 is stored as 2.5.
    job_->_XFTOLOBJECT = field("SLETOLOBJECT");
    job_->_XFTOLDISTANCE = field("SLETOLDIST");
    job_->_XFTOLANGLE = field("SLETOLANGLE");
    // Writes the stored values back, so the user sees what was made of the entry.
    DISPLAYTOL();
}

void OXCATABCADIALOG::PBADD() {
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.oxaSIG");
    dlg.CAPTION(app::_T("Signature File"));
    dlg.SETFILTER({"*.oxaSIG"}, {"*.oxaSIG"}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnAllowMultiSelect);
    dlg.INITIALDIRECTORY(contourPath());
    if (!dlg.SHOW()) return;
    const std::vector<std::string> files = dlg.FILENAMES();
    if (files.empty()) return;
    // Files already listed are passed over without a word.
    for (const auto& file : files) (void)job_->ADDSIG(file);
    job_->SIG2LV(list());
    SETSELECTED();
    MODECONTROLS();
    // Only the folder of the first file is remembered; front() is valid because an empty choice
    // has returned above.
    symbolSettings().SETDEFAULT("OXCA_PATH", Value(contourFileParts(files.front()).first));
}

// Reads the selection afresh and repeats the test behind the button state, so a call with nothing
// selected changes nothing.
void OXCATABCADIALOG::PBDEL() {
    SETSELECTED();
    if (selected_.empty()) return;
    job_->DELSIGS(list(), selected_);
    SETSELECTED();
    MODECONTROLS();
}

// A selection that touches row 1 is not moved at all: with rows 1 and 4 selected, row 4 stays too.
void OXCATABCADIALOG::PBUP() {
    SETSELECTED();
    if (selected_.empty() || selected_.front() == 1) return;
    job_->UPSIGS(selected_, list());
    SETSELECTED();
    MODECONTROLS();
}

// The mirror image of PBUP: with rows 2 and 6 of 6 selected, neither moves.
void OXCATABCADIALOG::PBDOWN() {
    SETSELECTED();
    if (selected_.empty() || selected_.back() == list().itemCount()) return;
    job_->DOWNSIGS(selected_, list());
    SETSELECTED();
    MODECONTROLS();
}

// A layer tree without its _XOOSYSTEM counts as missing too. The message is shown here, so callers
// just return on false.
bool OXCATABCADIALOG::layersDefined() {
    if (job_->_XOLAYER && job_->_XOLAYER->_XOOSYSTEM) return true;
    app::MBOX(app::handleOf(window()),
              app::_T("Datei nicht gefunden", "DIALOG_ERROR_PROMPT") + ": " + kContourLayerDefinition,
              app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
    return false;
}

void OXCATABCADIALOG::PBLAYERDEF() {
    if (!layersDefined()) return;
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    // A bare pointer: job_ keeps ownership, so the tree has to stay in place until the explorer
    // has closed. That is why REINITLAYER comes only after showLaterDialog.
    request->tree = job_->_XOLAYER.get();
    // The explorer is given the contour analysis's own rules for its item dialog: one callback for
    // the control states, one for the check of the input.
    request->client.mode = [](classification::OBITEMDIALOG& d) { return OXCA::MODELAYERDIALOG(d); };
    request->client.check = [](classification::OBITEMDIALOG& d) { return OXCA::CHECKLAYERDIALOG(d); };
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    // After OK the explorer has saved the tree; otherwise its edits are dropped.
    if (outcome && outcome->status == 0) return;
    // Reached without an outcome as well as after a cancel. The explorer worked on the job's own
    // tree, so its changes would stay in memory without this step.
    job_->REINITLAYER();
    job_->SIG2LV(list(), 0, true);
    SETSELECTED();
    MODECONTROLS();
}

void OXCATABCADIALOG::PBLAYERSET() {
    SETSELECTED();
    if (selected_.empty() || !layersDefined()) return;
    // The pick opens at the layer of the first selected signature; when that row has no signature
    // or no known layer, it opens at level 1.
    const OXCASIGPTR first = OXCA::sigOfRow(list(), selected_.front());
    const classification::OYOBPTR start = first ? job_->layerOf(*first) : nullptr;
    const classification::LevelOrItem level = start ? classification::LevelOrItem(start)
                                                    : classification::LevelOrItem(1);
    std::string oz;
    {
        // The inner block ends the pick dialog before the signatures change; only the trimmed text
        // leaves it. A cancelled pick returns from inside and changes nothing.
        classification::OSYSTEMPICKLEVELDIALOG pick(window(), false, *job_->_XOLAYER, level, false, true);
        pick.setCaption(app::_T("Layer wählen", "DIALOG_CAPTION"));
        pick.setOwnCaption(true);
        pick.SHOW();
        if (pick._XSIRC != 0) return;
        // "<ohne>" stands for no layer: the signatures' own layers apply again.
        if (pick._XOOB) oz = common::trimSpaces(pick._XOOB->_XCOZ);
    }
    // Every selected signature gets the same layer, not just the first one that set the starting
    // point.
    for (int row : selected_)
        if (auto sig = OXCA::sigOfRow(list(), row)) sig->_XCLAYER = oz;
    job_->SIG2LV(list(), 0, true);
    SETSELECTED();
    MODECONTROLS();
}

void OXCATABCADIALOG::PBSAVE() {
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(app::handleOf(window()), defaultText("OXCA_JOBFILE", "JOB.oxaJOB"));
    dlg.DLGTYPE(0);
    dlg.CAPTION(app::_T("Contour Analysis Job File"));
    dlg.FILTER("*.oxaJOB|*.oxaJOB||");
    dlg.DEFAULTEXTENSION("oxaJOB");
    dlg.INITIALDIRECTORY(contourPath());
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnOverwritePrompt);
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return;
    // The typed extension is dropped here: "plan.txt" gives the name "plan", and "plan.oxaJOB" is
    // both remembered and written.
    const auto [folder, name] = contourFileParts(dlg.FILENAME());
    auto& store = symbolSettings();
    // Folder and name are remembered before the job is written, so they stay even when writing
    // fails.
    store.SETDEFAULT("OXCA_PATH", Value(folder));
    store.SETDEFAULT("OXCA_JOBFILE", Value(name + ".oxaJOB"));
    SAVETOL();
    // Whatever extension was typed, a job file ends in ".oxaJOB".
    const std::string file = util::joinFolder(folder, name + ".oxaJOB");
    if (!job_->SAVE2OXAFILE(file)) app::NOTSAVED(app::handleOf(window()), file);
}

void OXCATABCADIALOG::PBLOAD() {
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(app::handleOf(window()), "*.oxaJOB");
    dlg.DLGTYPE(1);
    dlg.CAPTION(app::_T("Contour Analysis Job File"));
    dlg.FILTER("*.oxaJOB|*.oxaJOB||");
    dlg.DEFAULTEXTENSION("oxaJOB");
    dlg.INITIALDIRECTORY(contourPath());
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir);
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return;
    job_->LOADFROMOXAFILE(dlg.FILENAME());
    // Replaces whatever was typed in the tolerance fields with the job's values.
    DISPLAYTOL();
    job_->SIG2LV(list());
    SETSELECTED();
    MODECONTROLS();
    // Only the folder is remembered; the file name that PBSAVE suggests changes in PBSAVE alone.
    symbolSettings().SETDEFAULT("OXCA_PATH", Value(contourFileParts(dlg.FILENAME()).first));
}

void OXCATABCADIALOG::PBSYMMAN() {
    // Not for the CAD side: the manager hands no jobs to the drawing from here.
    (void)app::showLaterDialog("SYMMANDIALOG", app::handleOf(window()), {Value(false)});
}

// ---- the dialog

OXCAWIN::OXCAWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXCAWIN", calledByCad) {}

OXCADIALOG::OXCADIALOG(QWidget* owner, bool calledByCad) : OXCAWIN(owner, calledByCad) {
    setClassName("OXCADIALOG");
    // The pages receive this dialog while it is still being built. Their constructors may use
    // window() and keep the reference for their handlers, but must not call anything that needs
    // caPage_, sigPage_ or link_.
    caPage_ = std::make_unique<OXCATABCADIALOG>(*this);
    sigPage_ = std::make_unique<OXCATABSIGDIALOG>(*this);
    auto& tabs = get<gui::TabControl>("TABMODULES");
    tabs.addPage("TABSIG", app::_T("Signatur definieren"));
    tabs.addPage("TABCA", app::_T("Kontur-Analyse"));
    tabs.attachPage("TABSIG", *sigPage_);
    tabs.attachPage("TABCA", *caPage_);
    // The analysis page is shown first although the signature page is the first tab.
    tabs.selectPage("TABCA");

    web_ = std::make_unique<data::OYWEB>(symbolSettings().masterDataDirectory());
    // May be empty; the button then keeps its own caption and PBLINK shows a message instead.
    link_ = web_->GETURLBYTAG("CA");
    auto& linkButton = get<gui::Button>("PBLINK");
    // The caption becomes a web address, which must not go through translation.
    ADDNOTRANSLATECONTROL(linkButton);
    if (link_) linkButton.setCaption(link_->_XCURL);

    on("PBLINK", gui::Event::Clicked, [this] { PBLINK(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    picked_ = false;
    MODECONTROLS();
}

OXCADIALOG::~OXCADIALOG() = default;

// PBSIGSAVE copies files that a pick leaves behind, so it is enabled only after a pick in this
// dialog; from then on it stays enabled.
void OXCADIALOG::MODECONTROLS() { sigPage_->get<gui::Button>("PBSIGSAVE").setEnabled(picked_); }

void OXCADIALOG::PBPICKSIG() {
    STARTCADJOB([this] { PBPICKSIGCALLBACK(); }, kContourJobTitle, "PICKSIG", {});
}

// With any status other than a job, the picture and picked_ stay as they were, so an earlier pick
// can still be saved.
void OXCADIALOG::PBPICKSIGCALLBACK() {
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    // The slide shown is the same temporary file that PBSIGSAVE copies next to the signature.
    auto& icon = sigPage_->icon();
    (void)icon.SETIMAGE(util::joinFolder(data::OXGETTEMP(), "OXSL.SLD"));
    icon.DISPLAYSLD();
    picked_ = true;
    MODECONTROLS();
}

void OXCADIALOG::PBSIGSAVE() {
    app::OXMFCCUSTOMIZEDOPENDIALOG dlg(app::handleOf(window()), defaultText("OXCA_SIGFILE", "Sig.oxaSIG"));
    dlg.DLGTYPE(0);
    dlg.CAPTION(app::_T("Signature File"));
    dlg.FILTER("*.oxaSIG|*.oxaSIG||");
    dlg.DEFAULTEXTENSION("oxaSIG");
    dlg.INITIALDIRECTORY(contourPath());
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnOverwritePrompt);
    if (!dlg.SHOW() || dlg.FILENAME().empty()) return;
    const std::string chosen = dlg.FILENAME();
    const auto [folder, name] = contourFileParts(chosen);
    auto& store = symbolSettings();
    store.SETDEFAULT("OXCA_PATH", Value(folder));
    store.SETDEFAULT("OXCA_SIGFILE", Value(name + ".oxaSIG"));

    // The files of a signature share folder and name: choosing "door.oxaSIG" also writes
    // "door.SLD" and "door.DWG".
    const std::string base = util::joinFolder(folder, name);
    const std::string temp = data::OXGETTEMP();
    // The signature comes from the project directory, the slide and the drawing from the temporary
    // one.
    const std::pair<std::string, std::string> copies[] = {
        {util::joinFolder(app::currentProjectDirectory(), "TEMP.SIG"), chosen},
        {util::joinFolder(temp, "OXSL.SLD"), base + ".SLD"},
        {util::joinFolder(temp, "OXSL.DWG"), base + ".DWG"},
    };
    // A failed copy is reported with its target and the loop goes on, so one locked file does not
    // hold back the others.
    for (const auto& [source, target] : copies)
        if (!contourReplaceCopy(source, target)) app::NOTSAVED(app::handleOf(window()), target);

    // Runs after the copies because it works from the base name of the files just written. The
    // converter window is visible only for the length of the conversion.
    app::CONVERTICONDIALOG converter(window());
    converter.show();
    (void)converter.CONVERTIMAGE(base);
    converter.hide();
}

// Starts the analysis with the tolerances now in the fields. A count equal to
// kContourMaxSignatures still goes through; one more shows the message and no job is started.
void OXCADIALOG::PBGO() {
    caPage_->SAVETOL();
    std::vector<std::string> data = caPage_->OCA().SIG2IPCDATA();
    if (caPage_->OCA()._XASIGS.size() > kContourMaxSignatures) {
        app::MBOX(app::handleOf(window()), "Maximal 500 Signaturen möglich.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return;
    }
    const auto flag = [this](const char* name) {
        return app::OXCDLOGIC2STR(caPage_->get<gui::Button>(name).isChecked());
    };
    // The three flags come first and the signature data starts at the fourth parameter. The
    // parameters carry no names, so a change of order or number here has to be matched on the CAD
    // side.
    std::vector<std::string> params = {flag("RBSHOW"), flag("CBAREA"), flag("CBDELORIGINAL")};
    params.insert(params.end(), data.begin(), data.end());
    STARTCADJOB([this] { PBGOCALLBACK(); }, kContourJobTitle, "CA", params);
}

void OXCADIALOG::PBGOCALLBACK() {
    setStatusToSend(app::kStatusCancel);
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() != app::kStatusJob) return;
    // The results go into the job first, since the list is only a view filled from it. The page's
    // selection and buttons are then brought up to date as after its own refills.
    caPage_->OCA().SETRESULTS(receivedParameters());
    caPage_->OCA().SIG2LV(caPage_->list());
    caPage_->SETSELECTED();
    caPage_->MODECONTROLS();
}

void OXCADIALOG::PBLINK() {
    if (link_) {
        (void)link_->FIRE(window());
        return;
    }
    app::MBOX(app::handleOf(window()), "URL nicht konfiguriert.", "Fehler",
              gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
}

// Only ends the dialog; saving the job and the options and setting the final status are the work
// of CLEANUP.
void OXCADIALOG::PBCLOSE() { ENDDIALOG(0); }

// SAVETOL has to come before the save, or tolerances typed last would be missing from the file. A
// failed save is reported but does not stop the remaining steps, so the options are still stored.
void OXCADIALOG::CLEANUP() {
    caPage_->SAVETOL();
    const std::string file = contourDefaultJob();
    if (!caPage_->OCA().SAVE2OXAFILE(file)) app::NOTSAVED(app::handleOf(window()), file);
    // Replaces the cancel status that the callbacks leave behind.
    setStatusToSend(app::kStatusTerminate);
    setResultsToSend({});
    auto& store = symbolSettings();
    const auto option = [this](const char* name) {
        return Value(app::OXCDLOGIC2STR(caPage_->get<gui::Button>(name).isChecked()));
    };
    store.SETDEFAULT("OXCA_DELORIGINAL", option("CBDELORIGINAL"));
    store.SETDEFAULT("OXCA_AREA", option("CBAREA"));
    // RBCONVERT needs no entry of its own, as the page constructor derives it as the opposite of
    // RBSHOW.
    store.SETDEFAULT("OXCA_SHOWONLY", option("RBSHOW"));
}

// ---- start-up

void installContourDialog() {
    // The argument is ignored; the dialog is created without an owner and as called by the CAD
    // side.
    cadlink::registerDialogClass("OXCADIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXCADIALOG>(nullptr, true));
    });
}

}  // namespace tamo::symbols
