// The rows of a written sheet: those a writer has left are held as their
// text and come back when looked at again; the sheet part is written from
// them in row order. And the file itself: a write that fails or is killed
// leaves the previous file under the name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/office/xlsx.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

using namespace tamo::office;
using tamo::testsupport::readAll;
using tamo::testsupport::TempFolder;
using tamo::testsupport::writeAll;

namespace {

// Texts that must come back as written, whatever way their row took.
const std::vector<std::string> kTexts = {
    "plain", "two\nlines", "carriage\rreturn", "  blanks kept  ", "<&>\"'", "", " ",
    "0012",  "12.50",      "Größe ∅",          "tab\there"};

std::string sheetXml(const std::string& path) {
    Package p;
    if (!p.load(path)) return "load failed";
    const std::string* s = p.part("xl/worksheets/sheet1.xml");
    return s ? *s : "no sheet";
}

void writeTable(Workbook& wb, long rows) {
    for (long r = 1; r <= rows; ++r) {
        const std::string& text = kTexts[static_cast<std::size_t>(r) % kTexts.size()];
        ASSERT_TRUE(wb.setCell("A", r, text, {"@", r % 3 == 0, false}));
        ASSERT_TRUE(wb.setCell("B", r, std::to_string(r), {"0.00", false, true}));
        ASSERT_TRUE(wb.setCell("C", r, text, {}));
    }
}

// Rows of the form the tests write: A and C the table's text, B the row's
// number. A file read back gives a lone carriage return as a line feed, as
// every reader of XML does.
void expectTable(Workbook& wb, long rows, bool fromFile = false) {
    for (long r = 1; r <= rows; ++r) {
        std::string text = kTexts[static_cast<std::size_t>(r) % kTexts.size()];
        if (fromFile) std::replace(text.begin(), text.end(), '\r', '\n');
        const std::string n = std::to_string(r);
        EXPECT_EQ(wb.cellText("A" + n), text) << r;
        EXPECT_EQ(wb.cellText("C" + n), text) << r;
        EXPECT_EQ(wb.cellValue("B" + n).number, static_cast<double>(r)) << r;
        EXPECT_EQ(wb.cellBold("A" + n), r % 3 == 0) << r;
        EXPECT_TRUE(wb.cellRight("B" + n)) << r;
    }
}

}  // namespace

// A row that left for its text and came back prints as it did: the same
// cells written straight through and written with every row looked at and
// rewritten afterwards give the same sheet part, and read back as written.
TEST(OfficeWorkbookRows, RowsBroughtBackPrintAsTheyWere) {
    TempFolder tmp("xlsxrows");
    constexpr long kRows = 120;
    Workbook straight;
    ASSERT_TRUE(straight.open(emptyWorkbook("Liste")));
    writeTable(straight, kRows);
    ASSERT_TRUE(straight.save(tmp.file("straight.xlsx")));

    Workbook revisited;
    ASSERT_TRUE(revisited.open(emptyWorkbook("Liste")));
    writeTable(revisited, kRows);
    // Back to the top, from the last row up: every row comes back from its text.
    for (long r = kRows; r >= 1; --r) {
        const std::string text = revisited.cellText("C" + std::to_string(r));
        ASSERT_TRUE(revisited.setCell("C", r, text, {}));
    }
    expectTable(revisited, kRows);
    ASSERT_TRUE(revisited.save(tmp.file("revisited.xlsx")));

    const std::string xml = sheetXml(tmp.file("straight.xlsx"));
    EXPECT_EQ(sheetXml(tmp.file("revisited.xlsx")), xml);
    std::vector<long> order;
    for (auto at = xml.find("<row r=\""); at != std::string::npos; at = xml.find("<row r=\"", at + 1))
        order.push_back(std::stol(xml.substr(at + 8)));
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kRows));
    for (long r = 1; r <= kRows; ++r) EXPECT_EQ(order[static_cast<std::size_t>(r - 1)], r);
    // Other readers drop a text's outer blanks unless told to keep them.
    for (const char* t : {"<t xml:space=\"preserve\">  blanks kept  </t>", "<t xml:space=\"preserve\"> </t>",
                          "<t xml:space=\"preserve\">plain</t>"})
        EXPECT_NE(xml.find(t), std::string::npos) << t;
    EXPECT_EQ(xml.find("<t>"), std::string::npos);

    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("straight.xlsx"))) << back.error();
    expectTable(back, kRows, true);
    EXPECT_EQ(back.lastRow(), kRows);
}

