// The J8 lists of the room book: the staging of "OXRZ.DBF" and its merge of
// zone items, the extract and asset-request workbooks (read back with
// openpyxl), the unit, asset and AFC tables (read back with dbfread), and
// the room book put back byte for byte after every run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/j8roombook.h"
#include "results/output/oxreportsdialog.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/tests/output/reportsowner_fixture.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;

namespace {

namespace j8fs = std::filesystem;

// One system, 001, with three levels. The mask 112233 gives each level two digits, so room 010103
// sits under 0101, which sits under 01. The item table stores the system number in front, as
// 001010103.
const char* kJ8Systems =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n";

// The building and zone items: rooms under 0101, zone-1 items 0202-0205
// (0203 and 0205 stand for one panel, 0202 differs in its shortcut only).
const std::vector<std::vector<std::string>> kJ8Items = {
    {"01", "Haus", "H"},           {"0101", "EG", "E"},        {"010101", "EG Flur", "FL"}, {"010102", "<None>", "NO"},
    {"010103", "1.OG Büro", "B1"}, {"02", "Zonen", "Z"},       {"0202", "Panel A", "PX"},   {"0203", "Panel A", "PA"},
    {"0204", "Panel B", "PB"},     {"0205", "Panel A", "PA"},  {"03", "Loops", "L"},        {"0301", "Loop 1", "L1"},
    {"04", "Evac", "V"},           {"0401", "Evac Nord", "VN"}};

// Stands in for the symbol library and knows only what the map holds. An unlisted number such as
// 99999 gives a null record, the case behind the "000" codes expected in the lists. A found record
// is copied for each call, so a caller that changes it leaves the map as it was.
class J8Library : public objects::SymbolLibrary {
public:
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        auto it = symbols.find(std::string(oz));
        return it == symbols.end() ? nullptr : std::make_shared<objects::SymbolRecord>(it->second);
    }
    classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
    std::map<std::string, objects::SymbolRecord> symbols;
};

class J8DocLinks : public objects::DocManLinks {
public:
    // Each library takes its own copy of the symbols when it is created. Symbols added to the
    // links later reach only libraries created after that.
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override {
        auto lib = std::make_unique<J8Library>();
        lib->symbols = symbols;
        return lib;
    }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
    std::map<std::string, objects::SymbolRecord> symbols;
};

// One record of the room book; the object's properties go into DATA.
struct J8Rec {
    // The tests fill these records by position, not by name. Fields may be added at the end, but
    // swapping two strings here would still compile and quietly move the values to other columns.
    std::string room;
    std::string zone1;
    std::string sym = "00101";
    std::string handle{};
    std::string dwg = "IN-0001";
    std::string zone2{};
    std::string zone5{};
    // Property id and value, written to DATA in the order given. {73, "A-02"} becomes the line
    // "0073|A-02".
    std::vector<std::pair<int, std::string>> props{};
    bool active = true;
    std::string subtype{};
};

using J8Cells = std::map<std::string, std::string>;

// A dBASE table as dbfread reads it: its fields, language byte and records.
struct J8Dbf {
    std::vector<std::string> fields;  // NAME TYPE LENGTH DECIMALS
    int languageByte = -1;
    std::vector<std::string> records;  // values joined by "|"
};

