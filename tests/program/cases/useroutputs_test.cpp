// The workbooks a user takes away from the result manager, in each edition:
// each output's button on the demo project, its dialogs answered, the output
// dialog's entry picked and ">> Excel" pressed. Each workbook is read back
// with openpyxl (its headings in the edition's language, numbers stored as
// numbers, no header placeholder left, a file name of its own) and converted
// by LibreOffice headless, its first page kept as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "common/date.h"
#include "platform/office/xlsx.h"
#include "tests/program/demotour.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

struct Output {
    std::string button;              // of the result manager, or "command NAME" for a main-window command
    std::string before;              // the dialogs the button asks before the output dialog
    std::string entry;               // of the output dialog's list
    std::string file;                // written into the project
    std::vector<std::string> facts;  // lines the read-back must hold
};

struct Edition {
    std::string code;
    std::vector<Output> outputs;
    // Texts of the other language that must not stand in any cell, sheet name or header.
    std::vector<std::string> foreign;
};

constexpr const char* kCableOptions = "dialog OXMKABZLDIALOG\n  press PBOK\n";
constexpr const char* kRoomBook = "dialog OXMRBDIALOG\n  press PBOBMARKALL\n  press PBOK\n";
constexpr const char* kSystem = "dialog OSYSTEMPICKSYSTEMDIALOG\n  press PBOK\n";
// The energy analysis keeps its English name in every edition.
constexpr const char* kEnergy =
    "dialog OXMRBDIALOG\n  press PBOBMARKALL\n  press PBOK\ndialog OXEAPRINTDIALOG\n  press PBOK\n";
// Today as the edition prints a date: day.month.year in the German
// edition, day/month/year in the UK, month/day/year in the US.
std::string todayIn(const std::string& edition) {
    const Date d = Date::today();
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    if (edition == "DE") return two(d.day()) + "." + two(d.month()) + "." + two(d.year() % 100);
    if (edition == "UK") return two(d.day()) + "/" + two(d.month()) + "/" + two(d.year() % 100);
    return two(d.month()) + "/" + two(d.day()) + "/" + two(d.year() % 100);
}

// Its headings are the edition's, with the units of its figures: square
// feet where the US demo's drawings are in feet; its page header dates in
// the edition's form.
Output energyAnalysis(const std::string& edition) {
    if (edition == "DE")
        return {"PBEA",
                kEnergy,
                "Energy Analysis",
                "Energy Analysis.xlsx",
                {"|Energieanalyse|" + todayIn(edition) + "\n", "cell A1|s|Energieanalyse|", "cell C4|s|Fläche [m²]|",
                 "cell F4|s|Beleuchtungslast [W]|", "cell H4|s|Beleuchtung [W/m²]|", "cell F5|n|116|"}};
    const std::string area = edition == "US" ? "ft²" : "m²";
    return {"PBEA",
            kEnergy,
            "Energy Analysis",
            "Energy Analysis.xlsx",
            {"|Energy Analysis|" + todayIn(edition) + "\n", "cell A1|s|Energy Analysis|",
             "cell C4|s|Area [" + area + "]|", "cell F4|s|Lighting load [W]|",
             "cell H4|s|Lighting load [W/" + area + "]|", "cell F5|n|116|"}};
}
// The drawing-number register's list: "-> Excel" in its dialog.
constexpr const char* kRegister = "dialog DWGLISTDIALOG\n  press PBEXCEL\n  press PBCLOSE\n";
constexpr const char* kCables = "box 6 Kabelmassen\nbox 6 cable quantities\n";

