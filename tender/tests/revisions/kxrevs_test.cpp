// The revision list of a project: loading, numbers (also with a second
// process adding), changes under the record lock, the workstation mark when
// deleting, the file sets, and the rule text of a merged revision.
#include "tender/revisions/kxrevs.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>

#include <filesystem>
#include <utility>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::revisions::MergeSource;
using tamo::tender::revisions::RevChanges;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;
using Revs = tamo::tender::revisions::KXREVS;

namespace {

using Fields = std::vector<std::pair<std::string, Value>>;

// Every test starts with a project folder whose tables KXCHECKDBS has just made. The reading
// helpers open tables of their own, so they show what is in the file, while GETREV shows what the
// loaded list holds in memory; many tests compare the two.
class RevisionList : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // This tag is what the tests later find in CRBY after an add and in LABY after LOCKREV.
        // TearDown sets it back to empty so that it does not carry over into tests of other
        // fixtures.
        app::setApplicationTag("MVLT");
        ASSERT_TRUE(KXCHECKDBS(project.string()));
    }
    void TearDown() override {
        app::setApplicationTag("");
        TenderEnv::TearDown();
    }
    std::string revsFile() const { return in("KXREVS.DBF"); }
    // Appends one record; `deleted` marks it deleted.
    void record(const Fields& fields, bool deleted = false) {
        // The record is committed before the helper returns, so a list loaded afterwards finds it.
        // Call this before load() if the entry is to be in the list.
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(revsFile(), "", true, db));
        ASSERT_TRUE(db->appendBlank());
        for (const auto& [field, value] : fields) {
            EXPECT_TRUE(db->FIELDPUT(field, value)) << field;
        }
        if (deleted) {
            EXPECT_TRUE(db->deleteRecord());
        }
        EXPECT_TRUE(db->commit());
    }
    // An empty description becomes "Stand " and the number, so revision(2) is the 'Stand 2' that
    // the lock prompt names. STDMT and MMT stay unset, which makes every such record a candidate
    // for the defaults on loading.
    void revision(int number, int groupType = 1, const std::string& descr = {}, int takeOff = 0) {
        record({{"REVID", number},
                {"GTYPE", groupType},
                {"DESCR", descr.empty() ? "Stand " + std::to_string(number) : descr},
                {"AUFM_NR", takeOff}});
    }
    // A field of the record of that number, read through a table of its own.
    std::string stored(int number, const char* field) {
        dbf::Table t;
        if (!t.open(revsFile())) return "<no table>";
        for (t.goTop(); !t.eof(); t.skip(1))
            if (static_cast<int>(t.getNumber("REVID")) == number)
                return t.field(t.fieldPos(field)).type == 'M' ? t.getMemo(field)
                                                              : common::trimSpaces(t.getString(field));
        return "<none>";
    }
    // Counts physical records, deleted ones included, so it shows whether anything was appended at
    // all. A table that cannot be opened gives -1, which no expected count matches.
    int records() {
        dbf::Table t;
        return t.open(revsFile()) ? static_cast<int>(t.lastRec()) : -1;
    }
    std::unique_ptr<Revs> load() { return std::make_unique<Revs>(nullptr, revsFile(), project.string()); }
    // The file name is the revision number, two underscores and the table name, for instance
    // 2__KXOBSIX1.NTX.
    bool exists(int revision, const char* table) const { return stdfs::exists(in(KXDBNAME(revision, table))); }
    // The tables a new revision gets on disk. KXBIETER.DBF is deliberately absent: adding a
    // revision does not create it, and the tests check that separately.
    static constexpr const char* kEight[] = {"KXLVTITEL.DBF", "KXLVPOS.DBF", "KXNACHL.DBF", "KXMA.DBF",
                                             "KXOB1OB3.DBF",  "KXOBS.DBF",   "OXRLDWG.DBF", "OXRLDATA.DBF"};
};

}  // namespace

