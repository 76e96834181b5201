// The older luminaire assignment table and its dialog: reading in index
// order, storing, the icon table's luminaire symbols and what the dialog
// changes in its copy of the entries.
#include <filesystem>
#include <fstream>

#include <QDialog>
#include <QDir>
#include <QImage>

#include "common/oxicon.h"
#include "data/tablechecks.h"
#include "lighting/dlxmatch.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

namespace lighting_test {
namespace {

using namespace tamo;
using namespace tamo::lighting;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;
using List = std::vector<std::string>;

// Each test works in its own temporary folder with two subfolders, one for the assignment table
// and one for the icon table with its bitmaps. After SetUp both are empty, so a test that wants
// rows or icons has to write them first, and a test that writes none sees how the code behaves
// without them.
class OldAssignments : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gt::reset();
        gt::setActive(true);
        dbf::setDeletedHidden(true);
        master_ = folder_.file("METADATA");
        slides_ = folder_.file("IN_SLD");
        stdfs::create_directories(master_);
        stdfs::create_directories(slides_);
    }
    void TearDown() override { gt::reset(); }

    std::string table() const { return master_ + "/DLXMATCH.DBF"; }

    // Rows {order number, manufacturer, text, CAD symbol, mode} in this record order.
    void writeAssignments(const std::vector<std::array<std::string, 5>>& rows) {
        // The check creates the table when the folder has none, which the open below relies on.
        // The table object is local, so the exclusive use ends with this method and the code under
        // test can open the file afterwards.
        ASSERT_TRUE(data::CHECK_DLXMATCH(master_));
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ORDERNR", r[0]));
            EXPECT_TRUE(t.putString("MANUFACT", r[1]));
            // LNAME goes through the memo call because it may hold several lines; the other four
            // fields are fixed-width text.
            EXPECT_TRUE(t.putMemo("LNAME", r[2]));
            EXPECT_TRUE(t.putString("CADSYM", r[3]));
            EXPECT_TRUE(t.putString("INSMODE", r[4]));
            ASSERT_TRUE(t.commit());
        }
    }
    // "ORDERNR|MANUFACT|LNAME|CADSYM|INSMODE" in record order, trimmed.
    List assignmentRows() const {
        // No index is attached here, so the walk follows the record numbers and shows where a row
        // was appended. If the table cannot be opened, one marker row comes back, and a comparison
        // then fails with a readable text instead of looking like an empty table.
        List out;
        dbf::Table t;
        if (!t.open(table(), dbf::Share::Shared)) return {"(cannot open)"};
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back(t.getString("ORDERNR", true) + "|" + t.getString("MANUFACT", true) + "|" +
                          t.getMemo("LNAME") + "|" + t.getString("CADSYM", true) + "|" + t.getString("INSMODE", true));
        return out;
    }
    // The icon table: {ID, SYMBOL, INSMODE}; a bitmap preview per luminaire symbol.
    void writeIcons(const std::vector<std::array<std::string, 3>>& rows) {
        dbf::Table t;
        // SYMBOL is 7 wide and holds the name without its leading I. Together with that letter a
        // name has at most 8 characters, the width CADSYM takes in the assignment table.
        ASSERT_TRUE(
            t.create(slides_ + "/ICONS.DBF", {{"ID", 'C', 1, 0}, {"SYMBOL", 'C', 7, 0}, {"INSMODE", 'C', 2, 0}}));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ID", r[0]));
            EXPECT_TRUE(t.putString("SYMBOL", r[1]));
            EXPECT_TRUE(t.putString("INSMODE", r[2]));
            ASSERT_TRUE(t.commit());
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::white);
            for (int i = 8; i < 56; ++i)
                image.setPixel(i, i, qRgb(0, 0, 160)), image.setPixel(i, 63 - i, qRgb(0, 0, 160));
            image.save(QString::fromStdString(slides_ + "/I" + r[1] + ".BMP"), "BMP");
        }
    }
    void standardIcons() {
        // The rows are unsorted and one has the ID X, so both the filter and the sorting have
        // something to do. The three L rows carry different modes, which shows when a symbol is
        // paired with another row's mode. Sorted, list item 1 is ILAMP1, item 2 ILAMP2 and item 3
        // ISPOT.
        writeIcons({{"L", "SPOT", "2"}, {"X", "OTHER", "1"}, {"L", "LAMP2", "1"}, {"L", "LAMP1", "3"}});
    }
    std::unique_ptr<DIALUXMATCHDIALOG> open(const std::vector<DLXMATCHENTRY>& entries) {
        // The tests write no slide files, so a dialog opened here has only the bitmaps to show.
        return std::make_unique<DIALUXMATCHDIALOG>(nullptr, entries, slides_, ".SLD");
    }
    static void select(DIALUXMATCHDIALOG& d, const std::string& list, int no) {
        auto& lb = d.get<gui::ListBox>(list);
        // Item numbers start at 1 and 0 stands for no selection. The event is sent explicitly so
        // that the dialog's handler runs as it would after a click.
        lb.setCurrentItemNo(no);
        lb.notify(gui::Event::SelectionChanged);
    }

    testsupport::TempFolder folder_{"dlxmatch"};
    std::string master_, slides_;
};

