// The four Excel imports of the bill of quantities (positions, bidder
// prices, quantity records, cable take-off) given hostile workbooks through
// the file dialog, as a user reads and imports them: a file that is no
// workbook, cells far too long, numbers far too large, negative numbers and
// the sheet twice over. Each is refused whole with its message, the project
// folder byte for byte as it was, or taken whole; a cancelled currency
// question leaves the folder as it was too. Killed at any moment, an import
// leaves the project wholly old or wholly new; on a project mounted
// read-only it says so in the words every importer uses.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/tablerebuild.h"
#include "app/values/appvalues.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/excelimport/kxxlbieterimp.h"
#include "tender/excelimport/kxxlkabafmimp.h"
#include "tender/excelimport/kxxllvimp.h"
#include "tender/excelimport/kxxlmaimp.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"
#include "tender/tests/excelimport/testenv.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/forklimit.h"
#include "testsupport/killtest.h"
#include "testsupport/mounts.h"
#include "testsupport/sharedkill.h"
#include "testsupport/testsupport.h"

using tamo::tender::IMP;
using tamo::tender::KXXLIMP;

namespace {

namespace gt = tamo::gui::test;

// The rows (a Python list of lists) as the first sheet of a workbook, from row 1.
constexpr const char* kHostileBook = R"PY(
import sys, json, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for row in json.loads(sys.argv[2]):
    ws.append(row)
wb.save(sys.argv[1])
)PY";

enum class Kind { Positions, Prices, Quantities, TakeOff };

// How an import of a hostile workbook must end.
enum class Ends {
    Unreadable,  // the reading's message; nothing listed
    Refused,     // the refusal box; nothing changed
    Nothing,     // read, nothing to take: a box says so, nothing changed
    Cancelled,   // the currency question cancelled: nothing changed
    Taken,       // every row taken, no error box
};

