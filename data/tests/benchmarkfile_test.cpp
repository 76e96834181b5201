// Export records of a report definition and the benchmark file they are
// saved to, read back by an independent INI reader.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/oxreports.h"
#include "platform/profile/profile.h"
#include "testsupport/runtool.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using tamo::data::OYREPORT;

namespace {

// Prints every section with its keys and values in file order, as Python's
// configparser reads the file.
std::string benchmarkFileByPython(const std::string& file) {
    // optionxform=str keeps the case of the keys, which configparser would otherwise turn to lower
    // case, and interpolation=None leaves percent signs alone. The parser also refuses duplicate
    // sections and keys, so a file with either cannot give the expected output.
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1],encoding='cp1252')\n"
        "for s in c.sections():\n"
        "  print(s+':'+','.join(k+'='+v for k,v in c[s].items()))\n";
    const std::string scriptFile = file + ".py";
    testsupport::writeAll(scriptFile, script);
    // A file that does not exist gives empty output, since configparser skips it without an error.
    return testsupport::runTool({"python3", scriptFile, file}).output;
}

// Record k of `rooms` gets ZONE_ID = rooms[k] and a description.
void benchmarkRooms(OYREPORT& report, const std::vector<std::string>& rooms) {
    // Starts from nothing, so one report can be filled again for a second file. An empty list of
    // rooms leaves no records at all.
    report.RESETEXPORT();
    for (const auto& room : rooms) {
        report.ADDEXPORTREC();
        report.ADDEXPORTFIELD("ZONE_ID", room);
        report.ADDEXPORTFIELD(150, "Room " + room);
    }
}

}  // namespace

// Fields given by number appear under that number as their key. Blanks around a text are trimmed,
// a line break becomes a blank so that the value stays on one INI line, and the number 0 is
// written, not left out.
TEST(BenchmarkFile, RecordsAreSavedInTheirOrderUnderHowMany) {
    testsupport::TempFolder dir("eab");
    OYREPORT report;
    report.ADDEXPORTFIELD("ZONE_ID", "lost");  // no record yet: nothing to add to
    report.ADDEXPORTREC();
    report.ADDEXPORTFIELD("ZONE_ID", "  1.01 ");
    report.ADDEXPORTFIELD(150, " Office ");
    report.ADDEXPORTNUMBER(187, 174);
    report.ADDEXPORTREC();
    report.ADDEXPORTFIELD("ZONE_ID", "1.02");
    report.ADDEXPORTFIELD(150, "Two\nlines");
    report.ADDEXPORTNUMBER(187, 0);
    report.ADDEXPORTREC();
    report.ADDEXPORTFIELD("ZONE_ID", "1.03");
    ASSERT_EQ(report.exportRecords().size(), 3u);
    const std::string file = dir.file("Design1.EAB");
    ASSERT_TRUE(report.SAVE2FILE(file));
    EXPECT_EQ(benchmarkFileByPython(file),
              "Records:HowMany=3\n"
              "Record_1:ZONE_ID=1.01,150=Office,187=174\n"
              "Record_2:ZONE_ID=1.02,150=Two lines,187=0\n"
              "Record_3:ZONE_ID=1.03\n");

    report.RESETEXPORT();
    EXPECT_TRUE(report.exportRecords().empty());
}

TEST(BenchmarkFile, NumbersUseThePointWhateverTheLocale) {
    testsupport::TempFolder dir("eab");
    // This locale writes decimals with a comma, so a number formatted through the C library would
    // come out as 12,75.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup makes this locale";
    OYREPORT report;
    report.ADDEXPORTREC();
    report.ADDEXPORTFIELD("ZONE_ID", "1");
    report.ADDEXPORTNUMBER(173, 12.75);
    report.ADDEXPORTNUMBER(189, 1.0 - 7.5 / 10.0);
    const std::string file = dir.file("d.EAB");
    // The result is kept and the locale set back before it is asserted: a failing ASSERT_TRUE
    // leaves the test at once, and later tests would run under the German locale.
    const bool saved = report.SAVE2FILE(file);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(saved);
    EXPECT_EQ(benchmarkFileByPython(file), "Records:HowMany=1\nRecord_1:ZONE_ID=1,173=12.75,189=0.25\n");
}

