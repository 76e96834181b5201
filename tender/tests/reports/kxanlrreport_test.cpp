// The listing with title levels: the rows a position contributes, the
// listing sheet with titles, positions and title sums, and the summary sheet
// with the title blocks, net, discounts, VAT and gross total, written over
// fixture tables of one revision and read back with openpyxl.
#include "tender/reports/kxanlrreport.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/model/titelsumme.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/revisionlinks.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using namespace tamo::tender::reports;
namespace stdfs = std::filesystem;

namespace {

// One line of the bill of quantities, as positions() writes it. The tests fill it by position in
// braces, so the order of the members is part of their meaning: {P1, "000", "LB 00", 4, 12.5} is 4
// units at 12.5, with status, shares, text, costs and kind left at their defaults.
struct AnlrPos {
    std::string oz;
    std::string upos = "000";
    std::string lbub = "LB 00";
    double menge = 0;
    double ep = 0;
    std::string status = "A";
    // Go into the fields EP1 to EP4, the parts of the unit price; a position may give ep without
    // them, and the two are not checked against each other here.
    std::array<double, 4> shares{};
    // Left empty, the short text becomes "Text " plus the OZ, which is what the listing tests look
    // for in column B.
    std::string text = "";
    double kosten = 0;
    std::string posart1 = "N";
};

// One take-off record. It belongs to the bill line with the same OZ, lbub and upos; a record may
// also name a line that does not exist, which the tests on orphan records use.
struct AnlrRec {
    std::string oz;
    double menge;
    std::string upos = "000";
    std::string lbub = "LB 00";
    // The quantity that counts in place of menge when the report runs with _XLMARKED.
    double menge2 = 0;
    // With 9 the record is a comment: its quantities stay out of the sums, and a position holding
    // nothing else gives no row.
    int inputmode = 0;
};

// Stands in for the window that normally owns a report. The writer fetches its servers through
// these getters, and each hands out the public member below, so a test can swap or change a member
// between two runs. There is no window and no report list behind it.
class AnlrOwner : public KXREPORTOWNER {
public:
    QWidget* reportOwnerWindow() override { return nullptr; }
    KXREPORTS* OREPORTS() override { return nullptr; }
    std::shared_ptr<ProjectRevisions> OREVS() override { return revs; }
    std::shared_ptr<KXPROJEKTANGABEN> OPA() override { return pa; }
    std::shared_ptr<classification::OZMASKE> OOZMASKE() override { return mask; }
    std::shared_ptr<LVNACHL> ONACHL() override { return nachl; }
    std::shared_ptr<LV> OLV() override { return lv; }
    std::shared_ptr<LVTITEL> OTITEL() override { return titel; }
    std::shared_ptr<MASSEN> OMASSEN() override { return massen; }

    std::shared_ptr<ProjectRevisions> revs = std::make_shared<ProjectRevisions>();
    std::shared_ptr<KXPROJEKTANGABEN> pa = std::make_shared<KXPROJEKTANGABEN>();
    // Two title levels of two digits, four digits for the position and one index character:
    // "01010010" is position 0010 under 01.01 with a blank index, and "02  0010" lies directly
    // under title 02, its second level left blank.
    std::shared_ptr<classification::OZMASKE> mask = std::make_shared<classification::OZMASKE>(
        std::string_view("1122PPPPI"));
    // These four stay null until AnlrReport::open() builds them on the tables the test has
    // written.
    std::shared_ptr<LV> lv;
    std::shared_ptr<MASSEN> massen;
    std::shared_ptr<LVTITEL> titel;
    std::shared_ptr<LVNACHL> nachl;
};

struct AnlrCell {
    std::string value;
    bool bold = false;
};

// One sheet as openpyxl reads it.
struct AnlrSheet {
    // Keyed by reference such as "A5". The keys sort as text, A10 before A5, so column() keys its
    // result by row number again.
    std::map<std::string, AnlrCell> cells;
    std::string breaks;
    std::string header;
    std::string firstPage;
    std::string printArea;
    // The values of a column from row 5 on, by row.
    std::map<long, std::string> column(const std::string& col) const {
        std::map<long, std::string> out;
        for (const auto& [ref, cell] : cells) {
            // The character after the column letters must be a digit, otherwise asking for "A"
            // would also collect "AA5".
            if (ref.rfind(col, 0) != 0 || ref.size() <= col.size() || !std::isdigit(ref[col.size()])) continue;
            const long row = std::stol(ref.substr(col.size()));
            // Row 5 is the _XISTARTROW of the fixture; the cut keeps template cells such as G4 out
            // of the comparison.
            if (row >= 5) out[row] = cell.value;
        }
        return out;
    }
    std::string at(const std::string& ref) const {
        // A cell that is missing and one that is empty both give "", so a test for "" accepts
        // either.
        const auto it = cells.find(ref);
        return it == cells.end() ? std::string() : it->second.value;
    }
    bool bold(const std::string& ref) const {
        // A missing cell counts as not bold; EXPECT_FALSE on it therefore proves nothing about a
        // cell being there.
        const auto it = cells.find(ref);
        return it != cells.end() && it->second.bold;
    }
};

using Col = std::map<long, std::string>;

// Pairs of field number and sheet column. The tests read mainly 1=A number, 2=B text, 5=C
// quantity, 16=G unit price, 21=L total and 23=M, 24=N for the first two shares. A field without a
// pair has no column on the sheet, and for some fields this changes the calculation as well.
const char* kAnlrColumns =
    "1=A,2=B,5=C,11=D,13=E,14=F,16=G,17=H,18=I,19=J,20=K,21=L,23=M,24=N,25=O,26=P,65=Q,66=R,60=S,61=T,78=V,79=W";
// The same for the summary sheet: 28=C takes the amounts, and 70=D to 88=H the further sums, which
// a run fills beside them.
const char* kAnlrSumColumns = "1=A,2=B,28=C,70=D,74=E,80=F,84=G,88=H";

// The base of the report tests. SetUp leaves revision 3, a template and a report description; a
// test then writes its tables with titles(), positions() and records(), calls open() to put the
// servers on them, runs writer() and reads the result with sheets(). The tables have to be written
// before open(), as the helpers need them exclusively. Report, options and owner may be changed
// between two runs.
class AnlrReport : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // A process-wide switch: with it off, the finished workbook is not opened. TearDown turns
        // it on again for other tests.
        app::setWorkbookOpening(false);
        owner = std::make_shared<AnlrOwner>();
        // Base and current currency agree, so prices pass unconverted; the conversion tests set
        // the base to DEM.
        owner->pa->_XCCURBASE = "EUR";
        owner->pa->_XCCURCUR = "EUR";
        KXREVENTRY rev(kRevEntrySize);
        rev[1] = Value("Angebot");
        // Revision number 3 is also the prefix of the table names, as in 3__KXLVPOS.DBF.
        rev[2] = Value(3);
        // Entry 13 is the VAT rate in percent, which the summary prints and applies.
        rev[13] = Value(19.0);
        owner->revs->AREVS.push_back(rev);
        writeTemplate();
        report._XIRID = 9;
        report._XCFNAME = "LV.xlsx";
        report._XISTARTROW = 5;
        fields(kAnlrColumns);
        for (const auto& e : common::GETSTRWORDSDELIMITER(kAnlrSumColumns, ',')) report._XASFIELDS.emplace_back(e);
        // Heading cells that get the currency added, here on the listing sheet and below on the
        // summary: the template's "EP" in G4 comes out as "EP [EUR]".
        report._XACURFIELDS = {"G4"};
        report._XACURFIELDSS = {"C4"};
        // open() builds the discount server on this table without a check of its own, so an empty
        // one is made for every test.
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
    }
    void TearDown() override {
        // The servers go before the environment that holds their files is taken down.
        owner.reset();
        // The lead-zero flag is global; a test that set it would otherwise change how later tests
        // read position numbers.
        classification::setOzLead0(false);
        classification::resetOzLead0();
        app::setWorkbookOpening(true);
        TenderEnv::TearDown();
    }
    void fields(const std::string& map) {
        // Clearing first makes this a replacement, so a test can run several field maps one after
        // the other.
        report._XAFIELDS.clear();
        for (const auto& e : common::GETSTRWORDSDELIMITER(map, ',')) report._XAFIELDS.emplace_back(e);
    }

    void writeTemplate() {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("LV")));
        // $T$ is the place the report title goes to. Finding it unchanged in the output shows that
        // a sheet was left alone.
        wb.setHeader("&L$T$&R$PN$");
        ASSERT_TRUE(wb.setCell("G", 4, "EP"));
        // Sheet 2 becomes the summary; the tests rely on the order listing first, summary second.
        ASSERT_EQ(wb.copySheet(1, "Zusammenstellung"), 2);
        ASSERT_TRUE(wb.selectSheet(2));
        wb.setHeader("&L$T$&R$PN$");
        ASSERT_TRUE(wb.setCell("C", 4, "Betrag"));
        ASSERT_TRUE(wb.save((master / "LV.xlsx").string()));
    }

    // Records are appended in list order, so the list's first entry is record 1. Tests that set
    // extra fields with goTo() count on this.
    void positions(const std::vector<AnlrPos>& rows) {
        ASSERT_TRUE(CHECKKXLVPOS(in("3__KXLVPOS.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
        for (const AnlrPos& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", r.status));
            EXPECT_TRUE(t.putString("EINHEIT", "m"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP", r.ep));
            // The shares are numbered from 1 in the table and from 0 in the array: shares[0] goes
            // to EP1.
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(t.putNumber("EP" + std::to_string(k + 1), r.shares[static_cast<std::size_t>(k)]));
            EXPECT_TRUE(t.putNumber("KOSTEN", r.kosten));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.text.empty() ? "Text " + r.oz : r.text));
        }
        // The table was opened exclusively; it must be closed before open() puts the LV server on
        // the same file.
        t.close();
    }
    // Written in list order like the positions, so goTo(2) on the unordered quantity server is the
    // second entry.
    void records(const std::vector<AnlrRec>& rows) {
        ASSERT_TRUE(CHECKKXMA(in("3__KXMA.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXMA.DBF"), dbf::Share::Exclusive));
        for (const AnlrRec& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("MENGE2", r.menge2));
            EXPECT_TRUE(t.putNumber("INPUTMODE", r.inputmode));
        }
        t.close();
    }
    void titles(const std::vector<std::string>& ozs) {
        ASSERT_TRUE(CHECKKXLVTITEL(in("3__KXLVTITEL.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXLVTITEL.DBF"), dbf::Share::Exclusive));
        for (const std::string& oz : ozs) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            // The text carries the OZ in its internal form: title 01.01 reads "Titel 0101".
            EXPECT_TRUE(t.putString("TITELZ1", "Titel " + oz));
        }
        t.close();
    }
    void open() {
        // Tests may leave out records or titles and get empty tables. Positions have no such
        // default; a test has to write them itself.
        if (!stdfs::exists(in("3__KXMA.DBF"))) records({});
        if (!stdfs::exists(in("3__KXLVTITEL.DBF"))) titles({});
        // Takes the mask and project data as the owner has them now, which is why AnlrFlat
        // exchanges its mask in SetUp, before any call of open().
        owner->lv = std::make_shared<LV>(in("3__KXLVPOS.DBF"), in("3__KXLVPOS.NTX"), *owner->mask, *owner->pa, false);
        ASSERT_EQ(owner->lv->_XSIRC, 0);
        owner->massen = std::make_shared<MASSEN>(in("3__KXMA.DBF"), project.string(), 3);
        ASSERT_EQ(owner->massen->_XSIRC, 0);
        // Has to come before the discount server, which is handed this title server.
        owner->titel = std::make_shared<LVTITEL>(in("3__KXLVTITEL.DBF"), *owner->mask);
        owner->nachl = std::make_shared<LVNACHL>(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), *owner->mask,
                                                 *owner->titel);
        ASSERT_EQ(owner->nachl->_XSIRC, 0);
    }

    // A new writer for each call, made from the options, owner and report description as they
    // stand, so that settings changed between two runs take effect.
    KXANLRREPORT writer() { return KXANLRREPORT(options, *owner, report); }
    app::OXDBSERVER& q() { return *owner->massen->ODB(); }
    app::OXDBSERVER& p() { return *owner->lv->ODB(); }

    // The servers as the listing hands them over: quantity records by
    // position key, both on the position's key.
    void standOn(const std::string& key) {
        // Needs open() first. The seek that follows looks for a position key, so the order has to
        // be the one by OZ.
        ASSERT_TRUE(owner->massen->setOrderByName(KXDBNAME(3, "KXMAOZ")));
        (void)q().seek(key);
        // The position must exist, whereas the result of the seek in the quantities is dropped: a
        // position without records is a case of its own.
        ASSERT_TRUE(p().seek(key) && p().found()) << key;
    }
    // Where the quantity server stands, as OZ/UPOS; together with pKey() it lets a test check how
    // far a gathering moved each server.
    std::string qKey() { return q().eof() ? "eof" : q().getString("OZ", true) + "/" + q().getString("UPOS"); }
    std::string pKey() {
        return p().eof() ? "eof"
                         : p().getString("OZ", true) + "/" + p().getString("LB_UB") + "/" + p().getString("UPOS");
    }

    std::string target() const { return app::xlsxName(app::projectFile(report.XLSFILENAME())); }
    // Reads the written workbook back through openpyxl, which reports it line by line. A line
    // starting with "sheet " opens a new entry, and the lines after it fill that entry, so the
    // sheets come out in workbook order.
    std::vector<AnlrSheet> sheets() {
        std::vector<AnlrSheet> out;
        const auto r = readback::openpyxl(target());
        EXPECT_EQ(r.status, 0) << r.out;
        for (const auto& line : readback::lines(r.out, "")) {
            if (line.rfind("sheet ", 0) == 0) out.emplace_back();
            // Anything before the first sheet line has no entry to go to; without this test back()
            // would be called on an empty vector.
            if (out.empty()) continue;
            if (line.rfind("breaks ", 0) == 0) out.back().breaks = line.substr(7);
            if (line.rfind("header ", 0) == 0) out.back().header = line.substr(7);
            if (line.rfind("firstpage ", 0) == 0) out.back().firstPage = line.substr(10);
            if (line.rfind("printarea ", 0) == 0) out.back().printArea = line.substr(10);
            if (line.rfind("cell ", 0) != 0) continue;
            // Empty parts have to be kept, since the parts are taken by place: 0 is the reference,
            // 2 the value and 5 the bold mark. Dropping an empty value would shift the rest.
            const auto parts = common::GETSTRWORDSDELIMITERALLOWEMPTY(line.substr(5), '|');
            if (parts.size() < 6) continue;
            out.back().cells[parts[0]] = {parts[2], parts[5] == "True"};
        }
        return out;
    }
    std::string ext(const std::string& oz) const { return owner->mask->TITELOZINTERN2EXTERN(oz); }
    // The number as the titled listing prints it, with a blank behind it. The flat listing prints
    // none, see flatNumber().
    std::string number(const std::string& oz, const std::string& upos = "000") const {
        return owner->mask->OZINTERN2PRINT(oz, "LB 00", upos, "N", "N") + " ";
    }

    std::shared_ptr<AnlrOwner> owner;
    KXREPORT report;
    KXREPORTOPTIONS options;
};

