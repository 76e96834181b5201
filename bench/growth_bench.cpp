// Growth of the services that must cost about the same per element whatever
// the size of the project: each runs at 1k, 4k, 16k and 64k elements on the
// shared synthetic inputs (testsupport/growthinputs.h) and reports the time
// per element ("per_elem"); the label carries the digest of the output that
// the tests pin at 1k and 4k.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <any>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "bench/benchsupport.h"
#include "cables/dialogs/cablelistrows.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/testdriver.h"
#include "results/oxm.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace growth = tamo::testsupport::growth;

namespace {

const bench::ScratchFolder kScratch("growth-bench");
const std::filesystem::path& kFolder = kScratch.path();

const std::filesystem::path& benchFolder() {
    static const bool ready = [] {
        std::filesystem::create_directories(kFolder / "exchange");
        // The files handed to and from the CAD side lie in the scratch folder.
        ::setenv("TEMP", (kFolder / "exchange").c_str(), 1);
        app::setIniDirectory(kFolder.string());
        gui::test::setActive(true);
        return true;
    }();
    (void)ready;
    return kFolder;
}

// The outputs as they were before the services were made to grow linearly.
const bench::Pin kPins[] = {
    {"RoomOutlines", 1024, 0, 0x239f1ce4c8781871},      {"RoomOutlines", 4096, 0, 0x294fdda45714ee3f},
    {"RoomOutlines", 16384, 0, 0xfadf027433916aff},     {"RoomOutlines", 65536, 0, 0xb132390faa6f9ab1},
    {"CableChain", 1024, 0, 0xf7cf8d8919156dbc},        {"CableChain", 4096, 0, 0x1df216a3cf15fe36},
    {"CableChain", 16384, 0, 0x6599080c6ada2539},       {"CableChain", 65536, 0, 0x5100d0e5725c38e2},
    {"LineAddresses", 1024, 0, 0x4d68b746d3ab03e3},     {"LineAddresses", 4096, 0, 0xadf0e39f1dd86880},
    {"LineAddresses", 9999, 0, 0x0b5cd2673be0536d},     {"FireDetectorComb", 1024, 0, 0x4e7fe067406f79d3},
    {"FireDetectorComb", 4096, 0, 0x20df6a5207174a4e},  {"FireDetectorComb", 16384, 0, 0x65ff5c3c6cdc3c45},
    {"FireDetectorComb", 65536, 0, 0x75fee00e40eebfa8}, {"CableListCheck", 1024, 0, 0xeab7a5a80ec93560},
    {"CableListCheck", 4096, 0, 0x118c1c5c7377bb9c},    {"CableListCheck", 16384, 0, 0xb98f6716e4c65905},
};

void perElement(benchmark::State& state, std::uint64_t digest, const char* service = nullptr, long variant = 0) {
    if (service)
        bench::perElement(state, digest, kPins, service, variant);
    else
        bench::perElement(state, digest);
}

// Room outlines from boundary lines: chaining every segment. The flags and
// the chains of the previous run are cleared first, outside the timing: a
// drawing hands the service fresh lines on a new list (the building
// structure reads, chains and writes them once).
void BM_RoomOutlines(benchmark::State& state) {
    bench::resetPeakMemory();
    auto lines = growth::roomOutlineLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& l : lines._XALINES) l->_XLUSED = false;
        lines._XAPOLYS.clear();
        state.ResumeTiming();
        lines.BUILDPOLYS(false);
        benchmark::DoNotOptimize(lines._XAPOLYS.size());
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    growth::Digest d;
    d.add(lines.polysText());
    perElement(state, d.value(), "RoomOutlines");
}

