// Growth of services that read a whole cabling system, at 1k, 4k and 16k
// cables: the schematic generator's analysis of the cable run list and its
// output, and the cable manager's cache of cable ends built when it opens. Each reports the
// time per cable ("per_elem") and, as label, a digest of what it built.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "bench/benchsupport.h"
#include "boards/schematic/oxdiag.h"
#include "boards/schematic/oxdiagmodel.h"
#include "boards/schematic/oxdiagpages.h"
#include "cables/oxcm.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/dbstruct.h"
#include "data/stationid.h"
#include "data/tablechecks.h"
#include "objects/oxi.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "results/oxkltables.h"
#include "results/resultlinks.h"
#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace growth = tamo::testsupport::growth;
namespace sfs = std::filesystem;

namespace {

const bench::ScratchFolder kScratch("schematic-bench");
const sfs::path& kFolder = kScratch.path();

// An installation under the bench folder: settings, master data and the
// project folder current; a workstation name for the log.
std::unique_ptr<app::OYSETUP> gSetup;

std::string installation() {
    static const std::string project = [] {
        gui::ensureApplication();
        gui::test::setActive(true);
        const sfs::path ini = kFolder / "ini", temp = kFolder / "temp";
        sfs::create_directories(ini);
        sfs::create_directories(temp);
        ::setenv("TEMP", temp.c_str(), 1);
        testsupport::writeAll(temp / "MVLT_STARTUP.INI", "[TYSOFT_DIRECTORY_NET]\r\nBIN=" + (kFolder / "bin").string() +
                                                             "\r\nDATA=" + (kFolder / "data").string() + "\r\n");
        testsupport::writeAll(ini / "MVLT.INI",
                              "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (kFolder / "projects").string() + "\r\n");
        app::setIniDirectory(ini.string());
        gSetup = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        gSetup->SETUP();
        app::setAppObject(gSetup.get());
        sfs::create_directories(gSetup->CSOFT2());
        const sfs::path proj = kFolder / "projects" / "P1";
        sfs::create_directories(proj);
        app::setCurrentProjectDirectory(proj.string());
        dbf::setDeletedHidden(true);
        app::OYINIFILE(data::mainSettingsFile()).SETSTRINGVALUE("Login", "STATIONID", "WS1");
        return proj.string();
    }();
    return project;
}

// The number with leading zeros to at least the width.
std::string padded(int value, std::size_t width) {
    std::string s = std::to_string(value);
    return s.size() < width ? std::string(width - s.size(), '0') + s : s;
}

std::string memo(const std::string& handle, const std::string& symbolOz,
                 const std::vector<std::pair<int, std::string>>& props = {}) {
    std::string m = "0002|" + handle + "\r\n0003|" + symbolOz + "\r\n";
    for (const auto& [id, value] : props) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "%04d", id);
        m += std::string(tag) + "|" + value + "\r\n";
    }
    return m;
}

// The run list "OXKL.DBF" of n cables in the project folder.
bool writeRunList(const std::string& project, int n) {
    using objects::OXI;
    dbf::Table t;
    if (!t.create(project + "/OXKL.DBF", results::oxklLayout(), dbf::Share::Exclusive)) return false;
    const std::string mainBoard = memo("M0", "00204010001", {{OXI::KPROPCMUV, "UV0"}, {OXI::KPROPUVTYPE, "1"}});
    const int boards = (n + 63) / 64;
    int written = 0;
    auto row = [&](const std::string& dist, const std::string& line, const std::string& lineOz, const std::string& from,
                   const std::string& to, const std::string& cable) {
        ++written;
        const std::string knr = padded(written % 10000, 4);
        return t.appendBlank() && t.putLogical("KUM", true) && t.putString("DIST", dist) &&
               t.putString("LINENR", line) && t.putString("LINEOZ", lineOz) && t.putString("KNR", knr) &&
               t.putString("KABEL", cable) && t.putString("DWG", "IN-0001") && t.putMemo("VONOBJ", from) &&
               t.putMemo("NACHOBJ", to) && t.commit();
    };
    const std::string nym = "NYM-J" + std::string(45, ' ') + "3x1,5", nyy = "NYY-J" + std::string(45, ' ') + "5x10";
    for (int b = 1; b <= boards; ++b) {
        const std::string name = "UV" + std::to_string(b), h = "B" + std::to_string(b);
        const std::string sub = memo(h, "00204010001", {{OXI::KPROPCMUV, name}, {OXI::KPROPUVTYPE, "2"}});
        const std::string feed = padded(b, 4);
        if (!row("UV0", feed, "01" + feed, mainBoard, sub, nyy)) return false;
        for (int l = 1; l <= 16; ++l) {
            const std::string line = padded(b % 100, 2) + padded(l, 2);
            const std::string lineOz = std::to_string(10000 + b) + line;
            std::string from = sub;
            for (int d = 1; d <= 4 && written < n; ++d) {
                const std::string to = memo(h + "D" + std::to_string(l) + "." + std::to_string(d), "00201010001");
                if (!row(name, line, lineOz, from, to, nym)) return false;
                from = to;
            }
        }
    }
    t.close();
    return true;
}

