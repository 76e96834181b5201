// The README's worked D-Bus example, run as a user pastes it: its shell
// lines against the running demo program on the run's private bus, and what
// they print against the answer the README gives.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/fs.h"
#include "tests/program/harness.h"
#include "testsupport/runprogram.h"

namespace tamo::harness {
namespace {

// The body of the first fenced block of `kind` after `heading`; empty when
// there is none.
std::string fencedBlock(const std::string& text, const std::string& heading, const std::string& kind) {
    const auto at = text.find(heading);
    if (at == std::string::npos) return {};
    const std::string open = "\n```" + kind + "\n";
    const auto start = text.find(open, at);
    if (start == std::string::npos) return {};
    const auto body = start + open.size();
    const auto end = text.find("\n```", body);
    if (end == std::string::npos) return {};
    return text.substr(body, end - body + 1);
}

TEST(ProgramDbusExample, TheReadmeExampleAnswersAsTheReadmeSays) {
    const auto readme = fs::readFile(std::string(TAMO_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme.has_value());
    const std::string heading = "## Driving the program over D-Bus";
    const std::string commands = fencedBlock(*readme, heading, "sh");
    const std::string answer = fencedBlock(*readme, heading, "text");
    ASSERT_NE(commands.find("gdbus call"), std::string::npos) << commands;
    ASSERT_FALSE(answer.empty());

    Program p("dbusexample");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The demo's answer script closes the drawing manager.
    p.setScript("dialog DWGXMANDIALOG\n  show LVDWGS\n  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    const std::map<std::string, std::string> env = {
        {"PATH", "/usr/bin:/bin"},   {"HOME", p.layout().home()}, {"DBUS_SESSION_BUS_ADDRESS", p.busAddress()},
        {"TEMP", p.layout().temp()}, {"DEMO", p.layout().root},
    };
    const auto r = testsupport::runProgram("/bin/bash", {"-euc", commands}, env, p.layout().root);
    EXPECT_EQ(r.status, 0) << r.err << dump(p);
    EXPECT_EQ(r.out, answer) << r.err << dump(p);
    // The service ran: the drawing manager was shown and closed.
    EXPECT_EQ(classes(p), std::vector<std::string>{"DWGXMANDIALOG"}) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
