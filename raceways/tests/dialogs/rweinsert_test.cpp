// Fitting and preset insertion into a picked raceway, headless: the picked
// raceway written to the object exchange file, a fixture catalogue and a
// device table the device database generator wrote, the program's fitting
// builder (no stand-in).
#include <map>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "raceways/dialogs/rweinsert.h"
#include "raceways/dialogs/rwrouter.h"
#include "raceways/oxtrdbdatagen.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/tests/rwfixture.h"
#include "raceways/tests/rwprogramfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::RacewayEnv;
using raceway_test::RwProgramEnv;
namespace stdfs = std::filesystem;
using Params = std::vector<std::string>;

// Each test calls picked to write the raceway to the object file and then opens a dialog, which
// finds its system, product and size from that file, so this order matters. Choices are made
// through the controls, and the answer is read from the status and results to send. The dialogs
// work on the fixture's catalogue itself, so a fitting changed by one dialog stays changed for the
// rest of the test.
class Insertion : public RwProgramEnv {
protected:
    void SetUp() override {
        RacewayEnv::SetUp();
        const stdfs::path fixtures = stdfs::path(raceway_test::fixtureFolder()) / "insert";
        // The metric switch belongs to the whole process. Its value is kept before a test can
        // change it and put back in TearDown, so the US test does not affect others.
        oldMetric_ = app::usMetricSwitch();
        // The fixture file is kept in UTF-8, while the program is given its text in code page
        // 1252, which matters for umlauts and the sharp s in names.
        setUpProgram(cp::fromUtf8(testsupport::readAll(fixtures / "RACEWAY.INI"), cp::CodePage::CP1252),
                     "[SETTINGS]\r\nDEBUG=0\r\n", nullptr);
        loadCatalogue(fixtures / "parts.csv");
    }
    void TearDown() override {
        tearDownProgram();
        app::setUsMetricSwitch(oldMetric_);
        RacewayEnv::TearDown();
    }

    // The CAD side's object file with the picked raceway (half widths).
    static void picked(const std::string& type, const std::string& product, const std::string& half,
                       const std::string& fitting = "STRAIGHT_VAR") {
        raceway_test::writePickedRaceway(type, product, half, fitting);
    }
    // The dialog takes the catalogue by reference, so close it before the catalogue is torn down.
    std::unique_ptr<RWEINSERTDIALOG> openFitting() {
        return std::make_unique<RWEINSERTDIALOG>(nullptr, true, *catalogue_);
    }
    std::unique_ptr<RWEINSERTPRESETDIALOG> openPreset() {
        return std::make_unique<RWEINSERTPRESETDIALOG>(nullptr, true, *catalogue_);
    }

    static std::string captions(gui::Dialog& d) {
        return text(d, "RBFITTINGLEFT") + "|" + text(d, "RBFITTINGRIGHT") + "|" + text(d, "RBFITTINGLEFTRIGHT");
    }
    static void choose(RWEINSERTDIALOG& d, const std::string& fitting) {
        auto& c = d.get<gui::ComboBox>("CBFITTING");
        const int at = c.findText(fitting);
        // Stops before an unknown name is selected. A failed ASSERT leaves only this helper, and
        // the calling test goes on with the fitting that was selected before.
        ASSERT_GT(at, 0) << fitting;
        c.setCurrentItemNo(at);
        // The handler is called directly after the entry is set, so that the orientation buttons
        // and their captions are brought in line with the new fitting.
        d.LISTBOXSELECT("CBFITTING");
    }

    bool oldMetric_ = false;
};

// ---- fitting insertion

