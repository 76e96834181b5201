/*
 * Tests server and client together in one process and one thread, over a bus started for the
 * suite. Typically a test creates an endpoint, sends through a client, and then looks at what the
 * endpoint recorded; no waiting is needed, because a call returns only after the server has
 * answered from the event loop the call itself serves. Where the client cannot produce the traffic
 * wanted, a test opens a raw connection and builds the message by hand. The tests of bus names at
 * the end run without the fixture and need no bus.
 */
#include "platform/dde/dde.h"

#include "platform/automation/privatebus.h"
#include "platform/gui/application.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

using tamo::dde::Client;
using tamo::dde::Endpoint;

// The bus is shared by the whole suite, and many tests claim the same service and topic. They stay
// independent because each endpoint gives its name back when it goes out of scope.
class DdeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bus_ = new tamo::automation::PrivateBus(true);
        if (!QCoreApplication::instance()) {
            // Static because QCoreApplication keeps a reference to argc and the argv pointer for
            // as long as it lives.
            static int argc = 1;
            static char arg0[] = "test_platform_dde";
            static char* argv[] = {arg0, nullptr};
            app_ = new QCoreApplication(argc, argv);
            tamo::gui::keepNumbersNeutral();  // as the program pins them
        }
    }
    static void TearDownTestSuite() {
        delete bus_;
        bus_ = nullptr;
    }
    // A fatal failure here skips the test body, so a missing bus is reported with its reason
    // instead of as a row of failed expectations.
    void SetUp() override { ASSERT_TRUE(bus_->running()) << bus_->error(); }

    static tamo::automation::PrivateBus* bus_;
    static QCoreApplication* app_;
};
tamo::automation::PrivateBus* DdeTest::bus_ = nullptr;
QCoreApplication* DdeTest::app_ = nullptr;

TEST_F(DdeTest, CommandArrivesAsCp1252BytesWithTerminatingZero) {
    Endpoint server("AutoCAD.r15.DDE", "System");
    ASSERT_TRUE(server.isRegistered()) << server.error();
    Client client;
    ASSERT_TRUE(client.isConnected());
    ASSERT_TRUE(client.serverAvailable("AutoCAD.r15.DDE", "System"));

    EXPECT_TRUE(client.execute("AutoCAD.r15.DDE", "System", "[_LINE 0,0 Größe]\n"));
    ASSERT_EQ(server.received().size(), 1u);
    const auto& got = server.received()[0];
    EXPECT_EQ(got.service, "AutoCAD.r15.DDE");
    EXPECT_EQ(got.topic, "System");
    // The text is 20 bytes in UTF-8 but 18 in cp1252, where ö and ß take one byte each; the zero
    // makes 19. The literal is split after \xDF because the following "e" would otherwise be read
    // as another hex digit of the escape.
    EXPECT_EQ(got.data, std::string("[_LINE 0,0 Gr\xF6\xDF"
                                    "e]\n",
                                    18) +
                            '\0');
    EXPECT_EQ(got.text(), "[_LINE 0,0 Größe]\n");
}

TEST_F(DdeTest, EmptyCommandSendsOneByte) {
    Endpoint server("Dwrk", "Keyin");
    ASSERT_TRUE(server.isRegistered()) << server.error();
    Client client;
    EXPECT_TRUE(client.execute("Dwrk", "Keyin", ""));
    ASSERT_EQ(server.received().size(), 1u);
    // Built by length, since a plain "" would compare as an empty string and miss the zero.
    EXPECT_EQ(server.received()[0].data, std::string(1, '\0'));
}

TEST_F(DdeTest, NamesCompareWithoutRegardToCase) {
    Endpoint server("Dwrk", "Keyin");
    ASSERT_TRUE(server.isRegistered());
    Client client;
    // Both spellings encode to org.tamocad.dde.sdwrk.tkeyin.
    EXPECT_TRUE(client.serverAvailable("DWRK", "keyin"));
    EXPECT_TRUE(client.execute("dWRK", "KEYIN", "x"));
    ASSERT_EQ(server.received().size(), 1u);
    // the server sees its own spelling
    EXPECT_EQ(server.received()[0].service, "Dwrk");
}

