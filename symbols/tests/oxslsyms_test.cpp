// The symbol table: structure upgrade and index, OZ derivations, exact OZ
// lookup, numbering of new and pasted symbols, the group rewrite under
// record locks, cell-name search and deleting with shared cells.
#include "symbols/tests/symfixture.h"

#include "app/tables/oopendbf.h"
#include "app/values/oyinifile.h"
#include "common/resources.h"
#include "common/strings.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

#include <sys/stat.h>

#include <QImage>
#include <QPixmap>

using namespace tamo;
using namespace tamo::symbols;
using namespace tamo::symbols::testing;
namespace gt = tamo::gui::test;

namespace {

class SymbolTable : public SymbolTest {};

// A window holding a symbol list view, as the symbol manager's.
void registerSymbolListWindow() {
    // More than one test needs this window, and the flag turns a second registration in the same
    // process into a no-op.
    static bool registered = false;
    if (registered) return;
    registered = true;
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG SYMLISTTESTWIN 0 0 200 120 \"Symbole\"\n"
                                 "FONT \"MS Sans Serif\" 8\n"
                                 "100 LISTVIEW LVSYMS \"\" 2 2 196 80\n",
                                 "SYMLISTTESTWIN.dlg"));
}

// The layout of an older table: the ten base fields and what the start-up
// check adds, plus a field of some other tool.
dbf::Structure olderLayout() {
    dbf::Structure s = {{"OZ", 'C', 15, 0}, {"DESCR", 'C', 40, 0}, {"DWG", 'C', 20, 0}, {"INSMODE", 'N', 1, 0},
                        {"SX", 'C', 10, 0}, {"SY", 'C', 10, 0},    {"LX", 'C', 10, 0},  {"LY", 'C', 10, 0},
                        {"VX", 'C', 10, 0}, {"VY", 'C', 10, 0}};
    // Five of the upgrade fields are left out so that the open has a real structure change to
    // make; the rest are already present.
    for (const auto& f : OXSLSYMS::upgradeFields())
        if (f.name != "PHASE" && f.name != "ELEVATION" && f.name != "TAGSTYLE" && f.name != "BKFAMILY" &&
            f.name != "BKPART")
            s.push_back(f);
    // XTRA stands last, so a field appended by the upgrade must come after it; the test later
    // finds BKPART at the end.
    s.push_back({"XTRA", 'C', 5, 0});
    return s;
}

}  // namespace

TEST_F(SymbolTable, OlderTableIsUpgradedAndReindexedAndTheOzDerivationsHold) {
    // The records are in reverse OZ order and one OZ has a trailing blank. Reading 00201010007 at
    // the top later therefore proves index order, not record order.
    makeTable({{"00201010009", "Schalter", "SW1", ""}, {"00201010007 ", "Leuchte", "LAMP1", "1.5"}}, olderLayout());
    {
        // The exclusive handle lives only in this block; it has to be closed before the table is
        // opened again below.
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.createIndex(settings_.master + "/OXSL.IX1", "OZ"));
        // Record 2 is 00201010007, the one whose fields are checked after the upgrade.
        t.goTo(2);
        EXPECT_TRUE(t.putString("XTRA", "keep"));
        EXPECT_TRUE(t.putNumber("IFCCLASS", 0));
        EXPECT_TRUE(t.commit());
    }
    struct stat before {};
    ASSERT_EQ(::stat((settings_.master + "/OXSL.IX1").c_str(), &before), 0);
    // A second name keeps the old index's inode from being handed out again.
    std::filesystem::create_hard_link(settings_.master + "/OXSL.IX1", settings_.master + "/OLD.IX1");
    auto syms = open();
    ASSERT_TRUE(syms->_XODB);
    // The changed table lost its index, which the open built anew.
    struct stat after {};
    ASSERT_EQ(::stat((settings_.master + "/OXSL.IX1").c_str(), &after), 0);
    // A different inode means the index is a new file, not the old one updated in place.
    EXPECT_NE(before.st_ino, after.st_ino);
    const auto st = syms->_XODB->structure();
    auto has = [&](const char* n) { return syms->_XODB->fieldPos(n) > 0; };
    EXPECT_TRUE(has("BKFAMILY") && has("BKPART") && has("PHASE") && has("TAGSTYLE"));
    EXPECT_TRUE(has("XTRA") && has("CLEAR2"));
    EXPECT_EQ(st.back().name, "BKPART");
    // The rebuilt index holds every record in OZ order.
    EXPECT_TRUE(syms->_XODB->verifyIndex(1));
    syms->_XODB->goTop();
    EXPECT_EQ(common::trimSpaces(syms->_XODB->getString("OZ")), "00201010007");
    // The foreign field's content must survive the restructuring along with its column.
    EXPECT_EQ(syms->_XODB->getString("XTRA", true), "keep");

    auto lamp = syms->GETSYM("00201010007");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->_XCOZ, "00201010007");
    EXPECT_EQ(lamp->_XSINR, 7);
    EXPECT_EQ(lamp->_XCGROUPOZ, "0020101");
    EXPECT_EQ(lamp->_XCLIB, "002");
    EXPECT_EQ(lamp->_XCDWG, "LAMP1");
    EXPECT_EQ(lamp->_XFSX, 1.5);
    // The table holds 0 here, set above, and the symbol reads it as class 1.
    EXPECT_EQ(lamp->_XIIFCCLASS, 1);
    // An empty size text reads as 0.0, while "1.5" in the other record reads as 1.5.
    EXPECT_EQ(syms->GETSYM("00201010009")->_XFSX, 0.0);

    // An empty OZ is valid input: the parts derived from it are 0 or empty, with no cut past the
    // end of the text.
    OXSLSYM empty("", mask_);
    EXPECT_EQ(empty._XSINR, 0);
    EXPECT_EQ(empty._XCGROUPOZ, "");
    EXPECT_EQ(empty._XCLIB, "");
}

