/*
 * Creates the table file, appends and commits the given rows one at a time, builds the index over
 * them and hands the open table to the caller, who owns it. Failures are reported through EXPECT,
 * so the steps after a failed one still run.
 */
#pragma once
// The contents table of the standard text books ("STLB_INH.DBF" with its
// index) written into a folder, row by row.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "data/dbstruct.h"

namespace stlb_test {

struct StlbInhRow {
    std::string lb;
    int l1, l2, l3, l4, l5;
    std::string descr, von, bis;
};

inline tamo::app::OXDBSERVERPTR stlbContents(const std::string& dir, const std::vector<StlbInhRow>& rows) {
    namespace fs = std::filesystem;
    const std::string path = (fs::path(dir) / "STLB_INH.DBF").string();
    const tamo::dbf::Structure s = {{"LB", 'C', 5, 0},     {"LEVEL1", 'N', 5, 0}, {"LEVEL2", 'N', 5, 0},
                                    {"LEVEL3", 'N', 5, 0}, {"LEVEL4", 'N', 5, 0}, {"LEVEL5", 'N', 5, 0},
                                    {"DESCR", 'C', 60, 0}, {"T1VON", 'C', 3, 0},  {"T1BIS", 'C', 3, 0}};
    EXPECT_TRUE(tamo::data::CREATEDBF(path, s));
    auto t = std::make_unique<tamo::app::OXDBSERVER>();
    EXPECT_TRUE(t->open(path, tamo::dbf::Share::Shared));
    for (const StlbInhRow& r : rows) {
        EXPECT_TRUE(t->appendBlank());
        EXPECT_TRUE(t->putString("LB", r.lb) && t->putNumber("LEVEL1", r.l1) && t->putNumber("LEVEL2", r.l2) &&
                    t->putNumber("LEVEL3", r.l3) && t->putNumber("LEVEL4", r.l4) && t->putNumber("LEVEL5", r.l5) &&
                    t->putString("DESCR", r.descr) && t->putString("T1VON", r.von) && t->putString("T1BIS", r.bis));
        EXPECT_TRUE(t->commit());
    }
    // Built after the rows are in. Each level is padded to five places, so text order equals
    // number order: level 2 gives four blanks and "2" and sorts before three blanks and "10".
    EXPECT_TRUE(t->createIndex((fs::path(dir) / "STLB_INH.NTX").string(),
                               "LB + str(LEVEL1,5) + str(LEVEL2,5) + str(LEVEL3,5) + str(LEVEL4,5) + str(LEVEL5,5)"));
    return t;
}

}  // namespace stlb_test
