// The EPLAN page export: the page macros by page position, the project macro
// before every page, symbols placed by their widths, phase macros, the tag
// rules, the running terminal number, and the files that are missing or
// cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "boards/oxattribs.h"
#include "boards/schematicdata.h"
#include "drawings/oxdwg.h"
#include "exchange/eplan.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/resultlinks.h"
#include "testsupport/testsupport.h"

namespace eplan_test {

using namespace tamo;
namespace efs = std::filesystem;

// Supplies attribute definitions without any entries. Setting broken gives them _XSIRC -1, the
// state in which GEN has to give up before it creates the file.
class EplanSchematic : public boards::SCHEMATICDATALINKS {
public:
    std::shared_ptr<boards::OXATTDEFS> makeAttDefs() override {
        auto defs = std::make_shared<boards::OXATTDEFS>(std::vector<boards::OXATTDEF>{});
        if (broken) defs->_XSIRC = -1;
        return defs;
    }
    bool broken = false;
};

// The order of the rules matters, because a line gets at most one tag filled and the lower rule
// number wins. Both size rules read attribute 20, #A reads 10 and #B reads 11. Only S20 has a
// width of its own; other symbols take the default of 40.
constexpr const char* kEplanIni =
    "[TEMPLATES]\r\nPROJECT=PRJ.EXF\r\n"
    "SSSingle=SSS.EXF\r\nSSFirst=SSF.EXF\r\nSSMiddle=SSM.EXF\r\nSSLast=SSL.EXF\r\n"
    "NPESingle=NS.EXF\r\nNPEFirst=NF.EXF\r\nNPEMiddle=NM.EXF\r\nNPELast=NL.EXF\r\n"
    "L1=PL1.EXF\r\nL2=PL2.EXF\r\nL3=PL3.EXF\r\n"
    "[ATTRIBS]\r\nHowMany=7\r\n"
    "Att1Tag=#KL\r\nAtt1Type=2\r\nAtt1Val=X1:\r\n"
    "Att2Tag=#KNR\r\nAtt2Type=3\r\n"
    "Att3Tag=#SKNR\r\nAtt3Type=6\r\n"
    "Att4Tag=#D1\r\nAtt4Type=4\r\nAtt4Val=20\r\n"
    "Att5Tag=#D2\r\nAtt5Type=5\r\nAtt5Val=20\r\n"
    "Att6Tag=#A\r\nAtt6Type=1\r\nAtt6Val=10\r\n"
    "Att7Tag=#B\r\nAtt7Type=1\r\nAtt7Val=11\r\n"
    "[SIZE]\r\nS20=20\r\n";

// Gives each test a temporary folder that serves as TEMP, settings folder and master data, and
// receives the output as tamoCAD.EXF. What SetUp changes globally, TearDown has to put back, or
// later tests would run on paths that belong to this one.
class EplanExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_ = std::make_unique<testsupport::TempFolder>("eplan");
        dir_ = tmp_->path();
        const char* temp = std::getenv("TEMP");
        oldTemp_ = temp ? temp : "";
        efs::create_directories(dir_ / "temp");
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        oldIni_ = app::iniDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        app::setAppObject(setup_.get());
        app::setIniDirectory(dir_.string());
        // The start-up file in the redirected TEMP has to name the data folder before SETUP()
        // runs; the master-data folder is asked for only afterwards.
        ASSERT_TRUE(profile::writeString((dir_ / "temp/MVLT_STARTUP.INI").string(), setup_->directorySection(), "DATA",
                                         (dir_ / "data").string()));
        setup_->SETUP();
        master_ = setup_->CSOFT2();
        efs::create_directories(master_ / "EPLAN");
        write(master_ / "EPLAN.INI", kEplanIni);
        // Each page macro has a head line and one placed line ending in the macro's own name. The
        // output thus shows which macro was taken and that its head was dropped.
        for (const char* m : {"SSS", "SSF", "SSM", "SSL", "NS", "NF", "NM", "NL"})
            macro(std::string(m) + ".EXF", std::string("100 head ") + m + "\r\n850 0,0 " + m + "\r\n");
        macro("PRJ.EXF", "000 project\r\n");
        for (const char* m : {"PL1", "PL2", "PL3"})
            macro(std::string(m) + ".EXF", std::string("850 1600,9 ") + m + "\r\n");
        boards::setSchematicData(&schematic_);
    }
    // The global pointers are cleared before the objects behind them go: the schematic links
    // first, then the application object ahead of setup_.reset().
    void TearDown() override {
        boards::setSchematicData(nullptr);
        results::setEplanLinks({});
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        if (oldTemp_.empty())
            ::unsetenv("TEMP");
        else
            ::setenv("TEMP", oldTemp_.c_str(), 1);
    }
    static void write(const efs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    void macro(const std::string& name, const std::string& text) const { write(master_ / "EPLAN" / name, text); }
    // A drawing whose attribute file holds these records.
    std::shared_ptr<drawings::OXDWG> drawing(const std::string& name, const std::string& records) {
        auto d = std::make_shared<drawings::OXDWG>();
        d->_XCLOGICALNAME = name;
        // The attribute file is named after the drawing, so two drawings in one test need
        // different names or the second overwrites the records of the first.
        d->_XCMATFILE = (dir_ / (name + ".MAS")).string();
        write(d->_XCMATFILE, records);
        return d;
    }
    // Builds one symbol of an attribute file. record("T", 2, "|N|", {{10, "Q1"}}) gives the lines
    // "#", "T", "2,0", "|N|", "#10", "Q1" and "**END".
    static std::string record(const std::string& sym, int x, const std::string& key,
                              const std::vector<std::pair<int, std::string>>& atts = {}) {
        std::string r = "#\r\n" + sym + "\r\n" + std::to_string(x) + ",0\r\n" + key + "\r\n";
        for (const auto& [code, value] : atts) r += "#" + std::to_string(code) + "\r\n" + value + "\r\n";
        return r + "**END\r\n";
    }
    std::string out() const { return tamo::testsupport::readAll(dir_ / "tamoCAD.EXF"); }
    std::string file() const { return (dir_ / "tamoCAD.EXF").string(); }
    // The output lines that hold one of these markers, joined by "|".
    std::string linesWith(const std::vector<std::string>& markers) const {
        std::string all = out(), joined;
        std::size_t pos = 0;
        while (pos < all.size()) {
            const std::size_t eol = all.find("\r\n", pos);
            const std::string line = all.substr(pos, eol - pos);
            // A last line without CR LF is still looked at; the position then jumps to the end and
            // stops the loop.
            pos = eol == std::string::npos ? all.size() : eol + 2;
            // Markers match anywhere in the line, so tests put a blank in front (" S40") to hit
            // only the name at its end. The break keeps a line that matches several markers from
            // being added twice.
            for (const auto& m : markers)
                if (line.find(m) != std::string::npos) {
                    joined += (joined.empty() ? "" : "|") + line;
                    break;
                }
        }
        return joined;
    }
    // Makes a new EPLAN for each call, so terminal numbers start at 1 again. It expects the
    // settings to load; the test without "EPLAN.INI" therefore creates the object itself.
    bool gen(const std::vector<std::shared_ptr<drawings::OXDWG>>& list) {
        exchange::EPLAN e(file());
        EXPECT_EQ(e._XSIRC, 0);
        return e.GEN(list);
    }

    std::unique_ptr<testsupport::TempFolder> tmp_;
    efs::path dir_, master_;
    std::string oldTemp_, oldIni_;
    std::unique_ptr<app::OYSETUP> setup_;
    EplanSchematic schematic_;
};