// The floor the machine sets under the room outlines, on the same segments:
// the chains built as the service builds them, one list of shares per chain,
// when the order is known beforehand. Each segment is read in chain order
// (its flag set, its two points read) with the segment a few places ahead
// asked for first, and a share of it taken; no index, no chain walk. The
// chains of the previous run are let go outside the timing, as for the
// service.
void BM_RoomOutlinesFloor(benchmark::State& state) {
    auto lines = growth::roomOutlineLines(static_cast<int>(state.range(0)));
    lines.BUILDPOLYS(false);
    std::vector<building::RPLINEPTR> order;
    std::vector<std::size_t> lengths;
    for (const auto& chain : lines._XAPOLYS) {
        lengths.push_back(chain._XALINES.size());
        order.insert(order.end(), chain._XALINES.begin(), chain._XALINES.end());
    }
    std::vector<building::RPLINES> out;
    double sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& l : lines._XALINES) l->_XLUSED = false;
        out.clear();
        lines._XAPOLYS.clear();
        state.ResumeTiming();
        out.reserve(lengths.size());
        std::size_t j = 0;
        for (const std::size_t length : lengths) {
            building::RPLINES chain;
            chain._XALINES.reserve(length);
            for (const std::size_t end = j + length; j < end; ++j) {
                if (j + 16 < order.size()) {
                    const building::RPLINE* ahead = order[j + 16].get();
                    // The counts lie just before a segment made with make_shared.
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) - 16, 1);
                    __builtin_prefetch(&ahead->_XOEND);
                }
                building::RPLINE& l = *order[j];
                l._XLUSED = true;
                sum += l._XOSTART._XFX + l._XOEND._XFY;
                chain._XALINES.push_back(order[j]);
            }
            out.push_back(std::move(chain));
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(out.data());
    }
    perElement(state, static_cast<std::uint64_t>(order.size()));
}

