// The import side of the package object: opening a package, checking its
// master data against the master data the project uses, appending records
// and installing the package.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "cables/oxkabelstamm.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/oxzip.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "exchange/tpx.h"
#include "exchange/tpxfolders.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "platform/zip/zipdll.h"

namespace tamo::exchange {

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kTpxImportCopyFailed = "Fehler beim Kopieren der Datei:";
constexpr const char* kTpxUnzipFailed = "Fehler beim Entpacken der Datei:";
constexpr const char* kTpxRecordsNotTaken = "Datensätze nicht übernommen:";
constexpr const char* kTpxBadLibrary = "Ungültige Bibliotheksnummer:";
constexpr const char* kTpxBadFolder = "Verzeichnis kann nicht angelegt werden:";
constexpr const char* kTpxIniNotWritten = "Datei kann nicht geschrieben werden:";

// What an opening or a check leaves in the work folder: deleted before a
// package is opened, so that nothing of an earlier package is read as this one's.
constexpr const char* kTpxExtractedFiles[] = {
    "TPXDATA.INF", "TPXDATA.TXT",   "V.DTA",       "ILIB.DTA",    "EIB.DTA",  "CABLE.DTA",
    "OXATTS.DBF",  "OXATTS.TX1",    "OXVDATA.DBF", "OXVDATA.NTX", "OXSL.INI", "OXSLGR.DBF",
    "OXSLGR.DBT",  "OXSLGRIX1.NTX", "OXSL.DBF",    "OXSL.DBT",    "OXSL.IX1", "OXETS2.DBF",
    "OXETS2.DBT",  "OXETS2IX1.NTX", "CABLE.DBF",   "CABLE.CIX"};

// The library files the redirected installation keeps in the database folder, not beside the symbols.
constexpr const char* kTpxLibraryTables[] = {"OXSLGR.DBF", "OXSLGR.DBT", "OXSL.DBF", "OXSL.DBT", "OXSL.INI"};

constexpr const char* kTpxGroupLibrary = "Symbolbibliothek";
constexpr const char* kTpxGroupBoards = "Verteiler";
constexpr const char* kTpxGroupEib = "EIB";
constexpr const char* kTpxGroupCable = "Kabel";

void tpxRemove(const std::string& file) {
    std::error_code ec;
    stdfs::remove(file, ec);  // a file another workstation holds open stays; the check then uses it
}

std::string tpxJoin(const std::string& folder, const std::string& name) { return fs::join(folder, name).string(); }

TpxKeyFunction tpxKeyOf(const std::string& table) {
    return [table](const dbf::Table& t) { return tpxRecordKey(table, t); };
}

// A compared field of both tables: its positions and whether it is a memo.
struct TpxComparedField {
    int package = 0, target = 0;
    bool packageMemo = false, targetMemo = false;
};

bool tpxIsMemo(const dbf::Structure& s, int pos) { return pos > 0 && s[static_cast<std::size_t>(pos - 1)].type == 'M'; }

std::vector<TpxComparedField> tpxComparedFields(app::OXDBSERVER& package, app::OXDBSERVER& target,
                                                const std::vector<std::string>& fields) {
    const dbf::Structure ownFields = package.structure();
    const dbf::Structure theirFields = target.structure();
    std::vector<TpxComparedField> compared;
    compared.reserve(fields.size());
    for (const std::string& name : fields) {
        TpxComparedField f;
        f.package = package.fieldPos(name);
        f.target = target.fieldPos(name);
        f.packageMemo = tpxIsMemo(ownFields, f.package);
        f.targetMemo = tpxIsMemo(theirFields, f.target);
        compared.push_back(f);
    }
    return compared;
}

// A field's value exactly as stored (padded to its width); a memo's text.
std::string tpxStoredValue(app::OXDBSERVER& t, int pos, bool memo) {
    if (pos == 0) return {};
    return memo ? t.getMemo(pos) : t.rawField(pos);
}

// The folder part of an FNAME ("\SUB\A" gives "SUB"), when it names only
// plain folders below a base: no "..", no root, no drive.
bool tpxPlainSubfolder(const std::string& fname, std::string& sub) {
    const std::size_t last = fname.rfind('\\');
    std::string folder = fname.substr(0, last);
    if (!folder.empty() && folder.front() == '\\') folder.erase(0, 1);
    sub.clear();
    if (folder.empty()) return true;
    std::size_t start = 0;
    while (start <= folder.size()) {
        std::size_t end = folder.find('\\', start);
        if (end == std::string::npos) end = folder.size();
        const std::string part = folder.substr(start, end - start);
        if (!app::isPlainPackageName(part) || part.find(':') != std::string::npos) return false;
        sub += (sub.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return true;
}

// True when `path` lies below `base` (both taken as written, "." and ".." resolved).
bool tpxStaysBelow(const std::string& base, const std::string& path) {
    const stdfs::path b = stdfs::path(fs::normalizeSeparators(base)).lexically_normal();
    const stdfs::path p = stdfs::path(fs::normalizeSeparators(path)).lexically_normal();
    const stdfs::path rel = p.lexically_relative(b);
    return !b.empty() && !rel.empty() && *rel.begin() != "..";
}

}  // namespace

void TPX::reportImportError(const std::string& what) {
    _XCERRMSG += what + "\r\n";
    ++_XIERRORS;
}

void TPX::reportWriteFailure(const std::string& label, const std::string& file) {
    reportImportError(label + "\r\n" + app::notSavedDetail(file));
    installFailed_ = true;
}

// --- units of change of an installation ---------------------------------------

// The project folder changes as one unit. Master data and symbols are
// written into a folder aside within their own folder (the tables copied
// there first) and renamed into place only once everything is written, in a
// unit of their folder that ends before the project's; the old files stay
// aside until the project's unit has ended, so that a project put back finds
// the master data as it was too.
struct TPX::InstallUnits {
    app::TableSetChange project;
    struct Aside {
        std::string folder, aside;
        std::vector<std::string> names;               // written aside, to go into the folder
        std::vector<std::string> replaced;            // moved into the folder, the old file kept aside
        std::vector<std::string> added;               // moved into the folder, new there
        std::unique_ptr<app::TableSetChange> change;  // over the files moved in, while they move
    };
    std::vector<Aside> asides;
    std::vector<std::string> foldersMade;  // outermost first
    std::string importFolder;              // a separate master database made here, wholly new

    Aside* find(const std::string& folder) {
        for (Aside& a : asides)
            if (fs::equalPaths(a.folder, folder)) return &a;
        return nullptr;
    }
};

namespace {

constexpr const char* kTpxAsideFolder = ".tpxnew";
constexpr const char* kTpxOldFolder = "old";

// Every first byte of a file name but the dot (prefixes match without
// regard to case): the unit over the project folder keeps each file of it,
// and what the installation adds goes again when it is undone. Hidden files
// stop the import before it begins.
std::vector<std::string> tpxEveryName() {
    std::vector<std::string> out;
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c != '.' && c != '/' && !(c >= 'a' && c <= 'z')) out.emplace_back(1, static_cast<char>(c));
    return out;
}

}  // namespace

bool TPX::beginInstall() {
    installFailed_ = false;
    units_ = std::make_shared<InstallUnits>();
    std::vector<stdfs::path> files;
    std::error_code ec;
    const stdfs::path folder = fs::resolvePath(fs::normalizeSeparators(projectFolder_));
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) files.push_back(it->path());
    if (!units_->project.begin(folder.string(), {}, tpxEveryName())) {
        units_.reset();
        return false;
    }
    // The project's files go; their copies stay until the unit ends. A file
    // that cannot be deleted stays, as when the folder is emptied.
    for (const stdfs::path& f : files) ::unlink(f.c_str());
    return true;
}

