/*
 * Runs the exported DDE calls against Endpoint servers created in the test itself, and checks both
 * the results and the bytes each server received. The suite shares one private bus, while each
 * test makes its own servers and calls oxDDEStart before it connects. The library keeps the
 * current conversation between calls, so the tests walk through start, connect, command,
 * disconnect and stop, and also leave that order on purpose to see the failure results.
 */
#include "ox_c2.h"

#include "platform/automation/privatebus.h"
#include "platform/dde/dde.h"
#include "supportlib/tests/nomemory.h"
#include "supportlib/tests/support.h"

#include <cstdlib>
#include <memory>

namespace {

class DdeLibraryTest : public oxtest::LibraryTest {
protected:
    static void SetUpTestSuite() { bus_ = std::make_unique<tamo::automation::PrivateBus>(true); }
    static void TearDownTestSuite() { bus_.reset(); }
    void SetUp() override {
        LibraryTest::SetUp();
        // Checked before each test, so a bus that did not start is reported with its own error
        // instead of as a failed connect.
        ASSERT_TRUE(bus_->running()) << bus_->error();
    }
    void TearDown() override {
        // Keeps an instance or conversation from reaching the next test. The result is ignored
        // because a test may have stopped already, which makes this call return 0.
        oxDDEStop();
        LibraryTest::TearDown();
    }
    static std::unique_ptr<tamo::automation::PrivateBus> bus_;
};
std::unique_ptr<tamo::automation::PrivateBus> DdeLibraryTest::bus_;

TEST_F(DdeLibraryTest, CommandArrivesWithServiceTopicAndBytes) {
    tamo::dde::Endpoint cad("AutoCAD.r15.DDE", "System");
    ASSERT_TRUE(cad.isRegistered()) << cad.error();
    ASSERT_EQ(oxDDEStart(), 0);
    ASSERT_NE(oxDDENew("AutoCAD.r15.DDE", "System"), 0u);
    EXPECT_EQ(oxDDE("[(command \"_ZOOM\" \"_E\")]"), 0);
    EXPECT_EQ(oxDDE(""), 0);
    ASSERT_EQ(cad.received().size(), 2u);
    EXPECT_EQ(cad.received()[0].service, "AutoCAD.r15.DDE");
    EXPECT_EQ(cad.received()[0].topic, "System");
    // The zero is appended as a character because the conversion from the literal stops before its
    // own terminator.
    EXPECT_EQ(cad.received()[0].data, std::string("[(command \"_ZOOM\" \"_E\")]") + '\0');
    // an empty command is the terminating zero alone
    EXPECT_EQ(cad.received()[1].data, std::string(1, '\0'));
    EXPECT_NE(oxDDEDelete(), 0);
    EXPECT_NE(oxDDEStop(), 0);
}

TEST_F(DdeLibraryTest, TextGoesOutAsCp1252) {
    tamo::dde::Endpoint keyin("Dwrk", "Keyin");
    ASSERT_EQ(oxDDEStart(), 0);
    ASSERT_NE(oxDDENew("Dwrk", "Keyin"), 0u);
    EXPECT_EQ(oxDDE("Maß €"), 0);
    ASSERT_EQ(keyin.received().size(), 1u);
    // The length is given because the text ends in a zero that must be compared too: M, a, DF,
    // blank, 80 and 00 make 6 bytes, with one byte each for ß and €.
    EXPECT_EQ(keyin.received()[0].data, std::string("Ma\xDF \x80\0", 6));
}

TEST_F(DdeLibraryTest, NoConversationMeansFailure) {
    ASSERT_EQ(oxDDEStart(), 0);
    EXPECT_EQ(oxDDE("x"), -1) << "before any connect";
    EXPECT_EQ(oxDDENew("Dwrk", "Keyin"), 0u) << "no server";
    EXPECT_EQ(oxDDE("x"), -1) << "after a connect that failed";
    EXPECT_EQ(oxDDEDelete(), 0);
}

TEST_F(DdeLibraryTest, SecondConnectReplacesTheFirst) {
    tamo::dde::Endpoint first("AutoCAD.r15.DDE", "System");
    tamo::dde::Endpoint second("Dwrk", "Keyin");
    ASSERT_EQ(oxDDEStart(), 0);
    const OXHCONV a = oxDDENew("AutoCAD.r15.DDE", "System");
    const OXHCONV b = oxDDENew("Dwrk", "Keyin");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(oxDDE("to the second"), 0);
    EXPECT_TRUE(first.received().empty());
    ASSERT_EQ(second.received().size(), 1u);
    // a failed connect leaves no conversation either
    EXPECT_EQ(oxDDENew("Nobody", "Home"), 0u);
    // The earlier conversation with the second server is not taken up again: the command fails and
    // that server's count stays at 1.
    EXPECT_EQ(oxDDE("lost"), -1);
    EXPECT_EQ(second.received().size(), 1u);
}

TEST_F(DdeLibraryTest, DisconnectedOrRefusedOrStoppedFails) {
    tamo::dde::Endpoint server("Dwrk", "Keyin");
    ASSERT_EQ(oxDDEStart(), 0);
    ASSERT_NE(oxDDENew("Dwrk", "Keyin"), 0u);
    // A handler that returns false makes the server refuse the command, which the client sees as
    // -1.
    server.setHandler([](const tamo::dde::Execute&) { return false; });
    EXPECT_EQ(oxDDE("refused"), -1);
    EXPECT_NE(oxDDEDelete(), 0);
    EXPECT_EQ(oxDDE("after delete"), -1);
    // The refused command was still delivered and counts as the one entry; the command after the
    // disconnect never arrived.
    EXPECT_EQ(server.received().size(), 1u);
    ASSERT_NE(oxDDENew("Dwrk", "Keyin"), 0u);
    EXPECT_NE(oxDDEStop(), 0);
    EXPECT_EQ(oxDDE("after stop"), -1);
    EXPECT_EQ(oxDDEDelete(), 0) << "the stop ended the conversation";
    EXPECT_EQ(oxDDEStop(), 0) << "stopped already";
    EXPECT_EQ(oxDDENew("Dwrk", "Keyin"), 0u) << "no instance";
}

TEST_F(DdeLibraryTest, StartWithoutABusReportsAnError) {
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path("no-bus")).c_str(), 1);
    EXPECT_NE(oxDDEStart(), 0);
    EXPECT_EQ(oxDDENew("Dwrk", "Keyin"), 0u);
    EXPECT_EQ(oxDDE("x"), -1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // With the address restored the start succeeds, so an earlier failure does not block a later
    // try.
    EXPECT_EQ(oxDDEStart(), 0);
}

TEST_F(DdeLibraryTest, NullTextsDoNotCrash) {
    tamo::dde::Endpoint server("Dwrk", "Keyin");
    ASSERT_EQ(oxDDEStart(), 0);
    EXPECT_EQ(oxDDENew(nullptr, "Keyin"), 0u);
    ASSERT_NE(oxDDENew("Dwrk", "Keyin"), 0u);
    // A null command goes out like an empty one, as the zero byte alone, whereas a null service
    // gives no conversation.
    EXPECT_EQ(oxDDE(nullptr), 0);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].data, std::string(1, '\0'));
}

TEST_F(DdeLibraryTest, ConnectWithoutMemoryIsNoConversation) {
    tamo::dde::Endpoint server("Dwrk", "Keyin");
    ASSERT_EQ(oxDDEStart(), 0);
    // Starts as non-zero so that the 0 expected below can only come from the call.
    OXHCONV handle = 1;
    {
        // The block holds just the call under test: the checks after it may allocate and need
        // memory back.
        oxtest::NoMemory none;
        handle = oxDDENew("Dwrk", "Keyin");
    }
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(oxDDE("x"), -1);
    EXPECT_TRUE(server.received().empty());
}

}  // namespace
