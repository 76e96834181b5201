// The panel schedules written into a copy of the template: one sheet per
// panel, header values and slot cells, read back from the workbook.
#include <gtest/gtest.h>

#include "app/tests/workbook_readback.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "boards/tests/uspanel_fixture.h"
#include "classification/osystempick.h"
#include "classification/oyosystem.h"
#include "data/tablechecks.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/oxbs.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

namespace {

namespace pswrite = tamo::results::schedule;
using namespace uspanel_test;

// The lists hold three slots in rows 10 to 12, one column per list from D to J. Lists left out
// here, such as the cable columns, stay empty in the writer.
const char* kPanelScheduleFormat =
    "[HEADER]\r\nUDAs=1\r\nUDA1Name=Panel Name\r\nUDA1Cell=H1\r\nPanelName=B1\r\n"
    "DemandFactor_Percent=B2\r\nADDITIONAL_A=B3\r\nADDITIONAL_B=C3\r\nADDITIONAL_C=D3\r\n"
    "PROJECT=B4\r\nPROJECTNO=C4\r\nREVISION=B5\r\nDATE=C5\r\nVOLTAGE_UDA=VoltageCalc\r\nVOLTAGE_CELL=E1\r\n"
    "[PHASE]\r\nHowMany=3\r\nCell1=D10\r\nCell2=D11\r\nCell3=D12\r\n"
    "[AMPS]\r\nHowMany=3\r\nCell1=E10\r\nCell2=E11\r\nCell3=E12\r\n"
    "[POLES]\r\nHowMany=3\r\nCell1=F10\r\nCell2=F11\r\nCell3=F12\r\n"
    "[BREAKER]\r\nHowMany=3\r\nCell1=G10\r\nCell2=G11\r\nCell3=G12\r\n"
    "[BREAKER_SIZE]\r\nHowMany=3\r\nCell1=H10\r\nCell2=H11\r\nCell3=H12\r\n"
    "[BREAKER_TYPE]\r\nHowMany=3\r\nCell1=I10\r\nCell2=I11\r\nCell3=I12\r\n"
    "[DESCR]\r\nHowMany=3\r\nCell1=J10\r\nCell2=J11\r\nCell3=J12\r\n";

// Adds to the panel environment what one writer run reads: a template, a format file, one cable
// and the project settings. Tests build panels, call run() and check the workbook that output()
// loads back.
class PanelScheduleWrite : public PanelEnv {
protected:
    void SetUp() override {
        PanelEnv::SetUp();
        tamo::office::Workbook wb;
        ASSERT_TRUE(wb.open(tamo::office::emptyWorkbook("Form")));
        // The template must share the stem of US42.PSF, because the writer derives the template's
        // path from the format file's.
        ASSERT_TRUE(wb.save((md / "US42.xlsx").string()));
        lang_test::writeAll(md / "US42.PSF", kPanelScheduleFormat);
        // The cable master data with one cable.
        const tamo::dbf::Structure cables = {
            {"KABEL_NR", 'N', 5, 0}, {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0}, {"MM", 'N', 6, 3},
            {"KG", 'N', 8, 1},       {"KWHJEM", 'N', 8, 3},     {"FILLFACT", 'N', 10, 2},  {"MATCHCODE", 'C', 20, 0},
            {"SIZECOND", 'N', 5, 1}, {"SIZEPROT", 'N', 5, 1},   {"DRUM_MAX", 'N', 4, 0}};
        std::filesystem::create_directories(root / "data" / "METADATA");
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create((root / "data" / "METADATA" / "CABLE.DBF").string(), cables, tamo::dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("KABEL_NR", 1));
        EXPECT_TRUE(t.putString("KABEL_ART", "THHN"));
        // The type and dimension together identify the cable. A circuit with "THHN" and "3x12"
        // finds this record and takes the conductor sizes 3.3 and 2.1 from it.
        EXPECT_TRUE(t.putString("KABEL_DIM", "3x12"));
        EXPECT_TRUE(t.putNumber("SIZECOND", 3.3));
        EXPECT_TRUE(t.putNumber("SIZEPROT", 2.1));
        EXPECT_TRUE(t.commit());
        // The table was opened exclusively, so it has to be closed before a writer opens it.
        t.close();
        // The project settings of either kind of edition.
        for (const char* table : {"KXSET.DBF", "PROJECT.DBF"}) {
            // Both tables get the same values, so tests may switch the edition without seeding the
            // project data again.
            ASSERT_TRUE(tamo::tender::CHECK_KXSET(tamo::app::projectFile(table)));
            tamo::tender::KXPROJEKTANGABEN project(tamo::app::projectFile(table));
            project._XCPROJEKTBEZ = "Demo Tower";
            project._XCPROJEKTNUMMER = "P-17";
            ASSERT_TRUE(project.SAVE2DB(tamo::app::projectFile(table)));
        }
    }
    // The writer wants a shared pointer, but the fixture keeps owning the tree. The empty deleter
    // prevents a second delete when the last copy goes, and no copy may be used after the fixture
    // is gone.
    std::shared_ptr<tamo::classification::OYOBS> sharedTree() {
        return {tree.get(), [](tamo::classification::OYOBS*) {}};
    }
    // A new writer per call reads the format file afresh, so a test may rewrite that file before
    // calling. The fixed date makes the date cell predictable.
    bool run(const std::vector<tamo::classification::OYOBPTR>& panels, const std::string& revision = "B") {
        pswrite::OXBS writer((md / "US42.PSF").string());
        return writer.GENPSF(sharedTree(), panels, revision, tamo::Date::fromYmd(2026, 3, 5));
    }
    tamo::office::Workbook output() {
        tamo::office::Workbook wb;
        // ASSERT cannot be used in a function that returns a value. A failed load is therefore
        // recorded, the test goes on with whatever the workbook holds, and later checks may fail
        // as a consequence.
        EXPECT_TRUE(wb.load(tamo::app::projectFile("Panel_Schedule.xlsx")));
        return wb;
    }
};

TEST_F(PanelScheduleWrite, OneSheetPerPanelWithItsHeader) {
    // "\\n" is a backslash and an n in the attribute's text, not a line break. The writer turns
    // the pair into a real line break in H1.
    const auto p1 = addPanel(
        "01", "UV-1",
        {{"Circuits", "6"}, {"Demand Factor", "0.8"}, {"Additonal Load", "900"}, {"Panel Name", "Line 1\\nLine 2"}});
    const auto p2 = addPanel("02", "UV/2", {{"Circuits", "6"}, {"VoltageCalc", "208"}});
    const auto p3 = addPanel("03", "UV 3", {{"Circuits", "6"}, {"VoltageCalc", "1"}});
    ASSERT_TRUE(run({p1, p2, p3}));
    auto wb = output();
    ASSERT_EQ(wb.sheetCount(), 3);
    // The sheet name has its hyphen replaced, while the header cell B1 keeps the panel's name as
    // entered.
    EXPECT_EQ(wb.sheetName(1), "UV_1");
    EXPECT_EQ(wb.sheetName(2), "UV_2");
    EXPECT_EQ(wb.sheetName(3), "UV 3");
    ASSERT_TRUE(wb.selectSheet(1));
    EXPECT_EQ(wb.cellText("B1"), "UV-1");
    // This panel has no voltage attribute, so the 400/230 defaults are shown.
    EXPECT_EQ(wb.cellText("E1"), "400, 3ph 230, 1ph");
    EXPECT_EQ(wb.cellText("H1"), "Line 1\nLine 2");
    // The demand factor is stored as a fraction and shown as a percentage: 0.8 * 100 = 80.
    EXPECT_EQ(wb.cellText("B2"), "80");
    // The additional load is spread evenly over the three phases: 900 / 3 = 300.
    for (const char* c : {"B3", "C3", "D3"}) EXPECT_EQ(wb.cellText(c), "300") << c;
    EXPECT_EQ(wb.cellText("B4"), "Demo Tower");
    EXPECT_EQ(wb.cellText("C4"), "P-17");
    EXPECT_EQ(wb.cellText("B5"), "B");
    // The date is a date, shown in the program's format; the columns fit what was written.
    const auto day = wb.cellValue("C5");
    EXPECT_EQ(day.kind, tamo::office::CellValue::Kind::Date) << wb.cellText("C5");
    // A spreadsheet counts days from 30 December 1899. The difference of the two Julian day
    // numbers gives 46086 for 5 March 2026.
    EXPECT_EQ(day.number, tamo::Date::fromYmd(2026, 3, 5).julian() - tamo::Date::fromYmd(1899, 12, 30).julian());
    ASSERT_TRUE(wb.columnWidth("B").has_value());
    EXPECT_GE(*wb.columnWidth("B"), 10.0);
    ASSERT_TRUE(wb.selectSheet(2));
    // The phase voltage is the line voltage divided by the square root of 3, cut to a whole
    // number: 208 / 1.732 = 120.09, shown as 120.
    EXPECT_EQ(wb.cellText("E1"), "208, 3ph 120, 1ph");
    ASSERT_TRUE(wb.selectSheet(3));
    // A voltage of 1 has no usable phase voltage: the defaults stand.
    EXPECT_EQ(wb.cellText("E1"), "400, 3ph 230, 1ph");
}

// The columns take the width of the table below the header block: a header
// text runs on over an empty next cell, one before a filled cell, a number
// and a date widen their column; a slot's text widens its own and stands as
// its heading does.
TEST_F(PanelScheduleWrite, ColumnsFitTheTableAndTheHeaderTextsRunOn) {
    edition(false, true);
    const auto p = addPanel("01", "A panel name far longer than its column", {{"Circuits", "2"}});
    {
        // The slot changes are made on a model and reach the panel through SAVE2OB. The block ends
        // the model's life before the writer reads the panel.
        auto model = open("01");
        model->UPDATESLOTS({1}, breaker(1, "20A"));
        model->GETSLOTBYINDEX(1)->_XCCIRCLOAD = "Lights of the entrance hall";
        ASSERT_TRUE(model->SAVE2OB());
    }
    {
        // The form's heading of the load descriptions stands right (as on a
        // schedule's right half), that of the breakers left.
        tamo::office::Workbook form;
        // This form replaces the template from SetUp. The headings go in row 9, directly above the
        // first slot row, where the writer looks for the alignment to copy.
        ASSERT_TRUE(form.open(tamo::office::emptyWorkbook("Form")));
        tamo::office::CellFormat right;
        right.right = true;
        ASSERT_TRUE(form.setCell("J", 9, "Description", right));
        ASSERT_TRUE(form.setCell("G", 9, "Breaker"));
        ASSERT_TRUE(form.save((md / "US42.xlsx").string()));
    }
    ASSERT_TRUE(run({p}));
    auto wb = output();
    // A slot's text stands as its column's heading does.
    EXPECT_TRUE(wb.cellRight("J10"));
    EXPECT_EQ(wb.cellText("J10"), "Lights of the entrance hall");
    EXPECT_FALSE(wb.cellRight("G10"));
    EXPECT_EQ(wb.cellText("G10"), "20A");
    // A column without a stored width counts as 0, so the check that E is above 0 also proves that
    // a width was set.
    auto width = [&wb](const char* column) { return wb.columnWidth(column).value_or(0); };
    // The expected width allows 1.15 units per character plus a margin of 2: ten characters give
    // 13.5.
    const auto chars = [](double n) { return n * 1.15 + 2.0; };
    // B: the name (B1, C1 empty) runs on; "Demo Tower" (B4, before C4) counts.
    EXPECT_DOUBLE_EQ(width("B"), chars(10));
    // C: the date (C5) in ten characters at most.
    EXPECT_DOUBLE_EQ(width("C"), chars(10));
    // J: the slot's load description.
    EXPECT_DOUBLE_EQ(width("J"), chars(27));
    // E: the voltage text (E1, F1 empty) runs on; the slots' currents and marks remain.
    EXPECT_LT(width("E"), chars(10));
    EXPECT_GT(width("E"), 0);
}

TEST_F(PanelScheduleWrite, SlotCellsOfALoadedAndAnEmptySlot) {
    edition(false, true);
    const auto p = addPanel("01", "LP", {{"Circuits", "6"}, {"VoltageCalc", "208"}});
    {
        auto model = open("01");
        model->UPDATESLOTS({1}, breaker(1, "20A"));
        ASSERT_TRUE(model->SAVE2OB());
    }
    // The last three digits name the slot: circuit 01001 belongs to slot 1 of panel 01, where the
    // breaker was just placed.
    circuit("01", "01001", 1500);
    ASSERT_TRUE(run({p}));
    auto wb = output();
    EXPECT_EQ(wb.cellText("D10"), "1500.00");
    // One pole runs on the phase voltage: 208 V gives 120 V, and 1500 / 120 = 12.50.
    EXPECT_EQ(wb.cellText("E10"), "12.50");
    EXPECT_EQ(wb.cellText("F10"), "1");
    EXPECT_EQ(wb.cellText("G10"), "20A");
    // Size and type are the two halves of the breaker text "20A" from G10.
    EXPECT_EQ(wb.cellText("H10"), "20");
    EXPECT_EQ(wb.cellText("I10"), "A");
    // An empty slot is marked with the KNONE text in its number and breaker columns, but its
    // description stays blank.
    for (const char* c : {"D11", "E11", "F11", "G11", "H11", "I11"}) EXPECT_EQ(wb.cellText(c), "-") << c;
    EXPECT_EQ(wb.cellText("J11"), "");
    // The empty slot's mark stands where the numbers of its column stand.
    for (const char* c : {"D11", "E11", "F11"}) EXPECT_TRUE(wb.cellRight(c)) << c;
    for (const char* c : {"G11", "H11", "I11"}) EXPECT_FALSE(wb.cellRight(c)) << c;
}

TEST_F(PanelScheduleWrite, MoreThanTheSheetLimitStopsAtTheLastSheet) {
    std::vector<tamo::classification::OYOBPTR> panels;
    // 255 panels are one more than the 254 sheets the writer makes.
    for (int i = 1; i <= 255; ++i) {
        char oz[4];
        // The buffer holds two digits and the terminator, so the number is cut to i % 100 and
        // repeats after a hundred panels. The names P1 to P255 stay different and keep the sheets
        // apart.
        std::snprintf(oz, sizeof oz, "%02d", i % 100);
        const std::string name = "P" + std::to_string(i);
        // The items are handed to the writer directly and are not inserted into the tree.
        auto item = std::make_shared<tamo::classification::OYOB>(tree->_XOOSYSTEM, std::string("005") + oz, name, name,
                                                                 "", false, tamo::Value(std::string()));
        panels.push_back(item);
    }
    namespace drv = tamo::gui::test;
    drv::reset();
    drv::setActive(true);
    // The limit is reported in a message box, and the queued OK answers it without a user. Too
    // many panels is no failure: run() still returns true.
    drv::queueAnswer(tamo::gui::IDOK);
    ASSERT_TRUE(run(panels));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Es wurden nur die ersten 254 Verteilungen ausgegeben.");
    drv::reset();
    auto wb = output();
    ASSERT_EQ(wb.sheetCount(), 254);
    ASSERT_TRUE(wb.selectSheet(254));
    // The panels are taken in list order, so it is P255 that drops out.
    EXPECT_EQ(wb.sheetName(254), "P254");
    EXPECT_EQ(wb.cellText("B1"), "P254");
}

TEST_F(PanelScheduleWrite, UnreadableProjectDataWritesNoWorkbook) {
    const auto p = addPanel("01", "LP", {{"Circuits", "6"}});
    // The English editions read "PROJECT.DBF".
    ASSERT_EQ(tamo::tender::GETKXSET(), "PROJECT.DBF");
    std::filesystem::remove(tamo::app::projectFile("PROJECT.DBF"));
    // A folder under the table's name can neither be opened as a table nor be replaced by a newly
    // created file, so reading the project data has to fail.
    std::filesystem::create_directories(tamo::app::projectFile("PROJECT.DBF"));
    namespace drv = tamo::gui::test;
    drv::reset();
    drv::setActive(true);
    // Answers for up to five questions are queued. The number of boxes really shown is not
    // checked.
    for (int i = 0; i < 5; ++i) drv::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(run({p}));
    drv::reset();
    // The failure must not leave a partly filled workbook behind in the project.
    EXPECT_FALSE(std::filesystem::exists(tamo::app::projectFile("Panel_Schedule.xlsx")));
}

// One row of inputs for slotCurrent with the expected amps. The load is that of a single slot, so
// for type 3 it is a third of the circuit's load.
struct PanelScheduleCurrentCase {
    double load;
    int breakerType;
    double u3, u1, cosPhi, amps;
};

TEST(PanelScheduleCurrent, SlotCurrentsAndVoltages) {
    // Type 1 divides by the phase voltage: 1500 / 120 = 12.50. Type 3 takes the whole circuit: 3 *
    // 1000 / (1.732 * 400 * 0.85) = 5.094. A power factor of 0 or 1.5 is out of range and counts
    // as 1, which gives 4.330. Type -3 again uses the phase voltage and ignores the power factor:
    // 1000 / 230 = 4.348.
    const PanelScheduleCurrentCase cases[] = {
        {1500, 1, 208, 120, 0, 12.50},   {1000, 3, 400, 230, 0.85, 5.094},  {1000, 3, 400, 230, 0, 4.330},
        {1000, 3, 400, 230, 1.5, 4.330}, {1000, -3, 400, 230, 0.85, 4.348},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(pswrite::OXBS::slotCurrent(c.load, c.breakerType, c.u3, c.u1, c.cosPhi), c.amps, 0.001)
            << c.load << " " << c.breakerType << " " << c.cosPhi;
    // Zero and negative voltages count as not set and give the default pair.
    EXPECT_EQ(pswrite::OXBS::voltages(0), (std::pair<int, int>{400, 230}));
    EXPECT_EQ(pswrite::OXBS::voltages(-5), (std::pair<int, int>{400, 230}));
    EXPECT_EQ(pswrite::OXBS::voltages(208), (std::pair<int, int>{208, 120}));
    // The phase voltage is cut, not rounded: 1 / 1.732 = 0.58 becomes 0 and brings in the
    // defaults, while 2 / 1.732 = 1.15 becomes 1 and is accepted.
    EXPECT_EQ(pswrite::OXBS::voltages(1), (std::pair<int, int>{400, 230}));
    EXPECT_EQ(pswrite::OXBS::voltages(2), (std::pair<int, int>{2, 1}));
}

}  // namespace

namespace {

TEST_F(PanelScheduleWrite, TheDoorsHandOverFindsThePanelsInTheTree) {
    const auto p1 = addPanel("01", "First", {{"Circuits", "6"}});
    const auto p2 = addPanel("02", "Second", {{"Circuits", "6"}});
    auto ref = std::make_shared<tamo::classification::OYOBSREF>();
    // The reference carries a plain pointer; the fixture still owns the tree and must outlive the
    // call.
    ref->tree = tree.get();
    // List order is kept; an OZ the tree lacks is left out.
    const tamo::Value panels(tamo::Value::Array{tamo::Value(p2->_XCOZ), tamo::Value("99"), tamo::Value(p1->_XCOZ)});
    // Here the panels arrive as a list of OZ texts inside a Value, and the function looks each one
    // up in the tree before writing.
    ASSERT_TRUE(pswrite::writePanelSchedules((md / "US42.PSF").string(), tamo::Value(ref), panels, "C",
                                             tamo::Value(tamo::Date::fromYmd(2026, 1, 2))));
    auto wb = output();
    ASSERT_EQ(wb.sheetCount(), 2);
    // The second panel was listed first, so it gets the first sheet, whatever its place in the
    // tree.
    EXPECT_EQ(wb.sheetName(1), "Second");
    EXPECT_EQ(wb.sheetName(2), "First");
    EXPECT_EQ(wb.cellText("B5"), "C");
    // Nothing to write: no tree, or no panel of it.
    EXPECT_FALSE(pswrite::writePanelSchedules((md / "US42.PSF").string(), tamo::Value(), panels, "C", tamo::Value()));
    EXPECT_FALSE(pswrite::writePanelSchedules((md / "US42.PSF").string(), tamo::Value(ref),
                                              tamo::Value(tamo::Value::Array{tamo::Value("99")}), "C", tamo::Value()));
}

}  // namespace

namespace {

// Covers GEN(), which takes its circuits from the project's device list rather than from the
// panels of a tree. A test writes the class settings with classes() and the devices with
// deviceList(), then calls gen().
class BoardScheduleWrite : public PanelScheduleWrite {
protected:
    void SetUp() override {
        PanelScheduleWrite::SetUp();
        tamo::office::Workbook wb;
        ASSERT_TRUE(wb.open(tamo::office::emptyWorkbook("Board")));
        ASSERT_TRUE(wb.save((md / "BOARD.xlsx").string()));
        std::string text;
        // Each list gets six cells in rows 10 to 15. There is no header section and no current
        // list in this format.
        for (const char* list : {"PHASE", "DESCR", "TYPE", "POLES", "BREAKER", "BREAKER_SIZE", "BREAKER_TYPE"}) {
            text += std::string("[") + list + "]\r\nHowMany=6\r\n";
            for (int n = 1; n <= 6; ++n)
                text += "Cell" + std::to_string(n) + "=" + column(list) + std::to_string(n + 9) + "\r\n";
        }
        lang_test::writeAll(md / "BOARD.BSF", text);
    }
    static std::string column(const std::string& list) {
        static const std::map<std::string, std::string> columns = {
            {"PHASE", "D"},   {"DESCR", "B"},        {"TYPE", "C"},        {"POLES", "E"},
            {"BREAKER", "F"}, {"BREAKER_SIZE", "G"}, {"BREAKER_TYPE", "H"}};
        // at() throws for a list without a column, so a new list name must be added to the map as
        // well.
        return columns.at(list);
    }
    // Light has a breaker, the factor 2 and priority 2; Motor has priority 1 and neither breaker
    // nor factor. The argument switches the first factor on or off for all classes.
    void classes(bool factorOn) {
        // The release's file is the one read.
        for (const char* n : {"OXV.INI", "OXV.INI.R4.3"})
            lang_test::writeAll(md / n,
                                std::string("[UVGEN]\r\nTypes=2\r\n"
                                            "Type1_Name=Light\r\nType1_Prio=2\r\nType1_TAG=L\r\nType1_BREAKER=C16\r\n"
                                            "Type1_Factor1=2\r\n"
                                            "Type2_Name=Motor\r\nType2_Prio=1\r\nType2_TAG=M\r\n"
                                            "[Factors]\r\nF1Enable=") +
                                    (factorOn ? "1" : "0") + "\r\n");
        // Settings already read are cached. Without this call the text just written could go
        // unnoticed.
        tamo::profile::clearCache();
    }
    // One device: its board, its circuit, its class number (0 for none), the number of phases and
    // the load. Rows with the same board and circuit are added up into one circuit.
    struct Row {
        const char* dist;
        const char* line;
        int vgtype, phase;
        double load;
    };
    void deviceList(const std::vector<Row>& rows) {
        const tamo::dbf::Structure s = {{"DIST", 'C', 20, 0},
                                        {"LINENR", 'C', 20, 0},
                                        {"VGTYPE", 'N', 3, 0},
                                        {"PHASE", 'N', 1, 0},
                                        {"CONVAL", 'N', 10, 3}};
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create(tamo::app::projectFile("GLS.DBF"), s, tamo::dbf::Share::Exclusive));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DIST", r.dist));
            EXPECT_TRUE(t.putString("LINENR", r.line));
            EXPECT_TRUE(t.putNumber("VGTYPE", r.vgtype));
            EXPECT_TRUE(t.putNumber("PHASE", r.phase));
            EXPECT_TRUE(t.putNumber("CONVAL", r.load));
            EXPECT_TRUE(t.commit());
        }
        // Releases the exclusive hold on the list before GEN() opens it.
        t.close();
    }
    bool gen() { return pswrite::OXBS((md / "BOARD.BSF").string()).GEN(); }
};

