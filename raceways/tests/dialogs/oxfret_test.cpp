// The openings dialog over the placement library fixture: the dimension
// macro, the input check, service 767 (create) and 768 (edit) through the
// CAD simulator, with the chooser and the heights list as fakes.
#include "raceways/dialogs/oxfret.h"

#include <QApplication>
#include <QDialog>

#include "objects/oxidataipc.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "symbols/oxslsym.h"
#include "symbols/tests/placefixture.h"

namespace tamo::raceways {
namespace {

using symbols::testing::PlaceDialogFixture;
using Strings = std::vector<std::string>;

// Calls the expansion directly, without a dialog. The dimensions go in as the texts of the input
// fields, not as numbers.
TEST(OpeningMacro, ExpandsThePlaceholders) {
    struct Case {
        const char* macro;
        const char* x;
        const char* y;
        const char* z;
        const char* expected;
    };
    // The letter picks the dimension and the digit the decimals: 1 and 2 give that many, while 0
    // gives three, so ($X0) turns 0.6 into 0.600. A lower-case letter, the digit 3 or a missing
    // bracket makes no placeholder, and that text stays as it is. Outer spaces are dropped.
    const Case cases[] = {
        {"($X0)x($Y0)x($Z0)", "0.6", "0.4", "0.1", "0.600x0.400x0.100"},
        {"($X2)/($Y1)", "1.25", "0.5", "0.1", "1.25/0.5"},
        {"  Durchbruch  ", "1", "1", "1", "Durchbruch"},
        {"($x0) ($X3) ($X0", "1", "1", "1", "($x0) ($X3) ($X0"},
        {"Z=($Z0)", "1", "1", "", "Z=0.000"},
        {"($X0)-($X0)", "0.2", "1", "1", "0.200-0.200"},
        // Rounding half up, also where the binary value lies just below.
        {"($X1) ($Y2) ($Z0)", "0.25", "0.125", "0.0005", "0.3 0.13 0.001"},
        // The leading number counts; text without one is 0.
        {"($X0) ($Y0)", "1.5m", "abc", "", "1.500 0.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(expandOpeningMacro(c.macro, c.x, c.y, c.z), c.expected) << c.macro;
}

// Opens the dialog through the CAD simulator with both subdialogs replaced by fakes. A test sets
// the remembered symbol, the selection and the fakes' answers first and then calls open(), whose
// callback acts while the dialog is up.
class Openings : public PlaceDialogFixture {
protected:
    void SetUp() override {
        PlaceDialogFixture::SetUp();
        installOpeningDialogs();
        library();
        drawing();
        // An empty chooserAnswer_ plays a cancelled chooser with status 2; otherwise the fake
        // answers that symbol together with the fixed type 001002.
        app::registerLaterDialog("OXSLPICKDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            chooserArgs_.clear();
            // Logical arguments are noted as T or F, so the whole call can be compared as one list
            // of strings.
            for (const auto& a : args) chooserArgs_.push_back(a.isLogical() ? (a.logical() ? "T" : "F") : a.textOr());
            // Read while the chooser is being called, because the test needs the setting as the
            // chooser would find it, not as it stands after the dialog.
            chooserSawType_ = stored("SYMPOS_SUBTYPE_00201010001");
            app::DialogOutcome out;
            out.status = chooserAnswer_.empty() ? 2 : 0;
            if (!chooserAnswer_.empty()) {
                out.results["_XCOZ"] = Value(chooserAnswer_);
                out.results["_XCTYPEOZ"] = Value(std::string("001002"));
            }
            return out;
        });
        // Notes the height it is opened with and answers 2.750. The start value "?" marks a call
        // without arguments.
        app::registerLaterDialog("OXHEIGHTDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            heightAsked_ = args.empty() ? "?" : args[0].textOr();
            app::DialogOutcome out;
            out.status = 0;
            out.results["_XCHEIGHT"] = Value(std::string("2.750"));
            return out;
        });
    }
    void TearDown() override {
        // The fake captures the fixture, so it is removed while the fixture still exists.
        app::unregisterLaterDialog("OXHEIGHTDIALOG");
        cadlink::unregisterDialogClass("OXFRETDIALOG");
        PlaceDialogFixture::TearDown();
    }

    // The remembered symbol of the project and its type.
    void remember(const std::string& oz, const std::string& type = "001001") {
        // The dialog takes its symbol from these two settings when it opens, so this has to run
        // before open().
        settings_.SETDEFAULT("FRETCREATE_SYM", Value(oz));
        settings_.SETDEFAULT("FRETCREATE_SYM_TYPEOZ", Value(type));
    }
    // The cast to a reference throws std::bad_cast if another dialog is up, so a wrong dialog
    // can't pass unnoticed.
    static OXFRETDIALOG& fret(gui::Dialog& d) { return dynamic_cast<OXFRETDIALOG&>(d); }
    static std::string error(gui::Dialog& d) { return d.control("ERRMSG")->caption(); }

    // One selected opening as the CAD side writes it.
    static objects::OXIOBJECTPTR opening(const std::string& handle) {
        // The handle is the object's key and varies by caller; the rest is fixed. The third
        // coordinate, 1500, is the height the dialog shows as 1.500, and the Z text 0.25 appears
        // there as 0.250.
        auto o = std::make_shared<objects::OXIOBJECT>();
        o->SETUPOBJECT(std::string(objects::OXI::KOBJECTTYPESYM)).SETUPPROPS();
        o->SETPROPVALUE(objects::OXI::KPROPCADHANDLE, handle);
        o->SETPROPVALUE(objects::OXI::KPROPSYMOZ, "00201010001");
        o->SETPROPVALUE(objects::OXI::KPROPTYPE, "001001");
        o->SETPROPVALUE(objects::OXI::KPROPCADCOORD3D, "100,200,1500");
        o->SETPROPVALUE(objects::OXI::KPROPDIMENSIONMACRO, "($X2)/($Y2)");
        o->SETPROPVALUE(objects::OXI::KPROPDIMENSIONZ, "0.25");
        return o;
    }
    // Plays the CAD side: the objects' blocks are written one after another into the file the
    // dialog reads, in code page 1252. An empty list writes an empty file, which stands for no
    // selection. A failed ASSERT leaves just this helper, not the calling test.
    static void select(const std::vector<objects::OXIOBJECTPTR>& objects) {
        std::string text;
        for (const auto& o : objects) text += o->IPCBLOCK();
        ASSERT_TRUE(fs::writeFileAtomic(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(text, cp::CodePage::CP1252)));
        // Removes an earlier answer, so a file found here after the dialog was written by the
        // dialog under test.
        std::filesystem::remove(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD));
    }
    // Reads the objects the dialog returned to CAD. A missing file gives an empty list, which is
    // why the caller asserts the size before it uses an element.
    static std::vector<objects::OXIOBJECTPTR> handedBack() {
        std::vector<objects::OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD));
        if (bytes) objects::OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        return out;
    }
    // The lamp's insertion record on the chooser's first layer.
    Strings lampRecord(const std::string& type, const std::string& shortText) const {
        // The record follows the seven dialog values in the answer. Its seventh entry is the
        // symbol number, so that number stands at index 13 of all parameters (7 + 6).
        return {(dir_ / "data/SYMLIBS/002/LAMP1").string(),
                "1",
                "E-LICHT-SYM",
                "2",
                "1.5",
                "0.8",
                "00201010001",
                "0",
                type,
                shortText,
                "TYP",
                "0007E-LICHT-TXT",
                "Deckenleuchten",
                "Deckenleuchte",
                "NONE;NONE;A.IES",
                "2.40",
                "2"};
    }

    Strings chooserArgs_;
    // chooserAnswer_ is set by a test before the chooser opens; the other two are filled by the
    // fakes and checked afterwards.
    std::string chooserAnswer_, chooserSawType_, heightAsked_;
};

