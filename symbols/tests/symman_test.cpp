// The symbol manager on the fixture library: opened by the CAD side through
// the simulator and built directly; its enabling, its symbol editing, its
// CAD jobs with their call-backs and its symbol page.
#include <QDialog>
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "shell/mainwincmds.h"

#include "app/ui/oytreeview.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/osystemlater.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/profile/profile.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsymvis.h"
#include "symbols/oxtagstyles.h"
#include "symbols/symman.h"
#include "symbols/symmantabsym.h"
#include "symbols/tests/libfixture.h"
#include "symbols/tests/libraryfaultloop.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

#include <QDir>
#include <QImage>
#include <cstdio>
#include <fstream>

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;
namespace gt = gui::test;
using List = std::vector<std::string>;

// Library 004 is the one that is not protected: its group 0040101 gets four
// symbols (the first and the fourth share the cell LAMP1), 0040102 is empty.
std::vector<std::vector<std::string>> managerTrees() {
    auto rows = fixtureRows("oxslgr.tsv");
    // Only the first two of the sixteen columns are filled. The key is 001 in front of the group
    // number: "0010040102" is the group the tests address as 0040102.
    std::vector<std::string> empty(16);
    empty[0] = "0010040102";
    empty[1] = "Leere Gruppe";
    rows.push_back(empty);
    return rows;
}

struct ManagerSym {
    std::string oz, descr, dwg;
};
// These numbers continue group 0040101 after its first symbol: 00401010002 is the group number
// 0040101 followed by 0002. 00401010001 ("Eigene Leuchte") is already in the table that
// buildLibrary writes, which is why the list starts at 2.
const ManagerSym kOwnSymbols[] = {
    {"00401010002", "Zwei", "CELL2"}, {"00401010003", "Drei", "CELL3"}, {"00401010004", "Vier", "LAMP1"}};

// Grabs the whole window around the dialog, not just the dialog's own area, and writes it below
// the build directory. The folder is created first; an existing one is no error for mkpath.
void savePngOf(gui::Dialog& d, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/" + name + ".png"));
}

// Sets up an installed program folder with a simulated CAD side and the symbol manager's dialogs,
// and lets a test reach the window in two ways. serve and the main window command run it as a user
// would meet it, with onDialog handlers working inside; open builds it directly, so a test can
// call its methods one by one. Checks of what was really saved go through a second library object
// read from the tables.
class SymbolManager : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        // A fatal failure inside install would only leave install itself; the macro makes SetUp
        // stop as well, before the paths below are formed from dir_.
        ASSERT_NO_FATAL_FAILURE(install("symman", {"data/SYMLIBS"}));
        settings_.master = (dir_ / "data/METADATA").string();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        setSymbolSettings(&settings_);
        // LibraryTest is a test fixture, used here only for its table builders. TestBody has to be
        // defined because it is pure virtual in the base, and the using lines make the two
        // builders callable from outside. GoogleTest does not run this object, so its SetUp and
        // TearDown are not called.
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
            using LibraryTest::buildTrees;
        } builder;
        // The tables come first: addOwnSymbols opens the OXSL.DBF written here and appends to it.
        builder.buildLibrary(settings_.master);
        builder.buildTrees(settings_.master + "/OXSLGR.DBF", managerTrees());
        addOwnSymbols();
        // The content is a mere "x", enough for tests that ask whether a file is there. Deleting
        // and picking symbols later act on these files.
        for (const char* cell : {"LAMP1", "CELL2", "CELL3"}) {
            touch("004", std::string(cell) + ".DWG");
            touch("004", std::string(cell) + ".BMP");
        }
        // Source file for pasting from library 002 into 004; the paste test expects it to turn up
        // in folder 004.
        touch("002", "BAND.DWG");
        ASSERT_NO_FATAL_FAILURE(startCad());
        installSymbolDialogs();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        symbols::installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
        // The current library decides where the window starts: group 0040101 lies in 004 and is
        // opened as remembered, while 0020101 lies in 002 and makes the window fall back to item
        // 004.
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("004"));
    }
    void TearDown() override {
        // docs_ was installed as a bare pointer, so the installation is withdrawn before reset
        // destroys the manager.
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        // The refusals test registers a setup that is a local of its loop. A failed assertion
        // there returns before the loop's own reset, and this line then removes the dangling
        // registration.
        app::setWorkspaceSetup(nullptr);
        cadlink::unregisterDialogClass("SYMMANDIALOG");
        cadlink::unregisterDialogClass("OXSLPICKDIALOG");
        app::unregisterLaterDialog("SYMMANDIALOG");
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        // The explorer test registers this dialog with a lambda that refers to its local
        // variables; left registered, it would refer to variables that are gone.
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        setSymbolDialogLinks(nullptr);
        setSymbolSettings(nullptr);
        uninstall();
    }

    // Settings file of the installed program: tests write the redirection path of the symbol
    // manager into it. The refusals test also uses it as an ordinary file standing where a folder
    // is expected.
    std::string startup() const { return (dir_ / "temp/MVLT_STARTUP.INI").string(); }

    void addOwnSymbols() {
        app::OXDBSERVER t;
        // Opened exclusively, since records are appended and the index is built anew.
        ASSERT_TRUE(t.open(settings_.master + "/OXSL.DBF", dbf::Share::Exclusive));
        auto mask = std::make_shared<classification::OYOSYSTEMOZMASK>("1112233");
        for (const auto& s : kOwnSymbols) {
            // The full number goes to the constructor together with the mask that splits it into
            // library, group and sub-group; the other fields are set by hand before SAVE2DB puts
            // them into the blank record.
            OXSLSYM sym(s.oz, mask);
            sym._XCDESCR = s.descr;
            sym._XCDWG = s.dwg;
            sym._XSIINSMODE = 1;
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(sym.SAVE2DB(t));
            ASSERT_TRUE(t.commit());
        }
        // Built after the loop, so that the index covers the three new records along with the
        // earlier ones.
        ASSERT_TRUE(t.createIndex(settings_.master + "/OXSL.IX1", "OZ"));
        t.close();
    }

    void touch(const std::string& lib, const std::string& name) {
        testsupport::writeAll(stdfs::path(settings_.symbols) / lib / name, "x");
    }
    bool exists(const std::string& lib, const std::string& name) const {
        return stdfs::exists(stdfs::path(settings_.symbols) / lib / name);
    }

    // Plays one complete exchange: write the request, trigger the service, wait for its end, read
    // the answer. Request and answer share one place, so readAnswer returns the request itself as
    // long as nobody has answered. Tests that expect no CAD job use this: they write
    // "CALL_INITIAL" and look for the same status afterwards.
    cadsim::Exchange serve(int service, const std::string& status = "CALL_INITIAL", const List& params = {}) {
        EXPECT_TRUE(sim_->writeRequest(status, params));
        auto c = sim_->service(service);
        // The wait comes before reading, or the answer could still be the request written above.
        EXPECT_TRUE(c.wait(10000)) << "service " << service;
        EXPECT_FALSE(c.isError()) << c.errorText();
        return sim_->readAnswer();
    }

    std::string remembered(const std::string& key) const {
        auto it = settings_.defaults.find(key);
        return it == settings_.defaults.end() ? std::string("<none>") : it->second.textOr();
    }

    // A window built outside any modal state, on the group or item given.
    std::unique_ptr<SYMMANDIALOG> open(const std::string& start, bool noCallbacks = false) {
        // The start item travels through the defaults store, not through the constructor, so it
        // has to be in place before the window is built.
        settings_.defaults["OXSLGROUP"] = Value(start);
        auto w = std::make_unique<SYMMANDIALOG>(nullptr, false, noCallbacks);
        EXPECT_NE(w->_XSIRC, -1);
        return w;
    }
    // Selects the item in code and then calls the window's handler directly, so that list and
    // pages follow. An unknown number ends the helper before the handler runs, and the caller goes
    // on.
    static void goTo(SYMMANDIALOG& w, const std::string& oz) {
        ASSERT_TRUE(w.get<app::OYTREEVIEW>("TVOBS").selectItem(oz)) << oz;
        w.TREEVIEWSELECTIONCHANGED();
    }
    // Rows count from 1. The old selection is cleared first, and the handler is called once at the
    // end, so the window reacts to the finished selection and not to each row. An empty list thus
    // means "nothing selected", and the handler still runs.
    static void selectRows(SYMMANDIALOG& w, const std::vector<int>& rows) {
        auto& lv = w.OLVSYMS();
        lv.deselectAll();
        for (int r : rows) lv.selectItem(r);
        w.DISPATCHLVS("LVSYMS");
    }
    // Reads what the list displays, row by row from 1. Together with storedDescr this separates
    // what the window shows from what the table holds.
    static List descriptions(SYMMANDIALOG& w) {
        List out;
        for (int i = 1; i <= w.OLVSYMS().itemCount(); ++i) out.push_back(w.OLVSYMS().text(i, "SYM_DESCR"));
        return out;
    }
    static bool enabled(gui::Dialog& d, const char* name) { return d.control(name)->isEnabled(); }
    std::string storedDescr(const std::string& oz) {
        OXSL lib;
        auto s = lib._XOSYMS->GETSYM(oz);
        return s ? common::rtrimSpaces(s->_XCDESCR) : std::string("<none>");
    }

    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
    FakeSettings settings_;
};

// Without write access, in managed-workspace mode and without a library the
// window is not built: the request stays for the CAD side.
TEST_F(SymbolManager, RefusalsLeaveTheRequestAndShowNoWindow) {
    struct Case {
        std::string name, box;
    };
    const Case cases[] = {
        {"readonly", "Stammverzeichnis ist schreibgeschuetzt. Sie haben keine Berechtigung fuer dieses Tool."},
        {"managed", "Dieses Tool wird im managed workspace mode nicht unterstuetzt."},
        {"nolibrary", "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gt::reset();
        gt::setActive(true);
        // Kept because the first case overwrites it; the line after the checks puts it back, so
        // the other cases fail for their own reason alone.
        const std::string symbols = settings_.symbols;
        // Lives for one round of the loop, which is why the registration is cleared again at the
        // end of the round.
        app::OXDSETUP ws(startup());
        if (c.name == "readonly") {
            // A file where the folder should be takes no test file.
            settings_.symbols = (dir_ / "temp/MVLT_STARTUP.INI").string();
        } else if (c.name == "managed") {
            ws._XLACTIVE = true;
            app::setWorkspaceSetup(&ws);
        } else {
            // Renaming takes the library's INI file away without losing it; the end of the round
            // renames it back.
            stdfs::rename(settings_.master + "/OXSL.INI", settings_.master + "/OXSL.OFF");
        }
        // Expected not to run. Should the window open after all, it is closed at once and the test
        // fails on its checks instead of waiting for a user.
        gt::onDialog("SYMMANDIALOG", [](gui::Dialog& d) { d.press("PBCLOSE"); });
        gt::queueAnswer(gui::IDOK);
        // The parameter "keep" makes the check for empty parameters meaningful: the answer has to
        // replace the request, not just change its status.
        const auto a = serve(701, "CALL_INITIAL", {"keep"});
        // Told why, and the CAD side gets its cancel.
        EXPECT_EQ(a.status, "CANCEL");
        EXPECT_TRUE(a.parameters.empty());
        EXPECT_TRUE(gt::shownDialogs().empty());
        // Without ASSERT, an empty list of boxes would be read out of range in the next line.
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, c.box);
        settings_.symbols = symbols;
        app::setWorkspaceSetup(nullptr);
        if (c.name == "nolibrary") stdfs::rename(settings_.master + "/OXSL.OFF", settings_.master + "/OXSL.INI");
    }
}

// Service 701 starts on a remembered group of the current library on the
// symbol page with its first symbol; "Ende" stores where it was, saves the
// tree and answers "TERMINATE".
TEST_F(SymbolManager, OpensOnTheRememberedGroupAndClosesWithTerminate) {
    settings_.defaults["OXSLGROUP"] = Value("0040101");
    // Makes the document manager build its library once, so the count stands at 1 before the
    // window opens.
    ASSERT_TRUE(docs_->GETSLOBJECT());
    std::string page, symbol;
    // Both start with the value the checks reject, so the test also fails when the handler never
    // runs.
    bool pickShown = false, cachedDuring = true;
    List tips;
    gt::onDialog("SYMMANDIALOG", [&](gui::Dialog& d) {
        auto& w = dynamic_cast<SYMMANDIALOG&>(d);
        // Asks for the library between two looks at the count. Were the old one still cached, the
        // count would be 1 both times and the result true; a new build raises the count and makes
        // it false.
        cachedDuring = docs_->buildCounts().symbolLibrary == 1 && docs_->GETSLOBJECT() &&
                       docs_->buildCounts().symbolLibrary == 1;
        page = w.get<gui::TabControl>("TABPROP").currentPage();
        symbol = w.OCURRENTSYM() ? w.OCURRENTSYM()->_XCOZ : "";
        pickShown = w.OTABSYM()->control("PBPICKSYM")->isVisible();
        for (const char* name : {"PBSTRUCT", "PBCONVERT", "PBCONVERTR4", "PBUPDATE", "PBNEW", "PBDEL", "PBCLOSE"})
            tips.push_back(d.control(name)->tooltip());
        savePngOf(d, "SYMMANDIALOG");
        // A tree change that only the closing save writes.
        w.OOBS()->SEEKOB("0040101")->_XCDESCR = "Umbenannt";
        // Leaves the start group on purpose: only then does the remembered group, 0040102, show
        // that closing stored the last position and not the first.
        goTo(w, "0040102");
        d.press("PBCLOSE");
    });
    const auto a = serve(701);
    EXPECT_EQ(a.status, "TERMINATE");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_EQ(page, SYMMANDIALOG::KPAGESYM);
    EXPECT_EQ(symbol, "00401010001");
    EXPECT_TRUE(pickShown);
    EXPECT_EQ(tips, (List{"Symbolgruppen anlegen, editieren",
                          "Symbolbibliothek aus tamoCAD 3.x automatisch in Bibliothek 2 übernehmen",
                          "Symbolbibliothek aus einer anderen Installation übernehmen",
                          "Update für System-Layer, Applikationen etc. einlesen", "Neues Symbol in Datenbank anlegen",
                          "Selektierte Datensätze löschen", "Dialog schliessen"}));
    EXPECT_EQ(remembered("OXSLGROUP"), "0040102");
    EXPECT_EQ(settings_.defaults["SYMMAN_AUTOZOOM"].numberOr(0), 1);
    // A library read anew from the tables, to tell the saved tree from the one in the window.
    OXSL reloaded;
    ASSERT_TRUE(reloaded._XOOBS->SEEKOB("0040101"));
    EXPECT_EQ(common::trimSpaces(reloaded._XOOBS->SEEKOB("0040101")->_XCDESCR), "Umbenannt");
    // The document manager's library was dropped before and after: built anew each time.
    EXPECT_FALSE(cachedDuring);
    // Compared with the count just before, not with a fixed number: one more build means that
    // closing the window dropped the library again.
    const int builds = docs_->buildCounts().symbolLibrary;
    ASSERT_TRUE(docs_->GETSLOBJECT());
    EXPECT_EQ(docs_->buildCounts().symbolLibrary, builds + 1);

    // Opened from the main window: a group of another library starts on the
    // current library's item, on the library page, without the pick button.
    settings_.defaults["OXSLGROUP"] = Value("0020101");
    std::string item;
    gt::onDialog("SYMMANDIALOG", [&](gui::Dialog& d) {
        auto& w = dynamic_cast<SYMMANDIALOG&>(d);
        item = w.get<app::OYTREEVIEW>("TVOBS").selectedItem();
        page = w.get<gui::TabControl>("TABPROP").currentPage();
        // The same group as in the first part, where the pick button was visible. What hides it
        // now is therefore the way the window was opened, not the selected item.
        goTo(w, "0040101");
        pickShown = w.OTABSYM()->control("PBPICKSYM")->isVisible();
        d.press("PBCLOSE");
    });
    ASSERT_TRUE(shell::runMainWindowCommand("SYMMANEVENT"));
    EXPECT_EQ(item, "004");
    EXPECT_EQ(page, SYMMANDIALOG::KPAGELIB);
    EXPECT_FALSE(pickShown);
}

// Which symbol buttons work where.
TEST_F(SymbolManager, EnablingFollowsTheItemTheLibraryAndTheSelection) {
    // One row per situation: the item, the selected rows and whether a redirection path is set,
    // then the expected state of the buttons and of the symbol page, and the number of rows
    // listed.
    struct Case {
        std::string name, item;
        std::vector<int> rows;
        bool redirected;
        bool nw, copy, cut, del, paste, symbolPage;
        int listed;
    };
    // Copying is the one action a protected library still offers. With two rows selected the
    // buttons stay on but the symbol page goes off, as it edits exactly one symbol. A redirection
    // path turns off copying too, even in the unprotected library.
    const Case cases[] = {
        {"library", "004", {}, false, false, false, false, false, false, false, 0},
        {"level 2", "00401", {}, false, false, false, false, false, false, false, 0},
        {"protected", "0020101", {1}, false, false, true, false, false, false, false, 4},
        {"two selected", "0040101", {1, 2}, false, true, true, true, true, true, false, 4},
        {"one selected", "0040101", {2}, false, true, true, true, true, true, true, 4},
        {"redirected", "0040101", {1}, true, false, false, false, false, false, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.redirected) {
            // Written before the window is built; the end of the round empties it again, whatever
            // the case was.
            EXPECT_TRUE(
                profile::writeString(startup(), "MVLT Settings", "SYMBOLMANAGER_REDIRPATH", (dir_ / "redir").string()));
        }
        // Each round starts in 0040101, whatever item it is about, because the clipboard has to be
        // filled from a group with symbols. Otherwise a disabled paste button could simply mean an
        // empty clipboard.
        auto w = open("0040101");
        // Something to paste.
        selectRows(*w, {1});
        // Called as a method, so it does not depend on the button being enabled.
        w->PBCOPY();
        goTo(*w, c.item);
        if (!c.rows.empty()) selectRows(*w, c.rows);
        EXPECT_EQ(w->OLVSYMS().itemCount(), c.listed);
        EXPECT_EQ(enabled(*w, "PBNEW"), c.nw);
        // "Einfügen vor" places what "Neu" and pasting insert: enabled with "Neu".
        EXPECT_EQ(enabled(*w, "CBINSERTBEFORE"), c.nw);
        EXPECT_EQ(enabled(*w, "PBCOPY"), c.copy);
        EXPECT_EQ(enabled(*w, "PBCUT"), c.cut);
        EXPECT_EQ(enabled(*w, "PBDEL"), c.del);
        EXPECT_EQ(enabled(*w, "PBPASTE"), c.paste);
        EXPECT_EQ(enabled(*w, "PBSTRUCT"), !c.redirected);
        EXPECT_EQ(enabled(*w, "PBUPDATE"), !c.redirected);
        EXPECT_FALSE(w->control("PBIMPORTCA")->isVisible());
        EXPECT_EQ(enabled(*w->OTABSYM(), "SLEDESCR"), c.symbolPage);
        // With two rows the page belongs to neither symbol: it shows an empty cell name and has no
        // current symbol, so nothing of it could be saved into one of them.
        if (c.rows.size() == 2) {
            EXPECT_EQ(w->OTABSYM()->get<gui::Edit>("SLEBLOCK").text(), "");
            EXPECT_EQ(w->OTABSYM()->currentSymbol(), nullptr);
        }
        EXPECT_TRUE(profile::writeString(startup(), "MVLT Settings", "SYMBOLMANAGER_REDIRPATH", ""));
    }
}

// "Neu" at the insert position: an empty group at 1, none selected after the
// last, "Einfügen vor" before the first selected, else after the last.
TEST_F(SymbolManager, InsertPositionAndNewSymbols) {
    struct Case {
        std::string group;
        std::vector<int> rows;
        bool before;
        int at, count;
    };
    // The rows build on each other, since the loop keeps one window and each round adds a symbol.
    // Group 0040101 starts with 4: the second row inserts at 5 and makes 5; the third, before row
    // 3, makes 6; the fourth, after row 5, inserts at 6 and makes 7. Reordering the rows changes
    // the expected counts.
    const Case cases[] = {
        {"0040102", {}, false, 1, 1},
        {"0040101", {}, false, 5, 5},
        {"0040101", {3, 5}, true, 3, 6},
        {"0040101", {3, 5}, false, 6, 7},
    };
    auto w = open("0040101");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group + " " + std::to_string(c.at));
        goTo(*w, c.group);
        // Done even for an empty list, which clears the selection that the previous "Neu" left
        // behind.
        selectRows(*w, c.rows);
        w->get<gui::Button>("CBINSERTBEFORE").setChecked(c.before);
        EXPECT_EQ(w->GETINSERTINDEX(), c.at);
        w->PBNEW();
        EXPECT_EQ(w->OLVSYMS().itemCount(), c.count);
        // The new symbol is the only one selected afterwards, so a second "Neu" would insert
        // relative to it.
        EXPECT_EQ(w->selection(), std::vector<int>{c.at});
        ASSERT_NE(w->OCURRENTSYM(), nullptr);
        EXPECT_EQ(w->OTABSYM()->currentSymbol(), w->OCURRENTSYM()) << "the page shows the new symbol";
    }
}

