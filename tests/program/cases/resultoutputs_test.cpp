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
#include "tests/program/demodrawing.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// A distributor with one line in the demo's cabling system 010.
void outputsStructure(const std::string& project) {
    dbf::Table t;
    cablecase::ccWithoutDemoCables(project);
    ASSERT_TRUE(t.create(project + "/CMSTRUCT.DBF", {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}}));
    for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
             {"01001", "UV Erdgeschoss"}, {"0100101", "Linie 1"}}) {
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", oz));
        EXPECT_TRUE(t.putString("DESCR", descr));
        EXPECT_TRUE(t.commit());
    }
}

// The line's cable in IN-0001 between the drawing's two symbols.
void outputsCable(const std::string& project) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project + "/CMDATA.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DWG", "IN-0001"));
        EXPECT_TRUE(t.putString("SYSNR", "010"));
        EXPECT_TRUE(t.putString("LINENR", "0101"));
        EXPECT_TRUE(t.putString("KNR", "001"));
        EXPECT_TRUE(t.putString("SORTNR", "1"));
        EXPECT_TRUE(t.putString("HFROM", "1A0"));
        EXPECT_TRUE(t.putString("HTO", "1A1"));
        EXPECT_TRUE(t.putString("KABEL_ART", "J-Y(St)Y"));
        EXPECT_TRUE(t.putString("KABEL_DIM", "2x2x0,8"));
        EXPECT_TRUE(t.putNumber("ANZAHL", 1));
        ASSERT_TRUE(t.commit());
    }
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
        stdfs::remove(project + "/" + ix);
}

bool outputsDrawing(const demo::Layout& l) {
    objects::OXIOBJECT from, to;
    from.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    from.READFROMOBJECTDATA("0002|1A0\r\n0003|00201010001\r\n");
    to.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    to.READFROMOBJECTDATA("0002|1A1\r\n0003|00201010001\r\n");
    return saveIntoDemoDrawing(l, {from, to});
}

TEST(ProgramResultOutputs, OverviewSchematicAndPanelSchedulesKeepTheWindowOpen) {
    Program p("resultoutputs", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(outputsDrawing(p.layout()));
    const std::string demo = p.layout().projects() + "/Demo";
    outputsStructure(demo);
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
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT")) << dump(p);
    outputsCable(demo);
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
        EXPECT_EQ(rows, std::vector<std::string>{"UV Erdgeschoss|Linie 1|IN-0001"}) << dump(p);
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
        if (c.at(2) == "ERRMSG" && c.at(3).find("Schematic generation phase 1 ...") != std::string::npos) progress = true;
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
