// The take-off in the running program: the result manager's
// "Massenermittlung ..." on the demo project asks before it overwrites,
// writes the quantity record of a symbol whose materials name
// a position of the base revision, leaves the take-off tables empty, shows
// opens the GAEB export dialog and keeps the result manager open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "classification/ozmaske.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

long recordsOf(const std::string& table) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return -1;
    long n = 0;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted()) ++n;
    return n;
}

TEST(ProgramTakeOff, ResultManagerButtonFillsTheBaseRevision) {
    Program p("takeoff", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("box 6 Bestehende Massen\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBQS\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n"
                "dialog KXGAEBOUTDIALOG\n"
                "  show SLEFILE\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);

    std::vector<std::string> boxes;
    for (const auto& b : p.shown("box")) boxes.push_back(b.at(2));
    const auto question = std::find_if(boxes.begin(), boxes.end(), [](const auto& t) {
        return t.find("Bestehende Massen werden überschrieben. Fortfahren ?") == 0;
    });
    ASSERT_NE(question, boxes.end()) << dump(p);
    // The export dialog opened on the project folder's default exchange file.
    bool exportShown = false;
    for (const auto& d : p.shown("dialog"))
        if (d.at(1) == "KXGAEBOUTDIALOG") exportShown = true;
    EXPECT_TRUE(exportShown) << dump(p);
    bool exportFile = false;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == "KXGAEBOUTDIALOG" && c.at(2) == "SLEFILE" && c.at(3) == demo + "/GAEB.D81") exportFile = true;
    EXPECT_TRUE(exportFile) << dump(p);

    // The result manager stayed open: its list was shown after the dialog.
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVDWGS" && c.at(3).find("IN-0001") != std::string::npos) listed = true;
    EXPECT_TRUE(listed) << dump(p);

    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/1__KXMA.DBF", dbf::Share::Shared)) << dump(p);
    std::vector<std::string> got;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted())
            got.push_back(t.getString("OZ") + "|" + t.getString("CADHANDLE", true) + "|" +
                          std::to_string(static_cast<int>(t.getNumber("MENGE"))) + "|" +
                          std::to_string(static_cast<int>(t.getNumber("INPUTMODE"))));
    EXPECT_EQ(got, std::vector<std::string>{"01  0010            |1A2|1|8"}) << dump(p);
    EXPECT_EQ(recordsOf(demo + "/1__OXRLDWG.DBF"), 0) << dump(p);
    EXPECT_EQ(recordsOf(demo + "/1__OXRLDATA.DBF"), 0) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