// Each request shares one of its two names with the running server, which shows that service and
// topic must both match.
TEST_F(DdeTest, NoServerMeansNoConversation) {
    Endpoint other("Dwrk", "Keyin");
    Client client;
    EXPECT_FALSE(client.serverAvailable("Dwrk", "System"));
    EXPECT_FALSE(client.serverAvailable("Nobody", "Keyin"));
    EXPECT_FALSE(client.execute("Dwrk", "System", "x"));
    EXPECT_TRUE(other.received().empty());
}

TEST_F(DdeTest, NamesThatFormNoBusNameReachNoServer) {
    Endpoint server("Dwrk", "Keyin");
    Client client;
    // Makes sure the failures below come from the names and not from a missing connection.
    ASSERT_TRUE(client.isConnected());
    // The third service is too long: 17 characters of prefix, 300 of service and 7 for ".tkeyin"
    // give 324, over the limit of 255.
    for (const auto& [service, topic] :
         {std::pair<std::string, std::string>{"", "Keyin"}, std::pair<std::string, std::string>{"Dwrk", ""},
          std::pair<std::string, std::string>{std::string(300, 'x'), "Keyin"}}) {
        SCOPED_TRACE(service.size());
        EXPECT_FALSE(client.serverAvailable(service, topic));
        EXPECT_FALSE(client.execute(service, topic, "x"));
    }
    EXPECT_TRUE(server.received().empty());
}

