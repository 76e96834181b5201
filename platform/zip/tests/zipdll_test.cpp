/*
 * Runs the add, delete and extract jobs on real archives in temporary folders and checks the
 * returned result, the records given to the callback and the files left on the disk. The archives
 * to extract are mostly built with libzip directly, so that they can hold names, links and sizes
 * which the jobs must refuse. A job takes a parameter record whose name slots are handles into a
 * NameBuffers, so the two are filled and passed together. The two ways to inject faults, the
 * replaced close() and the file layer's failing calls, act on the whole process and are armed just
 * around one extraction.
 */
#include "platform/zip/zipdll.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fs/fault.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/testsupport.h"

namespace fsys = std::filesystem;
using namespace tamo::zip;
using tamo::testsupport::readAll;
using tamo::testsupport::TempFolder;
using tamo::testsupport::writeAll;

// A close that fails as on a full network disk: while armed, closing the
// extraction's file beside its destination closes it and answers EIO.
namespace {
// Atomic because close() may be called on any thread of the process while a test sets the flag.
std::atomic<bool> gFailExtractClose{false};
}  // namespace

// Stands in for the C library's close wherever a call resolves to this program's symbol, so for
// every other file it has to do the real work. It does that by the raw system call; calling close
// here would recurse.
extern "C" int close(int fd) {
    if (gFailExtractClose.load()) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        // close() gets only a number, so the path comes from the descriptor's link in /proc.
        // readlink adds no terminating null, hence the view below is built with the length n.
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n > 0 &&
            std::string_view(target, static_cast<std::size_t>(n)).find("/.tamozip-") != std::string_view::npos) {
            ::syscall(SYS_close, fd);
            // Set after the system call, which may change errno itself. The descriptor is already
            // released at this point, so the simulated failure leaks none.
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_close, fd));
}

namespace {

// An archive with the given raw entry names; a name given in `links` is stored as a symbolic link.
void makeArchive(const fsys::path& file, const std::vector<std::string>& names,
                 const std::vector<std::string>& links = {}) {
    int err = 0;
    // ZIP_TRUNCATE discards an archive already at this path, so a second call with the same file
    // starts from nothing instead of adding to the old entries.
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& n : names) {
        const std::string data = "data of " + n;
        // The last argument of zip_source_buffer, 1, hands the buffer to libzip, which releases it
        // with free(). It must therefore come from malloc and not be freed here.
        char* buf = static_cast<char*>(malloc(data.size()));
        data.copy(buf, data.size());
        zip_source_t* s = zip_source_buffer(z, buf, data.size(), 1);
        const zip_int64_t idx = zip_file_add(z, n.c_str(), s, ZIP_FL_ENC_RAW);
        ASSERT_GE(idx, 0) << n;
        // For Unix entries the file mode sits in the upper 16 bits of the external attributes:
        // S_IFLNK | 0777 is 0xA1FF, stored as 0xA1FF0000. The entry's data stays the ordinary
        // "data of ..." text.
        for (const auto& l : links)
            if (l == n)
                zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // libzip reads the sources and writes the file only here, so a failure to write the archive
    // shows in this result and not in the calls above.
    ASSERT_EQ(zip_close(z), 0);
}

// Lists paths relative to root, sorted because directory iteration has no fixed order. A link to a
// folder is neither listed nor entered, since the iterator does not follow links by default.
std::vector<std::string> allFiles(const fsys::path& root) {
    std::vector<std::string> out;
    for (auto& e : fsys::recursive_directory_iterator(root))
        if (!e.is_directory()) out.push_back(fsys::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

ExecResult extract(const fsys::path& archive, const fsys::path& target, bool dirNames,
                   const std::vector<std::string>& patterns, std::vector<std::string>* messages = nullptr,
                   const UnpackLimits& limits = {}) {
    // Fills the name slots from the front, each with a handle from the same NameBuffers that holds
    // the archive name, and sets Overwrite so that repeated extractions into one target replace
    // their files. Message texts are collected only when the caller passes a list for them. The
    // patterns must fit the record's slots; nothing here checks their number.
    UnzipParams p;
    p.DirNames = dirNames ? 1 : 0;
    p.Overwrite = 1;
    NameBuffers names;
    p.ArchiveName = names.add(archive.string());
    for (const auto& n : patterns) p.Names[p.NameCount++] = names.add(n);
    return UnzDllExec(
        p, names, target.string(),
        [&](const CallbackRecord& r) -> uint32_t {
            if (messages && r.Action == kMessage) messages->push_back(r.Text);
            return 1;
        },
        limits);
}

// An archive of deflated entries (name, bytes); an entry named in `lying`
// has its declared size in both headers changed to 10 bytes afterwards.
void makeSizedArchive(const fsys::path& file, const std::vector<std::pair<std::string, std::size_t>>& entries,
                      const std::string& lying = {}) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, size] : entries) {
        // malloc(0) may return null, so an empty entry still asks for one byte.
        char* buf = static_cast<char*>(malloc(size ? size : 1));
        memset(buf, 'x', size);
        zip_source_t* s = zip_source_buffer(z, buf, size, 1);
        const zip_int64_t idx = zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_RAW);
        ASSERT_GE(idx, 0);
        // A run of one letter deflates to a tiny fraction of its size, which lets a small archive
        // unpack to 200000 bytes.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
    }
    ASSERT_EQ(zip_close(z), 0);
    if (lying.empty()) return;
    // libzip writes true sizes, so the false one is patched into the finished file's bytes.
    std::string bytes = readAll(file);
    // Local header: size at 22, name length at 26, name at 30; central
    // entry: size at 24, name length at 28, name at 46.
    const auto patch = [&](const std::string& sig, std::size_t sizeAt, std::size_t nameLenAt, std::size_t nameAt) {
        int patched = 0;
        // Visits every occurrence of the signature and picks the header by its name, so the other
        // entries keep their sizes.
        for (std::size_t at = bytes.find(sig); at != std::string::npos; at = bytes.find(sig, at + 1)) {
            // The name length is two bytes, low byte first: 8 and 0 give 8, while 44 and 1 would
            // give 44 + 256 = 300. The unsigned casts keep bytes above 127 from turning negative.
            const auto len = static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + nameLenAt]) |
                                                      static_cast<unsigned char>(bytes[at + nameLenAt + 1]) << 8);
            if (bytes.compare(at + nameAt, len, lying) != 0 || len != lying.size()) continue;
            // The size is four bytes, low byte first, so 10 becomes 10, 0, 0, 0. The compressed
            // data is left alone and still inflates to its full length.
            bytes[at + sizeAt] = 10;
            bytes[at + sizeAt + 1] = bytes[at + sizeAt + 2] = bytes[at + sizeAt + 3] = 0;
            ++patched;
        }
        return patched;
    };
    // Exactly one local header and one central entry must change. Both then state the same 10
    // bytes, so the headers do not contradict each other.
    ASSERT_EQ(patch(std::string("PK\x03\x04", 4), 22, 26, 30), 1);
    ASSERT_EQ(patch(std::string("PK\x01\x02", 4), 24, 28, 46), 1);
    writeAll(file, bytes);
}

}  // namespace