std::string TPX::asideFor(const std::string& folder, const std::vector<std::string>& names) {
    if (!units_) return folder;
    InstallUnits::Aside* a = units_->find(folder);
    if (!a) {
        const std::string aside = tpxJoin(folder, kTpxAsideFolder);
        std::error_code ec;
        stdfs::remove_all(aside, ec);  // left by an import cut off
        if (!common::OXDIRMAKE(aside) || !common::ISDIR(aside)) {
            reportWriteFailure(app::_T(kTpxBadFolder), aside);
            return {};
        }
        units_->asides.push_back({folder, aside, {}, {}, {}, nullptr});
        a = &units_->asides.back();
    }
    for (const std::string& name : names) {
        if (std::any_of(a->names.begin(), a->names.end(),
                        [&](const std::string& n) { return fs::equalNoCase(n, name); }))
            continue;
        const std::string from = tpxJoin(folder, name);
        fs::clearWriteFailure();
        // A table grows where it lies aside: what it held comes along.
        if (fs::fileExists(from) && !common::COPYFILE32(from, tpxJoin(a->aside, name), false)) {
            reportWriteFailure(app::_T(kTpxImportCopyFailed) + " " + name, tpxJoin(a->aside, name));
            return {};
        }
        a->names.push_back(name);
    }
    return a->aside;
}

void TPX::noteFoldersMade(const std::string& base, const std::string& folder) {
    if (!units_) return;
    std::error_code ec;
    const stdfs::path b = stdfs::path(fs::normalizeSeparators(base)).lexically_normal();
    stdfs::path at = b;
    for (const stdfs::path& part :
         stdfs::path(fs::normalizeSeparators(folder)).lexically_normal().lexically_relative(b)) {
        at /= part;
        if (!stdfs::exists(at, ec)) units_->foldersMade.push_back(at.string());
    }
}

namespace {

// Puts the files an installation moved into a folder back as they were:
// renames only, which need no room.
void tpxPutAsideBack(TPX::InstallUnits::Aside& a) {
    for (const std::string& n : a.added) ::unlink(tpxJoin(a.folder, n).c_str());
    for (const std::string& n : a.replaced)
        (void)::rename(tpxJoin(tpxJoin(a.aside, kTpxOldFolder), n).c_str(), tpxJoin(a.folder, n).c_str());
    a.added.clear();
    a.replaced.clear();
}

}  // namespace

