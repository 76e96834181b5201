// Base and alternative groups on a fixture revision: reading them from the
// position table and writing them back, renaming, deleting and filling
// groups, the tree and the position list; then the group manager and its
// edit dialog on a fixture editor.
#include "tender/revisions/kxavagw.h"
#include "tender/revisions/kxavagwdlg.h"

#include <fstream>
#include <iterator>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/oydefaults.h"
#include "common/error.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/lvowner.h"
#include "tender/lvlink.h"
#include "tender/model/lvtitel.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Creates the folder on demand. create_directories accepts an existing folder, so the tests that
// save a picture can run alone or in any order.
std::string avagwPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Mask 1122PPPPI, title 0101: the internal OZ of position n.
std::string groupOz(int n) { return "0101" + common::LEAD0(n, 4) + " "; }

// One table row. The tests fill this aggregate by position, so the order of the fields is part of
// its use. {10} alone gives an ungrouped position of kind N with quantity 1 and price 1.
struct GroupRow {
    int pos;  // position number under title 0101
    std::string kind = "N";
    std::string zz{};
    std::string posart2 = "N";
    double menge = 1;
    double ep = 1;
};

std::string fileBytes(const std::string& path) { return tamo::testsupport::readAll(path); }

// Shared base of the tests. The usual path is rows() to fill the position table, openLv() to open
// the revision on it, then KXAVAGW with READFROMDB(). Records are numbered from 1 in the order the
// rows are listed, so the expected record numbers are places in that list and not position
// numbers.
class Groups : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        pa._XCCURBASE = "EUR";
        pa._XCCURCUR = "EUR";
        pa._XLBEDARFMITGB = true;  // contingency positions carry "M"
    }
    // Has to run before openLv(), because it takes the table exclusively while it appends. It
    // returns void since the ASSERT macros leave a function with a plain return.
    void rows(const std::vector<GroupRow>& rs) {
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const GroupRow& r : rs) {
            ASSERT_TRUE(t.appendBlank());
            // Position 10 becomes "0101" + "0010" + " ", nine characters whose last one is the
            // blank index.
            EXPECT_TRUE(t.putString("OZ", groupOz(r.pos)));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", r.kind));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putString("ZZ", r.zz));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP", r.ep));
            EXPECT_TRUE(t.putString("DSPSTRING", "Position " + std::to_string(r.pos)));
        }
    }
    // "ZZ/POSART1/POSART2" of every record in record order.
    static std::vector<std::string> stored(LV& lv) {
        // Walks by record number and leaves the table on its last record. A test that checks where
        // saving left the record pointer has to do so before calling this.
        std::vector<std::string> out;
        app::OXDBSERVER& db = *lv.ODB();
        for (std::uint32_t r = 1; r <= db.lastRec(); ++r) {
            db.goTo(r);
            out.push_back(db.getString("ZZ", true) + "/" + db.getString("POSART1", true) + "/" +
                          db.getString("POSART2", true));
        }
        return out;
    }
    static std::vector<std::string> names(const KXAVAGW& gw) {
        std::vector<std::string> out;
        for (const auto& g : gw.groups()) out.push_back(g->_XCGROUP);
        return out;
    }
    // An unknown group and an empty one both give an empty list. Where the difference matters, the
    // tests look at names() or GETGROUP() as well.
    static std::vector<std::int32_t> records(const KXAVAGW& gw, const std::string& name) {
        std::vector<std::int32_t> out;
        if (auto g = gw.GETGROUP(name))
            for (const auto& p : g->_XAOZS) out.push_back(p->_XIREC);
        return out;
    }
    // The record as the picker hands it.
    static POSRECORD picked(LV& lv, std::uint32_t rec) {
        // Moves the record pointer of the revision and does not put it back.
        lv.ODB()->goTo(rec);
        return data::DBF2ARRAY(*lv.ODB());
    }
};

using GroupNames = std::vector<std::string>;
using GroupRecs = std::vector<std::int32_t>;

// ---- reading and saving

TEST_F(Groups, AlternativesWithoutBaseRowsBringTheirBaseGroups) {
    rows({{10, "A", "005.2"}, {20, "A", "003.1"}, {30, "N"}, {40, "H", "003.1"}});
    auto lv = openLv();
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    // The names come out sorted although 005.2 stands first in the table. 003.0 and 005.0 have no
    // row of their own; reading adds them because each alternative needs its base group as parent.
    EXPECT_EQ(names(gw), (GroupNames{"003.0", "003.1", "005.0", "005.2"}));
    EXPECT_TRUE(gw.GETGROUP("003.0")->_XAOZS.empty());
    EXPECT_EQ(records(gw, "003.1"), (GroupRecs{2}));  // the hint row never joins
    EXPECT_EQ(gw.GETGROUP("005.2")->_XCPARENT, "005.0");
    EXPECT_FALSE(gw.GETGROUP("005.2")->_XLGRUND);
}