// A record without number, a deleted one, unset working hours and fitters,
// a holder, and the CAD revision 7.
TEST_F(RevisionList, LoadsEntriesTrimmedWithDefaultsAndSkipsRecordsWithoutNumber) {
    // This takes physical record 1, so revision 1 sits in record 2 but is entry 1 of the list.
    // List index, revision number and record number are three different things here.
    record({{"REVID", 0}, {"GTYPE", 1}, {"DESCR", "Kein Stand"}, {"CRBY", "X"}, {"AUFM_NR", 4}});
    // Most texts carry blanks on one or both sides, so the checks below show for each field what
    // loading trims.
    record({{"GTYPE", 1},
            {"DESCR", "  Basis-LV  "},
            {"REVID", 1},
            {"CRBY", " MVLT "},
            {"CRDATE", Date::fromYmd(2024, 1, 15)},
            {"CRTIME", " 10:11:12 "},
            {"LABY", " MVLT "},
            {"LADATE", Date::fromYmd(2024, 2, 1)},
            {"LATIME", " 08:00:00"},
            {"LOCKEDBY", " CLIENT 2 "},
            {"IND", " A "},
            {"RULE", "  Regel  "},
            {"AUFM_NR", 0},
            {"UST", 19},
            {"CU", 1.5},
            {"AL", 2.25},
            {"PB", 3},
            {"RNR", " R-17 "},
            {"DRDAT", Date::fromYmd(2024, 3, 4)},
            {"STDMT", 0},
            {"MMT", 0}});
    // With number 2 deleted, revision 7 moves up to list index 2.
    record({{"REVID", 2}, {"GTYPE", 1}, {"DESCR", "Gelöscht"}}, true);
    record({{"REVID", 7}, {"GTYPE", 1}, {"DESCR", "MVLT LV aus CAD"}, {"STDMT", 7.5}, {"MMT", 3}});
    auto revs = load();
    ASSERT_EQ(revs->_XSIRC, 0);
    ASSERT_EQ(revs->IHOWMANY(), 2);
    const KXREVENTRY e = revs->GETREV(1);
    // The entry is counted from 0 in this order: GTYPE, DESCR, REVID, CRBY, CRDATE, CRTIME, LABY,
    // LADATE, LATIME, LOCKEDBY, IND, RULE, AUFM_NR, UST, CU, AL, PB, RNR, DRDAT, STDMT, MMT. The
    // tests below address values by these positions.
    ASSERT_EQ(e.size(), 21u);
    EXPECT_EQ(e[0].number(), 1);
    EXPECT_EQ(e[1].text(), "  Basis-LV");  // only trailing blanks go
    EXPECT_EQ(e[2].number(), 1);
    EXPECT_EQ(e[3].text(), "MVLT");
    EXPECT_EQ(e[4].date(), Date::fromYmd(2024, 1, 15));
    EXPECT_EQ(e[5].text(), "10:11:12");
    EXPECT_EQ(e[6].text(), "MVLT");
    EXPECT_EQ(e[7].date(), Date::fromYmd(2024, 2, 1));
    EXPECT_EQ(e[8].text(), "08:00:00");
    EXPECT_EQ(e[9].text(), "CLIENT 2");
    EXPECT_EQ(e[10].text(), "A");
    EXPECT_EQ(e[11].text(), "  Regel  ");  // the rule as stored
    EXPECT_EQ(e[13].number(), 19);
    EXPECT_EQ(e[14].number(), 1.5);
    EXPECT_EQ(e[15].number(), 2.25);
    EXPECT_EQ(e[16].number(), 3);
    EXPECT_EQ(e[17].text(), "R-17");
    EXPECT_EQ(e[18].date(), Date::fromYmd(2024, 3, 4));
    // STDMT was stored as 0, which counts as unset and becomes 8; MMT likewise becomes 5.
    EXPECT_EQ(e[19].number(), 8);
    EXPECT_EQ(e[20].number(), 5);
    // The defaults went into the record as well; set values stay.
    EXPECT_EQ(stored(1, "STDMT"), "8.00");
    EXPECT_EQ(stored(1, "MMT"), "5.00");
    EXPECT_EQ(revs->GETREV(2)[19].number(), 7.5);
    EXPECT_EQ(revs->GETREV(2)[20].number(), 3);

    // Turns a revision number into the list index, counted from 1. A deleted number and the number
    // 0 both give 0, which is not a valid index.
    EXPECT_EQ(revs->GETREVINDEX(7), 2);
    EXPECT_EQ(revs->GETREVINDEX(2), 0);
    EXPECT_EQ(revs->GETREVINDEX(0), 0);
    EXPECT_TRUE(revs->SEEKREV(5).empty());
    EXPECT_EQ(revs->SEEKREV(7)[1].text(), "MVLT LV aus CAD");
    // Indexes outside 1 to IHOWMANY() give an empty entry, so callers can test with empty() before
    // they read a position.
    EXPECT_TRUE(revs->GETREV(0).empty());
    EXPECT_TRUE(revs->GETREV(3).empty());
    // Moves the list's own table to the record, which ODB() then reads from. After a failed search
    // the table stands at its end, not on the previous record.
    EXPECT_TRUE(revs->SEEKREVINDB(7));
    EXPECT_EQ(revs->ODB()->getString("DESCR", true), "MVLT LV aus CAD");
    EXPECT_FALSE(revs->SEEKREVINDB(2));
    EXPECT_TRUE(revs->ODB()->eof());

    // The CAD revision is found, nothing added.
    const int before = records();
    // The result is the revision number 7, not its list index 2.
    EXPECT_EQ(revs->CHECKTAMOCADREV(), 7);
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

// Either value unset alone gets its default; the other stays as set.
TEST_F(RevisionList, EachUnsetValueGetsItsDefaultAlone) {
    record({{"REVID", 1}, {"GTYPE", 1}, {"DESCR", "A"}, {"STDMT", 0}, {"MMT", 3}});
    record({{"REVID", 2}, {"GTYPE", 1}, {"DESCR", "B"}, {"STDMT", 7.5}, {"MMT", 0}});
    auto revs = load();
    ASSERT_EQ(revs->IHOWMANY(), 2);
    EXPECT_EQ(stored(1, "STDMT") + "/" + stored(1, "MMT"), "8.00/3.00");
    EXPECT_EQ(stored(2, "STDMT") + "/" + stored(2, "MMT"), "7.50/5.00");
    EXPECT_EQ(revs->GETREV(1)[19].number(), 8);
    EXPECT_EQ(revs->GETREV(2)[20].number(), 5);
}

// The defaults are written only when the record can be had at once; the
// entry shows them either way.
TEST_F(RevisionList, DefaultsLeftInARecordHeldElsewhere) {
    revision(1);
    // The table is static because it must outlive the lambda: a local one would be closed on
    // return, and the lock would be gone before the test had used it. The same pattern recurs in
    // the later lock tests.
    static dbf::Table held;
    const std::string file = revsFile();
    testsupport::HoldingChild child([&] { return held.open(file) && held.goTo(1) && held.rlock() ? 'L' : 'x'; });
    // Taking the answer first makes sure the lock is in place before the list is loaded. 'x' would
    // mean the child could not get it.
    ASSERT_EQ(child.answer(), 'L');
    auto revs = load();
    ASSERT_EQ(revs->IHOWMANY(), 1);
    EXPECT_EQ(revs->GETREV(1)[19].number(), 8);
    EXPECT_EQ(revs->GETREV(1)[20].number(), 5);
    // The entry shows 8 while the field on disk is still blank. No prompt came up either, since
    // filling in a default is not worth making the user wait.
    EXPECT_EQ(stored(1, "STDMT"), "");
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(RevisionList, MissingTableGivesUpAfterTheRetryPrompt) {
    // Answers are queued before the call that shows the box. No declines the retry, so exactly one
    // box appears.
    gt::queueAnswer(gui::IDNO);
    Revs revs(nullptr, in("NONE.DBF"), project.string());
    // _XSIRC tells the caller whether loading worked: 0 after a load, -1 when the table could not
    // be opened. The object stays usable and simply holds no entries.
    EXPECT_EQ(revs._XSIRC, -1);
    EXPECT_EQ(revs.IHOWMANY(), 0);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("NONE.DBF"), std::string::npos);
}

TEST_F(RevisionList, CadRevisionAddedInGroupOneWithTheDefaultVat) {
    // The VAT rate of the CAD revision comes from this entry of KX.INI; the 19 turns up in
    // position 13 below.
    ASSERT_TRUE(profile::writeString(stdfs::path(ini / "KX.INI").string(), "Vater Staat", "USt", "19"));
    revision(1);
    auto revs = load();
    // Revision 1 has another description, so a new record is added with the next number, 2.
    EXPECT_EQ(revs->CHECKTAMOCADREV(), 2);
    const KXREVENTRY e = revs->SEEKREV(2);
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e[0].number(), 1);
    EXPECT_EQ(e[1].text(), "MVLT LV aus CAD");
    EXPECT_EQ(e[12].number(), 0);
    EXPECT_EQ(e[13].number(), 19);
    for (const char* t : kEight) EXPECT_TRUE(exists(2, t)) << t;
    EXPECT_FALSE(exists(2, "KXBIETER.DBF"));
    // A second call finds it.
    EXPECT_EQ(load()->CHECKTAMOCADREV(), 2);
}

