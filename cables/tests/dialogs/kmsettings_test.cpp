// The cable-management settings dialog: its three forms, the defaults page,
// the master-data page with the type and dimension dialogs and the
// installation-methods page, against tables read back with the table layer.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <QDialog>
#include <QDir>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include "app/ui/laterdialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "cables/dialogs/kmsettings.h"
#include "cables/tests/enginefixture.h"
#include "cadlink/dispatchtable.h"
#include "data/projnav.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "raceways/dialogs/installmethoddialogs.h"
#include "raceways/installmethods.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

namespace cables_test {
namespace {

namespace gt = tamo::gui::test;
using tamo::cables::KMSETTINGSDIALOG;
using tamo::cables::OXKABELART;
using tamo::cables::OXKABELARTPTR;
using tamo::cables::OXKABELDIM;
using tamo::cables::OXKABELSTAMM;

// One catalogue record for cableTable. Rows that share nr and art become one cable type with
// several dimensions: the four rows of SetUp load as two types, code 1 with three dimensions and
// code 7 with one. The match code stays empty unless a row names it.
struct KRow {
    int nr;
    std::string art, dim;
    double mm = 0, kg = 0;
    std::string match{};
};

// Grabs the dialog's window into the screenshots folder below the build directory. The result of
// the save is not checked, so no test passes or fails on a picture.
void kmShot(const tamo::gui::Dialog& d, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    d.window()->grab().save(QString::fromStdString(dir + "/" + name + ".png"));
}

class KmSettings : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The defaults object backs the stored phase-colour value, which one test presets before
        // the dialog opens and reads back after OK, so it has to exist before a dialog is built.
        setup_->_XODEFAULTS = std::make_unique<app::OYDEFAULTS>(setup_.get());
        tamo::raceways::installInstallationMethods();
        // The dimensions of type 1 are deliberately out of order. The pages must list them as
        // 3X2,5, 3X10, 5X1,5, which compares the numbers in the text: by plain characters 3X10
        // would come before 3X2,5.
        cableTable({{1, "NYM-J", "5X1,5", 10.1, 180},
                    {1, "NYM-J", "3X10", 11.5, 400},
                    {1, "NYM-J", "3X2,5", 9.5, 140},
                    {7, "NYY-J", "4X95", 40.0, 4100}});
        // Three methods for the project itself. Together with the second folder below they cover
        // each case of taking over: B exists in both with different text and height, A and C exist
        // only here, D only there.
        methods(dir_.string(),
                {{"A", "Auf Putz", false, 0.0}, {"B", "Unter Putz", true, 0.3}, {"C", "Kanal", false, 0}});
        sfs::create_directories(dir_ / "other");
        methods((dir_ / "other").string(), {{"B", "Brüstungskanal", true, 1.1}, {"D", "Decke", false, 0}});
    }
    // Puts back what a test leaves in process-wide state: test driver answers and handlers, the
    // registered method dialog, the cable module's links and the workspace pointer. The base class
    // goes last, since it tears down the environment these belong to.
    void TearDown() override {
        gt::reset();
        tamo::app::unregisterLaterDialog("VAPROPDIALOG");
        tamo::cables::resetValinks();
        // One test points this at a local object, so it must not outlive that test.
        app::setWorkspaceSetup(nullptr);
        EngineTest::TearDown();
    }

    // The catalogue lies in the folder that CSOFT2 names, while the INI and ITYPES.DBF lie in the
    // project folder dir_. A test that replaces one of them leaves the other alone.
    std::string cablePath() const { return (sfs::path(setup_->CSOFT2()) / "CABLE.DBF").string(); }
    std::string projectIni() const { return (dir_ / "MVLT.INI").string(); }

    // Replaces the catalogue with exactly these rows, in the order given. An empty list leaves a
    // table that has its structure but no records. The ASSERT ends just this helper, not the
    // calling test, so a failed create is reported and the test goes on.
    void cableTable(const std::vector<KRow>& rows) {
        // The widths matter to later checks: an accepted type name is expected with 50 characters
        // and a dimension text with 25, the lengths of KABEL_ART and KABEL_DIM.
        static const dbf::Structure s = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                         {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                         {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                         {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};
        sfs::remove(cablePath());
        dbf::Table t;
        ASSERT_TRUE(t.create(cablePath(), s, dbf::Share::Exclusive));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("KABEL_NR", r.nr));
            EXPECT_TRUE(t.putString("KABEL_ART", r.art));
            EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(t.putNumber("MM", r.mm));
            EXPECT_TRUE(t.putNumber("KG", r.kg));
            EXPECT_TRUE(t.putString("MATCHCODE", r.match));
            EXPECT_TRUE(t.commit());
        }
        t.close();
    }
    // Rows of CABLE.DBF as "code/type/dimension/mm/kg/match", in file order.
    std::vector<std::string> cableRows() const {
        dbf::Table t;
        EXPECT_TRUE(t.open(cablePath(), dbf::Share::Shared));
        std::vector<std::string> out;
        // Deleted records are not filtered here, unlike in methodRows. Numbers are cut to fixed
        // decimals, so a row reads 1/NYM-J/5X1,5/10.1/180/ and ends in a slash when the match code
        // is empty.
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back(std::to_string(static_cast<int>(t.getNumber("KABEL_NR"))) + "/" +
                          t.getString("KABEL_ART", true) + "/" + t.getString("KABEL_DIM", true) + "/" +
                          num::toText(t.getNumber("MM"), 1) + "/" + num::toText(t.getNumber("KG"), 0) + "/" +
                          t.getString("MATCHCODE", true));
        return out;
    }
    struct M {
        std::string code, text;
        bool useHeight;
        double height;
    };
    static void methods(const std::string& folder, const std::vector<M>& list) {
        // The table is written through the module's own list class, so it has the layout the
        // dialog expects. The zero status is also what a folder without a table gives, as the
        // freshly created second folder shows.
        tamo::raceways::VAS v(folder);
        ASSERT_EQ(v._XSIRC, 0);
        for (const auto& m : list) v.ADDVA(std::make_shared<tamo::raceways::VA>(m.code, m.text, m.useHeight, m.height));
        v.SAVE2DB();
        v.DESTROY();
    }
    // "code/text/height" of ITYPES.DBF in the folder, read with the table layer.
    static std::vector<std::string> methodRows(const std::string& folder) {
        dbf::Table t;
        EXPECT_TRUE(t.open(sfs::path(folder) / "ITYPES.DBF", dbf::Share::Shared));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            std::string row;
            // Field numbers of the table layer start at 1 while the structure vector starts at 0,
            // hence the f - 1.
            for (int f = 1; f <= static_cast<int>(t.structure().size()); ++f) {
                const auto field = t.structure()[f - 1];
                if (!row.empty()) row += "/";
                // Numbers get two decimals whatever their width in the table, so the height 1.1
                // appears as 1.10 in the row text.
                row += field.type == 'C' ? t.getString(f, true) : num::toText(t.getNumber(f), 2);
            }
            out.push_back(row);
        }
        // Sorting frees the callers from the physical record order: rows[0] is the method with the
        // lowest code wherever its record lies.
        std::sort(out.begin(), out.end());
        return out;
    }

    static tamo::gui::Edit& edit(tamo::gui::Dialog& d, const char* name) { return d.get<tamo::gui::Edit>(name); }
    static std::string errorLine(tamo::gui::Dialog& d) { return d.get<tamo::gui::FixedText>("ERRMSG").caption(); }
    static bool enabled(tamo::gui::Dialog& d, const char* name) { return d.get<tamo::gui::Control>(name).isEnabled(); }
    // Reads the displayed cells from top to bottom, so a comparison covers the formatting, the
    // number of rows and their order at once. List items count from 1.
    static std::vector<std::string> column(tamo::gui::Dialog& d, const char* list, const char* col) {
        auto& lv = d.get<tamo::app::OXLV>(list);
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, col));
        return out;
    }
    // Gives an empty string when no item is selected, so a lost selection shows up as a failed
    // comparison instead of a read of item 0.
    static std::string current(tamo::gui::Dialog& d, const char* list, const char* col) {
        auto& lv = d.get<tamo::app::OXLV>(list);
        const int no = lv.currentItemNo();
        return no > 0 ? lv.text(no, col) : std::string();
    }
    static std::string page(KMSETTINGSDIALOG& d) { return d.get<tamo::gui::TabControl>("TABSETTINGS").currentPage(); }
};

