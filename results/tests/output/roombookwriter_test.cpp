// The room book writer in device mode, read back with openpyxl from the
// written workbooks.
#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>
#include <map>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "common/numtext.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/oxreportsdialog.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/tests/output/reportsowner_fixture.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::results;

namespace {

// Names one extra output column. The tests select its content in one of two ways: by a property
// number with the attribute left empty, as in ("B", 200), or by an attribute name with property 0,
// as in ("C", 0, "FARBE").
data::OYREPORTFIELD roomBookWriterColumn(const std::string& col, long property, const std::string& attribute = {}) {
    data::OYREPORTFIELD f;
    f._XCCOL = col;
    f._XIFIELD = property;
    f._XCUDA = attribute;
    return f;
}

using RoomBookWriterOwner = test::ListWriterOwner;

// One record of the room book table.
struct RoomBookWriterRow {
    std::string room, symOz, subtype, line;
    double load = 0;  // the device's own load (property 200)
    double area = 0;
    bool active = true;
    std::string farbe{};  // attribute FARBE of the record; empty: none
    std::string descr{};  // room description
    std::string data{};   // further lines of the device's data ("0050|01001\r\n")
};

class RoomBookWriterEnv : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        testsupport::writeAll((master / "UDA.INI").string(),
                              "[UDA]\r\nHowMany=1\r\nAtt1Name=FARBE\r\nAtt1Type=C\r\nAtt1Len=20\r\n"
                              "Att1AllowEmpty=1\r\n");
        owner = std::make_unique<RoomBookWriterOwner>((master / "OXREPS.DBF").string());
        app::setWorkbookOpening(false);
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Raumbuch")));
        wb.setHeader("&L$PB$&R$D$");
        ASSERT_TRUE(wb.save((master / "RB.xlsx").string()));
    }
    // The owner goes before the base ends its environment. The opening switch is global to the
    // program, so it is put back for tests that run after this one.
    void TearDown() override {
        owner.reset();
        app::setWorkbookOpening(true);
        OxmEnv::TearDown();
    }
    std::string pfile(const std::string& name) const { return (proj / name).string(); }

    // The returned reference stays valid when further reports are added, because the list holds
    // shared pointers and only those move. Output starts at row 3, which is why the checks begin
    // at A3.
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

    // Returns void because gtest's ASSERT macros leave the function with a plain return. The tests
    // hand REPRZ no table, so these files have to be written and closed before it runs.
    void writeBook(const std::vector<RoomBookWriterRow>& rows) {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(RECREATEINTERMEDIATEDBF(pfile("OXRZ.DBF"), oxrzLayout(), {}, t));
        for (const auto& r : rows) {
            ASSERT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putLogical("ACTIVE", r.active));
            EXPECT_TRUE(t->putString("OBOZ", r.room));
            EXPECT_TRUE(t->putString("SYMOZ", r.symOz));
            EXPECT_TRUE(t->putString("SUBTYPE", r.subtype));
            EXPECT_TRUE(t->putString("CMLINE", r.line));
            EXPECT_TRUE(t->putString("OBDESCR1", r.descr.empty() ? "Raum " + r.room : r.descr));
            EXPECT_TRUE(t->putString("OBDESCR2", "R" + r.room));
            EXPECT_TRUE(t->putNumber("AREA", r.area));
            // The memo holds one "number|value" line per property. A load of 58 gives "0200|58";
            // the record's further lines follow it, so for a board they add its handle, as in
            // "0002|B1".
            EXPECT_TRUE(t->putMemo("DATA", "0001|oxISym\r\n0200|" + num::shortestText(r.load) + "\r\n" + r.data));
            if (!r.farbe.empty()) {
                EXPECT_TRUE(t->putMemo("UDA", "3001|FARBE\r\n3002|" + r.farbe + "\r\n"));
            }
            EXPECT_TRUE(t->commit());
        }
        ASSERT_TRUE(t->createIndex(pfile("OXRZ.IX1"), kOxrzKey1));
        ASSERT_TRUE(t->createIndex(pfile("OXRZ.IX2"), kOxrzKey2));
        EXPECT_TRUE(app::CLOSEDB(t.get()));
    }

    // Cell reference -> value, as openpyxl reads the workbook.
    static std::map<std::string, std::string> cellValues(const std::string& file) {
        const auto out = readback::openpyxl(file);
        EXPECT_EQ(out.status, 0) << out.out;
        std::map<std::string, std::string> found;
        for (const auto& line : readback::lines(out.out, "cell")) {
            std::vector<std::string> f;
            // Skips the word "cell" and the one character after it. The rest splits at the bars,
            // with the reference first and the value two places on: "A3|...|Raum 1.01" gives
            // found["A3"] = "Raum 1.01".
            std::size_t start = 5;
            while (true) {
                const auto bar = line.find('|', start);
                f.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            if (f.size() >= 3) found[f[0]] = f[2];
        }
        return found;
    }
    // A cell the workbook lacks and a cell with empty text both give an empty string, so the
    // checks against "" accept either.
    static std::string at(const std::map<std::string, std::string>& cells, const std::string& ref) {
        const auto it = cells.find(ref);
        return it == cells.end() ? std::string() : it->second;
    }

    std::unique_ptr<RoomBookWriterOwner> owner;
};

