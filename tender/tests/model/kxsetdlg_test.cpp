// The settings dialog: not shown without its table, project-only mode, the
// input checks with their tab and focus, the mask and step forms, the mask
// lock, taking another project's settings over, the UK edition, and the
// registration through which KXGETPA reaches it.
#include "tender/kxsetdlg.h"

#include <QDialog>

#include "app/ui/laterdialog.h"

#include "app/values/oysetup.h"
#include "data/projnav.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Makes the folder on each call; create_directories accepts one that exists, so the order in which
// tests run does not matter.
std::string kxsetPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Each test starts from a saved KXSET.DBF with a valid mask, step 10 and share 1 named Lohn.
// Shares 2 to 4 are not set here. Many expectations below rest on these values, so a change in
// SetUp reaches far.
class SettingsDialog : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // Has to come first: it creates KXSET.DBF, which the next line loads and the last one of
        // SetUp writes back.
        KXCHECKDBS(project.string());
        KXPROJEKTANGABEN pa(in("KXSET.DBF"));
        pa._XCPROJEKTBEZ = "Neubau Halle 3";
        pa._XCOZMASKE = "1122PPPPI";
        pa._XSILVSTEPSIZE = 10;
        pa._XLEPAN1 = true;
        pa._XCBEZEPAN1 = "Lohn";
        pa._XLPRINTPROJEKTBEZ = true;
        // A fatal failure in SetUp makes the test body be skipped, so no test runs against
        // half-prepared settings.
        ASSERT_TRUE(pa.SAVE2DB(in("KXSET.DBF")));
    }
    // The dialog registration and the UK flag outlast a single test unless they are taken back.
    // Both are reset while the environment is still up, before the base class clears it away.
    void TearDown() override {
        app::unregisterLaterDialog("KXSETDIALOG");
        setup->_XLUK = false;
        TenderEnv::TearDown();
    }
    // Loads a fresh copy from disk, so a test sees what was saved and not what a dialog holds in
    // memory. The table name comes from GETKXSET and follows the edition: with _XLUK set the tests
    // keep their settings in PROJECT.DBF.
    KXPROJEKTANGABEN stored(const std::string& dir = {}) const {
        return KXPROJEKTANGABEN((stdfs::path(dir.empty() ? project.string() : dir) / GETKXSET()).string());
    }
    static gui::Edit& edit(app::_OXBASEDIALOG& page, const char* name) { return page.get<gui::Edit>(name); }
    static gui::CheckBox& box(app::_OXBASEDIALOG& page, const char* name) { return page.get<gui::CheckBox>(name); }
    // The control of the page that holds the focus within the dialog's window.
    static std::string focused(KXSETDIALOG& dlg) {
        // Asks the window which of its children would have the focus. Qt answers this even when
        // the window is not the active one, as in a test run without a desktop.
        QWidget* f = dlg.window()->focusWidget();
        // The casts give both pages one type for the list. The LV page is null in project-only
        // mode, hence the check in the loop.
        for (auto* page :
             {static_cast<app::_OXBASEDIALOG*>(dlg.lvPage()), static_cast<app::_OXBASEDIALOG*>(dlg.projectPage())})
            if (page)
                for (const auto& c : page->controls())
                    if (c->widget() == f) return c->name();
        // An empty name means that no control of either page has the focus, for instance when it
        // sits on a button of the dialog itself.
        return "";
    }
    // A revision 1 whose position table holds one record.
    void positionInRevision1() {
        // The mask counts as locked once a revision in the list has a position. So three things
        // are needed: the list entry with REVID 1, the tables named 1__ and a record in
        // 1__KXLVPOS.DBF.
        CHECK_KXREVS(in("KXREVS.DBF"));
        dbf::Table list;
        ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
        EXPECT_TRUE(list.appendBlank());
        EXPECT_TRUE(list.putNumber("REVID", 1));
        EXPECT_TRUE(list.commit());
        CHECKKXLVTITEL(in(KXDBNAME(1, "KXLVTITEL.DBF")));
        CHECKKXLVPOS(in(KXDBNAME(1, "KXLVPOS.DBF")));
        dbf::Table pos;
        ASSERT_TRUE(pos.open(in(KXDBNAME(1, "KXLVPOS.DBF")), dbf::Share::Exclusive));
        // A blank record is enough, since its mere presence locks the mask and no position number
        // has to be filled in.
        EXPECT_TRUE(pos.appendBlank());
        EXPECT_TRUE(pos.commit());
    }
    // A second project with settings of its own.
    stdfs::path otherProject() {
        // The values differ from those of SetUp in name, mask, step and shares, so a copied field
        // can be told from a kept one.
        const stdfs::path other = projects / "P2";
        stdfs::create_directories(other);
        CHECK_KXSET((other / "KXSET.DBF").string());
        KXPROJEKTANGABEN pa((other / "KXSET.DBF").string());
        pa._XCPROJEKTBEZ = "Schule Nord";
        pa._XCBEARBEITER = "Kunz";
        pa._XCOZMASKE = "11PPPI";
        pa._XLEPAN1 = true;
        pa._XLEPAN2 = true;
        pa._XCBEZEPAN1 = "Stoff";
        pa._XCBEZEPAN2 = "Montage";
        pa._XSILVSTEPSIZE = 5;
        // EXPECT and not ASSERT, because the fatal form returns without a value and cannot stand
        // in a function that returns a path.
        EXPECT_TRUE(pa.SAVE2DB((other / "KXSET.DBF").string()));
        return other;
    }
};

