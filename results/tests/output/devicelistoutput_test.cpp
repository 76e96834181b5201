// The device list workbooks of the output dialog: device list and circuit
// summary with phase loading (ids 9, 26, 27, 34) and the QNRW device lists,
// read back with openpyxl (and LibreOffice for the percentage formulas).
#include <gtest/gtest.h>

#include <QDialog>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tests/workbook_readback.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "editions/ruduraz/rudurazrules.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"
#include "results/oxkltables.h"
#include "results/resultlinks.h"
#include "results/tests/output/reportsowner_fixture.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::results;

namespace {

namespace gloutdrv = tamo::gui::test;
namespace stdfs = std::filesystem;

// One record of "GL.DBF" or "GLS.DBF".
struct GlOutRecord {
    // Tests fill these records by position, so the order of the fields is part of the interface:
    // dist, line, sym, conval, kabel, clength, clength1, ort, hwadr, swadr, symoz, obj, vgtype,
    // conval2, menge, pcode. A field put in between would shift the values of the longer records
    // without a compile error wherever the types still match.
    std::string dist, line, sym;
    double conval = 0;
    std::string kabel{};
    double clength = 0, clength1 = 0;
    std::string ort{}, hwadr{}, swadr{}, symoz{}, obj{};
    // A record that names no quantity counts as one piece; the other numbers default to zero.
    double vgtype = 0, conval2 = 0, menge = 1;
    std::string pcode{};
};

// The output dialog whose voltage dialog is answered by the test; it
// counts how often it asked.
class GlOutDialog : public OXREPORTSDIALOG {
public:
    using OXREPORTSDIALOG::OXREPORTSDIALOG;
    // True hands the question to the base class, so that its own dialog appears and the test
    // driver has to answer it. False answers from u1, u3 and cosPhi below.
    bool realVoltageDialog = false;
    bool confirm = true;
    double u1 = 230, u3 = 400, cosPhi = 0.85;
    int asked = 0;

protected:
    // The count goes up before the branch, so a question answered by the real dialog is counted as
    // well. The return value is the confirmation; with false the caller has to stop.
    bool askVoltages(double& a, double& b, double& c) override {
        ++asked;
        if (realVoltageDialog) return OXREPORTSDIALOG::askVoltages(a, b, c);
        a = u1;
        b = u3;
        c = cosPhi;
        return confirm;
    }
};

// A symbol library with the symbols the test puts in.
class GlOutLibrary : public objects::SymbolLibrary {
public:
    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    // Hands out a fresh copy of the stored record, so a change made by the caller does not reach
    // the map. An unknown key gives null.
    objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        const auto it = symbols.find(std::string(oz));
        return it == symbols.end() ? nullptr : std::make_shared<objects::SymbolRecord>(it->second);
    }
    classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const classification::OYOB&, const std::vector<classification::OYOBPTR>&) override {
        return {};
    }
    std::map<std::string, objects::SymbolRecord> symbols;
};

// Stands in for the program's links to the master data. The symbols and the broken flag are read
// when a library is created, so a test has to set them before it runs the report.
class GlOutDocLinks : public objects::DocManLinks {
public:
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override {
        auto lib = std::make_unique<GlOutLibrary>();
        lib->symbols = symbols;
        // The negative return code marks the library as not loaded, although the object itself
        // exists and its symbols are filled in.
        if (broken) lib->_XSIRC = -1;
        return lib;
    }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
    bool broken = false;
    std::map<std::string, objects::SymbolRecord> symbols;
};

// Cell facts of one sheet: reference -> type, value, format, fill, bold.
struct GlOutCell {
    // sheets() fills this by position from the fields after the cell reference, so the order must
    // match the one the readback prints.
    std::string type, value, format, fill, bold;
};
using GlOutSheet = std::map<std::string, GlOutCell>;

