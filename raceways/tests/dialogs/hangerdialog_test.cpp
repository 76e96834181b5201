// The raceway hanger dialog through the CAD simulator (service 780): the
// presets of the first object and the stored defaults, the standard heights
// with the ceiling entry and their explorer, the bracket lists by the
// hanger's group, OK with its checks and what it writes, and the
// sub-dialog on a handed-in object.
#include "app/ui/mbox.h"
#include "classification/oyobs.h"
#include "objects/oxidataipc.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "raceways/tests/hangerfixture.h"
#include "testsupport/testsupport.h"

namespace tamo::raceways {
namespace {

using hangertest::HangerFixture;
namespace stdfs = std::filesystem;
using hangertest::HangerItemDialog;

// Opens the hanger dialog on a drawing with standard heights. The helpers read the controls and
// the seven slot texts of an object, so that a test can compare what is shown, kept in memory and
// written.
class HangerDialog : public HangerFixture {
protected:
    void SetUp() override {
        HangerFixture::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failed base SetUp returns
        // here normally. Without this check the heights and the drawing would be built on a
        // half-made fixture.
        if (HasFatalFailure()) return;
        standardHeights();
        drawing();
    }
    // Replaces the drawing made by SetUp: closes the documents, deletes the project files whose
    // names begin with "in-0001." and creates the drawing again with the flag off. A test that
    // also changes the standard heights does so before this call.
    void drawingWithoutSettings() {
        docs_->CLOSEDOCS();
        for (const auto& f : stdfs::directory_iterator(project()))
            if (f.path().filename().string().rfind("in-0001.", 0) == 0) stdfs::remove(f.path());
        drawing(false);
    }
    static bool checked(gui::Dialog& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static std::string error(gui::Dialog& d) { return d.control("ERRMSG")->caption(); }
    // Property 411 holds the hanger, 412 to 417 hold brackets 1 to 6. A text has six fields: in
    // "7;2;0.300;0.000;1;2.5" 7 is the chosen part, 2 the right alignment (1 is left), 0.300 an
    // offset that changes with the hanger, and 1 an absolute height of 2.5. A 2 in the fifth field
    // means a standard height, and the last field is then its key, such as 002.
    static Strings slotsOf(const objects::OXIOBJECT& o) {
        Strings out;
        for (int id = 411; id <= 417; ++id) out.push_back(o.GETPROPVALUE(id));
        return out;
    }
    // Reads the dialog's own object list, counted from 1, and so shows changes that have not been
    // handed back yet.
    static Strings inMemory(OXHANGERCSSDIALOG& d, int n) { return slotsOf(*d.objectList().GETOBJECTBYINDEX(n)); }
};

TEST_F(HangerDialog, OpensWithTheCeilingWhenNothingIsStored) {
    selection({raceway("A1"), raceway("A2")});
    // The expectations run in the callback while the dialog is open. Each callback has to end the
    // dialog itself; the answer is available after that.
    const auto answer = open([](OXHANGERCSSDIALOG& d) {
        EXPECT_EQ(d.caption(), "Abhängung Verlegesysteme");
        EXPECT_EQ(items(d, "LBHANGER"), "<ohne>|Deckenstiel|Pendel|Wandstiel");
        EXPECT_EQ(selected(d, "LBHANGER"), "<ohne>");
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "Brüstung|Schalter|Trasse|Decke");
        // The ceiling is the last entry and yet the preselected one, so this is not just the
        // fallback to the first entry.
        EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Decke");
        EXPECT_TRUE(checked(d, "RBSTDHEIGHT"));
        EXPECT_FALSE(checked(d, "RBFIXEDHEIGHT"));
        EXPECT_TRUE(enabled(d, "LBSTDHEIGHTS"));
        EXPECT_FALSE(enabled(d, "SLEHEIGHT"));
        EXPECT_FALSE(enabled(d, "FTHEIGHT"));
        EXPECT_FALSE(d.control("PBSTYLE")->isVisible());
        // Without a hanger only brackets whose group lists 0.
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(items(d, "LBBRACKET" + std::to_string(k)), "<ohne>|Ausleger 300");
            EXPECT_EQ(items(d, "LBALIGNMENT" + std::to_string(k)), "Links|Rechts");
            EXPECT_EQ(selected(d, "LBALIGNMENT" + std::to_string(k)), "Links");
        }
        EXPECT_EQ(error(d), "");
        savePng(d, "OXHANGERCSSDIALOG");
        // The two height kinds exclude each other: the list is enabled for the standard height,
        // the edit field and its label for the absolute one.
        d.press("RBFIXEDHEIGHT");
        EXPECT_FALSE(enabled(d, "LBSTDHEIGHTS"));
        EXPECT_TRUE(enabled(d, "SLEHEIGHT"));
        EXPECT_TRUE(enabled(d, "FTHEIGHT"));
        d.press("PBCANCEL");
    });
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(answer.status, "CANCEL");
    // The exchange file is written by OK only; after a cancel the CAD side finds none.
    EXPECT_FALSE(stdfs::exists(dir_ / "temp/OXICAD.IPC"));
    EXPECT_TRUE(vis3d_.empty());
}

TEST_F(HangerDialog, StoredDefaultsPreselect) {
    struct Case {
        const char* why;
        std::optional<double> mode;
        std::optional<std::string> height;
        bool standard;
        std::string listed, edit;
    };
    // Key 002 finds "Schalter". Key 009 is not in the list, so the first entry is taken and the
    // standard mode stays. With mode 0 the stored text goes into the edit field and the list rests
    // on its first entry.
    for (const Case& c : {Case{"stored standard height", 1.0, std::string("002"), true, "Schalter", ""},
                          Case{"stored OZ no longer listed", 1.0, std::string("009"), true, "Brüstung", ""},
                          Case{"stored absolute height", 0.0, std::string("2.75"), false, "Brüstung", "2.75"}}) {
        SCOPED_TRACE(c.why);
        // Opening the dialog leaves the defaults it read in this map, so each case has to start
        // from an empty one.
        defaults_.values.clear();
        if (c.mode) defaults_.values["HANGERCSS_STDHEIGHT"] = Value(*c.mode);
        if (c.height) defaults_.values["HANGERCSS_HEIGHT"] = Value(*c.height);
        selection({raceway("A1")});
        open([&](OXHANGERCSSDIALOG& d) {
            EXPECT_EQ(checked(d, "RBSTDHEIGHT"), c.standard);
            EXPECT_EQ(checked(d, "RBFIXEDHEIGHT"), !c.standard);
            EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), c.listed);
            EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), c.edit);
            d.press("PBCANCEL");
        });
    }
}

