// The cable page's cable list, the cable properties dialog and the ends of
// the selected cable, on the cable manager window's fixture: line 0104 with
// eight chained cables H1-H2 ... H8-H9, line 0105 empty, line 0106 with
// number 0007 in the other drawing only, line 0107 for the picks.
#include "cables/tests/cmwindowfixture.h"

#include <QApplication>

#include <algorithm>
#include <map>
#include <string>

#include "cables/dialogs/oxcmcablepropsdialog.h"
#include "cables/oxcmcable.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/fs/fault.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMCABLEPROPSDIALOG;
using tamo::cables::OXCMDIALOG;

namespace {

// One cable row as lineRows() writes it and cablesOf() reads it back. The defaults are the
// catalogue's first type and dimension with a count of 1, so a test names what it cares about and
// nothing more.
struct ClRow {
    std::string knr, sortnr, from, to, art = "NYM-J", dim = "3x1,5", va;
    int anzahl = 1;
    std::string extras;  // the extra cables' memo
};
// Covers the part that differs from row to row: number, sort number and the two ends.
ClRow clRow(std::string knr, std::string sortnr, std::string from, std::string to) {
    ClRow r;
    r.knr = std::move(knr);
    r.sortnr = std::move(sortnr);
    r.from = std::move(from);
    r.to = std::move(to);
    return r;
}

class CableList : public CableManager {
protected:
    // Works on the finished base project: the commands, the system INI, the table layout and the
    // catalogues are completed first, and the cable rows come last because they use the columns
    // added by the structure check.
    void SetUp() override {
        CableManager::SetUp();
        cables::installCableListCommands();
        // System 001 hands the CAD side a key with its picks.
        std::string systems = kCmSystems;
        const std::string line2 = "LEVEL2Descr=Stromkreis\r\nLEVEL2ClassID=22\r\n";
        // The searched text occurs in system 001 only, since system 002 calls its second level
        // Linie. If the wording in kCmSystems changes, find() gives npos and replace() throws, so
        // the two have to be changed together.
        systems.replace(systems.find(line2), line2.size(),
                        line2 + "APPDATACOUNT=1\r\nAPPDATA1KEY=OXCM_APPKEY\r\nAPPDATA1VAL=CMPICK\r\n");
        writeMasterIni("OXCM.INI", systems);
        // The INI was already written once by the base class, so values of the old version could
        // still be in the cache.
        profile::clearCache();
        // The cable table as the project check leaves it: with counts and extra cables.
        ASSERT_EQ(data::CHECKDBFSTRUCTURE(project() + "/CMDATA.DBF", data::layouts::cmdataWanted()), 1);
        catalogue();
        methods();
        structure(
            {{"0010104", "Lang"}, {"0010105", "Leer"}, {"0010106", "Fern"}, {"0010107", "Pick"}, {"0010108", "Viele"}});
        std::vector<ClRow> eight;
        // Each cable starts where the one before it ends: 0001 is H1-H2, 0002 is H2-H3, up to 0008
        // as H8-H9. Number and sort number are equal at the start, which makes a later shift in
        // either easy to see.
        for (int i = 1; i <= 8; ++i)
            eight.push_back(clRow(tamo::common::LEAD0(i, 4), tamo::common::LEAD0(i, 4), "H" + std::to_string(i),
                                  "H" + std::to_string(i + 1)));
        lineRows("0104", eight);
        // The row belongs to the other drawing, so the line looks empty here although its number
        // 0007 is taken.
        lineRows("0106", {clRow("0007", "0001", "F1", "F2")}, "IN-0002");
    }
    // Commands and the dialog handler are registered outside the fixture object and would carry
    // over into the next test. They go before the base class takes the project down.
    void TearDown() override {
        for (const char* b : {"PBCNEW", "PBCEDIT", "PBCDEL", "PBCLFROM", "PBCLTO", "PBCLLINE", "PBCLINSERT", "PBCLDEL"})
            OXCMDIALOG::setCommand(b, nullptr);
        gui::test::removeDialogHandler("OXCMCABLEPROPSDIALOG");
        CableManager::TearDown();
    }

    // Types NYM-J (3x1,5 and 5x1,5) and NYY-J (3x2,5 and 5x2,5).
    void catalogue() {
        // Adds to the row NYM-J 3x1,5 that the base class wrote. Rows with the same number and
        // type form one catalogue entry, so the four rows give two types with two dimensions each.
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CABLE.DBF", dbf::Share::Exclusive));
        for (const auto& [nr, art, dim] : std::vector<std::tuple<int, std::string, std::string>>{
                 {1, "NYM-J", "5x1,5"}, {2, "NYY-J", "3x2,5"}, {2, "NYY-J", "5x2,5"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("KABEL_NR", nr));
            EXPECT_TRUE(t.putString("KABEL_ART", art));
            EXPECT_TRUE(t.putString("KABEL_DIM", dim));
            EXPECT_TRUE(t.commit());
        }
    }
    // Writes the two methods E and K without setting a height. Tests address them by position in a
    // list box, where an entry for no method comes first: E is item 2 and K is item 3.
    void methods() {
        dbf::Table t;
        ASSERT_TRUE(
            t.create(project() + "/ITYPES.DBF",
                     {{"VACODE", 'C', 3, 0}, {"VADESCR", 'C', 35, 0}, {"USEHEIGHT", 'L', 1, 0}, {"HEIGHT", 'N', 6, 2}},
                     dbf::Share::Exclusive));
        for (const auto& [code, descr] :
             std::vector<std::pair<std::string, std::string>>{{"E", "Unterputz"}, {"K", "Kanal"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("VACODE", code));
            EXPECT_TRUE(t.putString("VADESCR", descr));
            EXPECT_TRUE(t.commit());
        }
    }
    void lineRows(const std::string& line, const std::vector<ClRow>& rows, const std::string& dwg = "IN-0001") {
        {
            // The inner block ends the table before the index files are deleted below; they would
            // otherwise be out of step with the appended rows.
            dbf::Table t;
            ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
            for (const auto& r : rows) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("DWG", dwg));
                EXPECT_TRUE(t.putString("SYSNR", "001"));
                EXPECT_TRUE(t.putString("LINENR", line));
                EXPECT_TRUE(t.putString("KNR", r.knr));
                EXPECT_TRUE(t.putString("SORTNR", r.sortnr));
                EXPECT_TRUE(t.putString("HFROM", r.from));
                EXPECT_TRUE(t.putString("HTO", r.to));
                EXPECT_TRUE(t.putString("KABEL_ART", r.art));
                EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
                EXPECT_TRUE(t.putString("VA", r.va));
                EXPECT_TRUE(t.putNumber("ANZAHL", r.anzahl));
                EXPECT_TRUE(t.commit());
            }
        }
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
    // The stored cables of a line in this drawing, by sort number.
    std::vector<ClRow> cablesOf(const std::string& line) {
        // Reads the file anew instead of asking the window, so a test can compare the two. Rows of
        // other drawings and deleted records are left out.
        std::vector<ClRow> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted() || t.getString("DWG", true) != "IN-0001" || t.getString("LINENR", true) != line) continue;
            ClRow r = clRow(t.getString("KNR", true), t.getString("SORTNR", true), t.getString("HFROM", true),
                            t.getString("HTO", true));
            r.art = t.getString("KABEL_ART", true);
            r.dim = t.getString("KABEL_DIM", true);
            r.va = t.getString("VA", true);
            r.anzahl = static_cast<int>(t.getNumber("ANZAHL"));
            r.extras = t.getMemo("ZUSKAB");
            out.push_back(r);
        }
        // Sort numbers are padded with zeros to four places, so comparing them as text gives the
        // numeric order. The sort is stable, so rows with equal sort numbers stay in file order.
        std::stable_sort(out.begin(), out.end(), [](const ClRow& a, const ClRow& b) { return a.sortnr < b.sortnr; });
        return out;
    }
    // Turns rows into "from-to" texts, which makes a whole chain comparable in one line. A cable
    // without ends reads "-".
    static std::vector<std::string> spans(const std::vector<ClRow>& rows) {
        std::vector<std::string> out;
        out.reserve(rows.size());
        for (const auto& r : rows) out.push_back(r.from + "-" + r.to);
        return out;
    }

