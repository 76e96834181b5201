// The structure editor of the master positions in both storage modes, run
// as its creator opens it (tables of the profile folder or of the import
// database, driven through the GUI test driver), with the entry dialog and
// the import-database group picker. Tables are read back with dbfread.
#include "tender/legacy/oxmatgredit.h"
#include "app/tests/workbook_readback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/legacy/lvtables.h"
#include "tender/tests/tender_testenv.h"
#include "tender/tests/zveh_testenv.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// The rows of a table as dbfread reads them: the fields' values joined by "|".
std::vector<std::string> mgStored(const std::string& table, const std::string& fields) {
    // Python does the reading, so the rows do not come through the table code under test. argv[1]
    // is the path and argv[2] the comma-separated field list; strip() takes off padding blanks,
    // and dbfread leaves out deleted records. A level-2 group comes back as "01||0101|Untergruppe
    // 0101".
    return readback::pythonLines(
        "import dbfread,sys\n"
        "for r in dbfread.DBF(sys.argv[1]):\n"
        "  print('|'.join(str(r[f]).strip() for f in sys.argv[2].split(',')))",
        {table, fields}, false);
}

// create_directories accepts a folder that is already there, so several tests can write into the
// same one.
std::string mgPng(const std::string& name) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
    stdfs::create_directories(dir);
    return (dir / name).string();
}

// List items count from 1, so the loop includes itemCount() itself; an empty list gives an empty
// vector.
std::vector<std::string> mgLines(const gui::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.itemCount(); ++i) out.push_back(list.itemText(i));
    return out;
}

