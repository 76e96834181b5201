// The Excel position import of a workbook written by a script (openpyxl
// stores formulas without their values): the formulas the reader computes
// come over as numbers, one it cannot compute refuses its row with the
// formula named, never as a cost of 0.
#include "tender/excelimport/kxxllvimp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/excelimport/testenv.h"

using excelimport_test::LvImpListOwner;
using tamo::tender::IMP;
using tamo::tender::KXXLIMP;
using tamo::tender::KXXLLVIMP;

namespace {

namespace gt = tamo::gui::test;

// Column A the OZ, B the short text, C the cost, D the unit price.
constexpr const char* kFormulaBook = R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['OZ', 'Kurztext', 'Kosten', 'EP'])
ws.append(['1.1.20', 'Kabel', '=SUM(E2:F2)*2', '=(C2+1)/2', 3, 4.5])
ws.append(['1.1.30', 'Dose', '=IF(E3>1,E3,0)', 7, 2])
ws.append(['1.1.40', 'Rohr', 12, '=E4*F4', 2, 0.25])
wb.save(sys.argv[1])
)PY";

class ExcelFormulaImport : public excelimport_test::LvImportEnv {};

TEST_F(ExcelFormulaImport, ComputedFormulasComeOverAndAnUncomputableOneRefusesItsRow) {
    const std::string book = in("formeln.xlsx");
    const auto written = readback::python(kFormulaBook, {book});
    ASSERT_EQ(written.status, 0) << written.out;

    KXXLLVIMP imp;
    imp.INIT();
    ASSERT_EQ(imp._XSIRC, 0);
    LvImpListOwner owner;
    auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
    char column = 'B';
    for (int code : {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDKOSTEN, KXXLIMP::KFIELDEP}) {
        auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(code);
        ASSERT_NE(field, nullptr);
        field->_XCCOL = std::string(1, column++);
        imp.ADDFIELD(field);
    }
    imp.SETUPDATALV(lv);
    imp._XSISTARTROW = 2;
    imp._XSISTOPROW = 4;
    gt::queueFileAnswer({book});
    ASSERT_TRUE(imp.GETDATA(lv));
    ASSERT_EQ(lv.itemCount(), 3);
    const tamo::gui::ListViewItem* refused = lv.itemRef(2);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->stateImage, IMP::KSTATUSERROR);
    const auto messages = tamo::tender::impMessages(*refused);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().second, "Fehler : Kosten              : Formel ohne Wert: C3 =IF(E3>1,E3,0)");
    EXPECT_EQ(lv.itemRef(1)->stateImage, IMP::KSTATUSOK);
    EXPECT_EQ(lv.itemRef(3)->stateImage, IMP::KSTATUSOK);
    // The import log names it too.
    EXPECT_NE(imp.logText(lv).find("Formel ohne Wert: C3 =IF(E3>1,E3,0)"), std::string::npos) << imp.logText(lv);

    answerCurrency("EUR");
    gt::queueAnswer(tamo::gui::IDNO);  // the bill is not emptied first
    gt::queueAnswer(tamo::gui::IDOK);  // the count of rows left out
    EXPECT_TRUE(imp.IMPORTDATA(lv, true));
    imp.DESTROY();
    EXPECT_EQ(dbfRows(posTable(), "OZ,KURZTEXT,KOSTEN,EP"),
              (std::vector<std::string>{"'01010010'|'Alt'|-|3.00", "'01010020'|'Kabel'|15.00|8.00",
                                        "'01010040'|'Rohr'|12.00|0.50"}));
}

}  // namespace
