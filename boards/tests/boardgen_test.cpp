// Consumer records prepared for a schematic mode and written into the
// distribution manager as a new board or as the update of one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "board_fixture.h"
#include "boards/boardgen.h"
#include "boards/oxvgtypes.h"
#include "cables/oxcmcable.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace {

using namespace tamo::boards;
using tamo::cables::OXVGREC;
using tamo::cables::OXVGRECS;
namespace classification = tamo::classification;
namespace gui = tamo::gui;

// Runs consumer records through PREPAREGEN and then GEN or UPDATE, and reads the project's tables
// back to see what was stored. BoardGen sets up two boards named UV 1, a table of consumer classes
// and one busbar; record() builds the input and rows() returns the circuit table. PREPAREGEN fills
// in symbols and attribute values on the shared records, so it comes before the first GEN or
// UPDATE and is repeated when a record gains a class or the list grows. The INI text built here
// supplies the symbols those steps look up.
std::string generationIni() {
    std::string ini = board_test::kOxvIni;
    const std::string sym = "[Symbols]\r\n";
    // The keys must land directly behind the section header. The position comes from find without
    // a check, so the base text has to contain the header exactly as spelled, CRLF included.
    ini.insert(ini.find(sym) + sym.size(), "ReserveZiel=Reserve\r\nReserveSym=\\Abgang\\RES\r\n");
    const std::string links = "[Links]\r\n";
    ini.insert(ini.find(links) + links.size(), "StdSym=\\Einspeisung\\E1\r\n");
    // An unreadable fixture does not stop the test here: the text "<missing>" is appended instead,
    // and the expectations on class symbols fail later.
    return ini + tamo::fs::readFile(std::string(TAMO_SOURCE_DIR) + "/boards/tests/fixtures/OXV_CLASSES.INI")
                     .value_or("<missing>");
}

// One live row of the circuit table. OBOZ1 is stripped at the right only, because its inner blanks
// carry meaning: the board or busbar number fills seven columns and the circuit number four, as in
// "003    0007" and "00301  0001".
struct Row {
    std::string oboz1, oboz3, fname, phase, sym1, ozi, attvals;
    int number = 0;
    double kw = 0;
};

class BoardGen : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        writeOxvIni(generationIni());
        // The list starts with 1000 and names 1001 twice. A prepared record is expected to hold
        // 1001 once and 1000 not at all, so both entries are there on purpose.
        fake.symbols["\\Abgang\\LS3"] = {OXVDATA::KSS1, 3, {1000, 1001, 1002, 1015, 1016, 1001}};
        fake.symbols["\\Abgang\\RES"] = {OXVDATA::KSS1, 1, {1001, 1015, 1016}};
        // Two boards of the name UV 1 already exist, so the next one generated becomes "UV 1 (3)"
        // with the number 003. Only 001 has a busbar, which the refused update of 002 depends on.
        makeStructure({{"001", "UV 1 (1)", "UV1"}, {"00101", "SS 1", "S1"}, {"002", "UV 1 (2)", "UV1"}});
        types = std::make_shared<tamo::cables::ConsumerClassTable>();
        // Number, priority and description of each class. Classes 2 and 3 share priority 20 so
        // that a tie can occur, and 1 with priority 10 loses against both.
        types->_XATYPES = {{1, 10, "Beleuchtung"}, {2, 20, "Steckdosen"}, {3, 20, "Motoren"}, {4, 5, "Heizung"}};
        cmBoard = std::make_shared<classification::OYOB>(nullptr, "009", "UV 1", "U1");
        cmBoard->_XCOZ = "009";
        auto bar = std::make_shared<classification::OYOB>(nullptr, "00901", "SS A", "SA");
        bar->_XCOZ = "00901";
        // The third element is the number that the busbar's feed row takes. Here it is "1", the
        // same as the first circuit's, which is why one test replaces it to tell the two rows
        // apart.
        bar->_XUCARGO = tamo::Value(tamo::Value::Array{tamo::Value(std::string("01")), tamo::Value(std::string()),
                                                       tamo::Value(std::string("1")), tamo::Value(std::string())});
        busbars = {bar};
    }
    void TearDown() override {
        gui::test::reset();
        BoardEnv::TearDown();
    }
    // With iss 1 the circuit goes onto the first busbar, with 0 it stays at the board itself. An
    // empty art gives a record without any cable, and generation treats such a record as a
    // reserve.
    std::shared_ptr<OXVGREC> record(const std::string& art, const std::string& dim, int circuit, int iss = 0) {
        auto r = std::make_shared<OXVGREC>(types, cmBoard, nullptr, art, dim, circuit,
                                           "0090" + std::to_string(circuit));
        r->_XISS = iss;
        if (!art.empty()) {
            tamo::cables::OXCMCABLE c;
            c._XCKABELART = art;
            c._XCKABELDIM = dim;
            r->ADDACABLE(1, c);
        }
        return r;
    }
    // Reads the live rows without opening an index, so tests that address r[0] or r[1] rely on the
    // stored order: first the busbar's feed row, then the circuits. A table that cannot be opened
    // also gives an empty result.
    std::vector<Row> rows() {
        std::vector<Row> out;
        tamo::dbf::Table t;
        if (!t.open(proj + "/UVDATA1P.DBF", tamo::dbf::Share::Shared)) return out;
        for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip()) {
            if (t.deleted()) continue;
            out.push_back({tamo::common::rtrimSpaces(t.getString("OBOZ1")), t.getString("OBOZ3", true),
                           t.getString("FNAME", true), t.getString("PHASE", true), t.getString("SYM1", true),
                           t.getString("OZI", true), t.getMemo("ATTVALS"), static_cast<int>(t.getNumber("STRKRNR")),
                           t.getNumber("KW")});
        }
        return out;
    }
    std::shared_ptr<tamo::cables::ConsumerClassTable> types;
    classification::OYOBPTR cmBoard;
    std::vector<classification::OYOBPTR> busbars;
};

