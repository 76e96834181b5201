// The revision groups of the profile folder, the list and tree views of the
// revisions, and the group page with its sorting and refills.
#include "tender/revisions/kxman.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>
#include <any>
#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxtables.h"
#include "tender/revisions/kxrevs.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::revisions::KXMANGETGROUPS;
using tamo::tender::revisions::KXMANLV;
using tamo::tender::revisions::KXMANPAGEOWNER;
using tamo::tender::revisions::KXMANTABDIALOG;
using RevList = tamo::tender::revisions::KXREVS;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

struct ManGroupRow {
    int id;
    const char* descr;
    int type;
    const char* token;
};

// A dialog hosting group pages in a tab control, with a list and a tree of its own.
class PageHost : public gui::Dialog, public KXMANPAGEOWNER {
public:
    explicit PageHost(RevList& revs) : gui::Dialog(nullptr, "KXMANPAGEHOSTTEST"), revs_(revs) {
        tree = &adopt<app::OYTREEVIEW>("TVREVS");
    }
    RevList& OREVS() override { return revs_; }
    void MODECONTROLS(int groupType) override { modeCalls.push_back(groupType); }
    KXMANTABDIALOG& addPage(int groupType, const std::string& name, const std::string& caption) {
        auto page = std::make_unique<KXMANTABDIALOG>(*this, window(), groupType);
        page->POSTINIT();
        page->REINIT(KXMANTABDIALOG::kInitial);
        auto& tabs = get<gui::TabControl>("TABGROUPS");
        tabs.addPage(name, caption);
        tabs.attachPage(name, *page);
        pages.push_back(std::move(page));
        return *pages.back();
    }
    std::vector<int> modeCalls;
    std::vector<std::unique_ptr<KXMANTABDIALOG>> pages;
    app::OYTREEVIEW* tree = nullptr;

private:
    RevList& revs_;
};

class RevGroups : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        app::setApplicationTag("MVLT");
        ASSERT_TRUE(KXCHECKDBS(project.string()));
        gui::registerDialogResource(gui::parseDialogResource(
            "DIALOG KXMANPAGEHOSTTEST 0 0 450 330 \"Bearbeitungsstände\"\nFONT \"MS Sans Serif\" 8\n"
            "100 TABCONTROL TABGROUPS \"\" 4 4 440 196\n"
            "101 LISTVIEW LVREVS \"\" 4 204 220 120 GRIDLINES\n"
            "102 TREEVIEW TVREVS \"\" 228 204 216 120 LINES BUTTONS\n",
            "KXMANPAGEHOSTTEST.dlg"));
    }
    void TearDown() override {
        app::setApplicationTag("");
        TenderEnv::TearDown();
    }
    void groupTable(const std::vector<ManGroupRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.create((master / "KXMAN.DBF").string(),
                             {{"ID", 'N', 3, 0}, {"DESCR", 'C', 30, 0}, {"GTYPE", 'N', 2, 0}, {"GTOKEN", 'C', 12, 0}}));
        for (const ManGroupRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("ID", r.id));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            EXPECT_TRUE(t.putNumber("GTYPE", r.type));
            EXPECT_TRUE(t.putString("GTOKEN", r.token));
        }
        EXPECT_TRUE(t.commit());
    }
    void revision(int number, int groupType, const std::string& descr, Date created = {}, int takeOff = 0) {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(in("KXREVS.DBF"), "", true, db));
        ASSERT_TRUE(db->appendBlank());
        EXPECT_TRUE(db->putNumber("REVID", number));
        EXPECT_TRUE(db->putNumber("GTYPE", groupType));
        EXPECT_TRUE(db->putString("DESCR", descr));
        EXPECT_TRUE(db->putString("CRBY", "MVLT"));
        EXPECT_TRUE(db->putDate("CRDATE", created.isEmpty() ? "" : created.dtos()));
        EXPECT_TRUE(db->putNumber("AUFM_NR", takeOff));
        EXPECT_TRUE(db->putString("IND", "I" + std::to_string(number)));
        EXPECT_TRUE(db->commit());
    }
    std::unique_ptr<RevList> load() { return std::make_unique<RevList>(nullptr, in("KXREVS.DBF"), project.string()); }
    static std::vector<std::string> column(const gui::ListView& lv, const std::string& name) {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, name));
        return out;
    }
    static std::vector<std::string> columnNames(const gui::ListView& lv) {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.columnCount(); ++i) out.push_back(lv.column(i).name + "=" + lv.column(i).caption);
        return out;
    }
    static void clickColumn(gui::ListView& lv, int no) {
        Q_EMIT static_cast<QTreeWidget*>(lv.widget())->header()->sectionClicked(no - 1);
    }
    // The standard fixture: revisions 10 and 2 in group type 1 (dates that
    // sort otherwise as text), 3 in group type 2, 5 in group type 1 without
    // date, 8 in a type without group.
    void standardRevisions() {
        revision(10, 1, "Zehn", Date::fromYmd(2024, 2, 1));
        revision(2, 1, "Zwei", Date::fromYmd(2024, 1, 15));
        revision(3, 2, "Aufmaß Drei", Date::fromYmd(2023, 12, 24), 12);
        revision(5, 1, "Fünf");
        revision(8, 9, "Ohne Gruppe");
    }
};

}  // namespace