// Gives each test a project with an item tree, two known symbols, an empty template workbook and a
// document manager. A test normally adds a report, writes the room book, runs a writer through the
// dialog, reads the output back with Python and then compares the room book with the bytes kept by
// writeBook. So writeBook has to run before one of the expect methods for the book is used.
class J8Outputs : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        gui::test::reset();
        gui::test::setActive(true);
        owner = std::make_unique<test::ListWriterOwner>((master / "OXREPS.DBF").string());
        // This setting outlives the fixture object, so TearDown turns it on again. One AFC test
        // turns it on itself and catches the path with its own opener.
        app::setWorkbookOpening(false);
        // The template that report() names in _XCFNAME. It has no content of its own, so each
        // value read back from a result was put there by the run.
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("J8")));
        ASSERT_TRUE(wb.save((master / "J8.xlsx").string()));
        writeMaster("OXI.INI", kJ8Systems);
        const std::string obs = file("OXOBS.DBF");
        ASSERT_TRUE(data::CHECKKXOBS(obs));
        {
            // The table is held exclusively, so it lives in a block of its own and is gone before
            // a test builds an item tree from the same file.
            dbf::Table t;
            ASSERT_TRUE(t.open(obs, dbf::Share::Exclusive));
            for (const auto& item : kJ8Items) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("OZ", "001" + item[0]));
                EXPECT_TRUE(t.putString("DESCR", item[1]));
                EXPECT_TRUE(t.putString("SHORTCUT", item[2]));
                EXPECT_TRUE(t.commit());
            }
        }
        // One record object serves for both symbols, since the map takes a copy at each
        // assignment. 00101 has all three user codes; 00102 has only the third, which gives the
        // lists a known symbol with blank codes as opposed to an unknown one.
        objects::SymbolRecord sym;
        sym._XCOZ = "00101";
        sym._XCUSER1 = "512";
        sym._XCUSER2 = "U2";
        sym._XCUSER3 = "U3";
        links.symbols["00101"] = sym;
        sym._XCOZ = "00102";
        sym._XCUSER1 = "";
        sym._XCUSER2 = "";
        sym._XCUSER3 = "X3";
        links.symbols["00102"] = sym;
        links.master = master.string();
        // Both calls hand out pointers to members of this fixture. TearDown has to take them back
        // before the members are destroyed.
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
    }
    void TearDown() override {
        // The documents are closed while the manager and its links are still installed; the two
        // global pointers are cleared only after that.
        dm.CLOSEDOCS();
        objects::installDocManager(nullptr);
        objects::setDocManLinks(nullptr);
        owner.reset();
        app::setWorkbookOpening(true);
        gui::test::reset();
        OxmEnv::TearDown();
        ::unsetenv("TEMP");
    }

    // Stores the same text under the plain name and under the name with the release suffix of the
    // version string, so the settings are the same whichever of the two is read.
    void writeMaster(const std::string& name, const std::string& text) const {
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
    }

    // Builds the room book from scratch: the records with their memo, then both indexes, then the
    // copies of table and memo that later checks compare with. It returns nothing so that ASSERT
    // can leave it early; a caller goes on after such a return, though the test is already marked
    // as failed.
    void writeBook(const std::vector<J8Rec>& rows) {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(RECREATEINTERMEDIATEDBF(file("OXRZ.DBF"), oxrzLayout(), {}, t));
        for (const auto& r : rows) {
            // Ids 1 to 3 are written for each record, ahead of its own properties. Record H1 with
            // {73, "A-02"} gives "0001|oxISym", "0002|H1", "0003|00101" and "0073|A-02". That is
            // why a report column bound to property 2 shows the handle.
            std::string data = "0001|oxISym\r\n0002|" + r.handle + "\r\n0003|" + r.sym + "\r\n";
            for (const auto& [id, value] : r.props) {
                char tag[8];
                std::snprintf(tag, sizeof tag, "%04d", id);
                data += std::string(tag) + "|" + value + "\r\n";
            }
            ASSERT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putLogical("ACTIVE", r.active));
            // This text, like "L-orig" and "Raum orig" below, is the same in each record and
            // occurs in none of the expected rows. A list that took its descriptions from the
            // stored record instead of the item tree would show it.
            EXPECT_TRUE(t->putString("OBOZ", "orig"));
            EXPECT_TRUE(t->putString("SYMOZ", r.sym));
            EXPECT_TRUE(t->putString("CMLINE", "L-orig"));
            EXPECT_TRUE(t->putString("SUBTYPE", r.subtype));
            EXPECT_TRUE(t->putString("OBDESCR1", "Raum orig"));
            EXPECT_TRUE(t->putString("OB_R", r.room));
            EXPECT_TRUE(t->putString("OB_Z1", r.zone1));
            EXPECT_TRUE(t->putString("OB_Z2", r.zone2));
            EXPECT_TRUE(t->putString("OB_Z5", r.zone5));
            EXPECT_TRUE(t->putString("CADDWG", r.dwg));
            EXPECT_TRUE(t->putMemo("DATA", data));
            EXPECT_TRUE(t->commit());
        }
        ASSERT_TRUE(t->createIndex(file("OXRZ.IX1"), kOxrzKey1));
        ASSERT_TRUE(t->createIndex(file("OXRZ.IX2"), kOxrzKey2));
        // The table is closed before its files are read as plain bytes, so the copies hold the
        // finished state on disk and not one with writes still pending.
        EXPECT_TRUE(app::CLOSEDB(t.get()));
        tableBefore = fs::readFile(file("OXRZ.DBF"));
        memoBefore = fs::readFile(file("OXRZ.DBT"));
        // Both must hold a value: two empty optionals compare equal, so without this check an
        // unreadable file would later pass as unchanged.
        ASSERT_TRUE(tableBefore && memoBefore);
    }

    // Table and memo byte for byte as written by writeBook.
    void expectBookUnchanged() const {
        EXPECT_TRUE(fs::readFile(file("OXRZ.DBF")) == tableBefore) << "table";
        EXPECT_TRUE(fs::readFile(file("OXRZ.DBT")) == memoBefore) << "memo";
    }
    // The state after a completed run: original bytes back, both indexes gone, both saved copies
    // still there. A test that runs a second list after this also shows that a run copes with
    // absent indexes and with copies left by the run before.
    void expectRestored() const {
        expectBookUnchanged();
        EXPECT_FALSE(j8fs::exists(file("OXRZ.IX1")));
        EXPECT_FALSE(j8fs::exists(file("OXRZ.IX2")));
        EXPECT_TRUE(j8fs::exists(file("OXRZ.DBF.SAV")));
        EXPECT_TRUE(j8fs::exists(file("OXRZ.DBT.SAV")));
    }

    // Adds a report of group 28, the group the tests open the dialog with. The two lists are the
    // opposite way round: cols pairs a field id with its column letter, props pairs a column
    // letter with a property id.
    data::OXREPORT& report(long id, const std::vector<std::pair<long, std::string>>& cols,
                           const std::vector<std::pair<std::string, long>>& props = {}) {
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = id;
        r->_XIRGROUP = 28;
        r->_XAGTYPES = {1};
        r->_XCFNAME = "J8.xlsx";
        // Output starts at row 3, hence the first row read in the tests.
        r->_XISTARTROW = 3;
        r->columns = cols;
        for (const auto& [col, prop] : props) {
            data::OYREPORTFIELD f;
            f._XCCOL = col;
            f._XIFIELD = prop;
            r->_XAPROPFIELDS.push_back(f);
        }
        owner->reports.reports.push_back(r);
        // The reference stays good after return because the owner's list shares ownership of the
        // report. A test may still change it before the run, as the one with another template name
        // does.
        return *r;
    }

    // Maps a cell reference to its value, taken from between the second and third bar of a "cell "
    // line: "A3|x|BMA|y" gives A3 = BMA. A value that contains a bar itself would be cut there.
    static J8Cells cells(const std::string& workbook) {
        const auto out = readback::openpyxl(workbook);
        EXPECT_EQ(out.status, 0) << out.out;
        J8Cells found;
        for (const auto& line : readback::lines(out.out, "cell ")) {
            const std::string rest = line.substr(5);
            const auto a = rest.find('|'), b = rest.find('|', a + 1), c = rest.find('|', b + 1);
            found[rest.substr(0, a)] = rest.substr(b + 1, c - b - 1);
        }
        return found;
    }
    // An absent cell and one with empty text both come back as an empty string, so a check against
    // "" does not tell them apart.
    static std::string at(const J8Cells& c, const std::string& ref) {
        const auto it = c.find(ref);
        return it == c.end() ? std::string() : it->second;
    }
    // The values of one row, columns A to the last, joined by "|".
    static std::string row(const J8Cells& c, long r, char last) {
        std::string out;
        // Works for single-letter columns only. An empty row still has its bars: up to H that is
        // seven of them, which is how the tests recognise the row between groups.
        for (char col = 'A'; col <= last; ++col)
            out += (col == 'A' ? "" : "|") + at(c, std::string(1, col) + std::to_string(r));
        return out;
    }

    // Reads the table with a reader independent of the program's own dBASE code. The encoding is
    // given as cp850 whatever the header says, so a wrong language byte would not spoil the texts;
    // tests that care compare languageByte separately. It stays -1 if the script prints none.
    static J8Dbf dbfread(const std::string& table) {
        const char* script =
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1], encoding='cp850')\n"
            "print('lang', t.header.language_driver)\n"
            "for f in t.fields: print('field', f.name, f.type, f.length, f.decimal_count)\n"
            "for r in t: print('rec', '|'.join(str(v) for v in r.values()))\n";
        const auto out = readback::python(script, {table});
        EXPECT_EQ(out.status, 0) << out.out;
        J8Dbf d;
        for (const auto& l : readback::lines(out.out, "lang ")) d.languageByte = std::stoi(l.substr(5));
        for (const auto& l : readback::lines(out.out, "field ")) d.fields.push_back(l.substr(6));
        for (const auto& l : readback::lines(out.out, "rec ")) d.records.push_back(l.substr(4));
        return d;
    }

    J8DocLinks links;
    objects::OXIDOCMANAGER dm;
    std::unique_ptr<test::ListWriterOwner> owner;
    // Filled by writeBook and compared by expectBookUnchanged.
    std::optional<std::string> tableBefore, memoBefore;
};

