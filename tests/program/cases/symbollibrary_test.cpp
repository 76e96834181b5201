// The symbol library's services for the CAD side in the running program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/dbf/dbf.h"
#include "symbols/tests/libfixture.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The toolbox insertion on the demo installation's own symbol library: the
// library object built by the document manager answers the CAD side with
// the symbol's insertion data and its attribute block.
TEST(SymbolLibrary, Service725AnswersTheInsertionDataOfTheDemoLibrary) {
    Program p("toolbox");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog OXSLPICKLAYERDIALOG\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"S=00201010001 T=001001"}));
    ASSERT_TRUE(p.service(725)) << dump(p);
    const auto a = p.cad().readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    const auto has = [&](const std::string& v) {
        return std::find(a.parameters.begin(), a.parameters.end(), v) != a.parameters.end();
    };
    EXPECT_TRUE(has("00201010001")) << dump(p);
    EXPECT_TRUE(has("Deckenleuchte")) << dump(p);
    EXPECT_TRUE(has("UDAs")) << "the attribute block of the type" << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(SymbolLibrary, Service738WritesTheOverviewIntoTheExchangeFolder) {
    Program p("doclib");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("doclib");
    ASSERT_TRUE(p.start()) << p.problem();
    const std::string file = p.layout().temp() + "/doclib/DOCLIB.DAT";
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(p.service(738)) << p.errorOutput();
        const std::string text = testsupport::readAll(file);
        // Twice gives the same file: it is replaced, never appended to.
        EXPECT_EQ(text.rfind("G;Elektro\r\nG;Beleuchtung\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("D;Deckenleuchte\r\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("G;Elektro", 1), std::string::npos) << text;
    }
    EXPECT_TRUE(p.end()) << p.problem();
}

// The symbol update is a service of the CAD side, which every edition serves.
class SymbolLibraryIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, SymbolLibraryIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

// An update set in `set`: the symbol tests' library, its library 004 to be
// imported as `outLib` (empty: into a free library the user picks), its
// description and its trees' names as its maker, German or English, wrote
// them.
void writeUpdateSet(const Program& p, const std::string& set, const std::string& outLib) {
    const std::string& edition = p.edition();
    stdfs::create_directories(set);
    struct Builder : symbols::testing::LibraryTest {
        void TestBody() override {}
        using LibraryTest::buildLibrary;
        using LibraryTest::buildTrees;
    } builder;
    builder.buildLibrary(set);
    auto rows = symbols::testing::fixtureRows("oxslgr.tsv");
    for (auto& r : rows) r[1] = p.dataText(r[1]);
    builder.buildTrees(set + "/OXSLGR.DBF", rows);
    std::ofstream(set + "/LIB.UPD", std::ios::binary) << "[LIB]\r\nDescr=" << (edition == "DE" ? "Eigene" : "Own")
                                                      << "\r\nInLIB=004\r\nOutLib=" << outLib << "\r\nDone=0\r\n";
}

// Whether the installation's library holds a symbol `oz`.
bool librarySymbol(Program& p, const std::string& oz) {
    dbf::Table t;
    if (!t.open(p.layout().data() + "/METADATA/OXSL.DBF", dbf::Share::Shared, std::nullopt, true)) return false;
    for (t.goTop(); !t.eof(); t.skip(1))
        if (t.getString("OZ", true) == oz) return true;
    return false;
}

