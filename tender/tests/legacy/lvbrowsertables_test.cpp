// The table set of the stand-alone bill-of-quantities browser: which
// indexes are rebuilt or kept, the ZVEH and material tables with and
// without the catalogue, the clean-up, and the saved window positions.
#include "tender/legacy/lvbrowsertables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <chrono>
#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/legacy/lvtables.h"
#include "tender/tests/stlbcontents_fixture.h"
#include "tender/tests/tender_testenv.h"
#include "tender/tests/zveh_testenv.h"
#include "tender/textsources/stlb.h"
#include "testsupport/faultloop.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace stdfs = std::filesystem;

namespace {

// The tables are spread over three directories: the bill in the project, the shared tables in
// master, the material tables in prof. Each writer creates just its own group, so a test makes a
// table missing by not calling its writer.
class LvBrowserTablesEnv : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        master = app::appObject()->CSOFT2();
        prof = app::appObject()->CPROF();
        stdfs::create_directories(master);
        stdfs::create_directories(prof);
    }
    std::string inMaster(const std::string& name) const { return (stdfs::path(master) / name).string(); }
    std::string inProf(const std::string& name) const { return (stdfs::path(prof) / name).string(); }
    void writeAvacalc() {
        dbf::Table t;
        ASSERT_TRUE(t.create(inMaster("AVACALC.DBF"), {{"MATCODE", 'C', 15, 0}, {"EDIT_DATE", 'D', 8, 0}}));
        // M2 is appended before M1 on purpose: goTop() can reach M1 first only through an index on
        // the code, not in record order.
        for (const char* code : {"M2", "M1"}) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("MATCODE", code) && t.putDate("EDIT_DATE", "20240105"));
        }
    }
    void writePositions() { ASSERT_TRUE(createLegacyTable(project.string(), lvTable())); }
    void writeContents() {
        app::OXDBSERVERPTR t = stlb_test::stlbContents(master,
                                                       {{"905", 0, 0, 0, 0, 0, "Leistungsbereich 905", "", ""}});
        t->close();
        // The index is removed after the table is closed, so that openContents() finds the table
        // without one and has to create it.
        stdfs::remove(inMaster("STLB_INH.NTX"));
    }
    // withZveh2 decides whether the catalogue counts as present, withOxmatgr whether the material
    // groups can be opened. In both group tables the "allg" row is a main group whose third value
    // names its subgroups: "Kabel" points to K1, and the K1 row is "NYM".
    void writeCatalogue(bool withZveh2, bool withOxmatgr) {
        zveh_test::writeGroupTable(inMaster("MSP_ZVEH.DBF"),
                                   {{"allg", "Kabel", "K1", "", ""}, {"K1", "NYM", "", "100", "199"}});
        if (withZveh2) {
            dbf::Table t;
            ASSERT_TRUE(t.create(inMaster("ZVEH2.DBF"), {{"CODE", 'C', 10, 0}}));
        }
        zveh_test::writeMaterialTable(inProf("OXMAT.DBF"), {{"M1", "St", "Schalter", "", ""}});
        if (withOxmatgr)
            zveh_test::writeGroupTable(inProf("OXMATGR.DBF"),
                                       {{"allg", "Schalter", "S1", "", ""}, {"S1", "Aus", "", "M1", "M9"}});
    }
    // Files are set back 48 hours and isOld() draws the line at 24, so a file written during the
    // test can't be mistaken for an untouched one, however slow the run.
    static void makeOld(const std::string& file) {
        stdfs::last_write_time(file, stdfs::file_time_type::clock::now() - std::chrono::hours(48));
    }
    static bool isOld(const std::string& file) {
        return stdfs::last_write_time(file) < stdfs::file_time_type::clock::now() - std::chrono::hours(24);
    }
    std::string master, prof;
};

}  // namespace

