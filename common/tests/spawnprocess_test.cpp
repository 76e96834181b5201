/*
 * Starts real child processes through SPAWNPROCESS and checks what they leave behind. The
 * constructor already tries to start the program, so most tests look at SPAWNEDOK first, then call
 * WAITUNTILFINISHED and only then read the files the child wrote. Those files have relative names,
 * which ties them to the start folder passed in. The shell commands need a POSIX sh.
 */
#include "common/spawnprocess.h"

#include <gtest/gtest.h>

#include "testsupport/testsupport.h"

#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using tamo::common::SPAWNPROCESS;
using tamo::testsupport::readAll;

namespace {

class SpawnProcessTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, and dir_ copies its path from
    // tmp_, so tmp_ has to stay first.
    tamo::testsupport::TempFolder tmp_{"tamo-spawn"};

    // A small script that writes its arguments, one a line, to args.txt.
    fs::path writeArgsScript() {
        fs::path script = dir_ / "show args.sh";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    const fs::path dir_ = tmp_.path();
};

}  // namespace

TEST_F(SpawnProcessTest, EmptyProgramFileRunsTheTrimmedCommandLine) {
    SPAWNPROCESS p("", "  sh -c \"echo hi > out.txt\"  ", std::nullopt, dir_.string());
    EXPECT_TRUE(p.SPAWNEDOK());
    // The stored arguments gain one leading blank and are not trimmed: two blanks in front become
    // three. Trimming only affects what is run.
    EXPECT_EQ(p._XCARGUMENTS, "   sh -c \"echo hi > out.txt\"  ");
    EXPECT_EQ(p.DWPROCESSID(), static_cast<std::uint32_t>(p.HPROCESSHANDLE()));
    p.WAITUNTILFINISHED();
    EXPECT_FALSE(p.ISSTILLACTIVE());
    EXPECT_EQ(readAll(dir_ / "out.txt"), "hi\n");
}

TEST_F(SpawnProcessTest, ProgramFileGetsTheArgumentWords) {
    fs::path script = writeArgsScript();  // a blank in its name: the program file is not split
    SPAWNPROCESS p(script.string(), "-a \"b c\"", std::nullopt, dir_.string());
    ASSERT_TRUE(p.SPAWNEDOK()) << p.DWLASTERRCODE;
    EXPECT_EQ(p._XCARGUMENTS, " -a \"b c\"");
    p.WAITUNTILFINISHED();
    // The quotes hold "b c" together as one argument and are not passed on, so the script sees two
    // arguments.
    EXPECT_EQ(readAll(dir_ / "args.txt"), "-a\nb c\n");
}

TEST_F(SpawnProcessTest, ArgumentsGivenOrMissing) {
    SPAWNPROCESS none;
    EXPECT_EQ(none._XCARGUMENTS, "");
    EXPECT_EQ(none._XSISHOWSTATE, 1);
    SPAWNPROCESS empty("", "");
    // An argument string that is given but empty still gets its leading blank, while a missing one
    // stays empty.
    EXPECT_EQ(empty._XCARGUMENTS, " ");
    SPAWNPROCESS shown("", std::nullopt, 3);
    EXPECT_EQ(shown._XSISHOWSTATE, 3);
}

TEST_F(SpawnProcessTest, BlanksOnlyStartNothing) {
    SPAWNPROCESS p("   ", "   ");
    EXPECT_FALSE(p.SPAWNEDOK());
    // Error code 0 together with SPAWNEDOK false means that no start was tried, unlike the ENOENT
    // of a failed one.
    EXPECT_EQ(p.DWLASTERRCODE, 0u);
    EXPECT_EQ(p.DWPROCESSID(), 0u);
}

TEST_F(SpawnProcessTest, FailedStartKeepsTheObjectUnstarted) {
    SPAWNPROCESS p((dir_ / "missing-program").string(), "-x");
    EXPECT_FALSE(p.SPAWNEDOK());
    EXPECT_EQ(p.DWLASTERRCODE, static_cast<std::uint32_t>(ENOENT));
    // Nothing reported an end, so it counts as active; the rest has no effect.
    EXPECT_TRUE(p.ISSTILLACTIVE());
    p.KILLPROCESS();
    p.ENDPROCESS();
    p.WAITUNTILFINISHED();
    EXPECT_FALSE(p.SPAWNEDOK());

    // The start can be repeated once the program is there.
    fs::path script = writeArgsScript();
    // Only the program and folder are replaced; the arguments are still those given to the
    // constructor, hence "-x" in the output.
    p._XCPROGRAMFILE = script.string();
    p._XCSTARTFOLDER = dir_.string();
    EXPECT_TRUE(p.INITIATE());
    EXPECT_TRUE(p.SPAWNEDOK());
    p.WAITUNTILFINISHED();
    EXPECT_EQ(readAll(dir_ / "args.txt"), "-x\n");
}

TEST_F(SpawnProcessTest, EndProcessSendsSigtermWithoutWaiting) {
    fs::path marker = dir_ / "terminated";
    // The trap is set before the ready file appears, so that file tells the test that SIGTERM will
    // be caught. The short sleeps matter because a shell runs its trap only after the current
    // foreground command ends.
    std::string cmd = "trap 'echo term > terminated; exit 0' TERM; : > ready; while :; do sleep 0.02; done";
    SPAWNPROCESS p("sh", "-c \"" + cmd + "\"", std::nullopt, dir_.string());
    ASSERT_TRUE(p.SPAWNEDOK());
    // Without this wait the signal could arrive before the trap is set and end the shell with no
    // marker written. The limit of 5 seconds keeps a failed start from hanging the test.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(dir_ / "ready") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(p.ISSTILLACTIVE());
    p.ENDPROCESS();
    // ENDPROCESS returns at once, so the marker may be read only after this wait.
    p.WAITUNTILFINISHED();
    EXPECT_FALSE(p.ISSTILLACTIVE());
    EXPECT_EQ(readAll(marker), "term\n");
}

TEST_F(SpawnProcessTest, KillProcessEndsAStubbornProcess) {
    // An ignored signal stays ignored across exec, so the sleep does not react to SIGTERM either,
    // and only a stronger end comes before its 30 seconds are over.
    SPAWNPROCESS p("sh", "-c \"trap '' TERM; exec sleep 30\"");
    ASSERT_TRUE(p.SPAWNEDOK());
    p.KILLPROCESS();
    p.WAITUNTILFINISHED();
    EXPECT_FALSE(p.ISSTILLACTIVE());
}
