// The single-fitting builder, driven directly: the route graph it writes for
// one fitting, taking a found part over, straights on slopes, vertical
// steps, the fitting logs and the builder script.
#include <cmath>
#include <map>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "common/strings.h"
#include "raceways/oxtrdbbuilder.h"
#include "raceways/rwdata.h"
#include "raceways/tests/searchfixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::raceways;
using namespace search_test;

namespace {

constexpr double kBuilderPi = 3.141592653589793;

// The tests share one pattern: table() and, where needed, settings() prepare the folders, an
// OXTRDBGEN is opened on them, and a builder is bound to that engine. The builder keeps the
// engine's address in _XOENGINE, so the engine has to be declared first and live longer. Calls
// without a fitting argument, such as BUILDGENINFO, LOG and CREATESCRIPT, work on the fitting that
// _XOFITTING points to; it must be set before them and stay alive.
class Builder : public SearchEnv {
protected:
    // A fitting of variant type 200, model 1, at the origin.
    static RWFITTING fitting(const std::string& tag, int orientation, double angle, double width = 300,
                             double vertical = 0) {
        RWFITTING f;
        f._XCTAG = tag;
        f._XIFITTINGORIENTATION = orientation;
        f._XFANGLE = angle;
        f._XFVERTICALANGLE = vertical;
        f._XCSTARTPOINT = pt(0, 0, 0);
        // A new variant for each call, so a test can change it, as LogAndScriptContents does,
        // without touching other fittings. A copy of the fitting still points to the same variant.
        auto v = std::make_shared<RWPRODUCTVARIANT>();
        v->_XCID = "200";
        v->_XCPRODUCTID = "1";
        v->_XFWIDTH = width;
        f._XOPRODUCTVARIANT = v;
        return f;
    }
    std::string cad() const { return (temp_ / "CSSGEN.CAD").string(); }
    // The graph stores a point as text. It is turned back into numbers here so that the checks can
    // allow for rounding in the last digits.
    static OXGPOINT3D edgeEnd(app::OYINIFILE& ini, int j) {
        return parsed(ini.GETSTRINGVALUE("EDGE_" + std::to_string(j), "TO"));
    }
};

TEST_F(Builder, RouteGraphOfOneFitting) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    // An edge is 1000 long in plan, so a descriptor with slope 1 climbs 1000 * tan(1 degree) =
    // 17.455 on its way.
    const double rise = 1000 * std::tan(kBuilderPi / 180);
    struct Case {
        const char* what;
        RWFITTING f;
        // One entry per connector: its angle against the run, then its slope. A reducer adds the
        // width at that end as a third value.
        std::vector<std::vector<double>> descriptors;
        std::vector<OXGPOINT3D> ends;
        // Half the width at that end: 300 gives 150, and the 200 end of a reducer gives 100.
        std::vector<double> offsets;
    };
    auto polar = [](double deg, double z = 0) {
        return OXGPOINT3D(1000 * std::cos(deg * kBuilderPi / 180), 1000 * std::sin(deg * kBuilderPi / 180), z);
    };
    // An end lies at the fitting's direction plus the descriptor's angle: the bend at 30 has 30 -
    // 180 = -150, which is 210, and 30 + 45 = 75. The reducer's far end gets whichever width in
    // the tag is not the fitting's own, so a run 200 wide gets 300 there. The tee's branch with
    // slope 90 has no plan part and goes straight up by 1000.
    const std::vector<Case> cases = {
        {"bend left at 30",
         fitting("BEND45_L", RWFITTING::KLEFT, 30),
         {{-180, 0}, {45, 0}},
         {polar(210), polar(75)},
         {150, 150}},
        {"bend up, level",
         fitting("BEND45_L", RWFITTING::KUP, 30),
         {{-180, 0}, {45, 1}},
         {polar(210), polar(75, rise)},
         {150, 150}},
        {"lower case with blanks",
         fitting(" bend45_l", RWFITTING::KLEFT, 30),
         {{-180, 0}, {45, 0}},
         {polar(210), polar(75)},
         {150, 150}},
        {"reducer from 300",
         fitting("RED_L_300_200", RWFITTING::KLEFT, 0, 300),
         {{0, 0, 200}, {-180, 0, 300}},
         {polar(0), polar(180)},
         {100, 150}},
        {"reducer from 200",
         fitting("RED_L_300_200", RWFITTING::KLEFT, 0, 200),
         {{0, 0, 300}, {-180, 0, 200}},
         {polar(0), polar(180)},
         {150, 100}},
        {"bend without angle",
         fitting("BEND_L", RWFITTING::KLEFT, 0),
         {{-180, 0}, {0, 0}},
         {polar(180), polar(0)},
         {150, 150}},
        {"vertical tee up",
         fitting("TEE_VERT", RWFITTING::KUP, 0),
         {{-180, 0}, {90, 90}, {0, 0}},
         {polar(180), OXGPOINT3D(0, 0, 1000), polar(0)},
         {150, 150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases are const while the builder takes a fitting it can change. The builder holds
        // just the address, so the copy has to live until the checks of this round are done.
        RWFITTING f = c.f;
        builder._XOFITTING = &f;
        ASSERT_TRUE(builder.BUILDGENINFO());
        ASSERT_EQ(builder._aFittingparameters.size(), c.descriptors.size());
        for (std::size_t k = 0; k < c.descriptors.size(); ++k)
            EXPECT_EQ(builder._aFittingparameters[k], c.descriptors[k]);
        app::OYINIFILE ini(cad());
        EXPECT_EQ(ini.GETINTVALUE("NODES", "HowMany"), 1);
        EXPECT_EQ(ini.GETSTRINGVALUE("NODE_1", "Coordinate"), pt(0, 0, 0));
        EXPECT_EQ(ini.GETINTVALUE("EDGES", "HowMany"), static_cast<int>(c.ends.size()));
        // A key that is absent reads as empty text. The graph of a single fitting carries no
        // GENMODE.
        EXPECT_EQ(ini.GETSTRINGVALUE("GENERAL", "GENMODE"), "");
        for (std::size_t k = 0; k < c.ends.size(); ++k) {
            const int j = static_cast<int>(k) + 1;
            const std::string sec = "EDGE_" + std::to_string(j);
            EXPECT_EQ(ini.GETINTVALUE("NODE_1", sec), j);
            const OXGPOINT3D e = edgeEnd(ini, j);
            EXPECT_NEAR(e._XFX, c.ends[k]._XFX, 1e-6);
            EXPECT_NEAR(e._XFY, c.ends[k]._XFY, 1e-6);
            EXPECT_NEAR(e._XFZ, c.ends[k]._XFZ, 1e-6);
            EXPECT_EQ(ini.GETFLOATVALUE(sec, "OFFSET1"), c.offsets[k]);
            EXPECT_EQ(ini.GETFLOATVALUE(sec, "OFFSET2"), c.offsets[k]);
            // TYPE comes from the variant's _XCID and MODEL from its _XCPRODUCTID, which both hold
            // text.
            EXPECT_EQ(ini.GETINTVALUE(sec, "TYPE"), 200);
            EXPECT_EQ(ini.GETINTVALUE(sec, "MODEL"), 1);
            // The settings reader trims values.
            EXPECT_EQ(ini.GETSTRINGVALUE(sec, "TAG"), common::trimSpaces(f._XCTAG));
        }
    }
    // A tee has no upward form: the older graph is gone and nothing is built.
    RWFITTING tee = fitting("TEE", RWFITTING::KUP, 0);
    // Makes sure that the last case's graph is still there; otherwise its absence afterwards would
    // prove nothing.
    ASSERT_TRUE(stdfs::exists(cad()));
    EXPECT_FALSE(builder.GETFITTINGDATA(tee));
    EXPECT_FALSE(stdfs::exists(cad()));
    EXPECT_TRUE(builder._aFittingparameters.empty());
}

// Both angle readers take the number between the leading word and the first "_". Text that is
// empty or not a number gives 0 and no error, so BENDXX_L and a bend that names no angle look
// alike to the caller. A sign is kept, as HINGE-15_L shows.
TEST_F(Builder, IdStringReaders) {
    struct Case {
        const char* id;
        double bend, slope;
    };
    for (const Case& c : std::vector<Case>{{"BEND45_L", 45, 0},
                                           {"BEND_L", 0, 0},
                                           {"BEND45", 0, 0},  // no "_": empty text, angle 0
                                           {"BENDXX_L", 0, 0},
                                           {"HINGE30_L", 0, 30},
                                           {"HINGE_VAR_1", 0, 0},
                                           {"HINGE-15_L", 0, -15}}) {
        SCOPED_TRACE(c.id);
        // The prefix picks the reader, so a row is checked against the value of its own kind and
        // the other number in it is ignored.
        if (std::string(c.id).rfind("BEND", 0) == 0)
            EXPECT_EQ(OXTRDBBUILDER::GETBENDANGLEFROMIDSTRING(c.id), c.bend);
        else
            EXPECT_EQ(OXTRDBBUILDER::GETSLOPEANGLEFROMIDSTRING(c.id), c.slope);
    }
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    // A reducer tag needs two readable widths: a missing last part, or an X in place of the first,
    // gives 0. The complete tag RED_L_300_200 gives the other width, 200, for a variant 300 wide,
    // as the route graph test shows.
    EXPECT_EQ(builder.GETREDUCERWIDTHFROMIDSTRING(fitting("RED_L_300", 0, 0, 300)), 0);
    EXPECT_EQ(builder.GETREDUCERWIDTHFROMIDSTRING(fitting("RED_L_X_200", 0, 0, 300)), 0);
    // Leading blanks and case do not matter, and neither does what follows the word.
    EXPECT_TRUE(OXTRDBBUILDER::ISSTRAIGHT(fitting("  straight_a", 0, 0)));
    EXPECT_FALSE(OXTRDBBUILDER::ISSTRAIGHT(fitting("BEND90_L", 0, 0)));
}

// The table is empty, so no part can be found. The drawing is filled from a found part and keeps
// its old text, but the vertical continue angle is written whatever the search finds: 12 becomes
// 0. After a false answer a caller therefore cannot count on the fitting being wholly as it was.
TEST_F(Builder, UnknownPartLeavesTheFitting) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    RWFITTING f = fitting("BEND90_L", RWFITTING::KLEFT, 0);
    f._XCDRAWING = "BEFORE";
    f._XFVERTICALCONTINUEANGLE = 12;
    EXPECT_FALSE(builder.GETFITTINGDATA(f));
    EXPECT_EQ(f._XCDRAWING, "BEFORE");
    EXPECT_EQ(f._XFVERTICALCONTINUEANGLE, 0);
}

// One straight, 300 wide and 3000 long. The builder reports that length as 3, which is the L of
// the tests below.
const Row kBuilderStraight = {.oz = "02000001001",
                              .group = 2,
                              .props = "300,60,3000\r\n300,60,3000",
                              .descr = "S300",
                              .drawing = "STR300",
                              .drawing2d = "STR300_2D",
                              .prodCode = "S-1",
                              .quant = 1};

TEST_F(Builder, Straights) {
    table({kBuilderStraight});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    struct Case {
        double vertical;
        double slope, verticalContinue, dz, plan;
    };
    // The height gained is L sin a, and the plan length is the root of L * L - dz * dz. At 30
    // degrees that is 3 * 0.5 = 1.5 and sqrt(9 - 2.25) = 2.598; at 90 the whole 3 is height and
    // nothing is left in plan. The slope angle has the opposite sign of the vertical angle, while
    // the continue angle has the same one.
    for (const Case& c :
         std::vector<Case>{{0, 0, 0, 0, 3}, {30, -30, 30, 1.5, std::sqrt(9 - 2.25)}, {90, -90, 90, 3, 0}}) {
        SCOPED_TRACE(c.vertical);
        RWFITTING f = fitting("STRAIGHT", 0, 0, 300, c.vertical);
        ASSERT_TRUE(builder.GETFITTINGDATA(f));
        EXPECT_EQ(f._XCERROR, "");
        EXPECT_EQ(f._XCDRAWING, "STR300");
        EXPECT_EQ(f._XCTAGDESCR, "S300");
        EXPECT_EQ(f._XCTAGLENGTH, "3");
        EXPECT_EQ(f._XC2DDRAWING, "STR300_2D");
        EXPECT_TRUE(f._XL2DSTRAIGHT);
        EXPECT_NEAR(f._XFSLOPEANGLE, c.slope, 1e-9);
        EXPECT_NEAR(f._XFVERTICALCONTINUEANGLE, c.verticalContinue, 1e-9);
        const OXGPOINT3D end = parsed(f._XCCONTINUEPOINT);
        EXPECT_NEAR(end._XFX, c.plan, 1e-6);
        EXPECT_NEAR(end._XFZ, c.dz, 1e-6);
        // A level straight is not turned about anything, so its slope points stay empty.
        if (c.vertical == 0) {
            EXPECT_EQ(f._XCSLOPEPOINT1, "");
        } else {
            EXPECT_NEAR(f._XFNEWZ, c.dz, 1e-9);
            EXPECT_EQ(f._XCSLOPEPOINT1, pt(0, 0, 0));
            // The slope axis runs from the start point 10 units to the left of the run, which for
            // direction 0 is +y.
            const OXGPOINT3D q = parsed(f._XCSLOPEPOINT2);
            EXPECT_NEAR(q._XFX, 0, 1e-9);
            EXPECT_NEAR(q._XFY, 10, 1e-9);
        }
    }
    // No straight of that width: the message, and still a true answer.
    RWFITTING none = fitting("STRAIGHT", 0, 0, 200);
    // A missing straight is told by _XCERROR alone, whereas a missing bend gives false. Callers
    // have to look at both.
    EXPECT_TRUE(builder.GETFITTINGDATA(none));
    EXPECT_EQ(none._XCERROR, "Kein Straight in Datenbank");
}

TEST_F(Builder, HeightStepBeyondTheLength) {
    // Only a negative table length lets |L sin a| exceed L.
    table({{.oz = "02000001001", .group = 2, .props = "300,60,-3000\r\n300,60,-3000", .drawing = "NEG"}});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    // L is -3 and the step is |-3 * sin 30| = 1.5, which is more than -3, so the length check
    // fails. By then the part has been taken over: its drawing is filled in although the answer is
    // false.
    RWFITTING f = fitting("STRAIGHT", 0, 0, 300, 30);
    EXPECT_FALSE(builder.GETTRAYDATA(f));
    EXPECT_EQ(f._XCERROR, "Höhensprung übersteigt Trassenlänge");
    EXPECT_EQ(f._XCDRAWING, "NEG");
}

// Both helpers take the height first and the length second. When the two are equal the results are
// expected exactly, as 0 and 90, so rounding must not creep in there. Otherwise asin(1.5 / 3)
// gives 30, and a negative height gives a negative angle.
TEST_F(Builder, GeometryHelpers) {
    EXPECT_EQ(OXTRDBBUILDER::GETLENGTHHORIZONTAL(3, 3), 0);
    EXPECT_NEAR(OXTRDBBUILDER::GETLENGTHHORIZONTAL(1.5, 3), std::sqrt(6.75), 1e-12);
    EXPECT_EQ(OXTRDBBUILDER::GETSLOPEANGLE(3, 3), 90);
    EXPECT_NEAR(OXTRDBBUILDER::GETSLOPEANGLE(1.5, 3), 30, 1e-9);
    EXPECT_NEAR(OXTRDBBUILDER::GETSLOPEANGLE(-1.5, 3), -30, 1e-9);
    RWFITTING f;
    // The lambda sets the angle and hands over a copy of f, so each check states its own
    // direction. 90 counts as reversed, 271 no longer does.
    EXPECT_TRUE(OXTRDBBUILDER::REVERSEDIRECTION([&] {
        f._XFANGLE = 90;
        return f;
    }()));
    EXPECT_FALSE(OXTRDBBUILDER::REVERSEDIRECTION([&] {
        f._XFANGLE = 271;
        return f;
    }()));
}

TEST_F(Builder, LogsOnlyWithTheDebugSwitch) {
    table({kBuilderStraight});
    settings("[SETTINGS]\r\nDEBUG=1\r\n");
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    const stdfs::path in = temp_ / "Fitting_In.log", out = temp_ / "Fitting_Out.log";
    RWFITTING bend = fitting("BEND45_L", RWFITTING::KLEFT, 30);
    // The table holds no bend, and the answer is not looked at here. The connectors are worked out
    // before a part is searched for, which is why the output log exists and can list them.
    builder.GETFITTINGDATA(bend);
    ASSERT_TRUE(stdfs::exists(in));
    ASSERT_TRUE(stdfs::exists(out));
    const std::string log = testsupport::readAll(out);
    EXPECT_NE(log.find("ProductVariant:\r\n_XiIndex: 0\r\n_XcID: 200\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\n" + std::string(91, '*') + "\r\n_Xc2DDrawing: "), std::string::npos);
    EXPECT_NE(log.find("_XcTag: BEND45_L\r\n"), std::string::npos);
    EXPECT_NE(log.find("_XlCheckHinges: F\r\n"), std::string::npos);
    // Compared from the heading to the end of the file, so nothing may follow the connector list.
    EXPECT_EQ(log.substr(log.find("_aFittingparameters:")), "_aFittingparameters:\r\n\r\n-180;0\r\n45;0\r\n");

    // A straight lists the bend's connectors.
    RWFITTING straight = fitting("STRAIGHT", 0, 0);
    // The connector list belongs to the builder, and a straight neither fills nor clears it. What
    // this log shows is left over from the call before, so the list says nothing about a straight.
    builder.GETFITTINGDATA(straight);
    const std::string after = testsupport::readAll(out);
    EXPECT_NE(after.find("_XcTag: STRAIGHT\r\n"), std::string::npos);
    EXPECT_NE(after.find("-180;0\r\n45;0\r\n"), std::string::npos);

    // No connector: only the input log.
    RWFITTING tee = fitting("TEE", RWFITTING::KUP, 0);
    // An upward tee gives an empty list. The output log written for the straight is removed, so
    // that an old one cannot pass for this fitting's.
    EXPECT_FALSE(builder.GETFITTINGDATA(tee));
    EXPECT_TRUE(stdfs::exists(in));
    EXPECT_FALSE(stdfs::exists(out));

    // Switch missing: nothing written.
    stdfs::remove(in);
    // Engine and builder are still the ones made with DEBUG=1. The switch must therefore be read
    // at the time of the call and not be kept from construction.
    settings("[SETTINGS]\r\n");
    RWFITTING quiet = fitting("STRAIGHT", 0, 0);
    builder.GETFITTINGDATA(quiet);
    EXPECT_FALSE(stdfs::exists(in));
    EXPECT_FALSE(stdfs::exists(out));
}

TEST_F(Builder, Script) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    // Counts how often a word occurs in the script. The search goes on one character after the
    // last hit, so a hit is not counted twice.
    auto count = [](const std::string& s, const std::string& w) {
        int n = 0;
        for (std::size_t p = s.find(w); p != std::string::npos; p = s.find(w, p + 1)) ++n;
        return n;
    };
    // The user folder is shared by the whole process. A destructor puts it back because a failing
    // ASSERT leaves the test body at once and would skip a plain call at the end.
    struct PrefsBack {
        std::string old = app::userPrefDirectory();
        ~PrefsBack() { app::setUserPrefDirectory(old); }
    } prefsBack;
    app::setUserPrefDirectory("");
    EXPECT_EQ(builder.scriptFile(), (temp_ / "builder.scr").string());
    app::setUserPrefDirectory(folder_->path().string());
    EXPECT_EQ(builder.scriptFile(), (folder_->path() / "builder.scr").string());
    RWFITTING f = fitting("BEND45_L", RWFITTING::KLEFT, 0);
    f._XCDRAWING = "B";
    f._XCINSERTPOINT = pt(1, 2, 3);
    f._XCCONTINUEPOINT = pt(4, 5, 6);
    builder._XOFITTING = &f;
    ASSERT_TRUE(builder.CREATESCRIPT());
    std::string s = testsupport::readAll(builder.scriptFile());
    // CREATESCRIPT also changes the fitting: the insert factor, 0 until now, is set to the one
    // used for the script.
    EXPECT_EQ(f._XFINSERTFACTOR, 0.083333);
    // With a slope angle of 0 no turning is written.
    EXPECT_EQ(count(s, "_rotate3d"), 0);
    EXPECT_EQ(count(s, "_insert\r\n"), 1);
    EXPECT_NE(s.find("_circle\r\n" + pt(4, 5, 6) + "\r\n0.3\r\n_text\r\n"), std::string::npos);
    // The script is written anew, not added to, so there are three inserts and not four: the
    // fitting and its two added parts. Just the second added part has a slope, which makes one
    // _rotate3d.
    f._XOADDPART1 = std::make_shared<RWFITTING>();
    f._XOADDPART2 = std::make_shared<RWFITTING>();
    f._XOADDPART2->_XFSLOPEANGLE = 30;
    ASSERT_TRUE(builder.CREATESCRIPT());
    s = testsupport::readAll(builder.scriptFile());
    EXPECT_EQ(count(s, "_insert\r\n"), 3);
    EXPECT_EQ(count(s, "_rotate3d"), 1);
}

