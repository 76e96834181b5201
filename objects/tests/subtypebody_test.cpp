/*
 * Converts a subtype's body between its semicolon-separated text and SUBTYPEBODY, and derives from
 * it which inputs a form opens. READBODYTEXT and BODYTEXT are the two directions, BODYENABLINGFOR
 * needs just the type and the symbol flag, and SUBTYPEDATATEXT puts the body text behind the
 * attribute pairs. The type code in the first field decides how the remaining fields are read, and
 * text that does not fit falls back to default values.
 */
#include "objects/subtypebody.h"

#include <gtest/gtest.h>

namespace tamo::objects {
namespace {

// Sizes are written with three decimals and the last field is fromSymbol as 0 or 1, so text
// already in this form comes back unchanged.
TEST(SubTypeBody, CuboidOpensWithItsFieldsAndWritesTheSameText) {
    const std::string text = "CU;1.200;0.600;2.000;2;0.000;0.000;0";
    auto body = READBODYTEXT(text, true);
    EXPECT_EQ(body.type, "CU");
    EXPECT_DOUBLE_EQ(body.x, 1.2);
    EXPECT_DOUBLE_EQ(body.y, 0.6);
    EXPECT_DOUBLE_EQ(body.z, 2.0);
    EXPECT_EQ(body.area, 2);
    EXPECT_FALSE(body.fromSymbol);
    auto e = BODYENABLINGFOR(body.type, body.fromSymbol);
    EXPECT_TRUE(e.size[0] && e.size[1] && e.size[2] && e.insMode && e.boundingBox);
    EXPECT_FALSE(e.symbolButton);
    EXPECT_EQ(e.caption[0], "X [m]:");
    EXPECT_EQ(BODYTEXT(body), text);
}

// With fromSymbol set, X and Y are closed, and Z, insertion mode and bounding box stay open. A
// cylinder has its diameter in X, hence the caption "2r" and the closed Y.
TEST(SubTypeBody, EnablingByType) {
    struct Case {
        const char* type;
        bool fromSymbol;
        bool x, y, z, ins, box, sym;
        const char* captionX;
    };
    for (const Case& c :
         {Case{"LI", false, 0, 0, 0, 0, 0, 0, "X [m]:"}, Case{"NO", false, 0, 0, 0, 0, 0, 0, "X [m]:"},
          Case{"SY", false, 0, 0, 0, 0, 0, 1, "X [m]:"}, Case{"CU", true, 0, 0, 1, 1, 1, 0, "X [m]:"},
          Case{"CY", false, 1, 0, 1, 1, 1, 0, "2r [m]:"}, Case{"TU", true, 0, 0, 1, 1, 1, 0, "2r [m]:"}}) {
        SCOPED_TRACE(std::string(c.type) + (c.fromSymbol ? " from symbol" : ""));
        auto e = BODYENABLINGFOR(c.type, c.fromSymbol);
        EXPECT_EQ(e.size[0], c.x);
        EXPECT_EQ(e.size[1], c.y);
        EXPECT_EQ(e.size[2], c.z);
        EXPECT_EQ(e.insMode, c.ins);
        EXPECT_EQ(e.boundingBox, c.box);
        EXPECT_EQ(e.symbolButton, c.sym);
        EXPECT_EQ(e.caption[0], c.captionX);
    }
}

TEST(SubTypeBody, MissingAndEmptyPairsAndOtherTypes) {
    // For an empty text the second argument decides: false, no such pair, gives LI, and true, a
    // pair without content, gives NO.
    EXPECT_EQ(READBODYTEXT("", false).type, "LI");
    EXPECT_EQ(READBODYTEXT("", true).type, "NO");
    auto sym = READBODYTEXT("SY;0010203", true);
    EXPECT_EQ(sym.symbolOz, "0010203");
    EXPECT_EQ(BODYTEXT(sym), "SY;0010203");
    SUBTYPEBODY cyl;
    cyl.type = "CY";
    cyl.x = 0.5;
    cyl.y = 3;  // not part of a cylinder
    cyl.z = 1;
    cyl.fromSymbol = true;
    // The unused Y becomes a bare 0 but keeps its place, so the fields behind it do not shift.
    EXPECT_EQ(BODYTEXT(cyl), "CY;0.500;0;1.000;0;0.000;0.000;1");
}

TEST(SubTypeBody, DataTextEndsWithSetAndBody) {
    auto body = READBODYTEXT("CU;1.200;0.600;2.000;2;0.000;0.000;0", true);
    // Each pair takes two consecutive tags, name then value, and an empty value still uses its
    // tag. Two attributes fill 3001 to 3004, so the set follows at 3005 and the body at 3007.
    EXPECT_EQ(SUBTYPEDATATEXT({{"HERSTELLER", "Muster"}, {"TYP", ""}}, "SCHRANK", body),
              "3001|HERSTELLER\r\n3002|Muster\r\n3003|TYP\r\n3004|\r\n"
              "3005|INT_UDASET\r\n3006|SCHRANK\r\n3007|INT_VIS\r\n3008|CU;1.200;0.600;2.000;2;0.000;0.000;0\r\n");
    // No set chosen: only the two closing pairs.
    EXPECT_EQ(SUBTYPEDATATEXT({}, "", READBODYTEXT("", false)),
              "3001|INT_UDASET\r\n3002|\r\n3003|INT_VIS\r\n3004|LI\r\n");
}

}  // namespace
}  // namespace tamo::objects

namespace tamo::objects {
namespace {

// Sized bodies are read from eight fields and SY from two. With four or nine fields a sized body
// keeps its type but its X stays 0, and SY with a third field loses its symbol. The unknown type
// RE becomes NO.
TEST(SubTypeBody, FieldCountsAndUnknownTypes) {
    struct Case {
        const char* text;
        const char* type;
        double x;
        const char* symbol;
    };
    for (const Case& c :
         {Case{"CU;1.000;2.000;3.000;1;0;0;0", "CU", 1.0, ""}, Case{"CU;1.000;2.000;3.000", "CU", 0.0, ""},
          Case{"TU;1;0;2;3;0;0;0;9", "TU", 0.0, ""}, Case{"SY;0010203", "SY", 0.0, "0010203"},
          Case{"SY;0010203;x", "SY", 0.0, ""}, Case{"RE;1;1;1;1;0;0;0", "NO", 0.0, ""}, Case{"LI", "LI", 0.0, ""}}) {
        SCOPED_TRACE(c.text);
        const auto body = READBODYTEXT(c.text, true);
        EXPECT_EQ(body.type, c.type);
        EXPECT_DOUBLE_EQ(body.x, c.x);
        EXPECT_EQ(body.symbolOz, c.symbol);
    }
}

}  // namespace
}  // namespace tamo::objects
