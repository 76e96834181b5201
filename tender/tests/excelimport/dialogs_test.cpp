// The Excel import window, its record status window and the configuration
// dialogs on a position import of a small revision: enabling, the editor
// opened on the import's tables, the configuration kept or dropped, the row
// and column checks and the template files with their folder.
#include "tender/excelimport/excelimportdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "app/ui/errorhandler.h"
#include "app/ui/laterdialog.h"
#include "app/values/oysetup.h"
#include "common/tenderlink.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/excelimport/kxxllvimp.h"
#include "tender/excelimport/xlimpconfdlg.h"
#include "tender/model/kxtables.h"
#include "tender/tests/excelimport/testenv.h"
#include "tender/tests/kxreptable_testutil.h"
#include "testsupport/foldersnapshot.h"

using tamo::tender::EXCELIMPORTDIALOG;
using tamo::tender::IMP;
using tamo::tender::IMPFIELDPTR;
using tamo::tender::KXXLIMP;
using tamo::tender::KXXLLVIMP;
using tamo::tender::XLIMPCONFDIALOG;
using tamo::tender::XLIMPEDITDIALOG;
using tamo::tender::XLIMPNEWDIALOG;

namespace {

namespace gt = tamo::gui::test;
namespace xfs = std::filesystem;

class ExcelImportDlgTest : public excelimport_test::LvImportEnv {
protected:
    // The empty report table is needed for the editor: without KXREPS.DBF its buttons stay
    // disabled, as a test below shows. Both tables have to be there before a dialog is built. The
    // import is opened once here and must report 0.
    void SetUp() override {
        LvImportEnv::SetUp();
        ASSERT_TRUE(tamo::tender::CHECK_KXREVS(in("KXREVS.DBF")));
        ASSERT_TRUE(kxrep_test::writeEmptyReportTable(setup->CPROF()));
        imp = std::make_shared<KXXLLVIMP>();
        imp->INIT();
        ASSERT_EQ(imp->_XSIRC, 0);
    }
    // Clears what a test has left in the test driver, before the base class tears down its
    // project, so that handlers and answers do not reach the next test.
    void TearDown() override {
        gt::reset();
        LvImportEnv::TearDown();
    }
    static bool enabled(tamo::gui::Dialog& d, const char* name) { return d.control(name)->isEnabled(); }
    // Three rows: OK, a warning (no short text), OK.
    void threeRows(EXCELIMPORTDIALOG& d) {
        // The records are read straight into the list and not through the dialog's own button, so
        // MODECONTROLS has to be called for the buttons to follow.
        read(*imp, d.get<tamo::gui::ListView>("LVDATA"), {KXXLIMP::KFIELDKURZTEXT},
             {{{KXXLIMP::KFIELDOZ, "1.1.10"}, {KXXLIMP::KFIELDKURZTEXT, "a"}},
              {{KXXLIMP::KFIELDOZ, "1.1.20"}},
              {{KXXLIMP::KFIELDOZ, "1.1.30"}, {KXXLIMP::KFIELDKURZTEXT, "c"}}});
        d.MODECONTROLS();
    }
    // Replaces the selection by these rows, counted from 1; an empty list clears it. The explicit
    // MODECONTROLS is what updates the buttons.
    static void select(EXCELIMPORTDIALOG& d, const std::vector<int>& rows) {
        auto& lv = d.get<tamo::gui::ListView>("LVDATA");
        lv.deselectAll();
        for (int r : rows) lv.selectItem(r);
        d.MODECONTROLS();
    }
    // The remembered template folder as the ini file holds it; empty as long as none was stored.
    std::string templateSetting() { return tamo::profile::getString(setup->CINIFILE(), "KX PATH", "EXCELIMPORT", ""); }