    // The list belongs to the window's page and not to the window itself, hence the way over
    // page().
    static app::OXLV& lvc(OXCMDIALOG& d) { return d.page().get<app::OXLV>("LVC"); }
    // The user's selection of rows in the cable list.
    static void select(OXCMDIALOG& d, const std::vector<int>& rows) {
        // Selecting rows changes the list alone. SETSELECTEDC() then takes the selection over into
        // _XASELC and MODECONTROLS() sets the buttons by it; without these two a press would act
        // on the former selection.
        lvc(d).deselectAll();
        for (int r : rows) lvc(d).selectItem(r, true);
        d.SETSELECTEDC();
        d.MODECONTROLS();
    }
    // The numbers of the list's rows in order.
    static std::vector<std::string> listed(OXCMDIALOG& d) {
        // Rows count from 1. The numbers are taken from the cable objects behind the rows, not
        // from the displayed text.
        std::vector<std::string> out;
        for (int no = 1; no <= lvc(d).itemCount(); ++no)
            out.push_back(tamo::common::trimSpaces(OXCMDIALOG::cableOf(*lvc(d).itemRef(no))->_XCKNR));
        return out;
    }
    // The counterpart of spans() on the window's side. When both agree, the objects in memory
    // match the rows in the file.
    static std::vector<std::string> listedSpans(OXCMDIALOG& d) {
        std::vector<std::string> out;
        for (int no = 1; no <= lvc(d).itemCount(); ++no) {
            const auto c = OXCMDIALOG::cableOf(*lvc(d).itemRef(no));
            out.push_back(tamo::common::trimSpaces(c->_XCHFROM) + "-" + tamo::common::trimSpaces(c->_XCHTO));
        }
        return out;
    }
    // The properties dialog answers OK (after `edit`) or Cancel.
    void answerProps(bool ok, const std::function<void(OXCMCABLEPROPSDIALOG&)>& edit = nullptr) {
        // The handler stays registered until it is replaced or removed, so one call serves each
        // later opening of the dialog. It keeps its own copies of ok and edit, because it runs
        // after this function has returned. The edit comes before the button, while the dialog is
        // still open.
        gui::test::onDialog("OXCMCABLEPROPSDIALOG", [ok, edit](gui::Dialog& dlg) {
            auto& p = dynamic_cast<OXCMCABLEPROPSDIALOG&>(dlg);
            if (edit) edit(p);
            if (ok)
                p.PBOK();
            else
                p.PBCANCEL();
        });
    }
    // The CAD side's answer to a pick.
    static void answerPick(OXCMDIALOG& d, const std::string& status, const std::vector<std::string>& handles,
                           void (OXCMDIALOG::*callback)()) {
        // The answer has to be in place before the callback runs, since the callback is what reads
        // it. The callback is passed as a member pointer, so one helper serves the different pick
        // buttons.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(status, handles));
        (d.*callback)();
    }
};

// ---- the cable list ---------------------------------------------------------------------------------

