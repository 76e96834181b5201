// The drawing-number register base on tables built by the test: current
// row, seek, index history as entries and as a list, selecting a number in
// a list, deleting a number with its history.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "common/date.h"
#include "common/value.h"
#include "data/pv.h"
#include "drawings/zv.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

#include <QTreeWidget>

namespace {

namespace sfs = std::filesystem;
using tamo::Date;
using tamo::Value;
namespace dbf = tamo::dbf;
namespace drawings = tamo::drawings;

// Builds a small register table and its history table in a temporary folder, opens them through a
// class derived from the register base, and checks seeking, index history, deletion and the order
// tree. Row structs feed build(), which closes both tables before a register opens them. Edition
// switch, date format and hiding of deleted rows are settings outside the objects, so the fixture
// sets them before each test. List view and tree view are created without a dialog around them.
// Deletion is checked by opening the tables afresh after the register has been closed.
struct ZvRegRow {
    std::string dwg, ind, indDat, indBy, knr, knrInd, statusInt, statusExt;
    // These default to empty, so rows that need no order can stop after the eight values above.
    std::string order{}, part{}, descr{}, partDescr{};
};
// In the tests below, rows of type 1 appear only in the internal history, and types 2 and 3 both
// appear in the external one.
struct ZvHisRow {
    std::string dwg;
    int type = 0;
    std::string ind, indDat, knrInd, statusInt, statusExt;
};

// A register whose tables the test names.
class ZvTestRegister : public drawings::ZV {
public:
    ZvTestRegister(const std::string& reg, const std::string& his) {
        // Cuts off the four characters of ".DBF": ZL.DBF leads to ZL1.NTX and ZL2.NTX, ZLHIS.DBF
        // to ZLHIS.NTX.
        const std::string stem = reg.substr(0, reg.size() - 4);
        // The sequence of the index files matters: the first, by number, is order 1, and the
        // second sorts by order, part and number for the tree. If the register cannot be opened,
        // the history is not tried, and either failure sets _XSIRC to -1.
        if (!tamo::app::OPENDBSHARED(reg, {{stem + "1.NTX", "DWG"}, {stem + "2.NTX", "AUFTRAG + TEILBER + DWG"}}, false,
                                     db_) ||
            !tamo::app::OPENDBSHARED(his, {{his.substr(0, his.size() - 4) + ".NTX", "DWG"}}, false, his_))
            _XSIRC = -1;
    }
};

class ZvRegisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt widgets need an application object, so this comes before any test creates a list or a
        // tree.
        tamo::gui::ensureApplication();
        tamo::gui::test::reset();
        folder_.emplace("zvreg");
        dir_ = folder_->path();
        tamo::setDateFormat("DD.MM.YY");
        tamo::app::setZuvEditionSwitch(false);
        dbf::setDeletedHidden(true);
    }
    void TearDown() override {
        // Reset here too, so that a test which switched the edition and then stopped at an ASSERT
        // does not affect tests that follow.
        tamo::app::setZuvEditionSwitch(false);
        // Registers local to a test are already destroyed at this point, so their files are no
        // longer open when the folder goes.
        folder_.reset();
    }
    std::string regPath() const { return (dir_ / "ZL.DBF").string(); }
    std::string hisPath() const { return (dir_ / "ZLHIS.DBF").string(); }

    // An ASSERT in here leaves only this helper, not the calling test. No index files are made
    // here; their names and keys are handed over when the register is opened.
    void build(const std::vector<ZvRegRow>& rows, const std::vector<ZvHisRow>& his) {
        dbf::Table t;
        ASSERT_TRUE(t.create(regPath(), {{"DWG", 'C', 10},
                                         {"TITEL", 'C', 30},
                                         {"IND", 'C', 4},
                                         {"IND_DAT", 'D', 8},
                                         {"IND_BY", 'C', 10},
                                         {"K_NR", 'C', 20},
                                         {"KNR_IND", 'C', 4},
                                         {"KNR_IND_DA", 'D', 8},
                                         {"KNR_IND_BY", 'C', 10},
                                         {"STATUSINT", 'C', 3},
                                         {"STATUSEXT", 'C', 3},
                                         {"XREF", 'C', 20},
                                         {"INDEXXREF", 'C', 4},
                                         {"AUFTRAG", 'C', 10},
                                         {"DESCR", 'C', 30},
                                         {"TEILBER", 'C', 3},
                                         {"GEB_BEZ", 'C', 30}}));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", r.dwg));
            // CDESCR() reads this column, giving "Plan A1" for A1. DESCR further down is the
            // description of the order and appears in the tree.
            EXPECT_TRUE(t.putString("TITEL", "Plan " + r.dwg));
            EXPECT_TRUE(t.putString("IND", r.ind));
            // An empty string leaves the date blank. KNR_IND_DA is never written at all, which is
            // why CINDDATEXT() later returns a date without digits.
            EXPECT_TRUE(t.putDate("IND_DAT", r.indDat));
            EXPECT_TRUE(t.putString("IND_BY", r.indBy));
            EXPECT_TRUE(t.putString("K_NR", r.knr));
            EXPECT_TRUE(t.putString("KNR_IND", r.knrInd));
            EXPECT_TRUE(t.putString("STATUSINT", r.statusInt));
            EXPECT_TRUE(t.putString("STATUSEXT", r.statusExt));
            EXPECT_TRUE(t.putString("XREF", "EG"));
            EXPECT_TRUE(t.putString("INDEXXREF", "c"));
            EXPECT_TRUE(t.putString("AUFTRAG", r.order));
            EXPECT_TRUE(t.putString("DESCR", r.descr));
            EXPECT_TRUE(t.putString("TEILBER", r.part));
            EXPECT_TRUE(t.putString("GEB_BEZ", r.partDescr));
            EXPECT_TRUE(t.commit());
        }
        // The files are closed so that the register can open them again in shared mode.
        t.close();
        dbf::Table h;
        ASSERT_TRUE(h.create(hisPath(), {{"DWG", 'C', 10},
                                         {"INDTYPE", 'N', 1},
                                         {"IND", 'C', 4},
                                         {"IND_DAT", 'D', 8},
                                         {"IND_BY", 'C', 10},
                                         {"KNR_IND", 'C', 4},
                                         {"KNR_IND_DA", 'D', 8},
                                         {"KNR_IND_BY", 'C', 10},
                                         {"STATUSINT", 'C', 3},
                                         {"STATUSEXT", 'C', 3}}));
        for (const auto& r : his) {
            // IND_BY and the external date and editor are not filled for history rows, so they
            // stay blank.
            ASSERT_TRUE(h.appendBlank());
            EXPECT_TRUE(h.putString("DWG", r.dwg));
            EXPECT_TRUE(h.putNumber("INDTYPE", r.type));
            EXPECT_TRUE(h.putString("IND", r.ind));
            EXPECT_TRUE(h.putDate("IND_DAT", r.indDat));
            EXPECT_TRUE(h.putString("KNR_IND", r.knrInd));
            EXPECT_TRUE(h.putString("STATUSINT", r.statusInt));
            EXPECT_TRUE(h.putString("STATUSEXT", r.statusExt));
            EXPECT_TRUE(h.commit());
        }
        h.close();
    }
    // A1 with history rows of type 1, 2 and 3 in this order; A10 and B1 beside it.
    void buildThreeKinds() {
        // A10 begins like A1 and stands before it in the file, so a search that compares only the
        // beginning would be noticed.
        build({{"A10", "x", "", "", "", "", "", ""},
               {"A1", "C", "20240305", "mk", "K-1", "c", "3", "E3"},
               {"B1", "A", "", "", "", "", "", ""}},
              {{"A1", 1, "A", "20240101", "", "1", "E1"},
               {"B1", 1, "-", "", "", "", ""},
               {"A1", 2, "B", "", "a", "2", "E2"},
               {"A1", 3, "B", "20240201", "b", "2", "E2"}});
    }
    // The position counts from 1 as in the register's own lists, the entry from 0. A value that is
    // not text becomes "?", and a position beyond the entry throws.
    static std::vector<std::string> firstOf(const std::vector<drawings::IndexHistoryEntry>& h, int pos) {
        std::vector<std::string> out;
        for (const auto& e : h) out.push_back(e.at(pos - 1).isText() ? e.at(pos - 1).text() : "?");
        return out;
    }
    long liveRows(const std::string& path, const std::string& dwg) {
        dbf::Table t;
        EXPECT_TRUE(t.open(path, dbf::Share::Shared));
        long n = 0;
        // Walks through the whole table without an index, so the count does not depend on the
        // index files. The trimmed field is compared as a whole, so "A1" does not count A10.
        for (t.goTop(); !t.eof(); t.skip(1))
            if (!t.deleted() && t.getString("DWG", true) == dwg) ++n;
        return n;
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
};

