#include "platform/automation/bus.h"
#include "platform/automation/mvltole.h"
#include "platform/automation/privatebus.h"
#include "platform/automation/server.h"
#include "platform/automation/window.h"
#include "platform/gui/application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace tamo::automation;

namespace {

// Makes the application object on the first call and hands out the same one afterwards.
// QCoreApplication keeps references to argc and argv, so these are static and outlive the call.
QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "test_platform_automation";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = [] {
        if (QCoreApplication::instance()) return QCoreApplication::instance();
        auto* made = new QCoreApplication(argc, argv);
        // Has to follow the constructor, because on Unix QCoreApplication sets the C locale from
        // the environment and would undo number settings made before it.
        tamo::gui::keepNumbersNeutral();  // as the program pins them
        return made;
    }();
    return a;
}

class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(bus_.running()) << bus_.error();
        // Counts the tests run in this process, so that no two of them use the same connection
        // names: the third test gets server3 and client3.
        static int n = 0;
        ++n;
        server_ = Bus::connect(bus_.address(), "server" + std::to_string(n));
        client_ = Bus::connect(bus_.address(), "client" + std::to_string(n));
        ASSERT_TRUE(server_.connected());
        ASSERT_TRUE(client_.connected());
    }
    // Members are destroyed in reverse order, so the connections go before the daemon they talk
    // to. A Server local to a test body goes before all three.
    PrivateBus bus_{false};
    Bus server_;
    Bus client_;
};

// Introspection text given to the servers below. Tests also register members it does not describe,
// such as Later and Answer, and expect them to be answered: calls are served from the registered
// tables, not from this text.
const char* kEcho = R"(<interface name="org.tamocad.Test">
  <method name="Echo"><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
</interface>
)";

}  // namespace

TEST_F(BusTest, CallAnsweredAtOnceAndLater) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    ReplyHandle held;
    s.addMethod("Echo", {"s"}, [](const Values& a, const ReplyHandle& r) { r->send({a[0]}); });
    // Copying the handle keeps the PendingReply alive after the handler returns. Without the copy
    // the last handle would go there, and its destructor would answer the call with an error.
    s.addMethod("Later", {"i"}, [&](const Values&, const ReplyHandle& r) { held = r; });
    s.addProperty("Answer", "i", [] { return Value{std::int32_t{42}}; });
    ASSERT_TRUE(s.publish());
    // The name belongs to the server_ connection and not to the object, so the calls below can use
    // it as their destination. Other tests skip this step and address the connection by its unique
    // name.
    ASSERT_TRUE(server_.requestName("org.tamocad.TestServer"));
    // A second connection cannot take the name over.
    EXPECT_FALSE(client_.requestName("org.tamocad.TestServer"));

    // The umlaut checks that text beyond ASCII comes back unchanged.
    auto c = callMethod(client_, "org.tamocad.TestServer", "/t", "org.tamocad.Test", "Echo",
                        {Value{std::string("äh")}});
    ASSERT_TRUE(c.wait(5000));
    ASSERT_FALSE(c.isError()) << c.errorText();
    EXPECT_EQ(toText(c.result()), "äh");

    // The delayed reply: the call stays open while the event loop runs on.
    auto later = callMethod(client_, "org.tamocad.TestServer", "/t", "org.tamocad.Test", "Later",
                            {Value{std::int32_t{1}}});
    // A held handle proves that the call has reached its handler. Only then does the time-out
    // below mean an unanswered call and not one still on its way.
    ASSERT_TRUE(processEventsUntil([&] { return held != nullptr; }, 5000));
    // A wait that times out returns false but does not give the call up: the same object receives
    // its answer further down.
    EXPECT_FALSE(later.wait(100));
    // A second call made while the first is open must be served at once, and its answer must not
    // be taken for that of the first.
    auto echo2 = callMethod(client_, "org.tamocad.TestServer", "/t", "org.tamocad.Test", "Echo",
                            {Value{std::string("x")}});
    ASSERT_TRUE(echo2.wait(5000));
    EXPECT_FALSE(later.finished());
    held->send({Value{true}});
    ASSERT_TRUE(later.wait(5000));
    EXPECT_EQ(std::get<bool>(later.result()), true);

    // The getter runs when the property is asked for, and its value travels back as the reply.
    auto p = getProperty(client_, "org.tamocad.TestServer", "/t", "org.tamocad.Test", "Answer");
    ASSERT_TRUE(p.wait(5000));
    EXPECT_EQ(toInt(p.result()), 42);
}

