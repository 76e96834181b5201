// The power-calculation read-back: matching the answer with the project's
// lines and cables, circuit-level and US answers, the marks and the
// take-over into the cable table.
#include "cables/tests/enginefixture.h"

#include <QDir>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "cables/exchange/tpi.h"
#include "cables/exchange/tpiin.h"
#include "cables/exchange/tpiindialog.h"
#include "cables/oxcmcable.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace cables_test;

namespace {

// The cable values one record of the table holds. The equality lets whole tables be compared in a
// single check.
struct TpiInValues {
    std::string type, dim;
    int count;
    bool operator==(const TpiInValues&) const = default;
};

// Lets a failed comparison print the values readably. It stands in the namespace of the type so
// that the test library finds it.
std::ostream& operator<<(std::ostream& os, const TpiInValues& v) {
    return os << v.type << "/" << v.dim << "/" << v.count;
}

}  // namespace

class TpiInTest : public EngineTest {
protected:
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
        values("0101", "0002", "NYM-J", "3x1.5", 1);
        values("0101", "0003", "NYM-J", "3x1.5", 1);
        values("0102", "0001", "3C CU", "#10", 2);
        e = engine();
        e->_XOOBS(structure({{"01", "UV1"}, {"0101", "Licht"}, {"0102", "Kraft"}}));
        // Clears what an earlier test left in the driver, so the boxes and dialogs counted later
        // belong to this test.
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
    }
    // Goes through the whole table and does not stop at the first hit, because a cable may have
    // several records. The values for 0101/0002 therefore go into the second and the fourth
    // record.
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
        tamo::dbf::Table t;
        std::vector<TpiInValues> out;
        EXPECT_TRUE(t.open(path("CMDATA.DBF")));
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back({t.getString("KABEL_ART", true), t.getString("KABEL_DIM", true),
                           static_cast<int>(t.getNumber("ANZAHL"))});
        return out;
    }
    // Puts an answer file into the project folder, replacing a former one of the same name.
    // TAMOPOWER.TPI is the name read normally, EDSA.PXI the one read with _XLUS set.
    void answer(const std::string& name, const std::string& text) {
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
    // The circuits as the review lists them, by description.
    std::vector<std::string> circuits() const {
        std::vector<std::string> out;
        for (const auto& c : e->_XATPISTRKR) out.push_back(c->_XCDESCR);
        return out;
    }
    std::shared_ptr<OXCM> e;
};

// Of three answered cables only two exist in the project, so 0009 is dropped; so is the second
// circuit, whose line is unknown. Cable 0002 has two records but gives one entry. Without a
// "Parallel" key its count is 0.
TEST_F(TpiInTest, CableLevelAnswerMatchesByNumberOnceAndTakesOverTheMarked) {
    answer("TAMOPOWER.TPI",
           "[Circuits]\r\nHowMany=2\r\n[Circuit_1]\r\nOZ=0050101\r\nDescr=SK 1\r\nCables=3\r\n"
           "Cable_1_No=0001\r\nCable_1_Type=NYY-J\r\nCable_1_Dimension=5x10\r\nCable_1_Parallel=2\r\n"
           "Cable_2_No=0002\r\nCable_2_Type=NYM-J\r\nCable_2_Dimension=3x2.5\r\n"
           "Cable_3_No=0009\r\nCable_3_Type=X\r\n"
           "[Circuit_2]\r\nOZ=0059999\r\nDescr=Fremd\r\nType=A\r\nDimension=B\r\n");
    ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
    EXPECT_EQ(circuits(), std::vector<std::string>{"SK 1"});
    EXPECT_EQ(answered(), (std::vector<std::string>{"0101/0001:NYY-J/5x10/2", "0101/0002:NYM-J/3x2.5/0"}));
    const auto before = tableValues();
    // Nothing marked: nothing written.
    EXPECT_TRUE(tamo::cables::SAVETPIDATA(*e));
    EXPECT_EQ(tableValues(), before);
    // Marks every answer of the circuit, named by its full OZ with the system's "005" in front.
    tamo::cables::TPIMARKITEMS(*e, "0050101", true);
    e->_XATPIDATA[0].second->_XUCARGO = false;  // the first cable left out
    EXPECT_TRUE(tamo::cables::SAVETPIDATA(*e));
    // Only 0002 is still marked, and both of its records take the new values, the second and the
    // fourth. The missing count is written as 0.
    EXPECT_EQ(tableValues(), (std::vector<TpiInValues>{{"NYM-J", "5x1", 1},
                                                       {"NYM-J", "3x2.5", 0},
                                                       {"NYM-J", "3x1.5", 1},
                                                       {"NYM-J", "3x2.5", 0},
                                                       {"3C CU", "#10", 2}}));
    // The engine's own cable is brought up to date together with the table, so the two agree after
    // the save.
    EXPECT_EQ(e->_XATPIDATA[1].first->_XCKABELDIM, "3x2.5");
    EXPECT_EQ(cmTrimForTest(e->_XATPIDATA[0].first->_XCKABELDIM), "5x1");  // untouched, as stored
    // The engine's table is back on its first index order after the save.
    EXPECT_EQ(e->_XODB->order(), 1);
}

