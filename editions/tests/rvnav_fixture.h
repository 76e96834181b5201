#pragma once
// A small revision for the navigator's tests: titles 01, 0102 and 0103,
// three positions under 0102 (one of kind "H"), two ordering terms, and
// quantity records written row by row.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "editions/navigator/rvnav.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/kxreports.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

namespace rvnav_test {

using namespace tamo;
using namespace tamo::editions;
namespace navgt = tamo::gui::test;

struct RvNavPos {
    std::string oz;
    std::string kurztext;
    std::string posart1 = "N";
    std::string matcode = "";
    std::string langtext = "";
    std::string pstatus = "A";
};

struct RvNavRec {
    std::string oz;
    std::string term;  // OBOZ1
    double menge = 1;
    double menge2 = 0;
    int inputMode = 0;
    std::string visdata = "";
};

const char* const kRvNavHandle = "[HANDLE]\r\nIN-0001\r\noxISym\r\n1A\r\n[ENDOBJECT]\r\n";

// Titles 01 and 0102 with three positions (one of kind "H"), terms 01 and 02.
class RvNavTest : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        navgt::reset();
        navgt::setActive(true);
        const std::filesystem::path prof = setup->CPROF();
        std::filesystem::create_directories(prof);
        testsupport::writeAll(prof / "OYOS.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\n"
                              "OZMask=11\r\nDescr=Raumbuch\r\n");
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        {
            tender::KXPROJEKTANGABEN stored(in(tender::GETKXSET()));
            stored._XCOZMASKE = "1122PPPPI";
            stored._XLEPAN2 = true;
            stored._XCBEZEPAN2 = "Lohn";
            ASSERT_TRUE(stored.SAVE2DB(in(tender::GETKXSET())));
        }
        titles({"01", "0102", "0103"});
        writePositions({{"01020010", "Leitung NYM", "N", "MAT-1", "Lang Leitung"},
                        {"01020020", "Dose", "N", "DOSE-7", "Unterputz"},
                        {"01020030", "Hilfsposition", "H"}});
        ASSERT_TRUE(tender::CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(tender::CHECKKXOBS(in("3__KXOBS.DBF")));
        classification::OYOSYSTEMS systems;
        auto system = systems.GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system);
        classification::OYOBS tree(in("3__KXOBS.DBF"), system);
        ASSERT_TRUE(tree.INSERTOB(std::make_shared<classification::OYOB>(system, "00101", "Flur"), true));
        ASSERT_TRUE(tree.INSERTOB(std::make_shared<classification::OYOB>(system, "00102", "Küche"), true));
        ASSERT_TRUE(tree.SAVE2DB());
    }
    void TearDown() override {
        navgt::reset();
        RevisionEnv::TearDown();
    }
    // What the navigator window opens besides the model: the revision list
    // and the report table.
    void windowTables() {
        ASSERT_TRUE(tender::CHECK_KXREVS(in("KXREVS.DBF")));
        dbf::Structure s;
        for (const auto& f : tender::reports::tenderReportTableLayout())
            s.push_back({f.name, f.type, f.length, f.decimals});
        dbf::Table t;
        ASSERT_TRUE(t.create((master / "RVREPS.DBF").string(), s));
        t.close();
    }
    void writePositions(const std::vector<RvNavPos>& rows) {
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const RvNavPos& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", r.pstatus));
            EXPECT_TRUE(t.putString("KURZTEXT", r.kurztext));
            EXPECT_TRUE(t.putString("DSPSTRING", r.kurztext));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.langtext));
            EXPECT_TRUE(t.putNumber("EP", 12.5));
            EXPECT_TRUE(t.putNumber("EP2", 4.25));
            EXPECT_TRUE(t.putString("KG", "440"));
            EXPECT_TRUE(t.putNumber("KOSTEN", 100));
            EXPECT_TRUE(t.putNumber("MONTAGEH", 3));
            EXPECT_TRUE(t.putNumber("MONTAGEM", 30));
        }
        EXPECT_TRUE(t.commit());
    }
    void records(const std::vector<RvNavRec>& rows) {
        // The table's first opening adds the item-OZ fields and the memo.
        if (!std::filesystem::exists(maTable())) {
            ASSERT_TRUE(tender::CHECKKXMA(maTable()));
            tender::MASSEN first(maTable(), project.string(), 3);
            ASSERT_EQ(first._XSIRC, 0);
        }
        tender::MASSEN::REMOVEINDEXES(project.string(), 3);
        dbf::Table t;
        ASSERT_TRUE(t.open(maTable(), dbf::Share::Exclusive));
        for (const RvNavRec& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("OBOZ1", r.term));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("MENGE2", r.menge2));
            EXPECT_TRUE(t.putNumber("INPUTMODE", r.inputMode));
            if (!r.visdata.empty()) {
                EXPECT_TRUE(t.putMemo("VISDATA", r.visdata));
            }
        }
        EXPECT_TRUE(t.commit());
    }
    // The standard records: 1, 2 under term 01 (2 marked, with drawing data),
    // 3 a comment line under 01, 4 without term, 5 under 02 of position 20,
    // 6 under 02 of a position that is not in the table.
    void standardRecords() {
        records({{"01020010", "01", 2},
                 {"01020010", "01", 3, 3, 0, kRvNavHandle},
                 {"01020010", "01", 0, 0, 9},
                 {"01020020", "0", 4},
                 {"01020020", "02", 5},
                 {"01020090", "02", 6}});
    }
    app::OYDEFAULTS& store() { return *setup->_XODEFAULTS; }
    static std::vector<std::string> column(RVNAV& nav, int col) {
        std::vector<std::string> out;
        for (int row = 1; row <= static_cast<int>(nav.currentView()->records().size()); ++row)
            out.push_back(nav.currentView()->LVUPDATEEVENT(row, col).text);
        return out;
    }
    // Opens as the dialog does: the stored view, its list and the sync record.
    std::unique_ptr<RVNAV> open() {
        auto nav = std::make_unique<RVNAV>();
        if (nav->_XSIRC != 0) return nav;
        nav->INITVIEW(nav->VIEWS2LB());
        nav->UPDATEVIEW();
        nav->SYNCVIEW(true);
        return nav;
    }
    // For the global marking: records 1 to 3 of position 10 under term 01
    // (quantities 2, 0 with an old mark, -1.5), 4 of position 20 without
    // term, 5 of position 20 under 02 (marked), 6 of position 10 under a term
    // stored with leading blanks.
    void markRecords() {
        records({{"01020010", "01", 2},
                 {"01020010", "01", 0, 5},
                 {"01020010", "01", -1.5},
                 {"01020020", "0", 4},
                 {"01020020", "02", 5, 5},
                 {"01020010", "  02", 7}});
    }
    static std::vector<double> markedQuantities(RVNAV& nav) {
        std::vector<double> out;
        for (std::uint32_t r = 1; r <= 6; ++r) out.push_back(menge2(nav, r));
        return out;
    }
    // The navigator holds the table alone: read through its handle.
    static double menge2(RVNAV& nav, std::uint32_t record) {
        app::OXDBSERVER& q = *nav.OMASSEN()->ODB();
        return q.goTo(record) ? q.getNumber("MENGE2") : -1;
    }
};

}  // namespace rvnav_test
