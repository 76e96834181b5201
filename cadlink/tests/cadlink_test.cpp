// The CAD link through the real bus: the simulator plays the CAD side.
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/exchangefile.h"
#include "cadlink/tamocadole.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tamo;
using namespace tamo::cadlink;
namespace stdfs = std::filesystem;

namespace {

// The dialog classes below all load this one template, so they differ only in the class name they
// set. The tests press the buttons by these control names, and FTERROR starts empty because the
// dialog uses it as its error line.
const char* kTestDialog = R"(DIALOG CADTESTWIN 10 10 200 80 "Test"
FONT "MS Sans Serif" 8
100 FIXEDTEXT FTERROR "" 4 60 150 10
101 DEFPUSHBUTTON PBOK "OK" 150 4 40 12
102 PUSHBUTTON PBCANCEL "Abbrechen" 150 20 40 12
)";

// SetUp runs before each test, but the resource is registered for the whole process; the static
// flag makes the second and later calls do nothing.
void registerResources() {
    static bool done = false;
    if (done) return;
    gui::registerDialogResource(gui::parseDialogResource(kTestDialog, "CADTESTWIN.dlg"));
    done = true;
}

// A dialog for the CAD side: answers what it read, refuses on "REFUSE".
class CADTESTDIALOG : public _OXBASEDIALOG {
public:
    // An empty arg gives a dialog that opens normally. With any other arg the constructor refuses:
    // "TOLD" has shown its own box by then, "ANSWERED" has written its own answer, and "REFUSE"
    // has done neither, which leaves both to the link.
    CADTESTDIALOG(QWidget* owner, bool calledByCad, const std::string& arg = {})
        : _OXBASEDIALOG(owner, "CADTESTWIN", calledByCad) {
        // This name selects the handler given to gui::test::onDialog and forms the position keys,
        // as in CADTESTDIALOG_X. A derived constructor runs later and sets its own name over this
        // one.
        setClassName("CADTESTDIALOG");
        setErrorLine(control("FTERROR"));
        CLEARERRMSG();
        if (arg == "TOLD") (void)app::MBOX(0, "Tabelle fehlt", "Fehler", gui::MB_OK, true);
        if (arg == "ANSWERED") {
            EXPECT_TRUE(app::OXCDPUTPARAMETERS("TERMINATE", {"own"}));
        }
        // A return code of -1 set during construction is the refusal: the link then never shows
        // the dialog. It comes last, after the box or the answer that the refusal test looks for.
        if (!arg.empty()) _XSIRC = -1;
    }
};

// A dialog that hands the CAD side the job "PICK" {a, b} on OK.
class PICKTESTDIALOG : public _OXBASEDIALOG {
public:
    PICKTESTDIALOG(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CADTESTWIN", calledByCad) {
        setClassName("PICKTESTDIALOG");
        // The lambda given to STARTCADJOB is kept for later and runs when the CAD side calls back
        // with 5555. Until then the dialog is hidden but must stay alive, since the lambda
        // captures this.
        on("PBOK", gui::Event::Clicked, [this] { STARTCADJOB([this] { picked(); }, "Pick", "PICK", {"a", "b"}); });
    }
    // Runs when the job has been done. The parameters held so far are those of the opening
    // request, so GETPARAMETERS has to read the exchange file again before they are copied.
    void picked() {
        GETPARAMETERS();
        answers.push_back(receivedParameters());
    }
    // One entry for each job that came back, so its size also tells how often the dialog was
    // resumed.
    std::vector<std::vector<std::string>> answers;
};

// A dialog that waits for its job and offers the services 793 and 796.
class RWTESTDIALOG : public PICKTESTDIALOG, public CadDialogServices {
public:
    // The PBOK handler is inherited, so this dialog hands over the same "PICK" job. Only the class
    // name changes, which makes the tests register their handler under RWTESTDIALOG.
    explicit RWTESTDIALOG(int& cleanups) : PICKTESTDIALOG(nullptr, true), cleanups_(cleanups) {
        setClassName("RWTESTDIALOG");
    }
    // Where a dialog keeps its settings for the next opening.
    void CLEANUP() override { ++cleanups_; }
    // Answers with its own name, so that the test can tell from the exchange file which of the two
    // services reached the dialog.
    bool CSSGEN() override {
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"CSSGEN"}));
        return true;
    }
    bool CSSINSERTPART() override {
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("JOB", {"CSSINSERTPART"}));
        return true;
    }

private:
    // Refers to the fixture's counter, because the test reads the count after the dialog has been
    // destroyed.
    int& cleanups_;
};

// A dialog that counts its destructions.
class COUNTEDTESTDIALOG : public CADTESTDIALOG {
public:
    explicit COUNTEDTESTDIALOG(int& gone) : CADTESTDIALOG(nullptr, true), gone_(gone) {
        setClassName("COUNTEDTESTDIALOG");
    }
    // Counts through a reference into the fixture; a member of the dialog could not be read any
    // more once this has run.
    ~COUNTEDTESTDIALOG() override { ++gone_; }

private:
    int& gone_;
};

