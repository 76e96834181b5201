// Drawing collections read from the list, their seeks and the quantity-output
// mark; the document manager's drawing list behind its link.
#include "drawings/tests/dwg_fixture.h"

#include "drawings/drawinglinks.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"

using namespace tamo;
using namespace tamo::drawings;
using dwg_test::DwgTest;

namespace {

// Returns physical names in collection order, so comparing the result checks order and duplicates
// as well as content.
std::vector<std::string> names(const OXDWGS& c) {
    std::vector<std::string> out;
    for (const auto& d : c.ADWGS()) out.push_back(d->_XCPHYSICALNAME);
    return out;
}

TEST_F(DwgTest, CollectionReadsChosenTypes) {
    addRows({{"SO", 1, "03"}, {"IN", 1, "01", "Keller"}, {"1P", 1, "02"}, {"IN", 2, "05"}});
    OXDWGS c;
    // Seeking in a collection that has not been read yet gives an empty result.
    EXPECT_FALSE(c.SEEKDWGLOGICAL("IN-0001"));
    ASSERT_TRUE(c.READFROMDB({"IN", "1P"}));
    EXPECT_EQ(names(c), (std::vector<std::string>{"Keller", "1P-0001", "IN-0002"}));
    ASSERT_TRUE(c.READFROMDB({"IN"}));
    // A second read appends instead of replacing: three drawings from the first read plus two IN
    // rows make 5, so Keller and IN-0002 are now held twice.
    EXPECT_EQ(c.IHOWMANY(), 5);
    // The logical seek ignores case and surrounding blanks; the path seek below ignores case too.
    EXPECT_EQ(c.SEEKDWGLOGICAL(" in-0001 ")->_XCPHYSICALNAME, "Keller");
    EXPECT_EQ(c.SEEKDWG(proj() + "/KELLER.tdb")->_XCLOGICALNAME, "IN-0001");
    // Indexes count from 1: 2 is the second drawing read, and 6 is just past the end.
    EXPECT_EQ(c.GETDWGBYINDEX(2)->_XCMATFILE, proj() + "/1P-0001.MAS");
    EXPECT_FALSE(c.GETDWGBYINDEX(6));
    c.SORTONPHYSICAL();
    EXPECT_EQ(names(c).front(), "1P-0001");
    c.DELETEDWGS({c.SEEKDWGLOGICAL("IN-0002")});
    // Only the entry passed in goes; the second IN-0002 stays, hence 4 and not 3.
    EXPECT_EQ(c.IHOWMANY(), 4);
}

TEST_F(DwgTest, QuantityMarks) {
    addRows({{"IN", 1, "01", "Keller"}, {"IN", 2, "01"}, {"IN", 3, "01"}});
    OXDWGS c;
    ASSERT_TRUE(c.TAGMAT({"KELLER", "IN-0003"}, false, true));
    ASSERT_TRUE(c.READFROMDB({"IN"}, true));
    EXPECT_EQ(names(c), (std::vector<std::string>{"Keller", "IN-0003"}));
    // Later calls leave the marks of unnamed drawings alone: IN-0003 stays marked, IN-0002 joins
    // it, and the call with true takes the mark off Keller.
    ASSERT_TRUE(c.TAGMAT({"IN-0002"}));
    ASSERT_TRUE(c.TAGMAT({"KELLER"}, true));
    // A fresh collection is needed because reading into c again would append to its two entries.
    OXDWGS marked;
    ASSERT_TRUE(marked.READFROMDB({"IN"}, true));
    EXPECT_EQ(names(marked), (std::vector<std::string>{"IN-0002", "IN-0003"}));
}

// The drawing databases a list opened for itself are closed with it: no
// handle is left on them (an exclusive open succeeds afterwards).
TEST_F(DwgTest, DatabasesOpenedForTheListAreClosedWithIt) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "01"}});
    OXDWGS c;
    ASSERT_TRUE(c.READFROMDB({"IN"}));
    ASSERT_EQ(c.IHOWMANY(), 2);
    ASSERT_TRUE(c.OPENDOCS());
    for (const auto& d : c.ADWGS()) {
        ASSERT_TRUE(d->_XODOC) << d->_XCMATFILE;
        dbf::Table t;
        // The exclusive open must fail while the list holds the table, which proves that the check
        // after CLOSEDOCS can detect a leftover handle.
        EXPECT_FALSE(t.open(d->_XODOC->tablePath(), dbf::Share::Exclusive)) << d->_XCMATFILE;
    }
    c.CLOSEDOCS();
    for (const auto& d : c.ADWGS()) {
        EXPECT_FALSE(d->_XODOC);
        dbf::Table t;
        EXPECT_TRUE(t.open(proj() + "/" + d->_XCPHYSICALNAME + ".TDB", dbf::Share::Exclusive)) << d->_XCMATFILE;
    }
}

TEST_F(DwgTest, DocumentManagerLearnsLogicalNamesFromTheList) {
    addRows({{"IN", 4, "01", "Keller"}, {"SO", 1, "03"}});
    objects::OXIDOCMANAGER docs;
    objects::installDocManager(&docs);
    installDrawingLinks();
    {
        objects::OXIDOC db(proj() + "/keller");
        EXPECT_EQ(db._XCLOGICALNAME, "IN-0004");
    }
    objects::OXIDOC other(proj() + "/SO-0001");
    EXPECT_EQ(other._XCLOGICALNAME, "");  // only installation drawings
    // Both globals are reset before the local docs goes out of scope. The checks above are EXPECT,
    // not ASSERT, so a failed one still reaches this cleanup.
    objects::setDrawingListFactory(nullptr);
    objects::installDocManager(nullptr);
}

TEST_F(DwgTest, LockManagerViewOfADrawing) {
    addRows({{"IN", 1, "01", "Keller"}});
    auto d = man().SEEKDWGLOGICAL("IN-0001");
    const data::RLTCDWG r = RLTCDWGOF(d);
    EXPECT_EQ(r._XCLOGICALNAME, "IN-0001");
    EXPECT_EQ(r._XCPHYSICALNAME, "Keller");
    EXPECT_EQ(r._XCPATH, proj());
    EXPECT_EQ(r._XCDWGWITHOUTEXTENSION, proj() + "/Keller");
    // any_cast needs the exact stored type, so cargo must hold an OXDWGPTR, here the same pointer
    // that was passed in.
    EXPECT_EQ(std::any_cast<OXDWGPTR>(r.cargo), d);
}

}  // namespace
