// The editor window in bidder mode and its bidder prices page, on a fixture
// revision with the columns of bidder 1.
#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "common/error.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/editordefaults.h"
#include "tender/editor/kxlvtab.h"
#include "tender/editor/kxlvtabbieter.h"
#include "tender/editor/lvdialog.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/lvnachl.h"
#include "tender/print/lvpdialog.h"
#include "tender/printlinks.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/tests/kxreptable_testutil.h"
#include "tender/tests/positions_testenv.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// Pictures of the dialog go below the build tree. An existing directory is no error for
// create_directories, so repeated runs reuse it.
std::string bidPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Builds the position key: the title padded to four characters, the number and one blank for the
// index. "02" and "0010" give "02  0010 ", "0101" and "0010" give "01010010 ". The resize would
// also cut a title longer than four characters.
std::string bidPos(const std::string& title, const std::string& number) {
    std::string t = title;
    t.resize(4, ' ');
    return t + number + " ";
}

// The tests share one order of calls: settings(true) if shares are wanted, then fixture(), then
// open(). The dialog works on the tables these leave behind, so settings and columns have to be in
// place before it is constructed.
class BidderEditor : public tender_test::RevisionEnv {
protected:
    // CHECK_KXSET has to come before settings(), which loads the project settings from that table
    // and saves them back to it.
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
        common::setCurrentRevisionDescription("Basis");
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        settings(false);
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        installPositionTab();
    }
    // Links, recorded message boxes and the revision description live outside the fixture object.
    // They are reset here so that the next test in the same process does not inherit them.
    void TearDown() override {
        setEditorLinks(nullptr);
        setPrintLinks(nullptr);
        gt::reset();
        common::setCurrentRevisionDescription("");
        RevisionEnv::TearDown();
    }
    // With shares true, the first two price shares are switched on and the third and fourth stay
    // off, which is why SLEEP3 is disabled even in the share tests. Both currencies start as EUR;
    // the printing test sets the current one apart.
    void settings(bool shares) {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        // The mask goes with the keys built by fixture() and bidPos(): two characters for each of
        // two title levels, then four for the position number.
        p._XCOZMASKE = "1122PPPPI";
        p._XCCURBASE = "EUR";
        p._XCCURCUR = "EUR";
        p._XSILVSTEPSIZE = 10;
        p._XLEPAN1 = p._XLEPAN2 = shares;
        p._XCBEZEPAN1 = "Lohn";
        p._XCBEZEPAN2 = "Stoffe";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    // Titles 01 (with 0101) and 02; under 0101 an ordinary position (2),
    // an alternative (3) and one of quantity 1; under 02 one of quantity 4
    // priced 2.50 by the bidder.
    void fixture(double bigQuantity = 1) {
        // Records are numbered from 1 in the order given to positions(): 1 to 3 lie under 0101, 4
        // under 02. The tests address them by these numbers.
        titles({"01", "0101", "02"});
        positions({{bidPos("0101", "0010"), "000", "N", "", 2, 5},
                   {bidPos("0101", "0020"), "000", "A", "", 3, 7},
                   {bidPos("0101", "0030"), "000", "N", "", bigQuantity, 1},
                   {bidPos("02", "0010"), "000", "N", "", 4, 2}});
        // The bidder's columns must exist in both tables before anything is put into them. They
        // end in the bidder number, so EP_1 is the unit price of bidder 1, GB_1 the total and
        // EP1_1 the first price share.
        KXBIETERFIELDS f(1);
        ASSERT_TRUE(f.CHECKLVSTRUCTURE(posTable()));
        ASSERT_TRUE(f.CHECKLVSTRUCTSTRUCTURE(titleTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(1));
        // A share without a unit price. It lets SharesOffKeepTheTypedPrice and PositionNotOffered
        // see that saving resets it to 0.
        EXPECT_TRUE(t.putNumber("EP1_1", 3));
        ASSERT_TRUE(t.goTo(4));
        EXPECT_TRUE(t.putNumber("EP_1", 2.5));
        EXPECT_TRUE(t.putNumber("GB_1", 10));
    }
    // The bidder passed as the last argument is what puts the editor into bidder mode;
    // ControlCCopiesInTheOrdinaryEditor constructs the dialog without one.
    std::unique_ptr<LVDIALOG> open() {
        const LVBIDDER b{1, "Firma A"};
        return std::make_unique<LVDIALOG>(nullptr, nullptr, false, true, &b);
    }
    static KXLVTABBIETERDIALOG& tab(LVDIALOG& d) { return *bidderTabOf(d.changePage()); }
    // Selects as a user would, but calls the handlers itself. Rows count from 1 within the title,
    // unlike the record numbers of stored(): row 1 of "02" is record 4. An empty list leaves the
    // title without a selected position. A failing ASSERT leaves this helper but not the calling
    // test.
    static void select(LVDIALOG& d, const std::string& title, const std::vector<int>& rows) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVTITEL").selectItem(title));
        d.DISPLAYTITEL();
        auto& lv = d.get<gui::ListView>("LVPOS");
        lv.deselectAll();
        for (int r : rows) lv.selectItem(r);
        d.DISPATCHLVS("LVPOS");
    }
    static void type(KXLVTABBIETERDIALOG& t, const char* box, const std::string& text) {
        t.get<gui::Edit>(box).setText(text);
    }
    static std::string box(KXLVTABBIETERDIALOG& t, const char* name) { return t.get<gui::Edit>(name).text(); }
    // Reads through the dialog's own table and leaves its record pointer on rec. Code that writes
    // with FIELDPUT afterwards must call goTo first. Callers pass numberOr a default of -1, so an
    // expected 0 has to be a number really held in the field.
    static Value stored(LVDIALOG& d, std::uint32_t rec, const char* field) {
        app::OXDBSERVER& db = *d.OLV().ODB();
        db.goTo(rec);
        return db.FIELDGET(field);
    }
    // The item is dereferenced unchecked, so the node must be present in the tree.
    static int image(LVDIALOG& d, const std::string& node) { return d.get<gui::TreeView>("TVTITEL").item(node)->image; }
};

