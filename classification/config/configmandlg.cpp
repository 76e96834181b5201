/*
 * Connects the list of settings files and its buttons to the configuration manager, and offers a
 * small dialog for a file's version note. A button handler finds the file through the position
 * stored in the selected row, calls the manager and then usually refreshes. A refresh rebuilds
 * columns and rows, restores the row number, copies the selection and sets the buttons, in that
 * order, because each step reads what the one before left. While the list is being filled,
 * filling_ holds back its events so that half-built rows are not taken for a user's choice.
 */
#include "classification/config/configmandlg.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "data/projnav.h"
#include "platform/fs/fs.h"

namespace tamo::classification {

CONFIGMANWIN::CONFIGMANWIN(QWidget* owner) : _OXBASEDIALOG(owner, "CONFIGMANWIN") { setClassName("CONFIGMANDIALOG"); }

// The list has to be adopted before the manager adds columns and before DISPLAYDATA runs, since
// both work on it as an OXLV.
CONFIGMANDIALOG::CONFIGMANDIALOG(QWidget* owner) : CONFIGMANWIN(owner) {
    auto& list = adopt<app::OXLV>("LVINIFILES");
    list.setGridLines(true);
    list.setSingleSelection(true);
    control("PBCANCEL")->setTooltip(app::_T("Bearbeitung beenden"));
    control("PBGLOBAL")->setTooltip(app::_T("INI-Einstellungen aus Stammdaten aktivieren"));
    control("PBPROJEKT")->setTooltip(app::_T("INI-Einstellungen aus Projekt aktivieren"));
    control("PBCHECK")->setTooltip(app::_T("INI-Daten gegen Datenbanken prüfen"));
    control("PBREFRESH")->setTooltip(app::_T("Ansicht aktualisieren"));
    control("PBVERSION")->setTooltip(app::_T("Versionsinformation der INI-Datei editieren"));
    control("PBEDIT")->setTooltip(app::_T("INI-Datei editieren"));
    on("PBGLOBAL", gui::Event::Clicked, [this] { PBGLOBAL(); });
    on("PBPROJEKT", gui::Event::Clicked, [this] { PBPROJEKT(); });
    on("PBCOPY", gui::Event::Clicked, [this] { PBCOPY(); });
    on("PBCHECK", gui::Event::Clicked, [this] { PBCHECK(); });
    on("PBREFRESH", gui::Event::Clicked, [this] { PBREFRESH(); });
    on("PBVERSION", gui::Event::Clicked, [this] { PBVERSION(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });

    _XOCONFIGMANAGER = std::make_unique<OXCONFIGMAN>(app::handleOf(this->window()));
    _XOCONFIGMANAGER->BUILDINIFILELISTVIEW(list);
    currentRow = 1;
    DISPLAYDATA();
    // Called explicitly because the selection events raised while filling were ignored; without
    // these two calls the buttons would not match the first row.
    SETSELECTED();
    MODECONTROLS();
    // An empty image list of one pixel's width gives the rows their height.
    images_ = std::make_unique<app::OXIMAGELIST>(0, 1, 16);
    // The list is given a pointer, so the image list is held in a member and not in a local
    // variable that would end with the constructor.
    list.setSmallImageList(&images_->list());
}

// Defined here and not in the header, where OXIMAGELIST is only declared: destroying the
// unique_ptr needs the complete type.
CONFIGMANDIALOG::~CONFIGMANDIALOG() = default;

app::OXLV& CONFIGMANDIALOG::lv() const { return get<app::OXLV>("LVINIFILES"); }

// Reloads the files and the rows together, which keeps the positions stored in the rows valid. The
// row is restored by number, so after a change in sorting it may hold another file.
void CONFIGMANDIALOG::DISPLAYDATA() {
    filling_ = true;
    (void)_XOCONFIGMANAGER->GETINIFILEDATA();
    _XOCONFIGMANAGER->FILLINIFILELISTVIEW(lv());
    lv().CURRENTITEMNO(currentRow);
    filling_ = false;
}

// Takes a snapshot of the selected rows. It goes stale as soon as the list is refilled, which is
// why a refresh calls this again.
void CONFIGMANDIALOG::SETSELECTED() {
    selection = lv().GETSELECTEDITEMS();
    currentRow = lv().CURRENTITEMNO();
}

void CONFIGMANDIALOG::MODECONTROLS() {
    // Starting from "none" means that with no selection, or a row without a usable location value,
    // only closing and refreshing stay enabled.
    int location = OXCONFIGMAN::KLOCATIONNONE;
    if (!selection.empty())
        if (const std::any* value = selection.front().columnValue("COL_INIFILE_STATUS"))
            if (const int* where = std::any_cast<int>(value)) location = *where;
    const bool present = location != OXCONFIGMAN::KLOCATIONNONE;
    // Without a project there is no project copy to switch, make or replace;
    // checking and editing work on the master data's files.
    const bool project = !app::noProjectOpen();
    for (const char* name : {"PBCHECK", "PBVERSION", "PBEDIT"}) control(name)->setEnabled(present);
    control("PBCOPY")->setEnabled(present && project);
    control("PBGLOBAL")->setEnabled(present && project && location == OXCONFIGMAN::KLOCATIONPROJECT);
    // Offered for a global file only, as a file found in the project has its copy already;
    // PBGLOBAL is the exact counterpart.
    control("PBPROJEKT")->setEnabled(present && project && location == OXCONFIGMAN::KLOCATIONGLOBAL);
    control("PBCANCEL")->enable();
    control("PBREFRESH")->enable();
}

void CONFIGMANDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVINIFILES") return;
    SETSELECTED();
    MODECONTROLS();
}

void CONFIGMANDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    CONFIGMANWIN::controlEvent(c, ev);
    // Events are passed to the base class in any case; just the reaction to the list is skipped
    // during filling.
    if (!filling_ && c.name() == "LVINIFILES" && (ev == gui::Event::SelectionChanged || ev == gui::Event::MouseDown))
        DISPATCHLVS(c.name());
}