// Rows written in no order among the template's rows, more than a sheet
// keeps in the tree: the template's cells stay, every row lands in its place.
TEST(OfficeWorkbookRows, RowsWrittenInAnyOrderAmongTemplateRows) {
    Package p = emptyWorkbook("Eins");
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
              "<row r=\"2\" ht=\"30\" customHeight=\"1\"><c r=\"A2\"><v>2</v></c></row>"
              "<row r=\"25\"><c r=\"A25\"><v>25</v></c></row><row r=\"60\"><c r=\"A60\"><v>60</v></c></row>"
              "</sheetData></worksheet>");
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    std::vector<long> rows;
    for (long r = 1; r <= 70; ++r) rows.push_back((r * 37) % 70 + 1);  // every row once, scattered
    for (long r : rows) ASSERT_TRUE(wb.setCell("B", r, "b" + std::to_string(r)));
    ASSERT_TRUE(wb.setCell("C", 2, "back on a template row"));
    for (long r = 1; r <= 70; ++r) EXPECT_EQ(wb.cellText("B" + std::to_string(r)), "b" + std::to_string(r)) << r;
    for (long r : {2L, 25L, 60L}) EXPECT_EQ(wb.cellText("A" + std::to_string(r)), std::to_string(r)) << r;
    EXPECT_EQ(wb.cellText("C2"), "back on a template row");
    EXPECT_EQ(wb.rowHeight(2), 30.0);
    EXPECT_EQ(wb.lastRow(), 70);

    TempFolder tmp("xlsxrows");
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
    const std::string xml = sheetXml(tmp.file("out.xlsx"));
    std::vector<long> order;
    for (auto at = xml.find("<row r=\""); at != std::string::npos; at = xml.find("<row r=\"", at + 1))
        order.push_back(std::stol(xml.substr(at + 8)));
    ASSERT_EQ(order.size(), 70u);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<long>(i + 1));
    EXPECT_NE(xml.find("<row r=\"2\" ht=\"30\" customHeight=\"1\"><c r=\"A2\"><v>2</v></c><c r=\"B2\""),
              std::string::npos);
}

// What goes over every row reaches those held as text: fitting, sums,
// clearing, copying the sheet, saving twice.
TEST(OfficeWorkbookRows, WholeSheetStepsReachRowsHeldAsText) {
    TempFolder tmp("xlsxrows");
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
    constexpr long kRows = 40;
    for (long r = 1; r <= kRows; ++r) ASSERT_TRUE(wb.setCell("A", r, std::to_string(r), {"0", false, false}));
    ASSERT_TRUE(wb.setCell("B", 3, "one\ntwo\nthree"));
    ASSERT_TRUE(wb.setCell("C", 5, "a rather longer text in column C"));
    ASSERT_TRUE(wb.setFormula("A", kRows + 1, "=SUM(A1:A40)"));
    EXPECT_EQ(wb.cellValue("A41").number, 820.0);

    wb.autoFit();
    EXPECT_EQ(wb.rowHeight(3), 45.0);
    EXPECT_FALSE(wb.rowHeight(4).has_value());
    ASSERT_TRUE(wb.columnWidth("C").has_value());
    EXPECT_GT(*wb.columnWidth("C"), *wb.columnWidth("B"));
    EXPECT_EQ(wb.cellText("B3"), "one\ntwo\nthree");

    ASSERT_TRUE(wb.save(tmp.file("first.xlsx")));
    const int copy = wb.copySheet(1, "Kopie");
    ASSERT_EQ(copy, 2);
    wb.clearRange(10, "A", 19);
    EXPECT_EQ(wb.cellText("A15"), "");
    EXPECT_EQ(wb.cellText("A20"), "20");
    EXPECT_EQ(wb.cellValue("A41").number, 820.0 - 145.0);
    ASSERT_TRUE(wb.setCell("A", 50, "after the first save"));
    ASSERT_TRUE(wb.save(tmp.file("second.xlsx")));

    Workbook first;
    ASSERT_TRUE(first.load(tmp.file("first.xlsx")));
    EXPECT_EQ(first.cellText("A15"), "15");
    EXPECT_EQ(first.cellText("A50"), "");
    EXPECT_EQ(first.rowHeight(3), 45.0);
    Workbook second;
    ASSERT_TRUE(second.load(tmp.file("second.xlsx")));
    EXPECT_EQ(second.cellText("A15"), "");
    EXPECT_EQ(second.cellText("A50"), "after the first save");
    ASSERT_TRUE(second.selectSheet("Kopie"));
    for (long r = 1; r <= kRows; ++r) EXPECT_EQ(second.cellText("A" + std::to_string(r)), std::to_string(r)) << r;
    EXPECT_EQ(second.cellText("B3"), "one\ntwo\nthree");
    EXPECT_EQ(second.lastRow(), kRows + 1);
}

