// The path placement (service 823) and two-point alignment (service 795)
// dialogs driven as the CAD side drives them: their answers are what they
// close with.
#include "symbols/dialogs/symaligndialogs.h"
#include "symbols/tests/placefixture.h"

namespace tamo::symbols::testing {
namespace {

using PathList = std::vector<std::string>;

class PathAlign : public PlaceDialogFixture {
protected:
    cadsim::Exchange path(const PathList& params, const std::function<void(gui::Dialog&)>& work) {
        return open("OXSYMPATHDIALOG", 823, params, work);
    }
    cadsim::Exchange align(const PathList& params, const std::function<void(gui::Dialog&)>& work,
                           const std::string& status = "CALL_INITIAL") {
        return open("SYMALIGN2POINTDIALOG", 795, params, work, status);
    }
};

// ---- path

TEST_F(PathAlign, PathFirstOpeningAndThePlacement) {
    library();
    drawing();
    auto a = path({}, [&](gui::Dialog& d) {
        EXPECT_EQ(d.caption(), "Symbole aufteilen / Pfad");
        EXPECT_TRUE(isChecked(d, "RBANGLE0"));
        EXPECT_TRUE(isChecked(d, "RBP1"));
        EXPECT_EQ(
            (PathList{text(d, "SLEHEIGHT"), text(d, "SLEOFFSETSTART"), text(d, "SLEOFFSETEND"), text(d, "SLEOFFSET")}),
            (PathList{"0.0", "0.0", "0.0", "3.0"}));
        EXPECT_FALSE(isChecked(d, "CBSEGMENT"));
        EXPECT_FALSE(isChecked(d, "CBREVERSE"));
        // Without a symbol neither answer can be given.
        EXPECT_FALSE(enabled(d, "PBCAD"));
        EXPECT_FALSE(enabled(d, "PBCADPREVIEW"));
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(settings_.defaults.count("SYMPATH_OFFSET") == 0) << "cancel stores nothing";

    settings_.defaults["SYMPATH_SYM"] = Value("00201010001");
    chooseFirstLayer();
    struct Case {
        const char* base;
        const char* button;
        const char* status;
        PathList values;
        PathList layer;
    } cases[] = {
        {"RBP5",
         "PBCAD",
         "TERMINATE",
         {"PLACEMENT", "5", "0.5", "0.25", "2.5", "90", "abc", "1", "0"},
         {"E-LICHT-SYM", "2"}},
        {"RBINS",
         "PBCADPREVIEW",
         "JOB",
         {"PREVIEW", "-1", "0.5", "0.25", "2.5", "90", "abc", "1", "0"},
         {"E-LICHT-2", "abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        a = path({}, [&](gui::Dialog& d) {
            EXPECT_EQ(text(d, "SLEDESCR"), "Deckenleuchte");
            click(d, c.base);
            click(d, "RBANGLE90");
            if (!isChecked(d, "CBSEGMENT")) click(d, "CBSEGMENT");
            set(d, "SLEOFFSETSTART", " 0.5 ");
            set(d, "SLEOFFSETEND", "0.25");
            set(d, "SLEOFFSET", "2.5");
            set(d, "SLEHEIGHT", "abc");
            if (std::string(c.button) == "PBCAD") savePng(d, "oxSymPathWin");
            d.press(c.button);
        });
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.parameters, joined(c.values, lampData(c.layer[0], c.layer[1])));
        EXPECT_EQ(stored("SYMPATH_HEIGHT"), "abc");
        EXPECT_EQ(stored("SYMPATH_ANGLE"), "90");
        EXPECT_EQ(stored("SYMPATH_SYM"), "00201010001");
    }
    EXPECT_EQ(stored("SYMPATH_SYM_MODE"), "-1");
    EXPECT_TRUE(settings_.defaults["SYMPATH_SEGMENT"].logical());
}

TEST_F(PathAlign, PathHeightFromExactlyOneParameter) {
    library();
    drawing();
    settings_.defaults["SYMPATH_HEIGHT"] = Value("1.7");
    struct Case {
        PathList params;
        const char* shown;
    } cases[] = {{{"2.5"}, "2.5"}, {{"2.5", "x"}, "1.7"}, {{}, "1.7"}};
    for (const auto& c : cases) {
        path(c.params, [&](gui::Dialog& d) {
            EXPECT_EQ(text(d, "SLEHEIGHT"), c.shown) << c.params.size();
            d.press("PBCANCEL");
        });
    }
}

TEST_F(PathAlign, PathDistanceChecksAndTheHeightPick) {
    library();
    drawing();
    settings_.defaults["SYMPATH_SYM"] = Value("00209990001");  // no longer in the library
    struct Case {
        const char* field;
        const char* value;
        const char* message;  // empty: passes
    } cases[] = {
        {"SLEOFFSET", "0.05", "Ungueltiger Wert"},
        {"SLEOFFSET", "1000.5", "Ungueltiger Wert"},
        {"SLEOFFSET", "0.1", ""},
        {"SLEOFFSET", "1000", ""},
        {"SLEOFFSETSTART", "-1", "Ungueltiger Wert (0 - 1000)."},
        {"SLEOFFSETSTART", "0", ""},
        {"SLEOFFSETEND", "", "Ungueltiger Wert (0 - 1000)."},
        {"SLEOFFSETEND", "x", "Ungueltiger Wert (0 - 1000)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        settings_.defaults.erase("SYMPATH_OFFSETSTART");
        const auto a = path({}, [&](gui::Dialog& d) {
            set(d, c.field, c.value);
            set(d, "SLEHEIGHT", "");
            d.press("PBHEIGHT");
            if (*c.message) {
                EXPECT_FALSE(d.isEnded());
                EXPECT_EQ(text(d, "ERRMSG"), c.message);
                d.press("PBCANCEL");
            }
        });
        if (*c.message) {
            EXPECT_EQ(a.status, "CANCEL");
            EXPECT_EQ(settings_.defaults.count("SYMPATH_OFFSETSTART"), 0u);
        } else {
            EXPECT_EQ(a.status, "JOB");
            EXPECT_EQ(a.parameters, PathList{"PICKPOINT"});
            EXPECT_EQ(stored("SYMPATH_OFFSETSTART"), std::string(c.field) == "SLEOFFSETSTART" ? c.value : "0.0");
        }
        EXPECT_EQ(stored("SYMPATH_SYM"), "00209990001");
    }
}

// Under the US convention lengths show in feet and inches and go out in decimal feet.
TEST_F(PathAlign, PathAndTwoPointLengthsInTheUsConvention) {
    library();
    drawing();
    ole_->_XLUS = true;
    settings_.defaults["SYMPATH_SYM"] = Value("00201010001");
    settings_.defaults["SYMALIGN_SYM"] = Value("00201010001");
    auto a = path({"2.5"}, [&](gui::Dialog& d) {
        EXPECT_EQ((PathList{text(d, "SLEHEIGHT"), text(d, "SLEOFFSETSTART"), text(d, "SLEOFFSET")}),
                  (PathList{"2:6", "0:0", "3:0"}));
        set(d, "SLEOFFSET", "1:6");
        d.press("PBCADPREVIEW");
    });
    ASSERT_GT(a.parameters.size(), 7u);
    EXPECT_EQ(PathList(a.parameters.begin() + 2, a.parameters.begin() + 7),
              (PathList{"0.000000", "0.000000", "1.500000", "0", "2.500000"}));
    EXPECT_EQ(stored("SYMPATH_OFFSET"), "1.500000");
    a = align({"0", ""}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLEOFFSET2DY"), "0:1");
        d.press("PBPREVIEW");
    });
    ASSERT_GT(a.parameters.size(), 7u);
    EXPECT_EQ(a.parameters[3], "0.083333");
    ole_->_XLUS = false;
}

TEST_F(PathAlign, PathStoredValuesComeBack) {
    library();
    drawing();
    settings_.defaults["SYMPATH_ANGLE"] = Value("45");
    settings_.defaults["SYMPATH_SYM_MODE"] = Value(12);
    settings_.defaults["SYMPATH_REVERSE"] = Value(true);
    path({}, [&](gui::Dialog& d) {
        EXPECT_TRUE(isChecked(d, "RBANGLE270"));
        EXPECT_TRUE(isChecked(d, "RBINS"));
        EXPECT_TRUE(isChecked(d, "CBREVERSE"));
        d.press("PBCANCEL");
    });
    settings_.defaults["SYMPATH_SYM_MODE"] = Value(9);
    path({}, [&](gui::Dialog& d) {
        EXPECT_TRUE(isChecked(d, "RBP9"));
        d.press("PBCANCEL");
    });
}

// A cancelled layer choice: "CANCEL" with an empty list, inputs stored, dialog closed.
TEST_F(PathAlign, PathWithoutLayerAnswersCancel) {
    library();
    drawing();
    settings_.defaults["SYMPATH_SYM"] = Value("00201010001");
    chooseFirstLayer(false);
    const auto a = path({}, [&](gui::Dialog& d) {
        set(d, "SLEOFFSET", "4");
        d.press("PBCAD");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_EQ(stored("SYMPATH_OFFSET"), "4");
}

// ---- two points

TEST_F(PathAlign, TwoPointFirstOpeningAndTheAnswers) {
    library();
    drawing();
    settings_.defaults["SYMALIGN_SYM"] = Value("00201010001");
    chooseFirstLayer();
    auto a = align({"0", ""}, [&](gui::Dialog& d) {
        EXPECT_EQ(d.caption(), "Symbol ausrichten");
        EXPECT_EQ((PathList{text(d, "SLEHEIGHT"), text(d, "SLEROT"), text(d, "SLEOFFSET2DX"), text(d, "SLEOFFSET2DY"),
                            text(d, "SLEOFFSET3DY")}),
                  (PathList{"0", "0", "0", "0.2", "0.0"}));
        EXPECT_TRUE(isChecked(d, "CBCYCLE"));
        EXPECT_FALSE(isChecked(d, "CBFLIP"));
        EXPECT_TRUE(enabled(d, "PBINSERT"));
        savePng(d, "SymAlign2PointWin");
        d.press("PBINSERT");
    });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, joined({"0", "0", "0", "0.2", "0", "0", "0.0"}, lampData("E-LICHT-SYM", "2")));

    struct Case {
        const char* angle;
        bool flip, cycle;
        const char* button;
        const char* status;
        const char* first;
        const char* sentAngle;
    } cases[] = {
        {"90", true, false, "PBINSERT", "TERMINATE", "0", "270.0"},
        {"270", true, true, "PBINSERT", "JOB", "0", "450.0"},
        {"90.25", true, true, "PBPREVIEW", "JOB", "1", "270.25"},
        {"", true, false, "PBPREVIEW", "JOB", "1", "180.0"},
        {" 45 ", false, false, "PBINSERT", "TERMINATE", "0", "45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        a = align({"0", ""}, [&](gui::Dialog& d) {
            if (isChecked(d, "CBFLIP") != c.flip) click(d, "CBFLIP");
            if (isChecked(d, "CBCYCLE") != c.cycle) click(d, "CBCYCLE");
            set(d, "SLEROT", c.angle);
            d.press(c.button);
        });
        EXPECT_EQ(a.status, c.status);
        ASSERT_GT(a.parameters.size(), 7u);
        EXPECT_EQ(a.parameters[0], c.first);
        EXPECT_EQ(a.parameters[1], c.sentAngle);
        EXPECT_EQ(a.parameters[5], c.flip ? "1" : "0");
        EXPECT_EQ(a.parameters[7], (dir_ / "data/SYMLIBS/002/LAMP1").string());
    }
    EXPECT_EQ(stored("SYMALIGN_FLIP"), "0");
    EXPECT_EQ(stored("SYMALIGN_00201010001_ROT"), "45");
}

TEST_F(PathAlign, TwoPointKeysInPlainAndDoorMode) {
    library();
    drawing();
    settings_.defaults["SYMALIGN_SYM"] = Value("00201010001");
    const std::string s = "SYMALIGN_00201010001";
    struct Case {
        PathList params;
        std::string prefix, offset3d;
    } cases[] = {
        {{"0", "T1"}, s, "SYMALIGN_3DOFFSETY"},
        {{"x", "T1"}, s, "SYMALIGN_3DOFFSETY"},
        {{"1", "T1"}, s + "_DOOR_T1", "SYMALIGN_3DOFFSETY_DOOR"},
        {{"-2", "T2"}, s + "_DOOR_T2", "SYMALIGN_3DOFFSETY_DOOR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix + " " + c.params[0]);
        settings_.defaults.clear();
        settings_.defaults["SYMALIGN_SYM"] = Value("00201010001");
        align(c.params, [&](gui::Dialog& d) {
            set(d, "SLEROT", "33");
            set(d, "SLEOFFSET2DX", "0.4");
            set(d, "SLEOFFSET2DY", "0.5");
            set(d, "SLEHEIGHT", "2.1");
            set(d, "SLEOFFSET3DY", "0.7");
            click(d, "CBFLIP");
            d.press("PBHEIGHT");
        });
        const bool door = c.prefix != s;
        EXPECT_EQ(stored(c.prefix + "_ROT"), "33");
        EXPECT_EQ(stored(c.prefix + "_2DOFFSETX"), "0.4");
        EXPECT_EQ(stored(c.prefix + "_2DOFFSETY"), "0.5");
        EXPECT_EQ(stored(s + "_3DHEIGHT"), "2.1");
        EXPECT_EQ(stored(c.offset3d), "0.7");
        EXPECT_EQ(stored(door ? c.prefix + "_FLIP" : "SYMALIGN_FLIP"), "1");
        EXPECT_EQ(stored(door ? "SYMALIGN_FLIP" : s + "_DOOR_T1_FLIP"), "-");
    }
    // The door key is one key whatever the case the CAD side writes it in.
    settings_.defaults[s + "_DOOR_T1_ROT"] = Value("12");
    align({"1", "t1"}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLEROT"), "12");
        d.press("PBCANCEL");
    });
}

TEST_F(PathAlign, TwoPointHeightPickRecallAndCancel) {
    library();
    drawing();
    settings_.defaults["SYMALIGN_SYM"] = Value("00201010001");
    settings_.defaults["SYMALIGN_00201010001_3DHEIGHT"] = Value("1.1");
    auto a = align(
        {"0", "", "2.2"},
        [&](gui::Dialog& d) {
            EXPECT_EQ(text(d, "SLEHEIGHT"), "2.2");
            d.press("PBCANCEL");
        },
        "CALL_AGAIN");
    EXPECT_EQ(a.status, "CANCEL");
    // A recall without the height keeps the remembered one.
    align(
        {"0", ""},
        [&](gui::Dialog& d) {
            EXPECT_EQ(text(d, "SLEHEIGHT"), "1.1");
            d.press("PBCANCEL");
        },
        "CALL_AGAIN");

    // "Abbruch" stores only the repeat switch.
    const auto before = settings_.defaults;
    a = align({"0", ""}, [&](gui::Dialog& d) {
        set(d, "SLEROT", "77");
        set(d, "SLEOFFSET3DY", "9");
        click(d, "CBCYCLE");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    auto after = settings_.defaults;
    EXPECT_EQ(stored("SYMALIGN_CYCLE"), "0");
    after.erase("SYMALIGN_CYCLE");
    EXPECT_EQ(after.size(), before.size() - before.count("SYMALIGN_CYCLE"));

    // Without a symbol the height pick still works and the door mode keeps no flip.
    settings_.defaults.clear();
    a = align({"1", "T1"}, [&](gui::Dialog& d) {
        EXPECT_FALSE(enabled(d, "PBINSERT"));
        EXPECT_FALSE(enabled(d, "PBPREVIEW"));
        click(d, "CBFLIP");
        d.press("PBHEIGHT");
    });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, PathList{"PICK_HEIGHT"});
    for (const auto& [key, value] : settings_.defaults) EXPECT_EQ(key.find("FLIP"), std::string::npos) << key;
}

// A cancelled layer choice: "CANCEL" with an empty list.
TEST_F(PathAlign, TwoPointWithoutLayerAnswersCancel) {
    library();
    drawing();
    settings_.defaults["SYMALIGN_SYM"] = Value("00201010001");
    chooseFirstLayer(false);
    const auto a = align({"0", ""}, [&](gui::Dialog& d) { d.press("PBINSERT"); });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
}

TEST_F(PathAlign, SymbolButtonsAskTheChooserTheirWay) {
    library();
    drawing();
    std::vector<std::vector<Value>> asked;
    app::registerLaterDialog("OXSLPICKDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        asked.push_back(args);
        return app::DialogOutcome{0, {{"_XCOZ", Value("00201020001")}, {"_XCTYPEOZ", Value("001002")}}};
    });
    path({}, [&](gui::Dialog& d) {
        d.press("PBSYM");
        EXPECT_TRUE(enabled(d, "PBCAD"));
        d.press("PBHEIGHT");
    });
    settings_.defaults["SYMALIGN_00201020001_ROT"] = Value("15");
    align({"0", ""}, [&](gui::Dialog& d) {
        EXPECT_EQ(text(d, "SLEROT"), "");
        d.press("PBSYM");
        EXPECT_EQ(text(d, "SLEROT"), "15");
        d.press("PBHEIGHT");
    });
    ASSERT_EQ(asked.size(), 2u);
    // Path: no application code, no start symbol, layer question, no group filter.
    EXPECT_EQ(asked[0][1].textOr("?"), "");
    EXPECT_FALSE(asked[0][2].isText());
    EXPECT_FALSE(asked[0][3].logical());
    EXPECT_TRUE(asked[0][4].logical());
    // Two points: no layer question, the group filter on.
    EXPECT_TRUE(asked[1][3].logical());
    EXPECT_FALSE(asked[1][4].logical());
    EXPECT_EQ(stored("SYMPATH_SYM"), "00201020001");
    EXPECT_EQ(stored("SYMPATH_TYPEOZ"), "001002");
    EXPECT_EQ(stored("SYMALIGN_SYM"), "00201020001");
}

TEST_F(PathAlign, RefusedWithoutLibrary) {
    drawing();
    for (auto [cls, service] : {std::pair{"OXSYMPATHDIALOG", 823}, std::pair{"SYMALIGN2POINTDIALOG", 795}}) {
        const auto a = open(cls, service, {"0", ""}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
        EXPECT_EQ(shown_, 0) << cls;
        // Not shown, nothing written: the request stays as the CAD side wrote it.
        EXPECT_EQ(a.status, "CALL_INITIAL");
    }
}

}  // namespace
}  // namespace tamo::symbols::testing
