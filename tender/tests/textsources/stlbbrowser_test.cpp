// The standard text browser on a fixture book in the master-data directory:
// opening with and without a stored code, stepping a part, OK and Cancel,
// a missing T1 index, no book at all, and the registered entry.
#include "tender/textsources/stlbbrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/laterdialog.h"
#include "app/values/oysetup.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/stlbcontents_fixture.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// A choice in a list of the window as the user makes it: the entry, then
// the list's selection event.
template <class List>
void stlbChoose(List& list, int no) {
    // The entry is set before the event goes out, so that whatever reacts to SelectionChanged
    // already finds the new number as the current one. Swapped, the reaction would work on the
    // entry that was selected before.
    list.setCurrentItemNo(no);
    list.notify(gui::Event::SelectionChanged);
}

// One record of the fixture book. writeBook stores the members in the fields T1, T2, T3, TEXT,
// KURZTEXT and KNR, in the order declared here, so the brace lists below depend on that order.
struct StlbBrowserRow {
    std::string t1, t2, t3, text, kt, knr;
};

// T1 "101" with T2 "10" and "20" (the second with a supplement gap), T1
// "102" with T2 "30"; with pieces, a T1 of pieces "1", " 2", "  3" with T2
// "11", which sorts first in the T1 index.
std::vector<StlbBrowserRow> stlbBrowserRows(bool withPieces) {
    // The order of the rows carries the structure: a row with an empty T1 belongs to the nearest
    // T1 above it, and the supplement row with neither T1 nor T2 belongs to T2 "20". A code is the
    // book number, T1 and T2 strung together, so book 021 with "101" and "10" reads 02110110, and
    // "102" with "30" reads 02110230.
    std::vector<StlbBrowserRow> rows = {
        {"101", "", "", "Kabel verlegen", "Kabel", ""}, {"", "10", "", "Typ NYM", "NYM", ""},
        {"", "20", "", "Typ NYY", "NYY", ""},           {"", "", "", "Fabrikat: &$&", "", "011"},
        {"102", "", "", "Leitung", "Leitung", ""},      {"", "30", "", "Typ H07", "H07", ""},
    };
    if (!withPieces) return rows;
    // Each piece sits in its own column of T1, and together they read 123. The rows are appended
    // last on purpose of the order check: a dialog that opens on them follows the T1 index and not
    // the record order.
    rows.insert(rows.end(), {
                                {"1", "", "", "Leuchte", "Leuchte", ""},
                                {" 2", "", "", "Decke", "Decke", ""},
                                {"  3", "", "", "LED", "LED", ""},
                                {"", "11", "", "Aufbau", "Aufbau", ""},
                            });
    return rows;
}

class StlbBrowserEnv : public tender_test::TenderEnv {
protected:
    // The base class goes first, because the application object asked for the directory on the
    // next line belongs to the environment it sets up.
    void SetUp() override {
        TenderEnv::SetUp();
        dir = app::appObject()->CSOFT2();
        stdfs::create_directories(dir);
    }
    std::string file(const std::string& name) const { return (stdfs::path(dir) / name).string(); }
    // Writes LB<number>.DBF and, on request, the index T1<number>.NTX beside it; without the index
    // the dialog has to build its own. The ASSERT macros leave just this function when they fail,
    // and the calling test runs on, so a broken book shows up as a first failure here and more of
    // them later.
    void writeBook(const std::string& number, bool withIndex = true, bool withPieces = false) {
        const std::string path = file("LB" + number + ".DBF");
        // This call has to come before the open: nothing else in the fixture brings the table with
        // its fields into being.
        ASSERT_TRUE(CHECK_LB(path));
        app::OXDBSERVER t;
        ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
        for (const StlbBrowserRow& r : stlbBrowserRows(withPieces)) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("T1", r.t1) && t.putString("T2", r.t2) && t.putString("T3", r.t3) &&
                        t.putString("TEXT", r.text) && t.putString("KURZTEXT", r.kt) && t.putString("KNR", r.knr));
            ASSERT_TRUE(t.commit());
        }
        // The index is made after the rows are in, so it is built once over the complete book.
        if (withIndex) {
            ASSERT_TRUE(t.createIndex(file("T1" + number + ".NTX"), "T1"));
        }
        // The table was opened exclusively, so it must be closed before a dialog can open the same
        // book.
        t.close();
    }
    static std::string png(const std::string& name) {
        const stdfs::path d = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "stlb";
        stdfs::create_directories(d);
        return (d / (name + ".png")).string();
    }
    std::string dir;
};

}  // namespace

