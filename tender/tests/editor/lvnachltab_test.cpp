// The discount page of the editor window and its entry dialog, on a fixture
// revision with discount records of bidders 0 and 1.
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "app/tables/oopendbf.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/dbstruct.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/kxlvtab.h"
#include "tender/editor/kxlvtabnachl.h"
#include "tender/editor/lvdialog.h"
#include "tender/model/lvnachl.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// Safe to call repeatedly, since create_directories accepts a directory that already exists; a
// real failure throws and fails the calling test.
std::string nachlPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Builds the internal form of a position number: the title is padded with blanks, or cut, to 4
// characters, then come the number and one blank. nPos("02", "0010") gives "02  0010 ", 9
// characters, as many as the mask "1122PPPPI" has. The padding keeps the number in the same
// columns for short titles.
std::string nPos(const std::string& title, const std::string& number) {
    std::string t = title;
    t.resize(4, ' ');
    return t + number + " ";
}

// One record to be written by discounts(). Discounts carry a minus sign here, as they do in the
// table; percent tells which of prozent and fix applies. ozTo is filled only for a range of
// positions and stays empty for a total or a title.
struct NachlRow {
    int bidder;
    std::string oz, ozTo;
    bool percent;
    double prozent, fix;
};

class DiscountPage : public tender_test::RevisionEnv {
protected:
    // The base class goes first because in() and the table names come from it. KXSET must exist
    // before settings() loads and saves it, and the tables are in place before
    // installPositionTab(). An ASSERT that fails inside settings() leaves only that helper, so
    // SetUp would carry on after it.
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        settings("1122PPPPI", "EUR");
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        installPositionTab();
    }
    // The editor links and the test driver are reached through free functions and not held by the
    // fixture object, so they are cleared here, before the base class takes down its environment,
    // to keep one test from affecting the next.
    void TearDown() override {
        setEditorLinks(nullptr);
        gt::reset();
        RevisionEnv::TearDown();
    }
    // Loads the existing settings and changes only these fields, so the rest keep their values.
    // The base currency stays EUR whatever is passed as current. A test that wants other settings
    // calls this before it constructs LVDIALOG.
    void settings(const std::string& mask, const std::string& current) {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = mask;
        p._XCCURBASE = "EUR";
        p._XCCURCUR = current;
        p._XSILVSTEPSIZE = 10;
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    // Title 01 holds no position of its own, only the sub title 0101 with four positions; 02 has
    // one. Tests count on this: the title list then has two items, 0101 before 02.
    void fixture() {
        titles({"01", "0101", "02"});
        positions({{nPos("0101", "0010")},
                   {nPos("0101", "0020")},
                   {nPos("0101", "0030")},
                   {nPos("0101", "0040")},
                   {nPos("02", "0010")}});
    }
    // Appends the rows in the given order, without any of the entry dialog's checks, so rows of
    // other bidders can be stored too. The table is opened exclusively, therefore the tests call
    // this before an LVDIALOG exists.
    void discounts(const std::vector<NachlRow>& rows) {
        data::CHECKDBFSTRUCTURE(in("3__KXNACHL.DBF"), {{"BIETER", 'N', 4, 0}});
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXNACHL.DBF"), dbf::Share::Exclusive));
        for (const NachlRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("BIETER", r.bidder));
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("OZBIS", r.ozTo));
            EXPECT_TRUE(t.putLogical("INPROZENT", r.percent));
            EXPECT_TRUE(t.putNumber("PROZENT", r.prozent));
            EXPECT_TRUE(t.putNumber("NACHL", r.fix));
        }
    }
    // The returned page belongs to d, so the reference must not be used after d is gone.
    static KXLVTABNACHLDIALOG& tab(LVDIALOG& d) { return *discountTabOf(d.discountPage()); }
    // Uses the number mask of the open dialog, so the text typed into an edit field or expected in
    // a message follows the mask given to settings().
    static std::string ext(LVDIALOG& d, const std::string& oz) { return d.OOZMASKE().OZINTERN2EXTERN(oz); }
    // The live records as "bidder|OZ|OZBIS|percent|PROZENT|NACHL".
    static V stored(LVDIALOG& d) {
        V out;
        app::OXDBSERVER& db = *d.ONACHL().ODB();
        for (std::uint32_t r = 1; r <= db.lastRec(); ++r)
            if (db.goTo(r) && !db.deleted())
                out.push_back(
                    std::to_string(static_cast<int>(db.getNumber("BIETER"))) + "|" + db.getString("OZ", true) + "|" +
                    db.getString("OZBIS", true) + "|" + (db.getLogical("INPROZENT") ? "%" : "F") + "|" +
                    common::trimSpaces(db.getString("PROZENT")) + "|" + common::trimSpaces(db.getString("NACHL")));
        return out;
    }
    // Runs the entry dialog of "&Neu" (or "&Edit") with the steps; a dialog
    // left open by its checks is cancelled, its error line kept.
    static std::string entry(KXLVTABNACHLDIALOG& t, bool isNew,
                             const std::function<void(KXLVTABNACHLEDITDIALOG&)>& steps) {
        std::string error;
        // The handler has to be registered before the button method runs, because the dialog is
        // opened and closed inside that call. That also makes it sound to capture error and steps
        // by reference. The error line is read before endDialog; if no dialog opens, the result is
        // an empty string, the same as for an entry without an error.
        gt::onDialog("KXLVTABNACHLEDITDIALOG", [&](gui::Dialog& g) {
            auto& e = static_cast<KXLVTABNACHLEDITDIALOG&>(g);
            steps(e);
            error = e.control("ERRMSG")->caption();
            if (!e.isEnded()) e.endDialog(2);
        });
        if (isNew)
            t.PBNEW();
        else
            t.PBEDIT();
        return error;
    }
    static void press(KXLVTABNACHLEDITDIALOG& e, const char* b) { e.get<gui::RadioButton>(b).press(); }
    static void type(KXLVTABNACHLEDITDIALOG& e, const char* b, const std::string& text) {
        e.get<gui::Edit>(b).setText(text);
    }
    static bool pressed(KXLVTABNACHLEDITDIALOG& e, const char* b) { return e.get<gui::RadioButton>(b).isChecked(); }
    static bool on(KXLVTABNACHLEDITDIALOG& e, const char* b) { return e.control(b)->isEnabled(); }
};

