// The raceway router headless, the CAD side played by writing its answers
// into the exchange file: opening and enabling, the jobs on a fixture
// catalogue with a device table the device database generator wrote, the
// part record, vertical steps, picked connection points, undo, the services
// 793 and 796 and the stored settings.
#include <map>

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/cadroutines.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/dialogs/rwrouter.h"
#include "raceways/oxtrdbdatagen.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/tests/lshapegraph.h"
#include "raceways/tests/rwfixture.h"
#include "raceways/tests/rwprogramfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::RacewayEnv;
using raceway_test::RwProgramEnv;
namespace stdfs = std::filesystem;
using Params = std::vector<std::string>;

// One reading of the exchange file. For the jobs checked here params[0] is the job name and
// params[1] is "0", so the job's own values begin at index 2. That is why several tests cut off
// two entries before comparing.
struct RouterJob {
    std::string status;
    Params params;
};

// Plays both partners of the router: a test presses buttons on RWDIALOG, reads the job with sent()
// and replies through answer(). The two sides meet in one file, so the order is press, read,
// answer; a job read after answer() would show the reply instead.
class Router : public RwProgramEnv {
protected:
    // RacewayEnv::SetUp() is called directly and the program part is added by setUpProgram(),
    // because the router needs its own RACEWAY.INI and catalogue from the "router" fixture folder.
    void SetUp() override {
        RacewayEnv::SetUp();
        const stdfs::path fixtures = stdfs::path(raceway_test::fixtureFolder()) / "router";
        setUpProgram(testsupport::readAll(fixtures / "RACEWAY.INI"), "[SETTINGS]\r\nDEBUG=0\r\n", &defaults_);
        loadCatalogue(fixtures / "parts.csv");
        // A fatal assertion inside loadCatalogue() only leaves that function. Without this check
        // SetUp() would go on with a catalogue that did not load, and open() dereferences
        // catalogue_.
        if (HasFatalFailure()) return;
        // After each call-back the router waits for the user again.
        gui::test::onDialog("RWDIALOG", [](gui::Dialog& d) { d.leaveModal(); });
    }
    // Taken down in reverse order of SetUp(): the program first, then the environment it was built
    // on.
    void TearDown() override {
        tearDownProgram();
        RacewayEnv::TearDown();
    }

    // The old exchange file goes first, so a file found later was written after this dialog was
    // opened. The dialog works on the fixture's catalogue itself; changes a test makes there
    // before or after opening are seen by it.
    std::unique_ptr<RWDIALOG> open() {
        stdfs::remove(exchange());
        return std::make_unique<RWDIALOG>(nullptr, true, *catalogue_);
    }
    std::string exchange() const { return (temp_ / "OXIPC.DAT").string(); }
    // Reads whatever the file holds now and leaves it there, so it can be called repeatedly for
    // one job. The result of the read is not checked; tests that expect no job therefore look for
    // the file itself.
    static RouterJob sent() {
        RouterJob j;
        app::OXCDGETPARAMETERS(j.status, j.params);
        return j;
    }
    // The CAD side's answer to the job, then its call-back.
    static void answer(RWDIALOG& d, const std::string& status, const Params& params = {}) {
        // The reply overwrites the job in the same file, so anything wanted from the job must be
        // read before. A failed assertion here ends only this helper, the calling test carries on.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(status, params));
        d.CADCALLBACK();
    }
    // Item numbers count from 1: "<ohne>", the first entry, can be chosen through this helper as
    // well, so a position of 0 or less means the text is not in the list. Setting the item is not
    // enough; LISTBOXSELECT() runs the router's reaction to the choice.
    static void choose(RWDIALOG& d, const std::string& list, const std::string& text) {
        auto& c = d.get<gui::ComboBox>(list);
        const int at = c.findText(text);
        ASSERT_GT(at, 0) << list << ": " << text;
        c.setCurrentItemNo(at);
        d.LISTBOXSELECT(list);
    }
    // System, product, size and fitting as the user picks them.
    static void pick(RWDIALOG& d, const std::string& product, const std::string& variant, const std::string& fitting) {
        // The order matters, since a list is filled from the choices before it: with no system
        // chosen CBPRODUCT offers just "<ohne>", and choose() would not find the product.
        choose(d, "CBSYSTEM", "Kabelrinnen");
        choose(d, "CBPRODUCT", product);
        choose(d, "CBVARIANT", variant);
        choose(d, "CBFITTING", fitting);
    }
    // A fresh router lists the two insert modes only. Setting _XLCONTINUE and rebuilding the list
    // with SETMODE() adds the continue modes, so a test can enter them without placing a part
    // first. The entry is then found by its value, the mode number as text.
    static void mode(RWDIALOG& d, int m) {
        d._XLCONTINUE = true;
        d.SETMODE();
        ASSERT_TRUE(d.get<gui::ComboBox>("CBMODE").selectValue(std::to_string(m)));
        d.LISTBOXSELECT("CBMODE");
    }
    static bool checked(RWDIALOG& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }
    // Options dialog: angle 270 and the crossing point.
    static void optionsAnswer(const char* position = "RBCROSSING", const char* angle = "PBROT270") {
        // The pointers are captured by value because the handler runs later, when PBINSERT() opens
        // the dialog and this function has long returned. They must point to text that lives that
        // long, as the string literals used here do.
        gui::test::onDialog("RWINSERTOPTIONSDIALOG", [position, angle](gui::Dialog& o) {
            o.press(angle);
            o.press(position);
            o.press("PBOK");
        });
    }
    // A connection point picked on the 200 wide tray.
    static void pickPoint(RWDIALOG& d, const Params& answerParams) {
        // The reply travels in two pieces. The answer parameters give the point, the horizontal
        // angle and the slope; the picked raceway's system, product and half width come from the
        // object written beside it. A half width of 0.1 m means 0.2 m, which selects "RKS 60 x
        // 200".
        d.PBCONTINUE();
        ASSERT_EQ(sent().params, (Params{"CONTINUE", "0"}));
        raceway_test::writePickedRaceway("1", "0001", "0.1");
        answer(d, "JOB", answerParams);
    }

    // Holds the stored settings in memory. It belongs to the fixture and not to the dialog, so a
    // second open() within one test finds what the first dialog stored.
    raceway_test::RwMemoryDefaults defaults_;
};

// ---- opening and enabling

