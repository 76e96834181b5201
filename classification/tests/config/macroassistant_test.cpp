// The numbering macro catalogue and the macro assistant: the entries per
// edition, the parameter limits and checks, the built expression, its test
// on the item and its insertion into the item's macro.
#include <gtest/gtest.h>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/lang_testenv.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "classification/config/oymacro.h"
#include "classification/config/oymacrodlg.h"
#include "classification/macroitem.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/tests/class_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"

namespace macroassistant_test {

using tamo::classification::OYMACRODIALOG;
using tamo::classification::OYMACROS;

class MacroCatalogueTest : public lang_test::LangEnv {};

// The list's rows as "tag|description".
std::vector<std::string> macroCatalogueRows(const tamo::app::OXLV& lv) {
    // Joining both columns lets one comparison of the vectors cover tags, descriptions, number of
    // rows and their order.
    std::vector<std::string> out;
    for (const auto& row : lv.GETITEMS()) out.push_back(row.text("MACRO_TAG") + "|" + row.text("MACRO_DESCR"));
    return out;
}

TEST_F(MacroCatalogueTest, SixEntriesAndTheCircuitEntryInEnglishEditions) {
    // Only the terms listed here can be translated. Five of the seven English rows have no term
    // for their description and are therefore expected with the marker text.
    makeTermTable({{"APP_PROMPT", "Text der n-ten Stufe, 0 = aktuell", "Text of level n, 0 = current"},
                   {"APP_PROMPT", "Stufe", "Level"},
                   {"APP_PROMPT", "Stromkreisbezeichnung R,Y,B", "Circuit designation R,Y,B"},
                   {"LISTVIEW_COLUMN", "Makro", "Macro"}});
    // Parsed once; each pass below copies it into a new shared resource. The control name LVMACRO
    // has to match the one the list is adopted under.
    const auto res = tamo::gui::parseDialogResource(
        "DIALOG MACROCATTESTWIN 0 0 300 200 \"Test\"\n100 LISTVIEW LVMACRO \"\" 2 2 290 190 SINGLESEL\n",
        "MACROCATTESTWIN.dlg");
    struct Case {
        bool english;
        bool translated;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> german = {
        "($-n)|Ordnungszahl der aktuellen Stufe minus n",
        "($+n)|Ordnungszahl der aktuellen Stufe plus n",
        "($Nn)|Ordnungszahl der aktuellen Stufe, n führende Nullen",
        "($mn)|Ordnungszahl der Stufe m, n führende Nullen",
        "($Dn)|Text der n-ten Stufe, 0 = aktuell",
        "($Sn)|Abkürzung der n-ten Stufe, 0 = aktuell",
    };
    // Translated where the term table has the term; the tags never are.
    std::vector<std::string> english(7, "");
    // The part before the bar is kept: "($-n)|Ordnungszahl..." gives "($-n)|<<untranslated>>". The
    // loop fills six of the seven slots; the last one, for the circuit entry, is set below.
    for (std::size_t i = 0; i < german.size(); ++i)
        english[i] = german[i].substr(0, german[i].find('|')) + "|<<untranslated>>";
    english[4] = "($Dn)|Text of level n, 0 = current";
    english[6] = "($U0)|Circuit designation R,Y,B";
    const std::vector<Case> cases = {{false, false, german}, {true, true, english}};
    for (const auto& c : cases) {
        // Edition and translation are set before the translator, the dialog and the catalogue are
        // made, so each of them starts from the settings of this case.
        setup->_XLUK = c.english;
        translationOn(c.translated);
        auto translator = std::make_unique<tamo::app::T>();
        // The application gets a plain pointer while the unique_ptr of this pass owns the object,
        // so the pointer is taken back at the end of the loop body, before the translator is
        // destroyed.
        tamo::app::setTranslator(translator.get());
        tamo::gui::Dialog dlg(nullptr, std::make_shared<const tamo::gui::DialogResource>(res));
        auto& lv = dlg.adopt<tamo::app::OXLV>("LVMACRO");
        OYMACROS macros;
        macros.SETUPLV(lv);
        macros.MACROS2LV(lv);
        EXPECT_EQ(macroCatalogueRows(lv), c.rows) << c.english;
        // Row numbers count from 1, so filling the list makes its first row the current one.
        EXPECT_EQ(lv.CURRENTITEMNO(), 1);
        ASSERT_EQ(lv.columnCount(), 2);
        EXPECT_EQ(lv.column(1).name, "MACRO_TAG");
        EXPECT_EQ(lv.column(1).caption, c.translated ? "Macro" : "Makro");
        EXPECT_EQ(lv.column(2).name, "MACRO_DESCR");
        // The level entries: their label translated, their limits from 0 or 1 up to the item's level.
        const auto& level = *macros.entries()[3];
        EXPECT_EQ(level._XCPAR1DESCR, c.translated ? "Level" : "Stufe");
        EXPECT_EQ(level._XIPAR1MINTYPE, OYMACROS::KTYPEFIX);
        EXPECT_EQ(level._XIPAR1MIN, 1);
        EXPECT_EQ(level._XIPAR1MAXTYPE, OYMACROS::KTYPECURRENTLEVEL);
        EXPECT_TRUE(level._XLPAR2);
        if (c.english) {
            // The circuit entry is last and exists in the English edition only. Without parameters
            // nothing follows its base tag "($U0" but the closing bracket.
            const auto& circuit = *macros.entries().back();
            EXPECT_EQ(circuit._XCBASETAG, "($U0");
            EXPECT_FALSE(circuit._XLPAR1);
            EXPECT_FALSE(circuit._XLPAR2);
        }
        tamo::app::setTranslator(nullptr);
    }
    setup->_XLUK = false;
}

// An item of level 2 ("Erdgeschoss" below "Haus") in a building tree.
class MacroAssistantTest : public classif_test::BuildingTreeTest {
protected:
    // The base class goes first, as system_ is used right after it. The item is an object of its
    // own beside the tree's "0101", so a test can set its macro without touching the tree.
    void SetUp() override {
        BuildingTreeTest::SetUp();
        tree_ = tree({{"01", "Haus", "H"}, {"0101", "Erdgeschoss", "EG"}});
        item_ = std::make_shared<OYOB>(system_, "0010101", "Erdgeschoss", "EG", "Raum ");
    }
    // The dialog works on the fixture's item itself: a macro set on item_ after this call is still
    // the one PBOK inserts into.
    std::unique_ptr<OYMACRODIALOG> open(int position) {
        return std::make_unique<OYMACRODIALOG>(nullptr, false, tree_.get(), *item_, position);
    }
    // Picks the entry of that tag as a click into the list would.
    static void pick(OYMACRODIALOG& d, const std::string& tag) {
        // The vector counts from 0 and the list's rows from 1, hence the added 1. A tag that is
        // not in the list leaves the selection as it was, which the check of the tag below
        // reports.
        const auto rows = d.list().GETITEMS();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].text("MACRO_TAG") == tag) d.list().CURRENTITEMNO(static_cast<int>(i) + 1);
        d.DISPATCHLVS("LVMACRO");
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_NE(d.current(), nullptr);
        ASSERT_EQ(d.current()->_XCTAG, tag);
    }
    static std::string text(OYMACRODIALOG& d, const char* name) { return d.control(name)->caption(); }
    static void type(OYMACRODIALOG& d, const char* name, const std::string& t) {
        d.get<tamo::gui::Edit>(name).setText(t);
    }

