// The program's own interchange file: the version-3.1 request for one room
// and the luminaires of an answer written by the interchange library.
#include <gtest/gtest.h>

#include <cmath>

#include "app/values/oyinifile.h"
#include "lighting/lxi.h"
#include "lighting/tests/exchangefixture.h"

namespace exchange_test {

using lighting::LXI;
using lighting::OUTLINE;

// Checks LXI, which writes the request for a single room and reads an answer back into luminaire
// records in _XALUM. WRITEFILE takes the outline, the drawing objects and the two offsets, and its
// tests open a drawing first; READFILE works without one. Requests are compared with a golden file
// or read back entry by entry. Answers come from a fixture file or from short texts, and reading
// the same fixture with and without the converter flag shows how the two modes differ in shape and
// size.
class LxiFileTest : public ExchangeTest {
protected:
    // A room of 6 x 5 m after the shift, its luminaires in millimetres.
    OXIDATAIPC roomObjects() {
        OXIDATAIPC objects;
        objects.ADDOBJECT(luminaireSymbol("2500,1500,2800", "0", "PANEL"));
        // A route stands between the luminaires so that the list also holds an object of another
        // kind. The last symbol has an empty type name and a negative angle.
        objects.ADDOBJECT(route("1000,1000,3000"));
        objects.ADDOBJECT(luminaireSymbol("4000,3250.5,2800", "45", "PANEL"));
        objects.ADDOBJECT(luminaireSymbol("1000,4000,1800", "-90", ""));
        return objects;
    }
    std::string answer() const { return std::string(TAMO_FIXTURES_DIR) + "/answer_lxiapi.lxi"; }
};

TEST_F(LxiFileTest, RequestMatchesTheGoldenFile) {
    openDrawing("0.3");
    const OUTLINE outline = {{0, 0}, {6, 0}, {6, 5.004}, {2.255, 5}};
    LXI lxi;
    ASSERT_TRUE(lxi.WRITEFILE(path("room.lxi"), "Buero 1", outline, 2.75, roomObjects(), 1, 0.5));
    // The whole text is compared, so the order of entries, the number format and the line ends
    // count too.
    EXPECT_EQ(readText(path("room.lxi")), readText(std::string(TAMO_FIXTURES_DIR) + "/request31.lxi"));
}

TEST_F(LxiFileTest, OutlineIsClosedOnlyWhenItsEndsLieApart) {
    openDrawing("0");
    struct Case {
        std::array<double, 2> last;
        int points;
    };
    // Last points 0.005 off in both directions or equal to the first count as closed and leave
    // four points; one 0.0101 away gets a fifth.
    for (const Case& c : {Case{{0.005, 0.005}, 4}, Case{{0, 0.0101}, 5}, Case{{0, 0}, 4}}) {
        SCOPED_TRACE(c.points);
        LXI lxi;
        const std::string file = path("closed.lxi");
        ASSERT_TRUE(lxi.WRITEFILE(file, "R", {{0, 0}, {4, 0}, {4, 3}, c.last}, 3, OXIDATAIPC(), 0, 0));
        app::OYINIFILE ini(file);
        EXPECT_EQ(ini.GETINTVALUE("ROOM", "POINTS"), c.points);
        // The added point repeats the first one, not the last one given. POINT5 has to be absent
        // in the other cases, so that the count and the entries agree.
        EXPECT_EQ(ini.GETSTRINGVALUE("ROOM", "POINT5", "none"), c.points == 5 ? "0.00,0.00,0" : "none");
        // Read as text, so that a written 0 is told from a missing entry: an empty room still
        // states both counts.
        EXPECT_EQ(ini.GETSTRINGVALUE("ROOM", "Lums"), "0");
        EXPECT_EQ(ini.GETSTRINGVALUE("ROOM", "LumTypes"), "0");
    }
}

TEST_F(LxiFileTest, ARewriteStartsFromAnEmptyFile) {
    openDrawing("0");
    const std::string file = path("again.lxi");
    // Setting entries in an existing ini file would leave this one standing, and a later reader
    // could take it for part of the new request.
    writeText(file, "[ROOM]\r\nLum7ID=OLD\r\n");
    LXI lxi;
    ASSERT_TRUE(lxi.WRITEFILE(file, "R", {{0, 0}, {1, 0}, {1, 1}}, 3, OXIDATAIPC(), 0, 0));
    EXPECT_EQ(app::OYINIFILE(file).GETSTRINGVALUE("ROOM", "Lum7ID", "gone"), "gone");
}

TEST_F(LxiFileTest, AnswerOfTheLibraryComesBackAsLuminaires) {
    LXI lxi;
    ASSERT_TRUE(lxi.READFILE(answer(), 1, 0.5));
    ASSERT_EQ(lxi._XALUM.size(), 3u);  // the luminaire of an unknown type is left out
    const auto& panel = *lxi._XALUM[0];
    EXPECT_EQ(panel._XCLUM, "PANEL");
    EXPECT_DOUBLE_EQ(panel._XOPOINT.X(), 2.5);
    EXPECT_DOUBLE_EQ(panel._XOPOINT.Y(), 2.0);
    EXPECT_DOUBLE_EQ(panel._XOPOINT.Z(), 2.8);
    EXPECT_DOUBLE_EQ(panel._XFROTATION, 0);
    EXPECT_EQ(panel._XISHAPE, 0);
    EXPECT_DOUBLE_EQ(panel._XFLENGTH, 1.2);
    EXPECT_DOUBLE_EQ(panel._XFWIDTH, 0.6);
    EXPECT_DOUBLE_EQ(panel._XFDEPTH, 0.08);
    EXPECT_EQ(panel._XCLENGTH, "1.20");
    EXPECT_EQ(panel._XCWIDTH, "0.60");
    EXPECT_EQ(panel._XCMAN, "Lumen");
    EXPECT_EQ(panel._XCORDERNR, "P-612");
    EXPECT_EQ(panel._XCNAME, "Panel 600");
    EXPECT_DOUBLE_EQ(panel._XFLOAD, 36);
    EXPECT_EQ(panel._XCDESCR, "Panel 600 1.20x0.60");
    EXPECT_EQ(panel._XCLONGDESCR, panel._XCDESCR);

    const auto& down = *lxi._XALUM[1];
    EXPECT_EQ(down._XCLUM, "DOWN");
    EXPECT_DOUBLE_EQ(down._XOPOINT.X(), 0.25);
    EXPECT_DOUBLE_EQ(down._XOPOINT.Y(), 1.0);
    EXPECT_DOUBLE_EQ(down._XFROTATION, 45);
    EXPECT_EQ(down._XISHAPE, 1);
    EXPECT_DOUBLE_EQ(down._XFLENGTH, 0.25);
    // The round luminaire has only a diameter: 0.25 becomes the length and fills in for the width
    // of 0. The description is built from the texts and therefore still says 0.25x0.00.
    EXPECT_DOUBLE_EQ(down._XFWIDTH, 0.25);  // a width of 0 takes the length ...
    EXPECT_EQ(down._XCWIDTH, "0.00");       // ... the text stays as read
    EXPECT_EQ(down._XCMAN, "<ohne>");
    EXPECT_EQ(down._XCDESCR, "Downlight 0.25x0.00");

    EXPECT_EQ(lxi._XALUM[2]->_XCLUM, "PANEL");
    EXPECT_DOUBLE_EQ(lxi._XALUM[2]->_XFROTATION, 90);
}

TEST_F(LxiFileTest, ConverterAnswerIsRectangularAndScaledOutsideTheUsEdition) {
    struct Case {
        bool us;
        double divisor;
    };
    for (const Case& c : {Case{false, 2.54}, Case{true, 1}}) {
        SCOPED_TRACE(c.us);
        setup_->_XLUS = c.us;
        LXI lxi;
        // The last argument marks an answer of the converter. The shape is then 0 even for the
        // type that is round in the other mode, and the sizes are divided by 2.54 outside the US
        // edition.
        ASSERT_TRUE(lxi.READFILE(answer(), 0, 0, true));
        ASSERT_EQ(lxi._XALUM.size(), 3u);
        const auto& down = *lxi._XALUM[1];
        EXPECT_EQ(down._XISHAPE, 0);
        // Dimension 1 is now the width and dimension 2 the length. The length of 0 stays 0 here
        // and is not filled from the width; the texts again stay undivided.
        EXPECT_DOUBLE_EQ(down._XFLENGTH, 0 / c.divisor);  // dimension 2
        EXPECT_DOUBLE_EQ(down._XFWIDTH, 0.25 / c.divisor);
        EXPECT_DOUBLE_EQ(down._XFDEPTH, 0.1 / c.divisor);
        EXPECT_EQ(down._XCLENGTH, "0.00");
        EXPECT_EQ(down._XCWIDTH, "0.25");
        EXPECT_DOUBLE_EQ(lxi._XALUM[0]->_XFLENGTH, 1.2 / c.divisor);
    }
}

TEST_F(LxiFileTest, DescriptionFollowsTheTextFormat) {
    // The format has to be in the master folder before READFILE runs, as the descriptions are made
    // while reading. For the first luminaire ($M0) gives Lumen, ($P0) Panel 600, ($L0) LED 36W and
    // ($D0) 1.20x0.60; other characters are kept as they are.
    writeText(master() + "/LXI.INI", "[IMPORT]\r\nTEXTFORMAT=($M0): ($P0), ($L0) ($D0)\r\n");
    LXI lxi;
    ASSERT_TRUE(lxi.READFILE(answer(), 0, 0));
    ASSERT_EQ(lxi._XALUM.size(), 3u);
    EXPECT_EQ(lxi._XALUM[0]->_XCDESCR, "Lumen: Panel 600, LED 36W 1.20x0.60");
    EXPECT_EQ(lxi._XALUM[1]->_XCLONGDESCR, "<ohne>: Downlight, LED 18W 0.25x0.00");
}

// Types count from 1: a luminaire without a type id matches none of them.
TEST_F(LxiFileTest, LuminaireWithoutTypeIdIsLeftOut) {
    const std::string file = path("untyped.lxi");
    writeText(file,
              "[ROOM]\r\nLumTypes=1\r\nLumType1ID=PANEL\r\nLumType1Dimension1=0.6\r\nLums=2\r\n"
              "Lum1ID=PANEL\r\nLum1Coordinate=1,1,2.8\r\nLum2ID=\r\nLum2Coordinate=2,2,2.8\r\n");
    LXI lxi;
    ASSERT_TRUE(lxi.READFILE(file, 0, 0));
    // Lums says 2, but the second ID is empty. That luminaire is dropped and the read still
    // succeeds.
    ASSERT_EQ(lxi._XALUM.size(), 1u);
    EXPECT_EQ(lxi._XALUM[0]->_XCLUM, "PANEL");
}

TEST_F(LxiFileTest, MissingAnswerGivesNoLuminaires) {
    LXI lxi;
    // This old record shows that READFILE empties the list even when there is no file, and that a
    // missing answer is not an error.
    lxi._XALUM.push_back(std::make_shared<lighting::DIALUXSYM>());
    EXPECT_TRUE(lxi.READFILE(path("none.lxi"), 0, 0));
    EXPECT_TRUE(lxi._XALUM.empty());
}

}  // namespace exchange_test
