// Circuit lines (service 811): the line kinds with their codes and arc
// angles, the styles of "CIRCUITING.INI", the edition's defaults, the input
// check and the 17 results.
#include "raceways/dialogs/circuiting.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

#include <QApplication>
#include <QDialog>

#include "raceways/tests/circuitingfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::CadFormTest;
using Strings = std::vector<std::string>;

// Sets up the style file of the private master-data folder and reads lists and buttons as plain
// values. The folder belongs to one test, so a test that writes no styles starts without a
// CIRCUITING.INI.
class CircuitLines : public CadFormTest {
protected:
    void styles(const std::string& text) { testsupport::writeAll(master_ / "CIRCUITING.INI", text); }
    // The two styles differ in colour, weight and line style, so the last three results show which
    // one was sent: "3", "2", "1" can only come from the second.
    void twoStyles() {
        styles(
            "[Styles]\r\nHowMany=2\r\nStyle1=Duenn\r\nStyle1_Color=1\r\nStyle1_Weight=0\r\nStyle1_LineStyle=0\r\n"
            "Style2=Dick rot\r\nStyle2_Color=3\r\nStyle2_Weight=2\r\nStyle2_LineStyle=1\r\n");
    }
    // List positions count from 1. Joining the texts with "|" lets one comparison cover the
    // number, order and wording of the entries.
    static std::string items(gui::Dialog& d, const std::string& name) {
        auto& c = d.get<gui::ComboBox>(name);
        std::string out;
        for (int n = 1; n <= c.itemCount(); ++n) out += (n > 1 ? "|" : "") + c.itemText(n);
        return out;
    }
    static bool checked(gui::Dialog& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }
};

TEST_F(CircuitLines, FreshProjectShowsTheDefaults) {
    twoStyles();
    // Nothing is stored yet, so GETDEFAULT hands back the default the dialog passes in; the values
    // below are the dialog's own.
    auto d = open<CIRCUITINGDIALOG>();
    EXPECT_EQ(items(*d, "CBMODE"),
              "Stromkreis / Boegen|Stromkreis / Linien|Stromkreis / diagonal|Stromkreis / individuelle Linien|"
              "Schalter, Homerun / Linien|Schalter, Homerun / Boegen");
    EXPECT_EQ(d->get<gui::ComboBox>("CBMODE").currentText(), "Stromkreis / Boegen");
    EXPECT_EQ(items(*d, "CBSTYLE"), "Duenn|Dick rot");
    EXPECT_EQ(d->get<gui::ComboBox>("CBSTYLE").currentItemNo(), 1);
    EXPECT_TRUE(checked(*d, "RBARCLEFT"));
    EXPECT_FALSE(checked(*d, "RBARCRIGHT"));
    EXPECT_EQ(text(*d, "SLEARCHEIGHT"), "0.25");
    EXPECT_EQ(text(*d, "SLEARROWLENGTH"), "0.3");
    EXPECT_EQ(text(*d, "SLEARROWWIDTH"), "0.1");
    std::string ticked;
    for (int n = 1; n <= 8; ++n)
        if (checked(*d, "CBCON" + std::to_string(n))) ticked += std::to_string(n);
    // The digits are the numbers of the ticked boxes: 2, 4, 6 and 8 start on, the odd ones off.
    EXPECT_EQ(ticked, "2468");
    EXPECT_TRUE(d->control("PBOK")->isEnabled());
    EXPECT_EQ(error(*d), "");
    png(*d, "CIRCUITINGDIALOG");
}

TEST_F(CircuitLines, UsEditionDefaultsAndFeetInchInput) {
    twoStyles();
    // Set before the dialog is opened, because the edition decides which defaults it shows. SetUp
    // turns it off again for each test.
    setup_->_XLUS = true;
    auto d = open<CIRCUITINGDIALOG>();
    EXPECT_EQ(text(*d, "SLEARCHEIGHT"), "1.0");
    EXPECT_EQ(text(*d, "SLEARROWLENGTH"), "1.0");
    EXPECT_EQ(text(*d, "SLEARROWWIDTH"), "0.5");
    set(*d, "SLEARCHEIGHT", "1:6");
    d->PBOK();
    ASSERT_TRUE(d->isEnded()) << error(*d);
    // The arc height goes out and into the store as typed, in feet and inches, not converted to a
    // decimal number.
    EXPECT_EQ(d->resultsToSend()[2], "1:6");
    EXPECT_EQ(stored("CIRC_ARCHEIGHT"), "1:6");
}