TEST_F(RevisionList, NumbersFollowTheHighestInTheTable) {
    auto revs = load();
    EXPECT_EQ(revs->IHOWMANY(), 0);
    // An empty table starts the numbering at 1.
    EXPECT_EQ(revs->GETNEXTREV(), 1);
    // The arguments are group, description, take-off number, index, VAT rate, a flag to leave out
    // the files, and invoice number. The result is the new revision number, or 0 when nothing was
    // added.
    EXPECT_EQ(revs->ADDREV(3, "Erster", 0, "I1", 16, false, "R-1"), 1);
    for (const char* t : kEight) EXPECT_TRUE(exists(1, t)) << t;
    EXPECT_FALSE(exists(1, "KXBIETER.DBF"));
    const KXREVENTRY e = revs->GETREV(1);
    EXPECT_EQ(e[0].number(), 3);
    EXPECT_EQ(e[1].text(), "Erster");
    EXPECT_EQ(e[3].text(), "MVLT");
    EXPECT_EQ(e[4].date(), Date::today());
    // A time is stored as eight characters, as in 10:11:12.
    EXPECT_EQ(e[5].text().size(), 8u);
    EXPECT_EQ(e[10].text(), "I1");
    EXPECT_EQ(e[17].text(), "R-1");
    EXPECT_EQ(stored(1, "CRBY"), "MVLT");
    EXPECT_EQ(stored(1, "UST"), "16.00");

    // Without files: none of the set.
    EXPECT_EQ(revs->ADDREV(1, "Zweiter", 0, "", 16, true, ""), 2);
    for (const char* t : kEight) EXPECT_FALSE(exists(2, t)) << t;
    // An existing table of the set is left as it is.
    testsupport::writeAll(in(KXDBNAME(3, "KXMA.DBF")), "not a table");
    // The bidders file is planted as well, although it is outside the set that an add creates.
    testsupport::writeAll(in(KXDBNAME(3, "KXBIETER.DBF")), "bidders");
    // The numbers are now 1, 2 and 5. The next is 6, one above the highest, and the gap at 3 and 4
    // is not filled.
    revision(5);
    auto again = load();
    EXPECT_EQ(again->GETNEXTREV(), 6);
    // The number of a deleted highest revision is given again.
    EXPECT_EQ(again->ADDREV(1, "Sechster", 0, "", 16, true, ""), 6);
    // DELETEREV takes the list index, not the revision number, hence the conversion through
    // GETREVINDEX.
    EXPECT_TRUE(again->DELETEREV(again->GETREVINDEX(6)));
    EXPECT_EQ(again->GETNEXTREV(), 6);
    EXPECT_TRUE(again->DELETEREV(again->GETREVINDEX(5)));
    // With 6 and 5 both deleted the highest number left is 2, so 3 is next. That is the number
    // whose files were planted above.
    EXPECT_EQ(again->GETNEXTREV(), 3);
    EXPECT_EQ(again->ADDREV(1, "Dritter", 0, "", 16, false, ""), 3);
    // The planted text survives, while the tables that were missing are created next to it.
    EXPECT_EQ(testsupport::readAll(in(KXDBNAME(3, "KXMA.DBF"))), "not a table");
    EXPECT_TRUE(exists(3, "KXLVPOS.DBF"));
}

// A revision added on a disk that fills up from any write on (or with an I/O
// error) is either there with its whole set of tables or not there at all,
// with the failed write noted for the caller's box.
TEST_F(RevisionList, AddOnAFullDiskLeavesNoRevisionWithoutItsTables) {
    // A full disk from call N on, and an I/O error at call N alone.
    for (const auto& [error, count, reason] :
         {std::tuple{ENOSPC, -1L, "Der Datenträger ist voll."}, std::tuple{EIO, 1L, "Ein-/Ausgabefehler"}}) {
        long failed = 0;
        // Each round lets a later file call fail, first the 1st, then the 2nd and so on, until
        // ADDREV finishes without reaching the fault. That way every call that can fail has been
        // the failing one once.
        for (long n = 1;; ++n) {
            // Each round needs an empty project, as a revision left from the round before would
            // change both the number and the files found.
            stdfs::remove_all(project);
            stdfs::create_directories(project);
            ASSERT_TRUE(KXCHECKDBS(project.string()));
            gt::reset();
            gt::setActive(true);
            auto revs = load();
            // Forgets failures noted while the project was set up, so that the one taken below
            // stems from ADDREV. The list is loaded before the fault is armed for the same reason.
            tamo::fs::clearWriteFailure();
            // A count of -1 keeps failing from call n on, like a disk that stays full; a count of
            // 1 fails call n alone, and the calls after it work again.
            tamo::fs::failCalls(error, n, count);
            const int added = revs->ADDREV(1, "Neu", 0, "", 16, false, "");
            // Read before the fault is cleared, and the fault is cleared before the checks, as
            // these open and write files themselves.
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            // No fault was hit, so ADDREV needs fewer than n calls. This undisturbed run must
            // succeed, and it ends the loop.
            if (injected == 0) {
                EXPECT_EQ(added, 1);
                for (const char* t : kEight) EXPECT_TRUE(exists(1, t)) << t;
                break;
            }
            ++failed;
            SCOPED_TRACE(testing::Message() << "errno " << error << " call " << n);
            if (added == 1) {
                // The failed write was not one the revision needed.
                for (const char* t : kEight) EXPECT_TRUE(exists(1, t)) << t;
                EXPECT_EQ(load()->IHOWMANY(), 1);
                continue;
            }
            // A failed add has to undo what it did: no entry in a freshly loaded list, and none of
            // the tables left behind.
            EXPECT_EQ(added, 0);
            EXPECT_EQ(load()->IHOWMANY(), 0);
            for (const char* t : kEight) EXPECT_FALSE(exists(1, t)) << t;
            // ADDREV shows no box of its own here. It leaves error and file name to be fetched
            // with takeWriteFailure, so the caller can report them.
            EXPECT_TRUE(gt::shownBoxes().empty());
            const auto failure = tamo::fs::takeWriteFailure();
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->error, error);
            EXPECT_FALSE(failure->file.empty());
            // Stops a loop that would otherwise run on if the fault were hit in every round.
            ASSERT_LT(n, 400);
        }
        // Guards the test itself: if the calls of ADDREV did not pass the fault hook, the first
        // round would end the loop and nothing would have been tested.
        EXPECT_GT(failed, 8) << error;
    }
}

// Another workstation adding after this list was loaded keeps its number.
TEST_F(RevisionList, TwoProcessesAddingGetTwoNumbers) {
    auto revs = load();
    const std::string file = revsFile(), dir = project.string();
    // The child reports the number it was given as a digit, so '1' means revision 1.
    testsupport::HoldingChild child([&] {
        Revs other(nullptr, file, dir);
        return static_cast<char>('0' + other.ADDREV(1, "Anderer", 0, "", 16, true, ""));
    });
    EXPECT_EQ(child.answer(), '1');
    // This list was loaded while the table was empty, yet it answers 2: the next number is read
    // from the table, not from the entries in memory.
    EXPECT_EQ(revs->GETNEXTREV(), 2);
    EXPECT_EQ(revs->ADDREV(1, "Meiner", 0, "", 16, true, ""), 2);
    EXPECT_EQ(stored(1, "DESCR"), "Anderer");
    EXPECT_EQ(stored(2, "DESCR"), "Meiner");
}

// While another workstation holds the table the number cannot be taken:
// the prompt, and after No nothing is added.
TEST_F(RevisionList, AddWaitsForTheFileLockAndGivesUpAfterNo) {
    revision(1);
    static dbf::Table held;
    const std::string file = revsFile();
    // Locks the whole table, not a single record, since appending and choosing a number concern
    // all records.
    testsupport::HoldingChild child([&] { return held.open(file) && held.flock() ? 'L' : 'x'; });
    ASSERT_EQ(child.answer(), 'L');
    auto revs = load();
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(revs->ADDREV(1, "Neu", 0, "", 16, false, ""), 0);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    // A record not yet written has no description to show, so the prompt uses a fixed name for it.
    EXPECT_NE(gt::shownBoxes()[0].text.find("Datensatz 'Neuer Datensatz' z.Z. gesperrt."), std::string::npos);
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(revs->IHOWMANY(), 1);
    EXPECT_FALSE(exists(2, "KXLVPOS.DBF"));
}

TEST_F(RevisionList, NumberAbove9999Refused) {
    // The next number would be 10000. It is refused before a record or a file is made.
    revision(9999);
    auto revs = load();
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(revs->ADDREV(1, "Zu viel", 0, "", 16, false, ""), 0);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Maximale Nummer für Bearbeitungsstände (9999) erreicht.");
    EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Fehler")) << gt::shownBoxes()[0].caption;
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(revs->IHOWMANY(), 1);
    EXPECT_FALSE(exists(10000, "KXLVPOS.DBF"));
}

TEST_F(RevisionList, ValueTooLargeForItsFieldRefusedNotCut) {
    auto revs = load();
    gt::queueAnswer(gui::IDOK);
    // 12345 does not fit into AUFM_NR. The box names field and value, and the add is refused as a
    // whole.
    EXPECT_EQ(revs->ADDREV(1, "Neu", 12345, "", 16, false, ""), 0);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("AUFM_NR: 12345"), std::string::npos) << gt::shownBoxes()[0].text;
    EXPECT_EQ(records(), 0);
    revision(1);
    auto one = load();
    gt::queueAnswer(gui::IDOK);
    // 41 characters are too many for DESCR. Changing a revision applies the same check as adding
    // one.
    EXPECT_FALSE(one->CHANGEREV(1, std::string(41, 'D'), 1, "", 16));
    EXPECT_NE(gt::shownBoxes().back().text.find("DESCR"), std::string::npos);
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(one->ADDREV(1, "Neu", 0, "", 16, true, std::string(31, 'R')), 0);
    EXPECT_EQ(records(), 1);
    gt::queueAnswer(gui::IDOK);
    RevChanges tooMany;
    tooMany.hoursPerDay = 10.0;  // the field holds at most 9.99
    // The description "Neu" would fit, yet it is not written either: one value that does not fit
    // keeps the whole change out of the record and out of the entry.
    EXPECT_FALSE(one->CHANGEREV(1, "Neu", 1, "", 16, tooMany));
    EXPECT_EQ(stored(1, "DESCR"), "Stand 1");
    // One box for each refusal: AUFM_NR, DESCR, RNR and the hours per day.
    EXPECT_EQ(gt::shownBoxes().size(), 4u);
    EXPECT_EQ(one->GETREV(1)[1].text(), "Stand 1");
}

