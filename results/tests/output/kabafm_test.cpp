// The cable run list and the cable take-off lists written from "OXKL.DBF":
// rows per board, line and cable, sections and their bold totals, repeated
// board and line with the position skip, the type totals on sheet 2, and the
// cable drum list; each workbook read back with openpyxl.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <map>
#include <optional>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cables/oxcabledrums.h"
#include "cables/oxkabelstamm.h"
#include "common/numtext.h"
#include "editions/ruduraz/rudurazrules.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/oxreportsdialog.h"
#include "results/oxkltables.h"
#include "results/resultlinks.h"
#include "results/tests/output/reportsowner_fixture.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;

namespace {

// Tests fill rows by position, so the order of the fields is part of the interface: {"UV1", "L1",
// "K1", 4, false, false, cable, cable} sets board, line, cable number, length, KUM, BOLD, KABEL
// and KABELT. Moving a field between others of a convertible type would compile and quietly shift
// the values. What a test leaves out takes the defaults, that is a 10 long, non-bold total row
// with one cable.
struct KabAfmRow {
    std::string dist, line, knr;
    double laenge = 10;
    bool kum = true, bold = false;
    std::string kabel = "NYM-J", kabelt = "NYM-J";
    double anzahl = 1;
    std::string zuskab{}, addkab{}, addanz{}, vonadr = "A1";
    double rohrl = 0;
};

using KabAfmOwner = test::ListWriterOwner;

// Bold is kept as the text of the dump, "True" or "False". An empty text means a header entry or a
// cell that indexing the map has just created, so a missing cell never compares equal to "False".
struct KabAfmCell {
    std::string value, bold;
};

// The template workbook lies in the master directory, while the run list and the written workbook
// lie in the project directory. A file found in the project directory is therefore output and not
// the template.
class KabAfmEnv : public oxm_test::OxmEnv {
protected:
    // The header is set before the sheet is copied, so that "Typen" carries the $PB$ placeholder
    // as well. Tests use it as a mark: a sheet whose header still holds $PB$ was not filled by the
    // list writer. The owner is made after the base SetUp, because its path needs the master
    // directory.
    void SetUp() override {
        OxmEnv::SetUp();
        owner = std::make_unique<KabAfmOwner>((master / "OXREPS.DBF").string());
        app::setWorkbookOpening(false);
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Liste")));
        wb.setHeader("&L$PB$&R$D$");
        ASSERT_GT(wb.copySheet(1, "Typen"), 0);
        ASSERT_TRUE(wb.save((master / "KZL.xlsx").string()));
        // The line designations as the program's wiring gives them.
        setLineDescriptions({editions::QYISZKLINEDESCR, editions::QYISTBLINEDESCR, editions::QYTRANSLATELINEDESCR});
    }
    // Workbook opening, line descriptions and drum data are global to the program, not to the
    // fixture. Each is put back here whether or not the test changed it, otherwise the next test
    // in the same process would inherit it. The owner goes before the base class clears up what it
    // was built on.
    void TearDown() override {
        owner.reset();
        app::setWorkbookOpening(true);
        setLineDescriptions({});
        cables::resetCableDrumData();
        OxmEnv::TearDown();
    }

    // Board A, line B, cable number C, cable text D, start address E,
    // length F, conduit length G; type and its total on sheet 2 in A and B.
    data::OXREPORT& report(long id, int skip = 0, bool typeSheet = true) {
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = id;
        r->_XIRGROUP = 1;
        r->_XCFNAME = "KZL.xlsx";
        r->_XISTARTROW = 3;
        r->_XSIPOSSKIP = skip;
        r->columns = {{1, "A"}, {2, "B"}, {7, "C"}, {8, "D"}, {17, "E"}, {6, "F"}, {38, "G"}};
        if (typeSheet) r->scolumns = {{8, "A"}, {6, "B"}};
        owner->reports.reports.push_back(r);
        return *r;
    }

    // Drum number A, cable B, capacity C, length D; cable number E and the
    // cable's own length F. "NYM-J" drums take 100, "NYY" 50; other types
    // are unknown to the master data.
    data::OXREPORT& drumReport(long id) {
        cables::setCableDrumData({[](const std::string& type, const std::string&) -> std::optional<double> {
            if (type == "NYM-J") return 100.0;
            if (type == "NYY") return 50.0;
            return std::nullopt;
        }});
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = id;
        r->_XIRGROUP = 1;
        r->_XCFNAME = "KZL.xlsx";
        r->_XISTARTROW = 3;
        r->columns = {{152, "A"}, {8, "B"}, {176, "C"}, {26, "D"}, {7, "E"}, {53, "F"}};
        owner->reports.reports.push_back(r);
        return *r;
    }

    // Called with no rows it still creates the table, so an empty run list and a missing one are
    // separate cases. An ASSERT in here leaves only this helper and the calling test runs on, so a
    // failed creation also shows up as later failures there. The table is closed at the end, and
    // the list code under test has to open it by itself.
    void writeRunList(const std::vector<KabAfmRow>& rows) {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(CREATEOXKL(db, proj.string()));
        for (const auto& r : rows) {
            ASSERT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putLogical("KUM", r.kum));
            EXPECT_TRUE(db->putLogical("BOLD", r.bold));
            EXPECT_TRUE(db->putString("DIST", r.dist));
            EXPECT_TRUE(db->putString("LINENR", r.line));
            EXPECT_TRUE(db->putString("KNR", r.knr));
            EXPECT_TRUE(db->putString("KABEL", r.kabel));
            EXPECT_TRUE(db->putString("KABELT", r.kabelt));
            EXPECT_TRUE(db->putNumber("ANZAHL", r.anzahl));
            EXPECT_TRUE(db->putMemo("ZUSKAB", r.zuskab));
            EXPECT_TRUE(db->putMemo("ADDKAB", r.addkab));
            EXPECT_TRUE(db->putMemo("ADDKAB_ANZ", r.addanz));
            EXPECT_TRUE(db->putString("VONADR", r.vonadr));
            EXPECT_TRUE(db->putNumber("LAENGE", r.laenge));
            EXPECT_TRUE(db->putNumber("ROHRL", r.rohrl));
            EXPECT_TRUE(db->commit());
        }
        EXPECT_TRUE(app::CLOSEDB(db.get()));
    }

