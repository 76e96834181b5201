// The take-off reports of the tendering report dialog: sheets by sheet, by
// position and by ordering term, the take-off summaries and the total
// target/actual comparison, written over fixture tables of one revision and
// read back with openpyxl.
#include "tender/reports/kxaufmreports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/revisionlinks.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using namespace tamo::tender::reports;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// One row for positions(). The tests fill it by member order, so a new member belongs at the end.
// The defaults describe a plain position: kind N, status A, no target quantity and no price.
struct AufmPos {
    std::string oz;
    std::string lbub = "";
    std::string posart1 = "N";
    double menge = 0;
    double ep = 0;
    std::string kurztext = "";
    std::string status = "A";
};

// One row for records(), also filled by member order. menge is the entered quantity and menge2 the
// marked one, so a row that stops after menge counts as unmarked. An inputmode of 3 goes with a
// formula in fms, and 9 makes the row a comment that no report may count.
struct AufmRec {
    int nr;
    int sheet;
    std::string line;
    std::string oz;
    double menge;
    double menge2 = 0;
    std::string oboz = "";
    int inputmode = 0;
    std::string fms = "";
    std::string notes = "";
    std::string ob1 = "";
    std::string ob3_1 = "";
    std::string ob3_2 = "";
    std::string lbub = "";
    std::string index = "";
};

// The owner as the editor hands it over, with an ordering-term tree.
class AufmRepOwner : public KXREPORTOWNER {
public:
    // The getters that return null stand for parts these reports must manage without: no parent
    // window, no report list, no supplements and no titles.
    QWidget* reportOwnerWindow() override { return nullptr; }
    KXREPORTS* OREPORTS() override { return nullptr; }
    std::shared_ptr<ProjectRevisions> OREVS() override { return revs; }
    std::shared_ptr<KXPROJEKTANGABEN> OPA() override { return pa; }
    std::shared_ptr<classification::OZMASKE> OOZMASKE() override { return mask; }
    std::shared_ptr<LVNACHL> ONACHL() override { return nullptr; }
    // Null until the fixture's open() has run, and the same holds for OMASSEN. A report started
    // before that has no tables to read.
    std::shared_ptr<LV> OLV() override { return lv; }
    std::shared_ptr<LVTITEL> OTITEL() override { return nullptr; }
    std::shared_ptr<MASSEN> OMASSEN() override { return massen; }
    // Hands out a bare pointer. The tree stays owned by obs, so the owner has to outlive any
    // report that uses it.
    classification::OYOBS* OOBS() override { return obs.get(); }

    std::shared_ptr<ProjectRevisions> revs = std::make_shared<ProjectRevisions>();
    std::shared_ptr<KXPROJEKTANGABEN> pa = std::make_shared<KXPROJEKTANGABEN>();
    // The fixtures' position numbers fill the first eight places of this mask, as in 01 01 0010,
    // and leave the last one blank.
    std::shared_ptr<classification::OZMASKE> mask = std::make_shared<classification::OZMASKE>(
        std::string_view("1122PPPPI"));
    std::shared_ptr<LV> lv;
    std::shared_ptr<MASSEN> massen;
    std::shared_ptr<classification::OYOBS> obs;
};

// One written cell as openpyxl reads it.
struct AufmCell {
    std::string value;
    bool bold = false;
};

// Pairs of report field and target column. The assertions address cells by letter, so moving a
// field here moves what they check: B is the text, C the row code, E the quantity, L the sheet, P
// and Q the unit price and amount, R the target, S and T the label and percentage of the
// summaries. Column J stays free.
const char* kAufmColumns = "1=A,2=B,3=C,4=D,5=E,93=F,94=G,6=H,7=I,92=K,8=L,9=M,10=N,96=O,16=P,21=Q,11=R,12=S,13=T";