TEST_F(StlbBrowserEnv, OpensWithoutCodeOnTheFirstBookAndStepsAPart) {
    // Two books are written so that "021" in the list proves a choice of the first one and not
    // merely the sole one.
    writeBook("021");
    writeBook("022");
    // The second argument is the contents table, absent here; INHALT still gets one entry, which
    // is selected. All the checks up to show() look at what the constructor alone has set up.
    STLBBROWSERDIALOG d(nullptr, nullptr, "", {});
    EXPECT_EQ(d.get<gui::ComboBox>("LBS").currentText(), "021");
    EXPECT_EQ(d.get<gui::ListBox>("INHALT").currentItemNo(), 1);
    EXPECT_EQ(d.GETSTLBCODE(), "02110110");
    // The part fields show single digits of the code: T1L the first of "101", T2R the last of
    // "10".
    EXPECT_EQ(d.control("T1L")->caption(), "1");
    EXPECT_EQ(d.control("T2R")->caption(), "0");
    // T1 "101" is stored in one piece, so there is one choice button for the whole T1. The
    // separate buttons for left, middle and right stay hidden; LevelOneT1ShowsItsPieces checks the
    // opposite case.
    EXPECT_TRUE(d.control("T1WAHL")->isVisible());
    EXPECT_FALSE(d.control("T1L1WAHL")->isVisible());
    EXPECT_TRUE(d.control("T2PLUS")->isVisible());
    EXPECT_FALSE(d.control("T2LPLUS")->isVisible());
    // "10" is the first T2 of T1 "101", so there is nothing to step back to.
    EXPECT_FALSE(d.control("T2MINUS")->isEnabled());
    EXPECT_FALSE(d.control("ERRMSG")->isVisible());
    EXPECT_FALSE(d.control("PBTE")->isEnabled()) << "no supplement yet";
    d.show();
    EXPECT_TRUE(d.savePng(png("STLBBROWSERWIN-level6")));

    // One step leads from T2 "10" to "20". The row below "20" has the gap "&$&" and the number
    // 011, which gives LBTE its single entry and enables PBTE.
    d.press("T2PLUS");
    EXPECT_EQ(d.GETSTLBCODE(), "02110120");
    EXPECT_TRUE(d.control("PBTE")->isEnabled()) << "the new part's gap is listed";
    EXPECT_EQ(d.get<gui::ListBox>("LBTE").itemCount(), 1);
    d.press("PB1");
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_EQ(d._XCSTLBCODE, "02110120");
    // The short text is put together from KURZTEXT of the chosen T1 and T2, each closed with a
    // line break. The gap row has an empty KURZTEXT and adds no line.
    EXPECT_EQ(d._XCKURZTEXT, "Kabel\r\nNYY\r\n");
    // After OK the book is let go. While a dialog is still open _XOLB tests true, as the test with
    // the unreadable book shows.
    EXPECT_FALSE(d._XOLB);
}

TEST_F(StlbBrowserEnv, StoredCodeBringsBackItsBookAndPartsAndAMissingIndexIsBuilt) {
    writeBook("021");
    // The index is left out here, so that the check for T1022.NTX further down can succeed only if
    // the dialog made the file.
    writeBook("022", false);
    // 02210120 splits into book 022, T1 "101" and T2 "20". Neither the book nor T2 is the first of
    // its list, so falling back to the start would be noticed.
    STLBBROWSERDIALOG d(nullptr, nullptr, "02210120", {});
    EXPECT_EQ(d.get<gui::ComboBox>("LBS").currentText(), "022");
    EXPECT_EQ(d.GETSTLBCODE(), "02210120");
    EXPECT_TRUE(stdfs::exists(file("T1022.NTX")));
    // A part the book no longer offers falls back to the first one.
    STLBBROWSERDIALOG other(nullptr, nullptr, "02110240", {});
    // The code asks for T2 "40" below T1 "102", which has just "30". T1 is kept, and only the part
    // that does not exist is replaced.
    EXPECT_EQ(other.GETSTLBCODE(), "02110230");
    // A book not in the list opens the first book with the rest of the code.
    STLBBROWSERDIALOG unknown(nullptr, nullptr, "09910230", {});
    // Book 099 gives way to 021, while T1 "102" and T2 "30" are still looked up there; opening
    // afresh would have shown 02110110.
    EXPECT_EQ(unknown.GETSTLBCODE(), "02110230");
    unknown.press("PB2");
    // Cancel ends with 2 and leaves the result code empty, although the dialog was showing a valid
    // code at that moment.
    EXPECT_EQ(unknown.endCode(), 2);
    EXPECT_TRUE(unknown._XCSTLBCODE.empty());
}