TEST_F(EplanExportTest, OneDrawingAgainstGoldenFile) {
    // Of two tags in one line only the first rule's is filled.
    macro("LS.EXF", "100 sym head\r\n850 1600,500 LS  \r\n851 #KL #KNR\r\n852 #KNR\r\n853 #D1\r\n854 #D2 #A\r\n");
    // The second record has the smaller X but an empty key text. It yields no lines and takes up
    // no width, so the other LS still starts at 1600.
    const auto d = drawing("EG", record("LS", 5, "|L1|SS1|5", {{10, "Q1"}, {20, "3X1.5"}}) + record("LS", 1, ""));
    ASSERT_TRUE(gen({d}));
    // The phase macro PL1 stands before the symbol at the same X, and the blanks at the end of the
    // LS line are gone. "3X1.5" gives 3X and 1.5, while #KNR and #A stay as text because an
    // earlier rule already filled their line.
    EXPECT_EQ(out(),
              "000 project\r\n901 1\r\n902 1\r\n909 3\r\n850 0,0 SSS\r\n850 0,0 NS\r\n"
              "850 1600,9 PL1\r\n850 1600,500 LS\r\n851 X1:1 #KNR\r\n852 -5.SS1\r\n853 3X\r\n854 1.5 #A\r\n");
}