TEST_F(BoardScheduleWrite, CircuitsOfTheFirstBoardRowByRow) {
    classes(false);
    // L1: three phases, 3000 in all; the motor class has the lower priority
    // number and wins. L2 follows three rows down. B2 is not written.
    deviceList({{"B1", "L1", 1, 3, 1000}, {"B1", "L1", 2, 1, 2000}, {"B1", "L2", 1, 2, 500}, {"B2", "L9", 1, 1, 700}});
    ASSERT_TRUE(gen());
    auto wb = output();
    // L1 adds up to 1000 + 2000 = 3000 and takes three phases from its first device, so each of
    // its three rows gets 3000 / 3 = 1000.
    for (const char* c : {"D10", "D11", "D12"}) EXPECT_EQ(wb.cellText(c), "1000.00") << c;
    EXPECT_EQ(wb.cellText("B10"), "L1");
    EXPECT_EQ(wb.cellText("E10"), "3");
    for (const char* c : {"C10", "C11", "C12"}) EXPECT_EQ(wb.cellText(c), "M") << c;
    // The type comes from Motor, and so does the breaker. Motor has none, and Light's C16 is not
    // used in its place.
    EXPECT_EQ(wb.cellText("F10"), "");
    EXPECT_EQ(wb.cellText("B13"), "L2");
    EXPECT_EQ(wb.cellText("E13"), "2");
    // L2 has two phases: 500 / 2 = 250 in rows 13 and 14. Light's factor 2 is switched off here,
    // otherwise each row would show 500.
    EXPECT_EQ(wb.cellText("D13"), "250.00");
    EXPECT_EQ(wb.cellText("D14"), "250.00");
    EXPECT_EQ(wb.cellText("C14"), "L");
    EXPECT_EQ(wb.cellText("F13"), "C16");
    EXPECT_EQ(wb.cellText("G13"), "16");
    EXPECT_EQ(wb.cellText("H13"), "C");
    // Row 15 is the next free row. Text here would mean that the second board's circuit L9 had
    // been written too.
    EXPECT_EQ(wb.cellText("B15"), "");
}

