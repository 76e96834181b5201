/*
 * Runs the export dialog from loading the revision to the finished exchange file. The constructor
 * opens settings, mask and tables, which stay open until the dialog is cleaned up or destroyed.
 * Phase buttons keep the file name's extension in step, and OK lets the writer produce the
 * intermediate file before the conversion reads it. The choices are not stored in members but read
 * from the controls whenever they are needed, and the writer reaches the dialog through a small
 * adapter for its questions, errors and focus.
 */
#include "tender/gaeb/gaeboutdlg.h"

#include <filesystem>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "tender/gaeb/gaebconvert.h"
#include "tender/gaeb90/gaeb90writer.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"

namespace tamo::tender {

namespace {

// Callers pass a bare name: joining an absolute path would discard `dir` altogether.
std::string gaebOutFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

}  // namespace

// Passes the writer's callbacks on to the dialog's private methods, which it may call as a friend.
// It holds only a reference and lives on the stack of one writer call, so the dialog outlives it.
class GaebOutDialogOwner : public GAEBOUTOWNER {
public:
    explicit GaebOutDialogOwner(KXGAEBOUTDIALOG& dlg) : dlg_(dlg) {}
    bool askYesNo(const std::string& text, const std::string& caption) override { return dlg_.askYesNo(text, caption); }
    void showError(const std::string& text) override { dlg_.showError(text); }
    void focusFileField() override { dlg_.focusFileField(); }
    void fileNotWritten(const std::string& file) override {
        (void)app::FILENOTCREATED(app::handleOf(dlg_.window()), file);
    }

private:
    KXGAEBOUTDIALOG& dlg_;
};

KXGAEBOUTWIN::KXGAEBOUTWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "KXGAEBOutWIN", calledByCad) {}