TEST_F(RevGroups, ReadSortedByIdWithTokensTrimmed) {
    groupTable({{3, "Rechnung  ", 3, "RECH"},
                {1, "Ausschreibung", 1, "  AUS  "},
                {2, "Aufmaß", 2, "AUFM"},
                {1, "Zweite Ausschreibung", 1, "AUS2"}});
    std::vector<std::vector<Value>> groups;
    ASSERT_TRUE(KXMANGETGROUPS(groups));
    ASSERT_EQ(groups.size(), 4u);
    std::vector<std::string> order;
    for (const auto& g : groups) {
        ASSERT_EQ(g.size(), 5u);
        order.push_back(std::to_string(static_cast<int>(g[0].number())) + " " + g[1].text() + " " +
                        std::to_string(static_cast<int>(g[2].number())) + " [" + g[3].text() + "]");
        EXPECT_TRUE(g[4].isNil());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"1 Ausschreibung 1 [AUS]", "1 Zweite Ausschreibung 1 [AUS2]",
                                               "2 Aufmaß 2 [AUFM]", "3 Rechnung 3 [RECH]"}));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(RevGroups, MissingGroupTableAsksAndGivesUp) {
    std::vector<std::vector<Value>> groups = {{Value(7)}};
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(KXMANGETGROUPS(groups));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KXMAN.DBF"), std::string::npos);
    ASSERT_EQ(groups.size(), 1u);  // untouched
}

