// The GAEB import in the running program: service 801 of the CAD side opens
// the import dialog on the demo project's base revision; a DA 81 file in the
// OEM character set, the currency dialog confirmed and the overwrite question
// answered Yes: the base revision holds the file's titles and positions, and
// the working copy and its log lie in the project folder. An extended file
// (marker record 70) brings its sub-positions and costs along.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/numtext.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// One 80-column record with each text at its column; the line counter in
// columns 75-80.
std::string gaebImportRecord(const std::string& type, const std::vector<std::pair<int, std::string>>& fields,
                             int counter) {
    std::string line = type + std::string(78, ' ');
    for (const auto& [col, text] : fields) line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    std::string number = std::to_string(counter);
    line.replace(80 - number.size(), number.size(), number);
    return line + "\r\n";
}

// The texts of the file as its writer, German or English, wrote them: the
// short text with a letter of the OEM character set beyond ASCII ("ü" 0x81,
// "£" 0x9c) and as it reads in UTF-8.
struct GaebTexts {
    const char* works;
    const char* lights;
    std::string shortOem;
    const char* shortText;
};
GaebTexts gaebTexts(const std::string& edition) {
    if (edition == "DE")
        return {"Elektroinstallation", "Leuchten", "Einbauleuchte f\x81r Decke", "Einbauleuchte für Decke"};
    return {"Electrical installation", "Luminaires", "Recessed luminaire \x9c 40", "Recessed luminaire £ 40"};
}

// A DA 81 file of the demo's mask: one title with a sub-title and one
// position whose short text has a letter of the OEM character set.
std::string gaebImportFile(const GaebTexts& texts) {
    int n = 0;
    std::string file;
    file += gaebImportRecord("00", {{11, "81"}, {13, "L"}, {63, "1122PPPPI"}, {72, "90"}}, ++n);
    file += gaebImportRecord("08", {{3, "EUR"}}, ++n);
    file += gaebImportRecord("11", {{3, "09"}}, ++n);
    file += gaebImportRecord("12", {{3, texts.works}}, ++n);
    file += gaebImportRecord("11", {{3, "0901"}}, ++n);
    file += gaebImportRecord("12", {{3, texts.lights}}, ++n);
    file += gaebImportRecord("21", {{3, "09010010 "}, {12, "NN"}, {24, "00000005000"}, {35, "St"}}, ++n);
    file += gaebImportRecord("25", {{3, texts.shortOem}}, ++n);
    file += gaebImportRecord("99", {}, ++n);
    return file;
}

// The GAEB import is a service of the CAD side, which every edition serves.
class ProgramGaebImportIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramGaebImportIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

// The script that names the file and confirms the currency (after `currency`,
// lines of the currency dialog) and the overwrite.
std::string gaebImportScript(const Program& p, const std::string& source, const std::string& currency = "") {
    return std::string(kChooseDemo) +
           "dialog KXGAEBINDIALOG\n"
           "  set SLEFILE " +
           scriptWord(source) +
           "\n"
           "  press PBOK\n"
           "dialog CURINDIALOG\n" +
           currency +
           "  press PBOK\n"
           "box 6 " +
           scriptWord(p.uiText("GGf. vorhandene Daten werden überschrieben. Fortfahren ?")) + "\n";
}

