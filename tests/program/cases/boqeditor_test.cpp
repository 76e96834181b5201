// The bill-of-quantities editor of the running program: the main window's
// command opens it on the demo project's base revision with its titles and
// positions; the structure dialog is reached from it and its Cancel leaves
// the tables as they were; afterwards the revision's tables are free again.
// A discount entered on its discount page is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string boqFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::vector<std::string>> boqControl(const Program& p, const std::string& name) {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c.at(2) == name) out.push_back(c);
    return out;
}

TEST(ProgramBoqEditor, MainWindowCommandOpensTheBaseRevision) {
    Program p("boqeditor", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string titles = boqFileBytes(demo + "/1__KXLVTITEL.DBF");
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  show TVTITEL\n"
                "  show LVPOS\n"
                "  show TABINPUT\n"
                "  press PBSTRUCT\n"
                "  press PBEND\n"
                "dialog LVSTRUKTDIALOG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto cls = classes(p);
    EXPECT_NE(std::find(cls.begin(), cls.end(), "LVDIALOG"), cls.end()) << dump(p);
    EXPECT_NE(std::find(cls.begin(), cls.end(), "LVSTRUKTDIALOG"), cls.end()) << dump(p);
    for (const auto& d : p.shown("dialog")) {
        if (d.at(1) == "LVDIALOG") {
            EXPECT_EQ(d.at(2).rfind("Kalkumax RE-Zerizivud <", 0), 0u) << dump(p);
        }
    }
    const auto tree = boqControl(p, "TVTITEL");
    ASSERT_EQ(tree.size(), 1u) << dump(p);
    EXPECT_NE(tree[0].at(3), "") << dump(p);
    const auto list = boqControl(p, "LVPOS");
    ASSERT_EQ(list.size(), 1u) << dump(p);
    EXPECT_NE(list[0].at(3), "") << dump(p);
    ASSERT_EQ(boqControl(p, "TABINPUT").size(), 1u) << dump(p);
    EXPECT_EQ(boqControl(p, "TABINPUT")[0].at(3), "TABEDIT|TABNEW|TABNACHL|TABNT") << dump(p);
    // Cancel in the structure dialog wrote nothing.
    EXPECT_EQ(boqFileBytes(demo + "/1__KXLVTITEL.DBF"), titles);
    for (const char* name : {"1__KXLVPOS.DBF", "1__KXLVTITEL.DBF", "1__KXMA.DBF", "1__KXNACHL.DBF"}) {
        dbf::Table t;
        EXPECT_TRUE(t.open(demo + "/" + name, dbf::Share::Exclusive)) << name;
    }
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    if (std::getenv("BOQ_DUMP")) std::cerr << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A 5 % discount on the whole bill, entered on the discount page of the
// editor that the main window's command opens, is there at the next opening.
// The German user opens the bill editor from the VELSK-ST edition's menu; no
// English edition's menu offers it, so the UK run gives its command to keep
// the English editor checked.
class ProgramBoqEditorIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramBoqEditorIn, ::testing::Values("VELSK-ST", "UK"),
                         [](const auto& info) { return editionParamName(info.param); });

TEST_P(ProgramBoqEditorIn, DiscountOnTheWholeBillIsKept) {
    Program p(GetParam() == "VELSK-ST" ? "boqdiscount" : editionRun("boqdiscount", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  show TABINPUT\n"
                "  set TABINPUT TABNACHL\n"
                "  press PBNEW\n"
                "  show LVNACHL\n"
                "  press PBEND\n"
                "dialog KXLVTABNACHLEDITDIALOG\n"
                "  check RBGESAMT 1\n"
                "  set SLEPROZENT 5\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    auto discounts = boqControl(p, "LVNACHL");
    ASSERT_EQ(discounts.size(), 1u) << dump(p);
    EXPECT_NE(discounts[0].at(3).find("-5.00"), std::string::npos) << dump(p);
    // Closed and opened again: the page lists it.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  show LVNACHL\n"
                "  show PBNT\n"
                "  press PBEND\n");
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    discounts = boqControl(p, "LVNACHL");
    ASSERT_EQ(discounts.size(), 2u) << dump(p);
    EXPECT_NE(discounts[1].at(3).find(p.uiText("Gesamtsumme")), std::string::npos) << dump(p);
    EXPECT_NE(discounts[1].at(3).find("-5.00"), std::string::npos) << dump(p);
    // The page of open positions and supplements is the real one too.
    EXPECT_EQ(boqControl(p, "PBNT").size(), 1u) << dump(p);
    const auto cls = classes(p);
    EXPECT_NE(std::find(cls.begin(), cls.end(), "KXLVTABNACHLEDITDIALOG"), cls.end()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