TEST_F(BoardGen, ThreePhaseByTheDimensionText) {
    // More than three cores make a circuit three-phase, and so does a three-core text with a part
    // behind the slash, as in 3x95/50. The text counts as spelled: "5 x 1,5" with blanks stays
    // single-phase despite its five cores.
    const struct {
        const char* dim;
        bool three;
    } cases[] = {{"5x1,5", true},  {"4x16", true}, {"3x95/50", true},  {"14x1,5", true},
                 {"3x1,5", false}, {"", false},    {"5 x 1,5", false}, {"3X2,5", false}};
    for (const auto& c : cases) EXPECT_EQ(record("NYM", c.dim, 1)->_XL3P, c.three) << c.dim;
}

TEST_F(BoardGen, PriorityDecidesTheClassAndTheFirstStaysOnATie) {
    auto r = record("NYM", "3x1,5", 1);
    EXPECT_TRUE(r->SETTYPE(2));
    EXPECT_FALSE(r->SETTYPE(3));  // 20 against 20: the first stays
    EXPECT_EQ(r->_XASUBLINES[0]._XSIVGTYPE, 2);
    EXPECT_FALSE(r->SETTYPE(1));  // 10 loses
    EXPECT_TRUE(r->SETTYPE(1, 2));
    EXPECT_TRUE(r->SETTYPE(3, 2));  // 20 beats 10 on sub-line 2
    EXPECT_EQ(r->_XASUBLINES[1]._XSIVGTYPE, 3);
    // Neither 0 nor a number absent from the class table may change a record.
    EXPECT_FALSE(r->SETTYPE(0));
    EXPECT_FALSE(r->SETTYPE(9));
    for (int sub : {0, 11}) {
        EXPECT_FALSE(r->SETTYPE(1, sub)) << sub;
        EXPECT_FALSE(r->ADDOB3("x", sub)) << sub;
    }
    // The flag makes the call turn down an empty text; without it the same empty text is accepted.
    EXPECT_FALSE(r->ADDOB3("", 1, true));
    EXPECT_TRUE(r->ADDOB3("", 1));
    EXPECT_EQ(r->GETAOB3(11, 1, "Reserve"), "");
    EXPECT_EQ(r->GETAOB3(2, 1, "Reserve"), "Reserve");  // sub-line 2 has no cable
}

