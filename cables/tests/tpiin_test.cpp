// The power-calculation read-back: matching the answer with the project's
// lines and cables, circuit-level and US answers, the marks and the
// take-over into the cable table.
#include "cables/tests/enginefixture.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/oopendbf.h"
#include "cables/exchange/tpi.h"
#include "cables/exchange/tpiin.h"
#include "cables/oxcmcable.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace cables_test;

namespace {

// Gives the take-over test something to compare: the defaulted == lets EXPECT_EQ check whole
// vectors of records, so order and number of records count as well as their values.
struct TpiInValues {
    std::string type, dim;
    int count;
    bool operator==(const TpiInValues&) const = default;
};

// Found by GoogleTest through argument-dependent lookup, so a failed comparison prints NYM-J/5x1/1
// instead of raw bytes. It has to stay in the namespace of its struct.
std::ostream& operator<<(std::ostream& os, const TpiInValues& v) {
    return os << v.type << "/" << v.dim << "/" << v.count;
}

}  // namespace

class TpiInTest : public EngineTest {
protected:
    // The table is written completely before the engine is created over it. An OZ in the answers
    // below is the second column of a row plus its line: "005" and "0101" give "0050101".
    void SetUp() override {
        EngineTest::SetUp();
        // Line 0101: three cables in IN-0001 and cable 0002 once more in
        // IN-0002; line 0102 one cable.
        rows({{"IN-0001", "005", "0101", "0001", "0001", "S", "A"},
              {"IN-0001", "005", "0101", "0002", "0002", "A", "B"},
              {"IN-0001", "005", "0101", "0003", "0003", "B", "C"},
              {"IN-0002", "005", "0101", "0002", "0004", "C", "D"},
              {"IN-0001", "005", "0102", "0001", "0001", "S", "E"}});
        values("0101", "0001", "NYM-J", "5x1", 1);
        // One call fills both records of cable 0002, the one in IN-0001 and the one in IN-0002, so
        // four calls cover the five rows.
        values("0101", "0002", "NYM-J", "3x1.5", 1);
        values("0101", "0003", "NYM-J", "3x1.5", 1);
        values("0102", "0001", "3C CU", "#10", 2);
        e = engine();
        e->_XOOBS(structure({{"01", "UV1"}, {"0101", "Licht"}, {"0102", "Kraft"}}));
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
    }
    // Writes to all records of that line and cable number, not just the first hit. The ASSERT
    // leaves only this helper: SetUp would carry on after a failed open.
    void values(const std::string& line, const std::string& knr, const std::string& type, const std::string& dim,
                int count) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(path("CMDATA.DBF")));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.getString("LINENR", true) != line || t.getString("KNR", true) != knr) continue;
            EXPECT_TRUE(t.putString("KABEL_ART", type));
            EXPECT_TRUE(t.putString("KABEL_DIM", dim));
            EXPECT_TRUE(t.putNumber("ANZAHL", count));
            EXPECT_TRUE(t.commit());
        }
    }
    // Type, dimension and count of the table's records, in record order.
    std::vector<TpiInValues> tableValues() {
        // Reads through a table object of its own, so the tests see what was stored and not what
        // the engine holds in memory.
        tamo::dbf::Table t;
        std::vector<TpiInValues> out;
        EXPECT_TRUE(t.open(path("CMDATA.DBF")));
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back({t.getString("KABEL_ART", true), t.getString("KABEL_DIM", true),
                           static_cast<int>(t.getNumber("ANZAHL"))});
        return out;
    }
    void answer(const std::string& name, const std::string& text) {
        // Binary mode keeps the \r\n of the text as written. The temporary stream is closed at the
        // end of the statement, so the file is complete before the engine reads it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    // Line + cable number of the answered cables and their answer values.
    std::vector<std::string> answered() const {
        std::vector<std::string> out;
        for (const auto& [cable, a] : e->_XATPIDATA)
            out.push_back(cmTrimForTest(cable->_XCLINENR) + "/" + cmTrimForTest(cable->_XCKNR) + ":" + a->_XCTYPE +
                          "/" + a->_XCDIMENSION + "/" + std::to_string(a->_XSIPARALLEL));
        return out;
    }
    std::vector<std::string> circuits() const {
        std::vector<std::string> out;
        for (const auto& c : e->_XATPISTRKR) out.push_back(c->_XCDESCR);
        return out;
    }
    std::shared_ptr<OXCM> e;
};