bool TPX::commitInstall() {
    if (!units_) return !installFailed_;
    // Everything is written: the files aside go into place, the old ones
    // kept aside by renaming, so that they can come back without room.
    for (InstallUnits::Aside& a : units_->asides) {
        const std::string old = tpxJoin(a.aside, kTpxOldFolder);
        if (!common::OXDIRMAKE(old) || !common::ISDIR(old)) {
            reportWriteFailure(app::_T(kTpxBadFolder), old);
            return false;
        }
        // Cut off while the files move, the folder's next opening puts them back.
        fs::clearWriteFailure();
        a.change = std::make_unique<app::TableSetChange>();
        if (!a.change->begin(a.folder, a.names)) {
            a.change.reset();
            reportWriteFailure(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX"), a.folder);
            return false;
        }
        for (const std::string& n : a.names) {
            const std::string written = tpxJoin(a.aside, n), target = tpxJoin(a.folder, n);
            if (!fs::fileExists(written)) continue;
            const bool existed = fs::fileExists(target);
            if (existed && ::rename(target.c_str(), tpxJoin(old, n).c_str()) != 0) {
                fs::noteWriteFailure(target, errno);
                reportWriteFailure(app::_T(kTpxImportCopyFailed) + " " + n, target);
                return false;
            }
            (existed ? a.replaced : a.added).push_back(n);
            if (::rename(written.c_str(), target.c_str()) != 0) {
                fs::noteWriteFailure(target, errno);
                reportWriteFailure(app::_T(kTpxImportCopyFailed) + " " + n, target);
                return false;
            }
        }
    }
    // The symbols' folders end before the tables that name their files: cut
    // off between two, no record names a file that is not there.
    for (auto it = units_->asides.rbegin(); it != units_->asides.rend(); ++it) {
        InstallUnits::Aside& a = *it;
        fs::clearWriteFailure();
        if (!a.change->commit()) {
            reportWriteFailure(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX"), a.folder);
            return false;
        }
    }
    // The project's unit ends last: should it fail, the master data goes back as well.
    fs::clearWriteFailure();
    if (!units_->project.commit()) {
        reportWriteFailure(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX"), projectFolder_);
        return false;
    }
    std::error_code ec;
    for (const InstallUnits::Aside& a : units_->asides) stdfs::remove_all(a.aside, ec);
    units_.reset();
    return true;
}

void TPX::rollbackInstall() {
    if (!units_) return;
    if (units_->project.active()) units_->project.rollback();
    std::error_code ec;
    for (InstallUnits::Aside& a : units_->asides) {
        // A unit still running puts its folder back itself; after its end
        // the old files come back from aside.
        if (a.change && a.change->active())
            a.change->rollback();
        else
            tpxPutAsideBack(a);
        stdfs::remove_all(a.aside, ec);
    }
    if (!units_->importFolder.empty()) stdfs::remove_all(units_->importFolder, ec);
    // Only a folder left empty goes: whatever another workstation put there stays.
    for (auto it = units_->foldersMade.rbegin(); it != units_->foldersMade.rend(); ++it) ::rmdir(it->c_str());
    units_.reset();
}

// --- opening ----------------------------------------------------------------

bool TPX::OPEN(const std::string& package) {
    packagePath_ = package;
    // The work folder may hold what cannot be emptied (a subfolder): the
    // files this opening and the check read are deleted one by one all the same.
    (void)resetWorkFolder();
    for (const char* name : kTpxExtractedFiles) tpxRemove(workFile(name));
    refusedEntry_.clear();
    const std::vector<std::string> names = common::OXUNZIPFILE(&zipOwner_, package, workFolder_, kTpxInfoFile);
    if (names.empty() || common::OXUNZIPFILE(&zipOwner_, package, workFolder_, kTpxCommentFile).empty()) {
        refusedEntry_ = common::OXZIPREFUSEDENTRY(package);
        return false;
    }
    files_ = names;
    comment_ = fs::readFile(workFile(kTpxCommentFile)).value_or(std::string());
    const std::string info = workFile(kTpxInfoFile);
    const auto value = [&](const char* section, const char* key) { return profile::getString(info, section, key, ""); };
    libraryNumber_ = common::trimSpaces(value("DATA", "ILIB"));
    folder1P_ = value("DATA", "1P");
    const std::size_t cut = folder1P_.find_last_of("\\/");
    schematicBase_ = cut == std::string::npos ? std::string() : folder1P_.substr(0, cut);
    folder3P_ = value("DATA", "3P");
    creationDate_ = ctod(value("Author", "Date"));
    author_ = value("Author", "By");
    GETOPTIONS(info);
    return true;
}

// --- check ------------------------------------------------------------------

// Null when the part is listed and could not be extracted (noted).
std::unique_ptr<common::OYZIP> TPX::openNested(const std::string& entry) {
    if (!extractListed(*packageArchive_, entry, workFolder_)) return nullptr;
    return std::make_unique<common::OYZIP>(&zipOwner_, workFile(entry));
}

// Every listed entry extracted into the work folder; a table left out or
// cut would be checked as one the package does not carry.
bool TPX::extractWork(common::OYZIP* archive, std::initializer_list<const char*> entries) {
    if (!archive) return false;
    for (const char* name : entries)
        if (!extractListed(*archive, name, workFolder_)) return false;
    return true;
}

bool TPX::ADDTASK(std::shared_ptr<TPXTASK> task) {
    _XATODO.push_back(std::move(task));
    return true;
}

bool TPX::CHECKDATA() {
    _XATODO.clear();
    // A check run again (the choice cancelled, then asked anew) unpacks
    // again: the extraction would not write over what the last one left.
    boardArchive_.reset();
    libraryArchive_.reset();
    for (const char* name : kTpxExtractedFiles)
        if (std::string(name) != kTpxInfoFile && std::string(name) != kTpxCommentFile) tpxRemove(workFile(name));
    packageArchive_ = std::make_unique<common::OYZIP>(&zipOwner_, packagePath_);
    if (_XLV && !checkBoards()) return false;
    if (_XLILIB && !checkLibrary()) return false;
    if (_XLEIB && !checkEib()) return false;
    if (_XLCABLE && !checkCable()) return false;
    buildSummary();
    return true;
}

bool TPX::checkBoards() {
    progress("Prüfe Subsystem: 'Verteiler' ...");
    boardArchive_ = openNested("V.DTA");
    if (!extractWork(boardArchive_.get(), {"OXATTS.DBF", "OXVDATA.DBF"})) return false;
    const std::string db = tpxFolder(&app::OYDEFAULTS::TPXGETV_DB);
    return CHECKDB(db, "OXATTS.DBF", "OXATTS.TX1", "str(ATTCODE,4)", tpxKeyOf("OXATTS.DBF"), {"ATTDESCR"},
                   kTpxGroupBoards, "Attribute", true, "ATTDESCR") &&
           CHECKDB(db, "OXVDATA.DBF", "OXVDATA.NTX", "LIB + FNAME", tpxKeyOf("OXVDATA.DBF"), {"TEXT1", "TEXT2"},
                   kTpxGroupBoards, "Symbole", false, "FNAME");
}

bool TPX::checkLibrary() {
    progress("Prüfe Subsystem: 'Symbol-Bibliothek' ...");
    libraryArchive_ = openNested("ILIB.DTA");
    if (!extractWork(libraryArchive_.get(), {"OXSL.INI", "OXSLGR.DBF", "OXSLGR.DBT"})) return false;
    const std::string db = tpxFolder(&app::OYDEFAULTS::TPXGETILIB_DB);
    if (!CHECKOSYSTEM(db, "OXSL.INI", 1, "OXSLGR", kTpxGroupLibrary, "Struktur")) return false;
    if (!extractWork(libraryArchive_.get(), {"OXSL.DBF", "OXSL.DBT"})) return false;
    return CHECKDB(db, "OXSL.DBF", "OXSL.IX1", "OZ", tpxKeyOf("OXSL.DBF"),
                   {"DESCR", "DWG", "INSMODE", "VX", "VY", "CONVAL"}, kTpxGroupLibrary, "Symbole", false, "DESCR");
}

bool TPX::checkEib() {
    progress("Prüfe Subsystem: 'EIB' ...");
    const auto eib = openNested("EIB.DTA");
    if (!extractWork(eib.get(), {"OXETS2.DBF", "OXETS2.DBT"})) return false;
    return CHECKDB(tpxFolder(&app::OYDEFAULTS::TPXGET_EIB), "OXETS2.DBF", "OXETS2IX1.NTX", "OZ", tpxKeyOf("OXETS2.DBF"),
                   {"DESCR", "SHORTCUT", "DATA"}, kTpxGroupEib, "Produktdaten", false, "DESCR");
}

bool TPX::checkCable() {
    progress("Prüfe Subsystem: 'Kabel' ...");
    if (!extractWork(openNested("CABLE.DTA").get(), {"CABLE.DBF"})) return false;
    return CHECKDB(tpxFolder(&app::OYDEFAULTS::TPXGET_CABLE), "CABLE.DBF", "CABLE.CIX", "KABEL_ART + KABEL_DIM",
                   tpxKeyOf("CABLE.DBF"), {"MM", "KG", "KWHJEM"}, kTpxGroupCable, "Stammdaten", true);
}

// The summary: the rows of the groups carried, always in this order,
// whatever order the findings arose in.
void TPX::buildSummary() {
    _XARESULT.clear();
    const auto addRow = [this](const char* group, const char* cls) {
        auto head = std::make_shared<TPXTASK>();
        head->_XCSUBSYS = group;
        head->_XCCLASS = cls;
        _XARESULT.push_back({head});
    };
    if (_XLILIB) {
        addRow(kTpxGroupLibrary, "Struktur");
        addRow(kTpxGroupLibrary, "Symbole");
    }
    if (_XLV) {
        addRow(kTpxGroupBoards, "Symbole");
        addRow(kTpxGroupBoards, "Attribute");
    }
    if (_XLEIB) addRow(kTpxGroupEib, "Produktdaten");
    if (_XLCABLE) addRow(kTpxGroupCable, "Stammdaten");
    for (const auto& task : _XATODO) countTask(task);
}

// Counts one finding in its group's row (a row of its own when its group is
// not one the package carries).
void TPX::countTask(const std::shared_ptr<TPXTASK>& task) {
    auto row = std::find_if(_XARESULT.begin(), _XARESULT.end(), [&](const TpxSummaryRow& r) {
        return r.head->_XCSUBSYS == task->_XCSUBSYS && r.head->_XCCLASS == task->_XCCLASS;
    });
    if (row == _XARESULT.end()) row = _XARESULT.insert(_XARESULT.end(), {task});
    if (task->_XSISTATUS == TPXTASK::KSTATUSAPPEND) {
        ++row->added;
        row->head->_XAADDRECS.push_back(task->_XIREC);
    } else if (task->_XSISTATUS == TPXTASK::KSTATUSCOLLISION) {
        ++row->changed;
    } else {
        ++row->incompatible;
    }
}

bool TPX::CHECKOSYSTEM(const std::string& targetFolder, const std::string& iniName, int number,
                       const std::string& itemBase, const std::string& group, const std::string& cls) {
    const classification::OYOSYSTEMS package(workFile(iniName));
    const classification::OYOSYSTEMS target(tpxJoin(targetFolder, iniName));
    const auto own = package.GETOSYSTEMBYINDEX(number);
    const auto theirs = target.GETOSYSTEMBYINDEX(number);
    // A copy without the ordering system cannot be compared: its structure
    // counts as not fitting.
    if (!own || !theirs || own->_XCOZMASK != theirs->_XCOZMASK) {
        auto task = std::make_shared<TPXTASK>();
        task->_XSISTATUS = TPXTASK::KSTATUSCOLLISIONFATAL;
        task->_XCSUBSYS = group;
        task->_XCERRMSG = app::_T("Datenstruktur inkompatibel.");
        task->_XCCLASS = cls;
        return ADDTASK(std::move(task));
    }
    return CHECKDB(
        targetFolder, itemBase + ".DBF", itemBase + "IX1.NTX", "OZ",
        [](const dbf::Table& t) { return t.getString("OZ"); }, {"DESCR", "SHORTCUT", "MACRO", "DATA"}, group, cls);
}

bool TPX::CHECKDB(const std::string& targetFolder, const std::string& table, const std::string& indexFile,
                  const std::string& indexKey, const TpxKeyFunction& key, const std::vector<std::string>& fields,
                  const std::string& group, const std::string& cls, bool temporaryIndex,
                  const std::string& descriptionField) {
    const std::string workIndex = workFile(indexFile);
    // A temporary index of the master data lies in the work folder: the
    // check writes nothing that a check cut off would leave there.
    const std::string targetIndex = temporaryIndex ? workFile("TARGET." + indexFile) : tpxJoin(targetFolder, indexFile);
    // A temporary index is built afresh with this key expression; one of
    // that name beside the master data (an older check's) goes.
    if (temporaryIndex) {
        tpxRemove(workIndex);
        tpxRemove(targetIndex);
        tpxRemove(tpxJoin(targetFolder, indexFile));
    }
    app::OXDBSERVERPTR package, target;
    if (!app::OPENDBSHARED(workFile(table), {{workIndex, indexKey}}, false, package)) return false;
    fs::clearWriteFailure();
    // An index of the master data that could not be built whole would find
    // records missing: the check stops, the box says why.
    if (!app::OPENDBSHARED(tpxJoin(targetFolder, table), {{targetIndex, indexKey}}, false, target) ||
        fs::lastWriteFailure()) {
        app::CLOSEDB(package.get());
        if (target) app::CLOSEDB(target.get());
        return false;
    }
    const std::vector<TpxComparedField> compared = tpxComparedFields(*package, *target, fields);
    const auto addTask = [&](std::int16_t status, std::string message) {
        auto task = std::make_shared<TPXTASK>();
        task->_XSISTATUS = status;
        task->_XIREC = static_cast<std::int32_t>(package->recNo());
        task->_XCSUBSYS = group;
        task->_XCERRMSG = std::move(message);
        task->_XCCLASS = cls;
        (void)ADDTASK(std::move(task));
    };
    for (bool more = package->goTop(); more && !package->eof(); more = package->skip()) {
        const std::string seekValue = key(*package);
        if (!target->seek(seekValue)) {
            addTask(TPXTASK::KSTATUSAPPEND, {});
            continue;
        }
        // Values are compared exactly as stored, padded to their field widths.
        const bool differs = std::any_of(compared.begin(), compared.end(), [&](const TpxComparedField& f) {
            return tpxStoredValue(*package, f.package, f.packageMemo) !=
                   tpxStoredValue(*target, f.target, f.targetMemo);
        });
        if (differs)
            addTask(TPXTASK::KSTATUSCOLLISION,
                    descriptionField.empty() ? seekValue : common::rtrimSpaces(package->getString(descriptionField)));
    }
    app::CLOSEDB(package.get());
    app::CLOSEDB(target.get());
    if (temporaryIndex) {
        tpxRemove(workIndex);
        tpxRemove(targetIndex);
    }
    return true;
}

bool TPX::SETUPLV(gui::ListView& listView) const {
    constexpr int kCharWidth = 6;
    const struct {
        const char* name;
        const char* caption;
        int chars;
        int alignment;
    } columns[] = {{"TPX_SUBSYS", "Subsystem", 15, 0},
                   {"TPX_CLASS", "Klasse", 10, 0},
                   {"TPX_NEW", "Neu", 10, 1},
                   {"TPX_CHANGE", "Geändert", 10, 1},
                   {"TPX_INCOMPATIBLE", "Inkompatibel", 10, 1}};
    for (const auto& c : columns) app::addListColumn(listView, {c.name, c.caption, c.chars * kCharWidth, c.alignment});
    gui::setIconRowHeight(listView);
    return true;
}

bool TPX::RESULT2LV(gui::ListView& listView) {
    listView.deleteAll();
    _XLCANUSESTANDARD = true;
    for (const TpxSummaryRow& row : _XARESULT) {
        gui::ListViewItem item;
        item.texts["TPX_SUBSYS"] = app::_T(row.head->_XCSUBSYS);
        item.texts["TPX_CLASS"] = app::_T(row.head->_XCCLASS);
        item.texts["TPX_NEW"] = std::to_string(row.added);
        item.texts["TPX_CHANGE"] = std::to_string(row.changed);
        item.texts["TPX_INCOMPATIBLE"] = std::to_string(row.incompatible);
        listView.addItem(item);
        if (row.changed + row.incompatible > 0) _XLCANUSESTANDARD = false;
    }
    if (listView.itemCount() > 0) listView.setCurrentItemNo(1);
    return true;
}

// --- record append ----------------------------------------------------------

bool TPX::appendRecord(app::OXDBSERVER& work, app::OXDBSERVER& target) {
    const data::RecordArray record = data::DBF2ARRAY(work);
    fs::clearWriteFailure();
    if (target.appendBlank() && data::ARRAY2DBF(target, record) && target.commit()) return true;
    reportWriteFailure(app::_T(kTpxRecordsNotTaken) + " " + fs::fileNameOf(target.path()), target.path());
    return false;
}

bool TPX::ADDDB(const std::string& targetFolder, const std::string& table, const std::string& indexFile,
                const std::string& indexKey, const std::vector<std::int32_t>& records, TpxRecordHandler handler,
                bool noTarget) {
    app::OXDBSERVERPTR work, target;
    const bool workOpen = indexFile.empty()
                              ? app::OOPEN_DBF(workFile(table), "", true, work)
                              : app::OPENDBSHARED(workFile(table), {{workFile(indexFile), indexKey}}, false, work);
    if (!workOpen) return false;
    if (!noTarget) {
        const std::string targetTable = tpxJoin(targetFolder, table);
        const bool targetOpen = indexFile.empty()
                                    ? app::OOPEN_DBF(targetTable, "", false, target)
                                    : app::OPENDBSHARED(targetTable, {{tpxJoin(targetFolder, indexFile), indexKey}},
                                                        false, target, true);
        if (!targetOpen) {
            app::CLOSEDB(work.get());
            return false;
        }
    }
    for (const std::int32_t recno : records) {
        if (installFailed_) break;
        if (!work->goTo(static_cast<std::uint32_t>(recno))) continue;
        if (handler)
            (void)(this->*handler)(*work, target.get());
        else if (target)
            (void)appendRecord(*work, *target);
    }
    app::CLOSEDB(work.get());
    if (target) app::CLOSEDB(target.get());
    return true;
}

bool TPX::extractListed(common::OYZIP& archive, const std::string& entry, const std::string& target) {
    // A symbol need not have every kind of file: only an entry the archive
    // lists and that could not be extracted counts as a failure.
    const std::vector<std::string> names = common::OXUNZIPFILE(&zipOwner_, archive._XCZIPFILE, target, "");
    const bool listed = std::any_of(names.begin(), names.end(),
                                    [&](const std::string& n) { return fs::equalNoCase(n, entry); });
    fs::clearWriteFailure();
    if (!listed || archive.UNZIPFILE(entry, target)) return true;
    // What is not unpacked is missing from the installation: it goes back.
    installFailed_ = true;
    if (archive.TOOLARGE()) {
        reportImportError(app::_T(zip::kUnpackTooLarge, "MBOX") + " " + entry);
        return false;
    }
    // The file that could not be written and why, where the disk said so.
    std::string text = app::_T(kTpxUnzipFailed) + " " + entry;
    const auto failure = fs::takeWriteFailure();
    text += "\r\n" + (!failure || failure->file.empty() ? fs::join(target, entry).string() : failure->file);
    if (failure)
        if (const std::string why = app::writeFailureReason(failure->error); !why.empty()) text += ": " + why;
    reportImportError(text);
    return false;
}

bool TPX::ADDDBCALLBACK_ILIB(app::OXDBSERVER& work, app::OXDBSERVER* target) {
    // The library number names a folder: anything but a plain name is refused.
    if (!target || !app::isPlainPackageName(libraryNumber_)) return false;
    if (!appendRecord(work, *target)) return false;
    const std::string root = tpxFolder(&app::OYDEFAULTS::TPXGETILIB_ILIB);
    const std::string folder = tpxJoin(root, libraryNumber_);
    if (!libraryArchive_ || !tpxStaysBelow(root, folder)) {
        reportImportError(app::_T(kTpxBadFolder) + " " + folder);
        return true;
    }
    noteFoldersMade(root, folder);
    if (!zip::createFoldersBelow(root, folder)) {
        reportWriteFailure(app::_T(kTpxBadFolder), folder);
        return false;
    }
    const std::string dwg = common::trimSpaces(work.getString("DWG"));
    // Of the symbol's bitmaps only the 40-pixel one is taken.
    const char* const suffixes[] = {".DWG", ".SLD", "_40.BMP"};
    std::vector<std::string> names;
    for (const char* suffix : suffixes) names.push_back(fs::fileNameOf(dwg + suffix));
    const std::string into = asideFor(folder, names);
    if (into.empty()) return false;
    for (const char* suffix : suffixes)
        if (!extractListed(*libraryArchive_, dwg + suffix, into)) return false;
    return true;
}

bool TPX::ADDDBCALLBACK_V(app::OXDBSERVER& work, app::OXDBSERVER* target) {
    const std::string fname = common::trimSpaces(work.getString("FNAME"));
    std::string sub;
    // A name without a folder is unusable; a folder part leading elsewhere
    // ("..", a root, a drive) is refused the same way.
    if (!target || fname.empty() || fname.find('\\') == std::string::npos || !tpxPlainSubfolder(fname, sub))
        return false;
    if (!appendRecord(work, *target)) return false;
    const std::string lib = common::trimSpaces(work.getString("LIB"));
    std::string base, prefix;
    if (lib == "1P") {
        base = tpxFolder(&app::OYDEFAULTS::TPXGETV_1P);
        prefix = common::OXZIPSTOREDFOLDER(folder1P_);
    } else if (lib == "3P") {
        base = tpxFolder(&app::OYDEFAULTS::TPXGETV_3P);
        prefix = common::OXZIPSTOREDFOLDER(folder3P_);
    }
    // Without a schematic folder of its own the record has no place for its drawings.
    if (base.empty() || !boardArchive_) return true;
    const std::string folder = sub.empty() ? base : tpxJoin(base, sub);
    if (!sub.empty() && !tpxStaysBelow(base, folder)) {
        reportImportError(app::_T(kTpxBadFolder) + " " + folder);
        return true;
    }
    noteFoldersMade(base, folder);
    if (!zip::createFoldersBelow(base, folder)) {
        reportWriteFailure(app::_T(kTpxBadFolder), folder);
        return false;
    }
    std::vector<std::string> names;
    for (const char* ext : {".DWG", ".SLD"}) names.push_back(fs::fileNameOf(fs::normalizeSeparators(fname + ext)));
    const std::string into = asideFor(folder, names);
    if (into.empty()) return false;
    for (const char* ext : {".DWG", ".SLD"})
        if (!extractListed(*boardArchive_, prefix + fname + ext, into)) return false;
    return true;
}

bool TPX::ADDDBCALLBACK_CABLE(app::OXDBSERVER& work, app::OXDBSERVER*) {
    if (!cableData_) return false;
    cables::OXKABELARTPTR type = cableData_->SEEKKABELARTLITERAL(work.getString("KABEL_ART"));
    if (type->_XCKABEL_ART.empty()) {
        // A type the master data lacks gets the next free number.
        type->_XCKABEL_ART = work.getString("KABEL_ART");
        cableData_->ADDKABEL(type);
    }
    type->ADDDIM(cables::OXKABELDIM::INIT(&work));
    return true;
}

// --- installation -----------------------------------------------------------

bool TPX::STAGEPROJECT(std::uintptr_t owner) {
    stageFolder_.clear();
    stagedNames_.clear();
    if (!packageArchive_) return true;
    const std::string stage = workFile("PROJECT.STG");
    std::error_code ec;
    stdfs::remove_all(stage, ec);
    if (!common::OXDIRMAKE(stage) || !common::ISDIR(stage)) {
        (void)app::MBOX(owner, app::_T(kTpxBadFolder) + " " + stage, app::_T("Fehler", "MBOX"),
                        gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    fs::clearWriteFailure();
    std::vector<std::string> names = packageArchive_->UNZIP(stage);
    if (packageArchive_->TOOLARGE()) {
        stdfs::remove_all(stage, ec);
        (void)app::MBOX(owner, app::_T(zip::kUnpackTooLarge, "MBOX") + " " + packagePath_, app::_T("Fehler", "MBOX"),
                        gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    // Every entry the package lists must be there before the project is
    // emptied: one that could not be written would be lost with it. The
    // box says why from the write the unpacking saw fail.
    // Entries with a folder or leaving it are refused by the extraction and
    // reported after the install, as before.
    for (const std::string& name : common::OXUNZIPFILE(&zipOwner_, packagePath_, stage, "")) {
        if (!app::isPlainPackageName(name) || fs::fileExists(fs::join(stage, name).string())) continue;
        stdfs::remove_all(stage, ec);
        std::string text = app::_T(kTpxUnzipFailed) + " " + name;
        if (const auto failure = fs::takeWriteFailure())
            if (const std::string why = app::writeFailureReason(failure->error); !why.empty()) text += ": " + why;
        (void)app::MBOX(owner, text + "\r\n" + packagePath_, app::_T("Fehler", "MBOX"),
                        gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return false;
    }
    stageFolder_ = stage;
    stagedNames_ = std::move(names);
    return true;
}

bool TPX::INSTALLPROJECT() {
    std::vector<std::string> names;
    if (!stageFolder_.empty()) {
        // Moved where the folders share a file system, else copied.
        // A copy goes to a name of its own first: no file stands half
        // written under its name.
        std::error_code ec;
        for (stdfs::directory_iterator it(stageFolder_, ec), end; !ec && it != end && !installFailed_;
             it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const stdfs::path to = stdfs::path(projectFolder_) / it->path().filename();
            std::error_code moved;
            stdfs::rename(it->path(), to, moved);
            fs::clearWriteFailure();
            if (moved && !common::COPYFILE32(it->path().string(), to.string(), false))
                reportWriteFailure(app::_T(kTpxImportCopyFailed) + " " + it->path().filename().string(), to.string());
        }
        stdfs::remove_all(stageFolder_, ec);
        if (installFailed_) {
            stageFolder_.clear();
            return false;
        }
        stageFolder_.clear();
        names = std::move(stagedNames_);
    } else if (packageArchive_) {
        names = packageArchive_->UNZIP(projectFolder_);
        if (packageArchive_->TOOLARGE()) {
            reportImportError(app::_T(zip::kUnpackTooLarge, "MBOX") + " " + packagePath_);
            tpxRemove(projectFile("ILIB.DTA"));
            return false;
        }
    }
    for (const std::string& name : names)
        if (!fs::fileExists(projectFile(fs::fileNameOf(fs::normalizeSeparators(name)))))
            reportImportError(app::_T(kTpxUnzipFailed) + " " + name);
    // The library travels on into the master data, never into the project.
    tpxRemove(projectFile("ILIB.DTA"));
    return !installFailed_;
}

namespace {

// Where the standard installation appends the records of a summary row.
struct TpxStandardTarget {
    const char* group;
    const char* cls;
    const std::string& (app::OYDEFAULTS::*folder)() const;
    const char* table;
    const char* index;
    const char* key;
    TpxRecordHandler handler;
};

const TpxStandardTarget kTpxStandardTargets[] = {
    {kTpxGroupLibrary, "Struktur", &app::OYDEFAULTS::TPXGETILIB_DB, "OXSLGR.DBF", "OXSLGRIX1.NTX", "OZ", nullptr},
    {kTpxGroupLibrary, "Symbole", &app::OYDEFAULTS::TPXGETILIB_DB, "OXSL.DBF", "OXSL.IX1", "OZ",
     &TPX::ADDDBCALLBACK_ILIB},
    {kTpxGroupBoards, "Attribute", &app::OYDEFAULTS::TPXGETV_DB, "OXATTS.DBF", "", "", nullptr},
    {kTpxGroupBoards, "Symbole", &app::OYDEFAULTS::TPXGETV_DB, "OXVDATA.DBF", "OXVDATA.NTX", "LIB + FNAME",
     &TPX::ADDDBCALLBACK_V},
    {kTpxGroupEib, "Produktdaten", &app::OYDEFAULTS::TPXGET_EIB, "OXETS2.DBF", "OXETS2IX1.NTX", "OZ", nullptr},
    {kTpxGroupCable, "Stammdaten", &app::OYDEFAULTS::TPXGET_CABLE, "CABLE.DBF", "", "", &TPX::ADDDBCALLBACK_CABLE},
};

const TpxStandardTarget* tpxStandardTarget(const TPXTASK& head) {
    for (const TpxStandardTarget& t : kTpxStandardTargets)
        if (head._XCSUBSYS == t.group && head._XCCLASS == t.cls) return &t;
    return nullptr;
}

bool tpxIsCableTarget(const TpxStandardTarget& t) { return t.handler == &TPX::ADDDBCALLBACK_CABLE; }

}  // namespace

bool TPX::INSTALLSOFT2STANDARD() {
    // The library number names the folder the symbols go to: a package
    // naming anything but a plain folder brings no library records at all.
    const bool libraryUsable = app::isPlainPackageName(libraryNumber_);
    bool libraryRefused = false;
    for (const TpxSummaryRow& row : _XARESULT) {
        if (installFailed_) break;
        const TPXTASK& head = *row.head;
        if (head._XAADDRECS.empty()) continue;
        const TpxStandardTarget* t = tpxStandardTarget(head);
        if (!t) continue;
        const std::string table = t->table;
        if (t->group == std::string(kTpxGroupLibrary) && !libraryUsable) {
            if (!libraryRefused) reportImportError(app::_T(kTpxBadLibrary) + " " + libraryNumber_);
            libraryRefused = true;
            continue;
        }
        // The table grows aside, its memo and index with it.
        std::vector<std::string> names = {table, table.substr(0, table.size() - 4) + ".DBT"};
        if (*t->index) names.push_back(t->index);
        const std::string folder = asideFor(tpxFolder(t->folder), names);
        if (folder.empty()) break;
        fs::clearWriteFailure();
        bool ok = true;
        if (tpxIsCableTarget(*t)) {
            cableData_ = std::make_shared<cables::OXKABELSTAMM>(tpxJoin(folder, table));
            cableData_->INIT();
            ok = ADDDB(folder, table, "", "", head._XAADDRECS, t->handler, true);
            // The master data showed its own box; the import names the table.
            if (ok && !cableData_->SAVE2DB())
                reportWriteFailure(app::_T(kTpxRecordsNotTaken) + " " + table, tpxJoin(folder, table));
            cableData_.reset();
        } else {
            ok = ADDDB(folder, table, t->index, t->key, head._XAADDRECS, t->handler);
        }
        // A page of an index the engine could not write and went on without.
        if (ok && !installFailed_ && fs::lastWriteFailure())
            reportWriteFailure(app::_T(kTpxRecordsNotTaken) + " " + table, tpxJoin(folder, table));
        if (ok || installFailed_) continue;
        // A table that cannot be opened is passed over; one that a write
        // of its opening failed on stops the installation.
        if (fs::lastWriteFailure())
            reportWriteFailure(app::_T(kTpxRecordsNotTaken) + " " + table, tpxJoin(folder, table));
        else
            reportImportError(app::_T(kTpxRecordsNotTaken) + " " + table);
    }
    return !installFailed_;
}

// The package's symbol library unpacked into the library folder of the
// import folder "CAD_ILIB/<number>"; a fault is counted in the error text.
void TPX::installLibrary(const std::string& folder) {
    const std::string libraries = tpxJoin(folder, "CAD_ILIB");
    const std::string library = tpxJoin(libraries, libraryNumber_);
    if (!app::isPlainPackageName(libraryNumber_) || !tpxStaysBelow(libraries, library)) {
        reportImportError(app::_T(kTpxBadLibrary) + " " + libraryNumber_);
    } else if (!zip::createFoldersBelow(folder, library)) {
        reportWriteFailure(app::_T(kTpxBadFolder), library);
    } else if (libraryArchive_) {
        fs::clearWriteFailure();
        const std::vector<std::string> names = libraryArchive_->UNZIP(library);
        if (libraryArchive_->TOOLARGE()) {
            reportImportError(app::_T(zip::kUnpackTooLarge, "MBOX") + " ILIB.DTA");
            installFailed_ = true;
        } else {
            // An entry the extraction refused is said; one the disk refused stops the installation.
            const auto failure = fs::lastWriteFailure();
            for (const std::string& name : names) {
                const std::string file = tpxJoin(library, fs::fileNameOf(fs::normalizeSeparators(name)));
                if (fs::fileExists(file)) continue;
                if (!failure) {
                    reportImportError(app::_T(kTpxUnzipFailed) + " " + name);
                    continue;
                }
                // The file the disk refused is named, not the first one missing after it.
                const std::string failed = failure->file.empty() ? file : failure->file;
                reportWriteFailure(app::_T(kTpxUnzipFailed) + " " + fs::fileNameOf(failed), failed);
                break;
            }
        }
        for (const char* name : kTpxLibraryTables) tpxRemove(tpxJoin(library, name));
    }
}

bool TPX::INSTALLSOFT2REDIR() {
    const app::OYSETUP* setup = app::appObject();
    const std::string packageRoot = tpxJoin(setup ? setup->CDATA() : std::string(), "TPX");
    // The first number whose folder does not exist yet; earlier imports stay.
    std::string folder;
    for (int n = 1;; ++n) {
        importName_ = "IMPORT" + std::to_string(n);
        folder = tpxJoin(packageRoot, importName_);
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0) break;
    }
    if (units_) {
        noteFoldersMade(setup ? setup->CDATA() : std::string(), packageRoot);
        units_->importFolder = folder;
    }
    if (!common::OXDIRMAKE(folder) || !common::ISDIR(folder)) {
        reportWriteFailure(app::_T(kTpxBadFolder), folder);
        return false;
    }
    progress("Importiere Subsystem 'Symbol-Bibliothek' ...");
    if (_XLILIB) installLibrary(folder);
    if (installFailed_) return false;
    const std::string db = tpxJoin(folder, "DB");
    if (!common::OXDIRMAKE(db) || !common::ISDIR(db)) {
        reportWriteFailure(app::_T(kTpxBadFolder), db);
        return false;
    }
    std::vector<const char*> tables;
    if (_XLILIB) tables.insert(tables.end(), std::begin(kTpxLibraryTables), std::end(kTpxLibraryTables));
    if (_XLV) tables.insert(tables.end(), {"OXATTS.DBF", "OXVDATA.DBF"});
    if (_XLEIB) tables.insert(tables.end(), {"OXETS2.DBF", "OXETS2.DBT"});
    if (_XLCABLE) tables.push_back("CABLE.DBF");
    // A file the package did not carry (a memo file of a table without
    // memos) is no failure; one that is there and could not be copied is.
    for (const char* name : tables) {
        fs::clearWriteFailure();
        if (fs::fileExists(workFile(name)) && !common::COPYFILE32(workFile(name), tpxJoin(db, name), false)) {
            reportWriteFailure(app::_T(kTpxImportCopyFailed) + " " + name, tpxJoin(db, name));
            return false;
        }
    }
    fs::clearWriteFailure();
    if (_XLV && boardArchive_ && !boardArchive_->UNZIPDIR(schematicBase_, folder, true)) {
        // Entries the extraction refuses (leaving their folder) are said;
        // a write the disk refused stops the installation.
        const auto failure = fs::lastWriteFailure();
        if (boardArchive_->TOOLARGE()) {
            reportImportError(app::_T(zip::kUnpackTooLarge, "MBOX") + " V.DTA");
            installFailed_ = true;
        } else if (failure) {
            reportWriteFailure(app::_T(kTpxUnzipFailed) + " V.DTA", failure->file.empty() ? folder : failure->file);
        } else {
            reportImportError(app::_T(kTpxUnzipFailed) + " V.DTA");
        }
        if (installFailed_) return false;
    }
    fs::clearWriteFailure();
    app::OYINIFILE tpx(projectFile("TPX.INI"));
    bool written = true;
    for (const char* key : {"ILIB", "VERT", "EIB", "CABLE"}) written = written && tpx.PUTDATA("TPX", key, importName_);
    if (!written) {
        reportWriteFailure(app::_T(kTpxIniNotWritten) + " TPX.INI", projectFile("TPX.INI"));
        return false;
    }
    if (app::OYSETUP* s = app::appObject(); s && s->_XODEFAULTS) (void)s->_XODEFAULTS->LOADFROMFILE();
    return true;
}

}  // namespace tamo::exchange
