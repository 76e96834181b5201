// The distributor and laying-system link lists over a project's link tables
// and bill of materials: loading, seek and count, merge, save, and older
// narrow tables widened by the project check.
#include "results/oxmvertlinks.h"
#include "results/oxmvslinks.h"

#include <fstream>
#include <iterator>
#include <map>

#include <fmt/format.h>
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/tests/matlink_fixture.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace matlink_test;
namespace mlt = tamo::gui::test;

namespace {

// At namespace scope because the lambda in SaveWhileHeldElsewhereLeavesTheTable opens it and
// returns; a local table would be destroyed there, before the save is tried.
dbf::Table g_matLinkHeld;

// Strips blanks at both ends, so expected texts need no padding to the field width. Blanks inside
// stay, and an all-blank text becomes empty in the first loop.
std::string mlTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// Description and type are 30 wide here; the project check is expected to bring them to 128 and
// 80.
const dbf::Structure kOldVertLink{
    {"MDESCR", 'C', 30, 0}, {"MTYPE", 'C', 30, 0}, {"OZ", 'C', 20, 0}, {"LB_UB", 'C', 5, 0}, {"UPOS", 'C', 3, 0}};

// Narrows the first two fields of the current layout and leaves the rest alone, so it relies on
// description and type coming first. The structure counts from 0, while Table::field() counts from
// 1.
dbf::Structure oldVsLink(int descr, int type) {
    dbf::Structure s = data::layouts::vslink();
    s[0].length = descr;
    s[1].length = type;
    return s;
}

}  // namespace

