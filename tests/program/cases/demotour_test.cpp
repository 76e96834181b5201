// The demo tour (tests/program/demotour.h), as scripts/run shows it, on a
// fresh demo installation with no set-up of its own, in each edition: every
// step does what it should, every dialog leaves its picture, the program
// still serves at the end and service 790 ends it; every file the tour wrote
// reads back with dbfdump, and every document the tour wrote passed its
// read-back (openpyxl, python-docx, the GAEB reader, LibreOffice headless).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/office/xlsx.h"
#include "tests/program/demotour.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Runs a tool with its arguments; its exit status and output.
std::pair<int, std::string> runTool(const std::vector<std::string>& words) {
    const harness::ToolRun run = harness::runTool(words);
    return {run.exitCode(), run.output};
}

// What each file the tour writes must hold of the demo's data, by its name:
// the demo's own texts in its data language, English in the English editions.
std::map<std::string, std::vector<std::string>> tourHolds(const std::string& edition) {
    const bool de = edition == "DE";
    const std::string light = de ? "Leuchte Büro" : "Office light", line = de ? "Beleuchtung EG L1" : "Lighting GF L1",
                      hall = de ? "Eingangshalle" : "Entrance hall", office3 = de ? "Büro 3" : "Office 3",
                      feeder = de ? "Zuleitung UV-OG-001" : "Feeder DB-UF-001";
    return {
        {"in-0001.TDB", {"1A4", "1A5", light}},
        {"CMDATA.DBF", {"\"1A5\""}},
        {"OXSTKL.DBF", {"00201010001", "NYM-J 3x1,5"}},
        {"OXKL.DBF", {line, "IN-0001"}},
        {"GL.DBF", {"00201010001", hall}},
        {"GLS.DBF", {line}},
        {"OXRZ.DBF", {hall, office3, "IN-0002"}},
        // The recessed lights of both floors, on the position their materials name.
        {"1__KXMA.DBF", {"01  0010", "1A2", "3A0"}},
        // The feeder of UV-OG goes up the shaft: one riser section, from the
        // ground floor's raceway (the lower OZ first).
        {"OXL.DBF", {"\"010101\"", "\"" + feeder + "\" \"NYY-J\" \"5x10\""}},
        // In the CAD side's code page: the text's tag only.
        {"OXICAD.IPC", {"0002|1A4", "0002|1A5", "0370|"}},
        {"CSSGEN.DB", {"COMMAND=INSERT", "PCODE=RKS-300-S"}},
        // The drawings by their files' names on disk.
        {"DEFAULT.OXM", {"in-0001.TDB", "in-0002.TDB"}},
        // The J8 unit and asset tables of the room book's output dialog.
        {"LBROWSE.DBF", {"[structure]"}},
        {"ABROWSE.DBF", {"[structure]"}},
    };
}

// The fewest documents a user takes away from the tour, by edition.
std::size_t fewestDocuments(const std::string& edition) { return edition == "DE" ? 15 : 12; }

