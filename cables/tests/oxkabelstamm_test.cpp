// The cable master data over a small CABLE.DBF.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/tables/tablerebuild.h"
#include "cables/oxkabelstamm.h"
#include "cables/tests/enginefixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

namespace cables_test {
namespace {

using tamo::cables::OXKABELDIMSORTSTRING;
using tamo::cables::OXKABELSTAMM;

// One CABLE.DBF record as a test supplies it. The defaulted match lets most rows leave it out, and
// the columns that have no member here (KG, KWHJEM, FILLFACT, SIZECOND, SIZEPROT) stay as
// appendBlank left them.
struct StammRow {
    int nr;
    std::string art, dim;
    double mm, drum;
    std::string match{};
};

// Built once and returned by reference. Two widths carry expectations further down: KABEL_ART
// reads back as 50 characters, and a 32-character dimension cannot fit the 25 of KABEL_DIM.
const dbf::Structure& stammStructure() {
    static const dbf::Structure s = {{"KABEL_NR", 'N', 5, 0},  {"KABEL_ART", 'C', 50, 0}, {"KABEL_DIM", 'C', 25, 0},
                                     {"MM", 'N', 6, 3},        {"KG", 'N', 8, 1},         {"KWHJEM", 'N', 8, 3},
                                     {"FILLFACT", 'N', 10, 2}, {"MATCHCODE", 'C', 20, 0}, {"SIZECOND", 'N', 5, 1},
                                     {"SIZEPROT", 'N', 5, 1},  {"DRUM_MAX", 'N', 4, 0}};
    return s;
}

// Works with one file, path("CABLE.DBF"). table() writes it, dims() shows what the catalogue holds
// in memory, and rowsOf() reads the file through its own handle, so a save is checked without
// relying on the class that made it.
class KabelStamm : public CableTest {
protected:
    // Writes the rows in the order given, because several tests depend on where a run of equal
    // numbers starts and ends. The checks are EXPECT and not ASSERT, since ASSERT needs a function
    // returning void.
    std::string table(const std::vector<StammRow>& rows) {
        std::string p = path("CABLE.DBF");
        dbf::Table t;
        EXPECT_TRUE(t.create(p, stammStructure(), dbf::Share::Exclusive));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("KABEL_NR", r.nr));
            EXPECT_TRUE(t.putString("KABEL_ART", r.art));
            EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(t.putNumber("MM", r.mm));
            EXPECT_TRUE(t.putNumber("DRUM_MAX", r.drum));
            EXPECT_TRUE(t.putString("MATCHCODE", r.match));
            EXPECT_TRUE(t.commit());
        }
        // The handle is exclusive and has to be gone before the path is used: the catalogue opens
        // the same file, and SAVE2DB refuses while another handle holds it.
        t.close();
        return p;
    }
    // Three types, two of them numbered 5, the first one's dimensions out of order.
    std::string threeTypes() {
        // The row numbered 3 separates the two runs of 5, so loading gives three types. Only the
        // first row has a match code, with blanks around it to show that loading trims them.
        return table({{5, "NYM-J", "3x10", 11.5, 500, " NYM "},
                      {5, "NYM-J", "5x1,5", 10.0, 1000},
                      {5, "NYM-J", "3x2,5", 9.5, 250},
                      {3, "H07", "1x16", 8.0, 700},
                      {5, "NYY", "4x95", 40.0, 300}});
    }
    // Trimmed, so that a dimension read from the padded field compares equal to one added in
    // memory.
    static std::vector<std::string> dims(const tamo::cables::OXKABELART& a) {
        std::vector<std::string> out;
        for (const auto& d : a._XAKABELDIMS) out.push_back(cmTrimForTest(d->_XCKABEL_DIM));
        return out;
    }
    // Gives each record as number/dimension/drum length, such as "5/3x10/500". The casts drop
    // decimals, and the type name and MM are not part of the text, so a change in those goes
    // unseen here.
    static std::vector<std::string> rowsOf(const std::string& p) {
        dbf::Table t;
        EXPECT_TRUE(t.open(p, dbf::Share::Shared));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back(std::to_string(static_cast<int>(t.getNumber("KABEL_NR"))) + "/" +
                          t.getString("KABEL_DIM", true) + "/" +
                          std::to_string(static_cast<int>(t.getNumber("DRUM_MAX"))));
        return out;
    }
};

