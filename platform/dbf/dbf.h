#pragma once
// dBASE table engine: DBF tables with DBT memo files and Clipper NTX index
// files, shared access through the Clipper lock offsets. Texts are UTF-8 at
// this interface and in the table's code page on disk.
//
// Files changed under a handle: a program that ignores our locks (cp, a
// backup restored, a sync tool) may cut a table, memo or index file or copy
// another over it while a handle has it open. Before a write the handle
// looks whether each file is still the one it opened, and once it finds one
// changed it answers every call with an error and writes nothing more. When
// it looks: where a header is mapped, at every write through the mapping (no
// system call); the rest (a length, an unmapped header, an index's status)
// at the first write after the handle was left alone for a moment and at
// the first write of every request of the program's peer (requestBoundary),
// never for each record of a run, which nothing but the handle itself
// changes; what the lock protocol reads anyway (a shared table's count, a
// shared index's header) at every write. The details are with IdleCheck.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage/codepage.h"

namespace tamo::dbf {

using cp::CodePage;

// One field of a table structure: name (upper case, at most 10 characters),
// type C/N/L/D/M, length, decimals.
struct FieldDef {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};
using Structure = std::vector<FieldDef>;

enum class Share { Shared, Exclusive };

// Program-wide switches.
void setDeletedHidden(bool on);  // SET DELETED
bool deletedHidden();
void setExact(bool on);  // SET EXACT: seeks must match the whole key
bool exact();
void setAnsi(bool on);  // new tables are marked cp1252 (on) or cp850 (off)
bool ansi();
// DTOC() of key expressions: a date ("YYYYMMDD", empty for a blank date) as
// text in the program's date format. Until the program installs its own
// the text is MM/DD/YY. Every date of one format has the same width.
using DateTextHook = std::string (*)(std::string_view yyyymmdd);
void setDateTextHook(DateTextHook hook);
std::string dateText(std::string_view yyyymmdd);

// Code page assumed for tables whose header carries no mark (language byte 0).
constexpr CodePage kUnmarkedCodePage = CodePage::CP850;

// The language byte a table of this code page is marked with.
std::uint8_t languageByte(CodePage page);

// Error kinds; lastError() gives the text.
enum class Status {
    Ok,
    NotOpen,
    OpenFailed,     // missing file, no permission
    Locked,         // held exclusively elsewhere / lock not granted
    Damaged,        // header, memo pointer, truncated file
    IndexMismatch,  // index does not belong to / is stale for this table
    BadExpression,
    BadField,
    BadValue,
    ReadOnly,
    IoError,
};

// What went wrong, finer than the status, so that callers can name the
// cause to the user.
enum class Cause {
    None,
    Other,
    Missing,           // the table file does not exist
    NoPermission,      // the file cannot be opened for this access
    FolderReadOnly,    // a new table cannot be created in its folder
    InUse,             // opened exclusively elsewhere, or in use for an exclusive open
    DamagedHeader,     // not a table, or its header lengths are impossible
    DamagedFieldList,  // the field descriptors
    Truncated,         // shorter than its record count says
    MemoMissing,       // the memo file of a table with memo fields
    MemoDamaged,       // a memo pointer or the memo file
    IndexNoHeader,     // an index file without a usable header (empty, zeros)
    IndexDamaged,      // a damaged index page, or an entry beyond the table
    IndexStale,        // an index that misses changes of the table
    IndexForeign,      // an index whose key does not fit this table
    TableLocked,       // a record lock refused because another handle locks the whole table
    LinkRefused,       // opened for writing through a symbolic link that writers do not follow
    NotInCodePage,     // a text with a character the table's code page lacks
    TooLong,           // a text longer than its field
    DiskFull,          // a write found no room (a full disk, a quota)
    IoFailure,         // the device reported an error on a write
};

// True when the file starts with a usable index header; else `why` says why not.
bool indexFileValid(const std::string& file, std::string* why = nullptr);
// Writes a whole index file kept earlier back into `file` in place; the
// update counter moves on from the one on disk (never back), so that
// handles of other processes read the index anew. False when `bytes` is not
// an index or the file cannot be written.
[[nodiscard]] bool restoreIndexFile(const std::string& file, std::string_view bytes);

// Told of every record a handle is about to write, before it goes to the
// file: its number, the bytes the file holds there (none for a record the
// write adds) and the bytes written. False stops the write as failed. A
// change that must be undone record by record keeps these first.
using RecordWriteHook =
    std::function<bool(std::uint32_t recno, std::optional<std::string_view> before, std::string_view after)>;

// Makes the next `count` writes of table, index and memo data in this
// process fail with `error`, as a full disk or a quota would (for tests of
// what a failed write says). platform/fs/fault.h fails any call that
// changes a file, the Nth of them.
void failNextWrites(int error, int count = 1);

// A request of the program's peer begins: requestNumber() counts them.
void requestBoundary();
unsigned requestNumber();

class Table {
public:
    Table();
    virtual ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;

