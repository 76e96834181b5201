// The power interface file of the wire-sizing exchange: sections and keys of
// the marked lines of one board, the equivalent cable, the two end objects,
// the load rules, the factors and the failures.
#include "cables/tests/pxifixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "cables/exchange/pxiout.h"
#include "testsupport/testsupport.h"

using namespace cables_test;

class PxiOutTest : public PxiExchangeFixture {
protected:
    // Writes board "01" with the fixture's data. The defaults appear in the file as "480.00" and
    // "225.00".
    tamo::cables::CmAnswer write(const std::vector<std::string>& selected, double voltage = 480, double rating = 225) {
        return tamo::cables::PXIOUT(*engine, "01", selected, *obs->SEEKOB("01"), voltage, rating, types, &docs);
    }
    // Board -> A1 (own load 1500, room 01, class 2) -> A2 (library 200,
    // class 1) -> A3 (library 60, class 3) on line 010101; a line not
    // marked and one of the other board.
    void standardCables() {
        const auto board = end({{OXI::KPROPCMUV, "UV 1"}});
        const auto a1 = end({{OXI::KPROPCONVAL, "1500"}, {OXI::KPROPOB3OZ, "01"}}, 60.0, 2);
        // The "UV 9" on A2 must not show in the file, because end objects are written only for the
        // first cable of a line. Its load still counts.
        const auto a2 = end({{OXI::KPROPCMUV, "UV 9"}}, 200.0, 1);
        cable("010101", "0001", "1A2F", "A1", board, a1, 10.5);
        cable("010101", "0002", "A1", "A2", end({}), a2, 20);
        cable("010101", "0003", "A2", "A3", end({}), end({}, 60.0, 3), 4.5);
        cable("010103", "0001", "X0", "X1", end({}), end({}), 1);
        cable("020101", "0001", "Y0", "Y1", end({}), end({}), 1);
    }
    // Boards and busbars come along; line 010103 is not marked.
    static std::vector<std::string> allMarked() { return {"01", "0101", "010101", "010102", "020101"}; }
    // Drops the carriage returns so the text can be compared with the golden file, which has plain
    // line feeds.
    std::string fileText() const {
        std::string text = tamo::testsupport::readAll(dir_ / "MVLT.PXI");
        std::string out;
        for (char ch : text)
            if (ch != '\r') out += ch;
        return out;
    }
    // The file as python's configparser reads it: "section.key=value" lines.
    std::string configparserRead() const {
        // The strict parser rejects a section or key that occurs twice. Key names keep their case,
        // and percent signs in values are left alone.
        std::string out = readback::python(
                              "import configparser,sys\n"
                              "c=configparser.ConfigParser(strict=True,interpolation=None)\nc.optionxform=str\n"
                              "c.read(sys.argv[1],encoding='cp1252')\n"
                              "print(';'.join(s+'.'+k+'='+v for s in c.sections() for k,v in c[s].items()))",
                              {path("MVLT.PXI")})
                              .out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
};

// The three cables of the line appear as one equivalent cable with the full length, and the object
// at its far end carries the load of the whole circuit. The board end has no load but is marked as
// a distribution and names its ID.
constexpr const char* kPxiOutGolden = R"([General]
Version=3.0
IssuedBy=CAD
Metric=0
[DISTRIBUTION]
ID=00501
Descr=UV 1
Voltage=480.00
Rating=225.00
Circuits=1
[Circuit_1]
ID=005010101
Descr=Licht
No=1
Cables=1
Length=35
Load=1.76
Cable_1_No=0001
Cable_1_Descr=Licht-001/1-2
Cable_1_Type=12-3C
Cable_1_Dimension=12
Cable_1_Parallel=2
Cable_1_Length=35
Cable_1_From=EG_011A2F
Cable_1_To=EG_01A1
Object_EG_011A2F_Location=
Object_EG_011A2F_Load=0
Object_EG_011A2F_Type=0
Object_EG_011A2F_Distribution=1
Object_EG_011A2F_ID=00501
Object_EG_01A1_Location=Flur
Object_EG_01A1_Load=1.76
Object_EG_01A1_Type=2
Object_EG_01A1_Distribution=0
)";

TEST_F(PxiOutTest, MarkedLinesOfTheBoardAgainstGoldenFile) {
    standardCables();
    ASSERT_EQ(write(allMarked()), std::optional<bool>(true));
    EXPECT_EQ(fileText(), kPxiOutGolden);
    // Read back as the sizing program's side would: every key once.
    EXPECT_NE(configparserRead().find("DISTRIBUTION.Circuits=1;Circuit_1.ID=005010101"), std::string::npos)
        << configparserRead();
    EXPECT_EQ(docs.open, "/proj/before");
}

