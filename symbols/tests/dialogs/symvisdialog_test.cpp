// "Eigenschaften Visualisierung" driven like a user: type, sizes, areas,
// the clearance boxes, the checks of OK, Cancel, and the named dialog the
// symbol manager's symbol page opens.
#include <QApplication>
#include <QDialog>
#include <QDir>

#include <memory>
#include <string>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "symbols/dialogs/oxsymvisdialog.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsymvis.h"
#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

// Each test hands an OXSYMVIS body to the dialog, works the controls through the helpers below and
// compares the body's data and clearance strings afterwards. OK is what writes into the body; a
// refused OK leaves the dialog open with its reason in ERRMSG. The document manager and the symbol
// library factory are global, so they are installed before and removed after each test.
class SymVisDialogTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
    }
    void TearDown() override {
        // The manager was installed as a plain pointer while docs_ keeps the ownership. The global
        // pointer must be cleared before docs_ is reset, or it would point to a destroyed object.
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        LibraryTest::TearDown();
    }

    // Selects by the entry's stored value, not by its shown text, and then passes the selection
    // event to the dialog so that it reacts as to a user's choice. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    static void choose(gui::Dialog& d, const std::string& list, const std::string& value) {
        auto& c = d.get<gui::ComboBox>(list);
        ASSERT_TRUE(c.selectValue(value)) << list << " " << value;
        d.controlEvent(c, gui::Event::SelectionChanged);
    }
    // Entries count from 1. The texts are joined with "|", so one comparison covers their number,
    // order and wording.
    static std::string texts(gui::Dialog& d, const std::string& list) {
        auto& c = d.get<gui::ComboBox>(list);
        std::string out;
        for (int i = 1; i <= c.itemCount(); ++i) out += (i > 1 ? "|" : "") + c.itemText(i);
        return out;
    }
    static void set(gui::Dialog& d, const std::string& edit, const std::string& text) {
        d.get<gui::Edit>(edit).setText(text);
    }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static std::string error(gui::Dialog& d) { return d.get<gui::FixedText>("ERRMSG").caption(); }

    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
};

TEST_F(SymVisDialogTest, CaptionsAndAreasFollowTheType) {
    OXSYMVIS body(true, true);
    OXSYMVISDIALOG d(nullptr, false, body);
    // A cylinder needs only one horizontal size, the diameter. It is typed into the X field, and
    // the Y field loses its caption and is locked.
    choose(d, "CBTYPE", "CY");
    EXPECT_EQ(d.control("FTX")->caption(), app::_T("2r [m]:"));
    EXPECT_EQ(d.control("FTY")->caption(), "");
    EXPECT_FALSE(enabled(d, "SLEY"));
    EXPECT_TRUE(enabled(d, "SLEX"));
    EXPECT_EQ(d.control("FTZ")->caption(), app::_T("h [m]:"));
    EXPECT_EQ(texts(d, "CBINSMODE"), app::_T("oben") + "|" + app::_T("unten"));
    choose(d, "CBTYPE", "TU");
    EXPECT_EQ(d.control("FTZ")->caption(), app::_T("l [m]:"));
    EXPECT_EQ(texts(d, "CBINSMODE"), app::_T("vorne") + "|" + app::_T("hinten"));
    // Back to the cuboid: its first area again, whatever was chosen before.
    choose(d, "CBTYPE", "CU");
    // Area 5 is chosen on purpose and then left through another type. The "1" expected below shows
    // that a change of type does not bring the old choice back.
    choose(d, "CBINSMODE", "5");
    choose(d, "CBTYPE", "CY");
    choose(d, "CBTYPE", "CU");
    EXPECT_EQ(d.get<gui::ComboBox>("CBINSMODE").currentValue(), "1");
    EXPECT_EQ(d.control("FTX")->caption(), app::_T("X [m]:"));
    EXPECT_TRUE(enabled(d, "SLEY"));
    EXPECT_FALSE(enabled(d, "PBSYM"));
    choose(d, "CBTYPE", "SY");
    EXPECT_TRUE(enabled(d, "PBSYM"));
    EXPECT_FALSE(enabled(d, "SLEX"));
    EXPECT_FALSE(enabled(d, "CBINSMODE"));
    EXPECT_FALSE(enabled(d, "CBBOUNDINGBOX"));
}