TEST_F(LvBrowserTablesEnv, MissingContentsIndexIsCreatedOnceAndUsedAfterwards) {
    writeContents();
    {
        // The block ends the first table set before the index file is aged and opened a second
        // time.
        LvBrowserTables t;
        EXPECT_TRUE(t.openContents());
        ASSERT_NE(t.contents(), nullptr);
        EXPECT_TRUE(t.contents()->seek("905"));
    }
    ASSERT_TRUE(stdfs::exists(inMaster("STLB_INH.NTX")));
    makeOld(inMaster("STLB_INH.NTX"));
    LvBrowserTables again;
    EXPECT_TRUE(again.openContents());
    ASSERT_NE(again.contents(), nullptr);
    EXPECT_TRUE(again.contents()->seek("905"));
    // Still old means the second open took the existing index; building it again would have
    // renewed the write time.
    EXPECT_TRUE(isOld(inMaster("STLB_INH.NTX")));
}

TEST_F(LvBrowserTablesEnv, CalculationAndPositionIndexesAreRebuiltEachTime) {
    writeAvacalc();
    writePositions();
    // Round 0 builds the indexes from nothing. Round 1 starts with files aged by two days, so a
    // fresh write time can only come from a rebuild over an existing index.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            makeOld(inMaster("AVACALC.NTX"));
            makeOld(in("LV.NTX"));
        }
        LvBrowserTables t;
        EXPECT_TRUE(t.openAvacalc());
        EXPECT_TRUE(t.openPositions());
        ASSERT_NE(t.AVACALCDBF(), nullptr);
        ASSERT_NE(t.LVDBF(), nullptr);
        EXPECT_FALSE(isOld(inMaster("AVACALC.NTX"))) << round;
        EXPECT_FALSE(isOld(in("LV.NTX"))) << round;
        // The rebuilt index is the active order.
        EXPECT_TRUE(t.AVACALCDBF()->goTop());
        EXPECT_EQ(common::rtrimSpaces(t.AVACALCDBF()->getString("MATCODE")), "M1");
    }
}

// Each table's index built on a disk that fills up, and with one I/O
// error, from each call on: the table opens with it, or a box names the
// index and the reason (the browser then turns its controls off).
TEST_F(LvBrowserTablesEnv, AnIndexThatCannotBeBuiltIsSaid) {
    writeAvacalc();
    writePositions();
    // Reported failures are swallowed here, as they are provoked on purpose; the test judges by
    // the return value and the box text.
    gui::test::setFailureHandler([](const std::string&) {});
    const struct {
        const char* name;
        // A member pointer lets the same loop run both open steps, each on a new LvBrowserTables.
        bool (LvBrowserTables::*open)();
        std::string index;
    } steps[] = {{"calculation", &LvBrowserTables::openAvacalc, inMaster("AVACALC.NTX")},
                 {"positions", &LvBrowserTables::openPositions, in("LV.NTX")}};
    for (const auto& step : steps)
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            SCOPED_TRACE(std::string(step.name) + " " + std::to_string(error));
            const std::string reason = app::writeFailureReason(error);
            long failed = 0;
            // n is the call at which the failure starts. It grows by one until a run ends without
            // reaching the failing call, which means every call of the step has had its turn; 500
            // only keeps the loop finite.
            for (long n = 1; n < 500; ++n) {
                const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                    LvBrowserTables t;
                    // Armed after the constructor, so that n counts the calls of the open step
                    // alone.
                    arm();
                    return (t.*step.open)();
                });
                const bool ok = run.ok;
                const std::string& box = run.said;
                // No fault was hit, so n lies beyond the last call of the step. This run must
                // succeed like an ordinary one, and it ends the loop.
                if (!run.faulted) {
                    EXPECT_TRUE(ok) << box;
                    break;
                }
                ++failed;
                // A step may get over a failed call and still open its table; only a step that
                // returns false owes the user a box.
                if (ok) continue;
                EXPECT_NE(box.find(step.index), std::string::npos) << "call " << n << ": " << box;
                EXPECT_NE(box.find(reason), std::string::npos) << "call " << n << ": " << box;
            }
            // Without at least one faulted run the loop would have ended at n = 1 having checked
            // no failure at all.
            EXPECT_GT(failed, 0);
        }
}

