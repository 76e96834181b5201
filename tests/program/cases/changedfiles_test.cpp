// Files another program changes under the running program: a backup restored,
// a copy or a sync tool cuts the drawing's object table, its memo file or its
// index, or copies another file over it, while tamocad serves and holds them
// open. The next save of service 708 (the symbol text) is refused with the
// failed-save box, the CAD side gets CANCEL, and the files stay exactly as the
// other program left them; the program goes on serving. On the folder the
// harness picks (a memory file system where there is one) and on the disk.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// What `cp` does to an existing file: the same inode cut, then written again.
bool writeOver(const std::string& to, const std::string& bytes) {
    const int fd = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}
bool copyOver(const std::string& from, const std::string& to) { return writeOver(to, readBytes(from)); }

const std::vector<cadsim::ObjectProperties> kLights = {
    {{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {4, "001001"}},
    {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {4, "001001"}},
};

struct Change {
    const char* name;
    const char* file;   // of the drawing in-0001
    const char* other;  // copied over it, or nullptr: cut to 0 bytes
    // The save writes this file. A text changes no key of the index: the
    // record may then be saved, the index is left as it is.
    bool written = true;
};

class ChangedFiles : public ::testing::TestWithParam<bool> {};

TEST_P(ChangedFiles, ASaveIntoAFileChangedUnderTheProgramIsRefusedAndWritesNothing) {
    const bool onDisk = GetParam();
    const Change changes[] = {
        {"object table cut to 0", ".TDB", nullptr}, {"the other drawing's table copied over", ".TDB", ".TDB"},
        {"memo file cut to 0", ".DBT", nullptr},    {"the other drawing's memo copied over", ".DBT", ".DBT"},
        {"index cut to 0", ".EX1", nullptr, false},
    };
    // The disk: a folder beside the build, which is no memory file system.
    const stdfs::path disk = diskFolder("changedfiles");
    for (const Change& c : changes) {
        SCOPED_TRACE(std::string(c.name) + (onDisk ? ", on the disk" : ", harness folder"));
        auto p = programOn(onDisk, "changedfiles", disk.string());
        ASSERT_TRUE(p->laidOut()) << p->problem();
        const std::string demo = p->layout().projects() + "/Demo";
        if (onDisk) ASSERT_FALSE(onMemoryFileSystem(demo)) << "the disk case runs on tmpfs";
        p->allowFile("OXIDB.IPC");
        p->allowFile("OXICAD.IPC");
        // The first save holds the drawing's files open; the second meets
        // them changed, is refused, and the user closes the dialog.
        p->setScript(std::string(kChooseDemo) +
                     "box 7 Wiederholen\n"
                     "box 1 gespeichert\n"
                     "box 1 Datenbank\n"
                     "dialog OXPROPDIALOG\n"
                     "  set SLETEXT Flur\n"
                     "  press PBOK\n"
                     "next\n"
                     "  set SLETEXT Halle\n"
                     "  press PBOK\n"
                     "  escape\n"
                     // Put back: the first request after it is served.
                     "next\n"
                     "  set SLETEXT Halle\n"
                     "  press PBOK\n");
        ASSERT_TRUE(p->start()) << p->problem();
        auto& cad = p->cad();
        ASSERT_TRUE(p->chooseProject()) << dump(*p);
        const auto text708 = [&] {
            return cad.writeRequest("CALL_INITIAL", {"027"}, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
                   cadsim::CadSim::writeObjects("OXIDB.IPC", kLights) && p->service(708);
        };
        ASSERT_TRUE(text708()) << dump(*p);
        ASSERT_EQ(cad.readAnswer().status, "JOB") << dump(*p);

        const std::string victim = demo + "/in-0001" + c.file;
        const std::string own = readBytes(victim);
        if (c.other) {
            ASSERT_TRUE(copyOver(demo + "/in-0002" + c.other, victim));
        } else {
            ASSERT_EQ(::truncate(victim.c_str(), 0), 0);
        }
        std::vector<std::string> files;
        for (const char* ext : {".TDB", ".DBT", ".EX1"}) files.push_back(demo + "/in-0001" + ext);
        std::vector<std::string> left;
        left.reserve(files.size());
        for (const auto& f : files) left.push_back(readBytes(f));

        const std::size_t boxesBefore = p->shown("box").size();
        ASSERT_TRUE(text708()) << dump(*p);
        if (!c.written) {
            EXPECT_EQ(readBytes(victim), "") << "the index was written after the other program cut it";
            (void)cad.readAnswer();
            EXPECT_TRUE(p->shown("fail").empty()) << dump(*p);
            EXPECT_TRUE(p->end()) << p->problem() << dump(*p);
            continue;
        }
        EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(*p);
        // A box says the save failed and names the file that was changed.
        const auto boxes = p->shown("box");
        bool named = false;
        for (std::size_t i = boxesBefore; i < boxes.size(); ++i)
            if (boxes[i].size() > 2 &&
                unescape(boxes[i][2]).find(victim + ": Die Datei wurde von einem anderen Programm") !=
                    std::string::npos)
                named = true;
        EXPECT_TRUE(named) << "no box names " << victim << " and why" << dump(*p);
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(readBytes(files[i]), left[i]) << files[i] << " was written after the other program changed it";
        EXPECT_TRUE(p->shown("fail").empty()) << dump(*p);
        // The file put back byte for byte: the first request serves and saves.
        ASSERT_TRUE(writeOver(victim, own));
        ASSERT_TRUE(text708()) << dump(*p);
        EXPECT_EQ(cad.readAnswer().status, "JOB") << "the first request after the put-back" << dump(*p);
        EXPECT_NE(readBytes(demo + "/in-0001.DBT"), left[1]) << "the text was not saved";
        // The program still serves.
        auto serving = cad.client().property("cApplicationName");
        EXPECT_TRUE(serving.wait(10000) && !serving.isError()) << dump(*p);
        EXPECT_TRUE(p->end()) << p->problem() << dump(*p);
    }
    std::error_code ec;
    stdfs::remove_all(disk, ec);
}

// Another drawing's index, of the same key, copied over the drawing's index
// under the program: a save that adds an object (a new key) is refused with
// the failed-save box and the index stays as the other program left it. Put
// back byte for byte, the drawing's files are opened again at the next
// request and that save goes through.
TEST_P(ChangedFiles, AnotherDrawingsIndexCopiedOverTakesNoKeyAndTheFilePutBackServesAgain) {
    const bool onDisk = GetParam();
    const stdfs::path disk = diskFolder("changedindex");
    auto p = programOn(onDisk, "changedindex", disk.string());
    ASSERT_TRUE(p->laidOut()) << p->problem();
    const std::string demo = p->layout().projects() + "/Demo";
    p->allowFile("OXIDB.IPC");
    p->allowFile("OXICAD.IPC");
    p->setScript(std::string(kChooseDemo) +
                 "box 7 Wiederholen\n"
                 "box 1 gespeichert\n"
                 "box 1 Datenbank\n"
                 "dialog OXPROPDIALOG\n"
                 "  set SLETEXT Flur\n"
                 "  press PBOK\n"
                 // Refused: the dialog stays open for the user to close.
                 "next\n"
                 "  set SLETEXT Halle\n"
                 "  press PBOK\n"
                 "  escape\n"
                 "next\n"
                 "  set SLETEXT Halle\n"
                 "  press PBOK\n");
    ASSERT_TRUE(p->start()) << p->problem();
    auto& cad = p->cad();
    ASSERT_TRUE(p->chooseProject()) << dump(*p);
    std::vector<cadsim::ObjectProperties> withNew = kLights;
    withNew.push_back({{1, "oxISym"}, {2, "1B7"}, {3, "00201010001"}, {4, "001001"}});
    const auto text708 = [&](const std::vector<cadsim::ObjectProperties>& objects) {
        return cad.writeRequest("CALL_INITIAL", {"027"}, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
               cadsim::CadSim::writeObjects("OXIDB.IPC", objects) && p->service(708);
    };
    ASSERT_TRUE(text708(kLights)) << dump(*p);
    ASSERT_EQ(cad.readAnswer().status, "JOB") << dump(*p);

    const std::string index = demo + "/in-0001.EX1";
    const std::string own = readBytes(index);
    ASSERT_TRUE(copyOver(demo + "/in-0002.EX1", index));
    std::vector<std::string> files, left;
    for (const char* ext : {".TDB", ".DBT", ".EX1"}) {
        files.push_back(demo + "/in-0001" + ext);
        left.push_back(readBytes(files.back()));
    }
    const std::size_t boxesBefore = p->shown("box").size();
    ASSERT_TRUE(text708(withNew)) << dump(*p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(*p);
    bool named = false;
    const auto boxes = p->shown("box");
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i)
        if (boxes[i].size() > 2 && unescape(boxes[i][2]).find(index) != std::string::npos) named = true;
    EXPECT_TRUE(named) << "no box names the changed index" << dump(*p);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(readBytes(files[i]), left[i]) << files[i] << " was written after the other program changed it";

    // The index put back as it was: the same request is served.
    ASSERT_TRUE(writeOver(index, own));
    const std::string table = readBytes(files[0]);
    ASSERT_TRUE(text708(withNew)) << dump(*p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(*p);
    EXPECT_NE(readBytes(files[0]), table) << "the new object was not saved";
    EXPECT_TRUE(p->shown("fail").empty()) << dump(*p);
    EXPECT_TRUE(p->end()) << p->problem() << dump(*p);
    EXPECT_NE(readBytes(index), own) << "the new object's key is not in the index";
    std::error_code ec;
    stdfs::remove_all(disk, ec);
}

INSTANTIATE_TEST_SUITE_P(Folders, ChangedFiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Disk" : "HarnessFolder"; });

}  // namespace
}  // namespace tamo::harness

namespace tamo::harness {
namespace {

// The drawing register, which every workstation opens for each use: cut or
// copied over by another program before a save, the manager's save of a new
// register number is refused with a box that names the table, and the table
// stays as the other program left it.
TEST(ChangedFiles, ARegisterSaveIntoATableChangedByAnotherProgramIsRefused) {
    const struct {
        const char* name;
        const char* other;  // copied over the register, or nullptr: cut to 0 bytes
    } changes[] = {{"register cut to 0", nullptr}, {"the history table copied over the register", "OXZLHIS.DBF"}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Program p("changedregister", "DE");
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        const std::string reg = p.layout().data() + "/METADATA/OXZL.DBF";
        p.setScript(std::string(kChooseDemo) +
                    "box 7 Wiederholen\n"
                    "box 1\n"
                    "dialog DWGMANDIALOG\n"
                    "  set LVDWG IN-0002\n"
                    "  press PBZVNEW\n"
                    "  press PBZVSAVE\n"
                    "  show ERRMSG\n"
                    "  press PBCLOSE\n"
                    "dialog ZLNEWDIALOG\n"
                    "  set SLEDWGNR 1001-IN-0009\n"
                    "  press PBOK\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        if (c.other) {
            ASSERT_TRUE(copyOver(p.layout().data() + "/METADATA/" + c.other, reg));
        } else {
            ASSERT_EQ(::truncate(reg.c_str(), 0), 0);
        }
        const std::string left = readBytes(reg);
        (void)p.cad().command("ZUVDWGMANEVENT");
        // A box that names the register (it cannot be opened), or the
        // manager's error line (it opened, but the number was not saved).
        bool said = false;
        for (const auto& b : p.shown("box"))
            if (b.size() > 2 && unescape(b[2]).find("OXZL") != std::string::npos) said = true;
        for (const auto& ctl : p.shown("control"))
            if (ctl.size() > 3 && ctl[2] == "ERRMSG" && ctl[3] == "Die Zeichnungsnummer wurde nicht gespeichert.")
                said = true;
        EXPECT_TRUE(said) << "nothing says the number was not saved" << dump(p);
        EXPECT_EQ(readBytes(reg), left) << "the register was written after the other program changed it";
        auto serving = p.cad().client().property("cApplicationName");
        EXPECT_TRUE(serving.wait(10000) && !serving.isError()) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness
