// Saving and re-reading the objects of one large drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "objects/oxidoc.h"
#include "platform/gui/testdriver.h"

using namespace tamo::objects;

// Each run fills an empty folder with objects through one OXIDOC, then walks them through that
// same instance and sums their property counts. Clearing the folder is timed along with the saving
// and the walk.
static void BM_SaveAndReread50000(benchmark::State& state) {
    tamo::gui::test::setActive(true);
    const auto dir = std::filesystem::temp_directory_path() / ("oxidoc-bench-" + std::to_string(::getpid()));
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        OXIDOC db((dir / "BIG").string());
        OXIOBJECT o;
        for (int i = 0; i < count; ++i) {
            o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
            // The product is taken before the remainder: i = 114 gives 902766, then 2766. As 7919
            // is prime to 900000, no handle repeats within a run of 50000, and the largest
            // product, about 396 million, fits an int.
            o.SETPROPVALUE(OXI::KPROPCADHANDLE, std::to_string(0x10000 + i * 7919 % 900000));
            o.SETPROPVALUE(OXI::KPROPSYMOZ, "01.02.03");
            o.SETPROPVALUE(OXI::KPROPOB3OZ, "0001" + std::to_string(i % 97));
            o.SETPROPVALUE(OXI::KPROPDESCR, "Steckdose 230V Raum " + std::to_string(i % 500));
            if (!db.SAVEOBJECT(o)) {
                state.SkipWithError("object not stored");
                return;
            }
        }
        long props = 0;
        db.ITERATEDB2DB([&](OXIOBJECT& obj) {
            props += obj.IHOWMANYPROPS();
            return false;
        });
        // Keeps the sum alive, so the counting cannot be optimised away.
        benchmark::DoNotOptimize(props);
    }
    std::filesystem::remove_all(dir);
    // The rate counts objects, not properties.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SaveAndReread50000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