// Checks that wait(0) reports the present state and returns, even though an answer is due soon.
TEST_F(BusTest, WaitOfNoTimeOnlyLooks) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    ReplyHandle held;
    s.addMethod("Later", {"i"}, [&](const Values&, const ReplyHandle& r) { held = r; });
    ASSERT_TRUE(s.publish());
    auto later = callMethod(client_, server_.uniqueName(), "/t", "org.tamocad.Test", "Later", {Value{std::int32_t{1}}});
    ASSERT_TRUE(processEventsUntil([&] { return held != nullptr; }, 5000));
    // The answer comes a while later: a wait of no time must not stay for it.
    QTimer::singleShot(1500, [&] { held->send({Value{true}}); });
    // The answer is 1500 ms away. A wait(0) that stayed for it would return true here, and the
    // call would count as finished on the next line.
    EXPECT_FALSE(later.wait(0));
    EXPECT_FALSE(later.finished());
    // This wait runs the event loop long enough for the timer to fire and for the answer to
    // arrive, which also shows that the zero wait did no harm to the call.
    ASSERT_TRUE(later.wait(5000));
    EXPECT_EQ(std::get<bool>(later.result()), true);
}

TEST(PrivateBusStart, SilentDaemonGivenUp) {
    // A daemon that names no address in time is given up on, not waited for.
    char dir[] = "/tmp/tamo_silentbus_XXXXXX";
    // mkdtemp writes the chosen name into the array it is given, so dir has to be a writable array
    // and not a pointer to a literal.
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string fake = std::string(dir) + "/dbus-daemon";
    {
        // The inner scope closes the stream before the script is started. Text still in the buffer
        // would be missing from it, and Linux can refuse to execute a file that is open for
        // writing.
        std::ofstream out(fake);
        // The address comes only after eight seconds, so the test passes only if PrivateBus gives
        // up sooner. The process does start, which sets this case apart from a missing daemon.
        out << "#!/bin/sh\nsleep 8\necho unix:path=/nowhere\n";
    }
    ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
    // Copied into a string because setenv may invalidate the pointer that getenv returned. The old
    // value stays behind the new folder in PATH, since the script's own sleep is looked up there
    // too.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (std::string(dir) + ":" + oldPath).c_str(), 1);
    {
        // The scope ends the bus object before PATH is put back and the script is deleted.
        PrivateBus bus(false);
        EXPECT_FALSE(bus.running()) << bus.address();
        EXPECT_EQ(bus.error(), "dbus-daemon gave no address");
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    ::unlink(fake.c_str());
    ::rmdir(dir);
}

// Here PATH is replaced and not extended: it names an empty folder, so no installed dbus-daemon
// can be found either.
TEST(PrivateBusStart, AMissingDaemonIsNamed) {
    char dir[] = "/tmp/tamo_nobus_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir, 1);
    {
        PrivateBus bus(false);
        EXPECT_FALSE(bus.running());
        // Built with strerror so that the expected text follows the wording and language of the C
        // library. It also shows that a failed start is reported with its cause and not as a
        // missing address.
        EXPECT_EQ(bus.error(), std::string("cannot start dbus-daemon: ") + std::strerror(ENOENT));
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    ::rmdir(dir);
}

// The properties are there to be read: a change is refused as such, any other
// call of the properties interface as unknown, each at once.
TEST_F(BusTest, PropertiesRefuseAChange) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    s.addProperty("Answer", "i", [] { return Value{std::int32_t{42}}; });
    ASSERT_TRUE(s.publish());
    const struct {
        const char* method;
        Values args;
        const char* error;
    } cases[] = {
        {"Set",
         {Value{std::string("org.tamocad.Test")}, Value{std::string("Answer")}, Value{std::int32_t{7}}},
         "org.freedesktop.DBus.Error.PropertyReadOnly"},
        {"Forget", {Value{std::string("Answer")}}, "org.freedesktop.DBus.Error.UnknownMethod"},
    };
    // The two refusals must differ in their error name: a caller can tell a property that may not
    // be written from a method that does not exist.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.method);
        auto c = callMethod(client_, server_.uniqueName(), "/t", "org.freedesktop.DBus.Properties", k.method, k.args);
        ASSERT_TRUE(c.wait(5000));
        EXPECT_TRUE(c.isError());
        EXPECT_EQ(c.errorName(), k.error) << c.errorText();
    }
    // A read after both refusals shows that the object still serves its property.
    auto p = getProperty(client_, server_.uniqueName(), "/t", "org.tamocad.Test", "Answer");
    ASSERT_TRUE(p.wait(5000));
    EXPECT_EQ(toInt(p.result()), 42);
}

