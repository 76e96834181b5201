// The UK edition's detector dialog: layout of one room and coverage mode.
#include "building/bs5839dialog.h"

#include "building/tests/firedetectorfixture.h"
#include "objects/oxidataipc.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "shell/startup.h"

namespace tamo::building {
namespace {

using namespace fdtest;

class Bs5839DialogTest : public FireDetectorDialogTest {
protected:
    void TearDown() override {
        app::setRegion("");
        FireDetectorDialogTest::TearDown();
    }
    std::string error(gui::Dialog& d) { return d.get<gui::Control>("ERRMSG").caption(); }
    std::string env(gui::Dialog& d) { return d.get<gui::ComboBox>("CBENV").currentValue(); }
    bool enabled(gui::Dialog& d, const char* name) { return d.get<gui::Control>(name).isEnabled(); }
    void selectEnv(BS5839DIALOG& d, const std::string& value) {
        ASSERT_TRUE(d.get<gui::ComboBox>("CBENV").selectValue(value));
        d.MODECONTROLS();
    }
    void selection(const std::vector<std::string>& symbolOzs) {
        std::string block;
        int n = 0;
        for (const auto& oz : symbolOzs) {
            auto o = std::make_shared<OXIOBJECT>();
            o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
            o->SETPROPVALUE(OXI::KPROPCADHANDLE, "3" + std::to_string(++n));
            o->SETPROPVALUE(OXI::KPROPSYMOZ, oz);
            block += o->IPCBLOCK();
        }
        ASSERT_TRUE(fs::writeFileAtomic(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(block, cp::CodePage::CP1252)));
    }
    static std::vector<std::pair<std::string, std::string>> handedOver() {
        std::vector<OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD));
        if (bytes) OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        std::vector<std::pair<std::string, std::string>> sides;
        sides.reserve(out.size());
        for (const auto& o : out) sides.emplace_back(o->GETPROPVALUE(OXI::KPROPVDSX), o->GETPROPVALUE(OXI::KPROPVDSY));
        return sides;
    }
    void savePng(BS5839DIALOG& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        sfs::create_directories(sfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }
};

TEST_F(Bs5839DialogTest, EnvironmentOnOpening) {
    struct Case {
        const char* name;
        const char* region;
        const char* status;
        double x, y;
        double stored;
        const char* expected;
    } cases[] = {
        {"narrow room, first call", "", "CALL_INITIAL", 1.8, 12, 1, "2"},
        {"narrow room, later call", "", "CALL_AGAIN", 1.8, 12, 1, "1"},
        {"wide room turns the corridor back", "", "CALL_INITIAL", 5, 8, 2, "1"},
        {"2.0 m counts as narrow", "", "CALL_INITIAL", 2.0, 8, 1, "2"},
        {"wide room keeps honeycomb", "", "CALL_INITIAL", 5, 8, 3, "3"},
        // The Singapore corridor is not in the smoke list: its first entry.
        {"Singapore smoke, narrow", "Singapore", "CALL_INITIAL", 1.8, 12, 100, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::setRegion(c.region);
        store("BS5839_ENV", Value(c.stored));
        request(c.status, c.x, c.y);
        BS5839DIALOG d(nullptr, true);
        ASSERT_NE(d._XSIRC, -1);
        EXPECT_EQ(env(d), c.expected);
    }
    app::setRegion("");
    request("CALL_INITIAL", 1.8, 12);
    BS5839DIALOG d(nullptr, true);
    EXPECT_EQ(d.get<gui::ComboBox>("CBENV").currentText(), "corridor, width < 2 m");
    // The room's height; no symbol: no hand-off.
    EXPECT_EQ(text(d, "SLEHEIGHT"), "3.00");
    EXPECT_FALSE(enabled(d, "PBCAD"));
    EXPECT_FALSE(enabled(d, "PBCADPREVIEW"));
    EXPECT_EQ(d.get<gui::ListView>("LVRESULT").text(1, "BS5839_VALUE"), "15.00 m");
}

TEST_F(Bs5839DialogTest, FirstUseOpensWithoutMessage) {
    request("CALL_INITIAL", 5, 8, "010199");
    BS5839DIALOG d(nullptr, true);
    EXPECT_EQ(text(d, "SLEHEIGHT"), "0.0");
    EXPECT_EQ(error(d), "");
    EXPECT_EQ(d.get<gui::ListView>("LVRESULT").itemCount(), 0);
}

TEST_F(Bs5839DialogTest, BeamDepthAndDetectorKind) {
    request("CALL_AGAIN", 5, 8);
    BS5839DIALOG d(nullptr, true);
    // Flat ceiling: the beam field is disabled and not checked.
    d.get<gui::Edit>("SLEBEAM").setCaption("0.04");
    EXPECT_FALSE(enabled(d, "SLEBEAM"));
    EXPECT_TRUE(d.PBCALC());
    selectEnv(d, "3");
    EXPECT_TRUE(enabled(d, "SLEBEAM"));
    EXPECT_FALSE(d.PBCALC());
    EXPECT_EQ(error(d), "Ungültiger Wert für Höhe (0.05 - 999.999).");
    d.get<gui::Edit>("SLEHEIGHT").setCaption("0.4");
    EXPECT_FALSE(d.PBCALC());
    EXPECT_EQ(error(d), "Ungültiger Wert für Höhe (0.5 - 999.999).");
    // The kind switch recalculates but keeps the list outside Singapore.
    d.get<gui::Edit>("SLEHEIGHT").setCaption("3");
    d.get<gui::Edit>("SLEBEAM").setCaption("0.4");
    d.press("RBHEAT");
    EXPECT_EQ(d.get<gui::ComboBox>("CBENV").itemCount(), 4);
    EXPECT_EQ(d.get<gui::ListView>("LVRESULT").text(1, "BS5839_VALUE"), "3.00 m");
    savePng(d, "BS5839Win-layout");
}

TEST_F(Bs5839DialogTest, SingaporeVariant) {
    app::setRegion("singapore");
    store("BS5839_SMOKE", Value(1.0));
    request("CALL_AGAIN", 5, 8);
    BS5839DIALOG d(nullptr, true);
    EXPECT_TRUE(d.singapore());
    EXPECT_EQ(d.caption(), "Spacing of automatic fire detectors / CP10:1993");
    EXPECT_FALSE(d.get<gui::Control>("SLEBEAM").isVisible());
    EXPECT_FALSE(d.get<gui::Control>("FTBEAM").isVisible());
    EXPECT_EQ(d.get<gui::ComboBox>("CBENV").itemCount(), 3);
    d.press("RBHEAT");
    EXPECT_EQ(d.get<gui::ComboBox>("CBENV").itemCount(), 4);
    EXPECT_EQ(env(d), "100");
    EXPECT_EQ(d.get<gui::ListView>("LVRESULT").text(1, "BS5839_VALUE"), "7.00 m");
    savePng(d, "BS5839Win-singapore");
}

TEST_F(Bs5839DialogTest, LayoutHandOff) {
    store("BS5839_SYM", Value(std::string("00201010001")));
    struct Case {
        const char* region;
        double env;
        double smoke;
        std::vector<std::string> form;
    } cases[] = {
        // D, not the grid spacing of 15 m.
        {"", 1, 1, {"1", "2", "1", "5", "5", "7.5", "7.5", "3.00"}},
        {"SINGAPORE", 103, 0, {"1", "2", "1", "5", "5", "5", "5", "3.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        app::setRegion(c.region);
        store("BS5839_ENV", Value(c.env));
        store("BS5839_SMOKE", Value(c.smoke));
        request("CALL_AGAIN", 20, 10);
        BS5839DIALOG d(nullptr, true);
        ASSERT_TRUE(d.symbol());
        ASSERT_TRUE(enabled(d, "PBCAD"));
        gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& l) {
            l.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
            l.press("PBOK");
        });
        d.press("PBCAD");
        ASSERT_TRUE(d.isEnded());
        EXPECT_EQ(d.statusToSend(), "TERMINATE");
        const auto& r = d.resultsToSend();
        ASSERT_GT(r.size(), 8u);
        EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 8), c.form);
    }
    app::setRegion("");
    store("BS5839_ENV", Value(1.0));
    // The layer pick cancelled: "TERMINATE" with nothing to place.
    request("CALL_AGAIN", 20, 10);
    BS5839DIALOG cancelled(nullptr, true);
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& l) { l.press("PBCANCEL"); });
    cancelled.press("PBCAD");
    EXPECT_EQ(cancelled.statusToSend(), "TERMINATE");
    EXPECT_TRUE(cancelled.resultsToSend().empty());
    // A preview without the preview layer keeps "CANCEL".
    request("CALL_AGAIN", 20, 10);
    BS5839DIALOG preview(nullptr, true);
    gt::queueAnswer(gui::IDOK);
    preview.press("PBCADPREVIEW");
    ASSERT_TRUE(preview.isEnded());
    EXPECT_EQ(preview.statusToSend(), "CANCEL");
    EXPECT_TRUE(preview.resultsToSend().empty());
}