// What the numbers print can be read from the checks: 150 the room description, 152 the symbol, 2
// the circuit, 25 the subtype, 26 the count, 173 the area, 44 the load, 174 and 185 the load per
// area.
const std::vector<std::pair<long, std::string>> kRoomBookWriterCols = {
    {150, "A"}, {152, "B"}, {2, "C"}, {25, "D"}, {26, "E"}, {173, "F"}, {44, "G"}, {174, "H"}, {185, "I"}};

// The two active records of room 1.01 fill rows 3 and 4, row 5 parts the rooms, and 1.02 takes row
// 6. A row or gap left by the skipped record would push 1.02 down.
TEST_F(RoomBookWriterEnv, PlainBookOneRowPerListedRecordRoomsApart) {
    auto& rep = report(28, kRoomBookWriterCols);
    rep._XAUDAS.push_back(roomBookWriterColumn("J", 0, "FARBE"));
    writeBook({{"1.01", "5", "A", "L1", 58, 2, true, "rot"},
               {"1.01", "5", "A", "L2", 58, 2, true},  // no FARBE of its own
               {"1.01", "6", "", "L1", 10, 2, false, "gelb"},
               {"1.02", "7", "", "L3", 0, 0}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, false, false));
    const auto c = cellValues(pfile("Raumbuch.xlsx"));
    EXPECT_EQ(at(c, "A3"), "Raum 1.01");
    EXPECT_EQ(at(c, "B3"), "Symbol 5");
    EXPECT_EQ(at(c, "C3"), "L1");
    EXPECT_EQ(at(c, "D3"), "A");
    // Only a cumulated row counts records; a book with one row per record leaves this at 0.
    EXPECT_EQ(at(c, "E3"), "0");
    EXPECT_EQ(at(c, "G3"), "58");
    EXPECT_EQ(at(c, "H3"), "29");
    EXPECT_EQ(at(c, "I3"), "29");
    EXPECT_EQ(at(c, "J3"), "rot");
    EXPECT_EQ(at(c, "C4"), "L2");
    EXPECT_EQ(at(c, "J4"), "") << "an attribute the record lacks stays empty";
    // The inactive record gives neither a row nor an empty row.
    EXPECT_EQ(at(c, "A5"), "");
    EXPECT_EQ(at(c, "A6"), "Raum 1.02");
    EXPECT_EQ(at(c, "H6"), "") << "no density without an area";
    EXPECT_EQ(at(c, "I6"), "");
    EXPECT_EQ(at(c, "A2"), "");
    // The value is one past the last row written: the last record stands in row 6.
    EXPECT_EQ(dlg._XILASTROW, 7);
}