// ---- the zone merge

TEST_F(J8Outputs, ZoneItemsMergeIntoTheirFirstEqualSibling) {
    classification::OYOSYSTEMS systems((master / "OXI.INI").string());
    const classification::OYOBS tree(file("OXOBS.DBF"), systems.GETOSYSTEMBYINDEX(1));
    // Input and expected result. The numbers are passed without the 001 prefix that the table
    // stores. For 0205 the siblings before it are 0202 (Panel A, PX), 0203 (Panel A, PA) and 0204
    // (Panel B, PB); only 0203 agrees in both description and shortcut.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0205", "0203"},                       // 0204 between differs, 0202 differs in its shortcut
        {"0203", "0203"},                       // no equal sibling before it
        {"0204", "0204"}, {" 0299  ", "0299"},  // no such item: trimmed
        {"", ""},         {"0301", "0301"},     // first position
    };
    for (const auto& [oz, expected] : cases) EXPECT_EQ(J8CHECKMULTIPLEOBOZ(&tree, oz), expected) << "'" << oz << "'";
    EXPECT_EQ(J8CHECKMULTIPLEOBOZ(nullptr, " 0205 "), "0205") << "without a tree the OZ itself";
}

// ---- the extract and the asset request

const std::vector<std::pair<long, std::string>> kJ8ExtractCols = {
    {118, "A"}, {150, "B"}, {151, "C"}, {163, "D"}, {158, "E"}, {159, "F"}, {162, "G"}, {25, "H"}, {167, "I"},
    {153, "J"}, {154, "K"}, {155, "L"}, {101, "M"}, {164, "N"}, {165, "O"}, {166, "P"}, {168, "Q"}};

// Eight records of which the extract lists five: H5, H6 and H8 drop out. The remaining ones are
// stored in another order than they are listed. In group 0203, H3 (A-01), H4 (A-03) and H7 (A-09)
// have no zone 2 and come first by address text; H1 (A-02) follows because its zone 2 is 0301. H2
// is alone in group 0204.
std::vector<J8Rec> j8ExtractBook() {
    return {
        {"010101", "0205", "00101", "H1", "IN-0001", "0301", "0401", {{73, "A-02"}, {400, "Melder"}}, true, "OT"},
        {"010102", "0204", "00102", "H2", "IN-0003", {}, {}, {{73, "A-01"}}},
        {"010103", "0203", "00101", "H3", "1P-0001", {}, {}, {{73, "A-01"}}},
        {"010199", "0203", "99999", "H4", "IN-0001", {}, {}, {{73, "A-03"}}},             // no room item, no symbol
        {"010101", "0203", "000", "H5"},                                                  // symbol number 0
        {"010101", "0203", "00101", "H6", "IN-0001", {}, {}, {{92, "1"}}},                // main board
        {"010101", "0203", "00101", "H7", "IN-0001", {}, {}, {{92, "2"}, {73, "A-09"}}},  // sub-board
        {"010101", "0203", "00101", "H8", "IN-0001", {}, {}, {}, false},                  // not active
    };
}

