// The CSV board and circuit exchange: the program's boards from its file,
// the project's boards built over prepared cables (no CAD files), the
// comparison list, the take-over into the cable table and the master data,
// and the export of one board.
#include "cables/tests/pxifixture.h"

#include <QDialog>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "cables/exchange/cmcsv.h"
#include "cables/exchange/cmcsvdialog.h"
#include "cables/exchange/csvlastpath.h"
#include "cables/oxkabelstamm.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace cables_test;
using tamo::cables::CMCSV;
using tamo::cables::CMCSVBOARD;
using tamo::cables::OYCSVREC;
using tamo::cables::OYCSVRECPTR;

namespace {

// The program's file: a circuit before the first board, two boards, a way
// with a leading zero and a phase in lower case with a trailing blank.
const std::string kCmCsvFile =
    " CABLE,CABLE REF,WAY NO,PHASE\r\n"
    "C0,lost,1,R\r\n"
    " DB NO,DIST BOARD\r\n"
    "1,UV 1\r\n"
    " CABLE,CABLE REF,WAY NO,PHASE,CABLE TYPE,CORES X SIZE,LENGTH TO FIRST FITTING,LENGTH,LOAD\r\n"
    "C1,W1,05,r ,NYM-J,3x2.5,4,9,17.39\r\n"
    "C2,W2,6,3,NYY,5x4,4,4,6.79\r\n"
    "C3,W3,9,B,NYY,3x1.5,1,1,1\r\n"
    " DB NO,DIST BOARD\r\n"
    "2,UV 2\r\n";

// Builds a record from tag and value pairs. The kind goes into the record's identifier and stays
// empty where a test does not need it; the CSV records handed to BOARD2LV and IMPORT carry
// "CIRCUIT".
OYCSVRECPTR cmCsvRec(const std::vector<std::pair<std::string, std::string>>& values, const std::string& kind = {}) {
    auto r = std::make_shared<OYCSVREC>();
    r->_XCRECID = kind;
    for (const auto& [t, v] : values) r->SETVALUE(t, v);
    return r;
}

// The cable master data with the one type NYM-J 3x1.5.
void cmCsvMasterTable(const std::string& file) {
    // KABEL_ART holds 50 characters here, so the type of 60 letters in the locked-record test
    // cannot fit.
    const dbf::Structure structure = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                      {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                      {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                      {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};
    dbf::Table c;
    ASSERT_TRUE(c.create(file, structure, dbf::Share::Exclusive));
    ASSERT_TRUE(c.appendBlank());
    EXPECT_TRUE(c.putNumber("KABEL_NR", 1));
    EXPECT_TRUE(c.putString("KABEL_ART", "NYM-J"));
    EXPECT_TRUE(c.putString("KABEL_DIM", "3x1.5"));
    // Committed and closed before returning, because the callers open the same file through their
    // own handle right afterwards. A failed ASSERT leaves this helper alone, not the test that
    // called it.
    ASSERT_TRUE(c.commit());
    c.close();
}

// A list view on a bare dialog, as the comparison list gets it.
class CmCsvListHost {
public:
    // The resource is registered first, since the dialog is then built by looking up its name.
    // LVDATA is the name lv() asks for.
    CmCsvListHost() {
        tamo::gui::registerDialogResource(tamo::gui::parseDialogResource(
            "DIALOG CMCSVTESTWIN 0 0 300 200 \"t\"\nFONT \"MS Sans Serif\" 8\n100 LISTVIEW LVDATA \"\" 0 0 300 200\n",
            "CMCSVTESTWIN.dlg"));
        dialog_ = std::make_unique<tamo::gui::Dialog>(nullptr, "CMCSVTESTWIN");
    }
    // The reference belongs to the dialog and is good for as long as this host lives.
    tamo::gui::ListView& lv() { return dialog_->get<tamo::gui::ListView>("LVDATA"); }

private:
    std::unique_ptr<tamo::gui::Dialog> dialog_;
};

}  // namespace

// Builds a small project in memory: a tree of two boards with five circuits and, in the engine's
// line table, the cables that lengths, sizes and loads are worked out from. The dialog tests
// derive from it and use the same numbers.
class CmCsvEngine : public PxiExchangeFixture {
protected:
    void SetUp() override {
        PxiExchangeFixture::SetUp();
        // Starts from fresh project defaults. The expected loads rest on 230 V, 400 V and a power
        // factor of 0.85, so values left by another test would change them.
        setup_->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup_.get());
        auto system = systems->GETOSYSTEMBYINDEX(1);
        obs = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
        // The end of a circuit's description carries its way and phase: "Licht 5R" gives way 5 and
        // phase R, and "Herd 6RYB" gives way 6 and the phase "3" for three-phase. "Zweite 5R"
        // repeats way 5 R on purpose, and "Dose 7Y" gets no cables.
        for (const auto& i : std::vector<Item>{{"01", "UV 1"},
                                               {"010101", "Licht 5R"},
                                               {"010102", "Herd 6RYB"},
                                               {"010103", "Dose 7Y"},
                                               {"010104", "Zweite 5R"},
                                               {"02", "UV 2"},
                                               {"020101", "Keller 1B"}}) {
            auto ob = std::make_shared<classification::OYOB>(system, system->_XCOZ + i.oz, i.descr, i.shortcut);
            EXPECT_TRUE(obs->INSERTOB(ob, true, false)) << i.oz;
        }
        engine->_XOOBS(obs);
        auto board = end({});
        // Licht: two cables, one symbol of 4000 W at both cable ends (counted once).
        auto lamp = end({}, 4000);
        // The same lamp object ends cable 0001 and starts cable 0002, which is what allows its
        // 4000 W to be recognised as one load. The lengths 4.0 and 5.0 give 4.00 to the first
        // fitting and 9.00 in all.
        cable("010101", "0001", "B1", "L1", board, lamp, 4.0, "3x2.5");
        cable("010101", "0002", "L1", "L2", lamp, end({}, 0), 5.0, "3x2.5");
        cable("010102", "0001", "B1", "H1", board, end({}, 4000), 4.0, "5x4");
        cable("010104", "0001", "B1", "Z1", board, end({}, 100), 2.0, "3x1.5");
        cable("020101", "0001", "B2", "K1", board, end({}, 230), 3.0, "3x1.5");
        // The trailing blank is deliberate: the boards must show "NYM-J" without it, or a
        // comparison with the file's type would report a difference.
        for (auto& [line, cables] : engine->lines)
            for (auto& c : cables) c->_XCKABELART = "NYM-J ";
        tamo::gui::test::setActive(true);
    }
    // The engine, the master data and the documents are the fixture's own, so the returned object
    // must not outlive the test.
    std::unique_ptr<CMCSV> csv() { return std::make_unique<CMCSV>(*engine, master, &docs); }
    // Gives one line per circuit with the values of the asked tags joined by bars. The bar is left
    // out while the line is still empty, so the first tag should be one that has a value, as OZ
    // and WAY NO do here.
    static std::vector<std::string> circuits(const CMCSVBOARD& b, const std::vector<std::string>& tags) {
        std::vector<std::string> out;
        for (const auto& r : b._XACIRCUITRECS) {
            std::string s;
            for (const auto& t : tags) s += (s.empty() ? "" : "|") + r->GETVALUE(t);
            out.push_back(s);
        }
        return out;
    }
    // Stands in where no master data is read: the path does not exist and INIT is not called. The
    // dialog tests put one on a real file in its place.
    tamo::cables::OXKABELSTAMM master{"/nonexistent/CABLE.DBF"};
};

TEST_F(CmCsvEngine, ReadFileBuildsBoardsAndDropsACircuitBeforeTheFirst) {
    // The stream is a temporary and closes at the end of the statement, so the whole file is on
    // disk before READFILE opens it.
    std::ofstream(dir_ / "uk.csv", std::ios::binary) << kCmCsvFile;
    auto e = csv();
    ASSERT_TRUE(e->READFILE(path("uk.csv")));
    ASSERT_EQ(e->_XACSVBOARDS.size(), 2u);
    EXPECT_EQ(e->_XACSVBOARDS[0]->_XOREC->GETVALUE(CMCSV::KTAGBOARDNAME), "UV 1");
    // Values keep the spelling of the file, "05" with its zero and "r" in lower case, and lose
    // just the trailing blank. Making them comparable is left to the pairing.
    EXPECT_EQ(circuits(*e->_XACSVBOARDS[0], {"CABLE REF", "WAY NO", "PHASE"}),
              (std::vector<std::string>{"W1|05|r", "W2|6|3", "W3|9|B"}));
    EXPECT_TRUE(e->_XACSVBOARDS[1]->_XACIRCUITRECS.empty());
    std::ofstream(dir_ / "none.csv", std::ios::binary) << "nothing,here\r\n";
    // A file without a known heading gives FALSE, and the two boards of the earlier read are gone
    // as well, so stale boards cannot be mistaken for this file's.
    EXPECT_FALSE(e->READFILE(path("none.csv")));
    EXPECT_TRUE(e->_XACSVBOARDS.empty());
}

TEST_F(CmCsvEngine, CadBoardsCarryWayPhaseLengthsAndCurrents) {
    auto e = csv();
    ASSERT_TRUE(e->INITCADBOARDS(nullptr));
    ASSERT_EQ(e->_XACADBOARDS.size(), 2u);
    EXPECT_EQ(e->_XACADBOARDS[0]->_XOREC->GETVALUE("DIST BOARD"), "UV 1");
    EXPECT_EQ(e->_XACADBOARDS[0]->_XOREC->GETVALUE("OZ"), "01");
    EXPECT_EQ(e->_XACADBOARDS[0]->_XOREC->_XCRECID, "DISTBOARD");
    // Three-phase I = P / (sqrt 3 x U x cos phi): 4000 / (1.732 x 400 x 0.85) = 6.79;
    // single-phase I = P / U: 4000 / 230 = 17.39.
    EXPECT_EQ(circuits(*e->_XACADBOARDS[0], {"OZ", "WAY NO", "PHASE", "CABLE TYPE", "CORES X SIZE",
                                             "LENGTH TO FIRST FITTING", "LENGTH", "LOAD"}),
              (std::vector<std::string>{"010101|5|R|NYM-J|3x2.5|4.00|9.00|17.39", "010102|6|3|NYM-J|5x4|4.00|4.00|6.79",
                                        "010103|7|Y|||||", "010104|5|R|NYM-J|3x1.5|2.00|2.00|0.43"}));
    // A circuit without cables carries its OZ, way and phase only.
    EXPECT_EQ(e->_XACADBOARDS[0]->_XACIRCUITRECS[2]->_XATAGS.size(), 3u);
    // 230 W on 230 V gives 1.00.
    EXPECT_EQ(circuits(*e->_XACADBOARDS[1], {"WAY NO", "PHASE", "LOAD"}), std::vector<std::string>{"1|B|1.00"});
    // Left-out OZs are skipped.
    ASSERT_TRUE(e->INITCADBOARDS(nullptr, {"01"}));
    // The list of OZs names what is left out, so board 01 goes with its circuits. The second call
    // also replaces the boards of the first: one board is left, not three.
    ASSERT_EQ(e->_XACADBOARDS.size(), 1u);
    EXPECT_EQ(e->_XACADBOARDS[0]->_XOREC->GETVALUE("DIST BOARD"), "UV 2");
}

TEST_F(CmCsvEngine, AVoltageOrPowerFactorNotAboveZeroBuildsNothing) {
    struct Case {
        const char* tag;
        const char* value;
    };
    // One case each for zero, a negative number and a text that is no number.
    for (const auto& c : {Case{"1PVoltage", "0"}, Case{"3PVoltage", "-400"}, Case{"3PCosPhi", "abc"}}) {
        // Puts all three values right before one is spoilt, so that a refusal can be traced to the
        // tag of this case and not to the one before.
        for (const auto& [tag, good] : {std::pair{"1PVoltage", "230"}, {"3PVoltage", "400"}, {"3PCosPhi", "0.85"}})
            setup_->_XODEFAULTS->SETDEFAULT(tag, Value(good));
        setup_->_XODEFAULTS->SETDEFAULT(c.tag, Value(c.value));
        // Clears the boxes of the previous case, because exactly one is expected below. The answer
        // has to be waiting before INITCADBOARDS opens the box.
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        auto e = csv();
        EXPECT_FALSE(e->INITCADBOARDS(nullptr)) << c.tag;
        EXPECT_TRUE(e->_XACADBOARDS.empty()) << c.tag;
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u) << c.tag;
        EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text,
                  "Ungültige Spannung oder Leistungsfaktor in den Projektvorgaben (1PVoltage, 3PVoltage, 3PCosPhi).");
        EXPECT_NE(tamo::gui::test::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    }
}

