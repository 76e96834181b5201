// The cable link list over a project's link table and cable export:
// loading, the seek rule, merge, rows and the save, old narrow tables.
#include "results/oxmkabellinks.h"

#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "results/oxm.h"
#include "results/oxmcabledata.h"
#include "results/tests/oxm_fixture.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
namespace klt = tamo::gui::test;

namespace {

// Lives at file scope so that the table stays open after the lambda that opens it in the holding
// child has returned. A local table would close at once and hold nothing.
dbf::Table g_kabLinkHeld;

// The empty defaults let a row name just its key of type, dimension and VA. Positions are given in
// order, so a second position needs three empty strings before it.
struct LinkRow {
    std::string art, dim, va, oz1{}, lb1{}, up1{}, oz2{}, lb2{}, up2{};
};

}  // namespace

// Writes a link table and a cable export into the project folder, then compares the lists built
// from them as short key texts. The base fixture is set up first and torn down last, because it
// provides the project folder.
class KabelLinks : public OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        klt::setActive(true);
    }
    void TearDown() override {
        klt::reset();
        OxmEnv::TearDown();
    }
    std::string pf(const std::string& name) const { return (proj / name).string(); }
    // The layout and name can be replaced, for tests that need a table with narrow fields or a
    // second table to merge from.
    void links(const std::vector<LinkRow>& rows, const dbf::Structure& layout = data::layouts::kablink(),
               const std::string& name = "KABLINK.DBF") {
        dbf::Table t;
        ASSERT_TRUE(t.create(pf(name), layout));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("KABEL_ART", r.art));
            EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(t.putString("VA", r.va));
            EXPECT_TRUE(t.putString("OZ1", r.oz1));
            EXPECT_TRUE(t.putString("LB_UB1", r.lb1));
            EXPECT_TRUE(t.putString("UPOS1", r.up1));
            EXPECT_TRUE(t.putString("OZ2", r.oz2));
            EXPECT_TRUE(t.putString("LB_UB2", r.lb2));
            EXPECT_TRUE(t.putString("UPOS2", r.up2));
            EXPECT_TRUE(t.commit());
        }
    }
    // Writes only the three key fields; positions given in a row are ignored.
    void exportRows(const std::vector<LinkRow>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.create(pf("CMEXPORT.DBF"), cableExportLayout()));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("KABEL_ART", r.art));
            EXPECT_TRUE(t.putString("KABEL_DIM", r.dim));
            EXPECT_TRUE(t.putString("VA", r.va));
            EXPECT_TRUE(t.commit());
        }
    }
    // Cuts the trailing blanks of the padded fields but keeps leading ones, so a stray leading
    // blank would show up in a comparison. An empty first position leaves two slashes together, as
    // in "NY/3x1,5/A//0404".
    static std::string keyOf(const OXMKABELLINK& l) {
        auto trim = [](std::string s) {
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return s;
        };
        return trim(l._XCKABELART) + "/" + trim(l._XCKABELDIM) + "/" + trim(l._XCVA) + "/" + trim(l._XCOZ1) + "/" +
               trim(l._XCOZ2);
    }
    // Keeps the order of the list, so every comparison with it also checks the sorting.
    std::vector<std::string> keys(const OXMKABELLINKS& list) const {
        std::vector<std::string> out;
        for (const auto& l : list.links) out.push_back(keyOf(*l));
        return out;
    }
    // Reads the table back through a fresh list, so the result shows what was saved and not what a
    // test still holds in memory. With true as the last argument the export is left out.
    std::vector<std::string> stored(const std::string& name = "KABLINK.DBF") {
        OXMKABELLINKS list(pf(name), nullptr, true);
        EXPECT_EQ(list._XSIRC, 0);
        return keys(list);
    }
};

TEST_F(KabelLinks, LoadingKeepsTheFirstOfAKeyAndTheStoredPositions) {
    // " NYM" and "NYM" count as one key, since outer blanks do not matter, and the first row wins
    // with 0101. Lower-case "nym" is a key of its own and sorts after the capitals.
    links({{"NYM", "3x1,5", "A", "0101"},
           {" NYM", "3x1,5 ", "A", "0202"},
           {"nym", "3x1,5", "A", "0303"},
           {"NY", "3x1,5", "A", "", "", "", "0404"}});
    exportRows({{"NYM", "3x1,5", "A"}, {"NYMX", "3x1,5", "A"}, {"NYM", "3x1,5", "E"}});
    OXMKABELLINKS list;
    ASSERT_EQ(list._XSIRC, 0);
    // The export's entry of a stored key adds nothing; case and prefix make other keys.
    // Stored and export keys now pad to the same widths: ordinary key order.
    EXPECT_EQ(keys(list), (std::vector<std::string>{"NY/3x1,5/A//0404", "NYM/3x1,5/A/0101/", "NYM/3x1,5/E//",
                                                    "NYMX/3x1,5/A//", "nym/3x1,5/A/0303/"}));
    OXMKABELLINK key(nullptr);
    key._XCKABELART = "NYMX ";
    key._XCKABELDIM = "3x1,5";
    key._XCVA = "A";
    // Positions count from 1 and 0 means not found. The trailing blank in "NYMX " does no harm,
    // while the star in "NYM*" is an ordinary character and matches nothing.
    EXPECT_EQ(list.SEEKLINK(key), 4);
    key._XCKABELART = "NYM*";
    EXPECT_EQ(list.SEEKLINK(key), 0);
}