// The boards, their lines and each line's objects in list order.
std::uint64_t modelDigest(const boards::schematic::OXDIAG& g) {
    growth::Digest d;
    for (const auto& uv : g.uvs->_XAUVS) {
        d.add(std::to_string(uv->_XALINES.size()));
        for (const auto& l : uv->_XALINES) {
            d.add(std::to_string(l->_XILINE)).add(l->_XCOZ).add(l->_XCDESCR);
            d.add(std::to_string(l->_XAOBJECTS.size()));
            for (const auto& o : l->_XAOBJECTS)
                d.add(o->GETPROPVALUE(objects::OXI::KPROPCADHANDLE)).add(std::to_string(o->_XSILEVEL));
        }
    }
    return d.value();
}

// The outputs as they were before the services were made to grow linearly
// (the placement's variant is its page height in rows).
const bench::Pin kPins[] = {
    {"SchematicAnalysis", 1024, 0, 0x96e175dadc3e6fbe},    {"SchematicAnalysis", 4096, 0, 0xb5147cd16b97a4ca},
    {"SchematicAnalysis", 16384, 0, 0x900af5e88098a0dc},   {"SchematicOutput", 1024, 0, 0xdc699ae8bbe5159e},
    {"SchematicOutput", 4096, 0, 0xfcb690eca9848deb},      {"SchematicOutput", 16384, 0, 0x4adba990900e05db},
    {"CableEndCache", 1024, 0, 0xeadca6171e02f981},        {"CableEndCache", 4096, 0, 0x76f27f95c97528c1},
    {"CableEndCache", 16384, 0, 0xbc5c826d28c1d091},       {"SchematicPlacement", 1024, 0, 0x7a6ee23090b7afdd},
    {"SchematicPlacement", 4096, 0, 0x82b2342db59025a7},   {"SchematicPlacement", 16384, 0, 0x7c51364447d84256},
    {"SchematicPlacement", 65536, 0, 0x081c4c7dec992aca},  {"SchematicPlacement", 1024, 60, 0x93f92797f9dc7d2f},
    {"SchematicPlacement", 4096, 60, 0x3c1403338a8ead82},  {"SchematicPlacement", 16384, 60, 0xb336dda00b0fb148},
    {"SchematicPlacement", 65536, 60, 0xc23dae8d6e0d2de6}, {"SchematicPageLinks", 1024, 60, 0x93f92797f9dc7d2f},
    {"SchematicPageLinks", 4096, 60, 0x3c1403338a8ead82},  {"SchematicPageLinks", 16384, 60, 0xb336dda00b0fb148},
    {"SchematicPageLinks", 65536, 60, 0xc23dae8d6e0d2de6},
};

void perElement(benchmark::State& state, std::uint64_t digest, const char* service, long variant = 0) {
    bench::perElement(state, digest, kPins, service, variant);
}

