#include "platform/shm/shm.h"
#include "testsupport/forklimit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

// The system's shm_open behind a fake: armed, it answers for a number of
// rounds as for a name that another creator holds and gives up again at
// once (the exclusive create finds it, the open after it finds it gone), and
// records the flags of every call.
namespace fakeshm {
int rounds = 0;
bool recording = false;
std::vector<int> flags;
}  // namespace fakeshm

extern "C" int shm_open(const char* name, int oflag, mode_t mode) {
    using Real = int (*)(const char*, int, mode_t);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "shm_open"));
    if (fakeshm::recording) fakeshm::flags.push_back(oflag);
    if (fakeshm::rounds > 0) {
        if ((oflag & O_EXCL) == 0) --fakeshm::rounds;
        errno = (oflag & O_EXCL) != 0 ? EEXIST : ENOENT;
        return -1;
    }
    return real(name, oflag, mode);
}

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

// The block is for every process of the user, whatever the creator's umask
// would leave of its mode.
TEST(Shm, ABlockIsReadAndWrittenByTheUserWhateverTheUmask) {
    const std::string name = uniqueName() + "m";
    const mode_t old = ::umask(0277);
    tamo::shm::Block creator;
    const int created = creator.create(name, 64, true);
    ::umask(old);
    ASSERT_EQ(created, 0);
    struct stat st;
    const int fd = ::shm_open(tamo::shm::systemName(name).c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fstat(fd, &st), 0);
    ::close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A name that another creator takes and gives up again each time is tried
// three times, then given up as taken.
TEST(Shm, ANameTakenAndGivenUpAgainIsTriedThreeTimes) {
    const struct {
        int rounds;
        int answer;
    } cases[] = {{2, 0}, {3, EEXIST}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounds);
        const std::string name = uniqueName() + "t" + std::to_string(c.rounds);
        fakeshm::flags.clear();
        fakeshm::rounds = c.rounds;
        fakeshm::recording = true;
        tamo::shm::Block b;
        const int answer = b.create(name, 64, true);
        fakeshm::recording = false;
        fakeshm::rounds = 0;
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(b.isOpen(), c.answer == 0);
        int exclusive = 0;
        for (int f : fakeshm::flags) exclusive += (f & O_EXCL) != 0;
        EXPECT_EQ(exclusive, 3);
    }
}

// Only the creator takes the name with it: a reader or a joiner that closes
// leaves the block to the others, also one that created the name before.
TEST(Shm, AReaderOrJoinerClosingLeavesTheName) {
    const std::string name = uniqueName() + "r";
    tamo::shm::Block reader, joiner;
    ASSERT_EQ(reader.create(name, 64, true), 0);
    ASSERT_EQ(joiner.create(name + "j", 64, true), 0);
    reader.close();
    joiner.close();
    tamo::shm::Block creator, creatorJ;
    ASSERT_EQ(creator.create(name, 64, true), 0);
    ASSERT_EQ(creatorJ.create(name + "j", 64, true), 0);
    ASSERT_EQ(reader.open(name), 0);
    ASSERT_EQ(joiner.create(name + "j", 64, false), 0);
    ASSERT_FALSE(joiner.isCreator());
    reader.close();
    joiner.close();
    for (const std::string& n : {name, name + "j"}) {
        tamo::shm::Block late;
        EXPECT_EQ(late.open(n), 0) << n << ": a closing reader removed the creator's name";
        EXPECT_TRUE(late.creatorAlive()) << n;
    }
}

TEST(Shm, ABlockOfOneByte) {
    const std::string name = uniqueName() + "1";
    tamo::shm::Block creator, reader;
    ASSERT_EQ(creator.create(name, 1, true), 0);
    EXPECT_EQ(creator.size(), 1u);
    ASSERT_EQ(reader.open(name), 0);
    EXPECT_EQ(reader.size(), 1u);
    creator.data()[0] = 7;
    EXPECT_EQ(reader.data()[0], 7);
}

// A closed block is closed for good: closed again (or destroyed) it leaves
// the descriptor its number went to alone.
TEST(Shm, ClosingTwiceClosesNothingElse) {
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    ::close(probe);  // the number the block gets
    tamo::shm::Block b;
    ASSERT_EQ(b.create(uniqueName() + "c", 64, true), 0);
    b.close();
    const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(other, probe);
    b.close();
    EXPECT_NE(::fcntl(other, F_GETFD), -1) << "the block closed another file";
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_FALSE(b.creatorAlive());
    ::close(other);
}

// Standard input put back as it was when the test ends.
struct StdinBack {
    int saved = ::fcntl(0, F_DUPFD_CLOEXEC, 3);  // -1: there was none
    ~StdinBack() {
        if (saved < 0) return;
        (void)::dup2(saved, 0);
        ::close(saved);
    }
};

bool zeroFree() { return ::fcntl(0, F_GETFD) == -1; }