TEST_F(KabelLinks, MissingExportOrTableFails) {
    links({{"NYM", "3x1,5", "A", "0101"}});
    // The answer has to be queued before the list is constructed, because loading happens in the
    // constructor and asks about the missing export.
    klt::queueAnswer(gui::IDNO);
    OXMKABELLINKS list;
    EXPECT_EQ(list._XSIRC, -1);
    // The stored link is kept although the status is -1, so a failed status does not mean an empty
    // list.
    EXPECT_EQ(list.IHOWMANY(), 1);
    OXMKABELLINKS stored(pf("KABLINK.DBF"), nullptr, true);
    EXPECT_EQ(stored._XSIRC, 0);
    klt::queueAnswer(gui::IDNO);
    OXMKABELLINKS none(pf("NONE.DBF"), nullptr, true);
    EXPECT_EQ(none._XSIRC, -1);
}

TEST_F(KabelLinks, MergeCopiesAllPositionFieldsAndAddsMissingLinks) {
    links({{"NYM", "3x1,5", "A", "0101", "A", "001", "0201"}, {"NYY", "5x2,5", "E", "0105"}});
    links({{"NYM", "3x1,5", "A", "", "", "", "0909", "B", "002"}, {"J-Y", "2x2x0,8", "A", "0707"}},
          data::layouts::kablink(), "OTHER.DBF");
    OXMKABELLINKS here(pf("KABLINK.DBF"), nullptr, true), other(pf("OTHER.DBF"), nullptr, true);
    // For a key in both lists the other list wins in all six position fields, even where its field
    // is empty: NYM loses 0101 and its second position turns from 0201 to 0909. J-Y is added, and
    // NYY, known only here, stays.
    here.MERGELINKS(other);
    EXPECT_EQ(keys(here), (std::vector<std::string>{"J-Y/2x2x0,8/A/0707/", "NYM/3x1,5/A//0909", "NYY/5x2,5/E/0105/"}));
    const auto nym = here.link(2);
    // Emptied fields still hold blanks to their full width, five for LB_UB and three for UPOS.
    EXPECT_EQ(nym->_XCLBUB1, "     ");
    EXPECT_EQ(nym->_XCUPOS1, "   ");
    EXPECT_EQ(nym->_XCLBUB2, "B    ");
    EXPECT_EQ(nym->_XCUPOS2, "002");
}

TEST_F(KabelLinks, SaveKeepsLinksWithAPositionOnly) {
    links({{"NYM", "3x1,5", "A", "", "", "", "0201"}});
    exportRows({{"NYY", "5x2,5", "E"}});
    OXMKABELLINKS list;
    // One link comes from the table and one from the export. NYY has no position and is dropped on
    // saving, while for NYM the second position alone is enough.
    ASSERT_EQ(list.IHOWMANY(), 2);
    ASSERT_TRUE(list.SAVE2DB());
    EXPECT_EQ(stored(), (std::vector<std::string>{"NYM/3x1,5/A//0201"}));
}