    // Shared with the dialogs, so a test can look at the fields and rows behind the window it
    // operates.
    std::shared_ptr<KXXLLVIMP> imp;
};

TEST_F(ExcelImportDlgTest, OpeningAndEnablingFollowTheListAndTheSelection) {
    EXCELIMPORTDIALOG d(nullptr, imp);
    EXPECT_EQ(d.caption(), "Excel-Import");
    EXPECT_FALSE(d.get<tamo::gui::CheckBox>("CBREADWARNING").isChecked());
    // Nothing has been read yet, so there is nothing to import or explain, while the editor does
    // not depend on the list.
    EXPECT_FALSE(enabled(d, "PBIMPORT"));
    EXPECT_FALSE(enabled(d, "PBRECINFO"));
    EXPECT_TRUE(enabled(d, "PBLV"));
    EXPECT_TRUE(enabled(d, "PBLVNEW")) << "the title table holds titles";
    threeRows(d);
    EXPECT_TRUE(enabled(d, "PBIMPORT"));
    struct Case {
        std::vector<int> rows;
        bool info;
    };
    // The info button needs exactly one selected row and a record with a message. Row 2 has the
    // warning, so {2} passes, {1} has nothing to tell, and {1, 2} fails for its number of rows.
    // currentRecord depends on the number alone.
    for (const Case& c : std::vector<Case>{{{}, false}, {{1}, false}, {{2}, true}, {{1, 2}, false}, {{2, 3}, false}}) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        select(d, c.rows);
        EXPECT_EQ(enabled(d, "PBRECINFO"), c.info);
        EXPECT_EQ(d.currentRecord().has_value(), c.rows.size() == 1);
    }
}

TEST_F(ExcelImportDlgTest, ImportKeepsTheButtonAndADoubleClickShowsOnlyRecordsWithMessages) {
    EXCELIMPORTDIALOG d(nullptr, imp);
    threeRows(d);
    // The answers are queued before the button is pressed, because the questions come up while the
    // import is still running inside press.
    answerCurrency("EUR");
    gt::queueAnswer(tamo::gui::IDNO);
    d.press("PBIMPORT");
    EXPECT_TRUE(enabled(d, "PBIMPORT"));
    // The box for taking over warnings is not checked, so the second record is left out and keeps
    // the image for not imported.
    EXPECT_EQ(images(d.get<tamo::gui::ListView>("LVDATA")),
              (std::vector<int>{IMP::KIMPORTOK, IMP::KIMPORTNONE, IMP::KIMPORTOK}));
    std::vector<std::string> statusTexts;
    // The handler collects the text and closes the window. The number of texts therefore tells how
    // often the window was opened.
    gt::onDialog("IMPSTATUSDIALOG", [&statusTexts](tamo::gui::Dialog& s) {
        statusTexts.push_back(s.get<tamo::gui::Edit>("MLESTATUS").text());
        s.press("PBOK");
    });
    auto& lv = *d.control("LVDATA");
    select(d, {1});
    d.controlEvent(lv, tamo::gui::Event::DoubleClicked);
    EXPECT_TRUE(statusTexts.empty()) << "an imported OK record has nothing to show";
    select(d, {2});
    d.controlEvent(lv, tamo::gui::Event::DoubleClicked);
    ASSERT_EQ(statusTexts.size(), 1u);
    EXPECT_NE(statusTexts[0].find("Warnung: Kurztext            : leeres Datenfeld."), std::string::npos)
        << statusTexts[0];
}

TEST_F(ExcelImportDlgTest, WarningRecordsTakenOverAndAFailedRecordKeepsItsInfo) {
    EXCELIMPORTDIALOG d(nullptr, imp);
    auto& list = d.get<tamo::gui::ListView>("LVDATA");
    // OK, a warning (no short text), and OK on reading but with a unit too
    // long for the bill, so that its import fails.
    read(*imp, list, {KXXLIMP::KFIELDKURZTEXT, KXXLIMP::KFIELDEINHEIT},
         {{{KXXLIMP::KFIELDOZ, "1.1.10"}, {KXXLIMP::KFIELDKURZTEXT, "a"}, {KXXLIMP::KFIELDEINHEIT, "St"}},
          {{KXXLIMP::KFIELDOZ, "1.1.20"}, {KXXLIMP::KFIELDEINHEIT, "m"}},
          {{KXXLIMP::KFIELDOZ, "1.1.30"}, {KXXLIMP::KFIELDKURZTEXT, "c"}, {KXXLIMP::KFIELDEINHEIT, "Stück"}}});
    d.MODECONTROLS();
    select(d, {3});
    EXPECT_FALSE(enabled(d, "PBRECINFO")) << "OK and not yet imported";
    // This time the record with the warning is to be imported too. The third one is OK on reading
    // and is refused only when its unit is written.
    d.get<tamo::gui::CheckBox>("CBREADWARNING").setChecked(true);
    answerCurrency("EUR");
    gt::queueAnswer(tamo::gui::IDNO);
    // Answers the closing box that gives the number of records not taken over.
    gt::queueAnswer(tamo::gui::IDOK);
    d.press("PBIMPORT");
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().back().text, "Nicht übernommene Datensätze: 1");
    EXPECT_EQ(images(list), (std::vector<int>{IMP::KIMPORTOK, IMP::KIMPORTOK, IMP::KIMPORTERROR}));
    std::vector<std::string> statusTexts;
    gt::onDialog("IMPSTATUSDIALOG", [&statusTexts](tamo::gui::Dialog& s) {
        statusTexts.push_back(s.get<tamo::gui::Edit>("MLESTATUS").text());
        s.press("PBOK");
    });
    // After the import the warning of row 2 is still available although the record was taken over,
    // and row 3 has its error. Row 1 was imported without a message, so its button stays off.
    const struct {
        int row;
        bool info;
    } cases[] = {{1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        select(d, {c.row});
        EXPECT_EQ(enabled(d, "PBRECINFO"), c.info) << c.row;
    }
    select(d, {3});
    d.controlEvent(*d.control("LVDATA"), tamo::gui::Event::DoubleClicked);
    ASSERT_EQ(statusTexts.size(), 1u);
    EXPECT_NE(statusTexts[0].find("Fehler : Einheit             : Der Eintrag ist zu lang"), std::string::npos)
        << statusTexts[0];
}

