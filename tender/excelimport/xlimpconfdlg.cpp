/*
 * Lets the user edit the import object's live field-to-column configuration and row limits in one
 * main dialog, which opens two small dialogs to add a field or change its column. List rows carry
 * their field as an attached value, so the handlers go from the selection to the field, change it
 * through the import object and fill the list again. Row limits stay plain text in the edits until
 * they pass the check and are stored, which happens on OK and before a template is saved. End code
 * 0 means accepted, 2 cancelled.
 */
#include "tender/excelimport/xlimpconfdlg.h"

#include <QDialog>
#include <QWidget>

#include <any>
#include <filesystem>
#include <memory>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/profile/profile.h"

namespace tamo::tender {

namespace {

// Section and key are shared by templateFolder, which reads the folder, and rememberFolder, which
// writes it.
constexpr const char* kXlImpSection = "KX PATH";
constexpr const char* kXlImpKey = "EXCELIMPORT";

// Empty when there is no application object; templateFolder then falls back to the project folder,
// and rememberFolder reports that nothing was saved.
std::string xlImpSettingsFile() {
    const app::OYSETUP* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

void xlImpErrorLine(app::_OXBASEDIALOG& dlg) {
    // The pointer cast yields null for a control of another type, so only the styling is skipped
    // then.
    if (auto* line = dynamic_cast<gui::FixedText*>(dlg.control("ERRMSG"))) line->setErrorLineStyle();
    dlg.setErrorLine(dlg.control("ERRMSG"));
    dlg.CLEARERRMSG();
}

// The column in the dialog's "SLECOL": not empty, and not used by another
// field (`own`, the column the field has now, stays allowed). Otherwise the
// message and the focus in the field.
bool xlImpCheckColumn(app::_OXBASEDIALOG& dlg, IMP& imp, const std::string* own) {
    auto& edit = dlg.get<gui::Edit>("SLECOL");
    // Compared without outer blanks: with `own` "C", the input " C " is accepted without asking
    // CHECKCOL, while "D" must pass CHECKCOL.
    const std::string column = common::trimSpaces(edit.text());
    const char* error = nullptr;
    if (column.empty())
        error = "Es wurde keine Spalte angegeben.";
    else if (!(own && column == *own) && !imp.CHECKCOL(column))
        error = "Spalte wird bereits verwendet.";
    if (!error) {
        dlg.CLEARERRMSG();
        return true;
    }
    dlg.ERRMSG(error);
    edit.setFocus();
    return false;
}

// A whole row number from 1 to 9999.
bool xlImpRowValid(const std::string& text) {
    // The second test refuses a text whose first non-blank character is a minus sign,
    // independently of the range check.
    return app::CHECK_INTEGER_INPUT(text, 1, 9999, false) && common::trimSpaces(text).rfind('-', 0) != 0;
}

// Shared by saving and loading; each caller adds its own overwrite or must-exist setting.
gui::FileDialogOptions xlImpTemplateDialog(const char* caption) {
    gui::FileDialogOptions opt;
    opt.caption = app::_T(caption, "DIALOG_CAPTION");
    opt.filters = {{app::_T("Excel-Import Schablonen-Datei (IMP)"), "*.IMP"}};
    opt.initialDir = XLIMPCONFDIALOG::templateFolder();
    opt.createPrompt = false;
    return opt;
}

}  // namespace

// ---- configuration --------------------------------------------------------------------------------

XLIMPCONFDIALOG::XLIMPCONFDIALOG(QWidget* owner, IMP& import) : XLIMPCONFWIN(owner), imp_(import) {
    setClassName("XLIMPCONFDIALOG");
    xlImpErrorLine(*this);
    auto& lv = adopt<app::OXLV>("LVCONF");
    imp_.SETUPCONFLV(lv);
    // The list view gets only a raw pointer, so the shared pointer kept with the view has to own
    // the image list beyond this constructor.
    auto& kept = gui::keptImageLists(lv);
    kept.images = std::make_shared<gui::ImageList>(1, 16);
    lv.setSmallImageList(kept.images.get());
    on("LVCONF", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBSAVECONF", gui::Event::Clicked, [this] { PBSAVECONF(); });
    on("PBLOADCONF", gui::Event::Clicked, [this] { PBLOADCONF(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
    // Comes last because it fills the list set up above and sets the buttons by its content.
    REINIT();
}

// Shows the import's state again: the stored row limits replace whatever text the two edits hold.
void XLIMPCONFDIALOG::REINIT(int row) {
    auto& lv = get<gui::ListView>("LVCONF");
    imp_.FIELDS2CONFLV(lv, row);
    get<gui::Edit>("SLESTART").setText(std::to_string(imp_._XSISTARTROW));
    get<gui::Edit>("SLESTOP").setText(std::to_string(imp_._XSISTOPROW));
    MODECONTROLS();
}

IMPFIELDPTR XLIMPCONFDIALOG::selectedField(int& row) const {
    const auto& lv = get<gui::ListView>("LVCONF");
    const auto selected = lv.selectedItems();
    row = selected.empty() ? 0 : selected.front();
    const gui::ListViewItem* item = row > 0 ? lv.itemRef(row) : nullptr;
    const std::any* value = item ? item->columnValue(IMP::kConfFieldColumn) : nullptr;
    // The pointer form of any_cast gives null instead of throwing when the column holds another
    // type. `row` is set even if no field is found.
    const auto* field = value ? std::any_cast<IMPFIELDPTR>(value) : nullptr;
    return field ? *field : nullptr;
}

void XLIMPCONFDIALOG::MODECONTROLS() {
    const auto& lv = get<gui::ListView>("LVCONF");
    const auto selected = lv.selectedItems();
    int row = 0;
    const IMPFIELDPTR field = selectedField(row);
    // Removing needs exactly one selected row and a field that is not read-only. Editing works on
    // the first selected row, so with two rows selected only "PBEDIT" can stay enabled.
    control("PBDEL")->setEnabled(selected.size() == 1 && field && !field->_XLREADONLY);
    // Like "Entfernen", "Edit ..." needs a row to work on.
    control("PBEDIT")->setEnabled(field != nullptr);
    const bool rows = lv.itemCount() > 0;
    control("PBOK")->setEnabled(rows);
    control("PBSAVECONF")->setEnabled(rows);
}

bool XLIMPCONFDIALOG::CHECKINPUT() {
    // Stops at the first invalid edit, so the focus lands on the start row when both are wrong.
    for (const char* name : {"SLESTART", "SLESTOP"}) {
        auto& edit = get<gui::Edit>(name);
        if (xlImpRowValid(edit.text())) continue;
        ERRMSG("Ungültiger Wert (1-9999).");
        edit.setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void XLIMPCONFDIALOG::SAVESETTINGS() {
    // Call only after CHECKINPUT succeeded: its limit of 9999 keeps both values within 16 bits.
    imp_._XSISTARTROW = static_cast<std::int16_t>(app::textToNumber(get<gui::Edit>("SLESTART").text()));
    imp_._XSISTOPROW = static_cast<std::int16_t>(app::textToNumber(get<gui::Edit>("SLESTOP").text()));
}

void XLIMPCONFDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    SAVESETTINGS();
    ENDDIALOG(0);
}

void XLIMPCONFDIALOG::PBADD() {
    XLIMPNEWDIALOG dlg(window(), imp_);
    dlg.SHOW();
    // Both tests are needed, since the field is filled in only when the dialog ends with OK.
    if (dlg.endCode() != 0 || !dlg._XOFIELD) return;
    imp_.ADDFIELD(dlg._XOFIELD);
    REINIT();
}

void XLIMPCONFDIALOG::PBEDIT() {
    int row = 0;
    const IMPFIELDPTR field = selectedField(row);
    if (!field) return;
    XLIMPEDITDIALOG dlg(window(), imp_, field);
    dlg.SHOW();
    if (dlg.endCode() != 0) return;
    // Refills just the list and keeps the row selected; the text in the row edits stays untouched.
    imp_.FIELDS2CONFLV(get<gui::ListView>("LVCONF"), row);
    MODECONTROLS();
}

void XLIMPCONFDIALOG::PBDEL() {
    int row = 0;
    const IMPFIELDPTR field = selectedField(row);
    if (!field || field->_XLREADONLY) return;
    imp_.DELFIELD(field);
    auto& lv = get<gui::ListView>("LVCONF");
    // Selects the row above the removed one: after removing row 3, row 2. For row 1 this passes 0,
    // which stands for the last row, hence the deselection that follows.
    imp_.FIELDS2CONFLV(lv, row - 1);
    // The first row removed: no row stays selected.
    if (row == 1) lv.deselectAll();
    MODECONTROLS();
}

std::string XLIMPCONFDIALOG::templateFolder() {
    const std::string ini = xlImpSettingsFile();
    const std::string folder = ini.empty() ? std::string() : profile::getString(ini, kXlImpSection, kXlImpKey, "");
    // A folder of blanks counts as not set.
    if (!common::trimSpaces(folder).empty()) return folder;
    return app::currentProjectDirectory() + "/";
}

void XLIMPCONFDIALOG::rememberFolder(const std::string& file) {
    const std::string ini = xlImpSettingsFile();
    // The file name is cut off and a slash added: "/data/a.IMP" gives "/data/".
    const std::string folder = std::filesystem::path(file).parent_path().string() + "/";
    if (ini.empty() || !profile::writeString(ini, kXlImpSection, kXlImpKey, folder))
        (void)app::NOTSAVED(app::handleOf(window()), ini);
}

void XLIMPCONFDIALOG::PBSAVECONF() {
    if (!CHECKINPUT()) return;
    // SAVE2IMPFILE gets only the file name, so the limits must be in the import object first. They
    // stay there even if the file dialog is cancelled.
    SAVESETTINGS();
    gui::FileDialogOptions opt = xlImpTemplateDialog("Schablonen-Datei speichern");
    opt.fileName = app::_T("Konfiguration 1.IMP");
    opt.overwritePrompt = true;
    const std::string file = gui::saveFileDialog(window(), opt);
    if (file.empty()) return;
    rememberFolder(file);
    if (!imp_.SAVE2IMPFILE(file)) (void)app::NOTSAVED(app::handleOf(window()), file);
}

void XLIMPCONFDIALOG::PBLOADCONF() {
    gui::FileDialogOptions opt = xlImpTemplateDialog("Schablonen-Datei laden");
    opt.overwritePrompt = false;
    opt.fileMustExist = true;
    const auto chosen = gui::openFileDialog(window(), opt);
    // The dialog returns a list; only its first entry is used.
    if (chosen.empty() || chosen.front().empty()) return;
    rememberFolder(chosen.front());
    if (imp_.LOADFROMIMPFILE(chosen.front())) {
        CLEARERRMSG();
        REINIT();
    } else {
        ERRMSG("Fehler in IMP-Datei.");
    }
}

// ---- new field -----------------------------------------------------------------------------------

XLIMPNEWDIALOG::XLIMPNEWDIALOG(QWidget* owner, IMP& import) : XLIMPNEWWIN(owner), imp_(import) {
    setClassName("XLIMPNEWDIALOG");
    xlImpErrorLine(*this);
    (void)imp_.FIELDS2LB(get<gui::ListBox>("LBFIELDS"));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
    MODECONTROLS();
}

// Depends on the list box being filled first; without a free field there is nothing to confirm.
void XLIMPNEWDIALOG::MODECONTROLS() { control("PBOK")->setEnabled(get<gui::ListBox>("LBFIELDS").itemCount() > 0); }

// No own column is passed, because a new field has none that could be exempt from the check.
bool XLIMPNEWDIALOG::CHECKINPUT() { return xlImpCheckColumn(*this, imp_, nullptr); }

void XLIMPNEWDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    const auto& lb = get<gui::ListBox>("LBFIELDS");
    const int no = lb.currentItemNo();
    if (no <= 0) return;
    // The list item's value is the field code as text, so "12" looks up code 12 among the free
    // fields.
    _XOFIELD = imp_._XOFREEFIELDS.GETFIELDBYCODE(std::atoi(lb.itemValue(no).c_str()));
    if (!_XOFIELD) return;
    // Trimmed again because the check trimmed only its own copy. PBADD takes the field over after
    // the dialog ends.
    _XOFIELD->_XCCOL = common::trimSpaces(get<gui::Edit>("SLECOL").text());
    ENDDIALOG(0);
}

// ---- column ---------------------------------------------------------------------------------------

XLIMPEDITDIALOG::XLIMPEDITDIALOG(QWidget* owner, IMP& import, IMPFIELDPTR field)
    : XLIMPEDITWIN(owner), imp_(import), field_(std::move(field)) {
    setClassName("XLIMPEDITDIALOG");
    xlImpErrorLine(*this);
    get<gui::Edit>("SLECOL").setText(field_ ? field_->_XCCOL : std::string());
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
}

// Passing the field's present column lets the user confirm it unchanged.
bool XLIMPEDITDIALOG::CHECKINPUT() { return xlImpCheckColumn(*this, imp_, field_ ? &field_->_XCCOL : nullptr); }

void XLIMPEDITDIALOG::PBOK() {
    if (!CHECKINPUT() || !field_) return;
    // The field is changed only here, so cancelling leaves its column as it was.
    field_->_XCCOL = common::trimSpaces(get<gui::Edit>("SLECOL").text());
    ENDDIALOG(0);
}

}  // namespace tamo::tender