// Shared set-up for the report tests. A test writes its tables with positions() and records(),
// loads them with open(), adjusts report and options, runs a method of writer() and reads the
// result through cells() and column(). The tables must be written before open(), and report must
// still describe the same output file when cells() is called.
class AufmReports : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // This switch and the take-off number below are global, not part of the fixture, so
        // TearDown puts both back for the tests that follow.
        app::setWorkbookOpening(false);
        // The 7 comes back in the page header, where it replaces $AUFM$.
        common::setCurrentRevisionTakeOffNumber(7);
        owner = std::make_shared<AufmRepOwner>();
        // With base and current currency equal, amounts pass through unconverted. The conversion
        // test overrides both after open().
        owner->pa->_XCCURBASE = "EUR";
        owner->pa->_XCCURCUR = "EUR";
        writeTemplate();
        // The ordering terms: one level of a system of its own.
        testsupport::writeAll(master / "OXI.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\n"
                              "Descr=Bestellung\r\nLEVEL1Descr=Begriff\r\nLEVEL1ClassID=30\r\n");
        // Kept in a member so that the system fetched from it below does not lose its source when
        // SetUp ends.
        systems = std::make_unique<classification::OYOSYSTEMS>((master / "OXI.INI").string());
        auto system = systems->GETOSYSTEMBYINDEX(1);
        owner->obs = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
        // Records refer to these terms by number through OBOZ1, while the reports print the
        // description: 00101 appears as Verteiler.
        for (const auto& [oz, descr] : {std::pair{"00101", "Verteiler"}, std::pair{"00102", "Steckdosen"}})
            ASSERT_TRUE(owner->obs->INSERTOB(std::make_shared<classification::OYOB>(system, oz, descr), true, false));
        // The default is the sheet report with sums. Tests for other reports change this id before
        // they call writer(), because the output file name and the layout depend on the report
        // definition.
        report._XIRID = 16;
        report._XCFNAME = "Aufm.xlsx";
        // Rows above 5 belong to the template's headings. column() has the same 5 built in, so the
        // two must change together.
        report._XISTARTROW = 5;
        for (const auto& entry : common::GETSTRWORDSDELIMITER(kAufmColumns, ',')) report._XAFIELDS.emplace_back(entry);
        // Names the heading cell that gets the currency appended: Preis in P4 becomes Preis [EUR].
        report._XACURFIELDS = {"P4"};
    }
    void TearDown() override {
        // Lets go of the position and quantity tables before the base class clears up the
        // environment they were opened in.
        owner.reset();
        common::setCurrentRevisionTakeOffNumber(0);
        app::setWorkbookOpening(true);
        TenderEnv::TearDown();
    }

    // Builds the workbook the reports start from, under the name set in report._XCFNAME. It sets
    // no column widths, which is what lets the autoformat test tell a fitted column from an
    // untouched one.
    void writeTemplate() {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Aufmass")));
        // The placeholders are filled from the options and the take-off number. With user Bea and
        // no date the left part becomes "Bea ", since the blank between the two placeholders
        // stays.
        wb.setHeader("&L$B$ $D$&C$AVON$-$ABIS$ $AUFM$&R[$T$]");
        wb.setCell("A", 1, "Aufmaß");
        wb.setCell("P", 4, "Preis");
        ASSERT_TRUE(wb.save((master / "Aufm.xlsx").string()));
    }

    // Writes the position table. It returns void because the ASSERT macros of googletest leave the
    // function with a plain return and cannot be used where a value is returned.
    void positions(const std::vector<AufmPos>& rows) {
        // Has to come first, as the exclusive open below expects the table to be there.
        ASSERT_TRUE(CHECKKXLVPOS(in("3__KXLVPOS.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
        for (const AufmPos& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            // Fixed for all rows, like POSART2. number() passes the same constants when it formats
            // the expected position number.
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", r.status));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP", r.ep));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.kurztext));
            // Derived from the short text with a prefix, so that a test can tell which of the two
            // texts a report has printed.
            EXPECT_TRUE(t.putMemo("LANGTEXT", "Lang: " + r.kurztext));
        }
        // The exclusive hold must end before open() loads the same file as the bill of quantities.
        t.close();
    }
    // Writes the quantity table. Rows are appended in the order given, so the place in the list is
    // the record number, which is what goTo(4) relies on in the server test. An empty list still
    // leaves a valid table without records.
    void records(const std::vector<AufmRec>& rows) {
        dbf::Structure s = layouts::kxma();
        // The term columns and VISDATA are not part of the base layout and are added here. Of the
        // five term columns only OBOZ1 receives data.
        for (const char* f : {"OBOZ1", "OBOZ2", "OBOZ3", "OBOZ4", "OBOZ5"}) s.push_back({f, 'C', 20, 0});
        s.push_back({"VISDATA", 'M', 10, 0});
        dbf::Table t;
        ASSERT_TRUE(t.create(in("3__KXMA.DBF"), s));
        for (const AufmRec& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("AUFM_NR", r.nr));
            EXPECT_TRUE(t.putNumber("AUFM_BLATT", r.sheet));
            EXPECT_TRUE(t.putString("AUFM_ZEILE", r.line));
            EXPECT_TRUE(t.putString("AUFM_INDEX", r.index));
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("OBOZ1", r.oboz));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("MENGE2", r.menge2));
            EXPECT_TRUE(t.putNumber("INPUTMODE", r.inputmode));
            EXPECT_TRUE(t.putMemo("FMS", r.fms));
            EXPECT_TRUE(t.putMemo("NOTES", r.notes));
            EXPECT_TRUE(t.putString("OB1", r.ob1));
            EXPECT_TRUE(t.putString("OB3_1", r.ob3_1));
            EXPECT_TRUE(t.putString("OB3_2", r.ob3_2));
        }
        t.close();
    }
    // Loads both tables into the owner. The return codes are checked at once, so a broken fixture
    // shows up here and not as a puzzling cell difference later.
    void open() {
        owner->lv = std::make_shared<LV>(in("3__KXLVPOS.DBF"), in("3__KXLVPOS.NTX"), *owner->mask, *owner->pa, false);
        ASSERT_EQ(owner->lv->_XSIRC, 0);
        owner->massen = std::make_shared<MASSEN>(in("3__KXMA.DBF"), project.string(), 3);
        ASSERT_EQ(owner->massen->_XSIRC, 0);
    }

    // The positions and take-off records most reports run over.
    void standardRevision() {
        // Status N on the second position yields the <N> mark behind its number. The third shares
        // that number and differs only by its sub-description UB 01, so a lookup by number alone
        // would mix the two.
        positions({{"01010010", "", "N", 60, 10, "Kabel NYM"},
                   {"01010020", "", "N", 0, 2, "Dose", "N"},
                   {"01010020", "UB 01", "N", 0, 4, "Unterbeschreibung"}});
        // The rows cover the awkward cases: two take-off numbers on sheet 1, an unmarked formula
        // record, a number without a position (09090090), a record of the sub-description, sheet
        // 10 listed before the end of sheet 2, and a comment record with the large quantity 100
        // that would spoil any sum it slipped into.
        records({
            {1, 1, "A", "01010010", 3, 3, "00101", 0, "", "Zeile 1\r\nZeile 2", "EG", "R1", "R2"},
            {2, 1, "B", "01010020", 7.5, 0, "00101", 3, "2.5*3"},
            {1, 2, "A", "01010010", 1, 1},
            {1, 2, "B", "09090090", 4, 4, "00102"},
            {3, 10, "A", "01010020", 5, 5, "00102", 0, "", "", "", "", "", "UB 01"},
            {1, 2, "C", "01010010", 100, 100, "", 9},
        });
        open();
    }

    // Makes a new writer for each run, so changes to options and report made just before the call
    // take effect.
    KXAUFMREPORTS writer() { return KXAUFMREPORTS(options, *owner, report); }

    // Worked out from the current report on each call. Changing the report between writing and
    // reading would point to a different file.
    std::string target() const { return app::xlsxName(app::projectFile(report.XLSFILENAME())); }

    // Every written cell of the target by its reference.
    std::map<std::string, AufmCell> cells() {
        // Reads the workbook back through openpyxl, independently of the library that wrote it. A
        // failed readback is reported with EXPECT, because ASSERT cannot be used in a function
        // that returns a map.
        std::map<std::string, AufmCell> out;
        const auto r = readback::openpyxl(target());
        EXPECT_EQ(r.status, 0) << r.out;
        for (const auto& line : readback::lines(r.out, "cell ")) {
            // Empty fields must survive the split, or an empty value would shift the later ones.
            // Field 0 is the cell reference, 2 the value and 5 the bold flag; line.substr(5) drops
            // the leading "cell ".
            const auto parts = common::GETSTRWORDSDELIMITERALLOWEMPTY(line.substr(5), '|');
            if (parts.size() < 6) continue;
            out[parts[0]] = {parts[2], parts[5] == "True"};
        }
        return out;
    }
    // The values of one column from the start row on, by row.
    static std::map<long, std::string> column(const std::map<std::string, AufmCell>& all, const std::string& col) {
        // Turns references into row numbers, so the map sorts by row and a comparison also proves
        // that no other row of the column was written.
        std::map<long, std::string> out;
        for (const auto& [ref, cell] : all) {
            // The character after the column letters must be a digit, so asking for A takes A5 but
            // not AA5. The length test comes before the access to that character.
            if (ref.rfind(col, 0) != 0 || ref.size() <= col.size() || !std::isdigit(ref[col.size()])) continue;
            const long row = std::stol(ref.substr(col.size()));
            if (row >= 5) out[row] = cell.value;
        }
        return out;
    }
    // The expected text of a number cell: the printed form and one blank. A supplement mark such
    // as <N> follows directly after the blank.
    std::string number(const std::string& oz, const std::string& lbub = "") const {
        return owner->mask->OZINTERN2PRINT(oz, lbub, "000", "N", "N") + " ";
    }

    using Col = std::map<long, std::string>;
    std::shared_ptr<AufmRepOwner> owner;
    std::unique_ptr<classification::OYOSYSTEMS> systems;
    KXREPORT report;
    KXREPORTOPTIONS options;
};

}  // namespace

