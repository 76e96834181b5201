// The tendering import base: opening settings and tables of the current
// revision, and the check and conversion of every cell.
#include "tender/excelimport/kxxlimp.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/views_testutil.h"
#include "app/tests/workbook_readback.h"
#include "app/values/oysetup.h"
#include "common/date.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

using tamo::gui::ListViewItem;
using tamo::tender::IMPFIELD;
using tamo::tender::KXXLIMP;
using tamo::tender::KXXLOZ;

namespace {

// resize also cuts text longer than 20 characters. "01020010" gets 12 blanks, which is how the
// position keys are written and compared in these tests.
std::string kxxlPad20(std::string s) {
    s.resize(20, ' ');
    return s;
}

// An import with one field of every kind the checks tell apart.
class KxxlTestImport : public KXXLIMP {
public:
    // The base sets up its own part first, then the fields are added to the free list. OZ alone is
    // configured right away, in column A, so INIT leaves exactly one import field.
    void SETUPFIELDS() override {
        KXXLIMP::SETUPFIELDS();
        _XCIMPNAME = "Prüfimport";
        const std::vector<std::pair<int, const char*>> fields = {{KFIELDOZ, "OZ"},
                                                                 {KFIELDKURZTEXT, "Kurztext"},
                                                                 {KFIELDLANGTEXT, "Langtext"},
                                                                 {KFIELDMENGE, "Menge"},
                                                                 {KFIELDEINHEIT, "Einheit"},
                                                                 {KFIELDEP, "EP"},
                                                                 {KFIELDMATCODE, "Material-Code"},
                                                                 {KFIELDMONTAGE_H, "Montage [h]"},
                                                                 {KFIELDOBOZ, "Ordnungsbegriff [OZ]"},
                                                                 {KFIELDOZ1, "OZ Kabel"},
                                                                 {KFIELDMENGE1, "Menge Kabel"},
                                                                 {KFIELDERLEDIGT, "Erledigt"}};
        // Each list view name is built from the code, so it stays unique per field. Only OZ gets
        // true as the last argument.
        for (const auto& [code, header] : fields)
            _XOFREEFIELDS.ADDFIELD(
                std::make_shared<IMPFIELD>(code, header, "KX_" + std::to_string(code), 10, 0, code == KFIELDOZ));
        // The column is set before the field is handed to ADDFIELD. Tests that need more fields
        // repeat these steps after INIT.
        auto oz = _XOFREEFIELDS.GETFIELDBYCODE(KFIELDOZ);
        oz->_XCCOL = "A";
        ADDFIELD(oz);
    }
};

// The fixture works on revision 3, and the table names built here begin with "3__". The number in
// SetUp and the prefixes have to change together.
class KxxlimpTest : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        tamo::common::setCurrentRevisionNumber(3);
    }
    std::string settings() const { return in(tamo::tender::GETKXSET()); }
    std::string nachlTable() const { return in("3__KXNACHL.DBF"); }
    // A revision every table of which opens, with a mask and an ordering system.
    void fullRevision() {
        // The settings table has to exist before the mask can be saved into it, and the mask
        // decides how every OZ below is read.
        ASSERT_TRUE(tamo::tender::CHECK_KXSET(settings()));
        {
            tamo::tender::KXPROJEKTANGABEN stored(settings());
            // With this mask 1.2.10 becomes 01 for 11, 02 for 22 and 0010 for PPPP, together
            // 01020010.
            stored._XCOZMASKE = "1122PPPPI";
            ASSERT_TRUE(stored.SAVE2DB(settings()));
        }
        // 1.2 is a title and 1.2.10 and 1.2.20 are positions. The tests rely on 1.2.99 not being
        // there.
        titles({"01", "0102"});
        positions({{kxxlPad20("01020010")}, {kxxlPad20("01020020")}});
        ASSERT_TRUE(tamo::tender::CHECKKXNACHL(nachlTable()));
        ASSERT_TRUE(tamo::tender::CHECKKXMA(maTable()));
        ASSERT_TRUE(tamo::tender::CHECKKXOBS(in("3__KXOBS.DBF")));
        // The folder is created before the file is written into it. The one ordering system has
        // the mask 11222333, so the term 1.2.3 is stored as 01 002 003, that is 01002003.
        const std::filesystem::path prof = setup->CPROF();
        std::filesystem::create_directories(prof);
        tamo::testsupport::writeAll(prof / "OYOS.INI",
                                    "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\n"
                                    "OZMask=11222333\r\nDescr=Kabel\r\n");
    }
    // A stored value as text: {T|F,oz}, n:number or s:text.
    static std::string shown(const std::any* v) {
        // The pointer form of any_cast gives null for another type instead of throwing, so the
        // types are tried in turn. The prefixes keep a number 0 ("n:0") apart from the text 0
        // ("s:0").
        if (!v) return "<none>";
        if (const auto* oz = std::any_cast<KXXLOZ>(v))
            return std::string("{") + (oz->title ? "T," : "F,") + oz->oz + "}";
        if (const auto* n = std::any_cast<double>(v)) {
            std::ostringstream s;
            // A stream prints six significant digits by default. That is enough for values such as
            // 1250.5, but a longer number would come out rounded.
            s << *n;
            return "n:" + s.str();
        }
        if (const auto* s = std::any_cast<std::string>(v)) return "s:" + *s;
        return "<other>";
    }
};