TEST_F(Openings, CheckInputRefusesTheFirstBadField) {
    remember("00201010001");
    struct Case {
        const char* field;
        const char* value;
        const char* message;  // empty: passes
    };
    // The limits themselves pass: 0.005 and 99.999 are accepted for X, 0.004 and 100 are not. X
    // may not be empty, while Z and the height may. A decimal comma and a value in feet and inches
    // are refused, and just the height may be negative.
    const Case cases[] = {
        {"SLEX", "0.004", "Ungültiger Wert (0.005 - 99.999)."},
        {"SLEX", "0.005", ""},
        {"SLEX", "99.999", ""},
        {"SLEX", "", "Ungültiger Wert (0.005 - 99.999)."},
        {"SLEY", "100", "Ungültiger Wert (0.005 - 99.999)."},
        {"SLEY", "1,5", "Ungültiger Wert (0.005 - 99.999)."},
        {"SLEZ", "", ""},
        {"SLEZ", "0", ""},
        {"SLEZ", "-0.001", "Ungültiger Wert (0 - 99.999)."},
        {"SLEHEIGHT", "-1.5", ""},
        {"SLEHEIGHT", "", ""},
        {"SLEHEIGHT", "-100", "Ungültiger Wert für Höhe (-99.999 - 99.999)."},
        {"SLEHEIGHT", "1'6\"", "Ungültiger Wert für Höhe (-99.999 - 99.999)."},
    };
    // Service 767 passes width, depth and height in thousandths of the unit shown, so 1250 appears
    // as 1.250.
    const auto a = open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [&](gui::Dialog& d) {
        QApplication::setActiveWindow(d.window());
        for (const Case& c : cases) {
            // All four fields go back to a valid value before one is changed, so the message can
            // come from nowhere but the field of this case.
            for (const char* f : {"SLEX", "SLEY", "SLEZ", "SLEHEIGHT"}) set(d, f, "1");
            set(d, c.field, c.value);
            EXPECT_EQ(fret(d).CHECKINPUT(), *c.message == 0) << c.field << "=" << c.value;
            // A passing case expects an empty line, so this also shows that a successful check
            // clears the message of the case before.
            EXPECT_EQ(error(d), c.message) << c.field << "=" << c.value;
            if (*c.message) {
                EXPECT_TRUE(d.control(c.field)->hasFocus()) << c.field;
            }
        }
        // The first failing field wins.
        set(d, "SLEX", "0");
        set(d, "SLEHEIGHT", "-100");
        EXPECT_FALSE(fret(d).CHECKINPUT());
        // Both X and the height are out of range here; the message is the one for X, because the
        // fields are checked in that order.
        EXPECT_EQ(error(d), "Ungültiger Wert (0.005 - 99.999).");
        // A refused OK keeps the dialog open with nothing stored.
        d.press("PBOK");
        EXPECT_FALSE(d.isEnded());
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    // "-" is what stored() gives for a setting that has not been written.
    EXPECT_EQ(stored("FRETCREATE_Z"), "-");
}

TEST_F(Openings, TestShowsTheMacroAndItsTextUntranslated) {
    remember("00201010001");
    open("OXFRETDIALOG", 767, {"600", "400", "0"}, [&](gui::Dialog& d) {
        set(d, "SLEMACRO", "  ($X0)x($Y0)x($Z0) ");
        // The answer is queued before the button is pressed, because the message box is modal and
        // would otherwise wait for a user.
        gui::test::queueAnswer(gui::IDOK);
        d.press("PBTESTMACRO");
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        const auto& box = gui::test::shownBoxes()[0];
        // The box shows the macro without its outer spaces and below it the expansion in quotes. Z
        // was not passed to the dialog, so its default 0.1 is used and appears as 0.100.
        EXPECT_EQ(box.text, "($X0)x($Y0)x($Z0)\r\n->\r\n\"0.600x0.400x0.100\"");
        EXPECT_NE(box.caption.find("Info"), std::string::npos);
        EXPECT_EQ(box.flags & (gui::MB_ICONINFORMATION | gui::MB_TASKMODAL),
                  gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        // A bad field shows its message instead of the box.
        set(d, "SLEX", "0.004");
        d.press("PBTESTMACRO");
        // The count is still 1, so the input check runs before the box and a bad X stops it.
        EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(error(d), "Ungültiger Wert (0.005 - 99.999).");
        EXPECT_FALSE(d.isEnded());
        d.press("PBCANCEL");
    });
}

TEST_F(Openings, CreateAnswersTheValuesAndTheInsertionRecord) {
    remember("00201010001");
    // Prepared ahead because OK itself asks for the layer; the answer has to be waiting when the
    // button is pressed.
    chooseFirstLayer();
    const auto a = open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLEX"), "1.250");
        EXPECT_EQ(text(d, "SLEY"), "0.400");
        // Z and the macro are not among the three parameters of service 767. They come from the
        // defaults, and the Z text is shown as it stands, without being filled up to three
        // decimals.
        EXPECT_EQ(text(d, "SLEZ"), "0.1");
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.500");
        EXPECT_EQ(text(d, "SLEMACRO"), "($X0)x($Y0)x($Z0)");
        EXPECT_EQ(text(d, "SLEDESCR"), "Deckenleuchte | AB");
        EXPECT_TRUE(enabled(d, "PBOK"));
        EXPECT_TRUE(enabled(d, "PBSYM"));
        EXPECT_TRUE(enabled(d, "SLEHEIGHT"));
        EXPECT_EQ(error(d), "");
        savePng(d, "OXFRETDIALOG");
        d.press("PBOK");
    });
    EXPECT_EQ(a.status, "JOB");
    // Seven values of the dialog come first: X, Y, Z, height, macro, expanded macro and an empty
    // text. The insertion record of the symbol follows directly.
    EXPECT_EQ(a.parameters, joined({"1.250", "0.400", "0.1", "2.500", "($X0)x($Y0)x($Z0)", "1.250x0.400x0.100", ""},
                                   lampRecord("001001", "AB")));
    EXPECT_EQ(stored("FRETCREATE_Z"), "0.1");
    EXPECT_EQ(stored("FRETCREATE_SYM"), "00201010001");
    EXPECT_EQ(stored("FRETCREATE_SYM_TYPEOZ"), "001001");
}