// The schematic generator's analysis: n cables on a radial net, a main
// board feeding one sub-board per 64 cables, each sub-board 16 lines of four
// devices in a row.
void BM_SchematicAnalysis(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string project = installation();
    if (!writeRunList(project, n)) return state.SkipWithError("run list not written");
    std::uint64_t digest = 0;
    for (auto _ : state) {
        boards::schematic::OXDIAG g(results::FORMATKABELSTRING);
        if (!g.INITDATA()) return state.SkipWithError(("analysis failed: " + g._XCERRMSG).c_str());
        state.PauseTiming();
        digest = modelDigest(g);
        state.ResumeTiming();
    }
    perElement(state, digest, "SchematicAnalysis");
}

// The schematic generator's output for the whole net from the main board:
// the fields placed, then the CAD file written and its pages registered.
void BM_SchematicOutput(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string project = installation();
    const sfs::path md = gSetup->CSOFT2();
    static const bool registry = [&] {
        for (const char* name : {"DWGMAN.INI", "DWGMAN.INI.R4.3"})
            testsupport::writeAll(md / name,
                                  "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\n"
                                  "OZMask=112233\r\nDescr=Zeichnungsgruppen\r\nAPPDATACOUNT=1\r\n"
                                  "APPDATA1KEY=DIAG_GROUP\r\nAPPDATA1VAL=05\r\n");
        for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"})
            testsupport::writeAll(md / name,
                                  "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nDescr=Strom\r\n"
                                  "Levels=2\r\nOZMask=111222\r\n");
        if (!data::CHECK_PLAN_LIS(project) || !data::CHECKKXOBS(project + "/DWGMAN.DBF")) return false;
        (void)data::CHECKDBFSTRUCTURE(project + "/PLAN_LIS.DBF", data::layouts::planLisWanted());
        dbf::Table t;
        return t.open(project + "/DWGMAN.DBF", dbf::Share::Exclusive) && t.appendBlank() &&
               t.putString("OZ", "00105") && t.putString("DESCR", "Schemata") && t.commit();
    }();
    if (!registry) return state.SkipWithError("drawing registry not made");
    const auto system = classification::OYOSYSTEMS(app::masterDataFile("OXCM.INI")).GETOSYSTEMBYINDEX(1);
    if (!system || !writeRunList(project, n)) return state.SkipWithError("run list not written");
    boards::schematic::OXDIAG g(results::FORMATKABELSTRING);
    if (!g.INITDATA() || g.uvs->_XAUVS.empty()) return state.SkipWithError("analysis failed");
    g.symbolFileSource = [](const std::string& oz) { return oz.empty() ? std::string() : "/lib/" + oz + ".DWG"; };
    const auto root = g.uvs->_XAUVS.front()->_XOOBJECT;
    for (auto _ : state) {
        if (!g.PREPAREGEN(boards::schematic::OXDIAG::KMAXDEPTH, root, 0))
            return state.SkipWithError(("placement failed: " + g._XCERRMSG).c_str());
        // No CAD host serves the key-in channel here: its hint is answered.
        gui::test::queueAnswer(gui::IDOK);
        if (!g.GEN(*system, boards::schematic::OXDIAG::KMAXDEPTH, nullptr, "VGENPROTO"))
            return state.SkipWithError(("output failed: " + g._XCERRMSG).c_str());
    }
    // The run's folder replaced, so that the digest is the same on every run.
    std::string text = fs::readFile(gSetup->CTEMP() + "/OXDIAG.CAD").value_or("<missing>");
    const std::string folder = kFolder.string();
    for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 6))
        text.replace(at, folder.size(), "<ROOT>");
    growth::Digest d;
    d.add(text);
    for (const auto& sheet : g.sheetNames) d.add(sheet);
    perElement(state, d.value(), "SchematicOutput");
    state.counters["pages"] = static_cast<double>(g.sheetNames.size());
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The placement records: the row list, the page breaks and every cell of
// the field matrix with what it shows (objects by handle, cables by number).
std::uint64_t placementDigest(const boards::schematic::OXDIAG& g) {
    using boards::schematic::OXDIAGCABLEPTR;
    using boards::schematic::OXDIAGOBJECTPTR;
    growth::Digest d;
    for (const auto& [row, height] : g.rowList) d.add(std::to_string(row) + "/" + std::to_string(height));
    for (const int s : g._XASKIPLINES) d.add("skip" + std::to_string(s));
    d.add(std::to_string(g.GETMINROWS()) + "x" + std::to_string(g.GETMINCOLS()));
    auto object = [](const OXDIAGOBJECTPTR& o) { return o ? o->GETUNIQUEHANDLE() : std::string("-"); };
    auto cable = [](const OXDIAGCABLEPTR& c) { return c ? c->_XCKNR + "|" + c->_XCCABLETYPE : std::string("-"); };
    for (int r = 1; r <= g.GETMINROWS(); ++r)
        for (int c = 1; c <= 64; ++c) {
            const auto f = g.fieldAt(r, c);
            if (!f) continue;
            std::string flags;
            for (const bool b : {f->_XLLOOP, f->_XLENDLOOP, f->_XLSTARTLOOP, f->_XLUVFRAME, f->_XLUVFRAMESTART,
                                 f->_XLUVFRAMEEND, f->_XLNOCABLETEXT, f->_XLVERTGET, f->_XLVERTLOOP, f->_XLUVCONNECTION,
                                 f->_XLLOOPLINE, f->_XLLOOPBACK, f->_XLPFK})
                flags += b ? '1' : '0';
            d.add(std::to_string(r) + "," + std::to_string(c) + ":" + std::to_string(f->_XIROW) + "," +
                  std::to_string(f->_XICOL) + "," + std::to_string(f->_XIROWS) + "," +
                  std::to_string(f->_XIVERTCONNECT) + "," + flags);
            d.add(object(f->_XOSYM)).add(object(f->_XOUVSYM));
            d.add(cable(f->_XOCABLE)).add(cable(f->_XOCABLEBACK)).add(cable(f->_XOLOOPBACKCABLE));
            d.add(f->_XOLOOPBACKFIELD
                      ? std::to_string(f->_XOLOOPBACKFIELD->_XIROW) + "," + std::to_string(f->_XOLOOPBACKFIELD->_XICOL)
                      : std::string("-"));
            d.add(f->_XCLINE).add(f->_XCLINETEXT).add(f->_XCUVNAME).add(f->_XCGROUPS);
            d.add(f->_XCPAGELINKTO).add(f->_XCPAGELINKFROM).add(std::to_string(f->_XASTACKEDLINES.size()));
        }
    return d.value();
}

