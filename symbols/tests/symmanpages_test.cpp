// The symbol manager's group and library pages and the tag edit dialog, on
// the fixture library built directly (library 004 is the one that is not
// protected; 002 is).
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QWidget>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/ui/oytreeview.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "symbols/oxsl.h"
#include "symbols/symman.h"
#include "symbols/symmanattedit.h"
#include "symbols/symmantabgroup.h"
#include "symbols/symmantablib.h"
#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

namespace gt = gui::test;
using List = std::vector<std::string>;

void pagesSavePng(QWidget* w, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(tamo::gui::savePng(w->grab().toImage(), dir + "/" + name + ".png"));
}

std::string pagesJoin(const List& parts, const char* sep) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() && &p == &parts.front() ? "" : sep) + p;
    return out;
}

List pagesListBox(const gui::ListBox& lb) {
    List out;
    for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemText(i));
    return out;
}

List pagesListView(const gui::ListView& lv, const std::string& column) {
    List out;
    for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, column));
    return out;
}

// The explorer as the registry opens it: `edit` changes the tree, the
// outcome's status says OK (0) or cancelled.
void pagesFakeExplorer(int status, const std::function<void(classification::OYOBS&)>& edit, int* shown = nullptr) {
    app::registerLaterDialog("OSYSTEMDIALOG", [=](app::WindowHandle, const std::vector<Value>& args) {
        auto request = args.at(0).objectAs<classification::OSYSTEMREQUEST>();
        if (shown) ++*shown;
        if (request && request->TREE() && edit) edit(*request->TREE());
        app::DialogOutcome out;
        out.status = status;
        return out;
    });
}

class SymManPages : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        app::setIniDirectory(folder_.path());
    }
    void TearDown() override {
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        LibraryTest::TearDown();
    }

    // The trees with memos of our own for library 004 and its group 0040101.
    void memos(const std::string& library, const std::string& group) {
        auto rows = fixtureRows("oxslgr.tsv");
        for (auto& r : rows) {
            if (r[0] == "001004") r[4] = library;
            if (r[0] == "0010040101") r[4] = group;
        }
        std::vector<std::string> empty(16);
        empty[0] = "0010040102";
        empty[1] = "Leere Gruppe";
        rows.push_back(empty);
        buildTrees(settings_.master + "/OXSLGR.DBF", rows);
    }

    std::unique_ptr<SYMMANDIALOG> open(const std::string& item) {
        auto w = std::make_unique<SYMMANDIALOG>(nullptr, false, true);
        EXPECT_NE(w->_XSIRC, -1);
        goTo(*w, item);
        return w;
    }
    static void goTo(SYMMANDIALOG& w, const std::string& oz) {
        ASSERT_TRUE(w.get<app::OYTREEVIEW>("TVOBS").selectItem(oz)) << oz;
        w.TREEVIEWSELECTIONCHANGED();
    }
    static SYMMANTABGROUPPROPDIALOG& group(SYMMANDIALOG& w) {
        return dynamic_cast<SYMMANTABGROUPPROPDIALOG&>(*w.OTABGROUP());
    }
    static SYMMANTABLIBPROPDIALOG& library(SYMMANDIALOG& w) {
        return dynamic_cast<SYMMANTABLIBPROPDIALOG&>(*w.OTABLIB());
    }
    static std::string memoOf(SYMMANDIALOG& w, const std::string& oz) {
        const auto item = w.OOBS()->SEEKOB(oz);
        return item && item->_XUDATA.isText() ? item->_XUDATA.text() : std::string("<none>");
    }
    static bool enabled(gui::Dialog& d, const char* name) { return d.control(name)->isEnabled(); }
    static List groupLists(SYMMANDIALOG& w) {
        auto& g = group(w);
        return {pagesJoin(pagesListBox(g.get<gui::ListBox>("LBLAYER")), ","),
                pagesJoin(pagesListView(g.get<gui::ListView>("LVTYPES"), "TYPES_CAD"), ","),
                pagesJoin(pagesListBox(g.get<gui::ListBox>("LBAPP")), ","),
                pagesJoin(pagesListBox(g.get<gui::ListBox>("LBATT")), ",")};
    }
};

// ---- group page

