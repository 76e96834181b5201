// The cable record: derived texts, display number and name, the memo forms
// and reading a row of the cable table.
#include <gtest/gtest.h>

#include "cablefixture.h"
#include "cables/oxcmcable.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "symbols/oxslsym.h"

using namespace cables_test;
using tamo::cables::OXCM;
using tamo::cables::OXCMADDCABLE;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMSYMBOL;

namespace {

// Sets only the dimension and the count. With neither engine nor structure tree behind it, the
// record serves for the texts derived from those two values, but not for BUILDNAME, which needs
// the line item.
OXCMCABLE cable(const std::string& dim, int count = 1) {
    OXCMCABLE c;
    c._XCKABELDIM = dim;
    c._XSIANZAHL = static_cast<std::int16_t>(count);
    return c;
}

// Field 1 fills _XCUSER1, and every other number fills _XCUSER2. The conditional yields the member
// itself, so a single assignment serves both.
std::shared_ptr<OXCMSYMBOL> endSymbol(const std::string& user, int field) {
    auto s = std::make_shared<OXCMSYMBOL>();
    s->_XOSLSYM = std::make_shared<tamo::symbols::OXSLSYM>("00101", nullptr);
    (field == 1 ? s->_XOSLSYM->_XCUSER1 : s->_XOSLSYM->_XCUSER2) = user;
    return s;
}

}  // namespace

using CableRecord = CableTest;

// The count shows up in two places: 2 puts "2x" in front of the dimension and gives the suffix
// "/1-2", while 1 leaves both out.
TEST_F(CableRecord, DerivedTexts) {
    EXPECT_EQ(cable("3x1,5", 2).GETDIMENSION(), "2x3x1,5");
    EXPECT_EQ(cable("3x1,5").GETDIMENSION(), "3x1,5");
    EXPECT_EQ(cable("3x1,5", 2).BUILDKNRSUFFIX(), "/1-2");
    EXPECT_EQ(cable("3x1,5", 1).BUILDKNRSUFFIX(), "");

    struct P3 {
        const char* dim;
        bool three;
    };
    // The match takes a small or a capital x and allows a type text in front, so "NYM-J 5X1,5"
    // counts. "5 x 2,5" does not, because of the blanks around the x.
    for (auto c : {P3{"5x2,5", true}, P3{"NYM-J 5X1,5", true}, P3{"3x2,5", false}, P3{"5 x 2,5", false}})
        EXPECT_EQ(cable(c.dim).GET3P(), c.three) << c.dim;

    // "12-2" yields the part ahead of the dash; "500" has no dash and yields an empty text.
    EXPECT_EQ(cable("12-2").GETUSWIRESIZE(), "12");
    EXPECT_EQ(cable("500").GETUSWIRESIZE(), "");

    // The decimal comma must be in force before the sizes are parsed, since "3x1,5" is to give
    // 1.5. The size is the number behind the x and ends at a slash, so "4X95/50" gives 95; "1,5"
    // has no x and gives 0.
    tamo::num::setSeparators(',', 0);
    EXPECT_DOUBLE_EQ(cable("NYM-J 3x1,5").GETCONDUCTORSIZE(), 1.5);
    EXPECT_DOUBLE_EQ(cable("4X95/50").GETCONDUCTORSIZE(), 95);
    EXPECT_DOUBLE_EQ(cable("1,5").GETCONDUCTORSIZE(), 0);

    // The first flag of ASSTRING pads the text to a fixed 76 characters, although "NYY-J 2x3x1,5"
    // itself has only 13. The second flag returns the count alone.
    OXCMADDCABLE add{0, "NYY-J", "3x1,5", 2};
    EXPECT_EQ(add.ASSTRING(), "NYY-J 2x3x1,5");
    EXPECT_EQ(add.ASSTRING(false, true), "2");
    EXPECT_EQ(add.ASSTRING(true).size(), 76u);
    add._XSIANZAHL = 1;
    EXPECT_EQ(add.ASSTRING(), "NYY-J 3x1,5");
}