// The order matters: the mask is built from the settings, and the tables need both. A failed step
// returns before any handler is connected and leaves _XSIRC at -1.
KXGAEBOUTDIALOG::KXGAEBOUTDIALOG(QWidget* owner, bool calledByCad)
    : KXGAEBOUTWIN(owner, calledByCad), projectDir_(app::currentProjectDirectory()) {
    setClassName("KXGAEBOUTDIALOG");
    // A step that fails closes what the steps before it opened.
    const auto fail = [this] {
        closeTables();
        _XSIRC = -1;
    };
    pa_ = KXGETPA(window(), gaebOutFile(projectDir_, GETKXSET()));
    if (!pa_) {
        fail();
        return;
    }
    mask_ = std::make_unique<classification::OZMASKE>(pa_->_XCOZMASKE);
    if (mask_->_XSIRC != 0) {
        fail();
        return;
    }
    tables_.emplace(projectDir_, common::currentRevisionNumber(), *mask_, *pa_);
    if (!tables_->open(
            {RevisionTable::Titles, RevisionTable::Positions, RevisionTable::Discounts, RevisionTable::Quantities})) {
        fail();
        return;
    }
    // The position table is given the quantity table to work with, so this has to follow the
    // successful opening of both.
    tables_->positions()->MASSEN(tables_->quantities());

    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    radioGroup("RADIOBUTTONGROUP2")->check("RBOEM");
    radioGroup("RADIOBUTTONGROUP3")->check("RBDA81");
    radioGroup("RADIOBUTTONGROUP1")->check("RBGAEB90");
    radioGroup("RADIOBUTTONGROUP4")->check("RBPOSAUFM");
    get<gui::Button>("CBSA30").setChecked(true);
    // The phase has to be chosen before this call, because the extension comes from it: an empty
    // field becomes "GAEB.D81" in the project folder.
    DISPLAYFILE();
    MODECONTROLS();

    // The handler keeps the pointer `phase`, not a copy of the text; that holds because the names
    // are string literals, which live as long as the program.
    for (const char* phase : {"RBDA81", "RBDA82", "RBDA83", "RBDA84", "RBDA86"})
        on(phase, gui::Event::Clicked, [this, phase] { BUTTONCLICK(phase); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

KXGAEBOUTDIALOG::~KXGAEBOUTDIALOG() { closeTables(); }

// Resetting an empty optional does nothing, so the failure path, CLEANUP and the destructor may
// each call this in turn.
void KXGAEBOUTDIALOG::closeTables() { tables_.reset(); }

void KXGAEBOUTDIALOG::CLEANUP() { closeTables(); }

// A control that is missing or is not a button counts as not pressed.
bool KXGAEBOUTDIALOG::pressed(const char* button) const {
    const auto* b = dynamic_cast<const gui::Button*>(control(button));
    return b && b->isChecked();
}

std::string KXGAEBOUTDIALOG::GETDA() const {
    for (const char* phase : {"81", "82", "83", "84", "86"})
        if (pressed((std::string("RBDA") + phase).c_str())) return phase;
    // Reached only when no phase button is checked; the answer is then the same phase the dialog
    // starts with.
    return "81";
}

// Puts the current phase into the extension and keeps folder and name: with phase 83,
// "C:\out\lv.D81" becomes "C:\out\lv.D83". Whatever extension was typed is replaced as well.
void KXGAEBOUTDIALOG::DISPLAYFILE() {
    auto& field = get<gui::Edit>("SLEFILE");
    const std::string text = field.text();
    if (text.empty()) {
        field.setText(gaebOutFile(projectDir_, "GAEB.D" + GETDA()));
        return;
    }
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(text, drive, dir, name, ext);
    // A name without folder goes into the project folder: a lone separator
    // would be the root of the file system, where nobody writes.
    if (dir.empty()) {
        field.setText(gaebOutFile(projectDir_, name + ".D" + GETDA()));
        return;
    }
    field.setText(drive + dir + name + ".D" + GETDA());
}

void KXGAEBOUTDIALOG::MODECONTROLS() {
    auto& components = get<gui::Button>("CBSA30");
    // Only the availability changes here, not the check mark. writerInput reads the mark, whatever
    // the phase.
    if (pressed("RBDA84") || pressed("RBDA86"))
        components.enable();
    else
        components.disable();
}

void KXGAEBOUTDIALOG::BUTTONCLICK(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The steps below read the phase from the buttons, so the new one must already be checked.
    if (name.rfind("RBDA", 0) != 0) return;
    DISPLAYFILE();
    MODECONTROLS();
}

void KXGAEBOUTDIALOG::PBBROWSE() {
    auto& field = get<gui::Edit>("SLEFILE");
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(field.text(), drive, dir, name, ext);
    const std::string phase = GETDA();
    gui::FileDialogOptions opt;
    opt.fileName = "GAEB.D" + phase;
    opt.filters = {{"*.D" + phase, "*.D" + phase}};
    // The writer asks before replacing the file; the chooser asks before
    // naming a new one.
    opt.overwritePrompt = false;
    opt.createPrompt = true;
    // The condition covers both tests before the question mark: "lv.D81" starts in the project
    // folder, "C:\out\lv.D81" in "C:\out\". The proposed name is always "GAEB.D" with the phase,
    // not the name in the field.
    opt.initialDir = field.text().empty() || dir.empty() ? projectDir_ : drive + dir;
    const std::string chosen = gui::saveFileDialog(window(), opt);
    if (!chosen.empty()) field.setText(chosen);
}

std::string KXGAEBOUTDIALOG::exchangeFile() const {
    std::string text = common::trimSpaces(get<gui::Edit>("SLEFILE").text());
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(text, drive, dir, name, ext);
    // A name with a drive or a folder is left as typed. An empty field stays empty instead of
    // turning into the project folder; PBOK refuses it before anything is written.
    if (!text.empty() && drive.empty() && dir.empty()) return gaebOutFile(projectDir_, text);
    return text;
}

void KXGAEBOUTDIALOG::PBOK() {
    if (common::trimSpaces(get<gui::Edit>("SLEFILE").text()).empty()) {
        ERRMSG("Ungültiger DateiName.");
        focusFileField();
        return;
    }
    // The conversion reads what the writer has just written, so it may run only after the writer
    // succeeded. If either step answers FALSE, the dialog stays open with the user's choices.
    if (!WRITEGAEBFILE()) return;
    if (!CONVERTFILE()) return;
    ENDDIALOG(0);
}

bool KXGAEBOUTDIALOG::WRITEGAEBFILE() {
    GaebOutDialogOwner owner(*this);
    KXGAEBWRITER writer(writerInput(), owner);
    return writer.WRITEGAEBFILE();
}

bool KXGAEBOUTDIALOG::WRITEKXXGAEBFILE() {
    GaebOutDialogOwner owner(*this);
    KXGAEBWRITER writer(writerInput(), owner);
    return writer.WRITEKXXGAEBFILE();
}

bool KXGAEBOUTDIALOG::KXXUPEXISTS() {
    GaebOutDialogOwner owner(*this);
    KXGAEBWRITER writer(writerInput(), owner);
    return writer.KXXUPEXISTS();
}

// Collects the dialog's state for one writer call. The input owns nothing: settings, mask and
// tables are plain pointers to the dialog's objects, so it must not be used after the tables are
// closed.
GAEBOUTINPUT KXGAEBOUTDIALOG::writerInput() const {
    GAEBOUTINPUT input;
    input.fileName = exchangeFile();
    input.phase = GETDA();
    input.projectFolder = projectDir_;
    input.oem = pressed("RBOEM");
    input.components = pressed("CBSA30");
    input.allPositions = pressed("RBPOSALL");
    input.openOnly = pressed("CBOFFEN");
    input.pa = pa_.get();
    input.mask = mask_.get();
    if (tables_) {
        input.titles = tables_->titles().get();
        input.positions = tables_->positions().get();
        input.quantities = tables_->quantities().get();
        input.discounts = tables_->discounts().get();
    }
    return input;
}

bool KXGAEBOUTDIALOG::CONVERTFILE() {
    // The target name is worked out again from the field by the same method that served the
    // writer, so both steps mean the same file.
    return convertGaebExport(app::handleOf(window()), projectDir_, exchangeFile(), pressed("RBGAEB2K"));
}

bool KXGAEBOUTDIALOG::askYesNo(const std::string& text, const std::string& caption) {
    // No is the default button, so pressing Enter alone does not agree; any answer other than Yes
    // counts as No.
    return app::MBOX(app::handleOf(window()), text, caption,
                     gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES;
}

void KXGAEBOUTDIALOG::showError(const std::string& text) { ERRMSG(text, true); }

void KXGAEBOUTDIALOG::focusFileField() { get<gui::Edit>("SLEFILE").setFocus(); }

void installGaebExportDialog() {
    // Arguments: called-by-CAD flag; the result manager passes a second
    // flag that the dialog does not read.
    app::registerLaterDialog("KXGAEBOUTDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // A missing argument or one that is not logical counts as not called by CAD.
        const bool calledByCad = !args.empty() && args[0].isLogical() && args[0].logical();
        // The dialog lives only for this call: its constructor opens the revision's tables, and
        // its destructor closes them when the outcome is returned.
        KXGAEBOUTDIALOG dlg(app::ownWidgetOf(owner), calledByCad);
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::tender