TEST_F(LvBrowserTablesEnv, MissingTablesFailTheirStep) {
    // The retry prompt of each is declined.
    gui::test::queueAnswer(gui::IDNO);
    LvBrowserTables t;
    EXPECT_FALSE(t.openAvacalc());
    EXPECT_EQ(t.AVACALCDBF(), nullptr);
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(t.openPositions());
    EXPECT_EQ(t.LVDBF(), nullptr);
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(t.openContents());
    EXPECT_EQ(t.contents(), nullptr);
    // One box for each of the three steps: a declined prompt is not asked again, and no second
    // message follows it.
    EXPECT_EQ(gui::test::shownBoxes().size(), 3u);
}

TEST_F(LvBrowserTablesEnv, WithoutZvehDataOnlyTheMaterialTablesAreScanned) {
    writeCatalogue(false, true);
    LvBrowserTables t;
    // A missing ZVEH2.DBF is no failure: INITZVEH() still returns true, with ZVEHDBF() null and
    // INHALT() empty, although MSP_ZVEH.DBF is there and open.
    EXPECT_TRUE(t.INITZVEH());
    EXPECT_NE(t.MSP_ZVEHDBF(), nullptr);
    EXPECT_EQ(t.ZVEHDBF(), nullptr);
    EXPECT_TRUE(t.INHALT().empty());
    EXPECT_NE(t.OXMATDBF(), nullptr);
    ASSERT_EQ(t.INHALTOXMAT().size(), 1u);
    EXPECT_EQ(t.INHALTOXMAT()[0].description, "Schalter");
    // The "allg" row became the group and the S1 row its subgroup, so two records give one entry
    // with one child.
    ASSERT_EQ(t.INHALTOXMAT()[0].subgroups.size(), 1u);
    EXPECT_EQ(t.INHALTOXMAT()[0].subgroups[0].description, "Aus");
}

TEST_F(LvBrowserTablesEnv, WithTheCatalogueBothGroupListsAreScanned) {
    writeCatalogue(true, true);
    LvBrowserTables t;
    EXPECT_TRUE(t.INITZVEH());
    EXPECT_NE(t.ZVEHDBF(), nullptr);
    // ZVEH2.DBF has no records in this setup. Its presence alone is enough for the groups of
    // MSP_ZVEH.DBF to be scanned.
    ASSERT_EQ(t.INHALT().size(), 1u);
    EXPECT_EQ(t.INHALT()[0].description, "Kabel");
    EXPECT_EQ(t.INHALTOXMAT().size(), 1u);
}

TEST_F(LvBrowserTablesEnv, MaterialGroupsNotOpenableCloseTheZvehTablesAgain) {
    writeCatalogue(true, false);
    // The declined prompt belongs to OXMATGR.DBF, the one table of the set left out here.
    gui::test::queueAnswer(gui::IDNO);
    LvBrowserTables t;
    EXPECT_FALSE(t.INITZVEH());
    // The failure is undone only in part: both ZVEH tables are closed again, but OXMAT.DBF, which
    // could be opened, stays open.
    EXPECT_NE(t.OXMATDBF(), nullptr);
    EXPECT_EQ(t.MSP_ZVEHDBF(), nullptr);
    EXPECT_EQ(t.ZVEHDBF(), nullptr);
    EXPECT_TRUE(t.INHALTOXMAT().empty());
}

