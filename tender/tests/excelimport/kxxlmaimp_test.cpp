// The Excel import of quantity records on a small revision: the quantity as a
// number or a formula, formula errors, rows without a quantity, ordering terms
// by OZ and by text, the deletion question. Tables are read back with dbfread.
#include "tender/excelimport/kxxlmaimp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "app/values/oysetup.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/excelimportdlg.h"
#include "tender/excelimport/imp.h"
#include "tender/model/kxtables.h"
#include "tender/tests/excelimport/testenv.h"
#include "tender/tests/kxreptable_testutil.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using tamo::tender::IMP;
using tamo::tender::KXXLIMP;
using tamo::tender::KXXLMAIMP;

namespace {

namespace gt = tamo::gui::test;

// Runs KXXLMAIMP on the same small revision, extended by an ordering system, and compares the
// quantity records, the terms and the messages on the list rows. The fixture writes the definition
// of the ordering system and maRevision() the terms. After that a test fills a list from literal
// rows or from a workbook, queues the answers to the boxes and calls IMPORTDATA. A row can touch
// two tables, the quantity records and the terms, and the cases show that one may change without
// the other.
constexpr int kMaImpOz = KXXLIMP::KFIELDOZ;
constexpr int kMaImpTermOz = KXXLIMP::KFIELDOBOZ;
constexpr int kMaImpText = KXXLIMP::KFIELDOB;
constexpr int kMaImpFormula = KXXLIMP::KFIELDMENGEAFM;

// The revision of the position import with an ordering system whose imported
// terms go under item "01" ("Import") and an item "02001" ("Alt") under "02".
class MaImportTest : public excelimport_test::LvImportEnv {
protected:
    // The base comes first, because it provides the setup object whose profile folder is used
    // here. The definition has to be on disk before an import opens the revision.
    void SetUp() override {
        LvImportEnv::SetUp();
        const std::filesystem::path prof = setup->CPROF();
        std::filesystem::create_directories(prof);
        // The mask gives three levels of 2, 3 and 3 digits. A term is stored with the number of
        // its system in front: 001 + 01 + 001 is 00101001, the first item under the import item
        // 01. The quantity record holds the same term without the system number, as 01001.
        tamo::testsupport::writeAll(prof / "OYOS.INI",
                                    "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\n"
                                    "OZMask=11222333\r\nDescr=Kabel\r\nXLIMPOZ=01\r\n");
    }
    // Returns void because ASSERT_TRUE can only leave a function without a return value. A caller
    // therefore goes on even if the table could not be opened, and the failure is recorded.
    void maRevision() {
        revision();
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXOBS.DBF"), tamo::dbf::Share::Exclusive));
        // The keys carry the system number 001, so the items 01, 02 and 02001 become 00101, 00102
        // and 00102001.
        for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
                 {"00101", "Import"}, {"00102", "Bereich"}, {"00102001", "Alt"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
        }
    }
    std::vector<std::string> maRows() { return dbfRows(maTable(), "OZ,LB_UB,UPOS,OBOZ1,MENGE,INPUTMODE,FMS"); }
    // The expected lists have the terms in the order of their OZ: a new 00101001 stands between
    // 00101 and 00102 although it was added last.
    std::vector<std::string> termRows() { return dbfRows(in("3__KXOBS.DBF"), "OZ,DESCR"); }
};

// A record as dbfread shows it: the pre-existing one of the revision first.
std::string maImpRec(const std::string& oboz, const char* menge, const char* mode, const std::string& fms) {
    // The position is fixed to 01010010, the one that exists in the revision. The mode is a number
    // field and appears with decimals: "2.00" for a plain number, "3.00" for a formula. An empty
    // formula reads as "-".
    return "'01010010'|''|'000'|'" + oboz + "'|" + menge + "|" + mode + "|" + (fms.empty() ? "-" : "'" + fms + "'");
}
// This record has no input mode, while the imported ones carry 2 or 3, so the two cannot be
// mistaken for each other.
const std::string kMaImpOld = "'01010010'|''|'000'|''|5.00|-|-";
const std::vector<std::string> kMaImpTerms = {"'00101'|'Import'", "'00102'|'Bereich'", "'00102001'|'Alt'"};

TEST_F(MaImportTest, QuantityRecordImportCases) {
    struct Case {
        const char* name;
        std::vector<int> fields;
        std::vector<excelimport_test::LvImpRow> rows;
        bool warnings;
        // 0 means that the deletion question must not appear. The run then ends with the box
        // saying that nothing was imported, and this is the box that gets the answer.
        int deleteAnswer;
        std::vector<std::string> records;  // the whole table, record order
        std::vector<std::string> terms;
        std::vector<int> images;
        std::vector<std::string> errors = {};  // the last message of each failed row, in list order
    };
    // Without a text the key is left out of the row altogether, which differs from a row with an
    // empty text.
    const auto row = [](const char* formula, const char* text = nullptr) {
        excelimport_test::LvImpRow r{{kMaImpOz, "1.1.10"}, {kMaImpFormula, formula}};
        if (text) r[kMaImpText] = text;
        return r;
    };
    // Messages from the import step have <Import> in the place where reading errors name the
    // field, both in a column of 20 characters. That is why the long name in the last case ends at
    // "[TEX".
    const std::string err = "Fehler : <Import>            : ";
    // Failures come in two kinds. A formula that cannot be evaluated marks the row as failed but
    // still writes a record of 0 with the formula text and its term. A missing position, a
    // quantity too large (1000000*1000) or a term text too long writes neither record nor term.
    // With a term OZ, 2.1 finds 02001 and leaves its text "Alt", 3.4 creates 00103 without text
    // and 00103004 below it, and a row without one gets "0". In the not-found lines, the title 1.1
    // appears as a position with number 0.
    const std::vector<Case> cases = {
        {"a formula gives its value, mode 3 and the formula; a plain number mode 2 without formula",
         {kMaImpFormula},
         {row("=2*3"), row("2,5")},
         true,
         tamo::gui::IDNO,
         {kMaImpOld, maImpRec("", "6.00", "3.00", "=2*3"), maImpRec("", "2.50", "2.00", "")},
         kMaImpTerms,
         {IMP::KIMPORTOK, IMP::KIMPORTOK}},
        {"formula errors keep a record of 0 that still gets its ordering term",
         {kMaImpFormula, kMaImpText},
         {row("2+", "Kabel"), row("2*a", "Kabel"), row("1/0", "Kabel")},
         false,
         tamo::gui::IDNO,
         {kMaImpOld, maImpRec("01001", "0.00", "3.00", "2+"), maImpRec("01001", "0.00", "3.00", "2*a"),
          maImpRec("01001", "0.00", "3.00", "1/0")},
         {"'00101'|'Import'", "'00101001'|'Kabel'", "'00102'|'Bereich'", "'00102001'|'Alt'"},
         {IMP::KIMPORTERROR, IMP::KIMPORTERROR, IMP::KIMPORTERROR},
         {err + "Syntaxfehler.", err + "Unerlaubte(s) Zeichen.", err + "Evaluierungsfehler."}},
        {"an empty formula imported with warnings gives no record but files its text",
         {kMaImpFormula, kMaImpText},
         {row("", "Rohr")},
         true,
         tamo::gui::IDNO,
         {kMaImpOld},
         {"'00101'|'Import'", "'00101001'|'Rohr'", "'00102'|'Bereich'", "'00102001'|'Alt'"},
         {IMP::KIMPORTOK}},
        {"Kabel, Kabel and KABEL map to one item, all three records get its OZ",
         {kMaImpFormula, kMaImpText},
         {row("1", "Kabel"), row("2", "KABEL"), row("3", "Kabel")},
         false,
         tamo::gui::IDNO,
         {kMaImpOld, maImpRec("01001", "1.00", "2.00", ""), maImpRec("01001", "2.00", "2.00", ""),
          maImpRec("01001", "3.00", "2.00", "")},
         {"'00101'|'Import'", "'00101001'|'KABEL'", "'00102'|'Bereich'", "'00102001'|'Alt'"},
         {IMP::KIMPORTOK, IMP::KIMPORTOK, IMP::KIMPORTOK}},
        {"OZ mode: an existing term keeps its text, a new one is created with its parent",
         {kMaImpFormula, kMaImpTermOz, kMaImpText},
         {{{kMaImpOz, "1.1.10"}, {kMaImpFormula, "1"}, {kMaImpTermOz, "2.1"}, {kMaImpText, "Neu"}},
          {{kMaImpOz, "1.1.10"}, {kMaImpFormula, "2"}, {kMaImpTermOz, "3.4"}, {kMaImpText, "Halle"}},
          {{kMaImpOz, "1.1.10"}, {kMaImpFormula, "3"}, {kMaImpText, "Ohne"}}},
         true,
         tamo::gui::IDNO,
         {kMaImpOld, maImpRec("02001", "1.00", "2.00", ""), maImpRec("03004", "2.00", "2.00", ""),
          maImpRec("0", "3.00", "2.00", "")},
         {"'00101'|'Import'", "'00102'|'Bereich'", "'00102001'|'Alt'", "'00103'|''", "'00103004'|'Halle'"},
         {IMP::KIMPORTOK, IMP::KIMPORTOK, IMP::KIMPORTOK}},
        // With no row to take, nothing is asked or changed; a box says so.
        {"a title OZ and an unknown OZ give the not-found line and no record",
         {kMaImpFormula},
         {{{kMaImpOz, "1.1"}, {kMaImpFormula, "1"}}, {{kMaImpOz, "1.1.20"}, {kMaImpFormula, "1"}}},
         false,
         0,
         {kMaImpOld},
         kMaImpTerms,
         {IMP::KIMPORTERROR, IMP::KIMPORTERROR},
         {err + "Ordnungszahl  1. 1.   0 nicht gefunden.", err + "Ordnungszahl  1. 1.  20 nicht gefunden."}},
        {"Yes deletes every record of the revision first",
         {kMaImpFormula},
         {row("4")},
         false,
         tamo::gui::IDYES,
         {maImpRec("", "4.00", "2.00", "")},
         kMaImpTerms,
         {IMP::KIMPORTOK}},
        {"a warning row is left out with the check box off",
         {kMaImpFormula},
         {row("0")},
         false,
         0,
         {kMaImpOld},
         kMaImpTerms,
         {IMP::KIMPORTNONE}},
        {"a quantity too large for the record is refused, never cut",
         {kMaImpFormula},
         {row("=1000000*1000")},
         true,
         0,
         {kMaImpOld},
         kMaImpTerms,
         {IMP::KIMPORTERROR},
         {err + "Wert zu groß für das Feld."}},
        {"a term text longer than its field is refused, never cut",
         {kMaImpFormula, kMaImpText},
         {row("1", std::string(36, 'K').c_str())},
         false,
         0,
         {kMaImpOld},
         kMaImpTerms,
         {IMP::KIMPORTERROR},
         {err + "Ordnungsbegriff [TEX: Der Eintrag ist zu lang für das Feld."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in the driver, as exactly one box is expected below.
        gt::reset();
        maRevision();
        // Exactly one answer per case, since a run shows either the deletion question or the box
        // that nothing was imported.
        gt::queueAnswer(c.deleteAnswer ? c.deleteAnswer : tamo::gui::IDOK);
        {
            KXXLMAIMP imp;
            imp.INIT();
            ASSERT_EQ(imp._XSIRC, 0);
            excelimport_test::LvImpListOwner owner;
            auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
            read(imp, lv, c.fields, c.rows);
            // True even when every row fails: the result speaks for the run, the images for the
            // rows.
            EXPECT_TRUE(imp.IMPORTDATA(lv, c.warnings));
            EXPECT_EQ(images(lv), c.images);
            std::vector<std::string> errors;
            for (int i = 1; i <= lv.itemCount(); ++i) {
                // Rows left out without being tried have another image and give no entry, so the
                // errors line up with the failed rows alone.
                if (lv.itemRef(i)->image != IMP::KIMPORTERROR) continue;
                const auto messages = tamo::tender::impMessages(*lv.itemRef(i));
                ASSERT_FALSE(messages.empty());
                errors.push_back(messages.back().second);
            }
            EXPECT_EQ(errors, c.errors);
            // Also holds for the formula errors: they are reported on their rows and bring no
            // further box after the deletion question.
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            if (c.deleteAnswer)
                EXPECT_EQ(gt::shownBoxes().front().text, "Bestehende Massen-Datei löschen ?");
            else
                EXPECT_EQ(gt::shownBoxes().front().text.rfind("Die Datei wurde gelesen, es wurde keine Position", 0),
                          0u);
            imp.DESTROY();
        }
        EXPECT_EQ(maRows(), c.records);
        EXPECT_EQ(termRows(), c.terms);
        EXPECT_EQ(gt::pendingAnswers(), 0);
    }
}

TEST_F(MaImportTest, OffersItsFieldsWithTheOzCompulsory) {
    KXXLMAIMP imp;
    // The field lists are set up without INIT, so no revision has to be opened to look at them.
    imp.SETUPFIELDS();
    EXPECT_EQ(imp._XCIMPNAME, "Kalkumax Excel-Import");
    ASSERT_EQ(imp._XOIMPFIELDS.IHOWMANYFIELDS(), 1);
    EXPECT_EQ(imp._XOIMPFIELDS._XAFIELDS.front()->_XCCOL, "A");
    std::vector<std::string> free;
    for (const auto& f : imp._XOFREEFIELDS._XAFIELDS) free.push_back(f->_XCHEADER);
    // Compared in order, so a field that moves in the list fails the test as well.
    EXPECT_EQ(free, (std::vector<std::string>{"Ordnungsbegriff [OZ]", "Ordnungsbegriff [TEXT]", "Mengenansatz"}));
}

// The import window opened with the quantity-record import: a workbook with
// a decimal comma, a number and a position that does not exist; "No" to the
// deletion question keeps the revision's record.
TEST_F(MaImportTest, ImportWindowReadsAndImportsAQuantitySheet) {
    maRevision();
    ASSERT_TRUE(tamo::tender::CHECK_KXREVS(in("KXREVS.DBF")));
    ASSERT_TRUE(kxrep_test::writeEmptyReportTable(setup->CPROF()));
    auto imp = std::make_shared<KXXLMAIMP>();
    imp->INIT();
    ASSERT_EQ(imp->_XSIRC, 0);
    // The OZ already sits in column A, so formula and text take the next two, matching the three
    // columns of the sheet written below.
    for (const auto& [code, col] : {std::pair{kMaImpFormula, "B"}, std::pair{kMaImpText, "C"}}) {
        auto field = imp->_XOFREEFIELDS.GETFIELDBYCODE(code);
        ASSERT_NE(field, nullptr);
        field->_XCCOL = col;
        imp->ADDFIELD(field);
    }
    const std::string book = in("Massen.xlsx");
    // The first quantity is a text with a decimal comma, the second a real number, and the third
    // row names a position that is not in the bill. Both kinds of cell must arrive as a quantity.
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws.append(['1.1.10', '2,5', 'Kabel'])\n"
        "ws.append(['1.1.10', 4, 'KABEL'])\n"
        "ws.append(['1.1.20', 1, 'Kabel'])\n"
        "wb.save(sys.argv[1])\n",
        {book});
    ASSERT_EQ(written.status, 0) << written.out;
    tamo::tender::EXCELIMPORTDIALOG d(nullptr, imp);
    // Has to be queued before the button is pressed, as pressing it asks for the file.
    gt::queueFileAnswer({book});
    d.press("PBGETDATA");
    auto& lv = d.get<tamo::gui::ListView>("LVDATA");
    // The row with the unknown position is read like the others. That it does not exist comes out
    // during the import, where it gets the error image.
    ASSERT_EQ(lv.itemCount(), 3);
    gt::queueAnswer(tamo::gui::IDNO);
    d.press("PBIMPORT");
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().front().text, "Bestehende Massen-Datei löschen ?");
    EXPECT_EQ(images(lv), (std::vector<int>{IMP::KIMPORTOK, IMP::KIMPORTOK, IMP::KIMPORTERROR}));
    imp->DESTROY();
    // The old record stays in front because of the No, and the failed third row leaves nothing
    // behind.
    EXPECT_EQ(maRows(), (std::vector<std::string>{kMaImpOld, maImpRec("01001", "2.50", "2.00", ""),
                                                  maImpRec("01001", "4.00", "2.00", "")}));
    const auto terms = termRows();
    // "Kabel" and "KABEL" share one term, so the list grows by one and not by two.
    EXPECT_EQ(terms.size(), kMaImpTerms.size() + 1);
    // Looks for the key alone. Which of the two spellings the term keeps is left open here.
    EXPECT_NE(
        std::find_if(terms.begin(), terms.end(), [](const std::string& t) { return t.rfind("'00101001'|", 0) == 0; }),
        terms.end());
}

}  // namespace

