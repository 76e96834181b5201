// "Import ..." of the drawing manager in the running program: the CAD side
// works on a drawing of its own folder whose object database lies in the
// demo project and is open in the program; importing that CAD file into the
// project copies it beside the database under a copy name and keeps every
// record of the database, into which the next save still goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Name and a digest of the contents of each file of the project folder whose name starts
// with `prefix`.
std::vector<std::string> importCaseFiles(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : stdfs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            out.push_back(e.path().filename().string() + ":" +
                          std::to_string(std::hash<std::string>{}(tamo::testsupport::readAll(e.path()))));
    std::sort(out.begin(), out.end());
    return out;
}

// The drawing settings the CAD side hands the program for 703.
bool importCaseSettings(const std::string& textHeight) {
    return cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISettings"}, {1000, "50"}, {1003, "0.05"}, {1004, "01"}, {1002, textHeight}}});
}

TEST(ProgramDrawingImport, ImportOfTheOpenDrawingsCadFileKeepsItsDatabase) {
    Program p("drawingimport");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The CAD side's own drawing, in the user's folder.
    const std::string plans = p.layout().home() + "/Pläne";
    stdfs::create_directories(plans);
    std::ofstream(plans + "/plan.dwg") << "the CAD side's drawing";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXISETTINGSDIALOG\n"
                "  press PBOK\n"
                "dialog DWGXMANDIALOG\n"
                "  set TVSTRUCT Installationspläne\n"
                "  press PBREG\n"
                "  show LVDWGS\n"
                "  escape\n"
                "file " +
                plans +
                "/plan.dwg\n"
                "box 7 Index\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    // The drawing is open: its settings are saved into its database in the project.
    ASSERT_TRUE(importCaseSettings("0.25"));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "plan", "IN"}));
    ASSERT_TRUE(p.service(703)) << dump(p);
    ASSERT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    // The program holds the database open: its files as they stand.
    const std::vector<std::string> before = importCaseFiles(demo, "plan");
    ASSERT_EQ(before.size(), 3u) << dump(p);  // table, memo file, index

    // "Import ..." of the CAD side's file: a copy name beside the database.
    ASSERT_TRUE(p.service(787)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(importCaseFiles(demo, "plan"), before) << dump(p);
    EXPECT_EQ(tamo::testsupport::readAll(demo + "/Kopie (1) von plan.dwg"), "the CAD side's drawing");
    EXPECT_FALSE(stdfs::exists(demo + "/Kopie (1) von plan.DWG"));
    std::string list;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVDWGS") list = unescape(c.at(3));
    EXPECT_NE(list.find("Kopie (1) von plan"), std::string::npos) << list;

    // The next save of the open drawing goes into its database as before.
    ASSERT_TRUE(importCaseSettings("0.5"));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "plan", "IN"}));
    ASSERT_TRUE(p.service(703)) << dump(p);
    ASSERT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    objects::OXIDOC doc(demo + "/plan");
    ASSERT_EQ(doc._XSIRC, 0);
    const auto stored = doc.GETSETTINGSOBJECT();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GETPROPVALUE(objects::OXI::KPROPSETTINGSTEXTHEIGHT), "0.500");
    doc.DESTROY();
}

}  // namespace
}  // namespace tamo::harness
