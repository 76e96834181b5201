// The four application-code tabs of the object property dialog in the
// running program: the CAD side asks for the type, the symbol text, the
// board designation and the symbol replacement of symbols of the demo
// project's first drawing; each tab's OK reaches the answer file, the answer
// to the CAD side and the drawing's object database.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <map>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using List = std::vector<std::string>;
using PropertyMap = std::map<std::string, std::string>;  // handle -> value

const std::vector<cadsim::ObjectProperties> kPropTabObjects = {
    {{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {4, "001001"}},
    {{1, "oxISym"}, {2, "1A1"}, {3, "00201010001"}, {4, "001001"}},
    {{1, "oxISym"}, {2, "1A2"}, {3, "00201010002"}, {4, "001002"}},
};

// The values of one property in the answer file, by CAD handle.
PropertyMap propTabWritten(int tag) {
    PropertyMap out;
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    if (!written) return out;
    for (const auto& o : *written) {
        std::string handle, value = "<none>";
        for (const auto& [t, v] : o) {
            if (t == 2) handle = v;
            if (t == tag) value = v;
        }
        out[handle] = value;
    }
    return out;
}

// The values of one property in the drawing's object database, by CAD handle.
PropertyMap propTabStored(const std::string& tdb, int tag) {
    PropertyMap out;
    dbf::Table t;
    if (!t.open(tdb, dbf::Share::Shared)) return out;
    char key[8];
    std::snprintf(key, sizeof key, "%04d|", tag);
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.getString("RECID", true) != "S") continue;
        const std::string props = t.getMemo("DATA");
        const auto at = props.find(key);
        out[t.getString("SEEK1", true)] = at == std::string::npos ? "<none>"
                                                                  : props.substr(at + 5, props.find('\r', at) - at - 5);
    }
    return out;
}

class PropertyTabs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(p.laidOut()) << p.problem();
        demo = p.layout().projects() + "/Demo";
        p.allowFile("OXIDB.IPC");
        p.allowFile("OXICAD.IPC");
    }

    // Service 708 for the code over the three demo symbols.
    bool open(const std::string& code, const std::string& script) {
        p.setScript(script);
        return p.cad().writeRequest("CALL_INITIAL", {code}, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
               cadsim::CadSim::writeObjects("OXIDB.IPC", kPropTabObjects) && p.service(708);
    }

    std::string control(const std::string& name) const {
        for (const auto& c : p.shown("control"))
            if (c.size() > 3 && c[2] == name) return c[3];
        return "<not shown>";
    }

    Program p{"propertytabs"};
    std::string demo;
};

