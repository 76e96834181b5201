// The two detector dialogs after NFPA 72: the demand of one room and the
// coverage rectangle of the selected detectors.
#include "building/nfpadialogs.h"

#include <algorithm>

#include "app/values/inputcheck.h"
#include "building/tests/firedetectorfixture.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::building {
namespace {

using namespace fdtest;

// Adds what the tests of both dialogs share: reading the message line, filling fields, answering
// the layer choice and reading a stored default back as text.
class NfpaDialogTest : public FireDetectorDialogTest {
protected:
    std::string error(gui::Dialog& d) { return d.get<gui::Control>("ERRMSG").caption(); }
    bool enabled(gui::Dialog& d, const char* name) { return d.get<gui::Button>(name).isEnabled(); }
    void type(gui::Dialog& d, const char* name, const std::string& v) { d.get<gui::Edit>(name).setCaption(v); }
    void pickFirstLayer() {
        // The layer dialog opens while PBOK is being handled, so this answer has to be registered
        // before the press.
        gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) {
            d.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
            d.press("PBOK");
        });
    }
    // Text comes back unchanged, while a number is cut to its integer part: a mode of 3.0 reads
    // "3", and a height of 3.0 left as a number would read "3" too, so an expected "3.00" also
    // proves that text was stored. A missing key and an empty text both give "".
    std::string stored(const std::string& key) {
        const Value v = setup_->_XODEFAULTS->GETDEFAULT(key, Value());
        return v.isText() ? v.text() : v.isNumber() ? std::to_string(static_cast<int>(v.number())) : "";
    }
};

TEST_F(NfpaDialogTest, DemandOpensOnTheStoredDefaults) {
    // First use: height "0.0" computes nothing and shows nothing.
    request("CALL_INITIAL", 4.5, 12.346);
    // With a symbol in place, the disabled OK button below is due to the missing result and not to
    // a missing symbol.
    store("VDSB_SYM", Value(std::string("00201010001")));
    NFPADIALOG first(nullptr, true);
    ASSERT_NE(first._XSIRC, -1);
    EXPECT_EQ(text(first, "SLEX"), "4.50");
    EXPECT_EQ(text(first, "SLEY"), "12.35");
    EXPECT_EQ(text(first, "SLEHEIGHT"), "0.0");
    EXPECT_EQ(text(first, "SLELISTEDSPACING"), "9.1");
    EXPECT_EQ(text(first, "SLERESULT"), "");
    // The engine by itself reports an undefined room height for 0; on opening, the dialog keeps
    // quiet about it.
    EXPECT_EQ(error(first), "");
    EXPECT_TRUE(on(first, "RBSQUARE"));
    EXPECT_FALSE(enabled(first, "PBOK"));
    EXPECT_FALSE(enabled(first, "PBCADPREVIEW"));
    // The answer file says CANCEL while the dialog is still open, so an ending without a result
    // reads as a cancel.
    EXPECT_EQ(fddText(sfs::path(project()) / "VDSB.CAD"), "CANCEL\r\n");
    EXPECT_EQ(first.statusToSend(), "CANCEL");

    // A mode the German dialog stored presses neither button and stays stored;
    // a height stored as a number shows as its text.
    store("VDSB_CALCMODE", Value(3.0));
    store("VDSB_HEIGHT", Value(3.0));
    request("CALL_INITIAL", 20, 5);
    NFPADIALOG corridor(nullptr, true);
    EXPECT_EQ(text(corridor, "SLEHEIGHT"), "3.00");
    EXPECT_FALSE(on(corridor, "RBSQUARE"));
    EXPECT_FALSE(on(corridor, "RBOPTIMIZE"));
    // With neither method pressed the square layout is shown; the optimised one for this room
    // would be 2x1.
    EXPECT_EQ(text(corridor, "SLERESULT"), "3x1");
    EXPECT_TRUE(enabled(corridor, "PBOK"));
    // Called directly instead of through OK. As no button is pressed there is no new mode to
    // write, and the 3 has to survive.
    corridor.SAVESETTINGS();
    EXPECT_EQ(stored("VDSB_CALCMODE"), "3");
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/NFPAWIN.png";
    // The folder must exist before savePng writes into it. The picture is not compared with
    // anything; only the writing is checked.
    sfs::create_directories(sfs::path(png).parent_path());
    EXPECT_TRUE(corridor.savePng(png));
}

