/*
 * Tests the table that stores a drawing's objects: creating and opening it, saving and finding
 * objects, walking over them, and rebuilding its files. The fixture gives each test an empty
 * folder and a drawing path without extension, from which OXIDOC forms its file names. Objects are
 * found through a key built from their type and identifying properties, so a probe with only those
 * properties can seek a record and then be filled by READFROMDB. After opening, _XSIRC tells
 * whether the database may be used. Message boxes are answered from a queue that must be filled
 * before the call that shows them.
 */
#include "objects/oxidoc.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <gtest/gtest.h>

#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::objects;
namespace stdfs = std::filesystem;
namespace drv = tamo::gui::test;

namespace {

// The temporary folder also serves as TEMP, so an exchange file written by an iteration appears
// beside the drawing, where a test can look for it.
class DrawingDb : public ::testing::Test {
protected:
    void SetUp() override {
        drv::reset();
        drv::setActive(true);
        tmp = std::make_unique<testsupport::TempFolder>("oxidoc");
        dir = tmp->path();
        ::setenv("TEMP", dir.c_str(), 1);
        drawing = (dir / "EG01").string();
    }
    void TearDown() override { ::unsetenv("TEMP"); }

    // Builds an object with its type's properties, the CAD handle and, if given, a description.
    // Without a description it serves as a probe for SEEKOBJECT, as the handle is what tells such
    // objects apart.
    static OXIOBJECT make(std::string_view type, const std::string& handle, const std::string& extra = {}) {
        OXIOBJECT o;
        o.SETUPOBJECT(type).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        if (!extra.empty()) o.SETPROPVALUE(OXI::KPROPDESCR, extra);
        return o;
    }
    // Counts by walking the table, without looking at ACTIVE, so inactive records count too. It
    // moves the record pointer: seek again before reading fields of a certain record.
    int records(OXIDOC& db) {
        int n = 0;
        for (db._XODB->goTop(); !db._XODB->eof(); db._XODB->skip()) ++n;
        return n;
    }

    std::unique_ptr<testsupport::TempFolder> tmp;
    stdfs::path dir;
    std::string drawing;
};

}  // namespace

TEST_F(DrawingDb, CreatesTheTableWithItsLayoutAndIndex) {
    OXIDOC db(drawing);
    // Zero means that the table is open; _XODB may be used only after this check, hence the
    // ASSERT.
    ASSERT_EQ(db._XSIRC, 0);
    EXPECT_EQ(db._XCDBNAME, drawing + ".TDB");
    EXPECT_TRUE(stdfs::exists(drawing + ".TDB"));
    EXPECT_TRUE(stdfs::exists(drawing + ".DBT"));
    EXPECT_TRUE(stdfs::exists(drawing + ".EX1"));
    EXPECT_EQ(db._XODB->fieldCount(), 8);
    EXPECT_EQ(db._XODB->indexExpression(1), OXIDOC::KEYEXPR);
    EXPECT_EQ(db._XODB->indexKeyLength(1), 101);
    EXPECT_EQ(db._XODB->codePage(), cp::CodePage::CP850);
}

// A drawing the user may only read opens from its index all the same, and
// its objects are found. Played by a process of a user without write rights
// on the root's files.
TEST_F(DrawingDb, ADrawingThatMayOnlyBeReadOpensWithItsIndex) {
    // Only root can change to another user id, and without that change the files would remain
    // writable for their owner.
    if (::geteuid() != 0) GTEST_SKIP() << "a user without the rights needs root to become";
    auto sym = make(OXI::KOBJECTTYPESYM, "1A2B", "gelesen");
    {
        OXIDOC db(drawing);
        ASSERT_EQ(db._XSIRC, 0);
        ASSERT_TRUE(db.SAVEOBJECT(sym));
    }
    // Others may enter the folder and read the files but write neither, so after the change of
    // user no file can be changed or created there.
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    for (const auto& f : stdfs::directory_iterator(dir)) ASSERT_EQ(::chmod(f.path().c_str(), 0644), 0);
    // In this style the child runs the test again from its start up to the statement below, so it
    // makes its own folder and saves its own object while still root.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The group is changed first, since after setuid the process may no longer do so. The exit
    // code tells which step failed: 3 the change of user, 1 opening or finding, 2 the description
    // read back. _Exit leaves without running the destructors or the rest of the test.
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            drv::queueAnswer(gui::IDOK);  // the notice that changes are not kept
            OXIDOC db(drawing);
            std::cerr << "opened " << db._XSIRC;
            if (db._XSIRC != 0 || !db.SEEKOBJECT(sym)) std::_Exit(1);
            OXIOBJECT back;
            back.READFROMDB(db);
            std::_Exit(back.GETPROPVALUE(OXI::KPROPDESCR) == "gelesen" ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "opened 0");
}