// Circuit_2 names an OZ without a line in the structure and is dropped. Cable 0009 has no project
// cable and is dropped too, while 0002, present in two records, gives a single answer pair.
TEST_F(TpiInTest, CableLevelAnswerMatchesByNumberOnceAndTakesOverTheMarked) {
    answer("TAMOPOWER.TPI",
           "[Circuits]\r\nHowMany=2\r\n[Circuit_1]\r\nOZ=0050101\r\nDescr=SK 1\r\nCables=3\r\n"
           "Cable_1_No=0001\r\nCable_1_Type=NYY-J\r\nCable_1_Dimension=5x10\r\nCable_1_Parallel=2\r\n"
           "Cable_2_No=0002\r\nCable_2_Type=NYM-J\r\nCable_2_Dimension=3x2.5\r\n"
           "Cable_3_No=0009\r\nCable_3_Type=X\r\n"
           "[Circuit_2]\r\nOZ=0059999\r\nDescr=Fremd\r\nType=A\r\nDimension=B\r\n");
    ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
    EXPECT_EQ(circuits(), std::vector<std::string>{"SK 1"});
    // The answer for 0002 has no Parallel key and comes out as 0; at circuit level the same
    // omission gives 1, as the next test shows.
    EXPECT_EQ(answered(), (std::vector<std::string>{"0101/0001:NYY-J/5x10/2", "0101/0002:NYM-J/3x2.5/0"}));
    const auto before = tableValues();
    // Nothing marked: nothing written.
    EXPECT_TRUE(tamo::cables::SAVETPIDATA(*e));
    EXPECT_EQ(tableValues(), before);
    tamo::cables::TPIMARKITEMS(*e, "0050101", true);
    // Marking the circuit set the flag on both answered cables; clearing the first leaves 0002 as
    // the one cable to be taken over.
    e->_XATPIDATA[0].second->_XUCARGO = false;  // the first cable left out
    EXPECT_TRUE(tamo::cables::SAVETPIDATA(*e));
    EXPECT_EQ(tableValues(), (std::vector<TpiInValues>{{"NYM-J", "5x1", 1},
                                                        {"NYM-J", "3x2.5", 0},
                                                        {"NYM-J", "3x1.5", 1},
                                                        {"NYM-J", "3x2.5", 0},
                                                        {"3C CU", "#10", 2}}));
    // The cable in memory follows the table, so views built on it need no reload to show the new
    // dimension.
    EXPECT_EQ(e->_XATPIDATA[1].first->_XCKABELDIM, "3x2.5");
    EXPECT_EQ(cmTrimForTest(e->_XATPIDATA[0].first->_XCKABELDIM), "5x1");  // untouched, as stored
    // Saving must leave the engine's table in order 1, whatever order it used to find the records.
    EXPECT_EQ(e->_XODB->order(), 1);
}

