// The conversion of version-1.0 term tables: the item tree and the quantity
// records' OZs, numbers shared across revisions through the work table, the
// cases that do nothing, a failure that leaves the revision convertible, and
// the two decisions (duplicate level-3 pairs, numbers that do not fit).
#include "tender/kxconvert.h"

#include "app/ui/errorhandler.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "data/dbstruct.h"
#include "platform/fs/fault.h"
#include "platform/gui/messagebox.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// One row of the version-1.0 term table. A level-1 term has nrob3 0 and an empty ob3; a level-3
// term repeats its parent's nrob1 and ob1 and adds its own number and text. Rows with aufm set
// yield no items in the conversion.
struct OldTerm {
    bool aufm;
    int nrob1, nrob3;
    const char* ob1;
    const char* ob3;
};
// One record of KXMA.DBF, pointing at a term by its numbers. An nrob3 of -1 means the level-1 term
// alone, so {1, -1} is matched with the term row {1, 0}. An empty oboz1 leaves the OZ unset.
struct QuantityRec {
    int nrob1, nrob3;
    const char* oboz1;
};

// Builds version-1.0 revisions in the test project and reads back what the conversion made of
// them. A test fills a revision with oldRevision, calls KXCONVERTOLDDATA, then compares items and
// oboz1 with the expected OZs; definitions must have written the mask and prefix before that.
class Conversion : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // Mask 112233 gives each level two digits. The prefix 01 takes up the first level, so the
        // first old level-1 term becomes 0101 and the first term below it 010101.
        definitions("112233", "01");
        KXCHECKDBS(project.string());
    }
    // The first ordering system with its mask, and the conversion prefix.
    void definitions(const std::string& mask, const std::string& prefix) {
        const std::string dir = setup->CPROF();
        stdfs::create_directories(dir);
        testsupport::writeAll(stdfs::path(dir) / "OYOS.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=005\r\nLevels=3\r\nOZMask=" + mask +
                                  "\r\nDescr=Ordnungsbegriffe\r\nDBField=OBOZ1\r\n[CONVERT]\r\nOBS10OZ=" + prefix +
                                  "\r\n");
    }
    std::string rev(int r, const char* name) const { return in(KXDBNAME(r, name)); }
    // Writes both tables of revision r, in the given order of rows. The project folder must exist.
    // An ASSERT in here leaves only this helper, so the calling test goes on after such a failure.
    void oldRevision(int r, const std::vector<OldTerm>& terms, const std::vector<QuantityRec>& recs) {
        CHECKKXOB1OB3(rev(r, "KXOB1OB3.DBF"));
        CHECKKXMA(rev(r, "KXMA.DBF"));
        dbf::Table t;
        ASSERT_TRUE(t.open(rev(r, "KXOB1OB3.DBF"), dbf::Share::Exclusive));
        for (const OldTerm& o : terms) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putLogical("AUFM", o.aufm));
            EXPECT_TRUE(t.putNumber("NROB1", o.nrob1));
            EXPECT_TRUE(t.putNumber("NROB3", o.nrob3));
            EXPECT_TRUE(t.putString("OB1", o.ob1));
            EXPECT_TRUE(t.putString("OB3", o.ob3));
        }
        EXPECT_TRUE(t.commit());
        // Closed before anything else runs, because the table is open exclusively and the
        // conversion has to open it itself.
        t.close();
        dbf::Table ma;
        ASSERT_TRUE(ma.open(rev(r, "KXMA.DBF"), dbf::Share::Exclusive));
        for (const QuantityRec& q : recs) {
            EXPECT_TRUE(ma.appendBlank());
            EXPECT_TRUE(ma.putNumber("NROB1", q.nrob1));
            EXPECT_TRUE(ma.putNumber("NROB3", q.nrob3));
        }
        EXPECT_TRUE(ma.commit());
        ma.close();
        // A set OBOZ1 comes with the field, which the quantity class adds.
        bool anySet = false;
        for (const QuantityRec& q : recs) anySet = anySet || *q.oboz1;
        // Without a set OZ the field is left out altogether, so most tests also cover the
        // conversion of a KXMA.DBF that has no OBOZ1 yet.
        if (anySet) {
            dbf::Structure s = layouts::kxma();
            s.push_back({"OBOZ1", 'C', 20, 0});
            data::CHECKDBFSTRUCTURE(rev(r, "KXMA.DBF"), s);
            ASSERT_TRUE(ma.open(rev(r, "KXMA.DBF"), dbf::Share::Exclusive));
            // Record numbers start at 1 and follow the order of appending, so record n belongs to
            // recs[n - 1].
            std::uint32_t n = 1;
            for (const QuantityRec& q : recs) {
                ma.goTo(n++);
                EXPECT_TRUE(ma.putString("OBOZ1", q.oboz1));
            }
            EXPECT_TRUE(ma.commit());
        }
    }
    // The OZs in record order, not in OZ order, so they line up with the recs given to
    // oldRevision. A table that cannot be opened gives an empty list; a table without the field
    // gives an empty text per record.
    std::vector<std::string> oboz1(int r) {
        std::vector<std::string> out;
        dbf::Table ma;
        if (!ma.open(rev(r, "KXMA.DBF"))) return out;
        for (ma.goTop(); !ma.eof(); ma.skip(1)) out.push_back(ma.getString("OBOZ1", true));
        return out;
    }
    // The item tree as "OZ description" lines in OZ order.
    std::vector<std::string> items(int r) {
        classification::OYOSYSTEMS systems;
        classification::OYOBS tree(rev(r, "KXOBS.DBF"), systems.GETOSYSTEMBYINDEX(1));
        std::vector<std::string> out;
        for (int i = 1; i <= tree.IHOWMANY(); ++i) {
            const auto ob = tree.GETOBBYINDEX(i);
            out.push_back(ob->_XCOZ + " " + ob->_XCDESCR);
        }
        return out;
    }
    bool exists(const std::string& file) const { return stdfs::exists(file); }
};

