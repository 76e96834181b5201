// The titles of the legacy bill of quantities: the in-memory title list and
// its structure checks, and the title editor over "LVGR.DBF" / "OXLVGR.DBF"
// (tables read back with dbfread).
#include "tender/legacy/lvtitel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/legacy/lvtables.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// One title as test input, used both for entries in memory and for table records. s1 and s2 are
// the two levels, z1 and z2 the two title lines; an s1 of 0 marks a title of a one-level list.
struct TitleRow {
    int s1, s2;
    std::string z1, z2;
};

// Creates the directory first, so that the path returned can be written to straight away.
std::string lvtitelPng(const std::string& name) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
    stdfs::create_directories(dir);
    return (dir / name).string();
}

// Goes through makeTitleEntry(), so the display texts are those of the code under test. The order
// of the rows is kept, not sorted.
TitleList titlesOf(const std::vector<TitleRow>& rows) {
    TitleList out;
    for (const TitleRow& r : rows) out.push_back(makeTitleEntry(r.s1, r.s2, r.z1, r.z2));
    return out;
}

// Starts each test with both title tables present and empty. The second constructor argument of
// the dialog picks between them: true works on LVGR.DBF, false on OXLVGR.DBF.
class LvTitelEditorTest : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        // The base goes first because the tables are created below its project directory.
        TenderEnv::SetUp();
        ASSERT_TRUE(createLegacyTable(project.string(), lvgrTable()));
        ASSERT_TRUE(createLegacyTable(project.string(), oxlvgrTable()));
    }
    // Appends in the order given, without sorting, so a test can set a record order that differs
    // from the order of the levels.
    void writeTitles(const std::vector<TitleRow>& rows, const char* file = "LVGR.DBF") {
        dbf::Table t;
        ASSERT_TRUE(t.open(in(file), dbf::Share::Exclusive));
        for (const TitleRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putNumber("STUFE1", r.s1));
            ASSERT_TRUE(t.putNumber("STUFE2", r.s2));
            ASSERT_TRUE(t.putString("TITELZ1", r.z1));
            ASSERT_TRUE(t.putString("TITELZ2", r.z2));
            ASSERT_TRUE(t.commit());
        }
        ASSERT_TRUE(t.flush());
    }
    // "s1/s2 z1|z2" per record as dbfread reads it.
    std::vector<std::string> tableRows(const char* file = "LVGR.DBF") {
        // The file is read by a separate Python process, so the result shows what is on disk and
        // not what a dialog holds in memory. dbfread drops the trailing blanks of character
        // fields.
        const auto r = readback::python(
            "import sys, dbfread\n"
            "for rec in dbfread.DBF(sys.argv[1]):\n"
            "  print('%s/%s %s|%s' % (rec['STUFE1'], rec['STUFE2'], rec['TITELZ1'], rec['TITELZ2']))\n",
            {in(file)});
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(r.status, 0) << r.out;
        return readback::lines(r.out, "");
    }
    static std::vector<std::string> items(const gui::Dialog& d) {
        const auto& list = d.get<gui::ListBox>("THELISTBOX1");
        std::vector<std::string> out;
        // List items count from 1, so the last one is itemCount() itself.
        for (int i = 1; i <= list.itemCount(); ++i) out.push_back(list.itemText(i));
        return out;
    }
    // Field 1 is level 1, field 2 is level 2, and fields 3 and 4 are the two title lines.
    static std::string edit(const gui::Dialog& d, int n) {
        return d.get<gui::Edit>("THESINGLELINEEDIT" + std::to_string(n)).text();
    }
    // Only fills the field. The tests follow it with leave(), a button or CHECKINPUT() to have the
    // entry checked or stored.
    static void type(gui::Dialog& d, int n, const std::string& text) {
        d.get<gui::Edit>("THESINGLELINEEDIT" + std::to_string(n)).setText(text);
    }
    static void leave(gui::Dialog& d, int n) {
        // Sends the event that makes the dialog save. In change mode leaving field 2, 3 or 4
        // stores the title and leaving field 1 does not; in "Neu" leaving field 4 stores it and
        // leaving field 3 does not.
        d.get<gui::Edit>("THESINGLELINEEDIT" + std::to_string(n)).notify(gui::Event::FocusOut);
    }
    // Sets the item and then sends the selection event itself, as the dialog fills its fields in
    // answer to that event.
    static void select(gui::Dialog& d, int no) {
        auto& list = d.get<gui::ListBox>("THELISTBOX1");
        list.setCurrentItemNo(no);
        list.notify(gui::Event::SelectionChanged);
    }
    static bool checked(const gui::Dialog& d, const char* b) { return d.get<gui::Button>(b).isChecked(); }
    // Goes through control() without a type, so it serves for labels such as FTSTUFE1 as well as
    // for fields and buttons.
    static bool enabled(const gui::Dialog& d, const char* c) { return d.control(c)->isEnabled(); }
    static std::string errorLine(const gui::Dialog& d) { return d.get<gui::FixedText>("FTERRMSG").caption(); }
};

