// The schematic symbol dialogs: the library folder tree with the symbol list,
// "Schaltbild einfügen" and "Stammdaten Schaltbilder ".
#include "boards/tests/board_fixture.h"

#include <QDialog>

#include "boards/schematicsetup.h"
#include "shell/mainwincmds.h"

#include "app/values/exchangefile.h"
#include "boards/oxvdialogs.h"
#include "common/oxicon.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/programcad.h"

using namespace tamo;
using namespace tamo::boards;

namespace {

namespace drv = tamo::gui::test;
namespace stdfs = std::filesystem;

// The pictures go below the build directory. Creating a folder that already exists is no error, so
// each test can call this without checking first.
std::string symPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// The fixture builds two symbol libraries on disk and a master table with records for 1P. The
// drawings are empty files: these tests rely on names, folders and table records, not on drawing
// contents.
class SymbolDialogs : public board_test::BoardEnv {
protected:
    // The order matters. The base sets up the environment first, then the test driver and the
    // remembered insertion symbol are reset, and the project is set before the library paths are
    // read from it.
    void SetUp() override {
        BoardEnv::SetUp();
        drv::reset();
        drv::setActive(true);
        resetInsDefault();
        app::appObject()->_XODEFAULTS->TPXSET(proj);
        lib1 = app::appObject()->_XODEFAULTS->TPXGETV_1P();
        lib3 = app::appObject()->_XODEFAULTS->TPXGETV_3P();
        // With an empty path the names below would become absolute ones such as /Abgang/LS1.DWG,
        // so the setup stops here before it writes anything.
        ASSERT_FALSE(lib1.empty());
        // 1P: Abgang with two symbols and a three-level branch; an empty folder.
        for (const char* f : {"/Abgang/LS1.DWG", "/Abgang/LS3.dwg", "/Abgang/LS1.SLD", "/Abgang/notes.txt",
                              "/Ebene1/Ebene2/Ebene3/Zeta.DWG", "/Ebene1/Ebene2/Ebene3/abc.DWG",
                              "/Ebene1/Ebene2/Ebene3/Sym1.DWG", "/Ebene1/Ebene2/x.DWG"})
            file(lib1 + f);
        // Created directly, because file() makes folders merely as parents of a file and this one
        // must stay without any.
        stdfs::create_directories(lib1 + "/Leer");
        file(lib3 + "/Abgang/LS3.DWG");
        // LS1 has one pole, size 20 and distance 0; LS3 has three poles, size 40 and distance 10.
        // The tests below trace these numbers through the answers and records. Names are relative
        // to the library, with backslashes and without extension.
        board_test::writeSymbolData("1P", {{"\\Abgang\\LS1", {OXVDATA::KSS1, 1, {1000}, 20, 0}},
                                           {"\\Abgang\\LS3", {OXVDATA::KSS1, 3, {1000}, 40, 10}}});
        app::appObject()->_XODEFAULTS->TPXSET(proj);
        installSchematicData();
    }
    // The remembered symbol and phase outlive a dialog, so they are cleared here too. Otherwise
    // the next test would start on the symbol accepted last.
    void TearDown() override {
        drv::reset();
        resetInsDefault();
        BoardEnv::TearDown();
    }
    // Makes the missing parent folders first, so a path several levels deep needs no preparation.
    static void file(const std::string& path) {
        stdfs::create_directories(stdfs::path(path).parent_path());
        lang_test::writeAll(path, "");
    }
    // List box items are numbered from 1, hence the loop from 1 up to and including itemCount().
    static std::vector<std::string> items(const gui::ListBox& lb) {
        std::vector<std::string> out;
        for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemText(i));
        return out;
    }
    // Tree items are identified by the folder path in capitals with a closing slash. Paths that
    // differ in case alone therefore give the same key, and the slash must not be left out when
    // comparing.
    static std::string key(const std::string& folder) { return symbolKeyUpper(folder + "/"); }
    // The CAD side calls with these parameters.
    static void cadCall(const std::vector<std::string>& parameters) {
        // The first parameter names the library. For the insert dialog an optional second one is a
        // phase; for the master data dialog the symbol path, size, distance and text codes follow.
        // A failed assertion here leaves just this helper, not the test that called it.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, parameters));
    }
    // Selects the item and then calls the dialog's handler directly, since it is the handler that
    // fills the list and the preview. The folder's item must already be in the tree, so a deeper
    // folder needs its parent expanded first.
    static void selectFolder(OXVBROWSEDIALOG& d, const std::string& folder) {
        auto& tv = d.get<OXDIRTV>("TVDIR");
        tv.selectItem(key(folder));
        d.TREEVIEWSELECTIONCHANGED(key(folder));
    }
    // The name is the one shown in the list, without extension. The event is passed on by hand so
    // that the dialog reacts to the new selection as it would to a click.
    static void selectSymbol(OXVBROWSEDIALOG& d, const std::string& name) {
        auto& lb = d.get<gui::ListBox>("LBSYM");
        lb.setCurrentItemNo(lb.findText(name));
        d.controlEvent(lb, gui::Event::SelectionChanged);
    }
    // "OXVDATA.DBF" record of a 1P name: SS|POLE|LEITER|GEOMSIZE|GEOMDISTL1|CYCLE|codes.
    std::string record(const std::string& lib, const std::string& name) {
        dbf::Table t;
        if (!t.open(app::appObject()->_XODEFAULTS->TPXGETV_DB() + "/OXVDATA.DBF", dbf::Share::Shared)) return "<table>";
        for (t.goTop(); !t.eof(); t.skip(1)) {
            // Deleted rows are passed over, so a record that is merely marked as deleted counts as
            // gone. The name has to be given as stored, for example \ABGANG\LS3.
            if (t.deleted() || t.getString("LIB", true) != lib || t.getString("FNAME", true) != name) continue;
            std::string r;
            for (const char* f : {"SS", "POLE", "LEITER", "GEOMSIZE", "GEOMDISTL1"})
                r += std::to_string(static_cast<int>(t.getNumber(f))) + "|";
            r += t.getLogical("CYCLE") ? "T|" : "F|";
            // The codes end at the first field without a positive number. TEXT1 = 1000, TEXT2 =
            // 1070 and TEXT3 = 0 give "1000 1070 ", with the blank at the end.
            for (int n = 1; n <= 100 && t.getNumber("TEXT" + std::to_string(n)) > 0; ++n)
                r += std::to_string(static_cast<int>(t.getNumber("TEXT" + std::to_string(n)))) + " ";
            return r;
        }
        return "<none>";
    }
    // Roots of the 1P and 3P libraries, without a closing slash; the tree adds one to its own
    // root.
    std::string lib1, lib3;
};

// ---- browsing ----

TEST_F(SymbolDialogs, TheTreeOpensOnASymbolThreeLevelsDown) {
    // The same symbol once as spelled on disk and once in other case. Both must lead to the same
    // folder and item.
    for (const std::string& path : {lib1 + "/Ebene1/Ebene2/Ebene3/Sym1", lib1 + "/EBENE1/ebene2/EBENE3/sym1"}) {
        OXVINSDIALOG dlg(nullptr, false, path, "1P");
        // The state after opening is 2. Accepting turns it into 0, and a dialog that could not be
        // opened has -1.
        ASSERT_EQ(dlg._XSIRC, 2);
        auto& tv = dlg.get<OXDIRTV>("TVDIR");
        // The empty string stands for the root itself. All ancestors have to be open, or the
        // selected folder would not be visible.
        for (const char* level : {"", "/Ebene1", "/Ebene1/Ebene2", "/Ebene1/Ebene2/Ebene3"})
            EXPECT_TRUE(tv.isExpanded(key(lib1 + level))) << level;
        EXPECT_EQ(tv.selectedItem(), key(lib1 + "/Ebene1/Ebene2/Ebene3"));
        EXPECT_EQ(dlg.currentFolder(), lib1 + "/Ebene1/Ebene2/Ebene3");
        // Names as on disk, sorted, without the extension.
        EXPECT_EQ(items(dlg.get<gui::ListBox>("LBSYM")), (std::vector<std::string>{"abc", "Sym1", "Zeta"}));
        // The spelling on disk wins: asking for "sym1" still gives "Sym1".
        EXPECT_EQ(dlg.currentItem(), "Sym1") << path;
        // The root shows its whole path, a folder below it just its own name.
        EXPECT_EQ(tv.text(key(lib1)), lib1 + "/");
        EXPECT_EQ(tv.text(key(lib1 + "/Ebene1")), "Ebene1");
    }
}