// ---------------------------------------------------------------- the three forms

TEST_F(KmSettings, EachFormShowsItsCaptionTabsAndFirstPage) {
    struct Case {
        bool va, masterOnly;
        std::string caption;
        std::vector<std::string> tabs;
        std::string first, shot;
    };
    const Case cases[] = {
        {false, false, "Voreinstellungen Kabelmanagement", {"TABDEF", "TABKABEL"}, "TABDEF", "KMSETTINGSDIALOG"},
        {false, true, "Kabel-Stammdaten", {"TABKABEL"}, "TABKABEL", "KMSETTINGSDIALOG_MASTERDATA"},
        {true, false, "Voreinstellungen Trassenmodell", {"TABVA"}, "TABVA", "KMSETTINGSDIALOG_METHODS"},
    };
    // Set by the two cable forms and compared with the methods form afterwards. The methods case
    // must therefore stay last in the table; placed first, it would be measured against zero.
    int fullWidth = 0, fullOkX = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The handler runs while SHOW has the dialog open, and it must end the dialog itself, here
        // with Cancel. It captures the loop's locals by reference, so it is registered anew in
        // each pass.
        gt::onDialog("KMSETTINGSDIALOG", [&](tamo::gui::Dialog& d) {
            auto& tabs = d.get<tamo::gui::TabControl>("TABSETTINGS");
            std::vector<std::string> names;
            for (int i = 1; i <= tabs.pageCount(); ++i) names.push_back(tabs.pageName(i));
            EXPECT_EQ(names, c.tabs);
            EXPECT_EQ(tabs.currentPage(), c.first);
            EXPECT_EQ(d.caption(), c.caption);
            const int width = d.window()->width(), okX = d.get<tamo::gui::Control>("PBOK").geometry().x;
            if (!c.va) {
                fullWidth = width;
                fullOkX = okX;
            } else {
                // Narrowed, the buttons moved left by the same amount.
                EXPECT_LT(width, fullWidth);
                // For example, a form 200 pixels narrower must have its OK button 200 pixels
                // further left, which keeps the distance to the right edge unchanged.
                EXPECT_EQ(fullWidth - width, fullOkX - okX);
            }
            kmShot(d, c.shot);
            d.press("PBCANCEL");
        });
        KMSETTINGSDIALOG d(nullptr, false, c.va, c.masterOnly);
        // 2 is the constructor's status when the data could be opened; the next test covers the -1
        // of a failure. The end code 2 checked after SHOW is a different value, the one Cancel
        // produces.
        ASSERT_EQ(d._XSIRC, 2);
        d.SHOW();
        EXPECT_EQ(d.endCode(), 2);
        EXPECT_EQ(d.statusToSend(), "CANCEL");
    }
}

TEST_F(KmSettings, DataThatCannotBeOpenedGivesMinusOneAndNoPages) {
    for (bool va : {false, true}) {
        SCOPED_TRACE(va);
        if (va) {
            // Removing the file alone would not force the error, because a folder without a method
            // table is accepted by the list class. A directory under the table's name makes the
            // open itself fail.
            sfs::remove(dir_ / "ITYPES.DBF");
            sfs::create_directory(dir_ / "ITYPES.DBF");
        } else {
            // For the catalogue a missing file is enough to fail.
            sfs::remove(cablePath());
        }
        // The table layer's offers to retry are declined.
        for (int i = 0; i < 4; ++i) gt::queueAnswer(tamo::gui::IDNO);
        KMSETTINGSDIALOG d(nullptr, true, va);
        EXPECT_EQ(d._XSIRC, -1);
        // The constructor stops before it adds a page, so callers have to look at the status
        // before they use the page pointers.
        EXPECT_EQ(d.get<tamo::gui::TabControl>("TABSETTINGS").pageCount(), 0);
    }
    // The dialogs are constructed but never shown, and a failed open must not bring up another
    // dialog by itself.
    EXPECT_TRUE(gt::shownDialogs().empty());
}

// ---------------------------------------------------------------- defaults page

TEST_F(KmSettings, FactorsAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        std::string value;
        bool ok;
    };
    // Both ends of the range count as valid: 0 and 999.999 pass while 1000 and -1 do not. Text and
    // an empty field are refused too, rather than read as zero.
    const Case cases[] = {{"0", true}, {"999.999", true}, {"1000", false}, {"-1", false}, {"abc", false}, {"", false}};
    for (const char* field : {"SLEFACTORAUTO", "SLEFACTORTR"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(field) + " " + c.value);
            // Starting each case without the INI lets the later check for the file's existence
            // prove that a refused value wrote nothing, neither the other factor nor the switches.
            sfs::remove(projectIni());
            KMSETTINGSDIALOG d(nullptr, false, false);
            auto& def = *d._XOTABDEF();
            edit(def, field).setText(c.value);
            // Leaves the defaults page before OK, so the refused cases show that the dialog
            // returns to the page holding the wrong field. Without this step the page check would
            // pass trivially.
            d.get<tamo::gui::TabControl>("TABSETTINGS").selectPage("TABKABEL");
            d.PBOK();
            EXPECT_EQ(d.isEnded(), c.ok);
            if (c.ok) {
                // The text is stored as typed, 999.999 and not a reformatted number. The fallback
                // x could not be mistaken for a stored value.
                EXPECT_EQ(profile::getString(projectIni(), "OXCM",
                                             field == std::string("SLEFACTORAUTO") ? "FACTORAUTO" : "FACTORTR", "x"),
                          c.value);
            } else {
                EXPECT_EQ(errorLine(def), "Ungültiger Wert für Faktor (0 - 999.999).");
                EXPECT_EQ(page(d), "TABDEF");
                EXPECT_FALSE(sfs::exists(projectIni()));
            }
        }
    }
}

