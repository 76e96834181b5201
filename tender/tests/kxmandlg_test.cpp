// The revision manager: opening, the first page and revision, the buttons per
// mode and group type, new, properties, delete and open with the workstation
// mark, the copy groups and the merge preparation; the properties dialog's
// checks and its details; the split of decimal hours.
#include "tender/revisions/kxmandlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/appvalues.h"
#include "app/oopendbf.h"
#include "app/oxlv.h"
#include "app/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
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

TEST(KxHoursSplit, WholeHoursAndMinutes) {
    struct Case {
        double hours;
        long whole;
        double minutes;
    } cases[] = {{2.75, 2, 45}, {1.1, 1, 6}, {0, 0, 0}, {3, 3, 0}};
    for (const Case& c : cases) {
        // Neither result can be -1, so the zero case passes only if the function writes both
        // outputs.
        long h = -1;
        double m = -1;
        EXPECT_TRUE(KXHOURS2MINH(c.hours, h, m));
        EXPECT_EQ(h, c.whole) << c.hours;
        // 1.1 has no exact binary form, so its minutes come out close to 6 and need a tolerance.
        EXPECT_NEAR(m, c.minutes, 1e-9) << c.hours;
    }
}

namespace {

// One row of the group table KXMAN.DBF. The tests select a tab page by its token, and a revision
// appears on the pages whose type equals its own group type.
struct RevManGroup {
    int id;
    const char* descr;
    int type;
    const char* token;
};

// Builds a project with valid settings and two group pages, and holds the one manager under test.
// A test first prepares groups, revisions and ini values, then calls open(), because the manager
// reads them while it is constructed. Afterwards it calls the button methods directly and compares
// the dialog with what the tables hold.
class RevManager : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        gt::reset();
        // PBOK writes this tag into LABY of the revision it opens, which
        // OpenMakesTheRevisionCurrentAndMarksIt checks.
        app::setApplicationTag("MVLT");
        common::setCurrentRevisionNumber(0);
        ASSERT_TRUE(KXCHECKDBS(project.string()));
        settings("1122PPPPI", 19);
        // Page 1 therefore has type 1 and the token AUS, page 2 type 2 and AUFM. Tests that need
        // other pages call groups() again before open().
        groups({{1, "Ausschreibung", 1, "AUS"}, {2, "Aufmaß", 2, "AUFM"}});
    }
    void TearDown() override {
        // The dialog goes first, while the project folder and the program-wide values still stand.
        // Those values outlive the fixture and would otherwise reach the next test; the current
        // revision number is put back to 0 in SetUp.
        dlg.reset();
        common::setCurrentRevisionGroupType(0);
        common::setCurrentRevisionTakeOffNumber(0);
        common::setCurrentRevisionDescription("");
        app::setApplicationTag("");
        TenderEnv::TearDown();
    }
    // Loads the existing settings before changing the two values, so the rest of the record is
    // saved as it was. A failed ASSERT here leaves just this helper; the calling test runs on.
    void settings(const std::string& mask, double vat, const std::string& file = "KXSET.DBF") {
        ASSERT_TRUE(CHECK_KXSET(in(file)));
        KXPROJEKTANGABEN pa(in(file));
        pa._XCOZMASKE = mask;
        pa._XFUST = vat;
        ASSERT_TRUE(pa.SAVE2DB(in(file)));
    }
    // Creates the table anew, so the rows of an earlier call are gone; an empty list leaves a
    // valid table without groups, which is not the same as a missing one.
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
        revisions::KXREVS revs(nullptr, in("KXREVS.DBF"), project.string());
        // ADDREV returns the new number, with 0 for failure. In a fresh project the numbers run 1,
        // 2, 3 in the order of the calls, and the tests name their revisions by that order.
        const int number = revs.ADDREV(groupType, descr, takeOff, "", 19, false, "");
        ASSERT_NE(number, 0);
        // The mark is written straight into the table, as another workstation's program would
        // leave it.
        if (!lockedBy.empty()) put(number, "LOCKEDBY", lockedBy);
    }
    // Finds the record by REVID and changes one field under a record lock, which is released after
    // the commit so that the manager can lock the same record later.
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
    // Replaces the manager of an earlier call, whose reference must not be used afterwards. With
    // base true the manager picks a base revision instead of opening one; rev is the revision to
    // select first, -1 for no request.
    KXMANDIALOG& open(bool base = false, int rev = -1) {
        dlg = std::make_unique<KXMANDIALOG>(nullptr, false, base, rev);
        return *dlg;
    }
    // Pages count from 1, as NTAB does.
    gui::ListView& list(int page) { return dlg->page(page)->ODCLVGROUP(); }
    // REVIDs of the selected items of a page.
    std::vector<std::string> selected(int page) {
        std::vector<std::string> out;
        for (int no : list(page).selectedItems()) out.push_back(list(page).text(no, "KXMAN_REVID"));
        return out;
    }
    // The enabled buttons, in layout order.
    std::string buttons() {
        std::string out;
        // n + 2 skips the letters PB, so an enabled PBNEW and PBCANCEL give "NEW CANCEL".
        for (const char* n : {"PBNEW", "PBMERGE", "PBPROP", "PBDEL", "PBTRANSFER", "PBOK", "PBCANCEL"})
            if (dlg->control(n)->isEnabled()) out += std::string(out.empty() ? "" : " ") + (n + 2);
        return out;
    }
    static std::string fileText(const stdfs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Gives an empty text when no box was shown, so a search in it fails as an ordinary
    // expectation.
    std::string lastBox() const { return gt::shownBoxes().empty() ? "" : gt::shownBoxes().back().text; }

    std::unique_ptr<KXMANDIALOG> dlg;
};

}  // namespace

// ---------------------------------------------------------------- opening

TEST_F(RevManager, OpeningFailsWithoutShowingAWindow) {
    // Each case breaks one thing the manager needs for opening. The result must be -1 with a
    // hidden window, and the project is then rebuilt for the next case.
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"group table missing", [this] { stdfs::remove(master / "KXMAN.DBF"); }},
        {"settings not openable",
         [this] {
             stdfs::remove(in("KXSET.DBF"));
             // A folder under the table's name makes the opening fail whatever rights the test
             // runs with; taking away file permissions would not stop root.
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
        // The manager is destroyed and unused answers are dropped before the project folder is
        // emptied, so nothing of this case is left when the next one begins.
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

// This workstation is CLIENT 1. A mark of its own found at opening is a leftover and is cleared,
// while that of CLIENT 2 stays. _XSIRC is 2 after a good opening, -1 after a failed one, and 0
// once PBOK has succeeded.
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
    // Groups 2 and 3 share type 2, so revision 3 is listed on both pages and the first of them
    // must open. Group 4 has no revisions, and revision 4 has type 7, for which there is no page.
    groups({{1, "Ausschreibung", 1, "AUS"}, {2, "Aufmaß", 2, "AUFM"}, {3, "Aufmaß 2", 2, "AUFM2"}, {4, "Frei", 5, "FR"}});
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
        // Revision 4 exists but has no page, 99 does not exist; both fall back to revision 1 on
        // page 1.
        SCOPED_TRACE(requested);
        KXMANDIALOG& d = open(false, requested);
        EXPECT_EQ(d.NTAB, 1);
        EXPECT_EQ(selected(1), (std::vector<std::string>{"1"}));
    }
}

// The remembered number wins over the remembered path and group: KXPath names another project and
// KXGroup says AUS, yet revision 2 of this project is selected, and its type 2 leads to page 2.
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

// Revision 1 is remembered but not there, so no number can choose the page. KXPath matches this
// project, and KXGroup then leads to page 2 instead of the first page. GETSELECTEDREV answers 0
// for no selection.
TEST_F(RevManager, EmptyProjectKeepsTheRememberedPageOfThisProject) {
    setIni("Login", "KXPath", project.string());
    setIni("Login", "KXGroup", "AUFM");
    setIni("Login", "KXRev", "1");
    KXMANDIALOG& d = open();
    EXPECT_EQ(d.NTAB, 2);
    EXPECT_EQ(d.GETSELECTEDREV(), 0);
    EXPECT_EQ(buttons(), "NEW MERGE CANCEL");
}