TEST_F(SymbolTable, GetSymMatchesTheWholeOz) {
    // The second OZ is the first one plus a digit, so a lookup comparing only the leading
    // characters could return the wrong record.
    makeTable({{"00201010007", "Leuchte", "LAMP1", ""}, {"002010100071", "Lang", "L2", ""}});
    auto syms = open();
    EXPECT_FALSE(syms->GETSYM("0020101000"));  // a prefix is not the symbol
    EXPECT_FALSE(syms->GETSYM(""));
    EXPECT_FALSE(syms->GETSYM("00201010008"));
    // Blanks around the requested OZ are ignored, though every other character counts.
    ASSERT_TRUE(syms->GETSYM(" 002010100071 "));
    EXPECT_EQ(syms->GETSYM("002010100071")->_XCDESCR, "Lang");
    EXPECT_EQ(syms->GETSYM("00201010007")->_XCDESCR, "Leuchte");
}

TEST_F(SymbolTable, SizesAndCarriedTextsSurviveAWriteAndRead) {
    makeTable({{"00201010001", "A", "A1", ""}});
    auto syms = open();
    auto s = syms->GETSYM("00201010001");
    s->_XFSX = 1.5;
    s->_XFLY = 0.1 + 0.2;  // needs all 17 digits to read back the same
    s->_XFVX = -2;
    s->_XCCL1 = "box1";
    s->_XCCL2 = "box2";
    // The line break and the two trailing blanks belong to the text, so reading it back must not
    // trim them.
    s->_XCEA = "E/A 1\r\nE/A 2  ";
    s->_XC2DELEVATION = " 2.50";
    ASSERT_TRUE(s->REFRESH(*syms->_XODB));
    EXPECT_EQ(syms->_XODB->getString("SX", true), "1.5");
    // GETSYM returns values read from the table, not the edited object, which makes this a real
    // round trip.
    auto back = syms->GETSYM("00201010001");
    EXPECT_EQ(back->_XFSX, 1.5);
    EXPECT_EQ(back->_XFLY, 0.1 + 0.2);
    EXPECT_EQ(back->_XFVX, -2.0);
    EXPECT_EQ(back->_XCCL1, "box1");
    EXPECT_EQ(back->_XCCL2, "box2");
    EXPECT_EQ(back->_XCEA, "E/A 1\r\nE/A 2  ");
    // The leading blank must survive; only the first five characters are compared, so anything
    // after the value does not matter.
    EXPECT_EQ(back->_XC2DELEVATION.substr(0, 5), " 2.50");
}