TEST_F(KmSettings, OkWritesTheSwitchesAsOneAndZeroAndKeepsThePhaseColours) {
    // -1 stands for no stored phase-colour value and 0 for a stored one. OK must leave 1 in the
    // first pass and keep the 0 in the second.
    for (double stored : {-1.0, 0.0}) {
        SCOPED_TRACE(stored);
        // Written in each pass, because the OK of the first pass stores 0 here and the second
        // would otherwise open with the box unchecked.
        EXPECT_TRUE(profile::writeString(projectIni(), "OXCM", "ORTHO", "1"));
        if (stored >= 0) setup_->_XODEFAULTS->SETDEFAULT("OXCM_PHASE_COLORS", Value(stored));
        KMSETTINGSDIALOG d(nullptr, false, false);
        auto& def = *d._XOTABDEF();
        EXPECT_EQ(edit(def, "SLEFACTORAUTO").text(), "1.0");
        EXPECT_TRUE(def.get<tamo::gui::Button>("CBORTHO").isChecked());
        EXPECT_TRUE(def.get<tamo::gui::Button>("CBOB3").isChecked());
        // The box is hidden, yet OK still carries its value over. That is why the stored value is
        // checked although the user cannot change it on this page.
        EXPECT_FALSE(def.get<tamo::gui::Control>("CBPHASECOLORS").isVisible());
        def.get<tamo::gui::Button>("CBORTHO").setChecked(false);
        def.get<tamo::gui::Button>("CBSWADR").setChecked(true);
        edit(def, "SLEFACTORTR").setText("1.25");
        d.PBOK();
        ASSERT_TRUE(d.isEnded());
        // Drops the profile layer's cached contents, so the checks below read what really reached
        // the file.
        profile::clearCache();
        EXPECT_EQ(profile::getString(projectIni(), "OXCM", "FACTORAUTO", ""), "1.0");
        EXPECT_EQ(profile::getString(projectIni(), "OXCM", "FACTORTR", ""), "1.25");
        EXPECT_EQ(profile::getString(projectIni(), "OXCM", "ORTHO", ""), "0");
        EXPECT_EQ(profile::getString(projectIni(), "OXCM", "OB3DISPLAY", ""), "1");
        EXPECT_EQ(profile::getString(projectIni(), "OXCM", "SWADR", ""), "1");
        const Value v = setup_->_XODEFAULTS->GETDEFAULT("OXCM_PHASE_COLORS", Value(5.0));
        // The fallbacks 5 and -9 differ from both expected results, so a value that was never
        // stored, or is not a number, fails the check.
        EXPECT_EQ(v.numberOr(-9), stored < 0 ? 1.0 : 0.0);
    }
}

// ---------------------------------------------------------------- saving and discarding

TEST_F(KmSettings, OkWithoutChangesLeavesTheCatalogueAndCancelLeavesBothTables) {
    // The whole file is compared byte by byte, so a rewrite that changes anything fails, even
    // where the rows would read back the same.
    const std::string cable = tamo::testsupport::readAll(cablePath());
    {
        KMSETTINGSDIALOG d(nullptr, false, false, true);
        d.PBOK();
        EXPECT_TRUE(d.isEnded());
    }
    EXPECT_EQ(tamo::testsupport::readAll(cablePath()), cable);
    {
        KMSETTINGSDIALOG d(nullptr, false, false, true);
        gt::queueAnswer(tamo::gui::IDYES);
        d._XOTABKABEL()->PBARTDEL();
        // Makes sure the deletion really left something to save. Otherwise the unchanged file
        // after Cancel would prove nothing.
        ASSERT_TRUE(d._XOTABKABEL()->_XLSAVE);
        d.PBCANCEL();
    }
    EXPECT_EQ(tamo::testsupport::readAll(cablePath()), cable);
    const std::string itypes = tamo::testsupport::readAll((dir_ / "ITYPES.DBF").string());
    {
        // The methods table gets the same treatment: the deletion is confirmed and lives in the
        // page's list, and Cancel drops it before the file is touched.
        KMSETTINGSDIALOG d(nullptr, false, true);
        gt::queueAnswer(tamo::gui::IDYES);
        d._XOTABVA()->PBDEL();
        d.PBCANCEL();
    }
    EXPECT_EQ(tamo::testsupport::readAll((dir_ / "ITYPES.DBF").string()), itypes);
}

TEST_F(KmSettings, MethodsOkAlwaysRewritesTheTable) {
    KMSETTINGSDIALOG d(nullptr, false, true);
    {
        // Someone else changes a method while the dialog is open.
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "ITYPES.DBF", dbf::Share::Shared));
        t.goTop();
        // The table is open in shared mode here, so the record is locked before it is changed and
        // released after the commit.
        ASSERT_TRUE(t.rlock());
        EXPECT_TRUE(t.putString(2, "Fremd"));
        EXPECT_TRUE(t.commit());
        t.unlock();
    }
    // The dialog loaded its list before the foreign change and nothing was edited in it. OK still
    // writes that list, so Fremd gives way to Auf Putz. The catalogue behaves differently: without
    // changes OK leaves it as it is.
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    // The dialog object is still alive at this point, so its cleanup is run by hand before the
    // table is opened again.
    d.CLEANUP();
    const auto rows = methodRows(dir_.string());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 10), "A/Auf Putz");
}

