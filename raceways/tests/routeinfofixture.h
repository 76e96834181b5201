/*
 * Gives each test a project and master data on disk, with the catalogue and the defaults store
 * installed through global setters. SetUp lets the base class build the project, writes the two
 * settings files, loads the catalogue from them, then checks the cable table's structure and fills
 * the cable master table. Tests then replace the cable rows, build a route or write the CAD
 * selection, and read dialogs and lists back through the small helpers. The setters take plain
 * pointers to members of the fixture, so TearDown withdraws them before the catalogue goes.
 */
#pragma once
// The route information tests' project: the cable manager's project (one
// board "UV 1" with the lines "Licht", "Steckdosen", "Reserve"; the current
// drawing IN-0001 in the drawing list), a cable master table in the cable
// data folder, a raceway catalogue with a tray, a trunking and a plain
// product, the trunking sizes and a defaults store in memory.
#include "cables/tests/cmwindowfixture.h"

#include <QDialog>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "cables/oxkabelstamm.h"
#include "common/numtext.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/trinfodialog.h"
#include "raceways/oxtrinfo.h"
#include "raceways/racewaydefaults.h"
#include "raceways/rwdata.h"
#include "tools/cadsim/cadsim.h"

namespace routeinfo_test {

using namespace cmwindow_test;
namespace rw = tamo::raceways;

// Tray product 1 (type 7: 300, 400 and 1000 mm), trunking product 2 (type 21:
// two sizes), product 3 of no class (type 31).
inline const char* kRouteInfoCatalogue =
    "[Settings]\r\nLocalCache=0\r\n"
    "[SYSTEMS]\r\nHowMany=1\r\n"
    "[SYSTEM1]\r\nDescr=Trassen\r\nProducts=3\r\n"
    "[SYSTEM1_1]\r\nDESCR=Rinne\r\nID=1\r\nClassID=1\r\nVariants=3\r\n"
    "V1_DESCR=Rinne 300\r\nV1_ID=7\r\nV1_W=300\r\nV1_H=60\r\n"
    "V2_DESCR=Rinne 400\r\nV2_ID=7\r\nV2_W=400\r\nV2_H=60\r\n"
    "V3_DESCR=Rinne 1000\r\nV3_ID=7\r\nV3_W=1000\r\nV3_H=60\r\n"
    "[SYSTEM1_2]\r\nDESCR=Kanal\r\nID=2\r\nClassID=2\r\nVariants=2\r\n"
    "V1_DESCR=Kanal 40x60\r\nV1_ID=21\r\nV1_W=60\r\nV1_H=40\r\n"
    "V2_DESCR=Kanal 60x110\r\nV2_ID=21\r\nV2_W=110\r\nV2_H=60\r\n"
    "[SYSTEM1_3]\r\nDESCR=Rohr\r\nID=3\r\nClassID=0\r\nVariants=1\r\n"
    "V1_DESCR=Rohr 20\r\nV1_ID=31\r\nV1_W=20\r\nV1_H=20\r\n";

// The first two sizes repeat the width and height of the catalogue's product 2 (60 x 40 and 110 x
// 60), with fill factors 40 and 20. The third, 10 x 10, matches no catalogue size and has fill
// factor 0. Change a size here and in the catalogue together.
inline const char* kRouteInfoTrunking =
    "[TRUNKING]\r\nHowMany=3\r\n"
    "T1Descr=Kanal 40 x 60\r\nT1Width=60\r\nT1Depth=40\r\nT1FillFact=40\r\n"
    "T2Descr=Kanal 60 x 110\r\nT2Width=110\r\nT2Depth=60\r\nT2FillFact=20\r\n"
    "T3Descr=Kanal ohne\r\nT3Width=10\r\nT3Depth=10\r\nT3FillFact=0\r\n";

// One row of the cable master table. The numbers go to MM, KG, KWHJEM and FILLFACT in this order;
// the cable number is not given here, as masterCables derives it from the type.
struct MasterCable {
    std::string type, dim;
    double mm, kg, kwh, fill;
};

// One row of the project's cable table. The defaults form a complete row whose type and size exist
// in the master table that SetUp writes, so a test names just the fields it is about.
struct RouteCable {
    std::string sys = "001", line = "0101", knr = "0001", kname = {};
    std::string tr = {};  // the route handles, one a line
    std::string type = "NYM-J", dim = "3x1,5";
    int count = 1;
    std::string sort = "0001";
    std::string extras = {};  // extra cables memo
    std::string dwg = "IN-0001";
};

// Keeps the defaults in a public map, so a test can seed a value before a dialog opens and look at
// what was stored after it closes.
class RouteInfoMemoryDefaults : public rw::RacewayDefaults {
public:
    // A key that was not set gives the caller's own default, which is not stored by the lookup.
    Value GETDEFAULT(const std::string& key, const Value& def) override {
        auto it = values.find(key);
        return it == values.end() ? def : it->second;
    }
    bool SETDEFAULT(const std::string& key, const Value& value) override {
        values[key] = value;
        return true;
    }
    std::map<std::string, Value> values;
};

class RouteInfo : public CableManager {
protected:
    // A fatal failure in the base SetUp returns from that function alone, hence the check after
    // the call: without it the steps below would go on with a half-built project.
    void SetUp() override {
        CableManager::SetUp();
        if (HasFatalFailure()) return;
        writeMasterIni("RACEWAY.INI", kRouteInfoCatalogue);
        writeMasterIni("OXTRUNKING.INI", kRouteInfoTrunking);
        // The program's catalogue is read once per run: the tests bring their own.
        catalogue_ = std::make_unique<rw::RWDATA>((dir_ / "master").string());
        rw::setRouteInfoCatalogue(catalogue_.get());
        rw::setRacewayDefaults(&defaults_);
        // The project check's columns: cable names, counts and extra cables.
        ASSERT_GE(data::CHECKDBFSTRUCTURE(project() + "/CMDATA.DBF", data::layouts::cmdataWanted()), 0);
        // Two sizes share the type NYM-J, so they get the same cable number 1, and NYY-J gets 2.
        masterCables({{"NYM-J", "3x1,5", 10.0, 150.0, 0.5, 10.0},
                      {"NYM-J", "3x10", 20.0, 300.0, 1.0, 20.0},
                      {"NYY-J", "5x16", 25.4, 900.0, 2.0, 30.0}});
    }
    void TearDown() override {
        // Both global pointers are cleared before the catalogue is destroyed and before the base
        // class takes the project down; the other way round the raceway code would hold a dangling
        // pointer.
        rw::setRacewayDefaults(nullptr);
        rw::setRouteInfoCatalogue(nullptr);
        catalogue_.reset();
        CableManager::TearDown();
    }