TEST_F(DrawingDb, SavingTwiceUpdatesOneRecordAndReactivates) {
    OXIDOC db(drawing);
    auto sym = make(OXI::KOBJECTTYPESYM, "1A2B", "first");
    sym.SETPROPVALUE(OXI::KPROPOB3OZ, "0101");
    ASSERT_TRUE(db.SAVEOBJECT(sym));
    sym.SETPROPVALUE(OXI::KPROPDESCR, "second");
    // The handle is unchanged, so the key is too and the save goes to the existing record; only
    // the description differs.
    ASSERT_TRUE(db.SAVEOBJECT(sym));
    EXPECT_EQ(records(db), 1);
    ASSERT_TRUE(db.SEEKOBJECT(sym));
    // KPROPOB3OZ is also kept in a column of its own, SEEK2, besides being one of the object's
    // properties.
    EXPECT_EQ(db._XODB->getString("SEEK2", true), "0101");
    OXIOBJECT back;
    back.READFROMDB(db);
    EXPECT_EQ(back._XCTYPE, "oxISym");
    EXPECT_EQ(back.GETPROPVALUE(OXI::KPROPDESCR), "second");

    // Marks the records inactive and leaves them in the table. Saving the object again finds its
    // old record and sets it active, so the count stays at 1.
    db.DELETEALLSYMRECS();
    db.SEEKOBJECT(sym);
    EXPECT_FALSE(db._XODB->getLogical("ACTIVE"));
    EXPECT_TRUE(db.SAVEOBJECT(sym));
    EXPECT_TRUE(db._XODB->getLogical("ACTIVE"));
    EXPECT_EQ(records(db), 1);
    EXPECT_EQ(db.GETOBJECTRECS(sym).size(), 1u);
}

TEST_F(DrawingDb, UnstorableTypesAndKeys) {
    OXIDOC db(drawing);
    // One object has a type that is not stored, the other has no type at all. Both are refused
    // before a record is added, as the count of 0 shows.
    auto hanger = make(OXI::KOBJECTTYPEHANGERREF, "99");
    OXIOBJECT nil;
    EXPECT_FALSE(db.SAVEOBJECT(hanger));
    EXPECT_FALSE(db.SAVEOBJECT(nil));
    EXPECT_FALSE(db.SAVEOBJECTFAST(nil));
    EXPECT_EQ(records(db), 0);
    EXPECT_EQ(OXIDOC::BUILDSEEKSTRING(nil), "______");

    OXIOBJECT m1, m2;
    m1.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
    m1.SETPROPVALUE(OXI::KPROPSYMOZ, "01.02");
    m1.SETPROPVALUE(OXI::KPROPTYPE, "A");
    m2 = m1;
    m2.SETPROPVALUE(OXI::KPROPTYPE, "B");
    // The key is M, then the symbol number and the type, each filled up to 20 characters: 5 + 15
    // and 1 + 19, 41 in all. Blanks at the end are part of it.
    EXPECT_EQ(OXIDOC::BUILDSEEKSTRING(m1), "M01.02" + std::string(15, ' ') + "A" + std::string(19, ' '));
    EXPECT_TRUE(db.SAVEOBJECT(m1));
    // The copy differs only in its type, A against B, and that is enough for a second record.
    EXPECT_TRUE(db.SAVEOBJECT(m2));
    EXPECT_EQ(records(db), 2);

    auto route = make(OXI::KOBJECTTYPETR, "R1");
    route.SETPROPVALUE(OXI::KPROPTRNAME, "TR_000001");
    EXPECT_TRUE(db.SAVEOBJECT(route));
    EXPECT_EQ(db._XODB->getString("SEEK3", true), "TR_000001");
    auto fast = make(OXI::KOBJECTTYPETR, "R2");
    fast.SETPROPVALUE(OXI::KPROPTRNAME, "TR_000002");
    EXPECT_TRUE(db.SAVEOBJECTFAST(fast));
    // The fast save does not fill SEEK3, whereas SAVEOBJECT did so for the route above. Code that
    // looks routes up by that column cannot find one saved this way.
    EXPECT_EQ(db._XODB->getString("SEEK3", true), "");
}

