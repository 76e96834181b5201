// The building structure's explorer in the running program, opened by the
// room manager's structure button as the CAD side's user opens it: "Export ..." writes
// the selected item's sub-tree, and after the item is deleted "Import ..."
// brings it back at its own OZs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/buildingcases.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

const char* kExchangeChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "box 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n";

// The same in the run's edition, whose questions come with its caption.
std::string exchangeChooseDemo(const Program& p) {
    return "dialog CADPNDIALOG\n"
           "  set ODCTVDIR Demo\n"
           "  press OCCPBOK\n"
           "box 6 " +
           scriptWord(p.uiText("Anfrage")) + "\nbox 1\ndialog DWGXMANDIALOG\n  escape\n";
}

std::vector<std::string> exchangeTableTexts(const std::string& file) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(file, dbf::Share::Shared, std::nullopt, true)) return out;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        t.goTo(r);
        if (!t.deleted()) out.push_back(t.getString("OZ", true) + " " + t.getString("DESCR", true));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ProgramExplorerExchange, ExportDeleteAndImportBringTheSubTreeBack) {
    Program p("explorer-exchange", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string table = p.layout().projects() + "/Demo/OXOBS.DBF";
    const auto before = exchangeTableTexts(table);
    ASSERT_FALSE(before.empty());
    const std::string file = p.layout().projects() + "/EXPORT.BM";
    p.setScript(std::string(kExchangeChooseDemo) + buildingcase::bmExplorerScript("dialog OSYSTEMDIALOG\n"
                                                                                  "  press PBEXPORT\n"
                                                                                  "  press PBDEL\n"
                                                                                  "  show TVOSYSTEM\n"
                                                                                  "  press PBIMPORT\n"
                                                                                  "  show TVOSYSTEM\n"
                                                                                  "  press PBOK\n"
                                                                                  "file " +
                                                                                  file +
                                                                                  "\n"
                                                                                  "box 6 löschen\n"
                                                                                  "file " +
                                                                                  file + "\n"));
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(buildingcase::bmOpenRoomManager(p)) << dump(p);
    ASSERT_TRUE(std::filesystem::exists(file)) << dump(p);
    const std::string text = tamo::testsupport::readAll(file);
    EXPECT_NE(text.find("OZ1="), std::string::npos) << text;
    const auto trees = p.shown("control");
    ASSERT_EQ(trees.size(), 2u) << dump(p);
    // Deleted, then back.
    EXPECT_LT(trees[0].at(3).size(), trees[1].at(3).size()) << dump(p);
    const auto after = exchangeTableTexts(table);
    for (const auto& row : before) EXPECT_NE(std::find(after.begin(), after.end(), row), after.end()) << row << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// "< Excel": three tab-separated rows on the clipboard become three items
// after the selected one.
// The rows as the user's spreadsheet, German or English, holds them: the
// first of two cells, the last with a letter beyond ASCII.
struct ExplorerRows {
    const char* first;
    const char* second;
    const char* third;
};
ExplorerRows explorerRowsIn(const std::string& edition) {
    if (edition != "UK") return {"Haus Nord", "Haus Mitte", "Haus Süd"};
    return {"Block North", "Block Centre", "Café wing"};
}

// The explorer offers "< Excel" only outside a call of the CAD side, so its
// user opens it with the building manager of the main window: the RUDURAZ
// menu holds it. No English edition's menu does; the English rows are given
// the command all the same.
class ProgramExplorerExchangeIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramExplorerExchangeIn, ::testing::Values("RUDURAZ", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramExplorerExchangeIn, SpreadsheetRowsFromTheClipboardBecomeItems) {
    Program p(editionRun("explorer-excel", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string table = p.layout().projects() + "/Demo/OXOBS.DBF";
    const auto before = exchangeTableTexts(table);
    const ExplorerRows rows = explorerRowsIn(GetParam());
    const std::string first = std::string(rows.first) + " A";
    p.setScript(exchangeChooseDemo(p) + "clipboard \"" + rows.first + "\\\\tA\\\\r\\\\n" + rows.second + "\\\\r\\\\n" +
                rows.third +
                "\\\\r\\\\n\"\n"
                "dialog OSYSTEMDIALOG\n"
                "  press PBXL\n"
                "  press PBOK\n"
                "dialog XLPEEKDIALOG\n"
                "  press PBGETDATA\n"
                "  show LVDATA\n"
                "  press PBIMPORT\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("OB3EVENT")) << dump(p);
    const auto lists = p.shown("control");
    ASSERT_EQ(lists.size(), 1u) << dump(p);
    EXPECT_NE(lists[0].at(3).find(first), std::string::npos) << dump(p);
    const auto after = exchangeTableTexts(table);
    EXPECT_EQ(after.size(), before.size() + 3) << dump(p);
    for (const std::string& descr : {first, std::string(rows.second), std::string(rows.third)})
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&](const std::string& row) { return row.find(descr) != std::string::npos; }))
            << descr << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
