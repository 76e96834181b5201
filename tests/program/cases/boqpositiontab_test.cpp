// The position page of the bill-of-quantities editor in the running program:
// the main window's command opens the editor on the demo project's base
// revision; a position changed on "Ändern" and one entered on "Erfassen" are
// in the position table when the editor is opened again and after the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::vector<std::string> tabShown(const Program& p, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == name) out.push_back(c.at(3));
    return out;
}

TEST(ProgramBoqPositionTab, EntryAndChangeReachTheTable) {
    Program p("boqpositiontab", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 1  Beleuchtung\"\n"
                "  set LVPOS \"Notleuchte mit Piktogramm\"\n"
                "  show SLEPOS\n"
                "  set MLEKURZTEXT \"Notleuchte mit Piktogramm, geändert\"\n"
                "  press PBSAVE\n"
                "  set TABINPUT Erfassen\n"
                "  set SLEPOS 30\n"
                "  set MLEKURZTEXT \"Fluchtwegleuchte\"\n"
                "  set SLEMENGE 2\n"
                "  press PBSAVE\n"
                "  show SLEPOS\n"
                "  press PBEND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto pos = tabShown(p, "SLEPOS");
    ASSERT_EQ(pos.size(), 2u) << dump(p);
    EXPECT_EQ(pos[0], "20") << dump(p);
    EXPECT_EQ(pos[1], "40") << dump(p);  // the entry page moved on by the step
    // Opened again: both positions are in the list.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 1  Beleuchtung\"\n"
                "  show LVPOS\n"
                "  press PBEND\n");
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto lists = tabShown(p, "LVPOS");
    ASSERT_FALSE(lists.empty()) << dump(p);
    EXPECT_NE(lists.back().find("Notleuchte mit Piktogramm, geändert"), std::string::npos) << dump(p);
    EXPECT_NE(lists.back().find("Fluchtwegleuchte"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    if (std::getenv("BOQ_DUMP")) std::cerr << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // In the table itself after the end.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Exclusive));
    std::string texts;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
        if (t.goTo(r) && !t.deleted()) texts += t.getString("OZ", true) + "=" + t.getMemo("KURZTEXT") + "|";
    EXPECT_NE(texts.find("01  0020=Notleuchte mit Piktogramm, geändert|"), std::string::npos) << texts;
    EXPECT_NE(texts.find("01  0030=Fluchtwegleuchte|"), std::string::npos) << texts;
}

// The page of open positions and supplements: a position the user marks
// open is settled by one marked as a supplement; the open one leaves the
// table, the supplement stays.
TEST(ProgramBoqPositionTab, AnOpenPositionIsSettledByASupplement) {
    struct Edition {
        std::string edition, title, open, supplement, openStatus, supplementStatus, picked;
    };
    for (const Edition& e :
         {Edition{"VELSK-ST", " 1  Beleuchtung", "Notleuchte mit Piktogramm", "Einbauleuchte LED 1x20W",
                  "offen, noch nicht beauftragt", "Nachtrag", "1;; 1. 0.  10;NT 1;Nein;Einbauleuchte LED 1x20W"},
          Edition{"UK", " 1  Lighting", "Emergency light with pictogram", "Recessed light LED 1x20W",
                  "open, not yet ordered", "Supplement", "1;; 1. 0.  10;NT 1;Yes;Recessed light LED 1x20W"}}) {
        SCOPED_TRACE(e.edition);
        Program p("boqpositiontab-nt-" + e.edition, e.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        const std::string demo = p.layout().projects() + "/Demo";
        p.setScript(std::string(kChooseDemo) + "dialog LVDIALOG\n  set TVTITEL \"" + e.title + "\"\n  set LVPOS \"" +
                    e.open + "\"\n  set CBPSTATUS \"" + e.openStatus +
                    "\"\n  set SLEPSTATUS \"A 1\"\n  press PBSAVE\n  set LVPOS \"" + e.supplement +
                    "\"\n  set CBPSTATUS \"" + e.supplementStatus +
                    "\"\n  set SLEPSTATUS \"NT 1\"\n  press PBSAVE\n"
                    "  set TABINPUT TABNT\n  show LVPOS\n  press PBNT\n  show LVPOS\n  press PBEND\n"
                    "dialog PICKNTDIALOG\n  show LVPOS\n  set LVPOS \"" +
                    e.supplement + "\"\n  press PBOK\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
        // The picker offers the supplement; the title's list then lacks the settled position.
        const auto lists = tabShown(p, "LVPOS");
        ASSERT_EQ(lists.size(), 3u) << dump(p);
        EXPECT_NE(lists[0].find(e.open), std::string::npos) << dump(p);
        EXPECT_EQ(lists[1], e.picked) << dump(p);
        EXPECT_EQ(lists[2].find(e.open), std::string::npos) << dump(p);
        EXPECT_NE(lists[2].find(e.supplement), std::string::npos) << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        if (e.edition == "UK") EXPECT_EQ(germanInPictures(p.pictureDir()), std::vector<std::string>{});
        p.keepPictures();
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Exclusive));
        std::string rows;
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (t.goTo(r) && !t.deleted() && t.getString("OZ", true).rfind("01", 0) == 0)
                rows += t.getString("OZ", true) + "=" + t.getString("PSTATUS", true) + "|";
        EXPECT_EQ(rows, "01  0010=N|");
    }
}
}  // namespace
}  // namespace tamo::harness