// Clicks a folder of the navigator (selecting from code tells it nothing).
void clickFolder(gui::Dialog& d, const stdfs::path& dir) {
    auto& nav = dynamic_cast<data::PROJECTNAVDIALOG&>(d);
    // The tree knows its items by the full folder path with a closing slash; without the slash the
    // item would not match.
    const std::string item = dir.string() + "/";
    nav.ODCTVDIR.selectItem(item);
    nav.TREEVIEWSELECTIONCHANGED(item);
}

}  // namespace

TEST_F(SettingsDialog, WithoutItsTableTheDialogIsNotShown) {
    stdfs::remove(in("KXSET.DBF"));
    // The answers are queued ahead so that the message boxes about the absent table do not wait
    // for a user. The test leaves open how many of them are used.
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    installSettingsDialog();
    const auto outcome = app::showLaterDialog("KXSETDIALOG", 0, {Value(false), Value("NOKXSTUFF")});
    ASSERT_TRUE(outcome);
    // The dialog was found but could not be set up. The value -1 differs from the 0 and 2 that
    // _XSIRC has in the other tests after saving and cancelling.
    EXPECT_EQ(outcome->status, -1);
    EXPECT_TRUE(gt::shownDialogs().empty());
    EXPECT_FALSE(gt::shownBoxes().empty());
}