// The room outlines' index alone: the segments by start point, each
// segment's end point looked up, as the chains are followed on it.
void BM_RoomOutlinesIndex(benchmark::State& state) {
    const auto lines = growth::roomOutlineLines(static_cast<int>(state.range(0)));
    std::size_t points = 0;
    for (auto _ : state) {
        points = lines.startPoints();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
    perElement(state, static_cast<std::uint64_t>(points));
}

// What the room outlines do after their index, on its own: the chains put
// together from the shares taken while the index read the segments (taken
// here outside the timing), moved in chain order into one list per chain,
// the places of the chain order known beforehand. With the least index below
// it bounds the service from below.
void BM_RoomOutlinesChainsFromShares(benchmark::State& state) {
    auto lines = growth::roomOutlineLines(static_cast<int>(state.range(0)));
    const std::size_t n = lines._XALINES.size();
    lines.BUILDPOLYS(false);
    std::unordered_map<const building::RPLINE*, std::uint32_t> placeOf;
    for (std::size_t i = 0; i < n; ++i) placeOf.emplace(lines._XALINES[i].get(), static_cast<std::uint32_t>(i));
    std::vector<std::uint32_t> places;
    std::vector<std::size_t> ends;
    for (const auto& chain : lines._XAPOLYS) {
        for (const auto& l : chain._XALINES) places.push_back(placeOf.at(l.get()));
        ends.push_back(places.size());
    }
    lines._XAPOLYS.clear();
    std::vector<building::RPLINEPTR> shares(n);
    std::vector<building::RPLINES> out;
    for (auto _ : state) {
        state.PauseTiming();
        out.clear();
        for (std::size_t i = 0; i < n; ++i) shares[i] = lines._XALINES[i];
        state.ResumeTiming();
        out.reserve(ends.size());
        std::size_t from = 0;
        for (const std::size_t end : ends) {
            building::RPLINES chain;
            chain._XALINES.reserve(end - from);
            for (; from < end; ++from) {
                if (from + 16 < places.size()) __builtin_prefetch(&shares[places[from + 16]], 1);
                chain._XALINES.push_back(std::move(shares[places[from]]));
            }
            out.push_back(std::move(chain));
        }
        benchmark::DoNotOptimize(out.data());
    }
    perElement(state, static_cast<std::uint64_t>(places.size()));
}

// The least an index of the segments does, beside the floor: one pass over
// them in list order (each one's flag and two points read, a share of it
// taken), every start point put into a flat table (open addressing, 0 and
// -0 alike), then every end point looked up in it. The memory is asked for
// ahead: each segment's points are read and hashed a few places before its
// turn and the slot of its start point asked for then; a slot holds the
// point's number and check bits of its hash, so that placing or finding a
// point waits for the table alone. The coordinates are not compared (a
// bound, not an exact index); no counts, no cells, no chains, no checks for
// segments listed twice or held elsewhere. The room outlines do this and
// put the chains together (the benchmark above) both. The table lives
// across runs and is emptied outside the timing.
void BM_RoomOutlinesLeastIndex(benchmark::State& state) {
    const auto lines = growth::roomOutlineLines(static_cast<int>(state.range(0)));
    const std::size_t n = lines._XALINES.size();
    constexpr std::size_t kAhead = 16;
    struct Slot {
        std::uint32_t id, check;
    };
    std::vector<building::RPLINEPTR> shares(n);
    std::vector<std::uint64_t> startHash(n), endHash(n);
    std::size_t size = 1;
    while (size < 2 * n) size *= 2;
    std::vector<Slot> table(size, Slot{0xffffffffu, 0});
    std::vector<std::uint32_t> endPoint(n);
    const auto hashOf = [](const common::OXGPOINT3D& p) {
        std::uint64_t h = std::bit_cast<std::uint64_t>(p._XFX + 0.0) ^
                          std::rotl(std::bit_cast<std::uint64_t>(p._XFY + 0.0), 21) ^
                          std::rotl(std::bit_cast<std::uint64_t>(p._XFZ + 0.0), 42);
        h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
        h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 33);
    };
    std::size_t found = 0, points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& s : shares) s.reset();
        std::fill(table.begin(), table.end(), Slot{0xffffffffu, 0});
        points = 0;
        state.ResumeTiming();
        const auto read = [&](std::size_t i) {
            const building::RPLINE& l = *lines._XALINES[i];
            if (!l._XLUSED) shares[i] = lines._XALINES[i];
            startHash[i] = hashOf(l._XOSTART);
            endHash[i] = hashOf(l._XOEND);
            __builtin_prefetch(table.data() + (startHash[i] & (size - 1)), 1);
        };
        for (std::size_t i = 0; i < std::min(n, kAhead); ++i) read(i);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + 2 * kAhead < n) __builtin_prefetch(lines._XALINES[i + 2 * kAhead].get());
            if (i + kAhead < n) read(i + kAhead);
            const std::uint64_t h = startHash[i];
            for (std::size_t at = h & (size - 1);; at = (at + 1) & (size - 1)) {
                if (table[at].id == 0xffffffffu) {
                    table[at] = Slot{static_cast<std::uint32_t>(points++), static_cast<std::uint32_t>(h >> 32)};
                    break;
                }
                if (table[at].check == static_cast<std::uint32_t>(h >> 32)) break;
            }
        }
        found = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(table.data() + (endHash[i + kAhead] & (size - 1)));
            const std::uint64_t h = endHash[i];
            endPoint[i] = 0xffffffffu;
            for (std::size_t at = h & (size - 1); table[at].id != 0xffffffffu; at = (at + 1) & (size - 1))
                if (table[at].check == static_cast<std::uint32_t>(h >> 32)) {
                    endPoint[i] = table[at].id;
                    ++found;
                    break;
                }
        }
        benchmark::DoNotOptimize(endPoint.data());
    }
    state.counters["points"] = static_cast<double>(points);
    perElement(state, static_cast<std::uint64_t>(found));
}

