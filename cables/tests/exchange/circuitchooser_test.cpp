// The circuit choosers of the calculation-program exchange, opened through
// the later-dialog registry and driven by the GUI driver: the marks and
// their ancestors, the filter list, the collected OZs, the voltage and
// rating with their defaults and the refused voltage.
#include "cables/tests/pxifixture.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/ui/oytreeview.h"
#include "app/ui/treemarks.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/cmdialoglinks.h"
#include "cables/exchange/circuitchooser.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace cables_test;
namespace chooser_gt = tamo::gui::test;

namespace {

using ChooserHandler = std::function<void(tamo::gui::Dialog&, tamo::app::OYTREEVIEW&)>;

// The tree as "OZ=mark" in tree order.
std::vector<std::string> chooserMarks(const tamo::gui::TreeView& tv) {
    // The digit after the equals sign is the mark as these tests read it: 1 for a marked item, 0
    // for an unmarked one, and 2 for a parent with some but not all lines below it marked. A
    // busbar with one of three lines unmarked thus reads "0101=2".
    std::vector<std::string> out;
    for (const auto& it : tamo::app::allTreeItems(tv))
        out.push_back(it.name + "=" + std::to_string(tamo::app::treeMark(tv, it.name)));
    return out;
}

// Reads the collected OZs from the outcome in the order the dialog delivered them. A missing key
// or a value that is no array gives an empty list, so a comparison with expected OZs fails instead
// of throwing.
std::vector<std::string> chooserSelected(const tamo::app::DialogOutcome& out) {
    std::vector<std::string> ozs;
    const auto it = out.results.find("_XASELECTED");
    if (it != out.results.end() && it->second.isArray())
        for (const auto& v : it->second.array()) ozs.push_back(v.textOr());
    return ozs;
}

// The mark buttons work on the selected item, so the selection has to come before the press. The
// ASSERT leaves just this helper: after a failed selection the button is not pressed, but the
// calling handler runs on.
void chooserSelectAndPress(tamo::app::OYTREEVIEW& tv, tamo::gui::Dialog& d, const std::string& oz, const char* button) {
    ASSERT_TRUE(tv.selectItem(oz)) << oz;
    d.press(button);
}

}  // namespace

// Takes the engine and the object tree from the exchange fixture and adds the registered choosers.
// A test passes a handler to open(), which plays the user while the dialog is shown, and checks
// the returned outcome and the stored defaults afterwards.
class CircuitChooserTest : public PxiExchangeFixture {
protected:
    // The base runs first because open() hands its engine and tree to the dialogs. The driver is
    // switched on before a dialog can be shown, so that handlers answer in place of a user.
    void SetUp() override {
        PxiExchangeFixture::SetUp();
        chooser_gt::setActive(true);
        tamo::cables::installCircuitChoosers();
    }
    // The registration is made through free functions and does not end with the fixture object, so
    // both names are taken out by hand, before the base takes down the data the dialogs work on.
    void TearDown() override {
        tamo::app::unregisterLaterDialog("EDSADIALOG");
        tamo::app::unregisterLaterDialog("SELECTCIRCUITSDIALOG");
        PxiExchangeFixture::TearDown();
    }
    // Opens the chooser on the current item with the filter list; the
    // handler works the shown dialog.
    std::optional<tamo::app::DialogOutcome> open(const std::string& name, const std::vector<std::string>& filter,
                                                 const ChooserHandler& handler, const std::string& current = "01") {
        // The handler must be in place before showLaterDialog runs. The lambda borrows the handler
        // and the fixture by reference, which holds because the dialog is worked inside that call.
        // The handlers of these tests end the dialog themselves with PBOK or PBCANCEL.
        chooser_gt::onDialog(name, [&](tamo::gui::Dialog& d) {
            // Counted because the expectations inside a handler prove nothing if the dialog was
            // not shown; a test can check the number of openings afterwards.
            ++opened;
            handler(d, d.get<tamo::app::OYTREEVIEW>("TVOBS"));
        });
        auto args = std::make_shared<tamo::cables::CMCIRCUITARGS>();
        args->engine = engine;
        args->structure = obs;
        // The current item decides what the tree has selected at the start: "01" unless a test
        // passes another OZ, such as "0101" in the SELECTCIRCUITSDIALOG test.
        args->board = obs->SEEKOB(current);
        // An empty filter becomes an empty array, not a left-out argument, and then the whole tree
        // of eight items is shown.
        Value::Array f;
        for (const auto& oz : filter) f.push_back(Value(oz));
        return tamo::app::showLaterDialog(name, 0, {Value(args), Value(f)});
    }
    // The word "missing" comes back for a key without a stored value, which lets a test tell
    // "nothing was stored" from an empty or a zero value.
    std::string stored(const char* key) {
        const Value v = tamo::app::appObject()->_XODEFAULTS->GETDEFAULT(key, Value(std::string("missing")));
        return v.textOr();
    }
    static std::string edit(tamo::gui::Dialog& d, const char* name) { return d.get<tamo::gui::Edit>(name).text(); }
    int opened = 0;
};

