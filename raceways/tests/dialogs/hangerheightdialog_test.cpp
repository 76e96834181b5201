// The hanger height dialog through the CAD simulator (service 778): the
// height of the first readable hanger, OK rewriting the anchor of every
// readable hanger and nothing else, and the refused heights.
#include "raceways/dialogs/oxhangerheightdialog.h"
#include "raceways/tests/hangersymfixture.h"

namespace tamo::raceways {
namespace {

namespace stdfs = std::filesystem;

// Each test lays out a selection, lets a work function drive the dialog inside open, and then
// checks three places: the exchange's status, the objects handed back, and the properties stored
// in the drawing. Checks on controls belong inside the work function, those on the answer after
// open has returned.
class HangerHeightDialog : public hangertest::HangerSymFixture {
protected:
    cadsim::Exchange open(std::function<void(OXHANGERHEIGHTDIALOG&)> work) {
        return openAs<OXHANGERHEIGHTDIALOG>(778, "OXHANGERHEIGHTDIALOG", std::move(work));
    }
    // Reads the dialog's own object list, where n counts from 1. A refused OK can so be shown to
    // have changed nothing in memory, not merely to have written nothing.
    static Strings inMemory(OXHANGERHEIGHTDIALOG& d, int n) {
        Strings out;
        for (int id = 411; id <= 414; ++id) out.push_back(d.objectList().GETOBJECTBYINDEX(n)->GETPROPVALUE(id));
        return out;
    }
    // A selection of every kind of hanger text.
    void mixedSelection() {
        // A hanger text reads hanger;alignment;X;Y;kind;height. Kind 1 carries the height itself,
        // kind 2 the key of a standard height. "7" and "1;2;0;0;1" are too short to read and
        // hanger 42 is unknown, so three texts count: S1's 411 and 413 and A1's 411. A1's 412 is
        // complete but sits on a raceway, where that slot is passed over.
        selection({symbol("S1", {{411, "1;1;0.100;0.200;1;2.5"}, {412, "7"}, {413, "2;3;0;0;2;001"}}),
                   raceway("A1", {{411, "3;0;0;0;2;002"}, {412, "1;1;0;0;1;9"}}),
                   symbol("S2", {{414, "42;1;0;0;1;1"}, {412, "1;2;0;0;1"}})});
    }
};

TEST_F(HangerHeightDialog, OpensOnTheHeightOfTheFirstReadableHanger) {
    struct Case {
        const char* why;
        std::vector<Props> objects;
        bool standard;
        std::string listed, edit;
    };
    // In the first case S2 is linked to 002, so a walk that let the last hanger win would open on
    // the standard heights. The second case passes over four texts before it reaches 003, which is
    // Trasse; had the raceway's 412 counted, the edit would show 4.4. In the third, key 099
    // matches no entry: the mode stays standard and the list falls back to its first entry.
    const std::vector<Case> cases = {
        {"absolute, shown as stored",
         {symbol("S1", {{411, "2;1;0;0;1;2.750"}}), symbol("S2", {{411, "1;1;0;0;2;002"}})},
         false,
         "Brüstung",
         "2.750"},
        // A raceway's 412 is never walked, nor a text that does not read.
        {"the only readable hanger in a second symbol's 412",
         {symbol("S1", {{411, "1;1;0;0;1"}, {412, "7"}}), raceway("A1", {{412, "1;1;0;0;1;4.4"}}),
          symbol("S2", {{411, "42;1;0;0;1;1"}, {412, "2;1;0;0;2;003"}})},
         true,
         "Trasse",
         ""},
        {"a linked height no longer listed", {symbol("S1", {{413, "2;1;0;0;2;099"}})}, true, "Brüstung", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        selection(c.objects);
        const auto answer = open([&](OXHANGERHEIGHTDIALOG& d) {
            EXPECT_EQ(d.caption(), "Abhängung / Höhe");
            EXPECT_TRUE(d.found());
            EXPECT_TRUE(enabled(d, "PBOK"));
            EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "Brüstung|Schalter|Trasse|Decke");
            EXPECT_EQ(checked(d, "RBSTDHEIGHT"), c.standard);
            EXPECT_EQ(checked(d, "RBFIXEDHEIGHT"), !c.standard);
            EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), c.listed);
            EXPECT_EQ(text(d, "SLEHEIGHT"), c.edit);
            EXPECT_EQ(enabled(d, "LBSTDHEIGHTS"), c.standard);
            EXPECT_EQ(enabled(d, "SLEHEIGHT"), !c.standard);
            EXPECT_EQ(enabled(d, "FTHEIGHT"), !c.standard);
            if (c.standard) savePng(d, "OXHANGERHEIGHTDIALOG");
            // Pressing the other radio button must swap the enabling, so the edit is now enabled
            // exactly where the dialog opened on a standard height.
            d.press(c.standard ? "RBFIXEDHEIGHT" : "RBSTDHEIGHT");
            EXPECT_EQ(enabled(d, "SLEHEIGHT"), c.standard);
            d.press("PBCANCEL");
        });
        EXPECT_EQ(answer.status, "CANCEL");
        EXPECT_FALSE(answerWritten());
    }
    // Opening the symbol hanger dialog leaves its defaults in this map even after a cancel. An
    // empty map here means that this dialog does not do even that.
    EXPECT_TRUE(defaults_.values.empty());
}

