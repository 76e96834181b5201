// The OZ mask dialogs: the stored-mask choice, the mask help, the list of
// missing OZs, and whether a project's mask is locked.
#include "tender/ozmaskdlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tender/model/kxtables.h"
#include "tender/revisionlinks.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Pictures of all the dialogs collect in one folder of the build tree. An existing folder is no
// error for create_directories.
std::string ozmPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Two kinds of data are prepared here: the stored masks, which lie in the profile folder of the
// application, and the revisions, which lie in the project folder.
class OzMaskDialogs : public tender_test::TenderEnv {
protected:
    std::string profileFile(const std::string& name) const {
        const std::string dir = app::appObject()->CPROF();
        stdfs::create_directories(dir);
        return (stdfs::path(dir) / name).string();
    }
    // The stored masks as {description, mask}.
    void storedMasks(const std::vector<std::pair<std::string, std::string>>& rows) {
        // Local, so the table is closed before a dialog reads it. The sequence of the rows is the
        // sequence of the list entries, which count from 1.
        dbf::Table t;
        ASSERT_TRUE(t.create(profileFile("KXOZM.DBF"), {{"DESCR", 'C', 40, 0}, {"OZMASKE", 'C', 20, 0}}));
        for (const auto& [d, m] : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DESCR", d));
            EXPECT_TRUE(t.putString("OZMASKE", m));
        }
        EXPECT_TRUE(t.commit());
    }
    // Revisions with the number of titles and positions each holds.
    struct Rev {
        int number, titles, positions;
    };
    // Gives each revision a row in the list and its own title and position tables, named after its
    // number. An empty vector still creates the list file, so "no revisions" means a list without
    // rows, not a missing one.
    void revisions(const std::vector<Rev>& revs) {
        CHECK_KXREVS(in("KXREVS.DBF"));
        dbf::Table list;
        ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
        for (const Rev& r : revs) {
            EXPECT_TRUE(list.appendBlank());
            EXPECT_TRUE(list.putNumber("REVID", r.number));
            EXPECT_TRUE(list.putString("DESCR", "Stand " + std::to_string(r.number)));
            const std::string titles = in(KXDBNAME(r.number, "KXLVTITEL.DBF"));
            const std::string positions = in(KXDBNAME(r.number, "KXLVPOS.DBF"));
            CHECKKXLVTITEL(titles);
            CHECKKXLVPOS(positions);
            for (const auto& [file, count] : {std::pair{titles, r.titles}, std::pair{positions, r.positions}}) {
                dbf::Table t;
                ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
                // Blank rows are enough, since the tests here depend on how many rows there are
                // and not on their content.
                for (int i = 0; i < count; ++i) EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.commit());
            }
        }
        EXPECT_TRUE(list.commit());
    }
};

}  // namespace

TEST_F(OzMaskDialogs, ChoiceSelectsTheCurrentMaskTheLaterOfEqualOnesOrTheFirst) {
    storedMasks({{"REB", "1122PPPPI"}, {"Kurz", "11PPPI"}, {"REB neu", "1122PPPPI"}, {"Lang", "112233PPPPI"}});
    struct Case {
        const char* current;
        // "1122PPPPI" is stored as entries 1 and 3, and the later one is selected. "99PPI" is not
        // stored and "" names no mask, so both fall back to entry 1.
        int selected;
    } cases[] = {{"11PPPI", 2}, {"1122PPPPI", 3}, {"112233PPPPI", 4}, {"99PPI", 1}, {"", 1}};
    for (const Case& c : cases) {
        GETOZMASKEDIALOG dlg(nullptr, c.current);
        // -1 would mean that the stored masks could not be opened, and the list below would have
        // nothing to show.
        ASSERT_NE(dlg._XSIRC, -1);
        const auto& lb = dlg.get<gui::ListBox>("LBOZMASKEN");
        ASSERT_EQ(lb.itemCount(), 4);
        EXPECT_EQ(lb.itemText(2), "Kurz");
        EXPECT_EQ(lb.currentItemNo(), c.selected) << c.current;
    }
}