TEST_F(CmCsvEngine, ALineWithoutStartCableStopsTheBuild) {
    // The line's single cable is renumbered from 0001 to 0002, so no cable of circuit 010102 is
    // its start any more.
    engine->lines["010102"].front()->_XCSORTNR = "0002";
    auto e = csv();
    EXPECT_FALSE(e->INITCADBOARDS(nullptr));
    // The build stops at the faulty circuit and keeps what it had: way 5, and way 6, whose record
    // was added before its cables were looked at. Ways 7 and the second 5 as well as board 02 are
    // not reached.
    ASSERT_EQ(e->_XACADBOARDS.size(), 1u);
    EXPECT_EQ(circuits(*e->_XACADBOARDS[0], {"WAY NO"}), (std::vector<std::string>{"5", "6"}));
}

TEST_F(CmCsvEngine, PairingByWayAsNumberAndPhaseIgnoringCase) {
    CMCSVBOARD b;
    // Two records share way 5 and phase R. The first in the list is the partner, so "first" is
    // expected and "second" is not found.
    b._XACIRCUITRECS = {cmCsvRec({{"WAY NO", "5"}, {"PHASE", "R"}, {"OZ", "first"}}),
                        cmCsvRec({{"WAY NO", "5"}, {"PHASE", "R"}, {"OZ", "second"}}),
                        cmCsvRec({{"WAY NO", "6"}, {"PHASE", "3"}, {"OZ", "three"}})};
    struct Case {
        const char* way;
        const char* phase;
        const char* oz;  // nullptr: no partner
    };
    // "05" and " 6" match as the numbers 5 and 6, and "r " matches R without regard to case or the
    // trailing blank. Both parts must agree: way 5 with phase Y has no partner, nor has way 7 with
    // R.
    for (const auto& c : {Case{"05", "r ", "first"}, Case{"5", "R", "first"}, Case{" 6", "3", "three"},
                          Case{"5", "Y", nullptr}, Case{"7", "R", nullptr}}) {
        const auto r = b.GETCIRCUITREC(c.way, c.phase);
        // A dash stands for "no partner" on both sides, so a null record and a found one go
        // through the same comparison.
        EXPECT_EQ(r ? r->GETVALUE("OZ") : std::string("-"), c.oz ? c.oz : "-") << c.way << c.phase;
    }
}