TEST_F(SymbolDialogs, FoldersAreReadOnceAndPlaceholdersGiveTheExpanders) {
    OXVINSDIALOG dlg(nullptr, false, "", "1P");
    auto& tv = dlg.get<OXDIRTV>("TVDIR");
    // No folder to select: the root, expanded.
    EXPECT_EQ(tv.selectedItem(), key(lib1));
    EXPECT_EQ(tv.children(key(lib1)),
              (std::vector<std::string>{key(lib1 + "/Abgang"), key(lib1 + "/Ebene1"), key(lib1 + "/Leer")}));
    // Only Ebene1 has subfolders: it alone carries a placeholder.
    EXPECT_EQ(tv.children(key(lib1 + "/Ebene1")), (std::vector<std::string>{key(lib1 + "/Ebene1") + "DUMMY"}));
    EXPECT_TRUE(tv.children(key(lib1 + "/Abgang")).empty());
    // The count is compared relative to this value, so the test does not depend on how many
    // folders were read while opening.
    const int reads = tv.reads();
    // Expanding for the first time reads the folder and puts the real subfolder in the place of
    // the placeholder.
    dlg.TREEVIEWITEMEXPANDING(key(lib1 + "/Ebene1"));
    EXPECT_EQ(tv.reads(), reads + 1);
    EXPECT_EQ(tv.children(key(lib1 + "/Ebene1")), (std::vector<std::string>{key(lib1 + "/Ebene1/Ebene2")}));
    // A folder made afterwards does not show: the disk is not read again.
    stdfs::create_directories(lib1 + "/Ebene1/Neu");
    // Closing and opening again runs the expanding handler a second time, which must find the
    // folder already read.
    tv.expand(key(lib1 + "/Ebene1"), false);
    dlg.TREEVIEWITEMEXPANDING(key(lib1 + "/Ebene1"));
    tv.expand(key(lib1 + "/Ebene1"));
    EXPECT_EQ(tv.reads(), reads + 1);
    EXPECT_EQ(tv.children(key(lib1 + "/Ebene1")).size(), 1u);
    // The preview of the first symbol, then a folder without drawings:
    // empty list, blank preview, nothing to accept.
    selectFolder(dlg, lib1 + "/Abgang");
    // The folder's list is sorted, so LS1 comes before LS3 and is selected without any action by
    // the test. Its preview is the SLD file of the same name beside the drawing.
    EXPECT_EQ(dlg.get<common::OXICON>("SLIDE")._XCSLDFILE, lib1 + "/Abgang/LS1.SLD");
    selectFolder(dlg, lib1 + "/Leer");
    EXPECT_EQ(dlg.get<common::OXICON>("SLIDE")._XCSLDFILE, "");
    EXPECT_TRUE(items(dlg.get<gui::ListBox>("LBSYM")).empty());
    EXPECT_FALSE(dlg.control("PBOK")->isEnabled());
    EXPECT_EQ(dlg.currentSymbol(), nullptr);
}

// A list of one entry is the edge case here: the entry must become current, with its preview,
// without a selection event. The folder also has a subfolder Ebene3, whose symbols must not appear
// in the list.
TEST_F(SymbolDialogs, AFolderOfASingleSymbolListsAndShowsIt) {
    const std::string folder = lib1 + "/Ebene1/Ebene2";
    file(folder + "/x.SLD");
    {
        OXVINSDIALOG dlg(nullptr, false, "", "1P");
        // Until Ebene1 has been read, its only child is the placeholder, so Ebene2 has no item
        // that could be selected.
        dlg.TREEVIEWITEMEXPANDING(key(lib1 + "/Ebene1"));
        selectFolder(dlg, folder);
        EXPECT_EQ(items(dlg.get<gui::ListBox>("LBSYM")), std::vector<std::string>{"x"});
        EXPECT_EQ(dlg.currentItem(), "x");
        EXPECT_EQ(dlg.get<common::OXICON>("SLIDE")._XCSLDFILE, folder + "/x.SLD");
        EXPECT_TRUE(dlg.control("PBOK")->isEnabled());
    }
    {
        // Given in other case than on disk.
        OXVINSDIALOG dlg(nullptr, false, lib1 + "/EBENE1/ebene2/X", "1P");
        EXPECT_EQ(dlg.get<OXDIRTV>("TVDIR").selectedItem(), key(folder));
        EXPECT_EQ(items(dlg.get<gui::ListBox>("LBSYM")), std::vector<std::string>{"x"});
        EXPECT_EQ(dlg.currentItem(), "x");
        // The preview path is made from the names on disk, not from the given spelling; with
        // "EBENE1/ebene2/X" the file would not be found on a case-sensitive file system.
        EXPECT_EQ(dlg.get<common::OXICON>("SLIDE")._XCSLDFILE, folder + "/x.SLD");
    }
    // The master data dialog shares the browsing part and must treat the single entry alike.
    OXVDEFDIALOG dlg(nullptr, false, "1P");
    dlg.TREEVIEWITEMEXPANDING(key(lib1 + "/Ebene1"));
    selectFolder(dlg, folder);
    EXPECT_EQ(items(dlg.get<gui::ListBox>("LBSYM")), std::vector<std::string>{"x"});
    EXPECT_EQ(dlg.currentItem(), "x");
    EXPECT_EQ(dlg.get<common::OXICON>("SLIDE")._XCSLDFILE, folder + "/x.SLD");
}

