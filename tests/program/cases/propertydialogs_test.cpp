// The single-property dialog of the running program: the CAD side names the
// route-name page for two routes of the demo project's first drawing, the
// script types a new name, and both routes get it in the answer file and in
// the drawing's object database. Then the object property dialog's bus-device
// tab on a detector.
#include <gtest/gtest.h>

#include <map>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The page's caption and the routes' names as the CAD side of the edition gives them.
struct RouteNames {
    const char* page;
    const char* corridor;
    const char* hall;
    const char* renamed;  // as typed, with the blanks the dialog trims
    const char* stored;
};
RouteNames routeNamesIn(const std::string& edition) {
    if (edition == "DE") return {"Trassen-Name", "Trasse Flur", "Trasse Halle", "Trasse Neu  ", "Trasse Neu"};
    return {"Route name", "Route corridor", "Route hall", "Route new  ", "Route new"};
}

// The single-property dialog is a service of the CAD side, which every edition serves.
class PropertyDialogsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, PropertyDialogsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(PropertyDialogsIn, Service724RenamesTwoRoutesOfTheDemoDrawing) {
    Program p(editionRun("propglobal", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const RouteNames n = routeNamesIn(GetParam());
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog OXPROPGLOBALDIALOG\n"
        "  show SLETRNAME\n"
        "  set SLETRNAME " +
        scriptWord(n.renamed) +
        "\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The CAD side names its current drawing with every call.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {n.page, "100"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxITr"}, {2, "2B0"}, {100, n.corridor}, {102, "1"}},
                                                           {{1, "oxITr"}, {2, "2B1"}, {100, n.hall}, {102, "1"}}}));
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    ASSERT_TRUE(p.service(724)) << dump(p);

    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXPROPGLOBALDIALOG"})) << dump(p);
    // The page showed the first route's name.
    const auto controls = p.shown("control");
    ASSERT_EQ(controls.size(), 1u) << dump(p);
    EXPECT_EQ(controls[0].at(3), n.corridor) << dump(p);
    const auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_TRUE(answer.parameters.empty());
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written.has_value()) << dump(p);
    std::map<std::string, std::string> names;
    for (const auto& o : *written) {
        std::string handle, name;
        for (const auto& [tag, value] : o) {
            if (tag == 2) handle = value;
            if (tag == 100) name = value;
        }
        names[handle] = name;
    }
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"2B0", n.stored}, {"2B1", n.stored}})) << dump(p);
    EXPECT_EQ(p.shown("png").size(), 1u) << dump(p);

    // Service 708 with "022" on a smoke detector: the German edition keeps
    // the bus-device products, its tab imports a device list of the user's,
    // names its manufacturer and gives the detector an application; the
    // English editions keep no bus products, and the box says so.
    const bool busData = GetParam() == "DE";
    const std::string list = p.layout().projects() + "/Melder.EDL";
    ASSERT_TRUE(fs::writeFileAtomic(list,
                                    "Geraeteliste\r\n1.1.1\tRauchmelder RM 2\t12\tMelden\tMeldergruppe\r\n"
                                    "1.1.2\tWaermemelder WM 1\t12\tMelden\tMeldergruppe\r\n",
                                    false));
    p.setScript(busData ? "dialog OXPROPDIALOG\n"
                          "  press PBIMPORT\n"
                          "  set TVEIBSPECS 0012\n"
                          "  press PBMAN\n"
                          "  set TVEIBSPECS Melden\n"
                          "  press PBOK\n"
                          "file " +
                              list +
                              "\n"
                              "dialog OXPROPTABEIBSPECMANDIALOG\n"
                              "  set SLEMAN \"Brandschutz GmbH\"\n"
                              "  press PBOK\n"
                        : "box 1\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"022"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1A0"}, {3, "00205010001"}}}));
    ASSERT_TRUE(p.service(708)) << dump(p);
    const auto bus = cad.readAnswer();
    if (busData) {
        EXPECT_EQ(bus.status, "JOB") << dump(p);
        // The application's OZ below manufacturer 0012, product and description.
        std::string application;
        const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
        ASSERT_TRUE(objects.has_value()) << dump(p);
        for (const auto& o : *objects)
            for (const auto& [tag, value] : o)
                if (tag == 51) application = value;
        EXPECT_EQ(application.substr(0, 4), "0012") << dump(p);
        EXPECT_EQ(application.size(), 13u) << application << dump(p);
        dbf::Table products;
        ASSERT_TRUE(products.open(p.layout().data() + "/METADATA/OXETS2.DBF", dbf::Share::Shared));
        std::map<std::string, std::string> descr;
        for (products.goTop(); !products.eof(); products.skip(1))
            descr[products.getString("OZ", true)] = products.getString("DESCR", true);
        EXPECT_EQ(descr["0030012"], "Brandschutz GmbH");
        EXPECT_EQ(descr["003" + application], "Melden") << application;
    } else {
        EXPECT_EQ(bus.status, "CANCEL") << dump(p);
        const auto boxes = p.shown("box");
        ASSERT_FALSE(boxes.empty()) << dump(p);
        EXPECT_NE(boxes.back().at(2).find(p.uiText("Die Produktdaten der Bus-Geräte können nicht geöffnet werden.")),
                  std::string::npos)
            << dump(p);
    }
    EXPECT_TRUE(cad.window().enabled());
    p.keepPictures();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The drawing's object database holds the new name on both routes.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/in-0001.TDB", dbf::Share::Shared));
    std::map<std::string, std::string> stored;
    // The route's properties are the record's memo, one "tag|value" a line.
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.getString("RECID", true) != "T") continue;
        const std::string props = t.getMemo("DATA");
        const auto at = props.find("0100|");
        stored[t.getString("SEEK1", true)] = at == std::string::npos
                                                 ? "<none>"
                                                 : props.substr(at + 5, props.find('\r', at) - at - 5);
    }
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"2B0", n.stored}, {"2B1", n.stored}})) << p.errorOutput();
}

}  // namespace
}  // namespace tamo::harness
