#include "app/tables/oopendbf.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>

#include <filesystem>
#include <thread>

#include <unistd.h>

#include "app/storage/tablerecovery.h"
#include "app/storage/tableset.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "common/date.h"
#include "common/error.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::app {

namespace {

// The tables stand below the translator and the message box: they speak to
// the user through the settings links.
SettingsLinks& user() { return settingsLinks(); }

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

constexpr std::uint32_t kQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;
constexpr std::uint32_t kNotice = gui::MB_OK | gui::MB_ICONWARNING | gui::MB_TASKMODAL;

// A Yes/No question with the question icon, texts already translated; true for Yes.
bool askRetry(const std::string& text) {
    return user().showMessage(text, user().translateIn("Anfrage"), kQuestion, true) == gui::IDYES;
}

OpenFailure g_failure;

void failed(dbf::Cause cause, const std::string& file, const std::string& detail) {
    g_failure = {cause == dbf::Cause::None ? dbf::Cause::Other : cause, file, detail};
}

// The prompt as it stands, and the cause on a line of its own.
std::string retryText(const char* head, const std::string& path, const char* tail, const std::string& cause = {}) {
    std::string text = user().translateIn(head) + " " + path + "\r\n" + user().translateIn(tail);
    if (!cause.empty()) text += "\r\n" + cause;
    return text;
}

// A missing table in an existing folder that takes no new files could not be created.
dbf::Cause missingCause(const std::string& table) {
    std::string folder = fs::folderOf(fs::resolvePath(table).string());
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return dbf::Cause::Missing;
    const dbf::Cause cause = folderCause(folder);
    return cause == dbf::Cause::None ? dbf::Cause::Missing : cause;
}

// True when something stands under this (already resolved) path.
bool isFile(const std::string& resolved) {
    std::error_code ec;
    return !resolved.empty() && std::filesystem::exists(resolved, ec);
}

// An index file that exists but has no usable header counts as missing.
bool indexUsable(const std::string& file, std::string* why = nullptr) {
    return fs::fileExists(file) && dbf::indexFileValid(fs::resolvePath(file).string(), why);
}

}  // namespace

const OpenFailure& lastOpenFailure() { return g_failure; }

std::string causeText(dbf::Cause cause, const std::string& detail) {
    using dbf::Cause;
    switch (cause) {
    case Cause::None: return {};
    case Cause::Missing: return user().translateIn("Die Datei fehlt.");
    case Cause::NoPermission: return user().translateIn("Keine Berechtigung für diese Datei.");
    case Cause::FolderReadOnly: return user().translateIn("Das Verzeichnis ist schreibgeschützt.");
    case Cause::InUse: return user().translateIn("Die Tabelle ist an einem anderen Arbeitsplatz geöffnet.");
    case Cause::DamagedHeader: return user().translateIn("Der Dateikopf der Tabelle ist beschädigt.");
    case Cause::DamagedFieldList: return user().translateIn("Die Feldliste der Tabelle ist beschädigt.");
    case Cause::Truncated: return user().translateIn("Die Tabellendatei ist abgeschnitten.");
    case Cause::MemoMissing: return user().translateIn("Die Memodatei fehlt.");
    case Cause::MemoDamaged: return user().translateIn("Die Memodatei ist beschädigt.");
    case Cause::IndexNoHeader: return user().translateIn("Die Index-Datei hat keinen gültigen Dateikopf.");
    case Cause::IndexDamaged: return user().translateIn("Die Index-Datei ist beschädigt.");
    case Cause::IndexStale: return user().translateIn("Die Index-Datei passt nicht zum Inhalt der Tabelle.");
    case Cause::IndexForeign: return user().translateIn("Die Index-Datei gehört nicht zu dieser Tabelle.");
    case Cause::TableLocked: return user().translateIn("Die Tabelle ist z.Z. gesperrt.");
    case Cause::LinkRefused:
        return user().translateIn("Die Datei ist eine Verknüpfung, über die nicht geschrieben werden darf.");
    case Cause::NotInCodePage: return user().translateIn("Die Tabelle kann ein Zeichen dieses Textes nicht speichern.");
    case Cause::TooLong: return user().translateIn("Der Text ist länger als sein Feld in der Tabelle.");
    case Cause::DiskFull: return user().translateIn("Der Datenträger ist voll.", "MBOX");
    case Cause::IoFailure: return user().translateIn("Ein-/Ausgabefehler.", "MBOX");
    case Cause::Other: break;
    }
    return detail;
}