// One run through the real program: the symbol text, the board designation,
// the replacement and the type, each reached by service 708.
TEST_F(PropertyTabs, FourTabsReachedByService708) {
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    // Symbol text: typed for the first entry only.
    ASSERT_TRUE(open("027",
                     "dialog OXPROPDIALOG\n"
                     "  set SLETEXT \"  Leuchte Flur \"\n"
                     "  set SLESHORTTEXT LF\n"
                     "  press PBOK\n"))
        << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "JOB") << dump(p);
    EXPECT_EQ(propTabWritten(370), (PropertyMap{{"1A0", "Leuchte Flur"}, {"1A1", "Leuchte Flur"}, {"1A2", ""}}))
        << dump(p);

    // Board designation: no details outside the UK edition, so nothing stops OK.
    ASSERT_TRUE(open("021",
                     "dialog OXPROPDIALOG\n"
                     "  show PBLINK\n"
                     "  set SLEUVBEZ \"UV 1.1\"\n"
                     "  set CBUVTYPE Unterverteiler\n"
                     "  press PBOK\n"))
        << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "JOB") << dump(p);
    EXPECT_EQ(propTabWritten(50), (PropertyMap{{"1A0", "UV 1.1"}, {"1A1", "UV 1.1"}, {"1A2", ""}})) << dump(p);
    EXPECT_EQ(propTabWritten(92), (PropertyMap{{"1A0", "2"}, {"1A1", "2"}, {"1A2", ""}})) << dump(p);
    EXPECT_EQ(propTabWritten(434), (PropertyMap{{"1A0", "<none>"}, {"1A1", "<none>"}, {"1A2", "<none>"}}));

    // Replacement: the first entry's objects become "Langfeldleuchte".
    ASSERT_TRUE(open("031",
                     "dialog OXPROPDIALOG\n"
                     "  show SLESCALE\n"
                     "  show SLEROTATION\n"
                     "  set SLEROTATION 90\n"
                     "  press PBPICK\n"
                     "  press PBOK\n"
                     "dialog OXSLPICKDIALOG\n"
                     "  set TVOBS 0020101\n"
                     "  set LVSYMS Langfeldleuchte\n"
                     "  press PBOK\n"))
        << dump(p);
    const auto replaced = p.cad().readAnswer();
    EXPECT_EQ(replaced.status, "JOB") << dump(p);
    EXPECT_EQ(control("SLESCALE"), "1.0");
    EXPECT_EQ(control("SLEROTATION"), "0.0");
    ASSERT_FALSE(replaced.parameters.empty()) << dump(p);
    EXPECT_TRUE(replaced.parameters[0].ends_with("LFL1")) << replaced.parameters[0];
    EXPECT_EQ(std::count(replaced.parameters.begin(), replaced.parameters.end(), "3DSYMBOL"), 1);
    EXPECT_EQ(propTabWritten(3), (PropertyMap{{"1A0", "00201010003"}, {"1A1", "00201010003"}, {"1A2", "00201010002"}}))
        << dump(p);
    EXPECT_EQ(propTabWritten(13), (PropertyMap{{"1A0", "1A0"}, {"1A1", "1A1"}, {"1A2", "<none>"}}));
    EXPECT_EQ(propTabWritten(443), (PropertyMap{{"1A0", "90.00"}, {"1A1", "90.00"}, {"1A2", "<none>"}}));

    // Type: the first entry (two luminaires "Aufbauleuchte") becomes "Einbauleuchte".
    ASSERT_TRUE(open("001",
                     "dialog OXPROPDIALOG\n"
                     "  show LVSYM\n"
                     "  show LVTYPES\n"
                     "  show LBSETS\n"
                     "  set LVTYPES EB\n"
                     "  press PBOK\n"))
        << dump(p);
    const auto type = p.cad().readAnswer();
    EXPECT_EQ(type.status, "JOB") << dump(p);
    EXPECT_EQ(control("LVTYPES"), "-;<ohne>|AB;Aufbauleuchte|EB;Einbauleuchte") << dump(p);
    EXPECT_EQ(control("LBSETS"), "<ohne>|Lighting|Panel") << dump(p);
    // One block per object, each with its symbol and its (new) type.
    EXPECT_EQ(std::count(type.parameters.begin(), type.parameters.end(), "3DSYMBOL"), 3) << dump(p);
    EXPECT_EQ(std::count(type.parameters.begin(), type.parameters.end(), "00201010001"), 2);
    EXPECT_EQ(std::count(type.parameters.begin(), type.parameters.end(), "00201010002"), 1);
    EXPECT_EQ(std::count(type.parameters.begin(), type.parameters.end(), "001002"), 3);
    const PropertyMap newType = {{"1A0", "001002"}, {"1A1", "001002"}, {"1A2", "001002"}};
    EXPECT_EQ(propTabWritten(4), newType) << dump(p);
    // "<ohne>" set: the single pair "INT_UDASET" with an empty value; the
    // entry never shown keeps its objects as they came.
    EXPECT_EQ(propTabWritten(3001), (PropertyMap{{"1A0", "INT_UDASET"}, {"1A1", "INT_UDASET"}, {"1A2", "<none>"}}));
    EXPECT_EQ(propTabWritten(3002), (PropertyMap{{"1A0", ""}, {"1A1", ""}, {"1A2", "<none>"}}));

    EXPECT_EQ(classes(p), (List{"OXPROPDIALOG", "OXPROPDIALOG", "OXPROPDIALOG", "OXSLPICKDIALOG", "OXPROPDIALOG"}))
        << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The drawing's database carries the last call's objects: the new type.
    const PropertyMap types = propTabStored(demo + "/in-0001.TDB", 4);
    ASSERT_TRUE(types.count("1A0") && types.count("1A2")) << dump(p);
    EXPECT_EQ((List{types.at("1A0"), types.at("1A1"), types.at("1A2")}), (List{"001002", "001002", "001002"}));
}

