// The editor window on a fixture revision: opening and refusals, the tree and
// the list, which commands are enabled for which selection, the remembered
// position, the structure dialog reached from it.
#include "tender/editor/lvdialog.h"

#include <QDialog>
#include <QWidget>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "tender/lvlink.h"

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "data/dbstruct.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/editordefaults.h"
#include "tender/editor/lvsortdlg.h"
#include "tender/editor/lvstrukt.h"
#include "tender/model/lvnachl.h"
#include "tender/model/massen.h"
#include "tender/print/lvp.h"
#include "tender/print/lvpdialog.h"
#include "tender/printlinks.h"
#include "tender/reports/kxreportdialog.h"
#include "tender/revisionlinks.h"
#include "tender/tests/kxreptable_testutil.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;
using tender_test::MaRow;
using tender_test::PosRow;

namespace {

using V = std::vector<std::string>;

// Screenshots go to one folder under the build directory. create_directories accepts a folder that
// is already there, so the tests can call this in whatever order they run.
std::string editorPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Mask 1122PPPPI: title OZ of two levels, four-digit number, index.
std::string edPos(const std::string& title, const std::string& number) {
    std::string t = title;
    // Padding the title to four characters keeps the number in its mask columns: "02" and "0010"
    // give "02  0010 ", nine characters like the mask, with a blank index at the end.
    t.resize(4, ' ');
    return t + number + " ";
}

// Prepares empty tables of revision 3 and drives the window the way a user would. A test fills
// titles, positions and quantities before it builds an LVDIALOG, because the window opens those
// tables in its constructor.
class Editor : public tender_test::RevisionEnv {
protected:
    // The steps build on one another: the settings table has to exist before settings() stores the
    // mask in it, and the position, quantity and title tables follow once that mask is stored.
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
        common::setCurrentRevisionDescription("Basis");
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        settings("1122PPPPI");
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
    }
    // Print links, the queued answers and dialog handlers of the test driver, and the revision
    // description live outside the fixture object. They are cleared here so that the next test
    // does not inherit them.
    void TearDown() override {
        setPrintLinks(nullptr);
        gt::reset();
        common::setCurrentRevisionDescription("");
        RevisionEnv::TearDown();
    }
    // Writes mask, currency and step size into the settings table. Tests that need another step
    // load the stored record again and change that one field, which keeps this mask. The function
    // returns void because ASSERT_TRUE leaves it with a plain return.
    void settings(const std::string& mask) {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = mask;
        p._XCCURBASE = "EUR";
        p._XSILVSTEPSIZE = 10;
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    // Two titles 01 (with 0101) and 02, positions 10, 20, 30 under 0101, 10 under 02.
    void fixture() {
        titles({"01", "0101", "02"});
        // The order of the rows fixes the record numbers the tests rely on: records 1 to 4 are the
        // positions under 0101, record 5 is the one under 02. The fifth value of a row is the
        // quantity, so record 2 has 3.
        positions({{edPos("0101", "0010"), "000", "N", "", 2, 5},
                   {edPos("0101", "0020"), "000", "N", "", 3, 7},
                   {edPos("0101", "0030"), "000", "N", "", 1, 1},
                   {edPos("0101", "0040"), "000", "N", "", 1, 1},
                   {edPos("02", "0010"), "000", "N", "", 4, 2}});
    }
    // Asks for the children of the empty key, which gives the top level without sub-titles: 0101
    // is not in the result, but 01, 02 and the nodes V1 and V2 are.
    static V treeItems(LVDIALOG& d) {
        auto& tv = d.get<gui::TreeView>("TVTITEL");
        V out;
        for (const std::string& top : tv.children("")) out.push_back(top);
        return out;
    }
    // Replaces the selection and then passes the list event to the window by hand, so that its
    // state follows. Rows count from 1. An empty list clears the selection and still sends the
    // event.
    static void selectRows(LVDIALOG& d, const std::vector<int>& rows) {
        auto& lv = d.get<gui::ListView>("LVPOS");
        lv.deselectAll();
        for (int r : rows) lv.selectItem(r);
        d.DISPATCHLVS("LVPOS");
    }
    // Tree nodes are found by the title without padding, "02" and not "02  ". DISPLAYTITEL then
    // fills the position list for the node, so rows may be selected only after this call.
    static void selectTree(LVDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVTITEL").selectItem(oz));
        d.DISPLAYTITEL();
    }
    // The name has to be that of an existing control, since the pointer is used without a check.
    static bool on(LVDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
};

TEST_F(Editor, OpensWithTreeColumnsAndPositions) {
    fixture();
    LVDIALOG d(nullptr);
    // _XSIRC is -1 when the window refused to open. The assertion ends the test there, before it
    // reaches into a window without tables.
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_EQ(d.caption(), "RE-Zerizivud <Basis>");
    const V top = treeItems(d);
    EXPECT_NE(std::find(top.begin(), top.end(), "V1"), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), "V2"), top.end());
    auto& lv = d.get<gui::ListView>("LVPOS");
    // An assertion and not an expectation, because column(8) below needs the ninth column; columns
    // count from 0.
    ASSERT_EQ(lv.columnCount(), 9);
    // The currency in the caption is the one that settings() stored for the project.
    EXPECT_EQ(lv.column(8).caption, "EP [EUR]");
    EXPECT_EQ(lv.column(3).caption, "Position");
    selectTree(d, "0101");
    // Four of the five fixture positions belong to 0101; the fifth stands under 02 and must not
    // show here.
    EXPECT_EQ(lv.itemCount(), 4);
    EXPECT_TRUE(d.titleHoldsPositions);
    selectRows(d, {});
    // Nothing selected: copy, cut, delete and sorting off; renumbering and print on.
    EXPECT_FALSE(on(d, "PBCOPY"));
    EXPECT_FALSE(on(d, "PBDEL"));
    EXPECT_FALSE(on(d, "PBSORT"));
    EXPECT_FALSE(on(d, "PBPASTE"));
    EXPECT_TRUE(on(d, "PBSORTLV"));
    EXPECT_TRUE(on(d, "PBPRINT"));
    // Without a selection there is no current position: the key is empty and the record number is
    // 0, which no real record has because records count from 1.
    EXPECT_EQ(d.COZ(), "");
    EXPECT_EQ(d.ILVREC(), 0u);
    auto& tabs = d.get<gui::TabControl>("TABINPUT");
    EXPECT_EQ(tabs.pageCount(), 4);
    EXPECT_EQ(tabs.currentPage(), "TABEDIT");
    EXPECT_TRUE(d.savePng(editorPngDir() + "/LVDIALOG.png"));
    // The larger layout with the same controls.
    LVWIN large(nullptr, "LVWIN_1");
    for (const char* c : {"TVTITEL", "LVPOS", "TABINPUT", "PBEND", "PBSORTLV", "CBSEEK", "ERRMSG"})
        EXPECT_NE(large.control(c), nullptr) << c;
    EXPECT_TRUE(large.savePng(editorPngDir() + "/LVWIN_1.png"));
}

TEST_F(Editor, OpensTheContentsTableOfTheTextBooksRebuildingItsIndex) {
    fixture();
    {
        // The contents table is optional. Without it the window is built all the same and hands
        // out a null pointer, which callers have to expect.
        LVDIALOG d(nullptr);
        EXPECT_EQ(d.OSTLBINHDB(), nullptr) << "no contents table installed";
    }
    const stdfs::path master = app::appObject()->CSOFT2();
    stdfs::create_directories(master);
    ASSERT_TRUE(data::CREATEDBF((master / "STLB_INH.DBF").string(), {{"LB", 'C', 5, 0},
                                                                     {"LEVEL1", 'N', 5, 0},
                                                                     {"LEVEL2", 'N', 5, 0},
                                                                     {"LEVEL3", 'N', 5, 0},
                                                                     {"LEVEL4", 'N', 5, 0},
                                                                     {"LEVEL5", 'N', 5, 0},
                                                                     {"DESCR", 'C', 60, 0},
                                                                     {"T1VON", 'C', 3, 0},
                                                                     {"T1BIS", 'C', 3, 0}}));
    {
        // The inner block ends the exclusive hold on the table before the window is built; the
        // window opens the same file in shared mode.
        dbf::Table t;
        ASSERT_TRUE(t.open((master / "STLB_INH.DBF").string(), dbf::Share::Exclusive));
        // The books are appended in descending order, so the file order differs from the key order
        // and the seek for 053 below has to find the second record.
        for (const char* lb : {"054", "053"}) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("LB", lb) && t.putString("DESCR", std::string("Buch ") + lb));
            ASSERT_TRUE(t.commit());
        }
    }
    LVDIALOG d(nullptr);
    ASSERT_NE(d.OSTLBINHDB(), nullptr);
    // The test created no index file, so its presence shows that opening the window built it from
    // the table.
    EXPECT_TRUE(stdfs::exists(master / "STLB_INH.NTX"));
    EXPECT_TRUE(d.OSTLBINHDB()->isShared());
    ASSERT_TRUE(d.OSTLBINHDB()->seek("053"));
    EXPECT_EQ(d.OSTLBINHDB()->getString("DESCR", true), "Buch 053");
}