TEST_F(Router, OpensOnAFreshProjectWithNothingToPlace) {
    auto d = open();
    EXPECT_EQ(d->caption(), "Verlegesysteme");
    EXPECT_EQ(items(*d, "CBSYSTEM"), "<ohne>|Kabelrinnen");
    for (const char* list : {"CBSYSTEM", "CBPRODUCT", "CBVARIANT", "CBFITTING"}) EXPECT_EQ(text(*d, list), "<ohne>");
    EXPECT_EQ(items(*d, "CBPRODUCT"), "<ohne>");
    EXPECT_EQ(items(*d, "CBFITTING"), "<ohne>");
    EXPECT_FALSE(enabled(*d, "PBINSERT"));
    EXPECT_FALSE(enabled(*d, "CBVARIABLE"));
    EXPECT_FALSE(enabled(*d, "PBUNDO"));
    EXPECT_FALSE(visible(*d, "CBNEWDIM"));
    // Two characters per button, in the order left, right, left/right: "x" or "-" for pressed or
    // not, then "e" or "d" for enabled or disabled. "xe-e-d" thus reads: left pressed and enabled,
    // right enabled but not pressed, left/right disabled.
    EXPECT_EQ(orientation(*d), "-d-d-d");
    EXPECT_EQ(text(*d, "SLEHEIGHT"), "0.00");
    EXPECT_EQ(text(*d, "SLEHEIGHT2"), "0.00");
    EXPECT_EQ(text(*d, "SLESTATUS"), "H: 0.00 | V: 0.00");
    // The two continue modes are missing because there is no end to continue from yet; they appear
    // once a part is placed or a connection point is picked.
    EXPECT_EQ(items(*d, "CBMODE"), "Bauteil einfuegen|Bauteil einfuegen / mehrfach");
    EXPECT_EQ(text(*d, "CBMODE"), "Bauteil einfuegen");
    EXPECT_FALSE(visible(*d, "SLEVANGLE"));
    EXPECT_FALSE(visible(*d, "CBVERTAPPENDFITTING"));
    EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODEINSERT);
    EXPECT_EQ(d->_XIUNDOCOUNT, 0);
    png(*d, "RWDIALOG-empty");
}

// One dialog is led through a series of fittings, and the pressed button carries over from one to
// the next. The sequence is part of the test: the fallback to "left/right" at the T-piece, for
// example, needs "right" to have been pressed by an earlier step.
TEST_F(Router, EnablingFollowsTheFittingDefinition) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Bogen 90");
    EXPECT_TRUE(enabled(*d, "PBINSERT"));
    EXPECT_EQ(orientation(*d), "xe-e-d");
    EXPECT_EQ(text(*d, "RBFITTINGLEFT"), "Links");
    EXPECT_EQ(items(*d, "CBVERTAPPENDFITTING"),
              "<ohne>|Fortfuehrung 0 Grad|Fortfuehrung 180 Grad|Fortfuehrung T-Stueck");
    EXPECT_EQ(text(*d, "CBVERTAPPENDFITTING"), "Fortfuehrung 0 Grad");
    png(*d, "RWDIALOG");

    // Only "right": pressed although "left" was, the others disabled.
    choose(*d, "CBFITTING", "Bogen rechts");
    EXPECT_EQ(orientation(*d), "-dxe-d");
    // A vertical definition: up and down.
    choose(*d, "CBFITTING", "Steigbogen");
    EXPECT_EQ(text(*d, "RBFITTINGLEFT"), "Hoch");
    EXPECT_EQ(text(*d, "RBFITTINGRIGHT"), "Runter");
    EXPECT_EQ(text(*d, "RBFITTINGLEFTRIGHT"), "Hoch/Runter");
    EXPECT_TRUE(d->_XLVERTICALFITTING);
    // Only "left/right": the pressed "right" falls back to it.
    choose(*d, "CBFITTING", "T-Stueck");
    EXPECT_EQ(orientation(*d), "-d-dxe");
    EXPECT_EQ(text(*d, "RBFITTINGLEFT"), "Links");
    // A reducer offers the other widths.
    choose(*d, "CBFITTING", "Reduzierstueck");
    EXPECT_TRUE(visible(*d, "CBNEWDIM"));
    // The current width, 200, is left out, since a reducer to the same size would reduce nothing.
    EXPECT_EQ(items(*d, "CBNEWDIM"), "RKS 60 x 100|RKS 60 x 300");
    EXPECT_EQ(orientation(*d), "-d-d-d");
    // The variable straight lets "variabel" be chosen.
    choose(*d, "CBFITTING", "Gerade");
    EXPECT_TRUE(enabled(*d, "CBVARIABLE"));
    EXPECT_FALSE(visible(*d, "CBNEWDIM"));
    // Back to "<ohne>": nothing to place.
    choose(*d, "CBFITTING", "<ohne>");
    EXPECT_FALSE(enabled(*d, "PBINSERT"));
    EXPECT_FALSE(enabled(*d, "CBVARIABLE"));

    // A product without vertical flags offers nothing to follow a step.
    choose(*d, "CBPRODUCT", "Gitterrinne GR 35");
    EXPECT_EQ(items(*d, "CBVERTAPPENDFITTING"), "<ohne>");
    EXPECT_EQ(text(*d, "CBVERTAPPENDFITTING"), "<ohne>");
    // A new product brings a size along with it but drops the fitting, so PBINSERT has nothing to
    // place until a fitting is chosen again.
    EXPECT_EQ(text(*d, "CBVARIANT"), "GR 35 x 100");
    EXPECT_EQ(text(*d, "CBFITTING"), "<ohne>");
}

// The first continuation the product offers is proposed, the only one too.
TEST_F(Router, StepContinuationProposesTheFirstOffered) {
    RWPRODUCT* rks = nullptr;
    // Empty entries are skipped on both levels. The conditional expression copies the list of
    // products, but the copied pointers still lead to the catalogue's own objects, so the flags
    // set through rks below reach the product the dialog shows.
    for (const auto& system : catalogue_->_XASYSTEMS)
        for (const auto& p : system ? system->_XAPRODUCTS : std::vector<RWPRODUCTPTR>{})
            if (p && p->_XCDESCR == "Kabelrinne RKS 60") rks = p.get();
    ASSERT_NE(rks, nullptr);
    struct Case {
        bool bend0, bend180, tee;
        const char* items;
        const char* proposed;
    } cases[] = {{true, false, false, "<ohne>|Fortfuehrung 0 Grad", "Fortfuehrung 0 Grad"},
                 {false, false, true, "<ohne>|Fortfuehrung T-Stueck", "Fortfuehrung T-Stueck"},
                 {false, true, true, "<ohne>|Fortfuehrung 180 Grad|Fortfuehrung T-Stueck", "Fortfuehrung 180 Grad"}};
    for (const Case& c : cases) {
        // The flags are changed in the shared catalogue before a new dialog is opened for the
        // case. In the third case 0 degrees is off and both others are on; 180 degrees stands
        // before the T-piece in the list and is therefore the one proposed.
        rks->_XLVERTBEND0 = c.bend0;
        rks->_XLVERTBEND180 = c.bend180;
        rks->_XLVERTTEE = c.tee;
        auto d = open();
        pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Bogen 90");
        EXPECT_EQ(items(*d, "CBVERTAPPENDFITTING"), c.items);
        EXPECT_EQ(text(*d, "CBVERTAPPENDFITTING"), c.proposed) << c.items;
    }
}

