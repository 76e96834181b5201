// The text-part choice and the supplement dialogs of the standard text
// browser: list lines, the start selection, the heading, the end codes and
// the written supplement text.
#include "tender/textsources/stlbdialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

std::string stlbDialogPng(const std::string& name) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "stlb";
    stdfs::create_directories(dir);
    return (dir / (name + ".png")).string();
}

// Each row is a part number with its long-text lines. "20" has none on purpose, and "10" has two,
// which shows how much of a text reaches the list.
STLBTWAHLROWS stlbDialogRows() {
    return {{"10", {"Kabel NYM-J 3x1,5", "auf Putz"}}, {"20", {}}, {"30", {"Kabel NYM-J 5x2,5"}}};
}

}  // namespace

TEST(StlbDialogsTest, PartChoiceOpensOnThePreviousIndexAndEndsWithItsChoice) {
    // The two numbers are different things: the first 3 is the entry to start on, "30", the second
    // the level, which decides the heading. A later test passes 1 and 7 and gets "T2 Links:".
    TLEVELDIALOG dlg(nullptr, nullptr, stlbDialogRows(), 3, 3);
    const auto& lb = dlg.get<gui::ListBox>("THELISTBOX1");
    ASSERT_EQ(lb.itemCount(), 3);
    // A list line is the number, a tab and just the first text line, so "auf Putz" is missing
    // here. A row without text keeps its tab.
    EXPECT_EQ(lb.itemText(1), "10\tKabel NYM-J 3x1,5");
    EXPECT_EQ(lb.itemText(2), "20\t");
    EXPECT_EQ(lb.currentItemNo(), 3);
    EXPECT_EQ(dlg.control("TLEVEL")->caption(), "T1 Mitte:");
    const auto& text = dlg.get<gui::ListBox>("THELISTBOX2");
    ASSERT_EQ(text.itemCount(), 1);
    EXPECT_EQ(text.itemText(1), "Kabel NYM-J 5x2,5");
    // The code stands at 2 from the start, so a dialog closed in any way other than a choice does
    // not count as OK.
    EXPECT_EQ(dlg.IRC, 2);
    dlg.show();
    EXPECT_TRUE(dlg.savePng(stlbDialogPng("TLEVELWIN")));

    // A row without text lines shows an empty text list.
    dlg.get<gui::ListBox>("THELISTBOX1").setCurrentItemNo(2);
    // The text list is refreshed by hand, since the test sets the entry here without sending a
    // selection event.
    dlg.DISPLAYLANGTEXT();
    EXPECT_EQ(text.itemCount(), 0);

    gt::onDialog("TLEVELDIALOG", [](gui::Dialog& d) {
        d.get<gui::ListBox>("THELISTBOX1").setCurrentItemNo(1);
        d.get<gui::ListBox>("THELISTBOX1").notify(gui::Event::DoubleClicked);
    });
    EXPECT_EQ(dlg.execModal(), 0);
    EXPECT_EQ(dlg.IRC, 0);
    // ITINDEX counts from 1 like the list entries: the double-clicked first row gives 1, not 0.
    EXPECT_EQ(dlg.ITINDEX, 1);
}

TEST(StlbDialogsTest, EndCodesOfTheChoiceAndSupplementDialogs) {
    {
        TLEVELDIALOG dlg(nullptr, nullptr, stlbDialogRows(), 1, 7);
        EXPECT_EQ(dlg.control("TLEVEL")->caption(), "T2 Links:");
        // Ending without a button leaves the initial 2 in place.
        dlg.ENDDIALOG();
        EXPECT_EQ(dlg.IRC, 2);
    }
    {
        TLEVELDIALOG dlg(nullptr, nullptr, stlbDialogRows(), 1, 9);
        gt::onDialog("TLEVELDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON2"); });
        // Cancel ends the part choice with 1, whereas the supplement dialog below ends with 2.
        // Callers have to compare with the dialog they opened.
        EXPECT_EQ(dlg.execModal(), 1);
        EXPECT_NE(dlg.IRC, 0);
    }
    {
        // No table is passed, so there is no text to put behind the tab. OK without touching the
        // list returns the start entry 2.
        T1LEVELDIALOG dlg(nullptr, nullptr, {"101", "102"}, {1, 2}, 2);
        EXPECT_EQ(dlg.control("TLEVEL")->caption(), "T1:");
        EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").itemText(1), "101\t");
        gt::onDialog("T1LEVELDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON1"); });
        EXPECT_EQ(dlg.execModal(), 0);
        EXPECT_EQ(dlg.ITINDEX, 2);
    }
    {
        TEKTDIALOG dlg(nullptr, "001", "Fabrikat", {"x"});
        gt::onDialog("TEKTDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON2"); });
        EXPECT_EQ(dlg.execModal(), 2);
        EXPECT_EQ(dlg.IRC, 2);
    }
    {
        TEKTDIALOG dlg(nullptr, "001", "Fabrikat", {"x"});
        // Ended without a button, the supplement dialog reports 3, which keeps this case apart
        // from Cancel with 2.
        dlg.ENDDIALOG();
        EXPECT_EQ(dlg.IRC, 3);
    }
}

TEST(StlbDialogsTest, SupplementTextIsWrittenAndWrapped) {
    TEKTDIALOG kt(nullptr, "001", "Fabrikat", {""});
    EXPECT_EQ(kt.caption(), "Textergänzung für Kurztext");
    EXPECT_EQ(kt.get<gui::Edit>("THEMULTILINEEDIT1").text(), "");
    EXPECT_EQ(kt.get<gui::Edit>("THESINGLELINEEDIT1").text(), "001");
    EXPECT_EQ(kt.get<gui::Edit>("THESINGLELINEEDIT2").text(), "Fabrikat");
    kt.show();
    EXPECT_TRUE(kt.savePng(stlbDialogPng("TEKTWIN")));
    // An entry of nothing but blanks is accepted by OK and written as two quotation marks, not as
    // an empty string.
    kt.get<gui::Edit>("THEMULTILINEEDIT1").setText("   ");
    kt.PUSHBUTTON1();
    EXPECT_EQ(kt.IRC, 0);
    EXPECT_EQ(kt.ATEXT, (common::StringArray{"''"}));

    TELTDIALOG lt(nullptr, "002", "Farbe", {"rot  ", "matt"});
    EXPECT_EQ(lt.caption(), "Textergänzung für Langtext");
    // Trailing blanks of a stored line are dropped, and each line, the last one included, gets a
    // line break.
    EXPECT_EQ(lt.get<gui::Edit>("THEMULTILINEEDIT1").text(), "rot\r\nmatt\r\n");
    lt.show();
    EXPECT_TRUE(lt.savePng(stlbDialogPng("TELTWIN")));
    // The text has no blank at which it could be broken, so it is cut hard at 55 characters, and
    // the rest of the 70 goes to a second line.
    const std::string longText(70, 'a');
    lt.get<gui::Edit>("THEMULTILINEEDIT1").setText(longText);
    lt.PUSHBUTTON1();
    ASSERT_EQ(lt.ATEXT.size(), 2u);
    EXPECT_EQ(lt.ATEXT[0].size(), 55u);
}