    // Opens a table. Without a code page the header's mark decides, and an
    // unmarked table is taken as kUnmarkedCodePage.
    bool open(const std::string& path, Share share = Share::Shared, std::optional<CodePage> page = std::nullopt,
              bool readOnly = false);
    // Creates the table (and its memo file when it has memo fields), replacing
    // an existing one, and opens it. Without a code page the ANSI switch decides.
    bool create(const std::string& path, const Structure& structure, Share share = Share::Exclusive,
                std::optional<CodePage> page = std::nullopt);
    void close();
    bool isOpen() const;
    bool isShared() const;
    bool isReadOnly() const;
    // True once the handle found its table, memo or an index changed by
    // another program: it answers with errors until it is opened again.
    bool changedUnderHandle() const;
    // True once a write of this handle (a commit, a flush, an append) was
    // refused for that reason in an earlier request than the current one
    // (requestBoundary): its caller has said so to the user.
    bool refusedWriteAsChanged() const;

    Status status() const;
    Cause cause() const;
    const std::string& lastError() const;
    // The file whose write failed last (the table, its memo file or an
    // index; status IoError), empty before any.
    const std::string& failedFile() const;
    // Whole records found after the header's record count on open (a writer
    // stopped between a record and the count). A writable open takes them
    // into the count; a read-only open leaves them out.
    std::uint32_t uncountedRecords() const;

    const std::string& path() const;
    const std::string& memoPath() const;  // empty without memo file
    CodePage codePage() const;
    // The code page the texts of a table without a mark (language byte 0)
    // are read and written in from now on; a marked table keeps its own
    // (false).
    bool takeUnmarkedAs(CodePage page);
    std::uint8_t versionByte() const;
    std::uint8_t languageByteStored() const;
    int headerLength() const;
    int recordLength() const;

    // Structure. Positions are 1-based; 0 = no such field.
    int fieldCount() const;
    const FieldDef& field(int pos) const;
    int fieldPos(std::string_view name) const;
    int fieldOffset(int pos) const;  // byte position in the record (0 = deleted flag)
    Structure structure() const;

    // Field values of the current record.
    std::string getString(int pos, bool trimmed = false) const;  // C (also N/L/D text)
    std::string getString(std::string_view name, bool trimmed = false) const;
    double getNumber(int pos) const;  // N; invalid text reads as 0
    double getNumber(std::string_view name) const;
    bool getLogical(int pos) const;
    bool getLogical(std::string_view name) const;
    std::string getDate(int pos) const;  // "YYYYMMDD", empty when blank
    std::string getDate(std::string_view name) const;
    std::string getMemo(int pos);  // empty text on error (see status())
    std::string getMemo(std::string_view name);
    std::string rawField(int pos) const;  // bytes as stored
    std::string rawMemo(int pos);         // memo bytes as stored, empty on error (see status())
    std::string rawMemo(std::string_view name);
    // The whole record as stored (deleted flag first), and the same put
    // back into the current record (written and its keys kept current by
    // the next commit); false unless it has the record's length.
    std::string rawRecord() const;
    [[nodiscard]] bool putRawRecord(std::string_view bytes);

    [[nodiscard]] bool putString(int pos, std::string_view utf8);  // cut to width
    [[nodiscard]] bool putString(std::string_view name, std::string_view utf8);
    // The text exactly as given, or nothing: false (BadValue, cause
    // NotInCodePage or TooLong) and the record as it was when a character
    // has no byte in the table's code page or the text is longer than a
    // text field. For values that must read back as written, such as paths.
    [[nodiscard]] bool putStringExact(int pos, std::string_view utf8);
    [[nodiscard]] bool putStringExact(std::string_view name, std::string_view utf8);
    // Why putStringExact would refuse the text for this field (NotInCodePage,
    // TooLong), None when it would store it; asks before a record is made.
    Cause exactRefusal(std::string_view name, std::string_view utf8) const;
    [[nodiscard]] bool putNumber(int pos, double value);  // false on overflow, field unchanged
    [[nodiscard]] bool putNumber(std::string_view name, double value);
    [[nodiscard]] bool putLogical(int pos, bool value);
    [[nodiscard]] bool putLogical(std::string_view name, bool value);
    [[nodiscard]] bool putDate(int pos, std::string_view yyyymmdd);  // empty = blank date
    [[nodiscard]] bool putDate(std::string_view name, std::string_view yyyymmdd);
    [[nodiscard]] bool putMemo(int pos, std::string_view utf8);
    [[nodiscard]] bool putMemo(std::string_view name, std::string_view utf8);
    [[nodiscard]] bool putBlank(int pos);