TEST_F(CircuitChooserTest, EdsaOpensAllMarkedAndOkReturnsEveryShownOz) {
    const auto out = open("EDSADIALOG", {}, [](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW& tv) {
        EXPECT_EQ(d.caption(), "EDSA Kabelberechnung");
        EXPECT_EQ(chooserMarks(tv), (std::vector<std::string>{"01=1", "0101=1", "010101=1", "010102=1", "010103=1",
                                                              "02=1", "0201=1", "020101=1"}));
        EXPECT_TRUE(tv.isExpanded("01"));
        EXPECT_EQ(tv.selectedItem(), "01");
        // Missing keys come with their defaults.
        EXPECT_EQ(edit(d, "SLEVOLTAGE"), "110");
        EXPECT_EQ(edit(d, "SLERATING"), "10");
        d.press("PBOK");
    });
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    // Boards and busbars are returned along with their lines, in tree order with each parent ahead
    // of its children.
    EXPECT_EQ(chooserSelected(*out),
              (std::vector<std::string>{"01", "0101", "010101", "010102", "010103", "02", "0201", "020101"}));
    EXPECT_EQ(out->results.at("_XFVOLTAGE").numberOr(0), 110);
    EXPECT_EQ(out->results.at("_XFRATING").numberOr(0), 10);
    // OK stores the two fields even though the user left the defaults untouched. The rating is
    // looked up by its literal key, so storing it under another name would fail here.
    EXPECT_EQ(stored(tamo::cables::kPxiVoltageDefault), "110");
    EXPECT_EQ(stored("pxi_rating"), "10");
}

// Unmarking lines one by one, then marking the busbar again; OK collects
// partly marked boards and busbars with the marked lines.
TEST_F(CircuitChooserTest, MarksOfLinesBusbarAndBoard) {
    const auto out = open("EDSADIALOG", {}, [](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW& tv) {
        // One of three lines goes, so 0101 and 01 change from 1 to 2. Board 02 shares no ancestor
        // with the line and keeps its marks.
        chooserSelectAndPress(tv, d, "010102", "PBOBUNMARK");
        EXPECT_EQ(chooserMarks(tv), (std::vector<std::string>{"01=2", "0101=2", "010101=1", "010102=0", "010103=1",
                                                              "02=1", "0201=1", "020101=1"}));
        // With 010102 already off, these two presses take the last marks below 0101, and the
        // parents must fall from 2 to 0 rather than stay partly marked.
        chooserSelectAndPress(tv, d, "010101", "PBOBUNMARK");
        chooserSelectAndPress(tv, d, "010103", "PBOBUNMARK");
        // Nothing below the board is marked any more.
        EXPECT_EQ(chooserMarks(tv), (std::vector<std::string>{"01=0", "0101=0", "010101=0", "010102=0", "010103=0",
                                                              "02=1", "0201=1", "020101=1"}));
        // Marking the busbar marks its lines and, all of it marked, the board.
        chooserSelectAndPress(tv, d, "0101", "PBOBMARK");
        EXPECT_EQ(chooserMarks(tv), (std::vector<std::string>{"01=1", "0101=1", "010101=1", "010102=1", "010103=1",
                                                              "02=1", "0201=1", "020101=1"}));
        // Unmarking a board leaves the other board as it is.
        chooserSelectAndPress(tv, d, "02", "PBOBUNMARK");
        chooserSelectAndPress(tv, d, "010102", "PBOBUNMARK");
        EXPECT_EQ(chooserMarks(tv), (std::vector<std::string>{"01=2", "0101=2", "010101=1", "010102=0", "010103=1",
                                                              "02=0", "0201=0", "020101=0"}));
        d.press("PBOK");
    });
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(chooserSelected(*out), (std::vector<std::string>{"01", "0101", "010101", "010103"}));
}

