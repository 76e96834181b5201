// The item rules of the layer and type trees through a fake item dialog, and
// the tag styles of "OXTAGS.INI" with their dialog.
#include <QDialog>
#include <QDir>

#include "classification/obitemdialog.h"
#include "common/strings.h"
#include "platform/gui/render.h"
#include "platform/profile/profile.h"
#include "symbols/oxtagstyles.h"
#include "symbols/tests/itemdialogfake.h"
#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

namespace gt = gui::test;
using classification::OBDIALOGFIELD;

class Rules : public LibraryTest {};

TEST_F(Rules, ModeRulesCaptionAndEnableTheFieldsByLevel) {
    auto lib = load();
    struct Case {
        // Chooses the rule set: true for the type tree's client, false for the layer tree's. The
        // level then decides which texts and fields apply.
        bool type;
        int level;
        const char *text, *shortcut, *macro;
        bool shortcutOn, macroOn;
    } cases[] = {
        {false, 1, "Level-Gruppe:", "", "Makro:", false, true},
        {false, 2, "Level-Name:", "Level-Farbe:", "Makro:", true, true},
        {false, 3, "", "", "Makro:", false, true},
        {true, 1, "Geräte-Gruppe:", "", "", false, false},
        {true, 2, "Ausführungsart:", "Kurzbezeichnung CAD:", "Anschlusswert:", true, true},
        {true, 0, "", "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type ? "type " : "layer ") + std::to_string(c.level));
        ItemDialogFake d;
        d.level = c.level;
        // Only the type cases can change this preset: level 2 replaces it with "Anschlusswert:",
        // levels 0 and 1 empty it.
        d.macroBox.value = "Makro:";  // the layer rule leaves the macro controls as they are
        d.descr.on = false;           // the rule enables the description whatever it was
        auto client = c.type ? lib->typeDialogClient() : lib->layerDialogClient();
        EXPECT_TRUE(client.INVOKEMODEMETHOD(d));
        EXPECT_EQ(d.textBox.value, c.text);
        EXPECT_EQ(d.shortcutBox.value, c.shortcut);
        EXPECT_EQ(d.shortcut.on, c.shortcutOn);
        EXPECT_EQ(d.macroBox.value, c.macro);
        EXPECT_EQ(d.macro.on, c.macroOn);
        EXPECT_TRUE(d.descr.on);
        // Count and step are set to 1 and locked at each level tried, whatever else the level
        // allows.
        EXPECT_EQ(d.howMany.value, "1");
        EXPECT_EQ(d.step.value, "1");
        EXPECT_FALSE(d.howMany.on || d.step.on);
    }
    ItemDialogFake edit;
    // With isNew off the count field is still enabled after the rule, unlike in the loop above.
    edit.isNew = false;
    edit.level = 2;
    EXPECT_TRUE(lib->MODELAYERDIALOG(edit));
    EXPECT_TRUE(edit.howMany.on);
}

// The fields are checked in the order description, shortcut, macro, and the first failure decides
// message and focus. With an empty description and colour 999 only the description is reported;
// with a blank shortcut and the value 10000 only the shortcut.
TEST_F(Rules, CheckRulesRefuseWithTheirMessages) {
    auto lib = load();
    struct Case {
        // Blanks count as empty. An empty colour is refused on layer level 2, while an empty value
        // is accepted on type level 2. Level 3 is not checked in either tree, so even the macro
        // "x" passes there.
        bool type;
        int level;
        const char *descr, *shortcut, *macro;
        const char* error;  // empty: accepted
        const char* focus;
    } cases[] = {
        {false, 0, "", "", "", "", ""},
        {false, 1, " ", "", "", "Keine Layergruppe angegeben.", "descr"},
        {false, 2, "", "999", "", "Kein Layername angegeben.", "descr"},
        {false, 2, "E-LICHT", "0", "", "", ""},
        {false, 2, "E-LICHT", "255", "", "", ""},
        {false, 2, "E-LICHT", "256", "", "Ungültiger Farb-Code (0-255).", "shortcut"},
        {false, 2, "E-LICHT", "", "", "Ungültiger Farb-Code (0-255).", "shortcut"},
        {false, 3, "", "", "", "", ""},
        {true, 1, "", "", "", "Keine Gerätegruppe angegeben.", "descr"},
        {true, 2, "", "AB", "1", "Keine Ausführungsart angegeben.", "descr"},
        {true, 2, "Leuchte", " ", "10000", "Keine Kurzbezeichnung angegeben.", "shortcut"},
        {true, 2, "Leuchte", "AB", "10000", "Ungültiger Wert (0.0 - 9999.99).", "macro"},
        {true, 2, "Leuchte", "AB", "", "", ""},
        {true, 2, "Leuchte", "AB", "9999.99", "", ""},
        {true, 3, "", "", "x", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type ? "type " : "layer ") + c.descr + "|" + c.shortcut + "|" + c.macro);
        ItemDialogFake d;
        d.level = c.level;
        d.descr.value = c.descr;
        d.shortcut.value = c.shortcut;
        d.macro.value = c.macro;
        auto client = c.type ? lib->typeDialogClient() : lib->layerDialogClient();
        EXPECT_EQ(client.INVOKECHECKMETHOD(d), std::string(c.error).empty());
        EXPECT_EQ(d.error, c.error);
        // Reduces the three focus flags to one name; an accepted input must leave all of them off,
        // which gives the empty string.
        const std::string focus = d.descr.focused      ? "descr"
                                  : d.shortcut.focused ? "shortcut"
                                  : d.macro.focused    ? "macro"
                                                       : "";
        EXPECT_EQ(focus, c.focus);
    }
    ItemDialogFake none;
    // A client with no rule set accepts whatever the dialog holds.
    EXPECT_TRUE(classification::OBDIALOGCLIENT{}.INVOKECHECKMETHOD(none));
}