TEST_F(KabelLinks, SaveWhileHeldElsewhereLeavesTheTable) {
    links({{"NYM", "3x1,5", "A", "0101"}});
    OXMKABELLINKS list(pf("KABLINK.DBF"), nullptr, true);
    list.link(1)->_XCOZ1 = "0909";
    const std::string table = pf("KABLINK.DBF");
    // The child opens the table shared and keeps it open. That is enough to make SAVE2DB fail, so
    // saving needs the table to itself.
    testsupport::HoldingChild holder([&] { return g_kabLinkHeld.open(table, dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    klt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(list.SAVE2DB());
    EXPECT_EQ(klt::shownBoxes().size(), 1u);
    // Let go before the table is read back. It still holds 0101; the change to 0909 exists only in
    // the list.
    holder.release();
    EXPECT_EQ(stored(), (std::vector<std::string>{"NYM/3x1,5/A/0101/"}));
}

TEST_F(KabelLinks, OldNarrowTableIsWidenedByTheProjectCheck) {
    const dbf::Structure narrow{{"KABEL_ART", 'C', 12, 0}, {"KABEL_DIM", 'C', 12, 0}, {"VA", 'C', 3, 0},
                                {"OZ1", 'C', 20, 0},       {"LB_UB1", 'C', 5, 0},     {"UPOS1", 'C', 3, 0},
                                {"OZ2", 'C', 20, 0},       {"LB_UB2", 'C', 5, 0},     {"UPOS2", 'C', 3, 0}};
    links({{"NYM", "3x1,5", "A", "0101"}}, narrow);
    data::TableCheckDirs dirs{master.string(), proj.string(), (proj / "cable").string(), (proj / "eib").string(),
                              false};
    // Only the link table matters here: the missing cable master data are declined.
    for (int i = 0; i < 8; ++i) klt::queueAnswer(gui::IDNO);
    ASSERT_TRUE(data::CADCHECK_DATABASES(dirs));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(pf("KABLINK.DBF"), dbf::Share::Shared));
        // Fields are counted from 1: field 1 is KABEL_ART, widened from 12 to 50, and field 2 is
        // KABEL_DIM, widened from 12 to 25.
        EXPECT_EQ(t.field(1).length, 50);
        EXPECT_EQ(t.field(2).length, 25);
    }
    EXPECT_EQ(stored(), (std::vector<std::string>{"NYM/3x1,5/A/0101/"}));
    OXMKABELLINKS list(pf("KABLINK.DBF"), nullptr, true);
    auto l = list.newLink();
    // Sixteen characters, too long for the old field of 12, so this link can be stored in full
    // only after the widening.
    l->_XCKABELART = "NHXH-J FE180/E30";
    l->_XCKABELDIM = "3x1,5";
    l->_XCVA = "A";
    l->_XCOZ1 = "0102";
    ASSERT_TRUE(list.ADDLINK(l));
    ASSERT_TRUE(list.SAVE2DB());
    EXPECT_EQ(stored(), (std::vector<std::string>{"NHXH-J FE180/E30/3x1,5/A/0102/", "NYM/3x1,5/A/0101/"}));
}

TEST_F(KabelLinks, OldNarrowTableThatStaysNarrowStillLoadsAndSaves) {
    const dbf::Structure narrow{{"KABEL_ART", 'C', 12, 0}, {"KABEL_DIM", 'C', 12, 0}, {"VA", 'C', 3, 0},
                                {"OZ1", 'C', 20, 0},       {"LB_UB1", 'C', 5, 0},     {"UPOS1", 'C', 3, 0},
                                {"OZ2", 'C', 20, 0},       {"LB_UB2", 'C', 5, 0},     {"UPOS2", 'C', 3, 0}};
    links({{"NYM", "3x1,5", "A", "0101"}}, narrow);
    // Opens the table without the project check, so the fields keep their 12 characters through
    // loading and saving.
    OXMKABELLINKS list(pf("KABLINK.DBF"), nullptr, true);
    ASSERT_EQ(list.IHOWMANY(), 1);
    // link returns the list's own object, so the assignment changes what SAVE2DB writes.
    list.link(1)->_XCOZ2 = "0202";
    ASSERT_TRUE(list.SAVE2DB());
    EXPECT_EQ(stored(), (std::vector<std::string>{"NYM/3x1,5/A/0101/0202"}));
}

TEST_F(KabelLinks, RowsShowMethodAndMissingPositions) {
    links({{"NYM", "3x1,5", "X", "0101"}});
    // Returns neither a mask nor an LV, so no position number can be looked up. It is declared
    // before the list, which is given its address, and so outlives it.
    struct NoPositions : KABLINKPOSSOURCE {
        const classification::OZMASKE* OOZMASKE() const override { return nullptr; }
        tender::LV* OLV() const override { return nullptr; }
    } source;
    OXMKABELLINKS list(pf("KABLINK.DBF"), &source, true);
    const auto row = list.link(1)->BUILDLVITEM();
    EXPECT_EQ(row.text("KAB_ART"), "NYM");
    EXPECT_EQ(row.text("KAB_VA"), "ohne Verlegungsart");
    EXPECT_EQ(row.text("KAB_OZKAB"), "0101");
    // The note appears only where a number is set but not found. The second position has no
    // number, so both of its columns stay empty.
    EXPECT_EQ(row.text("KAB_KTKAB"), "Pos nicht gefunden !");
    EXPECT_EQ(row.text("KAB_OZROHR"), "");
    EXPECT_EQ(row.text("KAB_KTROHR"), "");
}

TEST_F(KabelLinks, EvaluationsReadTheStoredLinksThroughTheInstalledList) {
    links({{"NYM", "3x1,5", "A", "0101"}, {"NYM", "3x1,5", "A", "0202"}});
    exportRows({{"NYY", "5x2,5", "E"}});
    installCableLinks();
    const auto list = cables::kabzlLinks().cableLinks();
    // Undone before the first ASSERT, so that a failure cannot leave the installed list behind for
    // later tests. The list already fetched stays usable.
    cables::resetKabzlLinks();
    ASSERT_TRUE(list);
    // Stored links only, the first of a key.
    ASSERT_TRUE(dynamic_cast<OXMKABELLINKS*>(list.get()));
    cables::CableLink key;
    key._XCKABELART = "NYM";
    key._XCKABELDIM = "3x1,5";
    key._XCVA = "A";
    ASSERT_EQ(list->SEEKLINK(key), 1);
    // Of the two rows with this key the first counts. The field is padded, so only its first four
    // characters are compared.
    EXPECT_EQ(list->GETLINKBYINDEX(1)._XCOZ1.substr(0, 4), "0101");
    key._XCKABELART = "NYY";
    key._XCKABELDIM = "5x2,5";
    key._XCVA = "E";
    // NYY stands only in the export, which this list does not read.
    EXPECT_EQ(list->SEEKLINK(key), 0);
}
