// The table of contents of the text books on fixture books in the
// master-data directory: the root entry of a book without entries, new,
// changed and deleted entries read back by dbfread, the checks of the edit
// dialog, no book at all, and the contiguity check of a T1 selection.
#include "tender/legacy/stlbinhalt.h"
#include "app/tests/workbook_readback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "common/error.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/stlbcontents_fixture.h"
#include "tender/tests/tender_testenv.h"
#include "tender/textsources/stlb.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// T1 codes 101 to 104 with their texts; 000 and 999 frame the list.
const std::vector<std::pair<std::string, std::string>> kInhaltBookT1 = {
    {"000", "Vorbemerkung"}, {"101", "Kabel"}, {"102", "Leitungen"},
    {"103", "Schalter"},     {"104", "Dosen"}, {"999", "Schlussblatt"}};

// A test writes a book with writeBook() and the table of contents with writeContents(), then
// constructs STLBINHALTDIALOG. The edit dialog is worked by a handler registered beforehand, and
// contentsRows() reads what reached the disk.
class StlbInhaltEnv : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // Taken from the application object, which is why the base set-up comes first. Books,
        // contents table and indexes all lie in this one directory.
        dir = app::appObject()->CSOFT2();
        stdfs::create_directories(dir);
    }
    void TearDown() override {
        // Some handlers capture locals of their test by reference, so they are dropped before the
        // rest of the environment is taken down.
        gt::removeDialogHandler("STLBINHALTEDITDIALOG");
        TenderEnv::TearDown();
    }
    std::string file(const std::string& name) const { return (stdfs::path(dir) / name).string(); }
    // withIndex = false leaves out the T1 index, for tests in which the contents dialog has to
    // build it.
    void writeBook(const std::string& number, bool withIndex = true) {
        const std::string path = file("LB" + number + ".DBF");
        // CHECK_LB has to run before the open: the fixture starts without a book file, and the
        // open below expects one.
        ASSERT_TRUE(tender::CHECK_LB(path));
        app::OXDBSERVER t;
        ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
        for (const auto& [code, text] : kInhaltBookT1) {
            ASSERT_TRUE(t.appendBlank());
            // Both fields belong to the record just appended; with && a failed T1 already fails
            // the assertion and TEXT is not tried.
            ASSERT_TRUE(t.putString("T1", code) && t.putString("TEXT", text));
            ASSERT_TRUE(t.commit());
        }
        if (withIndex) {
            ASSERT_TRUE(t.createIndex(file("T1" + number + ".NTX"), "T1"));
        }
        // Gives up the exclusive hold, so the dialog can open the book.
        t.close();
    }
    // The table of contents with the rows, closed again (the dialog opens
    // it exclusively). Its index is left out: the dialog builds it.
    void writeContents(const std::vector<stlb_test::StlbInhRow>& rows) {
        app::OXDBSERVERPTR t = stlb_test::stlbContents(dir, rows);
        t->close();
        stdfs::remove(file("STLB_INH.NTX"));
    }
    // The rows as a reader that is not ours sees them (deleted ones left out).
    std::vector<std::string> contentsRows() const {
        // A numeric field that was left blank is printed as "None", a stored zero as "0". This
        // tells a root entry appended by the dialog, "905|None|...", from one that was written
        // with its levels, "905|0|...".
        return readback::pythonLines(
            "import sys, dbfread\n"
            "for r in dbfread.DBF(sys.argv[1]):\n"
            "  print('|'.join(str(r[f]) for f in ['LB','LEVEL1','LEVEL2','LEVEL3','LEVEL4','LEVEL5','DESCR',"
            "'T1VON','T1BIS']))",
            {file("STLB_INH.DBF")}, false);
    }
    static std::string png(const std::string& name) {
        const stdfs::path d = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
        stdfs::create_directories(d);
        return (d / (name + ".png")).string();
    }
    std::string dir;
};

std::vector<std::string> inhaltItems(const gui::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.itemCount(); ++i) out.push_back(list.itemText(i));
    return out;
}