class TagStyles : public SymbolTest {
protected:
    // The tests read this file directly, to see what was stored and not only what the style
    // objects hold.
    std::string file() const { return settings_.master + "/OXTAGS.INI"; }
};

TEST_F(TagStyles, MissingFileAddEditAndDeleteTheLast) {
    // Without a file the list is simply empty: checks give 0 and lookups null, with no failure.
    OXTAGSTYLES none;
    EXPECT_EQ(none.IHOWMANY(), 0);
    EXPECT_EQ(none.CHECKSTYLE(1), 0);
    EXPECT_EQ(none.GETSTYLEBYINDEX(1), nullptr);

    OXTAGSTYLES styles;
    for (const char* name : {"Standard", "Klein", "Gross"}) {
        auto s = std::make_shared<OXTAGSTYLE>();
        s->_XCNAME = name;
        // Only the middle style rotates, so the flag read back below must belong to its own
        // section.
        s->_XLROTATEWITHSYMBOL = std::string(name) == "Klein";
        styles.ADDSTYLE(s);
    }
    // A second object reads the file anew. It finds all three styles because ADDSTYLE writes at
    // once; there is no separate save step.
    OXTAGSTYLES read;
    ASSERT_EQ(read.IHOWMANY(), 3);
    EXPECT_EQ(read.GETSTYLEBYINDEX(2)->_XCNAME, "Klein");
    EXPECT_TRUE(read.GETSTYLEBYINDEX(2)->_XLROTATEWITHSYMBOL);
    EXPECT_EQ(read.SEEKNAME("Gross"), 3);
    // Names are compared with their case, and 0 means not found, since indexes start at 1.
    EXPECT_EQ(read.SEEKNAME("gross"), 0);
    // An index past the end becomes 0, that is no style; a valid one comes back unchanged.
    EXPECT_EQ(read.CHECKSTYLE(5), 0);
    EXPECT_EQ(read.CHECKSTYLE(3), 3);

    // A copy is edited, and its index travels with it. EDITSTYLE uses that to find the section to
    // write, here STYLE1.
    auto edited = *read.GETSTYLEBYINDEX(1);
    edited._XCNAME = "Normal";
    read.EDITSTYLE(edited);
    EXPECT_EQ(profile::getString(file(), "STYLE1", "Name", ""), "Normal");

    // Deletes the last style by lowering HowMany from 3 to 2. Readers go by that count, so the
    // leftover section STYLE3 is not seen.
    read.DELETETAGSTYLE();
    EXPECT_EQ(profile::getString(file(), "TAGSTYLES", "HowMany", ""), "2");
    EXPECT_EQ(profile::getString(file(), "STYLE3", "Name", ""), "Gross");  // the section stays
    EXPECT_EQ(OXTAGSTYLES().IHOWMANY(), 2);
    auto again = std::make_shared<OXTAGSTYLE>();
    again->_XCNAME = "Neu";
    // The new style takes index 3 again and overwrites the section left behind by the deletion.
    read.ADDSTYLE(again);
    EXPECT_EQ(again->_XIINDEX, 3);
    EXPECT_EQ(profile::getString(file(), "STYLE3", "Name", ""), "Neu");
}