// ---- sheet report

TEST_F(AufmReports, SheetReportWithSumsClosesEverySheetAndAddsTheGrandTotal) {
    // Amounts to expect: sheet 1 has 3 * 10 = 30 and 7.5 * 2 = 15, together 45. Sheet 2 has 1 * 10
    // = 10 and nothing for the number without position, and sheet 10 adds 0, so the grand total is
    // 55.
    standardRevision();
    ASSERT_TRUE(writer().REPAUFMBL(true));
    const auto all = cells();
    // Two take-off numbers share sheet 1; sheet 10 follows sheet 2; the
    // comment record (input mode 9) is in no row and no sum.
    EXPECT_EQ(column(all, "B"), (Col{{5, "Kabel NYM"},
                                     {6, "Dose"},
                                     {7, "Summe Blatt 1"},
                                     {9, "Kabel NYM"},
                                     {11, "Summe Blatt 2"},
                                     {13, "Unterbeschreibung"},
                                     {14, "Summe Blatt 10"},
                                     {16, "GesamtSumme"}}));
    // Sheets sort as numbers; as text, 10 would come before 2. Sum rows carry no sheet, and row 10
    // shows that the record without a position is still listed although its text cell is missing.
    EXPECT_EQ(column(all, "L"), (Col{{5, "1"}, {6, "1"}, {9, "2"}, {10, "2"}, {13, "10"}}));
    // The sub-description has its unit price and no total; the record
    // without position neither.
    EXPECT_EQ(
        column(all, "Q"),
        (Col{{5, "30"}, {6, "15"}, {7, "45"}, {9, "10"}, {10, "0"}, {11, "10"}, {13, "0"}, {14, "0"}, {16, "55"}}));
    EXPECT_EQ(column(all, "P"), (Col{{5, "10"}, {6, "2"}, {9, "10"}, {10, "0"}, {13, "4"}}));
    // Column C tells the kinds of row apart: 91 on a record row, * on a sum row.
    EXPECT_EQ(
        column(all, "C"),
        (Col{{5, "91"}, {6, "91"}, {7, "*"}, {9, "91"}, {10, "91"}, {11, "*"}, {13, "91"}, {14, "*"}, {16, "*"}}));
    EXPECT_TRUE(all.at("B16").bold);
    EXPECT_TRUE(all.at("Q7").bold);
    EXPECT_FALSE(all.at("Q5").bold);
    EXPECT_EQ(all.at("P4").value, "Preis [EUR]");
}