// Types come out by number, 3 before both 5s, and the two 5s keep their file order. Dimensions
// follow the sort key and not the text: "3x2,5" precedes "3x10" because 2.50 is compared with
// 10.00, where plain text would put the 1 first.
TEST_F(KabelStamm, LoadsRunsAsTypesSortedByNumberAndDimensionKey) {
    OXKABELSTAMM m(threeTypes());
    m.INIT();
    ASSERT_EQ(m._XSIRC, 0);
    ASSERT_EQ(m._XAKABELARTEN.size(), 3u);
    EXPECT_EQ(m._XAKABELARTEN[0]->_XIKABEL_NR, 3);
    EXPECT_EQ(m._XAKABELARTEN[1]->_XIKABEL_NR, 5);
    EXPECT_EQ(m._XAKABELARTEN[2]->_XIKABEL_NR, 5);
    EXPECT_EQ(dims(*m._XAKABELARTEN[1]), (std::vector<std::string>{"3x2,5", "3x10", "5x1,5"}));
    EXPECT_EQ(dims(*m._XAKABELARTEN[2]), (std::vector<std::string>{"4x95"}));
    EXPECT_EQ(m._XAKABELARTEN[1]->_XCMATCHCODE, "NYM");
    EXPECT_EQ(m._XAKABELARTEN[1]->_XCKABEL_ART.size(), 50u);  // as read, blanks kept
    // The highest number in use is 5, so the next one is 6.
    EXPECT_EQ(m.GETNEXTKABELNR(), 6);
}

TEST_F(KabelStamm, SavingKeepsDrumLengthAndWritesTypesInOrder) {
    const std::string p = threeTypes();
    OXKABELSTAMM m(p);
    m.INIT();
    auto empty = tamo::cables::OXKABELART::INIT();  // a type without dimensions writes no row
    empty->_XIKABEL_NR = 9;
    m.ADDKABEL(empty);
    ASSERT_TRUE(m.SAVE2DB());
    // The drum lengths must survive the rewrite. Sorting is per type: "5x1,5" of NYM-J stands
    // before "4x95" of NYY, since both types have number 5 and NYM-J comes first.
    EXPECT_EQ(rowsOf(p),
              (std::vector<std::string>{"3/1x16/700", "5/3x2,5/250", "5/3x10/500", "5/5x1,5/1000", "5/4x95/300"}));
    // The save goes through a second file with this name, which must be gone once it has
    // succeeded.
    EXPECT_FALSE(std::filesystem::exists(tamo::app::rebuildNewName(p)));
    OXKABELSTAMM again(p);
    again.INIT();
    // The two runs numbered 5 now follow each other: one type; the empty type is gone.
    ASSERT_EQ(again._XAKABELARTEN.size(), 2u);
    // Merged into one type, the four dimensions are sorted together, so "4x95" now falls between
    // the 3s and the 5.
    EXPECT_EQ(dims(*again._XAKABELARTEN[1]), (std::vector<std::string>{"3x2,5", "3x10", "4x95", "5x1,5"}));
    auto dim = again.SEEKKABEL("NYM-J", " 3x10 ");
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->_XFMAXDRUMSIZE, 500);
    EXPECT_DOUBLE_EQ(dim->_XFMM, 11.5);
}

// Loading no rows is no error. The next number is 2, as if the highest one in use were 1.
TEST_F(KabelStamm, NextNumberOnEmptyTableIsTwo) {
    OXKABELSTAMM m(table({}));
    m.INIT();
    EXPECT_EQ(m._XSIRC, 0);
    EXPECT_TRUE(m._XAKABELARTEN.empty());
    EXPECT_EQ(m.GETNEXTKABELNR(), 2);
    // Without add the new type is not part of the catalogue and has no name.
    auto fresh = m.SEEKKABELARTLITERAL("NYM");
    EXPECT_EQ(fresh->_XIKABEL_NR, 2);
    EXPECT_TRUE(fresh->_XCKABEL_ART.empty());
    EXPECT_TRUE(m._XAKABELARTEN.empty());
    auto added = m.SEEKKABELARTLITERAL("NYM", true);
    EXPECT_EQ(m._XAKABELARTEN.size(), 1u);
    // Surrounding blanks are ignored, and the lookup returns the very object added before, not a
    // second type of the same name.
    EXPECT_EQ(m.SEEKKABELARTLITERAL("  NYM  "), added);
}