TEST_F(Editor, SelectionEnablesCommands) {
    fixture();
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    selectTree(d, "0101");
    // Sorting needs a block of at least two adjacent rows: 2 and 3 qualify, 2 and 4 leave a gap, a
    // single row is too few. Copy, cut and delete need just one selected row.
    struct Case {
        std::vector<int> rows;
        bool sort, copy;
    } cases[] = {{{2, 3}, true, true},
                 {{2, 4}, false, true},
                 {{2}, false, true},
                 {{}, false, false},
                 {{1, 2, 3, 4}, true, true}};
    for (const Case& c : cases) {
        selectRows(d, c.rows);
        // Called explicitly because the step from {2, 3} to {2, 4} keeps the count at two, and the
        // list event by itself does not work out the commands again in that case.
        d.MODECONTROLS();
        EXPECT_EQ(on(d, "PBSORT"), c.sort) << c.rows.size();
        EXPECT_EQ(on(d, "PBCOPY"), c.copy);
        EXPECT_EQ(on(d, "PBCUT"), c.copy);
        EXPECT_EQ(on(d, "PBDEL"), c.copy);
    }
    // A list event keeping the selection count leaves the other commands as they were.
    selectRows(d, {2, 3});
    selectRows(d, {2, 4});
    // Still on from rows 2 and 3, although rows 2 and 4 have a gap. The next selection changes the
    // count from two to one, and with that the state is worked out afresh.
    EXPECT_TRUE(on(d, "PBSORT"));
    selectRows(d, {2});
    EXPECT_FALSE(on(d, "PBSORT"));
    // Both sides lose their trailing blanks, because the blank index at the end of the key may or
    // may not be returned.
    EXPECT_EQ(common::rtrimSpaces(d.COZ()), common::rtrimSpaces(edPos("0101", "0020")));
    EXPECT_EQ(d.ILVREC(), 2u);
    EXPECT_EQ(d.CTITEL(), "0101");
    // A title with sub-titles holds no positions.
    selectTree(d, "01");
    EXPECT_FALSE(d.titleHoldsPositions);
    selectTree(d, "V1");
    // V1 is a node for contract clauses. LVR() reports such a node, and like a title with
    // sub-titles it does not count as a place for ordinary positions.
    EXPECT_TRUE(d.LVR());
    EXPECT_FALSE(d.titleHoldsPositions);
}

TEST_F(Editor, PasteNeedsFittingClipboard) {
    fixture();
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    selectTree(d, "0101");
    selectRows(d, {1});
    // One row is selected and the title may hold positions, so the empty clipboard is what keeps
    // pasting off here.
    EXPECT_FALSE(on(d, "PBPASTE"));
    d.PBCOPY();
    // Copying refreshes the commands itself; no MODECONTROLS call is needed between the two lines.
    EXPECT_TRUE(on(d, "PBPASTE"));
    // Position lines only where positions may stand.
    selectTree(d, "01");
    // The tree selection alone is not relied on to refresh the buttons, so the commands are worked
    // out again before the check.
    d.MODECONTROLS();
    EXPECT_FALSE(on(d, "PBPASTE"));
    selectTree(d, "V1");
    d.MODECONTROLS();
    EXPECT_FALSE(on(d, "PBPASTE"));
    // Two selected items: no paste.
    selectTree(d, "0101");
    selectRows(d, {1, 2});
    EXPECT_FALSE(on(d, "PBPASTE"));
}

TEST_F(Editor, EmptyRevision) {
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    // The two clause nodes are there even when the title table is empty, and nothing else is.
    EXPECT_EQ(treeItems(d), (V{"V1", "V2"}));
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), 0);
    // There is nothing to renumber without titles and positions, while printing stays available.
    EXPECT_FALSE(on(d, "PBSORTLV"));
    EXPECT_TRUE(on(d, "PBPRINT"));
    EXPECT_FALSE(on(d, "PBCOPY"));
    EXPECT_FALSE(on(d, "PBCUT"));
    EXPECT_FALSE(on(d, "PBDEL"));
}

TEST_F(Editor, RefusalsCloseEverything) {
    fixture();
    {
        // The position table held by another process.
        dbf::Table other;
        ASSERT_TRUE(other.open(posTable(), dbf::Share::Exclusive));
        // The answer has to be queued before the window is built, because the question about the
        // locked table comes up inside the constructor.
        gt::queueAnswer(gui::IDNO);
        LVDIALOG d(nullptr);
        // With the exclusive hold of the other table still in place, answering No ends in a
        // refused window and not in another attempt.
        EXPECT_EQ(d._XSIRC, -1);
    }
    {
        // The discount page that cannot be built.
        struct BadLinks : EditorLinks {
            // The window takes its pages from the links. This page reports status -1, which must
            // make the whole window refuse even though its tables could be opened.
            std::unique_ptr<LVNACHLPAGE> makeDiscountPage(LVDIALOG&) override {
                struct Bad : LVNACHLPAGE {
                    int status() const override { return -1; }
                };
                return std::make_unique<Bad>();
            }
        } links;
        // The links are a global pointer to a local object. The inner block destroys the window
        // first, then the pointer is cleared, and only after that does the object go away.
        setEditorLinks(&links);
        {
            LVDIALOG d(nullptr);
            EXPECT_EQ(d._XSIRC, -1);
        }
        setEditorLinks(nullptr);
    }
    // Every table is free again.
    dbf::Table t;
    // An exclusive open succeeds only when nobody else holds the table, so it shows that both
    // refused windows let go of what they had opened.
    EXPECT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
    t.close();
    EXPECT_TRUE(t.open(maTable(), dbf::Share::Exclusive));
}

TEST_F(Editor, RemembersLastPosition) {
    fixture();
    {
        LVDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        selectTree(d, "02");
        selectRows(d, {1});
        EXPECT_EQ(d.ILVREC(), 5u);
        // CLEANUP is the step that stores the position, here record 5, the single row under title
        // 02.
        d.CLEANUP();
    }
    // The revision number 3 is part of the name, so the position is remembered for this revision.
    // The 0 is the answer when nothing was stored.
    EXPECT_EQ(editordefaults::get("LVNAV_3_LASTREC", Value(0)).numberOr(0), 5);
    {
        // The new window finds title and row from the record number alone: record 5 leads to title
        // 02.
        LVDIALOG d(nullptr);
        EXPECT_EQ(d.CTITEL(), "02");
        EXPECT_EQ(d.ILVREC(), 5u);
    }
    // A vanished record selects nothing.
    editordefaults::set("LVNAV_3_LASTREC", Value(99));
    LVDIALOG d(nullptr);
    EXPECT_EQ(d.ILVREC(), 0u);
    EXPECT_FALSE(d.SYNC2DB(99));
}