// What the user types into the edit dialog: the five levels, the heading
// and the T1 items chosen (1-based); then "OK", and "Abbruch" when the
// dialog is still open.
struct InhaltInput {
    // May hold fewer than five values; the levels without one keep what the dialog shows.
    std::vector<std::string> levels;
    std::string heading;
    // Positions in the T1 list and not codes: in the fixture book {2, 3} means 102 and 103.
    std::vector<int> items;
};

void inhaltType(STLBINHALTEDITDIALOG& e, const InhaltInput& in) {
    // The fields SLE1 to SLE5 are the levels and SLE6 is the heading, hence the limit of five.
    for (std::size_t i = 0; i < in.levels.size() && i < 5; ++i)
        e.control("SLE" + std::to_string(i + 1))->setCaption(in.levels[i]);
    e.control("SLE6")->setCaption(in.heading);
    auto& list = e.get<gui::ListBox>("LB1");
    // An existing entry opens with its T1 items already selected; without clearing them they would
    // be mixed with the ones wanted here.
    list.deselectAll();
    for (int no : in.items) list.selectItem(no);
    // Sent by hand after the items are set, so the dialog looks at the selection again and
    // switches its OK button accordingly.
    list.notify(gui::Event::SelectionChanged);
}

// Answers the next edit dialog with the input; the error line it showed
// lands in `error`.
void inhaltAnswer(const InhaltInput& in, std::string* error = nullptr) {
    // Captured by value, because the dialog opens only after this function has returned. The
    // string behind `error` belongs to the caller and must outlive the dialog.
    gt::onDialog("STLBINHALTEDITDIALOG", [in, error](gui::Dialog& d) {
        auto& e = static_cast<STLBINHALTEDITDIALOG&>(d);
        inhaltType(e, in);
        d.press("PB1");
        // Read between OK and "Abbruch", while a refused input is still on show.
        if (error) *error = e.control("ERRMSG")->caption();
        if (!d.isEnded()) d.press("PB2");
    });
}

stlb_test::StlbInhRow inhaltRoot(const std::string& descr = "Leistungsbereich 905") {
    // All five levels are 0 and the T1 range is empty, which the dialog takes as the whole book.
    return {"905", 0, 0, 0, 0, 0, descr, "", ""};
}

}  // namespace

TEST(StlbInhaltOrder, ContiguousSelections) {
    // Each number must be exactly one above its predecessor. {3, 3} fails on the repeat, {5, 4} on
    // the direction and {1, 2, 4} on the gap; nothing selected or a single item counts as
    // contiguous.
    const struct {
        std::vector<int> items;
        bool ok;
    } cases[] = {{{}, true},         {{4}, true},     {{2, 3, 4}, true}, {{1, 3}, false},
                 {{1, 2, 4}, false}, {{3, 3}, false}, {{5, 4}, false}};
    for (const auto& c : cases) EXPECT_EQ(CHECKMULTISELECTEDORDER(c.items), c.ok) << ::testing::PrintToString(c.items);
}

TEST(StlbInhaltOrder, KeyOfADisplayText) {
    // Behind the book number the levels are set right-aligned, ending at characters 10, 15, 20, 25
    // and 30, so that keys can be compared as text.
    EXPECT_EQ(stlbInhaltKey("905", stlbInhaltLevels("1.2.3.4.5\tX")), "905      1    2    3    4    5");
    // The part before the tab gives the levels, and those not named become 0. The leading 0 has to
    // be written out, or "0.2" could not be told from "2".
    EXPECT_EQ(stlbInhaltKey("905", stlbInhaltLevels("0.2\tX")), "905      0    2    0    0    0");
    // Nothing before the tab is the root entry, with all levels 0.
    EXPECT_EQ(stlbInhaltKey("905", stlbInhaltLevels("\tLeistungsbereich 905")), "905      0    0    0    0    0");
}