// A test fills the tables with catalogue() or importDatabase(), queues its message box answers and
// then calls run(), whose callback works the open editor. The tables are read back from disk after
// run() returns, and in one test also while the editor is still open.
class MatGroupEditor : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // The base set-up has to run first, because the profile folder is read from `setup`. Both
        // storage folders are created here, so a test can use either mode or switch between them.
        prof = setup->CPROF();
        stdfs::create_directories(prof);
        stdfs::create_directories(app::masterDataDirectory());
    }
    std::string groupsFile() const { return (stdfs::path(prof) / "OXMATGR.DBF").string(); }
    std::string textsFile() const { return (stdfs::path(prof) / "OXMAT.DBF").string(); }
    std::string digrFile() const { return (stdfs::path(app::masterDataDirectory()) / "DIGR.DBF").string(); }
    std::string diFile() const { return (stdfs::path(app::masterDataDirectory()) / "DI.DBF").string(); }

    // Level-1 groups with their level-2 groups ("0301,0302") and texts.
    void catalogue(const std::vector<std::pair<std::string, std::vector<std::string>>>& structure,
                   const std::vector<std::string>& texts) {
        // A level-1 record carries "allg" in BLOCK_SERI and its number in ZU_SERIE. A level-2
        // record carries its parent's number in BLOCK_SERI and its own four digits in VON_CODE.
        // {"01", {"0101"}} therefore reads back as "allg|01||Gruppe 01" and "01||0101|Untergruppe
        // 0101".
        std::vector<zveh_test::GroupRow> rows;
        for (const auto& [h1, subs] : structure) {
            rows.push_back({"allg", "Gruppe " + h1, h1, "", ""});
            for (const auto& s : subs) rows.push_back({h1, "Untergruppe " + s, "", s, s + "9999"});
        }
        zveh_test::writeGroupTable(groupsFile(), rows);
        std::vector<zveh_test::MatRow> mats;
        mats.reserve(texts.size());
        // The first four characters of a text code name its level-2 group and the first two its
        // level-1 group: "03020001" belongs to 0302 and to 03. The delete and renumber tests rest
        // on this.
        for (const auto& t : texts) mats.push_back({t, "St", "Text " + t, "", ""});
        zveh_test::writeMaterialTable(textsFile(), mats);
        // The indexes are built anew by the editor's creator.
        stdfs::remove(stdfs::path(prof) / "OXMATGR.NTX");
        stdfs::remove(stdfs::path(prof) / "OXMAT.NTX");
    }
    // The import database: group numbers with their texts, and item codes.
    void importDatabase(const std::vector<std::pair<std::string, std::string>>& groups,
                        const std::vector<std::string>& texts) {
        // ASSERT_ macros return from the enclosing function, so this helper must return void; a
        // failed step ends the helper before the next table is touched.
        ASSERT_TRUE(createImportDatabase(app::masterDataDirectory()));
        dbf::Table g;
        ASSERT_TRUE(g.open(digrFile(), dbf::Share::Exclusive));
        // Records are appended in the order given, and that order matters to the reader test: a
        // two-character number opens a level-1 group, a four-character one is a level-2 group.
        for (const auto& [groz, titel] : groups) {
            ASSERT_TRUE(g.appendBlank());
            ASSERT_TRUE(g.putString("GROZ", groz));
            ASSERT_TRUE(g.putString("TITELZ1", titel));
        }
        // The table was opened exclusively, so it is closed before the editor opens the same file.
        g.close();
        dbf::Table d;
        ASSERT_TRUE(d.open(diFile(), dbf::Share::Exclusive));
        for (const auto& code : texts) {
            ASSERT_TRUE(d.appendBlank());
            ASSERT_TRUE(d.putString("MATCODE", code));
            // The group number is stored a second time next to the code: "03010001" gets GROZ
            // "0301". Renumbering has to keep the two in step, which diRows() makes visible.
            ASSERT_TRUE(d.putString("GROZ", code.substr(0, 4)));
        }
        d.close();
        // The indexes are rebuilt by the editor's creator.
        stdfs::remove(stdfs::path(app::masterDataDirectory()) / "DI.NTX");
        stdfs::remove(stdfs::path(app::masterDataDirectory()) / "DIGR.NTX");
    }
    // Runs the editor as its creator opens it; `act` works the open editor.
    int run(bool useDI, const std::function<void(OXMATGREDITDIALOG&)>& act) {
        // The handler must be registered before the editor is started, since it is called while
        // RUNOXMATGREDITOR is still running. It captures `act` by reference, which holds because
        // it is removed again before run() returns.
        gt::onDialog("OXMATGREDITDIALOG", [&](gui::Dialog& d) {
            auto& editor = static_cast<OXMATGREDITDIALOG&>(d);
            act(editor);
            // Closes the editor if `act` left it open, so RUNOXMATGREDITOR can return; an editor
            // already ended by `act` is not closed a second time.
            if (!editor.isEnded()) editor.PBOK();
        });
        // useDI picks the storage mode: false works on the tables in the profile folder, true on
        // the import database. The caller must have filled the matching tables.
        const int irc = RUNOXMATGREDITOR(nullptr, useDI);
        gt::removeDialogHandler("OXMATGREDITDIALOG");
        return irc;
    }
    // Answers the entry dialog once: code, description, then OK.
    void enter(const std::string& code, const std::string& descr, std::string* error = nullptr) {
        // Only registers the answer; the dialog opens later, when the test calls PBH1NEW, PBH2EDIT
        // or the like. Code and description are therefore captured by value, while the string
        // behind `error` must live until the dialog has run.
        gt::onDialog("OXMATGREDITGROUPDIALOG", [code, descr, error](gui::Dialog& d) {
            d.get<gui::Edit>("SLESTUFE").setText(code);
            d.get<gui::Edit>("SLEDESCR").setText(descr);
            d.press("PBOK");
            // Read before the dialog is cancelled. An accepted entry leaves the error line hidden
            // and gives "", so a caller can tell acceptance from refusal by this string alone.
            if (error) *error = d.control("ERRMSG")->isVisible() ? d.control("ERRMSG")->caption() : "";
            // After a refused OK the dialog is still open and has to be cancelled, otherwise the
            // editor's call would not come back.
            if (!d.isEnded()) d.press("PBCANCEL");
        });
    }
    // Positions count from 1. The level-1 position comes first and LISTBOXSELECT is called by
    // hand, because it refills the level-2 list; a level-2 position set earlier would belong to
    // the old list. With h2 = 0 the level-2 position is left as the refill set it.
    static void select(OXMATGREDITDIALOG& e, int h1, int h2 = 0) {
        e.get<gui::ListBox>("LBH1").setCurrentItemNo(h1);
        e.LISTBOXSELECT("LBH1");
        if (h2 > 0) e.get<gui::ListBox>("LBH2").setCurrentItemNo(h2);
    }
    std::vector<std::string> groupRows() const {
        return mgStored(groupsFile(), "BLOCK_SERI,ZU_SERIE,VON_CODE,BEZEICHNG");
    }
    std::vector<std::string> textCodes() const { return mgStored(textsFile(), "MATCODE"); }
    std::vector<std::string> digrRows() const { return mgStored(digrFile(), "GROZ,TITELZ1"); }
    std::vector<std::string> diRows() const { return mgStored(diFile(), "MATCODE,GROZ"); }

    // Set in SetUp(); groupsFile() and textsFile() build their paths from it, so they are valid
    // only afterwards.
    std::string prof;
};