// The sizes and offsets are written out as numbers rather than derived, so a field that is added,
// moved or retyped in a way that shifts the layout fails here.
TEST(ZipDll, RecordLayoutsKeepTheirOffsets) {
    EXPECT_EQ(sizeof(ZipParams), 16520u);
    EXPECT_EQ(sizeof(UnzipParams), 16464u);
    struct Case {
        std::size_t got, want;
    };
    const Case cases[] = {
        {offsetof(ZipParams, Handle), 4},         {offsetof(ZipParams, Trace), 16},
        {offsetof(ZipParams, System), 32},        {offsetof(ZipParams, Verbose), 52},
        {offsetof(ZipParams, Level), 60},         {offsetof(ZipParams, DropDirNames), 72},
        {offsetof(ZipParams, RecurseDirs), 76},   {offsetof(ZipParams, AddJob), 80},
        {offsetof(ZipParams, Move), 88},          {offsetof(ZipParams, DeleteEntries), 92},
        {offsetof(ZipParams, Update), 96},        {offsetof(ZipParams, Freshen), 100},
        {offsetof(ZipParams, ZipTime), 108},      {offsetof(ZipParams, NameCount), 120},
        {offsetof(ZipParams, ArchiveName), 124},  {offsetof(ZipParams, Seven), 128},
        {offsetof(UnzipParams, Verbose), 44},     {offsetof(UnzipParams, Update), 48},
        {offsetof(UnzipParams, Freshen), 52},     {offsetof(UnzipParams, DirNames), 56},
        {offsetof(UnzipParams, Overwrite), 60},   {offsetof(UnzipParams, NameCount), 64},
        {offsetof(UnzipParams, ArchiveName), 68}, {offsetof(UnzipParams, Seven), 72},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// A text of 300 bytes is cut to 255 without disturbing the one added after it. Handle 0 and a
// handle beyond the two given out read as empty text, so a zeroed slot in a record is harmless to
// look up.
TEST(ZipDll, NameBuffersCapAt255Bytes) {
    NameBuffers b;
    const uint32_t s1 = b.add(std::string(300, 'a'));
    const uint32_t s2 = b.add("x");
    EXPECT_EQ(b.text(s1).size(), 255u);
    EXPECT_EQ(b.text(s2), "x");
    EXPECT_EQ(b.text(0), "");
    EXPECT_EQ(b.text(9), "");
}

// An empty result means that the name is refused. Backslashes separate folders just as slashes do,
// and a drive letter counts as absolute even without a separator after it. Without folder names
// only the last part is used, as "sub/a.txt" gives "/t/a.txt"; yet "../x" is refused in that mode
// too, although "x" alone would stay inside.
TEST(ZipDll, SafeExtractPathRefusesEscapes) {
    struct Case {
        const char* name;
        bool dirs;
        const char* want;
    };
    const Case cases[] = {
        {"a.txt", true, "/t/a.txt"},
        {"sub/a.txt", true, "/t/sub/a.txt"},
        {"sub\\a.txt", true, "/t/sub/a.txt"},
        {"sub/a.txt", false, "/t/a.txt"},
        {"./a.txt", true, "/t/a.txt"},
        {"../x", true, ""},
        {"../x", false, ""},
        {"sub/../../x", true, ""},
        {"..\\x", true, ""},
        {"/etc/passwd", true, ""},
        {"\\abs", true, ""},
        {"C:/win/x", true, ""},
        {"c:x", true, ""},
        {"", true, ""},
        {"sub/", true, "/t/sub"},
    };
    for (const auto& c : cases) EXPECT_EQ(safeExtractPath("/t", c.name, c.dirs), c.want) << c.name;
}

// Of the seven entries only ok.txt may be written; the other six each give one message. Refused
// entries do not make the job fail, so Failed stays false and Operated is 1. Both modes run into
// the same target, where the second pass replaces ok.txt.
TEST(ZipDll, TraversalEntriesAreRefusedAndNothingLandsOutside) {
    const TempFolder tmp("zipdll");
    const fsys::path archive = tmp.path() / "evil.zip";
    const fsys::path target = tmp.path() / "out" / "target";
    fsys::create_directories(target);
    // The entry "link" has a harmless name, so it can only be refused for being stored as a
    // symbolic link.
    makeArchive(archive, {"ok.txt", "../x", "../../y", "/tmp/abs-zipdll-test", "C:/drive.txt", "d/../../z", "link"},
                {"link"});
    for (bool dirs : {true, false}) {
        std::vector<std::string> msgs;
        const ExecResult r = extract(archive, target, dirs, {"*.*"}, &msgs);
        EXPECT_FALSE(r.Failed);
        EXPECT_EQ(r.Operated, 1u);
        EXPECT_EQ(msgs.size(), 6u);
    }
    // The target lies two levels down so that the listing of the whole temporary folder catches
    // escapes: "../x" would appear as out/x and "../../y" as y. The absolute name would land
    // elsewhere and needs its own check.
    EXPECT_EQ(allFiles(tmp.path()), (std::vector<std::string>{"evil.zip", "out/target/ok.txt"}));
    EXPECT_FALSE(fsys::exists("/tmp/abs-zipdll-test"));
}

// By its text, sub/f.txt stays inside the target. Only the link already on the disk leads out, so
// a check of the name alone would not notice it.
TEST(ZipDll, ExtractDoesNotFollowALinkedFolderOutOfTheTarget) {
    const TempFolder tmp("zipdll");
    const fsys::path outside = tmp.path() / "outside";
    const fsys::path target = tmp.path() / "target";
    fsys::create_directories(outside);
    fsys::create_directories(target);
    fsys::create_directory_symlink(outside, target / "sub");
    const fsys::path archive = tmp.path() / "a.zip";
    makeArchive(archive, {"sub/f.txt"});
    const ExecResult r = extract(archive, target, true, {"*"});
    EXPECT_EQ(r.Operated, 0u);
    EXPECT_TRUE(fsys::is_empty(outside));
}

TEST(ZipDll, ExtractMakesNoFolderBeyondALinkedFolder) {
    const TempFolder tmp("zipdll");
    const fsys::path outside = tmp.path() / "outside";
    const fsys::path target = tmp.path() / "target";
    fsys::create_directories(outside);
    fsys::create_directories(target / "inner");
    fsys::create_directory_symlink(outside, target / "sub");
    // A link that stays inside the target may be used.
    fsys::create_directory_symlink(target / "inner", target / "alias");
    const fsys::path archive = tmp.path() / "a.zip";
    // Two entries lead through sub, which points outside, and two through alias, which points
    // inside. That gives the two files operated on and the two messages expected below. The entry
    // "sub/new/" covers a bare folder, which must not be created through the link either.
    makeArchive(archive, {"sub/new/deeper/f.txt", "sub/new/", "alias/g.txt", "alias/more/h.txt"});
    std::vector<std::string> messages;
    const ExecResult r = extract(archive, target, true, {"*"}, &messages);
    EXPECT_EQ(r.Operated, 2u);
    EXPECT_TRUE(fsys::is_empty(outside));
    EXPECT_TRUE(fsys::exists(target / "inner" / "g.txt"));
    EXPECT_TRUE(fsys::exists(target / "inner" / "more" / "h.txt"));
    EXPECT_EQ(messages.size(), 2u);

    // The folder helper is called directly as well: it refuses a path through the outward link and
    // one that does not lie below the base at all, and creates nothing in either case.
    EXPECT_FALSE(createFoldersBelow(target.string(), (target / "sub" / "x").string()));
    EXPECT_FALSE(createFoldersBelow(target.string(), (tmp.path() / "elsewhere").string()));
    EXPECT_TRUE(fsys::is_empty(outside));
    EXPECT_FALSE(fsys::exists(tmp.path() / "elsewhere"));
}

TEST(ZipDll, AnArchiveWrittenAgainIsReadAgain) {
    // Jobs on one unchanged archive share its directory; a new file under the same name is read anew.
    const TempFolder tmp("zipdll");
    const fsys::path archive = tmp.path() / "a.zip";
    makeArchive(archive, {"f.txt"});
    EXPECT_EQ(extract(archive, tmp.path() / "t", false, {"f.txt"}).Operated, 1u);
    makeArchive(archive, {"g.txt", "h.txt"});
    std::vector<std::string> messages;
    // With the directory of the first archive still in use, f.txt would be found and g.txt missed.
    // Read anew, g.txt is extracted and f.txt gives the single message.
    EXPECT_EQ(extract(archive, tmp.path() / "t", false, {"g.txt", "f.txt"}, &messages).Operated, 1u);
    EXPECT_EQ(readAll(tmp.path() / "t" / "g.txt"), "data of g.txt");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("f.txt"), std::string::npos);
}

// The current folder belongs to the whole process, so a job that changed it would redirect
// relative paths used elsewhere. The target folder does not exist beforehand; the extraction has
// to create it.
TEST(ZipDll, ExtractDoesNotChangeTheCurrentFolder) {
    const TempFolder tmp("zipdll");
    const fsys::path archive = tmp.path() / "a.zip";
    makeArchive(archive, {"f.txt"});
    const auto before = fsys::current_path();
    extract(archive, tmp.path() / "t", true, {"f.txt"});
    EXPECT_EQ(fsys::current_path(), before);
    EXPECT_EQ(readAll(tmp.path() / "t" / "f.txt"), "data of f.txt");
}

TEST(ZipDll, AddReportsEachFileAndAMissingArchiveFolderAsFailure) {
    const TempFolder tmp("zipdll");
    writeAll(tmp.path() / "src" / "a.txt", "A");
    writeAll(tmp.path() / "src" / "b.dat", "B");
    ZipParams p;
    p.DropDirNames = 1;
    p.AddJob = 1;
    p.Level = 9;
    NameBuffers names;
    p.ArchiveName = names.add((tmp.path() / "n.zip").string());
    // The pattern is in capitals while the file is a.txt, so matching must ignore case; b.dat must
    // stay out. The name reported is the bare "a.txt" because DropDirNames is set.
    p.Names[p.NameCount++] = names.add((tmp.path() / "src" / "*.TXT").string());
    std::vector<std::string> added;
    const ExecResult r = ZipDllExec(p, names, [&](const CallbackRecord& rec) -> uint32_t {
        if (rec.Action == kNewFile) added.push_back(rec.Text);
        return 0;
    });
    EXPECT_FALSE(r.Failed);
    EXPECT_EQ(r.Operated, 1u);
    EXPECT_EQ(added, std::vector<std::string>{"a.txt"});

    // A parent path that is a regular file stops root too.
    ZipParams q = p;
    // The copied record keeps its switches and its name count of 1, but its handles belong to the
    // first NameBuffers. Both are therefore replaced by handles of the buffer passed with it.
    NameBuffers bad;
    q.ArchiveName = bad.add((tmp.path() / "src" / "a.txt" / "x.zip").string());
    q.Names[0] = bad.add((tmp.path() / "src" / "b.dat").string());
    // A null callback is allowed; the outcome then shows only in the result.
    EXPECT_TRUE(ZipDllExec(q, bad, nullptr).Failed);
}

namespace {
ExecResult addFiles(const fsys::path& archive, const std::vector<std::string>& files,
                    const std::function<void(ZipParams&)>& set = nullptr) {
    // Adds the files by their bare names and returns the job's result. The caller's function runs
    // after the defaults are set, so it can override any of them, and before the names are filled
    // in.
    auto p = std::make_unique<ZipParams>();
    p->DropDirNames = 1;
    p->AddJob = 1;
    p->Level = 6;
    if (set) set(*p);
    NameBuffers names;
    p->ArchiveName = names.add(archive.string());
    for (const auto& f : files) p->Names[p->NameCount++] = names.add(f);
    return ZipDllExec(*p, names, nullptr);
}
void setTime(const fsys::path& p, time_t t) {
    // Sets access and modification time alike, with no fraction of a second, so that times can be
    // compared exactly.
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), ts, 0);
}
}  // namespace

