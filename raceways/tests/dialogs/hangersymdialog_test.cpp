// The symbol hanger dialog through the CAD simulator (service 777): the four
// slots and the height block preset from the first object and the stored
// defaults, the styles, OK with its height check and what it writes, and
// the style dialog of its own.
#include "classification/oyobs.h"
#include "raceways/dialogs/hangerdialogs.h"
#include "raceways/dialogs/oxhangersymdialog.h"
#include "raceways/tests/hangersymfixture.h"

namespace tamo::raceways {
namespace {

using hangertest::HangerItemDialog;
namespace stdfs = std::filesystem;

// The first object and the stored defaults preset the dialog, but OK writes the four slots as
// shown, with one common height, to every object of the selection. The tests therefore look at the
// controls inside open, and afterwards at the answer, the stored properties, the 3D records and
// the defaults. The style dialog is run both from its button and on its own.
class SymHangerDialog : public hangertest::HangerSymFixture {
protected:
    cadsim::Exchange open(std::function<void(OXHANGERSYMDIALOG&)> work) {
        return openAs<OXHANGERSYMDIALOG>(777, "OXHANGERSYMDIALOG", std::move(work));
    }
    // The controls of a slot share their names apart from this final digit, 1 to 4, which stand
    // for properties 411 to 414.
    static std::string slot(int n) { return std::to_string(n); }
    // Hanger, alignment, X, Y of slot n as shown.
    static Strings shownSlot(gui::Dialog& d, int n) {
        // Reads the controls whether enabled or not, because a disabled slot can still show an
        // alignment and distances.
        return {selected(d, "LBHANGER" + slot(n)), selected(d, "LBALIGNMENT" + slot(n)),
                text(d, "SLEOFFSETX" + slot(n)), text(d, "SLEOFFSETY" + slot(n))};
    }
    static Strings inMemory(OXHANGERSYMDIALOG& d, int n) {
        // Takes the object from the dialog's own list, with n counting from 1, so that a refused
        // OK can be checked before anything is written.
        Strings out;
        for (int id = 411; id <= 414; ++id) out.push_back(d.objectList().GETOBJECTBYINDEX(n)->GETPROPVALUE(id));
        return out;
    }
    void drawingWithoutSettings() {
        // Closes the drawing before its files are deleted, then sets it up again. A test that
        // empties the standard heights needs this, or the heights kept with the drawing would
        // still be found.
        docs_->CLOSEDOCS();
        for (const auto& f : stdfs::directory_iterator(project()))
            if (f.path().filename().string().rfind("in-0001.", 0) == 0) stdfs::remove(f.path());
        drawing(false);
    }
    // A slot without a hanger stands on the middle alignment, not on the first entry of that list.
    const Strings none_{"<ohne>", "Mitte", "", ""};
};

TEST_F(SymHangerDialog, ObjectWithoutHangersOpensOnEmptySlotsAndTheStoredHeight) {
    struct Case {
        const char* why;
        std::optional<double> mode;
        std::optional<std::string> height;
        bool standard;
        std::string listed, edit;
    };
    // An empty optional leaves the default unset. Key 002 selects Schalter. With an absolute
    // height the list is disabled and rests on its first entry, not on the ceiling.
    for (const Case& c : {Case{"nothing stored: the ceiling", std::nullopt, std::nullopt, true, "Decke", ""},
                          Case{"stored standard height", 1.0, std::string("002"), true, "Schalter", ""},
                          Case{"stored absolute height", 0.0, std::string("2.75"), false, "Brüstung", "2.75"}}) {
        SCOPED_TRACE(c.why);
        // Opening the dialog leaves defaults behind even when it is cancelled, so the rounds would
        // influence each other without this.
        defaults_.values.clear();
        if (c.mode) defaults_.values["HANGERSYM_STDHEIGHT"] = Value(*c.mode);
        if (c.height) defaults_.values["HANGERSYM_HEIGHT"] = Value(*c.height);
        // S2 has a hanger with a height of 2.5, which must show up nowhere: only the first object
        // presets the dialog.
        selection({symbol("S1"), symbol("S2", {{411, "1;1;0;0;1;2.5"}})});
        const auto answer = open([&](OXHANGERSYMDIALOG& d) {
            EXPECT_EQ(d.caption(), "Abhängung");
            for (int n = 1; n <= 4; ++n) {
                EXPECT_EQ(items(d, "LBHANGER" + slot(n)), "<ohne>|Gewindestange M8|Seilabhaengung");
                EXPECT_EQ(items(d, "LBALIGNMENT" + slot(n)), "Start|Mitte|Ende");
                EXPECT_EQ(shownSlot(d, n), none_);
                EXPECT_TRUE(enabled(d, "LBHANGER" + slot(n)));
                for (const char* off : {"LBALIGNMENT", "FTX", "SLEOFFSETX", "FTY", "SLEOFFSETY"})
                    EXPECT_FALSE(enabled(d, off + slot(n))) << off << n;
            }
            EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "Brüstung|Schalter|Trasse|Decke");
            EXPECT_EQ(checked(d, "RBSTDHEIGHT"), c.standard);
            EXPECT_EQ(checked(d, "RBFIXEDHEIGHT"), !c.standard);
            EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), c.listed);
            EXPECT_EQ(text(d, "SLEHEIGHT"), c.edit);
            EXPECT_EQ(enabled(d, "LBSTDHEIGHTS"), c.standard);
            EXPECT_EQ(enabled(d, "SLEHEIGHT"), !c.standard);
            EXPECT_EQ(enabled(d, "FTHEIGHT"), !c.standard);
            EXPECT_EQ(error(d), "");
            if (!c.mode) savePng(d, "OXHANGERSYMDIALOG");
            // Choosing a hanger enables its slot.
            pick(d, "LBHANGER3", "Seilabhaengung");
            EXPECT_TRUE(enabled(d, "SLEOFFSETY3"));
            EXPECT_FALSE(enabled(d, "SLEOFFSETY4"));
            d.press(c.standard ? "RBFIXEDHEIGHT" : "RBSTDHEIGHT");
            // The radio button just pressed is the one that was off, so the expected enabling is
            // the reverse of the opening state.
            EXPECT_EQ(enabled(d, "SLEHEIGHT"), c.standard);
            d.press("PBCANCEL");
        });
        EXPECT_EQ(shown_, 1);
        EXPECT_EQ(answer.status, "CANCEL");
        EXPECT_FALSE(answerWritten());
        EXPECT_TRUE(vis3d_.empty());
    }
}