// "Neu" first stores what the page shows of the current symbol.
// "Neu" and pasting on a failing disk: the group stays as it was (no new
// record beside the old ones), the box names the table and the reason, and
// the next "Neu" with room goes through.
TEST_F(SymbolManager, NewAndPasteOnAFailingDisk) {
    {
        // "Neu" first saves the page of the shown symbol: the runs start after that.
        auto first = open("0040101");
        // Going from row 2 to row 3 saves the page of row 2. From then on its record is already as
        // the page writes it, and a later comparison of the tables sees only what "Neu" or pasting
        // changed.
        selectRows(*first, {2});
        selectRows(*first, {3});
    }
    // Declared outside the loop because one lambda builds the window and the other one closes it.
    std::unique_ptr<SYMMANDIALOG> w;
    for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "paste" : "new");
        const auto [failed, old] = libraryFaultLoop(
            {settings_.master},
            [&](const std::function<void()>& arm) {
                w = open("0040101");
                selectRows(*w, {2});
                if (paste) w->PBCOPY();
                // Everything before this call runs undisturbed. Only what the button does
                // afterwards meets the failing disk, so opening and copying do not use up the
                // failing calls.
                arm();
                if (paste)
                    w->PBPASTE();
                else
                    w->PBNEW();
                // A run counts as successful when no message box came up; a failure that is not
                // reported would thus be taken for a success.
                return gt::shownBoxes().empty();
            },
            [&] { w.reset(); });
        std::printf("%s: %ld calls failed in turn, %ld left all as before\n", paste ? "paste" : "new symbol", failed,
                    old);
        // Guards against a loop that tests nothing: several calls must really have failed.
        EXPECT_GT(failed, 10);
        // Every failed run has to leave the old state; a single half-written one makes the numbers
        // differ.
        EXPECT_EQ(failed, old);
    }
    w = open("0040101");
    selectRows(*w, {2});
    // Lets the first call after arm fail with ENOSPC, so that the text of the message can be
    // checked for a known reason.
    const auto full = testsupport::runWithFailedCall(ENOSPC, true, 1, [&](const auto& arm) {
        arm();
        w->PBNEW();
        return gt::shownBoxes().empty();
    });
    EXPECT_FALSE(full.ok);
    EXPECT_NE(full.said.find(settings_.master + "/OXSL.DBF"), std::string::npos) << full.said;
    EXPECT_NE(full.said.find(app::writeFailureReason(ENOSPC)), std::string::npos) << full.said;
    // The new window is built before the assignment destroys the old one, so for a moment both
    // exist. It reads the tables again: 4 rows show that the failed attempt left no record, and
    // the next "Neu" makes 5.
    w = open("0040101");
    selectRows(*w, {2});
    EXPECT_EQ(w->OLVSYMS().itemCount(), 4);
    w->PBNEW();
    EXPECT_EQ(w->OLVSYMS().itemCount(), 5);
    EXPECT_EQ(descriptions(*w).size(), 5u);
}

TEST_F(SymbolManager, NewSymbolKeepsTheEditOfTheShownOne) {
    auto w = open("0040101");
    selectRows(*w, {2});
    ASSERT_NE(w->OTABSYM()->currentSymbol(), nullptr);
    // Taken before "Neu", because afterwards the page's current symbol is the new one.
    const std::string oz = common::trimSpaces(w->OTABSYM()->currentSymbol()->_XCOZ);
    // Changes only the field. Nothing is saved here, so the new text can reach the table only
    // through PBNEW.
    w->OTABSYM()->get<gui::Edit>("SLEDESCR").setText("Zwei geändert");
    w->PBNEW();
    // Index 1 is row 2, as the vector counts from 0 and the list from 1. The edit has to show in
    // the list and, in the next line, in the table.
    EXPECT_EQ(descriptions(*w).at(1), "Zwei geändert");
    EXPECT_EQ(storedDescr(oz), "Zwei geändert");
}

TEST_F(SymbolManager, DeletingAsksKeepsSharedDrawingsAndSelectsTheRowBefore) {
    auto w = open("0040101");
    // No: nothing changes.
    selectRows(*w, {2});
    gt::queueAnswer(gui::IDNO);
    // The answer is queued beforehand, as the question is asked inside this call.
    w->PBDEL();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie diese Symbole wirklich löschen ?");
    EXPECT_EQ(w->OLVSYMS().itemCount(), 4);

    // "Vier" from row 4: its cell LAMP1 is still used by the first symbol, so
    // no files go and no job starts; row 3 is selected.
    sim_->writeRequest("CALL_INITIAL", {});
    // Boxes and answers pile up during a test; the earlier question took the first answer, so this
    // round needs one of its own.
    selectRows(*w, {4});
    gt::queueAnswer(gui::IDYES);
    w->PBDEL();
    EXPECT_EQ(descriptions(*w), (List{"Eigene Leuchte", "Zwei", "Drei"}));
    // Four rows became three and row 4 went, so the selection moves to 3. For a deleted row 1
    // there is no row before, and the selection stays at 1, on what was row 2.
    EXPECT_EQ(w->selection(), std::vector<int>{3});
    EXPECT_TRUE(exists("004", "LAMP1.DWG"));
    EXPECT_EQ(sim_->readAnswer().status, "CALL_INITIAL") << "no CAD job";

    // The first symbol: the new first is selected; LAMP1 lost its last user.
    selectRows(*w, {1});
    gt::queueAnswer(gui::IDYES);
    w->PBDEL();
    EXPECT_EQ(descriptions(*w), (List{"Zwei", "Drei"}));
    EXPECT_EQ(w->selection(), std::vector<int>{1});
    EXPECT_FALSE(exists("004", "LAMP1.DWG"));
    // With "Vier" gone already, nobody else uses LAMP1. The drawing file is removed here, and the
    // job asks the CAD side to drop the cell: command, "0", library, cell name.
    const auto job = sim_->readAnswer();
    EXPECT_EQ(job.status, "JOB");
    EXPECT_EQ(job.parameters, (List{"DEL_CELLS", "0", "004", "LAMP1"}));
    EXPECT_EQ(storedDescr("00401010001"), "<none>");
}

TEST_F(SymbolManager, CutAndPasteThroughTheWindowsClipboard) {
    auto w = open("0040101");
    // Cut asks nothing, keeps the files, starts no job.
    sim_->writeRequest("CALL_INITIAL", {});
    // Row 3 is "Drei" with CELL3, a cell no other symbol of the group uses. Its file would go on
    // deleting, so its survival shows the difference between cutting and deleting.
    selectRows(*w, {3});
    w->PBCUT();
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(descriptions(*w), (List{"Eigene Leuchte", "Zwei", "Vier"}));
    EXPECT_TRUE(exists("004", "CELL3.DWG"));
    EXPECT_EQ(sim_->readAnswer().status, "CALL_INITIAL");
    // The clipboard remembers the library it was filled from; by this, pasting can tell whether
    // cells have to be copied.
    EXPECT_EQ(w->GETCLIPBOARDLIB(), "004");

    // Pasting back into its group: the next free number.
    selectRows(*w, {3});
    // The selected row 3 is now "Vier". The symbol goes in behind it, at position 4, and not back
    // to its old place.
    w->PBPASTE();
    EXPECT_EQ(descriptions(*w), (List{"Eigene Leuchte", "Zwei", "Vier", "Drei"}));
    ASSERT_NE(w->OCURRENTSYM(), nullptr);
    // Only the first four characters are compared, so padding after the text does not matter.
    EXPECT_EQ(w->OCURRENTSYM()->_XCDESCR.substr(0, 4), "Drei");
    EXPECT_EQ(sim_->readAnswer().status, "CALL_INITIAL") << "same library: no cell copy";

    // From the protected library into this one: files and one cell copy.
    goTo(*w, "0020101");
    selectRows(*w, {2});
    EXPECT_TRUE(enabled(*w, "PBCOPY"));
    // Copying is allowed in the protected library 002, which is only read.
    w->PBCOPY();
    goTo(*w, "0040102");
    EXPECT_TRUE(enabled(*w, "PBPASTE"));
    w->PBPASTE();
    EXPECT_EQ(descriptions(*w), List{"Lichtband"});
    EXPECT_TRUE(exists("004", "BAND.DWG"));
    auto job = sim_->readAnswer();
    EXPECT_EQ(job.status, "JOB");
    // The source library comes before the target, followed by the cell name.
    EXPECT_EQ(job.parameters, (List{"COPY_CELLS", "0", "002", "004", "BAND"}));
    // The second paste comes from this library already.
    sim_->writeRequest("CALL_INITIAL", {});
    w->PBPASTE();
    // Both pastes stay in the group: the second adds another symbol and does not replace the
    // first.
    EXPECT_EQ(w->OLVSYMS().itemCount(), 2);
    EXPECT_EQ(sim_->readAnswer().status, "CALL_INITIAL");
}

