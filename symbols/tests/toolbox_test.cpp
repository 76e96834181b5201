// The positioning toolbox (service 757): every action ends it with seven
// values; details mode chooses the symbol's type from its group.
#include "app/ui/oytreeview.h"
#include "app/values/oyinifile.h"
#include "classification/osystemdialog.h"
#include "classification/osystempick.h"
#include "symbols/dialogs/oxsymposdialog.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/tests/placefixture.h"

namespace tamo::symbols::testing {
namespace {

using ToolList = std::vector<std::string>;
constexpr const char* kLamp = "00201010001";
constexpr const char* kHeightError = "Ungültiger Wert für Höhe (-999.999 - 999.999).";

// Each toolbox() call opens a new dialog on the same stores, so what one run leaves behind on
// closing is what the next run starts from. Several tests below depend on that order.
class Toolbox : public PlaceDialogFixture {
protected:
    // The three params are a flag, the height and the symbol number: with "1" the height comes
    // from the second value, with "0" or "x" from the stored SYMPOS_HEIGHT. The reference cast
    // throws std::bad_cast if service 757 opens another dialog class, so work never runs on the
    // wrong type.
    cadsim::Exchange toolbox(const ToolList& params, const std::function<void(OXSYMPOSDIALOG&)>& work) {
        return open("OXSYMPOSDIALOG", 757, params, [work](gui::Dialog& d) { work(dynamic_cast<OXSYMPOSDIALOG&>(d)); });
    }
    static int rowOf(OXSYMPOSDIALOG& d, const std::string& cad) {
        auto& lv = d.get<gui::ListView>("LVTYPES");
        for (int i = 1; i <= lv.itemCount(); ++i)
            if (lv.text(i, "TYPES_CAD") == cad) return i;
        return 0;
    }
    static ToolList rows(OXSYMPOSDIALOG& d) {
        auto& lv = d.get<gui::ListView>("LVTYPES");
        ToolList out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, "TYPES_CAD"));
        return out;
    }
    // Opens the INI file anew on each call and so sees what a dialog has just written; a missing
    // key reads as false.
    bool oldInsertMode() {
        app::OYINIFILE ini(iniFile());
        return ini.GETBOOLVALUE("MVLT settings", "OldInsertMode", false);
    }
};

TEST_F(Toolbox, EveryActionSendsItsCodeAndAngle) {
    library();
    drawing();
    // An accepted action ends the dialog, so each table entry needs an exchange of its own.
    for (const auto& action : OXSYMPOSDIALOG::actions()) {
        SCOPED_TRACE(action.button);
        const auto a = toolbox({"1", "2.5", kLamp}, [&](OXSYMPOSDIALOG& d) {
            EXPECT_EQ(d.caption(), "Symbol Toolbox");
            EXPECT_EQ(text(d, "SLEHEIGHT"), "2.5");
            set(d, "SLEHEIGHT", " 2.5 ");
            d.press(action.button);
        });
        EXPECT_EQ(a.status, "JOB");
        // The blanks around the height are gone from the answer. With details off the type is "0"
        // and its three texts are empty; for PBUP the seven values are 1, 2.5, 90.0, 0 and three
        // empty strings.
        EXPECT_EQ(a.parameters, (ToolList{action.code, "2.5", action.angle, "0", "", "", ""}));
    }
    // The table itself, as the CAD side reads it.
    ToolList table;
    for (const auto& action : OXSYMPOSDIALOG::actions())
        table.push_back(std::string(action.button) + " " + action.code + " " + action.angle);
    // The loop further up takes its expected values from actions() itself and would follow any
    // change there; this literal list pins codes, angles and order. The four directions share code
    // 1 and differ only in the angle.
    EXPECT_EQ(table, (ToolList{"PBBACK 0 0", "PBRIGHT 1 0.0", "PBUP 1 90.0", "PBLEFT 1 180.0", "PBDOWN 1 270.0",
                               "PBINSERT 2 0", "PBSYMBOL 3 0", "PBLINE 4 0", "PB2POINT 5 0", "PBDOOR 6 0"}));
}

