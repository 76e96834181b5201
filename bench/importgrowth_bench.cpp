// Growth of the import checks that run over a whole file before anything is
// changed: the ZEPT offer's block check (each block's line numbered as the
// file is read, never counted from its start) and the GAEB 90 record check,
// at 1k, 4k and 16k positions with quantities. The counter peak_rss_kb
// states the process's peak memory after the run.
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "bench/benchsupport.h"
#include "common/tenderlink.h"
#include "data/stationid.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/morvenexport.h"
#include "tender/filters/morvenimport.h"
#include "tender/filters/orxlvalt.h"
#include "tender/filters/zeptimport.h"
#include "tender/gaeb/gaebcheck.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

namespace {

using namespace tamo;
namespace sfs = std::filesystem;

const bench::ScratchFolder kScratch("import-bench");
std::unique_ptr<app::OYSETUP> gSetup;

// An installation with one project of revision 3 whose settings and bill
// tables exist; the import dialog's choice answered "ZEPT structure".
std::string installation() {
    static const std::string project = [] {
        const sfs::path& folder = kScratch.path();
        gui::ensureApplication();
        gui::test::setActive(true);
        const sfs::path ini = folder / "ini", temp = folder / "temp";
        sfs::create_directories(ini);
        sfs::create_directories(temp);
        ::setenv("TEMP", temp.c_str(), 1);
        testsupport::writeAll(temp / "MVLT_STARTUP.INI", "[TYSOFT_DIRECTORY_NET]\r\nBIN=" + (folder / "bin").string() +
                                                             "\r\nDATA=" + (folder / "data").string() + "\r\n");
        testsupport::writeAll(ini / "MVLT.INI",
                              "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (folder / "projects").string() + "\r\n");
        app::setIniDirectory(ini.string());
        gSetup = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        gSetup->SETUP();
        app::setAppObject(gSetup.get());
        sfs::create_directories(gSetup->CSOFT2());
        const sfs::path proj = folder / "projects" / "P1";
        sfs::create_directories(proj);
        app::setCurrentProjectDirectory(proj.string());
        common::setCurrentRevisionNumber(3);
        dbf::setDeletedHidden(true);
        app::OYINIFILE(data::mainSettingsFile()).SETSTRINGVALUE("Login", "STATIONID", "WS1");
        tender::KXCHECKDBS(proj.string());
        (void)tender::CHECK_KXREVS((proj / "KXREVS.DBF").string());
        {
            dbf::Table list;
            if (list.open((proj / "KXREVS.DBF").string(), dbf::Share::Exclusive) && list.appendBlank())
                (void)(list.putNumber("REVID", 3) && list.commit());
        }
        (void)tender::CHECK_KXSET((proj / tender::GETKXSET()).string());
        (void)tender::CHECKKXLVPOS((proj / "3__KXLVPOS.DBF").string());
        (void)tender::CHECKKXLVTITEL((proj / "3__KXLVTITEL.DBF").string());
        (void)tender::CHECKKXMA((proj / "3__KXMA.DBF").string());
        gui::test::onDialog("ZEPTIMPORTDIALOG", [](gui::Dialog& d) {
            d.get<gui::Button>("RBZEPT").setChecked(true);
            d.press("PBOK");
        });
        return proj.string();
    }();
    return project;
}

std::string zeptBlock(int pos) {
    const std::string lines[] = {"\"" + std::to_string(10 * (pos % 200 + 1)) + "\"", "\"0\"", "x", "\"0\"", "x",
                                 "\"" + std::to_string(pos % 97 + 1) + "\"", "\"VEP 00000000\"", "\"00\"",
                                 "\"Kabel " + std::to_string(pos) + "\"", "\"zwei\"", "x", "x", "x", "x", "x", "x",
                                 "\"12.5\"", "\"2\"", "x", "x", "x", "x", "\"3.5\"", "x", "\"4.25\"", "\"#TEXT#\"",
                                 "\"Langtext der Position\""};
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// n positions in titles of 200 (numbers 10 to 2000 in each).
std::string zeptFile(int n) {
    std::string out = "\"0001K01\",\"Angebot\"\r\n\"[EOFAngebot]\"\r\n";
    for (int t = 0; t * 200 < n; ++t) {
        out += "[Titeldatei:0001K01.ANG\r\n";
        for (int i = 2; i <= 9; ++i) out += "x\r\n";
        char title[16];
        std::snprintf(title, sizeof title, "%02d", t + 1);
        out += "\"0001\",\"10\",\"" + std::string(title) + "\",\"Titel\"\r\ny\r\n\"#VEPOS#\"\r\n";
        for (int p = t * 200; p < n && p < (t + 1) * 200; ++p) out += zeptBlock(p);
        out += "[TitelEnde]\r\n";
    }
    return out + "[INI]\r\n";
}

std::string gaebRecord(const std::string& type, const std::string& body) {
    std::string line = type + body;
    line.resize(80, ' ');
    return line + "\r\n";
}

std::string gaebFile(int n) {
    std::string opening(60, ' ');
    opening.append("1122PPPPI");
    std::string out = gaebRecord("00", opening);
    for (int p = 0; p < n; ++p) {
        char oz[16];
        std::snprintf(oz, sizeof oz, "%08d ", p);
        out += gaebRecord("21", std::string(oz) + "NN" + std::string(10, ' ') + "00000002000m2");
        out += gaebRecord("22", std::string(oz) + " 0000001000");
        out += gaebRecord("25", "Kabel");
    }
    return out + gaebRecord("99", "");
}

void peakMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void BM_ZeptCheck(benchmark::State& state) {
    const std::string bytes = zeptFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto fault = tamo::tender::filters::ZEPTCHECKFILE(bytes);
        if (fault) state.SkipWithError("the file is refused");
        benchmark::DoNotOptimize(fault);
    }
    tamo::bench::perElement(state, bytes.size());
    peakMemory(state);
}
BENCHMARK(BM_ZeptCheck)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The whole import through its entry point, quantities taken over, into a
// revision that holds the previous run's bill (the overwrite question
// answered Yes).
void BM_ZeptImport(benchmark::State& state) {
    const std::string project = installation();
    const std::string file = (sfs::path(project) / "offer.zep").string();
    if (!fs::writeFileAtomic(file, zeptFile(static_cast<int>(state.range(0))), false)) {
        state.SkipWithError("cannot write the offer");
        return;
    }
    const std::string positions = (sfs::path(project) / "3__KXLVPOS.DBF").string();
    const auto held = [&positions] {
        dbf::Table t;
        return t.open(positions, dbf::Share::Shared) ? static_cast<std::uint64_t>(t.lastRec()) : 0u;
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (held() > 0) gui::test::queueAnswer(gui::IDYES);
        state.ResumeTiming();
        if (tender::filters::IMPORTVTZEPT(0, file, true) != 0) state.SkipWithError("the import failed");
    }
    const std::uint64_t rows = held();
    if (rows != static_cast<std::uint64_t>(state.range(0))) state.SkipWithError("not every position was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_ZeptImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A revision of n positions under titles of 2000 (mask 1122PPPP) with
// their titles, written straight into the tables.
bool fillRevision(const sfs::path& project, int n) {
    for (const char* name : {"3__KXLVPOS.DBF", "3__KXLVPOS.DBT", "3__KXLVPOS.NTX", "3__KXLVTITEL.DBF", "3__KXMA.DBF"})
        sfs::remove(project / name);
    if (!tender::CHECKKXLVPOS((project / "3__KXLVPOS.DBF").string()) ||
        !tender::CHECKKXLVTITEL((project / "3__KXLVTITEL.DBF").string()) ||
        !tender::CHECKKXMA((project / "3__KXMA.DBF").string()))
        return false;
    {
        tender::KXPROJEKTANGABEN p((project / tender::GETKXSET()).string());
        p._XCOZMASKE = "1122PPPP";
        if (!p.SAVE2DB((project / tender::GETKXSET()).string())) return false;
    }
    dbf::Table pos, tit;
    if (!pos.open((project / "3__KXLVPOS.DBF").string(), dbf::Share::Exclusive) ||
        !tit.open((project / "3__KXLVTITEL.DBF").string(), dbf::Share::Exclusive))
        return false;
    bool ok = true;
    for (int t = 0; t * 2000 < n; ++t) {
        char title[16], sub[16];
        std::snprintf(title, sizeof title, "%02d", t + 1);
        std::snprintf(sub, sizeof sub, "%02d01", t + 1);
        for (const char* oz : {title, sub})
            ok = ok && tit.appendBlank() && tit.putString("OZ", oz) && tit.putString("TITELZ1", "Titel");
    }
    for (int p = 0; p < n && ok; ++p) {
        char oz[16];
        std::snprintf(oz, sizeof oz, "%02d01%04d", p / 2000 + 1, p % 2000 + 1);
        ok = pos.appendBlank() && pos.putString("OZ", oz) && pos.putString("UPOS", "000") &&
             pos.putString("POSART1", "N") && pos.putString("POSART2", "N") && pos.putString("PSTATUS", "A") &&
             pos.putString("EINHEIT", "m") && pos.putNumber("MENGE", p % 97 + 1) && pos.putNumber("EP1", 3.5) &&
             pos.putNumber("EP2", 4.25) && pos.putNumber("EP", 7.75) && pos.putMemo("KURZTEXT", "Kabel") &&
             pos.putMemo("LANGTEXT", "Langtext der Position");
    }
    return ok && pos.commit() && tit.commit();
}

// The MORVEN import of the program's own export of n positions, the
// quantity records taken over, into the revision it came from.
void BM_MorvenImport(benchmark::State& state) {
    const sfs::path project = installation();
    std::string file = (project / "CALC.DAT").string();
    if (!fillRevision(project, static_cast<int>(state.range(0))) ||
        tender::filters::EXPORTORXGTEMORVEN(0, file, false, false, true) != 0) {
        state.SkipWithError("cannot make the export");
        return;
    }
    for (auto _ : state) {
        gui::test::queueAnswer(gui::IDOK);   // the file's kind
        gui::test::queueAnswer(gui::IDYES);  // overwrite
        if (tender::filters::IMPORTORXGTEMORVEN(0, file, false, "", true) != 2) state.SkipWithError("the import failed");
    }
    dbf::Table t;
    const std::uint64_t rows =
        t.open((project / "3__KXLVPOS.DBF").string(), dbf::Share::Shared) ? static_cast<std::uint64_t>(t.lastRec()) : 0u;
    if (rows != static_cast<std::uint64_t>(state.range(0))) state.SkipWithError("not every position was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_MorvenImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The old bill-of-quantities table of n positions (two text rows each)
// into the revision.
void BM_OldBoqImport(benchmark::State& state) {
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    if (!fillRevision(project, 0)) {
        state.SkipWithError("cannot empty the revision");
        return;
    }
    const std::string file = (kScratch.path() / "LVALT.DBF").string();
    {
        sfs::remove(file);
        dbf::Table t;
        if (!t.create(file, {{"POSITION", 'C', 12, 0}, {"ABSCHNITT", 'C', 10, 0}, {"NTR", 'N', 3, 0},
                             {"AUFNR", 'N', 8, 0}, {"EINHEIT", 'C', 4, 0}, {"MENGE", 'N', 10, 3},
                             {"BEZEICHN", 'C', 12, 0}, {"D", 'C', 2, 0}, {"PREIS_EINH", 'N', 10, 2}})) {
            state.SkipWithError("cannot make the table");
            return;
        }
        bool ok = true;
        for (int p = 0; p < n && ok; ++p)
            for (int line = 0; line < 2 && ok; ++line)
                ok = t.appendBlank() && t.putString("POSITION", std::to_string(p % 2000 + 1)) &&
                     t.putString("ABSCHNITT", std::to_string(p / 2000 + 1) + ".1") && t.putNumber("AUFNR", 4711) &&
                     t.putString("EINHEIT", "m") && t.putNumber("MENGE", p % 97 + 1) &&
                     t.putString("BEZEICHN", line ? "zweite" : "Kabel") && t.putString("D", line ? "MO" : "MA") &&
                     t.putNumber("PREIS_EINH", 3.5);
        if (!ok || !t.commit()) {
            state.SkipWithError("cannot fill the table");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!fillRevision(project, 0)) state.SkipWithError("cannot empty the revision");
        state.ResumeTiming();
        if (tender::filters::IMPORTORXGTELVALT(0, file) != 2) state.SkipWithError("the import failed");
    }
    dbf::Table t;
    const std::uint64_t rows =
        t.open((project / "3__KXLVPOS.DBF").string(), dbf::Share::Shared) ? static_cast<std::uint64_t>(t.lastRec()) : 0u;
    if (rows != static_cast<std::uint64_t>(n)) state.SkipWithError("not every position was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_OldBoqImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Gaeb90Check(benchmark::State& state) {
    const std::string bytes = gaebFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto fault = tamo::tender::GAEBCHECKRECORDS(bytes);
        if (fault) state.SkipWithError("the file is refused");
        benchmark::DoNotOptimize(fault);
    }
    tamo::bench::perElement(state, bytes.size());
    peakMemory(state);
}
BENCHMARK(BM_Gaeb90Check)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