// Three positions under title 01.01. They have eight characters, one short of the mask, so the
// index is blank; discounts are given the full nine characters as P1 + " ".
const std::string P1 = "01010010", P2 = "01010020", P3 = "01010030";

}  // namespace

// ---- rows of a position -------------------------------------------------------------------------

TEST_F(AnlrReport, PositionWithoutRecordsGivesOneRowAtQuantityZeroWithItsTotal) {
    // The total comes from the bill, 4 x 12.5 = 50, although the quantity taken off is 0.
    positions({{P1, "000", "LB 00", 4, 12.5}, {P2}});
    open();
    standOn(P1);
    ASSERT_FALSE(q().found());
    const auto rows = writer().REPANLRGETPOS(q(), p());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MENGE, 0);
    EXPECT_EQ(rows[0].EP[0], 12.5);
    EXPECT_EQ(rows[0].GB, 50);
    // With no records to walk through, the position server stays where it was put.
    EXPECT_EQ(pKey(), P1 + "/LB 00/000");
}

TEST_F(AnlrReport, TakeOffGatheringSumsPerKeyAndPassesComments) {
    positions({{P1, "000", "LB 00", 4, 12.5}, {P2, "000", "LB 00", 1, 3}, {P3}});
    // P1 counts 2 + 3.5 = 5.5; its third record is a comment, so the 7 stays out. P2 has nothing
    // but a comment, and P3 is there to show where the quantity server stops.
    records({{P1, 2, "000", "LB 00", 2},
             {P1, 3.5, "000", "LB 00", 0},
             {P1, 7, "000", "LB 00", 7, 9},
             {P2, 4, "000", "LB 00", 0, 9},
             {P3, 1}});
    open();
    standOn(P1);
    auto rows = writer().REPANLRGETPOS(q(), p());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].MENGE, 5.5);
    EXPECT_EQ(rows[0].EP[0], 12.5);
    // The gathering by records leaves the total at 0; in the listing it is worked out afterwards
    // from quantity and price.
    EXPECT_EQ(rows[0].GB, 0);
    // The quantity server has passed P1's three records and stands on the next OZ, ready for the
    // next position.
    EXPECT_EQ(qKey(), P2 + "/000");

    // Marked: the MENGE2 sum.
    options._XLMARKED = true;
    standOn(P1);
    rows = writer().REPANLRGETPOS(q(), p());
    ASSERT_EQ(rows.size(), 1u);
    // MENGE2 gives 2 + 0. The comment's 7 in the same field is left out here too.
    EXPECT_DOUBLE_EQ(rows[0].MENGE, 2);

    // Only a comment: no row, the quantity server on the next OZ and the
    // position server where it stood.
    standOn(P2);
    rows = writer().REPANLRGETPOS(q(), p());
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(qKey(), P3 + "/000");
    EXPECT_EQ(pKey(), P2 + "/LB 00/000");
}

// The records decide which rows there are: the main line has none, so it gives no row even though
// the server was put on it and it exists in the bill.
TEST_F(AnlrReport, RecordsOnlyOnASubPositionGiveItsRowAlone) {
    positions({{P1, "000", "LB 00", 1, 20}, {P1, "001", "LB 00", 1, 4}});
    records({{P1, 3, "001"}});
    open();
    standOn(P1);
    const auto rows = writer().REPANLRGETPOS(q(), p());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].UPOS, "001");
    EXPECT_EQ(rows[0].EP[0], 4);
    EXPECT_EQ(qKey(), "eof");
}