// Shared setup of the tests: templates in the master directory, tables in the project directory,
// and a dialog whose workbooks are read back from disk. A test writes its tables first, then
// describes a report with report(), runs it through dlg() and checks the cells by reference.
class GlOutEnv : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        gloutdrv::reset();
        gloutdrv::setActive(true);
        // A process-wide switch; TearDown sets it back to true so that later tests find it as
        // before.
        app::setWorkbookOpening(false);
        owner = std::make_unique<test::ListWriterOwner>((master / "OXREPS.DBF").string());
        // The template for the device list needs two sheets, since the devices go to the first and
        // the circuit summary to the second. The copy is made from the empty first sheet.
        office::Workbook two;
        ASSERT_TRUE(two.open(office::emptyWorkbook("Geraete")));
        ASSERT_GT(two.copySheet(1, "Stromkreise"), 0);
        ASSERT_TRUE(two.save((master / "GLT.xlsx").string()));
        // The phase reports write a single sheet, so their template has only one. The tests rely
        // on this when they expect exactly one sheet in the result.
        office::Workbook one;
        ASSERT_TRUE(one.open(office::emptyWorkbook("Phasen")));
        ASSERT_TRUE(one.save((master / "GLP.xlsx").string()));
        links.master = master.string();
        // Only the address is registered, and the links are a member of the fixture. TearDown has
        // to take the pointer out again before the fixture goes away.
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
        // The reserved lines as the program's wiring marks them.
        setLineDescriptions({editions::QYISZKLINEDESCR, editions::QYISTBLINEDESCR, editions::QYTRANSLATELINEDESCR});
    }
    void TearDown() override {
        // Undoes SetUp roughly in reverse. The dialog was built on a reference to the owner and
        // goes before it, the documents are closed while the manager and the links are still
        // installed, and the base class comes last.
        setLineDescriptions({});
        dialog.reset();
        dm.CLOSEDOCS();
        objects::installDocManager(nullptr);
        objects::setDocManLinks(nullptr);
        owner.reset();
        app::setWorkbookOpening(true);
        gloutdrv::reset();
        OxmEnv::TearDown();
    }
    std::string pfile(const std::string& name) const { return (proj / name).string(); }

    // Creates the table anew on each call, so a second call within a test replaces the records of
    // the first. An ASSERT in here leaves only this helper; the test itself runs on, with the
    // failure recorded.
    static void writeTable(const std::string& path, const std::vector<GlOutRecord>& records) {
        dbf::Table t;
        ASSERT_TRUE(t.create(path, glLayout()));
        for (const auto& r : records) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DIST", r.dist));
            EXPECT_TRUE(t.putString("LINENR", r.line));
            EXPECT_TRUE(t.putString("SYM", r.sym));
            EXPECT_TRUE(t.putNumber("CONVAL", r.conval));
            EXPECT_TRUE(t.putNumber("CONVAL2", r.conval2));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putString("KABEL", r.kabel));
            EXPECT_TRUE(t.putNumber("CLENGTH", r.clength));
            EXPECT_TRUE(t.putNumber("CLENGTH1", r.clength1));
            EXPECT_TRUE(t.putString("ORT", r.ort));
            EXPECT_TRUE(t.putString("HWADR", r.hwadr));
            EXPECT_TRUE(t.putString("SWADR", r.swadr));
            EXPECT_TRUE(t.putString("SYMOZ", r.symoz));
            EXPECT_TRUE(t.putString("PCODE", r.pcode));
            EXPECT_TRUE(t.putNumber("VGTYPE", r.vgtype));
            EXPECT_TRUE(t.putMemo("OBJ", r.obj));
            // Commits record by record, so that a failed write is reported at the record that
            // caused it.
            ASSERT_TRUE(t.commit());
        }
    }
    void writeGl(const std::vector<GlOutRecord>& records) { writeTable(pfile("GL.DBF"), records); }
    void writeGls(const std::vector<GlOutRecord>& records) { writeTable(pfile("GLS.DBF"), records); }

    // The definition of an id; the summary places the phases in Q, R, S and
    // the load in K as in the usual board schedules.
    data::OXREPORT& report(long id, const std::string& templ, std::vector<std::pair<long, std::string>> scols,
                           std::vector<std::pair<long, std::string>> cols = {{1, "A"}}) {
        // The report is kept by the owner's list, so the returned reference stays valid after the
        // local pointer is gone. Each call adds another definition, even for an id used before;
        // the tests pass the returned one straight to the writer.
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = id;
        r->_XIRGROUP = 9;
        r->_XAGTYPES = {1};
        r->_XCFNAME = templ;
        // All row numbers expected in the tests count from here: the first record, or the sums row
        // of an empty table, lands in row 5.
        r->_XISTARTROW = 5;
        r->columns = std::move(cols);
        r->scolumns = std::move(scols);
        owner->reports.reports.push_back(r);
        return *r;
    }
    // Pairs of column id and sheet column. The tests lean mostly on 1 board, 2 line, 22 device, 44
    // load, 6 summed length, 8 cable, 53 last length, and 50 to 52 for the phases 1 to 3.
    static std::vector<std::pair<long, std::string>> phaseColumns() {
        return {{1, "A"}, {2, "B"}, {22, "C"}, {26, "D"}, {44, "K"}, {48, "L"}, {47, "M"},
                {6, "N"}, {8, "O"}, {53, "P"}, {50, "Q"}, {51, "R"}, {52, "S"}};
    }
    GlOutDialog& dlg() {
        // Created on first use and then kept, so asked and _XILASTROW carry over between several
        // reports in one test. Flags such as realVoltageDialog can be set through dlg() before the
        // report runs.
        if (!dialog) dialog = std::make_unique<GlOutDialog>(*owner, 9);
        return *dialog;
    }

    // Every sheet's cells as openpyxl reads them, in sheet order.
    static std::vector<GlOutSheet> sheets(const std::string& file) {
        // The readback prints one fact per line: "sheet ..." opens a sheet, "cell
        // A5|type|value|format|fill|bold" belongs to the sheet opened last. A failed readback is
        // recorded here and the output parsed as far as it goes, so callers check the number of
        // sheets before they index.
        const auto out = readback::openpyxl(file);
        EXPECT_EQ(out.status, 0) << out.out;
        std::vector<GlOutSheet> found;
        std::size_t start = 0;
        while (start < out.out.size()) {
            std::size_t end = out.out.find('\n', start);
            // The last line may lack its newline; it is then taken up to the end of the output.
            if (end == std::string::npos) end = out.out.size();
            const std::string line = out.out.substr(start, end - start);
            start = end + 1;
            if (line.rfind("sheet ", 0) == 0) found.emplace_back();
            // A cell line before the first sheet line has no map to go into and is dropped, which
            // also keeps back() from being called on an empty vector.
            if (line.rfind("cell ", 0) != 0 || found.empty()) continue;
            std::vector<std::string> f;
            // Skips the five characters of "cell ", so the first field is the bare reference, for
            // example "A5".
            std::size_t from = 5;
            while (true) {
                const std::size_t bar = line.find('|', from);
                f.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
            // Lines with fewer than six fields are left out; the indices up to f[5] need them.
            if (f.size() >= 6) found.back()[f[0]] = {f[1], f[2], f[3], f[4], f[5]};
        }
        return found;
    }
    static std::string activeSheet(const std::string& file) {
        // Asks for the sheet the saved file opens on, which the cell listing does not tell. Python
        // ends the title with a newline, which is cut off.
        const auto out = readback::python(
            "import sys, openpyxl; print(openpyxl.load_workbook(sys.argv[1]).active.title)", {file});
        return out.out.substr(0, out.out.find('\n'));
    }
    // A missing cell gives NaN, which equals nothing and is near nothing. An expected zero
    // therefore demands a cell that really holds 0 and cannot be met by an empty one.
    static double number(const GlOutSheet& s, const std::string& ref) {
        const auto it = s.find(ref);
        return it == s.end() ? std::nan("") : tamo::num::leadingNumber(it->second.value);
    }
    static std::string text(const GlOutSheet& s, const std::string& ref) {
        const auto it = s.find(ref);
        return it == s.end() ? std::string("<none>") : it->second.value;
    }

    // Declared before the dialog that refers to it, so that member destruction too would remove
    // the dialog first.
    std::unique_ptr<test::ListWriterOwner> owner;
    std::unique_ptr<GlOutDialog> dialog;
    GlOutDocLinks links;
    objects::OXIDOCMANAGER dm;
};

// ---- device list and circuit summary