using Strings = std::vector<std::string>;

TEST_F(MatGroupEditor, OpensWithBothListsFilledAndEndsWithZeroOnClose) {
    catalogue({{"01", {"0101", "0102"}}, {"02", {"0201"}}}, {});
    Strings h1, h2;
    // The lists are copied out while the dialog exists and compared after run(), when its controls
    // are gone.
    const int irc = run(false, [&](OXMATGREDITDIALOG& e) {
        h1 = mgLines(e.get<gui::ListBox>("LBH1"));
        h2 = mgLines(e.get<gui::ListBox>("LBH2"));
        EXPECT_EQ(e.H1VALUE(), 1);
        // H2() is the two-digit part within the group, so the record 0101 shows as "01" and not
        // with its full number.
        EXPECT_EQ(e.H2(), "01");
        EXPECT_EQ(e.H1DESCR(), "Gruppe 01");
        e.show();
        EXPECT_TRUE(e.savePng(mgPng("OXMATGREDITDIALOG.png")));
    });
    // Zero is the result of the PBOK that run() itself presses at the end.
    EXPECT_EQ(irc, 0);
    EXPECT_EQ(h1, (Strings{"01\tGruppe 01", "02\tGruppe 02"}));
    EXPECT_EQ(h2, (Strings{"01\tUntergruppe 0101", "02\tUntergruppe 0102"}));
}

TEST_F(MatGroupEditor, DeletingALevel1GroupRemovesItsRecordsAndTextsAndSelectsTheOneBefore) {
    struct Case {
        int position;
        const char* selectedAfter;
    } cases[] = {{3, "02"}, {1, "02"}};
    // Deleting item 3 selects the item before it, "02". Item 1 has none before it, so the new
    // first item is selected, which is again "02".
    for (const Case& c : cases) {
        const std::string h1 = c.position == 1 ? "01" : "03";
        catalogue({{"01", {"0101"}}, {"02", {"0201"}}, {"03", {"0301", "0302"}}},
                  {"01010001", "02010001", "03010001", "03020001", "03020002"});
        // Queued ahead of run(), because the question is raised inside PBH1DEL and needs its
        // answer at once.
        gt::queueAnswer(gui::IDYES);
        std::string selected;
        (void)run(false, [&](OXMATGREDITDIALOG& e) {
            select(e, c.position);
            e.PBH1DEL();
            selected = e.H1();
            EXPECT_EQ(e.get<gui::ListBox>("LBH2").currentItemNo(), 1);
        });
        SCOPED_TRACE(h1);
        // ASSERT rather than EXPECT, as the next lines index element 0.
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_NE(gt::shownBoxes()[0].caption.find("Warnung"), std::string::npos);
        // MB_DEFBUTTON2 puts the default on No, so pressing Enter without reading does not delete.
        EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONSTOP | gui::MB_DEFBUTTON2);
        // rfind with start 0 can match only at the beginning, which makes this a test of the
        // text's prefix.
        EXPECT_EQ(gt::shownBoxes()[0].text.rfind("Diese Funktion löscht sowohl den Gliederungspunkt\r\n", 0), 0u);
        EXPECT_EQ(selected, c.selectedAfter);
        // The two loops catch different records: "|03|" finds the level-1 record "allg|03||Gruppe
        // 03", while the first two characters find level-2 records such as "03||0301|...".
        for (const auto& row : groupRows()) EXPECT_EQ(row.find("|" + h1 + "|"), std::string::npos) << row;
        for (const auto& row : groupRows()) EXPECT_NE(row.substr(0, 2), h1) << row;
        for (const auto& code : textCodes()) EXPECT_NE(code.substr(0, 2), h1) << code;
        // The catalogue has 3 level-1 and 4 level-2 records. Deleting 01 takes 1 + 1 and leaves 5;
        // deleting 03 takes 1 + 2 and leaves 4.
        EXPECT_EQ(groupRows().size(), c.position == 1 ? 5u : 4u);
        // Of the five texts one belongs to 01 and three to 03, leaving 4 and 2.
        EXPECT_EQ(textCodes().size(), c.position == 1 ? 4u : 2u);
        // The next round expects exactly one shown box again, so the driver's record is cleared
        // and the driver switched on anew.
        gt::reset();
        gt::setActive(true);
    }
}

