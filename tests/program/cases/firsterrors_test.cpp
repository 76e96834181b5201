// The first errors a user meets, told so that the user can act on them: a
// second program started without a display, a project folder of the CAD
// side that is no project, and the result manager opened and closed from
// cadsim, which answers nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/fs/fs.h"
#include "tests/program/harness.h"
#include "testsupport/runprogram.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Offscreen nobody answers a box: the second program prints the line and ends
// with a non-zero status instead of waiting; the first one goes on serving.
TEST(ProgramFirstErrors, SecondProgramHeadlessPrintsTheLineAndEnds) {
    Program p("secondheadless");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(p.start()) << p.problem();
    const auto& l = p.layout();
    const std::map<std::string, std::string> env = {
        {"PATH", "/usr/bin:/bin"},
        {"HOME", l.home()},
        {"XDG_RUNTIME_DIR", l.runtime()},
        {"TEMP", l.temp()},
        {"LANG", "C.UTF-8"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"DBUS_SESSION_BUS_ADDRESS", p.busAddress()},
    };
    const auto r = testsupport::runProgram(l.programFile(), {}, env, l.root, 60);
    EXPECT_FALSE(r.timedOut) << "the second program waits: " << r.err;
    EXPECT_NE(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("tamocad: tamoCAD R4 has already been started.\n"), std::string::npos) << r.err;
    auto c = p.cad().client().property("cApplicationName");
    EXPECT_TRUE(c.wait(10000) && !c.isError());
    EXPECT_TRUE(p.end()) << p.problem();
}

// The CAD side names a project folder that does not exist: the drawing
// manager works on the project already open, and the user is told which one
// and why, once.
TEST(ProgramFirstErrors, ProjectFolderThatDoesNotExistIsToldWithTheProjectUsed) {
    Program p("nosuchproject");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string missing = p.layout().root + "/no/such";
    p.setScript(std::string(kChooseDemo) +
                "box 1 Projektordner\n"
                "dialog DWGXMANDIALOG\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(787, 30000)) << dump(p);
    EXPECT_TRUE(p.shown("box").size() <= 2) << dump(p);  // the first opening's questions
    const std::size_t boxesBefore = p.shown("box").size();

    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{missing, "in-0001", "IN"}));
        ASSERT_TRUE(p.service(787, 30000)) << dump(p);
        EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    }
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), boxesBefore + 1) << "told once for the folder: " << dump(p);
    EXPECT_EQ(boxes.back().at(2), "Der Projektordner der CAD-Seite existiert nicht: " + missing +
                                      "\r\nEs wird weiter im aktuellen Projekt gearbeitet: " + demo)
        << dump(p);
    // Both calls listed the open project's drawings.
    int lists = 0;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVDWGS") {
            ++lists;
            EXPECT_NE(c.at(3).find("IN-0001"), std::string::npos) << c.at(3);
        }
    EXPECT_EQ(lists, 3) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem();
}