TEST_F(SymbolTable, ATooLongValueIsRefusedNotCut) {
    makeTable({{"00201010001", "A", "A1", ""}});
    auto syms = open();
    auto s = syms->GETSYM("00201010001");
    s->_XCDESCR = std::string(61, 'x');
    // The refusal opens a message box, so its answer has to be queued before the call.
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(s->REFRESH(*syms->_XODB));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    // The box must name the field that is too narrow, so that the user knows which value to
    // shorten.
    EXPECT_NE(gt::shownBoxes()[0].text.find("DESCR"), std::string::npos);
    EXPECT_EQ(syms->GETSYM("00201010001")->_XCDESCR, "A");
}

// A symbol save that cannot write never answers success, and the record
// keeps its values: the table opened read-only (every field refused) or the
// record held by another process (the lock refused, no retry); written
// through a writable table it succeeds.
TEST_F(SymbolTable, ASaveThatCannotWriteAnswersFalse) {
    makeTable({{"00201010001", "Alt", "A1", ""}});
    enum class Way { Writable, ReadOnly, HeldElsewhere };
    const struct {
        const char* what;
        Way way;
        bool saved;
    } cases[] = {
        {"writable", Way::Writable, true},
        {"read-only", Way::ReadOnly, false},
        {"record held by another process", Way::HeldElsewhere, false},
    };
    // The order of the cases matters: they share one table, and the first writes "writable", the
    // value that both failing cases must then find unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes of the previous case must not count towards the single box expected in the locked
        // case.
        gt::reset();
        gt::setActive(true);
        auto syms = open();
        auto s = syms->GETSYM("00201010001");
        ASSERT_TRUE(s);
        s->_XCDESCR = c.what;
        if (c.way == Way::HeldElsewhere) {
            dbf::Table held;  // opened only in the child, which keeps the lock until released
            // The child opens the table and locks record 1, then reports 'L'. Waiting for that
            // answer makes sure the lock is held before the save is tried; 'x' would stop the
            // test.
            testsupport::HoldingChild holder(
                [&] { return held.open(table(), dbf::Share::Shared) && held.goTo(1) && held.rlock(1) ? 'L' : 'x'; });
            ASSERT_EQ(holder.answer(), 'L');
            gt::queueAnswer(gui::IDNO);  // no retry of the lock
            EXPECT_EQ(s->REFRESH(*syms->_XODB), c.saved);
            EXPECT_EQ(gt::shownBoxes().size(), 1u);
        } else {
            app::OXDBSERVER t;
            ASSERT_TRUE(t.open(table(), dbf::Share::Shared, std::nullopt, c.way == Way::ReadOnly));
            ASSERT_TRUE(t.goTo(1));
            // A save counts as done only when both the field writes and the commit succeed.
            const bool saved = s->SAVE2DB(t) && t.commit();
            EXPECT_EQ(saved, c.saved);
            t.close();
        }
        // The symbol table is closed first, and the value is then read through a new handle, so it
        // comes from the file and not from the edited symbol.
        syms.reset();
        EXPECT_EQ(open()->GETSYM("00201010001")->_XCDESCR, c.saved ? c.what : "writable");
    }
}

