// Rooms and zones of the demo building as the CAD side reaches them: the
// room at a point, the outlines for display and reassignment with the room
// areas, outlines from picked boundary lines and outlines stored by code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/values/appvalues.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "platform/automation/bus.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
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

std::string roomOutline(double x, double y, double w, double h) {
    objects::OXREGIONDATA r;
    const auto p = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING(); };
    r.SETREGION(std::vector<std::string>{"0.00", p(x, y), p(x + w, y), p(x + w, y + h), p(x, y + h), p(x, y)});
    return r._XCDATA;
}

std::string roomHeight(const std::string& value) {
    return "[UDA]\r\n3001|Room_Height\r\n3002|" + value + "\r\n[END_UDA]\r\n";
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

// Two offices with outlines and heights of their own, a zone around them,
// the building's other rooms without outlines.
bool roomsAndZoneRows(const std::string& table) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Exclusive)) return false;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        const std::string oz = t.getString("OZ", true);
        if (oz == "001010202") {
            EXPECT_TRUE(t.putString("SHORTCUT", "B1"));
            EXPECT_TRUE(t.putMemo("DATA", roomOutline(0, 0, 10, 10) + roomHeight("3.00")));
        } else if (oz == "001010203") {
            EXPECT_TRUE(t.putMemo("DATA", roomOutline(10, 0, 10, 5) + roomHeight("2.75")));
        } else {
            // The other rooms lose the demo's outlines: these two are the case's.
            EXPECT_TRUE(t.putMemo("DATA", ""));
        }
        if (!t.commit()) return false;
    }
    const std::pair<const char*, std::string> zones[] = {{"00102", ""}, {"0010201", roomOutline(0, 0, 20, 20)}};
    for (const auto& [oz, data] : zones) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", oz));
        EXPECT_TRUE(t.putString("DESCR", std::string(oz) == "00102" ? "Zonen" : "Zone Nord"));
        EXPECT_TRUE(t.putMemo("DATA", data));
        if (!t.commit()) return false;
    }
    const std::string index = table.substr(0, table.size() - 4) + "IX1.NTX";
    return t.createIndex(index, "OZ");
}

// The data text of a building item as the table holds it.
std::string roomsItemData(const std::string& table, const std::string& oz) { return itemDataOf(table, oz); }

const char* kRoomsScript =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "box 6 Query\n"
    "box 6 Einrichten\n"
    "box 1\n";

// The US demo names its rooms in English, its data language.
TEST(ProgramRooms, RoomServicesOnTheDemoBuilding) {
    Program p("rooms", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/OXOBS.DBF", "not yet through the program: records of OXOBS.DBF");
    p.allowWrittenBeforeStart("projects/Demo/OXOBS.DBT", "not yet through the program: records of OXOBS.DBT");
    p.allowWrittenBeforeStart("projects/Demo/OXOBSIX1.NTX", "not yet through the program: records of OXOBSIX1.NTX");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string table = demo + "/OXOBS.DBF";
    ASSERT_TRUE(roomsAndZoneRows(table));
    // The case's outlines are in metres, and its drawing with them (the US
    // demo's drawings are in feet).
    p.setScript(kRoomsScript);
    for (const char* f : {"OXGM.RP", "RPDATA.CAD", "OXRP.RP"}) p.allowFile(f);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_NO_FATAL_FAILURE(roomsZoneLevels(p));
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_EQ(saveThroughCad(p, {demoDrawingSettings({}, "DE")}), "") << dump(p);
    auto& cad = p.cad();
    // Every request names the drawing, as the CAD side's requests do.
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};
    const auto call = [&](int service, const std::vector<std::string>& parameters) {
        EXPECT_TRUE(cad.writeRequest("CALL_INITIAL", parameters, drawing));
        EXPECT_TRUE(p.service(service)) << service << dump(p);
        return cad.readAnswer();
    };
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
                 // The zone has no height of its own: the US edition's default, in feet.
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
