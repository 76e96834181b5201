/*
 * Checks how outlines of rooms and zones are collected from a building tree, found by a point,
 * sent to the CAD side and written to a region file. The fixture stores a small building in the
 * project's table, and each test loads its own tree from there. The matrix works on the list
 * gathered by its constructor, to which SETUPPOLYGONS() can append. Recomputed areas are read back
 * from the table and not from the tree, so these tests prove that the values were really saved. A
 * drawing is opened only where its settings must supply the building filter and the scale.
 */
#include "building/oyobcadmatrix.h"

#include "building/buildingstructure.h"

#include <cmath>

#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/tests/docman_fixture.h"
#include "objects/uda.h"
#include "platform/codepage/codepage.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::building {
namespace {

using namespace docman_test;

// Level 2 holds storeys (31) and, below the zone OZ "02", zones (32).
const char* kMatrixSystems =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1ClassID=30\r\nLEVEL2ClassID=31,32\r\nLEVEL3ClassID=33\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=02\r\n";

// The set "Room" refers to the four attributes by number. Recomputing replaces AREA and empties
// LPD_ACT and LP_ACT, while Room_Height serves as the bystander that must survive.
const char* kMatrixRoomAttributes =
    "[UDA]\r\nHowMany=4\r\nAtt1Name=AREA\r\nAtt2Name=LPD_ACT\r\nAtt3Name=LP_ACT\r\nAtt4Name=Room_Height\r\n"
    "[UDA_SET]\r\nHowMany=1\r\nSet1Name=Room\r\nSet1UDAs=1,2,3,4\r\n";

// Builds the line order that an outline needs: the height first, then the points, then the first
// point again to close the ring. lines[1] is that first point, as lines[0] is the height, so the
// ring must have at least one vertex.
std::string outlineOf(const std::vector<std::pair<double, double>>& ring) {
    std::vector<std::string> lines{"0.00"};
    for (const auto& [x, y] : ring) lines.push_back(common::OXGPOINT3D(x, y, 0).ASSTRING());
    lines.push_back(lines[1]);
    objects::OXREGIONDATA r;
    r.SETREGION(lines);
    return r._XCDATA;
}

std::string squareAt(double x, double y, double w, double h) {
    return outlineOf({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// A ring of n vertices around (cx, cy).
std::string ringOf(int n, double cx, double cy, double r) {
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        // Rounding keeps the coordinates whole. With 1200 vertices on a radius of 5000, neighbours
        // lie about 26 units apart, so no two of them fall together.
        ring.push_back({std::round(cx + r * std::cos(a)), std::round(cy + r * std::sin(a))});
    }
    return outlineOf(ring);
}

// The OZ stands without the system's prefix "001", which SetUp() adds when it writes the record.
// The data text goes unchanged into the memo field.
struct MatrixItem {
    std::string oz, descr, shortcut, data;
};

class Matrix : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        writeMasterIni("OXI.INI", kMatrixSystems);
        testsupport::writeAll(dir_ / "master" / "BM_UDA.INI", kMatrixRoomAttributes);
        // Several items are here to be passed over: the storey 0101 has an outline but is neither
        // room nor zone, the outline of 010103 is blank, and 0301 has none. The trailing blank of
        // "Flur " must be gone in the region file.
        const std::vector<MatrixItem> items = {
            {"01", "Bürohaus", "", ""},
            {"0101", "EG", "", squareAt(0, 0, 20000, 20000)},  // a storey with an outline
            {"010101", "Büro", "B1",
             squareAt(0, 0, 10000, 10000) + "[UDA]\r\n3001|AREA\r\n3002|1\r\n3003|LPD_ACT\r\n3004|5\r\n3005|LP_ACT\r\n"
                                            "3006|7\r\n3007|Room_Height\r\n3008|3.00\r\n[END_UDA]\r\n"},
            {"010102", "Flur ", "", squareAt(10000, 0, 1000, 12345.6)},
            {"010103", "Lager", "L", "[REGION]\r\n  \r\n[ENDREGION]\r\n"},  // blank outline
            {"02", "Zonen", "", ""},
            {"0201", "Zone A", "", squareAt(0, 0, 20000, 20000)},
            {"0202", "Zone B", "", squareAt(50000, 0, 5000, 5000)},
            {"03", "Nebengebäude", "", ""},
            {"0301", "EG", "", ""},
            {"030101", "L-Raum", "",
             outlineOf({{30000, 0}, {40000, 0}, {40000, 5000}, {35000, 5000}, {35000, 10000}, {30000, 10000}})},
            {"030102", "Rund", "", ringOf(1200, 100000, 0, 5000)},
        };
        const std::string file = project() + "/OXOBS.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        for (const auto& i : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "001" + i.oz));
            EXPECT_TRUE(t.putString("DESCR", i.descr));
            EXPECT_TRUE(t.putString("SHORTCUT", i.shortcut));
            EXPECT_TRUE(t.putMemo("DATA", i.data));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        systems_ = std::make_unique<classification::OYOSYSTEMS>(links_.master + "/OXI.INI");
    }

    std::unique_ptr<OYOBS> loadTree() { return std::make_unique<OYOBS>(project() + "/OXOBS.DBF", system(1)); }

    // A drawing whose settings name the building "01", at scale 1:1.
    void openDrawing() {
        // From here on, a matrix built without a filter takes the building "01" from these
        // settings. The scale of 1 makes 10000 by 10000 drawing units an area of 100 m².
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ, "01");
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "1");
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }

    // Keeps the order of the list, so the comparisons also check that rooms come in tree order and
    // appended zones after them.
    static std::vector<std::string> ozs(const OYOBCADMATRIX& m) {
        std::vector<std::string> out;
        for (const auto& i : m._XAPOLYGONS) out.push_back(i->_XCOZ);
        return out;
    }

    // The data text of an item as stored in the table.
    std::string storedData(const std::string& oz) {
        // Reads the table itself, past any loaded tree. Records count from 1, and an OZ that is
        // not found gives an empty text.
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/OXOBS.DBF", dbf::Share::Shared, std::nullopt, true));
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            if (t.getString("OZ", true) == "001" + oz) return t.getMemo("DATA");
        }
        return {};
    }
};