TEST_F(Editor, SkipMovesSelection) {
    fixture();
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRows(d, {2});
    // From row 2 one step leads to row 3.
    EXPECT_TRUE(d.SKIP(1));
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").selectedItems(), (std::vector<int>{3}));
    // Five steps from row 3 would end at row 8 of a list with four rows. The selection stays on
    // row 3, and the call still returns true.
    EXPECT_TRUE(d.SKIP(5));
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").selectedItems(), (std::vector<int>{3}));
    // Turns a record number into a row of the list as it is shown. Record 4 is row 4 under 0101;
    // record 5 belongs to title 02, so the answer is 0 for "not in this list".
    EXPECT_EQ(d.SEEKPOSINLVBYREC(4), 4);
    EXPECT_EQ(d.SEEKPOSINLVBYREC(5), 0);
}

TEST_F(Editor, StructureCancelReloadsTitles) {
    fixture();
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    // The handler is registered first because PBSTRUCT does not return until the dialog has ended.
    // It adds a title in memory and then leaves the dialog with 2, the result for cancel.
    gt::onDialog("LVSTRUKTDIALOG", [](gui::Dialog& s) {
        static_cast<LVSTRUKTDIALOG&>(s).OTITEL().INSERTTITEL("03", "Neu", "");
        s.endDialog(2);
    });
    d.PBSTRUCT();
    // The dialog changed the title object that the editor uses too, so after a cancel the editor
    // has to read the titles again; otherwise 03 would stay visible.
    EXPECT_FALSE(d.OTITEL().THISTITELEXISTS("03"));
    // A second title object reads the table itself and finds the three fixture titles, so the
    // added one did not reach the disk either.
    EXPECT_EQ(LVTITEL(titleTable(), mask).IHOWMANY(), 3);
}

// ---- commands

TEST_F(Editor, DeleteAsksFirst) {
    fixture();
    quantities({{edPos("0101", "0020"), 3}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRows(d, {2});
    // Answering No must leave the four rows alone. The selection survives as well, which is why
    // the second PBDEL below needs no new selection.
    gt::queueAnswer(gui::IDNO);
    d.PBDEL();
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), 4);
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_NE(gt::shownBoxes().back().text.find("Wollen Sie diese Positionen wirklich löschen ?"), std::string::npos);
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), 3);
    // The keys are read from the whole table, so the check also covers the position under title 02
    // that the list does not show.
    EXPECT_EQ(keys(d.OLV()), (V{"01010010/000", "01010030/000", "01010040/000", "02  0010/000"}));
    // The quantities of 0020 went with their position; none may be left under a key that no longer
    // exists.
    EXPECT_TRUE(massenSums(d.OLV()).empty());
}

TEST_F(Editor, CutAndPasteMovesQuantitiesCopyDoesNot) {
    fixture();
    quantities({{edPos("0101", "0020"), 3}, {edPos("0101", "0030"), 5}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    // Cut 20, delete 30 in between, paste behind 10 in title 02.
    selectRows(d, {2});
    // The cut takes 0020 out of the list at once but keeps its key and record on the clipboard, so
    // row 2 is now 0030 and the deletion below hits that one.
    d.PBCUT();
    EXPECT_TRUE(d.cutFlag);
    ASSERT_EQ(d.clipboardKeys.size(), 1u);
    selectRows(d, {2});
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    selectTree(d, "02");
    selectRows(d, {1});
    ASSERT_TRUE(d.control("PBPASTE")->isEnabled());
    d.PBPASTE();
    // The cut position comes back behind 0010 of title 02 with the next number by the step of 10,
    // so it becomes 0020.
    EXPECT_EQ(keys(d.OLV()), (V{"01010010/000", "01010040/000", "02  0010/000", "02  0020/000"}));
    auto sums = massenSums(d.OLV());
    EXPECT_EQ(sums.size(), 1u);
    // The quantity 3 waited through the cut and the deletion and now belongs to the new key. The 5
    // of the deleted 0030 is gone, so a single sum remains.
    EXPECT_EQ(sums["02  0020/000"], 3);
    // Copy and paste: a new position without quantities.
    selectRows(d, {1});
    d.PBCOPY();
    // A copy has to clear the flag of the earlier cut; otherwise the next paste would treat the
    // copied position as a moved one and carry quantities along.
    EXPECT_FALSE(d.cutFlag);
    selectRows(d, {2});
    d.PBPASTE();
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), 3);
    sums = massenSums(d.OLV());
    // Three rows but still one key with quantities: the copy came in without its own.
    EXPECT_EQ(sums.size(), 1u);
}

TEST_F(Editor, PasteOnContractClausesMakesClauses) {
    fixture();
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRows(d, {1});
    d.PBCOPY();
    selectTree(d, "V1");
    d.MODECONTROLS();
    // A position line does not go onto a clause node.
    EXPECT_FALSE(d.control("PBPASTE")->isEnabled());
    // Swaps the copied record for one whose POSART1 is "H", which a clause node accepts. The
    // record is copied, changed and put back.
    d.clipboardRecords[0] = [&] {
        POSRECORD r = d.clipboardRecords[0];
        data::SETARRAYFIELDVAL(r, "POSART1", Value("H"));
        return r;
    }();
    // The clipboard was changed behind the window's back, so the commands have to be worked out
    // again before the button can follow.
    d.MODECONTROLS();
    ASSERT_TRUE(d.control("PBPASTE")->isEnabled());
    d.PBPASTE();
    app::OXDBSERVER& db = *d.OLV().ODB();
    // A pasted position is appended to the table, so it is the last record wherever its number
    // sorts.
    ASSERT_TRUE(db.goTo(db.lastRec()));
    // The record went in with "H" and is stored with "V": pasting under a clause node changes the
    // kind.
    EXPECT_EQ(db.getString("POSART1", true), "V");
}