// Three titles give a first, a middle and a last one for selecting and deleting. Only the middle
// one has a second line, so a mix-up of the lines shows.
const std::vector<TitleRow> kOneLevel = {{0, 1, "Kabel", ""}, {0, 2, "Leuchten", "innen"}, {0, 3, "Schalter", ""}};

TEST(LvTitelRoutines, DisplayTextAndLevelKey) {
    const TitleEntry one = makeTitleEntry(0, 3, "Kabel   ", "  ");
    // Level 1 of 0 is shown as two blanks, level 2 is padded to two characters, and the trailing
    // blanks of the title lines are dropped. Tabs separate the four parts.
    EXPECT_EQ(one.display, "  \t 3\tKabel\t");
    // The key is the display text up to the second tab: two characters, a tab and two characters.
    EXPECT_EQ(titleLevelKey(one.display), "  \t 3");
    EXPECT_EQ(one.titelz1, "Kabel");
    // Unlike level 1 in the case above, a level 2 of 0 is shown as " 0".
    EXPECT_EQ(makeTitleEntry(12, 0, "Beleuchtung", "Außen").display, "12\t 0\tBeleuchtung\tAußen");
}

TEST(LvTitelRoutines, CentralRemarksEntryPutInFront) {
    TitleList titles = titlesOf({{0, 1, "Kabel", ""}});
    // The result is the number of titles after the insertion.
    EXPECT_EQ(LVTITELZVB(titles), 2);
    // Here level 1 is shown as " 0" and not as blanks, which sets this entry apart from a
    // one-level title.
    EXPECT_EQ(titles[0].display, " 0\t 0\tzentrale Vorbemerkungen\t");
    EXPECT_EQ(titles[0].titelz1, "zentrale Vorbemerkungen");
    EXPECT_EQ(titles[0].stufe1, 0);
    EXPECT_EQ(titles[0].stufe2, 0);
    EXPECT_EQ(titles[1].titelz1, "Kabel");
}

// The result is 1 or 2 for a uniform list and -1 for a mixed one. In "mixed later" the first two
// titles are uniform and only the third breaks the rule, so the check has to run through the whole
// list. An empty list counts as one-level.
TEST(LvTitelRoutines, StructureOfAList) {
    struct Case {
        const char* name;
        std::vector<TitleRow> rows;
        bool central;
        int stufig;
    } cases[] = {
        {"empty", {}, false, 1},
        {"central entry alone", {}, true, 1},
        {"one level", {{0, 1, "A", ""}, {0, 2, "B", ""}}, true, 1},
        {"two levels", {{1, 0, "A", ""}, {1, 1, "B", ""}}, true, 2},
        {"two levels without central entry", {{1, 0, "A", ""}, {2, 0, "B", ""}}, false, 2},
        {"mixed", {{0, 1, "A", ""}, {1, 0, "B", ""}}, true, -1},
        {"mixed later", {{1, 0, "A", ""}, {1, 1, "B", ""}, {0, 4, "C", ""}}, false, -1},
    };
    for (const Case& c : cases) {
        TitleList titles = titlesOf(c.rows);
        // The entry put in front has the levels 0/0. It must not count, or the list 1/0, 1/1 would
        // turn from two-level into mixed.
        if (c.central) (void)LVTITELZVB(titles);
        EXPECT_EQ(LVTITELSTUFIG(titles), c.stufig) << c.name;
    }
}