// With the archive-time switch the archive takes the time of its newest
// file, to the second and no fraction; without it, the time it was written.
TEST(ZipDll, ArchiveTimeIsThatOfItsNewestFile) {
    const TempFolder tmp("zipdll");
    const fsys::path a = tmp.path() / "a.txt", b = tmp.path() / "b.txt";
    writeAll(a, "A");
    writeAll(b, "B");
    // The newer file is named first. A job that merely took the time of the last file added would
    // give 1000000000 and fail the check below.
    setTime(a, 1000000100);
    setTime(b, 1000000000);
    const fsys::path dated = tmp.path() / "dated.zip", plain = tmp.path() / "plain.zip";
    ASSERT_EQ(addFiles(dated, {a.string(), b.string()}, [](ZipParams& p) { p.ZipTime = 1; }).Operated, 2u);
    ASSERT_EQ(addFiles(plain, {a.string(), b.string()}).Operated, 2u);
    struct stat st;
    ASSERT_EQ(::stat(dated.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000100);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    ASSERT_EQ(::stat(plain.c_str(), &st), 0);
    EXPECT_GT(st.st_mtim.tv_sec, 1000000100);
}

// Runs the jobs in turn on one archive, each relying on the state left by the one before. The
// expected counts follow from which files are missing from the archive and which are newer than
// their entries.
TEST(ZipDll, MoveFreshenAndUpdate) {
    const TempFolder tmp("zipdll");
    const fsys::path a = tmp.path() / "a.txt", b = tmp.path() / "b.txt", arc = tmp.path() / "x.zip";
    writeAll(a, "A1");
    writeAll(b, "B1");
    setTime(a, 1000000000);
    setTime(b, 1000000000);
    EXPECT_EQ(addFiles(arc, {a.string()}).Operated, 1u);

    // freshen: b is not in the archive, a is not newer: nothing
    EXPECT_EQ(addFiles(arc, {a.string(), b.string()}, [](ZipParams& p) { p.Freshen = 1; }).Operated, 0u);
    // The new text is as long as the old one, so the size gives no hint and the time has to tell.
    // The 100 seconds added are well above the two-second steps of the classic zip time field.
    // Freshening now takes a.txt, while b.txt is still skipped because it has no entry.
    writeAll(a, "A2");
    setTime(a, 1000000100);
    EXPECT_EQ(addFiles(arc, {a.string(), b.string()}, [](ZipParams& p) { p.Freshen = 1; }).Operated, 1u);
    // update: b is new
    EXPECT_EQ(addFiles(arc, {a.string(), b.string()}, [](ZipParams& p) { p.Update = 1; }).Operated, 1u);
    // move: the source goes once it is in the archive
    const fsys::path c = tmp.path() / "c.txt";
    writeAll(c, "C");
    EXPECT_EQ(addFiles(arc, {c.string()}, [](ZipParams& p) { p.Move = 1; }).Operated, 1u);
    EXPECT_FALSE(fsys::exists(c));

    const fsys::path out = tmp.path() / "out";
    fsys::create_directories(out);
    // Three entries, not four: the freshened a.txt replaced its entry instead of being added
    // beside it.
    EXPECT_EQ(extract(arc, out, false, {"*"}).Operated, 3u);
    EXPECT_EQ(readAll(out / "a.txt"), "A2");
    EXPECT_EQ(readAll(out / "c.txt"), "C");
}

TEST(ZipDll, DeleteRemovesMatchingEntriesOnly) {
    const TempFolder tmp("zipdll");
    const fsys::path arc = tmp.path() / "d.zip";
    makeArchive(arc, {"DATA/A.DBF", "DATA/B.DBF", "C.TXT"});
    auto p = std::make_unique<ZipParams>();
    p->DeleteEntries = 1;
    NameBuffers names;
    p->ArchiveName = names.add(arc.string());
    // The entries are stored as DATA/A.DBF and DATA/B.DBF, so the pattern matches only if case is
    // ignored and a backslash counts as a slash. C.TXT must survive the rewriting of the archive.
    p->Names[p->NameCount++] = names.add("data\\*.dbf");
    std::vector<std::string> reported;
    const ExecResult r = ZipDllExec(*p, names, [&](const CallbackRecord& rec) -> uint32_t {
        if (rec.Action == kNewFile) reported.push_back(rec.Text);
        return 0;
    });
    EXPECT_EQ(r.Operated, 2u);
    EXPECT_EQ(reported, (std::vector<std::string>{"DATA/A.DBF", "DATA/B.DBF"}));
    const fsys::path out = tmp.path() / "o";
    EXPECT_EQ(extract(arc, out, true, {"*"}).Operated, 1u);
    EXPECT_EQ(allFiles(out), std::vector<std::string>{"C.TXT"});
}

// Small limits stand in for the real ones; the archives are a few kilobytes.
TEST(ZipDll, ExtractionBeyondItsLimitsIsRefusedAndLeavesNothing) {
    // Each case goes over one of the two limits set below, 65536 bytes for an entry and 120000 for
    // all together. BIG.DAT breaks the first with 70000. The three entries of 50000 pass singly
    // and break the second at the third one, with 150000. LIAR.DAT declares 10 bytes and unpacks
    // to 200000, so a check of declared sizes alone would let it through.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::size_t>> entries;
        std::string lying;
    };
    const Case cases[] = {
        {"one entry over the entry limit", {{"A.TXT", 100}, {"BIG.DAT", 70000}}, ""},
        {"an entry that replaces a file before one over the limit", {{"KEEP.DBF", 100}, {"BIG.DAT", 70000}}, ""},
        {"entries together over the total", {{"A.DAT", 50000}, {"B.DAT", 50000}, {"C.DAT", 50000}}, ""},
        {"declared size lies", {{"A.TXT", 100}, {"LIAR.DAT", 200000}}, "LIAR.DAT"},
        {"lying entry first", {{"LIAR.DAT", 200000}, {"Z.TXT", 100}}, "LIAR.DAT"},
    };
    const UnpackLimits limits{65536, 120000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        const fsys::path archive = tmp.path() / "PACK.ZIP";
        makeSizedArchive(archive, c.entries, c.lying);
        const fsys::path target = tmp.path() / "project";
        fsys::create_directories(target);
        // One case holds an entry of this name that would fit the limits. The file must still read
        // as before, so replacing it is not allowed to outlast the later breach.
        writeAll(target / "KEEP.DBF", "kept");
        const auto before = tamo::testsupport::folderSnapshot(target);
        std::vector<std::string> messages;
        const ExecResult r = extract(archive, target, false, {"*"}, &messages, limits);
        EXPECT_TRUE(r.Failed);
        EXPECT_TRUE(r.TooLarge);
        // Entries that fitted before the breach do not count either: the job is all or nothing,
        // with one message for the archive instead of one per entry.
        EXPECT_EQ(r.Operated, 0u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(kUnpackTooLarge), std::string::npos);
        EXPECT_NE(messages[0].find("PACK.ZIP"), std::string::npos);
        // Nothing left behind: no partial file, no entry written before the breach.
        EXPECT_EQ(tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(target)), "");
        EXPECT_EQ(allFiles(target), std::vector<std::string>{"KEEP.DBF"});
    }
}