TEST_F(ExcelImportDlgTest, ReadingNamesTheWorkbookInTheCaption) {
    EXCELIMPORTDIALOG d(nullptr, imp);
    // No workbook reached: nothing between the brackets.
    gt::queueFileAnswer({});
    d.press("PBGETDATA");
    EXPECT_EQ(d.caption(), "Excel-Import <>");
    EXPECT_FALSE(enabled(d, "PBIMPORT"));
    const std::string book = in("Leistungen.xlsx");
    // The workbook is written by a Python script with openpyxl, which gets the path as its
    // argument, so the machine needs both. Two rows with an OZ in column A are enough, since the
    // OZ is the only field configured at the start.
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "ws.append(['1.1.10']); ws.append(['1.1.20'])\n"
        "wb.save(sys.argv[1])\n",
        {book});
    ASSERT_EQ(written.status, 0) << written.out;
    gt::queueFileAnswer({book});
    d.press("PBGETDATA");
    EXPECT_EQ(d.caption(), "Excel-Import <Leistungen.xlsx>");
    // The configured range goes on to row 100, but only the two filled rows become records.
    EXPECT_EQ(d.get<tamo::gui::ListView>("LVDATA").itemCount(), 2);
    EXPECT_TRUE(enabled(d, "PBIMPORT"));
}

TEST_F(ExcelImportDlgTest, TheRegisteredEntryOpensTheWindowOnlyOnAnOpenedImport) {
    // The registered entry opens an import of its own, so the one of the fixture is closed first.
    imp->DESTROY();
    tamo::tender::installExcelImportDialog();
    std::vector<std::string> captions;
    gt::onDialog("EXCELIMPORTDIALOG", [&captions](tamo::gui::Dialog& d) {
        captions.push_back(d.caption());
        d.press("PBCLOSE");
    });
    auto outcome = tamo::app::showLaterDialog("EXCELIMPORTDIALOG", 0, {});
    ASSERT_TRUE(outcome.has_value());
    // Closing the window gives status 2. The import that cannot open its tables below gives -1
    // instead.
    EXPECT_EQ(outcome->status, 2);
    EXPECT_EQ(captions, std::vector<std::string>{"Excel-Import"});
    // Without the project settings the import cannot open its tables.
    xfs::remove(in(tamo::tender::GETKXSET()));
    // Three questions come up when the settings are missing; each is answered with no.
    for (int i = 0; i < 3; ++i) gt::queueAnswer(tamo::gui::IDNO);
    outcome = tamo::app::showLaterDialog("EXCELIMPORTDIALOG", 0, {});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->status, -1);
    // Still one caption: the window was not opened a second time.
    EXPECT_EQ(captions.size(), 1u);
    // The registration would outlast this test, so it is taken back.
    tamo::app::unregisterLaterDialog("EXCELIMPORTDIALOG");
}