// A client whose bus cannot be reached: nothing answers, nothing counts as sent.
TEST_F(DdeTest, WithoutABusNoServerIsThere) {
    // Connected before the address is changed, so it stays on the working bus and would record a
    // command that got through.
    Endpoint server("Dwrk", "Keyin");
    // Kept so that it can be put back; later tests find their bus through this variable.
    const std::string address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").toStdString();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tamo-no-bus", 1);
    {
        Client client;
        EXPECT_FALSE(client.isConnected());
        EXPECT_FALSE(client.serverAvailable("Dwrk", "Keyin"));
        EXPECT_FALSE(client.execute("Dwrk", "Keyin", "x"));
        // A server that cannot reach the bus says why.
        Endpoint unreachable("Dwrk", "Keyout");
        EXPECT_FALSE(unreachable.isRegistered());
        // rfind with position 0 tests for a prefix. The rest of the message comes from the bus
        // library and is not pinned.
        EXPECT_EQ(unreachable.error().rfind("session bus not reachable: ", 0), 0u) << unreachable.error();
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(DdeTest, RefusedCommandIsAFailureButStillRecorded) {
    Endpoint server("AutoCAD.r15.DDE", "System");
    server.setHandler([](const tamo::dde::Execute&) { return false; });
    Client client;
    EXPECT_FALSE(client.execute("AutoCAD.r15.DDE", "System", "x"));
    // The endpoint records a command before it asks the handler.
    EXPECT_EQ(server.received().size(), 1u);
}

// A call with other arguments than service, topic and data is refused
// without reaching the handler, and the server goes on serving.
TEST_F(DdeTest, ACallOfOtherArgumentsIsRefused) {
    Endpoint server("AutoCAD.r15.DDE", "System");
    ASSERT_TRUE(server.isRegistered()) << server.error();
    int handled = 0;
    // Counts the call and accepts it, so an accepted reply below could only come from a call that
    // got past the argument check.
    server.setHandler([&](const tamo::dde::Execute&) { return ++handled > 0; });
    // A raw connection, because Client always sends exactly three arguments.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "dde-test-raw");
    ASSERT_TRUE(bus.isConnected());
    const QString name = QString::fromStdString(tamo::dde::busNameFor("AutoCAD.r15.DDE", "System"));
    const struct {
        const char* what;
        QVariantList args;
    } cases[] = {
        {"two", {QString("AutoCAD.r15.DDE"), QString("System")}},
        {"four", {QString("AutoCAD.r15.DDE"), QString("System"), QByteArray("x", 2), QString("more")}},
        {"none", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDBusMessage call = QDBusMessage::createMethodCall(name, "/dde", "org.tamocad.dde.Server", "Execute");
        call.setArguments(c.args);
        // The server answers from this thread's event loop, so the wait has to serve it; a plain
        // blocking call would run into its timeout.
        const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, 10000);
        // An error reply and a reply of false both count as refused.
        const bool accepted = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                              reply.arguments().first().toBool();
        EXPECT_FALSE(accepted);
    }
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(server.received().empty());
    Client client;
    // A proper command still gets through after the refused ones, and is the first to reach the
    // handler.
    EXPECT_TRUE(client.execute("AutoCAD.r15.DDE", "System", "x"));
    EXPECT_EQ(handled, 1);
    QDBusConnection::disconnectFromBus("dde-test-raw");
}

// Calls other than a command are left to the bus library, which answers
// them at once: the server's description, an error for anything else.
TEST_F(DdeTest, OtherCallsAreAnsweredAtOnce) {
    Endpoint server("AutoCAD.r15.DDE", "System");
    ASSERT_TRUE(server.isRegistered()) << server.error();
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "dde-test-other");
    ASSERT_TRUE(bus.isConnected());
    const QString name = QString::fromStdString(tamo::dde::busNameFor("AutoCAD.r15.DDE", "System"));
    // The receiver declines to handle this member, so Qt answers it with the text from the
    // receiver's introspect.
    const QDBusMessage described = bus.call(
        QDBusMessage::createMethodCall(name, "/dde", "org.freedesktop.DBus.Introspectable", "Introspect"),
        QDBus::BlockWithGui, 3000);
    ASSERT_EQ(described.type(), QDBusMessage::ReplyMessage) << described.errorName().toStdString();
    // value(0) gives an empty variant when the reply has no arguments, so the check fails instead
    // of reading past the list.
    EXPECT_TRUE(described.arguments().value(0).toString().contains("name=\"Execute\""));
    // Same path and interface, but a member the receiver does not know.
    const QDBusMessage other = bus.call(QDBusMessage::createMethodCall(name, "/dde", "org.tamocad.dde.Server", "Quit"),
                                        QDBus::BlockWithGui, 3000);
    EXPECT_EQ(other.type(), QDBusMessage::ErrorMessage);
    // The library's own refusal, not the caller's time running out.
    EXPECT_NE(other.errorName().toStdString(), "org.freedesktop.DBus.Error.NoReply");
    EXPECT_TRUE(server.received().empty());
    QDBusConnection::disconnectFromBus("dde-test-other");
}