class ExcelImportWholeTest : public excelimport_test::LvImportEnv {
protected:
    void SetUp() override {
        LvImportEnv::SetUp();
        // The ordering system of the quantity and take-off imports: imported
        // terms under "01", boards under "1".
        const std::string ini =
            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=12233\r\n"
            "Descr=Kabel\r\nXLIMPOZ=1\r\n";
        for (const std::string& dir : {setup->CPROF(), setup->CSOFT2()}) {
            std::filesystem::create_directories(dir);
            tamo::testsupport::writeAll(std::filesystem::path(dir) / "OYOS.INI", ini);
        }
    }
    // The revision every import finds: positions 1.1.10 and 1.1.20, bidder 1,
    // the quantity records brought up to their ordering-term fields; opened
    // once, as the import's window opens it before the user reads a file.
    void prepare(Kind kind) {
        revision();
        positions({{.oz = "01010020", .menge = 1, .ep = 2}});
        const tamo::tender::KXBIETERFIELDS bidder(1);
        ASSERT_TRUE(bidder.CHECKLVSTRUCTURE(posTable()));
        ASSERT_TRUE(bidder.CHECKLVSTRUCTSTRUCTURE(titleTable()));
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(project))
            if (entry.path().filename().string().rfind("KXOBSG", 0) == 0) std::filesystem::remove(entry.path(), ec);
        {
            tamo::tender::MASSEN upgraded(maTable(), project, 3);
            ASSERT_EQ(upgraded._XSIRC, 0);
            upgraded.DESTROY();
        }
        auto opened = make(kind);
        opened->INIT();
        ASSERT_EQ(opened->_XSIRC, 0);
        opened->DESTROY();
    }
    static std::shared_ptr<KXXLIMP> make(Kind kind) {
        switch (kind) {
        case Kind::Positions: return std::make_shared<tamo::tender::KXXLLVIMP>();
        case Kind::Prices: {
            auto imp = std::make_shared<tamo::tender::KXXLBIETERIMP>();
            imp->_XOBIETERFIELDS = std::make_shared<tamo::tender::KXBIETERFIELDS>(1);
            return imp;
        }
        case Kind::Quantities: return std::make_shared<tamo::tender::KXXLMAIMP>();
        case Kind::TakeOff: return std::make_shared<tamo::tender::KXXLKABAFMIMP>();
        }
        return nullptr;
    }
    // The fields each import reads beside its compulsory ones, in columns B on.
    static std::vector<int> freeFields(Kind kind) {
        switch (kind) {
        case Kind::Positions: return {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDMENGE};
        case Kind::Prices: return {KXXLIMP::KFIELDEP};
        case Kind::Quantities: return {KXXLIMP::KFIELDMENGEAFM, KXXLIMP::KFIELDOB};
        case Kind::TakeOff: return {};
        }
        return {};
    }
    std::string book(const std::string& rows) {
        std::string path = (std::filesystem::path(books.path()) / "hostile.xlsx").string();
        const auto r = readback::python(kHostileBook, {path, rows});
        EXPECT_EQ(r.status, 0) << r.out;
        return path;
    }
    // Reads the file through the file dialog and imports what was read;
    // the row images of the list.
    std::vector<int> import(Kind kind, const std::string& path, bool& read, bool& imported) {
        auto imp = make(kind);
        imp->INIT();
        EXPECT_EQ(imp->_XSIRC, 0);
        char column = 'B';
        for (int code : freeFields(kind)) {
            auto field = imp->_XOFREEFIELDS.GETFIELDBYCODE(code);
            EXPECT_NE(field, nullptr);
            field->_XCCOL = std::string(1, column++);
            imp->ADDFIELD(field);
        }
        imp->_XSISTARTROW = 1;
        imp->_XSISTOPROW = 50;
        excelimport_test::LvImpListOwner owner;
        auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
        imp->SETUPDATALV(lv);
        gt::queueFileAnswer({path});
        read = imp->GETDATA(lv);
        imported = read && imp->IMPORTDATA(lv, false);
        auto shown = images(lv);
        imp->DESTROY();
        return shown;
    }
    // Configures the free fields and lists the rows as the reading does.
    void list(KXXLIMP& imp, tamo::gui::ListView& lv, Kind kind, const std::vector<excelimport_test::LvImpRow>& rows) {
        read(imp, lv, freeFields(kind), rows);
    }
    // Rows each import takes whole, as a reading lists them.
    static std::vector<excelimport_test::LvImpRow> goodRows(Kind kind) {
        const int O = KXXLIMP::KFIELDOZ;
        switch (kind) {
        case Kind::Positions:
            return {{{O, "1.1.10"}, {KXXLIMP::KFIELDKURZTEXT, "Leuchte"}, {KXXLIMP::KFIELDMENGE, "3"}},
                    {{O, "2.1.10"}, {KXXLIMP::KFIELDKURZTEXT, "Dose"}, {KXXLIMP::KFIELDMENGE, "5"}}};
        case Kind::Prices:
            return {{{O, "1.1.10"}, {KXXLIMP::KFIELDEP, "4"}}, {{O, "1.1.20"}, {KXXLIMP::KFIELDEP, "5"}}};
        case Kind::Quantities:
            return {{{O, "1.1.10"}, {KXXLIMP::KFIELDMENGEAFM, "6"}, {KXXLIMP::KFIELDOB, "Kabel"}},
                    {{O, "1.1.20"}, {KXXLIMP::KFIELDMENGEAFM, "4"}, {KXXLIMP::KFIELDOB, "Rohr"}}};
        case Kind::TakeOff:
            return {{{KXXLIMP::KFIELDUV, "UV 1"},
                     {KXXLIMP::KFIELDLINIE, "L1"},
                     {KXXLIMP::KFIELDOZ1, "1.1.10"},
                     {KXXLIMP::KFIELDMENGE1, "2"}},
                    {{KXXLIMP::KFIELDUV, "UV 2"},
                     {KXXLIMP::KFIELDLINIE, "L1"},
                     {KXXLIMP::KFIELDOZ1, "1.1.20"},
                     {KXXLIMP::KFIELDMENGE1, "3"}}};
        }
        return {};
    }
    tamo::testsupport::TempFolder books{"xlhostile"};
};

struct HostileCase {
    const char* name;
    Kind kind;
    std::string rows;  // the sheet as JSON; empty: `bytes` is the file
    std::string bytes;
    Ends ends;
    std::string box = "";  // the start of the last box shown
};