TEST_F(SymVisDialogTest, ShowsTheDescription) {
    OXSYMVIS body(true, false);
    // The fields are type, X, Y, Z, area, two offsets and the flag of CBBOUNDINGBOX. Here 12.25 is
    // the height, shown as "12.250", and 4 is the area.
    body.READFROMDATASTRING("CU;0.5;0.3;12.25;4;0.1;0.2;0");
    // A clearance string holds the on/off flag, three offsets and three sizes. The index 2 means
    // the second box, whose fields end in an extra "1": SLEC1DELTAY1 belongs to box 2, SLEC1DELTAY
    // to box 1. So -0.2 appears in SLEC1DELTAY1.
    body.READFROMCLEARANCESTRING("1;0.1;-0.2;0;1;2;3", 2);
    body._XLCLEARLOCAL = true;
    OXSYMVISDIALOG d(nullptr, false, body, "3D-irgendwas");
    EXPECT_EQ(d.get<gui::ComboBox>("CBTYPE").currentValue(), "CU");
    EXPECT_EQ(d.get<gui::Edit>("SLEZ").text(), "12.250");
    EXPECT_EQ(d.get<gui::ComboBox>("CBINSMODE").currentValue(), "4");
    // The box is ticked although the elevation text is not exactly "3D".
    EXPECT_TRUE(d.get<gui::Button>("CB2DELEVATION").isChecked());
    EXPECT_TRUE(d.get<gui::Button>("CBCLEARLOCAL").isVisible());
    EXPECT_FALSE(d.get<gui::Button>("CBCLEAR1").isChecked());
    // A clearance that is switched off shows empty fields, not zeros.
    EXPECT_EQ(d.get<gui::Edit>("SLEC1DELTAX").text(), "");
    EXPECT_TRUE(d.get<gui::Button>("CBCLEAR2").isChecked());
    EXPECT_EQ(d.get<gui::Edit>("SLEC1DELTAY1").text(), "-0.200");
    EXPECT_TRUE(enabled(d, "SLEC1SIZEZ1"));
    EXPECT_FALSE(enabled(d, "SLEC1SIZEZ"));
}

TEST_F(SymVisDialogTest, FromSymbolStoresNoXY) {
    OXSYMVIS body(true, true);
    body.READFROMDATASTRING("CU;0.5;0.3;1.2;2;0.1;0.2;0");
    OXSYMVISDIALOG d(nullptr, false, body);
    // Ticking the flag locks X and Y but not the height. On OK, 0.5 and 0.3 become 0.000, the
    // height 1.2 stays, area 2 falls back to 1 and the last field turns to 1.
    d.press("CBBOUNDINGBOX");
    EXPECT_FALSE(enabled(d, "SLEX"));
    EXPECT_FALSE(enabled(d, "SLEY"));
    EXPECT_TRUE(enabled(d, "SLEZ"));
    d.press("PBOK");
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d.endCode(), 0);
    // The flag resets the area to the first one; the offsets stay.
    EXPECT_EQ(body.BUILDDATASTRING(true), "CU;0.000;0.000;1.200;1;0.100;0.200;1");
}

TEST_F(SymVisDialogTest, SymbolTypeNeedsASymbol) {
    OXSYMVIS body(true, true);
    OXSYMVISDIALOG d(nullptr, false, body);
    choose(d, "CBTYPE", "SY");
    d.press("PBOK");
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(error(d), app::_T("Es wurde keine Symbol gewählt.", "DIALOG_ERROR_PROMPT"));
    // The chooser's answer is taken.
    std::vector<Value> handed;
    // Stands in for the symbol chooser and records how it was opened. The lambda refers to a local
    // variable, so it has to be unregistered before the test ends.
    app::registerLaterDialog("OXSLPICKDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        handed = args;
        app::DialogOutcome out;
        out.status = 0;
        out.results["_XCOZ"] = Value("00201010001");
        return out;
    });
    d.press("PBSYM");
    app::unregisterLaterDialog("OXSLPICKDIALOG");
    ASSERT_EQ(handed.size(), 5u);
    // The fallback given to logicalOr is the opposite of the expected value, so an argument that
    // holds no logical value fails the check.
    EXPECT_EQ(handed[0].logicalOr(true), false);
    EXPECT_EQ(handed[2].textOr(), "");
    EXPECT_EQ(handed[3].logicalOr(false), true);
    d.press("PBOK");
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(body.BUILDDATASTRING(), "SY;00201010001");
}

