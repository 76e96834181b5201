// The cable export over a prepared cable table: row kinds and order, the
// vertical and riser portions, factors, the drawing-list filter and the
// US-metric conversion, read back with a reader of its own.
#include "cables/tests/enginefixture.h"
#include "objects/tests/folderlinks.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "app/values/appvalues.h"
#include "cables/oxcmlinks.h"
#include "cables/oxcmvis.h"
#include "common/numtext.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/testdriver.h"
#include "results/oxm.h"
#include "results/oxmcabledata.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace cables_test;

namespace {

struct ExportRow {
    std::string dist, line, knr, knrdsp, art, dim, va;
    double menge = 0.0;
};

std::string cdtTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// Straight from the bytes: header, field descriptors, fixed-width records.
std::vector<ExportRow> readExport(const std::string& file) {
    const std::string b = tamo::testsupport::readAll(file);
    if (b.size() < 32) return {};
    auto u16 = [&](std::size_t at) {
        return std::size_t(std::uint8_t(b[at])) | std::size_t(std::uint8_t(b[at + 1])) << 8;
    };
    const std::size_t count = std::size_t(std::uint8_t(b[4])) | std::size_t(std::uint8_t(b[5])) << 8;
    const std::size_t header = u16(8), width = u16(10);
    std::map<std::string, std::pair<std::size_t, std::size_t>> fields;
    std::size_t offset = 1;
    for (std::size_t at = 32; at + 32 <= header && b[at] != '\x0d'; at += 32) {
        const std::string name(b.c_str() + at);
        const std::size_t len = std::uint8_t(b[at + 16]);
        fields[name] = {offset, len};
        offset += len;
    }
    std::vector<ExportRow> out;
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t at = header + r * width;
        if (b[at] == '*') continue;
        auto f = [&](const char* n) {
            const auto [o, l] = fields.at(n);
            return cdtTrim(b.substr(at + o, l));
        };
        out.push_back({f("DIST"), f("LINENR"), f("KNR"), f("KNRDSP"), f("KABEL_ART"), f("KABEL_DIM"), f("VA"),
                       tamo::num::leadingNumber(f("MENGE"))});
    }
    return out;
}

struct CableRow {
    std::string dwg, sys, line, knr, art, dim, va;
    int anzahl = 1;
    double menge = 0.0;
    std::string tr{}, trVa{}, trLen{}, trVav{}, trLenV{}, linkTf{}, linkTt{}, zuskab{};
};

}  // namespace

class CableData : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        obs = structure({{"01", "UV1"}, {"0101", "HV1", "L1;X"}});
        oxm._XODWGS.ADDDWG(drawing("IN-0001"));
    }
    void TearDown() override {
        app::setUsMetricSwitch(false);
        EngineTest::TearDown();
    }
    void cables(const std::vector<CableRow>& list) {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("CMDATA.DBF")));
        for (const auto& r : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            EXPECT_TRUE(t.putString("SYSNR", r.sys));
            EXPECT_TRUE(t.putString("LINENR", r.line));
            EXPECT_TRUE(t.putString("KNR", r.knr));
            EXPECT_TRUE(t.putString("KABEL_ART", r.art));
            EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(t.putString("VA", r.va));
            EXPECT_TRUE(t.putNumber("ANZAHL", r.anzahl));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putMemo("TR", r.tr));
            EXPECT_TRUE(t.putMemo("TR_VA", r.trVa));
            EXPECT_TRUE(t.putMemo("TR_MENGE", r.trLen));
            EXPECT_TRUE(t.putMemo("TR_VAV", r.trVav));
            EXPECT_TRUE(t.putMemo("TR_MENGEV", r.trLenV));
            EXPECT_TRUE(t.putString("LINKTF", r.linkTf));
            EXPECT_TRUE(t.putString("LINKTT", r.linkTt));
            EXPECT_TRUE(t.putMemo("ZUSKAB", r.zuskab));
            ASSERT_TRUE(t.commit());
        }
        t.close();
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) sfs::remove(dir_ / ix);
    }
    std::vector<ExportRow> collect(bool all = true) {
        auto e = engine();
        e->_XOLINKS = std::make_shared<tamo::cables::OXCMLINKS>(tree(4, {{"01", "EG", "3.0"},
                                                                         {"0101", "S1-EG"},
                                                                         {"010101", "T1-EG", "", "E1"},
                                                                         {"02", "OG1", "3.5"},
                                                                         {"0201", "S1-OG1"},
                                                                         {"020101", "T1-OG1", "", "E2"}}),
                                                                e->_XOVAS);
        EXPECT_TRUE(tamo::results::COLLECTCABLEDATA(oxm, e, {obs}, all, false, dir_.string()));
        return readExport(path("CMEXPORT.DBF"));
    }
    std::shared_ptr<classification::OYOBS> obs;
    tamo::results::OXM oxm;
};