TEST_F(RevisionList, ChangeWritesTheGivenValuesOnly) {
    record({{"REVID", 1},
            {"GTYPE", 1},
            {"DESCR", "Alt"},
            {"CU", 1},
            {"AL", 2},
            {"PB", 3},
            {"RNR", "R-9"},
            {"DRDAT", Date::fromYmd(2023, 5, 6)},
            {"STDMT", 7},
            {"MMT", 4},
            {"LABY", "WER"},
            {"LADATE", Date::fromYmd(2023, 5, 7)}});
    auto revs = load();
    // Without a RevChanges argument only description, take-off number, index and VAT rate are
    // written; the fields listed below must keep their values.
    EXPECT_TRUE(revs->CHANGEREV(1, "Neu", 12, "B", 19));
    EXPECT_EQ(stored(1, "DESCR"), "Neu");
    EXPECT_EQ(stored(1, "AUFM_NR"), "12");
    EXPECT_EQ(stored(1, "IND"), "B");
    EXPECT_EQ(stored(1, "UST"), "19.00");
    const std::pair<const char*, const char*> kept[] = {{"CU", "1.00"},  {"AL", "2.00"},        {"PB", "3.00"},
                                                        {"RNR", "R-9"},  {"DRDAT", "20230506"}, {"STDMT", "7.00"},
                                                        {"MMT", "4.00"}, {"LABY", "WER"},       {"LADATE", "20230507"}};
    for (const auto& [field, value] : kept) EXPECT_EQ(stored(1, field), value) << field;
    EXPECT_EQ(revs->GETREV(1)[1].text(), "Neu");
    EXPECT_EQ(revs->GETREV(1)[12].number(), 12);

    // Each member that is set is written. Members left unset stay as they are in the record, as
    // the call above shows.
    RevChanges all;
    all.copper = 4;
    all.aluminium = 5;
    all.lead = 6;
    all.invoiceNumber = "R-10";
    // The invoice date is passed as text, day first with a two-digit year, and is stored as
    // 20241224.
    all.invoiceDate = "24.12.24";
    all.hoursPerDay = 9.5;
    all.fittersPerDay = 2;
    all.lastOpenedBy = "MVLT";
    all.lastOpenedDate = Date::fromYmd(2025, 1, 2);
    EXPECT_TRUE(revs->CHANGEREV(1, "Neu", 12, "B", 19, all));
    const std::pair<const char*, const char*> written[] = {
        {"CU", "4.00"},    {"AL", "5.00"},  {"PB", "6.00"},   {"RNR", "R-10"},       {"DRDAT", "20241224"},
        {"STDMT", "9.50"}, {"MMT", "2.00"}, {"LABY", "MVLT"}, {"LADATE", "20250102"}};
    for (const auto& [field, value] : written) EXPECT_EQ(stored(1, field), value) << field;
    const KXREVENTRY e = revs->GETREV(1);
    EXPECT_EQ(e[18].date(), Date::fromYmd(2024, 12, 24));
    EXPECT_EQ(e[19].number(), 9.5);
    EXPECT_EQ(e[6].text(), "MVLT");
    EXPECT_EQ(e[7].date(), Date::fromYmd(2025, 1, 2));
    // The list has one entry, so index 2 is refused.
    EXPECT_FALSE(revs->CHANGEREV(2, "Keiner", 0, "", 0));
}

TEST_F(RevisionList, ChangeOfARecordGoneOrHeldElsewhereWritesNothing) {
    revision(1);
    revision(2);
    auto revs = load();
    const std::string file = revsFile();
    {
        // Another workstation deletes revision 1 after this list was loaded.
        testsupport::HoldingChild child([&] {
            // The table is local here, so the child closes it and drops its lock on return. What
            // the parent then meets is a deleted record, not a locked one.
            dbf::Table t;
            return t.open(file) && t.goTo(1) && t.rlock() && t.deleteRecord() && t.commit() ? 'D' : 'x';
        });
        ASSERT_EQ(child.answer(), 'D');
    }
    // The entry is still in the list, but the record behind it is gone. The change is refused and
    // the entry keeps its old text.
    EXPECT_FALSE(revs->CHANGEREV(1, "Neu", 0, "", 16));
    EXPECT_EQ(revs->GETREV(1)[1].text(), "Stand 1");
    EXPECT_FALSE(revs->WRITERULE(1, {{3, "", 0, "A"}}, {}));

    static dbf::Table held;
    testsupport::HoldingChild child([&] { return held.open(file) && held.goTo(2) && held.rlock() ? 'L' : 'x'; });
    ASSERT_EQ(child.answer(), 'L');
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(revs->CHANGEREV(2, "Neu", 0, "", 16));
    EXPECT_EQ(stored(2, "DESCR"), "Stand 2");
    // Counts the boxes of the whole test, so the two refusals for the deleted record showed none;
    // only the locked record prompts.
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("'Stand 2' z.Z. gesperrt"), std::string::npos);
}

TEST_F(RevisionList, LockStampsTheCurrentRecordOnly) {
    revision(1);
    auto revs = load();
    // LOCKREV works on the record the table stands on, so the search has to come first.
    ASSERT_TRUE(revs->SEEKREVINDB(1));
    EXPECT_TRUE(revs->LOCKREV());
    EXPECT_EQ(stored(1, "LOCKEDBY"), "CLIENT 1");
    EXPECT_EQ(stored(1, "LABY"), "MVLT");
    EXPECT_EQ(stored(1, "LADATE"), Date::today().dtos());
    EXPECT_EQ(stored(1, "LATIME").size(), 8u);
    EXPECT_EQ(revs->GETREV(1)[9].text(), "");  // the entry as loaded

    // With the record held elsewhere and the retry declined nothing is written.
    revision(2);
    static dbf::Table held;
    const std::string file = revsFile();
    testsupport::HoldingChild child([&] { return held.open(file) && held.goTo(2) && held.rlock() ? 'L' : 'x'; });
    ASSERT_EQ(child.answer(), 'L');
    // Revision 2 was added after the list was loaded and is found all the same, because the search
    // goes through the table.
    ASSERT_TRUE(revs->SEEKREVINDB(2));
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(revs->LOCKREV());
    EXPECT_EQ(stored(2, "LOCKEDBY"), "");
}

TEST_F(RevisionList, DeleteRefusedWhileAWorkstationHoldsTheRevision) {
    // CLIENT 1 is the mark LOCKREV writes for this workstation. It blocks deletion just as another
    // station's mark does.
    for (const char* holder : {"CLIENT 2", "CLIENT 1"}) {
        SCOPED_TRACE(holder);
        // Starts the second round with a new table, since the record of the first one was not
        // deleted and would be found again.
        stdfs::remove(revsFile());
        ASSERT_TRUE(KXCHECKDBS(project.string()));
        record({{"REVID", 1}, {"GTYPE", 1}, {"DESCR", "Rohbau"}, {"LOCKEDBY", holder}});
        ASSERT_TRUE(Revs::CREATEREVFILES(project.string(), 1));
        // Clears the boxes of the previous round so that the count below is for this one; the test
        // driver is then switched on again.
        gt::reset();
        gt::setActive(true);
        auto revs = load();
        gt::queueAnswer(gui::IDOK);
        EXPECT_FALSE(revs->DELETEREV(1));
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text,
                  std::string("Bearbeitungsstand 'Rohbau'\r\nwird z.Z. von Station '") + holder + "' bearbeitet.");
        EXPECT_EQ(revs->IHOWMANY(), 1);
        EXPECT_EQ(stored(1, "DESCR"), "Rohbau");
        EXPECT_TRUE(exists(1, "KXLVPOS.DBF"));
    }
}

