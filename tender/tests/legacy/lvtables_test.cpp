// The legacy bill-of-quantities tables: their layouts as another reader sees
// them, the estimate fields added to an older position table and the
// closing of a list of open tables.
#include "tender/legacy/lvtables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace stdfs = std::filesystem;

namespace {

// Has no set-up beyond TenderEnv, so a test that needs tables creates them itself under project
// before opening anything.
class LegacyLvTables : public tender_test::TenderEnv {};

// Compares each layout as one whole string, so a changed width, field order or code page fails as
// well as a missing field.
TEST_F(LegacyLvTables, WrittenLayoutsReadBackByDbfread) {
    const std::string master = (project / "master").string();
    stdfs::create_directories(master);
    ASSERT_TRUE(createLegacyProjectTables(project.string()));
    ASSERT_TRUE(createImportDatabase(master));
    // An expected layout lists name, type, length and decimals per field and ends with the code
    // page: "MENGE N13.3" is a numeric field 13 wide with 3 decimals.
    struct Case {
        std::string file;
        const char* layout;
    } cases[] = {
        {in("LV.DBF"),
         "OZ1 C2.0, OZ2 C2.0, OZ3 C4.0, OZ4 C1.0, LB_UB C5.0, POSART1 C1.0, POSART2 C1.0, POSTYP C1.0, ZZ C5.0, "
         "MENGE N13.3, EINHEIT C4.0, LB C8.0, JJ C2.0, MATCODE C15.0, KURZTEXT M10.0, KNRKT M10.0, LANGTEXT M10.0, "
         "KNRLT M10.0, TE M10.0, DSPSTRING C80.0, K_EP N9.2, K_EP1 N9.2, K_EP2 N9.2, K_GP N9.2, K_VONCODE C30.0, "
         "EP N14.2, EP1 N14.2, EP2 N14.2, GP N14.2 | cp1252"},
        {in("LVGR.DBF"), "STUFE1 N2.0, STUFE2 N2.0, TITELZ1 C40.0, TITELZ2 C40.0 | cp1252"},
        {in("OXLVGR.DBF"), "STUFE1 N2.0, STUFE2 N2.0, TITELZ1 C40.0, TITELZ2 C40.0 | cp1252"},
        {in("KOPF.DBF"), "SEITENKI1 C40.0, SEITENKI2 C58.0 | cp1252"},
        {in("APSUMMEN.DBF"), "B_NR N2.0, OZ1 C2.0, OZ2 C2.0, SUMME_B N14.2 | cp1252"},
        {master + "/DI.DBF",
         "GROZ C9.0, MATCODE C15.0, EINHEIT C4.0, EP N12.2, KURZTEXT M10.0, LANGTEXT M10.0 | cp1252"},
        {master + "/DIGR.DBF", "GROZ C9.0, TITELZ1 C40.0, TITELZ2 C40.0 | cp1252"},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) paths.push_back(c.file);
    // All files are read in one call and matched to the cases by position, hence the count check
    // before got is indexed.
    const auto got = tender_test::readStructures(paths);
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], cases[i].layout) << cases[i].file;
        EXPECT_EQ(app::EMPTYDB(cases[i].file), 0) << cases[i].file;
    }
    // The indexes are checked for presence only; the keys of APSUMMEN and DIGR are exercised by
    // the seeks in the tests below.
    for (const char* index : {"LV.NTX", "APSUMMEN.NTX"}) EXPECT_TRUE(stdfs::exists(in(index))) << index;
    for (const char* index : {"DI.NTX", "DIGR.NTX"}) EXPECT_TRUE(stdfs::exists(master + "/" + index)) << index;
}