TEST_F(CircuitLines, LineKindsGiveTheirCodesAndArcAngles) {
    twoStyles();
    struct Case {
        int kind;
        bool left;
        const char* form;
        const char* connection;
        const char* angle;
    };
    // The kind is the position in CBMODE. Form and connection are only unique together: kinds 2
    // and 4 both give form 2 and differ in connection 2 or 3. The diagonal kind 3 turns by 45 or
    // -45, the others listed by 90 or 270.
    const Case cases[] = {
        {1, true, "1", "1", "90"}, {1, false, "1", "1", "270"}, {2, true, "2", "2", "90"},
        {3, true, "4", "1", "45"}, {3, false, "4", "1", "-45"}, {4, false, "2", "3", "270"},
        {5, true, "3", "3", "90"}, {6, false, "5", "3", "270"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.left ? " left" : " right"));
        auto d = open<CIRCUITINGDIALOG>();
        d->get<gui::ComboBox>("CBMODE").setCurrentItemNo(c.kind);
        d->get<gui::Button>(c.left ? "RBARCLEFT" : "RBARCRIGHT").setChecked(true);
        // Both buttons are set, so a case does not depend on one releasing the other or on the
        // side the previous round stored.
        d->get<gui::Button>(c.left ? "RBARCRIGHT" : "RBARCLEFT").setChecked(false);
        d->PBOK();
        ASSERT_TRUE(d->isEnded());
        const Strings& r = d->resultsToSend();
        // Fatal on purpose: the indexes below need a full list.
        ASSERT_EQ(r.size(), 17u);
        EXPECT_EQ(r[0], c.form);
        EXPECT_EQ(r[1], c.connection);
        EXPECT_EQ(r[3], c.angle);
        // The "#" shows that the kind is stored as a number, while the side is stored as a text.
        EXPECT_EQ(stored("CIRC_MODE"), "#" + std::to_string(c.kind));
        EXPECT_EQ(stored("CIRC_LEFT"), c.left ? "1" : "0");
    }
}

TEST_F(CircuitLines, OkAnswersSeventeenValuesAndStoresTheChoices) {
    twoStyles();
    auto d = open<CIRCUITINGDIALOG>();
    d->get<gui::ComboBox>("CBMODE").setCurrentItemNo(6);
    d->get<gui::ComboBox>("CBSTYLE").setCurrentItemNo(2);
    set(*d, "SLEARCHEIGHT", "0.5");
    set(*d, "SLEARROWLENGTH", "0.4");
    set(*d, "SLEARROWWIDTH", "0.2");
    d->get<gui::Button>("CBCON1").setChecked(true);
    d->get<gui::Button>("CBCON4").setChecked(false);
    d->PBOK();
    ASSERT_TRUE(d->isEnded());
    EXPECT_EQ(d->statusToSend(), "JOB");
    // Kind 6 gives "5" and "3", the untouched left side gives 90. Then come the eight connections:
    // the default 2, 4, 6, 8 plus 1 and without 4 leaves 1, 2, 6, 8, so 1 1 0 0 0 1 0 1. The
    // style's colour, weight and line style close the list.
    EXPECT_EQ(d->resultsToSend(),
              (Strings{"5", "3", "0.5", "90", "0.4", "0.2", "1", "1", "0", "0", "0", "1", "0", "1", "3", "2", "1"}));
    // The record keeps order and repeats, so this also proves that each key is written just once.
    EXPECT_EQ(defaults_.written, (Strings{"CIRC_MODE", "CIRC_STYLE", "CIRC_ARCHEIGHT", "CIRC_LEFT", "CIRC_ARROWLENGTH",
                                          "CIRC_ARROWWIDTH", "CIRC_CON1", "CIRC_CON2", "CIRC_CON3", "CIRC_CON4",
                                          "CIRC_CON5", "CIRC_CON6", "CIRC_CON7", "CIRC_CON8"}));
    EXPECT_EQ(stored("CIRC_STYLE"), "#2");
    EXPECT_EQ(stored("CIRC_CON1"), "1");
    EXPECT_EQ(stored("CIRC_CON4"), "0");

    // The next opening starts from them.
    auto again = open<CIRCUITINGDIALOG>();
    EXPECT_EQ(again->get<gui::ComboBox>("CBMODE").currentItemNo(), 6);
    EXPECT_EQ(again->get<gui::ComboBox>("CBSTYLE").currentText(), "Dick rot");
    EXPECT_EQ(text(*again, "SLEARCHEIGHT"), "0.5");
    EXPECT_TRUE(checked(*again, "CBCON1"));
    EXPECT_FALSE(checked(*again, "CBCON4"));
}