// Each way a call can go wrong must end in an error reply. The wait returning true is the main
// point: a call without any answer would run into the limit.
TEST_F(BusTest, ErrorsAnsweredNotHung) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    s.addMethod("Echo", {"s"}, [](const Values& a, const ReplyHandle& r) { r->send({a[0]}); });
    // Lets its handle go without answering, so the error the caller sees comes from the
    // PendingReply destructor.
    s.addMethod("Drop", {""}, [](const Values&, const ReplyHandle&) {});
    // The exception must be stopped on the server's side and turned into an error reply. If it got
    // out into the event loop, it would end the test program.
    s.addMethod("Throw", {""}, [](const Values&, const ReplyHandle&) { throw std::runtime_error("bad"); });
    ASSERT_TRUE(s.publish());
    const std::string svc = server_.uniqueName();
    struct Case {
        const char* method;
        Values args;
    } cases[] = {
        {"Echo", {Value{std::int32_t{1}}}},  // wrong signature
        {"Nope", {}},                        // unknown method
        {"Drop", {}},                        // handler forgot to answer
        {"Throw", {}},                       // handler failed
    };
    for (const auto& k : cases) {
        auto c = callMethod(client_, svc, "/t", "org.tamocad.Test", k.method, k.args);
        ASSERT_TRUE(c.wait(5000)) << k.method;
        EXPECT_TRUE(c.isError()) << k.method;
    }
}

