// Time recording: records written and read back with their persons, the
// totals they compute, the list of all records, adding teams, refused locks
// and a missing table.
#include "editions/navigator/kxt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/date.h"
#include "editions/tests/rvnav_fixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace kxt_test {

using namespace tamo;
using namespace tamo::editions;
namespace kxtgt = tamo::gui::test;

// Team 01 "Montage" with Anna (0101), Bernd (0102) and Carl (0103), team
// 02 "Planung" with Dora (0201).
class KxtTest : public rvnav_test::RvNavTest {
protected:
    // The base fixture runs first, since master and in() are used right after it. The description
    // file has to exist before OYOSYSTEMS reads it, and the system it yields is needed to build
    // the tree.
    void SetUp() override {
        RvNavTest::SetUp();
        // OZMask 1122 gives two digits to each of the two levels, so 0101 is team 01, person 01.
        // The level descriptions come back as the team and person captions of KXT.
        testsupport::writeAll(master / "KXT.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=009\r\nLevels=2\r\nOZMask=1122\r\n"
                              "Descr=Personal\r\nLEVEL1Descr=Team\r\nLEVEL2Descr=Person\r\n");
        ASSERT_TRUE(tender::CHECKKXOBS(in("KXTSTRUCT.DBF")));
        classification::OYOSYSTEMS systems((master / "KXT.INI").string());
        auto system = systems.GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system);
        classification::OYOBS tree(in("KXTSTRUCT.DBF"), system);
        // The codes carry the prefix 009 from the description file, while the tests look the same
        // entries up without it: 00901 is found as 01 and 0090101 as 0101.
        const std::vector<std::pair<const char*, const char*>> items = {{"00901", "Montage"}, {"0090101", "Anna"},
                                                                        {"0090102", "Bernd"}, {"0090103", "Carl"},
                                                                        {"00902", "Planung"}, {"0090201", "Dora"}};
        for (const auto& [oz, name] : items)
            ASSERT_TRUE(tree.INSERTOB(std::make_shared<classification::OYOB>(system, oz, name), true));
        // Each KXT loads the tree from the table, so entries that stayed in memory would be
        // missing in the tests.
        ASSERT_TRUE(tree.SAVE2DB());
        dbf::Table t;
        ASSERT_TRUE(t.create(in("KXTDATA.DBF"), {{"KXTDATE", 'D', 8, 0},
                                                 {"KXTH", 'N', 5, 0},
                                                 {"KXTM", 'N', 5, 0},
                                                 {"KXTFACTOR", 'N', 5, 0},
                                                 {"KXTJOB", 'C', 80, 0},
                                                 {"KXTHR", 'M', 10, 0}}));
        t.close();
    }
    // A record of the day with the persons of the given OZs.
    static std::shared_ptr<KXTREC> record(KXT& kxt, const std::string& job, const std::vector<std::string>& persons,
                                          int day = 1) {
        // Hours, minutes and factor keep the defaults of KXTREC, and later expectations rest on
        // them: 8 hours, 0 minutes, factor 1, which makes 480 minutes for one person.
        auto r = std::make_shared<KXTREC>(kxt);
        r->_XDDATE = Date::fromYmd(2026, 3, day);
        r->_XCJOB = job;
        // Persons are added in the order given. An OZ that the tree doesn't hold is skipped
        // silently, so a test that depends on the number of persons has to check it.
        for (const std::string& oz : persons)
            if (auto p = kxt._XOOBS->SEEKOB(oz)) r->_XAHR.push_back(p);
        return r;
    }
    static std::vector<std::string> ozs(const KXTREC& r) {
        std::vector<std::string> out;
        for (const auto& p : r._XAHR) out.push_back(p->_XCOZ);
        return out;
    }
    // The record list in a dialog of its own.
    struct ListHost {
        ListHost() {
            static bool registered = false;
            // The static flag outlives the single host, so the resource is registered once per
            // process however many tests create a ListHost.
            if (!registered) {
                registered = true;
                gui::registerDialogResource(
                    gui::parseDialogResource("DIALOG KXTTESTWIN 0 0 200 120 \"Test\"\n"
                                             "FONT \"MS Sans Serif\" 8\n"
                                             "100 LISTVIEW LVKXT \"\" 2 2 196 60\n"
                                             "101 LISTBOX LBHR \"\" 2 64 100 50\n",
                                             "KXTTESTWIN.dlg"));
            }
            dialog = std::make_unique<gui::Dialog>(nullptr, "KXTTESTWIN");
        }
        gui::ListView& list() { return dialog->get<gui::ListView>("LVKXT"); }
        gui::ListBox& persons() { return dialog->get<gui::ListBox>("LBHR"); }
        // The host owns the dialog, so the references handed out by list() and persons() must not
        // be used after the host is gone.
        std::unique_ptr<gui::Dialog> dialog;
    };
};