TEST_F(LegacyLvTables, BidTotalsAreSoughtByBidderAsTwoCharactersAndTheTitleLevels) {
    ASSERT_TRUE(createLegacyTable(project.string(), apsummenTable()));
    app::OXDBSERVERPTR db;
    ASSERT_TRUE(app::OOPEN_DBF(in("APSUMMEN.DBF"), in("APSUMMEN.NTX"), false, db));
    // Bidder 3 has two rows, so a seek that matched the bidder alone could land on the total 2 of
    // the "-1" row. Bidder 12 is appended first, so record order differs from key order.
    struct Row {
        int bidder;
        const char* oz1;
        const char* oz2;
        double total;
    } rows[] = {{12, " 1", " 2", 1}, {3, "-1", "-1", 2}, {3, " 1", " 2", 3}};
    for (const Row& r : rows) {
        ASSERT_TRUE(db->appendBlank());
        ASSERT_TRUE(db->putNumber("B_NR", r.bidder) && db->putString("OZ1", r.oz1) && db->putString("OZ2", r.oz2) &&
                    db->putNumber("SUMME_B", r.total));
        ASSERT_TRUE(db->commit());
    }
    // The bidder is padded on the left to two characters: 3 becomes " 3", followed by " 1" and "
    // 2", six characters in all.
    EXPECT_EQ(APSUMMENKEY(3, " 1", " 2"), " 3 1 2");
    ASSERT_TRUE(db->seek(APSUMMENKEY(3, " 1", " 2")));
    EXPECT_EQ(db->getNumber("SUMME_B"), 3);
    ASSERT_TRUE(db->seek(APSUMMENKEY(12, " 1", " 2")));
    EXPECT_EQ(db->getNumber("SUMME_B"), 1);
    // Bidder 1 gives " 1 1 2", which no row has. The row of bidder 12 must not be hit although its
    // number also begins with 1.
    EXPECT_FALSE(db->seek(APSUMMENKEY(1, " 1", " 2")));
    app::CLOSEDB(db.get());
}

TEST_F(LegacyLvTables, GroupsAreSoughtOnTheirNumber) {
    const std::string master = (project / "master").string();
    stdfs::create_directories(master);
    ASSERT_TRUE(createImportDatabase(master));
    app::OXDBSERVERPTR db;
    ASSERT_TRUE(app::OOPEN_DBF(master + "/DIGR.DBF", master + "/DIGR.NTX", false, db));
    // "02" goes in first, so goTop() can find "01" only through the index. "0101" begins with
    // "01", so the seek must compare the longer number.
    for (const char* groz : {"02", "01", "0101"}) {
        ASSERT_TRUE(db->appendBlank());
        ASSERT_TRUE(db->putString("GROZ", groz) && db->putString("TITELZ1", std::string("T") + groz));
        ASSERT_TRUE(db->commit());
    }
    ASSERT_TRUE(db->seek("0101"));
    EXPECT_EQ(db->getString("TITELZ1", true), "T0101");
    ASSERT_TRUE(db->goTop());
    EXPECT_EQ(db->getString("GROZ", true), "01");
    app::CLOSEDB(db.get());
}

// The parts are joined at fixed widths of 2, 2, 4, 1 and 5, the lengths of OZ1 to LB_UB in LV.DBF.
// Blank parts stay in, as the six trailing blanks of the second key show, so a key always has 14
// characters here.
TEST_F(LegacyLvTables, PositionKeyJoinsTheFourPartsAndTheMarker) {
    EXPECT_EQ(LVKEY(" 1", " 2", "  10", "A", "UB 01"), " 1 2  10AUB 01");
    EXPECT_EQ(LVKEY(" 0", " 2", "  10", " ", "     "), " 0 2  10      ");
}

// An older position table without the estimate fields, with rows and memos.
class LegacyLvCalcFields : public tender_test::TenderEnv {
protected:
    // Derives the old layout from the present one by leaving out whatever calcFields() names, so
    // it follows later changes to the other fields. It returns void because the ASSERT macros need
    // that.
    void oldTable() {
        dbf::Structure fields;
        for (const auto& f : lvTable({}).fields) {
            bool calc = false;
            for (const auto& k : calcFields()) calc = calc || k.name == f.name;
            if (!calc) fields.push_back(f);
        }
        dbf::Table t;
        ASSERT_TRUE(t.create(in("LV.DBF"), fields, dbf::Share::Exclusive, dbf::CodePage::CP1252));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(t.appendBlank());
            // Row 2, for instance, gets OZ3 "  20" and MENGE 3.0. The umlaut, the euro sign and
            // the line break in KURZTEXT show whether memos survive in cp1252, where the euro sign
            // exists, unlike in Latin-1.
            ASSERT_TRUE(t.putString("OZ3", "  " + std::to_string(i) + "0") && t.putNumber("MENGE", i * 1.5) &&
                        t.putMemo("KURZTEXT", "Gerät " + std::to_string(i) + "\r\nzweite Zeile 5 €") &&
                        t.putMemo("LANGTEXT", "Lang " + std::to_string(i)));
            ASSERT_TRUE(t.commit());
        }
        // The table was created for exclusive use, so it is released before the function under
        // test opens it.
        t.close();
    }
};