namespace {

// The user's hand on the list: a mouse click on entry `no`, or the
// down-arrow key.
void ozmClick(gui::ListBox& lb, int no) {
    auto* list = static_cast<QListWidget*>(lb.widget());
    QWidget* port = list->viewport();
    // The entries count from 1 but Qt's rows from 0, hence no - 1. The rectangle is in viewport
    // coordinates, which is why the mouse events go to the viewport and not to the list itself.
    const QPoint at = list->visualItemRect(list->item(no - 1)).center();
    const QPointF global = port->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    // The release follows the press at the same point, with no button held any more, as Qt reports
    // it for a complete click.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(port, &release);
}

// Key events go to the list widget, which has the keyboard handling, while the mouse events above
// go to its viewport. sendEvent delivers at once, so the selection can be read right after the
// call.
void ozmKeyDown(gui::ListBox& lb) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(lb.widget(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(lb.widget(), &up);
}

}  // namespace

TEST_F(OzMaskDialogs, ChoiceClickTakesTheEntryAndCloses) {
    storedMasks({{"REB", "1122PPPPI"}, {"Kurz", "11PPPI"}});
    struct Case {
        const char* name;
        // Entry 1 is selected at the start. Clicking it changes no selection but must close the
        // dialog all the same, so the closing cannot hang on a change of selection. The arrow key
        // does change it and must not close.
        int clicked;  // the entry clicked; 0: the down arrow, then OK
        const char* taken;
    };
    const Case cases[] = {
        {"a click on another entry", 2, "11PPPI"},
        {"a click on the entry already selected", 1, "1122PPPPI"},
        {"the down arrow only moves", 0, "11PPPI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool endedByHand = false;
        int selectedAfterKey = 0;
        // Registered before SHOW(), which runs the handler while the dialog is up. The results are
        // kept in locals and checked afterwards.
        gt::onDialog("GETOZMASKEDIALOG", [&](gui::Dialog& d) {
            auto& lb = d.get<gui::ListBox>("LBOZMASKEN");
            ASSERT_EQ(lb.currentItemNo(), 1);
            if (c.clicked > 0) {
                ozmClick(lb, c.clicked);
            } else {
                ozmKeyDown(lb);
                selectedAfterKey = lb.currentItemNo();
                // Read before PBOK is pressed, since the press ends the dialog and would hide
                // whether the arrow key had done so already.
                endedByHand = d.isEnded();
                d.press("PBOK");
                return;
            }
            endedByHand = d.isEnded();
        });
        GETOZMASKEDIALOG dlg(nullptr, "1122PPPPI");
        dlg.SHOW();
        if (c.clicked > 0) {
            EXPECT_TRUE(endedByHand);
        } else {
            EXPECT_FALSE(endedByHand);
            EXPECT_EQ(selectedAfterKey, 2);
        }
        EXPECT_EQ(dlg._XSIRC, 0);
        EXPECT_EQ(dlg._XCOZMASKE, c.taken);
    }

    // Cancel keeps nothing.
    gt::onDialog("GETOZMASKEDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    GETOZMASKEDIALOG cancelled(nullptr, "1122PPPPI");
    cancelled.SHOW();
    // 2 stands for a dialog left without a choice, 0 for one that was taken. The mask stays empty
    // even though an entry was selected.
    EXPECT_EQ(cancelled._XSIRC, 2);
    EXPECT_EQ(cancelled._XCOZMASKE, "");
}

TEST_F(OzMaskDialogs, ChoiceWithoutStoredMasksAsksAndIsNotShown) {
    // No table was written, so the constructor already asks, and the answer must be waiting. After
    // No the dialog reports -1, and a caller can see this before showing it.
    gt::queueAnswer(gui::IDNO);
    GETOZMASKEDIALOG dlg(nullptr, "1122PPPPI");
    EXPECT_EQ(dlg._XSIRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KXOZM.DBF"), std::string::npos);
    EXPECT_TRUE(gt::shownDialogs().empty());
}

TEST_F(OzMaskDialogs, ChoiceOnAnEmptyTableOpensAnEmptyList) {
    storedMasks({});
    gt::onDialog("GETOZMASKEDIALOG", [](gui::Dialog& d) {
        EXPECT_EQ(d.get<gui::ListBox>("LBOZMASKEN").itemCount(), 0);
        d.press("PBOK");
    });
    GETOZMASKEDIALOG dlg(nullptr, "1122PPPPI");
    // An empty table is not a failure: the result is 2, as after a cancel, and not the -1 of a
    // missing table. OK then gives 0 together with an empty mask, so 0 alone does not promise a
    // mask.
    ASSERT_EQ(dlg._XSIRC, 2);
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XCOZMASKE, "");
    EXPECT_EQ(gt::shownDialogs(), std::vector<std::string>{"GETOZMASKEDIALOG"});
}

TEST_F(OzMaskDialogs, ChoicePicture) {
    storedMasks({{"REB (Standard)", "1122PPPPI"}, {"Zwei Ebenen, kurz", "11PPPI"}, {"Drei Ebenen", "112233PPPPI"}});
    GETOZMASKEDIALOG dlg(nullptr, "11PPPI");
    dlg.TRANSLATE();
    // Shown without a modal loop, so the test can go on and save the picture.
    dlg.show();
    EXPECT_TRUE(dlg.savePng(ozmPngDir() + "/GETOZMASKEDIALOG.png"));
}

TEST_F(OzMaskDialogs, HelpDerivesTheMaskFromTheLargestOz) {
    struct Case {
        const char* oz;
        // The mask does not shrink with the digits typed: "1.2.12" gives the same two levels of
        // two digits, four position digits and an index place as "99.99.9999.A". Blanks around the
        // OZ are ignored. In "1.2.A.3" the letter is not in the last part, which makes the OZ
        // invalid.
        const char* mask;  // "" = invalid
    } cases[] = {{"99.99.9999.A", "1122PPPPI"}, {"9.99.999", "1122PPPPI"}, {"1.2.12", "1122PPPPI"},
                 {" 1.2.12 ", "1122PPPPI"},     {"1.2.A.3", ""},           {"", ""}};
    for (const Case& c : cases) {
        OZMASKEHELPDIALOG dlg(nullptr);
        EXPECT_FALSE(dlg.control("PBOK")->isEnabled());
        EXPECT_EQ(dlg.control("SLEOZ")->tooltip(), "Geben Sie hier die grösste mögliche Ordnungszahl des LVs ein.");
        // A leftover from an earlier calculation. An invalid OZ has to empty the field, or the old
        // mask would look like the result.
        dlg.get<gui::Edit>("SLEOZMASKE").setText("STALE");
        dlg.get<gui::Edit>("SLEOZ").setText(c.oz);
        // The return value, the mask field, the OK button and the error text must agree: an
        // expected mask means true, enabled and no message; none means false, disabled and the
        // message.
        EXPECT_EQ(dlg.PBCALC(), *c.mask != 0) << c.oz;
        EXPECT_EQ(dlg.get<gui::Edit>("SLEOZMASKE").text(), c.mask) << c.oz;
        EXPECT_EQ(dlg.control("PBOK")->isEnabled(), *c.mask != 0) << c.oz;
        EXPECT_EQ(dlg.control("ERRMSG")->caption(), *c.mask ? "" : "Ungültige Ordnungszahl.") << c.oz;
    }
}

TEST_F(OzMaskDialogs, HelpOkTakesTheDerivedMaskNotTheTypedOz) {
    gt::onDialog("OZMASKEHELPDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLEOZ").setText("9.99.999");
        // The calculation has to come first, because OK is disabled until it has found a valid
        // mask.
        d.press("PBCALC");
        d.press("PBOK");
    });
    OZMASKEHELPDIALOG dlg(nullptr);
    dlg.SHOW();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XCOZMASKE, "1122PPPPI");

