// The drawing-number register opened by several workstations at once while
// its indexes are missing: one builds them, the others wait for it, and
// every workstation gets its numbers or one clear message.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/values/appvalues.h"
#include "common/date.h"
#include "drawings/registers/zl.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

namespace {

namespace sfs = std::filesystem;
namespace dbf = tamo::dbf;
namespace gt = tamo::gui::test;
using tamo::drawings::ZL;
using tamo::drawings::ZLDATA;

// A customer-edition register of `rows` numbers in `dir` ("DWG" and
// "AUFTRAG" of row i as given) with its empty history, in a process set up
// as the program is for it.
void makeRegister(const sfs::path& dir, int rows, const std::function<std::string(int)>& number,
                  const std::function<std::string(int)>& order) {
    tamo::gui::ensureApplication();
    gt::reset();
    tamo::setDateFormat("DD.MM.YY");
    tamo::app::setZuvEditionSwitch(true);
    dbf::setDeletedHidden(true);
    dbf::Table t;
    ASSERT_TRUE(t.create((dir / "ZL.DBF").string(), ZL::registerStructure()));
    for (int i = 1; i <= rows; ++i) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DWG", number(i)));
        EXPECT_TRUE(t.putString("ID", "CAD"));
        EXPECT_TRUE(t.putString("AUFTRAG", order(i)));
        EXPECT_TRUE(t.putString("TEILBER", "001"));
    }
    ASSERT_TRUE(t.commit());
    t.close();
    dbf::Table h;
    ASSERT_TRUE(h.create((dir / "ZLHIS.DBF").string(), ZL::historyStructure()));
}

class ZlRace : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("zlrace");
        dir_ = folder_->path();
        // A register large enough that building its five indexes takes a while.
        makeRegister(
            dir_, 20000, [](int i) { return "B" + std::to_string(100000 + i); },
            [](int i) { return "A" + std::to_string(i % 97); });
    }
    void TearDown() override {
        tamo::app::setZuvEditionSwitch(false);
        folder_.reset();
    }

    // One workstation: opens the register, draws the next number of "A2"
    // and registers it, trying again when another took that number first
    // ("bereits vergeben", answered OK). Every box is answered No or OK.
    // Exit 0: a number registered and no box about the register's tables;
    // 1: no number and one such box (the clear message); 2: anything else.
    [[noreturn]] void workstation(int fd) {
        try {
            char go = 0;
            if (::read(fd, &go, 1) != 1) ::_exit(2);
            gt::reset();
            gt::setFailureHandler([](const std::string&) {});
            bool saved = false;
            {
                ZL zl(dir_.string());
                for (int attempt = 0; attempt < 50 && !saved && zl._XSIRC == 0; ++attempt) {
                    ZLDATA d;
                    d.created = tamo::Date::fromYmd(2024, 4, 1);
                    d.docType = "CAD";
                    d.number = zl.NEWDWGNR("A2");
                    d.statusInt = "1";
                    saved = !d.number.empty() && zl.SAVEDATA(true, nullptr, d);
                }
            }
            std::size_t tableBoxes = 0;
            for (const auto& b : gt::shownBoxes())
                if (b.text.find("bereits vergeben") == std::string::npos) ++tableBoxes;
            ::_exit(saved && tableBoxes == 0 ? 0 : !saved && tableBoxes == 1 ? 1 : 2);
        } catch (...) {
            ::_exit(3);
        }
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
};

TEST_F(ZlRace, WorkstationsOpeningWhileTheIndexesAreMissingAllGetTheirNumbers) {
    constexpr int kStations = 4;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const auto& e : sfs::directory_iterator(dir_))
            if (e.path().extension() == ".NTX") sfs::remove(e.path());
        int pipes[2];
        ASSERT_EQ(::pipe(pipes), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kStations; ++i) {
            const pid_t pid = tamo::testsupport::forkWithTimeLimit();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(pipes[1]);
                workstation(pipes[0]);
            }
            children.push_back(pid);
        }
        ::close(pipes[0]);
        // All start together.
        const std::string go(kStations, 'g');
        ASSERT_EQ(::write(pipes[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
        ::close(pipes[1]);
        std::vector<int> codes;
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
        }
        EXPECT_EQ(codes, std::vector<int>(kStations, 0));
    }
    // Every number registered once.
    dbf::Table t;
    ASSERT_TRUE(t.open((dir_ / "ZL.DBF").string(), dbf::Share::Shared));
    std::multiset<std::string> numbers;
    for (t.goTop(); !t.eof(); t.skip(1))
        if (t.getString("DWG", true).rfind("A2", 0) == 0) numbers.insert(t.getString("DWG", true));
    EXPECT_EQ(numbers.size(), 3u * kStations);
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
}

