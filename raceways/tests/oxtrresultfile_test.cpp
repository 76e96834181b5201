// The files of a generation run: "CSSGEN.DB" for the CAD side (which parts,
// which blocks in which order, the part data) and the debug script; golden
// files are compared number by number.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "app/values/settingslinks.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "raceways/tests/resultcompare.h"
#include "raceways/tests/searchfixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/forklimit.h"
#include "testsupport/growthroutes.h"

using namespace tamo;
using namespace tamo::raceways;
using namespace search_test;

namespace {

using namespace result_compare;

const char* kResultBend = "0,300,60,150\r\n90,300,60,150\r\n";
const Row kResultStraight = {.oz = "02000001001",
                             .group = 2,
                             .props = "300,60,10000\r\n300,60,10000",
                             .descr = "Straight 300",
                             .drawing = "C:\\CELLS\\STR300.DWG",
                             .prodCode = "S-300"};
const Row kResultBendRow = {
    .oz = "02000001002", .props = kResultBend, .descr = "Bend 300", .drawing = "BEND300.dwg", .prodCode = "B-300"};

std::string resultFixture(const std::string& name) {
    return testsupport::readAll(stdfs::path(TAMO_SOURCE_DIR) / "raceways/tests/fixtures" / name);
}

class ResultFile : public SearchEnv {
protected:
    std::string written() const { return testsupport::readAll(temp_ / "CSSGEN.DB"); }
    // The commands of the file's blocks, in order, with the value of "VAR"
    // (or "VAR1") and of "ANGLE" where a block has them.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const std::string& l : resultLines(written())) {
            if (l.rfind("COMMAND=", 0) == 0)
                out.push_back(l.substr(8));
            else if (l.rfind("VAR=", 0) == 0 || l.rfind("VAR1=", 0) == 0)
                out.back() += " " + l.substr(l.find('=') + 1);
            else if (l.rfind("ANGLE=", 0) == 0)
                out.back() += " " + l.substr(6);
        }
        return out;
    }
    std::string value(const std::string& key) const {
        for (const std::string& l : resultLines(written()))
            if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
        return "<none>";
    }
    static OXTRDEVICEPTR part(const std::string& drawing) {
        auto d = std::make_shared<OXTRDEVICE>();
        d->_XCDRAWING = drawing;
        d->_XCIFCCLASS = "IfcCableCarrierFittingType";
        d->_XCINSPOINT = "1,2,3";
        d->_XITYPE = 200;
        d->_XIMODEL = 1;
        d->_XIMODELIN = 1;
        return d;
    }
    // An L-shaped run: 20.15 east, then 5.15 north, 300 wide.
    void lShape() {
        table({kResultStraight, kResultBendRow});
        graph({{1, pt(0, 0), pt(20.15, 0)}, {2, pt(20.15, 0), pt(20.15, 5.15)}},
              {{pt(0, 0), {1}}, {pt(20.15, 0), {1, 2}}, {pt(20.15, 5.15), {2}}});
        profile::clearCache();
    }
};

TEST_F(ResultFile, LShapedTrayOfAWholeRun) {
    lShape();
    OXTRDBGEN engine(folders());
    EXPECT_TRUE(engine.GENDATA());
    expectSameResult(written(), resultFixture("lshape_cssgen.db"), "L-shaped tray");
}

TEST_F(ResultFile, TwoRunsInARowWriteWhatTheSecondAloneWrites) {
    lShape();
    OXTRDBGEN engine(folders());
    EXPECT_TRUE(engine.GENDATA());
    EXPECT_TRUE(engine.GENDATA());
    expectSameResult(written(), resultFixture("lshape_cssgen.db"), "second run");
}

// A run reads each group of the device table once and holds it to its end;
// what another process changes in the shared table meanwhile shows in the
// next run of the same engine.
TEST_F(ResultFile, TheNextRunSeesTheDeviceTableAsAnotherProcessLeftIt) {
    lShape();
    OXTRDBGEN engine(folders());
    auto cells = [&](const std::string& name) {
        const std::vector<std::string> lines = resultLines(written());
        return std::count(lines.begin(), lines.end(), "FILENAME=" + name);
    };
    ASSERT_TRUE(engine.GENDATA());
    const auto straights = cells("STR300");
    ASSERT_GT(straights, 0);
    for (const std::string drawing : {"STR301", "STR302"}) {
        const pid_t child = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dbf::Table t;
            bool ok = t.open((master_ / "RACEWAY.DBF").string(), dbf::Share::Shared) && t.goTo(1) && t.rlock();
            ok = ok && t.putMemo("DRAWING", "C:\\CELLS\\" + drawing + ".DWG") && t.commit();
            t.close();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_TRUE(engine.GENDATA());
        EXPECT_EQ(cells(drawing), straights) << drawing;
        EXPECT_EQ(cells("STR300") + cells(drawing == "STR301" ? "STR302" : "STR301"), 0) << drawing;
    }
}