// OK on the explorer creates missing library folders and hands the tree's
// notices to the symbol table; Cancel reloads the library and the window
// shows the reloaded tree at once.
TEST_F(SymbolManager, ExplorerOnTheLibraryTree) {
    auto w = open("0040101");
    int pastePrefix = 0;
    bool ok = false;
    // Stands in for the tree explorer and works directly on the window's own tree. With ok false
    // it changes a text and ends with status 2, as if cancelled; with ok true it deletes the group
    // and ends with 0. Captured by reference, ok switches the same registration between both parts
    // of the test.
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        auto request = args.at(0).objectAs<classification::OSYSTEMREQUEST>();
        pastePrefix = request->pastePrefix;
        OYOBS& tree = *request->TREE();
        if (ok)
            tree.DELETEOB("0040101");
        else
            tree.SEEKOB("0040101")->_XCDESCR = "Geaendert";
        app::DialogOutcome out;
        out.status = ok ? 0 : 2;
        out.results["OZ"] = Value("004");
        return out;
    });
    // Removed beforehand, so that its return can only come from the OK path; after Cancel it must
    // still be missing.
    stdfs::remove_all(stdfs::path(settings_.symbols) / "003");
    w->PBSTRUCT();
    // Three characters are the library part of a number, as 004 in 0040101.
    EXPECT_EQ(pastePrefix, 3);
    // The dialog had changed this text in memory; the old one is back because Cancel reads the
    // library again.
    EXPECT_EQ(common::trimSpaces(w->OOBS()->SEEKOB("0040101")->_XCDESCR), "Eigene Untergruppe");
    // Compares the objects themselves. A reload creates new items, and a current item kept from
    // before would belong to the discarded tree.
    EXPECT_EQ(w->OCURRENTOB(), w->OOBS()->SEEKOB("0040101")) << "the current item comes from the reloaded tree";
    EXPECT_EQ(w->OLVSYMS().itemCount(), 4);
    EXPECT_FALSE(stdfs::exists(stdfs::path(settings_.symbols) / "003"));

    ok = true;
    w->PBSTRUCT();
    EXPECT_FALSE(w->OOBS()->SEEKOB("0040101"));
    EXPECT_TRUE(stdfs::is_directory(stdfs::path(settings_.symbols) / "003"));
    // The selected group no longer exists, so the window goes to the item the dialog named as its
    // result.
    EXPECT_EQ(w->get<app::OYTREEVIEW>("TVOBS").selectedItem(), "004");
    EXPECT_EQ(storedDescr("00401010002"), "<none>") << "the group's symbols went with it";
}

TEST_F(SymbolManager, LayerImportJob) {
    auto w = open("0040101");
    sim_->writeRequest("CALL_INITIAL", {});
    // Only starts the job. The result arrives later through a call-back, which the test calls by
    // hand after laying out the CAD side's files and status.
    w->CALLCADIMPORTLAYER();
    EXPECT_EQ(sim_->readAnswer().parameters, (List{"LAYER_IMPORT", "0"}));
    // The lines are read in pairs, a name and its value. Of 0/7, WALLS/1 and Defpoints/7 only
    // WALLS arrives in the library, and ODD, which has no second line, gives no layer.
    testsupport::writeAll(dir_ / "temp/OXLAYER.DAT", "0\r\n7\r\nWALLS\r\n1\r\nDefpoints\r\n7\r\nODD\r\n");

    // Another answer than "JOB": nothing.
    sim_->writeRequest("CANCEL", {});
    // Any box or layer group now would mean that the file was read although the job did not end
    // with "JOB".
    w->IMPORTLAYERCALLBACK();
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_FALSE(w->OSL()->_XOLAYERS->SEEKOB("004"));

    // The second run imports the same file again and must not add a second WALLS; the expected
    // list is the same both times.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // Clears the boxes of the previous run, so the count of 1 below holds for each run; the
        // simulation is then switched on again.
        gt::reset();
        gt::setActive(true);
        sim_->writeRequest("JOB", {});
        gt::queueAnswer(gui::IDOK);
        w->IMPORTLAYERCALLBACK();
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, "Die Level-Definitionen wurden in die Level-Gruppe Eigene uebertragen.");
        OXSL reloaded;
        const auto group = reloaded._XOLAYERS->SEEKOB("004");
        ASSERT_TRUE(group);
        EXPECT_EQ(common::trimSpaces(group->_XCDESCR), "Eigene");
        // Collects the layers of group 004 only: their numbers have six characters, the three of
        // the group and three more, while the group itself has three.
        List layers;
        for (const auto& item : reloaded._XOLAYERS->_XAOBLIST)
            if (common::trimSpaces(item->_XCOZ).size() == 6 && item->_XCOZ.compare(0, 3, "004") == 0)
                layers.push_back(common::trimSpaces(item->_XCDESCR) + "/" + common::trimSpaces(item->_XCSHORTCUT));
        EXPECT_EQ(layers, List{"WALLS/1"});
    }
}

// A layer group the layer tree refuses (the library lies outside what the
// tree may write): both jobs say so, the import no longer reports its
// layers transferred, and neither the tree nor its table holds the group or
// a layer of it. A picked symbol is written all the same.
TEST_F(SymbolManager, RefusedLayerGroupIsSaidAndLeavesNothing) {
    const std::string refused = "Der Layer konnte nicht in die Level-Gruppe übertragen werden:";
    // Both jobs get the same refusal text but a different layer name: WALLS comes from the file,
    // PICKED from the parameters of the picked symbol.
    struct Case {
        const char* job;
        List parameters;
        std::string box;
    } cases[] = {
        {"import", {}, refused + " WALLS"},
        {"pick", {"NEW", "1", "2", "3", "4", "5", "6", "PICKED", "3"}, refused + " PICKED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        gt::reset();
        gt::setActive(true);
        auto w = open("0040101");
        selectRows(*w, {2});
        // Without 004 in this list the layer tree takes no group of the library the window works
        // in. It is set on the open window's tree, after loading, so everything else stays as
        // usual.
        w->OSL()->_XOLAYERS->_XALOADTREES = {"001", "002", "003"};
        testsupport::writeAll(dir_ / "temp/OXLAYER.DAT", "WALLS\r\n1\r\nODD\r\n");
        sim_->writeRequest("JOB", c.parameters);
        gt::queueAnswer(gui::IDOK);
        if (std::string(c.job) == "import")
            w->IMPORTLAYERCALLBACK();
        else
            w->PICKSYMCALLBACK();
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, c.box);
        // The first check looks for the group and the next for the layer by its name; the reloaded
        // library then shows that the table has not got the group either.
        EXPECT_FALSE(w->OSL()->_XOLAYERS->SEEKOB("004"));
        EXPECT_FALSE(w->OSL()->_XOLAYERS->SEEKLITERAL("PICKED", "004"));
        OXSL reloaded;
        EXPECT_FALSE(reloaded._XOLAYERS->SEEKOB("004"));
        if (std::string(c.job) == "pick")
            EXPECT_EQ(common::trimSpaces(reloaded._XOSYMS->GETSYM("00401010002")->_XCDWG), "NEW");
        w->CLEANUP();
    }
}