// ROLLUPPOSROWS on rows made by hand, with no tables involved. A main row's price is replaced by
// the sum of quantity times price of the rows below it, rounded to cents.
TEST(AnlrRollUp, SubPositionsAndSubDescriptionsRollUpRounded) {
    auto row = [](const char* lbub, const char* upos, double qty, double ep) {
        KXPOSROW r{"01010010", lbub, upos, qty};
        // EP[0] is the unit price and EP[1] to EP[4] its shares; filling the first share as well
        // shows that shares roll up in the same way.
        r.EP = {ep, ep, 0, 0, 0};
        return r;
    };
    std::vector<KXPOSROW> rows = {row("LB 00", "000", 1, 99), row("LB 00", "001", 3, 1.115), row("LB 00", "002", 1, 5)};
    ROLLUPPOSROWS(rows);
    // 3 x 1.115 = 3.345 is rounded to 3.35, and 1 x 5 makes it 8.35; without rounding it would be
    // 8.345. The main row's own 99 is replaced, not added to.
    EXPECT_DOUBLE_EQ(rows[0].EP[0], 8.35);
    EXPECT_DOUBLE_EQ(rows[0].EP[1], 8.35);
    EXPECT_DOUBLE_EQ(rows[1].EP[0], 1.115);
    EXPECT_DOUBLE_EQ(rows[2].EP[0], 5);
    EXPECT_EQ(rows[0].MENGE, 1);

    // A sub-description's main line takes its sub-positions first and
    // passes the sum on to the base row; its sub-positions keep theirs.
    rows = {row("LB 00", "000", 1, 50), row("UB 01", "000", 2, 7), row("UB 01", "001", 2, 1.5)};
    ROLLUPPOSROWS(rows);
    // Inner level first: 2 x 1.5 = 3 replaces the 7 of UB 01. The base row then takes 2 x 3 = 6 in
    // place of 50; in the other order it would have taken 2 x 7 = 14.
    EXPECT_DOUBLE_EQ(rows[1].EP[0], 3);
    EXPECT_DOUBLE_EQ(rows[0].EP[0], 6);
    EXPECT_DOUBLE_EQ(rows[2].EP[0], 1.5);

    // No main row: nothing changes.
    rows = {row("LB 00", "001", 3, 2)};
    ROLLUPPOSROWS(rows);
    EXPECT_DOUBLE_EQ(rows[0].EP[0], 2);
}

TEST_F(AnlrReport, MainRowTakesItsSubPositionsInBothGatherings) {
    positions({{P1, "000", "LB 00", 1, 99}, {P1, "001", "LB 00", 3, 1.25}, {P1, "002", "LB 00", 1, 5}, {P2}});
    // Each line of the position has one record, so the gathering by records and the one by bill
    // lines give the same three rows and can be compared.
    records({{P1, 1}, {P1, 3, "001"}, {P1, 1, "002"}});
    open();
    standOn(P1);
    auto rows = writer().REPANLRGETPOS(q(), p());
    ASSERT_EQ(rows.size(), 3u);
    // 3 x 1.25 + 1 x 5 = 8.75 in place of the main line's own 99.
    EXPECT_DOUBLE_EQ(rows[0].EP[0], 8.75);
    EXPECT_DOUBLE_EQ(rows[1].EP[0], 1.25);
    EXPECT_DOUBLE_EQ(rows[2].EP[0], 5);
    // The search for the last record's line left the position server there.
    EXPECT_EQ(pKey(), P1 + "/LB 00/002");

    // Position gathering with sub-positions: rolled up only with the
    // project's take-off on sub-positions; each line's own total.
    standOn(P1);
    // The first true gathers from the bill instead of the records, the second includes the
    // sub-positions.
    rows = writer().REPANLRGETPOS(q(), p(), true, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].EP[0], 99);
    // This gathering does fill the totals: 3 x 1.25.
    EXPECT_DOUBLE_EQ(rows[1].GB, 3.75);
    // The position server has moved on to the next OZ, unlike in the gathering by records.
    EXPECT_EQ(pKey(), P2 + "/LB 00/000");
    owner->pa->_XLUBUPOS = true;
    standOn(P1);
    rows = writer().REPANLRGETPOS(q(), p(), true, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].EP[0], 8.75);
    // The total was taken from the bill line, 1 x 99, and the roll-up leaves it alone; price and
    // total of this row therefore no longer belong together.
    EXPECT_DOUBLE_EQ(rows[0].GB, 99);
}

TEST_F(AnlrReport, PositionGatheringWithoutSubPositionsStopsAtTheFirstOne) {
    // Besides its main line P1 has a sub-position and a sub-description. Neither gives a row, and
    // the main line keeps its own price: 2 x 10 = 20.
    positions({{P1, "000", "LB 00", 2, 10}, {P1, "001", "LB 00", 1, 3}, {P1, "000", "UB 01", 1, 4}, {P2}});
    open();
    standOn(P1);
    const auto rows = writer().REPANLRGETPOS(q(), p(), true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MENGE, 2);
    EXPECT_EQ(rows[0].GB, 20);
    // The last record of the OZ: the sub-description line.
    EXPECT_EQ(pKey(), P1 + "/UB 01/000");
}

TEST_F(AnlrReport, ConvertedPricesAreInTheCurrentCurrency) {
    // Fixed rate of 1.95583 DEM to the euro: 19.56 DEM is 10.0009 EUR, rounded to 10.00. The last
    // argument of the call below asks for the conversion.
    owner->pa->_XCCURBASE = "DEM";
    positions({{P1, "000", "LB 00", 1, 19.56}});
    open();
    standOn(P1);
    const auto rows = writer().REPANLRGETPOS(q(), p(), true, false, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].EP[0], 10);
}

TEST_F(AnlrReport, LeadZeroHeaderPositions) {
    const classification::OZMASKE& mask = *owner->mask;
    // With the flag off no number is a header. With it on, a position whose index character is
    // blank is one, and the same number with index A is an ordinary position.
    EXPECT_FALSE(ISTHISALBEHEADERPOS(mask, "01010010 "));
    classification::setOzLead0(true);
    EXPECT_TRUE(ISTHISALBEHEADERPOS(mask, "01010010 "));
    EXPECT_FALSE(ISTHISALBEHEADERPOS(mask, "01010010A"));
}

// ---- the listing and its summary ----------------------------------------------------------------

namespace {

// Titles 01 (with 01.01 and 01.02), 02 and the open title 99; under 01.01
// a position, a supplement and an open one; under 01.02 a position with a
// sub-position and a hint; one position each under 02 and 99.
class AnlrTwoLevels : public AnlrReport {
protected:
    // Amounts the tests build on: title 01.01 has 2 x 10 + 1 x 5 = 25, since the open position's
    // 21 does not count; 01.02 has 99, title 02 has 4 x 25 = 100, and the 1000 under title 99
    // stays out of the sums.
    void SetUp() override {
        AnlrReport::SetUp();
        setup->CLICENSE(app::OYSETUP::KORXGTE);
        // The titles have to be there before open(), or it would make an empty title table.
        titles({"01", "0101", "0102", "02", "99"});
        positions({{P1, "000", "LB 00", 2, 10},
                   {P2, "000", "LB 00", 1, 5, "N"},
                   {P3, "000", "LB 00", 3, 7, "O"},
                   {"01020010", "000", "LB 00", 1, 99},
                   {"01020010", "001", "LB 00", 2, 3},
                   {"01020020", "000", "LB 00", 0, 0, "A", {}, "Hinweis", 0, "H"},
                   {"02  0010", "000", "LB 00", 4, 25},
                   {"99  0010", "000", "LB 00", 1, 1000}});
        open();
        // Asks for the VAT and gross rows at the end of the summary.
        options._XLUST = true;
        options._XCTITLE = "Angebot";
    }
};

}  // namespace