TEST_F(ExcelImportWholeTest, EveryImportRefusesAHostileWorkbookWholeOrTakesItWhole) {
    // A workbook to cut: any import's.
    const std::string whole = [&] {
        const auto bytes = tamo::fs::readFile(book(R"([["1.1.10", "Leuchte", 3]])"));
        return bytes ? *bytes : std::string();
    }();
    ASSERT_FALSE(whole.empty());
    std::mt19937 random(234);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string x(5000, 'x');
    // The file named after the reading's own line.
    const std::string unreadable = "Es ist keine Excel-Tabelle geöffnet.\r\n@\r\n";
    const std::string nothing = "Die Datei wurde gelesen, es wurde keine Position übernommen.";
    const std::string refused = "Die Datei wurde nicht eingelesen, nichts wurde geändert.";
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"an empty file", ""},
        {"one byte", "P"},
        {"cut at half", whole.substr(0, whole.size() / 2)},
        {"cut before its last byte", whole.substr(0, whole.size() - 1)},
        {"random bytes", noise},
        {"NUL bytes", std::string(4096, '\0')},
    };
    std::vector<HostileCase> cases;
    for (Kind kind : {Kind::Positions, Kind::Prices, Kind::Quantities, Kind::TakeOff})
        for (const auto& [name, bytes] : broken) cases.push_back({name, kind, "", bytes, Ends::Unreadable, unreadable});
    const auto twice = [](const std::string& rows) { return rows.substr(0, rows.size() - 1) + ", " + rows.substr(1); };
    const std::string positions = R"([["1.1.10", "Leuchte", 3], ["1.1.20", "Dose", 5]])";
    const std::string prices = R"([["1.1.10", 4], ["1.1.20", 5]])";
    const std::string quantities = R"([["1.1.10", 2, "Kabel"], ["1.1.20", "=2*3", "Rohr"]])";
    const std::string takeOff = R"([["UV 1", "L1", "1.1.10", 2], ["UV 1", "L2", "1.1.20", 3]])";
    const std::vector<HostileCase> sheets = {
        {"positions: as they are", Kind::Positions, positions, "", Ends::Taken},
        {"positions: an OZ cell of 5000 characters", Kind::Positions, R"([[")" + x + R"(", "Leuchte", 3]])", "",
         Ends::Nothing, nothing},
        {"positions: a short text of 5000 characters goes into its memo", Kind::Positions,
         R"([["1.1.10", ")" + x + R"(", 3]])", "", Ends::Taken},
        {"positions: quantities of 1e300", Kind::Positions, R"([["1.1.10", "L", 1e300], ["1.1.20", "D", 1e300]])", "",
         Ends::Nothing, "Nicht übernommene Datensätze: 2"},
        {"positions: negative quantities", Kind::Positions, R"([["1.1.10", "L", -3], ["1.1.20", "D", -5]])", "",
         Ends::Taken},
        {"positions: the sheet twice over", Kind::Positions, twice(positions), "", Ends::Refused,
         refused + "\r\n" + "@, Zeile 3:\r\nPositionsnummer doppelt vergeben:  1. 1.  10"},
        {"positions: the currency question cancelled", Kind::Positions, positions, "", Ends::Cancelled},
        {"prices: as they are", Kind::Prices, prices, "", Ends::Taken},
        {"prices: OZ cells of 5000 characters", Kind::Prices, R"([[")" + x + R"(", 4]])", "", Ends::Nothing, nothing},
        {"prices: prices of 1e300", Kind::Prices, R"([["1.1.10", 1e300], ["1.1.20", 1e300]])", "", Ends::Nothing,
         nothing},
        {"prices: negative prices", Kind::Prices, R"([["1.1.10", -4], ["1.1.20", -5]])", "", Ends::Taken},
        {"prices: a position not in the bill", Kind::Prices, R"([["1.1.90", 4]])", "", Ends::Nothing, nothing},
        {"prices: the sheet twice over", Kind::Prices, twice(prices), "", Ends::Refused,
         refused + "\r\n" + "@, Zeile 3:\r\nPositionsnummer doppelt vergeben:  1. 1.  10"},
        {"prices: the currency question cancelled", Kind::Prices, prices, "", Ends::Cancelled},
        {"quantities: as they are", Kind::Quantities, quantities, "", Ends::Taken},
        {"quantities: OZ cells of 5000 characters", Kind::Quantities, R"([[")" + x + R"(", 2, "Kabel"]])", "",
         Ends::Nothing, nothing},
        {"quantities: a term text of 5000 characters", Kind::Quantities, R"([["1.1.10", 2, ")" + x + R"("]])", "",
         Ends::Nothing, nothing},
        {"quantities: quantities of 1e300", Kind::Quantities,
         R"([["1.1.10", 1e300, "Kabel"], ["1.1.20", 2e300, "Rohr"]])", "", Ends::Nothing, nothing},
        {"quantities: negative quantities", Kind::Quantities, R"([["1.1.10", -2, "Kabel"], ["1.1.20", -6, "Rohr"]])",
         "", Ends::Taken},
        {"quantities: a position not in the bill", Kind::Quantities, R"([["1.1.90", 2]])", "", Ends::Nothing, nothing},
        {"quantities: the sheet twice over is taken twice", Kind::Quantities, twice(quantities), "", Ends::Taken},
        {"take-off: as it is", Kind::TakeOff, takeOff, "", Ends::Taken},
        {"take-off: a board name of 5000 characters", Kind::TakeOff, R"([[")" + x + R"(", "L1", "1.1.10", 2]])", "",
         Ends::Nothing, nothing},
        {"take-off: an OZ cell of 5000 characters", Kind::TakeOff, R"([["UV 1", "L1", ")" + x + R"(", 2]])", "",
         Ends::Nothing, nothing},
        {"take-off: quantities of 1e300", Kind::TakeOff, R"([["UV 1", "L1", "1.1.10", 1e300]])", "", Ends::Nothing,
         nothing},
        {"take-off: negative quantities", Kind::TakeOff, R"([["UV 1", "L1", "1.1.10", -2]])", "", Ends::Taken},
        {"take-off: the sheet twice over adds up twice", Kind::TakeOff, twice(takeOff), "", Ends::Taken},
    };
    cases.insert(cases.end(), sheets.begin(), sheets.end());

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (import " + std::to_string(static_cast<int>(c.kind)) + ")");
        gt::reset();
        prepare(c.kind);
        const bool withCurrency = c.kind == Kind::Positions || c.kind == Kind::Prices;
        if (withCurrency) answerCurrency(c.ends == Ends::Cancelled ? "" : "EUR");
        std::string path;
        if (c.rows.empty()) {
            path = (std::filesystem::path(books.path()) / "kaputt.xlsx").string();
            ASSERT_TRUE(tamo::fs::writeFileAtomic(path, c.bytes));
        } else {
            path = book(c.rows);
        }
        // The deletion question of a taken sheet is answered No; every box
        // that ends an import is answered OK.
        if (c.ends == Ends::Taken && c.kind != Kind::TakeOff) gt::queueAnswer(tamo::gui::IDNO);
        if (c.ends == Ends::Unreadable || c.ends == Ends::Refused || c.ends == Ends::Nothing)
            gt::queueAnswer(tamo::gui::IDOK);
        const auto before = tamo::testsupport::folderSnapshot(project);
        bool read = false, imported = false;
        const std::vector<int> shown = import(c.kind, path, read, imported);
        const std::string changes = tamo::testsupport::folderChanges(before,
                                                                     tamo::testsupport::folderSnapshot(project));
        EXPECT_EQ(gt::pendingAnswers(), 0);
        EXPECT_EQ(read, c.ends != Ends::Unreadable);
        if (!c.box.empty()) {
            ASSERT_FALSE(gt::shownBoxes().empty());
            std::string wanted = c.box;
            if (const auto at = wanted.find('@'); at != std::string::npos) wanted.replace(at, 1, path);
            EXPECT_EQ(gt::shownBoxes().back().text.substr(0, wanted.size()), wanted);
        }
        if (c.ends == Ends::Taken) {
            EXPECT_TRUE(imported);
            EXPECT_NE(changes, "");
            EXPECT_FALSE(shown.empty());
            for (int image : shown) EXPECT_EQ(image, IMP::KIMPORTOK);
            for (const auto& box : gt::shownBoxes()) EXPECT_EQ(box.flags & tamo::gui::MB_ICONSTOP, 0u) << box.text;
        } else {
            EXPECT_EQ(changes, "");
            for (int image : shown) EXPECT_NE(image, IMP::KIMPORTOK);
        }
    }
}