// Nothing marked is not a failure, although the board has cables: the head is written with
// "Circuits=0" and the result is true.
TEST_F(PxiOutTest, EmptySelectionWritesTheHeadOnly) {
    standardCables();
    ASSERT_EQ(write({}), std::optional<bool>(true));
    EXPECT_EQ(configparserRead(),
              "General.Version=3.0;General.IssuedBy=CAD;General.Metric=0;DISTRIBUTION.ID=00501;"
              "DISTRIBUTION.Descr=UV 1;DISTRIBUTION.Voltage=480.00;DISTRIBUTION.Rating=225.00;"
              "DISTRIBUTION.Circuits=0");
}

TEST_F(PxiOutTest, FactorNeedsBothSwitches) {
    struct Case {
        bool enable, calc;
        const char* load;
    };
    for (const Case& k : std::vector<Case>{
             {false, false, "1.76"}, {true, false, "1.76"}, {false, true, "1.76"}, {true, true, "1.41"}}) {
        SCOPED_TRACE(std::string(k.enable ? "F1Enable " : "") + (k.calc ? "F1Calc" : ""));
        // standardCables() adds its cables anew in each round, so the lines of the round before
        // have to go first.
        engine->lines.clear();
        standardCables();
        types._XLFACTOR1 = k.enable;
        types._XLFACTOR1CALC = k.calc;
        ASSERT_EQ(write(allMarked()), std::optional<bool>(true));
        const std::string read = configparserRead();
        EXPECT_NE(read.find(std::string("Circuit_1.Load=") + k.load + ";"), std::string::npos) << read;
        EXPECT_NE(read.find(std::string("Object_EG_01A1_Load=") + k.load + ";"), std::string::npos) << read;
    }
}

// The writer works through the circuits in order and stops at the one without a far end. The first
// circuit is complete in the file, yet the count stays 0, so a reader that goes by the count takes
// none.
TEST_F(PxiOutTest, OpenToEndKeepsTheCircuitsBeforeAndCircuitsZero) {
    cable("010101", "0001", "P0", "B1", end({}), end({{OXI::KPROPCMUV, "UV 9"}}, 100.0), 2, "10");
    cable("010102", "0001", "P0", "C1", end({}), nullptr, 3);
    // Cleared so that the line found there afterwards was set by this call.
    engine->_XCSEEKLINE = "";
    ASSERT_EQ(write(allMarked()), std::optional<bool>(false));
    EXPECT_EQ(engine->_XCSEEKLINE, "010102");
    const std::string read = configparserRead();
    EXPECT_NE(read.find("DISTRIBUTION.Circuits=0;"), std::string::npos) << read;
    // The dimension "10" has no "-" and gives an empty value, the same rule as in the fill of a
    // board's circuits.
    EXPECT_NE(read.find("Circuit_1.Cable_1_Dimension=;"), std::string::npos) << read;
    EXPECT_NE(read.find("Circuit_1.Object_EG_01B1_Distribution=1;Circuit_1.Object_EG_01B1_ID=UV 9;"), std::string::npos)
        << read;
    // The second circuit up to its first cable's from end.
    EXPECT_NE(read.find("Circuit_2.Cable_1_Length=0;Circuit_2.Cable_1_From=EG_01P0"), std::string::npos) << read;
    EXPECT_EQ(read.find("Circuit_2.Cable_1_To"), std::string::npos) << read;
    EXPECT_EQ(docs.open, "/proj/before");
}

// The two names differ only in a trailing blank and count as the same object, so the line has no
// far end to write. It fails like an open end, with the line in _XCSEEKLINE and a count of 0.
TEST_F(PxiOutTest, FirstCableBackToTheSameObjectFails) {
    cable("010101", "0001", "P0", "P0 ", end({}), end({}), 2);
    engine->_XCSEEKLINE = "";
    EXPECT_EQ(write(allMarked()), std::optional<bool>(false));
    EXPECT_EQ(engine->_XCSEEKLINE, "010101");
    EXPECT_NE(configparserRead().find("DISTRIBUTION.Circuits=0;"), std::string::npos);
}

// A marked line without cables between two written ones uses no number.
TEST_F(PxiOutTest, LineWithoutCablesTakesNoNumber) {
    standardCables();
    // Numbers go to written circuits only: 010101 is the first, 010102 is passed over, and 010103
    // becomes Circuit_2 with "No=2". The passed line leaves no section behind.
    ASSERT_EQ(write({"010101", "010102", "010103"}), std::optional<bool>(true));
    const std::string read = configparserRead();
    EXPECT_NE(read.find("DISTRIBUTION.Circuits=2;"), std::string::npos) << read;
    EXPECT_NE(read.find("Circuit_2.ID=005010103;Circuit_2.Descr=Leer;Circuit_2.No=2;"), std::string::npos) << read;
    EXPECT_EQ(read.find("Circuit_3"), std::string::npos) << read;
    EXPECT_EQ(read.find("010102"), std::string::npos) << read;
}