// The chooser's symbol replaces the one shown; a chooser cancelled leaves it.
TEST_F(NfpaDialogTest, ChosenSymbolReplacesTheShownOne) {
    // Both cases return the same symbol and differ in the status alone, so the second shows that a
    // status of 2 makes the dialog ignore the result it was given.
    struct Case {
        int status;
        const char* oz;
        const char* shown;
    } cases[] = {{0, "00201010002", "Lichtband"}, {2, "00201010002", "Deckenleuchte"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        store("VDSB_HEIGHT", Value(3.0));
        store("VDSB_SYM", Value(std::string("00201010001")));
        request("CALL_INITIAL", 20, 5);
        NFPADIALOG dlg(nullptr, true);
        ASSERT_TRUE(dlg.symbol());
        app::registerLaterDialog("OXSLPICKDIALOG", [&c](app::WindowHandle, const std::vector<Value>& args) {
            // The third argument is the symbol shown at the moment, which lets the chooser start
            // from it.
            EXPECT_EQ(args.at(2).text(), "00201010001");
            app::DialogOutcome out;
            out.status = static_cast<std::int16_t>(c.status);
            out.results["_XCOZ"] = Value(std::string(c.oz));
            return out;
        });
        dlg.PBSYM();
        ASSERT_TRUE(dlg.symbol());
        EXPECT_EQ(dlg.symbol()->_XCDESCR, c.shown);
        EXPECT_TRUE(enabled(dlg, "PBOK"));
    }
}

TEST_F(NfpaDialogTest, DemandCalculation) {
    store("VDSB_HEIGHT", Value(std::string("3.0")));
    // The outline (20 by 4 m) differs from the extents: the area is the outline's.
    const auto p = [](double x, double y) { return tamo::common::OXGPOINT3D(x, y).ASSTRING(); };
    // Written out by hand because request() derives the outline from the extents, and here the two
    // must differ. The count uses the depth of 5, the area the outline's depth of 4.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL",
                                       {"20", "5", "010101", p(0, 0), p(20000, 0), p(20000, 4000), p(0, 4000)}));
    NFPADIALOG dlg(nullptr, true);
    EXPECT_EQ(text(dlg, "SLERESULT"), "3x1");
    EXPECT_EQ(text(dlg, "SLEAREA"), "80.00");
    EXPECT_EQ(text(dlg, "SLEDETECTORAREA"), "82.81");
    EXPECT_EQ(text(dlg, "SLEREDUCE"), "1.00");
    EXPECT_EQ(text(dlg, "SLEDETECTORAREAREDUCED"), "82.81");
    dlg.get<gui::Button>("RBOPTIMIZE").setChecked(true);
    dlg.press("PBCALC");
    EXPECT_EQ(text(dlg, "SLERESULT"), "2x1");

    // One case for each kind of bad input: empty, zero, not a number and too large.
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    } cases[] = {{"SLEX", "", "Ungültiger Wert für Länge"},
                 {"SLEY", "0", "Ungültiger Wert für Breite"},
                 {"SLEHEIGHT", "abc", "Ungültiger Wert für Höhe"},
                 {"SLELISTEDSPACING", "10000", "Ungültiger Wert für Abdeckungsbereich."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string before = text(dlg, c.field);
        type(dlg, c.field, c.value);
        EXPECT_FALSE(dlg.PBCALC());
        EXPECT_EQ(error(dlg), c.message);
        // A failed input check keeps the results on screen.
        EXPECT_EQ(text(dlg, "SLERESULT"), "2x1");
        // Put back so that the next case can fail on its own field only; the dialog names one
        // field at a time.
        type(dlg, c.field, before);
    }
    // A height above every band blanks the results.
    type(dlg, "SLEHEIGHT", "9.15");
    // 9.15 is a proper number, so it passes the input check and fails in the engine's height
    // lookup. That is why the results vanish here, while the four cases above leave them standing.
    EXPECT_FALSE(dlg.PBCALC());
    EXPECT_EQ(error(dlg), "Undefinierte Raumhöhe.");
    EXPECT_EQ(text(dlg, "SLERESULT"), "");
    EXPECT_FALSE(enabled(dlg, "PBOK"));
}