TEST_F(AnlrTwoLevels, BillOfQuantitiesListsTitlesPositionsAndSums) {
    // The argument true lists the bill's own quantities, so no take-off records are needed.
    ASSERT_TRUE(writer().REPANLR(true));
    const auto all = sheets();
    ASSERT_EQ(all.size(), 2u);
    const AnlrSheet& s1 = all[0];
    // An empty row stands after a title that holds positions, before its sum and after it, hence
    // the gaps at 7, 10 and 12. Title 01 has no positions of its own and gets no sum row here. The
    // open position P3 and title 99 are missing, and the supplement carries <N>.
    EXPECT_EQ(s1.column("A"), (Col{{5, ext("01")},
                                   {6, ext("0101")},
                                   {8, number(P1)},
                                   {9, number(P2) + "<N>"},
                                   {11, ext("0101")},
                                   {13, ext("0102")},
                                   {15, number("01020010")},
                                   {16, owner->mask->OZINTERN2PRINT("01020020", "LB 00", "000", "H", "N") + " "},
                                   {18, ext("0102")},
                                   {20, ext("02")},
                                   {22, number("02  0010")},
                                   {24, ext("02")}}));
    EXPECT_EQ(s1.at("B5"), "Titel 01");
    EXPECT_TRUE(s1.bold("A5"));
    EXPECT_TRUE(s1.bold("B6"));
    EXPECT_EQ(s1.at("B11"), "Summe");
    EXPECT_TRUE(s1.bold("L11"));
    EXPECT_FALSE(s1.bold("L8"));
    EXPECT_EQ(s1.at("B16"), "Hinweis");
    // Totals: the gathered ones, the sub-position no row of its own.
    EXPECT_EQ(s1.column("L"),
              (Col{{8, "20"}, {9, "5"}, {11, "25"}, {15, "99"}, {16, "0"}, {18, "99"}, {22, "100"}, {24, "100"}}));
    // The template's heading with the currency added, through _XACURFIELDS.
    EXPECT_EQ(s1.at("G4"), "EP [EUR]");
    EXPECT_EQ(s1.at("F8"), "m");
    // The listed quantity in percent of the bill's, 2 of 2. The hint in row 16 has a bill quantity
    // of 0, so a dash stands there instead of a division by zero.
    EXPECT_EQ(s1.at("E8"), "100");
    EXPECT_EQ(s1.at("E16"), "-");
    EXPECT_NE(s1.header.find("Angebot"), std::string::npos) << s1.header;
    // The marks for page breaks stand in the column behind the last field: the name, then the
    // number of breaks, then one cell for each marked row. Without page skip the number is 0 and
    // no cell follows.
    EXPECT_EQ(s1.at("X1"), "KX_SKIPS");
    EXPECT_EQ(s1.at("X2"), "0");
    EXPECT_EQ(s1.at("X3"), "");
    EXPECT_EQ(s1.breaks, "");

    const AnlrSheet& s2 = all[1];
    // First the parent block of title 01 with its second-level titles and its sum, then from row
    // 10 the first-level titles. Title 02 has no titles below it, so it appears in the second part
    // alone.
    EXPECT_EQ(s2.column("A"),
              (Col{{5, ext("01")}, {6, ext("0101")}, {7, ext("0102")}, {10, ext("01")}, {11, ext("02")}}));
    EXPECT_EQ(s2.column("B"), (Col{{5, "Titel 01"},
                                   {6, "Titel 0101"},
                                   {7, "Titel 0102"},
                                   {8, "Summe " + ext("01")},
                                   {10, "Titel 01"},
                                   {11, "Titel 02"},
                                   {12, "Summe ohne Umsatzsteuer"},
                                   {13, "zzgl. 19.00 % Umsatzsteuer"},
                                   {14, "Summe einschl. Umsatzsteuer"}}));
    // 25 + 99 = 124 for title 01, and with the 100 of title 02 a net of 224. VAT is 224 x 0.19 =
    // 42.56, the gross 266.56.
    EXPECT_EQ(
        s2.column("C"),
        (Col{{6, "25"}, {7, "99"}, {8, "124"}, {10, "124"}, {11, "100"}, {12, "224"}, {13, "42.56"}, {14, "266.56"}}));
    EXPECT_TRUE(s2.bold("B8"));
    EXPECT_TRUE(s2.bold("C12"));
    EXPECT_FALSE(s2.bold("C13"));
    EXPECT_EQ(s2.at("C4"), "Betrag [EUR]");
    EXPECT_EQ(s2.at("X1"), "KX_SKIPS");
    EXPECT_EQ(s2.at("X2"), "0");
    EXPECT_NE(s2.header.find("Angebot"), std::string::npos) << s2.header;
    // No macro consumes the marks: their column is hidden and each sheet
    // prints its own columns only, not a page of marks.
    // (The listing's report places its last field in column W.)
    EXPECT_NE(s1.printArea.find("$A$1:$W$24"), std::string::npos) << s1.printArea;
    EXPECT_NE(s2.printArea.find("$A$1:$"), std::string::npos) << s2.printArea;
    EXPECT_EQ(s2.printArea.find("$X$"), std::string::npos) << s2.printArea;
    // Hidden columns are not among the things sheets() collects, so the file is loaded a second
    // time. Column W, the last with a field, must stay visible beside the hidden X.
    office::Workbook wb;
    ASSERT_TRUE(wb.load(target()));
    for (int sheet : {1, 2}) {
        ASSERT_TRUE(wb.selectSheet(sheet));
        EXPECT_TRUE(wb.columnHidden("X")) << sheet;
        EXPECT_FALSE(wb.columnHidden("W")) << sheet;
    }
}

TEST_F(AnlrTwoLevels, PageSkipMarksAndBreaksBothSheets) {
    // The positions are the same as before, but a break takes the place of the empty row after a
    // title sum, so what follows moves up: 01.02 starts in row 12 instead of 13, and 02 in row 18
    // instead of 20.
    report._XSIPAGESKIP = 1;
    ASSERT_TRUE(writer().REPANLR(true));
    const auto all = sheets();
    ASSERT_EQ(all.size(), 2u);
    // After each title that holds positions but the last of the list, and
    // no second break before the next first-level title; each break goes
    // before its marked row (openpyxl names the row above it).
    EXPECT_EQ(all[0].breaks, "11,17,22");
    // Three breaks, so the marks run from X3 to X5. Each names the row that begins a new page, one
    // below the number openpyxl gives.
    EXPECT_EQ(all[0].at("X2"), "3");
    EXPECT_EQ(all[0].at("X3"), "A12");
    EXPECT_EQ(all[0].at("X4"), "A18");
    EXPECT_EQ(all[0].at("X5"), "A23");
    EXPECT_EQ(all[0].at("A12"), ext("0102"));
    EXPECT_EQ(all[0].at("A18"), ext("02"));
    // The summary's parent block ends with a break in place of an empty row.
    EXPECT_EQ(all[1].breaks, "8");
    EXPECT_EQ(all[1].at("X2"), "1");
    EXPECT_EQ(all[1].at("X3"), "A9");
    // Row 9 instead of 10: the empty row after the sum of 01 is gone.
    EXPECT_EQ(all[1].at("A9"), ext("01"));
}

TEST_F(AnlrTwoLevels, SumsOnlyLeavesTheListingSheetAsTheTemplate) {
    options._XLSUMONLY = true;
    ASSERT_TRUE(writer().REPANLR(true));
    const auto all = sheets();
    ASSERT_EQ(all.size(), 2u);
    // The template's own cell alone; no header filled, no marks.
    EXPECT_EQ(all[0].cells.size(), 1u);
    // Still without "[EUR]": the currency is not added on this sheet either.
    EXPECT_EQ(all[0].at("G4"), "EP");
    EXPECT_NE(all[0].header.find("$T$"), std::string::npos) << all[0].header;
    // The same amounts as in the full listing, so the positions are gathered even when their rows
    // are not written.
    EXPECT_EQ(
        all[1].column("C"),
        (Col{{6, "25"}, {7, "99"}, {8, "124"}, {10, "124"}, {11, "100"}, {12, "224"}, {13, "42.56"}, {14, "266.56"}}));
    EXPECT_EQ(all[1].at("X1"), "KX_SKIPS");
}

TEST_F(AnlrTwoLevels, DialogRunsTheListingForTheListingIds) {
    // The dialog is given title and VAT through its own members, not through the fixture's
    // options, and has to hand them to the writer. The gross total 266.56 in the summary shows
    // that the VAT setting arrived.
    KXREPORTDIALOG dlg(owner, 2);
    dlg._XCTITLE = "Angebot";
    dlg._XLUST = true;
    report._XIRID = 9;
    dlg.REPANLR(report, true);
    const auto all = sheets();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].at("C14"), "266.56");
}

TEST_F(AnlrReport, TakeOffListingsLeaveOutTitlesWithoutRecordsUnlessAllPositions) {
    titles({"01", "0101", "0102"});
    // P1 has 2 of its 10 units taken off. P2's records give 4 - 4 = 0, and 01020010 has none, so
    // in the first run title 01.02 is left without any row.
    positions({{P1, "000", "LB 00", 10, 10}, {P2, "000", "LB 00", 5, 3}, {"01020010", "000", "LB 00", 2, 4}});
    // P2's records cancel out.
    records({{P1, 2}, {P2, 4}, {P2, -4}});
    open();
    report._XIRID = 15;
    // Without the argument the quantities come from the take-off records.
    ASSERT_TRUE(writer().REPANLR());
    auto s1 = sheets()[0];
    // P2 is left out for its quantity of 0, and title 01.02 disappears together with its sum row.
    EXPECT_EQ(s1.column("A"), (Col{{5, ext("01")}, {6, ext("0101")}, {8, number(P1)}, {10, ext("0101")}}));
    EXPECT_EQ(s1.at("C8"), "2");
    EXPECT_EQ(s1.at("L8"), "20");
    // 2 of 10 units are 20 percent.
    EXPECT_EQ(s1.at("E8"), "20");

    // The same records again, now with every position of the bill: P2 and 01020010 appear at
    // quantity 0, and title 01.02 comes back with heading and sum.
    options._XLLVALL = true;
    ASSERT_TRUE(writer().REPANLR());
    s1 = sheets()[0];
    EXPECT_EQ(s1.column("A"), (Col{{5, ext("01")},
                                   {6, ext("0101")},
                                   {8, number(P1)},
                                   {9, number(P2)},
                                   {11, ext("0101")},
                                   {13, ext("0102")},
                                   {15, number("01020010")},
                                   {17, ext("0102")}}));
    EXPECT_EQ(s1.at("C15"), "0");
    EXPECT_EQ(s1.at("L15"), "0");
}

// The tender total (unit price by the bill's quantity) and its difference to
// the total performed, on every position row and summed on the title's row.
TEST_F(AnlrReport, TenderTotalAndDifferenceOnPositionAndSumRows) {
    titles({"01", "0101", "0102"});
    positions({{P1, "000", "LB 00", 10, 10}, {P2, "000", "LB 00", 5, 3}, {"01020010", "000", "LB 00", 2, 4}});
    // 01020010 gets no record on purpose: its whole tender total must turn up as the difference.
    records({{P1, 2}, {P2, 1}});
    open();
    options._XLLVALL = true;
    report._XIRID = 15;
    ASSERT_TRUE(writer().REPANLR());
    const auto s1 = sheets()[0];
    ASSERT_EQ(s1.column("A"), (Col{{5, ext("01")},
                                   {6, ext("0101")},
                                   {8, number(P1)},
                                   {9, number(P2)},
                                   {11, ext("0101")},
                                   {13, ext("0102")},
                                   {15, number("01020010")},
                                   {17, ext("0102")}}));
    // Performed: 2 x 10 and 1 x 3. The last position counts 0 and is on the sheet because of
    // _XLLVALL.
    EXPECT_EQ(s1.column("L"), (Col{{8, "20"}, {9, "3"}, {11, "23"}, {15, "0"}, {17, "0"}}));
    // At the bill's quantities: 10 x 10, 5 x 3 and 2 x 4.
    EXPECT_EQ(s1.column("Q"), (Col{{8, "100"}, {9, "15"}, {11, "115"}, {15, "8"}, {17, "8"}}));
    // Tender total less total performed, 100 - 20 = 80. The sum row agrees with both ways of
    // reckoning: 80 + 12 and 115 - 23 are 92.
    EXPECT_EQ(s1.column("R"), (Col{{8, "80"}, {9, "12"}, {11, "92"}, {15, "8"}, {17, "8"}}));
    EXPECT_TRUE(s1.bold("Q11"));
    EXPECT_FALSE(s1.bold("R9"));
}