TEST_F(KxtTest, OpensItsTablesAndNamesTheLevels) {
    KXT kxt;
    ASSERT_EQ(kxt._XSIRC, 0);
    ASSERT_TRUE(kxt._XOOBS);
    EXPECT_EQ(kxt._XCTEAMDESCR, "Team");
    EXPECT_EQ(kxt._XCPERSONDESCR, "Person");
    // SetUp creates the data table without an index, so the index file found here came from
    // opening KXT.
    EXPECT_TRUE(std::filesystem::exists(in("KXTDATA.IX1")));
}

TEST_F(KxtTest, AMissingTableGivesStatusMinusOne) {
    std::filesystem::remove(in("KXTDATA.DBF"));
    // The message appears while KXT is being constructed, so its answer has to be queued
    // beforehand.
    kxtgt::queueAnswer(gui::IDNO);
    KXT kxt;
    EXPECT_EQ(kxt._XSIRC, -1);
    ASSERT_EQ(kxtgt::shownBoxes().size(), 1u);
    EXPECT_NE(kxtgt::shownBoxes()[0].text.find("KXTDATA.DBF"), std::string::npos);
    // After a failed opening the tree pointer is empty. Callers have to look at _XSIRC before they
    // use _XOOBS.
    EXPECT_FALSE(kxt._XOOBS);
    EXPECT_TRUE(kxt._XCTEAMDESCR.empty());
}

TEST_F(KxtTest, TotalsCountEveryPersonWithTheFactor) {
    KXT kxt;
    ASSERT_EQ(kxt._XSIRC, 0);
    struct TotalCase {
        std::vector<std::string> persons;
        long hours, minutes, factor;
        long totalH, totalM;
    };
    const std::string anna = "0101", bernd = "0102", carl = "0103";
    // The total is persons times time times factor, with 60 minutes carried into an hour. Three
    // persons at 8:30 give 3 * 510 = 1530 minutes, or 25:30; one person at 2:45 with factor 2
    // gives 330 minutes, or 5:30. Without persons the total is zero and CALC still succeeds.
    const std::vector<TotalCase> cases = {
        {{anna, bernd, carl}, 8, 30, 1, 25, 30},
        {{}, 8, 30, 1, 0, 0},
        {{anna}, 2, 45, 2, 5, 30},
        {{anna, bernd}, 0, 40, 1, 1, 20},
    };
    for (const TotalCase& c : cases) {
        auto r = record(kxt, "Montage", c.persons);
        // Guards the case itself: a person not found would lower the total and look like an error
        // in CALC.
        ASSERT_EQ(r->_XAHR.size(), c.persons.size());
        r->_XIHOURS = c.hours;
        r->_XIMINUTES = c.minutes;
        r->_XIFACTOR = c.factor;
        EXPECT_TRUE(r->CALC());
        EXPECT_EQ(r->_XITOTALH, c.totalH) << c.persons.size();
        EXPECT_EQ(r->_XITOTALM, c.totalM) << c.persons.size();
    }
    auto huge = record(kxt, "Zu viel", {anna, bernd});
    // 20000000 hours are 1200000000 minutes for one person and 2400000000 for two, which is more
    // than a signed 32-bit number holds. CALC reports this by returning false and leaves the total
    // hours at 0.
    huge->_XIHOURS = 20000000;
    EXPECT_FALSE(huge->CALC());
    EXPECT_EQ(huge->_XITOTALH, 0);
}