TEST_F(MatGroupEditor, ADeleteAnsweredNoWritesNothing) {
    catalogue({{"01", {"0101"}}, {"02", {"0201", "0202"}}}, {"01010001", "02010001"});
    // Taken before the editor runs, so the comparison afterwards covers every listed field as well
    // as the order of the records.
    const Strings groups = groupRows(), texts = textCodes();
    // One answer per delete. Group 02 has two level-2 groups, so refusing PBH2DEL ends after a
    // single question.
    gt::queueAnswer(gui::IDNO);
    gt::queueAnswer(gui::IDNO);
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        select(e, 2);
        e.PBH1DEL();
        e.PBH2DEL();
    });
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(groupRows(), groups);
    EXPECT_EQ(textCodes(), texts);
}

TEST_F(MatGroupEditor, DeletingTheOnlyLevel2GroupAsksAgainAndTakesItsLevel1GroupAlong) {
    // The first question is answered Yes in both rounds; only the second answer differs. With No
    // nothing may be gone, so the records must not be touched before both answers are in.
    for (const int second : {gui::IDYES, gui::IDNO}) {
        catalogue({{"01", {"0101"}}, {"05", {"0501"}}}, {"01010001", "05010001", "05010002"});
        const Strings groups = groupRows(), texts = textCodes();
        gt::queueAnswer(gui::IDYES);
        gt::queueAnswer(second);
        (void)run(false, [&](OXMATGREDITDIALOG& e) {
            select(e, 2);
            e.PBH2DEL();
        });
        ASSERT_EQ(gt::shownBoxes().size(), 2u);
        EXPECT_EQ(gt::shownBoxes()[1].text,
                  "Wenn Sie diesen Gliederungspunkt entfernen, wird\r\nauch der übergeordnete Gliederungspunkt "
                  "entfernt.\r\nSind Sie sicher ?");
        if (second == gui::IDYES) {
            // Yes to both takes the level-1 record 05, its level-2 record 0501 and both texts,
            // while group 01 stays whole.
            EXPECT_EQ(groupRows(), (Strings{"allg|01||Gruppe 01", "01||0101|Untergruppe 0101"}));
            EXPECT_EQ(textCodes(), (Strings{"01010001"}));
        } else {
            EXPECT_EQ(groupRows(), groups);
            EXPECT_EQ(textCodes(), texts);
        }
        gt::reset();
        gt::setActive(true);
    }
}