// Runs the program side and the simulated CAD side on one bus in the test process. Calls only make
// progress while events are processed, so the tests wait through the call objects or
// processEventsUntil and never simply block.
class CadLinkTest : public testsupport::ProgramCadTest<> {
protected:
    void SetUp() override {
        gui::ensureApplication();
        registerResources();
        gui::test::reset();
        ::setenv("TEMP", dir_.c_str(), 1);
        // ASSERT_NO_FATAL_FAILURE leaves SetUp when the helper fails, so the lines below do not go
        // on to use ole_ or sim_ after a failed start. TEMP is set before this, because the
        // exchange and profile files the tests read lie in that folder.
        ASSERT_NO_FATAL_FAILURE(startProgram("link"));
        // Exceptions that leave a service end up here instead of failing the bus call. Tests
        // compare the collected texts, and an empty list means that nothing was thrown.
        ole_->setErrorHandler([this](const std::exception& e) { errors_.push_back(e.what()); });
        ASSERT_NO_FATAL_FAILURE(startCad({.dispatchTable = false}));

        // Each row holds a factory, not a dialog, so every call builds a new one. Rows 900 to 910
        // cover one behaviour each: plain, job, refusals, no dialog, exceptions, CAD window left
        // enabled, and counted destruction.
        ole_->services().add(900,
                             ServiceRow::openDialog([] { return std::make_unique<CADTESTDIALOG>(nullptr, true); }));
        ole_->services().add(
            902, ServiceRow::openDialog([] { return std::make_unique<CADTESTDIALOG>(nullptr, true, "REFUSE"); }));
        ole_->services().add(
            905, ServiceRow::openDialog([] { return std::make_unique<CADTESTDIALOG>(nullptr, true, "TOLD"); }));
        ole_->services().add(
            906, ServiceRow::openDialog([] { return std::make_unique<CADTESTDIALOG>(nullptr, true, "ANSWERED"); }));
        // Returns null without throwing, unlike 908. The link has no exception to report here, so
        // it has to explain the failure with a box of its own.
        ole_->services().add(907, ServiceRow::openDialog([] { return std::unique_ptr<_OXBASEDIALOG>(); }));
        // The raw pointer is taken before ownership passes to the link. It is valid only as long
        // as the link holds the dialog, so a test may not follow pick_ after the dialog has been
        // destroyed.
        ole_->services().add(903, ServiceRow::openDialog([this] {
                                 auto d = std::make_unique<RWTESTDIALOG>(cleanups_);
                                 pick_ = d.get();
                                 return d;
                             }));
        // A row that runs code instead of opening a dialog; the exception shows what the link does
        // when such code fails halfway.
        ole_->services().add(904, ServiceRow::run([](TAMOCADCOM&) { throw std::runtime_error("Tabelle fehlt"); }));
        ole_->services().add(908, ServiceRow::openDialog([]() -> std::unique_ptr<_OXBASEDIALOG> {
                                 throw std::runtime_error("Maske fehlt");
                             }));
        // The second argument, true, asks for the CAD window to stay enabled while the dialog is
        // open; the other rows leave it at its default.
        ole_->services().add(
            909, ServiceRow::openDialog([] { return std::make_unique<CADTESTDIALOG>(nullptr, true); }, true));
        ole_->services().add(910,
                             ServiceRow::openDialog([this] { return std::make_unique<COUNTEDTESTDIALOG>(gone_); }));
        ole_->services().add(901, ServiceRow::openDialog([this] {
                                 auto d = std::make_unique<PICKTESTDIALOG>(nullptr, true);
                                 pick_ = d.get();
                                 return d;
                             }));
    }
    // The dialog handlers capture locals of the test body by reference, and these are gone by now.
    // The program is therefore stopped before anything else, so that no further call can open a
    // dialog.
    void TearDown() override {
        stopProgram();
        gui::test::reset();
    }

    // Calls the service and waits for the answer.
    cadsim::Exchange call(std::int32_t service) {
        // The checks are EXPECT and not ASSERT because this function returns a value, and a gtest
        // ASSERT may only be used where the function returns void. After a failed wait the answer
        // is still read and returned.
        auto c = sim_->service(service);
        EXPECT_TRUE(c.wait(5000)) << "service " << service << " did not answer";
        EXPECT_FALSE(c.isError()) << c.errorText();
        EXPECT_EQ(automation::toInt(c.result()), 0);  // oxOLEService answers FALSE
        return sim_->readAnswer();
    }
    // Lets the window calls sent so far arrive.
    void settle() {
        // The condition is never true, so events are processed for the whole timeout of 50. Window
        // calls carry no reply the test could wait for, hence the fixed span.
        automation::processEventsUntil([] { return false; }, 50);
    }
    // Returns the calls recorded since index from. With three calls on record, 1 gives the last
    // two and 3 gives none; a from beyond the end is cut to the size, since an iterator past the
    // end would be undefined.
    std::vector<std::string> windowCallsFrom(std::size_t from) {
        settle();
        const auto& r = sim_->windowRecord();
        return {r.begin() + static_cast<long>(std::min(from, r.size())), r.end()};
    }

