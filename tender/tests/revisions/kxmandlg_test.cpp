// The revision manager: opening, the first page and revision, the buttons per
// mode and group type, new, properties, delete and open with the workstation
// mark, the copy groups and the merge preparation; the properties dialog's
// checks and its details; the split of decimal hours.
#include "tender/revisions/kxmandlg.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <any>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

#include <fmt/format.h>
#include "app/tables/oopendbf.h"
#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"
#include "tender/revisions/kxmergedlg.h"
#include "tender/revisions/pncopyrev.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/killtest.h"
#include "testsupport/sharedkill.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::revisions::KXMANDIALOG;
using tamo::tender::revisions::KXMANGETCOPYGROUPS;
using tamo::tender::revisions::KXMANPROPDIALOG;
using tamo::tender::revisions::KXMANTABDIALOG;
using tamo::tender::revisions::MergeSource;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

// Minutes are the fraction of the hour times 60: 2.75 gives 2 and 0.75 * 60 = 45. 1.1 has no exact
// binary value, so its 6 minutes are compared within 1e-9 while the whole hours must match
// exactly. Both outputs start at -1, which shows for input 0 that the function really wrote its
// zeros.
TEST(KxHoursSplit, WholeHoursAndMinutes) {
    struct Case {
        double hours;
        long whole;
        double minutes;
    } cases[] = {{2.75, 2, 45}, {1.1, 1, 6}, {0, 0, 0}, {3, 3, 0}};
    for (const Case& c : cases) {
        long h = -1;
        double m = -1;
        EXPECT_TRUE(KXHOURS2MINH(c.hours, h, m));
        EXPECT_EQ(h, c.whole) << c.hours;
        EXPECT_NEAR(m, c.minutes, 1e-9) << c.hours;
    }
}

// Hours whose whole part does not fit into a long are refused with false, and both outputs are set
// to 0 instead of keeping the caller's -1. NaN needs its own attention: every ordered comparison
// with it is false, so a range check written as "too small or too large" would let it through.
TEST(KxHoursSplit, HoursBeyondAnyWholeNumberAreRefused) {
    for (const double hours : {5.3e25, -1e300, std::nan(""), HUGE_VAL}) {
        long h = -1;
        double m = -1;
        EXPECT_FALSE(KXHOURS2MINH(hours, h, m)) << hours;
        EXPECT_EQ(h, 0) << hours;
        EXPECT_EQ(m, 0) << hours;
    }
}

namespace {

// One row of the group table KXMAN.DBF. The type decides which revisions a page lists, so two rows
// with one type show the same revisions. The token names the tab page and is what the program
// remembers as KXGroup; the position of the row gives the page number used in these tests.
struct RevManGroup {
    int id;
    const char* descr;
    int type;
    const char* token;
};

class RevManager : public tender_test::TenderEnv {
protected:
    // The environment comes first, because project and master are used right after it. The
    // project's tables are checked before settings are written into them. A fatal failure in here,
    // also one inside settings or groups, makes googletest skip the test body. The tag set here is
    // what an opened revision later carries in LABY.
    void SetUp() override {
        TenderEnv::SetUp();
        gt::reset();
        app::setApplicationTag("MVLT");
        common::setCurrentRevisionNumber(0);
        ASSERT_TRUE(KXCHECKDBS(project.string()));
        settings("1122PPPPI", 19);
        groups({{1, "Ausschreibung", 1, "AUS"}, {2, "Aufmaß", 2, "AUFM"}});
    }
    // The manager goes first, while the project folder its tables lie in still exists. The current
    // revision's values are global to the process and would otherwise reach the next test; the
    // number itself is set back in SetUp. googletest runs this after a failed SetUp too, so dlg
    // may still be null here.
    void TearDown() override {
        dlg.reset();
        common::setCurrentRevisionGroupType(0);
        common::setCurrentRevisionTakeOffNumber(0);
        common::setCurrentRevisionDescription("");
        app::setApplicationTag("");
        TenderEnv::TearDown();
    }
    // Reads the stored settings, changes the mask and the VAT and saves the whole object, so the
    // other fields keep their values. An empty mask stands for a project that has none yet. The
    // assertions leave just this helper; a test body that calls it runs on, already marked as
    // failed.
    void settings(const std::string& mask, double vat, const std::string& file = "KXSET.DBF") {
        ASSERT_TRUE(CHECK_KXSET(in(file)));
        KXPROJEKTANGABEN pa(in(file));
        pa._XCOZMASKE = mask;
        pa._XFUST = vat;
        ASSERT_TRUE(pa.SAVE2DB(in(file)));
    }
    // Makes the group table anew, so a second call replaces the default groups of SetUp instead of
    // adding to them. Call it before open, which builds the pages from this table. An empty list
    // gives a manager without pages.
    void groups(const std::vector<RevManGroup>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.create((master / "KXMAN.DBF").string(),
                             {{"ID", 'N', 3, 0}, {"DESCR", 'C', 30, 0}, {"GTYPE", 'N', 2, 0}, {"GTOKEN", 'C', 12, 0}}));
        for (const RevManGroup& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("ID", r.id));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            EXPECT_TRUE(t.putNumber("GTYPE", r.type));
            EXPECT_TRUE(t.putString("GTOKEN", r.token));
        }
        EXPECT_TRUE(t.commit());
    }
    // A revision with its table set, as "Neu ..." makes it.
    void revision(int groupType, const std::string& descr, int takeOff = 0, const std::string& lockedBy = {}) {
        // ADDREV answers the new revision's number, or 0 if it failed. In an empty project the
        // numbers start at 1 and count up, which is why the tests can name their revisions 1, 2, 3
        // in the order of these calls. This list is still open when put opens the same file below.
        revisions::KXREVS revs(nullptr, in("KXREVS.DBF"), project.string());
        const int number = revs.ADDREV(groupType, descr, takeOff, "", 19, false, "");
        ASSERT_NE(number, 0);
        if (!lockedBy.empty()) put(number, "LOCKEDBY", lockedBy);
    }
    // Writes one field past the manager, straight into the revision list. Other handles may have
    // the list open, so the record is locked for the write and committed before the lock is given
    // up. A number that is not in the list fails the test instead of passing silently.
    void put(int number, const char* field, const std::string& value) {
        dbf::Table t;
        ASSERT_TRUE(t.open(in("KXREVS.DBF")));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (static_cast<int>(t.getNumber("REVID")) == number) {
                ASSERT_TRUE(t.rlock());
                EXPECT_TRUE(t.putString(field, value));
                EXPECT_TRUE(t.commit());
                t.unlock();
                return;
            }
        ADD_FAILURE() << "no revision " << number;
    }
    std::string stored(int number, const char* field) {
        dbf::Table t;
        if (!t.open(in("KXREVS.DBF"))) return "<no table>";
        for (t.goTop(); !t.eof(); t.skip(1))
            if (static_cast<int>(t.getNumber("REVID")) == number) return common::trimSpaces(t.getString(field));
        return "<none>";
    }
    // The new manager is built before the assignment destroys the old one, so in a loop both exist
    // for a moment, and a reference from an earlier call dangles afterwards. The false says that
    // the CAD side did not ask for the dialog; -1 requests no particular revision.
    KXMANDIALOG& open(bool base = false, int rev = -1) {
        dlg = std::make_unique<KXMANDIALOG>(nullptr, false, base, rev);
        return *dlg;
    }
    gui::ListView& list(int page) { return dlg->page(page)->ODCLVGROUP(); }
    // REVIDs of the selected items of a page.
    std::vector<std::string> selected(int page) {
        std::vector<std::string> out;
        // The revision number is read from the row itself, because item numbers only tell the
        // position on the page.
        for (int no : list(page).selectedItems()) out.push_back(list(page).text(no, "KXMAN_REVID"));
        return out;
    }
    // The enabled buttons, in layout order.
    std::string buttons() {
        std::string out;
        // PBTRANSFER is in the list although no expected text contains TRANSFER, so a test fails
        // as soon as it becomes enabled. Adding 2 to the name skips the "PB": PBNEW is reported as
        // NEW.
        for (const char* n : {"PBNEW", "PBMERGE", "PBPROP", "PBDEL", "PBTRANSFER", "PBOK", "PBCANCEL"})
            if (dlg->control(n)->isEnabled()) out += std::string(out.empty() ? "" : " ") + (n + 2);
        return out;
    }
    static std::string fileText(const stdfs::path& p) { return tamo::testsupport::readAll(p); }
    std::string lastBox() const { return gt::shownBoxes().empty() ? "" : gt::shownBoxes().back().text; }

    std::unique_ptr<KXMANDIALOG> dlg;
};

}  // namespace

// ---------------------------------------------------------------- opening

TEST_F(RevManager, OpeningFailsWithoutShowingAWindow) {
    // Each case spoils one thing the manager needs, and all of them must end the same way: _XSIRC
    // is -1 and the window stays invisible.
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"group table missing", [this] { stdfs::remove(master / "KXMAN.DBF"); }},
        {"settings not openable",
         [this] {
             // A directory under the table's name can neither be opened nor replaced by a new
             // table. Just removing the file would leave the program free to create it again.
             stdfs::remove(in("KXSET.DBF"));
             stdfs::create_directory(in("KXSET.DBF"));
         }},
        {"revision list not openable",
         [this] {
             stdfs::remove(in("KXREVS.DBF"));
             stdfs::create_directory(in("KXREVS.DBF"));
         }},
        {"invalid mask", [this] { settings("XYZ", 19); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        // The table opener's retry questions, answered No.
        for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
        KXMANDIALOG& d = open();
        EXPECT_EQ(d._XSIRC, -1);
        EXPECT_FALSE(d.window()->isVisible());
        // The manager is destroyed before the project folder is removed, since it may hold tables
        // in it. Then everything is built up again, including the group table that the first case
        // deleted, so that each case starts from a sound project and fails for its own reason
        // alone.
        dlg.reset();
        gt::reset();
        stdfs::remove_all(project);
        stdfs::create_directories(project);
        ASSERT_TRUE(KXCHECKDBS(project.string()));
        settings("1122PPPPI", 19);
        groups({{1, "Ausschreibung", 1, "AUS"}});
    }
    EXPECT_TRUE(gt::shownDialogs().empty());
}