TEST_F(CableData, RowKindsAndOrder) {
    cables({{"IN-0001", "005", "0101", "002", "NYM", "3x1,5", "A", 0, 4.0, "H1\r\nH2\r\n", "E\r\nE\r\n",
             "5.000\r\n6.000\r\n", "E1\r\n\r\n", "0.000\r\n2.000\r\n", "", "",
             "[BEGINCABLE]\r\nJ-Y\r\n2x2x0,8\r\n3\r\n[END]\r\n"},
            {"IN-0001", "005", "0101", "001", "NYY", "5x2,5", "A", 1, 2.5}});
    const auto r = collect();
    ASSERT_EQ(r.size(), 11u);
    // Cable 001 first (key order), no raceways: one connection row.
    EXPECT_EQ(r[0].knr, "001");
    EXPECT_EQ(r[0].art, "NYY");
    EXPECT_DOUBLE_EQ(r[0].menge, 2.5);
    EXPECT_EQ(r[0].dist, "UV1");
    EXPECT_EQ(r[0].line, "L1 | HV1");
    EXPECT_EQ(r[0].knrdsp, "L1 | HV1-001");
    // Cable 002, ANZAHL 0 counts 1: connection, raceway 1 (vertical 0 keeps the
    // full row), vertical 1, raceway 2 (empty VAV keeps the full row), vertical 2 without VA.
    const std::vector<std::pair<std::string, double>> main{{"A", 4.0}, {"E", 5.0}, {"E1", 0.0}, {"E", 6.0}, {"", 2.0}};
    for (std::size_t i = 0; i < main.size(); ++i) {
        EXPECT_EQ(r[1 + i].art, "NYM") << i;
        EXPECT_EQ(r[1 + i].va, main[i].first) << i;
        EXPECT_DOUBLE_EQ(r[1 + i].menge, main[i].second) << i;
    }
    // The additional cable with count 3 triples every row.
    for (std::size_t i = 0; i < main.size(); ++i) {
        EXPECT_EQ(r[6 + i].art, "J-Y") << i;
        EXPECT_EQ(r[6 + i].dim, "2x2x0,8") << i;
        EXPECT_DOUBLE_EQ(r[6 + i].menge, main[i].second * 3) << i;
    }
}

TEST_F(CableData, VerticalPartReducesItsRaceway) {
    cables({{"IN-0001", "005", "0101", "001", "NYM", "3x1,5", "A", 2, 1.0, "H1\r\n", "E\r\n", "5.000\r\n", "E1\r\n",
             "1.500\r\n"}});
    const auto r = collect();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].menge, 2.0);
    EXPECT_DOUBLE_EQ(r[1].menge, 7.0);
    EXPECT_EQ(r[2].va, "E1");
    EXPECT_DOUBLE_EQ(r[2].menge, 3.0);
}

TEST_F(CableData, RisersAreSubtractedAndUsMetricConvertsEachRowOnce) {
    cables({{"IN-0001", "005", "0101", "001", "NYM", "3x1,5", "A", 1, 1.07, "", "", "", "", "", "010101", "020101"}});
    auto r = collect();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[1].menge, 3.0);
    EXPECT_DOUBLE_EQ(r[0].menge, 1.07 - 3.0);

    // Each row in metres as its quantity in feet comes to: the connection row
    // takes the riser off in feet (-1.93 ft = -0.59 m), not in metres
    // (0.33 - 0.91 = -0.58).
    setup_->_XLUS = true;
    app::setUsMetricSwitch(true);
    const auto us = collect();
    ASSERT_EQ(us.size(), 2u);
    EXPECT_DOUBLE_EQ(us[0].menge, -0.59);
    EXPECT_DOUBLE_EQ(us[1].menge, 0.91);
}

TEST_F(CableData, DrawingListAndSystemFilter) {
    cables({{"IN-0002", "005", "0101", "001", "NYM", "3x1,5", "A", 1, 1.0},
            {"IN-0001", "007", "0101", "002", "NYM", "3x1,5", "A", 1, 1.0}});
    // The unknown system is skipped even with every drawing.
    EXPECT_EQ(collect(true).size(), 1u);
    oxm._XODWGS = tamo::drawings::OXDWGS();
    EXPECT_TRUE(collect(false).empty());
    EXPECT_TRUE(sfs::exists(dir_ / "CMEXPORT.DBF"));
}