// Fitting the heights of a long list row by row holds no more rows in the
// tree than writing it: the workbook grows by a little of what the rows' text
// takes, not by their tree (several times the text).
// A range of the template cleared, and nothing else changed on its sheet: the
// file holds the sheet cleared.
TEST(OfficeWorkbookRows, ARangeClearedAsTheOnlyChangeIsClearedInTheFile) {
    TempFolder tmp("office");
    Package p = emptyWorkbook("Liste");
    std::string sheet = *p.part("xl/worksheets/sheet1.xml");
    std::string rows = "<sheetData>";
    for (int r = 1; r <= 5; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r) +
                "</v></c></row>";
    sheet.replace(sheet.find("<sheetData/>"), 12, rows + "</sheetData>");
    p.setPart("xl/worksheets/sheet1.xml", sheet);
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    wb.clearRange(2, "A", 3);
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
    const char* expected[] = {"1", "", "", "4", "5"};
    for (long r = 1; r <= 5; ++r) EXPECT_EQ(back.cellText("A" + std::to_string(r)), expected[r - 1]) << r;
}

TEST(OfficeWorkbookRows, FittingRowHeightsHoldsFewRows) {
    constexpr long kRows = 20000;
    Workbook wb;
    ASSERT_TRUE(wb.open(emptyWorkbook("Liste")));
    for (long r = 1; r <= kRows; ++r) {
        ASSERT_TRUE(wb.setCell("A", r, "Leitung " + std::to_string(r)));
        ASSERT_TRUE(wb.setCell("B", r, "NYM-J 3x1,5"));
        ASSERT_TRUE(wb.setCell("C", r, std::to_string(r)));
    }
    (void)wb.cellText("A1");  // the last rows written leave the tree too
    const auto inUse = [] {
        const struct mallinfo2 m = ::mallinfo2();
        return static_cast<long long>(m.uordblks) + static_cast<long long>(m.hblkhd);
    };
    const long long before = inUse();
    for (long r = 1; r <= kRows; ++r) wb.fitRowHeight(r, 0);
    const long long grown = inUse() - before;
    EXPECT_LT(grown, 40LL * kRows) << "bytes a row: " << grown / kRows;
    EXPECT_EQ(wb.cellText("A" + std::to_string(kRows)), "Leitung " + std::to_string(kRows));
}

namespace {

// A workbook large enough that its file takes a while to write.
Workbook largeWorkbook(const std::string& first, long rows) {
    Workbook wb;
    EXPECT_TRUE(wb.open(emptyWorkbook("Liste")));
    EXPECT_TRUE(wb.setCell("A", 1, first));
    for (long r = 2; r <= rows; ++r) {
        // Texts that do not pack down to nothing.
        const std::string text = std::to_string(r * 7919 % 100003) + " " + std::to_string(r * 104729 % 99991);
        EXPECT_TRUE(wb.setCell("A", r, text));
        EXPECT_TRUE(wb.setCell("B", r, std::to_string(r)));
    }
    return wb;
}

bool onlyTheTarget(const std::filesystem::path& folder) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    return n == 1;
}

}  // namespace

// A sheet is written from the texts of its rows where they are held: the
// file is the one a package holding the whole sheet part writes, byte for
// byte (saved within the same two seconds, as the entries carry the time).
TEST(OfficeWorkbookFile, ASheetWrittenFromItsRowsGivesTheFileOfThePackageHoldingIt) {
    TempFolder tmp("xlsxpieces");
    Workbook wb = largeWorkbook("first", 3000);
    bool same = false;
    for (int attempt = 0; attempt < 3 && !same; ++attempt) {
        ASSERT_TRUE(wb.save(tmp.file("rows.xlsx"))) << wb.error();
        Package held;
        ASSERT_TRUE(held.load(tmp.file("rows.xlsx"))) << held.error();
        ASSERT_TRUE(held.save(tmp.file("held.xlsx"))) << held.error();
        same = readAll(tmp.file("rows.xlsx")) == readAll(tmp.file("held.xlsx"));
    }
    EXPECT_TRUE(same);
    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("rows.xlsx"))) << back.error();
    EXPECT_EQ(back.cellText("A1"), "first");
    EXPECT_EQ(back.cellText("B3000"), "3000");
    EXPECT_EQ(back.lastRow(), 3000);
}

