// The lighting benchmark in the running program of the US edition: the
// result manager's "Ashrae 90.1 ..." evaluates the room book of the demo
// drawing, the room book dialog (all marked, OK) completes it, the output
// dialog writes the luminaire schedule "LumSchedule.xlsx" and, into the file
// the save dialog was answered with, the benchmark file "Design1.EAB"; the
// rooms' actual lighting power goes into their attributes. Then "Ashrae
// 90.1 Benchmark ..." compares "Design1.EAB" with itself into a workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramLightingBenchmark, ScheduleBenchmarkFileAndComparison) {
    Program p("lightingbenchmark", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string eab = demo + "/Design1.EAB";
    p.setScript(std::string(kChooseDemo) + "file " + demo + "/IN-0001.TDB\n" + "file " + eab +
                "\n"
                "dialog OXREPORTSDIALOG\n"
                "  show LBREPS\n"
                "  press PBOK\n"
                "dialog OXMRBDIALOG\n"
                "  press PBOBMARKALL\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBASHRAE\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    // The save dialog of the benchmark file.
    bool asked = false;
    for (const auto& f : p.shown("file"))
        if (f.size() > 2 && f.at(2) == "Save Energy Analysis Benchmark File") asked = true;
    EXPECT_TRUE(asked) << dump(p);

    const std::string schedule = demo + "/LumSchedule.xlsx";
    ASSERT_TRUE(stdfs::exists(schedule)) << dump(p);
    const auto book = readback::openpyxl(schedule);
    ASSERT_EQ(book.status, 0) << book.out;
    // The template's heading, the demo's rooms (English, the US demo's data
    // language) from row 5 on, TOTAL below.
    EXPECT_NE(book.out.find("cell A4|s|Room"), std::string::npos) << book.out;
    EXPECT_NE(book.out.find("cell A5|s|Entrance hall"), std::string::npos) << book.out;
    EXPECT_NE(book.out.find("|TOTAL|"), std::string::npos) << book.out;

    // The benchmark file, read back as an INI file: one record per room.
    ASSERT_TRUE(stdfs::exists(eab)) << dump(p);
    const auto ini = readback::python(
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None)\n"
        "c.optionxform=str\n"
        "c.read(sys.argv[1],encoding='cp1252')\n"
        "print('count', c['Records']['HowMany'])\n"
        "for s in c.sections()[1:]:\n"
        "  print(s, list(c[s].keys())[0], c[s]['ZONE_ID'])\n",
        {eab});
    ASSERT_EQ(ini.status, 0) << ini.out;
    EXPECT_NE(ini.out.find("count 3\n"), std::string::npos) << ini.out;
    EXPECT_NE(ini.out.find("Record_1 ZONE_ID 010201\n"), std::string::npos) << ini.out;
    EXPECT_NE(ini.out.find("Record_3 ZONE_ID 010203\n"), std::string::npos) << ini.out;

    // The rooms' actual lighting power in their attributes.
    {
        dbf::Table items;
        ASSERT_TRUE(items.open(demo + "/OXOBS.DBF", dbf::Share::Shared)) << items.lastError();
        int withPower = 0;
        for (items.goTop(); !items.eof(); items.skip())
            if (items.getMemo("DATA").find("LP_ACT") != std::string::npos) ++withPower;
        EXPECT_GE(withPower, 3);
    }

    // The comparison of the file with itself: both files chosen through
    // "Auswahl ...".
    const std::string comparison = demo + "/LumBenchmark.xlsx";
    stdfs::remove(comparison);
    p.setScript("file " + eab + "\nfile " + eab +
                "\n"
                "dialog OXREPORTBENCHMARKDIALOG\n"
                "  press PBBROWSE1\n"
                "  press PBBROWSE2\n"
                "  press PBOK\n"
                "dialog OXREPORTSDIALOG\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBASHRAEBM\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_NE(std::find(shownClasses.begin(), shownClasses.end(), "OXREPORTBENCHMARKDIALOG"), shownClasses.end())
        << dump(p);
    ASSERT_TRUE(stdfs::exists(comparison)) << dump(p);
    const auto compared = readback::openpyxl(comparison);
    ASSERT_EQ(compared.status, 0) << compared.out;
    EXPECT_NE(compared.out.find("cell A5|s|Entrance hall"), std::string::npos) << compared.out;
    EXPECT_NE(compared.out.find("cell A9|s|TOTAL"), std::string::npos) << compared.out;
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