// Both files whole, line by line, each line ended by CR LF.
TEST_F(Builder, LogAndScriptContents) {
    table({});
    settings("[SETTINGS]\r\nDEBUG=1\r\n");
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    // The last line gets its CR LF too, so a file that stops without one does not match.
    auto joined = [](const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += l + "\r\n";
        return out;
    };
    // The points and angles set below differ from one another, so two fields written in each
    // other's place would show in the log or the script.
    RWFITTING f = fitting("BEND45_L", RWFITTING::KLEFT, 45);
    f._XOPRODUCTVARIANT->_XIINDEX = 3;
    f._XOPRODUCTVARIANT->_XCDESCR = "KR 60";
    f._XOPRODUCTVARIANT->_XFHEIGHT = 60;
    f._XOPRODUCTVARIANT->_XLVARIABLESTRAIGHT = true;
    f._XC2DDRAWING = "B2D";
    f._XCDRAWING = "B";
    f._XCERROR = "kein Teil";
    f._XCINSERTPOINT = pt(1, 2, 3);
    f._XCCONTINUEPOINT = pt(4, 5, 6);
    f._XCSLOPEPOINT1 = pt(7, 8, 9);
    f._XCSLOPEPOINT2 = pt(10, 11, 12);
    f._XCTAGLENGTH = "0.5";
    f._XFINSERTANGLE = 15;
    f._XFSLOPEANGLE = 2.5;
    f._XFVERTICALCONTINUEANGLE = 90;
    f._XFQUANTITY = 1.25;
    f._XICONTINUELINE = 2;
    f._XIINDEX = 7;
    f._XLCHECKHINGES = true;
    f._XAINFOLINES = {OXTRINFOLINE(OXGPOINT3D(0, 0, 0), OXGPOINT3D(100, 0, 0))};
    builder._XOFITTING = &f;
    // Set by hand, with no graph built. The third value of the first entry, 9, must be missing
    // from the log, which lists angle and slope alone.
    builder._aFittingparameters = {{-180, 0, 9}, {45.5, 0}};

    // The order is fixed: the variant's fields, a row of 91 asterisks, then the fitting's texts,
    // its numbers and its flags, with a blank line after each of these groups. Numbers carry no
    // trailing zeros, flags are T or F, and an empty text leaves the name with nothing behind it.
    // A field added to LOG has to be added here at the same place.
    const std::vector<std::string> fitting = {"ProductVariant:",
                                              "_XiIndex: 3",
                                              "_XcID: 200",
                                              "_XcProductID: 1",
                                              "_XcDescr: KR 60",
                                              "_XfWidth: 300",
                                              "_XfHeight: 60",
                                              "_XlVariableStraight: T",
                                              std::string(91, '*'),
                                              "_Xc2DDrawing: B2D",
                                              "_Xc2DInsertPoint: ",
                                              "_Xc2DPoint1: ",
                                              "_Xc2DPoint2: ",
                                              "_XcContinuePoint: " + pt(4, 5, 6),
                                              "_XcDescr: ",
                                              "_XcDrawing: B",
                                              "_XcError: kein Teil",
                                              "_XcInsertPoint: " + pt(1, 2, 3),
                                              "_XcSlopePoint1: " + pt(7, 8, 9),
                                              "_XcSlopePoint2: " + pt(10, 11, 12),
                                              "_XcStartPoint: " + pt(0, 0, 0),
                                              "_XcTag: BEND45_L",
                                              "_XcTagDescr: ",
                                              "_XcTagGroup: ",
                                              "_XcTagIFCCLass: ",
                                              "_XcTagLength: 0.5",
                                              "_XcTagOwner: ",
                                              "_XcTagPartID: ",
                                              "_XcTagProductCode: ",
                                              "",
                                              "_Xf2DInsertAngle: 0",
                                              "_Xf2DInsertFactor: 0",
                                              "_Xf2DWidth: 0",
                                              "_XfAngle: 45",
                                              "_XfContinueAngle: 0",
                                              "_XfInsertAngle: 15",
                                              "_XfInsertFactor: 0",
                                              "_XfLastSlopeAngle: 0",
                                              "_XfNewZ: 0",
                                              "_XfQuantity: 1.25",
                                              "_XfSlope: 0",
                                              "_XfSlopeAngle: 2.5",
                                              "_XfVerticalAngle: 0",
                                              "_XfVerticalContinueAngle: 90",
                                              "_XiContinueLine: 2",
                                              "_XiFittingOrientation: " + std::to_string(RWFITTING::KLEFT),
                                              "_XiIndex: 7",
                                              "",
                                              "_Xl2DStraight: F",
                                              "_XlCheckHinges: T",
                                              "_XlVariableStraight: F",
                                              "",
                                              ""};
    ASSERT_TRUE(builder.LOG(false));
    EXPECT_EQ(testsupport::readAll(temp_ / "Fitting_In.log"), joined(fitting));
    // The output log repeats the whole text of the input log and puts the connector list behind
    // it.
    ASSERT_TRUE(builder.LOG(true));
    std::vector<std::string> out = fitting;
    for (const char* l : {"_aFittingparameters:", "", "-180;0", "45.5;0"}) out.push_back(l);
    EXPECT_EQ(testsupport::readAll(temp_ / "Fitting_Out.log"), joined(out));

    // The script goes to the temporary folder when there is no user folder.
    struct PrefsBack {
        std::string old = app::userPrefDirectory();
        ~PrefsBack() { app::setUserPrefDirectory(old); }
    } prefsBack;
    app::setUserPrefDirectory("");
    f._XOADDPART1 = std::make_shared<RWFITTING>();
    f._XOADDPART1->_XCDRAWING = "A1";
    f._XOADDPART1->_XCINSERTPOINT = pt(20, 0, 0);
    f._XOADDPART2 = std::make_shared<RWFITTING>();
    f._XOADDPART2->_XCDRAWING = "A2";
    f._XOADDPART2->_XCINSERTPOINT = pt(30, 0, 0);
    f._XOADDPART2->_XFINSERTANGLE = 180;
    f._XOADDPART2->_XFSLOPEANGLE = -5;
    f._XOADDPART2->_XCSLOPEPOINT1 = pt(30, 0, 0);
    f._XOADDPART2->_XCSLOPEPOINT2 = pt(40, 0, 0);
    // Has to come after both logs: it sets the fitting's insert factor, which the lines above
    // expect as 0.
    ASSERT_TRUE(builder.CREATESCRIPT());
    const std::string d = engine.folders().cableSupport + "\\";
    // Each entry answers one prompt of the drawing program, and the empty ones count as well:
    // after (entlast) an empty line ends the selection, after the points of _line it ends the
    // command. Dropping one would shift what follows to the wrong prompt. A1 has slope 0 and gets
    // neither _rotate3d nor an axis line, A2 with -5 gets both. The circle and the text with the
    // vertical continue angle, 90, are written for the fitting itself but not for the added parts.
    EXPECT_EQ(testsupport::readAll(builder.scriptFile()),
              joined({"layer", "SE", "0", "", "_purge", "bl", "*", "n", "osmode", "0",
                      // the fitting, turned about its slope axis
                      "_insert", d + "B", "F", "0.083333", pt(1, 2, 3), "15", "_rotate3d", "(entlast)", "", "2P",
                      pt(7, 8, 9), pt(10, 11, 12), "2.5", "_line", pt(7, 8, 9), pt(10, 11, 12), "",
                      // its info line, continue point and angle
                      "_line", pt(0, 0, 0), pt(100, 0, 0), "", "_circle", pt(4, 5, 6), "0.3", "_text", pt(4, 5, 6),
                      "0.25", "0", "90",
                      // the added parts at the fitting's factor
                      "_insert", d + "A1", "F", "0.083333", pt(20, 0, 0), "0", "_insert", d + "A2", "F", "0.083333",
                      pt(30, 0, 0), "180", "_rotate3d", "(entlast)", "", "2P", pt(30, 0, 0), pt(40, 0, 0), "-5",
                      "_line", pt(30, 0, 0), pt(40, 0, 0), ""}));
}