TEST_F(GlOutEnv, DeviceListOnSheetOneSummaryOnSheetTwoEndsOnSheetOne) {
    objects::OXIOBJECT withAok;
    withAok.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
    // The trailing blank is deliberate: E5 below expects "+A1" without it.
    withAok.SETPROPVALUE(objects::OXI::KPROPAOK, "+A1 ");
    const std::vector<GlOutRecord> devices = {
        {"UV1", "F1", "Leuchte", 60, "", 0, 0, "R1", "H1", "1/1", "", withAok.CPROPS(), 0, 5, 1, "P-1"},
        {"UV1", "F1", "Leuchte", 60, "", 0, 0, "R2", "H2", "1/2"},
        {"UV1", "F2", "Steckdose", 200},
        {"UV2", "F1", "Motor", 1000},
    };
    writeGl(devices);
    // The cable field keeps the type in its first 50 characters and the cross-section behind them:
    // "NYM" plus 47 blanks, then "3x1,5". The sheet shows the two joined by one blank, "NYM
    // 3x1,5".
    writeGls(
        {{"UV1", "F1", "Leuchte", 120, "NYM" + std::string(47, ' ') + "3x1,5", 12, 12, "", "", "", "", "", 0, 0, 2},
         {"UV1", "F2", "Steckdose", 200}});
    auto& r = report(
        9, "GLT.xlsx", {{1, "A"}, {2, "B"}, {22, "C"}, {26, "D"}, {44, "E"}, {8, "F"}, {6, "G"}},
        {{1, "A"}, {2, "B"}, {20, "C"}, {39, "D"}, {46, "E"}, {21, "F"}, {22, "G"}, {44, "H"}, {48, "I"}, {47, "J"}});
    ASSERT_TRUE(dlg().REPGL(r));
    // Id 9 gives loads in watts, so no voltages are needed and the dialog must stay away.
    EXPECT_EQ(dlg().asked, 0);
    const std::string book = pfile("Geraeteliste.xlsx");
    const auto s = sheets(book);
    ASSERT_EQ(s.size(), 2u);
    // The summary on the second sheet is written after the devices, yet the workbook has to open
    // on the device list.
    EXPECT_EQ(activeSheet(book), "Geraete");

    // Devices: board and line on their first rows, bold; one blank row
    // between lines and between boards.
    const GlOutSheet& list = s[0];
    EXPECT_EQ(text(list, "A5"), "UV1");
    EXPECT_EQ(list.at("A5").bold, "True");
    EXPECT_EQ(text(list, "B5"), "F1");
    EXPECT_EQ(text(list, "C5"), "H1");
    EXPECT_EQ(text(list, "D5"), "1/1");
    EXPECT_EQ(text(list, "E5"), "+A1");
    EXPECT_EQ(text(list, "F5"), "R1");
    EXPECT_EQ(text(list, "G5"), "Leuchte");
    EXPECT_EQ(number(list, "H5"), 60);
    EXPECT_EQ(number(list, "I5"), 5);
    EXPECT_EQ(text(list, "J5"), "P-1");
    // The second device of the same line repeats neither board nor line.
    EXPECT_EQ(text(list, "A6"), "<none>");
    EXPECT_EQ(text(list, "B6"), "<none>");
    EXPECT_EQ(text(list, "F6"), "R2");
    // The second record carries no object properties, so its cell stays unwritten and does not
    // hold an empty text.
    EXPECT_EQ(text(list, "E6"), "<none>");
    EXPECT_EQ(text(list, "B8"), "F2");
    EXPECT_EQ(text(list, "A10"), "UV2");
    EXPECT_EQ(text(list, "G10"), "Motor");

    // The summary: records, the line's sums row, the totals "Gesamt".
    const GlOutSheet& sum = s[1];
    // Rows of this sheet: record 5, sums 6, blank 7, record 8, sums 9, blank 10, totals 11. The
    // total of 320 is 120 from F1 plus 200 from F2.
    EXPECT_EQ(text(sum, "A5"), "UV1");
    EXPECT_EQ(text(sum, "C5"), "Leuchte");
    EXPECT_EQ(number(sum, "D5"), 2);
    EXPECT_EQ(number(sum, "E5"), 120);
    EXPECT_EQ(number(sum, "E6"), 120);
    EXPECT_EQ(text(sum, "F6"), "NYM 3x1,5");
    // The cable prints apart from a right-aligned length left of it; its text stays as it is.
    EXPECT_EQ(sum.at("F6").format, "\"  \"@");
    EXPECT_EQ(number(sum, "G6"), 12);
    EXPECT_EQ(text(sum, "B8"), "F2");
    // Board and line stand out in bold on their first rows, the records do not.
    for (const char* cell : {"A5", "B5", "B8"}) EXPECT_EQ(sum.at(cell).bold, "True") << cell;
    EXPECT_EQ(sum.at("C5").bold, "False");
    EXPECT_EQ(number(sum, "E9"), 200);
    EXPECT_EQ(number(sum, "E11"), 320);
    EXPECT_EQ(text(sum, "B11"), "Gesamt");
    // Outside phase mode there is no percentage row label.
    EXPECT_EQ(text(sum, "B13"), "<none>");
    // The row after the totals in 11. The value comes from the sheet written last, the summary.
    EXPECT_EQ(dlg()._XILASTROW, 12);
}

TEST_F(GlOutEnv, PhaseModeWritesTheActiveSheetOnlyWithoutDeviceTable) {
    // Guards the premise of the test: the phase reports read only the summary table and must not
    // fail for want of the device table.
    ASSERT_FALSE(stdfs::exists(pfile("GL.DBF")));
    // The phase is taken from the name of the line: "F1L2" and "F3Y" both mean phase 2, while "F2"
    // names none and spreads 1200 as 400 on each phase.
    writeGls({{"UV1", "F1L2", "Leuchte", 1200}, {"UV1", "F2", "Motor", 1200}, {"UV1", "F3Y", "Leuchte", 1200}});
    auto& r = report(26, "GLP.xlsx", phaseColumns());
    ASSERT_TRUE(dlg().REPGL(r));
    const auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    const GlOutSheet& sum = s[0];
    // Lines F1L2 and F3Y on phase 2 only; line F2 without a phase in thirds.
    for (const char* row : {"6", "12"}) {
        EXPECT_EQ(number(sum, std::string("Q") + row), 0) << row;
        EXPECT_EQ(number(sum, std::string("R") + row), 1200) << row;
        EXPECT_EQ(number(sum, std::string("S") + row), 0) << row;
    }
    for (const char* c : {"Q9", "R9", "S9"}) EXPECT_NEAR(number(sum, c), 400, 1e-9) << c;
    // The sum runs from the first row of the board to the row above the totals. Three lines with
    // record, sums row and blank row fill 5 to 13.
    EXPECT_EQ(text(sum, "R14"), "=SUM(R5:R13)");
    EXPECT_EQ(text(sum, "B16"), "Phasenbelegung [%]");
}