TEST_F(KxtTest, RecordsGoInAndComeBackWithTheirPersons) {
    KXT kxt;
    ASSERT_EQ(kxt._XSIRC, 0);
    auto r = record(kxt, "Kabel ziehen\r\nim Keller", {"0102", "0101"}, 4);
    r->_XIHOURS = 6;
    r->_XIMINUTES = 15;
    r->_XIFACTOR = 2;
    ASSERT_TRUE(kxt.APPENDREC(*r));
    // APPENDREC writes the number of the new record back into the object, and later calls find the
    // record by it.
    EXPECT_EQ(r->_XIRECNO, 1u);
    // The job text has two lines, and the display form stops at the first line break.
    EXPECT_EQ(r->BUILDDSPJOB(), "Kabel ziehen");
    EXPECT_EQ(r->BUILDDSPHR(), "Bernd,Anna");
    KXTREC back(kxt);
    // The record number is all that REFRESHREC needs; the other fields are filled from the table.
    back._XIRECNO = 1;
    EXPECT_TRUE(kxt.REFRESHREC(back));
    EXPECT_EQ(back._XDDATE, Date::fromYmd(2026, 3, 4));
    EXPECT_EQ(back._XIHOURS, 6);
    EXPECT_EQ(back._XIMINUTES, 15);
    EXPECT_EQ(back._XIFACTOR, 2);
    EXPECT_EQ(back.BUILDDSPJOB(), "Kabel ziehen");
    // The persons come back in the order in which they were chosen, not sorted by OZ.
    EXPECT_EQ(ozs(back), (std::vector<std::string>{"0102", "0101"}));
    back._XIHOURS = 7;
    ASSERT_TRUE(kxt.SAVEREC(back));
    // The first object still holds 6 hours from before. Reading it again shows that SAVEREC
    // changed record 1 in place.
    EXPECT_TRUE(kxt.REFRESHREC(*r));
    EXPECT_EQ(r->_XIHOURS, 7);
    EXPECT_EQ(r->_XIRECNO, 1u);
    ListHost host;
    EXPECT_TRUE(back.HR2LB(host.persons()));
    ASSERT_EQ(host.persons().itemCount(), 2);
    // List rows count from 1. The text of a row is the person's name and its value the OZ, and the
    // first row becomes the current one.
    EXPECT_EQ(host.persons().itemText(1), "Bernd");
    EXPECT_EQ(host.persons().itemValue(2), "0101");
    EXPECT_EQ(host.persons().currentItemNo(), 1);
}

// A person taken out of the tree disappears when the record is read.
TEST_F(KxtTest, PersonsNoLongerInTheTreeAreDroppedOnReading) {
    {
        // The block ends the life of this KXT before the tree is changed, so the KXT further down
        // loads the tree anew.
        KXT kxt;
        auto r = record(kxt, "Montage", {"0101", "0102"});
        ASSERT_TRUE(kxt.APPENDREC(*r));
    }
    {
        classification::OYOSYSTEMS systems((master / "KXT.INI").string());
        classification::OYOBS tree(in("KXTSTRUCT.DBF"), systems.GETOSYSTEMBYINDEX(1));
        ASSERT_TRUE(tree.SEEKOB("0101"));
        ASSERT_TRUE(tree.DELETEOB("0101"));
        // Without saving, the deletion would stay in this tree object and the next KXT would still
        // find Anna.
        ASSERT_TRUE(tree.SAVE2DB());
    }
    KXT kxt;
    KXTREC back(kxt);
    back._XIRECNO = 1;
    EXPECT_TRUE(kxt.REFRESHREC(back));
    // The record was stored with both persons and not written since, so it is the reading that
    // leaves out 0101.
    EXPECT_EQ(ozs(back), std::vector<std::string>{"0102"});
}

TEST_F(KxtTest, TheListShowsEveryRecordAndMakesTheChosenOneCurrent) {
    KXT kxt;
    ASSERT_EQ(kxt._XSIRC, 0);
    ListHost host;
    // The columns have to be set up before DATA2LV fills rows into them.
    EXPECT_TRUE(kxt.SETUPLV(host.list()));
    EXPECT_EQ(host.list().columnCount(), 5);
    // Hours and minutes stand right, the texts left.
    const std::pair<const char*, int> alignments[] = {
        {"KXT_DATE", 0}, {"KXT_H", 1}, {"KXT_M", 1}, {"KXT_JOB", 0}, {"KXT_HR", 0}};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(host.list().column(i).name, alignments[i - 1].first);
        EXPECT_EQ(host.list().column(i).alignment, alignments[i - 1].second) << alignments[i - 1].first;
    }
    // Asking for record 1 of an empty table is no failure: the list stays empty, no row is current
    // and the total is 0.
    EXPECT_TRUE(kxt.DATA2LV(host.list(), 1));
    EXPECT_EQ(host.list().itemCount(), 0);
    EXPECT_EQ(host.list().currentItemNo(), 0);
    EXPECT_EQ(kxt._XFTOTALMIN, 0);

    auto first = record(kxt, "Verteiler setzen\r\nzweite Zeile", {"0101", "0102", "0103"}, 2);
    first->_XIMINUTES = 30;
    auto second = record(kxt, "Abnahme", {"0201"}, 1);
    ASSERT_TRUE(kxt.APPENDREC(*first));
    ASSERT_TRUE(kxt.APPENDREC(*second));
    struct SelectCase {
        std::uint32_t record;
        int current;
    };
    // Index order: the day first (01.03. before 02.03.).
    for (const SelectCase& c : std::vector<SelectCase>{{1, 2}, {2, 1}, {7, 2}, {0, 2}}) {
        EXPECT_TRUE(kxt.DATA2LV(host.list(), c.record));
        EXPECT_EQ(host.list().currentItemNo(), c.current) << c.record;
    }
    ASSERT_EQ(host.list().itemCount(), 2);
    EXPECT_EQ(host.list().text(1, "KXT_JOB"), "Abnahme");
    EXPECT_EQ(host.list().text(2, "KXT_JOB"), "Verteiler setzen");
    EXPECT_EQ(host.list().text(2, "KXT_DATE"), dtoc(Date::fromYmd(2026, 3, 2)));
    EXPECT_EQ(host.list().text(2, "KXT_H"), "25");
    EXPECT_EQ(host.list().text(2, "KXT_M"), "30");
    EXPECT_EQ(host.list().text(2, "KXT_HR"), "Anna,Bernd,Carl");
    // Three persons at 8:30 give 1530 minutes and one at 8:00 gives 480. The list has been filled
    // four times with these records by now, so the sum has to start from 0 at each filling.
    EXPECT_EQ(kxt._XFTOTALMIN, 1530 + 480);

    ASSERT_TRUE(kxt.DELREC(*second));
    EXPECT_TRUE(kxt.DATA2LV(host.list()));
    EXPECT_EQ(host.list().itemCount(), 1);
}

