// The title-block configuration files of the CAD side.
#include "drawings/tests/dwg_fixture.h"

#include "drawings/cadconf.h"
#include "platform/fs/fs.h"

using namespace tamo;
using namespace tamo::drawings;
using dwg_test::DwgTest;

namespace {

class CadConf : public DwgTest {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = proj() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(CadConf, CatalogueHasTheFixedFieldsAndTwentyRevisionGroups) {
    DWGMANCADCONF c;
    const auto tags = c.ATAGS();
    ASSERT_EQ(tags.size(), 206u);
    EXPECT_EQ(tags.front(), (std::pair<std::string, std::string>{"Projektbezeichnung", "PBEZ"}));
    EXPECT_EQ(tags[26].second, "INDEX");
    EXPECT_EQ(c.GETDESCR("INDEX"), "Index");
    EXPECT_EQ(c.GETDESCR("INDEX-19"), "Index (Aktuell -19)");
    EXPECT_EQ(c.GETDESCR("INDEX-20"), "<UNDEFINIERT>");
    EXPECT_EQ(c.GETDESCR(""), "<UNDEFINIERT>");
}

TEST_F(CadConf, FileIsReadInFileOrderAndWrittenSortedAfterAnAdd) {
    const std::string path = write("TB.CLD",
                                   "[Block]\r\nName=TB\r\nActive=0\r\n"
                                   "[Attribs]\r\nHowMany=2\r\nAtt1Name=ZZ\r\nAtt1Val=TITEL\r\n"
                                   "Att2Name=AA\r\nAtt2Val=NOPE\r\n");
    DWGMANCADCONF c;
    ASSERT_TRUE(c.LOADFROMFILE(path));
    EXPECT_EQ(c._XCBLOCK, "TB");
    EXPECT_FALSE(c._XLACTIVE);
    ASSERT_EQ(c._XAATTS.size(), 2u);
    EXPECT_EQ(c._XAATTS[0]->_XCATT, "ZZ");
    EXPECT_EQ(c._XAATTS[1]->_XCDESCR, "<UNDEFINIERT>");

    auto att = std::make_shared<DWGMANCADCONFATT>();
    att->_XCATT = "MM";
    c.ADDATT(att);
    EXPECT_EQ(att->_XIINDEX, 2);
    c.WRITE2FILE(path, "TB", false);

    DWGMANCADCONF back;
    ASSERT_TRUE(back.LOADFROMFILE(path));
    EXPECT_TRUE(back._XLACTIVE);
    std::vector<std::string> names;
    for (const auto& a : back._XAATTS) names.push_back(a->_XCATT + "=" + a->_XCTAG);
    EXPECT_EQ(names, (std::vector<std::string>{"AA=NOPE", "MM=", "ZZ=TITEL"}));
    EXPECT_NE(fs::readFile(path).value_or("").find("Att3Descr=Titel 1"), std::string::npos);

    // Deleting by position.
    back.DELETEATT(*back._XAATTS[1]);
    back.SORTATTS();
    ASSERT_EQ(back._XAATTS.size(), 2u);
    EXPECT_EQ(back._XAATTS[1]->_XCATT, "ZZ");
}

TEST_F(CadConf, MissingFileIsAnEmptyActiveConfigurationAndABadBlockNameIsRefused) {
    DWGMANCADCONF c;
    EXPECT_TRUE(c.LOADFROMFILE(proj() + "/NONE.CLD"));
    EXPECT_TRUE(c._XLACTIVE);
    EXPECT_TRUE(c._XAATTS.empty());

    auto keep = std::make_shared<DWGMANCADCONFATT>();
    keep->_XCATT = "KEEP";
    c.ADDATT(keep);
    const std::string bad = write("BAD.CLD", "[Block]\r\nName=A/B\r\n[Attribs]\r\nHowMany=1\r\nAtt1Name=X\r\n");
    EXPECT_FALSE(c.LOADFROMFILE(bad));
    ASSERT_EQ(c._XAATTS.size(), 1u);
    EXPECT_EQ(c._XAATTS[0]->_XCATT, "KEEP");
}

}  // namespace