using Lines = std::vector<std::string>;

}  // namespace

// The sheet rows, "Blatt 1" and "Zeile", have aufm set and must leave no trace in the tree,
// although they share the number 1 with Keller.
TEST_F(Conversion, TermsBecomeItemsAndQuantityRecordsGetTheirOz) {
    oldRevision(1,
                {{false, 1, 0, "Keller", ""},
                 {false, 1, 1, "Keller", "Wand"},
                 {false, 1, 2, "Keller", "Decke"},
                 {true, 1, 0, "Blatt 1", ""},
                 {true, 1, 3, "Blatt 1", "Zeile"}},
                {{1, 2, ""}, {1, -1, ""}, {1, 1, "0299"}, {7, 7, ""}});
    EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 1));
    // New numbers follow the order of OB1 + OB3, in which Decke comes before Wand.
    EXPECT_EQ(items(1), (Lines{"01 ", "0101 Keller", "010101 Keller, Decke", "010102 Keller, Wand"}));
    // Record by record: {1, 2} is Decke and gets 010101, {1, -1} is Keller itself and gets 0101,
    // the OZ 0299 set beforehand is kept, and {7, 7} matches no term and gets "0".
    EXPECT_EQ(oboz1(1), (Lines{"010101", "0101", "0299", "0"}));
    EXPECT_TRUE(exists(in("CVOBS.DBF")));
    EXPECT_TRUE(exists(in("OBCV.NTX")));
    // The old table stays as it was.
    dbf::Table old;
    ASSERT_TRUE(old.open(rev(1, "KXOB1OB3.DBF")));
    EXPECT_EQ(old.lastRec(), 5u);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

// Terms are matched by their text, not their old number. Both Keller rows become 0101, and Wand,
// which hangs under number 2, still lands below that one item as 010101. Quantity records that
// point at either number must find it.
TEST_F(Conversion, EqualTextsUnderTwoNumbersShareOneItem) {
    oldRevision(1, {{false, 1, 0, "Keller", ""}, {false, 2, 0, "Keller", ""}, {false, 2, 1, "Keller", "Wand"}},
                {{2, -1, ""}, {1, -1, ""}, {2, 1, ""}});
    EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 1));
    EXPECT_EQ(items(1), (Lines{"01 ", "0101 Keller", "010101 Keller, Wand"}));
    EXPECT_EQ(oboz1(1), (Lines{"0101", "0101", "010101"}));
}