TEST_F(DrawingDb, NextRouteNameCountsInactiveRoutes) {
    OXIDOC db(drawing);
    EXPECT_EQ(db.GETNEXTTRNAME(), "TR_000001");
    auto r7 = make(OXI::KOBJECTTYPETR, "R7");
    r7.SETPROPVALUE(OXI::KPROPTRNAME, "TR_000007");
    auto r3 = make(OXI::KOBJECTTYPETR, "R3");
    r3.SETPROPVALUE(OXI::KPROPTRNAME, "TR_000003");
    EXPECT_TRUE(db.SAVEOBJECT(r7));
    // This must come before R3 is saved, so that the highest name belongs to an inactive route and
    // the lower one to an active route. The next name is then 7 + 1, not 3 + 1; the gaps are not
    // filled either.
    db.DELETEALLSYMRECS();  // TR_000007 inactive
    EXPECT_TRUE(db.SAVEOBJECT(r3));
    EXPECT_EQ(db.GETNEXTTRNAME(), "TR_000008");
}

TEST_F(DrawingDb, IterationsSkipSettingsAndMaterialSpecs) {
    OXIDOC db(drawing);
    for (const char* h : {"A", "B", "C"}) {
        auto o = make(OXI::KOBJECTTYPESYM, h);
        EXPECT_TRUE(db.SAVEOBJECT(o));
    }
    OXIOBJECT settings, mspec;
    settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
    mspec.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC).SETUPPROPS();
    EXPECT_TRUE(db.SAVEOBJECT(settings));
    EXPECT_TRUE(db.SAVEOBJECT(mspec));

    std::vector<std::string> seen;
    // The return value tells the iteration whether the object was changed: only B gives true, and
    // B is the one whose new description is looked for in the table.
    auto cb = [&](OXIOBJECT& o) {
        seen.push_back(o.GETPROPVALUE(OXI::KPROPCADHANDLE));
        if (o.GETPROPVALUE(OXI::KPROPCADHANDLE) != "B") return false;
        o.SETPROPVALUE(OXI::KPROPDESCR, "changed");
        return true;
    };
    // No-CAD flag: no exchange file; no-save alone: file written, table unchanged.
    db.ITERATEDB(cb, false, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(stdfs::exists(dir / "OXICAD.IPC"));
    auto b = make(OXI::KOBJECTTYPESYM, "B");
    db.SEEKOBJECT(b);
    b.READFROMDB(db);
    EXPECT_EQ(b.GETPROPVALUE(OXI::KPROPDESCR), "changed");

    // Changes each object it gets but reports only A as changed. Since saving is switched off,
    // even A must keep its empty description in the table.
    auto cb2 = [](OXIOBJECT& o) {
        o.SETPROPVALUE(OXI::KPROPDESCR, "nosave");
        return o.GETPROPVALUE(OXI::KPROPCADHANDLE) == "A";
    };
    db.ITERATEDB(cb2, true, false);
    EXPECT_TRUE(stdfs::exists(dir / "OXICAD.IPC"));
    auto a = make(OXI::KOBJECTTYPESYM, "A");
    db.SEEKOBJECT(a);
    a.READFROMDB(db);
    EXPECT_EQ(a.GETPROPVALUE(OXI::KPROPDESCR), "");

    // Here the return value picks objects instead of reporting a change: B and C go into the list,
    // A stays out.
    auto list = db.ITERATEDB2DATA([](OXIOBJECT& o) { return o.GETPROPVALUE(OXI::KPROPCADHANDLE) != "A"; });
    EXPECT_EQ(list.IHOWMANY(), 2);

    // These are the properties that ITERATEDELPROPSNTFYONCHANGE removes. It answers true only if
    // the object really lost something, so just one of the three symbols counts as changed.
    db._XADELPROPS = {OXI::KPROPDESCR};
    int changed = 0;
    db.ITERATEDB2DB([&](OXIOBJECT& o) {
        const bool c = db.ITERATEDELPROPSNTFYONCHANGE(o);
        changed += c;
        return c;
    });
    EXPECT_EQ(changed, 1);  // only B had a description
}