TEST_F(Groups, MembersKeepTheTablesOrder) {
    rows({{30, "G", "001.0"}, {10, "G", "001.0"}, {20, "G", "001.0"}});
    auto lv = openLv();
    // Order 0 is the plain record order. The rows are positions 30, 10, 20, so sorting by OZ would
    // give records 2, 3, 1 instead of the expected 1, 2, 3.
    ASSERT_TRUE(lv->ODB()->setOrder(0));
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    EXPECT_EQ(records(gw, "001.0"), (GroupRecs{1, 2, 3}));
    const auto& first = *gw.GETGROUP("001.0")->_XAOZS.front();
    EXPECT_EQ(first._XCSORTKEY.size(), 28u);
    EXPECT_EQ(first._XCTEXT.substr(0, 11), "Position 30");
}

TEST_F(Groups, SavingWithoutGroupsKeepsEveryKind) {
    // None of these kinds forms a group, not even the rows that carry a group name. On saving, the
    // N row loses its leftover 001.0, the hint row keeps 009.9, and the kinds V and H and the
    // second kind M stay as they were.
    rows({{10, "N", "001.0"}, {20, "V"}, {30, "H", "009.9"}, {40, "N", "", "M"}});
    auto lv = openLv();
    lv->ODB()->goTo(2);
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    EXPECT_TRUE(gw.groups().empty());
    ASSERT_TRUE(gw.SAVE2LVDB());
    // Saving has to return to the record that was current before. This is checked ahead of
    // stored(), which moves the pointer itself.
    EXPECT_EQ(lv->ODB()->recNo(), 2u);
    EXPECT_EQ(stored(*lv), (GroupNames{"/N/N", "/V/N", "009.9/H/N", "/N/M"}));
}

TEST_F(Groups, SavingWritesMembersAndReleasesLeavers) {
    rows({{10, "G", "001.0"}, {20, "A", "001.1", "M"}, {30, "G", "001.0"}, {40, "V"}, {50, "V"}, {60, "H"}});
    auto lv = openLv();
    lv->ODB()->goTo(5);
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    // The argument is a record number and not a place in the group: 001.0 has just two members,
    // records 1 and 3.
    ASSERT_TRUE(gw.GETGROUP("001.0")->DELETEPOS(3));
    ASSERT_TRUE(gw.ADDOZS("001.1", {picked(*lv, 4)}));
    // picked() has left the table on record 4, so the starting record is set again before saving.
    lv->ODB()->goTo(5);
    ASSERT_TRUE(gw.SAVE2LVDB());
    EXPECT_EQ(lv->ODB()->recNo(), 5u);
    // The second kind is never written, also not for a contingency row in an alternative.
    EXPECT_EQ(stored(*lv), (GroupNames{"001.0/G/N", "001.1/A/M", "/N/N", "001.1/A/N", "/V/N", "/H/N"}));
}

// ---- changing the set

TEST_F(Groups, RenamingABaseGroupTakesItsAlternatives) {
    rows({{10, "G", "001.0"}, {20, "A", "001.1"}, {30, "A", "001.2"}, {40, "G", "002.0"}});
    auto lv = openLv();
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    ASSERT_TRUE(gw.RENAMEGROUP("001.0", "007.0"));
    // The new names are sorted in again, so 002.0 now comes first. The alternatives keep their
    // last digit and their members, and their parent and number follow the base group.
    EXPECT_EQ(names(gw), (GroupNames{"002.0", "007.0", "007.1", "007.2"}));
    EXPECT_EQ(records(gw, "007.0"), (GroupRecs{1}));
    EXPECT_EQ(records(gw, "007.1"), (GroupRecs{2}));
    EXPECT_EQ(records(gw, "007.2"), (GroupRecs{3}));
    EXPECT_EQ(gw.GETGROUP("007.2")->_XCPARENT, "007.0");
    EXPECT_EQ(gw.GETGROUP("007.2")->_XCZZ1, "007");
}

TEST_F(Groups, RenamingAnAlternativeBringsTheNewBaseGroup) {
    rows({{10, "G", "001.0"}, {20, "A", "001.1"}});
    auto lv = openLv();
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    ASSERT_TRUE(gw.RENAMEGROUP("001.1", "002.1"));
    // An alternative moves alone: 001.0 stays behind with its record, and 002.0 is added empty
    // because 002.1 needs a parent.
    EXPECT_EQ(names(gw), (GroupNames{"001.0", "002.0", "002.1"}));
    EXPECT_EQ(records(gw, "001.0"), (GroupRecs{1}));
    EXPECT_EQ(records(gw, "002.1"), (GroupRecs{2}));
}

TEST_F(Groups, DeletingNamesTheGroupToShowNext) {
    // The next group is the one before the deleted one, or the one after it if there is none
    // before. A base group takes its alternatives with it, so deleting 002.0 from the second set
    // skips 002.1 and gives 003.0. An empty name means that no group is left, and an unknown name
    // comes back unchanged.
    struct Case {
        GroupNames groups;
        std::string deleted;
        std::string next;
        GroupNames left;
    } cases[] = {
        {{"001.0", "002.0", "002.1", "002.9", "003.0"}, "002.0", "001.0", {"001.0", "003.0"}},
        {{"002.0", "002.1", "003.0"}, "002.0", "003.0", {"003.0"}},
        {{"001.0", "001.1", "002.0"}, "001.1", "001.0", {"001.0", "002.0"}},
        {{"004.0"}, "004.0", "", {}},
        {{"004.0"}, "009.0", "009.0", {"004.0"}},
    };
    rows({{10}});
    auto lv = openLv();
    for (const Case& c : cases) {
        // Each case starts with a fresh manager that is filled by hand. READFROMDB() is not
        // called, so the row in the table plays no part.
        KXAVAGW gw(*lv);
        for (const auto& n : c.groups) gw.ADDGROUP(std::make_shared<KXAVAGWGROUP>(n));
        EXPECT_EQ(gw.DELETEGROUP(c.deleted), c.next) << c.deleted;
        EXPECT_EQ(names(gw), c.left) << c.deleted;
    }
}