// An empty Z passes and goes out empty, while the macro reads it as 0.
TEST_F(Openings, EmptyZIsSentEmptyAndExpandsToZero) {
    remember("00201010001");
    chooseFirstLayer();
    const auto a = open("OXFRETDIALOG", 767, {"600", "400", "0"}, [&](gui::Dialog& d) {
        set(d, "SLEZ", "");
        set(d, "SLEMACRO", "($X0)x($Y0)x($Z0)");
        d.press("PBOK");
    });
    EXPECT_EQ(a.status, "JOB");
    ASSERT_GE(a.parameters.size(), 7u);
    // Compares the seven dialog values and leaves the insertion record aside. The third is empty
    // while the expanded macro ends in 0.000, and the passed height 0 goes out as 0.000.
    EXPECT_EQ(Strings(a.parameters.begin(), a.parameters.begin() + 7),
              (Strings{"0.600", "0.400", "", "0.000", "($X0)x($Y0)x($Z0)", "0.600x0.400x0.000", ""}));
}

TEST_F(Openings, CancelledLayerChoiceKeepsTheDialogOpen) {
    remember("00201010001");
    // Here the layer question is cancelled, so OK gets past the input check and stops at the
    // layer.
    chooseFirstLayer(false);
    int okPresses = 0;
    const auto a = open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [&](gui::Dialog& d) {
        set(d, "SLEZ", "0.3");
        d.press("PBOK");
        ++okPresses;
        EXPECT_FALSE(d.isEnded());
        // The new Z of 0.3 is not stored, so the defaults are written after the layer has been
        // chosen and not before.
        EXPECT_EQ(stored("FRETCREATE_Z"), "-");
        d.press("PBCANCEL");
    });
    // Proves that the callback ran. If the dialog had not opened, the expectations inside would
    // have been skipped without a failure.
    EXPECT_EQ(okPresses, 1);
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_EQ(stored("FRETCREATE_Z"), "-");
}