TEST_F(BidderEditor, OpensWithBidderPageAndHiddenCommands) {
    fixture();
    auto d = open();
    ASSERT_NE(d->_XSIRC, -1);
    // "Basis" is the revision description set in SetUp(), "Firma A" the name given in open().
    EXPECT_EQ(d->caption(), "Angebotspreise <Basis> <Bieter: Firma A>");
    EXPECT_EQ(d->get<gui::TreeView>("TVTITEL").children(""), (V{"0"}));
    auto& tabs = d->get<gui::TabControl>("TABINPUT");
    ASSERT_EQ(tabs.pageCount(), 2);
    EXPECT_EQ(tabs.pageName(1), "TABEDIT");
    EXPECT_EQ(tabs.pageName(2), "TABNACHL");
    EXPECT_EQ(d->newPage(), nullptr);
    EXPECT_NE(bidderTabOf(d->changePage()), nullptr);
    for (const char* c : {"PBSTRUCT", "PBSORTLV", "PBCOPYPROJECT", "PBCOPY", "PBCUT", "PBPASTE", "CBINSERTBEFORE",
                          "PBOZPLUS", "PBOZMINUS", "PBSORT", "PBDEL"})
        EXPECT_FALSE(d->control(c)->isVisible()) << c;
    // The two print buttons take over the places of the hidden copy buttons. Hidden controls keep
    // their geometry, so the positions can be compared.
    EXPECT_EQ(d->control("PBPRINT")->geometry().x, d->control("PBCOPYPROJECT")->geometry().x);
    EXPECT_EQ(d->control("PBPRINTW")->geometry().x, d->control("PBCOPY")->geometry().x);
    EXPECT_EQ(d->OLV().ODB()->fieldPosOf("EP_1") > 0, true);
    // The list's keys reach no hidden command.
    select(*d, "0101", {1});
    // Runs the enabling of the controls again with a position selected; the check of PBSTRUCT
    // further down shows that this does not bring hidden commands back.
    d->MODECONTROLS();
    // A control key arrives as a character event with its control code: C is the third letter, so
    // Ctrl-C is 3.
    auto ctrl = [](int ch) {
        gui::KeyEvent k;
        k.type = gui::KeyEvent::Char;
        k.ch = ch;
        k.ctrl = true;
        return k;
    };
    d->control("LVPOS")->sendKey(ctrl(3));  // Ctrl-C
    EXPECT_TRUE(d->clipboardKeys.empty());
    // Called directly, past the hidden buttons, the handlers must themselves do nothing: no keys
    // on the clipboard, still three rows, and no message box.
    d->PBCOPY();
    d->PBCUT();
    d->PBDEL();
    d->PBPASTE();
    EXPECT_TRUE(d->clipboardKeys.empty());
    EXPECT_EQ(d->get<gui::ListView>("LVPOS").itemCount(), 3);
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_FALSE(d->control("PBSTRUCT")->isVisible());
    EXPECT_EQ(tab(*d).get<gui::Edit>("MLEKURZTEXT").text(), "");
    EXPECT_TRUE(d->savePng(bidPngDir() + "/LVDIALOG_BIDDER.png"));
}