// The costs: of one unit, at the quantity taken off (KC) and at the bill's
// quantity (KC-LV, computed only when its column is on the sheet), on the
// position rows, the title sums and the summary sheet.
TEST_F(AnlrReport, CostsOnPositionRowsTitleSumsAndTheSummary) {
    // Column U is free in the standard map, between T and V.
    fields(std::string(kAnlrColumns) + ",62=U");
    titles({"01", "0101"});
    // Costs of 6 and 2 for one unit. They are kept apart from the prices of 10 and 3, so that a
    // mix-up of the two would show in the sums.
    positions({{P1, "000", "LB 00", 10, 10, "A", {}, "", 6}, {P2, "000", "LB 00", 5, 3, "A", {}, "", 2}});
    records({{P1, 2}, {P2, 1}});
    open();
    options._XLLVALL = true;
    report._XIRID = 15;
    ASSERT_TRUE(writer().REPANLR());
    const auto all = sheets();
    ASSERT_EQ(all.size(), 2u);
    const AnlrSheet& s1 = all[0];
    ASSERT_EQ(s1.column("A"),
              (Col{{5, ext("01")}, {6, ext("0101")}, {8, number(P1)}, {9, number(P2)}, {11, ext("0101")}}));
    // The cost of one unit has no sum on the title row, as adding unit costs would mean nothing.
    EXPECT_EQ(s1.column("T"), (Col{{8, "6"}, {9, "2"}}));
    // 2 x 6 = 12 and 1 x 2 = 2 at the quantities taken off; U below has 10 x 6 = 60 and 5 x 2 = 10
    // at the bill's, and W the difference, 60 - 12 = 48.
    EXPECT_EQ(s1.column("V"), (Col{{8, "12"}, {9, "2"}, {11, "14"}}));
    EXPECT_EQ(s1.column("U"), (Col{{8, "60"}, {9, "10"}, {11, "70"}}));
    EXPECT_EQ(s1.column("W"), (Col{{8, "48"}, {9, "8"}, {11, "56"}}));
    const AnlrSheet& s2 = all[1];
    // The title 0101, the sum of 01, the first level's 01 and the total
    // below it: total, total at the bill's quantity and the difference,
    // cost, cost at the bill's quantity and the difference.
    const std::pair<const char*, const char*> sums[] = {{"C", "23"}, {"D", "115"}, {"E", "92"},
                                                        {"F", "14"}, {"G", "70"},  {"H", "56"}};
    // One title holds everything, so the four rows carry the same figure in each column. _XLUST is
    // not set, so nothing follows the total in row 10.
    for (const auto& [column, value] : sums)
        EXPECT_EQ(s2.column(column), (Col{{6, value}, {7, value}, {9, value}, {10, value}})) << column;
}

TEST_F(AnlrReport, TotalFromUnitPriceOrSharesAndWithoutTotalField) {
    titles({"0101"});
    // The shares 10 and 5 add up to the unit price of 15, so both ways of reaching the total must
    // agree: 2 x 15, or 2 x 10 + 2 x 5.
    positions({{P1, "000", "LB 00", 2, 15, "A", {10, 5, 0, 0}}});
    records({{P1, 2}});
    open();
    options._XLUST = true;
    report._XIRID = 6;
    const std::string withoutUnitPrice = "1=A,2=B,5=C,17=H,18=I,21=L,23=M,24=N";
    // Field 16 decides the way: with it on the sheet the total is quantity times unit price,
    // without it the total is the sum of the share columns. Without field 21 there is no total at
    // all, and net and VAT are 0.
    const struct {
        const char* what;
        std::string fields;
        const char* total;
        const char* net;
        const char* vat;
    } cases[] = {{"with field 16", kAnlrColumns, "30", "30", "5.7"},
                 {"from the shares", withoutUnitPrice, "30", "30", "5.7"},
                 {"without field 21", "1=A,2=B,5=C,16=G", "", "0", "0"}};
    for (const auto& c : cases) {
        fields(c.fields);
        ASSERT_TRUE(writer().REPANLR()) << c.what;
        const auto all = sheets();
        EXPECT_EQ(all[0].at("L7"), c.total) << c.what;
        // No first-level title: the net total, VAT 19 % and the gross total.
        EXPECT_EQ(all[1].at("C5"), c.net) << c.what;
        EXPECT_EQ(all[1].at("C6"), c.vat) << c.what;
    }
    // Still the workbook of the last case, whose map has no field 23.
    EXPECT_EQ(sheets()[0].at("M7"), "");
    fields(withoutUnitPrice);
    ASSERT_TRUE(writer().REPANLR());
    // The shares at the quantity taken off: 2 x 10 and 2 x 5.
    EXPECT_EQ(sheets()[0].at("M7"), "20");
    EXPECT_EQ(sheets()[0].at("N7"), "10");
}

TEST_F(AnlrReport, InvoiceTotalAsGatheredOrRecomputedWithSubDescriptions) {
    titles({"0101"});
    // A base line and a sub-description of the same position, told apart by LB_UB alone.
    positions({{P1, "000", "LB 00", 2, 10}, {P1, "000", "UB 01", 3, 4}});
    open();
    report._XIRID = 11;
    ASSERT_TRUE(writer().REPANLR(true));
    // Without the project's take-off on sub-descriptions the base row keeps its own total, 2 x 10.
    EXPECT_EQ(sheets()[0].at("L7"), "20");
    owner->pa->_XLUBUPOS = true;
    ASSERT_TRUE(writer().REPANLR(true));
    const auto s1 = sheets()[0];
    // The base row's unit price holds the sub-description: 3 x 4.
    EXPECT_EQ(s1.at("G7"), "12");
    // Worked out anew from the rolled-up price: 2 x 12. The sub-description's row has no total, as
    // its amount is already in this one.
    EXPECT_EQ(s1.at("L7"), "24");
    EXPECT_EQ(s1.at("L8"), "");
}

TEST_F(AnlrReport, SubPositionRowsAddToTheTitleSumOnlyAsPositionsOfTheirOwn) {
    titles({"0101"});
    positions({{P1, "000", "LB 00", 1, 10}, {P1, "001", "LB 00", 2, 3}, {P1, "002", "LB 00", 1, 4}});
    open();
    report._XIRID = 14;
    const struct {
        const char* ini;
        const char* sum;
    } cases[] = {{"", "10"}, {"[Rechnung]\r\nUPOSASPOS=0\r\n", "10"}, {"[Rechnung]\r\nUPOSASPOS=1\r\n", "20"}};
    for (const auto& c : cases) {
        // The first case runs with no INI file at all, so it has to stay first: once written, the
        // file is there for the later cases.
        if (*c.ini) testsupport::writeAll(project / "KXREPS.INI", c.ini);
        ASSERT_TRUE(writer().REPANLR(true, true)) << c.ini;
        const auto all = sheets();
        // Title, three position rows and the sum. The setting changes the sum and not the rows.
        EXPECT_EQ(all[0].column("A").size(), 5u) << c.ini;
        EXPECT_EQ(all[0].at("A11"), ext("0101")) << c.ini;
        EXPECT_EQ(all[0].at("L11"), c.sum) << c.ini;
    }
}

TEST_F(AnlrReport, LeadZeroLeavesOutPositionsWithoutIndex) {
    titles({"0101"});
    // The first position has a blank index, the second index A.
    positions({{P1, "000", "LB 00", 1, 10}, {"01010020A", "000", "LB 00", 1, 5}});
    open();
    ASSERT_TRUE(writer().REPANLR(true));
    EXPECT_EQ(sheets()[0].column("L"), (Col{{7, "10"}, {8, "5"}, {10, "15"}}));
    // The flag is read on each run, so the open servers can be used again. P1 now counts as a
    // header and is left out; the other moves up to row 7 and makes up the whole title sum.
    classification::setOzLead0(true);
    ASSERT_TRUE(writer().REPANLR(true));
    EXPECT_EQ(sheets()[0].column("L"), (Col{{7, "5"}, {9, "5"}}));
}

TEST_F(AnlrReport, BidderModeOmittedPositionAndStatedSums) {
    titles({"0101"});
    positions({{P1, "000", "LB 00", 2, 10}, {P2, "000", "LB 00", 1, 5}});
    // Bidder 1. CHECKLVSTRUCTURE adds the bidder's fields to the bill's table, so it comes after
    // positions() has made the table and before open() puts the server on it.
    KXBIETERFIELDS f(1);
    ASSERT_TRUE(f.CHECKLVSTRUCTURE(in("3__KXLVPOS.DBF")));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(1));
        // The bidder's price of 7 differs from the bill's own 10, which shows which of the two is
        // listed.
        EXPECT_TRUE(t.putNumber(f._XCEP, 7));
        EXPECT_TRUE(t.putNumber(f._XCGB, 14));
        ASSERT_TRUE(t.goTo(2));
        EXPECT_TRUE(t.putNumber(f._XCEP, 5));
        // The second position is skipped by the bidder, with a text to print in place of its
        // price.
        EXPECT_TRUE(t.putLogical(f._XCSKIP, true));
        EXPECT_TRUE(t.putString(f._XCSKIPDESCR, "entfällt"));
        t.close();
    }
    open();
    // Has to be the same bidder number as above, since the field names come from it.
    owner->lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(1);
    // The sums the bidder stated, for title 01.01 and, under "0", for the whole bill. They
    // deliberately do not match 14 or each other, so the test can tell a stated sum from a
    // computed one.
    owner->lv->STOREBIETERTITELSUMME("0101", 50).STOREBIETERTITELSUMME("0", 45);
    options._XLBIETERMODE = true;
    ASSERT_TRUE(writer().REPANLR(true));
    const auto all = sheets();
    EXPECT_EQ(all[0].at("G7"), "7");
    EXPECT_EQ(all[0].at("L7"), "14");
    EXPECT_EQ(all[0].at("G8"), "entfällt");
    // Just the price column carries the text; the other amount columns stay empty, not 0.
    for (const char* col : {"H", "I", "J", "K", "L", "M", "N", "O", "P"})
        EXPECT_EQ(all[0].at(col + std::string("8")), "") << col;
    // The title sum and the net are the bidder's; the net row's collected
    // sums at the bill's quantities (2 x 7 and 1 x 5) less the title sums.
    EXPECT_EQ(all[0].at("L10"), "50");
    EXPECT_EQ(all[1].at("C5"), "45");
    // 14 + 5 = 19: the skipped position still counts at its price of 5. The column beside it has
    // 19 - 50 = -31.
    EXPECT_EQ(all[1].at("D5"), "19");
    EXPECT_EQ(all[1].at("E5"), "-31");
}