TEST_F(SymVisDialogTest, RangesOfSizesAndOffsets) {
    // Sizes must lie between 0.001 and 99.999 and may not be empty. Offsets may run from -99.999
    // to 99.999 and may be left empty. The cases take both limits from inside and outside, in the
    // body's fields as well as in those of both clearance boxes.
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // nullptr: accepted
        const char* focus;
    } cases[] = {
        {"SLEX", "0", "Ungüliger Wert (0.001 - 99.999)", "SLEX"},
        {"SLEY", "100", "Ungüliger Wert (0.001 - 99.999)", "SLEY"},
        {"SLEZ", "", "Ungüliger Wert (0.001 - 99.999)", "SLEZ"},
        {"SLEX", "99.999", nullptr, nullptr},
        {"SLEC1DELTAX", "-99.999", nullptr, nullptr},
        {"SLEC1DELTAZ1", "-100", "Ungüliger Wert (-99.999 - 99.999)", "SLEC1DELTAZ1"},
        {"SLEC1DELTAY", "", nullptr, nullptr},
        {"SLEC1SIZEX1", "", "Ungüliger Wert (0.001 - 99.999)", "SLEC1SIZEX1"},
        {"SLEC1SIZEZ", "0", "Ungüliger Wert (0.001 - 99.999)", "SLEC1SIZEZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.typed);
        OXSYMVIS body(true, true);
        // Everything set here is valid and both boxes are switched on, so a refusal can come only
        // from the one field typed below.
        body.READFROMDATASTRING("CU;1;1;1;1;0;0;0");
        body.READFROMCLEARANCESTRING("1;0.5;0.5;0.5;1;1;1", 1);
        body.READFROMCLEARANCESTRING("1;0.5;0.5;0.5;1;1;1", 2);
        OXSYMVISDIALOG d(nullptr, false, body);
        // hasFocus() is true only in the active window, so the dialog must be shown and activated
        // before the focus is checked.
        d.show();
        QApplication::setActiveWindow(d.window());
        set(d, c.field, c.typed);
        d.press("PBOK");
        if (c.message) {
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(error(d), c.message);
            EXPECT_TRUE(d.control(c.focus)->hasFocus());
            // A refused OK writes nothing: the first box still has the values it was read with.
            EXPECT_EQ(body.BUILDCLEARANCESTRING(1), "1;0.5;0.5;0.5;1;1;1");
        } else {
            EXPECT_TRUE(d.isEnded());
            EXPECT_EQ(error(d), "");
        }
    }
    // An empty offset is stored as 0.
    OXSYMVIS body(true, true);
    body.READFROMCLEARANCESTRING("1;0.5;0.5;0.5;1;1;1", 1);
    body.READFROMDATASTRING("CU;1;1;1;1;0;0;0");
    OXSYMVISDIALOG d(nullptr, false, body);
    set(d, "SLEC1DELTAY", "");
    set(d, "SLEC1DELTAZ", "-99.999");
    d.press("PBOK");
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(body.BUILDCLEARANCESTRING(1), "1;0.5;0;-99.999;1;1;1");
}