// Both limits are inclusive: A.DAT has exactly the 65536 bytes allowed for an entry, and 65536 +
// 54464 is exactly the total of 120000.
TEST(ZipDll, ExtractionJustWithinItsLimitsWritesEverything) {
    TempFolder tmp;
    const fsys::path archive = tmp.path() / "PACK.ZIP";
    makeSizedArchive(archive, {{"A.DAT", 65536}, {"B.DAT", 54464}});
    const fsys::path target = tmp.path() / "out";
    fsys::create_directories(target);
    const ExecResult r = extract(archive, target, false, {"*"}, nullptr, UnpackLimits{65536, 120000});
    EXPECT_FALSE(r.Failed);
    EXPECT_FALSE(r.TooLarge);
    EXPECT_EQ(r.Operated, 2u);
    EXPECT_EQ(fsys::file_size(target / "A.DAT"), 65536u);
    EXPECT_EQ(fsys::file_size(target / "B.DAT"), 54464u);
}

// Hidden files of a folder go into the archive only when system files are asked for.
TEST(ZipDll, HiddenFilesAreAddedOnlyWithSystemFiles) {
    // A leading dot makes a file hidden here. The expected names are in sorted order, the dot
    // before the letters, because allFiles returns them that way.
    const struct {
        uint32_t system;
        std::vector<std::string> stored;
    } cases[] = {{0, {"a.txt"}}, {1, {".hidden", "a.txt"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        const TempFolder tmp("zipdll");
        writeAll(tmp.path() / "src" / "a.txt", "A");
        writeAll(tmp.path() / "src" / ".hidden", "H");
        const fsys::path arc = tmp.path() / "h.zip";
        // The folder is given as a wildcard, since the switch decides which files the pattern
        // picks up.
        const ExecResult r = addFiles(arc, {(tmp.path() / "src" / "*").string()},
                                      [&](ZipParams& p) { p.System = c.system; });
        EXPECT_FALSE(r.Failed);
        EXPECT_EQ(r.Operated, c.stored.size());
        const fsys::path out = tmp.path() / "o";
        extract(arc, out, false, {"*"});
        EXPECT_EQ(allFiles(out), c.stored);
    }
}

// Deleting from an archive that is not there fails and makes none.
TEST(ZipDll, DeletingFromAMissingArchiveFails) {
    const TempFolder tmp("zipdll");
    const fsys::path arc = tmp.path() / "missing.zip";
    auto p = std::make_unique<ZipParams>();
    p->DeleteEntries = 1;
    NameBuffers names;
    p->ArchiveName = names.add(arc.string());
    p->Names[p->NameCount++] = names.add("*.dbf");
    std::vector<std::string> messages;
    // The job reports a single message that names the archive's path, and must not leave an empty
    // archive behind.
    const ExecResult r = ZipDllExec(*p, names, [&](const CallbackRecord& rec) -> uint32_t {
        if (rec.Action == kMessage) messages.push_back(rec.Text);
        return 0;
    });
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Operated, 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(arc.string()), std::string::npos);
    EXPECT_FALSE(fsys::exists(arc));
}

// A wildcard extracts the entries it matches and no others.
TEST(ZipDll, AWildcardExtractsOnlyWhatItMatches) {
    const TempFolder tmp("zipdll");
    const fsys::path arc = tmp.path() / "w.zip";
    makeArchive(arc, {"a.txt", "b.dat", "c.TXT"});
    const fsys::path out = tmp.path() / "o";
    // The pattern is in small letters and also takes c.TXT, so two of the three entries are
    // extracted.
    EXPECT_EQ(extract(arc, out, false, {"*.txt"}).Operated, 2u);
    EXPECT_EQ(allFiles(out), (std::vector<std::string>{"a.txt", "c.TXT"}));
}

// Once an archive has been written anew, the program holds nothing of the
// file it replaced (its room on the disk is given back).
TEST(ZipDll, AnArchiveChangedKeepsNoHoldOnItsOldFile) {
    const TempFolder tmp("zipdll");
    const fsys::path arc = tmp.path() / "k.zip";
    makeArchive(arc, {"f.txt"});
    // This first extraction gives the program a reason to keep the archive's directory at hand;
    // the adding job below then replaces the file.
    EXPECT_EQ(extract(arc, tmp.path() / "o", false, {"f.txt"}).Operated, 1u);
    writeAll(tmp.path() / "g.txt", "G");
    ASSERT_FALSE(addFiles(arc, {(tmp.path() / "g.txt").string()}).Failed);
    // Linux shows a descriptor on a replaced file as its old path followed by " (deleted)".
    // Searching for the path as a substring therefore finds a hold on the old file as well as one
    // on the new.
    for (const auto& fd : fsys::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        // A descriptor may be gone by the time its link is read. The error code overload then
        // gives an empty path, which passes the check, instead of throwing.
        const std::string target = fsys::read_symlink(fd.path(), ec).string();
        EXPECT_EQ(target.find(arc.string()), std::string::npos) << target;
    }
    EXPECT_EQ(extract(arc, tmp.path() / "o", false, {"g.txt"}).Operated, 1u);
}

// A name count beyond the record's slots reads no name past them.
TEST(ZipDll, ANameCountBeyondTheSlotsReadsNoMore) {
    const TempFolder tmp("zipdll");
    const fsys::path arc = tmp.path() / "n.zip";
    makeArchive(arc, {"a.txt"});
    // Places a handle directly behind the record, where a loop that trusted the name count would
    // read its next name.
    struct Record {
        UnzipParams p;
        uint32_t after = 0;  // what lies behind the slots
    };
    auto r = std::make_unique<Record>();
    NameBuffers names;
    r->p.ArchiveName = names.add(arc.string());
    const uint32_t none = names.add("nothing.txt");
    // Every real slot names something that is not in the archive, and only the handle behind them
    // names a.txt. A single read too far would thus show as one file extracted.
    for (uint32_t& slot : r->p.Names) slot = none;
    r->after = names.add("a.txt");
    r->p.NameCount = kMaxNames + 1;
    const fsys::path out = tmp.path() / "o";
    EXPECT_EQ(UnzDllExec(r->p, names, out.string(), nullptr).Operated, 0u);
    EXPECT_FALSE(fsys::exists(out / "a.txt"));
}

// The same for adding: no name past the slots is added.
TEST(ZipDll, ANameCountBeyondTheSlotsAddsNoMore) {
    const TempFolder tmp("zipdll");
    writeAll(tmp.path() / "a.txt", "A");
    struct Record {
        ZipParams p;
        uint32_t after = 0;  // what lies behind the slots
    };
    auto r = std::make_unique<Record>();
    NameBuffers names;
    const fsys::path arc = tmp.path() / "n.zip";
    r->p.ArchiveName = names.add(arc.string());
    r->p.AddJob = 1;
    r->p.DropDirNames = 1;
    const uint32_t none = names.add((tmp.path() / "nothing.txt").string());
    // As in the extraction test, the real slots lead to a file that does not exist, and the handle
    // behind them to one that does.
    for (uint32_t& slot : r->p.Names) slot = none;
    r->after = names.add((tmp.path() / "a.txt").string());
    r->p.NameCount = kMaxNames + 1;
    // With nothing to add, no archive may be created either.
    EXPECT_EQ(ZipDllExec(r->p, names, nullptr).Operated, 0u);
    EXPECT_FALSE(fsys::exists(arc));
}

// Adding without an archive name fails, and says why.
TEST(ZipDll, AddingWithoutAnArchiveNameFails) {
    const TempFolder tmp("zipdll");
    writeAll(tmp.path() / "a.txt", "A");
    ZipParams p;
    p.AddJob = 1;
    NameBuffers names;
    // The handle is valid but its text is empty, so the job has to look at the name itself and not
    // just at whether a handle was given.
    p.ArchiveName = names.add("");
    p.Names[p.NameCount++] = names.add((tmp.path() / "a.txt").string());
    std::vector<std::string> messages;
    const ExecResult r = ZipDllExec(p, names, [&](const CallbackRecord& rec) -> uint32_t {
        if (rec.Action == kMessage) messages.push_back(rec.Text);
        return 1;
    });
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Operated, 0u);
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(messages[0].rfind("Kein Archivname", 0), 0u) << messages[0];
}