// The size question of a symbol inserted by size, cancelled: nothing goes
// out, nothing is stored, the dialog stays open.
TEST_F(Openings, CancelledSizeQuestionHandsOverNothing) {
    remember("00201010002", "0");
    // The layer question would succeed here, so the size question is what stops the OK.
    chooseFirstLayer();
    gui::test::onDialog("OXSLDIMDIALOG", [](gui::Dialog& dim) { dim.press("PBCANCEL"); });
    const auto a = open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [&](gui::Dialog& d) {
        d.press("PBOK");
        EXPECT_FALSE(d.isEnded());
        // Checked while the dialog is still open: the cancelled question must leave neither a JOB
        // status nor a half-filled answer behind.
        EXPECT_EQ(fret(d).statusToSend(), "CANCEL");
        EXPECT_TRUE(fret(d).resultsToSend().empty());
        EXPECT_EQ(stored("FRETCREATE_Z"), "-");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
}

TEST_F(Openings, WithoutSymbolOkStaysDisabled) {
    // Two ways to have no usable symbol: none remembered, and a number the library doesn't
    // contain. Both leave the description empty and OK disabled.
    for (const std::string oz : {"", "00299999999"}) {
        SCOPED_TRACE(oz);
        remember(oz);
        open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [&](gui::Dialog& d) {
            EXPECT_FALSE(enabled(d, "PBOK"));
            EXPECT_EQ(text(d, "SLEDESCR"), "");
            // A disabled button ignores the press, so the dialog must still be open afterwards.
            d.press("PBOK");
            EXPECT_FALSE(d.isEnded());
            d.press("PBCANCEL");
        });
    }
}

