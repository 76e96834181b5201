// The room book with a symbol library and a building tree: the device
// fields that need them, the energy rows per room with their TOTAL row, the
// lighting benchmark export (workbook, room attributes, ".EAB" file), the
// earlier room book and the comparison of two benchmark files with its
// file dialog. Workbooks are read back with openpyxl, benchmark files with
// Python's configparser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "building/oxea.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "platform/profile/profile.h"
#include "results/output/oxreportbenchmarkdialog.h"
#include "results/output/oxreportsdialog.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/tests/output/reportsowner_fixture.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;

namespace {

// Symbols 51 (luminaire, 58 W, user fields U1-U5), 52 (socket, 200 W),
// 53 (in the library, without a group), 54 (luminaire without a load) and
// 55 (a sub-board of 500 W, its group naming the board application).
class RbEnergyLibrary : public objects::SymbolLibrary {
public:
    // add() has to run before the user fields are set, because it assigns a whole new record to
    // symbols[oz] and would wipe them. Symbol 53 bypasses add() and goes straight into the map, so
    // GETSYM finds it while GETSYMGROUPFROMSYMOZ returns null.
    RbEnergyLibrary() {
        add("51", "Leuchte 58W", 58, {"005"});
        symbols["51"]._XCUSER1 = "U1";
        symbols["51"]._XCUSER2 = "U2";
        symbols["51"]._XCUSER3 = "U3";
        symbols["51"]._XCUSER4 = "U4";
        symbols["51"]._XCUSER5 = "U5";
        add("52", "Steckdose", 200, {"001"});
        symbols["53"]._XCOZ = "53";
        symbols["53"]._XCDESCR = "Ohne Gruppe";
        symbols["53"]._XFCONVAL = 100;
        add("54", "Leuchte ohne Last", 0, {"005"});
        add("55", "Unterverteiler", 500, {"021"});
    }
    // Stores a record and a group under the same number and replaces whatever stood there. The
    // application list decides how the energy rows treat the symbol: the tests count "005" as a
    // luminaire and "001" as another device, while the board with "021" is left out.
    void add(const std::string& oz, const std::string& descr, double load, std::vector<std::string> apps) {
        objects::SymbolRecord r;
        r._XCOZ = oz;
        r._XCDESCR = descr;
        r._XFCONVAL = load;
        symbols[oz] = r;
        auto g = std::make_shared<objects::SymbolGroup>();
        g->applications = std::move(apps);
        groups[oz] = g;
    }
    // Null stands for "no group" and covers two cases the tests tell apart through GETSYM: symbol
    // 53 has a record but no group, and symbol 99 has neither.
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view oz, bool) override {
        auto it = groups.find(std::string(oz));
        return it == groups.end() ? nullptr : it->second;
    }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    // Hands out a new copy on each call, so a caller that changes the record does not alter the
    // library for later lookups. An unknown number gives null.
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        auto it = symbols.find(std::string(oz));
        return it == symbols.end() ? nullptr : std::make_shared<objects::SymbolRecord>(it->second);
    }
    classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
    std::map<std::string, objects::SymbolRecord> symbols;
    std::map<std::string, objects::SymbolGroupPtr> groups;
};

// The document manager's links for these tests. Each request for a symbol library builds a fresh
// RbEnergyLibrary, and the master directory is whatever SetUp stored in the public member before
// it registered the object.
class RbEnergyLinks : public objects::DocManLinks {
public:
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override {
        return std::make_unique<RbEnergyLibrary>();
    }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
};

// One numbering system, 001, with three levels of two digits: in "010102" the building is 01, the
// storey 0101 and the room 010102. The building table stores these keys behind the system number,
// as "001010102".
const char* kRbEnergySystems =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n";

// Builds the attribute block of a room item as numbered lines that alternate between an
// attribute's name and its value. The allowance is passed as text with a decimal point, and the
// total of the benchmark test depends on it being read as a number.
std::string rbEnergyUdaBlock(const std::string& spaceType, const std::string& allowance) {
    return "[UDA]\r\n3001|Space_Type\r\n3002|" + spaceType + "\r\n3003|LPD_MAX\r\n3004|" + allowance +
           "\r\n[END_UDA]\r\n";
}

// One record of the room book table; a load of 0 leaves the device's own
// load unset, so that the library symbol's counts.
struct RbEnergyRow {
    // The tests fill this struct by position, so the order of the members matters: {"010101",
    // "51", 0, 10, false} is room, symbol, load, area and active. room goes to the field OBOZ and
    // ownRoom to OB_R; REPRZ groups by the first and REPRZOLD, in its plain form, by the second.
    std::string room, symOz;
    double load = 0;
    double area = 0;
    bool active = true;
    std::string ownRoom{};  // OB_R, the device's own room
};

// All three texts are empty by default, and at() returns such a cell for a reference that was not
// read. An expectation of "" therefore holds both for a blank cell and for one missing from the
// workbook.
struct RbEnergyCell {
    std::string value, fill, bold;
};

