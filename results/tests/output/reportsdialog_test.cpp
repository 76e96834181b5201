// The output dialog, its report-id dispatch and attribute columns, and the
// bill-of-materials writers, read back from the written workbooks.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <cstring>
#include <fstream>
#include <map>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/oxreportsdialog.h"
#include "results/oxm.h"
#include "results/oxstkl.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::results;

namespace {

// ---- default workbooks and writers

struct ReportsDlgNameCase {
    // One row of the name table: with luda false the id decides the file name, with luda true the
    // definition's own template name does.
    long id;
    bool luda;
    std::string expected;
};

TEST(ReportsDlgNames, DefaultWorkbookPerId) {
    // Ids 42 and 32 have no default and give an empty name. The last two rows show that luda wins
    // over the id: 6 alone gives Stueckliste.xlsx, 6 with luda gives the definition's own name.
    const ReportsDlgNameCase cases[] = {
        {6, false, "Stueckliste.xlsx"},
        {28, false, "Raumbuch.xlsx"},
        {29, false, "Raumbuch kumuliert.xlsx"},
        {30, false, "Raumbuch nach Strkr.xlsx"},
        {31, false, "J8Extract.xlsx"},
        {33, false, "J8Extract_Int.xlsx"},
        {37, false, "J8AFC.xlsx"},
        {39, false, "J8_ASSET_REQUEST.xlsx"},
        {41, false, "J8Extract_E90.xlsx"},
        {44, false, "Energy Analysis.xlsx"},
        {52, false, "LumSchedule.xlsx"},
        {40, false, "Stueckliste_Sym.xlsx"},
        {25, false, "Zentralen-Bestueckung.xlsx"},
        {42, false, ""},
        {32, false, ""},
        {42, true, "Eigene Liste.xlsx"},
        {6, true, "Eigene Liste.xlsx"},
    };
    for (const auto& c : cases) {
        data::OXREPORT r;
        r._XIRID = c.id;
        r._XLUDA = c.luda;
        // Set for the luda false rows as well, so those also prove that the template name is
        // ignored there. With luda true the folder part is cut off: DEUTSCH\Eigene Liste.xlsx
        // becomes Eigene Liste.xlsx.
        r._XCFNAME = "DEUTSCH\\Eigene Liste.xlsx";
        EXPECT_EQ(r.XLSFILENAME(), c.expected) << c.id << " " << c.luda;
    }
}

TEST(ReportsDlgNames, OneAndTwentyFourCallOneWriterAlike) {
    // Compares the whole result, writer name and flags together, so a difference in the flags
    // alone would fail too.
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(1), OXREPORTSDIALOG::writerOf(24));
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(1).writer, "REPKABAFM");
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(1).flags, (std::vector<bool>{false, false}));
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(6).writer, "REPSTKL");
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(40).writer, "REPSTKL_BMP");
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(25).writer, "REPSTKLUV");
    // An id without a writer gives an empty name instead of an error. The shipped-table test below
    // relies on this to find gaps.
    EXPECT_TRUE(OXREPORTSDIALOG::writerOf(42).writer.empty());
}

// Every output the shipped report tables offer in the output dialog has its
// writer; the drawing manager's own lists (group 20) are printed elsewhere.
TEST(ReportsDlgNames, EveryShippedReportHasItsWriter) {
    // Both language versions are checked, each with its own id list, so an id may stand in both
    // tables but not twice in one.
    for (const char* table : {"/resources/masterdata/oxreps.tsv", "/resources/masterdata/ENGLISH/oxreps.tsv"}) {
        std::ifstream in(std::string(TAMO_SOURCE_DIR) + table);
        ASSERT_TRUE(in) << table;
        std::string line;
        std::vector<long> ids;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // stol stops at the first character that is not part of the number, so the uncut line
            // yields the first column. The second column starts after the first tab. A data line
            // that does not begin with a number throws and fails the test.
            const long id = std::stol(line), group = std::stol(line.substr(line.find('\t') + 1));
            if (group == 20) continue;
            EXPECT_FALSE(OXREPORTSDIALOG::writerOf(id).writer.empty()) << table << ": " << line;
            // Counted before the id is stored, so a duplicate is reported at its second line,
            // together with that line's text.
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << table << ": " << line;
            ids.push_back(id);
        }
        // Guards against passing on a table that is nearly empty, where the loop would have
        // checked next to nothing.
        EXPECT_GT(ids.size(), 8u) << table;
    }
}

TEST(ReportsDlgDefinition, FiltersAndAutoform) {
    data::OXREPORT r;
    // No filter set means that any attribute set passes.
    EXPECT_TRUE(r.INFILTER("beliebig"));
    r._XAFILTER = {"LEUCHTEN"};
    // The comparison ignores case: the filter holds LEUCHTEN and Leuchten passes.
    EXPECT_TRUE(r.INFILTER("Leuchten"));
    EXPECT_FALSE(r.INFILTER("Kabel"));
    // INFILTERELM lets Kabel through under the very filter with which INFILTER has just refused
    // it. The two are not interchangeable.
    EXPECT_TRUE(r.INFILTERELM("Kabel"));
    // The text is split at blanks and the first entry switches the automatic format on: "1 0"
    // gives on, with "0" as entry 1.
    r.setAutoForm("1 0");
    EXPECT_TRUE(r.autoForm());
    EXPECT_EQ(r._XAAUTOFORM[1], "0");
    // A leading blank is not skipped, so the 1 no longer counts as the first entry and the format
    // stays off.
    r.setAutoForm(" 1");
    EXPECT_FALSE(r.autoForm());
}

// ---- the dialog with a fake owner

struct ReportsDlgOwner : OXREPORTSOWNER {
    // Whatever the base table supplied is dropped at once, so that a test lists just the
    // definitions it adds itself.
    explicit ReportsDlgOwner(const std::string& table) : reports(table) { reports.reports.clear(); }
    const data::OXREPORTS* OREPORTS() const override { return &reports; }
    // The owner keeps the window; callers get a plain pointer that is valid as long as this object
    // lives.
    QWidget* ownerWindow() const override { return window.get(); }
    // Builds a definition from short text. cols is a comma list of column number and sheet column:
    // "24=B,47=C" becomes the pairs (24, "B") and (47, "C"), in that order. Empty text gives no
    // columns. An empty item between two commas would make stol throw.
    void add(long id, long group, std::vector<long> types, const std::string& descr, const std::string& cols = {},
             const std::string& templ = "STKL.xlsx", long startRow = 3) {
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = id;
        r->_XIRGROUP = group;
        r->_XAGTYPES = std::move(types);
        r->_XCRDESCR = descr;
        r->_XCFNAME = templ;
        r->_XISTARTROW = startRow;
        std::size_t start = 0;
        while (start < cols.size()) {
            std::size_t end = cols.find(',', start);
            // The last item has no comma behind it; its end is the end of the text, and the start
            // then moves past the size and ends the loop.
            if (end == std::string::npos) end = cols.size();
            const std::string item = cols.substr(start, end - start);
            const auto eq = item.find('=');
            r->columns.emplace_back(std::stol(item.substr(0, eq)), item.substr(eq + 1));
            start = end + 1;
        }
        reports.reports.push_back(r);
    }
    data::OXREPORTS reports;
    std::unique_ptr<QDialog> window = std::make_unique<QDialog>();
};