TEST_F(DiscountPage, NewEntryProposalsAndChoices) {
    fixture();
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    // Constructed directly instead of through PBNEW, so the test can look at the controls between
    // the single steps.
    KXLVTABNACHLEDITDIALOG e(tab(d), true);
    // No range yet: the first position as both ends.
    EXPECT_EQ(e.get<gui::Edit>("SLEOZVON").text(), ext(d, nPos("0101", "0010")));
    EXPECT_EQ(e.get<gui::Edit>("SLEOZBIS").text(), ext(d, nPos("0101", "0010")));
    EXPECT_TRUE(pressed(e, "RBPOS") && pressed(e, "RBPROZENT") && pressed(e, "RBNACHL"));
    EXPECT_FALSE(on(e, "RBFIX"));
    EXPECT_FALSE(on(e, "LBTITEL"));
    EXPECT_EQ(e.control("RBPROZENT")->caption(), "Nachlaß [%]:");
    EXPECT_TRUE(on(e, "RBTITEL"));
    press(e, "RBGESAMT");
    EXPECT_TRUE(on(e, "RBFIX"));
    EXPECT_FALSE(on(e, "SLEOZVON"));
    press(e, "RBFIX");
    EXPECT_TRUE(on(e, "SLEFIX"));
    EXPECT_FALSE(on(e, "SLEPROZENT"));
    press(e, "RBZUSCHLAG");
    // The choice of surcharge changes the caption of the amount as well; the currency in it is the
    // current one from settings(), here EUR.
    EXPECT_EQ(e.control("RBFIX")->caption(), "Zuschlag [EUR]");
    // A range is always a percentage.
    press(e, "RBPOS");
    // RBFIX was chosen under RBGESAMT just before, so going back to RBPOS has to move the choice
    // to RBPROZENT and not merely disable the amount.
    EXPECT_TRUE(pressed(e, "RBPROZENT"));
    EXPECT_FALSE(pressed(e, "RBFIX"));
    EXPECT_FALSE(on(e, "RBFIX"));
    EXPECT_FALSE(on(e, "SLEFIX"));
    press(e, "RBTITEL");
    EXPECT_TRUE(on(e, "LBTITEL"));
    EXPECT_EQ(e.get<gui::ListBox>("LBTITEL").itemCount(), 2);  // 0101 and 02 hold positions
    EXPECT_TRUE(e.savePng(nachlPngDir() + "/KXLVTABNACHLEDITDIALOG.png"));
}