TEST_F(RevManager, WithoutGroupsOnlyCloseIsOffered) {
    groups({});
    revision(1, "A");
    for (bool base : {false, true}) {
        KXMANDIALOG& d = open(base);
        EXPECT_EQ(d.NTAB, 0);
        EXPECT_EQ(buttons(), "CANCEL");
        // The methods are called past their disabled buttons; with no page to work on they must
        // return without opening a dialog.
        d.PBNEW();
        d.PBOK();
        EXPECT_TRUE(gt::shownDialogs().empty());
    }
}

// ---------------------------------------------------------------- buttons

TEST_F(RevManager, ButtonsFollowModeGroupTypeAndSelection) {
    // The page order differs from the type order on purpose: page 2 has type 3, page 3 type 4 and
    // page 4 type 2. A mix-up of page number and group type would then show in the expected
    // buttons.
    groups({{1, "Ausschreibung", 1, "T1"}, {2, "Rechnung", 3, "T3"}, {3, "Archiv", 4, "T4"}, {4, "Aufmaß", 2, "T2"}});
    revision(1, "A");
    revision(3, "B");
    revision(4, "C");
    // In normal mode, NEW is missing for types 3 and 4 and MERGE for type 4, while PROP, DEL and
    // OK need a selected revision. Base mode never offers MERGE or PROP but has NEW on these pages
    // too: revision 3 of type 4 gives "NEW DEL OK CANCEL" there, and "PROP DEL OK CANCEL" in
    // normal mode.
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
        if (!c.keepSelection) list(d.NTAB).deselectAll();
        d.MODECONTROLS();
        EXPECT_EQ(buttons(), c.enabled);
    }
    // A list of another page reporting in normal mode changes nothing.
    KXMANDIALOG& d = open(false, 3);
    // Page 3 is current. Had page 1 been evaluated, where nothing is selected, the buttons would
    // read "NEW MERGE CANCEL".
    d.MODECONTROLS(1);
    EXPECT_EQ(buttons(), "PROP DEL OK CANCEL");
}

TEST_F(RevManager, SelectingOnAnotherPageClearsTheFirst) {
    revision(1, "A");
    revision(2, "B");
    KXMANDIALOG& d = open(true, 1);
    EXPECT_EQ(selected(1), (std::vector<std::string>{"1"}));
    d.get<gui::TabControl>("TABGROUPS").selectPage("AUFM");
    d.TABSELECT();
    EXPECT_EQ(d.NTAB, 2);
    // The 1 is the position in the list of page 2, not a revision number: the single item there is
    // revision 2.
    app::SELECTLVITEM(1, list(2));
    // This call drops the selection left on page 1, so that one revision at most is chosen over
    // all pages and GETSELECTEDREV has a single answer.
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
    // The handler has to be set before PBNEW, because PBNEW runs the properties dialog to its end
    // before it returns.
    gt::onDialog("KXMANPROPDIALOG", [](gui::Dialog& p) {
        p.control("SLEDESCR")->setCaption("Rechnung 1");
        p.control("SLERNR")->setCaption("  R-17 ");
        p.press("PBOK");
    });
    d.PBNEW();
    EXPECT_EQ(stored(1, "GTYPE"), "3");
    EXPECT_EQ(stored(1, "RNR"), "R-17");
    EXPECT_EQ(selected(2), (std::vector<std::string>{"1"}));
    d.PBOK();
    EXPECT_EQ(d._XSIBASELV, 1);
    EXPECT_EQ(d._XCBASELVDESCR, "Rechnung 1");
}

// ---------------------------------------------------------------- new and delete