TEST_F(Matrix, CollectsRoomsOrZonesWithAnOutline) {
    auto tree = loadTree();
    // No drawing, no settings: every room with an outline.
    EXPECT_EQ(ozs(OYOBCADMATRIX(tree.get())), (std::vector<std::string>{"010101", "010102", "030101", "030102"}));
    // The filter "01" drops the rooms 030101 and 030102, which belong to the other building.
    EXPECT_EQ(ozs(OYOBCADMATRIX(tree.get(), "01")), (std::vector<std::string>{"010101", "010102"}));
    // Zones ignore the filter.
    EXPECT_EQ(ozs(OYOBCADMATRIX(tree.get(), "01", false)), (std::vector<std::string>{"0201", "0202"}));
    // The drawing's building is the filter; zones are appended without reset.
    openDrawing();
    OYOBCADMATRIX m(tree.get());
    EXPECT_EQ(ozs(m), (std::vector<std::string>{"010101", "010102"}));
    m.SETUPPOLYGONS(tree.get(), {}, false, false);
    EXPECT_EQ(ozs(m), (std::vector<std::string>{"010101", "010102", "0201", "0202"}));
    // The cargo holds the outline lines.
    EXPECT_EQ(cargoLines(*m._XAPOLYGONS[0]),
              (std::vector<std::string>{"0.00", "0,0,0", "10000,0,0", "10000,10000,0", "0,10000,0", "0,0,0"}));
    // Without a tree: the document manager's tree of the drawing.
    EXPECT_EQ(ozs(OYOBCADMATRIX(nullptr, {}, false)), (std::vector<std::string>{"0201", "0202"}));
}

