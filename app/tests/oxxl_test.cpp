// The Excel writer over a template copy, read back cell by cell.
#include "app/oxxl.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "data/oxreports.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::app;
using namespace tamo::data;
namespace drv = tamo::gui::test;

namespace {

class ExcelWriter : public ::testing::Test {
protected:
    void SetUp() override {
        drv::reset();
        drv::setActive(true);
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Tabelle1")));
        wb.setCell("A", 1, "Liste", {"", true, false});
        wb.setHeader("&L$PB$&R$D$");
        ASSERT_TRUE(wb.save(templ));
    }
    void TearDown() override { drv::reset(); }

    office::Workbook readBack() {
        office::Workbook wb;
        EXPECT_TRUE(wb.load(target)) << wb.error();
        return wb;
    }

    testsupport::TempFolder tmp{"oxxl"};
    std::string templ = tmp.file("Vorlage.xlsx");
    std::string target = tmp.file("Ziel.xlsx");
};

TEST_F(ExcelWriter, CellsSkippedRewrittenAndFormatted) {
    testsupport::writeAll(target, "an old output");
    OXXL xl(templ, target, tmp.path().string());
    ASSERT_EQ(xl._XSIRC, 0);
    // The old output is gone at once; the new one comes with the close.
    EXPECT_FALSE(std::filesystem::exists(target));
    struct Case {
        const char* cell;
        std::string value;
        bool written;
        std::string shown;
    } cases[] = {
        {"A", "Text", true, "Text"},
        {"B", "", false, ""},
        {"C", "   ", false, ""},
        {"D", "vor <Allgemein> nach", false, ""},
        {"E", "a;b", true, "a|b"},
        {"F", "Er sagte \"ja\"", true, "Er sagte ''ja''"},
    };
    for (const auto& c : cases) {
        OXXLCELL v(c.value, "@", false, true);
        EXPECT_EQ(xl.CELL(c.cell, 5, v), c.written) << c.cell;
    }
    OXXLCELL forced("", "@", false, false);
    EXPECT_TRUE(xl.CELL("B", 6, forced, false, -1, true));
    OXXLCELL memo(std::string("Titel 1\r\nTitel 2\r\n"), "@", false, true);
    memo.FORMATMEMO();
    EXPECT_EQ(memo._XCVALUE, "Titel 1\nTitel 2");
    EXPECT_TRUE(xl.CELL("A", 7, memo));
    OXXLCELL number(1.5, "0.00", true, false);
    EXPECT_EQ(number._XCVALUE, "1.5");
    EXPECT_TRUE(xl.CELL("B", 7, number));
    OXXLCELL longText(std::string(300, 'x'), "@", false, false);
    EXPECT_TRUE(xl.CELL("C", 7, longText));
    xl.AUTOFORM();
    xl.STDHEADER("Neubau & Umbau", "17.12.2026");
    ASSERT_TRUE(xl.DESTROY());
    EXPECT_FALSE(xl.DESTROY());

    office::Workbook wb = readBack();
    EXPECT_EQ(wb.cellText("A1"), "Liste");   // the template's own text stays
    for (const auto& c : cases) EXPECT_EQ(wb.cellText(std::string(c.cell) + "5"), c.shown) << c.cell;
    EXPECT_TRUE(wb.cellBold("A5"));
    EXPECT_EQ(wb.cellNumberFormat("A5"), "@");
    EXPECT_EQ(wb.cellText("A7"), "Titel 1\nTitel 2");
    EXPECT_TRUE(wb.cellWraps("A7"));
    EXPECT_EQ(wb.rowHeight(7), 30.0);
    EXPECT_EQ(wb.cellText("B7"), "1.5");
    EXPECT_TRUE(wb.cellRight("B7"));
    EXPECT_EQ(wb.cellNumberFormat("B7"), "0.00");
    EXPECT_EQ(wb.cellNumberFormat("C7"), "General");   // too long for a number format
    EXPECT_EQ(wb.header(), "&LNeubau && Umbau&R17.12.2026");
    EXPECT_TRUE(drv::shownBoxes().empty());
}

TEST_F(ExcelWriter, MissingTemplateIsReportedAndWritesNothing) {
    drv::queueAnswer(gui::IDOK);
    OXXL xl(tmp.file("fehlt.xlsx"), target);
    EXPECT_EQ(xl._XSIRC, -1);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("Excel-Export wurde durch den Anwender abgebrochen"), std::string::npos);
    OXXLCELL v("x");
    EXPECT_FALSE(xl.CELL("A", 1, v));
    EXPECT_FALSE(xl.DESTROY());
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ExcelWriter, UnwritableTargetIsReported) {
    drv::queueAnswer(gui::IDOK);
    OXXL xl(templ, tmp.file("kein/Ordner.xlsx"));
    ASSERT_EQ(xl._XSIRC, 0);
    EXPECT_FALSE(xl.DESTROY());
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Die Excel-Datei kann nicht geschrieben werden.");
}

TEST(ReportList, FilledWithTheGroupsDefinitionsFirstSelected) {
    gui::ensureApplication();
    testsupport::TempFolder tmp{"replist"};
    const std::string table = tmp.file("OXREPS.DBF");
    dbf::Structure s;
    for (const auto& f : reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
    dbf::Table t;
    ASSERT_TRUE(t.create(table, s));
    const struct {
        long id, group;
        const char *descr, *types;
    } rows[] = {{20, 20, "Liste", "1"}, {21, 20, "Historie", "2"}, {22, 20, "Ein/Aus", "1,2"}, {5, 3, "Andere", "1"}};
    for (const auto& r : rows) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("RID", r.id));
        EXPECT_TRUE(t.putNumber("RGROUP", r.group));
        EXPECT_TRUE(t.putString("RDESCR", r.descr));
        EXPECT_TRUE(t.putString("TYPES", r.types));
        EXPECT_TRUE(t.commit());
    }
    t.close();
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG REPLISTWIN 0 0 100 40 \"\"\n100 COMBOLIST CB \"\" 4 4 90 60\n", "x.dlg"));
    gui::Dialog dlg(nullptr, "REPLISTWIN");
    auto& cb = dlg.get<gui::ComboBox>("CB");
    cb.addItem("alt", "99");
    OXREPORTS reps(table);
    reps.REPS2LISTBOX(20, 1, cb);
    ASSERT_EQ(cb.itemCount(), 2);
    EXPECT_EQ(cb.itemText(1), "Liste");
    EXPECT_EQ(cb.itemText(2), "Ein/Aus");
    EXPECT_EQ(cb.currentItemNo(), 1);
    ASSERT_TRUE(reps.fromListValue(cb.itemValue(2)));
    EXPECT_EQ(reps.fromListValue(cb.itemValue(2))->_XIRID, 22);
    EXPECT_FALSE(reps.fromListValue(""));
    reps.REPS2LISTBOX(7, 1, cb);
    EXPECT_EQ(cb.itemCount(), 0);
    EXPECT_EQ(cb.currentItemNo(), 0);
}

}  // namespace