TEST_F(Groups, AddingMovesAPositionOutOfItsGroupAndSorts) {
    rows({{30, "G", "001.0"}, {10, "G", "002.0"}, {20}});
    auto lv = openLv();
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    // Record 1 is position 30, record 2 position 10 and record 3 position 20. Record 1 is handed
    // over first but ends up last, since adding sorts by OZ. A position belongs to one group at a
    // time, so it leaves 001.0, which stays in the set without members.
    ASSERT_TRUE(gw.ADDOZS("002.0", {picked(*lv, 1), picked(*lv, 3)}));
    EXPECT_TRUE(gw.GETGROUP("001.0")->_XAOZS.empty());
    EXPECT_EQ(records(gw, "002.0"), (GroupRecs{2, 3, 1}));  // by OZ
    EXPECT_EQ(gw.GETGROUPBYRECNO(1)->_XCGROUP, "002.0");
}

TEST_F(Groups, AnUnknownNameChangesNothing) {
    rows({{10, "G", "001.0"}});
    auto lv = openLv();
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    EXPECT_FALSE(gw.RENAMEGROUP("005.0", "006.0"));
    EXPECT_FALSE(gw.ADDOZS("005.0", {picked(*lv, 1)}));
    EXPECT_EQ(gw.DELETEGROUP("005.0"), "005.0");
    EXPECT_EQ(gw.GETGROUP("005.0"), nullptr);
    EXPECT_EQ(names(gw), (GroupNames{"001.0"}));
    EXPECT_EQ(records(gw, "001.0"), (GroupRecs{1}));
    EXPECT_FALSE(gw.GETGROUP("001.0")->DELETEPOS(7));
    gui::ensureApplication();
    KXAVAGWWIN win(nullptr, false);
    auto& list = win.get<app::OXLV>("LVPOS");
    ASSERT_TRUE(gw.SETUPPOSLV(list));
    EXPECT_EQ(gw.POS2LV(list, "001.0"), 1.0);
    // The list still shows the row of 001.0 from the call before. An unknown group therefore has
    // to clear it as well as return 0.
    EXPECT_EQ(gw.POS2LV(list, "005.0"), 0.0);
    EXPECT_EQ(list.itemCount(), 0);
}

// ---- tree and list

TEST_F(Groups, ListShowsRoundedTotalsAndTheirPlainSum) {
    rows({{10, "G", "001.0", "N", 0.333, 1}, {20, "G", "001.0", "N", 0.333, 1}, {30, "G", "001.0", "N", 0.333, 1}});
    auto lv = openLv();
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    KXAVAGWWIN win(nullptr, false);
    auto& list = win.get<app::OXLV>("LVPOS");
    ASSERT_TRUE(gw.SETUPPOSLV(list));
    GroupNames captions;
    for (int i = 1; i <= list.columnCount(); ++i) captions.push_back(list.column(i).caption);
    EXPECT_EQ(captions, (GroupNames{"Position", "Menge", "EP [EUR]", "GB [EUR]", "Leistungstext"}));
    // Each total of 0.333 is rounded to 0.33 before it is added, giving 3 x 0.33 = 0.99. Adding
    // first would give 0.999, which prints as 1.00 and would not match the rows shown. The
    // tolerance covers the binary fractions.
    EXPECT_NEAR(gw.POS2LV(list, "001.0", 2), 0.99, 1e-9);
    ASSERT_EQ(list.itemCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(list.text(i, "AVAGW_GB"), "0.33");
        EXPECT_EQ(list.text(i, "AVAGW_EP"), "1.00");
        EXPECT_EQ(list.text(i, "AVAGW_MENGE"), "0.333");
    }
    EXPECT_EQ(list.text(1, "AVAGW_POS"), lv->OOZMASKE().OZINTERN2PRINT(groupOz(10), "", "000", "G", "N"));
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{2}));
    gw.POS2LV(list, "001.0", 99);  // a record the group lacks: the first item
    EXPECT_EQ(list.selectedItems(), (std::vector<int>{1}));
}

TEST_F(Groups, TreeHoldsAlternativesBelowTheirBase) {
    rows({{10, "G", "001.0"}, {20, "A", "001.1"}, {30, "A", "002.3"}});
    auto lv = openLv();
    KXAVAGW gw(*lv);
    gw.READFROMDB();
    KXAVAGWWIN win(nullptr, false);
    auto& tree = win.get<app::OYTREEVIEW>("TVGROUPS");
    gw.SETUPTV(tree);
    gw.GROUPS2TV(tree, "002.3");
    // The empty key stands for the root level. 002.0 appears there though the table names only
    // 002.3, because reading has added the base group.
    EXPECT_EQ(tree.children(""), (GroupNames{"001.0", "002.0"}));
    EXPECT_EQ(tree.children("002.0"), (GroupNames{"002.3"}));
    EXPECT_EQ(tree.selectedItem(), "002.3");
    EXPECT_EQ(tree.item("001.1")->image, 1);
    EXPECT_EQ(tree.item("001.1")->selectedImage, 2);
    // Five blanks have the width of a group name and mean that no group is given, so the first
    // node is selected.
    gw.GROUPS2TV(tree, "     ");
    EXPECT_EQ(tree.selectedItem(), "001.0");
}

