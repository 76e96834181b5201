// The Excel reading: a workbook written by openpyxl read into the data list
// view, the done marks written back, and the failures of the reading.
#include "tender/excelimport/xlimp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/views_testutil.h"
#include "app/tests/workbook_readback.h"
#include "common/date.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "testsupport/testsupport.h"

using tamo::gui::ListViewItem;
using tamo::tender::IMP;
using tamo::tender::IMPFIELD;
using tamo::tender::XLIMP;
namespace xlgt = tamo::gui::test;

namespace {

// Two sheets; the second is active and holds the data from row 2 on:
//   2  a full row: text, number, date, two lines, TRUE, a formula (saved
//      without its value, as openpyxl writes it), #DIV/0!
//   3  zeros and FALSE only
//   4  done (its done cell holds a date text)
//   5  text and a number
//   6  empty
//   7  blanks only
constexpr const char* kXlimpWriteScript = R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
wb.active.title = 'Deckblatt'
wb.active['A2'] = 'nicht lesen'
ws = wb.create_sheet('Daten')
ws.append(['OZ', 'Menge', 'Datum', 'Text', 'Logisch', 'Formel', 'Erledigt', 'Fehler'])
ws.append(['1.2.10', 12.5, datetime.date(2026, 3, 1), 'Zeile1\nZeile2', True, '=B2*2', None, '#DIV/0!'])
ws.append([0, 0, None, None, False, None, None, None])
ws.append(['1.2.20', 3, None, 'erledigt', None, None, '15.12.26', None])
ws.append(['1.2.30', 7, None, 'x', None, None, None, None])
ws.append([None] * 8)
ws.append(['   ', None, None, '  ', None, None, None, None])
wb.active = 1
wb.save(sys.argv[1])
)PY";

// An Excel reading that records what it is asked.
class XlimpRecorder : public XLIMP {
public:
    void SETUPFIELDS() override {
        XLIMP::SETUPFIELDS();
        _XCIMPNAME = "Lesetest";
        const char* cols = "ABCDEFGH";
        for (int code = 1; code <= 8; ++code) {
            auto f = std::make_shared<IMPFIELD>(code, std::string("Feld ") + cols[code - 1],
                                                std::string("XL_") + cols[code - 1], 10, 0);
            f->_XCCOL = std::string(1, cols[code - 1]);
            _XOFREEFIELDS.ADDFIELD(f);
            ADDFIELD(f);
        }
    }
    bool VALIDATEFIELD(const IMPFIELD& field, const std::string& text, ListViewItem& item) override {
        validated.push_back(item.text(kRowColumn) + ":" + field._XCCOL + "=" + text);
        lastRow = item.text(kRowColumn);
        return true;
    }
    bool POSTCHECK() override {
        postchecked.push_back(lastRow);
        return lastRow != failRow;
    }
    std::vector<std::string> validated, postchecked;
    std::string lastRow, failRow;
};

class XlimpOwner : public tamo::gui::Dialog {
public:
    XlimpOwner() : tamo::gui::Dialog(nullptr, "VIEWSTESTWIN") {}
};

class ExcelReadingTest : public views_test::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        book = (std::filesystem::path(folder.path()) / "daten.xlsx").string();
        const auto r = readback::python(kXlimpWriteScript, {book});
        ASSERT_EQ(r.status, 0) << r.out;
        imp.INIT();
        imp._XSISTARTROW = 2;
        imp._XSISTOPROW = 7;
        lv = &dlg.adopt<tamo::gui::ListView>("LVITEMS");
        imp.SETUPDATALV(*lv);
    }
    bool read(const std::string& path) {
        xlgt::queueFileAnswer({path});
        return imp.GETDATA(*lv);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int i = 1; i <= lv->itemCount(); ++i) out.push_back(lv->text(i, IMP::kRowColumn));
        return out;
    }
    // The cells openpyxl reads in column G.
    std::map<std::string, std::string> doneCells() const {
        std::map<std::string, std::string> out;
        for (const auto& line : readback::lines(readback::openpyxl(book).out, "cell G")) {
            const auto a = line.find('|'), b = line.find('|', a + 1), c = line.find('|', b + 1);
            out[line.substr(5, a - 5)] = line.substr(b + 1, c - b - 1);
        }
        return out;
    }

    tamo::testsupport::TempFolder folder{"xlimp"};
    std::string book;
    XlimpRecorder imp;
    XlimpOwner dlg;
    tamo::gui::ListView* lv = nullptr;
};