TEST_F(OldAssignments, EntriesInIndexOrderAndCreatedWhenMissing) {
    EXPECT_TRUE(DLXMATCHGETDATA(master_).empty());
    EXPECT_TRUE(stdfs::exists(table()));
    // The record order is the reverse of the expected one: records 1, 2 and 3 must come back as 3,
    // 2 and 1. Two rows share the order number A-1, so only the manufacturer can put Alpha before
    // Beta.
    writeAssignments({{"B-2", "Zeta", "Text z", "ILAMP1", "3"},
                      {"A-1", "Beta", "Text b", "ISPOT", "2"},
                      {"A-1", "Alpha", "Zeile 1\r\nZeile 2", "", ""}});
    const auto entries = DLXMATCHGETDATA(master_);
    ASSERT_EQ(entries.size(), 3u);
    // An entry starts with the manufacturer, unlike the rows written above, which start with the
    // order number. These first two values keep the padding of their fields, 5 + 35 = 40 and 3 +
    // 17 = 20 characters, while the text, symbol and mode come without it.
    EXPECT_EQ(entries[0], (DLXMATCHENTRY{std::string("Alpha") + std::string(35, ' '), "A-1" + std::string(17, ' '),
                                         "Zeile 1\r\nZeile 2", "", ""}));
    EXPECT_EQ(entries[1][0].substr(0, 4), "Beta");
    EXPECT_EQ(entries[2][3], "ILAMP1");
    EXPECT_EQ(entries[2][4], "3");
    EXPECT_TRUE(stdfs::exists(master_ + "/DLXMATCH.NTX"));
}

// The index built on a disk that fills up, and with one I/O error, from
// each call on: the entries are read in its order, or a box names the index
// and the reason; never an empty list without a word.
TEST_F(OldAssignments, AnIndexThatCannotBeBuiltIsSaid) {
    writeAssignments({{"B-2", "Zeta", "Text z", "ILAMP1", "3"}, {"A-1", "Beta", "Text b", "ISPOT", "2"}});
    gui::test::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0;
        // n is the number of the file call that fails first. With onwards set all later calls fail
        // too, otherwise just that one. The loop moves the fault one call further each time until
        // a run no longer reaches it; 500 is only an upper bound.
        for (long n = 1; n < 500; ++n) {
            gui::test::reset();
            // The reset drops the boxes of the previous round, so the active state and the handler
            // have to be set again each time.
            gui::test::setActive(true);
            gui::test::setFailureHandler([](const std::string&) {});
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            std::vector<DLXMATCHENTRY> entries;
            std::string box;
            // A failure may arrive as an exception or as a box. Both texts are gathered in one
            // string, because the test accepts either way as long as the index and the reason are
            // named.
            try {
                entries = DLXMATCHGETDATA(master_);
            } catch (const tamo::Error& e) {
                box = e.description();
            }
            // The count is read while the fault is still set up, and the fault is cleared before
            // anything else is checked.
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            box += testsupport::boxesSince(0);
            // No fault was hit, so n lies beyond the last call. This clean run must deliver both
            // entries, and it ends the loop.
            if (injected == 0) {
                ASSERT_EQ(entries.size(), 2u);
                break;
            }
            ++failed;
            // A fault need not cost the result. If both entries arrive they must be in index
            // order: Beta first, although Zeta is record 1.
            if (entries.size() == 2) {
                EXPECT_EQ(entries[0][0].substr(0, 4), "Beta") << "call " << n;
                continue;
            }
            EXPECT_TRUE(entries.empty());
            EXPECT_NE(box.find(master_ + "/DLXMATCH.NTX"), std::string::npos) << "call " << n << ": " << box;
            EXPECT_NE(box.find(reason), std::string::npos) << "call " << n << ": " << box;
        }
        // Guards against a loop that ends at n = 1 without having tested a single failure.
        EXPECT_GT(failed, 0);
    }
}

