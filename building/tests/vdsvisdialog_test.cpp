// The coverage field of picked detectors after the detector demand rules.
#include "building/vdsvisdialog.h"

#include <functional>

#include "app/values/inputcheck.h"
#include "building/tests/firedetectorfixture.h"
#include "common/numtext.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::building {
namespace {

using namespace fdtest;

// Each test first stores the VDSVIS_ defaults and a request and then builds the dialog, because
// the dialog's constructor reads both at once; later changes to them do not reach an open dialog.
class VdsVisTest : public FireDetectorDialogTest {
protected:
    void SetUp() override {
        FireDetectorDialogTest::SetUp();
        std::string block;
        // The two objects differ in their handle alone. Tests that count the picked or stored
        // objects expect exactly these two.
        for (const char* handle : {"2A", "2B"}) {
            auto o = std::make_shared<OXIOBJECT>();
            o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
            o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
            o->SETPROPVALUE(OXI::KPROPSYMOZ, "00201010001");
            block += o->IPCBLOCK();
        }
        // The exchange file holds CP1252 while the program works in UTF-8, so the block is
        // converted on the way out, as handedOver() converts back on the way in. This is the file
        // the dialog reads; its own output goes to FILE_CAD.
        ASSERT_TRUE(fs::writeFileAtomic(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(block, cp::CodePage::CP1252)));
    }
    void TearDown() override {
        // The default decimals outlive a dialog, so they are put back here even when a test has
        // stopped at a failed ASSERT with a changed value.
        num::setDefaultDecimals(2);
        FireDetectorDialogTest::TearDown();
    }
    std::string error(gui::Dialog& d) { return d.get<gui::Control>("ERRMSG").caption(); }
    void type(gui::Dialog& d, const char* name, const std::string& v) { d.get<gui::Edit>(name).setCaption(v); }
    // Gives "-" for a key that was not stored, so that it differs from a stored empty text.
    // Numbers lose their decimals: VDSVIS_VDS, stored as the number 1.0, reads as "1".
    std::string stored(const std::string& key) {
        const Value v = setup_->_XODEFAULTS->GETDEFAULT(key, Value(std::string("-")));
        return v.isText() ? v.text() : v.isNumber() ? std::to_string(static_cast<int>(v.number())) : "";
    }
    // Returns the X and Y texts of each object handed to CAD. Without an exchange file the list is
    // empty, which is how the tests see that nothing was handed over.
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

TEST_F(VdsVisTest, OpensOnTheStoredDefaults) {
    // A room without height and no stored height: nothing computed, no message.
    request("CALL_INITIAL", 5, 5, "010102");
    {
        VDSVISDIALOG dlg(nullptr, true);
        ASSERT_NE(dlg._XSIRC, -1);
        // Ten decimals are in force as long as the dialog is open; the check after the block
        // expects the usual two again.
        EXPECT_EQ(num::defaultDecimals(), 10);
        EXPECT_EQ(dlg.objects()._XAOBJECTS.size(), 2u);
        EXPECT_EQ(text(dlg, "SLEHEIGHT"), "0.0");
        // A height of 0.0 is below the permitted 0.01, so CALC stops at its input check before it
        // writes a result field. The constructor then clears the message.
        for (const char* f : {"SLEMELDERAREAMAX", "SLEX", "SLEY", "SLEAREA"}) EXPECT_EQ(text(dlg, f), "") << f;
        EXPECT_EQ(error(dlg), "");
        EXPECT_EQ(dlg.statusToSend(), "CANCEL");
        EXPECT_FALSE(dlg.get<gui::Control>("FTLOESCH").isVisible());
    }
    EXPECT_EQ(num::defaultDecimals(), 2);

    // A stored heat detector with the extinguishing mode ends on the two-group mode.
    store("VDSVIS_MELDER", Value(std::string("2")));
    // Code 3 is RBMODELOESCH, which a heat detector may not use. MODECONTROLS moves the choice to
    // RBMODE22 before MODEMELDER runs; in the other order it would end on RBMODENORMAL.
    store("VDSVIS_BETRIEB", Value(std::string("3")));
    {
        // Also when nothing can be computed yet (no height).
        VDSVISDIALOG unknown(nullptr, true);
        EXPECT_EQ(text(unknown, "SLEX"), "");
        EXPECT_TRUE(on(unknown, "RBMODE22"));
        EXPECT_FALSE(unknown.get<gui::Button>("RBMODELOESCH").isEnabled());
    }
    store("VDSVIS_HEIGHT", Value(std::string("3")));
    VDSVISDIALOG heat(nullptr, true);
    EXPECT_TRUE(on(heat, "RBMODE22"));
    EXPECT_FALSE(heat.get<gui::Button>("RBMODELOESCH").isEnabled());
    EXPECT_FALSE(heat.get<gui::Control>("GBEDV").isEnabled());
    EXPECT_TRUE(heat.get<gui::Control>("FTLOESCH").isVisible());
    EXPECT_EQ(text(heat, "SLEHEIGHT"), "3");
    // Outside 1 to 4 the first kind.
    for (const char* kind : {"0", "7"}) {
        store("VDSVIS_MELDER", Value(std::string(kind)));
        VDSVISDIALOG d(nullptr, true);
        EXPECT_EQ(d.get<gui::ComboBox>("LBMELDER").currentItemNo(), 1) << kind;
    }
}

TEST_F(VdsVisTest, SquareProposalAndChecks) {
    // Both rooms are 5 m by 5 m. In the second case the root of 30 is 5.477, shown as 5.48, and
    // 5.48 x 5.48 = 30.03 is more than 30.
    struct Case {
        const char* name;
        double room;  // square room side, m
        const char* kind;
        const char* mode;
        const char* side;
        const char* area;
        const char* message;
    } cases[] = {
        {"smoke, EDP room zone: 25 m2", 5, "1", "5", "5.00", "25.00", ""},
        // The proposal rounds up and fails its own area check.
        {"heat class 1, small room: 30 m2", 5, "2", "1", "5.48", "30.03", "Maximale Fläche überschritten."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store("VDSVIS_MELDER", Value(std::string(c.kind)));
        store("VDSVIS_BETRIEB", Value(std::string(c.mode)));
        store("VDSVIS_HEIGHT", Value(std::string("3.0")));
        request("CALL_INITIAL", c.room, c.room, "010102");
        VDSVISDIALOG dlg(nullptr, true);
        // The constructor has already calculated, but it wiped the error line afterwards. Pressing
        // the button repeats the calculation so that the message of CHECKAREA stays readable.
        dlg.press("PBCALC");
        EXPECT_EQ(text(dlg, "SLEX"), c.side);
        EXPECT_EQ(text(dlg, "SLEY"), c.side);
        EXPECT_EQ(text(dlg, "SLEAREA"), c.area);
        EXPECT_EQ(error(dlg), c.message);
    }

    // A 60 m², D 5.7: a field inside the area whose diagonal exceeds 2 D.
    store("VDSVIS_MELDER", Value(std::string("1")));
    // The height is still the 3.0 stored by the last pass of the loop above.
    store("VDSVIS_BETRIEB", Value(std::string("1")));
    request("CALL_INITIAL", 10, 10, "010102");
    VDSVISDIALOG dlg(nullptr, true);
    ASSERT_EQ(text(dlg, "SLEMELDERAREA"), "60.00");
    ASSERT_EQ(text(dlg, "SLEMELDERDIST"), "5.70");
    // 11.3 x 2 is 22.6 m², well below 60, but the diagonal is the root of 131.69, about 11.48, and
    // 2 D is 11.4. The area check comes first, so this message proves that it passed.
    type(dlg, "SLEX", "11.3");
    type(dlg, "SLEY", "2");
    EXPECT_FALSE(dlg.CHECKAREA());
    EXPECT_EQ(error(dlg), "Maximaler Abstand D überschritten.");
    const std::string longest = app::OXSTR(dlg.engine()._XFMAXSIZE, 5);
    // X out of range: the message with the longest side; Y keeps its text.
    type(dlg, "SLEX", "0.4");
    // PBCALCX checks X before it writes Y, which is why the old Y must survive a refused X.
    dlg.press("PBCALCX");
    EXPECT_EQ(error(dlg), "Ungültiger Wert für X (0.5 - " + longest + ")");
    EXPECT_EQ(text(dlg, "SLEY"), "2");
    // "X berechnen" replaces a bad X from a valid Y before checking it.
    dlg.press("PBCALCY");
    EXPECT_EQ(error(dlg), "");
    EXPECT_NE(text(dlg, "SLEX"), "0.4");
    // "Max" sets the longest side.
    dlg.press("PBMAXX");
    EXPECT_EQ(text(dlg, "SLEX"), longest);
}

// "Y berechnen" from the longest X (its text rounded up) gives no Y below
// the shortest side.
TEST_F(VdsVisTest, OtherSideOfTheLongestIsTheShortest) {
    store("VDSVIS_MELDER", Value(std::string("1")));
    store("VDSVIS_BETRIEB", Value(std::string("1")));
    store("VDSVIS_HEIGHT", Value(std::string("8.0")));
    request("CALL_INITIAL", 10, 10, "010102");
    VDSVISDIALOG dlg(nullptr, true);
    ASSERT_EQ(text(dlg, "SLEMELDERDIST"), "6.60");
    // With D 6.60 the diagonal may be 13.2, and beside a side of 0.5 the other is 13.190527, shown
    // as 13.19053. Calculating back from that text gives about 0.49992, which the check for at
    // least 0.5 would refuse, so the result has to be held at 0.5.
    dlg.press("PBMAXX");
    ASSERT_EQ(text(dlg, "SLEX"), "13.19053");
    dlg.press("PBCALCX");
    EXPECT_EQ(text(dlg, "SLEY"), "0.50000");
}

// The height typed decides the detector's area and distance.
TEST_F(VdsVisTest, TheTypedHeightDecidesTheArea) {
    store("VDSVIS_MELDER", Value(std::string("1")));
    store("VDSVIS_BETRIEB", Value(std::string("1")));
    store("VDSVIS_HEIGHT", Value(std::string("3.0")));
    request("CALL_INITIAL", 10, 10, "010102");
    VDSVISDIALOG dlg(nullptr, true);
    // The second case returns to the starting height, so that a value left over from 8.0 would
    // show.
    const struct { const char *height, *area, *dist; } cases[] = {{"8.0", "80.00", "6.60"}, {"3.0", "60.00", "5.70"}};
    for (const auto& c : cases) {
        type(dlg, "SLEHEIGHT", c.height);
        dlg.press("PBCALC");
        EXPECT_EQ(text(dlg, "SLEMELDERAREA"), c.area) << c.height;
        EXPECT_EQ(text(dlg, "SLEMELDERDIST"), c.dist) << c.height;
    }
}

TEST_F(VdsVisTest, NoDrawingSettingsIsNotShown) {
    dm_.CLOSEDOCS();
    ASSERT_TRUE(dm_.OPENDOC(drawing("OG01")));
    request("CALL_INITIAL", 5, 5, "010102");
    // The answer has to be queued before the dialog is built, since the missing settings are
    // noticed inside the constructor.
    gt::queueAnswer(gui::IDOK);
    VDSVISDIALOG dlg(nullptr, true);
    EXPECT_EQ(dlg._XSIRC, -1);
}

TEST_F(VdsVisTest, PreviewThenCancelLeavesEverything) {
    store("VDSVIS_HEIGHT", Value(std::string("3.0")));
    store("VDSVIS_BETRIEB", Value(std::string("5")));
    request("CALL_INITIAL", 5, 5, "010102");
    VDSVISDIALOG dlg(nullptr, true);
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/VDSVISWIN.png";
    sfs::create_directories(sfs::path(png).parent_path());
    // The picture is taken before the preview is started, while the dialog still shows its first
    // proposal.
    EXPECT_TRUE(dlg.savePng(png));
    dlg.press("PBCAD");
    ASSERT_TRUE(dlg.jobPending());
    EXPECT_EQ(dlg.resultsToSend(), (std::vector<std::string>{"VIS", "0", "5.00", "5.00"}));
    // The hook acts on the dialog when it comes back from the preview. It changes the mode to code
    // 4 and then cancels, so the stored 5 checked below shows that a cancelled change is not
    // saved.
    gt::onDialog("VDSVISDIALOG", [](gui::Dialog& d) {
        // The status has to be back at CANCEL by now, because PBCADCALLBACK resets it before the
        // user can act again.
        EXPECT_EQ(static_cast<VDSVISDIALOG&>(d).statusToSend(), "CANCEL");
        d.get<gui::Button>("RBEDV_ZD").setChecked(true);
        d.press("PBCANCEL");
    });
    dlg.CADCALLBACK();
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    EXPECT_EQ(stored("VDSVIS_BETRIEB"), "5");
    EXPECT_TRUE(handedOver().empty());
    EXPECT_EQ(num::defaultDecimals(), 2);
}

TEST_F(VdsVisTest, OkWritesTheFieldAndRefusesABadY) {
    store("VDSVIS_HEIGHT", Value(std::string("3.0")));
    store("VDSVIS_BETRIEB", Value(std::string("5")));
    request("CALL_INITIAL", 5, 5, "010102");
    VDSVISDIALOG dlg(nullptr, true);
    // One text that is no number and two values below 0.5. Each must stop PBOK before settings or
    // objects are written.
    for (const char* y : {"abc", "0", "-2"}) {
        SCOPED_TRACE(y);
        type(dlg, "SLEY", y);
        dlg.press("PBOK");
        EXPECT_FALSE(dlg.isEnded());
        // Only the start of the message is compared, because the upper limit depends on the
        // calculated longest side.
        EXPECT_EQ(error(dlg).rfind("Ungültiger Wert für Y (0.5 - ", 0), 0u) << error(dlg);
        EXPECT_TRUE(handedOver().empty());
    }
    type(dlg, "SLEY", "5.00");
    // No recalculation follows, so X and Y keep 5.00. The height is there to show that the
    // trailing zero is dropped when it is stored as 2.75.
    type(dlg, "SLEHEIGHT", "2.750");
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "TERMINATE");
    EXPECT_EQ(handedOver(), (std::vector<std::pair<std::string, std::string>>{{"5.00", "5.00"}, {"5.00", "5.00"}}));
    std::vector<std::string> saved;
    dm_._XODOC->ITERATEDB(
        [&](OXIOBJECT& o) {
            if (o.GETPROPVALUE(OXI::KPROPSYMOZ) == "00201010001") saved.push_back(o.GETPROPVALUE(OXI::KPROPVDSY));
            // Returning false lets the walk go on, so that both symbols are collected.
            return false;
        },
        true, true);
    EXPECT_EQ(saved, (std::vector<std::string>{"5.00", "5.00"}));
    EXPECT_EQ(stored("VDSVIS_HEIGHT"), "2.75");
    EXPECT_EQ(stored("VDSVIS_BETRIEB"), "5");
    EXPECT_EQ(stored("VDSVIS_MELDER"), "1");
    EXPECT_EQ(stored("VDSVIS_VDS"), "1");
    // The dialog object still exists here: the decimals return when the dialog ends and do not
    // wait for the destructor.
    EXPECT_EQ(num::defaultDecimals(), 2);
}

TEST_F(VdsVisTest, HeightListOpensOnTheHeight) {
    request("CALL_INITIAL", 5, 5, "010102");
    VDSVISDIALOG dlg(nullptr, true);
    checkHeightsButton(dlg);
}

TEST_F(VdsVisTest, DecimalsBackOnEveryWayOut) {
    // Each way closes an open dialog, except "destroyed", which does nothing and leaves the work
    // to the end of the block.
    const std::pair<const char*, std::function<void(VDSVISDIALOG&)>> ways[] = {
        {"Abbruch", [](VDSVISDIALOG& d) { d.press("PBCANCEL"); }},
        {"Escape", [](VDSVISDIALOG& d) { d.pressEscape(); }},
        {"destroyed", [](VDSVISDIALOG&) {}},
        // 776 while a preview waits for the CAD side.
        {"776 during the preview",
         [](VDSVISDIALOG& d) {
             d.press("PBCAD");
             // A failed ASSERT leaves just this lambda; the checks of the loop still run.
             ASSERT_TRUE(d.jobPending());
             // With true the waiting dialog ends at once and is not shown again.
             d.CADCALLBACK(true);
             EXPECT_TRUE(d.isEnded());
         }},
    };
    store("VDSVIS_HEIGHT", Value(std::string("3.0")));
    request("CALL_INITIAL", 5, 5, "010102");
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        {
            VDSVISDIALOG dlg(nullptr, true);
            EXPECT_EQ(num::defaultDecimals(), 10);
            close(dlg);
            // This dialog was not ended, so its ten decimals are still in force until the
            // destructor runs. The check after the block covers it.
            if (std::string(name) != "destroyed") {
                EXPECT_EQ(num::defaultDecimals(), 2);
            }
        }
        EXPECT_EQ(num::defaultDecimals(), 2);
    }
}

}  // namespace
}  // namespace tamo::building