TEST_F(Router, HeightStepModeChoosesTheVariableStraight) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Bogen 90");
    EXPECT_FALSE(checked(*d, "CBVARIABLE"));
    // "Bogen 90" is chosen and "variabel" is off at this point. The step mode replaces both by
    // itself, because a step is built from the variable straight, and then locks the check box so
    // the choice cannot be undone.
    mode(*d, RWDIALOG::KMODECONTINUEVER);
    EXPECT_TRUE(checked(*d, "CBVARIABLE"));
    EXPECT_EQ(text(*d, "CBFITTING"), "Gerade");
    EXPECT_FALSE(enabled(*d, "PBCAD"));
    EXPECT_TRUE(enabled(*d, "PBINSERT"));
    EXPECT_FALSE(enabled(*d, "CBVARIABLE"));
    EXPECT_FALSE(enabled(*d, "SLEHEIGHT"));
    for (const char* c : {"SLEVANGLE", "FTVANGLE", "SLEHEIGHT2", "FTHEIGHT2", "CBVERTAPPENDFITTING"})
        EXPECT_TRUE(visible(*d, c)) << c;
    // Shown for information: the angle follows from the route and cannot be typed in this mode,
    // unlike the end height in SLEHEIGHT2.
    EXPECT_FALSE(enabled(*d, "SLEVANGLE"));
    png(*d, "RWDIALOG-step");

    // "mehrfach" leaves the fields as the step mode left them.
    mode(*d, RWDIALOG::KMODEINSERTMULTIPLE);
    EXPECT_TRUE(visible(*d, "SLEVANGLE"));
    EXPECT_FALSE(enabled(*d, "SLEHEIGHT"));
    EXPECT_TRUE(enabled(*d, "PBCAD"));
    mode(*d, RWDIALOG::KMODEINSERT);
    EXPECT_FALSE(visible(*d, "SLEVANGLE"));
    EXPECT_TRUE(enabled(*d, "SLEHEIGHT"));
    mode(*d, RWDIALOG::KMODECONTINUEHOR);
    EXPECT_FALSE(enabled(*d, "SLEHEIGHT"));
    EXPECT_FALSE(visible(*d, "CBVERTAPPENDFITTING"));

    // Without a variable fitting nothing can be placed in the step mode.
    choose(*d, "CBPRODUCT", "Rinne ohne Gerade");
    mode(*d, RWDIALOG::KMODECONTINUEVER);
    EXPECT_EQ(text(*d, "CBFITTING"), "<ohne>");
    EXPECT_FALSE(enabled(*d, "PBINSERT"));

    // A downward angle shows negative.
    d->_XFVANGLE = 270;
    // Writing the field alone does not touch the display; DISPLAYSTATUS() brings it up to date.
    // Angles are kept as 0 to 360 here, so 270 is shown as 270 - 360 = -90.
    d->DISPLAYSTATUS();
    EXPECT_EQ(text(*d, "SLEVANGLE"), "-90.00");
    EXPECT_EQ(text(*d, "SLESTATUS"), "H: 0.00 | V: -90.00");
}

// ---- jobs

TEST_F(Router, StartSendsTheElevenStartParameters) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 300", "Bogen 90");
    d->get<gui::Edit>("SLEHEIGHT").setText("2.5");
    optionsAnswer();
    d->PBINSERT();
    RouterJob j = sent();
    ASSERT_EQ(j.status, "JOB");
    // Job name and "0", followed by the eleven start values.
    ASSERT_EQ(j.params.size(), 13u);
    const RWFITTING& f = *d->currentFitting();
    EXPECT_EQ(j.params[0], "START");
    EXPECT_EQ(j.params[1], "0");
    const Params start(j.params.begin() + 2, j.params.end());
    EXPECT_EQ(start[0], "2.5");
    EXPECT_EQ(start[1], "0");
    EXPECT_EQ(start[2], "RKS60_300_B90");
    EXPECT_EQ(start[3], racewayDecimalText(f._XFINSERTANGLE));
    EXPECT_EQ(start[4], "1.0");
    // The typed height appears twice: as the value in start[0] and as the z of the insertion point
    // in start[5].
    EXPECT_EQ(start[5], "0,0,2.5");
    EXPECT_EQ(start[6], f._XCINSERTPOINT);
    EXPECT_EQ(start[7], "270");
    // Tells which point of the part goes to the picked position: "-2" with RBCROSSING, "-1" with
    // RBINS further down. The value after it is that point's offset, the crossing point here and
    // "0,0,0" for the insertion point.
    EXPECT_EQ(start[8], "-2");
    EXPECT_EQ(start[9], f.GETCROSSINGPOINT().ASSTRING());
    // Guards the comparison above: if the crossing point were the origin, that check would pass
    // without showing that the option had any effect.
    EXPECT_NE(start[9], "0,0,0");
    EXPECT_EQ(start[10], "0");
    // The builder has run before the job goes out, as the fitting already has its two info lines.
    // START does not carry them; the record of an INSERT job does.
    EXPECT_EQ(f._XAINFOLINES.size(), 2u);

    // "CANCEL": point and angle as before the job.
    answer(*d, "CANCEL");
    EXPECT_EQ(d->_XFHANGLE, 0);
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "0,0,0");
    EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODEINSERT);
    EXPECT_EQ(d->statusToSend(), "CANCEL");

    // "JOB": the continue modes are offered, one entry stacked.
    optionsAnswer("RBINS");
    d->PBINSERT();
    EXPECT_EQ(sent().params.at(10), "-1");
    EXPECT_EQ(sent().params.at(11), "0,0,0");
    answer(*d, "JOB");
    EXPECT_EQ(text(*d, "CBMODE"), "Bauteil anfuegen");
    EXPECT_EQ(items(*d, "CBMODE"),
              "Bauteil einfuegen|Bauteil einfuegen / mehrfach|Bauteil anfuegen|Hoehensprung anfuegen");
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "0,0,2.5");
    EXPECT_EQ(d->_XFHANGLE, 270);
    EXPECT_EQ(d->_XIUNDOCOUNT, 1);
    // An undo goes back to the entry before the last one, and the first part has none before it.
    // With the second entry the button becomes available.
    EXPECT_FALSE(enabled(*d, "PBUNDO"));
    EXPECT_TRUE(d->_XLCHECKHINGES);

    // The options dialog cancelled: no job.
    stdfs::remove(exchange());
    gui::test::onDialog("RWINSERTOPTIONSDIALOG", [](gui::Dialog& o) { o.press("PBCANCEL"); });
    // After the answered START the router is in a continue mode, where PBINSERT() does not ask for
    // options. Going back to insert mode makes the options dialog open, so its cancel is really
    // what stops the job.
    mode(*d, RWDIALOG::KMODEINSERT);
    d->PBINSERT();
    EXPECT_FALSE(stdfs::exists(exchange()));
}