TEST_F(CmCsvEngine, ComparisonRowsImagesPerCriterion) {
    CmCsvListHost host;
    auto e = csv();
    e->SETUPLV(host.lv());
    EXPECT_EQ(host.lv().columnCount(), 9);
    CMCSVBOARD csvBoard, cadBoard;
    const std::vector<std::pair<std::string, std::string>> base = {{"WAY NO", "1"},
                                                                   {"PHASE", "R"},
                                                                   {"CABLE TYPE", "NYM-J"},
                                                                   {"CORES X SIZE", "3x2.5"},
                                                                   {"LENGTH TO FIRST FITTING", "4"},
                                                                   {"LENGTH", "9"},
                                                                   {"LOAD", "17.39"}};
    cadBoard._XACIRCUITRECS = {cmCsvRec(base)};
    // The CSV side has "4" and the CAD side "4.00". That the case without a difference still gives
    // state 2 shows that lengths are compared as numbers, not as texts.
    cadBoard._XACIRCUITRECS.front()->SETVALUE("LENGTH TO FIRST FITTING", "4.00");
    struct Case {
        const char* tag;  // the value that differs ("" for none)
        const char* value;
        int stateOn, stateOff;  // the CSV row's state with the criterion on, and with it alone off
    } cases[] = {
        {"", "", 2, 2},
        {"CABLE TYPE", "NYY", 3, 2},
        {"CORES X SIZE", "3x4", 3, 2},
        {"LENGTH TO FIRST FITTING", "4.5", 3, 2},
        {"LENGTH", "9.01", 3, 2},
        {"LOAD", "17.4", 3, 2},
    };
    for (const auto& c : cases) {
        // A new record for every case, so that one value differs from the base and no change is
        // carried over from the case before.
        auto rec = cmCsvRec(base, "CIRCUIT");
        if (*c.tag) rec->SETVALUE(c.tag, c.value);
        csvBoard._XACIRCUITRECS = {rec};
        // These tags stand in the order of BOARD2LV's five flags; the loop below relies on that to
        // switch off the flag that belongs to the differing value.
        const std::string tags[] = {"CABLE TYPE", "CORES X SIZE", "LENGTH TO FIRST FITTING", "LENGTH", "LOAD"};
        bool on[5] = {true, true, true, true, true};
        EXPECT_TRUE(e->BOARD2LV(&csvBoard, &cadBoard, host.lv(), on[0], on[1], on[2], on[3], on[4]));
        // One CSV circuit with a CAD board beside it takes three rows: the CSV row, the CAD row
        // and an empty one. Rows count from 1.
        ASSERT_EQ(host.lv().itemCount(), 3) << c.tag;
        EXPECT_EQ(host.lv().item(1)->stateImage, c.stateOn) << c.tag;
        // Only the criterion under test goes off. For the empty tag no name is equal, so all five
        // stay on and the state is 2 again.
        for (int i = 0; i < 5; ++i) on[i] = tags[i] != c.tag;
        EXPECT_TRUE(e->BOARD2LV(&csvBoard, &cadBoard, host.lv(), on[0], on[1], on[2], on[3], on[4]));
        EXPECT_EQ(host.lv().item(1)->stateImage, c.stateOff) << c.tag;
        // BOARD2LV leaves the CAD partner in the CSV record's cargo, and IMPORT later takes the
        // circuit to write from there. The cargo must hold exactly an OYCSVRECPTR, because
        // any_cast gives null for another type.
        const auto* cargo = std::any_cast<OYCSVRECPTR>(&rec->_XUCARGO);
        ASSERT_NE(cargo, nullptr);
        EXPECT_EQ(*cargo, cadBoard._XACIRCUITRECS.front());
    }
    // The group: CSV row with its record, CAD row and empty row without.
    const auto& lv = host.lv();
    EXPECT_EQ(lv.text(1, "CSV_SOURCE"), "CSV");
    EXPECT_EQ(lv.text(2, "CSV_SOURCE"), "CAD");
    EXPECT_EQ(lv.text(2, "CSV_LENGTH1"), "4.00");
    EXPECT_EQ(lv.text(3, "CSV_SOURCE"), "");
    EXPECT_NE(lv.itemRef(1)->columnValue("CSV_WAY"), nullptr);
    EXPECT_EQ(lv.itemRef(2)->columnValue("CSV_WAY"), nullptr);
    EXPECT_EQ(lv.itemRef(2)->stateImage, 0);
    EXPECT_EQ(lv.itemRef(3)->columnValue("CSV_WAY"), nullptr);

    // No partner: error state, "CAD" alone, the cargo cleared.
    csvBoard._XACIRCUITRECS.front()->SETVALUE("WAY NO", "2");
    EXPECT_TRUE(e->BOARD2LV(&csvBoard, &cadBoard, host.lv(), true, true, true, true, true));
    EXPECT_EQ(lv.item(1)->stateImage, 3);
    EXPECT_EQ(lv.text(2, "CSV_SOURCE"), "CAD");
    EXPECT_EQ(lv.text(2, "CSV_WAY"), "");
    EXPECT_FALSE(csvBoard._XACIRCUITRECS.front()->_XUCARGO.has_value());

    // One side alone: its circuits, each with an empty row; neither: nothing.
    EXPECT_TRUE(e->BOARD2LV(nullptr, &cadBoard, host.lv(), true, true, true, true, true));
    // With one side alone a circuit takes two rows, its own and the empty one, and its state is 2
    // because there is nothing it could differ from.
    ASSERT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.text(1, "CSV_SOURCE"), "CAD");
    EXPECT_EQ(lv.item(1)->stateImage, 2);
    EXPECT_TRUE(e->BOARD2LV(&csvBoard, nullptr, host.lv(), true, true, true, true, true));
    EXPECT_EQ(lv.text(1, "CSV_SOURCE"), "CSV");
    EXPECT_TRUE(e->BOARD2LV(nullptr, nullptr, host.lv(), true, true, true, true, true));
    EXPECT_EQ(lv.itemCount(), 0);
}

TEST_F(CmCsvEngine, ExportGivesTheGoldenBytes) {
    auto e = csv();
    ASSERT_TRUE(e->INITCADBOARDS(nullptr));
    // A first circuit without cables gives its way, phase and three empty fields.
    auto& board = *e->_XACADBOARDS[0];
    // Way 7, which has no cables, moves to the front, and way 5 takes its place as the third. The
    // headings must come out complete even though the first record lacks the length and load tags.
    std::swap(board._XACIRCUITRECS[0], board._XACIRCUITRECS[2]);
    ASSERT_TRUE(e->EXPORTCSV(board, path("CADEXPORT.CSV")));
    // Every filled line ends with a comma before the line break, and a circuit without cables
    // keeps its empty fields, so the columns stay aligned. The type and size are not exported.
    EXPECT_EQ(tamo::testsupport::readAll(dir_ / "CADEXPORT.CSV"),
              "DIST BOARD,\r\n"
              "UV 1,\r\n"
              "\r\n"
              "WAY NO,PHASE,LENGTH TO FIRST FITTING,LENGTH,LOAD,\r\n"
              "7,Y,,,,\r\n"
              "6,3,4.00,4.00,6.79,\r\n"
              "5,R,4.00,9.00,17.39,\r\n"
              "5,R,2.00,2.00,0.43,\r\n");
    // A folder standing where the file goes: FALSE.
    sfs::create_directories(dir_ / "taken.csv");
    EXPECT_FALSE(e->EXPORTCSV(board, path("taken.csv")));
}