// "CLIENT 1" is this workstation's own mark, the one PBOK writes. A mark of its own found at
// opening is left over and is cleared, while the mark of "CLIENT 2" must stay. An _XSIRC of 2
// means that the manager opened and has not been ended; after a successful OK it is 0.
TEST_F(RevManager, OpeningFreesThisWorkstationsMarks) {
    revision(1, "Eigener", 0, "CLIENT 1");
    revision(1, "Fremder", 0, "CLIENT 2");
    KXMANDIALOG& d = open();
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(stored(1, "LOCKEDBY"), "");
    EXPECT_EQ(stored(2, "LOCKEDBY"), "CLIENT 2");
}

// ---------------------------------------------------------------- first page and revision

TEST_F(RevManager, RequestedRevisionOpensItsGroupsPageInBothModes) {
    // Revision 3 has group type 2, which the pages 2 and 3 both show. The first matching page must
    // win, so page 2 opens with revision 3 selected. Revision 4 gets type 7, for which there is no
    // page, and page 4 has a type without revisions.
    groups(
        {{1, "Ausschreibung", 1, "AUS"}, {2, "Aufmaß", 2, "AUFM"}, {3, "Aufmaß 2", 2, "AUFM2"}, {4, "Frei", 5, "FR"}});
    revision(1, "A");
    revision(2, "B");
    revision(2, "C");
    revision(7, "Ohne Seite");
    for (bool base : {false, true}) {
        SCOPED_TRACE(base);
        KXMANDIALOG& d = open(base, 3);
        EXPECT_EQ(d.NTAB, 2);
        EXPECT_EQ(d.get<gui::TabControl>("TABGROUPS").currentPage(), "AUFM");
        EXPECT_EQ(selected(2), (std::vector<std::string>{"3"}));
        EXPECT_EQ(d.GETSELECTEDREV(), 3);
        // Two groups of one type show the same revisions.
        EXPECT_EQ(list(3).itemCount(), 2);
        EXPECT_EQ(list(3).text(2, "KXMAN_REVID"), list(2).text(2, "KXMAN_REVID"));
        EXPECT_EQ(list(4).itemCount(), 0);
    }
    // Not listed, or of a group type without a page: the first revision of
    // the first page that has any.
    for (int requested : {4, 99}) {
        SCOPED_TRACE(requested);
        KXMANDIALOG& d = open(false, requested);
        EXPECT_EQ(d.NTAB, 1);
        EXPECT_EQ(selected(1), (std::vector<std::string>{"1"}));
    }
}

// The remembered values contradict each other on purpose: the path is another project's and the
// group AUS is page 1, but revision 2 has type 2. The revision number decides, so page 2 opens
// with revision 2, and nothing is selected on page 1.
TEST_F(RevManager, RememberedRevisionIsLookedUpEvenForAnotherProject) {
    revision(1, "A");
    revision(2, "B");
    setIni("Login", "KXPath", "/anderes/Projekt");
    setIni("Login", "KXGroup", "AUS");
    setIni("Login", "KXRev", "2");
    KXMANDIALOG& d = open();
    EXPECT_EQ(d.NTAB, 2);
    EXPECT_EQ(selected(2), (std::vector<std::string>{"2"}));
    EXPECT_EQ(selected(1), (std::vector<std::string>{}));
}

// No revision can be found here, so the remembered group chooses the page: AUFM is page 2, where
// the plain fallback would be page 1. GETSELECTEDREV answers 0 when nothing is selected, and the
// buttons that need a selection stay disabled.
TEST_F(RevManager, EmptyProjectKeepsTheRememberedPageOfThisProject) {
    setIni("Login", "KXPath", project.string());
    setIni("Login", "KXGroup", "AUFM");
    setIni("Login", "KXRev", "1");
    KXMANDIALOG& d = open();
    EXPECT_EQ(d.NTAB, 2);
    EXPECT_EQ(d.GETSELECTEDREV(), 0);
    EXPECT_EQ(buttons(), "NEW MERGE CANCEL");
}

// The revision exists but no page can show it, so NTAB is 0. PBNEW and PBOK are called directly,
// past their disabled buttons, to prove that the methods themselves do nothing without a page.
TEST_F(RevManager, WithoutGroupsOnlyCloseIsOffered) {
    groups({});
    revision(1, "A");
    for (bool base : {false, true}) {
        KXMANDIALOG& d = open(base);
        EXPECT_EQ(d.NTAB, 0);
        EXPECT_EQ(buttons(), "CANCEL");
        d.PBNEW();
        d.PBOK();
        EXPECT_TRUE(gt::shownDialogs().empty());
    }
}

// ---------------------------------------------------------------- buttons

TEST_F(RevManager, ButtonsFollowModeGroupTypeAndSelection) {
    // The types stand in the order 1, 3, 4, 2, so a mix-up of page number and group type shows:
    // revision 3 has type 4 and lies on page 3. In normal mode type 3 loses NEW and type 4 loses
    // NEW and MERGE. PROP, DEL and OK need a selection. Base-selection mode drops MERGE and PROP
    // and offers NEW on these pages too.
    groups({{1, "Ausschreibung", 1, "T1"}, {2, "Rechnung", 3, "T3"}, {3, "Archiv", 4, "T4"}, {4, "Aufmaß", 2, "T2"}});
    revision(1, "A");
    revision(3, "B");
    revision(4, "C");
    struct Case {
        bool base;
        int revision;  // selects its page
        bool keepSelection;
        const char* enabled;
    } cases[] = {
        {false, 1, true, "NEW MERGE PROP DEL OK CANCEL"},
        {false, 2, true, "MERGE PROP DEL OK CANCEL"},
        {false, 3, true, "PROP DEL OK CANCEL"},
        {false, 1, false, "NEW MERGE CANCEL"},
        {false, 3, false, "CANCEL"},
        {true, 1, true, "NEW DEL OK CANCEL"},
        {true, 3, true, "NEW DEL OK CANCEL"},
        {true, 2, false, "NEW CANCEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.revision << " " << c.keepSelection);
        KXMANDIALOG& d = open(c.base, c.revision);
        // The selection is cleared on the list alone; MODECONTROLS then works out the buttons from
        // what is left selected.
        if (!c.keepSelection) list(d.NTAB).deselectAll();
        d.MODECONTROLS();
        EXPECT_EQ(buttons(), c.enabled);
    }
    // A list of another page reporting in normal mode changes nothing.
    KXMANDIALOG& d = open(false, 3);
    // The argument is the page whose list reports. Page 3 is the current one here, so a report
    // from page 1 must leave its buttons as they are.
    d.MODECONTROLS(1);
    EXPECT_EQ(buttons(), "PROP DEL OK CANCEL");
}

// In base-selection mode one revision is chosen across all pages. Revision 1 stays selected when
// the page changes; it is cleared when MODECONTROLS runs after a selection on page 2.
// GETSELECTEDREV then answers 2 without any doubt between the pages.
TEST_F(RevManager, SelectingOnAnotherPageClearsTheFirst) {
    revision(1, "A");
    revision(2, "B");
    KXMANDIALOG& d = open(true, 1);
    EXPECT_EQ(selected(1), (std::vector<std::string>{"1"}));
    d.get<gui::TabControl>("TABGROUPS").selectPage("AUFM");
    d.TABSELECT();
    EXPECT_EQ(d.NTAB, 2);
    app::SELECTLVITEM(1, list(2));
    d.MODECONTROLS();
    EXPECT_EQ(selected(1), (std::vector<std::string>{}));
    EXPECT_EQ(d.GETSELECTEDREV(), 2);
}

// In base-selection mode a page of type 3 offers "Neu ..." too, and the new
// revision gets that page's type.
TEST_F(RevManager, NewRevisionGetsThePagesGroupType) {
    groups({{1, "Ausschreibung", 1, "AUS"}, {2, "Rechnung", 3, "RE"}});
    KXMANDIALOG& d = open(true);
    d.get<gui::TabControl>("TABGROUPS").selectPage("RE");
    d.TABSELECT();
    EXPECT_EQ(buttons(), "NEW CANCEL");
    // The handler has to be in place before PBNEW, because PBNEW runs the properties dialog
    // modally and comes back only after it has ended. The blanks around the invoice number are
    // there to be trimmed: "  R-17 " is stored as "R-17".
    gt::onDialog("KXMANPROPDIALOG", [](gui::Dialog& p) {
        p.control("SLEDESCR")->setCaption("Rechnung 1");
        p.control("SLERNR")->setCaption("  R-17 ");
        p.press("PBOK");
    });
    d.PBNEW();
    EXPECT_EQ(stored(1, "GTYPE"), "3");
    EXPECT_EQ(stored(1, "RNR"), "R-17");
    EXPECT_EQ(selected(2), (std::vector<std::string>{"1"}));
    // In this mode OK hands the chosen revision back in _XSIBASELV and _XCBASELVDESCR. The new
    // revision can be taken at once because PBNEW left it selected.
    d.PBOK();
    EXPECT_EQ(d._XSIBASELV, 1);
    EXPECT_EQ(d._XCBASELVDESCR, "Rechnung 1");
}

// ---------------------------------------------------------------- new and delete

TEST_F(RevManager, NewAndDeleteInAnEmptyProject) {
    KXMANDIALOG& d = open();
    std::string vat;
    bool details = true;
    // Cancelling the properties must leave no entry behind, so the revision made afterwards still
    // gets the number 1.
    gt::onDialog("KXMANPROPDIALOG", [&](gui::Dialog& p) { p.press("PBCANCEL"); });
    d.PBNEW();
    EXPECT_EQ(stored(1, "DESCR"), "<none>");

    gt::onDialog("KXMANPROPDIALOG", [&](gui::Dialog& p) {
        vat = p.control("SLEUST")->caption();
        details = p.control("PBDETAIL")->isEnabled();
        p.control("SLEDESCR")->setCaption("Nachtrag 1");
        p.press("PBOK");
    });
    d.PBNEW();
    // The dialog proposes the VAT of the project settings. Its details button is disabled, as a
    // revision that is just being made has no creation to show yet.
    EXPECT_EQ(vat, "19.00");
    EXPECT_FALSE(details);
    EXPECT_EQ(stored(1, "DESCR"), "Nachtrag 1");
    EXPECT_EQ(stored(1, "UST"), "19.00");
    EXPECT_TRUE(stdfs::exists(in(KXDBNAME(1, "KXLVPOS.DBF"))));
    EXPECT_EQ(selected(1), (std::vector<std::string>{"1"}));
    EXPECT_EQ(buttons(), "NEW MERGE PROP DEL OK CANCEL");

    // Answering No must change nothing, neither the entry nor the project's mask. The box has its
    // second button as default, so pressing Enter by mistake does not delete.
    gt::queueAnswer(gui::IDNO);
    d.PBDEL();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie diesen Bearbeitungsstand wirklich löschen ?");
    EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, gui::MB_DEFBUTTON2);
    EXPECT_EQ(stored(1, "DESCR"), "Nachtrag 1");
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "1122PPPPI");

    // Deleting takes the entry and the revision's tables. This was the project's last revision, so
    // the mask in the settings is emptied as well, and the project can take a new one.
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_EQ(stored(1, "DESCR"), "<none>");
    EXPECT_FALSE(stdfs::exists(in(KXDBNAME(1, "KXLVPOS.DBF"))));
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "");
    EXPECT_EQ(buttons(), "NEW MERGE CANCEL");
}