TEST_F(Router, InsertSendsThePartRecordAndMovesOn) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 300", "Bogen 90");
    optionsAnswer("RBINS", "PBROT0");
    d->PBINSERT();
    answer(*d, "JOB");
    // Everything below depends on this mode: in insert mode the same button would send START
    // instead of INSERT.
    ASSERT_EQ(d->_XIMODE, RWDIALOG::KMODECONTINUEHOR);
    const std::string before = d->_XOCURRENTPOINT.ASSTRING();

    d->PBINSERT();
    RouterJob j = sent();
    ASSERT_EQ(j.status, "JOB");
    // 2 leading entries, 41 fixed fields of the part record and 2 info lines of 7 fields: 2 + 41 +
    // 14 = 57.
    ASSERT_EQ(j.params.size(), 57u);
    EXPECT_EQ(j.params[0], "INSERT");
    EXPECT_EQ(j.params[1], "0");
    const Params r(j.params.begin() + 2, j.params.end());
    const RWFITTING& f = *d->currentFitting();
    EXPECT_EQ(r, racewayPartRecord(f, *d->currentVariant()));
    EXPECT_EQ(r[0], "RKS60_300_B90");
    // Two blocks of seven fields, 7 to 13 and 14 to 20, each a "NONE" followed by six "VLT_NIL".
    // The fields are positional, so unused ones are filled and never left out.
    for (int part : {7, 14}) {
        EXPECT_EQ(r[part], "NONE");
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(r[part + k], "VLT_NIL");
    }
    EXPECT_EQ(r[23], "0");
    EXPECT_EQ(r[39], "60");
    // Field 40 is the number of info lines and the lines follow from 41. The tag is the last of a
    // line's seven fields, so the two tags are at 41 + 6 = 47 and 47 + 7 = 54.
    EXPECT_EQ(r[40], "2");
    EXPECT_EQ(r[47], "BEND90_1");
    EXPECT_EQ(r[54], "BEND90_1");
    // The point moved to the part's continue point.
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), f._XCCONTINUEPOINT);
    EXPECT_NE(f._XCCONTINUEPOINT, before);

    answer(*d, "CANCEL");
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), before);
    EXPECT_EQ(d->_XFHANGLE, 0);
    // Still the one entry of the START: a cancelled part leaves nothing on the undo stack.
    EXPECT_EQ(d->_XIUNDOCOUNT, 1);

    d->PBINSERT();
    answer(*d, "JOB");
    EXPECT_EQ(d->_XIUNDOCOUNT, 2);
    EXPECT_TRUE(enabled(*d, "PBUNDO"));
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), f._XCCONTINUEPOINT);
}

// Calls racewayPartRecord() directly, without dialog or job, to pin down which field stands at
// which index. The receiver knows the values by position alone, so a field inserted or moved
// shifts all that follow it.
TEST_F(Router, PartRecordOfOneFitting) {
    RWFITTING f;
    f._XCDRAWING = "CELL";
    f._XCINSERTPOINT = "1,2,3";
    f._XFINSERTANGLE = 90;
    f._XFCONTINUEANGLE = 180.5;
    f._XCTAGLENGTH = "2.5";
    f._XF2DWIDTH = 300;
    f._XF2DINSERTFACTOR = 1;
    f._XL2DSTRAIGHT = true;
    RWPRODUCTVARIANT v;
    v._XFHEIGHT = 60;
    const Params r = racewayPartRecord(f, v);
    ASSERT_EQ(r.size(), 41u);
    // The last fixed field is the count of info lines. With none the record ends there, at 41
    // fields.
    EXPECT_EQ(r.back(), "0");
    EXPECT_EQ(r[2], "90");
    EXPECT_EQ(r[3], "1");
    EXPECT_EQ(r[22], "180.5");
    EXPECT_EQ(r[29], "2.5");
    EXPECT_EQ(r[35], "1");
    // The 2D width is in millimetres in the fitting and in metres in the record: 300 / 1000 = 0.3.
    // The variant's height in the next field stays in millimetres.
    EXPECT_EQ(r[38], "0.3");
    EXPECT_EQ(r[39], "60");

    // Two info lines: seven fields each; the offsets (catalogue millimetres) go out in metres.
    f._XAINFOLINES.resize(2);
    f._XAINFOLINES[1].SETLINEPOINTS(common::OXGPOINT3D(1, 0, 0), common::OXGPOINT3D(2, 0.5, 0));
    f._XAINFOLINES[1]._XITYPE = 7;
    f._XAINFOLINES[1]._XFOFFSET1 = 12.5;
    f._XCTAG = "BEND90_1";
    const Params two = racewayPartRecord(f, v);
    ASSERT_EQ(two.size(), 55u);
    EXPECT_EQ(two[40], "2");
    // The second line starts at 41 + 7 = 48. Its offset of 12.5 mm becomes 12.5 / 1000 = 0.0125,
    // while the points and the type are passed on unchanged.
    EXPECT_EQ(Params(two.begin() + 48, two.end()), (Params{"1,0,0", "2,0.5,0", "7", "0", "0.0125", "0", "BEND90_1"}));

    // The US edition: feet-inch length, the 2D width in feet.
    setup_->_XLUS = true;
    f._XF2DWIDTH = 18;
    const Params us = racewayPartRecord(f, v);
    // 2.5 feet are 2 feet and 0.5 x 12 = 6 inches. The width below is taken as inches in this
    // edition: 18 / 12 = 1.5 feet.
    EXPECT_EQ(us[29], "2:6");
    EXPECT_EQ(us[38], "1.5");
}

TEST_F(Router, PartsThatCannotBeBuiltStartNoJob) {
    auto d = open();
    // The grid tray has no device in the table.
    pick(*d, "Gitterrinne GR 35", "GR 35 x 100", "Bogen 90");
    // The options are answered, so the attempt gets as far as building the part and fails there
    // for want of a device, not at the options.
    optionsAnswer("RBINS");
    d->PBINSERT();
    EXPECT_FALSE(stdfs::exists(exchange()));
    EXPECT_EQ(text(*d, "ERRMSG"), "Bauteil nicht gefunden.");
    EXPECT_TRUE(visible(*d, "ERRMSG"));
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "0,0,0");
    // The options asked for 270 degrees. Reading 0 here shows that the failed attempt put the
    // angle back.
    EXPECT_EQ(d->_XFHANGLE, 0);

    // A vertical fitting may not lead beyond 90 degrees.
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 300", "Steigbogen");
    mode(*d, RWDIALOG::KMODECONTINUEHOR);
    // 300 counts as -60. With a rise of 60 already present the bend upward would pass 90, and at
    // -60 the bend downward would pass -90; both are refused. From 30 upward it stays within the
    // limit, and from -60 upward it leads back towards level.
    struct Case {
        double vAngle;
        const char* button;
        bool refused;
    };
    for (const Case c : {Case{60, "RBFITTINGLEFT", true}, Case{30, "RBFITTINGLEFT", false},
                         Case{300, "RBFITTINGRIGHT", true}, Case{300, "RBFITTINGLEFT", false}}) {
        SCOPED_TRACE(c.vAngle);
        // A message left by the refused case before would otherwise still be showing and falsify
        // the check for an accepted one.
        d->CLEARERRMSG();
        d->_XFVANGLE = c.vAngle;
        d->get<gui::Button>(c.button).press();
        // INSERT() is called without PBINSERT() around it so that its return code can be checked.
        const int result = d->INSERT();
        if (c.refused) {
            EXPECT_EQ(result, RWDIALOG::KINSERTFAULT);
            EXPECT_EQ(text(*d, "ERRMSG"), "Vertikaler Winkel groesser als 90 Grad.");
        } else {
            // Accepted means only that this message did not come; whether the part could be built
            // is not asked. The vertical angle must have reached the fitting, and unchanged: 300
            // stays 300 and does not become -60.
            EXPECT_NE(text(*d, "ERRMSG"), "Vertikaler Winkel groesser als 90 Grad.");
            EXPECT_EQ(d->currentFitting()->_XFVERTICALANGLE, c.vAngle);
        }
    }
    EXPECT_FALSE(stdfs::exists(exchange()));
}

