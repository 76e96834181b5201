// The wire-sizing client on a private bus, with a stand-in for the sizing
// program served from a thread of its own (the client's call waits on the
// window's thread): the service looked for, the three paths handed over,
// the answer waited for with a limit; and the cable manager window's
// "EDSA ..." through the real chooser and client up to the review dialog.
#include "cables/tests/cmwindowfixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QEventLoop>
#include <QThread>

#include "app/ui/laterdialog.h"
#include "cables/cmdialoglinks.h"
#include "cables/exchange/circuitchooser.h"
#include "cables/exchange/edsaclient.h"
#include "cables/exchange/tpiindialog.h"
#include "platform/automation/bus.h"
#include "platform/automation/privatebus.h"
#include "platform/automation/server.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace cmwindow_test;

namespace {

namespace edsa_auto = tamo::automation;

// Three strings go in and nothing comes out, so the reply itself carries no result. The answer
// travels in the file named by the second argument.
const char* kEdsaFakeInterface = R"(<interface name="EDSAPXIServe.EDSAPXIData">
  <method name="PXIWireSize"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/></method>
</interface>
)";

// The sizing program's stand-in: holds the service name on the bus and
// answers "PXIWireSize" by writing the answer file it is given (or, when
// told, never answers). It records the arguments of every call.
class EdsaFakeService : public QThread {
public:
    // Nothing runs yet after construction; begin() starts the thread. With answers false the
    // handler records a call and then leaves it open.
    EdsaFakeService(std::string address, std::string answerText, bool answers = true)
        : address_(std::move(address)), answerText_(std::move(answerText)), answers_(answers) {}
    // A QThread must not be destroyed while it runs. Stopping here also lets run() finish while
    // the members it uses still exist.
    ~EdsaFakeService() override { stop(); }

    // Starts the thread and blocks until run() has reported through the promise, so a client made
    // after a true result finds the name already held. It works once per object, because a promise
    // hands out its future only once.
    bool begin() {
        auto ready = ready_.get_future();
        start();
        return ready.get();
    }
    // quit() ends the event loop in run(), and wait() lasts until the name is given back and the
    // bus left. A second call returns at once, so a test may stop the service itself and still
    // leave the destructor to run.
    void stop() {
        if (!isRunning()) return;
        quit();
        wait();
    }
    // Returns a copy made under the lock, because the handler appends to the list on the service's
    // thread.
    std::vector<std::vector<std::string>> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

protected:
    // Bus, server and handler are locals of this thread and live as long as the function. Calls
    // are served while exec() runs; everything before it is set-up and everything after it is
    // teardown.
    void run() override {
        edsa_auto::Bus bus = edsa_auto::Bus::connect(address_, "edsa-fake-service");
        edsa_auto::Server server(bus, tamo::cables::kEdsaPath, tamo::cables::kEdsaInterface, kEdsaFakeInterface);
        // Holds the reply handle of an unanswered call past the end of the handler, until the
        // event loop has ended.
        edsa_auto::ReplyHandle kept;
        server.addMethod(tamo::cables::kEdsaWireSize, {"sss"},
                         [this, &kept](const edsa_auto::Values& a, const edsa_auto::ReplyHandle& r) {
                             std::vector<std::string> args;
                             for (const auto& v : a) args.push_back(edsa_auto::toText(v));
                             {
                                 // The lock covers the append alone and is released before the
                                 // file is written and the reply sent.
                                 std::lock_guard<std::mutex> lock(mutex_);
                                 calls_.push_back(args);
                             }
                             // The call is already recorded here, so a call that gets no answer
                             // still counts in calls().
                             if (!answers_) {
                                 kept = r;
                                 return;
                             }
                             // The unnamed stream is closed at the end of this statement, before
                             // the reply goes out, so a client that has its reply can read the
                             // whole file. Binary mode keeps the line ends of the text as given.
                             std::ofstream(args.at(1), std::ios::binary) << answerText_;
                             r->send({});
                         });
        // The object is published before the name is requested, so a client that sees the name
        // also finds the method. If publishing fails, the name is not requested.
        const bool ok = server.publish() && bus.requestName(tamo::cables::kEdsaService);
        // Releases begin(), with false on failure too, so the test does not hang. After a failure
        // the loop is skipped and the thread goes straight to the teardown.
        ready_.set_value(ok);
        if (ok) exec();
        kept.reset();
        server.unpublish();
        bus.releaseName(tamo::cables::kEdsaService);
        bus.disconnect();
    }

private:
    std::string address_, answerText_;
    bool answers_;
    std::promise<bool> ready_;
    std::mutex mutex_;
    std::vector<std::vector<std::string>> calls_;
};

// A private bus named as the session bus for the test's time.
class EdsaSessionBus {
public:
    // The former address is read before the private bus is made, because that bus takes its place
    // in the environment. It is copied into a string, since the pointer from getenv need not
    // survive a later change of the variable.
    EdsaSessionBus() {
        tamo::gui::ensureApplication();
        const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (old) old_ = old;
        bus_ = std::make_unique<edsa_auto::PrivateBus>(true);
    }
    // The private bus ends first, then the environment is put back. A variable that was not set
    // before is removed again rather than left empty.
    ~EdsaSessionBus() {
        bus_.reset();
        if (old_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", old_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    bool running() const { return bus_->running(); }
    const std::string& address() const { return bus_->address(); }

private:
    // Empty when the variable was not set, which differs from a variable set to an empty text.
    std::optional<std::string> old_;
    std::unique_ptr<edsa_auto::PrivateBus> bus_;
};

const char* kEdsaAnswer = "[DISTRIBUTION]\r\nCircuits=1\r\n[Circuit_1]\r\nID=0019999\r\nCableType=#12\r\n";

}  // namespace

// FINIT is tried in three states: before the service exists, while it runs, and after RELEASE. The
// last gives false although the service still holds its name, since it is stopped only afterwards.
TEST(EdsaClientTest, FindsTheServiceAndHandsOverTheThreePaths) {
    EdsaSessionBus bus;
    ASSERT_TRUE(bus.running());
    const tamo::testsupport::TempFolder folder("edsa-client");
    const std::filesystem::path& dir = folder.path();
    {
        // The scope ends this client before the service starts, so the later success belongs to a
        // new client.
        tamo::cables::EDSAPXIDATA without;
        EXPECT_FALSE(without.FINIT());
    }
    EdsaFakeService service(bus.address(), "answer");
    ASSERT_TRUE(service.begin());
    tamo::cables::EDSAPXIDATA client;
    ASSERT_TRUE(client.FINIT());
    const std::string answer = (dir / "EDSA.PXI").string();
    client.PXIWIRESIZE("/p/MVLT.PXI", answer, "/p/UV 1");
    EXPECT_TRUE(client.returned());
    client.RELEASE();
    EXPECT_FALSE(client.FINIT());
    service.stop();
    EXPECT_EQ(service.calls(), (std::vector<std::vector<std::string>>{{"/p/MVLT.PXI", answer, "/p/UV 1"}}));
    std::ifstream in(answer, std::ios::binary);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "answer");
}

// A sizing program that never answers does not hold the window for ever,
// and the answer of an earlier run is not left for the review.
TEST(EdsaClientTest, ACallWithoutAnswerEndsAtItsLimit) {
    EdsaSessionBus bus;
    ASSERT_TRUE(bus.running());
    const tamo::testsupport::TempFolder folder("edsa-noanswer");
    const std::filesystem::path& dir = folder.path();
    const std::string answer = (dir / "EDSA.PXI").string();
    std::ofstream(answer, std::ios::binary) << kEdsaAnswer;
    EdsaFakeService service(bus.address(), "", false);
    ASSERT_TRUE(service.begin());
    // The limit is passed to the constructor and kept small so the test ends soon.
    tamo::cables::EDSAPXIDATA client(200);
    ASSERT_TRUE(client.FINIT());
    client.PXIWIRESIZE("a", answer, "c");
    EXPECT_FALSE(client.returned());
    // The call did arrive, so the false result comes from the missing answer and not from a
    // service that was not found.
    EXPECT_EQ(service.calls().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(answer));
}