// The references of each kind are written layers, types, applications, tags,
// one full OZ a line with CR LF, whatever order the memo had; an empty memo
// shows nothing and stays empty; a library item blanks the page.
TEST_F(SymManPages, GroupMemoOrderEmptyMemoAndLibraryItem) {
    memos("", "005001\r\n004010\r\n003001002\r\n002001003\r\n002001001\r\n");
    auto w = open("0040101");
    EXPECT_EQ(groupLists(*w), (List{"E-LICHT-2,E-LICHT-SYM", "EB", "Beleuchtung", "Ausführungsart"}));
    ASSERT_TRUE(group(*w).SAVEDATA());
    const std::string golden = "002001003\r\n002001001\r\n003001002\r\n004010\r\n005001\r\n";
    EXPECT_EQ(memoOf(*w, "0040101"), golden);
    w->CLEANUP();
    w.reset();
    // Read back from the table.
    w = open("0040101");
    EXPECT_EQ(memoOf(*w, "0040101"), golden);
    EXPECT_EQ(groupLists(*w), (List{"E-LICHT-2,E-LICHT-SYM", "EB", "Beleuchtung", "Ausführungsart"}));

    goTo(*w, "004");
    EXPECT_EQ(groupLists(*w), (List{"", "", "", ""}));
    EXPECT_EQ(group(*w).groupRecord(), nullptr);
    EXPECT_FALSE(group(*w).SAVEDATA());

    goTo(*w, "0040102");
    EXPECT_EQ(groupLists(*w), (List{"", "", "", ""}));
    ASSERT_TRUE(group(*w).SAVEDATA());
    EXPECT_EQ(memoOf(*w, "0040102"), "");
}

// A protected library keeps "Wählen ..." off; "Definieren ..." and "> Import"
// stay usable. Without a group everything but "> Import" is off.
TEST_F(SymManPages, GroupPageEnabling) {
    struct Case {
        const char* item;
        bool choose, define;
    };
    const Case cases[] = {{"0040101", true, true}, {"0020101", false, true}, {"004", false, false}};
    auto w = open("0040101");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        goTo(*w, c.item);
        auto& g = group(*w);
        for (const char* name : {"PBADDLAYER", "PBADDTYPE", "PBADDAPP", "PBADDATT"})
            EXPECT_EQ(enabled(g, name), c.choose) << name;
        for (const char* name : {"PBSTRUCTLAYER", "PBSTRUCTTYPE", "LBLAYER", "LVTYPES"})
            EXPECT_EQ(enabled(g, name), c.define) << name;
        EXPECT_TRUE(enabled(g, "PBIMPORTLAYER"));
    }
    // In the protected library the lists still show the group.
    goTo(*w, "0020101");
    EXPECT_EQ(groupLists(*w)[1], "AB,EB");
}

// Where the chooser starts: the level of the type list without a selected
// row is 2, of an empty application or tag list 1; with a current row that
// row's item.
TEST_F(SymManPages, ChoosersStartAtTheirLevels) {
    memos("", "002001001\r\n003001001\r\n");
    auto w = open("0040101");
    auto& g = group(*w);
    struct Seen {
        bool level1 = false, level2 = false;
        std::string caption, selected;
    } seen;
    gt::onDialog("OSYSTEMPICKMULTIPLEDIALOG", [&](gui::Dialog& d) {
        auto& pick = dynamic_cast<classification::OSYSTEMPICKMULTIPLEDIALOG&>(d);
        seen.caption = pick.caption();
        seen.selected = pick.tv().selectedItem();
        const auto markable = [&](const std::string& key) {
            pick.tv().selectItem(key);
            pick.TREEVIEWSELECTIONCHANGED();
            return pick.control("PBMARK")->isEnabled();
        };
        seen.level1 = markable("001");
        seen.level2 = pick.tv().hasItem("001001") && markable("001001");
        pick.PBCANCEL();
    });
    g.get<gui::ListView>("LVTYPES").deselectAll();
    g.PBADDTYPE();
    EXPECT_FALSE(seen.level1);
    EXPECT_TRUE(seen.level2);
    EXPECT_EQ(seen.caption, "Ausführungsarten wählen");

    g.PBADDAPP();
    EXPECT_TRUE(seen.level1);
    EXPECT_EQ(seen.caption, "Applikationen wählen");

    // An empty tag list: the tags' only level.
    seen = {};
    g.PBADDATT();
    EXPECT_TRUE(seen.level1);
    EXPECT_EQ(seen.caption, "Tags wählen");

    // The layer list's current row: the chooser starts on that layer.
    g.PBADDLAYER();
    EXPECT_EQ(seen.selected, "001001");
    EXPECT_TRUE(seen.level2);
    // A cancelled chooser changed nothing.
    EXPECT_EQ(groupLists(*w), (List{"E-LICHT-SYM", "AB", "", ""}));
}