TEST_F(DiscountPage, NoTitleForPositionsOffersNone) {
    // Positions, but no title in the table.
    positions({{nPos("0101", "0010")}});
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    KXLVTABNACHLEDITDIALOG e(tab(d), true);
    // The position names title 0101, yet the list stays empty: a title must be in the title table
    // to be offered. With nothing to choose, RBTITEL is disabled too.
    EXPECT_EQ(e.get<gui::ListBox>("LBTITEL").itemCount(), 0);
    EXPECT_FALSE(on(e, "RBTITEL"));
}

TEST_F(DiscountPage, OkChecks) {
    fixture();
    // OZ "0" stands for the total. Bidder 0 gets one entry of each kind: total, title and the
    // range 0020 to 0030. The two rows of bidder 1 are there to show that they neither appear in
    // the list nor count as overlaps.
    discounts({{0, "0", "", true, -5, 0},
               {0, "0101", "", true, -2, 0},
               {0, nPos("0101", "0020"), nPos("0101", "0030"), true, -1, 0},
               {1, nPos("0101", "0040"), nPos("0101", "0040"), true, -1, 0},
               {1, "02", "", false, 0, -10}});
    // Only the current currency changes, so the messages below must say [DEM] although the base
    // currency is still EUR.
    settings("1122PPPPI", "DEM");
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    auto& t = tab(d);
    EXPECT_EQ(t.ODCLVNACHL().itemCount(), 3);  // bidder 0's entries only
    const std::string r20 = ext(d, nPos("0101", "0020")), r30 = ext(d, nPos("0101", "0030"));
    struct Case {
        const char* what;
        std::function<void(KXLVTABNACHLEDITDIALOG&)> steps;
        std::string error;
        const char* focus = nullptr;
    } cases[] = {
        {"second total",
         [](auto& e) {
             press(e, "RBGESAMT");
             type(e, "SLEPROZENT", "1");
         },
         "Dieser Nachlass existiert bereits."},
        {"second on a title",
         [](auto& e) {
             // No list item is chosen here: RBTITEL starts on the first title, 0101, which already
             // has its entry of -2 %.
             press(e, "RBTITEL");
             type(e, "SLEPROZENT", "1");
         },
         "Dieser Nachlass existiert bereits."},
        {"touching range",
         [&](auto& e) {
             // Ranges include both ends, so 0030 to 0030 collides with the stored 0020 to 0030.
             // The message names the stored range, not the typed one.
             type(e, "SLEOZVON", r30);
             type(e, "SLEOZBIS", r30);
             type(e, "SLEPROZENT", "1");
         },
         "Angegebene OZs überlappen mit: " + r20 + "-" + r30, "PBOZVON"},
        {"enclosing range",
         [&](auto& e) {
             // Neither typed end lies inside 0020 to 0030, so a check of the ends alone would miss
             // this overlap.
             type(e, "SLEOZVON", ext(d, nPos("0101", "0010")));
             type(e, "SLEOZBIS", ext(d, nPos("0101", "0040")));
             type(e, "SLEPROZENT", "1");
         },
         "Angegebene OZs überlappen mit: " + r20 + "-" + r30, "PBOZVON"},
        {"a from OZ wider than the mask",
         [&](auto& e) {
             type(e, "SLEOZVON", "1.1.12345");
             type(e, "SLEOZBIS", r30);
             type(e, "SLEPROZENT", "1");
         },
         // The ends are put in order first: where the focus goes follows that.
         "Ungültige Ordnungszahl."},
        {"a to OZ wider than the mask",
         [&](auto& e) {
             type(e, "SLEOZVON", r30);
             type(e, "SLEOZBIS", "1.1." + std::string(5000, '9'));
             type(e, "SLEPROZENT", "1");
         },
         "Ungültige Ordnungszahl.", "PBOZBIS"},
        {"two titles",
         [&](auto& e) {
             // Both positions exist, but in titles 0101 and 02. The expected message ends in a
             // blank, which the exact comparison needs.
             type(e, "SLEOZVON", ext(d, nPos("0101", "0040")));
             type(e, "SLEOZBIS", ext(d, nPos("02", "0010")));
             type(e, "SLEPROZENT", "1");
         },
         "Angegebene OZs gehören nicht zum gleichen Titel. ", "PBOZVON"},
        {"empty percentage", [](auto& e) { type(e, "SLEPROZENT", ""); }, "Ungültiger Wert für [%] (0 - 999.99).",
         "SLEPROZENT"},
        {"empty amount",
         [](auto& e) {
             press(e, "RBGESAMT");
             press(e, "RBFIX");
             type(e, "SLEFIX", "");
         },
         "Ungültiger Wert für [DEM] (0 - 999999.99).", "SLEFIX"},
        {"no from",
         [](auto& e) {
             // The other end keeps the dialog's proposal, so just one of the two is missing.
             type(e, "SLEOZVON", "");
             type(e, "SLEPROZENT", "1");
         },
         "Angabe 'Von OZ' fehlt.", "PBOZVON"},
        {"no to",
         [](auto& e) {
             type(e, "SLEOZBIS", "");
             type(e, "SLEPROZENT", "1");
         },
         "Angabe 'Bis OZ' fehlt.", "PBOZBIS"},
        {"discount of 100 %",
         [](auto& e) {
             // A new entry starts as a discount, and for that 100 is already refused, although the
             // message gives the wider range 0 - 999.99. 99.99 is accepted as a discount and
             // 999.99 as a surcharge, as StoredNegatedAndEditedAsTyped shows.
             press(e, "RBGESAMT");
             type(e, "SLEPROZENT", "100");
         },
         "Ungültiger Wert für [%] (0 - 999.99).", "SLEPROZENT"},
        {"discount of 100000.00",
         [](auto& e) {
             press(e, "RBGESAMT");
             press(e, "RBFIX");
             type(e, "SLEFIX", "100000.00");
         },
         "Ungültiger Wert für [DEM] (0 - 999999.99).", "SLEFIX"},
    };
    // Compared again after the loop: a refused entry must leave the records as they were.
    const V before = stored(d);
    for (const Case& c : cases) {
        // A fresh dialog for each case, so that no text, choice or error line carries over from
        // the case before.
        KXLVTABNACHLEDITDIALOG e(t, true);
        c.steps(e);
        e.PBOK();
        EXPECT_FALSE(e.isEnded()) << c.what;
        EXPECT_EQ(e.control("ERRMSG")->caption(), c.error) << c.what;
        // A case without a focus name leaves the focus unchecked.
        if (c.focus) {
            EXPECT_EQ(e.window()->focusWidget(), e.control(c.focus)->widget()) << c.what;
        }
    }
    EXPECT_EQ(stored(d), before);
    // Passing: a range touching only bidder 1's range, a 0 percentage with a
    // wrong amount in the box not chosen, the existing total edited.
    {
        KXLVTABNACHLEDITDIALOG e(t, true);
        type(e, "SLEOZVON", ext(d, nPos("0101", "0040")));
        type(e, "SLEOZBIS", ext(d, nPos("0101", "0040")));
        type(e, "SLEPROZENT", "0");
        type(e, "SLEFIX", "x");
        e.PBOK();
        EXPECT_TRUE(e.isEnded()) << e.control("ERRMSG")->caption();
    }
    auto& list = t.ODCLVNACHL();
    // Finds the total by its text, so the test doesn't depend on its place in the list. Item
    // numbers start at 1.
    for (int i = 1; i <= list.itemCount(); ++i)
        if (list.text(i, "NACHL_TITEL") == "Gesamtsumme") list.setCurrentItemNo(i);
    KXLVTABNACHLEDITDIALOG e(t, false);
    EXPECT_TRUE(pressed(e, "RBGESAMT"));
    // Unlike the "second total" case, this must pass: the entry being edited doesn't count as a
    // duplicate of itself.
    e.PBOK();
    EXPECT_TRUE(e.isEnded()) << e.control("ERRMSG")->caption();
}