// A refresh whose record lock is declined writes nothing, yet the symbol's
// row shows it as edited, and only its row; the next refresh writes it.
TEST_F(SymbolTable, ADeclinedLockWritesNothingAndTheRowShowsTheEdit) {
    const std::string g = "0020101";
    makeTable({{g + "0001", "Eins", "C1", ""}, {g + "0002", "Zwei", "C2", ""}});
    registerSymbolListWindow();
    gui::Dialog dlg(nullptr, "SYMLISTTESTWIN");
    auto& lv = dlg.adopt<gui::ListView>("LVSYMS");
    auto syms = open();
    ASSERT_TRUE(syms->SETUPLV(lv, 7));
    ASSERT_TRUE(syms->SYMS2LV(lv, g));
    ASSERT_EQ(lv.itemCount(), 2);
    // The array counts from 0 while rows and records count from 1: element 1 is row 2 and record
    // 2.
    auto s = syms->_XACURRENT[1];
    s->_XCDESCR = "Neu";
    {
        // The lock lasts as long as this block. When the child goes out of scope, the second
        // refresh below can get the record.
        dbf::Table held;
        testsupport::HoldingChild holder(
            [&] { return held.open(table(), dbf::Share::Shared) && held.goTo(2) && held.rlock(2) ? 'L' : 'x'; });
        ASSERT_EQ(holder.answer(), 'L');
        gt::queueAnswer(gui::IDNO);
        EXPECT_FALSE(s->REFRESH(*syms->_XODB, &lv));
        EXPECT_EQ(gt::shownBoxes().size(), 1u);
    }
    EXPECT_EQ(lv.text(1, "SYM_DESCR"), "Eins");
    EXPECT_EQ(lv.text(2, "SYM_DESCR"), "Neu");
    EXPECT_EQ(lv.text(2, "SYM_NR"), "0002");
    // The row already shows the edit, but a fresh handle still reads the old text: list and table
    // differ until a refresh succeeds.
    EXPECT_EQ(open()->GETSYM(g + "0002")->_XCDESCR, "Zwei");
    ASSERT_TRUE(s->REFRESH(*syms->_XODB, &lv));
    EXPECT_EQ(open()->GETSYM(g + "0002")->_XCDESCR, "Neu");
    // Both refreshes update the existing row; neither adds one.
    EXPECT_EQ(lv.itemCount(), 2);
}

