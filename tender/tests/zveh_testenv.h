#pragma once
// Writers of the catalogue tables for the tests of the ZVEH catalogue and the
// material catalogue: the group tables (MSP_ZVEH.DBF, OXMATGR.DBF) and the
// material table (OXMAT.DBF).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace zveh_test {

// One row of a group table: BLOCK_SERI, BEZEICHNG, ZU_SERIE, VON_CODE, BIS_CODE.
struct GroupRow {
    std::string block, text, series, from, to;
};

// Writes the rows in this record order (no index).
inline void writeGroupTable(const std::string& file, const std::vector<GroupRow>& rows) {
    tamo::dbf::Table t;
    ASSERT_TRUE(t.create(file, {{"BLOCK_SERI", 'C', 4, 0},
                                {"BEZEICHNG", 'C', 40, 0},
                                {"ZU_SERIE", 'C', 4, 0},
                                {"VON_CODE", 'C', 8, 0},
                                {"BIS_CODE", 'C', 8, 0}}));
    for (const GroupRow& r : rows) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("BLOCK_SERI", r.block));
        EXPECT_TRUE(t.putString("BEZEICHNG", r.text));
        EXPECT_TRUE(t.putString("ZU_SERIE", r.series));
        EXPECT_TRUE(t.putString("VON_CODE", r.from));
        EXPECT_TRUE(t.putString("BIS_CODE", r.to));
    }
}

// One entry of the material table.
struct MatRow {
    std::string code, unit, kurz1, kurz2, lang;
};

inline void writeMaterialTable(const std::string& file, const std::vector<MatRow>& rows) {
    tamo::dbf::Table t;
    ASSERT_TRUE(t.create(file, {{"MATCODE", 'C', 15, 0},
                                {"EINHEIT", 'C', 4, 0},
                                {"KURZTEXT1", 'C', 35, 0},
                                {"KURZTEXT2", 'C', 35, 0},
                                {"LANGTEXT", 'M', 10, 0}}));
    for (const MatRow& r : rows) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("MATCODE", r.code));
        EXPECT_TRUE(t.putString("EINHEIT", r.unit));
        EXPECT_TRUE(t.putString("KURZTEXT1", r.kurz1));
        EXPECT_TRUE(t.putString("KURZTEXT2", r.kurz2));
        EXPECT_TRUE(t.putMemo("LANGTEXT", r.lang));
    }
}

}  // namespace zveh_test