TEST_F(Router, FieldsSetOnTheFittingBeforeTheBuilderRuns) {
    auto d = open();
    // A reducer from 200 to 100: the tag carries both widths; after the
    // answer the router shows the size the reducer leads to.
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Reduzierstueck");
    choose(*d, "CBNEWDIM", "RKS 60 x 100");
    mode(*d, RWDIALOG::KMODECONTINUEHOR);
    d->PBINSERT();
    // Made up from the reducer's own tag and both widths, "RED_1" + "_200" + "_100". As the tag is
    // the last field of an info line, it is also the last parameter of the job.
    EXPECT_EQ(d->currentFitting()->_XCTAG, "RED_1_200_100");
    ASSERT_EQ(sent().params.at(0), "INSERT") << text(*d, "ERRMSG");
    EXPECT_EQ(sent().params.back(), "RED_1_200_100");
    answer(*d, "JOB");
    // The route continues in the reduced size, so 100 is now the current width. The list of new
    // sizes turns round accordingly: 200 is offered again and 100 has gone.
    EXPECT_EQ(text(*d, "CBVARIANT"), "RKS 60 x 100");
    EXPECT_EQ(d->currentVariant()->_XFWIDTH, 100);
    EXPECT_EQ(items(*d, "CBNEWDIM"), "RKS 60 x 200|RKS 60 x 300");

    // An offset at -90 is built at 270; other fittings keep -90.
    struct Case {
        const char* fitting;
        double angle;
    };
    for (const Case c : {Case{"Verziehung", 270}, Case{"Bogen 90", -90}}) {
        SCOPED_TRACE(c.fitting);
        choose(*d, "CBFITTING", c.fitting);
        d->_XFHANGLE = -90;
        // The return code is left aside on purpose, since the checks concern what INSERT() writes
        // into the fitting before the builder runs.
        d->INSERT();
        EXPECT_EQ(d->currentFitting()->_XFANGLE, c.angle);
        EXPECT_EQ(d->currentFitting()->_XIFITTINGORIENTATION, RWFITTING::KLEFT);
    }
}

// ---- variable straights and vertical steps

TEST_F(Router, VariableStraightAndHeightStep) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Gerade");
    d->get<gui::CheckBox>("CBVARIABLE").setChecked(true);
    d->get<gui::Edit>("SLEHEIGHT").setText("0.5");
    d->PBINSERT();
    // A variable straight starts with two values, the height and "1", where a fixed part sends
    // eleven. Where the run begins and which way it points is decided on the CAD side and comes
    // back in the answer.
    EXPECT_EQ(sent().params, (Params{"START", "0", "0.5", "1"}));
    answer(*d, "JOB", {"1,2,0.5", "90"});
    EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODECONTINUEHOR);
    EXPECT_EQ(d->_XFHANGLE, 90);

    d->PBINSERT();
    // Point, direction and height are followed by system "1", product "0001", half the 200 mm
    // width on either side in metres and the tag. The height is text: "0.50" here and "0.5" in the
    // test of service 796, so the strings must match to the digit.
    EXPECT_EQ(sent().params, (Params{"VARIABLE", "0", "1,2,0.5", "90", "0.50", "0", "1", "0001", "0", "0.1000",
                                     "0.1000", "STRAIGHT_VAR"}));
    answer(*d, "JOB", {"4,2,0.5"});
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "4,2,0.5");
    // The answer held nothing but the new end point, so the direction of the run stays at 90.
    EXPECT_EQ(d->_XFHANGLE, 90);
    EXPECT_EQ(d->_XIUNDOCOUNT, 2);

    // A step upward.
    d->_XFVANGLE = 90;
    mode(*d, RWDIALOG::KMODECONTINUEVER);
    d->DISPLAYSTATUS();
    struct Case {
        const char* end;
        bool refused;
    };
    // The route stands at height 0.5 and climbs, so an end of 0.2 or of 0.5 itself is refused.
    // Empty text, "abc" and 1000 are refused as well. The accepted 3 must remain the last case,
    // because the job read after the loop is the one it sends.
    for (const Case c : {Case{"0.2", true}, Case{"0.5", true}, Case{"", true}, Case{"1000", true}, Case{"abc", true},
                         Case{"3", false}}) {
        SCOPED_TRACE(c.end);
        stdfs::remove(exchange());
        d->CLEARERRMSG();
        d->get<gui::Edit>("SLEHEIGHT2").setText(c.end);
        d->PBINSERT();
        if (c.refused) {
            EXPECT_FALSE(stdfs::exists(exchange()));
            EXPECT_EQ(text(*d, "ERRMSG"), "Ungueltiger Wert.");
        }
    }
    const RouterJob j = sent();
    ASSERT_EQ(j.params.size(), 18u);
    EXPECT_EQ(Params(j.params.begin(), j.params.begin() + 2), (Params{"SLOPE", "0"}));
    // Index 13 is the vertical angle and index 15 the end height. The horizontal angle stands
    // further forward, at index 3.
    EXPECT_EQ(Params(j.params.begin() + 12, j.params.end()), (Params{"0", "90", "0", "3", "1", "0.025"}));

    // The step answered: the route goes on horizontally, turned round with "180".
    choose(*d, "CBVERTAPPENDFITTING", "Fortfuehrung 180 Grad");
    // The choice made above, after the job was sent, still counts: the continuation is read when
    // the answer arrives. 90 + 180 gives the new direction 270, and the vertical angle goes back
    // to 0 because the run is level again.
    answer(*d, "JOB", {"4,2,3"});
    EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODECONTINUEHOR);
    EXPECT_EQ(d->_XFVANGLE, 0);
    EXPECT_EQ(d->_XFHANGLE, 270);
    EXPECT_EQ(d->_XFLASTSLOPEANGLE, 0);
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "4,2,3");
    EXPECT_EQ(text(*d, "SLEHEIGHT2"), "3.000");
    EXPECT_EQ(text(*d, "SLESTATUS"), "H: 270.00 | V: 0.00");
    EXPECT_EQ(d->_XIUNDOCOUNT, 3);

    // A downward step needs an end height below the start.
    d->_XFVANGLE = 270;
    mode(*d, RWDIALOG::KMODECONTINUEVER);
    d->DISPLAYSTATUS();
    d->get<gui::Edit>("SLEHEIGHT2").setText("4");
    // The file of the earlier exchange has to go, or the check after the refused height of 4 would
    // find it. The route is at height 3 here, so going down 4 is refused and 1 is accepted.
    stdfs::remove(exchange());
    d->PBINSERT();
    EXPECT_FALSE(stdfs::exists(exchange()));
    d->get<gui::Edit>("SLEHEIGHT2").setText("1");
    d->PBINSERT();
    ASSERT_EQ(sent().params.size(), 18u);
    EXPECT_EQ(sent().params[13], "270");
    // "<ohne>" keeps the vertical angle and the direction.
    choose(*d, "CBVERTAPPENDFITTING", "<ohne>");
    answer(*d, "JOB", {"4,2,1"});
    EXPECT_EQ(d->_XFVANGLE, 270);
    EXPECT_EQ(d->_XFHANGLE, 270);
}

