// Route sections in the running program on the demo project: the CAD side
// asks for the data of the next section (service 514) and edits a drawn
// section (service 513).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

const std::string kSectionChooseDemo = std::string(kChooseDemo) +
                                       "dialog OXSLPICKLAYERDIALOG\n"
                                       "  press PBOK\n";

std::string sectionFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string sectionProp(const cadsim::ObjectProperties& o, int tag) {
    for (const auto& [t, v] : o)
        if (t == tag) return v;
    return "-";
}

// A property of a route record of the drawing's database ("tag|value" lines).
std::string sectionRecordProp(const std::string& table, const std::string& handle, const char* tag) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return "(cannot open)";
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.getString("RECID", true) != "T" || t.getString("SEEK1", true) != handle) continue;
        const std::string data = "\n" + t.getMemo("DATA");
        const auto at = data.find("\n" + std::string(tag) + "|");
        if (at == std::string::npos) return "-";
        const auto from = at + 6;
        const auto end = data.find_first_of("\r\n", from);
        return data.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    return "(no record)";
}

// Service 514 with "CALL_INITIAL": the five results and the one route
// object of the section; the inputs open the next section.
TEST(ProgramRouteSections, Service514AnswersTheSectionAndItsRoute) {
    Program p("routesectioncreate");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("OXICAD.IPC");
    p.setScript(kSectionChooseDemo +
                "dialog TRCREATEDIALOG\n"
                "  show SLEH1\n"
                "  show CBTYPE\n"
                "  set SLEH2 2.5\n"
                "  set SLEHLENGTH 4\n"
                "  set SLEOFFSET 0.5\n"
                "  check RBMINUS90 1\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"0"}));
    ASSERT_TRUE(p.service(514)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"0.000", "2.5", "4", "-0.5", "END"})) << dump(p);
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 1u) << dump(p);
    std::vector<std::string> props;
    for (int tag : {1, 101, 107, 102, 103, 104, 109, 338, 339}) props.push_back(sectionProp((*handed)[0], tag));
    EXPECT_EQ(props, (std::vector<std::string>{"oxITr", "", "", "1", "0.20000", "0.20000", "0.000", "0", "0"}))
        << dump(p);

    // The next section continues: its start height is locked, the inputs stay.
    p.setScript(kSectionChooseDemo +
                "dialog TRCREATEDIALOG\n"
                "  show SLEH1\n"
                "  show SLEOFFSET\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(cad.writeRequest("JOB", {"2.5", "", "START"}));
    ASSERT_TRUE(p.service(514)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control"))
        shown.push_back(c.at(2) + "=" + (c.size() > 3 ? unescape(c.at(3)) : "") + (c.size() > 4 ? " " + c.at(4) : ""));
    EXPECT_EQ(shown, (std::vector<std::string>{"SLEH1=0.000", "CBTYPE=<ohne>|Kabelrinne|Kabelkanal|Installationsrohr",
                                               "SLEH1=2.500 disabled", "SLEOFFSET=0.5"}))
        << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// "Auswahl ..." of the end height opens the demo project's heights on the
// field's height (its raceway height, 2.6); the height confirmed goes into
// the field and to the CAD side.
TEST(ProgramRouteSections, Service514TakesTheEndHeightFromTheHeightsList) {
    Program p("routesectionheights");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowFile("OXICAD.IPC");
    p.setScript(kSectionChooseDemo +
                "dialog TRCREATEDIALOG\n"
                "  set SLEH2 2.60\n"
                "  press PBLEVEL2\n"
                "  show SLEH2\n"
                "  press PBOK\n"
                "dialog OXHEIGHTDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"0"}));
    ASSERT_TRUE(p.service(514)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(classes(p), (std::vector<std::string>{"TRCREATEDIALOG", "OXHEIGHTDIALOG"})) << dump(p);
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control")) shown.push_back(c.at(2) + "=" + (c.size() > 3 ? unescape(c.at(3)) : ""));
    // The list opened on the row of 2.60 and OK took it as the list writes it.
    EXPECT_EQ(shown, (std::vector<std::string>{"SLEH2=2.6"})) << dump(p);
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    ASSERT_EQ(a.parameters.size(), 5u) << dump(p);
    EXPECT_EQ(a.parameters[1], "2.6") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 513 on three points: a part with no length is refused without
// touching the drawing; one part edited and OK answers the nine texts of the
// new points and stores the methods on the route. A service of the CAD side,
// which every edition serves.
class ProgramRouteSectionsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRouteSectionsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramRouteSectionsIn, Service513EditsASection) {
    Program p(editionRun("routesectionedit", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    const std::vector<std::string> points = {"0,0,0", "4,0,0", "4,3,0"};

    // "Neu" left without a length: OK refuses, Abbruch answers the points received.
    p.setScript(kSectionChooseDemo +
                "dialog TREDITDIALOG\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "  show ERRMSG\n"
                "  press PBCANCEL\n"
                "dialog TRPARTPROPDIALOG\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxITr"}, {2, "S1"}, {101, "UP"}}}));
    const std::string tdb = sectionFile(demo + "/in-0001.TDB");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", points, drawing));
    ASSERT_TRUE(p.service(513)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "CANCEL") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"0", "0", "0", "4", "0", "0", "4", "3", "0"})) << dump(p);
    const auto error = p.shown("control");
    ASSERT_FALSE(error.empty()) << dump(p);
    EXPECT_EQ(unescape(error.back().at(3)), p.uiText("Fehler in Geometrie: Punkt") + " 4") << dump(p);
    EXPECT_FALSE(stdfs::exists(p.layout().temp() + "/OXICAD.IPC")) << dump(p);
    EXPECT_EQ(sectionFile(demo + "/in-0001.TDB"), tdb);

    // The last part rises to 3.5; the vertical method chosen.
    // The method's name in its column's width.
    std::string ceiling = p.dataText("Deckenmontage");
    ceiling.resize(std::max<std::size_t>(ceiling.size(), 35), ' ');
    p.setScript(kSectionChooseDemo +
                "dialog TREDITDIALOG\n"
                "  show LVPARTS\n"
                "  set CBVA2 " +
                scriptWord(ceiling) +
                "\n"
                "  press PBDETAILS\n"
                "  show SLED2DIFF\n"
                "  press PBINFO\n"
                "  press PBOK\n"
                "dialog TREDITINFODIALOG\n"
                "  escape\n"
                "dialog TRPARTEDITDIALOG\n"
                "  show SLEPAR\n"
                "  set CBPAR H2\n"
                "  set SLEPAR 3.5\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", points, drawing));
    ASSERT_TRUE(p.service(513)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"0", "0", "0", "4", "0", "0", "4", "3", "3.5"})) << dump(p);
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value()) << dump(p);
    ASSERT_EQ(handed->size(), 1u) << dump(p);
    EXPECT_EQ(sectionProp((*handed)[0], 101), "UP") << dump(p);
    EXPECT_EQ(sectionProp((*handed)[0], 107), "DE") << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control")) shown[c.at(2)] = c.size() > 3 ? unescape(c.at(3)) : "";
    EXPECT_EQ(shown["SLEPAR"], "0.000") << dump(p);     // H1 of the last part
    EXPECT_EQ(shown["SLED2DIFF"], "1.610") << dump(p);  // sqrt(3^2 + 3.5^2) - 3
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"TREDITDIALOG", "TRPARTPROPDIALOG", "TREDITDIALOG",
                                                    "TRPARTEDITDIALOG", "TREDITINFODIALOG"}))
        << dump(p);
    // The parameter picture of the slide folder.
    EXPECT_TRUE(stdfs::exists(p.layout().data() + "/AC_IN_SLD/TRINFO.SLD"));
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(sectionRecordProp(demo + "/in-0001.TDB", "S1", "0107"), "DE");
}

// A project whose methods table cannot be opened: neither dialog shows, the
// box says why and the CAD side gets a cancel.
TEST(ProgramRouteSections, WithoutTheMethodsTableNothingIsShown) {
    Program p("routesectionnomethods");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kSectionChooseDemo + "box 7 ITYPES\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::ofstream(p.layout().projects() + "/Demo/ITYPES.DBF", std::ios::binary | std::ios::trunc) << "damaged";
    for (int service : {513, 514}) {
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"0,0,0", "1,0,0"}));
        ASSERT_TRUE(p.service(service)) << dump(p);
        EXPECT_EQ(cad.readAnswer().status, "CANCEL") << service << dump(p);
    }
    const auto shown = classes(p);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "TREDITDIALOG"), 0) << dump(p);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "TRCREATEDIALOG"), 0) << dump(p);
    EXPECT_FALSE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