TEST_F(OldAssignments, LuminaireSymbolsOfTheIconTableSorted) {
    // A missing icon table is an ordinary state: an empty list and no box.
    EXPECT_TRUE(GETLEUCHTENSYM(slides_).empty()) << "no icon table";
    EXPECT_TRUE(gt::shownBoxes().empty());
    standardIcons();
    const auto symbols = GETLEUCHTENSYM(slides_);
    EXPECT_EQ(symbols, (std::vector<LEUCHTENSYMENTRY>{{"ILAMP1", "3"}, {"ILAMP2", "1"}, {"ISPOT", "2"}}));
}

// Opening assigns the selected symbol to entry 1 at once: its own when the
// list has it, else the first.
TEST_F(OldAssignments, OpeningAssignsTheSelectedSymbolToTheFirstEntry) {
    standardIcons();
    struct Case {
        std::string stored, storedMode;
        std::string symbol, mode;
    };
    // The mode is taken from the icon table even when the symbol stays, so the stored 9 of ISPOT
    // becomes 2. A symbol the list lacks and an empty one both end at the first item, ILAMP1 with
    // mode 3.
    const Case cases[] = {
        {"ISPOT", "9", "ISPOT", "2"},
        {"IGONE", "1", "ILAMP1", "3"},
        {"", "", "ILAMP1", "3"},
    };
    for (const auto& c : cases) {
        auto d = open({{"Alpha", "A-1", "Text", c.stored, c.storedMode}, {"Beta", "B-2", "", "ISPOT", "2"}});
        EXPECT_EQ(d->AMATCH[0][3], c.symbol);
        EXPECT_EQ(d->AMATCH[0][4], c.mode);
        EXPECT_EQ(d->get<gui::ListBox>("LBSYMBOL").itemText(d->get<gui::ListBox>("LBSYMBOL").currentItemNo()),
                  c.symbol);
        // The slide of the selected symbol, through its bitmap when the slide is missing.
        EXPECT_NE((d->IMAGE._XCSLDFILE + "|" + d->IMAGE._XCBMPFILE).find(c.symbol + ".BMP"), std::string::npos)
            << d->IMAGE._XCSLDFILE << " " << d->IMAGE._XCBMPFILE;
        EXPECT_EQ(d->get<gui::Edit>("MLEDESCR").text(), "Alpha\r\nText");
    }
}

TEST_F(OldAssignments, SwitchingEntriesNeverChangesAnAssignment) {
    standardIcons();
    auto d = open({{"Alpha", "A-1", "", "ISPOT", "2"},
                   {"Beta", "B-2", "Zweite", "IGONE", "7"},
                   {"Gamma", "C-3", "", "ILAMP2", "1"}});
    // The symbol list still stands on ISPOT from opening entry 1. If moving to entry 2 wrote the
    // current symbol back, IGONE would be lost here.
    select(*d, "LBORDERNR", 2);
    EXPECT_EQ(d->AMATCH[1][3], "IGONE");
    EXPECT_EQ(d->get<gui::Edit>("MLEDESCR").text(), "Beta\r\nZweite");
    // No entry selected (a click with Ctrl takes the selection away): no description shown.
    select(*d, "LBORDERNR", 0);
    EXPECT_EQ(d->get<gui::Edit>("MLEDESCR").text(), "");
    select(*d, "LBORDERNR", 2);
    auto& symbols = d->get<gui::ListBox>("LBSYMBOL");
    EXPECT_EQ(symbols.itemText(symbols.currentItemNo()), "ISPOT") << "a symbol the list lacks moves nothing";
    select(*d, "LBORDERNR", 3);
    EXPECT_EQ(symbols.itemText(symbols.currentItemNo()), "ILAMP2");
    // The same step again, now with the list on ILAMP2, so a write-back would leave a different
    // trace.
    select(*d, "LBORDERNR", 2);
    EXPECT_EQ(d->AMATCH[1][3], "IGONE");
    EXPECT_EQ(d->AMATCH[2][3], "ILAMP2");
    // Only a choice in the symbol list assigns, and only to the selected entry: item 1 gives entry
    // 2 the symbol ILAMP1 and its mode 3.
    select(*d, "LBSYMBOL", 1);
    EXPECT_EQ(d->AMATCH[1][3], "ILAMP1");
    EXPECT_EQ(d->AMATCH[1][4], "3");
    EXPECT_EQ(d->AMATCH[0][3], "ISPOT");
    EXPECT_EQ(d->AMATCH[2][3], "ILAMP2");
}