TEST_F(Editor, PlusKeepsQuantitiesApart) {
    fixture();
    quantities({{edPos("0101", "0030"), 2}, {edPos("0101", "0040"), 3}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRows(d, {3, 4});
    d.MODECONTROLS();
    ASSERT_TRUE(d.control("PBOZPLUS")->isEnabled());
    // Both selected positions move up by the step of 10: 0030 becomes 0040 and 0040 becomes 0050.
    // The first new number is the old number of the second, which is the case that could mix their
    // quantities.
    d.PBOZPLUS();
    auto sums = massenSums(d.OLV());
    EXPECT_EQ(sums["01010040/000"], 2);
    EXPECT_EQ(sums["01010050/000"], 3);
    // Two keys must remain. Had the 2 and the 3 met under 0040 on the way, there would be one key
    // with 5.
    EXPECT_EQ(sums.size(), 2u);
}

TEST_F(Editor, SortNumbersBlockAndNotes) {
    titles({"01", "0101", "02"});
    // The three rows are numbers 4, 6 and 9 of title 02, the middle one a note of kind "H". With
    // the step of 1 set below, the expected numbers are easy to follow.
    positions({{edPos("02", "0004")}, {edPos("02", "0006"), "000", "H"}, {edPos("02", "0009")}});
    quantities({{edPos("02", "0009"), 7}});
    KXPROJEKTANGABEN p(in(GETKXSET()));
    p._XSILVSTEPSIZE = 1;
    ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    LVDIALOG d(nullptr);
    selectTree(d, "02");
    selectRows(d, {1, 2, 3});
    d.MODECONTROLS();
    ASSERT_TRUE(d.control("PBSORT")->isEnabled());
    d.PBSORT();
    // The first row keeps 0004. The note does not use up a number: it takes the one before it with
    // sub-position 500. The last row gets 4 + 1 = 0005.
    EXPECT_EQ(keys(d.OLV()), (V{"02  0004/000", "02  0004/500", "02  0005/000"}));
    // The quantity recorded for 0009 has to follow its position to the new number 0005.
    EXPECT_EQ(massenSums(d.OLV())["02  0005/000"], 7);
    // The numbers changed but the same three rows stay selected, so the user can go on working on
    // the block.
    EXPECT_EQ(d.get<gui::ListView>("LVPOS").selectedItems(), (std::vector<int>{1, 2, 3}));
}

// The notes after a first item with sub-position 503 go on from 504.
TEST_F(Editor, SortNumbersNotesOnFromTheFirstItemsSubPosition) {
    titles({"01", "0101", "02"});
    positions({{edPos("02", "0004"), "503", "H"},
               {edPos("02", "0006"), "000", "H"},
               {edPos("02", "0007"), "000", "H"},
               {edPos("02", "0009")}});
    KXPROJEKTANGABEN p(in(GETKXSET()));
    p._XSILVSTEPSIZE = 1;
    ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    LVDIALOG d(nullptr);
    selectTree(d, "02");
    selectRows(d, {1, 2, 3, 4});
    d.MODECONTROLS();
    ASSERT_TRUE(d.control("PBSORT")->isEnabled());
    d.PBSORT();
    // The first note keeps 0004/503, the next two count on as 504 and 505 under the same number,
    // and the ordinary position moves to 0005. The error line is printed if the sort was refused
    // instead.
    EXPECT_EQ(keys(d.OLV()), (V{"02  0004/503", "02  0004/504", "02  0004/505", "02  0005/000"}))
        << d.control("ERRMSG")->caption();
}

TEST_F(Editor, SortRefusesOverflowAndCollision) {
    titles({"01", "0101", "02"});
    positions({{edPos("02", "0010")},
               {edPos("02", "0020")},
               {edPos("02", "0030")},
               {edPos("02", "9990")},
               {edPos("02", "9995")}});
    KXPROJEKTANGABEN p(in(GETKXSET()));
    // A step of 20 reaches both refusals: one block runs into a number outside the selection, the
    // other goes past the four digits of the mask.
    p._XSILVSTEPSIZE = 20;
    ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    LVDIALOG d(nullptr);
    selectTree(d, "02");
    // The keys of the whole table before sorting; a refused sort must leave this list exactly as
    // it was.
    const V before = keys(d.OLV());
    // Rows 1 and 2 would become 0010 and 0030, but 0030 belongs to the third row, which is not
    // selected.
    selectRows(d, {1, 2});
    d.MODECONTROLS();
    d.PBSORT();
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Positions-Nr. bereits vergeben.");
    EXPECT_EQ(keys(d.OLV()), before);
    // Rows 4 and 5 would become 9990 and 10010, more than the 9999 that fits into four digits.
    selectRows(d, {4, 5});
    d.MODECONTROLS();
    d.PBSORT();
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Maximale Positions-Nr. überschritten.");
    EXPECT_EQ(keys(d.OLV()), before);
}

TEST_F(Editor, SeekByOzOrText) {
    fixture();
    struct FakeSeek : RevisionLinks {
        std::vector<std::pair<std::string, bool>> calls;
        // Stands in for the search. It notes the text and the kind of search it was asked for and
        // moves the table to the hit, so the test sees what the window made of the input.
        bool LVSEEK(app::OXDBSERVER& table, gui::ComboBox*, const std::string& text, bool byOz,
                    std::uint32_t& record) override {
            calls.emplace_back(text, byOz);
            // By OZ: the first record whose OZ begins with it; by text: record 5.
            for (std::uint32_t r = 1; r <= table.lastRec(); ++r)
                if (table.goTo(r) && (byOz ? table.getString("OZ").rfind(text, 0) == 0 : r == 5)) {
                    record = r;
                    return true;
                }
            return false;
        }
    } fake;
    setRevisionLinks(&fake);
    {
        LVDIALOG d(nullptr);
        d.get<gui::ComboBox>("CBSEEK").setCaption("01.01.0030");
        d.PBSEEK();
        ASSERT_EQ(fake.calls.size(), 1u);
        EXPECT_TRUE(fake.calls[0].second);
        // No title was selected before the search, so the window has to switch tree and list to
        // the title of the record it found.
        EXPECT_EQ(d.CTITEL(), "0101");
        EXPECT_EQ(d.ILVREC(), 3u);
        d.get<gui::ComboBox>("CBSEEK").setCaption("Leuchte");
        d.PBSEEK();
        ASSERT_EQ(fake.calls.size(), 2u);
        // Text that is no number goes to the search unchanged, with the flag for a search by
        // number off.
        EXPECT_EQ(fake.calls[1], (std::pair<std::string, bool>{"Leuchte", false}));
        EXPECT_EQ(d.CTITEL(), "02");
        EXPECT_EQ(d.ILVREC(), 5u);
        // The message for a failed search must stay hidden after a hit.
        EXPECT_FALSE(d.control("SEEKMSG")->isVisible());
    }
    setRevisionLinks(nullptr);
}

// The report definitions of the master data cannot be opened: after the
// retry prompt's No there is no report dialog.
TEST_F(Editor, PrintWithoutReportTableOpensNoDialog) {
    fixture();
    bool opened = false;
    app::registerLaterDialog("KXREPORTDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        opened = true;
        return app::DialogOutcome{};
    });
    // This test writes no report table, so printing asks whether to try again; the queued No
    // answers that.
    gt::queueAnswer(gui::IDNO);
    {
        LVDIALOG d(nullptr);
        d.PBPRINT();
    }
    // The handler refers to a local variable and therefore has to be removed before the test ends.
    app::unregisterLaterDialog("KXREPORTDIALOG");
    EXPECT_FALSE(opened);
    // An answer still waiting would mean that the question never came up and the dialog stayed
    // away for another reason.
    EXPECT_EQ(gt::pendingAnswers(), 0);
}

TEST_F(Editor, PrintCommitsTablesAndPassesGroupTwo) {
    fixture();
    // An empty report table is enough to get past the opening step, so that printing reaches the
    // dialog.
    ASSERT_TRUE(kxrep_test::writeEmptyReportTable(app::masterDataDirectory()));
    std::vector<Value> got;
    std::uint32_t countOnDisk = 0;
    const std::string pos = posTable();
    app::registerLaterDialog("KXREPORTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        got = args;
        // Reads the file past the table object while the window is still open, so it sees just
        // what has reached the disk by the time the dialog starts.
        std::ifstream in(pos, std::ios::binary);
        unsigned char h[8] = {};
        in.read(reinterpret_cast<char*>(h), 8);
        // The DBF header stores the number of records from byte 4 on, lowest byte first. Two bytes
        // are enough for the few records here.
        countOnDisk = h[4] | (h[5] << 8);
        return app::DialogOutcome{};
    });
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRows(d, {1});
        // Copying and pasting one position makes a sixth record, which a header written before
        // printing has to include.
        d.PBCOPY();
        d.PBPASTE();
        d.PBPRINT();
    }
    app::unregisterLaterDialog("KXREPORTDIALOG");
    ASSERT_EQ(got.size(), 2u);
    const auto owner = got[0].objectAs<reports::KXREPORTOWNER>();
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner->OREPORTS());
    EXPECT_EQ(owner->OREPORTS()->_XSIRC, 0);
    EXPECT_TRUE(owner->OREVS());
    EXPECT_TRUE(owner->OOZMASKE());
    // The second argument selects the report group that the dialog starts with.
    EXPECT_EQ(got[1].numberOr(0), 2);
    EXPECT_EQ(countOnDisk, 6u);
}

// ---- renumbering dialog

std::string edBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream o;
    // Takes the bytes as they are, in binary mode, so that comparing two results notices a change
    // in a table's header as well as one in its rows.
    o << in.rdbuf();
    return o.str();
}