// The sheet twice over where the bill has more than one row per position:
// the quantity records come twice, the take-off sums double.
TEST_F(ExcelImportWholeTest, QuantitiesAndTakeOffOfTheSheetTwiceAreTakenTwice) {
    const std::string once = R"([["UV 1", "L1", "1.1.10", 2]])";
    const std::string twice = R"([["UV 1", "L1", "1.1.10", 2], ["UV 1", "L1", "1.1.10", 2]])";
    const auto takeOff = [&](const std::string& rows) {
        gt::reset();
        prepare(Kind::TakeOff);
        bool read = false, imported = false;
        (void)import(Kind::TakeOff, book(rows), read, imported);
        EXPECT_TRUE(imported);
        return dbfRows(maTable(), "OZ,MENGE,FMS");
    };
    EXPECT_EQ(takeOff(once), (std::vector<std::string>{"'01010010'|5.00|-", "'01010010'|2.00|'2'"}));
    EXPECT_EQ(takeOff(twice), (std::vector<std::string>{"'01010010'|5.00|-", "'01010010'|4.00|'2+2\\r\\n'"}));

    gt::reset();
    prepare(Kind::Quantities);
    gt::queueAnswer(tamo::gui::IDNO);
    bool read = false, imported = false;
    (void)import(Kind::Quantities, book(R"([["1.1.10", 2, "Kabel"], ["1.1.10", 2, "Kabel"]])"), read, imported);
    EXPECT_TRUE(imported);
    EXPECT_EQ(dbfRows(maTable(), "OZ,MENGE"),
              (std::vector<std::string>{"'01010010'|5.00", "'01010010'|2.00", "'01010010'|2.00"}));
}