    // Sheet -> cell reference -> value and bold flag.
    std::map<std::string, std::map<std::string, KabAfmCell>> readBack(const data::OXREPORT& r) {
        std::map<std::string, std::map<std::string, KabAfmCell>> found;
        // A report without a file name of its own is written under the name of its template; the
        // drum list is such a case.
        const std::string name = r.XLSFILENAME().empty() ? r._XCFNAME : r.XLSFILENAME();
        const auto out = readback::openpyxl((proj / name).string()).out;
        std::string sheet;
        for (const auto& line : readback::lines(out, "")) {
            if (line.rfind("sheet ", 0) == 0) sheet = line.substr(6);
            // The header is filed under the key "header" beside the cells, so a sheet without any
            // cells has the size 1 and not 0.
            if (line.rfind("header ", 0) == 0) found[sheet]["header"] = {line.substr(7), ""};
            if (line.rfind("cell ", 0) != 0) continue;
            std::vector<std::string> f;
            std::size_t start = 5;
            while (true) {
                const auto bar = line.find('|', start);
                f.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            if (f.size() >= 6) found[sheet][f[0]] = {f[2], f[5]};
        }
        return found;
    }

    std::unique_ptr<KabAfmOwner> owner;
};

}  // namespace

TEST_F(KabAfmEnv, EmptyTableFillsOnlyTheHeaders) {
    const auto& r = report(1);
    writeRunList({});
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPKABAFM(r, false, false));
    // The last row is the one after the list, not the last one written: with no rows it is still
    // the start row 3.
    EXPECT_EQ(dlg._XILASTROW, 3);
    auto got = readBack(r);
    // The sizes are checked before any cell is read, because indexing the map with a missing
    // reference adds an empty entry. For the same reason the tests ask for absent cells with count
    // and not with the index operator.
    ASSERT_EQ(got["Liste"].size(), 1u);
    ASSERT_EQ(got["Typen"].size(), 1u);
    EXPECT_EQ(got["Liste"]["header"].value.find("$PB$"), std::string::npos);
    EXPECT_EQ(got["Typen"]["header"].value.find("$PB$"), std::string::npos);
}

// Builds the cable text as the run list stores it, with the dimension at offset 50: "NYM-J" gets
// 45 blanks before "3x1,5". The type must not be longer than 50 characters, as the unsigned
// subtraction would wrap round and the string could not be built.
std::string kabAfmCable(const std::string& type, const std::string& dim) {
    return type + std::string(50 - type.size(), ' ') + dim;
}

// The two sections, 4 and 6 long, have KUM off; the third record is their total of 10 with KUM and
// BOLD on. Without sections only the total remains, in row 3. With them the records fill rows 3 to
// 5 and the list ends at 6.
TEST_F(KabAfmEnv, TwoSectionCableIsOneRowWithoutSectionsAndThreeWithThem) {
    const std::string cable = kabAfmCable("NYM-J", "3x1,5");
    const std::vector<KabAfmRow> rows = {{"UV1", "L1", "K1", 4, false, false, cable, cable},
                                         {"UV1", "L1", "K1", 6, false, false, cable, cable},
                                         {"UV1", "L1", "K1", 10, true, true, cable, cable}};
    writeRunList(rows);
    for (long id : {1L, 24L}) {
        auto& r = report(id);
        OXREPORTSDIALOG dlg(*owner, 1);
        ASSERT_TRUE(dlg.REPKABAFM(r, false, false)) << id;
        EXPECT_EQ(dlg._XILASTROW, 4) << id;
        auto got = readBack(r)["Liste"];
        EXPECT_EQ(got["C3"].value, "K1") << id;
        EXPECT_EQ(got["C3"].bold, "True") << id;
        EXPECT_EQ(got["D3"].value, "NYM-J 3x1,5") << id;
        EXPECT_EQ(got["F3"].value, "10") << id;
        // The total stands alone here, so its length is plain although the record has BOLD set.
        // Only in the list with sections does the mark make the length bold.
        EXPECT_EQ(got["F3"].bold, "False") << id;
        EXPECT_EQ(got.count("F4"), 0u) << id;
    }
    for (long id : {2L, 8L}) {
        auto& r = report(id);
        OXREPORTSDIALOG dlg(*owner, 2);
        ASSERT_TRUE(dlg.REPKABAFM(r, true, false)) << id;
        EXPECT_EQ(dlg._XILASTROW, 6) << id;
        auto got = readBack(r)["Liste"];
        EXPECT_EQ(got["C3"].value, "K1") << id;
        EXPECT_EQ(got["E3"].value, "A1") << id;
        EXPECT_EQ(got["F3"].value, "4") << id;
        EXPECT_EQ(got["F3"].bold, "False") << id;
        // Cable number and start address stand in the first row of the cable only. The counts are
        // added up so that one check covers several cells that must be absent.
        EXPECT_EQ(got.count("C4") + got.count("E4") + got.count("C5"), 0u) << id;
        EXPECT_EQ(got["F4"].value, "6") << id;
        EXPECT_EQ(got["F5"].value, "10") << id;
        EXPECT_EQ(got["F5"].bold, "True") << id;
    }
}