    // Writes the table anew at the path the program itself asks for, so a second call replaces the
    // rows of the first.
    void masterCables(const std::vector<MasterCable>& rows) {
        // A numeric width counts the decimal point: MM with 6 and 3 holds 25.4 as "25.400", which
        // fills the field. A diameter of 100 mm or more would not fit with three decimals.
        static const dbf::Structure s = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                         {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                         {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                         {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};
        const std::string file = cables::OXKABELSTAMM::defaultTablePath();
        sfs::create_directories(sfs::path(file).parent_path());
        sfs::remove(file);
        dbf::Table t;
        ASSERT_TRUE(t.create(file, s, dbf::Share::Exclusive));
        std::map<std::string, int> numbers;
        for (const auto& r : rows) {
            // emplace leaves an existing type's entry alone and returns it, so a number is given
            // once per type, counted from 1 in order of first appearance: NYM-J, NYM-J, NYY-J
            // gives 1, 1, 2.
            const int nr = numbers.emplace(r.type, static_cast<int>(numbers.size()) + 1).first->second;
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("KABEL_NR", nr));
            EXPECT_TRUE(t.putString("KABEL_ART", r.type));
            EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(t.putNumber("MM", r.mm));
            EXPECT_TRUE(t.putNumber("KG", r.kg));
            EXPECT_TRUE(t.putNumber("KWHJEM", r.kwh));
            EXPECT_TRUE(t.putNumber("FILLFACT", r.fill));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }

    // Replaces the cable table's rows.
    void routeCables(const std::vector<RouteCable>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF", dbf::Share::Exclusive));
        // Zap drops the records for good rather than marking them deleted, which in dBase tables
        // needs the exclusive open above.
        ASSERT_TRUE(t.zap());
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            EXPECT_TRUE(t.putString("SYSNR", r.sys));
            EXPECT_TRUE(t.putString("LINENR", r.line));
            EXPECT_TRUE(t.putString("KNR", r.knr));
            EXPECT_TRUE(t.putString("KNAME", r.kname));
            EXPECT_TRUE(t.putMemo("TR", r.tr));
            EXPECT_TRUE(t.putString("KABEL_ART", r.type));
            EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(t.putNumber("ANZAHL", r.count));
            EXPECT_TRUE(t.putString("SORTNR", r.sort));
            EXPECT_TRUE(t.putMemo("ZUSKAB", r.extras));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The index files were not open while the rows were replaced, so their entries would still
        // describe the old records.
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }

    // One block of the extra cables memo; as it ends with CR LF, several can be joined. The type
    // NYM-J, size 3x10 and count 2 give the lines [BEGINCABLE], NYM-J, 3x10, 2 and [END].
    static std::string extra(const std::string& type, const std::string& dim, int count) {
        return "[BEGINCABLE]\r\n" + type + "\r\n" + dim + "\r\n" + std::to_string(count) + "\r\n[END]\r\n";
    }

    // The two offsets are the halves of the route's width in metres: 0.15 + 0.15 is 0.3, the 300
    // mm size of tray type 7.
    static OXIOBJECT route(const std::string& handle, const std::string& type = "7", const std::string& left = "0.15",
                           const std::string& right = "0.15") {
        OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o.SETPROPVALUE(OXI::KPROPTRVSTYPE, type);
        o.SETPROPVALUE(OXI::KPROPTRVSOFFSET1, left);
        o.SETPROPVALUE(OXI::KPROPTRVSOFFSET2, right);
        return o;
    }
    // The CAD side's selection of one route.
    static void selectRoute(const std::string& handle, const std::string& type = "7", const std::string& left = "0.15",
                            const std::string& right = "0.15") {
        // The record carries the same four values that route() sets as properties, and has the
        // same defaults, so both describe the same route unless a test says otherwise.
        ASSERT_TRUE(tamo::cadsim::CadSim::writeObjects(
            "OXIDB.IPC", {{{1, "oxITr"}, {2, handle}, {102, type}, {103, left}, {104, right}}}));
    }

    static std::vector<std::string> column(const std::vector<gui::ListViewItem>& items, const std::string& name) {
        std::vector<std::string> out;
        out.reserve(items.size());
        for (const auto& i : items) out.push_back(i.text(name));
        return out;
    }
    // List view rows count from 1, so the last row is itemCount() itself.
    static std::vector<std::string> column(const gui::ListView& lv, const std::string& name) {
        std::vector<std::string> out;
        for (int n = 1; n <= lv.itemCount(); ++n) out.push_back(lv.text(n, name));
        return out;
    }
    // The control must exist in the dialog, since the returned pointer is used at once.
    static std::string text(gui::Dialog& d, const std::string& name) { return d.control(name)->caption(); }
    static void set(gui::Dialog& d, const std::string& name, const std::string& t) {
        d.get<gui::Edit>(name).setText(t);
    }
    // QColor::rgb() has the alpha value in its top byte; the mask leaves 0xRRGGBB, so opaque black
    // compares as 0 and not as 0xFF000000.
    static unsigned textColour(gui::Dialog& d, const std::string& name) {
        return d.control(name)->widget()->palette().color(QPalette::Text).rgb() & 0xFFFFFFu;
    }

    RouteInfoMemoryDefaults defaults_;
    std::unique_ptr<rw::RWDATA> catalogue_;
};

}  // namespace routeinfo_test