TEST_F(SymHangerDialog, FirstObjectPresetsTheSlotsAndOnlyItsFirstHangerTheHeight) {
    // The heights of the four texts differ, so a wrong source would show: 411 says 2.5, 412 is
    // linked to 002 and 414 says 9. S2 fills slot 413 to prove that slot 3 stays empty.
    selection({symbol("S1", {{411, "1;1;0.100;-0.050;1;2.5"}, {412, "2;3;0;0;2;002"}, {414, "1;2;1.5;0;1;9"}}),
               symbol("S2", {{413, "2;1;0;0;1;1"}})});
    open([this](OXHANGERSYMDIALOG& d) {
        EXPECT_TRUE(checked(d, "RBFIXEDHEIGHT"));
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.5");
        EXPECT_EQ(shownSlot(d, 1), (Strings{"Gewindestange M8", "Start", "0.100", "-0.050"}));
        EXPECT_EQ(shownSlot(d, 2), (Strings{"Seilabhaengung", "Ende", "0.000", "0.000"}));
        EXPECT_EQ(shownSlot(d, 3), none_);
        // The stored 1.5 and 0 are shown with three decimals, and alignment 2 is Mitte.
        EXPECT_EQ(shownSlot(d, 4), (Strings{"Gewindestange M8", "Mitte", "1.500", "0.000"}));
        EXPECT_TRUE(enabled(d, "SLEOFFSETX2"));
        EXPECT_FALSE(enabled(d, "SLEOFFSETX3"));
        d.press("PBCANCEL");
    });
    // A linked first hanger selects its standard height.
    selection({symbol("S1", {{411, "1;1;0;0;2;003"}})});
    open([](OXHANGERSYMDIALOG& d) {
        EXPECT_TRUE(checked(d, "RBSTDHEIGHT"));
        EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Trasse");
        d.press("PBCANCEL");
    });
    // Without a first hanger the heights of the others change nothing.
    defaults_.values.clear();
    // 411 lacks its last field and does not read, so slot 1 opens empty. The height then comes
    // from the defaults, here the ceiling, and neither 003 nor 7.5 is used in its place.
    selection({symbol("S1", {{412, "2;1;0;0;2;003"}, {413, "2;1;0;0;1;7.5"}, {411, "1;1;0;0;1"}})});
    open([this](OXHANGERSYMDIALOG& d) {
        EXPECT_EQ(shownSlot(d, 1), none_);
        EXPECT_EQ(shownSlot(d, 2)[0], "Seilabhaengung");
        EXPECT_TRUE(checked(d, "RBSTDHEIGHT"));
        EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Decke");
        EXPECT_EQ(text(d, "SLEHEIGHT"), "");
        d.press("PBCANCEL");
    });
}

