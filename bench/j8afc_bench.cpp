// Growth of the J8 AFC list at 1k, 4k, 16k and 64k objects of the room book:
// the distinct combinations of service, item text and AFC codes collected
// into "OXAFC.DBF" and written to the workbook, by the writer the list's
// report runs. A combination repeats about four times; its objects differ
// in handle and symbol. Each run starts from a copy of the same project and
// reports the time per object ("per_elem"), its peak memory and, as label, a
// digest of the table and the rows written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "bench/benchsupport.h"
#include "common/strings.h"
#include "data/oxreports.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "platform/profile/profile.h"
#include "results/output/reportwriters.h"
#include "results/oxkltables.h"
#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace growth = tamo::testsupport::growth;
namespace sfs = std::filesystem;

namespace {

const bench::ScratchFolder kScratch("j8afc-bench");
const sfs::path& kFolder = kScratch.path();

// The symbol library's user codes of the symbols the objects name, kept
// in memory as the library keeps its records once read.
class Library : public objects::SymbolLibrary {
public:
    Library() {
        for (int s = 0; s < 64; ++s) {
            objects::SymbolRecord r;
            r._XCOZ = symbolOz(s);
            r._XCUSER1 = common::LEAD0(s, 3);
            r._XCUSER2 = "U2";
            r._XCUSER3 = "U3";
            symbols_.emplace(r._XCOZ, r);
        }
    }
    static std::string symbolOz(int s) { return "001" + common::LEAD0(s, 2); }
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        const auto it = symbols_.find(std::string(oz));
        return it == symbols_.end() ? nullptr : std::make_shared<objects::SymbolRecord>(it->second);
    }
    classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }

private:
    std::map<std::string, objects::SymbolRecord> symbols_;
};

class Links : public objects::DocManLinks {
public:
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override { return std::make_unique<Library>(); }
    std::string masterDataDirectory() override { return (kFolder / "data").string(); }
    void trace(const std::string&) override {}
};

Links gLinks;
objects::OXIDOCMANAGER gManager;
std::unique_ptr<app::OYSETUP> gSetup;

void installation() {
    static const bool ready = [] {
        gui::ensureApplication();
        gui::test::setActive(true);
        const sfs::path ini = kFolder / "ini", temp = kFolder / "temp", data = kFolder / "data";
        sfs::create_directories(ini);
        sfs::create_directories(temp);
        sfs::create_directories(data / "METADATA");
        ::setenv("TEMP", temp.c_str(), 1);
        testsupport::writeAll(temp / "MVLT_STARTUP.INI", "[TYSOFT_DIRECTORY_NET]\r\nBIN=" + (kFolder / "bin").string() +
                                                             "\r\nDATA=" + data.string() + "\r\n");
        testsupport::writeAll(ini / "MVLT.INI",
                              "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (kFolder / "projects").string() + "\r\n");
        app::setIniDirectory(ini.string());
        gSetup = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        gSetup->SETUP();
        app::setAppObject(gSetup.get());
        profile::clearCache();
        dbf::setDeletedHidden(true);
        app::setWorkbookOpening(false);
        office::Workbook wb;
        if (!wb.open(office::emptyWorkbook("J8")) || !wb.save((data / "METADATA" / "J8.xlsx").string()))
            std::fprintf(stderr, "j8afc-bench: no workbook template\n");
        objects::setDocManLinks(&gLinks);
        objects::installDocManager(&gManager);
        return true;
    }();
    (void)ready;
}

// A room book of n objects: about n/4 combinations, each object with its
// own handle; one in eight without AFC codes, one in 64 not active.
bool makeProject(const sfs::path& dir, int n) {
    sfs::create_directories(dir);
    app::OXDBSERVERPTR book;
    if (!results::RECREATEINTERMEDIATEDBF((dir / "OXRZ.DBF").string(), results::oxrzLayout(), {}, book)) return false;
    const int combinations = n / 4;
    for (int row = 0; row < n; ++row) {
        const int c = row * 7919 % combinations;
        const std::string sym = Library::symbolOz(row % 64);
        std::string data = "0001|oxISym\r\n0002|H" + std::to_string(row) + "\r\n0003|" + sym + "\r\n";
        data += "0340|Service " + std::to_string(c % 37) + "\r\n0370|Melder " + std::to_string(c) + "\r\n";
        if (c % 8) data += "0407|" + std::to_string(c % 11) + ";;" + std::to_string(c % 97) + "\r\n";
        if (!book->appendBlank() || !book->putLogical("ACTIVE", row % 64 != 63) || !book->putString("SYMOZ", sym) ||
            !book->putString("OB_R", "01" + common::LEAD0(row / 256 + 1, 3) + common::LEAD0(row % 256 + 1, 3)) ||
            !book->putString("CADDWG", "IN-0001") || !book->putMemo("DATA", data) || !book->commit())
            return false;
    }
    const bool indexed = book->createIndex((dir / "OXRZ.IX1").string(), results::kOxrzKey1) &&
                         book->createIndex((dir / "OXRZ.IX2").string(), results::kOxrzKey2);
    app::CLOSEDB(book.get());
    return indexed;
}

// The combinations as the table holds them, in its order.
std::uint64_t afcDigest(const sfs::path& run, long lastRow) {
    growth::Digest d;
    d.add(std::to_string(lastRow));
    dbf::Table t;
    if (!t.open((run / "OXAFC.DBF").string(), dbf::Share::Shared)) return 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        std::string record;
        for (const char* f : {"SERVICE", "ITEM", "AFC1", "AFC2", "AFC3", "AFC1LIB", "CADHANDLE"})
            record += t.getString(f, true) + "|";
        d.add(record);
    }
    return d.value();
}

void BM_J8AfcList(benchmark::State& state) {
    installation();
    const int n = static_cast<int>(state.range(0));
    const sfs::path made = kFolder / "projects" / ("made" + std::to_string(n));
    const sfs::path run = kFolder / "projects" / ("run" + std::to_string(n));
    if (!sfs::exists(made / "OXRZ.IX2") && !makeProject(made, n)) return state.SkipWithError("project not made");
    data::OXREPORT report;
    report._XIRID = 37;
    report._XIRGROUP = 28;
    report._XAGTYPES = {1};
    report._XCFNAME = "J8.xlsx";
    report._XISTARTROW = 3;
    report.columns = {{115, "A"}, {152, "B"}, {153, "C"}, {154, "D"}, {155, "E"}, {169, "F"}, {170, "G"}, {171, "H"}};
    long lastRow = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        sfs::remove_all(run, ec);
        sfs::copy(made, run, sfs::copy_options::recursive, ec);
        if (ec) {
            state.SkipWithError("no copy of the project");
            break;
        }
        app::setCurrentProjectDirectory(run.string());
        (void)gManager.RESETESOBS();
        state.ResumeTiming();
        results::ReportContext context;
        context.projectName = "Growth";
        if (!results::writeJ8AfcList(report, context)) {
            state.SkipWithError("the list was not written");
            break;
        }
        lastRow = context.lastRow;
    }
    state.counters["rows"] = static_cast<double>(lastRow - report._XISTARTROW);
    bench::perElement(state, afcDigest(run, lastRow));
}

}  // namespace

BENCHMARK(BM_J8AfcList)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
