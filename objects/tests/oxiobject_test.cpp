/*
 * Checks the property objects that hold a drawing object's data as lines of tag, bar and value,
 * from the single OXIPROP up to the settings object with its scale conversions. Text read with
 * READFROMOBJECTDATA becomes an ordered list of properties, which the set, get and delete calls
 * change and CPROPS writes back. The raw variant is held to the same calls but treats blanks
 * differently.
 */
#include "objects/oxiobject.h"

#include <gtest/gtest.h>

using namespace tamo::objects;

TEST(OXI, CVTAGPadsNumbersAndPassesTexts) {
    EXPECT_EQ(OXI::CVTAG(1), "0001");
    EXPECT_EQ(OXI::CVTAG(82), "0082");
    EXPECT_EQ(OXI::CVTAG(1000), "1000");
    EXPECT_EQ(OXI::CVTAG(12345), "12345");
    // Only numbers are padded. The text "21" stays as it is and so is a different tag from the
    // number 21, which becomes "0021".
    EXPECT_EQ(OXI::CVTAG(std::string_view("21")), "21");
    // Two names share one number, so a tag alone does not tell which of them is meant.
    EXPECT_EQ(OXI::KPROPSETTINGSSCALE, OXI::KPROPMSPECS);
    EXPECT_EQ(OXI::KPROPCLINETO, 388);
    EXPECT_EQ(OXI::KPROPCLINEFROM, 377);
    EXPECT_EQ(OXI::KSTATUSAKTIV, "0");
}

TEST(OXIPROP, OneLineForm) {
    struct Case { const char* line; const char* tag; const char* value; };
    const Case cases[] = {
        {"0003| Wort  ", "0003", " Wort"},
        {"0003|", "0003", ""},
        {"0003", "0003", ""},
        {"", "", ""},
        {"0005|a|b", "0005", "a|b"},
        {"0341|Größe ", "0341", "Größe"},
    };
    // The line is split at its first bar, so "0005|a|b" keeps "a|b" as its value. Trailing blanks
    // are cut and leading ones stay.
    for (const auto& c : cases) {
        const OXIPROP p = OXIPROP::FROMLINE(c.line);
        EXPECT_EQ(p._XCTAG, c.tag) << c.line;
        EXPECT_EQ(p._XCVALUE, c.value) << c.line;
    }
    EXPECT_EQ(OXIPROP(2, "1A").ASSTRING(), "0002|1A");
    EXPECT_EQ(OXIPROP("TAGLONG", "x")._XCTAG, "TAGLONG");
}

TEST(OXIOBJECT, SetupPropsOfARoute) {
    OXIOBJECT o;
    o.SETUPOBJECT("oxITr").SETUPPROPS();
    EXPECT_EQ(o.CPROPS(), "0001|oxITr\r\n0002|\r\n0008|\r\n0101|\r\n");
    OXIOBJECT empty;
    EXPECT_EQ(empty.CPROPS(), "");
    EXPECT_EQ(empty._XCTYPE, "oxNIL");
    EXPECT_EQ(empty.GETLASTPROPTAG(), "");
}

TEST(OXIOBJECT, SetGetDeleteKeepOrderAndFirstOccurrence) {
    OXIOBJECT o;
    o.SETPROPVALUE(1, "oxISym");
    o.SETPROPVALUE(5, "first");
    // ADDPROP appends without looking for the tag, which is how a second 0005 comes about;
    // SETPROPVALUE would have overwritten the first.
    o.ADDPROP(std::make_shared<OXIPROP>(5, "second"));
    o.SETPROPVALUE(9, "new");
    EXPECT_EQ(o.GETLASTPROPTAG(), "0009");
    o.SETPROPVALUE("0001", "oxITr");  // in place, not moved
    // Positions count from 1.
    EXPECT_EQ(o.SEEKPROP("0001"), 1);
    EXPECT_EQ(o.GETPROPVALUE(5), "first");
    EXPECT_TRUE(o.DELPROP(5));
    // Deleting removes the first occurrence only, which uncovers the second.
    EXPECT_EQ(o.GETPROPVALUE(5), "second");
    EXPECT_FALSE(o.DELPROP(77));
    EXPECT_EQ(o.GETPROPVALUE(77), "");
    EXPECT_EQ(o.GETPROP(77), nullptr);
}

TEST(OXIOBJECT, SetPropWithNewTagAppendsThatVeryObject) {
    OXIOBJECT o;
    auto p = std::make_shared<OXIPROP>(341, "a");
    o.SETPROP(p);
    p->_XCVALUE = "b";
    EXPECT_EQ(o.GETPROPVALUE(341), "b");
    auto q = std::make_shared<OXIPROP>(341, "c");
    o.SETPROP(q);  // existing tag: value copied into the existing property
    EXPECT_EQ(p->_XCVALUE, "c");
    EXPECT_EQ(o.IHOWMANYPROPS(), 1);
}