TEST_F(GlOutEnv, UsConventionSplitsEveryLoadInThirdsAndConvertsAsThreePhase) {
    // With this setting the phase in the line name no longer counts: F1L2 spreads its 1200 as 400
    // on each phase, where the test above puts the whole load on phase 2.
    setup->_XLUS = true;
    writeGls({{"UV1", "F1L2", "Leuchte", 1200}});
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", phaseColumns())));
    auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    for (const char* c : {"Q6", "R6", "S6"}) EXPECT_NEAR(number(s[0], c), 400, 1e-9) << c;

    writeGls({{"UV1", "F1L1", "Leuchte", 2300}});
    ASSERT_TRUE(dlg().REPGL(report(27, "GLP.xlsx", phaseColumns())));
    s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    // The line names phase 1, yet the load is converted as three-phase: 2300 / (1.732 * 400 *
    // 0.85) is about 3.91, not the 10 that 2300 / 230 would give.
    EXPECT_NEAR(number(s[0], "K5"), 2300 / (std::sqrt(3.0) * 400 * 0.85), 1e-6);
}

// Single-phase loads by U1; three-phase loads draw P / (sqrt 3 U3 cos phi),
// split in thirds over the phase columns.
TEST_F(GlOutEnv, AmpereModeConvertsWithThePhaseCurrent) {
    // F1L1 is single-phase: 2300 / 230 = 10, all on phase 1. F2 names no phase and counts as
    // three-phase: 4000 / (1.732 * 400 * 0.85) is about 6.79, and a third of that, 2.26, goes to
    // each phase.
    writeGls({{"UV1", "F1L1", "Leuchte", 2300}, {"UV1", "F2", "Motor", 4000}});
    ASSERT_TRUE(dlg().REPGL(report(27, "GLP.xlsx", phaseColumns())));
    // One question serves the whole report, however many lines are converted.
    EXPECT_EQ(dlg().asked, 1);
    const auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    const GlOutSheet& sum = s[0];
    EXPECT_NEAR(number(sum, "K5"), 10.0, 0.005);
    EXPECT_NEAR(number(sum, "Q6"), 10.0, 0.005);
    EXPECT_EQ(number(sum, "R6"), 0);
    EXPECT_EQ(number(sum, "S6"), 0);
    EXPECT_NEAR(number(sum, "K8"), 6.79, 0.005);
    for (const char* c : {"Q9", "R9", "S9"}) EXPECT_NEAR(number(sum, c), 2.26, 0.005) << c;
    // Numbers the sums can count, not texts.
    for (const char* c : {"K5", "K8", "Q6", "Q9", "K11"}) EXPECT_EQ(sum.at(c).type, "n") << c;
}

// Without a dialog the voltages are handed in, not asked for; the row after
// the list comes back in the context as the dialog keeps it.
TEST_F(GlOutEnv, DeviceListRunsWithoutADialogAtTheVoltagesHandedIn) {
    writeGls({{"UV1", "F1L1", "Leuchte", 2300}, {"UV1", "F2", "Motor", 4000}});
    ReportContext context{"Projekt ohne Dialog"};
    // Half the single-phase voltage doubles the current of F1L1, 2300 / 115 = 20. F2 is converted
    // with U3 only and stays at 6.79.
    ASSERT_TRUE(writeDeviceList(report(27, "GLP.xlsx", phaseColumns()), {115, 400, 0.85}, context));
    auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(number(s[0], "K5"), 20.0, 0.005);
    EXPECT_NEAR(number(s[0], "K8"), 6.79, 0.005);
    // Outside the output in amperes the voltages handed in change nothing.
    ReportContext watts;
    ASSERT_TRUE(writeDeviceList(report(26, "GLP.xlsx", phaseColumns()), {115, 400, 0.85}, watts));
    s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(number(s[0], "K5"), 2300);
    // The same report through the dialog, as the yardstick for the row handed back in the context.
    // It is in watts, so the count of questions stays at zero.
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", phaseColumns())));
    EXPECT_EQ(dlg().asked, 0);
    EXPECT_EQ(watts.lastRow, dlg()._XILASTROW);
    // The unit changes the numbers in the cells but not the layout, so both runs end on the same
    // row.
    EXPECT_EQ(context.lastRow, watts.lastRow);
    EXPECT_FALSE(deviceListInAmperes(26));
    EXPECT_TRUE(deviceListInAmperes(35));
}