// ---- the take-over into the cable table and the master data

namespace {

// A cable row as the tests compare it. The defaulted equality covers all five fields, so a row of
// the wrong system or line counts as a difference just as a wrong type does.
struct CmCsvCableRow {
    std::string sys, line, knr, type, dim;
    bool operator==(const CmCsvCableRow&) const = default;
};

// Lets a failed comparison print readable rows such as 005/0101/0001:OLD/1x1.
std::ostream& operator<<(std::ostream& os, const CmCsvCableRow& r) {
    return os << r.sys << "/" << r.line << "/" << r.knr << ":" << r.type << "/" << r.dim;
}

// The master data's rows as a reader that is not ours sees them: "TYPE|DIM".
std::vector<std::string> cmCsvDbfreadRows(const std::string& file) {
    // Reading through Python's dbfread checks that the written file is a valid table for other
    // programs as well. An empty field may arrive as None, which the "or ''" turns into an empty
    // text.
    return readback::pythonLines(
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1]):\n"
        "  print((r['KABEL_ART'] or '').strip() + '|' + (r['KABEL_DIM'] or '').strip())\n",
        {file});
}

}  // namespace

// Works on real tables in the test folder, unlike the in-memory project above, because the import
// is judged by what the files hold afterwards.
class CmCsvImport : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rows({{"IN-0001", "005", "0101", "0001"},
              {"IN-0001", "005", "0101", "0002"},
              {"IN-0002", "005", "0101", "0003"},
              {"IN-0001", "005", "0102", "0001"},
              {"IN-0001", "006", "0101", "0001"}});
        dbf::Table t;
        ASSERT_TRUE(t.open(path("CMDATA.DBF")));
        // Gives all cables the same old type and size, so that a changed row stands out from an
        // untouched one. Each record is committed by itself.
        for (t.goTop(); !t.eof(); t.skip()) {
            EXPECT_TRUE(t.putString("KABEL_ART", "OLD"));
            EXPECT_TRUE(t.putString("KABEL_DIM", "1x1"));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The master table has to exist before INIT reads it, and the engine is opened after the
        // preparing handle on the cable table has been closed.
        cmCsvMasterTable(path("CABLE.DBF"));
        master = std::make_unique<tamo::cables::OXKABELSTAMM>(path("CABLE.DBF"));
        master->INIT();
        e = engine();
        e->_XOOBS(structure({{"01", "UV 1"}, {"0101", "Licht 5R"}, {"0102", "Herd 6RYB"}}));
        tamo::gui::test::setActive(true);
    }
    // Reads through a handle of its own, so it sees what reached the table and not what the engine
    // holds in memory. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::vector<CmCsvCableRow> cableRows() {
        dbf::Table t;
        std::vector<CmCsvCableRow> out;
        EXPECT_TRUE(t.open(path("CMDATA.DBF")));
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back({t.getString("SYSNR", true), t.getString("LINENR", true), t.getString("KNR", true),
                           t.getString("KABEL_ART", true), t.getString("KABEL_DIM", true)});
        return out;
    }
    // Both are held by pointer so that the tests that restore the files can close them first. The
    // engine is also kept in engines_, so that list must be cleared too before its tables are
    // released.
    std::unique_ptr<tamo::cables::OXKABELSTAMM> master;
    std::shared_ptr<OXCM> e;
};

TEST_F(CmCsvImport, WritesTypeAndSizeOfPairedCircuitsOnlyAndAddsUnknownOnesToTheMasterData) {
    CMCSVBOARD csvBoard, cadBoard;
    const auto cad1 = cmCsvRec({{"OZ", "0101"}, {"WAY NO", "5"}, {"PHASE", "R"}});
    const auto cad2 = cmCsvRec({{"OZ", "0102"}, {"WAY NO", "6"}, {"PHASE", "3"}});
    cadBoard._XACIRCUITRECS = {cad1, cad2};
    const auto paired = cmCsvRec(
        {{"WAY NO", "5"}, {"PHASE", "R"}, {"CABLE TYPE", "NYY-J"}, {"CORES X SIZE", "5x16"}, {"LENGTH", "99"}},
        "CIRCUIT");
    // The cargo is set by hand here in place of a run of BOARD2LV.
    paired->_XUCARGO = cad1;
    const auto alone = cmCsvRec({{"WAY NO", "8"}, {"CABLE TYPE", "XX"}, {"CORES X SIZE", "1x2"}}, "CIRCUIT");
    const auto unmarked = cmCsvRec({{"WAY NO", "6"}, {"CABLE TYPE", "ZZ"}, {"CORES X SIZE", "9x9"}}, "CIRCUIT");
    unmarked->_XUCARGO = cad2;
    csvBoard._XACIRCUITRECS = {paired, alone, unmarked};
    CMCSV engineCsv(*e, *master);
    // A circuit must be both in the passed list and paired to be written. "alone" is in the list
    // but has no partner; "unmarked" has a partner but is not in the list. Just "paired" passes
    // both conditions.
    EXPECT_TRUE(engineCsv.IMPORT(&csvBoard, &cadBoard, {paired, alone}));
    EXPECT_EQ(cableRows(), (std::vector<CmCsvCableRow>{{"005", "0101", "0001", "NYY-J", "5x16"},
                                                       {"005", "0101", "0002", "NYY-J", "5x16"},
                                                       {"005", "0101", "0003", "NYY-J", "5x16"},
                                                       {"005", "0102", "0001", "OLD", "1x1"},
                                                       {"006", "0101", "0001", "OLD", "1x1"}}));
    // NYY-J 5x16 is added once although three cables received it, and the two circuits that were
    // not written add nothing.
    EXPECT_EQ(cmCsvDbfreadRows(path("CABLE.DBF")), (std::vector<std::string>{"NYM-J|3x1.5", "NYY-J|5x16"}));
    EXPECT_TRUE(tamo::gui::test::shownBoxes().empty());
}