TEST_F(SymbolManager, PickSymbolJob) {
    auto w = open("0040101");
    selectRows(*w, {2});
    sim_->writeRequest("CALL_INITIAL", {});
    w->OTABSYM()->PBPICKSYM();
    // The last parameter is the library the symbol is picked for; the CAD side gets no more than
    // that and returns the cell's name and data.
    EXPECT_EQ(sim_->readAnswer().parameters, (List{"PICKSYM", "0", "1", "004"}));

    // Names that would leave the library folder, and a refused job, change nothing.
    for (const char* cell : {"../x", "a/b", "..", "", "c\\d"}) {
        // A drawing name becomes a file name in the library folder. Separators of both kinds, ".."
        // and an empty name are therefore turned down, and the symbol keeps CELL2.
        sim_->writeRequest("JOB", {cell, "1", "2", "3", "4", "5", "6", "PICKED", "3"});
        w->PICKSYMCALLBACK();
        EXPECT_EQ(w->OCURRENTSYM()->_XCDWG, "CELL2") << cell;
    }
    gt::queueAnswer(gui::IDOK);
    sim_->writeRequest("JOB", {std::string(31, 'L'), "1", "2", "3", "4", "5", "6", "PICKED", "3"});
    w->PICKSYMCALLBACK();
    EXPECT_EQ(w->OCURRENTSYM()->_XCDWG, "CELL2") << "too long for its field";
    // Boxes count from the start of the test: the one shown belongs to the long name, so the five
    // names before were dropped without a word.
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    // The name is turned down before the picture is stored; otherwise a file without a symbol
    // would remain.
    EXPECT_FALSE(exists("004", std::string(31, 'L') + ".BMP"));
    // The name and the numbers are valid here, so only the status "CANCEL" can keep the symbol
    // unchanged.
    sim_->writeRequest("CANCEL", {"NEW", "1", "2", "3", "4", "5", "6", "PICKED", "3"});
    w->PICKSYMCALLBACK();
    EXPECT_EQ(w->OCURRENTSYM()->_XCDWG, "CELL2");
    EXPECT_FALSE(w->OSL()->_XOLAYERS->SEEKOB("004"));

    // The picture is wider than high, and the small picture still has to come out as 40 x 40.
    QImage capture(64, 48, QImage::Format_RGB32);
    capture.fill(Qt::red);
    ASSERT_TRUE(capture.save(QString::fromStdString((dir_ / "temp/VLTCAPTURE.BMP").string()), "BMP"));
    // The parameters are the cell name, six numbers, the layer name and the layer's value. The
    // first number, 1.5, and the last, 6.25, have decimals, so a swapped order or a lost fraction
    // shows in the stored fields.
    sim_->writeRequest("JOB", {"NEW", "1.5", "2", "3", "4", "5", "6.25", "PICKED", "3"});
    w->PICKSYMCALLBACK();
    // The call-back refreshes the list, and row 2 has to stay selected through that.
    EXPECT_EQ(w->OLVSYMS().selectedItems(), std::vector<int>{2});
    OXSL reloaded;
    auto s = reloaded._XOSYMS->GETSYM("00401010002");
    ASSERT_TRUE(s);
    EXPECT_EQ(common::trimSpaces(s->_XCDWG), "NEW");
    EXPECT_EQ((std::vector<double>{s->_XFSX, s->_XFSY, s->_XFLX, s->_XFLY, s->_XFVX, s->_XFVY}),
              (std::vector<double>{1.5, 2, 3, 4, 5, 6.25}));
    // The large picture is taken over byte for byte; only the small one is computed.
    EXPECT_EQ(testsupport::readAll(stdfs::path(settings_.symbols) / "004/NEW.BMP"),
              testsupport::readAll(dir_ / "temp/VLTCAPTURE.BMP"));
    EXPECT_EQ(QImage(QString::fromStdString(settings_.symbols + "/004/NEW_40.BMP")).size(), QSize(40, 40));
    ASSERT_TRUE(reloaded._XOLAYERS->SEEKLITERAL("PICKED", "004"));
    EXPECT_EQ(common::trimSpaces(reloaded._XOLAYERS->SEEKLITERAL("PICKED", "004")->_XCSHORTCUT), "3");
}

// A picked symbol on a failing disk (a full disk from the Nth call of the
// file layer on, or one I/O error there): its picture, its small picture, the
// new layer and the symbol's record come whole or not at all, nothing is left
// beside them, and a failure says which file and why.
TEST_F(SymbolManager, PickedPictureOnAFailingDisk) {
    // The call-back does not receive the picture itself: it takes it from this fixed place in the
    // temp folder, which is therefore filled before the runs.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((dir_ / "temp/VLTCAPTURE.BMP").string()), "BMP"));
    {
        // Choosing the symbol saves the page of the one before: the runs start after that.
        auto first = open("0040101");
        selectRows(*first, {2});
    }
    std::unique_ptr<SYMMANDIALOG> w;
    // Two folders are watched here, as a picked symbol writes to the tables and also stores
    // pictures in the library's folder.
    const auto [failed, old] = libraryFaultLoop(
        {settings_.master, settings_.symbols + "/004"},
        [&](const std::function<void()>& arm) {
            w = open("0040101");
            selectRows(*w, {2});
            // CELL2 is the symbol's present cell, and its BMP already exists with the content "x".
            // A failed run thus has an old picture to lose, which a fresh name would not test.
            sim_->writeRequest("JOB", {"CELL2", "1.5", "2", "3", "4", "5", "6", "PICKED", "3"});
            // Armed after the window is open and the answer lies ready, so the failing calls hit
            // only the call-back.
            arm();
            w->PICKSYMCALLBACK();
            return gt::shownBoxes().empty();
        },
        [&] { w.reset(); });
    std::printf("picked picture: %ld calls failed in turn, %ld left all as before\n", failed, old);
    EXPECT_GT(failed, 10);
    // Checked by itself and not for being equal to the failed runs, unlike in the test of "Neu"
    // and pasting.
    EXPECT_GT(old, 10);
}

TEST_F(SymbolManager, TagStyleJob) {
    // No styles are listed: the job takes the number it is given and forms the section name from
    // it, 12 becoming STYLE12.
    EXPECT_TRUE(profile::writeString(settings_.master + "/OXTAGS.INI", "TAGSTYLES", "HowMany", "0"));
    auto w = open("0040101");
    sim_->writeRequest("CALL_INITIAL", {});
    w->CALLCADPICKTAGSTYLE(12);
    EXPECT_EQ(sim_->readAnswer().parameters, (List{"PICKTAGSTYLE", "0", "STYLE12"}));
    // Both endings show a box, so each call-back needs a queued answer; the order of the two boxes
    // tells success from a refused selection.
    sim_->writeRequest("JOB", {});
    gt::queueAnswer(gui::IDOK);
    w->PICKTAGSTYLECALLBACK();
    sim_->writeRequest("CANCEL", {});
    gt::queueAnswer(gui::IDOK);
    w->PICKTAGSTYLECALLBACK();
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Eigenschaften fuer Tag-Stil wurden gesetzt.");
    EXPECT_EQ(gt::shownBoxes()[1].text, "Ungueltige Auswahl. Eigenschaften fuer Tag-Stil wurden nicht gesetzt.");
}

// ---- the symbol page

class SymbolPage : public SymbolManager {
protected:
    void SetUp() override {
        // Comes first: it sets settings_.master, which the paths below are formed from.
        SymbolManager::SetUp();
        const std::string parts = settings_.master + "/OXPARTS.INI";
        // "Lampen" occurs twice with different parts, and "Schalter" stands between them. Choosing
        // the family must therefore gather parts that are not next to each other.
        const std::pair<const char*, const char*> entries[] = {{"Lampen", "L1"}, {"Schalter", "S1"}, {"Lampen", "L2"}};
        EXPECT_TRUE(profile::writeString(parts, "Parts", "HowMany", "3"));
        for (int i = 0; i < 3; ++i) {
            // The keys count from 1 while the loop counts from 0: i = 0 writes Family_1 and
            // Part_1, up to number 3 as given in HowMany.
            EXPECT_TRUE(profile::writeString(parts, "Parts", "Family_" + std::to_string(i + 1), entries[i].first));
            EXPECT_TRUE(profile::writeString(parts, "Parts", "Part_" + std::to_string(i + 1), entries[i].second));
        }
        const std::string tags = settings_.master + "/OXTAGS.INI";
        EXPECT_TRUE(profile::writeString(tags, "TAGSTYLES", "HowMany", "3"));
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(profile::writeString(tags, "STYLE" + std::to_string(i), "Name", "Stil " + std::to_string(i)));
    }