TEST_P(SymbolLibraryIn, Service797ImportsAnUpdateSetAndAnswersCancel) {
    Program p(editionRun("symupdate", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The set's library 004 imported into the demo's as 012.
    const std::string set = p.layout().root + "/SET";
    writeUpdateSet(p, set, "012");
    p.setScript(
        "dialog SYMUPDATEDIALOG\n"
        "  press PBCANCEL\n"
        "next\n"
        "  set SLEFILE " +
        scriptWord(set + "/LIB.UPD") +
        "\n"
        "  press PBOK\n"
        "box 1 " +
        scriptWord(p.uiText("wird nun importiert.")) + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.service(797)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    ASSERT_TRUE(p.service(797)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    const std::string updText = testsupport::readAll(set + "/LIB.UPD");
    EXPECT_NE(updText.find("Done=1"), std::string::npos) << updText << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_TRUE(librarySymbol(p, "01201010001")) << dump(p);
}

// A set without its target library: the pick list, under its own caption,
// offers the free library numbers, a click picks one and the set's whole
// tree goes into it (the resources list closed as it stands).
TEST_P(SymbolLibraryIn, Service797ImportsASetIntoTheFreeLibraryPicked) {
    Program p(editionRun("symupdate-free", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string set = p.layout().root + "/SET";
    writeUpdateSet(p, set, "");
    p.setScript(
        "dialog SYMUPDATEDIALOG\n"
        "  set SLEFILE " +
        scriptWord(set + "/LIB.UPD") +
        "\n"
        "  press PBOK\n"
        "dialog PICKCOLLECTIONDIALOG\n"
        "  show LBCOLLECTION\n"
        "  set LBCOLLECTION 015\n"
        "dialog OXSLRESMERGEDIALOG\n"
        "  press PBCLOSE\n"
        "box 1 " +
        scriptWord(p.uiText("wird nun importiert.")) + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.service(797)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"SYMUPDATEDIALOG", "PICKCOLLECTIONDIALOG", "OXSLRESMERGEDIALOG"}))
        << dump(p);
    std::string caption, offered;
    for (const auto& d : p.shown("dialog"))
        if (d.size() > 2 && d[1] == "PICKCOLLECTIONDIALOG") caption = d[2];
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == "LBCOLLECTION") offered = unescape(c[3]);
    EXPECT_EQ(caption, p.uiText("Importieren als Bibliothek")) << dump(p);
    // The demo's libraries 001 to 003 are taken; the numbers run on from 004.
    EXPECT_EQ(offered.rfind("004|005|006|", 0), 0u) << offered << dump(p);
    EXPECT_NE(offered.find("|015|"), std::string::npos) << offered << dump(p);
    EXPECT_NE(testsupport::readAll(set + "/LIB.UPD").find("Done=1"), std::string::npos) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_TRUE(librarySymbol(p, "01501010001")) << dump(p);
}

TEST(SymbolLibrary, UpdateSetCopiesNewLayersAndKeepsExistingOnes) {
    Program p("symupdatelayers");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string set = p.layout().root + "/SET";
    stdfs::create_directories(set);
    struct Builder : symbols::testing::LibraryTest {
        void TestBody() override {}
        using LibraryTest::buildLibrary;
        using LibraryTest::buildTrees;
    } builder;
    builder.buildLibrary(set);
    auto rows = symbols::testing::fixtureRows("oxslgr.tsv");
    for (auto& r : rows) {
        if (r[0] == "001002") r[4] = "[LAYER]\r\n001\r\n002001001\r\n001009\r\n[ENDLAYER]\r\n";
        if (r[0] == "002001001") r[1] = "GEAENDERT";
    }
    rows.push_back({"002001009", "NEU-LAYER", "", "", ""});
    builder.buildTrees(set + "/OXSLGR.DBF", rows);
    std::ofstream(set + "/LIB.UPD", std::ios::binary)
        << "[LIB]\r\nDescr=Elektro\r\nInLIB=002\r\nOutLib=012\r\nDone=0\r\n";
    // The resources list offers the layers marked by presence; closed as it stands.
    p.setScript(
        "dialog SYMUPDATEDIALOG\n"
        "  set SLEFILE " +
        scriptWord(set + "/LIB.UPD") +
        "\n"
        "  press PBOK\n"
        "dialog OXSLRESMERGEDIALOG\n"
        "  show LVMERGE\n"
        "  press PBCLOSE\n"
        "box 1 Symbol-Update\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.service(797)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_NE(testsupport::readAll(set + "/LIB.UPD").find("Done=1"), std::string::npos) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"SYMUPDATEDIALOG", "OXSLRESMERGEDIALOG"})) << dump(p);
    std::string listed;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "OXSLRESMERGEDIALOG" && c[2] == "LVMERGE") listed = c[3];
    EXPECT_NE(listed.find(";Layer;001009;"), std::string::npos) << listed;
    EXPECT_NE(listed.find("NEU-LAYER;-"), std::string::npos) << listed;
    EXPECT_NE(listed.find("GEAENDERT;["), std::string::npos) << "an existing layer names its counterpart: " << listed;
    std::map<std::string, std::string> items;
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(p.layout().data() + "/METADATA/OXSLGR.DBF", dbf::Share::Shared, std::nullopt, true));
        for (t.goTop(); !t.eof(); t.skip(1)) items[t.getString("OZ", true)] = t.getString("DESCR", true);
    }
    EXPECT_EQ(items["002001009"], "NEU-LAYER") << dump(p);
    EXPECT_EQ(items["002001001"], "E-LICHT") << "the demo library's own name";
    EXPECT_EQ(items.count("001012"), 1u);
}

TEST(SymbolLibrary, Service797WithAnUnwritableSymbolFolderAnswersCancel) {
    Program p("symupdatero");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // A regular file in place of the symbol folder: nothing can be written
    // below it, not even by root.
    const std::string symbols = p.layout().data() + "/SYMLIBS";
    stdfs::remove_all(symbols);
    std::ofstream(symbols) << "x";
    p.allowWrittenBeforeStart("data/SYMLIBS*", "a symbol folder the workstation cannot write (a read-only share)");
    p.setScript("box 1 \n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.service(797)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_TRUE(p.shown("dialog").empty()) << dump(p);
    EXPECT_EQ(p.shown("box").size(), 1u) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