// Marking a line of a busbar whose other lines are unmarked keeps the
// busbar partly marked; the all-buttons change every item.
TEST_F(CircuitChooserTest, MarkAllAndUnmarkAll) {
    (void)open("SELECTCIRCUITSDIALOG", {}, [](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW& tv) {
        chooserSelectAndPress(tv, d, "010103", "PBOBMARK");
        EXPECT_EQ(chooserMarks(tv), (std::vector<std::string>{"01=2", "0101=2", "010101=0", "010102=0", "010103=1",
                                                              "02=0", "0201=0", "020101=0"}));
        d.press("PBOBMARKALL");
        // Eight is the whole tree: two boards, two busbars and four lines.
        EXPECT_EQ(tamo::app::markedTreeItems(tv).size(), 8u);
        d.press("PBOBUNMARKALL");
        EXPECT_TRUE(tamo::app::markedTreeItems(tv).empty());
        d.press("PBCANCEL");
    });
}

// The filter list keeps an item's ancestors, the item and its descendants.
TEST_F(CircuitChooserTest, FilterListLimitsTheTree) {
    struct Case {
        std::vector<std::string> filter;
        std::vector<std::string> shown;
    };
    for (const auto& c : std::vector<Case>{
             {{"01"}, {"01", "0101", "010101", "010102", "010103"}},
             {{"0101"}, {"01", "0101", "010101", "010102", "010103"}},
             {{"010102"}, {"01", "0101", "010102"}},
             {{"010102", "02"}, {"01", "0101", "010102", "02", "0201", "020101"}},
         }) {
        std::vector<std::string> shown;
        // EDSADIALOG opens with all it shows marked, so pressing OK at once returns exactly the
        // visible tree, and the filter can be checked through the outcome.
        const auto out = open("EDSADIALOG", c.filter,
                              [&](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW&) { d.press("PBOK"); });
        ASSERT_TRUE(out);
        EXPECT_EQ(chooserSelected(*out), c.shown) << c.filter.front();
    }
}

// Nothing marked: the box, the dialog stays open; the fields are stored
// already. The next opening shows them, Cancel stores nothing.
TEST_F(CircuitChooserTest, VoltageAndRatingAreStoredAndComeBack) {
    const auto first = open("EDSADIALOG", {"01"}, [](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW&) {
        d.get<tamo::gui::Edit>("SLEVOLTAGE").setText("480");
        d.get<tamo::gui::Edit>("SLERATING").setText("225");
        d.press("PBOBUNMARKALL");
        // The answer is queued ahead of the press because the message box opens and is answered
        // while the press is still running.
        chooser_gt::queueAnswer(tamo::gui::IDOK);
        d.press("PBOK");
        ASSERT_EQ(chooser_gt::shownBoxes().size(), 1u);
        EXPECT_EQ(chooser_gt::shownBoxes()[0].text, "Keine Stromkreise selektiert.");
        EXPECT_TRUE(chooser_gt::shownBoxes()[0].caption.ends_with("Info")) << chooser_gt::shownBoxes()[0].caption;
        EXPECT_FALSE(d.isEnded());
        d.press("PBOBMARKALL");
        d.press("PBOK");
    });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 0);
    EXPECT_EQ(first->results.at("_XFVOLTAGE").numberOr(0), 480);
    EXPECT_EQ(first->results.at("_XFRATING").numberOr(0), 225);

    // The second opening reads the defaults the first one stored on the application object. Other
    // values are typed before Cancel so that a wrongly stored field would show up as 208 or 100
    // below.
    const auto second = open("EDSADIALOG", {"01"}, [](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW&) {
        EXPECT_EQ(edit(d, "SLEVOLTAGE"), "480");
        EXPECT_EQ(edit(d, "SLERATING"), "225");
        d.get<tamo::gui::Edit>("SLEVOLTAGE").setText("208");
        d.get<tamo::gui::Edit>("SLERATING").setText("100");
        d.press("PBCANCEL");
    });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 2);
    EXPECT_TRUE(second->results.empty());
    EXPECT_EQ(stored(tamo::cables::kPxiVoltageDefault), "480");
    EXPECT_EQ(stored(tamo::cables::kPxiRatingDefault), "225");
    EXPECT_EQ(opened, 2);
}