// A title with a level 2 above 0 needs the title with the same level 1 and level 2 of 0. In the
// third case 2/1 has no 2/0 and fails, although 1/0 is there for 1/1. A level 1 title without any
// below it, such as 2/0, is allowed, and so is an empty list.
TEST(LvTitelRoutines, TwoLevelCheck) {
    struct Case {
        std::vector<TitleRow> rows;
        bool ok;
    } cases[] = {
        {{}, true},
        {{{1, 0, "A", ""}, {1, 1, "", ""}, {1, 2, "", ""}, {2, 0, "", ""}}, true},
        {{{1, 0, "A", ""}, {1, 1, "", ""}, {2, 1, "", ""}}, false},
        {{{1, 1, "A", ""}}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CHECK2STUFIG(titlesOf(cases[i].rows)), cases[i].ok) << i;
}

TEST_F(LvTitelEditorTest, TitlesReadInRecordOrderAndMissingTableGivesNone) {
    writeTitles({{0, 2, "Zwei", ""}, {0, 1, "Eins", "zweite Zeile"}});
    TitleList titles;
    // Title 2 is the first record and stays first: reading does not sort.
    EXPECT_EQ(GETLVTITEL(titles, project.string(), true), 2);
    EXPECT_EQ(titles[0].display, "  \t 2\tZwei\t");
    EXPECT_EQ(titles[1].display, "  \t 1\tEins\tzweite Zeile");
    // Reads OXLVGR.DBF, which exists but has no records, so the count is 0.
    EXPECT_EQ(GETLVTITEL(titles, project.string(), false), 0);
    ASSERT_TRUE(stdfs::remove(in("LVGR.DBF")));
    // Answers the question about opening the missing table, so that reading gives up.
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(GETLVTITEL(titles, project.string(), true), 0);
    EXPECT_TRUE(titles.empty());
    // Just one box in total, so reading the empty table before did not raise one.
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("LVGR.DBF"), std::string::npos);
}

// In this dialog THERADIOBUTTON1 is "Neu" and 2 is change mode, while 3 is one level and 4 is two
// levels. PUSHBUTTON1 is OK, 2 is cancel, 3 saves the title and 4 deletes it.
TEST_F(LvTitelEditorTest, OneLevelTableOpensOnOneLevelInChangeMode) {
    writeTitles(kOneLevel);
    LVTITELDIALOG dlg(nullptr, true);
    EXPECT_TRUE(checked(dlg, "THERADIOBUTTON3"));
    EXPECT_TRUE(checked(dlg, "THERADIOBUTTON2"));
    EXPECT_EQ(items(dlg),
              (std::vector<std::string>{"  \t 1\tKabel\t", "  \t 2\tLeuchten\tinnen", "  \t 3\tSchalter\t"}));
    EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 1);
    // A one-level title has level 1 of 0; the field stays empty and is disabled together with its
    // label.
    EXPECT_EQ(edit(dlg, 1), "");
    EXPECT_EQ(edit(dlg, 2), "1");
    EXPECT_EQ(edit(dlg, 3), "Kabel");
    EXPECT_FALSE(enabled(dlg, "THESINGLELINEEDIT1"));
    EXPECT_FALSE(enabled(dlg, "FTSTUFE1"));
    EXPECT_TRUE(enabled(dlg, "PUSHBUTTON4"));
    EXPECT_FALSE(dlg.get<gui::FixedText>("FTERRMSG").isVisible());
    // 2 is the result of cancelling. It is set from the start, so a dialog that never gets through
    // OK counts as cancelled.
    EXPECT_EQ(dlg._XSIRC, 2);
}

// 0/1 next to 2/0 is a mixed list. It opens on two levels, where the level 1 field can be edited
// and shows its 0.
TEST_F(LvTitelEditorTest, MixedTableOpensOnTwoLevelsAndEmptyOneInNewMode) {
    writeTitles({{0, 1, "Kabel", ""}, {2, 0, "Leuchten", ""}});
    LVTITELDIALOG mixed(nullptr, true);
    EXPECT_TRUE(checked(mixed, "THERADIOBUTTON4"));
    EXPECT_TRUE(enabled(mixed, "THESINGLELINEEDIT1"));
    EXPECT_EQ(edit(mixed, 1), "0");

    // OXLVGR.DBF is empty here. Without titles there is nothing to change or delete, so the dialog
    // starts in "Neu" on one level with both controls disabled.
    LVTITELDIALOG empty(nullptr, false);
    EXPECT_TRUE(checked(empty, "THERADIOBUTTON1"));
    EXPECT_TRUE(checked(empty, "THERADIOBUTTON3"));
    EXPECT_FALSE(enabled(empty, "THERADIOBUTTON2"));
    EXPECT_FALSE(enabled(empty, "PUSHBUTTON4"));
    EXPECT_TRUE(items(empty).empty());
}

