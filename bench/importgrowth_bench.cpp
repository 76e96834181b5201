// Growth of every importer at 1k, 4k and 16k positions (with quantities
// where the format has them): the checks that run over a whole file before
// anything is changed (the ZEPT offer's block check, each block's line
// numbered as the file is read, never counted from its start; the GAEB 90
// record check) and each whole import through the entry point the menus
// call, into a revision as the run before left it or emptied before each
// run. The counter peak_mb states the peak resident memory of each case.
#include <malloc.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "bench/benchsupport.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/stationid.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/excelimportdlg.h"
#include "tender/excelimport/kxxlbieterimp.h"
#include "tender/excelimport/kxxllvimp.h"
#include "tender/excelimport/kxxlmaimp.h"
#include "tender/filters/kdximport.h"
#include "tender/filters/kxfilters.h"
#include "tender/filters/kxlbe.h"
#include "tender/filters/kxzveh.h"
#include "tender/filters/morvenexport.h"
#include "tender/filters/morvenimport.h"
#include "tender/filters/orxlvalt.h"
#include "tender/filters/orxtuka.h"
#include "tender/filters/pdapalm.h"
#include "tender/filters/zeptimport.h"
#include "tender/formats/gaeb90records.h"
#include "tender/gaeb/gaeb84indlg.h"
#include "tender/gaeb/gaebcheck.h"
#include "tender/gaeb/kxgaebindlg.h"
#include "tender/kxreports.h"
#include "tender/legacy/gaebin.h"
#include "tender/legacy/lvtables.h"
#include "tender/model/kxbieterfields.h"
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

// A position block: its number, its kind and its flag ("0"/"0" a main
// position of the ZEPT structure, "B"/"1" the main block of an update,
// "0"/"2" a sub-position).
std::string zeptBlock(int pos, const std::string& number, const char* kind = "0", const char* flag = "0") {
    const std::string lines[] = {"\"" + number + "\"",
                                 "\"" + std::string(kind) + "\"",
                                 "x",
                                 "\"" + std::string(flag) + "\"",
                                 "x",
                                 "\"" + std::to_string(pos % 97 + 1) + "\"",
                                 "\"VEP 00000000\"",
                                 "\"00\"",
                                 "\"Kabel " + std::to_string(pos) + "\"",
                                 "\"zwei\"",
                                 "x",
                                 "x",
                                 "x",
                                 "x",
                                 "x",
                                 "x",
                                 "\"12.5\"",
                                 "\"2\"",
                                 "x",
                                 "x",
                                 "x",
                                 "x",
                                 "\"3.5\"",
                                 "x",
                                 "\"4.25\"",
                                 "\"#TEXT#\"",
                                 "\"Langtext der Position\""};
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

int zeptNumber(int pos) { return 10 * (pos % 200 + 1); }

// n positions in titles of 200 (numbers 10 to 2000 in each); `blocks`
// gives the blocks of a position from its index and its title's number.
template <class Blocks>
std::string zeptOffer(int n, Blocks blocks) {
    std::string out = "\"0001K01\",\"Angebot\"\r\n\"[EOFAngebot]\"\r\n";
    for (int t = 0; t * 200 < n; ++t) {
        out += "[Titeldatei:0001K01.ANG\r\n";
        for (int i = 2; i <= 9; ++i) out += "x\r\n";
        char title[16];
        std::snprintf(title, sizeof title, "%02d", t + 1);
        out += "\"0001\",\"10\",\"" + std::string(title) + "\",\"Titel\"\r\ny\r\n\"#VEPOS#\"\r\n";
        for (int p = t * 200; p < n && p < (t + 1) * 200; ++p) out += blocks(p, std::string(title));
        out += "[TitelEnde]\r\n";
    }
    return out + "[INI]\r\n";
}

std::string zeptFile(int n) {
    return zeptOffer(n, [](int p, const std::string&) { return zeptBlock(p, std::to_string(zeptNumber(p))); });
}

// The same offer as an update: each position's main block under its OZ in
// the project's mask, with one sub-position.
std::string zeptUpdateFile(int n, const classification::OZMASKE& mask) {
    return zeptOffer(n, [&mask](int p, const std::string& title) {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", zeptNumber(p));
        return zeptBlock(p, common::trimSpaces(mask.OZINTERN2EXTERN(title + number)), "B", "1") +
               zeptBlock(p, "1", "0", "2");
    });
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

void peakMemory(benchmark::State& state) { state.counters["peak_mb"] = bench::peakMemoryMb(); }

// The peak starts anew from what the case before left resident, with the
// memory it freed handed back first.
void resetPeak() {
    ::malloc_trim(0);
    bench::resetPeakMemory();
}

// Where each position of a bill stands: its title, the sub-title under it
// and its number there. By default titles of 2000 with one sub-title each.
struct BillLayout {
    int perTitle = 2000;  // positions under each sub-title
    int subTitles = 1;    // sub-titles under each title
    // The sub-titles of n positions.
    int titles(int n) const { return (n + perTitle - 1) / perTitle; }
    int title(int p) const { return p / perTitle / subTitles + 1; }
    int sub(int p) const { return p / perTitle % subTitles + 1; }
    int number(int p) const { return p % perTitle + 1; }
    std::string section(int p) const { return std::to_string(title(p)) + "." + std::to_string(sub(p)); }
};

// Titles that grow with the bill, nested two levels as real bills are: 10
// positions under each sub-title, 50 sub-titles under each title (1600
// sub-titles at 16k positions).
constexpr BillLayout kManyTitles{10, 50};

// A revision of n positions (mask 1122PPPP) with their titles, written
// straight into the tables.
bool fillRevision(const sfs::path& project, int n, const std::string& mask = "1122PPPP", BillLayout layout = {}) {
    for (const char* name : {"3__KXLVPOS.DBF", "3__KXLVPOS.DBT", "3__KXLVPOS.NTX", "3__KXLVTITEL.DBF", "3__KXMA.DBF"})
        sfs::remove(project / name);
    sfs::remove(project / "3__KXNACHL.DBF");
    sfs::remove(project / "3__KXNACHL.NTX");
    if (!tender::CHECKKXNACHL((project / "3__KXNACHL.DBF").string()) ||
        !tender::CHECKKXOBS((project / "3__KXOBS.DBF").string()) ||
        !tender::CHECKKXLVPOS((project / "3__KXLVPOS.DBF").string()) ||
        !tender::CHECKKXLVTITEL((project / "3__KXLVTITEL.DBF").string()) ||
        !tender::CHECKKXMA((project / "3__KXMA.DBF").string()))
        return false;
    {
        tender::KXPROJEKTANGABEN p((project / tender::GETKXSET()).string());
        p._XCOZMASKE = mask;
        if (!p.SAVE2DB((project / tender::GETKXSET()).string())) return false;
    }
    dbf::Table pos, tit;
    if (!pos.open((project / "3__KXLVPOS.DBF").string(), dbf::Share::Exclusive) ||
        !tit.open((project / "3__KXLVTITEL.DBF").string(), dbf::Share::Exclusive))
        return false;
    bool ok = true;
    for (int leaf = 0; leaf < layout.titles(n) && ok; ++leaf) {
        const int first = leaf * layout.perTitle;
        char title[16], sub[16];
        std::snprintf(title, sizeof title, "%02d", layout.title(first));
        std::snprintf(sub, sizeof sub, "%02d%02d", layout.title(first), layout.sub(first));
        if (layout.sub(first) == 1)
            ok = tit.appendBlank() && tit.putString("OZ", title) && tit.putString("TITELZ1", "Titel");
        ok = ok && tit.appendBlank() && tit.putString("OZ", sub) && tit.putString("TITELZ1", "Titel");
    }
    for (int p = 0; p < n && ok; ++p) {
        char oz[16];
        std::snprintf(oz, sizeof oz, "%02d%02d%04d", layout.title(p), layout.sub(p), layout.number(p));
        ok = pos.appendBlank() && pos.putString("OZ", oz) && pos.putString("UPOS", "000") &&
             pos.putString("POSART1", "N") && pos.putString("POSART2", "N") && pos.putString("PSTATUS", "A") &&
             pos.putString("EINHEIT", "m") && pos.putNumber("MENGE", p % 97 + 1) && pos.putNumber("EP1", 3.5) &&
             pos.putNumber("EP2", 4.25) && pos.putNumber("EP", 7.75) && pos.putMemo("KURZTEXT", "Kabel") &&
             pos.putMemo("LANGTEXT", "Langtext der Position");
    }
    return ok && pos.commit() && tit.commit();
}

// The answers of one run: the driver forgets the last run's boxes, the
// dialogs are answered as a user would (every option of the KDX import,
// the currency as it stands, the GAEB import dialog on `gDialogFile`), the
// boxes get `answers` in order. A box without an answer fails the run.
std::string gFailure, gDialogFile;
void answering(const std::vector<int>& answers) {
    gui::test::reset();
    gui::test::setActive(true);
    gFailure.clear();
    gui::test::setFailureHandler([](const std::string& m) {
        if (gFailure.empty()) gFailure = m;
    });
    gui::test::onDialog("ZEPTIMPORTDIALOG", [](gui::Dialog& d) {
        d.get<gui::Button>("RBZEPT").setChecked(true);
        d.press("PBOK");
    });
    gui::test::onDialog("KDXOPTIONSDIALOG", [](gui::Dialog& d) {
        for (const char* c : {"CBPOS", "CBPREISE", "CBKOSTEN", "CBZEITEN"}) d.get<gui::CheckBox>(c).setChecked(true);
        d.press("PBOK");
    });
    gui::test::onDialog("CURINDIALOG", [](gui::Dialog& d) {
        auto& incoming = d.get<gui::ComboBox>("CBCURIN");
        if (incoming.currentItemNo() == 0) (void)incoming.selectValue("EUR");
        d.press("PBOK");
    });
    gui::test::onDialog("KXGAEBINDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLEFILE").setText(gDialogFile);
        d.get<gui::Button>("RBAnsi").press();
        d.press("PBOK");
    });
    for (int a : answers) gui::test::queueAnswer(a);
}

