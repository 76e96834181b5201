// The building manager's explorer in the running program: "Export ..." writes
// the selected item's sub-tree, and after the item is deleted "Import ..."
// brings it back at its own OZs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

const char* kExchangeChooseDemo =
    "dialog CADPNDIALOG\n"
    "  set ODCTVDIR Demo\n"
    "  press OCCPBOK\n"
    "box 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n";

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
    p.setScript(std::string(kExchangeChooseDemo) +
                "dialog OSYSTEMDIALOG\n"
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
                file + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(cad.command("OB3EVENT")) << dump(p);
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
TEST(ProgramExplorerExchange, SpreadsheetRowsFromTheClipboardBecomeItems) {
    Program p("explorer-excel", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string table = p.layout().projects() + "/Demo/OXOBS.DBF";
    const auto before = exchangeTableTexts(table);
    p.setScript(std::string(kExchangeChooseDemo) +
                "clipboard \"Haus Nord\\\\tA\\\\r\\\\nHaus Mitte\\\\r\\\\nHaus Süd\\\\r\\\\n\"\n"
                "dialog OSYSTEMDIALOG\n"
                "  press PBXL\n"
                "  press PBOK\n"
                "dialog XLPEEKDIALOG\n"
                "  press PBGETDATA\n"
                "  show LVDATA\n"
                "  press PBIMPORT\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.command("PROJEKTWAHLEVENT")) << dump(p);
    ASSERT_TRUE(cad.command("OB3EVENT")) << dump(p);
    const auto lists = p.shown("control");
    ASSERT_EQ(lists.size(), 1u) << dump(p);
    EXPECT_NE(lists[0].at(3).find("Haus Nord A"), std::string::npos) << dump(p);
    const auto after = exchangeTableTexts(table);
    EXPECT_EQ(after.size(), before.size() + 3) << dump(p);
    for (const char* descr : {"Haus Nord A", "Haus Mitte", "Haus Süd"})
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&](const std::string& row) { return row.find(descr) != std::string::npos; }))
            << descr << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