    // Writes a changed record (and the keys of every open index).
    [[nodiscard]] bool commit();
    // Writes everything cached to disk.
    [[nodiscard]] bool flush();

    // Navigation through the controlling order. A damaged index ends a walk
    // at the end of file, with the error in status().
    bool goTop();
    bool goBottom();
    bool skip(long n = 1);
    bool goTo(std::uint32_t recno);
    std::uint32_t recNo() const;
    bool eof() const;
    bool bof() const;
    std::uint32_t lastRec();                             // deleted records included
    bool seek(std::string_view key, bool soft = false);  // character keys (UTF-8)
    bool seek(double key, bool soft = false);            // numeric keys
    bool found() const;

protected:
    // Every move above ends here with its result, so that a derived handle
    // adds its own check to each one however it is called.
    virtual bool moved(bool result) { return result; }

public:
    // Changes. PACK and ZAP need exclusive use; both rebuild the open indexes.
    // copyTo writes the records not marked deleted to a new table (memo texts
    // written anew), in this table's code page unless another is named.
    [[nodiscard]] bool appendBlank();
    [[nodiscard]] bool deleteRecord();
    [[nodiscard]] bool recall();
    bool deleted() const;
    [[nodiscard]] bool pack();
    [[nodiscard]] bool zap();
    bool reindex();
    [[nodiscard]] bool copyTo(const std::string& path, std::optional<CodePage> page = std::nullopt);

    // Indexes (NTX files under any name). Orders are 1-based; 0 = physical
    // order. Every open index is kept current on every change; a key we
    // insert goes after the keys equal to it. A UNIQUE index keeps the first
    // record of a key; a key an update removes is not taken over by another
    // record until the index is rebuilt (as other xBase engines do). Every
    // index a change touches is marked unfinished on disk until its keys are
    // written, so an index that a crash left behind is rebuilt, not trusted.
    // createIndex builds the file from all records and makes it the
    // controlling order.
    bool createIndex(const std::string& file, std::string_view keyExpr, bool unique = false);
    // A stale index (one left unfinished, or missing the table's last
    // record) or a damaged one is rebuilt when asked, else the open fails
    // with IndexMismatch.
    bool openIndex(const std::string& file, bool rebuildIfStale = false);
    // Builds one open index anew from the table.
    bool rebuildIndex(int order);
    // The order of the index whose damage the last failure found (0: none).
    int damagedIndex() const;
    void closeIndexes();
    int indexCount() const;
    bool setOrder(int order);
    int order() const;
    std::string indexFile(int order) const;
    std::string indexExpression(int order) const;
    char indexKeyType(int order) const;  // 'C' or 'N'
    int indexKeyLength(int order) const;
    int indexKeyDecimals(int order) const;
    bool indexUnique(int order) const;
    // Key bytes of the current entry of the controlling order (table code page).
    std::string currentKeyRaw() const;
    // Full check of an index against the table: every record once, keys right, order right.
    bool verifyIndex(int order);

    // Locks on the Clipper offsets, visible to other processes (shared tables;
    // exclusive ones always succeed). Record locks add up and last until
    // unlock(), the next appendBlank() (which locks the new record) or close().
    // After a lock the record count and the record are read anew.
    [[nodiscard]] bool rlock(std::uint32_t recno = 0);  // 0 = current record
    bool isLocked(std::uint32_t recno) const;
    void unlock();
    [[nodiscard]] bool flock();

    // Every record this handle writes is told to `hook` first (empty: none).
    void setRecordWriteHook(RecordWriteHook hook);
    // Gives up a change of the current record that is not written yet (one
    // whose write failed stays pending otherwise, for the next commit): the
    // record reads as stored again, an append not written is no record.
    void dropChange();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Display helpers.
// A numeric index key as a number text with `decimals` decimals.
std::string numericKeyText(std::string_view key, int decimals);
// Clipper's STR(): width, rounding half away from zero, '*' on overflow.
std::string strNumber(double value, int width = 10, int decimals = 0);

}  // namespace tamo::dbf
