// "Panel Schedules ..." of the result manager in the running program (US
// edition): the panel selection on the demo's power system, the print
// options and the format file of the master data write
// "Panel_Schedule.xlsx" with a sheet for the demo panel, its header and its
// slot cells, the lighting circuit's load from the lights its cables supply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "common/numtext.h"
#include "platform/office/xlsx.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// A word of a printed page and where it stands, in points.
struct Word {
    double x0, y0, x1, y1;
    std::string text;
};

// The words of every page of a PDF, as pdftotext places them.
std::vector<std::vector<Word>> pageWords(const std::string& pdf) {
    const auto r = readback::runTool({"pdftotext", "-bbox", pdf, "-"});
    std::vector<std::vector<Word>> pages;
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::size_t at = 0;
    while ((at = r.out.find("<page ", at)) != std::string::npos) {
        const std::size_t end = std::min(r.out.find("</page>", at), r.out.size());
        const std::string page = r.out.substr(at, end - at);
        pages.emplace_back();
        for (std::sregex_iterator it(page.begin(), page.end(), word), stop; it != stop; ++it)
            pages.back().push_back({num::val((*it)[1].str()), num::val((*it)[2].str()), num::val((*it)[3].str()),
                                    num::val((*it)[4].str()), (*it)[5]});
        at = end;
    }
    return pages;
}

// The schedule as LibreOffice prints it: one page wide (a page per sheet), no
// word smaller than 8 point (a word's box is 1.3 times its size), and every
// number of the slot rows under the heading of its column, both ending at the
// same place.
void expectOnePageWideWithHeadingsOverNumbers(const std::string& book, const stdfs::path& folder, int sheets) {
    const std::string pdf = readback::convertWithCalc(book, "pdf", folder);
    ASSERT_FALSE(pdf.empty()) << book;
    const auto pages = pageWords(pdf);
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(sheets)) << pdf;
    static const std::regex number(R"(^-?\d+(\.\d+)?$)");
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto& words = pages[p];
        double smallest = 1e9;
        for (const auto& w : words) smallest = std::min(smallest, (w.y1 - w.y0) / 1.3);
        EXPECT_GE(smallest, 8.0) << "page " << p + 1;
        // The heading row: the line of "Description".
        const auto description = std::find_if(words.begin(), words.end(),
                                              [](const Word& w) { return w.text == "Description"; });
        ASSERT_NE(description, words.end()) << "page " << p + 1;
        const double top = description->y0;
        std::vector<Word> headings;
        for (const auto& w : words)
            if (w.y0 >= top - 1 && w.y0 < top + 25) headings.push_back(w);
        // The headings' first line, one word a column: none touches the next.
        std::vector<Word> line;
        for (const auto& h : headings)
            if (std::abs(h.y0 - top) < 1) line.push_back(h);
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.x0 < b.x0; });
        for (std::size_t k = 1; k < line.size(); ++k)
            EXPECT_GE(line[k].x0 - line[k - 1].x1, 3.0)
                << line[k - 1].text << " touches " << line[k].text << ", page " << p + 1;
        int numbers = 0;
        for (const auto& w : words) {
            if (w.y0 < top + 25 || !std::regex_match(w.text, number)) continue;
            ++numbers;
            // The heading's line nearest above it whose width it shares.
            const Word* over = nullptr;
            for (const auto& h : headings)
                if (h.x0 < w.x1 && w.x0 < h.x1 && (!over || h.y0 > over->y0)) over = &h;
            ASSERT_NE(over, nullptr) << w.text << " at " << w.x0 << " stands under no heading, page " << p + 1;
            EXPECT_NEAR(over->x1, w.x1, 1.5) << w.text << " under " << over->text << ", page " << p + 1;
        }
        EXPECT_GT(numbers, 0) << "page " << p + 1;
    }
}