// A circuit answered at circuit level names both a type and a dimension;
// one with only one of them answers by its cables.
TEST_F(TpiInTest, CircuitWithoutBothTypeAndDimensionAnswersByItsCables) {
    // Each round leaves out one of the two keys. The circuit's lone value is ignored and only the
    // named cable is answered. The second round gives a single entry again, so each reading
    // replaces the results of the one before.
    for (const char* half : {"Type=NYY-J\r\n", "Dimension=5x6\r\n"}) {
        SCOPED_TRACE(half);
        answer("TAMOPOWER.TPI", std::string("[Circuits]\r\nHowMany=1\r\n[Circuit_1]\r\nOZ=0050101\r\nDescr=SK 1\r\n") +
                                    half +
                                    "Cables=1\r\nCable_1_No=0002\r\nCable_1_Type=NYM-J\r\n"
                                    "Cable_1_Dimension=3x2.5\r\nCable_1_Parallel=2\r\n");
        ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
        EXPECT_EQ(circuits(), std::vector<std::string>{"SK 1"});
        EXPECT_EQ(answered(), std::vector<std::string>{"0101/0002:NYM-J/3x2.5/2"});
    }
}

TEST_F(TpiInTest, CircuitLevelAnswersOfOneDescriptionShowAsOneCircuit) {
    // Gives both lines the same description, "Licht", although their OZ differ.
    e->_XOOBS()->SEEKOB("0102")->_XCDESCR = "Licht";
    answer("TAMOPOWER.TPI",
           "[Circuits]\r\nHowMany=2\r\n[Circuit_1]\r\nOZ=0050101\r\nDescr=A\r\nType=NYY-J\r\nDimension=5x6\r\n"
           "Cables=0\r\n[Circuit_2]\r\nOZ=0050102\r\nDescr=B\r\nType=NYY-J\r\nDimension=3x4\r\nParallel=3\r\n");
    ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
    // The name shown is the project's description and not the "A" or "B" of the answer.
    EXPECT_EQ(circuits(), std::vector<std::string>{"Licht"});
    // A circuit-level answer goes to every cable of its line, here three times for 0101, with 0002
    // counted once. A missing "Parallel" means 1 at this level, where a cable-level answer gives
    // 0.
    EXPECT_EQ(answered(), (std::vector<std::string>{"0101/0001:NYY-J/5x6/1", "0101/0002:NYY-J/5x6/1",
                                                    "0101/0003:NYY-J/5x6/1", "0102/0001:NYY-J/3x4/3"}));
    // The answer cable names the project cable and its circuit.
    const auto& [cable, a] = e->_XATPIDATA[0];
    EXPECT_EQ(a->_XCDESCR, cable->BUILDNAME());
    ASSERT_NE(a->_XOCIRCUIT, nullptr);
    EXPECT_EQ(a->_XOCIRCUIT->_XCOZ, "0050101");
    // Marking one circuit marks its cables only.
    tamo::cables::TPIMARKITEMS(*e, "0050102", true);
    std::vector<bool> marks;
    for (const auto& d : e->_XATPIDATA) marks.push_back(d.second->_XUCARGO);
    // The first three answers belong to 0050101 and stay unmarked. The OZ tells the circuits apart
    // even though they share one description.
    EXPECT_EQ(marks, (std::vector<bool>{false, false, false, true}));
}