TEST_F(NfpaDialogTest, DemandHandOff) {
    store("VDSB_HEIGHT", Value(std::string("3.0")));
    store("VDSB_SYM", Value(std::string("00201010001")));
    store("VDSB_CALCMODE", Value(1.0));
    request("CALL_INITIAL", 20, 5);
    NFPADIALOG dlg(nullptr, true);
    ASSERT_TRUE(dlg.symbol());
    pickFirstLayer();
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "TERMINATE");
    const auto& r = dlg.resultsToSend();
    ASSERT_GT(r.size(), 8u);
    // The second and third values are the counts in X and Y, the sixth and seventh the sides, the
    // eighth the height. The height goes out as the field shows it, 3.0, although it is stored as
    // 3.00 below.
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 8),
              (std::vector<std::string>{"1", "3", "1", "5", "5", "9.10", "9.10", "3.0"}));
    // Searched for anywhere in the results, so the test does not fix the position of the symbol.
    EXPECT_NE(std::find(r.begin(), r.end(), "00201010001"), r.end());
    EXPECT_EQ(std::find(r.begin(), r.end(), "3DSYMBOL"), r.end());
    EXPECT_EQ(stored("VDSB_HEIGHT"), "3.00");
    EXPECT_EQ(stored("VDSB_CALCMODE"), "1");

    // The layer pick cancelled: OK still ends the request, with nothing to place.
    request("CALL_INITIAL", 20, 5);
    NFPADIALOG cancelled(nullptr, true);
    // Replaces the answer given by pickFirstLayer, so that this press of OK meets a cancelled
    // choice.
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    cancelled.press("PBOK");
    ASSERT_TRUE(cancelled.isEnded());
    EXPECT_EQ(cancelled.statusToSend(), "TERMINATE");
    EXPECT_TRUE(cancelled.resultsToSend().empty());

    // A preview without the preview layer keeps "CANCEL".
    request("CALL_INITIAL", 20, 5);
    NFPADIALOG preview(nullptr, true);
    // Nothing here has called addPreviewLayer, so the press runs into a message box. Its answer
    // must be queued beforehand, because the press does not return until the box is closed.
    gt::queueAnswer(gui::IDOK);
    preview.press("PBCADPREVIEW");
    ASSERT_TRUE(preview.isEnded());
    EXPECT_EQ(preview.statusToSend(), "CANCEL");
    EXPECT_TRUE(preview.resultsToSend().empty());
}

