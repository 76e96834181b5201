// The panel package in the running program: the cable manager (service 506)
// exports the demo's board "UV-EG" with the cell library the CAD side fills,
// then imports the package as a new board of the same cabling system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/oxzip.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace ppfs = std::filesystem;

// Service 506 is the CAD side's: every edition answers it.
class ProgramPanelPackageIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramPanelPackageIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramPanelPackageIn, ExportOfABoardAndItsImportAsANewBoard) {
    const bool german = GetParam() == "DE";
    Program p(editionRun("panelpackage", GetParam()), GetParam());
    // The new board as its user names it.
    const std::string board = german ? "UV-Neu" : "DB-New";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string package = p.layout().projects() + "/UVEG.vltPanel";
    p.allowFile("OXIDB.IPC");
    // The demo as shipped holds the seed cell library the export starts from.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 01\n"
                "  press PBEXPORT\n"
                "file " +
                package + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    auto a = cad.readAnswer();
    ASSERT_EQ(a.status, "JOB") << dump(p);
    ASSERT_FALSE(a.parameters.empty()) << dump(p);
    EXPECT_EQ(a.parameters[0], "PANEL_EXPORT") << dump(p);
    // The end handles of the board's cables in this drawing follow the command and "0".
    const std::vector<std::string> handles(a.parameters.begin() + 2, a.parameters.end());
    EXPECT_NE(std::find(handles.begin(), handles.end(), "1A0"), handles.end()) << dump(p);

    // The CAD side fills the cell library and answers; the window closes.
    std::ofstream(cadsim::CadSim::exchangeFolder() + "/VLTPANEL.CEL", std::ios::binary) << "cells";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  press PBCLOSE\n");
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    (void)cad.readAnswer();
    const std::string written = p.layout().projects() + "/UVEG.VLTPANEL";
    ASSERT_TRUE(ppfs::exists(written)) << dump(p);
    {
        common::ZEBZIPOWNER owner;
        const ppfs::path look = ppfs::path(p.layout().projects()) / "look";
        ppfs::create_directories(look);
        auto entries = common::OXUNZIPFILE(&owner, written, look.string(), "");
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"VLTPANEL.CEL", "VLTPANEL.DAT", "VLTP_D.DBF", "VLTP_D.DBT",
                                                     "VLTP_S.DBF", "VLTP_S.DBT"}))
            << dump(p);
    }

    // The import on board 01: board 02 exists, the new one is 03.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 01\n"
                "  press PBIMPORT\n"
                "file " +
                written +
                "\n"
                "dialog OXPANELEXPORTDIALOG\n"
                "  set SLEDESCR " +
                board +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    a = cad.readAnswer();
    ASSERT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters.front(), "PANEL_IMPORT") << dump(p);
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "7A0"}, {3, "00201010001"}, {98, "1A0"}}}));
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  press PBCLOSE\n"
                "box 1 " +
                std::string(german ? "Adressen" : "labels") + "\n");
    back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    (void)cad.readAnswer();

    std::vector<std::string> boards;
    for (const auto& r : cablecase::ccRawRows(demo + "/CMSTRUCT.DBF"))
        boards.push_back(r.at("OZ") + " " + r.at("DESCR"));
    EXPECT_NE(std::find(boards.begin(), boards.end(), "01003 " + board), boards.end()) << dump(p);
    EXPECT_NE(std::find(boards.begin(), boards.end(), "0100301 " + p.dataText("Beleuchtung EG L1")), boards.end())
        << dump(p);
    std::vector<std::string> cables;
    for (const auto& r : cablecase::ccRawRows(demo + "/CMDATA.DBF"))
        cables.push_back(r.at("LINENR") + "/" + r.at("KNR") + " " + r.at("HFROM") + ">" + r.at("HTO"));
    EXPECT_NE(std::find(cables.begin(), cables.end(), "0301/0002 7A0>1A1"), cables.end()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Without its seed cell library the export says so and stops: nothing goes
// to the CAD side and no package is written.
TEST(ProgramPanelPackage, ExportStopsWithoutTheSeedCellLibrary) {
    Program p("panelpackage-noseed");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("data/SEED/mvltCellsSeed.cel", "the seed folder as the office keeps it");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string package = p.layout().projects() + "/UVEG.vltPanel";
    ppfs::remove(p.layout().data() + "/SEED/mvltCellsSeed.cel");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 01\n"
                "  press PBEXPORT\n"
                "file " +
                package +
                "\n"
                "box 1 Fehler\n"
                "dialog OXCMDIALOG\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_NE(a.status, "JOB") << dump(p);
    bool told = false;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && b.at(2).find("VLTPANEL.CEL") != std::string::npos) told = true;
    EXPECT_TRUE(told) << dump(p);
    EXPECT_FALSE(ppfs::exists(p.layout().projects() + "/UVEG.VLTPANEL")) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