TEST_F(StlbInhaltEnv, BookWithoutEntriesGetsItsRootEntryAndAMissingT1Index) {
    writeBook("905", false);
    writeContents({});
    {
        // The enclosing block destroys the dialog before the rows are read from disk below it.
        STLBINHALTDIALOG d(nullptr);
        // Constructing the dialog was enough to build both missing indexes.
        EXPECT_TRUE(stdfs::exists(file("T1905.NTX")));
        EXPECT_TRUE(stdfs::exists(file("STLB_INH.NTX")));
        const auto& list = d.get<gui::ListBox>("THELISTBOX1");
        // The heading is made from the book number; the root's display text has no point number
        // before the tab.
        EXPECT_EQ(inhaltItems(list), (std::vector<std::string>{"\tLeistungsbereich 905"}));
        EXPECT_EQ(list.currentItemNo(), 1);
        // The root entry is the selected one, and it cannot be deleted, whereas new entries can be
        // added.
        EXPECT_FALSE(d.control("PUSHBUTTON4")->isEnabled());
        EXPECT_TRUE(d.control("PUSHBUTTON2")->isEnabled());
        EXPECT_FALSE(d.control("ERRMSG")->isVisible());
        // The root entry covers the whole T1 list of the book.
        ASSERT_EQ(d.groups().size(), 1u);
        // 000 and 999, which frame the fixture book, are not among the codes offered.
        EXPECT_EQ(d.groups()[0].codes, (common::StringArray{"101", "102", "103", "104"}));
        d.show();
        EXPECT_TRUE(d.savePng(png("STLBINHALTDIALOG")));
        d.press("PUSHBUTTON1");
        EXPECT_TRUE(d.isEnded());
    }
    // The root entry is appended with the book number and heading only.
    EXPECT_EQ(contentsRows(), (std::vector<std::string>{"905|None|None|None|None|None|Leistungsbereich 905||"}));
}

// The contents dialog on a disk that fills up, from each call of the file
// layer on: it either adds the book's root entry, or says why it cannot (a
// box naming the index and the reason, or the program's box of a broken
// table), never a dialog that just cannot be used.
TEST_F(StlbInhaltEnv, ADiskThatFillsUpIsSaid) {
    writeBook("905", false);
    writeContents({});
    // The raw bytes of the empty contents table, put back before every round so that the root
    // entry is missing each time.
    const auto before = tamo::testsupport::readAll(file("STLB_INH.DBF"));
    long failedRuns = 0;
    // Round n lets the file calls fail from the n-th on, so the failure moves one call further
    // with every round. 200 is only an upper limit; the loop normally ends at the break.
    for (long n = 1; n < 200; ++n) {
        tamo::testsupport::writeAll(file("STLB_INH.DBF"), before);
        // Without the index the constructor has to create it again, which keeps those file calls
        // within the tested stretch.
        stdfs::remove(file("T1905.NTX"));
        gt::reset();
        gt::setActive(true);
        // Queued in case a box appears; a round that adds its entry or throws may leave it unused.
        gt::queueAnswer(gui::IDOK);
        tamo::fs::failCalls(ENOSPC, n, -1);
        bool raised = false;
        try {
            STLBINHALTDIALOG d(nullptr);
        } catch (const tamo::Error& e) {
            // a broken table: the program's error box, as for every table
            raised = std::string(e.what()).find("Der Datenträger ist voll.") != std::string::npos;
        }
        // The count is fetched before the fault is cleared, and the fault is cleared before the
        // table is read.
        const bool faulted = tamo::fs::faultsInjected() > 0;
        tamo::fs::clearFault();
        // No call was hit, so n lies beyond the last file call of the constructor and later rounds
        // would show nothing new.
        if (!faulted) break;
        ++failedRuns;
        const bool added = contentsRows().size() == 1;
        // The empty check comes first, since the rest reads element 0. The text must name both the
        // index file and the reason.
        const bool boxed = !gt::shownBoxes().empty() && gt::shownBoxes()[0].text.find(".NTX") != std::string::npos &&
                           gt::shownBoxes()[0].text.find("Der Datenträger ist voll.") != std::string::npos;
        EXPECT_TRUE(added || raised || boxed) << "call " << n << " failed without a word";
    }
    // Guards against a loop that stops at once and so passes without having tested a failure.
    EXPECT_GT(failedRuns, 3);
}