// The fields and the method changed on screen are what OK stores, places and
// shows again on the next opening.
TEST_F(NfpaDialogTest, DemandOkStoresTheChangedFieldsAndMethod) {
    // The stored mode (1 square, 2 optimised) is in each case the opposite of the button pressed,
    // so a dialog that merely wrote back what it had read would fail.
    struct Case {
        double storedMode;
        const char* press;
        const char* spacing;
        std::string mode, result;
        std::vector<std::string> placed;
        double width = 20, depth = 5;
    };
    // Traced for the first case: spacing 9.0 gives a largest side of 12.611957 * 9.0 / 9.1 =
    // 12.473. Eleven steps of 0.1 down, X is 11.37 and Y the root of 12.473² - 11.373², 5.12,
    // which covers the depth of 5; with ten steps Y would be 4.89 and fall short. 20 / 11.37
    // rounds up to 2, hence 2x1.
    const Case cases[] = {
        {1.0, "RBOPTIMIZE", "9.0", "2", "2x1", {"1", "2", "1", "5", "5", "11.37", "5.12", "2.5"}},
        {2.0, "RBSQUARE", "9.1", "1", "3x1", {"1", "3", "1", "5", "5", "9.10", "9.10", "2.5"}},
        // A deeper room, where the optimised rows differ from the square ones.
        {1.0, "RBOPTIMIZE", "9.0", "2", "2x2", {"1", "2", "2", "5", "5", "7.37", "10.06", "2.5"}, 12, 20},
        {2.0, "RBSQUARE", "9.0", "1", "2x3", {"1", "2", "3", "5", "5", "9.00", "9.00", "2.5"}, 12, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        store("VDSB_HEIGHT", Value(std::string("3.0")));
        store("VDSB_LISTEDSPACING", Value(std::string("9.1")));
        store("VDSB_SYM", Value(std::string("00201010001")));
        store("VDSB_CALCMODE", Value(c.storedMode));
        request("CALL_INITIAL", c.width, c.depth);
        {
            NFPADIALOG dlg(nullptr, true);
            ASSERT_TRUE(dlg.symbol());
            type(dlg, "SLEHEIGHT", "2.5");
            type(dlg, "SLELISTEDSPACING", c.spacing);
            dlg.get<gui::Button>(c.press).setChecked(true);
            pickFirstLayer();
            // PBCALC is not pressed after the edits, so the values handed over must follow the
            // fields and the method without it.
            dlg.press("PBOK");
            ASSERT_TRUE(dlg.isEnded());
            EXPECT_EQ(text(dlg, "SLERESULT"), c.result);
            const auto& r = dlg.resultsToSend();
            ASSERT_GT(r.size(), 8u);
            EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 8), c.placed);
        }
        EXPECT_EQ(stored("VDSB_CALCMODE"), c.mode);
        EXPECT_EQ(stored("VDSB_HEIGHT"), "2.50");
        // The spacing is stored exactly as typed, while the height typed as 2.5 is brought to two
        // decimals.
        EXPECT_EQ(stored("VDSB_LISTEDSPACING"), c.spacing);
        EXPECT_EQ(stored("VDSB_SYM"), "00201010001");
        // The first dialog is destroyed by now, so what the second one shows can only come from
        // the new request and the stored defaults.
        request("CALL_INITIAL", c.width, c.depth);
        NFPADIALOG again(nullptr, true);
        EXPECT_TRUE(on(again, c.press));
        EXPECT_EQ(text(again, "SLEHEIGHT"), "2.50");
        EXPECT_EQ(text(again, "SLELISTEDSPACING"), c.spacing);
        EXPECT_EQ(text(again, "SLERESULT"), c.result);
    }
}

// ---------------------------------------------------------------- coverage rectangle