// Replaces three overridable steps of the dialog by recorders. A test reads from calls which of
// them ran and in what order; the other writers run for real against the project folder.
class ReportsDlgProbe : public OXREPORTSDIALOG {
public:
    using OXREPORTSDIALOG::OXREPORTSDIALOG;
    std::vector<std::string> calls;
    // The answer of the replaced take-off writer. False must leave the dialog open, true lets it
    // end.
    bool zuvAnswer = true;
    // What the replaced options dialog returns. The tests use 2 for not confirmed and 0 for
    // confirmed, so a probe starts out as cancelled.
    int energyStatus = 2;

protected:
    bool REPZUVMAT(const data::OXREPORT& r) override {
        calls.push_back("REPZUVMAT " + std::to_string(r._XIRID));
        return zuvAnswer;
    }
    int energyPrintOptions(building::OXEA&) override {
        calls.push_back("OXEAPRINTDIALOG");
        return energyStatus;
    }
    // Records the bare writer name. Tests that expect calls to stay empty prove with it that this
    // fallback was not taken.
    void unavailableWriter(const std::string& writer) override { calls.push_back(writer); }
};

// Writes attributes in the tagged text form of object data, name and value on consecutive tags
// from 3001 on: FARBE with rot becomes 3001|FARBE and 3002|rot, each closed by CR LF. The extra
// text goes in front unchanged and must bring its own line end.
std::string reportsDlgAttrs(const std::vector<std::pair<std::string, std::string>>& pairs,
                            const std::string& extra = {}) {
    std::string text = extra;
    int tag = 3001;
    for (const auto& [name, value] : pairs) {
        text += std::to_string(tag++) + "|" + name + "\r\n";
        text += std::to_string(tag++) + "|" + value + "\r\n";
    }
    return text;
}

// One bill-of-materials record. The tests fill it by position, so the order of the members
// matters; the defaults allow short lists such as {"B", "Kabel NYM 5x1,5", "Sym2"}, which means
// quantity 1 and no picture, attributes or code.
struct ReportsDlgStklRow {
    std::string sortNr, material, descrSym;
    double menge = 1;
    std::string bmp{};
    std::string uda{};
    std::string pcode{};
};

// One record of the table by board. The module id and the version text are not listed because
// writeUv derives them from pcode.
struct ReportsDlgUvRow {
    std::string uv, pdescr, pcode;
    double menge, conval;
};

// Common ground for the dialog tests: attribute definitions, an owner without reports and two
// templates in the master folder, plus helpers that write the input tables and take the written
// workbooks apart.
class ReportsDlgEnv : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        // Two attributes for the tests to use: FARBE of type C and NOTIZ of type M. The type
        // decides how a value reaches a cell; a memo is turned into separate lines.
        testsupport::writeAll((master / "UDA.INI").string(),
                              "[UDA]\r\nHowMany=2\r\nAtt1Name=FARBE\r\nAtt1Type=C\r\nAtt1Len=20\r\n"
                              "Att1AllowEmpty=1\r\nAtt2Name=NOTIZ\r\nAtt2Type=M\r\nAtt2Len=254\r\n"
                              "Att2AllowEmpty=1\r\n");
        owner = std::make_unique<ReportsDlgOwner>((master / "OXREPS.DBF").string());
        // A process-wide switch: finished workbooks are not to be opened on the desktop during the
        // tests. TearDown turns it back on for the tests that follow.
        app::setWorkbookOpening(false);
        writeTemplate("STKL.xlsx", false);
        writeTemplate("STKLSYM.xlsx", true);
    }
    void TearDown() override {
        owner.reset();
        app::setWorkbookOpening(true);
        OxmEnv::TearDown();
    }
    std::string pfile(const std::string& name) const { return (proj / name).string(); }

    // A one- or two-sheet template with the project placeholder in its header.
    void writeTemplate(const std::string& name, bool twoSheets) {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Liste")));
        wb.setHeader("&L$PB$&R$D$");
        if (twoSheets) {
            ASSERT_GT(wb.copySheet(1, "Daten"), 0);
        }
        ASSERT_TRUE(wb.save((master / name).string()));
    }

    // Creates OXSTKL.DBF with the program's own layout and index key, so that a change to either
    // reaches these tests. A failed ASSERT leaves this helper but not the calling test, which then
    // goes on with an incomplete table.
    void writeStkl(const std::vector<ReportsDlgStklRow>& rows) {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(RECREATEINTERMEDIATEDBF(pfile("OXSTKL.DBF"), stklLayout(), {pfile("OXSTKL.IX1")}, db));
        // The index exists before the first record is appended. writeUv does it the other way
        // round and indexes the filled table.
        ASSERT_TRUE(db->createIndex(pfile("OXSTKL.IX1"), kStklIndexKey));
        for (const auto& r : rows) {
            ASSERT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putString("SORTNR", r.sortNr));
            EXPECT_TRUE(db->putString("MATERIAL", r.material));
            EXPECT_TRUE(db->putString("DESCRSYM", r.descrSym));
            EXPECT_TRUE(db->putString("PCODE", r.pcode));
            EXPECT_TRUE(db->putString("AUSF", "Ausf"));
            EXPECT_TRUE(db->putNumber("MENGE", r.menge));
            // The value per unit and the version text are the same in each record; tests that
            // depend on such values use writeUv.
            EXPECT_TRUE(db->putNumber("CONVAL", 2.5));
            EXPECT_TRUE(db->putString("BMP", r.bmp));
            EXPECT_TRUE(db->putMemo("UDA", r.uda));
            EXPECT_TRUE(db->commit());
        }
        // Closed before a dialog is built, so that the writer under test opens the finished table
        // itself.
        EXPECT_TRUE(app::CLOSEDB(db.get()));
    }

    // Fills the table by board. Two columns come from the code: P3 gives module id MP3 and version
    // text AP3, so a wrongly mapped column shows up in the read-back. Quantities keep two decimals
    // and values three.
    void writeUv(const std::vector<ReportsDlgUvRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.create(pfile("OXSTKLUV.DBF"), {{"UV", 'C', 20, 0},
                                                     {"PDESCR", 'C', 128, 0},
                                                     {"PCODE", 'C', 20, 0},
                                                     {"MOD_ID", 'C', 20, 0},
                                                     {"AUSF", 'C', 80, 0},
                                                     {"MENGE", 'N', 10, 2},
                                                     {"CONVAL", 'N', 10, 3}}));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("UV", r.uv));
            EXPECT_TRUE(t.putString("PDESCR", r.pdescr));
            EXPECT_TRUE(t.putString("PCODE", r.pcode));
            EXPECT_TRUE(t.putString("MOD_ID", "M" + r.pcode));
            EXPECT_TRUE(t.putString("AUSF", "A" + r.pcode));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("CONVAL", r.conval));
            EXPECT_TRUE(t.commit());
        }
        // Orders the records by board, then product, then code. Equal products of one board become
        // neighbours, which suits the group sums read back below.
        ASSERT_TRUE(t.createIndex(pfile("OXSTKLUV.IX1"), "UV + PDESCR + PCODE"));
        t.close();
    }

    // A red square of 40 by 40 pixels. Qt takes the PNG format from the file's ending.
    std::string picture() {
        std::string path = pfile("sym.png");
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::red);
        EXPECT_TRUE(img.save(QString::fromStdString(path)));
        return path;
    }

    // The cells of a read-back: reference -> value, bold, horizontal alignment.
    struct Cell {
        std::string value, bold, horizontal;
    };
    static std::map<std::string, Cell> cells(const std::string& out, const std::string& sheet = {}) {
        std::map<std::string, Cell> found;
        bool in = sheet.empty();
        for (const auto& line : readback::lines(out, "")) {
            // A sheet line switches the collecting on or off for the cell lines after it, up to
            // the next sheet line.
            if (line.rfind("sheet ", 0) == 0) in = sheet.empty() || line == "sheet " + sheet;
            if (!in || line.rfind("cell ", 0) != 0) continue;
            std::vector<std::string> f;
            // Skips the five characters of "cell ".
            std::size_t start = 5;
            while (true) {
                const auto bar = line.find('|', start);
                // The last field has no bar behind it and runs to the end of the line. An empty
                // field is kept, since the positions must not shift.
                f.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            if (f.size() >= 8) found[f[0]] = {f[2], f[5], f[7]};
        }
        return found;
    }

    std::unique_ptr<ReportsDlgOwner> owner;
};