    // Changes the stored record of a symbol before the window opens.
    void setRecord(const std::string& oz, const std::function<void(OXSLSYM&)>& change) {
        OXSL lib;
        auto s = lib._XOSYMS->GETSYM(oz);
        ASSERT_TRUE(s);
        change(*s);
        // Writes the changed symbol back into its record. The library object ends with this
        // method, before the test opens its window.
        ASSERT_TRUE(s->REFRESH(*lib._XOSYMS->_XODB));
    }
    OXSLSYMPTR stored(const std::string& oz) {
        // Each call reads the tables again, so the result is what was saved. The library is static
        // so that it stays open after the return, while the caller uses the symbol; the next call
        // replaces it.
        static std::unique_ptr<OXSL> lib;
        lib = std::make_unique<OXSL>();
        return lib->_XOSYMS->GETSYM(oz);
    }
    // The window on group 0040101 with its second symbol ("Zwei").
    std::unique_ptr<SYMMANDIALOG> openOnSecond() {
        auto w = open("0040101");
        selectRows(*w, {2});
        return w;
    }
    static void choose(gui::Dialog& page, const char* list, const std::string& text) {
        // Selecting by text in code is followed by the event a user's choice would cause, as
        // dependent lists and buttons are updated by it. A missing text ends the helper before
        // that.
        auto& c = page.get<gui::ComboBox>(list);
        ASSERT_TRUE(c.selectText(text)) << text;
        c.notify(gui::Event::SelectionChanged);
    }
};

TEST_F(SymbolPage, InsertModeAndLoad) {
    struct Case {
        int stored;
        const char* radio;
        bool annotation;
        int saved;
    };
    // Values without a meaning of their own, 0 and 7, show as RBS and are saved as 1. Value 4 is
    // RBS with the annotation box checked and must come back as 4: without the box it would turn
    // into 1.
    const Case cases[] = {{0, "RBS", false, 1}, {7, "RBS", false, 1}, {1, "RBS", false, 1},
                          {4, "RBS", true, 4},  {2, "RBL", false, 2}, {3, "RBV", false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setRecord("00401010002", [&](OXSLSYM& s) {
            s._XSIINSMODE = static_cast<std::int16_t>(c.stored);
            s._XFCONVAL = 2;
        });
        auto w = openOnSecond();
        auto& page = *w->OTABSYM();
        EXPECT_TRUE(page.get<gui::Button>(c.radio).isChecked());
        EXPECT_EQ(page.get<gui::Button>("CBANNOTATIONSCALE").isChecked(), c.annotation);
        EXPECT_EQ(page.get<gui::Edit>("SLECONVAL").text(), "2.000");
        // Saved without touching a control, so a difference between the stored and the saved value
        // comes from loading and saving alone.
        page.PBSAVE();
        const auto s = stored("00401010002");
        EXPECT_EQ(s->_XSIINSMODE, c.saved);
        EXPECT_EQ(s->_XFCONVAL, 2);
    }
}

TEST_F(SymbolPage, FamilyAndPart) {
    auto w = openOnSecond();
    auto& page = *w->OTABSYM();
    EXPECT_EQ(page.get<gui::ComboBox>("CBFAMILY").currentText(), "<ohne>");
    EXPECT_EQ(page.get<gui::ComboBox>("CBPART").currentText(), "<ohne>");
    page.PBSAVE();
    // "<ohne>" is only a display text: the record gets an empty field, not that word.
    EXPECT_EQ(stored("00401010002")->_XCBKFAMILY, "");
    EXPECT_EQ(stored("00401010002")->_XCBKPART, "");

    choose(page, "CBFAMILY", "Lampen");
    // Held as a reference, so it shows the list as refilled by the new family: L1 and L2 but not
    // S1, with the first one chosen.
    const auto& parts = page.get<gui::ComboBox>("CBPART");
    ASSERT_EQ(parts.itemCount(), 2);
    EXPECT_EQ(parts.itemText(2), "L2");
    EXPECT_EQ(parts.currentText(), "L1");
    choose(page, "CBPART", "L2");
    page.PBSAVE();
    EXPECT_EQ(common::trimSpaces(stored("00401010002")->_XCBKFAMILY), "Lampen");
    EXPECT_EQ(common::trimSpaces(stored("00401010002")->_XCBKPART), "L2");

    // A family the file no longer lists chooses no row and stays stored.
    w.reset();
    // The window is closed before this change and opened again after it, so the page loads the
    // changed record.
    setRecord("00401010002", [](OXSLSYM& s) {
        s._XCBKFAMILY = "Weg";
        s._XCBKPART = "Alt";
    });
    w = openOnSecond();
    // Rows count from 1, so 0 means that nothing is chosen. Saving must not take this for
    // "<ohne>", or a family missing from the file would be erased from the symbol.
    EXPECT_EQ(w->OTABSYM()->get<gui::ComboBox>("CBFAMILY").currentItemNo(), 0);
    w->OTABSYM()->PBSAVE();
    EXPECT_EQ(common::trimSpaces(stored("00401010002")->_XCBKFAMILY), "Weg");
    EXPECT_EQ(common::trimSpaces(stored("00401010002")->_XCBKPART), "Alt");
}

TEST_F(SymbolPage, TagStyles) {
    // Two symbols use style 3, so that one can be changed on the page while the other still refers
    // to the style after it is deleted.
    for (const char* oz : {"00401010002", "00401010003"}) setRecord(oz, [](OXSLSYM& s) { s._XITAGSTYLE = 3; });
    auto w = openOnSecond();
    auto& page = *w->OTABSYM();
    EXPECT_EQ(page.get<gui::ComboBox>("CBTAGSTYLE").currentText(), "Stil 3");
    struct Row {
        const char* text;
        bool edit, del;
    };
    // Symbols store a style as its number, "Stil 3" as 3. Only the last style can be deleted, so
    // the numbers of the remaining ones do not move.
    const Row rows[] = {
        {"<ohne>", false, false}, {"Stil 1", true, false}, {"Stil 2", true, false}, {"Stil 3", true, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        choose(page, "CBTAGSTYLE", r.text);
        EXPECT_EQ(enabled(page, "PBEDITTS"), r.edit);
        EXPECT_EQ(enabled(page, "PBCADTS"), r.edit);
        EXPECT_EQ(enabled(page, "PBDELTS"), r.del);
    }
    // A new style through the tag style dialog becomes the last row, chosen.
    gt::onDialog("OXTAGSTYLEDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLENAME").setText("Stil 4");
        d.press("PBOK");
    });
    page.PBNEWTS();
    // Five rows are "<ohne>" and four styles. As the new last one, "Stil 4" can be deleted.
    EXPECT_EQ(page.get<gui::ComboBox>("CBTAGSTYLE").itemCount(), 5);
    EXPECT_EQ(page.get<gui::ComboBox>("CBTAGSTYLE").currentText(), "Stil 4");
    EXPECT_TRUE(enabled(page, "PBDELTS"));
    gt::queueAnswer(gui::IDYES);
    page.PBDELTS();
    // With "Stil 4" gone, "Stil 3" is the last style again and may go too; the choice then falls
    // back to "Stil 2".
    choose(page, "CBTAGSTYLE", "Stil 3");
    gt::queueAnswer(gui::IDYES);
    page.PBDELTS();
    EXPECT_EQ(gt::shownBoxes().back().text, "Sind Sie sicher ?");
    EXPECT_EQ(page.get<gui::ComboBox>("CBTAGSTYLE").currentText(), "Stil 2");
    // The third symbol still stores 3: shown as none, saved as 0.
    selectRows(*w, {3});
    EXPECT_EQ(stored("00401010002")->_XITAGSTYLE, 2) << "leaving a symbol saves it";
    EXPECT_EQ(page.get<gui::ComboBox>("CBTAGSTYLE").currentText(), "<ohne>");
    page.PBSAVE();
    EXPECT_EQ(stored("00401010003")->_XITAGSTYLE, 0);
}

