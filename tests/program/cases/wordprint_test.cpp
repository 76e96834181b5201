// The bill of quantities printed through Word in the running program: the
// editor's discount page gets a fixed-amount discount on the whole bill,
// "&Druckausgabe" (Word) opens the print options with "Nachlässe ausgeben"
// on, the discount choice keeps the discount ticked, and "LV.docx" in the
// demo project holds the demo titles, positions and the discount, read back
// with python3-docx; the desktop's opener was asked to show it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Every paragraph of the body and of the headers, one a line.
constexpr const char* kWordPrintReadScript = R"PY(
import sys, docx
d = docx.Document(sys.argv[1])
for s in d.sections:
    for p in s.header.paragraphs:
        print('header ' + p.text)
for p in d.paragraphs:
    print('p ' + p.text)
)PY";

std::vector<std::vector<std::string>> wordPrintControl(const Program& p, const std::string& name) {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c.at(2) == name) out.push_back(c);
    return out;
}

bool wordPrintHolds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ProgramWordPrint, EditorPrintsTheBillWithItsFixedDiscountToWord) {
    Program p("wordprint", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string document = demo + "/LV.docx";
    stdfs::remove(document);
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TABINPUT TABNACHL\n"
                "  press PBNEW\n"
                "  press PBPRINTW\n"
                "  show ERRMSG\n"
                "  press PBEND\n"
                "dialog KXLVTABNACHLEDITDIALOG\n"
                "  check RBGESAMT 1\n"
                "  check RBFIX 1\n"
                "  set SLEFIX 100\n"
                "  press PBOK\n"
                "dialog LVPDIALOG\n"
                "  show SLEOUT\n"
                "  show PBMASSEN\n"
                "  set CBTITLE Angebot\n"
                "  check RBKURZ 1\n"
                "  check CBPREISE 1\n"
                "  check CBNACHL 1\n"
                "  press PBOK\n"
                "dialog PICKDMNACHLDIALOG\n"
                "  show LVNACHL\n"
                "  check LVNACHL 1\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto cls = classes(p);
    for (const char* dialog : {"LVDIALOG", "KXLVTABNACHLEDITDIALOG", "LVPDIALOG", "PICKDMNACHLDIALOG"})
        EXPECT_NE(std::find(cls.begin(), cls.end(), dialog), cls.end()) << dialog << dump(p);

    // The options dialog proposed the project's "LV.docx"; the editor's job
    // prints no quantity records.
    const auto out = wordPrintControl(p, "SLEOUT");
    ASSERT_EQ(out.size(), 1u) << dump(p);
    EXPECT_EQ(out[0].at(3), document) << dump(p);
    const auto massen = wordPrintControl(p, "PBMASSEN");
    ASSERT_EQ(massen.size(), 1u) << dump(p);
    EXPECT_NE(std::find(massen[0].begin(), massen[0].end(), "disabled"), massen[0].end()) << dump(p);
    // The discount choice listed the fixed amount in the base currency.
    const auto listed = wordPrintControl(p, "LVNACHL");
    ASSERT_FALSE(listed.empty()) << dump(p);
    EXPECT_TRUE(wordPrintHolds(listed.back().at(3), "Gesamtsumme")) << dump(p);
    EXPECT_TRUE(wordPrintHolds(listed.back().at(3), "100.00")) << dump(p);
    // After the print the editor's error line is clear again.
    const auto line = wordPrintControl(p, "ERRMSG");
    ASSERT_EQ(line.size(), 1u) << dump(p);
    EXPECT_EQ(line[0].at(3), "") << dump(p);

    ASSERT_TRUE(stdfs::exists(document)) << dump(p);
    const auto read = readback::python(kWordPrintReadScript, {document});
    ASSERT_EQ(read.status, 0) << read.out;
    for (const char* text :
         {"Beleuchtung", "Steckdosen und Schalter", "Einbauleuchte LED 1x20W", "Notleuchte mit Piktogramm",
          "Schutzkontaktsteckdose 2fach", "Serienschalter", "Mantelleitung NYM-J 3x1,5"})
        EXPECT_TRUE(wordPrintHolds(read.out, text)) << text << "\n" << read.out;
    // The title of the options in the header, the discount in the summary.
    EXPECT_TRUE(wordPrintHolds(read.out, "header Angebot")) << read.out;
    EXPECT_TRUE(wordPrintHolds(read.out, "Gesamt-Nachla")) << read.out;
    EXPECT_TRUE(wordPrintHolds(read.out, "-100.00")) << read.out;

    std::string opened;
    for (int i = 0; i < 500 && (opened = p.opened()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(opened, document + "\n") << dump(p);
    // The user is told where the document is.
    const auto told = p.shown("box");
    ASSERT_FALSE(told.empty()) << dump(p);
    EXPECT_EQ(told.back().at(2), "Das Dokument wurde geschrieben:\r\n" + document) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The editor's print of the cost calculation, a listing with discounts, asks
// which fixed-amount discounts to list, the discount of the whole bill offered
// in the base currency: in the UK edition, whose editor has no Word output,
// the one way to that choice. The German user opens the editor from the
// VELSK-ST edition's menu; no English edition's menu offers it, so the UK run
// gives its command.
class ProgramWordPrintIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramWordPrintIn, ::testing::Values("VELSK-ST", "UK"),
                         [](const auto& info) { return editionParamName(info.param); });

TEST_P(ProgramWordPrintIn, EditorPrintPicksTheFixedDiscountsOfTheCostCalculation) {
    Program p(GetParam() == "VELSK-ST" ? "wordprint-discounts" : editionRun("wordprint-discounts", GetParam()),
              GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TABINPUT TABNACHL\n"
                "  press PBNEW\n"
                "  press PBPRINT\n"
                "  press PBEND\n"
                "dialog KXLVTABNACHLEDITDIALOG\n"
                "  check RBGESAMT 1\n"
                "  check RBFIX 1\n"
                "  set SLEFIX 100\n"
                "  press PBOK\n"
                "dialog KXREPORTDIALOG\n"
                "  set CBREPORTS " +
                scriptWord(GetParam() == "VELSK-ST" ? "Kostenermittlung" : "Cost calculation") +
                "\n"
                "  set CBTITLE " +
                scriptWord(p.uiText("Angebot")) +
                "\n"
                "  press PBOK\n"
                "  escape\n"
                "dialog PICKDMNACHLDIALOG\n"
                "  show LVNACHL\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto cls = classes(p);
    for (const char* dialog : {"LVDIALOG", "KXLVTABNACHLEDITDIALOG", "KXREPORTDIALOG", "PICKDMNACHLDIALOG"})
        EXPECT_NE(std::find(cls.begin(), cls.end(), dialog), cls.end()) << dialog << dump(p);
    const auto listed = wordPrintControl(p, "LVNACHL");
    ASSERT_FALSE(listed.empty()) << dump(p);
    EXPECT_TRUE(wordPrintHolds(listed.back().at(3), p.uiText("Gesamtsumme"))) << dump(p);
    EXPECT_TRUE(wordPrintHolds(listed.back().at(3), "100.00")) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A desktop without a program for the document's type: the opener fails, and
// the user is told so and where the file is.
TEST(ProgramWordPrint, DocumentTheDesktopCannotOpenIsToldWithItsPath) {
    {
        Program p("wordprint-noopener", "VELSK-ST");
        ASSERT_TRUE(p.laidOut()) << p.problem();
        // xdg-open's status when no program handles the file type.
        const std::string opener = p.layout().root + "/bin/xdg-open";
        std::ofstream(opener, std::ios::trunc) << "#!/bin/sh\nexit 3\n";
        const std::string demo = p.layout().projects() + "/Demo";
        p.setScript(std::string(kChooseDemo) +
                    "dialog LVDIALOG\n"
                    "  press PBPRINTW\n"
                    "  press PBEND\n"
                    "dialog LVPDIALOG\n"
                    "  show SLEOUT\n"
                    "  press PBOK\n");
        ASSERT_TRUE(p.start()) << p.problem();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
        const auto out = wordPrintControl(p, "SLEOUT");
        ASSERT_EQ(out.size(), 1u) << dump(p);
        const std::string document = out[0].at(3);
        ASSERT_TRUE(stdfs::exists(document)) << document << dump(p);
        const auto told = p.shown("box");
        ASSERT_FALSE(told.empty()) << dump(p);
        EXPECT_EQ(told.back().at(2),
                  "Das Dokument wurde geschrieben, kann aber nicht geöffnet werden (kein Programm für "
                  "diesen Dateityp gefunden). Die Datei liegt hier:\r\n" +
                      document)
            << dump(p);
        EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

}  // namespace
}  // namespace tamo::harness