TEST_F(LvTitelEditorTest, LevelChecksByModeAndStructure) {
    // With one level, level 2 has to be at least 1. With two levels, level 1 has to be at least 1
    // and level 2 may be 0. 99 is accepted in both, and blanks around a number do not matter.
    struct Case {
        bool two;
        const char* s1;
        const char* s2;
        const char* error;  // empty: saved
    } cases[] = {
        {false, "", "1", ""},
        {false, "", "99", ""},
        {false, "", "0", "Ungültiger Wert für Stufe 2."},
        {false, "", "", "Ungültiger Wert für Stufe 2."},
        {false, "", "x", "Ungültiger Wert für Stufe 2."},
        {true, "1", "0", ""},
        {true, " 7 ", "99", ""},
        {true, "0", "0", "Ungültiger Wert für Stufe 1."},
        {true, "", "0", "Ungültiger Wert für Stufe 1."},
        {true, "1", "", "Ungültiger Wert für Stufe 2."},
        {true, "1", "-1", "Ungültiger Wert für Stufe 2."},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.two ? "2stufig " : "1stufig ") + c.s1 + "/" + c.s2;
        // A new dialog for each case on the empty table, so it starts in "Neu" and no title of an
        // earlier case can be in the way.
        LVTITELDIALOG dlg(nullptr, true);
        if (c.two) dlg.press("THERADIOBUTTON4");
        type(dlg, 1, c.s1);
        type(dlg, 2, c.s2);
        type(dlg, 3, "Titel");
        dlg.press("PUSHBUTTON3");
        EXPECT_EQ(errorLine(dlg), c.error) << name;
        // A refused entry leaves the list empty, an accepted one is its only title.
        EXPECT_EQ(dlg.ATITEL().size(), *c.error ? 0u : 1u) << name;
        if (*c.error) {
            EXPECT_TRUE(dlg.get<gui::FixedText>("FTERRMSG").isVisible()) << name;
        }
    }
    // A level checked on its own: the text is trimmed.
    LVTITELDIALOG dlg(nullptr, true);
    type(dlg, 2, " 5 ");
    EXPECT_TRUE(dlg.CHECKINPUT(2));
    EXPECT_EQ(edit(dlg, 2), "5");
}

TEST_F(LvTitelEditorTest, NewTitlesSortedByLevelsAndUsedKeyRefused) {
    LVTITELDIALOG dlg(nullptr, true);
    dlg.press("THERADIOBUTTON4");
    // Entered as 2/0, 1/0, 1/1, so the order in the list has to come from sorting. Leaving field 4
    // saves each title without the save button.
    for (const TitleRow& r : std::vector<TitleRow>{{2, 0, "Zwei", ""}, {1, 0, "Eins", ""}, {1, 1, "Eins.Eins", "b"}}) {
        type(dlg, 1, std::to_string(r.s1));
        type(dlg, 2, std::to_string(r.s2));
        type(dlg, 3, r.z1);
        type(dlg, 4, r.z2);
        leave(dlg, 4);
    }
    EXPECT_EQ(items(dlg), (std::vector<std::string>{" 1\t 0\tEins\t", " 1\t 1\tEins.Eins\tb", " 2\t 0\tZwei\t"}));
    // The selection is on the title saved last: 1/1, now in second place.
    EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 2);
    // Change mode becomes available once there is a title.
    EXPECT_TRUE(enabled(dlg, "THERADIOBUTTON2"));
    type(dlg, 1, "2");
    type(dlg, 2, "0");
    type(dlg, 3, "anders");
    leave(dlg, 3);  // leaving title line 1 in "Neu" saves nothing
    EXPECT_EQ(dlg.ATITEL().size(), 3u);
    // The levels alone decide: 2/0 is in use, so the entry is refused although its text is a new
    // one.
    dlg.press("PUSHBUTTON3");
    EXPECT_EQ(errorLine(dlg), "Titel existiert bereits.");
    EXPECT_EQ(dlg.ATITEL().size(), 3u);
}