// The work table CVOBS.DBF lies in the project, outside the revisions, and carries the numbers
// from one conversion to the next. The same text therefore keeps its OZ in each revision, whatever
// its old number was.
TEST_F(Conversion, AnotherRevisionReusesTheNumbersOfTheWorkTable) {
    oldRevision(1, {{false, 1, 0, "Keller", ""}, {false, 2, 0, "Dach", ""}}, {});
    oldRevision(2, {{false, 4, 0, "Garage", ""}, {false, 5, 0, "Keller", ""}, {false, 5, 1, "Keller", "Wand"}},
                {{5, 1, ""}, {4, -1, ""}});
    ASSERT_TRUE(KXCONVERTOLDDATA(project.string(), 1));
    // Revision 1 in OB1 + OB3 order: Dach 1, Keller 2.
    EXPECT_EQ(items(1), (Lines{"01 ", "0101 Dach", "0102 Keller"}));
    ASSERT_TRUE(KXCONVERTOLDDATA(project.string(), 2));
    // Keller keeps the 2 it got in revision 1 although its old number is now 5. Garage is new and
    // takes the next free number, 3, even though it sorts before Keller. Wand is the first term
    // below Keller, hence 010201.
    EXPECT_EQ(items(2), (Lines{"01 ", "0102 Keller", "010201 Keller, Wand", "0103 Garage"}));
    EXPECT_EQ(oboz1(2), (Lines{"010201", "0103"}));
}

// Both cases answer true, because having nothing to convert is no failure.
TEST_F(Conversion, NothingToDoForRevisionZeroOrAConvertedRevision) {
    oldRevision(1, {{false, 1, 0, "Keller", ""}}, {{1, -1, ""}});
    EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 0));
    // The mere presence of KXOBS.DBF marks a revision as converted, even when the table is empty.
    // The old term Keller is then ignored: no work table appears, the record keeps its empty OZ
    // and the tree stays without items.
    CHECKKXOBS(rev(1, "KXOBS.DBF"));
    EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 1));
    EXPECT_FALSE(exists(in("CVOBS.DBF")));
    EXPECT_EQ(oboz1(1), (Lines{""}));
    EXPECT_EQ(items(1), Lines{});
}

TEST_F(Conversion, AFailureLeavesTheRevisionToBeConvertedNextTime) {
    // The old term table, the quantity records, the work table: each held
    // exclusively by another workstation in turn.
    for (const std::string& held : {rev(1, "KXOB1OB3.DBF"), rev(1, "KXMA.DBF"), in("CVOBS.DBF")}) {
        SCOPED_TRACE(held);
        // Each turn starts from a new project, since the turn before ended with a converted
        // revision.
        stdfs::remove_all(project);
        stdfs::create_directories(project);
        KXCHECKDBS(project.string());
        oldRevision(1, {{false, 1, 0, "Keller", ""}}, {{1, -1, ""}});
        // The work table is created beforehand, with the layout of the term table, so that the
        // child has a file to hold in the third turn.
        CHECKKXOB1OB3(in("CVOBS.DBF"));
        const std::size_t boxes = gt::shownBoxes().size();
        {
            dbf::Table table;  // open only in the child
            // The child process opens the table and keeps it, as another workstation would.
            // Waiting for its 'H' below makes sure the file is held before the conversion starts.
            testsupport::HoldingChild holder([&] { return table.open(held, dbf::Share::Exclusive) ? 'H' : 'x'; });
            ASSERT_EQ(holder.answer(), 'H');
            // Each No declines a retry. Four are queued so that the conversion does not run out of
            // answers if it asks more than once.
            for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
            EXPECT_FALSE(KXCONVERTOLDDATA(project.string(), 1));
            ASSERT_GT(gt::shownBoxes().size(), boxes);
            // The index boxes picks the first box shown after the count was taken, which has to
            // name the held file.
            EXPECT_NE(gt::shownBoxes()[boxes].text.find(stdfs::path(held).filename().string()), std::string::npos);
            // A KXOBS.DBF left behind would make the next call take the revision for converted and
            // skip it for good, so the table, its memo file and its index must all be gone.
            for (const char* f : {"KXOBS.DBF", "KXOBS.DBT", "KXOBSIX1.NTX"}) EXPECT_FALSE(exists(rev(1, f))) << f;
        }
        gt::reset();
        gt::setActive(true);
        // The child was released at the end of the block above, so the same data must now convert
        // completely.
        EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 1));
        EXPECT_EQ(items(1), (Lines{"01 ", "0101 Keller"}));
        EXPECT_EQ(oboz1(1), (Lines{"0101"}));
    }
}