TEST_F(SymHangerDialog, SlotsShownEmptyAreClearedOnEveryObject) {
    // Hanger 3 is a raceway hanger: no entry of the slot's list.
    selection({symbol("S1", {{411, "3;3;0.200;0.000;1;2.5"}, {412, "2;1;0;0;1;2.5"}, {413, "1;1;0;0;1;2.5"}}),
               symbol("S2", {{412, "1;2;0;0;1;1"}, {414, "2;2;0;0;1;1"}}), raceway("A1", {{411, "4;0;0;0;1;3"}})});
    open([](OXHANGERSYMDIALOG& d) {
        // The text itself reads, so its alignment, distances and height are taken over. Only the
        // hanger finds no entry in the list, which leaves the slot on <ohne> and disabled.
        EXPECT_EQ(shownSlot(d, 1), (Strings{"<ohne>", "Ende", "0.200", "0.000"}));
        EXPECT_FALSE(enabled(d, "LBALIGNMENT1"));
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.5");
        pick(d, "LBHANGER2", "<ohne>");
        EXPECT_FALSE(enabled(d, "SLEOFFSETX2"));
        d.press("PBOK");
    });
    // What the dialog shows as empty is written as empty. S1 loses its raceway hanger in 411, S2
    // its 412 and 414, and A1 its 411, while slot 3 goes to all of them with the common height of
    // 2.5.
    EXPECT_EQ(handedBackSym(), (std::vector<Strings>{{"S1", "", "", "1;1;0.000;0.000;1;2.5", ""},
                                                     {"S2", "", "", "1;1;0.000;0.000;1;2.5", ""},
                                                     {"A1", "", "", "1;1;0.000;0.000;1;2.5", ""}}));
}

TEST_F(SymHangerDialog, StylesFillTheSlotsButNotTheHeight) {
    // Hanger 3 is a raceway hanger, 42 is not in the catalogue.
    moreStyles({{"Fuenf Stangen",
                 {{"1", "1", "0.1"}, {"1", "3", "0.2"}, {"2", "1", "0.3"}, {"2", "3", "0.4", "1"}, {"1", "2"}}},
                {"Verlegesystem", {{"3", "3", "0.5", "0.25"}, {"42", "1", "9"}}}});
    selection({symbol("S1", {{411, "1;2;0;0;1;2.5"}, {413, "2;2;0;0;1;2.5"}, {414, "2;2;0;0;1;2.5"}})});
    open([](OXHANGERSYMDIALOG& d) {
        const auto& styles = d.styles()._XASTYLES;
        // The catalogue brings two styles and the test has added two, so indices 2 and 3 are the
        // new ones.
        ASSERT_EQ(styles.size(), 4u);
        // A style replaces all four slots. It has two references, so slots 3 and 4, filled from S1
        // until now, are emptied and disabled.
        d.applyStyle(styles[0]);  // two references
        EXPECT_EQ(shownSlot(d, 1), (Strings{"Gewindestange M8", "Start", "0.100", "0.000"}));
        EXPECT_EQ(shownSlot(d, 2), (Strings{"Gewindestange M8", "Ende", "-0.100", "0.050"}));
        EXPECT_EQ(selected(d, "LBHANGER3"), "<ohne>");
        EXPECT_EQ(selected(d, "LBHANGER4"), "<ohne>");
        EXPECT_FALSE(enabled(d, "LBALIGNMENT4"));
        EXPECT_TRUE(enabled(d, "LBALIGNMENT2"));
        // The fifth reference is dropped, as there are only four slots. A reference without a Y
        // distance gives 0.000, and the one with "1" gives 1.000.
        d.applyStyle(styles[2]);  // five
        EXPECT_EQ(shownSlot(d, 1), (Strings{"Gewindestange M8", "Start", "0.100", "0.000"}));
        EXPECT_EQ(shownSlot(d, 2), (Strings{"Gewindestange M8", "Ende", "0.200", "0.000"}));
        EXPECT_EQ(shownSlot(d, 3), (Strings{"Seilabhaengung", "Start", "0.300", "0.000"}));
        EXPECT_EQ(shownSlot(d, 4), (Strings{"Seilabhaengung", "Ende", "0.400", "1.000"}));
        EXPECT_TRUE(enabled(d, "SLEOFFSETY4"));
        d.applyStyle(styles[3]);  // a raceway hanger and one no longer in the catalogue
        // Hanger 3 has no entry in the list, so the list stays on the rod of the style before,
        // while alignment and distances come from the new reference. Hanger 42 leaves its slot
        // empty.
        EXPECT_EQ(shownSlot(d, 1), (Strings{"Gewindestange M8", "Ende", "0.500", "0.250"}));
        EXPECT_EQ(selected(d, "LBHANGER2"), "<ohne>");
        EXPECT_EQ(selected(d, "LBHANGER3"), "<ohne>");
        // The references' anchors never reach the height block.
        EXPECT_TRUE(checked(d, "RBFIXEDHEIGHT"));
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.5");
        d.press("PBCANCEL");
    });
}