TEST_F(TagStyles, DialogChecksTheNameAndFillsTheList) {
    OXTAGSTYLES styles;
    for (const char* name : {"Standard", "Klein"}) {
        auto s = std::make_shared<OXTAGSTYLE>();
        s->_XCNAME = name;
        styles.ADDSTYLE(s);
    }
    // When editing, a style may keep its own name, also with blanks around it, but may not take
    // that of another. "klein" is accepted beside "Klein" because the comparison respects case.
    struct Case {
        bool isNew;
        const char* start;
        const char* typed;
        const char* error;  // empty: closed with OK
    } cases[] = {
        {true, "", "   ", "Ungueltiger Wert."},
        {true, "", "Klein", "Dieser Name existiert bereits."},
        {true, "", "klein", ""},
        {false, "Klein", " Klein ", ""},
        {false, "Klein", "Standard", "Dieser Name existiert bereits."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OXTAGSTYLE style;
        style._XCNAME = c.start;
        std::string error;
        // Runs inside SHOW. After a refused OK the dialog stays open with its message, so the
        // handler must cancel it, or SHOW would not return.
        gt::onDialog("OXTAGSTYLEDIALOG", [&](gui::Dialog& d) {
            d.get<gui::Edit>("SLENAME").setCaption(c.typed);
            d.get<gui::Button>("CKROTATE").setChecked(true);
            d.press("PBOK");
            error = d.get<gui::Control>("ERRMSG").caption();
            if (!error.empty()) {
                const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
                QDir().mkpath(QString::fromStdString(dir));
                EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/OXTAGSTYLEDIALOG.png"));
                d.press("PBCANCEL");
            }
        });
        OXTAGSTYLEDIALOG dlg(nullptr, false, styles, style, c.isNew);
        dlg.SHOW();
        EXPECT_EQ(error, c.error);
        // _XSIRC is 0 only after an accepted OK. The style passed in is changed only then, with
        // the name trimmed; a cancel leaves the name it started with.
        EXPECT_EQ(dlg._XSIRC == 0, std::string(c.error).empty());
        if (dlg._XSIRC == 0) {
            EXPECT_EQ(style._XCNAME, common::trimSpaces(c.typed));
            EXPECT_TRUE(style._XLROTATEWITHSYMBOL);
        } else {
            EXPECT_EQ(style._XCNAME, c.start);
        }
    }
}

TEST_F(TagStyles, ListShowsNoneFirstAndSelectsByName) {
    OXTAGSTYLES styles;
    for (const char* name : {"Standard", "Klein"}) {
        auto s = std::make_shared<OXTAGSTYLE>();
        s->_XCNAME = name;
        styles.ADDSTYLE(s);
    }
    // Borrows the layer choice only for its list box; the choice itself is empty and gets
    // cancelled.
    gt::onDialog("OXSLPICKLAYERDIALOG", [&](gui::Dialog& d) {
        auto& lb = d.get<gui::ListBox>("LBLAYER");
        // The none row comes first with value 0, so style 2, Klein, stands in row 3.
        styles.STYLES2LB(lb, "Klein");
        EXPECT_EQ(lb.itemCount(), 3);
        EXPECT_EQ(lb.itemText(1), "<ohne>");
        EXPECT_EQ(lb.itemValue(1), "0");
        EXPECT_EQ(lb.currentItemNo(), 3);
        // Filling the same list again without a name selects the none row, not the row selected
        // before.
        styles.STYLES2LB(lb);
        EXPECT_EQ(lb.currentItemNo(), 1);
        d.press("PBCANCEL");
    });
    LayerChoice choice;
    // Clears the links before installing, so that pickLayer below opens the real dialog and
    // thereby runs the handler with the checks.
    setSymbolDialogLinks(nullptr);
    installSymbolDialogs();
    symbolDialogLinks().pickLayer(nullptr, false, choice);
}

}  // namespace
}  // namespace tamo::symbols::testing