TEST_F(CableRecord, BuildNameFromTheLineItem) {
    // The name is put together from the description of the line's item in this tree, a dash, the
    // number filled with zeros to three digits and the count suffix: "UV1", "7" and a count of 1
    // give "UV1-007".
    OXCMCABLE c(nullptr, tree(1, {{"01", "UV1"}, {"0101", "L1"}}));
    c._XCLINENR = "01";
    c._XCKNR = "7";
    EXPECT_EQ(c.BUILDNAME(), "UV1-007");
    c._XSIANZAHL = 2;
    EXPECT_EQ(c.BUILDNAME(), "UV1-007/1-2");
    // A number passed in takes the place of the cable's own; with four digits it is neither cut
    // nor padded.
    EXPECT_EQ(c.BUILDNAME("1234"), "UV1-1234/1-2");
    // A fixed name replaces both the line description and the number, but the count suffix is
    // still added.
    c._XCKNAME = "HV-A";
    c._XSIANZAHL = 3;
    EXPECT_EQ(c.BUILDNAME(), "HV-A/1-3");
    // The fixed name "HV-A" is still set here. The line is looked up first, so a line that is not
    // found leaves the name empty in spite of it.
    c._XCLINENR = "09";
    EXPECT_EQ(c.BUILDNAME(), "") << "line not in the structure";
}

TEST_F(CableRecord, BuildNameFromTheStructureTable) {
    tamo::dbf::Table items;
    ASSERT_TRUE(items.create(path("CMSTRUCT.DBF"), {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}}));
    for (const auto& [oz, descr] :
         std::vector<std::pair<std::string, std::string>>{{"00101", "  UV1 "}, {"0010101", "L1"}}) {
        ASSERT_TRUE(items.appendBlank());
        EXPECT_TRUE(items.putString("OZ", oz));
        EXPECT_TRUE(items.putString("DESCR", descr));
    }
    ASSERT_TRUE(items.createIndex(path("CMSTRUCT.NTX"), "OZ"));
    OXCMCABLE c;
    c._XCSYSNR = "001";
    c._XCLINENR = "01";
    c._XCKNR = "7";
    EXPECT_EQ(c.BUILDNAMEBYOBDB(items), "UV1-007") << "description trimmed";
    c._XSIANZAHL = 2;
    EXPECT_EQ(c.BUILDNAMEBYOBDB(items, "1234"), "UV1-1234/1-2");
    c._XCKNAME = "HV-A";
    EXPECT_EQ(c.BUILDNAMEBYOBDB(items), "HV-A/1-2");
    // As with the tree, the failed lookup wins over the fixed name that is still set.
    c._XCSYSNR = "002";
    EXPECT_EQ(c.BUILDNAMEBYOBDB(items), "") << "no row for system and line";
}

TEST_F(CableRecord, NameFromTheCableNumberMacro) {
    auto engine = std::make_shared<OXCM>();
    OXCMCABLE c(engine);
    c._XCKNR = "5";
    struct Case {
        const char* macro;
        const char* from;
        const char* to;
        const char* name;
    };
    // In $U1 and $U2 the first number picks the end (1 from, 2 to), then come start position and
    // length: ($U2,2,2,2) on "ABCDE" gives "BC". $N takes the cable number with the digits to fill
    // up to. An end without a symbol gives "?", and an unknown or unclosed placeholder stays in
    // the name as written.
    for (auto k : {Case{"($U1,1,1,3)-($N,2)", "UV12A", "", "UV1-05"}, Case{"($N,3)", "", "", "005"},
                   Case{"($U2,2,2,2)", "", "ABCDE", "BC"}, Case{"($U2,2,2,2)", "", nullptr, "?"},
                   Case{"K($X,1)", "", "", "K($X,1)"}, Case{"A($N,2", "", "", "A($N,2"}}) {
        engine->_XCCABLENOMACRO = k.macro;
        // The same cable goes through all cases, so SETCNAME must overwrite the name left by the
        // round before.
        c._XOSYMBOLFROM = endSymbol(k.from, 1);
        c._XOSYMBOLTO = k.to ? endSymbol(k.to, 2) : nullptr;
        EXPECT_TRUE(c.SETCNAME());
        EXPECT_EQ(c._XCKNAME, k.name) << k.macro;
    }
}