TEST_F(MatGroupEditor, DeletingOneOfTwoLevel2GroupsKeepsItsLevel1GroupSelected) {
    catalogue({{"01", {"0101"}}, {"05", {"0501", "0502"}}}, {"05010001", "05020001"});
    std::string h1, h2;
    Strings lines;
    gt::queueAnswer(gui::IDYES);
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        // Selects 0502. Its neighbour 0501 keeps the level-1 group alive, so one question is
        // enough and the selection moves to "01" within 05.
        select(e, 2, 2);
        e.PBH2DEL();
        h1 = e.H1();
        h2 = e.H2();
        lines = mgLines(e.get<gui::ListBox>("LBH2"));
    });
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(h1, "05");
    EXPECT_EQ(h2, "01");
    EXPECT_EQ(lines, (Strings{"01\tUntergruppe 0501"}));
    EXPECT_EQ(textCodes(), (Strings{"05010001"}));
}

TEST_F(MatGroupEditor, AfterTheLastGroupIsDeletedOnlyNewAndCloseStayEnabled) {
    catalogue({{"01", {"0101"}}}, {"01010001"});
    gt::queueAnswer(gui::IDYES);
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        // No select() is needed: the editor opens with the first level-1 group selected, here the
        // only one.
        e.PBH1DEL();
        EXPECT_EQ(e.get<gui::ListBox>("LBH1").itemCount(), 0);
        EXPECT_EQ(e.get<gui::ListBox>("LBH2").itemCount(), 0);
        for (const char* name : {"LBH1", "LBH2", "PBH1EDIT", "PBH1DEL", "PBH2EDIT", "PBH2DEL"})
            EXPECT_FALSE(e.control(name)->isEnabled()) << name;
        for (const char* name : {"PBH1NEW", "PBH2NEW", "PBOK"}) EXPECT_TRUE(e.control(name)->isEnabled()) << name;
        // A level-2 group needs its level-1 group: nothing opens.
        e.PBH2NEW();
    });
    EXPECT_TRUE(groupRows().empty());
    EXPECT_TRUE(textCodes().empty());
}

TEST_F(MatGroupEditor, ImportDatabaseReaderStartsAGroupAtEveryTwoCharacterNumber) {
    // The level-2 record before any level-1 record has no group to join.
    importDatabase({{"0901", "Waise"}, {"01", "Erste"}, {"0101", "A"}, {"01", "Zweite"}, {"0102", "B"}}, {});
    // The reader is called directly on the table first, in the order in which the records were
    // appended.
    app::OXDBSERVERPTR groups;
    ASSERT_TRUE(app::OOPEN_DBF(digrFile(), "", false, groups));
    const MATGRSTRUCTURE list = GETDIGRINOXMATGRFORMAT(*groups);
    // Traced: 0901 comes before any level-1 record and is dropped, 01 "Erste" takes 0101, the
    // second 01 "Zweite" starts a new group although the number repeats, and takes 0102.
    ASSERT_EQ(list.size(), 2u);
    // Only the leading characters are compared, so blanks that pad the field to its width do not
    // matter.
    EXPECT_EQ(list[0].description.substr(0, 5), "Erste");
    EXPECT_EQ(list[1].id.substr(0, 2), "01");
    EXPECT_EQ(list[1].description.substr(0, 6), "Zweite");
    ASSERT_EQ(list[0].subgroups.size(), 1u);
    ASSERT_EQ(list[1].subgroups.size(), 1u);
    EXPECT_EQ(list[1].subgroups[0].fromCode.substr(0, 4), "0102");
    EXPECT_EQ(list[1].subgroups[0].toCode, "");
    // Lets go of the table before the editor opens the same file.
    groups.reset();
    // The editor's creator reads it in index order.
    Strings h1, h2;
    (void)run(true, [&](OXMATGREDITDIALOG& e) {
        h1 = mgLines(e.get<gui::ListBox>("LBH1"));
        select(e, 2);
        h2 = mgLines(e.get<gui::ListBox>("LBH2"));
    });
    // By index the order is 01, 01, 0101, 0102, 0901. The first group therefore stays empty and
    // the second collects all three level-2 records, including 0901, which had no group in record
    // order.
    EXPECT_EQ(h1, (Strings{"01\tErste", "01\tZweite"}));
    EXPECT_EQ(h2.size(), 3u);
}

