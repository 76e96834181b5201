// The drawing command file: value forms, the output primitives, the page
// definitions of the field matrix and writing the file in code page 1252.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/schematic/oxdiagcad.h"
#include "boards/tests/schematic_fixture.h"
#include "classification/oyosystem.h"
#include "platform/fs/fs.h"

using namespace tamo;
using schematic_test::SchematicEnv;
using schematic_test::sch::OXDIAGCADFILE;

namespace {

namespace stdfs = std::filesystem;

TEST(SchematicCmdNumbers, AtMostSixDecimalsWithoutTrailingZeros) {
    const std::vector<std::pair<double, std::string>> cases = {
        {1, "1"},         {2.5, "2.5"},      {-27.5, "-27.5"},      {1.0 / 3, "0.333333"},
        {12.34, "12.34"}, {-0.0000001, "0"}, {1234567.0, "1234567"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(OXDIAGCADFILE::number(value), text) << value;
}

class SchematicCmdFile : public SchematicEnv {
protected:
    void SetUp() override {
        SchematicEnv::SetUp();
        gen_ = generator();
        gen_->GETSETTINGS();
        gen_->rootUv = std::make_shared<schematic_test::sch::OXDIAGUV>("H1", nullptr);
        // The colon tests the sheet names: the pages below expect "UV:1" to appear as "UV_1".
        gen_->rootUv->_XCUVNAME = "UV:1";
        lang_test::writeAll(md / "CMDFILE.INI",
                            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nDescr=Strom\r\n"
                            "Levels=1\r\nOZMask=111\r\n");
        system_ = classification::OYOSYSTEMS((md / "CMDFILE.INI").string()).GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system_);
    }
    // The [PAGE] blocks as "sheet first-last".
    std::vector<std::string> pages() {
        // Each call writes into a new command file, so calling this twice in a test never mixes
        // the pages of two layouts.
        OXDIAGCADFILE f;
        EXPECT_TRUE(gen_->WRITEPAGES(f, *system_));
        std::vector<std::string> out;
        const std::string& t = f.text();
        for (std::size_t at = t.find("[PAGE]\r\n"); at != std::string::npos; at = t.find("[PAGE]\r\n", at + 1)) {
            std::vector<std::string> lines;
            // The tag with its line end is 8 characters long, so p stands on the first line of the
            // block. The five lines read are template, drawing path, sheet name, first row and
            // last row; the last three go into the result.
            std::size_t p = at + 8;
            for (int i = 0; i < 5; ++i) {
                const std::size_t e = t.find("\r\n", p);
                lines.push_back(t.substr(p, e - p));
                p = e + 2;
            }
            out.push_back(lines[2] + " " + lines[3] + "-" + lines[4]);
        }
        return out;
    }

    std::unique_ptr<schematic_test::sch::OXDIAG> gen_;
    classification::OYOSYSTEMPTR system_;
};

TEST_F(SchematicCmdFile, PrimitivesWriteOneBlockEach) {
    OXDIAGCADFILE f;
    gen_->PSPACEOUT(f);
    gen_->LAYEROUT(f, "KABEL");
    // The last two arguments shift both ends: 0,-20 becomes 1,-18 and 27.5,-20 becomes 28.5,-18.
    EXPECT_TRUE(gen_->LINEOUT(f, {0, -20}, {27.5, -20}, 1, 2));
    // Text of blanks alone writes no block, and the false result tells the caller so.
    EXPECT_FALSE(gen_->TEXTOUT(f, {1, 1}, "   "));
    // A line break would split the value over two lines of the block, so CR and LF each become a
    // blank. The x value moves from 1 to 1.5 and the tag is [RTEXT] instead of [TEXT].
    EXPECT_TRUE(gen_->TEXTOUT(f, {1, 1}, "NYM\r\n3x1,5", 0, 0, true, 0.5));
    EXPECT_TRUE(gen_->INSERTOUT(f, {3, 4}, "/blocks/STARTZONE", "EG"));
    // This size is used when SYMOUT gets none, hence 10 in the first block; the explicit 15 wins
    // in the second. With _XLWIRING set the line for the frame name stays in the block but is
    // empty.
    gen_->symSym = 10;
    EXPECT_TRUE(gen_->SYMOUT(f, {5, 6}, "/lib/LS.DWG"));
    gen_->_XLWIRING = true;
    EXPECT_TRUE(gen_->SYMOUT(f, {5, 6}, "/lib/LS.DWG", 15));
    EXPECT_EQ(f.text(),
              "[PSPACE]\r\n0\r\n[ENDOBJECT]\r\n"
              "[LAYER]\r\nKABEL\r\n[ENDOBJECT]\r\n"
              "[LINE]\r\n1,-18,0\r\n28.5,-18,0\r\n[ENDOBJECT]\r\n"
              "[RTEXT]\r\n1.5,1,0\r\nNYM  3x1,5\r\n1.8\r\n0\r\n[ENDOBJECT]\r\n"
              "[INSERT]\r\n3,4,0\r\n/blocks/STARTZONE\r\nEG\r\n\r\n[ENDOBJECT]\r\n"
              "[FITINSERT]\r\n5,6,0\r\n/lib/LS.DWG\r\n10\r\nOXDIAGSYMBOLFRAME\r\n[ENDOBJECT]\r\n"
              "[FITINSERT]\r\n5,6,0\r\n/lib/LS.DWG\r\n15\r\n\r\n[ENDOBJECT]\r\n");
}

// Of 70 rows, row 30 and row 61 appear on no page. The entry 60 takes effect one row later than
// its number, after the separator already passed at 30.
TEST_F(SchematicCmdFile, PagesLeaveOutTheSeparatorRows) {
    gen_->fieldMatrix.resize(70);
    gen_->_XASKIPLINES = {30, 60};
    EXPECT_EQ(pages(), (std::vector<std::string>{"Diag_Strom_UV_1_0001 1-29", "Diag_Strom_UV_1_0002 31-60",
                                                 "Diag_Strom_UV_1_0003 62-70"}));
    // An empty matrix still yields one page, whose last row 0 lies before its first row 1.
    gen_->fieldMatrix.clear();
    gen_->_XASKIPLINES.clear();
    EXPECT_EQ(pages(), std::vector<std::string>{"Diag_Strom_UV_1_0001 1-0"});
}

TEST_F(SchematicCmdFile, APageGivesTemplateDrawingAndArea) {
    gen_->_XCTEMPLATE = "A3QUER";
    gen_->_XIMAXCOLS = 7;
    gen_->_XFTEMPLATEOFFSETX = 5;
    gen_->_XFTEMPLATEOFFSETY = 2;
    OXDIAGCADFILE f;
    EXPECT_TRUE(gen_->WRITEPAGE(f, "S_0002", 31, 60));
    // Row height and column width come from the generator, so the expected text follows its
    // settings. Page 31 to 60 starts below 30 rows, hence -30 * h, and its far corner lies one row
    // and one column further out: 61 rows and 8 columns for the 7 set.
    const double h = gen_->FSIZEROW(), w = gen_->FSIZECOL();
    auto n = [](double v) { return OXDIAGCADFILE::number(v); };
    EXPECT_EQ(f.text(), "[PAGE]\r\n" + app::appObject()->CPROTO() + "/A3QUER\r\n" + proj +
                            "/S_0002\r\nS_0002\r\n31\r\n60\r\n" + "5," + n(-30 * h + 2) + ",0\r\n-10," +
                            n(-30 * h + 10) + ",0\r\n" + n(8 * w) + "," + n(-61 * h + 10) + ",0\r\n[ENDOBJECT]\r\n");
}

TEST_F(SchematicCmdFile, TheScaleIsDrawnOnlyWhenSwitchedOn) {
    OXDIAGCADFILE f;
    EXPECT_FALSE(gen_->CREATESCALA(f));
    EXPECT_TRUE(f.text().empty());
    gen_->_XLSCALA = true;
    gen_->_XIMAXROWS = 2;
    gen_->_XIMAXCOLS = 3;
    EXPECT_TRUE(gen_->CREATESCALA(f));
    const std::string& t = f.text();
    EXPECT_EQ(t.rfind("[LAYER]", 0), 0u);
    auto count = [&](const std::string& tag) {
        int k = 0;
        // Searching with the opening bracket keeps the tags apart: "[TEXT]" does not match inside
        // "[RTEXT]". Three columns give three [TEXT] blocks and two rows give two [RTEXT] blocks.
        for (auto at = t.find(tag); at != std::string::npos; at = t.find(tag, at + 1)) ++k;
        return k;
    };
    EXPECT_EQ(count("[LINE]"), 4);
    EXPECT_EQ(count("[TEXT]"), 3);
    EXPECT_EQ(count("[RTEXT]"), 2);
}

TEST_F(SchematicCmdFile, TheFileIsCp1252AndAFailedWriteLeavesNothing) {
    OXDIAGCADFILE f;
    EXPECT_TRUE(gen_->TEXTOUT(f, {0, 0}, "Küche"));
    const std::string path = proj + "/OXDIAG.CAD";
    ASSERT_TRUE(f.write(path));
    const std::string bytes = fs::readFile(path).value_or("");
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the "c" of "che" is one.
    EXPECT_NE(bytes.find("K\xFC"
                         "che\r\n"),
              std::string::npos);
    // A folder where the file goes.
    const std::string blocked = proj + "/BLOCKED.CAD";
    // A folder of the same name makes the write fail; it must report false and leave the folder in
    // place.
    stdfs::create_directories(blocked);
    EXPECT_FALSE(f.write(blocked));
    EXPECT_TRUE(stdfs::is_directory(blocked));
}

}  // namespace