TEST_F(ExcelImportDlgTest, StatusWindowShowsEveryLine) {
    for (const auto& [messages, text] : std::vector<std::pair<tamo::tender::IMPMESSAGES, std::string>>{
             {{}, ""}, {{{2, "eins"}, {3, "zwei"}}, "eins\nzwei\n"}}) {
        tamo::tender::IMPSTATUSDIALOG s(nullptr, messages);
        std::string shown = s.get<tamo::gui::Edit>("MLESTATUS").text();
        // The edit may hold its lines with a carriage return, which is removed so that the
        // comparison does not depend on the line ends. Each message ends with a line break, and
        // the numbers 2 and 3 are not part of the text.
        std::erase(shown, '\r');
        EXPECT_EQ(shown, text);
        EXPECT_EQ(s.caption(), "Status");
    }
}

TEST_F(ExcelImportDlgTest, TheUkEditionHidesNewPositionAndMissingListsDisableTheEditor) {
    {
        // The edition matters only while the window is built, so the flag is switched back
        // directly after the constructor and the button stays hidden.
        setup->_XLUK = true;
        EXCELIMPORTDIALOG d(nullptr, imp);
        setup->_XLUK = false;
        EXPECT_FALSE(d.control("PBLVNEW")->isVisible());
        EXPECT_TRUE(d.control("PBLV")->isVisible());
    }
    // Without the report table the editor has nothing to open with. The three answers decline the
    // retry questions that come up while the window is built.
    xfs::remove(xfs::path(setup->CPROF()) / "KXREPS.DBF");
    for (int i = 0; i < 3; ++i) gt::queueAnswer(tamo::gui::IDNO);  // no retry
    EXCELIMPORTDIALOG d(nullptr, imp);
    EXPECT_FALSE(enabled(d, "PBLV"));
    EXPECT_FALSE(enabled(d, "PBLVNEW"));
    // A later refresh must not undo this: the title table does hold titles, which would otherwise
    // enable the button.
    d.MODECONTROLS();
    EXPECT_FALSE(enabled(d, "PBLVNEW")) << "titles do not enable an editor that cannot open";
}

TEST_F(ExcelImportDlgTest, TheEditorOpensOnTheImportsTables) {
    EXCELIMPORTDIALOG d(nullptr, imp);
    // The values are noted while the editor is open, because it is gone once press returns.
    struct Seen {
        bool ownerMode;
        bool sameTable;
        std::string tab;
    };
    std::vector<Seen> seen;
    gt::onDialog("LVDIALOG", [&](tamo::gui::Dialog& dlg) {
        // The cast to a reference throws if another dialog comes under this name, so a wrong type
        // cannot pass unnoticed.
        auto& editor = dynamic_cast<tamo::tender::LVDIALOG&>(dlg);
        // Comparing addresses shows that the editor works on the very LV object of the import and
        // did not open the table a second time.
        seen.push_back({editor.ownerMode(), &editor.OLV() == imp->OLV().get(),
                        editor.get<tamo::gui::TabControl>("TABINPUT").currentPage()});
        editor.PBEND();
    });
    d.press("PBLV");
    d.press("PBLVNEW");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].ownerMode && seen[0].sameTable);
    EXPECT_TRUE(seen[1].ownerMode && seen[1].sameTable);
    // The second button leads to the page for a new position.
    EXPECT_EQ(seen[1].tab, "TABNEW");
}