TEST_F(ReportsDlgEnv, ListsTheGroupsTypeOneDefinitionsFirstSelected) {
    // Four definitions, two hits: the first belongs to another group and the second lacks type 1.
    // The one with types 1 and 2 is listed, so having type 1 among others is enough.
    owner->add(7, 7, {1}, "Steigetrassen");
    owner->add(6, 6, {2}, "Nur Typ 2");
    owner->add(6, 6, {1, 2}, "Stückliste");
    owner->add(40, 6, {1}, "Stückliste mit Symbolen");
    ReportsDlgProbe dlg(*owner, 6);
    auto& list = dlg.get<gui::ListBox>("LBREPS");
    ASSERT_EQ(list.itemCount(), 2);
    // List positions count from 1.
    EXPECT_EQ(list.itemText(1), "Stückliste");
    EXPECT_EQ(list.itemText(2), "Stückliste mit Symbolen");
    EXPECT_EQ(list.currentItemNo(), 1);
    EXPECT_TRUE(dlg.control("PBOK")->isEnabled());
    // Leaves a picture of the dialog in the build folder. mkpath creates missing parent folders
    // and also succeeds when the folder is already there.
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    dlg.show();
    EXPECT_TRUE(tamo::gui::savePng(dlg.window()->grab().toImage(), dir + "/oxReportsWIN.png"));
}

TEST_F(ReportsDlgEnv, EmptyListDisablesExcel) {
    owner->add(7, 7, {1}, "Steigetrassen");
    ReportsDlgProbe dlg(*owner, 6);
    EXPECT_EQ(dlg.get<gui::ListBox>("LBREPS").itemCount(), 0);
    // Without an entry there is nothing to run, so the button is disabled instead of failing when
    // pressed.
    EXPECT_FALSE(dlg.control("PBOK")->isEnabled());
}

TEST_F(ReportsDlgEnv, IdWithoutWriterTellsTheUserWritesNothingAndEndsZero) {
    owner->add(42, 6, {1}, "Unbekannt");
    // Set on the owner beforehand, so that the last check of this test can see that it was
    // removed.
    owner->window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ReportsDlgProbe dlg(*owner, 6);
    // The list of shown boxes grows over time; the difference to this count shows that PBOK
    // brought exactly one more.
    const std::size_t boxes = gui::test::shownBoxes().size();
    // The answer has to be queued before PBOK, because the box is shown and answered inside that
    // call.
    gui::test::queueAnswer(gui::IDOK);
    dlg.PBOK();
    ASSERT_EQ(gui::test::shownBoxes().size(), boxes + 1);
    EXPECT_NE(gui::test::shownBoxes().back().text.find("Unbekannt (42)"), std::string::npos);
    EXPECT_TRUE(dlg.isEnded());
    // End code 0 means the dialog was closed through its own button, not that a workbook was
    // written. Cancelling gives 1.
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_TRUE(dlg.calls.empty());
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "Stueckliste.xlsx"));
    // The owner left the topmost band so that the workbook can come to the front.
    EXPECT_FALSE(owner->window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ReportsDlgEnv, IdFiveTakesTheDialogOutOfTheTopmostBandToo) {
    owner->add(5, 6, {1}, "AFL");
    ReportsDlgProbe dlg(*owner, 6);
    // Here the dialog's own window carries the flag, while the test before sets it on the owner.
    // Both have to lose it.
    dlg.window()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dlg.PBOK();
    // The AFL list reads the AFL dialog's table; this owner has none.
    EXPECT_TRUE(dlg.calls.empty());
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "AFL.xlsx"));
    EXPECT_FALSE(dlg.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dlg.endCode(), 0);
}