TEST_F(HangerDialog, PresetsComeFromTheFirstObject) {
    // A1 has no property 413, so bracket 2 must stay at "<ohne>" while 414 fills bracket 3; a gap
    // does not move the later slots up. A2 names another hanger and a standard height, which would
    // show if the wrong object were read.
    selection({raceway("A1", {{411, "4;0;0.000;0.000;1;2.8"}, {412, "7;2;0.300;0.000;1;2.5"}, {414, "8;1;0;0;1;1.9"}}),
               raceway("A2", {{411, "3;0;0.000;0.000;2;001"}})});
    open([](OXHANGERCSSDIALOG& d) {
        EXPECT_EQ(selected(d, "LBHANGER"), "Pendel");
        EXPECT_TRUE(checked(d, "RBFIXEDHEIGHT"));
        EXPECT_FALSE(checked(d, "RBSTDHEIGHT"));
        EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), "2.8");
        EXPECT_EQ(items(d, "LBBRACKET1"), "<ohne>|Ausleger 500|Ausleger fest");
        EXPECT_EQ(selected(d, "LBBRACKET1"), "Ausleger 500");
        EXPECT_EQ(selected(d, "LBALIGNMENT1"), "Rechts");
        EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT1").text(), "2.5");
        EXPECT_EQ(selected(d, "LBBRACKET2"), "<ohne>");
        EXPECT_EQ(selected(d, "LBBRACKET3"), "Ausleger fest");
        EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT3").text(), "1.9");
        EXPECT_FALSE(enabled(d, "LBSTDHEIGHTS"));
        d.press("PBCANCEL");
    });
    // A linked hanger selects its standard height.
    selection({raceway("A1", {{411, "3;0;0.000;0.000;2;003"}})});
    open([](OXHANGERCSSDIALOG& d) {
        EXPECT_EQ(selected(d, "LBHANGER"), "Deckenstiel");
        EXPECT_TRUE(checked(d, "RBSTDHEIGHT"));
        EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Trasse");
        d.press("PBCANCEL");
    });
}