TEST_F(CableList, TreeSelectionListsTheLineWithItsLastCableSelected) {
    // No row was asked for, so the last one is chosen: row 8 of 8. The ends list below follows
    // that one cable.
    auto d = openOn("0104");
    EXPECT_EQ(listed(*d), (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008"}));
    ASSERT_EQ(d->_XASELC.size(), 1u);
    EXPECT_EQ(d->ITEMINDEX(d->_XASELC[0]), 8);
    // Its two ends are listed.
    EXPECT_EQ(d->page().get<gui::ListView>("LVCL").itemCount(), 2);
    // A row asked for is the only one selected.
    EXPECT_TRUE(d->DISPLAYC(3));
    EXPECT_EQ(lvc(*d).selectedItems(), std::vector<int>{3});
    // No line: nothing listed.
    tree(*d).selectItem("01");
    // 01 is the board above the lines, so there is no line to show. DISPLAYC() then answers false
    // even for a row number that was good a moment ago.
    d->TREEVIEWSELECTIONCHANGED();
    EXPECT_FALSE(d->DISPLAYC(3));
    EXPECT_EQ(lvc(*d).itemCount(), 0);
    EXPECT_TRUE(d->_XASELC.empty());
    EXPECT_EQ(d->page().get<gui::ListView>("LVCL").itemCount(), 0);
}

TEST_F(CableList, NewCableGoesWhereThePasteIndexSays) {
    // The paste index is the number of rows that stay in front of the new one. The new cable
    // therefore ends up in row index + 1.
    struct Case {
        const char* what;
        std::vector<int> rows;
        bool before;
        int index;  // -1: the number of rows
    };
    // With rows 3 and 5 selected, "after" counts from the last of them and gives 5, "before"
    // counts from the first and gives 2. Without a selection the new cable goes to the end or to
    // the front.
    for (const auto& c : {Case{"none, after", {}, false, -1}, Case{"none, before", {}, true, 0},
                          Case{"3 and 5, after", {3, 5}, false, 5}, Case{"3 and 5, before", {3, 5}, true, 2}}) {
        SCOPED_TRACE(c.what);
        auto d = openOn("0104");
        select(*d, c.rows);
        d->page().get<gui::Button>("CBINSERTBEFORE").setChecked(c.before);
        // Read again in each round, because the project is not rebuilt between the cases and the
        // line grows by one cable each time.
        const int count = lvc(*d).itemCount();
        const int n = d->GETPASTEINDEX(d->_XASELC, c.before, lvc(*d));
        EXPECT_EQ(n, c.index < 0 ? count : c.index);
        // Asked for before the press, so the test knows which number to look for. Asking does not
        // use the number up: the new cable gets the same one.
        const std::string next = d->engine()->GETNEXTKABELNR("001", "0104");
        answerProps(true);
        d->page().press("PBCNEW");
        ASSERT_EQ(lvc(*d).itemCount(), count + 1);
        EXPECT_EQ(listed(*d)[static_cast<std::size_t>(n)], next);
        EXPECT_EQ(lvc(*d).selectedItems(), std::vector<int>{n + 1});
        ASSERT_EQ(d->_XASELC.size(), 1u);
        // Every stored cable's sort number is its row.
        const auto rows = cablesOf("0104");
        const auto order = listed(*d);
        ASSERT_EQ(rows.size(), order.size());
        // Putting a cable in the middle shifts the ones behind it, so their sort numbers have to
        // be written again. Gaps or doubles would show here, as row i must hold i + 1.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].sortnr, tamo::common::LEAD0(static_cast<long long>(i) + 1, 4));
            EXPECT_EQ(rows[i].knr, order[i]);
        }
        // The line is marked as holding cables here.
        EXPECT_EQ(tree(*d).item("0104")->stateImage, 2);
    }
}

TEST_F(CableList, NumbersAreDrawnOverAllDrawingsAndCancelKeepsThemFree) {
    struct Case {
        const char* line;
        const char* number;
    };
    for (const auto& c : {Case{"0105", "0001"}, Case{"0106", "0008"}}) {
        SCOPED_TRACE(c.line);
        auto d = openOn(c.line);
        std::string proposed;
        // Notes the proposed number and cancels. The handler holds a reference to a local
        // variable, and the call of answerProps() below replaces it within the same round.
        gui::test::onDialog("OXCMCABLEPROPSDIALOG", [&](gui::Dialog& dlg) {
            proposed = dynamic_cast<OXCMCABLEPROPSDIALOG&>(dlg)._XOORGCABLE->_XCKNR;
            dynamic_cast<OXCMCABLEPROPSDIALOG&>(dlg).PBCANCEL();
        });
        d->PBCNEW();
        EXPECT_EQ(proposed, c.number);
        EXPECT_TRUE(cablesOf(c.line).empty());
        EXPECT_EQ(lvc(*d).itemCount(), 0);
        answerProps(true);
        d->PBCNEW();
        const auto rows = cablesOf(c.line);
        ASSERT_EQ(rows.size(), 1u);
        // The same number as in the cancelled attempt, so the first proposal left no gap.
        EXPECT_EQ(rows[0].knr, c.number);
        EXPECT_EQ(rows[0].sortnr, "0001");
        EXPECT_EQ(rows[0].art, "NYM-J");
        EXPECT_EQ(rows[0].dim, "3x1,5");
    }
}

TEST_F(CableList, EditGivesEverySelectedCableTheFirstOnesValues) {
    auto d = openOn("0104");
    // Three cables, of which the dialog shows the first. On OK its type, dimension, method, count
    // and extra cables go to all three, while number, sort number and ends stay with each cable.
    select(*d, {2, 3, 4});
    answerProps(true, [](OXCMCABLEPROPSDIALOG& p) {
        EXPECT_EQ(p._XOORGCABLE->_XCKNR, "0002");
        p.get<gui::ListBox>("LBCABLE").setCurrentItemNo(2);
        // Choosing a type fills the list of dimensions anew, so the handler has to run before a
        // dimension is picked. Item 2 is then the second dimension of NYY-J, 5x2,5.
        p.LISTBOXSELECT("LBCABLE");
        p.get<gui::ListBox>("LBDIM").setCurrentItemNo(2);
        p.get<gui::ListBox>("LBVA").setCurrentItemNo(3);
        p.get<gui::Edit>("SLEANZ").setText("3");
        // Adds an extra cable with the values now shown, which is why the list later reads
        // NYY-J/NYY-J for one row.
        p.PBADD();
    });
    d->page().press("PBCEDIT");
    const auto rows = cablesOf("0104");
    ASSERT_EQ(rows.size(), 8u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& r = rows[i];
        // The index counts from 0, so 1 to 3 are the rows 2 to 4 that were selected.
        const bool edited = i >= 1 && i <= 3;
        EXPECT_EQ(r.knr, tamo::common::LEAD0(static_cast<long long>(i) + 1, 4));
        EXPECT_EQ(r.sortnr, r.knr);
        EXPECT_EQ(r.from, "H" + std::to_string(i + 1));
        EXPECT_EQ(r.to, "H" + std::to_string(i + 2));
        EXPECT_EQ(r.art, edited ? "NYY-J" : "NYM-J");
        EXPECT_EQ(r.dim, edited ? "5x2,5" : "3x1,5");
        EXPECT_EQ(r.va, edited ? "K" : "");
        EXPECT_EQ(r.anzahl, edited ? 3 : 1);
        EXPECT_EQ(r.extras.find("NYY-J") != std::string::npos, edited) << r.extras;
    }
    EXPECT_EQ(lvc(*d).text(3, "KABEL_ART"), "NYY-J/NYY-J");
}

TEST_F(CableList, DeleteSelectsTheRowBeforeAndOffersTheReconnection) {
    struct Case {
        const char* what;
        // In the first case cables H4-H5 and H5-H6 go, and the cable before them, H3-H4, is led on
        // to H6. Deleting the last row or the whole line leaves nothing behind to join, so the
        // second question is not asked.
        std::vector<int> rows;
        std::vector<int> answers;  // the deletion, then the reconnection when asked
        int boxes;
        std::vector<int> selected;
        std::vector<std::string> spans;  // the stored chain afterwards
    };
    const std::vector<Case> cases = {
        {"rows 4 and 5, reconnected",
         {4, 5},
         {gui::IDYES, gui::IDYES},
         2,
         {3},
         {"H1-H2", "H2-H3", "H3-H6", "H6-H7", "H7-H8", "H8-H9"}},
        {"first two", {1, 2}, {gui::IDYES, gui::IDNO}, 2, {1}, {"H3-H4", "H4-H5", "H5-H6", "H6-H7", "H7-H8", "H8-H9"}},
        {"last row", {8}, {gui::IDYES}, 1, {7}, {"H1-H2", "H2-H3", "H3-H4", "H4-H5", "H5-H6", "H6-H7", "H7-H8"}},
        {"all rows", {1, 2, 3, 4, 5, 6, 7, 8}, {gui::IDYES}, 1, {}, {}},
        {"answered No",
         {4, 5},
         {gui::IDNO},
         1,
         {4, 5},
         {"H1-H2", "H2-H3", "H3-H4", "H4-H5", "H5-H6", "H6-H7", "H7-H8", "H8-H9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest prepares the fixture once per test, so each further case builds a new project by
        // hand. Comparing addresses finds the first case and works because c is a reference into
        // the vector.
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        auto d = openOn("0104");
        select(*d, c.rows);
        // Queued in the order in which the boxes come up: the deletion first, then the
        // reconnection.
        for (int a : c.answers) gui::test::queueAnswer(a);
        // The list of shown boxes keeps growing over the cases, so a case counts from where it
        // began.
        const std::size_t before = gui::test::shownBoxes().size();
        d->page().press("PBCDEL");
        const auto& boxes = gui::test::shownBoxes();
        ASSERT_EQ(boxes.size() - before, static_cast<std::size_t>(c.boxes));
        EXPECT_EQ(boxes[before].text, "Wollen Sie diese Kabel wirklich löschen ?");
        // The deletion has No as its default button. The reconnection further down has the flag
        // unset, so its default is the first button.
        EXPECT_EQ(boxes[before].flags & gui::MB_DEFBUTTON2, gui::MB_DEFBUTTON2);
        if (c.boxes == 2) {
            EXPECT_EQ(boxes[before + 1].text, "Verbindung wieder herstellen ?");
            EXPECT_EQ(boxes[before + 1].flags & gui::MB_DEFBUTTON2, 0u);
        }
        // The row before the deleted ones gets the selection. When the first rows go there is none
        // before them and the new row 1 is taken; after a No the old selection stays.
        EXPECT_EQ(lvc(*d).selectedItems(), c.selected);
        EXPECT_EQ(d->_XASELC.size(), c.selected.size());
        EXPECT_EQ(spans(cablesOf("0104")), c.spans);
        EXPECT_EQ(enabled(d->page(), "PBCDEL"), !c.selected.empty());
    }
}

// ---- the properties dialog -------------------------------------------------------------------------

class CableProps : public CableList {
protected:
    // Loads the catalogue and the methods straight from the project's tables, as the dialog is
    // tested here without the window around it. The two sizes are asserted because the tests pick
    // entries by position.
    void SetUp() override {
        CableList::SetUp();
        master_ = std::make_unique<cables::OXKABELSTAMM>(project() + "/CABLE.DBF");
        master_->INIT();
        methods_ = cables::valinks().openVAS(project(), false);
        ASSERT_EQ(master_->_XAKABELARTEN.size(), 2u);
        ASSERT_EQ(methods_->methods().size(), 2u);
        cable_._XCKNR = "0001";
    }
    // The dialog gets plain pointers to the master data and the methods, so both must live longer
    // than it does. It edits a working copy of cable_; the cable itself changes when OK is
    // accepted.
    std::unique_ptr<OXCMCABLEPROPSDIALOG> props(bool isNew) {
        return std::make_unique<OXCMCABLEPROPSDIALOG>(nullptr, false, master_.get(), methods_.get(), cable_, isNew);
    }
    // Gives "(none)" when no item is current, so a comparison fails with a readable text and not
    // on an item that does not exist.
    static std::string sel(OXCMCABLEPROPSDIALOG& p, const char* lb) {
        auto& l = p.get<gui::ListBox>(lb);
        return l.currentItemNo() > 0 ? tamo::common::trimSpaces(l.itemText(l.currentItemNo())) : std::string("(none)");
    }
    // Entry 1 stands for the cable itself and the ones after it for its extra cables, so entry k
    // belongs to index k - 2 of _XAADDCABLE.
    static std::vector<std::string> entries(OXCMCABLEPROPSDIALOG& p) {
        std::vector<std::string> out;
        auto& l = p.get<gui::ListBox>("LBSYSTEM");
        for (int i = 1; i <= l.itemCount(); ++i) out.push_back(l.itemText(i));
        return out;
    }
    // The user's choice of entry k.
    static void choose(OXCMCABLEPROPSDIALOG& p, int k) {
        // Setting the item does not run the handler in this helper's eyes, so it is called as
        // well: it writes the shown values into the entry left and shows the new one.
        p.get<gui::ListBox>("LBSYSTEM").setCurrentItemNo(k);
        p.LISTBOXSELECT("LBSYSTEM");
    }
    static cables::OXCMADDCABLE extra(const std::string& art, const std::string& dim, int n) {
        cables::OXCMADDCABLE a;
        a._XCKABELART = art;
        a._XCKABELDIM = dim;
        a._XSIANZAHL = static_cast<std::int16_t>(n);
        return a;
    }

    std::unique_ptr<cables::OXKABELSTAMM> master_;
    cables::VASPTR methods_;
    OXCMCABLE cable_;
};

TEST_F(CableProps, NewCableProposesTheLastOkValues) {
    {
        // The block destroys the first dialog before the second one opens, so nothing but the
        // stored defaults can carry the values over.
        auto p = props(true);
        EXPECT_EQ(sel(*p, "LBCABLE"), "NYM-J");
        EXPECT_EQ(sel(*p, "LBDIM"), "3x1,5");
        EXPECT_EQ(sel(*p, "LBVA"), "<ohne Verlegungsart>");
        EXPECT_EQ(p->get<gui::Edit>("SLEANZ").text(), "1");
        EXPECT_EQ(entries(*p), std::vector<std::string>{"Kabel 001"});
        EXPECT_FALSE(p->control("PBDEL")->isEnabled());
        EXPECT_TRUE(p->control("LBVA")->isEnabled());
        p->get<gui::ListBox>("LBCABLE").setCurrentItemNo(2);
        p->LISTBOXSELECT("LBCABLE");
        // The dimension belongs to the old type, so a change of type puts the first dimension of
        // the new one in its place.
        EXPECT_EQ(sel(*p, "LBDIM"), "3x2,5");
        p->get<gui::ListBox>("LBDIM").setCurrentItemNo(2);
        p->get<gui::ListBox>("LBVA").setCurrentItemNo(2);
        p->get<gui::Edit>("SLEANZ").setText("2");
        p->PBOK();
        EXPECT_EQ(p->_XSIRC, 0);
    }
    EXPECT_EQ(tamo::common::trimSpaces(cable_._XCKABELART), "NYY-J");
    EXPECT_EQ(tamo::common::trimSpaces(cable_._XCKABELDIM), "5x2,5");
    EXPECT_EQ(tamo::common::trimSpaces(cable_._XCVA), "E");
    EXPECT_EQ(cable_._XSIANZAHL, 2);
    // The count is kept as a number, not as the text of the edit field.
    EXPECT_EQ(stored("OXCM_CABLEANZ"), Value(2.0));
    // An empty cable for the second dialog, as the values of the first would otherwise sit in
    // cable_ and hide whether the proposal works.
    OXCMCABLE fresh;
    cable_ = fresh;
    auto p = props(true);
    EXPECT_EQ(sel(*p, "LBCABLE"), "NYY-J");
    EXPECT_EQ(sel(*p, "LBDIM"), "5x2,5");
    EXPECT_EQ(sel(*p, "LBVA"), "Unterputz");
    EXPECT_EQ(p->get<gui::Edit>("SLEANZ").text(), "2");
}

TEST_F(CableProps, EditShowsTheCableAndACountOfAtLeastOne) {
    cable_._XCKABELART = "NYY-J";
    cable_._XCKABELDIM = "5x2,5";
    cable_._XCVA = "K";
    // A count of 0 is possible in the cable but not allowed in the dialog, which shows 1 instead.
    cable_._XSIANZAHL = 0;
    auto p = props(false);
    EXPECT_EQ(sel(*p, "LBCABLE"), "NYY-J");
    EXPECT_EQ(sel(*p, "LBDIM"), "5x2,5");
    EXPECT_EQ(sel(*p, "LBVA"), "Kanal");
    EXPECT_EQ(p->get<gui::Edit>("SLEANZ").text(), "1");
    // Unknown to the master data: the first of each list.
    cable_._XCKABELART = "XYZ";
    cable_._XCKABELDIM = "9x9";
    cable_._XCVA = "Q";
    // Values the master data do not know cannot be selected, so each list falls back to its first
    // entry, which for the methods is the one without a method.
    p = props(false);
    EXPECT_EQ(sel(*p, "LBCABLE"), "NYM-J");
    EXPECT_EQ(sel(*p, "LBDIM"), "3x1,5");
    EXPECT_EQ(sel(*p, "LBVA"), "<ohne Verlegungsart>");
}

TEST_F(CableProps, AddAndRemoveExtraCables) {
    auto p = props(true);
    p->get<gui::ListBox>("LBCABLE").setCurrentItemNo(2);
    p->LISTBOXSELECT("LBCABLE");
    p->get<gui::ListBox>("LBDIM").setCurrentItemNo(2);
    p->get<gui::Edit>("SLEANZ").setText("2");
    // Copies the values shown for the cable into a new extra cable and selects it. The method
    // belongs to the cable as a whole, so its list is locked while an extra cable is shown.
    p->PBADD();
    EXPECT_EQ(entries(*p), (std::vector<std::string>{"Kabel 001", "Kabel 002"}));
    EXPECT_EQ(p->get<gui::ListBox>("LBSYSTEM").currentItemNo(), 2);
    EXPECT_EQ(p->entry(), 2);
    EXPECT_FALSE(p->control("LBVA")->isEnabled());
    EXPECT_TRUE(p->control("PBDEL")->isEnabled());
    EXPECT_EQ(sel(*p, "LBCABLE"), "NYY-J");
    EXPECT_EQ(sel(*p, "LBDIM"), "5x2,5");
    EXPECT_EQ(p->get<gui::Edit>("SLEANZ").text(), "2");
    // A reference into the working cable, so it follows the additions and removals further down.
    const auto& adds = p->_XOWORKCABLE->_XAADDCABLE;
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(tamo::common::trimSpaces(adds[0]._XCKABELART), "NYY-J");
    EXPECT_EQ(adds[0]._XSIANZAHL, 2);
    // Four entries; removing the third selects the second.
    p->get<gui::Edit>("SLEANZ").setText("3");
    p->PBADD();
    p->get<gui::Edit>("SLEANZ").setText("4");
    p->PBADD();
    ASSERT_EQ(entries(*p).size(), 4u);
    // Entry 3 is the second extra cable. Without it 3 and 4 are left, and the selection goes back
    // to entry 2 with its count of 3.
    choose(*p, 3);
    p->PBDEL();
    EXPECT_EQ(entries(*p), (std::vector<std::string>{"Kabel 001", "Kabel 002", "Kabel 003"}));
    EXPECT_EQ(p->get<gui::ListBox>("LBSYSTEM").currentItemNo(), 2);
    // Each "Hinzufügen" first wrote the shown count into the shown entry.
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0]._XSIANZAHL, 3);
    EXPECT_EQ(adds[1]._XSIANZAHL, 4);
    EXPECT_EQ(p->get<gui::Edit>("SLEANZ").text(), "3");
    // Back on the cable: the method list is its own again.
    choose(*p, 1);
    EXPECT_TRUE(p->control("LBVA")->isEnabled());
    EXPECT_FALSE(p->control("PBDEL")->isEnabled());
}

TEST_F(CableProps, AddWithoutADimensionAddsNothing) {
    // Leaves the first type without dimensions. The change is made in the loaded master data, not
    // in the table, and is gone with the next test's SetUp.
    master_->_XAKABELARTEN[0]->_XAKABELDIMS.clear();
    auto p = props(true);
    EXPECT_EQ(p->get<gui::ListBox>("LBDIM").itemCount(), 0);
    p->PBADD();
    EXPECT_EQ(entries(*p).size(), 1u);
    EXPECT_TRUE(p->_XOWORKCABLE->_XAADDCABLE.empty());
    // OK still ends the dialog; nothing was written into the cable's type.
    p->PBOK();
    EXPECT_EQ(p->_XSIRC, 0);
    // The cable had no type before, and an incomplete choice must not give it one.
    EXPECT_EQ(tamo::common::trimSpaces(cable_._XCKABELART), "");
}

TEST_F(CableProps, CountsOutsideOneTo999AreRefused) {
    struct Case {
        const char* text;
        int count;  // 0: refused
    };
    // Tests the check from both sides: with the bad entry on display when OK is pressed, and with
    // another entry in front of it.
    for (bool shown : {true, false}) {
        // Blanks around the number are accepted, so " 12 " counts as 12, while "1x" is refused as
        // a whole and not read as 1. The limits are 1 and 999, both included.
        for (const auto& c : {Case{"0", 0}, Case{"1000", 0}, Case{"-5", 0}, Case{"", 0}, Case{"1x", 0},
                              Case{" 12 ", 12}, Case{"999", 999}}) {
            SCOPED_TRACE(std::string(shown ? "shown " : "not shown ") + "'" + c.text + "'");
            // Set again in each round, since an accepted count such as 12 stays in cable_ and
            // would spoil the next comparison.
            cable_._XAADDCABLE = {extra("NYM-J", "3x1,5", 1)};
            auto p = props(false);
            choose(*p, 2);
            p->get<gui::Edit>("SLEANZ").setText(c.text);
            // Leaving the entry writes its number into it.
            if (!shown) choose(*p, 1);
            p->PBOK();
            if (c.count == 0) {
                EXPECT_FALSE(p->isEnded());
                EXPECT_EQ(p->control("ERRMSG")->caption(), "Ungültiger Wert für Anzahl (1-999).");
                // The failing entry is shown.
                EXPECT_EQ(p->get<gui::ListBox>("LBSYSTEM").currentItemNo(), 2);
                // The refused OK has left the cable itself as it was.
                EXPECT_EQ(cable_._XAADDCABLE[0]._XSIANZAHL, 1);
            } else {
                EXPECT_EQ(p->_XSIRC, 0);
                EXPECT_EQ(cable_._XAADDCABLE[0]._XSIANZAHL, c.count);
            }
        }
    }
}

TEST_F(CableProps, CancelKeepsTheCableAndStoresNoProposal) {
    cable_._XCKABELART = "NYM-J";
    cable_._XCKABELDIM = "3x1,5";
    cable_._XSIANZAHL = 1;
    cable_._XAADDCABLE = {extra("NYM-J", "5x1,5", 2), extra("NYY-J", "3x2,5", 1)};
    auto p = props(false);
    // Adds an entry, changes another by leaving it and removes a third, so the working copy
    // differs from the cable in three ways when Cancel comes.
    p->PBADD();
    choose(*p, 2);
    p->get<gui::Edit>("SLEANZ").setText("7");
    choose(*p, 3);
    p->PBDEL();
    p->PBCANCEL();
    EXPECT_EQ(p->_XSIRC, 2);
    ASSERT_EQ(cable_._XAADDCABLE.size(), 2u);
    EXPECT_EQ(cable_._XAADDCABLE[0]._XSIANZAHL, 2);
    EXPECT_EQ(tamo::common::trimSpaces(cable_._XAADDCABLE[1]._XCKABELART), "NYY-J");
    // 0 means that no such default exists. A cancelled dialog must not become the proposal for the
    // next new cable.
    EXPECT_EQ(setup_->_XODEFAULTS->SEEKDEFAULT("OXCM_CABLETYPE"), 0);
}

TEST_F(CableProps, LinkedCableKeepsItsValues) {
    // A linked cable takes its values from its partner, so the fields are locked. The entry list
    // stays usable for looking through the extra cables.
    cable_._XOLINKEDCABLE = std::make_shared<OXCMCABLE>();
    auto p = props(false);
    for (const char* c : {"LBCABLE", "LBDIM", "SLEANZ", "PBADD", "LBVA", "PBDEL"})
        EXPECT_FALSE(p->control(c)->isEnabled()) << c;
    EXPECT_TRUE(p->control("LBSYSTEM")->isEnabled());
    // The working copy points to the same partner object; the link is shared and not duplicated.
    EXPECT_EQ(p->_XOWORKCABLE->_XOLINKEDCABLE, cable_._XOLINKEDCABLE);
}

TEST_F(CableProps, Screenshot) {
    cable_._XCKABELART = "NYY-J";
    cable_._XCKABELDIM = "5x2,5";
    cable_._XCVA = "E";
    cable_._XSIANZAHL = 2;
    cable_._XAADDCABLE = {extra("NYM-J", "3x1,5", 1)};
    auto p = props(false);
    p->TRANSLATE();
    choose(*p, 2);
    // 0 is refused, so the dialog stays open with its error text, and the picture shows that
    // state. The test asks for no more than that the file can be written.
    p->get<gui::Edit>("SLEANZ").setText("0");
    p->PBOK();
    const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(dir);
    EXPECT_TRUE(p->savePng((dir / "OXCMCABLEPROPSDIALOG.png").string()));
}

// ---- the ends of the selected cable ----------------------------------------------------------------

TEST_F(CableList, PickButtonsHandThePickJobWithTheSystemsKey) {
    for (const char* b : {"PBCLFROM", "PBCLTO", "PBCLLINE", "PBCLINSERT"}) {
        SCOPED_TRACE(b);
        // A new window for each button, because a pick leaves the window with the result that asks
        // the CAD side for a callback.
        auto d = openOn("0104");
        ASSERT_TRUE(enabled(d->page(), b));
        d->page().press(b);
        EXPECT_EQ(d->statusToSend(), "JOB");
        // CMPICK is the value SetUp put under OXCM_APPKEY for system 001. It is handed on with the
        // job as its last parameter.
        EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"PICK", "0", "CMPICK"}));
        EXPECT_EQ(d->_XSIRC, app::_OXBASEDIALOG::KCADCALLBACK);
    }
}