TEST_F(Insertion, OkAnswersJobWithTheBuiltBendsRecord) {
    picked("1", "0001", "0.15");
    auto d = openFitting();
    ASSERT_NE(d->_XSIRC, -1);
    EXPECT_EQ(d->caption(), "Verlegesysteme / Bauteil einfuegen");
    EXPECT_EQ(text(*d, "CBSYSTEMS"), "Kabelrinnen");
    EXPECT_EQ(text(*d, "CBPRODUCTS"), "Kabelrinne RKS 60");
    EXPECT_EQ(text(*d, "CBVARIANTS"), "RKS 60 x 300");
    // System, product and size are fixed by the picked raceway, so the lists show them but cannot
    // be changed.
    for (const char* list : {"CBSYSTEMS", "CBPRODUCTS", "CBVARIANTS"}) EXPECT_FALSE(enabled(*d, list)) << list;
    EXPECT_FALSE(d->control("CBNEWDIM")->isVisible());
    // The insertable fittings only, the first real one preselected.
    EXPECT_EQ(items(*d, "CBFITTING"), "<ohne>|Bogen 90|Bogen rechts|Steigbogen|Steigbogen runter|Einbauteil");
    EXPECT_EQ(text(*d, "CBFITTING"), "Bogen 90");
    // Two characters per button, in the order left, right, both: x for pressed or a dash, then e
    // for enabled or d for disabled. Here left is pressed, right can be chosen and the third is
    // disabled.
    EXPECT_EQ(orientation(*d), "xe-e-d");
    EXPECT_TRUE(enabled(*d, "PBOK"));
    png(*d, "RWEINSERTWIN");

    d->press("PBOK");
    EXPECT_EQ(d->_XSIRC, 0);
    EXPECT_EQ(d->statusToSend(), "JOB");
    const Params& r = d->resultsToSend();
    // The answer has 43 fixed entries, namely two leading ones and a record of 41 whose last entry
    // is the number of info lines. Each info line adds seven, so two lines add 14.
    ASSERT_EQ(r.size(), 43u + 14u);
    EXPECT_EQ(r[0], "IPC COMPATIBILITY");
    EXPECT_EQ(r[1], "IPC COMPATIBILITY");
    const RWFITTING& f = *d->currentFitting();
    // The record begins behind the two leading entries. The indexes written as 2 + n below are
    // therefore entry n of the record.
    EXPECT_EQ(Params(r.begin() + 2, r.end()), racewayPartRecord(f, *d->currentVariant()));
    {
        const std::string golden = testsupport::readAll(stdfs::path(raceway_test::fixtureFolder()) / "insert" /
                                                        "bend90_300_answer.txt");
        // The whole answer, one entry a line.
        std::string got;
        for (const std::string& entry : r) got += entry + "\n";
        EXPECT_EQ(got, golden);
    }
    EXPECT_EQ(r[2], "RKS60_300_B90");
    EXPECT_EQ(r[2 + 39], "60");  // the height of the chosen size
    EXPECT_EQ(r[2 + 40], "2");   // two info lines
    EXPECT_EQ(r.back(), "BEND90_1");
    // Two blocks of seven entries start at 9 and 16. A single fitting leaves both unused, with
    // NONE first and six VLT_NIL behind it.
    for (std::size_t part : {9u, 16u}) {
        EXPECT_EQ(r[part], "NONE");
        for (std::size_t k = 1; k <= 6; ++k) EXPECT_EQ(r[part + k], "VLT_NIL");
    }
    // Prepared for one part: the catalogue's own fitting, changed in place.
    EXPECT_EQ(f._XIFITTINGORIENTATION, RWFITTING::KLEFT);
    EXPECT_EQ(f._XCSTARTPOINT, "0,0,0");
    EXPECT_EQ(f._XOPRODUCTVARIANT, d->currentVariant());
    // Compares pointers: the dialog hands out the fitting object held by the catalogue and not a
    // copy.
    EXPECT_EQ(catalogue_->_XASYSTEMS[0]->_XAPRODUCTS[0]->_XAFITTINGS[0], d->currentFitting());
}

TEST_F(Insertion, OrientationFollowsTheDefinition) {
    struct Case {
        const char* fitting;
        const char* buttons;  // after selecting it
        const char* captions;
        int orientation;  // written by OK; 0: left as it was
    };
    // A fitting defined for one direction has just that button enabled and pressed, while
    // "Steigbogen" lets the user choose and starts with up. "Einbauteil" has no direction, so all
    // three buttons are disabled.
    const Case cases[] = {
        {"Bogen rechts", "-dxe-d", "Links|Rechts|Links/Rechts", RWFITTING::KRIGHT},
        {"Steigbogen runter", "-dxe-d", "Hoch|Runter|Hoch/Runter", RWFITTING::KDOWN},
        {"Steigbogen", "xe-e-d", "Hoch|Runter|Hoch/Runter", RWFITTING::KUP},
        {"Einbauteil", "-d-d-d", "Links|Rechts|Links/Rechts", 0},
    };
    picked("1", "0001", "0.15");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fitting);
        auto d = openFitting();
        choose(*d, c.fitting);
        EXPECT_EQ(orientation(*d), c.buttons);
        EXPECT_EQ(captions(*d), c.captions);
        EXPECT_TRUE(enabled(*d, "PBOK"));
        // Put in beforehand to show whether OK writes the orientation. It has to be replaced for
        // the first three fittings and still be 3 for "Einbauteil".
        d->currentFitting()->_XIFITTINGORIENTATION = 3;
        d->PBOK();
        EXPECT_EQ(d->currentFitting()->_XIFITTINGORIENTATION, c.orientation ? c.orientation : 3);
    }
}

