// Rooms and zones of the demo building as the CAD side reaches them: the
// room at a point, the outlines for display and reassignment with the room
// areas, outlines from picked boundary lines and outlines stored by code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/values/appvalues.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "platform/automation/bus.h"
#include "platform/codepage/codepage.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

std::string roomsRead(const std::string& path) { return cp::toUtf8(testsupport::readAll(path), cp::CodePage::CP1252); }

void roomsWrite(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The demo building gets zones in its ordering system: storeys and, below
// "02", zones on the second level. The user enters them in the building
// structure's settings, which the configuration manager hands to the
// desktop's editor.
void roomsZoneLevels(Program& p) {
    const std::string script = p.script();
    p.setScript("dialog CONFIGMANDIALOG\n  set LVINIFILES \"Building structure\"\n  press PBEDIT\n  press PBCANCEL\n");
    ASSERT_TRUE(p.cad().command("CFGMANEVENT")) << dump(p);
    ASSERT_TRUE(automation::processEventsUntil([&] { return !p.opened().empty(); }, 5000)) << dump(p);
    std::string file = p.opened();
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
    ASSERT_NE(file.find("OXI.INI"), std::string::npos) << file;
    std::string text = roomsRead(file);
    const auto at = text.find("LEVEL2ClassID=31");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 16, "LEVEL2ClassID=31,32\r\nAPPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=02");
    roomsWrite(file, cp::fromUtf8(text, cp::CodePage::CP1252));
    p.setScript(script);
    p.shownFromHere();
}

const char* kRoomsScript =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "box 6 Query\n"
    "box 6 Einrichten\n"
    "box 1\n";

// Two offices with outlines and heights of their own, a zone around them,
// the building's other rooms without outlines, as the user makes them: in
// the building manager (4) the other rooms' outlines are deleted; its
// explorer gives the first office the short name "B1" and both offices their
// heights, and enters the zones' item and the zone; the CAD side then stores
// the drawn outlines by code (729).
void roomsAndZones(Program& p, const cadsim::ProjectSync& drawing) {
    const std::string script = p.script();
    const auto room = [&](const char* descr, const char* shortcut) {
        return scriptWord(p.dataText(descr) + " | " + p.dataText(shortcut));
    };
    const auto height = [](const char* value) {
        return std::string("  set LVATTS \"Room height\"\n  set SLEVALUE ") + value + "\n  press PBSAVE\n";
    };
    std::string bm = "dialog BMDIALOG\n";
    for (const auto& [descr, shortcut] :
         {std::pair{"Eingangshalle", "Halle"}, {"Besprechung", "Bespr."}, {"Büro 3", "Büro"}})
        bm += "  set TVOBS " + room(descr, shortcut) + "\n  press PBDEL\n";
    p.setScript(std::string(kRoomsScript) + "box 6 " +
                scriptWord(p.uiText("Wollen Sie die Abmessungen dieses Raumes wirklich löschen ?")) + "\n" + bm +
                "  press PBSTRUCT\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMDIALOG\n"
                "  set TVOSYSTEM " +
                scriptWord("[ 1]  " + p.dataText("Bürohaus")) +
                "\n"
                "  set TVOSYSTEM " +
                scriptWord("[ 1. 2]  " + p.dataText("Erdgeschoss")) +
                "\n"
                "  set TVOSYSTEM " +
                scriptWord("[ 1. 2. 2]  " + p.dataText("Büro 1") + " | " + p.dataText("Büro")) +
                "\n"
                "  press PBEDIT\n"
                "  set TVOSYSTEM " +
                scriptWord("[ 1. 2. 3]  " + p.dataText("Büro 2") + " | " + p.dataText("Büro")) +
                "\n"
                "  press PBEDIT\n"
                "  set TVOSYSTEM " +
                scriptWord(p.dataText("Gebäude")) +
                "\n"
                "  press PBNEW\n"
                "  set TVOSYSTEM \"[ 2]  Zonen\"\n"
                "  press PBNEW\n"
                "  press PBOK\n"
                "dialog OXBMUDADIALOG\n"
                "  set SLESHORTCUT B1\n" +
                height("3.00") +
                "  press PBOK\n"
                "  next\n" +
                height("2.75") +
                "  press PBOK\n"
                "dialog OBNEWDIALOG\n"
                "  set SLEDESCR Zonen\n"
                "  press PBOK\n"
                "dialog OXBMNEWUDADIALOG\n"
                "  show SLEOZ\n"
                "  set SLEDESCR \"Zone Nord\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(4)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    ASSERT_TRUE(p.shown("fail").empty()) << dump(p);
    // The zone is the first item below the zones' item.
    std::string proposed;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "OXBMNEWUDADIALOG" && c[2] == "SLEOZ") proposed = c[3];
    ASSERT_EQ(proposed, "1") << dump(p);
    // An outline as the CAD side's region file holds it, by the item's code.
    const auto drawn = [](const char* oz, double x, double y, double w, double h) {
        const auto pt = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING() + "\r\n"; };
        return "[OBJECT]\r\n" + std::string(oz) + "\r\n\r\n\r\n[REGION]\r\n0.00\r\n" + pt(x, y) + pt(x + w, y) +
               pt(x + w, y + h) + pt(x, y + h) + pt(x, y) + "[ENDREGION]\r\n[ENDOBJECT]\r\n";
    };
    const std::string outlines = drawn("010202", 0, 0, 10, 10) + drawn("010203", 10, 0, 10, 5) +
                                 drawn("0201", 0, 0, 20, 20);
    roomsWrite(p.layout().temp() + "/OXRP.RP", outlines);
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(729)) << dump(p);
    p.setScript(script);
    p.shownFromHere();
}