TEST_F(ExcelImportDlgTest, ConfigurationOkLaysTheListOutAnewCancelRestoresTheFields) {
    EXCELIMPORTDIALOG d(nullptr, imp);
    threeRows(d);
    auto& lv = d.get<tamo::gui::ListView>("LVDATA");
    // Kept as the reference: removing one field must later take away exactly one column.
    const int columns = lv.columnCount();
    // Cancel after removing "Kurztext" and changing the rows.
    gt::onDialog("XLIMPCONFDIALOG", [](tamo::gui::Dialog& c) {
        auto& conf = dynamic_cast<XLIMPCONFDIALOG&>(c);
        conf.get<tamo::gui::ListView>("LVCONF").setCurrentItemNo(2);
        conf.MODECONTROLS();
        conf.press("PBDEL");
        conf.get<tamo::gui::Edit>("SLESTART").setText("5");
        conf.press("PBCANCEL");
    });
    d.press("PBCONF");
    // Cancel brings back the removed field and the start row, and the records already read stay in
    // the list.
    EXPECT_EQ(imp->_XOIMPFIELDS.IHOWMANYFIELDS(), 2);
    EXPECT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(imp->_XSISTARTROW, 1);
    // OK: the list has the new layout and no records.
    gt::onDialog("XLIMPCONFDIALOG", [](tamo::gui::Dialog& c) {
        auto& conf = dynamic_cast<XLIMPCONFDIALOG&>(c);
        conf.get<tamo::gui::ListView>("LVCONF").setCurrentItemNo(2);
        conf.MODECONTROLS();
        conf.press("PBDEL");
        conf.press("PBOK");
    });
    // The second handler has taken the place of the first, so this press goes through the same
    // removal but ends with OK.
    d.press("PBCONF");
    EXPECT_EQ(imp->_XOIMPFIELDS.IHOWMANYFIELDS(), 1);
    // The records were read with the old layout and do not fit the new columns, so the list is
    // emptied. With no records the import button goes off and the caption loses its workbook name.
    EXPECT_EQ(lv.itemCount(), 0);
    EXPECT_EQ(lv.columnCount(), columns - 1);
    EXPECT_FALSE(enabled(d, "PBIMPORT"));
    EXPECT_EQ(d.caption(), "Excel-Import");
}

TEST_F(ExcelImportDlgTest, TheErrorLogIsWrittenAndShown) {
    EXCELIMPORTDIALOG d(nullptr, imp);
    threeRows(d);
    // Older requests are dropped, so the last one below must come from this press.
    tamo::app::clearViewerRequests();
    d.press("PBLOG");
    const std::string log = IMP::logFilePath();
    ASSERT_TRUE(xfs::exists(log));
    const auto text = tamo::fs::readFile(log);
    ASSERT_TRUE(text.has_value());
    // The log names the row of the record with its message; the second record is the one without a
    // short text.
    EXPECT_NE(text->find("Zeile:     2, Warnung: Kurztext"), std::string::npos) << *text;
    ASSERT_FALSE(tamo::app::viewerRequests().empty());
    // The path of the log is the last argument of the viewer call.
    EXPECT_EQ(tamo::app::viewerRequests().back().back(), log);
}

TEST_F(ExcelImportDlgTest, ConfigurationRowsFieldsAndEnabling) {
    XLIMPCONFDIALOG c(nullptr, *imp);
    EXPECT_EQ(c.caption(), "Excel-Import Konfiguration");
    EXPECT_EQ(c.get<tamo::gui::Edit>("SLESTART").text(), "1");
    EXPECT_EQ(c.get<tamo::gui::Edit>("SLESTOP").text(), "100");
    auto& lv = c.get<tamo::gui::ListView>("LVCONF");
    // A new import starts with the OZ alone. It can be edited but not removed, and without a
    // selection neither is possible.
    ASSERT_EQ(lv.itemCount(), 1);
    EXPECT_EQ(lv.currentItemNo(), 1);
    EXPECT_FALSE(enabled(c, "PBDEL")) << "the OZ is compulsory";
    EXPECT_TRUE(enabled(c, "PBEDIT"));
    EXPECT_TRUE(enabled(c, "PBOK"));
    lv.deselectAll();
    c.MODECONTROLS();
    EXPECT_FALSE(enabled(c, "PBEDIT"));
    EXPECT_FALSE(enabled(c, "PBDEL"));

    struct RowCase {
        std::string start, stop;
        bool passes;
    };
    // Both values have to lie in 1 to 9999, and an empty or negative entry fails. They are not
    // compared with each other, so 50 to 10 passes. The last case has to be a valid one, because
    // its values are what PBOK stores below.
    for (const RowCase& r : std::vector<RowCase>{{"0", "100", false},
                                                 {"1", "10000", false},
                                                 {"-5", "100", false},
                                                 {"", "100", false},
                                                 {"1", "", false},
                                                 {"9999", "9999", true},
                                                 {"50", "10", true}}) {
        SCOPED_TRACE(r.start + ".." + r.stop);
        c.get<tamo::gui::Edit>("SLESTART").setText(r.start);
        c.get<tamo::gui::Edit>("SLESTOP").setText(r.stop);
        EXPECT_EQ(c.CHECKINPUT(), r.passes);
        // The error line is cleared again by a valid entry, which the two passing cases at the end
        // show after the failing ones.
        EXPECT_EQ(c.errorLine()->caption(), r.passes ? "" : "Ungültiger Wert (1-9999).");
    }
    c.press("PBOK");
    EXPECT_TRUE(c.isEnded());
    EXPECT_EQ(c.endCode(), 0);
    EXPECT_EQ(imp->_XSISTARTROW, 50);
    EXPECT_EQ(imp->_XSISTOPROW, 10);
}