TEST_F(Insertion, VerticalThenHorizontalKeepsThePressedPlace) {
    picked("1", "0001", "0.15");
    auto d = openFitting();
    choose(*d, "Steigbogen");
    d->get<gui::Button>("RBFITTINGRIGHT").press();
    EXPECT_EQ(captions(*d), "Hoch|Runter|Hoch/Runter");
    EXPECT_EQ(orientation(*d), "-exe-d");
    choose(*d, "Bogen 90");
    EXPECT_EQ(captions(*d), "Links|Rechts|Links/Rechts");
    // The second button stays pressed across the change, although its meaning goes from down to
    // right. OK goes by the captions now shown and writes KRIGHT.
    EXPECT_EQ(orientation(*d), "-exe-d");
    d->PBOK();
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(d->currentFitting()->_XIFITTINGORIENTATION, RWFITTING::KRIGHT);
}

TEST_F(Insertion, AFittingWithoutDeviceKeepsTheDialogOpenAndCancelAnswersCancel) {
    picked("1", "0001", "0.15");
    auto d = openFitting();
    choose(*d, "Bogen rechts");
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
    // The build fails on OK, so the dialog stays open with code 2. The status is still CANCEL and
    // the results are empty, so no half-built part is sent.
    EXPECT_EQ(d->_XSIRC, 2);
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());
    d->press("PBCANCEL");
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());
}

TEST_F(Insertion, NothingToInsert) {
    struct Case {
        const char* what;
        const char *type, *product, *half;
        const char *system, *productText, *variant;
    };
    // The first raceway is found in the catalogue but its product has no fitting to insert. The
    // second matches no size, so its system, product and size show "<ohne>" as well.
    const Case cases[] = {
        {"no insertable fitting", "2", "0002", "0.05", "Kabelrinnen", "Rinne ohne Einbauteile", "RO 100"},
        {"no catalogue size", "9", "0009", "0.075", "<ohne>", "<ohne>", "<ohne>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picked(c.type, c.product, c.half);
        auto d = openFitting();
        EXPECT_EQ(text(*d, "CBSYSTEMS"), c.system);
        EXPECT_EQ(text(*d, "CBPRODUCTS"), c.productText);
        EXPECT_EQ(text(*d, "CBVARIANTS"), c.variant);
        EXPECT_EQ(items(*d, "CBFITTING"), "<ohne>");
        EXPECT_FALSE(enabled(*d, "PBOK"));
        EXPECT_EQ(orientation(*d), "-d-d-d");
        // Called directly because the button is disabled: the method itself must also refuse to
        // end the dialog without a fitting.
        d->PBOK();
        EXPECT_FALSE(d->isEnded());
        EXPECT_EQ(d->statusToSend(), "CANCEL");
    }
}

TEST_F(Insertion, AnEmptyObjectFileIsNotShown) {
    // Written in place of a call to picked, so the file exists but holds no object. Both dialogs
    // must then report -1.
    ASSERT_TRUE(fs::writeFileAtomic(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_DB), ""));
    EXPECT_EQ(openFitting()->_XSIRC, -1);
    EXPECT_EQ(openPreset()->_XSIRC, -1);
}

// The two insertions keep their window positions and texts each under its
// own name, not under the layout they share.
TEST_F(Insertion, EachInsertionGoesByItsOwnName) {
    picked("1", "0001", "0.15");
    EXPECT_EQ(openFitting()->className(), "RWEINSERTDIALOG");
    EXPECT_EQ(openPreset()->className(), "RWEINSERTPRESETDIALOG");
}

// ---- preset insertion