TEST_F(Matrix, FindsTheRoomAtAPoint) {
    auto tree = loadTree();
    // Rooms are collected first and zones appended, because the search returns the first outline
    // that contains the point. 5000,5000 lies in both the room 010101 and the zone 0201, and the
    // room must win. The first 1000 vertices of the round room span 300 degrees; the line that
    // closes them cuts off only the edge of the rest, so the centre stays inside.
    OYOBCADMATRIX m(tree.get(), "");
    m.SETUPPOLYGONS(tree.get(), {}, false, false);
    const struct {
        const char* point;
        const char* oz;
    } cases[] = {
        {"5000,5000,0", "010101"},  // the room before the zone around it
        {"15000,15000", "0201"},    // the zone alone
        {"10500,12000", "010102"},
        {"52000,2000,0", "0202"},
        {"32000,7000", "030101"},  // the L-shape ...
        {"37000,7000", ""},        // ... and its notch
        {"100000,0", "030102"},    // 1200 vertices: the first 1000 are tested
        {"-5,-5", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        // A point outside all outlines and an empty or blank text both give a null item, which the
        // table writes as an empty OZ.
        const auto item = m.SEEKOBBYPOINT(c.point);
        EXPECT_EQ(item ? item->_XCOZ : std::string(), c.oz) << c.point;
    }
}

TEST_F(Matrix, DisplayAnswerForTheCadSide) {
    auto tree = loadTree();
    OYOBCADMATRIX m(tree.get(), "01");
    cadsim::CadSim sim{automation::Bus()};
    EXPECT_TRUE(m.REGION2IPC(m.SEEKOBBYPOINT("1,1")));
    auto answer = sim.readAnswer();
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"VISREGION", "", "010101", "Büro", "0.00", "0,0,0",
                                                           "10000,0,0", "10000,10000,0", "0,10000,0", "0,0,0"}));
    // A null item still sends an answer, CANCEL without parameters, so the CAD side is not left
    // with the earlier region.
    EXPECT_FALSE(m.REGION2IPC(nullptr));
    answer = sim.readAnswer();
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());
}

TEST_F(Matrix, RegionFileWithAndWithoutShortcuts) {
    auto tree = loadTree();
    OYOBCADMATRIX m(tree.get(), "01");
    // Room 010102 has no shortcut, so its record is the same in both files; only "Büro" gains " |
    // B1" when shortcuts are asked for.
    const std::string record2 =
        "[OBJECT]\r\n010102\r\nFlur\r\n[REGION]\r\n0.00\r\n10000,0,0\r\n11000,0,0\r\n11000,12345.6,0\r\n"
        "10000,12345.6,0\r\n10000,0,0\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n";
    const std::string outline1 =
        "[REGION]\r\n0.00\r\n0,0,0\r\n10000,0,0\r\n10000,10000,0\r\n0,10000,0\r\n0,0,0\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n";
    // The answer is the number of records written. An empty file name stands for OXGM.RP in the
    // temporary folder.
    EXPECT_EQ(m.SAVE2ASCIIFILE({}, true), 2);
    EXPECT_EQ(testsupport::readAll(dir_ / "OXGM.RP"),
              cp::fromUtf8("[OBJECT]\r\n010101\r\nBüro | B1\r\n" + outline1 + record2, cp::CodePage::CP1252));
    const std::string other = (dir_ / "OTHER.RP").string();
    EXPECT_EQ(m.SAVE2ASCIIFILE(other), 2);
    EXPECT_EQ(testsupport::readAll(other),
              cp::fromUtf8("[OBJECT]\r\n010101\r\nBüro\r\n" + outline1 + record2, cp::CodePage::CP1252));
    // An empty list: an empty file, replacing the old one.
    OYOBCADMATRIX none(tree.get(), "09");
    EXPECT_EQ(none.SAVE2ASCIIFILE(), 0);
    ASSERT_TRUE(sfs::exists(dir_ / "OXGM.RP"));
    EXPECT_EQ(testsupport::readAll(dir_ / "OXGM.RP"), "");
    // A file that cannot be written is no success.
    std::ofstream(dir_ / "plain") << "x";
    // "plain" is an ordinary file, so no path below it can be created. The answer is -1, distinct
    // from the 0 of an empty list.
    EXPECT_EQ(m.SAVE2ASCIIFILE((dir_ / "plain" / "OXGM.RP").string(), true), -1);
}

