// The result manager in the running program: opened by the CAD side's
// service 785 on the demo project.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Runs service 785 against the demo project under a prepared script, then checks which windows,
// control texts and message boxes the run recorded. In each test the script is set before the
// program starts, the project is chosen before the service is called, and the checks read the
// records through shown() and classes(). Those records grow over the whole run, so a second
// service call adds to what the first left. The helper here looks for "Disable" in the CAD window
// record from a given position on, so entries made before that position do not count.
bool disabledCad(const Program& p, std::size_t from) {
    const auto& r = const_cast<Program&>(p).cad().windowRecord();
    return std::find(r.begin() + static_cast<long>(from), r.end(), "Disable") != r.end();
}

TEST(ProgramResultManager, ServiceOpensTheResultManagerAndReopensItWithItsList) {
    Program p("resultmanager", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string def = demo + "/DEFAULT.OXM";
    p.setScript(std::string(kChooseDemo) + "file " + demo + "/IN-0001.TDB\n" +
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  show LVDWGS\n"
                "  show PBERRVS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // Removed only after the project is chosen, so the list starts without a saved file and the
    // count of 1 read below comes from this call's PBADD. A file that is not there is no error for
    // remove.
    stdfs::remove(def);
    const std::string exchange = p.layout().temp() + "/OXIPC.DAT";
    // Cleared just before the call, so finding the file afterwards means that the service itself
    // wrote it.
    stdfs::remove(exchange);

    // Taken once, before the first call, and used again after the second, so the last check covers
    // both openings.
    const std::size_t from = p.cad().windowRecord().size();
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_EQ(classes(p).back(), "OXMDIALOG") << dump(p);
    EXPECT_FALSE(disabledCad(p, from)) << dump(p);
    // Not called by CAD: nothing goes back through the exchange file.
    EXPECT_FALSE(stdfs::exists(exchange)) << testsupport::readAll(exchange);
    // The added drawing is in the list the window shows and in DEFAULT.OXM.
    bool listed = false, counter = false;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) == "LVDWGS" && c.at(3).find("IN-0001") != std::string::npos) listed = true;
        // The whole text must match, so this check depends on the German edition chosen above.
        if (c.at(2) == "PBERRVS" && c.at(3) == "Sonstige [0]") counter = true;
    }
    EXPECT_TRUE(listed) << dump(p);
    EXPECT_TRUE(counter) << dump(p);
    const std::string list = testsupport::readAll(def);
    EXPECT_NE(list.find("HowMany=1"), std::string::npos) << list;
    // The drawing by its file's name on disk, relative to the project.
    EXPECT_NE(list.find("File1=in-0001.TDB\r\n"), std::string::npos) << list;

    // Opened again: the same window, starting from the list.
    p.setScript(std::string(kChooseDemo) + "dialog OXMDIALOG\n  show LVDWGS\n  escape\n");
    ASSERT_TRUE(p.service(785)) << dump(p);
    const auto shown = classes(p);
    // One opening from each call makes two, since the record still holds the first.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "OXMDIALOG"), 2) << dump(p);
    int withDrawing = 0;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVDWGS" && c.at(3).find("IN-0001") != std::string::npos) ++withDrawing;
    // This script has no PBADD, so the second match can only come from the list kept when the
    // window was first closed.
    EXPECT_EQ(withDrawing, 2) << dump(p);
    EXPECT_FALSE(disabledCad(p, from)) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramResultManager, MissingReportTableNotifiesTheCadSide) {
    Program p("resultmanager-noreports", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("data/METADATA/ENGLISH/OXREPS.DBF",
                              "removed: an installation that lost its report table, which no path of the program "
                              "removes");
    p.allowWrittenBeforeStart("data/METADATA/OXREPS.DBF",
                              "removed: an installation that lost its report table, which no path of the program "
                              "removes");
    // Takes away each copy at whatever depth below the data folder, before start(), so the program
    // finds none in any language folder.
    for (const auto& e : stdfs::recursive_directory_iterator(p.layout().data()))
        if (e.path().filename() == "OXREPS.DBF") stdfs::remove(e.path());
    // Ahead of the project choice's "Query" answer, which would match too.
    p.setScript(std::string("box 7 OXREPS.DBF\n") + kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The call must still succeed; the missing table shows only in the message box and in the
    // absent OXMDIALOG.
    ASSERT_TRUE(p.service(785)) << dump(p);
    bool asked = false;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find("OXREPS.DBF") != std::string::npos) asked = true;
    EXPECT_TRUE(asked) << dump(p);
    const auto shown = classes(p);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "OXMDIALOG"), 0) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The US edition's window, for its picture.
TEST(ProgramResultManager, UsEditionWindow) {
    Program p("resultmanager-us", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) + "dialog OXMDIALOG\n  show PBERRVS\n  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.service(785)) << dump(p);
    EXPECT_EQ(classes(p).back(), "OXMDIALOG") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
