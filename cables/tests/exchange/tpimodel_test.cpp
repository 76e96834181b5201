// The power-calculation interchange model: reading, writing back and lookups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cables/exchange/tpi.h"
#include "cables/tests/cablefixture.h"
#include "testsupport/testsupport.h"

namespace cables_test {

using tamo::cables::TPI;
using tamo::cables::TPICABLE;
using tamo::cables::TPICIRCUIT;
using tamo::cables::TPICIRCUITPTR;

// A request as the writer gives it: two circuits, the second with two
// cables meeting at one object.
constexpr const char* kTpiModelRequest =
    "[General]\r\nVersion=2.0\r\n[Circuits]\r\nHowMany=2\r\n"
    "[Circuit_1]\r\nOZ=0050101\r\nDescr=Licht\r\nNo=1\r\nDistribution_OZ=00501\r\nDistribution_Descr=UV 1\r\n"
    "SS_LEVEL=0\r\nCables=1\r\nLength=12.5\r\nLoad=1.50\r\n"
    "Cable_1_No=1\r\nCable_1_Descr=W1\r\nCable_1_Type=NYM-J\r\nCable_1_Dimension=5x1.5\r\nCable_1_Parallel=1\r\n"
    "Cable_1_Length=12.5\r\nCable_1_From=EG_011A2F\r\nCable_1_To=EG_012B\r\n"
    "Object_EG_011A2F_Location=Flur\r\nObject_EG_011A2F_Load=0.00\r\nObject_EG_011A2F_Type=3\r\n"
    "Object_EG_011A2F_Distribution=1\r\nObject_EG_011A2F_UVName=UV 1\r\nObject_EG_011A2F_RoutingObject=0\r\n"
    "Object_EG_011A2F_VGType=3\r\n"
    "Object_EG_012B_Location=\r\nObject_EG_012B_Load=1.50\r\nObject_EG_012B_Type=2\r\n"
    "Object_EG_012B_Distribution=0\r\nObject_EG_012B_RoutingObject=1\r\nObject_EG_012B_VGType=2\r\n"
    "[Circuit_2]\r\nOZ=005010201\r\nDescr=Steckdosen\r\nNo=1\r\nDistribution_OZ=00501\r\nDistribution_Descr=UV 1\r\n"
    "SS_LEVEL=1\r\nSS1_OZ=0050102\r\nSS1_Descr=SS1\r\nCables=2\r\nLength=7\r\nLoad=0.26\r\n"
    "Cable_1_No=2\r\nCable_1_Descr=W2\r\nCable_1_Type=NYM-J\r\nCable_1_Dimension=3x1.5\r\nCable_1_Parallel=2\r\n"
    "Cable_1_Length=3\r\nCable_1_From=OG_01A\r\nCable_1_To=OG_01B\r\n"
    "Cable_2_No=3\r\nCable_2_Descr=W3\r\nCable_2_Type=NYY\r\nCable_2_Dimension=3x2.5\r\nCable_2_Parallel=1\r\n"
    "Cable_2_Length=4\r\nCable_2_From=OG_01B\r\nCable_2_To=OG_01C\r\n"
    "Object_OG_01A_Load=0\r\nObject_OG_01B_Load=0.20\r\nObject_OG_01C_Load=0.06\r\nObject_OG_01C_Type=7\r\n";

class TpiModelTest : public CableTest {
protected:
    void SetUp() override {
        CableTest::SetUp();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        app::setAppObject(setup_.get());
    }
    void TearDown() override {
        app::setAppObject(nullptr);
        setup_.reset();
        CableTest::TearDown();
    }
    std::string put(const char* name, const std::string& text) {
        const auto p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::unique_ptr<app::OYSETUP> setup_;
};

TEST_F(TpiModelTest, RequestReadsBackAsWrittenWithoutConsumerClassKey) {
    put("TAMOCAD.TPI", kTpiModelRequest);
    TPI tpi;
    tpi.READFROMTPIFILE();  // the request of the current project
    ASSERT_EQ(tpi._XOCIRCUITS->IHOWMANY(), 2);
    const auto c1 = tpi._XOCIRCUITS->GETCIRCUITBYINDEX(1);
    EXPECT_EQ(c1->_XCOZ, "0050101");
    EXPECT_EQ(c1->_XCDISTRIBUTIONDESCR, "UV 1");
    EXPECT_EQ(c1->_XISSLEVEL, 0);
    EXPECT_DOUBLE_EQ(c1->_XFLENGTH, 12.5);
    EXPECT_DOUBLE_EQ(c1->_XFLOAD, 1.5);
    ASSERT_EQ(c1->_XOCABLES->IHOWMANY(), 1);
    const auto k1 = c1->_XOCABLES->GETCABLEBYINDEX(1);
    EXPECT_EQ(k1->_XCDIMENSION, "5x1.5");
    EXPECT_EQ(k1->_XSIPARALLEL, 1);
    ASSERT_TRUE(k1->_XOFROM && k1->_XOTO);
    EXPECT_EQ(k1->_XOFROM->_XCHANDLE, "EG_011A2F");
    EXPECT_EQ(k1->_XOFROM->_XCLOCATION, "Flur");
    EXPECT_EQ(k1->_XOFROM->_XSITYPE, 3);
    EXPECT_TRUE(k1->_XOFROM->_XLDISTRIBUTION);
    EXPECT_EQ(k1->_XOFROM->_XCUVNAME, "UV 1");
    EXPECT_TRUE(k1->_XOTO->_XLROUTINGOBJECT);
    EXPECT_DOUBLE_EQ(k1->_XOTO->_XFLOAD, 1.5);
    const auto c2 = tpi._XOCIRCUITS->GETCIRCUITBYINDEX(2);
    EXPECT_EQ(c2->_XCSS1DESCR, "SS1");
    EXPECT_EQ(c2->_XISSLEVEL, 1);
    // The shared object is read once per cable end: two objects of one name.
    const auto a = c2->_XOCABLES->GETCABLEBYINDEX(1), b = c2->_XOCABLES->GETCABLEBYINDEX(2);
    ASSERT_TRUE(a->_XOTO && b->_XOFROM);
    EXPECT_NE(a->_XOTO, b->_XOFROM);
    EXPECT_DOUBLE_EQ(b->_XOFROM->_XFLOAD, 0.2);
    EXPECT_EQ(tpi._XOCIRCUITS->GETCIRCUITBYINDEX(0), nullptr);
    EXPECT_EQ(tpi._XOCIRCUITS->GETCIRCUITBYINDEX(3), nullptr);
    EXPECT_EQ(c2->_XOCABLES->GETCABLEBYINDEX(3), nullptr);
}

TEST_F(TpiModelTest, WriteThenReadGivesTheSameModel) {
    TPI first;
    first.READFROMTPIFILE(put("request.tpi", kTpiModelRequest));
    auto c1 = first._XOCIRCUITS->GETCIRCUITBYINDEX(1);
    c1->_XCTYPE = "NYY-J";
    c1->_XCDIMENSION = "5x2.5";
    c1->_XSIPARALLEL = 2;
    ASSERT_TRUE(first.WRITETPIFILE());  // the answer of the current project
    ASSERT_TRUE(sfs::exists(dir_ / "TAMOPOWER.TPI"));
    TPI second;
    second.READFROMTPIFILE((dir_ / "TAMOPOWER.TPI").string());
    ASSERT_EQ(second._XOCIRCUITS->IHOWMANY(), first._XOCIRCUITS->IHOWMANY());
    for (int i = 1; i <= first._XOCIRCUITS->IHOWMANY(); ++i) {
        const auto& x = *first._XOCIRCUITS->GETCIRCUITBYINDEX(i);
        const auto& y = *second._XOCIRCUITS->GETCIRCUITBYINDEX(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(y._XCOZ, x._XCOZ);
        EXPECT_EQ(y._XCDESCR, x._XCDESCR);
        EXPECT_EQ(y._XSINO, x._XSINO);
        EXPECT_EQ(y._XCDISTRIBUTIONOZ, x._XCDISTRIBUTIONOZ);
        EXPECT_EQ(y._XCSS1OZ, x._XCSS1OZ);
        EXPECT_EQ(y._XCSS2DESCR, x._XCSS2DESCR);
        EXPECT_EQ(y._XISSLEVEL, x._XISSLEVEL);
        EXPECT_EQ(y._XSICABLES, x._XSICABLES);
        EXPECT_DOUBLE_EQ(y._XFLENGTH, x._XFLENGTH);
        EXPECT_DOUBLE_EQ(y._XFLOAD, x._XFLOAD);
        EXPECT_EQ(y._XCTYPE, x._XCTYPE);
        EXPECT_EQ(y._XCDIMENSION, x._XCDIMENSION);
        EXPECT_EQ(y._XSIPARALLEL, x._XSIPARALLEL);
        ASSERT_EQ(y._XOCABLES->IHOWMANY(), x._XOCABLES->IHOWMANY());
        for (int k = 1; k <= x._XOCABLES->IHOWMANY(); ++k) {
            const auto& p = *x._XOCABLES->GETCABLEBYINDEX(k);
            const auto& q = *y._XOCABLES->GETCABLEBYINDEX(k);
            EXPECT_EQ(q._XCNO, p._XCNO);
            EXPECT_EQ(q._XCDESCR, p._XCDESCR);
            EXPECT_EQ(q._XCTYPE, p._XCTYPE);
            EXPECT_EQ(q._XCDIMENSION, p._XCDIMENSION);
            EXPECT_EQ(q._XSIPARALLEL, p._XSIPARALLEL);
            EXPECT_DOUBLE_EQ(q._XFLENGTH, p._XFLENGTH);
            EXPECT_EQ(q._XCFROM, p._XCFROM);
            EXPECT_EQ(q._XCTO, p._XCTO);
            for (const auto& [o, r] : {std::pair{p._XOFROM, q._XOFROM}, std::pair{p._XOTO, q._XOTO}}) {
                ASSERT_TRUE(o && r);
                EXPECT_EQ(r->_XCHANDLE, o->_XCHANDLE);
                EXPECT_EQ(r->_XCLOCATION, o->_XCLOCATION);
                EXPECT_DOUBLE_EQ(r->_XFLOAD, o->_XFLOAD);
                EXPECT_EQ(r->_XSITYPE, o->_XSITYPE);
                EXPECT_EQ(r->_XLDISTRIBUTION, o->_XLDISTRIBUTION);
                EXPECT_EQ(r->_XCUVNAME, o->_XCUVNAME);
                EXPECT_EQ(r->_XLROUTINGOBJECT, o->_XLROUTINGOBJECT);
            }
        }
    }
    // The answer carries no consumer-class duplicate, and the shared object
    // of the second circuit is written once.
    const std::string text = tamo::testsupport::readAll(dir_ / "TAMOPOWER.TPI");
    EXPECT_EQ(text.find("VGType"), std::string::npos);
    EXPECT_EQ(text.find("Object_OG_01B_Load"), text.rfind("Object_OG_01B_Load"));
}

TEST_F(TpiModelTest, AnswerWriteFailsWhereAFolderBlocksTheFile) {
    sfs::create_directories(dir_ / "TAMOPOWER.TPI" / "inside");
    TPI tpi;
    EXPECT_FALSE(tpi.WRITETPIFILE());
}

TEST_F(TpiModelTest, UsEditionReadsItsOwnKeysOnly) {
    const std::string us =
        "[DISTRIBUTION]\r\nCircuits=1\r\n[Circuit_1]\r\nID=0050101\r\nCableType=THHN\r\nCableSize=#12\r\n"
        "OZ=9999\r\nType=X\r\nCables=0\r\n";
    const std::string path = put("EDSA.PXI", us);
    const std::string onlyCircuits = put("plain.tpi", std::string(kTpiModelRequest));
    setup_->_XLUS = true;
    TPI a;
    a.READFROMTPIFILE(path);
    ASSERT_EQ(a._XOCIRCUITS->IHOWMANY(), 1);
    const auto c = a._XOCIRCUITS->GETCIRCUITBYINDEX(1);
    EXPECT_EQ(c->_XCOZ, "0050101");
    EXPECT_EQ(c->_XCTYPE, "THHN");
    EXPECT_EQ(c->_XCDIMENSION, "#12");
    TPI b;
    b.READFROMTPIFILE(onlyCircuits);  // [Circuits] without [DISTRIBUTION]
    EXPECT_EQ(b._XOCIRCUITS->IHOWMANY(), 0);
    setup_->_XLUS = false;
    TPI d;
    d.READFROMTPIFILE(path);  // outside the US editions: no [Circuits] count
    EXPECT_EQ(d._XOCIRCUITS->IHOWMANY(), 0);
    const std::string mixed = put("mixed.tpi", "[Circuits]\r\nHowMany=1\r\n" + us.substr(us.find("[Circuit_1]")));
    TPI e;
    e.READFROMTPIFILE(mixed);
    ASSERT_EQ(e._XOCIRCUITS->IHOWMANY(), 1);
    EXPECT_EQ(e._XOCIRCUITS->GETCIRCUITBYINDEX(1)->_XCOZ, "9999");
    EXPECT_EQ(e._XOCIRCUITS->GETCIRCUITBYINDEX(1)->_XCDIMENSION, "");
}

TEST_F(TpiModelTest, MissingFileAndShortCableKeys) {
    TPI none;
    none.READFROMTPIFILE((dir_ / "absent.tpi").string());
    EXPECT_EQ(none._XOCIRCUITS->IHOWMANY(), 0);
    // "Cables" above the keys present and an answer at circuit level only.
    TPI t;
    t.READFROMTPIFILE(put("short.tpi",
                          "[Circuits]\r\nHowMany=1\r\n[Circuit_1]\r\nOZ=0050101\r\nType=NYY\r\nDimension=5x10\r\n"
                          "Parallel=2\r\nCables=3\r\nCable_1_No=1\r\nCable_1_From=GONE\r\n"));
    const auto c = t._XOCIRCUITS->GETCIRCUITBYINDEX(1);
    ASSERT_EQ(c->_XOCABLES->IHOWMANY(), 3);
    const auto k1 = c->_XOCABLES->GETCABLEBYINDEX(1);
    EXPECT_EQ(k1->_XCTYPE, "");
    ASSERT_TRUE(k1->_XOFROM);  // an object without its block: empty members
    EXPECT_EQ(k1->_XOFROM->_XCLOCATION, "");
    EXPECT_DOUBLE_EQ(k1->_XOFROM->_XFLOAD, 0.0);
    EXPECT_FALSE(k1->_XOTO);
    const auto k3 = c->_XOCABLES->GETCABLEBYINDEX(3);
    EXPECT_EQ(k3->_XCNO, "");
    EXPECT_FALSE(k3->_XOFROM || k3->_XOTO);
    EXPECT_EQ(c->GETDIMENSION(), "2x5x10");
}

TEST_F(TpiModelTest, LookupsByOzAndNumber) {
    TPI tpi;
    tpi.READFROMTPIFILE(put("request.tpi", kTpiModelRequest));
    const auto& circuits = *tpi._XOCIRCUITS;
    EXPECT_EQ(circuits.GETCIRCUITBYOZ("  005010201 "), circuits.GETCIRCUITBYINDEX(2));
    EXPECT_EQ(circuits.GETCIRCUITBYOZ("0050101"), circuits.GETCIRCUITBYINDEX(1));
    EXPECT_EQ(circuits.GETCIRCUITBYOZ("00501"), nullptr);  // whole text, never a prefix
    const auto& cables = *circuits.GETCIRCUITBYINDEX(2)->_XOCABLES;
    EXPECT_EQ(cables.GETCABLEBYNO("3"), cables.GETCABLEBYINDEX(2));
    EXPECT_EQ(cables.GETCABLEBYNO("3 "), nullptr);
    EXPECT_EQ(cables.GETCABLEBYNO(" 3"), nullptr);
}

TEST_F(TpiModelTest, DimensionWithParallelCount) {
    struct Case {
        int parallel;
        const char* dim;
        const char* want;
    };
    for (const auto& c :
         {Case{2, "5x2.5", "2x5x2.5"}, Case{0, "5x2.5", "5x2.5"}, Case{1, "5x2.5", "5x2.5"}, Case{3, "", "3x"}}) {
        SCOPED_TRACE(c.parallel);
        TPICABLE cable;
        cable._XSIPARALLEL = static_cast<std::int16_t>(c.parallel);
        cable._XCDIMENSION = c.dim;
        EXPECT_EQ(cable.GETDIMENSION(), c.want);
        TPICIRCUIT circuit;
        circuit._XSIPARALLEL = static_cast<std::int16_t>(c.parallel);
        circuit._XCDIMENSION = c.dim;
        EXPECT_EQ(circuit.GETDIMENSION(), c.want);
    }
}

TEST_F(TpiModelTest, SetCableGivesEveryCableTheCircuitChoice) {
    TPI tpi;
    tpi.READFROMTPIFILE(put("request.tpi", kTpiModelRequest));
    const auto c = tpi._XOCIRCUITS->GETCIRCUITBYINDEX(2);
    EXPECT_TRUE(c->SETCABLE("NYY-J", "3x4"));
    for (const auto& k : c->_XOCABLES->_ACABLES) {
        EXPECT_EQ(k->_XCTYPE, "NYY-J");
        EXPECT_EQ(k->_XCDIMENSION, "3x4");
    }
    EXPECT_EQ(tpi._XOCIRCUITS->GETCIRCUITBYINDEX(1)->_XOCABLES->GETCABLEBYINDEX(1)->_XCTYPE, "NYM-J");
}

}  // namespace cables_test