TEST_F(Toolbox, HeightFromTheParametersOrTheStoreAndItsCheck) {
    library();
    drawing();
    settings_.defaults["SYMPOS_HEIGHT"] = Value("1.25");
    // One row per height: entered replaces the shown text, and refused says whether the actions
    // must reject it. Both limits belong to the range, so 999.999 and -999.999 pass, while 1000,
    // an empty text, "abc" and "3:6" do not.
    struct Case {
        ToolList params;
        const char* entered;  // nullptr: as shown
        const char* shown;
        bool refused;
    } cases[] = {
        {{"0", "3.5", kLamp}, nullptr, "1.25", false},  {{"x", "3.5", kLamp}, nullptr, "1.25", false},
        {{"1", "3.5", kLamp}, nullptr, "3.5", false},   {{"1", "3.5", kLamp}, "", "3.5", true},
        {{"1", "3.5", kLamp}, "1000", "3.5", true},     {{"1", "3.5", kLamp}, "abc", "3.5", true},
        {{"1", "3.5", kLamp}, "999.999", "3.5", false}, {{"1", "3.5", kLamp}, "-999.999", "3.5", false},
        {{"1", "3.5", kLamp}, "3:6", "3.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.params[0] << " " << (c.entered ? c.entered : "-"));
        const auto a = toolbox(c.params, [&](OXSYMPOSDIALOG& d) {
            EXPECT_EQ(text(d, "SLEHEIGHT"), c.shown);
            if (c.entered) set(d, "SLEHEIGHT", c.entered);
            if (!c.refused) {
                d.press("PBDOWN");
                return;
            }
            for (const auto& action : OXSYMPOSDIALOG::actions()) {
                d.press(action.button);
                EXPECT_FALSE(d.isEnded()) << action.button;
                EXPECT_EQ(text(d, "ERRMSG"), kHeightError);
            }
            // Mended, the height passes and the error line empties.
            set(d, "SLEHEIGHT", "2");
            // CHECKINPUT checks without closing, so PBCANCEL has to end the run; the status of a
            // refused case is therefore CANCEL.
            EXPECT_TRUE(d.CHECKINPUT());
            EXPECT_EQ(text(d, "ERRMSG"), "");
            d.press("PBCANCEL");
        });
        EXPECT_EQ(a.status, c.refused ? "CANCEL" : "JOB");
    }
}

TEST_F(Toolbox, WithoutSymbolNumber) {
    library();
    drawing();
    // With "0" as first parameter the height is read from here, so the dialog starts with a text
    // that is no number.
    settings_.defaults["SYMPOS_HEIGHT"] = Value("hoch");
    const auto a = toolbox({"0", "", ""}, [&](OXSYMPOSDIALOG& d) {
        for (const char* name : {"LVTYPES", "PBDOOR", "PBLINE", "PBSYMBOL", "PB2POINT", "PBSTRUCT", "PBADD", "GBHEIGHT",
                                 "FTHEIGHT", "SLEHEIGHT", "PBLEVEL"})
            EXPECT_FALSE(enabled(d, name)) << name;
        for (const char* name :
             {"PBUP", "PBLEFT", "PBRIGHT", "PBDOWN", "PBINSERT", "PBBACK", "PBCANCEL", "PBDETAILS", "CBOLDINSERTMODE"})
            EXPECT_TRUE(enabled(d, name)) << name;
        // The disabled height is still checked: only "Abbruch" closes.
        for (const auto& action : OXSYMPOSDIALOG::actions()) {
            // PBSYMBOL, PBLINE, PB2POINT and PBDOOR are disabled without a symbol number; the
            // other six actions are pressed and stopped by the height.
            if (!enabled(d, action.button)) continue;
            d.press(action.button);
            EXPECT_FALSE(d.isEnded()) << action.button;
        }
        d.press("PBDETAILS");
        // Not even the none row appears here, unlike for a number that is given but unknown to the
        // library.
        EXPECT_EQ(d.get<gui::ListView>("LVTYPES").itemCount(), 0);
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());

    const auto b = toolbox({"1", "2", ""}, [&](OXSYMPOSDIALOG& d) { d.press("PBRIGHT"); });
    EXPECT_EQ(b.parameters, (ToolList{"1", "2", "0.0", "0", "", "", ""}));
}

// Three runs that build on each other: the first resets the remembered type to "0", the second
// stores 001002 and details mode, and the third opens with both.
TEST_F(Toolbox, TypesInDetailsMode) {
    library();
    drawing();
    settings_.defaults[std::string("SYMPOS_SUBTYPE_") + kLamp] = Value("001002");
    // Details off: no type whatever is remembered.
    auto a = toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        EXPECT_FALSE(d.control("LVTYPES")->isVisible());
        d.press("PBUP");
    });
    EXPECT_EQ(a.parameters, (ToolList{"1", "2", "90.0", "0", "", "", ""}));
    EXPECT_EQ(stored(std::string("SYMPOS_SUBTYPE_") + kLamp), "0");

    // A double click on a type row goes back with that type and its texts.
    a = toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        d.press("PBDETAILS");
        EXPECT_EQ(rows(d), (ToolList{"-", "AB", "EB"}));
        EXPECT_EQ(d.get<gui::ListView>("LVTYPES").currentItemNo(), 1);
        auto& lv = d.get<gui::ListView>("LVTYPES");
        // The event carries no row, so the row has to be current before it is sent.
        lv.setCurrentItemNo(rowOf(d, "EB"));
        lv.notify(gui::Event::DoubleClicked);
    });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, (ToolList{"0", "2", "0", "001002", "EB", "TYP", "0007E-LICHT-TXT"}));
    EXPECT_EQ(stored(std::string("SYMPOS_SUBTYPE_") + kLamp), "001002");
    EXPECT_EQ(stored("SYMPOS_DETAILS"), "1");

    // The remembered type is selected; the none row sends no type.
    a = toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        EXPECT_TRUE(d.details());
        EXPECT_EQ(d.get<gui::ListView>("LVTYPES").currentItemNo(), rowOf(d, "EB"));
        // Row 1 is "-", so the answer has type "0" and empty texts although details mode is on.
        d.get<gui::ListView>("LVTYPES").setCurrentItemNo(1);
        d.press("PBLEFT");
    });
    EXPECT_EQ(a.parameters, (ToolList{"1", "2", "180.0", "0", "", "", ""}));
}