TEST_F(ExcelReadingTest, ReadsTheActiveSheetAndMarksTheRowsRead) {
    imp._SIDONEFIELD = 7;
    ASSERT_TRUE(read(book));
    EXPECT_EQ(imp._XCWORKSHEET, "daten.xlsx");
    ASSERT_EQ(rows(), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(lv->currentItemNo(), 1);
    const std::vector<std::pair<const char*, std::string>> cells = {
        {"XL_A", "1.2.10"},
        {"XL_B", "12.5"},
        {"XL_C", tamo::dtoc(tamo::Date::fromYmd(2026, 3, 1))},
        {"XL_D", "Zeile1\nZeile2"},
        {"XL_E", "1"},
        {"XL_F", "25"},
        {"XL_G", ""},
        {"XL_H", "#DIV/0!"}};
    for (const auto& [column, text] : cells) EXPECT_EQ(lv->text(1, column), text) << column;
    const auto first = lv->item(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->image, IMP::KIMPORTNONE);
    // The done row is checked cell by cell but not as a row.
    EXPECT_NE(std::find(imp.validated.begin(), imp.validated.end(), "4:D=erledigt"), imp.validated.end());
    EXPECT_EQ(imp.postchecked, (std::vector<std::string>{"2", "5"}));
    // The dates written back, read by openpyxl; the done row keeps its mark.
    const std::string today = tamo::dtoc(tamo::Date::today());
    EXPECT_EQ(doneCells(), (std::map<std::string, std::string>{
                               {"G1", "Erledigt"}, {"G2", today}, {"G4", "15.12.26"}, {"G5", today}}));
    // A second reading drops the rows marked.
    ASSERT_TRUE(read(book));
    EXPECT_TRUE(rows().empty());
}

TEST_F(ExcelReadingTest, AnIncompleteRowIsListedWithItsErrorAndNotMarked) {
    imp._SIDONEFIELD = 7;
    imp.failRow = "5";
    ASSERT_TRUE(read(book));
    ASSERT_EQ(rows(), (std::vector<std::string>{"2", "5"}));
    const auto row5 = lv->item(2);
    ASSERT_TRUE(row5);
    EXPECT_EQ(row5->stateImage, IMP::KSTATUSERROR);
    const auto messages = tamo::tender::impMessages(*row5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Fehler : Zeileninhalt        : Unvollständige Daten.");
    EXPECT_EQ(doneCells().count("G5"), 0u);
    EXPECT_EQ(doneCells().count("G2"), 1u);
}

TEST_F(ExcelReadingTest, WithoutDoneFieldTheWorkbookStaysAsItWas) {
    const auto before = tamo::fs::readFile(book);
    ASSERT_TRUE(read(book));
    EXPECT_EQ(rows(), (std::vector<std::string>{"2", "4", "5"}));
    EXPECT_EQ(imp.postchecked, (std::vector<std::string>{"2", "4", "5"}));
    EXPECT_EQ(tamo::fs::readFile(book), before);
}

TEST_F(ExcelReadingTest, FirstRowAboveLastRowEmptiesTheList) {
    ASSERT_TRUE(read(book));
    ASSERT_FALSE(rows().empty());
    imp._XSISTARTROW = 8;
    ASSERT_TRUE(read(book));
    EXPECT_TRUE(rows().empty());
}

TEST_F(ExcelReadingTest, FailuresOfTheReading) {
    ASSERT_TRUE(read(book));
    ASSERT_EQ(lv->itemCount(), 3);
    // Cancelled: nothing said, the list as it was.
    xlgt::queueFileAnswer({});
    EXPECT_FALSE(imp.GETDATA(*lv));
    EXPECT_TRUE(xlgt::shownBoxes().empty());
    EXPECT_EQ(lv->itemCount(), 3);
    // The file dialog starts at the workbook read last and offers workbooks.
    ASSERT_FALSE(xlgt::fileRequests().empty());
    const auto& request = xlgt::fileRequests().back();
    EXPECT_EQ(request.initialDir, folder.path());
    EXPECT_EQ(request.fileName, "daten.xlsx");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].second, "*.xlsx");
    // No workbook.
    const std::string textFile = (std::filesystem::path(folder.path()) / "liste.xlsx").string();
    ASSERT_TRUE(tamo::fs::writeFileAtomic(textFile, "OZ;Menge\r\n1.2.10;5\r\n"));
    xlgt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(read(textFile));
    ASSERT_EQ(xlgt::shownBoxes().size(), 1u);
    EXPECT_EQ(xlgt::shownBoxes()[0].text, "Es ist keine Excel-Tabelle geöffnet.\r\n" + textFile +
                                              "\r\nDie Datei ist keine Excel-Arbeitsmappe (.xlsx).");
    EXPECT_NE(xlgt::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_EQ(lv->itemCount(), 3);
    EXPECT_EQ(imp._XCWORKSHEET, "daten.xlsx");
    // A column that is no column.
    imp._XOIMPFIELDS.GETFIELDBYCODE(2)->_XCCOL = "A1";
    xlgt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(read(book));
    ASSERT_EQ(xlgt::shownBoxes().size(), 2u);
    EXPECT_EQ(xlgt::shownBoxes()[1].text, "Ungültiger Wert für Spalte: A1");
    EXPECT_NE(xlgt::shownBoxes()[1].caption.find("Fehler"), std::string::npos);
    EXPECT_EQ(lv->itemCount(), 0);
}

TEST_F(ExcelReadingTest, AWorkbookThatCannotBeWrittenIsReported) {
    imp._SIDONEFIELD = 7;
    std::filesystem::create_directories(book + ".part~/blocked");
    const auto before = tamo::fs::readFile(book);
    xlgt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(read(book));
    ASSERT_EQ(xlgt::shownBoxes().size(), 1u);
    EXPECT_EQ(xlgt::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n" + book);
    EXPECT_EQ(rows(), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(tamo::fs::readFile(book), before);
}

TEST(ExcelReadingValues, CellValuesAsText) {
    using Kind = tamo::office::CellValue::Kind;
    struct Case {
        Kind kind;
        std::string text;
        double number;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Kind::Empty, "", 0, ""},
        {Kind::Number, "", 0, ""},
        {Kind::Number, "", 12.5, "12.5"},
        {Kind::Number, "", -3, "-3"},
        {Kind::Number, "", 0.1, "0.1"},
        {Kind::Number, "", 1234567.25, "1234567.25"},
        {Kind::Text, "   ", 0, ""},
        {Kind::Text, " a ", 0, " a "},
        {Kind::Boolean, "", 1, "1"},
        {Kind::Boolean, "", 0, ""},
        {Kind::Error, "#N/A", 0, "#N/A"},
        {Kind::Date, "", 0, ""},
        {Kind::Date, "", 46082, tamo::dtoc(tamo::Date::fromYmd(2026, 3, 1))},
        {Kind::Date, "", 46082.75, tamo::dtoc(tamo::Date::fromYmd(2026, 3, 1))},
        {Kind::Date, "", 1, tamo::dtoc(tamo::Date::fromYmd(1900, 1, 1))},
    };
    XLIMP imp;
    for (const auto& c : cases) {
        tamo::office::CellValue v;
        v.kind = c.kind;
        v.text = c.text;
        v.number = c.number;
        EXPECT_EQ(imp.CVVALUE(v), c.expected) << static_cast<int>(c.kind) << " " << c.number;
    }
}

}  // namespace