// Runs the window's command through the installed choosers and client. Only the writer of the
// power interface file is replaced, so the tests can see what it was given.
class EdsaSizingWindow : public CableManager {
protected:
    // The install functions come first. The links are then copied, two entries are changed and the
    // copy is set back, so the replacements stand over whatever was installed.
    void SetUp() override {
        CableManager::SetUp();
        gui::test::setActive(true);
        setup_->_XLUK = true;
        setup_->_XLUS = true;
        tamo::cables::installCableExchangeCommands();
        tamo::cables::installCircuitChoosers();
        tamo::cables::installEdsaClient();
        // The file writer is a stand-in that writes a file and records its call.
        tamo::cables::CMDIALOGLINKS links = tamo::cables::cmDialogLinks();
        links.PXIOUT = [this](QWidget*, tamo::cables::OXCM&, const std::string& oz, const Value& selected,
                              const tamo::classification::OYOB&, double voltage,
                              double rating) -> tamo::cables::CmAnswer {
            // One line per call: board, number of selected entries, then voltage and rating cut to
            // whole numbers, as in "01 4 110 10".
            written.push_back(oz + " " + std::to_string(selected.array().size()) + " " +
                              std::to_string(static_cast<int>(voltage)) + " " +
                              std::to_string(static_cast<int>(rating)));
            std::ofstream(project() + "/MVLT.PXI", std::ios::binary) << "[General]\r\nVersion=3.0\r\n";
            return true;
        };
        links.TPILINEIN = [](QWidget* owner, tamo::cables::OXCM& engine) {
            return tamo::cables::TPILINEIN(owner, engine);
        };
        tamo::cables::setCmDialogLinks(std::move(links));
        // OK is pressed with nothing entered, so voltage and rating are the values the dialog
        // opens with.
        gui::test::onDialog("EDSADIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    }
    // The dialogs, commands and links are registered outside the fixture and would reach into
    // later tests. They are taken back before the base fixture is torn down.
    void TearDown() override {
        app::unregisterLaterDialog("EDSADIALOG");
        app::unregisterLaterDialog("SELECTCIRCUITSDIALOG");
        for (const auto& b : OXCMDIALOG::commandButtons()) OXCMDIALOG::setCommand(b, nullptr);
        tamo::cables::resetCmDialogLinks();
        CableManager::TearDown();
    }
    std::vector<std::string> written;
};

TEST_F(EdsaSizingWindow, TheSizingProgramGetsThePathsAndItsAnswerIsReviewed) {
    EdsaSessionBus bus;
    ASSERT_TRUE(bus.running());
    EdsaFakeService service(bus.address(), kEdsaAnswer);
    ASSERT_TRUE(service.begin());
    int reviews = 0;
    // Cancel closes the review without a take-over; the counter shows that the review was reached
    // exactly once.
    gui::test::onDialog("TPIINDIALOG", [&](gui::Dialog& d) {
        ++reviews;
        d.press("PBCANCEL");
    });
    auto d = openOn("01");
    // A description that climbs out of the folder gives a plain name in it.
    d->_XOOB->_XCDESCR = "../x";
    // The slash of "../x" becomes an underscore, so the third path ends in "/.._x" and stays
    // inside the project folder.
    d->PBCSV();
    service.stop();
    const std::string folder = project();
    EXPECT_EQ(written, std::vector<std::string>{"01 4 110 10"});
    EXPECT_EQ(service.calls(),
              (std::vector<std::vector<std::string>>{{folder + "/MVLT.PXI", folder + "/EDSA.PXI", folder + "/.._x"}}));
    EXPECT_TRUE(std::filesystem::exists(folder + "/EDSA.PXI"));
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// The private bus runs but no service is started on it, so the look-up of the sizing program
// fails.
TEST_F(EdsaSizingWindow, WithoutTheSizingProgramItsBoxAndTheFileStays) {
    EdsaSessionBus bus;
    ASSERT_TRUE(bus.running());
    auto d = openOn("01");
    // The answer is queued beforehand because the box opens inside PBCSV and has to be closed
    // there.
    gui::test::queueAnswer(gui::IDOK);
    d->PBCSV();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Failed to initialize the EDSA COM interface.");
    EXPECT_TRUE(gui::test::shownBoxes()[0].caption.ends_with("Info")) << gui::test::shownBoxes()[0].caption;
    // The interface file was written once even though the program could not be reached. It stays
    // in the folder, and no answer file appears.
    EXPECT_EQ(written.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(project() + "/MVLT.PXI"));
    EXPECT_FALSE(std::filesystem::exists(project() + "/EDSA.PXI"));
}