TEST_F(ReportsDlgEnv, TakeOffAnsweringFalseKeepsTheDialogOpen) {
    owner->add(14, 6, {1}, "Massenermittlung");
    ReportsDlgProbe dlg(*owner, 6);
    dlg.zuvAnswer = false;
    dlg.PBOK();
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"REPZUVMAT 14"}));
    // A false answer from the writer leaves the dialog usable: the same object takes the second
    // press below and ends with 0.
    EXPECT_FALSE(dlg.isEnded());
    dlg.zuvAnswer = true;
    dlg.PBOK();
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 0);
}

TEST_F(ReportsDlgEnv, CancelledEnergyOptionsKeepTheDialogOpen) {
    owner->add(44, 44, {1}, "Energy Analysis");
    ReportsDlgProbe dlg(*owner, 44);
    // The probe starts with status 2, so this first press stops at the options and no writer runs.
    dlg.PBOK();
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"OXEAPRINTDIALOG"}));
    EXPECT_FALSE(dlg.isEnded());
    dlg.energyStatus = 0;
    // Confirmed, the room book runs: without its table it asks to retry.
    gui::test::queueAnswer(gui::IDNO);
    dlg.PBOK();
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"OXEAPRINTDIALOG", "OXEAPRINTDIALOG"}));
    // No answer left over proves that the retry prompt really came and used up the queued one.
    EXPECT_EQ(gui::test::pendingAnswers(), 0);
    // The dialog ends with 0 although the room book found no table; only the options were able to
    // hold it open.
    EXPECT_EQ(dlg.endCode(), 0);
}

TEST_F(ReportsDlgEnv, CableRunListIdsOneAndTwentyFourReachTheSameWriter) {
    for (long id : {1L, 24L}) {
        // The owner is shared by both rounds. Without clearing, the second dialog would list the
        // first id as well and select it.
        owner->reports.reports.clear();
        owner->add(id, 1, {1}, "Kabelzugliste");
        ReportsDlgProbe dlg(*owner, 1);
        // Both open the cable run list: without one its retry prompt comes.
        const std::size_t boxes = gui::test::shownBoxes().size();
        gui::test::queueAnswer(gui::IDNO);
        dlg.PBOK();
        // Empty calls show that the real writer was reached and not the recorder for unavailable
        // ones.
        EXPECT_TRUE(dlg.calls.empty()) << id;
        ASSERT_EQ(gui::test::shownBoxes().size(), boxes + 1) << id;
        EXPECT_NE(gui::test::shownBoxes().back().text.find("OXKL"), std::string::npos) << id;
        EXPECT_EQ(dlg.endCode(), 0) << id;
    }
}

TEST_F(ReportsDlgEnv, CancelEndsOne) {
    owner->add(6, 6, {1}, "Stückliste");
    ReportsDlgProbe dlg(*owner, 6);
    dlg.PBCANCEL();
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.endCode(), 1);
}

TEST_F(ReportsDlgEnv, RegistryDialogNeedsItsOwner) {
    installReportsDialog();
    const auto outcome = app::showLaterDialog("OXREPORTSDIALOG", 0, {Value(6.0)});
    ASSERT_TRUE(outcome.has_value());
    // The dialog is registered, so there is an outcome; its status -1 says that it could not run
    // without an owner.
    EXPECT_EQ(outcome->status, -1);
    // The registry outlives this test, so the entry is taken out again to leave no trace for
    // others.
    app::unregisterLaterDialog("OXREPORTSDIALOG");
}

// ---- attribute values of an element