TEST_F(DrawingDb, SettingsObjectAndMessage) {
    OXIDOC db(drawing);
    // Without the argument a missing settings object is reported by null alone; with true the user
    // sees a box as well. The list of boxes is checked between the two calls to tell them apart.
    EXPECT_EQ(db.GETSETTINGSOBJECT(), nullptr);
    EXPECT_TRUE(drv::shownBoxes().empty());
    drv::queueAnswer(gui::IDOK);
    EXPECT_EQ(db.GETSETTINGSOBJECT(true), nullptr);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(
        drv::shownBoxes()[0].text,
        "Kann CAD-Voreinstellungen nicht finden.\r\nBitte Datenbank reorganiseren oder Voreinstellungen überprüfen.");
    OXIOBJECT s;
    s.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
    s.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "50");
    s.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
    EXPECT_TRUE(db.SAVEOBJECT(s));
    auto settings = db.GETSETTINGSOBJECT();
    ASSERT_NE(settings, nullptr);
    // Scale 50 with factor 1 gives 50.
    EXPECT_DOUBLE_EQ(settings->GETSCALE(), 50);
}

TEST_F(DrawingDb, ReorgDropsDeletedKeepsInactiveAndLeavesNoTemporaries) {
    {
        OXIDOC db(drawing);
        for (const char* h : {"A", "B", "C", "D"}) {
            // The long description gives each record text that the rebuild has to carry over
            // whole; D, which is inactive, is compared with it at the end.
            auto o = make(OXI::KOBJECTTYPESYM, h, std::string(600, 'x'));
            EXPECT_TRUE(db.SAVEOBJECT(o));
        }
        auto b = make(OXI::KOBJECTTYPESYM, "B");
        db.SEEKOBJECT(b);
        // Deletes the record itself, unlike DELETEALLSYMRECS, which only switches records to
        // inactive. The seek before it is needed, as it places the table on B.
        EXPECT_TRUE(db._XODB->deleteRecord());
        db.DELETEALLSYMRECS();
        auto c = make(OXI::KOBJECTTYPESYM, "C");
        EXPECT_TRUE(db.SAVEOBJECT(c));  // C active again; A and D inactive
        ASSERT_TRUE(db.REORG());
        EXPECT_EQ(db._XSIRC, 0);
        // Four records less the deleted B leave three. The inactive A and D must still be there,
        // since saving such an object again reuses its record.
        EXPECT_EQ(db._XODB->lastRec(), 3u);
        auto d = make(OXI::KOBJECTTYPESYM, "D");
        ASSERT_TRUE(db.SEEKOBJECT(d));
        d.READFROMDB(db);
        EXPECT_EQ(d.GETPROPVALUE(OXI::KPROPDESCR), std::string(600, 'x'));
    }
    // Looked at after the database is closed, so files that only vanish on closing are not taken
    // for leftovers.
    for (const auto& entry : stdfs::directory_iterator(dir)) {
        const auto name = entry.path().filename().string();
        EXPECT_EQ(name.find("REORG"), std::string::npos) << name;
        EXPECT_EQ(name.find("_BAK"), std::string::npos) << name;
    }
}

TEST_F(DrawingDb, InterruptedReorgIsUndoneAtTheNextOpen) {
    {
        OXIDOC db(drawing);
        auto a = make(OXI::KOBJECTTYPESYM, "A");
        EXPECT_TRUE(db.SAVEOBJECT(a));
    }
    // As if interrupted after the originals were moved aside and only the new table moved in.
    stdfs::rename(drawing + ".TDB", drawing + "_BAK.TDB");
    // Both originals are moved aside, and the text written below stands for a new table without
    // its memo file. The open must prefer the backups to this remnant, or the object A would be
    // lost.
    stdfs::rename(drawing + ".DBT", drawing + "_BAK.DBT");
    std::ofstream(drawing + ".TDB") << "half";
    OXIDOC db(drawing);
    ASSERT_EQ(db._XSIRC, 0);
    auto a = make(OXI::KOBJECTTYPESYM, "A");
    EXPECT_TRUE(db.SEEKOBJECT(a));
    EXPECT_FALSE(stdfs::exists(drawing + "_BAK.TDB"));
}