// ---- the manager on a fixture editor

class FixtureEditor : public LVEDITOROWNER {
public:
    // Keeps references and owns nothing. The revision, the title table and the mask have to
    // outlive the editor.
    FixtureEditor(LV& lv, LVTITEL& titel, classification::OZMASKE& mask) : lv_(lv), titel_(titel), mask_(mask) {}
    QWidget* ownerWindow() override { return nullptr; }
    LV& OLV() override { return lv_; }
    // The return type is a reference, so there is no null to hand back. Throwing makes an
    // unexpected use show up as a failed test.
    LVNACHL& ONACHL() override { throw Error("the group manager uses no discounts"); }
    classification::OZMASKE& OOZMASKE() override { return mask_; }
    LVTITEL& OTITEL() override { return titel_; }

private:
    LV& lv_;
    LVTITEL& titel_;
    classification::OZMASKE& mask_;
};

// What the fake picker was given.
struct PickerCall {
    std::vector<Value> args;
    // Says which revision browserObjects() pointed to while the picker ran: "editor" for the one
    // under edit, "other" for anything else, empty if the picker was never called.
    std::string browserLv;
    int calls = 0;
};

// Builds the chain the dialog needs: revision, title table, editor, dialog. Each part refers to
// earlier ones, so they are created in that order and released in reverse.
class Manager : public Groups {
protected:
    void SetUp() override {
        Groups::SetUp();
        titles({"01", "0101"});
    }
    // The fake picker holds this fixture and a reference to a PickerCall local to the test, so it
    // is unregistered before anything else goes. After that the dialog goes before the editor, and
    // the editor before the title table and the revision it refers to.
    void TearDown() override {
        app::unregisterLaterDialog("KXLVPICKMULTIDIALOG");
        dlg_.reset();
        editor_.reset();
        titel_.reset();
        lv_.reset();
        Groups::TearDown();
    }
    // Meant to be called once per test, after rows(). A second call would replace the revision
    // while the former editor and dialog still refer to it. The returned reference is valid until
    // dlg_ is reset.
    KXAVAGWDIALOG& open(const std::string& group = "     ", std::uint32_t current = 1) {
        lv_ = openLv();
        // Has to come before the dialog is built, because the dialog takes the row to select and
        // the preset OZ from the current record.
        lv_->ODB()->goTo(current);
        titel_ = std::make_unique<LVTITEL>(titleTable(), mask);
        editor_ = std::make_unique<FixtureEditor>(*lv_, *titel_, mask);
        dlg_ = std::make_unique<KXAVAGWDIALOG>(nullptr, false, *editor_, group);
        return *dlg_;
    }
    static bool on(KXAVAGWDIALOG& d, const char* n) { return d.control(n)->isEnabled(); }
    static GroupNames enabled(KXAVAGWDIALOG& d) {
        GroupNames out;
        // The result follows this order, so the expected lists in the tests have to name the
        // buttons in the same sequence.
        for (const char* n : {"PBNEW", "PBEDIT", "PBDEL", "PBADD", "PBREMOVE", "PBCUT", "PBPASTE", "PBOK", "PBCANCEL"})
            if (on(d, n)) out.push_back(n);
        return out;
    }
    // Selects the node and then calls the dialog's own handler, so that the list, the sum and the
    // buttons belong to the new group before the test goes on.
    static void selectGroup(KXAVAGWDIALOG& d, const std::string& name) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVGROUPS").selectItem(name));
        d.TREEVIEWSELECTIONCHANGED();
    }
    // Clears the selection first, so exactly the given items are selected, and lets the dialog
    // react once after the last one. Items are numbered from 1.
    static void selectItems(KXAVAGWDIALOG& d, const std::vector<int>& nos) {
        auto& list = d.get<app::OXLV>("LVPOS");
        list.deselectAll();
        for (int n : nos) list.selectItem(n);
        d.DISPATCHLVS("LVPOS");
    }
    // Reads the record numbers from the items on display and not from the group, so it also shows
    // whether the list was refreshed. Each item carries its position object in the first column.
    static GroupRecs listed(KXAVAGWDIALOG& d) {
        GroupRecs out;
        auto& list = d.get<app::OXLV>("LVPOS");
        for (int i = 1; i <= list.itemCount(); ++i)
            out.push_back(std::any_cast<KXAVAGWPOSPTR>(*list.itemRef(i)->columnValue("AVAGW_POS"))->_XIREC);
        return out;
    }
    // A picker that hands back these records of the table.
    void fakePicker(PickerCall& call, const std::vector<std::uint32_t>& recs) {
        // recs is copied into the lambda, but call is held by reference and has to live as long as
        // the picker may be called. A test that declares its PickerCall inside a loop registers
        // the picker anew in each pass.
        app::registerLaterDialog("KXLVPICKMULTIDIALOG",
                                 [this, &call, recs](app::WindowHandle, const std::vector<Value>& a) {
                                     ++call.calls;
                                     call.args = a;
                                     call.browserLv = browserObjects().OLV.get() == lv_.get() ? "editor" : "other";
                                     app::DialogOutcome out;
                                     // Status 0 means the picker was confirmed. A default
                                     // DialogOutcome, as used for the cancelled picker, is not
                                     // taken as a confirmation.
                                     out.status = 0;
                                     // The result is nested three deep: a list of records, each a
                                     // list of fields, each a pair of value and number as picked()
                                     // delivers them. The order of recs is kept, which matters
                                     // because the last record sets the next preset.
                                     Value::Array records;
                                     for (std::uint32_t r : recs) {
                                         Value::Array pairs;
                                         for (const auto& [v, n] : picked(*lv_, r))
                                             pairs.emplace_back(Value::Array{v, Value(n)});
                                         records.emplace_back(std::move(pairs));
                                     }
                                     out.results["_XACLIPBOARD"] = Value(std::move(records));
                                     return out;
                                 });
    }
    static GroupNames filterOf(const PickerCall& c) {
        GroupNames out;
        // With fewer than five arguments the filter comes back empty, so the comparison in the
        // test fails without reading past the end.
        if (c.args.size() > 4)
            for (const Value& v : c.args[4].array()) out.push_back(v.text());
        return out;
    }

    std::unique_ptr<LV> lv_;
    std::unique_ptr<LVTITEL> titel_;
    std::unique_ptr<FixtureEditor> editor_;
    std::unique_ptr<KXAVAGWDIALOG> dlg_;
};