// The CAD side's recomputed region file: the building's rooms and the zones,
// each area stored with its item.
TEST_F(Matrix, TheRecomputedRegionFileHoldsRoomsAndZones) {
    openDrawing();
    BuildingStructure building;
    // The two zones must be stored along with the rooms of building 01, so the loop reads each
    // area back from the table and not from the region file alone.
    ASSERT_TRUE(building.writeRoomPolygonsRecomputed());
    const std::string file = testsupport::readAll(dir_ / "OXGM.RP");
    for (const char* oz : {"010101", "010102", "0201", "0202"}) {
        EXPECT_NE(file.find(oz), std::string::npos) << oz << "\n" << file;
        OXIOBJECT o;
        o.READFROMOBJECTDATA(objects::OXREGIONDATA(storedData(oz)).GETUDA());
        objects::ASHRAEUDAS read;
        read.READFROMOBJECT(o);
        EXPECT_NE(read.GETATTRIBVALUEBYNAME("AREA"), "") << oz;
    }
}

TEST_F(Matrix, AreasRecomputedAndSaved) {
    openDrawing();
    objects::ASHRAEUDAS list;
    {
        // Saved also when the file cannot be written.
        auto tree = loadTree();
        OYOBCADMATRIX m(tree.get());
        std::ofstream(dir_ / "plain") << "x";
        // The areas go to the table even though the file fails. Room 010102 measures 1000 by
        // 12345.6, that is 12.3456 m², stored as "12.35".
        EXPECT_EQ(m.SAVE2ASCIIFILE((dir_ / "plain" / "OXGM.RP").string(), true, &list, tree.get()), -1);
        EXPECT_NE(objects::OXREGIONDATA(storedData("010102")).GETUDA().find("12.35"), std::string::npos)
            << storedData("010102");
    }
    auto tree = loadTree();
    OYOBCADMATRIX m(tree.get());
    m.SETUPPOLYGONS(tree.get(), {}, false, false);
    // Two rooms of the drawing's building and two zones make four records.
    EXPECT_EQ(m.SAVE2ASCIIFILE({}, true, &list, tree.get()), 4);
    const struct {
        const char* oz;
        const char* area;
    } cases[] = {{"010101", "100.00"}, {"010102", "12.35"}, {"0201", "400.00"}, {"0202", "25.00"}};
    for (const auto& c : cases) {
        const std::string data = storedData(c.oz);
        OXIOBJECT o;
        o.READFROMOBJECTDATA(objects::OXREGIONDATA(data).GETUDA());
        objects::ASHRAEUDAS read;
        read.READFROMOBJECT(o);
        EXPECT_EQ(read.GETATTRIBVALUEBYNAME("AREA"), c.area) << c.oz << "\n" << data;
        // Room 010101 came with 5 and 7 in these attributes; after the recomputation both must
        // read back empty.
        EXPECT_EQ(read.GETATTRIBVALUEBYNAME("LPD_ACT"), "") << c.oz;
        EXPECT_EQ(read.GETATTRIBVALUEBYNAME("LP_ACT"), "") << c.oz;
        // The outline stays as it was.
        EXPECT_TRUE(objects::OXREGIONDATA(data).HASREGION()) << c.oz;
    }
    // Other attributes keep their values.
    EXPECT_EQ(objects::OXREGIONDATA(storedData("010101")).GETHEIGHT(), "3.00");
}

}  // namespace
}  // namespace tamo::building