// The CAD side names a project folder that does not exist while no project is
// open: the user is told once, and nothing goes on to look for tables in a
// project that is not there.
TEST(ProgramFirstErrors, ProjectFolderThatDoesNotExistWithNoProjectOpenIsToldOnce) {
    Program p("nosuchproject-none");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string missing = p.layout().root + "/no/such";
    p.setScript(
        "box 1 Projektordner\n"
        "box 7 Datenbank\n"
        "dialog DWGXMANDIALOG\n"
        "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{missing, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(787, 30000)) << dump(p);
    // No drawing manager without a project: the CAD side's call is cancelled.
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    EXPECT_TRUE(classes(p).empty()) << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    EXPECT_NE(boxes[0].at(2).find("Der Projektordner der CAD-Seite existiert nicht: " + missing), std::string::npos)
        << dump(p);
    for (const auto& b : boxes) EXPECT_EQ(b.at(2).find("UNDEFINED"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem();
}

// A damaged table of the project: the box says what the user can do, and
// the table stays as it was.
TEST(ProgramFirstErrors, DamagedTableSaysWhatToDo) {
    Program p("damagedtable");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/DWGMAN.DBF", "a table damaged on the disk");
    const std::string table = p.layout().projects() + "/Demo/DWGMAN.DBF";
    ASSERT_TRUE(stdfs::exists(table));
    { std::ofstream(table, std::ios::binary | std::ios::trunc) << "this is no table"; }
    p.setScript(std::string(kChooseDemo) + "box 7 Datenbank\ndialog DWGXMANDIALOG\n  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {},
                                     cadsim::ProjectSync{p.layout().projects() + "/Demo", "in-0001", "IN"}));
    ASSERT_TRUE(p.service(787, 30000)) << dump(p);
    bool told = false;
    for (const auto& b : p.shown("box"))
        told = told || (b.at(2).find("Kann Datenbank " + table) != std::string::npos &&
                        b.at(2).find("Der Dateikopf der Tabelle ist beschädigt.\r\nDie Tabelle bleibt unverändert. "
                                     "Ersetzen Sie die Datei aus einer Datensicherung und antworten Sie dann mit Ja; "
                                     "Nein bricht ab.") != std::string::npos);
    EXPECT_TRUE(told) << dump(p);
    EXPECT_EQ(fs::readFile(table).value_or(""), "this is no table");
    EXPECT_TRUE(p.end()) << p.problem();
}

// The result manager leaves the CAD window enabled and writes nothing when it
// closes; cadsim, run as a user runs it, says so and ends with 0.
TEST(ProgramFirstErrors, ResultManagerClosedFromCadsimAnswersNothingAndCadsimSaysSo) {
    Program p("resultmanagerclosed");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXMDIALOG\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const auto& l = p.layout();
    const std::map<std::string, std::string> env = {
        {"PATH", "/usr/bin:/bin"},
        {"HOME", l.home()},
        {"TEMP", l.temp()},
        {"LANG", "C.UTF-8"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"DBUS_SESSION_BUS_ADDRESS", p.busAddress()},
    };
    // A window of its own beside the harness's CAD window.
    const auto r = testsupport::runProgram(
        std::string(TAMO_BINARY_DIR) + "/tools/cadsim/cadsim",
        {"service", "785", "--window", "4712", "--project", demo, "--drawing", "in-0001"}, env, l.root, 60);
    EXPECT_FALSE(r.timedOut) << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "STATUS=(none): service 785 answers nothing through OXIPC.DAT; the CAD window stayed enabled\n")
        << r.err;
    const auto shown = classes(p);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "OXMDIALOG"), 1) << dump(p);
    // The exchange file holds cadsim's request as it wrote it.
    const std::string exchange = fs::readFile(l.temp() + "/OXIPC.DAT").value_or("");
    EXPECT_NE(exchange.find("CALL_INITIAL"), std::string::npos) << exchange;
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem();
}

// Service 995 stores the CAD side's objects and writes no answer: cadsim, run
// as a user runs it, says so and ends with 0; in a drawing the project has
// not registered the program refuses it with a cancel.
TEST(ProgramFirstErrors, SavingObjectsFromCadsimSaysStoredOrRefused) {
    Program p("saveobjectscadsim");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + "box 1 registriert\n");
    p.allowFile("OXIDB.IPC");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const auto& l = p.layout();
    const std::string objects = l.home() + "/light.txt";
    std::ofstream(objects) << "0001=oxISym\n0002=9F0\n0003=00201010001\n0005=2500,3000,0\n0008=010201\n";
    const std::map<std::string, std::string> env = {
        {"PATH", "/usr/bin:/bin"},
        {"HOME", l.home()},
        {"TEMP", l.temp()},
        {"LANG", "C.UTF-8"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"DBUS_SESSION_BUS_ADDRESS", p.busAddress()},
    };
    struct Case {
        const char* drawing;
        const char* out;
    } cases[] = {
        {"in-0001", "STATUS=(none): service 995 stored the objects and answers nothing through OXIPC.DAT\n"},
        {"neu", "STATUS=CANCEL\nPARCOUNT=0\n"},
    };
    for (const Case& c : cases) {
        const auto r = testsupport::runProgram(
            std::string(TAMO_BINARY_DIR) + "/tools/cadsim/cadsim",
            {"service", "995", "--window", "4712", "--project", demo, "--drawing", c.drawing, "--objects", objects},
            env, l.root, 60);
        EXPECT_FALSE(r.timedOut) << r.err;
        EXPECT_EQ(r.status, 0) << c.drawing << r.out << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.drawing << "\n" << r.out << r.err;
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem();
}

}  // namespace
}  // namespace tamo::harness