TEST_F(AufmReports, SheetReportWithoutSumsLeavesOneEmptyRowBetweenSheets) {
    standardRevision();
    report._XIRID = 1;
    ASSERT_TRUE(writer().REPAUFMBL(false));
    const auto all = cells();
    // Rows 7 and 10 are the separators. Row 9 is not empty: it holds the record without a
    // position, which has no text but does have a sheet in column L.
    EXPECT_EQ(column(all, "B"), (Col{{5, "Kabel NYM"}, {6, "Dose"}, {8, "Kabel NYM"}, {11, "Unterbeschreibung"}}));
    EXPECT_EQ(column(all, "L"), (Col{{5, "1"}, {6, "1"}, {8, "2"}, {9, "2"}, {11, "10"}}));
    EXPECT_TRUE(stdfs::exists(project / "3__Aufmass_bl.xlsx"));
}

TEST_F(AufmReports, RowCellsOfTheSheetReport) {
    standardRevision();
    ASSERT_TRUE(writer().REPAUFMBL(true));
    const auto all = cells();
    // Number with the supplement mark, text, formula with a decimal comma,
    // the entered form, location texts, term, sheet, line and every line
    // of the notes.
    EXPECT_EQ(all.at("A5").value, number("01010010"));
    EXPECT_EQ(all.at("A6").value, number("01010020") + "<N>");
    // Column D shows the formula with a decimal comma, while column F keeps it as it was entered.
    EXPECT_EQ(all.at("D6").value, "2,5*3");
    EXPECT_EQ(all.at("F6").value, "2.5*3");
    EXPECT_TRUE(all.at("G6").bold);
    // Without a formula, the entered form is the plain quantity.
    EXPECT_EQ(all.at("F5").value, "3");
    EXPECT_EQ(all.at("H5").value, "EG");
    EXPECT_EQ(all.at("I5").value, "R1, R2");
    EXPECT_EQ(all.at("K5").value, "Verteiler");
    EXPECT_EQ(all.at("M5").value, "A");
    // The expected value holds a backslash and an n, not a real line break.
    EXPECT_EQ(all.at("O5").value, "Zeile 1\\nZeile 2");
    // A record without a formula leaves the cell unwritten, which differs from writing an empty
    // text.
    EXPECT_EQ(all.count("D5"), 0u);
    // The record without position: no position cells.
    EXPECT_EQ(all.count("A10"), 0u);
    EXPECT_EQ(all.count("B10"), 0u);
}

TEST_F(AufmReports, LongTextOption) {
    standardRevision();
    options._XLLANGTEXT = true;
    ASSERT_TRUE(writer().REPAUFMBL(false));
    // The prefix comes from the LANGTEXT memo that positions() fills.
    EXPECT_EQ(cells().at("B5").value, "Lang: Kabel NYM");
}

TEST_F(AufmReports, OnlyMarkedQuantities) {
    standardRevision();
    options._XLMARKED = true;
    ASSERT_TRUE(writer().REPAUFMBL(false));
    const auto all = cells();
    // The unmarked record of sheet 1 is gone; no formula column.
    EXPECT_EQ(column(all, "B"), (Col{{5, "Kabel NYM"}, {7, "Kabel NYM"}, {10, "Unterbeschreibung"}}));
    EXPECT_EQ(column(all, "D"), Col{});
}

TEST_F(AufmReports, MarkedQuantityGoesToTheRowEnteredQuantityStays) {
    positions({{"01010010", "", "N", 0, 1, "Kabel"}});
    // The first record has different entered and marked quantities, 5 and 4, so the columns show
    // which one was taken. The second has both equal and a formula.
    records({{1, 1, "A", "01010010", 5, 4}, {1, 1, "B", "01010010", 6, 6, "", 3, "2*3"}});
    open();
    options._XLMARKED = true;
    report._XIRID = 1;
    ASSERT_TRUE(writer().REPAUFMBL(false));
    const auto all = cells();
    EXPECT_EQ(column(all, "E"), (Col{{5, "4"}, {6, "6"}}));
    EXPECT_EQ(column(all, "F"), (Col{{5, "5"}, {6, "2*3"}}));
    EXPECT_EQ(column(all, "G"), (Col{{5, "5"}, {6, "2*3"}}));
    EXPECT_EQ(column(all, "D"), Col{});
}