// Each call of the file layer fails in turn, as a disk that fills there
// and as one I/O error: the conversion either numbers the terms in their
// order or fails and leaves the revision to be converted next time; where
// the index of that order failed, the box names it and the reason. Wand
// comes first in the table, so a conversion that went on without the index
// would number it first.
TEST_F(Conversion, EveryFailedCallEndsInTheRightNumbersOrInAFailure) {
    // Every turn needs a project of version 1.0, because the turn before may have converted it.
    const auto fixture = [&] {
        stdfs::remove_all(project);
        stdfs::create_directories(project);
        KXCHECKDBS(project.string());
        oldRevision(1, {{false, 1, 0, "Keller", ""}, {false, 1, 1, "Keller", "Wand"}, {false, 1, 2, "Keller", "Decke"}},
                    {{1, 2, ""}});
    };
    const Lines rightItems{"01 ", "0101 Keller", "010101 Keller, Decke", "010102 Keller, Wand"};
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::string reason = app::writeFailureReason(error);
        long failed = 0, indexBoxes = 0;
        // n is the number of the file call that fails. It rises until a run makes fewer than n
        // calls and no fault is injected; the upper limit only keeps the loop from running on
        // without end.
        for (long n = 1; n < 2000; ++n) {
            fixture();
            gt::reset();
            gt::setActive(true);
            gt::setFailureHandler([](const std::string&) {});
            fs::clearWriteFailure();
            // The last argument is how many calls fail from the n-th on: 1 for a single error, -1
            // for that call and all after it.
            fs::failCalls(error, n, onwards ? -1 : 1);
            bool ok = false;
            try {
                // If this throws, ok stays false, so an exception counts as a failed conversion
                // like the answer false.
                ok = KXCONVERTOLDDATA(project.string(), 1);
            } catch (const tamo::Error&) {
            }
            const long injected = fs::faultsInjected();
            // Cleared before the checks, which read the tables through the same file layer and
            // would otherwise run into a lasting fault themselves. The count is taken first.
            fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(items(1), rightItems);
                break;
            }
            ++failed;
            // A run may get over a failed call, but then it must have given the right numbers:
            // Decke before Wand, and 010101 for the record {1, 2}.
            if (ok) {
                EXPECT_EQ(items(1), rightItems) << "call " << n << ": done with other numbers";
                EXPECT_EQ(oboz1(1), Lines{"010101"}) << "call " << n;
                continue;
            }
            const std::string boxes = testsupport::boxesSince(0);
            // The bare file name decides whether the failure concerned the index; the box must
            // then give the full path and the reason for this error, and no partly written index
            // may remain.
            if (boxes.find("OBCV.NTX") != std::string::npos) {
                ++indexBoxes;
                EXPECT_NE(boxes.find(in("OBCV.NTX")), std::string::npos) << boxes;
                EXPECT_NE(boxes.find(reason), std::string::npos) << boxes;
                EXPECT_FALSE(exists(in("OBCV.NTX")));
            }
            gt::reset();
            gt::setActive(true);
            for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
            // With the fault gone, the same project must convert as if the failed run had never
            // happened.
            EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 1)) << "call " << n << ": not convertible again";
            EXPECT_EQ(items(1), rightItems) << "call " << n;
        }
        // These two keep the loop from passing without having tested anything: more than five
        // calls must have failed, and at least one failure must have hit the index.
        EXPECT_GT(failed, 5);
        EXPECT_GT(indexBoxes, 0);
    }
}