// The same key copies outside bidder mode.
TEST_F(BidderEditor, ControlCCopiesInTheOrdinaryEditor) {
    fixture();
    LVDIALOG d(nullptr);
    select(d, "0101", {1});
    gui::KeyEvent k;
    k.type = gui::KeyEvent::Char;
    k.ch = 3;
    k.ctrl = true;
    d.control("LVPOS")->sendKey(k);
    EXPECT_EQ(d.clipboardKeys.size(), 1u);
}

// Both sums are compared in whole cents. A stated 10.004 rounds to 10.00 and counts as equal,
// while 10.01 and 9.99 are a cent off and get image 4, selected or not.
TEST_F(BidderEditor, TitleImagesCompareRoundedSums) {
    fixture();
    auto d = open();
    // The positions of 02 come to 4 x 2.50 = 10.00.
    struct Case {
        double stated;
        int image, selectedImage;
    } cases[] = {{10.00, 1, 2}, {10.004, 1, 2}, {10.01, 4, 4}, {9.99, 4, 4}};
    for (const Case& c : cases) {
        d->OLV().STOREBIETERTITELSUMME("02", c.stated);
        gui::TreeViewItem item;
        d->MODETITELTVITEM("02", item);
        EXPECT_EQ(item.image, c.image) << c.stated;
        EXPECT_EQ(item.selectedImage, c.selectedImage) << c.stated;
    }
}

// Without shares the typed price stands: 12.50 times quantity 2 gives 25.00, and no difference to
// the shares is reported.
TEST_F(BidderEditor, SharesOffKeepTheTypedPrice) {
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "0101", {1});
    // The boxes stay empty although the record holds a first share of 3.
    for (const char* s : {"SLEEP1", "SLEEP2", "SLEEP3", "SLEEP4"}) {
        EXPECT_FALSE(t.control(s)->isEnabled()) << s;
        EXPECT_EQ(box(t, s), "") << s;
    }
    type(t, "SLEEP", "12.50");
    ASSERT_TRUE(t.SAVEDATA());
    EXPECT_EQ(box(t, "SLEEP"), "12.50");
    EXPECT_EQ(box(t, "SLEGB"), "25.00");
    EXPECT_EQ(box(t, "SLEMSG").find("EP ="), std::string::npos);
    EXPECT_EQ(stored(*d, 1, "EP_1").numberOr(-1), 12.5);
    EXPECT_EQ(stored(*d, 1, "GB_1").numberOr(-1), 25);
    // The share stored earlier is gone.
    EXPECT_EQ(stored(*d, 1, "EP1_1").numberOr(-1), 0);
}