TEST_F(MatGroupEditor, ImportDatabaseDeletesOfBothLevels) {
    importDatabase({{"01", "Erste"}, {"0101", "A"}, {"03", "Dritte"}, {"0301", "C"}, {"0302", "D"}},
                   {"01010001", "03010001", "03020001"});
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    (void)run(true, [&](OXMATGREDITDIALOG& e) {
        // Removes 0302 first; 0301 remains, so group 03 survives with one question and the
        // following PBH1DEL still acts on it. Two queued answers cover both deletes.
        select(e, 2, 2);
        e.PBH2DEL();
        EXPECT_EQ(e.H1(), "03");
        e.PBH1DEL();
        EXPECT_EQ(e.H1(), "01");
    });
    // Deleting 03 also took 0301 and the text 03010001; the text 03020001 had already gone with
    // 0302.
    EXPECT_EQ(digrRows(), (Strings{"01|Erste", "0101|A"}));
    EXPECT_EQ(diRows(), (Strings{"01010001|0101"}));
}

// ---- the entry dialog

TEST_F(MatGroupEditor, NewLevel1CodeIsStoredWithTwoDigitsAndBringsItsFirstLevel2Group) {
    catalogue({{"01", {"0101"}}}, {});
    std::string h1, h2;
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        // A single digit is enough: "7" is filled up to "07" before it is stored.
        enter("7", "Sieben");
        e.PBH1NEW();
        h1 = e.H1();
        h2 = e.H2();
    });
    EXPECT_EQ(h1, "07");
    EXPECT_EQ(h2, "01");
    // The new group is appended behind the old ones together with a level-2 record 0701, whose
    // description stays empty because none was asked for.
    EXPECT_EQ(groupRows(),
              (Strings{"allg|01||Gruppe 01", "01||0101|Untergruppe 0101", "allg|07||Sieben", "07||0701|"}));
}

TEST_F(MatGroupEditor, BadOrUsedCodesAreRefusedAndWriteNothing) {
    // The first four codes lie outside 01-99 or are no number at all. "1" and "01" mean the same
    // group, which shows that the search for a used code runs on the two-digit form.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {{"0", "Ungültiger Wert für Stufe (01-99)."},
                 {"ab", "Ungültiger Wert für Stufe (01-99)."},
                 {"", "Ungültiger Wert für Stufe (01-99)."},
                 {"-5", "Ungültiger Wert für Stufe (01-99)."},
                 {"1", "Dieser Gliederungspunkt ist bereits vorhanden."},
                 {"01", "Dieser Gliederungspunkt ist bereits vorhanden."}};
    catalogue({{"01", {"0101"}}}, {"01010001"});
    const Strings groups = groupRows();
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        // All refusals happen in one open editor, so a refused entry must also leave it usable for
        // the next one.
        for (const Case& c : cases) {
            std::string error;
            enter(c.code, "X", &error);
            e.PBH1NEW();
            EXPECT_EQ(error, c.message) << "code '" << c.code << "'";
        }
    });
    EXPECT_EQ(groupRows(), groups);
}

// A level-2 code is taken only within its own level-1 group: new or as a
// new number it is refused there and writes nothing; another group takes it.
TEST_F(MatGroupEditor, ALevel2CodeUsedInItsGroupIsRefusedAndFreeInAnother) {
    catalogue({{"01", {"0101", "0102"}}, {"02", {"0201"}}}, {"01010001"});
    const Strings groups = groupRows();
    // otherError starts with a marker: only if the third dialog really ran and was accepted does
    // it become empty.
    std::string newError, editError, otherError = "<none>";
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        select(e, 1, 1);
        enter("02", "X", &newError);
        e.PBH2NEW();
        // The group being edited is 0101. "2" becomes "02", and 0102 already exists in the same
        // level-1 group.
        enter("2", "X", &editError);
        e.PBH2EDIT();
        // Read while the editor is open, because the entry accepted further down changes the
        // table.
        EXPECT_EQ(groupRows(), groups);
        select(e, 2, 1);
        enter("02", "Y", &otherError);
        e.PBH2NEW();
    });
    EXPECT_EQ(newError, "Dieser Gliederungspunkt ist bereits vorhanden.");
    EXPECT_EQ(editError, "Dieser Gliederungspunkt ist bereits vorhanden.");
    EXPECT_EQ(otherError, "");
    EXPECT_EQ(groupRows(), (Strings{"allg|01||Gruppe 01", "01||0101|Untergruppe 0101", "01||0102|Untergruppe 0102",
                                    "allg|02||Gruppe 02", "02||0201|Untergruppe 0201", "02||0202|Y"}));
    EXPECT_EQ(textCodes(), (Strings{"01010001"}));
}

