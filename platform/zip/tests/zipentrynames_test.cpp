// The names files get in an archive and the entry names that extract nowhere.
#include "platform/zip/zipdll.h"

#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/testsupport.h"

namespace {

namespace fsys = std::filesystem;
using namespace tamo::zip;

std::vector<std::string> entryNames(const fsys::path& archive) {
    std::vector<std::string> out;
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        out.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW));
    zip_discard(z);
    return out;
}

// With folder names kept, an entry is the file's path without its root,
// "." and ".." resolved; without them, the bare name.
TEST(ZipEntryNames, AddedFilesKeepTheirFoldersOrJustTheirNames) {
    const tamo::testsupport::TempFolder tmp("zipnames");
    tamo::testsupport::writeAll(tmp.path() / "src" / "sub" / "a.txt", "A");
    tamo::testsupport::writeAll(tmp.path() / "src" / "b.txt", "B");
    const std::string a = (tmp.path() / "src" / "sub" / "." / "a.txt").string();
    const std::string b = (tmp.path() / "src" / "sub" / ".." / "b.txt").string();
    const std::string below = (tmp.path() / "src").lexically_normal().relative_path().generic_string();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "folder names kept" : "folder names dropped");
        const fsys::path archive = tmp.path() / (keep ? "kept.zip" : "dropped.zip");
        ZipParams p;
        p.DropDirNames = keep ? 0 : 1;
        p.AddJob = 1;
        p.Level = 6;
        NameBuffers names;
        p.ArchiveName = names.add(archive.string());
        p.Names[p.NameCount++] = names.add(a);
        p.Names[p.NameCount++] = names.add(b);
        const ExecResult r = ZipDllExec(p, names, nullptr);
        EXPECT_FALSE(r.Failed);
        EXPECT_EQ(r.Operated, 2u);
        const std::vector<std::string> want = keep ? std::vector<std::string>{below + "/sub/a.txt", below + "/b.txt"}
                                                   : std::vector<std::string>{"a.txt", "b.txt"};
        EXPECT_EQ(entryNames(archive), want);
    }
}

// With DOS names forced, every folder and the file take the 8.3 form in upper
// case: at most eight characters before the last dot, three after it, the
// other dots dropped; a dot that begins a name starts no extension.
TEST(ZipEntryNames, ForcedDosNamesAreEightDotThreeInEachFolder) {
    const tamo::testsupport::TempFolder tmp("zipdos");
    const struct {
        const char* file;
        const char* entry;
    } cases[] = {
        {"sub/a.txt", "SUB/A.TXT"},
        {"sub/Langer.Name.txt", "SUB/LANGERNA.TXT"},
        {"Verzeichnis/Datei.html", "VERZEICH/DATEI.HTM"},
        {"sub/.profil", "SUB/PROFIL"},
    };
    for (const auto& c : cases) tamo::testsupport::writeAll(tmp.path() / c.file, "x");
    const fsys::path before = fsys::current_path();
    fsys::current_path(tmp.path());
    ZipParams p;
    p.AddJob = 1;
    p.Level = 6;
    p.ForceDos = 1;
    NameBuffers names;
    p.ArchiveName = names.add((tmp.path() / "dos.zip").string());
    std::vector<std::string> want;
    for (const auto& c : cases) {
        p.Names[p.NameCount++] = names.add(c.file);
        want.emplace_back(c.entry);
    }
    const ExecResult r = ZipDllExec(p, names, nullptr);
    fsys::current_path(before);
    EXPECT_FALSE(r.Failed);
    EXPECT_EQ(r.Operated, 4u);
    EXPECT_EQ(entryNames(tmp.path() / "dos.zip"), want);
}

// A drive letter alone ("c:") names no file inside the target, as "c:x" does not.
TEST(ZipEntryNames, ADriveLetterAloneIsRefused) {
    for (const char* name : {"c:", "C:", "c:/", "c:x"})
        for (const bool dirs : {true, false}) EXPECT_EQ(safeExtractPath("/t", name, dirs), "") << name;
    EXPECT_EQ(safeExtractPath("/t", "c", true), "/t/c");
}

}  // namespace
