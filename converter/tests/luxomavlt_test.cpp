// The converter program as a process: command line, steps, box texts and
// exit codes, with the stand-in lighting program as Luxoma.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "converter/core/luxomaconnection.h"
#include "converter/core/mcommon.h"
#include "converter/core/scfilemapping.h"
#include "converter/tests/failalloc.h"
#include "lxiapi/lxiapi.h"
#include "platform/registry/registry.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

using namespace vlt;
namespace stdfs = std::filesystem;
namespace reg = tamo::registry;

namespace {

// Each test gets blocks of its own: a stand-in still ending from the test
// before cannot answer this one.
int vltRunNumber_ = 0;

const char* kRequest32 =
    "[General]\nVersion=3.2\nIssuedBy=0\nUnits=1\nRooms=1\n"
    "[ROOM]\nName=Office|O1\nType=0\nHEIGHT=2.8\nPOINTS=4\nPOINT1=0,0,0\nPOINT2=5,0,0\nPOINT3=5,4,0\n"
    "POINT4=0,0,0\nReflectance=1\nReflectance_Floor=0.2\nReflectance_Wall=0.5\nReflectance_Ceiling=0.7\n"
    "Lumtypes=1\nLumType1ID=DL\nLumtype1SCHEDULE=s.vsc\nLums=2\n"
    "Lum1ID=LUMTYPE_1\nLum1Coordinate=1,2,2.8\nLum1Rotations=0\n"
    "Lum2ID=LUMTYPE_1\nLum2Coordinate=3,2,2.8\nLum2Rotations=1\nLum2Rot1Axis=2\nLum2Rot1Angle=90\n";

std::string readAll(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RunResult {
    int exitCode = -1;
    std::string box;  // what LUXOMAVLT_BOX_LOG received
    std::string stderrText;
};

// A Luxoma installation of the stand-in in a private registry store, and a
// folder for the request.
struct ConverterProcess : ::testing::Test {
    std::optional<tamo::testsupport::TempFolder> folder;
    stdfs::path dir;

    void SetUp() override {
        folder.emplace("luxomavlt");
        dir = folder->path();
        stdfs::create_directories(dir / "config" / "tamocad");
        stdfs::create_directories(dir / "Luxoma" / "Program");
        stdfs::create_directories(dir / "Proj");
        stdfs::copy_file(FAKELUXOMA_EXE, dir / "Luxoma" / "Program" / "LuxomaMain.exe");
        reg::setStorePath(dir / "config" / "tamocad" / "registry.txt");
        const char* key = "Software\\Brightmoor\\Luxoma\\2.0";
        reg::createKey(reg::HKEY_LOCAL_MACHINE, key, "");
        const std::string install = (dir / "Luxoma").string();
        reg::setValue(reg::HKEY_LOCAL_MACHINE, key, "InstallPath", reg::REG_SZ, install + '\0');
        reg::setStorePath({});
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("TEMP", dir.c_str(), 1);
        ::setenv("FAKELUXOMA_LOG", (dir / "fake.txt").c_str(), 1);
        ::setenv("LUXOMAVLT_BOX_LOG", (dir / "box.txt").c_str(), 1);
        // Blocks of this run only (converter and stand-in inherit it).
        ::setenv("TAMO_SHM_NAMESPACE",
                 ("vlt" + std::to_string(::getpid()) + "n" + std::to_string(++vltRunNumber_)).c_str(), 1);
        ::unsetenv("FAKELUXOMA_MODE");
        ::unsetenv("FAKELUXOMA_RESULT");
    }
    void TearDown() override {
        // The stand-in keeps running after an import, as Luxoma does: close it
        // and wait until it is gone, so the next run starts its own.
        for (int tries = 0; tries < 500; ++tries) {
            scFileMapping block;
            if (!block.OpenFileMapping(cMain::kBlockName, false) || !block.CreatorAlive()) break;
            block.CloseFileMapping();
            if (tries == 0) {
                reg::setStorePath(dir / "config" / "tamocad" / "registry.txt");
                cMain([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }).CloseLuxoma();
                reg::setStorePath({});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (const char* v : {"XDG_CONFIG_HOME", "TEMP", "FAKELUXOMA_LOG", "LUXOMAVLT_BOX_LOG", "FAKELUXOMA_MODE",
                              "FAKELUXOMA_RESULT", "TAMO_SHM_NAMESPACE"})
            ::unsetenv(v);
        folder.reset();
    }

    std::string request(const std::string& name, const std::string& content) const {
        std::ofstream(dir / "Proj" / name, std::ios::binary) << content;
        return (dir / "Proj" / name).string();
    }

    RunResult run(const std::vector<std::string>& args) const {
        std::error_code ec;
        stdfs::remove(dir / "box.txt", ec);
        const stdfs::path err = dir / "stderr.txt";
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::chdir(dir.c_str());
            std::vector<char*> argv{const_cast<char*>(LUXOMAVLT_EXE)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(LUXOMAVLT_EXE, argv.data());
            _exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.box = readAll(dir / "box.txt");
        r.stderrText = readAll(err);
        return r;
    }
    bool exists(const std::string& name) const { return stdfs::exists(dir / "Proj" / name); }
};

}  // namespace

TEST(ConverterCommandLine, QuotesAndSwitches) {
    const struct {
        const char* line;
        const char* path;
    } cases[] = {
        {"\"/a b/CAD-EXPORT.LXI\"", "/a b/CAD-EXPORT.LXI"},
        {"'/a b/CAD-EXPORT.LXI'", "/a b/CAD-EXPORT.LXI"},
        {"\"/a b/CAD-EXPORT.LXI", "/a b/CAD-EXPORT.LXI"},
        {"/a b/CAD-EXPORT.LXI'", "/a b/CAD-EXPORT.LXI"},
        {"  /a b/CAD-EXPORT.LXI  ", "/a b/CAD-EXPORT.LXI"},
        {"\t\"/a b/CAD-EXPORT.LXI\"\r\n", "/a b/CAD-EXPORT.LXI"},
        {"\r/a.lxi\t", "/a.lxi"},
        {"-x", ""},
        {" -x /a.lxi", ""},
        {"", ""},
        {"\"\"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.line), c.path) << c.line;
}

TEST_F(ConverterProcess, QuotesGiveOnePathAndSwitchesNone) {
    const std::string path = request("CAD-EXPORT.LXI", "[General]\nVersion=3.1\nIssuedBy=0\nRooms=0\n");
    // Every quoting reaches the file (it stops at the version, past step 40).
    for (const std::string& arg : {"\"" + path + "\"", "'" + path + "'", "\"" + path, path + "'", path}) {
        const RunResult r = run({arg});
        EXPECT_EQ(r.exitCode, 1) << arg;
        EXPECT_NE(r.box.find("mCommon.Main() Line 170"), std::string::npos) << arg << r.box;
    }
    const RunResult sw = run({"-x"});
    EXPECT_EQ(sw.exitCode, 1);
    EXPECT_EQ(sw.box, "Error -2147221404: VLT export file not found.\r\n\r\nmCommon.Main() Line 40\n");
}

TEST_F(ConverterProcess, MissingFileAndVersion) {
    const std::string missing = (dir / "Proj" / "none.LXI").string();
    const RunResult r = run({"\"" + missing + "\""});
    EXPECT_EQ(r.exitCode, 1);
    const std::string want = "Error -2147221404: VLT export file not found.\r\n" + missing +
                             "\r\nmCommon.Main() Line 40";
    EXPECT_EQ(r.box, want + "\n");
    EXPECT_NE(r.stderrText.find(want), std::string::npos);  // standard error as well

    const RunResult v31 = run({request("v31.LXI", "[General]\nVersion=3.1\nIssuedBy=0\nRooms=0\n")});
    EXPECT_EQ(v31.box,
              "Error -2147221404: File version failure. Expected 3.2 or greater, was 3.1\r\n"
              "mCommon.Main() Line 170\n");
}

TEST_F(ConverterProcess, RequestGivesGoldenXmlAndAnAnswerTheReaderReads) {
    const std::string path = request("CAD-EXPORT.LXI", kRequest32);
    const RunResult r = run({"\"" + path + "\""});
    EXPECT_EQ(r.exitCode, 0) << r.box << r.stderrText;
    EXPECT_EQ(r.box, "");
    // The export form as written before Luxoma rewrote it is logged by the
    // stand-in's import; the rewritten file holds the result form.
    ASSERT_TRUE(exists("CAD-EXPORT.lvx"));
    ASSERT_TRUE(exists("CAD-IMPORT.LXI"));

    LXI lxi;
    const std::u16string answer = (dir / "Proj" / "CAD-IMPORT.LXI").u16string();
    ASSERT_NE(lxi.readFromFile(answer.c_str()), 0);
    ASSERT_EQ(lxi.getRooms(), 1);
    ASSERT_NE(lxi.setActiveRoom(1), 0);
    LXIRoom* room = nullptr;
    ASSERT_NE(lxi.getRoom(&room), 0);
    ASSERT_EQ(room->getLumTypeCount(), 1);
    EXPECT_EQ(room->getLumCount(u"DL", 0), 2) << readAll(dir / "Proj" / "CAD-IMPORT.LXI");
}

TEST_F(ConverterProcess, LuxomaFailingOrRemovingTheXml) {
    const std::string path = request("CAD-EXPORT.LXI", kRequest32);
    std::ofstream(dir / "Proj" / "CAD-IMPORT.LXI") << "earlier answer";

    ::setenv("FAKELUXOMA_MODE", "fail", 1);
    const RunResult failed = run({path});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.box, "Error -2147221404: command.ImportVLT() failed.\r\n" +
                              (dir / "Proj" / "CAD-EXPORT.lvx").string() + "\r\nmCommon.Main() Line 250\n");
    EXPECT_EQ(readAll(dir / "Proj" / "CAD-IMPORT.LXI"), "earlier answer");  // a failed run leaves it
    // The failed import left the export form as the converter wrote it: the
    // same elements as the golden file, checked by an independent XML reader.
    const auto same = readback::python(
        "import sys, xml.etree.ElementTree as E; "
        "c = lambda p: E.canonicalize(from_file=p); "
        "sys.exit(c(sys.argv[1]) != c(sys.argv[2]))",
        {(dir / "Proj" / "CAD-EXPORT.lvx").string(), tamo::testpaths::fixturesDir + std::string("/request32.lvx")});
    EXPECT_EQ(same.status, 0) << same.out;
    TearDown();
    SetUp();

    ::setenv("FAKELUXOMA_MODE", "removexml", 1);
    const RunResult removed = run({request("CAD-EXPORT.LXI", kRequest32)});
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_EQ(removed.box, "");
    EXPECT_FALSE(exists("CAD-IMPORT.LXI"));
}

// A result Luxoma answers that cannot be read back writes no answer.
TEST_F(ConverterProcess, FailedBackConversionWritesNoAnswer) {
    const std::string path = request("CAD-EXPORT.LXI", kRequest32);
    std::ofstream(dir / "bad.xml") << "<VLTLighting><General><Version>9.0</Version></General></VLTLighting>";
    ::setenv("FAKELUXOMA_RESULT", (dir / "bad.xml").c_str(), 1);
    const RunResult r = run({path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.box.find("Error -2147221404: cLuxomatoVLT.ConvertFile() failed.\r\nmCommon.Main() Line 350"),
              std::string::npos)
        << r.box;
    EXPECT_FALSE(exists("CAD-IMPORT.LXI"));
}

// A path without folder answers in the current folder.
TEST_F(ConverterProcess, PathWithoutFolderAnswersInTheCurrentFolder) {
    std::ofstream(dir / "CAD-EXPORT.LXI", std::ios::binary) << kRequest32;
    const RunResult r = run({"CAD-EXPORT.LXI"});  // the run's folder is dir
    EXPECT_EQ(r.exitCode, 0) << r.box << r.stderrText;
    EXPECT_TRUE(stdfs::exists(dir / "CAD-IMPORT.LXI"));
    EXPECT_FALSE(stdfs::exists(dir / "CAD-EXPORT.LXICAD-IMPORT.LXI"));
}

// Memory running out once Luxoma has imported, in this process: the box
// names the step after the import and no answer is written.
TEST_F(ConverterProcess, MemoryRunningOutAfterTheImportNamesItsStep) {
    // A folder name long enough that only the paths of the request are of its length.
    const stdfs::path folder = dir / "Proj" / std::string(150, 'p');
    stdfs::create_directories(folder);
    const stdfs::path request = folder / "CAD-EXPORT.LXI";
    std::ofstream(request, std::ios::binary) << kRequest32;
    const std::string xml = (folder / "CAD-EXPORT.lvx").string();
    std::string box;
    // Armed again at every look whether Luxoma has done the import (the
    // slow polling of a command sent): the first allocation of the path's
    // length after the last is the check for its XML file.
    const int rc = Main(
        request.string(), [&](const std::string&, const std::string& text) { box = text; },
        [&](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (ms == 1000) vlt_test::failNextAllocationOf(xml.size() + 1);
        });
    vlt_test::failNextAllocationOf(0);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(box.find("mCommon.Main() Line 270"), std::string::npos) << box;
    EXPECT_FALSE(stdfs::exists(folder / "CAD-IMPORT.LXI"));
}
