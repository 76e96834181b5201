/*
 * Opens DBF tables with their indexes and moves values in and out of their records. OOPEN_DBF
 * settles an interrupted rebuild, then opens the table and an optional index, asking the user to
 * retry unless silent; OPENDBSHARED and EMPTYDB build on it. On an open OXDBSERVER a refused
 * operation answers false, while raiseIfBroken turns a damaged table or an I/O error into an
 * Error. LOCKREC is the retry loop for a record that is locked elsewhere.
 */
#include "data/oopendbf.h"

#include <filesystem>
#include <fstream>

#include "app/appvalues.h"
#include "app/mbox.h"
#include "app/oysetup.h"
#include "app/settingslinks.h"
#include "app/translator.h"
#include "common/date.h"
#include "common/error.h"
#include "common/numtext.h"
#include "data/fileutil.h"
#include "data/tablerebuild.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::data {

namespace {

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

constexpr std::uint32_t kQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;
constexpr std::uint32_t kNotice = gui::MB_OK | gui::MB_ICONWARNING | gui::MB_TASKMODAL;

// A Yes/No question with the question icon, texts already translated; true for Yes.
bool askRetry(const std::string& text) {
    return app::MBOX(app::OYPARENTWINDOW(), text, app::_T("Anfrage"), kQuestion, true) == gui::IDYES;
}

std::string retryText(const char* head, const std::string& path, const char* tail) {
    return app::_T(head) + " " + path + "\r\n" + app::_T(tail);
}

}  // namespace

// Tells a broken table from an ordinary refusal: every other status returns quietly, so callers
// can follow a failed call with this and then answer false.
void OXDBSERVER::raiseIfBroken(const char* operation) const {
    if (status() == dbf::Status::Damaged || status() == dbf::Status::IoError)
        throw Error(lastError(), "data", operation, static_cast<int>(status()), path());
}

// Positions count from 1; 0 stands for no such field, as for position 6 in a table of 5 fields.
int OXDBSERVER::fieldPosOf(const FieldRef& field) const {
    if (const int* pos = std::get_if<int>(&field)) return (*pos >= 1 && *pos <= fieldCount()) ? *pos : 0;
    return fieldPos(std::get<std::string>(field));
}

bool OXDBSERVER::FIELDPUT(const FieldRef& field, const Value& value) {
    const int pos = fieldPosOf(field);
    if (pos == 0) return false;
    if (putField(pos, value)) return true;
    raiseIfBroken("FIELDPUT");
    return false;
}

// The field's type picks the conversion: the text "12" goes into an N field as the number 12. A
// nil value becomes 0 in an N field, empty text in a memo and false in an L field.
bool OXDBSERVER::putField(int pos, const Value& value) {
    const char type = this->field(pos).type;
    switch (type) {
        case 'M':
            return putMemo(pos, value.isNil() ? std::string() : value.textOr(num::toText(value.numberOr(), 0)));
        case 'N':
            if (value.isText()) return putNumber(pos, num::val(value.text()));
            return putNumber(pos, value.numberOr(0));
        case 'L':
            // Only "T" and "1" mean true; "t" or "Y" is stored as false.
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
            // Checked after the read, so that a failed read is not passed on as an empty memo.
            raiseIfBroken("FIELDGET");
            return Value(std::move(memo));
        }
        case 'N': return Value(getNumber(pos));
        case 'L': return Value(getLogical(pos));
        case 'D': return Value(Date::stod(getDate(pos)));
        default: return Value(getString(pos));
    }
}

// An appended record becomes the current one before it is locked and filled. The answer is the
// commit's; a pair that FIELDPUT refuses, such as an unknown field name, does not change it.
bool OXDBSERVER::PUTDATA(const std::vector<std::pair<FieldRef, Value>>& pairs, bool append) {
    if (append && !appendBlank()) return false;
    if (!rlock()) return false;
    for (const auto& [field, value] : pairs) FIELDPUT(field, value);
    const bool ok = commit();
    unlock();
    if (!ok) raiseIfBroken("PUTDATA");
    return ok;
}

bool OXDBSERVER::LOCKREC(const std::string& recordText, bool silent) {
    const std::string quoted = recordText.empty() ? std::string() : "'" + recordText + "'";
    for (;;) {
        if (rlock()) return true;
        if (silent) return false;
        const std::string text =
            "Datenbank: " + path() + ":\r\nDatensatz " + quoted + " z.Z. gesperrt.\r\nWiederholen ?";
        if (app::MBOX(app::OYPARENTWINDOW(), text, "Anfrage", kQuestion) != gui::IDYES) return false;
    }
}

bool OXDBSERVER::DELETEWITHLOCK() {
    if (!LOCKREC()) return false;
    return deleteRecord();
}

