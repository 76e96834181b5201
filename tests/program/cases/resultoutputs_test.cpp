// The result manager's overview schematic and panel schedules in the running
// program (US edition): the schematic's run list is written for the chosen
// distributor and analysed, then the diagram output dialog's notice shows;
// the panel selection is cancelled; the result manager stays open through
// both.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/cases/runlistcases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

TEST(ProgramResultOutputs, OverviewSchematicAndPanelSchedulesKeepTheWindowOpen) {
    Program p("resultoutputs", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("box 1 not available\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMKABZLDIALOG\n"
                "  show LBDIST\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  show PBDIAG\n"
                "  show PBGL_BSF\n"
                "  press PBDIAG\n"
                "  show ERRMSG\n"
                "  press PBGL_BSF\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n"
                "dialog OXDIAGOUTDIALOG\n"
                "  press PBCANCEL\n"
                "dialog PANELSELECTDIALOG\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, runListItems(p.edition())), "") << dump(p);
    ASSERT_EQ(runListDrawing(p), "") << dump(p);
    runListCable(demo);
    stdfs::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The run list for the one distributor, no report dialog.
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/OXKL.DBF", dbf::Share::Shared)) << dump(p);
        std::vector<std::string> rows;
        for (t.goTop(); !t.eof(); t.skip())
            rows.push_back(t.getString("DIST", true) + "|" + t.getString("LINENR", true) + "|" +
                           t.getString("DWG", true));
        EXPECT_EQ(rows, std::vector<std::string>{"DB Ground floor|Line 1|IN-0001"}) << dump(p);
    }
    // The diagram output dialog and the panel selection, each closed
    // there: no notice is left. The analysis succeeded: no log dialog, a
    // fresh log without entries, and the progress text is gone.
    int notices = 0;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find("not available yet") != std::string::npos) ++notices;
    EXPECT_EQ(notices, 0) << dump(p);
    bool output = false;
    for (const auto& d : p.shown("dialog")) {
        EXPECT_NE(d.at(1), "OXDIAGLOGDIALOG") << dump(p);
        if (d.at(1) == "OXDIAGOUTDIALOG") output = true;
    }
    EXPECT_TRUE(output) << dump(p);
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "PANELSELECTDIALOG"), dialogs.end()) << dump(p);
    EXPECT_TRUE(stdfs::exists(demo + "/oxDiag_DEMO.Log")) << dump(p);
    bool progress = false, listed = false;
    for (const auto& c : p.shown("control")) {
        if (c.at(2) == "ERRMSG" && c.at(3).find("Schematic generation phase 1 ...") != std::string::npos)
            progress = true;
        if (c.at(2) == "LVDWGS" && c.at(3).find("IN-0001") != std::string::npos) listed = true;
    }
    EXPECT_FALSE(progress) << dump(p);
    // Still open after both: the list was shown after them.
    EXPECT_TRUE(listed) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