Edition german() {
    return {"DE",
            {{"PBSTKL",
              kCables,
              "Stückliste",
              "Stueckliste.xlsx",
              {"sheet Tabelle1", "cell A3|s|Bezeichnung|", "cell E3|s|Menge [Stk/m]|"}},
             {"PBSTKL",
              kCables,
              "Stückliste mit Produkt",
              "Stueckliste_Produkt.xlsx",
              {"cell A1|s|Stückliste mit Produkt|", "cell G3|s|Produkt|"}},
             {"PBKABZL",
              kCableOptions,
              "Kabelzugliste",
              "Kabelzugliste.xlsx",
              {"sheet Kabeltypen", "cell M3|s|Länge [m]|"}},
             {"PBGL",
              kCableOptions,
              "Geräteliste",
              "Geraeteliste.xlsx",
              {"sheet Stromkreise", "cell A5|s|UV-EG|", "cell H5|n|58|"}},
             {"PBRB",
              kRoomBook,
              "Raumbuch",
              "Raumbuch.xlsx",
              {"cell A1|s|Raumbuch|", "cell F3|s|Anschlusswert (Verteiler: Stromkreise) [W]|"}},
             {"PBLINKS",
              kSystem,
              "Steigetrassen",
              "Steigetrassen.xlsx",
              {"cell A3|s|Ebene|", "cell D3|s|Nach Ebene|", "cell G3|s|Anzahl|"}},
             energyAnalysis("DE"),
             {"command ZVEVENT",
              kRegister,
              "Zeichnungsnummern",
              "Zeichnungsliste.xlsx",
              {"cell A3|s|Z-Nr.|", "cell A4|s|1001-IN-0001|", "cell D4|d|2024-05-10 00:00:00|", "cell F4|n|2|"}},
             // The list with status under a name of its own: it no longer replaces the one above.
             {"command ZVEVENT",
              kRegister,
              "Zeichnungsnummern mit Status",
              "Zeichnungsliste-Status.xlsx",
              {"cell A3|s|Z-Nr.|", "cell A4|s|1001-IN-0001|", "cell D4|d|2024-05-10 00:00:00|", "cell J4|s|x|"}},
             // The printed sheet filled from the data sheet, the symbols' pictures in the workbook.
             {"PBSTKL",
              kCables,
              "Stückliste mit Symbolen",
              "Stueckliste_Sym.xlsx",
              {"sheet Tabelle1", "cell B3|s|Bezeichnung|", "cell B5|s|Deckenleuchte|", "cell D5|n|2|", "cell D6|n|1|",
               "sheet Daten", "cell A2|s|S|", "picture xl/drawings/drawing1.xml 0 4 "}}},
            {"<<", "!L", "Bill of materials"}};
}

Edition english(const std::string& code) {
    // The US demo's lengths are feet, and its headings say so.
    const std::string metre = code == "US" ? "ft" : "m";
    return {code,
            {{"PBSTKL",
              kCables,
              "Bill of materials",
              "Bill of materials.xlsx",
              {"cell A1|s|Bill of materials|", "cell A3|s|Description|", "cell E3|s|Quantity [pcs/" + metre + "]|"}},
             {"PBKABZL",
              kCableOptions,
              "Cable run list",
              "Cable run list.xlsx",
              {"sheet Cable types", "cell M3|s|Length [" + metre + "]|"}},
             {"PBGL",
              kCableOptions,
              "Device list",
              "Device list.xlsx",
              {"sheet Circuits", "cell A3|s|Board|", "cell H5|n|58|"}},
             {"PBRB",
              kRoomBook,
              "Room book",
              "Room book.xlsx",
              {"cell A1|s|Room book|", "cell F3|s|Load (board: its circuits) [W]|"}},
             {"PBLINKS",
              kSystem,
              "Riser routes",
              "Riser routes.xlsx",
              {"cell A3|s|Level|", "cell D3|s|To level|", "cell G3|s|Count|"}},
             energyAnalysis(code),
             {"command ZVEVENT",
              kRegister,
              "Drawing numbers",
              "Drawing list.xlsx",
              {"cell A3|s|Dwg no.|", "cell A4|s|1001-IN-0001|", "cell D4|d|2024-05-10 00:00:00|", "cell F4|n|2|"}},
             {"command ZVEVENT",
              kRegister,
              "Drawing numbers with status",
              "Drawing list with status.xlsx",
              {"cell A3|s|Dwg no.|", "cell A4|s|1001-IN-0001|", "cell D4|d|2024-05-10 00:00:00|", "cell J4|s|x|"}},
             {"PBSTKL",
              kCables,
              "Bill of materials with product",
              "Bill of materials with product.xlsx",
              {"sheet Sheet1", "cell A1|s|Bill of materials with product|", "cell G3|s|Product|", "cell E5|n|2|",
               "cell E6|n|1|"}},
             {"PBSTKL",
              kCables,
              "Bill of materials with symbols",
              "Bill of materials with symbols.xlsx",
              {"sheet Sheet1", "cell B3|s|Description|", "cell D5|n|2|", "cell D6|n|1|", "sheet Data", "cell A1|s|Tag|",
               "cell A2|s|S|", "picture xl/drawings/drawing1.xml 0 4 "}}},
            {"<<",
             "!L",
             "Tabelle",
             "Stückliste",
             "Bezeichnung",
             "Menge",
             "Verteiler",
             "Linie",
             "Länge",
             "Gesamt",
             "Kabeltypen",
             "Stromkreise",
             "Raumbuch",
             "Anschlusswert",
             "Steigetrassen",
             "Geräteliste",
             "Kabelzugliste",
             "Daten",
             "Kennung",
             "Wert",
             "Produkt",
             "Symbolen"}};
}