TEST_F(TpiInTest, UsAnswerSizesWiresByTheLinesFirstCable) {
    setup_->_XLUS = true;
    struct Case {
        const char* cableType;
        const char* parallel;
        const char* want;
    };
    // The type stays the project's "3C CU". The single wire "1C #12" becomes "3C #12", matching
    // the three conductors of that type, while "#12" alone and "1c #12" stay as they are. A
    // parallel count of 0 takes the project's 2; a given 4 is kept.
    for (const auto& c : {Case{"1C #12", "0", "0102/0001:3C CU/3C #12/2"}, Case{"#12", "0", "0102/0001:3C CU/#12/2"},
                          Case{"1c #12", "4", "0102/0001:3C CU/1c #12/4"}}) {
        SCOPED_TRACE(c.cableType);
        answer("EDSA.PXI", std::string("[DISTRIBUTION]\r\nCircuits=1\r\n[Circuit_1]\r\nID=0050102\r\nCableType=") +
                               c.cableType + "\r\nCableSize=X\r\nParallel=" + c.parallel + "\r\n");
        ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
        EXPECT_EQ(answered(), std::vector<std::string>{c.want});
    }
}

// No answer file is written here, so a missing file is treated like an empty one. The setting
// decides file name, text and language of the box.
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
        // The boxes of the first round are cleared so that each round can expect exactly one.
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        e->_XATPIDATA.clear();
        // The result is false, so a caller knows there is nothing to review.
        EXPECT_FALSE(tamo::cables::TPIREADANSWER(nullptr, *e));
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
        const auto& box = tamo::gui::test::shownBoxes()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_NE(box.caption.find(c.caption), std::string::npos) << box.caption;
        EXPECT_TRUE(box.flags & tamo::gui::MB_ICONERROR);
    }
}

// ---- the review dialog

class TpiInDialogTest : public TpiInTest {
protected:
    void SetUp() override {
        // The first cable differs from the project in its dimension, the second agrees in
        // everything, and the third differs in type, dimension and count. The second circuit has
        // no description, so the list shows the project's "Kraft".
        TpiInTest::SetUp();
        // Line 0101 with cable-level answers (the first differs from the
        // project), line 0102 at circuit level.
        answer("TAMOPOWER.TPI",
               "[Circuits]\r\nHowMany=2\r\n[Circuit_1]\r\nOZ=0050101\r\nDescr=SK 1\r\nCables=3\r\n"
               "Cable_1_No=0001\r\nCable_1_Descr=W1\r\nCable_1_Type=NYM-J\r\nCable_1_Dimension=5x10\r\n"
               "Cable_1_Parallel=1\r\n"
               "Cable_2_No=0002\r\nCable_2_Descr=W2\r\nCable_2_Type=NYM-J\r\nCable_2_Dimension=3x1.5\r\n"
               "Cable_2_Parallel=1\r\n"
               "Cable_3_No=0003\r\nCable_3_Descr=W3\r\nCable_3_Type=NYY-J\r\nCable_3_Dimension=3x2.5\r\n"
               "Cable_3_Parallel=2\r\n"
               "[Circuit_2]\r\nOZ=0050102\r\nType=NYY-J\r\nDimension=5x16\r\n");
    }
    static tamo::gui::ListView& lv(tamo::cables::TPIINDIALOG& d, const char* name) {
        return d.get<tamo::gui::ListView>(name);
    }
    static int circuitImage(tamo::cables::TPIINDIALOG& d, int row) { return lv(d, "LVTPI").item(row)->image; }
    // Clears the former selection first, so the given rows are the whole selection. An empty list
    // selects nothing.
    static void selectRows(tamo::gui::ListView& l, std::initializer_list<int> rows) {
        l.deselectAll();
        for (int r : rows) l.selectItem(r);
    }
    // The answer has to be read before the dialog is made, because the dialog shows what the
    // reading left in the engine. The dialog is only built here, so a test can call its methods
    // directly.
    std::unique_ptr<tamo::cables::TPIINDIALOG> open() {
        EXPECT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
        return std::make_unique<tamo::cables::TPIINDIALOG>(nullptr, false, *e);
    }
};