// A register held by another workstation: the open says so once and the
// number is refused; the next number tries again, says so again while the
// table is held, and is given once it is free. Never a number unseen.
TEST_F(ZlRace, ARegisterThatCannotBeOpenedSaysSoForEveryNumberUntilItOpens) {
    {
        ZL build(dir_.string());  // the indexes
        ASSERT_EQ(build._XSIRC, 0);
    }
    auto holder = std::make_optional<dbf::Table>();
    ASSERT_TRUE(holder->open((dir_ / "ZL.DBF").string(), dbf::Share::Exclusive));
    gt::queueAnswer(tamo::gui::IDNO);
    ZL zl(dir_.string());
    EXPECT_EQ(zl._XSIRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("ZL.DBF"), std::string::npos) << gt::shownBoxes()[0].text;
    gt::queueAnswer(tamo::gui::IDNO);
    EXPECT_EQ(zl.NEWDWGNR("A2"), "");
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    holder.reset();
    EXPECT_EQ(zl.NEWDWGNR("A2"), "A20001");
    EXPECT_EQ(zl._XSIRC, 0);
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
}

// Workstations that each change a number of their own at the same moment:
// every save takes the register's locks in one order, so none waits on
// another for ever; each ends with every change stored.
class ZlRowRace : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        folder_.emplace("zlrowrace");
        dir_ = folder_->path();
        makeRegister(dir_, 8, number, [](int) { return std::string("A1"); });
        ZL build(dir_.string());  // the indexes, before the race
        ASSERT_EQ(build._XSIRC, 0);
    }
    void TearDown() override {
        tamo::app::setZuvEditionSwitch(false);
        folder_.reset();
    }
    static std::string number(int i) { return "A1" + std::to_string(1000 + i); }
    static std::string title(int station, int save) {
        return "Station " + std::to_string(station) + " save " + std::to_string(save);
    }
    static constexpr int kSaves = 25;

    // Exit 0 when every save of the station's own number was stored. A user
    // asked to wait on (a loaded machine may keep a lock for seconds) says
    // Yes: two stations that waited on each other for ever would never end,
    // and the child's time limit says so.
    [[noreturn]] void workstation(int station, int fd, int ready) {
        try {
            gt::reset();
            gt::setFailureHandler([](const std::string&) {});
            for (int i = 0; i < 1000; ++i) gt::queueAnswer(tamo::gui::IDYES);
            bool ok = true;
            {
                ZL zl(dir_.string());
                if (zl._XSIRC != 0) ::_exit(2);
                // Every workstation has its register open before any saves.
                char go = 0;
                if (::write(ready, "r", 1) != 1 || ::read(fd, &go, 1) != 1) ::_exit(2);
                for (int i = 0; i < kSaves && ok; ++i) {
                    ZLDATA d;
                    d.number = number(station);
                    d.title = title(station, i);
                    ok = zl.SAVEDATA(false, nullptr, d);
                }
            }
            ::_exit(ok ? 0 : 1);
        } catch (...) {
            ::_exit(3);
        }
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
};

TEST_P(ZlRowRace, WorkstationsChangingTheirOwnRowsAtOnceAllEndWithEveryChangeStored) {
    const int stations = GetParam();
    int pipes[2], ready[2];
    ASSERT_EQ(::pipe(pipes), 0);
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (int i = 1; i <= stations; ++i) {
        const pid_t pid = tamo::testsupport::forkWithTimeLimit(60);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipes[1]);
            ::close(ready[0]);
            workstation(i, pipes[0], ready[1]);
        }
        children.push_back(pid);
    }
    ::close(pipes[0]);
    ::close(ready[1]);
    for (int i = 0; i < stations; ++i) {
        char r = 0;
        ASSERT_EQ(::read(ready[0], &r, 1), 1) << "a workstation could not open the register";
    }
    ::close(ready[0]);
    const std::string go(static_cast<std::size_t>(stations), 'g');
    ASSERT_EQ(::write(pipes[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    ::close(pipes[1]);
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << tamo::testsupport::childEnd(status);
    }
    // Each number holds its station's last change; the others' rows are untouched.
    dbf::Table t;
    ASSERT_TRUE(t.open((dir_ / "ZL.DBF").string(), dbf::Share::Shared));
    int rows = 0;
    for (t.goTop(); !t.eof(); t.skip(1), ++rows) {
        const std::string dwg = t.getString("DWG", true);
        const int station = std::stoi(dwg.substr(2)) - 1000;
        EXPECT_EQ(t.getString("TITEL", true), station <= stations ? title(station, kSaves - 1) : std::string()) << dwg;
    }
    EXPECT_EQ(rows, 8);
}

INSTANTIATE_TEST_SUITE_P(Stations, ZlRowRace, ::testing::Values(2, 4, 8));

}  // namespace