// The faults a read-back shows, empty when the workbook is as a user should get it.
std::vector<std::string> faultsOf(const std::string& readBack, const Output& o, const Edition& e) {
    std::vector<std::string> faults;
    for (const auto& fact : o.facts)
        if (readBack.find(fact) == std::string::npos) faults.push_back("missing: " + fact);
    // A decimal stored as text drops out of sums and ignores its format.
    static const std::regex numberText(R"(^cell [A-Z]+\d+\|s\|-?(\d+\.\d+|\d+(\.\d+)?[eE][+-]?\d+)\|)");
    for (const auto& line : readback::lines(readBack, "cell "))
        if (std::regex_search(line, numberText)) faults.push_back("a number stored as text: " + line);
    for (const auto& line : readback::lines(readBack, "header "))
        if (line.find('$') != std::string::npos) faults.push_back("placeholder left: " + line);
    for (const auto& prefix : {"cell ", "sheet ", "header "})
        for (const auto& line : readback::lines(readBack, prefix))
            for (const auto& word : e.foreign)
                if (line.find(word) != std::string::npos) faults.push_back("not in the edition's language: " + line);
    return faults;
}

void runEdition(const Edition& e) {
    Program p("useroutputs" + e.code, e.code);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    std::set<std::string> names;
    std::vector<std::string> books;
    // An English project's data are English: its data language, as the user
    // picks it under "Datensprache".
    p.setScript(std::string(kChooseDemo) + "dialog OYLANGDIALOG\n  show LBLANG\n  set LBLANG English\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    if (e.code != "DE") {
        ASSERT_TRUE(p.cad().command("OYLANGEVENT")) << dump(p);
    }
    for (const Output& o : e.outputs) {
        SCOPED_TRACE(e.code + " " + o.entry);
        ASSERT_TRUE(names.insert(o.file).second) << "two outputs share " << o.file;
        stdfs::remove(demo + "/" + o.file);
        const bool command = o.button.rfind("command ", 0) == 0;
        p.setScript(o.before + "dialog OXREPORTSDIALOG\n  show LBREPS\n  set LBREPS \"" + o.entry +
                    "\"\n  press PBOK\n" + "file " + demo + "/IN-0001.TDB\n" +
                    "dialog OXMDIALOG\n  press PBADD\n  press " + o.button + "\n" +
                    // The energy analysis leaves the manager open; the lists close it.
                    (o.button == "PBEA" ? "  press PBCLOSE\n" : ""));
        stdfs::remove(demo + "/DEFAULT.OXM");
        if (command) {
            ASSERT_TRUE(p.cad().command(o.button.substr(8))) << dump(p);
        } else {
            ASSERT_TRUE(p.service(785, 60000)) << dump(p);
        }
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        const std::string book = demo + "/" + o.file;
        ASSERT_TRUE(stdfs::exists(book)) << dump(p);
        const auto out = readback::openpyxl(book);
        ASSERT_EQ(out.status, 0) << out.out;
        EXPECT_EQ(faultsOf(out.out, o, e), std::vector<std::string>{}) << out.out;
        books.push_back(book);
    }
    // Each workbook as LibreOffice shows it, all in one start, beside the
    // run's pictures, where a caller's picture folder keeps them.
    const stdfs::path converted = stdfs::absolute(p.pictureDir()) / "converted";
    const auto pdfs = readback::convertAllWithCalc(books, "pdf", converted);
    for (std::size_t i = 0; i < books.size(); ++i) {
        ASSERT_FALSE(pdfs[i].empty()) << books[i];
        EXPECT_TRUE(readback::firstPagePicture(pdfs[i], (converted / stdfs::path(books[i]).stem()).string()))
            << pdfs[i];
    }
    // No file was named by the translator's stand-in.
    for (const auto& entry : stdfs::directory_iterator(demo))
        EXPECT_EQ(entry.path().filename().string().find("<<"), std::string::npos) << entry.path();
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramUserOutputs, GermanWorkbooks) { runEdition(german()); }
TEST(ProgramUserOutputs, UsWorkbooks) { runEdition(english("US")); }
TEST(ProgramUserOutputs, UkWorkbooks) { runEdition(english("UK")); }