TEST_F(KmSettings, AFailedSaveKeepsTheDialogOnTheMasterDataPage) {
    const std::string before = tamo::testsupport::readAll(cablePath());
    KMSETTINGSDIALOG d(nullptr, false, false, false);
    ASSERT_EQ(d._XSIRC, 2);
    // A confirmed deletion is needed first, since OK without changes leaves the catalogue alone
    // and would never meet the lock.
    gt::queueAnswer(tamo::gui::IDYES);
    d._XOTABKABEL()->PBDIMDEL();
    // Another process holds the catalogue while OK saves.
    int toChild[2], toParent[2];
    // Two pipes keep the processes in step: through toParent the child reports that it holds the
    // table, through toChild the parent tells it to let go.
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t holder = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        dbf::Table t;
        // Success and failure send different letters, so the parent can tell a held table from a
        // child that could not open it and tested nothing.
        const char ok = t.open(cablePath(), dbf::Share::Exclusive) ? 'o' : 'e';
        (void)!::write(toParent[1], &ok, 1);
        char x;
        (void)!::read(toChild[0], &x, 1);
        // Leaves without running the destructors and exit handlers copied from the parent, so the
        // child neither tears down the fixture nor goes on with the test run.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has reported. Without this wait OK could save before the table is
    // held, and the expected failure would not occur.
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'o');
    // No retry; then the error box of the failed save.
    gt::queueAnswer(tamo::gui::IDNO);
    gt::queueAnswer(tamo::gui::IDOK);
    // The two answers are taken in the order they were queued: No for the retry, OK for the error
    // box. The holder is released and waited for before the file is read again, so the lock is
    // gone by then.
    d.PBOK();
    (void)!::write(toChild[1], "x", 1);
    ::waitpid(holder, nullptr, 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(page(d), "TABKABEL");
    EXPECT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(tamo::testsupport::readAll(cablePath()), before);
}

// ---------------------------------------------------------------- type dialog

class KmPage : public tamo::cables::KABELSTAMMOWNER {
public:
    // A minimal owner that lets the two property dialogs run without the settings dialog around
    // them. The plain pointer handed out here stays owned by the unique_ptr, so the owner is
    // declared before the dialogs and outlives them.
    OXKABELSTAMM* OKABELSTAMM() const override { return stamm.get(); }
    OXKABELARTPTR OKABELART() const override { return art; }
    std::unique_ptr<OXKABELSTAMM> stamm;
    OXKABELARTPTR art;
};

TEST_F(KmSettings, TypeDialogChecksCodeAndName) {
    KmPage owner;
    owner.stamm = std::make_unique<OXKABELSTAMM>();
    owner.stamm->INIT();
    // The four table rows are grouped by type, so two entries result. They are ordered by code,
    // which makes index 1 the type with code 7.
    ASSERT_EQ(owner.stamm->_XAKABELARTEN.size(), 2u);
    const OXKABELARTPTR nyy = owner.stamm->_XAKABELARTEN[1];
    struct Case {
        bool existing;
        std::string code, name, message;
    };
    const std::string badCode = "Ungültiger Wert für Code (1-999).";
    // The limits are tried from both sides: 999 passes, 0 and 1000 do not, and 12a is refused
    // instead of being read as 12. An existing type may keep its own code 7 but not take the 1 of
    // another. A name of blanks counts as none.
    const Case cases[] = {
        {false, "0", "X", badCode},
        {false, "1000", "X", badCode},
        {false, "-5", "X", badCode},
        {false, "12a", "X", badCode},
        {false, "", "X", badCode},
        {false, "999", "X", ""},
        {false, "1", "X", "Dieser Kabel-Code ist bereits vergeben."},
        {true, "1", "X", "Dieser Kabel-Code ist bereits vergeben."},
        {true, "7", "X", ""},
        {false, "5", "   ", "Es wurde keine Kabel-Art angegeben."},
        {false, "5", std::string(60, 'L'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code + "|" + c.name);
        // An existing type is edited as a copy, so the catalogue in owner stays the same for each
        // case. Code 7 must still pass, so the duplicate check cannot rest on the edited object
        // being the very one in the list.
        OXKABELARTPTR type = c.existing ? std::make_shared<OXKABELART>(*nyy) : OXKABELART::INIT();
        // Kept to show that a refused OK writes neither field: both inputs have to pass before the
        // type is changed.
        const OXKABELART before = *type;
        tamo::cables::OXKABELPROPDIALOG d(nullptr, owner, false, type);
        if (c.existing) {
            EXPECT_EQ(edit(d, "SLEKABEL_NR").text(), "7");
        }
        EXPECT_FALSE(d.get<tamo::gui::Control>("PBSELECT").isVisible());
        edit(d, "SLEKABEL_NR").setText(c.code);
        edit(d, "SLEKABEL_ART").setText(c.name);
        d.PBOK();
        EXPECT_EQ(d.isEnded(), c.message.empty());
        EXPECT_EQ(errorLine(d), c.message);
        if (!c.message.empty()) {
            EXPECT_EQ(type->_XIKABEL_NR, before._XIKABEL_NR);
            EXPECT_EQ(type->_XCKABEL_ART, before._XCKABEL_ART);
        } else {
            EXPECT_EQ(type->_XIKABEL_NR, std::stoi(c.code));
            // Names always end up at the field's width: X is padded with blanks and the 60 letters
            // are cut, each to 50 characters.
            EXPECT_EQ(type->_XCKABEL_ART.size(), 50u);
        }
    }
}

TEST_F(KmSettings, EnglishEditionsOfferTheAmtechCategories) {
    setup_->_XLUK = true;
    std::ofstream(sfs::path(setup_->CSOFT2()) / "AMTECH.INI", std::ios::binary)
        << "[CABLE]\r\nHowMany=2\r\nItem1=PVC/SWA/PVC\r\nItem1ID=12\r\nItem2=LSF Singles\r\nItem2ID=7\r\n";
    KmPage owner;
    owner.stamm = std::make_unique<OXKABELSTAMM>();
    owner.stamm->INIT();
    struct Case {
        std::string stored, shown, after;
    };
    // A stored code is looked up among the ids, so 7 finds the second category. The unknown 99
    // falls back to the entry for none, and OK then clears the stored code instead of keeping it.
    const Case cases[] = {{"7", "LSF Singles", "7"}, {"99", "<ohne>", ""}, {"", "<ohne>", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto type = std::make_shared<OXKABELART>(*owner.stamm->_XAKABELARTEN[0]);
        type->_XCMATCHCODE = c.stored;
        tamo::cables::OXKABELPROPDIALOG d(nullptr, owner, false, type);
        auto& cb = d.get<tamo::gui::ComboBox>("LBCABLE");
        // Two categories from the file plus the entry for none.
        EXPECT_EQ(cb.itemCount(), 3);
        EXPECT_EQ(cb.currentText(), c.shown);
        if (c.stored == "7") kmShot(d, "OXKABELPROPDIALOG");
        d.PBOK();
        EXPECT_EQ(type->_XCMATCHCODE, c.after);
    }
    // The picker: a click chooses; the code's number picks the preselection.
    tamo::cables::AMTECHSELECTCABLEDIALOG pick(nullptr, false, "007");
    auto& lb = pick.get<tamo::gui::ListBox>("LBCABLE");
    // The code is matched by its number: 007 selects the entry whose id is 7, although the texts
    // differ.
    EXPECT_EQ(lb.currentItemNo(), 2);
    kmShot(pick, "AMTECHSELECTCABLEDIALOG");
    lb.setCurrentItemNo(1);
    // Setting the item is followed by the event a click would send; it is this event that ends the
    // picker and takes over the id, 12 for the first entry.
    pick.controlEvent(lb, tamo::gui::Event::SelectionChanged);
    EXPECT_TRUE(pick.isEnded());
    EXPECT_EQ(pick._XCCODE, "12");
    // A count beyond the categories: those present, and a message naming file and entry.
    std::ofstream(sfs::path(setup_->CSOFT2()) / "AMTECH.INI", std::ios::binary)
        << "[CABLE]\r\nHowMany=2000000000\r\nItem1=PVC/SWA/PVC\r\nItem1ID=12\r\nItem2ID=7\r\n";
    // The file was rewritten behind the profile layer's back, so the cache is emptied; otherwise
    // the two earlier categories could still be returned.
    tamo::profile::clearCache();
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    // Boxes are counted relative to this point. One additional box for a count of two billion
    // shows that reading stops at the first incomplete entry instead of complaining about each
    // one.
    const auto shown = tamo::gui::test::shownBoxes().size();
    EXPECT_EQ(tamo::cables::amtechCableEntries().size(), 1u);
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), shown + 1);
    EXPECT_NE(tamo::gui::test::shownBoxes().back().text.find("AMTECH.INI: [CABLE] Item2"), std::string::npos)
        << tamo::gui::test::shownBoxes().back().text;
    // Without entries there is nothing to confirm.
    sfs::remove(sfs::path(setup_->CSOFT2()) / "AMTECH.INI");
    tamo::cables::AMTECHSELECTCABLEDIALOG empty(nullptr, false, "");
    EXPECT_FALSE(enabled(empty, "PBOK"));
}

