// The runs of one process copy the demo installation the first run of its
// edition laid out: each copy holds what a fresh layout at the copy's own
// folder holds (the settings and the drawing register name that folder, also
// one with umlauts and an apostrophe), whatever an earlier run changed in its
// copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Editions, ProgramLayoutCopy, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness
