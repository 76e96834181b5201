// Assembly times: the minute totals over the quantity records, their split
// into hours and minutes, the dialog's parameters with their checks and
// defaults, and the hand-off to the project planner.
#include "editions/navigator/rvnavtime.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/value.h"
#include "editions/navigator/rvnav.h"
#include "editions/navigator/rvnavdialog.h"
#include "editions/tests/rvnav_fixture.h"
#include "platform/automation/objects.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/output/exportmsp.h"
#include "tender/model/kxtables.h"
#include "tender/revisions/kxrevs.h"
#include "testsupport/testsupport.h"

namespace rvnavtime_test {

using namespace tamo;
using namespace tamo::editions;
namespace timegt = tamo::gui::test;

// Position 10 takes 3 h 30 min a unit, position 20 1.5 min.
class RvNavTimeTest : public rvnav_test::RvNavTest {
protected:
    // The base class must run first, because it provides the position table that is changed here.
    // Record 2 is position 20: 0 hours and 1.5 minutes a unit give the tests a fractional time, so
    // sums such as 0.333 x 1.5 = 0.4995 minutes arise. The table is opened exclusively and is
    // local to this method, so it is gone before a test opens the navigator.
    void SetUp() override {
        RvNavTest::SetUp();
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(2));
        EXPECT_TRUE(t.putNumber("MONTAGEH", 0));
        EXPECT_TRUE(t.putNumber("MONTAGEM", 1.5));
        EXPECT_TRUE(t.commit());
    }
    // The planner class and the three dialogs are registered through free functions, outside the
    // fixture object, so a registration made in one test would still be there in the next. They
    // are taken back whether or not the test made them, and before the base class clears up.
    void TearDown() override {
        automation::registerObjectClass(results::kProjectPlanner, nullptr);
        app::unregisterLaterDialog("RVNAVTIMEDIALOG");
        app::unregisterLaterDialog("RVNAVMARKDIALOG");
        app::unregisterLaterDialog("RVNAVDIALOG");
        RvNavTest::TearDown();
    }
    // Revisions 1 to 3: "Rohbau" with 7.5 h a day and 2 workers, "Ausbau"
    // with 6 h and 3 workers, and the navigator's revision 3.
    std::unique_ptr<tender::revisions::KXREVS> revisionList() {
        // The tables are created on the first call of a test. A later call finds KXREVS.DBF and
        // goes straight to opening it, so earlier changes to the revisions survive.
        if (!std::filesystem::exists(in("KXREVS.DBF"))) {
            windowTables();
            EXPECT_TRUE(tender::KXCHECKDBS(project.string()));
        }
        auto revs = std::make_unique<tender::revisions::KXREVS>(nullptr, in("KXREVS.DBF"), project.string());
        // Filling an empty list only keeps a repeated call from adding the three revisions twice.
        // ADDREV has to answer 1, 2 and 3 in turn, since CHANGEREV then addresses the revision by
        // that same number and the tests rely on revision 1 being "Rohbau". Revision 3 gets 8
        // hours and 4 workers.
        if (revs->IHOWMANY() == 0) {
            const char* names[] = {"Rohbau", "Ausbau", "Angebot"};
            const double hours[] = {7.5, 6, 8}, workers[] = {2, 3, 4};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(revs->ADDREV(1, names[i], i + 1, "A", 19, true, ""), i + 1);
                tender::revisions::RevChanges c;
                c.hoursPerDay = hours[i];
                c.fittersPerDay = workers[i];
                EXPECT_TRUE(revs->CHANGEREV(i + 1, names[i], i + 1, "A", 19, c));
            }
        }
        return revs;
    }
    static std::string field(gui::Dialog& d, const char* name) { return d.control(name)->caption(); }
    // Setting the caption alone does not make the dialog take the value over. The focus-out event
    // that follows stands for the user leaving the field, and it is what triggers the check and
    // the new results.
    static void type(gui::Dialog& d, const char* name, const std::string& text) {
        d.control(name)->setCaption(text);
        d.control(name)->notify(gui::Event::FocusOut);
    }
    std::string exchange(const std::string& key) {
        profile::clearCache();
        return app::OYINIFILE(app::_INIFILE("KX.INI")).GETSTRINGVALUE("KXMSP", key, "<none>");
    }
};