TEST_F(Openings, ChooserSymbolIsShownAndRemembered) {
    remember("00201010001");
    chooseFirstLayer();
    // The fake reads this when it is called, so it has to be set before PBSYM is pressed. Left
    // empty, the same press would be a cancel.
    chooserAnswer_ = "00201010004";
    const auto a = open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [&](gui::Dialog& d) {
        d.press("PBSYM");
        // The last argument is the symbol shown so far, which lets the chooser open on it.
        EXPECT_EQ(chooserArgs_, (Strings{"F", "030", "00201010001"}));
        // The type the chooser offers is the one shown before.
        EXPECT_EQ(chooserSawType_, "001001");
        EXPECT_EQ(fret(d).symbol()->_XCOZ, "00201010004");
        EXPECT_EQ(text(d, "SLEDESCR"), "Pendel | EB");
        // The heights list starts on the field and fills it.
        d.press("PBLEVEL");
        EXPECT_EQ(heightAsked_, "2.500");
        EXPECT_EQ(text(d, "SLEHEIGHT"), "2.750");
        d.press("PBOK");
    });
    EXPECT_EQ(a.status, "JOB");
    ASSERT_GE(a.parameters.size(), 14u);
    EXPECT_EQ(a.parameters[3], "2.750");
    // Index 13 is the symbol number in the insertion record, after the seven dialog values and six
    // entries of the record.
    EXPECT_EQ(a.parameters[13], "00201010004");
    EXPECT_EQ(stored("FRETCREATE_SYM"), "00201010004");
    // The type comes from the chooser's answer and replaces the remembered 001001. Symbol and type
    // have to be stored together, since the next opening reads both.
    EXPECT_EQ(stored("FRETCREATE_SYM_TYPEOZ"), "001002");
}

TEST_F(Openings, CancelledChooserChangesNothing) {
    remember("00201010001");
    open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [&](gui::Dialog& d) {
        // chooserAnswer_ is still empty, so the fake answers with status 2.
        d.press("PBSYM");
        EXPECT_EQ(fret(d).symbol()->_XCOZ, "00201010001");
        EXPECT_EQ(text(d, "SLEDESCR"), "Deckenleuchte | AB");
        d.press("PBCANCEL");
    });
}