// Raised with the cause in words and the engine's text behind it, so that the
// error log names what is damaged.
namespace {

std::mutex& openHandlesMutex() {
    static std::mutex m;
    return m;
}
std::set<OXDBSERVER*>& openHandles() {
    static std::set<OXDBSERVER*> handles;
    return handles;
}

}  // namespace

OXDBSERVER::OXDBSERVER() {
    std::lock_guard<std::mutex> g(openHandlesMutex());
    openHandles().insert(this);
}
OXDBSERVER::~OXDBSERVER() {
    std::lock_guard<std::mutex> g(openHandlesMutex());
    openHandles().erase(this);
}
OXDBSERVER::OXDBSERVER(OXDBSERVER&& other) noexcept : dbf::Table(std::move(other)) {
    std::lock_guard<std::mutex> g(openHandlesMutex());
    openHandles().insert(this);
}
OXDBSERVER& OXDBSERVER::operator=(OXDBSERVER&& other) noexcept {
    dbf::Table::operator=(std::move(other));
    return *this;
}

bool COMMITALLTABLES() {
    std::lock_guard<std::mutex> g(openHandlesMutex());
    bool ok = true;
    for (OXDBSERVER* t : openHandles())
        if (t->isOpen() && !t->flush()) ok = false;
    return ok;
}

void CLOSETABLESIN(const std::string& folder) {
    std::lock_guard<std::mutex> g(openHandlesMutex());
    for (OXDBSERVER* t : openHandles())
        if (t->isOpen() && fs::equalPaths(fs::folderOf(t->path()), folder)) t->close();
}

void OXDBSERVER::raiseIfBroken(const char* operation) const {
    if (status() == dbf::Status::Damaged || status() == dbf::Status::IoError) {
        const std::string why = causeText(cause(), lastError());
        throw Error(why == lastError() ? why : why + " (" + lastError() + ")", "data", operation, 0, path());
    }
}

bool OXDBSERVER::moved(bool result) {
    const int order = damagedIndex();
    if (order == 0 || status() != dbf::Status::IndexMismatch) return result;
    const std::string file = indexFile(order);
    const std::string detail = lastError();
    // As for a missing index: built anew where this handle may write.
    const bool rebuilt = !isReadOnly() && rebuildIndex(order);
    app::settingsLinks().debugOutput("Index damaged: " + detail + (rebuilt ? " (rebuilt)" : ""));
    std::string text = user().translateIn("Index-Datei") + " " + file + "\r\n" + causeText(dbf::Cause::IndexDamaged);
    if (rebuilt) text += "\r\n" + user().translateIn("Die Index-Datei wurde neu aufgebaut.");
    throw Error(text + " (" + detail + ")", "data", "INDEX", 0, file);
}

int OXDBSERVER::fieldPosOf(const FieldRef& field) const {
    if (const int* pos = std::get_if<int>(&field)) return (*pos >= 1 && *pos <= fieldCount()) ? *pos : 0;
    return fieldPos(std::get<std::string>(field));
}

bool OXDBSERVER::writable() const {
    if (!isReadOnly()) return true;
    TELLREADONLY(path());
    return false;
}

bool OXDBSERVER::FIELDPUT(const FieldRef& field, const Value& value) {
    const int pos = fieldPosOf(field);
    if (pos == 0) return false;
    if (!writable()) return false;
    if (putField(pos, value)) return true;
    raiseIfBroken("FIELDPUT");
    return false;
}

bool OXDBSERVER::PUTPATH(const FieldRef& field, const std::string& path) {
    const int pos = fieldPosOf(field);
    if (pos == 0) return false;
    if (!writable()) return false;
    if (putStringExact(pos, path)) return true;
    raiseIfBroken("PUTPATH");
    return false;
}

bool OXDBSERVER::PUTFITTING(const std::vector<std::pair<std::string, Value>>& values) {
    for (const auto& [name, value] : values) {
        const int pos = fieldPosOf(name);
        if (pos == 0) return false;
        const dbf::FieldDef& f = this->field(pos);
        if (value.isText() && f.type == 'C' && cp::utf8Length(value.text()) > static_cast<std::size_t>(f.length))
            return false;
        if (!FIELDPUT(name, value)) return false;
    }
    return true;
}