TEST_F(HangerDialog, BracketsFollowTheHangersGroup) {
    selection({raceway("A1")});
    open([](OXHANGERCSSDIALOG& d) {
        pick(d, "LBBRACKET2", "Ausleger 300");
        pick(d, "LBHANGER", "Deckenstiel");
        EXPECT_EQ(items(d, "LBBRACKET1"), "<ohne>|Ausleger 300|Ausleger fest");
        // The choice is reset although "Ausleger 300" is in the new list too. A change of group
        // clears every bracket instead of looking the old one up again.
        EXPECT_EQ(selected(d, "LBBRACKET2"), "<ohne>");
        pick(d, "LBBRACKET2", "Ausleger fest");
        pick(d, "LBALIGNMENT2", "Rechts");
        // Another group refills the lists; the rotations stay.
        pick(d, "LBHANGER", "Pendel");
        EXPECT_EQ(items(d, "LBBRACKET6"), "<ohne>|Ausleger 500|Ausleger fest");
        EXPECT_EQ(selected(d, "LBBRACKET2"), "<ohne>");
        // Only the bracket lists depend on the group. The alignment lists are not refilled and
        // keep their selection.
        EXPECT_EQ(selected(d, "LBALIGNMENT2"), "Rechts");
        pick(d, "LBBRACKET2", "Ausleger fest");
        // The same group keeps the choice.
        pick(d, "LBHANGER", "Pendel");
        EXPECT_EQ(selected(d, "LBBRACKET2"), "Ausleger fest");
        pick(d, "LBHANGER", "Wandstiel");
        // No bracket lists this hanger's group, which leaves just the entry for none.
        EXPECT_EQ(items(d, "LBBRACKET1"), "<ohne>");
        d.press("PBCANCEL");
    });
}

TEST_F(HangerDialog, OkWritesTheSameTextsEverywhere) {
    // The objects start with different slots, some of them in places the dialog leaves empty. OK
    // has to overwrite those as well, so 415 of A1 and 417 of A3 must come back empty.
    selection({raceway("A1", {{411, "5;0;0.000;0.000;1;9"}, {415, "6;1;0;0;1;1"}}), raceway("A2"),
               raceway("A3", {{417, "8;2;0;0;1;2"}})});
    const auto answer = open([](OXHANGERCSSDIALOG& d) {
        pick(d, "LBHANGER", "Pendel");
        d.press("RBSTDHEIGHT");
        pick(d, "LBSTDHEIGHTS", "Schalter");
        pick(d, "LBBRACKET1", "Ausleger 500");
        pick(d, "LBALIGNMENT1", "Rechts");
        set(d, "SLEHEIGHT1", "2.5");
        pick(d, "LBBRACKET4", "Ausleger fest");
        set(d, "SLEHEIGHT4", " 2.35 ");
        // A height of a slot without bracket is not looked at.
        set(d, "SLEHEIGHT2", "abc");
        d.press("PBOK");
    });
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_TRUE(answer.parameters.empty());
    // "Schalter" is standard height 002, so the hanger ends in "2;002". Bracket 1 on the right at
    // 2.5 becomes "7;2;0.300;0.000;1;2.5". Bracket 4 lands in the fifth text, and the blanks
    // around 2.35 are gone.
    const Strings slotTexts{"4;0;0.000;0.000;2;002", "7;2;0.300;0.000;1;2.5", "", "", "8;1;0.300;0.000;1;2.35", "", ""};
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        // A row handed back starts with the object's handle, followed by the seven slots.
        Strings expected{"A" + std::to_string(i + 1)};
        expected.insert(expected.end(), slotTexts.begin(), slotTexts.end());
        EXPECT_EQ(back[i], expected);
        // The same texts have to be in the project's own records too, not only in the file for the
        // CAD side.
        EXPECT_EQ(storedSlots("A" + std::to_string(i + 1)), slotTexts);
    }
    // The whole file as the CAD side reads it.
    const auto bytes = fs::readFile((dir_ / "temp/OXICAD.IPC").string());
    ASSERT_TRUE(bytes.has_value());
    // The exchange file is written in CP1252 while the expected file is UTF-8, so the bytes are
    // converted before they are compared.
    EXPECT_EQ(cp::toUtf8(*bytes, cp::CodePage::CP1252), testsupport::readAll(hangerFixture("OXICAD-OK.golden")));
    // One entry with three handles: the 3D update is requested once for the whole selection, not
    // once per object.
    EXPECT_EQ(vis3d_, (std::vector<Strings>{{"A1", "A2", "A3"}}));
    EXPECT_EQ(defaults_.values["HANGERCSS_STDHEIGHT"], Value(1.0));
    // The default keeps the key of the standard height, not its name or its value in metres.
    EXPECT_EQ(defaults_.values["HANGERCSS_HEIGHT"], Value(std::string("002")));
}