class MaterialLinks : public MatLinkEnv {
protected:
    // The base prepares the folders first; then the driver is switched on, so that message boxes
    // take the answers a test queues.
    void SetUp() override {
        MatLinkEnv::SetUp();
        mlt::setActive(true);
    }
    void TearDown() override {
        mlt::reset();
        MatLinkEnv::TearDown();
    }
    // One text per link in list order, so comparing the result checks the sorting as well. A link
    // without a position ends in a slash, as in "FI-Schalter/40A/".
    static std::vector<std::string> keys(const OXMVERTLINKS& list) {
        std::vector<std::string> out;
        for (const auto& l : list.links)
            out.push_back(mlTrim(l->_XCDESCR) + "/" + mlTrim(l->_XCTYPE) + "/" + mlTrim(l->_XCOZ));
        return out;
    }
    // Leaves the type out, so two links that differ just in their type look alike here. An empty
    // row of a material shows as "Kabelrinne 100x60//1/1". With usedOnly, links of materials
    // outside the bill of materials are skipped.
    static std::vector<std::string> keys(const OXMVSLINKS& list, bool usedOnly = false) {
        std::vector<std::string> out;
        for (const auto& l : list.links)
            if (!usedOnly || l->_XLUSED)
                out.push_back(mlTrim(l->_XCDESCR) + "/" + mlTrim(l->_XCOZ) + "/" + num(l->_XFMFACT) + "/" +
                              num(l->_XFMMENGE));
        return out;
    }
    // Six decimals are written, then trailing zeros and a bare point are cut: 1 gives "1.000000",
    // "1.", "1", and 2.5 stays "2.5". The point stops the cutting, so 100 keeps its zeros.
    static std::string num(double v) {
        std::string s = fmt::format("{:f}", v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // Reads the table afresh with the stored-only flag, so materials of the bill do not mix in and
    // the bill need not exist.
    std::vector<std::string> storedVert() {
        OXMVERTLINKS list(pf("VERTLINK.DBF"), nullptr, true);
        EXPECT_EQ(list._XSIRC, 0);
        return keys(list);
    }
    // The last constructor argument picks the quantity-file variant; here it follows from the
    // table name.
    std::vector<std::string> storedVs(const std::string& name = "VSLINK.DBF") {
        OXMVSLINKS list(pf(name), nullptr, true, name == "TQFLINK.DBF");
        EXPECT_EQ(list._XSIRC, 0);
        return keys(list);
    }
    data::TableCheckDirs checkDirs() const {
        return {master.string(), proj.string(), (proj / "cable").string(), (proj / "eib").string(), false};
    }
};

// ---- distributor links

TEST_F(MaterialLinks, DistributorLoadingKeepsTheStoredLinkAndTheFirstOfAKey) {
    // Outer blanks do not count in a key, so the second row repeats the first and is dropped. The
    // third differs in case and stays.
    links("VERTLINK.DBF",
          {{"Hauptschalter 63A", "3-polig", "0101"},
           {" Hauptschalter 63A ", "3-polig", "0202"},
           {"hauptschalter 63A", "3-polig", "0303"}},
          data::layouts::vertlink());
    // "Hauptschalter 63" is the start of a stored description: a comparison over the shorter
    // length would take the two for one material.
    bom({{"Hauptschalter 63A", "3-polig"}, {"FI-Schalter", "40A"}, {"Hauptschalter 63", "3-polig"}});
    OXMVERTLINKS list;
    ASSERT_EQ(list._XSIRC, 0);
    // The material of the stored link adds nothing; case and prefix make other materials.
    EXPECT_EQ(keys(list),
              (std::vector<std::string>{"FI-Schalter/40A/", "Hauptschalter 63/3-polig/",
                                        "Hauptschalter 63A/3-polig/0101", "hauptschalter 63A/3-polig/0303"}));
    OXMVERTLINK key(nullptr);
    key._XCDESCR = " FI-Schalter";
    key._XCTYPE = "40A  ";
    // Outer blanks of the searched key do not matter either. The result is the place in the list
    // counted from 1; 0 means not found, as for "40", which is just the start of "40A".
    EXPECT_EQ(list.SEEKLINK(key), 1);
    key._XCTYPE = "40";
    EXPECT_EQ(list.SEEKLINK(key), 0);
    // Saved: links with a position only; the second record of a key is gone.
    ASSERT_TRUE(list.SAVE2DB());
    EXPECT_EQ(storedVert(),
              (std::vector<std::string>{"Hauptschalter 63A/3-polig/0101", "hauptschalter 63A/3-polig/0303"}));
}

// A record another program marked deleted is no link, in either list and in
// the bill of materials.
TEST_F(MaterialLinks, DeletedRecordsAreNoLinks) {
    // Record 2 is the second row in writing order. A failed ASSERT leaves the lambda but not the
    // test, so the expectations further down still run.
    auto deleteSecond = [this](const char* name) {
        dbf::Table t;
        ASSERT_TRUE(t.open(pf(name)));
        ASSERT_TRUE(t.goTo(2));
        ASSERT_TRUE(t.deleteRecord());
    };
    links("VERTLINK.DBF", {{"Klemme", "A", "0101"}, {"Schuetz", "25A", "0707"}}, data::layouts::vertlink());
    links("VSLINK.DBF", {{"Klemme", "A", "0101"}, {"Schuetz", "25A", "0707"}}, data::layouts::vslink());
    deleteSecond("VERTLINK.DBF");
    deleteSecond("VSLINK.DBF");
    EXPECT_EQ(storedVert(), (std::vector<std::string>{"Klemme/A/0101"}));
    EXPECT_EQ(storedVs(), (std::vector<std::string>{"Klemme/0101/1/1"}));

    bom({{"Klemme", "A"}, {"Sicherung", "B16"}});
    // The index was built before the deletion and still covers the record, so the list has to look
    // at the deletion mark itself.
    deleteSecond("OXSTKL.DBF");
    OXMVERTLINKS list;
    ASSERT_EQ(list._XSIRC, 0);
    EXPECT_EQ(keys(list), (std::vector<std::string>{"Klemme/A/0101"}));
}

TEST_F(MaterialLinks, DistributorStoredAndBomEntriesSortByTheSameWidths) {
    // A stored "A" and a bill-of-materials "B" of one description: ordinary
    // order, whichever source each comes from.
    links("VERTLINK.DBF", {{"Klemme", "A", "0101"}}, data::layouts::vertlink());
    bom({{"Klemme", "B"}});
    OXMVERTLINKS list;
    EXPECT_EQ(keys(list), (std::vector<std::string>{"Klemme/A/0101", "Klemme/B/"}));
}

TEST_F(MaterialLinks, DistributorMergeTakesOverEmptyPositionsAndAddsOthers) {
    links("VERTLINK.DBF", {{"Klemme", "A", "0101"}, {"Sicherung", "B16", "0105"}}, data::layouts::vertlink());
    links("OTHER.DBF", {{"Klemme", "A", ""}, {"Schuetz", "25A", "0707"}, {"Sicherung", "B16", "0909"}},
          data::layouts::vertlink());
    OXMVERTLINKS here(pf("VERTLINK.DBF"), nullptr, true), other(pf("OTHER.DBF"), nullptr, true);
    here.MERGELINKS(other);
    // The other list wins for an equal key, even with an empty position: "0101" of Klemme is
    // cleared and Sicherung goes from "0105" to "0909". Schuetz is new and lands in its sorted
    // place.
    EXPECT_EQ(keys(here), (std::vector<std::string>{"Klemme/A/", "Schuetz/25A/0707", "Sicherung/B16/0909"}));
}

TEST_F(MaterialLinks, DistributorMissingTablesFail) {
    links("VERTLINK.DBF", {{"Klemme", "A", "0101"}}, data::layouts::vertlink());
    // No bill of materials: the stored links stay, the status says so.
    mlt::queueAnswer(gui::IDNO);
    OXMVERTLINKS list;
    EXPECT_EQ(list._XSIRC, -1);
    EXPECT_EQ(list.IHOWMANY(), 1);
    mlt::queueAnswer(gui::IDNO);
    OXMVERTLINKS none(pf("NONE.DBF"), nullptr, true);
    EXPECT_EQ(none._XSIRC, -1);
}

TEST_F(MaterialLinks, OldDistributorTableIsWidenedWithItsRows) {
    links("VERTLINK.DBF", {{"Hauptschalter 63A", "3-polig", "0101"}}, kOldVertLink);
    // A table that stays narrow is read and written as it is.
    {
        OXMVERTLINKS list(pf("VERTLINK.DBF"), nullptr, true);
        ASSERT_EQ(list.IHOWMANY(), 1);
        // Indexes count from 1. The changed value is looked for again after the widening, which
        // shows that the check carries over what was saved into the narrow table.
        list.GETLINKBYINDEX(1)->_XCUPOS = "002";
        ASSERT_TRUE(list.SAVE2DB());
    }
    // The check runs through without returning to the test, so answers for its message boxes have
    // to be ready before the call.
    for (int i = 0; i < 8; ++i) mlt::queueAnswer(gui::IDNO);
    ASSERT_TRUE(data::CADCHECK_DATABASES(checkDirs()));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(pf("VERTLINK.DBF"), dbf::Share::Shared));
        EXPECT_EQ(t.field(1).length, 128);
        EXPECT_EQ(t.field(2).length, 80);
        t.goTop();
        EXPECT_EQ(t.getString("UPOS"), "002");
    }
    EXPECT_EQ(storedVert(), (std::vector<std::string>{"Hauptschalter 63A/3-polig/0101"}));
    // A material longer than the old width now keeps its link.
    const std::string longDescr = "Leitungsschutzschalter B16 1-polig mit Hilfskontakt";
    // The description has 51 characters: more than the old 30, less than the new 128. Cut to 30 it
    // would no longer match the bill of materials, and the position would be lost at the next
    // loading.
    bom({{longDescr, "Typ B"}});
    {
        OXMVERTLINKS list;
        ASSERT_EQ(list.IHOWMANY(), 2);
        // "Hauptschalter" sorts before "Leitungsschutzschalter", so the new material is the second
        // link.
        list.GETLINKBYINDEX(2)->_XCOZ = "0202";
        ASSERT_TRUE(list.SAVE2DB());
    }
    OXMVERTLINKS again;
    ASSERT_EQ(again.IHOWMANY(), 2);
    EXPECT_EQ(mlTrim(again.GETLINKBYINDEX(2)->_XCOZ), "0202");
}

