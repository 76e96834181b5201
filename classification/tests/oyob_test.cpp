/*
 * Single tree items are tested here without a tree. One full OZ yields the system part, item part,
 * level, external form and display string, and changing the OZ or description has to bring the
 * dependent forms along. Further tests read sub-codes and visibility rules out of an item's texts,
 * decide whether it is a line, and carry it to a table record and back.
 */
#include "classification/oyob.h"

#include "class_fixture.h"
#include "common/strings.h"

namespace tamo::classification {
namespace {

using classif_test::ClassTest;
using classif_test::Rec;

class ItemTest : public ClassTest {
protected:
    void SetUp() override {
        ClassTest::SetUp();
        // The systems differ on purpose: the first lists two classes for level 2, the second
        // leaves level 1 without a class.
        systems_ = std::make_unique<OYOSYSTEMS>(
            writeFile("ITEM.INI",
                      "[OSYSTEMDEF]\r\nHowMany=2\r\n"
                      "[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nLEVEL1ClassID=20\r\nLEVEL2ClassID=25,30\r\n"
                      "[OSYSTEM2]\r\nOZ=002\r\nLevels=2\r\nOZMask=1122\r\nLEVEL2ClassID=22\r\n"));
        system_ = systems_->GETOSYSTEMBYINDEX(1);
    }
    std::unique_ptr<OYOSYSTEMS> systems_;
    OYOSYSTEMPTR system_;
};

TEST_F(ItemTest, OzForms) {
    // 0010102 is system 001 plus item 0102; two digits per level make that 01 and 02, so level 2.
    OYOB item(system_, "0010102", "Licht");
    EXPECT_EQ(item._XCOSOZ, "001");
    EXPECT_EQ(item._XCOZ, "0102");
    EXPECT_EQ(item._XCOBOZ, "0010102");
    EXPECT_EQ(item.levelNumber(), 2);
    ASSERT_NE(item._XOLEVEL, nullptr);
    EXPECT_EQ(item._XOLEVEL->_XSILEVEL, 2);
    EXPECT_EQ(item._XCOZEXTERN, " 1. 2");
    EXPECT_EQ(item._XCDISPLAYSTRING, "[ 1. 2]  Licht");

    // 001010: item OZ 010 fits no level; the forms are still built.
    OYOB odd(system_, "001010", "Ungerade");
    EXPECT_EQ(odd._XCOZ, "010");
    // Level 0 goes together with a null level pointer, so code that uses _XOLEVEL has to test it
    // first.
    EXPECT_EQ(odd.levelNumber(), 0);
    EXPECT_EQ(odd._XOLEVEL, nullptr);
    EXPECT_EQ(odd._XCDISPLAYSTRING.substr(0, 1), "[");

    OYOB shortOz(system_, "001");
    EXPECT_EQ(shortOz._XCOZ, "");
    EXPECT_EQ(shortOz._XOLEVEL, nullptr);

    // COZ takes the item part without the system prefix. Going from 0102 to 02 also moves the item
    // from level 2 to level 1, and the full OZ, display string and level pointer all follow.
    item.COZ("02");
    EXPECT_EQ(item._XCOBOZ, "00102");
    EXPECT_EQ(item._XCDISPLAYSTRING, "[ 2]  Licht");
    EXPECT_EQ(item._XOLEVEL->_XSILEVEL, 1);
    item.CDESCR("Kraft");
    EXPECT_EQ(item._XCDISPLAYSTRING, "[ 2]  Kraft");

    // The display string is stored in the item, so the switch is set before the item that is to
    // show leading zeros is built.
    setOzLead0(true);
    OYOB zeros(system_, "0010102", "Licht");
    EXPECT_EQ(zeros._XCDISPLAYSTRING, "[01.02]  Licht");
}

TEST_F(ItemTest, ShortcutsAndSubCodes) {
    // The part before the first semicolon is the shortcut; sub-codes count from 1 after it. The
    // empty one in the middle keeps its place, so 3 is found at index 3. Index 0 and indexes past
    // the end give an empty text.
    OYOB item(system_, "00101", "Licht", "AB;1;;3");
    EXPECT_EQ(item.GETSUBCODE(1), "1");
    EXPECT_EQ(item.GETSUBCODE(2), "");
    EXPECT_EQ(item.GETSUBCODE(3), "3");
    EXPECT_EQ(item.GETSUBCODE(4), "");
    EXPECT_EQ(item.GETSUBCODE(0), "");
    EXPECT_EQ(item._XASUBCODES.size(), 3u);
    EXPECT_EQ(item.GETBROWSERDESCRWITHSHORTCUT(), "Licht | AB");
    EXPECT_EQ(item.GETBROWSERDESCRWITHSHORTCUT(true, "/"), "[ 1]  Licht/AB");
    OYOB plain(system_, "00101", "Licht", "XY");
    EXPECT_EQ(plain.GETBROWSERDESCRWITHSHORTCUT(), "Licht | XY");
    OYOB none(system_, "00101", "Licht", "");
    EXPECT_EQ(none.GETBROWSERDESCRWITHSHORTCUT(), "Licht | ");
    // A closing semicolon adds one more, empty sub-code, so there are two: 1 and an empty one.
    OYOB trailing(system_, "00101", "Licht", "AB;1;");
    EXPECT_EQ(trailing.GETSUBCODE(2), "");
    trailing.GETSUBCODES();
    EXPECT_EQ(trailing._XASUBCODES.size(), 2u);
}

TEST_F(ItemTest, VisibilityRuleAndLineTag) {
    struct Case {
        std::string data;
        bool has;
        std::string rule;
    };
    // The value after INT_VIS is the rule. LI is returned as the rule text but does not count as
    // having one; a name without a value line gives neither. Plain line feeds work as well as CR
    // LF.
    const std::vector<Case> cases = {
        {"3001|INT_VIS\r\n3002|LI", false, "LI"},
        {"3001|INT_VIS\r\n3002|A>1", true, "A>1"},
        {"3001|FARBE\r\n3002|rot\r\n3003|INT_VIS", false, ""},
        {"", false, ""},
        {"3001|INT_VIS\n3002|X", true, "X"},
    };
    for (const auto& c : cases) {
        OYOB item(system_, "00101", "", "", "", false, Value(c.data));
        EXPECT_EQ(item.HASVISRULE(), c.has) << c.data;
        EXPECT_EQ(item.GETVISRULE(), c.rule) << c.data;
    }
    OYOB item(system_, "00101");
    // The stored text runs opposite to the argument: true writes 0 and false writes 1. HASLINETAG
    // is true after the false call too, so it tells that a tag is there, not what it says.
    item.SETLINETAG(true);
    EXPECT_EQ(item._XUDATA.text(), "0");
    item.SETLINETAG(false);
    EXPECT_EQ(item._XUDATA.text(), "1");
    EXPECT_TRUE(item.HASLINETAG());
}

TEST_F(ItemTest, LineTest) {
    // Null is allowed and means no line.
    EXPECT_FALSE(OBISLINE(nullptr));
    OYOB noLevel(system_, "001020");  // item OZ of 3 digits fits no level
    EXPECT_FALSE(OBISLINE(&noLevel));
    OYOB underSecond(system_, "0010201");  // level 2, classes 25,30: the first counts
    EXPECT_TRUE(OBISLINE(&underSecond));
    OYOB board(system_, "00102");
    EXPECT_FALSE(OBISLINE(&board));
    // Level 2 of the second system has class 22 and counts as a line as well.
    OYOB line(systems_->GETOSYSTEMBYINDEX(2), "0020101");
    EXPECT_TRUE(OBISLINE(&line));
    // Level 1 of the second system has no class at all, which also means no line.
    OYOB top(systems_->GETOSYSTEMBYINDEX(2), "00201");
    EXPECT_FALSE(OBISLINE(&top));
}

TEST_F(ItemTest, ItemRecords) {
    const std::string file = makeTable("OXOBS.DBF", {});
    {
        // This handle lives only in the inner block, so the table is free again when it is opened
        // exclusively further down.
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Shared));
        const auto s = t.structure();
        ASSERT_EQ(s.size(), 5u);
        const std::vector<std::tuple<std::string, char, int>> want = {
            {"OZ", 'C', 20}, {"DESCR", 'C', 35}, {"SHORTCUT", 'C', 35}, {"MACRO", 'C', 50}, {"DATA", 'M', 10}};
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(s[i].name, std::get<0>(want[i]));
            EXPECT_EQ(s[i].type, std::get<1>(want[i]));
            EXPECT_EQ(s[i].length, std::get<2>(want[i]));
        }
        EXPECT_EQ(t.codePage(), dbf::CodePage::CP850);
        EXPECT_FALSE(t.memoPath().empty());
    }
    EXPECT_EQ(itemIndexFile("/p/OXOBS.DBF"), "/p/OXOBSIX1.NTX");
    // The dot in the folder name must not be taken for the start of an extension.
    EXPECT_EQ(itemIndexFile("/p.d/OXOBS"), "/p.d/OXOBSIX1.NTX");

    // Read and write one record.
    dbf::Table t;
    ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
    // The umlauts check the conversion to code page 850 and back.
    OYOB item(system_, "0010102", "Licht ÄÖÜ", "L;1", "($N)", false, Value("a\r\nb"));
    // SAVE2DB fills the current record and appends none, so a blank record has to exist first.
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(item.SAVE2DB(t));
    OYOB back(system_, t);
    EXPECT_EQ(back._XCOBOZ, "0010102");
    EXPECT_EQ(back._XCDESCR, "Licht ÄÖÜ");
    EXPECT_EQ(back._XCSHORTCUT, "L;1");
    EXPECT_EQ(back._XCMACRO, "($N)");
    EXPECT_EQ(back._XUDATA.text(), "a\r\nb");
    EXPECT_FALSE(back._XLREADONLY);
    // Data that is no text leaves the memo alone.
    OYOB noText(system_, "0010103", "Neu", "", "", false, Value(3.0));
    // This overwrites the same record: the OZ becomes 0010103 while the memo still holds the
    // previous item's text.
    ASSERT_TRUE(noText.SAVE2DB(t));
    EXPECT_EQ(t.getMemo("DATA"), "a\r\nb");
    EXPECT_EQ(common::trimSpaces(t.getString("OZ")), "0010103");

    // A list table without shortcut, macro and data columns takes the rest;
    // a record that cannot be written (the table is read only) answers FALSE.
    const std::string lean = path("LEAN.DBF");
    dbf::Table narrow;
    // Only OZ and DESCR exist here, so saving has to skip the columns it does not find and still
    // succeed.
    ASSERT_TRUE(narrow.create(lean, {{"OZ", 'C', 20, 0}, {"DESCR", 'C', 40, 0}}, dbf::Share::Exclusive));
    ASSERT_TRUE(narrow.appendBlank());
    EXPECT_TRUE(item.SAVE2DB(narrow));
    EXPECT_EQ(common::trimSpaces(narrow.getString("DESCR")), "Licht ÄÖÜ");
    narrow.close();
    dbf::Table readOnly;
    // The last argument opens the table read only, which makes the write below fail.
    ASSERT_TRUE(readOnly.open(lean, dbf::Share::Shared, std::nullopt, true));
    ASSERT_TRUE(readOnly.goTop());
    EXPECT_FALSE(noText.SAVE2DB(readOnly));
}

}  // namespace
}  // namespace tamo::classification
