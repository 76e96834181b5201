// The demo project carries data to work on: the drawing list with its
// groups and CAD files, the building tree and a drawing's placed symbols.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include "drawings/oxdwg.h"
#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string shownText(const Program& p) {
    std::string out = "\nshown:\n";
    for (const auto& f : p.shown()) {
        for (const auto& x : f) out += x + " | ";
        out += "\n";
    }
    return out + "output:\n" + p.errorOutput();
}

// Logical name and group of every visible drawing, in record order.
std::vector<std::string> drawingList(const std::string& project) {
    std::vector<std::string> out;
    dbf::setDeletedHidden(true);
    dbf::Table t;
    if (!t.open(project + "/PLAN_LIS.DBF", dbf::Share::Shared)) return {"(cannot open)"};
    for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(drawings::GETLOGICALDWGNAME(t) + "@" + t.getString("OZ", true));
    return out;
}

std::vector<std::string> items(const std::string& table) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return {"(cannot open)"};
    for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(t.getString("OZ", true) + " " + t.getString("DESCR", true));
    return out;
}

TEST(DemoProject, DrawingsAndTreesAreThereInTheRunningProgram) {
    Program p("demoproject");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::vector<std::string> drawings = {"IN-0001@01", "IN-0002@01", "SO-0001@03", "3P-0001@02"};
    ASSERT_EQ(drawingList(demo), drawings);
    const auto building = items(demo + "/OXOBS.DBF");
    ASSERT_EQ(building.size(), 11u);
    EXPECT_EQ(building.front(), "00101 Bürohaus");
    EXPECT_EQ(building.back(), "001010302 Büro 3");

    // Each installation drawing's object database holds its settings record,
    // the symbols placed in it (lights, the boards and the shaft's drawing
    // transition) and its routes.
    for (const auto& [drawing, symbols, routes] : {std::tuple{"in-0001", 7, 2}, std::tuple{"in-0002", 4, 1}}) {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/" + drawing + ".TDB", dbf::Share::Shared)) << drawing;
        std::map<std::string, int> kinds;
        for (t.goTop(); !t.eof(); t.skip(1)) ++kinds[t.getString("RECID", true)];
        EXPECT_EQ(kinds["V"], 1) << drawing;
        EXPECT_EQ(kinds["S"], symbols) << drawing;
        EXPECT_EQ(kinds["T"], routes) << drawing;
    }
    // The cabling system's lines and the cables on them, each over its routes.
    EXPECT_EQ(items(demo + "/CMSTRUCT.DBF"),
              (std::vector<std::string>{"01001 UV-EG", "0100101 Beleuchtung EG L1", "0100102 Zuleitung UV-EG.1",
                                        "0100103 Zuleitung UV-OG", "01002 UV-OG", "0100201 Beleuchtung OG L1",
                                        "02001 LP-1", "02001001 Office lights"}));
    // The riser structure: one shaft through both floors.
    EXPECT_EQ(items(demo + "/CMLINKS.DBF"),
              (std::vector<std::string>{"00401 Erdgeschoss", "0040101 Schacht 1", "004010101 Steigetrasse",
                                        "00402 Obergeschoss", "0040201 Schacht 1", "004020101 Steigetrasse"}));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/CMDATA.DBF", dbf::Share::Shared));
        std::vector<std::string> cables;
        for (t.goTop(); !t.eof(); t.skip(1))
            cables.push_back(t.getString("DWG", true) + " " + t.getString("LINENR", true) + "/" +
                             t.getString("KNR", true) + " " + t.getString("HFROM", true) + "-" +
                             t.getString("HTO", true) + " " + fmt::format("{:f}", t.getNumber("MENGE")).substr(0, 4) +
                             " " + t.getString("LINKFF", true) + "/" + t.getString("LINKFT", true) + "/" +
                             t.getString("LINKTF", true) + "/" + t.getString("LINKTT", true));
        // The feeder of UV-OG leaves the ground floor at the riser's raceway
        // and goes on upstairs from the same riser.
        EXPECT_EQ(cables, (std::vector<std::string>{
                              "IN-0001 0101/0001 1C0-1A0 3.00 ///", "IN-0001 0101/0002 1A0-1A1 3.00 ///",
                              "IN-0001 0101/0003 1A1-1A2 5.00 ///", "IN-0001 0101/0004 1A2-1A3 5.00 ///",
                              "IN-0002 0201/0001 3C0-3A0 5.00 ///", "IN-0002 0201/0002 3A0-3A1 5.00 ///",
                              "IN-0001 0102/0001 1C0-1C2 4.00 ///", "IN-0001 0103/0001 1C0-1T0 0.50 //010101/020101",
                              "IN-0002 0103/0001 3T0-3C0 0.50 010101/020101//",
                              // The power system's circuit "Office lights".
                              "IN-0001 01001/0001 1C0-1A2 5.00 ///", "IN-0001 01001/0002 1A2-1A3 5.00 ///"}));
    }

    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "box 1\n"
        "dialog DWGXMANDIALOG\n"
        "  show TVSTRUCT\n"
        "  show LVDWGS\n"
        "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    // The project has its database: no set-up question.
    ASSERT_TRUE(p.chooseProject()) << shownText(p);
    EXPECT_NE(cad.caption().find("[" + demo + "]"), std::string::npos) << shownText(p);
    EXPECT_TRUE(p.shown("box").empty()) << shownText(p);

    // The reorganisation keeps every drawing: each has its CAD file.
    ASSERT_TRUE(p.service(789)) << shownText(p);
    EXPECT_EQ(p.shown("box").size(), 1u) << shownText(p);
    EXPECT_EQ(drawingList(demo), drawings);

    // The drawing manager shows the groups and the drawings.
    ASSERT_TRUE(p.service(787)) << shownText(p);
    std::string tree, list;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) == "TVSTRUCT") tree = unescape(c.at(3));
        if (c.at(2) == "LVDWGS") list = unescape(c.at(3));
    }
    for (const char* group : {"Installationspläne", "Übersichtspläne", "Sonstige Pläne", "Fremdpläne"})
        EXPECT_NE(tree.find(group), std::string::npos) << group << " in " << tree;
    EXPECT_NE(list.find("Erdgeschoss Installation"), std::string::npos) << list;
    EXPECT_TRUE(p.shown("fail").empty()) << shownText(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << shownText(p);
}

}  // namespace
}  // namespace tamo::harness