TEST_F(Manager, BlankGroupSelectsTheFirstAndShowsItsSum) {
    rows({{10, "G", "002.0", "N", 2, 1.5}, {20, "A", "001.1", "N", 1, 4}, {30}});
    auto& d = open("     ", 2);
    // The current record lies in 001.1, yet the blank name leads to the first group. That is
    // 001.0, the base group added for 001.1, which has no members and so a sum of 0.00.
    EXPECT_EQ(d.currentGroup(), "001.0");
    EXPECT_EQ(d.control("FTSUMME")->caption(), "Summe [EUR]:");
    EXPECT_EQ(d.control("SLESUMME")->caption(), "0.00");
    selectGroup(d, "001.1");
    EXPECT_EQ(d.control("SLESUMME")->caption(), "4.00");
    // PBPASTE is missing because nothing has been cut yet.
    EXPECT_EQ(enabled(d), (GroupNames{"PBNEW", "PBEDIT", "PBDEL", "PBADD", "PBREMOVE", "PBCUT", "PBOK", "PBCANCEL"}));
    EXPECT_TRUE(d.savePng(avagwPngDir() + "/KXAVAGWDIALOG.png"));
}

TEST_F(Manager, OpensOnTheEditedPositionsGroupAndRow) {
    rows({{10, "G", "001.0"}, {20, "G", "001.0"}, {30, "G", "001.0"}});
    auto& d = open("001.0", 3);
    EXPECT_EQ(d.get<app::OXLV>("LVPOS").selectedItems(), (std::vector<int>{3}));
    EXPECT_EQ(d._XCPRESETOZ, mask.OZINTERN2EXTERN(groupOz(30)));
}

TEST_F(Manager, WithoutGroupsOnlyNewOkAndCancel) {
    rows({{10}, {20}});
    auto& d = open();
    EXPECT_EQ(d.currentGroup(), "");
    EXPECT_EQ(enabled(d), (GroupNames{"PBNEW", "PBOK", "PBCANCEL"}));
    EXPECT_EQ(d.control("SLESUMME")->caption(), "0.00");
}

TEST_F(Manager, RemovingSelectsTheItemBeforeTheFirstRemoved) {
    rows({{10, "G", "001.0"},
          {20, "G", "001.0"},
          {30, "G", "001.0"},
          {40, "G", "001.0"},
          {50, "G", "001.0"},
          {60, "G", "001.0"}});
    auto& d = open("001.0");
    selectItems(d, {3, 5});
    d.PBREMOVE();
    EXPECT_EQ(listed(d), (GroupRecs{1, 2, 4, 6}));
    // Items 3 and 5 go, so the selection moves to item 3 - 1 = 2. As something is still selected,
    // PBREMOVE stays enabled.
    EXPECT_EQ(d.get<app::OXLV>("LVPOS").selectedItems(), (std::vector<int>{2}));
    EXPECT_TRUE(on(d, "PBREMOVE"));
}