    std::unique_ptr<OYOBS> tree_;
    std::shared_ptr<OYOB> item_;
};

TEST_F(MacroAssistantTest, ParametersFollowTheEntry) {
    auto d = open(1);
    // The first entry is current from the start.
    ASSERT_NE(d->current(), nullptr);
    EXPECT_EQ(d->current()->_XCTAG, "($-n)");
    EXPECT_TRUE(d->control("FTPAR1")->isVisible());
    EXPECT_EQ(text(*d, "FTPAR1"), "Subtrahend:");
    EXPECT_FALSE(d->control("SLEPAR2")->isVisible());
    pick(*d, "($mn)");
    EXPECT_EQ(text(*d, "FTPAR1"), "Stufe:");
    EXPECT_EQ(text(*d, "FTPAR2"), "Führende Nullen:");
    EXPECT_TRUE(d->control("SLEPAR2")->isVisible());
    // No entry: nothing to build.
    d->list().DESELECTALL();
    // Here the list's handler is called by hand after the selection was cleared, as pick() does
    // after choosing a row.
    d->DISPATCHLVS("LVMACRO");
    EXPECT_EQ(d->current(), nullptr);
    EXPECT_FALSE(d->control("PBOK")->isEnabled());
    EXPECT_FALSE(d->control("PBTEST")->isEnabled());
    EXPECT_FALSE(d->control("FTPAR1")->isVisible());
    EXPECT_FALSE(d->control("SLEPAR1")->isVisible());
}

