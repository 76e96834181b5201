// The take-off into the base bill of quantities: the quotient rule, the
// transfers of laying-system and cable material, the whole run with its
// question, and a take-off table held elsewhere.
#include <filesystem>

#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include <fstream>
#include <map>
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "boards/oxattribs.h"
#include "boards/schematicdata.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/tenderlink.h"
#include "data/tablechecks.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxm.h"
#include "results/oxmcabledata.h"
#include "results/oxmdialog.h"
#include "results/oxmkabellinks.h"
#include "results/oxmvertlinks.h"
#include "results/oxmvslinks.h"
#include "results/oxvirtualdb.h"
#include "results/tests/oxm_fixture.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "testsupport/faultloop.h"
#include "testsupport/growthinputs.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
namespace tod = tamo::gui::test;

namespace {

// Positions in the internal form of the mask 1122PPPPI, nine characters without separators:
// 010100010 reads as 01, 01, 0001, 0. SetUp creates kPos1 and kPos2; kMissing stays out of the
// position table and drives the "OZ nicht gefunden" cases.
const char* kPos1 = "010100010";
const char* kPos2 = "010100020";
const char* kMissing = "090900090";

// Kept at file scope so that TearDown can close it even when a failed assertion leaves the test
// early. An exclusive hold left open would disturb the removal or reopening of the project's
// tables.
dbf::Table g_takeoffHeld;

// One row for CMEXPORT.DBF, the cable list the take-off reads. The members va, dist and line fill
// the columns VA, DIST and LINENR.
struct ExportLine {
    std::string art, dim, va, dist, line;
    double menge;
};

// Builds a project with revision 3 whose tables all carry the prefix 3__, and offers helpers to
// fill the inputs and read the resulting records back. The helpers open tables exclusively, so a
// test must have released its own handles before it calls them.
class TakeOff : public OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        tod::setActive(true);
        const std::string settings = file("KXSET.DBF");
        tender::CHECK_KXSET(settings);
        tender::KXPROJEKTANGABEN stored(settings);
        // The mask is saved to the project settings because Open and the take-off read it from
        // there. The position numbers written further down must fit it.
        stored._XCOZMASKE = "1122PPPPI";
        ASSERT_TRUE(stored.SAVE2DB(settings));
        ASSERT_TRUE(tender::CHECKKXLVTITEL(file("3__KXLVTITEL.DBF")));
        ASSERT_TRUE(tender::CHECKKXLVPOS(file("3__KXLVPOS.DBF")));
        {
            // The table lives in a block of its own so that its exclusive hold ends before a test
            // opens the positions again.
            dbf::Table t;
            ASSERT_TRUE(t.open(file("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
            for (const char* oz : {kPos1, kPos2}) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("OZ", oz));
                EXPECT_TRUE(t.putString("UPOS", "000"));
                // 7 is a marker value: the take-off writes to the quantity records, and a later
                // test checks that this number in the position table is still the same.
                EXPECT_TRUE(t.putNumber("MENGE", 7));
                EXPECT_TRUE(t.commit());
            }
        }
        ASSERT_TRUE(tender::CHECKKXMA(file("3__KXMA.DBF")));
        ASSERT_TRUE(tender::CHECKOXRLDWG(file("3__OXRLDWG.DBF")));
        ASSERT_TRUE(tender::CHECKOXRLDATA(file("3__OXRLDATA.DBF")));
        ASSERT_TRUE(data::CHECKKXOBS(file("OXOBS.DBF")));
        ASSERT_TRUE(tender::CHECK_KXREVS(file("KXREVS.DBF")));
        ASSERT_TRUE(data::CHECKKABLINK(file("KABLINK.DBF")));
        ASSERT_TRUE(data::CHECKVERTLINK(file("VERTLINK.DBF")));
        ASSERT_TRUE(data::CHECKVSLINK(file("VSLINK.DBF")));
        ASSERT_TRUE(data::CHECKVSLINK(file("TQFLINK.DBF")));
        // Has to agree with the 3__ in the table names above, since the take-off works on the
        // current revision.
        common::setCurrentRevisionNumber(3);
        // An export table without rows is the starting state, so a test that is not about cables
        // has no cable lines to transfer.
        exportLines({});
    }
    // The held table is closed and the global revision number and dialog driver are put back
    // before the base class clears up. These outlive the fixture object, so a leftover would carry
    // into the next test.
    void TearDown() override {
        g_takeoffHeld.close();
        common::setCurrentRevisionNumber(0);
        tod::reset();
        OxmEnv::TearDown();
    }
    // Creates the table anew on each call. A test's list thus replaces the empty one from SetUp
    // instead of being added to it.
    void exportLines(const std::vector<ExportLine>& lines) {
        dbf::Table t;
        ASSERT_TRUE(t.create(file("CMEXPORT.DBF"), cableExportLayout()));
        for (const auto& l : lines) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("KABEL_ART", l.art));
            EXPECT_TRUE(t.putString("KABEL_DIM", l.dim));
            EXPECT_TRUE(t.putString("VA", l.va));
            EXPECT_TRUE(t.putString("DIST", l.dist));
            EXPECT_TRUE(t.putString("LINENR", l.line));
            EXPECT_TRUE(t.putNumber("MENGE", l.menge));
            EXPECT_TRUE(t.commit());
        }
    }
    // Links a cable type to one or two positions. Dimension 3x1,5 and VA A are fixed, so whether
    // an export line finds its link depends on the type alone in these tests. An empty oz2 leaves
    // the second position unused.
    void cableLink(const std::string& art, const std::string& oz1, const std::string& oz2) {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("KABLINK.DBF"), dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("KABEL_ART", art));
        EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
        EXPECT_TRUE(t.putString("VA", "A"));
        EXPECT_TRUE(t.putString("OZ1", oz1));
        EXPECT_TRUE(t.putString("UPOS1", "000"));
        EXPECT_TRUE(t.putString("OZ2", oz2));
        EXPECT_TRUE(t.putString("UPOS2", "000"));
        EXPECT_TRUE(t.commit());
    }
    // A hand record of an earlier take-off.
    void handRecord() {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("3__KXMA.DBF"), dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", kPos2));
        // 42 is a quantity that no take-off in these tests produces, so reading it back proves the
        // old record survived.
        EXPECT_TRUE(t.putNumber("MENGE", 42));
        EXPECT_TRUE(t.commit());
    }
    struct Record {
        std::string oz, oboz1;
        double menge;
    };
    // Reads the quantity records in table order and leaves out those marked as deleted. Text is
    // trimmed, so it compares directly with the position constants. The open is exclusive: call
    // DESTROY and CLOSEDB on the objects under test, or let them go out of scope, first.
    std::vector<Record> records() {
        std::vector<Record> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(file("3__KXMA.DBF"), dbf::Share::Exclusive));
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted())
                out.push_back({t.getString("OZ", true), t.getString("OBOZ1", true), t.getNumber("MENGE")});
        return out;
    }
    // Counts physical rows, deleted ones included. A result of 0 therefore means the table was
    // really emptied, not that its rows were only marked.
    long rows(const std::string& name) {
        dbf::Table t;
        EXPECT_TRUE(t.open(file(name), dbf::Share::Exclusive));
        return static_cast<long>(t.lastRec());
    }

    // Opens what the transfer methods need on one project directory. The order of the members
    // matters because they are initialised in that order: the mask comes from pa, and lv uses both
    // of them.
    struct Open {
        tender::KXPROJEKTANGABEN pa;
        classification::OZMASKE mask;
        tender::LV lv;
        tender::MASSEN records;
        Open(const std::string& dir)
            : pa(dir + "/KXSET.DBF"),
              mask(pa._XCOZMASKE),
              lv(dir + "/3__KXLVPOS.DBF", dir + "/3__KXLVPOS.NTX", mask, pa, true),
              records(dir + "/3__KXMA.DBF", dir, 3) {}
    };
};

}  // namespace

