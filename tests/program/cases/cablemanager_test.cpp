// The cable manager window in the running program: the CAD side opens it
// with service 506 on the demo project's first installation drawing, a line
// is chosen and OK answers "TERMINATE" with the window's defaults stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Board 01 of the demo's cabling system 010 with two lines.
bool cmmStructure(const std::string& demo) {
    dbf::Table t;
    if (!t.create(demo + "/CMSTRUCT.DBF", {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}})) return false;
    for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
             {"01001", "UV 1"}, {"0100101", "Linie 1"}, {"0100102", "Linie 2"}}) {
        t.appendBlank();
        t.putString("OZ", oz);
        t.putString("DESCR", descr);
        if (!t.commit()) return false;
    }
    return true;
}

// Cables of line 0101 in this drawing and of line 0102 in the second one.
bool cmmCables(const std::string& demo) {
    {
        dbf::Table t;
        if (!t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive)) return false;
        for (const auto& [dwg, line, knr] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"IN-0001", "0101", "001"}, {"IN-0001", "0101", "002"}, {"IN-0002", "0102", "001"}}) {
            t.appendBlank();
            t.putString("DWG", dwg);
            t.putString("SYSNR", "010");
            t.putString("LINENR", line);
            t.putString("KNR", knr);
            if (!t.commit()) return false;
        }
    }
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) stdfs::remove(demo + "/" + ix);
    return true;
}

// The project's stored defaults by tag.
std::map<std::string, std::string> cmmDefaults(const std::string& demo) {
    std::map<std::string, std::string> out;
    const std::string file = demo + "/OXDEFAULTS.INI";
    const int n = profile::getInt(file, "General", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        out[profile::getString(file, "Defaults", "DEFKEY" + k, "")] = profile::getString(file, "Defaults", "DEFVAL" + k, "");
    }
    return out;
}

struct CmmEdition {
    const char* edition;
    const char* csv;   // the exchange button's caption
};

class ProgramCableManager : public ::testing::TestWithParam<CmmEdition> {};

TEST_P(ProgramCableManager, Service506OpensTheWindowAndOkTerminates) {
    const CmmEdition e = GetParam();
    Program p(std::string("cablemanager-") + e.edition, e.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(saveIntoDemoDrawing(p.layout(), {demoDrawingSettings()}));
    ASSERT_TRUE(cmmStructure(demo));
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show CBSYSTEM\n"
                "  show PBCSV\n"
                "  show TVSYSTEM\n"
                "  set TVSYSTEM 0102\n"
                "  show PBCNEW\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    // The project check has made the cable table.
    ASSERT_TRUE(cmmCables(demo));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_NE(std::find(shownClasses.begin(), shownClasses.end(), "OXCMDIALOG"), shownClasses.end()) << dump(p);
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    ASSERT_TRUE(shown.count("CBSYSTEM")) << dump(p);
    EXPECT_EQ(unescape(shown["CBSYSTEM"].at(3)), "Installationsbus") << dump(p);
    ASSERT_TRUE(shown.count("PBCSV")) << dump(p);
    EXPECT_EQ(unescape(shown["PBCSV"].at(3)), e.csv) << dump(p);
    // A line chosen: a new cable may be made.
    ASSERT_TRUE(shown.count("PBCNEW")) << dump(p);
    EXPECT_EQ(shown["PBCNEW"].size(), 4u) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    const auto stored = cmmDefaults(demo);
    EXPECT_EQ(stored.count("OXCM_SYSTEM") ? stored.at("OXCM_SYSTEM") : "", "1");
    EXPECT_EQ(stored.count("OXCM_LINE") ? stored.at("OXCM_LINE") : "", "0102");
    EXPECT_EQ(stored.count("OXCM_ZOOM") ? stored.at("OXCM_ZOOM") : "", "1");
    EXPECT_TRUE(stored.count("OXCM_FILTER"));
    EXPECT_TRUE(stored.count("OXCM_STAR"));
}

// A drawing without its settings record: the document manager's box, no
// window, and control goes back to the CAD side with nothing stored.
TEST(ProgramCableManagerRefusal, Service506WithoutDrawingSettingsOpensNoWindow) {
    Program p("cablemanager-refused");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    ASSERT_TRUE(cmmStructure(demo));
    p.setScript(std::string(kChooseDemo) + "box 1 Voreinstellungen\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::find(shownClasses.begin(), shownClasses.end(), "OXCMDIALOG"), shownClasses.end()) << dump(p);
    bool box = false;
    for (const auto& b : p.shown("box"))
        for (const auto& f : b)
            if (f.find("Kann CAD-Voreinstellungen nicht finden.") != std::string::npos) box = true;
    EXPECT_TRUE(box) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_FALSE(cmmDefaults(demo).count("OXCM_SYSTEM"));
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramCableManager,
                         ::testing::Values(CmmEdition{"DE", "AMTECH ProDesign ..."},
                                           CmmEdition{"UK", "AMTECH ProDesign ..."}, CmmEdition{"US", "EDSA ..."}),
                         [](const ::testing::TestParamInfo<CmmEdition>& i) { return std::string(i.param.edition); });

}  // namespace
}  // namespace tamo::harness