// A board whose load was never entered carries what the devices on its
// lines in the cable run list carry, each once, with a board it feeds in
// turn; without a run list it shows what was entered.
TEST_F(RoomBookWriterEnv, ABoardCarriesWhatItsCircuitsCarry) {
    const auto device = [](const std::string& handle, const std::string& more) {
        return "0001|oxISym\r\n0002|" + handle + "\r\n" + more;
    };
    const std::string mainBoard = device("B1", "0050|01001\r\n"), subBoard = device("B2", "0050|01002\r\n");
    struct Cable {
        std::string line, from, fromAddress, to, toAddress;
    };
    // L1 ends the first cable and starts the second, but its load counts once. B1 therefore
    // carries 40 + 25 and, through B2, another 100: 165, where counting L1 twice would give 205.
    // B2 carries only the 100 of S1.
    const std::vector<Cable> cables = {
        {"0101", mainBoard, "-----", device("L1", "0200|40\r\n"), "1.1.1"},
        {"0101", device("L1", "0200|40\r\n"), "1.1.1", device("L2", "0200|25\r\n"), "1.1.2"},
        {"0102", mainBoard, "-----", subBoard, "-----"},
        {"0201", subBoard, "-----", device("S1", "0200|100\r\n"), "1.2.1"}};
    for (const bool runList : {true, false}) {
        SCOPED_TRACE(runList ? "with a run list" : "without");
        // The pass without a run list comes second and would otherwise find the table and memo
        // file of the first.
        std::filesystem::remove(pfile("OXKL.DBF"));
        std::filesystem::remove(pfile("OXKL.DBT"));
        if (runList) {
            app::OXDBSERVERPTR t;
            ASSERT_TRUE(CREATEOXKL(t, proj.string()));
            for (const auto& c : cables) {
                ASSERT_TRUE(t->appendBlank());
                EXPECT_TRUE(t->putLogical("KUM", true));
                EXPECT_TRUE(t->putString("LINEOZ", c.line));
                EXPECT_TRUE(t->putString("DWG", "IN-0001"));
                EXPECT_TRUE(t->putMemo("VONOBJ", c.from));
                EXPECT_TRUE(t->putString("VONSWADR", c.fromAddress));
                EXPECT_TRUE(t->putMemo("NACHOBJ", c.to));
                EXPECT_TRUE(t->putString("NACHSWADR", c.toAddress));
                EXPECT_TRUE(t->commit());
            }
            EXPECT_TRUE(app::CLOSEDB(t.get()));
        }
        auto& rep = report(28, kRoomBookWriterCols);
        // The first two records repeat the handles of the boards in the cables and have load 0,
        // which counts as not entered. B3 stands in no cable and has 30, so both passes have to
        // show 30.
        writeBook({{"1.01", "5", "", "", 0, 0, true, "", "", "0002|B1\r\n0050|01001\r\n"},
                   {"1.02", "5", "", "", 0, 0, true, "", "", "0002|B2\r\n0050|01002\r\n"},
                   {"1.03", "5", "", "", 30, 0, true, "", "", "0002|B3\r\n0050|01003\r\n"}});
        OXREPORTSDIALOG dlg(*owner, 1);
        ASSERT_TRUE(dlg.REPRZ(rep, false, false));
        const auto c = cellValues(pfile("Raumbuch.xlsx"));
        // Each room its row, an empty row between.
        EXPECT_EQ(at(c, "G3"), runList ? "165" : "0");
        EXPECT_EQ(at(c, "G5"), runList ? "100" : "0");
        EXPECT_EQ(at(c, "G7"), "30") << "an entered load stands";
    }
}

// Five active records with subtype A become one row and the one with B the next, without an empty
// row since the room is the same. The loads 58 and 60 fall into one row, so the load does not part
// the groups.
TEST_F(RoomBookWriterEnv, CumulatedRowCountsOnlyListedRecords) {
    auto& rep = report(29, kRoomBookWriterCols);
    writeBook({{"1.01", "5", "A", "L1", 58, 2},
               {"1.01", "5", "A", "L2", 60, 2},
               {"1.01", "5", "A", "L3", 60, 2, false},  // deselected: not counted
               {"1.01", "5", "A", "L4", 60, 2},
               {"1.01", "5", "A", "L5", 60, 2},
               {"1.01", "5", "A", "L6", 60, 2},
               {"1.01", "5", "B", "L7", 70, 2}});
    OXREPORTSDIALOG dlg(*owner, 1);
    // The two flags choose the kind of book and with it the file name: neither gives "Raumbuch",
    // the first "Raumbuch kumuliert", the second "Raumbuch nach Strkr".
    ASSERT_TRUE(dlg.REPRZ(rep, true, false));
    const auto c = cellValues(pfile("Raumbuch kumuliert.xlsx"));
    EXPECT_EQ(at(c, "E3"), "5");
    EXPECT_EQ(at(c, "C3"), "L6") << "table values of the group's last record";
    EXPECT_EQ(at(c, "G3"), "58") << "the load of its first";
    EXPECT_EQ(at(c, "D4"), "B");
    EXPECT_EQ(at(c, "E4"), "1");
    EXPECT_EQ(at(c, "A5"), "");
    EXPECT_EQ(dlg._XILASTROW, 5);
}

