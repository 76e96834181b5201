// The exchange list against the current drawing of the document manager.
#include "objects/tests/docman_fixture.h"
#include "platform/fs/fs.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

class CurrentDrawing : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        for (const char* h : {"H1", "H2", "H3", "H4", "H5"}) ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h)));
    }
    static cadsim::ObjectProperties block(const std::string& handle) {
        return {{1, "oxISym"}, {2, handle}, {3, "S1"}};
    }
    // A file whose last block has no "[END]".
    void writeCutOffFile() {
        std::ofstream(dir_ / "OXIDB.IPC", std::ios::binary)
            << "[OBJECT]\r\n0001|oxISym\r\n0002|H1\r\n[END]\r\n[OBJECT]\r\n0001|oxISym\r\n0002|H9\r\n";
    }
};

TEST_F(CurrentDrawing, SaveWithClearLeavesOnlyTheListActive) {
    OXIDATAIPC list;
    list.ADDOBJECT(symbol("H2")).ADDOBJECT(symbol("H4"));
    EXPECT_TRUE(list.SAVE2DB(true));
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H2", "H4"}));
    // The others stay in the table.
    int records = 0;
    for (dm_._XODOC->_XODB->goTop(); !dm_._XODOC->_XODB->eof(); dm_._XODOC->_XODB->skip()) ++records;
    EXPECT_EQ(records, 5);
}

TEST_F(CurrentDrawing, SaveWithoutClearLeavesTheOthers) {
    OXIDATAIPC list;
    auto h6 = symbol("H6");
    list.ADDOBJECT(h6);
    EXPECT_TRUE(list.SAVE2DB());
    EXPECT_EQ(activeSymbols().size(), 6u);
}

TEST_F(CurrentDrawing, AFailedReadNeitherSavesNorClears) {
    writeCutOffFile();
    OXIDATAIPC list;
    EXPECT_FALSE(list.GETDATA());
    EXPECT_FALSE(list.SAVE2DB(true));
    EXPECT_EQ(activeSymbols().size(), 5u);

    OXIDATAIPC direct;
    EXPECT_FALSE(direct.GETDATAANDSAVE());
    EXPECT_EQ(activeSymbols(), (std::vector<std::string>{"H1", "H2", "H3", "H4", "H5"}));
}

TEST_F(CurrentDrawing, GetDataAndSaveStoresWithoutKeeping) {
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {block("N1"), block("N2"), block("N3")}));
    OXIDATAIPC list;
    EXPECT_TRUE(list.GETDATAANDSAVE());
    EXPECT_EQ(list.IHOWMANY(), 0);
    EXPECT_EQ(activeSymbols().size(), 8u);
}

TEST_F(CurrentDrawing, ObjectSaveGoesToTheCurrentDrawing) {
    symbol("N7")->SAVE2DB();
    EXPECT_EQ(activeSymbols().back(), "N7");
    dm_.CLOSEDOCS();
    symbol("N8")->SAVE2DB();  // no drawing: nothing happens
}

TEST_F(CurrentDrawing, PutDataRefreshesTheBoardDesignation) {
    makeBuildingTable();
    {
        const std::string file = project() + "/CMLINKS.DBF";
        ASSERT_TRUE(data::CHECKKXOBS(file));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        t.appendBlank();
        t.putString("OZ", "00401");
        t.putString("DESCR", "UV 1");
        t.commit();
        t.close();
    }
    OXIDATAIPC list;
    auto known = symbol("H3");
    known->SETPROPVALUE(OXI::KPROPCMLINK, "01");
    list.ADDOBJECT(known);
    auto linked = symbol("H1");
    linked->SETPROPVALUE(OXI::KPROPCMLINK, "77");
    linked->SETPROPVALUE(OXI::KPROPCMUV, "UV alt");
    auto plain = symbol("H2");
    plain->SETPROPVALUE(OXI::KPROPCMUV, "UV 2");
    list.ADDOBJECT(linked).ADDOBJECT(plain);

    ASSERT_TRUE(list.PUTDATA(true));
    auto asIs = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(asIs);
    ASSERT_EQ(asIs->size(), 3u);
    EXPECT_EQ(linked->GETPROPVALUE(OXI::KPROPCMUV), "UV alt");

    ASSERT_TRUE(list.PUTDATA());
    // A link the transition structure does not hold empties the designation.
    EXPECT_EQ(linked->GETPROPVALUE(OXI::KPROPCMUV), "");
    EXPECT_EQ(plain->GETPROPVALUE(OXI::KPROPCMUV), "UV 2");
    EXPECT_EQ(known->GETPROPVALUE(OXI::KPROPCMUV), "UV 1");
    auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written);
    bool found = false;
    for (const auto& [tag, v] : (*written)[1])
        if (tag == OXI::KPROPCMUV) found = v.empty();
    EXPECT_TRUE(found);
}

}  // namespace
