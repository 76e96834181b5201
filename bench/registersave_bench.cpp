// A drawing-number save (register row and history row as one unit over the
// shared register tables) at growing register sizes: the unit keeps the
// state before it and journals every record it writes, so the cost of one
// save against the size of the register shows what that adds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/values/appvalues.h"
#include "bench/benchsupport.h"
#include "common/date.h"
#include "common/strings.h"
#include "drawings/registers/zl.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"

namespace {

namespace stdfs = std::filesystem;
using tamo::drawings::ZL;
using tamo::drawings::ZLDATA;

void buildRegister(const stdfs::path& dir, long rows) {
    tamo::dbf::Table t;
    if (!t.create((dir / "ZL.DBF").string(), ZL::registerStructure())) return;
    for (long n = 1; n <= rows; ++n) {
        if (!t.appendBlank() || !t.putString("DWG", "A" + tamo::common::LEAD0(n, 6)) || !t.putString("ID", "CAD") ||
            !t.putString("AUFTRAG", "4711") || !t.putString("TEILBER", "001") || !t.putString("IND", "A") ||
            !t.commit())
            return;
    }
    t.close();
    tamo::dbf::Table h;
    (void)h.create((dir / "ZLHIS.DBF").string(), ZL::historyStructure());
}

ZLDATA data(const std::string& number, const std::string& ind) {
    ZLDATA d;
    d.created = tamo::Date::fromYmd(2024, 4, 1);
    d.docType = "CAD";
    d.number = number;
    d.index = ind;
    d.indexDate = "02.04.24";
    d.indexBy = "mk";
    d.title = "Lageplan";
    d.statusInt = "1";
    return d;
}

void BM_RegisterSave(benchmark::State& state) {
    tamo::gui::ensureApplication();
    tamo::setDateFormat("DD.MM.YY");
    tamo::app::setZuvEditionSwitch(true);
    const long rows = state.range(0);
    tamo::bench::ScratchFolder scratch("registersave-" + std::to_string(rows));
    stdfs::create_directories(scratch.path());
    buildRegister(scratch.path(), rows);
    ZL zl(scratch.path().string());
    if (zl._XSIRC != 0) {
        state.SkipWithError("register not opened");
        return;
    }
    const std::string number = "A" + tamo::common::LEAD0(rows / 2, 6);
    int round = 0;
    for (auto _ : state) {
        // Each save changes the index, so each writes a history row too.
        if (!zl.SAVEDATA(false, nullptr, data(number, round++ % 2 == 0 ? "B" : "A"))) {
            state.SkipWithError("save failed");
            break;
        }
    }
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
    tamo::bench::perElement(state, static_cast<std::uint64_t>(rows));
}

}  // namespace

BENCHMARK(BM_RegisterSave)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);
