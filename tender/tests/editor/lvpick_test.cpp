// The position pickers and the search over positions on a small revision:
// titles 01, 0101 and 02; under 0101 a position with a sub-description and a
// sub-position, a note and a position marked "M"; two lights under 02.
#include "tender/editor/lvpick.h"

#include <QWidget>

#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include "app/tables/oopendbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/lvseek.h"
#include "tender/revisionlinks.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

using V = std::vector<std::string>;

// One position record for write(). The text fills both KURZTEXT and DSPSTRING, and the blank
// fields stand for a plain position: lbub is set for a sub-description, upos for a sub-position.
struct PickRow {
    std::string title, number, lbub, upos, posart1, posart2, matcode, text, longText;
};

// The folder is created on demand, so the tests that save pictures do not depend on each other's
// order.
std::string pickPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Holds one open position table and one title table that the dialogs borrow through source(). A
// test changes the selection or the search text and then calls the dialog's handler itself, as the
// control's event would. Records are numbered in the order written: 1 Kabel NYM, 2 Zulage, 3
// Unterposition, 4 Hinweis, 5 Mustermontage, 6 Leuchte, 7 Spot. The lists show 3 before 2.
class Picker : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
        gt::reset();
        // A setting outside the fixture, so TearDown has to reset it. The expected external
        // numbers such as "01.01.0010" are written with the leading zeros.
        classification::setOzLead0(true);
        // "M" stays "M" when the contingency positions count in the total.
        pa._XLBEDARFMITGB = true;
        titles({"01", "0101", "02"});
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        write({{"0101", "0010", "", "", "N", "N", "M-100", "Kabel NYM", "Kabel NYM-J 3x1,5 mm2"},
               {"0101", "0010", "UB 01", "", "N", "N", "", "Zulage", "Zulage Brandschutz"},
               {"0101", "0010", "", "001", "N", "N", "", "Unterposition", "Kabel verlegen"},
               {"0101", "0020", "", "", "H", "N", "", "Hinweis", "Hinweistext"},
               {"0101", "0030", "", "", "N", "M", "", "Mustermontage", "Montage nach Muster"},
               {"02", "0010", "", "", "N", "N", "LEU-7", "Leuchte", "Anbauleuchte"},
               {"02", "0020", "", "", "N", "N", "", "Spot", "leuchte klein, Kabel-Zubehör"}});
        // Opened only after write() has finished, because write() takes the table exclusively. The
        // settings in pa have to be final by now too.
        lv = std::make_unique<LV>(posTable(), posIndex(), mask, pa, false);
        ASSERT_EQ(lv->_XSIRC, 0);
        titel = std::make_unique<LVTITEL>(titleTable(), mask);
        ASSERT_EQ(titel->_XSIRC, 0);
    }
    void TearDown() override {
        // The tables are closed before the base class takes down the revision, and with it the
        // files, mask and settings they were built from.
        titel.reset();
        lv.reset();
        gt::reset();
        classification::resetOzLead0();
        RevisionEnv::TearDown();
    }
    // Appends to the table and never clears it, so a second call continues the record numbers. It
    // needs exclusive access: no LV may have the table open meanwhile.
    void write(const std::vector<PickRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const PickRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            std::string title = r.title;
            // Clause OZs have no title padding.
            if (title[0] != 'V') title.resize(4, ' ');
            EXPECT_TRUE(t.putString("OZ", title + r.number + " "));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.text));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.longText));
            EXPECT_TRUE(t.putString("DSPSTRING", r.text));
        }
    }
    // Hands out bare pointers. The dialog must close before the fixture's tables go, and a source
    // taken before lv is replaced must not be used afterwards.
    LVPICKSOURCE source() { return {lv.get(), titel.get(), &mask}; }
    static V rows(app::_OXBASEDIALOG& d, const char* list = "LVPOS") {
        auto& l = d.get<gui::ListView>(list);
        V out;
        for (int i = 1; i <= l.itemCount(); ++i) out.push_back(l.text(i, "LV_KURZTEXT"));
        return out;
    }
    static V selectedRows(app::_OXBASEDIALOG& d, const char* list = "LVPOS") {
        auto& l = d.get<gui::ListView>(list);
        V out;
        for (int i : l.selectedItems()) out.push_back(l.text(i, "LV_KURZTEXT"));
        return out;
    }
    static std::string node(app::_OXBASEDIALOG& d) { return d.get<gui::TreeView>("TVTITEL").selectedItem(); }
    // Only fills the search field; nothing is searched until PBSEEK is called.
    static void seekFor(app::_OXBASEDIALOG& d, const std::string& text) {
        d.get<gui::ComboBox>("CBSEEK").setCaption(text);
    }
    // Setting the tree's selection is followed by an explicit call of the handler, which fills the
    // position list for the title.
    static void chooseNode(KXLVPICKDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVTITEL").selectItem(oz));
        d.TREEVIEWSELECTIONCHANGED();
    }
    // Gives an empty text when no box was shown, so a missing message fails the comparison instead
    // of reading past an empty list.
    static std::string lastBox() { return gt::shownBoxes().empty() ? std::string() : gt::shownBoxes().back().text; }

    std::unique_ptr<LV> lv;
    std::unique_ptr<LVTITEL> titel;
};