// A program started without standard input gets descriptor 0 for the first
// block it opens: that block is used, closed and watched as any other.
TEST(Shm, BlocksOnDescriptorZero) {
    const std::string first = uniqueName() + "z", second = uniqueName() + "y";
    tamo::shm::Block elsewhere;  // a creator on a descriptor of its own
    ASSERT_EQ(elsewhere.create(second, 64, true), 0);
    StdinBack stdinBack;
    ::close(0);
    {
        tamo::shm::Block creator, watcher;
        ASSERT_EQ(creator.create(first, 64, true), 0);
        ASSERT_FALSE(zeroFree());
        ASSERT_EQ(watcher.open(first), 0);
        EXPECT_TRUE(watcher.creatorAlive());
        creator.close();
        EXPECT_TRUE(zeroFree()) << "the creator's block stayed open";
        tamo::shm::Block late;
        EXPECT_EQ(late.open(first), ENOENT) << "the closed creator's name stayed";
        EXPECT_FALSE(watcher.creatorAlive()) << "the creator's lock outlived its block";
    }
    ASSERT_TRUE(zeroFree());
    {
        tamo::shm::Block reader;
        std::memcpy(elsewhere.data(), "seen", 4);
        ASSERT_EQ(reader.open(second), 0);
        ASSERT_TRUE(reader.isOpen());
        ASSERT_NE(reader.data(), nullptr);
        EXPECT_EQ(std::memcmp(reader.data(), "seen", 4), 0);
        reader.close();
        EXPECT_TRUE(zeroFree()) << "the opened block stayed open";
    }
    {
        tamo::shm::Block joiner;
        ASSERT_EQ(joiner.create(second, 64, false), 0);
        EXPECT_FALSE(joiner.isCreator());
        EXPECT_TRUE(joiner.creatorAlive());
        joiner.close();
        EXPECT_TRUE(zeroFree()) << "a descriptor of the join was left open";
    }
}

// A creator that closes after standard input went looks its name up on
// descriptor 0, and still removes it and leaves nothing open.
TEST(Shm, ACreatorClosingWithoutStandardInputRemovesItsName) {
    const std::string name = uniqueName() + "x";
    tamo::shm::Block creator;
    ASSERT_EQ(creator.create(name, 64, true), 0);
    StdinBack stdinBack;
    ::close(0);
    creator.close();
    EXPECT_TRUE(zeroFree()) << "the look-up of the name stayed open";
    tamo::shm::Block late;
    EXPECT_EQ(late.open(name), ENOENT) << "the closed creator's name stayed";
}

// A block created again in place of the one it held lets the old one go:
// its name is removed and a creator's lock is not kept.
TEST(Shm, CreatingAgainClosesTheBlockHeldBefore) {
    const std::string first = uniqueName() + "o", second = uniqueName() + "p";
    tamo::shm::Block b, watcher;
    ASSERT_EQ(b.create(first, 64, true), 0);
    ASSERT_EQ(watcher.open(first), 0);
    ASSERT_EQ(b.create(second, 128, true), 0);
    EXPECT_EQ(b.size(), 128u);
    EXPECT_FALSE(watcher.creatorAlive()) << "the first block's lock was kept";
    tamo::shm::Block late;
    EXPECT_EQ(late.open(first), ENOENT) << "the first block's name stayed";
    // A refused creation leaves nothing held either.
    EXPECT_EQ(b.create(first, 0, true), EINVAL);
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(late.open(second), ENOENT);
}

// Opening another block lets the one held go, as creating does; an open
// that fails leaves nothing held.
TEST(Shm, OpeningAnotherBlockClosesTheBlockHeldBefore) {
    const std::string first = uniqueName() + "q", second = uniqueName() + "s";
    tamo::shm::Block b, watcher, other;
    ASSERT_EQ(b.create(first, 64, true), 0);
    ASSERT_EQ(watcher.open(first), 0);
    ASSERT_EQ(other.create(second, 128, true), 0);
    ASSERT_EQ(b.open(second), 0);
    EXPECT_EQ(b.size(), 128u);
    EXPECT_FALSE(b.isCreator());
    EXPECT_FALSE(watcher.creatorAlive()) << "the first block's lock was kept";
    tamo::shm::Block late;
    EXPECT_EQ(late.open(first), ENOENT) << "the first block's name stayed";
    EXPECT_EQ(b.open(first), ENOENT);
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(b.size(), 0u);
}

// A name that never names a block (here a folder of the same name) is
// tried a few times and answered with EEXIST, not waited on for ever.
TEST(Shm, ANameThatCannotBeOpenedEndsTheCreation) {
    const std::string name = uniqueName() + "d";
    const std::string path = "/dev/shm" + tamo::shm::systemName(name);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << std::strerror(errno);
    const pid_t child = tamo::testsupport::forkWithTimeLimit(20);
    if (child == 0) {
        tamo::shm::Block b;
        _exit(b.create(name, 64, false) == EEXIST && !b.isOpen() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::rmdir(path.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tamo::testsupport::childEnd(status);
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

namespace {

// A creator whose name was taken over by a later block (its own removed
// meanwhile) leaves the later block's name alone when it closes.
TEST(Shm, ClosingLeavesANameThatNamesAnotherBlock) {
    const std::string name = uniqueName() + "t";
    tamo::shm::Block first;
    ASSERT_EQ(first.create(name, 64, true), 0);
    ASSERT_EQ(::shm_unlink(tamo::shm::systemName(name).c_str()), 0);
    tamo::shm::Block second;
    ASSERT_EQ(second.create(name, 64, true), 0);
    ASSERT_TRUE(second.isCreator());
    first.close();
    tamo::shm::Block reader;
    ASSERT_EQ(reader.open(name), 0) << "the later block's name went with the first";
    EXPECT_TRUE(reader.creatorAlive());
    second.data()[3] = 9;
    EXPECT_EQ(reader.data()[3], 9);
}

}  // namespace