// The room outlines as the building structure runs them: the segments the
// CAD side wrote read from their file, chained, and the outlines written to
// theirs. Beside it, in the same run, its reading and its writing alone: with
// the least index and the chains from shares above they bound the service.
// The segments' file holds the shared inputs' points as a drawing writes
// them, so that the outlines are those pinned.
std::string roomOutlineFile(int n) {
    const auto lines = growth::roomOutlineLines(n);
    std::string text;
    for (const auto& l : lines._XALINES) text += l->_XOSTART.ASSTRING() + "\r\n" + l->_XOEND.ASSTRING() + "\r\n";
    const std::string file = (benchFolder() / "exchange" / "RPDATA.CAD").string();
    return fs::writeFileAtomic(file, text, false) ? file : std::string();
}

// Writes the case's segments to their file, then runs `step` on segments
// read afresh each round; false when the file cannot be written. A step that
// fails ends the loop with `error`.
template <class Step>
bool onSegmentsFromFile(benchmark::State& state, building::RPLINES& lines, Step step, const char* error) {
    if (roomOutlineFile(static_cast<int>(state.range(0))).empty()) {
        state.SkipWithError("cannot write the segments");
        return false;
    }
    for (auto _ : state) {
        state.PauseTiming();
        lines = building::RPLINES();
        state.ResumeTiming();
        if (!step(lines)) {
            state.SkipWithError(error);
            break;
        }
    }
    return true;
}

void BM_RoomOutlinesService(benchmark::State& state) {
    building::RPLINES lines;
    const auto service = [](building::RPLINES& l) { return l.READFROMFILE() && l.BUILDPOLYS(false) && l.SAVEPOLYS(); };
    if (!onSegmentsFromFile(state, lines, service, "the outlines were not made")) return;
    const auto written = fs::readFile(fs::exchangeFolder() / "OXGM.RP");
    growth::Digest d;
    d.add(lines.polysText());
    if (!written || written->size() != lines.polysText().size()) state.SkipWithError("the outlines were not written");
    perElement(state, d.value(), "RoomOutlines");
}

// The service's reading alone: the segments out of their file.
void BM_RoomOutlinesRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    building::RPLINES lines;
    const auto read = [](building::RPLINES& l) { return l.READFROMFILE(); };
    if (!onSegmentsFromFile(state, lines, read, "the segments were not read")) return;
    if (lines._XALINES.size() != static_cast<std::size_t>(n)) state.SkipWithError("not every segment was read");
    perElement(state, lines._XALINES.size());
}

// The service's writing alone: the outlines' text made and written.
void BM_RoomOutlinesWrite(benchmark::State& state) {
    auto lines = growth::roomOutlineLines(static_cast<int>(state.range(0)));
    lines.BUILDPOLYS(false);
    for (auto _ : state)
        if (!lines.SAVEPOLYS()) {
            state.SkipWithError("the outlines were not written");
            break;
        }
    growth::Digest d;
    d.add(lines.polysText());
    perElement(state, d.value(), "RoomOutlines");
}

// A line's cables into chain order, stored pairwise against it.
void BM_CableChain(benchmark::State& state) {
    auto engine = std::make_shared<cables::OXCM>();
    const auto in = growth::cableChainOutOfOrder(static_cast<int>(state.range(0)), engine);
    std::vector<cables::OXCMCABLEPTR> out;
    for (auto _ : state) {
        // The caller's previous answer is released outside the timing.
        state.PauseTiming();
        out.clear();
        state.ResumeTiming();
        out = engine->SORTCABLE(in, "HV1");
        benchmark::DoNotOptimize(out.data());
    }
    growth::Digest d;
    for (const auto& c : out) d.add(c->_XCKNR);
    perElement(state, d.value(), "CableChain");
}

