// The tag dialogs in the running program: the CAD side opens them with
// services 713, 759 and 821 for the demo project's first drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/profile/profile.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

std::string tagCasePad(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

// The drawing's settings record, with a standard text height in drawing units.
objects::OXIOBJECT tagCaseSettings(const std::string& textHeight) {
    objects::OXIOBJECT settings;
    settings.SETUPOBJECT(objects::OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
    settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALE, "50");
    settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSSCALEFACTOR, "0.05");
    settings.SETPROPVALUE(objects::OXI::KPROPSETTINGSTEXTHEIGHT, textHeight);
    return settings;
}

// Services of the CAD side. Tag heights are drawing units, shown and
// answered as the drawing holds them: metres in the German and UK demos,
// feet in the US demo, whose tags stand a tenth as high.
class DrawingTagsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, DrawingTagsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(DrawingTagsIn, TagDialogsAnswerTheCadSide) {
    Program p(editionRun("drawingtags", GetParam()), GetParam());
    const bool us = GetParam() == "US";
    // A tag's height as the CAD side keeps it and as the list writes it.
    const std::string text = us ? "0.25" : "2.5", shownText = us ? "0.25" : "2.50";
    const std::string room = us ? "0.1" : "1", shownRoom = us ? "0.10" : "1.00";
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXATTRIB.DB");
    p.allowFile("OXATTRIB.CAD");
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    {
        std::ofstream tags(p.layout().temp() + "/OXATTRIB.DB", std::ios::binary);
        tags << "LEUCHTE\r\n0\r\n"
             << text << "\r\n0\r\n"
             << "RAUM\r\n8\r\n"
             << room << "\r\n1\r\n"
             << "OX_3DPOS\r\n0\r\n1000\r\n0\r\n"
             << "TYP\r\n0\r\n"
             << text << "\r\n1\r\n"
             << "LEUCHTE\r\n4\r\n"
             << text << "\r\n0\r\n";
    }
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog OXATTRIBONOFFDIALOG\n"
        "  show LVATTS\n"
        "  set LVATTS RAUM\n"
        "  check LVATTS 0\n"
        "  press PBFIXON\n"
        "  press PBHEIGHT\n"
        "  press PBOK\n"
        "dialog OXATTRIBSIZEDIALOG\n"
        "  press PBDEFAULT\n"
        "  press PBOK\n"
        "dialog OXATTALIGNDIALOG\n"
        "  press PBOK\n"
        "dialog OXATTUSERDIALOG\n"
        "  show SLETAG3\n"
        "  check CBTAG3 1\n"
        "  set SLETAG3 neu\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(saveThroughCad(p, {tagCaseSettings(text)}), "") << dump(p);
    auto open = cad.client().OpenDWG(demo + "/in-0001.dwg");
    ASSERT_TRUE(open.wait(10000)) << dump(p);
    ASSERT_TRUE(open.result() == automation::Value(true)) << dump(p);

    // 713: the list, a row made invisible, fixed and given the drawing's
    // standard text height through the height dialog, OK.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(713)) << dump(p);
    auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    std::string list;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVATTS") list = unescape(c.at(3));
    // The description comes from the current library's tag tree.
    const std::string on = p.uiText("(ein)"), off = p.uiText("(aus)");
    EXPECT_EQ(list, ";LEUCHTE;" + shownText + ";" + off + ";|;OX_3DPOS;1000.00;" + off + ";" +
                        p.uiText("3D-Position Symbol") + "|;RAUM;" + shownRoom + ";" + on + ";|;TYP;" + shownText +
                        ";" + on + ";" + p.dataText("Ausführungsart"))
        << dump(p);
    EXPECT_EQ(testsupport::readAll(p.layout().temp() + "/OXATTRIB.CAD"),
              "1\r\n1\r\n1\r\n"
              "LEUCHTE\r\n" +
                  tagCasePad("0") + "\r\n" + shownText +
                  "\r\n2\r\n"
                  "RAUM\r\n" +
                  tagCasePad("9") + "\r\n" + shownText +
                  "\r\n1\r\n"
                  "OX_3DPOS\r\n" +
                  tagCasePad("0") +
                  "\r\n1000.00\r\n2\r\n"
                  "TYP\r\n" +
                  tagCasePad("0") + "\r\n" + shownText +
                  "\r\n2\r\n"
                  "LEUCHTE\r\n" +
                  tagCasePad("4") + "\r\n" + shownText + "\r\n2\r\n")
        << dump(p);

    // 759: the letter comes back.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"R"}));
    ASSERT_TRUE(p.service(759)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, std::vector<std::string>{"R"}) << dump(p);

    // 821: the selected symbols go back with user tag 3 where their group carries it.
    ASSERT_TRUE(
        cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "1F"}, {3, "00201010001"}, {5085, "alt"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(821)) << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.status, "JOB") << dump(p);
    const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(objects && objects->size() == 1u) << dump(p);
    std::string field;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "SLETAG3") field = unescape(c.at(3));
    EXPECT_EQ(field, "alt") << dump(p);

    const auto shown = classes(p);
    for (const char* cls : {"OXATTRIBONOFFDIALOG", "OXATTRIBSIZEDIALOG", "OXATTALIGNDIALOG", "OXATTUSERDIALOG"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), cls), shown.end()) << cls << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