TEST_F(Picker, OpensOnFirstTitleAndReturnsTheChosenRow) {
    // With no preset the first title is selected. 01 has no positions of its own, so the list is
    // empty and OK stays off until another title is chosen.
    KXLVPICKDIALOG d(nullptr, false, source(), "", "     ", "   ", false);
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_EQ(d.caption(), "LV-Position wählen");
    EXPECT_EQ(node(d), "01");
    EXPECT_TRUE(rows(d).empty());
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    EXPECT_FALSE(d.control("SEEKMSG")->isVisible());
    chooseNode(d, "0101");
    // The list follows the key, not the record number: sub-position 001 (record 3) stands before
    // UB 01 (record 2). Item 3 below is therefore "Zulage".
    EXPECT_EQ(rows(d), (V{"Kabel NYM", "Unterposition", "Zulage", "Hinweis", "Mustermontage"}));
    // The first row stays selected: its long text and master number show.
    EXPECT_EQ(selectedRows(d), V{"Kabel NYM"});
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    EXPECT_EQ(d.get<gui::Edit>("MLELANGTEXT").text(), "Kabel NYM-J 3x1,5 mm2");
    EXPECT_EQ(d.get<gui::Edit>("SLEMATCODE").text(), "M-100");
    auto& list = d.get<gui::ListView>("LVPOS");
    list.setCurrentItemNo(3);
    d.LISTVIEWITEMCHANGED();
    EXPECT_EQ(d.get<gui::Edit>("MLELANGTEXT").text(), "Zulage Brandschutz");
    EXPECT_EQ(d.get<gui::Edit>("SLEMATCODE").text(), "");
    EXPECT_TRUE(d.savePng(pickPngDir() + "/KXLVPICKDIALOG.png"));
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    // The chosen row comes back in the external form, and a sub-position it does not have as three
    // blanks, the same form in which a preset is passed in.
    EXPECT_EQ(d._XCOZ, "01.01.0010");
    EXPECT_EQ(d._XCLBUB, "UB 01");
    EXPECT_EQ(d._XCUPOS, "   ");
    EXPECT_EQ(d._XCKURZTEXT, "Zulage");
}