// The floor the machine sets under the cable chain's growth, on the same
// cables: the fields the chain reads of every cable (its two ends and its
// transitions), read in list order with the cables a few places ahead
// asked for first, and a share of each taken, as the chain does; nothing
// else.
void BM_CableChainReadFloor(benchmark::State& state) {
    auto engine = std::make_shared<cables::OXCM>();
    const auto in = growth::cableChainOutOfOrder(static_cast<int>(state.range(0)), engine);
    std::vector<cables::OXCMCABLEPTR> out(in.size());
    std::size_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(out.begin(), out.end(), nullptr);
        state.ResumeTiming();
        for (std::size_t j = 0; j < in.size(); ++j) {
            if (j + 16 < in.size()) {
                const cables::OXCMCABLE* ahead = in[j + 16].get();
                __builtin_prefetch(&ahead->_XCHFROM, 1);
                __builtin_prefetch(&ahead->_XCLINKTT);
                __builtin_prefetch(reinterpret_cast<const char*>(&ahead->_XCLINKFF + 1) - 1);
            }
            const cables::OXCMCABLE& c = *in[j];
            sum += c._XCHFROM.size() + c._XCHTO.size() + c._XCLINKTT.size() + c._XCLINKFF.size();
            out[j] = in[j];
        }
        benchmark::DoNotOptimize(sum);
    }
    perElement(state, static_cast<std::uint64_t>(in.size()));
}

// The accumulation of the quantity records of a take-off without ordering
// terms; each run starts from a copy of the same filled table.
void BM_QuantityAccumulation(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto dir = benchFolder() / ("kum" + std::to_string(n));
    const auto work = benchFolder() / ("kumrun" + std::to_string(n));
    const std::string table = (dir / tender::KXDBNAME(3, "KXMA.DBF")).string();
    // A repetition fills a table of its own: one filled over the last would
    // hold its records twice.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        if (!tender::CHECKKXMA(table)) return state.SkipWithError("table not created");
        tender::MASSEN m(table, dir.string(), 3);
        if (m._XSIRC != 0 || !growth::fillQuantityRecords(*m.ODB(), n)) return state.SkipWithError("not filled");
    }
    std::uint64_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(work);
        std::filesystem::copy(dir, work);
        {
            tender::MASSEN m((work / tender::KXDBNAME(3, "KXMA.DBF")).string(), work.string(), 3);
            state.ResumeTiming();
            if (!m.KUM()) {
                state.SkipWithError("accumulation failed");
                break;
            }
            state.PauseTiming();
            digest = growth::quantityRecordsDigest(*m.ODB());
        }
        state.ResumeTiming();
    }
    perElement(state, digest);
}

// The take-off of the exported cables into a term tree that grows by a
// line term per four cables and a board term per 128; each run starts from
// a copy of the same project with an empty quantity table.
void BM_CableTakeOffTerms(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto dir = benchFolder() / ("cable" + std::to_string(n));
    const auto work = benchFolder() / ("cablerun" + std::to_string(n));
    const auto system = growth::cableTakeOffProject(dir, n);
    if (!system) return state.SkipWithError("project not created");
    std::uint64_t digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(work);
        std::filesystem::copy(dir, work);
        app::setCurrentProjectDirectory(work.string());
        auto terms = growth::cableTakeOffTerms(system);
        results::OXM m;
        {
            const std::string w = work.string();
            tender::KXPROJEKTANGABEN pa(w + "/KXSET.DBF");
            classification::OZMASKE mask(pa._XCOZMASKE);
            tender::LV lv(w + "/3__KXLVPOS.DBF", w + "/3__KXLVPOS.NTX", mask, pa, true);
            tender::MASSEN records(w + "/3__KXMA.DBF", w, 3);
            state.ResumeTiming();
            if (!m.CABLE2QS(nullptr, lv, records, *terms)) {
                state.SkipWithError("take-off failed");
                break;
            }
            state.PauseTiming();
            lv.CLOSEDB();
        }
        dbf::Table t;
        if (!t.open((work / "3__KXMA.DBF").string(), dbf::Share::Exclusive))
            state.SkipWithError("no records");
        else
            digest = growth::cableTakeOffDigest(t, *terms, m);
        state.ResumeTiming();
    }
    perElement(state, digest);
}