TEST_F(ExcelImportDlgTest, NewFieldAndColumnChecks) {
    XLIMPCONFDIALOG c(nullptr, *imp);
    // Add "Einheit" in B, then "Kurztext" in C.
    for (const auto& [header, column] :
         std::vector<std::pair<std::string, std::string>>{{"Einheit", "B"}, {"Kurztext", "C"}}) {
        // Clang 14 cannot capture a structured binding; the copies are named alike.
        gt::onDialog("XLIMPNEWDIALOG", [header = header, column = column](tamo::gui::Dialog& n) {
            // The field is looked up by its text, as its place in the list shifts with each field
            // that is already configured.
            auto& lb = n.get<tamo::gui::ListBox>("LBFIELDS");
            for (int i = 1; i <= lb.itemCount(); ++i)
                if (lb.itemText(i) == header) lb.setCurrentItemNo(i);
            n.get<tamo::gui::Edit>("SLECOL").setText(column);
            n.press("PBOK");
        });
        c.press("PBADD");
    }
    auto& lv = c.get<tamo::gui::ListView>("LVCONF");
    ASSERT_EQ(lv.itemCount(), 3);
    // The row just added becomes the current one.
    EXPECT_EQ(lv.currentItemNo(), 3);
    EXPECT_EQ(lv.itemRef(2)->text(IMP::kConfColColumn), "B");
    // Removing "Einheit" puts it back among the free fields in code order.
    lv.setCurrentItemNo(2);
    c.MODECONTROLS();
    ASSERT_TRUE(enabled(c, "PBDEL"));
    c.press("PBDEL");
    EXPECT_EQ(lv.itemCount(), 2);
    // After a removal the row before it becomes current: from row 2 to row 1.
    EXPECT_EQ(lv.currentItemNo(), 1);
    {
        XLIMPNEWDIALOG n(nullptr, *imp);
        std::vector<std::string> offered;
        auto& lb = n.get<tamo::gui::ListBox>("LBFIELDS");
        for (int i = 1; i <= lb.itemCount(); ++i) offered.push_back(lb.itemText(i));
        // "Einheit" is back between "Menge" and "EP" and not at the end. "Kurztext" is missing
        // because it is configured.
        EXPECT_EQ(offered,
                  (std::vector<std::string>{"Langtext", "Menge", "Einheit", "EP", "EP1", "EP2", "EP3", "EP4", "Kosten",
                                            "Material-Code", "Montage [h]", "Montage [m]", "Kostengruppe"}));
        struct ColCase {
            std::string column;
            const char* error;
        };
        // The entry is trimmed before it is checked, so "  " counts as empty and " C " collides
        // with column C. A belongs to the OZ and C to the short text.
        for (const ColCase& k : std::vector<ColCase>{{"", "Es wurde keine Spalte angegeben."},
                                                     {"  ", "Es wurde keine Spalte angegeben."},
                                                     {"A", "Spalte wird bereits verwendet."},
                                                     {" C ", "Spalte wird bereits verwendet."},
                                                     {"D", ""}}) {
            SCOPED_TRACE(k.column);
            n.get<tamo::gui::Edit>("SLECOL").setText(k.column);
            EXPECT_EQ(n.CHECKINPUT(), std::string(k.error).empty());
            EXPECT_EQ(n.errorLine()->caption(), k.error);
        }
    }
    // The column dialog: its own column passes, another field's fails.
    const IMPFIELDPTR shortText = imp->_XOIMPFIELDS.GETFIELDBYCODE(KXXLIMP::KFIELDKURZTEXT);
    {
        // This dialog starts with the field's present column and leaves that one out of the check
        // for duplicates; otherwise OK without a change would be refused.
        XLIMPEDITDIALOG e(nullptr, *imp, shortText);
        EXPECT_EQ(e.get<tamo::gui::Edit>("SLECOL").text(), "C");
        for (const auto& [column, error] : std::vector<std::pair<std::string, std::string>>{
                 {"C", ""}, {"A", "Spalte wird bereits verwendet."}, {"", "Es wurde keine Spalte angegeben."}}) {
            e.get<tamo::gui::Edit>("SLECOL").setText(column);
            EXPECT_EQ(e.CHECKINPUT(), error.empty()) << column;
            EXPECT_EQ(e.errorLine()->caption(), error);
        }
        e.get<tamo::gui::Edit>("SLECOL").setText("F");
        e.press("PBOK");
        EXPECT_EQ(e.endCode(), 0);
    }
    // The field is shared, so the change made by the dialog is visible through the pointer fetched
    // before it.
    EXPECT_EQ(shortText->_XCCOL, "F");
    // Every free field configured: the new-field dialog offers nothing.
    while (imp->_XOFREEFIELDS.IHOWMANYFIELDS() > 0) imp->ADDFIELD(imp->_XOFREEFIELDS.GETFIELDBYINDEX(1));
    XLIMPNEWDIALOG none(nullptr, *imp);
    EXPECT_FALSE(enabled(none, "PBOK"));
}