TEST(OXIOBJECT, UniqueHandleUvTypeAndRecordText) {
    OXIOBJECT o;
    o.READFROMOBJECTDATA("0001|oxISym\r\n0002|1A2B\r\n0092|2\r\n", "EG01");
    // The unique handle is the drawing name given on reading followed by property 0002: "EG01" and
    // "1A2B".
    EXPECT_EQ(o.GETUNIQUEHANDLE(), "EG011A2B");
    EXPECT_EQ(o.GETUVTYPE(), 2);
    EXPECT_EQ(o._XCTYPE, "oxNIL");  // reading the text leaves the type alone
    EXPECT_EQ(o.CPROPS(), "0001|oxISym\r\n0002|1A2B\r\n0092|2\r\n");
    OXIOBJECT none;
    EXPECT_EQ(none.GETUVTYPE(), 0);
}

TEST(OXIOBJECT, SwapPropsKeepsOwnHandlesAndDropsTagTexts) {
    OXIOBJECT mine, other;
    mine.READFROMOBJECTDATA("0001|oxISym\r\n0002|AAA\r\n0013|AAB\r\n0341|old\r\n");
    other.READFROMOBJECTDATA("0001|oxISym\r\n0002|BBB\r\n0013|BBC\r\n0341|new\r\n5001|tag\r\n");
    mine.SWAPPROPS(other);
    // The object's own 0002 and 0013 stay in front, 0001 and 0341 come over from the other object,
    // and 5001 is dropped.
    EXPECT_EQ(mine.CPROPS(), "0002|AAA\r\n0013|AAB\r\n0001|oxISym\r\n0341|new\r\n");
}

TEST(OXIOBJECT, BaseProperties) {
    for (int id : {1, 2, 5, 9, 490, 492, 200, 370, 372}) EXPECT_TRUE(OXIOBJECT::ISBASEPROP(id)) << id;
    for (int id : {3, 4, 8, 491, 1000}) EXPECT_FALSE(OXIOBJECT::ISBASEPROP(id)) << id;
}

TEST(OXIOBJECTRAW, KeepsTrailingBlanksUntilWritten) {
    OXIOBJECTRAW raw;
    raw.READFROMOBJECTDATA("0001|oxISym\r\n0003|1.2  \r\n");
    EXPECT_EQ(raw.GETPROPVALUE(3), "1.2  ");
    EXPECT_EQ(raw.CPROPS(), "0001|oxISym\r\n0003|1.2\r\n");
    raw.SETPROPVALUE(8, "0101");
    raw.SETPROPVALUE(3, "9");
    // The new value went into the existing property, so 0003 is still second.
    EXPECT_EQ(raw.SEEKPROP("0003"), 2);
    OXIPROP p;
    ASSERT_TRUE(raw.GETPROPBYINDEX(3, p));
    EXPECT_EQ(p._XCTAG, "0008");
    EXPECT_EQ(p._XCVALUE, "0101");
    EXPECT_TRUE(raw.DELPROP(1));
    EXPECT_EQ(raw.IHOWMANYPROPS(), 2);
    raw.SETUPOBJECT("oxITr");
    EXPECT_EQ(raw.IHOWMANYPROPS(), 0);
}

TEST(OXIOBJECTSETTINGS, ScaleConversions) {
    OXIOBJECTSETTINGS s;
    s.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "100");
    s.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
    // The conversions work from what INITDATA takes out of the properties, so it has to run after
    // they are set.
    s.INITDATA();
    // Lengths are multiplied by scale / 1000: 5000 * 100 / 1000 = 500, and back 5 * 1000 / 100 =
    // 50. Areas use the square: 1000000 * 0.01 = 10000.
    EXPECT_DOUBLE_EQ(s.SYSTEMTOMETRIC(5000), 500);
    EXPECT_DOUBLE_EQ(s.METRICTOSYSTEM(5), 50);
    EXPECT_DOUBLE_EQ(s.SYSTEMTOMETRIC2(1000000), 10000);

    OXIOBJECTSETTINGS noFactor;
    noFactor.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "100");
    noFactor.INITDATA();
    EXPECT_DOUBLE_EQ(noFactor.GETSCALE(), -1);
    // Without a factor the scale is -1 and goes into the same formula: 5000 * -1 / 1000 = -5.
    EXPECT_DOUBLE_EQ(noFactor.SYSTEMTOMETRIC(5000), -5);

    OXIOBJECTSETTINGS zeroScale;
    zeroScale.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "0");
    zeroScale.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
    zeroScale.INITDATA();
    // A scale of zero would be a divisor here; the answer is 0 instead of infinity.
    EXPECT_DOUBLE_EQ(zeroScale.METRICTOSYSTEM(5), 0);
}