TEST_F(TpiInDialogTest, OpensOnTheFirstCircuitWithItsCablesAndChangeImages) {
    auto d = open();
    EXPECT_EQ(d->caption(), "Koordination tamoPower");
    auto& circuitsLv = lv(*d, "LVTPI");
    auto& cablesLv = lv(*d, "LVTPIKABEL");
    ASSERT_EQ(circuitsLv.itemCount(), 2);
    EXPECT_EQ(circuitsLv.text(1, "TPI_STRKRNR"), "SK 1");
    EXPECT_EQ(circuitsLv.text(2, "TPI_STRKRNR"), "Kraft");
    EXPECT_EQ(circuitsLv.text(2, "TPI_DIMTPI"), "5x16");
    EXPECT_EQ(circuitImage(*d, 1), 0);  // rows start without an image
    // The first circuit is current from the start, without a selection by the test.
    EXPECT_EQ(d->currentDescription(), "SK 1");
    ASSERT_EQ(cablesLv.itemCount(), 3);
    EXPECT_EQ(cablesLv.text(1, "TPI_STRKRNR"), "SK 1");
    // Only the first cable row names the circuit; the rows below leave the column empty.
    EXPECT_EQ(cablesLv.text(2, "TPI_STRKRNR"), "");
    EXPECT_EQ(cablesLv.text(1, "TPI_KNR"), "W1");
    EXPECT_EQ(cablesLv.text(1, "TPI_DIMCAD"), "5x1");
    EXPECT_EQ(cablesLv.text(1, "TPI_TYPECAD"), "NYM-J");
    // A count above one is put in front of the dimension: 2 and "3x2.5" give "2x3x2.5". A count of
    // 1, as in the first row, is not shown.
    EXPECT_EQ(cablesLv.text(3, "TPI_DIMTPI"), "2x3x2.5");
    // NYM-J 5x1 against 5x10 differs; the second cable agrees.
    EXPECT_EQ(cablesLv.item(1)->image, 2);
    EXPECT_EQ(cablesLv.item(2)->image, 1);
    EXPECT_EQ(cablesLv.item(3)->image, 2);
    // State image 1 is an unmarked row; a marked one has 2.
    EXPECT_EQ(cablesLv.item(1)->stateImage, 1);
    for (const char* b : {"PBMARK", "PBUNMARK", "PBMARKC", "PBUNMARKC"}) EXPECT_TRUE(d->control(b)->isEnabled()) << b;
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    // Creates the folder if it is not there yet, so that the picture can be saved.
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(d->savePng(dir + "/TPIInWIN.png"));
}