// A revision another workstation opened after this list was loaded is not
// deleted from under its editor: the mark is read again under the lock.
TEST_F(RevisionList, DeleteSeesAMarkSetAfterLoading) {
    revision(1, 1, "Rohbau");
    ASSERT_TRUE(Revs::CREATEREVFILES(project.string(), 1));
    auto revs = load();
    const std::string file = revsFile();
    {
        testsupport::HoldingChild child([&] {
            dbf::Table t;
            // The mark is written and the lock released, so the refusal below can only come from
            // the mark. The list still holds the entry without it.
            return t.open(file) && t.goTo(1) && t.rlock() && t.putString("LOCKEDBY", "CLIENT 2") && t.commit() ? 'S'
                                                                                                               : 'x';
        });
        ASSERT_EQ(child.answer(), 'S');
    }
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(revs->DELETEREV(1));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Bearbeitungsstand 'Rohbau'\r\nwird z.Z. von Station 'CLIENT 2' bearbeitet.");
    EXPECT_EQ(stored(1, "DESCR"), "Rohbau");
    for (const char* t : kEight) EXPECT_TRUE(exists(1, t)) << t;
    EXPECT_EQ(revs->IHOWMANY(), 1);
}

TEST_F(RevisionList, DeleteWithTheRecordLockDeclinedDeletesNothing) {
    revision(1);
    ASSERT_TRUE(Revs::CREATEREVFILES(project.string(), 1));
    auto revs = load();
    static dbf::Table held;
    const std::string file = revsFile();
    testsupport::HoldingChild child([&] { return held.open(file) && held.goTo(1) && held.rlock() ? 'L' : 'x'; });
    ASSERT_EQ(child.answer(), 'L');
    gt::queueAnswer(gui::IDNO);
    // After No neither the record nor the files may be touched, as a record without tables, or
    // tables without a record, would be left.
    EXPECT_FALSE(revs->DELETEREV(1));
    EXPECT_EQ(stored(1, "DESCR"), "Stand 1");
    EXPECT_TRUE(exists(1, "KXLVPOS.DBF"));
    // Ends the hold on the record. The same list can then delete the revision without being loaded
    // again.
    child.release();
    EXPECT_TRUE(revs->DELETEREV(1));
    EXPECT_EQ(stored(1, "DESCR"), "<none>");
    for (const char* t : kEight) EXPECT_FALSE(exists(1, t)) << t;
    EXPECT_EQ(revs->IHOWMANY(), 0);
}

TEST_F(RevisionList, CopyTakesWhatExistsWithoutIndexesAndKeepsTheTargetsBidders) {
    // The copy goes into another project and to another number: revision 1 here becomes revision 4
    // there.
    const stdfs::path other = projects / "P2";
    stdfs::create_directories(other);
    const auto src = [&](const char* name) { return in(KXDBNAME(1, name)); };
    const auto dst = [&](const char* name) { return (other / KXDBNAME(4, name)).string(); };
    for (const char* name : {"KXLVTITEL.DBF", "KXLVPOS.DBF", "KXLVPOS.DBT", "KXLVPOS.NTX", "KXMA.DBF", "KXMA.DBT",
                             "KXMAOZ.NTX", "OXRLDATA.DBF", "OXRLDATA.IX1"})
        testsupport::writeAll(src(name), std::string("source ") + name);
    // KXLVPOS.DBF exists on both sides and is overwritten. KXNACHL.DBF has no source file, so the
    // target's own stays.
    testsupport::writeAll(dst("KXLVPOS.DBF"), "old positions");
    testsupport::writeAll(dst("KXBIETER.DBF"), "target bidders");
    testsupport::writeAll(dst("KXNACHL.DBF"), "target discounts");
    revision(1);
    auto revs = load();
    EXPECT_TRUE(revs->COPYREVFILES(project.string(), 1, other.string(), 4));
    for (const char* name : {"KXLVTITEL.DBF", "KXLVPOS.DBF", "KXLVPOS.DBT", "KXMA.DBF", "KXMA.DBT", "OXRLDATA.DBF"})
        EXPECT_EQ(testsupport::readAll(dst(name)), std::string("source ") + name) << name;
    // Indexes are not copied, and a table missing in the source, such as KXOBS.DBF, is not created
    // in the target.
    for (const char* name : {"KXLVPOS.NTX", "KXMAOZ.NTX", "OXRLDATA.IX1", "KXOBS.DBF"})
        EXPECT_FALSE(stdfs::exists(dst(name))) << name;
    EXPECT_EQ(testsupport::readAll(dst("KXBIETER.DBF")), "target bidders");
    EXPECT_EQ(testsupport::readAll(dst("KXNACHL.DBF")), "target discounts");
}