// ---------------------------------------------------------------- dimension dialog

TEST_F(KmSettings, DimensionDialogChecksEveryField) {
    KmPage owner;
    owner.stamm = std::make_unique<OXKABELSTAMM>();
    owner.stamm->INIT();
    owner.art = owner.stamm->_XAKABELARTEN[0];  // NYM-J with 3X2,5 3X10 5X1,5
    struct Case {
        std::string text, mm, kg, kwh, fill, message;
    };
    // Empty number fields are allowed and become 0. Each limit is tried on its own with the other
    // fields empty, so the message must name that field. Blanks around 3X10 do not hide the
    // duplicate, and 4X95 is free here because it belongs to the other type.
    const Case cases[] = {
        {"  ", "", "", "", "", "Es wurde keine Dimension angegeben."},
        {"3X10", "", "", "", "", "Diese Dimension ist bereits definiert."},
        {" 3X10 ", "", "", "", "", "Diese Dimension ist bereits definiert."},
        {"4X95", "999.9", "99999", "99.99", "9999999.99", ""},
        {"4X95", "1000", "", "", "", "Ungültiger Wert für Durchmesser (0.0 - 999.9)."},
        {"4X95", "", "100000", "", "", "Ungültiger Wert für Gewicht (0 - 99999)."},
        {"4X95", "", "-3", "", "", "Ungültiger Wert für Gewicht (0 - 99999)."},
        {"4X95", "", "", "100", "", "Ungültiger Wert für Brandlast (0.0 - 99.99)."},
        {"4X95", "", "", "", "10000000", "Ungültiger Wert für Füllfactor (0.0 - 9999999.99)."},
        {"4X95", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + "|" + c.mm + "|" + c.kg + "|" + c.kwh + "|" + c.fill);
        auto dim = OXKABELDIM::INIT();
        // A marker value: after a refused OK it must still be 3.0, while an accepted empty field
        // turns it into 0.0.
        dim->_XFMM = 3.0;
        tamo::cables::OXKABELDIMPROPDIALOG d(nullptr, owner, false, dim);
        EXPECT_EQ(edit(d, "SLEMM").text(), "3.0");
        edit(d, "SLEKABEL_DIM").setText(c.text);
        edit(d, "SLEMM").setText(c.mm);
        edit(d, "SLEKG").setText(c.kg);
        edit(d, "SLEKWHJEM").setText(c.kwh);
        edit(d, "SLEFILLFACT").setText(c.fill);
        d.PBOK();
        EXPECT_EQ(errorLine(d), c.message);
        EXPECT_EQ(d.isEnded(), c.message.empty());
        if (c.message.empty()) {
            // Four characters and 21 blanks make the 25 of the table field.
            EXPECT_EQ(dim->_XCKABEL_DIM, "4X95" + std::string(21, ' '));
            EXPECT_EQ(dim->_XFMM, c.mm.empty() ? 0.0 : 999.9);
            EXPECT_EQ(dim->_XFFILLFACT, c.fill.empty() ? 0.0 : 9999999.99);
        } else {
            EXPECT_EQ(dim->_XFMM, 3.0);
        }
    }
    // An existing dimension keeps its own text; the same text in another type passes.
    const auto own = owner.art->_XAKABELDIMS[1];
    own->_XFMM = 12.345;
    tamo::cables::OXKABELDIMPROPDIALOG same(nullptr, owner, false, own);
    kmShot(same, "OXKABELDIMPROPDIALOG");
    same.PBOK();
    EXPECT_TRUE(same.isEnded());
    // The field shows one decimal, so OK takes over what was displayed: 12.345 becomes 12.3 even
    // though nothing was typed.
    EXPECT_DOUBLE_EQ(own->_XFMM, 12.3);
    // The owner now points to the type that has just 4X95, so 3X10 is unused there. Dimension
    // texts have to be unique within one type, not across the catalogue.
    owner.art = owner.stamm->_XAKABELARTEN[1];
    auto fresh = OXKABELDIM::INIT();
    tamo::cables::OXKABELDIMPROPDIALOG other(nullptr, owner, false, fresh);
    edit(other, "SLEKABEL_DIM").setText("3X10");
    other.PBOK();
    EXPECT_TRUE(other.isEnded());
}