// A refused call gets one answer, the server's own: a monitor on the bus
// sees no second reply to any call.
TEST_F(BusTest, RefusedCallsAreAnsweredOnce) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    s.addMethod("Echo", {"s"}, [](const Values& a, const ReplyHandle& r) { r->send({a[0]}); });
    s.addProperty("Answer", "i", [] { return Value{std::int32_t{42}}; });
    ASSERT_TRUE(s.publish());
    const std::string svc = server_.uniqueName();
    char dir[] = "/tmp/tamo-monitor-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string log = std::string(dir) + "/monitor.txt";
    // The monitor has to be a process of its own, since it becomes a passive listener on the bus
    // and writes what it sees until it is killed.
    const pid_t monitor = ::fork();
    ASSERT_GE(monitor, 0);
    if (monitor == 0) {
        // Standard output is redirected before the exec and stays so across it, so the monitor's
        // output lands in the log file.
        std::FILE* out = std::freopen(log.c_str(), "w", stdout);
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice. 127 is the shell's usual code for a command that
        // could not be run.
        if (!out) ::_exit(127);
        // Matches only errors sent by the server's connection, so errors from the bus itself do
        // not enter the count.
        const std::string rule = "type='error',sender='" + svc + "'";
        ::execlp("dbus-monitor", "dbus-monitor", "--address", bus_.address().c_str(), "--monitor", rule.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Reads the whole file anew on each call, because another process is still adding to it.
    const auto logText = [&] {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // Waits for the refusal before it returns, so the calls go out one after another and their
    // errors appear in the log in that order.
    const auto refused = [&](const std::string& iface, const std::string& method, const Values& args) {
        auto c = callMethod(client_, svc, "/t", iface, method, args);
        EXPECT_TRUE(c.wait(5000)) << method;
        EXPECT_TRUE(c.isError()) << method;
    };
    // Probed until the monitor sees the server's errors.
    bool watching = false;
    // The monitor needs time to attach and misses what was sent before. The loop therefore repeats
    // a call that fails, up to 100 times with up to 50 ms of looking each, about five seconds in
    // all.
    for (int i = 0; i < 100 && !watching; ++i) {
        refused("org.tamocad.Test", "Probe", {});
        watching = processEventsUntil([&] { return logText().find("no method Probe") != std::string::npos; }, 50);
    }
    EXPECT_TRUE(watching);
    refused("org.tamocad.Test", "Echo", {Value{std::int32_t{1}}});                         // wrong signature
    refused("org.freedesktop.DBus.Properties", "Forget", {Value{std::string("Answer")}});  // no such member
    // Serves as an end mark. Messages from one sender keep their order, so once the error for Last
    // is in the log, those of the earlier calls are there as well.
    refused("org.tamocad.Test", "Last", {});
    EXPECT_TRUE(processEventsUntil([&] { return logText().find("no method Last") != std::string::npos; }, 5000));
    ::kill(monitor, SIGTERM);
    ::waitpid(monitor, nullptr, 0);
    std::map<std::string, int> answers;  // reply serial -> errors sent to it
    std::istringstream lines(logText());
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("reply_serial=");
        // The text searched for is 13 characters long, so the key is what follows it: a line
        // ending in reply_serial=7 adds one to the count for "7". Two errors for the same call
        // share a serial and make the count 2.
        if (line.rfind("error ", 0) == 0 && at != std::string::npos) ++answers[line.substr(at + 13)];
    }
    // At least one Probe, then Echo, Forget and Last make four different serials. There may be
    // more, as the monitor can have seen several probes.
    EXPECT_GE(answers.size(), 4u);
    for (const auto& [serial, n] : answers) EXPECT_EQ(n, 1) << "reply serial " << serial << "\n" << logText();
    std::filesystem::remove_all(dir);
}

TEST_F(BusTest, PropertyReadWithItsInterfaceOrNone) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    s.addProperty("Answer", "i", [] { return Value{std::int32_t{42}}; });
    ASSERT_TRUE(s.publish());
    // An empty interface names no interface at all: the bus lets a caller leave it out.
    const struct {
        const char* interface;
        const char* property;
        bool answered;
    } cases[] = {
        {"org.tamocad.Test", "Answer", true},
        {"", "Answer", true},
        {"org.tamocad.Other", "Answer", false},
        {"org.tamocad.Test", "Question", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.interface) + " " + k.property);
        auto p = getProperty(client_, server_.uniqueName(), "/t", k.interface, k.property);
        ASSERT_TRUE(p.wait(5000));
        // A wrong interface must fail even though the property exists, and an unknown property
        // must fail even under the right interface.
        EXPECT_EQ(p.isError(), !k.answered) << p.errorText();
        if (k.answered) {
            EXPECT_EQ(toInt(p.result()), 42);
        }
    }
}

// A call may leave the interface out; one naming another interface is not ours to answer.
TEST_F(BusTest, MethodCalledWithItsInterfaceOrNone) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    s.addMethod("Echo", {"s"}, [](const Values& a, const ReplyHandle& r) { r->send({a[0]}); });
    ASSERT_TRUE(s.publish());
    const struct {
        const char* interface;
        bool answered;
    } cases[] = {
        {"org.tamocad.Test", true},
        {"", true},
        {"org.tamocad.Other", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.interface);
        auto c = callMethod(client_, server_.uniqueName(), "/t", k.interface, "Echo", {Value{std::string("hin")}});
        ASSERT_TRUE(c.wait(5000));
        EXPECT_EQ(c.isError(), !k.answered) << c.errorText();
        if (k.answered) {
            EXPECT_EQ(toText(c.result()), "hin");
        }
    }
}