class ProgramDemoTour : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramDemoTour, RunsFromStartToEndAndEveryOutputReadsBack) {
    const std::string edition = GetParam();
    Program p("demotour-" + edition, edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(p.start()) << p.problem();
    std::ostringstream printed;
    const tour::Result r = tour::run(p, printed);
    EXPECT_TRUE(r.ok()) << printed.str() << dump(p);

    // Every step that opens a dialog shows it, with its picture.
    std::set<std::string> dialogs;
    for (const auto& s : r.steps)
        for (const auto& d : s.shown) {
            if (d.kind == "dialog") dialogs.insert(d.name);
            // Every caption in the edition's language: no text without its term.
            EXPECT_EQ(d.caption.find("<<untranslated>>"), std::string::npos) << s.title << ": " << d.name;
            ASSERT_FALSE(d.picture.empty()) << s.title << ": " << d.name;
            EXPECT_GT(stdfs::file_size(d.picture), 1000u) << d.picture;
        }
    std::set<std::string> expected{
        "DWGXMANDIALOG",        "OXSLPICKDIALOG",  "OXPROPDIALOG",   "OXCMDIALOG",
        "OXCMCABLEPROPSDIALOG", "OXMDIALOG",       "OXMKABZLDIALOG", "OSYSTEMPICKSYSTEMDIALOG",
        "OXMRBDIALOG",          "OXREPORTSDIALOG", "DWGLISTDIALOG",  "LVDIALOG",
        "KXREPORTDIALOG",       "VOLTAGEDIALOG"};
    // The take-off (German edition) ends in the GAEB export dialog; the
    // German edition prints the bill through Word, the US one has panel schedules.
    if (edition == "DE") expected.insert({"KXGAEBOUTDIALOG", "LVPDIALOG"});
    if (edition == "US") expected.insert({"PANELSELECTDIALOG", "PANELPRINTOPTIONSDIALOG"});
    for (const auto& d : expected) EXPECT_TRUE(dialogs.count(d)) << d << "\n" << printed.str();

    // Every document a user takes away, each of its own name, read back by the tour.
    const auto documents = r.documents();
    std::set<std::string> names;
    for (const auto& d : documents) {
        names.insert(d.path);
        EXPECT_GT(d.size, 0u) << d.path;
    }
    EXPECT_GE(names.size(), fewestDocuments(edition)) << printed.str();
    // The outputs whose report comes later say so in their box.
    int later = 0;
    for (const auto& s : r.steps) later += s.reportLater ? 1 : 0;
    // None: the take-off's export and the lists have their dialogs.
    EXPECT_EQ(later, 0) << printed.str();
    p.keepPictures();

    // Still serving, then service 790 ends it.
    auto c = p.cad().client().property("cApplicationName");
    EXPECT_TRUE(c.wait(10000) && !c.isError()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // Read back, now that no program holds the tables.
    std::set<std::string> seen;
    const auto holds = tourHolds(edition);
    for (const auto& o : r.outputs()) {
        const std::string name = stdfs::path(o.path).filename().string();
        const std::string& key = name;
        ASSERT_TRUE(holds.count(key)) << "an output the case does not know: " << o.path;
        seen.insert(key);
        std::string text;
        if (o.rows >= 0) {
            const auto [status, out] = runTool({std::string(TAMO_BINARY_DIR) + "/tools/dbfdump/dbfdump", o.path});
            ASSERT_EQ(status, 0) << o.path << "\n" << out;
            EXPECT_NE(out.find("record_count " + std::to_string(o.rows) + "\n"), std::string::npos)
                << o.path << " as the tour printed it: " << o.rows << " rows\n"
                << out;
            text = out;
        } else {
            text = testsupport::readAll(o.path);
        }
        for (const auto& want : holds.at(key))
            EXPECT_NE(text.find(want), std::string::npos) << o.path << " lacks " << want << "\n" << text;
    }
    EXPECT_EQ(seen.size(), holds.size() - (edition == "DE" ? 0 : 1)) << printed.str();

    // An English edition's documents give the German edition's figures: a
    // German tour beside it, every document compared figure by figure.
    if (edition == "DE") return;
    Program german("demotour-" + edition + "-DE", "DE");
    ASSERT_TRUE(german.laidOut()) << german.problem();
    ASSERT_TRUE(german.start()) << german.problem();
    std::ostringstream germanPrinted;
    (void)tour::run(german, germanPrinted);
    EXPECT_TRUE(german.end()) << german.problem();
    std::string differences;
    for (const auto& d : tour::compareEditions(german.layout().root, p.layout().root, edition)) differences += d + "\n";
    EXPECT_EQ(differences, "");
}

// The tour's read-back itself, on small workbooks holding faults a user met:
// a current in exponent notation stored as text, currents of a load in kW
// divided as watts, loads in kW where watts belong, a bill with symbols whose
// pictures are only paths.
TEST(ProgramDemoTourReadBack, CatchesSmallCurrentsAndSymbolPicturesLeftAsPaths) {
    testsupport::TempFolder dir("tourcheck");
    {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Sheet1")));
        office::CellFormat number;
        number.numberFormat = "0.00";
        ASSERT_TRUE(wb.setCell("E", 3, "Current [A]"));
        ASSERT_TRUE(wb.setCell("E", 5, "6.1e-05"));
        ASSERT_TRUE(wb.setCell("E", 6, "0.000394", number));
        ASSERT_TRUE(wb.setCell("E", 7, "1.009", number));
        ASSERT_TRUE(wb.save(dir.file("Phase.xlsx")));
    }
    {
        // A device list whose loads are kilowatts.
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Sheet1")));
        office::CellFormat number;
        number.numberFormat = "0.000";
        ASSERT_TRUE(wb.setCell("A", 5, "DB-GF"));
        ASSERT_TRUE(wb.setCell("G", 5, "Ceiling light"));
        for (const auto& [row, load] : {std::pair{5L, "0.058"}, {6L, "0.020"}, {7L, "0.232"}})
            ASSERT_TRUE(wb.setCell("H", row, load, number));
        ASSERT_GT(wb.copySheet(1, "Circuits"), 0);
        ASSERT_TRUE(wb.save(dir.file("Devices.xlsx")));
    }
    {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Sheet1")));
        office::CellFormat number;
        number.numberFormat = "0.00";
        ASSERT_TRUE(wb.setCell("A", 1, "Bill of materials with symbols"));
        ASSERT_TRUE(wb.setCell("B", 5, "Ceiling light"));
        ASSERT_TRUE(wb.setCell("C", 5, "5", number));
        ASSERT_TRUE(wb.setCell("B", 6, "Recessed light"));
        ASSERT_TRUE(wb.setCell("C", 6, "2", number));
        ASSERT_TRUE(wb.setCell("B", 7, "Linear light"));
        ASSERT_TRUE(wb.setCell("C", 7, "1", number));
        ASSERT_GT(wb.copySheet(1, "Data"), 0);
        ASSERT_TRUE(wb.selectSheet(2));
        wb.clearRange(1, "Z", 10);
        ASSERT_TRUE(wb.setCell("A", 2, "S"));
        ASSERT_TRUE(wb.setCell("B", 2, "/home/user/SYMLIBS/002/DL1_40.BMP"));
        ASSERT_TRUE(wb.save(dir.file("Symbols.xlsx")));
    }
    testsupport::writeAll(dir.file("manifest.txt"),
                          "Phase loading [A]\t" + dir.file("Phase.xlsx") + "\nBill of materials with symbols\t" +
                              dir.file("Symbols.xlsx") + "\nDevice list\t" + dir.file("Devices.xlsx") + "\n");
    testsupport::writeAll(dir.file("check.py"), tour::kCheckDocumentsScript);
    testsupport::writeAll(dir.file("checkacross.py"), tour::kCheckAcrossScript);
    const auto [status, out] = runTool(
        {"/usr/bin/python3", dir.file("check.py"), "UK", dir.file("out"), dir.file("manifest.txt")});
    ASSERT_EQ(status, 0) << out;
    for (const char* finding : {"problem\tPhase.xlsx\t1 numbers stored as text, e.g. Sheet1!E5 '6.1e-05'",
                                "problem\tPhase.xlsx\t1 currents below 10 mA, e.g. Sheet1!E6 0.000394",
                                "problem\tSymbols.xlsx\tshows 0 symbol pictures on its first sheet for the 1 "
                                "picture files it names",
                                "problem\tDevices.xlsx\tlacks the connected loads [W] 58, 20, 232 as numbers"})
        EXPECT_NE(out.find(finding), std::string::npos) << finding << "\n" << out;
    // The right current and the listed lights are no finding (a finding names
    // its cell as "Sheet1!E7"; the scratch folder's random name may hold "E7").
    EXPECT_EQ(out.find("!E7"), std::string::npos) << out;
    EXPECT_EQ(out.find("current [A] of the ground floor"), std::string::npos) << out;
    EXPECT_EQ(out.find("lists no"), std::string::npos) << out;
}

// A list that runs on at the legible scale shows its heading row on every
// further page, down and across, and its key column on every page across;
// one without print titles is a finding, one without its key column too.
TEST(ProgramDemoTourReadBack, RunOnPagesWithoutTheirHeadingRowAreFound) {
    testsupport::TempFolder dir("tourheading");
    const auto wide = [&](const std::string& file, bool titles, bool keys = true) {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Sheet1")));
        office::CellFormat number;
        number.numberFormat = "0.00";
        ASSERT_TRUE(wb.setCell("A", 1, "Wide list"));
        for (int col = 0; col < 14; ++col) {
            const std::string c(1, static_cast<char>('A' + col));
            ASSERT_TRUE(wb.setCell(c, 3, "Heading of column " + c + " [m]"));
            for (long row = 5; row < 95; ++row) ASSERT_TRUE(wb.setCell(c, row, std::to_string(row), number));
        }
        wb.autoFit();
        ASSERT_TRUE(wb.setFitToPageWidth(1));
        if (titles) ASSERT_TRUE(wb.setPrintTitles(1, 1, 3, keys ? 1 : 0, keys ? 1 : 0));
        ASSERT_TRUE(wb.save(dir.file(file)));
    };
    wide("Bare.xlsx", false);
    wide("Titled.xlsx", true);
    wide("Keyless.xlsx", true, false);
    testsupport::writeAll(dir.file("manifest.txt"), "Wide list\t" + dir.file("Bare.xlsx") + "\nWide list\t" +
                                                        dir.file("Titled.xlsx") + "\nWide list\t" +
                                                        dir.file("Keyless.xlsx") + "\n");
    testsupport::writeAll(dir.file("check.py"), tour::kCheckDocumentsScript);
    testsupport::writeAll(dir.file("checkacross.py"), tour::kCheckAcrossScript);
    const auto [status, out] = runTool(
        {"/usr/bin/python3", dir.file("check.py"), "UK", dir.file("out"), dir.file("manifest.txt")});
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("problem\tBare.xlsx\tthe sheet Sheet1 prints"), std::string::npos) << out;
    EXPECT_NE(out.find("its heading row (Heading of column A [m], Heading of column B [m], Heading of column C [m]) "
                       "not on pages 2,"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("problem\tTitled.xlsx\tthe sheet Sheet1"), std::string::npos) << out;
    EXPECT_NE(out.find("problem\tKeyless.xlsx\tthe sheet Sheet1 prints 3 pages wide without its key columns"),
              std::string::npos)
        << out;
}

// A column of lengths prints its numbers under each other; one stored as
// text stands left of the others on the page and is a finding there.
TEST(ProgramDemoTourReadBack, NumbersOfAColumnNotUnderEachOtherAreFound) {
    testsupport::TempFolder dir("tournumbers");
    const auto list = [&](const std::string& file, bool oneAsText) {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Sheet1")));
        office::CellFormat number;
        number.numberFormat = "0.00";
        number.right = true;
        ASSERT_TRUE(wb.setCell("A", 3, "Cable"));
        ASSERT_TRUE(wb.setCell("B", 3, "Method"));
        ASSERT_TRUE(wb.setCell("C", 3, "L [m]"));
        for (long row = 5; row < 9; ++row) {
            ASSERT_TRUE(wb.setCell("A", row, "NYM-J 3x1,5"));
            ASSERT_TRUE(wb.setCell("B", row, "Surface"));
            const std::string length = row == 6 ? "3.00" : "14.50";
            office::CellFormat text;
            text.numberFormat = "@";
            ASSERT_TRUE(wb.setCell("C", row, length, oneAsText && row == 6 ? text : number));
        }
        wb.autoFit();
        ASSERT_TRUE(wb.save(dir.file(file)));
    };
    list("Apart.xlsx", true);
    list("Aligned.xlsx", false);
    testsupport::writeAll(dir.file("manifest.txt"),
                          "Lengths\t" + dir.file("Apart.xlsx") + "\nLengths\t" + dir.file("Aligned.xlsx") + "\n");
    testsupport::writeAll(dir.file("check.py"), tour::kCheckDocumentsScript);
    testsupport::writeAll(dir.file("checkacross.py"), tour::kCheckAcrossScript);
    const auto [status, out] = runTool(
        {"/usr/bin/python3", dir.file("check.py"), "UK", dir.file("out"), dir.file("manifest.txt")});
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("problem\tApart.xlsx\tpage 1 prints 3 pairs of numbers in one column not under each other"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("problem\tAligned.xlsx\tpage 1 prints"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramDemoTour, ::testing::Values("DE", "US", "UK"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace tamo::harness