TEST_F(RevisionList, DeleteFilesTakesTheWholeSetAndIsSilentWithoutFiles) {
    // Unlike adding and copying, deleting covers the indexes, the memo files and the bidders too.
    const char* all[] = {"KXLVTITEL.DBF", "KXLVPOS.DBF",     "KXLVPOS.DBT",  "KXLVPOS.NTX",  "KXNACHL.DBF",
                         "KXNACHL.NTX",   "KXMA.DBF",        "KXMA.DBT",     "KXOB1OB3.DBF", "KXOB1OB3.NTX",
                         "KXOBS.DBF",     "KXOBS.DBT",       "KXMAOZ.NTX",   "KXMAPOZ.NTX",  "KXMAOB.NTX",
                         "KXMABL.NTX",    "KXMAPBL.NTX",     "KXMAOB1.NTX",  "OXRLDWG.DBF",  "OXRLDWG.IX1",
                         "OXRLDWG.IX2",   "OXRLDATA.DBF",    "OXRLDATA.DBT", "OXRLDATA.IX1", "KXBIETER.DBF",
                         "KXBIETER.DBT",  "KXBIETERIX1.NTX", "KXOBSIX1.NTX"};
    for (const char* name : all) testsupport::writeAll(in(KXDBNAME(2, name)), "x");
    // Two near misses that must stay: a table outside the set under the same number, and a table
    // of the set under number 12, which ends in 2.
    testsupport::writeAll(in(KXDBNAME(2, "KXOTHER.DBF")), "x");
    testsupport::writeAll(in(KXDBNAME(12, "KXLVPOS.DBF")), "x");
    auto revs = load();
    EXPECT_TRUE(revs->DELETEREVFILES(project.string(), 2));
    for (const char* name : all) EXPECT_FALSE(exists(2, name)) << name;
    EXPECT_TRUE(exists(2, "KXOTHER.DBF"));
    EXPECT_TRUE(exists(12, "KXLVPOS.DBF"));
    // Revision 3 has no files. Nothing to delete counts as success and shows no box.
    EXPECT_TRUE(revs->DELETEREVFILES(project.string(), 3));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

// A revision deleted from the list takes every file of its own along, also
// the index its item tree built; a file that cannot be deleted is named, and
// the others go all the same.
TEST_F(RevisionList, ADeletedRevisionLeavesNoFileOfItsOwn) {
    // The names beginning with the number and two underscores, so 12__ is not taken for 2__. They
    // are sorted because a directory is listed in no fixed order.
    const auto filesOf = [&](int revision) {
        std::vector<std::string> out;
        const std::string prefix = std::to_string(revision) + "__";
        for (const auto& e : stdfs::directory_iterator(project))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    auto revs = load();
    ASSERT_EQ(revs->ADDREV(1, "Erster", 0, "", 16, false, ""), 1);
    ASSERT_EQ(revs->ADDREV(1, "Zweiter", 0, "", 16, false, ""), 2);
    for (int revision : {1, 2}) {
        // The tables as the program leaves them once opened: with their indexes.
        dbf::Table t;
        ASSERT_TRUE(t.open(in(KXDBNAME(revision, "KXOBS.DBF"))));
        ASSERT_TRUE(t.createIndex(in(KXDBNAME(revision, "KXOBSIX1.NTX")), "OZ"));
        t.close();
        ASSERT_TRUE(t.open(in(KXDBNAME(revision, "KXLVPOS.DBF"))));
        ASSERT_TRUE(t.createIndex(in(KXDBNAME(revision, "KXLVPOS.NTX")), "OZ"));
    }
    const auto second = filesOf(2);
    // Makes sure the index really exists beforehand; otherwise the empty list after deletion would
    // prove nothing about it.
    ASSERT_NE(std::find(second.begin(), second.end(), "2__KXOBSIX1.NTX"), second.end());
    ASSERT_TRUE(revs->DELETEREV(revs->GETREVINDEX(2)));
    EXPECT_EQ(filesOf(2), std::vector<std::string>{});
    // Both revisions had the same files, so an equal count shows that deleting 2 took nothing from
    // 1.
    EXPECT_EQ(filesOf(1).size(), second.size());
    EXPECT_TRUE(gt::shownBoxes().empty());

    // A file that stays (here a folder of its name) is named in the box.
    const std::string held = in(KXDBNAME(1, "KXOBSIX1.NTX"));
    // The index is replaced by a folder with a file in it, which an ordinary file deletion cannot
    // remove.
    stdfs::remove(held);
    stdfs::create_directories(held);
    testsupport::writeAll(held + "/inside", "x");
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(revs->DELETEREVFILES(project.string(), 1));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes().back().text, "Datei kann nicht gelöscht werden:\r\n" + held);
    EXPECT_EQ(filesOf(1), std::vector<std::string>{"1__KXOBSIX1.NTX"});
}

TEST_F(RevisionList, TakeOffNumbersAndNewerRevisions) {
    revision(1, 2, "", 12);
    revision(2, 1, "", 0);
    auto revs = load();
    // Take-off number 0 means none and is not available as a number; 12 is taken by revision 1,
    // and 13 is free.
    EXPECT_FALSE(revs->AUFMNRAVAILABLE(0));
    EXPECT_FALSE(revs->AUFMNRAVAILABLE(12));
    EXPECT_TRUE(revs->AUFMNRAVAILABLE(13));

    // Fills only the two positions the comparison needs: 10, the index, and 7, the date last
    // opened.
    const auto entry = [](const char* index, Date laDate) {
        KXREVENTRY e(21, Value(""));
        e[10] = Value(index);
        e[7] = Value(laDate);
        return e;
    };
    const Date d1 = Date::fromYmd(2024, 1, 1), d2 = Date::fromYmd(2024, 6, 1);
    // The index decides first, so B from January is newer than A from June. With equal indexes the
    // later date wins. Two equal entries are not newer than each other, and an unset date is older
    // than any set one.
    struct Case {
        const char* indexA;
        Date dateA;
        const char* indexB;
        Date dateB;
        bool newer;
    } cases[] = {{"B", d1, "A", d2, true},  {"A", d2, "B", d1, false}, {"A", d2, "A", d1, true},
                 {"A", d1, "A", d2, false}, {"A", d1, "A", d1, false}, {"A", d1, "A", Date(), true}};
    for (const Case& c : cases)
        EXPECT_EQ(Revs::ISNEWERREV(entry(c.indexA, c.dateA), entry(c.indexB, c.dateB)), c.newer)
            << c.indexA << " " << c.indexB;
    // an entry never opened (its date still the blank text) or cut short is the older one
    KXREVENTRY blank(21, Value(""));
    blank[10] = Value("A");
    // With three values this entry has neither position 7 nor position 10, so the comparison must
    // check the length before reading them.
    const KXREVENTRY cut(3, Value(""));
    EXPECT_TRUE(Revs::ISNEWERREV(entry("A", d1), blank));
    EXPECT_FALSE(Revs::ISNEWERREV(blank, entry("A", d1)));
    EXPECT_TRUE(Revs::ISNEWERREV(entry("", d1), cut));
}

// ---------------------------------------------------------------- rule text

namespace {

// Adds a dialog with the two controls that the rule text is shown in, so both readers run against
// real controls.
class RuleText : public RevisionList {
protected:
    void SetUp() override {
        RevisionList::SetUp();
        // The resource has to be registered before the dialog is created, as the dialog looks it
        // up by name.
        gui::registerDialogResource(
            gui::parseDialogResource("DIALOG KXREVSRULETEST 0 0 300 120 \"Regel\"\nFONT \"MS Sans Serif\" 8\n"
                                     "100 MLEDIT MLERULE \"\" 2 2 296 60\n"
                                     "101 LISTBOX LBAUFM \"\" 2 64 296 50\n",
                                     "KXREVSRULETEST.dlg"));
        dlg = std::make_unique<gui::Dialog>(nullptr, "KXREVSRULETEST");
    }
    void TearDown() override {
        // The dialog goes before the environment that it was created in is taken down.
        dlg.reset();
        RevisionList::TearDown();
    }
    gui::Edit& edit() { return dlg->get<gui::Edit>("MLERULE"); }
    gui::ListBox& list() { return dlg->get<gui::ListBox>("LBAUFM"); }
    // Pairs of shown text and value, read with item numbers counted from 1.
    std::vector<std::pair<std::string, std::string>> items() {
        std::vector<std::pair<std::string, std::string>> out;
        for (int i = 1; i <= list().itemCount(); ++i) out.emplace_back(list().itemText(i), list().itemValue(i));
        return out;
    }
    std::unique_ptr<gui::Dialog> dlg;
};

}  // namespace

TEST_F(RuleText, WrittenAsSevenLinesIntoEntryAndRecord) {
    revision(1);
    revision(2);
    auto revs = load();
    const std::string expected =
        "***BEGIN_CREATION\r\n<+> A\r\n<-> B\r\n***END_CREATION\r\n***BEGIN_AUFM\r\n"
        "<+> Aufmaß Nr.: 0012 | A\r\n***END_AUFM";
    // The first list holds the sources added (<+>), the second those taken away (<->). Take-off
    // number 12 is written with four digits as 0012; source B has 0 and so gets no line in the
    // take-off block. The last line has no line break after it.
    EXPECT_TRUE(revs->WRITERULE(2, {{1, project.string(), 12, "A"}}, {{5, "/anderes/projekt", 0, "B"}}));
    EXPECT_EQ(revs->GETREV(2)[11].text(), expected);
    EXPECT_EQ(stored(2, "RULE"), expected);
    EXPECT_EQ(stored(1, "RULE"), "");

    EXPECT_TRUE(revs->RULECREATION2MLE(2, edit()));
    // Only the lines between the creation markers are shown, each closed by a line break.
    EXPECT_EQ(edit().text(), "<+> A\r\n<-> B\r\n");
    EXPECT_TRUE(revs->RULEAUFM2LISTBOX(2, list()));
    // The text keeps the padded 0012, while the item's value is the plain number 12.
    EXPECT_EQ(items(), (std::vector<std::pair<std::string, std::string>>{{"<+> Aufmaß Nr.: 0012 | A", "12"}}));
    EXPECT_EQ(list().currentItemNo(), 1);
}

TEST_F(RuleText, TakeOffLinesReadAsNumbers) {
    revision(1);
    auto revs = load();
    // The source with number 0 is left out of the list, and 0007 is read back as 7.
    EXPECT_TRUE(revs->WRITERULE(1, {{2, "", 1234, "Erdgeschoss"}, {3, "", 0, "Ohne"}}, {{4, "", 7, "Keller"}}));
    EXPECT_TRUE(revs->RULEAUFM2LISTBOX(1, list()));
    EXPECT_EQ(items(), (std::vector<std::pair<std::string, std::string>>{{"<+> Aufmaß Nr.: 1234 | Erdgeschoss", "1234"},
                                                                         {"<-> Aufmaß Nr.: 0007 | Keller", "7"}}));
    // Without take-off numbers the list stays empty, and that is no failure.
    EXPECT_TRUE(revs->WRITERULE(1, {{2, "", 0, "A"}}, {}));
    EXPECT_TRUE(revs->RULEAUFM2LISTBOX(1, list()));
    EXPECT_EQ(list().itemCount(), 0);
}

TEST_F(RuleText, EmptyAndIncompleteRules) {
    record({{"REVID", 1}, {"GTYPE", 1}, {"DESCR", "Leer"}});
    record({{"REVID", 2}, {"GTYPE", 1}, {"DESCR", "Ohne Ende"}, {"RULE", "***BEGIN_CREATION\r\n<+> A\r\n<+> B"}});
    record({{"REVID", 3},
            {"GTYPE", 1},
            {"DESCR", "Aufmaß ohne Ende"},
            {"RULE", "***BEGIN_CREATION\r\n***END_CREATION\r\n***BEGIN_AUFM\r\n<+> Aufmaß Nr.: 0003 | C"}});
    auto revs = load();
    // A leftover item shows that the list is emptied even when there is no rule to read.
    list().addItem("alt", "1");
    EXPECT_TRUE(revs->RULECREATION2MLE(1, edit()));
    // A revision without a rule shows "./." and counts as success here, whereas the take-off list
    // reports false for the same revision.
    EXPECT_EQ(edit().text(), "./.");
    EXPECT_FALSE(revs->RULEAUFM2LISTBOX(1, list()));
    EXPECT_EQ(list().itemCount(), 0);

    EXPECT_TRUE(revs->RULECREATION2MLE(2, edit()));
    // Without its end marker the block runs to the end of the text, so B is not lost.
    EXPECT_EQ(edit().text(), "<+> A\r\n<+> B\r\n");
    // A rule that has text but no take-off block gives an empty list and true; only a missing rule
    // gives false.
    EXPECT_TRUE(revs->RULEAUFM2LISTBOX(2, list()));
    EXPECT_EQ(list().itemCount(), 0);

    EXPECT_TRUE(revs->RULECREATION2MLE(3, edit()));
    // The creation block is there but empty, which gives an empty text and not "./.".
    EXPECT_EQ(edit().text(), "");
    EXPECT_TRUE(revs->RULEAUFM2LISTBOX(3, list()));
    EXPECT_EQ(items(), (std::vector<std::pair<std::string, std::string>>{{"<+> Aufmaß Nr.: 0003 | C", "3"}}));
}

// A description longer than a line is wrapped; the lines keep their order.
TEST_F(RuleText, LongDescriptionsWrapped) {
    revision(1);
    auto revs = load();
    const std::string longText(30, 'x');
    EXPECT_TRUE(revs->WRITERULE(1, {{2, "", 0, longText + " " + longText + " " + longText}}, {}));
    EXPECT_TRUE(revs->RULECREATION2MLE(1, edit()));
    // The prefix and two words take 4 + 30 + 1 + 30 = 65 characters; a third word would make 96
    // and goes to the next line. The break replaces the blank, and the continued line has no <+>
    // of its own.
    EXPECT_EQ(edit().text(), "<+> " + longText + " " + longText + "\r\n" + longText + "\r\n");
}