// The rules are read once for a run; a rule changed in the settings file
// between two runs of one engine counts from the next run on.
TEST_F(ResultFile, TheNextRunReadsTheRulesAsTheyAreThen) {
    // No bend in the table: the corner's part is unknown.
    table({kResultStraight});
    graph({{1, pt(0, 0), pt(20.15, 0)}, {2, pt(20.15, 0), pt(20.15, 5.15)}},
          {{pt(0, 0), {1}}, {pt(20.15, 0), {1, 2}}, {pt(20.15, 5.15), {2}}});
    profile::clearCache();
    OXTRDBGEN engine(folders());
    auto unknowns = [&] {
        const std::vector<std::string> lines = resultLines(written());
        return std::count(lines.begin(), lines.end(), "FILENAME=unknown");
    };
    for (const bool shown : {false, true, false}) {
        settings(std::string("[RULES]\r\nHOWMANY=0\r\nSHOWUNKNOWN=") + (shown ? "1" : "0") + "\r\n");
        // A rewrite of the same size in the same second: the settings
        // reader is told, as the file's own check cannot see it.
        profile::clearCache();
        ASSERT_TRUE(engine.GENDATA());
        if (shown)
            EXPECT_GT(unknowns(), 0);
        else
            EXPECT_EQ(unknowns(), 0);
    }
}

TEST_F(ResultFile, BlocksOfAPart) {
    struct Case {
        const char* what;
        double slope;
        bool flip;
        std::string cut;
        std::vector<std::string> blocks;
    };
    const std::vector<Case> cases = {
        {"plain", 0, false, "", {"INSERT", "STORE 1", "TAG 1"}},
        {"flipped, sloped, cut",
         30,
         true,
         "4,5,6",
         {"INSERT", "STORE 1", "SLOPE 1 30", "SLOPE 1 180", "EXPLODE 1", "INSERT", "STORE 2", "SLOPE 2 30", "EXPLODE 2",
          "CUT 1", "TAG 1"}},
        {"flipped, level: only the half turn", 0, true, "", {"INSERT", "STORE 1", "SLOPE 1 180", "TAG 1"}},
        {"cut, level: the cutter is not turned",
         0,
         false,
         "4,5,6",
         {"INSERT", "STORE 1", "EXPLODE 1", "INSERT", "STORE 2", "EXPLODE 2", "CUT 1", "TAG 1"}},
    };
    for (const Case& c : cases) {
        OXTRDBGEN engine(folders());
        auto d = part("BEND");
        d->_XFSLOPE = c.slope;
        d->_XLFLIP = c.flip;
        d->_XCCUTPOINT = c.cut;
        d->_XFINSERTANGLE = 90;
        d->_XCOFFSET = "1,1,1";
        engine._XARESULT = {d};
        EXPECT_TRUE(engine.CREATESCRIPT_III());
        EXPECT_EQ(commands(), c.blocks) << c.what;
    }
    // The axes: across the direction through the point with offset for the
    // slope, along it through the point without offset for the half turn.
    std::string axes;
    OXTRDBGEN engine(folders());
    auto d = part("BEND");
    d->_XFSLOPE = 30;
    d->_XLFLIP = true;
    d->_XCCUTPOINT = "4,5,6";
    d->_XFINSERTANGLE = 90;
    d->_XCOFFSET = "1,1,1";
    engine._XARESULT = {d};
    engine.CREATESCRIPT_III();
    for (const std::string& l : resultLines(written()))
        if (l.rfind("AXIS_POINT", 0) == 0) axes += l + "\r\n";
    expectSameResult(axes,
                     "AXIS_POINT1=2,3,4\r\nAXIS_POINT2=-998,3,4\r\nAXIS_POINT1=1,2,3\r\nAXIS_POINT2=1,1002,3\r\n"
                     "AXIS_POINT1=4,5,6\r\nAXIS_POINT2=-996,5,6\r\n",
                     "axes");
    EXPECT_EQ(value("INSERTPOINT"), "2,3,4");
}