TEST_F(Editor, RenumberingDialogRowsAndChecks) {
    fixture();
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    KXPROJEKTANGABEN p;
    p._XSILVSTEPSIZE = 10;
    LVSORTDIALOG s(d, p);
    // The mask has two title levels, so rows 1 and 2 show. Row 5 belongs to the position number
    // and is there too, while levels 3 and 4 have no digits in this mask and stay hidden.
    for (const char* c : {"CBLEVEL1", "CBLEVEL2", "CBLEVEL5"}) EXPECT_TRUE(s.control(c)->isVisible()) << c;
    for (const char* c : {"CBLEVEL3", "SLESTART3", "CBLEVEL4", "SLESTEP4"})
        EXPECT_FALSE(s.control(c)->isVisible()) << c;
    // Start and step for positions both come from the step size of 10 in the settings object; a
    // title level starts at 1.
    EXPECT_EQ(s.get<gui::Edit>("SLESTART5").text(), "10");
    EXPECT_EQ(s.get<gui::Edit>("SLESTEP5").text(), "10");
    EXPECT_EQ(s.get<gui::Edit>("SLESTART1").text(), "1");
    // While no level is ticked there is nothing to do, so OK is off and the fields of the level
    // are locked. Ticking the level releases both.
    EXPECT_FALSE(s.control("PBOK")->isEnabled());
    EXPECT_FALSE(s.control("SLESTART1")->isEnabled());
    s.get<gui::CheckBox>("CBLEVEL1").press();
    EXPECT_TRUE(s.control("PBOK")->isEnabled());
    EXPECT_TRUE(s.control("SLESTART1")->isEnabled());
    // A title level has two digits, hence the range 1 to 99. The values cover both sides of it, an
    // empty field, a sign and a number with trailing text.
    for (const char* bad : {"0", "", "100", "-1", "1x"}) {
        s.get<gui::Edit>("SLESTART1").setText(bad);
        EXPECT_FALSE(s.CHECKINPUT()) << bad;
        EXPECT_EQ(s.control("ERRMSG")->caption(), "Ungültiger Startwert (1-99).") << bad;
        // The cursor goes to the field at fault, so the user can correct it straight away.
        EXPECT_EQ(s.window()->focusWidget(), s.control("SLESTART1")->widget()) << bad;
    }
    // 99 is the upper limit and still accepted, so the message that follows is about the step of 0
    // and not about the start.
    s.get<gui::Edit>("SLESTART1").setText("99");
    s.get<gui::Edit>("SLESTEP1").setText("0");
    EXPECT_FALSE(s.CHECKINPUT());
    EXPECT_EQ(s.control("ERRMSG")->caption(), "Ungültige Schrittweite (1-99).");
    EXPECT_EQ(s.window()->focusWidget(), s.control("SLESTEP1")->widget());
    s.get<gui::Edit>("SLESTEP1").setText("1");
    // Start 99 with step 1 passes, although a second title at the top would come to 100: the check
    // looks at the range of the fields.
    EXPECT_TRUE(s.CHECKINPUT());
    EXPECT_EQ(s.control("ERRMSG")->caption(), "");
    EXPECT_TRUE(s.savePng(editorPngDir() + "/LVSORTDIALOG.png"));
}

TEST_F(Editor, RenumberingTrialFailureChangesNothing) {
    fixture();
    quantities({{edPos("0101", "0010"), 2}, {edPos("0101", "0020"), 3}});
    const V files{posTable(), titleTable(), maTable(), in("3__KXNACHL.DBF")};
    std::vector<std::string> before;
    {
        LVDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        // The contents are taken after the window has opened, so the comparison is about what the
        // dialog does and not about what opening may write.
        for (const auto& f : files) before.push_back(edBytes(f));
        KXPROJEKTANGABEN p;
        LVSORTDIALOG s(d, p);
        s.get<gui::CheckBox>("CBLEVEL1").press();
        s.get<gui::CheckBox>("CBLEVEL5").press();
        // Title 0101 has four positions. Starting at 9990 with step 10, the second would be 10000
        // and no longer fits into four digits.
        s.get<gui::Edit>("SLESTART5").setText("9990");
        s.get<gui::Edit>("SLESTEP5").setText("10");
        s.PBOK();
        // The dialog stays open with a message, so the user can enter other values.
        EXPECT_FALSE(s.isEnded());
        EXPECT_NE(s.control("ERRMSG")->caption(), "");
        // Byte for byte, for all four tables: level 1 was ticked too and would fit, yet the title
        // numbers must not be written when the positions fail.
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(edBytes(files[i]), before[i]) << files[i];
    }
}

TEST_F(Editor, RenumberingRenumbersTitlesAndPositions) {
    fixture();
    quantities({{edPos("0101", "0020"), 3}, {edPos("02", "0010"), 4}});
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    gt::onDialog("LVSORTDIALOG", [](gui::Dialog& g) {
        auto& s = static_cast<LVSORTDIALOG&>(g);
        // Level 2 stays unticked. The top titles become 05 and 10, while the second level of 0101
        // keeps its 01 and only follows its parent to 0501.
        s.get<gui::CheckBox>("CBLEVEL1").press();
        s.get<gui::Edit>("SLESTART1").setText("5");
        s.get<gui::Edit>("SLESTEP1").setText("5");
        s.get<gui::CheckBox>("CBLEVEL5").press();
        s.get<gui::Edit>("SLESTART5").setText("1");
        s.get<gui::Edit>("SLESTEP5").setText("1");
        s.PBOK();
    });
    d.PBSORTLV();
    V ozs;
    for (const TITEL& t : d.OTITEL().ATITEL()) ozs.push_back(t.OZ);
    EXPECT_EQ(ozs, (V{"05", "0501", "10"}));
    // Counting starts again in each title: 0001 to 0004 under 0501 and 0001 under 10.
    EXPECT_EQ(keys(d.OLV()), (V{"05010001/000", "05010002/000", "05010003/000", "05010004/000", "10  0001/000"}));
    const auto sums = massenSums(d.OLV());
    // Quantities follow their positions: those of 0020, the second position under 0101, are now
    // found under 0002 of title 0501.
    EXPECT_EQ(sums.at("05010002/000"), 3);
    EXPECT_EQ(sums.at("10  0001/000"), 4);
    // The window moves to a title in the new numbering; the old numbers 01 and 02 no longer exist.
    EXPECT_EQ(d.CTITEL(), "05");
}

TEST(EditorSort, PosSortComparesKeyText) {
    auto item = [](const char* oz, const char* code, const char* upos) {
        gui::ListViewItem i;
        i.values["LV_OZ"] = std::string(oz);
        i.values["LV_LBUB"] = std::string(code);
        i.values["LV_UPOS"] = std::string(upos);
        return i;
    };
    // With equal OZ and code the sub-position decides, so 000 comes before 001.
    EXPECT_EQ(LVLV::POSSORT(item("0101", "", "000"), item("0101", "", "001")), -1);
    // The OZ outranks the sub-position: 0102 comes after 0101 although its sub-position is the
    // smaller one.
    EXPECT_EQ(LVLV::POSSORT(item("0102", "", "000"), item("0101", "", "001")), 1);
    EXPECT_EQ(LVLV::POSSORT(item("0101", "U", "000"), item("0101", "U", "000")), 0);
}

// ---- modes, editions and page events

// Pages that note what the window asks of them.
struct EdRecord {
    std::vector<std::string> calls;
    // Compares the whole entry, so the name of the page and, for a status, its text have to be
    // part of what is asked for.
    int count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};
// The pages belong to the window, but they write into one list owned by the test. That keeps the
// order of calls across pages visible, and it requires the record to outlive links and window.
struct EdRecordingLinks : EditorLinks {
    EdRecord& rec;
    explicit EdRecordingLinks(EdRecord& r) : rec(r) {}
    struct Page : LVTABPAGE {
        EdRecord& rec;
        std::string name;
        Page(EdRecord& r, std::string n) : rec(r), name(std::move(n)) {}
        void DISPLAYDATA() override { rec.calls.push_back(name + ".DISPLAYDATA"); }
        void PBLANGTEXT() override { rec.calls.push_back(name + ".PBLANGTEXT"); }
        void PBLANGTEXTVR() override { rec.calls.push_back(name + ".PBLANGTEXTVR"); }
        void setStatus(const std::string& s) override { rec.calls.push_back(name + ".status " + s); }
        void focusPositionField() override { rec.calls.push_back(name + ".focus"); }
    };
    struct Nachl : LVNACHLPAGE {
        EdRecord& rec;
        explicit Nachl(EdRecord& r) : rec(r) {}
        void REINIT() override { rec.calls.push_back("nachl.REINIT"); }
    };
    struct Nt : LVNTPAGE {
        EdRecord& rec;
        explicit Nt(EdRecord& r) : rec(r) {}
        void REINIT() override { rec.calls.push_back("nt.REINIT"); }
    };
    // The same page class serves for entering and for changing positions; the prefix "new" or
    // "change" tells in the record which of the two was called.
    std::unique_ptr<LVTABPAGE> makePositionPage(LVDIALOG&, bool add) override {
        return std::make_unique<Page>(rec, add ? "new" : "change");
    }
    std::unique_ptr<LVNACHLPAGE> makeDiscountPage(LVDIALOG&) override { return std::make_unique<Nachl>(rec); }
    std::unique_ptr<LVNTPAGE> makeSupplementPage(LVDIALOG&) override { return std::make_unique<Nt>(rec); }
};