    // Must stay above dir_, which is initialised from it: members are initialised in the order of
    // their declaration.
    testsupport::TempFolder folder_{"cadlink-it"};
    const stdfs::path dir_ = folder_.path();
    // Not owned. Set by the factories of 901 and 903 to the dialog built last, and not cleared
    // when that dialog is destroyed.
    PICKTESTDIALOG* pick_ = nullptr;
    int gone_ = 0;
    int cleanups_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace

TEST_F(CadLinkTest, EscapeAnswersCancelAndGivesControlBack) {
    sim_->writeRequest("CALL_INITIAL", {"MODE"});
    bool disabledWhileOpen = false;
    std::int16_t rc = 0;
    std::vector<std::string> received;
    // The handler runs while the dialog counts as open, so everything about the open state has to
    // be checked or copied in here; after the call returns, the link has already gone back to
    // idle.
    gui::test::onDialog("CADTESTDIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<_OXBASEDIALOG&>(d);
        received = dlg.receivedParameters();
        // The order matters: the Disable travels over the bus, so the window's state says
        // something only after the call has arrived. If it never does, && skips the second check
        // and the result is false.
        disabledWhileOpen = sim_->waitForWindowCall("Disable") && !sim_->window().enabled();
        EXPECT_TRUE(ole_->INPROCESS());
        // The main window may not close under it.
        EXPECT_TRUE(ole_->_XLCADDIALOGOPEN);
        d.pressEscape();
        rc = dlg._XSIRC;
    });
    const auto answer = call(900);
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_EQ(received, (std::vector<std::string>{"MODE"}));
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());
    // Reads the file itself. The default "-" tells a missing key from a written zero, which an
    // empty parameter list alone would not show.
    EXPECT_EQ(profile::getString((dir_ / "OXIPC.DAT").string(), "PARAMETERS", "PARCOUNT", "-"), "0");
    EXPECT_EQ(rc, 2);
    const std::string gui = (dir_ / "MVLT.GUI").string();
    // Only that a position was stored is checked, since the value depends on where the dialog came
    // up. The default comes back only when the key is missing, so 0 or a negative number passes
    // too.
    EXPECT_NE(profile::getString(gui, "oxCD", "CADTESTDIALOG_X", "oxCD_NIL"), "oxCD_NIL");
    EXPECT_NE(profile::getString(gui, "oxCD", "CADTESTDIALOG_Y", "oxCD_NIL"), "oxCD_NIL");
    const auto calls = windowCallsFrom(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"Disable", "Enable", "Raise"}));
    EXPECT_FALSE(ole_->INPROCESS());
    EXPECT_FALSE(ole_->_XLCADDIALOGOPEN);
    EXPECT_EQ(ole_->currentCadDialog(), nullptr);
}

TEST_F(CadLinkTest, StoredPositionIsRestored) {
    // A negative x checks that the sign survives the way through the file and that the position is
    // not pushed back to 0.
    EXPECT_TRUE(profile::writeString((dir_ / "MVLT.GUI").string(), "oxCD", "CADTESTDIALOG_X", "-5"));
    EXPECT_TRUE(profile::writeString((dir_ / "MVLT.GUI").string(), "oxCD", "CADTESTDIALOG_Y", "120"));
    sim_->writeRequest("CALL_INITIAL", {});
    gui::Rect where;
    gui::test::onDialog("CADTESTDIALOG", [&](gui::Dialog& d) {
        where = d.geometry();
        d.press("PBCANCEL");
    });
    call(900);
    EXPECT_EQ(where.x, -5);
    EXPECT_EQ(where.y, 120);
}

TEST_F(CadLinkTest, JobRoundTrip) {
    sim_->writeRequest("CALL_INITIAL", {});
    int entries = 0;
    gui::test::onDialog("PICKTESTDIALOG", [&](gui::Dialog& d) {
        ++entries;
        d.press("PBOK");  // hands the job; the call returns
    });
    auto answer = call(901);
    ASSERT_NE(pick_, nullptr);
    // The link puts the job's name first and "0" second, followed by the dialog's own parameters:
    // {"a", "b"} becomes four entries.
    const std::vector<std::string> job{"PICK", "0", "a", "b"};
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_EQ(answer.parameters, job);
    // This return code marks a dialog that is waiting rather than finished. The call has returned
    // and the dialog is hidden, yet it stays the current one so that 5555 can find it.
    EXPECT_EQ(pick_->_XSIRC, _OXBASEDIALOG::KCADCALLBACK);
    EXPECT_FALSE(pick_->isVisible());
    EXPECT_EQ(ole_->currentCadDialog(), pick_);
    EXPECT_EQ(windowCallsFrom(0), (std::vector<std::string>{"Disable", "Enable", "Raise"}));

    // The CAD side did the job: 5555 resumes the dialog, which hands the next one.
    auto cb = sim_->answerJob({"P1", "P2"});
    ASSERT_TRUE(cb.wait(5000));
    EXPECT_FALSE(cb.isError());
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(pick_->answers.size(), 1u);
    EXPECT_EQ(pick_->answers[0], (std::vector<std::string>{"P1", "P2"}));
    // Resuming shows the dialog again, so the handler ran a second time and pressed PBOK again;
    // that is why the same job stands in the file once more.
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(sim_->readAnswer().parameters, job);
    // Index 3 skips the three calls of the first round. The resumed dialog disables the CAD window
    // and gives it back like a newly opened one.
    EXPECT_EQ(windowCallsFrom(3), (std::vector<std::string>{"Disable", "Enable", "Raise"}));

    // 776 abandons the job: the dialog ends with 2 and writes the job again.
    auto cancel = sim_->cancelJob();
    ASSERT_TRUE(cancel.wait(5000));
    // Still 2, as the dialog is ended without being shown again. For the same reason the calls
    // from index 6 on hold no Disable.
    EXPECT_EQ(entries, 2);
    answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "JOB");
    EXPECT_EQ(answer.parameters, job);
    EXPECT_EQ(ole_->currentCadDialog(), nullptr);
    EXPECT_FALSE(ole_->INPROCESS());
    EXPECT_EQ(windowCallsFrom(6), (std::vector<std::string>{"Enable", "Raise"}));
    EXPECT_TRUE(sim_->window().enabled());
}