// The generator on the analysis of a net of as many lines as the run's first
// argument; none, and the run skipped with the reason, when the net could not
// be written or analysed.
std::unique_ptr<boards::schematic::OXDIAG> analysedNet(benchmark::State& state) {
    const std::string project = installation();
    if (!writeRunList(project, static_cast<int>(state.range(0)))) {
        state.SkipWithError("run list not written");
        return nullptr;
    }
    auto g = std::make_unique<boards::schematic::OXDIAG>(results::FORMATKABELSTRING);
    if (!g->INITDATA() || g->uvs->_XAUVS.empty()) {
        state.SkipWithError("analysis failed");
        return nullptr;
    }
    return g;
}

// The schematic generator's placement alone (the fields of the whole net
// from the main board), on the analysis of the same net held across runs;
// the second argument is the page height in rows (0: one endless page).
void BM_SchematicPlacement(benchmark::State& state) {
    bench::resetPeakMemory();
    const auto net = analysedNet(state);
    if (!net) return;
    boards::schematic::OXDIAG& g = *net;
    g._XIMAXROWS = static_cast<int>(state.range(1));
    const auto root = g.uvs->_XAUVS.front()->_XOOBJECT;
    for (auto _ : state)
        if (!g.PREPAREGEN(boards::schematic::OXDIAG::KMAXDEPTH, root, 0))
            return state.SkipWithError(("placement failed: " + g._XCERRMSG).c_str());
    state.counters["rows"] = static_cast<double>(g.rowList.size());
    state.counters["pages"] = static_cast<double>(g._XASKIPLINES.size() + 1);
    state.counters["peak_mb"] = bench::peakMemoryMb();
    perElement(state, placementDigest(g), "SchematicPlacement", state.range(1));
}