TEST_F(SettingsDialog, ProjectOnlyHasOneTabAndSavesWithoutChecks) {
    // Read before the mask is emptied; the step size is compared with it at the end.
    KXPROJEKTANGABEN before = stored();
    {
        // A mask the checks would refuse stays out of the way in project-only mode.
        KXPROJEKTANGABEN pa(in("KXSET.DBF"));
        pa._XCOZMASKE = "";
        ASSERT_TRUE(pa.SAVE2DB(in("KXSET.DBF")));
    }
    // The script is laid down before SHOW, which runs it on the open dialog. Its last press ends
    // the dialog, so that SHOW comes back and the results can be read.
    gt::onDialog("KXSETDIALOG", [](gui::Dialog& d) {
        auto& dlg = dynamic_cast<KXSETDIALOG&>(d);
        EXPECT_EQ(dlg.get<gui::TabControl>("TABPA").pageCount(), 1);
        EXPECT_EQ(dlg.lvPage(), nullptr);
        // The blanks at both ends are there to be cut on saving, as is the line break that closes
        // the address below. The break between the two address lines has to stay.
        edit(*dlg.projectPage(), "SLEPROJEKTBEZ").setText("  Umbau Halle 3  ");
        edit(*dlg.projectPage(), "MLEADRESSEAUFTRAGGEBER").setText("Stadt Ulm\r\nMarkt 1\r\n");
        box(*dlg.projectPage(), "CBPRINT4").setChecked(false);
        box(*dlg.projectPage(), "CBPRINT7").setChecked(true);
        d.press("PBOK");
    });
    KXSETDIALOG dlg(nullptr, true);
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    ASSERT_NE(dlg._XOPA, nullptr);
    const KXPROJEKTANGABEN after = stored();
    EXPECT_EQ(after._XCPROJEKTBEZ, "Umbau Halle 3");
    EXPECT_EQ(after._XCADRESSEAUFTRAGGEBER, "Stadt Ulm\r\nMarkt 1");
    EXPECT_FALSE(after._XLPRINTPROJEKTBEZ);
    EXPECT_TRUE(after._XLPRINTBEARBEITER);
    // The empty mask is saved as it was, neither refused nor replaced by a default.
    EXPECT_EQ(after._XCOZMASKE, "");
    // The step size and the share name belong to the page that was not built, so a save must carry
    // them over from the loaded settings and not blank them.
    EXPECT_EQ(after._XSILVSTEPSIZE, before._XSILVSTEPSIZE);
    EXPECT_EQ(after._XCBEZEPAN1, "Lohn");
}

TEST_F(SettingsDialog, InputChecksNameTheFaultSelectTheTabAndFocus) {
    struct Case {
        const char* name;
        std::function<void(KXPALVDIALOG&)> enter;
        const char* error;
        const char* focus;  // "" = not checked
    } cases[] = {
        {"share 2 without share 1",
         [](KXPALVDIALOG& p) {
             // SetUp has share 1 checked, so it is cleared here. Share 2 gets a name, which leaves
             // the combination as the one thing wrong.
             box(p, "CBEPAN1").setChecked(false);
             box(p, "CBEPAN2").setChecked(true);
             edit(p, "SLEBEZEPAN2").setText("Montage");
         },
         "Ungültige Kombination für Einheitspreisanteile.", ""},
        {"second share without name",
         [](KXPALVDIALOG& p) {
             box(p, "CBEPAN2").setChecked(true);
             // Blanks alone count as no name. Share 1 stays valid from SetUp, so the message can
             // only concern the second share.
             edit(p, "SLEBEZEPAN2").setText("   ");
         },
         "Ungültiger Wert für Einheitspreisanteil.", "SLEBEZEPAN2"},
        {"empty mask", [](KXPALVDIALOG& p) { edit(p, "SLEOZMASKE").setText(""); },
         "Ungültiger Wert für OZ-Maske (z.B. 1122PPPPI (REB)).", "SLEOZMASKE"},
        {"mask without position", [](KXPALVDIALOG& p) { edit(p, "SLEOZMASKE").setText("1122"); },
         "Ungültiger Wert für OZ-Maske (z.B. 1122PPPPI (REB)).", "SLEOZMASKE"},
    };
    const KXPROJEKTANGABEN before = stored();
    for (const Case& c : cases) {
        KXSETDIALOG dlg(nullptr);
        ASSERT_NE(dlg._XSIRC, -1);
        dlg.show();
        c.enter(*dlg.lvPage());
        // The boxes were set from code, so the enabled states are brought up to date by hand. The
        // name field of share 2 starts disabled, and a disabled widget could not take the focus
        // expected below.
        dlg.lvPage()->MODECONTROLS();
        dlg.press("PBOK");
        EXPECT_FALSE(dlg.isEnded()) << c.name;
        EXPECT_EQ(dlg.control("ERRMSG")->caption(), c.error) << c.name;
        // The test selects no page itself; OK has to bring the page with the wrong input to the
        // front.
        EXPECT_EQ(dlg.get<gui::TabControl>("TABPA").currentPage(), "LV") << c.name;
        if (*c.focus) {
            EXPECT_EQ(focused(dlg), c.focus) << c.name;
        }
    }
    // None of the refused inputs may have reached the table, although two of the cases check share
    // 2 and two spoil the mask.
    EXPECT_EQ(stored()._XCOZMASKE, before._XCOZMASKE);
    EXPECT_EQ(stored()._XLEPAN2, false);
}