TEST_F(SymHangerDialog, StyleButtonAppliesTheChosenStyle) {
    selection({symbol("S1", {{413, "2;2;0;0;1;2.5"}})});
    open([this](OXHANGERSYMDIALOG& d) {
        // Cancelled: nothing changes, nothing is remembered.
        gui::test::onDialog("OXHANGERSYMSTYLEDIALOG", [](gui::Dialog& s) { s.press("PBCANCEL"); });
        d.press("PBSTYLE");
        EXPECT_EQ(selected(d, "LBHANGER3"), "Seilabhaengung");
        // The entry exists already with the position the list opens on. It is counted before it is
        // read, because operator[] would insert it.
        EXPECT_EQ(defaults_.values.count("OXHANGERSYM_STYLE"), 1u);
        EXPECT_EQ(defaults_.values["OXHANGERSYM_STYLE"], Value(1.0));

        gui::test::onDialog("OXHANGERSYMSTYLEDIALOG", [](gui::Dialog& s) {
            EXPECT_EQ(s.caption(), "Abhängung / Stil");
            auto& list = s.get<gui::ListBox>("LBSTYLES");
            EXPECT_EQ(list.itemCount(), 2);
            EXPECT_EQ(list.itemText(1), "Zwei Stangen");
            // List positions count from 1, so this is the first style, index 0 in the style
            // vector.
            EXPECT_EQ(list.currentItemNo(), 1);
            savePng(s, "OXHANGERSYMSTYLEDIALOG");
            list.setCurrentItemNo(1);
            s.press("PBOK");
        });
        d.press("PBSTYLE");
        // The style has come through to the slots: slot 2 is filled and enabled, and slot 3, which
        // S1 had filled, is emptied and disabled.
        EXPECT_EQ(shownSlot(d, 2), (Strings{"Gewindestange M8", "Ende", "-0.100", "0.050"}));
        EXPECT_EQ(selected(d, "LBHANGER3"), "<ohne>");
        EXPECT_FALSE(enabled(d, "SLEOFFSETX3"));
        EXPECT_TRUE(enabled(d, "SLEOFFSETX2"));

        // A double click chooses too; the position is remembered.
        gui::test::onDialog("OXHANGERSYMSTYLEDIALOG", [](gui::Dialog& s) {
            auto& list = s.get<gui::ListBox>("LBSTYLES");
            list.setCurrentItemNo(2);
            // Sends the event straight to the dialog. No OK is pressed, so the double click alone
            // has to choose the style and close the list.
            s.controlEvent(list, gui::Event::DoubleClicked);
        });
        d.press("PBSTYLE");
        EXPECT_EQ(selected(d, "LBHANGER1"), "Seilabhaengung");
        EXPECT_EQ(defaults_.values["OXHANGERSYM_STYLE"], Value(2.0));
        d.press("PBCANCEL");
    });
}