// In a record the third value counts toward the full total and the fourth toward the marked one.
// Position 10 gives 2 x 210 = 420 and 1 x 210 = 210 minutes, position 20 adds 0.4995 to both.
// Kinds 9 and 10 add nothing in spite of their quantity 5, and neither does the record whose
// position does not exist.
TEST_F(RvNavTimeTest, TotalsTakeEveryQuantityButCommentLinesAndKeepTheTablesPlace) {
    records({{"01020010", "01", 2, 1},
             {"01020010", "01", 5, 5, 9},       // comment line
             {"01020010", "01", 5, 5, 10},      // comment line
             {"01020020", "02", 0.333, 0.333},  // 1.5 min a unit
             {"01020090", "02", 4, 4}});        // no such position
    auto nav = open();
    ASSERT_EQ(nav->_XSIRC, 0);
    app::OXDBSERVER& q = *nav->OMASSEN()->ODB();
    // Summing walks the same table object the navigator works with, so it has to put back both the
    // active order and the current record. Record 4 is chosen as a place that is neither the start
    // nor the end of the five records.
    const int order = q.order();
    ASSERT_TRUE(q.goTo(4));
    const RVNAVMINUTES m = RVNAVSUMMINUTES(*nav);
    EXPECT_DOUBLE_EQ(m.all, 2 * 210 + 0.333 * 1.5);
    EXPECT_DOUBLE_EQ(m.marked, 210 + 0.333 * 1.5);
    EXPECT_EQ(q.recNo(), 4u);
    EXPECT_EQ(q.order(), order);
    nav->DESTROY();

    // The first navigator is destroyed before the file at maTable() is deleted and new records are
    // written. The new record gives no fourth value, so the marked total must be exactly 0
    // although the quantity itself is 2.
    std::filesystem::remove(maTable());
    records({{"01020010", "01", 2}});
    auto unmarked = open();
    ASSERT_EQ(unmarked->_XSIRC, 0);
    EXPECT_EQ(RVNAVSUMMINUTES(*unmarked).marked, 0);
}

// Hours and minutes are cut toward zero, while counted hours go away from zero for each started
// hour: 90 minutes give 1 h 30 and count as 2, -90 give "-1", 30 and -2. The rest carries no sign,
// so the hours are text: -30 minutes must show "-0", which a whole number could not express.
TEST(RvNavTimeSplit, HoursCutMinutesCutAndStartedHoursCount) {
    struct SplitCase {
        double minutes;
        std::string hours;
        long rest, counted;
    };
    // In binary floating point 0.7 x 15 + 1.1 x 45 comes out slightly above 60, and plain rounding
    // up would count 2 hours. The split therefore needs a small tolerance, and the last case
    // limits it: 0.00001 minutes is still a started hour.
    const std::vector<SplitCase> cases = {
        {0, "0", 0, 0},
        {90, "1", 30, 2},
        {120, "2", 0, 2},
        {0.4995, "0", 0, 1},
        {60.5, "1", 0, 2},
        {-30, "-0", 30, -1},
        {-90, "-1", 30, -2},
        {-120, "-2", 0, -2},
        // Sums as the quantity records add them: exactly one hour each.
        {0.7 * 15 + 1.1 * 45, "1", 0, 1},
        {0.5 * 12 + 1.2 * 12 + 3.3 * 12, "1", 0, 1},
        {-(0.7 * 15 + 1.1 * 45), "-1", 0, -1},
        {0.00001, "0", 0, 1},
    };
    for (const SplitCase& c : cases) {
        const RVNAVHOURS s = RVNAVSPLITMINUTES(c.minutes);
        EXPECT_EQ(s.hours, c.hours) << c.minutes;
        EXPECT_EQ(s.minutes, c.rest) << c.minutes;
        EXPECT_EQ(s.countedHours, c.counted) << c.minutes;
    }
}