// Service 767 needs three parameters; 768 needs two and exactly one selected opening. Where one of
// these is missing the dialog must not appear. The callbacks press Cancel just so that a dialog
// shown by mistake would not block the run.
TEST_F(Openings, NotShownWithoutWhatItNeeds) {
    remember("00201010001");
    // Too few parameters for the mode.
    auto a = open("OXFRETDIALOG", 767, {"1250", "400"}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(a.status, "CALL_INITIAL");
    // One opening is selected, which is what 768 asks for, so the single parameter is the reason
    // for the refusal.
    select({opening("1A")});
    a = open("OXFRETDIALOG", 768, {"1250"}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_EQ(shown_, 0);
    // Two selected openings.
    select({opening("1A"), opening("1B")});
    a = open("OXFRETDIALOG", 768, {"1250", "400"}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(a.status, "CALL_INITIAL");
    // The request is left as it was sent: the status stays CALL_INITIAL and the parameters are
    // unchanged, so CAD receives no answer from the dialog.
    EXPECT_EQ(a.parameters, (Strings{"1250", "400"}));
    // None.
    select({});
    a = open("OXFRETDIALOG", 768, {"1250", "400"}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_EQ(shown_, 0);
}

TEST_F(Openings, NotShownWithoutSettingsRecord) {
    remember("00201010001");
    // Closed after remember(), which still needs the settings. The three parameters are complete,
    // so the refusal comes from the closed documents.
    docs_->CLOSEDOCS();
    const auto a = open("OXFRETDIALOG", 767, {"1250", "400", "2500"}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(a.status, "CALL_INITIAL");
}

TEST_F(Openings, EditWritesTheObjectBackAndStoresTheDefaults) {
    // Deliberately another symbol and type than the selected opening has, so a dialog that took
    // the remembered ones would show a different description.
    remember("00201010004", "001002");
    select({opening("1A")});
    const auto a = open("OXFRETDIALOG", 768, {"600", "400"}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLEX"), "0.600");
        EXPECT_EQ(text(d, "SLEZ"), "0.250");
        EXPECT_EQ(text(d, "SLEMACRO"), "($X2)/($Y2)");
        // Taken from the object's third coordinate, 1500, because service 768 passes just X and Y.
        // In edit mode the height and the symbol can be seen but not changed.
        EXPECT_EQ(text(d, "SLEHEIGHT"), "1.500");
        EXPECT_FALSE(enabled(d, "SLEHEIGHT"));
        EXPECT_FALSE(enabled(d, "PBLEVEL"));
        EXPECT_FALSE(enabled(d, "PBSYM"));
        EXPECT_TRUE(enabled(d, "PBOK"));
        // The object's symbol and type, not the remembered ones.
        EXPECT_EQ(text(d, "SLEDESCR"), "Deckenleuchte | AB");
        set(d, "SLEZ", " 0.3 ");
        set(d, "SLEMACRO", " ($X0)x($Y0) ");
        // The tag refresh looks for the project's item table, which this
        // project has none of.
        gui::test::queueAnswer(gui::IDNO);
        d.press("PBOK");
        // The Z and macro texts go out as typed; the exchange file trims them.
        EXPECT_EQ(fret(d).resultsToSend(),
                  (Strings{"0.600", "0.400", " 0.3 ", "1.500", " ($X0)x($Y0) ", "0.600x0.400", ""}));
        EXPECT_TRUE(d.isEnded()) << error(d);
    });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, (Strings{"0.600", "0.400", "0.3", "1.500", "($X0)x($Y0)", "0.600x0.400", ""}));
    const auto back = handedBack();
    ASSERT_EQ(back.size(), 1u);
    // In the returned object 350 holds the macro, 351 its expansion and 352 the Z text, the first
    // and last without the outer spaces that were typed.
    EXPECT_EQ(back[0]->GETPROPVALUE(350), "($X0)x($Y0)");
    EXPECT_EQ(back[0]->GETPROPVALUE(351), "0.600x0.400");
    EXPECT_EQ(back[0]->GETPROPVALUE(352), "0.3");
    EXPECT_EQ(back[0]->GETPROPVALUE(objects::OXI::KPROPSYMOZ), "00201010001");
    auto saved = opening("1A");
    // Finds the record by the object's properties and leaves the table standing on it, which
    // READFROMDB() then depends on; hence the ASSERT. The read replaces the values opening()
    // filled in, so the checks see what was saved.
    ASSERT_TRUE(docs_->_XODOC->SEEKOBJECT(*saved));
    saved->READFROMDB(*docs_->_XODOC);
    EXPECT_EQ(saved->GETPROPVALUE(351), "0.600x0.400");
    EXPECT_EQ(saved->GETPROPVALUE(352), "0.3");
    // The next new opening starts from the edited values.
    EXPECT_EQ(stored("FRETCREATE_Z"), " 0.3 ");
    EXPECT_EQ(stored("FRETCREATE_MACRO"), " ($X0)x($Y0) ");
}

TEST_F(Openings, EditWithUnknownSymbolLeavesOnlyCancel) {
    auto o = opening("1A");
    // A number the library doesn't contain. Since the symbol button is disabled in edit mode, no
    // other symbol can be chosen to enable OK.
    o->SETPROPVALUE(objects::OXI::KPROPSYMOZ, "00299999999");
    select({o});
    const auto a = open("OXFRETDIALOG", 768, {"600", "400"}, [&](gui::Dialog& d) {
        EXPECT_FALSE(enabled(d, "PBOK"));
        EXPECT_FALSE(enabled(d, "PBSYM"));
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    // select() removed this file before the dialog opened, so its absence shows that Cancel hands
    // nothing back to CAD.
    EXPECT_FALSE(std::filesystem::exists(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD)));
}

}  // namespace
}  // namespace tamo::raceways