// DISPLAYDATA clears filling_ itself when it ends, so the flag is set separately around rebuilding
// the columns.
void CONFIGMANDIALOG::REFRESHDATA() {
    filling_ = true;
    _XOCONFIGMANAGER->BUILDINIFILELISTVIEW(lv());
    filling_ = false;
    DISPLAYDATA();
    SETSELECTED();
    MODECONTROLS();
}

// Any doubt gives nullptr: no selection, no position, another value type or a position outside 1
// to the number of files. Position 1 is element 0 of the vector.
std::shared_ptr<OXCFGMANINIFILE> CONFIGMANDIALOG::selectedFile() const {
    if (selection.empty()) return nullptr;
    const std::any* value = selection.front().columnValue("COL_INIFILE_NAME");
    const int* position = value ? std::any_cast<int>(value) : nullptr;
    const auto& files = _XOCONFIGMANAGER->_XAOXINIFILES;
    if (!position || *position < 1 || *position > static_cast<int>(files.size())) return nullptr;
    // Returned as a shared pointer, the file stays alive for the caller even if the manager's list
    // is rebuilt meanwhile.
    return files[static_cast<std::size_t>(*position - 1)];
}

// The result is dropped because the manager has already told the user about a failure. Refreshing
// follows in either case, so the list shows what is really on disk.
void CONFIGMANDIALOG::PBGLOBAL() {
    if (auto file = selectedFile()) (void)_XOCONFIGMANAGER->SETINITOGLOBAL(*file);
    REFRESHDATA();
}

void CONFIGMANDIALOG::PBPROJEKT() {
    if (auto file = selectedFile()) (void)_XOCONFIGMANAGER->SETINITOPROJECT(*file);
    REFRESHDATA();
}

void CONFIGMANDIALOG::PBCOPY() {
    auto file = selectedFile();
    if (!file) return;
    const std::string name = common::trimSpaces(file->_XCFILENAME);
    const auto* setup = app::appObject();
    // The navigator's root gets a closing slash unless it is empty or ends in one; an empty root
    // stays empty and does not turn into "/".
    const std::string root = setup ? setup->CVARIVO() : std::string();
    data::PROJECTNAVDIALOG navigator(window(), root.empty() || root.back() == '/' ? root : root + "/",
                                     app::currentProjectDirectory(), 3, {name});
    navigator.SHOW();
    // Any end code but 0 means no project was chosen: nothing has changed, so no refresh is
    // needed.
    if (navigator.endCode() != 0) return;
    const std::string chosen = common::trimSpaces(navigator._XCPATH);
    // The current project itself holds the file already: nothing to take over.
    if (fs::equalPaths(chosen, common::trimSpaces(app::currentProjectDirectory()))) return;
    (void)_XOCONFIGMANAGER->COPYINIFROMPROJECT(fs::join(chosen, name).string());
    REFRESHDATA();
}

void CONFIGMANDIALOG::PBCHECK() {
    OXCONFIGMAN& engine = *_XOCONFIGMANAGER;
    // Cleared once before the loop, so the messages of all checked files gather in a single log.
    engine.CLEARMESSAGES();
    // Every present file, whatever is selected.
    const auto files = engine._XAOXINIFILES;
    for (const auto& file : files)
        if (file->_XILOCATION != OXCONFIGMAN::KLOCATIONNONE) (void)engine.CHECKINIFILE(*file);
    // Refreshing comes before the log so that the status column already shows the new results
    // behind it. The reload replaces the file objects but leaves messages and check results alone.
    REFRESHDATA();
    if (!engine._XAMESSAGES.empty()) engine.SHOWCFGMANERRORLOG();
}

