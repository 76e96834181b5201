// The time limit of a test's child process: a child that hangs ends, and its
// parent's wait says so.
#include "testsupport/forklimit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(ForkWithTimeLimit, AHangingChildEndsAndIsReportedAsHung) {
    const pid_t pid = tamo::testsupport::forkWithTimeLimit(1);
    if (pid == 0) {
        ::pause();  // waits for a signal that only the limit sends
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM);
    EXPECT_EQ(tamo::testsupport::childEnd(status), "ended by its time limit: it hung");
}

TEST(ForkWithTimeLimit, AChildThatEndsInTimeIsReportedByItsExit) {
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) ::_exit(3);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(tamo::testsupport::childEnd(status), "exit 3");
}

}  // namespace