TEST_F(AufmReports, TakeOffTypeOneJoinsTheRecordsOfOneLine) {
    positions({{"01010010", "", "N", 0, 1, "Kabel"}});
    // Three records with the same take-off number, sheet and line. They differ in quantity and
    // location text, which shows what joining adds up and what it replaces.
    const std::vector<AufmRec> run = {{1, 1, "A", "01010010", 1, 0, "", 0, "", "", "a"},
                                      {1, 1, "A", "01010010", 2, 0, "", 0, "", "", "b"},
                                      {1, 1, "A", "01010010", 3, 0, "", 0, "", "", "c"}};
    records(run);
    open();
    report._XIRID = 1;
    const struct {
        int type;
        Col qty, code, ob1;
    } cases[] = {
        {1, {{5, "6"}}, {}, {{5, "c"}}},
        {0, {{5, "1"}, {6, "2"}, {7, "3"}}, {{5, "91"}, {6, "91"}, {7, "91"}}, {{5, "a"}, {6, "b"}, {7, "c"}}},
    };
    // Type 1 makes one row of the run: 1 + 2 + 3 = 6, the location text of the last record and no
    // row code. Type 0 gives each record its own row.
    for (const auto& c : cases) {
        owner->pa->_XSIAFMTYPE = static_cast<std::int16_t>(c.type);
        ASSERT_TRUE(writer().REPAUFMBL(false));
        const auto all = cells();
        EXPECT_EQ(column(all, "E"), c.qty) << c.type;
        EXPECT_EQ(column(all, "C"), c.code) << c.type;
        EXPECT_EQ(column(all, "H"), c.ob1) << c.type;
    }
}

TEST_F(AufmReports, PricesConvertTheProductNotTheUnitPrice) {
    positions({{"01010010", "", "N", 0, 10, "Kabel"}});
    records({{1, 1, "A", "01010010", 3}});
    open();
    // At the fixed rate of 1.95583 DEM per EUR, the price 10 gives 5.11 and the product 30 gives
    // 15.34. Multiplying the rounded price instead would give 3 * 5.11 = 15.33.
    owner->pa->_XCCURBASE = "DEM";
    owner->pa->_XCCURCUR = "EUR";
    ASSERT_TRUE(writer().REPAUFMBL(true));
    const auto all = cells();
    EXPECT_EQ(all.at("P5").value, "5.11");
    EXPECT_EQ(all.at("Q5").value, "15.34");
    EXPECT_EQ(all.at("Q6").value, "15.34");
}

TEST_F(AufmReports, SheetReportWithSumsAndNoRecordWritesNoSumLine) {
    positions({{"01010010", "", "N", 0, 10, "Kabel"}});
    records({});
    open();
    ASSERT_TRUE(writer().REPAUFMBL(true));
    const auto all = cells();
    // Not even the grand total appears, so an empty take-off leaves the rows below the headings
    // blank.
    EXPECT_EQ(column(all, "B"), Col{});
    EXPECT_EQ(column(all, "Q"), Col{});
}

// ---- position and ordering-term reports

TEST_F(AufmReports, PositionReportSumsEachPosition) {
    standardRevision();
    report._XIRID = 2;
    ASSERT_TRUE(writer().REPAUFMOZ());
    const auto all = cells();
    // Number and text on the position's first row only, its sum directly
    // below, one empty row after it.
    EXPECT_EQ(column(all, "A"),
              (Col{{5, number("01010010")}, {9, number("01010020") + "<N>"}, {12, number("01010020", "UB 01")}}));
    // Column D holds the formula on record rows and the label Summe on sum rows. The last group,
    // rows 15 and 16, belongs to the number without a position and therefore has no entry in
    // column A.
    EXPECT_EQ(column(all, "D"), (Col{{7, "Summe"}, {9, "2,5*3"}, {10, "Summe"}, {13, "Summe"}, {16, "Summe"}}));
    EXPECT_EQ(
        column(all, "C"),
        (Col{{5, "91"}, {6, "91"}, {7, "*"}, {9, "91"}, {10, "*"}, {12, "91"}, {13, "*"}, {15, "91"}, {16, "*"}}));
    // Within the first position the sheet 2 record (1, blank term) comes before the sheet 1 record
    // (3, term 00101), so the rows do not follow the sheets. Their sum is 4.
    EXPECT_EQ(column(all, "E"),
              (Col{{5, "1"}, {6, "3"}, {7, "4"}, {9, "7.5"}, {10, "7.5"}, {12, "5"}, {13, "5"}, {15, "4"}, {16, "4"}}));
    EXPECT_TRUE(all.at("E7").bold);
    EXPECT_FALSE(all.at("C7").bold);
}

TEST_F(AufmReports, PositionReportWithoutRecordsWritesOneSumLineOfZero) {
    positions({{"01010010", "", "N", 0, 10, "Kabel"}});
    // The single record is a comment. It leaves neither a row nor a position heading, and the lone
    // sum line moves up to the start row.
    records({{1, 1, "A", "01010010", 3, 0, "", 9}});
    open();
    report._XIRID = 2;
    ASSERT_TRUE(writer().REPAUFMOZ());
    const auto all = cells();
    EXPECT_EQ(column(all, "C"), (Col{{5, "*"}}));
    EXPECT_EQ(column(all, "D"), (Col{{5, "Summe"}}));
    EXPECT_EQ(column(all, "E"), (Col{{5, "0"}}));
}

TEST_F(AufmReports, OrderingTermReportGroupsByTerm) {
    standardRevision();
    report._XIRID = 3;
    ASSERT_TRUE(writer().REPAUFMOB());
    const auto all = cells();
    // The blank term first, two empty rows between the groups, the term on
    // a group's first row only, position on every row.
    EXPECT_EQ(column(all, "B"), (Col{{5, "Kabel NYM"}, {8, "Kabel NYM"}, {9, "Dose"}, {12, "Unterbeschreibung"}}));
    EXPECT_EQ(column(all, "K"), (Col{{8, "Verteiler"}, {12, "Steckdosen"}}));
    // The groups take row 5, rows 8 and 9, and rows 12 and 13. In the last one sheet 10 precedes
    // sheet 2, because position 01010020 sorts before 09090090. Row 13 has no text, as that number
    // has no position.
    EXPECT_EQ(column(all, "L"), (Col{{5, "2"}, {8, "1"}, {9, "1"}, {12, "10"}, {13, "2"}}));
}