void CONFIGMANDIALOG::PBVERSION() {
    if (auto file = selectedFile()) {
        // The dialog keeps a reference to the file, which the shared pointer held in this block
        // keeps valid until the dialog has closed.
        CFGMANVERSIONDIALOG dlg(window(), *file);
        dlg.SHOW();
    }
    REFRESHDATA();
}

// Chooses between two editors. A file with metadata goes to the INI editor, which is waited for
// and can be undone; one without goes to the desktop's text editor, where the dialog cannot know
// when editing ends.
void CONFIGMANDIALOG::PBEDIT() {
    auto file = selectedFile();
    if (!file) return;
    OXCONFIGMAN& engine = *_XOCONFIGMANAGER;
    const std::string target = common::rtrimSpaces(file->CFILE());
    // Cancelling the editor restores the file from this copy: without it the
    // editor is not opened.
    const std::string backup = engine.SAVEFILE(file->CFILE());
    if (backup.empty()) {
        app::MBOX(
            app::handleOf(window()),
            app::_T("Die Sicherungskopie konnte nicht geschrieben werden; die Datei wird nicht geöffnet:", "MBOX") +
                "\n" + target,
            app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        REFRESHDATA();
        return;
    }
    const std::string description = file->metadataFile();
    if (fs::fileExists(description)) {
        // The editor gets the file as its path and its name as listed.
        const auto outcome = app::showLaterDialog("INIEDITORDIALOG", app::handleOf(window()),
                                                  {Value(), Value(file->CFILE()), Value(file->_XCFILENAME)});
        // Not started (-1) or cancelled: every change the editor made is undone.
        const int result = outcome ? outcome->status : -1;
        if (result != 0) {
            // The backup is read and written over the file, not renamed, so the numbered copy
            // remains afterwards, as it does after a successful edit.
            const auto bytes = fs::readFile(fs::resolvePath(backup));
            if (!bytes || !fs::writeFileAtomic(fs::resolvePath(target), *bytes))
                app::MBOX(app::handleOf(window()),
                          app::_T("Die Datei konnte nicht kopiert werden:", "MBOX") + "\n" + target,
                          app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        }
    } else {
        (void)engine.EDITINIFILE(*file);
    }
    REFRESHDATA();
}

CFGMANVERSIONEDIT::CFGMANVERSIONEDIT(QWidget* owner) : _OXBASEDIALOG(owner, "CFGMANVERSIONEDIT") {
    setClassName("CFGMANVERSIONDIALOG");
}

// Keeps a reference to the caller's file object, which has to outlive the dialog.
CFGMANVERSIONDIALOG::CFGMANVERSIONDIALOG(QWidget* owner, OXCFGMANINIFILE& file)
    : CFGMANVERSIONEDIT(owner), file_(file) {
    setErrorLine(control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    control("ERRMSG")->setCaption("");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    DISPLAYDATA();
}

void CFGMANVERSIONDIALOG::DISPLAYDATA() {
    auto& edit = get<gui::Edit>("EVERSIONSINFO");
    edit.setText("");
    edit.setText(common::trimSpaces(file_.GETSTRINGVALUE("DESCRIPTION", "NOTE")));
    edit.setFocus();
}

void CFGMANVERSIONDIALOG::PBOK() {
    // An empty note is written too: it clears the old one.
    if (!file_.PUTDATA("DESCRIPTION", "NOTE", common::trimSpaces(get<gui::Edit>("EVERSIONSINFO").text()))) {
        app::MBOX(app::handleOf(window()),
                  app::_T("Die Datei konnte nicht geschrieben werden:", "MBOX") + "\n" + file_.CFILE(),
                  app::_T("Fehler", "MBOX"), gui::MB_ICONSTOP | gui::MB_TASKMODAL, true);
        // Leaves the dialog open, so the text typed is not lost and writing can be tried again.
        return;
    }
    (void)ENDDIALOG(0);
}

// Has to run before the dialog is requested by name. The end code is reduced to two outcomes for
// the caller: 0 stays 0, anything else becomes 2.
void installConfigManager() {
    app::registerLaterDialog("CONFIGMANDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        CONFIGMANDIALOG dlg(app::ownWidgetOf(owner));
        dlg.SHOW();
        app::DialogOutcome out;
        out.status = dlg.endCode() == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::classification
