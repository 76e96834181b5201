// The bill of quantities with title levels in the running program: the
// bill-of-quantities editor's "&Druckausgabe" opens the report dialog,
// "Leistungsverzeichnis" with the title "Angebot" and ">> Excel" write
// "1__LV.xlsx" into the project: the base revision's titles and positions on
// sheet 1, its summary on sheet 2, read back with openpyxl.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// "cell B5|s|Text|..." as "B5=Text", the cells of each sheet in turn.
std::vector<std::vector<std::string>> listingReportSheets(const std::string& out) {
    // Sheets keep the order of the output, so index 0 is the first sheet read back and index 1 the
    // second. Within a sheet the cells stay in output order too, which the exact comparisons in
    // the test rely on.
    std::vector<std::vector<std::string>> sheets;
    for (const auto& line : readback::lines(out, "")) {
        // A "sheet " line opens a new, empty list; it then fails the "cell " test on the next
        // line, so it adds no cell itself.
        if (line.rfind("sheet ", 0) == 0) sheets.emplace_back();
        // Lines of other kinds, such as headers, are skipped. The empty() test keeps back() from
        // being called before a sheet has been opened, which would be undefined behaviour.
        if (line.rfind("cell ", 0) != 0 || sheets.empty()) continue;
        const std::string rest = line.substr(5);
        // For "B5|s|Text|..." ref is 2, value is 5 (just past the second bar) and the closing bar
        // is at 9, so four characters are taken: "B5=Text". Without a closing bar the length
        // becomes huge and substr stops at the end of the line.
        const auto ref = rest.find('|');
        const auto value = rest.find('|', ref + 1) + 1;
        sheets.back().push_back(rest.substr(0, ref) + "=" + rest.substr(value, rest.find('|', value) - value));
    }
    return sheets;
}

// The script is set before the program starts and answers the dialogs that the menu command leads
// to; the workbook is then checked from outside the program. ASSERT guards what later steps build
// on, EXPECT lets the remaining checks run and report as well.
TEST(ProgramListingReport, BillOfQuantitiesWithTitlesAndSummaryFromTheEditorsPrint) {
    Program p("listingreport", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string book = p.layout().projects() + "/Demo/1__LV.xlsx";
    // A workbook left from an earlier run would satisfy the existence check below, so it goes
    // first. Removing a file that is not there is no error.
    stdfs::remove(book);
    // The adjacent literals merge into one before the + is applied, so the whole script is a
    // single string with one command per line.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  press PBPRINT\n"
                "  press PBEND\n"
                "dialog KXREPORTDIALOG\n"
                "  set CBREPORTS Leistungsverzeichnis\n"
                "  set CBTITLE Angebot\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    // A failure noted here does not stop the test, so the workbook is still examined.
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    const auto sheets = listingReportSheets(out.out);
    // Both sheets are indexed below, so the count must hold first. The figures are linked: 12 x
    // 85.5 = 1026 and 4 x 120 = 480 give the sum 1506; 511.2 + 211.5 + 567 give 1289.7; together
    // they make the 2795.7 of the summary. Whole lists are compared, so an extra, missing or
    // reordered cell fails too.
    ASSERT_EQ(sheets.size(), 2u) << out.out;
    // Sheet 1: each title, its positions with quantity, unit, unit price and
    // total, and its sum row; the page-break marks in column X.
    EXPECT_EQ(sheets[0], (std::vector<std::string>{"A1=Leistungsverzeichnis",
                                                   "X1=KX_SKIPS",
                                                   "X2=0",
                                                   "A5= 1",
                                                   "B5=Beleuchtung",
                                                   "A7= 1. 0.  10 ",
                                                   "B7=Einbauleuchte LED 1x20W",
                                                   "C7=12",
                                                   "D7=St",
                                                   "E7=85.5",
                                                   "F7=1026",
                                                   "A8= 1. 0.  20 ",
                                                   "B8=Notleuchte mit Piktogramm",
                                                   "C8=4",
                                                   "D8=St",
                                                   "E8=120",
                                                   "F8=480",
                                                   "A10= 1",
                                                   "B10=Summe",
                                                   "F10=1506",
                                                   "A12= 2",
                                                   "B12=Steckdosen und Schalter",
                                                   "A14= 2. 0.  10 ",
                                                   "B14=Schutzkontaktsteckdose 2fach",
                                                   "C14=36",
                                                   "D14=St",
                                                   "E14=14.2",
                                                   "F14=511.2",
                                                   "A15= 2. 0.  20 ",
                                                   "B15=Serienschalter",
                                                   "C15=18",
                                                   "D15=St",
                                                   "E15=11.75",
                                                   "F15=211.5",
                                                   "A16= 2. 0.  30 ",
                                                   "B16=Mantelleitung NYM-J 3x1,5",
                                                   "C16=420",
                                                   "D16=m",
                                                   "E16=1.35",
                                                   "F16=567",
                                                   "A18= 2",
                                                   "B18=Summe",
                                                   "F18=1289.7"}))
        << out.out;
    // Sheet 2: the first-level titles, the net total, the VAT of the base
    // revision (0 %) and the gross total.
    EXPECT_EQ(sheets[1],
              (std::vector<std::string>{"A1=Zusammenstellung", "X1=KX_SKIPS", "X2=0", "A5= 1", "B5=Beleuchtung",
                                        "C5=1506", "A6= 2", "B6=Steckdosen und Schalter", "C6=1289.7",
                                        "B7=Summe ohne Umsatzsteuer", "C7=2795.7", "B8=zzgl. 0.00 % Umsatzsteuer",
                                        "C8=0", "B9=Summe einschl. Umsatzsteuer", "C9=2795.7"}))
        << out.out;
    // The title in both page headers; sheet 2 numbers its pages on from sheet 1.
    const auto headers = readback::lines(out.out, "header ");
    // Without this count an empty list would pass the loop below unchecked.
    ASSERT_EQ(headers.size(), 2u) << out.out;
    for (const auto& h : headers) EXPECT_NE(h.find("Leistungsverzeichnis Angebot"), std::string::npos) << h;
    // The 2 fits a first sheet that fills a single page.
    EXPECT_NE(out.out.find("firstpage 2 True"), std::string::npos) << out.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