TEST_F(RevManager, NewAndDeleteInAnEmptyProject) {
    KXMANDIALOG& d = open();
    std::string vat;
    bool details = true;
    gt::onDialog("KXMANPROPDIALOG", [&](gui::Dialog& p) { p.press("PBCANCEL"); });
    d.PBNEW();
    EXPECT_EQ(stored(1, "DESCR"), "<none>");

    // Takes the place of the cancelling handler for the same dialog. It also notes what a new
    // revision starts with: the VAT from the project settings, and no details, as there is no
    // creation to show yet.
    gt::onDialog("KXMANPROPDIALOG", [&](gui::Dialog& p) {
        vat = p.control("SLEUST")->caption();
        details = p.control("PBDETAIL")->isEnabled();
        p.control("SLEDESCR")->setCaption("Nachtrag 1");
        p.press("PBOK");
    });
    d.PBNEW();
    EXPECT_EQ(vat, "19.00");
    EXPECT_FALSE(details);
    EXPECT_EQ(stored(1, "DESCR"), "Nachtrag 1");
    EXPECT_EQ(stored(1, "UST"), "19.00");
    EXPECT_TRUE(stdfs::exists(in(KXDBNAME(1, "KXLVPOS.DBF"))));
    EXPECT_EQ(selected(1), (std::vector<std::string>{"1"}));
    EXPECT_EQ(buttons(), "NEW MERGE PROP DEL OK CANCEL");

    gt::queueAnswer(gui::IDNO);
    d.PBDEL();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie diesen Bearbeitungsstand wirklich löschen ?");
    // The second button is the default, so pressing Enter by reflex does not delete.
    EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, gui::MB_DEFBUTTON2);
    EXPECT_EQ(stored(1, "DESCR"), "Nachtrag 1");
    // The answer No leaves the mask of the project settings alone; after Yes it is empty, because
    // the deleted revision was the only one.
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "1122PPPPI");

    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_EQ(stored(1, "DESCR"), "<none>");
    EXPECT_FALSE(stdfs::exists(in(KXDBNAME(1, "KXLVPOS.DBF"))));
    EXPECT_EQ(KXPROJEKTANGABEN(in("KXSET.DBF"))._XCOZMASKE, "");
    EXPECT_EQ(buttons(), "NEW MERGE CANCEL");
}

TEST_F(RevManager, DeleteRefusedWhileAWorkstationHoldsTheRevision) {
    revision(1, "A", 0, "CLIENT 2");
    KXMANDIALOG& d = open(false, 1);
    // Two answers in the order of the boxes: Yes to the delete question, then OK to the message
    // naming the workstation that holds the revision.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    d.PBDEL();
    EXPECT_NE(lastBox().find("Station 'CLIENT 2'"), std::string::npos);
    EXPECT_EQ(stored(1, "DESCR"), "A");
}

// ---------------------------------------------------------------- properties

TEST_F(RevManager, PropertiesChecksTakeOffNumberAndVat) {
    revision(2, "Erstes", 5);
    revision(2, "Zweites", 7);
    KXMANDIALOG& d = open(false, 2);
    const std::string takeOffMessage = "Ungültiger Wert für Aufmaß-Nr (1-9999).";
    const std::string vatMessage = "Ungültiger Wert für Umsatzsteuer (0.0 - 999.99).";
    // The values sit on both sides of each limit: 0 and 10000 fall just outside 1 to 9999, and
    // 999.99 is the highest VAT while 1000 is refused. 5 belongs to the other revision, 7 to the
    // edited one. An empty VAT is refused and not read as 0.
    struct Case {
        const char* takeOff;
        const char* vat;
        std::string message;
    } cases[] = {
        {"0", "19", takeOffMessage},   {"10000", "19", takeOffMessage},
        {"5", "19", "Diese Aufmaß-Nr. existiert bereits."},
        {"7", "19", ""},  // its own number
        {"8", "0", ""},   {"8", "0.0", ""},  {"8", "999.99", ""},
        {"8", "1000", vatMessage},     {"8", "-1", vatMessage}, {"8", "", vatMessage},
    };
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
            // A refusal keeps _XSIRC from becoming 0 and puts its reason into the dialog's own
            // ERRMSG line.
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
    // Set before the dialog is constructed, since the constructor already formats the VAT for its
    // field.
    num::setSeparators(',', '.');
    KXMANPROPDIALOG p(d, 1, false, "A", 0, "", 19, "");
    EXPECT_EQ(p.control("SLEUST")->caption(), "19,00");
    p.control("SLEUST")->setCaption("7,5");
    p.PBOK();
    // Put back before the ASSERT, which leaves the test on failure and would pass the comma on to
    // the tests that follow.
    num::setSeparators('.', 0);
    ASSERT_EQ(p._XSIRC, 0);
    EXPECT_DOUBLE_EQ(p._XFUST, 7.5);
}