// The builder keeps its address across the exit routine, but the engine behind it does not. The
// test fetches the builder again before it looks at _XOENGINE; code that keeps a builder pointer
// should do the same after DESTROYRWENGINEOBJECT, since this is the order in which the new binding
// is shown to hold.
TEST_F(Builder, ProgramBuilderIsBoundToTheProgramEngine) {
    OXTRDBBUILDER* first = &GETRWBUILDEROBJECT();
    EXPECT_EQ(first->_XOENGINE, &GETRWENGINEOBJECT());
    EXPECT_EQ(&GETRWBUILDEROBJECT(), first);
    // After the exit routine a new engine gets the same builder.
    DESTROYRWENGINEOBJECT();
    EXPECT_EQ(&GETRWBUILDEROBJECT(), first);
    EXPECT_EQ(first->_XOENGINE, &GETRWENGINEOBJECT());
}

}  // namespace

namespace {

TEST_F(Builder, TakingOverTheFoundPart) {
    // Shared by OFFSET_D and OFFSET_U. With the same connectors in both rows, nothing but the id
    // can lead the search to the right one.
    const char* level = "0,300,60,150\r\n180,300,60,150\r\n";
    table({{.oz = "02000001001",
            .props = level,
            .id = "OFFSET_D",
            .descr = "down",
            .drawing = "OFFD",
            .drawing2d = "OFFD2D"},
           {.oz = "02000001002",
            .props = level,
            .id = "OFFSET_U",
            .descr = "up",
            .drawing = "OFFU",
            .drawing2d = "OFFU2D"},
           {.oz = "02000001003",
            .props = "0,300,60,150\r\n180,300,60,150,30\r\n",
            .id = "HINGE30_L",
            .descr = "hinge",
            .drawing = "HINGE30"}});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    RWFITTING down = fitting("OFFSET_D", RWFITTING::KLEFT, 0);
    RWFITTING up = fitting("OFFSET_U", RWFITTING::KLEFT, 0);
    // This text is no point at all, so a write to the field would show at once.
    down._XCSLOPEPOINT1 = up._XCSLOPEPOINT1 = "kept";
    ASSERT_TRUE(builder.GETFITTINGDATA(down));
    ASSERT_TRUE(builder.GETFITTINGDATA(up));
    EXPECT_EQ(down._XCDRAWING, "OFFD");
    EXPECT_EQ(up._XCDRAWING, "OFFU");
    EXPECT_EQ(down._XCTAGGROUP, "Verlegesysteme");
    EXPECT_EQ(down._XFINSERTFACTOR, 1);
    // The plan symbols of the two offsets face opposite ways: the downward one is turned by half a
    // circle against the upward one, and NORMANGLE brings the sum back into range before the
    // comparison.
    EXPECT_EQ(down._XF2DINSERTANGLE, OXTRDBGEN::NORMANGLE(up._XF2DINSERTANGLE + 180));
    // The plan symbol sits at the insert point of the part itself.
    EXPECT_EQ(down._XC2DINSERTPOINT, down._XCINSERTPOINT);
    // Slope 0: the slope points stay as they were.
    EXPECT_EQ(down._XCSLOPEPOINT1, "kept");
}

// A rise with no fitting of its own: the generator places a hinge, whose
// first half comes back sloped.
TEST_F(Builder, SlopedPartGetsItsSlopeAxis) {
    // No row is called HINGE30_L, so the drawing HINGE can come from the variable hinge alone.
    table({{.oz = "02000001001",
            .group = 3,
            .props = "0,300,100,150\r\n180,300,100,150\r\n",
            .id = "HINGE_VAR_1",
            .descr = "hinge",
            .drawing = "HINGE"}});
    settings("[SETTINGS]\r\nDEBUG=0\r\n[RULES]\r\nDRAWHINGES=1\r\n");
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    RWFITTING hinge = fitting("HINGE30_L", RWFITTING::KLEFT, 90);
    ASSERT_TRUE(builder.GETFITTINGDATA(hinge));
    EXPECT_EQ(hinge._XCDRAWING, "HINGE");
    // The slope axis is set for a sloped part; with slope 0 the points read below would not have
    // been filled in.
    ASSERT_NE(hinge._XFSLOPEANGLE, 0);
    const OXGPOINT3D p = parsed(hinge._XCSLOPEPOINT1), q = parsed(hinge._XCSLOPEPOINT2);
    EXPECT_EQ(hinge._XCSLOPEPOINT1, hinge._XCINSERTPOINT);
    // Left of direction 90 is -x.
    EXPECT_NEAR(q._XFX - p._XFX, -10, 1e-9);
    EXPECT_NEAR(q._XFY - p._XFY, 0, 1e-9);
    // Equal heights at both points: the part is tilted about a level axis.
    EXPECT_EQ(q._XFZ, p._XFZ);
}

}  // namespace