TEST(ProgramPanelSchedules, SelectionOptionsAndFormatFileWriteTheDemoPanelsSheet) {
    Program p("panelschedules", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string format = p.layout().data() + "/METADATA/US42.PSF";
    ASSERT_TRUE(stdfs::exists(format));
    // The outputs need a drawing in the result manager's list.
    p.setScript(std::string(kChooseDemo) + "file " + demo + "/IN-0001.TDB\n" +
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBGL_BSF\n"
                "dialog PANELSELECTDIALOG\n"
                "  show CBSYSTEM\n"
                "  show LVPANELS\n"
                "  show PBOK\n"
                "  press PBOK\n"
                "dialog PANELPRINTOPTIONSDIALOG\n"
                "  set SLEREVISION \"  B  \"\n"
                "  set DATESTART 03/05/2026\n"
                "  press PBOK\n"
                "file " +
                format + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The selection showed the power system and its panel, OK enabled.
    std::vector<std::vector<std::string>> controls;
    for (const auto& c : p.shown("control"))
        if (c.at(1) == "PANELSELECTDIALOG") controls.push_back(c);
    ASSERT_EQ(controls.size(), 3u) << dump(p);
    EXPECT_NE(controls[0].at(3).find("Power"), std::string::npos) << dump(p);
    EXPECT_NE(controls[1].at(3).find("LP-1"), std::string::npos) << dump(p);
    EXPECT_EQ(std::find(controls[2].begin(), controls[2].end(), "disabled"), controls[2].end()) << dump(p);
    // The format file asked for in the master data.
    const auto files = p.shown("file");
    ASSERT_FALSE(files.empty()) << dump(p);
    EXPECT_EQ(unescape(files.back().at(3)), p.layout().data() + "/METADATA") << dump(p);
    // The circuits are collected: no notice of a missing step.
    for (const auto& b : p.shown("box")) EXPECT_NE(unescape(b.at(2)), "This step is not available yet.") << dump(p);

    const std::string book = demo + "/Panel_Schedule.xlsx";
    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    EXPECT_EQ(readback::lines(out.out, "sheet "), std::vector<std::string>{"sheet LP_1"}) << out.out;
    // The page header dates the schedule like its date cell: the options'
    // date in the edition's form (month/day/year), not the spreadsheet's own.
    EXPECT_NE(out.out.find("header Panel Schedule||03/05/26\n"), std::string::npos) << out.out;
    // Numbers arrive as numbers; the date as a date, shown in the edition's form.
    for (const char* cell :
         {"cell A1|s|Panel Schedule|", "cell C2|s|LP-1|", "cell C4|s|208, 3ph 120, 1ph|", "cell C5|n|80|",
          "cell C6|s|Office building|", "cell C7|s|B|", "cell M2|n|0|", "cell M7|d|2026-03-05 00:00:00|MM\\/DD\\/YY|",
          // Slot 1: the 20 A breaker of the lighting circuit with its load
          // description, and its load: the two office lights its cables
          // supply (20 W + 58 W), 0.65 A at 120 V.
          "cell A10|s|Office lights|", "cell B10|s|Lighting|", "cell C10|s|20A|", "cell D10|n|1|", "cell E10|n|78|",
          "cell F10|n|0.65|",
          // The headings name the units: the load in watts, the current in amperes.
          "cell E9|s|Load\\n[W]|", "cell F9|s|Amps\\n[A]|", "cell J9|s|Load\\n[W]|", "cell I9|s|Amps\\n[A]|",
          // Slot 2 is empty.
          "cell L10|s|-|", "cell K10|s|-|", "cell J10|s|-|", "cell I10|s|-|"})
        EXPECT_NE(out.out.find(cell), std::string::npos) << cell << "\n" << out.out;
    // The form's columns fit what the panel put in them.
    tamo::office::Workbook wb;
    ASSERT_TRUE(wb.load(book));
    ASSERT_TRUE(wb.columnWidth("B").has_value());
    EXPECT_GE(*wb.columnWidth("A"), 14.0);
    expectOnePageWideWithHeadingsOverNumbers(book, p.layout().root + "/printed", 1);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The UK edition's demo panel is fed at 230/400 V: the same lights' 78 W
// are 0.34 A on their phase (as the phase loading computes them), the load
// printed in kilowatts under a heading that says so.
TEST(ProgramPanelSchedules, TheUkScheduleIsAt230VoltsWithItsLoadInKilowatts) {
    Program p("panelschedulesuk", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string format = p.layout().data() + "/METADATA/US42.PSF";
    ASSERT_TRUE(stdfs::exists(format));
    p.setScript(std::string(kChooseDemo) + "file " + demo + "/IN-0001.TDB\n" +
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBGL_BSF\n"
                "dialog PANELSELECTDIALOG\n"
                "  press PBOK\n"
                "dialog PANELPRINTOPTIONSDIALOG\n"
                "  press PBOK\n"
                "file " +
                format + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(785)) << dump(p);
    const std::string book = demo + "/Panel_Schedule.xlsx";
    ASSERT_TRUE(stdfs::exists(book)) << dump(p);
    const auto out = readback::openpyxl(book);
    ASSERT_EQ(out.status, 0) << out.out;
    for (const char* cell :
         {"cell C4|s|400, 3ph 230, 1ph|", "cell A10|s|Office lights|", "cell E10|n|0.08|", "cell F10|n|0.34|",
          "cell E9|s|Load\\n[kW]|", "cell F9|s|Amps\\n[A]|", "cell J9|s|Load\\n[kW]|"})
        EXPECT_NE(out.out.find(cell), std::string::npos) << cell << "\n" << out.out;
    EXPECT_EQ(out.out.find("208"), std::string::npos) << out.out;
    expectOnePageWideWithHeadingsOverNumbers(book, p.layout().root + "/printed", 1);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
