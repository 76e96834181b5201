// Growth of the room book dialog at 1k, 4k, 16k and 64k rooms (two rows of
// the room book a room, 256 rooms a storey): its opening (the distinct rooms
// of the rows collected, the building tree filled with them) and its OK with
// every room marked (every row locked, then written with its room's texts).
// Each reports the time per room ("per_elem"), its peak memory and, as label,
// a digest of what it built.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/tables/oopendbf.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "bench/benchsupport.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/oxmrbdialog.h"
#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace growth = tamo::testsupport::growth;
namespace sfs = std::filesystem;

namespace {

const bench::ScratchFolder kScratch("roombook-bench");
const sfs::path& kFolder = kScratch.path();

// The building's ordering system: building, storey (up to 999), room; a zone level.
const char* kSystems =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=11222333\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    "DATAOZ1=Z\r\nDATADESCR1=Zonen\r\nDATAOZ2=Z1\r\nDATADESCR2=Brandabschnitt\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=Z\r\n";

class Links : public objects::DocManLinks {
public:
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
        sfs::create_directories(data);
        ::setenv("TEMP", temp.c_str(), 1);
        testsupport::writeAll(temp / "MVLT_STARTUP.INI", "[TYSOFT_DIRECTORY_NET]\r\nBIN=" + (kFolder / "bin").string() +
                                                             "\r\nDATA=" + data.string() + "\r\n");
        testsupport::writeAll(ini / "MVLT.INI",
                              "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (kFolder / "projects").string() + "\r\n");
        app::setIniDirectory(ini.string());
        gSetup = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        gSetup->SETUP();
        app::setAppObject(gSetup.get());
        // The settings files are read under the release's name where it has one.
        testsupport::writeAll(data / "OXI.INI", kSystems);
        testsupport::writeAll(data / ("OXI.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                              kSystems);
        profile::clearCache();
        dbf::setDeletedHidden(true);
        objects::setDocManLinks(&gLinks);
        objects::installDocManager(&gManager);
        return true;
    }();
    (void)ready;
}

std::string roomOz(int room) { return common::LEAD0(room / 256 + 1, 3) + common::LEAD0(room % 256 + 1, 3); }

// A project of n rooms: the building tree in "OXOBS.DBF" and the room book
// as the evaluation leaves it, two rows a room, the rows of a room apart.
// Each run starts from a copy of it.
bool makeProject(const sfs::path& dir, int n) {
    sfs::create_directories(dir);
    const std::string tree = (dir / "OXOBS.DBF").string();
    if (!data::CHECKKXOBS(tree)) return false;
    {
        dbf::Table t;
        if (!t.open(tree, dbf::Share::Exclusive)) return false;
        const auto item = [&](const std::string& oz, const std::string& descr, const std::string& shortcut) {
            return t.appendBlank() && t.putString("OZ", "001" + oz) && t.putString("DESCR", descr) &&
                   t.putString("SHORTCUT", shortcut) && t.commit();
        };
        if (!item("01", "Haus", "H")) return false;
        for (int storey = 0; storey * 256 < n; ++storey) {
            const std::string s = common::LEAD0(storey + 1, 3);
            if (!item("01" + s, "Geschoss " + std::to_string(storey + 1), "G" + s)) return false;
            for (int r = storey * 256; r < n && r < (storey + 1) * 256; ++r)
                if (!item("01" + roomOz(r), "Raum " + std::to_string(r + 1), "R" + std::to_string(r + 1))) return false;
        }
    }
    app::OXDBSERVERPTR book;
    if (!results::RECREATEINTERMEDIATEDBF((dir / "OXRZ.DBF").string(), results::oxrzLayout(), {}, book)) return false;
    for (int row = 0; row < 2 * n; ++row) {
        // The second row of a room half the book further on.
        const int room = row < n ? row : (row - n) * 7919 % n;
        if (!book->appendBlank() || !book->putString("OB_R", "01" + roomOz(room)) ||
            !book->putString("SYMOZ", row % 3 ? "00101" : "00109") || !book->commit())
            return false;
    }
    const bool indexed = book->createIndex((dir / "OXRZ.IX1").string(), results::kOxrzKey1) &&
                         book->createIndex((dir / "OXRZ.IX2").string(), results::kOxrzKey2);
    app::CLOSEDB(book.get());
    return indexed;
}

// The project of the case copied to its run folder, made current.
bool freshRun(const sfs::path& made, const sfs::path& run) {
    std::error_code ec;
    sfs::remove_all(run, ec);
    sfs::copy(made, run, sfs::copy_options::recursive, ec);
    if (ec) return false;
    app::setCurrentProjectDirectory(run.string());
    (void)gManager.RESETESOBS();
    return true;
}

// What the room book holds after the OK: each row's room, term and texts.
std::uint64_t bookDigest(const sfs::path& run) {
    growth::Digest d;
    dbf::Table t;
    if (!t.open((run / "OXRZ.DBF").string(), dbf::Share::Shared)) return 0;
    for (t.goTop(); !t.eof(); t.skip())
        d.add(t.getString("OB_R", true) + "|" + t.getString("OBOZ", true) + "|" + (t.getLogical("ACTIVE") ? "1" : "0") +
              "|" + t.getString("OBDESCR1", true) + "|" + t.getString("ROOMDESCR1", true) + "|" +
              t.getString("ROOMDESCR2", true));
    return d.value();
}

struct Case {
    sfs::path made, run;
};

bool prepare(benchmark::State& state, Case& c) {
    installation();
    const int n = static_cast<int>(state.range(0));
    c.made = kFolder / "projects" / ("made" + std::to_string(n));
    c.run = kFolder / "projects" / ("run" + std::to_string(n));
    if (!sfs::exists(c.made / "OXRZ.IX2") && !makeProject(c.made, n)) {
        state.SkipWithError("project not made");
        return false;
    }
    return true;
}

// The dialog opened on the room book: the rows' rooms into the tree.
void BM_RoomBookOpen(benchmark::State& state) {
    Case c;
    if (!prepare(state, c) || !freshRun(c.made, c.run)) return;
    std::size_t shown = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        (void)gManager.RESETESOBS();
        state.ResumeTiming();
        results::OXMRBDIALOG dialog(nullptr, false, false);
        if (dialog._XSIRC == -1) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        state.PauseTiming();
        shown = static_cast<std::size_t>(dialog.get<app::OYTREEVIEW>("TVOBS").count());
        state.ResumeTiming();
    }
    state.counters["shown"] = static_cast<double>(shown);
    bench::perElement(state, shown);
}

// OK with every room marked: the book written row by row.
void BM_RoomBookSave(benchmark::State& state) {
    Case c;
    if (!prepare(state, c)) return;
    bench::resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshRun(c.made, c.run)) {
            state.SkipWithError("no copy of the project");
            break;
        }
        {
            results::OXMRBDIALOG dialog(nullptr, false, false);
            if (dialog._XSIRC == -1) {
                state.SkipWithError("the dialog did not open");
                break;
            }
            dialog.PBOBMARKALL();
            state.ResumeTiming();
            if (!dialog.SAVERESULT()) {
                state.SkipWithError("the room book was not written");
                break;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    bench::perElement(state, bookDigest(c.run));
}

}  // namespace

BENCHMARK(BM_RoomBookOpen)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomBookSave)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Iterations(1);