namespace {

// Both connectors are level in the table, because the tilt of this hinge follows from the run it
// is placed in and not from its row. Its width of 300 is that of the straight, so the two fit
// together.
const Row kBuilderHinge = {.oz = "02000001002",
                           .group = 3,
                           .props = "0,300,100,150\r\n180,300,100,150\r\n",
                           .id = "HINGE_VAR_1",
                           .descr = "hinge",
                           .drawing = "HINGE",
                           .drawing2d = "HINGE2D",
                           .prodCode = "H-1",
                           .quant = 1};

TEST_F(Builder, VerticalSteps) {
    struct Case {
        const char* what;
        bool hingeRecord, check;
        // last is the slope of the part before, in the sign of _XFSLOPEANGLE and so opposite to
        // vertical: a straight at 30 has the slope -30.
        double last, vertical;
        // The answer does not tell whether parts were added. It is true when no hinge is needed as
        // well as when one was placed, and false when a needed hinge is not in the table.
        bool answer, parts;
    };
    const std::vector<Case> cases = {
        {"checking off", true, false, 0, 30, true, false},
        {"same slope as before", true, true, -30, 30, true, false},
        {"slope change", true, true, 0, 30, true, true},
        {"after a vertical part", true, true, 90, 30, true, true},
        {"no hinge record", false, true, 0, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> rows = {kBuilderStraight};
        if (c.hingeRecord) rows.push_back(kBuilderHinge);
        table(rows);
        OXTRDBGEN engine(folders());
        OXTRDBBUILDER builder(engine);
        RWFITTING f = fitting("STRAIGHT", 0, 30, 300, c.vertical);
        f._XLCHECKHINGES = c.check;
        f._XFLASTSLOPEANGLE = c.last;
        // Has to run before GETHINGEDATA. It gives the straight its slope angle of -30, which is
        // then compared with _XFLASTSLOPEANGLE.
        ASSERT_TRUE(builder.GETTRAYDATA(f));
        // A search replaces the engine's results. If the marker is still the sole entry
        // afterwards, no search was made, which is what is wanted when checking is off or the
        // slope goes on unchanged.
        auto marker = std::make_shared<OXTRDEVICE>();
        engine._XARESULT = {marker};
        EXPECT_EQ(builder.GETHINGEDATA(f), c.answer);
        EXPECT_EQ(f._XOADDPART1 != nullptr, c.parts);
        EXPECT_EQ(f._XOADDPART2 != nullptr, c.parts);
        if (!c.check || c.last == -30) {
            EXPECT_EQ(engine._XARESULT, std::vector<OXTRDEVICEPTR>{marker});
        }
        if (!c.parts) continue;
        // The hinge's plan symbol goes to the straight, in place of its own STR300_2D, and is
        // turned to the straight's direction of 30. The two halves carry the 3D drawing.
        EXPECT_EQ(f._XC2DDRAWING, "HINGE2D");
        EXPECT_EQ(f._XF2DINSERTANGLE, 30);
        if (c.last == 90) {
            // The back edge runs straight down; the first half looks back
            // along the forward edge turned by 180 and stands vertical.
            EXPECT_NEAR(OXTRDBGEN::NORMANGLE(f._XOADDPART1->_XFINSERTANGLE), 210, 1e-9);
            EXPECT_NEAR(f._XOADDPART1->_XFSLOPEANGLE, 90, 1e-9);
        } else {
            // Coming from a level part, the first half is tilted by the slope of the straight that
            // follows, -30.
            EXPECT_NEAR(f._XOADDPART1->_XFSLOPEANGLE, -30, 1e-9);
        }
        // Both halves are tilted about an axis that lies across them. It starts at the insert
        // point and runs 10 units in the direction of the insert angle + 90, so an insert angle of
        // 210 gives an axis towards 300, whatever the slope is.
        for (const RWFITTINGPTR& part : {f._XOADDPART1, f._XOADDPART2}) {
            EXPECT_EQ(part->_XCDRAWING, "HINGE");
            EXPECT_EQ(part->_XCTAGPRODUCTCODE, "H-1");
            EXPECT_EQ(part->_XFINSERTFACTOR, 1);
            const OXGPOINT3D p = parsed(part->_XCSLOPEPOINT1), q = parsed(part->_XCSLOPEPOINT2);
            const double a = (part->_XFINSERTANGLE + 90) * kBuilderPi / 180;
            EXPECT_EQ(part->_XCSLOPEPOINT1, part->_XCINSERTPOINT);
            EXPECT_NEAR(q._XFX - p._XFX, 10 * std::cos(a), 1e-9);
            EXPECT_NEAR(q._XFY - p._XFY, 10 * std::sin(a), 1e-9);
        }
    }
}

}  // namespace

#include <fmt/format.h>
#include "platform/codepage/codepage.h"
#include "raceways/oxtrdbdatagen.h"

namespace {

// The demo installation: the catalogue and the device table the master-data
// tool builds from the demo parts list and info-line files.
TEST_F(Builder, DemoCatalogueBendAndStraight) {
    // Starting from an empty table means that the devices found below come from the import.
    table({});
    {
        // The block closes the generator before index files in the same folder are removed and
        // before the engine opens the table.
        OXTRDBDATAGEN gen(folders());
        const stdfs::path src = stdfs::path(TAMO_SOURCE_DIR) / "resources/masterdata/raceway";
        ASSERT_TRUE(gen.IMPORTFROMCSV((src / "RACEWAY.CSV").string()));
        ASSERT_TRUE(gen.IMPORTLINEDEF((src / "RKS60_300_EE.TXT").string()));
    }
    for (const char* f : {"RACEWAY.IX1", "RACEWAY.IX2", "RACEWAY.IX3"}) stdfs::remove(master_ / f);
    // The catalogue is kept with LF line ends and UTF-8 text, and is handed over with CR LF in
    // code page 1252. A CR goes in front of each LF without a look at what stands before it, so
    // the source file must not contain CR LF already, or the CR would be doubled.
    std::string crlf;
    for (char c : testsupport::readAll(stdfs::path(TAMO_SOURCE_DIR) / "resources/masterdata/RACEWAY.INI")) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    testsupport::writeAll(master_ / "RACEWAY.INI", cp::fromUtf8(crlf, cp::CodePage::CP1252));
    RWDATA data(master_.string());
    ASSERT_FALSE(data._XASYSTEMS.empty());
    const auto& rks = *data._XASYSTEMS[0]->_XAPRODUCTS[0];
    // Width 300 goes with the imported RKS60_300 lines. If several variants had that width, the
    // last one would be used.
    RWPRODUCTVARIANTPTR variant;
    for (const auto& v : rks._XAVARIANTS)
        if (v->_XFWIDTH == 300) variant = v;
    ASSERT_TRUE(variant);
    // The tags are read from the catalogue and not written out here, so the test also tells
    // whether catalogue and device table still go together. The first tag of each kind is taken.
    std::string bendTag, straightTag;
    for (const auto& f : rks._XAFITTINGS) {
        if (bendTag.empty() && f->_XCTAG.rfind("BEND", 0) == 0) bendTag = f->_XCTAG;
        if (straightTag.empty() && f->_XCTAG.rfind("STRAIGHT", 0) == 0) straightTag = f->_XCTAG;
    }
    ASSERT_FALSE(bendTag.empty());
    ASSERT_FALSE(straightTag.empty());

    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    // The catalogue's bend tag names its angle before the first "_": the
    // demo device of that form is found, and a left bend on a run heading
    // 0 leaves it heading 90.
    EXPECT_EQ(OXTRDBBUILDER::GETBENDANGLEFROMIDSTRING(bendTag), 90);
    // The catalogue's variant has to replace the one fitting() makes, because the type and model
    // written for the search come from it and must be those of the imported devices.
    RWFITTING bend = fitting(bendTag, RWFITTING::KLEFT, 0);
    bend._XOPRODUCTVARIANT = variant;
    ASSERT_TRUE(builder.GETFITTINGDATA(bend));
    // The entry looks back along the run at -180 and the exit lies at 90, both level. With the
    // fitting at direction 0 the run goes on at 0 + 90 = 90.
    EXPECT_EQ(builder._aFittingparameters, (std::vector<std::vector<double>>{{-180, 0}, {90, 0}}));
    EXPECT_EQ(bend._XCDRAWING, "RKS60_300_B90");
    EXPECT_EQ(bend._XCTAGPRODUCTCODE, "RKS-300-B90");
    EXPECT_EQ(bend._XCTAGGROUP, "Verlegesysteme");
    EXPECT_FALSE(bend._XAINFOLINES.empty());
    EXPECT_FALSE(bend._XCCONTINUEPOINT.empty());
    EXPECT_NEAR(bend._XFCONTINUEANGLE, 90, 1e-9);

    RWFITTING straight = fitting(straightTag, 0, 0);
    straight._XOPRODUCTVARIANT = variant;
    ASSERT_TRUE(builder.GETFITTINGDATA(straight));
    // The empty error text is needed besides the answer, which is true even for a straight that is
    // not found.
    EXPECT_EQ(straight._XCERROR, "");
    EXPECT_EQ(straight._XCDRAWING, "RKS60_300_S");
    ASSERT_EQ(straight._XAINFOLINES.size(), 1u);
    EXPECT_EQ(straight._XCTAGLENGTH, "3");
}

}  // namespace

namespace {

// Each write of the route graph fails in turn, as a full disk and as one I/O
// error: no graph is left to be read half (the one before is another part's),
// the builder says the file was not written, and the failure noted names it
// and why.
TEST_F(Builder, EveryWriteOfTheRouteGraphFailsInTurnAndNoneIsLeft) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    RWFITTING f = fitting("BEND90_L", RWFITTING::KRIGHT, 0, 250);
    builder._XOFITTING = &f;
    // Another part's graph, recognisable by its seven nodes, lies there before the first run, so a
    // failed write that left it in place would show.
    testsupport::writeAll(cad(), "[NODES]\r\nHowMany=7\r\n");
    // After a failure the graph has to be gone, not back at its old content, so it is taken out of
    // the folder state the loop works with.
    const auto withoutGraph = [](std::map<std::string, std::string>& state) { state.erase("CSSGEN.CAD"); };
    // The lambda runs many times, so it collects what goes wrong as text. The check comes once,
    // after both kinds of error have been gone through.
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            temp_.string(), error, onwards,
            [&] {
                testsupport::RunAnswer a;
                a.ok = builder.BUILDGENINFO();
                // The note has to be the opposite of the answer: a written graph with the note
                // set, or a failed one without it, makes the two equal.
                if (a.ok == builder.genInfoNotWritten()) wrong += "answer and note disagree\n";
                if (!a.ok) a.box = testsupport::notSavedBox(cad());
                if (!a.ok && stdfs::exists(cad())) wrong += "a graph is left: " + testsupport::readAll(cad());
                // TAG is the last key of an edge section, as the golden file below shows, so its
                // line end stands for a section written to its end.
                if (a.ok && testsupport::readAll(cad()).find("TAG=BEND90_L\r\n") == std::string::npos)
                    wrong += "a graph without its last key\n";
                return a;
            },
            withoutGraph);
        testsupport::printFaultLoop("route graph", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Demands that several writes really failed. Without this the loop could pass although no
        // error was ever raised.
        EXPECT_GE(counts.failedCalls, 3);
        // The sum is 0 only when each count is 0, so one run with such an outcome is enough to
        // fail the test.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
    EXPECT_EQ(wrong, "");
}

TEST_F(Builder, RouteGraphFileGolden) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    RWFITTING f = fitting("BEND90_L", RWFITTING::KRIGHT, 0, 250);
    f._XCSTARTPOINT = pt(1, 2, 3);
    builder._XOFITTING = &f;
    ASSERT_TRUE(builder.BUILDGENINFO());
    const std::string text = testsupport::readAll(cad());
    const std::string edge = "TYPE=200\r\nFROM=1,2,3\r\n";
    const std::string tail = "OFFSET1=125\r\nOFFSET2=125\r\nHANDLE=0\r\nMODEL=1\r\nDEVICE=\r\nTAG=BEND90_L\r\n";
    // Half of 250 gives the offsets of 125. The long decimals belong to the expected text: angles
    // are brought into the range 0 to 360 first, so the exit of the right-hand bend is at 270 and
    // not at -90. 1 + 1000 * cos(270) then gives 0.9999999999998163, where -90 would give a value
    // just above 1. A change in the order of the arithmetic can change these digits. The order of
    // sections and keys is fixed as well.
    EXPECT_EQ(text,
              "[NODES]\r\nHowMany=1\r\n[NODE_1]\r\nCoordinate=1,2,3\r\nHowMany=2\r\nEDGE_1=1\r\nEDGE_2=2\r\n"
              "[EDGES]\r\nHowMany=2\r\n[EDGE_1]\r\nINDEX=1\r\n" +
                  edge + "TO=-999,2.0000000000001226,3\r\n" + tail + "[EDGE_2]\r\nINDEX=2\r\n" + edge +
                  "TO=0.9999999999998163,-998,3\r\n" + tail);
}

}  // namespace