namespace {

// One title holding one position of 10 x 100.00.
class AnlrSummary : public AnlrReport {
protected:
    // A net of 1000 makes the discount percentages easy to read off. The bill has a single title
    // level in use, so the summary starts with the first-level row.
    void SetUp() override {
        AnlrReport::SetUp();
        titles({"01"});
        positions({{"01  0010", "000", "LB 00", 10, 100}});
        open();
        options._XLUST = true;
        // Discounts are on for each case, even the one without any; this is why a second net line
        // follows the first there.
        options._XLNACHL = true;
        report._XIRID = 9;
    }
};

}  // namespace

TEST_F(AnlrSummary, DiscountsSubtotalsVatAndGross) {
    const struct {
        const char* what;
        std::string oz;
        bool fixed;
        double amount, percent;
        bool leftOut;
        Col b, c;
    } cases[] = {
        {"none applying", "", false, 0, 0, false,
         Col{{5, "Titel 01"},
             {6, "Summe ohne Umsatzsteuer"},
             {7, "Summe ohne Umsatzsteuer"},
             {8, "zzgl. 19.00 % Umsatzsteuer"},
             {9, "Summe einschl. Umsatzsteuer"}},
         Col{{5, "1000"}, {6, "1000"}, {7, "1000"}, {8, "190"}, {9, "1190"}}},
        {"whole bill", "0", true, -50, 0, false,
         Col{{5, "Titel 01"},
             {6, "Summe ohne Umsatzsteuer"},
             {7, "Summe ohne Umsatzsteuer"},
             {8, "Gesamt-Nachlaß "},
             {9, "Summe ohne Umsatzsteuer"},
             {10, "zzgl. 19.00 % Umsatzsteuer"},
             {11, "Summe einschl. Umsatzsteuer"}},
         Col{{5, "1000"}, {6, "1000"}, {7, "1000"}, {8, "-50"}, {9, "950"}, {10, "180.5"}, {11, "1130.5"}}},
        {"title percent", "01", false, 0, -3, false,
         Col{{5, "Titel 01"},
             {6, "Summe ohne Umsatzsteuer"},
             {7, "Titel-Nachlaß 3.00% auf 1000.00 EUR"},
             {8, "Summe ohne Umsatzsteuer"},
             {9, "zzgl. 19.00 % Umsatzsteuer"},
             {10, "Summe einschl. Umsatzsteuer"}},
         Col{{5, "1000"}, {6, "1000"}, {7, "-30"}, {8, "970"}, {9, "184.3"}, {10, "1154.3"}}},
        {"fixed title amount left unmarked", "01", true, -20, 0, true,
         Col{{5, "Titel 01"},
             {6, "Summe ohne Umsatzsteuer"},
             {7, "Summe ohne Umsatzsteuer"},
             {8, "zzgl. 19.00 % Umsatzsteuer"},
             {9, "Summe einschl. Umsatzsteuer"}},
         Col{{5, "1000"}, {6, "1000"}, {7, "1000"}, {8, "190"}, {9, "1190"}}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        if (!c.oz.empty()) {
            EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, c.oz, "", c.fixed, c.amount, c.percent));
        }
        // The options outlive a pass of the loop, so the list is emptied each time. The discount
        // just added is the last record of the table, which gives the number to leave out.
        options._XADMNACHL.clear();
        if (c.leftOut) options._XADMNACHL.push_back(static_cast<long>(owner->nachl->ODB()->lastRec()));
        ASSERT_TRUE(writer().REPANLR(true)) << c.what;
        const auto all = sheets();
        EXPECT_EQ(all[1].column("B"), c.b) << c.what;
        EXPECT_EQ(all[1].column("C"), c.c) << c.what;
        // One title level: no parent block, the first-level row first.
        EXPECT_EQ(all[1].at("A5"), ext("01")) << c.what;
        if (c.leftOut || !c.oz.empty()) {
            // Each case starts from an empty discount list.
            owner->nachl.reset();
            stdfs::remove(in("3__KXNACHL.DBF"));
            stdfs::remove(in("3__KXNACHL.NTX"));
            stdfs::remove(in("3__KXNACHL.DBT"));
            ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
            owner->nachl = std::make_shared<LVNACHL>(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), *owner->mask,
                                                     *owner->titel);
        }
    }
}

TEST_F(AnlrReport, VatIsRoundedToCents) {
    // Replaces the 19 percent that SetUp put into the revision entry.
    owner->revs->AREVS[0][13] = Value(16.0);
    titles({"01"});
    positions({{"01  0010", "000", "LB 00", 1, 333.33}});
    open();
    options._XLUST = true;
    ASSERT_TRUE(writer().REPANLR(true));
    const auto s2 = sheets()[1];
    EXPECT_EQ(s2.at("B7"), "zzgl. 16.00 % Umsatzsteuer");
    // 333.33 x 0.16 = 53.3328, written as 53.33. The gross adds the rounded amount, 333.33 + 53.33
    // = 386.66, so the printed figures add up.
    EXPECT_EQ(s2.at("C7"), "53.33");
    EXPECT_EQ(s2.at("C8"), "386.66");
}

// ---- faults mended ------------------------------------------------------------------------------

TEST_F(AnlrReport, MissingTemplateLeavesTheQuantityServerAsItWas) {
    titles({"0101"});
    positions({{P1, "000", "LB 00", 1, 10}});
    records({{P1, 1}, {P1, 2}, {P2, 3}});
    open();
    // An order and a record the writer would not choose itself: it works in the order by OZ.
    // Finding both again shows that they were put back and not just left alone by chance.
    ASSERT_TRUE(q().setOrder(0));
    ASSERT_TRUE(q().goTo(2));
    report._XCFNAME = "Fehlt.xlsx";
    // Must be queued before the run, because the missing template brings up a message box that
    // waits for an answer.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(writer().REPANLR(true));
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
    // The run failed, yet order and record are those from before; callers go on working with the
    // same server.
    EXPECT_EQ(q().order(), 0);
    EXPECT_EQ(q().recNo(), 2u);

    // A written listing hands them back too.
    report._XCFNAME = "LV.xlsx";
    ASSERT_TRUE(writer().REPANLR());
    EXPECT_EQ(q().order(), 0);
    EXPECT_EQ(q().recNo(), 2u);
}

TEST_F(AnlrReport, PositionDiscountOnTheTotalInTheCurrentCurrency) {
    // 19.56 DEM become 10.00 EUR before the discount is taken, so its line reads 10 percent of
    // 10.00 EUR and not of 19.56.
    owner->pa->_XCCURBASE = "DEM";
    titles({"0101"});
    positions({{P1, "000", "LB 00", 1, 19.56}});
    open();
    // From and to are the same position, a range of one. The blank stands for the empty index.
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, P1 + " ", P1 + " ", false, 0, -10));
    options._XLNACHL = true;
    ASSERT_TRUE(writer().REPANLR(true));
    const auto all = sheets();
    EXPECT_EQ(all[0].at("L7"), "10");
    EXPECT_EQ(all[1].at("B6"), "Positions-Nachlaß 10.00% auf 10.00 EUR");
    EXPECT_EQ(all[1].at("C6"), "-1");
    // 10 - 1 = 9, the net after the discount.
    EXPECT_EQ(all[1].at("C7"), "9");
}

TEST_F(AnlrReport, PositionWithoutRowsGetsItsDiscountOnZero) {
    titles({"0101"});
    positions({{P1, "000", "LB 00", 2, 10}, {P2, "000", "LB 00", 1, 5}});
    // P2 has nothing but a comment, so the gathering returns no row for it. Its discount must
    // still be dealt with, on an amount of 0.
    records({{P1, 2}, {P2, 5, "000", "LB 00", 0, 9}});
    open();
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, P2 + " ", P2 + " ", false, 0, -10));
    options._XLNACHL = true;
    report._XIRID = 15;
    ASSERT_TRUE(writer().REPANLR());
    const auto all = sheets();
    // Row 7 is P1 and row 9 the title sum: P2 takes up no row.
    EXPECT_EQ(all[0].column("L"), (Col{{7, "20"}, {9, "20"}}));
    EXPECT_EQ(all[1].at("B6"), "Positions-Nachlaß 10.00% auf 0.00 EUR");
    EXPECT_EQ(all[1].at("C6"), "0");
}