// A voltage that is not a number above 0 would reach the sizing program as
// 0 V: OK refuses it, the dialog stays open and nothing is stored. The
// rating is taken as it is.
TEST_F(CircuitChooserTest, VoltageThatIsNoNumberAboveZeroIsRefused) {
    struct Case {
        std::string voltage;
        bool accepted;
        double value;
    };
    // Order matters: the refused cases stand first. An accepted case stores "x" as the rating, and
    // a refused case after it would fail the check that "x" is not stored. "480V" and "1e3" show
    // that neither a unit nor an exponent passes, while blanks around 277.5 do.
    for (const auto& c : std::vector<Case>{{"abc", false, 0},
                                           {"", false, 0},
                                           {"0", false, 0},
                                           {"-110", false, 0},
                                           {"480V", false, 0},
                                           {"1e3", false, 0},
                                           {" 277.5 ", true, 277.5},
                                           {"600", true, 600}}) {
        // Empties the list of shown boxes, so that the count of one below belongs to this case
        // alone; the driver is then switched on again.
        chooser_gt::reset();
        chooser_gt::setActive(true);
        bool endedAtOnce = false;
        const auto out = open("EDSADIALOG", {"01"}, [&](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW&) {
            d.get<tamo::gui::Edit>("SLEVOLTAGE").setText(c.voltage);
            d.get<tamo::gui::Edit>("SLERATING").setText("x");
            if (!c.accepted) chooser_gt::queueAnswer(tamo::gui::IDOK);
            d.press("PBOK");
            // Taken right after OK, because the Cancel that follows ends a refused dialog too and
            // would hide the difference.
            endedAtOnce = d.isEnded();
            if (!endedAtOnce) d.press("PBCANCEL");
        });
        ASSERT_TRUE(out);
        EXPECT_EQ(endedAtOnce, c.accepted) << c.voltage;
        if (c.accepted) {
            EXPECT_TRUE(chooser_gt::shownBoxes().empty()) << c.voltage;
            EXPECT_EQ(out->results.at("_XFVOLTAGE").numberOr(0), c.value) << c.voltage;
            // The rating "x" arrives as the number 0. The fallback is -1 here, so a result that is
            // missing or no number cannot pass for that 0.
            EXPECT_EQ(out->results.at("_XFRATING").numberOr(-1), 0) << c.voltage;
            // The text is stored as typed: " 277.5 " keeps its blanks although the outcome carries
            // 277.5.
            EXPECT_EQ(stored(tamo::cables::kPxiVoltageDefault), c.voltage);
            EXPECT_EQ(stored(tamo::cables::kPxiRatingDefault), "x");
        } else {
            ASSERT_EQ(chooser_gt::shownBoxes().size(), 1u) << c.voltage;
            EXPECT_EQ(chooser_gt::shownBoxes()[0].text, "Ungültige Spannung.");
            EXPECT_TRUE(chooser_gt::shownBoxes()[0].caption.ends_with("Info")) << chooser_gt::shownBoxes()[0].caption;
            EXPECT_EQ(out->status, 2) << c.voltage;
            EXPECT_NE(stored(tamo::cables::kPxiVoltageDefault), c.voltage) << c.voltage;
            EXPECT_NE(stored(tamo::cables::kPxiRatingDefault), "x") << c.voltage;
        }
    }
}

TEST_F(CircuitChooserTest, SelectCircuitsOpensUnmarkedAndReturnsOnlyTheSelection) {
    const auto out = open(
        "SELECTCIRCUITSDIALOG", {},
        [](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW& tv) {
            EXPECT_EQ(d.caption(), "Stromkreise wählen");
            EXPECT_TRUE(tamo::app::markedTreeItems(tv).empty());
            EXPECT_EQ(tv.selectedItem(), "0101");
            chooser_gt::queueAnswer(tamo::gui::IDOK);
            d.press("PBOK");
            ASSERT_EQ(chooser_gt::shownBoxes().size(), 1u);
            EXPECT_EQ(chooser_gt::shownBoxes()[0].text, "Keine Stromkreise selektiert.");
            chooserSelectAndPress(tv, d, "020101", "PBOBMARK");
            d.press("PBOK");
        },
        "0101");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(chooserSelected(*out), (std::vector<std::string>{"02", "0201", "020101"}));
    // This chooser delivers no voltage and stores none, so the default still reads "missing" after
    // a successful OK.
    EXPECT_EQ(out->results.count("_XFVOLTAGE"), 0u);
    EXPECT_EQ(stored(tamo::cables::kPxiVoltageDefault), "missing");
}

TEST_F(CircuitChooserTest, Pictures) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    for (const char* name : {"EDSADIALOG", "SELECTCIRCUITSDIALOG"}) {
        (void)open(name, {}, [&](tamo::gui::Dialog& d, tamo::app::OYTREEVIEW& tv) {
            // Both levels are opened so that the lines can be seen in the picture. In EDSADIALOG
            // the press below then shows partly marked parents; in SELECTCIRCUITSDIALOG the line
            // is unmarked already and the tree stays blank.
            tv.expand("01");
            tv.expand("0101");
            chooserSelectAndPress(tv, d, "010102", "PBOBUNMARK");
            EXPECT_TRUE(d.savePng(dir + "/" + name + ".png"));
            d.press("PBCANCEL");
        });
    }
}