// Each write of the take-over fails in turn, as a disk that fills there and
// as one I/O error: the cables and the master data stay wholly as they were
// or wholly imported, and the box names the file and why.
TEST_F(CmCsvImport, EveryWriteFailsInTurnAndTheTablesAreWhollyOldOrWhollyNew) {
    CMCSVBOARD csvBoard, cadBoard;
    const auto cad1 = cmCsvRec({{"OZ", "0101"}, {"WAY NO", "5"}, {"PHASE", "R"}});
    const auto cad2 = cmCsvRec({{"OZ", "0102"}, {"WAY NO", "6"}, {"PHASE", "3"}});
    cadBoard._XACIRCUITRECS = {cad1, cad2};
    const auto first = cmCsvRec({{"WAY NO", "5"}, {"CABLE TYPE", "NYY-J"}, {"CORES X SIZE", "5x16"}}, "CIRCUIT");
    first->_XUCARGO = cad1;
    // The type and size are already in the master data, so this circuit changes cables while the
    // first one changes the master data as well. Both kinds of write are thus in the run.
    const auto second = cmCsvRec({{"WAY NO", "6"}, {"CABLE TYPE", "NYM-J"}, {"CORES X SIZE", "3x1.5"}}, "CIRCUIT");
    second->_XUCARGO = cad2;
    csvBoard._XACIRCUITRECS = {first, second};
    // The tree is kept before the engine goes, since each run below builds a new engine and needs
    // it again.
    const auto tree = e->_XOOBS();
    // All handles on the tables are closed before the loop, which puts files back between runs.
    // Resetting e is not enough while engines_ still holds the engine.
    e.reset();
    master.reset();
    engines_.clear();
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        // Raised at the start of each run, so the first run has n = 0 and goes through without a
        // failure; the second then fails call 1, the third call 2, and so on.
        long n = -1;
        const auto counts = testsupport::faultLoop(
            dir_.string(), error, onwards,
            [&, e = error, o = onwards] {
                // The tables open with room; the failures count from the take-over on.
                ++n;
                // A failure armed by the run before must not hit the opening of the tables; just
                // the calls of the import itself are to be counted.
                tamo::fs::clearFault();
                tamo::gui::test::reset();
                tamo::gui::test::setActive(true);
                // Boxes of later failed writes are answered OK.
                tamo::gui::test::setFailureHandler([](const std::string&) {});
                // Handles opened anew on the tables put back, as the next take-over does.
                auto stamm = std::make_unique<tamo::cables::OXKABELSTAMM>(path("CABLE.DBF"));
                stamm->INIT();
                auto cables = engine();
                cables->_XOOBS(tree);
                testsupport::RunAnswer a;
                {
                    // The inner block ends the CMCSV object before the engine and the master data
                    // it was built on are released.
                    CMCSV engineCsv(*cables, *stamm);
                    // Inside this lambda e is the error number, not the fixture's engine. A count
                    // of 1 fails the nth call alone, and -1 fails it and those after it, as on a
                    // disk that stays full.
                    if (n > 0) tamo::fs::failCalls(e, n, o ? -1 : 1);
                    a.ok = engineCsv.IMPORT(&csvBoard, &cadBoard, {first, second});
                }
                // The handles are closed before the run ends, so that the state compared
                // afterwards is that of the files and the next run can put them back.
                cables.reset();
                stamm.reset();
                engines_.clear();
                a.box = testsupport::boxesSince(0);
                return a;
            },
            [](std::map<std::string, std::string>& state) {
                // Undoing in place moves the indexes' update counter on, never
                // back, so that handles open elsewhere read them anew.
                for (auto& [name, bytes] : state)
                    if (name.rfind("CMDATA.IX", 0) == 0 && bytes.size() > 4) bytes[2] = bytes[3] = 0;
            });
        testsupport::printFaultLoop("cable CSV import", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that tested nothing: an import of two circuits and a new master
        // row needs more than three failing calls.
        EXPECT_GT(counts.failedCalls, 3);
        // These counters must all stay at zero, added up in one check: tables left half changed or
        // empty, failures answered as success, and boxes that do not name the file and the reason.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

// The master data in the data folder, outside the cables' folder: each
// write of the take-over fails in turn, and the cables and the master data
// are both wholly as they were or both wholly imported, never one without
// the other; a failed run says so with the file and why.
TEST_F(CmCsvImport, MasterDataInTheDataFolderChangesInStepWithTheCables) {
    namespace d = testsupport::faultloop_detail;
    // The cables and their master data lie in two folders here, so undoing within one folder
    // cannot be enough to keep them in step.
    const sfs::path data = dir_ / "cabledata";
    sfs::create_directories(data);
    cmCsvMasterTable((data / "CABLE.DBF").string());
    CMCSVBOARD csvBoard, cadBoard;
    const auto cad1 = cmCsvRec({{"OZ", "0101"}, {"WAY NO", "5"}, {"PHASE", "R"}});
    cadBoard._XACIRCUITRECS = {cad1};
    const auto first = cmCsvRec({{"WAY NO", "5"}, {"CABLE TYPE", "NYY-J"}, {"CORES X SIZE", "5x16"}}, "CIRCUIT");
    first->_XUCARGO = cad1;
    csvBoard._XACIRCUITRECS = {first};
    const auto tree = e->_XOOBS();
    e.reset();
    master.reset();
    engines_.clear();
    const auto state = [&](const sfs::path& folder) {
        auto f = d::snapshot(folder.string());
        // Undoing in place moves the indexes' update counter on, never back.
        for (auto& [name, bytes] : f)
            if (name.rfind("CMDATA.IX", 0) == 0 && bytes.size() > 4) bytes[2] = bytes[3] = 0;
        return f;
    };
    // One complete import with new handles; n = 0 runs without a failure. The engine and the
    // master data are closed again before it returns, so the caller may compare and restore the
    // files.
    const auto once = [&](int error, long n, bool onwards, std::string& box) {
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::setFailureHandler([](const std::string&) {});
        auto stamm = std::make_unique<tamo::cables::OXKABELSTAMM>((data / "CABLE.DBF").string());
        stamm->INIT();
        auto cables = engine();
        cables->_XOOBS(tree);
        bool ok = false;
        {
            CMCSV engineCsv(*cables, *stamm);
            // Forgets a write failure noted earlier, so that the reason in a box belongs to this
            // run. The failure is armed last, after the tables have been opened.
            tamo::fs::clearWriteFailure();
            if (n > 0) tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            ok = engineCsv.IMPORT(&csvBoard, &cadBoard, {first});
        }
        cables.reset();
        stamm.reset();
        engines_.clear();
        box = testsupport::boxesSince(0);
        return ok;
    };
    // Two kinds of copies are needed: the exact bytes to put the files back, and the states with
    // the index counter blanked to compare them. Restoring from the blanked ones would change the
    // indexes.
    const auto oldCables = d::snapshot(dir_.string()), oldMaster = d::snapshot(data.string());
    const auto oldCablesState = state(dir_), oldMasterState = state(data);
    std::string box;
    // A run without a failure supplies the picture of "wholly imported" that the later runs are
    // measured against.
    ASSERT_TRUE(once(0, 0, false, box)) << box;
    const auto newCables = state(dir_), newMaster = state(data);
    // If either folder were the same before and after, old and new could not be told apart and the
    // checks below would pass for nothing.
    ASSERT_FALSE(d::sameFiles(newMaster, oldMasterState));
    ASSERT_FALSE(d::sameFiles(newCables, oldCablesState));
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const std::string reason = tamo::app::writeFailureReason(error);
        long failed = 0, n = 1;
        // Fails the first call, then the second, and so on until a run needs fewer than n calls
        // and no failure is injected. The bound of 1000 merely stops a loop that does not come to
        // an end.
        for (; n < 1000; ++n) {
            d::restore(dir_.string(), oldCables);
            d::restore(data.string(), oldMaster);
            const bool ok = once(error, n, onwards, box);
            // Taken before the failure is cleared and before the recovery writes, so it tells
            // whether this import was hit.
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            // The recovery runs with the failure gone, as at a later opening, and the states are
            // compared after it. Both folders need it because each holds its own tables.
            tamo::app::recoverTableSets(dir_.string());
            tamo::app::recoverTableSets(data.string());
            const auto cablesNow = state(dir_), masterNow = state(data);
            const bool cablesNew = d::sameFiles(cablesNow, newCables), masterNew = d::sameFiles(masterNow, newMaster);
            const bool cablesOld = d::sameFiles(cablesNow, oldCablesState);
            const bool masterOld = d::sameFiles(masterNow, oldMasterState);
            // No call was hit, so n has passed the last write of the import. The result must be
            // success with both sides new, and the loop is done.
            if (injected == 0) {
                EXPECT_TRUE(ok) << box;
                EXPECT_TRUE(cablesNew && masterNew) << n;
                break;
            }
            // An injected failure may still end in success, but then both the cables and the
            // master data must be the new ones.
            if (ok) {
                EXPECT_TRUE(cablesNew && masterNew) << "at call " << n << ": answered as success";
                continue;
            }
            ++failed;
            EXPECT_TRUE(cablesOld && masterOld) << "at call " << n << ": cables " << (cablesOld ? "old" : "not old")
                                                << ", master data " << (masterOld ? "old" : "not old");
            // No kept copy of the master table may be left beside it after a failed import.
            EXPECT_FALSE(sfs::exists(data / "CABLE.DBF.csvkeep")) << n;
            // The slash stands for the path of the file in the box; the reason is the text that
            // belongs to this error number.
            EXPECT_TRUE(box.find('/') != std::string::npos && box.find(reason) != std::string::npos)
                << "at call " << n << ": " << box;
        }
        // Reaching 1000 would mean the loop ran out instead of finding a run without a failure.
        EXPECT_LT(n, 1000);
        std::printf("cable CSV import, master data in the data folder (%s): %ld calls failed in turn\n",
                    error == EIO ? "EIO" : "ENOSPC", failed);
        EXPECT_GT(failed, 3);
    }
}

TEST_F(CmCsvImport, EmptyCellsKeepWhatTheCablesHold) {
    CMCSVBOARD csvBoard, cadBoard;
    const auto cad1 = cmCsvRec({{"OZ", "0101"}});
    cadBoard._XACIRCUITRECS = {cad1};
    const auto rec = cmCsvRec({{"WAY NO", "5"}, {"CABLE TYPE", ""}, {"CORES X SIZE", "2x2"}}, "CIRCUIT");
    rec->_XUCARGO = cad1;
    CMCSV engineCsv(*e, *master);
    EXPECT_TRUE(engineCsv.IMPORT(&csvBoard, &cadBoard, {rec}));
    // The empty type leaves OLD in place while the size changes from 1x1 to 2x2: the two cells are
    // taken over independently.
    EXPECT_EQ(cableRows().front(), (CmCsvCableRow{"005", "0101", "0001", "OLD", "2x2"}));
    // A record without a type adds no entry to the master data, so neither an empty type nor OLD
    // with the new size turns up there.
    EXPECT_EQ(cmCsvDbfreadRows(path("CABLE.DBF")), std::vector<std::string>{"NYM-J|3x1.5"});
}

// ---- the dialog

class CmCsvDialogTest : public CmCsvEngine {
protected:
    // Replaces the base's unread master data with one on a real table, because the import button
    // writes to it. INIT must follow the creation of the file and come before a dialog is opened.
    void SetUp() override {
        CmCsvEngine::SetUp();
        cmCsvMasterTable(path("CABLE.DBF"));
        master = tamo::cables::OXKABELSTAMM(path("CABLE.DBF"));
        master.INIT();
        std::ofstream(dir_ / "uk.csv", std::ios::binary) << kCmCsvFile;
        stored.clear();
        // Puts the remembered CSV folder under the test's control: reading gives a fixed folder,
        // and writing is recorded in stored. The second link holds this fixture, so TearDown has
        // to remove it before the fixture goes.
        tamo::cables::setCsvLastPathLinks({[] { return std::string("/last/csv/"); },
                                           [this](const std::string& folder) {
                                               stored.push_back(folder);
                                               return true;
                                           }});
    }
    void TearDown() override {
        tamo::cables::setCsvLastPathLinks({});
        CmCsvEngine::TearDown();
    }
    std::unique_ptr<tamo::cables::CMCSVDIALOG> open() {
        return std::make_unique<tamo::cables::CMCSVDIALOG>(nullptr, false, *engine, master, &docs);
    }
    // Picks the entry as the user's click does.
    static void pick(tamo::cables::CMCSVDIALOG& d, const char* list, int no) {
        // Entries count from 1 and the first is "<ohne>", so board UV 1 is entry 2 and UV 2 is
        // entry 3. The event is what makes the dialog follow the new entry.
        auto& lb = d.get<tamo::gui::ListBox>(list);
        lb.setCurrentItemNo(no);
        lb.notify(tamo::gui::Event::SelectionChanged);
    }
    static void load(tamo::cables::CMCSVDIALOG& d, const std::string& file) {
        // The file answer must be queued before the press, because the file dialog is answered
        // while the press runs.
        tamo::gui::test::queueFileAnswer({file});
        d.press("PBLOADCSV");
    }
    static tamo::gui::ListView& rows(tamo::cables::CMCSVDIALOG& d) { return d.get<tamo::gui::ListView>("LVDATA"); }
    static std::vector<std::string> column(tamo::cables::CMCSVDIALOG& d, const char* col) {
        std::vector<std::string> out;
        for (int r = 1; r <= rows(d).itemCount(); ++r) out.push_back(rows(d).text(r, col));
        return out;
    }
    // With state set it gives the result of the comparison, 2 for agreement and 3 for a
    // difference; otherwise the mark, 2 for marked and 1 for unmarked. CAD rows beside a CSV row
    // and empty rows have 0 in both.
    static std::vector<int> images(tamo::cables::CMCSVDIALOG& d, bool state) {
        std::vector<int> out;
        for (int r = 1; r <= rows(d).itemCount(); ++r)
            out.push_back(state ? rows(d).itemRef(r)->stateImage : rows(d).itemRef(r)->image);
        return out;
    }
    static bool enabled(tamo::cables::CMCSVDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    std::vector<std::string> stored;
};

TEST_F(CmCsvDialogTest, OpensOnNoBoardsWithTheChecksOnAndButtonsFollowTheBoards) {
    auto d = open();
    EXPECT_EQ(d->caption(), "CSV Manager");
    const auto& csvLb = d->get<tamo::gui::ListBox>("LBCSV");
    const auto& cadLb = d->get<tamo::gui::ListBox>("LBCAD");
    ASSERT_EQ(csvLb.itemCount(), 1);
    EXPECT_EQ(csvLb.itemText(1), "<ohne>");
    EXPECT_EQ(csvLb.currentItemNo(), 1);
    ASSERT_EQ(cadLb.itemCount(), 3);
    EXPECT_EQ(cadLb.itemText(1), "<ohne>");
    EXPECT_EQ(cadLb.itemText(2), "UV 1");
    EXPECT_EQ(cadLb.currentItemNo(), 1);
    for (const char* cb : {"CBCABLETYPE", "CBCABLEDIM", "CBLENGTH1", "CBLENGTH", "CBLOAD"})
        EXPECT_TRUE(d->get<tamo::gui::CheckBox>(cb).isChecked()) << cb;
    EXPECT_EQ(rows(*d).itemCount(), 0);
    struct Case {
        int csv, cad;
        bool import, exportCsv;
    };
    load(*d, path("uk.csv"));
    // The import needs a board on both sides, while the export needs just the CAD board: entries 1
    // and 2 enable the export alone, 2 and 2 enable both.
    for (const auto& c :
         {Case{1, 1, false, false}, Case{1, 2, false, true}, Case{2, 1, false, false}, Case{2, 2, true, true}}) {
        pick(*d, "LBCSV", c.csv);
        pick(*d, "LBCAD", c.cad);
        EXPECT_EQ(enabled(*d, "PBIMPORTCM"), c.import) << c.csv << c.cad;
        EXPECT_EQ(enabled(*d, "PBEXPORTCSV"), c.exportCsv) << c.csv << c.cad;
    }
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(d->savePng(dir + "/CMCSVWIN.png"));
}

TEST_F(CmCsvDialogTest, LoadStoresItsFolderAndLeavesNoCsvBoardCurrent) {
    auto d = open();
    pick(*d, "LBCAD", 2);
    pick(*d, "LBCSV", 1);
    load(*d, path("uk.csv"));
    const auto& req = tamo::gui::test::fileRequests().back();
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.initialDir, "/last/csv/");
    EXPECT_EQ(req.filters, (std::vector<std::pair<std::string, std::string>>{{"CSV (Comma delimited)", "*.CSV"}}));
    // The folder is stored with its closing slash and without the file name.
    EXPECT_EQ(stored, std::vector<std::string>{dir_.string() + "/"});
    const auto& csvLb = d->get<tamo::gui::ListBox>("LBCSV");
    ASSERT_EQ(csvLb.itemCount(), 3);
    EXPECT_EQ(csvLb.itemText(2), "UV 1");
    // After loading, "<ohne>" is current again even though there are boards to choose from, so a
    // CSV board has to be picked before anything is compared.
    EXPECT_EQ(csvLb.currentItemNo(), 1);
    EXPECT_EQ(d->currentBoard(), nullptr);
    // The current CAD board's circuits alone.
    EXPECT_EQ(column(*d, "CSV_SOURCE"), (std::vector<std::string>{"CAD", "", "CAD", "", "CAD", "", "CAD", ""}));
    // A cancelled dialog changes nothing.
    tamo::gui::test::queueFileAnswer({});
    d->press("PBLOADCSV");
    // The queued empty answer stands for Cancel: still one stored folder, and the list keeps
    // "<ohne>" and its two boards.
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(csvLb.itemCount(), 3);
}

TEST_F(CmCsvDialogTest, ACsvBoardAloneListsItsCircuitsAllMarked) {
    auto d = open();
    load(*d, path("uk.csv"));
    pick(*d, "LBCSV", 2);
    EXPECT_EQ(column(*d, "CSV_SOURCE"), (std::vector<std::string>{"CSV", "", "CSV", "", "CSV", ""}));
    // The way is shown as the file spells it, "05" and not 5, although the pairing compares
    // numbers.
    EXPECT_EQ(column(*d, "CSV_WAY"), (std::vector<std::string>{"05", "", "6", "", "9", ""}));
    EXPECT_EQ(images(*d, false), (std::vector<int>{2, 0, 2, 0, 2, 0}));
    EXPECT_FALSE(enabled(*d, "PBIMPORTCM"));
}

TEST_F(CmCsvDialogTest, ACheckShowsOnlyAfterUpdateOrAnotherBoardAndMarksFollowTheButtons) {
    auto d = open();
    load(*d, path("uk.csv"));
    pick(*d, "LBCAD", 2);
    pick(*d, "LBCSV", 2);
    // 05/r pairs with 5R (NYM-J, 3x2.5, 4, 9, 17.39): OK; 6/3 differs in
    // type alone; 9/B has no partner.
    EXPECT_EQ(column(*d, "CSV_SOURCE"),
              (std::vector<std::string>{"CSV", "CAD", "", "CSV", "CAD", "", "CSV", "CAD", ""}));
    EXPECT_EQ(images(*d, true), (std::vector<int>{2, 0, 0, 3, 0, 0, 3, 0, 0}));
    // Rows 1 and 4 unmarked by the selection; the CAD row 2 is left alone.
    rows(*d).deselectAll();
    // Row 2 is a CAD row and carries no mark. It is selected together with rows 1 and 4 to show
    // that the button passes over it.
    for (int r : {1, 2, 4}) rows(*d).selectItem(r);
    rows(*d).notify(tamo::gui::Event::SelectionChanged);
    d->press("PBUNMARK");
    EXPECT_EQ(images(*d, false), (std::vector<int>{1, 0, 0, 1, 0, 0, 2, 0, 0}));
    // Pressing the boxes turns the type and size criteria off, but the list keeps its old states
    // until PBUPDATE. Way 6 differs in the type alone, so its row 4, index 3 here, then goes from
    // 3 to 2.
    for (const char* cb : {"CBCABLETYPE", "CBCABLEDIM"}) d->get<tamo::gui::CheckBox>(cb).press();
    EXPECT_EQ(images(*d, true)[3], 3);
    d->press("PBUPDATE");
    EXPECT_EQ(images(*d, true)[3], 2);
    EXPECT_EQ(images(*d, false), (std::vector<int>{1, 0, 0, 1, 0, 0, 2, 0, 0}));  // the marks stay
    // Another board marks every row again.
    pick(*d, "LBCAD", 3);
    // Going to UV 2 and back fills the list anew. The marks belong to that filling, so the ones
    // taken away above are set again, unlike after PBUPDATE.
    pick(*d, "LBCAD", 2);
    EXPECT_EQ(images(*d, false), (std::vector<int>{2, 0, 0, 2, 0, 0, 2, 0, 0}));
    d->press("PBUNMARKALL");
    EXPECT_EQ(images(*d, false), (std::vector<int>{1, 0, 0, 1, 0, 0, 1, 0, 0}));
    rows(*d).deselectAll();
    rows(*d).selectItem(7);
    rows(*d).notify(tamo::gui::Event::SelectionChanged);
    d->press("PBMARK");
    // GETRECS gives the records of the marked rows, here row 7 alone, which is way 9 without a
    // partner. Being unpaired does not keep a row from being marked.
    EXPECT_EQ(d->GETRECS().size(), 1u);
    EXPECT_EQ(d->GETRECS().front()->GETVALUE("WAY NO"), "9");
}

TEST_F(CmCsvDialogTest, ImportNeedsMarksKeepsThemAndSetsTheFlag) {
    auto d = open();
    load(*d, path("uk.csv"));
    pick(*d, "LBCAD", 2);
    pick(*d, "LBCSV", 2);
    d->press("PBUNMARKALL");
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    d->press("PBIMPORTCM");
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text, "Kein(e) Stromkreis(e) markiert");
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_FALSE(d->_XLIMPORT);
    // Rows 1 (paired) and 4 (paired, NYY 5x4) marked; 7 has no partner.
    rows(*d).deselectAll();
    // Row 7 is marked with the others and then unmarked again, so the import below gets just the
    // two paired circuits, ways 5 and 6.
    for (int r : {1, 4, 7}) rows(*d).selectItem(r);
    rows(*d).notify(tamo::gui::Event::SelectionChanged);
    d->press("PBMARK");
    rows(*d).deselectAll();
    rows(*d).selectItem(7);
    rows(*d).notify(tamo::gui::Event::SelectionChanged);
    d->press("PBUNMARK");
    d->press("PBIMPORTCM");
    EXPECT_TRUE(d->_XLIMPORT);
    // No answer is queued for the second press; the count stays at the one box from before, so a
    // successful import shows none.
    EXPECT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    // The marks and the current CAD board come through the import unchanged, so the user can go on
    // from the same place.
    EXPECT_EQ(images(*d, false), (std::vector<int>{2, 0, 0, 2, 0, 0, 1, 0, 0}));
    EXPECT_EQ(d->get<tamo::gui::ListBox>("LBCAD").currentItemNo(), 2);
    ASSERT_NE(d->currentCadBoard(), nullptr);
    // NYM-J with the new size 3x2.5 joins the type already there, and NYY is new, which gives two
    // types and not three. They are sorted because their order is not what is tested, and trimmed
    // because the field may be padded.
    std::vector<std::string> types;
    for (const auto& t : master._XAKABELARTEN) types.push_back(cmTrimForTest(t->_XCKABEL_ART));
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<std::string>{"NYM-J", "NYY"}));
}