TEST_F(HangerDialog, AbsoluteHeightsAreStoredAsTyped) {
    // OK only asks for a number here. 2000 passes although the rule for standard heights in the
    // explorer ends at 999.999, and a negative height passes as well.
    for (const std::string& height : {std::string("2000"), std::string("-5")}) {
        SCOPED_TRACE(height);
        selection({raceway("A1")});
        open([&](OXHANGERCSSDIALOG& d) {
            pick(d, "LBHANGER", "Deckenstiel");
            d.press("RBFIXEDHEIGHT");
            set(d, "SLEHEIGHT", height);
            pick(d, "LBBRACKET1", "Ausleger 300");
            set(d, "SLEHEIGHT1", height);
            d.press("PBOK");
        });
        const auto back = handedBack();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0][1], "3;0;0.000;0.000;1;" + height);
        // The third field follows the hanger: 0.020 with "Deckenstiel", where "Pendel" gives
        // 0.300.
        EXPECT_EQ(back[0][2], "6;1;0.020;0.000;1;" + height);
        // Mode 0 marks the stored text as an absolute height; the next opening needs both values
        // to choose the right control.
        EXPECT_EQ(defaults_.values["HANGERCSS_STDHEIGHT"], Value(0.0));
        EXPECT_EQ(defaults_.values["HANGERCSS_HEIGHT"], Value(height));
    }
}