bool OXDBSERVER::putField(int pos, const Value& value) {
    const char type = this->field(pos).type;
    switch (type) {
    case 'M': return putMemo(pos, value.isNil() ? std::string() : value.textOr(num::toText(value.numberOr(), 0)));
    case 'N':
        if (value.isText()) return putNumber(pos, num::val(value.text()));
        return putNumber(pos, value.numberOr(0));
    case 'L':
        if (value.isText()) return putLogical(pos, value.text() == "T" || value.text() == "1");
        return putLogical(pos, value.logicalOr(false));
    case 'D':
        if (value.isDate()) return putDate(pos, value.date().isEmpty() ? std::string() : value.date().dtos());
        return putDate(pos, value.textOr());
    default:
        if (value.isNumber()) return putString(pos, num::toText(value.number(), this->field(pos).decimals));
        if (value.isLogical()) return putString(pos, value.logical() ? "T" : "F");
        if (value.isDate()) return putString(pos, value.date().dtos());
        return putString(pos, value.textOr());
    }
}

Value OXDBSERVER::FIELDGET(const FieldRef& field) {
    const int pos = fieldPosOf(field);
    if (pos == 0) return {};
    switch (this->field(pos).type) {
    case 'M': {
        std::string memo = getMemo(pos);
        raiseIfBroken("FIELDGET");
        return Value(std::move(memo));
    }
    case 'N': return Value(getNumber(pos));
    case 'L': return Value(getLogical(pos));
    case 'D': return Value(Date::stod(getDate(pos)));
    default: return Value(getString(pos));
    }
}

bool OXDBSERVER::PUTDATA(const std::vector<std::pair<FieldRef, Value>>& pairs, bool append) {
    if (!writable()) return false;
    if (append && !appendBlank()) return false;
    if (!rlock()) return false;
    bool ok = true;
    for (const auto& [field, value] : pairs) ok = FIELDPUT(field, value) && ok;
    ok = commit() && ok;
    unlock();
    if (!ok) raiseIfBroken("PUTDATA");
    return ok;
}

namespace {

// The retry prompt of a record (or, with `wholeTable`, of the table) another
// workstation holds; true when the user wants to try again.
bool askRetryLocked(const std::string& table, const std::string& recordText, bool wholeTable) {
    const std::string quoted = recordText.empty() ? std::string() : "'" + recordText + "'";
    const std::string text = wholeTable ? "Datenbank: " + table + ":\r\nz.Z. gesperrt.\r\nWiederholen ?"
                                        : "Datenbank: " + table + ":\r\nDatensatz " + quoted +
                                              " z.Z. gesperrt.\r\nWiederholen ?";
    return user().showMessage(text, "Anfrage", kQuestion) == gui::IDYES;
}

}  // namespace

bool OXDBSERVER::LOCKREC(const std::string& recordText, bool silent) {
    // A table open for reading takes no lock: no retry helps there.
    if (isReadOnly()) return silent ? false : writable();
    for (;;) {
        if (rlock()) return true;
        if (silent) return false;
        // Under a lock on the whole table no record can be had: the table is named.
        if (!askRetryLocked(path(), recordText, cause() == dbf::Cause::TableLocked)) return false;
    }
}

bool OXDBSERVER::APPENDWITHLOCK(const std::string& recordText) {
    if (!writable()) return false;
    for (;;) {
        // The append locks the new record itself.
        if (appendBlank()) return true;
        if (status() != dbf::Status::Locked) return false;
        // What cannot be had is the new record: it is named.
        if (!askRetryLocked(path(), recordText, false)) return false;
    }
}

bool OXDBSERVER::DELETEWITHLOCK() {
    if (!LOCKREC()) return false;
    return deleteRecord();
}

bool OXDBSERVER::DELETEWITHLOCK(const Condition& forCond, const Condition& whileCond, std::optional<long> nextCount) {
    if (!forCond && !whileCond && !nextCount) return DELETEWITHLOCK();
    if (!LOCKREC()) return false;
    if (forCond && !whileCond && !nextCount) goTop();
    long left = nextCount.value_or(-1);
    bool all = true;
    while (!eof() && left != 0) {
        if (whileCond && !whileCond()) break;
        if (!forCond || forCond()) {
            // Records held by another workstation are left alone.
            if (!(rlock(recNo()) && deleteRecord() && commit())) {
                raiseIfBroken("DELETE");
                all = false;
            }
        }
        if (left > 0) --left;
        if (!skip(1)) break;
    }
    raiseIfBroken("DELETE");
    return all;
}

