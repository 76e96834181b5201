/*
 * Runs the dialog in which the user picks an import, export or tool filter and a file, and turns
 * the input into one FILTERCALL for the launcher. The mode given at construction decides which
 * filters are listed, which controls show and which file dialog opens. MODECONTROLS then adapts
 * the controls to the chosen filter, and PBOK collects them and launches. The last folder is kept
 * in the application's settings file, and the GAEB dialogs reach the same entry through the link
 * object. installFilterDialogs has to run before the dialog can be opened by its registered name.
 */
#include "tender/filters/kxfilterdlg.h"

#include "tender/filterlinks.h"

#include <cstdlib>

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/profile/profile.h"
#include "tender/filters/atchangeozmaskedlg.h"
#include "tender/filters/kxfilterlogdlg.h"

namespace tamo::tender::filters {

namespace {

std::string kxfdSettingsFile() {
    // Without an application object the name is empty, which both folder functions take as "no
    // settings file".
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

}  // namespace

// Tries the stored folder, then HOME, then the exchange folder. An entry of blanks counts as
// missing, but a usable one is returned untrimmed.
std::string KXFILTERGETLASTPATH() {
    const std::string ini = kxfdSettingsFile();
    const std::string folder = ini.empty() ? std::string() : profile::getString(ini, "tamoCAD path", "KXFILTER", "");
    if (!common::trimSpaces(folder).empty()) return folder;
    // No drive to fall back on: the user's own folder.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    return fs::exchangeFolder().string();
}

bool KXFILTERSETLASTPATH(const std::string& folder) {
    const std::string ini = kxfdSettingsFile();
    return !ini.empty() && profile::writeString(ini, "tamoCAD path", "KXFILTER", folder);
}

std::string filterDialogCaption(int mode) {
    switch (mode) {
    case 1: return "Leistungsverzeichnis importieren";
    case 2: return "Leistungsverzeichnis exportieren";
    case 4: return "Massen exportieren";
    case 9:
    case 12: return "Tools";
    default: return "Filter";
    }
}

// The group knows its buttons by upper-case names, while callers compare with the mixed-case
// values returned here. Empty when the group is missing or neither button is pressed.
std::string KXFILTERWIN::RBGROUPPOSVALUE() const {
    auto* group = radioGroup("RBGROUPPOS");
    const std::string pressed = group ? group->checkedName() : std::string();
    if (pressed == "RBPOSALL") return "RBPosAll";
    if (pressed == "RBPOSAUFM") return "RBPosAufm";
    return {};
}

// Either early return leaves _XSIRC at -1 with no handlers connected, so a caller has to look at
// _XSIRC before relying on the dialog.
KXFILTERDIALOG::KXFILTERDIALOG(QWidget* owner, int mode) : KXFILTERWIN(owner), mode_(mode) {
    setClassName("KXFILTERDIALOG");
    if (filters_._XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    const bool writes = KXFILTERS::ISEXPORTFILTER(mode);
    if (writes || mode == 9 || mode == 11 || mode == 12) {
        for (const char* name : {"CBMASSEN", "CBNT", "SLENT"}) get<gui::Control>(name).hide();
    }
    if (mode != 4) {
        for (const char* name : {"RBPOSALL", "RBPOSAUFM"}) get<gui::Control>(name).hide();
    }
    if (!writes) get<gui::Control>("CBOFFEN").hide();

    auto& list = get<gui::ListBox>("LBFILTERS");
    rows_ = filters_.rowsOf(mode);
    // Each item carries its index in rows_ as text, which selectedFilter turns back into a row;
    // rows_ must therefore not change once the list is filled.
    for (std::size_t i = 0; i < rows_.size(); ++i) list.addItem(rows_[i].FDESCR, std::to_string(i));
    if (!rows_.empty()) list.setCurrentItemNo(1);
    // Pressed even where the buttons are hidden, so that outside mode 4 the call does not ask for
    // measured positions only.
    if (auto* group = radioGroup("RBGROUPPOS")) (void)group->check("RBPOSALL");
    if (rows_.empty()) {
        app::MBOX(app::handleOf(window()), "Zur Zeit sind keine Module konfiguriert.", "Info",
                  gui::MB_ICONERROR | gui::MB_TASKMODAL);
        _XSIRC = -1;
        return;
    }
    setCaption(app::_T(filterDialogCaption(mode), "DIALOG_CAPTION"));
    setOwnCaption(true);
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // Called once by hand, because the first item was selected before the handlers below were
    // connected.
    MODECONTROLS();
    on("LBFILTERS", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("CBNT", gui::Event::Clicked, [this] { MODECONTROLS(); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

KXFILTERROW KXFILTERDIALOG::selectedFilter() const {
    const auto& list = get<gui::ListBox>("LBFILTERS");
    // Item numbers start at 1; 0 means nothing is selected and gives an empty row, whose empty
    // FEXT disables the file controls.
    if (list.currentItemNo() == 0) return {};
    const std::size_t at = static_cast<std::size_t>(std::atoi(list.itemValue(list.currentItemNo()).c_str()));
    return at < rows_.size() ? rows_[at] : KXFILTERROW{};
}

void KXFILTERDIALOG::MODECONTROLS() {
    const KXFILTERROW row = selectedFilter();
    const bool withFile = !row.FEXT.empty();
    get<gui::Control>("SLEFILE").setEnabled(withFile);
    get<gui::Control>("PBBROWSE").setEnabled(withFile);
    auto& nt = get<gui::CheckBox>("CBNT");
    nt.setEnabled(KXFILTERS::MODENT(row.FID));
    auto& quantities = get<gui::CheckBox>("CBMASSEN");
    // CBNT's enabled state must be set first: a tick left from another filter does not count while
    // the box is disabled. Supplements and quantities exclude each other, and a cleared CBMASSEN
    // is not ticked again later.
    if (nt.isEnabled() && nt.isChecked()) {
        get<gui::Control>("SLENT").enable();
        quantities.setChecked(false);
        quantities.disable();
    } else {
        get<gui::Control>("SLENT").disable();
        quantities.enable();
    }
}

void KXFILTERDIALOG::PBBROWSE() {
    const KXFILTERROW row = selectedFilter();
    gui::FileDialogOptions opt;
    opt.initialDir = KXFILTERGETLASTPATH();
    // With FEXT "kdx" the mask is "*.kdx"; filter 12 uses a fixed base name instead, which is also
    // preset as the file name.
    const std::string mask = (row.FID == 12 ? "0001GAE." : "*.") + row.FEXT;
    opt.filters = {{mask, mask}};
    if (row.FID == 12) opt.fileName = mask;
    std::string chosen;
    QWidget* mainWindow = app::ownWidgetOf(app::mainWindowHandle());
    if (KXFILTERS::ISEXPORTFILTER(mode_)) {
        opt.caption = app::_T("Export-Datei");
        opt.overwritePrompt = true;
        opt.createPrompt = true;
        chosen = gui::saveFileDialog(mainWindow, opt);
    } else {
        opt.caption = app::_T("Import-Datei");
        opt.fileMustExist = false;
        const auto names = gui::openFileDialog(mainWindow, opt);
        if (!names.empty()) chosen = names.front();
    }
    // Cancelling keeps the file name already entered and the remembered folder.
    if (chosen.empty()) return;
    get<gui::Edit>("SLEFILE").setText(chosen);
    CLEARERRMSG();
    // Only remembers where the next choice starts.
    (void)KXFILTERSETLASTPATH(fs::folderOf(chosen));
}

void KXFILTERDIALOG::PBOK() {
    const KXFILTERROW row = selectedFilter();
    FILTERCALL call;
    call.dialog = app::handleOf(window());
    call.id = row.FID;
    call.mode = mode_;
    call.file = common::trimSpaces(get<gui::Edit>("SLEFILE").text());
    // Only mode 1 needs an existing file here, and filter 4 is exempt even there.
    if (mode_ == 1 && row.FID != 4 && (call.file.empty() || !fs::fileExists(call.file))) {
        ERRMSG("Ungültiger Dateiname.");
        get<gui::Control>("SLEFILE").setFocus();
        return;
    }
    call.supplements = get<gui::CheckBox>("CBNT").isChecked();
    call.supplementText = common::trimSpaces(get<gui::Edit>("SLENT").text());
    call.quantities = get<gui::CheckBox>("CBMASSEN").isChecked();
    call.openOnly = get<gui::CheckBox>("CBOFFEN").isChecked();
    call.measuredOnly = RBGROUPPOSVALUE() == "RBPosAufm";
    // The callback holds this dialog's address, so it may be used only while the dialog exists.
    call.errorLine = [this](const std::string& text) { ERRMSG(text); };
    // On -1 the dialog stays open with its input, so the user can correct it and try again; every
    // other result closes it with 0.
    if (KXFILTERS::LAUNCHFILTER(call) != -1) (void)ENDDIALOG(0);
}

namespace {

// The GAEB dialogs' last folder is the filters' own.
class FilterDialogLinks : public FilterLinks {
public:
    // The filters:: qualifier is needed: the bare name would find this method itself and recurse
    // without end.
    std::string KXFILTERGETLASTPATH() override { return filters::KXFILTERGETLASTPATH(); }
    void KXFILTERSETLASTPATH(const std::string& folder) override { (void)filters::KXFILTERSETLASTPATH(folder); }
};

}  // namespace

void installFilterDialogs() {
    // Static because only its address is handed over, and it must outlive this function.
    static FilterDialogLinks links;
    setFilterLinks(&links);
    installFilterLogViewer();
    installFilterRoutine(9, ATLVMASSEN);
    app::registerLaterDialog("KXFILTERDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // A missing or non-numeric argument gives mode 0, which has the plain caption "Filter".
        const int mode = args.empty() ? 0 : static_cast<int>(args[0].numberOr(0));
        KXFILTERDIALOG dlg(app::ownWidgetOf(owner), mode);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::tender::filters