TEST_F(CmCsvDialogTest, ExportWritesTheCurrentCadBoardAndReportsAFailure) {
    auto d = open();
    // Entry 3 is UV 2 with its single circuit, one cable of 3.0, so the length to the first
    // fitting and the whole length are both 3.00.
    pick(*d, "LBCAD", 3);
    tamo::gui::test::queueFileAnswer({path("out.csv")});
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    d->press("PBEXPORTCSV");
    const auto& req = tamo::gui::test::fileRequests().back();
    EXPECT_EQ(req.kind, "save");
    EXPECT_EQ(req.caption, "CSV Export");
    EXPECT_EQ(req.fileName, "CADEXPORT.CSV");
    EXPECT_EQ(req.initialDir, "/last/csv/");
    EXPECT_TRUE(req.overwritePrompt);
    EXPECT_TRUE(req.createPrompt);
    // The export opens in the remembered folder but does not store its own; that is done by
    // loading alone.
    EXPECT_TRUE(stored.empty());
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[0].text, "Export-Datei " + path("out.csv") + " erzeugt.");
    EXPECT_EQ(
        tamo::testsupport::readAll(dir_ / "out.csv"),
        "DIST BOARD,\r\nUV 2,\r\n\r\nWAY NO,PHASE,LENGTH TO FIRST FITTING,LENGTH,LOAD,\r\n1,B,3.00,3.00,1.00,\r\n");
    // A folder of that name makes the file impossible to create whatever the user's rights are,
    // which gives a dependable failure.
    sfs::create_directories(dir_ / "taken.csv");
    tamo::gui::test::queueFileAnswer({path("taken.csv")});
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    d->press("PBEXPORTCSV");
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[1].text, "Kann Datei " + path("taken.csv") + " nicht erzeugen.");
    EXPECT_NE(tamo::gui::test::shownBoxes()[1].caption.find("Fehler"), std::string::npos);
}

