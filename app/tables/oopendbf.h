#pragma once
// The thin layer through which the program opens, locks, writes and closes
// its tables: retry prompts for missing or locked tables and records.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/value.h"
#include "platform/dbf/dbf.h"

namespace tamo::app {

// A field named or given by its 1-based position.
using FieldRef = std::variant<std::string, int>;

class OXDBSERVER : public dbf::Table {
public:
    // Every handle stands in a program-wide list, so that COMMITALLTABLES
    // reaches the open ones.
    OXDBSERVER();
    ~OXDBSERVER() override;
    OXDBSERVER(OXDBSERVER&& other) noexcept;
    OXDBSERVER& operator=(OXDBSERVER&& other) noexcept;

    // Appends a record when asked, locks the current record once (no prompt)
    // and writes the pairs in order; false and nothing written when the lock fails.
    [[nodiscard]] bool PUTDATA(const std::vector<std::pair<FieldRef, Value>>& pairs, bool append);
    // Locks the current record, asking to retry while another workstation holds it.
    [[nodiscard]] bool LOCKREC(const std::string& recordText = {}, bool silent = false);
    // Appends a record and holds it locked; while another workstation holds
    // the table (or the new record's place) asks to retry with LOCKREC's
    // prompt naming the record. False when declined or the append failed
    // otherwise: then nothing is appended.
    [[nodiscard]] bool APPENDWITHLOCK(const std::string& recordText);
    // Locks the current record (with the prompt) and deletes it; with a
    // condition or scope, deletes as the xBase DELETE does (FOR alone: all
    // records from the top; WHILE or a count: from the current record on),
    // each record under its own lock. The lock is not released.
    using Condition = std::function<bool()>;
    bool DELETEWITHLOCK();
    bool DELETEWITHLOCK(const Condition& forCond, const Condition& whileCond = {},
                        std::optional<long> nextCount = std::nullopt);
    // Writes a value into a field, converted to the field's type. Damage of
    // the table found here is raised as an Error for the error handler.
    bool FIELDPUT(const FieldRef& field, const Value& value);
    bool NOIVARPUT(const std::string& field, const Value& value) { return FIELDPUT(field, value); }
    // Writes a file or folder path into a text field exactly as it is: false,
    // and the record as it was, when the table's code page lacks one of its
    // characters or it is longer than the field (cause() says which; the
    // caller tells the user with PATHNOTSTORED).
    [[nodiscard]] bool PUTPATH(const FieldRef& field, const std::string& path);
    // The value of a field in its own type (C/M text, N number, L logical, D date).
    Value FIELDGET(const FieldRef& field);

    // Writes the values into the current record; false when a field is
    // missing or a text is longer than its field (nothing is ever cut).
    [[nodiscard]] bool PUTFITTING(const std::vector<std::pair<std::string, Value>>& values);

    int fieldPosOf(const FieldRef& field) const;
    // False, and the user told once per folder (TELLREADONLY), when the table
    // was opened for reading only: the writes above check it first.
    [[nodiscard]] bool writable() const;

protected:
    // Every move of the engine's, also through a plain dbf::Table reference:
    // an index found damaged on the way is rebuilt where this handle may
    // write and reported to the error handler.
    bool moved(bool result) override;

private:
    bool putField(int pos, const Value& value);
    // Raises the engine's error when the table turned out damaged or unwritable.
    void raiseIfBroken(const char* operation) const;
};

using OXDBSERVERPTR = std::unique_ptr<OXDBSERVER>;

// Writes every open table handle of the program to disk (before output that
// reads the files). False when one of them could not be written.
bool COMMITALLTABLES();
// Closes every open table handle of the program whose table lies in the
// folder, before the folder's files are deleted or replaced.
void CLOSETABLESIN(const std::string& folder);

// Why the last OOPEN_DBF or OPENDBSHARED gave up (cause None after success).
struct OpenFailure {
    dbf::Cause cause = dbf::Cause::None;
    std::string file;    // the table or index file concerned
    std::string detail;  // the engine's own words
};
const OpenFailure& lastOpenFailure();
// The cause as one line for the user, translated; empty for none.
std::string causeText(dbf::Cause cause, const std::string& detail = {});

// A pair {index file, key expression} of OPENDBSHARED.
using IndexSpec = std::pair<std::string, std::string>;

// Opens a table (with one index file unless `index` is blank). Keeps asking
// to retry while the table is missing, cannot be opened or its index is
// missing; silent gives up at once. On false `out` is left as it was.
// A table the user may read but not write opens shared for reading; an
// exclusive open of one gives up with TELLREADONLY instead of the prompt.
bool OOPEN_DBF(const std::string& table, const std::string& index, bool shared, OXDBSERVERPTR& out,
               bool silent = false);

// Opens a table with its indexes, rebuilding every index (after a pack when
// asked) in an exclusive open when any one of them is missing or has no
// usable header (what a crash while building one leaves). An index found
// stale or damaged on opening is rebuilt too.
bool OPENDBSHARED(const std::string& table, const std::vector<IndexSpec>& indexes, bool pack, OXDBSERVERPTR& out,
                  bool exclusive = false);
// How long OPENDBSHARED waits quietly, where indexes are missing, for another
// workstation that holds the table exclusively while it builds them, before
// it asks as every open does: 20 s. A test whose table stays held to the end
// shortens it; returns the wait before.
std::chrono::milliseconds setIndexBuildWait(std::chrono::milliseconds wait);

bool CLOSEDB(OXDBSERVER* table);
// Record count of a table (deleted records included), -1 when it cannot be opened.
int EMPTYDB(const std::string& table);
// Tells the user once per folder (per run) that the folder of `file`, the
// project when it is the current one, is read-only and nothing is changed.
void TELLREADONLY(const std::string& file);
// True when the user was told so of the folder of `file` in this run.
bool TOLDREADONLY(const std::string& file);
// True when the folder does not accept a test file.
bool CHECK_DIR_READONLY(const std::string& dir, bool quiet);
// Why the folder does not accept that test file: 0 when it does, else the
// errno (a full disk is no read-only folder). `seen`: see fs::createFileOnly.
int dirProbeError(const std::string& dir, bool seen = true);
// The same as a cause: None when the folder takes the file, DiskFull or
// IoFailure for a full disk or a failing device, else FolderReadOnly.
dbf::Cause folderCause(const std::string& dir, bool seen = true);
// True when the managed-workspace mode is on and the calling tool must not run.
bool CHECK_MANAGED_WORKSPACE(bool quiet);

}  // namespace tamo::app