class RbEnergyEnv : public oxm_test::OxmEnv {
protected:
    // The base class comes first because it provides the directories that file() and master point
    // to. The ini files must be on disk and links.master set before the links and the document
    // manager are registered, since the reports reach their definitions through these.
    void SetUp() override {
        OxmEnv::SetUp();
        gui::test::reset();
        gui::test::setActive(true);
        writeMaster("UDA.INI",
                    "[UDA]\r\nHowMany=1\r\nAtt1Name=FARBE\r\nAtt1Type=C\r\nAtt1Len=20\r\n"
                    "Att1AllowEmpty=1\r\n");
        // Defines the five attributes that the benchmark works with. The loop numbers them Att1 to
        // Att5 in list order, so HowMany has to be changed together with the list.
        std::string bm = "[UDA]\r\nHowMany=5\r\n";
        int n = 0;
        for (const char* name : {"Space_Type", "LPD_MAX", "LPD_ACT", "LP_ACT", "AREA"}) {
            const std::string k = "Att" + std::to_string(++n);
            bm += k + "Name=" + name + "\r\n" + k + "Type=C\r\n" + k + "Len=40\r\n" + k + "AllowEmpty=1\r\n";
        }
        writeMaster("BM_UDA.INI", bm);
        writeMaster("OXI.INI", kRbEnergySystems);
        links.master = master.string();
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
        // Building 01, storey 0101 with two rooms that carry attributes;
        // room 010201 has no item.
        ASSERT_TRUE(data::CHECKKXOBS(file("OXOBS.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(file("OXOBS.DBF"), dbf::Share::Exclusive));
        const std::vector<std::array<std::string, 3>> items = {
            {"01", "Haus", ""},
            {"0101", "EG", ""},
            {"010101", "Buero 1", rbEnergyUdaBlock("Office", "12.5")},
            {"010102", "Buero 2", rbEnergyUdaBlock("Office", "6.25")},
        };
        for (const auto& i : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "001" + i[0]));
            EXPECT_TRUE(t.putString("DESCR", i[1]));
            EXPECT_TRUE(t.putMemo("DATA", i[2]));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        owner = std::make_unique<test::ListWriterOwner>((master / "OXREPS.DBF").string());
        // Switched off so that a written workbook is not opened on the test machine. The setting
        // is global, which is why TearDown turns it back on.
        app::setWorkbookOpening(false);
        // The template that report() names as _XCFNAME. It has no contents beyond its sheet, so
        // whatever the tests read back from row 3 on was put there by the report.
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Raumbuch")));
        ASSERT_TRUE(wb.save((master / "RB.xlsx").string()));
        // Colour classes: up to 20 W/m² green, above red.
        balance.RESETLEVELS();
        balance.ADDLEVEL(0, {"1", "4"});
        balance.ADDLEVEL(20, {"2", "3"});
    }
    // Undoes the global state in a fixed order: the owner with its window goes first, the
    // documents are closed while the manager is still installed, and the base class comes last.
    // The separators are reset here as well, because a failed ASSERT leaves a test before its own
    // reset and the comma would leak into the next one.
    void TearDown() override {
        owner.reset();
        num::setSeparators('.', 0);
        app::setWorkbookOpening(true);
        dm.CLOSEDOCS();
        objects::installDocManager(nullptr);
        objects::setDocManLinks(nullptr);
        gui::test::reset();
        OxmEnv::TearDown();
    }
    // Writes the text twice, under the plain name and under the name with the suffix of the
    // running release, so that a reader looking for either one finds the same contents. The
    // profile cache is cleared afterwards, as it could otherwise still answer from an earlier
    // state of the file.
    void writeMaster(const std::string& name, const std::string& text) const {
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
        profile::clearCache();
    }

    // Columns pair a field number with a column letter. The owner's list holds the report through
    // a shared pointer, so the returned reference stays valid when a further report is added, even
    // one with the same id, and ends with owner.reset() in TearDown. Output starts at row 3, which
    // is why the expectations begin with A3.
    data::OXREPORT& report(long id, const std::vector<std::pair<long, std::string>>& cols) {
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = id;
        r->_XIRGROUP = 1;
        r->_XAGTYPES = {1};
        r->_XCFNAME = "RB.xlsx";
        r->_XISTARTROW = 3;
        r->columns = cols;
        owner->reports.reports.push_back(r);
        return *r;
    }

    // Recreates the room book table from the rows, builds the three indexes once the records are
    // in and closes the table, so the report can open it itself. An ASSERT that fails here leaves
    // only this helper; the test goes on and fails at its own checks.
    void writeBook(const std::vector<RbEnergyRow>& rows) {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(RECREATEINTERMEDIATEDBF(file("OXRZ.DBF"), oxrzLayout(), {}, t));
        for (const auto& r : rows) {
            ASSERT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putLogical("ACTIVE", r.active));
            EXPECT_TRUE(t->putString("OBOZ", r.room));
            EXPECT_TRUE(t->putString("OB_R", r.ownRoom));
            EXPECT_TRUE(t->putString("SYMOZ", r.symOz));
            EXPECT_TRUE(t->putString("OBDESCR1", "Raum " + r.room));
            EXPECT_TRUE(t->putString("ROOMDESCR1", "Zimmer " + r.ownRoom));
            EXPECT_TRUE(t->putNumber("AREA", r.area));
            // The memo begins with the line that names the object type; a load adds a second line.
            // A load of 25.5 gives "0001|oxISym" and "0200|25.5", a load of 0 the first line
            // alone.
            EXPECT_TRUE(
                t->putMemo("DATA", "0001|oxISym\r\n" +
                                       (r.load != 0 ? "0200|" + num::shortestText(r.load) + "\r\n" : std::string())));
            EXPECT_TRUE(t->commit());
        }
        ASSERT_TRUE(t->createIndex(file("OXRZ.IX1"), kOxrzKey1));
        ASSERT_TRUE(t->createIndex(file("OXRZ.IX2"), kOxrzKey2));
        ASSERT_TRUE(t->createIndex(file("OXRZ.IX3"), kOxrzKey3));
        EXPECT_TRUE(app::CLOSEDB(t.get()));
    }

    // Cell reference -> value, fill and weight, as openpyxl reads them.
    static std::map<std::string, RbEnergyCell> cells(const std::string& path) {
        // Each line of the readback starts with "cell" and one separator, hence the start at
        // position 5. The rest is split at the bars: field 0 is the reference, 2 the value, 4 the
        // fill and 5 the weight. A line with fewer than six fields is passed over.
        const auto out = readback::openpyxl(path);
        EXPECT_EQ(out.status, 0) << out.out;
        std::map<std::string, RbEnergyCell> found;
        for (const auto& line : readback::lines(out.out, "cell")) {
            std::vector<std::string> f;
            std::size_t start = 5;
            while (true) {
                const auto bar = line.find('|', start);
                f.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            if (f.size() >= 6) found[f[0]] = {f[2], f[4], f[5]};
        }
        return found;
    }
    static RbEnergyCell at(const std::map<std::string, RbEnergyCell>& c, const std::string& ref) {
        const auto it = c.find(ref);
        return it == c.end() ? RbEnergyCell{} : it->second;
    }
    static std::string value(const std::map<std::string, RbEnergyCell>& c, const std::string& ref) {
        return at(c, ref).value;
    }
    static std::string fill(const std::map<std::string, RbEnergyCell>& c, const std::string& ref) {
        return at(c, ref).fill;
    }
    // A number cell's value; NaN when the cell is empty.
    static double number(const std::map<std::string, RbEnergyCell>& c, const std::string& ref) {
        // NaN instead of 0 matters for EXPECT_NEAR: a difference with NaN is not within any
        // tolerance, so a cell that was left empty fails the check and cannot pass for a zero.
        const std::string v = value(c, ref);
        return v.empty() ? std::nan("") : tamo::num::leadingNumber(v);
    }

    // Every section of a settings file with its keys in file order, as
    // Python's configparser reads it: "section:key=value,...".
    static std::vector<std::string> sections(const std::string& path) {
        // optionxform=str keeps the case of the keys, which configparser would otherwise turn to
        // lower case, and interpolation is off so that a percent sign stays plain text. The parser
        // is strict by default: a section or key written twice raises an error, which shows up in
        // the status check below.
        const auto out = readback::python(
            "import configparser,sys\n"
            "c=configparser.ConfigParser(interpolation=None)\n"
            "c.optionxform=str\n"
            "c.read(sys.argv[1],encoding='cp1252')\n"
            "for s in c.sections():\n"
            "  print(s+':'+','.join(k+'='+v for k,v in c[s].items()))\n",
            {path});
        EXPECT_EQ(out.status, 0) << out.out;
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < out.out.size()) {
            const auto end = out.out.find('\n', start);
            lines.push_back(out.out.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    // The stored attribute of a room item of the building table.
    std::string roomAttribute(const std::string& room, const std::string& name) {
        dbf::Table t;
        EXPECT_TRUE(t.open(file("OXOBS.DBF"), dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1)) {
            if (t.getString("OZ", true) != "001" + room) continue;
            objects::OXREGIONDATA region(t.getMemo("DATA"));
            objects::OXIOBJECT object;
            (void)object.READFROMOBJECTDATA(region.GETUDA());
            objects::ASHRAEUDAS list;
            (void)list.READFROMOBJECT(object, true);
            return list.SEEKATT(name) ? list.GETATTRIBVALUEBYNAME(name) : "<none>";
        }
        return "<no item>";
    }

    // links and dm are registered globally by address, so TearDown has to withdraw both before the
    // fixture and these members are destroyed.
    RbEnergyLinks links;
    objects::OXIDOCMANAGER dm;
    std::unique_ptr<test::ListWriterOwner> owner;
    building::OXEA balance;
};

// Fill colours as openpyxl reports them: two hex digits of alpha, then red, green and blue.
const char* const kRbRed = "FFFF0000";
const char* const kRbGreen = "FF00FF00";

// ---- device mode

TEST_F(RbEnergyEnv, DeviceRowsShowParentItemSymbolFieldsAndColourCells) {
    auto& rep = report(28, {{30, "A"},
                            {152, "B"},
                            {153, "C"},
                            {154, "D"},
                            {155, "E"},
                            {156, "F"},
                            {157, "G"},
                            {175, "H"},
                            {179, "I"},
                            {44, "J"}});
    // The rooms land in rows 3, 5 and 7, with a blank row at each change of room. Symbol 51 has no
    // load of its own here, so 58 W on 2 m² give 29 W/m², above the limit of 20. Room 0102 has no
    // item itself, yet its parent 01 is found and gives "Haus". Symbol 99 is not in the library
    // and appears as "Symbol 99".
    writeBook({{"010101", "51", 0, 2}, {"010102", "53", 0, 0}, {"0102", "99", 5, 1}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, false, false, false, &balance));
    auto c = cells(file("Raumbuch.xlsx"));
    EXPECT_EQ(value(c, "A3"), "EG");
    EXPECT_EQ(value(c, "B3"), "Leuchte 58W");
    EXPECT_EQ(value(c, "C3") + value(c, "D3") + value(c, "E3") + value(c, "F3") + value(c, "G3"), "U1U2U3U4U5");
    EXPECT_EQ(value(c, "J3"), "58") << "the library symbol's load";
    EXPECT_EQ(fill(c, "H3"), kRbRed) << "29 W/m²";
    EXPECT_EQ(fill(c, "I3"), kRbGreen) << "no total load in device mode";
    EXPECT_EQ(value(c, "H3"), "");
    EXPECT_EQ(value(c, "B5"), "Ohne Gruppe");
    EXPECT_EQ(value(c, "C5"), "");
    EXPECT_EQ(fill(c, "H5"), "") << "area 0";
    EXPECT_EQ(fill(c, "I5"), "");
    EXPECT_EQ(value(c, "A7"), "Haus");
    EXPECT_EQ(value(c, "B7"), "Symbol 99");

    // The room books of ids 28 to 30 get no energy balance: no colours.
    ASSERT_TRUE(dlg.REPRZ(rep, false, false));
    c = cells(file("Raumbuch.xlsx"));
    EXPECT_EQ(fill(c, "H3"), "");
    EXPECT_EQ(value(c, "B3"), "Leuchte 58W");
}

// ---- energy mode

TEST_F(RbEnergyEnv, EnergyRowsSumLuminairesAndDevicesPerRoomWithTotal) {
    auto& rep = report(44, {{150, "A"},
                            {26, "B"},
                            {44, "C"},
                            {177, "D"},
                            {176, "E"},
                            {173, "F"},
                            {174, "G"},
                            {178, "H"},
                            {175, "I"},
                            {179, "J"},
                            {187, "K"}});
    // In room 010101 three luminaires count, 3 x 58 = 174 W, and one socket brings the total to
    // 374 W and four devices. On 10 m² that is 17.4 W/m² for light, which is green, and 37.4 W/m²
    // overall, which is red.
    writeBook({{"010101", "51", 0, 10},
               {"010101", "51", 0, 10},
               {"010101", "52", 0, 10},
               {"010101", "51", 0, 10, false},  // deselected: counted nowhere
               {"010101", "53", 0, 10},         // no symbol group
               {"010101", "54", 0, 10},         // no load
               {"010101", "51", 0, 10},
               {"010102", "51", 0, 0},
               {"0", "51", 0, 5},
               {"", "52", 0, 5}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, true, false, true, &balance));
    const auto c = cells(file("Energy Analysis.xlsx"));
    EXPECT_EQ(value(c, "A3"), "Raum 010101");
    EXPECT_EQ(value(c, "B3") + "/" + value(c, "C3") + "/" + value(c, "D3") + "/" + value(c, "E3"), "3/174/374/4");
    EXPECT_EQ(value(c, "K3"), "174");
    EXPECT_EQ(value(c, "G3") + "/" + value(c, "H3"), "17.4/37.4");
    EXPECT_EQ(fill(c, "I3"), kRbGreen);
    EXPECT_EQ(fill(c, "J3"), kRbRed);
    EXPECT_EQ(value(c, "A4"), "");
    EXPECT_EQ(value(c, "A5"), "Raum 010102");
    EXPECT_EQ(value(c, "B5") + "/" + value(c, "C5"), "1/58");
    EXPECT_EQ(value(c, "G5") + fill(c, "I5") + fill(c, "J5"), "") << "area 0";
    // No row for the records without a room; the TOTAL row one further.
    EXPECT_EQ(value(c, "A6"), "");
    // The total adds the two room rows: 174 + 58 = 232 W of light, 374 + 58 = 432 W overall and
    // five devices. Room 010102 adds its load but no area, so both densities divide by 10 m² and
    // give 23.2 and 43.2. The records with room "0" and with an empty room are missing from these
    // sums.
    EXPECT_EQ(value(c, "A7"), "TOTAL");
    EXPECT_EQ(at(c, "A7").bold, "True");
    EXPECT_EQ(value(c, "B7") + "/" + value(c, "C7") + "/" + value(c, "K7") + "/" + value(c, "D7") + "/" +
                  value(c, "E7") + "/" + value(c, "F7"),
              "4/232/232/432/5/10")
        << "fields 44 and 187 count the load once";
    EXPECT_EQ(value(c, "G7") + "/" + value(c, "H7"), "23.2/43.2");
    EXPECT_EQ(at(c, "C7").bold, "True");
    EXPECT_EQ(fill(c, "I7"), kRbRed);
    EXPECT_EQ(value(c, "A8"), "");
    // The last row is that of the TOTAL line, not of the last room.
    EXPECT_EQ(dlg._XILASTROW, 7);
}

// A board carries what its circuits carry: their devices count in their own
// rooms, so the board's room and the total count them once, the board not.
TEST_F(RbEnergyEnv, BoardAddsNothingBesideTheDevicesItFeeds) {
    auto& rep = report(44, {{150, "A"}, {44, "C"}, {177, "D"}, {176, "E"}});
    writeBook({{"010101", "55", 0, 10}, {"010101", "51", 0, 10}, {"010102", "51", 0, 10}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, true, false, true, &balance));
    const auto c = cells(file("Energy Analysis.xlsx"));
    // If the board counted, D3 would read 558 and E3 would read 2.
    EXPECT_EQ(value(c, "C3") + "/" + value(c, "D3") + "/" + value(c, "E3"), "58/58/1");
    EXPECT_EQ(value(c, "A7"), "TOTAL");
    EXPECT_EQ(value(c, "C7") + "/" + value(c, "D7") + "/" + value(c, "E7"), "116/116/2");
}

TEST_F(RbEnergyEnv, BenchmarkExportRatesRoomsStoresAttributesAndWritesTheFile) {
    auto& rep = report(52, {{183, "A"},
                            {184, "B"},
                            {186, "C"},
                            {188, "D"},
                            {189, "E"},
                            {150, "F"},
                            {26, "G"},
                            {173, "H"},
                            {187, "I"},
                            {185, "J"}});
    // The loads are set on the devices and take the place of the symbol's 58 W. The allowed power
    // is allowance times area: 12.5 x 1 and 6.25 x 2 both give 12.5 W. The reserve in field 189 is
    // 1 - load / allowed, so 10 W leave 0.2 and 15 W give -0.2.
    writeBook({{"010101", "51", 10, 1}, {"010102", "51", 15, 2}, {"010201", "51", 25.5, 2}});
    // A stale export of more rooms stands where the file goes.
    const std::string eab = file("Design1.EAB");
    // The old file has one record more than the new export and a key, 174, that this report does
    // not map. The comparison of the whole file at the end would show either one if it survived.
    testsupport::writeAll(eab,
                          "[Records]\r\nHowMany=4\r\n[Record_1]\r\nZONE_ID=010101\r\n174=99\r\n"
                          "[Record_4]\r\nZONE_ID=9\r\n");
    // The answer has to be queued before REPRZ runs, because the file dialog is raised inside that
    // call.
    gui::test::queueFileAnswer({eab});
    // With a decimal comma set, the attributes in the building table come out as "10,00", while
    // the benchmark file must keep the point, as in "184=12.5". The checks below cover both.
    num::setSeparators(',', 0);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, true, false, true, &balance));
    num::setSeparators('.', 0);

    ASSERT_EQ(gui::test::fileRequests().size(), 1u);
    const auto& ask = gui::test::fileRequests()[0];
    EXPECT_EQ(ask.kind, "save");
    EXPECT_EQ(ask.caption, "Save Energy Analysis Benchmark File");
    EXPECT_EQ(ask.fileName, "Design1.EAB");
    EXPECT_TRUE(ask.overwritePrompt);

    const auto c = cells(file("LumSchedule.xlsx"));
    EXPECT_EQ(value(c, "A3") + "/" + value(c, "B3") + "/" + value(c, "C3"), "Office/12.5/12.5");
    EXPECT_NEAR(number(c, "E3"), 0.2, 1e-12);
    // The status in words as well as in colour; a room without an allowance
    // is not rated.
    const auto status = [&](const char* ref) { return value(c, ref) + "|" + fill(c, ref); };
    EXPECT_EQ(status("D3"), std::string("im Grenzwert|") + kRbGreen);
    EXPECT_NEAR(number(c, "E5"), -0.2, 1e-12);
    EXPECT_EQ(status("D5"), std::string("über dem Grenzwert|") + kRbRed);
    EXPECT_EQ(value(c, "A7"), "") << "a room without an item has no attributes";
    EXPECT_EQ(value(c, "E7"), "") << "no allowance";
    // The fill is compared with that of A7 in the same row, not with a fixed colour: the cell of
    // an unrated room must look like its neighbours, whatever the row's own fill is.
    EXPECT_EQ(status("D7"), "kein Grenzwert gesetzt|" + fill(c, "A7"));
    EXPECT_EQ(value(c, "F9"), "TOTAL");
    // The allowance is averaged over all three rows, with 0 for the room that has none: (12.5 +
    // 6.25 + 0) / 3 = 6.25. Allowed power and load are summed, 25 W against 50.5 W, so the reserve
    // of the total is 1 - 50.5 / 25 = -1.02 and the status is red.
    EXPECT_EQ(value(c, "B9") + "/" + value(c, "C9") + "/" + value(c, "I9"), "6.25/25/50.5")
        << "the average allowance of the three rows";
    EXPECT_EQ(status("D9"), std::string("über dem Grenzwert|") + kRbRed);
    EXPECT_NEAR(number(c, "E9"), 1 - 50.5 / 25, 1e-12);

    EXPECT_EQ(roomAttribute("010101", "LP_ACT"), "10,00");
    EXPECT_EQ(roomAttribute("010101", "LPD_ACT"), "10,00");
    EXPECT_EQ(roomAttribute("010101", "AREA"), "1,00");
    // The space type came from the room item itself; it must survive when the calculated values
    // are written beside it.
    EXPECT_EQ(roomAttribute("010101", "Space_Type"), "Office");
    // Area 2: the power and its density differ.
    EXPECT_EQ(roomAttribute("010102", "LP_ACT"), "15,00");
    EXPECT_EQ(roomAttribute("010102", "LPD_ACT"), "7,50");
    EXPECT_EQ(roomAttribute("010102", "AREA"), "2,00");
    EXPECT_EQ(roomAttribute("010201", "LP_ACT"), "<no item>");

    // The keys follow the order of the report's columns. The status, field 188, is shown in the
    // workbook but not exported. Record_3 has no key 189, since without an allowance there is no
    // reserve, while its 184 and 186 are written as 0 and its density is 25.5 / 2 = 12.75.
    EXPECT_EQ(sections(eab),
              (std::vector<std::string>{
                  "Records:HowMany=3",
                  "Record_1:ZONE_ID=010101,183=Office,184=12.5,186=12.5,189=" + num::shortestText(1 - 10 / 12.5) +
                      ",150=Raum 010101,26=1,173=1,187=10,185=10",
                  "Record_2:ZONE_ID=010102,183=Office,184=6.25,186=12.5,189=" + num::shortestText(1 - 15 / 12.5) +
                      ",150=Raum 010102,26=1,173=2,187=15,185=7.5",
                  "Record_3:ZONE_ID=010201,183=,184=0,186=0,150=Raum 010201,26=1,173=2,187=25.5,185=12.75",
              }));
}

TEST_F(RbEnergyEnv, BenchmarkWithoutAllowanceOrAreaColumns) {
    auto& rep = report(52, {{150, "A"}, {187, "B"}, {188, "C"}, {189, "D"}, {174, "E"}, {185, "F"}});
    // The second room has area 0, so its density cells stay blank and the keys 174 and 185 are
    // absent from its record. The first room's density of 10 / 1 shows that the area is read from
    // the record even though column 173 is not mapped.
    writeBook({{"010101", "51", 10, 1}, {"010102", "51", 10, 0}});
    const std::string eab = file("Design1.EAB");
    gui::test::queueFileAnswer({eab});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, true, false, true, &balance));
    const auto c = cells(file("LumSchedule.xlsx"));
    // Without the allowance column no room has one, the total neither.
    EXPECT_EQ(value(c, "C3") + "|" + fill(c, "C3"), "kein Grenzwert gesetzt|" + fill(c, "A3"));
    EXPECT_EQ(value(c, "C7") + "|" + fill(c, "C7"), "kein Grenzwert gesetzt|" + fill(c, "A7"));
    EXPECT_EQ(value(c, "D3"), "");
    EXPECT_EQ(value(c, "E3") + "/" + value(c, "F3"), "10/10");
    EXPECT_EQ(value(c, "E5") + value(c, "F5"), "");
    EXPECT_EQ(value(c, "A7") + "/" + value(c, "B7"), "TOTAL/20");
    EXPECT_EQ(value(c, "E7") + value(c, "F7"), "") << "no area sum without field 173";
    EXPECT_EQ(sections(eab), (std::vector<std::string>{"Records:HowMany=2",
                                                       "Record_1:ZONE_ID=010101,150=Raum 010101,187=10,174=10,185=10",
                                                       "Record_2:ZONE_ID=010102,150=Raum 010102,187=10"}));