TEST_F(CableRecord, LineInfoMemo) {
    OXCMCABLE c;
    c._XFLINKEDLENGTH = 12.5;
    c._XFLINKEDCONVAL = 3;
    c._XILINKEDHOWMANY = 2;
    // The memo has one line each for length, value and number, then the addresses separated by
    // semicolons. An address without a value is written as an empty place, "1;;3".
    c._XALINKEDADR = {1.0, std::nullopt, 3.0};
    const std::string memo = c.LINEINFO2MEMO();
    EXPECT_EQ(memo, "12.5\r\n3\r\n2\r\n1;;3\r\n");

    OXCMCABLE back;
    ASSERT_TRUE(back.MEMO2LINEINFO(memo));
    ASSERT_EQ(back._XALINKEDADR.size(), 3u);
    // The empty place comes back as 0, not as a missing value. Writing the record again therefore
    // gives "1;0;3", so reading and writing do not restore the first memo exactly.
    EXPECT_EQ(*back._XALINKEDADR[1], 0.0);
    EXPECT_DOUBLE_EQ(back._XFLINKEDLENGTH, 12.5);
    EXPECT_EQ(back.LINEINFO2MEMO(), "12.5\r\n3\r\n2\r\n1;0;3\r\n");

    EXPECT_FALSE(back.MEMO2LINEINFO("1\r\n2\r\n3\r\n"));
    EXPECT_DOUBLE_EQ(back._XFLINKEDLENGTH, 12.5) << "a three-line memo changes nothing";
}