// The tables an owner holds; the editor must leave them open.
struct EdTableOwner : LVTABLEOWNER {
    // Stays empty: the test owner has no list of revisions to offer.
    std::shared_ptr<ProjectRevisions> revs;
    std::shared_ptr<KXPROJEKTANGABEN> pa;
    std::shared_ptr<classification::OZMASKE> mask;
    std::shared_ptr<LVTITEL> titel;
    std::shared_ptr<LV> lv;
    std::shared_ptr<LVNACHL> nachl;
    std::shared_ptr<tender::MASSEN> massen;
    // The selection that the owner offers to the window. Both fields are empty until a test fills
    // them.
    std::string title;
    std::vector<int> rows;
    // The objects depend on one another, so the order is fixed: the mask comes from the settings,
    // the titles need the mask, the discounts need mask and titles, the positions need mask and
    // settings.
    EdTableOwner(const std::function<std::string(const std::string&)>& in, const std::string& dir) {
        pa = KXGETPA(nullptr, in(GETKXSET()));
        mask = std::make_shared<classification::OZMASKE>(pa->_XCOZMASKE);
        titel = std::make_shared<LVTITEL>(in("3__KXLVTITEL.DBF"), *mask);
        nachl = std::make_shared<LVNACHL>(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), *mask, *titel);
        lv = std::make_shared<LV>(in("3__KXLVPOS.DBF"), in("3__KXLVPOS.NTX"), *mask, *pa, false);
        massen = std::make_shared<tender::MASSEN>(in("3__KXMA.DBF"), dir, 3);
    }
    QWidget* ownerWindow() override { return nullptr; }
    std::shared_ptr<ProjectRevisions> OREVS() override { return revs; }
    std::shared_ptr<KXPROJEKTANGABEN> OPA() override { return pa; }
    std::shared_ptr<classification::OZMASKE> OOZMASKE() override { return mask; }
    std::shared_ptr<LVTITEL> OTITEL() override { return titel; }
    std::shared_ptr<LV> OLV() override { return lv; }
    std::shared_ptr<LVNACHL> ONACHL() override { return nachl; }
    std::shared_ptr<tender::MASSEN> OMASSEN() override { return massen; }
    std::string OTVTITEL() override { return title; }
    std::vector<int> OLVPOS() override { return rows; }
};

TEST_F(Editor, OwnerModeKeepsTheOwnersTables) {
    fixture();
    EdRecord rec;
    EdRecordingLinks links(rec);
    setEditorLinks(&links);
    EdTableOwner owner([this](const std::string& n) { return in(n); }, project.string());
    {
        // The third argument opens the window for entering a new position: it starts on the entry
        // page, which gets its status and the cursor.
        LVDIALOG d(nullptr, &owner, true);
        ASSERT_NE(d._XSIRC, -1);
        auto& tabs = d.get<gui::TabControl>("TABINPUT");
        EXPECT_EQ(tabs.currentPage(), "TABNEW");
        EXPECT_EQ(tabs.pageCount(), 3);  // no supplement page
        EXPECT_EQ(rec.count("new.status O"), 1);
        EXPECT_EQ(rec.count("new.focus"), 1);
        // Title 02 with row 1 is record 5, the last one in the table; nothing was remembered or
        // selected before.
        EXPECT_EQ(d.CTITEL(), "02");
        EXPECT_EQ(d.get<gui::ListView>("LVPOS").selectedItems(), (std::vector<int>{1}));
        // Structure and renumbering are off here, as they would change the tables underneath their
        // owner.
        EXPECT_FALSE(d.control("PBSTRUCT")->isEnabled());
        EXPECT_FALSE(d.control("PBSORTLV")->isEnabled());
        d.CLEANUP();
    }
    {
        // Taking over the owner's selection.
        owner.title = "0101";
        owner.rows = {3};
        // With the fourth argument the window takes title and rows from the owner. Row 3 under
        // 0101 is record 3.
        LVDIALOG d(nullptr, &owner, false, true);
        EXPECT_EQ(d.CTITEL(), "0101");
        EXPECT_EQ(d.ILVREC(), 3u);
        d.CLEANUP();
    }
    setEditorLinks(nullptr);
    // Still the owner's: open, readable, held.
    app::OXDBSERVER& db = *owner.lv->ODB();
    // Reading after both windows have closed shows that the owner's table object was not closed
    // with them.
    EXPECT_TRUE(db.goTo(2));
    EXPECT_EQ(db.getString("OZ", true), common::rtrimSpaces(edPos("0101", "0020")));
    dbf::Table other;
    // The exclusive open has to fail because the owner still holds the table.
    EXPECT_FALSE(other.open(posTable(), dbf::Share::Exclusive));
    // CLEANUP ran twice, but a window on an owner's tables must not overwrite the remembered
    // position of the stand-alone editor.
    EXPECT_EQ(editordefaults::get("LVNAV_3_LASTREC", Value(0)).numberOr(0), 0);
}

TEST_F(Editor, EditionAndCadSideHideCommands) {
    fixture();
    app::OYSETUP* app = app::appObject();
    ASSERT_NE(app, nullptr);
    // One row per setting: the standard edition shows everything, the English one has neither
    // clause nodes nor the Word print, and the run inside the CAD process has the clauses but no
    // print button.
    struct Case {
        bool uk, ole;
        bool clauses, print, printWord;
    } cases[] = {
        {false, false, true, true, true}, {true, false, false, true, false}, {false, true, true, false, false}};
    for (const Case& c : cases) {
        // The flags belong to the application object and not to the window. They are set before
        // the window is built and put back after the loop, since other tests use the same object.
        app->_XLUK = c.uk;
        app->_XLOLEINPROCESS = c.ole;
        // The English edition keeps its settings in a table of its own.
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        settings("1122PPPPI");
        {
            LVDIALOG d(nullptr);
            const V top = treeItems(d);
            EXPECT_EQ(std::find(top.begin(), top.end(), "V1") != top.end(), c.clauses) << c.uk << c.ole;
            EXPECT_EQ(d.control("PBPRINT")->isVisible(), c.print) << c.uk << c.ole;
            EXPECT_EQ(d.control("PBPRINTW")->isVisible(), c.printWord) << c.uk << c.ole;
            // Enabling shows nothing that was hidden.
            selectRows(d, {1});
            d.MODECONTROLS();
            EXPECT_EQ(d.control("PBPRINTW")->isVisible(), c.printWord);
        }
    }
    app->_XLUK = false;
    app->_XLOLEINPROCESS = false;
}

TEST_F(Editor, DoubleClickAndTabChange) {
    fixture();
    EdRecord rec;
    EdRecordingLinks links(rec);
    setEditorLinks(&links);
    {
        LVDIALOG d(nullptr);
        auto& tabs = d.get<gui::TabControl>("TABINPUT");
        selectTree(d, "0101");
        selectRows(d, {1, 2});
        // A double click with two selected rows is ambiguous and must not open the long text.
        d.DOUBLECLICK();
        EXPECT_EQ(rec.count("change.PBLANGTEXT"), 0);
        selectRows(d, {2});
        // Starts from the entry page on purpose: the double click has to switch back to the change
        // page, show the position there and open its long text, in that order.
        tabs.selectPage("TABNEW");
        rec.calls.clear();
        d.DOUBLECLICK();
        EXPECT_EQ(tabs.currentPage(), "TABEDIT");
        EXPECT_EQ(rec.calls, (V{"change.DISPLAYDATA", "change.PBLANGTEXT"}));
        // Tab changes: the supplement page refills, the entry page shows the selection.
        rec.calls.clear();
        tabs.selectPage("TABNT");
        // The test reports each page change itself after selecting the page. The discount page at
        // the end adds no entry to the record.
        d.TABSELECT();
        tabs.selectPage("TABNEW");
        d.TABSELECT();
        tabs.selectPage("TABNACHL");
        d.TABSELECT();
        EXPECT_EQ(rec.calls, (V{"nt.REINIT", "new.DISPLAYDATA"}));
    }
    setEditorLinks(nullptr);
}