// A row chosen in the list by the keys (a selection change, no click) is the
// entry whose parameters the dialog shows; none chosen leaves nothing to build.
TEST_F(MacroAssistantTest, TheEntryFollowsTheListsSelection) {
    auto d = open(1);
    const auto rows = d->list().GETITEMS();
    // Stays 0 when the tag is missing. The check for more than 1 also rules out the first row,
    // which is current from the start and would show no change when chosen.
    int level = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].text("MACRO_TAG") == "($mn)") level = static_cast<int>(i) + 1;
    ASSERT_GT(level, 1);
    auto* view = qobject_cast<QTreeWidget*>(d->list().widget());
    ASSERT_NE(view, nullptr);
    // The Qt view is driven directly and DISPATCHLVS is not called, so the dialog has to hear of
    // the change through the view's own signals. Row 4 of the list is top-level item 3.
    view->setCurrentItem(view->topLevelItem(level - 1));
    ASSERT_NE(d->current(), nullptr);
    EXPECT_EQ(d->current()->_XCTAG, "($mn)");
    EXPECT_EQ(text(*d, "FTPAR1"), "Stufe:");
    EXPECT_TRUE(d->control("SLEPAR2")->isVisible());
    // Qt keeps its current item when the selection is cleared, so the dialog must go by the
    // selection and not by the current item.
    view->clearSelection();
    EXPECT_EQ(d->current(), nullptr);
    EXPECT_FALSE(d->control("PBOK")->isEnabled());
}

struct MacroAssistantCase {
    std::string tag;
    std::string par1, par2;
    std::string macro;  // the item's macro
    int position;
    bool ok;
    std::string result;  // _XCMACRO, or the error line
    // What the first field holds after PBOK: an accepted number is written back in its short form,
    // "007" as "7", while a refused entry stays as typed.
    std::string par1After;
};

