// The in-memory table the take-off fills with the bill-of-materials readers.
#include "results/oxvirtualdb.h"

#include <gtest/gtest.h>

#include "results/oxstkl.h"

using namespace tamo;
using namespace tamo::results;

namespace {

std::unique_ptr<OXVIRTUALDB> vdbTable() {
    return std::make_unique<OXVIRTUALDB>(std::vector<OXVIRTUALDB::KeyExpression>{[](const OXVIRTUALDBREC& r) {
                                             return r.FIELDGET("MATERIAL").textOr();
                                         }},
                                         OXVIRTUALDB::FieldList{{"menge", Value(0.0)}, {"PCODE", Value("")}});
}

}  // namespace

TEST(VirtualDb, Cases) {
    struct Case {
        const char* name;
        std::function<void(OXVIRTUALDB&)> check;
    };
    const std::vector<Case> cases = {
        {"new table",
         [](OXVIRTUALDB& t) {
             EXPECT_EQ(t.RECCOUNT(), 0);
             EXPECT_FALSE(t.EOF_());
             EXPECT_FALSE(t.FOUND());
             EXPECT_TRUE(t.NOIVARGET("MENGE").isNil());
             EXPECT_FALSE(t.NOIVARPUT("MENGE", Value(3)));
             EXPECT_EQ(t.RECCOUNT(), 0);
         }},
        {"top of an empty table",
         [](OXVIRTUALDB& t) {
             EXPECT_TRUE(t.GOTOP());
             EXPECT_TRUE(t.EOF_());
             EXPECT_TRUE(t.NOIVARGET("MENGE").isNil());
         }},
        {"seek on an empty table",
         [](OXVIRTUALDB& t) {
             EXPECT_FALSE(t.SEEK("A"));
             EXPECT_FALSE(t.FOUND());
             EXPECT_EQ(t.RECNO(), -1);
         }},
        {"seek misses keep the position",
         [](OXVIRTUALDB& t) {
             t.APPEND();
             t.NOIVARPUT("MATERIAL", Value("Kabel"));
             t.APPEND();
             t.NOIVARPUT("MATERIAL", Value("Rohr"));
             t.GOTOP();
             for (const char* miss : {"Kab", "KABEL", "Kabel ", ""}) {
                 EXPECT_FALSE(t.SEEK(miss)) << miss;
                 EXPECT_FALSE(t.FOUND());
                 EXPECT_EQ(t.RECNO(), 1) << miss;
             }
             EXPECT_TRUE(t.SEEK("Rohr"));
             EXPECT_TRUE(t.FOUND());
             EXPECT_EQ(t.RECNO(), 2);
         }},
        {"seek finds a changed key and the first of equal keys",
         [](OXVIRTUALDB& t) {
             t.APPEND();
             t.NOIVARPUT("MATERIAL", Value("A"));
             t.APPEND();
             t.NOIVARPUT("MATERIAL", Value("B"));
             t.NOIVARPUT("MATERIAL", Value("A"));
             EXPECT_TRUE(t.SEEK("A"));
             EXPECT_EQ(t.RECNO(), 1);
             t.NOIVARPUT("MATERIAL", Value("C"));
             EXPECT_TRUE(t.SEEK("A"));
             EXPECT_EQ(t.RECNO(), 2);
         }},
        {"append defaults and a field only one record has",
         [](OXVIRTUALDB& t) {
             t.APPEND();
             EXPECT_EQ(t.RECNO(), 1);
             EXPECT_EQ(t.NOIVARGET("MENGE").numberOr(-1), 0.0);
             EXPECT_TRUE(t.NOIVARGET("PCODE").isText());
             EXPECT_TRUE(t.NOIVARPUT("SORTNR", Value("0003")));
             t.APPEND();
             EXPECT_TRUE(t.NOIVARGET("SORTNR").isNil());
             t.GOTOP();
             EXPECT_EQ(t.NOIVARGET("SORTNR").textOr(), "0003");
         }},
        {"names in any case",
         [](OXVIRTUALDB& t) {
             t.APPEND();
             t.FIELDPUT("menge", Value(2.5));
             EXPECT_EQ(t.FIELDGET("MENGE").numberOr(), 2.5);
             t.PUTNUM("Menge", t.GETNUM("MENGE") + 1);
             EXPECT_EQ(t.NOIVARGET("menge").numberOr(), 3.5);
         }},
        {"skip without bound checks",
         [](OXVIRTUALDB& t) {
             t.APPEND();
             t.APPEND();
             t.GOTOP();
             EXPECT_TRUE(t.SKIP(-1));
             EXPECT_EQ(t.RECNO(), 0);
             EXPECT_FALSE(t.EOF_());
             EXPECT_TRUE(t.BADRECNO());
             EXPECT_TRUE(t.NOIVARGET("MENGE").isNil());
             t.GOTOP();
             t.SKIP();
             EXPECT_TRUE(t.SKIP(5));
             EXPECT_EQ(t.RECNO(), 7);
             EXPECT_TRUE(t.EOF_());
             EXPECT_FALSE(t.NOIVARPUT("MENGE", Value(1)));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = vdbTable();
        c.check(*t);
    }
}

TEST(VirtualDb, FieldListIsCopied) {
    OXVIRTUALDB::FieldList fields{{"MENGE", Value(0.0)}};
    OXVIRTUALDB t({[](const OXVIRTUALDBREC&) { return std::string(); }}, fields);
    fields.push_back({"EXTRA", Value(1)});
    t.APPEND();
    EXPECT_TRUE(t.NOIVARGET("EXTRA").isNil());
}

// The laying-system table seeks with the reader's key: equal material of one
// building item sums, another building item stays apart.
TEST(VirtualDb, LayingSystemKeyFollowsTheReader) {
    auto t = makeLayingSystemTable();
    auto add = [&](const std::string& oz, double q) {
        t->SEEK(t->KEY("0003", "Kabelrinne", "", "300") + oz);
        if (!t->FOUND()) {
            t->APPEND();
            t->PUTTEXT("SORTNR", "0003");
            t->PUTTEXT("MATERIAL", "Kabelrinne");
            t->PUTTEXT("AUSF", "300");
            t->PUTTEXT("OBOZ1", oz);
        }
        t->PUTNUM("MENGE", t->GETNUM("MENGE") + q);
    };
    for (int i = 0; i < 25; ++i) add("01", 1);
    add("02", 4);
    EXPECT_EQ(t->RECCOUNT(), 2);
    t->GOTOP();
    EXPECT_EQ(t->GETNUM("MENGE"), 25);
    EXPECT_EQ(t->NOIVARGET("PCODE").textOr("x"), "");
}
