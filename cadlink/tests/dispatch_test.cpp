// The service table, row by row, through the dispatch of the automation
// object; the simulator's CAD window records what each number did to it.
#include "app/ui/oxbasedialog.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "common/error.h"
#include "platform/automation/window.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace tamo;
using namespace tamo::cadlink;
namespace stdfs = std::filesystem;

namespace {

// Stands in for the drawing services the dispatch calls and only counts the calls. The table test
// compares the counts with the number of rows, so a number that skips or repeats a service shows
// up as a wrong total.
class CountingServices : public DrawingServices {
public:
    bool SYNCPROJECT() override {
        ++syncs;
        return false;  // a failed synchronisation must not stop the action
    }
    bool SWITCHPROJECT() override {
        ++switches;
        return true;
    }
    void CHECK_IF_CP_SET() override { ++refreshes; }
    bool SAVEOBJECTS() override {
        ++saves;
        return true;
    }
    bool SAVEDWG() override {
        ++saveDwgs;
        return true;
    }
    // The counts begin at zero for each test because SetUp hands the automation object a new
    // instance; they run on within a test and are not reset between dispatches.
    int syncs = 0, switches = 0, refreshes = 0, saves = 0, saveDwgs = 0;
};

// One entry per call of a recording factory or routine, in dispatch order. An empty arg means
// either a routine or a dialog asked for without an argument.
struct Opened {
    std::string target;
    std::optional<Value> arg;
};

// Runs the program against the simulated CAD with a recorder registered under each dialog and
// routine name of the table. A test dispatches numbers and then compares three traces: opened_,
// the counts in services_ and the CAD window's own record.
class DispatchTableTest : public testsupport::ProgramCadTest<> {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        ::setenv("TEMP", dir_.c_str(), 1);
        // A fatal assertion inside a helper leaves only that helper. The wrapper ends SetUp as
        // well, so the lines below do not go on with a program that did not start.
        ASSERT_NO_FATAL_FAILURE(startProgram("d"));
        auto svc = std::make_unique<CountingServices>();
        // The raw pointer has to be taken before the move: ownership goes to ole_, and services_
        // is only a view for reading the counts.
        services_ = svc.get();
        ole_->setDrawingServices(std::move(svc));
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        // Every class and routine of the table, recording what was asked.
        for (const auto& row : dispatchTable()) {
            // A row may name a second class for the British edition; both get a recorder, and an
            // empty name means there is none to register.
            for (const char* name : {row.target, row.ukTarget}) {
                if (*name == '\0') continue;
                const std::string cls = name;
                if (row.kind == DispatchRow::Kind::Dialog) {
                    // The factory outlives this loop turn, so the name is captured by value. It
                    // also holds this, which is why TearDown has to take the registrations out
                    // before the fixture goes.
                    registerDialogClass(cls, [this, cls](const std::optional<Value>& arg) {
                        opened_.push_back({cls, arg});
                        // Returning no dialog keeps the run free of windows, at the price of one
                        // message box per dispatched class, for which a test queues an answer.
                        return std::unique_ptr<_OXBASEDIALOG>();
                    });
                    registered_.push_back({true, cls});
                } else if (row.kind == DispatchRow::Kind::Routine) {
                    registerRoutine(cls, [this, cls](TAMOCADCOM&) { opened_.push_back({cls, std::nullopt}); });
                    registered_.push_back({false, cls});
                }
            }
        }
    }
    void TearDown() override {
        // The bool picks the registry the name went into. BS5839DIALOG serves more than one
        // number, so a name can stand in the list twice and be unregistered twice.
        for (const auto& [dialog, name] : registered_) dialog ? unregisterDialogClass(name) : unregisterRoutine(name);
        stopProgram();
        gui::test::reset();
    }

