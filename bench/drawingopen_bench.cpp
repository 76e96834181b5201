// Growth of two steps a large project repeats, at 1k, 4k and 16k: opening a
// drawing's object database in a project folder of n drawings (each open
// after a write into the folder, as the program's saves make them), and a
// run over n cables that seeks both ends of each in a drawing of n/2 placed
// symbols naming 64 library symbols. Each reports the time per element
// ("per_elem"), the peak memory and, as label, a digest of what it read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/benchsupport.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/tests/folderlinks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/testdriver.h"
#include "testsupport/growthinputs.h"

using namespace tamo;
namespace growth = tamo::testsupport::growth;
namespace sfs = std::filesystem;
using objects::OXI;

namespace {

const bench::ScratchFolder kScratch("drawingopen-bench");

std::string drawingName(int i) { return "IN-" + std::to_string(100000 + i); }

// A project folder of n drawings: one database made, its files copied.
sfs::path projectOf(int n) {
    sfs::path dir = kScratch.path() / ("p" + std::to_string(n));
    if (sfs::exists(dir)) return dir;
    sfs::create_directories(dir);
    {
        objects::OXIDOC first((dir / drawingName(0)).string());
        objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, "1A");
        if (!first.SAVEOBJECT(o)) return {};
    }
    for (int i = 1; i < n; ++i)
        for (const char* ext : {".TDB", ".DBT", ".EX1"})
            sfs::copy_file(dir / (drawingName(0) + ext), dir / (drawingName(i) + ext));
    return dir;
}

// Opens 256 drawings spread over the project, each after a file of the
// folder was written anew; the time is per open.
void BM_DrawingOpen(benchmark::State& state) {
    gui::test::setActive(true);
    const int n = static_cast<int>(state.range(0));
    const sfs::path dir = projectOf(n);
    if (dir.empty()) return state.SkipWithError("project not made");
    constexpr int kOpens = 256;
    bench::resetPeakMemory();
    growth::Digest d;
    for (auto _ : state) {
        d = {};
        for (int k = 0; k < kOpens; ++k) {
            state.PauseTiming();
            std::ofstream(dir / "SAVED.TMP") << k;
            sfs::remove(dir / "SAVED.TMP");
            state.ResumeTiming();
            objects::OXIDOC db((dir / drawingName(k * (n / kOpens))).string());
            if (db._XSIRC != 0) return state.SkipWithError("drawing not opened");
            d.add(std::to_string(db._XODB->lastRec()));
        }
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["per_elem"] = benchmark::Counter(kOpens, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    char b[20];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(d.value()));
    state.SetLabel(b);
}

// A library of numbered symbols kept in a table, as the program's own keeps
// them: each symbol sought by its number and built from its row.
class TableLibrary : public objects::SymbolLibrary {
public:
    explicit TableLibrary(const std::string& table) { opened_ = table_.open(table, dbf::Share::Shared); }
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        ++builds;
        if (!opened_) return nullptr;
        for (table_.goTop(); !table_.eof(); table_.skip())
            if (table_.getString("OZ", true) == oz) {
                auto r = std::make_shared<objects::SymbolRecord>();
                r->_XCOZ = std::string(oz);
                r->_XCDESCR = table_.getString("DESCR", true);
                return r;
            }
        return nullptr;
    }
    classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
    static inline long builds = 0;

private:
    dbf::Table table_;
    bool opened_ = false;
};

class Links : public objects::testing::FolderDocManLinks {
public:
    using FolderDocManLinks::FolderDocManLinks;
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override {
        return std::make_unique<TableLibrary>(folder() + "/OXSL.DBF");
    }
};

std::string symbolNumber(int i) { return "002010" + std::to_string(10000 + i % 64); }

// A run over n cables in a chain through n/2 placed symbols (each met by
// four cable ends), seeking both ends of every cable; the time is per cable.
void BM_CableEndSymbols(benchmark::State& state) {
    gui::test::setActive(true);
    const int n = static_cast<int>(state.range(0));
    const sfs::path dir = kScratch.path() / ("cm" + std::to_string(n));
    sfs::create_directories(dir);
    {
        dbf::Table t;
        if (!t.create((dir / "OXSL.DBF").string(), {{"OZ", 'C', 20, 0}, {"DESCR", 'C', 40, 0}}, dbf::Share::Exclusive))
            return state.SkipWithError("library not made");
        for (int i = 0; i < 64; ++i)
            if (!t.appendBlank() || !t.putString("OZ", symbolNumber(i)) ||
                !t.putString("DESCR", "Symbol " + std::to_string(i)) || !t.commit())
                return state.SkipWithError("library not made");
        t.close();
    }
    Links links(dir.string());
    objects::setDocManLinks(&links);
    objects::OXIDOCMANAGER manager;
    objects::installDocManager(&manager);
    if (!manager.OPENDOC((dir / "EG01").string()) || !manager._XODOC) return state.SkipWithError("drawing not opened");
    const int ends = n / 2 + 1;
    for (int i = 0; i < ends; ++i) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, "H" + std::to_string(i));
        o.SETPROPVALUE(OXI::KPROPSYMOZ, symbolNumber(i));
        if (!manager._XODOC->SAVEOBJECT(o)) return state.SkipWithError("symbol not placed");
    }
    auto engine = std::make_shared<cables::OXCM>();
    bench::resetPeakMemory();
    growth::Digest d;
    TableLibrary::builds = 0;
    for (auto _ : state) {
        const cables::OXCM::ENDSYMBOLRUN run(*engine);
        d = {};
        for (int c = 0; c < n; ++c)
            for (const int end : {c / 2, c / 2 + 1}) {
                cables::OXCMSYMBOLPTR s;
                if (engine->SEEKENDSYMBOL("H" + std::to_string(end), s) != cables::OXCMSEEK::FOUND)
                    return state.SkipWithError("end not found");
                if (c < 64) d.add(s->_XOSYM->_XCDESCR);
            }
    }
    state.counters["peak_mb"] = bench::peakMemoryMb();
    state.counters["builds_per_run"] = static_cast<double>(TableLibrary::builds) / state.iterations();
    bench::perElement(state, d.value());
    manager.CLOSEDOCS();
    objects::installDocManager(nullptr);
    objects::setDocManLinks(nullptr);
}

}  // namespace

BENCHMARK(BM_DrawingOpen)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CableEndSymbols)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond);