namespace {

// A quantity sheet written by a script: the Mengenansatz cells hold
// formulas without their values (openpyxl stores none).
// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error, with the records emptied first and without: the quantity
// records and the terms stay wholly as they were or are wholly imported, and
// the box names the file and why.
TEST_F(MaImportTest, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    maRevision();
    {
        // Opened and closed once, so that changes made on opening are already in the state the
        // loop compares with.
        KXXLMAIMP opened;
        opened.INIT();
        ASSERT_EQ(opened._XSIRC, 0);
        opened.DESTROY();
    }
    gt::setFailureHandler([](const std::string&) {});
    for (const int deleteFirst : {tamo::gui::IDYES, tamo::gui::IDNO}) {
        const std::string service = std::string("Excel import of quantities (") +
                                    (deleteFirst == tamo::gui::IDYES ? "emptied first)" : "added)");
        importFaultLoop<KXXLMAIMP>(service, deleteFirst, {}, [&](KXXLMAIMP& imp, tamo::gui::ListView& lv) {
            // One formula and one plain number with two new terms, so both the record table and
            // the term table are written in a run and have to change together.
            read(imp, lv, {kMaImpFormula, kMaImpText},
                 {{{kMaImpOz, "1.1.10"}, {kMaImpFormula, "=2*3"}, {kMaImpText, "Kabel"}},
                  {{kMaImpOz, "1.1.10"}, {kMaImpFormula, "4"}, {kMaImpText, "Dose"}}});
            return imp.IMPORTDATA(lv, true);
        });
    }
}

TEST_F(MaImportTest, AFormulaCellInTheQuantityColumnComesOverAsItsValue) {
    maRevision();
    KXXLMAIMP imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    excelimport_test::LvImpListOwner owner;
    auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
    auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(kMaImpFormula);
    ASSERT_NE(field, nullptr);
    field->_XCCOL = "B";
    imp.ADDFIELD(field);
    // Called after the field has been added, so that the list is laid out with the quantity column
    // in it.
    imp.SETUPDATALV(lv);
    // The sheet has no heading line, so reading starts at row 1 and ends with the third row.
    imp._XSISTARTROW = 1;
    imp._XSISTOPROW = 3;
    const std::string book = in("formelmassen.xlsx");
    // The file holds the formulas without results, so the import has to work them out itself. =2*3
    // gives 6, =C2*2 takes the 5 from its own row and gives 10, and =ROUND(C3,0) is one it cannot
    // compute. Column C belongs to no field and serves as operand only.
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws.append(['1.1.10', '=2*3', 4])\n"
        "ws.append(['1.1.10', '=C2*2', 5])\n"
        "ws.append(['1.1.10', '=ROUND(C3,0)', 1.5])\n"
        "wb.save(sys.argv[1])\n",
        {book});
    ASSERT_EQ(written.status, 0) << written.out;
    gt::queueFileAnswer({book});
    // A row that cannot be computed does not make the reading fail: it stays in the list with an
    // error state, and the other rows remain usable.
    ASSERT_TRUE(imp.GETDATA(lv));
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.itemRef(1)->stateImage, IMP::KSTATUSOK);
    EXPECT_EQ(lv.itemRef(2)->stateImage, IMP::KSTATUSOK);
    // One it cannot compute is named, and never read as a quantity of 0.
    EXPECT_EQ(lv.itemRef(3)->stateImage, IMP::KSTATUSERROR);
    const auto messages = tamo::tender::impMessages(*lv.itemRef(3));
    // The message names the field, the cell and the formula, enough to find the spot in the sheet.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Fehler : Mengenansatz        : Formel ohne Wert: B3 =ROUND(C3,0)");
    gt::queueAnswer(tamo::gui::IDNO);
    EXPECT_TRUE(imp.IMPORTDATA(lv, false));
    // The records have mode 2 and no formula: a formula cell arrives as the number it yields. The
    // text "=2*3" given in the list earlier was kept as a formula with mode 3. The third row left
    // no record.
    EXPECT_EQ(maRows(), (std::vector<std::string>{kMaImpOld, maImpRec("", "6.00", "2.00", ""),
                                                  maImpRec("", "10.00", "2.00", "")}));
    imp.DESTROY();
}

}  // namespace