TEST_F(GlOutEnv, CancelledVoltagesEndWithoutWorkbook) {
    writeGls({{"UV1", "F1L1", "Leuchte", 2300}});
    dlg().realVoltageDialog = true;
    // The answer has to be registered before the report runs, because the dialog is shown from
    // within REPGL.
    gloutdrv::onDialog("VOLTAGEDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_FALSE(dlg().REPGL(report(27, "GLP.xlsx", phaseColumns())));
    EXPECT_EQ(gloutdrv::shownDialogs(), std::vector<std::string>{"VOLTAGEDIALOG"});
    // The voltages are asked for before a workbook is saved, so a cancelled question leaves no
    // file behind.
    EXPECT_FALSE(stdfs::exists(pfile("Board Schedule L_P.xlsx")));
}

TEST_F(GlOutEnv, ConfirmedVoltagesOfTheDialogConvert) {
    writeGls({{"UV1", "F1L1", "Leuchte", 2400}});
    dlg().realVoltageDialog = true;
    gloutdrv::onDialog("VOLTAGEDIALOG", [](gui::Dialog& d) {
        // Only the single-phase voltage is changed. The line names phase 1, so the result depends
        // on it alone: 2400 / 240 = 10.
        d.get<gui::Edit>("SLE1PVOLTAGE").setText("240");
        d.press("PBOK");
    });
    ASSERT_TRUE(dlg().REPGL(report(35, "GLP.xlsx", phaseColumns())));
    // Id 35 converts to amperes like 27 but saves under the name ending in "H".
    const auto s = sheets(pfile("Board Schedule L_P H.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(number(s[0], "K5"), 10.0, 1e-9);
}

// Two lines of one board: records in 5 to 7 and 10 to 11, sums rows 8 and
// 12, totals in 14 and percentages in 16.
TEST_F(GlOutEnv, TotalsAreLocalFormulasInTheirCells) {
    writeGls({{"UV1", "F1L1", "A", 100},
              {"UV1", "F1L1", "B", 100},
              {"UV1", "F1L1", "C", 100},
              {"UV1", "F2L1", "D", 200},
              {"UV1", "F2L1", "E", 200}});
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", phaseColumns())));
    const std::string book = pfile("Board Schedule L_P.xlsx");
    const auto s = sheets(book);
    ASSERT_EQ(s.size(), 1u);
    const GlOutSheet& sum = s[0];
    // The load column holds records and sums rows alike, so its total is written as the finished
    // number 700; a SUM over K5:K13 would count each load twice. The phase columns are filled only
    // in the sums rows, which is why theirs can be formulas over the whole block.
    EXPECT_EQ(number(sum, "K8"), 300);
    EXPECT_EQ(number(sum, "K12"), 400);
    EXPECT_EQ(number(sum, "K14"), 700);
    EXPECT_EQ(text(sum, "B14"), "Gesamt");
    const struct {
        const char* cell;
        const char* formula;
    } formulas[] = {{"Q14", "=SUM(Q5:Q13)"}, {"R14", "=SUM(R5:R13)"}, {"S14", "=SUM(S5:S13)"},
                    {"Q16", "=Q14/K14*100"}, {"R16", "=R14/K14*100"}, {"S16", "=S14/K14*100"}};
    for (const auto& f : formulas) {
        ASSERT_TRUE(sum.count(f.cell)) << f.cell;
        EXPECT_EQ(sum.at(f.cell).type, "f") << f.cell;
        EXPECT_EQ(sum.at(f.cell).value, f.formula) << f.cell;
        EXPECT_EQ(sum.at(f.cell).bold, "True") << f.cell;
    }
    // The row after the totals in 14; the percentages in 16 lie beyond it.
    EXPECT_EQ(dlg()._XILASTROW, 15);

    // Computed by LibreOffice: the whole board lies on phase 1.
    const std::string csv = readback::convertWithCalc(book, "csv", proj / "calc");
    // An empty result means that the conversion did not take place. The test is then skipped, not
    // failed; the formula texts have been checked by this point.
    if (csv.empty()) GTEST_SKIP() << "LibreOffice Calc did not convert the workbook";
    const auto calc = readback::python(readback::kCompareCsv, {book, csv});
    const auto computed = readback::lines(calc.out, "formula ");
    for (const char* expected :
         {"formula Q14 700", "formula R14 0", "formula S14 0", "formula Q16 100", "formula R16 0", "formula S16 0"})
        EXPECT_NE(std::find(computed.begin(), computed.end(), expected), computed.end()) << expected << "\n"
                                                                                         << calc.out;
}

// Each board ends with its own totals: the first board's records in 5, its
// sums row 6, totals 8 and percentages 10; the second board from row 13.
TEST_F(GlOutEnv, EveryBoardEndsWithItsOwnTotals) {
    writeGls({{"UV1", "F1", "A", 100}, {"UV2", "F1", "B", 250}});
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", phaseColumns())));
    const auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    const GlOutSheet& sum = s[0];
    // Board two starts three rows below the percentages of board one in row 10.
    EXPECT_EQ(text(sum, "A13"), "UV2");
    const struct {
        const char* cell;
        const char* value;
    } cells[] = {{"B8", "Gesamt"},  {"Q8", "=SUM(Q5:Q7)"},    {"B10", "Phasenbelegung [%]"}, {"S10", "=S8/K8*100"},
                 {"B16", "Gesamt"}, {"Q16", "=SUM(Q13:Q15)"}, {"S18", "=S16/K16*100"}};
    for (const auto& c : cells) {
        ASSERT_TRUE(sum.count(c.cell)) << c.cell;
        EXPECT_EQ(sum.at(c.cell).value, c.value) << c.cell;
    }
    // The load totals start from zero on each board. The second shows 250 and not the running 350,
    // and the formulas in turn begin at the board's own first row, 13.
    EXPECT_EQ(number(sum, "K8"), 100);
    EXPECT_EQ(number(sum, "K16"), 250);
    EXPECT_EQ(dlg()._XILASTROW, 17);
}

TEST_F(GlOutEnv, PhaseFillsTakeTheColoursOfTheId) {
    const struct {
        long id;
        const char* book;
        // Palette indices for the phases 1 to 3, in the order of the columns Q, R and S. They are
        // turned into colours by app::colourOfIndex before the comparison.
        std::array<int, 3> colours;
    } cases[] = {{26, "Board Schedule L_P.xlsx", {3, 6, 41}}, {34, "Board Schedule L_P H.xlsx", {53, 1, 16}}};
    writeGls({{"UV1", "F1", "A", 300}});
    for (const auto& c : cases) {
        // Both ids run through the same dialog on the same table, so only the id can make the
        // difference in colour and in book name.
        ASSERT_TRUE(dlg().REPGL(report(c.id, "GLP.xlsx", phaseColumns())));
        const auto s = sheets(pfile(c.book));
        ASSERT_EQ(s.size(), 1u);
        // The sums row 6, the totals row 8 and the percentage row 10.
        for (const char* row : {"6", "8", "10"}) {
            int k = 0;
            for (const char* col : {"Q", "R", "S"}) {
                const std::string ref = std::string(col) + row;
                ASSERT_TRUE(s[0].count(ref)) << c.id << " " << ref;
                EXPECT_EQ(s[0].at(ref).fill, app::colourOfIndex(c.colours[static_cast<std::size_t>(k++)]))
                    << c.id << " " << ref;
            }
        }
    }
}

TEST_F(GlOutEnv, ReservedLinesOfTheEditionLeaveNoTrace) {
    // The reserved lines are skipped under this licence. SetUp has registered their descriptions,
    // but the licence has to be set before the report runs.
    setup->CLICENSE(app::OYSETUP::KRUDURAZ);
    writeGls({{"UV1", "F1", "A", 100}, {"UV1", "ZK1", "B", 500}, {"UV1", "T1X", "C", 700}, {"UV1", "F2", "D", 200}});
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", phaseColumns())));
    const auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    // F2 follows F1 directly in row 8, as if ZK1 and T1X were not in the table: no blank or sums
    // rows remain for them. The total is 100 + 200 = 300, without their 500 and 700.
    EXPECT_EQ(text(s[0], "B8"), "F2");
    EXPECT_EQ(text(s[0], "C8"), "D");
    EXPECT_EQ(number(s[0], "K11"), 300);
    for (const auto& [ref, cell] : s[0])
        EXPECT_TRUE(cell.value != "ZK1" && cell.value != "B" && cell.value != "C") << ref;
}

TEST_F(GlOutEnv, WithoutLoadColumnNoSumsRowsButTwoBlankRowsBetweenBoards) {
    writeGls({{"UV1", "F1", "A", 100}, {"UV1", "F2", "B", 100}, {"UV2", "F3", "C", 100}});
    // The column list leaves out id 44, the load. The sums rows between the lines and the label
    // "Gesamt" depend on it.
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", {{1, "A"}, {2, "B"}, {22, "C"}, {6, "N"}, {50, "Q"}})));
    const auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    const GlOutSheet& sum = s[0];
    // Lines one blank row apart, boards two; only the last line has sums.
    EXPECT_EQ(text(sum, "C5"), "A");
    EXPECT_EQ(text(sum, "B7"), "F2");
    EXPECT_EQ(text(sum, "A10"), "UV2");
    EXPECT_EQ(text(sum, "C10"), "C");
    for (const char* empty : {"Q5", "Q6", "Q8", "Q9", "N6", "B12"}) EXPECT_EQ(text(sum, empty), "<none>") << empty;
    // The last line, F3, still gets its sums row directly below its record in row 10. It names no
    // phase, so phase 1 carries a third of 100.
    EXPECT_NEAR(number(sum, "Q11"), 100.0 / 3, 1e-6);
    EXPECT_EQ(dlg()._XILASTROW, 13);
}

TEST_F(GlOutEnv, EmptySummaryTableGivesZeroSumsAndTotals) {
    // The table exists but has no records, which is different from a missing one: the report
    // succeeds and asks nothing.
    writeGls({});
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", phaseColumns())));
    const auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    for (const char* c : {"K5", "L5", "N5", "P5", "Q5", "R5", "S5"}) EXPECT_EQ(number(s[0], c), 0) << c;
    EXPECT_EQ(text(s[0], "B7"), "Gesamt");
    // The sums row stands in row 5 in place of the first record, so the totals move up to row 7
    // and the range is just Q5:Q6.
    EXPECT_EQ(text(s[0], "Q7"), "=SUM(Q5:Q6)");
}

TEST_F(GlOutEnv, LineShowsTheLastCableAndTheLastPositiveLength) {
    const std::string nym = "NYM" + std::string(47, ' ') + "3x1,5";
    const std::string nyy = "NYY" + std::string(47, ' ') + "5x2,5";
    // The third record has no cable and a zero length, so it must not wipe out what the second one
    // set: cable NYY and length 25 remain. The other length is added up, 3 + 4 + 5 = 12, in the
    // sums row 8.
    writeGls({{"UV1", "F1", "A", 1, nym, 3, 20}, {"UV1", "F1", "B", 1, nyy, 4, 25}, {"UV1", "F1", "C", 1, "", 5, 0}});
    ASSERT_TRUE(dlg().REPGL(report(26, "GLP.xlsx", phaseColumns())));
    const auto s = sheets(pfile("Board Schedule L_P.xlsx"));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(text(s[0], "O8"), "NYY 5x2,5");
    EXPECT_EQ(number(s[0], "P8"), 25);
    EXPECT_EQ(number(s[0], "N8"), 12);
}

TEST_F(GlOutEnv, MissingDeviceTableEndsTheDeviceList) {
    writeGls({{"UV1", "F1", "A", 1}});
    // Queued before the run, since the message box about the missing table appears within REPGL
    // and needs an answer at once. No ends the report.
    gloutdrv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg().REPGL(report(9, "GLT.xlsx", phaseColumns())));
    EXPECT_FALSE(stdfs::exists(pfile("Geraeteliste.xlsx")));
    ASSERT_EQ(gloutdrv::shownBoxes().size(), 1u);
    // The search cannot be met by the other table's message, as "GLS.DBF" does not contain
    // "GL.DBF".
    EXPECT_NE(gloutdrv::shownBoxes()[0].text.find("GL.DBF"), std::string::npos);
}

TEST_F(GlOutEnv, MissingSummaryTableClosesTheDeviceTable) {
    // Only the device table is there, so the report opens it first and then fails on the summary
    // table.
    writeGl({{"UV1", "F1", "A", 1}});
    gloutdrv::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg().REPGL(report(9, "GLT.xlsx", phaseColumns())));
    EXPECT_FALSE(stdfs::exists(pfile("Geraeteliste.xlsx")));
    ASSERT_EQ(gloutdrv::shownBoxes().size(), 1u);
    EXPECT_NE(gloutdrv::shownBoxes()[0].text.find("GLS.DBF"), std::string::npos);
    // Nothing holds the device table any more.
    dbf::Table gl;
    // An exclusive open succeeds only if the report has released the table on its way out through
    // the error.
    EXPECT_TRUE(gl.open(pfile("GL.DBF"), dbf::Share::Exclusive)) << gl.lastError();
}

// ---- QNRW

class GlOutQnrwEnv : public GlOutEnv {
protected:
    // Adds the master data the QNRW lists need to the base setup, which has to run first because
    // it provides the master directory and the links.
    void SetUp() override {
        GlOutEnv::SetUp();
        // HowMany has to agree with the number of sections systems() writes.
        writeMaster("OXSL.INI", "[OSYSTEMDEF]\r\nHowMany=7\r\n" + systems());
        // The names for the VGTYPE numbers: 1 gives "Licht" and 2 gives "Kraft". Any other number
        // has no name here, which the test of the older layout relies on.
        writeMaster("OXV.INI", "[UVGEN]\r\nTypes=2\r\nType1_Name=Licht\r\nType2_Name=Kraft\r\n");
        objects::SymbolRecord three;
        three._XCOZ = "00101";
        // The items of the symbol in blocks of number, name and short text, each closed by an
        // empty line. A device with this symbol gets three extra rows, one per block.
        three._XCEA = "01\r\nEingang 1\r\nE1\r\n\r\n02\r\nEingang 2\r\nE2\r\n\r\n03\r\nAusgang\r\nA1\r\n\r\n";
        links.symbols["00101"] = three;
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("QNRW")));
        ASSERT_TRUE(wb.save((master / "QNRW.xlsx").string()));
    }
    static std::string systems() {
        std::string text;
        for (int i = 1; i <= 7; ++i)
            text += "[OSYSTEM" + std::to_string(i) + "]\r\nOZ=00" + std::to_string(i) + "\r\nLevels=1\r\nOZMask=11\r\n";
        return text;
    }
    void writeMaster(const std::string& name, const std::string& text) const {
        // The text is written under the plain name and under the name with the release suffix, so
        // both lookups find the same data. Each stream is a temporary and is closed at the end of
        // its statement, so the files are complete before a report reads them.
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
    }
    // Packs values by property id into the text form an object keeps in the OBJ field. In the test
    // below, id 202 belongs to the second item of the symbol and 203 to the third.
    static std::string subAddresses(const std::map<int, std::string>& values) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
        for (const auto& [id, v] : values) o.SETPROPVALUE(id, v);
        return o.CPROPS();
    }
    // The rows from the start row on, each as its cells A to K joined by "|".
    std::vector<std::string> rows(const std::string& book, int count) {
        // Anything but exactly one sheet gives an empty list, which then fails against the
        // expected rows.
        const auto s = sheets(pfile(book));
        std::vector<std::string> out;
        if (s.size() != 1u) return out;
        for (int r = 5; r < 5 + count; ++r) {
            std::string line;
            for (char c = 'A'; c <= 'K'; ++c) {
                const auto it = s[0].find(std::string(1, c) + std::to_string(r));
                if (c != 'A') line += "|";
                if (it != s[0].end()) {
                    // Each cell present must have the text format, so that addresses and numbers
                    // such as "1,01" are not reinterpreted by the spreadsheet. A cell never
                    // written simply leaves its place between the bars empty.
                    EXPECT_EQ(it->second.format, "@") << c << r;
                    line += it->second.value;
                }
            }
            out.push_back(line);
        }
        return out;
    }
    // Cells A, B, ... of one expected row, joined as rows() gives them.
    static std::string cells(std::vector<std::string> values) {
        // Fills up to the eleven columns A to K, so expected rows may stop at their last value:
        // seven values end in four bars.
        values.resize(11);
        std::string line;
        for (std::size_t i = 0; i < values.size(); ++i) line += (i ? "|" : "") + values[i];
        return line;
    }
    // No columns are given, as the QNRW writers place their values in fixed columns.
    data::OXREPORT& qnrw() { return report(10, "QNRW.xlsx", {}, {}); }
};