namespace {

TEST_F(Builder, ConnectorDescriptorsByKind) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    using D = std::vector<std::vector<double>>;
    struct Case {
        const char* tag;
        int orientation;
        double angle, vertical;
        D expected;
        double slope;  // _XFSLOPE afterwards (set to 7 before)
    };
    // Angles count from the run, positive to the left. Bends going up or down carry 1 or -1 as
    // slope, just the direction of the tilt and not the bend's angle. On a vertical run, at 90 or
    // 270, the tilted connector comes first in the list. Combinations that have no form, such as
    // an upward bend at 45 or a bend to both sides, leave the list empty.
    const std::vector<Case> cases = {
        {"BEND30_L", RWFITTING::KRIGHT, 0, 0, {{-180, 0}, {-30, 0}}, 7},
        {"BEND30_L", RWFITTING::KUP, 0, 90, {{30, 1}, {-180, 0}}, 7},
        {"BEND30_L", RWFITTING::KUP, 0, 270, {{-30, -1}, {180, 0}}, 7},
        {"BEND30_L", RWFITTING::KDOWN, 0, 180, {{-180, 0}, {-30, -1}}, 7},
        {"BEND30_L", RWFITTING::KDOWN, 0, 90, {{-30, -1}, {-180, 0}}, 7},
        {"BEND30_L", RWFITTING::KDOWN, 0, 270, {{30, 1}, {180, 0}}, 7},
        {"BEND30_L", RWFITTING::KUP, 0, 45, {}, 7},
        {"BEND30_L", RWFITTING::KLEFTRIGHT, 0, 0, {}, 7},
        {"TEE_VERT", RWFITTING::KDOWN, 0, 0, {{-180, 0}, {90, -90}, {0, 0}}, -90},
        {"TEE_VERT", RWFITTING::KUPDOWN, 0, 0, {{-180, 0}, {90, 90}, {-90, -90}}, 0},
        {"TEE_VERT", RWFITTING::KLEFT, 0, 0, {}, 7},
        {"TEE", RWFITTING::KRIGHT, 0, 0, {{-180, 0}, {-90, 0}, {0, 0}}, 7},
        {"TEE", RWFITTING::KLEFTRIGHT, 0, 0, {{-180, 0}, {90, 0}, {-90, 0}}, 7},
        {"CROSSOVER", 0, 0, 0, {{0, 0}, {90, 0}, {180, 0}, {270, 0}}, 7},
        {"JOIN_PSP_1", 0, 0, 0, {{0, 0}, {-180, 0}}, 7},
        {"OFFSET_U", 0, 0, 0, {{0, 0}, {-180, 0}}, 7},
        {"HINGE30_L", RWFITTING::KUP, 0, 0, {{-180, 0}, {0, 30}}, 30},
        {"HINGE30_L", RWFITTING::KDOWN, 0, 0, {{-180, 0}, {0, 330}}, -30},
        // Reversed direction on a slope: the slope is taken off the vertical angle.
        {"HINGE30_L", RWFITTING::KUP, 180, 20, {{-180, 200}, {0, 350}}, 30},
        {"WHATEVER", 0, 0, 0, {}, 7},
    };
    // The reversed hinge, worked out: with a vertical angle of 20 its entry gets 20 + 180 = 200,
    // and its exit 20 - 30 = -10, which is stored as 350.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.orientation) + " " + fmt::format("{:f}", c.vertical));
        RWFITTING f = fitting(c.tag, c.orientation, c.angle, 300, c.vertical);
        // None of the cases computes 7, so it remains where _XFSLOPE is not written. Of the kinds
        // listed, hinges and the vertical tees that have a form set it. The downward hinge keeps
        // its sign there, -30, while its descriptor holds 360 - 30 = 330.
        f._XFSLOPE = 7;
        builder._XOFITTING = &f;
        D list;
        // The answer is true even for an unknown tag. A caller has to take the empty list as the
        // sign that there is no form for this tag and orientation.
        EXPECT_TRUE(builder.BUILDGENINFOPARAMETERS(list));
        EXPECT_EQ(list, c.expected);
        EXPECT_EQ(f._XFSLOPE, c.slope);
    }
}

}  // namespace