// K1 and K2 take rows 3 and 4, row 5 is blank, K3 is in row 6, row 7 is blank and K4 is in row 8,
// so the list ends at 9. The step from UV1/L2 to UV2/L1 changes board and line at once and still
// gives one blank row, not two.
TEST_F(KabAfmEnv, OneBlankRowPerBoardAndLineChangeNoneBeforeTheFirst) {
    writeRunList({{"UV1", "L1", "K1"}, {"UV1", "L1", "K2"}, {"UV1", "L2", "K3"}, {"UV2", "L1", "K4"}});
    // Without the type sheet, whose rows would count last.
    auto& r = report(1, 0, false);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPKABAFM(r, false, false));
    EXPECT_EQ(dlg._XILASTROW, 9);
    auto got = readBack(r)["Liste"];
    EXPECT_EQ(got["A3"].value, "UV1");
    EXPECT_EQ(got["A3"].bold, "True");
    EXPECT_EQ(got["B3"].value, "L1");
    EXPECT_EQ(got["B3"].bold, "True");
    EXPECT_EQ(got["C4"].value, "K2");
    EXPECT_EQ(got.count("A4") + got.count("B4"), 0u);
    EXPECT_EQ(got.count("C5") + got.count("C7"), 0u);
    EXPECT_EQ(got["B6"].value, "L2");
    EXPECT_EQ(got["C6"].value, "K3");
    EXPECT_EQ(got["A8"].value, "UV2");
    EXPECT_EQ(got["B8"].value, "L1");
    EXPECT_EQ(got["C8"].value, "K4");
}

// With a skip of 2 each cable takes three rows: K1 has row 3 and the skip rows 4 and 5, K2 has row
// 6 and the skip rows 7 and 8. The last cable gets its skip rows too, hence 9 as the end.
TEST_F(KabAfmEnv, RepeatAndSkipFollowEveryCableTheLastIncluded) {
    // The edition has to be set before the list is written, as it makes the installed line
    // description shorten "ZK7" to "7".
    setup->CLICENSE(app::OYSETUP::KRUDURAZ);
    writeRunList({{"UV1", "ZK7", "K1"}, {"UV1", "ZK7", "K2"}});
    auto& r = report(12, 2);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPKABAFM(r, false, true));
    EXPECT_EQ(dlg._XILASTROW, 9);
    auto got = readBack(r)["Liste"];
    // Group rows show the shortened designation, the skip rows the stored one.
    EXPECT_EQ(got["B3"].value, "7");
    EXPECT_EQ(got["B3"].bold, "True");
    EXPECT_EQ(got["C6"].value, "K2");
    // With repeat on, the second cable shows board and line again, but not in bold; bold marks the
    // first row of a group.
    EXPECT_EQ(got["A6"].value, "UV1");
    EXPECT_EQ(got["A6"].bold, "False");
    EXPECT_EQ(got["B6"].value, "7");
    EXPECT_EQ(got["B6"].bold, "False");
    for (const char* skipRow : {"4", "5", "7", "8"}) {
        EXPECT_EQ(got[std::string("A") + skipRow].value, "UV1") << skipRow;
        EXPECT_EQ(got[std::string("B") + skipRow].value, "ZK7") << skipRow;
        EXPECT_EQ(got[std::string("B") + skipRow].bold, "False") << skipRow;
        EXPECT_EQ(got.count(std::string("C") + skipRow), 0u) << skipRow;
    }
    EXPECT_EQ(got.count("A9"), 0u);
}

TEST_F(KabAfmEnv, AdditionalCablesConduitAndZeroLength) {
    KabAfmRow withAdded{"UV1", "L1", "K1", 0};
    withAdded.kabel = kabAfmCable("NYM-J", "3x1,5");
    withAdded.zuskab = "NYY 3x2,5\r\nNYY 5x1,5";
    KabAfmRow conduit{"UV1", "L1", "K2", 12};
    conduit.rohrl = 2.5;
    writeRunList({withAdded, conduit});
    auto& r = report(1);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPKABAFM(r, false, false));
    auto got = readBack(r)["Liste"];
    // Each line break in ZUSKAB becomes a separator of a slash and a line break inside the one
    // cell. The dump shows that break as a backslash and an n, so the doubled backslash here is
    // the expected text and not a real line break.
    EXPECT_EQ(got["D3"].value, "NYM-J 3x1,5 / \\nNYY 3x2,5 / \\nNYY 5x1,5");
    // Zero is treated differently by column: a cable length of 0 is written as 0, while a conduit
    // length of 0 leaves its cell out.
    EXPECT_EQ(got["F3"].value, "0");
    EXPECT_EQ(got.count("G3"), 0u);
    EXPECT_EQ(got["G4"].value, "2.5");
}