TEST_F(KxtTest, TeamsBringTheirPersonsOnceAndInOzOrder) {
    KXT kxt;
    ASSERT_EQ(kxt._XSIRC, 0);
    auto r = record(kxt, "Montage", {"0201"});
    const auto montage = kxt._XOOBS->SEEKOB("01");
    const auto planung = kxt._XOOBS->SEEKOB("02");
    ASSERT_TRUE(montage && planung);
    // Team 01 is added to a record that already holds 0201, and its persons are sorted in before
    // that one instead of being appended.
    EXPECT_TRUE(r->ADDTEAMS({montage}));
    EXPECT_EQ(ozs(*r), (std::vector<std::string>{"0101", "0102", "0103", "0201"}));
    // Both teams are already present in full, so adding them again must not produce duplicates.
    EXPECT_TRUE(r->ADDTEAMS({montage, planung}));
    EXPECT_EQ(ozs(*r), (std::vector<std::string>{"0101", "0102", "0103", "0201"}));
    // A person chosen brings nobody: nothing lies below it.
    auto single = record(kxt, "Montage", {});
    EXPECT_TRUE(single->ADDTEAMS({kxt._XOOBS->SEEKOB("0102")}));
    EXPECT_TRUE(single->_XAHR.empty());
    // The last person of the tree comes with its team.
    auto fresh = record(kxt, "Planung", {});
    // Dora is the last entry of the tree, so this covers the case in which the persons of a team
    // end with the tree and not with a following team.
    EXPECT_TRUE(fresh->ADDTEAMS({planung}));
    EXPECT_EQ(ozs(*fresh), std::vector<std::string>{"0201"});
}

// While another workstation holds the table nothing is written.
TEST_F(KxtTest, ARefusedLockWritesNothing) {
    {
        // The record is stored and this KXT is gone before the child takes its lock, which would
        // otherwise refuse this write too.
        KXT kxt;
        auto r = record(kxt, "Montage", {"0101"});
        ASSERT_TRUE(kxt.APPENDREC(*r));
    }
    static dbf::Table held;
    const std::string file = in("KXTDATA.DBF");
    testsupport::HoldingChild child([&] { return held.open(file) && held.flock() ? 'L' : 'x'; });
    // The answer L means that the child has both opened and locked the table. Waiting for it here
    // keeps the writes below from running before the lock is held.
    ASSERT_EQ(child.answer(), 'L');
    KXT kxt;
    ASSERT_EQ(kxt._XSIRC, 0);
    auto fresh = record(kxt, "Neu", {"0102"});
    kxtgt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(kxt.APPENDREC(*fresh));
    KXTREC stored(kxt);
    stored._XIRECNO = 1;
    // The lock of the child stops writing but not reading, so the stored record can still be
    // fetched.
    EXPECT_TRUE(kxt.REFRESHREC(stored));
    stored._XIHOURS = 1;
    // Each refused write shows a box of its own and needs its own answer, which makes the two
    // boxes counted below.
    kxtgt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(kxt.SAVEREC(stored));
    EXPECT_EQ(kxtgt::shownBoxes().size(), 2u);
    child.release();
    EXPECT_NE(kxtgt::shownBoxes()[0].text.find("Neuer Datensatz"), std::string::npos);
    KXT after;
    ListHost host;
    EXPECT_TRUE(after.SETUPLV(host.list()));
    EXPECT_TRUE(after.DATA2LV(host.list()));
    ASSERT_EQ(host.list().itemCount(), 1);
    // One row with 8 hours proves both refusals: the new record was not added, and the change to 1
    // hour didn't reach the table.
    EXPECT_EQ(host.list().text(1, "KXT_H"), "8");
}

}  // namespace kxt_test