TEST_F(BidderEditor, SharesInComputeAndEntryMode) {
    settings(true);
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "0101", {1});
    EXPECT_TRUE(t.control("SLEEP1")->isEnabled());
    EXPECT_FALSE(t.control("SLEEP3")->isEnabled());
    EXPECT_EQ(t.control("FTEP1")->caption(), "Lohn [EUR]:");
    // Record 1 has quantity 2. In compute mode 6.00 + 3.50 = 9.50 becomes the price and 19.00 the
    // total. In entry mode the typed price stays and the message gives price less shares: 10.00 -
    // 9.50 = 0.50. With 3.999 the rest is 0.001, too small to report.
    struct Case {
        bool compute;
        std::string share1, share2, ep;
        std::string epAfter, gbAfter, message;
    } cases[] = {
        {true, "", "", "7.00", "7.00", "14.00", "EP = 7.00"},  // shares adding up to 0 keep the price
        {true, "6.00", "3.50", "", "9.50", "19.00", ""},       // the price is their sum
        {false, "6.00", "3.50", "10.00", "10.00", "20.00", "EP = 0.50"},
        {false, "6.00", "3.999", "10.00", "10.00", "20.00", ""},  // below a cent
    };
    for (const Case& c : cases) {
        t.get<gui::RadioButton>(c.compute ? "RBCALC" : "RBTYPE").press();
        type(t, "SLEEP1", c.share1);
        type(t, "SLEEP2", c.share2);
        type(t, "SLEEP", c.ep);
        // In compute mode the total box is emptied first, so the expected total can only come from
        // CALC(). In entry mode the total is typed, and CALC() has to leave it alone.
        type(t, "SLEGB", c.compute ? "" : c.gbAfter);
        t.CALC();
        EXPECT_EQ(box(t, "SLEEP"), c.epAfter) << c.share1 << c.share2;
        EXPECT_EQ(box(t, "SLEGB"), c.gbAfter) << c.share1 << c.share2;
        EXPECT_EQ(box(t, "SLEMSG"), c.message) << c.share1 << c.share2;
    }
}

// The unit price is stored as usual, but the total box is disabled and empty and GB_1 is stored as
// 0, so such a position adds nothing to a sum of totals.
TEST_F(BidderEditor, PositionWithoutTotal) {
    fixture();
    {
        // Row 3 becomes a contingency without total.
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(3));
        EXPECT_TRUE(t.putString("POSART2", "E"));
    }
    auto d = open();
    auto& t = tab(*d);
    // Title 0101 holds records 1 to 3, so here the row is also the record number.
    for (int row : {2, 3}) {  // the alternative, the contingency
        select(*d, "0101", {row});
        EXPECT_FALSE(t.control("SLEGB")->isEnabled()) << row;
        type(t, "SLEEP", "4.00");
        ASSERT_TRUE(t.SAVEDATA()) << row;
        EXPECT_EQ(box(t, "SLEGB"), "") << row;
        EXPECT_EQ(box(t, "SLEMSG").find("GB ="), std::string::npos) << row;
        EXPECT_EQ(stored(*d, static_cast<std::uint32_t>(row), "GB_1").numberOr(-1), 0) << row;
        EXPECT_EQ(stored(*d, static_cast<std::uint32_t>(row), "EP_1").numberOr(-1), 4) << row;
    }
}