// The elevation and a chosen tag style reach the table with one save; both
// clearance areas come back as they were.
TEST_F(SymbolPage, ElevationTagStyleAndClearancesAfterOneSave) {
    // The two texts differ, so mixing up the two areas would show as well as losing one.
    const std::string clear1 = "1;0.1;0.2;0.3;1;2;3";
    const std::string clear2 = "0;0;0;0;0.5;0.6;0.7";
    setRecord("00401010002", [&](OXSLSYM& s) {
        s._XCCL1 = clear1;
        s._XCCL2 = clear2;
        // The page turns this text into three fields: CU reads as "Quader", the next three numbers
        // as its size, and the 2 after them as "unten". In the later CY text the 0 is left out of
        // the size, giving "0.400 x 2.000", and the 1 reads as "oben".
        s._XCVIS = "CU;0.500;0.300;1.200;2;0.000;0.000;0";
        s._XCEA = "001\r\nEingang\r\n\r\n\r\n";
        s._XCKCFG = "K1";
        s._XCUSER3 = "drei";
    });
    auto w = openOnSecond();
    auto& page = *w->OTABSYM();
    EXPECT_EQ(page.get<gui::Edit>("SLETYPE").text(), "Quader");
    EXPECT_EQ(page.get<gui::Edit>("SLESIZE").text(), "0.500 x 0.300 x 1.200");
    EXPECT_EQ(page.get<gui::Edit>("SLEINSERT").text(), "unten");
    // The 3D body dialog: Cancel keeps everything, OK brings body and elevation.
    app::DialogOutcome outcome;
    // The lambda holds handed and outcome by reference. That lets one registration answer both
    // calls: first with the untouched outcome, which counts as Cancel, then with status 0 and
    // results.
    std::vector<Value> handed;
    app::registerLaterDialog("OXSYMVISDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        handed = args;
        return outcome;
    });
    page.PBEDIT();
    EXPECT_EQ(page.elevation(), "");
    ASSERT_EQ(handed.size(), 5u);
    // The first clearance text is the third argument; the dialog receives it exactly as stored.
    EXPECT_EQ(handed[2].textOr(), clear1);
    outcome.status = 0;
    outcome.results["VIS"] = Value("CY;0.400;0;2.000;1;0.000;0.000;0");
    outcome.results["_XCELEVATION"] = Value("3D");
    page.PBEDIT();
    // Removed inside the test, since TearDown does not unregister this dialog and the lambda
    // refers to local variables.
    app::unregisterLaterDialog("OXSYMVISDIALOG");
    EXPECT_EQ(page.get<gui::Edit>("SLETYPE").text(), "Zylinder");
    EXPECT_EQ(page.get<gui::Edit>("SLESIZE").text(), "0.400 x 2.000");
    EXPECT_EQ(page.get<gui::Edit>("SLEINSERT").text(), "oben");
    choose(page, "CBTAGSTYLE", "Stil 2");
    page.PBSAVE();
    const auto s = stored("00401010002");
    // The elevation has no visible field checked here; it came from the dialog and has to wait in
    // the page until this one save.
    EXPECT_EQ(common::trimSpaces(s->_XC2DELEVATION), "3D");
    EXPECT_EQ(s->_XITAGSTYLE, 2);
    EXPECT_EQ(s->_XCCL1, clear1);
    EXPECT_EQ(s->_XCCL2, clear2);
    EXPECT_EQ(common::trimSpaces(s->_XCVIS), "CY;0.400;0;2.000;1;0.000;0.000;0");
    // The fields the page keeps without showing them.
    EXPECT_EQ(s->_XCEA, "001\r\nEingang\r\n\r\n\r\n");
    EXPECT_EQ(common::trimSpaces(s->_XCKCFG), "K1");
    EXPECT_EQ(common::trimSpaces(s->_XCUSER3), "drei");
    // "=": the cell name becomes the short text, saved at once.
    page.PBEQUAL();
    // Read from the table straight away, without another PBSAVE, because the button itself saves.
    EXPECT_EQ(common::rtrimSpaces(stored("00401010002")->_XCDESCR), "CELL2");
}

// In a protected library nothing can be changed, and leaving a symbol writes
// its record as it was.
TEST_F(SymbolPage, ProtectedLibraryShowsDisabledAndWritesUnchanged) {
    // Read before the window opens, as the state the record must still have at the end.
    const auto before = stored("00201010002");
    auto w = open("0040101");
    // The window opens in the unprotected library first, so the page has to switch its controls
    // off when moving to 002.
    goTo(*w, "0020101");
    selectRows(*w, {2});
    auto& page = *w->OTABSYM();
    EXPECT_EQ(page.get<gui::Edit>("SLEDESCR").text(), "Lichtband");
    for (const char* name : {"SLEDESCR", "RBS", "SLECONVAL", "CBTYPE", "CBIFC", "CBFAMILY", "CBPHASE", "CBTAGSTYLE",
                             "PBNEWTS", "PBEDIT", "PBSAVE", "PBEQUAL"})
        EXPECT_FALSE(enabled(page, name)) << name;
    EXPECT_FALSE(page.control("PBPICKSYM")->isVisible());
    // Leaving row 2 saves its page even though the controls are disabled. Values the page cannot
    // show exactly would be altered by this.
    selectRows(*w, {1});
    const auto after = stored("00201010002");
    EXPECT_EQ(after->_XCDESCR, before->_XCDESCR);
    EXPECT_EQ(after->_XSIINSMODE, before->_XSIINSMODE);
    EXPECT_EQ(after->_XFVX, before->_XFVX);
    EXPECT_EQ(after->_XIIFCCLASS, before->_XIIFCCLASS);
    EXPECT_EQ(after->_XITAGSTYLE, before->_XITAGSTYLE);
}

TEST_F(SymbolPage, HeldRecordGivesTheRetryPrompt) {
    // The number is needed to lock exactly this record from outside; the other records stay free.
    const int recno = stored("00401010002")->_XIRECNO;
    auto w = openOnSecond();
    w->OTABSYM()->get<gui::Edit>("SLEDESCR").setCaption("Neu");
    // Declared outside the lambda, so the table stays open, and the lock with it, after the lambda
    // has returned.
    dbf::Table held;
    testsupport::HoldingChild holder([&] {
        return (held.open(settings_.master + "/OXSL.DBF", dbf::Share::Shared) &&
                held.goTo(static_cast<std::uint32_t>(recno)) && held.rlock())
                   ? 'L'
                   : 'x';
    });
    // Without the lock the save would go through and the checks below would say nothing, so the
    // test ends here if it was not obtained.
    ASSERT_EQ(holder.answer(), 'L');
    // Declines the retry. The save then gives up and reports false.
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(w->OTABSYM()->SAVEDATA());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("z.Z. gesperrt."), std::string::npos) << gt::shownBoxes()[0].text;
    // Reading works in spite of the lock and shows the old text: the edit was not written, not
    // even in part.
    EXPECT_EQ(common::rtrimSpaces(stored("00401010002")->_XCDESCR), "Zwei");
}

}  // namespace
}  // namespace tamo::symbols::testing