TEST(BenchmarkFile, SavingOverAnEarlierExportLeavesNothingOfIt) {
    testsupport::TempFolder dir("eab");
    const std::string file = dir.file("Design1.EAB");
    // Each leftover is of another kind: a higher count, extra keys in a record that is written
    // again, a record beyond the new count, and a foreign section.
    testsupport::writeAll(file,
                          "[Records]\r\nHowMany=2\r\n[Record_1]\r\nZONE_ID=1\r\n174=9\r\n185=9\r\n189=0.5\r\n"
                          "[Record_2]\r\nZONE_ID=2\r\n[Extra]\r\nkey=1\r\n");
    // The file was written past the profile layer, whose cache must not answer for it.
    profile::clearCache();
    OYREPORT report;
    benchmarkRooms(report, {"1"});
    ASSERT_TRUE(report.SAVE2FILE(file));
    EXPECT_EQ(benchmarkFileByPython(file), "Records:HowMany=1\nRecord_1:ZONE_ID=1,150=Room 1\n");
}

TEST(BenchmarkFile, AFileThatCannotBeWrittenIsReported) {
    testsupport::TempFolder dir("eab");
    const std::string file = dir.file("Design1.EAB");
    std::filesystem::create_directories(file);  // a folder stands where the file goes
    OYREPORT report;
    benchmarkRooms(report, {"1"});
    EXPECT_FALSE(report.SAVE2FILE(file));
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST(BenchmarkFile, CompatibilityOfTwoFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> rooms1, rooms2;
        bool compatible;
    };
    // The order of the rooms counts, not just the set. The files with 4 and 5 records agree in
    // their first four rooms, so only the count tells them apart.
    const std::vector<Case> cases = {
        {"same rooms", {"1", "2", "3"}, {"1", "2", "3"}, true},
        {"other order", {"1", "2", "3"}, {"1", "3", "2"}, false},
        {"4 vs 5 records", {"1", "2", "3", "4"}, {"1", "2", "3", "4", "5"}, false},
        {"both empty", {}, {}, false},
    };
    testsupport::TempFolder dir("eab");
    const std::string file1 = dir.file("one.EAB");
    const std::string file2 = dir.file("two.EAB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OYREPORT report;
        benchmarkRooms(report, c.rooms1);
        // Both file names are used again in every case, so these saves also overwrite the files of
        // the case before.
        ASSERT_TRUE(report.SAVE2FILE(file1));
        benchmarkRooms(report, c.rooms2);
        ASSERT_TRUE(report.SAVE2FILE(file2));
        profile::clearCache();
        EXPECT_EQ(OYREPORT::CHECKBENCHMARKFORMAT(file1, file2, {"ZONE_ID"}), c.compatible);
    }

    // Files without the key (and files that do not exist) never match.
    testsupport::writeAll(file1, "[Records]\r\nHowMany=1\r\n[Record_1]\r\n150=A\r\n");
    testsupport::writeAll(file2, "[Records]\r\nHowMany=1\r\n[Record_1]\r\n150=A\r\n");
    profile::clearCache();
    EXPECT_FALSE(OYREPORT::CHECKBENCHMARKFORMAT(file1, file2, {"ZONE_ID"}));
    // The same two files match once a key they both hold is asked for, so the refusal above comes
    // from the missing ZONE_ID.
    EXPECT_TRUE(OYREPORT::CHECKBENCHMARKFORMAT(file1, file2, {"150"}));
    EXPECT_FALSE(OYREPORT::CHECKBENCHMARKFORMAT(dir.file("none1.EAB"), dir.file("none2.EAB"), {"ZONE_ID"}));
    // A file that lost its count is no match either, whichever side it is.
    testsupport::writeAll(file1, "[Record_1]\r\n150=A\r\n");
    profile::clearCache();
    // Only file1 has lost HowMany; swapping the arguments shows that the count is needed on both
    // sides.
    EXPECT_FALSE(OYREPORT::CHECKBENCHMARKFORMAT(file1, file2, {"150"}));
    EXPECT_FALSE(OYREPORT::CHECKBENCHMARKFORMAT(file2, file1, {"150"}));
}
