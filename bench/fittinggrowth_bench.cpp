// Growth of the fitting generator at 1k, 4k, 16k and 64k edges on the shared
// synthetic route graphs (testsupport/growthroutes.h), beside the floor the
// machine sets under it: reading the graph file once and writing the answer
// file. Each reports the time per edge ("per_elem") and the peak memory of
// the case; the label carries the digest of the answer, pinned at every size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/values/appvalues.h"
#include "bench/benchsupport.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "raceways/oxtrdbgen.h"
#include "testsupport/growthroutes.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace growth = tamo::testsupport::growth;

namespace {

const bench::ScratchFolder kScratch("fittinggrowth-bench");

const std::filesystem::path& benchFolder() {
    static const bool ready = [] {
        std::filesystem::create_directories(kScratch.path());
        app::setIniDirectory(kScratch.path().string());
        gui::test::setActive(true);
        return true;
    }();
    (void)ready;
    return kScratch.path();
}

// The answers as they were before the generator was made to grow linearly
// (variant 1: the comb with joins).
const bench::Pin kPins[] = {
    {"FittingGenerator", 1024, 0, 0x38433d5ceef67b92},  {"FittingGenerator", 4096, 0, 0xb506a8cd01eacca6},
    {"FittingGenerator", 16384, 0, 0x2b342b2ab988af91}, {"FittingGenerator", 65536, 0, 0x7fa8b4c69597c7bf},
    {"FittingGenerator", 1024, 1, 0x616cd943fb5e97a2},  {"FittingGenerator", 4096, 1, 0x1650259ff6c3b781},
    {"FittingGenerator", 16384, 1, 0xf8c481a353bb57a2}, {"FittingGenerator", 65536, 1, 0x81fb8ad5466395b4},
};

// The peak of this case alone: what earlier cases freed goes back to the
// system first, so the mark starts from what is held now.
void startPeakMemory() {
    ::malloc_trim(0);
    bench::resetPeakMemory();
}

growth::RouteGraphFolders graphFolders(int n, bool joins) {
    const auto dir = benchFolder() / ("routes" + std::to_string(n) + (joins ? "j" : ""));
    return {dir / "master", dir / "project", dir / "temp"};
}

// The fitting generator over a comb-shaped route graph of about n edges:
// the graph's import, the device search per node and the trays per edge,
// up to the answer file for the CAD side. The second argument 1 draws each
// spine run as two runs in line, so a quarter of the nodes are joins.
void BM_FittingGenerator(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const growth::RouteGraphFolders f = graphFolders(n, state.range(1) != 0);
    if (!growth::routeGraphProject(f, n, state.range(1) != 0)) return state.SkipWithError("graph not written");
    profile::clearCache();
    raceways::OXTRDBGEN engine(f.engineFolders());
    startPeakMemory();
    for (auto _ : state) {
        if (!engine.GENDATA()) state.SkipWithError("generation failed");
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    bench::perElement(state, growth::routeGraphDigest(f), kPins, "FittingGenerator", static_cast<long>(state.range(1)));
}

// The least the generator must do on the same graph: read the graph file
// once, from the file system as the generator finds it, and look at every
// line of it for its key and value; then write the answer the generator
// gave, whole, as the generator writes it (a temporary file put in place by
// a rename). No lookup, no search, no geometry.
void BM_FittingGeneratorFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const growth::RouteGraphFolders f = graphFolders(n, state.range(1) != 0);
    if (!growth::routeGraphProject(f, n, state.range(1) != 0)) return state.SkipWithError("graph not written");
    profile::clearCache();
    {
        raceways::OXTRDBGEN engine(f.engineFolders());
        if (!engine.GENDATA()) return state.SkipWithError("generation failed");
    }
    const std::string graph = (f.temp / "CSSGEN.CAD").string();
    const std::string answer = (f.temp / "CSSGEN.DB").string();
    const std::string temp = answer + ".tmp";
    const std::string bytes = testsupport::readAll(answer);
    std::size_t entries = 0, valueBytes = 0;
    startPeakMemory();
    for (auto _ : state) {
        std::string in;
        const int fd = ::open(graph.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return state.SkipWithError("graph not opened");
        char buf[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            in.append(buf, static_cast<std::size_t>(got));
        }
        ::close(fd);
        entries = valueBytes = 0;
        const std::string_view text(in);
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(at, end - at);
            if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
                ++entries;
                valueBytes += line.size() - eq - 1;
            }
            at = end + 1;
        }
        benchmark::DoNotOptimize(entries);
        benchmark::DoNotOptimize(valueBytes);

        const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) return state.SkipWithError("answer not opened");
        const bool written = ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (::close(out) != 0 || !written) return state.SkipWithError("answer not written");
        std::error_code ec;
        std::filesystem::rename(temp, answer, ec);
        if (ec) return state.SkipWithError("answer not put in place");
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["entries"] = static_cast<double>(entries);
    // The answer written is the generator's: the same pinned digest.
    bench::perElement(state, growth::routeGraphDigest(f), kPins, "FittingGenerator", static_cast<long>(state.range(1)));
}

}  // namespace

BENCHMARK(BM_FittingGenerator)
    ->ArgsProduct({{1024, 4096, 16384, 65536}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FittingGeneratorFloor)
    ->ArgsProduct({{1024, 4096, 16384, 65536}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