TEST_F(SettingsDialog, TheUkEditionDoesNotCheckTheMaskAndHidesTheContingencyFlag) {
    setup->_XLUK = true;
    // With the flag set the settings live in PROJECT.DBF, which SetUp did not create. It has to
    // exist before the first dialog of the loop is built.
    CHECK_KXSET(in("PROJECT.DBF"));
    for (bool uk : {true, false}) {
        setup->_XLUK = uk;
        KXSETDIALOG dlg(nullptr);
        ASSERT_NE(dlg._XSIRC, -1);
        EXPECT_TRUE(dlg.NOKXSTUFF());
        EXPECT_EQ(dlg.lvPage()->control("CBBEDARFMITGB")->isVisible(), !uk);
        // The same empty mask goes through both rounds: the UK dialog saves it and ends, the other
        // one refuses it and stays open.
        edit(*dlg.lvPage(), "SLEOZMASKE").setText("");
        dlg.PBOK();
        EXPECT_EQ(dlg.isEnded(), uk) << uk;
    }
    // The loop ends with the flag off. It is set again so that stored() reads PROJECT.DBF;
    // KXSET.DBF still has the mask from SetUp.
    setup->_XLUK = true;
    EXPECT_EQ(stored()._XCOZMASKE, "");
}

TEST_F(SettingsDialog, MaskShownNormalisedAndStepZeroStoredAsZeroShownAsOne) {
    {
        KXSETDIALOG dlg(nullptr);
        EXPECT_EQ(edit(*dlg.lvPage(), "SLELVSTEPSIZE").text(), "10");
        edit(*dlg.lvPage(), "SLEOZMASKE").setText(" 11pppp ");
        edit(*dlg.lvPage(), "SLELVSTEPSIZE").setText("0");
        dlg.PBOK();
        ASSERT_TRUE(dlg.isEnded());
        EXPECT_EQ(edit(*dlg.lvPage(), "SLEOZMASKE").text(), "11PPPP");
    }
    EXPECT_EQ(stored()._XCOZMASKE, "11PPPP");
    // The table is read directly, because KXPROJEKTANGABEN would turn the stored 0 into 1 and hide
    // what was really written.
    dbf::Table raw;
    ASSERT_TRUE(raw.open(in("KXSET.DBF")) && raw.goTop());
    EXPECT_EQ(raw.getNumber("STEPSIZE"), 0);  // the loader reads it as 1
    raw.close();
    KXSETDIALOG again(nullptr);
    EXPECT_EQ(edit(*again.lvPage(), "SLELVSTEPSIZE").text(), "1");
}

TEST_F(SettingsDialog, SharesOpenTheirNamesWhileChecked) {
    KXSETDIALOG dlg(nullptr);
    auto& lv = *dlg.lvPage();
    EXPECT_TRUE(lv.control("SLEBEZEPAN1")->isEnabled());
    EXPECT_FALSE(lv.control("SLEBEZEPAN2")->isEnabled());
    // press works like a click and runs the handler of the box, so the name field follows at once
    // without a call of MODECONTROLS.
    lv.get<gui::CheckBox>("CBEPAN2").press();
    EXPECT_TRUE(lv.control("SLEBEZEPAN2")->isEnabled());
    // This leaves share 2 checked without share 1. The page lets it stand while the user is
    // editing; the combination is refused on OK.
    lv.get<gui::CheckBox>("CBEPAN1").press();
    EXPECT_FALSE(lv.control("SLEBEZEPAN1")->isEnabled());
}