TEST_F(RevGroups, ListColumnsAndItemsByGroupType) {
    standardRevisions();
    auto revs = load();
    PageHost host(*revs);
    auto& lv = host.get<gui::ListView>("LVREVS");
    revs->SETUPLV(lv, 1);
    EXPECT_EQ(columnNames(lv),
              (std::vector<std::string>{"KXMAN_REVID=Nr", "KXMAN_DESCR=Bearbeitungsstand", "KXMAN_CRBY=Angelegt",
                                        "KXMAN_CRDATE=Datum", "KXMAN_LABY=Bearbeitet", "KXMAN_LADATE=Datum",
                                        "KXMAN_IND=Index"}));
    EXPECT_EQ(lv.column(1).alignment, 1);
    EXPECT_TRUE(revs->REVS2LV(lv, 1));
    EXPECT_EQ(column(lv, "KXMAN_REVID"), (std::vector<std::string>{"10", "2", "5"}));
    EXPECT_EQ(column(lv, "KXMAN_DESCR"), (std::vector<std::string>{"Zehn", "Zwei", "Fünf"}));
    EXPECT_EQ(column(lv, "KXMAN_CRDATE"), (std::vector<std::string>{"01.02.24", "15.01.24", ""}));
    EXPECT_EQ(column(lv, "KXMAN_IND"), (std::vector<std::string>{"I10", "I2", "I5"}));
    const std::any* value = lv.itemRef(2)->columnValue("KXMAN_DESCR");
    ASSERT_TRUE(value);
    EXPECT_EQ(std::any_cast<int>(*value), 2);

    auto& two = host.get<gui::ListView>("LVREVS");
    while (two.columnCount() > 0) two.removeColumn(two.column(1).name);
    revs->SETUPLV(two, 2);
    ASSERT_EQ(two.columnNo("KXMAN_AUFM_NR"), 7);
    EXPECT_EQ(two.column(7).caption, "Aufmaß-Nr");
    EXPECT_TRUE(revs->REVS2LV(two, 2));
    EXPECT_EQ(column(two, "KXMAN_AUFM_NR"), (std::vector<std::string>{"12"}));
    EXPECT_EQ(column(two, "KXMAN_DESCR"), (std::vector<std::string>{"Aufmaß Drei"}));
}

TEST_F(RevGroups, SelectingANumberInTheList) {
    standardRevisions();
    auto revs = load();
    PageHost host(*revs);
    auto& lv = host.get<gui::ListView>("LVREVS");
    revs->SETUPLV(lv, 1);
    revs->REVS2LV(lv, 1);
    EXPECT_TRUE(RevList::SELECTREVINLV(lv, 2));
    EXPECT_EQ(lv.selectedItems(), (std::vector<int>{2}));
    EXPECT_EQ(lv.focusedItem(), 2);
    EXPECT_FALSE(RevList::SELECTREVINLV(lv, 3));  // of another group type
    EXPECT_TRUE(lv.selectedItems().empty());
    EXPECT_FALSE(RevList::SELECTREVINLV(lv, 99));
    EXPECT_TRUE(lv.selectedItems().empty());
}