// ---- take-off summaries

namespace {

// One run of the summary report with the expected columns S, E and T by row. rows is the argument
// of REPAUFMZ, from and first go to _XIAUFMVON and _XIAUFMMIN, and all goes to _XLLVALL.
struct AufmZCase {
    const char* what;
    int id;
    bool rows;
    int from, first;
    bool all;
    std::map<long, std::string> label, qty, percent;
};

}  // namespace

TEST_F(AufmReports, TakeOffSummaries) {
    // The first position has 30 taken off against a target of 60, hence 50 percent. The second has
    // no record, and the third has just a comment record against a target of 8. The hint (H) and
    // the preliminary remark (V) do have quantities, so leaving them out must depend on their
    // kind.
    positions({{"01010010", "", "N", 60, 1, "Kabel"},
               {"01010020", "", "N", 0, 1, "Ohne"},
               {"01010030", "", "N", 8, 1, "Kommentar"},
               {"01010040", "", "H", 0, 1, "Hinweis"},
               {"01010050", "", "V", 0, 1, "Vorbemerkung"}});
    records({{1, 1, "A", "01010010", 10},
             {2, 2, "A", "01010010", 10},
             {3, 3, "A", "01010010", 10},
             {1, 1, "B", "01010030", 5, 0, "", 9},
             {1, 1, "C", "01010040", 7},
             {1, 1, "D", "01010050", 7}});
    open();
    // Take-offs below the starting number are folded into Summe bisher: from 2 it holds 10, from 4
    // all 30. When the start equals the first take-off there is no such line, and labels begin at
    // row 6. The total marked * includes the folded part. With every position listed, the one
    // without a target shows - as percentage, since there is nothing to divide by.
    const AufmZCase cases[] = {
        {"detailed from 2",
         7,
         true,
         2,
         1,
         false,
         {{5, "Summe bisher"},
          {6, "2"},
          {7, "Summe 2"},
          {8, "3"},
          {9, "Summe 3"},
          {10, "*"},
          {12, "Summe bisher"},
          {13, "*"}},
         {{5, "10"}, {6, "10"}, {7, "10"}, {8, "10"}, {9, "10"}, {10, "30"}, {12, "0"}, {13, "0"}},
         {{10, "50"}, {13, "0"}}},
        {"detailed from 1",
         7,
         true,
         1,
         1,
         false,
         {{6, "1"}, {7, "Summe 1"}, {8, "2"}, {9, "Summe 2"}, {10, "3"}, {11, "Summe 3"}, {12, "*"}, {15, "*"}},
         {{6, "10"}, {7, "10"}, {8, "10"}, {9, "10"}, {10, "10"}, {11, "10"}, {12, "30"}, {15, "0"}},
         {{12, "50"}, {15, "0"}}},
        {"detailed from 4",
         7,
         true,
         4,
         1,
         false,
         {{5, "Summe bisher"}, {6, "*"}, {8, "Summe bisher"}, {9, "*"}},
         {{5, "30"}, {6, "30"}, {8, "0"}, {9, "0"}},
         {{6, "50"}, {9, "0"}}},
        {"sums from 2",
         4,
         false,
         2,
         1,
         false,
         {{5, "Summe bisher"}, {6, "2"}, {7, "3"}, {8, "*"}, {10, "Summe bisher"}, {11, "*"}},
         {{5, "10"}, {6, "10"}, {7, "10"}, {8, "30"}, {10, "0"}, {11, "0"}},
         {{8, "50"}, {11, "0"}}},
        {"every position",
         4,
         false,
         2,
         1,
         true,
         {{5, "Summe bisher"},
          {6, "2"},
          {7, "3"},
          {8, "*"},
          {10, "Summe bisher"},
          {11, "*"},
          {13, "Summe bisher"},
          {14, "*"}},
         {{5, "10"}, {6, "10"}, {7, "10"}, {8, "30"}, {10, "0"}, {11, "0"}, {13, "0"}, {14, "0"}},
         {{8, "50"}, {11, "-"}, {14, "0"}}},
    };
    for (const auto& c : cases) {
        report._XIRID = c.id;
        options._XIAUFMVON = c.from;
        options._XIAUFMMIN = c.first;
        options._XLLVALL = c.all;
        ASSERT_TRUE(writer().REPAUFMZ(c.rows)) << c.what;
        const auto all = cells();
        EXPECT_EQ(column(all, "S"), c.label) << c.what;
        EXPECT_EQ(column(all, "E"), c.qty) << c.what;
        EXPECT_EQ(column(all, "T"), c.percent) << c.what;
        // Hints and preliminary remarks never.
        EXPECT_EQ(column(all, "B").count(5), 1u) << c.what;
        for (const auto& [row, text] : column(all, "B")) EXPECT_TRUE(text != "Hinweis" && text != "Vorbemerkung");
        // The total is bold in the detailed form, where it has to stand out from the sums of each
        // take-off, and plain in the short form.
        const bool bold = c.rows;
        // The map is sorted by row, so its last entry is the total of the last position.
        EXPECT_EQ(all.at("S" + std::to_string(c.label.rbegin()->first)).bold, bold) << c.what;
    }
}