TEST_F(LvBrowserTablesEnv, CleanupClosesEveryTableAndEndsFlaggedWindows) {
    writeAvacalc();
    writePositions();
    writeContents();
    writeCatalogue(true, true);
    ASSERT_TRUE(tender::CHECK_LB(inMaster("LB905.DBF")));
    {
        // The inner block ends the exclusive use of the book before openBooks() needs the same
        // file.
        dbf::Table book;
        ASSERT_TRUE(book.open(inMaster("LB905.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(book.createIndex(inMaster("T1905.NTX"), "T1"));
    }
    gui::Dialog flagged(nullptr, "GAEB84INNOGOODWIN");
    gui::Dialog unflagged(nullptr, "GAEB84INNOGOODWIN");
    LvBrowserTables t;
    EXPECT_TRUE(t.openAvacalc());
    EXPECT_TRUE(t.openPositions());
    EXPECT_TRUE(t.openContents());
    t.openBooks();
    EXPECT_EQ(t.LBS().size(), 1u);
    EXPECT_TRUE(t.INITZVEH());
    t.APPWIN1 = &flagged;
    t.APPWIN1OPEN = true;
    // The second window is registered, but its open flag stays unset. CLEANUP() has to go by the
    // flag and not by the pointer, so this window must survive.
    t.APPWIN2 = &unflagged;
    t.CLEANUP();
    EXPECT_TRUE(flagged.isEnded());
    EXPECT_FALSE(unflagged.isEnded());
    EXPECT_EQ(t.AVACALCDBF(), nullptr);
    EXPECT_EQ(t.LVDBF(), nullptr);
    EXPECT_EQ(t.contents(), nullptr);
    EXPECT_TRUE(t.LBS().empty());
    EXPECT_EQ(t.MSP_ZVEHDBF(), nullptr);
    EXPECT_EQ(t.ZVEHDBF(), nullptr);
    EXPECT_EQ(t.OXMATDBF(), nullptr);
    // Closed for real: every table opens exclusively again.
    for (const std::string& f : {inMaster("AVACALC.DBF"), in("LV.DBF"), inMaster("STLB_INH.DBF"), inMaster("LB905.DBF"),
                                 inMaster("MSP_ZVEH.DBF"), inMaster("ZVEH2.DBF"), inProf("OXMAT.DBF")}) {
        dbf::Table x;
        EXPECT_TRUE(x.open(f, dbf::Share::Exclusive)) << f;
    }
}

TEST_F(LvBrowserTablesEnv, WindowPositionNeedsAllFourKeys) {
    // The first point goes to X and Y, the second to XO and YO, each key followed by the window
    // number. Values are stored as plain text, so -3 keeps its sign.
    ASSERT_TRUE(SAVEAPPWINWINDOWPOS(12, {140, 75}, {10, -3}));
    const stdfs::path ini = inMaster("DAVUVEZ.INI");
    EXPECT_EQ(profile::section(ini, "LVBROWSER_PLUGINS"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"X12", "140"}, {"Y12", "75"}, {"XO12", "10"}, {"YO12", "-3"}}));
    // Only the first point comes back, 140 and 75; the second one has to be present in the file
    // but is not part of the result checked here.
    const auto p = RESTOREAPPWINWINDOWPOS(12);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->x, 140);
    EXPECT_EQ(p->y, 75);
    EXPECT_FALSE(RESTOREAPPWINWINDOWPOS(7).has_value());
    for (const char* key : {"X12", "Y12", "XO12", "YO12"}) {
        // All four keys are written again in each round, so that exactly one is missing when the
        // position is read, not also those deleted before.
        ASSERT_TRUE(SAVEAPPWINWINDOWPOS(12, {140, 75}, {10, -3}));
        ASSERT_TRUE(profile::deleteKey(ini, "LVBROWSER_PLUGINS", key));
        EXPECT_FALSE(RESTOREAPPWINWINDOWPOS(12).has_value()) << key;
    }
}

// ---- the browser dialog on the table set

#include "platform/gui/controls.h"
#include "tender/legacy/lvbrowser.h"