TEST_F(RevGroups, TreeOfGroupsWithTheirRevisions) {
    groupTable({{2, "Aufmaß", 2, "AUFM"}, {1, "Ausschreibung", 1, "AUS"}, {3, "Rechnung", 3, "RECH"}});
    standardRevisions();
    auto revs = load();
    PageHost host(*revs);
    auto& tv = *host.tree;
    revs->SETUPTV(tv);
    ASSERT_TRUE(gui::keptImageLists(tv).images);
    EXPECT_EQ(gui::keptImageLists(tv).images->count(), 2);
    revs->REVS2TV(tv, true, 3);
    EXPECT_EQ(tv.children(""), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(tv.text("01"), "Ausschreibung");
    EXPECT_EQ(tv.children("01"), (std::vector<std::string>{"01000", "01010", "01002", "01005"}));
    EXPECT_EQ(tv.text("01000"), "Neuer Bearbeitungsstand");
    EXPECT_EQ(tv.children("02"), (std::vector<std::string>{"02000", "02003"}));
    EXPECT_EQ(tv.children("03"), (std::vector<std::string>{"03000"}));
    EXPECT_EQ(tv.text("02003"), "Aufmaß Drei");
    EXPECT_EQ(tv.selectedItem(), "02003");
    EXPECT_TRUE(tv.isExpanded("02"));
    EXPECT_EQ(tv.item("01010")->image, 1);
    EXPECT_EQ(tv.item("01010")->selectedImage, 2);
    // A revision of a type without group is not in the tree.
    EXPECT_FALSE(tv.hasItem("09008"));

    // Without new items, and the current revision selected by default.
    common::setCurrentRevisionNumber(5);
    revs->REVS2TV(tv, false, common::currentRevisionNumber());
    EXPECT_EQ(tv.children("01"), (std::vector<std::string>{"01010", "01002", "01005"}));
    EXPECT_EQ(tv.selectedItem(), "01005");
}

// ---------------------------------------------------------------- page

namespace {

class GroupPage : public RevGroups {
protected:
    void SetUp() override {
        RevGroups::SetUp();
        standardRevisions();
        revs = load();
        host = std::make_unique<PageHost>(*revs);
        page = &host->addPage(1, "AUS", "Ausschreibung");
        pageTwo = &host->addPage(2, "AUFM", "Aufmaß");
    }
    void TearDown() override {
        host.reset();
        revs.reset();
        RevGroups::TearDown();
    }
    KXMANLV& list() { return page->ODCLVGROUP(); }
    std::vector<std::string> numbers() { return column(list(), "KXMAN_REVID"); }
    std::unique_ptr<RevList> revs;
    std::unique_ptr<PageHost> host;
    KXMANTABDIALOG* page = nullptr;
    KXMANTABDIALOG* pageTwo = nullptr;
};

}  // namespace

TEST_F(GroupPage, ColumnClicksSortAndMarkTheColumn) {
    EXPECT_EQ(page->SIMODE(), 1);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"10", "2", "5"}));
    clickColumn(list(), 1);  // "Nr" by number: 2 before 10
    EXPECT_EQ(page->_XSCLICKEDSORTCOLUMN(), "KXMAN_REVID");
    EXPECT_EQ(numbers(), (std::vector<std::string>{"2", "5", "10"}));
    EXPECT_EQ(list().column(1).caption, "*Nr");
    clickColumn(list(), 4);  // "Datum" by date: the empty date first, then January before February
    EXPECT_EQ(numbers(), (std::vector<std::string>{"5", "2", "10"}));
    EXPECT_EQ(list().column(1).caption, "Nr");
    EXPECT_EQ(list().column(4).caption, "*Datum");
    int marked = 0;
    for (int i = 1; i <= list().columnCount(); ++i) marked += list().column(i).caption.starts_with("*") ? 1 : 0;
    EXPECT_EQ(marked, 1);
    clickColumn(list(), 2);  // "Bearbeitungsstand" as text
    EXPECT_EQ(numbers(), (std::vector<std::string>{"5", "10", "2"}));
}

TEST_F(GroupPage, CompareByColumn) {
    struct Case {
        int column;
        const char* a;
        const char* b;
        int result;
    } cases[] = {{1, "2", "10", -1},
                 {1, "10", "2", 1},
                 {1, "x", "0", 0},
                 {4, "01.02.24", "15.01.24", 1},
                 {4, "31.12.49", "01.01.50", 1},
                 {4, "kein", "", 0},
                 {2, "B", "A", 1},
                 {3, "MVLT", "MVLT", 0}};
    for (const Case& c : cases) {
        clickColumn(list(), c.column);
        const std::string name = list().column(c.column).name;
        gui::ListViewItem a, b;
        a.texts[name] = c.a;
        b.texts[name] = c.b;
        EXPECT_EQ(list().SORTREVS(a, b), c.result) << name << " " << c.a << " " << c.b;
    }
}

TEST_F(GroupPage, RefillAfterANewRevisionSelectsItUnsorted) {
    clickColumn(list(), 1);
    const int number = revs->ADDREV(1, "Neu", 0, "", 16, true, "");
    ASSERT_EQ(number, 11);
    page->REINIT(KXMANTABDIALOG::kNewRevision);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"10", "2", "5", "11"}));
    EXPECT_EQ(list().selectedItems(), (std::vector<int>{4}));
    EXPECT_EQ(list().column(1).caption, "*Nr");  // the marker stays
}