// A type's total is the number of cables times the length, added cables included. NYM-J gets 3 x
// 10 from K1 and 2 x 10 from the cable added to K2, which takes over the length of K2, so 50; NYY
// gets 1 x 10. K3 has KUM off, and its 99 must not appear anywhere in the totals.
TEST_F(KabAfmEnv, TypeTotalsOnSheetTwoOnlyForThePlainRunList) {
    const std::string nym = kabAfmCable("NYM-J", "3x1,5"), nyy = kabAfmCable("NYY", "3x2,5");
    // The stored types end in different numbers of blanks on purpose. They must still be summed as
    // one type, otherwise NYM-J would take two rows on sheet 2.
    KabAfmRow three{"UV1", "L1", "K1", 10, true, false, nym, nym + "   ", 3};
    KabAfmRow added{"UV1", "L1", "K2", 10, true, false, nyy, nyy + "  ", 1};
    added.addkab = nym + "  ";
    added.addanz = "2";
    KabAfmRow section{"UV1", "L1", "K3", 99, false, false, nyy, nyy};
    writeRunList({three, added, section});
    auto& r = report(1);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPKABAFM(r, false, false));
    auto types = readBack(r)["Typen"];
    // Type and dimension without the padding of the stored type.
    EXPECT_EQ(types["A3"].value, "NYM-J 3x1,5");
    EXPECT_EQ(types["B3"].value, "50");
    EXPECT_EQ(types["A4"].value, "NYY 3x2,5");
    EXPECT_EQ(types["B4"].value, "10");
    EXPECT_EQ(types.count("A5"), 0u);
    EXPECT_EQ(types["header"].value.find("$PB$"), std::string::npos);

    struct Case {
        long id;
        bool sections, repeat, typeSheet;
    };
    // Sections, repeat or missing sheet 2 columns are each enough to leave the second sheet alone.
    // It then holds nothing but its header with the placeholder still in place, as in the
    // template.
    for (const Case c : {Case{12, false, true, true}, Case{13, true, true, true}, Case{2, true, false, true},
                         Case{1, false, false, false}}) {
        auto& other = report(c.id, 0, c.typeSheet);
        OXREPORTSDIALOG otherDlg(*owner, 1);
        ASSERT_TRUE(otherDlg.REPKABAFM(other, c.sections, c.repeat)) << c.id;
        auto sheet2 = readBack(other)["Typen"];
        EXPECT_EQ(sheet2.size(), 1u) << c.id;
        EXPECT_NE(sheet2["header"].value.find("$PB$"), std::string::npos) << c.id;
    }
}

TEST_F(KabAfmEnv, MissingRunListAnswersFalseAndWritesNothing) {
    auto& r = report(1);
    OXREPORTSDIALOG dlg(*owner, 1);
    // The answer must be queued before the call, because the prompt about the missing table comes
    // up inside it.
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg.REPKABAFM(r, false, false));
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / r.XLSFILENAME()));
}

// ---- the cable drum list

TEST_F(KabAfmEnv, DrumListOfAnEmptyRunListEndsTwoRowsOn) {
    writeRunList({});
    for (long id : {50L, 51L}) {
        auto& r = drumReport(id);
        OXREPORTSDIALOG dlg(*owner, 1);
        ASSERT_TRUE(dlg.REPCABLEDRUMS(r)) << id;
        // The two blank rows before the too-long cables are counted even when there are neither
        // drums nor such cables: 3 + 2 = 5.
        EXPECT_EQ(dlg._XILASTROW, 5) << id;
        auto got = readBack(r)["Liste"];
        EXPECT_EQ(got.size(), 1u) << id;
        EXPECT_EQ(got["header"].value.find("$PB$"), std::string::npos) << id;
    }
}

TEST_F(KabAfmEnv, MissingRunListGivesNoDrumList) {
    for (long id : {50L, 51L}) {
        auto& r = drumReport(id);
        OXREPORTSDIALOG dlg(*owner, 1);
        // A failed drum list must leave the row as it was, so the value is taken from the new
        // dialog and compared, rather than assuming a number.
        const long lastRow = dlg._XILASTROW;
        gui::test::queueAnswer(gui::IDNO);
        EXPECT_FALSE(dlg.REPCABLEDRUMS(r)) << id;
        EXPECT_EQ(dlg._XILASTROW, lastRow) << id;
        EXPECT_FALSE(oxm_test::stdfs::exists(proj / r._XCFNAME)) << id;
    }
}

// K1 puts 60 on drum 1. K2 with 120 exceeds the capacity of 100 but has already opened drum 2,
// which then takes K3, as 60 + 60 would not fit on drum 1. NYY opens drum 3. The drums fill rows 3
// to 5, rows 6 and 7 are blank, K2 follows in row 8 and the list ends at 9.
TEST_F(KabAfmEnv, DrumRowsThenTwoBlankRowsThenTheTooLongCables) {
    const std::string nym = kabAfmCable("NYM-J", "3x1,5"), nyy = kabAfmCable("NYY", "3x2,5"),
                      unknown = kabAfmCable("XYZ", "1x1");
    // K2 is too long: the drum opened for it takes K3.
    writeRunList({{"UV1", "L1", "K1", 60, true, false, nym, nym},
                  {"UV1", "L1", "K2", 120, true, false, nym, nym},
                  {"UV1", "L1", "K3", 60, true, false, nym, nym},
                  {"UV1", "L1", "K4", 30, true, false, nyy, nyy},
                  {"UV1", "L1", "K5", 10, true, false, unknown, unknown}});
    auto& r = drumReport(50);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPCABLEDRUMS(r));
    EXPECT_EQ(dlg._XILASTROW, 9);
    auto got = readBack(r)["Liste"];
    EXPECT_EQ(got["A3"].value, "0001");
    // The cable as the other lists write it, not padded as stored.
    EXPECT_EQ(got["B3"].value, "NYM-J 3x1,5");
    EXPECT_EQ(got["C3"].value, "100");
    EXPECT_EQ(got["D3"].value, "60");
    EXPECT_EQ(got["A4"].value, "0002");
    EXPECT_EQ(got["D4"].value, "60");
    EXPECT_EQ(got["A5"].value, "0003");
    EXPECT_EQ(got["B5"].value, "NYY 3x2,5");
    EXPECT_EQ(got["C5"].value, "50");
    EXPECT_EQ(got.count("A6") + got.count("A7") + got.count("E3"), 0u);
    EXPECT_EQ(got["A8"].value, "> max");
    EXPECT_EQ(got["B8"].value, "NYM-J 3x1,5");
    EXPECT_EQ(got["C8"].value, "100");
    EXPECT_EQ(got["D8"].value, "120");
    // The unknown type is on no drum and not among the too-long cables.
    EXPECT_EQ(got.count("A9"), 0u);
}