// The session bus is one connection the whole process shares: a handle let
// go leaves it to the others. A handle never connected lets go quietly.
TEST(BusSession, DisconnectingOneHandleLeavesTheSharedConnection) {
    // This test has no fixture to create the application object, so it does so itself.
    app();
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << bus.error();
    Bus first = Bus::session();
    Bus second = Bus::session();
    ASSERT_TRUE(first.connected());
    ASSERT_TRUE(second.connected());
    first.disconnect();
    EXPECT_FALSE(first.connected());
    EXPECT_TRUE(second.connected());
    // Asking for the names needs a round trip to the daemon. It shows that the connection still
    // works, which a flag kept in the handle could not.
    EXPECT_FALSE(second.names().empty());
    Bus never;
    never.disconnect();
    EXPECT_FALSE(never.connected());
}

TEST(BusEvents, WaitingEndsFalseWhenTheTimeIsUp) {
    app();
    // The first condition never holds, so only the time limit can end the wait. The second holds
    // from the start and must be noticed even with no time to wait.
    EXPECT_FALSE(processEventsUntil([] { return false; }, 50));
    EXPECT_TRUE(processEventsUntil([] { return true; }, 0));
}

TEST_F(BusTest, CallerOfAnotherUserRefused) {
    Server s(server_, "/t", "org.tamocad.Test", kEcho);
    bool ran = false;
    // The flag shows whether the handler was entered. An access error alone would not prove that
    // the refusal came first.
    s.addMethod("Echo", {"s"}, [&](const Values& a, const ReplyHandle& r) {
        ran = true;
        r->send({a[0]});
    });
    // No real user has this id, so finding the caller's id here at the end proves that the check
    // was asked.
    std::uint32_t seen = 0xffffffff;
    // Pretend the program runs as another user than the caller.
    s.setCallerCheck([&](std::uint32_t uid) {
        // Stored before the comparison, which then asks whether uid equals uid + 1. That is false
        // for any id: 1000 is compared with 1001.
        seen = uid;
        return uid == seen + 1;
    });
    ASSERT_TRUE(s.publish());
    auto c = callMethod(client_, server_.uniqueName(), "/t", "org.tamocad.Test", "Echo", {Value{std::string("x")}});
    ASSERT_TRUE(c.wait(5000));
    EXPECT_TRUE(c.isError());
    EXPECT_EQ(c.errorName(), kAccessDenied);
    EXPECT_FALSE(ran);
    EXPECT_EQ(seen, static_cast<std::uint32_t>(::getuid()));
}

// Who holds a name, as a client sees it: the user of the holder, nothing for a free name.
TEST_F(BusTest, OwnerOfANameIsTheUserHoldingIt) {
    ASSERT_TRUE(server_.requestName("org.tamocad.Held"));
    // The optional keeps a free name apart from one held by root, whose user id is 0.
    EXPECT_EQ(client_.ownerUid("org.tamocad.Held"), std::optional<std::uint32_t>(::getuid()));
    EXPECT_EQ(client_.ownerUid(server_.uniqueName()), std::optional<std::uint32_t>(::getuid()));
    EXPECT_EQ(client_.ownerUid("org.tamocad.Free"), std::nullopt);
}