TEST_F(SymbolDialogs, AFolderOutsideTheLibrarySelectsNothing) {
    // The folder does exist, so what counts is its place outside the library. Unlike an empty
    // path, which falls back to the root, it leaves the tree without a selection.
    stdfs::create_directories(root / "elsewhere");
    OXVINSDIALOG dlg(nullptr, false, (root / "elsewhere" / "LS1").string(), "1P");
    EXPECT_EQ(dlg.get<OXDIRTV>("TVDIR").selectedItem(), "");
    EXPECT_TRUE(items(dlg.get<gui::ListBox>("LBSYM")).empty());
    EXPECT_FALSE(dlg.control("PBOK")->isEnabled());
}

// ---- insert dialog ----

TEST_F(SymbolDialogs, PhaseProposalsCycleOverTheRun) {
    // One insertion within a run. Each step opens a new dialog, so what a step proposes comes from
    // the state the earlier ones left behind.
    struct Step {
        std::string cadPhase;  // parameter 2 of the call
        std::string symbol;
        std::string proposed;  // checked radio button, "" none
        std::string press;     // pressed instead, "" keep
        std::string answered;
    };
    auto run = [&](const Step& s) {
        cadCall(s.cadPhase.empty() ? std::vector<std::string>{"1P"} : std::vector<std::string>{"1P", s.cadPhase});
        OXVINSDIALOG dlg(nullptr, true, "", "");
        // The first dialog has no remembered symbol and needs the folder selected. Later ones open
        // where the last symbol was accepted.
        if (dlg.currentFolder() != lib1 + "/Abgang") selectFolder(dlg, lib1 + "/Abgang");
        selectSymbol(dlg, s.symbol);
        std::string proposed;
        // A button counts as a proposal only if it is enabled as well, because a three-pole symbol
        // offers no choice of phase. Dropping two characters turns "RBL1" into "L1".
        for (const char* n : {"RBL1", "RBL2", "RBL3"})
            if (dlg.get<gui::Button>(n).isChecked() && dlg.control(n)->isEnabled()) proposed = std::string(n).substr(2);
        EXPECT_EQ(proposed, s.proposed) << s.symbol << " " << s.cadPhase;
        // All three buttons are set so that exactly one ends up checked; n + 2 skips "RB", so
        // "RBL3" is compared as "L3".
        if (!s.press.empty())
            for (const char* n : {"RBL1", "RBL2", "RBL3"}) dlg.get<gui::Button>(n).setChecked(s.press == n + 2);
        dlg.PBOK();
        EXPECT_EQ(dlg.statusToSend(), "JOB");
        // Position 3 of the results, counted from 0, holds the phase.
        EXPECT_EQ(dlg.resultsToSend().at(3), s.answered) << s.symbol;
    };
    // L1, L2, L3 wraps round to L1. The three-pole LS3 answers L1L2L3, after which the cycle
    // starts again at L1. A phase from the CAD side replaces the remembered one: passing L2
    // proposes L3, although the step before ended on L1. What counts is the answer, not the
    // proposal: L1 changed to L3 by hand makes the next proposal L1.
    for (const Step& s :
         {Step{"", "LS1", "L1", "", "L1"}, Step{"", "LS1", "L2", "", "L2"}, Step{"", "LS1", "L3", "", "L3"},
          Step{"", "LS1", "L1", "", "L1"}, Step{"", "LS3", "", "", "L1L2L3"}, Step{"", "LS1", "L1", "", "L1"},
          Step{"L2", "LS1", "L3", "", "L3"}, Step{"", "LS1", "L1", "L3", "L3"}, Step{"", "LS1", "L1", "", "L1"}})
        run(s);
    // A new run: L1 whatever the CAD side passes.
    resetInsDefault();
    run(Step{"L2", "LS1", "L1", "", "L1"});
}