// The settings name the macro folder under the master data; the EPLAN
// folder's macros are then not used.
TEST_F(EplanExportTest, MacrosComeFromTheFolderTheSettingsName) {
    write(master_ / "EPLAN.INI", std::string("[SETTINGS]\r\nEXFPATH=\\VORLAGEN\r\n") + kEplanIni);
    efs::create_directories(master_ / "VORLAGEN");
    write(master_ / "VORLAGEN" / "PRJ.EXF", "000 own project\r\n");
    write(master_ / "VORLAGEN" / "SSS.EXF", "100 head\r\n850 0,0 own SSS\r\n");
    // The new folder has no NS.EXF, and GEN answers TRUE all the same.
    ASSERT_TRUE(gen({drawing("EG", "")}));
    EXPECT_EQ(linesWith({"project", "SSS"}), "000 own project|850 0,0 own SSS");
}

TEST_F(EplanExportTest, PagePositionChoosesTheMacros) {
    struct Case {
        int drawings;
        const char* macros;
    };
    // One drawing takes the single macros, three take first, middle and last, and the fourth shows
    // that the middle ones repeat. Each run replaces the output of the run before.
    for (const Case& k :
         std::vector<Case>{{1, "000 project|901 1|850 0,0 SSS|850 0,0 NS"},
                           {3,
                            "000 project|901 1|850 0,0 SSF|850 0,0 NF|000 project|901 2|850 0,0 SSM|850 0,0 NM|"
                            "000 project|901 3|850 0,0 SSL|850 0,0 NL"},
                           {4,
                            "000 project|901 1|850 0,0 SSF|850 0,0 NF|000 project|901 2|850 0,0 SSM|850 0,0 NM|"
                            "000 project|901 3|850 0,0 SSM|850 0,0 NM|000 project|901 4|850 0,0 SSL|850 0,0 NL"}}) {
        SCOPED_TRACE(k.drawings);
        std::vector<std::shared_ptr<drawings::OXDWG>> list;
        list.reserve(static_cast<std::size_t>(k.drawings));
        for (int i = 0; i < k.drawings; ++i) list.push_back(drawing("D" + std::to_string(i), ""));
        ASSERT_TRUE(gen(list));
        EXPECT_EQ(linesWith({"project", "901", "SS", "N"}), k.macros);
    }
}

TEST_F(EplanExportTest, WidthsPlaceTheSymbols) {
    macro("S40.EXF", "850 1600,500 S40\r\n");
    macro("S20.EXF", "100 head\r\n850 1600,500 S20\r\n850 1650,10 S20b\r\n");
    // In file order the narrow one comes last: the records are taken by X.
    const auto d = drawing("EG", record("S40", 30, "|N|") + record("S40", 10, "|N|") + record("S20", 20, "|N|"));
    ASSERT_TRUE(gen({d}));
    // Sorted by X the order is S40, S20, S40. The first stands at 1600, the next at 1600 + 40 * 40
    // = 3200, the last at 3200 + 20 * 40 = 4000. S20b keeps its distance of 50 from S20 and lands
    // at 3250. Phase N has no macro and needs none.
    EXPECT_EQ(linesWith({" S40", " S20"}), "850 1600,500 S40|850 3200,500 S20|850 3250,10 S20b|850 4000,500 S40");
}

TEST_F(EplanExportTest, SymbolWhosePhaseMacroIsMissingIsLeftOut) {
    std::filesystem::remove(master_ / "EPLAN" / "PL2.EXF");
    macro("S40.EXF", "850 1600,500 S40\r\n");
    macro("S20.EXF", "850 1600,500 S20\r\n");
    const auto d = drawing("EG", record("S20", 1, "|L2|SS1|1") + record("S40", 2, "|L3|SS1|2"));
    ASSERT_TRUE(gen({d}));
    // The S20 with phase L2 disappears together with its width: S40 moves up to 1600, the place of
    // a page's first symbol.
    EXPECT_EQ(linesWith({" S40", " S20", " PL"}), "850 1600,9 PL3|850 1600,500 S40");
}

