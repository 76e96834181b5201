/*
 * Runs the dialog that imports levels and rooms into the building structure. The tree selection
 * decides the target item and whether browsing is allowed; PBBROWSE reads a file and inserts its
 * items into the tree in memory, PBSTRUCT opens the item explorer on that tree, and PBOK writes it
 * to the table. Until PBOK has succeeded the imported items exist in memory alone, and the
 * destructor discards the cached tree unless the write was done.
 */
#include "drawings/bmimportrevitdialog.h"

#include <filesystem>
#include <memory>

#include <QDialog>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "drawings/bmrevitimport.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

namespace {

// One key for reading and storing the folder, so that the next browse finds what this one left.
constexpr const char* kRevitImportPathTag = "REVITIMPORT_PATH";

// Null without a settings object or when it holds no defaults; callers must check.
app::OYDEFAULTS* revitDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// The structure is written as one unit: a write that fails part-way (a full
// disk) puts table, memo and index back as they were.
bool saveStructureWhole(classification::OYOBS& tree) {
    const std::string table = tree._XCTABLEFILE;
    if (table.empty()) return false;
    fs::clearWriteFailure();
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(table, {{classification::itemIndexFile(table), "OZ"}}, false, db, true)) return false;
    // The unit takes bare file names relative to the table's folder. The memo is listed only if
    // the table has one, and index files are numbered from 1.
    std::vector<std::string> files{fs::fileNameOf(table)};
    if (!db->memoPath().empty()) files.push_back(fs::fileNameOf(db->memoPath()));
    for (int order = 1; order <= db->indexCount(); ++order) files.push_back(fs::fileNameOf(db->indexFile(order)));
    app::TableSetChange unit;
    // Begun before the first write, since a rollback can only restore the state found here.
    if (!unit.begin(std::filesystem::path(table).parent_path().string(), files)) {
        app::CLOSEDB(db.get());
        return false;
    }
    // The flush belongs to the success: a save whose data does not reach the files is rolled back
    // like a failed one.
    const bool written = tree.SAVE2DB(table, db.get()) && db->flush();
    // The handle goes before its files are put back.
    app::CLOSEDB(db.get());
    if (written && unit.commit()) return true;
    // Reached after a failed write or a failed commit; the rollback runs only while the unit is
    // still open.
    if (unit.active()) unit.rollback();
    return false;
}

}  // namespace