// Ticking the box clears the price and opens the reason for input. Saving then stores zeros, the
// flag and the reason; unticking and saving again removes flag and reason.
TEST_F(BidderEditor, PositionNotOffered) {
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "0101", {1});
    type(t, "SLEEP", "12.00");
    EXPECT_FALSE(t.control("SLESKIP")->isEnabled());
    t.get<gui::CheckBox>("CBSKIP").press();
    EXPECT_TRUE(t.control("SLESKIP")->isEnabled());
    EXPECT_EQ(box(t, "SLEEP"), "");
    const std::string reason = "Kein Angebot, Lieferzeit!";  // 25 characters
    ASSERT_EQ(reason.size(), 25u);
    // Blanks are trimmed before the text is cut to 20 characters, giving "Kein Angebot, Liefer".
    // Cutting first would lose two more letters to the leading blanks.
    type(t, "SLESKIP", "  " + reason + " ");
    ASSERT_TRUE(t.SAVEDATA());
    EXPECT_EQ(stored(*d, 1, "EP_1").numberOr(-1), 0);
    EXPECT_EQ(stored(*d, 1, "GB_1").numberOr(-1), 0);
    EXPECT_EQ(stored(*d, 1, "EP1_1").numberOr(-1), 0);
    EXPECT_TRUE(stored(*d, 1, "SKIP_1").logicalOr(false));
    EXPECT_EQ(common::trimSpaces(stored(*d, 1, "SKIPD_1").textOr()), reason.substr(0, 20));
    t.get<gui::CheckBox>("CBSKIP").press();
    ASSERT_TRUE(t.SAVEDATA());
    // The default is the value that would fail, so a field without a logical value cannot pass for
    // a cleared flag.
    EXPECT_FALSE(stored(*d, 1, "SKIP_1").logicalOr(true));
    EXPECT_EQ(common::trimSpaces(stored(*d, 1, "SKIPD_1").textOr()), "");
}

TEST_F(BidderEditor, PriceChecks) {
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "0101", {1});
    // One cent above the highest price allowed. The save is refused as a whole, the focus goes to
    // the box at fault and the record keeps its old price.
    type(t, "SLEEP", "1000000");
    EXPECT_FALSE(t.SAVEDATA());
    EXPECT_EQ(d->control("ERRMSG")->caption(), "Ungüliger Wert für Einheitspreis (0 - 999999.99).");
    EXPECT_EQ(t.window()->focusWidget(), t.control("SLEEP")->widget());
    EXPECT_EQ(stored(*d, 1, "EP_1").numberOr(-1), 0);
    // Entry mode: the total is taken as typed; empty boxes store 0.
    t.get<gui::RadioButton>("RBTYPE").press();
    type(t, "SLEEP", "");
    // The largest total accepted as typed. It is not checked against price times quantity, which
    // would be 0 here.
    type(t, "SLEGB", "9999999.99");
    ASSERT_TRUE(t.SAVEDATA());
    EXPECT_DOUBLE_EQ(stored(*d, 1, "GB_1").numberOr(-1), 9999999.99);
    EXPECT_EQ(stored(*d, 1, "EP_1").numberOr(-1), 0);
}

// A typed total and a computed one have different limits: the first ends at 9999999.99, the second
// at what the column can hold.
TEST_F(BidderEditor, ComputedTotalMustFitItsColumn) {
    settings(true);
    fixture(99999999.999);
    auto d = open();
    auto& t = tab(*d);
    d->OLV().ODB()->goTo(3);
    // Price and total start with values other than 0, so that a refused save can be told from one
    // that stored zeros.
    d->OLV().ODB()->FIELDPUT("EP_1", Value(1.0));
    d->OLV().ODB()->FIELDPUT("GB_1", Value(5.0));
    select(*d, "0101", {3});
    const double ep = 1, gb = 5;
    // As the sum of the shares this is still a valid unit price, but multiplied by the quantity of
    // 99999999.999 it comes to about 100 trillion, which the total cannot hold.
    type(t, "SLEEP1", "999999.99");
    EXPECT_FALSE(t.SAVEDATA());
    EXPECT_EQ(d->control("ERRMSG")->caption(), "Ungüliger Wert für Gesamtbetrag (0 - 9999999.99).");
    EXPECT_EQ(t.window()->focusWidget(), t.control("SLEGB")->widget());
    EXPECT_EQ(stored(*d, 3, "EP_1").numberOr(-1), ep);
    EXPECT_EQ(stored(*d, 3, "GB_1").numberOr(-1), gb);
    EXPECT_EQ(stored(*d, 3, "EP1_1").numberOr(-1), 0);
    // A computed total beyond the typed limit that fits the column is stored.
    d->OLV().ODB()->goTo(3);
    d->OLV().ODB()->FIELDPUT("MENGE", Value(100.0));
    // Shows the record again so that the page works with the new quantity. Then 100 times
    // 500000.00 gives 50000000.00, above the typed limit and still stored.
    d->DISPLAYDATA();
    type(t, "SLEEP1", "500000.00");
    ASSERT_TRUE(t.SAVEDATA());
    EXPECT_DOUBLE_EQ(stored(*d, 3, "GB_1").numberOr(-1), 50000000.00);
    EXPECT_DOUBLE_EQ(stored(*d, 3, "EP_1").numberOr(-1), 500000.00);
}