TEST_F(GlOutQnrwEnv, DeviceRowsItemRowsAndRunningNumbers) {
    // Cuts shown by the first record: characters 3 and 4 of "E03K12" give "3K", the fourth of
    // "1234" gives "4", "LSA-2F" ends at its first hyphen, and "1/17" splits into 1 and 17. The
    // item value "X|2/5" counts from behind the bar, giving 2 and 5; "7" has no slash and gives
    // "--" twice.
    writeGl({{"UV1", "F1", "LSA-2F", 0, "", 0, 0, "E03K12", "1234", "1/17", "00101",
              subAddresses({{202, "X|2/5"}, {203, "7"}})},
             {"UV1", "F1", "TAST", 0, "", 0, 0, "E04K01", "5678", "3"},
             {"UV1", "F2", "SYM-1-2", 0, "", 0, 0, "E05", "9", " 4 / 9 "}});
    ASSERT_TRUE(dlg().REPGLQNRW(qnrw()));
    const std::vector<std::string> expected = {
        cells({"3K", "4", "1", "LSA", "1", "17", "E03K12"}),   cells({"3K", "4", "1,01", "Eingang 1"}),
        cells({"3K", "4", "1,02", "Eingang 2", "2", "5"}),     cells({"3K", "4", "1,03", "Ausgang", "--", "--"}),
        cells({"4K", "8", "2", "TAST", "--", "--", "E04K01"}), cells({"5 ", "", "1", "SYM", " 4 ", "9", "E05"}),
    };
    // The first item has no value at all and leaves its address cells empty, unlike the "--" of a
    // value without a slash. "E05" is one character short and is filled up to "5 ", and its
    // address "9" has no fourth character.
    EXPECT_EQ(rows("ACCES-Schnittstelle NRW.xlsx", 6), expected);
    // The rows 5 to 10 are filled; the value handed back is 12.
    EXPECT_EQ(dlg()._XILASTROW, 12);
}