TEST_F(HangerHeightDialog, WithoutAReadableHangerOkStaysDisabled) {
    // The first selection has texts in every object but none that counts: one too short, one with
    // an unknown hanger, one in a raceway's 413. The second has no objects at all, and the dialog
    // is still shown.
    for (const auto& objects : {std::vector<Props>{symbol("S1", {{411, "1;1;0;0;1"}, {413, "42;1;0;0;1;1"}}),
                                                   raceway("A1", {{413, "1;1;0;0;1;1"}})},
                                std::vector<Props>{}}) {
        selection(objects);
        const auto answer = open([](OXHANGERHEIGHTDIALOG& d) {
            EXPECT_FALSE(d.found());
            EXPECT_FALSE(enabled(d, "PBOK"));
            EXPECT_TRUE(checked(d, "RBSTDHEIGHT"));
            EXPECT_EQ(selected(d, "LBSTDHEIGHTS"), "Brüstung");
            d.press("RBFIXEDHEIGHT");
            EXPECT_FALSE(enabled(d, "PBOK"));
            // Calls the handler directly, past the disabled button, since the handler has to
            // refuse on its own.
            d.PBOK();
            EXPECT_FALSE(d.isGone());
            d.press("PBCANCEL");
        });
        EXPECT_EQ(shown_, 1);
        EXPECT_EQ(answer.status, "CANCEL");
        EXPECT_FALSE(answerWritten());
    }
}

TEST_F(HangerHeightDialog, OkGivesEveryReadableHangerTheNewHeightAndKeepsTheRest) {
    mixedSelection();
    const auto answer = open([](OXHANGERHEIGHTDIALOG& d) {
        d.press("RBFIXEDHEIGHT");
        set(d, "SLEHEIGHT", "3.2");
        d.press("PBOK");
    });
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_TRUE(answer.parameters.empty());
    // Each row is the handle followed by 411 to 414. A rewritten text keeps its hanger, alignment
    // and distances, but the distances come out with three decimals: "2;3;0;0;2;001" becomes
    // "2;3;0.000;0.000;1;3.2". The texts left alone still show a bare 0, which proves they were
    // not written anew.
    const std::vector<Strings> expected{{"S1", "1;1;0.100;0.200;1;3.2", "7", "2;3;0.000;0.000;1;3.2", ""},
                                        {"A1", "3;0;0.000;0.000;1;3.2", "1;1;0;0;1;9", "", ""},
                                        {"S2", "", "1;2;0;0;1", "", "42;1;0;0;1;1"}};
    EXPECT_EQ(handedBackSym(), expected);
    for (const auto& e : expected) {
        // The drawing must hold the same four slots as the answer. The resize brings the stored
        // list to the length of the expected row without its handle.
        Strings stored = storedSlots(e[0]);
        stored.resize(4);
        EXPECT_EQ(stored, Strings(e.begin() + 1, e.end())) << e[0];
    }
    // No 3D records, nothing remembered.
    EXPECT_TRUE(vis3d_.empty());
    EXPECT_TRUE(defaults_.values.empty());
}