TEST_F(SymHangerDialog, StyleListPositionAndEmptyList) {
    // Builds the style dialog directly, without the simulator or an owner. The catalogue is read
    // anew in each call, which lets the later change to the number of styles take effect.
    auto styles = [this](int remembered, const std::function<void(gui::Dialog&)>& look) {
        auto hangers = std::make_shared<OXHANGERS>(catalogue());
        const OXHANGERSTYLES all(hangers);
        defaults_.values["OXHANGERSYM_STYLE"] = Value(static_cast<double>(remembered));
        OXHANGERSYMSTYLEDIALOG s(nullptr, false, all);
        look(s);
    };
    styles(2, [](gui::Dialog& s) { EXPECT_EQ(s.get<gui::ListBox>("LBSTYLES").currentItemNo(), 2); });
    // Fewer styles than the remembered position: the first.
    styles(7, [](gui::Dialog& s) {
        EXPECT_EQ(s.get<gui::ListBox>("LBSTYLES").currentItemNo(), 1);
        EXPECT_TRUE(enabled(s, "PBOK"));
    });
    // Only the count is set to 0, and the list then comes up empty.
    EXPECT_TRUE(profile::writeString(catalogue(), "STYLES", "HowMany", "0"));
    styles(1, [this](gui::Dialog& s) {
        auto& d = dynamic_cast<OXHANGERSYMSTYLEDIALOG&>(s);
        EXPECT_EQ(d.get<gui::ListBox>("LBSTYLES").itemCount(), 0);
        EXPECT_FALSE(enabled(d, "PBOK"));
        // The button is disabled, but the handler is called all the same. It must leave the dialog
        // open, choose no style and keep the remembered position.
        d.PBOK();
        EXPECT_FALSE(d.isGone());
        EXPECT_FALSE(d._XOSTYLE);
        EXPECT_EQ(defaults_.values["OXHANGERSYM_STYLE"], Value(1.0));
    });
}

TEST_F(SymHangerDialog, OkWritesTheFourSlotsOnEveryObject) {
    // S1 has a hanger where one will be written, S2 one in a slot that will be left empty, and A1
    // none. All three must end up alike, the raceway included.
    selection({symbol("S1", {{411, "2;2;0;0;1;9"}}), symbol("S2", {{414, "1;2;0;0;1;1"}}), raceway("A1")});
    const auto answer = open([](OXHANGERSYMDIALOG& d) {
        pick(d, "LBHANGER1", "Gewindestange M8");
        pick(d, "LBALIGNMENT1", "Start");
        set(d, "SLEOFFSETX1", "0.25");
        // A distance that does not read counts as 0.
        set(d, "SLEOFFSETY1", "abc");
        pick(d, "LBHANGER3", "Seilabhaengung");
        pick(d, "LBALIGNMENT3", "Ende");
        set(d, "SLEOFFSETX3", "-0.1");
        set(d, "SLEOFFSETY3", "1234.5");
        // S1's hanger has an absolute height of 9, so the dialog opened on the fixed height and
        // the list has to be switched on first.
        d.press("RBSTDHEIGHT");
        pick(d, "LBSTDHEIGHTS", "Schalter");
        d.press("PBOK");
    });
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_TRUE(answer.parameters.empty());
    // Start is written as alignment 1 and Ende as 3. The distances get three decimals, 1234.5 as
    // 1234.500 without a thousands separator, and the unreadable "abc" becomes 0.000. Schalter is
    // key 002, and an empty slot gives an empty text and not a text without a hanger.
    const Strings texts{"1;1;0.250;0.000;2;002", "", "2;3;-0.100;1234.500;2;002", ""};
    const auto back = handedBackSym();
    ASSERT_EQ(back.size(), 3u);
    for (const auto& handle : {"S1", "S2", "A1"}) {
        Strings stored = storedSlots(handle);
        stored.resize(4);
        EXPECT_EQ(stored, texts) << handle;
    }
    EXPECT_EQ(answerFile(), testsupport::readAll(hangerFixture("OXICAD-SYM.golden")));
    // One request for 3D records that names all objects, not one request per object.
    EXPECT_EQ(vis3d_, (std::vector<Strings>{{"S1", "S2", "A1"}}));
    // The mode is stored as a number, but the key as text, which keeps its leading zeros.
    EXPECT_EQ(defaults_.values["HANGERSYM_STDHEIGHT"], Value(1.0));
    EXPECT_EQ(defaults_.values["HANGERSYM_HEIGHT"], Value(std::string("002")));
}