TEST_F(AnlrReport, RecordWithoutItsLineKeepsTheRestOfTheTitle) {
    titles({"0101"});
    positions({{P1, "000", "LB 00", 2, 10}, {P2, "000", "LB 00", 1, 5}});
    // The second record names a sub-description UB 01 that P1 does not have in the bill. The test
    // checks that P2, which comes after it, is still listed.
    records({{P1, 2}, {P1, 1, "000", "UB 01"}, {P2, 3}});
    open();
    report._XIRID = 15;
    ASSERT_TRUE(writer().REPANLR());
    const auto s1 = sheets()[0];
    EXPECT_EQ(s1.column("A"), (Col{{5, ext("0101")}, {7, number(P1)}, {9, number(P2)}, {11, ext("0101")}}));
    // The record's row: its quantity, no position cells, no price.
    EXPECT_EQ(s1.at("C8"), "1");
    EXPECT_EQ(s1.at("B8"), "");
    EXPECT_EQ(s1.at("G8"), "0");
    EXPECT_EQ(s1.at("C9"), "3");
    EXPECT_EQ(s1.at("L9"), "15");
    // The record's key is a sub-description's, so its price of 0 is what
    // the position's base row takes.
    EXPECT_EQ(s1.at("L7"), "0");
    EXPECT_EQ(s1.at("L11"), "15");
}

// ---- the listing without title levels -----------------------------------------------------------

namespace {

// For the mask PPPPI: four digits and a blank index, with no title part in front.
const std::string Q1 = "0010 ", Q2 = "0020 ", Q3 = "0030 ";

// A mask without title level; the discount lines on an open workbook.
class AnlrFlat : public AnlrReport {
protected:
    void SetUp() override {
        AnlrReport::SetUp();
        // After the base SetUp, which makes the owner, and before open(), which builds the servers
        // with this mask.
        owner->mask = std::make_shared<classification::OZMASKE>(std::string_view("PPPPI"));
        // The same rate as in the revision entry from AnlrReport::SetUp. A flat test that needs
        // another rate should change both together.
        owner->pa->_XFUST = 19;
        report._XIRID = 6;
    }
    // The writer with its workbook open, for the discount lines alone.
    struct LinesWriter : KXANLRREPORT {
        using KXANLRREPORT::KXANLRREPORT;
        // The discount lines are written into an open workbook, so open() comes before them and
        // close() after them; both give false on failure.
        bool open() { return OPENWORKBOOK(); }
        bool close() { return WRITEWORKBOOK(); }
    };
    std::string flatNumber(const std::string& oz, const std::string& upos = "000") const {
        return owner->mask->OZINTERN2PRINT(oz, "LB 00", upos, "N", "N");
    }
};

}  // namespace

// Prices are rounded to cents by their decimal value: 2.675 is stored slightly below itself in
// binary and must still give 2.68. For negative amounts the half goes up as well, so -2.675 gives
// -2.67.
TEST(KxPreis, RoundingAndConversionCases) {
    const struct { double in, out; } rounding[] = {{2.675, 2.68}, {0.125, 0.13}, {1.005, 1.01}, {-2.675, -2.67}};
    for (const auto& c : rounding) EXPECT_DOUBLE_EQ(KXROUNDPREIS(c.in), c.out) << c.in;
    const struct {
        const char* base;
        const char* cur;
        double in, out;
    } euro[] = {{"DEM", "EUR", 100, 51.13},
                {"EUR", "DEM", 100, 195.58},
                {"EUR", "EUR", 1.005, 1.005},
                {"GBP", "EUR", 10, 19.56}};
    // 100 DEM / 1.95583 = 51.13 EUR, and 100 x 1.95583 = 195.58 the other way. With equal
    // currencies the amount passes through untouched, not even rounded: 1.005 stays 1.005.
    for (const auto& c : euro) {
        KXPROJEKTANGABEN pa;
        pa._XCCURBASE = c.base;
        pa._XCCURCUR = c.cur;
        EXPECT_DOUBLE_EQ(KXEURO(c.in, pa), c.out) << c.base << c.cur;
    }
    const struct {
        const char* base;
        const char* from;
        double out;
    } back[] = {{"EUR", "DEM", 51.13}, {"DEM", "EUR", 195.58}, {"EUR", "EUR", 100}};
    // The other direction: the third argument names the currency of the amount, and the result is
    // in the project's base currency. 100 DEM with base EUR give 51.13.
    for (const auto& c : back) {
        KXPROJEKTANGABEN pa;
        pa._XCCURBASE = c.base;
        EXPECT_DOUBLE_EQ(KXEUROCUR2BASECUR(100, pa, c.from), c.out) << c.base << c.from;
    }
}

TEST_F(AnlrFlat, DiscountLinesOneRowPerPairBelowTheRowGiven) {
    positions({{Q1, "000", "LB 00", 1, 10}, {Q2, "000", "LB 00", 1, 10}});
    open();
    // Two discounts on the whole bill are taken in turn, the second on what the first left: 1000 -
    // 30 = 970, then 970 - 97 = 873.
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, "0", "", false, 0, -3));
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, "0", "", false, 0, -10));
    // A range with a discount of 0 still gets its subtotal row.
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, Q1, Q2, false, 0, 0));
    (void)owner->nachl->INITNACHLDATA();
    const struct {
        const char* what;
        std::string fields;
        Col b, l;
    } cases[] = {
        {"both columns", kAnlrColumns,
         Col{{41, "Nachlaß 3.00%"}, {43, "Nachlaß 10.00%"}, {50, "Zwischensumme Pos. 10-20"}},
         Col{{41, "-30"}, {42, "970"}, {43, "-97"}, {44, "873"}, {50, "100"}}},
        {"without field 21", "1=A,2=B",
         Col{{41, "Nachlaß 3.00%"}, {43, "Nachlaß 10.00%"}, {50, "Zwischensumme Pos. 10-20"}}, Col{}},
        {"without field 2", "1=A,21=L", Col{}, Col{{41, "-30"}, {42, "970"}, {43, "-97"}, {44, "873"}, {50, "100"}}},
    };
    for (const auto& c : cases) {
        // Text and amount columns are independent: leaving one out of the map empties it and does
        // not change the rows used or the sums.
        fields(c.fields);
        LinesWriter w(options, *owner, report);
        ASSERT_TRUE(w.open()) << c.what;
        TITELSUMME grand("", "Gesamtsumme");
        grand._XFGP = 1000;
        // Called with row 40, the last one in use, it writes rows 41 to 44 and returns the last.
        // Each discount takes two rows, its amount and the new subtotal, and grand is lowered
        // along the way.
        EXPECT_EQ(w.REPANLRGESAMTNACHL(40, report.GETCOL(21), report.GETCOL(2), grand), 44) << c.what;
        EXPECT_DOUBLE_EQ(grand._XFGP, 873) << c.what;
        // A range: nothing before its last position, then one row with the
        // range sum when its discount is 0.
        TITELSUMME range("", "Zwischensumme"), whole("", "Gesamtsumme");
        EXPECT_EQ(w.REPANLRPOSNACHL(49, Q1, 60, range, whole), 49) << c.what;
        // 60 from the first position, where nothing is written and the row comes back unchanged,
        // plus 40 here give the 100 in row 50.
        EXPECT_EQ(w.REPANLRPOSNACHL(49, Q2, 40, range, whole), 50) << c.what;
        ASSERT_TRUE(w.close()) << c.what;
        const auto s1 = sheets()[0];
        EXPECT_EQ(s1.column("B"), c.b) << c.what;
        EXPECT_EQ(s1.column("L"), c.l) << c.what;
        for (const auto& [ref, cell] : s1.cells) {
            // G4 comes from the template; the cells written by the discount lines are bold.
            if (ref != "G4") {
                EXPECT_TRUE(cell.bold) << c.what << " " << ref;
            }
        }
    }
}

TEST_F(AnlrFlat, WithoutDiscountsNothingIsWritten) {
    positions({{Q1, "000", "LB 00", 1, 10}});
    open();
    LinesWriter w(options, *owner, report);
    ASSERT_TRUE(w.open());
    TITELSUMME grand("", "Gesamtsumme"), range("", "Zwischensumme");
    grand._XFGP = 1000;
    (void)owner->nachl->INITNACHLDATA();
    // With an empty discount table both calls return the row they were given, and the template's
    // G4 stays the single cell on the sheet.
    EXPECT_EQ(w.REPANLRGESAMTNACHL(40, "L", "B", grand), 40);
    EXPECT_EQ(w.REPANLRPOSNACHL(40, Q1, 10, range, grand), 40);
    ASSERT_TRUE(w.close());
    EXPECT_EQ(sheets()[0].cells.size(), 1u);
}