// Two answers are queued: Yes for the question and OK for the refusal that follows it. The hold is
// found out after the user has confirmed, and the message names the station that has the revision.
TEST_F(RevManager, DeleteRefusedWhileAWorkstationHoldsTheRevision) {
    revision(1, "A", 0, "CLIENT 2");
    KXMANDIALOG& d = open(false, 1);
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    d.PBDEL();
    EXPECT_NE(lastBox().find("Station 'CLIENT 2'"), std::string::npos);
    EXPECT_EQ(stored(1, "DESCR"), "A");
}

// ---------------------------------------------------------------- properties

TEST_F(RevManager, PropertiesChecksTakeOffNumberAndVat) {
    // Number 5 belongs to the other revision of the same type and 7 to the edited one. 5 must
    // therefore be refused as a duplicate while 7 is accepted unchanged. 0 and 10000 lie just
    // outside the allowed 1 to 9999.
    revision(2, "Erstes", 5);
    revision(2, "Zweites", 7);
    KXMANDIALOG& d = open(false, 2);
    const std::string takeOffMessage = "Ungültiger Wert für Aufmaß-Nr (1-9999).";
    const std::string vatMessage = "Ungültiger Wert für Umsatzsteuer (0.0 - 999.99).";
    struct Case {
        const char* takeOff;
        const char* vat;
        std::string message;
    } cases[] = {
        {"0", "19", takeOffMessage},
        {"10000", "19", takeOffMessage},
        {"5", "19", "Diese Aufmaß-Nr. existiert bereits."},
        {"7", "19", ""},  // its own number
        {"8", "0", ""},
        {"8", "0.0", ""},
        {"8", "999.99", ""},
        {"8", "1000", vatMessage},
        {"8", "-1", vatMessage},
        {"8", "", vatMessage},
    };
    // An accepted input sets _XSIRC to 0. A refused one leaves the dialog open with the reason in
    // ERRMSG. An empty VAT counts as invalid although "0" is accepted, so a cleared field is not
    // read as zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.takeOff << " / " << c.vat);
        KXMANPROPDIALOG p(d, 2, false, "Zweites", 7, "", 19, "");
        p.control("SLEAUFMNR")->setCaption(c.takeOff);
        p.control("SLEUST")->setCaption(c.vat);
        p.PBOK();
        if (c.message.empty()) {
            EXPECT_EQ(p._XSIRC, 0);
            EXPECT_EQ(p._XIAUFMNR, std::stoi(c.takeOff));
        } else {
            EXPECT_NE(p._XSIRC, 0);
            EXPECT_EQ(p.control("ERRMSG")->caption(), c.message);
        }
    }
}

TEST_F(RevManager, PropertiesResultsPerGroupType) {
    revision(1, "A");
    KXMANDIALOG& d = open(false, 1);
    struct Case {
        int groupType;
        int takeOff;
        const char* invoice;
    } cases[] = {{1, 0, ""}, {2, 4, ""}, {3, 0, "R 9"}, {4, 0, ""}, {5, 0, "R 9"}, {6, 0, ""}};
    // Every dialog is given take-off number 4 and invoice number "  R 9 ", but the results keep
    // them only where the type has the field: the take-off number for type 2, the invoice number,
    // trimmed, for types 3 and 5. Otherwise 0 and an empty text come back. Description and index
    // are returned with their blanks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupType);
        KXMANPROPDIALOG p(d, c.groupType, false, "  Stand  ", 4, " I1 ", 7.5, "  R 9 ");
        EXPECT_EQ(p.control("SLEAUFMNR")->isEnabled(), c.groupType == 2);
        EXPECT_EQ(p.control("SLERNR")->isEnabled(), c.groupType == 3 || c.groupType == 5);
        EXPECT_EQ(p.control("SLEUST")->caption(), "7.50");
        EXPECT_TRUE(p.control("PBDETAIL")->isEnabled());
        p.PBOK();
        ASSERT_EQ(p._XSIRC, 0);
        EXPECT_EQ(p._XIAUFMNR, c.takeOff);
        EXPECT_EQ(p._XCRNR, c.invoice);
        EXPECT_EQ(p._XCDESCR, "  Stand  ");
        EXPECT_EQ(p._XCINDEX, " I1 ");
        EXPECT_DOUBLE_EQ(p._XFUST, 7.5);
    }
}

// The VAT is shown, checked and read with the program's decimal separator.
TEST_F(RevManager, PropertiesVatFollowsTheDecimalSeparator) {
    revision(1, "A");
    KXMANDIALOG& d = open(false, 1);
    num::setSeparators(',', '.');
    KXMANPROPDIALOG p(d, 1, false, "A", 0, "", 19, "");
    EXPECT_EQ(p.control("SLEUST")->caption(), "19,00");
    p.control("SLEUST")->setCaption("7,5");
    p.PBOK();
    // The separators are global to the process. They are set back before the first assertion that
    // can leave the test, so a failure cannot carry the comma into the tests that follow.
    num::setSeparators('.', 0);
    ASSERT_EQ(p._XSIRC, 0);
    EXPECT_DOUBLE_EQ(p._XFUST, 7.5);
}

TEST_F(RevManager, PropertiesChangeTheRevisionAndKeepTheMetalQuotes) {
    revision(2, "Erstes", 5);
    revision(2, "Zweites", 7);
    {
        // CU, AL and PB are not fields of the properties dialog, so they are written straight into
        // the record. The change through PBPROP below must carry them over and not reset them.
        dbf::Table t;
        ASSERT_TRUE(t.open(in("KXREVS.DBF")));
        ASSERT_TRUE(t.goTo(2));
        ASSERT_TRUE(t.rlock());
        EXPECT_TRUE(t.putNumber("CU", 123.5));
        EXPECT_TRUE(t.putNumber("AL", 45.25));
        EXPECT_TRUE(t.putNumber("PB", 6.75));
        EXPECT_TRUE(t.commit());
        t.unlock();
    }
    KXMANDIALOG& d = open(false, 2);
    gt::onDialog("KXMANPROPDIALOG", [](gui::Dialog& p) {
        // "Aa zuerst" sorts before "Erstes", so the row may move within a list ordered by
        // description. The check at the end compares the revision number, not the position:
        // revision 2 must still be the selected one.
        p.control("SLEDESCR")->setCaption("Aa zuerst");
        p.control("SLEAUFMNR")->setCaption("9");
        p.press("PBOK");
    });
    d.PBPROP();
    EXPECT_EQ(stored(2, "DESCR"), "Aa zuerst");
    EXPECT_EQ(stored(2, "AUFM_NR"), "9");
    EXPECT_EQ(stored(2, "CU"), "123.50");
    EXPECT_EQ(stored(2, "AL"), "45.25");
    EXPECT_EQ(stored(2, "PB"), "6.75");
    EXPECT_EQ(selected(2), (std::vector<std::string>{"2"}));
}

TEST_F(RevManager, DetailsShowTheCreationAndTakeOffs) {
    revision(2, "Einfach", 1);
    revision(2, "Verbunden", 2);
    KXMANDIALOG& d = open(false, 2);
    // Revision 2 gets a rule that names revision 1 as its source; revision 1 has none. The details
    // must show "./." and an empty list for the one, and the source's description and one entry
    // for the other.
    ASSERT_TRUE(d.OREVS().WRITERULE(2, {{1, project.string(), 1, "Einfach"}}, {}));
    std::string creation;
    int entries = -1;
    gt::onDialog("KXMANPROPDETAILDIALOG", [&](gui::Dialog& det) {
        creation = det.control("MLECREATION")->caption();
        entries = det.get<gui::ListBox>("LBAUFM").itemCount();
        det.press("PBOK");
    });
    for (int rev : {1, 2}) {
        SCOPED_TRACE(rev);
        // PBDETAIL works on the revision selected in the manager's list, not on the values given
        // to the properties dialog, so the selection has to be moved before each round.
        revisions::KXREVS::SELECTREVINLV(list(2), rev);
        KXMANPROPDIALOG p(d, 2, false, "x", rev, "", 19, "");
        p.PBDETAIL();
        if (rev == 1) {
            EXPECT_EQ(creation, "./.");
            EXPECT_EQ(entries, 0);
        } else {
            EXPECT_NE(creation.find("Einfach"), std::string::npos);
            EXPECT_EQ(entries, 1);
        }
    }
}

// ---------------------------------------------------------------- open