// The replacement tab in the English editions (the German run above goes
// through all four tabs): the first entry's objects become the demo's linear
// light, picked by its English name.
class PropertyTabsReplacementIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, PropertyTabsReplacementIn, ::testing::Values("UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(PropertyTabsReplacementIn, ReplacementReachedByService708) {
    Program p(editionRun("propertytabs-replace", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXPROPDIALOG\n"
                "  show SLESCALE\n"
                "  show SLEROTATION\n"
                "  set SLEROTATION 90\n"
                "  press PBPICK\n"
                "  press PBOK\n"
                "dialog OXSLPICKDIALOG\n"
                "  set TVOBS 0020101\n"
                "  set LVSYMS " +
                scriptWord(p.dataText("Langfeldleuchte")) + "\n  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"031"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", kPropTabObjects));
    ASSERT_TRUE(p.service(708)) << dump(p);
    const auto replaced = p.cad().readAnswer();
    EXPECT_EQ(replaced.status, "JOB") << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && !shown.count(c[2])) shown[c[2]] = c[3];
    EXPECT_EQ(shown["SLESCALE"], "1.0") << dump(p);
    EXPECT_EQ(shown["SLEROTATION"], "0.0") << dump(p);
    ASSERT_FALSE(replaced.parameters.empty()) << dump(p);
    EXPECT_TRUE(replaced.parameters[0].ends_with("LFL1")) << replaced.parameters[0];
    EXPECT_EQ(std::count(replaced.parameters.begin(), replaced.parameters.end(), "3DSYMBOL"), 1);
    EXPECT_EQ(propTabWritten(3), (PropertyMap{{"1A0", "00201010003"}, {"1A1", "00201010003"}, {"1A2", "00201010002"}}))
        << dump(p);
    EXPECT_EQ(propTabWritten(443), (PropertyMap{{"1A0", "90.00"}, {"1A1", "90.00"}, {"1A2", "<none>"}}));
    EXPECT_EQ(classes(p), (List{"OXPROPDIALOG", "OXSLPICKDIALOG"})) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The demo drawing's object table held by another program (this test, as a
// second workstation would): the program cannot open it, so the symbol text
// OK of service 708 cannot be stored. The box names the table, the dialog
// stays open until Escape, the CAD side gets CANCEL, not JOB, and the table
// keeps its values.
TEST_F(PropertyTabs, TableHeldElsewhereIsNamedAndNotAnsweredJob) {
    const std::string tdb = demo + "/in-0001.TDB";
    const PropertyMap before = propTabStored(tdb, 370);
    dbf::Table held;
    ASSERT_TRUE(held.open(tdb, dbf::Share::Shared)) << held.lastError();
    ASSERT_TRUE(held.flock()) << held.lastError();

    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(open("027",
                     "box 7 Wiederholen\n"
                     "box 1 gespeichert\n"
                     "dialog OXPROPDIALOG\n"
                     "  set SLETEXT Flur\n"
                     "  press PBOK\n"
                     "  escape\n"))
        << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);
    std::vector<std::string> saveBoxes;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && unescape(b[2]).starts_with("Die Daten konnten nicht gespeichert werden:"))
            saveBoxes.push_back(unescape(b[2]));
    EXPECT_EQ(saveBoxes, (List{"Die Daten konnten nicht gespeichert werden:\r\n" + tdb})) << dump(p);
    EXPECT_EQ(classes(p), (List{"OXPROPDIALOG"})) << dump(p);
    const auto pictures = p.keepPictures();
    EXPECT_TRUE(std::any_of(pictures.begin(), pictures.end(), [](const std::string& f) {
        return f.ends_with("OXPROPDIALOG.png");
    })) << dump(p);
    // The two boxes (the retry question and the failed save) are pictured too.
    EXPECT_EQ(std::count_if(pictures.begin(), pictures.end(),
                            [](const std::string& f) { return f.find("MBOX-") != std::string::npos; }),
              2)
        << dump(p);
    held.close();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // Read back with the table free: the texts are those from before.
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(propTabStored(tdb, 370), before);
}

// The UK demo's property dialog (service 708) on the ceiling lights: the
// tabs (the library's applications), the types and the symbol list speak
// English; no name of the library's trees is left German.
TEST(ProgramPropertyTabsEnglish, UkDialogShowsTheLibrarysNamesInEnglish) {
    Program p("propertytabs-uk", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXPROPDIALOG\n"
                "  headers TABPROP\n"
                "  show LVSYM\n"
                "  show LVTYPES\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"001"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", kPropTabObjects));
    ASSERT_TRUE(p.service(708)) << dump(p);
    (void)p.cad().readAnswer();
    std::string tabs, shown;
    for (const auto& h : p.shown("headers"))
        if (h.size() > 3 && h[2] == "TABPROP") tabs = unescape(h[3]);
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shown += unescape(c[3]) + "\n";
    EXPECT_NE(tabs.find("Type"), std::string::npos) << tabs;
    EXPECT_NE(shown.find("Surface-mounted light"), std::string::npos) << shown;
    // The German names of the library's trees (symbols/oxslgr.tsv), but the
    // CAD layer names and one that reads the same in English.
    std::ifstream in(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata/symbols/oxslgr.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        const auto end = line.find('\t', tab + 1);
        const std::string oz = line.substr(0, tab), name = line.substr(tab + 1, end - tab - 1);
        if (name.empty() || (oz.rfind("002", 0) == 0 && oz.size() > 6) || name == "Elevation Label") continue;
        EXPECT_EQ(tabs.find(name), std::string::npos) << "tab " << name << ": " << tabs;
        EXPECT_EQ(shown.find(name + "\n"), std::string::npos) << name;
        EXPECT_EQ(shown.find(";" + name), std::string::npos) << name << ": " << shown;
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