TEST_F(J8Outputs, ExtractGroupsZonesAndLeavesItsOwnColumnsOnly) {
    // Column R is bound to property 2, the handle, so the test can tell which record landed in
    // which row.
    auto& rep = report(31, kJ8ExtractCols, {{"R", 2}});
    writeBook(j8ExtractBook());
    OXREPORTSDIALOG dlg(*owner, 28);
    ASSERT_TRUE(dlg.REPJ8EXTRACT(rep));
    const auto c = cells(file("J8Extract.xlsx"));
    // Group 0203 (0205 merged into it) by zone 2, then address-3 text; one
    // empty row, then group 0204.
    EXPECT_EQ(row(c, 3, 'H'), "1P-0001|1.OG Büro|B1|1.|Panel A|||");
    EXPECT_EQ(row(c, 4, 'H'), "IN-0001||||Panel A|||") << "no room item: no descriptions";
    // The level in column D agrees with the first two characters of the room description: "EG
    // Flur" gives EG and "1.OG Büro" gives "1.". The description "<None>" gives an empty level
    // instead.
    EXPECT_EQ(row(c, 5, 'H'), "IN-0001|EG Flur|FL|EG|Panel A|||") << "a sub-board stays";
    EXPECT_EQ(row(c, 6, 'H'), "IN-0001|EG Flur|FL|EG|Panel A|Loop 1|Evac Nord|OT");
    EXPECT_EQ(row(c, 7, 'H'), "|||||||");
    EXPECT_EQ(row(c, 8, 'H'), "IN-0003|<None>|NO||Panel B|||") << "no level for <NONE>";
    EXPECT_EQ(row(c, 9, 'H'), "|||||||");
    std::string handles, others;
    for (long r = 3; r <= 9; ++r) {
        handles += at(c, "R" + std::to_string(r)) + ",";
        for (char col = 'I'; col <= 'Q'; ++col) others += at(c, std::string(1, col) + std::to_string(r));
    }
    EXPECT_EQ(handles, "H3,H4,H7,H1,,H2,,") << "the property column";
    EXPECT_EQ(others, "") << "codes, drawing file and request fields are not the extract's";
    // The last row counts the empty one that closes a group: 3 to 6 for group 0203, 7 empty, 8 for
    // group 0204, 9 empty.
    EXPECT_EQ(dlg._XILASTROW, 9);
    expectRestored();
}

// Same records and column map as the extract, but report id 41 goes to its own workbook. The
// groups follow each other directly, so five records fill rows 3 to 7 and the single empty row is
// 8.
TEST_F(J8Outputs, E90AddsUserCodesAndDrawingFilesWithoutEmptyRows) {
    auto& rep = report(41, kJ8ExtractCols);
    writeBook(j8ExtractBook());
    OXREPORTSDIALOG dlg(*owner, 28);
    ASSERT_TRUE(dlg.REPJ8EXTRACT(rep));
    const auto c = cells(file("J8Extract_E90.xlsx"));
    EXPECT_EQ(row(c, 3, 'M'), "1P-0001|1.OG Büro|B1|1.|Panel A||||500|512|U2|U3|") << "not an IN drawing: no file";
    EXPECT_EQ(row(c, 4, 'M'), "IN-0001||||Panel A||||000|000|000|000|IN-0001") << "unknown symbol";
    EXPECT_EQ(row(c, 6, 'M'), "IN-0001|EG Flur|FL|EG|Panel A|Loop 1|Evac Nord|OT|500|512|U2|U3|IN-0001");
    EXPECT_EQ(row(c, 7, 'M'), "IN-0003|<None>|NO||Panel B||||00|||X3|KELLER") << "empty user code 1";
    // Project number, phase, terminal and location belong to the asset request and stay empty here
    // although their columns are mapped.
    EXPECT_EQ(at(c, "N7") + at(c, "O7") + at(c, "P7") + at(c, "Q7"), "");
    EXPECT_EQ(row(c, 8, 'M'), "||||||||||||");
    EXPECT_EQ(dlg._XILASTROW, 8);
    expectRestored();
}

TEST_F(J8Outputs, AssetRequestTakesProjectSettingsAndFixedTexts) {
    auto& rep = report(39, kJ8ExtractCols);
    writeBook(j8ExtractBook());
    // The two keys feed columns N and Q. "Phase 1" and "Terminal" in O and P are not in the
    // settings and come from the program.
    testsupport::writeAll(file("tamoCAD.INI"), "[PROJECT]\r\nPROJECTNO=P-4711\r\nLOCATION=Terminal 2\r\n");
    OXREPORTSDIALOG dlg(*owner, 28);
    ASSERT_TRUE(dlg.REPJ8REQUEST(rep));
    auto c = cells(file("J8_ASSET_REQUEST.xlsx"));
    // The request keeps the level, the codes and the drawing file but leaves A to C and E to H
    // blank, although the column map is the one used for the extract.
    EXPECT_EQ(row(c, 3, 'Q'), "|||1.|||||500|512|U2|U3||P-4711|Phase 1|Terminal|Terminal 2");
    EXPECT_EQ(row(c, 4, 'Q'), "||||||||000|000|000|000|IN-0001|P-4711|Phase 1|Terminal|Terminal 2");
    EXPECT_EQ(at(c, "I7"), "");
    EXPECT_EQ(at(c, "O7"), "") << "one empty row between the groups";
    EXPECT_EQ(row(c, 8, 'Q'), "||||||||00|||X3|KELLER|P-4711|Phase 1|Terminal|Terminal 2");
    expectRestored();

    // Without the keys the cells stay empty.
    testsupport::writeAll(file("tamoCAD.INI"), "[PROJECT]\r\n");
    // The same dialog runs again after the settings file was rewritten, so the values must be read
    // at each run and not kept from the first. The old workbook is replaced too: N3 and Q3 held
    // text before and have to be empty now.
    ASSERT_TRUE(dlg.REPJ8REQUEST(rep));
    c = cells(file("J8_ASSET_REQUEST.xlsx"));
    EXPECT_EQ(at(c, "N3") + at(c, "Q3"), "");
    EXPECT_EQ(at(c, "O3"), "Phase 1");
    expectRestored();
}