TEST_F(Toolbox, DetailsLayoutAndWhatCancelStores) {
    library();
    drawing();
    gui::Rect back, cancel;
    int width = 0;
    // Records the collapsed positions, against which the second run measures its shift. Pressing
    // PBDETAILS twice must restore them exactly.
    toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        back = d.control("PBBACK")->geometry();
        cancel = d.control("PBCANCEL")->geometry();
        width = d.window()->width();
        savePng(d, "oxSymPosWIN");
        d.press("PBDETAILS");
        d.press("PBDETAILS");
        EXPECT_EQ(d.control("PBBACK")->geometry(), back);
        EXPECT_EQ(d.control("PBCANCEL")->geometry(), cancel);
        EXPECT_EQ(text(d, "PBDETAILS"), ">>> Details");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(width, OXSYMPOSDIALOG::KWIDTHCOLLAPSED);
    EXPECT_EQ(stored("SYMPOS_DETAILS"), "0");

    settings_.defaults["SYMPOS_DETAILS"] = Value(1);
    settings_.defaults[std::string("SYMPOS_SUBTYPE_") + kLamp] = Value("001001");
    const auto a = toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        EXPECT_EQ(d.window()->width(), OXSYMPOSDIALOG::KWIDTHDETAILS);
        EXPECT_EQ(d.control("PBBACK")->geometry().x, back.x + 296);
        EXPECT_EQ(d.control("PBCANCEL")->geometry().x, cancel.x + 296);
        EXPECT_EQ(d.control("PBBACK")->geometry().y, back.y);
        EXPECT_TRUE(d.control("LVTYPES")->isVisible());
        EXPECT_TRUE(d.control("PBADD")->isVisible());
        EXPECT_EQ(text(d, "PBDETAILS"), "<<< Details");
        savePng(d, "oxSymPosWIN_details");
        set(d, "SLEHEIGHT", " 1000 ");
        click(d, "CBOLDINSERTMODE");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    // Cancelling stores the trimmed height without the range check: 1000 would stop an action but
    // is kept here.
    EXPECT_EQ(stored("SYMPOS_HEIGHT"), "1000");
    EXPECT_EQ(stored("SYMPOS_DETAILS"), "1");
    EXPECT_EQ(stored(std::string("SYMPOS_SUBTYPE_") + kLamp), "001001");
    EXPECT_TRUE(oldInsertMode());
    toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        EXPECT_TRUE(isChecked(d, "CBOLDINSERTMODE"));
        d.pressEscape();
    });
}

