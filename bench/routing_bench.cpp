// Building the raceway graph of a drawing and searching routes on it: a grid
// of 71 x 71 nodes (5,041 nodes, 9,940 raceway segments).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/values/appvalues.h"
#include "cables/oxcmrouting.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using objects::OXI;

namespace {

// The grid has 71 x 71 = 5,041 nodes and 2 x 70 x 71 = 9,940 segments, since the last column has
// none to its right and the last row none above. The route search names H33_30, which needs a side
// of at least 35.
constexpr int kSide = 71;

std::string point(int x, int y) { return std::to_string(x * 1000) + "," + std::to_string(y * 1000) + ",0"; }
// The underscore keeps the handles unique: H1_11 and H11_1 would otherwise both read H111.
std::string handle(char kind, int x, int y) {
    return std::string(1, kind) + std::to_string(x) + "_" + std::to_string(y);
}

// Hands each segment to the callback once, as handle, start and end, so that both builds and the
// search work on the same net.
template <class Add>
void grid(Add add) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (x + 1 < kSide) add(handle('H', x, y), point(x, y), point(x + 1, y));
            if (y + 1 < kSide) add(handle('V', x, y), point(x, y), point(x, y + 1));
        }
}

std::filesystem::path benchFolder() {
    // Set up on the first call only; the process number keeps runs at the same time apart.
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("routing-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        app::setIniDirectory(d.string());  // the search limits' settings file
        gui::test::setActive(true);
        return d;
    }();
    return dir;
}

// Built on first use and then shared, so repeated runs of the search don't build the graph again.
cables::OXCMROUTING& gridRouter() {
    static cables::OXCMROUTING router = [] {
        benchFolder();
        cables::OXCMROUTING r;
        grid([&](const std::string& h, const std::string& a, const std::string& b) {
            common::OXGPOINT3D p, q;
            p.FROMSTRING(a);
            q.FROMSTRING(b);
            r.ADDSEGMENT(h, 1000, p, q);
        });
        return r;
    }();
    return router;
}

void BM_RoutingBuildFromDrawing(benchmark::State& state) {
    const auto dir = benchFolder();
    objects::OXIDOC db((dir / "GRID").string());
    objects::OXIOBJECT o;
    bool stored = true;
    grid([&](const std::string& h, const std::string& a, const std::string& b) {
        o.SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, h);
        o.SETPROPVALUE(OXI::KPROPCADCOORD1, a);
        o.SETPROPVALUE(OXI::KPROPCADCOORD2, b);
        o.SETPROPVALUE(OXI::KPROPCADLENGTH, "1000");
        // The save stands before the &&, so it still runs after a failure, and one failure keeps
        // the flag false.
        stored = db.SAVEOBJECT(o) && stored;
    });
    if (!stored) {
        state.SkipWithError("route not stored");
        return;
    }
    std::size_t nodes = 0;
    for (auto _ : state) {
        // Only the router's building from the stored objects, and its destruction, are timed; the
        // drawing was filled before the loop.
        cables::OXCMROUTING router(&db);
        nodes = router.nodeCount();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_RoutingBuildFromDrawing)->Unit(benchmark::kMillisecond);

void BM_RoutingBuildInMemory(benchmark::State& state) {
    benchFolder();
    for (auto _ : state) {
        cables::OXCMROUTING r;
        // The time includes making the handle and coordinate texts and parsing them, not just
        // adding segments.
        grid([&](const std::string& h, const std::string& a, const std::string& b) {
            common::OXGPOINT3D p, q;
            p.FROMSTRING(a);
            q.FROMSTRING(b);
            r.ADDSEGMENT(h, 1000, p, q);
        });
        benchmark::DoNotOptimize(r.nodeCount());
    }
}
BENCHMARK(BM_RoutingBuildInMemory)->Unit(benchmark::kMillisecond);

// A route three segments long, with the default limits (50 hits, 100 paths).
void BM_RoutingFindWay(benchmark::State& state) {
    // Fetched before the loop, to keep the first build out of the timing.
    auto& router = gridRouter();
    bool found = false;
    for (auto _ : state) {
        found = router.FINDWAY(handle('H', 30, 30), handle('H', 33, 30), {});
        benchmark::DoNotOptimize(found);
    }
    // A 0 here means the time measured is that of a search without a result.
    state.counters["found"] = found ? 1 : 0;
    state.counters["nodes"] = static_cast<double>(router.nodeCount());
}
BENCHMARK(BM_RoutingFindWay)->Unit(benchmark::kMicrosecond);

}  // namespace