TEST_F(KxxlimpTest, NoSettingsOrNoMaskOpensNoTable) {
    // The order of the two passes matters: CHECK_KXSET in the second leaves a settings table
    // behind, and the first has to run without one.
    for (const bool withTable : {false, true}) {
        SCOPED_TRACE(withTable ? "mask undefined, answered No" : "no settings table");
        if (withTable) {
            ASSERT_TRUE(tamo::tender::CHECK_KXSET(settings()));
        }
        // Three refusals are queued for whatever INIT asks; the test does not check how many are
        // used.
        for (int i = 0; i < 3; ++i) tamo::gui::test::queueAnswer(tamo::gui::IDNO);
        KxxlTestImport imp;
        imp.INIT();
        EXPECT_EQ(imp._XSIRC, -1);
        EXPECT_EQ(imp.OPA(), nullptr);
        EXPECT_EQ(imp.OTITEL(), nullptr);
        EXPECT_EQ(imp.OLV(), nullptr);
        EXPECT_EQ(imp.ONACHL(), nullptr);
        EXPECT_EQ(imp.OMASSEN(), nullptr);
        // The fields are set up before anything is opened.
        EXPECT_EQ(imp._XOIMPFIELDS.IHOWMANYFIELDS(), 1);
    }
}

TEST_F(KxxlimpTest, OpensTheRevisionAndDestroyClosesItsTables) {
    fullRevision();
    KxxlTestImport imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    // The pointers are asserted first because the lines below go through them.
    ASSERT_TRUE(imp.OLV() && imp.ONACHL() && imp.OMASSEN() && imp.OTITEL() && imp.OOBS());
    EXPECT_NE(imp.OLV()->ODB(), nullptr);
    EXPECT_NE(imp.ONACHL()->ODB(), nullptr);
    EXPECT_NE(imp.OMASSEN()->ODB(), nullptr);
    imp.DESTROY();
    // DESTROY keeps the objects and only drops their databases, so the accessors can still be
    // followed here.
    EXPECT_EQ(imp.OLV()->ODB(), nullptr);
    EXPECT_EQ(imp.ONACHL()->ODB(), nullptr);
    EXPECT_EQ(imp.OMASSEN()->ODB(), nullptr);
}