// The detector kind the layout was made with is the one the next opening
// offers, in both directions.
TEST_F(Bs5839DialogTest, DetectorKindIsKeptForTheNextOpening) {
    store("BS5839_SYM", Value(std::string("00201010001")));
    store("BS5839_ENV", Value(1.0));
    const struct {
        const char* chosen;
        double stored;
    } cases[] = {{"RBHEAT", 0.0}, {"RBSMOKE", 1.0}, {"RBHEAT", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        request("CALL_AGAIN", 20, 10);
        BS5839DIALOG d(nullptr, true);
        ASSERT_TRUE(d.symbol());
        d.press(c.chosen);
        gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& l) {
            l.get<gui::ListBox>("LBLAYER").setCurrentItemNo(1);
            l.press("PBOK");
        });
        d.press("PBCAD");
        ASSERT_TRUE(d.isEnded());
        EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("BS5839_SMOKE", Value(-1.0)).number(), c.stored);
        request("CALL_AGAIN", 20, 10);
        BS5839DIALOG next(nullptr, true);
        EXPECT_TRUE(on(next, c.chosen));
    }
}

// The preview of one room's layout places the symbols on the preview's
// layer and answers "JOB".
TEST_F(Bs5839DialogTest, PreviewAnswersAJobOnThePreviewLayer) {
    builder_.addPreviewLayer();
    store("BS5839_SYM", Value(std::string("00201010001")));
    store("BS5839_ENV", Value(1.0));
    store("BS5839_SMOKE", Value(1.0));
    request("CALL_AGAIN", 20, 10);
    BS5839DIALOG d(nullptr, true);
    ASSERT_TRUE(d.symbol());
    d.press("PBCADPREVIEW");
    ASSERT_TRUE(d.isEnded());
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(d.statusToSend(), "JOB");
    const auto& r = d.resultsToSend();
    ASSERT_GT(r.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 8),
              (std::vector<std::string>{"1", "2", "1", "5", "5", "7.5", "7.5", "3.00"}));
    EXPECT_NE(std::find(r.begin(), r.end(), "E__VORANSICHT"), r.end());
}