TEST_F(CableRecord, RowOfTheCableTable) {
    tamo::num::setSeparators(',', 0);
    const std::string file = path("CMDATA.DBF");
    ASSERT_TRUE(tamo::data::CHECKCMDATA(file));
    ASSERT_GE(tamo::data::CHECKDBFSTRUCTURE(file, tamo::data::layouts::cmdataWanted()), 0);
    {
        // The table lives in a block of its own so that the exclusive use has ended before the
        // file is opened again as shared.
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(file, tamo::dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("DWG", "EG"));
        EXPECT_TRUE(t.putString("SYSNR", "001"));
        EXPECT_TRUE(t.putString("LINENR", "01"));
        EXPECT_TRUE(t.putString("KNR", "7"));
        EXPECT_TRUE(t.putString("KABEL_ART", "NYM-J"));
        EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
        EXPECT_TRUE(t.putString("HFROM", "1A2"));
        EXPECT_TRUE(t.putMemo("TR", "5F\r\n60\r\n"));
        EXPECT_TRUE(t.putNumber("MENGE", 12.25));
        EXPECT_TRUE(t.putString("LINKFT", "  010101"));
        EXPECT_TRUE(t.putMemo("LINEINFO", "2,5\r\n1\r\n4\r\n1;;3\r\n"));
        EXPECT_TRUE(t.putNumber("ANZAHL", 0));
        // Each additional cable is a block of type, dimension and count between its two marks. The
        // blanks after "J-Y(St)Y" are there on purpose: reading has to drop them.
        EXPECT_TRUE(t.putMemo("ZUSKAB",
                              "[BEGINCABLE]\r\nJ-Y(St)Y  \r\n2x0,8\r\n2\r\n[END]\r\n"
                              "[BEGINCABLE]\r\nNYM-J\r\n5x2,5\r\n1\r\n[END]\r\n"));
        EXPECT_TRUE(t.commit());
        t.close();
    }
    tamo::dbf::Table t;
    ASSERT_TRUE(t.open(file, tamo::dbf::Share::Shared));
    // READFROMDB takes the row the table stands on, so the position must be set first; that record
    // number ends up in _XIRECNO.
    ASSERT_TRUE(t.goTo(1));
    OXCMCABLE c;
    c.READFROMDB(t);
    EXPECT_EQ(c._XCDWG.size(), 8u) << "as stored, with the column's blanks";
    // Drawing and number keep the blanks of their columns, whereas LINKFT loses its leading ones.
    // Code that compares these fields has to allow for that difference.
    EXPECT_EQ(c._XCKNR, "7   ");
    EXPECT_EQ(c._XATRHANDLES, (std::vector<std::string>{"5F", "60"}));
    EXPECT_DOUBLE_EQ(c._XFLENGTH, 12.25);
    EXPECT_EQ(c._XCLINKFT, "010101");
    EXPECT_EQ(c._XIRECNO, 1);
    EXPECT_EQ(c._XSIANZAHL, 1) << "ANZAHL 0 reads as 1";
    EXPECT_DOUBLE_EQ(c._XFLINKEDLENGTH, 2.5);
    EXPECT_EQ(c._XILINKEDHOWMANY, 4);
    ASSERT_EQ(c._XALINKEDADR.size(), 3u);
    EXPECT_EQ(*c._XALINKEDADR[0], 1);
    EXPECT_EQ(*c._XALINKEDADR[1], 0);
    EXPECT_EQ(*c._XALINKEDADR[2], 3);
    // With the comma set as separator the memo is written as "2,5", so its text depends on the
    // current number format.
    EXPECT_EQ(c.LINEINFO2MEMO(), "2,5\r\n1\r\n4\r\n1;0;3\r\n");
    EXPECT_EQ(c.BUILDLEITUNGIDSTRING().size(), 27u);

    ASSERT_EQ(c._XAADDCABLE.size(), 2u);
    EXPECT_EQ(c._XAADDCABLE[0]._XCKABELART, "J-Y(St)Y");
    EXPECT_EQ(c._XAADDCABLE[0].GETDIMENSION(), "2x2x0,8");
    EXPECT_EQ(c._XAADDCABLE[1]._XSIANZAHL, 1);
    // Writing the additional cables to a memo and reading them into an empty record must give the
    // same memo again.
    OXCMCABLE again;
    again.MEMO2ADDCABLE(c.ADDCABLE2MEMO());
    ASSERT_EQ(again._XAADDCABLE.size(), 2u);
    EXPECT_EQ(again.ADDCABLE2MEMO(), c.ADDCABLE2MEMO());
    EXPECT_EQ(again.ADDCABLE2STRING(), "J-Y(St)Y 2x2x0,8\r\nNYM-J 5x2,5\r\n");

    // Equality ignores the system number; clone leaves the identity alone.
    OXCMCABLE read2;
    read2.READFROMDB(t);
    // Both records come from the same row, so the system number is the only difference between
    // them.
    read2._XCSYSNR = "999";
    EXPECT_TRUE(read2.ISEQUALTO(c));
    OXCMCABLE target;
    // Number and record number are given values unlike those of the source, so a CLONE that copied
    // them would show.
    target._XCKNR = "9";
    target._XIRECNO = 4;
    // The links of both ends go with the copy, each into its own field.
    c._XCLINKFF = "0101FF";
    c._XCLINKFT = "0101FT";
    c._XCLINKTF = "0101TF";
    c._XCLINKTT = "0101TT";
    target.CLONE(c);
    EXPECT_EQ(target._XCKNR, "9");
    EXPECT_EQ(target._XIRECNO, 4);
    EXPECT_EQ(target._XCKABELDIM, c._XCKABELDIM);
    EXPECT_EQ(target._XAADDCABLE.size(), 2u);
    // Four different values joined in a fixed order reveal two links that were swapped, which
    // checking for filled fields would miss.
    EXPECT_EQ(target._XCLINKFF + "|" + target._XCLINKFT + "|" + target._XCLINKTF + "|" + target._XCLINKTT,
              "0101FF|0101FT|0101TF|0101TT");
}