// ---- the unit and asset tables

TEST_F(J8Outputs, UnitTableHasItsStructureAndLeavesOutSymbolZeroUnlessAll) {
    // Property 73 ends up in ASSETREF, 400 in PRODUCT and 28 in DEVICENO; the subtype goes to
    // PCODE. H3 is stored last but listed first: its zone 0205 merges into 0203, and its blank
    // zone 2 sorts ahead of the 0301 of H1.
    writeBook({{"010101",
                "0203",
                "00101",
                "H1",
                "IN-0001",
                "0301",
                "0401",
                {{73, "A-1"}, {400, "Rauchmelder"}, {28, "017"}},
                true,
                "OT"},
               {"010199", "0204", "000", "H2", "1P-0001", {}, {}, {{73, "A-2"}}},
               {"010102", "0205", "00102", "H3", "IN-0002", {}, {}, {{73, "A-0"}, {92, "1"}}}});
    OXREPORTSDIALOG dlg(*owner, 28);
    ASSERT_TRUE(dlg.REPJ8BROWSER(false));
    J8Dbf d = dbfread(file("LBROWSE.DBF"));
    EXPECT_EQ(d.fields,
              (std::vector<std::string>{"UNITCODE C 40 0", "UNITNAME C 40 0", "PRODUCT C 60 0", "PCODE C 40 0",
                                        "ASSETREF C 20 0", "BLEVEL C 6 0", "ZPANEL C 20 0", "ZLOOP C 20 0",
                                        "ZEVAC C 20 0", "DEVICENO C 20 0", "CADHANDLE C 10 0", "CADDWG C 8 0"}));
    EXPECT_EQ(d.languageByte, dbf::languageByte(dbf::CodePage::CP850));
    // Group 0203 (0205 merged, a main board stays in the tables), then 0204.
    const std::vector<std::string> listed = {
        "<None>|NO|||A-0||Panel A||||H3|IN-0002",
        "EG Flur|FL|Rauchmelder|OT|A-1|EG|Panel A|Loop 1|Evac Nord|017|H1|IN-0001"};
    EXPECT_EQ(d.records, listed);
    expectRestored();

    // A second run gives the same table; id 36 adds symbol number 0.
    ASSERT_TRUE(dlg.REPJ8BROWSER(false));
    // Two records again and not four: the table is made anew by each run, and the restored room
    // book gives the same rows once more.
    EXPECT_EQ(dbfread(file("LBROWSE.DBF")).records, listed);
    ASSERT_TRUE(dlg.REPJ8BROWSER(true));
    d = dbfread(file("LBROWSE.DBF"));
    // An ASSERT, because the next check reads the third record.
    ASSERT_EQ(d.records.size(), 3u);
    EXPECT_EQ(d.records[2], "||||A-2||Panel B||||H2|1P-0001") << "no room item: blank unit and level";
    expectRestored();
}

TEST_F(J8Outputs, AssetTableNamesInDrawingFilesAndTellsItIsDone) {
    writeBook({{"010103", "0203", "00101", "H1", "IN-0003", {}, {}, {{340, "BMA"}, {400, "Melder"}, {73, "A-1"}}},
               {"010101", "0204", "000", "H2", "1P-0001", {}, {}, {{73, "A-2"}}},
               // An asset reference too long for its field: left out, not cut.
               {"010101", "0204", "00101", "H3", "IN-0001", {}, {}, {{73, std::string(21, 'R')}}}});
    OXREPORTSDIALOG dlg(*owner, 28);
    // Two boxes are expected, in this order: the value that is too long, then the notice at the
    // end. Each gets its answer in advance.
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    ASSERT_TRUE(dlg.J8ASSETTABLE(true));
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Der Wert ist für das Feld zu lang und wird nicht gespeichert:\r\nASSETREF: " + std::string(21, 'R'));
    const J8Dbf d = dbfread(file("ABROWSE.DBF"));
    EXPECT_EQ(d.fields, (std::vector<std::string>{"SERVICE C 30 0", "UNITCODE C 40 0", "UNITNAME C 40 0", "ITEM C 80 0",
                                                  "ASSETREF C 20 0", "BLEVEL C 6 0", "CADDWGL C 8 0", "CADDWGP C 35 0",
                                                  "CADHANDLE C 10 0"}));
    EXPECT_EQ(d.languageByte, dbf::languageByte(dbf::CodePage::CP850));
    // The 21 characters of H3 exceed the 20 of ASSETREF, and its whole record is absent, not just
    // that field. H2 is listed despite symbol number 0. The drawing number always goes to CADDWGL,
    // while CADDWGP has a file for the IN drawing and is blank for 1P-0001.
    EXPECT_EQ(d.records, (std::vector<std::string>{"BMA|1.OG Büro|B1|Melder|A-1|1.|IN-0003|KELLER|H1",
                                                   "|EG Flur|FL||A-2|EG|1P-0001||H2"}));
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Extract completed.");
    EXPECT_NE(gui::test::shownBoxes().back().caption.find("Info"), std::string::npos);
    expectRestored();
}