TEST_F(Toolbox, ChosenTypesAreSavedOnClosingAndACancelledExplorerRereads) {
    library();
    drawing();
    // "Wählen ...": EB is taken off the group's list.
    gui::test::onDialog("OSYSTEMPICKMULTIPLEDIALOG", [](gui::Dialog& d) {
        auto& pick = dynamic_cast<classification::OSYSTEMPICKMULTIPLEDIALOG&>(d);
        EXPECT_EQ(pick.caption().rfind("Ausführungsarten wählen", 0), 0u);
        pick.tv().selectItem("001002");
        pick.TREEVIEWSELECTIONCHANGED();
        EXPECT_TRUE(pick.PBUNMARK());
        pick.PBOK();
    });
    toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        d.press("PBDETAILS");
        d.press("PBADD");
        EXPECT_EQ(rows(d), (ToolList{"-", "AB"}));
        EXPECT_TRUE(d.typesChanged());
        // Cancel drops the positioning but not the types: the group is already changed and is
        // saved as the dialog closes.
        d.press("PBCANCEL");
    });
    {
        // A fresh library object shows what was stored, not what the dialog held. The group number
        // 0020101 is the first seven characters of kLamp; the none row is not among its types, so
        // one entry is left.
        OXSL lib;
        auto group = lib.GETSYMGROUPFROMGROUPOZ("0020101");
        ASSERT_TRUE(group);
        ASSERT_EQ(group->_XATYPES.size(), 1u);
        EXPECT_EQ(group->_XATYPES[0]->_XCOZ, "001001");
    }

    // "Definieren ...": a rename in the explorer, cancelled, is read away again.
    int explorers = 0;
    gui::test::onDialog("OSYSTEMDIALOG", [&](gui::Dialog& e) {
        ++explorers;
        auto& explorer = dynamic_cast<classification::OSYSTEMDIALOG&>(e);
        // Changes only the explorer's objects in memory; the dialog's list must still show
        // "Aufbauleuchte" afterwards, with the same row current.
        explorer.OOBS().SEEKOB("001001")->_XCDESCR = "Umbenannt";
        explorer.PBCANCEL();
    });
    toolbox({"1", "2", kLamp}, [&](OXSYMPOSDIALOG& d) {
        d.press("PBDETAILS");
        d.get<gui::ListView>("LVTYPES").setCurrentItemNo(rowOf(d, "AB"));
        d.press("PBSTRUCT");
        EXPECT_EQ(d.get<gui::ListView>("LVTYPES").text(rowOf(d, "AB"), "TYPES_DESCR"), "Aufbauleuchte");
        EXPECT_EQ(d.get<gui::ListView>("LVTYPES").currentItemNo(), rowOf(d, "AB"));
        d.press("PBCANCEL");
    });
    // Without this count the checks above would also pass if PBSTRUCT opened nothing.
    EXPECT_EQ(explorers, 1);
}

// A symbol number the library does not know: only the none row, empty texts.
TEST_F(Toolbox, UnknownSymbolGivesOnlyTheNoneRow) {
    library();
    drawing();
    const auto a = toolbox({"1", "2", "00209990001"}, [&](OXSYMPOSDIALOG& d) {
        d.press("PBDETAILS");
        EXPECT_EQ(rows(d), (ToolList{"-"}));
        d.press("PB2POINT");
    });
    EXPECT_EQ(a.parameters, (ToolList{"5", "2", "0", "0", "", "", ""}));
}

}  // namespace
}  // namespace tamo::symbols::testing