// K2, K3 and K4 share drum 1 with 20 + 30 + 40 = 90 of 100. The first cable stands in the drum's
// own row and the others below it, in rows 3 to 5. Two blank rows follow each drum, which puts
// drum 2 in row 8; two more precede the too-long cables, so K1 is in row 13 and the list ends at
// 14.
TEST_F(KabAfmEnv, DrumListWithCablesSharesTheDrumRow) {
    const std::string nym = kabAfmCable("NYM-J", "3x1,5"), nyy = kabAfmCable("NYY", "3x2,5");
    writeRunList({{"UV1", "L1", "K1", 150, true, false, nym, nym},
                  {"UV1", "L1", "K2", 20, true, false, nym, nym},
                  {"UV1", "L1", "K3", 30, true, false, nym, nym},
                  {"UV1", "L1", "K4", 40, true, false, nym, nym},
                  {"UV1", "L1", "K5", 30, true, false, nyy, nyy}});
    auto& r = drumReport(51);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPCABLEDRUMS(r));
    EXPECT_EQ(dlg._XILASTROW, 14);
    auto got = readBack(r)["Liste"];
    EXPECT_EQ(got["A3"].value, "0001");
    EXPECT_EQ(got["D3"].value, "90");
    EXPECT_EQ(got["E3"].value, "K2");
    EXPECT_EQ(got["E3"].bold, "True");
    EXPECT_EQ(got["F3"].value, "20");
    EXPECT_EQ(got["E4"].value, "K3");
    EXPECT_EQ(got["E5"].value, "K4");
    EXPECT_EQ(got.count("A4") + got.count("E6") + got.count("E7"), 0u);
    EXPECT_EQ(got["A8"].value, "0002");
    EXPECT_EQ(got["E8"].value, "K5");
    for (const char* blank : {"A9", "A10", "A11", "A12", "E9", "E12"}) EXPECT_EQ(got.count(blank), 0u) << blank;
    EXPECT_EQ(got["A13"].value, "> max");
    EXPECT_EQ(got["E13"].value, "K1");
    EXPECT_EQ(got["F13"].value, "150");
}

// The cable of 70 opens a drum of 50 and does not go on it, so the drum is listed in row 3 with
// length 0. After the blank rows 4 and 5 the cable itself is in row 6.
TEST_F(KabAfmEnv, DrumOpenedForATooLongCableAloneIsListedEmpty) {
    const std::string nyy = kabAfmCable("NYY", "3x2,5");
    writeRunList({{"UV1", "L1", "K1", 70, true, false, nyy, nyy}});
    auto& r = drumReport(50);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPCABLEDRUMS(r));
    EXPECT_EQ(dlg._XILASTROW, 7);
    auto got = readBack(r)["Liste"];
    EXPECT_EQ(got["A3"].value, "0001");
    EXPECT_EQ(got["C3"].value, "50");
    EXPECT_EQ(got["D3"].value, "0");
    EXPECT_EQ(got["A6"].value, "> max");
    EXPECT_EQ(got["C6"].value, "50");
    EXPECT_EQ(got["D6"].value, "70");
}

TEST_F(KabAfmEnv, TwelfthDrumNumberIsText) {
    const std::string nyy = kabAfmCable("NYY", "3x2,5");
    std::vector<KabAfmRow> rows;
    // Two cables of 40 do not fit on one drum of 50, so each of the twelve opens its own and the
    // last is in row 14.
    for (int i = 1; i <= 12; ++i) rows.push_back({"UV1", "L1", "K" + std::to_string(i), 40, true, false, nyy, nyy});
    writeRunList(rows);
    auto& r = drumReport(50);
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPCABLEDRUMS(r));
    EXPECT_TRUE(r.XLSFILENAME().empty());
    // The dump is searched directly because readBack drops the cell type. The "s" stands for a
    // string cell; as a number, 0012 would lose its leading zeros.
    const auto out = readback::openpyxl((proj / "KZL.xlsx").string()).out;
    EXPECT_NE(out.find("cell A14|s|0012|"), std::string::npos) << out;
}

// ---- the riser routes list

struct RiserListRow {
    std::string oz, level, shaft, raceway, type, dim;
    double count;
    std::string toOz{}, toLevel{}, toShaft{}, toRaceway{};
};