// Killed at any moment, each import leaves the project wholly as it was or
// wholly imported (the deletion questions answered Yes, so that the import
// rewrites every record it may), with no file of its own left behind.
TEST_F(ExcelImportWholeTest, KilledAtAnyMomentTheProjectIsWhollyOldOrWhollyNew) {
    for (Kind kind : {Kind::Prices, Kind::Quantities, Kind::TakeOff}) {
        SCOPED_TRACE(static_cast<int>(kind));
        gt::reset();
        prepare(kind);
        answerCurrency("EUR");
        tamo::testsupport::TempFolder work("xlkill");
        const auto counts = tamo::testsupport::killLoop(
            work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
            [this, kind](const std::filesystem::path&) {
                if (kind != Kind::TakeOff) gt::queueAnswer(tamo::gui::IDYES);
                auto imp = make(kind);
                imp->INIT();
                if (imp->_XSIRC != 0) return false;
                excelimport_test::LvImpListOwner owner;
                auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
                list(*imp, lv, kind, goodRows(kind));
                const bool done = imp->IMPORTDATA(lv, false);
                imp->DESTROY();
                return done;
            });
        EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
    }
}

// Workstation A's import is killed inside its unit 30 times; workstation B,
// which keeps the project settings open, writes them after that; the next
// opening recovers: B's settings stay, and the revision (with the
// project-wide terms) is wholly as it was, or wholly imported where the kill
// came after the end; no file of the import is left.
TEST_F(ExcelImportWholeTest, KilledInsideItsUnitTheRevisionIsWhollyOldAndAnotherWorkstationKeepsItsWrites) {
    for (Kind kind : {Kind::Prices, Kind::Quantities, Kind::TakeOff}) {
        SCOPED_TRACE(static_cast<int>(kind));
        gt::reset();
        prepare(kind);
        answerCurrency("EUR");
        const auto import = [this, kind](const std::function<void()>& ready) {
            if (kind != Kind::TakeOff) gt::queueAnswer(tamo::gui::IDYES);
            auto imp = make(kind);
            imp->INIT();
            if (imp->_XSIRC != 0) return false;
            excelimport_test::LvImpListOwner owner;
            auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
            list(*imp, lv, kind, goodRows(kind));
            ready();
            const bool done = imp->IMPORTDATA(lv, false);
            imp->DESTROY();
            return done;
        };
        // Every table but the settings, which B writes.
        const auto revisionState = [](const std::filesystem::path& dir) {
            auto state = tamo::testsupport::tableSnapshot(dir);
            state.erase(tamo::tender::GETKXSET());
            state.erase(tamo::app::memoNameFor(tamo::tender::GETKXSET()));
            return state;
        };
        tamo::testsupport::TempFolder work("xlshared");
        const auto oldState = revisionState(project);
        const std::filesystem::path whole = work.path() / "imported";
        std::filesystem::copy(project, whole);
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            tamo::app::setCurrentProjectDirectory(whole.string());
            ::_exit(import([] {}) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const auto newState = revisionState(whole);
        ASSERT_NE(newState, oldState);

        tamo::testsupport::SharedKillTest t;
        t.prepare = [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); };
        t.change = [&](const std::filesystem::path&, const std::function<void()>& ready) { return import(ready); };
        t.workstation = [](const std::filesystem::path& dir) -> std::unique_ptr<tamo::testsupport::SharedWorkstation> {
            auto w = std::make_unique<tamo::testsupport::OneRecordWorkstation>(
                (dir / tamo::tender::GETKXSET()).string(), "PBEZ");
            if (!w->ok()) return nullptr;
            return w;
        };
        t.open = [](const std::filesystem::path& dir) {
            tamo::app::recoverTableSets(dir.string());
            return true;
        };
        t.check = [&](const std::filesystem::path& dir, int round, bool cut) {
            std::string wrong;
            tamo::dbf::Table settings;
            if (!settings.open((dir / tamo::tender::GETKXSET()).string(), tamo::dbf::Share::Shared) ||
                !settings.goTo(1) ||
                settings.getString("PBEZ", true) != tamo::testsupport::OneRecordWorkstation::text(round))
                wrong += "B's settings lost; ";
            const auto state = revisionState(dir);
            if (cut ? state != oldState : (state != oldState && state != newState))
                wrong += "neither old nor new: " + tamo::testsupport::snapshotDiff(oldState, state) + "; ";
            return wrong + tamo::testsupport::leftoverFiles(dir);
        };
        const auto counts = tamo::testsupport::sharedKillLoop(work.path(), t, 30);
        EXPECT_EQ(counts.cut, 30);
    }
}

