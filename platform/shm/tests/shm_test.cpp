#include "platform/shm/shm.h"
#include "testsupport/forklimit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string uniqueName() { return "tamoShmTest" + std::to_string(::getpid()); }

TEST(Shm, CreateOpenJoinAndLiveness) {
    const std::string name = uniqueName();
    tamo::shm::Block missing;
    EXPECT_EQ(missing.open(name), ENOENT);
    EXPECT_FALSE(missing.isOpen());

    tamo::shm::Block creator;
    ASSERT_EQ(creator.create(name, 4096, true), 0);
    EXPECT_TRUE(creator.isCreator());
    struct stat st;
    const int fd = ::shm_open(tamo::shm::systemName(name).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fstat(fd, &st), 0);
    ::close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    tamo::shm::Block other;
    EXPECT_EQ(other.create(name, 4096, true), EEXIST);
    EXPECT_EQ(other.create(name, 16, false), 0);  // joins, with the creator's size
    EXPECT_FALSE(other.isCreator());
    EXPECT_EQ(other.size(), 4096u);
    std::memcpy(creator.data() + 8, "abc", 3);
    EXPECT_EQ(std::memcmp(other.data() + 8, "abc", 3), 0);
    EXPECT_TRUE(other.creatorAlive());

    creator.close();  // a creator that closes takes the name with it
    EXPECT_FALSE(other.creatorAlive());
    tamo::shm::Block none;
    EXPECT_EQ(none.open(name), ENOENT);
    other.close();
}

TEST(Shm, ABlockLeftBehindIsStaleAndStartedOver) {
    const std::string name = uniqueName() + "s";
    const pid_t child = tamo::testsupport::forkWithTimeLimit();
    if (child == 0) {
        tamo::shm::Block b;
        _exit(b.create(name, 64, true) == 0 ? 0 : 1);  // ends without closing
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    tamo::shm::Block left;
    ASSERT_EQ(left.open(name), 0);
    EXPECT_FALSE(left.creatorAlive());
    tamo::shm::Block again;
    ASSERT_EQ(again.create(name, 128, true), 0);
    EXPECT_EQ(again.size(), 128u);
}

TEST(Shm, ABlockOfAnotherUserIsNotThere) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a block to another user";
    const std::string name = uniqueName() + "u";
    const std::string sys = tamo::shm::systemName(name);
    const int fd = ::shm_open(sys.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 64), 0);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    ::close(fd);
    tamo::shm::Block b;
    EXPECT_EQ(b.open(name), ENOENT);
    EXPECT_NE(b.create(name, 64, false), 0);
    EXPECT_FALSE(b.isOpen());
    ::shm_unlink(sys.c_str());
}

TEST(Shm, NamesArePerUser) {
    EXPECT_EQ(tamo::shm::systemName("LuxomaTest"), "/LuxomaTest." + std::to_string(::geteuid()));
    ::setenv("TAMO_SHM_NAMESPACE", "run7", 1);
    EXPECT_EQ(tamo::shm::systemName("LuxomaTest"), "/LuxomaTest." + std::to_string(::geteuid()) + ".run7");
    ::unsetenv("TAMO_SHM_NAMESPACE");
}

}  // namespace