TEST_F(GroupPage, RefillAfterDeletionsSelectsTheItemBefore) {
    app::SELECTLVITEM(2, list());
    ASSERT_TRUE(revs->DELETEREV(revs->GETREVINDEX(2)));
    page->REINIT(KXMANTABDIALOG::kDeleted);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"10", "5"}));
    EXPECT_EQ(list().selectedItems(), (std::vector<int>{1}));
    ASSERT_TRUE(revs->DELETEREV(revs->GETREVINDEX(10)));
    page->REINIT(KXMANTABDIALOG::kDeleted);
    EXPECT_EQ(list().selectedItems(), (std::vector<int>{1}));  // the new first
    ASSERT_TRUE(revs->DELETEREV(revs->GETREVINDEX(5)));
    page->REINIT(KXMANTABDIALOG::kDeleted);
    EXPECT_EQ(list().itemCount(), 0);
    EXPECT_TRUE(list().selectedItems().empty());
}

TEST_F(GroupPage, RefillAfterAChangeKeepsTheRevisionAndTheOrder) {
    clickColumn(list(), 2);  // by description: Fünf, Zehn, Zwei
    app::SELECTLVITEM(2, list());
    ASSERT_EQ(list().text(2, "KXMAN_REVID"), "10");
    ASSERT_TRUE(revs->CHANGEREV(revs->GETREVINDEX(10), "Acht", 0, "", 16));
    page->REINIT(KXMANTABDIALOG::kChanged);
    EXPECT_EQ(column(list(), "KXMAN_DESCR"), (std::vector<std::string>{"Acht", "Fünf", "Zwei"}));
    EXPECT_EQ(list().selectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(list().text(1, "KXMAN_REVID"), "10");
}

// The owner learns which list changed last and is asked for the buttons of
// that list's group type.
TEST_F(GroupPage, SelectionChangesReachTheOwner) {
    EXPECT_EQ(host->_XOLASTCONTROL, nullptr);
    // Before any list reported a selection the page passes its own group type.
    page->DISPATCHLVS("ODCLVGROUP");
    EXPECT_EQ(host->modeCalls, (std::vector<int>{1}));
    host->modeCalls.clear();
    auto* tw = static_cast<QTreeWidget*>(pageTwo->ODCLVGROUP().widget());
    tw->setCurrentItem(tw->topLevelItem(0));
    EXPECT_EQ(host->_XOLASTCONTROL, &pageTwo->ODCLVGROUP());
    // A selection the user changed (a mouse click) asks at once.
    EXPECT_EQ(host->modeCalls, (std::vector<int>{2}));
    host->modeCalls.clear();
    page->DISPATCHLVS("ODCLVGROUP");
    EXPECT_EQ(host->modeCalls, (std::vector<int>{2}));
    // A key released in a list asks as well.
    gui::KeyEvent up;
    up.type = gui::KeyEvent::KeyUp;
    up.key = 40;
    pageTwo->ODCLVGROUP().sendKey(up);
    EXPECT_EQ(host->modeCalls, (std::vector<int>{2, 2}));
    EXPECT_EQ(pageTwo->ODCLVGROUP().columnNo("KXMAN_AUFM_NR"), 7);
    EXPECT_EQ(list().columnNo("KXMAN_AUFM_NR"), 0);
}

TEST_F(GroupPage, Picture) {
    auto& tabs = host->get<gui::TabControl>("TABGROUPS");
    tabs.selectPage("AUS");
    tabs.syncPages();
    clickColumn(list(), 1);
    app::SELECTLVITEM(2, list());
    groupTable({{1, "Ausschreibung", 1, "AUS"}, {2, "Aufmaß", 2, "AUFM"}});
    revs->SETUPTV(*host->tree);
    revs->REVS2TV(*host->tree, true, 2);
    auto& lv = host->get<gui::ListView>("LVREVS");
    revs->SETUPLV(lv, 2);
    revs->REVS2LV(lv, 2);
    host->show();
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots";
    stdfs::create_directories(dir);
    EXPECT_TRUE(host->savePng((dir / "KXMANTABDIALOG.png").string()));
}