// A list view of its own, without a dialog.
struct ZvTestList {
    ZvTestList() {
        res.kind = tamo::gui::Kind::ListView;
        lv = std::make_unique<tamo::gui::ListView>(nullptr, res, widget.get());
    }
    void add(const std::string& shown, const std::string& stored) {
        tamo::gui::ListViewItem item;
        item.texts["ZL_INTERN"] = shown;
        item.values["ZL_INTERN"] = stored;
        lv->addItem(item);
    }
    tamo::gui::ControlResource res;
    std::unique_ptr<QTreeWidget> widget = std::make_unique<QTreeWidget>();
    // Declared last and therefore destroyed first, while the widget and the resource it was built
    // on still exist.
    std::unique_ptr<tamo::gui::ListView> lv;
};

TEST_F(ZvRegisterTest, HistoryOfEachKindEndsWithTheCurrentState) {
    buildThreeKinds();
    ZvTestRegister reg(regPath(), hisPath());
    ASSERT_EQ(reg._XSIRC, 0);
    // Blanks around the number do not matter.
    const auto internal = reg.INDHIS2ARRAY(" A1 ", true);
    // Three entries: the type 1 row, one of the two B rows, and the current state from the
    // register. History values keep their field width of 4, while the current internal index comes
    // trimmed.
    EXPECT_EQ(firstOf(internal, 1), (std::vector<std::string>{"A   ", "B   ", "C"}));
    EXPECT_EQ(firstOf(internal, 8), (std::vector<std::string>{"E1 ", "E2 ", "E3 "}));
    ASSERT_EQ(internal.size(), 3u);
    EXPECT_EQ(internal[0][1].date(), Date::fromYmd(2024, 1, 1));
    // The last entry takes its date from the register row, not from a history row.
    EXPECT_EQ(internal[2][1].date(), Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(internal[2][2].text(), "mk");
    const auto external = reg.INDHIS2ARRAY("A1", false);
    // Types 2 and 3 give "a" and "b", and the register gives "c". Here the current index is padded
    // like the others.
    EXPECT_EQ(firstOf(external, 4), (std::vector<std::string>{"a   ", "b   ", "c   "}));
    // A number without history still has its current state.
    EXPECT_EQ(firstOf(reg.INDHIS2ARRAY("A10", true), 1), (std::vector<std::string>{"x"}));
    // DESTROY() returns the object, so the call can be chained. It comes last because the register
    // has no tables afterwards.
    EXPECT_TRUE(reg.DESTROY().INDHIS2ARRAY("A1", true).empty());
}

TEST_F(ZvRegisterTest, CustomerEditionRepeatsTheInternalStatus) {
    buildThreeKinds();
    tamo::app::setZuvEditionSwitch(true);
    ZvTestRegister reg(regPath(), hisPath());
    // Position 8 is the external status and position 7 the internal one. In this edition both show
    // the internal value, so E1, E2 and E3 give way to 1, 2 and 3.
    for (const auto& e : reg.INDHIS2ARRAY("A1", true)) EXPECT_EQ(e[7].text(), e[6].text());
    EXPECT_EQ(firstOf(reg.INDHIS2ARRAY("A1", true), 8), (std::vector<std::string>{"1  ", "2  ", "3  "}));
}

TEST_F(ZvRegisterTest, SeekAndCurrentRow) {
    buildThreeKinds();
    ZvTestRegister reg(regPath(), hisPath());
    // An empty number is refused rather than matching the first row.
    EXPECT_FALSE(reg.SEEKDWGNR(""));
    // Padded to the field width only the equal number is found.
    ASSERT_TRUE(reg.SEEKDWGNR("A1        "));
    EXPECT_EQ(reg.CDWGNR(), "A1");
    EXPECT_EQ(reg.CDESCR(), "Plan A1");
    EXPECT_EQ(reg.CINDEX(), "C");
    EXPECT_EQ(reg.CINDDAT(), "05.03.24");
    // A blank date keeps the separators of the format, with blanks in place of the digits.
    EXPECT_EQ(reg.CINDDATEXT(), "  .  .  ");
    EXPECT_EQ(reg.CDWGNREXT(), "K-1");
    EXPECT_EQ(reg.CINDEXT(), "c");
    EXPECT_EQ(reg.CSTATUS(), "3");
    EXPECT_EQ(reg.CSTATUSEXTERN(), "E3");
    EXPECT_EQ(reg.CXREF(), "EG");
    EXPECT_EQ(reg.CINDEXXREF(), "c");
    EXPECT_FALSE(reg.SEEKDWGNR("C"));

    // A register without tables must still answer: seeking fails, texts are empty, and deleting
    // succeeds because there is nothing to delete.
    drawings::ZV bare;
    EXPECT_FALSE(bare.SEEKDWGNR("A1"));
    EXPECT_EQ(bare.CDWGNR(), "");
    EXPECT_EQ(bare.ODB(), nullptr);
    EXPECT_TRUE(bare.DELDWGNR("A1"));
}

TEST_F(ZvRegisterTest, HistoryListKeepsEightColumnsAndSelectsTheCurrentState) {
    buildThreeKinds();
    ZvTestRegister reg(regPath(), hisPath());
    ZvTestList l;
    ASSERT_TRUE(reg.INDHIS2LV("A1", true, *l.lv));
    // The same list is filled twice on purpose. Columns must not double to 16, and the three
    // external rows must replace the internal ones.
    ASSERT_TRUE(reg.INDHIS2LV("A1", false, *l.lv));
    ASSERT_EQ(l.lv->columnCount(), 8);
    EXPECT_EQ(l.lv->column(1).name, "INDHIS_INDEX");
    // The column names stay in place and only their content and captions change: in the external
    // view INDHIS_INDEX holds the external index and INDHIS_KNRIND the internal one.
    EXPECT_EQ(l.lv->column(1).caption, "Index extern");
    EXPECT_EQ(l.lv->column(5).caption, "Index intern");
    ASSERT_EQ(l.lv->itemCount(), 3);
    EXPECT_EQ(l.lv->text(1, "INDHIS_INDEX"), "a");
    EXPECT_EQ(l.lv->text(1, "INDHIS_KNRIND"), "B");
    EXPECT_EQ(l.lv->text(2, "INDHIS_KNRINDDAT"), "01.02.24");
    // The external view shows the internal status last.
    EXPECT_EQ(l.lv->text(3, "INDHIS_STATUSEXT"), "3");
    EXPECT_EQ(l.lv->text(3, "INDHIS_STATUSINT"), "E3");
    // The current state is the last row, here the third, and the only one selected.
    EXPECT_EQ(l.lv->selectedItems(), (std::vector<int>{3}));
}

TEST_F(ZvRegisterTest, SelectingANumberInAList) {
    ZvTestList l;
    l.add("1 HDL A 1 0001", "A10001    ");
    l.add("1 HDL A 1 0002", "A10002    ");
    l.lv->setCurrentItemNo(1);
    // A failed search also clears the selection made before it.
    EXPECT_FALSE(drawings::ZV::SELECTDWGINLV(*l.lv, "A10003    "));
    EXPECT_TRUE(l.lv->selectedItems().empty());
    // The stored form counts: the trimmed number is not the same.
    EXPECT_FALSE(drawings::ZV::SELECTDWGINLV(*l.lv, "A10002"));
    EXPECT_TRUE(drawings::ZV::SELECTDWGINLV(*l.lv, "A10002    "));
    EXPECT_EQ(l.lv->selectedItems(), (std::vector<int>{2}));
}

TEST_F(ZvRegisterTest, DeletingANumberTakesItsHistory) {
    buildThreeKinds();
    {
        ZvTestRegister reg(regPath(), hisPath());
        // Neither an empty nor an unknown number is an error: there is nothing to delete, so the
        // call reports success.
        EXPECT_TRUE(reg.DELDWGNR(""));
        EXPECT_TRUE(reg.DELDWGNR("X9"));
        // The leading blank is ignored, so this deletes A1.
        EXPECT_TRUE(reg.DELDWGNR(" A1"));
        EXPECT_FALSE(reg.SEEKDWGNR("A1        "));
        // Closes the tables before they are opened and counted from outside.
        reg.DESTROY();
    }
    EXPECT_EQ(liveRows(regPath(), "A1"), 0);
    EXPECT_EQ(liveRows(hisPath(), "A1"), 0);
    // The neighbours with the same beginning and the other history stay.
    EXPECT_EQ(liveRows(regPath(), "A10"), 1);
    EXPECT_EQ(liveRows(hisPath(), "B1"), 1);
}

TEST_F(ZvRegisterTest, AHistoryRowHeldElsewhereStaysWhenTheRetryIsDeclined) {
    buildThreeKinds();
    ZvTestRegister reg(regPath(), hisPath());
    dbf::Table held;  // locked only in the child
    const std::string his = hisPath();
    // The lock is taken in a child process because a lock held by the same process might not
    // conflict with the register's own. Record 3 of the history is the type 2 row of A1.
    tamo::testsupport::HoldingChild holder(
        [&] { return (held.open(his, dbf::Share::Shared) && held.goTo(3) && held.rlock()) ? 'L' : 'x'; });
    // Waits until the child reports that the lock stands. Without that the deletion could run
    // first and meet no obstacle.
    ASSERT_EQ(holder.answer(), 'L');
    // Answers the question about trying again with No, so exactly one box is expected further
    // down.
    tamo::gui::test::queueAnswer(tamo::gui::IDNO);
    // The call still reports success although one history row could not be deleted.
    EXPECT_TRUE(reg.DELDWGNR("A1"));
    holder.release();
    ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(tamo::gui::test::shownBoxes()[0].text.find("Datensatz 'A1'"), std::string::npos);
    reg.DESTROY();
    EXPECT_EQ(liveRows(regPath(), "A1"), 0);
    // A1 had three history rows. The two free ones are gone and the locked one is left, while the
    // register row itself was deleted.
    EXPECT_EQ(liveRows(hisPath(), "A1"), 1);
}

// Orders and parts of the register as a tree.
struct ZvTestTree {
    ZvTestTree() {
        res.kind = tamo::gui::Kind::TreeView;
        tv = std::make_unique<tamo::gui::TreeView>(nullptr, res, widget.get());
    }
    tamo::gui::ControlResource res;
    std::unique_ptr<QTreeWidget> widget = std::make_unique<QTreeWidget>();
    // Last member for the same reason as in the list: the view goes before the widget it was
    // given.
    std::unique_ptr<tamo::gui::TreeView> tv;
};

class ZvRegisterTreeTest : public ZvRegisterTest {
protected:
    void buildOrders() {
        // The rows cover the special cases out of order: part XXX, an order without a part, a row
        // without an order, and A/001 twice.
        build({{"A10003", "", "", "", "", "", "", "", "A", "XXX", "Auftrag A", "Alle"},
               {"A10002", "", "", "", "", "", "", "", "A", "002", "Auftrag A", "Haus 2"},
               {"A10001", "", "", "", "", "", "", "", "A", "001", "Auftrag A", "Haus 1"},
               {"A10004", "", "", "", "", "", "", "", "B", "", "Auftrag B", ""},
               {"A10005", "", "", "", "", "", "", "", "", "001", "", ""},
               {"A10006", "", "", "", "", "", "", "", "A", "001", "Auftrag A", "Haus 1"}},
              {});
    }
    static std::vector<std::string> value(const tamo::gui::TreeView& tv, const std::string& name) {
        std::vector<std::string> out;
        const auto* item = tv.itemRef(name);
        // An unknown node yields an empty list, so the comparison fails with a readable message
        // instead of a null access.
        if (!item) return out;
        const Value key = std::any_cast<Value>(item->value);
        for (const auto& v : key.array()) out.push_back(v.text());
        return out;
    }
};

TEST_F(ZvRegisterTreeTest, OrdersWithTheirPartsFirstOrderSelected) {
    buildOrders();
    ZvTestRegister reg(regPath(), hisPath());
    ZvTestTree t;
    reg.PROJECTS2TV(*t.tv, nullptr);
    EXPECT_EQ(t.tv->children(""), (std::vector<std::string>{"A", "B"}));
    // Four rows of order A give two nodes: XXX gets none and the repeated 001 only one. Node names
    // join order and part, as in "A001".
    EXPECT_EQ(t.tv->children("A"), (std::vector<std::string>{"A001", "A002"}));
    // The part of order B is empty, so B has no children. The row with part 001 but no order adds
    // no node either.
    EXPECT_TRUE(t.tv->children("B").empty());
    EXPECT_EQ(t.tv->text("A"), "A Auftrag A");
    EXPECT_EQ(t.tv->text("A002"), "002 Haus 2");
    EXPECT_EQ(value(*t.tv, "A"), (std::vector<std::string>{"A         ", "", "Auftrag A                     "}));
    // The value holds order, part and description. Even at a part node the description is that of
    // the order, not "Haus 1", and padded to the field width.
    EXPECT_EQ(value(*t.tv, "A001"), (std::vector<std::string>{"A         ", "001", "Auftrag A                     "}));
    EXPECT_EQ(t.tv->selectedItem(), "A");
    // The number order is back.
    EXPECT_EQ(reg.ODB()->order(), 1);
}

TEST_F(ZvRegisterTreeTest, CustomerEditionSelectsTheProjectEntry) {
    buildOrders();
    tamo::data::PV pv(dir_.string());
    ASSERT_EQ(pv._XSIRC, 0);
    // Makes A with part 002 the project entry, a part that is neither first in the file nor first
    // in the tree.
    ASSERT_TRUE(pv.NEWPROJECT(2, "/srv/P/", "A", "Auftrag A", "G1", "002", "Haus 2"));
    ASSERT_EQ(pv.CGEB(), "002");
    struct Case {
        bool zuv;
        std::string selected;
    };
    // The same project entry is passed both times, so only the edition makes the difference: the
    // first order without it, node A002 with it.
    for (const Case& c : {Case{false, "A"}, Case{true, "A002"}}) {
        tamo::app::setZuvEditionSwitch(c.zuv);
        ZvTestRegister reg(regPath(), hisPath());
        ZvTestTree t;
        reg.PROJECTS2TV(*t.tv, &pv);
        // The edition flag is added to the failure message, since both cases share this line.
        EXPECT_EQ(t.tv->selectedItem(), c.selected) << c.zuv;
    }
}

}  // namespace