TEST_F(CableList, PickedRunsMakeChainsStarsAndInsertions) {
    using CB = void (OXCMDIALOG::*)();
    struct Case {
        const char* what;
        std::string from, to;  // the selected cable's ends before
        CB callback;
        bool star;
        const char* status;
        std::vector<std::string> picked;
        std::vector<std::string> spans;  // the stored chain afterwards
        // The row selected afterwards. In a run that makes new cables it is the one ending at the
        // last picked symbol: inserting X and Y into A-B gives three cables, and X-Y in row 2 is
        // selected.
        int current;
    };
    const CB line = &OXCMDIALOG::PBCLLINECALLBACK, insert = &OXCMDIALOG::PBCLINSERTCALLBACK;
    // A run of n symbols makes n - 1 cables: the selected cable takes the first pair and new ones
    // follow it. A star starts each of them at the first symbol. A symbol repeated directly would
    // make a cable from A to A and is skipped; one that comes back later is kept. A single symbol
    // sets the start alone, so A-Z keeps its end.
    const std::vector<Case> cases = {
        {"chain", "", "", line, false, "JOB", {"A", "B", "C", "D"}, {"A-B", "B-C", "C-D"}, 3},
        {"star", "", "", line, true, "JOB", {"A", "B", "C", "D"}, {"A-B", "A-C", "A-D"}, 3},
        {"repeat in a row", "", "", line, false, "JOB", {"A", "A", "B"}, {"A-B"}, 1},
        {"repeat later", "", "", line, false, "JOB", {"A", "B", "A"}, {"A-B", "B-A"}, 2},
        {"one symbol", "", "Z", line, false, "JOB", {"A"}, {"A-Z"}, 1},
        {"two symbols", "", "", line, false, "JOB", {"A", "B"}, {"A-B"}, 1},
        {"cancelled", "", "", line, false, "CANCEL", {"A", "B", "C"}, {"-"}, 1},
        {"insert one", "A", "B", insert, false, "JOB", {"X"}, {"A-X", "X-B"}, 1},
        {"insert two", "A", "B", insert, false, "JOB", {"X", "Y"}, {"A-X", "X-Y", "Y-B"}, 2},
        {"insert cancelled", "A", "B", insert, false, "KILL", {"X"}, {"A-B"}, 1},
        {"start", "S", "T", &OXCMDIALOG::PBCLFROMCALLBACK, false, "JOB", {"A", "B"}, {"A-T"}, 1},
        {"end", "S", "T", &OXCMDIALOG::PBCLTOCALLBACK, false, "JOB", {"A"}, {"S-A"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        // The project is new in each round, so this is the line's single cable and the one
        // selected when the window opens.
        lineRows("0107", {clRow("0001", "0001", c.from, c.to)});
        auto d = openOn("0107");
        d->page().get<gui::Button>("CBSTAR").setChecked(c.star);
        // The star option has to be set before the callback, which decides there between chain and
        // star.
        answerPick(*d, c.status, c.picked, c.callback);
        EXPECT_EQ(spans(cablesOf("0107")), c.spans);
        EXPECT_EQ(listedSpans(*d), c.spans);
        EXPECT_EQ(lvc(*d).selectedItems(), std::vector<int>{c.current});
        // Every new cable has its own number, in pick order.
        std::vector<std::string> numbers;
        for (const auto& r : cablesOf("0107")) numbers.push_back(r.knr);
        // Numbers follow the rows for a picked run. For an insertion the order is not checked,
        // only that no number occurs twice.
        if (c.callback == line) {
            EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        }
        // adjacent_find compares neighbours, so the numbers have to be sorted before doubles can
        // be found.
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    }
}

TEST_F(CableList, RemovingEndsClearsThemOrTakesTheCableOutOfItsChain) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> chain;
        int row;
        // These are the rows of the ends list, which has the start in row 1 and the end in row 2.
        std::vector<int> ends;  // 1 start, 2 end
        int answer;             // 0: no question expected
        std::vector<std::string> spans;
    };
    // An end counts as linked when the neighbouring cable has the same symbol on the facing side.
    // On Yes the cable goes and the neighbour takes its far end: A-B and B-C become A-C. On No the
    // end is cleared. With both ends linked the cable before is led on. Two empty facing ends are
    // equal too, so the question comes up there as well.
    const std::vector<Case> cases = {
        {"start of the first", {{"A", "B"}, {"B", "C"}}, 1, {1}, 0, {"-B", "B-C"}},
        {"end of the last", {{"A", "B"}, {"B", "C"}}, 2, {2}, 0, {"A-B", "B-"}},
        {"linked start, Yes", {{"A", "B"}, {"B", "C"}}, 2, {1}, gui::IDYES, {"A-C"}},
        {"linked start, No", {{"A", "B"}, {"B", "C"}}, 2, {1}, gui::IDNO, {"A-B", "-C"}},
        {"linked end, Yes", {{"A", "B"}, {"B", "C"}, {"C", "D"}}, 2, {2}, gui::IDYES, {"A-B", "B-D"}},
        {"both linked, Yes", {{"A", "B"}, {"B", "C"}, {"C", "D"}}, 2, {1, 2}, gui::IDYES, {"A-C", "C-D"}},
        {"unlinked end", {{"A", "B"}, {"X", "C"}, {"C", "D"}}, 2, {1}, 0, {"A-B", "-C", "C-D"}},
        {"empty facing ends", {{"A", ""}, {"", "C"}}, 2, {1}, gui::IDYES, {"A-C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        std::vector<ClRow> rows;
        for (std::size_t i = 0; i < c.chain.size(); ++i)
            rows.push_back(clRow(tamo::common::LEAD0(static_cast<long long>(i) + 1, 4),
                                 tamo::common::LEAD0(static_cast<long long>(i) + 1, 4), c.chain[i].first,
                                 c.chain[i].second));
        lineRows("0107", rows);
        auto d = openOn("0107");
        // The cable has to be selected first, since the ends list shows that cable's ends and is
        // filled by it.
        select(*d, {c.row});
        auto& ends = d->page().get<gui::ListView>("LVCL");
        ASSERT_EQ(ends.itemCount(), 2);
        for (int e : c.ends) ends.selectItem(e, true);
        // Takes the chosen ends over, as select() does for cables, so that MODECONTROLS() can
        // release the delete button.
        d->SETSELECTEDCL();
        d->MODECONTROLS();
        ASSERT_TRUE(enabled(d->page(), "PBCLDEL"));
        if (c.answer) gui::test::queueAnswer(c.answer);
        const std::size_t before = gui::test::shownBoxes().size();
        d->page().press("PBCLDEL");
        // No question may come up for an end without a neighbour; an unexpected box would show
        // here as a count of 1.
        ASSERT_EQ(gui::test::shownBoxes().size() - before, c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(gui::test::shownBoxes().back().text, "Verbindung wieder herstellen ?");
        }
        EXPECT_EQ(spans(cablesOf("0107")), c.spans);
        EXPECT_EQ(listedSpans(*d), c.spans);
    }
}

TEST_F(CableList, ManyNeverConnectedCablesShowTheHourglass) {
    // The two sides of the limit: 15 cables are looked up without the hourglass, 16 bring it up
    // once.
    for (int n : {15, 16}) {
        SCOPED_TRACE(n);
        if (n == 16) {
            TearDown();
            SetUp();
        }
        // One more: the last row is connected when the line is chosen.
        std::vector<ClRow> rows;
        for (int i = 1; i <= n + 1; ++i)
            rows.push_back(clRow(tamo::common::LEAD0(i, 4), tamo::common::LEAD0(i, 4), "", ""));
        lineRows("0108", rows);
        auto d = openOn("0108");
        // Opening connects the one selected cable, which is far below the limit.
        EXPECT_EQ(d->hourglasses(), 0);
        std::vector<int> all;
        for (int i = 1; i <= n; ++i) all.push_back(i);
        // Selects the first n rows in one step and leaves out the row that was connected on
        // opening, so exactly n cables are still to be looked up.
        select(*d, all);
        EXPECT_EQ(d->hourglasses(), n == 16 ? 1 : 0);
        // and takes it away again when the list is done.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

}  // namespace

// Each write of an edit of three cables fails in turn, as a disk that fills
// there and as one I/O error: the cable table and its indexes stay wholly as
// they were or hold all three edits, and the box names the file and why.
TEST_F(CableList, EveryWriteOfAnEditFailsInTurnAndTheCablesAreWhollyOldOrWhollyNew) {
    // Replaces the test driver's failure handler by one that does nothing. The boxes that come up
    // are part of the expected result here and are read by boxesSince().
    gui::test::setFailureHandler([](const std::string&) {});
    // The indexes the first opening builds are no part of the edit.
    openOn("0104").reset();
    // The two values are copied into e and o in the capture list, because a structured binding
    // cannot be captured directly before C++20.
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        // Starts at -1 and is raised at the start of each run. Run 0 therefore goes through
        // without a fault and shows the good result, run 1 fails at the first call, run 2 at the
        // second.
        long n = -1;
        const auto counts = tamo::testsupport::faultLoop(
            project(), error, onwards,
            [&, e = error, o = onwards] {
                // The window opens with room; the failures count from the edit on.
                ++n;
                tamo::fs::clearFault();
                auto d = openOn("0104");
                select(*d, {2, 3, 4});
                answerProps(true, [](OXCMCABLEPROPSDIALOG& p) {
                    p.get<gui::ListBox>("LBCABLE").setCurrentItemNo(2);
                    p.LISTBOXSELECT("LBCABLE");
                    p.get<gui::ListBox>("LBDIM").setCurrentItemNo(2);
                    p.get<gui::Edit>("SLEANZ").setText("3");
                    p.PBADD();
                });
                const std::size_t shown = gui::test::shownBoxes().size();
                // Set right before the press, so opening, selecting and the prepared answers are
                // not among the failing calls. The last argument is 1 for a single error and -1
                // for failures from that call on.
                if (n > 0) tamo::fs::failCalls(e, n, o ? -1 : 1);
                d->page().press("PBCEDIT");
                tamo::testsupport::RunAnswer a;
                a.box = tamo::testsupport::boxesSince(shown);
                // The edit asks nothing once its dialog is answered, so a box can mean nothing but
                // a failure.
                a.ok = a.box.empty();
                // The list and its cables hold what the table holds.
                for (int row : {2, 3, 4}) {
                    EXPECT_EQ(lvc(*d).text(row, "KABEL_ART"), a.ok ? "NYY-J/NYY-J" : "NYM-J") << n << " row " << row;
                    // The object is checked as well as the text, since a failed store has to put
                    // back the cables in memory too; otherwise the next edit would write the lost
                    // values.
                    const auto cable = OXCMDIALOG::cableOf(*lvc(*d).itemRef(row));
                    EXPECT_EQ(tamo::common::trimSpaces(cable->_XCKABELART), a.ok ? "NYY-J" : "NYM-J")
                        << n << " row " << row;
                    EXPECT_EQ(cable->_XAADDCABLE.size(), a.ok ? 1u : 0u) << n << " row " << row;
                }
                // The window goes before the run reports back, so it keeps no project files in use
                // while the loop looks at them.
                d.reset();
                return a;
            },
            [](std::map<std::string, std::string>& state) {
                // Put back in place, an index counts its update on, so that
                // every handle open elsewhere reads it anew.
                for (auto& [name, bytes] : state)
                    if (name.rfind("CMDATA.IX", 0) == 0 && bytes.size() > 4) bytes[2] = bytes[3] = '\0';
            });
        tamo::testsupport::printFaultLoop("cable manager's edit", error, counts);
        EXPECT_EQ(counts.problems, "");
        // A lower bound on the failed calls shows that the faults did reach the writes; a loop
        // that hit nothing would pass the other checks as well.
        EXPECT_GT(counts.failedCalls, 3);
    }
}

// Each write of a new cable put between others fails in turn, as a disk that
// fills there and as one I/O error: the cable table holds the new cable with
// every row's new sort number or neither, and the box names the file and why.
TEST_F(CableList, EveryWriteOfANewCableFailsInTurnAndTheLineIsWhollyOldOrWhollyNew) {
    gui::test::setFailureHandler([](const std::string&) {});
    // Opens and closes the window once, so that index files built on first use are there before
    // the writes are counted.
    openOn("0104").reset();
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        long n = -1;
        const auto counts = tamo::testsupport::faultLoop(
            project(), error, onwards,
            [&, e = error, o = onwards] {
                ++n;
                tamo::fs::clearFault();
                auto d = openOn("0104");
                // Row 3 with "insert before" puts the new cable at index 2. The old rows 3 to 8
                // become 4 to 9 and have to be written too, which gives the faults a place in the
                // middle of the work.
                select(*d, {3});
                d->page().get<gui::Button>("CBINSERTBEFORE").setChecked(true);
                answerProps(true);
                const std::size_t shown = gui::test::shownBoxes().size();
                if (n > 0) tamo::fs::failCalls(e, n, o ? -1 : 1);
                d->page().press("PBCNEW");
                tamo::testsupport::RunAnswer a;
                a.box = tamo::testsupport::boxesSince(shown);
                a.ok = a.box.empty();
                // The list holds what the table holds.
                EXPECT_EQ(lvc(*d).itemCount(), a.ok ? 9 : 8) << n;
                // Holds after a failure as well: the sort numbers already raised in memory have to
                // go back, or row 4 would carry 0005 in a list that is one cable short.
                for (int row = 1; row <= lvc(*d).itemCount(); ++row)
                    EXPECT_EQ(OXCMDIALOG::cableOf(*lvc(*d).itemRef(row))->_XCSORTNR, tamo::common::LEAD0(row, 4))
                        << n << " row " << row;
                d.reset();
                return a;
            },
            [](std::map<std::string, std::string>& state) {
                // Put back in place, an index counts its update on.
                for (auto& [name, bytes] : state)
                    if (name.rfind("CMDATA.IX", 0) == 0 && bytes.size() > 4) bytes[2] = bytes[3] = '\0';
            });
        tamo::testsupport::printFaultLoop("cable manager's new cable", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GT(counts.failedCalls, 3);
    }
}

// Each move that rewrites sort numbers (with the cables it writes), the
// deletion and the designations of several cables fail at each write in
// turn, as a disk that fills there and as one I/O error: the cable table is
// wholly as before or wholly moved, the list shows the table, and the box
// names the file and why.
TEST_F(CableList, EveryWriteOfAMoveFailsInTurnAndTheLineIsWhollyOldOrWhollyMoved) {
    using Step = std::function<void(OXCMDIALOG&)>;
    // One action of the window with what it needs and what it should leave behind. The steps are
    // functions on a fresh window, so the same action can be repeated for each failing call.
    struct Move {
        const char* what;
        std::string line;
        Step before;  // what the user does first, writing nothing
        std::vector<int> answers;
        Step step;
        // Checked in the run without a fault. The failing runs are compared with the table
        // instead.
        std::vector<std::string> spans;  // the line afterwards, with room
    };
    // The CAD side's answer is in its file before the pick comes back.
    const auto picked = [](std::vector<std::string> handles) {
        // The handles are moved into the returned function, which is kept in the table of moves
        // long after picked() is done.
        return [handles = std::move(handles)](OXCMDIALOG& d) {
            select(d, {3});
            ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", handles));
        };
    };
    // Some traces: copies of rows 1 and 2 go behind the selected row 5 and keep their ends. A, B,
    // C turn H3-H4 into A-B and add B-C. X and Y split H3-H4 into three. Taking H3-H4 out leads
    // H2-H3 on to H4. Fixing or numbering leaves the ends alone.
    const std::vector<Move> moves = {
        {"delete two",
         "0104",
         [](OXCMDIALOG& d) {
             select(d, {3, 4});
         },
         {gui::IDYES},
         [](OXCMDIALOG& d) { d.page().press("PBCDEL"); },
         {"H1-H2", "H2-H3", "H5-H6", "H6-H7", "H7-H8", "H8-H9"}},
        {"paste two",
         "0104",
         [](OXCMDIALOG& d) {
             select(d, {1, 2});
             // Copying belongs to the preparation, as it writes nothing to the table; the faults
             // start with the paste.
             d.PBCCOPY();
             select(d, {5});
         },
         {},
         [](OXCMDIALOG& d) { d.PBCPASTE(); },
         {"H1-H2", "H2-H3", "H3-H4", "H4-H5", "H5-H6", "H1-H2", "H2-H3", "H6-H7", "H7-H8", "H8-H9"}},
        {"chain picked",
         "0104",
         picked({"A", "B", "C"}),
         {},
         [](OXCMDIALOG& d) { d.PBCLLINECALLBACK(); },
         {"H1-H2", "H2-H3", "A-B", "B-C", "H4-H5", "H5-H6", "H6-H7", "H7-H8", "H8-H9"}},
        {"inserted",
         "0104",
         picked({"X", "Y"}),
         {},
         [](OXCMDIALOG& d) { d.PBCLINSERTCALLBACK(); },
         {"H1-H2", "H2-H3", "H3-X", "X-Y", "Y-H4", "H4-H5", "H5-H6", "H6-H7", "H7-H8", "H8-H9"}},
        {"taken out of its chain",
         "0104",
         [](OXCMDIALOG& d) {
             select(d, {3});
             // Row 1 of the ends list is the start of cable 3, which is linked to the end of cable
             // 2, so the queued Yes is asked for.
             d.page().get<gui::ListView>("LVCL").selectItem(1, true);
             d.SETSELECTEDCL();
             d.MODECONTROLS();
         },
         {gui::IDYES},
         [](OXCMDIALOG& d) { d.page().press("PBCLDEL"); },
         {"H1-H2", "H2-H4", "H4-H5", "H5-H6", "H6-H7", "H7-H8", "H8-H9"}},
        {"three designations fixed",
         "0104",
         [](OXCMDIALOG& d) {
             select(d, {2, 3, 4});
         },
         {},
         [](OXCMDIALOG& d) { d.PBCLOCK(); },
         {"H1-H2", "H2-H3", "H3-H4", "H4-H5", "H5-H6", "H6-H7", "H7-H8", "H8-H9"}},
        {"numbered in chain order",
         "0108",
         [](OXCMDIALOG& d) { select(d, {}); },
         {},
         [](OXCMDIALOG& d) { d.PBSYSTEMSORT(); },
         {"A-B", "B-C", "C-D"}},
        {"designations fixed",
         "0108",
         [](OXCMDIALOG& d) { select(d, {}); },
         {},
         [](OXCMDIALOG& d) { d.SYSTEMLOCK(true); },
         {"A-B", "B-C", "C-D"}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        // Each move gets a project of its own, so the rows moved by the one before do not count in
        // the next.
        if (&m != &moves.front()) {
            TearDown();
            SetUp();
        }
        gui::test::setFailureHandler([](const std::string&) {});
        // Line 0108 holds a chain whose numbers are out of chain order.
        lineRows("0108",
                 {clRow("0003", "0001", "A", "B"), clRow("0001", "0002", "B", "C"), clRow("0002", "0003", "C", "D")});
        // Builds the indexes ahead of the loop, after lineRows() has removed them.
        openOn(m.line).reset();
        // Brings the stored rows into the form "sort number, number, from-to", the same text that
        // is put together from the list below, so both can be compared as a whole.
        const auto table = [&] {
            std::vector<std::string> out;
            for (const auto& r : cablesOf(m.line)) out.push_back(r.sortnr + " " + r.knr + " " + r.from + "-" + r.to);
            return out;
        };
        for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
            long n = -1;
            const auto counts = tamo::testsupport::faultLoop(
                project(), error, onwards,
                [&, e = error, o = onwards] {
                    ++n;
                    tamo::fs::clearFault();
                    auto d = openOn(m.line);
                    m.before(*d);
                    // Queued anew in each run, because the run before has used up its answers.
                    for (int a : m.answers) gui::test::queueAnswer(a);
                    const std::size_t shown = gui::test::shownBoxes().size();
                    // The raw bytes before the step. Fixed designations and new numbers do not
                    // show in the ends, so a change of the file is the proof that the step wrote
                    // something.
                    const std::string was = tamo::testsupport::readAll(project() + "/CMDATA.DBF");
                    if (n > 0) tamo::fs::failCalls(e, n, o ? -1 : 1);
                    m.step(*d);
                    tamo::testsupport::RunAnswer a;
                    a.box = tamo::testsupport::boxesSince(shown);
                    // An empty box text would not do as a sign of success here: deleting and
                    // taking out ask a question even when they succeed. The wording of the error
                    // message decides instead.
                    a.ok = a.box.find("nicht gespeichert") == std::string::npos;
                    // Ends the fault before the test reads the table itself, or its own reading
                    // could fail.
                    tamo::fs::clearFault();
                    if (n == 0) {
                        EXPECT_EQ(spans(cablesOf(m.line)), m.spans);
                        EXPECT_NE(tamo::testsupport::readAll(project() + "/CMDATA.DBF"), was);
                    }
                    // The list holds what the table holds, each row its own sort number.
                    std::vector<std::string> listedRows;
                    for (int row = 1; row <= lvc(*d).itemCount(); ++row) {
                        const auto c = OXCMDIALOG::cableOf(*lvc(*d).itemRef(row));
                        listedRows.push_back(c->_XCSORTNR + " " + tamo::common::trimSpaces(c->_XCKNR) + " " +
                                             tamo::common::trimSpaces(c->_XCHFROM) + "-" +
                                             tamo::common::trimSpaces(c->_XCHTO));
                    }
                    // Applies to failed and successful runs alike: whatever the table holds now,
                    // the list has to show the same rows, numbers and ends in the same order.
                    EXPECT_EQ(listedRows, table()) << n << a.box;
                    d.reset();
                    return a;
                },
                [](std::map<std::string, std::string>& state) {
                    // Put back in place, an index counts its update on.
                    for (auto& [name, bytes] : state)
                        if (name.rfind("CMDATA.IX", 0) == 0 && bytes.size() > 4) bytes[2] = bytes[3] = '\0';
                });
            tamo::testsupport::printFaultLoop(std::string("cable manager's move: ") + m.what, error, counts);
            EXPECT_EQ(counts.problems, "");
            EXPECT_GT(counts.failedCalls, 2);
            // No run may leave a state that is neither the old nor the new one, such as part of
            // the sort numbers moved.
            EXPECT_EQ(counts.mixed, 0);
            EXPECT_EQ(counts.successes, 0);
        }
    }
}
