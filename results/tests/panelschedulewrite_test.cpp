// The panel schedules written into a copy of the template: one sheet per
// panel, header values and slot cells, read back from the workbook.
#include <gtest/gtest.h>

#include "boards/tests/uspanel_fixture.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/dbf/dbf.h"
#include "platform/office/xlsx.h"
#include "classification/osystempick.h"
#include "results/output/oxbs.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

namespace {

namespace pswrite = tamo::results::schedule;
using namespace uspanel_test;

// Slot n of a list goes to row n + 9, so slot 2 of AMPS is E11. The header keys name one cell per
// value. Two entries work in pairs: UDA1Name names a panel attribute and UDA1Cell its cell, and
// VOLTAGE_UDA names the attribute behind the text in VOLTAGE_CELL. The tests below state these
// cells literally, so a cell moved here has to be moved there too.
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

class PanelScheduleWrite : public PanelEnv {
protected:
    void SetUp() override {
        PanelEnv::SetUp();
        tamo::office::Workbook wb;
        // The writer is handed the path of the .PSF alone, so the template workbook has to lie
        // beside it under the same stem, US42.
        ASSERT_TRUE(wb.open(tamo::office::emptyWorkbook("Form")));
        ASSERT_TRUE(wb.save((md / "US42.xlsx").string()));
        lang_test::writeAll(md / "US42.PSF", kPanelScheduleFormat);
        // The cable master data with one cable.
        const tamo::dbf::Structure cables = {
            {"KABEL_NR", 'N', 5, 0}, {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0}, {"MM", 'N', 6, 3},
            {"KG", 'N', 8, 1}, {"KWHJEM", 'N', 8, 3}, {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0},
            {"SIZECOND", 'N', 5, 1}, {"SIZEPROT", 'N', 5, 1}, {"DRUM_MAX", 'N', 4, 0}};
        // The folder has to exist before the table is created in it.
        std::filesystem::create_directories(root / "data" / "METADATA");
        tamo::dbf::Table t;
        ASSERT_TRUE(t.create((root / "data" / "METADATA" / "CABLE.DBF").string(), cables, tamo::dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putNumber("KABEL_NR", 1));
        EXPECT_TRUE(t.putString("KABEL_ART", "THHN"));
        EXPECT_TRUE(t.putString("KABEL_DIM", "3x12"));
        EXPECT_TRUE(t.putNumber("SIZECOND", 3.3));
        EXPECT_TRUE(t.putNumber("SIZEPROT", 2.1));
        EXPECT_TRUE(t.commit());
        // The table was opened exclusively. It is closed here so that a later open by the code
        // under test does not meet that lock.
        t.close();
        // KXSET.DBF has to pass this check before the project record is built on it and saved back
        // to it. The two values stored below are the ones expected later in the PROJECT and
        // PROJECTNO cells, B4 and C4.
        ASSERT_TRUE(tamo::tender::CHECK_KXSET(tamo::app::projectFile("KXSET.DBF")));
        tamo::tender::KXPROJEKTANGABEN project(tamo::app::projectFile("KXSET.DBF"));
        project._XCPROJEKTBEZ = "Demo Tower";
        project._XCPROJEKTNUMMER = "P-17";
        ASSERT_TRUE(project.SAVE2DB(tamo::app::projectFile("KXSET.DBF")));
    }
    // Lends the fixture's tree as a shared_ptr whose deleter does nothing. The fixture keeps the
    // ownership, and with an ordinary deleter the tree would be destroyed twice. A copy of the
    // pointer must not outlive the fixture.
    std::shared_ptr<tamo::classification::OYOBS> sharedTree() {
        return {tree.get(), [](tamo::classification::OYOBS*) {}};
    }
    // A fresh writer per call, with a fixed date so that the DATE cell can be compared exactly.
    // The default revision "B" is the value expected in B5.
    bool run(const std::vector<tamo::classification::OYOBPTR>& panels, const std::string& revision = "B") {
        pswrite::OXBS writer((md / "US42.PSF").string());
        return writer.GENPSF(sharedTree(), panels, revision, tamo::Date::fromYmd(2026, 3, 5));
    }
    tamo::office::Workbook output() {
        tamo::office::Workbook wb;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed load is
        // only recorded and the workbook is returned all the same. The sheet counts asserted by
        // the callers then stop most of these tests early.
        EXPECT_TRUE(wb.load(tamo::app::projectFile("Panel_Schedule.xlsx")));
        return wb;
    }
};

TEST_F(PanelScheduleWrite, OneSheetPerPanelWithItsHeader) {
    // Worked values for the first sheet: a demand factor of 0.8 is written as 80 percent, and the
    // additional load of 900 is shared by three phases, 300 in B3, C3 and D3. The key "Additonal
    // Load" has to stay spelled like this to reach those cells. The Panel Name holds a backslash
    // and an n as two characters, which the cell shows as a real line break.
    const auto p1 = addPanel("01", "UV-1", {{"Circuits", "6"}, {"Demand Factor", "0.8"}, {"Additonal Load", "900"},
                                            {"Panel Name", "Line 1\\nLine 2"}});
    const auto p2 = addPanel("02", "UV/2", {{"Circuits", "6"}, {"VoltageCalc", "208"}});
    const auto p3 = addPanel("03", "UV 3", {{"Circuits", "6"}, {"VoltageCalc", "1"}});
    ASSERT_TRUE(run({p1, p2, p3}));
    auto wb = output();
    ASSERT_EQ(wb.sheetCount(), 3);
    // In sheet names the hyphen and the slash become underscores while the space stays. Cell B1
    // still shows the panel name unchanged, "UV-1".
    EXPECT_EQ(wb.sheetName(1), "UV_1");
    EXPECT_EQ(wb.sheetName(2), "UV_2");
    EXPECT_EQ(wb.sheetName(3), "UV 3");
    ASSERT_TRUE(wb.selectSheet(1));
    EXPECT_EQ(wb.cellText("B1"), "UV-1");
    // This panel has no VoltageCalc attribute, so the pair 400 and 230 is written.
    EXPECT_EQ(wb.cellText("E1"), "400, 3ph 230, 1ph");
    EXPECT_EQ(wb.cellText("H1"), "Line 1\nLine 2");
    EXPECT_EQ(wb.cellText("B2"), "80");
    for (const char* c : {"B3", "C3", "D3"}) EXPECT_EQ(wb.cellText(c), "300") << c;
    EXPECT_EQ(wb.cellText("B4"), "Demo Tower");
    EXPECT_EQ(wb.cellText("C4"), "P-17");
    EXPECT_EQ(wb.cellText("B5"), "B");
    EXPECT_EQ(wb.cellText("C5"), tamo::dtoc(tamo::Date::fromYmd(2026, 3, 5)));
    ASSERT_TRUE(wb.selectSheet(2));
    // The phase voltage follows from the attribute: 208 / sqrt(3) = 120.09, shown as 120.
    EXPECT_EQ(wb.cellText("E1"), "208, 3ph 120, 1ph");
    ASSERT_TRUE(wb.selectSheet(3));
    // A voltage of 1 has no usable phase voltage: the defaults stand.
    EXPECT_EQ(wb.cellText("E1"), "400, 3ph 230, 1ph");
}

TEST_F(PanelScheduleWrite, SlotCellsOfALoadedAndAnEmptySlot) {
    edition(false, true);
    const auto p = addPanel("01", "LP", {{"Circuits", "6"}, {"VoltageCalc", "208"}});
    {
        auto model = open("01");
        // Slot 1 gets a one-pole 20A breaker. The writer is given the tree and not this model, so
        // the change has to be saved back before run().
        model->UPDATESLOTS({1}, breaker(1, "20A"));
        ASSERT_TRUE(model->SAVE2OB());
    }
    circuit("01", "01001", 1500);
    ASSERT_TRUE(run({p}));
    auto wb = output();
    // The single pole is calculated with the phase voltage: 1500 / 120 = 12.50 A, where 120 comes
    // from the 208 of VoltageCalc.
    EXPECT_EQ(wb.cellText("D10"), "1500.00");
    EXPECT_EQ(wb.cellText("E10"), "12.50");
    EXPECT_EQ(wb.cellText("F10"), "1");
    // The breaker text is written whole and also in parts: "20A" gives the size 20 and the type
    // letter A.
    EXPECT_EQ(wb.cellText("G10"), "20A");
    EXPECT_EQ(wb.cellText("H10"), "20");
    EXPECT_EQ(wb.cellText("I10"), "A");
    // An empty slot gets a dash in six of its cells, but its description stays blank.
    for (const char* c : {"D11", "E11", "F11", "G11", "H11", "I11"}) EXPECT_EQ(wb.cellText(c), "-") << c;
    EXPECT_EQ(wb.cellText("J11"), "");
}

// 255 panels are one more than fit. The surplus panel is dropped with a single message, and the
// run still counts as a success.
TEST_F(PanelScheduleWrite, MoreThanTheSheetLimitStopsAtTheLastSheet) {
    std::vector<tamo::classification::OYOBPTR> panels;
    for (int i = 1; i <= 255; ++i) {
        char oz[4];
        // The remainder keeps the number at two digits, so it fits the buffer with its terminator.
        // The OZ therefore repeats: items 1, 101 and 201 all get "00501". Only the names are
        // unique, and the sheets are expected by name and list position.
        std::snprintf(oz, sizeof oz, "%02d", i % 100);
        const std::string name = "P" + std::to_string(i);
        auto item = std::make_shared<tamo::classification::OYOB>(tree->_XOOSYSTEM, std::string("005") + oz, name,
                                                                 name, "", false, tamo::Value(std::string()));
        panels.push_back(item);
    }
    namespace drv = tamo::gui::test;
    drv::reset();
    drv::setActive(true);
    // One answer is queued for the one box expected. The reset before it makes the count of shown
    // boxes start from zero.
    drv::queueAnswer(tamo::gui::IDOK);
    ASSERT_TRUE(run(panels));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Es wurden nur die ersten 254 Verteilungen ausgegeben.");
    drv::reset();
    auto wb = output();
    ASSERT_EQ(wb.sheetCount(), 254);
    // The last sheet carries panel 254, which shows that the list is cut at its end and that no
    // earlier sheet is overwritten.
    ASSERT_TRUE(wb.selectSheet(254));
    EXPECT_EQ(wb.sheetName(254), "P254");
    EXPECT_EQ(wb.cellText("B1"), "P254");
}

TEST_F(PanelScheduleWrite, UnreadableProjectDataWritesNoWorkbook) {
    const auto p = addPanel("01", "LP", {{"Circuits", "6"}});
    // A folder takes the place of the table. The path then exists but cannot be opened as a file,
    // nor can a new table be created there. The file has to be removed first, because
    // create_directories cannot replace it.
    std::filesystem::remove(tamo::app::projectFile("KXSET.DBF"));
    std::filesystem::create_directories(tamo::app::projectFile("KXSET.DBF"));
    namespace drv = tamo::gui::test;
    drv::reset();
    drv::setActive(true);
    // The number of boxes is not part of this test, so several refusals are queued for whatever
    // questions the failing open asks.
    for (int i = 0; i < 5; ++i) drv::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(run({p}));
    drv::reset();
    EXPECT_FALSE(std::filesystem::exists(tamo::app::projectFile("Panel_Schedule.xlsx")));
}

// One calculation: u3 is the voltage between phases, u1 the one of a single phase, and amps the
// expected current.
struct PanelScheduleCurrentCase {
    double load;
    int breakerType;
    double u3, u1, cosPhi, amps;
};

TEST(PanelScheduleCurrent, SlotCurrentsAndVoltages) {
    // With type 3 the load counts per phase: 3 * 1000 / (sqrt(3) * 400) = 4.330 A, and a cosPhi of
    // 0.85 raises it to 5.094. A cosPhi of 0 or 1.5 lies outside the usable range and acts like 1.
    // Type -3 divides by the phase voltage instead, 1000 / 230 = 4.348, and the 0.85 has no effect
    // there.
    const PanelScheduleCurrentCase cases[] = {
        {1500, 1, 208, 120, 0, 12.50},  {1000, 3, 400, 230, 0.85, 5.094},
        {1000, 3, 400, 230, 0, 4.330},  {1000, 3, 400, 230, 1.5, 4.330},
        {1000, -3, 400, 230, 0.85, 4.348},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(pswrite::OXBS::slotCurrent(c.load, c.breakerType, c.u3, c.u1, c.cosPhi), c.amps, 0.001)
            << c.load << " " << c.breakerType << " " << c.cosPhi;
    // Zero and negative voltages fall back to 400 and 230. The boundary lies between 1 and 2: 1 /
    // sqrt(3) = 0.58 leaves no whole volt and gives the defaults, while 2 / sqrt(3) = 1.15 gives
    // the pair 2 and 1.
    EXPECT_EQ(pswrite::OXBS::voltages(0), (std::pair<int, int>{400, 230}));
    EXPECT_EQ(pswrite::OXBS::voltages(-5), (std::pair<int, int>{400, 230}));
    EXPECT_EQ(pswrite::OXBS::voltages(208), (std::pair<int, int>{208, 120}));
    EXPECT_EQ(pswrite::OXBS::voltages(1), (std::pair<int, int>{400, 230}));
    EXPECT_EQ(pswrite::OXBS::voltages(2), (std::pair<int, int>{2, 1}));
}

}  // namespace

namespace {

// Goes through the entry that takes loose values: the tree wrapped in a reference object, the
// panels as a list of OZ strings. The OZ have to be looked up in the tree, so this covers the step
// that run() bypasses by passing the items themselves.
TEST_F(PanelScheduleWrite, TheDoorsHandOverFindsThePanelsInTheTree) {
    const auto p1 = addPanel("01", "First", {{"Circuits", "6"}});
    const auto p2 = addPanel("02", "Second", {{"Circuits", "6"}});
    auto ref = std::make_shared<tamo::classification::OYOBSREF>();
    // A plain pointer, so the reference does not keep the tree alive. The fixture's tree has to
    // outlast the call.
    ref->tree = tree.get();
    // List order is kept; an OZ the tree lacks is left out.
    const tamo::Value panels(tamo::Value::Array{tamo::Value(p2->_XCOZ), tamo::Value("99"), tamo::Value(p1->_XCOZ)});
    ASSERT_TRUE(pswrite::writePanelSchedules((md / "US42.PSF").string(), tamo::Value(ref), panels, "C",
                                             tamo::Value(tamo::Date::fromYmd(2026, 1, 2))));
    auto wb = output();
    ASSERT_EQ(wb.sheetCount(), 2);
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

// Tests for GEN(), which takes no panels but works from files: the circuits come from the device
// list GLS.DBF and their classes from OXV.INI. A test therefore calls classes() and deviceList()
// before gen(). The result has the same file name as the panel schedules, so output() is reused.
class BoardScheduleWrite : public PanelScheduleWrite {
protected:
    void SetUp() override {
        PanelScheduleWrite::SetUp();
        tamo::office::Workbook wb;
        ASSERT_TRUE(wb.open(tamo::office::emptyWorkbook("Board")));
        ASSERT_TRUE(wb.save((md / "BOARD.xlsx").string()));
        std::string text;
        // Builds seven lists of six cells, again with entry n in row n + 9: Cell1 of DESCR is B10
        // and Cell6 is B15.
        for (const char* list : {"PHASE", "DESCR", "TYPE", "POLES", "BREAKER", "BREAKER_SIZE", "BREAKER_TYPE"}) {
            text += std::string("[") + list + "]\r\nHowMany=6\r\n";
            for (int n = 1; n <= 6; ++n)
                text += "Cell" + std::to_string(n) + "=" + column(list) + std::to_string(n + 9) + "\r\n";
        }
        lang_test::writeAll(md / "BOARD.BSF", text);
    }
    static std::string column(const std::string& list) {
        static const std::map<std::string, std::string> columns = {
            {"PHASE", "D"}, {"DESCR", "B"}, {"TYPE", "C"}, {"POLES", "E"},
            {"BREAKER", "F"}, {"BREAKER_SIZE", "G"}, {"BREAKER_TYPE", "H"}};
        // at() throws for a list without a column, so a name added to the loop in SetUp but not to
        // this map fails loudly.
        return columns.at(list);
    }
    // Writes two classes that differ on purpose. Light has a breaker, C16, and a factor of 2.
    // Motor has neither but the smaller priority number. factorOn sets F1Enable, which decides
    // whether the factor is applied at all.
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
        // Profile values are cached, so the freshly written text might otherwise not be seen.
        tamo::profile::clearCache();
    }
    // One device of the list. vgtype is the number of its class in OXV.INI, with 0 for none, and
    // phase is the count of phases it uses, not the name of one.
    struct Row {
        const char* dist;
        const char* line;
        int vgtype, phase;
        double load;
    };
    void deviceList(const std::vector<Row>& rows) {
        const tamo::dbf::Structure s = {{"DIST", 'C', 20, 0}, {"LINENR", 'C', 20, 0}, {"VGTYPE", 'N', 3, 0},
                                        {"PHASE", 'N', 1, 0}, {"CONVAL", 'N', 10, 3}};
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
        // Closed because gen() opens the same file and this handle holds it exclusively.
        t.close();
    }
    bool gen() { return pswrite::OXBS((md / "BOARD.BSF").string()).GEN(); }
};

TEST_F(BoardScheduleWrite, CircuitsOfTheFirstBoardRowByRow) {
    classes(false);
    // L1: three phases, 3000 in all; the motor class has the lower priority
    // number and wins. L2 follows three rows down. B2 is not written.
    deviceList({{"B1", "L1", 1, 3, 1000}, {"B1", "L1", 2, 1, 2000}, {"B1", "L2", 1, 2, 500},
                {"B2", "L9", 1, 1, 700}});
    // L1 sums to 1000 + 2000 = 3000 and takes rows 10 to 12 with 1000 each. L2 spreads 500 over
    // rows 13 and 14, 250 each. The factor of 2 in the class file has no effect here because it is
    // switched off.
    ASSERT_TRUE(gen());
    auto wb = output();
    for (const char* c : {"D10", "D11", "D12"}) EXPECT_EQ(wb.cellText(c), "1000.00") << c;
    EXPECT_EQ(wb.cellText("B10"), "L1");
    EXPECT_EQ(wb.cellText("E10"), "3");
    for (const char* c : {"C10", "C11", "C12"}) EXPECT_EQ(wb.cellText(c), "M") << c;
    // Empty because the winning Motor class names no breaker. The C16 of Light is not used for
    // this circuit, although one of its devices is a light.
    EXPECT_EQ(wb.cellText("F10"), "");
    EXPECT_EQ(wb.cellText("B13"), "L2");
    EXPECT_EQ(wb.cellText("E13"), "2");
    EXPECT_EQ(wb.cellText("D13"), "250.00");
    EXPECT_EQ(wb.cellText("D14"), "250.00");
    EXPECT_EQ(wb.cellText("C14"), "L");
    EXPECT_EQ(wb.cellText("F13"), "C16");
    EXPECT_EQ(wb.cellText("G13"), "16");
    EXPECT_EQ(wb.cellText("H13"), "C");
    EXPECT_EQ(wb.cellText("B15"), "");
}

TEST_F(BoardScheduleWrite, SwitchedOnFactorsScaleTheLoad) {
    classes(true);
    // L1 belongs to class 1, whose factor doubles the load: 100 * 2 = 200. L2 has class 0 and
    // finds no factor.
    deviceList({{"B1", "L1", 1, 1, 100}, {"B1", "L2", 0, 1, 40}});
    ASSERT_TRUE(gen());
    auto wb = output();
    EXPECT_EQ(wb.cellText("D10"), "200.00");
    // No class: no type, no breaker, the load as it is.
    EXPECT_EQ(wb.cellText("D11"), "40.00");
    EXPECT_EQ(wb.cellText("C11"), "");
}

// The classes are in place and only deviceList() is left out, so the failure comes from the
// missing table. The queued refusals answer any question about it.
TEST_F(BoardScheduleWrite, AMissingDeviceListGivesFalse) {
    classes(false);
    namespace drv = tamo::gui::test;
    drv::reset();
    drv::setActive(true);
    for (int i = 0; i < 5; ++i) drv::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(gen());
    drv::reset();
}

}  // namespace