TEST_F(Manager, ContingencyPositionsDoNotPasteIntoAnAlternative) {
    rows({{10, "G", "001.0", "M"}, {20, "G", "001.0"}, {30, "G", "001.0"}, {40, "A", "002.1"}});
    auto& d = open("001.0");
    selectItems(d, {1, 2});
    d.PBCUT();
    EXPECT_EQ(listed(d), (GroupRecs{3}));
    EXPECT_EQ(d.cutList().size(), 2u);
    selectGroup(d, "002.1");
    ASSERT_TRUE(on(d, "PBPASTE"));
    // The box is answered from a queue, so the answer has to be there before the call that opens
    // it.
    gt::queueAnswer(gui::IDOK);
    d.PBPASTE();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Zwischenablage enthält Bedarfspositionen mit Gesamtbetrag.\r\n"
              "Diese sind als Wahlpositionen nicht zulässig.");
    EXPECT_EQ(gt::shownBoxes()[0].caption.find("Info") != std::string::npos, true);
    EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_ICONWARNING, gui::MB_ICONWARNING);
    // The cut list holds one row with M and one without. The paste is refused as a whole, so the
    // plain position does not go in either.
    EXPECT_EQ(listed(d), (GroupRecs{4}));
    // The restriction applies to alternatives. The base group 002.0 accepts the same two positions
    // without a message.
    selectGroup(d, "002.0");
    d.PBPASTE();
    EXPECT_EQ(listed(d), (GroupRecs{1, 2}));
    EXPECT_EQ(d.cutList().size(), 2u);  // kept for another paste
}

TEST_F(Manager, PickerFilterAndPreset) {
    rows({{10, "G", "001.0"}, {20, "A", "001.1"}, {30}, {40}});
    struct Case {
        std::string group;
        // For an alternative the picker also leaves out kind M, which could not be added there
        // anyway; for a base group it leaves out just the hint rows.
        GroupNames filter;
    } cases[] = {{"001.1", {"H", "M"}}, {"001.0", {"H"}}};
    auto& d = open("001.0", 1);
    const std::string firstPreset = d._XCPRESETOZ;
    EXPECT_EQ(firstPreset, mask.OZINTERN2EXTERN(groupOz(10)));
    for (const Case& c : cases) {
        PickerCall call;
        fakePicker(call, {4, 3});
        selectGroup(d, c.group);
        // Read after the group is selected and before PBADD, which replaces it with the last
        // picked record.
        const std::string preset = d._XCPRESETOZ;
        d.PBADD();
        ASSERT_EQ(call.calls, 1) << c.group;
        EXPECT_EQ(call.browserLv, "editor");
        EXPECT_EQ(filterOf(call), c.filter) << c.group;
        EXPECT_EQ(call.args[0].text(), preset);
        EXPECT_FALSE(call.args[3].logical());  // sub-rows are offered
        // The last picked record becomes the preset.
        EXPECT_EQ(d._XCPRESETOZ, mask.OZINTERN2EXTERN(groupOz(30)));
        EXPECT_EQ(d._XCPRESETUPOS, "000");
        EXPECT_EQ(d.OGW().GETGROUPBYRECNO(3)->_XCGROUP, c.group);
    }
    // Both passes pick records 4 and 3. The second takes them out of 001.1 again, and the list
    // shows them sorted by OZ behind record 1.
    EXPECT_EQ(listed(d), (GroupRecs{1, 3, 4}));
    // The shared pointer is set just for the time the picker runs and must not outlast it.
    EXPECT_TRUE(browserObjects().OLV == nullptr);
}

TEST_F(Manager, ACancelledPickerChangesNothing) {
    rows({{10, "G", "001.0"}, {20}});
    auto& d = open("001.0", 1);
    app::registerLaterDialog("KXLVPICKMULTIDIALOG",
                             [](app::WindowHandle, const std::vector<Value>&) { return app::DialogOutcome{}; });
    d.PBADD();
    EXPECT_EQ(listed(d), (GroupRecs{1}));
    EXPECT_EQ(d._XCPRESETOZ, mask.OZINTERN2EXTERN(groupOz(10)));
}

TEST_F(Manager, DeleteAsksFirst) {
    rows({{10, "G", "001.0"}, {20, "G", "002.0"}, {30, "A", "002.1"}});
    auto& d = open("002.0");
    gt::queueAnswer(gui::IDNO);
    d.PBDEL();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie diese Gruppe wirklich löschen ?");
    // The second button is the default, so pressing Enter by mistake does not delete.
    EXPECT_EQ(gt::shownBoxes()[0].flags & (gui::MB_YESNO | gui::MB_DEFBUTTON2), gui::MB_YESNO | gui::MB_DEFBUTTON2);
    EXPECT_EQ(names(d.OGW()), (GroupNames{"001.0", "002.0", "002.1"}));
    EXPECT_EQ(d.currentGroup(), "002.0");
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    // 002.1 goes along with its base group, and the group before them is shown.
    EXPECT_EQ(names(d.OGW()), (GroupNames{"001.0"}));
    EXPECT_EQ(d.currentGroup(), "001.0");
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_EQ(d.currentGroup(), "");
    EXPECT_EQ(d.get<gui::TreeView>("TVGROUPS").count(), 0);
    EXPECT_EQ(d.get<app::OXLV>("LVPOS").itemCount(), 0);
    EXPECT_EQ(d.control("SLESUMME")->caption(), "0.00");
    EXPECT_EQ(enabled(d), (GroupNames{"PBNEW", "PBOK", "PBCANCEL"}));
}