TEST_F(J8Outputs, EmptyRoomBookGivesEmptyTablesAndStillTheNotice) {
    writeBook({});
    OXREPORTSDIALOG dlg(*owner, 28);
    // Only the closing notice is expected here, so one answer is enough; the unit table further
    // down gets none.
    gui::test::queueAnswer(gui::IDOK);
    ASSERT_TRUE(dlg.J8ASSETTABLE(true));
    const J8Dbf d = dbfread(file("ABROWSE.DBF"));
    EXPECT_EQ(d.fields.size(), 9u);
    EXPECT_TRUE(d.records.empty());
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Extract completed.");
    expectRestored();
    ASSERT_TRUE(dlg.REPJ8BROWSER(false));
    EXPECT_TRUE(dbfread(file("LBROWSE.DBF")).records.empty());
    expectRestored();
}

// ---- the AFC list

TEST_F(J8Outputs, AfcListOneRowPerCombinationSortedWithFirstObjectsCodes) {
    auto& rep = report(
        37, {{115, "A"}, {152, "B"}, {153, "C"}, {154, "D"}, {155, "E"}, {169, "F"}, {170, "G"}, {171, "H"}});
    // Property 407 holds three codes split at semicolons and filled up to three digits: "1;;23"
    // gives 001, 000, 023 and "x;5;" gives 000, 005, 000. With one part ("7") or four ("1;2;3;4")
    // all three stay blank. So H1 and H2 form one combination, H3 and H4 another, H5 a third; H6
    // is inactive and H7 is refused with a box.
    writeBook({{"", "", "00101", "H1", "IN-0001", {}, {}, {{340, "BMA"}, {370, "Melder"}, {407, "1;;23"}}},
               {"", "", "00102", "H2", "IN-0001", {}, {}, {{340, "BMA"}, {370, "Melder"}, {407, "1;;23"}}},
               {"", "", "99999", "H3", "IN-0001", {}, {}, {{340, "AAA"}, {370, "Taster"}, {407, "7"}}},
               {"", "", "00101", "H4", "IN-0001", {}, {}, {{340, "AAA"}, {370, "Taster"}, {407, "1;2;3;4"}}},
               {"", "", "00101", "H5", "IN-0001", {}, {}, {{340, "BMA"}, {370, "Melder"}, {407, "x;5;"}}},
               {"", "", "00101", "H6", "IN-0001", {}, {}, {{340, "ZZZ"}}, false},
               // A service one character too long for its key part.
               {"", "", "00101", "H7", "IN-0001", {}, {}, {{340, std::string(31, 'S')}, {370, "Melder"}}}});
    OXREPORTSDIALOG dlg(*owner, 28);
    gui::test::queueAnswer(gui::IDOK);
    ASSERT_TRUE(dlg.REPJ8AFC(rep));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Der Wert ist für das Feld zu lang und wird nicht gespeichert:\r\nSERVICE: " + std::string(31, 'S'));
    const auto c = cells(file("J8AFC.xlsx"));
    EXPECT_EQ(row(c, 3, 'H'), "AAA|Taster||||000|000|000") << "blank codes for one field; unknown symbol";
    EXPECT_EQ(row(c, 4, 'H'), "BMA|Melder|000|005|000|512|U2|U3");
    // H2 has the same combination but symbol 00102, whose codes would be blank, blank and X3. The
    // row shows 512, U2 and U3 because H1 came first. In the same way AAA|Taster shows the 000
    // codes of H3 and not those of H4.
    EXPECT_EQ(row(c, 5, 'H'), "BMA|Melder|001|000|023|512|U2|U3") << "the first object's library codes";
    EXPECT_EQ(row(c, 6, 'H'), "|||||||");
    EXPECT_EQ(dlg._XILASTROW, 6);
    const J8Dbf d = dbfread(file("OXAFC.DBF"));
    EXPECT_EQ(d.languageByte, dbf::languageByte(dbf::CodePage::CP850));
    EXPECT_EQ(d.records.size(), 3u) << "1;2;3;4 and 7 share the blank codes";
    // The record is searched for, not expected at a fixed place: the order in the file is not
    // checked, only the rows of the workbook are sorted. The last field keeps the handle of the
    // first object.
    bool firstHandle = false;
    for (const auto& r : d.records) firstHandle = firstHandle || r == "BMA|Melder|001|000|023|512|U2|U3|H1";
    EXPECT_TRUE(firstHandle);
    expectBookUnchanged();
}

TEST_F(J8Outputs, AfcListOfAnEmptyRoomBookHasTheHeaderOnly) {
    auto& rep = report(37, {{115, "A"}});
    writeBook({});
    OXREPORTSDIALOG dlg(*owner, 28);
    ASSERT_TRUE(dlg.REPJ8AFC(rep));
    EXPECT_EQ(row(cells(file("J8AFC.xlsx")), 3, 'A'), "");
    // With no combinations only the closing empty row counts, and that is the start row 3.
    EXPECT_EQ(dlg._XILASTROW, 3);
}