// The message gives the stated sum less the computed one: 10.01 - 10.00 = 0.01 and 9.99 - 10.00 =
// -0.01. Any such difference also switches the title's image in the tree from 1 to 4.
TEST_F(BidderEditor, TitleSumsAndTheirMark) {
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "02", {});
    EXPECT_EQ(box(t, "SLETITELCALC"), "10.00");
    struct Case {
        std::string stated, message;
        int image;
    } cases[] = {{"10.00", "", 1}, {"10.01", "Titel = 0.01", 4}, {"9.99", "Titel = -0.01", 4}};
    for (const Case& c : cases) {
        type(t, "SLETITEL", c.stated);
        // No position selected: Return stores the stated sum only.
        t.SLERETURNKEYPRESSED(t.control("SLETITEL"));
        EXPECT_EQ(box(t, "SLEMSG"), c.message) << c.stated;
        EXPECT_EQ(image(*d, "02"), c.image) << c.stated;
        EXPECT_DOUBLE_EQ(d->OLV().GETBIETERTITELSUMME("02"), common::OYROUND(tamo::num::leadingNumber(c.stated), 2));
    }
    EXPECT_EQ(stored(*d, 4, "EP_1").numberOr(-1), 2.5);
}

// Title 01 has a subtitle and no positions of its own, so LLPOS() is false and Return has no price
// to save. The records under 0101 must keep their 0.
TEST_F(BidderEditor, ReturnInAHigherTitleStoresOnlyItsSum) {
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "01", {});
    EXPECT_FALSE(t.LLPOS());
    type(t, "SLETITEL", "55.00");
    t.SLERETURNKEYPRESSED(t.control("SLETITEL"));
    EXPECT_EQ(d->OLV().GETBIETERTITELSUMME("01"), 55);
    for (std::uint32_t r = 1; r <= 3; ++r) EXPECT_EQ(stored(*d, r, "EP_1").numberOr(-1), 0) << r;
}

// The button copies the computed sum into the stated box before the checks run. When the
// position's price then fails, the box shows the new sum, but neither it nor the price reaches the
// tables.
TEST_F(BidderEditor, EqualWithAFailingCheckStoresNothing) {
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "02", {1});
    type(t, "SLEEP", "1000000");
    t.get<gui::Button>("PBEQUAL").press();
    EXPECT_EQ(box(t, "SLETITEL"), box(t, "SLETITELCALC"));
    EXPECT_EQ(d->OLV().GETBIETERTITELSUMME("02"), 0);
    EXPECT_EQ(stored(*d, 4, "EP_1").numberOr(-1), 2.5);
}

// After saving, Return selects the next row. The focus goes to the first share box, not back to
// the price box, because shares are switched on.
TEST_F(BidderEditor, ReturnSavesAndStepsOn) {
    settings(true);
    fixture();
    auto d = open();
    auto& t = tab(*d);
    select(*d, "0101", {1});
    t.get<gui::RadioButton>("RBTYPE").press();
    type(t, "SLEEP", "3.00");
    t.SLERETURNKEYPRESSED(t.control("SLEEP"));
    EXPECT_EQ(stored(*d, 1, "EP_1").numberOr(-1), 3);
    EXPECT_EQ(d->get<gui::ListView>("LVPOS").selectedItems(), (std::vector<int>{2}));
    EXPECT_EQ(t.window()->focusWidget(), t.control("SLEEP1")->widget());
}