TEST_F(Manager, CancelAfterChangesLeavesTheTable) {
    rows({{10, "G", "001.0"}, {20, "A", "001.1"}, {30}});
    openLv().reset();  // opening brings the table up to date once
    const std::string before = fileBytes(posTable());
    {
        auto& d = open("001.0");
        gt::queueAnswer(gui::IDYES);
        d.PBDEL();
        PickerCall call;
        fakePicker(call, {3});
        gt::onDialog("KXAVAGWEDITDIALOG", [](gui::Dialog& e) { e.press("PBOK"); });
        d.PBNEW();
        d.PBADD();
        ASSERT_EQ(call.calls, 1);
        // SHOW() does not return until the dialog has ended, so the action that closes it is
        // registered first.
        gt::onDialog("KXAVAGWDIALOG", [](gui::Dialog& m) { m.press("PBCANCEL"); });
        d.SHOW();
        EXPECT_EQ(d.endCode(), 2);
        // The dialog is released before the revision it works on. Both are gone before the bytes
        // are compared, so changes written on closing would be noticed too.
        dlg_.reset();
        lv_.reset();
    }
    EXPECT_EQ(fileBytes(posTable()), before);
}

TEST_F(Manager, OkWritesTheGroups) {
    rows({{10, "G", "001.0"}, {20}});
    auto& d = open("001.0");
    gt::onDialog("KXAVAGWEDITDIALOG", [](gui::Dialog& e) {
        e.control("SLEZZ1")->setCaption("7");
        e.press("PBOK");
    });
    d.PBEDIT();
    // The typed "7" is filled up to three digits, and the base group keeps its 0 as alternative.
    EXPECT_EQ(d.currentGroup(), "007.0");
    gt::onDialog("KXAVAGWDIALOG", [](gui::Dialog& m) { m.press("PBOK"); });
    d.SHOW();
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_EQ(stored(*lv_), (GroupNames{"007.0/G/N", "/N/N"}));
}

// ---- the edit dialog

class EditDialog : public Manager {
protected:
    // Sets what a dialog for a new group starts from: grund 1 for a base group and 0 for an
    // alternative, then the last number and the last alternative. Call it before the dialog is
    // built, since the fields are filled at that point.
    void defaults(long grund, long zz1, long zz2) {
        ASSERT_TRUE(setup->_XODEFAULTS->SETDEFAULT("KXAVAGW_GRUND", Value(grund)));
        ASSERT_TRUE(setup->_XODEFAULTS->SETDEFAULT("KXAVAGW_ZZ1", Value(zz1)));
        ASSERT_TRUE(setup->_XODEFAULTS->SETDEFAULT("KXAVAGW_ZZ2", Value(zz2)));
    }
    // Hides Groups::stored(LV&) within this class. The fallback is -1 because 0 is a regular
    // stored value.
    long stored(const char* tag) {
        return static_cast<long>(setup->_XODEFAULTS->GETDEFAULT(tag, Value(-1)).numberOr(-1));
    }
    static std::string text(KXAVAGWEDITDIALOG& e, const char* n) { return e.control(n)->caption(); }
    static bool pressed(KXAVAGWEDITDIALOG& e, const char* n) { return e.get<gui::Button>(n).isChecked(); }
};

TEST_F(EditDialog, NewBaseGroupProposesTheNextNumber) {
    rows({{10}});
    auto& m = open();
    // nullopt asks for a new group; a name would open the dialog to change that group.
    KXAVAGWEDITDIALOG e(m, std::nullopt);
    EXPECT_TRUE(pressed(e, "RBGRUND"));
    EXPECT_EQ(text(e, "SLEZZ1"), "001");
    EXPECT_EQ(text(e, "SLEZZ2"), "0");
    EXPECT_FALSE(e.control("SLEZZ2")->isEnabled());
    EXPECT_EQ(e.caption(), "Zuodnungsgruppe");
    EXPECT_TRUE(e.savePng(avagwPngDir() + "/KXAVAGWEDITDIALOG.png"));
    e.PBOK();
    EXPECT_EQ(e._XCGROUP, "001.0");
    // Confirming a new group stores its kind and numbers, which the next new group starts from.
    EXPECT_EQ(stored("KXAVAGW_GRUND"), 1);
    EXPECT_EQ(stored("KXAVAGW_ZZ1"), 1);
    EXPECT_EQ(stored("KXAVAGW_ZZ2"), 0);
}

TEST_F(EditDialog, StoredAlternativePresetsWahl) {
    rows({{10}});
    auto& m = open();
    defaults(0, 4, 2);
    KXAVAGWEDITDIALOG e(m, std::nullopt);
    EXPECT_TRUE(pressed(e, "RBWAHL"));
    EXPECT_EQ(text(e, "SLEZZ1"), "004");
    // For an alternative the number stays and the last digit is raised by one, so the stored 4 and
    // 2 give 004 and 3.
    EXPECT_EQ(text(e, "SLEZZ2"), "3");
    EXPECT_TRUE(e.control("SLEZZ2")->isEnabled());
    defaults(0, 4, 9);
    KXAVAGWEDITDIALOG full(m, std::nullopt);
    // 9 + 1 gives 10, which is proposed although it is out of range. The check on OK catches it:
    // the message appears, the dialog stays open and no group name is set.
    EXPECT_EQ(text(full, "SLEZZ2"), "10");
    full.PBOK();
    EXPECT_EQ(text(full, "ERRMSG"), "Ungültiger Wert für Alternative (1-9).");
    EXPECT_FALSE(full.isEnded());
    EXPECT_EQ(full._XCGROUP, "");
    // Choosing "Grund" sets the alternative to 0.
    full.get<gui::Button>("RBGRUND").press();
    EXPECT_EQ(text(full, "SLEZZ2"), "0");
    full.PBOK();
    EXPECT_EQ(full._XCGROUP, "004.0");
}