// Backups of another spelling, as a project copied from another system
// brings them, are put back like our own: the originals moved aside, with
// nothing or only the new table moved in yet.
TEST_F(DrawingDb, InterruptedReorgWithBackupsOfAnotherSpellingIsUndone) {
    struct Case {
        const char* name;
        const char* tableBackup;
        const char* memoBackup;
        bool newTableIn;
    };
    for (const Case& c : {Case{"lower case", "eg01_bak.tdb", "eg01_bak.dbt", false},
                          Case{"lower case, new table in", "eg01_bak.tdb", "eg01_bak.dbt", true},
                          Case{"mixed", "Eg01_Bak.Tdb", "EG01_BAK.DBT", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, as files of the case before would change what the
        // open finds. The folder is created again under the same path, because TEMP and drawing
        // refer to it.
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
        {
            OXIDOC db(drawing);
            auto a = make(OXI::KOBJECTTYPESYM, "A", "kept");
            ASSERT_TRUE(db.SAVEOBJECT(a));
        }
        // The database has been closed by the end of the block above, so the files are complete
        // when they are renamed.
        stdfs::rename(drawing + ".TDB", dir / c.tableBackup);
        stdfs::rename(drawing + ".DBT", dir / c.memoBackup);
        if (c.newTableIn) std::ofstream(drawing + ".TDB") << "half";
        OXIDOC db(drawing);
        ASSERT_EQ(db._XSIRC, 0);
        auto a = make(OXI::KOBJECTTYPESYM, "A");
        ASSERT_TRUE(db.SEEKOBJECT(a));
        a.READFROMDB(db);
        // Finding the key alone would not show that the memo file came back too, so the stored
        // description is read as well.
        EXPECT_EQ(a.GETPROPVALUE(OXI::KPROPDESCR), "kept");
        EXPECT_FALSE(stdfs::exists(dir / c.tableBackup));
        EXPECT_FALSE(stdfs::exists(dir / c.memoBackup));
    }
}

// A backup left beside a complete table is no original: the open keeps the
// table, and a reorganisation clears the backup in every spelling before it
// begins, so that an interrupted swap could not put it back.
TEST_F(DrawingDb, StaleBackupsBesideACompleteTableNeverReplaceIt) {
    {
        OXIDOC db(drawing);
        auto a = make(OXI::KOBJECTTYPESYM, "A", "old");
        ASSERT_TRUE(db.SAVEOBJECT(a));
    }
    // These copies hold the description "old". The table gets "new" afterwards, so the text read
    // later tells whether the table was kept or a backup put in its place.
    stdfs::copy_file(drawing + ".TDB", dir / "eg01_bak.tdb");
    stdfs::copy_file(drawing + ".DBT", dir / "eg01_bak.dbt");
    stdfs::copy_file(drawing + ".DBT", drawing + "_BAK.DBT");
    std::ofstream(dir / "eg01_reorg.tdb") << "stale";
    {
        OXIDOC db(drawing);
        ASSERT_EQ(db._XSIRC, 0);
        auto a = make(OXI::KOBJECTTYPESYM, "A", "new");
        ASSERT_TRUE(db.SAVEOBJECT(a));
        EXPECT_FALSE(stdfs::exists(drawing + "_BAK.DBT"));  // our own spelling goes at once
    }
    // A second open with the lower-case backups possibly still there: it must not take them for
    // the remains of an interrupted swap.
    OXIDOC db(drawing);
    auto a = make(OXI::KOBJECTTYPESYM, "A");
    ASSERT_TRUE(db.SEEKOBJECT(a));
    a.READFROMDB(db);
    EXPECT_EQ(a.GETPROPVALUE(OXI::KPROPDESCR), "new");
    ASSERT_TRUE(db.REORG());
    for (const auto& entry : stdfs::directory_iterator(dir)) {
        // The names are folded to small letters before the search, so a leftover in any mix of
        // capitals is found.
        const auto name = fs::foldCase(entry.path().filename().string());
        EXPECT_EQ(name.find("_reorg"), std::string::npos) << name;
        EXPECT_EQ(name.find("_bak"), std::string::npos) << name;
    }
    ASSERT_TRUE(db.SEEKOBJECT(a));
    a.READFROMDB(db);
    EXPECT_EQ(a.GETPROPVALUE(OXI::KPROPDESCR), "new");
}

TEST_F(DrawingDb, RecreateKeepsOnlyMaterialEntries) {
    OXIDOC db(drawing);
    auto a = make(OXI::KOBJECTTYPESYM, "A");
    EXPECT_TRUE(db.SAVEOBJECT(a));
    OXIOBJECT m;
    m.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC).SETUPPROPS();
    m.SETPROPVALUE(OXI::KPROPSYMOZ, "0102");
    // A property of the material entry that is no part of its key; reading it back shows that
    // RECREATE carried over the contents and not only the record.
    m.SETPROPVALUE(1000, "pos");
    EXPECT_TRUE(db.SAVEOBJECT(m));
    // The symbol A is dropped because the CAD side can supply it again, while the count of 1 shows
    // that the material entry stayed.
    ASSERT_TRUE(db.RECREATE());
    EXPECT_EQ(records(db), 1);
    ASSERT_TRUE(db.SEEKOBJECT(m));
    EXPECT_EQ(db._XODB->getString("SEEK1", true), "0102");
    OXIOBJECT back;
    back.READFROMDB(db);
    EXPECT_EQ(back.GETPROPVALUE(1000), "pos");
}

TEST_F(DrawingDb, RecreateWhoseReopenFailsLeavesNoUsableLookingDatabase) {
    OXIDOC db(drawing);
    auto a = make(OXI::KOBJECTTYPESYM, "A");
    ASSERT_TRUE(db.SAVEOBJECT(a));
    ASSERT_EQ(db._XSIRC, 0);
    // The table turned to junk: it cannot be reopened.
    std::ofstream(drawing + ".TDB", std::ios::binary | std::ios::trunc) << "not a table";
    // Answers the question whether to try again; with No the reopen is given up and RECREATE
    // returns.
    drv::queueAnswer(gui::IDNO);  // no retry
    EXPECT_FALSE(db.RECREATE());
    EXPECT_NE(db._XSIRC, 0);
    // The failure shows in both members: _XSIRC is not 0 and the table pointer is null. SAVEOBJECT
    // must notice this itself and answer false, since it is called on the same object.
    EXPECT_EQ(db._XODB, nullptr);
    EXPECT_FALSE(db.SAVEOBJECT(a));
}

TEST_F(DrawingDb, HeldByAnotherProcessGivesTheRetryPrompt) {
    { OXIDOC create(drawing); }
    dbf::Table held;  // opened only in the child, which keeps it until released
    // The child answers O once it has the table open, and the parent waits for that before it
    // tries; otherwise the parent could be first and meet no obstacle. Even a shared open
    // elsewhere is enough to keep OXIDOC out.
    testsupport::HoldingChild holder([&] { return held.open(drawing + ".TDB", dbf::Share::Shared) ? 'O' : 'x'; });
    ASSERT_EQ(holder.answer(), 'O');
    drv::queueAnswer(gui::IDNO);
    OXIDOC db(drawing);
    EXPECT_EQ(db._XSIRC, -1);
    // Exactly one box: the No ends the attempts, and -1 stays as the state of the object.
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("nicht öffnen, Wiederholen ?"), std::string::npos);
}