    // A definition that maps only fields 150 and 187 exports only them.
    auto& bare = report(52, {{150, "A"}, {187, "B"}});
    gui::test::queueFileAnswer({eab});
    ASSERT_TRUE(dlg.REPRZ(bare, true, false, true, &balance));
    EXPECT_EQ(sections(eab),
              (std::vector<std::string>{"Records:HowMany=2", "Record_1:ZONE_ID=010101,150=Raum 010101,187=10",
                                        "Record_2:ZONE_ID=010102,150=Raum 010102,187=10"}));

    // Cancelling the file dialog still gives the workbook, and no file.
    ASSERT_TRUE(std::filesystem::remove(eab));
    ASSERT_TRUE(std::filesystem::remove(file("LumSchedule.xlsx")));
    gui::test::queueFileAnswer({});
    ASSERT_TRUE(dlg.REPRZ(rep, true, false, true, &balance));
    EXPECT_TRUE(fs::fileExists(file("LumSchedule.xlsx")));
    EXPECT_FALSE(fs::fileExists(eab));
    EXPECT_TRUE(rep.exportRecords().empty()) << "nothing to write them to";
}

// ---- the earlier room book

TEST_F(RbEnergyEnv, OlderRoomBookGroupsByTheDevicesOwnRoom) {
    auto& rep = report(29, {{150, "A"}, {180, "B"}, {26, "C"}, {44, "D"}, {174, "E"}, {30, "F"}, {187, "G"}});
    // All four records share the zone Z1 and differ in their own room. Cumulated, they become
    // three rows sorted by room and then symbol: R1 with symbol 51, R1 with symbol 52, and R2 with
    // its two luminaires in one row. The rows follow each other without a gap, and 58 W on 2 m²
    // give the 29 in E3.
    writeBook({{"Z1", "51", 0, 2, true, "R2"},
               {"Z1", "51", 0, 2, true, "R1"},
               {"Z1", "51", 0, 2, true, "R2"},
               {"Z1", "52", 0, 2, true, "R1"}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZOLD(rep, true, false));
    auto c = cells(file("Raumbuch kumuliert.xlsx"));
    EXPECT_EQ(value(c, "B3") + "/" + value(c, "C3") + "/" + value(c, "D3"), "Zimmer R1/1/58");
    EXPECT_EQ(value(c, "E3"), "29");
    EXPECT_EQ(value(c, "B4") + "/" + value(c, "C4") + "/" + value(c, "D4"), "Zimmer R1/1/200");
    EXPECT_EQ(value(c, "B5") + "/" + value(c, "C5"), "Zimmer R2/2");
    EXPECT_EQ(value(c, "F3") + value(c, "G3"), "") << "no parent item and no field 187";
    EXPECT_TRUE(rep.exportRecords().empty());

    // Not cumulated and not by circuit: zone, then room, symbol and subtype.
    ASSERT_TRUE(dlg.REPRZOLD(rep, false, false));
    c = cells(file("Raumbuch kumuliert.xlsx"));
    EXPECT_EQ(value(c, "B3") + value(c, "B4") + value(c, "B5") + value(c, "B6"),
              "Zimmer R1Zimmer R1Zimmer R2Zimmer R2");
    EXPECT_EQ(value(c, "D3") + "/" + value(c, "D4"), "58/200");
}

TEST_F(RbEnergyEnv, OlderRoomBookTotalRowInEnergyMode) {
    auto& rep = report(44, {{150, "A"}, {26, "B"}, {44, "C"}, {174, "D"}, {185, "E"}, {187, "F"}, {173, "G"}});
    // The socket of room 010101 is not part of the luminaire fields, so that room shows one device
    // and 58 W. The total divides the summed load by the summed area, 116 / 4 = 29, and does not
    // add up the densities of the rooms.
    writeBook({{"010101", "51", 0, 2}, {"010101", "52", 0, 2}, {"010102", "51", 0, 2}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZOLD(rep, true, false, true, &balance));
    const auto c = cells(file("Energy Analysis.xlsx"));
    EXPECT_EQ(value(c, "B3") + "/" + value(c, "C3") + "/" + value(c, "D3"), "1/58/29");
    EXPECT_EQ(value(c, "A7") + "/" + value(c, "B7") + "/" + value(c, "C7") + "/" + value(c, "D7") + "/" +
                  value(c, "G7"),
              "TOTAL/2/116/29/4");
    EXPECT_EQ(value(c, "E3") + value(c, "F3") + value(c, "E7") + value(c, "F7"), "") << "no fields 185 and 187";
}

// ---- the comparison of two benchmark files

class RbBenchmarkEnv : public RbEnergyEnv {
protected:
    std::string design(const std::string& name, const std::string& text) {
        std::string path = file(name);
        testsupport::writeAll(path, text);
        return path;
    }
    // An empty caption means that no error is shown, which is the state right after the dialog
    // opens.
    static std::string error(const OXREPORTBENCHMARKDIALOG& d) { return d.control("ERRMSG")->caption(); }
};

// Record_2 leaves out several keys on purpose: the comparison skips a missing text such as 151 and
// writes 0 for a missing number such as 185 or 189. Design 2 is sparser still and has no area at
// all.
const char* kRbDesign1 =
    "[Records]\r\nHowMany=2\r\n"
    "[Record_1]\r\nZONE_ID=010101\r\n150=Buero 1\r\n151=B1\r\n183=Office\r\n173=10\r\n26=2\r\n184=1.2\r\n"
    "185=1\r\n186=12\r\n187=10\r\n189=0.1667\r\n"
    "[Record_2]\r\nZONE_ID=010102\r\n150=Buero 2\r\n173=10\r\n26=1\r\n186=8\r\n187=6\r\n";
const char* kRbDesign2 =
    "[Records]\r\nHowMany=2\r\n"
    "[Record_1]\r\nZONE_ID=010101\r\n26=3\r\n187=9\r\n186=99\r\n184=0.25\r\n"
    "[Record_2]\r\nZONE_ID=010102\r\n187=3\r\n";

TEST_F(RbBenchmarkEnv, DialogChecksBothFilesBeforeItEnds) {
    auto& rep = report(53, {});
    const std::string one = design("One.EAB", kRbDesign1), two = design("Two.EAB", kRbDesign2);
    // Holds the same two rooms as One.EAB but in reverse order. That is enough for the dialog to
    // call the files incompatible, so the records have to agree position by position.
    const std::string other = design("Other.EAB",
                                     "[Records]\r\nHowMany=2\r\n[Record_1]\r\nZONE_ID=010102\r\n"
                                     "[Record_2]\r\nZONE_ID=010101\r\n");
    OXREPORTBENCHMARKDIALOG d(nullptr, false, rep);
    d.TRANSLATE();
    d.show();
    QApplication::setActiveWindow(d.window());
    EXPECT_EQ(d.window()->windowTitle().toStdString(), "Dialog Caption");
    EXPECT_EQ(error(d), "");

    struct Case {
        std::string file1, file2, error, focus;
    };
    // An empty name counts as a file that cannot be found. The focus moves to the field at fault;
    // the last case leaves it empty because the error concerns both files, and the loop then skips
    // the focus check.
    const Case cases[] = {
        {file("Missing.EAB"), two, "Kann Datei nicht finden.", "SLEFILE1"},
        {"", two, "Kann Datei nicht finden.", "SLEFILE1"},
        {one, file("Missing.EAB"), "Kann Datei nicht finden.", "SLEFILE2"},
        {one, other, "Ausgewahelte Dateien sind nicht kompatibel.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file1 + " / " + c.file2);
        d.get<gui::Edit>("SLEFILE1").setText(c.file1);
        d.get<gui::Edit>("SLEFILE2").setText(c.file2);
        // A rejected input leaves the dialog open, so one dialog serves all cases. Both fields are
        // set anew in each round, and no case depends on the one before.
        d.PBOK();
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(error(d), c.error);
        if (!c.focus.empty()) {
            EXPECT_EQ(d.window()->focusWidget(), d.control(c.focus)->widget());
        }
    }
    const std::string shots = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(d.savePng(shots + "/oxReportBenchmarkWIN.png"));

    // "Auswahl ..." puts the chosen file into its field.
    gui::test::queueFileAnswer({two});
    gui::test::queueFileAnswer({});
    d.get<gui::Edit>("SLEFILE2").setText("");
    d.PBBROWSE1();
    EXPECT_EQ(d.get<gui::Edit>("SLEFILE1").text(), two);
    EXPECT_FALSE(d.PBBROWSE("SLEFILE2"));
    EXPECT_EQ(d.get<gui::Edit>("SLEFILE2").text(), "");
    ASSERT_EQ(gui::test::fileRequests().size(), 2u);
    const auto& ask = gui::test::fileRequests()[0];
    EXPECT_EQ(ask.kind, "open");
    EXPECT_EQ(ask.caption, "Benchmark-Datei auswaehlen");
    EXPECT_EQ(ask.initialDir, proj.string());
    EXPECT_EQ(ask.filters, (std::vector<std::pair<std::string, std::string>>{{"EAB Datei", "*.EAB"}}));
    // Naming the same file twice is accepted, as its rooms agree with themselves. The error of the
    // earlier cases does not keep the dialog from ending.
    d.get<gui::Edit>("SLEFILE2").setText(two);
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.endCode(), 0);
}

TEST_F(RbBenchmarkEnv, ComparisonListsBothDesignsAndTheirTotals) {
    // Field numbers from 20000 up take the value of the second file: 20187 is field 187 of design
    // 2. The plain numbers read the first file.
    auto& rep = report(53, {{150, "A"},
                            {151, "B"},
                            {183, "C"},
                            {173, "D"},
                            {26, "E"},
                            {184, "F"},
                            {185, "G"},
                            {186, "H"},
                            {187, "I"},
                            {189, "J"},
                            {20026, "K"},
                            {20185, "L"},
                            {20187, "M"},
                            {20189, "N"},
                            {20186, "O"},
                            {20184, "P"}});
    const std::string one = design("One.EAB", kRbDesign1), two = design("Two.EAB", kRbDesign2);
    // The handler must be registered before REPBENCHMARK, which opens the dialog and waits for it
    // to end. It captures the two paths by reference, so they have to outlive that call.
    gui::test::onDialog("OXREPORTBENCHMARKDIALOG", [&](gui::Dialog& d) {
        d.get<gui::Edit>("SLEFILE1").setText(one);
        d.get<gui::Edit>("SLEFILE2").setText(two);
        dynamic_cast<OXREPORTBENCHMARKDIALOG&>(d).PBOK();
    });
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPBENCHMARK(rep));
    const auto c = cells(file("RB.xlsx"));
    EXPECT_EQ(value(c, "A3") + "/" + value(c, "B3") + "/" + value(c, "C3"), "Buero 1/B1/Office");
    // The reserve of a room is copied from the file as it stands, whereas the one in the TOTAL row
    // is calculated from the summed loads.
    EXPECT_EQ(value(c, "J3"), "0.1667");
    EXPECT_EQ(value(c, "K3") + "/" + value(c, "M3") + "/" + value(c, "P3"), "3/9/0.25");
    EXPECT_EQ(value(c, "B4"), "") << "a missing text is skipped";
    EXPECT_EQ(value(c, "G4") + "/" + value(c, "J4") + "/" + value(c, "K4"), "0/0/0") << "a missing number is 0";
    EXPECT_EQ(value(c, "A5"), "");
    EXPECT_EQ(value(c, "A6"), "TOTAL");
    EXPECT_EQ(at(c, "A6").bold, "True");
    // Design 1 sums to 20 m², 20 W allowed and 16 W installed, which gives a density of 16 / 20 =
    // 0.8 and a reserve of 1 - 16 / 20 = 0.2.
    EXPECT_EQ(value(c, "D6") + "/" + value(c, "E6") + "/" + value(c, "H6") + "/" + value(c, "I6"), "20/3/20/16");
    EXPECT_EQ(value(c, "G6"), "0.8");
    EXPECT_NEAR(number(c, "J6"), 0.2, 1e-12);
    EXPECT_EQ(at(c, "J6").bold, "True");
    // Design 2 installs 9 + 3 = 12 W. It states no area, so its density uses the 20 m² of design 1
    // and gives 0.6. Its own allowed power of 99 W is listed in O6 but not used for the reserve in
    // N6, which is 1 - 12 / 20 = 0.4.
    EXPECT_EQ(value(c, "K6") + "/" + value(c, "M6") + "/" + value(c, "L6") + "/" + value(c, "O6"), "3/12/0.6/99");
    EXPECT_EQ(value(c, "N6"), "0.4") << "design 2 against design 1's allowed power";
    EXPECT_EQ(value(c, "B6") + value(c, "C6"), "");
    EXPECT_EQ(dlg._XILASTROW, 6);
}

TEST_F(RbBenchmarkEnv, ComparisonWithoutAreaLeavesTheDensityTotalsEmpty) {
    auto& rep = report(53, {{150, "A"}, {185, "B"}, {20185, "C"}, {187, "D"}});
    // One room with a load and no area, used for both designs. The load can still be summed, but a
    // density has nothing to divide by and its cells in the TOTAL row stay blank.
    const std::string flat = design("Flat.EAB", "[Records]\r\nHowMany=1\r\n[Record_1]\r\nZONE_ID=1\r\n187=5\r\n");
    gui::test::onDialog("OXREPORTBENCHMARKDIALOG", [&](gui::Dialog& d) {
        d.get<gui::Edit>("SLEFILE1").setText(flat);
        d.get<gui::Edit>("SLEFILE2").setText(flat);
        dynamic_cast<OXREPORTBENCHMARKDIALOG&>(d).PBOK();
    });
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPBENCHMARK(rep));
    const auto c = cells(file("RB.xlsx"));
    EXPECT_EQ(value(c, "A5") + "/" + value(c, "D5"), "TOTAL/5");
    EXPECT_EQ(value(c, "B5") + value(c, "C5"), "");

    // Cancel: no workbook, FALSE.
    ASSERT_TRUE(std::filesystem::remove(file("RB.xlsx")));
    gui::test::onDialog("OXREPORTBENCHMARKDIALOG",
                        [](gui::Dialog& d) { dynamic_cast<OXREPORTBENCHMARKDIALOG&>(d).PBCANCEL(); });
    EXPECT_FALSE(dlg.REPBENCHMARK(rep));
    EXPECT_FALSE(fs::fileExists(file("RB.xlsx")));
}

}  // namespace