// Each call of the file layer fails in turn, as a disk that fills there and
// as one I/O error: the list is written, or the run fails with a box that
// names the file and the reason; the room book stays as it was.
TEST_F(J8Outputs, AfcListOnAFailingDiskIsWrittenOrSaysWhy) {
    auto& rep = report(37, {{115, "A"}, {152, "B"}});
    writeBook({{"", "", "00101", "H1", "IN-0001", {}, {}, {{340, "BMA"}, {370, "Melder"}, {407, "1;;23"}}}});
    gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0;
        // n is the file call that fails. It grows until a run ends before reaching its nth call;
        // that run must succeed and ends the loop. The upper bound only keeps a run that never
        // gets there from looping for good.
        for (long n = 1; n < 2000; ++n) {
            // The workbook of the previous round is removed, so the one read below for a
            // successful run can only come from this round.
            j8fs::remove(file("J8AFC.xlsx"));
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                OXREPORTSDIALOG dlg(*owner, 28);
                // Counting starts after the dialog is built, so only calls made by the list itself
                // are failed.
                arm();
                return dlg.REPJ8AFC(rep);
            });
            const bool ok = run.ok;
            const std::string& box = run.said;
            if (!run.faulted) {
                EXPECT_TRUE(ok) << box;
                break;
            }
            ++failed;
            expectBookUnchanged();
            // A run may survive a failed call, but then the workbook has to be complete; reporting
            // success without the row would fail here.
            if (ok) {
                EXPECT_EQ(row(cells(file("J8AFC.xlsx")), 3, 'B'), "BMA|Melder") << "call " << n;
                continue;
            }
            // The slash stands for the path of a file in the message; the reason is the text the
            // program has for this error.
            EXPECT_TRUE(box.find('/') != std::string::npos && box.find(reason) != std::string::npos)
                << "call " << n << " failed without naming the file and the reason: " << box;
        }
        // Guards the test itself: if the faults never took effect, the loop would end at once and
        // prove nothing.
        EXPECT_GT(failed, 5);
    }
}

// The list's table is free once the workbook is written: another
// workstation opens it while the user looks at the opened workbook.
TEST_F(J8Outputs, AfcListLeavesItsTableFreeWhenTheWorkbookOpens) {
    auto& rep = report(37, {{115, "A"}, {152, "B"}});
    writeBook({{"", "", "00101", "H1", "IN-0001", {}, {}, {{340, "BMA"}, {370, "Melder"}, {407, "1;;23"}}}});
    OXREPORTSDIALOG dlg(*owner, 28);
    std::vector<std::string> opened;
    char other = 0;
    app::setWorkbookOpening(true);
    // The opener runs in the middle of REPJ8AFC, at the moment the user would see the workbook. A
    // child process then tries to open the list's table exclusively and answers 'o' if it could
    // and 'x' if not.
    app::setWorkbookOpener([&](const std::string& path) {
        opened.push_back(path);
        // Static, so the table stays open in the child after the lambda has returned its answer.
        static dbf::Table held;
        testsupport::HoldingChild child(
            [&] { return held.open(file("OXAFC.DBF"), dbf::Share::Exclusive) ? 'o' : 'x'; });
        other = child.answer();
    });
    const bool done = dlg.REPJ8AFC(rep);
    // The opener refers to local variables of this test. It is removed before the first ASSERT,
    // which could leave the function and keep it installed with those references dead.
    app::setWorkbookOpener(nullptr);
    app::setWorkbookOpening(false);
    ASSERT_TRUE(done);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(other, 'o');
    EXPECT_EQ(dbfread(file("OXAFC.DBF")).records.size(), 1u);
}

// ---- failures

TEST_F(J8Outputs, OutputThatCannotBeCreatedLeavesTheRoomBookAsItWas) {
    auto& rep = report(31, kJ8ExtractCols);
    // No template of this name exists in the master folder, so the run fails while making its
    // output.
    rep._XCFNAME = "missing.xlsx";
    writeBook(j8ExtractBook());
    OXREPORTSDIALOG dlg(*owner, 28);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(dlg.REPJ8EXTRACT(rep));
    // Only the bytes are compared: expectRestored would not hold, as the indexes are present after
    // this failure.
    expectBookUnchanged();
    EXPECT_TRUE(j8fs::exists(file("OXRZ.IX1"))) << "as the open rebuilt it";
    EXPECT_TRUE(j8fs::exists(file("OXRZ.IX2")));
}

// The copies are made before anything else is touched. When one fails, the room book is still the
// original, and the output table has not been created either.
TEST_F(J8Outputs, SavedCopyThatCannotBeMadeStopsBeforeStaging) {
    writeBook(j8ExtractBook());
    // A folder stands where the copy of the memo goes.
    j8fs::create_directories(file("OXRZ.DBT.SAV") + "/inside");
    OXREPORTSDIALOG dlg(*owner, 28);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(dlg.REPJ8BROWSER(true));
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Datei kann nicht erstellt werden:\r\n" + file("OXRZ.DBT.SAV"));
    expectBookUnchanged();
    EXPECT_FALSE(j8fs::exists(file("LBROWSE.DBF")));
}