TEST_F(StlbBrowserEnv, LevelOneT1ShowsItsPieces) {
    writeBook("023", true, true);
    STLBBROWSERDIALOG d(nullptr, nullptr, "", {});
    // The pieces "1", " 2" and "  3" are joined to T1 "123"; with T2 "11" and book 023 this makes
    // 02312311.
    EXPECT_EQ(d.GETSTLBCODE(), "02312311");
    // With T1 in pieces, each of the three has its own choice button, and the button for the whole
    // T1 is hidden in exchange.
    EXPECT_TRUE(d.control("T1L1WAHL")->isVisible());
    EXPECT_TRUE(d.control("T1MWAHL")->isVisible());
    EXPECT_TRUE(d.control("T1R1WAHL")->isVisible());
    EXPECT_FALSE(d.control("T1WAHL")->isVisible());
    d.show();
    EXPECT_TRUE(d.savePng(png("STLBBROWSERWIN-level1")));
}

TEST_F(StlbBrowserEnv, NoBookGivesTheNoticeAndEmptyLists) {
    // The answer must be queued before the dialog is constructed, because the notice already
    // appears in the constructor.
    gt::queueAnswer(gui::IDOK);
    STLBBROWSERDIALOG d(nullptr, nullptr, "", {});
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Keine Standardleistungsbücher gefunden.");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Info"), std::string::npos);
    EXPECT_EQ(d.get<gui::ListBox>("INHALT").itemCount(), 0);
    // OK without a book still ends with 0, so a caller cannot tell this case by the end code; the
    // empty code is what marks it.
    d.press("PB1");
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_EQ(d._XCSTLBCODE, "");
}

TEST_F(StlbBrowserEnv, RegisteredEntryHandsBackCodeSupplementsAndYear) {
    writeBook("021");
    // Registers the browser under its name, so that showLaterDialog below can run it without the
    // test creating the class itself.
    installStandardTextBrowser();
    // The handler is set up beforehand because showLaterDialog returns after the dialog has ended;
    // its two presses are the user's whole session.
    gt::onDialog("STLBBROWSERDIALOG", [](gui::Dialog& dlg) {
        dlg.press("T2PLUS");
        dlg.press("PB1");
    });
    // The values go in as a stored code and the supplements as text. T2PLUS in the handler moves
    // 02110110 on to 02110120.
    auto out = app::showLaterDialog("STLBBROWSERDIALOG", app::WindowHandle{}, {Value("02110110"), Value("")});
    // Taken back before the first ASSERT, so that a failure below cannot leave the registration
    // behind for other tests.
    app::unregisterLaterDialog("STLBBROWSERDIALOG");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(out->results["_XCSTLBCODE"].textOr(), "02110120");
    // The supplements come back as one text, which DBF2TE turns into a list again. T2 "20" has one
    // gap, hence one element.
    EXPECT_EQ(DBF2TE(out->results["_XATE"].textOr()).size(), 1u);
    EXPECT_TRUE(out->results.count("_XCJJ"));
}

// ---- choosing in the window

TEST_F(StlbBrowserEnv, AnotherBookChosenInTheListOpensAtItsFirstEntry) {
    writeBook("021");
    // This book has no index and contains the T1 in pieces, so its first entry differs from that
    // of book 021.
    writeBook("022", false, true);
    STLBBROWSERDIALOG d(nullptr, nullptr, "02110230", {});
    ASSERT_EQ(d.GETSTLBCODE(), "02110230");
    auto& books = d.get<gui::ComboBox>("LBS");
    ASSERT_EQ(books.itemCount(), 2);
    // Book 022 also has T1 "102" with T2 "30". Landing on 02212311 instead of 02210230 shows that
    // the old parts are not carried over when the user changes the book.
    stlbChoose(books, 2);
    EXPECT_EQ(d.bookNumber, "022");
    EXPECT_EQ(d.get<gui::ListBox>("INHALT").currentItemNo(), 1);
    EXPECT_EQ(d.GETSTLBCODE(), "02212311");
    EXPECT_TRUE(stdfs::exists(file("T1022.NTX"))) << "the missing index was built";
    d.press("PB1");
    EXPECT_EQ(d._XCSTLBCODE, "02212311");
}

TEST_F(StlbBrowserEnv, ABookThatCannotBeOpenedGivesBackThePreviousOne) {
    writeBook("021");
    // The name alone puts the file in the list of books; its content is plain text, so opening it
    // as a table fails.
    testsupport::writeAll(file("LB022.DBF"), "no table");
    STLBBROWSERDIALOG d(nullptr, nullptr, "02110230", {});
    // The retry questions of the failed open are answered "no".
    for (int i = 0; i < 6; ++i) gt::queueAnswer(gui::IDNO);
    // The questions come up inside this call, which is why their answers had to be queued before
    // it.
    stlbChoose(d.get<gui::ComboBox>("LBS"), 2);
    EXPECT_EQ(d.get<gui::ComboBox>("LBS").currentText(), "021");
    EXPECT_EQ(d.GETSTLBCODE(), "02110230");
    // The previous book is open again and not merely shown in the list, so that OK can still
    // deliver its code.
    EXPECT_TRUE(d._XOLB);
    d.press("PB1");
    EXPECT_EQ(d._XCSTLBCODE, "02110230");
}