// A refused OK writes nothing, neither on the objects in memory nor for the CAD side.
TEST_F(HangerDialog, RefusedOkLeavesEveryObjectUnchanged) {
    // Each case makes its choices in the open dialog and names the message and the field that must
    // get the focus. An empty focus means that no field is to blame and the focus is not checked.
    struct Case {
        const char* why;
        std::function<void(OXHANGERCSSDIALOG&)> choose;
        std::string message, focus;
    };
    const std::vector<Case> cases = {
        {"nothing chosen", [](OXHANGERCSSDIALOG& d) { pick(d, "LBHANGER", "<ohne>"); }, "Keine Auswahl.", ""},
        {"a hanger that needs a bracket alone", [](OXHANGERCSSDIALOG& d) { pick(d, "LBHANGER", "Pendel"); },
         "Keine Auswahl.", ""},
        {"empty absolute height of the hanger",
         [](OXHANGERCSSDIALOG& d) {
             pick(d, "LBHANGER", "Deckenstiel");
             d.press("RBFIXEDHEIGHT");
             set(d, "SLEHEIGHT", "  ");
         },
         "Ungültiger Wert für Höhe", "SLEHEIGHT"},
        {"absolute height of the hanger that is no number",
         [](OXHANGERCSSDIALOG& d) {
             pick(d, "LBHANGER", "Deckenstiel");
             d.press("RBFIXEDHEIGHT");
             set(d, "SLEHEIGHT", "2,5m");
         },
         "Ungültiger Wert für Höhe", "SLEHEIGHT"},
        {"empty height of a chosen bracket",
         [](OXHANGERCSSDIALOG& d) {
             pick(d, "LBHANGER", "Deckenstiel");
             pick(d, "LBBRACKET1", "Ausleger 300");
             set(d, "SLEHEIGHT1", "2.5");
             // Bracket 1 is valid and only bracket 3 fails. Writing slot by slot while checking
             // would leave bracket 1 changed, which the comparison with the old texts would show.
             pick(d, "LBBRACKET3", "Ausleger fest");
         },
         "Ungültiger Wert für Höhe", "SLEHEIGHT3"},
        {"bracket height that is no number",
         [](OXHANGERCSSDIALOG& d) {
             // A bracket may be chosen without a hanger, so this case gets past the
             // empty-selection check and fails at the height.
             pick(d, "LBHANGER", "<ohne>");
             pick(d, "LBBRACKET1", "Ausleger 300");
             set(d, "SLEHEIGHT1", "hoch");
         },
         "Ungültiger Wert für Höhe", "SLEHEIGHT1"},
    };
    // None of the cases would produce these texts, so any write to the objects becomes visible.
    const Strings before{"5;0;0.000;0.000;1;9", "6;1;0;0;1;1", "", "", "", "", ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        defaults_.values.clear();
        selection(
            {raceway("A1", {{411, before[0]}, {412, before[1]}}), raceway("A2", {{411, before[0]}, {412, before[1]}})});
        const auto answer = open([&](OXHANGERCSSDIALOG& d) {
            c.choose(d);
            // Called directly, so the dialog is still open afterwards and its message, focus and
            // objects can be examined.
            d.PBOK();
            EXPECT_FALSE(d.isGone());
            EXPECT_EQ(error(d), c.message);
            // The field that was refused is the one to type into next.
            if (!c.focus.empty()) {
                // The window's own focus widget is asked because, unlike hasFocus, it does not
                // need the window to be active.
                EXPECT_EQ(d.window()->focusWidget(), d.control(c.focus)->widget());
            }
            EXPECT_EQ(inMemory(d, 1), before);
            EXPECT_EQ(inMemory(d, 2), before);
            // The offset is derived from the chosen hanger, so it too may change only after all
            // checks have passed.
            EXPECT_EQ(d._XFMOUNTINGOFFSET, 0.0);
            d.press("PBCANCEL");
        });
        EXPECT_EQ(answer.status, "CANCEL");
        EXPECT_FALSE(stdfs::exists(dir_ / "temp/OXICAD.IPC"));
        EXPECT_TRUE(storedSlots("A1").empty());
        // No 3D update may be requested for objects that did not change.
        EXPECT_TRUE(vis3d_.empty());
        // Read at opening, not stored by the refused OK.
        EXPECT_EQ(defaults_.values["HANGERCSS_STDHEIGHT"], Value(1.0));
        // 000 is the key of the ceiling entry. The cases that switch to an absolute height would
        // have replaced it, and the mode, if OK had stored anything before refusing.
        EXPECT_EQ(defaults_.values["HANGERCSS_HEIGHT"], Value(std::string("000")));
    }
}