// Each write of the cable export fails in turn, as a disk that fills there
// and as one I/O error: the export and the cable table stay as they were, or
// the new export is there with the cables' refreshed data.
TEST_F(CableData, EveryWriteFailsInTurnAndTheExportIsWhollyOldOrWhollyNew) {
    cables({{"IN-0001", "005", "0101", "001", "NYY", "5x2,5", "A", 1, 2.5}});
    ASSERT_EQ(app::currentProjectDirectory(), dir_.string());
    // The export of a run before, then a cable more.
    ASSERT_TRUE(oxm.GETCABLEDATA(true));
    cables({{"IN-0001", "005", "0101", "002", "NYM", "3x1,5", "A", 2, 4.0, "H1\r\n", "E\r\n", "5.000\r\n"}});
    { auto e = engine(); }  // the cable table's indexes built again
    tamo::gui::test::setActive(true);
    tamo::gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(
            dir_.string(), error, onwards,
            [&] {
                const std::size_t shown = tamo::gui::test::shownBoxes().size();
                tamo::testsupport::RunAnswer a;
                a.ok = oxm.GETCABLEDATA(true);
                a.box = tamo::testsupport::notSavedBox(oxm._XCNOTSAVED) + tamo::testsupport::boxesSince(shown);
                return a;
            },
            [&](std::map<std::string, std::string>& state) {
                // The cable table is undone in place; its indexes' update
                // counters only move on, so they count by what they hold.
                for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) {
                    if (!state.count(ix)) continue;
                    dbf::Table t;
                    const bool matches = t.open(path("CMDATA.DBF"), dbf::Share::Shared, std::nullopt, true) &&
                                         t.openIndex(path(ix)) && t.verifyIndex(1);
                    state[ix] = matches ? "an index that matches its table" : "an index that does not";
                }
            });
        tamo::testsupport::printFaultLoop("cable export", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GT(counts.failedCalls, 5);
    }
    tamo::gui::test::reset();
}

TEST_F(CableData, NoEngineLeavesTheOldExport) {
    std::ofstream(dir_ / "CMEXPORT.DBF", std::ios::binary) << "old";
    sfs::remove(dir_ / "CMDATA.DBF");
    sfs::create_directories(dir_ / "CMDATA.DBF");  // not a table: the engine cannot open it
    tamo::gui::test::setActive(true);
    for (int i = 0; i < 8; ++i) tamo::gui::test::queueAnswer(tamo::gui::IDNO);
    EXPECT_FALSE(oxm.GETCABLEDATA(true));
    tamo::gui::test::reset();
    std::ifstream in(dir_ / "CMEXPORT.DBF", std::ios::binary);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "old");
}

namespace {

// A library that knows no symbol: the highlight needs only the drawing's settings.
class CdtLibrary : public tamo::objects::SymbolLibrary {
public:
    tamo::objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolRecordPtr GETSYM(std::string_view) override { return nullptr; }
    tamo::classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const tamo::classification::OYOB&,
                         const std::vector<tamo::classification::OYOBPTR>&) override {
        return {};
    }
};

class CdtLinks : public tamo::objects::testing::FolderDocManLinks {
public:
    using FolderDocManLinks::FolderDocManLinks;
    std::unique_ptr<tamo::objects::SymbolLibrary> createSymbolLibrary() override {
        return std::make_unique<CdtLibrary>();
    }
};

}  // namespace

// Highlight blocks: the project's drawing list holds IN-0001 only, whose
// drawing database carries its settings.
class CableDataHighlight : public CableData {
protected:
    void SetUp() override {
        CableData::SetUp();
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(dir_.string()));
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(path("PLAN_LIS.DBF"), dbf::Share::Exclusive));
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", "IN"));
            EXPECT_TRUE(t.putNumber("NR", 1));
            EXPECT_TRUE(t.commit());
            t.close();
            sfs::remove(dir_ / "PLAN_LIS.NTX");
        }
        links = std::make_unique<CdtLinks>(dir_.string());
        tamo::objects::setDocManLinks(links.get());
        tamo::objects::installDocManager(&manager);
        ASSERT_TRUE(manager.OPENDOC(path("IN-0001")));
        tamo::objects::OXIOBJECT o;
        o.SETUPOBJECT(tamo::objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        o.SETPROPVALUE(tamo::objects::OXI::KPROPSETTINGSSCALE, "1");
        o.SETPROPVALUE(tamo::objects::OXI::KPROPSETTINGSSCALEFACTOR, "1");
        ASSERT_TRUE(manager._XODOC->SAVEOBJECT(o));
    }
    void TearDown() override {
        for (auto& e : engines_) e->DESTROY();
        engines_.clear();
        manager.CLOSEDOCS();
        tamo::objects::installDocManager(nullptr);
        tamo::objects::setDocManLinks(nullptr);
        CableData::TearDown();
    }
    std::vector<std::string> visData() {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open(path("CMEXPORT.DBF")));
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted()) out.push_back(t.getMemo("VISDATA"));
        return out;
    }
    std::unique_ptr<CdtLinks> links;
    tamo::objects::OXIDOCMANAGER manager;
};