TEST_F(KmSettings, EditionsChooseTheDimensionFields) {
    KmPage owner;
    owner.stamm = std::make_unique<OXKABELSTAMM>();
    owner.stamm->INIT();
    owner.art = owner.stamm->_XAKABELARTEN[0];
    struct Case {
        bool uk, us;
        bool kwh, fill;
        std::string mm, kg, shownMm;
    };
    // With both flags set the US settings win: the fill factor that the UK edition shows
    // disappears again. The diameter is not converted, it just gets three decimals and other units
    // in the caption, 9.5 becoming 9.500.
    const Case cases[] = {
        {false, false, true, false, "Durchmesser [mm]:", "Gewicht [kg/km]:", "9.5"},
        {true, false, true, true, "Durchmesser [mm]:", "Gewicht [kg/km]:", "9.5"},
        {true, true, false, false, "Durchmesser [inch]:", "Gewicht [lbs/Mft]:", "9.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.uk) + std::to_string(c.us));
        setup_->_XLUK = c.uk;
        setup_->_XLUS = c.us;
        tamo::cables::OXKABELDIMPROPDIALOG d(nullptr, owner, false, owner.art->_XAKABELDIMS[0]);
        // Called by hand because the dialog is never run through SHOW in this test.
        d.postShow();
        EXPECT_EQ(d.get<tamo::gui::Control>("SLEKWHJEM").isVisible(), c.kwh);
        EXPECT_EQ(d.get<tamo::gui::Control>("SLEFILLFACT").isVisible(), c.fill);
        EXPECT_EQ(d.get<tamo::gui::Control>("FTMM").caption(), c.mm);
        EXPECT_EQ(d.get<tamo::gui::Control>("FTKG").caption(), c.kg);
        EXPECT_EQ(edit(d, "SLEMM").text(), c.shownMm);
    }
}

// ---------------------------------------------------------------- master-data page

TEST_F(KmSettings, MasterDataPageSelectsEnablesAndDeletes) {
    {
        KMSETTINGSDIALOG d(nullptr, false, false, true);
        auto& p = *d._XOTABKABEL();
        // Codes are displayed with three digits, so 1 appears as 001. The page opens with the last
        // type selected, and its last dimension with it.
        EXPECT_EQ(column(p, "LVKABELART", "KABEL_NR"), (std::vector<std::string>{"001", "007"}));
        EXPECT_EQ(current(p, "LVKABELART", "KABEL_NR"), "007");
        EXPECT_EQ(current(p, "LVKABELDIM", "KABEL_DIM"), "4X95");
        p.get<tamo::app::OXLV>("LVKABELART").setCurrentItemNo(1);
        // Setting the item from code is followed by an explicit notification. This call refills
        // the dimension list for the newly selected type.
        p.LISTVIEWITEMCHANGED("LVKABELART");
        EXPECT_EQ(column(p, "LVKABELDIM", "KABEL_DIM"), (std::vector<std::string>{"3X2,5", "3X10", "5X1,5"}));
        EXPECT_EQ(current(p, "LVKABELDIM", "KABEL_DIM"), "5X1,5");
        // The first dimension: its follower is selected next.
        p.get<tamo::app::OXLV>("LVKABELDIM").setCurrentItemNo(1);
        p.LISTVIEWITEMCHANGED("LVKABELDIM");
        gt::queueAnswer(tamo::gui::IDYES);
        p.PBDIMDEL();
        EXPECT_EQ(current(p, "LVKABELDIM", "KABEL_DIM"), "3X10");
        // The first type: its follower; the last one: the list empties.
        gt::queueAnswer(tamo::gui::IDYES);
        p.get<tamo::app::OXLV>("LVKABELART").setCurrentItemNo(1);
        p.LISTVIEWITEMCHANGED("LVKABELART");
        p.PBARTDEL();
        EXPECT_EQ(current(p, "LVKABELART", "KABEL_NR"), "007");
        // Declining leaves the type in place. An answer is queued before each deletion because
        // each one asks first, which adds up to the four boxes counted below.
        gt::queueAnswer(tamo::gui::IDNO);
        p.PBARTDEL();
        EXPECT_EQ(p.get<tamo::app::OXLV>("LVKABELART").itemCount(), 1);
        gt::queueAnswer(tamo::gui::IDYES);
        p.PBARTDEL();
        EXPECT_EQ(p.get<tamo::app::OXLV>("LVKABELART").itemCount(), 0);
        EXPECT_EQ(p.get<tamo::app::OXLV>("LVKABELDIM").itemCount(), 0);
        // With no types left a new one can still be added, but a dimension cannot, since it needs
        // a type to belong to.
        EXPECT_TRUE(enabled(p, "PBARTNEW"));
        for (const char* b : {"PBARTEDIT", "PBARTDEL", "PBDIMNEW", "PBDIMEDIT", "PBDIMDEL"})
            EXPECT_FALSE(enabled(p, b)) << b;
        ASSERT_EQ(gt::shownBoxes().size(), 4u);
        EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie diese Dimensionierung wirklich löschen ?");
        EXPECT_EQ(gt::shownBoxes()[1].text, "Wollen Sie diese Kabel-Art wirklich löschen ?");
    }
    {
        // Deleting a type other than the first selects the one before it.
        KMSETTINGSDIALOG d(nullptr, false, false, true);
        auto& p = *d._XOTABKABEL();
        gt::queueAnswer(tamo::gui::IDYES);
        p.PBARTDEL();
        EXPECT_EQ(current(p, "LVKABELART", "KABEL_NR"), "001");
    }
    {
        KMSETTINGSDIALOG d(nullptr, false, false, true);
        auto& p = *d._XOTABKABEL();
        tamo::app::OXDSETUP ws((dir_ / "ws.ini").string());
        ws._XLACTIVE = true;
        app::setWorkspaceSetup(&ws);
        // The notification makes the page work out its buttons again, now with an active
        // workspace. The lists still fill, so the data can be viewed, but all six editing buttons
        // are off.
        p.LISTVIEWITEMCHANGED("LVKABELART");
        EXPECT_EQ(p.get<tamo::app::OXLV>("LVKABELDIM").itemCount(), 1);
        for (const char* b : {"PBARTNEW", "PBARTEDIT", "PBARTDEL", "PBDIMNEW", "PBDIMEDIT", "PBDIMDEL"})
            EXPECT_FALSE(enabled(p, b)) << b;
        // The local setup is destroyed before the dialog at the end of this block, so the global
        // pointer must be cleared first.
        app::setWorkspaceSetup(nullptr);
    }
}

// Of three types, deleting the first selects its follower (not the last
// row), deleting the last the one before it.
TEST_F(KmSettings, DeletingTheFirstOfThreeTypesSelectsItsFollower) {
    // Three types are needed here: with two, the follower of the first is also the last row, and
    // the two rules could not be told apart.
    cableTable({{1, "NYM-J", "3X1,5", 8.0, 120}, {4, "NYCWY", "4X16", 20.0, 900}, {7, "NYY-J", "4X95", 40.0, 4100}});
    KMSETTINGSDIALOG d(nullptr, false, false, true);
    auto& p = *d._XOTABKABEL();
    auto& types = p.get<tamo::app::OXLV>("LVKABELART");
    ASSERT_EQ(column(p, "LVKABELART", "KABEL_NR"), (std::vector<std::string>{"001", "004", "007"}));
    types.setCurrentItemNo(1);
    p.LISTVIEWITEMCHANGED("LVKABELART");
    gt::queueAnswer(tamo::gui::IDYES);
    p.PBARTDEL();
    EXPECT_EQ(column(p, "LVKABELART", "KABEL_NR"), (std::vector<std::string>{"004", "007"}));
    EXPECT_EQ(current(p, "LVKABELART", "KABEL_NR"), "004");
    EXPECT_EQ(column(p, "LVKABELDIM", "KABEL_DIM"), std::vector<std::string>{"4X16"});
    // After the first deletion item 2 is type 007, now the last row, so there is no follower and
    // the selection goes to 004 above it.
    types.setCurrentItemNo(2);
    p.LISTVIEWITEMCHANGED("LVKABELART");
    gt::queueAnswer(tamo::gui::IDYES);
    p.PBARTDEL();
    EXPECT_EQ(column(p, "LVKABELART", "KABEL_NR"), std::vector<std::string>{"004"});
    EXPECT_EQ(current(p, "LVKABELART", "KABEL_NR"), "004");
}

TEST_F(KmSettings, MasterDataEditsMoveRowsAndOnlyTypesWithDimensionsAreStored) {
    KMSETTINGSDIALOG d(nullptr, false, false, true);
    auto& p = *d._XOTABKABEL();
    // A new type without dimensions, code 3: between the two.
    gt::onDialog("OXKABELPROPDIALOG", [](tamo::gui::Dialog& t) {
        edit(t, "SLEKABEL_NR").setText("3");
        edit(t, "SLEKABEL_ART").setText("Leer");
        t.press("PBOK");
    });
    // The page sorts by code after the dialog closes, so 3 lands between 1 and 7. The selection
    // follows the new type and not the row number, and its dimension list is empty.
    p.PBARTNEW();
    EXPECT_EQ(column(p, "LVKABELART", "KABEL_NR"), (std::vector<std::string>{"001", "003", "007"}));
    EXPECT_EQ(current(p, "LVKABELART", "KABEL_NR"), "003");
    EXPECT_EQ(p.get<tamo::app::OXLV>("LVKABELDIM").itemCount(), 0);
    // The first type gets code 9: it moves to the end and stays selected.
    p.get<tamo::app::OXLV>("LVKABELART").setCurrentItemNo(1);
    p.LISTVIEWITEMCHANGED("LVKABELART");
    gt::onDialog("OXKABELPROPDIALOG", [](tamo::gui::Dialog& t) {
        edit(t, "SLEKABEL_NR").setText("9");
        t.press("PBOK");
    });
    // Only the code is changed, so the type keeps its name and its three dimensions and all of
    // them move to code 9.
    p.PBARTEDIT();
    EXPECT_EQ(column(p, "LVKABELART", "KABEL_NR"), (std::vector<std::string>{"003", "007", "009"}));
    EXPECT_EQ(current(p, "LVKABELART", "KABEL_NR"), "009");
    // A new dimension lands at its sorted place and is selected.
    gt::onDialog("OXKABELDIMPROPDIALOG", [](tamo::gui::Dialog& t) {
        edit(t, "SLEKABEL_DIM").setText("3X4");
        edit(t, "SLEKG").setText("160");
        t.press("PBOK");
    });
    p.PBDIMNEW();
    // 3X4 belongs between 3X2,5 and 3X10 because 4 is compared as a number with 2,5 and 10.
    EXPECT_EQ(column(p, "LVKABELDIM", "KABEL_DIM"), (std::vector<std::string>{"3X2,5", "3X4", "3X10", "5X1,5"}));
    EXPECT_EQ(current(p, "LVKABELDIM", "KABEL_DIM"), "3X4");
    kmShot(d, "KMSETTINGSDIALOG_MASTERDATA_EDITED");
    d.PBOK();
    ASSERT_TRUE(d.isEnded());
    d.CLEANUP();
    // The table has one record per dimension, so type 3 without dimensions leaves no trace. Code 1
    // is gone as well: its rows now carry 9, behind type 7. The diameter never entered for 3X4 is
    // stored as 0.0.
    EXPECT_EQ(cableRows(),
              (std::vector<std::string>{"7/NYY-J/4X95/40.0/4100/", "9/NYM-J/3X2,5/9.5/140/", "9/NYM-J/3X4/0.0/160/",
                                        "9/NYM-J/3X10/11.5/400/", "9/NYM-J/5X1,5/10.1/180/"}));
}

// A dimension renamed to another of its type is refused and the table keeps
// both; a name of another type or its own is taken and stored.
TEST_F(KmSettings, RenamingADimensionToAnotherOfItsTypeIsRefused) {
    const std::vector<std::string> before = cableRows();
    const std::string original = cablePath() + ".orig";
    // The accepted cases change the table, so each case starts from this copy again.
    sfs::copy_file(cablePath(), original);
    // Weight 77 is entered along with each name. In the refused cases it must not reach the table
    // either; in the accepted ones it shows that the renamed row itself was stored. The last case
    // keeps the name and changes just the weight.
    const struct {
        const char* text;
        const char* message;
        const char* stored;  // the renamed row, empty: the table as before
    } cases[] = {{"3X10", "Diese Dimension ist bereits definiert.", ""},
                 {" 5X1,5 ", "Diese Dimension ist bereits definiert.", ""},
                 {"4X95", "", "1/NYM-J/4X95/9.5/77/"},
                 {"3X2,5", "", "1/NYM-J/3X2,5/9.5/77/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string message;
        {
            KMSETTINGSDIALOG d(nullptr, false, false, true);
            auto& p = *d._XOTABKABEL();
            p.get<tamo::app::OXLV>("LVKABELART").setCurrentItemNo(1);
            p.LISTVIEWITEMCHANGED("LVKABELART");
            p.get<tamo::app::OXLV>("LVKABELDIM").setCurrentItemNo(1);
            p.LISTVIEWITEMCHANGED("LVKABELDIM");
            ASSERT_EQ(current(p, "LVKABELDIM", "KABEL_DIM"), "3X2,5");
            gt::onDialog("OXKABELDIMPROPDIALOG", [&](tamo::gui::Dialog& t) {
                edit(t, "SLEKABEL_DIM").setText(c.text);
                edit(t, "SLEKG").setText("77");
                t.press("PBOK");
                // The message is read while the dialog still exists. A refused dialog stays open,
                // so it is then cancelled; otherwise PBDIMEDIT would not return.
                message = errorLine(t);
                if (!t.isEnded()) t.press("PBCANCEL");
            });
            p.PBDIMEDIT();
            EXPECT_EQ(message, c.message);
            // The settings dialog is confirmed even after a refusal, so a change left behind in
            // the list would end up in the file and be noticed.
            d.PBOK();
            ASSERT_TRUE(d.isEnded());
            d.CLEANUP();
        }
        std::vector<std::string> expected = before;
        if (*c.stored) {
            for (auto& row : expected)
                if (row.rfind("1/NYM-J/3X2,5/", 0) == 0) row = c.stored;
            // A new name can move the row to another place among its type's dimensions, so both
            // sides are sorted. In the refused cases the order in the file is compared too.
            std::sort(expected.begin(), expected.end());
            std::vector<std::string> after = cableRows();
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, expected);
        } else {
            EXPECT_EQ(cableRows(), expected);
        }
        sfs::copy_file(original, cablePath(), sfs::copy_options::overwrite_existing);
    }
}

TEST_F(KmSettings, EmptyMasterDataEnableOnlyNewType) {
    cableTable({});
    KMSETTINGSDIALOG d(nullptr, false, false, false);
    // An empty catalogue is not an open error: the status is the usual 2 and the page can be used
    // to enter the first type.
    ASSERT_EQ(d._XSIRC, 2);
    auto& p = *d._XOTABKABEL();
    EXPECT_TRUE(enabled(p, "PBARTNEW"));
    for (const char* b : {"PBARTEDIT", "PBARTDEL", "PBDIMNEW", "PBDIMEDIT", "PBDIMDEL"})
        EXPECT_FALSE(enabled(p, b)) << b;
}

// ---------------------------------------------------------------- installation methods

TEST_F(KmSettings, MethodsPageAddsDeletesAndTakesOverAnotherProject) {
    KMSETTINGSDIALOG d(nullptr, false, true);
    auto& p = *d._XOTABVA();
    EXPECT_EQ(column(p, "LVVA", "VACODE"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(current(p, "LVVA", "VACODE"), "C");
    // New through the method dialog; a code already there is refused by it.
    gt::onDialog("VAPROPDIALOG", [](tamo::gui::Dialog& t) {
        edit(t, "SLECODE").setText("A");
        edit(t, "SLEDESCR").setText("Doppelt");
        t.press("PBOK");
        EXPECT_FALSE(t.isEnded());
        edit(t, "SLECODE").setText("E");
        t.press("PBOK");
    });
    // The handler first tries the existing code A, which must leave the method dialog open, then
    // corrects it to E in the same dialog. The description entered before stays in place.
    p.PBNEW();
    EXPECT_EQ(column(p, "LVVA", "VACODE"), (std::vector<std::string>{"A", "B", "C", "E"}));
    EXPECT_EQ(current(p, "LVVA", "VACODE"), "E");
    // Deleting the first selects the new first; another the row above.
    p.get<tamo::app::OXLV>("LVVA").setCurrentItemNo(1);
    // Tells the page about the row set from code, so that the deletion below acts on the first
    // method and not on E, which is still selected from before.
    p.SETLVSELECTED();
    gt::queueAnswer(tamo::gui::IDYES);
    p.PBDEL();
    EXPECT_EQ(current(p, "LVVA", "VACODE"), "B");
    // After A is gone the rows are B, C and E, so item 3 is the method added above.
    p.get<tamo::app::OXLV>("LVVA").setCurrentItemNo(3);
    p.SETLVSELECTED();
    gt::queueAnswer(tamo::gui::IDYES);
    p.PBDEL();
    EXPECT_EQ(current(p, "LVVA", "VACODE"), "C");
    EXPECT_EQ(gt::shownBoxes().back().text, "Wollen Sie diese Verlegeart wirklich löschen ?");
    // Taking over: B gets the other project's text and height, C stays, D comes.
    gt::onDialog("PROJECTNAVDIALOG", [&](tamo::gui::Dialog& n) {
        auto& nav = dynamic_cast<tamo::data::PROJECTNAVDIALOG&>(n);
        nav._XCPATH = (dir_ / "other").string() + "/";
        // Ends the project dialog as a user's choice would, with the path of the second folder
        // set.
        nav.ENDDIALOG(0);
    });
    p.PBCOPYPROJECT();
    // Merging goes by code: a known code is overwritten, an unknown one is added, and methods the
    // other project lacks remain. The list stays sorted and B appears once.
    EXPECT_EQ(column(p, "LVVA", "VACODE"), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(column(p, "LVVA", "VADESCR")[0], "Brüstungskanal");
    kmShot(d, "KMSETTINGSDIALOG_METHODS_MERGED");
    d.PBOK();
    d.CLEANUP();
    const auto rows = methodRows(dir_.string());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].rfind("B/Brüstungskanal", 0), 0u) << rows[0];
    EXPECT_NE(rows[0].find("1.10"), std::string::npos) << rows[0];
    EXPECT_EQ(rows[1].substr(0, 7), "C/Kanal");
    // Deleting the rest leaves nothing to edit or delete.
    KMSETTINGSDIALOG again(nullptr, false, true);
    auto& q = *again._XOTABVA();
    for (int i = 0; i < 3; ++i) {
        gt::queueAnswer(tamo::gui::IDYES);
        q.PBDEL();
    }
    EXPECT_EQ(q.get<tamo::app::OXLV>("LVVA").itemCount(), 0);
    EXPECT_FALSE(enabled(q, "PBEDIT"));
    EXPECT_FALSE(enabled(q, "PBDEL"));
    EXPECT_TRUE(enabled(q, "PBNEW"));
    EXPECT_TRUE(enabled(q, "PBCOPYPROJECT"));
}

// ---------------------------------------------------------------- registration

TEST_F(KmSettings, MainWindowCommandsAndServicesReachTheDialog) {
    // Registers the dialog twice: by class name with the command dispatch and by name with the
    // service that opens dialogs on request. Both are process-wide and are undone at the end,
    // since TearDown does not cover them.
    tamo::cables::installCableSettingsDialog();
    EXPECT_TRUE(tamo::cadlink::dialogClassRegistered("KMSETTINGSDIALOG"));
    std::vector<std::string> seen;
    gt::onDialog("KMSETTINGSDIALOG", [&](tamo::gui::Dialog& d) {
        seen.push_back(d.caption());
        d.press("PBCANCEL");
    });
    const auto a = tamo::app::showLaterDialog("KMSETTINGSDIALOG", 0, {Value(false), Value(false), Value(true)});
    // The arguments follow the constructor after the parent: the second asks for the methods form,
    // the third for master data alone. With both set the methods form wins, as the second caption
    // shows.
    const auto b = tamo::app::showLaterDialog("KMSETTINGSDIALOG", 0, {Value(false), Value(true), Value(true)});
    ASSERT_TRUE(a && b);
    // The service passes on the dialog's end code, here the 2 of Cancel.
    EXPECT_EQ(a->status, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Kabel-Stammdaten", "Voreinstellungen Trassenmodell"}));
    tamo::app::unregisterLaterDialog("KMSETTINGSDIALOG");
    tamo::cadlink::unregisterDialogClass("KMSETTINGSDIALOG");
}

}  // namespace
}  // namespace cables_test