// The conversion is one unit: after each failed call the project's tables
// are wholly as before (the revision still of version 1.0) or wholly
// converted, and the box names the file and the reason.
TEST_F(Conversion, AFailedCallLeavesEveryTableAsBeforeAndSaysWhichFileAndWhy) {
    oldRevision(1, {{false, 1, 0, "Keller", ""}, {false, 1, 1, "Keller", "Wand"}, {false, 2, 0, "Dach", ""}},
                {{1, 1, ""}, {2, -1, ""}, {1, -1, ""}});
    {
        // Indexes of the revision from before, which the conversion deletes.
        dbf::Table ma;
        ASSERT_TRUE(ma.open(rev(1, "KXMA.DBF"), dbf::Share::Exclusive));
        // Since a conversion that succeeds deletes this index, its presence at the end shows that
        // a failed one gives back what it had already deleted.
        ASSERT_TRUE(ma.createIndex(rev(1, "KXMAOZ.NTX"), "STR(NROB1,4)+STR(NROB3,4)"));
    }
    // One conversion with no boxes left from the run before, so that the box text returned belongs
    // to this run alone.
    const auto run = [&] {
        gt::reset();
        gt::setActive(true);
        gt::setFailureHandler([](const std::string&) {});
        testsupport::RunAnswer a;
        a.ok = KXCONVERTOLDDATA(project.string(), 1);
        a.box = testsupport::boxesSince(0);
        return a;
    };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto c = testsupport::faultLoop(project.string(), error, onwards, run);
        testsupport::printFaultLoop("term conversion", error, c);
        EXPECT_GT(c.failedCalls, 10) << c.problems;
        // No failed call may leave a mix of old and new tables, an emptied table, a reported
        // success or a box that fails to name the file and reason.
        EXPECT_EQ(c.mixed, 0) << c.problems;
        EXPECT_EQ(c.empty, 0) << c.problems;
        EXPECT_EQ(c.successes, 0) << c.problems;
        EXPECT_EQ(c.unnamed, 0) << c.problems;
    }
    // After both kinds of fault the revision is still of version 1.0: there is no item tree, and
    // the old index stands.
    EXPECT_FALSE(exists(rev(1, "KXOBS.DBF")));
    EXPECT_TRUE(exists(rev(1, "KXMAOZ.NTX")));
}

// Numbers 1 and 2 below Keller both carry the text Wand. One item is made, and the records {1, 2}
// and {1, 1} both get 010101 instead of the second being left without an OZ.
TEST_F(Conversion, ASecondEqualLevel3PairFindsTheItemToo) {
    oldRevision(1, {{false, 1, 0, "Keller", ""}, {false, 1, 1, "Keller", "Wand"}, {false, 1, 2, "Keller", "Wand"}},
                {{1, 2, ""}, {1, 1, ""}});
    EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 1));
    EXPECT_EQ(items(1), (Lines{"01 ", "0101 Keller", "010101 Keller, Wand"}));
    EXPECT_EQ(oboz1(1), (Lines{"010101", "010101"}));
}

TEST_F(Conversion, NumbersThatDoNotFitStopBeforeAnythingIsCreated) {
    struct Case {
        const char* name;
        const char* mask;
        int level1Terms;
    } cases[] = {{"wider than the mask's level", "1123", 10}, {"more than 99 level-1 terms", "11222233", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stdfs::remove_all(project);
        stdfs::create_directories(project);
        KXCHECKDBS(project.string());
        // The log is removed so that the KXCONVERT entry looked for below can only come from this
        // case.
        stdfs::remove(app::errorLogPath());
        definitions(c.mask, "01");
        std::vector<OldTerm> terms;
        terms.reserve(c.level1Terms);
        // OldTerm holds bare pointers, so the texts must outlive the terms. They are all added
        // before the first c_str() is taken, since a growing vector moves its strings and would
        // leave earlier pointers dangling.
        static std::vector<std::string> texts;
        texts.clear();
        for (int i = 0; i < c.level1Terms; ++i) texts.push_back("T" + std::to_string(1000 + i));
        // The old numbers run from 1 to 99 and start again, so the 100th term has number 1 once
        // more but the text T1099. It still counts as a term of its own, because the text decides.
        for (int i = 0; i < c.level1Terms; ++i) terms.push_back({false, (i % 99) + 1, 0, texts[i].c_str(), ""});
        oldRevision(1, terms, {{1, -1, ""}});
        EXPECT_FALSE(KXCONVERTOLDDATA(project.string(), 1));
        EXPECT_FALSE(exists(rev(1, "KXOBS.DBF")));
        EXPECT_FALSE(exists(in("CVOBS.DBF")));
        EXPECT_EQ(oboz1(1), (Lines{""}));
        const auto log = testsupport::readAll(app::errorLogPath());
        EXPECT_NE(log.find("KXCONVERT"), std::string::npos);
        // One term fewer fits.
        if (std::string(c.mask) == "1123") {
            stdfs::remove_all(project);
            stdfs::create_directories(project);
            KXCHECKDBS(project.string());
            // Nine terms need the numbers 1 to 9, which fit the single digit of mask 1123.
            terms.pop_back();
            oldRevision(1, terms, {{1, -1, ""}});
            EXPECT_TRUE(KXCONVERTOLDDATA(project.string(), 1));
        }
    }
}
