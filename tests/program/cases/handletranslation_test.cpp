// Handle translation in the running program: the CAD side copied a board's
// lighting line with its two demo lights into the same drawing, writes the
// handle file and the board pair and calls service 333.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

bool handleTranslationPairs(const std::string& file, const std::vector<std::pair<std::string, std::string>>& rows) {
    dbf::Table t;
    if (!t.create(file, {{"OZOLD", 'C', 23, 0}, {"OZNEW", 'C', 23, 0}})) return false;
    for (const auto& [o, n] : rows)
        if (!(t.appendBlank() && t.putString("OZOLD", o) && t.putString("OZNEW", n) && t.commit())) return false;
    return true;
}

std::string handleTranslationLine(const std::string& kind, const std::string& key, const std::string& handle) {
    return kind + key + std::string(30 - key.size(), ' ') + handle + std::string(30 - handle.size(), ' ') + "\r\n";
}

TEST(HandleTranslation, Service333DuplicatesTheCableOfTheCopiedLights) {
    Program p("handletranslation");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXTRANS.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // Board "UV-EG" copied as board 03 of the cabling system; no transition copied.
    ASSERT_TRUE(handleTranslationPairs(demo + "/OXTDIST.DBF", {{"01001", "01003"}}));
    ASSERT_TRUE(handleTranslationPairs(demo + "/OXTLINK.DBF", {}));
    ASSERT_TRUE(fs::writeFileAtomic(cadsim::CadSim::exchangeFolder() + "/OXTRANS.IPC",
                                    handleTranslationLine("S", "IN-0001-1A0", "9A0") +
                                        handleTranslationLine("S", "IN-0001-1A1", "9A1")));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(333)) << dump(p);

    std::vector<std::string> cables;
    for (const auto& r : cablecase::ccRawRows(demo + "/CMDATA.DBF"))
        cables.push_back(r.at("DWG") + "/" + r.at("SYSNR") + "/" + r.at("LINENR") + "/" + r.at("KNR") + " " +
                         r.at("HFROM") + ">" + r.at("HTO"));
    EXPECT_NE(std::find(cables.begin(), cables.end(), "IN-0001/010/0301/0002 9A0>9A1"), cables.end()) << dump(p);
    EXPECT_NE(std::find(cables.begin(), cables.end(), "IN-0001/010/0101/0002 1A0>1A1"), cables.end()) << dump(p);
    // The demo's eleven cables (nine of the cabling system, two of the
    // power system) and the one copy.
    EXPECT_EQ(cables.size(), 12u) << dump(p);
    std::vector<std::string> boards;
    for (const auto& r : cablecase::ccRawRows(demo + "/CMSTRUCT.DBF"))
        boards.push_back(r.at("OZ") + " " + r.at("DESCR"));
    EXPECT_NE(std::find(boards.begin(), boards.end(), "01003 <Kopie> UV-EG"), boards.end()) << dump(p);
    EXPECT_NE(std::find(boards.begin(), boards.end(), "0100301 Beleuchtung EG L1"), boards.end()) << dump(p);

    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