bool OOPEN_DBF(const std::string& table, const std::string& index, bool shared, OXDBSERVERPTR& out, bool silent) {
    app::settingsLinks().debugOutput("FileOPEN: " + table);
    g_failure = {};
    // A structure upgrade that was cut off is undone before anyone reads the table.
    recoverTable(table);
    OXDBSERVERPTR db;
    for (;;) {
        // Resolved once per try: each resolution may have to look through the folder.
        const std::string path = fs::resolvePath(table).string();
        // A change cut off in the folder that the recovery could not undo yet
        // left its bytes in the table: nobody reads them. The user waits for
        // the other workstation, or gives up.
        if (const TableSetLeft left = tableSetLeftUndone(fs::folderOf(path), path); left != TableSetLeft::None) {
            const bool readOnly = left == TableSetLeft::FolderReadOnly;
            failed(readOnly ? dbf::Cause::FolderReadOnly : dbf::Cause::TableLocked, table,
                   "a cut-off change in its folder is not undone yet");
            const std::string cause = user().translateIn(
                readOnly ? "Eine abgebrochene Änderung dieser Tabellen kann nicht zurückgenommen werden: das "
                           "Verzeichnis ist schreibgeschützt."
                         : "Eine abgebrochene Änderung dieser Tabellen ist noch nicht zurückgenommen: eine von ihnen "
                           "ist an einem anderen Arbeitsplatz gesperrt.");
            if (silent || !askRetry(retryText("Kann Datenbank", table, "nicht öffnen, Wiederholen ?", cause)))
                return false;
            recoverTable(table);
            continue;
        }
        if (!isFile(path)) {
            const dbf::Cause cause = missingCause(table);
            failed(cause, table,
                   cause == dbf::Cause::Missing          ? "file not found"
                   : cause == dbf::Cause::FolderReadOnly ? "folder not writable"
                                                         : "folder takes no new file");
            // It could only be made there, and the folder takes nothing new: no retry helps.
            if (cause == dbf::Cause::FolderReadOnly) {
                if (!silent) TELLREADONLY(path);
                return false;
            }
            if (silent || !askRetry(retryText("Datenbank", table, "nicht gefunden, Wiederholen ?", causeText(cause))))
                return false;
            continue;
        }
        db = std::make_unique<OXDBSERVER>();
        if (db->open(path, shared ? dbf::Share::Shared : dbf::Share::Exclusive)) break;
        if (db->cause() == dbf::Cause::NoPermission) {
            // Readable but not writable: shared, it opens for reading; an
            // exclusive open is there to write, and no retry changes that.
            const std::string error = db->lastError();
            auto reader = std::make_unique<OXDBSERVER>();
            if (reader->open(path, dbf::Share::Shared, std::nullopt, true)) {
                if (shared) {
                    db = std::move(reader);
                    break;
                }
                reader->close();
                failed(dbf::Cause::NoPermission, table, error);
                if (!silent) TELLREADONLY(path);
                return false;
            }
        }
        failed(db->cause(), table, db->lastError());
        std::string cause = causeText(db->cause(), db->lastError());
        // A damaged file stays damaged however often it is tried: what the
        // user can do about it.
        using dbf::Cause;
        const Cause c = db->cause();
        if (c == Cause::DamagedHeader || c == Cause::DamagedFieldList || c == Cause::Truncated ||
            c == Cause::MemoMissing || c == Cause::MemoDamaged)
            cause += "\r\n" + user().translateIn(
                                  "Die Tabelle bleibt unverändert. Ersetzen Sie die Datei aus einer Datensicherung "
                                  "und antworten Sie dann mit Ja; Nein bricht ab.");
        db.reset();
        if (silent || !askRetry(retryText("Kann Datenbank", table, "nicht öffnen, Wiederholen ?", cause))) return false;
    }
    // A table a running change of this process keeps a journal of.
    attachTableSetJournal(*db);
    if (db->uncountedRecords() > 0) {
        const std::string n = std::to_string(db->uncountedRecords());
        app::settingsLinks().debugOutput("Records after the count taken in: " + n + " in " + table);
        if (!silent)
            user().showMessage(
                user().translateIn("Datenbank") + " " + table + "\r\n" + n + " " +
                    user().translateIn("Datensätze hinter der Satzzahl des Dateikopfs gefunden und übernommen."),
                user().translateIn("Info"), kNotice, true);
    }
    if (!isBlank(index)) {
        for (;;) {
            std::string why;
            const std::string file = fs::resolvePath(index).string();
            if (isFile(file) && dbf::indexFileValid(file, &why)) {
                // A stale, unfinished or damaged index is rebuilt before anyone reads it.
                if (!db->openIndex(file, true)) {
                    // An index that does not belong to the table is not handed out half-attached.
                    failed(db->cause(), index, db->lastError());
                    return false;
                }
                break;
            }
            const dbf::Cause cause = isFile(file) ? dbf::Cause::IndexNoHeader : dbf::Cause::Missing;
            failed(cause, index, why.empty() ? "file not found" : why);
            if (silent || !askRetry(retryText("Index-Datei", index, "nicht gefunden, Wiederholen ?", causeText(cause))))
                return false;
        }
    }
    out = std::move(db);
    return true;
}

