// The take-off sheets with prices in the running program: a TUKA take-off
// read through the import command gives the demo's base revision take-off
// records on two sheets, the bill-of-quantities
// editor's "&Druckausgabe" opens the report dialog, "Aufmaßblätter mit
// Preisen" and ">> Excel" write "1__Aufmass_bl_pr.xlsx" into the project,
// read back with openpyxl.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// A TUKA take-off table as a user receives it: take-off 1, supplement 1,
// two lines on sheet 1 and one on sheet 2 ("0001A": sheet 1, line A).
bool takeOffReportTable(const std::string& file) {
    dbf::Table t;
    if (!t.create(file, {{"POS", 'C', 10, 0},
                         {"ABSCHNITT", 'C', 20, 0},
                         {"AUFM", 'N', 4, 0},
                         {"NTR", 'N', 4, 0},
                         {"BLATT_Z", 'C', 6, 0},
                         {"MENGE", 'N', 10, 3},
                         {"BEMERK", 'C', 40, 0},
                         {"RECHENF", 'C', 40, 0}}))
        return false;
    const struct {
        const char* pos;
        const char* section;
        const char* sheet;
        double quantity;
    } rows[] = {{"10", "1", "0001A", 2}, {"10", "2", "0001B", 3}, {"20", "1", "0002A", 1}};
    for (const auto& r : rows)
        if (!t.appendBlank() || !t.putString("POS", r.pos) || !t.putString("ABSCHNITT", r.section) ||
            !t.putNumber("AUFM", 1) || !t.putNumber("NTR", 1) || !t.putString("BLATT_Z", r.sheet) ||
            !t.putNumber("MENGE", r.quantity))
            return false;
    return t.commit();
}

// "cell B5|s|Text|..." as "B5=Text".
std::string takeOffReportCell(const std::string& line) {
    const std::string rest = line.substr(5);
    const auto ref = rest.find('|');
    const auto value = rest.find('|', ref + 1) + 1;
    return rest.substr(0, ref) + "=" + rest.substr(value, rest.find('|', value) - value);
}

TEST(ProgramTakeOffReports, SheetsWithPricesFromTheEditorsPrint) {
    Program p("takeoffreports", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/TUKA.DBF", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string input = p.layout().projects() + "/TUKA.DBF";
    ASSERT_TRUE(takeOffReportTable(input));
    const std::string book = demo + "/1__Aufmass_bl_pr.xlsx";
    ASSERT_FALSE(stdfs::exists(book));
    // The take-off comes in through the import command, as a user reads it.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"TUKA-Aufmaß einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(input) +
                "\n"
                "  press PBOK\n"
                "dialog KXFILTERLOGFILEDIALOG\n"
                "  escape\n"
                "dialog LVDIALOG\n"
                "  press PBPRINT\n"
                "  press PBEND\n"
                "dialog KXREPORTDIALOG\n"
                "  set CBREPORTS \"Aufmaßblätter mit Preisen\"\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    // The heading, the rows of sheet 1 from the first row on, its sum, an
    // empty row, the row of sheet 2, its sum, and the grand total two rows further.
    std::vector<std::string> texts;
    for (const auto& line : readback::lines(out.out, "cell B")) texts.push_back(takeOffReportCell(line));
    EXPECT_EQ(texts, (std::vector<std::string>{"B3=Kurztext", "B5=Einbauleuchte LED 1x20W",
                                               "B6=Schutzkontaktsteckdose 2fach", "B7=Summe Blatt 1",
                                               "B9=Notleuchte mit Piktogramm", "B10=Summe Blatt 2", "B12=GesamtSumme"}))
        << out.out;
    // 2 x 85.50 + 3 x 14.20 = 213.60 on sheet 1, 120 on sheet 2.
    EXPECT_NE(out.out.find("cell N7|n|213.6|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell N10|n|120|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell N12|n|333.6|"), std::string::npos) << out.out;
    // Each quantity with its unit and its take-off sheet, each column headed.
    EXPECT_NE(out.out.find("cell J5|s|1|"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("cell F5|s|St|"), std::string::npos) << out.out;
    for (const char* heading : {"cell E3|s|Menge|", "cell F3|s|Einheit|", "cell C3|s|Kz.|", "cell N3|s|Gesamtpreis|"})
        EXPECT_NE(out.out.find(heading), std::string::npos) << heading << "\n" << out.out;
    const auto headers = readback::lines(out.out, "header ");
    ASSERT_FALSE(headers.empty()) << out.out;
    EXPECT_EQ(headers[0].find("$PB$"), std::string::npos) << headers[0];
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
