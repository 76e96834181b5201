// Luminaire types of an interchange answer and their photometric files.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/values/oyinifile.h"
#include "lighting/lxilumtype.h"
#include "lighting/tests/exchangefixture.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

namespace exchange_test {

using lighting::LXILUMTYPE;

// Covers the two steps by which LXILUMTYPE gets its data: READFROMFILE takes the entries of one
// numbered type from an answer, and GETLUXOMADETAILS follows _XCIESFILE to the photometric file.
// The second step keeps a copy of that file in the IES folder, takes sizes and texts from it, and
// falls back to a cube of size 1 when the file gives none. SetUp creates the IES folder, and
// keptFiles shows what was copied into it. The tests of the second step fill the fields directly
// and need no answer file.
class LumTypeTest : public ExchangeTest {
protected:
    std::string iesFolder() const { return master() + "/IES"; }
    void SetUp() override {
        ExchangeTest::SetUp();
        xfs::create_directories(iesFolder());
    }
    std::vector<std::string> keptFiles() const {
        std::vector<std::string> out;
        for (const auto& e : xfs::directory_iterator(iesFolder())) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(LumTypeTest, ReadsTypeWithPolylinesAndAbsentKeys) {
    const std::string file = path("answer.lxi");
    writeText(file,
              "[ROOM2]\r\nLumType3ID=PANEL\r\nLumType3Manufacturer=Lumen\r\nLumType3GeomType=1\r\n"
              "LumType3Dimension1=0.6\r\nLumType3Load=36\r\nLumType3IESFile=C:\\Photo\\P600.ies\r\n"
              "LumType3PolyLines=2\r\nLumType3Poly_1_Points=2\r\nLumType3Poly_1_1=0,0,0\r\n"
              "LumType3Poly_1_2=0.6,0,0.1\r\nLumType3Poly_2_Points=1\r\n");
    app::OYINIFILE ini(file);
    LXILUMTYPE t;
    // The second polyline counts a point it lacks: it ends there, with a message naming file and entry.
    gui::test::reset();
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    // The number 3 and the section ROOM2 together select the entries. The message names them in
    // upper case although the file writes them in mixed case, so lookup does not depend on case.
    ASSERT_TRUE(t.READFROMFILE(ini, 3, "ROOM2"));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(file + ": [ROOM2] LUMTYPE3POLY_2_1"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    EXPECT_EQ(t._XCTAG, "PANEL");
    EXPECT_EQ(t._XCMANUFACTURER, "Lumen");
    // Entries absent from the answer give an empty text, or 0 for a number, and do not make the
    // read fail.
    EXPECT_EQ(t._XCPRODUCTCODE, "");
    EXPECT_EQ(t._XIGEOMTYPE, 1);
    EXPECT_DOUBLE_EQ(t._XFDIMENSION1, 0.6);
    EXPECT_DOUBLE_EQ(t._XFDIMENSION2, 0);
    EXPECT_DOUBLE_EQ(t._XFLOAD, 36);
    EXPECT_EQ(t._XCIESFILE, "C:\\Photo\\P600.ies");
    // The points stay as text. The polyline without its point is kept as an empty one, so the
    // number of polylines still matches PolyLines.
    EXPECT_EQ(t._XAPOLY, (std::vector<std::vector<std::string>>{{"0,0,0", "0.6,0,0.1"}, {}}));
}

// The photometric part of an IES file: the TILT line and the line of ten numbers.
const char* kTiltNone = "TILT=NONE\r\n";
// The keyword lines have to stand before the TILT line and the ten numbers after it; body may be
// empty.
std::string ies(const std::string& body, const std::string& photometric) {
    return "IESNA:LM-63-2002\r\n" + body + kTiltNone + photometric + "\r\n0 5 10\r\n";
}

// One photometric file and what is expected of it. The polylines belong to the type and not to the
// file, and matter where the file gives a height of 0.
struct IesCase {
    const char* name;
    std::optional<std::string> file;  // none: the file does not exist
    std::vector<std::vector<std::string>> polys;
    int geom;
    double d1, d2, d3;
    const char* product;
    const char* lamp;
};

TEST_F(LumTypeTest, PhotometricDetails) {
    // The last three of the ten numbers are width, length and height. A negative width means
    // round: -0.5 0 0.1 gives shape 1 with 0.5 for both plan sizes. A height of 0 is replaced by
    // the greatest third coordinate of the polylines, 0.12 out of 0.05, 0.12 and 0.08, or by 0.5
    // without polylines; a height of -0.08 counts as 0.08. No IESNA header, nine numbers or a
    // width of 0 give the cube of size 1.
    const std::vector<IesCase> cases = {
        {"round", ies("", "1 1000 1 37 1 1 2 -0.5 0 0.1"), {}, 1, 0.5, 0.5, 0.1, "as read", "as read"},
        {"height from polylines",
         ies("", "1 1000 1 37 1 1 2 0.6 1.2 0"),
         {{"0,0,0.05", "0.6,0,0.12"}, {"0,1,0.08"}},
         0,
         0.6,
         1.2,
         0.12,
         "as read",
         "as read"},
        {"height without polylines",
         ies("", "1 1000 1 37 1 1 2 0.6 1.2 0"),
         {},
         0,
         0.6,
         1.2,
         0.5,
         "as read",
         "as read"},
        {"texts",
         ies("[TEST] 42\r\n[LUMINAIRE] Panel 600\r\n[MORE] white\r\n[MORE]  opal \r\n[LAMP] LED\r\n[MORE] 4000 K\r\n",
             "1 1000 1 37 1 1 2 0.6 1.2 -0.08"),
         {},
         0,
         0.6,
         1.2,
         0.08,
         "Panel 600\\nwhite\\nopal\\n",
         "LED\\n4000 K"},
        {"not an IES file",
         "Photometry\r\n[LUMINAIRE] Panel\r\nTILT=NONE\r\n1 1000 1 37 1 1 2 0.6 1.2 0.1\r\n",
         {},
         0,
         1,
         1,
         1,
         "as read",
         "as read"},
        {"lower case and leading blanks",
         "iesna91\r\n  [luminaire]  Spot\r\n  [LaMp] halogen\r\n   tilt = none\r\n  1 1000 1 37 1 1 2 -0.2 0 0.15\r\n",
         {},
         1,
         0.2,
         0.2,
         0.15,
         "Spot\\n",
         "halogen"},
        {"tilt data",
         "IESNA:LM-63-1995\r\nTILT=INCLUDE\r\n1\r\n2\r\n0 90\r\n1 1\r\n1 1000 1 37 1 1 2 0.3 0.3 0.05\r\n",
         {},
         0,
         0.3,
         0.3,
         0.05,
         "as read",
         "as read"},
        {"only a photometric line, no header, no tilt",
         "1 1000 1 37 1 1 2 0.6 1.2 0.1\r\n",
         {},
         0,
         1,
         1,
         1,
         "as read",
         "as read"},
        {"nine parts", ies("", "1 1000 1 37 1 1 2 0.6 1.2"), {}, 0, 1, 1, 1, "as read", "as read"},
        {"width 0", ies("", "1 1000 1 37 1 1 2 0 1.2 0.1"), {}, 0, 1, 1, 1, "as read", "as read"},
        {"missing file", std::nullopt, {}, 0, 1, 1, 1, "as read", "as read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = path("photo/P600.ies");
        // The source of the previous case has to go, or the case without a file would find it.
        xfs::remove(source);
        if (c.file) writeText(source, *c.file);
        LXILUMTYPE t;
        t._XCIESFILE = source;
        // This text marks a field that was left alone. Where the file has its own texts, [MORE]
        // lines continue the keyword before them, joined by a backslash and an n as two
        // characters; the product text also ends with that pair, the lamp text does not.
        t._XCPRODUCTDESCR = t._XCLAMPDESCR = "as read";
        // No case expects 7, so a size that was not set anew would be noticed.
        t._XFDIMENSION1 = 7;
        t._XAPOLY = c.polys;
        // Returns true even for a missing or unreadable photometric file; the default sizes are
        // the only sign of it.
        ASSERT_TRUE(t.GETLUXOMADETAILS());
        // The ID comes from the file name alone and is set even when the file does not exist.
        EXPECT_EQ(t._XCID, "P600");
        EXPECT_EQ(t._XIGEOMTYPE, c.geom);
        EXPECT_DOUBLE_EQ(t._XFDIMENSION1, c.d1);
        EXPECT_DOUBLE_EQ(t._XFDIMENSION2, c.d2);
        EXPECT_DOUBLE_EQ(t._XFDIMENSION3, c.d3);
        EXPECT_EQ(t._XCPRODUCTDESCR, c.product);
        EXPECT_EQ(t._XCLAMPDESCR, c.lamp);
        // A file that exists is copied even if its content turns out not to be photometry. The
        // copy gets the extension in upper case.
        EXPECT_EQ(xfs::exists(iesFolder() + "/P600.IES"), c.file.has_value());
        xfs::remove(iesFolder() + "/P600.IES");
    }
}

TEST_F(LumTypeTest, PhotometricFileIsKeptUnderItsBaseName) {
    const std::string text = ies("[LUMINAIRE] Panel\r\n", "1 1000 1 37 1 1 2 0.6 1.2 0.1");
    writeText(path("photo/Panel 600.ies"), text);
    writeText(iesFolder() + "/Panel 600.IES", "an older copy");
    LXILUMTYPE t;
    // The name mixes both kinds of separator, as a Windows path in an answer would; the file still
    // has to be found on this platform.
    t._XCIESFILE = dir_.string() + "\\photo\\Panel 600.ies";
    ASSERT_TRUE(t.GETLUXOMADETAILS());
    EXPECT_EQ(t._XCID, "Panel 600");
    EXPECT_EQ(t._XCPRODUCTDESCR, "Panel\\n");
    // The older copy is replaced and no second file appears beside it.
    EXPECT_EQ(keptFiles(), std::vector<std::string>{"Panel 600.IES"});
    EXPECT_EQ(readText(iesFolder() + "/Panel 600.IES"), text);
}

TEST_F(LumTypeTest, ManagedWorkspaceKeepsPhotometryInItsOwnFolder) {
    writeText(path("ws.ini"), "[VAULTKEEPER]\r\nMVLT_DETAILED_CFG=1\r\nMVLT_MWS_IES=" + path("wsies") + "\r\n");
    app::OXDSETUP ws(path("ws.ini"));
    // The workspace setup is a setting of the whole process and points to a local object, so it
    // has to be taken back before ws goes out of scope.
    app::setWorkspaceSetup(&ws);
    xfs::create_directories(path("wsies"));
    writeText(path("photo/D.ies"), ies("", "1 1000 1 37 1 1 2 -0.2 0 0.1"));
    LXILUMTYPE t;
    t._XCIESFILE = path("photo/D.ies");
    ASSERT_TRUE(t.GETLUXOMADETAILS());
    app::setWorkspaceSetup(nullptr);
    EXPECT_TRUE(xfs::exists(path("wsies/D.IES")));
    // The workspace folder takes the place of the usual one; the file is not kept in both.
    EXPECT_TRUE(keptFiles().empty());
}

// A name from the answer that does not end in a plain file name could point
// out of the IES folder: nothing is copied and the default geometry is used.
TEST_F(LumTypeTest, UnsafePhotometricNameIsRefused) {
    // The photometric file really exists, so the default sizes below come from the refused name
    // and not from a missing source.
    writeText(path("photo/P600.ies"), ies("[LUMINAIRE] Panel\r\n", "1 1000 1 37 1 1 2 -0.5 0 0.1"));
    const std::string photo = path("photo");
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), photo + "/..", photo + "\\..",
                                    photo + "/P600.ies/.", std::string("IES\\")}) {
        SCOPED_TRACE(name);
        LXILUMTYPE t;
        t._XCIESFILE = name;
        t._XCPRODUCTDESCR = "as read";
        ASSERT_TRUE(t.GETLUXOMADETAILS());
        // An empty ID marks the refusal. With a plain name the ID would be set even if the file
        // were missing.
        EXPECT_EQ(t._XCID, "");
        EXPECT_EQ(t._XIGEOMTYPE, 0);
        EXPECT_DOUBLE_EQ(t._XFDIMENSION1, 1);
        EXPECT_DOUBLE_EQ(t._XFDIMENSION3, 1);
        EXPECT_EQ(t._XCPRODUCTDESCR, "as read");
        EXPECT_TRUE(keptFiles().empty());
    }
    // Folders of either kind in front of a plain name are dropped.
    for (const std::string& name : {photo + "/../photo\\sub/../P600.ies", std::string("..\\..\\P600.ies")}) {
        SCOPED_TRACE(name);
        // Only the part after the last slash or backslash counts, and its extension is dropped.
        // The ".." parts in front therefore have no effect on where the copy is kept.
        EXPECT_EQ(lighting::iesKeepName(name), "P600");
    }
}

}  // namespace exchange_test
