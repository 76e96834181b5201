/*
 * Runs add, delete and extract jobs on a zip archive through a zip library, and reads the
 * archive's list of entries itself. A job passes refused, then runJob fills a parameter record,
 * hands over the names in filesArg_ and stores the count of files operated on. During the library
 * call, callbacks carry a numeric handle that ZEBZCALLBACK turns back into the owner object
 * through a program-wide map, and the owner's answer goes back as 1 or 0. UPDATECONTENTS walks the
 * local headers and turns to the central directory for streamed entries. The control at the end is
 * an owner that passes these calls on to its own handlers.
 */
#include "common/zebzipfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <system_error>

#include "common/findfile.h"
#include "common/zebfilebin.h"
#include "platform/fs/fs.h"
#include "platform/zip/zipdll.h"

namespace tamo::common {

// ---- options

bool ZEBADDOPTIONS::FRESHEN(bool on) {
    // Freshen, move and update exclude each other: turning one on turns the other two off. The
    // nested calls pass false and so skip this branch, which ends the mutual recursion.
    if (on) {
        MOVE(false);
        UPDATE(false);
    }
    return freshen_ = on;
}

bool ZEBADDOPTIONS::MOVE(bool on) {
    if (on) {
        FRESHEN(false);
        UPDATE(false);
    }
    return move_ = on;
}

bool ZEBADDOPTIONS::UPDATE(bool on) {
    if (on) {
        FRESHEN(false);
        MOVE(false);
    }
    return update_ = on;
}

bool ZEBEXTRACTOPTIONS::FRESHEN(bool on) {
    // Only two options compete here, since extraction has no move.
    if (on) UPDATE(false);
    return freshen_ = on;
}

bool ZEBEXTRACTOPTIONS::UPDATE(bool on) {
    if (on) FRESHEN(false);
    return update_ = on;
}

// ---- entries

ZEBZIPDIRENTRY::ZEBZIPDIRENTRY(const ZEBZIPHEADER& header) : h_(header) {
    // The name field may be filled to its last byte without a zero, so the length search stops at
    // the field's size.
    name_.assign(h_.fileName, strnlen(h_.fileName, sizeof h_.fileName));
}

// The low word of dateTime holds the time and the high word the date, because the header stores
// the time first in little-endian order.
std::string ZEBZIPDIRENTRY::FILETIME() const { return ZEBPACKEDWORD2TIME(static_cast<uint16_t>(h_.dateTime & 0xFFFF)); }

tamo::Date ZEBZIPDIRENTRY::FILEDATE() const { return ZEBPACKEDWORD2DATE(static_cast<uint16_t>(h_.dateTime >> 16)); }

// Gives the percentage saved, cut toward zero: 25 bytes packed from 100 give 75, while 110 from
// 100 give -10. An entry of 0 bytes is divided by 1 instead, so 0 packed bytes give 100.
int ZEBZIPDIRENTRY::RATIO() const {
    const double c = h_.compressedSize;
    const double u = h_.uncompressedSize == 0 ? 1.0 : static_cast<double>(h_.uncompressedSize);
    const double q = c / u;
    const double d = 1.0 - q;
    return static_cast<int>(std::trunc(d * 100.0));
}

std::string ZEBPACKEDWORD2TIME(uint16_t t) {
    char buf[16];
    // Hours take the top 5 bits, minutes the next 6, and the low 5 count steps of two seconds.
    // 0x6B2F splits into 13, 25 and 15 and gives "13:25:30"; odd seconds cannot be stored.
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", (t >> 11) & 0x1Fu, (t >> 5) & 0x3Fu, (t & 0x1Fu) * 2);
    return buf;
}

tamo::Date ZEBPACKEDWORD2DATE(uint16_t d) {
    // Seven bits of years since 1980, four of month, five of day: 0x586F splits into 44, 3 and 15,
    // which is 15 March 2024.
    return tamo::Date::fromYmd(((d >> 9) & 0x7F) + 1980, (d >> 5) & 0x0F, d & 0x1F);
}

std::string ZEBSTRIPJUNKFROMSTRING(const std::string& text) {
    std::string s = text;
    // Takes off two line-end characters at most, so "a\r\n" becomes "a" but "a\r\n\r\n" keeps its
    // first pair.
    for (int i = 0; i < 2 && !s.empty() && (s.back() == '\r' || s.back() == '\n'); ++i) s.pop_back();
    return s;
}

bool ZEBISDIR(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error code overload makes a path that is missing or cannot be read answer FALSE instead
    // of throwing.
    return std::filesystem::is_directory(tamo::fs::resolvePath(std::string_view(path)), ec);
}

// ---- owners

namespace {
// The map is built on first use, inside the constructor of the first owner. It is therefore ready
// for owners with static lifetime and is destroyed after them.
std::map<uint32_t, ZEBZIPOWNER*>& zebZipOwners() {
    static std::map<uint32_t, ZEBZIPOWNER*> owners;
    return owners;
}
// Raised before use, so the first handle is 0x1001. Zero stays free to mean "no owner" in a job
// record.
uint32_t zebZipNextHandle = 0x1000;

// Only a logical TRUE counts as yes; a number such as 1, a text or an empty value counts as no.
bool zebZipAnswer(const Value& v) { return v.isLogical() && v.logical(); }

uint32_t zebZipCallbackEntry(const tamo::zip::CallbackRecord& r) { return ZEBZCALLBACK(r); }

// The job record holds this number where a callback is expected; the function itself is passed
// beside the record in the library call.
constexpr uint32_t kZebZCallbackSlot = 1;
}  // namespace

// Registers the object under its handle for as long as it lives. The destructor takes it out
// again, so a late callback finds nothing and is answered with 0 instead of reaching a dead
// object.
ZEBZIPOWNER::ZEBZIPOWNER() : handle_(++zebZipNextHandle) { zebZipOwners()[handle_] = this; }

ZEBZIPOWNER::~ZEBZIPOWNER() { zebZipOwners().erase(handle_); }

ZEBZIPOWNER* ZEBZIPOWNER::fromHandle(uint32_t handle) {
    auto it = zebZipOwners().find(handle);
    return it == zebZipOwners().end() ? nullptr : it->second;
}

uint32_t ZEBZCALLBACK(const tamo::zip::CallbackRecord& r) {
    if (r.Handle == 0) return 0;
    ZEBZIPOWNER* owner = ZEBZIPOWNER::fromHandle(r.Handle);
    if (!owner) return 0;
    const std::string text(r.Text, strnlen(r.Text, sizeof r.Text));
    // The handler interfaces are optional for an owner. One that lacks the interface, or an action
    // not listed below, gets the answer 0.
    auto* progress = dynamic_cast<ZEBZIPPROGRESSHANDLER*>(owner);
    switch (r.Action) {
    case tamo::zip::kNewFile:
        return progress && zebZipAnswer(progress->ONZEBZIPPROGRESS("NEW", text, r.FileSize)) ? 1 : 0;
    case tamo::zip::kProgress: return progress && zebZipAnswer(progress->ONZEBZIPPROGRESS("UPDATE", "", 0)) ? 1 : 0;
    case tamo::zip::kEnd: return progress && zebZipAnswer(progress->ONZEBZIPPROGRESS("END", "", 0)) ? 1 : 0;
    case tamo::zip::kMessage:
        if (auto* m = dynamic_cast<ZEBZIPMESSAGEHANDLER*>(owner))
            return zebZipAnswer(m->ONZEBZIPMESSAGE(r.MessageCode, ZEBSTRIPJUNKFROMSTRING(text))) ? 1 : 0;
        return 0;
    default: return 0;
    }
}

// ---- archive

namespace {
// The archive's full path.
std::string zebZipFullPath(const std::string& file) {
    if (file.empty()) return {};
    std::error_code ec;
    const std::filesystem::path p(tamo::fs::normalizeSeparators(file));
    const std::filesystem::path abs = std::filesystem::absolute(p, ec);
    // Normalising works on the text alone, so "/a/./b/../c.zip" becomes "/a/c.zip" whether or not
    // the file exists. When no absolute path can be made, the given path is used.
    return (ec ? p : abs).lexically_normal().string();
}
}  // namespace

ZEBZIPFILE::ZEBZIPFILE(const std::string& file, ZEBZIPOWNER* owner) {
    file_ = zebZipFullPath(file);
    // The owner must be in place before the contents are read, because a successful read notifies
    // it.
    OWNER(owner);
    UPDATECONTENTS();
}

ZEBZIPFILE::~ZEBZIPFILE() = default;

std::string ZEBZIPFILE::FILENAME(const std::string& file) {
    file_ = zebZipFullPath(file);
    UPDATECONTENTS();
    return file_;
}

uint32_t ZEBZIPFILE::ZIPDLLVERSION() const { return tamo::zip::GetZipDllVersion(); }
uint32_t ZEBZIPFILE::UNZIPDLLVERSION() const { return tamo::zip::GetUnzDllVersion(); }

uint16_t ZEBZIPFILE::COMPRESSIONLEVEL(const Value& level) {
    if (level.isNumber()) {
        const double n = level.number();
        // Limits the level to 0 to 9 and drops fractions: -1 gives 0, 6.9 gives 6, 12 gives 9. A
        // value that is no number leaves the level as it was.
        level_ = n < 0 ? 0 : n > 9 ? 9 : static_cast<uint16_t>(n);
    }
    return level_;
}

bool ZEBZIPFILE::TRACE(const Value& on) {
    if (on.isLogical()) trace_ = on.logical();
    return trace_;
}

bool ZEBZIPFILE::VERBOSE(const Value& on) {
    if (on.isLogical()) verbose_ = on.logical();
    return verbose_;
}

ZEBZIPOWNER* ZEBZIPFILE::OWNER(ZEBZIPOWNER* owner) {
    // A null pointer leaves the present owner in place, so calling this with null just reads it.
    // The owner is not owned by this object and has to stay alive while it is set here.
    if (owner) owner_ = owner;
    return owner_;
}

ZEBARRAY& ZEBZIPFILE::FILESARG(const ZEBARRAY& files) {
    filesArg_ = files;
    return filesArg_;
}

ZEBARRAY& ZEBZIPFILE::FILESARG(const Value& files) {
    // Copies the array's value; anything that is not an array object leaves the current list
    // unchanged.
    if (auto a = files.objectAs<ZEBARRAY>()) filesArg_ = *a;
    return filesArg_;
}

std::string ZEBZIPFILE::EXTRACTDIR(const Value& dir) {
    // The folder is not checked here; EXTRACT decides at the start of a job whether it can be
    // used.
    if (dir.isText()) extractDir_ = dir.text();
    return extractDir_;
}

bool ZEBZIPFILE::refused(bool needFile) const {
    // While a job runs, processing_ is set, so a handler that starts another job on the same
    // object from inside a callback is turned away here.
    if (filesArg_.EMPTY() || processing_ || owner_ == nullptr || file_.empty()) return true;
    // Deleting and extracting need an existing archive; ADD skips this test because it may be
    // creating the file.
    if (needFile && !tamo::common::FINDFILE(file_)) return true;
    // The job's name buffers hold 255 bytes a name and 4097 names: a longer
    // name would be cut to a different file, so such a job is not started.
    if (file_.size() >= tamo::zip::kNameBufferSize || filesArg_.LEN() > tamo::zip::kMaxNames) return true;
    for (const auto& v : filesArg_.CONTENTS()) {
        if (!v.isText() || v.text().empty() || v.text().size() >= tamo::zip::kNameBufferSize) return true;
    }
    return false;
}

namespace {
// Clears the processing flag whatever happens inside the library call.
struct ZebZipJobGuard {
    bool& flag;
    explicit ZebZipJobGuard(bool& f) : flag(f) { flag = true; }
    ~ZebZipJobGuard() { flag = false; }
};
}  // namespace

// Shared frame of the three jobs: fill sets the options in the record, exec makes the library
// call. The caller must have passed refused first, since the name loop does no bounds check of its
// own and relies on that limit.
template <class Params, class Fill, class Exec>
tamo::zip::ExecResult ZEBZIPFILE::runJob(Fill fill, Exec exec) {
    auto rec = std::make_unique<Params>();
    ZebZipJobGuard job(processing_);
    fill(*rec);
    // The record refers to the names through these buffers, so they have to live until exec
    // returns.
    tamo::zip::NameBuffers names;
    rec->ArchiveName = names.add(file_);
    for (const auto& v : filesArg_.CONTENTS()) rec->Names[rec->NameCount++] = names.add(v.text());
    // The list is used up by the job even if it fails, and the next job needs a new one. Clearing
    // before exec also means that names set by a handler during the call are not lost.
    filesArg_.CLEAR();
    const tamo::zip::ExecResult r = exec(*rec, names);
    filesOperated_ = r.Operated;
    return r;
}

bool ZEBZIPFILE::ADD() {
    if (refused(false)) return false;
    const tamo::zip::ExecResult r = runJob<tamo::zip::ZipParams>(
        [this](tamo::zip::ZipParams& rec) { SETZIPPARAMS(rec); },
        [](const tamo::zip::ZipParams& rec, const tamo::zip::NameBuffers& names) {
            return tamo::zip::ZipDllExec(rec, names, zebZipCallbackEntry);
        });
    // Judged by the count and not by success, so a job that failed after changing some files still
    // refreshes the list. runJob has cleared processing_ by this point.
    if (filesOperated_ > 0) UPDATECONTENTS();
    if (r.Failed) return false;
    // With freshen or update on, no file may need work, so a count of 0 is still a success. A
    // plain add that took nothing returns FALSE.
    return filesOperated_ > 0 || ADDOPTIONS.FRESHEN() || ADDOPTIONS.UPDATE();
}

bool ZEBZIPFILE::DELETE() {
    if (refused(true)) return false;
    const tamo::zip::ExecResult r = runJob<tamo::zip::ZipParams>(
        [this](tamo::zip::ZipParams& rec) { fillDeleteRecord(rec); },
        [](const tamo::zip::ZipParams& rec, const tamo::zip::NameBuffers& names) {
            return tamo::zip::ZipDllExec(rec, names, zebZipCallbackEntry);
        });
    if (filesOperated_ > 0) UPDATECONTENTS();
    // Unlike adding, a deletion that matched nothing is always reported as FALSE.
    return !r.Failed && filesOperated_ > 0;
}

bool ZEBZIPFILE::EXTRACT() {
    if (refused(true)) return false;
    // The job names its target folder instead of changing the current one.
    std::error_code ec;
    // An extraction folder that is empty or does not exist falls back to the current folder; it is
    // not created here.
    const std::string target = ZEBISDIR(extractDir_) ? tamo::fs::resolvePath(std::string_view(extractDir_)).string()
                                                     : std::filesystem::current_path(ec).string();
    const tamo::zip::ExecResult r = runJob<tamo::zip::UnzipParams>(
        [this](tamo::zip::UnzipParams& rec) { SETUNZIPPARAMS(rec); },
        [&target](const tamo::zip::UnzipParams& rec, const tamo::zip::NameBuffers& names) {
            return tamo::zip::UnzDllExec(rec, names, target, zebZipCallbackEntry);
        });
    tooLarge_ = r.TooLarge;
    if (r.Failed) return false;
    return filesOperated_ > 0 || EXTRACTOPTIONS.FRESHEN() || EXTRACTOPTIONS.UPDATE();
}

bool ZEBZIPFILE::COPY(const std::string& target) const {
    std::error_code ec;
    if (file_.empty() || target.empty()) return false;
    const auto src = tamo::fs::resolvePath(std::string_view(file_));
    const auto dst = std::filesystem::path(tamo::fs::normalizeSeparators(target));
    // An existing target is replaced. Copying the archive onto itself is an error for the library
    // function and gives FALSE.
    return std::filesystem::copy_file(src, dst, std::filesystem::copy_options::overwrite_existing, ec) && !ec;
}

void ZEBZIPFILE::SETZIPPARAMS(tamo::zip::ZipParams& r) const {
    const ZEBADDOPTIONS& o = ADDOPTIONS;
    r.Zero0 = 0;
    // Handle 0 makes ZEBZCALLBACK answer 0 at once. Jobs started through refused do have an owner.
    r.Handle = owner_ ? owner_->HANDLE() : 0;
    r.Version = tamo::zip::GetZipDllVersion();
    r.Callback = kZebZCallbackSlot;
    r.Trace = trace_ ? 1 : 0;
    r.Zero20 = r.Zero28 = 0;
    r.System = o.SYSTEM ? 1 : 0;
    r.Zero36 = r.Zero40 = 0;
    r.One44 = 1;
    r.Zero48 = 0;
    // Tracing switches verbose output on as well, even when VERBOSE is off; the unzip record
    // follows the same rule.
    r.Verbose = (verbose_ || trace_) ? 1 : 0;
    r.One56 = 1;
    r.Level = level_;
    r.Zero64 = r.Zero68 = 0;
    // The record's sense is the reverse of the option: DIRNAMES on gives 0 here. The unzip record
    // stores the option directly as DirNames.
    r.DropDirNames = o.DIRNAMES ? 0 : 1;
    r.RecurseDirs = o.RECURSEDIRS ? 1 : 0;
    r.AddJob = 1;
    r.ForceDos = o.FORCEDOS ? 1 : 0;
    // Of Move, Update and Freshen at most one is 1, because the option setters switch the others
    // off.
    r.Move = o.MOVE() ? 1 : 0;
    r.DeleteEntries = 0;
    r.Update = o.UPDATE() ? 1 : 0;
    r.Freshen = o.FRESHEN() ? 1 : 0;
    r.Zero104 = 0;
    r.ZipTime = o.ZIPTIME ? 1 : 0;
    r.Seven = 7;
}

void ZEBZIPFILE::fillDeleteRecord(tamo::zip::ZipParams& r) const {
    // Starts from the record of an add job and then overrides it, so this call has to come first;
    // run last, it would turn the job back into an add.
    SETZIPPARAMS(r);
    r.DeleteEntries = 1;
    r.AddJob = 0;
    r.DropDirNames = 0;
}

void ZEBZIPFILE::SETUNZIPPARAMS(tamo::zip::UnzipParams& r) const {
    const ZEBEXTRACTOPTIONS& o = EXTRACTOPTIONS;
    r.Zero0 = 0;
    r.Handle = owner_ ? owner_->HANDLE() : 0;
    r.Version = tamo::zip::GetUnzDllVersion();
    r.Callback = kZebZCallbackSlot;
    r.Trace = trace_ ? 1 : 0;
    r.Zero24 = r.Zero28 = r.Zero32 = r.Zero36 = 0;
    r.One40 = 1;
    r.Verbose = (verbose_ || trace_) ? 1 : 0;
    r.Update = o.UPDATE() ? 1 : 0;
    r.Freshen = o.FRESHEN() ? 1 : 0;
    r.DirNames = o.DIRNAMES ? 1 : 0;
    r.Overwrite = o.OVERWRITE ? 1 : 0;
    r.Seven = 7;
}

namespace {
// What the central directory says of the entries whose sizes follow their
// data (streamed entries): by local header offset.
struct ZebZipCentralEntry {
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
};
// The ordered map matters: the key after an entry's own is the offset of the next local header,
// and directoryOffset plays that part for the last entry.
struct ZebZipCentral {
    // Tells "not looked for yet" from "looked for and nothing found", so a failed search is not
    // repeated for each streamed entry.
    bool read = false;
    uint64_t directoryOffset = 0;
    std::map<uint64_t, ZebZipCentralEntry> entries;
};

constexpr uint32_t kZip64Mark = 0xFFFFFFFF;

// Reads little-endian on any machine: bytes 50 4B 03 04 give 0x04034B50. The unsigned cast keeps
// bytes from 0x80 up from being sign-extended. Callers must make sure that four bytes exist at the
// position.
uint32_t zebLe32(const std::string& b, std::size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
uint16_t zebLe16(const std::string& b, std::size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
uint64_t zebLe64(const std::string& b, std::size_t at) {
    return static_cast<uint64_t>(zebLe32(b, at)) | (static_cast<uint64_t>(zebLe32(b, at + 4)) << 32);
}

// Takes the 64-bit values of a zip64 extra field (id 1) for the sizes and the
// offset stored as 0xFFFFFFFF, in the order the format gives them. FALSE when
// a value marked so is not there.
bool zebZip64Values(const std::string& extra, uint64_t& uncompressed, uint64_t& compressed, uint64_t* offset) {
    // The wishes are noted before anything is written, because the values are replaced in place.
    const bool wantU = uncompressed == kZip64Mark, wantC = compressed == kZip64Mark;
    const bool wantO = offset && *offset == kZip64Mark;
    if (!wantU && !wantC && !wantO) return true;
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const uint16_t id = zebLe16(extra, at), len = zebLe16(extra, at + 2);
        if (at + 4 + len > extra.size()) break;
        // Only the marked values are present in the field. If just the compressed size is marked,
        // the first 8 bytes are the compressed size, not the uncompressed one.
        if (id == 0x0001) {
            std::size_t v = at + 4;
            const std::size_t end = v + len;
            auto take = [&](bool want, uint64_t& into) {
                if (!want) return true;
                if (v + 8 > end) return false;
                into = zebLe64(extra, v);
                v += 8;
                return true;
            };
            uint64_t o = offset ? *offset : 0;
            if (!take(wantU, uncompressed) || !take(wantC, compressed) || !take(wantO, o)) return false;
            if (offset) *offset = o;
            return true;
        }
        // Steps over a foreign extra record: 4 bytes of id and length, then its data. A record
        // that claims more than is left ends the search above.
        at += 4u + len;
    }
    return false;
}

// Where the central directory lies and how long it is, from the end record
// or, for a zip64 archive, from the zip64 end record it points to.
bool zebCentralPlace(ZEBFILEBIN& f, const std::string& tail, std::size_t end, long tailAt, uint64_t& offset,
                     uint64_t& size) {
    size = zebLe32(tail, end + 12);
    offset = zebLe32(tail, end + 16);
    // A 32-bit size or offset of all ones, or an entry count of 0xFFFF, points to a zip64 record.
    // An ordinary archive may really hold 65535 entries; without a locator its size and offset are
    // then still accepted below.
    if (offset != kZip64Mark && size != kZip64Mark && zebLe16(tail, end + 10) != 0xFFFF) return true;
    // The zip64 end locator stands just before the end record.
    if (end < 20 || zebLe32(tail, end - 20) != 0x07064B50) return offset != kZip64Mark && size != kZip64Mark;
    const uint64_t record = zebLe64(tail, end - 20 + 8);
    // The zip64 record must start no later than the end record, whose file position is tailAt +
    // end. This bound comes before the cast to long, so a wild 64-bit offset never reaches GOTO.
    if (record > static_cast<uint64_t>(tailAt) + end || f.GOTO(static_cast<long>(record)) != static_cast<long>(record))
        return false;
    const std::string z = f.READSTR(56);
    if (z.size() != 56 || zebLe32(z, 0) != 0x06064B50) return false;
    size = zebLe64(z, 40);
    offset = zebLe64(z, 48);
    return true;
}

// Reads the central directory through the end record; empty when there is none.
ZebZipCentral zebReadCentral(ZEBFILEBIN& f) {
    ZebZipCentral c;
    // Set before the first early return, so that a failure too counts as read.
    c.read = true;
    const long size = f.SIZE();
    // The end record has 22 bytes, followed by a comment of up to 65535, and the zip64 locator
    // before it has 20. The last 65577 bytes therefore suffice to find both.
    const long back = std::min<long>(size, 22 + 0xFFFF + 20);
    if (back < 22 || f.GOTO(size - back) != size - back) return c;
    const std::string tail = f.READSTR(static_cast<std::size_t>(back));
    if (tail.size() != static_cast<std::size_t>(back)) return c;
    std::size_t end = std::string::npos;
    // Searches backwards from the last place where 22 bytes still fit, so the signature nearest
    // the end wins and the fields read from it lie inside the tail.
    for (std::size_t i = tail.size() - 22 + 1; i-- > 0;) {
        if (zebLe32(tail, i) == 0x06054B50) {
            end = i;
            break;
        }
    }
    if (end == std::string::npos) return c;
    uint64_t cdSize = 0, cdOffset = 0;
    if (!zebCentralPlace(f, tail, end, size - back, cdOffset, cdSize)) return c;
    // Compared by subtraction, since adding two 64-bit values from the file could wrap round and
    // pass.
    if (cdOffset > static_cast<uint64_t>(size) || cdSize > static_cast<uint64_t>(size) - cdOffset) return c;
    if (f.GOTO(static_cast<long>(cdOffset)) != static_cast<long>(cdOffset)) return c;
    const std::string cd = f.READSTR(static_cast<std::size_t>(cdSize));
    if (cd.size() != cdSize) return c;
    c.directoryOffset = cdOffset;
    for (std::size_t at = 0; at + 46 <= cd.size() && zebLe32(cd, at) == 0x02014B50;) {
        const std::size_t nameLen = zebLe16(cd, at + 28), extraLen = zebLe16(cd, at + 30);
        // A header has 46 fixed bytes, then name, extra field and comment: a name of 8 bytes and
        // nothing else puts the next one 54 bytes on. A header that runs past the end stops the
        // walk, and the entries before it are kept.
        const std::size_t next = at + 46u + nameLen + extraLen + zebLe16(cd, at + 32);
        if (next > cd.size()) break;
        ZebZipCentralEntry e;
        e.crc32 = zebLe32(cd, at + 16);
        e.compressedSize = zebLe32(cd, at + 20);
        e.uncompressedSize = zebLe32(cd, at + 24);
        uint64_t local = zebLe32(cd, at + 42);
        // An entry whose zip64 values are missing is left out: its data cannot be placed.
        if (zebZip64Values(cd.substr(at + 46 + nameLen, extraLen), e.uncompressedSize, e.compressedSize, &local))
            c.entries[local] = e;
        at = next;
    }
    return c;
}
}  // namespace

// Rebuilds contents_ by stepping from local header to local header. 0 means the walk reached the
// directory; 1 a signature could not be read, 2 the name was cut short, 3 the data runs too near
// the end, 4 the extra field was cut short, 5 a jump failed, 6 the sizes are missing or too large.
// Codes 3 to 6 leave the entry's name in stoppedAt_.
int ZEBZIPFILE::UPDATECONTENTS() {
    // Returns before anything is cleared, so the list and result of the last read stay as they
    // were.
    if (file_.empty() || !tamo::common::FINDFILE(file_)) return kNothingRead;
    contents_ = ZEBARRAY();
    stoppedAt_.clear();
    ZEBFILEBIN f(file_);
    f.OPEN();
    int result = 0;
    ZebZipCentral central;
    for (;;) {
        ZEBZIPHEADER h;
        // Taken before the signature is read, because the central directory knows an entry by the
        // offset of its header.
        const long headerAt = f.POSITION();
        const std::string sigBytes = f.READSTR(4);
        if (f.ERRORCODE() != 0 || sigBytes.size() < 4) {
            result = 1;
            break;
        }
        uint32_t sig = 0;
        for (int i = 0; i < 4; ++i) sig |= static_cast<uint32_t>(static_cast<unsigned char>(sigBytes[i])) << (8 * i);
        // A central directory header or the end record closes the run of local entries. An archive
        // without entries comes straight to the end record and gives 0.
        if (sig == 0x02014B50 || sig == 0x06054B50) break;
        // Other bytes are passed over four at a time until a known signature or the end of the
        // file turns up.
        if (sig != 0x04034B50) continue;
        h.version = static_cast<uint16_t>(f.READWORD());
        h.flag = static_cast<uint16_t>(f.READWORD());
        h.compressionMethod = static_cast<uint16_t>(f.READWORD());
        h.dateTime = f.READDWORD();
        h.crc32 = f.READDWORD();
        uint64_t compressed = f.READDWORD();
        uint64_t uncompressed = f.READDWORD();
        h.fileNameLength = static_cast<uint16_t>(f.READWORD());
        h.extraFieldLength = static_cast<uint16_t>(f.READWORD());
        // The whole stored name is read so the walk keeps its place; only its
        // first 255 bytes fit the name field.
        const std::string name = h.fileNameLength ? f.READSTR(h.fileNameLength) : std::string();
        if (name.size() < h.fileNameLength) {
            result = 2;
            break;
        }
        std::memcpy(h.fileName, name.data(), std::min<std::size_t>(name.size(), sizeof h.fileName - 1));
        // Sizes of 0xFFFFFFFF stand in the zip64 extra field; any other extra field is passed over.
        const bool sizesFollow = (h.flag & 0x0008) != 0;
        if (compressed == kZip64Mark || uncompressed == kZip64Mark) {
            const std::string extra = h.extraFieldLength ? f.READSTR(h.extraFieldLength) : std::string();
            if (extra.size() < h.extraFieldLength) {
                result = 4;
                stoppedAt_ = name;
                break;
            }
            // A missing zip64 value is tolerated for a streamed entry, as the central directory
            // may still supply it below.
            if (!zebZip64Values(extra, uncompressed, compressed, nullptr) && !sizesFollow) {
                result = 6;
                stoppedAt_ = name;
                break;
            }
        } else if (h.extraFieldLength != 0) {
            const long target = static_cast<long>(f.POSITION() + h.extraFieldLength);
            if (f.GOTO(target) != target) {
                result = 4;
                stoppedAt_ = name;
                break;
            }
        }
        // A streamed entry keeps its sizes behind its data (general flag bit 3):
        // the central directory tells where its data ends and the next header begins.
        long long nextHeader = -1;
        if (sizesFollow) {
            // Reading the central directory moves the file position, so it is kept and put back to
            // the start of this entry's data.
            const long here = f.POSITION();
            if (!central.read) central = zebReadCentral(f);
            f.GOTO(here);
            const auto it = central.entries.find(static_cast<uint64_t>(headerAt));
            if (it != central.entries.end()) {
                h.crc32 = it->second.crc32;
                compressed = it->second.compressedSize;
                uncompressed = it->second.uncompressedSize;
                const auto next = std::next(it);
                // With headers at 0 and 120 and the directory at 300, the entry at 0 gets 120 and
                // the one at 120 gets 300.
                nextHeader = static_cast<long long>(next != central.entries.end() ? next->first
                                                                                  : central.directoryOffset);
            } else if (compressed == kZip64Mark || uncompressed == kZip64Mark) {
                result = 6;
                stoppedAt_ = name;
                break;
            }
        }
        // An entry of 4 GB or more is beyond what the entry can tell and what an extraction takes.
        if (compressed >= kZip64Mark || uncompressed >= kZip64Mark) {
            result = 6;
            stoppedAt_ = name;
            break;
        }
        h.compressedSize = static_cast<uint32_t>(compressed);
        h.uncompressedSize = static_cast<uint32_t>(uncompressed);
        // Added before the data is checked, so an entry that ends the walk with 3 or 5 is in the
        // list all the same.
        contents_.ADD(Value(std::make_shared<ZEBZIPDIRENTRY>(h)));
        const long long pos = f.POSITION();
        const long long size = f.SIZE();
        // At least the 22 bytes of the end record must follow the data. In a file of 100 bytes
        // with data starting at 40, 38 packed bytes pass and 39 give result 3.
        if (pos + static_cast<long long>(h.compressedSize) > size - 22) {
            result = 3;
            stoppedAt_ = name;
            break;
        }
        const long target = static_cast<long>(pos + static_cast<long long>(h.compressedSize));
        if (f.GOTO(target) != target) {
            result = 5;
            stoppedAt_ = name;
            break;
        }
        // The data descriptor behind a streamed entry's data.
        if (nextHeader >= target && f.GOTO(static_cast<long>(nextHeader)) != nextHeader) {
            result = 5;
            stoppedAt_ = name;
            break;
        }
    }
    // Closed, and the result stored, before the owner is told, so its handler finds the file
    // released and the new state complete.
    f.CLOSE();
    contentsRead_ = result;
    if (result == 0 && owner_) {
        if (auto* d = dynamic_cast<ZEBZIPDIRUPDATEHANDLER*>(owner_)) d->ONZEBZIPDIRUPDATE();
    }
    return result;
}

// ---- control

Value ZEBZIPFILECTRL::ONZEBZIPPROGRESS(const std::string& action, const std::string& text, int32_t size) {
    // Without a handler the answer is FALSE, which ZEBZCALLBACK passes to the library as 0.
    if (!progress_) return Value(false);
    const Value v = progress_->ONZEBZIPPROGRESS(*this, action, text, size);
    // Reduces the handler's answer to a plain logical, so an empty value or a number becomes
    // FALSE.
    return Value(v.isLogical() && v.logical());
}

Value ZEBZIPFILECTRL::ONZEBZIPMESSAGE(int32_t code, const std::string& text) {
    if (!message_) return Value(false);
    const Value v = message_->ONZEBZIPMESSAGE(*this, code, text);
    return Value(v.isLogical() && v.logical());
}

Value ZEBZIPFILECTRL::ONZEBZIPDIRUPDATE() {
    // This is a notice only: the handler's answer is dropped, and UPDATECONTENTS does not look at
    // the value returned.
    if (dirUpdate_) dirUpdate_->ONZEBZIPDIRUPDATE(*this);
    return Value();
}

}  // namespace tamo::common