TEST_F(SymHangerDialog, TheCeilingIsAnchor000) {
    selection({symbol("S1"), symbol("S2")});
    open([](OXHANGERSYMDIALOG& d) {
        pick(d, "LBHANGER2", "Seilabhaengung");
        pick(d, "LBSTDHEIGHTS", "Decke");
        d.press("PBOK");
    });
    const auto back = handedBackSym();
    ASSERT_EQ(back.size(), 2u);
    // Alignment and distances were never touched: the slot's Mitte gives 2 and the blank distances
    // give 0.000.
    EXPECT_EQ(back[1], (Strings{"S2", "", "2;2;0.000;0.000;2;000", "", ""}));
    EXPECT_EQ(defaults_.values["HANGERSYM_HEIGHT"], Value(std::string("000")));
}

TEST_F(SymHangerDialog, AbsoluteHeightIsKeptAsTypedOrRefused) {
    for (const std::string& height : {std::string("12.5"), std::string("-3")}) {
        SCOPED_TRACE(height);
        selection({symbol("S1")});
        open([&](OXHANGERSYMDIALOG& d) {
            pick(d, "LBHANGER1", "Gewindestange M8");
            d.press("RBFIXEDHEIGHT");
            set(d, "SLEHEIGHT", height);
            d.press("PBOK");
        });
        const auto back = handedBackSym();
        ASSERT_EQ(back.size(), 1u);
        // The height is written as typed, unlike the distances, which get three decimals. A
        // negative height is allowed.
        EXPECT_EQ(back[0][1], "1;2;0.000;0.000;1;" + height);
        EXPECT_EQ(defaults_.values["HANGERSYM_STDHEIGHT"], Value(0.0));
        EXPECT_EQ(defaults_.values["HANGERSYM_HEIGHT"], Value(height));
    }
    // An anchor that is no height would make the references unreadable.
    const Strings before{"1;2;0.000;0.000;1;2.5", "2;1;0.000;0.000;1;2.5", "", ""};
    for (const std::string& height : {std::string(""), std::string("  "), std::string("abc"), std::string("2,5m")}) {
        SCOPED_TRACE("'" + height + "'");
        // The accepted heights above have stored defaults and requested 3D records, and both would
        // spoil the checks at the end of the round.
        defaults_.values.clear();
        vis3d_.clear();
        // Both objects open with an absolute height, so the edit is enabled without a press on the
        // radio button.
        selection(
            {symbol("R1", {{411, before[0]}, {412, before[1]}}), symbol("R2", {{411, before[0]}, {412, before[1]}})});
        const auto answer = open([&](OXHANGERSYMDIALOG& d) {
            set(d, "SLEHEIGHT", height);
            d.PBOK();
            EXPECT_FALSE(d.isGone());
            EXPECT_EQ(error(d), "Ungültiger Wert für Höhe");
            EXPECT_TRUE(focused(d, "SLEHEIGHT"));
            // The height is checked before the first object is touched. Were it checked while
            // writing, the first object would already hold a text that no longer reads.
            EXPECT_EQ(inMemory(d, 1), before);
            EXPECT_EQ(inMemory(d, 2), before);
            d.press("PBCANCEL");
        });
        EXPECT_EQ(answer.status, "CANCEL");
        EXPECT_FALSE(answerWritten());
        EXPECT_TRUE(storedSlots("R1").empty());
        EXPECT_TRUE(vis3d_.empty());
        // These are the values the opening itself puts there, standard height and ceiling. The
        // refused text has not replaced them.
        EXPECT_EQ(defaults_.values.count("HANGERSYM_STDHEIGHT"), 1u);
        EXPECT_EQ(defaults_.values["HANGERSYM_STDHEIGHT"], Value(1.0));
        EXPECT_EQ(defaults_.values["HANGERSYM_HEIGHT"], Value(std::string("000")));
    }
}

TEST_F(SymHangerDialog, EmptyStandardHeightListRefusesOkWithoutAMessageBox) {
    heights({});
    drawingWithoutSettings();
    selection({symbol("S1")});
    open([](OXHANGERSYMDIALOG& d) {
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "");
        // With nothing stored the dialog stands on the standard heights, and a hanger is chosen,
        // so the missing list entry is the one thing left to refuse.
        pick(d, "LBHANGER1", "Gewindestange M8");
        d.PBOK();
        EXPECT_FALSE(d.isGone());
        EXPECT_EQ(error(d), "Keine Auswahl.");
        d.press("PBCANCEL");
    });
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_FALSE(answerWritten());
}