// The page links of a placement with a page height of the given rows: the
// fields placed anew before each run (not timed), then the links set where a
// line wraps from one page onto the next, as the output does first.
void BM_SchematicPageLinks(benchmark::State& state) {
    const auto net = analysedNet(state);
    if (!net) return;
    boards::schematic::OXDIAG& g = *net;
    g._XIMAXROWS = static_cast<int>(state.range(1));
    const auto root = g.uvs->_XAUVS.front()->_XOOBJECT;
    for (auto _ : state) {
        state.PauseTiming();
        const bool placed = g.PREPAREGEN(boards::schematic::OXDIAG::KMAXDEPTH, root, 0);
        state.ResumeTiming();
        if (!placed) return state.SkipWithError(("placement failed: " + g._XCERRMSG).c_str());
        (void)g.SLCALCPAGES();
    }
    state.counters["pages"] = static_cast<double>(g._XASKIPLINES.size() + 1);
    perElement(state, placementDigest(g), "SchematicPageLinks", state.range(1));
}

// The floor of the page links, on the same placement made anew before each
// run (not timed): the least a pass over the page breaks reads, every cell of
// the rows on both sides of each separator row, once.
void BM_SchematicPageLinksFloor(benchmark::State& state) {
    const auto net = analysedNet(state);
    if (!net) return;
    boards::schematic::OXDIAG& g = *net;
    g._XIMAXROWS = static_cast<int>(state.range(1));
    const auto root = g.uvs->_XAUVS.front()->_XOOBJECT;
    std::size_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool placed = g.PREPAREGEN(boards::schematic::OXDIAG::KMAXDEPTH, root, 0);
        state.ResumeTiming();
        if (!placed) return state.SkipWithError(("placement failed: " + g._XCERRMSG).c_str());
        const int rows = static_cast<int>(g.fieldMatrix.size());
        long seen = 0;
        cells = 0;
        for (const int separator : boards::schematic::PageIndex(g._XASKIPLINES).separatorRows())
            for (const int r : {separator - 1, separator + 1}) {
                if (r < 1 || r > rows) continue;
                for (const auto& f : g.fieldMatrix[r - 1])
                    if (f) {
                        seen += f->_XICOL + (f->ISUV() ? 1 : 0);
                        ++cells;
                    }
            }
        benchmark::DoNotOptimize(seen);
    }
    state.counters["cells"] = static_cast<double>(cells);
    bench::perElement(state, cells);
}