// ---- target/actual

TEST_F(AufmReports, TargetActualSumsEachKey) {
    positions({{"01010010", "", "N", 0, 1, "A"},
               {"01010015", "", "N", 0, 1, "C"},
               {"01010020", "", "N", 0, 1, "B"},
               {"01010040", "", "N", 0, 1, "D"}});
    // Position A adds up to 2 + 3 + 5 = 10 without the comment's 100. C cancels out, 4 - 4 = 0,
    // and gets no row. D has no marked quantity and disappears when only marked ones count.
    records({{1, 1, "A", "01010010", 2, 2},
             {1, 1, "B", "01010010", 3, 3},
             {1, 1, "C", "01010010", 5, 5},
             {1, 1, "D", "01010010", 100, 100, "", 9},
             {1, 2, "A", "01010015", 4, 4},
             {1, 2, "B", "01010015", -4, -4},
             {1, 3, "A", "01010020", 1, 1},
             {1, 3, "B", "01010020", 1, 1},
             {1, 4, "A", "01010040", 6, 0}});
    open();
    report._XIRID = 13;
    const struct {
        bool marked;
        Col text, qty;
    } cases[] = {
        {false, {{5, "A"}, {6, "B"}, {7, "D"}}, {{5, "10"}, {6, "2"}, {7, "6"}}},
        {true, {{5, "A"}, {6, "B"}}, {{5, "10"}, {6, "2"}}},
    };
    for (const auto& c : cases) {
        options._XLMARKED = c.marked;
        ASSERT_TRUE(writer().REPSOLLIST());
        const auto all = cells();
        EXPECT_EQ(column(all, "B"), c.text) << c.marked;
        EXPECT_EQ(column(all, "E"), c.qty) << c.marked;
    }
}

TEST_F(AufmReports, TargetActualMarkedCountsTheMarkedQuantityNotTheEnteredOne) {
    positions({{"01010010", "", "N", 0, 1, "A"},
               {"01010015", "", "N", 0, 1, "C"},
               {"01010020", "", "N", 0, 1, "B"},
               {"01010040", "", "N", 0, 1, "D"}});
    // Entered and marked quantities lead to different rows. Entered: A is 10, C is 2, B cancels to
    // 0 and D is 0. Marked: A is 1.5 + 0 + 4 = 5.5, C cancels to 0, B is 8 and D is 7. Testing the
    // wrong quantity for zero would therefore show up as a wrong row.
    records({{1, 1, "A", "01010010", 2, 1.5},
             {1, 1, "B", "01010010", 3, 0},
             {1, 1, "C", "01010010", 5, 4},
             {1, 2, "A", "01010015", 1, -1},
             {1, 2, "B", "01010015", 1, 1},
             {1, 3, "A", "01010020", 4, 0},
             {1, 3, "B", "01010020", -4, 8},
             {1, 4, "A", "01010040", 0, 7}});
    open();
    report._XIRID = 13;
    const struct {
        bool marked;
        Col text, qty;
    } cases[] = {
        {false, {{5, "A"}, {6, "C"}}, {{5, "10"}, {6, "2"}}},
        {true, {{5, "A"}, {6, "B"}, {7, "D"}}, {{5, "5.5"}, {6, "8"}, {7, "7"}}},
    };
    for (const auto& c : cases) {
        options._XLMARKED = c.marked;
        ASSERT_TRUE(writer().REPSOLLIST());
        const auto all = cells();
        EXPECT_EQ(column(all, "B"), c.text) << c.marked;
        EXPECT_EQ(column(all, "E"), c.qty) << c.marked;
    }
}

// Each row holds both figures: the take-off's actual quantity and the
// target the bill of quantities gives its position, under their headings.
TEST_F(AufmReports, TargetActualShowsTargetBesideActualUnderItsHeadings) {
    positions(
        {{"01010010", "", "N", 12, 1, "A"}, {"01010015", "", "N", 0, 1, "C"}, {"01010020", "", "N", 4.5, 1, "B"}});
    records({{1, 1, "A", "01010010", 2, 2},
             {1, 1, "B", "01010010", 3, 3},
             {1, 2, "A", "01010015", 4, 4},
             {1, 3, "A", "01010020", 1, 1}});
    open();
    report._XIRID = 13;
    ASSERT_TRUE(writer().REPSOLLIST());
    const auto all = cells();
    EXPECT_EQ(column(all, "B"), (Col{{5, "A"}, {6, "C"}, {7, "B"}}));
    EXPECT_EQ(column(all, "E"), (Col{{5, "5"}, {6, "4"}, {7, "1"}}));
    // A target of 0 is written as 0. It is the actual quantity, not the target, that decides
    // whether a position is listed.
    EXPECT_EQ(column(all, "R"), (Col{{5, "12"}, {6, "0"}, {7, "4.5"}}));
    // The template leaves row 3 empty, so these headings can only come from the report itself.
    EXPECT_EQ(all.at("E3").value, "Ist-Menge");
    EXPECT_EQ(all.at("R3").value, "Soll-Menge");
    EXPECT_EQ(all.at("B3").value, "Kurztext");
}