TEST_F(AnlrFlat, TakeOffListingRowsTotalsMetalAndVat) {
    AnlrPos metal{Q3, "000", "LB 00", 100, 2};
    positions({{Q1, "000", "LB 00", 5, 10},
               {Q1, "001", "LB 00", 1, 4},
               {Q2, "000", "LB 00", 1, 7},
               metal,
               {"0040 ", "000", "LB 00", 1, 0.05}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
        // Record 4 is Q3, the fourth in the list above.
        ASSERT_TRUE(t.goTo(4));
        EXPECT_TRUE(t.putNumber("ALZAHL", 12.5));
        t.close();
    }
    // Q2 has no record; Q3's cancel out; 0040 takes 0.3.
    records({{Q1, 2}, {Q1, 3, "001"}, {Q3, 4}, {Q3, -4}, {"0040 ", 0.3}});
    open();
    options._XCTITLE = "Abrechnung";
    // VAT rows come without _XLUST being set, unlike in the summary of the titled listing.
    ASSERT_TRUE(writer().REPANLR0());
    auto s1 = sheets()[0];
    // Q2 is left out for want of records. Q3 stays with quantity 0, because it does have records,
    // although they cancel out.
    EXPECT_EQ(s1.column("A"),
              (Col{{6, flatNumber(Q1)}, {7, flatNumber(Q1, "001")}, {8, flatNumber(Q3)}, {9, flatNumber("0040 ")}}));
    EXPECT_EQ(s1.column("C"), (Col{{6, "2"}, {7, "3"}, {8, "0"}, {9, "0.3"}}));
    // The main row takes its sub-position's price (3 x 4); only the first row
    // of a position has a total.
    EXPECT_EQ(s1.column("G"), (Col{{6, "12"}, {7, "4"}, {8, "2"}, {9, "0.05"}}));
    // The VAT rows unrounded.
    EXPECT_EQ(s1.column("L").size(), 6u);
    // 2 x 12 = 24 for the first position, nothing for Q3, and 0.3 x 0.05 = 0.015 rounded to 0.02.
    // VAT on 24.02 is 4.5638.
    EXPECT_EQ(s1.at("L11"), "24.02");
    EXPECT_EQ(s1.at("L12"), "4.5638");
    // Compared as a number within a tolerance, since an unrounded sum may be written with a tail
    // of binary digits.
    EXPECT_NEAR(tamo::num::leadingNumber(s1.at("L13")), 28.5838, 1e-9);
    EXPECT_EQ(s1.column("B"), (Col{{6, "Text 0010"},
                                   {7, "Text 0010"},
                                   {8, "Text 0030"},
                                   {9, "Text 0040"},
                                   {11, "Gesamtsumme"},
                                   {12, "+ 19.00 % Umsatzsteuer"},
                                   {13, "einschl. Umsatzsteuer"}}));
    EXPECT_EQ(s1.at("S8"), "");
    EXPECT_TRUE(s1.bold("L13"));
    EXPECT_NE(s1.header.find("Abrechnung"), std::string::npos) << s1.header;

    // All positions: every one, the position without records at 0.
    options._XLLVALL = true;
    ASSERT_TRUE(writer().REPANLR0());
    s1 = sheets()[0];
    // Q2 comes in between the rows of Q1 and Q3, in the order of the bill.
    EXPECT_EQ(s1.at("A8"), flatNumber(Q2));
    EXPECT_EQ(s1.at("C8"), "0");
}

TEST_F(AnlrFlat, MetalColumnsAndSharesWithoutUnitPrice) {
    // The shares 10 and 5 make up the price of Q1, while Q2 has a price but no shares.
    positions({{Q1, "000", "LB 00", 100, 15, "A", {10, 5, 0, 0}}, {Q2, "000", "LB 00", 1, 1}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(1));
        EXPECT_TRUE(t.putNumber("ALZAHL", 12.5));
        t.close();
    }
    records({{Q1, 2}, {Q2, 1}});
    open();
    // No field 16, so totals come from the shares: 2 x 10 + 2 x 5 = 30 for Q1. Fields 15 and 22
    // are the metal columns.
    fields("1=A,2=B,5=C,15=D,22=E,17=H,18=I,21=L,23=M,24=N");
    ASSERT_TRUE(writer().REPANLR0());
    const auto s1 = sheets()[0];
    // Each position's rows begin below the start row.
    EXPECT_EQ(s1.at("L6"), "30");
    EXPECT_EQ(s1.at("M6"), "20");
    EXPECT_EQ(s1.at("D6"), "Al");
    EXPECT_EQ(s1.at("E6"), "1.25");
    // Q2 has no metal figure, so both cells stay empty instead of showing 0.
    EXPECT_EQ(s1.at("D7"), "");
    EXPECT_EQ(s1.at("E7"), "");
    // The total row adds up the share columns too: 20 from Q1 and nothing from Q2.
    EXPECT_EQ(s1.at("M9"), "20");
}

TEST_F(AnlrFlat, BillListsEveryPositionWithRangeAndTotalDiscounts) {
    // Q2 costs nothing and is there as the end of the discount range, which closes below its row.
    positions({{Q1, "000", "LB 00", 10, 100}, {Q2, "000", "LB 00", 1, 0}});
    open();
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, Q1, Q2, false, 0, -10));
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, "0", "", true, -50, 0));
    report._XIRID = 10;
    // The first argument lists the bill's quantities, the second turns the discounts on.
    ASSERT_TRUE(writer().REPANLR0(true, true));
    const auto s1 = sheets()[0];
    EXPECT_EQ(s1.column("B"), (Col{{6, "Text 0010"},
                                   {7, "Text 0020"},
                                   {8, "Zwischensumme Pos. 10-20"},
                                   {9, "Nachlaß 10.00%"},
                                   {10, "Zwischensumme Pos. 10-20"},
                                   {12, "Gesamtsumme"},
                                   {13, "Nachlaß "},
                                   {15, "+ 19.00 % Umsatzsteuer"},
                                   {16, "einschl. Umsatzsteuer"}}));
    // The range: 10 x 100 = 1000, less 10 percent is 900, and this reduced amount goes into the
    // total. The fixed 50 for the whole bill leaves 850, VAT is 161.5 and the gross 1011.5. Row 14
    // has the subtotal without a text.
    EXPECT_EQ(s1.column("L"), (Col{{6, "1000"},
                                   {7, "0"},
                                   {8, "1000"},
                                   {9, "-100"},
                                   {10, "900"},
                                   {12, "900"},
                                   {13, "-50"},
                                   {14, "850"},
                                   {15, "161.5"},
                                   {16, "1011.5"}}));
}

// The same bill without its discounts, after a run with them on the same
// bill of quantities: the discounts read then stay out of this listing.
TEST_F(AnlrFlat, BillWithoutDiscountsAfterOneWithThemLeavesThemOut) {
    positions({{Q1, "000", "LB 00", 10, 100}, {Q2, "000", "LB 00", 1, 0}});
    open();
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, Q1, Q2, false, 0, -10));
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, "0", "", true, -50, 0));
    report._XIRID = 10;
    ASSERT_TRUE(writer().REPANLR0(true, true));
    // Makes sure the first run really used the discounts; otherwise the second would prove
    // nothing.
    ASSERT_EQ(sheets()[0].at("B9"), "Nachlaß 10.00%");
    ASSERT_TRUE(writer().REPANLR0(true, false));
    const auto s1 = sheets()[0];
    EXPECT_EQ(s1.column("B"), (Col{{6, "Text 0010"},
                                   {7, "Text 0020"},
                                   {9, "Gesamtsumme"},
                                   {10, "+ 19.00 % Umsatzsteuer"},
                                   {11, "einschl. Umsatzsteuer"}}));
    // Back to the full 1000 with VAT of 190, and no rows for range or total discount.
    EXPECT_EQ(s1.column("L"), (Col{{6, "1000"}, {7, "0"}, {9, "1000"}, {10, "190"}, {11, "1190"}}));
}

TEST_F(AnlrFlat, DialogRunsTheFlatListingWhenTheMaskHasNoTitleLevel) {
    positions({{Q1, "000", "LB 00", 10, 100}});
    open();
    KXREPORTDIALOG dlg(owner, 2);
    // An id the titled listing runs under as well; the call goes to REPANLR0, whose rows are
    // checked: 10 x 100 = 1000 in row 6 and the gross 1190 in row 10.
    report._XIRID = 9;
    dlg._XCTITLE = "Angebot";
    dlg.REPANLR0(report, true);
    const auto s1 = sheets()[0];
    EXPECT_EQ(s1.at("L6"), "1000");
    EXPECT_EQ(s1.at("L10"), "1190");
}

TEST_F(AnlrFlat, FlatListingFaults) {
    owner->pa->_XCCURBASE = "DEM";
    positions({{Q1, "000", "LB 00", 1, 19.56}, {Q2, "000", "LB 00", 1, 5}, {Q3, "000", "LB 00", 1, 3.91}});
    // Q1 has a record on a sub-description it lacks; Q2 only a comment.
    records({{Q1, 1}, {Q1, 1, "000", "UB 01"}, {Q2, 4, "000", "LB 00", 0, 9}, {Q3, 1}});
    open();
    // The range is Q2 alone, the position that will give no row.
    EXPECT_TRUE(owner->nachl->ADDNACHL(nullptr, Q2, Q2, false, 0, -10));
    ASSERT_TRUE(q().setOrder(0));
    // As in the titled listing, a state the writer would not choose, checked after the successful
    // run and after the failed one.
    ASSERT_TRUE(q().goTo(3));
    ASSERT_TRUE(writer().REPANLR0(false, true));
    EXPECT_EQ(q().order(), 0);
    EXPECT_EQ(q().recNo(), 3u);
    const auto s1 = sheets()[0];
    // Prices in EUR; the orphan row without position cells; the later
    // position still listed; the comment-only position's range on 0.
    EXPECT_EQ(s1.column("A"), (Col{{6, flatNumber(Q1)}, {9, flatNumber(Q3)}}));
    // The orphan's key is a sub-description's: its price of 0 rolls into Q1.
    EXPECT_EQ(s1.at("G6"), "0");
    EXPECT_EQ(s1.at("C7"), "1");
    EXPECT_EQ(s1.at("B7"), "");
    EXPECT_EQ(s1.at("B8"), "Zwischensumme Pos. 20-20");
    EXPECT_EQ(s1.at("L8"), "0");
    // 3.91 DEM / 1.95583 = 1.999, rounded to 2.00 EUR.
    EXPECT_EQ(s1.at("G9"), "2");
    EXPECT_EQ(s1.at("L9"), "2");

    // A missing template: FALSE, the quantity server as it was.
    report._XCFNAME = "Fehlt.xlsx";
    // Queued ahead of the run for the message box about the missing template.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(writer().REPANLR0());
    EXPECT_EQ(q().order(), 0);
    EXPECT_EQ(q().recNo(), 3u);
}