TEST_F(Editor, StructureOkRefreshesTreeAndDiscounts) {
    fixture();
    EdRecord rec;
    EdRecordingLinks links(rec);
    setEditorLinks(&links);
    {
        LVDIALOG d(nullptr);
        // Drops what the pages were asked for while the window was opening, so the count below is
        // about the structure dialog.
        rec.calls.clear();
        gt::onDialog("LVSTRUKTDIALOG", [](gui::Dialog& s) {
            auto& st = static_cast<LVSTRUKTDIALOG&>(s);
            st.OTITEL().INSERTTITEL("03", "Neu", "");
            // The dialog hands back the title it ended on; after the result 0 the window selects
            // that title in the refreshed tree.
            st._XCOZ = "03";
            s.endDialog(0);
        });
        d.PBSTRUCT();
        EXPECT_TRUE(d.get<gui::TreeView>("TVTITEL").hasItem("03"));
        EXPECT_EQ(d.CTITEL(), "03");
        // The discounts hang on the titles, so the discount page has to reload, and once is
        // enough.
        EXPECT_EQ(rec.count("nachl.REINIT"), 1);
    }
    setEditorLinks(nullptr);
}

TEST_F(Editor, PasteBeforeTheSelectedPosition) {
    fixture();
    quantities({{edPos("0101", "0020"), 3}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRows(d, {4});
    d.PBCOPY();
    // Without this tick a pasted position goes behind the selected one, as in the other paste
    // tests.
    d.get<gui::CheckBox>("CBINSERTBEFORE").setChecked(true);
    selectRows(d, {2});
    ASSERT_TRUE(d.control("PBPASTE")->isEnabled());
    d.PBPASTE();
    // The copy of 40 comes in before 20; 20 and what follows move on, the quantities with them.
    EXPECT_EQ(keys(d.OLV()),
              (V{"01010010/000", "01010020/000", "01010030/000", "01010040/000", "01010050/000", "02  0010/000"}));
    app::OXDBSERVER& db = *d.OLV().ODB();
    // The copy sorts second but was appended last, so the last record shows which number it was
    // given.
    ASSERT_TRUE(db.goTo(db.lastRec()));
    EXPECT_EQ(db.getString("OZ", true), "01010020");
    // The quantity 3 moved with the old 0020 to 0030, and the copy now at 0020 has none.
    EXPECT_EQ(massenSums(d.OLV()), (std::map<std::string, double>{{"01010030/000", 3}}));
}

// A source project with revision 1 for the copy from another project.
struct EdCopySource {
    std::string dir;
    // Uses EXPECT and plain calls, because the ASSERT macros return from the function and cannot
    // be used in a constructor. The exclusive table object ends with the constructor, so the
    // editor can open the files later.
    EdCopySource(const stdfs::path& projects, const std::string& mask) {
        dir = (projects / "P2").string();
        stdfs::create_directories(dir);
        const std::string set = (stdfs::path(dir) / GETKXSET()).string();
        CHECK_KXSET(set);
        KXPROJEKTANGABEN p(set);
        p._XCOZMASKE = mask;
        p._XCCURBASE = "EUR";
        p._XSILVSTEPSIZE = 10;
        EXPECT_TRUE(p.SAVE2DB(set));
        const std::string pos = (stdfs::path(dir) / "1__KXLVPOS.DBF").string();
        CHECKKXLVPOS(pos);
        CHECKKXLVTITEL((stdfs::path(dir) / "1__KXLVTITEL.DBF").string());
        dbf::Table t;
        t.open(pos, dbf::Share::Exclusive);
        // Number, kind and short text of records 1 to 3. The middle one is a note of kind "H",
        // which the numbering in the tests treats differently from the other two.
        const char* rows[][3] = {{"0107", "N", "Kabel"}, {"0112", "H", "Hinweis"}, {"0130", "N", "Leuchte"}};
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", std::string("0101") + r[0] + " "));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", r[1]));
            EXPECT_TRUE(t.putString("KURZTEXT", r[2]));
            EXPECT_TRUE(t.putNumber("MENGE", 4));
            EXPECT_TRUE(t.putNumber("EP", 2.5));
        }
        // The index uses the key expression of LV itself, so the order matches what the editor
        // expects when it opens the table.
        t.createIndex((stdfs::path(dir) / "1__KXLVPOS.NTX").string(), LV::keyExpression());
    }
};

TEST_F(Editor, CopyFromAnotherProject) {
    fixture();
    EdCopySource source(projects, "1122PPPPI");
    struct Chooser : RevisionLinks {
        std::string dir;
        int result = 0, calls = 0;
        // Stands in for the choice of project and revision: checks what the editor asks for, then
        // returns the prepared project with revision 1. The result 0 goes on, 2 stands for cancel.
        int PNCOPYREVDIALOG(QWidget*, const std::string&, const std::string&, int mode,
                            const std::vector<std::string>& files, std::string& chosenDir,
                            std::vector<int>& chosen) override {
            ++calls;
            EXPECT_EQ(mode, 3);
            EXPECT_EQ(files, (V{"KXREVS.DBF"}));
            chosenDir = dir;
            chosen = {1};
            return result;
        }
    } chooser;
    chooser.dir = source.dir;
    setRevisionLinks(&chooser);
    std::string pickedFrom;
    app::registerLaterDialog("KXLVPICKMULTIDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        app::DialogOutcome out;
        // The editor publishes the opened source through browserObjects() while the pick dialog
        // runs; the path shows that it is the table of revision 1 and not its own.
        LV& src = *tender::browserObjects().OLV;
        pickedFrom = src.ODB()->path();
        Value::Array records;
        for (std::uint32_t r : {1u, 2u, 3u}) {
            src.ODB()->goTo(r);
            Value::Array rec;
            // The clipboard holds a record as a list of pairs of value and field name, so the
            // pairs from DBF2ARRAY are packed into nested arrays.
            for (const auto& [v, name] : data::DBF2ARRAY(*src.ODB()))
                rec.push_back(Value(Value::Array{v, Value(name)}));
            records.push_back(Value(rec));
        }
        out.status = 0;
        out.results["_XACLIPBOARD"] = Value(records);
        return out;
    });
    gt::onDialog("LVCOPYOPTIONSDIALOG", [](gui::Dialog& g) {
        // Switching prices off sets EP of the copied lines to 0 instead of the 2.5 in the source;
        // the quantity of 4 stays.
        g.get<gui::CheckBox>("CBCOPYPREISE").setChecked(false);
        g.get<gui::Button>("PBOK").press();
    });
    {
        LVDIALOG d(nullptr);
        // Set beforehand so that the check below shows the copy clearing it; lines from another
        // project are never a move.
        d.cutFlag = true;
        d.PBCOPYPROJECT();
        EXPECT_NE(pickedFrom.find("1__KXLVPOS.DBF"), std::string::npos);
        ASSERT_EQ(d.clipboardKeys.size(), 3u);
        EXPECT_FALSE(d.cutFlag);
        // Position lines count up by the step; the note keeps the number before it.
        const V ozs{d.clipboardKeys[0][0], d.clipboardKeys[1][0], d.clipboardKeys[2][0]};
        EXPECT_EQ(ozs, (V{d.OOZMASKE().BUILDOZ("", 10, ""), d.OOZMASKE().BUILDOZ("", 10, ""),
                          d.OOZMASKE().BUILDOZ("", 20, "")}));
        EXPECT_EQ(data::GETARRAYFIELDVAL(d.clipboardRecords[0], "EP").numberOr(-1), 0);
        EXPECT_EQ(data::GETARRAYFIELDVAL(d.clipboardRecords[0], "MENGE").numberOr(0), 4);
        // The folder of the source is kept as the suggestion for the next copy.
        EXPECT_EQ(editordefaults::get("LV_COPYPROJECT", Value("")).textOr(), source.dir);
        // A cancelled chooser leaves the clipboard.
        chooser.result = 2;
        d.PBCOPYPROJECT();
        EXPECT_EQ(d.clipboardKeys.size(), 3u);
    }
    app::unregisterLaterDialog("KXLVPICKMULTIDIALOG");
    setRevisionLinks(nullptr);
}