class RiserListEnv : public KabAfmEnv {
protected:
    // The base SetUp has to come first, as it prepares the directories and the template. The type
    // XYZ is left out of the table on purpose, so tests can use it as a cable without master data.
    // The table is opened exclusively and therefore closed before any list reads it.
    void SetUp() override {
        KabAfmEnv::SetUp();
        // Two known cables: diameter, weight per 1000 and fire load.
        dbf::Table t;
        ASSERT_TRUE(t.create(cables::OXKABELSTAMM::defaultTablePath(),
                             {{"KABEL_NR", 'N', 5, 0},
                              {"KABEL_ART", 'C', 50, 0},
                              {"KABEL_DIM", 'C', 25, 0},
                              {"MM", 'N', 6, 3},
                              {"KG", 'N', 8, 1},
                              {"KWHJEM", 'N', 8, 3},
                              {"FILLFACT", 'N', 10, 2},
                              {"MATCHCODE", 'C', 20, 0},
                              {"SIZECOND", 'N', 5, 1},
                              {"SIZEPROT", 'N', 5, 1},
                              {"DRUM_MAX", 'N', 4, 0}},
                             dbf::Share::Exclusive));
        const struct {
            int nr;
            const char *type, *dim;
            double mm, kg, fire;
        } known[] = {{1, "NYM-J", "3x1,5", 8, 1000, 0.25}, {2, "NYY", "3x2,5", 10, 150, 0.5}};
        for (const auto& k : known) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("KABEL_NR", k.nr));
            EXPECT_TRUE(t.putString("KABEL_ART", k.type));
            EXPECT_TRUE(t.putString("KABEL_DIM", k.dim));
            EXPECT_TRUE(t.putNumber("MM", k.mm));
            EXPECT_TRUE(t.putNumber("KG", k.kg));
            EXPECT_TRUE(t.putNumber("KWHJEM", k.fire));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }

    // Level A, shaft B, raceway C, cable D, count E, squares F, weight G, fire load H.
    data::OXREPORT& riserReport() {
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = 7;
        r->_XIRGROUP = 7;
        r->_XCFNAME = "KZL.xlsx";
        r->_XISTARTROW = 3;
        r->columns = {{30, "A"}, {31, "B"}, {32, "C"}, {8, "D"}, {26, "E"}, {33, "F"}, {34, "G"}, {35, "H"}};
        owner->reports.reports.push_back(r);
        return *r;
    }

    // Writes the rows in the order given and builds no index; sorting is left to the list writer.
    // As with the run list, no rows still make a table, and it is closed before the writer opens
    // it.
    void writeRisers(const std::vector<RiserListRow>& rows) {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(CREATEOXL(db, proj.string()));
        for (const auto& r : rows) {
            ASSERT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putString("VONOZ", r.oz));
            EXPECT_TRUE(db->putString("VONLEVEL", r.level));
            EXPECT_TRUE(db->putString("VONSCH", r.shaft));
            EXPECT_TRUE(db->putString("VONTR", r.raceway));
            EXPECT_TRUE(db->putString("NACHOZ", r.toOz));
            EXPECT_TRUE(db->putString("NACHLEVEL", r.toLevel));
            EXPECT_TRUE(db->putString("NACHSCH", r.toShaft));
            EXPECT_TRUE(db->putString("NACHTR", r.toRaceway));
            EXPECT_TRUE(db->putString("KABEL_ART", r.type));
            EXPECT_TRUE(db->putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(db->putNumber("ANZAHL", r.count));
            // Each riser section is 2 m long: weights and fire loads count it.
            EXPECT_TRUE(db->putNumber("LAENGE", 2.0));
            EXPECT_TRUE(db->commit());
        }
        EXPECT_TRUE(app::CLOSEDB(db.get()));
    }
};

TEST_F(RiserListEnv, EmptyTableFillsOnlyTheHeader) {
    writeRisers({});
    auto& r = riserReport();
    OXREPORTSDIALOG dlg(*owner, 7);
    ASSERT_TRUE(dlg.REPKABLINKS(r));
    EXPECT_EQ(dlg._XILASTROW, 3);
    auto got = readBack(r)["Liste"];
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(got["header"].value.find("$PB$"), std::string::npos);
}