TEST_F(SymVisDialogTest, LocalDefinitionSwitchesBothBoxes) {
    OXSYMVIS body(true, false);
    body.READFROMDATASTRING("CY;0.4;0;2;1;0;0;0");
    body.READFROMCLEARANCESTRING("1;0;0;0;1;1;1", 1);
    body.READFROMCLEARANCESTRING("1;0;0;0;2;2;2", 2);
    body._XLCLEARLOCAL = true;
    OXSYMVISDIALOG d(nullptr, false, body);
    // This click unticks the box. Both clearances are then switched off and locked, and OK stores
    // them as all zeros, whatever they held before.
    d.press("CBCLEARLOCAL");
    EXPECT_FALSE(d.get<gui::Button>("CBCLEAR1").isChecked());
    EXPECT_FALSE(enabled(d, "CBCLEAR1"));
    EXPECT_FALSE(enabled(d, "CBCLEAR2"));
    EXPECT_FALSE(enabled(d, "SLEC1SIZEX1"));
    d.press("PBOK");
    ASSERT_TRUE(d.isEnded());
    EXPECT_FALSE(body._XLCLEARLOCAL);
    EXPECT_EQ(body.BUILDCLEARANCESTRING(1), "0;0;0;0;0;0;0");
    EXPECT_EQ(body.BUILDCLEARANCESTRING(2), "0;0;0;0;0;0;0");
}

TEST_F(SymVisDialogTest, LibraryModeKeepsTheBoxesEditable) {
    // True as second argument selects library mode. The box for the local definition is then
    // hidden but stays ticked, and so the clearance boxes remain open for input.
    OXSYMVIS body(true, true);
    OXSYMVISDIALOG d(nullptr, false, body);
    EXPECT_FALSE(d.get<gui::Button>("CBCLEARLOCAL").isVisible());
    EXPECT_TRUE(d.get<gui::Button>("CBCLEARLOCAL").isChecked());
    EXPECT_TRUE(enabled(d, "CBCLEAR1"));
    EXPECT_TRUE(enabled(d, "CBCLEAR2"));
    // Entries count from 1, so 0 means not found: the type LI is not offered in library mode.
    EXPECT_EQ(d.get<gui::ComboBox>("CBTYPE").findValue("LI"), 0);
}

TEST_F(SymVisDialogTest, BodilessTypesStoreNoSizes) {
    for (const char* type : {"NO", "LI", "SY"}) {
        SCOPED_TRACE(type);
        OXSYMVIS body(true, false);
        // The body starts with sizes, an area and the flag all set, so each zero checked below is
        // a real change.
        body.READFROMDATASTRING("CU;1;2;3;4;0;0;1");
        // The symbol number is set for all three types. SY needs it to pass OK and keeps it, while
        // NO and LI must drop it.
        body._XCSYMOZ = "00201010001";
        OXSYMVISDIALOG d(nullptr, false, body);
        choose(d, "CBTYPE", type);
        d.press("PBOK");
        ASSERT_TRUE(d.isEnded());
        EXPECT_EQ(body._XCTYPE, type);
        EXPECT_EQ(body._XFX, 0);
        EXPECT_EQ(body._XFY, 0);
        EXPECT_EQ(body._XFZ, 0);
        EXPECT_EQ(body._XSIINSAREA, 0);
        EXPECT_FALSE(body._XLBOUNDINGBOX);
        EXPECT_EQ(body._XCSYMOZ, std::string(type) == "SY" ? "00201010001" : "");
    }
}