TEST_F(Insertion, PresetOpensInDistanceModeWithTheStartValues) {
    picked("1", "0001", "0.15");
    auto d = openPreset();
    EXPECT_EQ(d->caption(), "Verlegesysteme / Presets einfuegen");
    EXPECT_EQ(items(*d, "CBFITTING"), "<ohne>|Stoßstelle");
    EXPECT_EQ(text(*d, "CBFITTING"), "Stoßstelle");
    EXPECT_TRUE(d->get<gui::Button>("RBPRESETDISTANCE").isChecked());
    EXPECT_EQ(text(*d, "SINGLELINEEDIT1"), "0.5");
    EXPECT_EQ(text(*d, "SINGLELINEEDIT2"), "1");
    EXPECT_EQ(text(*d, "SINGLELINEEDIT3"), "0.0");
    EXPECT_EQ(text(*d, "SINGLELINEEDIT4"), "0.0");
    // The first field is the distance and the second the number, and the mode decides which of
    // them is open. Fields 3 and 4 hold the minimum spacings and stay open in both modes.
    EXPECT_TRUE(enabled(*d, "SINGLELINEEDIT1"));
    EXPECT_FALSE(enabled(*d, "SINGLELINEEDIT2"));
    EXPECT_TRUE(enabled(*d, "PBOK"));
    png(*d, "RWEINSERTWIN_1");

    // The mode buttons switch the fields, never their texts.
    d->get<gui::Edit>("SINGLELINEEDIT1").setText("0.75");
    d->get<gui::Button>("RBPRESETCOUNT").press();
    EXPECT_FALSE(enabled(*d, "SINGLELINEEDIT1"));
    EXPECT_TRUE(enabled(*d, "SINGLELINEEDIT2"));
    d->get<gui::Button>("RBPRESETDISTANCE").press();
    EXPECT_TRUE(enabled(*d, "SINGLELINEEDIT1"));
    EXPECT_FALSE(enabled(*d, "SINGLELINEEDIT2"));
    EXPECT_EQ(text(*d, "SINGLELINEEDIT1"), "0.75");
    EXPECT_EQ(text(*d, "SINGLELINEEDIT2"), "1");
    EXPECT_TRUE(enabled(*d, "SINGLELINEEDIT3"));
    EXPECT_TRUE(enabled(*d, "SINGLELINEEDIT4"));
}

TEST_F(Insertion, PresetInputCheck) {
    const std::string count = "Ungültiger Wert für Anzahl (1-100).";
    const std::string distance = "Ungültiger Wert (0.01-999.99).";
    const std::string minimum = "Ungültiger Wert für Abstand (0-999.999).";
    struct Case {
        bool countMode;
        const char* field;
        const char* input;
        std::string message;  // empty: accepted
    };
    // The rows sit on the limits: 100 passes and 101 does not, 0.01 passes and 0 does not, 999.999
    // passes and 1000 does not. The number must be whole, so 2.5 is refused. A spacing may be 0
    // but not empty.
    const Case cases[] = {
        {true, "SINGLELINEEDIT2", "0", count},
        {true, "SINGLELINEEDIT2", "101", count},
        {true, "SINGLELINEEDIT2", "2.5", count},
        {true, "SINGLELINEEDIT2", "", count},
        {true, "SINGLELINEEDIT2", "100", ""},
        {true, "SINGLELINEEDIT1", "0", ""},  // the distance is not tested in count mode
        {false, "SINGLELINEEDIT1", "0", distance},
        {false, "SINGLELINEEDIT1", "1000", distance},
        {false, "SINGLELINEEDIT1", "", distance},
        {false, "SINGLELINEEDIT1", "0.01", ""},
        {false, "SINGLELINEEDIT2", "0", ""},  // nor the number in distance mode
        {false, "SINGLELINEEDIT3", "999.999", ""},
        {false, "SINGLELINEEDIT3", "1000", minimum},
        {false, "SINGLELINEEDIT3", "", minimum},
        {true, "SINGLELINEEDIT4", "1000", minimum},
        {true, "SINGLELINEEDIT4", "", minimum},
        {false, "SINGLELINEEDIT4", "0", ""},
    };
    picked("1", "0001", "0.15");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.input + "\"");
        // A new dialog for each row, so the other fields hold their valid start values and a
        // message can come only from the field under test.
        auto d = openPreset();
        if (c.countMode) d->get<gui::Button>("RBPRESETCOUNT").press();
        d->get<gui::Edit>(c.field).setText(c.input);
        EXPECT_EQ(d->CHECKINPUT(), c.message.empty());
        EXPECT_EQ(text(*d, "ERRMSG"), c.message);
        if (!c.message.empty()) {
            d->PBOK();
            EXPECT_FALSE(d->isEnded());
            EXPECT_EQ(d->statusToSend(), "CANCEL");
            // Refused input is left in the field as typed, so that the user can correct it.
            EXPECT_EQ(text(*d, c.field), c.input);
        }
    }
}

