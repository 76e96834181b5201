// Writing a power-calculation interchange file of n circuits with three
// cables each: every key goes to the file as it is written.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cables/exchange/tpi.h"

using namespace tamo::cables;

// Builds the circuits once before the timed loop, so that the loop measures WRITETPIFILE alone.
// Each pass writes the same circuits to the same path.
static void BM_WriteTpiCircuits(benchmark::State& state) {
    const int circuits = static_cast<int>(state.range(0));
    TPI tpi;
    for (int i = 1; i <= circuits; ++i) {
        auto c = std::make_shared<TPICIRCUIT>();
        // Starting from 1000 keeps the number at four digits for the counts used here: circuit 1
        // gives 00501001, circuit 200 gives 00501200.
        c->_XCOZ = "0050" + std::to_string(1000 + i);
        c->_XCDESCR = "Stromkreis " + std::to_string(i);
        c->_XSICABLES = 3;
        for (int k = 1; k <= 3; ++k) {
            auto cable = std::make_shared<TPICABLE>();
            cable->_XCNO = "000" + std::to_string(k);
            cable->_XCTYPE = "NYM-J";
            cable->_XCDIMENSION = "3x1.5";
            cable->_XFLENGTH = 12.5 * k;
            // Each cable starts where the one before it ends: in circuit 2 the first runs from
            // EG_0121 to EG_0122, the second from EG_0122 to EG_0123.
            cable->_XCFROM = "EG_01" + std::to_string(i * 10 + k);
            cable->_XCTO = "EG_01" + std::to_string(i * 10 + k + 1);
            cable->_XOFROM = std::make_shared<TPIOBJECT>();
            cable->_XOFROM->_XCHANDLE = cable->_XCFROM;
            cable->_XOTO = std::make_shared<TPIOBJECT>();
            cable->_XOTO->_XCHANDLE = cable->_XCTO;
            c->_XOCABLES->_ACABLES.push_back(cable);
        }
        (void)tpi._XOCIRCUITS->ADDCIRCUIT(c);
    }
    // The process id keeps two runs at the same time from writing to one file.
    const auto dir = std::filesystem::temp_directory_path() / ("tpi-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "TAMOPOWER.TPI").string();
    for (auto _ : state) {
        if (!tpi.WRITETPIFILE(file)) {
            state.SkipWithError("file not written");
            break;
        }
    }
    // Reached after a failed write too, since the loop is left by break and not by return.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteTpiCircuits)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