// Working days are the counted hours divided by hours per day times workers, shown with two
// places. For 90 minutes that is 2 / (7.5 x 2) = 0.13, for 0.4995 minutes 1 / 15 = 0.07 although
// hours and minutes both show 0.
TEST_F(RvNavTimeTest, ShowsHoursMinutesAndWorkingDaysOfTheChosenQuantities) {
    auto revs = revisionList();
    struct ShowCase {
        RVNAVMINUTES minutes;
        bool marked;
        const char *hours, *minutesShown, *days;
    };
    // Revision 1: 7.5 h a day, 2 workers.
    const std::vector<ShowCase> cases = {
        {{90, 0}, false, "1", "30", "0.13"},
        {{90, 0}, true, "0", "0", "0.00"},
        {{0, 120}, true, "2", "0", "0.13"},
        {{0.4995, 0}, false, "0", "0", "0.07"},
        {{-30, 0}, false, "-0", "30", "-0.07"},
        {{-90, 0}, false, "-1", "30", "-0.13"},
        {{0.7 * 15 + 1.1 * 45, 0}, false, "1", "0", "0.07"},
    };
    for (const ShowCase& c : cases) {
        RVNAVTIMEDIALOG d(nullptr, *revs, 1, c.minutes);
        // Pressing the button changes this dialog alone. CLEANUP is not called in the loop, so the
        // choice is not stored and the next case starts again with the full total.
        if (c.marked) d.press("RBMARKED");
        EXPECT_EQ(field(d, "SLEHOURS"), c.hours) << c.minutes.all << " " << c.minutes.marked;
        EXPECT_EQ(field(d, "SLEMINUTES"), c.minutesShown) << c.minutes.all << " " << c.minutes.marked;
        EXPECT_EQ(field(d, "SLEMT"), c.days) << c.minutes.all << " " << c.minutes.marked;
    }
    RVNAVTIMEDIALOG d(nullptr, *revs, 1, {90, 30});
    EXPECT_EQ(d.caption(), "Montagezeiten");
    EXPECT_EQ(d.ISOLLH(), 1);
    EXPECT_EQ(d.ISOLLM(), 30);
    EXPECT_EQ(d.FHMT(), 7.5);
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    d.show();
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/rvnavtimewin.png"));
}

// Both ends of each range are accepted: 24.0 and 0.1 hours, 0.1 and 999.0 workers. An empty field
// and text that is no number are refused with the same message as a number outside the range.
TEST_F(RvNavTimeTest, ParametersOutsideTheirRangeAreRefusedWithTheErrorLine) {
    auto revs = revisionList();
    const std::string hoursMessage = "Ungüliger Wert Stunden / Manntag (0.1 - 24.0).";
    const std::string workersMessage = "Ungüliger Wert Mitarbeiter / Manntag (0.1 - 999.0).";
    struct InputCase {
        const char *hours, *workers;
        std::string message;  // empty: accepted
    };
    const std::vector<InputCase> cases = {
        {"24.0", "0.1", ""},           {"0.1", "999.0", ""},           {"0", "2", hoursMessage},
        {"24.1", "2", hoursMessage},   {"", "2", hoursMessage},        {"acht", "2", hoursMessage},
        {"8", "0", workersMessage},    {"8", "999.1", workersMessage}, {"8", "", workersMessage},
        {"8", "zwei", workersMessage},
    };
    for (const InputCase& c : cases) {
        RVNAVTIMEDIALOG d(nullptr, *revs, 1, {600, 0});
        // The hours are set without a focus-out event, and the event of the workers field then has
        // both values judged together.
        d.control("SLESTDMT")->setCaption(c.hours);
        type(d, "SLEMMT", c.workers);
        EXPECT_EQ(d.CHECKINPUT(), c.message.empty()) << c.hours << " " << c.workers;
        EXPECT_EQ(field(d, "ERRMSG"), c.message) << c.hours << " " << c.workers;
    }
    // A refused parameter leaves the results as they were.
    RVNAVTIMEDIALOG d(nullptr, *revs, 1, {600, 0});
    // 600 minutes are 10 hours, so 10 / (7.5 x 2) gives 0.67. The refused 0 workers must leave
    // that figure standing, and 4 workers then give 10 / (7.5 x 4) = 0.33.
    EXPECT_EQ(field(d, "SLEMT"), "0.67");
    type(d, "SLEMMT", "0");
    EXPECT_EQ(field(d, "SLEMT"), "0.67");
    type(d, "SLEMMT", "4");
    EXPECT_EQ(field(d, "SLEMT"), "0.33");
}