TEST_F(CircuitLines, CheckInputRangeAndOrder) {
    twoStyles();
    struct Case {
        const char* field;
        const char* value;
        bool passes;
    };
    // Both limits belong to the range: 0.01 and 10.0 pass, 0.009 and 10.01 do not. Blanks around a
    // number are accepted.
    const Case cases[] = {
        {"SLEARCHEIGHT", "0.01", true},     {"SLEARCHEIGHT", "10.0", true},    {"SLEARCHEIGHT", "0.009", false},
        {"SLEARCHEIGHT", "10.01", false},   {"SLEARCHEIGHT", "", false},       {"SLEARCHEIGHT", "abc", false},
        {"SLEARROWLENGTH", "0.009", false}, {"SLEARROWWIDTH", "10.01", false}, {"SLEARROWWIDTH", " 5 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        defaults_.written.clear();
        // A passing round stores its values, which would otherwise be the next round's defaults.
        defaults_.values.clear();
        auto d = open<CIRCUITINGDIALOG>();
        set(*d, c.field, c.value);
        d->show();
        // Qt gives the keyboard focus only to a widget in the active window; without this the
        // hasFocus check below could not hold.
        QApplication::setActiveWindow(d->window());
        EXPECT_EQ(d->CHECKINPUT(), c.passes);
        EXPECT_EQ(error(*d), c.passes ? "" : "Ungueltiger Wert (0.01 - 10.0)");
        if (!c.passes) {
            EXPECT_TRUE(d->control(c.field)->hasFocus());
        }
        d->PBOK();
        EXPECT_EQ(d->isEnded(), c.passes);
        if (!c.passes) {
            // The check comes before the first write, so a refused OK leaves no partly stored set.
            EXPECT_TRUE(defaults_.written.empty());
        }
    }
}

// A style named alone has its line attributes by level; the count ends
// before the first style the file does not name, with a message.
TEST_F(CircuitLines, MissingStyleKeysReadAsByLevelAndTheListEndsAtAMissingStyle) {
    styles("[Styles]\r\nHowMany=2\r\nStyle1=Nur Name\r\n");
    // The message comes up while the dialog is being opened, so its answer has to be queued first.
    gui::test::queueAnswer(gui::IDOK);
    auto d = open<CIRCUITINGDIALOG>();
    EXPECT_EQ(items(*d, "CBSTYLE"), "Nur Name");
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_NE(gui::test::shownBoxes().back().text.find(": [Styles] Style2"), std::string::npos)
        << gui::test::shownBoxes().back().text;
    d->get<gui::ComboBox>("CBSTYLE").setCurrentItemNo(1);
    d->PBOK();
    ASSERT_TRUE(d->isEnded());
    const Strings& r = d->resultsToSend();
    // Results 15 to 17 are the line attributes, here of a style that has only a name.
    EXPECT_EQ(Strings(r.begin() + 14, r.end()), (Strings{"ByLevel", "ByLevel", "ByLevel"}));
}

// Without styles there is nothing to send the line attributes of: OK stays off.
TEST_F(CircuitLines, WithoutStylesOkStaysDisabled) {
    for (const char* text : {"", "[Other]\r\nHowMany=3\r\n", "[Styles]\r\nHowMany=0\r\n"}) {
        SCOPED_TRACE(text);
        // A file is written only for a text with content, and it stays in the folder for the
        // following rounds.
        if (*text) styles(text);
        auto d = open<CIRCUITINGDIALOG>();
        EXPECT_EQ(d->get<gui::ComboBox>("CBSTYLE").itemCount(), 0);
        EXPECT_FALSE(d->control("PBOK")->isEnabled());
        // Called directly, past the disabled button: the method has to refuse by itself as well.
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
    }
}

// A stored number that names no entry any more selects the first.
TEST_F(CircuitLines, StoredChoiceOutOfRangeSelectsTheFirst) {
    twoStyles();
    // The mode list has six entries and the style list two, so 3 is valid for the mode only, 7
    // lies just past the mode list, and 0 and -1 lie before the first position.
    for (double n : {0.0, 3.0, 7.0, -1.0}) {
        defaults_.values["CIRC_MODE"] = Value(n);
        defaults_.values["CIRC_STYLE"] = Value(n);
        auto d = open<CIRCUITINGDIALOG>();
        EXPECT_EQ(d->get<gui::ComboBox>("CBMODE").currentItemNo(), n == 3.0 ? 3 : 1) << n;
        EXPECT_EQ(d->get<gui::ComboBox>("CBSTYLE").currentItemNo(), 1) << n;
    }
}

TEST_F(CircuitLines, CancelStoresNothing) {
    twoStyles();
    auto d = open<CIRCUITINGDIALOG>();
    d->PBCANCEL();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());
    EXPECT_TRUE(defaults_.written.empty());
}

}  // namespace
}  // namespace tamo::raceways