// Fails writing the second row, as a full disk would.
class FailingStamm : public OXKABELSTAMM {
public:
    using OXKABELSTAMM::OXKABELSTAMM;
    // Counts the failing attempt too, so a save that stops at the first failure leaves it at 2.
    int calls = 0;

protected:
    // The first row really is written by the base class, so the failure comes when the save is
    // already under way.
    bool writeRow(app::OXDBSERVER& t, const tamo::cables::OXKABELART& a, const tamo::cables::OXKABELDIM& d) override {
        if (++calls == 2) return false;
        return OXKABELSTAMM::writeRow(t, a, d);
    }
};

TEST_F(KabelStamm, SaveFailingPartWayLeavesTheTableByteIdentical) {
    const std::string p = threeTypes();
    const std::string before = tamo::testsupport::readAll(p);
    FailingStamm m(p);
    m.INIT();
    // Makes the catalogue in memory differ from the file; without a change, an unnoticed rewrite
    // could produce the same bytes.
    m._XAKABELARTEN.front()->SEEKKABELDIM("2x1", true);
    // Queued beforehand, because the box opens and is answered inside SAVE2DB.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(m.SAVE2DB());
    EXPECT_EQ(m._XSIRC, -1);
    EXPECT_EQ(m.calls, 2);
    EXPECT_EQ(tamo::testsupport::readAll(p), before);
    // Neither the half-written new file nor a backup may stay behind after the failure.
    EXPECT_FALSE(std::filesystem::exists(tamo::app::rebuildNewName(p)));
    EXPECT_FALSE(std::filesystem::exists(tamo::app::rebuildBackupName(p)));
}

TEST_F(KabelStamm, ValueTooLongForItsFieldIsRefusedNotCut) {
    const std::string p = threeTypes();
    const std::string before = tamo::testsupport::readAll(p);
    OXKABELSTAMM m(p);
    m.INIT();
    // 30 digits plus "x1" make 32 characters for a field of 25. The front type is number 3, H07,
    // which is why the box has to mention that name.
    m._XAKABELARTEN.front()->SEEKKABELDIM(std::string(30, '9') + "x1", true);
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(m.SAVE2DB());
    EXPECT_EQ(tamo::testsupport::readAll(p), before);
    // back() on an empty vector is undefined, so the test must stop here if no box was shown.
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_NE(gui::test::shownBoxes().back().text.find("H07"), std::string::npos);
}

TEST_F(KabelStamm, RefusedWhileAnotherHandleHoldsTheTable) {
    const std::string p = threeTypes();
    OXKABELSTAMM m(p);
    m.INIT();
    dbf::Table other;
    ASSERT_TRUE(other.open(p, dbf::Share::Shared));
    gui::test::setFailureHandler([](const std::string&) {});
    // A supply of cancels for whatever prompts the refusal brings; the test does not fix their
    // number.
    for (int i = 0; i < 4; ++i) gui::test::queueAnswer(gui::IDCANCEL);
    EXPECT_FALSE(m.SAVE2DB());
    EXPECT_EQ(m._XSIRC, -1);
    // Let go before rowsOf opens the table again to see that the five rows are still there.
    other.close();
    EXPECT_EQ(rowsOf(p).size(), 5u);
}

