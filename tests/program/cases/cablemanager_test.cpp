// The cable manager window in the running program: the CAD side opens it
// with service 506 on the demo project's first installation drawing, a line
// is chosen and OK answers "TERMINATE" with the window's defaults stored; a
// new cable and a picked run of symbols land in the cable table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;
using namespace cablecase;

// Cables of line 0101 in this drawing and of line 0102 in the second one.
bool cmmCables(const std::string& demo) {
    {
        dbf::Table t;
        if (!t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive)) return false;
        for (const auto& [dwg, line, knr] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"IN-0001", "0101", "001"}, {"IN-0001", "0101", "002"}, {"IN-0002", "0102", "001"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", dwg));
            EXPECT_TRUE(t.putString("SYSNR", "010"));
            EXPECT_TRUE(t.putString("LINENR", line));
            EXPECT_TRUE(t.putString("KNR", knr));
            if (!t.commit()) return false;
        }
    }
    ccDropCableIndexes(demo);
    return true;
}

// The project's stored defaults by tag.
std::map<std::string, std::string> cmmDefaults(const std::string& demo) {
    std::map<std::string, std::string> out;
    const std::string file = demo + "/OXDEFAULTS.INI";
    const int n = profile::getInt(file, "General", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        out[profile::getString(file, "Defaults", "DEFKEY" + k, "")] = profile::getString(file, "Defaults", "DEFVAL" + k,
                                                                                         "");
    }
    return out;
}

struct CmmEdition {
    const char* edition;
    const char* csv;  // the exchange button's caption
};

class ProgramCableManager : public ::testing::TestWithParam<CmmEdition> {};

TEST_P(ProgramCableManager, Service506OpensTheWindowAndOkTerminates) {
    const CmmEdition e = GetParam();
    Program p(std::string("cablemanager-") + e.edition, e.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show CBSYSTEM\n"
                "  show PBCSV\n"
                "  show TVSYSTEM\n"
                "  set TVSYSTEM 0102\n"
                "  show PBCNEW\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(ccEnterCabling(p, ccBoardWithTwoLinesItems(p.edition())), "") << dump(p);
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
    // The cabling system in the edition's language.
    EXPECT_EQ(unescape(shown["CBSYSTEM"].at(3)),
              std::string(e.edition) == "DE" ? "Installationsbus|Power" : "Installation bus|Power")
        << dump(p);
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

// A new installation drawing, registered but not set up by the CAD side yet
// (no settings record): the document manager's box, no window, and control
// goes back to the CAD side with nothing stored.
TEST(ProgramCableManagerRefusal, Service506WithoutDrawingSettingsOpensNoWindow) {
    Program p("cablemanager-refused");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + "box 1 Voreinstellungen\ndialog DGNREGDIALOG\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    // On the demo's cabling: the manager entering the case's own would store its defaults.
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"in-0003", demo}, cadsim::ProjectSync{demo, "", ""}));
    ASSERT_TRUE(p.service(786)) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0003", "IN"}));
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

// A drawing the CAD side has set up (703) but that is not in the project's
// drawing list: the box names the cause and the drawing, no window opens
// and the CAD side's answer is a cancel.
struct CmmUnlisted {
    const char* edition;
    const char* text;  // the box's first line
};

class ProgramCableManagerUnlisted : public ::testing::TestWithParam<CmmUnlisted> {};

TEST_P(ProgramCableManagerUnlisted, Service506OnADrawingMissingFromTheListSaysWhy) {
    const CmmUnlisted e = GetParam();
    Program p(std::string("cablemanager-unlisted-") + e.edition, e.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) + "dialog OXISETTINGSDIALOG\n  press PBOK\nbox 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISettings"}, {1004, "01"}}}));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "neu", "IN"}));
    ASSERT_TRUE(p.service(703)) << dump(p);
    ASSERT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);

    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "neu", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::find(shownClasses.begin(), shownClasses.end(), "OXCMDIALOG"), shownClasses.end()) << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_FALSE(boxes.empty()) << dump(p);
    EXPECT_EQ(unescape(boxes.back().at(2)).rfind(std::string(e.text) + " neu\r\n", 0), 0u) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, ProgramCableManagerUnlisted,
    ::testing::Values(CmmUnlisted{"DE", "Die Zeichnung der CAD-Seite ist im Projekt nicht registriert:"},
                      CmmUnlisted{"UK", "The CAD side's drawing is not registered in the project:"}),
    [](const ::testing::TestParamInfo<CmmUnlisted>& i) { return std::string(i.param.edition); });