TEST_F(LvTitelEditorTest, ConvertingBetweenOneAndTwoLevels) {
    writeTitles(kOneLevel);
    LVTITELDIALOG dlg(nullptr, true);
    // The second title is selected so that the checks below can tell a kept selection from a jump
    // to the first item.
    select(dlg, 2);
    // The answer is queued before the press because the question appears while the press is being
    // handled.
    gt::queueAnswer(gui::IDYES);
    dlg.press("THERADIOBUTTON4");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie die Gliederung wirklich\r\nvon 1stufig auf 2stufig ändern ?");
    // The second button is the default, so a hasty Enter answers No and changes nothing.
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2);
    // The number moves from level 2 to level 1 and level 2 becomes 0: 0/2 Leuchten turns into 2/0.
    EXPECT_EQ(items(dlg),
              (std::vector<std::string>{" 1\t 0\tKabel\t", " 2\t 0\tLeuchten\tinnen", " 3\t 0\tSchalter\t"}));
    EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 2);
    EXPECT_EQ(edit(dlg, 1), "2");
    EXPECT_EQ(edit(dlg, 2), "0");
    EXPECT_TRUE(enabled(dlg, "THESINGLELINEEDIT1"));

    // Back to one level: renumbered in list order, whatever level 2 was.
    select(dlg, 3);
    // Makes the third title 3/7. Back on one level it becomes 0/3 from its place in the list, so
    // the 7 is lost.
    type(dlg, 2, "7");
    leave(dlg, 2);
    EXPECT_EQ(items(dlg)[2], " 3\t 7\tSchalter\t");
    gt::queueAnswer(gui::IDYES);
    dlg.press("THERADIOBUTTON3");
    // The boxes add up during a test, so the latest one is last.
    EXPECT_EQ(gt::shownBoxes().back().text, "Wollen Sie die Gliederung wirklich\r\nvon 2stufig auf 1stufig ändern ?");
    EXPECT_EQ(items(dlg),
              (std::vector<std::string>{"  \t 1\tKabel\t", "  \t 2\tLeuchten\tinnen", "  \t 3\tSchalter\t"}));
    EXPECT_EQ(edit(dlg, 1), "");
    EXPECT_EQ(edit(dlg, 2), "3");
    EXPECT_FALSE(enabled(dlg, "THESINGLELINEEDIT1"));

    // No keeps the structure and the titles.
    gt::queueAnswer(gui::IDNO);
    dlg.press("THERADIOBUTTON4");
    // Pressing the button had already asked for two levels; after No the dialog has to set the
    // choice back.
    EXPECT_TRUE(checked(dlg, "THERADIOBUTTON3"));
    EXPECT_FALSE(checked(dlg, "THERADIOBUTTON4"));
    EXPECT_FALSE(enabled(dlg, "THESINGLELINEEDIT1"));
    EXPECT_EQ(items(dlg)[0], "  \t 1\tKabel\t");
    // No answer is left over, so each queued question was really asked.
    EXPECT_EQ(gt::pendingAnswers(), 0);
}

// The same refusal in the other direction: the choice goes back to two levels, the level 1 field
// stays enabled and no title is renumbered.
TEST_F(LvTitelEditorTest, NoToTheOneLevelQuestionKeepsTwoLevels) {
    writeTitles({{1, 0, "A", ""}, {1, 1, "B", ""}});
    LVTITELDIALOG dlg(nullptr, true);
    gt::queueAnswer(gui::IDNO);
    dlg.press("THERADIOBUTTON3");
    EXPECT_TRUE(checked(dlg, "THERADIOBUTTON4"));
    EXPECT_TRUE(enabled(dlg, "THESINGLELINEEDIT1"));
    EXPECT_EQ(items(dlg), (std::vector<std::string>{" 1\t 0\tA\t", " 1\t 1\tB\t"}));
}