TEST_F(J8Outputs, FailedRestoreKeepsTableMemoAndCopies) {
    writeBook(j8ExtractBook());
    // Drives the steps of a list run by hand: SAVE, OPEN, PREPARE, CLOSE, RESTORE. This leaves
    // room to disturb the files between staging and restore.
    J8ROOMBOOK book(0);
    ASSERT_TRUE(book.SAVE());
    ASSERT_TRUE(book.OPEN());
    ASSERT_TRUE(book.PREPARE(nullptr, true, false));
    book.CLOSE();
    const auto stagedTable = fs::readFile(file("OXRZ.DBF"));
    const auto stagedMemo = fs::readFile(file("OXRZ.DBT"));
    // Staged and original bytes must differ, otherwise the comparisons after the failed restore
    // could not tell which of the two is on disk.
    ASSERT_TRUE(stagedTable != tableBefore) << "the staging rewrote the table";
    // The saved table can no longer be read.
    j8fs::rename(file("OXRZ.DBF.SAV"), file("keep.SAV"));
    j8fs::create_directories(file("OXRZ.DBF.SAV"));
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(book.RESTORE());
    EXPECT_TRUE(fs::readFile(file("OXRZ.DBF")) == stagedTable);
    EXPECT_TRUE(fs::readFile(file("OXRZ.DBT")) == stagedMemo);
    EXPECT_TRUE(j8fs::exists(file("OXRZ.DBT.SAV")));
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Datei kann nicht erstellt werden:\r\n" + file("OXRZ.DBF"));
    // A restore that gives up must not leave its temporary files in the project folder.
    for (const auto& entry : j8fs::directory_iterator(proj))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // With the copy back the restore goes through.
    j8fs::remove(file("OXRZ.DBF.SAV"));
    j8fs::rename(file("keep.SAV"), file("OXRZ.DBF.SAV"));
    // A failed restore can be repeated on the same object once the cause is gone, since the copies
    // were kept.
    EXPECT_TRUE(book.RESTORE());
    expectRestored();
}

// The memo cannot take its copy once the table has taken its own: the
// staged table comes back, nothing of the restore is left beside them.
TEST_F(J8Outputs, MemoThatCannotBeReplacedUndoesTheTable) {
    writeBook(j8ExtractBook());
    J8ROOMBOOK book(0);
    ASSERT_TRUE(book.SAVE());
    ASSERT_TRUE(book.OPEN());
    ASSERT_TRUE(book.PREPARE(nullptr, true, false));
    book.CLOSE();
    const auto stagedTable = fs::readFile(file("OXRZ.DBF"));
    ASSERT_TRUE(stagedTable != tableBefore);
    // A folder in the memo's place, which no file can replace.
    j8fs::rename(file("OXRZ.DBT"), file("keep.DBT"));
    j8fs::create_directories(file("OXRZ.DBT") + "/inside");
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(book.RESTORE());
    // The table must not stay at its saved state while the memo is still the staged one, because
    // the records of one belong to the memo blocks of the other. Both go back or neither does.
    EXPECT_TRUE(fs::readFile(file("OXRZ.DBF")) == stagedTable);
    EXPECT_TRUE(j8fs::is_directory(file("OXRZ.DBT") + "/inside"));
    EXPECT_TRUE(j8fs::exists(file("OXRZ.DBF.SAV")));
    EXPECT_TRUE(j8fs::exists(file("OXRZ.DBT.SAV")));
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Datei kann nicht erstellt werden:\r\n" + file("OXRZ.DBT"));
    for (const auto& entry : j8fs::directory_iterator(proj))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // The folder has to go first, as the memo file cannot be renamed onto a folder that has
    // content.
    j8fs::remove_all(file("OXRZ.DBT"));
    j8fs::rename(file("keep.DBT"), file("OXRZ.DBT"));
    EXPECT_TRUE(book.RESTORE());
    expectRestored();
}

TEST_F(J8Outputs, RecordHeldElsewhereEndsTheStagingAndTheCopiesComeBack) {
    writeBook(j8ExtractBook());
    J8ROOMBOOK book(0);
    ASSERT_TRUE(book.SAVE());
    ASSERT_TRUE(book.OPEN());
    const std::string table = file("OXRZ.DBF");
    // A second process opens the table shared and locks record 2, as another workstation would.
    // The staging can therefore have changed record 1 before it is stopped, which is why the
    // copies have to come back.
    testsupport::HoldingChild other([table] {
        static dbf::Table held;
        return held.open(table, dbf::Share::Shared) && held.goTo(2) && held.rlock() ? 'y' : 'n';
    });
    ASSERT_EQ(other.answer(), 'y');
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(book.PREPARE(nullptr, true, false));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(table), std::string::npos) << gui::test::shownBoxes()[0].text;
    book.CLOSE();
    // The other process lets go of the table before the restore replaces the file.
    other.release();
    EXPECT_TRUE(book.RESTORE());
    expectRestored();
}

TEST_F(J8Outputs, IndexThatCannotBeDeletedIsReported) {
    writeBook({});
    J8ROOMBOOK book(0);
    ASSERT_TRUE(book.SAVE());
    // The folder can take this name only because SAVE has removed the index file written by
    // writeBook; create_directories throws when a plain file is in the path. With content inside,
    // the folder resists a simple delete.
    j8fs::create_directories(file("OXRZ.IX2") + "/inside");
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(book.RESTORE());
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Datei kann nicht gelöscht werden:\r\n" + file("OXRZ.IX2"));
    // The restore reports failure because of the index alone; table and memo hold their original
    // bytes all the same.
    expectBookUnchanged();
}

TEST(J8OutputsDispatch, WritersOfTheJ8Ids) {
    using W = OXREPORTSDIALOG::WriterCall;
    // Ids 32 and 36 share one writer. Only 36 passes true, the argument that adds the records with
    // symbol number 0.
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(32), (W{"REPJ8BROWSER", {}}));
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(36), (W{"REPJ8BROWSER", {true}}));
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(38), (W{"J8ASSETTABLE", {true}}));
}

}  // namespace