// "Neu ..." on a line without cables here, OK in the properties dialog, then
// "> Verbinden" answered with three symbols: two chained cables stored.
TEST(ProgramCableManagerCables, NewCableAndAPickedRunAreStored) {
    Program p("cablemanager-cables");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0102\n"
                "  press PBCNEW\n"
                "  show LVC\n"
                "  press PBCLLINE\n"
                "dialog OXCMCABLEPROPSDIALOG\n"
                "  show LBSYSTEM\n"
                "  set SLEANZ 2\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems()), "") << dump(p);
    ASSERT_TRUE(cmmCables(demo));
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    auto answer = cad.readAnswer();
    ASSERT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"PICK", "0", ""})) << dump(p);

    // The CAD side answers the pick; the window shows its list and closes.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show LVC\n"
                "  press PBCLOSE\n");
    auto back = cad.answerJob({"2A1", "2A2", "2A3"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    std::vector<std::string> shownLists;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shownLists.push_back(c.at(2) + "=" + unescape(c.at(3)));
    ASSERT_EQ(shownLists.size(), 3u) << dump(p);
    EXPECT_EQ(shownLists[0], "LBSYSTEM=Kabel 001") << dump(p);
    // After OK the new cable is the line's only row here; after the pick the
    // second cable stands below it.
    const std::string first = "Linie 2-002/1-2;NYM-J;2x3x1,5;ohne Verlegungsart;0.00;";
    EXPECT_EQ(shownLists[1], "LVC=" + first) << dump(p);
    EXPECT_EQ(shownLists[2], "LVC=" + first + "|Linie 2-003/1-2;NYM-J;2x3x1,5;ohne Verlegungsart;0.00;") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    std::vector<std::string> stored;
    for (const auto& r : ccRawRows(demo + "/CMDATA.DBF"))
        if (r.at("DWG") == "IN-0001" && r.at("LINENR") == "0102")
            stored.push_back(r.at("SYSNR") + "/" + r.at("KNR") + "/" + r.at("SORTNR") + "/" + r.at("HFROM") + "-" +
                             r.at("HTO") + "/" + r.at("ANZAHL"));
    std::sort(stored.begin(), stored.end());
    // Number 001 of the line lies in the other drawing: the new cable is 0002.
    EXPECT_EQ(stored, (std::vector<std::string>{"010/0002/0001/2A1-2A2/2", "010/0003/0002/2A2-2A3/2"})) << dump(p);
}

// Of the line's two cables the user clicks the first (the pick left the
// second selected) and deletes it: the click makes it the cable the
// buttons act on, the second stays.
TEST(ProgramCableManagerCables, TheCableRowClickedIsTheOneDeleted) {
    Program p("cablemanager-pickrow");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0102\n"
                "  press PBCNEW\n"
                "  press PBCLLINE\n"
                "dialog OXCMCABLEPROPSDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems()), "") << dump(p);
    ASSERT_TRUE(cmmCables(demo));
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    ASSERT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    // The pick answered: two cables, the one the pick added selected.
    p.setScript(std::string(kChooseDemo) +
                "box 6 wirklich\n"
                "dialog OXCMDIALOG\n"
                "  set LVC \"Linie 2-002\"\n"
                "  press PBCDEL\n"
                "  show LVC\n"
                "  press PBCLOSE\n");
    auto back = cad.answerJob({"2A1", "2A2", "2A3"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    std::string shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVC") shown = unescape(c.at(3));
    EXPECT_EQ(shown, "Linie 2-003;NYM-J;3x1,5;ohne Verlegungsart;0.00;") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    std::vector<std::string> stored;
    for (const auto& r : ccRawRows(demo + "/CMDATA.DBF"))
        if (r.at("DWG") == "IN-0001" && r.at("LINENR") == "0102") stored.push_back(r.at("KNR") + "/" + r.at("HFROM"));
    EXPECT_EQ(stored, (std::vector<std::string>{"0003/2A2"})) << dump(p);
}

// A line chosen and "Refresh": its line information rows; "Adressen aktualisieren ..."
// hands the UPDATE job to the CAD side, whose answer the window leaves alone.
TEST(ProgramCableManagerAddresses, LineInformationAndAddressUpdateJob) {
    Program p("cablemanager-lineinfo", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  press PBLINEINFOREFRESH\n"
                "  show LVSYSTEMPROPS\n"
                "  show PBADR\n"
                "  press PBADR\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems(p.edition())), "") << dump(p);
    ASSERT_TRUE(cmmCables(demo));
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    const auto answer = cad.readAnswer();
    ASSERT_EQ(answer.status, "JOB") << dump(p);
    ASSERT_GE(answer.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(answer.parameters[0], "UPDATE") << dump(p);
    EXPECT_EQ(answer.parameters[1], "0") << dump(p);
    // The written symbols travel in the object exchange file.
    EXPECT_TRUE(cadsim::CadSim::readObjects("OXICAD.IPC").has_value()) << dump(p);
    stdfs::remove(stdfs::path(cadsim::CadSim::exchangeFolder()) / "OXICAD.IPC");
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c;
    ASSERT_TRUE(shown.count("LVSYSTEMPROPS")) << dump(p);
    // The demo's US edition: the engine's limits, feet and inches (so named), no consumers
    // at these cables' ends (image column first, empty).
    EXPECT_EQ(unescape(shown["LVSYSTEMPROPS"].at(3)), ";Consumers:;0;64|;Length [ft:in]:;0:0;|;Load W:;0.00;")
        << dump(p);
    ASSERT_TRUE(shown.count("PBADR")) << dump(p);
    EXPECT_EQ(shown["PBADR"].size(), 4u) << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  press PBCLOSE\n");
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Long cables in the US edition: the length column shows its heading and
// every length in feet and inches whole, in sight beside the other columns.
TEST(ProgramCableManagerLengths, FeetAndInchesShowWholeInTheUsEdition) {
    Program p("cablemanager-lengths", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  show LVC\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems(p.edition())), "") << dump(p);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive));
        for (const auto& [knr, type, dim, feet] :
             std::vector<std::tuple<const char*, const char*, const char*, double>>{
                 {"001", "J-Y(St)Y", "4x2x0,8", 123.885},
                 {"002", "NYM-J", "5x2,5", 9.875},
                 {"003", "(N)HXH-J FE180/E30", "4x95", 14.75},
                 {"004", "J-Y(St)Y", "2x2x0,8", 1234.99}}) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("DWG", "IN-0001"));
            ASSERT_TRUE(t.putString("SYSNR", "010"));
            ASSERT_TRUE(t.putString("LINENR", "0101"));
            ASSERT_TRUE(t.putString("KNR", knr));
            ASSERT_TRUE(t.putString("KABEL_ART", type));
            ASSERT_TRUE(t.putString("KABEL_DIM", dim));
            ASSERT_TRUE(t.putNumber("MENGE", feet));
            if (std::string(knr) == "002")
                ASSERT_TRUE(
                    t.putMemo("ZUSKAB", "1\r\nNYM-J\r\n3x1,5\r\n1\r\n\r\n2\r\nJ-Y(St)Y\r\n2x2x0,8\r\n1\r\n\r\n"));
            ASSERT_TRUE(t.commit());
        }
    }
    ccDropCableIndexes(demo);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    // Opened again, the window comes up on the line chosen, its cables listed.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show LVC\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    std::string shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVC") shown = unescape(c.at(3));
    EXPECT_EQ(shown,
              "Line 1-001;J-Y(St)Y;4x2x0,8;no installation method;123:10 11/16;|"
              "Line 1-002;NYM-J/NYM-J/J-Y(St)Y;5x2,5/3x1,5/2x2x0,8;no installation method;9:10 9/16;|"
              "Line 1-003;(N)HXH-J FE180/E30;4x95;no installation method;14:9;|"
              "Line 1-004;J-Y(St)Y;2x2x0,8;no installation method;1234:11 7/8;")
        << dump(p);
    // The length column in sight, neither its heading nor a length cut,
    // though the several cables of row 2 take much of the list's width.
    for (const auto& l : p.shown("layout")) {
        ASSERT_GT(l.size(), 5u);
        if (l.at(3) != "LVC") continue;
        EXPECT_NE(l.at(4), "header") << l.at(5);
        EXPECT_EQ(l.at(5).find("column 5"), std::string::npos) << l.at(5);
        EXPECT_EQ(l.at(5).find("column 6"), std::string::npos) << l.at(5);
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramCableManager,
                         ::testing::Values(CmmEdition{"DE", "AMTECH ProDesign ..."},
                                           CmmEdition{"UK", "AMTECH ProDesign ..."}, CmmEdition{"US", "EDSA ..."}),
                         [](const ::testing::TestParamInfo<CmmEdition>& i) { return std::string(i.param.edition); });

}  // namespace
}  // namespace tamo::harness