// A write that cannot be completed (the disk full in the middle of the
// file, the name taken by a folder) is answered as a failure; the previous
// file stays under the name and no part of the new one is left.
TEST(OfficeWorkbookFile, FailedWriteLeavesThePreviousFile) {
    TempFolder tmp("xlsxfail");
    const std::string target = tmp.file("list.xlsx");
    {
        Workbook old = largeWorkbook("old", 10);
        ASSERT_TRUE(old.save(target));
    }
    const std::string before = readAll(target);
    // A file size limit stands for the full disk; the child reports what save answered.
    const pid_t child = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        Workbook wb = largeWorkbook("new", 20000);
        rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(wb.save(target) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a write cut by the full disk was answered as success";
    EXPECT_EQ(readAll(target), before);
    EXPECT_TRUE(onlyTheTarget(tmp.path()));

    // A folder in the new file's place.
    const std::string taken = tmp.file("taken.xlsx");
    std::filesystem::create_directories(std::filesystem::path(taken) / "inside");
    Workbook wb = largeWorkbook("new", 10);
    EXPECT_FALSE(wb.save(taken));
    EXPECT_FALSE(wb.error().empty());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(taken) / "inside"));
    EXPECT_FALSE(std::filesystem::exists(taken + ".part~"));

    // A folder the program may not write to (not for a user who may write anywhere).
    if (::geteuid() != 0) {
        const std::filesystem::path locked = tmp.path() / "locked";
        std::filesystem::create_directories(locked);
        writeAll(locked / "list.xlsx", before);
        ::chmod(locked.c_str(), 0555);
        EXPECT_FALSE(wb.save((locked / "list.xlsx").string()));
        ::chmod(locked.c_str(), 0755);
        EXPECT_EQ(readAll(locked / "list.xlsx"), before);
        EXPECT_TRUE(onlyTheTarget(locked));
    }
}

// A program started without standard input opens the written file on
// descriptor 0 to put it on the disk: the save succeeds all the same.
TEST(OfficeWorkbookFile, SavedWithoutStandardInput) {
    TempFolder tmp("xlsxfd0");
    const std::string target = tmp.file("list.xlsx");
    Workbook wb = largeWorkbook("first", 10);
    const int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1: there was none
    ::close(0);
    const bool ok = wb.save(target);
    const std::string why = wb.error();
    const bool zeroFree = ::fcntl(0, F_GETFD) == -1;
    if (saved >= 0) {
        ASSERT_EQ(::dup2(saved, 0), 0);
        ::close(saved);
    }
    EXPECT_TRUE(ok) << why;
    EXPECT_TRUE(zeroFree) << "the save kept descriptor 0 open";
    Workbook back;
    ASSERT_TRUE(back.load(target)) << back.error();
    EXPECT_EQ(back.cellText("A1"), "first");
    EXPECT_EQ(back.lastRow(), 10);
}

// A writer killed while it writes leaves a whole workbook under the name:
// the previous one or, when the kill came after it, the new one, never a
// part of it.
TEST(OfficeWorkbookFile, KilledWriteLeavesAWholeFile) {
    TempFolder tmp("xlsxkill");
    const std::string target = tmp.file("list.xlsx");
    constexpr long kRows = 20000;
    {
        Workbook old = largeWorkbook("old", 10);
        ASSERT_TRUE(old.save(target));
    }
    for (int round = 0; round < 3; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            Workbook wb = largeWorkbook("new", kRows);
            (void)!::write(ready[1], "x", 1);
            for (;;) (void)wb.save(target);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        // Into the first or a later write of the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 170 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        Workbook back;
        ASSERT_TRUE(back.load(target)) << back.error() << " after a kill in round " << round;
        const std::string first = back.cellText("A1");
        ASSERT_TRUE(first == "old" || first == "new") << first;
        if (first == "new") {
            EXPECT_EQ(back.cellText("B" + std::to_string(kRows)), std::to_string(kRows));
        }
    }
}

// A sheet saved without any rows (no sheetData at all) takes the height of
// a row fitted on it.
TEST(OfficeWorkbookRows, ARowFittedOnASheetWithoutRowsKeepsItsHeight) {
    Package p = emptyWorkbook("Eins");
    p.setPart("xl/worksheets/sheet1.xml",
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>");
    Workbook wb;
    ASSERT_TRUE(wb.open(std::move(p)));
    wb.fitRowHeight(3, 30.0);
    EXPECT_EQ(wb.rowHeight(3), 30.0);
    TempFolder tmp("xlsxrows");
    ASSERT_TRUE(wb.save(tmp.file("out.xlsx")));
    Workbook back;
    ASSERT_TRUE(back.load(tmp.file("out.xlsx")));
    EXPECT_EQ(back.rowHeight(3), 30.0);
}