TEST_F(Router, CancelledStraightAndStepJobsChangeNothing) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Gerade");
    // Gives the route a state worth comparing, with point, angle and one undo entry all differing
    // from those of a fresh dialog.
    pickPoint(*d, {"5,5,2", "45", "0"});
    struct Case {
        int mode;
        const char* job;
        const char* status;
    };
    for (const Case c :
         {Case{RWDIALOG::KMODECONTINUEHOR, "VARIABLE", "CANCEL"}, Case{RWDIALOG::KMODECONTINUEHOR, "VARIABLE", "ERROR"},
          Case{RWDIALOG::KMODECONTINUEVER, "SLOPE", "CANCEL"}}) {
        SCOPED_TRACE(std::string(c.job) + " " + c.status);
        mode(*d, c.mode);
        d->get<gui::CheckBox>("CBVARIABLE").setChecked(true);
        d->get<gui::Edit>("SLEHEIGHT2").setText("1");
        d->PBINSERT();
        ASSERT_EQ(sent().params.at(0), c.job) << text(*d, "ERRMSG");
        // The answer deliberately carries a point and an angle. Any status other than "JOB" must
        // make the router ignore them, otherwise 9,9,9 and 180 would show up below.
        answer(*d, c.status, {"9,9,9", "180"});
        EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "5,5,2");
        EXPECT_EQ(d->_XFHANGLE, 45);
        EXPECT_EQ(d->_XIMODE, c.mode);
        EXPECT_EQ(d->_XIUNDOCOUNT, 1);
        EXPECT_EQ(d->statusToSend(), "CANCEL");
    }
}

TEST_F(Router, CadAndPreferencesButtonsLeaveTheRouteAsItIs) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Gerade");
    pickPoint(*d, {"5,5,2", "45", "0"});
    // Control to the CAD window: no parameters, and its answer changes nothing.
    d->PBCAD();
    RouterJob j = sent();
    EXPECT_EQ(j.status, "JOB");
    EXPECT_EQ(j.params, (Params{"CAD", "0"}));
    // Here even the status "JOB" with full parameters changes nothing. How an answer is taken
    // depends on the job it belongs to, and CAD merely hands over control.
    answer(*d, "JOB", {"9,9,9", "180", "30"});
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "5,5,2");
    EXPECT_EQ(d->_XFHANGLE, 45);
    EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODECONTINUEHOR);
    EXPECT_EQ(d->_XIUNDOCOUNT, 1);
    EXPECT_EQ(d->statusToSend(), "CANCEL");

    // The routing preferences open over the router; nothing is read back.
    const gui::Dialog* owner = nullptr;
    gui::test::onDialog("RWPREFDIALOG", [&owner](gui::Dialog& prefs) {
        owner = prefs.ownerDialog();
        prefs.press("PBCANCEL");
    });
    d->PBPREF();
    // owner starts as null, so this also fails if the preferences never opened. The cast brings
    // both sides to the same base class before the addresses are compared.
    EXPECT_EQ(owner, static_cast<const gui::Dialog*>(d.get()));
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "5,5,2");
    EXPECT_EQ(text(*d, "CBFITTING"), "Gerade");
}

// ---- connection points

TEST_F(Router, ContinueFromAPickedConnectionPoint) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 300", "Bogen 90");
    const auto undoBefore = d->_XIUNDOCOUNT;
    // Nothing to take: too few parameters, an unknown size, no object.
    struct Case {
        const char* why;
        Params params;
        const char* half;
        bool object;
    };
    // All three are answered with "JOB", so it is the content that is turned down. A half width of
    // 0.075 m means a tray 150 wide, and this product has 100, 200 and 300.
    for (const Case& c : {Case{"two parameters", {"1,1,1", "45"}, "0.1", true},
                          Case{"unknown width", {"1,1,1", "45", "0"}, "0.075", true},
                          Case{"no object", {"1,1,1", "45", "0"}, "0.1", false}}) {
        SCOPED_TRACE(c.why);
        d->PBCONTINUE();
        if (c.object)
            raceway_test::writePickedRaceway("1", "0001", c.half);
        else
            stdfs::remove(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_DB));
        answer(*d, "JOB", c.params);
        EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODEINSERT);
        EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "0,0,0");
        EXPECT_EQ(d->_XIUNDOCOUNT, undoBefore);
        EXPECT_EQ(text(*d, "CBVARIANT"), "RKS 60 x 300");
    }

    // A vertical end with slope 90.
    pickPoint(*d, {"2,3,1.5", "VERTICAL", "90"});
    // The slope comes in as 90 and is kept as 270, so the route goes on downward and the display
    // shows -90. A vertical end has no horizontal direction: the angle stays 0 and _XLVERTICALPICK
    // notes that it must still be asked for.
    EXPECT_EQ(d->_XFVANGLE, 270);
    EXPECT_EQ(text(*d, "SLEVANGLE"), "-90.00");
    EXPECT_EQ(text(*d, "CBMODE"), "Hoehensprung anfuegen");
    // The picked tray decides the size, whatever was chosen before: 300 was set, the tray is 200
    // wide. The end height is filled in from the z of the point, 1.5.
    EXPECT_EQ(text(*d, "CBVARIANT"), "RKS 60 x 200");
    EXPECT_EQ(text(*d, "CBFITTING"), "Gerade");
    EXPECT_EQ(text(*d, "SLEHEIGHT2"), "1.500");
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "2,3,1.5");
    EXPECT_EQ(d->_XFHANGLE, 0);
    EXPECT_TRUE(d->_XLCHECKHINGES);
    EXPECT_TRUE(d->_XLVERTICALPICK);
    EXPECT_EQ(d->_XIUNDOCOUNT, 1);
    EXPECT_FALSE(enabled(*d, "PBUNDO"));

    // The next step first asks the direction.
    bool asked = false;
    gui::test::onDialog("RWANGLEDIALOG", [&asked](gui::Dialog& a) {
        asked = true;
        a.press("PBROT180");
        a.press("PBOK");
    });
    // Below the picked height of 1.5, as a downward step requires; a height above it would be
    // refused before any job is sent.
    d->get<gui::Edit>("SLEHEIGHT2").setText("0.5");
    d->PBINSERT();
    EXPECT_TRUE(asked);
    EXPECT_EQ(d->_XFHANGLE, 180);
    // The question is asked once per picked point. With the direction known the flag is cleared
    // and the answer goes out as index 3 of the SLOPE job.
    EXPECT_FALSE(d->_XLVERTICALPICK);
    ASSERT_EQ(sent().params.at(0), "SLOPE");
    EXPECT_EQ(sent().params.at(3), "180");
}