TEST_F(MacroAssistantTest, ChecksBuildsAndInsertsBeforeThePosition) {
    // Positions count from 1 and the expression goes before the character there. "Raum " has five
    // characters, so 1 puts it in front and 6 behind the last one; 99 lies beyond the end and
    // appends as well.
    const std::vector<MacroAssistantCase> cases = {
        {"($-n)", "3", "", "Raum ", 6, true, "Raum ($-3)", "3"},
        {"($-n)", "3", "", "Raum ", 1, true, "($-3)Raum ", "3"},
        {"($-n)", "3", "", "", 1, true, "($-3)", "3"},
        {"($-n)", "3", "", "Raum", 99, true, "Raum($-3)", "3"},
        {"($Nn)", "007", "", "", 1, true, "($N7)", "7"},
        {"($Nn)", "10", "", "", 1, false, "Ungültiger Wert (0-9).", "10"},
        {"($Nn)", "", "", "", 1, false, "Ungültiger Wert (0-9).", ""},
        {"($Nn)", "x", "", "", 1, false, "Ungültiger Wert (0-9).", "x"},
        {"($mn)", "2", "2", "", 1, true, "($22)", "2"},
        // The level is the item's own, 2: level 3 is beyond it.
        {"($mn)", "3", "2", "", 1, false, "Ungültiger Wert (1-2).", "3"},
        {"($mn)", "1", "12", "", 1, false, "Ungültiger Wert (0-9).", "1"},
        {"($-n)", "-5", "", "", 1, false, "Ungültiger Wert (0-999).", "-5"},
        {"($+n)", "999", "", "", 1, true, "($+999)", "999"},
        {"($Dn)", "0", "", "", 1, true, "($D0)", "0"},
    };
    for (const auto& c : cases) {
        // Each case needs its own dialog, since an accepted PBOK ends it and sets its result
        // fields.
        auto d = open(c.position);
        // Set after the dialog was opened, so the result also shows that the macro is read on PBOK
        // and not when the dialog is made.
        item_->_XCMACRO = c.macro;
        pick(*d, c.tag);
        type(*d, "SLEPAR1", c.par1);
        type(*d, "SLEPAR2", c.par2);
        d->PBOK();
        const std::string label = c.tag + " " + c.par1 + "/" + c.par2;
        if (c.ok) {
            EXPECT_EQ(d->_XSIRC, 0) << label;
            EXPECT_TRUE(d->isEnded()) << label;
            EXPECT_EQ(d->_XCMACRO, c.result) << label;
        } else {
            // A refusal keeps the dialog open with an empty result. The message names the range of
            // the parameter at fault: "1" and "12" for "($mn)" give (0-9), the range of the second
            // one.
            EXPECT_NE(d->_XSIRC, 0) << label;
            EXPECT_FALSE(d->isEnded()) << label;
            EXPECT_EQ(d->_XCMACRO, "") << label;
            EXPECT_EQ(text(*d, "ERRMSG"), c.result) << label;
        }
        EXPECT_EQ(text(*d, "SLEPAR1"), c.par1After) << label;
        // The item itself is never changed.
        EXPECT_EQ(item_->_XCMACRO, c.macro) << label;
    }
}

TEST_F(MacroAssistantTest, TheTestShowsBothExpansionsAndRestoresTheItem) {
    auto d = open(1);
    item_->_XCMACRO = "Raum ";
    pick(*d, "($Dn)");
    type(*d, "SLEPAR1", "0");
    // The answer has to be queued before PBTEST, which shows the message box during the call.
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    d->PBTEST();
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    const auto& box = tamo::gui::test::shownBoxes()[0];
    EXPECT_NE(box.caption.find("Info"), std::string::npos);
    // From here on this variable hides the fixture's text() helper in the rest of the test.
    const std::string text = box.text;
    // Line 1: the expression alone shows the current description.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "($D0) -> \"Erdgeschoss\"") << text;
    // The 2 skips the line break, and rfind from position 0 tests how the line begins. Position 1
    // puts the expression before "Raum "; the second blank belongs to the arrow.
    EXPECT_EQ(text.substr(text.find("\r\n") + 2).rfind("($D0)Raum  -> \"", 0), 0u) << text;
    EXPECT_EQ(item_->_XCMACRO, "Raum ");
    EXPECT_EQ(item_->_XCDESCR, "Erdgeschoss");
    EXPECT_FALSE(d->isEnded());

    // The level's number counts down: 01 less 1.
    pick(*d, "($-n)");
    type(*d, "SLEPAR1", "1");
    tamo::gui::test::queueAnswer(tamo::gui::IDOK);
    d->PBTEST();
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 2u);
    const std::string second = tamo::gui::test::shownBoxes()[1].text;
    // Only the beginning of the text is compared; the expanded value behind the arrow is left
    // open.
    EXPECT_EQ(second.rfind("($-1) -> \"", 0), 0u) << second;
    EXPECT_EQ(item_->_XCMACRO, "Raum ");
    EXPECT_EQ(item_->_XCDESCR, "Erdgeschoss");

    // A refused parameter shows no box.
    type(*d, "SLEPAR1", "1000");
    // 1000 is above the limit of 999. No answer is queued for this call, and the number of boxes
    // stays at 2.
    d->PBTEST();
    EXPECT_EQ(tamo::gui::test::shownBoxes().size(), 2u);
}

