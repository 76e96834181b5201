// A project the user may only read: its tables open for reading, the drawing
// manager lists its drawings and the cable manager its cables, a write says
// once that the project is read-only, and nothing in it changes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The folder read-only for the program: write permission taken away, or,
// where the program runs as root (which permissions do not stop), a
// read-only bind mount over it. Undone at the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& dir) : dir_(dir) {
        if (::geteuid() != 0) {
            for (const auto& e : stdfs::recursive_directory_iterator(dir_))
                modes_[e.path().string()] = e.status().permissions();
            modes_[dir_] = stdfs::status(dir_).permissions();
            for (const auto& [path, mode] : modes_)
                stdfs::permissions(
                    path, mode & ~(stdfs::perms::owner_write | stdfs::perms::group_write | stdfs::perms::others_write));
            ok_ = true;
            return;
        }
        mounted_ = runTool({"mount", "--bind", dir_, dir_}).status == 0;
        ok_ = mounted_ && runTool({"mount", "-o", "remount,ro,bind", dir_}).status == 0;
    }
    ~ReadOnlyFolder() {
        if (mounted_) (void)runTool({"umount", dir_});
        for (const auto& [path, mode] : modes_) {
            std::error_code ec;
            stdfs::permissions(path, mode, ec);
        }
    }
    bool ok() const { return ok_; }

private:
    std::string dir_;
    bool ok_ = false, mounted_ = false;
    std::map<std::string, stdfs::perms> modes_;
};

// Every file of the folder with its contents.
std::map<std::string, std::string> contents(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : stdfs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[e.path().string()] = fs::readFile(e.path()).value_or("");
    return out;
}

// The boxes of a run on the read-only project: the one message that says so,
// and neither a lock nor a retry nor advice to reorganise, since the project
// cannot be written.
void expectReadOnlyToldOnce(Program& p, const std::string& demo) {
    int told = 0;
    for (const auto& b : p.shown("box")) {
        ASSERT_GT(b.size(), 2u);
        if (b.at(2).find("Das Projekt ist schreibgeschützt und kann nur angesehen werden: " + demo) !=
            std::string::npos)
            ++told;
        EXPECT_EQ(b.at(2).find("gesperrt"), std::string::npos) << dump(p);
        EXPECT_EQ(b.at(2).find("Wiederholen"), std::string::npos) << dump(p);
        EXPECT_EQ(b.at(2).find("reorganis"), std::string::npos) << dump(p);
    }
    EXPECT_EQ(told, 1) << dump(p);
}

TEST(ProgramReadOnlyProject, DrawingListShowsAndTheProjectIsToldReadOnlyOnceWithNothingChanged) {
    Program p("readonlyproject");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ReadOnlyFolder readOnly(demo);
    if (!readOnly.ok()) GTEST_SKIP() << "cannot make " << demo << " read-only here";
    const auto before = contents(demo);

    p.setScript(std::string(kChooseDemo) +
                "box 1 schreibgesch\n"
                "dialog DWGXMANDIALOG\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    // Twice: the drawing opens for reading each time, the user is told once.
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        ASSERT_TRUE(p.service(787, 30000)) << dump(p);
    }
    int lists = 0;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVDWGS") {
            ++lists;
            EXPECT_NE(c.at(3).find("IN-0001"), std::string::npos) << dump(p);
        }
    EXPECT_EQ(lists, 2) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem();
    // Told once, the end of the program included.
    expectReadOnlyToldOnce(p, demo);
    EXPECT_EQ(contents(demo), before);
}

// The cable manager on a project worked on before and now read-only: the
// cable list shows, a new cable is refused with the one message, and nothing
// in the project changes.
TEST(ProgramReadOnlyProject, CableListShowsAndANewCableIsRefusedOnceWithNothingChanged) {
    Program p("readonlycables");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // First worked on as usual: the project check and the cable manager make
    // the tables the demo as shipped leaves to its first use.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506, 30000)) << dump(p);
    ASSERT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    ASSERT_TRUE(p.end()) << p.problem();

    ReadOnlyFolder readOnly(demo);
    if (!readOnly.ok()) GTEST_SKIP() << "cannot make " << demo << " read-only here";
    const auto before = contents(demo);
    p.setScript(
        "box 1 schreibgesch\n"
        "dialog OXCMDIALOG\n"
        "  set TVSYSTEM 0101\n"
        "  show LVC\n"
        "  press PBCNEW\n"
        "  press PBCLOSE\n"
        "dialog OXCMCABLEPROPSDIALOG\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506, 30000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    int lists = 0;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVC") {
            ++lists;
            EXPECT_NE(c.at(3).find("Beleuchtung EG L1-001;NYM-J;3x1,5"), std::string::npos) << dump(p);
        }
    EXPECT_EQ(lists, 1) << dump(p);
    const auto classesShown = classes(p);
    EXPECT_NE(std::find(classesShown.begin(), classesShown.end(), "OXCMCABLEPROPSDIALOG"), classesShown.end())
        << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem();
    expectReadOnlyToldOnce(p, demo);
    EXPECT_EQ(contents(demo), before);
}

}  // namespace
}  // namespace tamo::harness