// Runs CHECKCALCFIELDS() twice: the first call has to add the fields, the second has to find them
// and leave both files unchanged byte for byte.
TEST_F(LegacyLvCalcFields, AddedKeepingEveryRowAndMemoThenLeftAlone) {
    oldTable();
    ASSERT_TRUE(CHECKCALCFIELDS());
    dbf::Table t;
    ASSERT_TRUE(t.open(in("LV.DBF"), dbf::Share::Shared));
    for (const auto& k : calcFields()) {
        const int pos = t.fieldPos(k.name);
        // Positions count from 1. The check is an ASSERT because field(pos) below needs a position
        // that exists.
        ASSERT_GT(pos, 0) << k.name;
        EXPECT_EQ(t.field(pos).type, k.type);
        EXPECT_EQ(t.field(pos).length, k.length);
        EXPECT_EQ(t.field(pos).decimals, k.decimals);
    }
    ASSERT_EQ(t.lastRec(), 3u);
    for (std::uint32_t r = 1; r <= 3; ++r) {
        ASSERT_TRUE(t.goTo(r));
        EXPECT_EQ(t.getString("OZ3"), "  " + std::to_string(r) + "0");
        EXPECT_DOUBLE_EQ(t.getNumber("MENGE"), r * 1.5);
        EXPECT_EQ(t.getMemo("KURZTEXT"), "Gerät " + std::to_string(r) + "\r\nzweite Zeile 5 €");
        EXPECT_EQ(t.getMemo("LANGTEXT"), "Lang " + std::to_string(r));
        // An added field reads as zero in rows that existed before it.
        EXPECT_EQ(t.getNumber("K_EP"), 0);
    }
    EXPECT_EQ(t.codePage(), dbf::CodePage::CP1252);
    // Closed so that this handle does not hold the table during the second call.
    t.close();
    const auto dbfBefore = fs::readFile(in("LV.DBF"));
    const auto dbtBefore = fs::readFile(in("LV.DBT"));
    // Both reads must have succeeded, or two failed reads could compare as equal below.
    ASSERT_TRUE(dbfBefore && dbtBefore);
    ASSERT_TRUE(CHECKCALCFIELDS());
    EXPECT_EQ(fs::readFile(in("LV.DBF")), dbfBefore);
    EXPECT_EQ(fs::readFile(in("LV.DBT")), dbtBefore);
}

// oldTable() is not called here, so there is no LV.DBF to open.
TEST_F(LegacyLvCalcFields, MissingTableIsRefusedNotCreated) {
    gui::test::queueAnswer(gui::IDNO);  // the retry question of the open
    EXPECT_FALSE(CHECKCALCFIELDS());
    EXPECT_FALSE(stdfs::exists(in("LV.DBF")));
}

TEST_F(LegacyLvTables, CloseDbfsClosesWhatTheListHolds) {
    ASSERT_TRUE(createLegacyProjectTables(project.string()));
    // Null entries stand first and last around two open tables, so the closing has to step over
    // them and still reach entries 1 and 2.
    OpenTableList list;
    list.emplace_back("LV", nullptr);
    for (const char* name : {"LVGR.DBF", "KOPF.DBF"}) {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(in(name), "", false, db));
        // The list takes over the pointer; the closed state is later read through the list.
        list.emplace_back(name, std::move(db));
    }
    list.emplace_back("none", nullptr);
    EXPECT_TRUE(CLOSEDBFS(list));
    // Closing leaves the entries in the list, which is why their pointers can still be asked for
    // isOpen().
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[1].second->isOpen());
    EXPECT_FALSE(list[2].second->isOpen());
    // Closed for good: another exclusive open succeeds.
    dbf::Table again;
    EXPECT_TRUE(again.open(in("LVGR.DBF"), dbf::Share::Exclusive));
    // An empty list counts as success.
    OpenTableList empty;
    EXPECT_TRUE(CLOSEDBFS(empty));
}

}  // namespace