TEST_F(RevManager, OpenMakesTheRevisionCurrentAndMarksIt) {
    // OK does three things for revision 2: it remembers path, group and number in the ini file, it
    // makes the revision current for the process, and it marks the record with station, tag, date
    // and time. The time is only checked for being there. Revision 1 must stay unmarked.
    revision(1, "Frei");
    revision(2, "Aufmaß 3", 3);
    KXMANDIALOG& d = open(false, 2);
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(getIni("Login", "KXPath"), project.string());
    EXPECT_EQ(getIni("Login", "KXGroup"), "AUFM");
    EXPECT_EQ(getIni("Login", "KXRev"), "2");
    EXPECT_EQ(common::currentRevisionNumber(), 2);
    EXPECT_EQ(common::currentRevisionDescription(), "Aufmaß 3");
    EXPECT_EQ(common::currentRevisionGroupType(), 2);
    EXPECT_EQ(common::currentRevisionTakeOffNumber(), 3);
    EXPECT_EQ(stored(2, "LOCKEDBY"), "CLIENT 1");
    EXPECT_EQ(stored(2, "LABY"), "MVLT");
    EXPECT_EQ(stored(2, "LADATE"), Date::today().dtos());
    EXPECT_FALSE(stored(2, "LATIME").empty());
    EXPECT_EQ(stored(1, "LOCKEDBY"), "");
}

// A mark of another station blocks opening, and the manager then stays open with no current
// revision. Changing the properties is still allowed, but it must not touch that station's mark.
TEST_F(RevManager, OpenRefusesAHeldRevisionButItsPropertiesWork) {
    revision(1, "Gehalten", 0, "CLIENT 2");
    KXMANDIALOG& d = open(false, 1);
    gt::queueAnswer(gui::IDOK);
    d.PBOK();
    EXPECT_NE(d._XSIRC, 0);
    EXPECT_NE(lastBox().find("Station 'CLIENT 2'"), std::string::npos);
    EXPECT_EQ(common::currentRevisionNumber(), 0);
    gt::onDialog("KXMANPROPDIALOG", [](gui::Dialog& p) {
        p.control("SLEDESCR")->setCaption("Umbenannt");
        p.press("PBOK");
    });
    d.PBPROP();
    EXPECT_EQ(stored(1, "DESCR"), "Umbenannt");
    EXPECT_EQ(stored(1, "LOCKEDBY"), "CLIENT 2");
}

// Another workstation opens the revision after the list was loaded: its
// mark is seen under the record lock and kept.
TEST_F(RevManager, OpenSeesAMarkSetAfterTheListWasLoaded) {
    revision(1, "Stand");
    KXMANDIALOG& d = open(false, 1);
    static dbf::Table other;
    const std::string file = in("KXREVS.DBF");
    {
        // The child writes the mark through its own handle and unlocks the record, and the block
        // ends before PBOK is called. PBOK thus meets a mark and not a lock. The manager's list
        // was filled earlier and shows the revision as free, so PBOK has to read the record again.
        testsupport::HoldingChild child([&] {
            if (!other.open(file) || !other.goTo(1) || !other.rlock()) return 'x';
            const bool ok = other.putString("LOCKEDBY", "CLIENT 3") && other.commit();
            other.unlock();
            return ok ? 'W' : 'x';
        });
        ASSERT_EQ(child.answer(), 'W');
    }
    gt::queueAnswer(gui::IDOK);
    d.PBOK();
    EXPECT_NE(d._XSIRC, 0);
    EXPECT_NE(lastBox().find("Station 'CLIENT 3'"), std::string::npos);
    EXPECT_EQ(stored(1, "LOCKEDBY"), "CLIENT 3");
    EXPECT_EQ(common::currentRevisionNumber(), 0);
}

// Choosing a base must not switch the work in progress: the current revision stays 1 and the
// remembered number stays 7. The chosen revision comes back in the two result fields. It is marked
// for this station all the same.
TEST_F(RevManager, BaseSelectionReturnsTheRevisionAndLeavesTheCurrentOne) {
    revision(1, "Basis");
    revision(1, "Andere");
    common::setCurrentRevisionNumber(1);
    setIni("Login", "KXRev", "7");
    KXMANDIALOG& d = open(true, 2);
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XSIBASELV, 2);
    EXPECT_EQ(d._XCBASELVDESCR, "Andere");
    EXPECT_EQ(common::currentRevisionNumber(), 1);
    EXPECT_EQ(getIni("Login", "KXRev"), "7");
    EXPECT_EQ(stored(2, "LOCKEDBY"), "CLIENT 1");
}

// Opened by name: the first argument says whether the CAD side asked for
// it. Only then does closing it write the CAD side's answer; from an object
// page the exchange file stays as the CAD side left it.
TEST_F(RevManager, OnlyTheCadSidesOpeningAnswersTheCadSide) {
    revision(1, "Basis");
    revisions::installRevisionManager();
    struct Case {
        bool cad;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cad);
        // The exchange file is filled afresh for each round and its text kept. After the dialog
        // has closed, the text must differ exactly when the CAD side asked. The other two
        // arguments are base-selection mode and the requested revision 1.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, {"vom CAD"}));
        const std::string before = fileText(app::exchangeFilePath());
        gt::onDialog("KXMANDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
        const auto out = app::showLaterDialog("KXMANDIALOG", 0, {Value(c.cad), Value(true), Value(1)});
        ASSERT_TRUE(out);
        EXPECT_EQ(out->status, 0);
        const auto rev = out->results.find("_XSIBASELV");
        ASSERT_NE(rev, out->results.end());
        EXPECT_EQ(rev->second.numberOr(0), 1);
        EXPECT_EQ(fileText(app::exchangeFilePath()) != before, c.cad);
    }
    // The registration is global to the process and is taken back, so later tests do not find this
    // dialog by name.
    app::unregisterLaterDialog("KXMANDIALOG");
}

// ---------------------------------------------------------------- merge support