TEST_F(CmCsvDialogTest, EndClosesWithZero) {
    auto d = open();
    d->press("PBEND");
    EXPECT_EQ(d->_XSIRC, 0);
}

TEST_F(CmCsvImport, ALockedRecordKeepsItsValuesAndATooLongTypeIsRefusedNotCut) {
    CMCSVBOARD csvBoard, cadBoard;
    const auto cad1 = cmCsvRec({{"OZ", "0101"}});
    const auto cad2 = cmCsvRec({{"OZ", "0102"}});
    cadBoard._XACIRCUITRECS = {cad1, cad2};
    const auto locked = cmCsvRec({{"CABLE TYPE", "NYY-J"}, {"CORES X SIZE", "5x6"}}, "CIRCUIT");
    locked->_XUCARGO = cad1;
    const auto tooLong = cmCsvRec({{"CABLE TYPE", std::string(60, 'T')}, {"CORES X SIZE", "5x6"}}, "CIRCUIT");
    tooLong->_XUCARGO = cad2;
    // Another process locks the first cable record. Waiting for its answer 'L' makes sure the lock
    // is held before the import starts.
    const auto child = holdFirstCableRecord();
    ASSERT_EQ(child->answer(), 'L');
    // The answers are used in the order of the boxes: first the question about the locked record,
    // then the message about the type that is too long.
    tamo::gui::test::queueAnswer(tamo::gui::IDNO);  // no retry
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);  // the refused type
    CMCSV engineCsv(*e, *master);
    EXPECT_FALSE(engineCsv.IMPORT(&csvBoard, &cadBoard, {locked, tooLong}));
    child->release();
    EXPECT_EQ(cableRows(), (std::vector<CmCsvCableRow>{{"005", "0101", "0001", "OLD", "1x1"},
                                                       {"005", "0101", "0002", "NYY-J", "5x6"},
                                                       {"005", "0101", "0003", "NYY-J", "5x6"},
                                                       {"005", "0102", "0001", "OLD", "1x1"},
                                                       {"006", "0101", "0001", "OLD", "1x1"}}));
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(tamo::gui::test::shownBoxes()[1].text,
              "Kabeltyp oder Querschnitt ist zu lang: " + std::string(60, 'T') + " 5x6");
    // The master data gets the type of the written circuit only, and is saved.
    EXPECT_EQ(cmCsvDbfreadRows(path("CABLE.DBF")), (std::vector<std::string>{"NYM-J|3x1.5", "NYY-J|5x6"}));
}