TEST_F(HangerHeightDialog, UntouchedOkAndTheCeiling) {
    // Untouched: every hanger gets the first one's height.
    selection({symbol("S1", {{411, "1;1;0;0;2;002"}, {412, "2;1;0;0;1;7.5"}}), raceway("A1", {{411, "3;0;0;0;1;2"}})});
    // S1's 411 is linked to 002, so the absolute heights 7.5 and 2 of the other two hangers both
    // turn into "2;002".
    open([](OXHANGERHEIGHTDIALOG& d) { d.press("PBOK"); });
    EXPECT_EQ(handedBackSym(), (std::vector<Strings>{{"S1", "1;1;0.000;0.000;2;002", "2;1;0.000;0.000;2;002", "", ""},
                                                     {"A1", "3;0;0.000;0.000;2;002", "", "", ""}}));
    selection({symbol("S1", {{411, "1;1;0;0;1;2.5"}, {414, "2;1;0;0;2;003"}})});
    open([](OXHANGERHEIGHTDIALOG& d) {
        // The dialog opens on the absolute 2.5, so the list has to be enabled before an entry is
        // picked. Decke is written as key 000, also over the 003 in slot 414.
        d.press("RBSTDHEIGHT");
        pick(d, "LBSTDHEIGHTS", "Decke");
        d.press("PBOK");
    });
    EXPECT_EQ(handedBackSym(),
              (std::vector<Strings>{{"S1", "1;1;0.000;0.000;2;000", "", "", "2;1;0.000;0.000;2;000"}}));
}

// An anchor that is no height would make every hanger of the selection unreadable.
TEST_F(HangerHeightDialog, AHeightThatIsNoNumberIsRefused) {
    ole_->_XLUS = true;  // the text as stored: feet and inches are no height here
    for (const std::string& height : {std::string(""), std::string(" "), std::string("abc"), std::string("1:6")}) {
        SCOPED_TRACE("'" + height + "'");
        mixedSelection();
        const auto answer = open([&](OXHANGERHEIGHTDIALOG& d) {
            // Taken before any control is touched, so that the comparison after the refusal covers
            // all four slots.
            const Strings before = inMemory(d, 1);
            d.press("RBFIXEDHEIGHT");
            set(d, "SLEHEIGHT", height);
            d.PBOK();
            EXPECT_FALSE(d.isGone());
            EXPECT_EQ(error(d), "Ungültiger Wert für Höhe");
            EXPECT_TRUE(focused(d, "SLEHEIGHT"));
            EXPECT_EQ(inMemory(d, 1), before);
            EXPECT_EQ(inMemory(d, 2)[0], "3;0;0;0;2;002");
            d.press("PBCANCEL");
        });
        EXPECT_EQ(answer.status, "CANCEL");
        EXPECT_FALSE(answerWritten());
        // Nothing may have reached the drawing either, not even the texts as they were.
        EXPECT_TRUE(storedSlots("S1").empty());
    }
}

TEST_F(HangerHeightDialog, EmptyStandardHeightListRefusesOk) {
    // The drawing is closed, its files are deleted and it is set up afresh, so that the heights it
    // kept cannot fill the list again. The rfind with position 0 tests for a name that starts with
    // the prefix.
    heights({});
    docs_->CLOSEDOCS();
    for (const auto& f : stdfs::directory_iterator(project()))
        if (f.path().filename().string().rfind("in-0001.", 0) == 0) stdfs::remove(f.path());
    drawing(false);
    // The hanger itself is readable, so the refusal below comes from the empty list and not from
    // the selection.
    selection({symbol("S1", {{411, "1;1;0;0;2;000"}})});
    open([](OXHANGERHEIGHTDIALOG& d) {
        EXPECT_EQ(items(d, "LBSTDHEIGHTS"), "");
        EXPECT_TRUE(checked(d, "RBSTDHEIGHT"));
        d.PBOK();
        EXPECT_FALSE(d.isGone());
        EXPECT_EQ(error(d), "Keine Auswahl.");
        d.press("PBCANCEL");
    });
    // Asked without an owner: no box about the missing settings.
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_FALSE(answerWritten());
}

}  // namespace
}  // namespace tamo::raceways