TEST_F(ResultFile, PartsLeftOut) {
    struct Case {
        const char* what;
        std::string drawing;
        bool straight;
        double length;
        std::string showUnknown;
        bool written;
    };
    const std::vector<Case> cases = {
        {"a fitting", "BEND", false, 0, "", true},
        {"empty drawing", "  ", false, 0, "1", false},
        {"unknown", "UNKNOWN", false, 0, "", false},
        {"unknown in any case, with blanks", " unKnown ", false, 0, "", false},
        {"unknown shown by rule", "unknown", false, 0, "1", true},
        {"straight of exactly 0.0083", "STR", true, 0.0083, "", true},
        {"shorter straight", "STR", true, 0.0082, "", false},
        {"a fitting of any length", "BEND", false, -5, "", true},
    };
    for (const Case& c : cases) {
        settings("[RULES]\r\nHOWMANY=1\r\n[RULE1]\r\nTYPE=200\r\nMODELS=1\r\nMODEL1_ID=1\r\nMODEL1_SHOWUNKNOWN=" +
                 (c.showUnknown.empty() ? "0" : c.showUnknown) + "\r\n");
        profile::clearCache();
        OXTRDBGEN engine(folders());
        auto d = part(c.drawing);
        if (c.straight) d->_XCIFCCLASS = "IfcCableCarrierSegmentType";
        d->_XFLENGTH = c.length;
        engine._XARESULT = {d};
        EXPECT_TRUE(engine.CREATESCRIPT_III()) << c.what;
        EXPECT_EQ(!written().empty(), c.written) << c.what;
    }
}

TEST_F(ResultFile, PartData) {
    struct Case {
        std::string drawing;
        std::string file;
    };
    for (const Case& c : std::vector<Case>{{"dir\\x.dwg", "x"}, {"dir/x.dwg", "x"}, {"a.b\\x", "x"}, {" x ", "x"}}) {
        OXTRDBGEN engine(folders());
        engine._XARESULT = {part(c.drawing)};
        engine.CREATESCRIPT_III();
        EXPECT_EQ(value("FILENAME"), c.file) << c.drawing;
        EXPECT_EQ(value("INFOLINES"), "0");
        EXPECT_EQ(value("INFOLINE_1_P1"), "<none>");
        EXPECT_EQ(value("GROUP"), "Verlegesysteme");
    }

    OXTRDBGEN engine(folders());
    auto d = part("BEND");
    d->_XCIDSTRING = "TEE_A";
    for (int j = 1; j <= 11; ++j) {
        auto l = std::make_shared<OXTRINFOLINE>(OXGPOINT3D(j, 0, 0), OXGPOINT3D(j, 1, 0));
        l->_XITYPE = 200;
        l->_XIMODEL = j;
        l->_XFOFFSET1 = 0.5;
        d->_XAINFOLINES.push_back(l);
    }
    engine._XARESULT = {d};
    engine.CREATESCRIPT_III();
    EXPECT_EQ(value("INFOLINES"), "11");
    EXPECT_EQ(value("INFOLINE_11_P1"), "11,0,0");
    EXPECT_EQ(value("INFOLINE_11_MODEL"), "0011");
    EXPECT_EQ(value("INFOLINE_11_OFFSET1"), "0.5");
    EXPECT_EQ(value("INFOLINE_11_TAG"), "TEE_A");
    EXPECT_EQ(value("INFOLINE_12_P1"), "<none>");
}

TEST_F(ResultFile, EmptyResultAndAFileThatCannotBeWritten) {
    testsupport::writeAll(temp_ / "CSSGEN.DB", "earlier result");
    OXTRDBGEN engine(folders());
    EXPECT_TRUE(engine.CREATESCRIPT_III());
    EXPECT_TRUE(stdfs::exists(temp_ / "CSSGEN.DB"));
    EXPECT_EQ(written(), "");

    // The file cannot be created: the old one must not be taken for this
    // run's result.
    struct Trace : app::SettingsLinks {
        std::vector<std::string> lines;
        void debugOutput(const std::string& line) override { lines.push_back(line); }
    } trace;
    app::setSettingsLinks(&trace);
    testsupport::writeAll(temp_ / "CSSGEN.DB", "earlier result");
    stdfs::create_directories(temp_ / "CSSGEN.DB.tmp" / "blocked");
    lShape();
    OXTRDBGEN blocked(folders());
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(blocked.GENDATA());
    app::setSettingsLinks(nullptr);
    EXPECT_FALSE(stdfs::exists(temp_ / "CSSGEN.DB"));
    // The user is told: the CAD side builds nothing of this run.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Kann Datei " + (temp_ / "CSSGEN.DB").string() + " nicht erzeugen.");
    gui::test::reset();
    EXPECT_EQ(std::count_if(trace.lines.begin(), trace.lines.end(),
                            [](const std::string& l) { return l.find("CSSGEN.DB: could not") != std::string::npos; }),
              1);
}