TEST_F(LvTitelEditorTest, OkRefusesTwoLevelsWithoutTheirLevelOneTitle) {
    // 2/1 has no 2/0. Such a list can be loaded and shown; it is OK that refuses it.
    const std::vector<TitleRow> rows = {{1, 0, "A", ""}, {1, 1, "B", ""}, {2, 1, "C", ""}};
    writeTitles(rows);
    LVTITELDIALOG dlg(nullptr, true);
    gt::queueAnswer(gui::IDOK);
    dlg.press("PUSHBUTTON1");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text,
              "Keine durchgehende 2stufige Gliederung.\r\nBeispiel:\r\n1   0   <- obligatorisch\r\n1   1\r\n1   2");
    EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_ICONINFORMATION);
    // The check comes before any writing: the dialog stays open and the table still has its three
    // records.
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_EQ(tableRows(), (std::vector<std::string>{"1/0 A|", "1/1 B|", "2/1 C|"}));
}

TEST_F(LvTitelEditorTest, ChangingTitleLinesKeepsPlaceAndLevels) {
    writeTitles(kOneLevel);
    LVTITELDIALOG dlg(nullptr, true);
    select(dlg, 2);
    type(dlg, 3, "Leuchten neu");
    leave(dlg, 3);
    type(dlg, 4, "außen");
    leave(dlg, 4);
    // A change to the title text keeps the place in the list, since only the levels decide the
    // order.
    EXPECT_EQ(items(dlg)[1], "  \t 2\tLeuchten neu\taußen");
    EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 2);
    // A used level is refused, a free one re-sorts the list.
    type(dlg, 2, "3");
    leave(dlg, 2);
    EXPECT_EQ(errorLine(dlg), "Titel existiert bereits.");
    EXPECT_EQ(items(dlg)[1], "  \t 2\tLeuchten neu\taußen");
    type(dlg, 2, "9");
    leave(dlg, 2);
    // A successful save also clears the message of the refused one.
    EXPECT_EQ(errorLine(dlg), "");
    EXPECT_EQ(items(dlg),
              (std::vector<std::string>{"  \t 1\tKabel\t", "  \t 3\tSchalter\t", "  \t 9\tLeuchten neu\taußen"}));
    // The selection follows the title to its new place, from 2 to 3.
    EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 3);
    // Leaving level 1 saves nothing.
    type(dlg, 3, "ungespeichert");
    leave(dlg, 1);
    // ATITEL() counts from 0, so [2] is the third list item, the title moved to level 9.
    EXPECT_EQ(dlg.ATITEL()[2].titelz1, "Leuchten neu");
}

TEST_F(LvTitelEditorTest, DeletingSelectsTheEntryBeforeAndTheLastLeavesNewMode) {
    writeTitles(kOneLevel);
    LVTITELDIALOG dlg(nullptr, true);
    // The last one deleted: the one before it, not the first, is shown.
    select(dlg, 3);
    dlg.press("PUSHBUTTON4");
    EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 2);
    EXPECT_EQ(edit(dlg, 3), "Leuchten");
    // The first one deleted: there is none before it, the new first is shown.
    select(dlg, 1);
    dlg.press("PUSHBUTTON4");
    // Two deletions leave only "Leuchten", which keeps its number 2: deleting does not renumber.
    EXPECT_EQ(items(dlg), (std::vector<std::string>{"  \t 2\tLeuchten\tinnen"}));
    EXPECT_EQ(dlg.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 1);
    EXPECT_EQ(edit(dlg, 3), "Leuchten");
    // With the last title gone the dialog is in the same state as one opened on an empty table:
    // "Neu", empty fields, nothing to change or delete.
    dlg.press("PUSHBUTTON4");
    EXPECT_TRUE(items(dlg).empty());
    EXPECT_TRUE(checked(dlg, "THERADIOBUTTON1"));
    EXPECT_FALSE(checked(dlg, "THERADIOBUTTON2"));
    EXPECT_FALSE(enabled(dlg, "THERADIOBUTTON2"));
    EXPECT_FALSE(enabled(dlg, "PUSHBUTTON4"));
    EXPECT_EQ(edit(dlg, 3), "");
}