TEST_F(HangerDialog, StoredBracketOfAnotherGroupIsClearedByOk) {
    selection({raceway(
        "A1", {{411, "3;0;0.000;0.000;2;001"}, {412, "7;2;0.000;0.000;1;2.5"}, {413, "8;2;0.000;0.000;1;2.4"}})});
    open([](OXHANGERCSSDIALOG& d) {
        // Part 7 does not fit the group of "Deckenstiel", so the list has no entry to select. Part
        // 8 fits both groups and is shown.
        EXPECT_EQ(selected(d, "LBBRACKET1"), "<ohne>");
        EXPECT_EQ(selected(d, "LBBRACKET2"), "Ausleger fest");
        d.press("PBOK");
    });
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    // OK writes what the dialog shows: slot 412 is emptied, and slot 413 is written anew, its
    // third field going from 0.000 to the 0.020 of this hanger.
    EXPECT_EQ(back[0], (Strings{"A1", "3;0;0.000;0.000;2;001", "", "8;2;0.020;0.000;1;2.4", "", "", "", ""}));
}

TEST_F(HangerDialog, AStoredBracketWithoutHeightIsNotShown) {
    // Written before OK checked its heights: five words, no reference.
    selection({raceway("A1", {{411, "3;0;0.000;0.000;2;001"}, {412, "8;1;0.000;0.000;1;"}})});
    open([](OXHANGERCSSDIALOG& d) {
        // "Ausleger fest" would fit this hanger, so it is the missing height alone that keeps the
        // stored bracket out.
        EXPECT_EQ(selected(d, "LBBRACKET1"), "<ohne>");
        d.press("PBCANCEL");
    });
}

TEST_F(HangerDialog, EmptyStandardHeightListRefusesLinkedOk) {
    // The list has two sources, the standard heights and the ceiling from the drawing's settings.
    // Both have to go before it is really empty.
    heights({});
    drawingWithoutSettings();
    // Opening without the settings record shows a message box, which takes its answer from this
    // queue.
    gui::test::queueAnswer(gui::IDOK);
    selection({raceway("A1")});
    open([](OXHANGERCSSDIALOG& d) {
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "");
        pick(d, "LBHANGER", "Deckenstiel");
        d.PBOK();
        EXPECT_FALSE(d.isGone());
        // The standard height is the active mode but there is no entry to link to, so OK treats it
        // as a missing choice.
        EXPECT_EQ(error(d), "Keine Auswahl.");
        d.press("PBCANCEL");
    });
}

TEST_F(HangerDialog, WithoutSettingsRecordTheBoxIsShownAndNoCeiling) {
    drawingWithoutSettings();
    gui::test::queueAnswer(gui::IDOK);
    selection({raceway("A1")});
    open([](OXHANGERCSSDIALOG& d) {
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "Brüstung|Schalter|Trasse");
        // Without the ceiling the preselection falls back to the first entry.
        EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Brüstung");
        d.press("PBCANCEL");
    });
    // Exactly one box: the missing record is reported once per opening.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos);
}

TEST_F(HangerDialog, AnEmptySelectionIsNotShown) {
    selection({});
    // The callback is not expected to run. If the dialog did come up, it would be closed and
    // counted in shown_.
    const auto answer = open([](OXHANGERCSSDIALOG& d) { d.press("PBCANCEL"); });
    EXPECT_EQ(shown_, 0);
    EXPECT_FALSE(stdfs::exists(dir_ / "temp/OXICAD.IPC"));
    (void)answer;
}

// ---- standard heights in the explorer

TEST_F(HangerDialog, ExplorerItemRules) {
    selection({raceway("A1")});
    open([](OXHANGERCSSDIALOG& d) {
        HangerItemDialog item;
        EXPECT_TRUE(d.OSYSTEMCALLBACKMODE(item));
        // The explorer edits general items with a short text; this rule relabels that field as a
        // height in metres.
        EXPECT_EQ(item.shortcutLabel.value, "Höhe [m]:");
        // The limits -999.999 and 999.999 are allowed, 1000 and -1000 are just outside. Empty
        // input and text that is no number are refused with the same message.
        for (const auto& [value, ok] : std::vector<std::pair<std::string, bool>>{{"1000", false},
                                                                                 {"-1000", false},
                                                                                 {"", false},
                                                                                 {"x", false},
                                                                                 {"-999.999", true},
                                                                                 {"999.999", true},
                                                                                 {"2.5", true}}) {
            // A fresh item for each value, so that an error text or focus from the previous round
            // cannot pass for the result of this one.
            item = HangerItemDialog{};
            item.shortcut.value = value;
            EXPECT_EQ(d.OSYSTEMCALLBACKCHECK(item), ok) << value;
            EXPECT_EQ(item.error, ok ? "" : "Ungültiger Wert für Höhe (-999.999 - 999.999)") << value;
            EXPECT_EQ(item.shortcut.focused, !ok) << value;
        }
        d.press("PBCANCEL");
    });
}