TEST_F(SymbolDialogs, TheAnswerOfTheCadSide) {
    cadCall({"1P"});
    OXVINSDIALOG dlg(nullptr, true, "", "");
    selectFolder(dlg, lib1 + "/Abgang");
    selectSymbol(dlg, "LS3");
    dlg.PBOK();
    EXPECT_EQ(dlg.statusToSend(), "JOB");
    // The path comes without extension. "3" is the number of poles and "10" the distance from the
    // master record; for LS1 below the same places hold "1" and "0".
    EXPECT_EQ(dlg.resultsToSend(),
              (std::vector<std::string>{lib1 + "/Abgang/LS3", "1", "3", "L1L2L3", "10", "1", "|L1L2L3|-1||"}));
    EXPECT_EQ(dlg._XSIRC, 0);
    // The key of a one-pole symbol carries its phase.
    cadCall({"1P"});
    OXVINSDIALOG again(nullptr, true, "", "");
    EXPECT_EQ(again.currentItem(), "LS3");  // the last symbol of the library
    selectSymbol(again, "LS1");
    // The three-pole symbol before it ended the cycle, so L1 is proposed again.
    ASSERT_TRUE(again.get<gui::Button>("RBL1").isChecked());
    // Both buttons are set by hand, so that RBL2 alone is checked when the answer is put together.
    again.get<gui::Button>("RBL1").setChecked(false);
    again.get<gui::Button>("RBL2").setChecked(true);
    // A double click accepts.
    again.controlEvent(again.get<gui::ListBox>("LBSYM"), gui::Event::DoubleClicked);
    EXPECT_EQ(again.resultsToSend(),
              (std::vector<std::string>{lib1 + "/Abgang/LS1", "1", "1", "L2", "0", "1", "|L2|-1||"}));
    EXPECT_TRUE(again.savePng(symPngDir() + "/OXVINSDIALOG.png"));
}

TEST_F(SymbolDialogs, TheDistributionManagersChoice) {
    // Without a call from the CAD side there is no phase to choose. The result is read from the
    // dialog's own fields, and nothing is prepared for sending.
    OXVINSDIALOG dlg(nullptr, false, lib1 + "/Abgang/LS3", "1P");
    EXPECT_EQ(dlg.control("RBGROUPPHASE")->caption(), "");
    for (const char* n : {"RBL1", "RBL2", "RBL3"}) EXPECT_FALSE(dlg.control(n)->isVisible()) << n;
    selectSymbol(dlg, "LS1");
    dlg.PBOK();
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(dlg._XCSYMBOL, lib1 + "/Abgang/LS1");
    EXPECT_EQ(dlg._XCSYMNAME, "LS1");
    EXPECT_TRUE(dlg.resultsToSend().empty());
    // The next CAD insertion starts on it, one phase on.
    cadCall({"1P"});
    OXVINSDIALOG cad(nullptr, true, "", "");
    // Accepting LS1 above moved the remembered state on although the phase buttons were hidden:
    // the dialogs of both callers share it.
    EXPECT_EQ(cad.currentItem(), "LS1");
    EXPECT_TRUE(cad.get<gui::Button>("RBL2").isChecked());

    // Through the program's schematic data, as the distribution manager opens it.
    drv::onDialog("OXVINSDIALOG", [](gui::Dialog& d) {
        auto& lb = d.get<gui::ListBox>("LBSYM");
        lb.setCurrentItemNo(lb.findText("LS3"));
        d.get<gui::Button>("PBOK").press();
    });
    // The dialog starts on LS1 and the handler picks LS3, so the result shows that the choice is
    // returned and not the symbol passed in.
    const SymbolChoice c = schematicData().OXVINSDIALOG(nullptr, false, lib1 + "/Abgang/LS1", "1P");
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.symbol, lib1 + "/Abgang/LS3");
}