// A quotient above 1 counts whole units, rounded down but at least one: 25 / 3 gives 8, times 2 is
// 16; 14.5 / 3 gives 4, so 8; 2 / 3 gives 0, raised to 1, so 2. With quotient 1 nothing is
// rounded, and 2.5 times 2 stays 5.
TEST(QuotientRule, Cases) {
    const struct {
        double menge, quotient, quantity, expected;
    } cases[] = {
        {25, 3, 2, 16}, {2, 3, 2, 2}, {14.5, 3, 2, 8}, {2.5, 1, 2, 5}, {0.4, 3, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(OXM::QUOTIENTRULE(c.menge, c.quotient, c.quantity), c.expected)
            << c.menge << " / " << c.quotient << " * " << c.quantity;
}

TEST_F(TakeOff, LayingSystemMaterialGoesThroughAllItsLinks) {
    Open o(proj.string());
    ASSERT_EQ(o.lv._XSIRC, 0);
    ASSERT_EQ(o.records._XSIRC, 0);
    OXMVSLINKS links({}, nullptr, true);
    // Adds a link from a material to a position, with the quotient in fact and the quantity per
    // unit in menge. The type 300 is the same text that the rows below put into AUSF. Several
    // links of one material are kept in the order added, which is the order of the records checked
    // later.
    auto link = [&](const char* descr, const char* oz, double fact, double menge) {
        auto l = links.newLink();
        l->_XCDESCR = descr;
        l->_XCTYPE = "300";
        l->_XCOZ = oz;
        l->_XCUPOS = "000";
        l->_XFMFACT = fact;
        l->_XFMMENGE = menge;
        links.links.push_back(l);
    };
    // Rinne has three links, and one bad target must not stop the others: 25 gives 16 under kPos1
    // by the quotient rule, 25 under kPos2 with quotient 1, and an error for the position that
    // doesn't exist.
    link("Rinne", kPos1, 3, 2);
    link("Rinne", kPos2, 1, 1);
    link("Rinne", kMissing, 1, 1);
    link("Leer", kPos1, 1, 1);
    // A quotient of 0 can't be divided by, so this link has to end as an error and not as a
    // record.
    link("Kaputt", kPos1, 0, 1);
    auto table = makeLayingSystemTable();
    auto row = [&](const char* material, double menge) {
        table->APPEND();
        table->PUTTEXT("MATERIAL", material);
        table->PUTTEXT("AUSF", "300");
        table->PUTTEXT("OBOZ1", "01");
        table->PUTNUM("MENGE", menge);
    };
    row("Rinne", 25);
    // A quantity of 0 is passed over although a link exists: neither a record nor an error comes
    // from it.
    row("Leer", 0);
    row("Kaputt", 2);
    row("Frei", 1);
    OXM m;
    ASSERT_TRUE(m.VSDATA2QS(*table, o.lv, o.records, links, o.mask));
    // Both are closed before records() opens the quantity table exclusively.
    o.records.DESTROY();
    o.lv.CLOSEDB();
    const auto got = records();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].oz, kPos1);
    EXPECT_DOUBLE_EQ(got[0].menge, 16);
    EXPECT_EQ(got[1].oz, kPos2);
    EXPECT_DOUBLE_EQ(got[1].menge, 25);
    EXPECT_EQ(got[1].oboz1, "01");
    // One error each for the missing position, the zero quotient and the material without a link,
    // in the order of the rows. The call as a whole still succeeded: such errors are listed and do
    // not end the transfer.
    ASSERT_EQ(m._XAVSERRORS.size(), 3u);
    EXPECT_EQ(m._XAVSERRORS[0]->_XCDESCR, "Rinne");
    EXPECT_EQ(m._XAVSERRORS[0]->_XCERR, "OZ nicht gefunden");
    EXPECT_FALSE(m._XAVSERRORS[0]->_XCOZ.empty());
    EXPECT_EQ(m._XAVSERRORS[1]->_XCERR, "Ungültiger Quotient");
    EXPECT_EQ(m._XAVSERRORS[2]->_XCDESCR, "Frei");
    EXPECT_EQ(m._XAVSERRORS[2]->_XCERR, "keine LV-Verknüpfung");
}