TEST_F(GlOutQnrwEnv, RunningNumberStartsAgainOnTheNextLine) {
    // The last two records share the line name F2 on different boards, so the number has to
    // restart on a change of board as well.
    writeGl({{"UV1", "F1", "A"}, {"UV1", "F1", "B"}, {"UV1", "F2", "C"}, {"UV2", "F2", "D"}});
    ASSERT_TRUE(dlg().REPGLQNRW(qnrw()));
    const auto r = rows("ACCES-Schnittstelle NRW.xlsx", 4);
    ASSERT_EQ(r.size(), 4u);
    std::vector<std::string> numbers;
    numbers.reserve(r.size());
    // Location and address are empty in these records, so a row begins with two bars and the
    // running number starts at position 2: "||1|A|..." gives "1".
    for (const auto& line : r) numbers.push_back(line.substr(2, line.find('|', 2) - 2));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "1", "1"}));
}

// Characters, not bytes: a location or address with an umlaut before the
// characters taken gives those characters, never half of the umlaut.
TEST_F(GlOutQnrwEnv, LocationAndAddressAreCutByCharacters) {
    // "Bäder" has "de" as its characters 3 and 4, and the fourth of "1ä34" is "4". "Kü" and "ü"
    // are too short in characters, though the umlaut takes two bytes in UTF-8, so their cells stay
    // empty.
    writeGl({{"UV1", "F1", "A", 0, "", 0, 0, "Bäder", "1ä34"}, {"UV1", "F1", "B", 0, "", 0, 0, "Kü", "ü"}});
    ASSERT_TRUE(dlg().REPGLQNRW(qnrw()));
    EXPECT_EQ(rows("ACCES-Schnittstelle NRW.xlsx", 2),
              (std::vector<std::string>{cells({"de", "4", "1", "A", "--", "--", "Bäder"}),
                                        cells({"", "", "2", "B", "--", "--", "Kü"})}));
}