// Each preset is given as OZ, sub-description and sub-position. Three rows share 01.01.0010, so
// the other two parts decide: blanks pick the plain position, "UB 01" the sub-description. With
// ozAlone they are not compared and the last of the three rows wins. A preset that leads to no row
// falls back to the first title with nothing selected, and OK is off.
TEST_F(Picker, PresetSelectsTheMatchingRowOnly) {
    const struct {
        const char* name;
        std::string oz, lbub, upos;
        bool ozAlone;
        V selected;
        std::string node;
    } cases[] = {
        {"blank code and sub-position", "01.01.0010", "     ", "   ", false, {"Kabel NYM"}, "0101"},
        {"sub-description", "01.01.0010", "UB 01", "   ", false, {"Zulage"}, "0101"},
        {"OZ alone: the last row of the OZ", "01.01.0010", "     ", "   ", true, {"Zulage"}, "0101"},
        {"other title", mask.OZINTERN2EXTERN("02  0020 "), "     ", "   ", false, {"Spot"}, "02"},
        {"unconvertible", "Kabel", "     ", "   ", false, {}, "01"},
        {"title not in the tree", "03.0010", "     ", "   ", false, {}, "01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KXLVPICKDIALOG d(nullptr, false, source(), c.oz, c.lbub, c.upos, false, {}, c.ozAlone);
        EXPECT_EQ(selectedRows(d), c.selected);
        EXPECT_EQ(node(d), c.node);
        EXPECT_EQ(d.control("PBOK")->isEnabled(), !c.selected.empty());
    }
}

TEST_F(Picker, SkipFlagAndKindFilter) {
    const struct {
        const char* name;
        bool skip;
        V filter;
        V rows;
    } cases[] = {
        {"everything", false, {}, {"Kabel NYM", "Unterposition", "Zulage", "Hinweis", "Mustermontage"}},
        {"skip flag", true, {}, {"Kabel NYM", "Hinweis", "Mustermontage"}},
        // The filter names the kinds left out.
        {"filter H", false, {"H"}, {"Kabel NYM", "Unterposition", "Zulage", "Mustermontage"}},
        {"filter M", false, {"M"}, {"Kabel NYM", "Unterposition", "Zulage", "Hinweis"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set to something no case asks for, so the checks show that the picker
        // puts its own in place while open and what it leaves behind.
        lv->LFORCESKIPUBUPOS = true;
        lv->_XAFILTER = {"E"};
        {
            KXLVPICKDIALOG d(nullptr, false, source(), "01.01.0010", "     ", "   ", c.skip, c.filter);
            EXPECT_EQ(rows(d), c.rows);
            EXPECT_EQ(lv->_XAFILTER, c.filter);
            // Called by hand to see the restored state while the dialog still exists. The check
            // after the scope shows that destroying it afterwards does not change the filter
            // again.
            d.CLEANUP();
            // Closed: the skip flag is off even though it was on, the filter as it was.
            EXPECT_FALSE(lv->LFORCESKIPUBUPOS);
            EXPECT_EQ(lv->_XAFILTER, V{"E"});
        }
        EXPECT_EQ(lv->_XAFILTER, V{"E"});
    }
}

// The hits for "02" are records 6 and 7. The third call finds nothing more and reports the end,
// which also ends the series, so the fourth call gives record 6 again.
TEST_F(Picker, SeekByTitleGoesOnAndStartsOverAfterTheEnd) {
    KXLVPICKDIALOG d(nullptr, false, source(), "", "     ", "   ", false);
    seekFor(d, "02");
    d.PBSEEK();
    EXPECT_EQ(node(d), "02");
    EXPECT_EQ(selectedRows(d), V{"Leuchte"});
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Spot"});
    // The answer has to be queued before the call that shows the box, as the box is answered
    // inside PBSEEK.
    gt::queueAnswer(gui::IDOK);
    d.PBSEEK();
    EXPECT_EQ(lastBox(), "Ende des Suchbereiches.");
    EXPECT_NE(gt::shownBoxes().back().caption.find("Info"), std::string::npos);
    // The next search of the same text starts at the top again.
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Leuchte"});
    EXPECT_FALSE(d.control("SEEKMSG")->isVisible());
    gt::queueAnswer(gui::IDOK);
    seekFor(d, "   ");
    d.PBSEEK();
    EXPECT_EQ(lastBox(), "Es wurde kein Suchtext angegeben.");
    // Two answers were queued, one for the end of the range and one for the blank text. None left
    // over means that both boxes came up.
    EXPECT_EQ(gt::pendingAnswers(), 0);
}

TEST_F(Picker, SeekByTextIgnoresCaseMasterNumberFirstAndKeepsOneHistoryEntry) {
    KXLVPICKDIALOG d(nullptr, false, source(), "", "     ", "   ", false);
    auto& combo = d.get<gui::ComboBox>("CBSEEK");
    // "leu" is in the master number of the first light and the long text of the second.
    seekFor(d, "leu");
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Leuchte"});
    // Changing only the case makes this a new search: it finds record 6 again, where the same
    // spelling would have gone on to record 7. The history does ignore case and keeps one entry
    // for both.
    seekFor(d, "LEU");
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Leuchte"});
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Spot"});
    EXPECT_EQ(combo.itemCount(), 1);
    // "m-100" stands only in a master number.
    seekFor(d, "m-100");
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Kabel NYM"});
    EXPECT_EQ(combo.itemCount(), 2);
    // The long text counts too: "zubehör" only there.
    seekFor(d, "ZUBEHÖR");
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Spot"});
    EXPECT_EQ(combo.itemCount(), 3);
}

// The skip flag hides the sub-description and the sub-position from the list, but the search still
// finds them. Such a hit moves the tree to its title and leaves no row selected, so OK cannot
// return a row the user does not see.
TEST_F(Picker, HitOnAHiddenRowSelectsItsTitleOnly) {
    KXLVPICKDIALOG d(nullptr, false, source(), "", "     ", "   ", true);
    seekFor(d, "Brandschutz");
    d.PBSEEK();
    EXPECT_EQ(node(d), "0101");
    EXPECT_TRUE(selectedRows(d).empty());
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    // Going on from the hidden hit, not from the top.
    seekFor(d, "kabel");
    // "kabel" is a new text and starts at the top with record 1. The next hits are record 3, which
    // is hidden, and record 7. The last call can only reach 7 if the search remembers the hidden
    // hit, because no list row marks it.
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Kabel NYM"});
    d.PBSEEK();
    EXPECT_TRUE(selectedRows(d).empty());  // the sub-position's long text
    d.PBSEEK();
    EXPECT_EQ(selectedRows(d), V{"Spot"});
}

TEST_F(Picker, MaskWithoutTitleLevelsListsEveryPosition) {
    // The mask, the titles and the source are declared before the dialog, so they outlive the
    // pointers it holds to them.
    classification::OZMASKE flat{std::string_view("PPPPI")};
    ASSERT_EQ(flat.STUFIG(), 0);
    LVTITEL flatTitles(titleTable(), flat);
    LVPICKSOURCE s{lv.get(), &flatTitles, &flat};
    KXLVPICKDIALOG d(nullptr, false, s, "", "     ", "   ", false);
    EXPECT_FALSE(d.control("TVTITEL")->isEnabled());
    EXPECT_EQ(d.get<gui::TreeView>("TVTITEL").count(), 0);
    // Without levels there is no title to filter by, so all seven records written in SetUp are
    // listed.
    EXPECT_EQ(rows(d).size(), 7u);
}

TEST_F(Picker, RegisteredPickerTakesTheBrowserObjectsAndAnswersTheRow) {
    installPositionPickers();
    auto& b = tender::browserObjects();
    // The browser objects are shared beyond this test. The copy is put back right after the dialog
    // returns and before the first ASSERT, so a failing check cannot leave pointers to this
    // fixture's tables behind.
    const tender::BrowserObjects kept = b;
    // Shared pointers that do not own: the fixture keeps the tables.
    b.OLV = std::shared_ptr<LV>(lv.get(), [](LV*) {});
    b.OTITEL = std::shared_ptr<LVTITEL>(titel.get(), [](LVTITEL*) {});
    b.OOZMASKE = std::shared_ptr<classification::OZMASKE>(&mask, [](classification::OZMASKE*) {});
    // The handler presses OK without choosing anything, so the answer "Spot" has to come from the
    // preset OZ in the arguments below.
    gt::onDialog("KXLVPICKDIALOG", [](gui::Dialog& dlg) {
        auto& d = dynamic_cast<KXLVPICKDIALOG&>(dlg);
        d.PBOK();
    });
    const auto out = app::showLaterDialog(
        "KXLVPICKDIALOG", 0,
        {Value(false), Value(mask.OZINTERN2EXTERN("02  0020 ")), Value(""), Value(""), Value(false)});
    b = kept;
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(out->results.at("_XCOZ").text(), mask.OZINTERN2EXTERN("02  0020 "));
    EXPECT_EQ(out->results.at("_XCKURZTEXT").text(), "Spot");
    EXPECT_FALSE(lv->LFORCESKIPUBUPOS);
    app::unregisterLaterDialog("KXLVPICKDIALOG");
    app::unregisterLaterDialog("KXLVPICKMULTIDIALOG");
}

// ---- several positions

class MultiPicker : public Picker {
protected:
    static void choose(KXLVPICKMULTIDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVTITEL").selectItem(oz));
        d.TREEVIEWSELECTIONCHANGED();
    }
    // Replaces the selection of one list and then reports it through DISPATCHLVS, so that the
    // buttons are up to date when a test asks for them. An empty nos just clears the selection.
    static void selectIn(KXLVPICKMULTIDIALOG& d, const char* list, const std::vector<int>& nos) {
        auto& l = d.get<gui::ListView>(list);
        l.deselectAll();
        for (int n : nos) l.selectItem(n);
        d.DISPATCHLVS(list);
    }
    static bool on(KXLVPICKMULTIDIALOG& d, const char* c) { return d.control(c)->isEnabled(); }
    // lv is closed first, because write() needs the table exclusively, and opened again on the
    // longer table. The clause becomes record 8. Call this before source(), which would otherwise
    // hand out the old pointer.
    void clauses() {
        lv.reset();
        write({{"V1", "0010", "", "", "V", "N", "", "Vorbemerkung", "Vertragliches"}});
        lv = std::make_unique<LV>(posTable(), posIndex(), mask, pa, false);
    }
};

TEST_F(MultiPicker, CollectsFromTwoTitlesWithTheFullOzAndReturnsRecordsInListOrder) {
    KXLVPICKMULTIDIALOG d(nullptr, source(), "", "     ", "   ", false);
    ASSERT_NE(d._XSIRC, -1);
    auto& tv = d.get<gui::TreeView>("TVTITEL");
    // The fixture's title table has only 01, 0101 and 02. The clause titles V1 and V2 are in the
    // tree all the same, at the front and at the end.
    EXPECT_EQ(tv.children("").front(), "V1");
    EXPECT_EQ(tv.children("").back(), "V2");
    EXPECT_FALSE(on(d, "PBOK"));
    choose(d, "0101");
    // Items 1 and 5 under 0101 are records 1 and 5; item 1 under 02 is record 6. The entries stay
    // in LVPICKED while the title changes, which is why they show the full OZ.
    selectIn(d, "LVPOS", {1, 5});
    d.PBADD();
    choose(d, "02");
    selectIn(d, "LVPOS", {1});
    // A double-click adds like the button.
    d.PBADD();
    auto& picked = d.get<gui::ListView>("LVPICKED");
    ASSERT_EQ(picked.itemCount(), 3);
    EXPECT_EQ(picked.text(1, "LV_OZ"), "01.01.0010");
    EXPECT_EQ(picked.text(3, "LV_OZ"), mask.OZINTERN2EXTERN("02  0010 "));
    EXPECT_TRUE(on(d, "PBOK"));
    // Already chosen: not twice, by button or double-click.
    selectIn(d, "LVPOS", {1, 2});
    // Of the two selected rows only "Spot" is new, so the list grows from three entries to four.
    // The second call adds nothing at all.
    d.PBADD();
    d.PBADD();
    EXPECT_EQ(rows(d, "LVPICKED"), (V{"Kabel NYM", "Mustermontage", "Leuchte", "Spot"}));
    EXPECT_TRUE(d.savePng(pickPngDir() + "/KXLVPICKMULTIDIALOG.png"));
    selectIn(d, "LVPICKED", {4});
    d.PBREMOVE();
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    ASSERT_EQ(d._XACLIPBOARD.size(), 3u);
    // "Spot" (record 7) was taken out again. The remaining record numbers follow the order of
    // LVPICKED.
    const std::uint32_t expected[] = {1, 5, 6};
    for (std::size_t i = 0; i < 3; ++i) {
        // A record is a sequence of value and field name pairs, with OZ first and the record
        // number last under __RECNO. The fallback 0 equals none of the expected numbers, so a
        // value that is not a number fails as well.
        const POSRECORD& r = d._XACLIPBOARD[i];
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back().second, "__RECNO");
        EXPECT_EQ(r.back().first.numberOr(0), expected[i]);
        EXPECT_EQ(r.front().second, "OZ");
    }
    d.CLEANUP();
    EXPECT_FALSE(lv->LFORCESKIPUBUPOS);
}

// Opened by name from the browser's objects: shown, and the records chosen
// come back as the clipboard's arrays.
TEST_F(MultiPicker, RegisteredPickerAnswersTheChosenRecords) {
    installPositionPickers();
    auto& b = tender::browserObjects();
    const tender::BrowserObjects kept = b;
    b.OLV = std::shared_ptr<LV>(lv.get(), [](LV*) {});
    b.OTITEL = std::shared_ptr<LVTITEL>(titel.get(), [](LVTITEL*) {});
    b.OOZMASKE = std::shared_ptr<classification::OZMASKE>(&mask, [](classification::OZMASKE*) {});
    // Tells a dialog that never opened apart from one that opened and returned nothing.
    bool shown = false;
    // The captures by reference are good because the handler runs inside showLaterDialog, while
    // this test's variables are still alive.
    gt::onDialog("KXLVPICKMULTIDIALOG", [&](gui::Dialog& dlg) {
        shown = true;
        auto& d = dynamic_cast<KXLVPICKMULTIDIALOG&>(dlg);
        choose(d, "0101");
        selectIn(d, "LVPOS", {1});
        d.PBADD();
        d.PBOK();
    });
    const auto out = app::showLaterDialog("KXLVPICKMULTIDIALOG", 0, {Value(""), Value(""), Value(""), Value(false)});
    // Restoring the objects and taking both names out of the registry come before the checks, so a
    // failed ASSERT leaves nothing registered for the next test.
    b = kept;
    app::unregisterLaterDialog("KXLVPICKDIALOG");
    app::unregisterLaterDialog("KXLVPICKMULTIDIALOG");
    EXPECT_TRUE(shown);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    // PICKEDRECORDS turns the array value from the results back into position records, which then
    // have the same layout as the dialog's own _XACLIPBOARD.
    const auto records = PICKEDRECORDS(out->results.at("_XACLIPBOARD"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].back().second, "__RECNO");
    EXPECT_EQ(records[0].back().first.numberOr(0), 1);
}

// Whether PBADD is on depends on the current title and on the first selected entry in LVPICKED:
// both have to be clauses or both ordinary. With nothing selected there, either kind may be added.
TEST_F(MultiPicker, ClausesAndOrdinaryPositionsStayApart) {
    clauses();
    KXLVPICKMULTIDIALOG d(nullptr, source(), "", "     ", "   ", false);
    choose(d, "0101");
    selectIn(d, "LVPOS", {1});
    d.PBADD();
    choose(d, "V1");
    selectIn(d, "LVPOS", {1});
    EXPECT_EQ(d.CTITEL(), "V1");
    EXPECT_TRUE(d.LVR());
    // The chosen ordinary entry is still selected after the add.
    EXPECT_FALSE(on(d, "PBADD"));
    selectIn(d, "LVPICKED", {});
    EXPECT_TRUE(on(d, "PBADD"));
    d.PBADD();
    // Now a clause is the first selected chosen entry: ordinary titles may not add.
    choose(d, "02");
    selectIn(d, "LVPOS", {1});
    EXPECT_FALSE(on(d, "PBADD"));
    // Entry 1 is the ordinary position added first. Selecting it instead of the clause allows
    // adding from title 02 again.
    selectIn(d, "LVPICKED", {1});
    EXPECT_TRUE(on(d, "PBADD"));
}

// Removing entry 1 has no row before it, so the new first row is selected. Removing entry 3
// ("Hinweis") from the remaining four selects entry 2, "Zulage". A selection thus remains and
// PBREMOVE can be pressed repeatedly.
TEST_F(MultiPicker, RemovingSelectsTheRowBefore) {
    KXLVPICKMULTIDIALOG d(nullptr, source(), "", "     ", "   ", false);
    choose(d, "0101");
    selectIn(d, "LVPOS", {1, 2, 3, 4, 5});
    d.PBADD();
    selectIn(d, "LVPICKED", {1});
    d.PBREMOVE();
    EXPECT_EQ(selectedRows(d, "LVPICKED"), V{"Unterposition"});
    selectIn(d, "LVPICKED", {3});
    d.PBREMOVE();
    EXPECT_EQ(selectedRows(d, "LVPICKED"), V{"Zulage"});
    EXPECT_EQ(rows(d, "LVPICKED"), (V{"Unterposition", "Zulage", "Mustermontage"}));
    selectIn(d, "LVPICKED", {});
    EXPECT_FALSE(on(d, "PBREMOVE"));
}

// Row 1 of 0101 is selected before the search. PBSEEK changes the title and the selection itself,
// without selectIn(), and PBADD must then take "Spot" and not the earlier "Kabel NYM".
TEST_F(MultiPicker, AfterASeekTheMatchingRowIsAdded) {
    KXLVPICKMULTIDIALOG d(nullptr, source(), "", "     ", "   ", false);
    choose(d, "0101");
    selectIn(d, "LVPOS", {1});
    seekFor(d, "Spot");
    d.PBSEEK();
    EXPECT_EQ(d.CTITEL(), "02");
    d.PBADD();
    EXPECT_EQ(rows(d, "LVPICKED"), V{"Spot"});
    // one chosen entry is enough for OK
    EXPECT_TRUE(on(d, "PBOK"));
}

// ---- the editor's search through the revision links

TEST_F(Picker, EditorSearchGoesOnWithTheSameText) {
    installSeekEngine();
    std::uint32_t rec = 0;
    // The flag after the text chooses the search by OZ (true) or by text (false), and rec receives
    // the record found. The links have no search until installSeekEngine() has run.
    EXPECT_TRUE(revisionLinks().LVSEEK(*lv->ODB(), nullptr, "0101", true, rec));
    EXPECT_EQ(rec, 1u);
    // The caller moves the table to the hit. The repeated search goes on behind the current row,
    // so it finds the next row of 0101 and not record 1 again.
    lv->ODB()->goTo(rec);
    EXPECT_TRUE(revisionLinks().LVSEEK(*lv->ODB(), nullptr, "0101", true, rec));
    EXPECT_EQ(rec, 3u);  // key order: the sub-position before the sub-description
    EXPECT_TRUE(revisionLinks().LVSEEK(*lv->ODB(), nullptr, "leuchte", false, rec));
    EXPECT_EQ(rec, 6u);
    // Takes the installed search out of the links again, so that later tests do not start with it.
    setRevisionLinks(nullptr);
}

}  // namespace