    OZMASKEHELPDIALOG picture(nullptr);
    picture.TRANSLATE();
    // An invalid OZ on purpose, so the picture shows the dialog with its error message.
    picture.get<gui::Edit>("SLEOZ").setText("1.2.A.3");
    picture.PBCALC();
    picture.show();
    EXPECT_TRUE(picture.savePng(ozmPngDir() + "/OZMASKEHELPDIALOG.png"));
}

TEST_F(OzMaskDialogs, MissingOzsListedInOrderWithTheFirstSelected) {
    // The second OZ would sort before the first. The list must keep the sequence it was given and
    // not sort it.
    OZNOGOODDIALOG dlg(nullptr, {"01.02.0030", "01.01.0010", "02.0005.A"});
    const auto& lb = dlg.get<gui::ListBox>("LBNOGOOD");
    ASSERT_EQ(lb.itemCount(), 3);
    EXPECT_EQ(lb.itemText(1), "01.02.0030");
    EXPECT_EQ(lb.itemText(2), "01.01.0010");
    EXPECT_EQ(lb.itemText(3), "02.0005.A");
    EXPECT_EQ(lb.currentItemNo(), 1);
    dlg.show();
    EXPECT_TRUE(dlg.savePng(ozmPngDir() + "/OZNOGOODDIALOG.png"));
    gt::onDialog("OZNOGOODDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON1"); });
    EXPECT_EQ(dlg.execModal(), 0);

    // An empty list is accepted and gives a dialog without entries.
    OZNOGOODDIALOG none(nullptr, {});
    EXPECT_EQ(none.get<gui::ListBox>("LBNOGOOD").itemCount(), 0);
}