TEST_F(EplanExportTest, SymbolMacroThatCannotBePlacedIsLeftOut) {
    macro("NOPLACE.EXF", "100 only head\r\n");
    macro("NOCOMMA.EXF", "850 1600 NOCOMMA\r\n");
    macro("S40.EXF", "850 1600,500 S40\r\n");
    // Three ways to fail: no macro file, no 850 line to start from, and an 850 line without a
    // comma. None of them uses up width, so S40 is placed as if it were first.
    const auto d = drawing("EG", record("MISSING", 1, "|N|") + record("NOPLACE", 2, "|N|") +
                                     record("NOCOMMA", 3, "|N|") + record("S40", 4, "|N|"));
    ASSERT_TRUE(gen({d}));
    EXPECT_EQ(linesWith({"S40", "NOPLACE", "NOCOMMA"}), "850 1600,500 S40");
}

TEST_F(EplanExportTest, TerminalNumbersRunAcrossPagesWithPrefixFirstOnEachPage) {
    macro("T.EXF", "850 1600,1 T\r\n851 #KL\r\n");
    const std::string two = record("T", 1, "|N|") + record("T", 2, "|N|");
    ASSERT_TRUE(gen({drawing("P1", two), drawing("P2", two)}));
    // The two pages hold the same symbols. The number runs on from 2 to 3 at the page change,
    // while the prefix X1: returns for the first terminal of the second page.
    EXPECT_EQ(linesWith({"851"}), "851 X1:1|851 2|851 X1:3|851 4");
}

TEST_F(EplanExportTest, KeyTextGivesPhaseAndCableNumbers) {
    // The phase is cut by position, not by words: it starts after the first character, whatever
    // that is, and needs a closing bar. "|L1" has none and "||7|" closes at once, so both give an
    // empty text.
    EXPECT_EQ(exchange::EPLAN::GETPHASE("|L1|SS1|5"), "L1");
    EXPECT_EQ(exchange::EPLAN::GETPHASE("|L1"), "");
    EXPECT_EQ(exchange::EPLAN::GETPHASE("||7|"), "");
    EXPECT_EQ(exchange::EPLAN::GETPHASE("L"), "");
    macro("K.EXF", "850 1600,1 K\r\n851 #KNR\r\n852 #SKNR\r\n");
    // Runs of bars give no empty words; a missing word is empty.
    ASSERT_TRUE(gen({drawing("EG", record("K", 1, "|L1|SS1|5") + record("K", 2, "||L2||SS2|"))}));
    // The cable numbers go by words. "|L1|SS1|5" has L1, SS1 and 5, giving -5.SS1, and the control
    // cable puts one more S after the dot. "||L2||SS2|" has only two words, so nothing stands
    // before the dot. Its phase is empty too, yet the symbol is written.
    EXPECT_EQ(linesWith({"851", "852"}), "851 -5.SS1|852 -5.SSS1|851 -.SS2|852 -.SSS2");
}

TEST_F(EplanExportTest, OneRulePerLineAndOnlyRulesThatYield) {
    // #B (attribute 11) is missing: the search goes on to the next rule.
    macro("R.EXF", "850 1600,1 R\r\n851 #KNR #A #A\r\n852 #B #A\r\n853 no tag\r\n854 #B\r\n");
    ASSERT_TRUE(gen({drawing("EG", record("R", 1, "|L1|SS1|5", {{10, "Q1"}}))}));
    EXPECT_EQ(linesWith({"85"}),
              "850 0,0 SSS|850 0,0 NS|850 1600,9 PL1|850 1600,1 R|851 -5.SS1 #A #A|852 #B Q1|853 no tag|854 #B");
}