// A project mounted read-only: each import says so in the words every
// importer uses, and the project stays as it was. Runs in a child with a
// mount namespace of its own; skipped where none can be made.
TEST_F(ExcelImportWholeTest, AReadOnlyProjectSaysSo) {
    for (Kind kind : {Kind::Positions, Kind::Prices, Kind::Quantities, Kind::TakeOff}) {
        SCOPED_TRACE(static_cast<int>(kind));
        gt::reset();
        prepare(kind);
        answerCurrency("EUR");
        const auto before = tamo::testsupport::folderSnapshot(project);
        const std::string out = (books.path() / "boxes.txt").string();
        const std::string dir = project.string();
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            gt::setFailureHandler([](const std::string&) {});
            if (kind != Kind::TakeOff) gt::queueAnswer(tamo::gui::IDNO);
            auto imp = make(kind);
            imp->INIT();
            if (imp->_XSIRC != 0) ::_exit(4);
            excelimport_test::LvImpListOwner owner;
            auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
            list(*imp, lv, kind, goodRows(kind));
            // The tables are open; from now on nothing new can be written.
            if (!tamo::testsupport::privateMounts() || !tamo::testsupport::mountReadOnly(dir)) ::_exit(3);
            bool done = true;
            try {
                done = imp->IMPORTDATA(lv, false);
            } catch (...) {
            }
            std::ofstream texts(out, std::ios::binary);
            for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
            texts.close();
            // A save that failed marks no row as taken.
            const auto shown = images(lv);
            const bool marked = std::find(shown.begin(), shown.end(), IMP::KIMPORTOK) != shown.end();
            ::_exit(done ? 1 : marked ? 5 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace here";
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << "rows marked as taken by a failed save";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import did not fail";
        const std::string texts = tamo::fs::readFile(out).value_or("");
        EXPECT_NE(texts.find("Das Projekt ist schreibgeschützt und kann nur angesehen werden:"), std::string::npos)
            << texts;
        EXPECT_EQ(tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(project)), "");
    }
}

