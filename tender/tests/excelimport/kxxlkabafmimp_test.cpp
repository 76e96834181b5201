// The Excel import of a cable take-off list on a small revision: boards and
// lines filed as ordering terms in the project-wide table and the revision's
// tree, the quantities added to the records of the line, the completeness of
// a row. Tables are read back with dbfread.
#include "tender/excelimport/kxxlkabafmimp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "app/values/oysetup.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/excelimportdlg.h"
#include "tender/excelimport/imp.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"
#include "tender/tests/excelimport/testenv.h"
#include "tender/tests/kxreptable_testutil.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using tamo::tender::IMP;
using tamo::tender::KXXLIMP;
using tamo::tender::KXXLKABAFMIMP;

namespace {

namespace gt = tamo::gui::test;
namespace xfs = std::filesystem;

using KabAfmRow = excelimport_test::LvImpRow;

// A sheet row: board, line, cable OZ and quantity, conduit OZ and quantity
// (an empty text leaves the cell empty).
KabAfmRow kabAfmRow(const char* board, const char* line, const char* cable, const char* cableQty,
                    const char* conduit = "", const char* conduitQty = "") {
    KabAfmRow r{{KXXLIMP::KFIELDUV, board}, {KXXLIMP::KFIELDLINIE, line}};
    const std::pair<int, const char*> cells[] = {{KXXLIMP::KFIELDOZ1, cable},
                                                 {KXXLIMP::KFIELDMENGE1, cableQty},
                                                 {KXXLIMP::KFIELDOZ2, conduit},
                                                 {KXXLIMP::KFIELDMENGE2, conduitQty}};
    for (const auto& [code, text] : cells)
        if (*text) r[code] = text;
    return r;
}

// The revision of the position import with a second position (1.1.20), no
// quantity records, and an ordering system whose boards go under item "1".
class KabAfmImportTest : public excelimport_test::LvImportEnv {
protected:
    void SetUp() override {
        LvImportEnv::SetUp();
        // The mask 12233 splits a term number after the prefix 001 into one digit for the item and
        // two each for board and line. The first line of the first board is therefore 001 1 01 01,
        // stored as 00110101 in the term tables and as 10101, without the prefix, in OBOZ1 of the
        // records.
        const std::string ini =
            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=12233\r\nDescr=Kabel\r\n";
        for (const std::string& dir : {setup->CPROF(), setup->CSOFT2()}) {
            std::filesystem::create_directories(dir);
            tamo::testsupport::writeAll(std::filesystem::path(dir) / "OYOS.INI", ini);
        }
        kabAfmRevision();
    }
    // Also called before each case of RowCases, so it has to clear what an earlier import left:
    // the quantity records and the project-wide terms. Otherwise the result of one case would
    // depend on the case before it.
    void kabAfmRevision() {
        revision();
        positions({{.oz = "01010020", .menge = 1, .ep = 2}});
        std::error_code ec;
        std::filesystem::remove(maTable(), ec);
        for (const auto& entry : std::filesystem::directory_iterator(project))
            if (entry.path().filename().string().rfind("KXOBSG", 0) == 0) std::filesystem::remove(entry.path(), ec);
        ASSERT_TRUE(tamo::tender::CHECKKXMA(maTable()));
        // Brought up to its ordering-term fields, as the import opens it.
        tamo::tender::MASSEN upgraded(maTable(), project, 3);
        ASSERT_EQ(upgraded._XSIRC, 0);
        upgraded.DESTROY();
    }
    // One import of the rows with the conduit fields configured.
    void importRows(const std::vector<KabAfmRow>& rows, std::vector<int>* imagesOut = nullptr,
                    std::vector<std::string>* lastMessages = nullptr, bool succeeds = true) {
        // Each call builds a fresh importer, so a second import in the same test knows the first
        // one only through the tables on disk.
        KXXLKABAFMIMP imp;
        imp.INIT();
        ASSERT_EQ(imp._XSIRC, 0);
        excelimport_test::LvImpListOwner owner;
        auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
        read(imp, lv, {KXXLIMP::KFIELDOZ2, KXXLIMP::KFIELDMENGE2}, rows);
        // True does not mean that a row was taken: rows that are merely incomplete also give true.
        // False is expected when a complete row could not be stored, as in
        // QuantityTooLargeForTheRecordIsRefusedNeverCut.
        EXPECT_EQ(imp.IMPORTDATA(lv, false), succeeds);
        if (imagesOut) *imagesOut = images(lv);
        if (lastMessages)
            for (int i = 1; i <= lv.itemCount(); ++i) {
                // A row without messages adds an empty text, so the position in the list still
                // tells which row it belongs to.
                const auto messages = tamo::tender::impMessages(*lv.itemRef(i));
                lastMessages->push_back(messages.empty() ? std::string() : messages.back().second);
            }
        imp.DESTROY();
    }
    // Every field as a Python literal, joined by "|".
    std::vector<std::string> kabAfmRows(const std::string& table, const std::string& fields) {
        // dbfread does not share the program's own table code, so an error common to its writer
        // and reader would show here. repr keeps types and control characters visible: an empty
        // numeric field prints None, and CR LF in a memo prints as backslash escapes.
        const auto r = readback::python(
            "import sys, dbfread\n"
            "for rec in dbfread.DBF(sys.argv[1], char_decode_errors='replace'):\n"
            "  print('|'.join(repr(rec[f]) for f in sys.argv[2].split(',')))\n",
            {table, fields});
        EXPECT_EQ(r.status, 0) << r.out;
        return readback::lines(r.out, "");
    }
    // The order of the fields is the order in which kabAfmRec builds its text; change both
    // together.
    std::vector<std::string> kabAfmRecords() {
        return kabAfmRows(maTable(), "OZ,LB_UB,UPOS,OBOZ1,INPUTMODE,MENGE,FMS,AUFM_BLATT");
    }
    std::vector<std::string> kabAfmTerms(const std::string& table) { return kabAfmRows(table, "OZ,DESCR,MACRO"); }
    // Appends a record for position 1.1.10 that resembles one from the import (UPOS 000, INPUTMODE
    // 3), so that the sheet, the take-off line or a full formula is what keeps the import from
    // extending it. The sheet number is written even when it is 0 and then reads back as 0,
    // whereas the import's own records show None.
    void seedRecord(const std::string& oboz, double menge, const std::string& fms, int sheet,
                    const std::string& takeoffLine = "") {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(maTable(), tamo::dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "01010010"));
        EXPECT_TRUE(t.putString("UPOS", "000"));
        EXPECT_TRUE(t.putString("OBOZ1", oboz));
        EXPECT_TRUE(t.putNumber("INPUTMODE", 3));
        EXPECT_TRUE(t.putNumber("MENGE", menge));
        EXPECT_TRUE(t.putNumber("AUFM_BLATT", sheet));
        EXPECT_TRUE(t.putString("AUFM_ZEILE", takeoffLine));
        EXPECT_TRUE(t.putMemo("FMS", fms));
    }
};

