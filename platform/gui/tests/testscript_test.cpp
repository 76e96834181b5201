// The answer script of program runs: what it may do to a dialog, and the
// pictures a run leaves for reviewers.
#include "platform/gui/testscript.h"
#include "gui_test_util.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testhooks.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace tamo::gui;
using guitest::GuiTest;

namespace {

namespace fs = std::filesystem;

void registerScriptDialogs() {
    registerDialogResource(
        parseDialogResource("DIALOG SCRIPTWIN 0 0 220 140 \"Skript\"\nFONT \"MS Sans Serif\" 8\n"
                            "100 EDIT EFOPEN \"\" 4 4 80 12\n"
                            "101 EDIT EFOFF \"\" 4 20 80 12 DISABLED\n"
                            "102 EDIT EFGONE \"\" 4 36 80 12 HIDDEN\n"
                            "103 CHECKBOX CBOFF \"Aus\" 90 4 60 12 DISABLED\n"
                            "104 PUSHBUTTON PBGONE \"Weg\" 90 20 60 14 HIDDEN\n"
                            "105 TABCONTROL TABS \"\" 4 52 200 70\n"
                            "106 PUSHBUTTON PBOK \"OK\" 4 124 40 14\n"
                            "107 LISTBOX LBITEMS \"\" 152 4 60 40\n",
                            "SCRIPTWIN.dlg"));
    registerDialogResource(
        parseDialogResource("DIALOG SCRIPTPAGEWIN 0 0 180 40 \"\" CHILD\nFONT \"MS Sans Serif\" 8\n"
                            "100 EDIT EFPAGE \"\" 4 4 80 12\n",
                            "SCRIPTPAGEWIN.dlg"));
}

// A dialog with a page "A" of its own controls and a page "B" holding a child
// page; page "A" is current.
struct ScriptDialog : Dialog {
    ScriptDialog() : Dialog(nullptr, "SCRIPTWIN") {
        auto& tabs = get<TabControl>("TABS");
        tabs.addPage("A", "Seite A");
        tabs.addPage("B", "Seite B");
        page = std::make_unique<Dialog>(window(), "SCRIPTPAGEWIN");
        EXPECT_TRUE(tabs.attachPage("B", *page));
        tabs.selectPage("A");
        on("PBOK", Event::Clicked, [this] { endDialog(0); });
    }
    std::unique_ptr<Dialog> page;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the dialog in program mode under the script; returns the run's log.
class ScriptRun {
public:
    explicit ScriptRun(const std::string& name) : dir_(fs::path(guitest::pngDir()) / ("script-" + name)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScriptRun() {
        ::unsetenv("TAMO_GUI_SCRIPT");
        ::unsetenv("TAMO_GUI_PNG_DIR");
        EXPECT_TRUE(test::programMode());  // off again
    }
    std::string run(const std::string& script, const std::function<void()>& body) {
        const std::string path = (dir_ / "answers.txt").string();
        std::ofstream(path) << script;
        ::setenv("TAMO_GUI_SCRIPT", path.c_str(), 1);
        ::setenv("TAMO_GUI_PNG_DIR", dir_.string().c_str(), 1);
        EXPECT_TRUE(test::programMode());
        body();
        return readAll(path + ".log");
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

}  // namespace

TEST_F(GuiTest, ScriptRefusesControlsNoUserReaches) {
    registerScriptDialogs();
    struct Case {
        const char* action;
        const char* failure;  // empty: done as asked
        const char* filled;   // the field then holding "Wert", if any
    };
    const Case cases[] = {
        {"set EFOPEN Wert", "", "EFOPEN"},
        {"set EFOFF Wert", "cannot set EFOFF \"Wert\" in dialog SCRIPTWIN: the control is disabled", ""},
        {"set EFGONE Wert", "cannot set EFGONE \"Wert\" in dialog SCRIPTWIN: the control is hidden", ""},
        // On page B, which is not shown: the user turns to it first.
        {"set EFPAGE Wert", "cannot set EFPAGE \"Wert\" in dialog SCRIPTWIN: the control is hidden", ""},
        {"set TABS B\n  set EFPAGE Wert", "", "EFPAGE"},
        {"check CBOFF 1", "cannot check CBOFF \"1\" in dialog SCRIPTWIN: the control is disabled", ""},
        {"press PBGONE", "cannot press PBGONE in dialog SCRIPTWIN: the control is hidden", ""},
        {"set EFNONE Wert", "dialog SCRIPTWIN has no control EFNONE", ""},
        // Return is pressed in a text field or a combo box, not in a list.
        {"return LBITEMS", "cannot return LBITEMS in dialog SCRIPTWIN", ""},
        // After its OK the dialog is gone: nothing more is done in it.
        {"press PBOK\n  set EFOPEN Wert", "cannot set EFOPEN in dialog SCRIPTWIN: the dialog is closed", ""},
        {"press PBOK\n  escape", "cannot escape in dialog SCRIPTWIN: the dialog is closed", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ScriptRun run("refuse");
        const std::string log = run.run(std::string("dialog SCRIPTWIN\n  ") + c.action + "\n  press PBOK\n", [&] {
            ScriptDialog dlg;
            EXPECT_EQ(dlg.execModal(), 0);
            EXPECT_EQ(dlg.get<Edit>("EFOPEN").caption(), std::string(c.filled) == "EFOPEN" ? "Wert" : "");
            EXPECT_EQ(dlg.page->get<Edit>("EFPAGE").caption(), std::string(c.filled) == "EFPAGE" ? "Wert" : "");
            // Nothing refused changed.
            EXPECT_EQ(dlg.get<Edit>("EFOFF").caption(), "");
            EXPECT_EQ(dlg.get<Edit>("EFGONE").caption(), "");
            EXPECT_FALSE(dlg.get<Button>("CBOFF").isChecked());
        });
        if (*c.failure) {
            EXPECT_NE(log.find(std::string("fail\t") + c.failure), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("fail\t"), std::string::npos) << log;
        }
    }
}

TEST_F(GuiTest, RunPicturesTabPagesAndModelessWindows) {
    registerScriptDialogs();
    ScriptRun run("pictures");
    const std::string log = run.run("dialog SCRIPTWIN\n  set TABS \"Seite B\"\n  set EFPAGE Wert\n  press PBOK\n", [&] {
        // A page chosen before the window is on screen is in the window's own picture.
        ScriptDialog dlg;
        dlg.get<TabControl>("TABS").selectPage("B");
        dlg.get<TabControl>("TABS").selectPage("A");
        EXPECT_FALSE(fs::exists(run.dir() / "SCRIPTWIN-B.png"));
        EXPECT_EQ(dlg.execModal(), 0);

        ScriptDialog modeless;
        modeless.setClassName("MODELESSWIN");
        modeless.show();
        EXPECT_TRUE(fs::exists(run.dir() / "MODELESSWIN.png"));
        // A page the program turns to while the window is shown.
        modeless.get<TabControl>("TABS").selectPage("B");
        modeless.hide();
    });
    EXPECT_TRUE(fs::exists(run.dir() / "SCRIPTWIN.png"));
    // Page B's picture is the whole window, showing the page.
    const QImage withPage(QString::fromStdString((run.dir() / "SCRIPTWIN-B.png").string()));
    const QImage first(QString::fromStdString((run.dir() / "SCRIPTWIN.png").string()));
    ASSERT_FALSE(withPage.isNull()) << log;
    EXPECT_EQ(withPage.size(), first.size());
    EXPECT_NE(withPage, first);
    EXPECT_TRUE(fs::exists(run.dir() / "MODELESSWIN-B.png")) << log;
    EXPECT_FALSE(fs::exists(run.dir() / "MODELESSWIN-A.png")) << log;
    // Each picture is named in the log.
    for (const char* name : {"SCRIPTWIN.png", "SCRIPTWIN-B.png", "MODELESSWIN.png", "MODELESSWIN-B.png"})
        EXPECT_NE(log.find("png\t" + (run.dir() / name).string()), std::string::npos) << name << "\n" << log;
}

// A modal dialog with a modeless window beside it (a chooser next to a
// navigator): the script turns to the window, works it and turns back.
TEST_F(GuiTest, ScriptWorksAModelessWindowBesideTheDialog) {
    registerScriptDialogs();
    struct Case {
        const char* actions;
        const char* failure;     // empty: none
        const char* besideText;  // EFOPEN of the window afterwards
        const char* modalText;   // EFOPEN of the dialog afterwards
        int code;                // the dialog's end code
    };
    const Case cases[] = {
        {"window BESIDEWIN\n  set EFOPEN Neben\n  show EFOPEN\n  window -\n  set EFOPEN Haupt\n  press PBOK\n", "",
         "Neben", "Haupt", 0},
        // The window's OK ends the dialog too, as a chooser's does.
        {"window SCRIPTWIN\n  set EFOPEN Neben\n  press PBOK\n", "", "Neben", "", 0},
        // A window that is not open: its actions are skipped.
        {"window GONEWIN\n  set EFOPEN Nichts\n  window -\n  press PBOK\n",
         "no open window GONEWIN beside dialog MAINWIN", "", "", 0},
        // Not under the dialog's own controls either.
        {"window BESIDEWIN\n  press PBGONE\n  window -\n  press PBOK\n",
         "cannot press PBGONE in dialog BESIDEWIN: the control is hidden", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        ScriptRun run("window");
        std::string besideText, modalText;
        int code = -1;
        const std::string log = run.run(std::string("dialog MAINWIN\n  ") + c.actions, [&] {
            ScriptDialog dlg;
            dlg.setClassName("MAINWIN");
            ScriptDialog beside;
            beside.setClassName("BESIDEWIN");
            beside.on("PBOK", Event::Clicked, [&] { dlg.endDialog(0); });
            beside.show();
            code = dlg.execModal();
            besideText = beside.get<Edit>("EFOPEN").caption();
            modalText = dlg.get<Edit>("EFOPEN").caption();
            beside.hide();
        });
        EXPECT_EQ(code, c.code) << log;
        EXPECT_EQ(besideText, c.besideText) << log;
        EXPECT_EQ(modalText, c.modalText) << log;
        if (*c.failure) {
            EXPECT_NE(log.find(std::string("fail\t") + c.failure), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("fail\t"), std::string::npos) << log;
            EXPECT_NE(log.find("window\tBESIDEWIN\tSkript"), std::string::npos) << log;
        }
    }
}

// "next" parts a dialog's block: each part answers one opening, the last one
// every opening after it.
TEST_F(GuiTest, ScriptAnswersRepeatedOpeningsPartByPart) {
    registerScriptDialogs();
    ScriptRun run("openings");
    std::vector<std::string> filled;
    run.run(
        "dialog SCRIPTWIN\n  set EFOPEN eins\n  press PBOK\n  next\n  set EFOPEN zwei\n  press PBOK\n"
        "  next\n  set EFOPEN drei\n  press PBOK\n",
        [&] {
            for (int i = 0; i < 4; ++i) {
                ScriptDialog dlg;
                EXPECT_EQ(dlg.execModal(), 0);
                filled.push_back(dlg.get<Edit>("EFOPEN").caption());
            }
        });
    EXPECT_EQ(filled, (std::vector<std::string>{"eins", "zwei", "drei", "drei"}));
}

// "open" double-clicks an item by its text: the owner hears of the
// selection, then of the double click, with the item selected.
TEST_F(GuiTest, ScriptOpensAnItemAsADoubleClickDoes) {
    registerScriptDialogs();
    struct Case {
        const char* actions;
        const char* failure;  // empty: none
        const char* opened;   // the item selected at the double click
    };
    const Case cases[] = {
        {"open LBITEMS zwei", "", "zwei"},
        {"open LBITEMS drei", "cannot open LBITEMS \"drei\" in dialog SCRIPTWIN", ""},
        // Only lists and trees have items to open.
        {"open EFOPEN zwei", "cannot open EFOPEN \"zwei\" in dialog SCRIPTWIN", ""},
        {"open EFOFF zwei", "cannot open EFOFF \"zwei\" in dialog SCRIPTWIN: the control is disabled", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        ScriptRun run("open");
        std::vector<std::string> events;
        const std::string log = run.run(std::string("dialog SCRIPTWIN\n  ") + c.actions + "\n  press PBOK\n", [&] {
            ScriptDialog dlg;
            auto& lb = dlg.get<ListBox>("LBITEMS");
            lb.addItem("eins");
            lb.addItem("zwei");
            dlg.on("LBITEMS", Event::SelectionChanged, [&] { events.push_back("selected"); });
            dlg.on("LBITEMS", Event::DoubleClicked,
                   [&] { events.push_back("opened " + lb.itemText(lb.currentItemNo())); });
            EXPECT_EQ(dlg.execModal(), 0);
        });
        if (*c.failure) {
            EXPECT_NE(log.find(std::string("fail\t") + c.failure), std::string::npos) << log;
            EXPECT_EQ(std::count(events.begin(), events.end(), "opened zwei"), 0);
        } else {
            EXPECT_EQ(log.find("fail\t"), std::string::npos) << log;
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back(), std::string("opened ") + c.opened);
        }
    }
}

TEST_F(GuiTest, ScriptChoosesAContextMenuItemByItsText) {
    registerScriptDialogs();
    struct Case {
        const char* actions;
        const char* failure;  // empty: none
        const char* chosen;
    };
    const Case cases[] = {
        {"menu LBITEMS \"Zweites markieren\"", "", "SECOND"},
        // The name behind the text is not what a user reads.
        {"menu LBITEMS SECOND", "cannot menu LBITEMS \"SECOND\" in dialog SCRIPTWIN", ""},
        {"menu EFOPEN Aus", "cannot menu EFOPEN \"Aus\" in dialog SCRIPTWIN", ""},
        {"menu EFOFF Aus", "cannot menu EFOFF \"Aus\" in dialog SCRIPTWIN: the control is disabled", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        ScriptRun run("menu");
        std::vector<std::string> chosen;
        const std::string log = run.run(std::string("dialog SCRIPTWIN\n  ") + c.actions + "\n  press PBOK\n", [&] {
            ScriptDialog dlg;
            auto record = [&](const std::string& n) { chosen.push_back(n); };
            dlg.get<ListBox>("LBITEMS").setContextMenu({{"FIRST", "Erstes markieren"}, {"SECOND", "Zweites markieren"}},
                                                       record);
            dlg.control("EFOFF")->setContextMenu({{"OFF", "Aus"}}, record);
            EXPECT_EQ(dlg.execModal(), 0);
        });
        if (*c.failure) {
            EXPECT_NE(log.find(std::string("fail\t") + c.failure), std::string::npos) << log;
            EXPECT_TRUE(chosen.empty());
        } else {
            EXPECT_EQ(log.find("fail\t"), std::string::npos) << log;
            EXPECT_EQ(chosen, std::vector<std::string>{c.chosen});
        }
    }
}

// "set" picks a row of a virtual list by what the row shows: its texts come
// from the list's cell source, the row keeps none of its own.
TEST_F(GuiTest, ScriptSetsAVirtualListRowByItsShownText) {
    registerDialogResource(
        parseDialogResource("DIALOG SCRIPTVLISTWIN 0 0 180 80 \"Liste\"\nFONT \"MS Sans Serif\" 8\n"
                            "100 LISTVIEW LVROWS \"\" 4 4 170 50\n"
                            "101 PUSHBUTTON PBOK \"OK\" 4 60 40 14\n",
                            "SCRIPTVLISTWIN.dlg"));
    struct Case {
        const char* value;
        int row;  // 0: none found
    };
    const Case cases[] = {{"2.00", 2}, {"Zeile 3", 3}, {"4.00", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScriptRun run("virtual");
        std::vector<int> heard;
        const std::string log = run.run(
            std::string("dialog SCRIPTVLISTWIN\n  set LVROWS \"") + c.value + "\"\n  show LVROWS\n  press PBOK\n", [&] {
                Dialog dlg(nullptr, "SCRIPTVLISTWIN");
                auto& lv = dlg.get<ListView>("LVROWS");
                lv.addColumn({"TEXT", "Text", 60, 0});
                lv.addColumn({"VALUE", "Wert", 40, 1});
                lv.setCellSource([](int row, int column) {
                    return ListView::VirtualCell{
                        column == 1 ? "Zeile " + std::to_string(row) : std::to_string(row) + ".00", 0};
                });
                lv.setVirtualRowCount(3);
                dlg.on("LVROWS", Event::SelectionChanged, [&] { heard.push_back(lv.currentItemNo()); });
                dlg.on("PBOK", Event::Clicked, [&] { dlg.endDialog(0); });
                EXPECT_EQ(dlg.execModal(), 0);
            });
        if (c.row == 0) {
            EXPECT_NE(log.find("fail\tcannot set LVROWS \"4.00\""), std::string::npos) << log;
            EXPECT_TRUE(heard.empty());
        } else {
            EXPECT_EQ(log.find("fail\t"), std::string::npos) << log;
            EXPECT_EQ(heard, (std::vector<int>{c.row}));
        }
        // Every row as the user sees it, its columns in order.
        EXPECT_NE(log.find("control\tSCRIPTVLISTWIN\tLVROWS\tZeile 1;1.00|Zeile 2;2.00|Zeile 3;3.00\n"),
                  std::string::npos)
            << log;
    }
}

// A "file" line names a path with blanks and quotes: quoted as one word, or
// the rest of the line as it stands.
TEST_F(GuiTest, ScriptFileLinesTakePathsWithBlanksAndQuotes) {
    struct Case {
        const char* line;
        const char* answer;  // "-": cancelled
    };
    const Case cases[] = {
        {"file /tmp/plain.tdb", "/tmp/plain.tdb"},
        {"file /tmp/Jürgen's Łódź Projekte/IN-0001.TDB", "/tmp/Jürgen's Łódź Projekte/IN-0001.TDB"},
        {"  file   /tmp/two  blanks/a b.xlsx  \r", "/tmp/two  blanks/a b.xlsx"},
        {"file \"/tmp/Jürgen's \\\"Büro\\\"/a.eab\"", "/tmp/Jürgen's \"Büro\"/a.eab"},
        {"file \"/tmp/back\\\\slash/x\"", "/tmp/back\\slash/x"},
        {"file /tmp/say \"cheese\"/x #1", "/tmp/say \"cheese\"/x #1"},
        {"file -", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptRun run("file");
        std::vector<std::string> paths{"before"};
        const std::string log = run.run(std::string(c.line) + "\n", [&] {
            test::FileRequest req;
            req.kind = "open";
            req.caption = "Datei";
            EXPECT_TRUE(test::answerFileDialog(req, paths));
        });
        if (std::string(c.answer) == "-")
            EXPECT_TRUE(paths.empty());
        else
            EXPECT_EQ(paths, std::vector<std::string>{c.answer});
        EXPECT_NE(log.find(std::string("\t") + c.answer + "\n"), std::string::npos) << log;
    }
}

// A clipboard line puts its text on the clipboard, \t, \n and \r standing
// for tab, LF and CR wherever in the text they are.
TEST_F(GuiTest, ScriptClipboardLineTakesEscapesAnywhere) {
    struct Case {
        const char* word;
        const char* text;
    };
    const Case cases[] = {
        {"a\\tb", "a\tb"},
        {"Stromkreis1\\t2\\r\\n", "Stromkreis1\t2\r\n"},
        {"0123456789abc\\n", "0123456789abc\n"},
        {"x\\qy", "x\\qy"},
        {"end\\", "end\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        ScriptRun run("clipboard");
        run.run(std::string("clipboard ") + c.word + "\nfile /tmp/x\n", [&] {
            std::vector<std::string> paths;
            test::FileRequest req;
            req.kind = "open";
            req.caption = "Datei";
            EXPECT_TRUE(test::answerFileDialog(req, paths));
            EXPECT_EQ(clipboardText(), c.text);
        });
        setClipboardTextForTest(std::nullopt);
    }
}

// A text the list does not hold: an editable box takes it as typed, a
// drop-down list refuses it and keeps its selection.
TEST_F(GuiTest, ScriptSetsAComboTextOnlyWhereAUserCanType) {
    registerDialogResource(
        parseDialogResource("DIALOG SCRIPTCOMBOWIN 0 0 160 60 \"Kombi\"\nFONT \"MS Sans Serif\" 8\n"
                            "100 COMBOLIST CLKIND \"\" 4 4 80 60\n"
                            "101 COMBOBOX CBNAME \"\" 4 20 80 60\n"
                            "102 PUSHBUTTON PBOK \"OK\" 4 40 40 14\n",
                            "SCRIPTCOMBOWIN.dlg"));
    struct Case {
        const char* action;
        bool refused;
        const char* kind;  // then shown in CLKIND
        const char* name;  // then shown in CBNAME
    } cases[] = {
        {"set CLKIND Zwei", false, "Zwei", ""},
        {"set CLKIND Fremd", true, "Eins", ""},
        {"set CBNAME Fremd", false, "Eins", "Fremd"},
        {"set CBNAME Zwei", false, "Eins", "Zwei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ScriptRun run("combo");
        const std::string log = run.run(std::string("dialog SCRIPTCOMBOWIN\n  ") + c.action + "\n  press PBOK\n", [&] {
            Dialog dlg(nullptr, "SCRIPTCOMBOWIN");
            for (auto* name : {"CLKIND", "CBNAME"})
                for (auto* text : {"Eins", "Zwei"}) dlg.get<ComboBox>(name).addItem(text);
            dlg.get<ComboBox>("CLKIND").setCurrentItemNo(1);
            dlg.on("PBOK", Event::Clicked, [&] { dlg.endDialog(0); });
            EXPECT_EQ(dlg.execModal(), 0);
            EXPECT_EQ(dlg.get<ComboBox>("CLKIND").caption(), c.kind);
            EXPECT_EQ(dlg.get<ComboBox>("CBNAME").caption(), c.name);
        });
        EXPECT_EQ(log.find("fail\tcannot set CLKIND") != std::string::npos, c.refused) << log;
    }
}