TEST_F(BoardGen, PreparedRecordsTakeTheDeviceOfTheirClass) {
    OXVGRECS recs;
    auto lamp = record("NYM", "5x1,5", 1);
    lamp->SETTYPE(1);
    lamp->ADDOB3("Flur");
    lamp->ADDOB3("Büro");
    lamp->SETTYPE(3, 2);
    auto spare = record("", "", 2);
    spare->ADDOB3("Reserve");
    recs.ADDREC(lamp).ADDREC(spare);
    OXVGBOARDGEN(recs).PREPAREGEN("1P");
    // The device follows from class and phase together: class 1 gives LS3 for the three-phase
    // 5x1,5 and, further down, LS1 for the single-phase 3x1,5. The consumer symbol depends on the
    // class alone.
    EXPECT_EQ(lamp->_XCSYM, "\\Abgang\\LS3");
    EXPECT_EQ(lamp->_XCSYMBOL, "\\V\\LAMP");
    EXPECT_EQ(lamp->_XAAVSYM[1], "\\V\\MOT");
    EXPECT_EQ(lamp->_XAKEYS, (std::vector<int>{1001, 1002, 1015, 1016}));  // three-phase: no presets
    // _XAVALS runs parallel to _XAKEYS, so index 2 belongs to code 1015, the cable type. In the
    // spare record the same pairing gives "Reserve" for 1001 and empty texts for 1015 and 1016.
    EXPECT_EQ(lamp->_XAVALS[2], "NYM");
    // The reserve record: the reserve symbol, its description, empty cables.
    EXPECT_EQ(spare->_XCSYM, "\\Abgang\\RES");
    EXPECT_EQ(spare->_XCSYMBOL, "");
    EXPECT_EQ(spare->_XAKEYS, (std::vector<int>{1001, 1015, 1016}));
    EXPECT_EQ(spare->_XAVALS, (std::vector<std::string>{"Reserve", "", ""}));

    auto single = record("NYM", "3x1,5", 3);
    single->SETTYPE(1);
    OXVGRECS one;
    one.ADDREC(single);
    OXVGBOARDGEN(one).PREPAREGEN("1P");
    EXPECT_EQ(single->_XCSYM, "\\Abgang\\LS1");
    ASSERT_EQ(single->_XAKEYS.back(), 1015);  // the single-phase preset comes last
    // The record's own cable is NYM, so the value NYM-J can only stem from the preset.
    EXPECT_EQ(single->_XAVALS.back(), "NYM-J");
}

TEST_F(BoardGen, NewBoardWithBusbarCopiesFeedRowsAndCircuits) {
    OXVGRECS recs;
    auto lamp = record("NYM", "5x1,5", 1, 1);
    lamp->SETTYPE(1);
    lamp->ADDOB3("Flur");
    lamp->_XFWATT = 1500;
    recs.ADDREC(lamp).ADDREC(record("", "", 2));
    // The busbar's feed number differs from every circuit's.
    auto cargo = busbars[0]->_XUCARGO.array();
    // The array is a copy, so the changed one has to be put back into the busbar as a new value
    // before GEN reads it.
    cargo[2] = tamo::Value(std::string("7"));
    busbars[0]->_XUCARGO = tamo::Value(cargo);
    OXVGBOARDGEN gen(recs);
    gen.PREPAREGEN("1P");
    ASSERT_TRUE(gen.GEN("1P", busbars));

    tamo::dbf::Table s;
    ASSERT_TRUE(s.open(proj + "/UVSTRUCT1P.DBF", tamo::dbf::Share::Shared));
    std::map<std::string, std::string> items;
    for (bool ok = s.goTop(); ok && !s.eof(); ok = s.skip())
        if (!s.deleted()) items[s.getString("OZ", true)] = s.getString("DESCR", true);
    // Numbers in the structure table carry the system in front: 001 for the system and 003 for the
    // board, then 01 for the busbar. The circuit table leaves the system out and starts with 003.
    EXPECT_EQ(items["001003"], "UV 1 (3)");
    EXPECT_EQ(items["00100301"], "SS A");

    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].oboz1, "003    0007");  // feed row of the busbar, by its number
    EXPECT_EQ(r[0].number, 7);
    EXPECT_EQ(r[0].oboz3, "00301");
    EXPECT_EQ(r[0].fname, "\\Einspeisung\\E1");
    EXPECT_EQ(r[1].oboz1, "00301  0001");  // the circuit on the busbar
    EXPECT_EQ(r[1].phase, "L1L2L3");
    // The record holds watts and the table kilowatts: 1500 becomes 1.5.
    EXPECT_DOUBLE_EQ(r[1].kw, 1.5);
    EXPECT_EQ(r[1].fname, "\\Abgang\\LS3");
    EXPECT_EQ(r[1].sym1, "\\V\\LAMP");
    EXPECT_EQ(r[1].ozi, "00901");
    EXPECT_NE(r[1].attvals.find("Flur"), std::string::npos);
    EXPECT_NE(r[1].attvals.find("NYM"), std::string::npos);
    EXPECT_EQ(r[2].oboz1, "003    0002");  // the spare at the board
    EXPECT_EQ(r[2].fname, "\\Abgang\\RES");
    EXPECT_NE(r[2].attvals.find("Reserve"), std::string::npos);
}