TEST_F(LvTitelEditorTest, NewModeEmptiesTheFieldsAndChangeModeShowsTheSelection) {
    writeTitles(kOneLevel);
    LVTITELDIALOG dlg(nullptr, true);
    dlg.press("THERADIOBUTTON1");
    EXPECT_EQ(edit(dlg, 3), "");
    EXPECT_FALSE(enabled(dlg, "PUSHBUTTON4"));
    // The list still takes the selection in "Neu"; it shows up in the fields only after the switch
    // to change mode, where item 3 is "Schalter".
    select(dlg, 3);  // nothing shown in "Neu"
    EXPECT_EQ(edit(dlg, 3), "");
    dlg.press("THERADIOBUTTON2");
    EXPECT_EQ(edit(dlg, 3), "Schalter");
    EXPECT_TRUE(enabled(dlg, "PUSHBUTTON4"));
}

TEST_F(LvTitelEditorTest, OkWritesTheTitlesInDisplayOrderAndCancelLeavesTheTable) {
    writeTitles(kOneLevel);
    writeTitles({{0, 5, "Zweite Tabelle", ""}}, "OXLVGR.DBF");
    // The cancelled case has to come first: it leaves the table as it was, so the OK case starts
    // from the same three titles.
    struct Case {
        bool ok;
        std::vector<std::string> rows;
    } cases[] = {
        {false, {"0/1 Kabel|", "0/2 Leuchten|innen", "0/3 Schalter|"}},
        {true, {"0/2 Leuchten|innen", "0/3 Schalter|", "0/4 Neu|"}},
    };
    for (const Case& c : cases) {
        LVTITELDIALOG dlg(nullptr, true);
        // Registered before execModal(), which runs it while the dialog is open. The captured c
        // and the helper calls are therefore still valid when it runs.
        gt::onDialog("LVTITELDIALOG", [&](gui::Dialog& d) {
            // The dialog opens with the first title selected, so this deletes 0/1 Kabel. The new
            // 0/4 follows, which gives 2, 3, 4 after OK.
            d.press("PUSHBUTTON4");
            d.press("THERADIOBUTTON1");
            type(d, 2, "4");
            type(d, 3, "Neu");
            d.press("PUSHBUTTON3");
            d.press(c.ok ? "PUSHBUTTON1" : "PUSHBUTTON2");
        });
        EXPECT_EQ(dlg.execModal(), c.ok ? 0 : 2);
        EXPECT_EQ(dlg._XSIRC, c.ok ? 0 : 2);
        EXPECT_EQ(tableRows(), c.rows);
    }
    // Writing the first table leaves the second one alone.
    EXPECT_EQ(tableRows("OXLVGR.DBF"), (std::vector<std::string>{"0/5 Zweite Tabelle|"}));
    // The rewritten table keeps its layout. The 48 characters end after the name TITELZ2, so the
    // width of that field is not compared.
    EXPECT_EQ(tender_test::readStructures({in("LVGR.DBF")})[0].substr(0, 48),
              "STUFE1 N2.0, STUFE2 N2.0, TITELZ1 C40.0, TITELZ2");
}

// The counterpart of the test before: with false the title goes to OXLVGR.DBF and LVGR.DBF stays
// empty. The buttons are pressed without execModal(), and OK sets _XSIRC all the same.
TEST_F(LvTitelEditorTest, SecondTableWrittenWhenChosen) {
    LVTITELDIALOG dlg(nullptr, false);
    dlg.press("THERADIOBUTTON4");
    type(dlg, 1, "1");
    type(dlg, 2, "0");
    type(dlg, 3, "Eins");
    dlg.press("PUSHBUTTON3");
    dlg.press("PUSHBUTTON1");
    EXPECT_EQ(dlg._XSIRC, 0);
    EXPECT_EQ(tableRows("OXLVGR.DBF"), (std::vector<std::string>{"1/0 Eins|"}));
    EXPECT_TRUE(tableRows().empty());
}

TEST_F(LvTitelEditorTest, TableThatCannotBeOpenedAtOkKeepsTheDialogOpen) {
    writeTitles(kOneLevel);
    LVTITELDIALOG dlg(nullptr, true);
    // Only now, as the constructor has to read the table first. A directory with the same name
    // then makes sure that the table can neither be opened nor created at OK.
    ASSERT_TRUE(stdfs::remove(in("LVGR.DBF")));
    stdfs::create_directories(in("LVGR.DBF"));
    gt::queueAnswer(gui::IDNO);
    dlg.press("PUSHBUTTON1");
    EXPECT_FALSE(dlg.isEnded());
    // The result is still that of a cancelled dialog, and the three titles stay in memory, so
    // nothing entered is lost.
    EXPECT_EQ(dlg._XSIRC, 2);
    EXPECT_EQ(dlg.ATITEL().size(), 3u);
}

