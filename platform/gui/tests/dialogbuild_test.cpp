// A dialog built from its resource: radio buttons grouped by runs and names,
// the mnemonic of a label given to the next control that takes input, and
// frames behind what they surround.
#include <QLabel>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "gui_test_util.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

using namespace tamo::gui;
using guitest::GuiTest;

namespace {

std::shared_ptr<const DialogResource> buildResource() {
    return std::make_shared<const DialogResource>(
        parseDialogResource("DIALOG BUILDWIN 0 0 200 100 \"Build\"\n"
                            "1 RADIOBUTTON RB1 \"1\" 2 2 30 10\n"
                            "2 RADIOBUTTON RB2 \"2\" 2 14 30 10\n"
                            "3 FIXEDTEXT FTVALUE \"&Value:\" 2 26 30 10\n"
                            "4 GROUPBOX GBFRAME \"Frame\" 40 20 100 40\n"
                            "5 EDIT SLEVALUE \"\" 44 30 40 10\n"
                            "6 RADIOBUTTON RB3 \"3\" 2 40 30 10\n"
                            "7 RADIOBUTTON RB4 \"4\" 2 52 30 10 GROUP=NAMED\n"
                            "8 RADIOBUTTON RB5 \"5\" 2 64 30 10\n",
                            "BUILDWIN.dlg"));
}

}  // namespace

// Radio buttons without a group name that follow each other are one group;
// any other control or a named button ends the run.
TEST_F(GuiTest, RadioButtonRunsEndAtOtherControls) {
    Dialog dlg(nullptr, buildResource());
    dlg.press("RB1");
    dlg.press("RB2");
    EXPECT_FALSE(dlg.get<Button>("RB1").isChecked());  // one run: exclusive
    dlg.press("RB3");
    EXPECT_TRUE(dlg.get<Button>("RB2").isChecked());  // after the label: a run of its own
    dlg.press("RB4");
    dlg.press("RB5");
    EXPECT_TRUE(dlg.get<Button>("RB4").isChecked());  // after a named group: a new run
    EXPECT_TRUE(dlg.get<Button>("RB3").isChecked());
    EXPECT_EQ(dlg.radioGroups().size(), 4u);
}

TEST_F(GuiTest, MnemonicSkipsFramesAndFramesSitBehind) {
    Dialog dlg(nullptr, buildResource());
    auto* label = static_cast<QLabel*>(dlg.control("FTVALUE")->widget());
    EXPECT_EQ(label->buddy(), dlg.control("SLEVALUE")->widget());
    QWidget* frame = dlg.control("GBFRAME")->widget();
    const auto& stack = frame->parentWidget()->children();
    EXPECT_LT(stack.indexOf(frame), stack.indexOf(dlg.control("RB1")->widget()));
}

// Blank lines and blanks at a line's end, as an editor leaves them, give no
// words: an empty word would be taken for a control's field.
TEST(ResourceLine, BlanksAtTheEndGiveNoWord) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   \t\r", {}},
        {"  # a comment", {}},
        {"5 EDIT SLEVALUE  \t", {"5", "EDIT", "SLEVALUE"}},
        {"FONT=\"MS Sans Serif\",8\r", {"FONT=MS Sans Serif,8"}},
        {"\"\" ", {""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        for (const auto& t : tokenizeResourceLine(c.line)) words.push_back(t.text);
        EXPECT_EQ(words, c.words) << '"' << c.line << '"';
    }
}