TEST_F(Insertion, PresetRecordCarriesTheSpreading) {
    picked("1", "0001", "0.15");
    {
        auto d = openPreset();
        d->get<gui::Edit>("SINGLELINEEDIT3").setText(" 0.25 ");
        d->get<gui::Edit>("SINGLELINEEDIT4").setText("1.5");
        d->PBOK();
        ASSERT_EQ(d->statusToSend(), "JOB");
        const Params& r = d->resultsToSend();
        ASSERT_GE(r.size(), 43u);
        EXPECT_EQ(r[0], "IPC COMPATIBILITY");
        EXPECT_EQ(r[1], "IPC COMPATIBILITY");
        EXPECT_EQ(r[2], "RKS60_300_J");
        // In distance mode the distance is sent and the number is 0. In count mode, further down,
        // it is the other way round with 0 and 3, so the receiver can tell the modes apart.
        EXPECT_EQ(r[2 + 5], "0.5");
        EXPECT_EQ(r[2 + 6], "0");
        // The first of the two blocks carries the spacings here: fields 3 and 4 go into its fourth
        // and fifth entries, with the blanks around 0.25 removed. The second block stays unused.
        EXPECT_EQ(Params(r.begin() + 9, r.begin() + 16),
                  (Params{"NONE", "VLT_NIL", "VLT_NIL", "0.25", "1.5", "VLT_NIL", "VLT_NIL"}));
        EXPECT_EQ(r[16], "NONE");
        EXPECT_EQ(r.size(), 43u + 7u * static_cast<std::size_t>(std::stoi(r[2 + 40])));
    }
    {
        auto d = openPreset();
        d->get<gui::Button>("RBPRESETCOUNT").press();
        d->get<gui::Edit>("SINGLELINEEDIT2").setText(" 3 ");
        d->PBOK();
        ASSERT_EQ(d->statusToSend(), "JOB");
        EXPECT_EQ(d->resultsToSend()[2 + 5], "0");
        EXPECT_EQ(d->resultsToSend()[2 + 6], "3");
        // The check also puts the trimmed text back into the field, so the dialog shows what was
        // sent.
        EXPECT_EQ(text(*d, "SINGLELINEEDIT2"), "3");
    }
}

TEST_F(Insertion, PresetInTheUsEdition) {
    setup_->_XLUS = true;
    picked("1", "0001", "12.5");  // feet: half of the catalogue's 300, read as inches
    {
        // Set before the dialog is opened, because the start texts depend on it: feet and inches
        // such as 2:0 with the switch off, plain numbers such as 0.5 with it on.
        app::setUsMetricSwitch(false);
        auto d = openPreset();
        EXPECT_EQ(text(*d, "SINGLELINEEDIT1"), "2:0");
        EXPECT_EQ(text(*d, "SINGLELINEEDIT3"), "0:0");
        EXPECT_EQ(text(*d, "SINGLELINEEDIT4"), "0:0");
        EXPECT_EQ(text(*d, "SINGLELINEEDIT2"), "1");
        d->get<gui::Edit>("SINGLELINEEDIT4").setText("1:6");
        d->PBOK();
        ASSERT_EQ(d->statusToSend(), "JOB") << text(*d, "ERRMSG");
        // Compared as a number, since the digits behind the point do not matter here. The entry
        // must be decimal feet without a colon: 2:0 becomes 2.
        EXPECT_EQ(num::val(d->resultsToSend()[2 + 5]), 2.0);
        EXPECT_EQ(d->resultsToSend()[2 + 5].find(':'), std::string::npos);
        // Entry 11 is the spacing from field 4: 1:6 is one foot and six inches, so 1 + 6/12 = 1.5.
        EXPECT_EQ(num::val(d->resultsToSend()[2 + 11]), 1.5);
    }
    {
        app::setUsMetricSwitch(true);
        auto d = openPreset();
        EXPECT_EQ(text(*d, "SINGLELINEEDIT1"), "0.5");
        EXPECT_EQ(text(*d, "SINGLELINEEDIT3"), "0.0");
        d->get<gui::Edit>("SINGLELINEEDIT1").setText(" 0.5 ");
        d->PBOK();
        ASSERT_EQ(d->statusToSend(), "JOB") << text(*d, "ERRMSG");
        // With the switch on, the text is sent as entered apart from the blanks, with no
        // conversion from feet.
        EXPECT_EQ(d->resultsToSend()[2 + 5], "0.5");
        EXPECT_EQ(d->resultsToSend()[2 + 10], "0.0");
    }
}

TEST_F(Insertion, NoPresetFittingDisablesOk) {
    picked("2", "0002", "0.05");
    auto d = openPreset();
    EXPECT_EQ(items(*d, "CBFITTING"), "<ohne>");
    EXPECT_FALSE(enabled(*d, "PBOK"));
    // As in the fitting dialog, a direct call gets past the disabled button and must still leave
    // the dialog open.
    d->PBOK();
    EXPECT_FALSE(d->isEnded());
}

}  // namespace
}  // namespace tamo::raceways
