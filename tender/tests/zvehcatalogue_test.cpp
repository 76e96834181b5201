// The group lists of the ZVEH catalogue and of the material catalogue, read
// from their group tables through the tables' own indexes.
#include "tender/zvehcatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "platform/dbf/dbf.h"
#include "tender/tests/zveh_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

using ZvehGroupRow = zveh_test::GroupRow;

// Writes the rows in this record order and opens the table on `key`.
app::OXDBSERVERPTR zvehGroupTable(const testsupport::TempFolder& dir, const std::string& name,
                                  const std::vector<ZvehGroupRow>& rows, const std::string& key) {
    // The index file shares the table's name and folder, with the ending NTX.
    const std::string file = dir.file(name + ".DBF");
    zveh_test::writeGroupTable(file, rows);
    app::OXDBSERVERPTR db;
    // EXPECT is used because the ASSERT macros work only in functions returning void. The caller
    // checks the returned pointer before using it.
    EXPECT_TRUE(app::OPENDBSHARED(file, {{dir.file(name + ".NTX"), key}}, false, db));
    return db;
}

// The list as "series[id]: sub(from-to), ..." lines for comparing.
std::vector<std::string> zvehListLines(const ZVEHGROUPLIST& list) {
    // The id and the codes are printed with their padding, so the expected text shows the field
    // widths: id "02" appears as "02  " (4 characters) and code "0102" with four trailing blanks
    // (8).
    std::vector<std::string> out;
    for (const ZVEHSERIES& s : list) {
        std::string line = s.description + "[" + s.id + "]:";
        for (const ZVEHSUBGROUP& g : s.subgroups) line += " " + g.description + "(" + g.fromCode + "-" + g.toCode + ")";
        out.push_back(line);
    }
    return out;
}

// Rows whose block is "allg" are the series, and their ZU_SERIE holds the id; other rows belong to
// the series named in their block. A block without such a series row, like 03, is left out. Under
// the plain BLOCK_SERI key the "allg" rows tie, so Schalter (02) comes before Leitungen (01), as
// written. The two-field key orders series by their id instead.
TEST(ZvehGroupScan, ListsFollowTheIndex) {
    struct Case {
        const char* what;
        std::string key;
        std::vector<ZvehGroupRow> rows;
        std::vector<std::string> expected;
    } cases[] = {
        {"no series rows give an empty list", "BLOCK_SERI", {{"01", "Leitungen", "", "01.01001", "01.01999"}}, {}},
        {"an empty table gives an empty list", "BLOCK_SERI", {}, {}},
        {"a series without subgroup rows keeps only its header",
         "BLOCK_SERI",
         {{"allg", "Schalter", "02", "", ""},
          {"allg", "Leitungen", "01", "", ""},
          {"01", "Mantelleitung", "", "01.01001", "01.01999"}},
         {"Schalter[02  ]:", "Leitungen[01  ]: Mantelleitung(01.01001-01.01999)"}},
        {"rows of equal key come in record order",
         "BLOCK_SERI",
         {{"01", "Zweite", "", "01.02001", "01.02999"},
          {"allg", "Leitungen", "01", "", ""},
          {"03", "Fremd", "", "03.01001", "03.01999"},
          {"01", "Erste", "", "01.01001", "01.01999"}},
         {"Leitungen[01  ]: Zweite(01.02001-01.02999) Erste(01.01001-01.01999)"}},
        {"material groups through their two-field index",
         "BLOCK_SERI + ZU_SERIE",
         {{"02", "Rohre", "", "0201", "0201"},
          {"allg", "Kabel", "01", "", ""},
          {"allg", "Rohre", "02", "", ""},
          {"01", "Erdkabel", "", "0102", "0102"},
          {"01", "Mantel", "", "0101", "0101"}},
         {"Kabel[01  ]: Erdkabel(0102    -0102    ) Mantel(0101    -0101    )",
          "Rohre[02  ]: Rohre(0201    -0201    )"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps tables and indexes apart. It is declared before `db`,
        // so the table object is destroyed first.
        testsupport::TempFolder dir("zvehscan");
        app::OXDBSERVERPTR db = zvehGroupTable(dir, "MSP_ZVEH", c.rows, c.key);
        ASSERT_NE(db, nullptr);
        // The list starts with an old entry, so each case also proves that the scan replaces the
        // contents and does not append to them.
        ZVEHGROUPLIST list{{"stale", "99", {}}};
        EXPECT_TRUE(SCANMSP_ZVEH(list, *db));
        EXPECT_EQ(zvehListLines(list), c.expected);
    }
}

}  // namespace
