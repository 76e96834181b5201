/*
 * Packs one panel of the cable manager with its items and cables into a single zip package, and
 * merges such a package into the current project under a new panel number. For an export,
 * SETEXPORTFILE fixes the target, SETUPCELFILE and SAVEDATA put their files into the work folder,
 * and CREATEZIP packs and removes them. For an import, SETIMPORTFILE, UNZIP, PREPAREIMPORT and
 * IMPORTDATA build on each other in that order, passing path, number and names through members.
 * Both directions share one list of file names and one remembered folder.
 */
#include "cables/dialogs/oxpanelexport.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyobsdb.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/oxzip.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "drawings/panelexportdialog.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "platform/zip/zipdll.h"

namespace tamo::cables {

namespace {

namespace pfs = std::filesystem;

app::OYDEFAULTS* packageDefaults() {
    // Null without an application object or defaults; the callers then start in the project folder
    // and remember nothing.
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

// The folder the package's file dialogs start in: the last one kept, else
// the project's.
std::string packageStartFolder(app::OYDEFAULTS* store, const char* key) {
    std::string folder = app::currentProjectDirectory();
    if (!store) return folder;
    const Value v = store->GETDEFAULT(key, Value(folder));
    // A kept value that is not text, or is empty, counts as none.
    return v.isText() && !v.text().empty() ? v.text() : folder;
}

std::string work(const std::string& name) { return (pfs::path(PANELPACKAGE::workFolder()) / name).string(); }

// The entry's name without folders ("\\" or "/").
std::string bareEntryName(const std::string& entry) {
    // Both separators are looked for, so "a\b/VLTP_S.DBF" gives "VLTP_S.DBF".
    const auto at = entry.find_last_of("\\/");
    return at == std::string::npos ? entry : entry.substr(at + 1);
}

// The file of that name in the import folder, whatever case the archive gave it.
std::string imported(const std::string& name) {
    const pfs::path folder(PANELPACKAGE::importFolder());
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception. The plain
    // path returned below then names a file that does not exist, and opening it fails in the
    // caller.
    for (const auto& f : pfs::directory_iterator(folder, ec))
        if (common::upperAscii(f.path().filename().string()) == common::upperAscii(name)) return f.path().string();
    return (folder / name).string();
}

void packageError(QWidget* owner, const char* text) {
    app::MBOX(app::handleOf(owner), text, "Fehler", gui::MB_OK | gui::MB_ICONERROR);
}

void removeFiles(const std::vector<std::string>& files) {
    // The error is dropped on purpose of cleaning up: a file that is not there needs no removal.
    std::error_code ec;
    for (const auto& f : files) pfs::remove(f, ec);
}

}  // namespace

const std::vector<std::string>& PANELPACKAGE::packageFiles() {
    // This one list decides what CREATEZIP packs, what UNZIP picks out of the archive and what
    // CLEANUPTEMP deletes. A name added here must also be written on export, as CREATEZIP hands
    // over the whole list.
    static const std::vector<std::string> files = {"VLTP_S.DBF", "VLTP_S.DBT", "VLTP_D.DBF",
                                                   "VLTP_D.DBT", kCellFile,    kInfoFile};
    return files;
}

std::string PANELPACKAGE::workFolder() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CTEMP() : std::string();
}

bool PANELPACKAGE::SETEXPORTFILE(QWidget* owner) {
    app::OYDEFAULTS* store = packageDefaults();
    const std::string folder = packageStartFolder(store, PANELPACKAGE::kPathKey);
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Verteiler exportieren");
    opt.filters = {{"*.vltPanel", "*.vltPanel"}};
    opt.initialDir = folder;
    opt.fileName = "MyPanel.vltPanel";
    opt.overwritePrompt = true;
    opt.createPrompt = true;
    opt.fileMustExist = false;
    const std::string chosen = gui::saveFileDialog(owner, opt);
    // Cancelling leaves the members and the remembered folder as they were.
    if (chosen.empty()) return false;
    const pfs::path p(chosen);
    _XCFOLDER = p.parent_path().string();
    // The extension is cut off because CREATEZIP appends its own: "MyPanel.vltPanel" gives the
    // stem "MyPanel", which is packed as "MyPanel.VLTPANEL".
    _XCFILENAME = p.stem().string();
    _XCFILE = (p.parent_path() / _XCFILENAME).string();
    if (store) store->SETDEFAULT(kPathKey, Value(_XCFOLDER));
    return true;
}

namespace {

// The seed cell library of the data folder. The installation's folder and
// file names may come in any case ("SEED" beside the drawing seeds).
pfs::path seedCellLibrary(const std::string& dataFolder) {
    pfs::path standard = pfs::path(dataFolder) / "Seed" / "mvltCellsSeed.cel";
    std::error_code ec;
    // The usual spelling is tried first; the folder is searched only when that misses, as it can
    // on a case-sensitive file system.
    if (pfs::is_regular_file(standard, ec)) return standard;
    for (const auto& dir : pfs::directory_iterator(dataFolder, ec)) {
        if (common::upperAscii(dir.path().filename().string()) != "SEED") continue;
        std::error_code inner;
        for (const auto& f : pfs::directory_iterator(dir.path(), inner))
            if (common::upperAscii(f.path().filename().string()) == "MVLTCELLSSEED.CEL" && f.is_regular_file(inner))
                return f.path();
    }
    // Nothing found: the standard path goes back, so the copy in SETUPCELFILE fails and is
    // reported there.
    return standard;
}

}  // namespace

bool PANELPACKAGE::SETUPCELFILE() {
    const std::string cell = work(kCellFile);
    const app::OYSETUP* s = app::appObject();
    const pfs::path seed = seedCellLibrary(s ? s->CDATA() : std::string());
    std::error_code ec;
    // copy_file without options refuses an existing target, so a cell file left from an earlier
    // export has to go first.
    pfs::remove(cell, ec);
    if (!pfs::copy_file(seed, cell, ec)) return app::NOTSAVED(0, cell);
    return true;
}

std::vector<std::string> PANELPACKAGE::SAVEDATA(OXCM& engine, const classification::OYOB& board) {
    std::vector<std::string> handles;
    // Stays -1 until everything is written, so each early return reads as a failure. The caller
    // has to test it, because the returned handles may be empty or incomplete then.
    _XSIRC = -1;
    const auto& tree = engine._XOOBS();
    const classification::OYOSYSTEMPTR system = board._XOOSYSTEM;
    if (!tree || !system || !engine._XODB) return handles;
    const std::string panel = common::trimSpaces(board._XCOZ);

    const std::string info = work(kInfoFile);
    std::error_code ec;
    pfs::remove(info, ec);
    // The chain stops at the first failed write. PREPAREIMPORT later compares the system number
    // and its mask with the receiving project and offers the two names as defaults.
    const bool infoWritten = profile::writeString(info, "Panel", "Name", board._XCDESCR) &&
                             profile::writeString(info, "Panel", "NameShort", board._XCSHORTCUT) &&
                             profile::writeString(info, "Panel", "SystemID", system->_XCOZ) &&
                             profile::writeString(info, "Panel", "SystemIDStructure",
                                                  system->_XOOZMASK ? system->_XOOZMASK->COZMASKE() : "");
    if (!infoWritten) {
        (void)app::NOTSAVED(0, info);
        return handles;
    }

    // Tables of an earlier export are removed so that none of their records get into this package.
    removeFiles({work("VLTP_S.DBF"), work("VLTP_S.DBT"), work("VLTP_D.DBF"), work("VLTP_D.DBT")});
    dbf::Table items, cables;
    if (!data::CHECKKXOBS(work("VLTP_S.DBF")) || !items.open(work("VLTP_S.DBF"), dbf::Share::Exclusive)) {
        (void)app::NOTSAVED(0, work("VLTP_S.DBF"));
        return handles;
    }
    // The cable table's fields, in the DOS code page as the item table.
    if (!cables.create(work("VLTP_D.DBF"), engine._XODB->structure(), dbf::Share::Exclusive, cp::CodePage::CP850)) {
        (void)app::NOTSAVED(0, work("VLTP_D.DBF"));
        return handles;
    }
    // The panel itself must be the first record: IMPORTDATA gives the new description and shortcut
    // to the first record it reads.
    bool ok = items.appendBlank() && board.SAVE2DB(items);
    app::OXDBSERVER& db = *engine._XODB;
    for (const auto& item : tree->_XAOBLIST) {
        if (!ok) break;
        const std::string oz = common::trimSpaces(item->_XCOZ);
        // Keeps only item lines whose number begins with the panel's: for panel "02", "0201" is
        // taken and "0301" is not.
        if (!classification::OBISLINE(item.get()) || oz.rfind(panel, 0) != 0) continue;
        ok = items.appendBlank() && item->SAVE2DB(items);
        for (const auto& cable : engine.CABLE2ARRAY(system->_XCOZ, oz)) {
            if (!ok) break;
            // Moves the cable table to this cable's record, which the copy and the handle reads
            // below work on. A record that cannot be reached is left out without ending the
            // export.
            if (!db.goTo(static_cast<std::uint32_t>(cable->_XIRECNO))) continue;
            ok = cables.appendBlank() && classification::copyRecordByName(db, cables) && cables.commit();
            for (const std::string& h :
                 {common::trimSpaces(db.getString("HFROM")), common::trimSpaces(db.getString("HTO"))})
                if (!h.empty() && std::find(handles.begin(), handles.end(), h) == handles.end()) handles.push_back(h);
        }
    }
    if (!ok) {
        (void)app::NOTSAVED(0, work("VLTP_D.DBF"));
        return handles;
    }
    _XSIRC = 0;
    return handles;
}

bool PANELPACKAGE::CREATEZIP(QWidget* owner) {
    const std::string package = _XCFILE + ".VLTPANEL";
    std::error_code ec;
    // An older package of the same name is removed, so the archive starts from nothing.
    pfs::remove(package, ec);
    std::vector<std::string> files;
    for (const auto& f : packageFiles()) files.push_back(work(f));
    common::ZEBZIPOWNER zipOwner;
    if (!common::OXZIP(&zipOwner, package, files, false, false)) return app::NOTSAVED(app::handleOf(owner), package);
    // The work files are deleted only after packing succeeded; a failure returns before this.
    removeFiles(files);
    return true;
}

std::string PANELPACKAGE::importFolder() { return fs::exchangeFolder(); }

bool PANELPACKAGE::SETIMPORTFILE(QWidget* owner) {
    app::OYDEFAULTS* store = packageDefaults();
    const std::string folder = packageStartFolder(store, PANELPACKAGE::kPathKey);
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Verteiler importieren");
    opt.filters = {{app::_T("*.VLTPANEL"), "*.VLTPANEL"}};
    opt.initialDir = folder;
    opt.fileMustExist = true;
    const auto chosen = gui::openFileDialog(owner, opt);
    if (chosen.empty() || chosen.front().empty()) return false;
    const pfs::path p(chosen.front());
    // The full path is kept beside _XCFILE, which has lost its extension; UNZIP needs the name as
    // it is on disk.
    _XCCHOSEN = p.string();
    _XCFOLDER = p.parent_path().string();
    _XCFILENAME = p.stem().string();
    _XCFILE = (p.parent_path() / _XCFILENAME).string();
    if (store) store->SETDEFAULT(kPathKey, Value(_XCFOLDER));
    return true;
}

bool PANELPACKAGE::UNZIP(QWidget* owner) {
    const pfs::path folder(importFolder());
    std::error_code ec;
    pfs::create_directories(folder, ec);
    // Files of an earlier import must go first, or imported() could find them in place of a file
    // this package lacks.
    CLEANUPTEMP();
    const std::string copy = (folder / (_XCFILENAME + ".VLTPANEL")).string();
    pfs::remove(copy, ec);
    // The package is unpacked from a copy in the import folder, which CLEANUPTEMP removes when
    // called with true.
    if (!pfs::copy_file(_XCCHOSEN, copy, ec)) return app::NOTSAVED(app::handleOf(owner), copy);
    common::ZEBZIPOWNER zipOwner;
    std::vector<std::string> wanted;
    for (const auto& f : packageFiles()) wanted.push_back(common::upperAscii(f));
    const auto entries = common::OXUNZIPFILE(&zipOwner, copy, folder.string(), "");
    for (const auto& entry : entries) {
        const std::string bare = common::upperAscii(bareEntryName(entry));
        // Compared without folders and in upper case, so "x/vltp_s.dbf" matches VLTP_S.DBF;
        // entries not in the package list are passed over.
        if (std::find(wanted.begin(), wanted.end(), bare) == wanted.end()) continue;
        bool tooLarge = false;
        (void)common::OXUNZIPFILE(&zipOwner, copy, folder.string(), entry, &tooLarge);
        if (tooLarge) {
            // One oversized entry ends the import: the files already unpacked and the package copy
            // are removed before the message.
            CLEANUPTEMP(true);
            app::MBOX(app::handleOf(owner), app::_T(zip::kUnpackTooLarge, "MBOX") + " " + _XCCHOSEN,
                      app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
            return false;
        }
    }
    return true;
}

void PANELPACKAGE::GETIMPORTPROPS() {
    const std::string info = imported(kInfoFile);
    // A missing entry reads as "?", so a package without the system details normally fails the
    // comparison in PREPAREIMPORT.
    _XCSYSTEMID = profile::getString(info, "Panel", "SystemID", "?");
    _XCSYSTEMMASK = profile::getString(info, "Panel", "SystemIDStructure", "?");
    _XCDESCR = profile::getString(info, "Panel", "Name", "?");
    _XCSHORTCUT = profile::getString(info, "Panel", "NameShort", "?");
}

bool PANELPACKAGE::PREPAREIMPORT(QWidget* owner, OXCM& engine, const classification::OYOB* board) {
    GETIMPORTPROPS();
    const auto& tree = engine._XOOBS();
    const classification::OYOSYSTEMPTR system = tree ? tree->_XOOSYSTEM : nullptr;
    // Number and mask of the system must both match, because IMPORTDATA keeps the item numbers
    // apart from their panel part and so relies on the same number layout.
    if (!system || !system->_XOOZMASK || _XCSYSTEMID != system->_XCOZ ||
        _XCSYSTEMMASK != system->_XOOZMASK->COZMASKE()) {
        packageError(owner, "Verteiler ist fuer ein anderes Verkabelungs-System definiert worden.");
        return false;
    }
    // The first free panel number from the selected one on, or from 1 without
    // a selection: an existing number would merge the package into that panel.
    const auto& mask = *system->_XOOZMASK;
    std::string oz = board ? common::trimSpaces(board->_XCOZ) : mask.TITELOZEXTERN2INTERN("1");
    while (!oz.empty() && tree->THISOBEXISTS(oz)) oz = common::trimSpaces(mask.INCREASETITEL(oz, 1));
    if (oz.empty()) {
        packageError(owner, "Es kann keine weitere Verteilung angefuegt werden");
        return false;
    }
    // The number is set before the dialog, the two names only after OK; a cancelled dialog returns
    // false and nothing is imported.
    _XCNEWOZ = oz;
    drawings::OXPANELEXPORTDIALOG dialog(owner, false, _XCDESCR, _XCSHORTCUT);
    dialog.SHOW();
    if (dialog._XSIRC != 0) return false;
    _XCNEWDESCR = dialog._XCDESCR;
    _XCNEWSHORTCUT = dialog._XCSHORTCUT;
    return true;
}

bool PANELPACKAGE::IMPORTDATA(QWidget* owner, OXCM& engine) {
    const app::WindowHandle handle = app::handleOf(owner);
    const auto& tree = engine._XOOBS();
    if (!tree || !tree->_XOOSYSTEM || !engine._XODB) return false;
    const std::string& n = _XCNEWOZ;
    // Replaces the leading panel number by the new one: with n "03", "010020" becomes "030020" and
    // the panel's own "01" becomes "03". This cuts by the length of the new number, so old and new
    // must be equally long. A number no longer than n becomes n itself.
    const auto renumbered = [&n](const std::string& itemOz) {
        return n + (itemOz.size() > n.size() ? itemOz.substr(n.size()) : std::string());
    };

    dbf::Table items;
    if (!items.open(imported("VLTP_S.DBF"), dbf::Share::Shared)) return app::NOTSAVED(handle, imported("VLTP_S.DBF"));
    bool first = true;
    for (items.goTop(); !items.eof(); items.skip()) {
        // A DBF record marked as deleted stays in the file until it is packed, so it has to be
        // skipped here.
        if (items.deleted()) continue;
        auto item = std::make_shared<classification::OYOB>(tree->_XOOSYSTEM, items);
        item->COZ(renumbered(common::trimSpaces(item->_XCOZ)));
        // The first live record is the panel, as SAVEDATA writes it ahead of its items. It takes
        // the names confirmed in the dialog and loses its macro.
        if (first) {
            item->CDESCR(_XCNEWDESCR);
            item->_XCSHORTCUT = _XCNEWSHORTCUT;
            item->_XCMACRO.clear();
            first = false;
        }
        (void)tree->INSERTOB(item, true, false);
    }
    items.close();
    tree->SORTOBS();
    // The items are saved before any cable is appended, so a failure here leaves the cable table
    // untouched.
    if (!tree->SAVE2DB()) return app::NOTSAVED(handle, tree->_XCTABLEFILE);

    objects::OXIDATAIPC inserted;
    inserted.GETDATA();
    // Translates a handle of the exported drawing: the inserted object that carries the old handle
    // in its cargo property supplies its present CAD handle. A blank handle, or one without a
    // match, is returned unchanged.
    const auto newHandle = [&inserted](const std::string& old) {
        for (const auto& o : inserted._XAOBJECTS)
            if (!old.empty() && common::trimSpaces(o->GETPROPVALUE(objects::OXI::KPROPCARGO)) == old)
                return o->GETPROPVALUE(objects::OXI::KPROPCADHANDLE);
        return old;
    };
    dbf::Table cables;
    if (!cables.open(imported("VLTP_D.DBF"), dbf::Share::Shared)) return app::NOTSAVED(handle, imported("VLTP_D.DBF"));
    app::OXDBSERVER& db = *engine._XODB;
    // The field's own width limits the number; 20 applies if the table has no such field.
    const int lineWidth = db.fieldPos("LINENR") > 0 ? db.field(db.fieldPos("LINENR")).length : 20;
    bool ok = true;
    for (cables.goTop(); ok && !cables.eof(); cables.skip()) {
        if (cables.deleted()) continue;
        const std::string line = common::trimSpaces(cables.getString("LINENR"));
        const std::string newLine = renumbered(line);
        // Counts characters, not bytes, as an umlaut takes two bytes in UTF-8. A number that is
        // too long costs only this cable: the message appears, ok stays true and the loop goes on.
        if (cp::utf8Length(newLine) > static_cast<std::size_t>(lineWidth)) {
            app::MBOX(handle, app::_T("Die Leitungsnummer ist zu lang:") + " " + newLine, app::_T("Fehler", "MBOX"),
                      gui::MB_OK | gui::MB_ICONERROR, true);
            continue;
        }
        // Another workstation holding the table is asked about, the record named.
        ok = db.APPENDWITHLOCK("VLTPANEL_EXPORT") && classification::copyRecordByName(cables, db) &&
             db.putString("DWG", engine.currentDrawing()) && db.putString("LINENR", newLine) &&
             db.putString("HFROM", newHandle(common::trimSpaces(cables.getString("HFROM")))) &&
             db.putString("HTO", newHandle(common::trimSpaces(cables.getString("HTO")))) && db.commit();
        // Runs after a failed step too, so the lock is not held while the error is shown.
        db.unlock();
    }
    cables.close();
    // One report covers the whole loop; cables committed before the failure stay in the table.
    if (!ok) return app::NOTSAVED(handle, db.path());

    for (const auto& o : inserted._XAOBJECTS) {
        // Only properties that already have a value are rewritten, so an object that names no
        // panel does not get one here. The panel property joins system and panel number: system
        // "S1" and panel "03" give "S103".
        if (!o->GETPROPVALUE(objects::OXI::KPROPCMUV).empty()) o->SETPROPVALUE(objects::OXI::KPROPCMUV, _XCNEWDESCR);
        if (!o->GETPROPVALUE(objects::OXI::KPROPPANELOZ).empty())
            o->SETPROPVALUE(objects::OXI::KPROPPANELOZ, _XCSYSTEMID + n);
    }
    // Without inserted objects there is nothing to write back, and the import still counts as
    // done.
    if (!inserted._XAOBJECTS.empty() && !inserted.SAVE2DB())
        return app::NOTSAVED(handle, objects::drawingDatabaseName());
    return true;
}

void PANELPACKAGE::CLEANUPTEMP(bool withPackage) {
    std::vector<std::string> files;
    // Goes through imported() so that files the archive spelled in another case are found and
    // removed as well.
    for (const auto& f : packageFiles()) files.push_back(imported(f));
    if (withPackage) files.push_back(imported(_XCFILENAME + ".VLTPANEL"));
    removeFiles(files);
}

void installPanelPackage() {
    // Takes the links already set, replaces just the panel maker and puts the whole set back, so
    // the other entries are kept.
    CMDIALOGLINKS links = cmDialogLinks();
    links.makePanelExport = [] { return std::make_unique<PANELPACKAGE>(); };
    setCmDialogLinks(std::move(links));
}

}  // namespace tamo::cables