TEST_F(RevManager, CopyGroupsPerTargetType) {
    // One group per type, each with a token that carries the type, so the results can be read
    // directly as types. Type 4 is offered for no target and takes nothing itself; type 5 can be
    // copied only into type 5.
    groups({{1, "G1", 1, "T1"},
            {2, "G2", 2, "T2"},
            {3, "G3", 3, "T3"},
            {4, "G4", 4, "T4"},
            {5, "G5", 5, "T5"},
            {6, "G6", 6, "T6"}});
    KXMANDIALOG& d = open();
    struct Case {
        int target;
        std::vector<std::string> tokens;
    } cases[] = {{1, {"T1", "T2", "T3", "T6"}}, {2, {"T1", "T2", "T6"}},       {3, {"T2", "T3", "T6"}},
                 {5, {"T2", "T3", "T5", "T6"}}, {6, {"T1", "T2", "T3", "T6"}}, {4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        d.get<gui::TabControl>("TABGROUPS").selectPage("T" + std::to_string(c.target));
        d.TABSELECT();
        d.GETCOPYGROUPS();
        std::vector<std::string> tokens;
        // Index 3 is the group's token, the fourth column of the group table. ACOPYGROUPS follows
        // the order of the pages, whereas KXMANGETCOPYGROUPS has an order of its own: for target 2
        // it answers 2, 1, 6 and the pages give T1, T2, T6.
        for (const auto& g : d.ACOPYGROUPS()) tokens.push_back(g[3].textOr());
        EXPECT_EQ(tokens, c.tokens);
    }
    EXPECT_EQ(KXMANGETCOPYGROUPS(2), (std::vector<int>{2, 1, 6}));
    EXPECT_TRUE(KXMANGETCOPYGROUPS(9).empty());
}

// The open project's revision list is held by the manager: preparing one of
// its revisions must not ask for it exclusively.
TEST_F(RevManager, UpdateDataOnARevisionOfTheOpenProject) {
    // The revision is even the current one here. An index file with nonsense in it is planted
    // beforehand, and the preparation has to remove it. The revision list must be the same byte
    // for byte afterwards, and no box may appear.
    revision(1, "Quelle");
    common::setCurrentRevisionNumber(1);
    const stdfs::path index = in(KXDBNAME(1, "KXLVPOS.NTX"));
    { std::ofstream(index) << "x"; }
    KXMANDIALOG& d = open();
    const std::string before = fileText(in("KXREVS.DBF"));
    EXPECT_TRUE(d.UPDATEDATA(MergeSource{1, project.string(), 0, "Quelle"}));
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_FALSE(stdfs::exists(index));
    EXPECT_EQ(fileText(in("KXREVS.DBF")), before);
    // An empty list of sources answers false, so a caller cannot take "nothing to prepare" for
    // success.
    EXPECT_FALSE(d.UPDATEDATA(std::vector<MergeSource>{}));
}

TEST_F(RevManager, UpdateDataAnswersFalseWhenTheConversionFails) {
    revision(1, "Quelle");
    KXMANDIALOG& d = open();
    // A version-1.0 revision (no item table) whose old tables cannot be read.
    stdfs::remove(in(KXDBNAME(1, "KXOBS.DBF")));
    // The directory under the old table's name makes the conversion fail when it opens the table.
    // The manager is opened before this, so its own opening is not affected.
    stdfs::remove(in(KXDBNAME(1, "KXOB1OB3.DBF")));
    stdfs::create_directory(in(KXDBNAME(1, "KXOB1OB3.DBF")));
    for (int i = 0; i < 6; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(d.UPDATEDATA(MergeSource{1, project.string(), 0, "Quelle"}));
}

// A conversion that fails is said with the file, leaves the revision of
// version 1.0 to be converted at its next opening, and the revision opens.
TEST_F(RevManager, OpenAfterAFailedConversionSaysWhyAndLeavesTheRevisionToBeConverted) {
    revision(1, "Alt");
    // The conversion reads its definitions from this ini file, so it gets as far as the old tables
    // and fails there instead of at missing settings.
    stdfs::create_directories(setup->CPROF());
    testsupport::writeAll(stdfs::path(setup->CPROF()) / "OYOS.INI",
                          "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=3\r\nOZMask=112233\r\n"
                          "Descr=Ordnungsbegriffe\r\nDBField=OBOZ1\r\n[CONVERT]\r\nOBS10OZ=01\r\n");
    KXMANDIALOG& d = open(false, 1);
    stdfs::remove(in(KXDBNAME(1, "KXOBS.DBF")));
    stdfs::remove(in(KXDBNAME(1, "KXOB1OB3.DBF")));
    stdfs::create_directory(in(KXDBNAME(1, "KXOB1OB3.DBF")));
    for (int i = 0; i < 6; ++i) gt::queueAnswer(gui::IDNO);
    d.PBOK();
    EXPECT_NE(testsupport::boxesSince(0).find(in(KXDBNAME(1, "KXOB1OB3.DBF"))), std::string::npos)
        << testsupport::boxesSince(0);
    // Unlike the merge preparation, opening goes on after a failed conversion, and the revision
    // becomes current. KXOBS.DBF must not be left behind: its absence marks the revision as still
    // to be converted, so a half-made table would keep the next opening from trying again.
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(common::currentRevisionNumber(), 1);
    EXPECT_FALSE(stdfs::exists(in(KXDBNAME(1, "KXOBS.DBF"))));
}

TEST_F(RevManager, EnglishEditionUsesItsSettingsTable) {
    // Both settings tables exist with different masks, "11PPPI" in PROJECT.DBF and none in
    // KXSET.DBF, so reading the wrong one shows at once. Deleting the last revision must empty the
    // mask in the same table. The switch is set back at the end.
    setup->_XLUK = true;
    settings("11PPPI", 20, "PROJECT.DBF");
    settings("", 19);
    revision(1, "Only");
    KXMANDIALOG& d = open(false, 1);
    ASSERT_EQ(d._XSIRC, 2);
    ASSERT_NE(d.OOZMASKE(), nullptr);
    EXPECT_EQ(d.OPA()._XCOZMASKE, "11PPPI");
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_EQ(KXPROJEKTANGABEN(in("PROJECT.DBF"))._XCOZMASKE, "");
    setup->_XLUK = false;
}

// ---------------------------------------------------------------- pictures

TEST_F(RevManager, Screenshots) {
    // Saves pictures of the manager, the properties and the details. Revision 3 gets a rule with
    // one source first, so that the details have something to show. The details dialog is modal,
    // which is why its picture is taken inside the handler.
    groups({{1, "Ausschreibung", 1, "AUS"}, {2, "Aufmaß", 2, "AUFM"}, {3, "Rechnung", 3, "RE"}});
    revision(1, "Ausschreibung Elektro");
    revision(2, "Aufmaß Keller", 1);
    revision(2, "Aufmaß Erdgeschoss", 2);
    KXMANDIALOG& d = open(false, 3);
    ASSERT_TRUE(d.OREVS().WRITERULE(3, {{2, project.string(), 1, "Aufmaß Keller"}}, {}));
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    d.show();
    EXPECT_TRUE(d.savePng((dir / "KXManWIN.png").string()));
    KXMANPROPDIALOG p(d, 2, false, "Aufmaß Erdgeschoss", 2, "B", 19, "");
    p.show();
    EXPECT_TRUE(p.savePng((dir / "KXManPropWIN.png").string()));
    gt::onDialog("KXMANPROPDETAILDIALOG", [&](gui::Dialog& det) {
        det.show();
        EXPECT_TRUE(det.savePng((dir / "KXManPropDetailWIN.png").string()));
        det.press("PBOK");
    });
    p.PBDETAIL();
}

// ---------------------------------------------------------------- merging

namespace {

// Revisions in this project and in a second one, merged through the
// manager's "Kopieren / Verbinden ..." with the chooser answered in place.
class RevMerge : public RevManager {
protected:
    void SetUp() override {
        RevManager::SetUp();
        // The second project lies beside the first and gets the same mask, so position numbers of
        // both have one form. Tests that need different masks call otherSettings again.
        other = projects / "P2";
        stdfs::create_directories(other);
        ASSERT_TRUE(KXCHECKDBS(other.string()));
        otherSettings("1122PPPPI");
    }
    void otherSettings(const std::string& mask) {
        const std::string file = (other / "KXSET.DBF").string();
        ASSERT_TRUE(CHECK_KXSET(file));
        KXPROJEKTANGABEN pa(file);
        pa._XCOZMASKE = mask;
        ASSERT_TRUE(pa.SAVE2DB(file));
    }
    int otherRevision(int groupType, const std::string& descr, int takeOff = 0) {
        // The number is returned unchecked, and the two projects count separately, so revision 1
        // of this project and revision 1 of the other are different revisions. The list is closed
        // again on return.
        revisions::KXREVS revs(nullptr, (other / "KXREVS.DBF").string(), other.string());
        return revs.ADDREV(groupType, descr, takeOff, "", 19, false, "");
    }
    // Position and quantity records {OZ, MENGE} of a revision.
    void fill(const stdfs::path& dir, int rev, const std::vector<std::pair<std::string, double>>& rows) {
        {
            // The quantity table as the program keeps it, without its index files.
            MASSEN upgrade((dir / KXDBNAME(rev, "KXMA.DBF")).string(), dir.string(), rev);
            ASSERT_EQ(upgrade._XSIRC, 0);
        }
        // The records below are appended without any index open. An index file left here would not
        // know them and would no longer match its table.
        for (const char* n : {"KXMABL", "KXMAPBL", "KXMAOZ", "KXMAPOZ", "KXMAOB", "KXMAOB1"})
            stdfs::remove(dir / KXDBNAME(rev, std::string(n) + ".NTX"));
        for (const char* name : {"KXLVPOS.DBF", "KXMA.DBF"}) {
            dbf::Table t;
            ASSERT_TRUE(t.open((dir / KXDBNAME(rev, name)).string(), dbf::Share::Exclusive)) << name;
            // Positions and quantities get the same rows, so one list describes both tables. Just
            // the quantity records also get an OBOZ1.
            for (const auto& [oz, menge] : rows) {
                ASSERT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("OZ", oz));
                EXPECT_TRUE(t.putNumber("MENGE", menge));
                if (std::string(name) == "KXMA.DBF") {
                    EXPECT_TRUE(t.putString("OBOZ1", "1"));
                }
            }
            EXPECT_TRUE(t.commit());
        }
    }
    // "OZ MENGE" of the records of a table, in physical order.
    std::vector<std::string> rows(const stdfs::path& dir, int rev, const char* name) {
        dbf::Table t;
        std::vector<std::string> out;
        EXPECT_TRUE(t.open((dir / KXDBNAME(rev, name)).string(), dbf::Share::Shared));
        // Goes by record number and not by an index, so the result shows the order in which the
        // records were written. Deleted records are reached this way too and have to be left out
        // by hand.
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            EXPECT_TRUE(t.goTo(r));
            const std::string quantity = fmt::format("{:.2f}", t.getNumber("MENGE"));
            if (!t.deleted()) out.push_back(t.getString("OZ", true) + " " + quantity);
        }
        return out;
    }
    // Answers the chooser: shows `dir`, selects items of a page.
    void answerChooser(const stdfs::path& dir, const std::vector<int>& items, int page = 1) {
        // The handler runs later, when a button opens the chooser, so it keeps copies of its
        // arguments. It stays in place until another call replaces it: one call can serve several
        // presses, but a different project or selection needs a new call. The items are positions
        // on the page, not revision numbers.
        gt::onDialog("PNCOPYREVDIALOG", [this, dir, items, page](gui::Dialog& d) {
            auto& nav = dynamic_cast<revisions::PNCOPYREVDIALOG&>(d);
            chooserMasks.push_back(nav.child()->ozMask());
            nav.child()->REFRESH(dir.string() + "/");
            for (int no : items) nav.child()->page(page)->ODCLVGROUP().selectItem(no);
            // Selecting items in code is followed by MODECONTROLS, so that the state of PBOK is up
            // to date. If the choice is not allowed, the chooser is cancelled; left open, it would
            // keep the calling button from returning.
            nav.child()->MODECONTROLS();
            if (nav.child()->control("PBOK")->isEnabled())
                nav.child()->PBOK();
            else
                nav.child()->PBCANCEL();
        });
    }
    using Fill = std::function<void(revisions::KXMANMERGEDIALOG&)>;
    // Runs the merge with the dialog filled by `fillIn`, then OK.
    void merge(KXMANDIALOG& d, const Fill& fillIn) {
        // The handler fills the dialog while PBMERGE waits for it. If PBOK refuses the input, the
        // dialog is still open and has to be cancelled, or PBMERGE would not return. The local dlg
        // is the merge dialog and hides the fixture's member of the same name.
        gt::onDialog("KXMANMERGEDIALOG", [&, fillIn](gui::Dialog& m) {
            auto& dlg = dynamic_cast<revisions::KXMANMERGEDIALOG&>(m);
            fillIn(dlg);
            dlg.PBOK();
            if (!dlg.isEnded()) dlg.PBCANCEL();
        });
        d.PBMERGE();
    }
    static std::string errorLine(gui::Dialog& d) { return d.control("ERRMSG")->caption(); }

    stdfs::path other;
    std::vector<std::string> chooserMasks;
};

}  // namespace