class NfpaCoverageTest : public NfpaDialogTest {
protected:
    // Plays the CAD side: two selected symbols with the same symbol number and different handles
    // lie in the exchange file before a dialog is constructed, because the dialog loads its
    // objects from there. The request itself carries no parameters, as this dialog works on the
    // selection and not on a room.
    void SetUp() override {
        NfpaDialogTest::SetUp();
        std::string block;
        for (const char* handle : {"1A", "1B"}) {
            auto o = std::make_shared<OXIOBJECT>();
            o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
            o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
            o->SETPROPVALUE(OXI::KPROPSYMOZ, "00201010001");
            block += o->IPCBLOCK();
        }
        // The exchange files are in code page 1252; handedOver decodes the dialog's answer the
        // same way.
        ASSERT_TRUE(fs::writeFileAtomic(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(block, cp::CodePage::CP1252)));
        store("VDSB_HEIGHT", Value(std::string("3.0")));
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
    }
    // The dialog raises the process-wide number of decimals to 10. Resetting it here keeps a test
    // that stops on a failed ASSERT from passing the 10 on to the next one.
    void TearDown() override {
        num::setDefaultDecimals(2);
        NfpaDialogTest::TearDown();
    }
    // A Y the dialog would never compute is refused at OK, the objects untouched; then OK.
    void okAfterPreview(NFPASPECDIALOG& dlg) {
        // Not a number, below the smallest side, zero and negative. The limits in the message are
        // the engine's 0.5 and its largest side to five decimals.
        for (const char* y : {"abc", "0.3", "0", "-1"}) {
            SCOPED_TRACE(y);
            type(dlg, "SLEY", y);
            dlg.press("PBOK");
            EXPECT_FALSE(dlg.isEnded());
            EXPECT_EQ(error(dlg), "Ungültiger Wert für Y (0.5 - 12.61196)");
            EXPECT_TRUE(handedOver().empty());
        }
        type(dlg, "SLEY", "9.10");
        // The value stays the same but is now written with two decimals; PreviewAndOk expects
        // exactly this text in the stored default.
        type(dlg, "SLELISTEDSPACING", "9.10");
        dlg.press("PBOK");
    }
    // Returns the X and Y sides of the objects the dialog has written for the CAD side, in file
    // order. A missing file gives an empty list, which is how a refused OK shows that it wrote
    // nothing.
    static std::vector<std::pair<std::string, std::string>> handedOver() {
        std::vector<OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD));
        if (bytes) OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        std::vector<std::pair<std::string, std::string>> sides;
        sides.reserve(out.size());
        for (const auto& o : out) sides.emplace_back(o->GETPROPVALUE(OXI::KPROPVDSX), o->GETPROPVALUE(OXI::KPROPVDSY));
        return sides;
    }
};

TEST_F(NfpaCoverageTest, BasicCalculationAndSides) {
    NFPASPECDIALOG dlg(nullptr, true);
    EXPECT_EQ(num::defaultDecimals(), 10);
    EXPECT_EQ(dlg.objects()._XAOBJECTS.size(), 2u);
    EXPECT_EQ(text(dlg, "SLEHEIGHT"), "3.0");
    EXPECT_EQ(text(dlg, "SLEX"), "");
    // Before the basic calculation the largest side is 0.
    dlg.press("PBMAXX");
    EXPECT_EQ(text(dlg, "SLEX"), "0.00000");
    // With a largest side of 0 the permitted range is empty, so no X can pass until PBCALC has
    // run, and PBCAD starts no job.
    EXPECT_EQ(error(dlg), "Ungültiger Wert für X (0.5 - 0.00000)");
    dlg.press("PBCAD");
    EXPECT_FALSE(dlg.jobPending());

    dlg.press("PBCALC");
    EXPECT_EQ(text(dlg, "SLEDETECTORAREA"), "82.81");
    EXPECT_EQ(text(dlg, "SLEREDUCE"), "1.00");
    EXPECT_EQ(text(dlg, "SLEDETECTORAREAREDUCED"), "82.81");
    // The basic calculation fills in the square as a starting point: 9.10 * 9.10 is the full
    // 82.81.
    EXPECT_EQ(text(dlg, "SLEX"), "9.10");
    EXPECT_EQ(text(dlg, "SLEY"), "9.10");
    EXPECT_EQ(text(dlg, "SLEAREA"), "82.81");
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/NFPACoverWIN.png";
    sfs::create_directories(sfs::path(png).parent_path());
    EXPECT_TRUE(dlg.savePng(png));

    dlg.press("PBMAXX");
    EXPECT_EQ(text(dlg, "SLEX"), "12.61196");
    // X alone is within its range. With 9.10 still in Y the rectangle would cover about 114.77 m²,
    // so it is the area check that objects.
    EXPECT_EQ(error(dlg), "Maximale Fläche überschritten.");

    const auto val = [&](const char* f) { return num::val(text(dlg, f)); };
    type(dlg, "SLEX", "9.10");
    dlg.press("PBCALCX");
    // Y is now the matching side for an X of 9.1, slightly less than the square's 9.10, and the
    // area drops to 9.1 * 8.7322 = 79.46.
    EXPECT_NEAR(val("SLEY"), 8.7322, 0.00005);
    EXPECT_NEAR(val("SLEX"), 9.1, 0.00005);
    EXPECT_EQ(text(dlg, "SLEAREA"), "79.46");
    EXPECT_EQ(error(dlg), "");

    type(dlg, "SLEY", "5");
    dlg.press("PBCALCY");
    // The same relation the other way round: the root of 12.611957² - 5² is 11.57849, and times 5
    // that gives 57.89.
    EXPECT_EQ(text(dlg, "SLEX"), "11.57849");
    EXPECT_EQ(text(dlg, "SLEY"), "5.00000");
    EXPECT_EQ(text(dlg, "SLEAREA"), "57.89");

    // Up to 0.001 m² over the largest area passes.
    type(dlg, "SLEX", "9.1");
    type(dlg, "SLEY", "9.1");
    // The sides stay at 9.1 by 9.1, or 82.81, and the limit is moved instead: 82.809 is exceeded
    // by 0.001 and passes, 82.8089 by 0.0011 and fails.
    for (const auto& [largest, ok] : {std::pair{82.809, true}, {82.8089, false}}) {
        dlg.engine()._XFREDUCEDAREA = largest;
        EXPECT_EQ(dlg.CHECKAREA(), ok) << largest;
    }
}