TEST_F(SymbolDialogs, AMasterTableThatCannotBeOpened) {
    // A library the CAD side names wrongly has no folder: nothing to show.
    cadCall({"2P"});
    EXPECT_EQ(OXVINSDIALOG(nullptr, true, "", "")._XSIRC, -1);

    stdfs::remove(app::appObject()->_XODEFAULTS->TPXGETV_DB() + "/OXVDATA.DBF");
    // Any question about the missing table comes while the constructors run, so the refusals must
    // be queued beforehand.
    for (int i = 0; i < 4; ++i) drv::queueAnswer(gui::IDNO);
    EXPECT_EQ(OXVINSDIALOG(nullptr, false, "", "1P")._XSIRC, -1);
    EXPECT_EQ(OXVDEFDIALOG(nullptr, false, "1P")._XSIRC, -1);
    // The failure also has to reach callers who see just the returned choice and not the dialog.
    EXPECT_EQ(schematicData().OXVINSDIALOG(nullptr, false, "", "1P").status, -1);
}

// ---- master data dialog ----

TEST_F(SymbolDialogs, TheCadSideReportsASymbolInASubfolder) {
    file(lib1 + "/Abgang/Sub/LS5.DWG");
    file(lib1 + "/Abgang/Sub/LS6.DWG");
    // Library, symbol, size 40 and distance 10, followed by as many text codes as there are, here
    // 1000 and 1070.
    cadCall({"1P", lib1 + "/Abgang/Sub/LS5", "40", "10", "1000", "1070"});
    OXVDEFDIALOG dlg(nullptr, true, "");
    ASSERT_EQ(dlg._XSIRC, 2);
    // The record is there as soon as the dialog has opened, before anything is accepted. The call
    // gives no poles or conductors; the new record starts with 3 and 5 and with CYCLE set.
    EXPECT_EQ(record("1P", "\\ABGANG\\SUB\\LS5"), "1|3|5|40|10|T|1000 1070 ");
    EXPECT_TRUE(dlg.get<OXDIRTV>("TVDIR").isExpanded(key(lib1 + "/Abgang")));
    EXPECT_EQ(dlg.get<OXDIRTV>("TVDIR").selectedItem(), key(lib1 + "/Abgang/Sub"));
    EXPECT_EQ(dlg.currentItem(), "LS5");
    EXPECT_EQ(dlg.get<gui::Edit>("SLESIZE").text(), "40");
    EXPECT_EQ(dlg.get<gui::Edit>("SLEDISTL1").text(), "10");
    EXPECT_EQ(dlg.get<gui::ComboBox>("CBSS").currentValue(), "1");
    EXPECT_EQ(dlg.get<gui::ComboBox>("CBPOLE").currentValue(), "3");
    EXPECT_EQ(dlg.get<gui::ComboBox>("CBLEITER").currentValue(), "5");
    EXPECT_TRUE(dlg.get<gui::Button>("CBCYCLE").isChecked());
    EXPECT_TRUE(dlg.savePng(symPngDir() + "/OXVDEFDIALOG.png"));

    // A symbol never shown gets its record when it is selected.
    EXPECT_EQ(record("1P", "\\ABGANG\\SUB\\LS6"), "<none>");
    selectSymbol(dlg, "LS6");
    // Size and distance are 0 and there are no codes: the values reported for LS5 must not slip
    // into the record of another symbol.
    EXPECT_EQ(record("1P", "\\ABGANG\\SUB\\LS6"), "1|3|5|0|0|T|");
    // Changing the poles, then the folder, stores the change.
    dlg.get<gui::ComboBox>("CBPOLE").selectValue("1");
    // Text that is not a number must not spoil the record: the stored size is 0, and the change of
    // poles is kept all the same.
    dlg.get<gui::Edit>("SLESIZE").setText("abc");
    selectFolder(dlg, lib1 + "/Abgang");
    EXPECT_EQ(record("1P", "\\ABGANG\\SUB\\LS6"), "1|1|5|0|0|T|");
    // Cancel stores too, and the answer stays "CANCEL".
    selectSymbol(dlg, "LS3");
    dlg.get<gui::Button>("CBCYCLE").setChecked(true);
    dlg.get<gui::ComboBox>("CBSS").selectValue("2");
    dlg.PBCANCEL();
    // Of the record from SetUp, size 40, distance 10 and code 1000 stay as they were; SS has
    // changed to 2 and CYCLE is set.
    EXPECT_EQ(record("1P", "\\ABGANG\\LS3"), "2|3|5|40|10|T|1000 ");
    EXPECT_EQ(dlg.statusToSend(), "CANCEL");
    EXPECT_TRUE(dlg.resultsToSend().empty());
}