// The stored keys carry the revision number, as in KXT_1_STDMT, which keeps the parameters of one
// revision from showing up in another. Stored values win over the revision list: "6.5" comes back
// as typed, without its blanks, whereas figures from the list appear with two places, like "7.50".
TEST_F(RvNavTimeTest, ReopeningRestoresTheChoiceAndAnotherRevisionOffersItsOwn) {
    auto revs = revisionList();
    {
        RVNAVTIMEDIALOG d(nullptr, *revs, 1, {600, 60});
        EXPECT_EQ(field(d, "SLESTDMT"), "7.50");
        EXPECT_EQ(field(d, "SLEMMT"), "2.00");
        EXPECT_TRUE(d.get<gui::Button>("RBALL").isChecked());
        d.press("RBMARKED");
        type(d, "SLESTDMT", " 6.5 ");
        type(d, "SLEMMT", "3");
        // CLEANUP is the step that writes the choice and both parameters to the defaults, so it
        // has to run before the dialog is opened again.
        d.CLEANUP();
    }
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("KXT_1_MARKED", Value(-1)).numberOr(-1), 1);
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("KXT_1_STDMT", Value("")).textOr(""), "6.5");
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("KXT_1_MMT", Value("")).textOr(""), "3");
    RVNAVTIMEDIALOG again(nullptr, *revs, 1, {600, 60});
    EXPECT_TRUE(again.get<gui::Button>("RBMARKED").isChecked());
    EXPECT_EQ(field(again, "SLESTDMT"), "6.5");
    EXPECT_EQ(field(again, "SLEMMT"), "3");
    RVNAVTIMEDIALOG other(nullptr, *revs, 2, {600, 60});
    EXPECT_TRUE(other.get<gui::Button>("RBALL").isChecked());
    EXPECT_EQ(field(other, "SLESTDMT"), "6.00");
    EXPECT_EQ(field(other, "SLEMMT"), "3.00");
    // A revision the list does not hold starts empty: the error line, no results.
    RVNAVTIMEDIALOG missing(nullptr, *revs, 9, {600, 60});
    EXPECT_EQ(field(missing, "SLESTDMT"), "");
    EXPECT_EQ(field(missing, "ERRMSG"), "Ungüliger Wert Stunden / Manntag (0.1 - 24.0).");
    EXPECT_EQ(field(missing, "SLEHOURS"), "");
    EXPECT_EQ(field(missing, "SLEMT"), "");
}

// No planner class is registered for the first press, so the connection fails with a message and
// the dialog stays open. The parameters must have reached the revision list by then, which shows
// that storing comes before connecting.
TEST_F(RvNavTimeTest, HandOffStoresTheParametersFirstAndTellsWhenThePlannerIsMissing) {
    auto revs = revisionList();
    {
        RVNAVTIMEDIALOG d(nullptr, *revs, 1, {600, 0});
        type(d, "SLESTDMT", "6.5");
        type(d, "SLEMMT", "2.5");
        EXPECT_EQ(d.notesText(), "Vorgang erstellt von Kalkumax: 6,5 Stunden / Manntag; 2,5 Mitarbeiter / Manntag");
        // The answer is queued before the press, because the message box comes up while the press
        // is still being handled.
        timegt::queueAnswer(gui::IDOK);
        d.press("PBMSP");
        ASSERT_EQ(timegt::shownBoxes().size(), 1u);
        EXPECT_EQ(timegt::shownBoxes()[0].text, "Kann keine Verbindung zu MS-Project herstellen.");
        EXPECT_FALSE(d.isEnded());
        d.CLEANUP();
    }
    // A second list object opened on the same file shows that 6.5 and 2.5 were written to the
    // table and not merely kept in memory. The field constants count from 1 and the entry from 0,
    // hence the - 1.
    tender::revisions::KXREVS reread(nullptr, in("KXREVS.DBF"), project.string());
    const tender::KXREVENTRY e = reread.GETREV(reread.GETREVINDEX(1));
    EXPECT_EQ(e[tender::revisions::kRevStdmt - 1].numberOr(0), 6.5);
    EXPECT_EQ(e[tender::revisions::kRevMmt - 1].numberOr(0), 2.5);
    EXPECT_EQ(e[tender::revisions::kRevDescr - 1].textOr(""), "Rohbau");

    // With the planner there the task goes over and the dialog closes.
    struct PlannerStub : automation::Dispatch {
        automation::Value get(const std::string&) override { return {}; }
        bool put(const std::string&, const automation::Value&) override { return true; }
        automation::Value call(const std::string&, const automation::Values&) override { return {}; }
        automation::DispatchPtr member(const std::string&, const automation::Values&) override { return nullptr; }
    };
    automation::registerObjectClass(results::kProjectPlanner, [] { return std::make_shared<PlannerStub>(); });
    // This dialog starts with the 6.5 hours and 2.5 workers left by the first one. The duration is
    // 10 / (6.5 x 2.5) = 0.615, handed over as "0,62" with a decimal comma.
    RVNAVTIMEDIALOG d(nullptr, *revs, 1, {600, 0});
    d.press("PBMSP");
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_EQ(exchange("TASK"), "Rohbau");
    EXPECT_EQ(exchange("DURATION"), "0,62");
    EXPECT_EQ(exchange("NOTES"), "Vorgang erstellt von Kalkumax: 6,5 Stunden / Manntag; 2,5 Mitarbeiter / Manntag");
}