BMIMPORTREVITDIALOG::BMIMPORTREVITDIALOG(QWidget* owner, bool calledByCad) : BMIMPORTREVITWIN(owner, calledByCad) {
    setClassName("BMIMPORTREVITDIALOG");
    adopt<app::OYTREEVIEW>("TVOBS");
    on("TVOBS", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("PBBROWSE", gui::Event::Clicked, [this] { PBBROWSE(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // The whole structure, all buildings, so that any building can take the import.
    if (!rooms_.open(*this, true)) {
        _XSIRC = -1;
        return;
    }
    rooms_.fill(tv());
    MODECONTROLS();
}

// Items imported but not written must not stay in the document manager's
// cached tree, where a later dialog could save them.
BMIMPORTREVITDIALOG::~BMIMPORTREVITDIALOG() {
    if (written_ || _XSIRC == -1) return;
    if (auto* dm = objects::docManager()) dm->RESETESOBS();
}

app::OYTREEVIEW& BMIMPORTREVITDIALOG::tv() { return get<app::OYTREEVIEW>("TVOBS"); }

// Takes the selection over into current_, which becomes null when nothing is selected.
bool BMIMPORTREVITDIALOG::SETCURRENTOB() {
    current_ = rooms_.itemOf(tv());
    return current_ != nullptr;
}

// Rooms are imported only below an item whose children are storeys.
void BMIMPORTREVITDIALOG::MODECONTROLS() {
    // SETCURRENTOB comes first because it refreshes current_, and its false answer keeps a null
    // item from being dereferenced.
    const bool storeysBelow = SETCURRENTOB() &&
                              rooms_.childClassOf(current_->_XCOZ) == classification::OYOSYSTEM::KCLASSIDECILEVEL;
    control("PBBROWSE")->setEnabled(storeysBelow);
}

void BMIMPORTREVITDIALOG::TREEVIEWSELECTIONCHANGED() { MODECONTROLS(); }

void BMIMPORTREVITDIALOG::PBBROWSE() {
    // The selection is read again and the button state checked, so a call that did not come from
    // an enabled button does nothing.
    if (!SETCURRENTOB() || !control("PBBROWSE")->isEnabled()) return;
    app::OYDEFAULTS* defaults = revitDefaults();
    const Value projectDir(app::currentProjectDirectory());
    // The project directory is the starting folder both when no defaults exist and when no folder
    // has been stored yet.
    const std::string folder = (defaults ? defaults->GETDEFAULT(kRevitImportPathTag, projectDir) : projectDir).textOr();
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.BRX");
    dlg.CAPTION(app::_T("Export-Datei waehlen"));
    dlg.SETFILTER({"*.BRX"}, {app::_T("tamoCAD-Exportdatei")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnShareAware);
    dlg.INITIALDIRECTORY(folder);
    if (!dlg.SHOW()) return;
    const Value& chosen = dlg.FILENAME();
    const std::string file = chosen.isText() ? chosen.text() : std::string();
    if (file.empty()) return;
    // The folder is only offered again next time; an unstored one costs nothing else.
    if (defaults)
        (void)defaults->SETDEFAULT(kRevitImportPathTag,
                                   Value(std::filesystem::path(file).parent_path().string() + "/"));
    // Asked before reading, because the reader drops rooms without a boundary when the answer is
    // yes.
    const bool ignoreWithoutGeometry = app::MBOX(app::handleOf(window()),
                                                 "Raumdefinitionen ohne Geometrie ignorieren ?", "Anfrage",
                                                 gui::MB_YESNO | gui::MB_ICONQUESTION) == gui::IDYES;
    BMREVITIMPORT importer;
    importer.INIT().READFROMFILE(file, ignoreWithoutGeometry);
    // False means that no level was created, so the view and its selection stay as they are.
    if (!importer.SAVE2OBS(app::handleOf(window()), rooms_.tree(), *current_)) return;
    // Filled anew with the first created level passed as the selection; the button state then has
    // to follow that item.
    rooms_.fill(tv(), importer._XOCURRENTOB);
    MODECONTROLS();
}

void BMIMPORTREVITDIALOG::PBSTRUCT() {
    auto& tree = rooms_.tree();
    // No outcome at all ends the command without touching the tree; an outcome with a status other
    // than 0 is a cancel.
    const auto outcome = rooms_.explore(window(), current_);
    if (!outcome) return;
    const bool cancelled = outcome->status != 0;
    std::string chosen;
    // The picked item is kept as its OZ text, not as a pointer, because the tree is fetched again
    // before the item is looked up.
    if (auto it = outcome->results.find("OZ"); it != outcome->results.end() && it->second.isText())
        chosen = it->second.text();
    // Has to run before the refetch, on the tree the explorer worked with.
    if (!cancelled) tree.PROCESSNOTIFICATIONS();
    rooms_.refetch(false);
    if (cancelled) {
        // The explorer may have changed the tree in memory: take the table's state.
        rooms_.reload();
        return;
    }
    // Asked for again after the refetch instead of using the reference taken before it.
    auto& fresh = rooms_.tree();
    classification::OYOBPTR select = chosen.empty() ? nullptr : fresh.SEEKOB(chosen);
    // Without a picked item, or when its OZ is no longer in the tree, the first item is selected.
    if (!select) select = fresh.GETOBBYINDEX(1);
    rooms_.fill(tv(), select);
    MODECONTROLS();
}

void BMIMPORTREVITDIALOG::PBOK() {
    // After a failed write the dialog stays open with written_ still false, so the user can try
    // again or leave and have the import dropped.
    if (!saveStructureWhole(rooms_.tree())) {
        app::NOTSAVED(app::handleOf(window()), rooms_.tree()._XCTABLEFILE);
        return;
    }
    // Set before the dialog ends, since the destructor reads it to decide whether the cached tree
    // is kept.
    written_ = true;
    app::MBOX(app::handleOf(window()), "Bitte ueberpruefen Sie die Gebaeudezuorndung in den Voreinstellungen.", "Info",
              gui::MB_OK | gui::MB_ICONINFORMATION);
    ENDDIALOG(0);
}

// The dialog is made without an owner window and marked as called by the CAD side; the optional
// argument is not used.
void installRevitImportDialog() {
    cadlink::registerDialogClass("BMIMPORTREVITDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<BMIMPORTREVITDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::drawings