// The quantity is compared as a Python float, so 10 has to be given as 10.0. The formula needs its
// line ends as doubled backslashes because repr escapes them. The fixed 10101 fits only the first
// line of the first board under item 1.
std::string kabAfmRec(const char* oz, const char* menge, const char* fms, const char* sheet = "None") {
    return std::string("'") + oz + "'|''|'000'|'10101'|3|" + menge + "|'" + fms + "'|" + sheet;
}

// The cable pair and the conduit pair of one row become two records with the same OBOZ1. The
// positions 1.1.10 and 1.1.20 are filled out to 01010010 and 01010020, and the comma in 12,5 is
// read as the decimal point.
TEST_F(KabAfmImportTest, FirstRowFilesBoardAndLineAndAppendsTwoRecords) {
    importRows({kabAfmRow("UV 1", "L1", "1.1.10", "12,5", "1.1.20", "10")});
    EXPECT_EQ(kabAfmRecords(),
              (std::vector<std::string>{kabAfmRec("01010010", "12.5", "12.50"), kabAfmRec("01010020", "10.0", "10")}));
    const std::vector<std::string> terms = {"'001101'|'UV 1'|''", "'00110101'|'L1'|''"};
    EXPECT_EQ(kabAfmTerms(in("KXOBSG.DBF")), terms);
    EXPECT_EQ(kabAfmTerms(in("3__KXOBS.DBF")), terms);

    // The same row again doubles both records, each formula line ended by CR LF.
    importRows({kabAfmRow("UV 1", "L1", "1.1.10", "12,5", "1.1.20", "10")});
    EXPECT_EQ(kabAfmRecords(), (std::vector<std::string>{kabAfmRec("01010010", "25.0", "12.50+12.50\\r\\n"),
                                                         kabAfmRec("01010020", "20.0", "10+10\\r\\n")}));
    // The names are found again, so the second import files no further board or line.
    EXPECT_EQ(kabAfmTerms(in("KXOBSG.DBF")), terms);
    EXPECT_EQ(kabAfmTerms(in("3__KXOBS.DBF")), terms);
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error: the quantity records and both term tables stay wholly as
// they were or are wholly imported, and the box names the file and why.
TEST_F(KabAfmImportTest, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    // The sheet number 1 keeps this record from being extended, so the import in the next line
    // appends one of its own and files UV 1 and L1. The faulted import thus starts from filled
    // tables.
    seedRecord("10101", 5, "5", 1);
    importRows({kabAfmRow("UV 1", "L1", "1.1.10", "1")});
    gt::setFailureHandler([](const std::string&) {});
    importFaultLoop<KXXLKABAFMIMP>(
        "Excel import of a cable take-off", 0, {}, [&](KXXLKABAFMIMP& imp, tamo::gui::ListView& lv) {
            // The rows mix the kinds of write: 12,5 extends the record of quantity 1, the conduit
            // appends a record, and UV 2 with L7 adds a new board and line. A fault can therefore
            // fall between changes to different tables.
            read(imp, lv, {KXXLIMP::KFIELDOZ2, KXXLIMP::KFIELDMENGE2},
                 {kabAfmRow("UV 1", "L1", "1.1.10", "12,5", "1.1.20", "10"), kabAfmRow("UV 2", "L7", "1.1.10", "3")});
            return imp.IMPORTDATA(lv, false);
        });
}

TEST_F(KabAfmImportTest, RowCases) {
    // Four times 1000.00, four plus signs and 100.00 make 28 + 4 + 6 = 38 characters, exactly a
    // full line.
    const std::string six = "1000.00+1000.00+1000.00+1000.00+100.00\r\n";
    std::string full;
    for (int i = 0; i < 6; ++i) full += six;
    const std::string fullShown = [&] {
        std::string s;
        for (int i = 0; i < 6; ++i) s += "1000.00+1000.00+1000.00+1000.00+100.00\\r\\n";
        return s;
    }();
    struct Case {
        const char* name;
        std::vector<std::pair<double, int>> seedMengeSheet;  // records of the line for 1.1.10 before
        std::string seedFms;
        std::vector<KabAfmRow> rows;
        std::vector<std::string> records;
        std::vector<int> images;
        std::string takeoffLine = "";  // of the records before
        bool nothing = false;          // no row to take: a box says so
    };
    // A record is extended only if it has neither sheet number nor take-off line and its formula
    // has room; otherwise a second record starts with the new quantity alone. A row is complete
    // with one full pair and the other wholly empty, or with both full; a quantity of 0 counts as
    // missing. MENGE takes the value as given while the formula cuts it, so 1 and 0.125 give 1.125
    // beside 1+0.12.
    const std::vector<Case> cases = {
        {"a record with a take-off sheet number is never extended",
         {{3, 1}},
         "3",
         {kabAfmRow("UV 1", "L1", "1.1.10", "2")},
         {kabAfmRec("01010010", "3.0", "3", "1"), kabAfmRec("01010010", "2.0", "2")},
         {IMP::KIMPORTOK}},
        {"a record with a take-off line is never extended",
         {{3, 0}},
         "3",
         {kabAfmRow("UV 1", "L1", "1.1.10", "2")},
         {kabAfmRec("01010010", "3.0", "3", "0"), kabAfmRec("01010010", "2.0", "2")},
         {IMP::KIMPORTOK},
         "A"},
        {"0.125 adds 0.125 but the summand 0.12",
         {},
         "",
         {kabAfmRow("UV 1", "L1", "1.1.10", "1"), kabAfmRow("UV 1", "L1", "1.1.10", "0.125")},
         {kabAfmRec("01010010", "1.125", "1+0.12\\r\\n")},
         {IMP::KIMPORTOK, IMP::KIMPORTOK}},
        {"a conduit pair alone imports only the conduit",
         {},
         "",
         {kabAfmRow("UV 1", "L1", "", "", "1.1.20", "4")},
         {kabAfmRec("01010020", "4.0", "4")},
         {IMP::KIMPORTOK}},
        {"a cable OZ with quantity 0 and no conduit is incomplete",
         {},
         "",
         {kabAfmRow("UV 1", "L1", "1.1.10", "0")},
         {},
         {IMP::KIMPORTNONE},
         "",
         true},
        {"a full cable pair with a conduit OZ without quantity is incomplete",
         {},
         "",
         {kabAfmRow("UV 1", "L1", "1.1.10", "3", "1.1.20", "")},
         {},
         {IMP::KIMPORTNONE},
         "",
         true},
        {"a formula of six full lines takes no seventh: a new record",
         {{4100, 0}},
         full,
         {kabAfmRow("UV 1", "L1", "1.1.10", "12.5")},
         {kabAfmRec("01010010", "4100.0", fullShown.c_str(), "0"), kabAfmRec("01010010", "12.5", "12.50")},
         {IMP::KIMPORTOK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        kabAfmRevision();
        // The records are seeded before any term exists. They belong to the imported row only
        // because UV 1 and L1, being filed first, receive the number 10101.
        for (const auto& [menge, sheet] : c.seedMengeSheet) seedRecord("10101", menge, c.seedFms, sheet, c.takeoffLine);
        std::vector<int> shown;
        if (c.nothing) gt::queueAnswer(tamo::gui::IDOK);
        importRows(c.rows, &shown);
        EXPECT_EQ(shown, c.images);
        EXPECT_EQ(gt::pendingAnswers(), 0);
        if (c.nothing) {
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_EQ(gt::shownBoxes().front().text.rfind("Die Datei wurde gelesen, es wurde keine Position", 0), 0u);
        }
        EXPECT_EQ(kabAfmRecords(), c.records);
    }
}

TEST_F(KabAfmImportTest, BoardDifferingOnlyInCaseIsReused) {
    // Had uv 1 and UV 1 been taken as two boards, L2 would have become 00110201. The project-wide
    // table keeps the spelling that was filed first.
    importRows({kabAfmRow("uv 1", "L1", "1.1.10", "1"), kabAfmRow("UV 1", "L2", "1.1.10", "2")});
    EXPECT_EQ(kabAfmTerms(in("KXOBSG.DBF")),
              (std::vector<std::string>{"'001101'|'uv 1'|''", "'00110101'|'L1'|''", "'00110102'|'L2'|''"}));
    // The revision's item takes the name of the last row.
    EXPECT_EQ(kabAfmTerms(in("3__KXOBS.DBF")),
              (std::vector<std::string>{"'001101'|'UV 1'|''", "'00110101'|'L1'|''", "'00110102'|'L2'|''"}));
}

TEST_F(KabAfmImportTest, BoardsGoUnderTheItemNamedInTheSettings) {
    // The importer is built inside importRows, after this write, so it meets the new UVOZ. Only
    // the item digit changes against the other tests: 001101 becomes 001201.
    tamo::testsupport::writeAll(std::filesystem::path(setup->CSOFT2()) / "OYOS.INI",
                                "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\n"
                                "OZMask=12233\r\nDescr=Kabel\r\nUVOZ=2\r\n");
    importRows({kabAfmRow("UV 1", "L1", "1.1.10", "1")});
    EXPECT_EQ(kabAfmTerms(in("3__KXOBS.DBF")), (std::vector<std::string>{"'001201'|'UV 1'|''", "'00120101'|'L1'|''"}));
}

TEST_F(KabAfmImportTest, QuantityTooLargeForTheRecordIsRefusedNeverCut) {
    gt::queueAnswer(tamo::gui::IDOK);
    std::vector<int> shown;
    std::vector<std::string> messages;
    importRows({kabAfmRow("UV 1", "L1", "1.1.10", "1234567,5", "1.1.20", "2"), kabAfmRow("UV 2", "L1", "1.1.20", "3")},
               &shown, &messages, false);
    EXPECT_EQ(shown, (std::vector<int>{IMP::KIMPORTERROR, IMP::KIMPORTOK}));
    EXPECT_EQ(messages.front(), "Fehler : <Import>            : Wert zu groß für das Feld.");
    // The row is refused whole, its conduit and its terms too; the next row goes in.
    EXPECT_EQ(kabAfmRecords(), (std::vector<std::string>{kabAfmRec("01010020", "3.0", "3")}));
    EXPECT_EQ(kabAfmTerms(in("KXOBSG.DBF")), (std::vector<std::string>{"'001101'|'UV 2'|''", "'00110101'|'L1'|''"}));
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().back().text, "Nicht alle Massen konnten gespeichert werden.");
}

// The import window opened with the take-off import reads a workbook: the
// incomplete row is marked, the complete ones are stamped done and imported.
TEST_F(KabAfmImportTest, ImportWindowReadsAndImportsATakeOffSheet) {
    ASSERT_TRUE(tamo::tender::CHECK_KXREVS(in("KXREVS.DBF")));
    ASSERT_TRUE(kxrep_test::writeEmptyReportTable(setup->CPROF()));
    auto imp = std::make_shared<KXXLKABAFMIMP>();
    imp->INIT();
    ASSERT_EQ(imp->_XSIRC, 0);
    auto field = imp->_XOFREEFIELDS.GETFIELDBYCODE(KXXLIMP::KFIELDERLEDIGT);
    ASSERT_NE(field, nullptr);
    // The done field is not among the compulsory ones, so it gets its column and is added here.
    // Without it the x in the fourth sheet row would mean nothing and the import would have no
    // column for its dates.
    field->_XCCOL = "E";
    imp->ADDFIELD(field);
    const std::string book = in("Aufmass.xlsx");
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws.append(['UV 1', 'L1', '1.1.10', 12.5])\n"
        "ws.append(['UV 1', 'L2', '1.1.10', 0])\n"
        "ws.append(['UV 2', 'L1', '1.1.20', '3,5'])\n"
        "ws.append(['UV 2', 'L9', '1.1.20', 7, 'x'])\n"
        "wb.save(sys.argv[1])\n",
        {book});
    ASSERT_EQ(written.status, 0) << written.out;
    tamo::tender::EXCELIMPORTDIALOG d(nullptr, imp);
    gt::queueFileAnswer({book});
    d.press("PBGETDATA");
    auto& lv = d.get<tamo::gui::ListView>("LVDATA");
    // The sheet has four rows, but the one already marked x in column E is not listed.
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.itemRef(2)->stateImage, IMP::KSTATUSERROR);
    const auto messages = tamo::tender::impMessages(*lv.itemRef(2));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().second.find("Unvollständige Daten."), std::string::npos);
    const xfs::path dir = xfs::path(TAMO_BINARY_DIR) / "screenshots" / "excelimport";
    xfs::create_directories(dir);
    d.show();
    EXPECT_TRUE(d.savePng((dir / "ExcelImportWIN_kabelaufmass.png").string()));
    d.press("PBIMPORT");
    // The incomplete row does not stop the others; its image changes from KSTATUSERROR to
    // KIMPORTNONE and it files no quantity.
    EXPECT_EQ(images(lv), (std::vector<int>{IMP::KIMPORTOK, IMP::KIMPORTNONE, IMP::KIMPORTOK}));
    imp->DESTROY();
    // UV 2 is the second board and L1 its first line, hence 10201, which kabAfmRec cannot produce.
    // The text cell 3,5 gives the number 3.5 and the formula 3.50.
    EXPECT_EQ(kabAfmRecords(), (std::vector<std::string>{kabAfmRec("01010010", "12.5", "12.50"),
                                                         "'01010020'|''|'000'|'10201'|3|3.5|'3.50'|None"}));
    // Rows 1 and 3 carry today's date in the done column, row 2 none.
    const auto cells = readback::python(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(''.join('1' if ws.cell(r, 5).value else '0' for r in range(1, 5)))\n",
        {book});
    // The last 1 stands for the x that row 4 brought along, not for an import of that row.
    EXPECT_EQ(cells.out, "1011\n");
}

// The conduit pair and the done mark are offered but not chosen, which is why importRows and the
// window test have to add the ones they use. The four chosen fields come with their columns and
// are read-only.
TEST_F(KabAfmImportTest, OffersFourCompulsoryFieldsInAToD) {
    KXXLKABAFMIMP imp;
    imp.SETUPFIELDS();
    EXPECT_EQ(imp._XCIMPNAME, "Kalkumax-Import tamoCAD Kabelaufmass");
    std::vector<std::string> chosen, free;
    for (const auto& f : imp._XOIMPFIELDS._XAFIELDS) {
        chosen.push_back(f->_XCHEADER + "@" + f->_XCCOL);
        EXPECT_TRUE(f->_XLREADONLY) << f->_XCHEADER;
    }
    for (const auto& f : imp._XOFREEFIELDS._XAFIELDS) free.push_back(f->_XCHEADER);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Verteiler@A", "Linie@B", "OZ Kabel@C", "Menge Kabel@D"}));
    EXPECT_EQ(free, (std::vector<std::string>{"OZ Rohr", "Menge Rohr", "Erledigt"}));
}

}  // namespace