// The dialog is closed and destroyed before the title table is read, so the sum is checked in the
// file and not in the editor's memory.
TEST_F(BidderEditor, ClosingStoresTheModeAndTheStatedSums) {
    fixture();
    {
        auto d = open();
        auto& t = tab(*d);
        EXPECT_TRUE(t.OCCRBCALC());
        select(*d, "02", {});
        type(t, "SLETITEL", "12.34");
        t.SLERETURNKEYPRESSED(t.control("SLETITEL"));
        t.get<gui::RadioButton>("RBTYPE").press();
        d->CLEANUP();
    }
    // The default is 1, compute mode, so a 0 shows that closing really stored the entry mode.
    EXPECT_EQ(editordefaults::get("KXAP_TYPE_CALC", Value(1)).numberOr(1), 0);
    dbf::Table titles;
    ASSERT_TRUE(titles.open(titleTable(), dbf::Share::Shared));
    bool found = false;
    for (titles.goTop(); !titles.eof(); titles.skip(1))
        if (titles.getString("OZ", true) == "02") {
            found = true;
            EXPECT_DOUBLE_EQ(titles.getNumber("GB_1"), 12.34);
        }
    EXPECT_TRUE(found);
    // The table is released before the editor opens it again.
    titles.close();
    // Entry mode is remembered for the next opening.
    auto d = open();
    EXPECT_FALSE(tab(*d).OCCRBCALC());
}

// Both print commands switch the current currency to the base currency while the output dialog
// runs and put it back afterwards, also when that dialog throws.
TEST_F(BidderEditor, PrintingSwapsToTheBaseCurrencyOnEveryWayOut) {
    fixture();
    installWordPrintLinks();
    ASSERT_TRUE(kxrep_test::writeEmptyReportTable(app::masterDataDirectory()));
    {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCCURCUR = "DEM";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    std::vector<std::string> seen;
    std::vector<Value> args;
    bool fail = false;
    const std::string set = in(GETKXSET());
    app::registerLaterDialog("KXREPORTDIALOG", [&](app::WindowHandle, const std::vector<Value>& a) {
        args = a;
        seen.push_back(KXPROJEKTANGABEN(set)._XCCURCUR);
        if (fail) throw Error("output failed");
        return app::DialogOutcome{};
    });
    std::vector<Value> wordArgs;
    app::registerLaterDialog("LVPDIALOG", [&](app::WindowHandle, const std::vector<Value>& a) {
        wordArgs = a;
        seen.push_back(KXPROJEKTANGABEN(set)._XCCURCUR);
        return app::DialogOutcome{};
    });
    {
        auto d = open();
        d->PBPRINT();
        EXPECT_EQ(KXPROJEKTANGABEN(set)._XCCURCUR, "DEM");
        d->PBPRINTW();
        EXPECT_EQ(KXPROJEKTANGABEN(set)._XCCURCUR, "DEM");
        fail = true;
        // The error passes through PBPRINT() to the caller, and DEM must be back by then.
        EXPECT_THROW(d->PBPRINT(), Error);
        EXPECT_EQ(KXPROJEKTANGABEN(set)._XCCURCUR, "DEM");
    }
    app::unregisterLaterDialog("KXREPORTDIALOG");
    app::unregisterLaterDialog("LVPDIALOG");
    // One entry for each call: PBPRINT, PBPRINTW and the PBPRINT that throws, which records the
    // currency before it fails.
    EXPECT_EQ(seen, (V{"EUR", "EUR", "EUR"}));
    // {called-by-CAD flag, print job, title}
    ASSERT_EQ(wordArgs.size(), 3u);
    EXPECT_TRUE(wordArgs[0].isNil());
    EXPECT_TRUE(wordArgs[1].isObject());
    EXPECT_EQ(wordArgs[2].textOr(), "Angebot Bieter Firma A");
    // These are the arguments of the last PBPRINT(), the failing one, since each call overwrites
    // args.
    ASSERT_EQ(args.size(), 4u);
    EXPECT_TRUE(args[0].objectAs<reports::KXREPORTOWNER>());
    EXPECT_EQ(args[1].numberOr(0), 2);
    EXPECT_EQ(args[2].textOr(), "Angebot Bieter Firma A");
    EXPECT_TRUE(args[3].logicalOr(false));
}

}  // namespace