TEST_F(DiscountPage, ReversedEndsAreSwapped) {
    fixture();
    LVDIALOG d(nullptr);
    KXLVTABNACHLEDITDIALOG e(tab(d), true);
    type(e, "SLEOZVON", ext(d, nPos("0101", "0030")));
    type(e, "SLEOZBIS", ext(d, nPos("0101", "0010")));
    type(e, "SLEPROZENT", "2");
    e.PBOK();
    ASSERT_TRUE(e.isEnded());
    // The swap shows in the dialog's own members after PBOK. Both sides are trimmed because nPos()
    // ends in a blank.
    EXPECT_EQ(common::rtrimSpaces(e._XCOZ), common::rtrimSpaces(nPos("0101", "0010")));
    EXPECT_EQ(common::rtrimSpaces(e._XCOZBIS), common::rtrimSpaces(nPos("0101", "0030")));
    EXPECT_EQ(e._XFPROZENT, -2);
}

TEST_F(DiscountPage, StoredNegatedAndEditedAsTyped) {
    fixture();
    LVDIALOG d(nullptr);
    auto& t = tab(d);
    auto& list = t.ODCLVNACHL();
    EXPECT_FALSE(t.control("PBEDIT")->isEnabled());
    entry(t, true, [](KXLVTABNACHLEDITDIALOG& e) {
        press(e, "RBGESAMT");
        type(e, "SLEPROZENT", "5");
        e.PBOK();
    });
    EXPECT_EQ(stored(d), (V{"0|0||%|-5.00|0.00"}));
    ASSERT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.text(1, "NACHL_PROZENT"), "-5.00");
    EXPECT_TRUE(t.control("PBEDIT")->isEnabled());
    // Edited: shown unsigned as a discount; changed into a surcharge.
    std::string shown;
    bool discount = false;
    // Nothing is selected before this call, so it relies on the entry just added being the current
    // one. Only the kind is changed: the text stays 5.00 and the stored sign turns from minus to
    // plus.
    entry(t, false, [&](KXLVTABNACHLEDITDIALOG& e) {
        shown = e.get<gui::Edit>("SLEPROZENT").text();
        discount = pressed(e, "RBNACHL");
        press(e, "RBZUSCHLAG");
        e.PBOK();
    });
    EXPECT_EQ(shown, "5.00");
    EXPECT_TRUE(discount);
    EXPECT_EQ(stored(d), (V{"0|0||%|5.00|0.00"}));
    EXPECT_EQ(list.text(1, "NACHL_PROZENT"), "5.00");
    // The largest values either way: a 99.99 % discount, a 999.99 % surcharge.
    entry(t, true, [](KXLVTABNACHLEDITDIALOG& e) {
        press(e, "RBTITEL");
        type(e, "SLEPROZENT", "99.99");
        e.PBOK();
    });
    entry(t, true, [](KXLVTABNACHLEDITDIALOG& e) {
        press(e, "RBTITEL");
        // The second item is title 02; the first, 0101, has just got its entry and would be
        // refused as a duplicate.
        e.get<gui::ListBox>("LBTITEL").setCurrentItemNo(2);
        press(e, "RBZUSCHLAG");
        type(e, "SLEPROZENT", "999.99");
        e.PBOK();
    });
    EXPECT_EQ(stored(d), (V{"0|0||%|5.00|0.00", "0|0101||%|-99.99|0.00", "0|02||%|999.99|0.00"}));
    V listed;
    for (int i = 1; i <= list.itemCount(); ++i) listed.push_back(list.text(i, "NACHL_PROZENT"));
    EXPECT_EQ(listed, (V{"5.00", "-99.99", "999.99"}));
    EXPECT_TRUE(tab(d).savePng(nachlPngDir() + "/KXLVTABNACHLDIALOG.png"));
    d.get<gui::TabControl>("TABINPUT").selectPage("TABNACHL");
    d.TABSELECT();
    EXPECT_TRUE(d.savePng(nachlPngDir() + "/LVDIALOG_TABNACHL.png"));
}