TEST_F(SymbolTable, NumbersOfNewAndPastedSymbols) {
    const std::string g = "0020101";
    struct Case {
        const char* name;
        std::vector<int> group;
        std::vector<int> pasted;  // empty: NEWSYM at `at`
        int at;
        std::vector<int> expected;
        int result;
    };
    // A taken number gives way to one above the highest: a new symbol at 2 in 1, 2, 3 becomes 4
    // but stands second, giving 1, 4, 2, 3. Pasting 5, 5 at 4 into 1, 2, 9 keeps the first 5 and
    // turns the second into 10. The result is the position of the last symbol put in, here 5.
    const Case cases[] = {
        {"new in the middle", {1, 2, 3}, {}, 2, {1, 4, 2, 3}, 2},
        {"new at its own number", {1, 2}, {}, 3, {1, 2, 3}, 3},
        {"new in an empty group", {}, {}, 1, {1}, 1},
        {"paste two fives", {1, 2, 9}, {5, 5}, 4, {1, 2, 9, 5, 10}, 5},
        {"paste two twos", {1}, {2, 2}, 2, {1, 2, 3}, 3},
        {"paste at the front", {1, 2}, {1}, 1, {3, 1, 2}, 1},
        {"paste a five-digit number", {1}, {12345}, 2, {1, 12345}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rec> recs;
        for (int n : c.group) recs.push_back({g + OXSLSYM::numberText(n), "S" + std::to_string(n), "C", ""});
        // A symbol of the neighbouring group goes along in each case, to show that rewriting one
        // group leaves the other alone.
        recs.push_back({"0020102" + OXSLSYM::numberText(1), "other", "C", ""});
        makeTable(recs);
        // The table is made anew for each case, so an index from the case before would describe
        // other records; without one, the open builds it.
        std::filesystem::remove(settings_.master + "/OXSL.IX1");
        auto syms = open();
        // NEWSYM and the group rewrite work on this list, so it must hold the group before either
        // is called.
        syms->_XACURRENT = syms->SYMS2ARRAY(g);
        int result = 0;
        if (c.pasted.empty()) {
            result = syms->NEWSYM(g, c.at);
        } else {
            std::vector<OXSLSYMPTR> pasted;
            // The pasted symbols come from group 0030101, so the insert also has to move them into
            // the target group.
            for (int n : c.pasted)
                pasted.push_back(std::make_shared<OXSLSYM>("0030101" + OXSLSYM::numberText(n), mask_));
            // Pasting takes three steps in this order: take the old records, change the list,
            // write the list back. NEWSYM covers all of it in one call.
            ASSERT_TRUE(syms->DELETECURRENTSYMGROUP());
            result = syms->INSERTSYMS(pasted, c.at, g);
            ASSERT_TRUE(syms->WRITECURRENTSYMGROUP());
        }
        EXPECT_EQ(result, c.result);
        // The numbers come back in record order, not sorted, so this checks the position as well
        // as the numbering.
        EXPECT_EQ(numbers(*syms, g), c.expected);
        EXPECT_EQ(numbers(*syms, "0020102"), std::vector<int>{1});
        EXPECT_TRUE(syms->_XODB->verifyIndex(1));
    }
    auto syms = open();
    syms->_XACURRENT.clear();
    // An empty list gives 2, yet a new symbol in an empty group gets 1 in the case above, since
    // the number 1 is free there.
    EXPECT_EQ(syms->GETNEWNR(), 2);
    for (int n : {1, 5, 3}) syms->_XACURRENT.push_back(std::make_shared<OXSLSYM>(g + OXSLSYM::numberText(n), mask_));
    // The gaps at 2 and 4 are not filled: with 1, 5 and 3 the next number is 5 + 1 = 6.
    EXPECT_EQ(syms->GETNEWNR(), 6);
    EXPECT_FALSE(syms->ISFREENR(5));
    EXPECT_TRUE(syms->ISFREENR(4));
}

TEST_F(SymbolTable, ADeclinedLockLosesNoSymbol) {
    const std::string g = "0020101";
    makeTable({{g + "0001", "Eins", "C1", ""}, {g + "0002", "Zwei", "C2", ""}, {g + "0003", "Drei", "C3", ""}});
    auto syms = open();
    syms->_XACURRENT = syms->SYMS2ARRAY(g);
    // Another workstation holds the second symbol's record.
    dbf::Table other;
    ASSERT_TRUE(other.open(table(), dbf::Share::Shared));
    ASSERT_TRUE(other.rlock(2));
    gt::queueAnswer(gui::IDNO);
    // Positions start at 1, so 0 is free to mean that no symbol was made.
    EXPECT_EQ(syms->NEWSYM(g, 2), 0);
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_FALSE(syms->WRITECURRENTSYMGROUP());  // nothing to finish
    EXPECT_EQ(numbers(*syms, g), (std::vector<int>{1, 2, 3}));
    // The record count also shows that nothing was appended before the lock was refused.
    EXPECT_EQ(syms->_XODB->lastRec(), 3u);
    // Records blanked by a half-done rewrite would show up here as empty descriptions.
    for (const auto& s : syms->SYMS2ARRAY(g)) EXPECT_FALSE(s->_XCDESCR.empty());

    // Once the lock is gone the same command goes through.
    other.unlock();
    // The list is loaded again so that the retry starts from the three stored symbols, whatever
    // the refused command left in memory.
    syms->_XACURRENT = syms->SYMS2ARRAY(g);
    EXPECT_EQ(syms->NEWSYM(g, 2), 2);
    EXPECT_EQ(numbers(*syms, g), (std::vector<int>{1, 4, 2, 3}));
    const auto list = syms->SYMS2ARRAY(g);
    // The new symbol, number 4, pushed the old second one to the third place, and that one must
    // keep its own data.
    EXPECT_EQ(list[2]->_XCDESCR, "Zwei");
}

TEST_F(SymbolTable, SeekDwgWithAndWithoutBlockSeparator) {
    // Library 001 also has a LAMP and sorts first, so a search that ignored the library would
    // return 00101010001.
    makeTable({{"00101010001", "x", "LAMP", ""},
               {"00201010001", "a", "SWITCH", ""},
               {"00201020004", "b", "LAMP", ""},
               {"00201020005", "c", "LAMP-A", ""},
               {"00301010001", "d", "lamp-c", ""}});
    {
        auto syms = open();
        // The comparison ignores case: "lamp" finds the stored LAMP.
        EXPECT_EQ(syms->SEEKDWG("002", "lamp"), "00201020004");
        EXPECT_EQ(syms->SEEKDWG("002", "lamp-b"), "");
        EXPECT_EQ(syms->SEEKDWG("004", "lamp"), "");
        // The first argument must be a library; a group, even one within library 002, finds
        // nothing.
        EXPECT_EQ(syms->SEEKDWG("0020101", "lamp"), "");
    }
    app::OYINIFILE(settings_.master + "/OXSL.INI").SETSTRINGVALUE("CL", "BLOCKSEPARATOR", "-");
    // The separator is read when the table is opened, so the handle from the block above would not
    // do.
    auto syms = open();
    EXPECT_EQ(syms->_XCBLOCKSEPARATOR, "-");
    // Only the part before the separator counts now: "lamp-b" becomes "lamp" and matches both LAMP
    // and LAMP-A. The lower OZ is returned.
    EXPECT_EQ(syms->SEEKDWG("002", "lamp-b"), "00201020004");
    EXPECT_EQ(syms->SEEKDWG("003", "LAMP-X"), "00301010001");
    // A deleted symbol is not found.
    auto b = syms->GETSYM("00201020004");
    // The first match is removed in cut mode, after which the same search must go on to LAMP-A.
    EXPECT_TRUE(syms->DELETESYMS({b}, true).empty());
    EXPECT_EQ(syms->SEEKDWG("002", "lamp-b"), "00201020005");
}

TEST_F(SymbolTable, FilesOfASharedCellStayUntilTheLastSymbolGoes) {
    makeTable({{"00201010001", "a", "LAMP", ""}, {"00201010002", "b", "LAMP", ""}, {"00301010001", "c", "LAMP", ""}});
    for (const char* e : {".DWG", ".SLD", "_16.BMP", "_32.BMP", "_40.BMP", ".BMP", "_35.BMP"}) {
        touch("002", std::string("LAMP") + e);
        touch("003", std::string("LAMP") + e);
    }
    app::OYINIFILE ini(settings_.master + "/OXSL002.INI");
    ini.SETSTRINGVALUE("01010001", "3DOffset_Angle", "90");
    ini.SETSTRINGVALUE("01010002", "3DOffset_Angle", "45");
    auto syms = open();
    auto first = syms->GETSYM("00201010001");
    // The returned list names only symbols whose files were removed too. It is empty here because
    // the second symbol of library 002 still uses the cell.
    EXPECT_TRUE(syms->DELETESYMS({first}).empty());
    EXPECT_TRUE(exists("002", "LAMP.DWG"));
    // The position entry belongs to the symbol, not to the cell, and goes at once even though the
    // files stay.
    EXPECT_EQ(ini.GETSTRINGVALUE("01010001", "3DOffset_Angle", "gone"), "gone");

    auto second = syms->GETSYM("00201010002");
    const auto deleted = syms->DELETESYMS({second});
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0]->_XCOZ, "00201010002");
    for (const char* e : {".DWG", ".SLD", "_16.BMP", "_32.BMP", "_40.BMP"})
        EXPECT_FALSE(exists("002", std::string("LAMP") + e)) << e;
    // These two pictures are not part of the deleted set, just as a move between libraries does
    // not copy them.
    EXPECT_TRUE(exists("002", "LAMP.BMP"));
    EXPECT_TRUE(exists("002", "LAMP_35.BMP"));
    EXPECT_TRUE(exists("003", "LAMP.DWG"));  // another library's cell
    EXPECT_FALSE(syms->GETSYM("00201010002"));
}