TEST_F(MatGroupEditor, RenumberingALevel1GroupMovesItsLevel2GroupsAndTexts) {
    catalogue({{"01", {"0101"}}, {"02", {"0201", "0203"}}}, {"01010001", "02010001", "02030001", "02030002"});
    std::string h1, h2;
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        select(e, 2, 2);
        // Moves 02 to 05. Only the first two characters change below it: 0203 becomes 0503 and the
        // text 02030002 becomes 05030002. The records keep their places and the level-2
        // descriptions their old wording.
        enter("5", "Fünf");
        e.PBH1EDIT();
        h1 = e.H1();
        h2 = e.H2();
    });
    EXPECT_EQ(h1, "05");
    // The second level-2 group stays selected across the renumbering.
    EXPECT_EQ(h2, "03");
    EXPECT_EQ(groupRows(), (Strings{"allg|01||Gruppe 01", "01||0101|Untergruppe 0101", "allg|05||Fünf",
                                    "05||0501|Untergruppe 0201", "05||0503|Untergruppe 0203"}));
    EXPECT_EQ(textCodes(), (Strings{"01010001", "05010001", "05030001", "05030002"}));
}

TEST_F(MatGroupEditor, RenumberingALevel2GroupMovesOnlyItsTexts) {
    catalogue({{"02", {"0201", "0203"}}}, {"02010001", "02030001", "02030002"});
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        select(e, 1, 2);
        // Here the first four characters of the texts change, 02030001 to 02070001; texts of 0201
        // are left alone.
        enter("07", "Sieben");
        e.PBH2EDIT();
        EXPECT_EQ(e.H2(), "07");
    });
    EXPECT_EQ(groupRows(), (Strings{"allg|02||Gruppe 02", "02||0201|Untergruppe 0201", "02||0207|Sieben"}));
    EXPECT_EQ(textCodes(), (Strings{"02010001", "02070001", "02070002"}));
}

TEST_F(MatGroupEditor, ADescriptionEditChangesOneRecordAndMovesNothing) {
    catalogue({{"02", {"0201", "0203"}}}, {"02010001", "02030001"});
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        select(e, 1, 2);
        // The group keeps its own number, which must not count as already used; only the
        // description is written.
        enter("03", "Neu benannt");
        e.PBH2EDIT();
        enter("02", "Auch neu");
        e.PBH1EDIT();
    });
    EXPECT_EQ(groupRows(), (Strings{"allg|02||Auch neu", "02||0201|Untergruppe 0201", "02||0203|Neu benannt"}));
    EXPECT_EQ(textCodes(), (Strings{"02010001", "02030001"}));
}

TEST_F(MatGroupEditor, ImportDatabaseRenumberingAlsoSetsTheTextsGroupNumber) {
    importDatabase({{"02", "Zwei"}, {"0201", "A"}, {"0203", "B"}}, {"02010001", "02030001"});
    (void)run(true, [&](OXMATGREDITDIALOG& e) {
        // Two renumberings in a row: 0203 becomes 0207, then 02 becomes 05 and carries it on to
        // 0507. The text 02030001 thus ends as 05070001, with GROZ "0507" following its code.
        select(e, 1, 2);
        enter("07", "B2");
        e.PBH2EDIT();
        enter("05", "Fünf");
        e.PBH1EDIT();
    });
    EXPECT_EQ(digrRows(), (Strings{"05|Fünf", "0501|A", "0507|B2"}));
    EXPECT_EQ(diRows(), (Strings{"05010001|0501", "05070001|0507"}));
}