TEST_F(SettingsDialog, ALockedMaskClosesTheFieldAndBothButtons) {
    // The unlocked round has to come first, as the position written for the second round is not
    // taken away again.
    for (bool locked : {false, true}) {
        if (locked) positionInRevision1();
        KXSETDIALOG dlg(nullptr);
        for (const char* name : {"SLEOZMASKE", "PBOZMASKE", "PBOZMASKEHELP"})
            EXPECT_EQ(dlg.lvPage()->control(name)->isEnabled(), !locked) << name;
    }
}

TEST_F(SettingsDialog, MaskButtonsTakeTheChosenMask) {
    {
        // The selection dialog reads its masks from KXOZM.DBF in the CPROF folder. With a single
        // record there, OK takes that mask without a row being chosen.
        dbf::Table t;
        const std::string dir = setup->CPROF();
        stdfs::create_directories(dir);
        ASSERT_TRUE(
            t.create((stdfs::path(dir) / "KXOZM.DBF").string(), {{"DESCR", 'C', 40, 0}, {"OZMASKE", 'C', 20, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DESCR", "Kurz"));
        EXPECT_TRUE(t.putString("OZMASKE", "11PPPI"));
        EXPECT_TRUE(t.commit());
    }
    KXSETDIALOG dlg(nullptr);
    auto& lv = *dlg.lvPage();
    gt::onDialog("GETOZMASKEDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    lv.press("PBOZMASKE");
    EXPECT_EQ(edit(lv, "SLEOZMASKE").text(), "11PPPI");
    gt::onDialog("OZMASKEHELPDIALOG", [](gui::Dialog& d) {
        // The help dialog works out a mask from a sample number: 1.2.12 gives 1122PPPPI, which
        // replaces the 11PPPI taken from the list before.
        d.get<gui::Edit>("SLEOZ").setText("1.2.12");
        d.press("PBCALC");
        d.press("PBOK");
    });
    lv.press("PBOZMASKEHELP");
    EXPECT_EQ(edit(lv, "SLEOZMASKE").text(), "1122PPPPI");
    gt::onDialog("OZMASKEHELPDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    // A mask that neither dialog has returned so far, so that the field staying unchanged after
    // Cancel cannot be mistaken for an earlier result.
    edit(lv, "SLEOZMASKE").setText("112PPI");
    lv.press("PBOZMASKEHELP");
    EXPECT_EQ(edit(lv, "SLEOZMASKE").text(), "112PPI");
}

TEST_F(SettingsDialog, CopyTakesTheOtherProjectButKeepsALockedMaskAndTheShares) {
    const stdfs::path other = otherProject();
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        if (locked) positionInRevision1();
        // The two scripts nest: the settings script presses PBCOPY, which opens the navigator and
        // runs this one. When that press returns, the fields already show the other project,
        // before anything is saved.
        gt::onDialog("PROJECTNAVDIALOG", [&](gui::Dialog& d) {
            clickFolder(d, other);
            d.press("OCCPBOK");
        });
        gt::onDialog("KXSETDIALOG", [](gui::Dialog& d) {
            d.press("PBCOPY");
            auto& dlg = dynamic_cast<KXSETDIALOG&>(d);
            EXPECT_EQ(edit(*dlg.projectPage(), "SLEPROJEKTBEZ").text(), "Schule Nord");
            EXPECT_EQ(edit(*dlg.lvPage(), "SLELVSTEPSIZE").text(), "5");
            d.press("PBOK");
        });
        KXSETDIALOG dlg(nullptr);
        dlg.SHOW();
        ASSERT_EQ(dlg._XSIRC, 0);
        const KXPROJEKTANGABEN after = stored();
        EXPECT_EQ(after._XCPROJEKTBEZ, "Schule Nord");
        EXPECT_EQ(after._XCBEARBEITER, "Kunz");
        EXPECT_EQ(after._XSILVSTEPSIZE, 5);
        // A lock protects the mask and the shares together, as existing positions depend on them.
        // Unlocked, the project takes 11PPPI, Stoff and share 2; locked, it keeps 1122PPPPI, Lohn
        // and no share 2.
        EXPECT_EQ(after._XCOZMASKE, locked ? "1122PPPPI" : "11PPPI");
        EXPECT_EQ(after._XLEPAN2, !locked);
        EXPECT_EQ(after._XCBEZEPAN1, locked ? "Lohn" : "Stoff");
        // Back to this project's own for the second round.
        KXPROJEKTANGABEN own = stored();
        // Without this the second round would find the other project's mask and shares already in
        // its own table, and a kept value would look the same as a copied one.
        own._XCOZMASKE = "1122PPPPI";
        own._XLEPAN2 = false;
        own._XCBEZEPAN1 = "Lohn";
        own._XCBEZEPAN2 = "";
        ASSERT_TRUE(own.SAVE2DB(in("KXSET.DBF")));
    }
}

TEST_F(SettingsDialog, CopyRefusesAFolderWithoutSettingsAndCancelChangesNothing) {
    const stdfs::path other = otherProject();
    stdfs::create_directories(projects / "LEER");
    // Whole file contents are compared, so a save that happened to write equal values into other
    // bytes would show as well.
    const std::string before = testsupport::readAll(in("KXSET.DBF"));
    // Starts as true so that the test fails if the navigator script never runs.
    bool okWithoutTable = true;
    gt::onDialog("PROJECTNAVDIALOG", [&](gui::Dialog& d) {
        clickFolder(d, projects / "LEER");
        okWithoutTable = d.control("OCCPBOK")->isEnabled();
        clickFolder(d, other);
        d.press("OCCPBOK");
    });
    gt::onDialog("KXSETDIALOG", [](gui::Dialog& d) {
        d.press("PBCOPY");
        // Shows that the copy did reach the form. Cancel then has something to throw away.
        EXPECT_EQ(edit(*dynamic_cast<KXSETDIALOG&>(d).projectPage(), "SLEPROJEKTBEZ").text(), "Schule Nord");
        d.press("PBCANCEL");
    });
    KXSETDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_FALSE(okWithoutTable);
    EXPECT_EQ(dlg._XSIRC, 2);
    EXPECT_EQ(testsupport::readAll(in("KXSET.DBF")), before);
    EXPECT_EQ(stored()._XCPROJEKTBEZ, "Neubau Halle 3");
}

TEST_F(SettingsDialog, KxGetPaOpensTheDialog) {
    installSettingsDialog();
    {
        // The emptied mask makes the settings incomplete, which is what leads KXGETPA to ask and,
        // after Yes, to open the registered dialog.
        KXPROJEKTANGABEN pa(in("KXSET.DBF"));
        pa._XCOZMASKE = "";
        ASSERT_TRUE(pa.SAVE2DB(in("KXSET.DBF")));
    }
    gt::onDialog("KXSETDIALOG", [](gui::Dialog& d) {
        auto& dlg = dynamic_cast<KXSETDIALOG&>(d);
        EXPECT_EQ(dlg.get<gui::TabControl>("TABPA").pageCount(), 2);
        edit(*dlg.lvPage(), "SLEOZMASKE").setText("1122ppppi");
        d.press("PBOK");
    });
    gt::queueAnswer(gui::IDYES);
    auto pa = KXGETPA(nullptr, in("KXSET.DBF"), true);
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->_XCOZMASKE, "1122PPPPI");
    // One entry means that the corrected settings were accepted at the first try and the dialog
    // was not opened again.
    EXPECT_EQ(gt::shownDialogs(), std::vector<std::string>{"KXSETDIALOG"});
}

TEST_F(SettingsDialog, KxGetPaHidesTheContingencyFlagInTheUkEdition) {
    installSettingsDialog();
    setup->_XLUK = true;
    CHECK_KXSET(in("PROJECT.DBF"));
    bool hidden = false;
    gt::onDialog("KXSETDIALOG", [&](gui::Dialog& d) {
        hidden = !dynamic_cast<KXSETDIALOG&>(d).lvPage()->control("CBBEDARFMITGB")->isVisible();
        d.press("PBCANCEL");
    });
    gt::queueAnswer(gui::IDYES);
    // Cancel gives the caller a null pointer, not the incomplete settings, so callers have to
    // check for it.
    EXPECT_EQ(KXGETPA(nullptr, in("PROJECT.DBF"), true), nullptr);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);  // not asked again after Cancel
    EXPECT_TRUE(hidden);
    EXPECT_EQ(gt::shownDialogs(), std::vector<std::string>{"KXSETDIALOG"});
}

TEST_F(SettingsDialog, Pictures) {
    KXSETDIALOG dlg(nullptr);
    dlg.TRANSLATE();
    {
        KXPROJEKTANGABEN pa(in("KXSET.DBF"));
        pa._XCNL = "Ulm";
        pa._XCADRESSEAUFTRAGGEBER = "Stadt Ulm\r\nMarkt 1\r\n89073 Ulm";
        ASSERT_TRUE(pa.SAVE2DB(in("KXSET.DBF")));
    }
    // A second dialog is needed because the settings are loaded on construction; the first one
    // does not show the values just saved.
    KXSETDIALOG filled(nullptr);
    filled.TRANSLATE();
    filled.show();
    EXPECT_TRUE(filled.savePng(kxsetPngDir() + "/KXSETDIALOG-Projekt.png"));
    filled.get<gui::TabControl>("TABPA").selectPage("LV");
    // Brings the pages in line with the selection made from code before the picture is taken. The
    // test checks that the pictures can be written, not how they look.
    filled.get<gui::TabControl>("TABPA").syncPages();
    EXPECT_TRUE(filled.savePng(kxsetPngDir() + "/KXSETDIALOG-Leistungsverzeichnis.png"));
}

TEST_F(SettingsDialog, AFailedSaveKeepsTheDialogOpenWithTheEnteredValues) {
    dbf::Table held;  // locked only in the child
    // The lock is taken in a child process, so the save meets it as it would meet another user's.
    // The answer L tells that the record is really held; the save must not start earlier.
    testsupport::HoldingChild holder(
        [&] { return (held.open(in("KXSET.DBF"), dbf::Share::Shared) && held.goTop() && held.rlock()) ? 'L' : 'x'; });
    ASSERT_EQ(holder.answer(), 'L');
    KXSETDIALOG dlg(nullptr);
    edit(*dlg.projectPage(), "SLEPROJEKTBEZ").setText("Halle 9");
    gt::queueAnswer(gui::IDNO);  // the record lock's retry question
    dlg.PBOK();
    EXPECT_FALSE(dlg.isEnded());
    // _XOPA stays null until the dialog ends, while OPA() already has the typed name. The user can
    // therefore try again without entering it twice.
    EXPECT_EQ(dlg._XOPA, nullptr);
    EXPECT_EQ(dlg.OPA()->_XCPROJEKTBEZ, "Halle 9");
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    holder.release();
    dlg.PBOK();
    EXPECT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg._XOPA, dlg.OPA());
    EXPECT_EQ(stored()._XCPROJEKTBEZ, "Halle 9");
}

TEST_F(SettingsDialog, ClosingHandsTheWorkingSettingsToTheCaller) {
    gt::onDialog("KXSETDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
    KXSETDIALOG dlg(nullptr);
    dlg.SHOW();
    // Escape counts as Cancel and gives 2, yet _XOPA is set here too. A caller has to look at
    // _XSIRC to know whether the settings were saved.
    EXPECT_EQ(dlg._XSIRC, 2);
    ASSERT_NE(dlg._XOPA, nullptr);
    EXPECT_EQ(dlg._XOPA->_XCPROJEKTBEZ, "Neubau Halle 3");
}