TEST_F(TakeOff, CablesWriteTheirPositionsAndListSortedErrorsOnce) {
    cableLink("NYM-J", kPos1, kPos2);
    // The first position is missing but the second exists. Only the two records of NYM-J are
    // expected below, so a link with a bad first position writes nothing to its second either.
    cableLink("NYY-J", kMissing, kPos2);
    // The input is deliberately out of order. ZZ and AA have no link; AA comes twice, on two
    // boards, and must be listed once. The last NYM-J line has quantity 0 and adds no record.
    exportLines({{"NYM-J", "3x1,5", "A", "UV1", "1", 12},
                 {"ZZ", "3x1,5", "A", "UV1", "2", 1},
                 {"NYY-J", "3x1,5", "A", "UV1", "2", 5},
                 {"AA", "3x1,5", "A", "UV1", "3", 1},
                 {"AA", "3x1,5", "A", "UV2", "1", 1},
                 {"NYM-J", "3x1,5", "A", "UV3", "1", 0}});
    Open o(proj.string());
    classification::OYOBS terms({}, nullptr);
    OXM m;
    ASSERT_TRUE(m.CABLE2QS(nullptr, o.lv, o.records, terms));
    o.records.DESTROY();
    o.lv.CLOSEDB();
    const auto got = records();
    // The 12 of NYM-J goes to both linked positions in full; it is not split between them.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].oz, kPos1);
    EXPECT_EQ(got[1].oz, kPos2);
    EXPECT_DOUBLE_EQ(got[1].menge, 12);
    ASSERT_EQ(m._XAKABELERRORS.size(), 3u);
    // The errors come sorted by cable type, not in input order: AA, NYY-J, ZZ. Just the leading
    // characters are compared, so the check does not depend on what follows the type name in the
    // field.
    EXPECT_EQ(m._XAKABELERRORS[0]->_XCKABELART.substr(0, 2), "AA");
    EXPECT_EQ(m._XAKABELERRORS[1]->_XCKABELART.substr(0, 5), "NYY-J");
    EXPECT_EQ(m._XAKABELERRORS[1]->_XCERR, "OZ nicht gefunden");
    EXPECT_EQ(m._XAKABELERRORS[2]->_XCKABELART.substr(0, 2), "ZZ");
}

// The cable take-off into a growing term tree: its records, terms and
// errors on the growth benchmark's inputs stay what they were.
TEST_F(TakeOff, CablesWithTermsKeepTheirOutputsOnTheGrowthInputs) {
    namespace growth = tamo::testsupport::growth;
    // The digests are recorded results for the two input sizes. They cover the records, the terms
    // and the errors together, so a change in any of these outputs shows up here, also when it was
    // intended.
    const struct {
        int n;
        std::uint64_t digest;
    } cases[] = {{1024, 0x1426adde1dce82a7ull}, {4096, 0x3ee8038d64111f52ull}};
    for (const auto& c : cases) {
        // Every size gets its own directory, so the records of the first run are not part of the
        // second digest.
        const auto dir = proj / ("growth" + std::to_string(c.n));
        const auto system = growth::cableTakeOffProject(dir, c.n);
        ASSERT_TRUE(system);
        // The run takes its project from this global setting, while Open is given the directory
        // directly. Both have to name the same place.
        tamo::app::setCurrentProjectDirectory(dir.string());
        auto terms = growth::cableTakeOffTerms(system);
        OXM m;
        {
            // The handles end with this block, because the quantity table is opened exclusively
            // below to compute the digest.
            Open o(dir.string());
            ASSERT_EQ(o.records._XSIRC, 0);
            ASSERT_TRUE(m.CABLE2QS(nullptr, o.lv, o.records, *terms));
            o.records.DESTROY();
            o.lv.CLOSEDB();
        }
        // The top item, a term per board and per line of four cables.
        EXPECT_EQ(terms->IHOWMANY(), 1 + c.n / 128 + c.n / 4) << c.n;
        ASSERT_EQ(m._XAKABELERRORS.size(), 2u);
        dbf::Table t;
        ASSERT_TRUE(t.open((dir / "3__KXMA.DBF").string(), dbf::Share::Exclusive));
        // A plain lower limit beside the digest: it shows at once if the run wrote hardly any
        // records.
        EXPECT_GT(t.lastRec(), static_cast<std::uint32_t>(c.n / 2));
        // On a mismatch the message gives the size in decimal and then the digest found in
        // hexadecimal, the form used in the table above.
        EXPECT_EQ(growth::cableTakeOffDigest(t, *terms, m), c.digest)
            << c.n << std::hex << " " << growth::cableTakeOffDigest(t, *terms, m);
    }
}