TEST_F(Bs5839DialogTest, HeightListOpensOnTheHeight) {
    request("CALL_INITIAL", 5, 8);
    BS5839DIALOG d(nullptr, true);
    checkHeightsButton(d);
}

TEST_F(Bs5839DialogTest, CoverageMode) {
    selection({"00201010001", "00201010001"});
    store("BS5839_HEIGHT", Value(std::string("3.0")));
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
    BS5839DIALOG d(nullptr, true, true);
    ASSERT_TRUE(d.symbol());
    EXPECT_FALSE(enabled(d, "PBSYM"));
    EXPECT_TRUE(enabled(d, "PBCAD"));
    EXPECT_EQ(d.get<gui::ListView>("LVRESULT").itemCount(), 1);
    savePng(d, "BS5839Win-coverage");
    d.press("PBCADPREVIEW");
    ASSERT_TRUE(d.jobPending());
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"VIS", "0", "7.5", "7.5"}));
    gt::onDialog("BS5839DIALOG", [](gui::Dialog& back) {
        EXPECT_EQ(static_cast<BS5839DIALOG&>(back).statusToSend(), "CANCEL");
        back.press("PBCAD");
    });
    d.CADCALLBACK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    EXPECT_EQ(handedOver(), (std::vector<std::pair<std::string, std::string>>{{"7.5", "7.5"}, {"7.5", "7.5"}}));

    // A first object whose symbol the library lacks, and an empty selection: no hand-off.
    for (const std::vector<std::string>& sel :
         {std::vector<std::string>{"00209990001", "00201010001"}, std::vector<std::string>{}}) {
        selection(sel);
        BS5839DIALOG none(nullptr, true, true);
        EXPECT_FALSE(none.symbol());
        EXPECT_FALSE(enabled(none, "PBCAD"));
        EXPECT_FALSE(enabled(none, "PBCADPREVIEW"));
    }
}

}  // namespace
}  // namespace tamo::building