TEST_F(BusTest, WindowPublishedAndDriven) {
    // The roles are swapped here: the window lives on client_, and server_ is the peer that finds
    // and drives it.
    WindowPublisher w(client_, 4711, "Norvane MVLT QT - plan.dwg", "DraftwerkFrame");
    ASSERT_TRUE(w.publish());
    EXPECT_EQ(window::findByTitlePart(server_, "MVLT QT"), 4711u);
    // 0 means that no window matched, so it cannot serve as a window number.
    EXPECT_EQ(window::findByTitlePart(server_, "AutoCAD"), 0u);
    auto all = window::list(server_);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].className, "DraftwerkFrame");

    EXPECT_TRUE(window::enable(server_, 4711, false));
    EXPECT_TRUE(window::setTopmost(server_, 4711, true));
    EXPECT_TRUE(window::sendKeys(server_, 4711, "^C^C_LINE\n"));
    EXPECT_TRUE(window::enable(server_, 4711, true));
    EXPECT_TRUE(window::raise(server_, 4711));
    // Window 0 is refused at the sender. It must leave no trace either: the record below holds
    // just the five calls that succeeded.
    EXPECT_FALSE(window::enable(server_, 0, true));
    ASSERT_TRUE(processEventsUntil([&] { return w.record().size() == 5; }, 5000));
    // Entries stand in the order of the calls, with the arguments as text: enable with false is
    // recorded as Disable, setTopmost with true as Topmost 1.
    EXPECT_EQ(w.record(), (std::vector<std::string>{"Disable", "Topmost 1", "Keys ^C^C_LINE\n", "Enable", "Raise"}));
    EXPECT_TRUE(w.enabled());

    // A peer reads the window's state through its properties.
    const auto property = [&](const char* name) {
        auto c = getProperty(server_, windowServiceName(4711), kWindowPath, kWindowInterface, name);
        EXPECT_TRUE(c.wait(5000)) << name;
        EXPECT_FALSE(c.isError()) << name;
        return c.result();
    };
    EXPECT_EQ(property("Enabled"), Value{true});
    EXPECT_TRUE(window::enable(server_, 4711, false));
    // Waits for the window's own state to change first, so that the property read next cannot show
    // the old value.
    ASSERT_TRUE(processEventsUntil([&] { return !w.enabled(); }, 5000));
    EXPECT_EQ(property("Enabled"), Value{false});
    // Value is a variant, so equality covers the type as well: 4711 sent as a signed integer would
    // not match.
    EXPECT_EQ(property("Id"), Value{std::uint32_t{4711}});
}

// A window taken down and shown again under the same number: the old
// publisher going away leaves the new one's window findable.
TEST_F(BusTest, AWindowUnpublishedLeavesItsSuccessorsName) {
    // Held by pointer so that the test can choose when the destructor runs, namely after the
    // second publisher has taken the name.
    auto first = std::make_unique<WindowPublisher>(client_, 4712, "plan.dwg", "DraftwerkFrame");
    ASSERT_TRUE(first->publish());
    first->unpublish();
    EXPECT_EQ(window::findByTitlePart(server_, "plan.dwg"), 0u);
    WindowPublisher second(client_, 4712, "plan.dwg", "DraftwerkFrame");
    ASSERT_TRUE(second.publish());
    // Both publishers use the client_ connection, and a bus name belongs to a connection. If the
    // destructor released the name again after unpublish, it would take it from the second window.
    first.reset();
    EXPECT_EQ(client_.ownerUid(windowServiceName(4712)), std::optional<std::uint32_t>(::getuid()));
    EXPECT_EQ(window::findByTitlePart(server_, "plan.dwg"), 4712u);
}

// Keeps the interface file in the source tree and the texts compiled into the program identical,
// byte for byte.
TEST(MvltOleInterface, FileMatchesServedInterface) {
    std::ifstream in(std::string(TAMO_SOURCE_DIR) + "/platform/automation/MVLT.OLE.xml");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string file = ss.str();
    const auto b = file.find("<interface");
    const auto e = file.find("</interface>");
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(e, std::string::npos);
    // The closing tag has 12 characters. The 13th is the line break after it, which the served
    // text ends with too.
    EXPECT_EQ(file.substr(b, e + 13 - b), mvltole::introspection());
    // The defaults store's interface follows.
    const auto b2 = file.find("<interface", e);
    // Starts one past the first closing tag, which would otherwise be found again.
    const auto e2 = file.find("</interface>", e + 1);
    ASSERT_NE(b2, std::string::npos);
    ASSERT_NE(e2, std::string::npos);
    EXPECT_EQ(file.substr(b2, e2 + 13 - b2), mvltole::defaultsIntrospection());
}