namespace {

// The names of an extraction: each entry once however often it is named,namespace {

// The names of an extraction: each entry once however often it is named,
// every name that matched nothing reported, whatever its place in the list,
// and a pattern's "*" that matches a run even where the entry holds a "*".
TEST(ZipDll, ExtractTakesEachEntryOnceAndReportsEveryNameNotFound) {
    const TempFolder tmp("zipdll");
    const fsys::path archive = tmp.path() / "a.zip";
    // The third entry has a real "*" in its name, a legal character in Linux file names.
    makeArchive(archive, {"f.txt", "g.txt", "x*"});
    // "F.TXT" and "f.txt" name the same entry: it is extracted once, and neither counts as not
    // found. "*?" matches any name of at least one character, so it takes all three; for "x*" the
    // star takes "x" and the question mark takes "*".
    struct Case {
        std::vector<std::string> names;
        uint32_t operated;
        std::vector<std::string> notFound;
    } cases[] = {
        {{"missing.txt", "f.txt"}, 1, {"missing.txt"}},
        {{"gone.txt", "g.txt", "lost.txt"}, 1, {"gone.txt", "lost.txt"}},
        {{"F.TXT", "f.txt"}, 1, {}},
        {{"*?"}, 3, {}},
        {{"*?", "nothing*"}, 3, {"nothing*"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        // Each case gets a target of its own, numbered from 1, so no case sees the files of
        // another.
        const fsys::path target = tmp.path() / ("t" + std::to_string(++run));
        std::vector<std::string> messages;
        const ExecResult r = extract(archive, target, false, c.names, &messages);
        EXPECT_EQ(r.Operated, c.operated) << run;
        std::vector<std::string> notFound;
        // The prefix is 17 characters long, and the length taken is the last index before the line
        // end minus 16. For "lost.txt" that last index is 24, which gives 8 characters.
        for (const auto& m : messages)
            if (m.rfind("Nicht im Archiv: ", 0) == 0) notFound.push_back(m.substr(17, m.find_last_not_of("\r\n") - 16));
        EXPECT_EQ(notFound, c.notFound) << run;
    }
    // t4 is the target of the fourth case, the one with "*?" alone. The star of the entry's name
    // is kept in the file's name.
    EXPECT_EQ(readAll(tmp.path() / "t4" / "x*"), "data of x*");
}

// Each file extracted is reported under its name with its size, and no
// message code: a code on a file record reads as a warning to the caller.
TEST(ZipDll, ExtractReportsEachFileWithItsSize) {
    TempFolder tmp;
    const fsys::path archive = tmp.path() / "PACK.ZIP";
    makeSizedArchive(archive, {{"A.DAT", 300}, {"B.DAT", 7}});
    // The record is filled by hand because the extract helper passes on message texts only, while
    // this test needs the code and size of the file records.
    UnzipParams p;
    p.Overwrite = 1;
    NameBuffers names;
    p.ArchiveName = names.add(archive.string());
    p.Names[p.NameCount++] = names.add("*");
    std::vector<std::tuple<std::string, int32_t, int32_t>> files;
    const ExecResult r = UnzDllExec(p, names, (tmp.path() / "out").string(),
                                    [&](const CallbackRecord& rec) -> uint32_t {
                                        if (rec.Action == kNewFile)
                                            files.emplace_back(rec.Text, rec.MessageCode, rec.FileSize);
                                        return 1;
                                    });
    EXPECT_FALSE(r.Failed);
    const std::vector<std::tuple<std::string, int32_t, int32_t>> want{{"A.DAT", 0, 300}, {"B.DAT", 0, 7}};
    EXPECT_EQ(files, want);
}

// Entries asked for by name are extracted and reported in the archive's
// order, whatever the order of the names.
TEST(ZipDll, NamedEntriesComeInTheArchivesOrder) {
    TempFolder tmp;
    const fsys::path archive = tmp.path() / "PACK.ZIP";
    // The order is neither alphabetical nor its reverse, so sorting the entries cannot pass for
    // keeping the archive's order.
    const std::vector<std::string> entries = {"K1.DBF", "A2.DBF", "Z3.DBF", "M4.DBF", "B5.DBF", "Q6.DBF", "C7.DBF"};
    makeArchive(archive, entries);
    UnzipParams p;
    p.Overwrite = 1;
    NameBuffers names;
    p.ArchiveName = names.add(archive.string());
    // Asks for the names from last to first; a job that followed the list would report C7.DBF
    // first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) p.Names[p.NameCount++] = names.add(*it);
    std::vector<std::string> files;
    const ExecResult r = UnzDllExec(p, names, (tmp.path() / "out").string(),
                                    [&](const CallbackRecord& rec) -> uint32_t {
                                        if (rec.Action == kNewFile) files.emplace_back(rec.Text);
                                        return 1;
                                    });
    EXPECT_FALSE(r.Failed);
    EXPECT_EQ(files, entries);
}

// A file whose close fails is not there: the destination keeps what it
// held, no half file stays beside it, and the extraction says it failed.
TEST(ZipDll, AFileThatCannotBeClosedIsNotExtracted) {
    TempFolder tmp;
    const fsys::path archive = tmp.path() / "PACK.ZIP";
    makeArchive(archive, {"A.TXT", "B.TXT"});
    const fsys::path target = tmp.path() / "project";
    fsys::create_directories(target);
    // Gives the first entry an existing file to replace, while B.TXT has none. The test so covers
    // both a destination that must stay and one that must not appear.
    writeAll(target / "A.TXT", "old");
    std::vector<std::string> messages;
    gFailExtractClose = true;
    // The failure comes after the data has been written, at the last step before the new file
    // could take its destination's place. The flag is cleared straight after the call, ahead of
    // the checks.
    const ExecResult r = extract(archive, target, false, {"*"}, &messages);
    gFailExtractClose = false;
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Operated, 0u);
    EXPECT_EQ(readAll(target / "A.TXT"), "old");
    EXPECT_EQ(allFiles(target), std::vector<std::string>{"A.TXT"});
    // A failure on the first entry does not stop the second: each is tried and reported with its
    // full destination path.
    EXPECT_EQ(messages, (std::vector<std::string>{"Nicht zu schreiben: " + (target / "A.TXT").string() + "\r\n",
                                                  "Nicht zu schreiben: " + (target / "B.TXT").string() + "\r\n"}));
}

}  // namespace

namespace {

// Each call of the file layer an extraction makes fails in turn, as a disk
// that fills from there on and as one I/O or permission error: the extraction fails and
// says which file, the failure noted names that file and why, and no file
// is cut: each is whole, kept as it was, or not there, with nothing left
// beside it.
TEST(ZipDll, AnExtractionOnAFullDiskFailsNamesTheFileAndCutsNone) {
    TempFolder tmp;
    const fsys::path archive = tmp.path() / "PACK.ZIP";
    // Built once, before any fault is armed, so that the injected failures strike the extractions
    // alone.
    makeArchive(archive, {"A.TXT", "B.TXT", "C.TXT"});
    // The flag beside each error tells whether every call from the nth on fails, as on a full
    // disk, or just the nth.
    for (const auto& [error, onwards] : {std::pair{ENOSPC, true}, std::pair{EIO, false}, std::pair{EPERM, false}}) {
        long failed = 0;
        // The loop has no fixed end: n grows until a run gets through without reaching the failing
        // call. That way each call is struck once, however many an extraction makes.
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(error) + " at call " + std::to_string(n));
            const fsys::path target = tmp.path() / ("run" + std::to_string(error) + "-" + std::to_string(n));
            fsys::create_directories(target);
            writeAll(target / "A.TXT", "old");
            std::vector<std::string> messages;
            // A failure noted by the previous run would otherwise still be there and pass for one
            // of this run.
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            const ExecResult r = extract(archive, target, false, {"*"}, &messages);
            const long injected = tamo::fs::faultsInjected();
            // Lifted before the checks, so that they work on an undisturbed file layer.
            tamo::fs::clearFault();
            // No fault struck, so the extraction makes fewer than n calls. This run must be a
            // complete success, which shows that the failures in the others came from the faults.
            if (injected == 0) {
                EXPECT_FALSE(r.Failed);
                EXPECT_FALSE(tamo::fs::lastWriteFailure());
                EXPECT_EQ(r.Operated, 3u);
                EXPECT_EQ(readAll(target / "A.TXT"), "data of A.TXT");
                break;
            }
            // Counts the runs that a fault did strike. Three entries with three calls each make
            // nine, so the tenth run is the one that ends the loop.
            ++failed;
            EXPECT_TRUE(r.Failed);
            const auto noted = tamo::fs::lastWriteFailure();
            ASSERT_TRUE(noted);
            EXPECT_EQ(noted->error, error);
            ASSERT_FALSE(messages.empty());
            // The last failed write is the one noted.
            EXPECT_EQ(messages.back(), "Nicht zu schreiben: " + noted->file + "\r\n");
            // Only A.TXT existed beforehand, so it alone may still hold "old". Any other content,
            // such as an empty or shortened file, fails, and so does a leftover temporary file,
            // whose name would not match its data.
            for (const auto& name : allFiles(target)) {
                const std::string bytes = readAll(target / name);
                EXPECT_TRUE(bytes == "data of " + name || (name == "A.TXT" && bytes == "old")) << name << ": " << bytes;
            }
        }
        // Each entry's creation, its one write and its rename.
        EXPECT_EQ(failed, 9);
    }
}

}  // namespace