namespace {

TEST_F(Builder, SlopeAngleAndEntryShift) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    struct SlopeCase {
        int orientation;
        double vertical, deviceSlope, expected;
    };
    // In these rows the device's slope keeps its sign for KUP at 0 and KDOWN at 180, and is turned
    // round for KLEFT and for KUP at 90 and -90. The same device slope of -30 thus gives 30 for
    // the left bend and -30 for the one going up.
    for (const SlopeCase& c : std::vector<SlopeCase>{{RWFITTING::KLEFT, 0, 30, -30},
                                                     {RWFITTING::KLEFT, 0, -30, 30},
                                                     {RWFITTING::KUP, 0, -30, -30},
                                                     {RWFITTING::KUP, 90, 30, -30},
                                                     {RWFITTING::KDOWN, 180, 30, 30},
                                                     {RWFITTING::KUP, -90, -30, 30}}) {
        SCOPED_TRACE(std::to_string(c.orientation) + " " + fmt::format("{:f}", c.vertical));
        RWFITTING f = fitting("BEND30_L", c.orientation, 0, 300, c.vertical);
        OXTRDEVICE d;
        d._XFSLOPE = c.deviceSlope;
        builder._XOFITTING = &f;
        builder.CALCULATESLOPEANGLE(f, d);
        EXPECT_EQ(f._XFSLOPEANGLE, c.expected);
    }

    // Level: moved forward by the offset of the connector that looks back.
    OXTRDEVICE d;
    d._XCINSPOINT = pt(1, 1, 0);
    d._XFINSERTANGLE = 90;
    // The device's insert angle of 90 is added before a connector's direction is judged, so side
    // looks along 90 and back along 180. Their offsets differ, so taking the wrong one would move
    // the point by 0.25 and not by 0.5.
    OXTRNODECONNECTOR back, side;
    back._XFANGLE = 90;  // + 90 = 180: back against direction 0
    back._XFOFFSET = 0.5;
    side._XFANGLE = 0;
    side._XFOFFSET = 0.25;
    d._XACONNECTORS = {side, back};
    RWFITTING f = fitting("BEND30_L", RWFITTING::KLEFT, 0);
    builder._XOFITTING = &f;
    builder._aFittingparameters = {{-180, 0}, {30, 0}};
    // The result goes to the fitting in _XOFITTING. From x = 1 the point moves by 0.5 to 1.5,
    // while y stays 1; the expected point passes through SETLEVEL so that both texts have the same
    // level.
    builder.SHIFTINSERTPOINT(d, 0);
    EXPECT_EQ(f._XCINSERTPOINT, engine.SETLEVEL(pt(1.5, 1, 0)));

    // Sloped: the entry connector's slope splits the offset into plan and height.
    f._XFSLOPEANGLE = 0;
    // The tilted connector now leads the list, the order a bend gets on a vertical run.
    builder._aFittingparameters = {{30, 1}, {-180, 0}};
    // The device's list holds copies of side and back. The slope has to be set on the element;
    // changing back itself would no longer have an effect.
    d._XACONNECTORS[1]._XFSLOPE = 30;
    builder.SHIFTINSERTPOINT(d, 0);
    const OXGPOINT3D r = parsed(f._XCINSERTPOINT);
    // An offset of 0.5 at 30 degrees is 0.433 in plan, which takes x to 1.433, and 0.25 in height,
    // which goes downwards.
    EXPECT_NEAR(r._XFX, 1 + 0.5 * std::cos(kBuilderPi / 6), 1e-6);
    EXPECT_NEAR(r._XFZ, -0.5 * std::sin(kBuilderPi / 6), 1e-6);
}

}  // namespace

namespace {

TEST_F(Builder, BuswayInfoLines) {
    table({});
    OXTRDBGEN engine(folders());
    OXTRDBBUILDER builder(engine);
    RWFITTING f = fitting("STRAIGHT", 0, 90);
    // An older line that has to go once slots are found. If it stayed, the count further down
    // would be 3.
    f._XAINFOLINES.emplace_back(OXGPOINT3D(), OXGPOINT3D(9, 9, 9));
    OXTRDEVICE d;
    // Start values that the slot calculation would not give, so an unwanted write to end can be
    // seen.
    OXGPOINT3D end(7, 7, 7);
    // No slot attribute: nothing changes.
    EXPECT_TRUE(builder.BUILDBUSWAYINFOLINES(d, f, OXGPOINT3D(0, 0, 2), end));
    EXPECT_EQ(f._XAINFOLINES.size(), 1u);
    EXPECT_EQ(end._XFX, 7);
    // Two slot distances that add up along the run: the first line ends at 1000, the second starts
    // there and ends at 1000 + 2000 = 3000, all times the engine's scale factor. The fitting's
    // direction is 90, so the whole length lies in y and x stays 0.
    d._XAATTRIBS.push_back({OXTRDEVICEATTIB::KATTRIBBUSWAYSLOTS, "1000,2000"});
    EXPECT_TRUE(builder.BUILDBUSWAYINFOLINES(d, f, OXGPOINT3D(0, 0, 2), end));
    ASSERT_EQ(f._XAINFOLINES.size(), 2u);
    const double scale = engine.FSCALEFACTOR();
    EXPECT_NEAR(f._XAINFOLINES[0]._XOLINE._XOP2._XFY, 1000 * scale, 1e-9);
    EXPECT_NEAR(f._XAINFOLINES[1]._XOLINE._XOP1._XFY, 1000 * scale, 1e-9);
    EXPECT_NEAR(end._XFY, 3000 * scale, 1e-9);
    EXPECT_NEAR(end._XFX, 0, 1e-9);
    // The height is that of the start point, z = 2. The same end, as text, becomes the fitting's
    // continue point, so the next part starts where the last slot ends.
    EXPECT_EQ(end._XFZ, 2);
    EXPECT_EQ(f._XCCONTINUEPOINT, end.ASSTRING());
}

}  // namespace