// Another workstation (a second process) holds the table: the declined
// retry ends in a box naming the table and why, the table as it was; once
// the other lets go the save goes through.
TEST_F(KabelStamm, HeldByAnotherProcessTheSaveSaysWhy) {
    const std::string p = threeTypes();
    const std::string before = tamo::testsupport::readAll(p);
    // Declared outside the lambda, so the open handle outlives the call and the table stays held
    // until release().
    dbf::Table held;
    tamo::testsupport::HoldingChild holder([&] { return held.open(p, dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');

    OXKABELSTAMM m(p);
    m.INIT();
    m._XAKABELARTEN.front()->SEEKKABELDIM("2x1", true);
    // Answers are used in order: this one declines the retry prompt, the next closes the box
    // giving the reason.
    gui::test::queueAnswer(gui::IDNO);  // no retry
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(m.SAVE2DB());
    EXPECT_EQ(m._XSIRC, -1);
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(gui::test::shownBoxes()[1].text, "Die Kabel-Stammdaten konnten nicht gespeichert werden.\r\n" + p +
                                                   "\r\nDie Tabelle ist an einem anderen Arbeitsplatz geöffnet.");
    EXPECT_EQ(tamo::testsupport::readAll(p), before);

    holder.release();
    // The refused save left the added dimension in memory, so the same object can save again
    // without a new edit: 5 rows plus 1 make 6.
    EXPECT_TRUE(m.SAVE2DB());
    EXPECT_EQ(rowsOf(p).size(), 6u);
    EXPECT_EQ(gui::test::shownBoxes().size(), 2u);
}

// Each write of the save failing in turn (a full disk from there on, one I/O
// error): the catalogue wholly old, never a success, the box names the file
// and why.
TEST_F(KabelStamm, ASaveThatMeetsAFullDiskOrAnIoErrorKeepsTheCatalogue) {
    // Created once for all runs. Each failed save has to leave it as it was, so the next run
    // starts from the same table.
    const std::string p = threeTypes();
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(dir_.string(), error, onwards, [&] {
            // Clears the boxes of the previous run, so that boxesSince(0) returns those of this
            // run alone.
            gui::test::reset();
            gui::test::setFailureHandler([](const std::string&) {});
            gui::test::queueAnswer(gui::IDOK);
            OXKABELSTAMM m(p);
            m.INIT();
            m._XAKABELARTEN.front()->SEEKKABELDIM("2x1", true);
            const bool saved = m.SAVE2DB();
            return tamo::testsupport::RunAnswer{saved, tamo::testsupport::boxesSince(0)};
        });
        tamo::testsupport::printFaultLoop("cable master data save", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Keeps the test from passing on nothing: if no call had failed, the zero counts below
        // would prove little.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed, 0);
        EXPECT_EQ(counts.empty, 0);
        EXPECT_EQ(counts.successes, 0);
        EXPECT_EQ(counts.unnamed, 0);
    }
}

// The key is the number before the x, zero-filled to 5 digits, then the number after it with two
// decimals, right-aligned in 15 characters: "3x1,5" gives "00003", 11 blanks and "1.50". Either
// case of x and a decimal comma are accepted. Text without a leading number is its own key.
TEST_F(KabelStamm, DimensionSortKey) {
    struct Case {
        std::string text, key;
    } cases[] = {{"3x10", "00003" + std::string(10, ' ') + "10.00"},
                 {"5X16", "00005" + std::string(10, ' ') + "16.00"},
                 {"3x1,5", "00003" + std::string(11, ' ') + "1.50"},
                 {"NYM", "NYM"},
                 {"x5", "x5"}};
    for (const auto& c : cases) EXPECT_EQ(OXKABELDIMSORTSTRING(c.text), c.key) << c.text;
}

TEST_F(KabelStamm, DimensionEditing) {
    OXKABELSTAMM m(threeTypes());
    m.INIT();
    auto& type = *m._XAKABELARTEN[1];
    EXPECT_EQ(type.SEEKKABELDIM(" 3x10"), 2);
    // Positions count from 1, and 0 means not found. Adding still returns 0, although the
    // dimension is then in the list at its sorted place.
    EXPECT_EQ(type.SEEKKABELDIM("3x4 ", true), 0);
    EXPECT_EQ(dims(type), (std::vector<std::string>{"3x2,5", "3x4", "3x10", "5x1,5"}));
    // Only the dimension text is set, so DELDIM has to find the entry by that. The second call
    // finds nothing and returns false.
    tamo::cables::OXKABELDIM gone;
    gone._XCKABEL_DIM = "3x4";
    EXPECT_TRUE(type.DELDIM(gone));
    EXPECT_FALSE(type.DELDIM(gone));
    EXPECT_FALSE(m.SEEKKABEL("NYM-J", "7x7"));
    EXPECT_FALSE(m.SEEKKABEL("NYX", "3x10"));
    // Renumbering sorts the type anew: 3 becomes 8 and moves behind both 5s, so SEEKKABELART(8)
    // below gives position 3.
    EXPECT_TRUE(m.CHANGEKABELART(3, 8, "H07-neu"));
    EXPECT_EQ(m._XAKABELARTEN.back()->_XIKABEL_NR, 8);
    EXPECT_FALSE(m.CHANGEKABELART(42, 1, "x"));
    EXPECT_EQ(m.SEEKKABELART(8), 3);
    EXPECT_EQ(m.SEEKKABELART(42), 0);
}

TEST_F(KabelStamm, ListsOfTypesAndDimensions) {
    // Registers a dialog from text, so the lists can be filled in real controls without a resource
    // file.
    gui::registerDialogResource(
        gui::parseDialogResource("DIALOG KMLISTTEST 0 0 300 160 \"Kabel\"\nFONT \"MS Sans Serif\" 8\n"
                                 "100 LISTVIEW LVART \"\" 2 2 290 40\n101 LISTVIEW LVDIM \"\" 2 44 290 40\n"
                                 "102 LISTBOX LBART \"\" 2 86 290 30\n",
                                 "KMLISTTEST.dlg"));
    gui::Dialog dlg(nullptr, "KMLISTTEST");
    OXKABELSTAMM m(threeTypes());
    m.INIT();
    auto& types = dlg.get<gui::ListView>("LVART");
    OXKABELSTAMM::SETUPARTLV(types);
    ASSERT_EQ(types.columnCount(), 2);
    EXPECT_EQ(types.column(2).caption, "Kabel-Art");
    // The number 3 selects the row to mark. It is shown filled to three digits, "003", and the
    // name without the field's blanks.
    m.KABELART2LV(types, 3);
    EXPECT_EQ(types.currentItemNo(), 1);
    EXPECT_EQ(types.text(1, "KABEL_NR"), "003");
    EXPECT_EQ(types.text(2, "KABEL_ART"), "NYM-J");
    m.KABELART2LV(types, 42);  // no type has it: the last row
    EXPECT_EQ(types.currentItemNo(), 3);

    auto& dims = dlg.get<gui::ListView>("LVDIM");
    OXKABELSTAMM::SETUPDIMLV(dims);
    EXPECT_EQ(dims.columnCount(), 4);                      // metric, not the English edition: no fill factor
    EXPECT_EQ(dims.column(3).caption, "Gewicht [kg/km]");  // the values are per kilometre
    m._XAKABELARTEN[1]->KABELDIM2LV(dims, " 3x10 ");
    EXPECT_EQ(dims.currentItemNo(), 2);
    EXPECT_EQ(dims.text(2, "MM"), "11.5");
    // No test row sets KG, so the blank field is shown as zero.
    EXPECT_EQ(dims.text(2, "KG"), "0");
    // The row carries the catalogue's own pointer and not a copy. Row 2 counts from 1 and so
    // matches index 1 of the vector. any_cast throws if the stored type is another one.
    const auto* value = dims.itemRef(2)->columnValue("KABEL_DIM");
    ASSERT_TRUE(value);
    EXPECT_EQ(std::any_cast<tamo::cables::OXKABELDIMPTR>(*value), m._XAKABELARTEN[1]->_XAKABELDIMS[1]);

    auto& names = dlg.get<gui::ListBox>("LBART");
    m.KABELART2LB(names, "NYY");
    EXPECT_EQ(names.currentItemNo(), 3);
    m.KABELART2LB(names, "");
    EXPECT_EQ(names.currentItemNo(), 1);
}

}  // namespace
}  // namespace cables_test