// After a side's calculation the two sides shown belong together: the Y
// shown is the one the X shown gives, also for an X typed with more decimals
// than the fields show.
TEST_F(NfpaCoverageTest, TheSidesShownAfterCalculatingXBelongTogether) {
    NFPASPECDIALOG dlg(nullptr, true);
    dlg.press("PBCALC");
    ASSERT_EQ(text(dlg, "SLEDETECTORAREAREDUCED"), "82.81");
    int checked = 0;
    // The first round types 0.5000037, more decimals than the five the field shows. The expected Y
    // is therefore worked out from the X read back from the field and not from the one typed. The
    // upper end stays below the largest side of 12.61196, so every X is in range.
    for (double typed = 0.5; typed < 12.6; typed += 0.37) {
        const std::string x = app::OXSTRNOROUND(typed + 0.0000037, 7);
        SCOPED_TRACE(x);
        type(dlg, "SLEX", x);
        dlg.press("PBCALCX");
        const double shownX = num::val(text(dlg, "SLEX"));
        EXPECT_EQ(text(dlg, "SLEY"), app::OXSTRNOROUND(dlg.engine().OTHERSIDE(shownX), 5));
        ++checked;
    }
    // Guards against a loop that ends too early and checks next to nothing; these bounds give 33
    // rounds.
    EXPECT_GT(checked, 30);
}

// A height or spacing the calculation cannot take is named in the dialog and
// the last results stay.
TEST_F(NfpaCoverageTest, ABadHeightOrSpacingIsRefusedBeforeTheCalculation) {
    NFPASPECDIALOG dlg(nullptr, true);
    // Provides the results that the refused inputs below must leave on screen.
    ASSERT_TRUE(dlg.PBCALC());
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    } cases[] = {{"SLEHEIGHT", "abc", "Ungültiger Wert für Höhe"},
                 {"SLEHEIGHT", "", "Ungültiger Wert für Höhe"},
                 {"SLELISTEDSPACING", "0", "Ungültiger Wert für Abdeckungsbereich."},
                 {"SLELISTEDSPACING", "10000", "Ungültiger Wert für Abdeckungsbereich."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        const std::string before = text(dlg, c.field);
        type(dlg, c.field, c.value);
        EXPECT_FALSE(dlg.PBCALC());
        EXPECT_EQ(error(dlg), c.message);
        EXPECT_EQ(text(dlg, "SLEAREA"), "82.81");
        type(dlg, c.field, before);
        // A good value has to work again at once and clear the message; it also gives the next
        // case a valid dialog to start from.
        EXPECT_TRUE(dlg.PBCALC());
        EXPECT_EQ(error(dlg), "");
    }
}