// The address labels of a line's device ends (at most 9,999 cables: what
// a line's labels can number).
void BM_LineAddresses(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto in = growth::lineAddressInputs(benchFolder() / ("adr" + std::to_string(n)), n);
    for (auto _ : state) {
        if (!in.engine->ADJUSTCLADR(in.cables)) {
            state.SkipWithError("no labels");
            break;
        }
    }
    perElement(state, growth::lineAddressDigest(in), "LineAddresses");
}

// Detector places laid into a comb-shaped room for about n places, by one
// calculation held across the runs as the calculation service holds it
// across rooms; the places are copied out into a list held as well.
void BM_FireDetectorComb(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto room = growth::combRoom(n);
    building::BMACHECKPOSITION check;
    std::vector<common::OXGPOINT3D> places;
    for (auto _ : state)
        if (!growth::layCombDetectorPlaces(check, room, n)) {
            state.SkipWithError("no places");
            break;
        }
    // The places of the last run, for the digest: copied outside the timing.
    places.assign(check._XAINSERTPOINTS.begin(), check._XAINSERTPOINTS.end());
    perElement(state, growth::pointsDigest(places), "FireDetectorComb");
}

// The first calculation of a room, as a user gets it after opening the
// dialog: a calculation of its own every run, nothing held from the last.
// The peak memory of the case is stated beside its time.
template <bool Hall>
void fireDetectorFirst(benchmark::State& state, const char* service) {
    const int n = static_cast<int>(state.range(0));
    const auto room = Hall ? growth::hallRoom(n) : growth::combRoom(n);
    std::vector<common::OXGPOINT3D> places;
    bench::resetPeakMemory();
    for (auto _ : state) {
        building::BMACHECKPOSITION check;
        const bool laid = Hall ? growth::layHallDetectorPlaces(check, room, n)
                               : growth::layCombDetectorPlaces(check, room, n);
        if (!laid) {
            state.SkipWithError("no places");
            break;
        }
        state.PauseTiming();
        places.swap(check._XAINSERTPOINTS);
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["places"] = static_cast<double>(places.size());
    perElement(state, growth::pointsDigest(places), service);
}

// The room book's and the cable lists' look-ups in a building of n rooms
// (one building, 256 rooms a storey, up to 999 storeys): per room its description with the path
// of its building and storey, per room two cable ends placed in rooms across
// the building. The peak memory of the case is stated beside its time.
void BM_StructureLookups(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto ini = benchFolder() / "STRUCTURE.INI";
    testsupport::writeAll(ini,
                          "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=11222333\r\n"
                          "Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2ClassID=31\r\nLEVEL3ClassID=33\r\n");
    classification::OYOSYSTEMS systems(ini.string());
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    classification::OYOBS structure("", system);
    std::vector<std::string> rooms;
    const auto add = [&](const std::string& oz, const std::string& descr) {
        structure._XAOBLIST.push_back(std::make_shared<classification::OYOB>(system, "001" + oz, descr));
    };
    add("01", "Haus");
    for (int storey = 0; storey * 256 < n; ++storey) {
        const std::string storeyOz = "01" + common::LEAD0(storey + 1, 3);
        add(storeyOz, "Geschoss " + std::to_string(storey + 1));
        for (int r = 0; r < 256 && storey * 256 + r < n; ++r) {
            rooms.push_back(storeyOz + common::LEAD0(r + 1, 3));
            add(rooms.back(), "Raum " + std::to_string(storey * 256 + r + 1));
        }
    }
    std::vector<std::string> rows;
    bench::resetPeakMemory();
    for (auto _ : state) {
        rows.clear();
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            std::string row = structure.GETDISPLAYSTRING(rooms[i], false, true);
            for (const std::size_t end : {i * 7919 % rooms.size(), i * 104729 % rooms.size()})
                if (const auto item = structure.SEEKOB(rooms[end])) row += "|" + item->_XCDESCR;
            rows.push_back(std::move(row));
        }
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    growth::Digest d;
    for (const auto& row : rows) d.add(row);
    perElement(state, d.value());
}

// The floor the machine sets under the structure look-ups, on the same
// building: each row made of the same items' texts, the items known
// beforehand (no look-up at all), read in the same order.
void BM_StructureLookupsFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<classification::OYOB>> items;
    const auto add = [&](const std::string& descr) {
        items.push_back(std::make_shared<classification::OYOB>(nullptr, "001", descr));
        return items.back().get();
    };
    const classification::OYOB* house = add("Haus");
    std::vector<const classification::OYOB*> storeyOf, rooms;
    for (int storey = 0; storey * 256 < n; ++storey) {
        const classification::OYOB* s = add("Geschoss " + std::to_string(storey + 1));
        for (int r = 0; r < 256 && storey * 256 + r < n; ++r) {
            storeyOf.push_back(s);
            rooms.push_back(add("Raum " + std::to_string(storey * 256 + r + 1)));
        }
    }
    std::vector<std::string> rows;
    bench::resetPeakMemory();
    for (auto _ : state) {
        rows.clear();
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            std::string row = house->_XCDESCR + "," + storeyOf[i]->_XCDESCR + "," + rooms[i]->_XCDESCR;
            for (const std::size_t end : {i * 7919 % rooms.size(), i * 104729 % rooms.size()})
                row += "|" + rooms[end]->_XCDESCR;
            rows.push_back(std::move(row));
        }
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    growth::Digest d;
    for (const auto& row : rows) d.add(row);
    perElement(state, d.value());
}