// NYM-J is summed over its three records: 2 + 1 + 4 = 7 cables, squares 7 x 8 x 8 = 448, weight 7
// x 1000 / 1000 x 2 m = 14, fire load 7 x 0.25 x 2 m = 3.5. NYY adds 4, 400, 1.2 and 4, which
// gives the bold total of 11, 848, 15.2 and 7.5 in row 5.
TEST_F(RiserListEnv, RunsRacewayTotalsAndLevelGroups) {
    // Out of key order on purpose: the index brings equal cables together.
    writeRisers({{"01", "E1", "S1", "T1", "NYM-J", "3x1,5", 2},
                 {"01", "E1", "S1", "T1", "NYY", "3x2,5", 4},
                 {"01", "E1", "S1", "T1", "NYM-J", "3x1,5", 1},
                 {"02", "E1", "S1", "T2", "XYZ", "1x1", 3},
                 {"01", "E1", "S1", "T1", "NYM-J", "3x1,5", 4},
                 {"02", "E1", "S1", "T2", "NYY", "3x2,5", 2},
                 {"03", "E2", "S2", "T3", "NYY", "3x2,5", 1}});
    auto& r = riserReport();
    OXREPORTSDIALOG dlg(*owner, 7);
    ASSERT_TRUE(dlg.REPKABLINKS(r));
    EXPECT_EQ(dlg._XILASTROW, 12);
    EXPECT_TRUE(oxm_test::stdfs::exists(proj / "OXL.IX1"));
    auto got = readBack(r)["Liste"];
    struct Expect {
        const char* cell;
        std::string value;
        const char* bold;
    };
    // XYZ is listed with its count of 3 but with 0 squares, and the total in row 8 leaves it out:
    // 2, not 5. A new raceway on the same level follows without a gap; a new level gets the blank
    // row 9 before it.
    const std::vector<Expect> expected = {
        {"A3", "E1", "True"},         {"B3", "S1", "True"},     {"C3", "T1", "True"},   {"D3", "NYM-J 3x1,5", "False"},
        {"E3", "7", "False"},         {"F3", "448", "False"},   {"G3", "14", "False"},  {"H3", "3.5", "False"},
        {"D4", "NYY 3x2,5", "False"}, {"E4", "4", "False"},     {"F4", "400", "False"}, {"G4", "1.2", "False"},
        {"H4", "4", "False"},         {"D5", "Gesamt", "True"}, {"E5", "11", "True"},   {"F5", "848", "True"},
        {"G5", "15.2", "True"},       {"H5", "7.5", "True"},    {"C6", "T2", "True"},   {"E6", "2", "False"},
        {"D7", "XYZ 1x1", "False"},   {"E7", "3", "False"},     {"F7", "0", "False"},   {"D8", "Gesamt", "True"},
        {"E8", "2", "True"},          {"A10", "E2", "True"},    {"B10", "S2", "True"},  {"C10", "T3", "True"},
        {"D11", "Gesamt", "True"},    {"E11", "1", "True"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(got[e.cell].value, e.value) << e.cell;
        EXPECT_EQ(got[e.cell].bold, e.bold) << e.cell;
    }
    for (const char* empty : {"A4", "B4", "C4", "A6", "B6", "A9", "D9", "A12"})
        EXPECT_EQ(got.count(empty), 0u) << empty;
}

// A cable over three storeys passes two sections: a row of each with both
// its ends and a total row each. A section from the same raceway whose other
// end differs (its raceway missing upstairs) is a section of its own.
TEST_F(RiserListEnv, EachSectionHasItsRowWithBothEnds) {
    writeRisers({{"010101", "EG", "S1", "T1", "NYY", "3x2,5", 1, "020101", "OG1", "S2", "T2"},
                 {"020101", "OG1", "S2", "T2", "NYY", "3x2,5", 1, "030101", "OG2", "S3", "T3"},
                 {"010101", "EG", "S1", "T1", "NYM-J", "3x1,5", 2, "020101", "OG1", "S2", "T2"},
                 {"010101", "EG", "S1", "T1", "NYM-J", "3x1,5", 1}});
    auto& r = riserReport();
    // The other end's level, shaft and raceway are added for this test only, so the remaining
    // riser tests keep the smaller layout.
    r.columns.insert(r.columns.end(), {{27, "I"}, {28, "J"}, {29, "K"}});
    OXREPORTSDIALOG dlg(*owner, 7);
    ASSERT_TRUE(dlg.REPKABLINKS(r));
    auto got = readBack(r)["Liste"];
    // The section without another end sorts first and has its own total in row 4. The two cables
    // that go up to OG1 form the next group, with 2 + 1 = 3 in row 7. Although both groups start
    // at T1, the raceway is written again in C5, while the level is not repeated in A5.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"A3", "EG"}, {"C3", "T1"},        {"I3", ""},    {"D3", "NYM-J 3x1,5"}, {"E3", "1"},  {"D4", "Gesamt"},
        {"E4", "1"},  {"C5", "T1"},        {"I5", "OG1"}, {"J5", "S2"},          {"K5", "T2"}, {"D5", "NYM-J 3x1,5"},
        {"E5", "2"},  {"D6", "NYY 3x2,5"}, {"E6", "1"},   {"D7", "Gesamt"},      {"E7", "3"},  {"A9", "OG1"},
        {"B9", "S2"}, {"C9", "T2"},        {"I9", "OG2"}, {"J9", "S3"},          {"K9", "T3"}, {"D9", "NYY 3x2,5"},
        {"E9", "1"},  {"D10", "Gesamt"},   {"E10", "1"}};
    for (const auto& [cell, value] : expected) EXPECT_EQ(got[cell].value, value) << cell;
    for (const char* empty : {"A5", "I6", "I7", "A10"}) EXPECT_EQ(got.count(empty), 0u) << empty;
}

// The US edition lists the riser in its own units: the master data's
// diameter (inches) squared, the weight (pounds per 1000 ft) over the
// riser's feet, the fire load (kWh per metre) in British thermal units.
TEST_F(RiserListEnv, UsEditionGivesSquareInchesPoundsAndBtu) {
    setup->_XLUS = true;
    // Two cables of 2 ft each: 4 ft, 1.2192 m.
    writeRisers({{"01", "E1", "S1", "T1", "NYM-J", "3x1,5", 2}});
    auto& r = riserReport();
    OXREPORTSDIALOG dlg(*owner, 7);
    ASSERT_TRUE(dlg.REPKABLINKS(r));
    auto got = readBack(r)["Liste"];
    // At the decimals the cells show: the pounds over the stored feet, no
    // tail of a round trip through metres; the total as its rows.
    const struct {
        const char* cell;
        const char* value;
    } expected[] = {{"F3", "128"}, {"G3", "4"}, {"H3", "1040.021"}, {"F4", "128"}, {"G4", "4"}, {"H4", "1040.021"}};
    for (const auto& e : expected) EXPECT_EQ(got[e.cell].value, e.value) << e.cell;
}