TEST_F(StlbBrowserEnv, AnotherContentsEntryShowsItsFirstT1) {
    writeBook("021");
    // The last two columns are the T1 range of an entry. "Elektro" is a heading without a range,
    // so it leads to the first T1 of the book, while "Kabel" covers just 101 and "Leitungen" just
    // 102.
    auto contents = stlb_test::stlbContents(dir, {
                                                     {"021", 0, 0, 0, 0, 0, "Elektro", "", ""},
                                                     {"021", 1, 0, 0, 0, 0, "Kabel", "101", "101"},
                                                     {"021", 2, 0, 0, 0, 0, "Leitungen", "102", "102"},
                                                 });
    {
        STLBBROWSERDIALOG d(nullptr, contents.get(), "", {});
        auto& inhalt = d.get<gui::ListBox>("INHALT");
        ASSERT_EQ(inhalt.itemCount(), 3);
        EXPECT_EQ(inhalt.currentItemNo(), 1);
        EXPECT_EQ(d.GETSTLBCODE(), "02110110");
        stlbChoose(inhalt, 3);
        EXPECT_EQ(d.GETSTLBCODE(), "02110230");
        // _XAT1 holds the T1 values of the chosen entry, so the range 102 to 102 leaves a single
        // one to step through.
        EXPECT_EQ(d._XAT1, (common::StringArray{"102"}));
        stlbChoose(inhalt, 2);
        EXPECT_EQ(d.GETSTLBCODE(), "02110110");
    }
    // A stored code opens on the last entry whose range holds its T1.
    STLBBROWSERDIALOG stored(nullptr, contents.get(), "02110230", {});
    EXPECT_EQ(stored.get<gui::ListBox>("INHALT").currentItemNo(), 3);
    EXPECT_EQ(stored.GETSTLBCODE(), "02110230");
    (void)app::CLOSEDB(contents.get());
}

TEST_F(StlbBrowserEnv, DoubleClickOnALongTextLineOpensTheChoiceOfItsPart) {
    writeBook("021");
    STLBBROWSERDIALOG d(nullptr, nullptr, "02110110", {});
    auto& text = d.get<gui::ListBox>("LEISTUNGSTEXT");
    // List entries count from 1, so 0 can stand for "not found yet" and keeps the first hit of
    // each kind.
    int t1Line = 0, t2Line = 0;
    for (int no = 1; no <= text.itemCount(); ++no) {
        // The value of a text line names the part it came from: "6" is the T1 line of a T1 in one
        // piece, "7", "8" and "9" belong to T2.
        if (text.itemValue(no) == "6" && t1Line == 0) t1Line = no;
        const std::string v = text.itemValue(no);
        if ((v == "7" || v == "8" || v == "9") && t2Line == 0) t2Line = no;
    }
    ASSERT_GT(t1Line, 0);
    ASSERT_GT(t2Line, 0);
    // The T2 line: the part choice on the T2 entries; its second entry is taken.
    gt::onDialog("TLEVELDIALOG", [](gui::Dialog& dlg) {
        auto& rows = dlg.get<gui::ListBox>("THELISTBOX1");
        rows.setCurrentItemNo(2);
        rows.notify(gui::Event::DoubleClicked);
    });
    text.setCurrentItemNo(t2Line);
    text.notify(gui::Event::DoubleClicked);
    EXPECT_EQ(d.GETSTLBCODE(), "02110120");
    // The T1 line: the T1 list; the second T1 is taken.
    gt::onDialog("T1LEVELDIALOG", [](gui::Dialog& dlg) {
        auto& rows = dlg.get<gui::ListBox>("THELISTBOX1");
        rows.setCurrentItemNo(2);
        rows.notify(gui::Event::DoubleClicked);
    });
    // The T1 line is looked up again instead of reusing t1Line, because the change of T2 has
    // produced a new long text whose lines may have moved.
    for (int no = 1; no <= text.itemCount(); ++no)
        if (text.itemValue(no) == "6") {
            text.setCurrentItemNo(no);
            break;
        }
    text.notify(gui::Event::DoubleClicked);
    // The second T1 is "102". It has no T2 "20", so the part chosen before gives way to its first
    // one, "30".
    EXPECT_EQ(d.GETSTLBCODE(), "02110230");
    // The order of the names proves that each double-click opened the dialog of its own part, and
    // that no further dialog came up.
    EXPECT_EQ(gt::shownDialogs(), (std::vector<std::string>{"TLEVELDIALOG", "T1LEVELDIALOG"}));
}
