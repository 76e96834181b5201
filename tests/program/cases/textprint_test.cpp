// The text print of the LiTG calculation in the running program: "Drucken"
// of the actual calculation writes "PRINT.TXT" into the project and hands it
// to the demo's text system (the desktop's opener); the two buttons below
// open the text system and page setup dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/codepage/codepage.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

// The LiTG calculation is a service of the CAD side, which every edition serves.
class TextPrintIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, TextPrintIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(TextPrintIn, LitgActualCalculationPrintedThroughTheTextSystem) {
    Program p(editionRun("textprint", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog LITGDIALOG\n"
                "  set SLE3 3.0\n"
                "  set SLE4 0.0\n"
                "  set CB1 " +
                scriptWord(p.uiText("Decke") + ": 0.8  " + p.uiText("Wand") + ": 0.8  " + p.uiText("Boden") + ": 0.3") +
                "\n"
                "  set CB2 " +
                scriptWord(p.uiText("21 Lumilux weiß")) +
                "\n"
                "  set CB3 " +
                scriptWord(p.uiText("Anbauleuchte freistrahlend")) +
                "\n"
                "  set SLE5 8\n"
                "  press PB1\n"
                "  show ISTWERT\n"
                "  press PB2\n"
                "  press PB5\n"
                "  press PB6\n"
                "  press PB7\n"
                "dialog TEXTSYSDIALOG\n"
                "  show THESINGLELINEEDIT1\n"
                "  show CBTEXTSYS\n"
                "  press PUSHBUTTON2\n"
                "dialog PRINTSETUPDIALOG\n"
                "  show THESINGLELINEEDIT3\n"
                "  press PUSHBUTTON2\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const bool english = GetParam() != "DE";
    const std::string room = english ? "Office 1" : "Büro 1";
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {"10", "5", room}));
    ASSERT_TRUE(p.service(18)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << dump(p);

    // The print in the project, with the demo's project description.
    const std::string print = cp::toUtf8(testsupport::readAll(demo + "/PRINT.TXT"), cp::CodePage::CP1252);
    const auto lines = cp::splitLines(print);
    ASSERT_GT(lines.size(), 30u) << print << dump(p);
    EXPECT_EQ(lines[0].rfind(p.dataText("Bürohaus") + " ", 0), 0u) << print;
    EXPECT_NE(lines[0].find(p.uiText("Seite") + " :"), std::string::npos) << print;
    EXPECT_EQ(lines[2], p.uiText("Ist-Beleuchtungsberechnung LiTG")) << print;
    EXPECT_EQ(lines[4], p.uiText("Raum") + ":") << print;
    EXPECT_EQ(lines[5], room) << print;
    // The labels in their column, the headings underlined as long as they are.
    std::string count = p.uiText("Anzahl Leuchten");
    count.resize(std::max<std::size_t>(count.size(), 17), ' ');
    EXPECT_NE(print.find(count + ": 8\r\n"), std::string::npos) << print;
    // The room's lengths as the dialog showed them, in the edition's unit.
    std::string width = p.uiText("Breite");
    width.resize(std::max<std::size_t>(width.size(), 17), ' ');
    const std::string length = GetParam() == "US" ? "10:0  ft:in" : "10.0  m";
    EXPECT_NE(print.find(width + ": " + length + "\r\n"), std::string::npos) << print;
    const std::string roomData = p.uiText("Raumdaten") + ":";
    EXPECT_NE(print.find(roomData + "\r\n" + std::string(roomData.size(), '-') + "\r\n"), std::string::npos) << print;
    // An English page holds no German word of the print's own.
    if (english)
        for (const char* german : {"Seite", "Datum", "Raum", "Breite", "Tiefe", "Höhe", "Leuchten", "Bestückung",
                                   "Berechnung", "Wert", "Decke", "weiß"})
            EXPECT_EQ(print.find(german), std::string::npos) << german << "\n" << print;
    EXPECT_EQ(print.find('\f'), std::string::npos) << "one page";

    // The text system got the print as its one argument.
    std::string opened;
    for (int i = 0; i < 500 && (opened = p.opened()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(opened, demo + "/PRINT.TXT\n") << dump(p);

    // The two settings dialogs, not the notice of a missing step.
    EXPECT_EQ(classes(p), (std::vector<std::string>{"LITGDIALOG", "TEXTSYSDIALOG", "PRINTSETUPDIALOG"})) << dump(p);
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] != "LITGDIALOG") shown.push_back(c[1] + " " + c[2] + "=" + unescape(c[3]));
    EXPECT_EQ(shown, (std::vector<std::string>{"TEXTSYSDIALOG THESINGLELINEEDIT1=xdg-open",
                                               "TEXTSYSDIALOG CBTEXTSYS=Winword 6|Winword 7|Word 97|Wordperfect 6.x|" +
                                                   p.uiText("Anderes"),
                                               "PRINTSETUPDIALOG THESINGLELINEEDIT3=63"}))
        << dump(p);
    // Only the questions of the project's first opening.
    for (const auto& b : p.shown("box")) {
        const std::string text = b.size() > 2 ? unescape(b[2]) : std::string();
        EXPECT_EQ(text.find(p.uiText("Dieser Arbeitsschritt ist noch nicht freigeschaltet.")), std::string::npos)
            << text;
        EXPECT_EQ(text.find(english ? "text system" : "Textsystem"), std::string::npos) << text;
    }
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