// The circuit's image follows the marks of its three cables: 1 for none, 3 for some, 2 for all.
TEST_F(TpiInDialogTest, CableMarksGiveTheCircuitItsImage) {
    auto d = open();
    auto& cablesLv = lv(*d, "LVTPIKABEL");
    struct Step {
        std::initializer_list<int> rows;
        bool mark;
        int image;
    };
    // Each step builds on the marks of the one before. Marking with no row selected changes no
    // mark but gives the image for none; rows 1 and 2 give the mixed image, row 3 completes the
    // circuit, and the last step clears all three.
    for (const auto& s : {Step{{}, true, 1}, Step{{1, 2}, true, 3}, Step{{3}, true, 2}, Step{{1, 2, 3}, false, 1}}) {
        selectRows(cablesLv, s.rows);
        d->MARKC(s.mark);
        EXPECT_EQ(circuitImage(*d, 1), s.image) << s.rows.size();
    }
    selectRows(cablesLv, {2});
    d->PBMARKC();
    EXPECT_EQ(cablesLv.item(2)->stateImage, 2);
    // The mark is kept in the engine's answer, not only in the list. Row 2 is entry 1, since rows
    // count from one.
    EXPECT_TRUE(e->_XATPIDATA[1].second->_XUCARGO);
    EXPECT_FALSE(e->_XATPIDATA[0].second->_XUCARGO);
}

TEST_F(TpiInDialogTest, CircuitMarksAndSeveralSelectedCircuits) {
    auto d = open();
    auto& circuitsLv = lv(*d, "LVTPI");
    selectRows(circuitsLv, {2});
    // Tells the dialog that the selection in the circuit list has changed; the current circuit and
    // the cable list are then brought up to date.
    d->DISPATCHLVS("LVTPI");
    EXPECT_EQ(d->currentDescription(), "Kraft");
    d->PBMARK();
    // Marking the circuit marks its only cable, so the image is the one for all marked.
    EXPECT_EQ(circuitImage(*d, 2), 2);
    EXPECT_EQ(lv(*d, "LVTPIKABEL").item(1)->stateImage, 2);
    // Only the cables of the marked circuit carry the mark.
    std::vector<bool> marks;
    for (const auto& x : e->_XATPIDATA) marks.push_back(x.second->_XUCARGO);
    EXPECT_EQ(marks, (std::vector<bool>{false, false, false, true}));
    // With two circuits selected there is no current one. The cable list is empty and its two
    // buttons are disabled, while the circuit buttons still work on the whole selection.
    selectRows(circuitsLv, {1, 2});
    d->DISPATCHLVS("LVTPI");
    EXPECT_EQ(d->currentDescription(), "");
    EXPECT_EQ(lv(*d, "LVTPIKABEL").itemCount(), 0);
    EXPECT_TRUE(d->control("PBMARK")->isEnabled());
    EXPECT_FALSE(d->control("PBMARKC")->isEnabled());
    EXPECT_FALSE(d->control("PBUNMARKC")->isEnabled());
    d->PBUNMARK();
    for (const auto& x : e->_XATPIDATA) EXPECT_FALSE(x.second->_XUCARGO);
}

TEST_F(TpiInDialogTest, OkWritesTheMarkedCablesOnlyAndCancelNothing) {
    const auto before = tableValues();
    struct Case {
        const char* name;
        bool mark, ok;
    };
    for (const auto& c : {Case{"cancel", true, false}, Case{"ok without marks", false, true}}) {
        // Registered before the call, because the dialog opens and closes inside TPILINEIN. The
        // handler uses the case of the same round.
        tamo::gui::test::onDialog("TPIINDIALOG", [&](tamo::gui::Dialog& dlg) {
            auto& d = dynamic_cast<tamo::cables::TPIINDIALOG&>(dlg);
            if (c.mark) {
                selectRows(lv(d, "LVTPIKABEL"), {1, 2, 3});
                d.MARKC(true);
            }
            dlg.press(c.ok ? "PBOK" : "PBCANCEL");
        });
        const auto taken = tamo::cables::TPILINEIN(nullptr, *e);
        ASSERT_TRUE(taken.has_value()) << c.name;
        // OK gives true even when nothing was marked, and Cancel gives false. The table has to
        // stay unchanged in both cases.
        EXPECT_EQ(*taken, c.ok) << c.name;
        EXPECT_EQ(tableValues(), before) << c.name;
    }
    tamo::gui::test::onDialog("TPIINDIALOG", [&](tamo::gui::Dialog& dlg) {
        auto& d = dynamic_cast<tamo::cables::TPIINDIALOG&>(dlg);
        selectRows(lv(d, "LVTPIKABEL"), {1, 3});
        d.MARKC(true);
        dlg.press("PBOK");
    });
    const auto taken = tamo::cables::TPILINEIN(nullptr, *e);
    ASSERT_TRUE(taken.has_value());
    EXPECT_TRUE(*taken);
    EXPECT_EQ(tableValues(), (std::vector<TpiInValues>{{"NYM-J", "5x10", 1},
                                                       {"NYM-J", "3x1.5", 1},
                                                       {"NYY-J", "3x2.5", 2},
                                                       {"NYM-J", "3x1.5", 1},
                                                       {"3C CU", "#10", 2}}));
}

