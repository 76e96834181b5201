// Start-up: from starting tamocad on the demo installation to its automation
// server's first answer, the way the CAD side finds it up.
#include <benchmark/benchmark.h>

#include <fstream>

#include "tests/program/harness.h"

namespace {

// The machine's load over the last minute: the machine is shared, and wall
// times are only comparable at the same load.
double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        tamo::harness::Program program("startup");
        if (!program.laidOut() || !program.start(false)) {
            state.SkipWithError(program.problem().c_str());
            break;
        }
        state.SetIterationTime(program.startMs() / 1000.0);
        // The program's own CPU time to the answer (the CPU column is the harness's).
        state.counters["program_cpu_ms"] = program.startCpuMs();
        state.counters["load"] = loadAverage();
        if (!program.end()) {
            state.SkipWithError(program.problem().c_str());
            break;
        }
    }
}
// A run per repetition; the median of them is the figure (the machine's load moves single runs).
BENCHMARK(BM_StartUp)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