TEST_F(DrawingDb, BoardAndTransitionReaders) {
    OXIDOC db(drawing);
    struct Row {
        const char* handle;
        const char* board;
        const char* link;
        const char* uvtype;
    };
    // D has both a board and a link and is listed with the links, not with the boards; E has
    // neither and appears in no list. With true the board list is narrowed to type 1, which leaves
    // A and drops B.
    const Row rows[] = {
        {"A", "UV1", "", "1"}, {"B", "UV2", "", "2"}, {"C", "", "L1", ""}, {"D", "UV3", "L2", ""}, {"E", "", "", ""}};
    for (const auto& r : rows) {
        auto o = make(OXI::KOBJECTTYPESYM, r.handle);
        o.SETPROPVALUE(OXI::KPROPCMUV, r.board);
        o.SETPROPVALUE(OXI::KPROPCMLINK, r.link);
        o.SETPROPVALUE(OXI::KPROPUVTYPE, r.uvtype);
        EXPECT_TRUE(db.SAVEOBJECT(o));
    }
    // Joins the handles in list order, so the comparisons also check the sequence.
    auto handles = [](const std::vector<OXIOBJECTPTR>& v) {
        std::string s;
        for (const auto& o : v) s += o->GETPROPVALUE(OXI::KPROPCADHANDLE);
        return s;
    };
    EXPECT_EQ(handles(db.GETCMLINKOBJECTS()), "CD");
    EXPECT_EQ(handles(db.GETCMUVOBJECTS()), "AB");
    EXPECT_EQ(handles(db.GETCMUVOBJECTS(true)), "A");
}
