// The runs of one process copy the demo installation the first run of its
// edition laid out: each copy holds what a fresh layout at the copy's own
// folder holds (the settings and the drawing register name that folder, also
// one with umlauts and an apostrophe), whatever an earlier run changed in its
// copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Every file and folder below a layout's root, relative to it, but the
// harness's own (the recording opener in bin/): its permissions and bytes (a
// link: its target). The program file counts by its size; a table's date of
// last change is left out, as two layouts a midnight apart differ there.
std::map<std::string, std::string> layoutBytes(const std::string& root) {
    std::map<std::string, std::string> out;
    out["./"] = std::to_string(static_cast<int>(stdfs::status(root).permissions())) + " ";
    for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(root).string();
        if (rel == "bin") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink()) {
            out[rel] = "-> " + stdfs::read_symlink(it->path()).string();
            continue;
        }
        const std::string mode = std::to_string(static_cast<int>(it->status().permissions())) + " ";
        if (it->is_directory()) {
            out[rel + "/"] = mode;
        } else if (rel == "program/tamocad") {
            out[rel] = mode + std::to_string(stdfs::file_size(it->path()));
        } else {
            std::string bytes = readBytes(it->path().string());
            if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".DBF") == 0 && bytes.size() > 4)
                bytes.replace(1, 3, "ymd");
            out[rel] = mode + bytes;
        }
    }
    return out;
}

std::string differences(const std::map<std::string, std::string>& copied,
                        const std::map<std::string, std::string>& fresh) {
    std::string out;
    for (const auto& [file, bytes] : copied) {
        const auto it = fresh.find(file);
        if (it == fresh.end())
            out += "only in the copy: " + file + "\n";
        else if (it->second != bytes)
            out += "differs: " + file + "\n";
    }
    for (const auto& [file, bytes] : fresh)
        if (!copied.count(file)) out += "only in the fresh layout: " + file + "\n";
    return out;
}

class ProgramLayoutCopy : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramLayoutCopy, HoldsWhatAFreshLayoutAtItsFolderHolds) {
    const std::string edition = GetParam();
    std::string changed;
    {
        Program earlier(editionRun("layoutcopy-earlier", edition), edition);
        ASSERT_TRUE(earlier.laidOut()) << earlier.problem();
        // A run changes its installation's files; the next run's are as new.
        for (const auto& e : stdfs::recursive_directory_iterator(earlier.layout().root))
            if (e.is_regular_file() && e.path() != earlier.layout().programFile()) {
                std::ofstream(e.path(), std::ios::binary | std::ios::app) << "x";
                changed = e.path().string();
            }
    }
    ASSERT_FALSE(changed.empty());
    Program p(editionRun("layoutcopy-Jürgen's Ordner", edition), edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const auto copied = layoutBytes(p.layout().root);
    ASSERT_TRUE(copied.count("data/METADATA/OXZL.DBF"));
    // (in cp1252, as the CAD side writes it)
    ASSERT_NE(copied.at("program/MVLT.INI").find(editionRun("s Ordner", edition) + "/projects\r\n"), std::string::npos)
        << copied.at("program/MVLT.INI");
    std::string error;
    const demo::Sources from = demoSources();
    ASSERT_TRUE(demo::layOut(p.layout().root, from.programFile, from.masterData, error, edition)) << error;
    EXPECT_EQ(differences(copied, layoutBytes(p.layout().root)), "");
}

// How a run may leave a file of its installation (relative to the root).
struct LayoutChange {
    const char* what;
    const char* file;
    void (*make)(const stdfs::path& file);
    bool keepsTheRest = true;  // false: the copy is made anew
};

unsigned long long layoutInodeOf(const stdfs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

const LayoutChange kLayoutChanges[] = {
    {"written longer", "data/METADATA/OXREPS.DBF",
     [](const stdfs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "x"; }},
    // The same length and the file's time put back: only the inode's change time tells.
    {"written over in place, its time put back", "projects/Demo/CMDATA.DBF",
     [](const stdfs::path& f) {
         const auto time = stdfs::last_write_time(f);
         // Later than the copy by more than the file system's clock step, as any run is.
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         std::string bytes = readBytes(f.string());
         bytes[bytes.size() / 2] ^= 1;
         std::ofstream(f, std::ios::binary | std::ios::in | std::ios::out) << bytes;
         stdfs::last_write_time(f, time);
     }},
    {"made read-only", "data/METADATA/OXSL.DBF",
     [](const stdfs::path& f) { stdfs::permissions(f, stdfs::perms::owner_read); }},
    {"removed", "projects/Demo/in-0001.DBT", [](const stdfs::path& f) { stdfs::remove(f); }},
    {"replaced by another file", "data/METADATA/OXSLGR.DBF",
     [](const stdfs::path& f) {
         std::ofstream(f.string() + ".new", std::ios::binary) << readBytes(f.string());
         stdfs::rename(f.string() + ".new", f);
     }},
    {"a file added", "projects/Demo/ADDED.DBF",
     [](const stdfs::path& f) { std::ofstream(f, std::ios::binary) << "added"; }},
    {"a folder added", "data/ADDED/INSIDE.TXT",
     [](const stdfs::path& f) {
         stdfs::create_directories(f.parent_path());
         std::ofstream(f, std::ios::binary) << "added";
     }},
    {"a folder's permissions", "data/SYMLIBS",
     [](const stdfs::path& f) { stdfs::permissions(f, stdfs::perms::group_write, stdfs::perm_options::add); }},
    {"the installation folder's permissions", ".",
     [](const stdfs::path& f) { stdfs::permissions(f, stdfs::perms::group_write, stdfs::perm_options::add); }, false},
};

// A later run of the process takes the folder an earlier run of its edition
// handed back and copies only what that run changed: whatever the change,
// the copy holds what a fresh layout holds, and what no run changed is the
// file the earlier run had.
TEST_P(ProgramLayoutCopy, AFolderHandedBackHoldsAFreshLayoutWhateverTheRunChanged) {
    const std::string edition = GetParam();
    // The process's own layout of the edition is made by its first run.
    { Program first(editionRun("layoutcopy-first", edition), edition); }
    for (const LayoutChange& c : kLayoutChanges) {
        SCOPED_TRACE(c.what);
        const std::string untouched = "data/METADATA/RVREPS.DBF";
        unsigned long long untouchedBefore = 0;
        {
            Program earlier(editionRun("layoutcopy-handed", edition), edition);
            ASSERT_TRUE(earlier.laidOut()) << earlier.problem();
            const stdfs::path root = earlier.layout().root;
            untouchedBefore = layoutInodeOf(root / untouched);
            ASSERT_NE(untouchedBefore, 0u);
            c.make(root / c.file);
        }
        Program p(editionRun("layoutcopy-again", edition), edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const stdfs::path root = p.layout().root;
        if (c.keepsTheRest) EXPECT_EQ(layoutInodeOf(root / untouched), untouchedBefore) << "copied again, not kept";
        const auto copied = layoutBytes(root.string());
        std::string error;
        const demo::Sources from = demoSources();
        ASSERT_TRUE(demo::layOut(root.string(), from.programFile, from.masterData, error, edition)) << error;
        EXPECT_EQ(differences(copied, layoutBytes(root.string())), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramLayoutCopy, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness
