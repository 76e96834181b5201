// The auxiliary lines (service 709), ceiling grid (706) and height editing
// (758) dialogs driven as the CAD side drives them, and the symbol swap
// options, which nothing of the program opens.
#include "symbols/dialogs/auxdialogs.h"
#include "common/oxicon.h"
#include "symbols/tests/placefixture.h"

namespace tamo::symbols::testing {
namespace {

using AuxList = std::vector<std::string>;

// Each helper opens one dialog through the service number that the CAD side uses, runs the given
// work on it and returns the exchange with the answer status and parameters. What the dialogs
// remember between openings is read and preset through settings_.defaults.
class AuxDialogs : public PlaceDialogFixture {
protected:
    // The cast to a reference throws if the service brings up a dialog of another class. Status
    // "CALL_INITIAL" is a first opening; "CALL_AGAIN" is the return after a height pick, with the
    // picked height as parameter.
    cadsim::Exchange lines(const std::function<void(OXHLDIALOG&)>& work, const AuxList& params = {},
                           const std::string& status = "CALL_INITIAL") {
        return open(
            "OXHLDIALOG", 709, params, [work](gui::Dialog& d) { work(dynamic_cast<OXHLDIALOG&>(d)); }, status);
    }
    cadsim::Exchange grid(const std::function<void(OXDRDIALOG&)>& work, const AuxList& params = {},
                          const std::string& status = "CALL_INITIAL") {
        return open(
            "OXDRDIALOG", 706, params, [work](gui::Dialog& d) { work(dynamic_cast<OXDRDIALOG&>(d)); }, status);
    }
    // Works on the plain gui::Dialog, because the tests reach its controls by name only.
    cadsim::Exchange heightEdit(const AuxList& params, const std::function<void(gui::Dialog&)>& work) {
        return open("OXEDITHEIGHTDIALOG", 758, params, work);
    }
    std::string res(const std::string& name) const { return (dir_ / "prog/SERVERAPP/RES" / name).string(); }
    // Sets both flags together, so no case inherits one of them from the case before.
    void edition(bool uk, bool us) {
        ole_->_XLUK = uk;
        ole_->_XLUS = us;
    }
};

// ---- auxiliary lines

TEST_F(AuxDialogs, LinesFirstOpeningAndOk) {
    drawing();
    const auto a = lines([&](OXHLDIALOG& d) {
        EXPECT_EQ(d.caption(), "Hilfslinien");
        EXPECT_TRUE(isChecked(d, "RBFREI"));
        EXPECT_TRUE(isChecked(d, "RBAF5"));
        // The ratio is checked although its button is disabled: free mode keeps a ratio without
        // letting the user change it.
        EXPECT_FALSE(enabled(d, "RBAF5"));
        EXPECT_EQ((AuxList{text(d, "SLEDIST"), text(d, "SLEANZAHL"), text(d, "SLERASTER"), text(d, "SLEHEIGHT")}),
                  (AuxList{"0", "1", "0.625", "0.0"}));
        EXPECT_EQ(d.slide(), res("CONLINES3.SLD"));
        EXPECT_EQ(d.get<common::OXICON>("OXICON1")._XCSLDFILE, res("CONLINES3.SLD"));
        savePng(d, "oxHLWIN");
        d.press("PBOK");
    });
    EXPECT_EQ(a.status, "TERMINATE");
    // Order of the parameters: mode, ratio, distance, count, raster, height. The free mode has two
    // codes: it is sent as "4" but stored as "1" below.
    EXPECT_EQ(a.parameters, (AuxList{"4", "5", "0", "1", "0.625", "0.0"}));
    EXPECT_EQ(stored("OXHL_MODE"), "1");
    EXPECT_EQ(stored("OXHL_AFMODE"), "5");
}

TEST_F(AuxDialogs, LinesModesAndRatios) {
    drawing();
    lines([&](OXHLDIALOG& d) {
        // "Parallel": a distance of value 0 becomes "1.0" at the next click.
        for (const char* dist : {"0", "", " 0.00 "}) {
            // The first click makes the parallel mode current; the click after the typing is the
            // one that looks at the distance.
            click(d, "RBPARALLEL");
            set(d, "SLEDIST", dist);
            click(d, "RBPARALLEL");
            EXPECT_EQ(text(d, "SLEDIST"), "1.0") << dist;
        }
        set(d, "SLEDIST", "2.5");
        // A distance other than 0 survives the same click.
        click(d, "RBPARALLEL");
        EXPECT_EQ(text(d, "SLEDIST"), "2.5");
        EXPECT_TRUE(enabled(d, "SLEDIST"));
        EXPECT_TRUE(enabled(d, "FTDIST"));
        EXPECT_FALSE(enabled(d, "SLEANZAHL"));
        // "Aufteilen": ratios 5 to 7 fix the count at "1".
        click(d, "RBAUFTEIL");
        EXPECT_TRUE(enabled(d, "RBAF1"));
        EXPECT_FALSE(enabled(d, "SLEDIST"));
        set(d, "SLEANZAHL", "4");
        // The typed count of 4 is lost here. Going back to ratio 2 unlocks the field but leaves
        // "1" in it.
        click(d, "RBAF6");
        EXPECT_EQ(text(d, "SLEANZAHL"), "1");
        EXPECT_FALSE(enabled(d, "SLEANZAHL"));
        // In this mode the slide name is made of a 5 and the ratio: ratio 6 shows CONLINES56,
        // ratio 2 shows CONLINES52.
        EXPECT_EQ(d.slide(), res("CONLINES56.SLD"));
        click(d, "RBAF2");
        EXPECT_TRUE(enabled(d, "SLEANZAHL"));
        EXPECT_EQ(text(d, "SLEANZAHL"), "1");
        EXPECT_EQ(d.slide(), res("CONLINES52.SLD"));
        click(d, "RBRASTER");
        EXPECT_TRUE(enabled(d, "SLERASTER"));
        EXPECT_FALSE(enabled(d, "SLEANZAHL"));
        // The ratio buttons are locked outside "Aufteilen", but the choice is kept: ratio 2 is
        // still stored after OK in raster mode.
        EXPECT_FALSE(enabled(d, "RBAF2"));
        EXPECT_EQ(d.slide(), res("CONLINES6.SLD"));
        d.press("PBOK");
    });
    EXPECT_EQ(stored("OXHL_MODE"), "6");
    EXPECT_EQ(stored("OXHL_AFMODE"), "2");
    // The distance is stored even though the dialog was closed in a mode that does not use it.
    EXPECT_EQ(stored("OXHL_DIST"), "2.5");

    // Stored codes outside the buttons.
    struct Case {
        // mode and ratio are the stored codes, pressedMode is the button that must come up for
        // them, and sent is the full answer after OK. Stored mode 2 comes up as raster and goes
        // out as 6. With no distance stored, free mode starts with "0" and the other two modes
        // with "1.0".
        const char *mode, *ratio, *pressedMode;
        AuxList sent;
    } cases[] = {
        {"1", "9", "RBFREI", {"4", "7", "0", "1", "0.625", "0.0"}},
        {"2", "3", "RBRASTER", {"6", "3", "1.0", "1", "0.625", "0.0"}},
        {"5", "0", "RBAUFTEIL", {"5", "7", "1.0", "1", "0.625", "0.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.ratio);
        // Also removes what the previous OK stored, so that each case starts from its two codes
        // alone.
        settings_.defaults.clear();
        settings_.defaults["OXHL_MODE"] = Value(c.mode);
        settings_.defaults["OXHL_AFMODE"] = Value(c.ratio);
        const auto a = lines([&](OXHLDIALOG& d) {
            EXPECT_TRUE(isChecked(d, c.pressedMode));
            // For ratio 9 or 0 no button name matches, so all of them must be unchecked. OK then
            // sends 7 as the ratio.
            for (const auto& b : OXHLDIALOG::ratioButtons())
                EXPECT_EQ(isChecked(d, b), b == std::string("RBAF") + c.ratio) << b;
            d.press("PBOK");
        });
        EXPECT_EQ(a.parameters, c.sent);
        // OK also replaces the stored code by the one sent: a stored 9 turns into 7.
        EXPECT_EQ(stored("OXHL_AFMODE"), c.sent[1]);
    }
}

// Nothing is stored at the start, so the dialog comes up in free mode each time and the fields are
// checked regardless of the chosen mode. The values lie just outside the ranges, apart from "1.5",
// which is within 1 to 9999 but not a whole number.
TEST_F(AuxDialogs, LinesChecksAlsoOnDisabledFields) {
    drawing();
    struct Case {
        const char *field, *value, *message;
    } cases[] = {
        {"SLEDIST", "1000", "Ungültiger Wert für Abstand (0 - 999.999)."},
        {"SLEDIST", "-0.1", "Ungültiger Wert für Abstand (0 - 999.999)."},
        {"SLERASTER", "0", "Ungültiger Wert für Raster (0.001 - 99.999)."},
        {"SLERASTER", "100", "Ungültiger Wert für Raster (0.001 - 99.999)."},
        {"SLEANZAHL", "0", "Ungültiger Wert für Anzahl (1 - 9999)."},
        {"SLEANZAHL", "1.5", "Ungültiger Wert für Anzahl (1 - 9999)."},
        {"SLEHEIGHT", "100", "Ungültiger Wert für Höhe (-99.999 - 99.999)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // The height pick leaves the dialog just as OK does, so it has to pass the same checks
        // first.
        for (const char* button : {"PBOK", "PBHEIGHT"}) {
            const auto a = lines([&](OXHLDIALOG& d) {
                set(d, c.field, c.value);
                d.press(button);
                // A refused value keeps the dialog open with the message in ERRMSG, which is why
                // the test must end it with PBCANCEL.
                EXPECT_FALSE(d.isEnded());
                EXPECT_EQ(text(d, "ERRMSG"), c.message);
                d.press("PBCANCEL");
            });
            EXPECT_EQ(a.status, "CANCEL");
            // Neither the refused button nor the cancel may store anything. The next pass relies
            // on this, since it expects a first opening again.
            EXPECT_TRUE(settings_.defaults.empty());
        }
    }
}

TEST_F(AuxDialogs, LinesHeightPickAndRecall) {
    drawing();
    auto a = lines([&](OXHLDIALOG& d) {
        set(d, "SLEHEIGHT", "");
        // An empty height passes the check, so a pick can be started without typing a number
        // first.
        d.press("PBHEIGHT");
    });
    // JOB without parameters asks the CAD side for the pick. The entries are stored before the
    // dialog closes, because the reopened dialog is a new one and has only the stored values to go
    // by.
    EXPECT_EQ(a.status, "JOB");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_EQ(stored("OXHL_MODE"), "1");
    // The reopening shows the picked height and keeps it stored when cancelled.
    a = lines(
        [&](OXHLDIALOG& d) {
            EXPECT_EQ(text(d, "SLEHEIGHT"), "2.75");
            d.press("PBCANCEL");
        },
        {"2.75"}, "CALL_AGAIN");
    EXPECT_EQ(a.status, "CANCEL");
    // The picked height is stored on opening and not on OK, so the cancel does not take it back.
    EXPECT_EQ(stored("OXHL_HEIGHT"), "2.75");
    // A recall without the height keeps the stored one.
    lines(
        [&](OXHLDIALOG& d) {
            EXPECT_EQ(text(d, "SLEHEIGHT"), "2.75");
            d.press("PBCANCEL");
        },
        {}, "CALL_AGAIN");
}

// Without the settings record both dialogs show a message box in place of themselves. The CAD side
// is waiting for a reply, so it must still get one.
TEST_F(AuxDialogs, RefusedWithoutSettingsRecord) {
    drawing(false);
    for (auto [cls, service] : {std::pair{"OXHLDIALOG", 709}, std::pair{"OXDRDIALOG", 706}}) {
        SCOPED_TRACE(cls);
        // Clears the boxes of the previous pass; otherwise the count of one below would fail for
        // the second dialog.
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::queueAnswer(gui::IDOK);
        // The parameter "x" is passed so that the empty list checked below proves that the input
        // is not handed back.
        const auto a = open(cls, service, {"x"}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
        // The work function never ran, so its PBCANCEL cannot be the source of the cancel in the
        // answer.
        EXPECT_EQ(shown_, 0);
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].caption.find("Info") != std::string::npos, true);
        // The CAD side gets its cancel.
        EXPECT_EQ(a.status, "CANCEL");
        EXPECT_TRUE(a.parameters.empty());
    }
}

// No open drawing acts as a drawing without its settings record.
TEST_F(AuxDialogs, RefusedWithoutDrawing) {
    for (auto [cls, service] : {std::pair{"OXHLDIALOG", 709}, std::pair{"OXDRDIALOG", 706}}) {
        const auto a = open(cls, service, {}, [](gui::Dialog& d) { d.press("PBCANCEL"); });
        EXPECT_EQ(shown_, 0) << cls;
        // The exchange keeps its opening status here, in contrast to the test above, where the
        // answer is CANCEL.
        EXPECT_EQ(a.status, "CALL_INITIAL") << cls;
    }
}

// ---- ceiling grid

TEST_F(AuxDialogs, GridFirstOpeningByEdition) {
    drawing();
    // shown is the text in both size fields, sent is the first parameter after OK. With both flags
    // set the two differ in form: the field shows "1:0", while the answer carries the decimal
    // number "1.000000".
    struct Case {
        bool uk, us;
        const char* shown;
        const char* sent;
    } cases[] = {{false, false, "0.625", "0.625"}, {true, false, "0.60", "0.60"}, {true, true, "1:0", "1.000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The flags have to be set before the dialog opens, as they decide its starting sizes. The
        // defaults are cleared as well, because a size stored by the previous case would hide the
        // one that belongs to the edition.
        edition(c.uk, c.us);
        settings_.defaults.clear();
        const auto a = grid([&](OXDRDIALOG& d) {
            EXPECT_EQ(d.caption(), "Deckenraster");
            EXPECT_EQ(text(d, "SLELENGTH"), c.shown);
            EXPECT_EQ(text(d, "SLEWIDTH"), c.shown);
            EXPECT_TRUE(isChecked(d, "CBGRIDLINES"));
            EXPECT_TRUE(isChecked(d, "CBMIDLINES"));
            EXPECT_FALSE(isChecked(d, "CBBLOCK"));
            EXPECT_FALSE(isChecked(d, "CBGRIDLINESASCLINES"));
            // 5 is the cursor position when none is stored; it comes back as the last parameter
            // and in OXDR_CURSORPOS.
            EXPECT_EQ(d.cursorPosition(), 5);
            if (!c.uk) {
                EXPECT_EQ(text(d, "SLEHEIGHT"), "0.0");
                EXPECT_EQ(text(d, "SLEOFFSET"), "0.0");
                savePng(d, "oxDRWIN");
            }
            d.press("PBOK");
        });
        EXPECT_EQ(a.status, "TERMINATE");
        // Guards the indexing below, which reaches up to the ninth value.
        ASSERT_EQ(a.parameters.size(), 9u);
        EXPECT_EQ(a.parameters[0], c.sent);
        // Index 5 is compared with itself, so its text may differ between the editions; the other
        // values from index 3 on are the same in all three cases.
        EXPECT_EQ(AuxList(a.parameters.begin() + 3, a.parameters.end()),
                  (AuxList{"0", "1", a.parameters[5], "1", "0", "5"}));
        EXPECT_EQ(stored("OXDR_CURSORPOS"), "5");
    }
    // The last case leaves both flags set, so they are put back.
    edition(false, false);
}

TEST_F(AuxDialogs, GridOptionsCursorAndChecks) {
    drawing();
    // A stored 0 is a valid position and must not be taken for "nothing stored", which would give
    // 5.
    settings_.defaults["OXDR_CURSORPOS"] = Value(0);
    auto a = grid([&](OXDRDIALOG& d) {
        EXPECT_EQ(d.cursorPosition(), 0);
        click(d, "CBBLOCK");
        // Switching the grid lines off clears and locks the two options that depend on them; the
        // middle lines are independent and stay available.
        click(d, "CBGRIDLINES");
        EXPECT_FALSE(isChecked(d, "CBBLOCK"));
        EXPECT_FALSE(enabled(d, "CBBLOCK"));
        EXPECT_FALSE(enabled(d, "CBGRIDLINESASCLINES"));
        EXPECT_TRUE(enabled(d, "CBMIDLINES"));
        // Switching the grid lines on again only unlocks the block option. The check mark set
        // earlier does not return.
        click(d, "CBGRIDLINES");
        EXPECT_TRUE(enabled(d, "CBBLOCK"));
        EXPECT_FALSE(isChecked(d, "CBBLOCK"));
        set(d, "SLEHEIGHT", "");
        set(d, "SLEOFFSET", " ");
        d.press("PBOK");
    });
    // The blank height and offset are accepted and go out as empty texts at index 2 and 5; the
    // single space typed into the offset is trimmed away.
    EXPECT_EQ(a.parameters, (AuxList{"0.625", "0.625", "", "0", "1", "", "1", "0", "0"}));
    EXPECT_EQ(stored("OXDR_CURSORPOS"), "0");
    EXPECT_EQ(stored("OXDR_HEIGHT"), "");

    // An empty message marks a value that must be accepted. The limits themselves belong to the
    // range: 0.001 and 99.999 pass, while 0 and 100 are refused. Length and width must be filled
    // in, unlike height and offset.
    struct Case {
        const char *field, *value, *message;
    } cases[] = {
        {"SLELENGTH", "0", "Ungültiger Wert für Länge (0.001 - 99.999)."},
        {"SLELENGTH", "100", "Ungültiger Wert für Länge (0.001 - 99.999)."},
        {"SLEWIDTH", "0", "Ungültiger Wert für Breite (0.001 - 99.999)."},
        {"SLEWIDTH", "", "Ungültiger Wert für Breite (0.001 - 99.999)."},
        {"SLEHEIGHT", "-100", "Ungültiger Wert für Höhe (-99.999 - 99.999)."},
        {"SLEOFFSET", "100", "Ungültiger Wert für Wandabstand (-99.999 - 99.999)."},
        {"SLELENGTH", "0.001", ""},
        {"SLEWIDTH", "99.999", ""},
        {"SLEHEIGHT", "-99.999", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        a = grid([&](OXDRDIALOG& d) {
            set(d, c.field, c.value);
            d.press("PBOK");
            // An accepted value has already ended the dialog with PBOK, so only the refused ones
            // need the cancel.
            if (*c.message) {
                EXPECT_EQ(text(d, "ERRMSG"), c.message);
                d.press("PBCANCEL");
            }
        });
        EXPECT_EQ(a.status, *c.message ? "CANCEL" : "TERMINATE");
    }
}

TEST_F(AuxDialogs, GridHeightPickAndRecall) {
    drawing();
    auto a = grid([&](OXDRDIALOG& d) { d.press("PBHEIGHT"); });
    EXPECT_EQ(a.status, "JOB");
    EXPECT_TRUE(a.parameters.empty());
    // The untouched starting length is stored too, which shows that the pick saves the whole form
    // and not only changed fields.
    EXPECT_EQ(stored("OXDR_LENGTH"), "0.625");
    a = grid(
        [&](OXDRDIALOG& d) {
            EXPECT_EQ(text(d, "SLEHEIGHT"), "2.75");
            d.press("PBCANCEL");
        },
        {"2.75"}, "CALL_AGAIN");
    // As with the auxiliary lines, the picked height stays stored after the cancel.
    EXPECT_EQ(stored("OXDR_HEIGHT"), "2.75");
}

// ---- height editing

TEST_F(AuxDialogs, HeightEditModes) {
    // This dialog is opened without a call of drawing(), unlike the grid and the auxiliary lines.
    // The parameter is the present height, which fills the absolute field.
    auto a = heightEdit({"3.2"}, [&](gui::Dialog& d) {
        EXPECT_EQ(d.caption(), "Höhe editieren");
        EXPECT_TRUE(isChecked(d, "RBABS"));
        EXPECT_EQ(text(d, "SLEABS"), "3.2");
        EXPECT_EQ(text(d, "SLEREL"), "0.0");
        EXPECT_FALSE(enabled(d, "SLEREL"));
        savePng(d, "oxEditHeightWIN");
        click(d, "RBREL");
        EXPECT_FALSE(enabled(d, "SLEABS"));
        // PBLEVEL goes with the absolute field and is locked together with it.
        EXPECT_FALSE(enabled(d, "PBLEVEL"));
        set(d, "SLEREL", " 2.5 ");
        d.press("PBOK");
    });
    EXPECT_EQ(a.status, "JOB");
    // The value goes out trimmed, followed by "R" for relative or "A" for absolute. The same
    // choice is stored as "1" or "0" in EDIT_HEIGHT_RELMODE.
    EXPECT_EQ(a.parameters, (AuxList{"2.5", "R"}));
    EXPECT_EQ(stored("EDIT_HEIGHT_RELVAL"), "2.5");
    EXPECT_EQ(stored("EDIT_HEIGHT_RELMODE"), "1");

    // The next opening restores mode and change; the absolute field shows PAR1.
    a = heightEdit({"4.4"}, [&](gui::Dialog& d) {
        EXPECT_TRUE(isChecked(d, "RBREL"));
        EXPECT_EQ(text(d, "SLEREL"), "2.5");
        EXPECT_EQ(text(d, "SLEABS"), "4.4");
        // Absolute: the relative text is stored unchecked and does not block.
        click(d, "RBABS");
        set(d, "SLEREL", "abc");
        set(d, "SLEABS", "999.999");
        d.press("PBOK");
    });
    // 999.999 is the upper limit and still allowed. The text "abc" in the relative field neither
    // blocks OK nor reaches the answer, but it is stored for the next opening.
    EXPECT_EQ(a.parameters, (AuxList{"999.999", "A"}));
    EXPECT_EQ(stored("EDIT_HEIGHT_RELVAL"), "abc");
    EXPECT_EQ(stored("EDIT_HEIGHT_RELMODE"), "0");
}

// Blank is refused here in both modes, whereas the height fields of the other two dialogs accept
// it. Both fields share one message, so the text does not tell which of them was checked.
TEST_F(AuxDialogs, HeightEditChecksTheChosenFieldAndCancelStoresNothing) {
    struct Case {
        bool relative;
        const char* value;
    } cases[] = {{false, ""}, {false, "1000"}, {true, ""}, {true, "-1000"}, {true, "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.relative << " '" << c.value << "'");
        const auto a = heightEdit({"1"}, [&](gui::Dialog& d) {
            // Nothing has been stored by the earlier cases, so the dialog comes up in absolute
            // mode and only the relative cases need a click.
            if (c.relative) click(d, "RBREL");
            set(d, c.relative ? "SLEREL" : "SLEABS", c.value);
            d.press("PBOK");
            EXPECT_FALSE(d.isEnded());
            EXPECT_EQ(text(d, "ERRMSG"), "Ungültiger Wert für Höhe (-999.999 - 999.999).");
            d.press("PBCANCEL");
        });
        EXPECT_EQ(a.status, "CANCEL");
        EXPECT_TRUE(a.parameters.empty());
        // Holds after each case and thereby keeps the next one starting in absolute mode.
        EXPECT_TRUE(settings_.defaults.empty());
    }
}

// ---- symbol swap options

TEST_F(AuxDialogs, SwapOptions) {
    // The handler must be registered before SHOW, which runs it on the dialog. There is no service
    // number to go through, so the test creates the dialog itself and reads the answer from it.
    gui::test::onDialog("SYMSWAPDIALOG", [&](gui::Dialog& d) {
        EXPECT_EQ(d.caption(), "Symbole ersetzen");
        EXPECT_TRUE(isChecked(d, "CBROTATE"));
        EXPECT_TRUE(isChecked(d, "CBDELETE"));
        savePng(d, "SymSwapWIN");
        d.press("PBOK");
    });
    {
        // The block ends this dialog's life before the next one is created, so the later openings
        // can know its choices only from the stored defaults.
        SYMSWAPDIALOG d(nullptr, false);
        d.SHOW();
        EXPECT_EQ(d.statusToSend(), "JOB");
        EXPECT_EQ(d.resultsToSend(), (AuxList{"1", "1"}));
    }
    // Both options start checked again, so one click each switches them off, and OK stores that as
    // "0".
    gui::test::onDialog("SYMSWAPDIALOG", [&](gui::Dialog& d) {
        click(d, "CBROTATE");
        click(d, "CBDELETE");
        d.press("PBOK");
    });
    {
        SYMSWAPDIALOG d(nullptr, false);
        d.SHOW();
        EXPECT_EQ(d.resultsToSend(), (AuxList{"0", "0"}));
    }
    // This opening shows the options as the last OK left them. The click on CBDELETE is then
    // dropped by the cancel: no results are sent and the stored value stays "0".
    gui::test::onDialog("SYMSWAPDIALOG", [&](gui::Dialog& d) {
        EXPECT_FALSE(isChecked(d, "CBROTATE"));
        EXPECT_FALSE(isChecked(d, "CBDELETE"));
        click(d, "CBDELETE");
        d.press("PBCANCEL");
    });
    SYMSWAPDIALOG d(nullptr, false);
    d.SHOW();
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    EXPECT_TRUE(d.resultsToSend().empty());
    EXPECT_EQ(stored("SYMSWAP_DELETE"), "0");
}

}  // namespace
}  // namespace tamo::symbols::testing