// A dialog that refuses is not shown. The user learns why (the dialog's own
// box, else one of the link's), the CAD side gets an answer (the dialog's
// own, else a cancel) and its window back.
TEST_F(CadLinkTest, RefusingDialogIsNotShownButToldAndAnswered) {
    const struct {
        int service;
        const char* box;  // the one box shown
        const char* status;
        std::vector<std::string> parameters;
    } cases[] = {
        {902, "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.", "CANCEL", {}},
        {905, "Tabelle fehlt", "CANCEL", {}},
        {906,
         "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.",
         "TERMINATE",
         {"own"}},
        // A factory that builds no dialog at all.
        {907, "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.", "CANCEL", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        // Clears the boxes recorded for the previous case; without this the check for exactly one
        // box would fail from the second case on.
        gui::test::reset();
        gui::test::queueAnswer(gui::IDOK);
        const std::size_t calls = windowCallsFrom(0).size();
        // The parameter "keep" is in none of the expected answers, so a file left as the CAD side
        // wrote it cannot pass for an answer.
        sim_->writeRequest("CALL_INITIAL", {"keep"});
        const auto answer = call(c.service);
        EXPECT_TRUE(gui::test::shownDialogs().empty());
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text, c.box);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.parameters, c.parameters);
        const auto after = windowCallsFrom(calls);
        ASSERT_FALSE(after.empty());
        // Only the first call and the last two are fixed: the window is disabled before the dialog
        // is built and given back at the end. Calls that a box may add in between are not
        // compared.
        EXPECT_EQ(after.front(), "Disable");
        EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()),
                  (std::vector<std::string>{"Enable", "Raise"}));
        EXPECT_FALSE(ole_->INPROCESS());
        EXPECT_FALSE(ole_->_XLCADDIALOGOPEN);
    }
}

TEST_F(CadLinkTest, UnknownServiceNumber) {
    // No row has the number 123. The two parameters make sure that the expected empty list was
    // really written and is not what the request left behind.
    sim_->writeRequest("CALL_INITIAL", {"x", "y"});
    gui::test::queueAnswer(gui::IDOK);
    const auto answer = call(123);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Unbekannter IPC-Service: 123");
    EXPECT_EQ(gui::test::shownBoxes()[0].caption, ole_->CAPPLICATIONNAME() + " Fehler");
    EXPECT_TRUE(gui::test::shownBoxes()[0].flags & gui::MB_ICONERROR);
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(answer.parameters.empty());
    // The box's owner, the CAD window, comes up first.
    EXPECT_EQ(windowCallsFrom(0), (std::vector<std::string>{"Raise", "Enable", "Raise"}));
}

TEST_F(CadLinkTest, ServicesForTheCurrentDialogWithoutOne) {
    // None yet, and one that has ended (and is gone by the next call).
    for (bool withEnded : {false, true}) {
        // The second round first opens and closes a dialog. The link may still hold that object,
        // but it must not take it for the current one.
        if (withEnded) {
            sim_->writeRequest("CALL_INITIAL", {});
            gui::test::onDialog("CADTESTDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
            call(900);
        }
        // All four need a current dialog. Without one the link cancels, gives the window back and
        // shows neither box nor error, as the last two checks confirm.
        for (int service : {5555, 776, 793, 796}) {
            sim_->writeRequest("JOB", {"answer"});
            const std::size_t from = sim_->windowRecord().size();
            const auto answer = call(service);
            EXPECT_EQ(answer.status, "CANCEL") << service;
            EXPECT_TRUE(answer.parameters.empty()) << service;
            const auto calls = windowCallsFrom(from);
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "Disable"), 0) << service;
            EXPECT_EQ(calls, (std::vector<std::string>{"Enable", "Raise"})) << service;
            EXPECT_TRUE(sim_->window().enabled());
        }
        // 776 through IPCDispatch as well.
        auto c = sim_->client().IPCDispatch(776);
        ASSERT_TRUE(c.wait(5000));
        // IPCDispatch answers with a bool where oxOLEService answers with a number, so call() does
        // not fit here. std::get throws if the result holds another type.
        EXPECT_TRUE(std::get<bool>(c.result()));
        EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
        auto recall = sim_->client().property("CADReCall");
        ASSERT_TRUE(recall.wait(5000));
        // With no dialog waiting the property reads -1; while one waits for its job it reads
        // KCADCALLBACK.
        EXPECT_EQ(automation::toInt(recall.result()), -1);
    }
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(CadLinkTest, GarbledExchangeFile) {
    // The length 24 is given because the text contains zero bytes: without it the string would end
    // after "[IPC", at 6 bytes. The 3000 bytes behind it form one long line without an end or a
    // key.
    sim_->writeRawRequest(std::string("\xff\xfe[IPC\x00STATUS==\r\n[PARAM\0", 24) + std::string(3000, '\x01'));
    std::string status;
    gui::test::onDialog("CADTESTDIALOG", [&](gui::Dialog& d) {
        status = static_cast<_OXBASEDIALOG&>(d).receivedStatus();
        d.pressEscape();
    });
    const auto answer = call(900);
    // An unreadable request does not stop the dialog from opening; the dialog learns of it through
    // this status, and the answer then replaces the garbled file.
    EXPECT_EQ(status, "oxCD_ERROR");
    EXPECT_EQ(answer.status, "CANCEL");
}

TEST_F(CadLinkTest, NewDialogWhileOneWaitsForItsJob) {
    sim_->writeRequest("CALL_INITIAL", {});
    gui::test::onDialog("PICKTESTDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    call(901);
    ASSERT_NE(pick_, nullptr);
    // Instead of answering the job, the CAD side asks for another dialog.
    sim_->writeRequest("CALL_INITIAL", {"new request"});
    std::vector<std::string> received;
    gui::test::onDialog("CADTESTDIALOG", [&](gui::Dialog& d) {
        received = static_cast<_OXBASEDIALOG&>(d).receivedParameters();
        d.pressEscape();
    });
    const auto answer = call(900);
    // The waiting dialog was ended with 0 first; the new one read the new request.
    EXPECT_EQ(received, (std::vector<std::string>{"new request"}));
    EXPECT_TRUE(pick_->isEnded());  // still held until the next call
    // 0 sets this end apart from Escape and the job's cancel, which both give 2. Following pick_
    // is allowed here only because the link lets go of an ended dialog no earlier than the next
    // call.
    EXPECT_EQ(pick_->_XSIRC, 0);
    EXPECT_EQ(answer.status, "CANCEL");
}

TEST_F(CadLinkTest, AnnounceAndProperties) {
    // Cleared so that the value checked below can only come from the announcement, service 0. That
    // call passes on the window and nothing more, so no window calls follow it.
    ole_->_XPTRCADWINDOW = 0;
    auto c = sim_->service(0);
    ASSERT_TRUE(c.wait(5000));
    EXPECT_EQ(ole_->_XPTRCADWINDOW, sim_->windowId());
    EXPECT_TRUE(windowCallsFrom(0).empty());
    struct Case {
        const char* name;
        std::int64_t value;
    } cases[] = {{"kTRUE", 1}, {"kFALSE", 0}, {"CADService", 0}, {"InProcess", 0}};
    for (const auto& k : cases) {
        auto p = sim_->client().property(k.name);
        ASSERT_TRUE(p.wait(5000)) << k.name;
        EXPECT_EQ(automation::toInt(p.result()), k.value) << k.name;
    }
    auto t = sim_->client().property("cTemp");
    ASSERT_TRUE(t.wait(5000));
    EXPECT_EQ(automation::toText(t.result()), dir_.string());
}

TEST_F(CadLinkTest, RescueFindsTheCadWindow) {
    sim_->writeStartup(cadsim::Startup{});
    sim_->writeRequest("JOB", {"x"});
    // With the id forgotten, the link has to find the CAD window by itself before it can enable
    // and raise it. The open "JOB" is replaced by a cancel.
    ole_->_XPTRCADWINDOW = 0;
    auto c = sim_->client().RescueCADSystem();
    ASSERT_TRUE(c.wait(5000));
    EXPECT_EQ(ole_->_XPTRCADWINDOW, sim_->windowId());
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    EXPECT_EQ(windowCallsFrom(0), (std::vector<std::string>{"Enable", "Raise"}));
}

TEST_F(CadLinkTest, BusServedWhileDialogIsOpen) {
    // A real modal state this time: the dialog runs its own event loop.
    gui::test::setActive(false);
    sim_->writeRequest("CALL_INITIAL", {});
    automation::Call probe;
    bool probing = false;
    std::int64_t inProcess = -1;
    bool callbackAnswered = false;
    int entries = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    // Works through one step per tick while the dialog's own loop runs: ask for the property, read
    // it and send 5555, then read that result and press Escape. A tick that finds the current call
    // unfinished just returns.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = ole_->currentCadDialog();
        if (!d || !d->isInModalState()) return;
        if (++ticks > 300) {  // never hang the test run
            d->pressEscape();
            return;
        }
        if (!probing) {
            probe = sim_->client().property("InProcess");
            probing = true;
            return;
        }
        if (!probe.finished()) return;
        // -1 means that the property has not been read yet. Setting it moves the sequence on, and
        // probe is then used again for the second call, so the finished check above serves both.
        if (inProcess < 0) {
            inProcess = automation::toInt(probe.result());
            // A callback without a job: answered, and the dialog stays as it is.
            sim_->writeRequest("JOB", {});
            probe = sim_->service(5555);
            return;
        }
        callbackAnswered = !probe.isError();
        entries = d->modalEntries();
        d->pressEscape();
    });
    timer.start();
    auto c = sim_->service(900);
    ASSERT_TRUE(c.wait(10000));
    timer.stop();
    gui::test::setActive(true);
    // The property was answered while the dialog held the first call open.
    EXPECT_EQ(inProcess, 1);
    EXPECT_TRUE(callbackAnswered);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    // One Disable more than opening and closing alone gives, with no Enable before the end: the
    // callback during the open dialog does not hand the CAD window back early.
    EXPECT_EQ(windowCallsFrom(0), (std::vector<std::string>{"Disable", "Disable", "Enable", "Raise"}));
}

// A call answered while an earlier call's box is up leaves the earlier call
// to be answered when its box closes.
TEST_F(CadLinkTest, ACallServedUnderABoxLeavesTheEarlierCallItsAnswer) {
    gui::test::setActive(false);
    sim_->writeRequest("CALL_INITIAL", {});
    automation::Call inner;
    bool asked = false;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        // The box is closed only once the inner call is finished, which proves that it was served
        // while the box was up. The limit of 300 ticks at 10 ms is about 3 seconds, below the 5
        // seconds the outer call is given.
        if (++ticks > 300 || (asked && inner.finished())) {  // never hang the test run
            box->reject();
            return;
        }
        if (!asked) {
            inner = sim_->service(5555);
            asked = true;
        }
    });
    timer.start();
    auto outer = sim_->service(123);
    // Kept in a variable so that the timer is stopped and the test mode restored before an ASSERT
    // can leave the test.
    const bool answered = outer.wait(5000);
    timer.stop();
    gui::test::setActive(true);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(inner.finished());
    EXPECT_FALSE(inner.isError()) << inner.errorText();
    EXPECT_TRUE(answered) << "the call whose box was up got no answer";
    EXPECT_FALSE(outer.isError()) << outer.errorText();
}

// A dialog open for one call of the CAD side while the next call opens
// another: the first dialog ends, and its call is answered then, not only
// when the second dialog, whose call runs above it, closes.
TEST_F(CadLinkTest, ADialogEndedByTheNextCallAnswersItsOwnCallAtOnce) {
    gui::test::setActive(false);
    sim_->writeRequest("CALL_INITIAL", {});
    automation::Call outer, inner;
    bool asked = false, secondShown = false, outerDoneWhileSecondOpen = false;
    int ticks = 0, waited = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* d = ole_->currentCadDialog();
        if (++ticks > 500) {  // never hang the test run
            if (d && d->isInModalState()) d->pressEscape();
            return;
        }
        if (!d || !d->isInModalState()) return;
        if (!asked) {
            sim_->writeRequest("CALL_INITIAL", {"second"});
            // Sent from inside the first dialog's event loop, so the second dialog's call runs
            // above the first one on the stack.
            inner = sim_->service(901);
            asked = true;
            return;
        }
        // pick_ is set by the factory of 901, so until the second dialog is the current one this
        // returns.
        if (d != pick_) return;
        secondShown = true;
        // Gives the first call's answer up to 100 ticks, about a second, to arrive. After that the
        // test goes on and records false, so a failure shows up as a failed check and not as a
        // hang.
        if (!outer.finished() && ++waited < 100) return;
        outerDoneWhileSecondOpen = outer.finished();
        d->pressEscape();
    });
    timer.start();
    outer = sim_->service(900);
    const bool answered = outer.wait(10000);
    const bool innerAnswered = inner.wait(10000);
    timer.stop();
    gui::test::setActive(true);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(secondShown);
    EXPECT_TRUE(outerDoneWhileSecondOpen) << "the ended dialog's call waited for the next dialog";
    EXPECT_TRUE(answered);
    EXPECT_TRUE(innerAnswered);
    EXPECT_FALSE(outer.isError()) << outer.errorText();
    EXPECT_FALSE(inner.isError()) << inner.errorText();
}