// The editor holds its own revision's tables: a copy from that revision is
// served from them, without a second opening that would be refused.
TEST_F(Editor, CopyFromTheEditorsOwnRevision) {
    fixture();
    struct Chooser : RevisionLinks {
        std::string dir;
        int revision = 0;
        int PNCOPYREVDIALOG(QWidget*, const std::string&, const std::string&, int, const std::vector<std::string>&,
                            std::string& chosenDir, std::vector<int>& chosen) override {
            chosenDir = dir;
            chosen = {revision};
            return 0;
        }
    } chooser;
    // The trailing slash makes the text differ from the plain project path; the folder must still
    // be recognised as the editor's own.
    chooser.dir = project.string() + "/";
    setRevisionLinks(&chooser);
    const LV* served = nullptr;
    app::registerLaterDialog("KXLVPICKMULTIDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        app::DialogOutcome out;
        LV& src = *tender::browserObjects().OLV;
        served = &src;
        // Record 2 has the quantity 3, which the check on the clipboard looks for.
        src.ODB()->goTo(2);
        Value::Array rec;
        for (const auto& [v, name] : data::DBF2ARRAY(*src.ODB())) rec.push_back(Value(Value::Array{v, Value(name)}));
        out.status = 0;
        out.results["_XACLIPBOARD"] = Value(Value::Array{Value(rec)});
        return out;
    });
    gt::onDialog("LVCOPYOPTIONSDIALOG", [](gui::Dialog& g) { g.get<gui::Button>("PBOK").press(); });
    {
        LVDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        chooser.revision = d.revision();
        d.PBCOPYPROJECT();
        // Compares addresses: the pick dialog was given the editor's own table object, not a
        // second one on the same file.
        EXPECT_EQ(served, &d.OLV());
        ASSERT_EQ(d.clipboardRecords.size(), 1u);
        EXPECT_EQ(data::GETARRAYFIELDVAL(d.clipboardRecords[0], "MENGE").numberOr(0), 3);
        // A refused second opening would have brought up a message.
        EXPECT_TRUE(gt::shownBoxes().empty());
    }
    app::unregisterLaterDialog("KXLVPICKMULTIDIALOG");
    setRevisionLinks(nullptr);
}

TEST_F(Editor, CopyFromAnotherProjectRefusesNumbersBeyondTheMask) {
    // The target has two digits for the position number while the source keeps four. With the step
    // of 60 the first line gets 60, and the second would get 120, beyond 99.
    settings("1122PPI");
    KXPROJEKTANGABEN p(in(GETKXSET()));
    p._XSILVSTEPSIZE = 60;
    ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    EdCopySource source(projects, "1122PPPPI");
    struct Chooser : RevisionLinks {
        std::string dir;
        int PNCOPYREVDIALOG(QWidget*, const std::string&, const std::string&, int, const std::vector<std::string>&,
                            std::string& chosenDir, std::vector<int>& chosen) override {
            chosenDir = dir;
            chosen = {1};
            return 0;
        }
    } chooser;
    chooser.dir = source.dir;
    setRevisionLinks(&chooser);
    app::registerLaterDialog("KXLVPICKMULTIDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        app::DialogOutcome out;
        LV& src = *tender::browserObjects().OLV;
        Value::Array records;
        // The note in record 2 is left out because it would not count up; two ordinary lines are
        // enough to pass the limit.
        for (std::uint32_t r : {1u, 3u}) {
            src.ODB()->goTo(r);
            Value::Array rec;
            for (const auto& [v, name] : data::DBF2ARRAY(*src.ODB()))
                rec.push_back(Value(Value::Array{v, Value(name)}));
            records.push_back(Value(rec));
        }
        out.status = 0;
        out.results["_XACLIPBOARD"] = Value(records);
        return out;
    });
    {
        LVDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        d.PBCOPYPROJECT();
        // The refusal is complete: the first line would still have fitted, but no part of the copy
        // stays on the clipboard.
        EXPECT_TRUE(d.clipboardKeys.empty());
        EXPECT_TRUE(d.clipboardRecords.empty());
        EXPECT_EQ(d.control("ERRMSG")->caption(), "Maximale Positions-Nr. überschritten.");
    }
    app::unregisterLaterDialog("KXLVPICKMULTIDIALOG");
    setRevisionLinks(nullptr);
}

// The Word print: the job on the editor's tables goes to the options
// dialog; only after OK with discounts on does the discount choice open, on
// the editor's discount table, and its filter goes into the job. A layout
// that cannot print leaves its reason in the error line.
TEST_F(Editor, WordPrintHandsTheJobToTheOptionsAndTheDiscountChoice) {
    fixture();
    installWordPrintLinks();
    LVDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    std::vector<std::vector<Value>> optionCalls, pickCalls;
    std::shared_ptr<LVP> job;
    app::DialogOutcome options;
    app::DialogOutcome pick;
    app::registerLaterDialog("LVPDIALOG", [&](app::WindowHandle, const std::vector<Value>& a) {
        optionCalls.push_back(a);
        // The second argument is the print job. Keeping the shared pointer lets the test look at
        // the job after PBPRINTW has returned.
        job = a.size() > 1 ? a[1].objectAs<LVP>() : nullptr;
        if (job && options.status == 0) {
            // Does what the user would do in the dialog: switches the discounts on and names a
            // format file that does not exist, so the print stops after the discount choice.
            job->_XLOPTIONNACHL = true;
            job->_XCOPTIONOYWFILE = in("fehlt.OYW");
        }
        return options;
    });
    app::registerLaterDialog("PICKDMNACHLDIALOG", [&](app::WindowHandle, const std::vector<Value>& a) {
        pickCalls.push_back(a);
        return pick;
    });

    // Cancelled options: nothing more.
    options.status = 2;
    d.PBPRINTW();
    ASSERT_EQ(optionCalls.size(), 1u);
    ASSERT_EQ(optionCalls[0].size(), 2u);
    EXPECT_TRUE(optionCalls[0][0].isNil());
    ASSERT_TRUE(job);
    // Compares addresses, so the job has to work on the editor's own objects and not on copies
    // read from disk.
    EXPECT_EQ(&job->_XONACHL, &d.ONACHL());
    EXPECT_EQ(&job->_XOLV, &d.OLV());
    EXPECT_FALSE(job->_XLBIETERMODE);
    EXPECT_TRUE(pickCalls.empty());

    options.status = 0;
    pick.status = 0;
    // The choice returns plain numbers; the job's filter holds them as unsigned integers, 7 and 9.
    pick.results["_XAFILTER"] = Value(Value::Array{Value(7.0), Value(9.0)});
    d.PBPRINTW();
    ASSERT_EQ(pickCalls.size(), 1u);
    const auto source = pickCalls[0].at(0).objectAs<reports::KXREPORTOWNER>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->ONACHL().get(), &d.ONACHL());
    EXPECT_EQ(source->OPA().get(), &d.OPA());
    EXPECT_EQ(job->_XANACHLFILTER, (std::vector<std::uint32_t>{7, 9}));
    // Only the start of the message is compared, since what follows it may vary. The message
    // belongs to the editor's error line and not to a box.
    EXPECT_EQ(d.errorLine()->caption().rfind("Fehlerhafte Format-Datei: ", 0), 0u) << d.errorLine()->caption();

    // Nothing to choose: the job keeps its empty filter.
    pick = app::DialogOutcome{};
    // A status of -1 from the choice is not a cancel of the filter kept from before: the new job
    // must not take over 7 and 9.
    pick.status = -1;
    d.PBPRINTW();
    EXPECT_EQ(pickCalls.size(), 2u);
    EXPECT_TRUE(job->_XANACHLFILTER.empty());
    app::unregisterLaterDialog("LVPDIALOG");
    app::unregisterLaterDialog("PICKDMNACHLDIALOG");
}

}  // namespace