// Each write of the result file fails in turn, as a disk that fills there and
// as one I/O error: the run answers a failure, the box names the file and
// why, and no result is left for the CAD side to build from (neither the
// earlier run's nor a cut one), nothing beside it.
TEST_F(ResultFile, EveryWriteOfTheResultFailsInTurnAndNoResultIsLeft) {
    lShape();
    testsupport::writeAll(temp_ / "CSSGEN.DB", "earlier result");
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
    std::string left;
    // The result is judged here: after a failure there is none.
    const auto withoutResult = [](std::map<std::string, std::string>& state) { state.erase("CSSGEN.DB"); };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            temp_.string(), error, onwards,
            [&] {
                const std::size_t shown = gui::test::shownBoxes().size();
                OXTRDBGEN engine(folders());
                testsupport::RunAnswer a;
                a.ok = engine.GENDATA();
                a.box = testsupport::boxesSince(shown);
                if (!a.ok && stdfs::exists(temp_ / "CSSGEN.DB")) left += "a result after a failed run\n";
                if (a.ok && written().find("COMMAND=INSERT") == std::string::npos) left += "no parts written\n";
                return a;
            },
            withoutResult);
        testsupport::printFaultLoop("fitting generator result", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        EXPECT_EQ(left, "");
        for (const auto& e : stdfs::directory_iterator(temp_))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    gui::test::reset();
}

class DebugScript : public ResultFile {
protected:
    std::string script() const { return testsupport::readAll(temp_ / "IN-0001.scr"); }
    tamo::raceways::RwEngineFolders folders() const {
        auto f = ResultFile::folders();
        f.cableSupport = "CELLS";
        return f;
    }
};

TEST_F(DebugScript, WrittenOnlyWhenSwitchedOn) {
    lShape();
    for (const char* off : {"[SETTINGS]\r\nDEBUG=0\r\n", "[SETTINGS]\r\n"}) {
        settings(off);
        profile::clearCache();
        OXTRDBGEN engine(folders());
        EXPECT_TRUE(engine.GENDATA());
        EXPECT_FALSE(stdfs::exists(temp_ / "IN-0001.scr")) << off;
    }
    settings("[SETTINGS]\r\nDEBUG=1\r\n");
    profile::clearCache();
    OXTRDBGEN engine(folders());
    EXPECT_TRUE(engine.GENDATA());
    expectSameResult(script(), resultFixture("lshape_debug.scr"), "debug script");
}

TEST_F(DebugScript, PlanStraightsPlanCellsAndContinuePoints) {
    OXTRDBGEN engine(folders());
    auto flat = part("");
    flat->_XICADTYPE = OXTRDEVICE::KTYPE2DEDGE;
    flat->_XCINSPOINT = "0,0,0";
    flat->_XCCUTPOINT = "10,0,0";
    flat->_XFWIDTH = 300;
    auto cut = part("STR.dwg");
    cut->_XC2DDRAWING = "STR2D";
    cut->_XCCUTPOINT = "4,5,6";
    cut->_XCCONTINUEPOINT = "7,8,9";
    engine._XARESULT = {part(""), flat, cut};
    const std::string preamble = "layer\r\nSE\r\n0\r\n\r\n_purge\r\nbl\r\n*\r\nn\r\nosmode\r\n0\r\n";
    const std::string outline = "_line\r\n0,0.15,0\r\n10,0.15,0\r\n\r\n_line\r\n0,-0.15,0\r\n10,-0.15,0\r\n\r\n";
    EXPECT_TRUE(engine.CREATESCRIPT_II());
    expectSameResult(script(),
                     preamble + outline +
                         "_insert\r\nCELLS\\STR.dwg\r\nF\r\n0.001\r\n1,2,3\r\n0\r\n"
                         "_explode\r\n(entlast)\r\n(setq C1 (entlast))\r\n_insert\r\nCELLS\\cutter\r\nF\r\n"
                         "0.001\r\n4,5,6\r\n0\r\n_explode\r\n(entlast)\r\n_subtract\r\n!C1\r\n\r\n"
                         "(entlast)\r\n\r\n_circle\r\n7,8,9\r\n0.3\r\n",
                     "3D");
    engine.SET2D();
    EXPECT_TRUE(engine.CREATESCRIPT_II());
    expectSameResult(script(),
                     preamble + outline +
                         "_insert\r\nCELLS\\STR2D\r\nF\r\n0.001\r\n1,2,3\r\n0\r\n_circle\r\n7,8,9\r\n0.3\r\n",
                     "2D");
}

}  // namespace