TEST_F(DiscountPage, DeleteAsksAndSelectsTheEntryBefore) {
    fixture();
    discounts({{0, "0", "", true, -5, 0}, {0, "0101", "", true, -2, 0}, {0, "02", "", true, -1, 0}});
    LVDIALOG d(nullptr);
    auto& t = tab(d);
    auto& list = t.ODCLVNACHL();
    ASSERT_EQ(list.itemCount(), 3);
    list.setCurrentItemNo(3);
    // The answer has to be queued before PBDEL, which asks its question within the call.
    gt::queueAnswer(gui::IDNO);
    t.PBDEL();
    EXPECT_EQ(list.itemCount(), 3);
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().back().text, "Wollen Sie diesen Nachlaß wirklich löschen ?");
    gt::queueAnswer(gui::IDYES);
    t.PBDEL();
    EXPECT_EQ(list.itemCount(), 2);
    // After item 3 is gone, item 2 is selected. The next two deletions build on this and go on
    // without choosing an entry themselves.
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{2}));
    gt::queueAnswer(gui::IDYES);
    t.PBDEL();
    gt::queueAnswer(gui::IDYES);
    t.PBDEL();
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_FALSE(t.control("PBEDIT")->isEnabled());
    EXPECT_FALSE(t.control("PBDEL")->isEnabled());
    EXPECT_TRUE(stored(d).empty());
}

TEST_F(DiscountPage, TitleEntryWhoseTitleGotSubTitlesKeepsItsTitle) {
    fixture();
    // Title 01 has the sub title 0101 and no positions, so the title list doesn't offer it.
    discounts({{0, "01", "", true, -2, 0}});
    LVDIALOG d(nullptr);
    auto& t = tab(d);
    ASSERT_EQ(t.ODCLVNACHL().itemCount(), 1);
    t.ODCLVNACHL().setCurrentItemNo(1);
    KXLVTABNACHLEDITDIALOG e(t, false);
    EXPECT_TRUE(pressed(e, "RBTITEL"));
    // Item number 0 means that no title is selected. PBOK must then keep the stored "01" instead
    // of taking a title from the list or refusing the entry.
    EXPECT_EQ(e.get<gui::ListBox>("LBTITEL").currentItemNo(), 0);
    e.PBOK();
    ASSERT_TRUE(e.isEnded());
    EXPECT_EQ(common::trimSpaces(e._XCOZ), "01");
}

}  // namespace