TEST_F(KxxlimpTest, ADiscountTableThatFailsClosesThePositionTable) {
    fullRevision();
    // A folder takes the place of the discount table, so no table can be opened there. The file
    // has to go first to free the path, and the subfolder keeps the folder from being removed as
    // an empty one.
    std::filesystem::remove(nachlTable());
    std::filesystem::create_directories(nachlTable() + "/blocked");
    for (int i = 0; i < 3; ++i) tamo::gui::test::queueAnswer(tamo::gui::IDNO);  // not again
    KxxlTestImport imp;
    imp.INIT();
    EXPECT_EQ(imp._XSIRC, -1);
    // The position table opened before the discounts was let go, not kept.
    EXPECT_EQ(imp.OLV(), nullptr);
    EXPECT_EQ(imp.OMASSEN(), nullptr);
}

// One import object serves all cases, so what it remembers between cells, such as whether the row
// is a title, is tested along with the single cell.
TEST_F(KxxlimpTest, ValidateFieldChecksAndStoresEveryCell) {
    fullRevision();
    KxxlTestImport imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    // The codes are those of SETUPFIELDS: 1 is OZ, 2 Kurztext, 3 Langtext, 4 Menge, 6 EP, 17 the
    // ordering term, 20 the cable OZ and 21 its quantity. stored is the text that shown() makes of
    // the cell's value.
    struct Cell {
        int code;
        std::string text;
        std::string stored;
    };
    // messages are the complete texts in the order they arose. rowCodes and titleRow are read from
    // the import after the last cell, not from the list item.
    struct Case {
        const char* name;
        std::string previousOz;  // an OZ cell of the row before ("" none)
        std::vector<Cell> cells;
        std::vector<std::string> messages;
        std::vector<int> rowCodes;
        bool titleRow;
    };
    const std::string pos10 = kxxlPad20("01020010");
    // An empty OZ leaves the row kind as it was, so an empty Langtext warns after a position row
    // but not after a title row. In a title row the quantity "abc" stays text; in a position a bad
    // price becomes 0. A cable quantity is checked as a number but stored as text ("s:12.5"), and
    // codes 20 and 21 are noted only once the cable OZ is found and has a quantity.
    const std::vector<Case> cases = {
        {"a title row keeps its other fields as text",
         "",
         {{1, "1.2", "{T,0102}"}, {2, "", "s:"}, {3, "", "s:"}, {4, "abc", "s:abc"}, {5, "", "s:"}, {6, "x", "s:x"}},
         {"Warnung: Kurztext            : leeres Datenfeld."},
         {},
         true},
        {"a position",
         "",
         {{1, "1.2.10", "{F," + pos10 + "}"}, {4, "12,5", "n:12.5"}, {2, "Kabel", "s:Kabel"}},
         {},
         {},
         false},
        {"LB/UB code and sub-position are dropped", "", {{1, "1.2.10-0-001", "{F," + pos10 + "}"}}, {}, {}, false},
        {"an invalid OZ",
         "",
         {{1, "1.x", "s:1.x"}},
         {"Fehler : OZ                  : Ungültige Ordnungszahl."},
         {},
         false},
        {"an empty OZ after a title row",
         "1.2",
         {{1, "", "s:"}, {3, "", "s:"}},
         {"Fehler : OZ                  : leeres Datenfeld."},
         {},
         true},
        {"an empty OZ after a position row",
         "1.2.20",
         {{1, "", "s:"}, {3, "", "s:"}},
         {"Fehler : OZ                  : leeres Datenfeld.", "Warnung: Langtext            : leeres Datenfeld."},
         {},
         false},
        {"a cable OZ found and its quantity",
         "",
         {{20, "1.2.10", "{F," + pos10 + "}"}, {21, "12,5", "s:12.5"}},
         {},
         {20, 21},
         false},
        {"a cable OZ not found and no quantity",
         "",
         {{20, "1.2.99", "{F," + kxxlPad20("01020099") + "}"}, {21, "0", "s:0"}},
         {"Fehler : OZ Kabel            : Ordnungszahl nicht gefunden."},
         {},
         false},
        {"an empty cable OZ", "", {{20, "", "s:"}, {21, "", "s:"}}, {}, {}, false},
        {"an empty ordering-term OZ",
         "",
         {{17, "", "s:0"}},
         {"Warnung: Ordnungsbegriff [OZ]: leeres Datenfeld."},
         {},
         false},
        {"an invalid ordering-term OZ",
         "",
         {{17, "x.y", "s:x.y"}},
         {"Fehler : Ordnungsbegriff [OZ]: Ungültige OZ Ordnungsbegriff."},
         {},
         false},
        {"a valid ordering-term OZ", "", {{17, "1.2.3", "s:01002003"}}, {}, {}, false},
        {"prices and assembly times of a position",
         "1.2.10",
         {{6, "abc", "n:0"},
          {13, "abc", "n:0"},
          {6, "3,75", "n:3.75"},
          {6, "1.234,5", "n:1234.5"},
          {6, "1.250,00", "n:1250"},
          {4, "1,250.5", "n:1250.5"}},
         {"Warnung: EP                  : Wert = 0."},
         {},
         false},
        {"a price that reads two ways is refused, never guessed",
         "1.2.10",
         {{6, "1.250", "n:0"}},
         {"Fehler : EP                  : Zahl nicht eindeutig: Dezimal- und Tausendertrennzeichen angeben."},
         {},
         false},
        {"a cable quantity with grouping is stored as the number",
         "",
         {{20, "1.2.10", "{F," + pos10 + "}"}, {21, "1.250,5", "s:1250.5"}},
         {},
         {20, 21},
         false},
        {"a quantity that reads two ways",
         "1.2.10",
         {{4, "2.500", "n:0"}},
         {"Fehler : Menge               : Zahl nicht eindeutig: Dezimal- und Tausendertrennzeichen angeben."},
         {},
         false},
        {"a line feed becomes CR LF", "1.2.10", {{3, "a\nb", "s:a\r\nb"}, {12, "M\n1", "s:M\r\n1"}}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier row gets its own item, so its messages stay out of the comparison while the
        // import remembers its kind. A case without previousOz starts from whatever the case
        // before it left in imp, which makes the order of the cases count when one is added.
        if (!c.previousOz.empty()) {
            ListViewItem before;
            ASSERT_TRUE(imp.VALIDATEFIELD(*imp._XOIMPFIELDS.GETFIELDBYCODE(KXXLIMP::KFIELDOZ), c.previousOz, before));
        }
        // Cleared after the earlier row, so that only codes noted by this case's own cells are
        // compared.
        imp._XAROWCODES.clear();
        ListViewItem item;
        for (const auto& cell : c.cells) {
            // Free fields are tried first, then the configured ones, where SETUPFIELDS put OZ.
            auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(cell.code);
            if (!field) field = imp._XOIMPFIELDS.GETFIELDBYCODE(cell.code);
            ASSERT_NE(field, nullptr);
            // The result is true even for an invalid cell; the error shows only in the item's
            // messages and in the stored value.
            EXPECT_TRUE(imp.VALIDATEFIELD(*field, cell.text, item));
            EXPECT_EQ(shown(item.columnValue(field->_XSLVNAME)), cell.stored) << cell.code << " " << cell.text;
        }
        std::vector<std::string> lines;
        for (const auto& m : tamo::tender::impMessages(item)) lines.push_back(m.second);
        EXPECT_EQ(lines, c.messages);
        EXPECT_EQ(imp._XAROWCODES, c.rowCodes);
        EXPECT_EQ(imp.titleRow(), c.titleRow);
    }
}

// A bare dialog to own the list view. Its template VIEWSTESTWIN has to be registered with
// registerViewsDialog before one is built.
class KxxlReadOwner : public tamo::gui::Dialog {
public:
    KxxlReadOwner() : tamo::gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

// Reading a workbook: the done field found among the configured fields,
// every cell checked, the rows listed without error marked done.
TEST_F(KxxlimpTest, ReadingMarksTheRowsWithoutError) {
    fullRevision();
    views_test::registerViewsDialog();
    const std::string book = in("aufmass.xlsx");
    // The workbook is written by openpyxl in a Python process, so the import reads a file it did
    // not produce itself. On failure the script's output is shown.
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for row in [['1.2', None, None], ['1.2.10', 'Kabel', None], ['1.x', 'Rohr', None], "
        "['1.2.20', None, None]]: ws.append(row)\n"
        "wb.save(sys.argv[1])\n",
        {book});
    ASSERT_EQ(written.status, 0) << written.out;
    KxxlTestImport imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    // The order of adding counts: OZ is already first, Kurztext becomes second and Erledigt third,
    // which is the 3 expected in _SIDONEFIELD.
    for (const auto& [code, column] :
         std::vector<std::pair<int, const char*>>{{KXXLIMP::KFIELDKURZTEXT, "B"}, {KXXLIMP::KFIELDERLEDIGT, "C"}}) {
        auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(code);
        field->_XCCOL = column;
        imp.ADDFIELD(field);
    }
    // The last sheet row to read; the workbook has exactly four.
    imp._XSISTOPROW = 4;
    KxxlReadOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    // The list is set up only after all fields have their columns, and the file answer is queued
    // before GETDATA asks for a file.
    imp.SETUPDATALV(lv);
    tamo::gui::test::queueFileAnswer({book});
    ASSERT_TRUE(imp.GETDATA(lv));
    EXPECT_EQ(imp._SIDONEFIELD, 3);
    ASSERT_EQ(lv.itemCount(), 4);
    // 1 is a row without messages, 2 one with a warning and 3 one with an error. The title 1.2 and
    // the position 1.2.20 lack a Kurztext and get 2, 1.2.10 has one and gets 1, and 1.x is no
    // valid OZ and gets 3.
    const std::vector<int> states = {2, 1, 3, 2};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(lv.item(i)->stateImage, states[static_cast<std::size_t>(i - 1)]) << i;
    const std::string today = tamo::dtoc(tamo::Date::today());
    // "C1=<value>" per cell of column C that openpyxl reads.
    std::vector<std::string> marks;
    for (const auto& line : readback::lines(readback::openpyxl(book).out, "cell C")) {
        const auto first = line.find('|'), second = line.find('|', first + 1), third = line.find('|', second + 1);
        // The first five characters, "cell ", are skipped. What stands before the first bar is the
        // cell, what stands between the second and third is its value, and the part between is
        // dropped.
        marks.push_back(line.substr(5, first - 5) + "=" + line.substr(second + 1, third - second - 1));
    }
    // C3 is missing because row 3 is in error. Warnings do not keep a row from being marked with
    // today's date.
    EXPECT_EQ(marks, (std::vector<std::string>{"C1=" + today, "C2=" + today, "C4=" + today}));
}

// A number cell keeps "." as its decimal point; a text cell is read as the
// edition writes numbers, and one that reads two ways marks its row.
TEST_F(KxxlimpTest, ReadingTellsNumberCellsFromTextCells) {
    // Values without quotes in the Python list become number cells, quoted ones text cells. That
    // difference is what the four rows test.
    fullRevision();
    views_test::registerViewsDialog();
    const std::string book = in("preise.xlsx");
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for row in [['1.2.10', 1.234], ['1.2.20', '1.250,00'], ['1.2.10', '1.250'], ['1.2.20', 1250]]: "
        "ws.append(row)\n"
        "wb.save(sys.argv[1])\n",
        {book});
    ASSERT_EQ(written.status, 0) << written.out;
    KxxlTestImport imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    // The price field is moved to column B before it is added, next to OZ in column A.
    auto price = imp._XOFREEFIELDS.GETFIELDBYCODE(KXXLIMP::KFIELDEP);
    price->_XCCOL = "B";
    imp.ADDFIELD(price);
    imp._XSISTOPROW = 4;
    KxxlReadOwner dlg;
    auto& lv = dlg.adopt<tamo::gui::ListView>("LVITEMS");
    imp.SETUPDATALV(lv);
    tamo::gui::test::queueFileAnswer({book});
    ASSERT_TRUE(imp.GETDATA(lv));
    ASSERT_EQ(lv.itemCount(), 4);
    // The number cell 1.234 is taken as it is, with no question of grouping. The text '1.250'
    // could mean 1250 or 1.25, so it is stored as 0 and its row gets state 3, while the text
    // '1.250,00' is clear because both separators occur.
    const std::vector<std::string> stored = {"n:1.234", "n:1250", "n:0", "n:1250"};
    const std::vector<int> states = {1, 1, 3, 1};
    for (int i = 1; i <= 4; ++i) {
        // Items count from 1, the expected values from 0.
        const auto k = static_cast<std::size_t>(i - 1);
        EXPECT_EQ(shown(lv.item(i)->columnValue(price->_XSLVNAME)), stored[k]) << i;
        EXPECT_EQ(lv.item(i)->stateImage, states[k]) << i;
    }
}

// The reader is a free function that gets the decimal separator as an argument, so it needs
// neither a revision nor the fixture.
TEST(KxxlimpNumbers, LeadingNumberOfACellTextAsTheEditionWritesIt) {
    // whole tells whether the number used up the entire text. An ambiguous text has value 0 and
    // whole false in each case below.
    struct NumberCase {
        std::string text;
        char decimal;  // the edition's decimal separator
        double value;
        bool ambiguous, whole;
    };
    // A lone separator that is not the edition's own is ambiguous only if it could group
    // thousands. With a decimal comma "1.250" is refused, but "12.5", "1234.567" and "0.250" are
    // read as decimals, since two digits after the point, four before it or a leading zero rule
    // out a group. "1.25.0" and "12.34,5" fit no grouping and are refused too. Reading stops at
    // the first foreign character, so "1e3" gives 1 and " 7 Stk" gives 7, both with whole false.
    const std::vector<NumberCase> cases = {
        {"12,5", ',', 12.5, false, true},
        {"12.5", ',', 12.5, false, true},
        {"1.234,5", ',', 1234.5, false, true},
        {"1.250,00", ',', 1250, false, true},
        {"1,250.00", ',', 1250, false, true},
        {"1.250,00", '.', 1250, false, true},
        {"1.234.567", ',', 1234567, false, true},
        {"1,234,567.5", '.', 1234567.5, false, true},
        {"1,250", ',', 1.25, false, true},
        {"1.250", '.', 1.25, false, true},
        {"1.250", ',', 0, true, false},
        {"1,250", '.', 0, true, false},
        {"-2.500", ',', 0, true, false},
        {"1234.567", ',', 1234.567, false, true},
        {"0.250", ',', 0.25, false, true},
        {"1.25.0", ',', 0, true, false},
        {"12.34,5", ',', 0, true, false},
        {"1.2,3.4", ',', 0, true, false},
        {" 7 Stk", ',', 7, false, false},
        {"-3,25", ',', -3.25, false, true},
        {"abc", ',', 0, false, false},
        {"", ',', 0, false, false},
        {",5", ',', 0.5, false, true},
        {"1e3", ',', 1, false, false},
        {"+2", ',', 2, false, true},
        {"5.", ',', 5, false, true},
    };
    for (const NumberCase& c : cases) {
        // The same text gives different results by separator: "1,250" is 1.25 with a comma but
        // ambiguous with a point, so the messages print both.
        const auto n = tamo::tender::kxxlimpReadNumber(c.text, c.decimal);
        EXPECT_DOUBLE_EQ(n.value, c.value) << c.text << " " << c.decimal;
        EXPECT_EQ(n.ambiguous, c.ambiguous) << c.text << " " << c.decimal;
        EXPECT_EQ(n.whole, c.whole) << c.text << " " << c.decimal;
    }
}

}  // namespace