TEST_F(RevMerge, OkWaitsForAnUpperRevisionAndBothModesHaveTheirCaptions) {
    revision(1, "Basis");
    KXMANDIALOG& d = open();
    revisions::KXMANMERGEDIALOG m(d, 1);
    EXPECT_FALSE(m.control("PBOK")->isEnabled());
    EXPECT_FALSE(m.control("PBADDDEL")->isEnabled());
    EXPECT_FALSE(m.get<gui::Button>("CBAFMREFONLY").isChecked());
    EXPECT_TRUE(m.get<gui::Button>("RBALL").isChecked());  // nothing stored yet
    EXPECT_TRUE(m.get<gui::Button>("RBKEEP").isChecked());
    EXPECT_FALSE(m.control("SLEAUFMNR")->isEnabled());
    auto captions = [&] {
        return m.control("FTADD")->caption() + " " + m.control("FTADDSIGN")->caption() + " | " +
               m.control("FTSUB")->caption() + " " + m.control("FTSUBSIGN")->caption();
    };
    EXPECT_EQ(captions(), "Zu addierende Bearbeitungsstände: <+> | Zu subtrahierende Bearbeitungsstände: <->");
    // The button exchanges the signs and captions, not the lists: LVADD stays the upper list and
    // LVSUB the lower one, whichever of them is subtracted.
    m.press("PBPLUSMINUS");
    EXPECT_FALSE(m._XLPLUSMINUS);
    EXPECT_EQ(captions(), "Zu subtrahierende Bearbeitungsstände: <-> | Zu addierende Bearbeitungsstände: <+>");

    // A lower revision alone does not do.
    answerChooser(project, {1});
    m.press("PBSUBADD");
    EXPECT_EQ(m.get<gui::ListView>("LVSUB").itemCount(), 1);
    EXPECT_FALSE(m.control("PBOK")->isEnabled());
    EXPECT_TRUE(m.control("PBSUBDEL")->isEnabled());
    // The description is filled in, so the missing upper revision is the one thing left that can
    // stop OK.
    m.get<gui::Edit>("SLEDESCR").setText("Neu");
    m.PBOK();
    EXPECT_FALSE(m.isEnded());
    m.press("PBADDADD");
    m.press("PBADDADD");  // twice is merged twice
    EXPECT_TRUE(m.control("PBOK")->isEnabled());
    auto& upper = m.get<gui::ListView>("LVADD");
    ASSERT_EQ(upper.itemCount(), 2);
    // The row carries its project's path in the column KXMAN_CRBY, so sources from several
    // projects can be told apart. The cast throws if the column does not hold a string.
    EXPECT_EQ(std::any_cast<std::string>(*upper.itemRef(1)->columnValue("KXMAN_CRBY")), project.string());
    upper.selectItem(1);
    upper.selectItem(2);
    // One press removes every selected row. With the upper list empty again, OK and the delete
    // button go back to disabled.
    m.press("PBADDDEL");
    EXPECT_EQ(upper.itemCount(), 0);
    EXPECT_FALSE(m.control("PBOK")->isEnabled());
    EXPECT_FALSE(m.control("PBADDDEL")->isEnabled());
}

TEST_F(RevMerge, InputIsCheckedAndTheDefaultsAreStored) {
    revision(2, "Aufmaß 1", 4);
    KXMANDIALOG& d = open();
    {
        revisions::KXMANMERGEDIALOG m(d, 2);
        answerChooser(project, {1}, 2);
        m.press("PBADDADD");
        const struct {
            const char* descr;
            const char* takeOff;
            const char* message;
        } cases[] = {{"  ", "5", "Ungültige Bezeichnung für Bearbeitungsstand."},
                     {"Neu", "", "Ungültiger Wert für Aufmaß-Nr (1-9999)."},
                     {"Neu", "10000", "Ungültiger Wert für Aufmaß-Nr (1-9999)."},
                     {"Neu", "4", "Diese Aufmaß-Nr. existiert bereits."}};
        // Each case breaks one rule and is valid otherwise: the blank description comes with the
        // free number 5, the bad numbers with a good description. Number 4 is taken by the
        // revision made above. A refused OK leaves the dialog open with the reason in its error
        // line.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message);
            m.get<gui::Edit>("SLEDESCR").setText(c.descr);
            m.get<gui::Edit>("SLEAUFMNR").setText(c.takeOff);
            m.PBOK();
            EXPECT_FALSE(m.isEnded());
            EXPECT_EQ(errorLine(m), c.message);
        }
        m.get<gui::Edit>("SLEDESCR").setText(" Neu ");
        m.get<gui::Edit>("SLEAUFMNR").setText("5");
        m.get<gui::Edit>("SLEINDEX").setText(" b ");
        m.get<gui::Button>("RBMARKED").press();
        m.get<gui::Button>("RBMERGE").press();
        m.get<gui::Button>("CBAFMREFONLY").press();
        m.PBOK();
        ASSERT_TRUE(m.isEnded());
        EXPECT_EQ(m._XSIRC, 0);
        // Here description and index are trimmed, unlike in the properties dialog. RBMARKED is
        // reported as copy kind 2, and the source keeps its own take-off number 4 beside the new
        // revision's 5.
        EXPECT_EQ(m._XCDESCR, "Neu");
        EXPECT_EQ(m._XCINDEX, "b");
        EXPECT_EQ(m._XIAUFMNR, 5);
        EXPECT_EQ(m._XSICOPYWHAT, 2);
        EXPECT_TRUE(m._XLMERGEMASSEN);
        EXPECT_TRUE(m._XLAFMREFONLY);
        ASSERT_EQ(m._XAADD.size(), 1u);
        EXPECT_EQ(m._XAADD[0].revision, 1);
        EXPECT_EQ(m._XAADD[0].takeOffNumber, 4);
        EXPECT_EQ(m._XAADD[0].description, "Aufmaß 1");
        EXPECT_TRUE(m._XASUB.empty());
    }
    EXPECT_EQ(profile::getString(ini / "KX.INI", "KXMERGE", "WHAT", "<none>"), "2");
    EXPECT_EQ(profile::getString(ini / "KX.INI", "KXMERGE", "MERGE", "<none>"), "1");
    // A second dialog, for another target type, starts with the stored choices of what to copy and
    // whether to merge. The reference check box and the sign of the upper list are not remembered
    // and start at their defaults.
    revisions::KXMANMERGEDIALOG again(d, 1);
    EXPECT_TRUE(again.get<gui::Button>("RBMARKED").isChecked());
    EXPECT_TRUE(again.get<gui::Button>("RBMERGE").isChecked());
    EXPECT_FALSE(again.get<gui::Button>("CBAFMREFONLY").isChecked());
    EXPECT_TRUE(again._XLPLUSMINUS);
}

TEST_F(RevMerge, TheNewRevisionIsTheFirstUpperOnePlusTheMerges) {
    revision(1, "Basis");
    fill(project, 1, {{"01.001", 5}, {"01.002", 2}});
    const int foreign = otherRevision(1, "Fremd");
    ASSERT_EQ(foreign, 1);
    fill(other, 1, {{"01.001", 2}, {"01.003", 1}});
    // A deleted record in the source's revision list must stay there.
    ASSERT_NE(otherRevision(1, "Weg"), 0);
    {
        // The record is marked as deleted but stays in the file, as nothing packs the list. Had
        // the merge packed the source's list, the comparison of the file's bytes at the end would
        // fail.
        dbf::Table t;
        ASSERT_TRUE(t.open((other / "KXREVS.DBF").string(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(2));
        ASSERT_TRUE(t.deleteRecord());
        EXPECT_TRUE(t.commit());
    }
    const std::string otherList = fileText(other / "KXREVS.DBF");
    KXMANDIALOG& d = open();
    // With plus, the upper list counts positive: 5 - 2 = 3, 2 stays, and the other project's 1
    // becomes -1. With the signs exchanged, the same sources give -5 + 2 = -3, -2 and 1.
    for (bool plus : {true, false}) {
        SCOPED_TRACE(plus);
        merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
            m.get<gui::Edit>("SLEDESCR").setText(plus ? "Summe" : "Differenz");
            answerChooser(project, {1});
            m.press("PBADDADD");
            answerChooser(other, {1});
            m.press("PBSUBADD");
            m.get<gui::Button>("RBMERGE").press();
            if (!plus) m.press("PBPLUSMINUS");
        });
        // Revision 1 exists, so the two merges get the numbers 2 and 3. The position table is the
        // same for both signs: it is the first upper revision plus the position 01.003 it lacks,
        // and its own quantities are not offset against each other.
        const int number = plus ? 2 : 3;
        ASSERT_EQ(d.OREVS().GETREVINDEX(number), number);
        EXPECT_EQ(d.GETSELECTEDREV(), number);  // selected on the refilled page
        using Rows = std::vector<std::string>;
        EXPECT_EQ(rows(project, number, "KXLVPOS.DBF"), (Rows{"01.001 5.00", "01.002 2.00", "01.003 1.00"}));
        // Joined: the subtracted 2 goes into the 5; the other project's own position enters negated.
        const Rows quantities = plus ? Rows{"01.001 3.00", "01.002 2.00", "01.003 -1.00"}
                                     : Rows{"01.001 -3.00", "01.002 -2.00", "01.003 1.00"};
        EXPECT_EQ(rows(project, number, "KXMA.DBF"), quantities);
        const std::vector<MergeSource> upper{{1, project.string(), 0, "Basis"}};
        const std::vector<MergeSource> lower{{1, other.string(), 0, "Fremd"}};
        const KXREVENTRY entry = d.OREVS().GETREV(d.OREVS().GETREVINDEX(number));
        ASSERT_EQ(entry.size(), static_cast<std::size_t>(kRevEntrySize));
        // The rule's column number counts from 1 and the entry from 0. The rule takes the added
        // sources first and the subtracted ones second, so exchanging the signs exchanges its two
        // arguments.
        EXPECT_EQ(entry[revisions::kRevRule - 1].textOr(),
                  (plus ? revisions::KXREVS::buildRule(upper, lower) : revisions::KXREVS::buildRule(lower, upper)));
    }
    // The sources keep their records, the other project's list is not packed.
    EXPECT_EQ(rows(project, 1, "KXMA.DBF"), (std::vector<std::string>{"01.001 5.00", "01.002 2.00"}));
    EXPECT_EQ(rows(other, 1, "KXMA.DBF"), (std::vector<std::string>{"01.001 2.00", "01.003 1.00"}));
    EXPECT_EQ(fileText(other / "KXREVS.DBF"), otherList);
    EXPECT_TRUE(gt::shownBoxes().empty());
    // Two merges open the chooser twice each, and each time it has to be given this project's
    // mask.
    EXPECT_EQ(chooserMasks, (std::vector<std::string>(4, "1122PPPPI")));
}