// Hours per man-day above what the revision list's field holds are not
// handed over: the planner would get parameters the list does not keep.
TEST_F(RvNavTimeTest, ParametersTheRevisionListCannotHoldStopTheHandOff) {
    auto revs = revisionList();
    RVNAVTIMEDIALOG d(nullptr, *revs, 1, {600, 0});
    // 12 lies within the dialog's own range of 0.1 to 24.0, so the refusal comes from storing it
    // in the list. That raises two boxes, one naming the field and one the table, and each needs
    // its queued answer.
    type(d, "SLESTDMT", "12");
    timegt::queueAnswer(gui::IDOK);
    timegt::queueAnswer(gui::IDOK);
    d.press("PBMSP");
    ASSERT_EQ(timegt::shownBoxes().size(), 2u);
    EXPECT_NE(timegt::shownBoxes()[0].text.find("STDMT"), std::string::npos);
    EXPECT_NE(timegt::shownBoxes()[1].text.find("KXREVS.DBF"), std::string::npos);
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(revs->GETREV(1)[tender::revisions::kRevStdmt - 1].numberOr(0), 7.5);
}

// Opened without its navigator and totals the time dialog is not shown and
// answers so.
TEST_F(RvNavTimeTest, WithoutItsNavigatorTheTimeDialogIsNotShown) {
    installRvNavDialog();
    // The three argument lists are empty, totals without a navigator, and totals behind an empty
    // first value. Each must answer status -1 with no dialog shown; the reset in the loop clears
    // what the previous pass recorded.
    for (const std::vector<Value>& args : {std::vector<Value>{}, std::vector<Value>{Value(600), Value(0)},
                                           std::vector<Value>{Value(), Value(600), Value(0)}}) {
        timegt::reset();
        const auto outcome = app::showLaterDialog("RVNAVTIMEDIALOG", app::WindowHandle{}, args);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->status, -1) << args.size();
        EXPECT_TRUE(timegt::shownDialogs().empty());
    }
}

// The navigator's time command: the totals of its revision under a prompt
// window, handed to the dialog it opens.
TEST_F(RvNavTimeTest, TheNavigatorsTimeCommandOpensTheDialogWithItsTotals) {
    revisionList();
    records({{"01020010", "01", 2, 1}, {"01020020", "02", 4}});
    installRvNavDialog();
    std::vector<std::string> shown;
    // The handler has to be registered before PBTIME is pressed, since it acts as the user while
    // the dialog is open. It reads the fields for the full total first, then switches to the
    // marked one.
    timegt::onDialog("RVNAVTIMEDIALOG", [&](gui::Dialog& d) {
        shown = {field(d, "SLEHOURS"), field(d, "SLEMINUTES"), field(d, "SLESTDMT")};
        d.press("RBMARKED");
        shown.push_back(field(d, "SLEHOURS"));
        d.press("PBCANCEL");
    });
    RVNAVDIALOG nd(nullptr);
    ASSERT_NE(nd._XSIRC, -1);
    nd.press("PBTIME");
    // All: 2 x 210 + 4 x 1.5 = 426 minutes; marked: 210.
    EXPECT_EQ(shown, (std::vector<std::string>{"7", "6", "8.00", "3"}));
    // The dialog was left with PBCANCEL, yet the choice of the marked quantities is stored, and
    // under revision 3, the navigator's own.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("KXT_3_MARKED", Value(-1)).numberOr(-1), 1);
    nd.CLEANUP();
}

}  // namespace rvnavtime_test