namespace {

// The row has no OZ4 or LB_UB, so these stay blank in the table. That is why the keys in the pick
// test use " " and five blanks for them.
struct LvBrowserDlgRow {
    std::string oz1, oz2, oz3, posart1, posart2, matcode, kurz, lang;
};

// The two levels are numbers here, while the bill holds them as right-aligned text: 1 and 0 belong
// to positions with " 1" and " 0".
struct LvBrowserTitleRow {
    int stufe1, stufe2;
    std::string titelz1;
};

// Title 2/0 has no positions in the bill below.
const std::vector<LvBrowserTitleRow> kLvBrowserThreeTitles = {{1, 0, "Kabel"}, {2, 0, "Leer"}, {3, 0, "Schalter"}};

class LvBrowserDialogEnv : public LvBrowserTablesEnv {
protected:
    // The bill and the title table are left to the tests, since some of them need other titles or
    // none. The base SetUp() must run first, as it fills the directory names the writers use.
    void SetUp() override {
        LvBrowserTablesEnv::SetUp();
        writeAvacalc();
        writeContents();
        writeCatalogue(true, true);
    }
    // Central remarks (their first one becomes a note), title 1/0 with a
    // note between two positions, 2/0 empty, 3/0 ending on a note.
    void writeBill() {
        ASSERT_TRUE(createLegacyTable(project.string(), lvTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("LV.DBF"), dbf::Share::Exclusive));
        const std::vector<LvBrowserDlgRow> rows = {
            {" 0", " 0", "   1", "N", "N", "", "Vorbemerkung", "Allgemein"},
            {" 1", " 0", "  10", "N", "N", "M1", "Kabel", "Kabel NYM verlegen"},
            {" 1", " 0", "  20", "H", "N", "", "Hinweis", ""},
            {" 1", " 0", "  30", "G", "M", "", "Dose", ""},
            {" 3", " 0", "  40", "A", "E", "", "Schalter", ""},
            {" 3", " 0", "  50", "H", "N", "", "Schluss", ""},
        };
        for (const LvBrowserDlgRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZ1", r.oz1) && t.putString("OZ2", r.oz2) && t.putString("OZ3", r.oz3) &&
                        t.putString("POSART1", r.posart1) && t.putString("POSART2", r.posart2) &&
                        t.putString("MATCODE", r.matcode) && t.putString("KURZTEXT", r.kurz) &&
                        t.putMemo("LANGTEXT", r.lang));
        }
    }
    // The project's "LVGR.DBF" with these titles in record order.
    void writeTitles(const std::vector<LvBrowserTitleRow>& rows) {
        ASSERT_TRUE(createLegacyTable(project.string(), lvgrTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("LVGR.DBF"), dbf::Share::Exclusive));
        for (const LvBrowserTitleRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putNumber("STUFE1", r.stufe1) && t.putNumber("STUFE2", r.stufe2) &&
                        t.putString("TITELZ1", r.titelz1));
            ASSERT_TRUE(t.commit());
        }
        ASSERT_TRUE(t.flush());
    }
    // Kind text and execution text in one string, so that a step is checked with one comparison.
    // "Hinweistext|" is a note without execution text, "|" alone means that both fields are empty.
    static std::string shown(LVBROWSERDIALOG& d) {
        return common::trimSpaces(d.control("THESINGLELINEEDIT2")->caption()) + "|" +
               d.control("THESINGLELINEEDIT3")->caption();
    }
    // Selected title and selected position, both counted from 1: "2/3" is the third position of
    // the second title, and "3/0" a title in which no position is selected.
    static std::string at(LVBROWSERDIALOG& d) {
        return std::to_string(d.get<gui::ListBox>("THELISTBOX1").currentItemNo()) + "/" +
               std::to_string(d.get<gui::ListBox>("THELISTBOX2").currentItemNo());
    }
    static std::string pngOf(const std::string& name) {
        const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
        stdfs::create_directories(dir);
        return (dir / (name + ".png")).string();
    }
};

}  // namespace