TEST_F(TpiInTest, CircuitLevelAnswersOfOneDescriptionShowAsOneCircuit) {
    e->_XOOBS()->SEEKOB("0102")->_XCDESCR = "Licht";
    answer("TAMOPOWER.TPI",
           "[Circuits]\r\nHowMany=2\r\n[Circuit_1]\r\nOZ=0050101\r\nDescr=A\r\nType=NYY-J\r\nDimension=5x6\r\n"
           "Cables=0\r\n[Circuit_2]\r\nOZ=0050102\r\nDescr=B\r\nType=NYY-J\r\nDimension=3x4\r\nParallel=3\r\n");
    ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
    EXPECT_EQ(circuits(), std::vector<std::string>{"Licht"});
    // With Cables=0 or no Cables key, the circuit's own values go to all cables of its line: three
    // times 5x6 with the default parallel count 1, and once 3x4 with the given 3.
    EXPECT_EQ(answered(), (std::vector<std::string>{"0101/0001:NYY-J/5x6/1", "0101/0002:NYY-J/5x6/1",
                                                     "0101/0003:NYY-J/5x6/1", "0102/0001:NYY-J/3x4/3"}));
    // The answer cable names the project cable and its circuit.
    const auto& [cable, a] = e->_XATPIDATA[0];
    EXPECT_EQ(a->_XCDESCR, cable->BUILDNAME());
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(a->_XOCIRCUIT, nullptr);
    EXPECT_EQ(a->_XOCIRCUIT->_XCOZ, "0050101");
    // Marking one circuit marks its cables only.
    tamo::cables::TPIMARKITEMS(*e, "0050102", true);
    // Marking goes by OZ and not by the shared description: 0050102 reaches the fourth pair alone,
    // although both circuits are listed as one.
    std::vector<bool> marks;
    for (const auto& d : e->_XATPIDATA) marks.push_back(d.second->_XUCARGO);
    EXPECT_EQ(marks, (std::vector<bool>{false, false, false, true}));
}

// The type stays "3C CU" from the line's stored cable, and the answer's CableType becomes the
// dimension. "1C #12" turns into "3C #12", "#12" stays as it is, and lower-case "1c" is not
// converted. Parallel 0 falls back to the stored count 2, while 4 is used as given.
TEST_F(TpiInTest, UsAnswerSizesWiresByTheLinesFirstCable) {
    setup_->_XLUS = true;
    struct Case {
        const char* cableType;
        const char* parallel;
        const char* want;
    };
    for (const auto& c : {Case{"1C #12", "0", "0102/0001:3C CU/3C #12/2"}, Case{"#12", "0", "0102/0001:3C CU/#12/2"},
                          Case{"1c #12", "4", "0102/0001:3C CU/1c #12/4"}}) {
        SCOPED_TRACE(c.cableType);
        answer("EDSA.PXI", std::string("[DISTRIBUTION]\r\nCircuits=1\r\n[Circuit_1]\r\nID=0050102\r\nCableType=") +
                               c.cableType + "\r\nCableSize=X\r\nParallel=" + c.parallel + "\r\n");
        ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
        // One entry is expected in each round although the engine is reused, so a new read must
        // replace the earlier answers, not add to them.
        EXPECT_EQ(answered(), std::vector<std::string>{c.want});
    }
}

// No answer file is written here, and that has to be reported like an empty one: a single error
// box, a FALSE result and the texts of the edition.
TEST_F(TpiInTest, EmptyAnswerShowsItsBoxInBothEditions) {
    struct Case {
        bool us;
        const char* text;
        const char* caption;
    };
    for (const auto& c : {Case{false, "Die Ergebnisdatei TAMOPOWER.TPI ist leer.", "Fehler"},
                          Case{true,
                               "The result file EDSA.PXI is empty. Please check the version of the EDSA PXI "
                               "interface installed.",
                               "Error"}}) {
        setup_->_XLUS = c.us;
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        // Queued before the read, so that the box is answered by the test driver and does not wait
        // for a user.
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        e->_XATPIDATA.clear();
        EXPECT_FALSE(tamo::cables::TPIREADANSWER(nullptr, *e));
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
        const auto& box = tamo::gui::test::shownBoxes()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_NE(box.caption.find(c.caption), std::string::npos) << box.caption;
        EXPECT_TRUE(box.flags & tamo::gui::MB_ICONERROR);
    }
}