TEST_F(Router, PickedPointSelectsItsSystemFromNone) {
    auto d = open();
    // Nothing has been chosen, so system, product and size below can only come from the picked
    // object. The fitting remains "<ohne>", as the object does not say what should follow it.
    ASSERT_EQ(text(*d, "CBSYSTEM"), "<ohne>");
    pickPoint(*d, {"1,2,0.75", "30", "0"});
    EXPECT_EQ(text(*d, "CBSYSTEM"), "Kabelrinnen");
    EXPECT_EQ(text(*d, "CBPRODUCT"), "Kabelrinne RKS 60");
    EXPECT_EQ(text(*d, "CBVARIANT"), "RKS 60 x 200");
    EXPECT_EQ(text(*d, "CBFITTING"), "<ohne>");
    EXPECT_EQ(text(*d, "CBMODE"), "Bauteil anfuegen");
    EXPECT_EQ(text(*d, "SLESTATUS"), "H: 30.00 | V: 0.00");
    EXPECT_EQ(text(*d, "SLEHEIGHT"), "0.75");
    EXPECT_EQ(d->_XFVANGLE, 0);
    EXPECT_FALSE(d->_XLVERTICALPICK);
}

// ---- undo

TEST_F(Router, UndoReturnsToThePickedState) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Gerade");
    pickPoint(*d, {"5,5,2", "45", "0"});
    ASSERT_EQ(d->_XIMODE, RWDIALOG::KMODECONTINUEHOR);
    d->get<gui::CheckBox>("CBVARIABLE").setChecked(true);
    d->PBINSERT();
    ASSERT_EQ(sent().params.at(0), "VARIABLE");
    answer(*d, "JOB", {"8,8,2"});
    EXPECT_TRUE(enabled(*d, "PBUNDO"));
    d->PBUNDO();
    // The third value says whether a part is to be erased: "1" here, where a straight was placed,
    // and "0" in the next test, where a second pick placed nothing. Angle and point of the state
    // returned to follow.
    EXPECT_EQ(sent().params, (Params{"UNDO", "0", "1", "45", "5,5,2"}));
    answer(*d, "JOB");
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "5,5,2");
    EXPECT_EQ(d->_XFHANGLE, 45);
    EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODECONTINUEHOR);
    EXPECT_EQ(d->_XIUNDOCOUNT, 1);
    EXPECT_FALSE(enabled(*d, "PBUNDO"));

    // Placing again overwrites the entry undone.
    d->PBINSERT();
    answer(*d, "JOB", {"9,5,2", "0"});
    EXPECT_EQ(d->_XIUNDOCOUNT, 2);
    // Still two entries and not three: the new straight took the place of the one undone.
    ASSERT_EQ(d->_XAUNDO.size(), 2u);
    EXPECT_EQ(d->_XAUNDO[1].point.ASSTRING(), "9,5,2");

    // An undo the CAD side does not confirm changes nothing but the buttons.
    d->PBUNDO();
    answer(*d, "CANCEL");
    EXPECT_EQ(d->_XIUNDOCOUNT, 2);
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "9,5,2");
    // Both buttons stay disabled after an unconfirmed undo although two entries remain, because
    // this answer does not run the enabling again.
    EXPECT_FALSE(enabled(*d, "PBUNDO"));
    EXPECT_FALSE(enabled(*d, "PBINSERT"));
    // The next enabling brings "Bauteil platzieren" back.
    choose(*d, "CBFITTING", "Gerade");
    EXPECT_TRUE(enabled(*d, "PBINSERT"));
}

TEST_F(Router, UndoAfterTwoPicksErasesNothingForTheFirst) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Gerade");
    pickPoint(*d, {"1,1,0", "0", "0"});
    pickPoint(*d, {"2,2,0", "90", "0"});
    EXPECT_EQ(d->_XIUNDOCOUNT, 2);
    EXPECT_FALSE(d->_XAUNDO[0].erase);
    // The button does not follow the entry count alone. With the same two entries it is disabled
    // here, after the picks, and enabled further down, after an undo has led back to them.
    EXPECT_FALSE(enabled(*d, "PBUNDO"));
    d->get<gui::CheckBox>("CBVARIABLE").setChecked(true);
    d->PBINSERT();
    answer(*d, "JOB", {"2,6,0"});
    d->PBUNDO();
    EXPECT_EQ(sent().params, (Params{"UNDO", "0", "1", "90", "2,2,0"}));
    answer(*d, "JOB");
    EXPECT_TRUE(enabled(*d, "PBUNDO"));
    d->PBUNDO();
    EXPECT_EQ(sent().params, (Params{"UNDO", "0", "0", "0", "1,1,0"}));
    answer(*d, "JOB");
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "1,1,0");
    EXPECT_FALSE(enabled(*d, "PBUNDO"));
}

// ---- services 793 and 796

TEST_F(Router, Service796InsertsTheCurrentPart) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 300", "Bogen 90");
    // Not "JOB": the file stays as it is.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"1,1,0", "90"}));
    // The whole file is compared byte by byte, which shows that the service did not write to it at
    // all and not merely that the values are the same.
    const auto bytes = fs::readFile(exchange());
    EXPECT_FALSE(d->CSSINSERTPART());
    EXPECT_EQ(fs::readFile(exchange()), bytes);
    EXPECT_EQ(d->_XIUNDOCOUNT, 0);

    ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"1,1,0", "90"}));
    EXPECT_TRUE(d->CSSINSERTPART());
    RouterJob j = sent();
    EXPECT_EQ(j.status, "JOB");
    // The same record as in an INSERT job, 2 + 41 + 14 fields; only the job name differs. Start
    // point and direction are taken from the file and not from the dialog.
    ASSERT_EQ(j.params.size(), 57u);
    EXPECT_EQ(Params(j.params.begin(), j.params.begin() + 2), (Params{"CSSINSERTPART", "0"}));
    EXPECT_EQ(j.params[2], "RKS60_300_B90");
    const RWFITTING& f = *d->currentFitting();
    EXPECT_EQ(f._XFANGLE, 90);
    // This first part is built with the hinge check off. Placing it then switches on the router's
    // own flag, which applies to the part that follows.
    EXPECT_FALSE(f._XLCHECKHINGES);
    EXPECT_EQ(f._XFVERTICALANGLE, 0);
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), f._XCCONTINUEPOINT);
    EXPECT_EQ(d->_XIUNDOCOUNT, 1);
    // For a fixed part the entry keeps the start point given in the file, while the router itself
    // has moved on to the continue point. A variable straight differs: its entry holds the far
    // end.
    EXPECT_EQ(d->_XAUNDO[0].point.ASSTRING(), "1,1,0");
    EXPECT_TRUE(d->_XLCHECKHINGES);

    // A part without device: "CANCEL", and everything as before.
    const auto stack = d->_XAUNDO;
    // Copies taken before the failing call, so that afterwards stack, point and angle can be
    // compared with what they were.
    const std::string point = d->_XOCURRENTPOINT.ASSTRING();
    const double angle = d->_XFHANGLE;
    choose(*d, "CBPRODUCT", "Gitterrinne GR 35");
    choose(*d, "CBFITTING", "Bogen 90");
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"7,7,0", "0"}));
    EXPECT_FALSE(d->CSSINSERTPART());
    j = sent();
    EXPECT_EQ(j.status, "CANCEL");
    EXPECT_TRUE(j.params.empty());
    EXPECT_EQ(text(*d, "ERRMSG"), "Bauteil nicht gefunden.");
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), point);
    EXPECT_EQ(d->_XFHANGLE, angle);
    EXPECT_TRUE(d->_XLCHECKHINGES);
    EXPECT_EQ(d->_XIUNDOCOUNT, 1);
    ASSERT_EQ(d->_XAUNDO.size(), stack.size());
    // The entry of the first part must also keep its erase flag, or a later undo would leave that
    // part in the drawing.
    EXPECT_TRUE(d->_XAUNDO[0].erase);
    EXPECT_EQ(d->statusToSend(), "CANCEL");
}