TEST_P(ProgramGaebImportIn, Service801ReadsADa81FileIntoTheBaseRevision) {
    Program p(editionRun("gaebimport", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/lv.D81", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string source = p.layout().projects() + "/lv.D81";
    const GaebTexts texts = gaebTexts(GetParam());
    ASSERT_TRUE(fs::writeFileAtomic(source, gaebImportFile(texts), false));
    p.setScript(gaebImportScript(p, source));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(801)) << dump(p);

    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_NE(std::find(shownClasses.begin(), shownClasses.end(), "KXGAEBINDIALOG"), shownClasses.end()) << dump(p);
    EXPECT_NE(std::find(shownClasses.begin(), shownClasses.end(), "CURINDIALOG"), shownClasses.end()) << dump(p);
    bool asked = false;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && b.at(2) == p.uiText("GGf. vorhandene Daten werden überschrieben. Fortfahren ?"))
            asked = true;
    EXPECT_TRUE(asked) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/1__KXLVTITEL.DBF", dbf::Share::Shared));
        std::vector<std::string> titles;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted()) titles.push_back(t.getString("OZ", true) + "|" + t.getString("TITELZ1", true));
        EXPECT_EQ(titles,
                  (std::vector<std::string>{std::string("09|") + texts.works, std::string("0901|") + texts.lights}));
        ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Shared));
        std::vector<std::string> positions;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted())
                positions.push_back(t.getString("OZ", true) + "|" + num::shortestText(t.getNumber("MENGE")) + "|" +
                                    t.getString("EINHEIT", true) + "|" + t.getMemo("KURZTEXT"));
        // "OEM-Ascii (DOS)" stayed pressed: the OEM letter was read as such.
        EXPECT_EQ(positions, std::vector<std::string>{std::string("09010010|5|St|") + texts.shortText + "\r\n"});
    }
    EXPECT_TRUE(std::filesystem::exists(demo + "/GAEBIN.DAT"));
    EXPECT_TRUE(std::filesystem::exists(demo + "/GAEBIN.LOG"));
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A DA 81 file as another writer makes it (titles ended by 31, the bill by
// the end 33 of its lot, no record 99) is taken whole.
TEST_P(ProgramGaebImportIn, Service801ReadsAFileOfAnotherWriterWithoutRecord99) {
    Program p(editionRun("gaebimportlot", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/kiga.D81", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string source = p.layout().projects() + "/kiga.D81";
    const auto fixture = fs::readFile(std::string(TAMO_SOURCE_DIR) +
                                      "/tender/tests/fixtures/gaeb90/independent_81.D81");
    ASSERT_TRUE(fixture);
    ASSERT_TRUE(fs::writeFileAtomic(source, *fixture, false));
    p.setScript(gaebImportScript(p, source));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(801)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    for (const auto& b : p.shown("box"))
        EXPECT_FALSE(b.size() > 2 &&
                     b.at(2).find(p.uiText("Die Datei wurde nicht eingelesen, nichts wurde geändert.")) !=
                         std::string::npos)
            << dump(p);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/1__KXLVTITEL.DBF", dbf::Share::Shared));
        std::vector<std::string> titles;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted()) titles.push_back(t.getString("OZ", true));
        EXPECT_EQ(titles, (std::vector<std::string>{"01", "02", "0101", "0201"}));
        ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Shared));
        std::vector<std::string> positions;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted())
                positions.push_back(t.getString("OZ", true) + "|" + num::shortestText(t.getNumber("MENGE")));
        EXPECT_EQ(positions, (std::vector<std::string>{"01010010|120", "01010020|2.5", "02010010|8"}));
    }
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The extended file of the demo's mask: the marker record, a main position
// and its sub-position 001 (records 71), the costs of the first (record 72).
std::string gaebImportExtendedFile() {
    int n = 0;
    std::string file;
    file += gaebImportRecord("70", {{3, "0001KXXGAEB"}}, ++n);
    file += gaebImportRecord("00", {{11, "81"}, {13, "L"}, {63, "1122PPPPI"}, {72, "90"}}, ++n);
    file += gaebImportRecord("08", {{3, "EUR"}}, ++n);
    file += gaebImportRecord("11", {{3, "09"}}, ++n);
    file += gaebImportRecord("12", {{3, "Elektroinstallation"}}, ++n);
    file += gaebImportRecord("11", {{3, "0901"}}, ++n);
    file += gaebImportRecord("12", {{3, "Leuchten"}}, ++n);
    file += gaebImportRecord("71", {{3, "0001000"}}, ++n);
    file += gaebImportRecord("21", {{3, "09010010 "}, {12, "NN"}, {24, "00000005000"}, {35, "St"}}, ++n);
    file += gaebImportRecord("72", {{3, "0001"}, {7, "0000001250"}}, ++n);
    file += gaebImportRecord("71", {{3, "0001001"}}, ++n);
    file += gaebImportRecord("21", {{3, "09010010 "}, {12, "NN"}, {24, "00000002000"}, {35, "St"}}, ++n);
    file += gaebImportRecord("99", {}, ++n);
    return file;
}

TEST_P(ProgramGaebImportIn, Service801ReadsAnExtendedFileWithItsSubPositions) {
    Program p(editionRun("gaebimportkxx", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/lv.D81", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string source = p.layout().projects() + "/lv.D81";
    ASSERT_TRUE(fs::writeFileAtomic(source, gaebImportExtendedFile(), false));
    // The English editions' projects price in pounds or dollars, which the
    // import does not convert from euros: the user sets the project to euros.
    p.setScript(gaebImportScript(p, source, GetParam() == "DE" ? "" : "  set CBCURBASE EUR\n  set CBCURCUR EUR\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(801)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Shared));
        std::vector<std::string> positions;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted())
                positions.push_back(t.getString("OZ", true) + "|" + t.getString("UPOS", true) + "|" +
                                    num::shortestText(t.getNumber("MENGE")) + "|" +
                                    num::shortestText(t.getNumber("KOSTEN")));
        EXPECT_EQ(positions, (std::vector<std::string>{"09010010|000|5|12.5", "09010010|001|2|0"}));
    }
    EXPECT_TRUE(std::filesystem::exists(demo + "/GAEBIN.DAT"));
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