TEST_F(SymVisDialogTest, ClearanceTooLongForTheLibraryIsRefused) {
    // "1;-99.999;-99.999;-99.999;99.999;99.999;99.999" has 47 characters.
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library);
        // The same input runs in both modes, because the limit of 40 characters applies to the
        // library only.
        OXSYMVIS body(true, library);
        body.READFROMCLEARANCESTRING("1;0;0;0;1;1;1", 2);
        body._XLCLEARLOCAL = true;
        OXSYMVISDIALOG d(nullptr, false, body);
        d.show();
        QApplication::setActiveWindow(d.window());
        for (const char* f : {"SLEC1DELTAX1", "SLEC1DELTAY1", "SLEC1DELTAZ1"}) set(d, f, "-99.999");
        // Each value is the widest one its field accepts and would pass on its own. Only the
        // joined string is too long for the library.
        for (const char* f : {"SLEC1SIZEX1", "SLEC1SIZEY1", "SLEC1SIZEZ1"}) set(d, f, "99.999");
        d.press("PBOK");
        if (library) {
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(error(d), app::_T("Reservierter Bereich zu groß für Symbol-Bibliothek (max. 40 Zeichen).",
                                        "DIALOG_ERROR_PROMPT"));
            // The complaint concerns the second box as a whole, and the focus goes to its first
            // size field.
            EXPECT_TRUE(d.control("SLEC1SIZEX1")->hasFocus());
            EXPECT_EQ(body.BUILDCLEARANCESTRING(2), "1;0;0;0;1;1;1");
        } else {
            ASSERT_TRUE(d.isEnded());
            EXPECT_EQ(body.BUILDCLEARANCESTRING(2), "1;-99.999;-99.999;-99.999;99.999;99.999;99.999");
        }
    }
}

TEST_F(SymVisDialogTest, CancelChangesNothing) {
    OXSYMVIS body(true, true);
    body.READFROMDATASTRING("CU;0.5;0.3;1.2;2;0;0;0");
    OXSYMVISDIALOG d(nullptr, false, body, "3D");
    choose(d, "CBTYPE", "TU");
    d.press("CB2DELEVATION");
    d.press("PBCANCEL");
    ASSERT_TRUE(d.isEnded());
    // OK ends with 0, so a caller can tell Cancel by any other code.
    EXPECT_NE(d.endCode(), 0);
    EXPECT_EQ(body.BUILDDATASTRING(true), "CU;0.500;0.300;1.200;2;0.000;0.000;0");
    // The elevation text is empty here although the dialog was opened with "3D". A caller has to
    // look at the end code before using it.
    EXPECT_EQ(d._XCELEVATION, "");
}

// The named dialog as the symbol page opens it.
TEST_F(SymVisDialogTest, OpenedByNameAnswersTheTexts) {
    installSymVisDialog();
    std::string shownType;
    // The handler must be in place before the dialog is opened, since it runs while
    // showLaterDialog is still busy. It copies the shown type into a variable of the test, because
    // the dialog is out of reach afterwards.
    gui::test::onDialog("OXSYMVISDIALOG", [&](gui::Dialog& d) {
        shownType = d.get<gui::ComboBox>("CBTYPE").currentValue();
        d.get<gui::Edit>("SLEC1SIZEZ").setText("2.5");
        d.press("CB2DELEVATION");
        const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
        QDir().mkpath(QString::fromStdString(dir));
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/OXSYMVISWIN.png"));
        d.press("PBOK");
    });
    // The last four arguments are the body, the two clearances and the elevation text, and they
    // come back as VIS, CLEAR1, CLEAR2 and _XCELEVATION.
    const auto out = app::showLaterDialog(
        "OXSYMVISDIALOG", {},
        {Value(false), Value("TU;0.2;0;3;4;0;0;0"), Value("1;0;0;0;1;1;1"), Value(""), Value("")});
    // Unregistered before the ASSERT, so that a failure does not leave the dialog registered for
    // the next test.
    app::unregisterLaterDialog("OXSYMVISDIALOG");
    ASSERT_TRUE(out);
    EXPECT_EQ(shownType, "TU");
    EXPECT_EQ(out->status, 0);
    // Body sizes come back with three decimals, except the Y a tube has no use for, which is a
    // plain 0. Clearance values are not padded: the typed 2.5 stays "2.5".
    EXPECT_EQ(out->results.at("VIS").textOr(), "TU;0.200;0;3.000;4;0.000;0.000;0");
    EXPECT_EQ(out->results.at("CLEAR1").textOr(), "1;0;0;0;1;1;2.5");
    // The empty text handed in for the second box comes back as a full string that is switched
    // off.
    EXPECT_EQ(out->results.at("CLEAR2").textOr(), "0;0;0;0;0;0;0");
    EXPECT_EQ(out->results.at("_XCELEVATION").textOr(), "3D");
}

}  // namespace
}  // namespace tamo::symbols::testing