TEST_F(ExcelImportDlgTest, TemplatesRememberTheirFolder) {
    const xfs::path dir = project / "vorlagen";
    xfs::create_directories(dir);
    XLIMPCONFDIALOG c(nullptr, *imp);
    // The field gets its column before it is added, and REINIT then brings the configuration
    // changed from outside into the open dialog.
    auto field = imp->_XOFREEFIELDS.GETFIELDBYCODE(KXXLIMP::KFIELDMENGE);
    field->_XCCOL = "D";
    imp->ADDFIELD(field);
    c.REINIT();
    c.get<tamo::gui::Edit>("SLESTART").setText("2");
    // A cancelled save stores the rows (its first step) but no folder.
    gt::queueFileAnswer({});
    c.press("PBSAVECONF");
    // The start row was taken over although no file was chosen, while the folder setting is still
    // empty.
    EXPECT_EQ(imp->_XSISTARTROW, 2);
    EXPECT_EQ(templateSetting(), "");
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    const auto& asked = gt::fileRequests().back();
    EXPECT_EQ(asked.kind, "save");
    EXPECT_EQ(asked.caption, "Schablonen-Datei speichern");
    EXPECT_EQ(asked.fileName, "Konfiguration 1.IMP");
    // Without a remembered folder the dialog starts in the project folder.
    EXPECT_EQ(asked.initialDir, project.string() + "/");
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_FALSE(asked.createPrompt);
    EXPECT_EQ(asked.filters,
              (std::vector<std::pair<std::string, std::string>>{{"Excel-Import Schablonen-Datei (IMP)", "*.IMP"}}));
    gt::queueFileAnswer({(dir / "mengen.IMP").string()});
    c.press("PBSAVECONF");
    ASSERT_TRUE(xfs::exists(dir / "mengen.IMP"));
    // The folder of the chosen file is stored, with a slash at its end, and is where the next load
    // begins.
    EXPECT_EQ(templateSetting(), dir.string() + "/");

    // A file that is no configuration keeps the fields; a good one is shown.
    ASSERT_TRUE(tamo::fs::writeFileAtomic((dir / "kaputt.IMP").string(), "[Fields]\r\nHowMany=1\r\n", false));
    // The quantity field is taken out again, so that only loading mengen.IMP can bring it back.
    // The broken file announces one field but contains none.
    imp->DELFIELD(field);
    c.REINIT();
    gt::queueFileAnswer({(dir / "kaputt.IMP").string()});
    c.press("PBLOADCONF");
    EXPECT_EQ(c.errorLine()->caption(), "Fehler in IMP-Datei.");
    // The failed load leaves the OZ as the only field, so the present configuration is not lost to
    // a bad file.
    EXPECT_EQ(imp->_XOIMPFIELDS.IHOWMANYFIELDS(), 1);
    EXPECT_EQ(gt::fileRequests().back().kind, "open");
    EXPECT_EQ(gt::fileRequests().back().caption, "Schablonen-Datei laden");
    EXPECT_EQ(gt::fileRequests().back().initialDir, dir.string() + "/");
    gt::queueFileAnswer({(dir / "mengen.IMP").string()});
    c.press("PBLOADCONF");
    EXPECT_EQ(c.errorLine()->caption(), "");
    // OZ and quantity are back and the start row is 2, as it was when the template was saved. The
    // error line of the failed attempt is empty again.
    EXPECT_EQ(c.get<tamo::gui::ListView>("LVCONF").itemCount(), 2);
    EXPECT_EQ(c.get<tamo::gui::Edit>("SLESTART").text(), "2");
    // A cancelled load keeps the folder.
    gt::queueFileAnswer({});
    c.press("PBLOADCONF");
    EXPECT_EQ(templateSetting(), dir.string() + "/");
}