TEST_F(EplanExportTest, SizeSplitsAtItsFirstX) {
    struct Case {
        const char* size;
        const char* parts;
    };
    macro("D.EXF", "850 1600,1 D\r\n851 [#D1]\r\n852 [#D2]\r\n");
    // The X belongs to the first part and may be small; later ones stay in the second part, so
    // "1X1X1" gives 1X and 1X1. Without an X, or without the attribute, both size tags are
    // replaced by nothing, unlike a missing plain attribute, whose tag stays. The brackets in the
    // macro make the empty text visible.
    for (const Case& k : std::vector<Case>{{"3X1.5", "851 [3X]|852 [1.5]"},
                                           {"5x2.5", "851 [5x]|852 [2.5]"},
                                           {"1X1X1", "851 [1X]|852 [1X1]"},
                                           {"2.5", "851 []|852 []"},
                                           {nullptr, "851 []|852 []"}}) {
        SCOPED_TRACE(k.size ? k.size : "(none)");
        std::vector<std::pair<int, std::string>> atts;
        if (k.size) atts.push_back({20, k.size});
        ASSERT_TRUE(gen({drawing("EG", record("D", 1, "|N|", atts))}));
        EXPECT_EQ(linesWith({"851", "852"}), k.parts);
    }
}

TEST_F(EplanExportTest, LongLinesWrapAndMissingAttributeFileKeepsThePage) {
    macro("PRJ.EXF", "000 " + std::string(90, 'p') + "\r\n");
    auto d = drawing("EG", "");
    // Points the drawing at a file that does not exist. GEN still answers TRUE and writes the page
    // with its frame macros, only without symbols.
    d->_XCMATFILE = (dir_ / "NONE.MAS").string();
    ASSERT_TRUE(gen({d}));
    // Wrapped at the blank, the rest of the word at 80 characters.
    EXPECT_EQ(out(), "000\r\n" + std::string(80, 'p') + "\r\n" + std::string(10, 'p') +
                         "\r\n901 1\r\n902 1\r\n909 3\r\n850 0,0 SSS\r\n850 0,0 NS\r\n");
}

TEST_F(EplanExportTest, NoSettingsFileMeansNotInstalled) {
    std::filesystem::remove(master_ / "EPLAN.INI");
    EXPECT_EQ(exchange::EPLAN(file())._XSIRC, -1);
    // Has to come before the doors are made, since they reach the export through the installed
    // links; TearDown takes the links out again.
    exchange::installEplanExport();
    EXPECT_EQ(results::EplanDoor(file())._XSIRC, -1);
    results::EplanDoor door(file());
    EXPECT_FALSE(door.GEN({drawing("EG", "")}));
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(EplanExportTest, InstalledDoorWritesThroughTheExport) {
    exchange::installEplanExport();
    results::EplanDoor door(file());
    ASSERT_EQ(door._XSIRC, 0);
    EXPECT_TRUE(door.GEN({drawing("EG", "")}));
    EXPECT_EQ(linesWith({"901"}), "901 1");
}

TEST_F(EplanExportTest, UnloadableDefinitionsWriteNoFile) {
    schematic_.broken = true;
    EXPECT_FALSE(gen({drawing("EG", "")}));
    // The definitions are loaded before the file is created, so a failure there leaves not even an
    // empty file.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(EplanExportTest, FileThatCannotBeCreatedIsReported) {
    // A folder with the name of the output file makes creating the file fail.
    std::filesystem::create_directories(file());
    // Boxes of earlier tests may still be in the list, so the test compares against the count
    // taken here. The answer has to be queued before GEN shows its message.
    const std::size_t boxes = gui::test::shownBoxes().size();
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(gen({drawing("EG", "")}));
    ASSERT_EQ(gui::test::shownBoxes().size(), boxes + 1);
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Kann Datei " + file() + " nicht erzeugen.");
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(EplanExportTest, PatchStopsAtPlacedLineWithoutComma) {
    exchange::EPLAN e(file());
    e.buffer = {"100 head", "850 1700,5", "850 1800", "850 1900,5"};
    EXPECT_FALSE(e.PATCHXCOORDINBUFFER(2000));
    // The shift is measured from the page start, not from the first placed line: 1700 + (2000 -
    // 1600) = 2100. The line without a comma stops the run, leaving the lines before it moved and
    // those after it as they were, so after FALSE the buffer is half patched.
    EXPECT_EQ(e.buffer, (std::vector<std::string>{"100 head", "850 2100,5", "850 1800", "850 1900,5"}));
    // Without an 850 line there is no end of the head to find; the buffer must come back whole
    // rather than empty.
    e.buffer = {"100 head"};
    EXPECT_FALSE(e.REMOVEHEADERFROMBUFFER());
    EXPECT_EQ(e.buffer, std::vector<std::string>{"100 head"});
}

}  // namespace eplan_test