// A fixed part the CAD side places on a sloping run takes the run's slope,
// as the part placed from the dialog does.
TEST_F(Router, Service796GivesAFixedPartTheSlopeOfTheRun) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 300", "Bogen 90");
    d->_XFVANGLE = 5;
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"1,1,0", "90"}));
    ASSERT_TRUE(d->CSSINSERTPART()) << text(*d, "ERRMSG");
    EXPECT_EQ(d->currentFitting()->_XFVERTICALANGLE, 5);
    EXPECT_EQ(sent().status, "JOB");
}

TEST_F(Router, Service796InsertsAVariableStraight) {
    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Gerade");
    d->get<gui::CheckBox>("CBVARIABLE").setChecked(true);
    d->get<gui::Edit>("SLEHEIGHT").setText("0.5");
    // Start point, direction and the far end the CAD side gives.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"1,1,0.5", "45", "3,3,0.5"}));
    EXPECT_TRUE(d->CSSINSERTPART());
    const RouterJob j = sent();
    EXPECT_EQ(j.status, "JOB");
    // The third value of the file, the far end, is not sent back. The job repeats the start point
    // and the direction and adds the same fields as a VARIABLE job.
    EXPECT_EQ(j.params, (Params{"CSSINSERTPART", "0", "1,1,0.5", "45", "0.5", "0", "1", "0001", "0", "0.1000", "0.1000",
                                "STRAIGHT_VAR"}));
    // The entry holds the far end: an undo goes back there.
    ASSERT_EQ(d->_XIUNDOCOUNT, 1);
    EXPECT_EQ(d->_XAUNDO[0].point.ASSTRING(), "3,3,0.5");
    EXPECT_EQ(d->_XAUNDO[0].hAngle, 45);
    // A straight leaves the hinge check off, where a fixed part such as the bend switches it on.
    EXPECT_FALSE(d->_XLCHECKHINGES);
    EXPECT_EQ(d->statusToSend(), "JOB");
}

TEST_F(Router, Service793GeneratesAsService781) {
    testsupport::writeAll(temp_ / "CSSGEN.CAD", raceway_fixture::kLShapeGraph);
    installFittingGenerator();
    cadlink::cadProjectData().generateFittings();
    const std::string by781 = testsupport::readAll(temp_ / "CSSGEN.DB");
    // Makes sure the reference holds real parts, since two empty results would also be equal. The
    // file is then deleted so that the later comparison can only succeed if CSSGEN() wrote it
    // anew.
    ASSERT_NE(by781.find("RKS60_300_B90"), std::string::npos);
    stdfs::remove(temp_ / "CSSGEN.DB");

    auto d = open();
    pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "Bogen 90");
    // A point away from the origin, to show that generating the fittings leaves the dialog's own
    // route alone. The size serves the same end: 200 is chosen although the graph yields 300 wide
    // parts.
    d->_XOCURRENTPOINT = common::OXGPOINT3D(1, 2, 3);
    EXPECT_TRUE(d->CSSGEN());
    EXPECT_EQ(testsupport::readAll(temp_ / "CSSGEN.DB"), by781);
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "1,2,3");
    EXPECT_EQ(d->_XIMODE, RWDIALOG::KMODEINSERT);
    EXPECT_EQ(text(*d, "CBVARIANT"), "RKS 60 x 200");
    EXPECT_EQ(d->_XIUNDOCOUNT, 0);
}

// ---- stored settings

TEST_F(Router, ClosingStoresTheSevenKeysAndReopeningTakesThem) {
    {
        // The inner block destroys the first dialog before the second opens, so the values can
        // reach the second one only through defaults_.
        auto d = open();
        pick(*d, "Kabelrinne RKS 60", "RKS 60 x 200", "T-Stueck");
        d->get<gui::CheckBox>("CBVARIABLE").setChecked(true);
        d->get<gui::Edit>("SLEHEIGHT").setText("2.75");
        d->get<gui::Edit>("SLEHEIGHT2").setText("1.5");
        d->PBCANCEL();
        EXPECT_EQ(sent().status, "CANCEL");
    }
    const std::map<std::string, std::string> expected = {
        {"RWDEF_SYSTEM", "1"},   {"RWDEF_PRODUCT", "0001"},   {"RWDEF_SIZE", "200"},      {"RWDEF_FITTING", "TEE_1"},
        {"RWDEF_VARIABLE", "1"}, {"ILCREATE_HEIGHT", "2.75"}, {"ILCREATE_HEIGHT2", "1.5"}};
    // The count catches a key stored in addition, which the loop would miss. Choices are kept as
    // identifiers and not as the texts shown: "200" for the size and "TEE_1" for the fitting.
    ASSERT_EQ(defaults_.values.size(), 7u);
    for (const auto& [key, value] : expected) EXPECT_EQ(defaults_.values[key].textOr("?"), value) << key;

    auto d = open();
    EXPECT_EQ(text(*d, "CBSYSTEM"), "Kabelrinnen");
    EXPECT_EQ(text(*d, "CBPRODUCT"), "Kabelrinne RKS 60");
    EXPECT_EQ(text(*d, "CBVARIANT"), "RKS 60 x 200");
    EXPECT_EQ(text(*d, "CBFITTING"), "T-Stueck");
    EXPECT_TRUE(checked(*d, "CBVARIABLE"));
    EXPECT_EQ(text(*d, "SLEHEIGHT"), "2.75");
    EXPECT_EQ(text(*d, "SLEHEIGHT2"), "1.5");
    // The stored height is more than field content: it is also the z of the point where the
    // reopened router starts.
    EXPECT_EQ(d->_XOCURRENTPOINT.ASSTRING(), "0,0,2.75");

    // Service 776 stores as well; a size no longer in the catalogue leaves
    // every list on its first entry.
    choose(*d, "CBFITTING", "Bogen 90");
    d->CLEANUP();
    d->DESTROY();
    EXPECT_EQ(defaults_.values["RWDEF_FITTING"].textOr("?"), "BEND90_1");
    // No size of this width exists in the catalogue. System, product and fitting are still stored
    // with valid values, yet the router gives up the whole selection instead of restoring a part
    // of it.
    defaults_.values["RWDEF_SIZE"] = Value(std::string("250"));
    auto again = open();
    EXPECT_EQ(text(*again, "CBSYSTEM"), "<ohne>");
    EXPECT_EQ(text(*again, "CBFITTING"), "<ohne>");
}

}  // namespace
}  // namespace tamo::raceways