TEST_F(ExcelImportDlgTest, Screenshots) {
    const xfs::path dir = xfs::path(TAMO_BINARY_DIR) / "screenshots" / "excelimport";
    // Creates the whole path if needed and accepts an existing one. Each window below gets its own
    // block, so one is gone before the next is built.
    xfs::create_directories(dir);
    {
        EXCELIMPORTDIALOG d(nullptr, imp);
        threeRows(d);
        // The row with the warning is selected so that the picture shows the info button enabled.
        select(d, {2});
        d.show();
        EXPECT_TRUE(d.savePng((dir / "ExcelImportWIN.png").string()));
    }
    {
        tamo::tender::IMPSTATUSDIALOG s(nullptr, {{2, "Warnung: Kurztext            : leeres Datenfeld."},
                                                  {2, "Warnung: Menge               : Wert = 0."}});
        s.show();
        EXPECT_TRUE(s.savePng((dir / "ImpStatusWIN.png").string()));
    }
    // The rows above configured the short text in B.
    auto field = imp->_XOFREEFIELDS.GETFIELDBYCODE(KXXLIMP::KFIELDMENGE);
    // Checked before the field is used, since the next line would dereference a null pointer.
    ASSERT_NE(field, nullptr);
    field->_XCCOL = "C";
    imp->ADDFIELD(field);
    {
        // Shows the three fields now configured: OZ, short text and quantity.
        XLIMPCONFDIALOG c(nullptr, *imp);
        c.show();
        EXPECT_TRUE(c.savePng((dir / "XLIMPCONFWIN.png").string()));
    }
    {
        XLIMPNEWDIALOG n(nullptr, *imp);
        n.show();
        EXPECT_TRUE(n.savePng((dir / "XLIMPNEWWIN.png").string()));
    }
    {
        XLIMPEDITDIALOG e(nullptr, *imp, field);
        e.show();
        EXPECT_TRUE(e.savePng((dir / "XLIMPEDITWIN.png").string()));
    }
}

}  // namespace

// Opening and closing the window without reading or importing: a project
// whose tables are at their structure stays byte for byte as it was; an
// index file that is missing is built again, the tables untouched.
TEST_F(ExcelImportDlgTest, OpeningAndClosingLeavesTheProjectAsItWas) {
    // The fixture's import is closed and released first, so that only the window opened through
    // the registered entry touches the project.
    imp->DESTROY();
    imp.reset();
    tamo::tender::installExcelImportDialog();
    int opened = 0;
    gt::onDialog("EXCELIMPORTDIALOG", [&opened](tamo::gui::Dialog& d) {
        ++opened;
        d.press("PBCLOSE");
    });
    struct Case {
        const char* removed;  // an index file gone before the opening, or none
        std::string changes;
    };
    // The first case shows that an intact project does not change, the second that only the
    // missing index comes back, the third that the rebuilt index is left alone at the next
    // opening.
    for (const Case& c : std::vector<Case>{{nullptr, ""}, {"3__KXLVPOS.NTX", " +3__KXLVPOS.NTX"}, {nullptr, ""}}) {
        SCOPED_TRACE(c.removed ? c.removed : "none");
        if (c.removed) {
            ASSERT_TRUE(xfs::remove(in(c.removed)));
        }
        // Taken after the index was removed, so its return counts as an addition and shows up as "
        // +3__KXLVPOS.NTX".
        const auto before = tamo::testsupport::folderSnapshot(project);
        const auto outcome = tamo::app::showLaterDialog("EXCELIMPORTDIALOG", 0, {});
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->status, 2);
        EXPECT_EQ(tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(project)), c.changes);
    }
    // Proves that the window really came up in each of the three cases; an opening that failed
    // early would also leave the folder unchanged.
    EXPECT_EQ(opened, 3);
    tamo::app::unregisterLaterDialog("EXCELIMPORTDIALOG");
}