class ReportsDlgUdas : public ReportsDlgEnv {
protected:
    void SetUp() override {
        ReportsDlgEnv::SetUp();
        // The systems are listed as 005 and then 001, so their order in the file is not the order
        // of their numbers. A panel number starts with the system: 00501 is item 01 of system 005.
        const std::string ini =
            "[OSYSTEMDEF]\r\nHowMany=2\r\n"
            "[OSYSTEM1]\r\nOZ=005\r\nDescr=Bus\r\nLevels=1\r\nOZMask=11\r\nLEVEL1Descr=Verteiler\r\n"
            "[OSYSTEM2]\r\nOZ=001\r\nDescr=Starkstrom\r\nLevels=1\r\nOZMask=11\r\nLEVEL1Descr=Verteiler\r\n";
        // The same text goes under both file names, so it does not matter which of the two is
        // read.
        for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"}) testsupport::writeAll((master / name).string(), ini);
        // Settings read earlier may still be held in memory; without this the new systems could go
        // unnoticed.
        profile::clearCache();
        dbf::Table t;
        ASSERT_TRUE(
            t.create(pfile("CMSTRUCT.DBF"),
                     {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}, {"SHORTCUT", 'C', 35, 0}, {"DATA", 'M', 10, 0}}));
        // The same item OZ in both systems, each with its own colour.
        for (const auto& [oz, colour] :
             std::vector<std::pair<std::string, std::string>>{{"00501", "blau"}, {"00101", "rot"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", "UV " + colour));
            EXPECT_TRUE(t.putMemo("DATA", reportsDlgAttrs({{"FARBE", colour}})));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }
    // Gives an element its own colour gruen and, unless panelOz is empty, a panel number in front
    // of it under tag 499. The returned colour tells the source: gruen is the element's own, blau
    // or rot came from a panel.
    std::string colourOf(ReportsDlgProbe& dlg, const std::string& panelOz) {
        objects::OXIOBJECT obj;
        EXPECT_TRUE(obj.READFROMOBJECTDATA(
            reportsDlgAttrs({{"FARBE", "gruen"}},
                            panelOz.empty() ? std::string() : objects::OXI::CVTAG(499) + "|" + panelOz + "\r\n")));
        objects::UDAS list("UDA");
        EXPECT_TRUE(dlg.GETELMUDAS(obj, list));
        return list.GETATTRIBVALUEBYNAME("FARBE");
    }
};

TEST_F(ReportsDlgUdas, OwnValuesWithoutPanelOrWithUnknownSystem) {
    ReportsDlgProbe dlg(*owner, 6);
    EXPECT_EQ(colourOf(dlg, ""), "gruen");
    // System 009 does not exist. In the next line system 005 does, but it has no item 99. Both
    // fall back to the element's own value, as does an element without a panel.
    EXPECT_EQ(colourOf(dlg, "00901"), "gruen");
    EXPECT_EQ(colourOf(dlg, "00599"), "gruen");
}

TEST_F(ReportsDlgUdas, EachSystemGivesItsOwnPanelsValues) {
    ReportsDlgProbe dlg(*owner, 6);

    EXPECT_EQ(colourOf(dlg, "00501"), "blau");
    // Not the item of the same OZ in the first system's tree.
    EXPECT_EQ(colourOf(dlg, "00101"), "rot");
    // Asked again after the other system, so a tree kept from the previous call would be noticed
    // on the way back too.
    EXPECT_EQ(colourOf(dlg, "00501"), "blau");
}

TEST_F(ReportsDlgUdas, MemoAttributeBecomesLinesOfOneCell) {
    ReportsDlgProbe dlg(*owner, 6);
    objects::OXIOBJECT obj;
    // The doubled backslash puts the two characters \n into the stored text. In the cell they
    // become a real line break, and the one at the end is dropped.
    ASSERT_TRUE(obj.READFROMOBJECTDATA(reportsDlgAttrs({{"NOTIZ", "Zeile 1\\nZeile 2\\n"}, {"FARBE", "rot"}})));
    objects::UDAS list("UDA");
    ASSERT_TRUE(list.READFROMOBJECT(obj, true));
    data::OXREPORT rep;
    data::OYREPORTFIELD memo;
    memo._XCCOL = "C";
    memo._XCUDA = "NOTIZ";
    data::OYREPORTFIELD colour;
    colour._XCCOL = "D";
    colour._XCUDA = "FARBE";
    // The blanks around r here and around 1 below are intended: alignment and bold must still be
    // recognised.
    colour._XCUDAALIGN = " r";
    colour._XCUDABOLD = "1 ";
    // An attribute that the element lacks leaves its cell empty and does not make the whole row
    // fail.
    data::OYREPORTFIELD missing;
    missing._XCCOL = "E";
    missing._XCUDA = "GIBTESNICHT";
    {
        app::OXXL xl((master / "STKL.xlsx").string(), pfile("Memo.xlsx"));
        ASSERT_EQ(xl._XSIRC, 0);
        // Row 4 together with the field columns C, D and E gives the cells read below.
        EXPECT_TRUE(dlg.OXREPPROCESSUDAS(xl, rep, 4, list, {memo, colour, missing}));
        ASSERT_TRUE(xl.DESTROY());
    }
    office::Workbook wb;
    ASSERT_TRUE(wb.load(pfile("Memo.xlsx")));
    EXPECT_EQ(wb.cellText("C4"), "Zeile 1\nZeile 2");
    EXPECT_EQ(wb.cellText("D4"), "rot");
    EXPECT_TRUE(wb.cellBold("D4"));
    EXPECT_TRUE(wb.cellRight("D4"));
    EXPECT_EQ(wb.cellText("E4"), "");
}

// ---- bill of materials

struct ReportsDlgRowsCase {
    const char* name;
    std::vector<ReportsDlgStklRow> rows;
    std::vector<std::string> descriptions;  // column B from the start row, "" for a blank row
};

TEST_F(ReportsDlgEnv, StklGroupRowsReadBack) {
    // A blank row comes with a new sort group or with a material that differs within its first
    // seven characters. LeitunA and LeitunB differ at the seventh; LeitungA and LeitungB differ at
    // the eighth and stay together. In the first case both materials begin with "Kabel N", so the
    // gap there comes from the sort group alone. Records without a symbol description show their
    // material and get no gap.
    const ReportsDlgRowsCase cases[] = {
        {"sort groups",
         {{"A", "Kabel NYM 3x1,5", "Sym1", 1, "", "", "P1"},
          {"A", "Kabel NYM 3x1,5", "Sym1", 1, "", "", "P2"},
          {"B", "Kabel NYM 5x1,5", "Sym2"}},
         {"Sym1", "Sym1", "", "Sym2"}},
        {"seventh character", {{"A", "LeitunA x", "S1"}, {"A", "LeitunB x", "S2"}}, {"S1", "", "S2"}},
        {"eighth character", {{"A", "LeitungA", "S1"}, {"A", "LeitungB", "S2"}}, {"S1", "S2"}},
        {"no symbol description", {{"A", "LeitunA x", ""}, {"A", "LeitunB x", ""}}, {"LeitunA x", "LeitunB x"}},
    };
    for (const auto& c : cases) {
        owner->reports.reports.clear();
        // Column numbers as the tests see them filled: 24 takes the description, 47 the product
        // code and 26 the quantity.
        owner->add(6, 6, {1}, "Stückliste", "24=B,47=C,25=D,174=E,26=F,44=G");
        writeStkl(c.rows);
        ReportsDlgProbe dlg(*owner, 6);
        ASSERT_TRUE(dlg.REPSTKL(*owner->reports.reports[0])) << c.name;
        const auto out = readback::openpyxl(pfile("Stueckliste.xlsx"));
        ASSERT_EQ(out.status, 0) << out.out;
        const auto got = cells(out.out);
        for (std::size_t i = 0; i < c.descriptions.size(); ++i) {
            const std::string ref = "B" + std::to_string(3 + i);
            const auto it = got.find(ref);
            // A blank row may have no cell at all in the read-back, which counts as empty here.
            EXPECT_EQ(it == got.end() ? std::string() : it->second.value, c.descriptions[i]) << c.name << " " << ref;
        }
        // REPSTKL leaves the next free row behind: four lines from row 3 fill rows 3 to 6 and give
        // 7.
        EXPECT_EQ(dlg._XILASTROW, 3 + static_cast<long>(c.descriptions.size())) << c.name;
    }
}

TEST_F(ReportsDlgEnv, StklBoldOnFirstOfEqualMaterials) {
    owner->add(6, 6, {1}, "Stückliste", "24=B,47=C,26=F,44=G");
    writeStkl({{"A", "Kabel", "Sym1", 2, "", "", "P1"}, {"A", "Kabel", "Sym1", 3, "", "", "P2"}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKL(*owner->reports.reports[0]));
    const auto out = readback::openpyxl(pfile("Stueckliste.xlsx"));
    const auto got = cells(out.out);
    // Of equal neighbouring materials the first is bold and the repeat is not, though its text is
    // still written. Quantity and value stay bold and right-aligned in both rows.
    EXPECT_EQ(got.at("B3").bold, "True");
    EXPECT_EQ(got.at("B4").bold, "False");
    EXPECT_EQ(got.at("C3").value, "P1");
    EXPECT_EQ(got.at("C4").value, "P2");
    for (const char* ref : {"F3", "F4", "G3", "G4"}) {
        EXPECT_EQ(got.at(ref).bold, "True") << ref;
        EXPECT_EQ(got.at(ref).horizontal, "right") << ref;
    }
    EXPECT_EQ(got.at("F4").value, "3");
}

TEST_F(ReportsDlgEnv, StklPicturesFitColumnsNotRows) {
    owner->add(6, 6, {1}, "Stückliste", "172=A,24=B,26=F");
    auto& rep = *owner->reports.reports[0];
    // Switches the automatic column format on; the minimum row height set next applies to each
    // written record.
    rep.setAutoForm("1");
    rep._XFMINROWHEIGHT = 40;
    const std::string png = picture();
    writeStkl({{"A", "Kabel", "Sym1", 1, png}, {"A", "Leitung", "", 1}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKL(rep));
    const auto out = readback::openpyxl(pfile("Stueckliste.xlsx"));
    // One picture for two records, because the second has no picture path.
    EXPECT_EQ(readback::lines(out.out, "picture").size(), 1u) << out.out;
    office::Workbook wb;
    ASSERT_TRUE(wb.load(pfile("Stueckliste.xlsx")));
    // A stored width shows that the column was fitted. Both rows below have exactly the minimum
    // height, the one with the picture too.
    EXPECT_TRUE(wb.columnWidth("B").has_value());
    for (long row = 3; row <= 4; ++row) {
        ASSERT_TRUE(wb.rowHeight(row).has_value()) << row;
        EXPECT_DOUBLE_EQ(*wb.rowHeight(row), 40.0) << row;
    }
}

TEST_F(ReportsDlgEnv, StklFilterSkipsRecordsWithoutGaps) {
    owner->add(6, 6, {1}, "Stückliste", "24=B");
    owner->reports.reports[0]->_XAFILTER = {"LEUCHTEN"};
    // The filter looks at INT_UDASET in the record's attributes, again without regard to case.
    // Zwei is dropped and takes no row: Eins stands in row 3, row 4 is blank, Drei is in row 5,
    // and the next free row is 6.
    writeStkl({{"A", "Eins", "", 1, "", reportsDlgAttrs({{"INT_UDASET", "Leuchten"}})},
               {"A", "Zwei", "", 1, "", reportsDlgAttrs({{"INT_UDASET", "Kabel"}})},
               {"B", "Drei", "", 1, "", reportsDlgAttrs({{"INT_UDASET", "leuchten"}})}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKL(*owner->reports.reports[0]));
    office::Workbook wb;
    ASSERT_TRUE(wb.load(pfile("Stueckliste.xlsx")));
    EXPECT_EQ(wb.cellText("B3"), "Eins");
    // The sort group changes from the written record on: one blank row.
    EXPECT_EQ(wb.cellText("B4"), "");
    EXPECT_EQ(wb.cellText("B5"), "Drei");
    EXPECT_EQ(dlg._XILASTROW, 6);
}

TEST_F(ReportsDlgEnv, StklEmptyTableGivesTheHeaderOnly) {
    owner->add(6, 6, {1}, "Stückliste", "24=B");
    writeStkl({});
    ReportsDlgProbe dlg(*owner, 6);
    // An empty table is a success and not an error: the workbook is written and the next free row
    // is still the start row.
    ASSERT_TRUE(dlg.REPSTKL(*owner->reports.reports[0]));
    EXPECT_EQ(dlg._XILASTROW, 3);
    office::Workbook wb;
    ASSERT_TRUE(wb.load(pfile("Stueckliste.xlsx")));
    // The placeholder must be replaced even when no record is written.
    EXPECT_EQ(wb.header().find("$PB$"), std::string::npos) << wb.header();
    EXPECT_EQ(wb.lastRow(), 0);
}

TEST_F(ReportsDlgEnv, StklWithoutTableWritesNothing) {
    owner->add(6, 6, {1}, "Stückliste", "24=B");
    ReportsDlgProbe dlg(*owner, 6);
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg.REPSTKL(*owner->reports.reports[0]));
    // Counts all boxes so far and not a difference, so it relies on the list being empty when the
    // test starts.
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "Stueckliste.xlsx"));
}

TEST_F(ReportsDlgEnv, StklSymbolTagsOnSheetTwo) {
    owner->add(40, 6, {1}, "Stückliste Symbole", "172=A,24=B,26=C", "STKLSYM.xlsx");
    const std::string png = picture();
    // The first record has a picture and a symbol text, the second neither, so their blocks on
    // sheet 2 differ in length.
    writeStkl({{"A", "Kabel", "Sym1", 2, png}, {"A", "Leitung", "", 5}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKL_BMP(*owner->reports.reports[0]));
    const auto out = readback::openpyxl(pfile("Stueckliste_Sym.xlsx"));
    ASSERT_EQ(out.status, 0) << out.out;
    const auto got = cells(out.out, "Daten");
    // The picture by its name: the installation's path does not leave the machine.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"S", oxm_test::stdfs::path(png).filename().string()}, {"T", "Sym1"}, {"Q", "2"}, {"T", "Leitung"}, {"Q", "5"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string row = std::to_string(3 + i);
        // The count comes first because at would throw on a missing cell and hide which row was
        // wrong.
        EXPECT_EQ(got.count("A" + row) ? got.at("A" + row).value : "", expected[i].first) << row;
        EXPECT_EQ(got.count("B" + row) ? got.at("B" + row).value : "", expected[i].second) << row;
    }
    EXPECT_EQ(got.count("A8"), 0u);
    EXPECT_EQ(dlg._XILASTROW, 8);
    // No macro fills the printed sheet: the writer does, a row per record
    // under the headings with its symbol's picture in the workbook, its text
    // and its quantity.
    const auto list = cells(out.out, "Liste");
    EXPECT_EQ(list.at("B5").value, "Sym1");
    EXPECT_EQ(list.at("C5").value, "2");
    EXPECT_EQ(list.at("B6").value, "Leitung");
    EXPECT_EQ(list.at("C6").value, "5");
    // The picture lies over the cell; no file name is written underneath it.
    EXPECT_EQ(list.count("A5"), 0u);
    const auto pictures = readback::lines(out.out, "picture ");
    ASSERT_EQ(pictures.size(), 1u) << out.out;
    // Column A (0), row 5 (4), on the first sheet's drawing.
    EXPECT_NE(pictures[0].find("drawing1.xml 0 4 "), std::string::npos) << pictures[0];
    EXPECT_EQ(readback::lines(out.out, "media ").size(), 1u);
    office::Workbook wb;
    ASSERT_TRUE(wb.load(pfile("Stueckliste_Sym.xlsx")));
    // The row height is asked of the printed sheet, not of the sheet with the tags.
    ASSERT_TRUE(wb.selectSheet(1));
    ASSERT_TRUE(wb.rowHeight(5).has_value());
    // At 96 pixels per inch 40 pixels are 40 * 72 / 96 = 30 points, so the row is at least as high
    // as the picture.
    EXPECT_GE(*wb.rowHeight(5), 30.0);
}

// A symbol whose picture file is gone still gets its row, without a picture.
TEST_F(ReportsDlgEnv, StklSymbolListWithoutItsPictureFile) {
    owner->add(40, 6, {1}, "Stückliste Symbole", "172=A,24=B,26=C", "STKLSYM.xlsx");
    // The path points into the project folder, but the file is not created.
    writeStkl({{"A", "Kabel", "Sym1", 2, pfile("fehlt.bmp")}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKL_BMP(*owner->reports.reports[0]));
    const auto out = readback::openpyxl(pfile("Stueckliste_Sym.xlsx"));
    ASSERT_EQ(out.status, 0) << out.out;
    const auto list = cells(out.out, "Liste");
    EXPECT_EQ(list.at("B5").value, "Sym1");
    EXPECT_EQ(list.at("C5").value, "2");
    EXPECT_TRUE(readback::lines(out.out, "picture ").empty());
}

// ---- bill of materials by board

TEST_F(ReportsDlgEnv, StklUvProductSumsAndBoardTotals) {
    // The list starts at row 5 here, unlike the default of 3, so the expected rows below count
    // from 5.
    owner->add(25, 6, {1}, "Zentralen", "1=A,24=B,26=C,47=D,49=E,25=F,44=G", "STKL.xlsx", 5);
    // Three codes of one product fill rows 5 to 7. Their quantities 2 + 3 + 5 appear once, as 10
    // in C5. The board total adds the values as they stand, 1 + 1 + 1 = 3, without multiplying by
    // the quantities.
    writeUv({{"UV1", "Melder", "P1", 2, 1},
             {"UV1", "Melder", "P2", 3, 1},
             {"UV1", "Melder", "P3", 5, 1},
             {"UV2", "Melder", "P4", 1, 4}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKLUV(*owner->reports.reports[0]));
    const auto out = readback::openpyxl(pfile("Zentralen-Bestueckung.xlsx"));
    ASSERT_EQ(out.status, 0) << out.out;
    const auto got = cells(out.out);
    EXPECT_EQ(got.at("A5").value, "UV1");
    EXPECT_EQ(got.at("B5").value, "Melder");
    EXPECT_EQ(got.at("B5").bold, "True");
    // The product name and its sum stand in the group's first row; the other rows have no cell
    // there.
    EXPECT_EQ(got.count("B6"), 0u);
    EXPECT_EQ(got.at("C5").value, "10");
    EXPECT_EQ(got.at("C5").bold, "True");
    EXPECT_EQ(got.at("C5").horizontal, "right");
    EXPECT_EQ(got.count("C6"), 0u);
    EXPECT_EQ(got.at("D7").value, "P3");
    EXPECT_EQ(got.at("E7").value, "MP3");
    EXPECT_EQ(got.at("G7").bold, "False");
    // The board total two rows after the group, then the next board.
    EXPECT_EQ(got.at("F9").value, "Gesamt");
    EXPECT_EQ(got.at("G9").value, "3");
    EXPECT_EQ(got.at("G9").bold, "True");
    EXPECT_EQ(got.at("A11").value, "UV2");
    EXPECT_EQ(got.at("B11").value, "Melder");
    EXPECT_EQ(got.at("C11").value, "1");
    EXPECT_EQ(got.at("G13").value, "4");
    // Here the last row is the total row itself, whereas REPSTKL leaves the next free row.
    EXPECT_EQ(dlg._XILASTROW, 13);
}

TEST_F(ReportsDlgEnv, StklUvWholeTableKeepsNumericCodesAsTextAndFormatsQuantities) {
    // Product codes of digits only stay texts with their leading zero; the
    // quantities and values take the quantity format, right-aligned.
    owner->add(25, 6, {1}, "Zentralen", "1=A,24=B,26=C,47=D,49=E,25=F,44=G", "STKL.xlsx", 5);
    // Two products on one board: the sum for Melder is 1.5 + 2 = 3.5 in row 5, Sirene follows
    // after one blank row in row 8, and the total 0.25 + 1 + 2 = 3.25 stands in row 10.
    writeUv({{"UV1", "Melder", "0815", 1.5, 0.25}, {"UV1", "Melder", "4711", 2, 1}, {"UV1", "Sirene", "007", 1, 2}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKLUV(*owner->reports.reports[0]));
    const auto out = readback::openpyxl(pfile("Zentralen-Bestueckung.xlsx"));
    ASSERT_EQ(out.status, 0) << out.out;
    std::vector<std::string> body;
    for (const auto& line : readback::lines(out.out, "cell ")) {
        const auto ref = line.substr(5, line.find('|') - 5);
        // Leaves out what stands above the start row. Cutting one character off the reference
        // works for columns A to Z, which is all this list uses.
        if (std::stoi(ref.substr(1)) >= 5) body.push_back(line.substr(5));
    }
    // Whole read-back lines, so a cell too many fails as well as a wrong one. Type s with format @
    // keeps 0815 a text; as a number it would lose its zero.
    const std::vector<std::string> want = {
        "A5|s|UV1|@||True|None|None",           "B5|s|Melder|@||True|None|None",
        "C5|n|3.5|?,??0.00||True|None|right",   "D5|s|0815|@||False|None|None",
        "E5|s|M0815|@||False|None|None",        "F5|s|A0815|@||False|None|None",
        "G5|n|0.25|?,??0.00||False|None|right", "D6|s|4711|@||False|None|None",
        "E6|s|M4711|@||False|None|None",        "F6|s|A4711|@||False|None|None",
        "G6|n|1|?,??0.00||False|None|right",    "B8|s|Sirene|@||True|None|None",
        "C8|n|1|?,??0.00||True|None|right",     "D8|s|007|@||False|None|None",
        "E8|s|M007|@||False|None|None",         "F8|s|A007|@||False|None|None",
        "G8|n|2|?,??0.00||False|None|right",    "F10|s|Gesamt|@||True|None|None",
        "G10|n|3.25|?,??0.00||True|None|right",
    };
    EXPECT_EQ(body, want);
    // The last board's total row is the last row; none follows it.
    EXPECT_EQ(dlg._XILASTROW, 10);
}

TEST_F(ReportsDlgEnv, StklUvWithoutValueColumnHasNoTotals) {
    // Column 44, the value, is left out, so there is nothing to add up and no total row.
    owner->add(25, 6, {1}, "Zentralen", "1=A,24=B,26=C,47=D,25=F", "STKL.xlsx", 5);
    writeUv({{"UV1", "Melder", "P1", 2, 1}, {"UV2", "Melder", "P4", 1, 4}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKLUV(*owner->reports.reports[0]));
    const auto got = cells(readback::openpyxl(pfile("Zentralen-Bestueckung.xlsx")).out);
    // Without a total between them the next board starts three rows below the last record: 5
    // becomes 8.
    EXPECT_EQ(got.at("A8").value, "UV2");
    for (const auto& [ref, cell] : got) EXPECT_NE(cell.value, "Gesamt") << ref;
}

TEST_F(ReportsDlgEnv, StklUvTotalsWithoutLabelColumn) {
    // Column 25 is missing, which is where the word Gesamt would go. The total itself is still
    // written, two rows below the only record.
    owner->add(25, 6, {1}, "Zentralen", "1=A,24=B,44=G", "STKL.xlsx", 5);
    writeUv({{"UV1", "Melder", "P1", 2, 1.5}});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKLUV(*owner->reports.reports[0]));
    const auto got = cells(readback::openpyxl(pfile("Zentralen-Bestueckung.xlsx")).out);
    EXPECT_EQ(got.at("G7").value, "1.5");
    for (const auto& [ref, cell] : got) EXPECT_NE(cell.value, "Gesamt") << ref;
}

TEST_F(ReportsDlgEnv, StklUvEmptyTableTotalsZeroAtStartRow) {
    owner->add(25, 6, {1}, "Zentralen", "1=A,25=F,44=G", "STKL.xlsx", 5);
    writeUv({});
    ReportsDlgProbe dlg(*owner, 6);
    ASSERT_TRUE(dlg.REPSTKLUV(*owner->reports.reports[0]));
    const auto got = cells(readback::openpyxl(pfile("Zentralen-Bestueckung.xlsx")).out);
    // Checked first, so that a missing total ends the test with a clear message instead of an
    // exception from at.
    ASSERT_EQ(got.count("G5"), 1u);
    // With no record the total moves up to the start row, without the usual gap of two rows, and
    // its zero is written out.
    EXPECT_EQ(got.at("G5").value, "0");
    EXPECT_EQ(got.at("F5").value, "Gesamt");
    EXPECT_EQ(dlg._XILASTROW, 5);
}

}  // namespace

namespace {

// ---- board schedule (id 43)

class ReportsDlgBoardSchedule : public ReportsDlgEnv {
protected:
    // The installed functions hold a pointer to this fixture and must be gone before it is
    // destroyed.
    void TearDown() override {
        app::setFileDialogFunctions(nullptr, nullptr);
        ReportsDlgEnv::TearDown();
    }
    // The next file dialog answers `chosen` (empty: cancelled) and records
    // the folder and filter it was opened with.
    void answerFile(const std::string& chosen) {
        // The path is captured by value because the dialog is asked later, after answerFile has
        // returned. The result 1 stands for cancelled and 0 for a chosen file.
        auto answer = [this, chosen](const char* dir, char* filter, char* result) -> std::uint16_t {
            ++dialogs;
            lastDir = dir ? dir : "";
            // Takes the filter up to its first zero character; a missing folder or filter is
            // recorded as empty text.
            lastFilter = filter ? filter : "";
            if (chosen.empty()) return 1;
            std::strcpy(result, chosen.c_str());
            return 0;
        };
        // The two file dialog functions take different parameters. Both hand folder, filter and
        // result to the same answer, so dialogs counts calls of either.
        app::setFileDialogFunctions([answer](app::WindowHandle, const char*, const char* dir, const char*, char* filter,
                                             std::uint32_t, char* result) { return answer(dir, filter, result); },
                                    [answer](app::WindowHandle, std::uint16_t, const char*, const char* dir,
                                             const char*, char* filter, const char*, std::uint32_t,
                                             char* result) { return answer(dir, filter, result); });
    }
    // Puts a template and a format file with the same base name into the master folder and one
    // circuit into GLS.DBF. The format file names B10 as its one cell, which is where line number
    // L7 is expected.
    void boardFiles() {
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Board")));
        ASSERT_TRUE(wb.save((master / "BOARD.xlsx").string()));
        testsupport::writeAll(master / "BOARD.BSF", "[DESCR]\r\nHowMany=1\r\nCell1=B10\r\n");
        const dbf::Structure s = {{"DIST", 'C', 20, 0},
                                  {"LINENR", 'C', 20, 0},
                                  {"VGTYPE", 'N', 3, 0},
                                  {"PHASE", 'N', 1, 0},
                                  {"CONVAL", 'N', 10, 3}};
        dbf::Table t;
        ASSERT_TRUE(t.create(pfile("GLS.DBF"), s, dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DIST", "B1"));
        EXPECT_TRUE(t.putString("LINENR", "L7"));
        EXPECT_TRUE(t.putNumber("PHASE", 1));
        EXPECT_TRUE(t.putNumber("CONVAL", 10));
        EXPECT_TRUE(t.commit());
        t.close();
    }
    int dialogs = 0;
    std::string lastDir, lastFilter;
};

TEST_F(ReportsDlgBoardSchedule, FormatFileIsAskedForInTheMasterDataFolder) {
    EXPECT_EQ(OXREPORTSDIALOG::writerOf(43).writer, "REPINDBS");
    boardFiles();
    ReportsDlgProbe dlg(*owner, 20);
    answerFile("");
    // Cancelling the file dialog gives false and leaves no workbook behind.
    EXPECT_FALSE(dlg.REPINDBS());
    EXPECT_EQ(dialogs, 1);
    // Compared as paths and not as text, so doubled separators make no difference.
    EXPECT_EQ(oxm_test::stdfs::path(lastDir), oxm_test::stdfs::path(app::masterDataDirectory()));
    EXPECT_NE(lastFilter.find("*.BSF"), std::string::npos);
    EXPECT_FALSE(oxm_test::stdfs::exists(pfile("Panel_Schedule.xlsx")));

    // Replaces the cancelling answer. The same dialog object is used again, so a cancelled attempt
    // must not spoil the next one.
    answerFile((master / "BOARD.BSF").string());
    EXPECT_TRUE(dlg.REPINDBS());
    office::Workbook wb;
    ASSERT_TRUE(wb.load(pfile("Panel_Schedule.xlsx")));
    EXPECT_EQ(wb.cellText("B10"), "L7");
}

}  // namespace