// The owner's sequence: read, edit, store only after OK.
TEST_F(OldAssignments, OkStoresAndCancelLeavesTheTable) {
    standardIcons();
    writeAssignments({{"A-1", "Alpha", "Text", "ISPOT", "2"}, {"B-2", "Beta", "", "ILAMP2", "1"}});
    const List before = assignmentRows();
    bool shot = false;
    // Cancel comes first, while the table still equals the rows kept in before; the OK pass then
    // changes it.
    for (const std::string button : {"PUSHBUTTON2", "PUSHBUTTON1"}) {
        // The handler has to be registered before SHOW, since it is what presses the button and
        // ends the dialog.
        gt::onDialog("DIALUXMATCHDIALOG", [&](gui::Dialog& g) {
            auto& d = dynamic_cast<DIALUXMATCHDIALOG&>(g);
            select(d, "LBORDERNR", 2);
            select(d, "LBSYMBOL", 1);
            if (!shot) {
                const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
                QDir().mkpath(QString::fromStdString(dir));
                EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/DIALUXMATCHWIN.png"));
                shot = true;
            }
            d.press(button);
        });
        auto entries = DLXMATCHGETDATA(master_);
        auto d = open(entries);
        d->SHOW();
        // The dialog changes only its own copy in AMATCH. The table is written by this caller, and
        // only for the return code 0.
        if (d->IRC == 0) {
            EXPECT_TRUE(DLXMATCHSAVEDATA(d->AMATCH, master_));
        }
        if (button == "PUSHBUTTON2") {
            EXPECT_EQ(d->IRC, 2);
            EXPECT_EQ(assignmentRows(), before);
        } else {
            EXPECT_EQ(d->IRC, 0);
            EXPECT_EQ(assignmentRows(), (List{"A-1|Alpha|Text|ISPOT|2", "B-2|Beta||ILAMP1|3"}));
        }
    }
    // An entry the table lacks is appended with its texts.
    EXPECT_TRUE(DLXMATCHSAVEDATA({{"Gamma", "C-3", "Neu", "ISPOT", "2"}}, master_));
    EXPECT_EQ(assignmentRows().back(), "C-3|Gamma|Neu|ISPOT|2");
    EXPECT_EQ(assignmentRows().size(), 3u);
}

// Texts too long for their fields are refused, never cut: a cut order number
// or symbol name would name another luminaire or symbol.
TEST_F(OldAssignments, TooLongValuesAreRefusedNotCut) {
    writeAssignments({{"A-1", "Alpha", "", "", ""}});
    struct Case {
        DLXMATCHENTRY entry;
        std::string field;
    };
    // Each case is one character over its field: 21 for 20, 41 for 40 and 9 for 8.
    const Case cases[] = {
        {{"Beta", std::string(21, '9'), "", "ISPOT", "2"}, "ORDERNR"},
        {{std::string(41, 'M'), "B-2", "", "ISPOT", "2"}, "MANUFACT"},
        {{"Alpha", "A-1", "", "ILAMPE123", "2"}, "CADSYM"},
    };
    for (const auto& c : cases) {
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDOK);
        // The answer is true although the first entry is refused, and the entry after it is still
        // stored. The box names the field.
        EXPECT_TRUE(DLXMATCHSAVEDATA({c.entry, {"Gamma", "C-3", "", "ISPOT", "2"}}, master_));
        ASSERT_EQ(gt::shownBoxes().size(), 1u) << c.field;
        EXPECT_NE(gt::shownBoxes()[0].text.find(c.field + ": "), std::string::npos) << gt::shownBoxes()[0].text;
    }
    // Stored once: the entry finds its row again although it was not read from the table.
    EXPECT_EQ(assignmentRows(), (List{"A-1|Alpha|||", "C-3|Gamma||ISPOT|2"}));
    // Texts that fill their fields exactly are stored whole, without a box.
    gt::reset();
    gt::setActive(true);
    const DLXMATCHENTRY full{std::string(40, 'M'), std::string(20, '9'), "", "ILAMPE12", "12"};
    EXPECT_TRUE(DLXMATCHSAVEDATA({full}, master_));
    EXPECT_TRUE(gt::shownBoxes().empty());
    ASSERT_EQ(assignmentRows().size(), 3u);
    EXPECT_EQ(assignmentRows().back(), std::string(20, '9') + "|" + std::string(40, 'M') + "||ILAMPE12|12");
}

TEST_F(OldAssignments, WithoutIconTableNothingChanges) {
    auto d = open({{"Alpha", "A-1", "", "ISPOT", "2"}});
    EXPECT_EQ(d->get<gui::ListBox>("LBSYMBOL").itemCount(), 0);
    // The handler is called directly, without showing the dialog. With an empty symbol list
    // neither opening nor OK may touch the stored symbol and mode.
    d->PUSHBUTTON1();
    EXPECT_EQ(d->IRC, 0);
    EXPECT_EQ(d->AMATCH[0], (DLXMATCHENTRY{"Alpha", "A-1", "", "ISPOT", "2"}));
}

}  // namespace
}  // namespace lighting_test