TEST_F(RevMerge, AProjectWithoutMaskTakesTheSourcesAndCancelChangesNothing) {
    settings("", 19);
    otherSettings("112233PP");
    ASSERT_EQ(otherRevision(1, "Fremd"), 1);
    fill(other, 1, {{"01.01.001", 4}});
    KXMANDIALOG& d = open();
    // Cancelling comes first, while there is neither a mask nor a revision, so both would show if
    // the cancelled merge had stored anything.
    gt::onDialog("KXMANMERGEDIALOG", [](gui::Dialog& m) { m.press("PBCANCEL"); });
    d.PBMERGE();
    EXPECT_EQ(d.OREVS().IHOWMANY(), 0);
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "");

    merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
        m.get<gui::Edit>("SLEDESCR").setText("Kopie");
        answerChooser(other, {1});
        m.press("PBADDADD");
    });
    // The project had no mask of its own, so it takes over the one of the source's project. The
    // copied position 01.01.001 needs it, as it has one level more than the default mask of the
    // other tests.
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "112233PP");
    ASSERT_EQ(d.OREVS().IHOWMANY(), 1);
    EXPECT_EQ(rows(project, 1, "KXMA.DBF"), (std::vector<std::string>{"01.01.001 4.00"}));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

// The sources' mask that cannot be stored stops the merge before anything
// is made, and the manager keeps the mask the project has stored.
TEST_F(RevMerge, AMaskThatCannotBeStoredStaysTheStoredOne) {
    settings("", 19);
    otherSettings("112233PP");
    ASSERT_EQ(otherRevision(1, "Fremd"), 1);
    fill(other, 1, {{"01.01.001", 4}});
    KXMANDIALOG& d = open();
    const auto copyFromOther = [&](revisions::KXMANMERGEDIALOG& m) {
        m.get<gui::Edit>("SLEDESCR").setText("Kopie");
        answerChooser(other, {1});
        m.press("PBADDADD");
    };
    {
        // Held from the moment the merge is asked for.
        dbf::Table held;
        std::unique_ptr<testsupport::HoldingChild> holder;
        merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
            copyFromOther(m);
            // The settings table is seized inside the handler, after the manager has read it at
            // opening and the sources are chosen. What fails is thus the storing of the mask and
            // nothing before it.
            holder = std::make_unique<testsupport::HoldingChild>(
                [&] { return held.open(in("KXSET.DBF"), dbf::Share::Exclusive) ? 'o' : 'x'; });
            ASSERT_EQ(holder->answer(), 'o');
            gt::queueAnswer(gui::IDNO);  // no retry of the open
            gt::queueAnswer(gui::IDOK);
        });
        ASSERT_EQ(gt::shownBoxes().size(), 2u);
        EXPECT_EQ(gt::shownBoxes().back().text, "Die Projekteinstellungen konnten nicht gespeichert werden.");
    }
    // The mask in memory must go back to the stored one too. Otherwise the manager would work on
    // with a mask that no later opening finds, and the repeated merge would not store it.
    EXPECT_EQ(d.OPA()._XCOZMASKE, "");
    EXPECT_EQ(d.OREVS().IHOWMANY(), 0);
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "");

    // The same manager repeats the merge after the holder is gone, which shows that the failed
    // attempt left nothing in the way.
    merge(d, copyFromOther);
    EXPECT_EQ(d.OPA()._XCOZMASKE, "112233PP");
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "112233PP");
    EXPECT_EQ(d.OREVS().IHOWMANY(), 1);
}

TEST_F(RevMerge, AHeldSourceTableIsNamedInTheFailureBox) {
    revision(1, "Basis");
    fill(project, 1, {{"01.001", 5}});
    ASSERT_EQ(otherRevision(1, "Fremd"), 1);
    fill(other, 1, {{"01.003", 1}});
    static dbf::Table held;
    // Just the other project's quantity table is held. Its position table is free, so the merge
    // gets past the positions and fails with part of the new revision already made.
    const std::string heldFile = (other / KXDBNAME(1, "KXMA.DBF")).string();
    testsupport::HoldingChild holder([&] { return held.open(heldFile, dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    KXMANDIALOG& d = open();
    const std::string listBefore = fileText(in("KXREVS.DBF"));
    // Taken after the manager has opened, so that changes made by the opening itself do not count
    // as traces of the merge.
    const auto before = testsupport::tableSnapshot(project);
    gt::queueAnswer(gui::IDNO);  // the table opener's retry question
    gt::queueAnswer(gui::IDOK);
    merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
        m.get<gui::Edit>("SLEDESCR").setText("Halb");
        answerChooser(project, {1});
        m.press("PBADDADD");
        answerChooser(other, {1});
        m.press("PBADDADD");
    });
    // The positions were merged, the quantity records failed: the revision
    // goes as a whole, its entry and its tables.
    EXPECT_EQ(lastBox(), "Verbinden unvollständig: Abgleich Massen ...");
    EXPECT_EQ(d.OREVS().IHOWMANY(), 1);
    // GETREVINDEX answers 0 for a number that is not in the list. Entry, list file and folder must
    // all be as before, with no file left whose name starts with the new number, "2__", and no
    // progress prompt still set.
    EXPECT_EQ(d.OREVS().GETREVINDEX(2), 0);
    EXPECT_EQ(fileText(in("KXREVS.DBF")), listBefore);
    EXPECT_EQ(testsupport::snapshotDiff(before, testsupport::tableSnapshot(project)), "");
    for (const auto& e : stdfs::directory_iterator(project))
        EXPECT_NE(e.path().filename().string().rfind("2__", 0), 0u) << e.path();
    EXPECT_EQ(testsupport::leftoverFiles(project), "");
    EXPECT_EQ(d.OPROMPT, nullptr);
    // Released, the same merge goes through under the same number.
    holder.release();
    merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
        m.get<gui::Edit>("SLEDESCR").setText("Ganz");
        answerChooser(project, {1});
        m.press("PBADDADD");
        answerChooser(other, {1});
        m.press("PBADDADD");
    });
    ASSERT_EQ(d.OREVS().GETREVINDEX(2), 2);
    EXPECT_EQ(rows(project, 2, "KXMA.DBF"), (std::vector<std::string>{"01.001 5.00", "01.003 1.00"}));
}

// Killed at any moment, a merge leaves the project without the new revision
// or with all of it.
TEST_F(RevMerge, KilledAtAnyMomentTheProjectHasNoneOrAllOfTheNewRevision) {
    revision(1, "Basis");
    std::vector<std::pair<std::string, double>> base, more;
    for (int n = 1; n <= 10; ++n) {
        base.emplace_back("01." + common::LEAD0(n, 3), n);
        more.emplace_back("02." + common::LEAD0(n, 3), n);
    }
    fill(project, 1, base);
    revision(1, "Nachtrag");
    fill(project, 2, more);
    {
        // The sources as preparing them leaves them.
        KXMANDIALOG& d = open();
        // Preparing the sources changes their files. It is done once beforehand, so that a killed
        // merge can be compared with a single old state and not with one from halfway through the
        // preparation.
        ASSERT_TRUE(d.UPDATEDATA(MergeSource{1, project.string(), 0, "Basis"}));
        ASSERT_TRUE(d.UPDATEDATA(MergeSource{2, project.string(), 0, "Nachtrag"}));
        // The manager closes its tables before the folder is copied for the runs.
        dlg.reset();
    }
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(), [this](const stdfs::path& dir) { stdfs::copy(project, dir); },
        [this](const stdfs::path& dir) {
            KXMANDIALOG& d = open();
            merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
                m.get<gui::Edit>("SLEDESCR").setText("Summe");
                answerChooser(dir, {1});
                m.press("PBADDADD");
                answerChooser(dir, {2});
                m.press("PBADDADD");
            });
            // A run counts as complete only if revision 3 is in the list and no box has appeared.
            return d.OREVS().GETREVINDEX(3) == 3 && gt::shownBoxes().empty();
        },
        30, 223, {},
        [](std::map<std::string, std::string>& state) {
            // The time of creation is the run's own.
            testsupport::blankDbfField(state["KXREVS.DBF"], "CRTIME");
        });
    // Rounds that end wholly old and rounds that end wholly new must add up to all 30; a single
    // mixed state makes the sum smaller.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of a merge fails in turn, as a disk that fills there and as one
// I/O error: the project has none of the new revision or all of it, and the
// box names the file and why.
TEST_F(RevMerge, EveryWriteFailsInTurnAndTheProjectHasNoneOrAllOfTheNewRevision) {
    revision(1, "Basis");
    fill(project, 1, {{"01.001", 1}, {"01.002", 2}});
    revision(1, "Nachtrag");
    fill(project, 2, {{"02.001", 3}});
    {
        KXMANDIALOG& d = open();
        ASSERT_TRUE(d.UPDATEDATA(MergeSource{1, project.string(), 0, "Basis"}));
        ASSERT_TRUE(d.UPDATEDATA(MergeSource{2, project.string(), 0, "Nachtrag"}));
        dlg.reset();
    }
    gt::setFailureHandler([](const std::string&) {});
    // The whole loop runs once per kind of failure. The second value tells whether the writes
    // after the failing one fail as well.
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            project.string(), error, onwards,
            [&] {
                // The boxes of earlier runs are still recorded, so a run looks just at those that
                // came after this count.
                const std::size_t shown = gt::shownBoxes().size();
                testsupport::RunAnswer a;
                KXMANDIALOG& d = open();
                merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
                    m.get<gui::Edit>("SLEDESCR").setText("Summe");
                    answerChooser(project, {1});
                    m.press("PBADDADD");
                    answerChooser(project, {2});
                    m.press("PBADDADD");
                });
                a.ok = d.OREVS().GETREVINDEX(3) == 3 && gt::shownBoxes().size() == shown;
                // The manager is closed inside the run, so the writes and boxes of its closing
                // belong to the run too. The box text is therefore collected after it.
                dlg.reset();
                a.box = testsupport::boxesSince(shown);
                return a;
            },
            [&](std::map<std::string, std::string>& state) {
                // The time of creation is the run's own.
                if (state.count("KXREVS.DBF")) testsupport::blankDbfField(state["KXREVS.DBF"], "CRTIME");
                for (auto it = state.begin(); it != state.end();) {
                    const std::string& name = it->first;
                    // The length test comes before the subtraction: size is unsigned, so a name
                    // shorter than four characters would otherwise give a huge start position.
                    const bool index = name.size() > 4 && name.compare(name.size() - 4, 4, ".NTX") == 0;
                    // An index of a source, which reading it builds, is
                    // there only after a merge that is done.
                    if (!index || name.rfind("3__", 0) != 0) {
                        ++it;
                        continue;
                    }
                    // The new revision's index counts by what it holds.
                    const std::string table = name.substr(0, name.size() - 4) + ".DBF";
                    dbf::Table t;
                    // The index is opened with its table and verified, and its bytes are replaced
                    // by a sentence with the outcome. Two indexes that are built differently but
                    // are both correct then compare as equal, while a stale one still shows up.
                    const bool matches = t.open((project / table).string(), dbf::Share::Shared, std::nullopt, true) &&
                                         t.openIndex((project / name).string()) && t.verifyIndex(1);
                    it->second = matches ? "an index that matches its table" : "an index that does not";
                    ++it;
                }
            });
        testsupport::printFaultLoop("revision merge", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Makes sure that the loop really met failing writes; with none, the check for problems
        // would pass without having tested anything.
        EXPECT_GT(counts.failedCalls, 5);
    }
}

