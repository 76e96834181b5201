// The room book in the running program: the result manager's "Raumbuch ..."
// on the demo project writes OXRZ.DBF from the demo drawing, whose symbols
// lie in three rooms of the ground floor; the room book dialog (all marked,
// OK) completes the rows, then the output dialog follows (cancelled here).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramRoomBook, ResultManagerButtonBuildsAndCompletesTheRoomBook) {
    Program p("roombook", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMRBDIALOG\n"
                "  show CBTYPE\n"
                "  show TVOBS\n"
                "  press PBOBMARKALL\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBRB\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The room book dialog showed the building with the rooms of the demo
    // drawing's symbols.
    const auto dialogs = p.shown("dialog");
    ASSERT_NE(std::find_if(dialogs.begin(), dialogs.end(), [](const auto& d) { return d.at(1) == "OXMRBDIALOG"; }),
              dialogs.end())
        << dump(p);
    bool rooms = false, kinds = false;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) == "TVOBS" && c.at(3).find("Bürohaus") != std::string::npos) rooms = true;
        if (c.at(2) == "CBTYPE" && c.at(3).find("Räume") != std::string::npos) kinds = true;
    }
    EXPECT_TRUE(rooms) << dump(p);
    EXPECT_TRUE(kinds) << dump(p);
    // Then the output dialog, cancelled.
    {
        const std::vector<std::string> shownClasses = classes(p);
        EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXREPORTSDIALOG"), 1) << dump(p);
    }

    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXRZ.DBF", dbf::Share::Shared)) << dump(p);
    std::vector<std::string> rows;
    for (t.goTop(); !t.eof(); t.skip())
        rows.push_back(std::string(t.getLogical("ACTIVE") ? "active" : "-") + "|" + t.getString("OBOZ", true) + "|" +
                       t.getString("ROOMDESCR1", true) + "|" + t.getString("CMLINE", true) + "|" +
                       t.getString("CADDWG", true));
    // The board and two lights in the entrance hall, a light in each office,
    // the sub-board and the shaft's transition in the entrance hall; the
    // lights with their cable-manager line, by name as the address update
    // writes it, the sub-board with its feeder, the board with none.
    EXPECT_EQ(rows,
              (std::vector<std::string>{
                  "active|010201|Eingangshalle||IN-0001", "active|010201|Eingangshalle|Beleuchtung EG L1|IN-0001",
                  "active|010201|Eingangshalle|Beleuchtung EG L1|IN-0001",
                  "active|010202|Büro 1|Beleuchtung EG L1|IN-0001", "active|010203|Büro 2|Beleuchtung EG L1|IN-0001",
                  "active|010201|Eingangshalle|Zuleitung UV-EG.1|IN-0001", "active|010201|Eingangshalle||IN-0001"}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Another workstation holds a row of the room book while OK saves it; the
// test plays that workstation. The evaluation builds OXRZ.DBF anew on every
// run (and holds it exclusively while it fills it), so the row is taken in
// between: the test keeps the drawing open, the evaluation's exclusive open
// of it asks to retry (Yes) until the new table exists, the test takes the
// lock of row 2 at its Clipper lock offset, as an xBase program's record
// lock does, and lets the drawing go. On OK the retry prompt names the row,
// No ends the save with FALSE: the dialog stays open (Cancel), no row is
// written and no report follows.
TEST(ProgramRoomBook, RowHeldElsewhereKeepsTheBookAndTheDialog) {
    Program p("roombooklocked", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string book = demo + "/OXRZ.DBF";
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "box 6 \"nicht öffnen\"\n"
                "box 7 \"z.Z. gesperrt\"\n"
                "dialog OXMRBDIALOG\n"
                "  press PBOBMARKALL\n"
                "  press PBOK\n"
                "  press PBCANCEL\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBRB\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    stdfs::remove(book);

    dbf::Table drawing;
    ASSERT_TRUE(drawing.open(demo + "/in-0001.TDB", dbf::Share::Shared)) << drawing.lastError();
    int held = -1;
    bool locked = false;
    std::thread otherStation([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            bool asked = false;
            for (const auto& b : p.shown("box"))
                if (b.at(2).find("nicht öffnen") != std::string::npos && b.at(2).find("-0001") != std::string::npos)
                    asked = true;
            if (asked && stdfs::exists(book)) {
                held = ::open(book.c_str(), O_RDWR);
                struct flock fl {};
                fl.l_type = F_WRLCK;
                fl.l_whence = SEEK_SET;
                fl.l_start = 1000000000 + 2;
                fl.l_len = 1;
                locked = held >= 0 && ::fcntl(held, F_OFD_SETLK, &fl) == 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        drawing.close();
    });
    const bool answered = p.service(785, 60000);
    otherStation.join();
    ASSERT_TRUE(locked) << dump(p);
    EXPECT_TRUE(answered) << dump(p);

    // The retry prompt names the table and the row (room and record number),
    // answered No.
    std::vector<std::string> prompts;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find("z.Z. gesperrt") != std::string::npos) prompts.push_back(b.at(2) + " -> " + b.at(3));
    ASSERT_EQ(prompts.size(), 1u) << dump(p);
    EXPECT_NE(prompts[0].find("OXRZ.DBF"), std::string::npos) << prompts[0];
    EXPECT_NE(prompts[0].find("Datensatz '010201 (2)' z.Z. gesperrt"), std::string::npos) << prompts[0];
    EXPECT_NE(prompts[0].find(" -> 7"), std::string::npos) << prompts[0];
    // FALSE: the dialog stayed open for Cancel, no report dialog, nothing failed in the script.
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    for (const auto& b : p.shown("box"))
        EXPECT_EQ(b.at(2).find("noch nicht freigeschaltet"), std::string::npos) << dump(p);
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXREPORTSDIALOG"), 0) << dump(p);

    ::close(held);
    dbf::Table t;
    ASSERT_TRUE(t.open(book, dbf::Share::Shared)) << dump(p);
    std::vector<std::string> rows;
    for (t.goTop(); !t.eof(); t.skip())
        rows.push_back(std::string(t.getLogical("ACTIVE") ? "active" : "-") + "|" + t.getString("OBOZ", true) + "|" +
                       t.getString("ROOMDESCR1", true) + "|" + t.getString("OB_R", true));
    // The drawing's symbols, the shaft's transition the last one.
    EXPECT_EQ(rows, (std::vector<std::string>{"-|||010201", "-|||010201", "-|||010201", "-|||010202", "-|||010203",
                                              "-|||010201", "-|||010201"}))
        << dump(p);
    const auto pictures = p.keepPictures();
    EXPECT_NE(std::find_if(pictures.begin(), pictures.end(),
                           [](const std::string& f) { return f.find("OXMRBDIALOG") != std::string::npos; }),
              pictures.end());
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// "Steigetrassen ..." is enabled with an empty list: the system chooser
// under its own caption, then the riser route list of the chosen system and
// the output dialog (cancelled); the result manager stays open.
TEST(ProgramRoomBook, RiserRoutesButtonChoosesTheSystem) {
    Program p("riserroutes", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo +
                "dialog OSYSTEMPICKSYSTEMDIALOG\n"
                "  show LBOSYSTEMS\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBLINKS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The demo's boards go with their cables.
    ASSERT_EQ(cablecase::ccEnterCabling(p, {}), "") << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    bool chooser = false;
    for (const auto& d : p.shown("dialog"))
        if (d.at(1) == "OSYSTEMPICKSYSTEMDIALOG" && d.at(2) == "System wählen") chooser = true;
    EXPECT_TRUE(chooser) << dump(p);
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXREPORTSDIALOG"), 1) << dump(p);
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXL.DBF", dbf::Share::Shared)) << dump(p);
    // The riser list's fields and the section's length its weights count.
    EXPECT_EQ(t.fieldCount(), 13);
    EXPECT_GE(t.fieldPos("LAENGE"), 0);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