TEST_F(CadLinkTest, LockedNotifyLeavesCadWindowDisabled) {
    // The lock holds back Enable and Raise at the end, but not the Disable at the start, and the
    // answer is written all the same.
    ole_->_XLLOCKNTFYCAD = true;
    sim_->writeRequest("CALL_INITIAL", {});
    gui::test::onDialog("CADTESTDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
    EXPECT_EQ(call(900).status, "CANCEL");
    EXPECT_EQ(windowCallsFrom(0), (std::vector<std::string>{"Disable"}));
    EXPECT_FALSE(sim_->window().enabled());
}

TEST_F(CadLinkTest, CommandLineSimulator) {
    const QString program = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/tools/cadsim/cadsim");
    if (!stdfs::exists(program.toStdString())) GTEST_SKIP() << "cadsim not built";
    std::vector<std::string> received;
    gui::test::onDialog("CADTESTDIALOG", [&](gui::Dialog& d) {
        received = static_cast<_OXBASEDIALOG&>(d).receivedParameters();
        d.pressEscape();
    });
    // The program side of this test serves the bus while the simulator runs.
    sim_.reset();
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    // The simulator runs as a process of its own, so it gets the address of the test's bus and the
    // same TEMP folder; without both it would not meet the program side.
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus_.address()));
    env.insert("TEMP", QString::fromStdString(dir_.string()));
    p.setProcessEnvironment(env);
    p.start(program, {"service", "900", "--par", "MODE", "--window", "77"});
    // Waits by processing events: this process has to serve the simulator's call meanwhile, and a
    // blocking wait on the process would keep that call from ever being answered.
    ASSERT_TRUE(automation::processEventsUntil([&] { return p.state() == QProcess::NotRunning; }, 10000));
    const std::string out = p.readAllStandardOutput().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(received, (std::vector<std::string>{"MODE"}));
    EXPECT_NE(out.find("window: Disable\nwindow: Enable\nwindow: Raise\n"), std::string::npos) << out;
    EXPECT_NE(out.find("STATUS=CANCEL\nPARCOUNT=0\n"), std::string::npos) << out;
    EXPECT_EQ(ole_->_XPTRCADWINDOW, 77u);
}