namespace {

// Another workstation with the revision list open on the engine's own
// handle, writing with record locks.
class RevisionListWorkstation : public testsupport::SharedWorkstation {
public:
    // The list is opened once and kept open over the kill and the recovery. The constructor cannot
    // answer a failure, so ok has to be asked before the object is used.
    explicit RevisionListWorkstation(const stdfs::path& dir) : dir_(dir) {
        ok_ = list_.open((dir / "KXREVS.DBF").string(), dbf::Share::Shared);
    }
    bool ok() const { return ok_; }

    // Answers an empty text when every write succeeded, otherwise what failed. It runs after the
    // merge was killed, so the list may or may not hold the entry 3 of that merge.
    std::string write(int round) override {
        std::string failed;
        // Finds the live record of a revision and does one change under its lock. The result only
        // says whether the record was there; a failed lock, change or commit goes into the text.
        // The lock is given up in both cases.
        const auto onRevision = [&](int number, const std::function<bool()>& what) {
            for (std::uint32_t r = 1; r <= list_.lastRec(); ++r)
                if (list_.goTo(r) && !list_.deleted() && static_cast<int>(list_.getNumber("REVID")) == number) {
                    if (!list_.rlock() || !what() || !list_.commit())
                        failed += std::to_string(number) + ": " + list_.lastError() + "; ";
                    list_.unlock();
                    return true;
                }
            return false;
        };
        if (!onRevision(1, [&] { return list_.putString("DESCR", "B " + std::to_string(round)); }))
            failed += "no revision 1; ";
        if (!onRevision(2, [&] { return list_.deleteRecord(); })) failed += "no revision 2; ";
        // The very entry the killed merge was adding, where it got that far.
        if (round % 2 == 0) (void)onRevision(3, [&] { return list_.putString("DESCR", "B wins"); });
        // The entry gets the number 9, far from the merge's 3, so the check can tell the two
        // apart. The unlock afterwards gives up the new record.
        if (!(list_.appendBlank() && list_.putNumber("REVID", 9) && list_.putString("DESCR", "B neu") &&
              list_.commit()))
            failed += "append: " + list_.lastError() + "; ";
        list_.unlock();
        return failed;
    }

    // The open handle reads every record as a fresh one does.
    std::string verify(int) override {
        dbf::Table fresh;
        if (!fresh.open((dir_ / "KXREVS.DBF").string(), dbf::Share::Shared)) return "cannot open";
        if (fresh.lastRec() != list_.lastRec()) return "record count " + std::to_string(list_.lastRec());
        std::string wrong;
        for (std::uint32_t r = 1; r <= fresh.lastRec(); ++r)
            if (!fresh.goTo(r) || !list_.goTo(r) || fresh.rawRecord() != list_.rawRecord() ||
                fresh.getMemo("RULE") != list_.getMemo("RULE"))
                wrong += "record " + std::to_string(r) + "; ";
        return wrong;
    }

private:
    stdfs::path dir_;
    dbf::Table list_;
    bool ok_ = false;
};

}  // namespace

// Workstation A's merge is killed; workstation B, which keeps the revision
// list open, changes, deletes and adds entries after that; the next opening
// recovers: B's writes all stay, the merge is wholly gone (B's value wins on
// the entry both wrote), and B's handle reads what a fresh one reads.
TEST_F(RevMerge, ARecoveryKeepsWhatAnotherWorkstationWroteAfterTheKill) {
    revision(1, "Basis");
    std::vector<std::pair<std::string, double>> base, more;
    for (int n = 1; n <= 10; ++n) {
        base.emplace_back("01." + common::LEAD0(n, 3), n);
        more.emplace_back("02." + common::LEAD0(n, 3), n);
    }
    fill(project, 1, base);
    revision(1, "Nachtrag");
    fill(project, 2, more);
    {
        KXMANDIALOG& d = open();
        ASSERT_TRUE(d.UPDATEDATA(MergeSource{1, project.string(), 0, "Basis"}));
        ASSERT_TRUE(d.UPDATEDATA(MergeSource{2, project.string(), 0, "Nachtrag"}));
        dlg.reset();
    }
    testsupport::TempFolder work;
    testsupport::SharedKillTest t;
    t.prepare = [this](const stdfs::path& dir) { stdfs::copy(project, dir); };
    t.change = [this](const stdfs::path& dir, const std::function<void()>& ready) {
        KXMANDIALOG& d = open();
        // Reported once the manager is open, so that what follows it is the merge itself.
        ready();
        merge(d, [&](revisions::KXMANMERGEDIALOG& m) {
            m.get<gui::Edit>("SLEDESCR").setText("Summe");
            answerChooser(dir, {1});
            m.press("PBADDADD");
            answerChooser(dir, {2});
            m.press("PBADDADD");
        });
        return d.OREVS().GETREVINDEX(3) == 3 && gt::shownBoxes().empty();
    };
    t.workstation = [](const stdfs::path& dir) -> std::unique_ptr<testsupport::SharedWorkstation> {
        auto w = std::make_unique<RevisionListWorkstation>(dir);
        if (!w->ok()) return nullptr;
        return w;
    };
    t.open = [](const stdfs::path& dir) {
        // Opening the revision list is all that is needed to recover from the killed merge; no
        // manager is involved.
        return revisions::KXREVS(nullptr, (dir / "KXREVS.DBF").string(), dir.string())._XSIRC == 0;
    };
    t.check = [](const stdfs::path& dir, int round, bool cut) {
        dbf::Table list;
        if (!list.open((dir / "KXREVS.DBF").string(), dbf::Share::Shared)) return std::string("cannot open");
        // Each number maps to a list of descriptions, so an entry that a recovery doubled would
        // show as two. Looking up 1 or 9 with brackets makes an empty list if the entry is
        // missing, which then compares as lost. For 2 and 3 the presence itself matters, so they
        // are looked up without inserting.
        std::map<int, std::vector<std::string>> live;
        for (list.goTop(); !list.eof(); list.skip(1))
            if (!list.deleted())
                live[static_cast<int>(list.getNumber("REVID"))].push_back(list.getString("DESCR", true));
        std::string wrong;
        if (live[1] != std::vector<std::string>{"B " + std::to_string(round)}) wrong += "B's change lost; ";
        if (live.count(2)) wrong += "B's delete undone; ";
        if (live[9] != std::vector<std::string>{"B neu"}) wrong += "B's entry lost; ";
        bool files = false;
        for (const auto& e : stdfs::directory_iterator(dir))
            if (e.path().filename().string().rfind("3__", 0) == 0) files = true;
        const auto entry = live.find(3);
        // The workstation writes over entry 3 in even rounds only. If round 4 is cut off after the
        // entry was added, "B wins" may stay, but without tables. In round 5 an entry 3 must be
        // gone after a cut, together with every file that starts with "3__".
        const bool bWins = round % 2 == 0 && entry != live.end() && entry->second == std::vector<std::string>{"B wins"};
        const bool none = entry == live.end() && !files;
        const bool whole = entry != live.end() && files &&
                           (entry->second == std::vector<std::string>{"Summe"} || bWins);
        // Cut off, the merge is wholly gone but for an entry B wrote over.
        if (cut ? !(none || (bWins && !files)) : !(none || whole || (bWins && !files)))
            wrong += std::string("the merge: ") + (entry == live.end() ? "no entry" : "entry " + entry->second[0]) +
                     (files ? " with its tables; " : " without tables; ");
        return wrong + testsupport::leftoverFiles(dir);
    };
    const auto counts = testsupport::sharedKillLoop(work.path(), t, 30);
    // All 30 rounds must have been cut off before the merge was done; otherwise the stricter half
    // of the check would not have been put to use in each of them.
    EXPECT_EQ(counts.cut, 30);
}

TEST_F(RevMerge, Screenshot) {
    revision(1, "Ausschreibung Elektro");
    ASSERT_EQ(otherRevision(1, "Ausschreibung Nachtrag"), 1);
    KXMANDIALOG& d = open();
    // The target type is 2 although both sources have type 1, which may be copied into it. Type 2
    // is what makes the take-off number part of the picture.
    revisions::KXMANMERGEDIALOG m(d, 2);
    answerChooser(project, {1});
    m.press("PBADDADD");
    answerChooser(other, {1});
    m.press("PBSUBADD");
    m.get<gui::Edit>("SLEDESCR").setText("Ausschreibung gesamt");
    m.get<gui::Edit>("SLEAUFMNR").setText("3");
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    m.show();
    EXPECT_TRUE(m.savePng((dir / "KXManMergeWIN.png").string()));
}