TEST_F(EditDialog, InputChecks) {
    rows({{10, "G", "003.0"}, {20, "A", "003.1"}});
    struct Case {
        // Blanks around a number are ignored, so " 2 " gives 003.2. In the case of "3" and "0" the
        // range message is expected although 003.0 exists, so the range is checked before the
        // duplicate.
        std::string zz1, zz2;
        bool wahl;
        std::string error;  // empty: accepted
        std::string group;
    } cases[] = {
        {"0", "", false, "Ungültiger Wert für Gruppe (1-999).", ""},
        {"1000", "", false, "Ungültiger Wert für Gruppe (1-999).", ""},
        {"-5", "", false, "Ungültiger Wert für Gruppe (1-999).", ""},
        {"", "", false, "Ungültiger Wert für Gruppe (1-999).", ""},
        {"abc", "", false, "Ungültiger Wert für Gruppe (1-999).", ""},
        {"3", "", false, "Diese Gruppe existiert bereits.", ""},
        {"3", "1", true, "Diese Gruppe existiert bereits.", ""},
        {"3", "0", true, "Ungültiger Wert für Alternative (1-9).", ""},
        {"3", " 2 ", true, "", "003.2"},
        {" 7", "", false, "", "007.0"},
        {"999", "9", true, "", "999.9"},
    };
    auto& m = open();
    for (const Case& c : cases) {
        // An accepted case just sets the name in the dialog and adds no group to the manager, so
        // it cannot turn a later case into a duplicate.
        KXAVAGWEDITDIALOG e(m, std::nullopt);
        // The kind is chosen explicitly because an accepted case before may have changed the
        // stored default.
        e.get<gui::Button>(c.wahl ? "RBWAHL" : "RBGRUND").press();
        e.control("SLEZZ1")->setCaption(c.zz1);
        if (c.wahl) e.control("SLEZZ2")->setCaption(c.zz2);
        e.PBOK();
        EXPECT_EQ(text(e, "ERRMSG"), c.error) << c.zz1 << "." << c.zz2;
        EXPECT_EQ(e._XCGROUP, c.group) << c.zz1 << "." << c.zz2;
    }
}

TEST_F(EditDialog, ChangingAGroupKeepsItsKindAndTheDefaults) {
    rows({{10, "G", "003.0"}, {20, "A", "003.1"}});
    auto& m = open();
    // The defaults differ from the groups being changed, so it would show if the dialog took its
    // values from them or wrote to them.
    defaults(1, 5, 0);
    KXAVAGWEDITDIALOG base(m, std::string("003.0"));
    EXPECT_TRUE(pressed(base, "RBGRUND"));
    EXPECT_FALSE(base.control("RBWAHL")->isEnabled());
    EXPECT_EQ(text(base, "SLEZZ1"), "003");
    // The group's own name must not count as a duplicate, or a dialog confirmed without changes
    // would be refused.
    base.PBOK();  // unchanged name: accepted
    EXPECT_EQ(base._XCGROUP, "003.0");
    KXAVAGWEDITDIALOG alt(m, std::string("003.1"));
    EXPECT_TRUE(pressed(alt, "RBWAHL"));
    // The kind cannot be switched while changing a group; just the button of its own kind stays
    // usable.
    EXPECT_FALSE(alt.control("RBGRUND")->isEnabled());
    EXPECT_EQ(text(alt, "SLEZZ2"), "1");
    alt.control("SLEZZ1")->setCaption("8");
    alt.PBOK();
    EXPECT_EQ(alt._XCGROUP, "008.1");
    EXPECT_EQ(stored("KXAVAGW_GRUND"), 1);
    EXPECT_EQ(stored("KXAVAGW_ZZ1"), 5);
    EXPECT_EQ(stored("KXAVAGW_ZZ2"), 0);
}

TEST_F(EditDialog, NewGroupThroughTheManager) {
    rows({{10}});
    auto& m = open();
    // The stored kind is alternative with number 2 and last digit 0, so the proposal is 002.1.
    defaults(0, 2, 0);
    gt::onDialog("KXAVAGWEDITDIALOG", [](gui::Dialog& e) { e.press("PBOK"); });
    m.PBNEW();
    // The alternative brings its base group along.
    EXPECT_EQ(names(m.OGW()), (GroupNames{"002.0", "002.1"}));
    EXPECT_EQ(m.currentGroup(), "002.1");
    // The new group has no members, so there is nothing to remove or cut, and nothing has been cut
    // for pasting.
    EXPECT_EQ(enabled(m), (GroupNames{"PBNEW", "PBEDIT", "PBDEL", "PBADD", "PBOK", "PBCANCEL"}));
}

}  // namespace
