// The revision manager in the running program: service 803 opens it on the
// demo project's base revision; "Neu ..." adds "Nachtrag 1" with its tables,
// "Bearbeiten" makes it the base of the CAD link and marks it with the demo
// station; the next opening frees that mark.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string revisionField(const std::string& demo, const std::string& descr, const char* field) {
    dbf::Table t;
    if (!t.open(demo + "/KXREVS.DBF", dbf::Share::Shared)) return "<no table>";
    for (t.goTop(); !t.eof(); t.skip(1))
        if (!t.deleted() && common::trimSpaces(t.getString("DESCR")) == descr)
            return common::trimSpaces(t.getString(field));
    return "<none>";
}

// The revision manager is a service of the CAD side, which every edition serves.
class ProgramRevisionManagerIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRevisionManagerIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramRevisionManagerIn, NewRevisionBecomesTheBase) {
    Program p(editionRun("revisionmanager", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The revision's name as the user types it.
    const std::string name = GetParam() == "DE" ? "Nachtrag 1" : "Addendum 1";
    p.setScript(std::string(kChooseDemo) +
                "dialog KXMANDIALOG\n"
                "  show TABGROUPS\n"
                "  show ODCLVGROUP\n"
                "  press PBNEW\n"
                "  set ODCLVGROUP " +
                scriptWord(name) +
                "\n"
                "  show ODCLVGROUP\n"
                "  press PBOK\n"
                "dialog KXMANPROPDIALOG\n"
                "  set SLEDESCR " +
                scriptWord(name) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(803)) << dump(p);
    // The service answers before its routine ran; a question to the main
    // window is answered only after it.
    EXPECT_FALSE(p.cad().caption().empty()) << dump(p);

    const auto shown = classes(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "KXMANDIALOG"), shown.end()) << dump(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "KXMANPROPDIALOG"), shown.end()) << dump(p);
    const std::string number = revisionField(demo, name, "REVID");
    ASSERT_EQ(number, "2") << dump(p);
    const std::string ini = demo + "/MVLT.INI";
    EXPECT_EQ(profile::getString(ini, "LVLINK", "BASE_LV", "<none>"), "2") << dump(p);
    EXPECT_EQ(profile::getString(ini, "LVLINK", "BASE_LV_DESCR", "<none>"), name) << dump(p);
    // The revision's mark is written as the dialog ends, which on a busy
    // machine may come a moment after the answer.
    for (int i = 0; i < 100 && revisionField(demo, name, "LABY") != "MVLT"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(revisionField(demo, name, "LOCKEDBY"), "DEMO");
    EXPECT_EQ(revisionField(demo, name, "LABY"), "MVLT");
    EXPECT_FALSE(revisionField(demo, name, "LADATE").empty());
    for (const char* table : {"2__KXLVPOS.DBF", "2__KXLVTITEL.DBF", "2__KXOBS.DBF"})
        EXPECT_TRUE(std::filesystem::exists(demo + "/" + table)) << table;

    // Opened again and closed: this station's mark is gone.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXMANDIALOG\n"
                "  show ODCLVGROUP\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.service(803)) << dump(p);
    EXPECT_FALSE(p.cad().caption().empty()) << dump(p);
    EXPECT_EQ(revisionField(demo, name, "LOCKEDBY"), "");
    EXPECT_EQ(profile::getString(ini, "LVLINK", "BASE_LV", "<none>"), "2") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