TEST(CadSimFiles, ObjectExchangeFileAndStartup) {
    const testsupport::TempFolder folder("cadlink-sim");
    const stdfs::path& dir = folder.path();
    ::setenv("TEMP", dir.c_str(), 1);
    cadsim::CadSim sim{automation::Bus()};
    // Each inner list becomes one [OBJECT] block closed by [END]. Numbers are padded to four
    // digits, so 120 becomes 0120, and an empty text still leaves its bar, as in "0007|".
    ASSERT_TRUE(sim.writeObjects("OXIDB.IPC", {{{1, "Leuchte"}, {120, "Größe 3"}}, {{7, ""}}}));
    // Opened as binary so that the line ends are compared as they stand in the file.
    std::ifstream in(dir / "OXIDB.IPC", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // The umlaut and the sharp s are expected as one byte each. The literal is split before "e 3"
    // because e is a hex digit and would otherwise be read as part of \xdf.
    EXPECT_EQ(ss.str(),
              "[OBJECT]\r\n0001|Leuchte\r\n0120|Gr\xf6\xdf"
              "e 3\r\n[END]\r\n[OBJECT]\r\n0007|\r\n[END]\r\n");
    cadsim::Startup s;
    s.qt = true;
    s.r5n = true;
    ASSERT_TRUE(sim.writeStartup(s));
    EXPECT_EQ(profile::getString((dir / "MVLT_STARTUP.INI").string(), "CAD", "R5n", "-"), "1");
    EXPECT_EQ(profile::getString((dir / "MVLT_STARTUP.INI").string(), "LOCALIZATION", "MVLTVER", "-"), "DE");
}

TEST_F(CadLinkTest, ServicesReachTheWaitingDialog) {
    sim_->writeRequest("CALL_INITIAL", {});
    gui::test::onDialog("RWTESTDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    call(903);
    ASSERT_NE(pick_, nullptr);
    auto recall = sim_->client().property("CADReCall");
    ASSERT_TRUE(recall.wait(5000));
    EXPECT_EQ(automation::toInt(recall.result()), _OXBASEDIALOG::KCADCALLBACK);
    EXPECT_EQ(ole_->currentCadDialog(), pick_);  // kept while it waits

    struct Case {
        int service;
        const char* answer;
    } cases[] = {{793, "CSSGEN"}, {796, "CSSINSERTPART"}};
    for (const auto& c : cases) {
        const std::size_t from = sim_->windowRecord().size();
        // The waiting dialog answers without being shown, so there is no Disable, and it stays the
        // current dialog for the next service.
        const auto answer = call(c.service);
        EXPECT_EQ(answer.parameters, (std::vector<std::string>{c.answer}));
        EXPECT_EQ(windowCallsFrom(from), (std::vector<std::string>{"Enable", "Raise"}));
        EXPECT_EQ(ole_->currentCadDialog(), pick_);
    }

    // 776 through IPCDispatch: the dialog is destroyed without an answer and
    // without enabling the CAD window, once it has put its settings away.
    sim_->writeRequest("KILL", {"k"});
    const std::size_t from = sim_->windowRecord().size();
    EXPECT_EQ(cleanups_, 0);
    auto c = sim_->client().IPCDispatch(776);
    ASSERT_TRUE(c.wait(5000));
    // Destroying the dialog does not skip CLEANUP, which the check before the call showed had not
    // run yet. From here on pick_ points to a destroyed object and must not be followed.
    EXPECT_EQ(cleanups_, 1);
    EXPECT_TRUE(std::get<bool>(c.result()));
    EXPECT_EQ(ole_->currentCadDialog(), nullptr);
    // The request is still in the file as written, so no answer was given. The job's cancel in the
    // round trip test, by contrast, writes the job again.
    EXPECT_EQ(sim_->readAnswer().status, "KILL");
    // Only a repaint of the CAD window; it stays disabled.
    EXPECT_EQ(windowCallsFrom(from), (std::vector<std::string>{"Update"}));
    EXPECT_FALSE(ole_->INPROCESS());
    EXPECT_FALSE(ole_->_XLCADDIALOGOPEN);
}

// A closed dialog, and the tables it held, go with the CAD side's next
// call, also one that opens nothing (the announcement, the job's cancel).
TEST_F(CadLinkTest, AClosedDialogGoesWithTheNextCallOfTheCadSide) {
    for (const int next : {0, 776}) {
        SCOPED_TRACE(next);
        gone_ = 0;
        sim_->writeRequest("CALL_INITIAL", {});
        gui::test::onDialog("COUNTEDTESTDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
        call(910);
        EXPECT_EQ(ole_->currentCadDialog(), nullptr);
        // The link holds on to the closed dialog because code of that dialog may still be on the
        // stack when its call ends.
        EXPECT_EQ(gone_, 0);  // kept while the call that closed it runs
        auto c = sim_->service(next);
        ASSERT_TRUE(c.wait(5000));
        EXPECT_EQ(gone_, 1);
    }
}

TEST_F(CadLinkTest, FailingServiceStillGivesControlBack) {
    sim_->writeRequest("CALL_INITIAL", {});
    auto c = sim_->service(904);
    ASSERT_TRUE(c.wait(5000));
    EXPECT_FALSE(c.isError());
    // The exception goes to the error handler, and the CAD side sees a normal return. A row of
    // this kind opens no dialog, so the window was never disabled and only Enable and Raise
    // follow.
    EXPECT_EQ(errors_, (std::vector<std::string>{"Tabelle fehlt"}));
    EXPECT_EQ(windowCallsFrom(0), (std::vector<std::string>{"Enable", "Raise"}));
}

// A dialog that cannot be built (it fails, or there is none): no dialog
// counts as open and the CAD side gets control back.
TEST_F(CadLinkTest, ADialogThatCannotBeBuiltGivesControlBack) {
    const struct {
        int service;
        std::vector<std::string> errors;
        // Each failure is reported once: 908 through the error handler and without a box, 907 with
        // a box because nothing was thrown.
        std::size_t boxes;  // the box that says why, where the error reporter did not
    } cases[] = {{908, {"Maske fehlt"}, 0}, {907, {}, 1}};
    for (const auto& c : cases) {
        errors_.clear();
        gui::test::reset();
        gui::test::queueAnswer(gui::IDOK);
        const std::size_t from = sim_->windowRecord().size();
        sim_->writeRequest("CALL_INITIAL", {});
        const auto answer = call(c.service);
        EXPECT_EQ(errors_, c.errors) << c.service;
        EXPECT_EQ(gui::test::shownBoxes().size(), c.boxes) << c.service;
        EXPECT_EQ(answer.status, "CANCEL") << c.service;
        EXPECT_EQ(windowCallsFrom(from), (std::vector<std::string>{"Disable", "Enable", "Raise"})) << c.service;
        EXPECT_FALSE(ole_->INPROCESS()) << c.service;
        EXPECT_FALSE(ole_->_XLCADDIALOGOPEN) << c.service;
    }
}

// A dialog its row opens beside a working CAD window leaves that window enabled.
TEST_F(CadLinkTest, ADialogThatKeepsTheCadWindowEnabled) {
    sim_->writeRequest("CALL_INITIAL", {});
    bool enabledWhileOpen = false, openWhileShown = false;
    gui::test::onDialog("CADTESTDIALOG", [&](gui::Dialog& d) {
        // Gives a Disable time to arrive before the state is read; otherwise the window could look
        // enabled only because the call was still on its way.
        settle();
        enabledWhileOpen = sim_->window().enabled();
        openWhileShown = ole_->_XLCADDIALOGOPEN;
        d.pressEscape();
    });
    const auto answer = call(909);
    EXPECT_EQ(answer.status, "CANCEL");
    EXPECT_TRUE(enabledWhileOpen);
    EXPECT_TRUE(openWhileShown);
    const auto calls = windowCallsFrom(0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Disable"), 0) << calls.size();
    EXPECT_FALSE(ole_->_XLCADDIALOGOPEN);
}

TEST_F(CadLinkTest, SimulatorServesDdeKeyins) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
    ASSERT_TRUE(sim_->serveDde("Dwrk", "Keyin"));
    dde::Client client;
    ASSERT_TRUE(client.isConnected());
    // The names differ in case from those being served. The command is accepted all the same and
    // recorded under the served spelling, "Dwrk|Keyin".
    EXPECT_TRUE(client.execute("DWRK", "keyin", "place cell Leuchte"));
    EXPECT_EQ(sim_->ddeCommands(), (std::vector<std::string>{"Dwrk|Keyin|place cell Leuchte"}));
}