// The tour's read-back of every printed page and every cell as shown
// (tests/program/checkdocuments.py), on small workbooks: one that prints a
// helper mark on a page of its own and is wider than its page, a cut cell
// text, an address that lost its leading zero, the installation's path; and
// the same workbook as it should be, without a finding.
void pageAndCellChecksCatchFaults() {
    testsupport::TempFolder dir("pagecheck");
    auto book = [&](const std::string& name, bool good) {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Sheet1")));
        office::CellFormat number;
        number.numberFormat = "0.00";
        office::CellFormat text;
        text.numberFormat = "@";
        ASSERT_TRUE(wb.setCell("A", 1, "Cable types"));
        ASSERT_TRUE(wb.setCell("A", 5, "NYM-J 3x1,5"));
        ASSERT_TRUE(wb.setCell("B", 5, "141.77", number));
        ASSERT_TRUE(wb.setCell("A", 13, "Address"));
        ASSERT_TRUE(wb.setCell("B", 13, good ? "01001" : "1001", good ? text : office::CellFormat{}));
        ASSERT_TRUE(wb.setCell("C", 13, good ? "SYMLIBS/002/DL1_40.BMP" : "/opt/demo/data/SYMLIBS/002/DL1_40.BMP"));
        ASSERT_TRUE(wb.setCell("X", 1, "KX_SKIPS", text));
        ASSERT_TRUE(wb.setCell("X", 2, "0", text));
        if (good) {
            ASSERT_TRUE(wb.setColumnWidth("A", 14));
            ASSERT_TRUE(wb.setColumnWidth("C", 26));
            ASSERT_TRUE(wb.hideColumn("X"));
            ASSERT_TRUE(wb.setPrintArea("A1:C13"));
        }
        ASSERT_TRUE(wb.save(dir.file(name)));
    };
    book("Bad.xlsx", false);
    book("Good.xlsx", true);
    testsupport::writeAll(dir.file("manifest.txt"),
                          "Cable types\t" + dir.file("Bad.xlsx") + "\nCable types\t" + dir.file("Good.xlsx") + "\n");
    testsupport::writeAll(dir.file("check.py"), tour::kCheckDocumentsScript);
    testsupport::writeAll(dir.file("checkacross.py"), tour::kCheckAcrossScript);
    const harness::ToolRun run = harness::runTool(
        {"/usr/bin/python3", dir.file("check.py"), "UK", dir.file("out"), dir.file("manifest.txt")});
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0) << out;
    for (
        const char* finding :
        {"problem\tBad.xlsx\tpage 2 prints the helper mark KX_SKIPS",
         "problem\tBad.xlsx\tthe sheet Sheet1 prints 2 pages wide",
         "problem\tBad.xlsx\t1 cell texts are cut by their column, e.g. Sheet1!A5 'NYM-J 3x1,5'",
         "problem\tBad.xlsx\t1 addresses or numbers are stored as numbers and lose their leading zeros, e.g. Sheet1!B13 1001",
         "problem\tBad.xlsx\t1 cells hold an absolute path, e.g. Sheet1!C13 '/opt/demo/data/SYMLIBS/002/DL1_40.BMP'",
         "problem\tBad.xlsx\tpage 1 prints the absolute path /opt/demo/data/SYMLIBS/002/DL1_40.BMP",
         "ok\tGood.xlsx\tLibreOffice prints 1 page"})
        EXPECT_NE(out.find(finding), std::string::npos) << finding << "\n" << out;
    EXPECT_EQ(out.find("problem\tGood.xlsx"), std::string::npos) << out;
}

// The read-back's checks themselves: each fault a user would meet is caught.
TEST(ProgramUserOutputs, ReadBackCatchesWhatAUserWouldMeet) {
    const Edition e = english("US");
    const Output& o = e.outputs[0];
    const std::string good =
        "sheet Sheet1\nheader Demo|Bill of materials|01.01.2027\n"
        "cell A1|s|Bill of materials|\ncell A3|s|Description|\ncell E3|s|Quantity [pcs/ft]|\n"
        "cell E5|n|141.77|\n";
    EXPECT_TRUE(faultsOf(good, o, e).empty());
    struct Case {
        std::string from, to;
    } cases[] = {{"cell E5|n|141.77|", "cell E5|s|141.76999999999998|"},
                 {"header Demo|", "header $PB$|"},
                 {"cell A3|s|Description|", "cell A3|s|Bezeichnung|"},
                 {"cell E3|s|Quantity [pcs/ft]|", "cell E3|s|Qty|"},
                 {"cell E5|n|141.77|", "cell E5|s|6.1e-05|"}};
    for (const auto& c : cases) {
        std::string bad = good;
        bad.replace(bad.find(c.from), c.from.size(), c.to);
        EXPECT_FALSE(faultsOf(bad, o, e).empty()) << c.to;
    }
    pageAndCellChecksCatchFaults();
}

}  // namespace
}  // namespace tamo::harness