// The writers run without a dialog: the same sheet as the dialog's writer,
// the project name they are given in the header, the row after the list.
TEST_F(RiserListEnv, WritersRunWithoutADialog) {
    const std::string nym = kabAfmCable("NYM-J", "3x1,5");
    writeRunList({{"UV1", "L1", "K1", 60, true, false, nym, nym}, {"UV1", "L1", "K2", 120, true, false, nym, nym}});
    writeRisers({{"01", "E1", "S1", "T1", "NYM-J", "3x1,5", 2}, {"02", "E1", "S1", "T2", "NYY", "3x2,5", 1}});
    // Pairs each writer with the dialog method that must give the same sheet. The reports are held
    // by reference, so both runs get the same object. The run list needs a wrapper for its two
    // flags; the other two writers already have the right signature.
    struct Case {
        const char* what;
        data::OXREPORT& report;
        std::function<bool(const data::OXREPORT&, const std::string&, long&)> alone;
        std::function<bool(OXREPORTSDIALOG&, const data::OXREPORT&)> byDialog;
    } cases[] = {
        {"cable run list", report(1),
         [](const data::OXREPORT& r, const std::string& name, long& last) {
             return writeCableRunList(r, false, false, name, last);
         },
         [](OXREPORTSDIALOG& d, const data::OXREPORT& r) { return d.REPKABAFM(r, false, false); }},
        {"cable drums", drumReport(51), writeCableDrums,
         [](OXREPORTSDIALOG& d, const data::OXREPORT& r) { return d.REPCABLEDRUMS(r); }},
        {"riser routes", riserReport(), writeRiserRoutes,
         [](OXREPORTSDIALOG& d, const data::OXREPORT& r) { return d.REPKABLINKS(r); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a value no list can end on, so a writer that never sets the row fails the
        // comparison below.
        long last = -1;
        ASSERT_TRUE(c.alone(c.report, "Projekt ohne Dialog", last));
        // Read before the dialog's run, because both results are looked up under the report's file
        // name and the second may replace the first.
        auto alone = readBack(c.report)["Liste"];
        OXREPORTSDIALOG dlg(*owner, 7);
        ASSERT_TRUE(c.byDialog(dlg, c.report));
        auto byDialog = readBack(c.report)["Liste"];
        EXPECT_EQ(last, dlg._XILASTROW);
        EXPECT_GT(last, c.report._XISTARTROW);
        EXPECT_NE(alone["header"].value.find("Projekt ohne Dialog"), std::string::npos) << alone["header"].value;
        // The headers differ by the project name and are taken out before the comparison. The
        // sizes are compared next, since indexing below would add cells that are missing.
        alone.erase("header");
        byDialog.erase("header");
        ASSERT_EQ(alone.size(), byDialog.size());
        for (const auto& [cell, got] : byDialog) {
            EXPECT_EQ(alone[cell].value, got.value) << cell;
            EXPECT_EQ(alone[cell].bold, got.bold) << cell;
        }
    }
}

// Each call of the file layer fails in turn, as a disk that fills there and
// as one I/O error: the list is written, or a box names the file (the index
// among them) and the reason.
TEST_F(RiserListEnv, AFailingDiskEndsInTheListOrInABox) {
    writeRisers({{"01", "E1", "S1", "T1", "NYY", "3x2,5", 1}, {"02", "E1", "S1", "T2", "XYZ", "1x1", 3}});
    auto& r = riserReport();
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        for (long n = 1; n < 2000; ++n) {
            // The workbook of the round before is removed, otherwise it would pass for the result
            // of this one.
            oxm_test::stdfs::remove(proj / r.XLSFILENAME());
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                OXREPORTSDIALOG dlg(*owner, 7);
                // Armed only after the dialog is built, so that the calls counted are those of the
                // list and not of the constructor.
                arm();
                return dlg.REPKABLINKS(r);
            });
            const bool ok = run.ok;
            const std::string& box = run.said;
            if (!run.faulted) {
                EXPECT_TRUE(ok) << box;
                break;
            }
            ++failed;
            // A failed call may be one the writer can do without. If it reports success, the
            // workbook must really be there; if not, the box must hold a path and the reason.
            if (ok) {
                EXPECT_TRUE(oxm_test::stdfs::exists(proj / r.XLSFILENAME())) << "call " << n;
                continue;
            }
            EXPECT_TRUE(box.find('/') != std::string::npos && box.find(reason) != std::string::npos)
                << "call " << n << " failed without naming the file and the reason: " << box;
            if (box.find("OXL.IX1") != std::string::npos) ++indexBoxes;
        }
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
    }
}

TEST_F(RiserListEnv, TableHeldElsewhereGivesThePromptAndFalse) {
    writeRisers({{"01", "E1", "S1", "T1", "NYY", "3x2,5", 1}});
    // Another process holds the table until this object goes. The table is static in the child so
    // that it stays open after the function has answered; a local one would be closed on return.
    // Even a shared hold is enough to stop the list.
    testsupport::HoldingChild other([&] {
        static dbf::Table held;
        return held.open((proj / "OXL.DBF").string(), dbf::Share::Shared) ? 'y' : 'n';
    });
    ASSERT_EQ(other.answer(), 'y');
    auto& r = riserReport();
    OXREPORTSDIALOG dlg(*owner, 7);
    const std::size_t boxes = gui::test::shownBoxes().size();
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg.REPKABLINKS(r));
    // Exactly one box: the refusal ends the attempt, with no second prompt and no further message.
    EXPECT_EQ(gui::test::shownBoxes().size(), boxes + 1);
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / r.XLSFILENAME()));
}

// ---- line designations of the RUDURAZ edition

TEST_F(KabAfmEnv, InstalledLineDescriptionsReplaceTheBuiltIns) {
    std::vector<std::string> asked;
    setLineDescriptions({[&](const std::string& t) {
                             asked.push_back("zk " + t);
                             return true;
                         },
                         nullptr,
                         [&](const std::string& t) {
                             asked.push_back("tr " + t);
                             return "<" + t + ">";
                         }});
    EXPECT_TRUE(QYISZKLINEDESCR("X"));
    EXPECT_FALSE(QYISTBLINEDESCR("T1"));
    EXPECT_EQ(QYTRANSLATELINEDESCR("L1"), "<L1>");
    EXPECT_EQ(asked, (std::vector<std::string>{"zk X", "tr L1"}));
}