// The CAD side's service opens the master data dialog as its own, on the
// library and the symbol it names.
class SymbolDialogService : public testsupport::ProgramCadTest<SymbolDialogs> {
protected:
    // The symbol library must exist before the program starts. A fatal failure in a called
    // function does not by itself end the caller, hence the wrapping assertions, which stop the
    // setup at the first step that fails.
    void SetUp() override {
        SymbolDialogs::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram("symbols", "NET"));
        ole_->SETUP();
        // The service has its own defaults object, so the project is set there as well. The next
        // check makes sure that both sides mean the same 3P library.
        ole_->_XODEFAULTS->TPXSET(proj);
        ASSERT_EQ(ole_->_XODEFAULTS->TPXGETV_3P(), lib3);
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
    }
    // Takes down in reverse: the program stops before the fixture it works on is cleared away.
    void TearDown() override {
        stopProgram();
        SymbolDialogs::TearDown();
    }
};

TEST_F(SymbolDialogService, TheCadSideOpensTheMasterDataOnItsLibraryAndSymbol) {
    cadCall({"3P", lib3 + "/Abgang/LS3", "40", "10", "1000"});
    bool shown = false, byCad = false;
    // This root hides the fixture's member of the same name; here it takes the root text of the
    // tree. The values are copied out because the dialog is not available once the call has
    // returned.
    std::string root, current;
    drv::onDialog("OXVDEFDIALOG", [&](gui::Dialog& d) {
        shown = true;
        byCad = static_cast<app::_OXBASEDIALOG&>(d).LCALLEDBYCAD();
        root = d.get<OXDIRTV>("TVDIR")._XCROOT;
        current = static_cast<OXVDEFDIALOG&>(d).currentItem();
        d.get<gui::Button>("PBOK").press();
    });
    // The dialog opens and closes inside this call. The handler is therefore installed before it,
    // and the copied values can be checked right after.
    ole_->IPCDISPATCH(522);
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    drv::removeDialogHandler("OXVDEFDIALOG");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(byCad);
    EXPECT_EQ(root, lib3 + "/");
    EXPECT_EQ(current, "LS3");
    // What the CAD side reported is stored.
    EXPECT_EQ(record("3P", "\\ABGANG\\LS3"), "1|3|5|40|10|T|1000 ");
}

TEST_F(SymbolDialogs, FromTheMenuForTheAllPoleLibrary) {
    std::string root3, selected;
    drv::onDialog("OXVDEFDIALOG", [&](gui::Dialog& d) {
        auto& tv = d.get<OXDIRTV>("TVDIR");
        root3 = tv._XCROOT;
        selected = tv.selectedItem();
        d.get<gui::Button>("PBOK").press();
    });
    // The menu passes no symbol, so the dialog opens with the root of the 3P library selected.
    EXPECT_TRUE(shell::runMainWindowCommand("STVERTEVENT"));
    EXPECT_EQ(root3, lib3 + "/");
    EXPECT_EQ(selected, key(lib3));
}