TEST_F(StlbInhaltEnv, RootEntryAllowsOnlyTheHeading) {
    writeBook("905");
    writeContents({inhaltRoot()});
    STLBINHALTDIALOG d(nullptr);
    gt::onDialog("STLBINHALTEDITDIALOG", [](gui::Dialog& dlg) {
        auto& e = static_cast<STLBINHALTEDITDIALOG&>(dlg);
        for (const char* name : {"SLE1", "SLE2", "SLE3", "SLE4", "SLE5", "LB1"})
            EXPECT_FALSE(e.control(name)->isEnabled()) << name;
        EXPECT_TRUE(e.control("SLE6")->isEnabled());
        EXPECT_EQ(e.control("SLE6")->caption(), "Leistungsbereich 905");
        EXPECT_EQ(e.control("LB")->caption(), "905");
        EXPECT_EQ(e.control("SLE1")->caption(), "0");
        // The root was stored without a T1 range, yet all four codes come up selected, which also
        // lets OK be enabled although the list itself is locked.
        EXPECT_EQ(e.get<gui::ListBox>("LB1").selectedItems(), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(e.get<gui::ListBox>("LB1").itemText(2), "102\tLeitungen");
        EXPECT_TRUE(e.control("PB1")->isEnabled());
        EXPECT_TRUE(dlg.savePng(png("STLBINHALTEDITDIALOG")));
        e.control("SLE6")->setCaption("Elektroinstallation");
        dlg.press("PB1");
        EXPECT_EQ(e._XSIRC, 0);
    });
    d.press("PUSHBUTTON3");
    EXPECT_EQ(inhaltItems(d.get<gui::ListBox>("THELISTBOX1")), (std::vector<std::string>{"\tElektroinstallation"}));
    d.press("PUSHBUTTON1");
    d.CLEANUP();
    // Saving the heading also writes out the range that was implied before: T1VON and T1BIS change
    // from empty to 101 and 104.
    EXPECT_EQ(contentsRows(), (std::vector<std::string>{"905|0|0|0|0|0|Elektroinstallation|101|104"}));
}

// The list's caret stands on the first code of the entry, however many it selects.
TEST_F(StlbInhaltEnv, CaretOnTheEntrysFirstCode) {
    const common::StringArray codes{"101", "102", "103", "104"};
    // {"104", "101"} selects items 1 and 4 with the caret on 1: the topmost selected item counts,
    // not the order in which the codes were passed.
    const struct {
        common::StringArray entry;
        std::vector<int> selected;
        int caret;
    } cases[] = {{{"103", "104"}, {3, 4}, 3}, {{"102"}, {2}, 2}, {{"104", "101"}, {1, 4}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        // Built directly with the book's codes and texts and the codes of one entry, so no table
        // is needed.
        STLBINHALTEDITDIALOG e(nullptr, codes, {"A", "B", "C", "D"}, c.entry, {}, "905", "1\tTitel", false);
        const auto& list = e.get<gui::ListBox>("LB1");
        EXPECT_EQ(list.selectedItems(), c.selected);
        EXPECT_EQ(list.caret(), c.caret);
    }
}

TEST_F(StlbInhaltEnv, NewEntriesAreListedChangedAndDeletedThroughTheirDisplayText) {
    // "1.2.3.4.5" uses every level. "0.2" shows the short form: zeros at the end are dropped, the
    // leading one stays.
    const struct {
        std::vector<std::string> levels;
        std::string point;
        std::string row;
    } cases[] = {
        {{"1", "2", "3", "4", "5"}, "1.2.3.4.5", "905|1|2|3|4|5|Leitungen|102|103"},
        {{"0", "2", "0", "0", "0"}, "0.2", "905|0|2|0|0|0|Leitungen|102|103"},
    };
    for (const auto& c : cases) {
        // The loop runs twice in one directory, so the book of the first round is removed before
        // the next is written.
        stdfs::remove(file("LB905.DBF"));
        writeBook("905");
        writeContents({inhaltRoot()});
        STLBINHALTDIALOG d(nullptr);
        auto& list = d.get<gui::ListBox>("THELISTBOX1");
        // Items 2 and 3 are the codes 102 and 103, which are stored as first and last code of the
        // range.
        inhaltAnswer({c.levels, "Leitungen", {2, 3}});
        d.press("PUSHBUTTON2");
        EXPECT_EQ(inhaltItems(list), (std::vector<std::string>{"\tLeistungsbereich 905", c.point + "\tLeitungen"}))
            << c.point;
        EXPECT_EQ(list.currentItemNo(), 2) << c.point;
        EXPECT_TRUE(d.control("PUSHBUTTON4")->isEnabled()) << c.point;
        ASSERT_EQ(d.groups().size(), 2u);
        EXPECT_EQ(d.groups()[1].codes, (common::StringArray{"102", "103"})) << c.point;
        // The dialog is still open here, so the new record is written out before dbfread looks at
        // the file.
        EXPECT_TRUE(d.contents()->flush());
        EXPECT_EQ(contentsRows().back(), c.row) << c.point;

        // Changed through its display text: the T1 items come preselected.
        gt::onDialog("STLBINHALTEDITDIALOG", [&](gui::Dialog& dlg) {
            auto& e = static_cast<STLBINHALTEDITDIALOG&>(dlg);
            EXPECT_EQ(e.get<gui::ListBox>("LB1").selectedItems(), (std::vector<int>{2, 3})) << c.point;
            EXPECT_EQ(e.control("SLE2")->caption(), "2");
            e.control("SLE6")->setCaption("Leitungen und Kabel");
            dlg.press("PB1");
        });
        d.press("PUSHBUTTON3");
        EXPECT_EQ(list.itemText(2), c.point + "\tLeitungen und Kabel");
        EXPECT_EQ(list.currentItemNo(), 2);

        // Acts on item 2, which stayed selected after the change; the root entry is not affected.
        d.press("PUSHBUTTON4");
        EXPECT_EQ(inhaltItems(list), (std::vector<std::string>{"\tLeistungsbereich 905"})) << c.point;
        d.CLEANUP();
        // dbfread skips the deleted record, and the root keeps its empty T1 range because it was
        // never edited.
        EXPECT_EQ(contentsRows(), (std::vector<std::string>{"905|0|0|0|0|0|Leistungsbereich 905||"})) << c.point;
    }
}

TEST_F(StlbInhaltEnv, OkOnlyWithAContiguousT1Selection) {
    writeBook("905");
    writeContents({inhaltRoot()});
    STLBINHALTDIALOG d(nullptr);
    const struct {
        std::vector<int> items;
        bool ok;
    } cases[] = {{{}, false}, {{1, 3}, false}, {{2}, true}, {{2, 3, 4}, true}};
    gt::onDialog("STLBINHALTEDITDIALOG", [&](gui::Dialog& dlg) {
        auto& e = static_cast<STLBINHALTEDITDIALOG&>(dlg);
        // A new entry opens with 0 in every level and no T1 chosen.
        EXPECT_EQ(e.control("SLE3")->caption(), "0");
        EXPECT_EQ(e.control("SLE6")->caption(), "");
        EXPECT_FALSE(e.control("PB1")->isEnabled());
        for (const auto& c : cases) {
            // Only the first level is typed and the heading is valid, so the T1 selection alone
            // decides whether OK is enabled.
            inhaltType(e, {{"7"}, "X", c.items});
            EXPECT_EQ(e.control("PB1")->isEnabled(), c.ok) << ::testing::PrintToString(c.items);
        }
        dlg.press("PB2");
        // "Abbruch" ends with 2, against 0 after an accepted OK.
        EXPECT_EQ(e._XSIRC, 2);
    });
    d.press("PUSHBUTTON2");
    EXPECT_EQ(d.get<gui::ListBox>("THELISTBOX1").itemCount(), 1);
    d.CLEANUP();
    EXPECT_EQ(contentsRows().size(), 1u);
}

TEST_F(StlbInhaltEnv, ListedPointTextRefusedForANewEntryHeadingChangeAccepted) {
    writeBook("905");
    writeContents({inhaltRoot(), {"905", 1, 0, 0, 0, 0, "Kabel", "101", "101"}});
    STLBINHALTDIALOG d(nullptr);
    auto& list = d.get<gui::ListBox>("THELISTBOX1");
    // Levels 1 again, and all levels 0 (a second root entry).
    for (const std::vector<std::string>& levels :
         {std::vector<std::string>{"1", "0", "0", "0", "0"}, std::vector<std::string>{"0", "0", "0", "0", "0"}}) {
        std::string error;
        // The point is compared without its heading: "Doppelt" differs from "Kabel", and the entry
        // is refused all the same.
        inhaltAnswer({levels, "Doppelt", {3}}, &error);
        d.press("PUSHBUTTON2");
        EXPECT_EQ(error, "Dieser Gliederungspunkt existiert bereits.") << levels[0];
        EXPECT_EQ(list.itemCount(), 2);
    }
    list.setCurrentItemNo(2);
    // Setting the item is followed by the notification, so the dialog acts on the new selection as
    // it does after a click.
    list.notify(gui::Event::SelectionChanged);
    // The levels stay 1.0.0.0.0. An entry being changed does not collide with itself, so only its
    // heading is replaced and the row count stays at 2.
    inhaltAnswer({{"1", "0", "0", "0", "0"}, "Kabel und Leitungen", {1}});
    d.press("PUSHBUTTON3");
    EXPECT_EQ(inhaltItems(list), (std::vector<std::string>{"\tLeistungsbereich 905", "1\tKabel und Leitungen"}));
    d.CLEANUP();
    EXPECT_EQ(contentsRows().size(), 2u);
}

TEST_F(StlbInhaltEnv, EntryOutsideTheBooksT1CodesIsNotListed) {
    writeBook("905");
    // 555 and 556 do not occur in the book, so that entry gets no line. The root is listed
    // although its range is empty, and 2 keeps its number.
    writeContents({inhaltRoot(),
                   {"905", 1, 0, 0, 0, 0, "Fremd", "555", "556"},
                   {"905", 2, 0, 0, 0, 0, "Schalter", "103", "104"}});
    STLBINHALTDIALOG d(nullptr);
    EXPECT_EQ(inhaltItems(d.get<gui::ListBox>("THELISTBOX1")),
              (std::vector<std::string>{"\tLeistungsbereich 905", "2\tSchalter"}));
}

TEST_F(StlbInhaltEnv, DeletingItemThreeSelectsItemTwoAndItemOneKeepsDeleteDisabled) {
    writeBook("905");
    writeContents({inhaltRoot(),
                   {"905", 1, 0, 0, 0, 0, "Kabel", "101", "101"},
                   {"905", 2, 0, 0, 0, 0, "Leitungen", "102", "102"},
                   {"905", 3, 0, 0, 0, 0, "Dosen", "104", "104"}});
    STLBINHALTDIALOG d(nullptr);
    auto& list = d.get<gui::ListBox>("THELISTBOX1");
    // The root is item 1, so item 3 is the entry "2\tLeitungen".
    list.setCurrentItemNo(3);
    list.notify(gui::Event::SelectionChanged);
    EXPECT_TRUE(d.control("PUSHBUTTON4")->isEnabled());
    d.show();
    EXPECT_TRUE(d.savePng(png("STLBINHALTDIALOG_entries")));
    d.press("PUSHBUTTON4");
    EXPECT_EQ(inhaltItems(list), (std::vector<std::string>{"\tLeistungsbereich 905", "1\tKabel", "3\tDosen"}));
    // The selection moves to the item before the deleted one, and not to the one that took its
    // place.
    EXPECT_EQ(list.currentItemNo(), 2);
    list.setCurrentItemNo(1);
    list.notify(gui::Event::SelectionChanged);
    EXPECT_FALSE(d.control("PUSHBUTTON4")->isEnabled());
    d.CLEANUP();
    // The remaining entries are not renumbered: point 3 stays 3 after 2 is gone.
    EXPECT_EQ(contentsRows(), (std::vector<std::string>{"905|0|0|0|0|0|Leistungsbereich 905||",
                                                        "905|1|0|0|0|0|Kabel|101|101", "905|3|0|0|0|0|Dosen|104|104"}));
}

TEST_F(StlbInhaltEnv, LeavingAFieldChecksIt) {
    writeBook("905");
    writeContents({inhaltRoot()});
    STLBINHALTDIALOG d(nullptr);
    gt::onDialog("STLBINHALTEDITDIALOG", [](gui::Dialog& dlg) {
        auto& e = static_cast<STLBINHALTEDITDIALOG&>(dlg);
        // Accepted input is put into its stored form: "007" becomes "7", an empty level "0", and
        // blanks after a heading are cut. Refused input stays as typed, so the user can correct
        // it.
        const struct {
            const char* field;
            const char* typed;
            const char* after;
            const char* error;
        } cases[] = {
            {"SLE1", "007", "7", ""},
            {"SLE2", "", "0", ""},
            {"SLE3", "abc", "abc", "Ungültiger Wert für Gliederungspunkt (3.Stufe)."},
            {"SLE5", "-1", "-1", "Ungültiger Wert für Gliederungspunkt (5.Stufe)."},
            {"SLE6", "Kabel   ", "Kabel", ""},
            {"SLE6", "   ", "   ", "Ungültiger Wert für Überschrift."},
        };
        for (const auto& c : cases) {
            // Clears the message of the previous case, so an empty error line really means that
            // this field was accepted.
            e.CLEARERRMSG();
            e.control(c.field)->setCaption(c.typed);
            e.control(c.field)->notify(gui::Event::FocusOut);
            EXPECT_EQ(e.control(c.field)->caption(), c.after) << c.field << " " << c.typed;
            EXPECT_EQ(e.control("ERRMSG")->caption(), c.error) << c.field << " " << c.typed;
        }
        // OK checks every field in turn; the first wrong one gets the focus.
        e.control("SLE6")->setCaption("Kabel");
        // SLE3 still holds "abc" and SLE5 "-1" from the cases above, so three levels are wrong at
        // once. The message names the third, the first of them in field order.
        e.control("SLE4")->setCaption("x");
        // The empty level list leaves the wrong values in place, while the selected T1 item
        // enables OK; without it the press could not reach the checks.
        inhaltType(e, {{}, "Kabel", {1}});
        dlg.press("PB1");
        EXPECT_FALSE(dlg.isEnded());
        EXPECT_EQ(e.control("ERRMSG")->caption(), "Ungültiger Wert für Gliederungspunkt (3.Stufe).");
        dlg.press("PB2");
    });
    d.press("PUSHBUTTON2");
    d.CLEANUP();
    EXPECT_EQ(contentsRows().size(), 1u);
}

TEST_F(StlbInhaltEnv, NoBookLeavesOnlyClose) {
    // No writeBook() here: the contents table exists, but there is no book it could belong to.
    writeContents({});
    // The box already appears in the constructor, so its answer must be queued before the dialog
    // is built.
    gt::queueAnswer(gui::IDOK);
    STLBINHALTDIALOG d(nullptr);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Keine Standardleistungsbücher gefunden.");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Info"), std::string::npos);
    for (const char* name : {"THECOMBOBOX1", "THELISTBOX1", "PUSHBUTTON2", "PUSHBUTTON3", "PUSHBUTTON4"})
        EXPECT_FALSE(d.control(name)->isEnabled()) << name;
    EXPECT_TRUE(d.control("PUSHBUTTON1")->isEnabled());
}