TEST_F(LvBrowserDialogEnv, StandAloneSteppingPassesNotesAndEmptyTitles) {
    writeBill();
    writeTitles(kLvBrowserThreeTitles);
    LVBROWSERDIALOG d(nullptr, {"EP"}, 12);
    const auto& titles = d.get<gui::ListBox>("THELISTBOX1");
    // Three titles were written; the fourth entry is the one for the central remarks, so title n
    // of the table is item n + 1 of the list.
    ASSERT_EQ(titles.itemCount(), 4);
    // The central remarks in front of the titles of "LVGR.DBF".
    EXPECT_EQ(titles.itemText(1), " 0\t 0\tzentrale Vorbemerkungen\t");
    EXPECT_EQ(titles.itemText(2), " 1\t 0\tKabel\t");
    EXPECT_EQ(titles.itemText(4), " 3\t 0\tSchalter\t");
    // All three titles have their number in the first level, which gives 2. Titles numbered in the
    // second level only give 1, a mixture gives -1.
    EXPECT_EQ(d.STUFIG(), 2);
    EXPECT_FALSE(d.control("PBPICK")->isVisible());
    // The first central remark is a note now: no execution text.
    EXPECT_EQ(at(d), "1/1");
    EXPECT_EQ(shown(d), "Hinweistext|");
    EXPECT_EQ(d.control("THEMULTILINEEDIT1")->caption(), "Allgemein");
    EXPECT_TRUE(d.ATBOF());
    // At the first position, stepping back must leave the selection alone.
    d.SKIPBACK();
    EXPECT_EQ(at(d), "1/1");
    d.show();
    EXPECT_TRUE(d.savePng(pngOf("LVBROWSERDIALOG_standalone")));

    // A step passes over notes and empty titles: from 2/1 it goes to 2/3, past the note at 2/2,
    // and from there to 4/1, past the empty title 3. The notes at the two ends of the bill, 1/1
    // and 4/2, can still be reached, as no other position lies beyond them.
    const struct {
        bool forward;
        const char* at;
        const char* shown;
    } steps[] = {
        {true, "2/1", "Normalposition|Normalposition"},
        {true, "2/3", "Grundposition|Bedarfsposition mit GB"},
        {true, "4/1", "Wahlposition|Bedarfsposition ohne GB"},
        {true, "4/2", "Hinweistext|"},  // the bill's last position, a note
        {true, "4/2", "Hinweistext|"},  // at the end nothing happens
        {false, "4/1", "Wahlposition|Bedarfsposition ohne GB"},
        {false, "2/3", "Grundposition|Bedarfsposition mit GB"},
        {false, "2/1", "Normalposition|Normalposition"},
        {false, "1/1", "Hinweistext|"},
    };
    for (const auto& s : steps) {
        if (s.forward)
            d.SKIP();
        else
            d.SKIPBACK();
        EXPECT_EQ(at(d), s.at) << s.at;
        EXPECT_EQ(shown(d), s.shown) << s.at;
    }
    // From the remarks forward to 2/1, the only position with a material code.
    d.SKIP();
    EXPECT_EQ(d.control("THESINGLELINEEDIT1")->caption().substr(0, 2), "M1");
    // A title without positions shows empty lists and fields.
    auto& list = d.get<gui::ListBox>("THELISTBOX1");
    list.setCurrentItemNo(3);
    // The selection is set and then announced, as a click by the user would do, so that the dialog
    // refills the position list and the fields.
    list.notify(gui::Event::SelectionChanged);
    EXPECT_EQ(d.get<gui::ListBox>("THELISTBOX2").itemCount(), 0);
    EXPECT_EQ(shown(d), "|");
    EXPECT_EQ(d.control("THEMULTILINEEDIT1")->caption(), "");
    EXPECT_FALSE(d.CURRENTPOS().has_value());
    // Stepping also works from a title without a current position and goes on to the next title
    // that has one.
    d.SKIP();
    EXPECT_EQ(at(d), "4/1");
    // Closing does two things checked below: it closes the tables, and it saves the window
    // position under the dialog's number, 12.
    EXPECT_TRUE(d.QUERYCLOSE());
    EXPECT_EQ(d.LVDBF(), nullptr);
    EXPECT_TRUE(RESTOREAPPWINWINDOWPOS(12).has_value());
}