TEST_F(SymbolTable, CutKeepsFilesAndDisablesThePosition) {
    makeTable({{"00201010001", "a", "LAMP", ""}});
    touch("002", "LAMP.DWG");
    app::OYINIFILE ini(settings_.master + "/OXSL002.INI");
    ini.SETSTRINGVALUE("01010001", "3DOffset_Angle", "90");
    auto syms = open();
    // The cell has no other user, so a plain delete would remove its files; the true argument
    // prevents that and leaves the returned list empty.
    const auto deleted = syms->DELETESYMS({syms->GETSYM("00201010001")}, true);
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(exists("002", "LAMP.DWG"));
    EXPECT_EQ(ini.GETSTRINGVALUE("01010001", "3DOffset_Enable"), "0");
    // The values stay beside the "0" flag, so the entry is switched off but not lost.
    EXPECT_EQ(ini.GETSTRINGVALUE("01010001", "3DOffset_Angle"), "90");
}

TEST_F(SymbolTable, FormatDgName) {
    // Outer blanks are cut first, then each inner blank or slash becomes an underscore; otherwise
    // the name would begin and end with one.
    EXPECT_EQ(OXSLSYMS::FORMATDGNAME(" Circuit ID/No "), "Circuit_ID_No");
    EXPECT_EQ(OXSLSYMS::FORMATDGNAME(""), "");
}