TEST_F(MacroAssistantTest, TheCircuitEntryHasNoParameters) {
    auto setup = std::make_unique<tamo::app::OYSETUP>("MVLT.INI", "NET");
    setup->_XLUK = true;
    // The English edition must be in force before the dialog is opened, or the list would lack
    // "($U0)". The plain pointer is cleared at the end, while the setup object still lives.
    tamo::app::setAppObject(setup.get());
    auto d = open(1);
    pick(*d, "($U0)");
    EXPECT_FALSE(d->control("FTPAR1")->isVisible());
    EXPECT_FALSE(d->control("SLEPAR1")->isVisible());
    EXPECT_FALSE(d->control("FTPAR2")->isVisible());
    // Both fields are empty, which "($Nn)" would refuse; an entry without parameters is accepted
    // all the same.
    d->PBOK();
    EXPECT_EQ(d->_XCMACRO, "($U0)Raum ");
    tamo::app::setAppObject(nullptr);
}

// The later dialog the insert-macro buttons open: it answers the new macro
// only after OK, and nothing without the item.
TEST_F(MacroAssistantTest, TheRegisteredAssistantAnswersTheMacroOnOk) {
    tamo::classification::installMacroAssistant();
    // The context carries a plain pointer to the tree, so tree_ has to outlive the calls below,
    // and a shared pointer to the item.
    const auto context = std::make_shared<tamo::classification::OYMACROITEM>(tree_.get(), item_);
    item_->_XCMACRO = "Raum ";
    // The hook is set before the dialog is shown and plays the user's part. The cast to a
    // reference throws if a dialog of another class comes up under this name.
    tamo::gui::test::onDialog("OYMACRODIALOG", [](tamo::gui::Dialog& dlg) {
        auto& d = dynamic_cast<OYMACRODIALOG&>(dlg);
        pick(d, "($Nn)");
        type(d, "SLEPAR1", "2");
        d.PBOK();
    });
    auto out = tamo::app::showLaterDialog(
        "OYMACRODIALOG", 0, {tamo::Value(false), tamo::Value("Raum "), tamo::Value(6), tamo::Value(context)});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(out->results["_XCMACRO"].text(), "Raum ($N2)");

    tamo::gui::test::onDialog("OYMACRODIALOG",
                              [](tamo::gui::Dialog& dlg) { dynamic_cast<OYMACRODIALOG&>(dlg).PBCANCEL(); });
    out = tamo::app::showLaterDialog("OYMACRODIALOG", 0,
                                     {tamo::Value(false), tamo::Value("Raum "), tamo::Value(6), tamo::Value(context)});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 2);
    EXPECT_EQ(out->results.count("_XCMACRO"), 0u);

    // Without the fourth argument there is no item: an answer still comes back, but with status -1
    // instead of the 0 of OK or the 2 of a cancel.
    out = tamo::app::showLaterDialog("OYMACRODIALOG", 0, {tamo::Value(false), tamo::Value("Raum "), tamo::Value(6)});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, -1);
    // The registration outlives the test unless it is removed here.
    tamo::app::unregisterLaterDialog("OYMACRODIALOG");
}

}  // namespace macroassistant_test
