// The hand-off of a task to the project planner, with a fake planner object
// that records its properties and calls: the exchange section of "KX.INI",
// the project's copy of the template, and the planner that is not there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "data/tests/projects_testenv.h"
#include "platform/automation/objects.h"
#include "platform/profile/profile.h"
#include "results/output/exportmsp.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;

namespace {

// The record belongs to the fixture and outlives the fakes, which only hold a reference to it, so
// the calls can still be checked once EXPORTMSP has let its planner go.
struct PlannerFakeRecord {
    std::vector<std::string> calls;
    int created = 0;
};

struct PlannerFake : automation::Dispatch {
    explicit PlannerFake(PlannerFakeRecord& r) : record(r) {}
    automation::Value get(const std::string&) override { return {}; }
    // Properties land in the same list as method calls, as "Visible=true", so one comparison
    // covers the order of both.
    bool put(const std::string& property, const automation::Value& value) override {
        record.calls.push_back(property + "=" + automation::toText(value));
        return true;
    }
    automation::Value call(const std::string& method, const automation::Values& args) override {
        // Takes down the first argument alone: further ones leave no trace, and a call without
        // arguments reads "Name()".
        record.calls.push_back(method + "(" + (args.empty() ? std::string() : automation::toText(args[0])) + ")");
        return {};
    }
    automation::DispatchPtr member(const std::string&, const automation::Values&) override { return nullptr; }
    PlannerFakeRecord& record;
};

class PlannerHandoffEnv : public projects_test::ProjectsEnv {
protected:
    void SetUp() override {
        ProjectsEnv::SetUp();
        proj = projects / "Demo";
        projects_test::stdfs::create_directories(proj);
        app::setCurrentProjectDirectory(proj.string());
        profileDir = app::appObject()->CPROF();
        projects_test::stdfs::create_directories(profileDir);
        testsupport::writeAll(profileDir / "KXPROJECT.MPP", "template");
    }
    void TearDown() override {
        // The factory captures the fixture through this, so it has to be replaced before the
        // fixture is gone; a later creation would otherwise reach a destroyed object.
        automation::registerObjectClass(kProjectPlanner, nullptr);
        ProjectsEnv::TearDown();
    }
    void plannerThere() {
        // Each creation gives a new fake that writes to the shared record, so the calls of
        // successive hand-offs add up in one list.
        automation::registerObjectClass(kProjectPlanner, [this] {
            ++record.created;
            return std::make_shared<PlannerFake>(record);
        });
    }
    std::string exchange(const std::string& key) {
        // With the cache kept, the check could see a value held in memory instead of the one in
        // the file.
        profile::clearCache();
        return app::OYINIFILE(app::_INIFILE("KX.INI")).GETSTRINGVALUE("KXMSP", key, "<none>");
    }

    projects_test::stdfs::path proj, profileDir;
    PlannerFakeRecord record;
};

TEST(PlannerHandoffDuration, TwoDecimalsWithADecimalComma) {
    // 8 is padded to two places; 1234.567 is rounded to 1234,57 and gets no thousands separator.
    const struct {
        double duration;
        const char* text;
    } cases[] = {{8, "8,00"}, {0.25, "0,25"}, {12.5, "12,50"}, {1234.567, "1234,57"}};
    for (const auto& c : cases) EXPECT_EQ(mspDurationText(c.duration), c.text) << c.duration;
}

TEST_F(PlannerHandoffEnv, TaskGoesToTheExchangeSectionAndThePlannerRunsTheMacro) {
    plannerThere();
    ASSERT_TRUE(EXPORTMSP("Montage UV1", 8, "Erdgeschoss"));
    EXPECT_EQ(exchange("TASK"), "Montage UV1");
    EXPECT_EQ(exchange("DURATION"), "8,00");
    EXPECT_EQ(exchange("NOTES"), "Erdgeschoss");
    const std::string project = (proj / "KXPROJECT.MPP").string();
    // Comparing the complete list also catches an extra call: the planner is made visible, opens
    // the project's file and then runs the macro, which needs the open project.
    EXPECT_EQ(record.calls, (std::vector<std::string>{"Visible=true", "FileOpen(" + project + ")", "Macro(KXP)"}));
    EXPECT_EQ(testsupport::readAll(proj / "KXPROJECT.MPP"), "template");

    // A second hand-off overwrites the values and keeps the project's copy.
    testsupport::writeAll(proj / "KXPROJECT.MPP", "planned");
    ASSERT_TRUE(EXPORTMSP("Kabel ziehen", 0.25, ""));
    EXPECT_EQ(exchange("TASK"), "Kabel ziehen");
    EXPECT_EQ(exchange("DURATION"), "0,25");
    // Empty notes must be written too; a skipped key would leave "Erdgeschoss" from the first
    // hand-off.
    EXPECT_EQ(exchange("NOTES"), "");
    // "planned" differs from the template's text, so copying the template a second time would show
    // here.
    EXPECT_EQ(testsupport::readAll(proj / "KXPROJECT.MPP"), "planned");
    ASSERT_TRUE(EXPORTMSP("Abnahme", 12.5, "mit Protokoll"));
    EXPECT_EQ(exchange("DURATION"), "12,50");
    EXPECT_EQ(exchange("NOTES"), "mit Protokoll");
    EXPECT_EQ(record.created, 3);
}

TEST_F(PlannerHandoffEnv, WithoutThePlannerNothingIsWritten) {
    // No planner is registered in this test. The old task in the file must survive byte for byte,
    // line ends included.
    testsupport::writeAll(ini / "KX.INI", "[KXMSP]\r\nTASK=alt\r\n");
    EXPECT_FALSE(EXPORTMSP("Montage", 12.5, "x"));
    EXPECT_EQ(testsupport::readAll(ini / "KX.INI"), "[KXMSP]\r\nTASK=alt\r\n");
    EXPECT_FALSE(projects_test::stdfs::exists(proj / "KXPROJECT.MPP"));
}

TEST_F(PlannerHandoffEnv, ExchangeFileThatTakesNothingKeepsThePlannerUnasked) {
    plannerThere();
    // A folder where the exchange file goes: the macro would take the
    // previous task over.
    projects_test::stdfs::create_directories(ini / "KX.INI");
    EXPECT_FALSE(EXPORTMSP("Montage", 12.5, "x"));
    EXPECT_TRUE(record.calls.empty());
}

TEST_F(PlannerHandoffEnv, MissingTemplateStillOpensTheProjectFile) {
    plannerThere();
    projects_test::stdfs::remove(profileDir / "KXPROJECT.MPP");
    ASSERT_TRUE(EXPORTMSP("Montage", 1, ""));
    EXPECT_FALSE(projects_test::stdfs::exists(proj / "KXPROJECT.MPP"));
    // Stops the test here if calls are missing, since the next line indexes into the list.
    ASSERT_EQ(record.calls.size(), 3u);
    EXPECT_EQ(record.calls[1], "FileOpen(" + (proj / "KXPROJECT.MPP").string() + ")");
}

}  // namespace