TEST_F(SymbolTable, MissingTableFailsTheOpen) {
    // No table was made, so the open fails. More answers are queued than boxes required, as the
    // check below asks only for at least one.
    for (int i = 0; i < 3; ++i) gt::queueAnswer(gui::IDNO);
    OXSLSYMS syms(mask_, true);
    EXPECT_GE(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(syms._XSIRC, -1);
    // After a failed open, lookups must still answer empty instead of using a table that is not
    // there.
    EXPECT_FALSE(syms.GETSYM("00201010001"));
    EXPECT_EQ(syms.SEEKDWG("002", "x"), "");
}

TEST_F(SymbolTable, GroupListWithPicturesAndThePlaceholderFirst) {
    registerSymbolListWindow();
    const std::string g = "0020101";
    makeTable({{g + "0003", "Drei", "C3", ""},
               {g + "0001", "Eins", "C1", ""},
               {"0020102" + std::string("0001"), "x", "X", ""},
               {g + "0002", "Zwei", "C2", ""}});
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    std::filesystem::create_directories(settings_.symbols + "/002");
    // Only C1 gets a picture, so C3 and C2 have to fall back to the placeholder.
    ASSERT_TRUE(picture.save(QString::fromStdString(settings_.symbols + "/002/C1_40.BMP"), "BMP"));
    gui::Dialog dlg(nullptr, "SYMLISTTESTWIN");
    auto& lv = dlg.adopt<gui::ListView>("LVSYMS");
    auto syms = open();
    ASSERT_TRUE(syms->SETUPLV(lv, 7));
    ASSERT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(lv.column(2).name, "SYM_NR");
    EXPECT_EQ(lv.column(3).width, 40 * lv.column(1).width / 6);

    // The row number is the fallback for an OZ that is not in the group; further down a matching
    // OZ overrides it, and row 3 is chosen although 1 is passed.
    ASSERT_TRUE(syms->SYMS2LV(lv, g, 2, "00201019999"));
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.text(1, "SYM_DESCR"), "Drei");  // record order
    EXPECT_EQ(lv.text(1, "SYM_NR"), "0003");
    EXPECT_EQ(lv.currentItemNo(), 2);    // the OZ is not in the group
    EXPECT_EQ(lv.itemRef(1)->image, 1);  // no picture: the placeholder
    EXPECT_EQ(lv.itemRef(2)->image, 2);
    EXPECT_EQ(syms->_XACURRENT[1]->_XSIIMAGEINDEX, 2);
    // On the symbol, 0 records that it has no picture of its own, while its row shows image 1, the
    // placeholder.
    EXPECT_EQ(syms->_XACURRENT[0]->_XSIIMAGEINDEX, 0);
    EXPECT_EQ(syms->_XACURRENT[2]->_XSIITEMINDEX, 3);
    const auto* images = symbolImageList(lv);
    ASSERT_TRUE(images);
    // Three rows need only two images, because those without a picture share the placeholder.
    ASSERT_EQ(images->count(), 2);
    // Both sides are converted to one pixel format, since images that look alike compare unequal
    // when their formats differ.
    EXPECT_EQ(images->image(1).toImage().convertToFormat(QImage::Format_ARGB32),
              common::BMPOXSLNOSLD().image().convertToFormat(QImage::Format_ARGB32));
    // The row carries a shared pointer to its symbol as the column value; the cast gives null if
    // any other type was stored.
    auto* value = std::any_cast<std::shared_ptr<OXSLSYM>>(lv.itemRef(3)->columnValue("SYM_NR"));
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)->_XCDESCR, "Zwei");

    ASSERT_TRUE(syms->SYMS2LV(lv, g, 1, g + "0002"));
    EXPECT_EQ(lv.currentItemNo(), 3);
    // A group without symbols is not an error: the call succeeds, and it clears the rows, the
    // selection and the current list left by the previous group.
    ASSERT_TRUE(syms->SYMS2LV(lv, "0030101"));
    EXPECT_EQ(lv.itemCount(), 0);
    EXPECT_EQ(lv.currentItemNo(), 0);
    EXPECT_TRUE(syms->_XACURRENT.empty());
}