TEST_F(SymbolDialogs, DeletingSymbols) {
    // Gives LS3 a preview file, so that the test can show that deleting removes both the drawing
    // and the preview.
    file(lib1 + "/Abgang/LS3.SLD");
    OXVDEFDIALOG dlg(nullptr, false, "1P");
    selectFolder(dlg, lib1 + "/Abgang");
    selectSymbol(dlg, "LS3");
    // No: nothing happens; the question defaults to No.
    drv::queueAnswer(gui::IDNO);
    dlg.PBDEL();
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Wollen Sie dieses Symbol wirklich löschen ?");
    EXPECT_NE(drv::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    EXPECT_TRUE(drv::shownBoxes()[0].flags & gui::MB_DEFBUTTON2);
    EXPECT_NE(record("1P", "\\ABGANG\\LS3"), "<none>");

    // Another workstation holds the table: the deletion fails, list and files stay.
    {
        // The second handle with its file lock lives in this block only. Leaving the block
        // releases it, which the successful deletion further down depends on.
        dbf::Table other;
        ASSERT_TRUE(other.open(app::appObject()->_XODEFAULTS->TPXGETV_DB() + "/OXVDATA.DBF", dbf::Share::Shared));
        ASSERT_TRUE(other.flock());
        // The answers are used in the order queued: yes to deleting, no to trying the lock again,
        // OK to the error message.
        drv::queueAnswer(gui::IDYES);
        drv::queueAnswer(gui::IDNO);  // no retry of the lock
        drv::queueAnswer(gui::IDOK);
        dlg.PBDEL();
        EXPECT_EQ(drv::shownBoxes().back().text, "Fehler beim Löschen des Symbols");
        EXPECT_NE(drv::shownBoxes().back().caption.find("Info"), std::string::npos);
        EXPECT_TRUE(drv::shownBoxes().back().flags & gui::MB_ICONERROR);
        EXPECT_EQ(items(dlg.get<gui::ListBox>("LBSYM")), (std::vector<std::string>{"LS1", "LS3"}));
        // Without access to the table the files must stay too, or a record would be left behind
        // for a symbol that no longer exists.
        EXPECT_TRUE(stdfs::exists(lib1 + "/Abgang/LS3.dwg"));
    }

    drv::queueAnswer(gui::IDYES);
    dlg.PBDEL();
    // Record, drawing and preview go together. The drawing's extension is in small letters here,
    // so the deletion has to cope with either case.
    EXPECT_EQ(record("1P", "\\ABGANG\\LS3"), "<none>");
    EXPECT_TRUE(stdfs::exists(lib1 + "/Abgang/LS3.dwg") == false);
    EXPECT_FALSE(stdfs::exists(lib1 + "/Abgang/LS3.SLD"));
    EXPECT_EQ(items(dlg.get<gui::ListBox>("LBSYM")), (std::vector<std::string>{"LS1"}));
    // The remaining symbol moves up as the current one, and its data can be edited at once.
    EXPECT_EQ(dlg.currentItem(), "LS1");
    EXPECT_TRUE(dlg.control("CBPOLE")->isEnabled());
    // The last one: the data controls go off.
    drv::queueAnswer(gui::IDYES);
    dlg.PBDEL();
    EXPECT_TRUE(items(dlg.get<gui::ListBox>("LBSYM")).empty());
    for (const char* n : {"CBSS", "CBPOLE", "CBLEITER", "SLESIZE", "SLEDISTL1", "CBCYCLE"})
        EXPECT_FALSE(dlg.control(n)->isEnabled()) << n;
    EXPECT_EQ(record("1P", "\\ABGANG\\LS1"), "<none>");
    // Nothing selected: nothing to delete, nothing asked.
    const auto boxes = drv::shownBoxes().size();
    // The number of boxes shown so far must not change, which proves that not even the question
    // came up.
    dlg.PBDEL();
    EXPECT_EQ(drv::shownBoxes().size(), boxes);
}

TEST_F(SymbolDialogs, TheDebugSwitchNamesThePreviewFile) {
    lang_test::writeAll(ini / "MVLT.INI", lang_test::readAll(ini / "MVLT.INI") + "[DEBUG]\r\nDebugMsg=1\r\n");
    // The INI file was changed after the fixture had read it, so the setup runs again and the
    // project is set anew.
    setup->SETUP();
    app::appObject()->_XODEFAULTS->TPXSET(proj);
    ASSERT_TRUE(app::appObject()->LDEBUGMSG());
    // The message comes up while the folder is being selected, so its answer must be waiting. The
    // root holds no drawings; the first preview is that of LS1 in Abgang.
    drv::queueAnswer(gui::IDOK);
    OXVDEFDIALOG dlg(nullptr, false, "1P");
    selectFolder(dlg, lib1 + "/Abgang");
    ASSERT_FALSE(drv::shownBoxes().empty());
    EXPECT_EQ(drv::shownBoxes().back().text, "SLD: " + lib1 + "/Abgang/LS1.SLD");
    EXPECT_NE(drv::shownBoxes().back().caption.find("Info"), std::string::npos);
}

}  // namespace