// OK with the same marks keeps the list; OK with no marks empties it.
TEST_F(SymManPages, ChoosingLayersAgainAndChoosingNone) {
    memos("", "002001001\r\n002001003\r\n");
    auto w = open("0040101");
    auto& g = group(*w);
    gt::onDialog("OSYSTEMPICKMULTIPLEDIALOG",
                 [](gui::Dialog& d) { dynamic_cast<classification::OSYSTEMPICKMULTIPLEDIALOG&>(d).PBOK(); });
    g.PBADDLAYER();
    EXPECT_EQ(groupLists(*w)[0], "E-LICHT-SYM,E-LICHT-2");
    gt::onDialog("OSYSTEMPICKMULTIPLEDIALOG", [](gui::Dialog& d) {
        auto& pick = dynamic_cast<classification::OSYSTEMPICKMULTIPLEDIALOG&>(d);
        for (const char* key : {"001001", "001003"}) {
            pick.tv().selectItem(key);
            pick.TREEVIEWSELECTIONCHANGED();
            EXPECT_TRUE(pick.PBUNMARK()) << key;
        }
        pick.PBOK();
    });
    g.PBADDLAYER();
    EXPECT_EQ(groupLists(*w)[0], "");
    ASSERT_TRUE(g.SAVEDATA());
    EXPECT_EQ(memoOf(*w, "0040101"), "");
}

// A cancelled explorer on the types reloads the type tree and keeps the
// types and the selected row; an explorer on the layers ended with OK shows
// the changed description on both pages.
TEST_F(SymManPages, DefiningTypesAndLayers) {
    memos("[LAYER]\r\n001\r\n001001\r\n[ENDLAYER]\r\n", "002001001\r\n003001001\r\n003001002\r\n");
    auto w = open("0040101");
    auto& g = group(*w);
    auto& types = g.get<gui::ListView>("LVTYPES");
    types.setCurrentItemNo(1);
    int shown = 0;
    pagesFakeExplorer(
        2, [](classification::OYOBS& t) { t.SEEKOB("001001")->_XCDESCR = "Umbenannt"; }, &shown);
    g.press("PBSTRUCTTYPE");  // as the user clicks it
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pagesListView(types, "TYPES_DESCR"), (List{"Aufbauleuchte", "Einbauleuchte"}));
    EXPECT_EQ(types.currentItemNo(), 1);
    EXPECT_EQ(common::trimSpaces(w->OSL()->_XOTYPES->SEEKOB("001001")->_XCDESCR), "Aufbauleuchte");

    pagesFakeExplorer(0, [](classification::OYOBS& t) { t.SEEKOB("001001")->_XCDESCR = "Neues Licht"; });
    g.PBSTRUCTLAYER();
    EXPECT_EQ(groupLists(*w)[0], "Neues Licht");
    EXPECT_EQ(pagesListBox(library(*w).get<gui::ListBox>("LBLAYER")), List{"Neues Licht"});

    // Cancelled on the layers: the edit is dropped on both pages.
    pagesFakeExplorer(2, [](classification::OYOBS& t) { t.SEEKOB("001001")->_XCDESCR = "Verworfen"; });
    library(*w).PBSTRUCTLAYER();
    EXPECT_EQ(groupLists(*w)[0], "E-LICHT-SYM");
    EXPECT_EQ(pagesListBox(library(*w).get<gui::ListBox>("LBLAYER")), List{"E-LICHT-SYM"});
    EXPECT_EQ(memoOf(*w, "0040101"), "002001001\r\n003001001\r\n003001002\r\n");
}

// ---- library page