// "Neu" rewrites the group: a full disk or an I/O error at any call leaves
// the table as it was (no new record beside the old ones), the box names the
// file and the reason, and the same command goes through with room again.
TEST_F(SymbolTable, ANewSymbolOnAFailingDiskLeavesTheGroupAsItWas) {
    const std::string g = "0020101";
    makeTable({{g + "0001", "Eins", "C1", ""},
               {g + "0002", "Zwei", "C2", ""},
               {"0020102" + std::string("0001"), "other", "C", ""}});
    (void)open();  // its index made, as in an installation
    const auto newSymbol = [&](OXSLSYMS& syms) {
        syms._XACURRENT = syms.SYMS2ARRAY(g);
        return syms.NEWSYM(g, 2) > 0;
    };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        // The table is opened inside each run, so failures while opening are tried as well. The
        // last callback clears two index bytes before the files are compared, as a moved counter
        // alone is no difference.
        const auto counts = testsupport::faultLoop(
            settings_.master, error, onwards,
            [&] {
                auto syms = open();
                const bool ok = syms && newSymbol(*syms);
                return testsupport::RunAnswer{ok, ok ? std::string() : testsupport::notSavedBox(table())};
            },
            [](std::map<std::string, std::string>& files) {
                // Undoing in place moves the index's update counter on, never back.
                if (auto it = files.find("OXSL.IX1"); it != files.end() && it->second.size() > 4)
                    it->second[2] = it->second[3] = 0;
            });
        testsupport::printFaultLoop("new symbol", error, counts);
        EXPECT_EQ(counts.problems, "");
        // This lower bound keeps the test from passing without any call having failed.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
    // After a failed one the same handle writes the group whole.
    auto syms = open();
    // The list is read before arm() is called, so the failures strike NEWSYM and not the loading
    // of the group.
    const auto run = testsupport::runWithFailedCall(ENOSPC, true, 2, [&](const auto& arm) {
        syms->_XACURRENT = syms->SYMS2ARRAY(g);
        arm();
        return syms->NEWSYM(g, 2) > 0;
    });
    // Without this check a run in which no fault occurred could be taken for a handled failure.
    ASSERT_TRUE(run.faulted);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(numbers(*syms, g), (std::vector<int>{1, 2}));
    // The list is loaded afresh on the same handle: 2 is taken, so the new symbol becomes 3 and
    // stands second, giving 1, 3, 2.
    ASSERT_TRUE(newSymbol(*syms));
    EXPECT_EQ(numbers(*syms, g), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(numbers(*syms, "0020102"), std::vector<int>{1});
    EXPECT_TRUE(syms->_XODB->verifyIndex(1));
}

TEST_F(SymbolTable, ARewriteThatCannotWriteASymbolLeavesTheGroupAsItWas) {
    const std::string g = "0020101";
    makeTable({{g + "0001", "Eins", "C1", ""}, {g + "0002", "Zwei", "C2", ""}});
    auto syms = open();
    syms->_XACURRENT = syms->SYMS2ARRAY(g);
    auto pasted = std::make_shared<OXSLSYM>("00301010001", mask_);
    pasted->_XCDESCR = std::string(61, 'x');  // wider than DESCR
    // Taking the group succeeds and the oversized text is noticed only on writing, so by then the
    // rewrite has begun and has to be undone.
    ASSERT_TRUE(syms->DELETECURRENTSYMGROUP());
    syms->INSERTSYMS({pasted}, 2, g);
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(syms->WRITECURRENTSYMGROUP());
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    const auto list = syms->SYMS2ARRAY(g);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->_XCDESCR, "Eins");
    EXPECT_EQ(list[1]->_XCDESCR, "Zwei");
    // Undoing must restore the index as well as the records, or later lookups by OZ would go
    // wrong.
    EXPECT_TRUE(syms->_XODB->verifyIndex(1));
    // The records are free again.
    dbf::Table other;
    // A second handle can lock both records only if the failed rewrite released its own locks.
    ASSERT_TRUE(other.open(table(), dbf::Share::Shared));
    EXPECT_TRUE(other.rlock(1));
    EXPECT_TRUE(other.rlock(2));
}
