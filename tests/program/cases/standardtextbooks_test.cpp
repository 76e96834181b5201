// The standard text books in the running program: the demo position with a
// code of the demo book 053, saved on "Ändern" of the bill-of-quantities
// editor, takes the book's short text, long text and unit into the position
// table.
#include <gtest/gtest.h>

#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

TEST(ProgramStandardTextBooks, SavedCodePositionTakesTheBooksTexts) {
    Program p("standardtextbooks", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 2  Steckdosen und Schalter\"\n"
                "  set LVPOS \"Mantelleitung NYM-J 3x1,5\"\n"
                "  show SLEMATCODE\n"
                "  set CBEINHEIT St\n"
                "  press PBSAVE\n"
                "  press PBEND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Exclusive));
    bool seen = false;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        if (!t.goTo(r) || t.deleted() || t.getString("OZ", true) != "02  0030") continue;
        seen = true;
        EXPECT_EQ(t.getString("MATCODE", true), "05310010");
        EXPECT_EQ(t.getMemo("KURZTEXT"), "Leitung verlegen\r\nNYM-J 3x1,5");
        const std::string longText = t.getMemo("LANGTEXT");
        EXPECT_NE(longText.find("Kabel und Leitungen verlegen,"), std::string::npos) << longText;
        EXPECT_NE(longText.find("Mantelleitung NYM-J 3x1,5 mm2"), std::string::npos) << longText;
        EXPECT_EQ(t.getString("EINHEIT", true), "m") << "the book's unit, not the one typed";
    }
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace tamo::harness