// False, the run marked failed with what went wrong, unless the import
// answered as it should and every answer was taken.
bool answered(benchmark::State& state, bool ok) {
    if (ok && gFailure.empty() && gui::test::pendingAnswers() == 0) return true;
    std::string boxes;
    for (const auto& b : gui::test::shownBoxes()) boxes += " [" + b.text + "]";
    const std::string why = "the import failed: " + gFailure + boxes;
    state.SkipWithError(why.c_str());
    return false;
}

void BM_ZeptCheck(benchmark::State& state) {
    resetPeak();
    const std::string bytes = zeptFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto fault = tamo::tender::filters::ZEPTCHECKFILE(bytes);
        if (fault) {
            state.SkipWithError("the file is refused");
            break;
        }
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
    resetPeak();
    const std::string project = installation();
    const std::string file = (sfs::path(project) / "offer.zep").string();
    // The bill and the mask another case left would refuse the offer.
    if (!fillRevision(project, 0) || !fs::writeFileAtomic(file, zeptFile(static_cast<int>(state.range(0))), false)) {
        state.SkipWithError("cannot empty the revision or write the offer");
        return;
    }
    const std::string positions = (sfs::path(project) / "3__KXLVPOS.DBF").string();
    const auto held = [&positions] {
        dbf::Table t;
        return t.open(positions, dbf::Share::Shared) ? static_cast<std::uint64_t>(t.lastRec()) : 0u;
    };
    for (auto _ : state) {
        state.PauseTiming();
        answering(held() > 0 ? std::vector<int>{gui::IDYES} : std::vector<int>{});
        state.ResumeTiming();
        if (!answered(state, tender::filters::IMPORTVTZEPT(0, file, true) == 0)) break;
    }
    const std::uint64_t rows = held();
    if (rows != static_cast<std::uint64_t>(state.range(0))) state.SkipWithError("not every position was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_ZeptImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The update of the open revision from a changed offer through its entry
// point, quantities taken over: every position of the bill found, its
// sub-position replaced by the file's.
void BM_ZeptReimport(benchmark::State& state) {
    resetPeak();
    const int n = static_cast<int>(state.range(0));
    const std::string project = installation();
    const std::string file = (sfs::path(project) / "offer.zep").string();
    const std::string positions = (sfs::path(project) / "3__KXLVPOS.DBF").string();
    const auto held = [&positions] {
        dbf::Table t;
        return t.open(positions, dbf::Share::Shared) ? static_cast<std::uint64_t>(t.lastRec()) : 0u;
    };
    if (!fillRevision(project, 0) || !fs::writeFileAtomic(file, zeptFile(n), false)) {
        state.SkipWithError("cannot empty the revision or write the offer");
        return;
    }
    answering({});
    if (!answered(state, tender::filters::IMPORTVTZEPT(0, file, true) == 0)) return;
    const tender::KXPROJEKTANGABEN pa((sfs::path(project) / tender::GETKXSET()).string());
    const classification::OZMASKE mask(common::trimSpaces(pa._XCOZMASKE));
    if (!fs::writeFileAtomic(file, zeptUpdateFile(n, mask), false)) {
        state.SkipWithError("cannot write the update");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        answering({});
        state.ResumeTiming();
        if (!answered(state, !tender::filters::REIMPORTVTZEPT(0, file, true))) break;
    }
    const std::uint64_t rows = held();
    if (rows != 2 * static_cast<std::uint64_t>(n)) state.SkipWithError("not every sub-position was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_ZeptReimport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The MORVEN import of the program's own export of n positions, the
// quantity records taken over, into the revision it came from.
void BM_MorvenImport(benchmark::State& state) {
    resetPeak();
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
        if (tender::filters::IMPORTORXGTEMORVEN(0, file, false, "", true) != 2) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    dbf::Table t;
    const std::uint64_t rows = t.open((project / "3__KXLVPOS.DBF").string(), dbf::Share::Shared)
                                   ? static_cast<std::uint64_t>(t.lastRec())
                                   : 0u;
    if (rows != static_cast<std::uint64_t>(state.range(0))) state.SkipWithError("not every position was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_MorvenImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The old bill-of-quantities table of n positions (two text rows each) in
// titles that grow with the table, into the revision.
void BM_OldBoqImport(benchmark::State& state) {
    resetPeak();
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
        if (!t.create(file, {{"POSITION", 'C', 12, 0},
                             {"ABSCHNITT", 'C', 10, 0},
                             {"NTR", 'N', 3, 0},
                             {"AUFNR", 'N', 8, 0},
                             {"EINHEIT", 'C', 4, 0},
                             {"MENGE", 'N', 10, 3},
                             {"BEZEICHN", 'C', 12, 0},
                             {"D", 'C', 2, 0},
                             {"PREIS_EINH", 'N', 10, 2}})) {
            state.SkipWithError("cannot make the table");
            return;
        }
        bool ok = true;
        for (int p = 0; p < n && ok; ++p)
            for (int line = 0; line < 2 && ok; ++line)
                ok = t.appendBlank() && t.putString("POSITION", std::to_string(kManyTitles.number(p))) &&
                     t.putString("ABSCHNITT", kManyTitles.section(p)) && t.putNumber("AUFNR", 4711) &&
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
        if (!fillRevision(project, 0)) {
            state.SkipWithError("cannot empty the revision");
            break;
        }
        state.ResumeTiming();
        if (tender::filters::IMPORTORXGTELVALT(0, file) != 2) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    dbf::Table t;
    const std::uint64_t rows = t.open((project / "3__KXLVPOS.DBF").string(), dbf::Share::Shared)
                                   ? static_cast<std::uint64_t>(t.lastRec())
                                   : 0u;
    if (rows != static_cast<std::uint64_t>(n)) state.SkipWithError("not every position was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_OldBoqImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Gaeb90Check(benchmark::State& state) {
    resetPeak();
    const std::string bytes = gaebFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto fault = tamo::tender::GAEBCHECKRECORDS(bytes);
        if (fault) {
            state.SkipWithError("the file is refused");
            break;
        }
        benchmark::DoNotOptimize(fault);
    }
    tamo::bench::perElement(state, bytes.size());
    peakMemory(state);
}
BENCHMARK(BM_Gaeb90Check)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// ---- the whole imports, each through its entry point

std::uint64_t liveRows(const std::string& table) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return 0;
    std::uint64_t n = 0;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
        if (!t.deleted()) ++n;
    return n;
}

// Fails the run when fewer (or more) rows than the file holds were written,
// and states the rows per second and the peak memory.
void expectWritten(benchmark::State& state, std::uint64_t rows, std::int64_t expected, const char* what) {
    if (rows != static_cast<std::uint64_t>(expected)) {
        const std::string why = std::string("not every ") + what + " was written: " + std::to_string(rows);
        state.SkipWithError(why.c_str());
    }
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}

// The rows of the revision's positions equal the file's, or the run fails.
void countPositions(benchmark::State& state, const std::string& table) {
    const std::uint64_t rows = liveRows(table);
    expectWritten(state, rows, state.range(0), "position");
}

std::string writeInput(const std::string& name, const std::string& bytes) {
    std::error_code ec;
    sfs::create_directories(kScratch.path(), ec);
    const std::string file = (kScratch.path() / name).string();
    return fs::writeFileAtomic(file, bytes, false) ? file : std::string();
}

std::string ozOf(int p) {
    char oz[16];
    std::snprintf(oz, sizeof oz, "%02d01%04d", p / 2000 + 1, p % 2000 + 1);
    return oz;
}

// KDX: n positions with quantities, prices and costs under titles of 2000
// (mask 1122PPPP), quantity records taken over.
std::string kdxFile(int n) {
    const int titles = (n + 1999) / 2000;
    std::string out = "[Settings]\r\nVersion=1\r\nTitel=" + std::to_string(2 * titles) +
                      "\r\nPos=" + std::to_string(n) + "\r\nStruktur=1122PPPP\r\n[Projekt]\r\nWaehrung=EUR\r\n";
    for (int t = 0; t < titles; ++t) {
        char oz[16];
        std::snprintf(oz, sizeof oz, "%02d", t + 1);
        out += "[Titel" + std::to_string(2 * t + 1) + "]\r\nOZ=" + oz + "\r\nDescr=Titel\r\n";
        out += "[Titel" + std::to_string(2 * t + 2) + "]\r\nOZ=" + oz + ".01\r\nDescr=Untertitel\r\n";
    }
    for (int p = 0; p < n; ++p) {
        char oz[24];
        std::snprintf(oz, sizeof oz, "%02d.01.%04d", p / 2000 + 1, p % 2000 + 1);
        out += "[Pos" + std::to_string(p + 1) + "]\r\nOZ=" + oz + "\r\nUPos=000\r\nKurzText1=Kabel " +
               std::to_string(p) + "\r\nKurzText2=NYM\r\nLangText1=Langtext\r\nMenge=" + std::to_string(p % 97 + 1) +
               "\r\nEinheit=m\r\nEP1=1.25\r\nEP2=2\r\nKosten=7\r\nStunden=0.5\r\n";
    }
    return out;
}

void BM_KdxImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const std::string file = writeInput("import.kdx", kdxFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        if (!fillRevision(project, 0)) {
            state.SkipWithError("cannot empty the revision");
            break;
        }
        answering({});
        state.ResumeTiming();
        if (!answered(state, tender::filters::IMPORTKDX(0, file, true) == 0)) break;
    }
    countPositions(state, (project / "3__KXLVPOS.DBF").string());
}
BENCHMARK(BM_KdxImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of the KDX import: the file's bytes read and split into lines,
// each line split at its "=" as a reader of its values must.
void BM_KdxImportFloor(benchmark::State& state) {
    resetPeak();
    const std::string file = writeInput("floor.kdx", kdxFile(static_cast<int>(state.range(0))));
    std::uint64_t digest = 0;
    for (auto _ : state) {
        const std::optional<std::string> bytes = fs::readFile(file);
        if (!bytes) {
            state.SkipWithError("cannot read the file");
            break;
        }
        const std::string_view all(*bytes);
        std::vector<std::pair<std::string_view, std::string_view>> lines;
        for (std::size_t pos = 0; pos < all.size();) {
            std::size_t nl = all.find('\n', pos);
            if (nl == std::string_view::npos) nl = all.size();
            const std::string_view line = all.substr(pos, nl - pos);
            const std::size_t eq = line.find('=');
            lines.emplace_back(line.substr(0, eq),
                               eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1));
            pos = nl + 1;
        }
        benchmark::DoNotOptimize(lines.data());
        digest = lines.size();
    }
    tamo::bench::perElement(state, digest);
    peakMemory(state);
}
BENCHMARK(BM_KdxImportFloor)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// LB-E: one line of 105 columns in the DOS code page.
std::string lbeLine(const std::string& code, char kind, const std::string& text = "", const std::string& quantity = "",
                    const std::string& unit = "") {
    std::string line(105, ' ');
    line.replace(4, code.size(), code);
    line[12] = kind;
    line.replace(19, text.size(), text);
    if (!quantity.empty()) line.replace(73 - quantity.size(), quantity.size(), quantity);
    line.replace(73, unit.size(), unit);
    return line + "\r\n";
}

// n positions (codes GGSSPPI, 99 to a sub-group) each with a long-text line
// and a price record; the quantities taken over.
std::string lbeFile(int n) {
    std::string head = lbeLine("", '0', "Ausschreiber GmbH");
    head[78] = '3';
    std::string out = head;
    int lastGroup = 0, lastSub = 0;
    for (int p = 0; p < n; ++p) {
        const int sub = p / 99, group = sub / 99 + 1, subNo = sub % 99 + 1, pos = p % 99 + 1;
        char g[8], gs[8], code[16];
        std::snprintf(g, sizeof g, "%02d", group);
        std::snprintf(gs, sizeof gs, "%02d%02d", group, subNo);
        std::snprintf(code, sizeof code, "%02d%02d%02d1", group, subNo, pos);
        if (group != lastGroup) out += lbeLine(g, 'F', "Installationen");
        if (group != lastGroup || subNo != lastSub) out += lbeLine(gs, 'H', "Schalter");
        lastGroup = group;
        lastSub = subNo;
        out += lbeLine(code, 'N', "Dose " + std::to_string(p), std::to_string((p % 97 + 1) * 100), "m");
        out += lbeLine(code, 'O', "Langtext der Position");
        std::string price = lbeLine(code, 'S');
        price.replace(19 + 12 - 5, 5, "10000");
        price.replace(55 + 12 - 5, 5, "30000");
        out += price;
    }
    return out;
}

void BM_LbeImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const std::string file = writeInput("import.onr", lbeFile(static_cast<int>(state.range(0))));
    tender::filters::FILTERCALL call;
    call.file = file;
    call.errorLine = [](const std::string&) {};
    for (auto _ : state) {
        state.PauseTiming();
        if (!fillRevision(project, 0, "")) {
            state.SkipWithError("cannot empty the revision");
            break;
        }
        answering({gui::IDNO, gui::IDYES, gui::IDNO});  // no main groups; the bill replaced; no conversion
        state.ResumeTiming();
        if (!answered(state, tender::filters::IMPORTLBE(call, true) == 0)) break;
    }
    countPositions(state, (project / "3__KXLVPOS.DBF").string());
}
BENCHMARK(BM_LbeImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A GAEB 90 record of 80 columns with texts at their (1-based) columns.
std::string gaebLine(const std::string& type, const std::vector<std::pair<int, std::string>>& fields) {
    std::string line = type + std::string(78, ' ');
    for (const auto& [col, text] : fields) line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return line + "\r\n";
}

// A bill of phase 81 (mask 1122PPPPI): titles of 2000 positions, each
// position with its quantity, unit and short text.
std::string gaeb81File(int n, bool withCurrency) {
    std::string out = gaebLine("00", {{11, "81"}, {13, "L"}, {63, "1122PPPPI"}, {72, "90"}});
    if (withCurrency) out += gaebLine("08", {{3, "EUR"}});
    for (int p = 0; p < n; ++p) {
        const std::string oz = ozOf(p);
        if (p % 2000 == 0) {
            out += gaebLine("11", {{3, oz.substr(0, 2)}}) + gaebLine("12", {{3, "Titel"}});
            out += gaebLine("11", {{3, oz.substr(0, 4)}}) + gaebLine("12", {{3, "Untertitel"}});
        }
        char quantity[16];
        std::snprintf(quantity, sizeof quantity, "%011d", (p % 97 + 1) * 1000);
        out += gaebLine("21", {{3, oz + " "}, {12, "NN"}, {24, quantity}, {35, "m"}});
        out += gaebLine("25", {{3, "Kabel " + std::to_string(p)}});
    }
    return out + gaebLine("99", {});
}

// The legacy GAEB 90 import of a complete bill into LV and LVGR.
void BM_LegacyGaebImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const std::string file = writeInput("IN.D81", gaeb81File(static_cast<int>(state.range(0)), false));
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* f : {"LV.DBF", "LV.DBT", "LV.NTX", "LVGR.DBF", "LVGR.DBT", "LVGR.NTX", "KOPF.DBF"})
            sfs::remove(project / f);
        if (!tender::legacy::createLegacyProjectTables(project.string())) {
            state.SkipWithError("no legacy tables");
            break;
        }
        answering({});
        state.ResumeTiming();
        if (!answered(state,
                      tender::legacy::GAEBIN(0, 81, file, false, false, 1, tender::legacy::defaultPriceFields())))
            break;
    }
    countPositions(state, (project / "LV.DBF").string());
}
BENCHMARK(BM_LegacyGaebImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import dialog and the viewer of its report, registered once.
void installGaebDialog() {
    static const bool installed = [] {
        tender::installGaebImportDialog();
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG",
                                 [](app::WindowHandle, const std::vector<Value>&) { return app::DialogOutcome{}; });
        return true;
    }();
    (void)installed;
}

// The GAEB 90 import as the menu opens it: the import dialog on the file,
// OK, the currency confirmed; into an emptied revision.
// The import dialog on `bytes` saved as `name`, OK, what is there replaced.
void runGaebDialogImport(benchmark::State& state, const std::string& name, const std::string& bytes) {
    resetPeak();
    const sfs::path project = installation();
    gDialogFile = writeInput(name, bytes);
    installGaebDialog();
    for (auto _ : state) {
        state.PauseTiming();
        if (!fillRevision(project, 0, "1122PPPPI")) {
            state.SkipWithError("cannot empty the revision");
            break;
        }
        answering({gui::IDYES});  // what is there is replaced
        state.ResumeTiming();
        const auto outcome = app::showLaterDialog("KXGAEBINDIALOG", 0, {Value(true)});
        if (!answered(state, outcome && outcome->status == 0)) break;
    }
    countPositions(state, (project / "3__KXLVPOS.DBF").string());
}

void BM_GaebDialogImport(benchmark::State& state) {
    runGaebDialogImport(state, "lv.D81", gaeb81File(static_cast<int>(state.range(0)), true));
}
BENCHMARK(BM_GaebDialogImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A ZVEH catalogue text of n articles (codes GG.SS.PP, 99 to a sub-group),
// each with two text lines, into the catalogue tables of the master data.
std::string zvehField(std::string line, std::size_t column, const std::string& text) {
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    return line.replace(column - 1, text.size(), text);
}

std::string zvehFile(int n) {
    std::string out;
    for (int p = 0; p < n; ++p) {
        const int sub = p / 99;
        char code[16];
        std::snprintf(code, sizeof code, "%02d.%02d.%02d", sub / 99 + 1, sub % 99 + 1, p % 99 + 1);
        std::string head = zvehField("H", 4, code);
        head = zvehField(zvehField(zvehField(head, 28, "Schalter " + std::to_string(p)), 48, "0001550"), 55,
                         "00001234");
        out += head + "\r\n";
        out += zvehField(zvehField(zvehField("T", 45, "Schalter liefern"), 85, "1"), 89, "und montieren") + "\r\n";
    }
    return out;
}

bool emptyZvehCatalogue() {
    const std::string articles = app::masterDataFile("ZVEH2.DBF"), groups = app::masterDataFile("MSP_ZVEH.DBF");
    for (const std::string& f :
         {articles, groups, app::masterDataFile("ZVEH2.NTX"), app::masterDataFile("MSP_ZVEH.NTX")})
        sfs::remove(f);
    dbf::Table a, g;
    return a.create(articles, {{"CODE", 'C', 8, 0}, {"FELD", 'C', 45, 0}, {"KURZTEXT", 'C', 40, 0}}) &&
           g.create(groups, {{"BLOCK_SERI", 'C', 4, 0},
                             {"BEZEICHNG", 'C', 40, 0},
                             {"ZU_SERIE", 'C', 4, 0},
                             {"VON_CODE", 'C', 8, 0},
                             {"BIS_CODE", 'C', 8, 0}});
}

void BM_ZvehImport(benchmark::State& state) {
    resetPeak();
    (void)installation();
    const std::string file = writeInput("ZVEH.TXT", zvehFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        if (!emptyZvehCatalogue()) {
            state.SkipWithError("cannot make the catalogue");
            break;
        }
        answering({gui::IDYES});
        state.ResumeTiming();
        if (!answered(state, tender::filters::KXZVEHIMPORT(0, file) == 0)) break;
    }
    // Each article is a record and its two text lines two more.
    const std::uint64_t rows = liveRows(app::masterDataFile("ZVEH2.DBF"));
    if (rows != 3u * static_cast<std::uint64_t>(state.range(0))) state.SkipWithError("not every article was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_ZvehImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// TUKA: one take-off line per position of a revision whose titles grow
// with it (sections "title.sub", sheets of 50 lines), into the revision's
// quantity records.
bool tukaTable(const std::string& path, int n) {
    sfs::remove(path);
    sfs::remove(sfs::path(path).replace_extension(".NTX"));
    sfs::remove(sfs::path(path).replace_extension(".ERR"));
    dbf::Table t;
    if (!t.create(path, {{"POS", 'C', 10, 0},
                         {"ABSCHNITT", 'C', 20, 0},
                         {"AUFM", 'N', 6, 0},
                         {"NTR", 'N', 4, 0},
                         {"BLATT_Z", 'C', 6, 0},
                         {"MENGE", 'N', 10, 3},
                         {"BEMERK", 'C', 40, 0},
                         {"RECHENF", 'M', 10, 0}}))
        return false;
    bool ok = true;
    for (int p = 0; p < n && ok; ++p) {
        char sheet[16];
        std::snprintf(sheet, sizeof sheet, "%04dA", p / 50 + 1);
        ok = t.appendBlank() && t.putString("POS", std::to_string(kManyTitles.number(p))) &&
             t.putString("ABSCHNITT", kManyTitles.section(p)) && t.putNumber("AUFM", 1) && t.putNumber("NTR", 0) &&
             t.putString("BLATT_Z", sheet) && t.putNumber("MENGE", p % 97 + 1) && t.putString("BEMERK", "Flur") &&
             t.putMemo("RECHENF", p % 2 ? "3+4" : "");
    }
    return ok && t.commit();
}

void BM_TukaImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    const std::string file = (kScratch.path() / "TUKA.DBF").string();
    if (!fillRevision(project, n, "1122PPPP", kManyTitles) ||
        !tender::CHECKKXOB1OB3((project / "3__KXOB1OB3.DBF").string()) || !tukaTable(file, n)) {
        state.SkipWithError("cannot make the revision or the table");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        answering({});
        state.ResumeTiming();
        if (!answered(state, tender::filters::IMPORTORXGTETUKA(0, file) == 2)) break;
    }
    const std::uint64_t rows = liveRows((project / "3__KXMA.DBF").string());
    if (rows != static_cast<std::uint64_t>(n)) state.SkipWithError("not every line was written");
    tamo::bench::perElement(state, rows);
    peakMemory(state);
}
BENCHMARK(BM_TukaImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The handheld's CSV: one group per title of 2000 under the ordering term
// 1.1, a line per position with its counted and wanted quantity.
std::string pdaFile(int n) {
    std::string out;
    for (int p = 0; p < n; ++p) {
        if (p % 2000 == 0) out += (p ? "---\r\n" : "") + std::string("Keller\r\nKURZTEXT,IST,SOLL,OZ,1.1\r\n");
        out += "Kabel " + std::to_string(p) + "," + std::to_string(p % 97 + 1) + ",12.00," +
               std::to_string(p / 2000 + 1) + ".1." + std::to_string(p % 2000 + 1) + "\r\n";
    }
    return out + "---\r\n";
}

// The ordering system 1 (OZ "001") of the profile with its terms 1 and 1.1
// in the revision.
bool orderingSystem(const sfs::path& project) {
    const sfs::path prof = gSetup->CPROF();
    sfs::create_directories(prof);
    bool ok = fs::writeFileAtomic((prof / "OYOS.INI").string(),
                                  "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\n"
                                  "Descr=Bauteile\r\n",
                                  false);
    sfs::remove(project / "3__KXOBS.DBF");
    ok = ok && tender::CHECKKXOBS((project / "3__KXOBS.DBF").string());
    dbf::Table t;
    ok = ok && t.open((project / "3__KXOBS.DBF").string(), dbf::Share::Exclusive);
    for (const char* oz : {"00101", "0010101"})
        ok = ok && t.appendBlank() && t.putString("OZ", oz) && t.putString("DESCR", "Keller");
    return ok && t.commit();
}

void BM_HandheldImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    const std::string file = writeInput("PALM.CSV", pdaFile(n));
    const bool ok = fillRevision(project, n) && orderingSystem(project);
    if (!ok) {
        state.SkipWithError("cannot make the revision");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        answering({});
        state.ResumeTiming();
        if (!answered(state, tender::filters::IMPORTPDAPALM(0, file) == 0)) break;
    }
    const std::uint64_t rows = liveRows((project / "3__KXMA.DBF").string());
    expectWritten(state, rows, n, "line");
}
BENCHMARK(BM_HandheldImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the Excel imports, through the import window's reading and importing

// A workbook of n positions written by openpyxl (outside the timing):
// "lv" the titles and positions with text, quantity, unit and price, "ep"
// a price per position, "ma" a quantity record per position.
constexpr const char* kBookScript = R"PY(
import sys, openpyxl
path, kind, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet()
ws.append(['OZ', 'Wert', 'Menge', 'Einheit', 'EP'])
for p in range(n):
    t, q = p // 2000 + 1, p % 2000 + 1
    oz = '%d.1.%d' % (t, q)
    if kind == 'lv':
        if q == 1:
            ws.append([str(t), 'Titel'])
            ws.append(['%d.1' % t, 'Untertitel'])
        ws.append([oz, 'Kabel %d' % p, p % 97 + 1, 'm', 3.5])
    elif kind == 'ep':
        ws.append([oz, 3.5])
    else:
        ws.append([oz, str(p % 97 + 1)])
wb.save(path)
)PY";

std::string workbook(const std::string& kind, int n) {
    const std::string script = (kScratch.path() / "book.py").string();
    const std::string path = (kScratch.path() / (kind + std::to_string(n) + ".xlsx")).string();
    if (!fs::writeFileAtomic(script, kBookScript, false)) return {};
    const std::string command = "/usr/bin/python3 '" + script + "' '" + path + "' " + kind + " " + std::to_string(n);
    return std::system(command.c_str()) == 0 ? path : std::string();
}

// The import's fields in columns B on (the OZ stands in A), every row of
// the sheet read.
void excelFields(tender::KXXLIMP& imp, const std::vector<int>& codes) {
    char column = 'B';
    for (int code : codes) {
        auto field = imp._XOFREEFIELDS.GETFIELDBYCODE(code);
        if (!field) continue;
        field->_XCCOL = std::string(1, column++);
        imp.ADDFIELD(field);
    }
    imp._XSISTARTROW = 2;
    imp._XSISTOPROW = 32000;
}

// The window's report table in the profile folder, empty.
bool reportTable() {
    const sfs::path file = sfs::path(gSetup->CPROF()) / "KXREPS.DBF";
    if (sfs::exists(file)) return true;
    sfs::create_directories(file.parent_path());
    dbf::Structure s;
    for (const auto& f : tender::reports::tenderReportTableLayout())
        s.push_back({f.name, f.type, f.length, f.decimals});
    dbf::Table t;
    return t.create(file.string(), s);
}

// Reads the workbook and imports it as the window's two buttons do.
bool excelRun(const std::shared_ptr<tender::KXXLIMP>& imp, const std::string& book) {
    if (!reportTable()) return false;
    tender::EXCELIMPORTDIALOG dlg(nullptr, imp);
    gui::test::queueFileAnswer({book});
    dlg.PBGETDATA();
    dlg.PBIMPORT();
    return true;
}

// The live records whose field holds more than 0 (a price in the project's
// base currency, whatever the rate).
std::uint64_t countPriced(const std::string& table, const char* field) {
    dbf::Table t;
    if (!t.open(table, dbf::Share::Shared)) return 0;
    std::uint64_t n = 0;
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
        if (!t.deleted() && t.getNumber(field) > 0) ++n;
    return n;
}

void BM_ExcelPositionImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    const std::string book = workbook("lv", n);
    if (book.empty()) {
        state.SkipWithError("cannot write the workbook");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!fillRevision(project, 0)) {
            state.SkipWithError("cannot empty the revision");
            break;
        }
        answering({gui::IDYES});  // the bill emptied first
        auto imp = std::make_shared<tender::KXXLLVIMP>();
        imp->INIT();
        excelFields(*imp, {tender::KXXLIMP::KFIELDKURZTEXT, tender::KXXLIMP::KFIELDMENGE,
                           tender::KXXLIMP::KFIELDEINHEIT, tender::KXXLIMP::KFIELDEP});
        state.ResumeTiming();
        const bool ok = imp->_XSIRC == 0 && excelRun(imp, book);
        state.PauseTiming();
        imp->DESTROY();
        state.ResumeTiming();
        if (!answered(state, ok)) break;
    }
    countPositions(state, (project / "3__KXLVPOS.DBF").string());
}
BENCHMARK(BM_ExcelPositionImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A bidder's prices into the revision of n positions.
void BM_ExcelPriceImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    const std::string book = workbook("ep", n);
    const tender::KXBIETERFIELDS bidder(1);
    if (book.empty() || !fillRevision(project, n) || !bidder.CHECKLVSTRUCTURE((project / "3__KXLVPOS.DBF").string()) ||
        !bidder.CHECKLVSTRUCTSTRUCTURE((project / "3__KXLVTITEL.DBF").string())) {
        state.SkipWithError("cannot make the workbook or the revision");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        answering({gui::IDNO});  // the offered prices are not deleted first
        auto imp = std::make_shared<tender::KXXLBIETERIMP>();
        imp->_XOBIETERFIELDS = std::make_shared<tender::KXBIETERFIELDS>(1);
        imp->INIT();
        excelFields(*imp, {tender::KXXLIMP::KFIELDEP});
        state.ResumeTiming();
        const bool ok = imp->_XSIRC == 0 && excelRun(imp, book);
        state.PauseTiming();
        imp->DESTROY();
        state.ResumeTiming();
        if (!answered(state, ok)) break;
    }
    const std::uint64_t rows = countPriced((project / "3__KXLVPOS.DBF").string(), "EP_1");
    expectWritten(state, rows, n, "price");
}
BENCHMARK(BM_ExcelPriceImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A quantity record per position, the revision's records deleted first.
void BM_ExcelQuantityImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    const std::string book = workbook("ma", n);
    if (book.empty() || !fillRevision(project, n) || !orderingSystem(project)) {
        state.SkipWithError("cannot make the workbook or the revision");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        answering({gui::IDYES});  // the records deleted first
        auto imp = std::make_shared<tender::KXXLMAIMP>();
        imp->INIT();
        excelFields(*imp, {tender::KXXLIMP::KFIELDMENGEAFM});
        state.ResumeTiming();
        const bool ok = imp->_XSIRC == 0 && excelRun(imp, book);
        state.PauseTiming();
        imp->DESTROY();
        state.ResumeTiming();
        if (!answered(state, ok)) break;
    }
    const std::uint64_t rows = liveRows((project / "3__KXMA.DBF").string());
    expectWritten(state, rows, n, "record");
}
BENCHMARK(BM_ExcelQuantityImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the GAEB 70-72 and 84 imports, the ZVEH position file

// The extended exchange file: marker record 70, then a bill of phase 81
// whose n rows are pairs of sub-positions 000 and 001 of one OZ (record 71
// before each), each with its quantity, short text and costs (record 72).
std::string gaebExtendedFile(int n) {
    std::string out = gaebLine("70", {{3, "0001KXXGAEB"}}) +
                      gaebLine("00", {{11, "81"}, {13, "L"}, {63, "1122PPPPI"}, {72, "90"}}) +
                      gaebLine("08", {{3, "EUR"}});
    for (int p = 0; p < n; ++p) {
        const std::string oz = ozOf(p / 2);
        if (p % 4000 == 0) {
            out += gaebLine("11", {{3, oz.substr(0, 2)}}) + gaebLine("12", {{3, "Titel"}});
            out += gaebLine("11", {{3, oz.substr(0, 4)}}) + gaebLine("12", {{3, "Untertitel"}});
        }
        char quantity[16];
        std::snprintf(quantity, sizeof quantity, "%011d", (p % 97 + 1) * 1000);
        out += gaebLine("71", {{3, "0001"}, {7, p % 2 ? "001" : "000"}});
        out += gaebLine("21", {{3, oz + " "}, {12, "NN"}, {24, quantity}, {35, "m"}});
        out += gaebLine("72", {{3, "0001"}, {7, "0000001500"}});
        out += gaebLine("25", {{3, "Kabel " + std::to_string(p)}});
    }
    return out + gaebLine("99", {});
}

// The GAEB 70-72 import as the menu opens it: the import dialog on an
// extended file, OK (which takes the extended reader for the marker), the
// currency confirmed; into an emptied revision.
void BM_GaebExtendedDialogImport(benchmark::State& state) {
    runGaebDialogImport(state, "lvx.D81", gaebExtendedFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GaebExtendedDialogImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// An offer of phase 84 that prices every position of the revision filled by
// fillRevision (mask 1122PPPPI), with a total per title and the end record.
std::string gaeb84Offer(int n, bool legacy) {
    const classification::OZMASKE mask("1122PPPPI");
    long c = 1;
    std::string out = tender::KXGAEBSA00(c, "84", "L", "1122PPPPI", "90") + "\r\n";
    if (!legacy) out += tender::KXGAEBSA08(c, "EUR", "EUR") + "\r\n";
    double title = 0, all = 0;
    for (int p = 0; p < n; ++p) {
        const std::string oz = ozOf(p);
        const double total = 3.5 * (p % 97 + 1);
        out += (legacy ? tender::KXGAEBSA23(c, tender::KXGAEBFORMATOZ(oz, mask), 3.5, total, 1)
                       : tender::KXGAEBSA22(c, tender::KXGAEBFORMATOZ(oz, mask), 3.5, total)) +
               "\r\n";
        title += total;
        all += total;
        if (p % 2000 == 1999 || p == n - 1) {
            out += tender::KXGAEBSA32(c, oz.substr(0, 4), title, 1, 0) + "\r\n";
            title = 0;
        }
    }
    return out + tender::KXGAEBSA99(c, 19, all, 0, n, 1, 0) + "\r\n";
}

// The GAEB 84 offer of bidder 1 through its import dialog into the revision
// of n positions; the bidder's prices are not deleted first.
void BM_Gaeb84DialogImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    const std::string file = writeInput("angebot.D84", gaeb84Offer(n, false));
    auto bidder = std::make_shared<tender::KXBIETERFIELDS>(1);
    installGaebDialog();
    if (file.empty() || !fillRevision(project, n, "1122PPPPI") ||
        !bidder->CHECKLVSTRUCTURE((project / "3__KXLVPOS.DBF").string()) ||
        !bidder->CHECKLVSTRUCTSTRUCTURE((project / "3__KXLVTITEL.DBF").string())) {
        state.SkipWithError("cannot make the offer or the revision");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        answering({gui::IDNO});  // the offered prices are not deleted first
        gui::test::onDialog("OZNOGOODDIALOG", [](gui::Dialog& d) {
            if (gFailure.empty()) gFailure = "a position of the offer is not in the bill";
            d.press("PUSHBUTTON1");
        });
        state.ResumeTiming();
        tender::KXGAEB84INDIALOG dlg(nullptr, bidder);
        dlg.get<gui::Edit>("SLEFILE").setText(file);
        dlg.get<gui::Button>("RBANSI").press();
        dlg.PBOK();
        if (!answered(state, dlg.isEnded())) break;
    }
    const std::uint64_t rows = countPriced((project / "3__KXLVPOS.DBF").string(), "GB_1");
    expectWritten(state, rows, n, "price");
}
BENCHMARK(BM_Gaeb84DialogImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The legacy GAEB 84 offer of bidder 1 into the legacy bill of n positions
// (imported once from a bill of phase 81, outside the timing).
void BM_LegacyGaeb84Import(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    for (const char* f :
         {"LV.DBF", "LV.DBT", "LV.NTX", "LVGR.DBF", "LVGR.DBT", "LVGR.NTX", "KOPF.DBF", "APSUMMEN.DBF", "APSUMMEN.NTX"})
        sfs::remove(project / f);
    const std::string bill = writeInput("IN.D81", gaeb81File(n, false));
    const std::string offer = writeInput("IN.D84", gaeb84Offer(n, true));
    answering({});
    if (!tender::legacy::createLegacyProjectTables(project.string()) ||
        !tender::legacy::GAEBIN(0, 81, bill, false, false, 1, tender::legacy::defaultPriceFields()) || offer.empty()) {
        state.SkipWithError("cannot make the legacy bill");
        return;
    }
    static const bool listed = [] {
        app::registerLaterDialog("GAEB84INNOGOODDIALOG", [](app::WindowHandle, const std::vector<Value>&) {
            if (gFailure.empty()) gFailure = "a position of the offer is not in the bill";
            return app::DialogOutcome{};
        });
        return true;
    }();
    (void)listed;
    for (auto _ : state) {
        state.PauseTiming();
        answering({});
        state.ResumeTiming();
        if (!answered(state, tender::legacy::GAEB84IN(0, offer, false, 1, tender::legacy::defaultPriceFields()))) break;
    }
    const std::uint64_t rows = countPriced((project / "LV.DBF").string(), "GP");
    expectWritten(state, rows, n, "price");
}
BENCHMARK(BM_LegacyGaeb84Import)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A ZVEH-coded position file of n positions (codes GG.SS.PP, 99 to a
// sub-group), each with its unit, catalogue code and two long-text lines.
std::string zvehPositionFile(int n) {
    std::string out;
    for (int p = 0; p < n; ++p) {
        const int sub = p / 99;
        char code[16];
        std::snprintf(code, sizeof code, "%02d.%02d.%02d", sub / 99 + 1, sub % 99 + 1, p % 99 + 1);
        out += zvehField(zvehField(zvehField("P", 2, code), 31, "St"), 36, "12.34.05") + "\r\n";
        out += "TSchalter liefern\r\nTund montieren " + std::to_string(p) + "\r\n";
    }
    return out;
}

// The ZVEH position file into the revision, which the question empties
// first (it holds the previous run's bill).
void BM_ZvehPositionImport(benchmark::State& state) {
    resetPeak();
    const sfs::path project = installation();
    const int n = static_cast<int>(state.range(0));
    const std::string file = writeInput("POS.TXT", zvehPositionFile(n));
    if (file.empty() || !fillRevision(project, 0, "1122PPPPI")) {
        state.SkipWithError("cannot make the file or the revision");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        answering({gui::IDYES});  // every row of the revision is deleted
        state.ResumeTiming();
        if (!answered(state, tender::filters::KXZVEHLV(0, file) == 0)) break;
    }
    countPositions(state, (project / "3__KXLVPOS.DBF").string());
}
BENCHMARK(BM_ZvehPositionImport)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