// The records go in out of order. Room 1 comes out as L1, L2, L9 with symbols 6, 7, 5, so the
// circuit sorts ahead of the symbol; row 6 stays empty and room 2 follows in row 7.
TEST_F(RoomBookWriterEnv, ByCircuitOrdersByRoomCircuitSymbolSubtype) {
    auto& rep = report(30, kRoomBookWriterCols);
    writeBook({{"2", "5", "A", "L2", 1}, {"1", "7", "", "L2", 1}, {"1", "5", "", "L9", 1}, {"1", "6", "", "L1", 1}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, false, true));
    const auto c = cellValues(pfile("Raumbuch nach Strkr.xlsx"));
    EXPECT_EQ(at(c, "C3") + at(c, "B3"), "L1Symbol 6");
    EXPECT_EQ(at(c, "C4") + at(c, "B4"), "L2Symbol 7");
    EXPECT_EQ(at(c, "C5") + at(c, "B5"), "L9Symbol 5");
    EXPECT_EQ(at(c, "C6"), "");
    EXPECT_EQ(at(c, "C7") + at(c, "A7"), "L2Raum 2");
}

TEST_F(RoomBookWriterEnv, LaterFieldInAColumnWinsUnlessEmpty) {
    auto& rep = report(28, {{150, "A"}, {25, "A"}});
    writeBook({{"1", "5", "Sub", "L1", 1}, {"1", "5", "", "L1", 1}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, false, false));
    const auto c = cellValues(pfile("Raumbuch.xlsx"));
    // The record without a subtype comes first: its column keeps the room.
    EXPECT_EQ(at(c, "A3"), "Raum 1");
    EXPECT_EQ(at(c, "A4"), "Sub");
}

// An empty column list must not stop the row: the property column takes 42 from the 0200 line of
// the device data, and the attribute column reads the UDA memo.
TEST_F(RoomBookWriterEnv, UnmappedFieldsStillGiveHeaderPropertyAndAttributeColumns) {
    auto& rep = report(28, {});
    rep._XAPROPFIELDS.push_back(roomBookWriterColumn("B", 200));
    rep._XAUDAS.push_back(roomBookWriterColumn("C", 0, "FARBE"));
    writeBook({{"1", "5", "", "L1", 42, 0, true, "blau"}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, false, false));
    const auto c = cellValues(pfile("Raumbuch.xlsx"));
    EXPECT_EQ(at(c, "B3"), "42");
    EXPECT_EQ(at(c, "C3"), "blau");
    office::Workbook wb;
    ASSERT_TRUE(wb.load(pfile("Raumbuch.xlsx")));
    EXPECT_EQ(wb.header().find("$PB$"), std::string::npos) << wb.header();
}

// Export records are what the benchmark file is written from (report 52,
// see the energy tests); a room book without that file holds none, however
// many rows it writes, and an earlier export's records go.
TEST_F(RoomBookWriterEnv, RowsAreNotHeldAsExportRecordsWithoutABenchmarkFile) {
    auto& rep = report(28, {{150, "A"}, {187, "B"}, {173, "C"}, {174, "D"}, {185, "E"}, {2, "F"}});
    // Plants a record as an earlier export would leave it, so that the empty list after the run
    // proves a clearing and not just that nothing was added.
    rep.ADDEXPORTREC();
    rep.ADDEXPORTFIELD("ZONE_ID", "stale");
    writeBook({{"1.01", "5", "", "L1", 25.5, 2}, {"1.02", "5", "", "L1", 10, 0}});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRZ(rep, false, false));
    EXPECT_TRUE(rep.exportRecords().empty());
    const auto c = cellValues(pfile("Raumbuch.xlsx"));
    // The density is 25.5 over an area of 2, which gives 12.75.
    EXPECT_EQ(at(c, "A3") + "/" + at(c, "B3") + "/" + at(c, "C3") + "/" + at(c, "D3"), "Raum 1.01/25.5/2/12.75");
    // An area of 0 is still printed as 0, unlike the density, which stays empty then.
    EXPECT_EQ(at(c, "A5") + "/" + at(c, "B5") + "/" + at(c, "C5"), "Raum 1.02/10/0") << "a row apart: another room";
}

TEST_F(RoomBookWriterEnv, WithoutTableNothingIsWritten) {
    auto& rep = report(28, kRoomBookWriterCols);
    OXREPORTSDIALOG dlg(*owner, 1);
    // No writeBook call precedes, so the room book table is absent. The answer is queued first
    // because the box comes up inside REPRZ and is answered from the queue there.
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg.REPRZ(rep, false, false));
    EXPECT_FALSE(fs::fileExists(pfile("Raumbuch.xlsx")));
}

}  // namespace