TEST_F(BoardScheduleWrite, SwitchedOnFactorsScaleTheLoad) {
    classes(true);
    deviceList({{"B1", "L1", 1, 1, 100}, {"B1", "L2", 0, 1, 40}});
    ASSERT_TRUE(gen());
    auto wb = output();
    // Light's factor applies: 100 * 2 = 200. The circuit has one phase and takes one row, so L2
    // follows in row 11.
    EXPECT_EQ(wb.cellText("D10"), "200.00");
    // No class: no type, no breaker, the load as it is.
    EXPECT_EQ(wb.cellText("D11"), "40.00");
    EXPECT_EQ(wb.cellText("C11"), "");
}

TEST_F(BoardScheduleWrite, AMissingDeviceListGivesFalse) {
    classes(false);
    namespace drv = tamo::gui::test;
    drv::reset();
    drv::setActive(true);
    for (int i = 0; i < 5; ++i) drv::queueAnswer(tamo::gui::IDNO);
    // No deviceList() call came before, so the project has no GLS.DBF and GEN() has nothing to
    // read.
    EXPECT_FALSE(gen());
    drv::reset();
}

}  // namespace

namespace {

// Every slot list for the first six slots in rows 10 to 15, the power factor
// attribute and the location cell.
std::string fullPanelScheduleFormat() {
    // The slot columns run from D to P. The header cells B1, B6 and E1 lie above row 10, so
    // headers and slots never share a cell.
    static const std::pair<const char*, const char*> lists[] = {
        {"PHASE", "D"},        {"AMPS", "E"},    {"POLES", "F"},      {"BREAKER", "G"},   {"BREAKER_SIZE", "H"},
        {"BREAKER_TYPE", "I"}, {"DESCR", "J"},   {"CABLE_TYPE", "K"}, {"COND_SIZE", "L"}, {"PROTCOND_SIZE", "M"},
        {"CIRCUIT_TYPE", "N"}, {"COMMENT", "O"}, {"TYPE", "P"}};
    std::string text =
        "[HEADER]\r\nPanelName=B1\r\nLocation=B6\r\nVOLTAGE_UDA=VoltageCalc\r\nVOLTAGE_CELL=E1\r\n"
        "COSPHI_UDA=CosPhi\r\n";
    for (const auto& [list, column] : lists) {
        text += std::string("[") + list + "]\r\nHowMany=6\r\n";
        for (int n = 1; n <= 6; ++n) text += "Cell" + std::to_string(n) + "=" + column + std::to_string(n + 9) + "\r\n";
    }
    return text;
}

// Uses a format with the full set of slot lists, so cable, conductor, comment and type columns can
// be checked, and adds a power factor to the panel attributes.
class PanelScheduleSlots : public PanelScheduleWrite {
protected:
    void SetUp() override {
        PanelScheduleWrite::SetUp();
        // The panel attribute set with a power factor.
        std::string attributes = uspanel_test::kPanelAttributes;
        // The count, the definition of the ninth attribute and the list of the set must change
        // together. If a searched text is missing, find() gives npos and replace() throws, so a
        // changed attribute text stops the setup instead of passing unnoticed.
        attributes.replace(attributes.find("HowMany=8"), 9, "HowMany=9");
        // A replaced length of 0 makes this an insertion: the new keys land at the end of the
        // section before [UDA_SET].
        attributes.replace(
            attributes.find("[UDA_SET]"), 0,
            "Att9Name=CosPhi\r\nAtt9Type=C\r\nAtt9Len=10\r\nAtt9Class=CLASS_VAL\r\nAtt9AllowEmpty=1\r\n");
        attributes.replace(attributes.find("1,2,3,4,5,6,7,8"), 15, "1,2,3,4,5,6,7,8,9");
        lang_test::writeAll(md / "UDA.INI", attributes);
        // Makes the next reader take the extended attribute file and not cached values.
        tamo::profile::clearCache();
        tamo::office::Workbook wb;
        ASSERT_TRUE(wb.open(tamo::office::emptyWorkbook("Form")));
        ASSERT_TRUE(wb.save((md / "FULL.xlsx").string()));
        lang_test::writeAll(md / "FULL.PSF", fullPanelScheduleFormat());
    }
    bool runFull(const std::vector<tamo::classification::OYOBPTR>& panels) {
        pswrite::OXBS writer((md / "FULL.PSF").string());
        return writer.GENPSF(sharedTree(), panels, "A", tamo::Date::fromYmd(2026, 3, 5));
    }
    // Slot templates put on the stored panel.
    void breakers(const std::string& oz, const std::vector<std::pair<int, USPANELSLOT>>& layout) {
        auto model = open(oz);
        // Only the first slot of a breaker is named. A three-pole breaker put on slot 4 of a UK
        // panel also takes slots 5 and 6.
        for (const auto& [slot, t] : layout) model->UPDATESLOTS({slot}, t);
        ASSERT_TRUE(model->SAVE2OB());
    }
    std::vector<std::string> merges() {
        // The merged ranges are listed by openpyxl, so the check rests on the saved file and not
        // on the workbook class that wrote it.
        return readback::lines(readback::openpyxl(tamo::app::projectFile("Panel_Schedule.xlsx")).out, "merge ");
    }
};

TEST_F(PanelScheduleSlots, UkThreePoleSlotsMergeTheirDescriptiveCellsAndCarryTheCable) {
    edition(true, false);
    // Two circuits of three phases make six slots, in rows 10 to 15. Slot 4 is therefore row 13.
    const auto p = addPanel("01", "DB1",
                            {{"Circuits", "2"}, {"Phases", "3"}, {"VoltageCalc", "400"}, {"CosPhi", "0.85"}});
    breakers("01", {{1, breaker(1, "B16")}, {4, breaker(3, "C20")}});
    circuit("01", "01001", 1500);
    const auto c = circuit("01", "01004", 3000);
    // The trailing blanks must not spoil the search in the cable table, and K13 shows the name
    // without them.
    c->_XCCABLENAME = "THHN   ";
    c->_XCCABLETYPE = "3x12";
    ASSERT_TRUE(runFull({p}));
    auto wb = output();
    // A single pole: the load in kW, the current on the phase voltage.
    EXPECT_EQ(wb.cellText("D10"), "1.50");
    // 400 V gives a phase voltage of 230: 1500 / 230 = 6.52. The power factor of 0.85 is not
    // applied to a single pole.
    EXPECT_EQ(wb.cellText("E10"), "6.52");
    EXPECT_EQ(wb.cellText("K10"), "");
    // "3 pole, 1 circuit": a third of the load per slot, the circuit's
    // three-phase current with the power factor.
    for (const char* cell : {"D13", "D14", "D15"}) EXPECT_EQ(wb.cellText(cell), "1.00") << cell;
    // The current is not divided among the slots: 3000 / (1.732 * 400 * 0.85) = 5.09 stands in
    // each of the three rows.
    for (const char* cell : {"E13", "E14", "E15"}) EXPECT_EQ(wb.cellText(cell), "5.09") << cell;
    EXPECT_EQ(wb.cellText("K13"), "THHN");
    EXPECT_EQ(wb.cellText("L13"), "3.3");
    EXPECT_EQ(wb.cellText("M13"), "2.1");
    EXPECT_EQ(wb.cellText("F13"), "3");
    EXPECT_EQ(wb.cellText("G13"), "C20");
    EXPECT_EQ(wb.cellText("H13"), "20");
    EXPECT_EQ(wb.cellText("I13"), "C");
    const auto merged = merges();
    for (const char* column : {"H", "I", "J", "K", "L", "M", "N", "O"}) {
        const std::string range = std::string("merge ") + column + "13:" + column + "15";
        EXPECT_NE(std::find(merged.begin(), merged.end(), range), merged.end()) << range;
    }
    // Poles, breaker, phase, current and type stay single cells; so does the single pole.
    EXPECT_EQ(merged.size(), 8u);
}

TEST_F(PanelScheduleSlots, WithoutPowerFactorTheThreePhaseCurrentTakesOne) {
    edition(true, false);
    const auto p = addPanel("01", "DB1", {{"Circuits", "2"}, {"Phases", "3"}, {"VoltageCalc", "400"}});
    breakers("01", {{4, breaker(3, "C20")}});
    const auto c = circuit("01", "01004", 3000);
    // A cable the master data do not know: its type, no conductor sizes.
    c->_XCCABLENAME = "NYM";
    c->_XCCABLETYPE = "5x2.5";
    ASSERT_TRUE(runFull({p}));
    auto wb = output();
    // Without the attribute the factor counts as 1: 3000 / (1.732 * 400) = 4.33.
    EXPECT_EQ(wb.cellText("E13"), "4.33");
    EXPECT_EQ(wb.cellText("K13"), "NYM");
    EXPECT_EQ(wb.cellText("L13"), "");
    EXPECT_EQ(wb.cellText("M13"), "");
}

TEST_F(PanelScheduleSlots, UsSlotsAreNotMerged) {
    edition(false, true);
    const auto p = addPanel("01", "LP", {{"Circuits", "6"}, {"VoltageCalc", "208"}});
    breakers("01", {{1, breaker(3, "20A")}});
    circuit("01", "01001", 3000);
    ASSERT_TRUE(runFull({p}));
    EXPECT_TRUE(merges().empty());
    auto wb = output();
    // The load is still split over the three poles, 3000 / 3 = 1000, but this edition shows watts
    // where the UK one shows kW.
    EXPECT_EQ(wb.cellText("D10"), "1000.00");
}

TEST_F(PanelScheduleSlots, LocationIsTheBoardSymbolsRoomFromTheBuildingTree) {
    // The building tree: ordering system 1 of "OXI.INI" over the project's "OXOBS.DBF".
    const std::string buildingSystems =
        "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Gebaeude\r\n";
    // The settings are written under the plain name and under the name with the release suffix, so
    // the tree is found whichever of the two is read.
    for (const std::string& name : {std::string("OXI.INI"), "OXI.INI" + tamo::app::OYINIFILE::releaseSuffix(
                                                                            tamo::app::OYDEFAULTS::GETVERSIONSTRING())})
        lang_test::writeAll(md / name, buildingSystems);
    tamo::profile::clearCache();
    {
        tamo::classification::OYOSYSTEMS buildingDefs((md / "OXI.INI").string());
        const auto system = buildingDefs.GETOSYSTEMBYINDEX(1);
        ASSERT_NE(system, nullptr);
        const std::string table = tamo::app::projectFile("OXOBS.DBF");
        ASSERT_TRUE(tamo::data::CHECKKXOBS(table));
        tamo::classification::OYOBS building(table, system);
        // The mask gives each level two digits after the system number 001: "00101" is the tower
        // and "0010102" the room in it. The parent goes in first.
        ASSERT_TRUE(building.INSERTOB(std::make_shared<tamo::classification::OYOB>(system, "00101", "Tower")));
        ASSERT_TRUE(building.INSERTOB(std::make_shared<tamo::classification::OYOB>(
            system, "0010102", "Plant room", "PR2", "", false, tamo::Value(std::string()))));
        // The writer reads the building from the table, so the tree must be saved. The block then
        // closes this copy before the first run.
        ASSERT_TRUE(building.SAVE2DB());
    }
    tamo::objects::OXIDOCMANAGER dm;
    // The manager is installed as a plain pointer to a local object, so it has to be taken out
    // again before the test returns.
    tamo::objects::installDocManager(&dm);
    struct Case {
        const char* what;
        const char* room;
        const char* location;
    } cases[] = {
        {"room found", "0102", "Plant room PR2"},
        {"room unknown", "0109", ""},
        {"no room", "", ""},
    };
    const auto p = addPanel("01", "LP", {{"Circuits", "6"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before each run, because the location is looked up anew every time. An unknown room
        // or none leaves the cell empty and does not make the run fail.
        boardRoom = c.room;
        ASSERT_TRUE(runFull({p}));
        EXPECT_EQ(output().cellText("B6"), c.location);
    }
    tamo::objects::installDocManager(nullptr);
}

}  // namespace

namespace {

TEST_F(PanelScheduleSlots, APhaseListShorterThanThePanelLeavesTheFurtherSlotsOut) {
    edition(false, true);
    std::string text = "[PHASE]\r\nHowMany=42\r\n";
    for (int n = 1; n <= 42; ++n) text += "Cell" + std::to_string(n) + "=D" + std::to_string(n + 9) + "\r\n";
    // Replaces the full format from SetUp; the phase list is now the only one and there are no
    // header cells.
    lang_test::writeAll(md / "FULL.PSF", text);
    // With 48 circuits the slots 43 to 48 have no address in the list.
    const auto p = addPanel("01", "LP", {{"Circuits", "48"}});
    ASSERT_TRUE(runFull({p}));
    std::vector<std::string> phases;
    for (const auto& line :
         readback::lines(readback::openpyxl(tamo::app::projectFile("Panel_Schedule.xlsx")).out, "cell D"))
        phases.push_back(line.substr(5, line.find('|') - 5));
    // The slots carry no load, but an empty slot still writes its mark, so each of the 42 listed
    // cells shows up and nothing is written past D51.
    ASSERT_EQ(phases.size(), 42u);
    EXPECT_EQ(phases.front(), "D10");
    EXPECT_EQ(phases.back(), "D51");
}

}  // namespace