TEST_F(SymHangerDialog, AnEmptySelectionIsNotShown) {
    selection({});
    open([](OXHANGERSYMDIALOG& d) { d.press("PBCANCEL"); });
    // The dialog is never shown, so the cancel in the work function is not needed to end the
    // exchange. The height dialog differs here: it opens on an empty selection with OK disabled.
    EXPECT_EQ(shown_, 0);
    EXPECT_FALSE(answerWritten());
    EXPECT_TRUE(vis3d_.empty());
}

TEST_F(SymHangerDialog, StandardHeightsExplorer) {
    selection({symbol("S1")});
    // This runs in place of the explorer while PBHEIGHTS is being pressed. It first tries the
    // height check that the dialog supplies for single entries, then adds an entry as a user
    // would.
    explorer([](classification::OSYSTEMREQUEST& r) {
        HangerItemDialog item;
        EXPECT_TRUE(r.client.mode(item));
        EXPECT_EQ(item.shortcutLabel.value, "Höhe [m]:");
        // Both limits belong to the range: -999.999 and 999.999 pass, 1000 and an empty text do
        // not.
        for (const auto& [value, ok] : std::vector<std::pair<std::string, bool>>{
                 {"1000", false}, {"", false}, {"-999.999", true}, {"999.999", true}}) {
            // The text of the refusal before must not remain, since an accepted value is expected
            // to leave the message empty.
            item.error.clear();
            item.shortcut.value = value;
            EXPECT_EQ(r.client.check(item), ok) << value;
            EXPECT_EQ(item.error, ok ? "" : "Ungültiger Wert für Höhe (-999.999 - 999.999)") << value;
        }
        auto* tree = r.TREE();
        tree->INSERTOB(std::make_shared<classification::OYOB>(tree->_XOOSYSTEM, "001004", "Decke Flur", "4.2"));
        // The new height has to be saved, as the dialog refills its list after the explorer has
        // closed.
        EXPECT_TRUE(tree->SAVE2DB());
        return 0;
    });
    open([this](OXHANGERSYMDIALOG& d) {
        pick(d, "LBSTDHEIGHTS", "Schalter");
        d.press("PBHEIGHTS");
        EXPECT_EQ(explorerCalls_, 1);
        // The new entry goes in front of Decke, which stays last. Schalter remains selected
        // although the list has been rebuilt.
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "Brüstung|Schalter|Trasse|Decke Flur|Decke");
        EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Schalter");
        d.press("PBCANCEL");
    });
}

TEST_F(SymHangerDialog, UsEditionShowsAndTakesFeetAndInches) {
    ole_->_XLUS = true;
    selection({symbol("S1", {{411, "1;2;0.250;0.000;1;8.5"}})});
    open([](OXHANGERSYMDIALOG& d) {
        // 8.5 feet are shown as 8 feet 6 inches.
        EXPECT_EQ(text(d, "SLEHEIGHT"), "8:6");
        set(d, "SLEHEIGHT", "2 Fuss");
        // The refusal leaves the dialog open, so the same dialog can take the corrected height
        // next.
        d.PBOK();
        EXPECT_EQ(error(d), "Ungültiger Wert für Höhe");
        set(d, "SLEHEIGHT", "9:6");
        d.press("PBOK");
    });
    const auto back = handedBackSym();
    ASSERT_EQ(back.size(), 1u);
    // Only the part from the last semicolon on is compared, which is the height: 9:6 is 9.5 feet,
    // written with six decimals.
    EXPECT_EQ(back[0][1].substr(back[0][1].rfind(';')), ";9.500000");
}

TEST_F(SymHangerDialog, StartUpRegistersTheThreeDialogs) {
    for (const char* cls : {"OXHANGERSYMDIALOG", "OXHANGERHEIGHTDIALOG", "OXHANGERREFLINEUPDIALOG"})
        cadlink::unregisterDialogClass(cls);
    // The three classes were unregistered just before, so the registrations found below can only
    // come from this call. It also leaves them registered again for tests that run later.
    installHangerDialogs();
    for (const char* cls : {"OXHANGERSYMDIALOG", "OXHANGERHEIGHTDIALOG", "OXHANGERREFLINEUPDIALOG"})
        EXPECT_TRUE(cadlink::dialogClassRegistered(cls)) << cls;
}

}  // namespace
}  // namespace tamo::raceways