TEST_F(MatGroupEditor, EntryDialogLooksAndPickButtonOnlyInImportDatabaseMode) {
    catalogue({{"01", {"0101"}}}, {});
    (void)run(false, [&](OXMATGREDITDIALOG& e) {
        // Built directly on the open editor instead of through a button, so its fields can be
        // examined before an answer. An edit starts with the values of the selected group, here
        // "01" and "Gruppe 01".
        OXMATGREDITGROUPDIALOG entry(e, 1, false);
        EXPECT_EQ(entry.caption(), "Gliederungspunkt editieren");
        EXPECT_EQ(entry.get<gui::Edit>("SLESTUFE").text(), "01");
        EXPECT_EQ(entry.get<gui::Edit>("SLEDESCR").text(), "Gruppe 01");
        EXPECT_FALSE(entry.control("PBPICK")->isVisible());
        EXPECT_FALSE(entry.control("ERRMSG")->isVisible());
        entry.show();
        entry.get<gui::Edit>("SLESTUFE").setText("0");
        EXPECT_FALSE(entry.CHECKINPUT(0));
        EXPECT_TRUE(entry.savePng(mgPng("OXMATGREDITGROUPDIALOG.png")));
        // The wrong code "0" is still in the field and yet this passes, so the argument decides
        // which input is checked.
        EXPECT_TRUE(entry.CHECKINPUT(2));
    });
    importDatabase({{"01", "Erste"}, {"0101", "A"}, {"0102", "Zweite Gruppe   "}}, {});
    (void)run(true, [&](OXMATGREDITDIALOG& e) {
        OXMATGREDITGROUPDIALOG entry(e, 2, true);
        EXPECT_EQ(entry.caption(), "Gliederungspunkt anlegen");
        EXPECT_TRUE(entry.control("PBPICK")->isVisible());
        entry.show();
        EXPECT_TRUE(entry.savePng(mgPng("OXMATGREDITGROUPDIALOG_pick.png")));
        gt::onDialog("GETDIGROUPDIALOG", [](gui::Dialog& d) {
            auto& list = d.get<gui::ListBox>("LBDIGR");
            // The picker lists both levels in one list and drops the blanks at the end of "Zweite
            // Gruppe   ".
            EXPECT_EQ(mgLines(list), (Strings{"01\tErste", "0101\tA", "0102\tZweite Gruppe"}));
            EXPECT_EQ(list.currentItemNo(), 1);
            d.show();
            EXPECT_TRUE(d.savePng(mgPng("GETDIGROUPDIALOG.png")));
            // Item 3 is 0102. PBPICK takes over only its title into the description, already
            // trimmed.
            list.setCurrentItemNo(3);
            d.press("PBOK");
        });
        entry.PBPICK();
        EXPECT_EQ(entry.get<gui::Edit>("SLEDESCR").text(), "Zweite Gruppe");
        // Cancelled, the field keeps its text.
        gt::onDialog("GETDIGROUPDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
        entry.get<gui::Edit>("SLEDESCR").setText("eigen");
        entry.PBPICK();
        EXPECT_EQ(entry.get<gui::Edit>("SLEDESCR").text(), "eigen");
    });
}

TEST_F(MatGroupEditor, PickerWithoutEntriesEndsWithTwoOnOk) {
    // No parent and no groups: the list stays empty and there is nothing OK could take over.
    GETDIGROUPDIALOG picker(nullptr, {});
    EXPECT_EQ(picker.get<gui::ListBox>("LBDIGR").itemCount(), 0);
    picker.PBOK();
    // OK without a selection ends with 2 and leaves the chosen group empty, so a caller must test
    // IRC before using _XCGROUP.
    EXPECT_EQ(picker.IRC, 2);
    EXPECT_EQ(picker._XCGROUP, "");
}

}  // namespace