// A full disk while the new board's rows go in: the generation stops, names
// the row it could not store, and the circuit table and the structure stay
// as they were (the board generated before keeps its rows).
TEST_F(BoardGen, FullDiskStopsSaysSoAndLeavesTheBoardsAsTheyWere) {
    OXVGRECS recs;
    recs.ADDREC(record("NYM", "5x1,5", 1, 1)).ADDREC(record("", "", 2));
    {
        OXVGBOARDGEN first(recs);
        first.PREPAREGEN("1P");
        ASSERT_TRUE(first.GEN("1P", busbars));
    }
    const auto before = rows();
    ASSERT_EQ(before.size(), 3u);
    const auto structure = [this] {
        std::map<std::string, std::string> items;
        tamo::dbf::Table s;
        if (!s.open(proj + "/UVSTRUCT1P.DBF", tamo::dbf::Share::Shared)) return items;
        for (bool ok = s.goTop(); ok && !s.eof(); ok = s.skip())
            if (!s.deleted()) items[s.getString("OZ", true)] = s.getString("DESCR", true);
        return items;
    };
    const auto structureBefore = structure();
    ASSERT_EQ(structureBefore.at("001003"), "UV 1 (3)");
    // Measured after the first board is stored, so the limits below can be set relative to it: the
    // size itself leaves no space, and the size plus one record length leaves space for the feed
    // row only.
    const auto tableSize = static_cast<rlim_t>(std::filesystem::file_size(proj + "/UVDATA1P.DBF"));
    int recordLength = 0;
    {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", tamo::dbf::Share::Shared));
        recordLength = t.recordLength();
    }
    // The disk takes no new row, or the feed row but not the circuits.
    for (const rlim_t room : {rlim_t{0}, static_cast<rlim_t>(recordLength)}) {
        SCOPED_TRACE(room);
        OXVGBOARDGEN gen(recs);
        gen.PREPAREGEN("1P");
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored the write fails with an error, as it would on a full disk.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = old;
        // Only the soft limit is lowered. The hard limit keeps its value, which lets the process
        // raise the soft one again afterwards.
        full.rlim_cur = tableSize + room;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        bool generated = true;
        try {
            // An exception is caught here because leaving the test at this point would keep the
            // lowered limit in force for the rest of the process.
            generated = gen.GEN("1P", busbars);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised: " << e.what();
        }
        // Limit and signal handler are restored before the next ASSERT, since a failing ASSERT
        // returns from the test at once.
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_FALSE(generated);
        EXPECT_NE(gen._XCNOTSAVED.find("UVDATA1P"), std::string::npos) << gen._XCNOTSAVED;
        const auto after = rows();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].oboz1, before[i].oboz1) << i;
        EXPECT_EQ(structure(), structureBefore);
    }
}

TEST_F(BoardGen, UpdateRefusesABoardWithoutTheBusbar) {
    gui::test::queueAnswer(gui::IDOK);
    OXVGRECS recs;
    recs.ADDREC(record("NYM", "3x1,5", 1, 1));
    OXVGBOARDGEN gen(recs);
    gen.PREPAREGEN("1P");
    // The record asks for the first busbar, but board 002 has none. The update reports the
    // mismatch and returns before a row is written.
    ASSERT_FALSE(gen.UPDATE(0, "1P", busbars, "002", true, true, true, true, true));
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Nichtübereinstimmung in der Verteilerstruktur");
    EXPECT_TRUE(rows().empty());
}