TEST_F(NfpaCoverageTest, PreviewAndOk) {
    NFPASPECDIALOG dlg(nullptr, true);
    ASSERT_TRUE(dlg.PBCALC());
    dlg.press("PBCAD");
    ASSERT_TRUE(dlg.jobPending());
    EXPECT_EQ(dlg.statusToSend(), "JOB");
    // The preview hands over the two sides while the dialog is merely pending, not ended, so the
    // user can still change them after it.
    EXPECT_EQ(dlg.resultsToSend(), (std::vector<std::string>{"VIS", "0", "9.10", "9.10"}));
    // The CAD side calls back: the dialog is shown again, waiting with "CANCEL".
    gt::onDialog("NFPASPECDIALOG", [this](gui::Dialog& d) {
        // Runs inside CADCALLBACK, which shows the dialog again, and so has to be registered
        // before that call. The cast relies on the name it is registered under.
        auto& back = static_cast<NFPASPECDIALOG&>(d);
        EXPECT_EQ(back.statusToSend(), "CANCEL");
        EXPECT_EQ(text(back, "SLEX"), "9.10");
        okAfterPreview(back);
    });
    // Returns only after the handler above has pressed OK, so the dialog has already ended when it
    // is checked.
    dlg.CADCALLBACK();
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "TERMINATE");
    EXPECT_EQ(handedOver(), (std::vector<std::pair<std::string, std::string>>{{"9.10", "9.10"}, {"9.10", "9.10"}}));
    std::vector<std::pair<std::string, std::string>> saved;
    // The sides must reach the drawing as well as the exchange file, for both selected symbols.
    dm_._XODOC->ITERATEDB(
        [&](OXIOBJECT& o) {
            if (o.GETPROPVALUE(OXI::KPROPSYMOZ) == "00201010001")
                saved.emplace_back(o.GETPROPVALUE(OXI::KPROPVDSX), o.GETPROPVALUE(OXI::KPROPVDSY));
            // False moves on to the next object; both symbols have to be collected.
            return false;
        },
        true, true);
    EXPECT_EQ(saved, (std::vector<std::pair<std::string, std::string>>{{"9.10", "9.10"}, {"9.10", "9.10"}}));
    EXPECT_EQ(stored("VDSB_LISTEDSPACING"), "9.10");
    // Back to 2 while dlg still exists, so ending the dialog is enough and its destructor is not
    // needed for it.
    EXPECT_EQ(num::defaultDecimals(), 2);
}

TEST_F(NfpaCoverageTest, DecimalsBackOnEveryWayOut) {
    const std::pair<const char*, std::function<void(NFPASPECDIALOG&)>> ways[] = {
        {"Abbruch", [](NFPASPECDIALOG& d) { d.press("PBCANCEL"); }},
        {"Escape", [](NFPASPECDIALOG& d) { d.pressEscape(); }},
        {"destroyed", [](NFPASPECDIALOG&) {}},
        // 776 while a preview waits for the CAD side.
        {"776 during the preview",
         [](NFPASPECDIALOG& d) {
             d.press("PBCALC");
             d.press("PBCAD");
             ASSERT_TRUE(d.jobPending());
             // With true the dialog ends instead of being shown again, so no handler is registered
             // for it.
             d.CADCALLBACK(true);
             EXPECT_TRUE(d.isEnded());
         }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        {
            NFPASPECDIALOG dlg(nullptr, true);
            EXPECT_EQ(num::defaultDecimals(), 10);
            // An edit that would show in the stored default if one of these ways out saved it: 8
            // in place of 9.1.
            type(dlg, "SLELISTEDSPACING", "8");
            close(dlg);
            // A dialog that is simply destroyed has not ended yet at this point, so its decimals
            // are checked only after the block.
            if (std::string(name) != "destroyed") {
                EXPECT_EQ(num::defaultDecimals(), 2);
            }
        }
        EXPECT_EQ(num::defaultDecimals(), 2);
        // Only OK saves the defaults.
        EXPECT_EQ(stored("VDSB_LISTEDSPACING"), "9.1");
    }
}

}  // namespace
}  // namespace tamo::building