TEST_F(RevManager, PropertiesChangeTheRevisionAndKeepTheMetalQuotes) {
    revision(2, "Erstes", 5);
    revision(2, "Zweites", 7);
    {
        // The block closes this table before the manager opens the same file. Records stand in the
        // order they were added, so record 2 is revision 2.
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
        // The new name sorts before "Erstes", so the item may change its place in the list. The
        // selection is checked by REVID and must follow the revision, not the position.
        p.control("SLEDESCR")->setCaption("Aa zuerst");
        p.control("SLEAUFMNR")->setCaption("9");
        p.press("PBOK");
    });
    d.PBPROP();
    EXPECT_EQ(stored(2, "DESCR"), "Aa zuerst");
    EXPECT_EQ(stored(2, "AUFM_NR"), "9");
    // The properties dialog does not show these three fields, so storing its values must leave
    // them as they were.
    EXPECT_EQ(stored(2, "CU"), "123.50");
    EXPECT_EQ(stored(2, "AL"), "45.25");
    EXPECT_EQ(stored(2, "PB"), "6.75");
    EXPECT_EQ(selected(2), (std::vector<std::string>{"2"}));
}

TEST_F(RevManager, DetailsShowTheCreationAndTakeOffs) {
    revision(2, "Einfach", 1);
    revision(2, "Verbunden", 2);
    KXMANDIALOG& d = open(false, 2);
    // Records that revision 2 was made from revision 1. The details then name the source and list
    // one entry; revision 1 has no such rule and shows "./." with an empty list.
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
        // The selection has to be moved first: the properties dialog is given values, with rev
        // merely as the take-off number, and no revision number of its own.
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
    revision(1, "Frei");
    revision(2, "Aufmaß 3", 3);
    KXMANDIALOG& d = open(false, 2);
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    // PBOK leaves its result in three places: the Login values that choose the page at the next
    // opening, the current revision of the running program, and the mark with user, date and time
    // in the revision's record.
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

TEST_F(RevManager, OpenRefusesAHeldRevisionButItsPropertiesWork) {
    revision(1, "Gehalten", 0, "CLIENT 2");
    KXMANDIALOG& d = open(false, 1);
    gt::queueAnswer(gui::IDOK);
    d.PBOK();
    EXPECT_NE(d._XSIRC, 0);
    EXPECT_NE(lastBox().find("Station 'CLIENT 2'"), std::string::npos);
    // The refusal comes before anything is made current. Changing the properties needs no mark, so
    // it works on a held revision and leaves the other station's mark in place.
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
    // Static, so the table outlives the lambda that opens it in the child.
    static dbf::Table other;
    const std::string file = in("KXREVS.DBF");
    {
        // A process of its own plays the other workstation. It unlocks before it answers, so PBOK
        // can take the record lock and meets the new mark; 'x' means that one of the steps failed.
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

// Base selection hands the revision back through _XSIBASELV and _XCBASELVDESCR and marks it as
// held. The current revision 1 and the remembered number 7 differ from the selected 2, so
// overwriting either would show.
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

// ---------------------------------------------------------------- merge support

TEST_F(RevManager, CopyGroupsPerTargetType) {
    groups({{1, "G1", 1, "T1"}, {2, "G2", 2, "T2"}, {3, "G3", 3, "T3"}, {4, "G4", 4, "T4"}, {5, "G5", 5, "T5"},
            {6, "G6", 6, "T6"}});
    KXMANDIALOG& d = open();
    // The groups a merge may copy from, by the type of the target page. Type 4 takes none and is a
    // source for none; type 5 is a source for itself alone.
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
        // Column 3, counted from 0, is the group's token.
        for (const auto& g : d.ACOPYGROUPS()) tokens.push_back(g[3].textOr());
        EXPECT_EQ(tokens, c.tokens);
    }
    // The function lists the target's own type first, here 2 before 1 and 6, whereas ACOPYGROUPS
    // above follows the order of the pages. An unknown type gives an empty list.
    EXPECT_EQ(KXMANGETCOPYGROUPS(2), (std::vector<int>{2, 1, 6}));
    EXPECT_TRUE(KXMANGETCOPYGROUPS(9).empty());
}

// The open project's revision list is held by the manager: preparing one of
// its revisions must not ask for it exclusively.
TEST_F(RevManager, UpdateDataOnARevisionOfTheOpenProject) {
    revision(1, "Quelle");
    common::setCurrentRevisionNumber(1);
    // A leftover index file beside the item table; preparing the revision has to remove it.
    const stdfs::path index = in(KXDBNAME(1, "KXLVPOS.NTX"));
    { std::ofstream(index) << "x"; }
    KXMANDIALOG& d = open();
    // Read after open(), which may itself write to the list when it frees marks. The comparison
    // below then covers UPDATEDATA alone.
    const std::string before = fileText(in("KXREVS.DBF"));
    EXPECT_TRUE(d.UPDATEDATA(MergeSource{1, project.string(), 0, "Quelle"}));
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_FALSE(stdfs::exists(index));
    EXPECT_EQ(fileText(in("KXREVS.DBF")), before);
    EXPECT_FALSE(d.UPDATEDATA(std::vector<MergeSource>{}));
}

TEST_F(RevManager, UpdateDataAnswersFalseWhenTheConversionFails) {
    revision(1, "Quelle");
    KXMANDIALOG& d = open();
    // A version-1.0 revision (no item table) whose old tables cannot be read.
    stdfs::remove(in(KXDBNAME(1, "KXOBS.DBF")));
    stdfs::remove(in(KXDBNAME(1, "KXOB1OB3.DBF")));
    stdfs::create_directory(in(KXDBNAME(1, "KXOB1OB3.DBF")));
    // Answers No to the questions about trying again, so the failed opening comes to an end and
    // UPDATEDATA returns false.
    for (int i = 0; i < 6; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(d.UPDATEDATA(MergeSource{1, project.string(), 0, "Quelle"}));
}

TEST_F(RevManager, EnglishEditionUsesItsSettingsTable) {
    setup->_XLUK = true;
    // The two tables get different masks, so the value the manager reads tells which one it used:
    // "11PPPI" can come from PROJECT.DBF alone.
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
    groups({{1, "Ausschreibung", 1, "AUS"}, {2, "Aufmaß", 2, "AUFM"}, {3, "Rechnung", 3, "RE"}});
    revision(1, "Ausschreibung Elektro");
    revision(2, "Aufmaß Keller", 1);
    revision(2, "Aufmaß Erdgeschoss", 2);
    KXMANDIALOG& d = open(false, 3);
    // Gives revision 3 a source, so that the picture of the details has something to show.
    ASSERT_TRUE(d.OREVS().WRITERULE(3, {{2, project.string(), 1, "Aufmaß Keller"}}, {}));
    // The pictures go below the build folder for people to look at; the test checks that they can
    // be saved, not what they show.
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    d.show();
    EXPECT_TRUE(d.savePng((dir / "KXManWIN.png").string()));
    KXMANPROPDIALOG p(d, 2, false, "Aufmaß Erdgeschoss", 2, "B", 19, "");
    p.show();
    EXPECT_TRUE(p.savePng((dir / "KXManPropWIN.png").string()));
    // PBDETAIL returns after the details dialog has closed, so the picture has to be taken inside
    // the handler, before it presses PBOK.
    gt::onDialog("KXMANPROPDETAILDIALOG", [&](gui::Dialog& det) {
        det.show();
        EXPECT_TRUE(det.savePng((dir / "KXManPropDetailWIN.png").string()));
        det.press("PBOK");
    });
    p.PBDETAIL();
}
