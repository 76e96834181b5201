// The title table: loading, the sorted list and its changes, the tree, list
// and list-box fillers, writing back over a table, renumbering by levels.
#include "tender/model/lvtitel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <QListWidget>
#include <QTreeWidget>

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvsort.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

class Titles : public tender_test::TenderEnv {
protected:
    std::string table() const { return in("3__KXLVTITEL.DBF"); }
    // A title table with these records (OZ and line 1), "-" before an OZ
    // marks a deleted record.
    void write(const std::vector<std::pair<std::string, std::string>>& rows) {
        ASSERT_TRUE(CHECKKXLVTITEL(table()));
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        for (const auto& [oz, line] : rows) {
            ASSERT_TRUE(t.appendBlank());
            const bool deleted = oz.front() == '-';
            EXPECT_TRUE(t.putString("OZ", deleted ? oz.substr(1) : oz));
            EXPECT_TRUE(t.putString("TITELZ1", line));

            if (deleted) {
                EXPECT_TRUE(t.deleteRecord());
            }
        }
    }
    // OZ and line 1 of every live record, in record order.
    std::vector<std::string> records() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(table(), dbf::Share::Shared)) return {"(cannot open)"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            out.push_back(t.deleted() ? "-" : t.getString("OZ", true) + " " + t.getString("TITELZ1", true));
        }
        return out;
    }
    static std::vector<std::string> ozs(const LVTITEL& t) {
        std::vector<std::string> out;
        for (const TITEL& x : t.ATITEL()) out.push_back(x.OZ);
        return out;
    }
    classification::OZMASKE mask3{std::string_view("112233PP")};
    classification::OZMASKE mask{std::string_view("1122PPPPI")};
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(Titles, LoadingSortsAndEmptyFirstEmptiesTheTable) {
    write({{"02", "Zwei"}, {"0101", "Eins-Eins"}, {"-03", "Weg"}, {"01", "Eins"}});
    LVTITEL t(table(), mask);
    ASSERT_EQ(t._XSIRC, 0);
    EXPECT_EQ(ozs(t), (V{"01", "0101", "02"}));
    EXPECT_EQ(t.SEEKTITEL(" 0101 ")->Z1, "Eins-Eins");
    EXPECT_EQ(t.SEEKTITEL("0102"), nullptr);
    LVTITEL fresh(table(), mask, true);
    EXPECT_EQ(fresh._XSIRC, 0);
    EXPECT_EQ(fresh.IHOWMANY(), 0);
    EXPECT_TRUE(records().empty());
}