    // Dispatches each number; the CAD window's calls per number.
    std::vector<std::vector<std::string>> dispatchAll(const std::vector<int>& numbers) {
        // Calls recorded before this point, by the start of the CAD or an earlier run, must not
        // count towards the first number.
        const std::size_t from = sim_->windowRecord().size();
        for (int n : numbers) {
            ole_->IPCDISPATCH(n);
            // The update sent after each number marks where its calls end. This works only as long
            // as a dispatch itself causes no Update.
            automation::window::update(program_, sim_->windowId());  // separator
        }
        const auto updates = [&] {
            const auto& r = sim_->windowRecord();
            return static_cast<std::size_t>(std::count(r.begin() + static_cast<long>(from), r.end(), "Update"));
        };
        // The calls reach the window's record while events are processed, so the record is
        // complete only once as many updates have arrived as numbers were sent. If the wait runs
        // out, the result holds fewer groups than numbers.
        automation::processEventsUntil([&] { return updates() >= numbers.size(); }, 5000);
        // Starts with one open group, and each Update closes it and opens the next. The record
        // Enable, Raise, Update, Raise, Update gives {Enable, Raise}, {Raise} and an empty last
        // group, which is dropped below.
        std::vector<std::vector<std::string>> out(1);
        const auto& r = sim_->windowRecord();
        for (std::size_t i = from; i < r.size(); ++i) {
            if (r[i] == "Update")
                out.emplace_back();
            else
                out.back().push_back(r[i]);
        }
        out.pop_back();
        return out;
    }

    testsupport::TempFolder folder_{"dispatch"};
    const stdfs::path dir_ = folder_.path();
    // Owned by ole_, not by the fixture.
    CountingServices* services_ = nullptr;
    std::vector<Opened> opened_;
    // True marks a dialog class, false a routine.
    std::vector<std::pair<bool, std::string>> registered_;
};

const std::vector<std::string> kHandBack = {"Enable", "Raise"};
const std::string kRefused = "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.";
// The unknown-service box is owned by the CAD window, which is raised first.
const std::vector<std::string> kBoxThenHandBack = {"Raise", "Enable", "Raise"};
const std::vector<std::string> kDisabledThenBack = {"Disable", "Enable", "Raise"};

}  // namespace

TEST(DispatchTable, HoldsEveryNumberOnce) {
    const auto& t = dispatchTable();
    // Has to be changed along with the table when a row is added or removed.
    EXPECT_EQ(t.size(), 148u);
    std::set<int> seen;
    for (const auto& r : t) EXPECT_TRUE(seen.insert(r.service).second) << r.service;
    // The comparison lets equal neighbours pass, so order alone would not reveal a number entered
    // twice; the set above does that.
    EXPECT_TRUE(std::is_sorted(t.begin(), t.end(), [](auto& a, auto& b) { return a.service < b.service; }));
    EXPECT_EQ(findDispatchRow(123), nullptr);
    ASSERT_NE(findDispatchRow(824), nullptr);
    EXPECT_STREQ(findDispatchRow(824)->target, "OXBLOCKSWAPDIALOG");
}