TEST_F(HangerDialog, ExplorerOkShowsTheEditedListCancelReloadsIt) {
    selection({raceway("A1")});
    // This callback stands in for the explorer window. Its return value says how the window was
    // closed: 0 for OK, 2 for cancel.
    explorer([](classification::OSYSTEMREQUEST& r) {
        // The explorer gets the tree, both rules and its export and import buttons.
        EXPECT_TRUE(r.exportImport);
        EXPECT_FALSE(r.start);
        HangerItemDialog item;
        EXPECT_TRUE(r.client.mode(item));
        item.shortcut.value = "4.2";
        EXPECT_TRUE(r.client.check(item));
        auto* tree = r.TREE();
        auto system = tree->_XOOSYSTEM;
        // The entry is inserted under 001004 and later found as 004. It is saved to the database
        // here, because the reload after the cancelled second call must find it again.
        tree->INSERTOB(std::make_shared<classification::OYOB>(system, "001004", "Decke Flur", "4.2"));
        EXPECT_TRUE(tree->SAVE2DB());
        return 0;
    });
    open([this](OXHANGERCSSDIALOG& d) {
        // An entry that is neither the first nor the ceiling, so a kept selection can be told from
        // a fresh preselection.
        pick(d, "LBSTDHEIGHTS", "Trasse");
        d.PBHEIGHTS();
        EXPECT_EQ(explorerCalls_, 1);
        // The new height is sorted in by its key, and the ceiling stays at the end.
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "Brüstung|Schalter|Trasse|Decke Flur|Decke");
        EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Trasse");

        // Cancelled: the edits in memory are dropped with the reloaded tree.
        explorer([](classification::OSYSTEMREQUEST& r) {
            auto* tree = r.TREE();
            // Deleted in memory only, without SAVE2DB. The reload can therefore bring the entry
            // back.
            tree->DELETEOB("004");
            EXPECT_FALSE(tree->SEEKOB("004"));
            return 2;
        });
        d.PBHEIGHTS();
        EXPECT_EQ(explorerCalls_, 2);
        ASSERT_TRUE(d.heightTree());
        // The tree is fetched again because cancelling reloads it; a pointer taken before the call
        // may no longer belong to the dialog.
        EXPECT_TRUE(d.heightTree()->SEEKOB("004"));
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "Brüstung|Schalter|Trasse|Decke Flur|Decke");
        d.press("PBCANCEL");
    });
}

TEST_F(HangerDialog, UsEditionTakesFeetAndInches) {
    ole_->_XLUS = true;
    selection({raceway("A1", {{411, "3;0;0.000;0.000;1;8.5"}, {412, "6;2;0.020;0.000;1;2.25"}})});
    open([](OXHANGERCSSDIALOG& d) {
        // Objects hold decimal feet, the fields show feet and inches: 8.5 is 8 feet 6 inches, 2.25
        // is 2 feet 3 inches.
        EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), "8:6");
        EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT1").text(), "2:3");
        set(d, "SLEHEIGHT", "9:6");
        set(d, "SLEHEIGHT1", "2 Fuss");
        d.PBOK();
        EXPECT_EQ(error(d), "Ungültiger Wert für Höhe");
        // The hanger's new height 9:6 is valid, but the bracket's is not, so the object keeps the
        // old hanger text too.
        EXPECT_EQ(inMemory(d, 1)[0], "3;0;0.000;0.000;1;8.5");
        set(d, "SLEHEIGHT1", "2:0 1/2");
        d.press("PBOK");
    });
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0][1], "3;0;0.000;0.000;1;9.500000");
    // Half an inch is 0.5 / 12 = 0.041667 feet, so 2:0 1/2 becomes 2.041667. Converted heights are
    // written with six decimals.
    EXPECT_EQ(back[0][2], "6;2;0.020;0.000;1;2.041667");
}