// ---- laying-system and quantity-file links

TEST_F(MaterialLinks, EveryMaterialGetsAtLeastItsRowsOnce) {
    maxLinks("OXVS.INI", 3);
    // Rows without numbers get factor and quantity 1 from the fixture. "Bogen 90" is missing from
    // the bill of materials below and so becomes the unused link.
    links("VSLINK.DBF",
          {{"Kabelrinne 100x60", "verzinkt", "0101"},
           {"Kabelrinne 200x60", "verzinkt", "0201"},
           {"Kabelrinne 200x60", "verzinkt", "0202"},
           {"Kabelrinne 200x60", "verzinkt", "0203", "", "", 2, 3},
           {"Kabelrinne 200x60", "verzinkt", "0203", "", "", 2, 3},
           {"Bogen 90", "alt", "0909", "", "", 4, 1}},
          data::layouts::vslink());
    bom({{"Kabelrinne 100x60", "verzinkt"},
         {"Deckel 100", "verzinkt"},
         {"Kabelrinne 200x60", "verzinkt"},
         {"Deckel 100", "verzinkt"}});
    OXMVSLINKS list;
    ASSERT_EQ(list._XSIRC, 0);
    EXPECT_EQ(list.rowsPerMaterial, 3);
    std::map<std::string, int> rows;
    for (const auto& l : list.links)
        if (l->_XLUSED) ++rows[mlTrim(l->_XCDESCR)];
    // Three empty; one link and two empty; four links (two identical); the
    // material outside the bill of materials gets none.
    EXPECT_EQ(rows,
              (std::map<std::string, int>{{"Deckel 100", 3}, {"Kabelrinne 100x60", 3}, {"Kabelrinne 200x60", 4}}));
    // 3 + 3 + 4 used rows and the unused "Bogen 90" make 11.
    EXPECT_EQ(list.IHOWMANY(), 11);
    // Stored links before the empty rows of their material.
    EXPECT_EQ(keys(list, true)[3], "Kabelrinne 100x60/0101/1/1");
    EXPECT_EQ(keys(list, true)[4], "Kabelrinne 100x60//1/1");
    OXMVSLINK key(nullptr);
    key._XCDESCR = "Kabelrinne 200x60";
    key._XCTYPE = "verzinkt";
    // Counted from 1 and with the unused link: Bogen is 1, Deckel 2 to 4, Kabelrinne 100x60 5 to
    // 7, so this material has 8 to 11.
    EXPECT_EQ(list.SEEKLINKS(key), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(list.COUNTLINK(key), 4);
    // Saved again: every stored link, identical ones and the unused one included.
    ASSERT_TRUE(list.SAVE2DB());
    // Six of the eleven rows come back; the five empty filler rows are not written.
    EXPECT_EQ(storedVs(), (std::vector<std::string>{"Bogen 90/0909/4/1", "Kabelrinne 100x60/0101/1/1",
                                                    "Kabelrinne 200x60/0201/1/1", "Kabelrinne 200x60/0202/1/1",
                                                    "Kabelrinne 200x60/0203/2/3", "Kabelrinne 200x60/0203/2/3"}));
}

TEST_F(MaterialLinks, NoRowsPerMaterialShowsOnlyStoredLinks) {
    maxLinks("OXVS.INI", 0);
    links("VSLINK.DBF", {{"Kabelrinne 100x60", "verzinkt", "0101"}}, data::layouts::vslink());
    bom({{"Kabelrinne 100x60", "verzinkt"}, {"Deckel 100", "verzinkt"}});
    OXMVSLINKS list;
    // With 0 a material without a stored link, here "Deckel 100", gets no row at all.
    EXPECT_EQ(keys(list, true), (std::vector<std::string>{"Kabelrinne 100x60/0101/1/1"}));
}

TEST_F(MaterialLinks, MissingRowsPerMaterialIsReadAsItsDefaultAndWritten) {
    const struct {
        bool quantityFiles;
        const char* ini;
        int rows;
    } cases[] = {{false, "OXVS.INI", 3}, {true, "OXM.INI", 1}};
    bom({{"Kabelrinne 100x60", "verzinkt"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        // The test writes no link table, so the check has to provide an empty one before the list
        // can load.
        ASSERT_TRUE(data::CHECKVSLINK(pf(OXMVSLINKS::tableName(c.quantityFiles))));
        // The settings are to come from the file and not from memory. The second clearing below
        // does the same for the written value.
        profile::clearCache();
        OXMVSLINKS list({}, nullptr, false, c.quantityFiles);
        ASSERT_EQ(list._XSIRC, 0);
        EXPECT_EQ(list.rowsPerMaterial, c.rows);
        EXPECT_EQ(list.IHOWMANY(), c.rows);
        profile::clearCache();
        // -5 is neither of the expected defaults, so an entry that was not written would show.
        EXPECT_EQ(iniFile(c.ini).GETINTVALUE("MASSEN", "MAXLINKS", -5), c.rows);
    }
}

TEST_F(MaterialLinks, MergeAddsEveryLinkThatIsNotIdentical) {
    links("VSLINK.DBF", {{"Kabelrinne 100x60", "verzinkt", "0101", "", "", 1, 2}}, data::layouts::vslink());
    links("OTHER.DBF",
          {{"Kabelrinne 100x60", "verzinkt", "0101", "", "", 1, 2},
           {"Kabelrinne 100x60", "verzinkt", "0102", "", "", 1, 2},
           {"Kabelrinne 100x60", "verzinkt", "0101", "", "", 3, 2}},
          data::layouts::vslink());
    OXMVSLINKS here(pf("VSLINK.DBF"), nullptr, true), other(pf("OTHER.DBF"), nullptr, true);
    here.MERGELINKS(other);
    // Unlike the distributor merge, nothing is replaced. The first row of the other table equals
    // the stored link and is skipped; the second differs in position, the third in factor, and
    // both follow in their order.
    EXPECT_EQ(keys(here), (std::vector<std::string>{"Kabelrinne 100x60/0101/1/2", "Kabelrinne 100x60/0102/1/2",
                                                    "Kabelrinne 100x60/0101/3/2"}));
}

TEST_F(MaterialLinks, LongMaterialKeepsItsLinkAcrossSaveAndOpening) {
    maxLinks("OXVS.INI", 3);
    ASSERT_TRUE(data::CHECKVSLINK(pf("VSLINK.DBF")));
    // 112 + 13 characters fit the 128 of the current layout but not the 120 of the older one;
    // likewise the type has 40, between 30 and 80.
    const std::string descr = std::string(112, 'K') + " 100x60 verz.";    // 125 characters
    const std::string type = "feuerverzinkt nach DIN EN ISO 1461 mit D";  // 40 characters
    ASSERT_EQ(descr.size(), 125u);
    ASSERT_EQ(type.size(), 40u);
    bom({{descr, type}});
    {
        OXMVSLINKS list;
        // Nothing is stored yet, so the material gets three empty rows, and filling the first
        // makes it a link.
        ASSERT_EQ(list.IHOWMANY(), 3);
        list.GETLINKBYINDEX(1)->_XCOZ = "0101";
        ASSERT_TRUE(list.SAVE2DB());
    }
    OXMVSLINKS again;
    // The stored link counts towards the three rows: one link and two empty rows, with the link in
    // front.
    ASSERT_EQ(again.IHOWMANY(), 3);
    EXPECT_TRUE(again.GETLINKBYINDEX(1)->_XLUSED);
    EXPECT_EQ(mlTrim(again.GETLINKBYINDEX(1)->_XCOZ), "0101");
    // The take-off's stored-only list finds it by the full material.
    OXMVSLINKS stored(pf("VSLINK.DBF"), nullptr, true);
    OXMVSLINK key(nullptr);
    key._XCDESCR = descr;
    key._XCTYPE = type;
    EXPECT_EQ(stored.SEEKLINKS(key), (std::vector<int>{1}));
}

TEST_F(MaterialLinks, OldLinkTablesAreWidenedWithTheirRowsOnce) {
    links("VSLINK.DBF", {{"Kabelrinne 100x60", "verzinkt", "0101", "", "", 2, 3}}, oldVsLink(120, 30));
    links("TQFLINK.DBF", {{"Unterputzdose", "tief", "0303"}}, oldVsLink(120, 30));
    for (int i = 0; i < 8; ++i) mlt::queueAnswer(gui::IDNO);
    ASSERT_TRUE(data::CADCHECK_DATABASES(checkDirs()));
    for (const char* name : {"VSLINK.DBF", "TQFLINK.DBF"}) {
        dbf::Table t;
        ASSERT_TRUE(t.open(pf(name), dbf::Share::Shared)) << name;
        // Field numbers start at 1, so these are the description and the type, narrowed to 120 and
        // 30 above.
        EXPECT_EQ(t.field(1).length, 128) << name;
        EXPECT_EQ(t.field(2).length, 80) << name;
    }
    EXPECT_EQ(storedVs(), (std::vector<std::string>{"Kabelrinne 100x60/0101/2/3"}));
    EXPECT_EQ(storedVs("TQFLINK.DBF"), (std::vector<std::string>{"Unterputzdose/0303/1/1"}));
    // A second opening of the project changes neither table.
    const std::string vs = tamo::testsupport::readAll(pf("VSLINK.DBF")),
                      tqf = tamo::testsupport::readAll(pf("TQFLINK.DBF"));
    for (int i = 0; i < 8; ++i) mlt::queueAnswer(gui::IDNO);
    ASSERT_TRUE(data::CADCHECK_DATABASES(checkDirs()));
    // Compared byte by byte, so a repeated conversion that changes anything in the file would be
    // noticed, even if the links still read the same.
    EXPECT_EQ(tamo::testsupport::readAll(pf("VSLINK.DBF")), vs);
    EXPECT_EQ(tamo::testsupport::readAll(pf("TQFLINK.DBF")), tqf);
}

TEST_F(MaterialLinks, QuantityTooWideForItsFieldFailsTheSaveAndLeavesTheTable) {
    links("VSLINK.DBF", {{"Kabelrinne 100x60", "verzinkt", "0101"}}, data::layouts::vslink());
    OXMVSLINKS list(pf("VSLINK.DBF"), nullptr, true);
    // With two decimals this needs the eleven characters "10000000.00"; the largest value that
    // fits is 999999.99.
    list.GETLINKBYINDEX(1)->_XFMMENGE = 1e7;  // "MMENGE" holds 9 places with 2 decimals
    mlt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(list.SAVE2DB());
    // The record keeps its old quantity 1, so the failed save has not left a cut or empty number
    // behind.
    EXPECT_EQ(storedVs(), (std::vector<std::string>{"Kabelrinne 100x60/0101/1/1"}));
}

TEST_F(MaterialLinks, SaveWhileHeldElsewhereLeavesTheTable) {
    links("VSLINK.DBF", {{"Kabelrinne 100x60", "verzinkt", "0101"}}, data::layouts::vslink());
    OXMVSLINKS list(pf("VSLINK.DBF"), nullptr, true);
    list.GETLINKBYINDEX(1)->_XCOZ = "0909";
    const std::string table = pf("VSLINK.DBF");
    // The child opens the table shared and keeps it open until release(). That alone is enough to
    // make the save fail.
    testsupport::HoldingChild holder([&] { return g_matLinkHeld.open(table, dbf::Share::Shared) ? 'o' : 'x'; });
    // Waiting for the answer makes sure that the table is held before the save starts.
    ASSERT_EQ(holder.answer(), 'o');
    mlt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(list.SAVE2DB());
    // Released before the table is read again; the position is still "0101", not the "0909" set in
    // the list.
    holder.release();
    EXPECT_EQ(storedVs(), (std::vector<std::string>{"Kabelrinne 100x60/0101/1/1"}));
}