// The fifth cost group has a name that fills both title lines. PBCANCEL has to leave both lines as
// typed.
TEST_F(LvTitelEditorTest, CostGroupFillsBothTitleLines) {
    struct Case {
        const char* button;
        const char* z1;
        const char* z2;
    } cases[] = {{"PBOK", "Elektrischer Strom", "(außer für Heizzwecke) und Blitzschutz"}, {"PBCANCEL", "alt", "alt"}};
    for (const Case& c : cases) {
        LVTITELDIALOG dlg(nullptr, true);
        type(dlg, 2, "1");
        type(dlg, 3, "alt");
        type(dlg, 4, "alt");
        // The handler must be in place before PBDIN276 is pressed, because the inner dialog opens
        // and ends within that press.
        gt::onDialog("DIN276DIALOG", [&](gui::Dialog& d) {
            auto& list = d.get<gui::ListBox>("LBKGR");
            list.setCurrentItemNo(5);
            list.notify(gui::Event::SelectionChanged);
            d.press(c.button);
        });
        dlg.press("PBDIN276");
        EXPECT_EQ(edit(dlg, 3), c.z1) << c.button;
        EXPECT_EQ(edit(dlg, 4), c.z2) << c.button;
        // Nothing is stored until the title is saved.
        EXPECT_TRUE(dlg.ATITEL().empty());
    }
}

TEST_F(LvTitelEditorTest, CostGroupTableThatCannotBeOpenedShowsNoDialog) {
    // A directory under the name of the cost group table makes opening it fail.
    stdfs::create_directories(master / "KG276A.DBF");
    LVTITELDIALOG dlg(nullptr, true);
    type(dlg, 3, "bleibt");
    gt::queueAnswer(gui::IDNO);
    dlg.press("PBDIN276");
    const auto& shown = gt::shownDialogs();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "DIN276DIALOG"), 0);
    // The queued No was used up, so opening the table was tried and the missing dialog is not just
    // a button without effect.
    EXPECT_EQ(gt::pendingAnswers(), 0);
    EXPECT_EQ(edit(dlg, 3), "bleibt");
}

// 50 titles with one subtitle each make 100, one more than the numbers 1 to 99 of a one-level list
// can hold. The dialog only informs, asks no yes/no question and goes back to two levels.
TEST_F(LvTitelEditorTest, MoreThanNinetyNineTitlesStayTwoLevels) {
    std::vector<TitleRow> rows;
    for (int n = 1; n <= 50; ++n) {
        rows.push_back({n, 0, "Titel", ""});
        rows.push_back({n, 1, "Untertitel", ""});
    }
    writeTitles(rows);
    LVTITELDIALOG dlg(nullptr, true);
    gt::queueAnswer(gui::IDOK);
    dlg.press("THERADIOBUTTON3");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Mehr als 99 Titel passen nicht in eine 1stufige Gliederung.");
    EXPECT_TRUE(checked(dlg, "THERADIOBUTTON4"));
    // The hundredth title still has its old levels 50/1, so nothing was renumbered before the
    // refusal.
    EXPECT_EQ(dlg.ATITEL()[99].display, "50\t 1\tUntertitel\t");
}

TEST_F(LvTitelEditorTest, Screenshot) {
    writeTitles({{1, 0, "Starkstromanlagen", ""},
                 {1, 1, "Niederspannungsinstallationsanlagen", "Kabel und Leitungen"},
                 {2, 0, "Fernmelde- und informationstechnische", "Anlagen, sonstiges"}});
    LVTITELDIALOG dlg(nullptr, true);
    select(dlg, 2);
    // An invalid level 2 makes CHECKINPUT() fail, so the picture also shows the error line.
    type(dlg, 2, "x");
    EXPECT_FALSE(dlg.CHECKINPUT(2));
    // Shown without a modal loop, so the test goes on and can save the picture.
    dlg.show();
    EXPECT_TRUE(dlg.savePng(lvtitelPng("LVTITELDIALOG.png")));
}

}  // namespace