TEST_F(CmCsvImport, CableMappingFileEntriesInOrder) {
    // The mapping file is looked for in the cable folder of the current table directories, which
    // need not exist yet in a test.
    const auto folder = sfs::path(tamo::data::currentTableCheckDirs().cable);
    sfs::create_directories(folder);
    std::ofstream(folder / "CSVCABLE.INI", std::ios::binary)
        << "[CABLE]\r\nHowMany=2\r\nCable1_TypeCSV=PVC\r\nCable1_TypeCAD=NYM-J\r\nCable1_DimCSV=2.5\r\n"
           "Cable1_DimCAD=3x2.5\r\nCable2_TypeCSV=SWA\r\n";
    // Constructing the object reads the file, so it must come after the file has been written.
    const tamo::cables::CMCSVCABLES cables;
    ASSERT_EQ(cables._XACABLES.size(), 2u);
    EXPECT_EQ(cables._XACABLES[0]._XCTYPECSV, "PVC");
    EXPECT_EQ(cables._XACABLES[0]._XCTYPECAD, "NYM-J");
    EXPECT_EQ(cables._XACABLES[0]._XCDIMCSV, "2.5");
    EXPECT_EQ(cables._XACABLES[0]._XCDIMCAD, "3x2.5");
    // The second entry has nothing but its CSV type. It still counts because HowMany says 2, and
    // its left-out keys come as empty texts.
    EXPECT_EQ(cables._XACABLES[1]._XCTYPECSV, "SWA");
    EXPECT_EQ(cables._XACABLES[1]._XCDIMCAD, "");
}