// The arguments decide where the pass starts: with forCond alone at the top of the table,
// otherwise at the current record. False means that the first lock failed or that at least one
// matching record was not deleted; the others were still tried.
bool OXDBSERVER::DELETEWITHLOCK(const Condition& forCond, const Condition& whileCond, std::optional<long> nextCount) {
    if (!forCond && !whileCond && !nextCount) return DELETEWITHLOCK();
    if (!LOCKREC()) return false;
    if (forCond && !whileCond && !nextCount) goTop();
    // -1 is no limit, as it never counts down to 0. A count covers records visited, not deleted:
    // with nextCount 3 and one match among the three, one is deleted and the pass ends.
    long left = nextCount.value_or(-1);
    bool all = true;
    while (!eof() && left != 0) {
        // Ends the pass at the first record that fails whileCond, even if later ones would meet
        // it.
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

// out is set only after the table and any index are open; on failure the caller's pointer keeps
// what it had.
bool OOPEN_DBF(const std::string& table, const std::string& index, bool shared, OXDBSERVERPTR& out,
               bool silent) {
    app::settingsLinks().debugOutput("FileOPEN: " + table);
    // A structure upgrade that was cut off is undone before anyone reads the table.
    recoverInterruptedRebuild(table);
    OXDBSERVERPTR db;
    for (;;) {
        if (!fs::fileExists(table)) {
            if (silent || !askRetry(retryText("Datenbank", table, "nicht gefunden, Wiederholen ?"))) return false;
            continue;
        }
        db = std::make_unique<OXDBSERVER>();
        if (db->open(fs::resolvePath(table).string(), shared ? dbf::Share::Shared : dbf::Share::Exclusive)) break;
        db.reset();
        if (silent || !askRetry(retryText("Kann Datenbank", table, "nicht öffnen, Wiederholen ?"))) return false;
    }
    if (!isBlank(index)) {
        for (;;) {
            if (fs::fileExists(index)) {
                if (!db->openIndex(fs::resolvePath(index).string())) {
                    // An index that does not belong to the table is not handed out half-attached.
                    return false;
                }
                break;
            }
            if (silent || !askRetry(retryText("Index-Datei", index, "nicht gefunden, Wiederholen ?"))) return false;
        }
    }
    out = std::move(db);
    return true;
}

// One missing index file has all of them rebuilt, under an exclusive open. pack takes effect only
// then; with every index present the table is just opened, shared unless exclusive is set.
bool OPENDBSHARED(const std::string& table, const std::vector<IndexSpec>& indexes, bool pack,
                  OXDBSERVERPTR& out, bool exclusive) {
    bool missing = false;
    for (const auto& index : indexes) {
        if (!fs::fileExists(index.first)) {
            missing = true;
            break;
        }
    }
    if (missing) {
        OXDBSERVERPTR db;
        if (!OOPEN_DBF(table, "", false, db)) return false;
        if (pack) db->pack();
        for (const auto& [file, expr] : indexes) {
            const auto target = fs::resolvePath(file);
            std::error_code ec;
            std::filesystem::remove(target, ec);
            if (!db->createIndex(target.string(), expr)) return false;
        }
        // The exclusive hold ends here, as the table is opened again below in the mode the caller
        // wants.
        CLOSEDB(db.get());
    }
    OXDBSERVERPTR db;
    if (!OOPEN_DBF(table, "", !exclusive, db)) return false;
    for (const auto& index : indexes) {
        if (!db->openIndex(fs::resolvePath(index.first).string(), true)) return false;
    }
    if (!indexes.empty()) db->setOrder(1);
    out = std::move(db);
    return true;
}

// Closes without freeing: the object still belongs to its OXDBSERVERPTR.
bool CLOSEDB(OXDBSERVER* table) {
    if (!table) return false;
    table->close();
    return true;
}

// Answers the record count, not a yes or no: 0 for an empty table, -1 when it could not be opened.
int EMPTYDB(const std::string& table) {
    OXDBSERVERPTR db;
    if (!OOPEN_DBF(table, "", true, db)) return -1;
    const int count = static_cast<int>(db->lastRec());
    CLOSEDB(db.get());
    return count;
}

// True means read-only. The test creates Check.dat, which empties a file of that name already
// there, and deletes it afterwards.
bool CHECK_DIR_READONLY(const std::string& dir, bool quiet) {
    const auto file = fs::join(fs::resolvePath(dir), "Check.dat");
    bool ok = false;
    {
        std::ofstream probe(file, std::ios::binary | std::ios::trunc);
        ok = probe.good();
    }
    if (!ok) {
        if (!quiet)
            app::MBOX(app::OYPARENTWINDOW(),
                      "Stammverzeichnis ist schreibgeschuetzt. Sie haben keine Berechtigung fuer dieses Tool.", "Info",
                      kNotice);
        return true;
    }
    DELETE_IF_EXIST(file.string());
    return false;
}

bool CHECK_MANAGED_WORKSPACE(bool quiet) {
    const app::OXDSETUP* ws = app::workspaceSetup();
    // Without a workspace setup, or with an inactive one, the answer is false; quiet drops only
    // the box, not the answer.
    if (!ws || !ws->_XLACTIVE) return false;
    if (!quiet)
        app::MBOX(app::OYPARENTWINDOW(), "Dieses Tool wird im managed workspace mode nicht unterstuetzt.", "Info",
                  kNotice);
    return true;
}

}  // namespace tamo::data