TEST_F(TpiInDialogTest, EmptyAnswerOpensNoDialog) {
    // Replaces the answer from the set-up with one that names no circuits.
    answer("TAMOPOWER.TPI", "[Circuits]\r\nHowMany=0\r\n");
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    const auto taken = tamo::cables::TPILINEIN(nullptr, *e);
    // An empty answer still returns a value, and that value is false. The user sees one box and
    // the review does not open.
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(*taken);
    EXPECT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_TRUE(tamo::gui::test::shownDialogs().empty());
}

TEST_F(TpiInTest, ItemsOfAChangedDefinitionWarnOnceAndAreSkipped) {
    auto obs = e->_XOOBS();
    auto system = obs->_XOOSYSTEM;
    // Two items whose OZ fits no level of the system's definition.
    for (const char* oz : {"01010101", "01010102"}) {
        // Eight digits follow the system's own OZ. The items go straight into the list, so they
        // are in place when the answer is read.
        auto bad = std::make_shared<classification::OYOB>(system, system->_XCOZ + oz, "alt");
        obs->_XAOBLIST.push_back(bad);
    }
    answer("TAMOPOWER.TPI", "[Circuits]\r\nHowMany=1\r\n[Circuit_1]\r\nOZ=0050101\r\nType=NYY-J\r\nDimension=5x6\r\n");
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
    // Two items do not fit, yet there is one box, so the warning is given once per reading and not
    // per item.
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("(005) wurde geändert."), std::string::npos)
        << tamo::gui::test::shownBoxes()[0].text;
    EXPECT_EQ(e->_XATPIDATA.size(), 3u);
}

TEST_F(TpiInTest, RecordWhoseLockIsGivenUpStaysTheOthersAreWritten) {
    answer("TAMOPOWER.TPI", "[Circuits]\r\nHowMany=1\r\n[Circuit_1]\r\nOZ=0050101\r\nType=NYY-J\r\nDimension=5x6\r\n");
    ASSERT_TRUE(tamo::cables::TPIREADANSWER(nullptr, *e));
    tamo::cables::TPIMARKITEMS(*e, "0050101", true);
    const auto child = holdFirstCableRecord();
    // Waits until the other side reports its lock. Saving earlier could find the record still
    // free.
    ASSERT_EQ(child->answer(), 'L');
    // Declines the retry, so the save gives up this one record and goes on.
    tamo::gui::test::queueAnswer(tamo::gui::IDNO);  // no retry
    // The result is true although one record was left out; the box is what tells the user.
    EXPECT_TRUE(tamo::cables::SAVETPIDATA(*e));
    child->release();
    EXPECT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(
        tableValues(),
        (std::vector<TpiInValues>{
            {"NYM-J", "5x1", 1}, {"NYY-J", "5x6", 1}, {"NYY-J", "5x6", 1}, {"NYY-J", "5x6", 1}, {"3C CU", "#10", 2}}));
}
