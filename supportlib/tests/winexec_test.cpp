#include "ox_c2.h"

#include "platform/gui/messagebox.h"
#include "supportlib/tests/nomemory.h"
#include "supportlib/tests/support.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace driver = tamo::gui::test;

class WinExecTest : public oxtest::LibraryTest {
protected:
    static bool appears(const std::string& file) {
        for (int i = 0; i < 200; ++i) {
            if (std::filesystem::exists(file)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(WinExecTest, ShowsTheCommandLineThenStartsIt) {
    const std::string target = path("made by child");
    const std::string line = "touch \"" + target + "\"";
    driver::queueAnswer(tamo::gui::IDOK);
    EXPECT_GT(oxWinExec(line.c_str(), 1), 31);
    ASSERT_EQ(driver::shownBoxes().size(), 1u);
    EXPECT_EQ(driver::shownBoxes()[0].text, line);
    EXPECT_EQ(driver::shownBoxes()[0].caption, "Info");
    EXPECT_EQ(driver::shownBoxes()[0].flags & 0xF0, tamo::gui::MB_ICONINFORMATION);
    // one argument with a blank in it, not two
    EXPECT_TRUE(appears(target));
    EXPECT_FALSE(std::filesystem::exists(path("made")));
}

// Quoted arguments followed by others: each quote pair groups one argument,
// and a doubled quote inside quotes is one quote character.
TEST_F(WinExecTest, QuotedArgumentsFollowedByOthersStayApart) {
    const std::string first = path("a b"), second = path("c"), third = path("say \"hi\"");
    const std::string line = "touch \"" + first + "\" \"" + second + "\" \"" + path("say \"\"hi\"\"") + "\"";
    driver::queueAnswer(tamo::gui::IDOK);
    EXPECT_GT(oxWinExec(line.c_str(), 1), 31);
    EXPECT_TRUE(appears(first));
    EXPECT_TRUE(appears(second));
    EXPECT_TRUE(appears(third));
}

// A backslash before a quote makes the quote part of the argument.
TEST_F(WinExecTest, BackslashedQuoteIsPartOfTheArgument) {
    const std::string line = "touch \"" + path("say \\\"hi\\\"") + "\"";
    driver::queueAnswer(tamo::gui::IDOK);
    EXPECT_GT(oxWinExec(line.c_str(), 1), 31);
    EXPECT_TRUE(appears(path("say \"hi\"")));
    EXPECT_FALSE(std::filesystem::exists(path("say hi")));
}

// A run of blanks and tabs separates two arguments once: no empty argument
// between them (a copy with one would see three names and fail).
TEST_F(WinExecTest, ARunOfBlanksSeparatesOnce) {
    const std::string source = path("source"), target = path("target");
    std::ofstream(source) << "x";
    const std::string line = "cp  \"" + source + "\" \t \"" + target + "\"";
    driver::queueAnswer(tamo::gui::IDOK);
    EXPECT_GT(oxWinExec(line.c_str(), 1), 31);
    EXPECT_TRUE(appears(target));
}

// An empty first argument is passed on as it is: the program starts.
TEST_F(WinExecTest, EmptyFirstArgumentStillStartsTheProgram) {
    const std::string target = path("made");
    const std::string line = "touch \"\" \"" + target + "\"";
    driver::queueAnswer(tamo::gui::IDOK);
    EXPECT_GT(oxWinExec(line.c_str(), 1), 31);
    EXPECT_TRUE(appears(target));
}

TEST_F(WinExecTest, NoShellSeesTheCommandLine) {
    const std::string marker = path("injected");
    const std::string line = "true hello; touch " + marker;
    driver::queueAnswer(tamo::gui::IDOK);
    EXPECT_GT(oxWinExec(line.c_str(), 1), 31);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(WinExecTest, CommandThatCannotStartStillShowsTheBox) {
    struct Case {
        std::string line;
    };
    const Case cases[] = {{path("no-such-program") + " arg"}, {""}, {path("notadir") + "/x"}, {"\"\" arg"}};
    std::ofstream(path("notadir")) << "file";
    for (const auto& c : cases) {
        driver::reset();
        driver::queueAnswer(tamo::gui::IDOK);
        EXPECT_LT(oxWinExec(c.line.c_str(), 1), 32) << c.line;
        ASSERT_EQ(driver::shownBoxes().size(), 1u) << c.line;
        EXPECT_EQ(driver::shownBoxes()[0].text, c.line);
    }
    driver::reset();
    driver::queueAnswer(tamo::gui::IDOK);
    EXPECT_LT(oxWinExec(nullptr, 1), 32);
}

// A start that fails for a reason the old call had no code of its own for
// (a name too long, a loop of links) answers 0, its "out of memory or
// resources".
TEST_F(WinExecTest, OtherFailuresToStartAnswerZero) {
    std::filesystem::create_symlink(path("loop2"), path("loop1"));
    std::filesystem::create_symlink(path("loop1"), path("loop2"));
    for (const std::string& program : {path(std::string(300, 'x')), path("loop1")}) {
        driver::reset();
        driver::queueAnswer(tamo::gui::IDOK);
        EXPECT_EQ(oxWinExec((program + " arg").c_str(), 1), 0) << program;
    }
}

TEST_F(WinExecTest, StartWithoutMemoryAnswersOutOfMemory) {
    const std::string target = path("never made");
    const std::string line = "touch \"" + target + "\"";
    int32_t rc = 99;
    {
        oxtest::NoMemory none;
        rc = oxWinExec(line.c_str(), 1);
    }
    // the old call's "out of memory", not an error code of its own
    EXPECT_EQ(rc, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