TEST_F(LvBrowserDialogEnv, TitlesAndStructureComeFromTheTitleTable) {
    writeBill();
    const struct {
        const char* name;
        bool table;
        std::vector<LvBrowserTitleRow> rows;
        std::vector<std::string> shown;
        // The expected structure: 1 without titles or with second-level numbers only, -1 when
        // titles of both kinds are mixed.
        int stufig;
    } cases[] = {
        {"missing", false, {}, {" 0\t 0\tzentrale Vorbemerkungen\t"}, 1},
        {"empty", true, {}, {" 0\t 0\tzentrale Vorbemerkungen\t"}, 1},
        // Record order, not sorted.
        {"one level",
         true,
         {{0, 2, "Zwei"}, {0, 1, "Eins"}},
         {" 0\t 0\tzentrale Vorbemerkungen\t", "  \t 2\tZwei\t", "  \t 1\tEins\t"},
         1},
        {"mixed",
         true,
         {{0, 1, "Eins"}, {3, 0, "Schalter"}},
         {" 0\t 0\tzentrale Vorbemerkungen\t", "  \t 1\tEins\t", " 3\t 0\tSchalter\t"},
         -1},
    };
    for (const auto& c : cases) {
        // Each case starts without the title table of the one before; remove() accepts that the
        // file may not exist.
        stdfs::remove(in("LVGR.DBF"));
        if (c.table) writeTitles(c.rows);
        // The retry prompt for a missing title table is declined.
        else
            gui::test::queueAnswer(gui::IDNO);
        // Shown boxes add up over the cases, so each case compares with the count taken before its
        // dialog opens.
        const std::size_t boxesBefore = gui::test::shownBoxes().size();
        LVBROWSERDIALOG d(nullptr, {}, 12);
        const auto& titles = d.get<gui::ListBox>("THELISTBOX1");
        std::vector<std::string> shown;
        for (int i = 1; i <= titles.itemCount(); ++i) shown.push_back(titles.itemText(i));
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(titles.currentItemNo(), 1) << c.name;
        EXPECT_EQ(d.STUFIG(), c.stufig) << c.name;
        // There is one position list for each title shown, including the central remarks, even if
        // the list is empty.
        EXPECT_EQ(d.LVPOS().size(), c.shown.size()) << c.name;
        // The central remarks' positions are listed whatever the titles.
        EXPECT_EQ(d.get<gui::ListBox>("THELISTBOX2").itemCount(), 1) << c.name;
        const auto& boxes = gui::test::shownBoxes();
        ASSERT_EQ(boxes.size(), boxesBefore + (c.table ? 0u : 1u)) << c.name;
        if (!c.table) {
            EXPECT_NE(boxes.back().text.find("LVGR.DBF"), std::string::npos);
        }
        // Closing here releases the tables, so that the next case can remove and rewrite LVGR.DBF.
        EXPECT_TRUE(d.QUERYCLOSE());
    }
}