// ---- the sub-dialog of the line-up dialog

TEST_F(HangerDialog, SubDialogChangesOnlyTheHandedObject) {
    auto list = std::make_shared<objects::OXIDATAIPC>();
    auto o = std::make_shared<objects::OXIOBJECT>();
    o->SETUPOBJECT("oxIHangerRef").SETUPPROPS();
    o->SETPROPVALUE(objects::OXI::KPROPCADHANDLE, "H7");
    list->ADDOBJECT(o);
    // The CAD selection names another hanger on purpose: reading the presets from there would show
    // "Wandstiel" instead of none.
    selection({raceway("A1", {{411, "5;0;0.000;0.000;1;9"}})});
    // The callback is registered before SHOW, which opens the dialog and returns when it has
    // ended.
    gui::test::onDialog("OXHANGERCSSDIALOG", [](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXHANGERCSSDIALOG&>(dlg);
        // The presets are the handed object's, not the CAD side's selection.
        EXPECT_EQ(selected(d, "LBHANGER"), "<ohne>");
        pick(d, "LBHANGER", "Pendel");
        pick(d, "LBBRACKET1", "Ausleger 500");
        set(d, "SLEHEIGHT1", "2.5");
        d.press("PBOK");
    });
    OXHANGERCSSDIALOG d(nullptr, false, list);
    // The result code is 2 until an OK succeeds and sets it to 0, so a caller that sees 2 must not
    // use the object as changed.
    ASSERT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(d.handedIn());
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_DOUBLE_EQ(d._XFMOUNTINGOFFSET, 0.1);
    // The height was left alone, so the hanger is linked to the preselected ceiling with key 000.
    // The shared pointer shows that the dialog changed the caller's object, not a copy.
    EXPECT_EQ(slotsOf(*o), (Strings{"4;0;0.000;0.000;2;000", "7;1;0.300;0.000;1;2.5", "", "", "", "", ""}));
    EXPECT_FALSE(stdfs::exists(dir_ / "temp/OXICAD.IPC"));
    // A handed-in object stays with the caller: the sub-dialog stores no slots, writes no exchange
    // file and requests no 3D update.
    EXPECT_TRUE(storedSlots("H7").empty());
    EXPECT_TRUE(vis3d_.empty());

    // Without a hanger the offset goes back to 0.
    gui::test::onDialog("OXHANGERCSSDIALOG", [](gui::Dialog& dlg) {
        auto& d = dynamic_cast<OXHANGERCSSDIALOG&>(dlg);
        // The second dialog works on the same list and so starts from what the first OK wrote.
        EXPECT_EQ(selected(d, "LBHANGER"), "Pendel");
        pick(d, "LBHANGER", "<ohne>");
        pick(d, "LBBRACKET1", "Ausleger 300");
        set(d, "SLEHEIGHT1", "2.5");
        d.press("PBOK");
    });
    OXHANGERCSSDIALOG again(nullptr, false, list);
    // A value the dialog would not set itself, so that the 0 afterwards must come from OK and not
    // from the initial state.
    again._XFMOUNTINGOFFSET = 7.0;
    again.SHOW();
    EXPECT_EQ(again._XFMOUNTINGOFFSET, 0.0);
    EXPECT_EQ(o->GETPROPVALUE(411), "");
}

TEST_F(HangerDialog, StartUpRegistersTheDialogForTheCadSide) {
    // Start-up code may already have registered the class. Removing it first makes sure that the
    // check below depends on installHangerDialogs alone.
    cadlink::unregisterDialogClass("OXHANGERCSSDIALOG");
    installHangerDialogs();
    EXPECT_TRUE(cadlink::dialogClassRegistered("OXHANGERCSSDIALOG"));
}

}  // namespace
}  // namespace tamo::raceways