// The floor of the placement: the least any placement must do, reading each
// line of each point once (its objects with their sub-diagram depth, their
// cables and the first zone texts along the line) and writing the records:
// one per cell (the line's start, its objects and the frame of each point
// over the rows it spans) and one per line for the line order. The record
// lists are kept across runs, as the generator keeps its matrix.
void BM_SchematicPlacementFloor(benchmark::State& state) {
    struct Cell {
        int row, column, rows;
        const void* object;
        const void* cable;
    };
    struct Line {
        int row, column;
        std::string zone, zoneOz;
    };
    const auto net = analysedNet(state);
    if (!net) return;
    boards::schematic::OXDIAG& g = *net;
    const std::string regionTag = objects::OXI::CVTAG(objects::OXI::KPROPREGION);
    const std::string regionOzTag = objects::OXI::CVTAG(objects::OXI::KPROPREGIONOZ);
    std::vector<Cell> cells;
    std::vector<Line> lines;
    for (auto _ : state) {
        cells.clear();
        lines.clear();
        int row = 1;
        for (const auto& uv : g.uvs->_XAUVS) {
            const int column = uv->_XILEVEL;
            const int first = row;
            for (const auto& line : uv->_XALINES) {
                cells.push_back({row, column, line->_XSIMAXY, nullptr, nullptr});
                Line& record = lines.emplace_back(Line{row, column, {}, {}});
                const auto& objects = line->_XAOBJECTS;
                for (std::size_t i = 0; i < objects.size(); ++i) {
                    const auto& o = *objects[i];
                    const void* c = i < line->_XACABLES.size() ? line->_XACABLES[i].get() : nullptr;
                    cells.push_back({row, column + 1 + static_cast<int>(i), o._XSIMAXY, &o, c});
                    if (record.zone.empty())
                        if (const int at = o.SEEKPROP(regionTag)) record.zone = o._XAPROPS[at - 1]->_XCVALUE;
                    if (record.zoneOz.empty())
                        if (const int at = o.SEEKPROP(regionOzTag)) record.zoneOz = o._XAPROPS[at - 1]->_XCVALUE;
                }
                ++row;
            }
            for (int r = first; r < row; ++r) cells.push_back({r, column, 0, uv->_XOOBJECT.get(), nullptr});
            ++row;
        }
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    bench::perElement(state, cells.size() + lines.size());
}

// The cable manager opened on a cabling system of n cables in one drawing:
// 64 lines per board, four cables per line, each cable starting where the one
// before it ended, so that every inner end is met twice.
void BM_CableEndCache(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string project = installation();
    const sfs::path dir = sfs::path(project) / ("cm" + std::to_string(n));
    sfs::create_directories(dir);
    const std::string table = (dir / "CMDATA").string();
    if (!data::CHECKCMDATA(table + ".DBF")) return state.SkipWithError("table not created");
    const int lines = (n + 3) / 4;
    std::vector<std::string> lineOz;
    {
        dbf::Table t;
        if (!t.open(table + ".DBF", dbf::Share::Exclusive)) return state.SkipWithError("table not opened");
        for (int l = 0; l < lines; ++l) {
            const std::string oz = padded(1 + l / 64, 2) + padded(1 + l % 64, 2);
            lineOz.push_back(oz);
            for (int c = 0; c < 4 && l * 4 + c < n; ++c) {
                const std::string end = "L" + std::to_string(l) + "E";
                if (!t.appendBlank() || !t.putString("DWG", "IN-0001") || !t.putString("SYSNR", "005") ||
                    !t.putString("LINENR", oz) || !t.putString("KNR", std::to_string(c + 1)) ||
                    !t.putString("HFROM", c == 0 ? "" : end + std::to_string(c)) ||
                    !t.putString("HTO", end + std::to_string(c + 1)) || !t.commit())
                    return state.SkipWithError("row not written");
            }
        }
    }
    testsupport::writeAll(dir / "CABLING.INI",
                          "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=3\r\nOZMask=112233\r\n"
                          "Descr=Bus\r\nLEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\nLEVEL3ClassID=23\r\n");
    classification::OYOSYSTEMS systems((dir / "CABLING.INI").string());
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    auto structure = std::make_shared<classification::OYOBS>(std::string(), system, false, true);
    for (int b = 1; b <= (lines + 63) / 64; ++b) {
        if (!structure->INSERTOB(std::make_shared<classification::OYOB>(system, system->_XCOZ + padded(b, 2), "UV"),
                                 true, false))
            return state.SkipWithError("board not added");
    }
    for (const auto& oz : lineOz)
        if (!structure->INSERTOB(std::make_shared<classification::OYOB>(system, system->_XCOZ + oz, "W"), true, false))
            return state.SkipWithError("line not added");
    auto engine = std::make_shared<cables::OXCM>();
    if (!engine->OPENDBS(table)) return state.SkipWithError("cable table not opened");
    engine->_XCDWG = "IN-0001";
    engine->_XOOBS(structure);
    for (auto _ : state) {
        if (!engine->INITNTFYCACHE()) state.SkipWithError("cache not built");
    }
    // Every end once: the first cable of a line has no start.
    if (engine->_XANTFYCACHE.size() != static_cast<std::size_t>(n)) state.SkipWithError("cache incomplete");
    growth::Digest d;
    for (const auto& e : engine->_XANTFYCACHE) d.add(e._XCHANDLE);
    d.add(std::to_string(engine->SEEKNTFY("L0E1")));
    perElement(state, d.value(), "CableEndCache");
    engine->DESTROY();
}

}  // namespace

BENCHMARK(BM_SchematicAnalysis)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchematicOutput)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SchematicPlacement)->ArgsProduct({{1024, 4096, 16384, 65536}, {0, 60}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchematicPageLinks)
    ->ArgsProduct({{1024, 4096, 16384, 65536}, {60}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50);
BENCHMARK(BM_SchematicPageLinksFloor)
    ->ArgsProduct({{1024, 4096, 16384, 65536}, {60}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(50);
BENCHMARK(BM_SchematicPlacementFloor)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CableEndCache)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);