TEST_F(AufmReports, TargetActualOfAnEmptyTableFillsOnlyTheHeader) {
    positions({{"01010010", "", "N", 0, 1, "A"}});
    records({});
    open();
    report._XIRID = 13;
    options._XCUSER = "Bea";
    ASSERT_TRUE(writer().REPSOLLIST());
    const auto all = cells();
    EXPECT_EQ(column(all, "B"), Col{});
    EXPECT_EQ(column(all, "E"), Col{});
    // The page header is not among the cells that cells() returns, so the workbook is loaded again
    // for it.
    office::Workbook wb;
    ASSERT_TRUE(wb.load(target()));
    EXPECT_EQ(wb.headerParts().left, "Bea ");
}

// ---- the frame

TEST_F(AufmReports, HeaderPlaceholdersAreFilledAndTheTitleIsEmpty) {
    standardRevision();
    options._XCUSER = "Bea";
    options._XCDATE = "18.12.26";
    options._XIAUFMVON = 2;
    options._XIAUFMBIS = 5;
    ASSERT_TRUE(writer().REPAUFMBL(false));
    office::Workbook wb;
    ASSERT_TRUE(wb.load(target()));
    const auto parts = wb.headerParts();
    EXPECT_EQ(parts.left, "Bea 18.12.26");
    EXPECT_EQ(parts.centre, "2-5 7");
    // The brackets belong to the template; only the $T$ between them is replaced, with nothing.
    EXPECT_EQ(parts.right, "[]");
}

TEST_F(AufmReports, AutoformatAlwaysForSheetsOnlyByDefinitionForPositionsAndTerms) {
    standardRevision();
    const struct {
        int id;
        bool definition;
        bool fitted;
    } cases[] = {{1, false, true},  {16, false, true},  {2, false, false}, {2, true, true},
                 {3, false, false}, {12, false, false}, {12, true, true}};
    for (const auto& c : cases) {
        report._XIRID = c.id;
        report._XLAUTOFORM = c.definition;
        auto w = writer();
        // Ids 1 and 16 run the sheet report, 3 the one by ordering term, and 2 and 12 the one by
        // position. Only id 16 asks for sums.
        const bool ok = c.id == 1 || c.id == 16 ? w.REPAUFMBL(c.id == 16) : c.id == 3 ? w.REPAUFMOB() : w.REPAUFMOZ();
        ASSERT_TRUE(ok) << c.id;
        office::Workbook wb;
        ASSERT_TRUE(wb.load(target()));
        // A stored width for column B is the sign of autoformat, because the template defines
        // none.
        EXPECT_EQ(wb.columnWidth("B").has_value(), c.fitted) << c.id << " " << c.definition;
    }
}

TEST_F(AufmReports, QuantityServerStandsAsBeforeAfterEachReport) {
    standardRevision();
    // The reports move about in the same quantity server that the owner's other users see. An
    // order and a record are therefore chosen beforehand and must still be set after five
    // different reports in a row.
    app::OXDBSERVER& q = *owner->massen->ODB();
    ASSERT_TRUE(q.setOrder(3));
    ASSERT_TRUE(q.goTo(4));
    ASSERT_TRUE(writer().REPAUFMBL(true));
    ASSERT_TRUE(writer().REPAUFMOZ());
    ASSERT_TRUE(writer().REPAUFMOB());
    ASSERT_TRUE(writer().REPAUFMZ(true));
    ASSERT_TRUE(writer().REPSOLLIST());
    EXPECT_EQ(q.order(), 3);
    EXPECT_EQ(q.recNo(), 4u);
}

TEST_F(AufmReports, WorkbookThatCannotBeSetUpTellsAndWritesNothing) {
    standardRevision();
    app::OXDBSERVER& q = *owner->massen->ODB();
    const struct {
        const char* what;
        const char* templ;
        // The folder case must come last, since the directory it creates stays in place and would
        // block the target for a case after it.
        bool folderAtTarget;
    } cases[] = {{"missing template", "Fehlt.xlsx", false}, {"folder at the target", "Aufm.xlsx", true}};
    for (const auto& c : cases) {
        // Clears the boxes of the previous case, so the count below is for this run alone.
        gt::reset();
        gt::setActive(true);
        ASSERT_TRUE(q.setOrder(2));
        ASSERT_TRUE(q.goTo(3));
        report._XCFNAME = c.templ;
        if (c.folderAtTarget) stdfs::create_directories(target());
        // The answer is queued before the call, so that the message box raised during the report
        // is answered at once.
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(writer().REPAUFMBL(true)) << c.what;
        EXPECT_EQ(gt::shownBoxes().size(), 1u) << c.what;
        // Asks for a regular file and not for mere existence, because in the second case a folder
        // of that name does exist.
        EXPECT_EQ(stdfs::is_regular_file(target()), false) << c.what;
        // The early exit has to restore order and record just as a finished report does.
        EXPECT_EQ(q.order(), 2) << c.what;
        EXPECT_EQ(q.recNo(), 3u) << c.what;
    }
}

TEST_F(AufmReports, DialogDispatchWritesTheReportOfTheId) {
    standardRevision();
    // The dialog hands its options and owner to the writer.
    KXREPORTDIALOG dlg(owner, 2);
    // Set on the dialog and not in the fixture's options, so Bea in the header proves that the
    // writer received the dialog's own values.
    dlg._XCUSER = "Bea";
    report._XIRID = 16;
    dlg.REPAUFMBL(report, true);
    office::Workbook wb;
    ASSERT_TRUE(wb.load(target()));
    EXPECT_EQ(wb.headerParts().left, "Bea ");
    EXPECT_EQ(cells().at("B16").value, "GesamtSumme");
}
