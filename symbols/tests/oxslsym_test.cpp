// One symbol: file paths, moving to another group with its 3D position
// entry and, across libraries, its files; the last used type.
#include "symbols/tests/symfixture.h"

#include "app/values/oyinifile.h"

using namespace tamo;
using namespace tamo::symbols;
using namespace tamo::symbols::testing;

namespace {
class Symbol : public SymbolTest {
protected:
    // The OZ splits into library 002, group 0020101 and number 0007. No table is read in these
    // tests, so the cell name has to be set by hand.
    OXSLSYM lamp(std::string oz = "00201010007") {
        OXSLSYM s(oz, mask_);
        s._XCDWG = "LAMP1";
        return s;
    }
    // Each library has its own INI in the master folder, and its sections are the OZ without the
    // three library digits: 00201010007 has section 01010007 in OXSL002.INI.
    app::OYINIFILE ini(const std::string& lib) { return app::OYINIFILE(settings_.master + "/OXSL" + lib + ".INI"); }
};
}  // namespace

TEST_F(Symbol, FilePaths) {
    auto s = lamp();
    const std::string dir = settings_.symbols + "/002/LAMP1";
    EXPECT_EQ(s.CDWGNAME(), dir);
    EXPECT_EQ(s.CDWGFILE(), dir + ".DWG");
    EXPECT_EQ(s.CSLDFILE(), dir + ".SLD");
    EXPECT_EQ(s.CBMPFILE(), dir + ".BMP");
    EXPECT_EQ(s.CBMP35FILE(), dir + "_35.BMP");
    EXPECT_EQ(s.CBMP40FILE(), dir + "_40.BMP");
    EXPECT_EQ(s.CBMP35NAME(), "LAMP1_35.BMP");
    // The symbol is not built again after this change, so the paths must be worked out at each
    // call. The managed folder has no subfolder per library.
    settings_.managed = folder_.file("MWS");
    EXPECT_EQ(s.CSLDFILE(), folder_.file("MWS") + "/LAMP1.SLD");
    EXPECT_EQ(s.CDWGFILE(), folder_.file("MWS") + "/LAMP1.DWG");
}

TEST_F(Symbol, ChangeGroupWithinTheLibraryCopiesThePositionEntry) {
    auto i2 = ini("002");
    i2.SETSTRINGVALUE("01010007", "3DOffset_Angle", "90");
    i2.SETSTRINGVALUE("01010007", "3DOffset_Distance", "0.5");
    i2.SETSTRINGVALUE("01010007", "3DOffset_SizeX", "1");
    auto s = lamp();
    s.CHANGEGROUP("0020102");
    EXPECT_EQ(s._XCOZ, "00201020007");
    EXPECT_EQ(s._XCGROUPOZ, "0020102");
    EXPECT_EQ(s._XCLIB, "002");
    // The source section never had this key, so the move itself must write the "1".
    EXPECT_EQ(i2.GETSTRINGVALUE("01020007", "3DOffset_Enable"), "1");
    EXPECT_EQ(i2.GETSTRINGVALUE("01020007", "3DOffset_Angle"), "90");
    EXPECT_EQ(i2.GETSTRINGVALUE("01020007", "3DOffset_Distance"), "0.5");
    EXPECT_EQ(i2.GETSTRINGVALUE("01020007", "3DOffset_SizeY", "missing"), "");  // written empty
    EXPECT_EQ(i2.GETSTRINGVALUE("01010007", "3DOffset_Angle"), "90");           // the old one stays
}

TEST_F(Symbol, ChangeGroupAcrossLibrariesCopiesTheFilesOnly) {
    ini("002").SETSTRINGVALUE("01010007", "3DOffset_Angle", "90");
    // All seven files exist at the start, so the two missing from 003 afterwards were left out by
    // the copy, not absent from the source.
    for (const char* e : {".DWG", ".SLD", "_16.BMP", "_32.BMP", "_40.BMP", ".BMP", "_35.BMP"})
        touch("002", std::string("LAMP1") + e);
    auto s = lamp();
    s.CHANGEGROUP("0030101");
    EXPECT_EQ(s._XCOZ, "00301010007");
    EXPECT_EQ(s._XCLIB, "003");
    for (const char* e : {".DWG", ".SLD", "_16.BMP", "_32.BMP", "_40.BMP"}) {
        EXPECT_TRUE(exists("003", std::string("LAMP1") + e)) << e;
        EXPECT_TRUE(exists("002", std::string("LAMP1") + e)) << e;  // the old files stay
    }
    EXPECT_FALSE(exists("003", "LAMP1.BMP"));
    EXPECT_FALSE(exists("003", "LAMP1_35.BMP"));
    // Only the new library's file is read: the 002 entry is not carried over.
    EXPECT_EQ(ini("003").GETSTRINGVALUE("01010007", "3DOffset_Enable", "none"), "none");
    // The old section held only the angle; the default "none" shows that the move did not write an
    // enable flag there either.
    EXPECT_EQ(ini("002").GETSTRINGVALUE("01010007", "3DOffset_Enable", "none"), "none");

    // Within one library no file is copied.
    auto t = lamp("00301010008");
    t.CHANGEGROUP("0030102");
    EXPECT_FALSE(exists("003", "LAMP1_35.BMP"));
}

TEST_F(Symbol, PositionEntriesMoveOnlyBetweenKeysOfEqualLength) {
    auto i2 = ini("002");
    i2.SETSTRINGVALUE("010107", "3DOffset_Angle", "90");  // a short number part
    // Nine characters leave "07" as the number, so the old section 010107 has six characters. The
    // new OZ pads the number to four digits and gives section 01020007 with eight, hence no entry
    // is copied, neither to that key nor to the short form 010207.
    auto s = lamp("002010107");
    EXPECT_EQ(s._XSINR, 7);
    s.CHANGEGROUP("0020102");
    EXPECT_EQ(s._XCOZ, "00201020007");
    EXPECT_EQ(i2.GETSTRINGVALUE("01020007", "3DOffset_Enable", "none"), "none");
    EXPECT_EQ(i2.GETSTRINGVALUE("010207", "3DOffset_Enable", "none"), "none");
}

TEST_F(Symbol, DeleteAndDisableThePositionEntry) {
    auto i2 = ini("002");
    i2.SETSTRINGVALUE("01010007", "3DOffset_Angle", "90");
    auto s = lamp();
    // With true the section stays and only the enable flag becomes "0"; without an argument the
    // whole entry goes.
    s.DELETE3DPOSITION(true);
    EXPECT_EQ(i2.GETSTRINGVALUE("01010007", "3DOffset_Enable"), "0");
    s.DELETE3DPOSITION();
    EXPECT_EQ(i2.GETSTRINGVALUE("01010007", "3DOffset_Angle", "gone"), "gone");
    // Disabling without a section writes the key into a new one.
    auto t = lamp("00201010009");
    t.DELETE3DPOSITION(true);
    EXPECT_EQ(i2.GETSTRINGVALUE("01010009", "3DOffset_Enable"), "0");
}

TEST_F(Symbol, LastUsedType) {
    auto s = lamp();
    // With no stored default the answer is "0". The key ends in the full OZ, and the second call
    // must look it up again instead of keeping the first answer.
    s.GETTYPEOZ();
    EXPECT_EQ(s._XCTYPEOZ, "0");
    settings_.defaults["SYMPOS_SUBTYPE_00201010007"] = Value("0010203");
    s.GETTYPEOZ();
    EXPECT_EQ(s._XCTYPEOZ, "0010203");
}