TEST_F(Titles, AMissingTableGivesThePromptAndMinusOne) {
    gt::queueAnswer(gui::IDNO);
    LVTITEL t(table(), mask);
    EXPECT_EQ(t._XSIRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Wiederholen ?"), std::string::npos);
}

TEST_F(Titles, InsertChangeAndDelete) {
    write({});
    LVTITEL t(table(), mask3);
    t.INSERTTITEL("010203", "Drei", "z2");
    EXPECT_EQ(ozs(t), (V{"01", "0102", "010203"}));
    EXPECT_EQ(t.ATITEL()[0], (TITEL{"01", "", ""}));
    // Sorted whatever the order of inserting.
    t.INSERTTITEL("02", "Zwei", "", true).INSERTTITEL("0101", "Eins-Eins", "", true);
    EXPECT_EQ(ozs(t), (V{"01", "0101", "0102", "010203", "02"}));

    // Changing 01 to 05 moves the sub-titles with their lines.
    EXPECT_TRUE(t.CHANGETITEL("01", "05", "Fünf", ""));
    EXPECT_EQ(ozs(t), (V{"02", "05", "0501", "0502", "050203"}));
    EXPECT_EQ(t.SEEKTITEL("0501")->Z1, "Eins-Eins");
    EXPECT_EQ(t.SEEKTITEL("050203")->Z2, "z2");
    // To an existing OZ: FALSE, nothing changed; an unknown old OZ likewise.
    EXPECT_FALSE(t.CHANGETITEL("05", "02", "x", ""));
    EXPECT_FALSE(t.CHANGETITEL("07", "08", "x", ""));
    EXPECT_EQ(ozs(t), (V{"02", "05", "0501", "0502", "050203"}));
    // Only the lines: sub-titles untouched; keep-lines keeps a non-empty line 1.
    EXPECT_TRUE(t.CHANGETITEL("05", "05", "Neu", "n2"));
    EXPECT_EQ(ozs(t), (V{"02", "05", "0501", "0502", "050203"}));
    EXPECT_TRUE(t.CHANGETITEL("05", "05", "Anders", "", true));
    EXPECT_EQ(t.SEEKTITEL("05")->Z1, "Neu");

    // Deleting names the title before, the new first, or nothing.
    EXPECT_EQ(t.DELETETITEL("05"), "02");
    EXPECT_EQ(ozs(t), (V{"02"}));
    t.INSERTTITEL("0301", "", "");
    EXPECT_EQ(t.DELETETITEL("02"), "03");
    EXPECT_EQ(t.DELETETITEL("09"), "03");  // unknown: nothing changes
    EXPECT_EQ(t.DELETETITEL("03"), "");
    EXPECT_EQ(t.DELETETITEL("03"), "");
}

TEST_F(Titles, QueriesOnTheList) {
    write({{"01", "Eins"}, {"0101", "Sub"}, {"02", "Zwei"}});
    LVTITEL t(table(), mask);
    struct Case {
        const char* oz;
        bool canHavePos;
    } cases[] = {{"01", false}, {"0101", true}, {"02", true}, {"03", true}, {" 01 ", false}};
    for (const Case& c : cases) EXPECT_EQ(t.TITELCANHAVEPOS(c.oz), c.canHavePos) << c.oz;
    LVTITEL empty(table(), mask, true);
    EXPECT_TRUE(empty.TITELCANHAVEPOS("01"));

    EXPECT_EQ(t.GETCHILDREN("").size(), 2u);
    EXPECT_EQ(t.GETCHILDREN("01").front().OZ, "0101");
    EXPECT_EQ(t.BUILDTITELSTRING(t.ATITEL()[1], "\t"), " 1. 1\tSub");

    // Trailing zeros go only from a text longer than the title part.
    struct Seek {
        const char* oz;
        const char* seek;
    } seeks[] = {{"0100", "0100"}, {"01", "01"}, {"0100000", "01"}, {"010200100", "0102001"}, {"00000", ""}};
    for (const Seek& s : seeks) EXPECT_EQ(t.BUILDTITELSEEKSTRING(s.oz), s.seek) << s.oz;

    // Open titles only in the customer edition.
    for (const char* oz : {"99", "9999"}) EXPECT_FALSE(t.ISOFFENTITEL(oz));
    setup->CLICENSE(app::OYSETUP::KORXGTE);
    EXPECT_TRUE(t.ISOFFENTITEL("99"));
    EXPECT_TRUE(t.ISOFFENTITEL("9999"));
    EXPECT_FALSE(t.ISOFFENTITEL("0199"));
    EXPECT_FALSE(t.ISOFFENTITEL(""));
}

TEST_F(Titles, SavingReusesRecordsByOz) {
    write({{"01", "Alt"}, {"02", "Alt zwei"}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        t.goTo(2);
        EXPECT_TRUE(t.putNumber("STUFE1", 12));  // what else a reused record holds stays
    }
    LVTITEL t(table(), mask);
    t.DELETETITEL("01");
    t.INSERTTITEL("03", "Drei", "");
    t.CHANGETITEL("02", "02", "Neu zwei", "");
    ASSERT_TRUE(t.SAVE2DB());
    EXPECT_EQ(records(), (V{"-", "02 Neu zwei", "03 Drei"}));
    dbf::Table check;
    ASSERT_TRUE(check.open(table(), dbf::Share::Shared));
    check.goTo(2);
    EXPECT_DOUBLE_EQ(check.getNumber("STUFE1"), 12);
    check.close();

    // Another process holds the table: the prompt, FALSE, nothing written.
    dbf::Table held;
    testsupport::HoldingChild holder([&] { return held.open(table(), dbf::Share::Exclusive) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    t.INSERTTITEL("04", "Vier", "");
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(t.SAVE2DB());
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    holder.release();
    EXPECT_EQ(records(), (V{"-", "02 Neu zwei", "03 Drei"}));
}

TEST_F(Titles, ReorderByLevels) {
    write({{"03", "a"}, {"0301", "b"}, {"07", "c"}});
    LVTITEL t(table(), mask);
    LVSORT s(mask);
    s._XLLEVEL1 = true;
    s._XSILEVEL1START = 1;
    s._XSILEVEL1STEP = 100;
    EXPECT_FALSE(t.REORDER(s));
    EXPECT_EQ(s._XCERRMSG, "Maximaler Wert für Stufe 1 überschritten.");
    EXPECT_EQ(ozs(t), (V{"03", "0301", "07"}));
    s._XSILEVEL1STEP = 1;
    EXPECT_TRUE(t.REORDER(s));  // a dry run checks only
    EXPECT_EQ(ozs(t), (V{"03", "0301", "07"}));
}

namespace {

// A tree, a list view and a list box on real widgets.
struct Views {
    Views() {
        gui::ensureApplication();
        tres.kind = gui::Kind::TreeView;
        tres.name = "TVTITEL";
        tree = std::make_unique<gui::TreeView>(nullptr, tres, &treeWidget);
        lres.kind = gui::Kind::ListView;
        lres.name = "LVTITEL";
        list = std::make_unique<gui::ListView>(nullptr, lres, &listWidget);
        bres.kind = gui::Kind::ListBox;
        bres.name = "LBTITEL";
        box = std::make_unique<gui::ListBox>(nullptr, bres, &boxWidget);
    }
    gui::ControlResource tres, lres, bres;
    QTreeWidget treeWidget, listWidget;
    QListWidget boxWidget;
    std::unique_ptr<gui::TreeView> tree;
    std::unique_ptr<gui::ListView> list;
    std::unique_ptr<gui::ListBox> box;
};

struct BidderImages : TITELMODESERVER {
    void MODETITELTVITEM(const std::string& oz, gui::TreeViewItem& item) override {
        item.image = oz == "0" ? 5 : 6;
        item.selectedImage = 7;
    }
};

}  // namespace

TEST_F(Titles, TreeListAndListBox) {
    write({{"01", "Rohbau"}, {"0101", "Keller"}, {"0102", "Decken"}, {"02", "Ausbau"}});
    LVTITEL t(table(), mask);
    Views v;
    gui::TreeView& tv = *v.tree;
    ASSERT_TRUE(t.SETUPMARKTV(tv));

    // "0" without a bill node selects the first title.
    ASSERT_TRUE(t.TITEL2TV(tv, std::string("0")));
    EXPECT_EQ(tv.selectedItem(), "01");
    EXPECT_EQ(tv.children(""), (V{"01", "02"}));
    EXPECT_EQ(tv.children("01"), (V{"0101", "0102"}));
    EXPECT_EQ(tv.text("0102"), " 1. 2  Decken");
    EXPECT_EQ(tv.itemRef("0102")->image, 1);
    EXPECT_EQ(tv.itemRef("0102")->selectedImage, 2);
    EXPECT_FALSE(t.TVITEMCANHAVEPOS(tv));  // 01 has sub-titles

    // An expanded branch stays expanded; an OZ selects its node.
    tv.expand("01");
    ASSERT_TRUE(t.TITEL2TV(tv, std::string("0102")));
    EXPECT_TRUE(tv.isExpanded("01"));
    EXPECT_EQ(tv.selectedItem(), "0102");
    EXPECT_TRUE(t.TVITEMCANHAVEPOS(tv));
    // An unknown OZ selects the first top-level node; a number its title.
    ASSERT_TRUE(t.TITEL2TV(tv, std::string("0999"), false, true));
    EXPECT_EQ(tv.selectedItem(), "V1");
    EXPECT_FALSE(t.TVITEMCANHAVEPOS(tv));
    EXPECT_EQ(tv.children("").back(), "V2");
    ASSERT_TRUE(t.TITEL2TV(tv, 4));
    EXPECT_EQ(tv.selectedItem(), "02");

    // With the bill node and a mode server.
    BidderImages bidder;
    t._XOMODESERVER = &bidder;
    ASSERT_TRUE(t.TITEL2TV(tv, std::string("0"), true));
    EXPECT_EQ(tv.selectedItem(), "0");
    EXPECT_EQ(tv.text("0"), "LV");
    EXPECT_EQ(tv.children("0"), (V{"01", "02"}));
    EXPECT_EQ(tv.itemRef("0")->image, 5);
    EXPECT_EQ(tv.itemRef("02")->image, 6);
    EXPECT_FALSE(t.TVITEMCANHAVEPOS(tv));
    tv.deleteAll();
    EXPECT_FALSE(t.TVITEMCANHAVEPOS(tv));  // no selection: the mask has title levels

    // The list of sub-titles.
    gui::ListView& lv = *v.list;
    ASSERT_TRUE(t.SETUPLV(lv));
    EXPECT_EQ(lv.columnNo("LVSTRUKT_DESCR"), 2);
    ASSERT_TRUE(t.TITEL2LV(lv, "01", std::string("0102")));
    EXPECT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.currentItemNo(), 2);
    EXPECT_EQ(lv.text(1, "LVSTRUKT_OZ"), " 1. 1");
    EXPECT_EQ(std::any_cast<TITEL>(*lv.itemRef(1)->columnValue("LVSTRUKT_OZ")).OZ, "0101");
    ASSERT_TRUE(t.TITEL2LV(lv, "0"));
    EXPECT_EQ(lv.itemCount(), 2);
    EXPECT_EQ(lv.currentItemNo(), 1);
    EXPECT_FALSE(t.TITEL2LV(lv, "02"));
    EXPECT_EQ(lv.itemCount(), 0);

    // The list box: titles for positions only, OZ, a tab and line 1.
    gui::ListBox& box = *v.box;
    ASSERT_TRUE(t.TITEL2LISTBOX(true, box, " 0102"));
    ASSERT_EQ(box.itemCount(), 3);
    EXPECT_EQ(box.itemText(1), " 1. 1\tKeller");
    EXPECT_EQ(box.itemValue(3), "02");
    EXPECT_EQ(box.currentItemNo(), 2);
    ASSERT_TRUE(t.TITEL2LISTBOX(false, box, ""));
    EXPECT_EQ(box.itemCount(), 4);
}

// Whether a title lies below an OZ: the OZ trimmed, titles that are
// prefixes of each other, an OZ equal to a title, titles with trailing
// spaces or bytes above 127, equal titles, an empty list.
TEST_F(Titles, ATitleBelowTheOzKeepsPositionsOut) {
    write({});
    LVTITEL t(table(), mask);
    struct Case {
        std::vector<std::string> titles;
        std::string oz;
        bool canHavePos;
    } cases[] = {
        {{}, "01", true},
        {{}, "", true},
        {{"01"}, "", false},
        {{"01"}, " ", false},
        {{"01"}, "01", true},
        {{"01"}, "0", false},
        {{"01"}, "1", true},
        {{"1", "10", "100"}, "1", false},
        {{"1", "10", "100"}, "10", false},
        {{"1", "10", "100"}, " 10  ", false},
        {{"1", "10", "100"}, "100", true},
        {{"1", "10", "100"}, "1000", true},
        {{"1", "10", "100"}, "11", true},
        {{"01", "0101", "02"}, "01 ", false},
        {{"01", "0101", "02"}, "0101 ", true},
        {{"01", "0101", "02"}, "02", true},
        {{"01", "0101", "02"}, "0", false},
        {{"03 "}, "03", false},
        {{"03 "}, "03 ", false},
        {{"03 "}, "03  ", false},
        {{"0 3"}, "0", false},
        {{"0 3"}, "0 ", false},
        {{"05", "05"}, "05", true},
        {{"06\xE4"}, "06", false},
        {{"06\xE4"}, "06\xE4", true},
        {{"0\xFF", "01"}, "0", false},
        {{"0\xFF", "01"}, "01", true},
        {{std::string(24, '9')}, std::string(20, '9'), false},
    };
    for (const Case& c : cases) {
        t.ATITEL().clear();
        for (const std::string& oz : c.titles) t.INSERTTITEL(oz, "", "", true);
        EXPECT_EQ(t.TITELCANHAVEPOS(c.oz), c.canHavePos) << "'" << c.oz << "' in " << c.titles.size();
    }
}

// The answers follow every change of the list, also one made through the
// list handed out after a question was asked: compared after each step
// with a walk over the list, on OZs that are prefixes of each other.
TEST_F(Titles, QuestionsFollowEveryChangeOfTheList) {
    write({{"01", ""}, {"0101", ""}});
    LVTITEL t(table(), mask);
    std::vector<std::string> probes = {"", " ", " 01 ", "01  ", "0 1", "1 "};
    for (int len = 1; len <= 4; ++len)
        for (int bits = 0; bits < 1 << len; ++bits) {
            std::string oz;
            for (int i = 0; i < len; ++i) oz += bits >> i & 1 ? '1' : '0';
            probes.push_back(oz);
        }
    const auto agrees = [&](const std::string& step) {
        const std::vector<TITEL>& list = std::as_const(t).ATITEL();
        for (const std::string& oz : probes) {
            const std::string w = common::trimSpaces(oz);
            const bool below = std::any_of(list.begin(), list.end(), [&](const TITEL& x) {
                return x.OZ.size() > w.size() && x.OZ.compare(0, w.size(), w) == 0;
            });
            const bool listed = std::any_of(list.begin(), list.end(), [&](const TITEL& x) { return x.OZ == oz; });
            if (t.TITELCANHAVEPOS(oz) == below || t.THISTITELEXISTS(oz) != listed) {
                ADD_FAILURE() << step << ": '" << oz << "'";
                return;
            }
        }
    };
    agrees("loaded");
    // A title moved below its old number: the parent is looked for in the
    // list without the old title, so it is made anew.
    t.CHANGETITEL("01", "0102", "", "");
    EXPECT_EQ(ozs(t), (V{"01", "010201", "010202"}));
    agrees("moved below itself");
    std::uint32_t seed = 7;
    const auto pick = [&](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>(seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
        const std::string oz = probes[6 + pick(probes.size() - 6)];
        const std::string other = probes[6 + pick(probes.size() - 6)];
        const std::vector<TITEL>& list = std::as_const(t).ATITEL();
        const std::string listed = list.empty() ? oz : list[pick(list.size())].OZ;
        switch (pick(7)) {
        case 0: t.INSERTTITEL(oz, "", ""); break;
        case 1: t.INSERTTITEL(oz + (pick(2) ? " " : ""), "", "", true); break;
        case 2: t.ADDTITELS({{oz, "", ""}, {other, "", ""}, {oz, "", ""}}); break;
        case 3: t.DELETETITEL(pick(2) ? listed : oz); break;
        case 4: t.CHANGETITEL(listed, other, "", ""); break;
        case 5: {
            std::vector<TITEL>& kept = t.ATITEL();
            kept.push_back({oz, "", ""});
            if (kept.size() > 1) kept[pick(kept.size())].OZ = other;
            if (pick(3) == 0) kept.erase(kept.begin());
            break;
        }
        default: t.SORTTITEL(); break;
        }
        agrees("step " + std::to_string(step));
    }
}

namespace {

// What appending titles one by one and sorting the whole list gives: OZs
// padded to 20 places, equal ones in the order they came.
std::vector<TITEL> oracle(std::vector<TITEL> list) {
    std::stable_sort(list.begin(), list.end(), [](const TITEL& a, const TITEL& b) {
        std::string x = a.OZ, y = b.OZ;
        if (x.size() < 20) x.resize(20, ' ');
        if (y.size() < 20) y.resize(20, ' ');
        return x < y;
    });
    return list;
}

}  // namespace

// Titles added in order land where appending them one by one and sorting
// the whole list (OZs padded to 20 places, equal ones in the order they
// came) puts them: also OZs of more than 20 places, bytes above 127, a list
// that was put out of order from outside, and parents made on the way.
TEST_F(Titles, TitlesAddedInOrderAsAFullSortPutsThem) {
    write({{"02", "b"}, {"01", "a"}});
    LVTITEL t(table(), mask);
    ASSERT_EQ(t._XSIRC, 0);
    const std::vector<TITEL> batch = {{"0201", "x", ""},
                                      {"01", "again", ""},
                                      {"0102", "y", ""},
                                      {"01\xE4", "z", ""},
                                      {"01 ", "pad", ""},
                                      {"0101", "w", ""},
                                      {std::string(24, '9'), "long", ""},
                                      {std::string(20, '9'), "twenty", ""}};
    std::vector<TITEL> expected = t.ATITEL();
    expected.insert(expected.end(), batch.begin(), batch.end());
    t.ADDTITELS(batch);
    EXPECT_EQ(t.ATITEL(), oracle(expected));

    // Out of order from outside: the whole list is sorted as before.
    std::swap(t.ATITEL().front(), t.ATITEL().back());
    expected = t.ATITEL();
    expected.push_back({"03", "c", ""});
    t.ADDTITELS({{"03", "c", ""}});
    EXPECT_EQ(t.ATITEL(), oracle(expected));

    // Parents not yet listed come with the title, each once.
    t.INSERTTITEL("0405", "deep", "");
    EXPECT_EQ(t.ATITEL(), oracle(t.ATITEL()));
    int fours = 0;
    for (const TITEL& x : t.ATITEL()) fours += x.OZ.rfind("04", 0) == 0;
    EXPECT_EQ(fours, 2);
}

// Many titles at once (the large-list sort): OZs alike in their first eight
// places, equal OZs in the order they came, bytes above 127, shorter and
// longer than 20 places, a list loaded out of order.
TEST_F(Titles, ManyTitlesAddedAtOnceAsAFullSortPutsThem) {
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(150);
    for (int i = 0; i < 150; ++i) rows.push_back({std::to_string(900 - i * 5), "row " + std::to_string(i)});
    write(rows);
    LVTITEL t(table(), mask);
    ASSERT_EQ(t._XSIRC, 0);
    std::vector<TITEL> loaded;
    loaded.reserve(rows.size());
    for (const auto& [oz, text] : rows) loaded.push_back({oz, text, ""});
    EXPECT_EQ(t.ATITEL(), oracle(loaded));

    std::vector<TITEL> batch;
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string((i * 37) % 101);
        switch (i % 5) {
        case 0: batch.push_back({"0102030" + n, "alike " + std::to_string(i), ""}); break;
        case 1: batch.push_back({"01", "equal " + std::to_string(i), ""}); break;
        case 2: batch.push_back({"01\xE4" + n, "high", ""}); break;
        case 3: batch.push_back({std::string(21, '9') + n, "long", ""}); break;
        default: batch.push_back({n, "short", ""}); break;
        }
    }
    std::vector<TITEL> expected = t.ATITEL();
    expected.insert(expected.end(), batch.begin(), batch.end());
    t.ADDTITELS(batch);
    EXPECT_EQ(t.ATITEL(), oracle(expected));

    // A few at a time into the long list, as an import inserts its titles:
    // equal ones after those listed, parents made on the way.
    t.SORTTITEL();
    const std::vector<TITEL> few = {
        {"01", "one more", ""}, {"010203017", "alike again", ""},   {"01\xE4", "high", ""},
        {"000", "first", ""},   {std::string(30, '9'), "last", ""}, {"01", "and one more", ""}};
    for (const TITEL& x : few) {
        expected = std::as_const(t).ATITEL();
        expected.push_back(x);
        t.ADDTITELS({x});
        ASSERT_EQ(std::as_const(t).ATITEL(), oracle(expected)) << x.Z1;
    }
    expected = std::as_const(t).ATITEL();
    expected.push_back({"09", "", ""});
    expected.push_back({"0901", "deep", ""});
    t.INSERTTITEL("0901", "deep", "");
    EXPECT_EQ(std::as_const(t).ATITEL(), oracle(expected));
}
