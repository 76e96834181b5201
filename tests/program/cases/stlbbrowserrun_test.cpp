// The standard text browser in the running program: on the demo position
// with a code of the demo book 053, "Wählen ..." of the editor's position
// page opens the browser on that code; T2 "+" and OK give the position the
// next text of the book, which the position table holds after "Ändern" and
// which the editor shows when it is opened again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::vector<std::string> stlbRunShown(const Program& p, const std::string& dialog, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(1) == dialog && c.at(2) == name) out.push_back(c.at(3));
    return out;
}

// Opens the demo's position table on the position the cases change
// ("02  0030"); false when the table cannot be opened or holds no such row.
bool openDemoPosition(const std::string& demo, dbf::Table& t) {
    if (!t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Exclusive)) return false;
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
        if (t.goTo(r) && !t.deleted() && t.getString("OZ", true) == "02  0030") return true;
    return false;
}

TEST(ProgramStlbBrowser, ChoosingTheNextTextChangesThePositionsCodeAndTexts) {
    Program p("stlbbrowser", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 2  Steckdosen und Schalter\"\n"
                "  set LVPOS \"Mantelleitung NYM-J 3x1,5\"\n"
                "  show SLEMATCODE\n"
                "  press PBTEXTE\n"
                "  show SLEMATCODE\n"
                "  show MLEKURZTEXT\n"
                "  press PBSAVE\n"
                "  press PBEND\n"
                "dialog STLBBROWSERDIALOG\n"
                "  show LBS\n"
                "  show T1L\n"
                "  show T2L\n"
                "  show T2R\n"
                "  press T2PLUS\n"
                "  show T2L\n"
                "  press PB1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    // The browser opened on the stored code: book 053, T1 100, T2 10.
    EXPECT_EQ(stlbRunShown(p, "STLBBROWSERDIALOG", "LBS"), std::vector<std::string>{"053"}) << dump(p);
    const auto t2 = stlbRunShown(p, "STLBBROWSERDIALOG", "T2L");
    ASSERT_EQ(t2.size(), 2u) << dump(p);
    EXPECT_EQ(t2[0], "1") << dump(p);
    EXPECT_EQ(t2[1], "2") << dump(p);
    const auto codes = stlbRunShown(p, "LVDIALOG", "SLEMATCODE");
    ASSERT_EQ(codes.size(), 2u) << dump(p);
    EXPECT_EQ(codes[0], "05310010") << dump(p);
    EXPECT_EQ(codes[1], "05310020") << dump(p);

    // Opened again: the changed position is listed with its new text.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 2  Steckdosen und Schalter\"\n"
                "  show LVPOS\n"
                "  press PBEND\n");
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto lists = stlbRunShown(p, "LVDIALOG", "LVPOS");
    ASSERT_FALSE(lists.empty()) << dump(p);
    // The list's display text splits words at blanks and commas.
    EXPECT_NE(lists.back().find("420.00;1.35;Leitung verlegen  NYM-J 5x2"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    dbf::Table t;
    ASSERT_TRUE(openDemoPosition(demo, t));
    EXPECT_EQ(t.getString("MATCODE", true), "05310020");
    EXPECT_EQ(t.getMemo("KURZTEXT"), "Leitung verlegen\r\nNYM-J 5x2,5");
    const std::string longText = t.getMemo("LANGTEXT");
    EXPECT_NE(longText.find("Mantelleitung NYM-J 5x2,5 mm2"), std::string::npos) << longText;
}

// The book's section of the sockets, whose long text asks for the make:
// "Editieren" of the browser's supplement list opens the supplement's text,
// which the position's long text then holds, quoted, in place of the gap.
TEST(ProgramStlbBrowser, TheSocketTextsSupplementIsFilledIntoThePositionsLongText) {
    Program p("stlbbrowser-supplement", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 2  Steckdosen und Schalter\"\n"
                "  set LVPOS \"Mantelleitung NYM-J 3x1,5\"\n"
                "  press PBTEXTE\n"
                "  show SLEMATCODE\n"
                "  press PBSAVE\n"
                "  press PBEND\n"
                "dialog STLBBROWSERDIALOG\n"
                "  show LBTE\n"
                "  set INHALT \"2\tSchalter und Steckdosen\"\n"
                "  show LBTE\n"
                "  press PBTE\n"
                "  show LBTE\n"
                "  press PB1\n"
                "dialog TELTDIALOG\n"
                "  show THESINGLELINEEDIT1\n"
                "  show THESINGLELINEEDIT2\n"
                "  set THEMULTILINEEDIT1 \"Muster AG\"\n"
                "  press PUSHBUTTON1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto supplements = stlbRunShown(p, "STLBBROWSERDIALOG", "LBTE");
    ASSERT_EQ(supplements.size(), 3u) << dump(p);
    EXPECT_EQ(supplements[0], "") << dump(p);
    EXPECT_EQ(supplements[1], "011\tLT\tFabrikat:") << dump(p);
    EXPECT_EQ(supplements[2], "011\tLT\tFabrikat: 'Muster AG'") << dump(p);
    EXPECT_EQ(stlbRunShown(p, "TELTDIALOG", "THESINGLELINEEDIT1"), std::vector<std::string>{"011"}) << dump(p);
    EXPECT_EQ(stlbRunShown(p, "TELTDIALOG", "THESINGLELINEEDIT2"), std::vector<std::string>{"Fabrikat:"}) << dump(p);
    EXPECT_EQ(stlbRunShown(p, "LVDIALOG", "SLEMATCODE"), std::vector<std::string>{"05320010"}) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    dbf::Table t;
    ASSERT_TRUE(openDemoPosition(demo, t));
    EXPECT_EQ(t.getMemo("LANGTEXT"),
              "Steckdose liefern und montieren,\r\nFabrikat: 'Muster AG'\r\n"
              "Schutzkontaktsteckdose 1fach, unter Putz\r\n");
}

}  // namespace
}  // namespace tamo::harness
