/*
 * Writes the DBF tables of revision 3 row by row and opens them as an LV. The three writers each
 * let a CHECK function prepare the table, then open it exclusively and append one record per row.
 * Their local table closes on return, so openLv comes after them, and quantities must run before
 * openLv because the records are attached only if their file exists. An ASSERT that fails in a
 * writer ends that writer only, and the calling test goes on.
 */
#pragma once
// A revision with a position table, its quantity records and title table,
// written row by row for the tests of titles, sums, discounts and title
// operations.
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/ozmaske.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/tests/tender_testenv.h"

namespace tender_test {

// Tests fill the rows by position, as in {"01  0010", "000", "N", "", 0.5, 0.29}, so the order of
// the fields is part of the interface.
struct PosRow {
    std::string oz;  // internal OZ
    std::string upos = "000";
    std::string posart1 = "N";
    std::string lbub = "";
    double menge = 0;
    double ep = 0;
};

// Quantity record: key and quantity.
struct MaRow {
    std::string oz;
    double menge;
    // Stands last so that {oz, menge} is enough for a main position.
    std::string upos = "000";
};

class RevisionEnv : public TenderEnv {
protected:
    std::string posTable() const { return in("3__KXLVPOS.DBF"); }
    std::string posIndex() const { return in("3__KXLVPOS.NTX"); }
    std::string titleTable() const { return in("3__KXLVTITEL.DBF"); }
    std::string maTable() const { return in("3__KXMA.DBF"); }

    void positions(const std::vector<PosRow>& rows) {
        ASSERT_TRUE(tamo::tender::CHECKKXLVPOS(posTable()));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), tamo::dbf::Share::Exclusive));
        for (const PosRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP", r.ep));
        }
    }
    void quantities(const std::vector<MaRow>& rows) {
        ASSERT_TRUE(tamo::tender::CHECKKXMA(maTable()));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(maTable(), tamo::dbf::Share::Exclusive));
        for (const MaRow& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        }
    }
    void titles(const std::vector<std::string>& ozs) {
        // Runs before the loop, so an empty list still leaves a title table to open.
        ASSERT_TRUE(tamo::tender::CHECKKXLVTITEL(titleTable()));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(titleTable(), tamo::dbf::Share::Exclusive));
        for (const std::string& oz : ozs) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("TITELZ1", "Titel " + oz));
        }
    }
    // Opens the position table (and the quantity records when written).
    std::unique_ptr<tamo::tender::LV> openLv() {
        auto lv = std::make_unique<tamo::tender::LV>(posTable(), posIndex(), mask, pa, false);
        if (std::filesystem::exists(maTable()))
            lv->MASSEN(std::make_shared<tamo::tender::MASSEN>(maTable(), project.string(), 3));
        return lv;
    }
    // "OZ/UPOS" (OZ right-trimmed) of every live position in key order.
    static std::vector<std::string> keys(tamo::tender::LV& lv) {
        // Moves the record pointer of the LV's own table and leaves it at the end; a test that
        // needs a current record must seek again.
        std::vector<std::string> out;
        tamo::app::OXDBSERVER& db = *lv.ODB();
        for (db.goTop(); !db.eof(); db.skip(1))
            if (!db.deleted()) out.push_back(db.getString("OZ", true) + "/" + db.getString("UPOS", true));
        return out;
    }
    // The quantity per position key "OZ/UPOS" summed from the live records.
    static std::map<std::string, double> massenSums(tamo::tender::LV& lv) {
        std::map<std::string, double> out;
        tamo::app::OXDBSERVER& q = *lv.OMASSEN()->ODB();
        // Walks by record number, so no index order matters. operator[] starts a new key at 0, and
        // several records of one position add up.
        for (std::uint32_t r = 1; r <= q.lastRec(); ++r)
            if (q.goTo(r) && !q.deleted())
                out[q.getString("OZ", true) + "/" + q.getString("UPOS", true)] += q.getNumber("MENGE");
        return out;
    }

    // Keys follow these columns: two, two and four characters. A position directly under title 01
    // therefore has two blanks in the middle, "01  0010".
    tamo::classification::OZMASKE mask{std::string_view("1122PPPPI")};
    tamo::tender::KXPROJEKTANGABEN pa;
};

}  // namespace tender_test