// An empty memo: every system layer without replacements, every tag as the
// tag tree holds it; saved as one "[ATTDEF]" block per tag and no "[LAYER]".
TEST_F(SymManPages, LibraryEmptyMemo) {
    auto w = open("004");
    auto& l = library(*w);
    EXPECT_EQ(pagesListView(l.get<gui::ListView>("LVLAYER"), "LAYER_NAME"), (List{"E_LICHT", "E_STECKDOSEN"}));
    EXPECT_EQ(l.get<gui::ListBox>("LBLAYER").itemCount(), 0);
    const auto& tags = l.get<gui::ListView>("LVATT");
    EXPECT_EQ(pagesListView(tags, "ATT_DESCR"), (List{"Ausführungsart", "Elevation Label"}));
    EXPECT_EQ(pagesListView(tags, "ATT_NAME"), (List{"TYP", "VLT_ELEVATION"}));
    EXPECT_EQ(pagesListView(tags, "ATT_LAYER"), (List{"", ""}));
    ASSERT_TRUE(l.SAVEDATA());
    EXPECT_EQ(memoOf(*w, "004"),
              "[ATTDEF]\r\n001\r\nTYP\r\n\r\n0\r\n[ENDATTDEF]\r\n"
              "[ATTDEF]\r\n088\r\nVLT_ELEVATION\r\n\r\n0\r\n[ENDATTDEF]\r\n");
}

// A memo with replacements and a tag layer: read, shown, written back as it
// was; another system layer's row shows its replacements; the tag edited to
// "<ohne>" shows an empty layer and is stored with an empty layer line.
TEST_F(SymManPages, LibraryMemoRoundTripAndTagEdit) {
    const std::string memo =
        "[LAYER]\r\n001\r\n001001\r\n[ENDLAYER]\r\n[LAYER]\r\n002\r\n001001\r\n001003\r\n[ENDLAYER]\r\n"
        "[ATTDEF]\r\n001\r\nTYP\r\n001002\r\n0\r\n[ENDATTDEF]\r\n"
        "[ATTDEF]\r\n088\r\nVLT_ELEVATION\r\n\r\n1\r\n[ENDATTDEF]\r\n";
    memos(memo, "");
    auto w = open("004");
    auto& l = library(*w);
    EXPECT_EQ(pagesListBox(l.get<gui::ListBox>("LBLAYER")), List{"E-LICHT-SYM"});
    EXPECT_EQ(pagesListView(l.get<gui::ListView>("LVATT"), "ATT_LAYER"), (List{"($X0);-SYM;-TXT", ""}));
    ASSERT_TRUE(l.SAVEDATA());
    EXPECT_EQ(memoOf(*w, "004"), memo);

    auto& layers = l.get<gui::ListView>("LVLAYER");
    layers.setCurrentItemNo(2);
    l.DISPATCHLVS("LVLAYER");
    EXPECT_EQ(pagesListBox(l.get<gui::ListBox>("LBLAYER")), (List{"E-LICHT-SYM", "E-LICHT-2"}));
    EXPECT_TRUE(enabled(l, "PBADDLAYER"));

    // "Edit ..." works on the tag shown selected: the first.
    bool ohne = false;
    gt::onDialog("SYMMANATTEDITDIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<SYMMANATTEDITDIALOG&>(d);
        ohne = e.get<app::OYTREEVIEW>("TVLAYER").selectedItem() == "0";
        EXPECT_EQ(e.get<gui::Edit>("SLEATTNAME").text(), "TYP");
        e.get<app::OYTREEVIEW>("TVLAYER").selectItem("0");
        e.get<gui::Edit>("SLEATTNAME").setCaption(" TYPNEU ");
        e.PBOK();
    });
    l.PBEDITATT();
    EXPECT_FALSE(ohne);
    EXPECT_EQ(pagesListView(l.get<gui::ListView>("LVATT"), "ATT_LAYER"), (List{"", ""}));
    ASSERT_TRUE(l.SAVEDATA());
    EXPECT_NE(memoOf(*w, "004").find("[ATTDEF]\r\n001\r\nTYPNEU\r\n\r\n0\r\n[ENDATTDEF]"), std::string::npos)
        << memoOf(*w, "004");
    // The tag tree itself is untouched.
    EXPECT_EQ(common::trimSpaces(w->OSL()->_XOATTS->SEEKOB("001")->_XCSHORTCUT), "TYP");
}