TEST_F(LvBrowserDialogEnv, PickModePreselectsAndCopiesThePosition) {
    writeBill();
    writeTitles(kLvBrowserThreeTitles);
    // The pick dialogs below work on this dialog's titles, lists and open table, so it has to
    // outlive them.
    LVBROWSERDIALOG owner(nullptr, {"EP"}, 12);
    // The three stages of preselection: position 30 exists and is selected; 99 does not, so the
    // first position of its title is taken; title 7 does not exist either, so the selection falls
    // back to the very first entry.
    const struct {
        const char *oz1, *oz2, *oz3, *oz4, *lbub;
        const char* at;
    } cases[] = {
        {" 1", " 0", "  30", " ", "     ", "2/3"},
        {" 1", " 0", "  99", " ", "     ", "2/1"},
        {" 7", " 0", "  30", " ", "     ", "1/1"},
    };
    for (const auto& c : cases) {
        LvBrowserPickSource src{owner.TITEL(), owner.LVPOS(), owner.LVDBF(), c.oz1, c.oz2, c.oz3, c.oz4, c.lbub};
        LVBROWSERDIALOG pick(nullptr, {}, kLvBrowserPickWindow, src);
        EXPECT_EQ(at(pick), c.at) << c.at;
    }
    LvBrowserPickSource src{owner.TITEL(), owner.LVPOS(), owner.LVDBF(), " 1", " 0", "  30", " ", "     "};
    {
        LVBROWSERDIALOG pick(nullptr, {}, kLvBrowserPickWindow, src);
        EXPECT_EQ(pick.caption(), "Wählen Sie eine Position");
        EXPECT_TRUE(pick.control("PBPICK")->isVisible());
        EXPECT_EQ(pick.geometry().h, owner.geometry().h + 22);
        pick.show();
        EXPECT_TRUE(pick.savePng(pngOf("LVBROWSERDIALOG_pick")));
        pick.press("PBPICK");
        // IRC tells the caller how the dialog ended: 0 after a pick, 2 when it ended without one.
        // The CPICK fields hold the position's key as stored, padding included.
        EXPECT_EQ(pick.IRC, 0);
        EXPECT_EQ(pick.CPICKOZ1, " 1");
        EXPECT_EQ(pick.CPICKOZ2, " 0");
        EXPECT_EQ(pick.CPICKOZ3, "  30");
        EXPECT_EQ(pick.CPICKOZ4, " ");
        EXPECT_EQ(pick.CPICKLBUB, "     ");
        EXPECT_EQ(common::rtrimSpaces(pick.CPICKKURZTEXT), "Dose");
    }
    // Window 101 closed none of the owner's tables.
    ASSERT_NE(owner.LVDBF(), nullptr);
    // The seek needs the table open and its index active, so it shows that both survived the pick
    // dialog.
    EXPECT_TRUE(owner.LVDBF()->seek(" 1 0  30"));
    // Without a selected position the pick ends as cancelled.
    src.OZ1 = " 2";
    LVBROWSERDIALOG none(nullptr, {}, kLvBrowserPickWindow, src);
    EXPECT_EQ(at(none), "3/0");
    none.press("PBPICK");
    EXPECT_EQ(none.IRC, 2);
    EXPECT_EQ(none.CPICKOZ3, "");
}

TEST_F(LvBrowserDialogEnv, TableNotOpenableDisablesListsAndLongText) {
    writeBill();
    stdfs::remove(inMaster("AVACALC.DBF"));
    writeTitles(kLvBrowserThreeTitles);
    // One answer is enough, since AVACALC.DBF is the only table missing.
    gui::test::queueAnswer(gui::IDNO);
    LVBROWSERDIALOG d(nullptr, {}, 12);
    for (const char* name :
         {"THEFIXEDTEXT1", "THEFIXEDTEXT2", "THEFIXEDTEXT3", "THELISTBOX1", "THELISTBOX2", "THEMULTILINEEDIT1"})
        EXPECT_FALSE(d.control(name)->isEnabled()) << name;
    // Only the lists, their headings and the long text are turned off; the single-line field stays
    // enabled.
    EXPECT_TRUE(d.control("THESINGLELINEEDIT1")->isEnabled());
    // The other tables are open all the same.
    EXPECT_NE(d.LVDBF(), nullptr);
    // The titles are still read and listed; the list is filled even though it can't be used.
    EXPECT_EQ(d.get<gui::ListBox>("THELISTBOX1").itemCount(), 4);
}

TEST_F(LvBrowserDialogEnv, SavedPositionIsRestoredOnlyWithAllFourKeys) {
    writeBill();
    writeTitles(kLvBrowserThreeTitles);
    LVBROWSERDIALOG d(nullptr, {}, 12);
    // Nothing has been saved for window 12 so far, so there is no position to restore.
    EXPECT_FALSE(d.RESTOREPOSITION());
    d.SAVEPOSITION();
    const stdfs::path ini = inMaster("DAVUVEZ.INI");
    EXPECT_EQ(profile::keys(ini, "LVBROWSER_PLUGINS"), (std::vector<std::string>{"X12", "Y12", "XO12", "YO12"}));
    EXPECT_TRUE(d.RESTOREPOSITION());
    // YO12 is the last of the four keys in the file. With it gone the other three are ignored as a
    // whole, and no partial position is applied.
    ASSERT_TRUE(profile::deleteKey(ini, "LVBROWSER_PLUGINS", "YO12"));
    EXPECT_FALSE(d.RESTOREPOSITION());
}