void BM_FireDetectorCombFirst(benchmark::State& state) { fireDetectorFirst<false>(state, "FireDetectorComb"); }
void BM_FireDetectorHallFirst(benchmark::State& state) { fireDetectorFirst<true>(state, nullptr); }

// The held calculation in the hall, beside its first one.
void BM_FireDetectorHall(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto room = growth::hallRoom(n);
    building::BMACHECKPOSITION check;
    for (auto _ : state)
        if (!growth::layHallDetectorPlaces(check, room, n)) {
            state.SkipWithError("no places");
            break;
        }
    std::vector<common::OXGPOINT3D> places(check._XAINSERTPOINTS.begin(), check._XAINSERTPOINTS.end());
    perElement(state, growth::pointsDigest(places));
}

// The floor the machine sets under the detector layout's growth: a plain
// copy of as many bytes as the lists the calculation writes hold (places,
// candidates, runs, grid lines and walls), between two buffers held across
// the runs as the calculation holds its lists.
template <class Lay>
void fireDetectorOutputCopy(benchmark::State& state, Lay lay) {
    const int n = static_cast<int>(state.range(0));
    building::BMACHECKPOSITION check;
    if (!lay(check, n)) return state.SkipWithError("no places");
    const std::size_t bytes =
        sizeof(common::OXGPOINT3D) * (check._XAINSERTPOINTS.size() + check._XABMINSERTPOINTS.size()) +
        sizeof(common::OXGLINE) * (check._XALINESX.size() + check._XALINESY.size() + check._XAHLINESX.size() +
                                   check._XAHLINESY.size() + check._XAWAENDE.size());
    std::vector<char> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    perElement(state, static_cast<std::uint64_t>(bytes));
}

void BM_FireDetectorCombOutputCopy(benchmark::State& state) {
    fireDetectorOutputCopy(state, [](building::BMACHECKPOSITION& check, int n) {
        return growth::layCombDetectorPlaces(check, growth::combRoom(n), n);
    });
}

// The same floor under the hall's layout.
void BM_FireDetectorHallOutputCopy(benchmark::State& state) {
    fireDetectorOutputCopy(state, [](building::BMACHECKPOSITION& check, int n) {
        return growth::layHallDetectorPlaces(check, growth::hallRoom(n), n);
    });
}