// A library that cannot be loaded gives the device rows only.
TEST_F(GlOutQnrwEnv, LibraryThatCannotLoadGivesDeviceRowsOnly) {
    links.broken = true;
    // The first device names the symbol with three items, so a library that did load would put
    // three rows between the two devices.
    writeGl({{"UV1", "F1", "LSA-2F", 0, "", 0, 0, "E03K12", "1234", "1/17", "00101"}, {"UV1", "F1", "B"}});
    ASSERT_TRUE(dlg().REPGLQNRW(qnrw()));
    const auto r = rows("ACCES-Schnittstelle NRW.xlsx", 2);
    EXPECT_EQ(r, (std::vector<std::string>{cells({"3K", "4", "1", "LSA", "1", "17", "E03K12"}),
                                           cells({"", "", "2", "B", "--", "--"})}));
}

TEST_F(GlOutQnrwEnv, OlderLayoutSkipsUnknownClassesAndGroupsAddresses) {
    // The class, the last value, decides whether a device is listed: 7 has no name in OXV.INI, so
    // "X" gets no row. Column F takes the part of the hardware address behind the slash, "34" from
    // "12/34", and "--" without one.
    writeGl({{"UV1", "F1", "LSA-2F", 0, "", 0, 0, "E03K12", "12/34", "1/17", "", "", 1},
             {"UV1", "F1", "X", 0, "", 0, 0, "E09", "1", "1/18", "", "", 7},
             {"UV1", "F1", "TAST", 0, "", 0, 0, "E04K01", "5678", "1/19", "", "", 2},
             {"UV1", "F1", "TAST", 0, "", 0, 0, "E03K12", "5678", "1/20", "", "", 2},
             {"UV1", "F1", "OHNE", 0, "", 0, 0, "E05", "5", "5", "", "", 1}});
    ASSERT_TRUE(dlg().REPGLQNRWOLD(qnrw()));
    const std::vector<std::string> expected = {
        cells({"3K", "3", "", "", "", "34", "LSA", "Licht", "1", "17", "E03K12"}),
        cells({"4K", "8", "", "", "", "--", "TAST", "Kraft", "1", "19", "E04K01"}),
        cells({"3K", "8", "", "", "", "--", "TAST", "Kraft", "1", "20", "E03K12"}),
        cells({"5 ", "", "", "", "", "--", "OHNE", "Licht", "--", "--", "E05"}),
        cells({"", "", "", "", "", "1", "", "", "1", "Gruppe", "E03K12,E04K01"}),
    };
    // The closing row collects the locations by the first part of the address: 1/17, 1/19 and 1/20
    // all belong to 1. E03K12 occurs twice but is named once, the skipped E09 is absent, and "5"
    // without a slash forms no group.
    EXPECT_EQ(rows("ACCES-Schnittstelle NRW.xlsx", 5), expected);
}

// Both QNRW lists run without a dialog: the same rows as the dialog's writers
// and the row after the list in the context.
TEST_F(GlOutQnrwEnv, ListsRunWithoutADialog) {
    writeGl({{"UV1", "F1", "LSA-2F", 0, "", 0, 0, "E03K12", "12/34", "1/17", "", "", 1},
             {"UV1", "F1", "TAST", 0, "", 0, 0, "E04K01", "5678", "1/19", "", "", 2}});
    // Pairs the free function with the dialog's method for the same list, so both layouts go
    // through one loop.
    struct Case {
        const char* what;
        std::function<bool(const data::OXREPORT&, ReportContext&)> alone;
        std::function<bool(OXREPORTSDIALOG&, const data::OXREPORT&)> byDialog;
        std::vector<std::string> expected;
        long lastRow;
    } cases[] = {
        {"QNRW",
         writeQnrwDeviceList,
         [](OXREPORTSDIALOG& d, const data::OXREPORT& r) { return d.REPGLQNRW(r); },
         {cells({"3K", "3", "1", "LSA", "1", "17", "E03K12"}), cells({"4K", "8", "2", "TAST", "1", "19", "E04K01"})},
         8},
        {"earlier QNRW",
         writeEarlierQnrwDeviceList,
         [](OXREPORTSDIALOG& d, const data::OXREPORT& r) { return d.REPGLQNRWOLD(r); },
         {cells({"3K", "3", "", "", "", "34", "LSA", "Licht", "1", "17", "E03K12"}),
          cells({"4K", "8", "", "", "", "--", "TAST", "Kraft", "1", "19", "E04K01"}),
          cells({"", "", "", "", "", "1", "", "", "1", "Gruppe", "E03K12,E04K01"})},
         8},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportContext context{"Projekt ohne Dialog"};
        // The free function runs first and its rows are read at once, because the dialog saves
        // under the same name afterwards and replaces the workbook.
        ASSERT_TRUE(c.alone(qnrw(), context));
        const auto alone = rows("ACCES-Schnittstelle NRW.xlsx", static_cast<int>(c.expected.size()));
        EXPECT_EQ(alone, c.expected);
        EXPECT_EQ(context.lastRow, c.lastRow);
        ASSERT_TRUE(c.byDialog(dlg(), qnrw()));
        // Compared with the rows read before, not with the expected ones again, so a difference
        // here points to the two ways of calling and not to the layout.
        EXPECT_EQ(rows("ACCES-Schnittstelle NRW.xlsx", static_cast<int>(c.expected.size())), alone);
        EXPECT_EQ(dlg()._XILASTROW, context.lastRow);
    }
}

}  // namespace