namespace {

// A table in a folder that takes no files, whose indexes are missing: opened
// for reading, with the indexes built for this run in a private folder.
bool openWithPrivateIndexes(const std::string& table, const std::vector<IndexSpec>& indexes, OXDBSERVERPTR& out) {
    OXDBSERVERPTR db;
    if (!OOPEN_DBF(table, "", true, db)) return false;
    // Gone with the program.
    static struct PrivateFolder {
        std::filesystem::path dir;
        ~PrivateFolder() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } folder;
    std::error_code ec;
    if (folder.dir.empty())
        folder.dir = std::filesystem::temp_directory_path(ec) / ("tamo-indexes-" + std::to_string(::getpid()));
    const auto& dir = folder.dir;
    std::filesystem::create_directories(dir, ec);
    for (const auto& [file, expr] : indexes) {
        const auto target = fs::resolvePath(file);
        const bool ok = indexUsable(file) ? db->openIndex(target.string(), false)
                                          : db->createIndex((dir / target.filename()).string(), expr);
        if (!ok) {
            failed(db->cause(), file, db->lastError());
            return false;
        }
    }
    if (!indexes.empty()) db->setOrder(1);
    out = std::move(db);
    return true;
}

}  // namespace

namespace {

// How long a shared open waits for another workstation that holds the table
// exclusively (building its missing indexes) before it asks.
std::chrono::milliseconds g_indexBuildWait = std::chrono::seconds(20);

bool allIndexesUsable(const std::vector<IndexSpec>& indexes) {
    return std::all_of(indexes.begin(), indexes.end(), [](const IndexSpec& i) { return indexUsable(i.first); });
}

// Opens the table, waiting quietly while another workstation holds it (it
// builds the indexes for a moment); then asks as every open does. With
// `whileMissing`, the wait also ends as soon as the indexes are usable: the
// other workstation built them, nothing is left to build (`built`).
bool openWaitingForBuilder(const std::string& table, bool shared, const std::vector<IndexSpec>* whileMissing,
                           OXDBSERVERPTR& db, bool& built) {
    built = false;
    const auto until = std::chrono::steady_clock::now() + g_indexBuildWait;
    for (;;) {
        if (whileMissing && allIndexesUsable(*whileMissing)) {
            built = true;
            return false;
        }
        if (OOPEN_DBF(table, "", shared, db, true)) return true;
        if (lastOpenFailure().cause != dbf::Cause::InUse || std::chrono::steady_clock::now() >= until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return OOPEN_DBF(table, "", shared, db);
}

}  // namespace

std::chrono::milliseconds setIndexBuildWait(std::chrono::milliseconds wait) {
    return std::exchange(g_indexBuildWait, wait);
}

bool OPENDBSHARED(const std::string& table, const std::vector<IndexSpec>& indexes, bool pack, OXDBSERVERPTR& out,
                  bool exclusive) {
    const bool missing = !allIndexesUsable(indexes);
    if (missing && !exclusive) {
        std::string folder = fs::folderOf(fs::resolvePath(table).string());
        if (folder.empty()) folder = ".";
        // On a full disk the indexes are built in the folder all the same, so
        // that the failure is said. Only a look before the build, which meets
        // the disk as it is: no write the failure seam counts.
        if (std::filesystem::is_directory(folder) && folderCause(folder, false) == dbf::Cause::FolderReadOnly)
            return openWithPrivateIndexes(table, indexes, out);
    }
    if (missing) {
        // Several workstations may find the indexes missing at once: the
        // first builds them, the others wait until it is done and then use
        // its indexes.
        OXDBSERVERPTR db;
        bool builtElsewhere = false;
        const bool opened = exclusive ? OOPEN_DBF(table, "", false, db)
                                      : openWaitingForBuilder(table, false, &indexes, db, builtElsewhere);
        if (!opened && !builtElsewhere) return false;
        // Held alone now; built by another just before, they stay as they are.
        if (db && (exclusive || !allIndexesUsable(indexes))) {
            // A pack that fails leaves the table as it was (deleted records
            // included); the indexes are built over it all the same.
            if (pack) (void)db->pack();
            for (const auto& [file, expr] : indexes) {
                const auto target = fs::resolvePath(file);
                std::error_code ec;
                std::filesystem::remove(target, ec);
                if (!db->createIndex(target.string(), expr)) {
                    failed(db->cause(), file, db->lastError());
                    return false;
                }
            }
        }
        if (db) CLOSEDB(db.get());
    }
    OXDBSERVERPTR db;
    bool unused = false;
    // Where indexes were missing, another workstation may still hold the
    // table while it builds them.
    if (exclusive || !missing ? !OOPEN_DBF(table, "", !exclusive, db)
                              : !openWaitingForBuilder(table, true, nullptr, db, unused))
        return false;
    for (const auto& index : indexes) {
        if (!db->openIndex(fs::resolvePath(index.first).string(), true)) {
            failed(db->cause(), index.first, db->lastError());
            return false;
        }
    }
    if (!indexes.empty()) db->setOrder(1);
    out = std::move(db);
    return true;
}

bool CLOSEDB(OXDBSERVER* table) {
    if (!table) return false;
    table->close();
    return true;
}

int EMPTYDB(const std::string& table) {
    OXDBSERVERPTR db;
    if (!OOPEN_DBF(table, "", true, db)) return -1;
    const int count = static_cast<int>(db->lastRec());
    CLOSEDB(db.get());
    return count;
}

namespace {
std::set<std::string>& toldReadOnly() {
    static std::set<std::string> told;
    return told;
}
std::string folderNamed(const std::string& file) {
    std::string folder = fs::folderOf(fs::resolvePath(file).string());
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}
}  // namespace

bool TOLDREADONLY(const std::string& file) { return toldReadOnly().count(folderNamed(file)) != 0; }

void TELLREADONLY(const std::string& file) {
    const std::string folder = folderNamed(file);
    if (!toldReadOnly().insert(folder).second) return;
    const std::string& project = currentProjectDirectory();
    const bool isProject = !project.empty() && fs::resolvePath(project).string() == folder;
    const std::string text =
        (isProject ? user().translateIn("Das Projekt ist schreibgeschützt und kann nur angesehen werden:")
                   : user().translateIn("Der Ordner ist schreibgeschützt, seine Tabellen können nur gelesen werden:")) +
        " " + folder + "\r\n" + user().translateIn("Änderungen werden nicht gespeichert.");
    user().showMessage(text, user().translateIn("Info"), kNotice, true);
}

int dirProbeError(const std::string& dir, bool seen) {
    const auto file = fs::join(fs::resolvePath(dir), "Check.dat");
    if (const int error = fs::createFileOnly(file, seen)) return error;
    common::DELETE_IF_EXIST(file.string());
    return 0;
}

dbf::Cause folderCause(const std::string& dir, bool seen) {
    const int error = dirProbeError(dir, seen);
    if (error == 0) return dbf::Cause::None;
    if (fs::diskFullError(error)) return dbf::Cause::DiskFull;
    return error == EIO ? dbf::Cause::IoFailure : dbf::Cause::FolderReadOnly;
}

bool CHECK_DIR_READONLY(const std::string& dir, bool quiet) {
    if (dirProbeError(dir) == 0) return false;
    if (!quiet)
        user().showMessage("Stammverzeichnis ist schreibgeschuetzt. Sie haben keine Berechtigung fuer dieses Tool.",
                           "Info", kNotice);
    return true;
}

bool CHECK_MANAGED_WORKSPACE(bool quiet) {
    const app::OXDSETUP* ws = app::workspaceSetup();
    if (!ws || !ws->_XLACTIVE) return false;
    if (!quiet) user().showMessage("Dieses Tool wird im managed workspace mode nicht unterstuetzt.", "Info", kNotice);
    return true;
}

}  // namespace tamo::app