TEST_F(DispatchTableTest, EveryRowReachesItsTargetWithItsArgument) {
    std::vector<int> numbers;
    // Taken in table order, so that index i means the same row in numbers, in calls and in the
    // table.
    for (const auto& r : dispatchTable()) numbers.push_back(r.service);
    // The unknown services' box, and the box of each class that builds no
    // dialog here (the recording factories build none).
    int boxes = 0;
    for (const auto& r : dispatchTable())
        if (r.undefined || r.kind == DispatchRow::Kind::Dialog) ++boxes;
    // All answers are queued beforehand because dispatchAll runs through the whole table before it
    // returns to the test.
    for (int i = 0; i < boxes; ++i) gui::test::queueAnswer(gui::IDOK);

    const auto calls = dispatchAll(numbers);
    ASSERT_EQ(calls.size(), numbers.size());

    // Every number but the project switch synchronises first.
    EXPECT_EQ(services_->syncs, static_cast<int>(numbers.size()) - 1);
    // This one call belongs to the single number that is left out of the synchronisation count
    // above.
    EXPECT_EQ(services_->switches, 1);
    EXPECT_EQ(services_->refreshes, 1);
    EXPECT_EQ(services_->saves, 1);
    EXPECT_EQ(services_->saveDwgs, 1);

    // Moves on only for rows that reach a recorder. Rows answered as unknown or served by the link
    // itself leave it where it is.
    std::size_t next = 0;  // into opened_
    // Holds the refusals as well as the unknown numbers, in the order in which their boxes must
    // appear.
    std::vector<std::string> unknownTexts;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const DispatchRow& r = dispatchTable()[i];
        SCOPED_TRACE("service " + std::to_string(r.service));
        switch (r.kind) {
        case DispatchRow::Kind::Dialog:
            // The class of such a row has a recorder too, yet it must not be called: next stays
            // put, and a stray entry in opened_ would break the comparison of the following row.
            if (r.undefined) {
                EXPECT_EQ(calls[i], kBoxThenHandBack);
                unknownTexts.push_back("Unbekannter IPC-Service: " + std::to_string(r.service));
                break;
            }
            ASSERT_LT(next, opened_.size());
            EXPECT_EQ(opened_[next].target, r.target);
            // The expectation comes from the same function the table's argument kinds are defined
            // by; the British test below checks literal values.
            EXPECT_EQ(opened_[next].arg, dispatchArgument(r.arg, ole_->_XLTRANSLATE));
            ++next;
            // The recording factory builds no dialog: the user is told.
            unknownTexts.push_back(kRefused);
            // Only the result manager and the room import leave the CAD window enabled.
            EXPECT_EQ(calls[i], r.service == 785 || r.service == 818 ? kHandBack : kDisabledThenBack);
            break;
        case DispatchRow::Kind::Routine:
            if (std::string(r.target) == "CSSGEN" || std::string(r.target) == "CSSINSERTPART" ||
                std::string(r.target) == "CADCALLBACK" || std::string(r.target) == "SAVEOBJECTS" ||
                std::string(r.target) == "SAVEDWG") {
                // Served by the link itself (no dialog waiting here: "CANCEL").
                EXPECT_EQ(calls[i], kHandBack);
                break;
            }
            ASSERT_LT(next, opened_.size());
            EXPECT_EQ(opened_[next].target, r.target);
            ++next;
            // Service 715 runs its routine but leaves the CAD window alone, neither enabling nor
            // raising it.
            EXPECT_EQ(calls[i], r.service == 715 ? std::vector<std::string>{} : kHandBack);
            break;
        case DispatchRow::Kind::ProjectSwitch: EXPECT_TRUE(calls[i].empty()); break;
        case DispatchRow::Kind::JobCancel:
        case DispatchRow::Kind::None: EXPECT_EQ(calls[i], kHandBack); break;
        }
    }
    // Catches calls beyond the expected ones, which the loop alone would not notice after the last
    // row.
    EXPECT_EQ(next, opened_.size());
    std::vector<std::string> shown;
    for (const auto& b : gui::test::shownBoxes()) {
        shown.push_back(b.text);
        // Through MBOX: behind the application name.
        EXPECT_EQ(b.caption,
                  (app::appObject() ? app::appObject()->CAPPLICATIONNAME() : std::string("MVLT Database Server")) +
                      (b.text == kRefused ? " Hinweis" : " Fehler"));
    }
    EXPECT_EQ(shown, unknownTexts);
}

TEST_F(DispatchTableTest, BritishEditionOpensTheBritishFireDialogs) {
    ole_->_XLUK = true;
    ole_->_XLTRANSLATE = true;
    for (int i = 0; i < 3; ++i) gui::test::queueAnswer(gui::IDOK);
    dispatchAll({25, 744, 791});
    ASSERT_EQ(opened_.size(), 3u);
    EXPECT_EQ(opened_[0].target, "BS5839DIALOG");
    // Numbers 25 and 744 open the same class and differ only in the argument, so the target alone
    // would not tell them apart.
    EXPECT_FALSE(opened_[0].arg.has_value());
    EXPECT_EQ(opened_[1].target, "BS5839DIALOG");
    EXPECT_EQ(opened_[1].arg, std::optional<Value>(Value(true)));
    EXPECT_EQ(opened_[2].target, "KXSETDIALOG");
    EXPECT_EQ(opened_[2].arg, std::optional<Value>(Value(true)));
}