TEST_F(BoardGen, UpdateSetsTheLoadOfTheMatchedCircuitAndAppendsNewOnes) {
    OXVGRECS recs;
    auto lamp = record("NYM", "3x1,5", 1, 1);
    lamp->_XFWATT = 1500;
    recs.ADDREC(lamp);
    OXVGBOARDGEN gen(recs);
    gen.PREPAREGEN("1P");
    ASSERT_TRUE(gen.GEN("1P", busbars));
    lamp->_XFWATT = 2500;
    auto second = record("NYM", "3x1,5", 2, 1);
    // The generator was built before this record joined the list, yet UPDATE appends its circuit:
    // the generator works on the caller's list, and the second PREPAREGEN prepares the newcomer.
    recs.ADDREC(second);
    gen.PREPAREGEN("1P");
    // The first switch allows new circuits and the third writes the load, hence 2.5 in the
    // existing row and a third row for circuit 2. The last switch stands for the consumer symbols.
    ASSERT_TRUE(gen.UPDATE(0, "1P", busbars, "003", true, false, true, false, false));
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[1].kw, 2.5);
    EXPECT_EQ(r[2].oboz1, "00301  0002");
    EXPECT_EQ(r[2].number, 2);
}

// A page-insert row carries a circuit's number but is no circuit: the update
// passes over it to the circuit itself.
TEST_F(BoardGen, UpdatePassesOverAPageInsertRowOfTheSameNumber) {
    OXVGRECS recs;
    auto lamp = record("NYM", "3x1,5", 1, 1);
    lamp->_XFWATT = 1500;
    recs.ADDREC(lamp);
    OXVGBOARDGEN gen(recs);
    gen.PREPAREGEN("1P");
    ASSERT_TRUE(gen.GEN("1P", busbars));
    {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", tamo::dbf::Share::Exclusive));
        // Both indexes are opened before the append so that they receive the new row too. A row
        // missing from them could not get in the way of an indexed search, and the test would
        // prove nothing.
        ASSERT_TRUE(t.openIndex(proj + "/UVDATA1P.IX1"));
        ASSERT_TRUE(t.openIndex(proj + "/UVDATA1P.IX2"));
        ASSERT_TRUE(t.appendBlank());
        // This key sorts before "00301  0001" while STRKRNR is 1 in both rows, so a search by
        // number in key order meets the page insert first.
        ASSERT_TRUE(t.putString("OBOZ1", "00301  0000"));
        ASSERT_TRUE(t.putNumber("STRKRNR", 1));
        ASSERT_TRUE(t.putLogical("PAGEINSERT", true));
        ASSERT_TRUE(t.commit());
    }
    lamp->_XFWATT = 2500;
    ASSERT_TRUE(gen.UPDATE(0, "1P", busbars, "003", false, false, true, false, false));
    std::map<std::string, double> kw;
    for (const Row& r : rows()) kw[r.oboz1] = r.kw;
    EXPECT_DOUBLE_EQ(kw["00301  0001"], 2.5);
    EXPECT_DOUBLE_EQ(kw["00301  0000"], 0);
}

// The consumer symbols of an update: sub-line 2's in SYM2, those of the
// sub-lines from 3 on one a line.
TEST_F(BoardGen, UpdateWritesTheConsumerSymbolsOfTheSubLines) {
    OXVGRECS recs;
    auto lamp = record("NYM", "3x1,5", 1, 1);
    lamp->SETTYPE(1);
    recs.ADDREC(lamp);
    OXVGBOARDGEN gen(recs);
    gen.PREPAREGEN("1P");
    ASSERT_TRUE(gen.GEN("1P", busbars));
    ASSERT_TRUE(lamp->SETTYPE(3, 2));
    ASSERT_TRUE(lamp->SETTYPE(1, 3));
    gen.PREPAREGEN("1P");
    ASSERT_TRUE(gen.UPDATE(0, "1P", busbars, "003", false, false, false, false, true));
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open(proj + "/UVDATA1P.DBF", tamo::dbf::Share::Shared));
    bool seen = false;
    for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip()) {
        if (t.deleted() || tamo::common::rtrimSpaces(t.getString("OBOZ1")) != "00301  0001") continue;
        seen = true;
        EXPECT_EQ(t.getString("SYM1", true), "\\V\\LAMP");
        EXPECT_EQ(t.getString("SYM2", true), "\\V\\MOT");
        const auto lines = tamo::common::MEMO2ARRAYCRLF(t.getMemo("AVSYM"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "\\V\\LAMP");
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(OXVGREC::KMAXSUBLINES - 2));
    }
    // Without this check the test would also pass if the loop never met the circuit's row.
    EXPECT_TRUE(seen);
}

}  // namespace