TEST_F(TakeOff, NoToTheQuestionChangesNothing) {
    handRecord();
    // The answer has to be queued before the call, since the question is answered while CAD2QS
    // runs.
    tod::queueAnswer(gui::IDNO);
    OXM m;
    EXPECT_FALSE(m.CAD2QS(nullptr, 0));
    ASSERT_EQ(tod::shownBoxes().size(), 1u);
    EXPECT_NE(tod::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    EXPECT_NE(tod::shownBoxes()[0].text.find("Bestehende Massen"), std::string::npos);
    // The second button is preselected, so pressing Enter by habit keeps the existing quantities.
    EXPECT_TRUE(tod::shownBoxes()[0].flags & gui::MB_DEFBUTTON2);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(TakeOff, AnEmptyListLeavesOnlyCableRecordsAndEmptyTakeOffTables) {
    handRecord();
    cableLink("NYM-J", kPos1, "");
    // The two lines agree in all but their quantity and end as a single record of 12 + 3 = 15.
    exportLines({{"NYM-J", "3x1,5", "A", "UV1", "1", 12}, {"NYM-J", "3x1,5", "A", "UV1", "1", 3}});
    {
        dbf::Table t;
        // A row left from before makes the later check for 0 rows mean something: without it the
        // table would be empty even if the run never touched it.
        ASSERT_TRUE(t.open(file("3__OXRLDWG.DBF"), dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.commit());
    }
    // The second run starts from the result of the first. It must still give 15, not 30, which
    // shows that old records are replaced and not added to. The hand record is gone after the
    // first run for the same reason.
    for (int run = 0; run < 2; ++run) {
        tod::queueAnswer(gui::IDYES);
        OXM m;
        ASSERT_TRUE(m.CAD2QS(nullptr, 0));
        const auto got = records();
        ASSERT_EQ(got.size(), 1u) << run;
        EXPECT_EQ(got[0].oz, kPos1);
        EXPECT_DOUBLE_EQ(got[0].menge, 15);
        EXPECT_EQ(rows("3__OXRLDWG.DBF"), 0);
        EXPECT_EQ(rows("3__OXRLDATA.DBF"), 0);
        // The index used while records are merged must not stay behind in the project.
        EXPECT_FALSE(std::filesystem::exists(file("3__KXMAOB1.NTX")));
    }
    // The positions keep their quantities.
    dbf::Table t;
    ASSERT_TRUE(t.open(file("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
    EXPECT_EQ(t.lastRec(), 2u);
    t.goTop();
    // Still the marker value from SetUp: the take-off fills the records and leaves the bill's own
    // quantities alone.
    EXPECT_EQ(t.getNumber("MENGE"), 7);
}

// Each write of the take-off fails in turn: the revision's quantities, its
// term snapshot and the take-off tables stay as before, or are all new.
TEST_F(TakeOff, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    handRecord();
    cableLink("NYM-J", kPos1, kPos2);
    // Two lines on different line numbers and a link with two positions, so that a run has several
    // records to write and thus several places to fail.
    exportLines({{"NYM-J", "3x1,5", "A", "UV1", "1", 12}, {"NYM-J", "3x1,5", "A", "UV1", "2", 3}});
    // Problems reported by the dialog driver are ignored here, since runs with failing writes may
    // show further boxes. What counts is the text collected in counts.problems.
    tod::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(proj.string(), error, onwards, [&] {
            // Remembers how many boxes were already shown, so that the answer holds the boxes of
            // this run and not those of earlier rounds.
            const std::size_t shown = tod::shownBoxes().size();
            tod::queueAnswer(gui::IDYES);
            OXM m;
            tamo::testsupport::RunAnswer a;
            // The result and the boxes go back together, which lets the loop set what the user was
            // told against what is on disk.
            a.ok = m.CAD2QS(nullptr, 0);
            a.box = tamo::testsupport::boxesSince(shown);
            return a;
        });
        tamo::testsupport::printFaultLoop("take-off", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against an empty pass: if hardly any call had been made to fail, having no
        // problems would prove nothing.
        EXPECT_GT(counts.failedCalls, 5);
    }
}

// The take-off tables open before anything is emptied: one held elsewhere
// leaves the earlier take-off and the snapshot as they were.
TEST_F(TakeOff, ATakeOffTableHeldElsewhereChangesNothing) {
    handRecord();
    // The exclusive hold makes the take-off's own open of this table fail, after the question has
    // been answered with Yes.
    ASSERT_TRUE(g_takeoffHeld.open(file("3__OXRLDATA.DBF"), dbf::Share::Exclusive));
    tod::queueAnswer(gui::IDYES);
    // Spare No answers for the boxes that may follow when the table can't be opened, so the run
    // ends instead of waiting.
    for (int i = 0; i < 8; ++i) tod::queueAnswer(gui::IDNO);
    OXM m;
    EXPECT_FALSE(m.CAD2QS(nullptr, 0));
    g_takeoffHeld.close();
    ASSERT_EQ(records().size(), 1u);
    // The quantity is compared as well as the count, because a new record in place of the old one
    // would also give a size of 1.
    EXPECT_DOUBLE_EQ(records()[0].menge, 42);
    EXPECT_FALSE(std::filesystem::exists(file("3__KXOBS.DBF")));
}

// ---- the take-off button

namespace {

// Drives the button without the real data collection. The override counts its calls and returns
// what the test has set, so a test can tell whether PBQS got as far as this step and what it does
// when the step fails.
class QsDialog : public OXMDIALOG {
public:
    QsDialog() : OXMDIALOG(nullptr, false) {}
    bool collects = true;
    int collected = 0;

protected:
    bool runCableData() override {
        ++collected;
        return collects;
    }
};

// Adds what surrounds the button: a handler for the export dialog that notes its arguments and
// reports status 0, and a stored navigator record whose reset can be observed.
class TakeOffButton : public TakeOff {
protected:
    void SetUp() override {
        TakeOff::SetUp();
        app::registerLaterDialog("KXGAEBOUTDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            gaebArgs.push_back(args);
            return app::DialogOutcome{0, {}};
        });
        // A start value other than 0, so that a reset can be told from an entry that was never
        // touched.
        store().SETDEFAULT("RVNAV_SYNCREC_3", Value(5));
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is.
        app::unregisterLaterDialog("KXGAEBOUTDIALOG");
        TakeOff::TearDown();
    }
    static app::OYDEFAULTS& store() { return *app::appObject()->_XODEFAULTS; }
    // A missing or non-numeric entry reads as -1, which differs from both the start value 5 and
    // the reset value 0.
    double syncRecord() { return store().GETDEFAULT("RVNAV_SYNCREC_3", Value(-1)).numberOr(-1); }
    // Makes revision 3 the base bill. The profile cache is cleared after the write, otherwise an
    // earlier read of the file could still answer.
    void base() {
        testsupport::writeAll(file("MVLT.INI"), "[LVLINK]\r\nBASE_LV=3\r\n");
        profile::clearCache();
    }
    std::vector<std::vector<Value>> gaebArgs;
};

}  // namespace

TEST_F(TakeOffButton, FailingStepsEndSilently) {
    // The cases stop at successive points: before the collection, in it, and at the question after
    // it. An answer of 0 means that no box is expected, so none is queued.
    const struct {
        const char* name;
        bool base, collects;
        int answer, collected;
    } cases[] = {
        {"no base", false, true, gui::IDOK, 0},
        {"collection fails", true, false, 0, 1},
        {"No to the question", true, true, gui::IDNO, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tod::reset();
        tod::setActive(true);
        // Removes the file a previous case may have written and drops its cached content.
        // Otherwise the result would depend on the order of the cases.
        std::filesystem::remove(file("MVLT.INI"));
        profile::clearCache();
        if (c.base) base();
        QsDialog d;
        d.collects = c.collects;
        if (c.answer) tod::queueAnswer(c.answer);
        d.PBQS();
        EXPECT_EQ(d.collected, c.collected);
        // No answer may be left over: this shows that the expected box really came up, since a box
        // that never appeared would leave its answer in the queue.
        EXPECT_EQ(tod::pendingAnswers(), 0);
        // Whatever the stopping point, the navigator record keeps its 5 and the export dialog is
        // not opened.
        EXPECT_DOUBLE_EQ(syncRecord(), 5);
        EXPECT_TRUE(gaebArgs.empty());
    }
}

TEST_F(TakeOffButton, ATakeOffResetsTheNavigatorAndShowsTheExportAndTheErrors) {
    base();
    // SetUp leaves KABLINK without rows, so this cable has no link and gives the one cable error
    // expected below.
    exportLines({{"NYM-J", "3x1,5", "A", "UV1", "1", 12}});
    // A quantity file with one line no link covers.
    std::string line = "0005" + std::string("Kabelrinne") + std::string(40, ' ') + std::string(50, ' ');
    // The line has fixed columns: 4 characters, then 50 for the name, 50 blanks, and 16 for the
    // number. Twelve blanks before the four characters of 12.5 align it to the right, 120
    // characters in all.
    line += std::string(16 - 4, ' ') + "12.5";
    std::ofstream(proj / "LISTE.TQF", std::ios::binary) << line << "\r\n";
    QsDialog d;
    auto tqf = std::make_shared<drawings::OXDWG>();
    tqf->_XCID = "TQF";
    tqf->_XCLOGICALNAME = "LISTE";
    tqf->_XCMATFILE = file("LISTE.TQF");
    d.OM()._XODWGS.ADDDWG(tqf);
    // One Yes is enough: the errors found are shown through the buttons and not through further
    // boxes.
    tod::queueAnswer(gui::IDYES);
    d.PBQS();
    EXPECT_DOUBLE_EQ(syncRecord(), 0);
    ASSERT_EQ(gaebArgs.size(), 1u);
    ASSERT_EQ(gaebArgs[0].size(), 2u);
    // The fallback is true, so an argument that is not a logical value fails the check just as a
    // true one would.
    EXPECT_FALSE(gaebArgs[0][0].logicalOr(true));
    EXPECT_EQ(d.OM()._XAKABELERRORS.size(), 1u);
    EXPECT_TRUE(d.get<gui::Button>("PBERRKABEL").isEnabled());
    // The caption carries the number of errors, so it has to be refreshed after the run along with
    // the enabled state.
    EXPECT_NE(d.get<gui::Button>("PBERRKABEL").caption().find("[1]"), std::string::npos);
    ASSERT_EQ(d.OM()._XAVSERRORS.size(), 1u);
    EXPECT_EQ(d.OM()._XAVSERRORS[0]->_XCDESCR, "Kabelrinne");
    EXPECT_TRUE(d.get<gui::Button>("PBERRVS").isEnabled());
    // No board drawing is in the list, so there can be no board errors and the button stays off.
    EXPECT_FALSE(d.get<gui::Button>("PBERRVERT").isEnabled());
}

// ---- symbols through their materials

namespace {

// Supplies the document manager with the test's master data directory, and with neither a symbol
// library nor a trace.
class TakeOffDocLinks : public objects::DocManLinks {
public:
    std::unique_ptr<objects::SymbolLibrary> createSymbolLibrary() override { return nullptr; }
    std::string masterDataDirectory() override { return master; }
    void trace(const std::string&) override {}
    std::string master;
};

// Extends the project with a building structure and a document manager, so that drawings with
// symbols can be saved and then taken off. The master data tells which symbols are measured by the
// area of their room.
class TakeOffDrawing : public TakeOff {
protected:
    void SetUp() override {
        TakeOff::SetUp();
        writeMaster("OXI.INI",
                    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
                    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
                    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
                    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n");
        // 99 is the ending of the object number 00199 used below. Symbols of that kind have their
        // quantity multiplied by the room's area; those ending in 02 are counted.
        writeMaster("oxFM.INI", "[QUANTITY_BY_REGION]\r\nHowMany=1\r\nItem1=99\r\n");
        // A room of 4 m by 5 m in millimetres.
        dbf::Table t;
        // The numbers are the system 001 followed by two digits per level: building, storey, room.
        // The parent entries come first. The room 010101 has a closed outline of 4000 by 5000,
        // which gives 20 square metres.
        ASSERT_TRUE(t.open(file("OXOBS.DBF"), dbf::Share::Exclusive));
        for (const auto& [oz, data] : std::vector<std::pair<std::string, std::string>>{
                 {"00101", ""},
                 {"0010101", ""},
                 {"001010101", "[REGION]\r\n0.00\r\n0,0\r\n4000,0\r\n4000,5000\r\n0,5000\r\n0,0\r\n[ENDREGION]"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", "Raum"));
            EXPECT_TRUE(t.putMemo("DATA", data));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        links.master = master.string();
        // The links are set before the manager is installed. Both are members of the fixture but
        // are reached through global pointers, so TearDown has to clear them.
        objects::setDocManLinks(&links);
        objects::installDocManager(&dm);
    }
    void TearDown() override {
        // A test may have set this to a local object that no longer exists by now, so the pointer
        // is cleared first. Documents are then closed while manager and links are still in place.
        boards::setSchematicData(nullptr);
        dm.CLOSEDOCS();
        objects::installDocManager(nullptr);
        objects::setDocManLinks(nullptr);
        TakeOff::TearDown();
    }
    // Writes the text twice, under the plain name and with the release suffix of the running
    // version, so a reader of either name finds the same content.
    void writeMaster(const std::string& name, const std::string& text) const {
        std::ofstream(master / name, std::ios::binary) << text;
        std::ofstream(master / (name + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING())),
                      std::ios::binary)
            << text;
    }
    // Sets the object up with its type and default properties first and then overwrites the given
    // ones; the other way round the defaults would replace them. The assertion ends this helper
    // only, so a calling test goes on after a failed save.
    static void save(objects::OXIDOC& doc, std::string_view type, const std::map<int, std::string>& props) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(type).SETUPPROPS();
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(doc.SAVEOBJECT(o, true));
    }
    TakeOffDocLinks links;
    objects::OXIDOCMANAGER dm;
};

}  // namespace

TEST_F(TakeOffDrawing, MaterialsListsGiveRecordsAndEntities) {
    using objects::OXI;
    // The drawings hold position numbers in their external form, so the internal constants are
    // converted with the same mask the project uses.
    const classification::OZMASKE shown("1122PPPPI");
    {
        // The document is written and destroyed inside this block, because the take-off opens the
        // same file itself.
        objects::OXIDOC doc(file("IN-0001"));
        ASSERT_EQ(doc._XSIRC, 0);
        save(doc, OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
        // Three triples, the second naming a position the revision lacks.
        save(doc, OXI::KOBJECTTYPEMSPEC,
             {{3, "00102"},
              {4, "01"},
              {1000, shown.OZINTERN2EXTERN(kPos1)},
              {1001, "a"},
              {1002, "1"},
              {1003, shown.OZINTERN2EXTERN(kMissing)},
              {1004, "b"},
              {1005, "1"},
              {1006, shown.OZINTERN2EXTERN(kPos2)},
              {1007, "c"},
              {1008, "2"}});
        // The list for area objects: half a unit of kPos1 per square metre. In a room of 20 square
        // metres that makes 10.
        save(doc, OXI::KOBJECTTYPEMSPEC, {{3, "00199"}, {1000, shown.OZINTERN2EXTERN(kPos1)}, {1002, "0.5"}});
        // 1A matches the first list and should give two records, as the position in its second
        // triple doesn't exist.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1A"}, {3, "00102"}, {4, "01"}});
        // The same kind as 1A, but with property 55 set to 1. It gives no records, so this
        // property takes a symbol out of the take-off.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1B"}, {3, "00102"}, {4, "01"}, {55, "1"}});
        // No materials list has the number 00103, so this symbol gives nothing and is not reported
        // either.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1C"}, {3, "00103"}, {4, "01"}});
        // 1E lies in the room with an outline, 1F names a room that is not in the table. 1F still
        // gets its entity and record, but with no area to multiply by its quantity is 0.
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1E"}, {3, "00199"}, {8, "010101"}});
        save(doc, OXI::KOBJECTTYPESYM, {{2, "1F"}, {3, "00199"}, {8, "019999"}});
        doc.DESTROY();
    }
    drawings::OXDWG d;
    d._XCID = "IN";
    d._XCMATFILE = file("IN-0001.TDB");
    d._XCLOGICALNAME = "IN-0001";
    {
        Open o(proj.string());
        app::OXDBSERVERPTR entities;
        ASSERT_TRUE(app::OOPEN_DBF(file("3__OXRLDATA.DBF"), "", false, entities));
        OXM m;
        // The last argument is the number of the drawing and becomes the first four digits of the
        // handles, 0003. The other sixteen are a running number within the drawing.
        ASSERT_TRUE(m.INFILE2QS(d, o.mask, o.lv, o.records, *entities, 3));
        std::vector<std::string> got;
        for (entities->goTop(); !entities->eof(); entities->skip())
            got.push_back(entities->getString("RLHANDLE") + " " + entities->getMemo("RLDATA") + " " +
                          num::str(entities->getNumber("RLVALUE"), 4, 1));
        // The running numbers have no gap: the missing position of 1A uses up none. The entities
        // hold the value from the list, 0.5, while the area is applied in the quantity records
        // alone.
        EXPECT_EQ(got,
                  (std::vector<std::string>{"00030000000000000001 1A\r\n  1.0", "00030000000000000002 1A\r\n  2.0",
                                            "00030000000000000003 1E\r\n  0.5", "00030000000000000004 1F\r\n  0.5"}));
        app::CLOSEDB(entities.get());
        // A missing position named in a drawing's materials list is passed over without an entry
        // here, unlike in the transfer of laying-system tables.
        EXPECT_TRUE(m._XAVSERRORS.empty());
    }
    const auto got = records();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].oz, kPos1);
    // 1A has no room property, which gives the term 0; 1E carries its room 010101.
    EXPECT_EQ(got[0].oboz1, "0");
    EXPECT_DOUBLE_EQ(got[1].menge, 2);
    EXPECT_EQ(got[2].oboz1, "010101");
    EXPECT_DOUBLE_EQ(got[2].menge, 10);
    EXPECT_DOUBLE_EQ(got[3].menge, 0);
    dbf::Table t;
    ASSERT_TRUE(t.open(file("3__KXMA.DBF"), dbf::Share::Shared));
    t.goTop();
    EXPECT_EQ(t.getString("OXRLHANDLE"), "00030000000000000001");
    EXPECT_EQ(t.getNumber("INPUTMODE"), 8);
    EXPECT_EQ(t.getString("CADHANDLE", true), "1A");
    EXPECT_EQ(t.getString("CADDWG", true), "IN-0001");
    EXPECT_EQ(t.getMemo("VISDATA"), "[HANDLE]\r\nIN-0001\r\noxISym\r\n1A\r\n[ENDOBJECT]\r\n");
}

// ---- boards

TEST_F(TakeOff, BoardGroupsWriteUnderTheirOwnOrderingTerm) {
    std::ofstream(master / "TERMS.INI", std::ios::binary)
        << "[OSYSTEMDEF]\r\nHowMany=1\r\n"
           "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nUVOZ=01\r\nDescr=Gebaeude\r\n";
    classification::OYOSYSTEMS systems((master / "TERMS.INI").string());
    auto sys = systems.GETOSYSTEMBYINDEX(1);
    ASSERT_TRUE(sys);
    // Two trees of one system: groups is where the board groups are looked up, terms is the tree
    // that grows as records are written.
    classification::OYOBS groups({}, sys), terms({}, sys);
    for (const auto& [oz, descr] :
         std::vector<std::pair<const char*, const char*>>{{"00101", "Gruppe A"}, {"00102", "Gruppe B"}})
        ASSERT_TRUE(groups.INSERTOB(std::make_shared<classification::OYOB>(sys, oz, descr), true, false));
    // UVOZ=01 in the system definition points to this entry. The terms for the groups are not
    // created here; MASDATA2QS adds them.
    ASSERT_TRUE(terms.INSERTOB(std::make_shared<classification::OYOB>(sys, "00101", "Verteiler"), true, false));
    OXMVERTLINKS links({}, nullptr, true);
    auto link = [&](const char* descr, const char* oz) {
        auto l = links.newLink();
        l->_XCDESCR = descr;
        l->_XCOZ = oz;
        l->_XCUPOS = "000";
        links.links.push_back(l);
    };
    link("Schütz", kPos1);
    link("Klemme", kMissing);
    auto board = [](const std::vector<std::pair<const char*, double>>& rows) {
        auto t = makeBoardTable();
        for (const auto& [m, q] : rows) {
            t->APPEND();
            t->PUTTEXT("MATERIAL", m);
            t->PUTNUM("MENGE", q);
        }
        return t;
    };
    {
        Open o(proj.string());
        OXM m;
        // Schütz gives a record of 2, Frei has no link and is listed as an error, and Leer is
        // skipped because of its quantity 0.
        ASSERT_TRUE(m.MASDATA2QS(*board({{"Schütz", 2}, {"Frei", 1}, {"Leer", 0}}), groups, "01", terms, o.lv,
                                 o.records, links, o.mask));
        ASSERT_TRUE(
            m.MASDATA2QS(*board({{"Schütz", 1}, {"Klemme", 4}}), groups, "02", terms, o.lv, o.records, links, o.mask));
        // Group 01 again, after 02. It must find its earlier term and not create a second one, and
        // Frei must not be listed again.
        ASSERT_TRUE(
            m.MASDATA2QS(*board({{"Schütz", 5}, {"Frei", 1}}), groups, "01", terms, o.lv, o.records, links, o.mask));
        // A group the tree lacks writes nothing and lists nothing.
        EXPECT_FALSE(m.MASDATA2QS(*board({{"Unbekannt", 1}}), groups, "09", terms, o.lv, o.records, links, o.mask));
        ASSERT_EQ(m._XAVERTERRORS.size(), 2u);
        EXPECT_EQ(m._XAVERTERRORS[0]->_XCDESCR, "Frei");
        EXPECT_EQ(m._XAVERTERRORS[1]->_XCERR, "OZ nicht gefunden");
    }
    const auto got = records();
    // The records are 2, 1 and 5. The first and third share a term but stay separate, since
    // merging is not part of this call.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].oboz1, got[2].oboz1);
    EXPECT_NE(got[0].oboz1, got[1].oboz1);
    EXPECT_DOUBLE_EQ(got[2].menge, 5);
    // Asserted first, because the next line uses the result without a further test.
    ASSERT_TRUE(terms.SEEKOB(got[1].oboz1));
    EXPECT_EQ(terms.SEEKOB(got[1].oboz1)->_XCDESCR, "Gruppe B");
}

// Installation drawings are numbered in list order; a quantity file and an
// entry of another kind take no number, the other kind only its progress line.
TEST_F(TakeOffDrawing, ARunNumbersTheInstallationDrawings) {
    using objects::OXI;
    const classification::OZMASKE shown("1122PPPPI");
    const struct {
        const char* name;
        const char* handle;
        const char* pos;
    } drawings[] = {{"IN-0001", "1A", kPos1}, {"IN-0002", "2A", kPos2}};
    // Both drawings are alike apart from symbol handle and position, so differences in the result
    // come from their place in the list.
    for (const auto& d : drawings) {
        objects::OXIDOC doc(file(d.name));
        ASSERT_EQ(doc._XSIRC, 0);
        save(doc, OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
        save(doc, OXI::KOBJECTTYPEMSPEC, {{3, "00102"}, {1000, shown.OZINTERN2EXTERN(d.pos)}, {1002, "1"}});
        save(doc, OXI::KOBJECTTYPESYM, {{2, d.handle}, {3, "00102"}});
        doc.DESTROY();
    }
    // The file exists but is empty, so it is read without adding any material.
    std::ofstream(proj / "LISTE.TQF", std::ios::binary) << "";
    auto entry = [&](const char* kind, const std::string& logical, const std::string& matFile) {
        auto d = std::make_shared<drawings::OXDWG>();
        d->_XCID = kind;
        d->_XCLOGICALNAME = logical;
        d->_XCPHYSICALNAME = logical;
        d->_XCPATH = proj.string();
        d->_XCMATFILE = matFile;
        return d;
    };
    OXM m;
    m._XODWGS.ADDDWG(entry("IN", "IN-0001", file("IN-0001.TDB")));
    m._XODWGS.ADDDWG(entry("TQF", "LISTE", file("LISTE.TQF")));
    // No such file is written. The run must still succeed, because an entry of this kind is
    // announced but never opened.
    m._XODWGS.ADDDWG(entry("XX", "XX-0001", file("XX-0001.TDB")));
    m._XODWGS.ADDDWG(entry("IN", "IN-0002", file("IN-0002.TDB")));
    std::vector<std::string> progress;
    tod::queueAnswer(gui::IDYES);
    // The callback gets one line per entry and an empty text at the end, which clears the display.
    ASSERT_TRUE(m.CAD2QS(nullptr, 0, [&](const std::string& t) { progress.push_back(t); }));
    EXPECT_EQ(progress, (std::vector<std::string>{"Bearbeite Datei " + file("IN-0001.TDB") + " ...",
                                                  "Bearbeite Datei " + file("LISTE.TQF") + " ...",
                                                  "Bearbeite Datei " + file("XX-0001.TDB") + " ...",
                                                  "Bearbeite Datei " + file("IN-0002.TDB") + " ...", ""}));
    std::vector<std::string> handles;
    dbf::Table t;
    ASSERT_TRUE(t.open(file("3__KXMA.DBF"), dbf::Share::Shared));
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted()) handles.push_back(t.getString("OXRLHANDLE", true) + " " + t.getString("CADDWG", true));
    // IN-0002 is fourth in the list but gets number 0002. The running part begins at 1 again for
    // every drawing.
    EXPECT_EQ(handles, (std::vector<std::string>{"00010000000000000001 IN-0001", "00020000000000000001 IN-0002"}));
    // The snapshot was taken afresh from the building structure.
    EXPECT_TRUE(std::filesystem::exists(file("3__KXOBS.DBF")));
}

// ---- board groups in a run

namespace {

// Provides the rules for reading board files. Attribute code 10 is marked as material and
// described as Schütz; the board files below carry exactly this code.
class TakeOffSchematic : public boards::SCHEMATICDATALINKS {
public:
    std::shared_ptr<boards::OXVMATKL> makeTerminalRules() override {
        return std::make_shared<boards::OXVMATKL>(
            std::vector<boards::OXVMATKLDIM>{{0, 2.5, boards::OXVMATKL::KTYPESTANDARD, "4"}}, 20, 0, 0);
    }
    std::shared_ptr<boards::OXATTDEFS> makeAttDefs() override {
        boards::OXATTDEF schuetz;
        schuetz._XSIATTCODE = 10;
        schuetz._XLMATERIAL = true;
        schuetz._XCMATDESCR = "Schütz";
        schuetz._XSIMATMETHOD = 1;
        return std::make_shared<boards::OXATTDEFS>(std::vector<boards::OXATTDEF>{schuetz});
    }
};

}  // namespace

// Groups A, A, B, A: three board transfers; the two of A write under one
// ordering term and the accumulation merges them.
TEST_F(TakeOffDrawing, BoardGroupsOfARunMergeUnderOneTerm) {
    TakeOffSchematic schematic;
    // The pointer refers to a local object, so the run must take place within this test; the
    // fixture clears it afterwards.
    boards::setSchematicData(&schematic);
    // One definition serves both files, because the groups from DWGMAN and the terms saved with
    // the run must use the same levels and the same UVOZ.
    const std::string systems =
        "[OSYSTEMDEF]\r\nHowMany=1\r\n"
        "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nUVOZ=01\r\nDescr=Gebaeude\r\n";
    writeMaster("DWGMAN.INI", systems);
    std::ofstream(std::filesystem::path(app::appObject()->CPROF()) / "OYOS.INI", std::ios::binary) << systems;
    ASSERT_TRUE(data::CHECKKXOBS(file("DWGMAN.DBF")));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("DWGMAN.DBF"), dbf::Share::Exclusive));
        for (const auto& [oz, descr] :
             std::vector<std::pair<const char*, const char*>>{{"00101", "Gruppe A"}, {"00102", "Gruppe B"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            EXPECT_TRUE(t.commit());
        }
        // The link needs the description from the attribute definition, Schütz, and the type from
        // the board file, K1. Had either differed, the material would end up in the error list.
        dbf::Table links;
        ASSERT_TRUE(links.open(file("VERTLINK.DBF"), dbf::Share::Exclusive));
        EXPECT_TRUE(links.appendBlank());
        EXPECT_TRUE(links.putString("MDESCR", "Schütz"));
        EXPECT_TRUE(links.putString("MTYPE", "K1"));
        EXPECT_TRUE(links.putString("OZ", kPos1));
        EXPECT_TRUE(links.putString("UPOS", "000"));
        EXPECT_TRUE(links.commit());
    }
    OXM m;
    int n = 0;
    for (const char* group : {"01", "01", "02", "01"}) {
        const std::string name = "3P-000" + std::to_string(++n);
        // One symbol with attribute 10 set to K1, so every drawing contributes exactly one Schütz.
        std::ofstream(proj / (name + ".MAS"), std::ios::binary) << "#\r\nSYM1\r\n0,0\r\n\r\n#10\r\nK1\r\n**END\r\n";
        auto d = std::make_shared<drawings::OXDWG>();
        d->_XCID = "3P";
        d->_XCLOGICALNAME = name;
        d->_XCMATFILE = file(name + ".MAS");
        // The group decides which drawings are transferred together: the first two, next to each
        // other, form one transfer of 2, then comes B with 1, then A alone with 1.
        d->_XCOZ = group;
        m._XODWGS.ADDDWG(d);
    }
    tod::queueAnswer(gui::IDYES);
    ASSERT_TRUE(m.CAD2QS(nullptr, 0));
    EXPECT_TRUE(m._XAVERTERRORS.empty());
    const auto got = records();
    // The transfers alone would leave three records; merging the two of A gives two.
    ASSERT_EQ(got.size(), 2u);
    std::map<std::string, double> byTerm;
    // The map sorts by term, so the sum of A, 2 + 1 = 3, stands before the 1 of B, whatever the
    // order of the records.
    for (const auto& r : got) byTerm[r.oboz1] += r.menge;
    EXPECT_EQ(byTerm.size(), 2u);
    std::vector<double> sums;
    sums.reserve(byTerm.size());
    for (const auto& [term, sum] : byTerm) sums.push_back(sum);
    EXPECT_EQ(sums, (std::vector<double>{3, 1}));
    // The literal terms were saved with the snapshot.
    classification::OYOSYSTEMS defs((std::filesystem::path(app::appObject()->CPROF()) / "OYOS.INI").string());
    // Reads the terms back from the saved table and not from memory, which proves that the term a
    // record refers to can be found after the run.
    classification::OYOBS terms(file("3__KXOBS.DBF"), defs.GETOSYSTEMBYINDEX(1));
    ASSERT_TRUE(terms.SEEKOB(got[0].oboz1));
    EXPECT_EQ(terms.SEEKOB(got[0].oboz1)->_XCDESCR, "Gruppe A");
}