TEST_F(DispatchTableTest, UnknownNumberAndUnregisteredClassAnswerCancel) {
    EXPECT_TRUE(dialogClassRegistered("OXLEGDIALOG"));
    EXPECT_TRUE(routineRegistered("OXNTFY"));
    // Without its registration a number from the table takes the same way as one the table lacks,
    // such as 123.
    unregisterDialogClass("OXLEGDIALOG");
    unregisterRoutine("OXNTFY");
    EXPECT_FALSE(dialogClassRegistered("OXLEGDIALOG"));
    EXPECT_FALSE(routineRegistered("OXNTFY"));
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    gui::test::queueAnswer(gui::IDOK);
    // The request carries two parameters, so an answer with none shows that they were replaced and
    // not left over.
    sim_->writeRequest("CALL_INITIAL", {"x", "y"});
    const auto calls = dispatchAll({123, 505, 715});
    ASSERT_EQ(gui::test::shownBoxes().size(), 3u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Unbekannter IPC-Service: 123");
    EXPECT_EQ(gui::test::shownBoxes()[0].flags & gui::MB_ICONERROR, gui::MB_ICONERROR);
    EXPECT_EQ(gui::test::shownBoxes()[1].text, "Unbekannter IPC-Service: 505");
    EXPECT_EQ(gui::test::shownBoxes()[2].text, "Unbekannter IPC-Service: 715");
    // The CAD window is enabled again and the answer is "CANCEL" with no parameters.
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{kBoxThenHandBack, kBoxThenHandBack, kBoxThenHandBack}));
    const auto answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());
    // The default "-" tells a missing count from a written zero.
    EXPECT_EQ(profile::getString((dir_ / "OXIPC.DAT").string(), "PARAMETERS", "PARCOUNT", "-"), "0");
    EXPECT_TRUE(opened_.empty());
}

// A number whose class the program defines nowhere is answered as unknown,
// even where a class of that name is registered (here by the fixture).
TEST_F(DispatchTableTest, AClassDefinedNowhereIsAnsweredAsUnknown) {
    const std::vector<int> numbers = {2, 8, 34, 748, 753, 772, 773};
    for (std::size_t i = 0; i < numbers.size(); ++i) gui::test::queueAnswer(gui::IDOK);
    sim_->writeRequest("CALL_INITIAL", {"x"});
    const auto calls = dispatchAll(numbers);
    ASSERT_EQ(gui::test::shownBoxes().size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(gui::test::shownBoxes()[i].text, "Unbekannter IPC-Service: " + std::to_string(numbers[i]));
        EXPECT_EQ(calls.at(i), kBoxThenHandBack);
    }
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
}

// An error raised inside a service routine carries the routine and the
// dispatch in its call stack, as the error log lists it.
TEST_F(DispatchTableTest, ErrorInARoutineNamesItInTheCallStack) {
    // Takes the place of the fixture's recorder for this name; TearDown removes it by name like
    // the others.
    registerRoutine("DGNREORG", [](TAMOCADCOM&) { throw tamo::Error("Tabelle fehlt", "5", "DGNREORG"); });
    std::vector<std::string> stack;
    try {
        ole_->IPCDISPATCH(789);
    } catch (const tamo::Error& e) {
        stack = e.callStack();
    }
    // If nothing was thrown the stack is empty and the test ends here, before the entries are
    // indexed.
    ASSERT_GE(stack.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the bracket is left open. The innermost routine comes first.
    EXPECT_EQ(stack[0].rfind("DGNREORG(", 0), 0u) << stack[0];
    EXPECT_EQ(stack[1].rfind("TAMOCADCOM:IPCDISPATCH(", 0), 0u) << stack[1];
}