// A single title or position in any one revision locks the mask; revisions that exist but hold
// nothing do not.
TEST_F(OzMaskDialogs, MaskLock) {
    struct Case {
        const char* name;
        std::vector<Rev> revs;
        bool locked;
    } cases[] = {
        {"no revisions", {}, false},
        {"all revisions empty", {{1, 0, 0}, {2, 0, 0}}, false},
        {"one position in revision 2", {{1, 0, 0}, {2, 0, 1}}, true},
        {"one title in revision 1", {{1, 1, 0}, {2, 0, 0}}, true},
    };
    for (const Case& c : cases) {
        // Clears the whole project, since the tables of the case before would otherwise still hold
        // their rows and the revision list its entries.
        stdfs::remove_all(project);
        stdfs::create_directories(project);
        revisions(c.revs);
        EXPECT_EQ(OZMASKEISLOCKED(project.string()), c.locked) << c.name;
        EXPECT_TRUE(gt::shownBoxes().empty()) << c.name;
    }
}

TEST_F(OzMaskDialogs, MaskStaysLockedWhileAnotherWorkstationHoldsAPositionTable) {
    // Both revisions are empty, so the lock below can only come from the table that cannot be
    // read. When the content is unknown the answer is "locked".
    revisions({{1, 0, 0}, {2, 0, 0}});
    dbf::Table held;  // open only in the child
    testsupport::HoldingChild holder(
        [&] { return held.open(in(KXDBNAME(2, "KXLVPOS.DBF")), dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    // No ends the question about the held table; the single box shows that it is asked once.
    gt::queueAnswer(gui::IDNO);
    EXPECT_TRUE(OZMASKEISLOCKED(project.string()));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KXLVPOS.DBF"), std::string::npos);
    // With the hold gone the same tables are read and found empty, so the earlier lock was not
    // stored anywhere.
    holder.release();
    EXPECT_FALSE(OZMASKEISLOCKED(project.string()));
}

namespace {
// A revision list of the test's own: the door the revision subsystem replaces.
class FakeRevisionLinks : public RevisionLinks {
public:
    // Ignores the content of the file and builds one entry for each of the numbers, with the
    // number as third value. The path is kept so the test can see which list was asked for.
    std::unique_ptr<ProjectRevisions> makeRevs(QWidget*, const std::string& file, const std::string&) override {
        lastFile = file;
        auto r = std::make_unique<ProjectRevisions>();
        for (int n : numbers) r->AREVS.push_back(KXREVENTRY{Value(0), Value("x"), Value(n)});
        return r;
    }
    std::vector<int> numbers;
    std::string lastFile;
};
}  // namespace

TEST_F(OzMaskDialogs, MaskLockReadsTheRevisionsThroughTheInstalledList) {
    // Revision 4 holds the only title. While the installed list names only 1, that title is not
    // looked for, although the list file on disk contains 4.
    revisions({{1, 0, 0}, {4, 1, 0}});
    FakeRevisionLinks fake;
    // The address of a local is installed, so it has to be taken out again before the test ends.
    // The checks in between are EXPECT, which do not return early and skip that step.
    setRevisionLinks(&fake);
    fake.numbers = {1};
    EXPECT_FALSE(OZMASKEISLOCKED(project.string()));
    fake.numbers = {1, 4};
    EXPECT_TRUE(OZMASKEISLOCKED(project.string()));
    EXPECT_EQ(fake.lastFile, in("KXREVS.DBF"));
    setRevisionLinks(nullptr);
}

TEST_F(OzMaskDialogs, BuiltinRevisionListReadsNumberedRowsAndFailsOnAMissingTable) {
    revisions({{1, 0, 0}, {2, 0, 0}});
    {
        dbf::Table list;
        ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
        // The list now has three rows, but only the two with a number become entries.
        EXPECT_TRUE(list.appendBlank());  // a row without number
        EXPECT_TRUE(list.putString("DESCR", "ohne Nummer"));
        EXPECT_TRUE(list.commit());
    }
    auto revs = revisionLinks().makeRevs(nullptr, in("KXREVS.DBF"), project.string());
    EXPECT_EQ(revs->_XSIRC, 0);
    ASSERT_EQ(revs->AREVS.size(), 2u);
    EXPECT_EQ(revs->AREVS[0].size(), static_cast<std::size_t>(kRevEntrySize));
    // Indexes count from 0 here: entry 1 is the second revision, with number 2 and, as its second
    // value, the description "Stand 2".
    EXPECT_EQ(revs->revisionAt(1), 2);
    EXPECT_EQ(revs->AREVS[1][1].text(), "Stand 2");

    // Answers the question about the missing table. The caller still gets an object, with -1 and
    // no entries, and not a null pointer.
    gt::queueAnswer(gui::IDNO);
    auto missing = revisionLinks().makeRevs(nullptr, in("NONE.DBF"), project.string());
    EXPECT_EQ(missing->_XSIRC, -1);
    EXPECT_TRUE(missing->AREVS.empty());
}

TEST_F(OzMaskDialogs, BuiltinRevisionDoorHasNoGroupsChooserOrSearch) {
    // Filled in advance, so the test notices if a refused call clears or changes the caller's
    // data.
    std::vector<std::vector<Value>> groups{{Value("unchanged")}};
    EXPECT_FALSE(revisionLinks().KXMANGETGROUPS(groups));
    EXPECT_EQ(groups.size(), 1u);
    std::string dir = "unchanged";
    std::vector<int> chosen;
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(revisionLinks().PNCOPYREVDIALOG(nullptr, projects.string() + "/", project.string(), 3, {"KXREVS.DBF"},
                                              dir, chosen),
              -1);
    EXPECT_EQ(dir, "unchanged");
    CHECKKXLVPOS(in("POS.DBF"));
    app::OXDBSERVERPTR db;
    ASSERT_TRUE(app::OOPEN_DBF(in("POS.DBF"), "", true, db));
    std::uint32_t record = 0;
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(revisionLinks().LVSEEK(*db, nullptr, "Kabel", false, record));
    // Three calls but two boxes: the copy dialog and the search each report that the step is not
    // available, while the request for the groups just returns false.
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Dieser Arbeitsschritt ist noch nicht freigeschaltet.");
    app::CLOSEDB(db.get());
}
