// The report definitions of the electrical outputs.
#include "data/oxreports.h"

#include <gtest/gtest.h>

#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::data;
namespace drv = tamo::gui::test;

namespace {

class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        drv::reset();
        drv::setActive(true);
        dbf::Structure s;
        for (const auto& f : reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
        dbf::Table t;
        ASSERT_TRUE(t.create(table, s));
        const struct {
            long id, group;
            const char *descr, *file, *types;
            long start;
            const char* cols;
        } rows[] = {
            {20, 20, "Zeichnungsliste", "ZL.xlsx", "1,2", 5, "1=A; 2=B;12=AC"},
            {21, 20, "Historie", "ZLH.xlsx", "2", 4, ""},
            {22, 20, "Ein-/Ausgang", "ZLE.xlsx", "1", 3, "7=D"},
            {30, 6, "Kabelliste", "KL.xlsx", "1", 2, ""},
        };
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("RID", r.id));
            EXPECT_TRUE(t.putNumber("RGROUP", r.group));
            EXPECT_TRUE(t.putString("RDESCR", r.descr));
            EXPECT_TRUE(t.putString("FNAME", r.file));
            EXPECT_TRUE(t.putString("GTYPES", r.types));
            EXPECT_TRUE(t.putNumber("STARTROW", r.start));
            EXPECT_TRUE(t.putString("COLS", r.cols));
            EXPECT_TRUE(t.commit());
        }
    }
    testsupport::TempFolder tmp{"reports"};
    std::string table = tmp.file("OXREPS.DBF");
};

TEST_F(Reports, ReadsDefinitionsColumnsAndGroups) {
    OXREPORTS reps(table);
    ASSERT_EQ(reps._XSIRC, 0);
    ASSERT_EQ(reps.reports.size(), 4u);
    const auto zl = reps.byId(20);
    ASSERT_TRUE(zl);
    EXPECT_EQ(zl->_XCFNAME, "ZL.xlsx");
    EXPECT_EQ(zl->_XISTARTROW, 5);
    EXPECT_EQ(zl->GETCOL(2), "B");
    EXPECT_EQ(zl->GETCOL(12), "AC");
    EXPECT_EQ(zl->GETCOL(3), "");
    EXPECT_EQ(zl->XLSFILENAME(), "Zeichnungsliste.xlsx");
    EXPECT_EQ(reps.byId(30)->XLSFILENAME(), "Raumbuch nach Strkr.xlsx");
    // Group 20, type 1: in table order, the history report lacks the type.
    const auto g = reps.ofGroup(20, 1);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->_XIRID, 20);
    EXPECT_EQ(g[1]->_XIRID, 22);
    EXPECT_TRUE(reps.ofGroup(7, 1).empty());
}

TEST_F(Reports, MissingTableGivesStatusMinusOne) {
    drv::queueAnswer(gui::IDNO);
    OXREPORTS reps(tmp.file("NOPE.DBF"));
    EXPECT_EQ(reps._XSIRC, -1);
    EXPECT_TRUE(reps.reports.empty());
}

}  // namespace