// The position and quantity imports on a project that lies on a file system
// just larger than its tables: the copies of the unit fit, the new rows do
// not. The box gives the system's reason with the table, and the revision is
// as it was. Runs in a child with a mount namespace of its own; skipped where
// none can be made.
TEST_F(ExcelImportWholeTest, AFullDiskGivesTheSystemsReasonAndLeavesTheRevision) {
    struct Case {
        Kind kind;
        std::string box;  // the text of the failure box, the project folder after "@"
    };
    const std::vector<Case> cases = {
        {Kind::Positions, "Die Daten konnten nicht gespeichert werden:\r\n@/3__KXLVPOS.D"},
        {Kind::Quantities, "Nicht alle Massen konnten gespeichert werden.\r\n@/3__KXMA.DBF: Der Datenträger ist voll."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        gt::reset();
        prepare(c.kind);
        answerCurrency("EUR");
        const std::string out = (books.path() / "full.txt").string();
        const std::string dir = project.string();
        const std::string copy = (books.path() / "copy").string();
        std::filesystem::remove_all(copy);
        std::filesystem::copy(project, copy);
        std::uintmax_t size = 0;
        for (const auto& e : std::filesystem::directory_iterator(project)) size += e.file_size();
        const std::string options = "size=" + std::to_string((size * 2 + 4 * 65536) / 1024) + "k";
        std::vector<excelimport_test::LvImpRow> rows;
        rows.reserve(4000);
        for (int i = 0; i < 4000; ++i)
            rows.push_back(c.kind == Kind::Positions
                               ? excelimport_test::LvImpRow{{KXXLIMP::KFIELDOZ, "1.1." + std::to_string(100 + i)},
                                                            {KXXLIMP::KFIELDKURZTEXT, "Leuchte " + std::to_string(i)},
                                                            {KXXLIMP::KFIELDMENGE, "3"}}
                               : excelimport_test::LvImpRow{{KXXLIMP::KFIELDOZ, "1.1.10"},
                                                            {KXXLIMP::KFIELDMENGEAFM, std::to_string(i + 1)},
                                                            {KXXLIMP::KFIELDOB, "Kabel"}});
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            if (!tamo::testsupport::privateMounts() || !tamo::testsupport::mountTmpfs(dir, options)) ::_exit(3);
            std::filesystem::copy(copy, dir);
            gt::setFailureHandler([](const std::string&) {});
            gt::queueAnswer(tamo::gui::IDNO);
            gt::queueAnswer(tamo::gui::IDOK);
            const auto before = tamo::testsupport::folderSnapshot(dir);
            bool done = true, again = false;
            std::ptrdiff_t marked = 0;
            std::string thrown, changes, second;
            try {
                auto imp = make(c.kind);
                imp->INIT();
                excelimport_test::LvImpListOwner owner;
                auto& lv = owner.adopt<tamo::gui::ListView>("LVITEMS");
                list(*imp, lv, c.kind, rows);
                done = imp->IMPORTDATA(lv, false);
                // A save that failed marks no row as taken.
                const auto shown = images(lv);
                marked = std::count(shown.begin(), shown.end(), IMP::KIMPORTOK);
                changes = tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(dir));
                // One row more from the same window, with room on the disk
                // again: it reaches the project's files.
                gt::queueAnswer(tamo::gui::IDNO);
                gt::queueAnswer(tamo::gui::IDOK);
                excelimport_test::LvImpListOwner owner2;
                auto& lv2 = owner2.adopt<tamo::gui::ListView>("LVITEMS");
                list(*imp, lv2, c.kind, {rows.front()});
                again = imp->IMPORTDATA(lv2, false);
                imp->DESTROY();
                second = tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(dir));
            } catch (const std::exception& e) {
                thrown = e.what();
            }
            std::ofstream texts(out, std::ios::binary);
            for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
            texts << "thrown:" << thrown << "\n";
            texts << "changes:" << changes << "\n";
            texts << "marked:" << marked << "\n";
            texts << "second:" << (again ? "taken " : "refused ") << (second.empty() ? "unchanged" : "written") << "\n";
            texts.close();
            ::_exit(done ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace here";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import did not fail";
        const std::string texts = tamo::fs::readFile(out).value_or("");
        std::string box = c.box;
        box.replace(box.find('@'), 1, dir);
        EXPECT_NE(texts.find(box), std::string::npos) << texts;
        EXPECT_NE(texts.find("Der Datenträger ist voll."), std::string::npos) << texts;
        EXPECT_NE(texts.find("thrown:\nchanges:\nmarked:0\n"), std::string::npos) << texts;
        EXPECT_NE(texts.find("second:taken written"), std::string::npos) << texts;
    }
}

}  // namespace
