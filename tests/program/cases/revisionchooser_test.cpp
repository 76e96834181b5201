// The revision chooser in the running program: the editor's copy from a
// project opens the project navigator with the real chooser beside it; the
// script turns to the chooser, takes the demo project's base revision and
// one of its positions, and the editor's paste writes that position into the
// base revision's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The positions of the demo's base revision whose short text starts with `text`.
int chooserPositionsNamed(const std::string& table, const std::string& text, int& total) {
    dbf::Table t;
    total = -1;
    if (!t.open(table, dbf::Share::Shared)) return -1;
    int named = 0;
    total = 0;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        if (!t.goTo(r) || t.deleted()) continue;
        ++total;
        if (t.getMemo("KURZTEXT").rfind(text, 0) == 0) ++named;
    }
    return named;
}

std::string chooserShown(const Program& p, const std::string& dialog, const std::string& control) {
    std::string out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(1) == dialog && c.at(2) == control) out = unescape(c.at(3));
    return out;
}

// The German user opens the bill editor from the VELSK-ST edition's menu; no
// English edition's menu offers it, so the UK run gives its command.
class ProgramRevisionChooserIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramRevisionChooserIn, ::testing::Values("VELSK-ST", "UK"),
                         [](const auto& info) { return editionParamName(info.param); });

TEST_P(ProgramRevisionChooserIn, EditorCopiesAPositionFromTheBaseRevision) {
    Program p(GetParam() == "VELSK-ST" ? "revisionchooser" : editionRun("revisionchooser", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string table = p.layout().projects() + "/Demo/1__KXLVPOS.DBF";
    const std::string lighting = scriptWord(" 1  " + p.dataText("Beleuchtung"));
    const std::string led = p.dataText("Einbauleuchte LED 1x20W");
    const std::string offer = p.dataText("Angebot");
    int before = 0;
    const int namedBefore = chooserPositionsNamed(table, led, before);
    ASSERT_GE(namedBefore, 1);
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL " +
                lighting +
                "\n"
                "  set LVPOS " +
                scriptWord(p.dataText("Notleuchte mit Piktogramm")) +
                "\n"
                "  press PBCOPYPROJECT\n"
                "  press PBPASTE\n"
                "  press PBEND\n"
                "dialog PNCOPYREVDIALOG\n"
                "  set ODCTVDIR Demo\n"
                "  window PNCOPYREVCHILDDIALOG\n"
                "  show PBOK\n"
                "  show ODCLVGROUP\n"
                "  set ODCLVGROUP " +
                scriptWord(offer) +
                "\n"
                "  show PBOK\n"
                "  press PBOK\n"
                "dialog KXLVPICKMULTIDIALOG\n"
                "  set TVTITEL " +
                lighting +
                "\n"
                "  set LVPOS " +
                scriptWord(led) +
                "\n"
                "  press PBADD\n"
                "  press PBOK\n"
                "dialog LVCOPYOPTIONSDIALOG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);

    const auto cls = classes(p);
    for (const char* c : {"LVDIALOG", "PNCOPYREVDIALOG", "KXLVPICKMULTIDIALOG", "LVCOPYOPTIONSDIALOG"})
        EXPECT_NE(std::find(cls.begin(), cls.end(), c), cls.end()) << c << dump(p);
    const auto windows = p.shown("window");
    ASSERT_EQ(windows.size(), 1u) << dump(p);
    EXPECT_EQ(windows[0].at(1), "PNCOPYREVCHILDDIALOG");
    EXPECT_EQ(windows[0].at(2), p.uiText("Bearbeitungsstände"));
    // OK waits for a revision; the base revision is listed.
    std::vector<std::string> ok;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c.at(1) == "PNCOPYREVCHILDDIALOG" && c.at(2) == "PBOK")
            ok.push_back(c.size() > 4 ? c.at(4) : "");
    EXPECT_EQ(ok, (std::vector<std::string>{"disabled", ""})) << dump(p);
    EXPECT_NE(chooserShown(p, "PNCOPYREVCHILDDIALOG", "ODCLVGROUP").find(offer), std::string::npos) << dump(p);

    int after = 0;
    EXPECT_EQ(chooserPositionsNamed(table, led, after), namedBefore + 1) << dump(p);
    EXPECT_EQ(after, before + 1) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