// The generator's answer on the synthetic route graphs of the growth
// benchmark, as it was before the graph's lookups were indexed (plain comb)
// and before the joins were taken out in one pass (comb with joins).
TEST_F(ResultFile, AnswerOnTheGrowthGraphsStaysAsItWas) {
    struct GrowthGraphCase {
        int n;
        bool joins;
        std::uint64_t digest;
    };
    const GrowthGraphCase cases[] = {{1024, false, 0x38433d5ceef67b92ull},
                                     {4096, false, 0xb506a8cd01eacca6ull},
                                     {1024, true, 0x616cd943fb5e97a2ull},
                                     {4096, true, 0x1650259ff6c3b781ull}};
    for (const auto& c : cases) {
        const testsupport::growth::RouteGraphFolders f{master_, project_, temp_};
        ASSERT_TRUE(testsupport::growth::routeGraphProject(f, c.n, c.joins));
        profile::clearCache();
        OXTRDBGEN engine(f.engineFolders());
        EXPECT_TRUE(engine.GENDATA());
        // The input reaches tees, bends and trays; joins leave no part.
        std::map<std::string, int> kinds;
        for (const auto& d : engine._XARESULT) ++kinds[d->_XCDRAWING];
        const int per = c.joins ? 4 : 3;
        const int units = (c.n + per - 1) / per;
        if (!c.joins) {
            EXPECT_GT(kinds["TEE"], c.n / 4) << c.n;
            EXPECT_GT(kinds["BEND"], c.n / 4) << c.n;
        }
        EXPECT_GT(kinds["STRAIGHT"], c.n / 2) << c.n;
        EXPECT_EQ(engine.INODES(), 3 * units + 1) << c.n << " joins " << c.joins;
        EXPECT_EQ(testsupport::growth::routeGraphDigest(f), c.digest) << c.n << " joins " << c.joins;
    }
}

namespace {

// The writer hands its lines to the file in blocks: a file of many blocks
// holds every line in order, each in the code page, and a line that goes
// over a block's end is not split or lost.
TEST(ResultWriter, ManyBlocksOfLinesArriveWholeAndInOrder) {
    const testsupport::TempFolder dir("resultwriter");
    const std::string file = dir.file("CSSGEN.DB");
    std::string expected;
    {
        OXTROPFILE out;
        out.INIT(file);
        for (int k = 0; k < 40000; ++k) {
            const std::string n = std::to_string(k);
            out.WRITESTARTSECTION();
            out.WRITECOMMANDLINE("  INSERT ");
            out.WRITEPROPLINE(" DESCR",
                              "Stra\xc3\x9f"
                              "e " +
                                  n + "  ");
            out.writeLine(std::string(static_cast<std::size_t>(k % 97), 'x'));
            out.WRITEENDSECTION();
            expected +=
                "[BEGIN]\r\nCOMMAND=INSERT\r\nDESCR=Stra\xdf"
                "e " +
                n + "\r\n" + std::string(static_cast<std::size_t>(k % 97), 'x') + "\r\n[END]\r\n";
        }
        // Nothing under the real name before the close.
        EXPECT_FALSE(stdfs::exists(file));
        EXPECT_TRUE(out.CLOSEFILE());
    }
    ASSERT_GT(expected.size(), 4u * 256 * 1024);
    EXPECT_EQ(testsupport::readAll(file), expected);
    EXPECT_FALSE(stdfs::exists(file + ".tmp"));
}

}  // namespace