TEST_F(DdeTest, HandlerSeesEachCommandInOrder) {
    Endpoint server("TXT", "Cmd");
    std::vector<std::string> seen;
    server.setHandler([&](const tamo::dde::Execute& e) {
        seen.push_back(e.text());
        return true;
    });
    Client client;
    EXPECT_TRUE(client.execute("TXT", "Cmd", "one"));
    EXPECT_TRUE(client.execute("TXT", "Cmd", "two"));
    // Can be compared right away, since each execute returned only after its handler had run.
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

TEST_F(DdeTest, SecondServerForTheSameNamesIsRefused) {
    Endpoint first("Dwrk", "Keyin");
    // Differs only in case and so asks for the same bus name. It has a connection of its own, so
    // the bus sees two owners competing.
    Endpoint second("DWRK", "KEYIN");
    EXPECT_TRUE(first.isRegistered());
    EXPECT_FALSE(second.isRegistered());
    EXPECT_FALSE(second.error().empty());
}

// A server refused its name takes no command either, not even one sent to
// its connection directly: only the server holding the name records it.
TEST_F(DdeTest, ARefusedServerTakesNoCommands) {
    Endpoint first("Dwrk", "Keyin");
    Endpoint second("DWRK", "KEYIN");
    ASSERT_TRUE(first.isRegistered()) << first.error();
    ASSERT_FALSE(second.isRegistered());
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "dde-test-every");
    ASSERT_TRUE(bus.isConnected());
    // Includes the unique name, starting with ':', that the bus gives each connection; that is how
    // the refused server can be addressed although it holds no other name.
    const QStringList names = bus.interface()->registeredServiceNames().value();
    int sent = 0;
    for (const QString& name : names) {
        // Skipping the ordinary names keeps the first server from being reached twice, once by
        // each of its names.
        if (!name.startsWith(':') || name == bus.baseService()) continue;
        QDBusMessage call = QDBusMessage::createMethodCall(name, "/dde", "org.tamocad.dde.Server", "Execute");
        call.setArguments({QString("Dwrk"), QString("Keyin"), QByteArray("x", 2)});
        bus.call(call, QDBus::BlockWithGui, 3000);
        ++sent;
    }
    // Both servers have a connection, so fewer than two calls would mean the refused one was never
    // tried.
    EXPECT_GE(sent, 2);
    // Exactly one: its unique name was called once.
    EXPECT_EQ(first.received().size(), 1u);
    EXPECT_TRUE(second.received().empty());
    QDBusConnection::disconnectFromBus("dde-test-every");
}

TEST_F(DdeTest, NameIsFreeAgainWhenTheServerGoes) {
    // Outlives the server, so the same connection sees the name come and go.
    Client client;
    {
        Endpoint server("Dwrk", "Keyin");
        ASSERT_TRUE(client.serverAvailable("Dwrk", "Keyin"));
    }
    // The endpoint's destructor has released the name by the end of the block above.
    EXPECT_FALSE(client.serverAvailable("Dwrk", "Keyin"));
    Endpoint again("Dwrk", "Keyin");
    EXPECT_TRUE(again.isRegistered());
}

// The cases cover the ends of the accepted ranges (a, z, 0, 9) and characters just outside them:
// '{' follows 'z' and becomes _7b. A space becomes _20 and the underscore _5f.
TEST(DdeBusName, EveryServiceAndTopicGivesAValidBusName) {
    struct Case {
        const char* service;
        const char* topic;
        const char* expected;
    };
    const Case cases[] = {
        {"AutoCAD.r15.DDE", "System", "org.tamocad.dde.sautocad_2er15_2edde.tsystem"},
        {"Dwrk", "Keyin", "org.tamocad.dde.sdwrk.tkeyin"},
        {"a b_c", "1-x", "org.tamocad.dde.sa_20b_5fc.t1_2dx"},
        {"Zeta", "az09", "org.tamocad.dde.szeta.taz09"},
        {"{Zz}", "~", "org.tamocad.dde.s_7bzz_7d.t_7e"},
        {"", "System", ""},
        {"Dwrk", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tamo::dde::busNameFor(c.service, c.topic), c.expected) << c.service;
    // 17 + 300 + 3 characters make 320, again over 255.
    EXPECT_EQ(tamo::dde::busNameFor(std::string(300, 'x'), "t"), "");
}

// Names that form no bus name: the server is not there and says why.
TEST(DdeBusName, AServerWithoutAUsableNameSaysWhy) {
    for (const auto& [service, topic] : {std::pair<std::string, std::string>{"", "System"},
                                         std::pair<std::string, std::string>{std::string(300, 'x'), "t"}}) {
        // The constructor gives up before it connects, so this works without a bus, and the
        // destructor has no connection to close.
        Endpoint server(service, topic);
        EXPECT_FALSE(server.isRegistered());
        EXPECT_EQ(server.error(), "service and topic do not form a usable name");
    }
}

}  // namespace