// The cable manager's line check over every row of a line's cable list:
// the cables not yet connected are connected and their rows rewritten.
// Each run starts from the list as it was filled, its cables not connected
// (put back outside the timing): a run after the first would find its rows
// showing what the check shows and write none of them.
void BM_CableListCheck(benchmark::State& state) {
    auto in = growth::cableListInputs(static_cast<int>(state.range(0)));
    cables::CableListRows rows;
    int rewritten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        in.reset();
        for (std::size_t no = 0; no < in.rows.size(); ++no)
            (void)in.list->setItem(static_cast<int>(no) + 1, in.rows[no]);
        state.ResumeTiming();
        rewritten = rows.refreshUnconnected(*in.list, in.rows);
    }
    perElement(state, growth::cableListDigest(in, rewritten), "CableListCheck");
}

// The floor the machine sets under the line check, on the same list: the
// rows' index built in one pass over the rows where they are kept; each
// given row read once (the cable it carries, looked up by its column, and
// whether that cable is connected); for each cable not connected yet the
// cable marked connected with the statuses of its two ends, its row found
// by one lookup in the index and written where the rows are kept: the
// image and the two texts a connection sets. No end is looked for, no row
// is built anew and nothing reaches the list view's cells. Each run starts
// from the rows and cables as they were, put back outside the timing as
// for the check.
void BM_CableListCheckFloor(benchmark::State& state) {
    auto in = growth::cableListInputs(static_cast<int>(state.range(0)));
    // The rows where the floor keeps them, one per row of the list.
    std::vector<gui::ListViewItem> kept;
    std::unordered_map<const cables::OXCMCABLE*, int> rowOf;
    const std::string knr = "KABEL_KNR", lp = "KABEL_LP", lt = "KABEL_LT";
    const std::string open = app::_T("Nicht verbunden."), missing = app::_T("Symbol nicht gefunden !");
    auto cableOf = [&knr](const gui::ListViewItem& row) -> cables::OXCMCABLE* {
        const std::any* v = row.columnValue(knr);
        const auto* held = v ? std::any_cast<cables::OXCMCABLEPTR>(v) : nullptr;
        return held ? held->get() : nullptr;
    };
    int rewritten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        in.reset();
        kept = in.rows;
        rowOf = {};
        state.ResumeTiming();
        rowOf.reserve(kept.size());
        for (std::size_t no = 0; no < kept.size(); ++no)
            if (const auto* cable = cableOf(kept[no])) rowOf.emplace(cable, static_cast<int>(no));
        rewritten = 0;
        for (const auto& row : in.rows) {
            cables::OXCMCABLE* c = cableOf(row);
            if (!c || c->_XSICONNECT > 0) continue;
            c->_XSICONNECT = 1;
            c->_XCHFROMSTATUS = c->_XCHFROM.empty() ? open : missing;
            c->_XCHTOSTATUS = c->_XCHTO.empty() ? open : missing;
            ++rewritten;
            const auto at = rowOf.find(c);
            if (at == rowOf.end()) continue;
            gui::ListViewItem& out = kept[static_cast<std::size_t>(at->second)];
            out.texts[lp] = c->_XLLENGTHP ? "X" : "";
            out.texts[lt] = c->_XLLENGTHT ? "X" : "";
            out.image = c->_XOSYMBOLFROM && c->_XOSYMBOLTO ? 1 : 2;
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["rewritten"] = rewritten;
    perElement(state, static_cast<std::uint64_t>(rewritten));
}

}  // namespace

BENCHMARK(BM_RoomOutlines)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomOutlinesFloor)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomOutlinesIndex)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomOutlinesLeastIndex)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomOutlinesChainsFromShares)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomOutlinesService)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomOutlinesRead)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomOutlinesWrite)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureLookups)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureLookupsFloor)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CableChain)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CableChainReadFloor)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantityAccumulation)
    ->RangeMultiplier(4)
    ->Range(1024, 65536)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CableTakeOffTerms)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LineAddresses)->Arg(1024)->Arg(4096)->Arg(9999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDetectorComb)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDetectorCombFirst)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDetectorHall)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDetectorHallFirst)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDetectorCombOutputCopy)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireDetectorHallOutputCopy)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CableListCheck)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CableListCheckFloor)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