TEST_F(CableDataHighlight, BlocksPerRowAndNoneForAMissingDrawing) {
    cables({{"IN-0001", "005", "0101", "001", "NYM", "3x1,5", "A", 1, 4.0, "H1\r\n", "E\r\n", "5.000\r\n", "E1\r\n",
             "2.000\r\n"},
            {"IN-0002", "005", "0101", "002", "NYY", "5x2,5", "A", 1, 2.5}});
    auto e = engine();
    ASSERT_TRUE(tamo::results::COLLECTCABLEDATA(oxm, e, {obs}, true, true, dir_.string()));
    const auto rows = readExport(path("CMEXPORT.DBF"));
    const auto vis = visData();
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(vis.size(), 4u);
    // Connection (mode automatic), raceway, vertical part: one block each,
    // naming the drawing and the cable, closed by the end marker.
    const std::vector<std::string> modes{std::to_string(tamo::cables::OXCMVIS::KADDMODEAUTO),
                                         std::to_string(tamo::cables::OXCMVIS::KADDMODETR),
                                         std::to_string(tamo::cables::OXCMVIS::KADDMODETRV)};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(rows[i].knr, "001") << i;
        EXPECT_EQ(vis[i].rfind("[CABLE]\r\nIN-0001\r\n0050101 ", 0), 0u) << vis[i];
        EXPECT_NE(vis[i].find(" 001"), std::string::npos) << vis[i];
        EXPECT_NE(vis[i].find("\r\n" + modes[i] + "\r\n"), std::string::npos) << i << vis[i];
        EXPECT_EQ(vis[i].find("[CABLE]", 1), std::string::npos) << i;
        EXPECT_EQ(vis[i].size() - vis[i].rfind("[ENDOBJECT]\r\n"), 13u) << i;
    }
    // IN-0002 is not in the project's drawing list: its row has no block.
    EXPECT_EQ(rows[3].knr, "002");
    EXPECT_EQ(vis[3], "");
}

// A row the export cannot write (a length wider than its field) ends the
// export there: not answered as done, the export table named, the cable
// table back in its order. Each case's cable lies in a drawing of its own,
// the one the list holds.
TEST_F(CableData, ARowThatCannotBeWrittenEndsTheExportAsNotSaved) {
    const std::string tooLong = "999999999999.000\r\n";
    cables({{"RACEWAY", "005", "0101", "001", "NYM", "3x1,5", "A", 1, 1.0, "H1\r\n", "E\r\n", tooLong},
            {"VERTICAL", "005", "0101", "002", "NYM", "3x1,5", "A", 1, 1.0, "H1\r\n", "E\r\n", "5.000\r\n", "E1\r\n",
             tooLong},
            {"LINK", "005", "0101", "003", "NYM", "3x1,5", "A", 1, 1.0, "", "", "", "", "", "010101", "020101"},
            // Its own free length, times the count, too wide.
            {"FREE", "005", "0101", "004", "NYM", "3x1,5", "A", 999, 999999.0}});
    auto e = engine();
    e->_XOLINKS = std::make_shared<tamo::cables::OXCMLINKS>(tree(4, {{"01", "EG", "999999999999.0"},
                                                                     {"0101", "S1-EG"},
                                                                     {"010101", "T1-EG", "", "E1"},
                                                                     {"02", "OG1", "3.5"},
                                                                     {"0201", "S1-OG1"},
                                                                     {"020101", "T1-OG1", "", "E2"}}),
                                                            e->_XOVAS);
    const int order = e->_XODB->order();
    for (const char* dwg : {"RACEWAY", "VERTICAL", "LINK", "FREE"}) {
        SCOPED_TRACE(dwg);
        oxm._XODWGS = tamo::drawings::OXDWGS();
        oxm._XODWGS.ADDDWG(drawing(dwg));
        oxm._XCNOTSAVED.clear();
        EXPECT_FALSE(tamo::results::COLLECTCABLEDATA(oxm, e, {obs}, false, false, dir_.string()));
        EXPECT_NE(oxm._XCNOTSAVED.find("CMEXPORT.DBF"), std::string::npos) << oxm._XCNOTSAVED;
        EXPECT_EQ(e->_XODB->order(), order);
    }
}