// The data text of a building item as the table holds it.
std::string roomsItemData(const std::string& table, const std::string& oz) { return itemDataOf(table, oz); }

// The US demo names its rooms in English, its data language.
TEST(ProgramRooms, RoomServicesOnTheDemoBuilding) {
    Program p("rooms", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string table = demo + "/OXOBS.DBF";
    // The case's outlines are in metres, and its drawing with them (the US
    // demo's drawings are in feet).
    p.setScript(kRoomsScript);
    for (const char* f : {"OXGM.RP", "RPDATA.CAD", "OXRP.RP"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_NO_FATAL_FAILURE(roomsZoneLevels(p));
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // Room automatic is on: the building manager draws and deletes outlines.
    ASSERT_EQ(saveThroughCad(p, {demoDrawingSettings({{objects::OXI::KPROPSETTINGSOB3AUTO, "1"}}, "DE")}), "")
        << dump(p);
    auto& cad = p.cad();
    // Every request names the drawing, as the CAD side's requests do.
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    const auto call = [&](int service, const std::vector<std::string>& parameters) {
        EXPECT_TRUE(cad.writeRequest("CALL_INITIAL", parameters, drawing));
        EXPECT_TRUE(p.service(service)) << service << dump(p);
        return cad.readAnswer();
    };
    ASSERT_NO_FATAL_FAILURE(roomsAndZones(p, drawing));
    const std::string temp = p.layout().temp();
    const std::string office1 = "0.00|0,0,0|10,0,0|10,10,0|0,10,0|0,0,0";

    // 704: the room at a point, a zone, none.
    auto answer = call(704, {"5,5,0", "1"});
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"VISREGION", "", "010202", "Office 1", "0.00", "0,0,0",
                                                           "10,0,0", "10,10,0", "0,10,0", "0,0,0"}));
    answer = call(704, {"15,15,0", "0"});
    EXPECT_EQ(answer.status, "JOB");
    ASSERT_GE(answer.parameters.size(), 4u);
    EXPECT_EQ(answer.parameters[2], "0201");
    answer = call(704, {"-0.005,-0.005,0", "1"});
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());

    // 728 rooms, 762 zones: the region file for the CAD side.
    EXPECT_EQ(call(728, {}).status, "JOB") << dump(p);
    std::string rp = roomsRead(temp + "/OXGM.RP");
    EXPECT_EQ(rp.find("[OBJECT]\r\n010202\r\nOffice 1 | B1\r\n[REGION]\r\n0.00\r\n0,0,0\r\n"), 0u) << rp;
    // The demo's own short name follows the description, as the case's "B1" does.
    EXPECT_NE(rp.find("[OBJECT]\r\n010203\r\nOffice 2 | Office\r\n"), std::string::npos) << rp;
    EXPECT_EQ(rp.find("0201"), std::string::npos) << rp;
    EXPECT_EQ(call(762, {}).status, "JOB");
    rp = roomsRead(temp + "/OXGM.RP");
    EXPECT_EQ(rp.find("[OBJECT]\r\n0201\r\nZone Nord\r\n"), 0u) << rp;
    EXPECT_EQ(rp.find("010202"), std::string::npos) << rp;

    // 763: rooms and zones, the room areas stored in the building table.
    EXPECT_EQ(call(763, {}).status, "JOB") << dump(p);
    rp = roomsRead(temp + "/OXGM.RP");
    EXPECT_NE(rp.find("010203"), std::string::npos) << rp;
    EXPECT_NE(rp.find("0201"), std::string::npos) << rp;
    const struct {
        const char* oz;
        const char* area;
        const char* height;
    } areas[] = {{"001010202", "100.00", "3.00"},
                 {"001010203", "50.00", "2.75"},
                 // The zone keeps the height its new-item dialog proposed: the US edition's default, in feet.
                 {"0010201", "400.00", "8.20"}};
    for (const auto& a : areas) {
        const std::string uda = objects::OXREGIONDATA(roomsItemData(table, a.oz)).GETUDA();
        EXPECT_NE(uda.find("|AREA\r\n"), std::string::npos) << a.oz << "\n" << uda;
        EXPECT_NE(uda.find("|" + std::string(a.area) + "\r\n"), std::string::npos) << a.oz << "\n" << uda;
        EXPECT_NE(uda.find("|" + std::string(a.height) + "\r\n"), std::string::npos) << a.oz << "\n" << uda;
    }

    // A region file that cannot be written is no job done.
    stdfs::remove(temp + "/OXGM.RP");
    stdfs::create_directories(temp + "/OXGM.RP/held");
    EXPECT_EQ(call(728, {}).status, "CANCEL");
    EXPECT_EQ(call(763, {}).status, "CANCEL");
    stdfs::remove_all(temp + "/OXGM.RP");

    // 730: picked boundary lines, a square in any order, to one outline.
    roomsWrite(temp + "/RPDATA.CAD",
               "10,10,0\r\n0,10,0\r\n0,0,0\r\n10,0,0\r\n0,10,0\r\n0,0,0\r\n10,0,0\r\n10,10,0\r\n");
    call(730, {});
    EXPECT_EQ(roomsRead(temp + "/OXGM.RP"),
              "[OBJECT]\r\n\r\n\r\n[REGION]\r\n3.1416\r\n10,10,0\r\n0,10,0\r\n0,0,0\r\n10,0,0\r\n10,10,0\r\n"
              "[ENDREGION]\r\n[ENDOBJECT]\r\n");

    // 729: an outline stored by code; the room keeps its attributes.
    roomsWrite(
        temp + "/OXRP.RP",
        cp::fromUtf8(
            "[OBJECT]\r\n010203\r\nOffice 2\r\n2.75\r\n[REGION]\r\n0.00\r\n20,0,0\r\n25,0,0\r\n25,5,0\r\n20,0,0\r\n"
            "[ENDREGION]\r\n[ENDOBJECT]\r\n",
            cp::CodePage::CP1252));
    call(729, {});
    const objects::OXREGIONDATA stored(roomsItemData(table, "001010203"));
    EXPECT_EQ(stored.GETREGION(), "0.00\r\n20,0,0\r\n25,0,0\r\n25,5,0\r\n20,0,0\r\n") << stored._XCDATA;
    EXPECT_NE(stored.GETUDA().find("|2.75\r\n"), std::string::npos) << stored._XCDATA;
    // ... and the room lookup sees it at once.
    answer = call(704, {"24,1,0", "1"});
    EXPECT_EQ(answer.status, "JOB");
    ASSERT_GE(answer.parameters.size(), 4u);
    EXPECT_EQ(answer.parameters[2], "010203");
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