// After the layers were defined the record is built anew: "Edit ..." then
// changes the tag that is saved, not the one shown before.
TEST_F(SymManPages, LibraryTagEditAfterTheLayersWereDefined) {
    memos("[ATTDEF]\r\n001\r\nTYP\r\n\r\n0\r\n[ENDATTDEF]\r\n", "");
    auto w = open("004");
    auto& l = library(*w);
    pagesFakeExplorer(0, nullptr);
    l.PBSTRUCTLAYER(false);
    gt::onDialog("SYMMANATTEDITDIALOG", [&](gui::Dialog& d) {
        auto& e = dynamic_cast<SYMMANATTEDITDIALOG&>(d);
        e.get<gui::Edit>("SLEATTNAME").setCaption("TYPNEU");
        e.PBOK();
    });
    l.PBEDITATT();
    EXPECT_EQ(pagesListView(l.get<gui::ListView>("LVATT"), "ATT_NAME"), (List{"TYPNEU", "VLT_ELEVATION"}));
    ASSERT_TRUE(l.SAVEDATA());
    EXPECT_NE(memoOf(*w, "004").find("[ATTDEF]\r\n001\r\nTYPNEU\r\n"), std::string::npos) << memoOf(*w, "004");
}

// A protected library keeps "Wählen ..." and "Edit ..." off while both
// "Definieren ..." work; without an item the page is off but for the
// replacements and the tag's "Definieren ..."; choosing a library again turns it on.
TEST_F(SymManPages, LibraryPageEnabling) {
    auto w = open("002");
    auto& l = library(*w);
    EXPECT_FALSE(enabled(l, "PBADDLAYER"));
    EXPECT_FALSE(enabled(l, "PBEDITATT"));
    EXPECT_TRUE(enabled(l, "PBSTRUCTLAYER"));
    EXPECT_TRUE(enabled(l, "PBSTRUCTLAYER2"));
    int shown = 0;
    pagesFakeExplorer(0, nullptr, &shown);
    l.PBSTRUCTLAYER(false);
    l.PBSTRUCTLAYER(true);
    EXPECT_EQ(shown, 2);

    l.DISABLECONTROLS();
    EXPECT_FALSE(enabled(l, "PBSTRUCTLAYER"));
    EXPECT_FALSE(enabled(l, "LVATT"));
    EXPECT_TRUE(enabled(l, "PBSTRUCTLAYER2"));
    EXPECT_TRUE(enabled(l, "LBLAYER"));
    goTo(*w, "004");
    for (const char* name : {"PBSTRUCTLAYER", "PBADDLAYER", "PBEDITATT", "LVLAYER"})
        EXPECT_TRUE(enabled(l, name)) << name;

    w->get<gui::TabControl>("TABPROP").selectPage(SYMMANDIALOG::KPAGELIB);
    pagesSavePng(w->window(), "SYMMANTABLIBPROPDIALOG");
    goTo(*w, "0020101");
    w->get<gui::TabControl>("TABPROP").selectPage(SYMMANDIALOG::KPAGEGROUP);
    pagesSavePng(w->window(), "SYMMANTABGROUPPROPDIALOG");
}

// ---- tag edit dialog

TEST_F(SymManPages, TagEditDialog) {
    OXSL lib;
    ASSERT_EQ(lib._XSIRC, 0);
    struct Case {
        const char *macro, *name;
        bool layer, checked;
    };
    const Case cases[] = {{"0", "TYP", false, false}, {"", "TYP", true, false}, {"1", "TYP", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("macro '") + c.macro + "'");
        OYOB tag(*lib._XOATTS->SEEKOB("001"));
        tag._XCMACRO = c.macro;
        setTagLayer(tag, c.layer ? lib._XOLAYERS->SEEKOB("001003") : nullptr);
        SYMMANATTEDITDIALOG d(nullptr, false, tag, *lib._XOLAYERS);
        EXPECT_EQ(d.get<gui::Button>("CBHIDDEN").isChecked(), c.checked);
        EXPECT_EQ(d.get<app::OYTREEVIEW>("TVLAYER").selectedItem(), c.layer ? "001003" : "0");
        d.PBOK();
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d._XCATTNAME, "TYP");
        EXPECT_EQ(d._XOLAYER ? d._XOLAYER->_XCOZ : std::string("none"), c.layer ? "001003" : "none");
        EXPECT_EQ(d._XLHIDDEN, c.checked);
    }
    OYOB tag(*lib._XOATTS->SEEKOB("001"));
    SYMMANATTEDITDIALOG d(nullptr, false, tag, *lib._XOLAYERS);
    d.TRANSLATE();
    d.window()->show();
    pagesSavePng(d.window(), "SYMMANATTEDITDIALOG");
    d.get<gui::Edit>("SLEATTNAME").setCaption("   ");
    d.PBOK();
    EXPECT_NE(d._XSIRC, 0);
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(d.errorLine()->caption(), "kein Attribut-Name angegeben.");
}

}  // namespace
}  // namespace tamo::symbols::testing
