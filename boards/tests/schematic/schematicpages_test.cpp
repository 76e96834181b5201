// Field placement of the schematic, its page breaks and page links, and the
// stored line order of the distribution points with its sort model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "boards/schematic/oxdiagpages.h"
#include "boards/tests/schematic_fixture.h"
#include "testsupport/testsupport.h"

namespace schematic_test {
namespace {

using tamo::objects::OXI;

// Cargo 2 holds the software address, from which a distribution point's frame takes its name in
// these tests: "UV1" for the root. Without one the slot is left untouched.
sch::OXDIAGOBJECTPTR pageObj(const std::string& handle, const std::string& swAddress = {}) {
    auto o = std::make_shared<sch::OXDIAGOBJECT>();
    o->READFROMOBJECTDATA(objectMemo(handle, "00201010001"), "DWG1");
    if (!swAddress.empty()) o->setCargo(2, swAddress);
    return o;
}

sch::OXDIAGCABLEPTR pageCable(const std::string& knr) { return std::make_shared<sch::OXDIAGCABLE>(knr, "NYM"); }

// An object with `width` one-object sub-lines stacked on it (a sub-diagram that wide).
sch::OXDIAGOBJECTPTR pageWideObj(const std::string& handle, int width) {
    // Each sub-line has its own cable and one object whose handle is the parent's plus "s" and a
    // number, so "B1" with width 3 carries B1s1 to B1s3.
    auto o = pageObj(handle);
    for (int i = 1; i <= width; ++i)
        o->ADDCONNECTION(pageCable("S" + std::to_string(i)), pageObj(handle + "s" + std::to_string(i)));
    return o;
}

// A line of the point; cable i reaches object i and is named "K<number>.<i>".
sch::OXDIAGLINEPTR pageLine(sch::OXDIAGUV& uv, int number, const std::vector<sch::OXDIAGOBJECTPTR>& chain,
                            const std::string& oz = {}, const std::string& level2 = {}) {
    // The line is tied to the point by handle and then added to it. The caller gets the same
    // object the point holds, so flags set on the result afterwards still reach the placement.
    auto line = std::make_shared<sch::OXDIAGLINE>(number, "L" + std::to_string(number), "Text" + std::to_string(number),
                                                  uv._XCHANDLE);
    // Number 1 gets the OZ "01" unless the caller gives one; the line-order tests recognise lines
    // by it.
    line->_XCOZ = oz.empty() ? "0" + std::to_string(number) : oz;
    line->_XCLEVEL2 = level2;
    for (const auto& o : chain) {
        line->_XACABLES.push_back(
            pageCable("K" + std::to_string(number) + "." + std::to_string(line->_XACABLES.size() + 1)));
        line->_XAOBJECTS.push_back(o);
    }
    uv.ADDLINE(line);
    return line;
}

// Returns a reference to the point that `uvs` holds. It goes stale when that list is replaced, so
// tests that build a new list have to call this again.
sch::OXDIAGUV& pageUv(sch::OXDIAGUVS& uvs, const sch::OXDIAGOBJECTPTR& o, int level) {
    EXPECT_TRUE(uvs.ADDUV(o->GETUNIQUEHANDLE(), o));
    auto uv = uvs.GETUV(o->GETUNIQUEHANDLE());
    uv->_XILEVEL = level;
    return *uv;
}

// Joins the logged errors as "message@handle;message". The handle part appears for an entry that
// names exactly one object; a missing count reads as 0 and gives an empty text.
std::string pageLogEntries(const std::string& file) {
    tamo::app::OYINIFILE ini(file);
    std::string out;
    const int n = ini.GETINTVALUE("Errors", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string p = "Error_" + std::to_string(i) + "_";
        out += (i > 1 ? ";" : "") + ini.GETSTRINGVALUE("Errors", p + "Msg");
        if (ini.GETSTRINGVALUE("Errors", p + "Objects") == "1")
            out += "@" + ini.GETSTRINGVALUE("Errors", p + "Object_1_HANDLE");
    }
    return out;
}

// Keeps the order of the list instead of sorting it, so breaks that fall, such as "{5,4}", stay
// visible in the comparison.
std::string pageSkips(const sch::OXDIAG& g) {
    std::string out;
    for (int s : g._XASKIPLINES) out += (out.empty() ? "" : ",") + std::to_string(s);
    return "{" + out + "}";
}

// A generator with the root point "UV1" (software address) at level 1.
class SchematicPages : public SchematicEnv {
protected:
    // The log and the point list are created here because the tests call the placement and page
    // steps directly. `root` is a plain pointer into the generator's point list: a test that
    // replaces the generator or the list must set it again.
    void SetUp() override {
        SchematicEnv::SetUp();
        g = generator();
        g->log = std::make_unique<sch::OXDIAGLOG>(true);
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
        rootObj = pageObj("R1", "UV1");
        root = &pageUv(*g->uvs, rootObj, 1);
    }
    // Places with the root point as schematic root.
    bool place(int limit, const sch::OXDIAGOBJECTPTR& chosen = nullptr) {
        // `limit` is the number of columns for objects before a line wraps: with 3, five objects
        // take two rows. The tests pass 0 where a line is to stay on one row.
        return g->PREPAREGEN(10, chosen ? chosen : rootObj, limit);
    }
    std::shared_ptr<sch::OXDIAGFIELD> at(int row, int col) const { return g->fieldAt(row, col); }
    // Gives "-" both for a place without a cell and for a cell without an object; a test that must
    // tell them apart looks at the cell itself.
    std::string symAt(int row, int col) const {
        const auto f = at(row, col);
        return f && f->_XOSYM ? f->_XOSYM->GETPROPVALUE(OXI::KPROPCADHANDLE) : std::string("-");
    }

    std::unique_ptr<sch::OXDIAG> g;
    sch::OXDIAGOBJECTPTR rootObj;
    sch::OXDIAGUV* root = nullptr;
};

// ---- placement after placement

// A second placement takes the cells of the first again: each cell shows
// what the second placement put there, whether the object and cable are the
// ones it showed before, others, or none.
TEST_F(SchematicPages, ASecondPlacementShowsItsOwnObjectsAndCables) {
    auto a = pageObj("A"), bb = pageObj("B"), c = pageObj("C");
    // The reference outlives the returned pointer because the root point holds the line. The steps
    // below change this one line and place it again.
    auto& line = *pageLine(*root, 1, {a, bb, c});
    // Column 1 belongs to the point, so the objects start in column 2. Each is shown with the
    // cable that reaches it, or "-" where there is none.
    auto shown = [&] {
        std::string out;
        for (int col = 2; col <= 4; ++col) {
            const auto f = at(1, col);
            out += symAt(1, col) + ":" + (f && f->_XOCABLE ? f->_XOCABLE->_XCKNR : std::string("-")) + " ";
        }
        return out;
    };
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    const std::string first = shown();
    EXPECT_EQ(first, "A:K1.1 B:K1.2 C:K1.3 ");
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(shown(), first);
    // The same cells, the objects turned round and the second cable replaced.
    std::swap(line._XAOBJECTS[0], line._XAOBJECTS[2]);
    line._XACABLES[1] = pageCable("N2");
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(shown(), "C:K1.1 B:N2 A:K1.3 ");
    // The last object without a cable of its own.
    line._XACABLES.pop_back();
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(shown(), "C:K1.1 B:N2 A:- ");
    // A cell taken again that shows nothing keeps nothing of the object shown before.
    line._XAOBJECTS.pop_back();
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(shown(), "C:K1.1 B:N2 -:- ");
    // Just the local pointer may be left: A is no longer in the line, and a cell that kept it from
    // an earlier placement would raise the count.
    EXPECT_EQ(a.use_count(), 1);
}

// The line order a placement leaves is its own: a sort line or a whole line
// order someone holds (the line-order dialog) stays as it was when the lines
// are placed again in another order.
TEST_F(SchematicPages, ALineOrderHeldStaysAsTheNextPlacementFoundIt) {
    pageLine(*root, 1, {pageObj("A")});
    pageLine(*root, 2, {pageObj("B")});
    auto order = [](const sch::OXDIAGSORT& sort) {
        std::string out;
        for (const auto& l : sort.lines) out += l->_XCOZ + "@" + std::to_string(l->_XIROW) + " ";
        return out;
    };
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    const std::string first = order(*g->_XOSORT);
    EXPECT_EQ(first, "01@1 02@2 ");
    // A copy of the shared pointer keeps the sort line alive. Its row must still read 1 after the
    // next placement gives the same line row 2, so a placement has to make new sort lines.
    const auto heldLine = g->_XOSORT->lines.front();
    std::swap(root->_XALINES[0], root->_XALINES[1]);
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(order(*g->_XOSORT), "02@1 01@2 ");
    EXPECT_EQ(heldLine->_XCOZ + "@" + std::to_string(heldLine->_XIROW), "01@1");
    EXPECT_NE(heldLine, g->_XOSORT->lines.front());
    // Now the whole order is held. The next placement has to put a new order in its place;
    // refilling the present one would change the text compared at the end.
    const auto heldOrder = g->_XOSORT;
    std::swap(root->_XALINES[0], root->_XALINES[1]);
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(order(*g->_XOSORT), first);
    EXPECT_EQ(order(*heldOrder), "02@1 01@2 ");
}

// ---- page breaks and page queries

TEST_F(SchematicPages, PageBreakCases) {
    // Each case sets the generator's fields by hand and runs the page break step without a
    // placement. `rows` holds pairs of an entry's row and its height; in the cases without wiring
    // each height is 1.
    struct PageCase {
        const char* name;
        bool wiring;
        int maxRows;
        int matrixRows;
        std::vector<std::pair<int, int>> rows;
        bool ok;
        std::string skips;
        // Each break adds one separator row, so this is the matrix height plus the number of
        // breaks: 51 rows and two breaks give 53.
        int rowsAfter;
        // {row, page, row on page}
        std::vector<std::tuple<int, int, int>> pages;
    };
    // In the wiring case the breaks 1 and 2 put separators on rows 1 and 3, so row 2 is the first
    // of page 2 and row 4 the first of page 3. The two failing cases have no entry close enough to
    // break after: none before row 45, and a distance of 39 from row 1 to row 40 where at most 29
    // is allowed.
    const std::vector<PageCase> cases = {
        {"no break", false, 40, 10, {{1, 1}, {10, 1}}, true, "{}", 10, {{1, 1, 1}, {10, 1, 10}}},
        // Entry 30 ends page 1 and the next lies beyond it: both checks give 31, once kept.
        {"break at 31",
         false,
         30,
         40,
         {{30, 1}, {31, 1}, {40, 1}},
         true,
         "{31}",
         41,
         {{30, 1, 30}, {31, 1, 31}, {32, 2, 1}, {41, 2, 10}}},
        {"no rows per page", false, 0, 50, {{1, 1}, {50, 1}}, true, "{}", 50, {{50, 1, 50}}},
        {"wiring, one entry higher than a page",
         true,
         40,
         51,
         {{1, 50}, {51, 10}},
         true,
         "{1,2}",
         53,
         {{1, 1, 1}, {2, 2, 1}, {4, 3, 1}, {53, 3, 50}}},
        {"first entry beyond page 1", false, 30, 45, {{45, 1}}, false, "{}", 45, {}},
        {"gap wider than a page", false, 30, 40, {{1, 1}, {40, 1}}, false, "{}", 40, {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        g->_XLWIRING = c.wiring;
        g->_XIMAXROWS = c.maxRows;
        // The generator is shared by the cases, so the matrix is emptied to the wanted height and
        // the message cleared; a successful case expects an empty message.
        g->fieldMatrix.assign(c.matrixRows, {});
        g->rowList = c.rows;
        g->_XCERRMSG.clear();
        EXPECT_EQ(g->pageBreakStep(), c.ok);
        EXPECT_EQ(pageSkips(*g), c.skips);
        EXPECT_EQ(g->GETMINROWS(), c.rowsAfter);
        EXPECT_EQ(g->_XCERRMSG, c.ok ? "" : "Gewählte Blattgrösse nicht ausreichend.");
        for (const auto& [row, page, onPage] : c.pages) {
            EXPECT_EQ(g->GETPAGE(row), page) << row;
            EXPECT_EQ(g->GETPAGE(row, true), onPage) << row;
        }
    }
    // One entry for each of the two failing cases. Neither has an object attached, so no "@" part
    // follows.
    EXPECT_EQ(pageLogEntries(logFile()),
              "Gewählte Blattgrösse nicht ausreichend.;Gewählte Blattgrösse nicht ausreichend.");
}

TEST_F(SchematicPages, SeparatorRowAndCellReferences) {
    g->_XIMAXROWS = 30;
    g->fieldMatrix.assign(40, {});
    g->rowList = {{30, 1}, {31, 1}};
    ASSERT_TRUE(g->pageBreakStep());
    // Answers with the number of the separator on that row, counted from 1, and 0 for an ordinary
    // row. The break at 31 puts the separator on row 31, so row 32 is row 1 of page 2.
    EXPECT_EQ(g->SLGETSKIPLINE(31), 1);
    EXPECT_EQ(g->SLGETSKIPLINE(30), 0);
    EXPECT_EQ(g->SLGETSKIPLINE(32), 0);
    EXPECT_EQ(g->GETQUADRANTPAGE(32), "2");
    EXPECT_EQ(g->GETQUADRANTY(32), "1");
    EXPECT_EQ(g->GETQUADRANTPAGE(0), "?");
    EXPECT_EQ(g->GETQUADRANTY(0), "?");
    EXPECT_EQ(g->GETQUADRANTX(0), "?");
    EXPECT_EQ(g->GETQUADRANTX(1), "A");
    EXPECT_EQ(g->GETQUADRANTX(26), "Z");
    // Columns are counted on by character code without a second letter, so the column after "Z"
    // gives "[", the next character.
    EXPECT_EQ(g->GETQUADRANTX(27), "[");
    // Turns a row as it was before the separators went in into its row afterwards: 30 lies above
    // the break and stays, 31 moves to 32.
    EXPECT_EQ(g->TRANSFORMLINEVAL(30), 30);
    EXPECT_EQ(g->TRANSFORMLINEVAL(31), 32);
    // The first row of a page is given as the number of rows before it. Page 1 has 31 rows because
    // its closing separator counts with it; the remaining 10 of the 41 belong to page 2.
    EXPECT_EQ(g->GETFIRSTPAGELINE(1), 0);
    EXPECT_EQ(g->GETFIRSTPAGELINE(2), 31);
    EXPECT_EQ(g->GETPAGELINES(1), 31);
    EXPECT_EQ(g->GETPAGELINES(2), 41 - 31);
}

// The page index answers as the scan of the break list for every row: rows
// before the first separator, on one, between and after the last, for lists
// in row order and for the odd ones (a break before row 1, breaks whose
// separators fall on one row, a list out of order).
TEST_F(SchematicPages, PageIndexAnswersAsTheScanOfTheBreakList) {
    // Break i of the list, counted from 0, has its separator on row break + i, because the
    // separators before it have already pushed it down. The expected rows below follow from that.
    struct IndexCase {
        const char* name;
        std::vector<int> breaks;
        std::vector<std::tuple<int, int, int, int>> rows;  // row, page, row on page, separator
    };
    std::vector<int> many;
    // Gives 299 breaks at 61, 121 and so on. The separators fall on 61, 122, up to 61 * 299 =
    // 18239, so row 20000 is on page 300 as its row 20000 - 18239 = 1761.
    for (int p = 1; p < 300; ++p) many.push_back(60 * p + 1);
    // For {5, 4} both separators fall on row 5: the first one is reported, and row 6 is already on
    // page 3. For {50, 20, 70} they fall on 50, 21 and 72; row 51 is past two of them, thus on
    // page 3, but its row is counted from the one later in the list: 51 - 21 = 30.
    const std::vector<IndexCase> cases = {
        {"no breaks", {}, {{1, 1, 1, 0}, {500, 1, 500, 0}}},
        {"one break", {31}, {{30, 1, 30, 0}, {31, 1, 31, 1}, {32, 2, 1, 0}, {40, 2, 9, 0}}},
        {"two breaks", {30, 60}, {{29, 1, 29, 0}, {30, 1, 30, 1}, {31, 2, 1, 0}, {61, 2, 31, 2}, {62, 3, 1, 0}}},
        {"many pages", many, {{61, 1, 61, 1}, {62, 2, 1, 0}, {122, 2, 61, 2}, {123, 3, 1, 0}, {20000, 300, 1761, 0}}},
        {"break before row 1", {0}, {{0, 1, 0, 1}, {1, 2, 1, 0}}},
        {"separators on one row", {5, 4}, {{5, 1, 5, 1}, {6, 3, 1, 0}}},
        {"out of order", {50, 20, 70}, {{21, 1, 21, 2}, {22, 2, 1, 0}, {50, 2, 29, 1}, {51, 3, 30, 0}, {73, 4, 1, 0}}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        g->_XASKIPLINES = c.breaks;
        // The index is built from the break list alone, while the generator answers from its own
        // list; both have to be given the same breaks.
        const sch::PageIndex pages(c.breaks);
        for (const auto& [row, page, onPage, separator] : c.rows) {
            EXPECT_EQ(pages.page(row), page) << row;
            EXPECT_EQ(pages.rowOnPage(row), onPage) << row;
            EXPECT_EQ(pages.separator(row), separator) << row;
        }
        // The list may be out of order, so its largest break is looked up. The 400 rows more take
        // the scan past the last separator even with 299 of them: up to row 18341, beyond 18239.
        const int last = c.breaks.empty() ? 10 : *std::max_element(c.breaks.begin(), c.breaks.end()) + 400;
        // Starts at -1 so that rows which do not exist, below 1, are answered alike too.
        for (int row = -1; row <= last; ++row) {
            ASSERT_EQ(pages.page(row), g->GETPAGE(row)) << row;
            ASSERT_EQ(pages.rowOnPage(row), g->GETPAGE(row, true)) << row;
            ASSERT_EQ(pages.separator(row), g->SLGETSKIPLINE(row)) << row;
        }
    }
}

// The page breaks as one reads the rule: for each page, from the first entry
// of the row list on, the break after an entry ending on the page's last row
// and the break after the last entry before one that lies past it.
std::vector<int> plainBreaks(const std::vector<std::pair<int, int>>& rows, int maxRows, bool& ok) {
    // Serves as the yardstick for pageBreakStep: it walks the whole row list anew for each page
    // and reads the rows without the heights, so it holds for diagrams without wiring. With `ok`
    // false the result is empty.
    std::vector<int> out;
    ok = true;
    // `last` is the page's last row, counted in rows before any separator goes in. A page size of
    // 0 skips the loop and gives no breaks.
    for (int last = maxRows; last > 0;) {
        bool found = false;
        for (std::size_t u = 0; u < rows.size(); ++u) {
            // An entry on the last row needs a break if some later entry lies past the page; with
            // nothing following, the page is simply full.
            if (rows[u].first == last && !found)
                for (std::size_t v = u; v < rows.size(); ++v)
                    if (rows[v].first > last) {
                        out.push_back(last + 1);
                        found = true;
                        break;
                    }
            if (rows[u].first > last) {
                // No break is possible when the entry past the page is the first of the list, or
                // when it lies more than maxRows - 1 rows below the one before. With 30 rows a
                // distance from 10 to 39 is still allowed: the break at 11 starts a page that ends
                // at row 40.
                if (u == 0 || rows[u].first - rows[u - 1].first > maxRows - 1) {
                    ok = false;
                    return {};
                }
                // The break goes right behind the entry before. If that entry ended on the last
                // row, the check above has already added the same number, and the list holds it
                // twice for now.
                out.push_back(rows[u - 1].first + 1);
                found = true;
                break;
            }
        }
        if (!found) break;
        // The break is the first row of the next page, so the page ends at break - 1 + maxRows:
        // after a break at 31 with 30 rows it ends at 60.
        last = out.back() - 1 + maxRows;
    }
    // Neighbouring equal breaks are merged, 31 and 31 into one 31. The walk runs backwards and the
    // result is turned round again, so the order of the breaks, falling ones included, stays as
    // found.
    std::vector<int> kept;
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        if (kept.empty() || kept.back() != *it) kept.push_back(*it);
    return {kept.rbegin(), kept.rend()};
}

// Row lists as placement makes them: rising in steps of one to three, with
// split groups that start again from row 1, on pages of 3 to 40 rows.
TEST_F(SchematicPages, PageBreaksOfManyPagesMatchTheRule) {
    // The fixed seed makes each run see the same 300 lists, so a failing round can be repeated by
    // its number.
    std::uint32_t seed = 7;
    auto next = [&](int bound) {
        // Unsigned arithmetic wraps around by definition, where a signed overflow would be
        // undefined. The upper 16 bits are used because the low bits of such a generator repeat
        // quickly.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(bound));
    };
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::pair<int, int>> rows;
        int row = 1;
        int highest = 1;
        const int entries = 1 + next(400);
        for (int e = 0; e < entries; ++e) {
            // About one entry in fifty starts again at a row from 1 up to the present one, which
            // is how falling rows get into the list.
            if (next(50) == 0) row = 1 + next(row);
            // The step is 0 to 3, so neighbouring entries can also share a row.
            row += next(4);
            // The last entry need not be the lowest one after a restart, so the greatest row is
            // kept for the size of the matrix.
            highest = std::max(highest, row);
            rows.emplace_back(row, 1 + next(3));
        }
        const int maxRows = 3 + next(38);
        bool ok = true;
        const std::vector<int> expected = plainBreaks(rows, maxRows, ok);
        // Heights from 1 to 3 are in the list, but plainBreaks does not read them; with wiring off
        // the step must ignore them as well.
        g->_XLWIRING = false;
        g->_XIMAXROWS = maxRows;
        g->fieldMatrix.assign(static_cast<std::size_t>(highest), {});
        g->rowList = rows;
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(g->pageBreakStep(), ok);
        if (!ok) ++failures;
        // This holds for the failing rounds too: both sides then have an empty list.
        ASSERT_EQ(g->_XASKIPLINES, expected);
        // Every break lies within the matrix or just below it: one row more each.
        EXPECT_EQ(g->GETMINROWS(), highest + static_cast<int>(expected.size()));
    }
    // Both outcomes were met.
    EXPECT_GT(failures, 0);
    EXPECT_LT(failures, 300);
}

// Cells keep their content and move down by the separator rows above them.
TEST_F(SchematicPages, SeparatorRowsMoveTheCellsBelowThem) {
    // Each row carries a label of its own before the step, so the test can follow where it went,
    // not just count the rows.
    struct SeparatorCase {
        const char* name;
        bool wiring;
        int maxRows;
        int matrixRows;
        std::vector<std::pair<int, int>> rows;
        std::string skips;
        // {row before, row after}
        std::vector<std::pair<int, int>> moves;
        int rowsAfter;
    };
    // In "three pages" the entry on row 4 gives the break 5. That page would end at 8, the entry
    // on 9 lies past it, and the one before is on 7, so the next break is 8. The separators take
    // rows 5 and 9: row 5 moves to 6, row 8 to 10 and row 10 to 12.
    const std::vector<SeparatorCase> cases = {
        {"three pages",
         false,
         4,
         10,
         {{2, 1}, {4, 1}, {5, 1}, {7, 1}, {9, 1}, {10, 1}},
         "{5,8}",
         {{1, 1}, {4, 4}, {5, 6}, {7, 8}, {8, 10}, {10, 12}},
         12},
        {"breaks past the last row", true, 2, 3, {{1, 2}, {2, 2}, {3, 2}}, "{2,3}", {{1, 1}, {2, 3}, {3, 5}}, 5},
        {"a row without entry is no higher than nothing",
         true,
         2,
         4,
         {{1, 1}, {3, 2}, {3, 9}, {4, 1}},
         "{3,4}",
         {{2, 2}, {3, 4}, {4, 6}},
         6},
    };
    for (const SeparatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        g->_XLWIRING = c.wiring;
        g->_XIMAXROWS = c.maxRows;
        g->fieldMatrix.assign(c.matrixRows, {});
        for (int r = 1; r <= c.matrixRows; ++r) g->INSERTFIELD(r, 2)->_XCLINE = "R" + std::to_string(r);
        g->rowList = c.rows;
        ASSERT_TRUE(g->pageBreakStep());
        EXPECT_EQ(pageSkips(*g), c.skips);
        EXPECT_EQ(g->GETMINROWS(), c.rowsAfter);
        for (const auto& [before, after] : c.moves) {
            const auto f = at(after, 2);
            ASSERT_TRUE(f) << before;
            EXPECT_EQ(f->_XCLINE, "R" + std::to_string(before));
        }
        for (int s = 0; s < static_cast<int>(g->_XASKIPLINES.size()); ++s) {
            // The s separators before it have moved this one down by s rows. The matrix counts
            // from 0, hence the - 1 on access, and a separator row must hold no cells at all.
            const int separator = g->_XASKIPLINES[s] + s;
            ASSERT_LE(separator, g->GETMINROWS());
            EXPECT_TRUE(g->fieldMatrix[separator - 1].empty()) << separator;
        }
    }
}

// A split group starting again below the page's last row gives breaks that
// fall: each is inserted in turn, from the last to the first.
TEST_F(SchematicPages, SeparatorRowsOfFallingBreaks) {
    g->_XIMAXROWS = 4;
    g->fieldMatrix.assign(6, {});
    for (int r = 1; r <= 6; ++r) g->INSERTFIELD(r, 1)->_XCLINE = std::to_string(r);
    // With four rows per page, the entry on 4 ends the page and 6 lies beyond it, which gives 5;
    // then 6 is past the page and the entry before it is on 3, which gives 4.
    g->rowList = {{4, 1}, {3, 1}, {6, 1}};
    ASSERT_TRUE(g->pageBreakStep());
    EXPECT_EQ(pageSkips(*g), "{5,4}");
    std::string layout;
    for (int r = 1; r <= g->GETMINROWS(); ++r) layout += at(r, 1) ? at(r, 1)->_XCLINE : "-";
    // Going from the last break to the first, an empty row goes in before row 4 and then one
    // before row 5, which leaves both together. The other way round the result would be
    // "123-4-56".
    EXPECT_EQ(layout, "123--456");
}

// A placement after a larger one leaves nothing of it behind: the cells and
// rows taken again come back empty.
TEST_F(SchematicPages, APlacementAfterALargerOneShowsOnlyItsOwnCells) {
    // Writes the matrix as text, starting with its row count: "." no cell, "|" the point's column,
    // "+" another cell without an object, "~" before a cable, "!" a cable without text, the line's
    // number in brackets and "/" after each row.
    auto layout = [&] {
        std::string out = std::to_string(g->GETMINROWS()) + ":";
        for (int r = 1; r <= g->GETMINROWS(); ++r) {
            for (int c = 1; c <= 8; ++c) {
                const auto f = at(r, c);
                if (!f) {
                    out += ".";
                    continue;
                }
                out += f->_XOSYM ? f->_XOSYM->GETPROPVALUE(OXI::KPROPCADHANDLE) : f->ISUV() ? "|" : "+";
                if (f->_XOCABLE) out += "~" + f->_XOCABLE->_XCKNR;
                if (f->_XLNOCABLETEXT) out += "!";
                if (!f->_XCLINE.empty()) out += "(" + f->_XCLINE + ")";
            }
            out += "/";
        }
        return out;
    };
    const auto only = pageLine(*root, 1, {pageObj("A1"), pageObj("A2"), pageObj("A3"), pageObj("A4")});
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    const std::string small = layout();
    // The larger placement puts other lines first, on the cells taken first:
    // a wide object's extra cells without cable text where A2 and A3 go.
    pageLine(*root, 2, {pageWideObj("B1", 3), pageObj("B2")});
    // A weak pointer watches C2 without keeping it alive, so at the end it tells whether a cell or
    // a line order of the generator still holds the object.
    const std::weak_ptr<sch::OXDIAGOBJECT> lastOfTheLargest =
        pageLine(*root, 3, {pageObj("C1"), pageObj("C2")})->_XAOBJECTS.back();
    // Moves the small line from the front to the end, so that the larger placement gives its first
    // cells to other objects.
    std::rotate(root->_XALINES.begin(), root->_XALINES.begin() + 1, root->_XALINES.end());
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_NE(layout(), small);
    // The point now has its first line alone again; the layout must match the small one in the row
    // count as well as in each cell.
    root->_XALINES = {only};
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(layout(), small);
    // Nor does the generator hold on to the objects of lines that are gone.
    EXPECT_TRUE(lastOfTheLargest.expired());
}

// Cells that filled the store's first block exactly are cleared by the next
// placement without its reaching past them; cells taken again come clean.
TEST_F(SchematicPages, APlacementAfterOneFillingAWholeBlockOfCells) {
    // 16 rows of 16 cells make 256, each marked, so a leftover can be told from a fresh cell.
    for (int r = 1; r <= 16; ++r)
        for (int c = 1; c <= 16; ++c) g->INSERTFIELD(r, c)->_XCLINE = "old";
    g->PREPAREGENOLD();
    g->PREPAREGENOLD();
    // Another 256 cells are asked for at rows not used before. Each must come back with an empty
    // line number, whether its storage is new or was used for a marked cell.
    for (int r = 101; r <= 116; ++r)
        for (int c = 1; c <= 16; ++c) EXPECT_EQ(g->INSERTFIELD(r, c)->_XCLINE, "") << r << " " << c;
}

// The cells of a placement stay valid while someone holds them, across
// later placements; a ring's loop back does not keep the matrix alive.
TEST_F(SchematicPages, HeldCellsOutliveTheNextPlacement) {
    g->_XLWIRING = true;
    g->_XIMAXROWS = 40;
    // The ring ends at the root object itself. The cell of O2, the last object before it, in
    // column 3 gets the link back to the first cell.
    auto ring = pageLine(*root, 1, {pageObj("O1"), pageObj("O2"), rootObj});
    ring->_XLLOOP = true;
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    // This shared pointer is what must keep the cell readable; the weak one beside it is there to
    // show at the end that it did.
    const auto held = at(1, 3);
    ASSERT_TRUE(held && held->_XOLOOPBACKFIELD);
    const std::weak_ptr<sch::OXDIAGFIELD> watch = held;
    // Two placements follow, so a cell storage that is used in turn would have come round to the
    // held cell again.
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_NE(at(1, 3), held);
    EXPECT_TRUE(held->_XLLOOPBACK);
    // The link back still leads to O1, the partner in the held cell's own matrix, while the new
    // cell links to the new matrix.
    EXPECT_EQ(held->_XOLOOPBACKFIELD->_XOSYM->GETPROPVALUE(OXI::KPROPCADHANDLE), "O1");
    EXPECT_TRUE(at(1, 3)->_XLLOOPBACK);
    EXPECT_EQ(at(1, 3)->_XOLOOPBACKFIELD, at(1, 2));
    g.reset();
    // The generator gone, what is held still reads.
    EXPECT_EQ(held->_XOSYM->GETPROPVALUE(OXI::KPROPCADHANDLE), "O2");
    // The counterpart to the held cell: the second generator is destroyed when this lambda
    // returns, and its cell, watched weakly, must go with it.
    const std::weak_ptr<sch::OXDIAGFIELD> last = [&] {
        auto again = generator();
        again->fieldMatrix.assign(1, {});
        return std::weak_ptr<sch::OXDIAGFIELD>(again->INSERTFIELD(1, 1));
    }();
    EXPECT_TRUE(last.expired());
    EXPECT_FALSE(watch.expired());
}

// A ring's loop back points into its own matrix without holding it: with the
// generator gone, the cells of the ring and the objects they show go too.
TEST_F(SchematicPages, ARingsCellsGoWithTheGenerator) {
    g->_XLWIRING = true;
    g->_XIMAXROWS = 40;
    auto ring = pageLine(*root, 1, {pageObj("O1"), pageObj("O2"), rootObj});
    ring->_XLLOOP = true;
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    ASSERT_TRUE(at(1, 3) && at(1, 3)->_XOLOOPBACKFIELD);
    // The watched cell is the one with the link back. If that link owned its target, cells linked
    // in a circle could keep each other alive after the generator is gone.
    const std::weak_ptr<sch::OXDIAGFIELD> cell = at(1, 3);
    g.reset();
    EXPECT_TRUE(cell.expired());
}

// Row 1: point, A, B wrapping; row 2: separator; row 3: point, C coming down.
class SchematicPageLinks : public SchematicPages {
protected:
    // The rows as above from row `top` on, the rows above it empty.
    void build(bool vertGet, int top = 1) {
        // Row top + 1 stays without cells because it stands for the separator between the two
        // pages.
        g->fieldMatrix.assign(top + 2, {});
        g->INSERTFIELD(top, 1)->_XLUVFRAME = true;
        for (int c : {2, 3}) {
            const auto f = g->INSERTFIELD(top, c);
            f->_XOSYM = pageObj("A" + std::to_string(c));
            f->_XLLOOP = true;
        }
        // The last cell of the upper row carries the marks that say the line goes on below;
        // SLCALCPAGES is to replace them with a page link when the other half is on another page.
        g->fieldAt(top, 3)->_XLVERTLOOP = true;
        g->fieldAt(top, 3)->_XLSTARTLOOP = true;
        g->INSERTFIELD(top + 2, 1)->_XLUVFRAME = true;
        next = g->INSERTFIELD(top + 2, 2);
        next->_XOSYM = pageObj("C");
        next->_XOCABLE = pageCable("KC");
        // This mark says that the cell continues a line from above. Without it no link is made,
        // which the last of these tests relies on.
        next->_XLVERTGET = vertGet;
        g->_XASKIPLINES = {2};
    }
    std::shared_ptr<sch::OXDIAGFIELD> next;
};

// The link cell goes into column 4, right after the last one, and takes over the next cell's cable
// without its text. "2/A-1" is page 2, first column, row 1; "1/D-1" leads back to the link itself,
// D being column 4.
TEST_F(SchematicPageLinks, ALineWrappingOntoTheNextPageGetsLinksAtBothEnds) {
    build(true);
    EXPECT_TRUE(g->SLCALCPAGES());
    const auto link = at(1, 4);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->_XCPAGELINKTO, "2/A-1");
    EXPECT_TRUE(link->_XLNOCABLETEXT);
    EXPECT_EQ(link->_XOCABLE, next->_XOCABLE);
    EXPECT_EQ(link->_XIROW, 1);
    EXPECT_EQ(link->_XICOL, 4);
    EXPECT_EQ(next->_XCPAGELINKFROM, "1/D-1");
    // The loop marks have to go from the whole upper row, since they would draw a line down across
    // the page break.
    for (int c : {2, 3}) EXPECT_FALSE(at(1, c)->_XLLOOP) << c;
    EXPECT_FALSE(at(1, 3)->_XLVERTLOOP);
    EXPECT_FALSE(at(1, 3)->_XLSTARTLOOP);
}

// Row 2 is the first separator, row 5 the second: the wrap from page 2 onto page 3.
TEST_F(SchematicPageLinks, ALinkOnALaterPageNamesItsPageAndRowOnIt) {
    build(true, 4);
    // The second break is given as 4 but its separator is on row 5, one further down because of
    // the first. Row 4 is thus the second row of page 2 and row 6 the first of page 3.
    g->_XASKIPLINES = {2, 4};
    EXPECT_TRUE(g->SLCALCPAGES());
    const auto link = at(4, 4);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->_XCPAGELINKTO, "3/A-1");
    EXPECT_EQ(next->_XCPAGELINKFROM, "2/D-2");
    EXPECT_FALSE(at(1, 1));
}

// The row has room past its last cell (a cell there was emptied): the link
// takes the cell after the last one and the row grows no further.
TEST_F(SchematicPageLinks, TheLinkTakesTheCellAfterTheLastOneWhereTheRowHasRoom) {
    build(true);
    g->INSERTFIELD(1, 6);
    // Emptying the cell does not shorten the row: it keeps six places with the last three empty,
    // where the other tests have a row that ends right after column 3.
    g->fieldMatrix[0][5].reset();
    EXPECT_TRUE(g->SLCALCPAGES());
    ASSERT_EQ(g->fieldMatrix[0].size(), 6u);
    const auto link = at(1, 4);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->_XCPAGELINKTO, "2/A-1");
    EXPECT_EQ(link->_XIROW, 1);
    EXPECT_EQ(link->_XICOL, 4);
    EXPECT_FALSE(at(1, 5));
    EXPECT_FALSE(at(1, 6));
    EXPECT_EQ(next->_XCPAGELINKFROM, "1/D-1");
}

TEST_F(SchematicPageLinks, WithoutAContinuationMarkTheRowKeepsItsLoopMarks) {
    build(false);
    EXPECT_TRUE(g->SLCALCPAGES());
    EXPECT_FALSE(at(1, 4));
    EXPECT_TRUE(at(1, 3)->_XLVERTLOOP);
    EXPECT_TRUE(at(1, 2)->_XLLOOP);
    EXPECT_EQ(next->_XCPAGELINKFROM, "");
}

TEST_F(SchematicPages, StartAndStopCellsOfADataRow) {
    // Row 1 has a point frame followed by cells in columns 2 and 4, row 2 a frame alone, row 3 a
    // cell without a frame, and row 4 nothing.
    g->fieldMatrix.assign(4, {});
    g->INSERTFIELD(1, 1)->_XLUVFRAME = true;
    g->INSERTFIELD(1, 2);
    g->INSERTFIELD(1, 4);
    g->INSERTFIELD(2, 3)->_XLUVFRAME = true;  // point without a line cell
    g->INSERTFIELD(3, 2);                     // no point
    EXPECT_EQ(g->GETSTARTINDEXFROMDATAROW(1), 2);
    EXPECT_EQ(g->GETSTOPINDEXFROMDATAROW(1), 4);
    EXPECT_EQ(g->GETSTARTINDEXFROMDATAROW(2), -1);
    EXPECT_EQ(g->GETSTOPINDEXFROMDATAROW(2), -1);
    // The start needs a point frame with a cell after it, so row 3 has none. The stop is found
    // there all the same, in column 2. An empty row and a row past the matrix both give -1.
    EXPECT_EQ(g->GETSTARTINDEXFROMDATAROW(3), -1);
    EXPECT_EQ(g->GETSTOPINDEXFROMDATAROW(3), 2);
    EXPECT_EQ(g->GETSTARTINDEXFROMDATAROW(4), -1);
    EXPECT_EQ(g->GETSTOPINDEXFROMDATAROW(9), -1);
}

TEST_F(SchematicPages, SmallestPageWidth) {
    EXPECT_EQ(g->GETMINCOLS(), 0);
    g->INSERTFIELD(1, 3);  // 3 wide
    g->INSERTFIELD(2, 2);
    // The row is now six places long with the last one empty; it must not count, or the width
    // would be 6.
    g->fieldMatrix[1].resize(6);           // ends empty: does not count
    g->INSERTFIELD(4, 4)->_XLLOOP = true;  // ends in a loop field: 3
    EXPECT_EQ(g->GETMINCOLS(), 3);
    EXPECT_EQ(g->GETMINROWS(), 4);
    const auto f = g->INSERTFIELD(4, 4);
    EXPECT_EQ(f, g->fieldAt(4, 4));
    EXPECT_EQ(f->_XIROW, 4);
    EXPECT_EQ(f->_XICOL, 4);
}

// ---- field placement

TEST_F(SchematicPages, RoomObjectsTakeOnARow) {
    // The index is the widest point of the sub-diagram and the value the cells it needs, 1 + maxx
    // / 2 rounded down: 5 needs 3 cells and 6 needs 4. One cell less than needed gives 0 objects.
    const int widths[] = {1, 1, 2, 2, 3, 3, 4};
    for (int maxx = 0; maxx <= 6; ++maxx) {
        auto o = pageObj("W");
        o->_XSIMAXX = static_cast<std::int16_t>(maxx);
        const std::vector<sch::OXDIAGOBJECTPTR> one{o};
        EXPECT_EQ(sch::OXDIAG::GETSYMSONROW(widths[maxx] - 1, 1, 1, one), 0) << maxx;
        EXPECT_EQ(sch::OXDIAG::GETSYMSONROW(widths[maxx], 1, 1, one), 1) << maxx;
    }
    std::vector<sch::OXDIAGOBJECTPTR> three{pageObj("a"), pageObj("b"), pageObj("c")};
    EXPECT_EQ(sch::OXDIAG::GETSYMSONROW(2, 1, 1, three), 2);
    // The result is the number of the last object that fits, not how many were added: it is 3, the
    // number of objects in the list.
    EXPECT_EQ(sch::OXDIAG::GETSYMSONROW(9, 1, 2, three), 3);  // objects run out: all of them
}

// Three objects fill the first row and two go to the next. The last cell above is marked as
// leading down and the first cell below as coming from above, and the point's frame spans both
// rows.
TEST_F(SchematicPages, ALineOverTheColumnLimitWraps) {
    pageLine(*root, 1, {pageObj("O1"), pageObj("O2"), pageObj("O3"), pageObj("O4"), pageObj("O5")});
    ASSERT_TRUE(place(3)) << g->_XCERRMSG;
    EXPECT_EQ(symAt(1, 2) + symAt(1, 3) + symAt(1, 4), "O1O2O3");
    EXPECT_EQ(symAt(2, 2) + symAt(2, 3), "O4O5");
    EXPECT_EQ(at(1, 2)->_XIVERTCONNECT, 1);
    EXPECT_TRUE(at(1, 4)->_XLVERTLOOP);
    for (int c : {2, 3, 4}) EXPECT_TRUE(at(1, c)->_XLLOOP) << c;
    EXPECT_TRUE(at(2, 2)->_XLVERTGET);
    EXPECT_FALSE(at(2, 3)->_XLVERTGET);
    EXPECT_FALSE(at(2, 3)->_XLLOOP);
    EXPECT_EQ(at(1, 1)->_XCLINE, "L1");
    EXPECT_EQ(at(1, 1)->_XCLINETEXT, "Text1");
    EXPECT_TRUE(at(1, 1)->_XLUVFRAMESTART);
    EXPECT_EQ(at(1, 1)->_XCUVNAME, "UV1");
    EXPECT_TRUE(at(2, 1)->_XLUVFRAMEEND);
    EXPECT_EQ(root->_XCUVNAME, "UV1");
}

TEST_F(SchematicPages, AWideSubDiagramTakesExtraCells) {
    // A width of 4 takes 1 + 4 / 2 = 3 cells, columns 2 to 4, so N is pushed to column 5.
    pageLine(*root, 1, {pageWideObj("W", 4), pageObj("N")});
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(symAt(1, 2), "W");
    EXPECT_EQ(symAt(1, 5), "N");
    // The extra cells carry N's cable across the gap. Just the first of them writes the cable's
    // text, so it does not appear twice.
    for (int c : {3, 4}) {
        ASSERT_TRUE(at(1, c)) << c;
        EXPECT_EQ(at(1, c)->_XOCABLE->_XCKNR, "K1.2") << c;
        EXPECT_FALSE(at(1, c)->_XOSYM) << c;
    }
    EXPECT_FALSE(at(1, 3)->_XLNOCABLETEXT);
    EXPECT_TRUE(at(1, 4)->_XLNOCABLETEXT);
    EXPECT_EQ(at(1, 2)->_XOCABLE->_XCKNR, "K1.1");
}

// The first two lines share G1 and the third has G2, so the second group begins again in row 1
// with its point in column 4 and its object in column 5. Its frame still ends in row 2, level with
// the taller group.
TEST_F(SchematicPages, SplitGroupsStartAgainThreeColumnsRight) {
    g->_XISPLITUV = 2;
    pageLine(*root, 1, {pageObj("A")}, "0101", "G1");
    pageLine(*root, 2, {pageObj("B")}, "0102", "G1");
    pageLine(*root, 3, {pageObj("C")}, "0201", "G2");
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(symAt(1, 2) + symAt(2, 2) + symAt(1, 5), "ABC");
    EXPECT_EQ(root->_XADUPDRAW.size(), 2u);
    EXPECT_EQ(at(1, 1)->_XCUVNAME, "UV1 / G1");
    EXPECT_EQ(at(1, 4)->_XCUVNAME, "UV1 / G2");
    for (int c : {1, 4}) {
        EXPECT_TRUE(at(1, c)->_XLUVFRAMESTART) << c;
        EXPECT_TRUE(at(2, c)->_XLUVFRAMEEND) << c;
    }
    EXPECT_EQ(at(1, 4)->_XCLINE, "L3");
}

TEST_F(SchematicPages, TwoLinesIntoOneSubPointGiveTwoConnectionRows) {
    auto subObj = pageObj("U2", "UV2");
    auto l1 = pageLine(*root, 1, {pageObj("P1"), subObj});
    auto l2 = pageLine(*root, 2, {subObj});
    pageLine(*root, 3, {pageObj("X")});
    // Both lines are marked as leading into the sub-point, so they are not drawn as rows of the
    // root point. They show up as two connection rows from row 4 on, where the sub-point starts.
    l1->_XLUVCONNECTION = true;
    l2->_XLUVCONNECTION = true;
    auto& sub = pageUv(*g->uvs, subObj, 3);
    pageLine(sub, 4, {pageObj("Y")});
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(sub._XIMINROW, 4);
    EXPECT_EQ(symAt(4, 4), "Y");
    for (int row : {4, 5}) {
        ASSERT_TRUE(at(row, 1)) << row;
        EXPECT_TRUE(at(row, 1)->_XLUVCONNECTION) << row;
        ASSERT_TRUE(at(row, 2)) << row;
        EXPECT_FALSE(at(row, 2)->_XOSYM) << row;
    }
    EXPECT_EQ(at(4, 1)->_XCLINE, "L1");
    EXPECT_EQ(at(5, 1)->_XCLINE, "L2");
    // A connection row shows the line's first cable, K1.1, and no object: P1, which lies between
    // the two points, is left out.
    EXPECT_EQ(at(4, 2)->_XOCABLE->_XCKNR, "K1.1");
    EXPECT_TRUE(at(4, 3)->_XLUVFRAMESTART);
    EXPECT_EQ(at(4, 3)->_XCUVNAME, "UV2");
    ASSERT_TRUE(g->_XOSORT);
    EXPECT_EQ(g->_XOSORT->lines.size(), 2u);  // connection lines are not in the line order
}

TEST_F(SchematicPages, ASubDiagramObjectAsRootGivesOnlyItsOwnCells) {
    // The same object stands in both lines, first in one and second in the other. Chosen as root,
    // it gives one cell for each line it is in.
    auto target = pageWideObj("T", 1);
    target->setCargo(2, "SUB");
    pageLine(*root, 1, {target, pageObj("Y1")});
    pageLine(*root, 2, {pageObj("Z1"), target});
    // A value no placement would give here. It must still be there afterwards: for a root of this
    // kind the page breaks are not worked out again.
    g->_XASKIPLINES = {99};
    ASSERT_TRUE(place(0, target));
    EXPECT_FALSE(g->selectedIsRoot);
    EXPECT_EQ(pageSkips(*g), "{99}");
    int objectCells = 0;
    for (const auto& row : g->fieldMatrix)
        for (const auto& f : row) {
            if (!f) continue;
            EXPECT_FALSE(f->_XLUVFRAME);
            EXPECT_EQ(f->_XCLINE, "");
            if (f->_XOSYM) {
                ++objectCells;
                EXPECT_EQ(f->_XOSYM, target);
                // Wherever the object stood in its line, its cell is in column 2 and has no cable,
                // since the line before it is not part of this diagram.
                EXPECT_EQ(f->_XICOL, 2);
                EXPECT_FALSE(f->_XOCABLE);
            }
        }
    EXPECT_EQ(objectCells, 2);
}

TEST_F(SchematicPages, AOneObjectRingEndsItsLoopOnly) {
    // The ring's one object is the point itself. There is no second cell that could carry the
    // start mark, so the end mark stands alone.
    auto ring = pageLine(*root, 1, {rootObj});
    ring->_XLLOOP = true;
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    const auto f = at(1, 2);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->_XLENDLOOP);
    EXPECT_TRUE(f->_XLLOOP);
    EXPECT_FALSE(f->_XLSTARTLOOP);
}

TEST_F(SchematicPages, AWiringRingLineLoopsBackFromItsNextToLastObject) {
    g->_XLWIRING = true;
    g->_XIMAXROWS = 40;
    auto ring = pageLine(*root, 1, {pageObj("O1"), pageObj("O2"), rootObj});
    ring->_XLLOOP = true;
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    // The ring's closing cable K1.3 is shown from both ends: the cell of O2 has it as its loop
    // back cable with a link to the first cell, and the first cell has the same one as its return
    // cable.
    EXPECT_EQ(symAt(1, 2) + symAt(1, 3), "O1O2");
    const auto first = at(1, 2), loopBack = at(1, 3), last = at(1, 4);
    ASSERT_TRUE(first && loopBack && last);
    EXPECT_TRUE(first->_XLENDLOOP);
    EXPECT_TRUE(loopBack->_XLLOOPBACK);
    EXPECT_EQ(loopBack->_XOLOOPBACKCABLE->_XCKNR, "K1.3");
    EXPECT_EQ(loopBack->_XOLOOPBACKFIELD, first);
    EXPECT_TRUE(last->_XLSTARTLOOP);
    EXPECT_EQ(first->_XOCABLEBACK->_XCKNR, "K1.3");
    EXPECT_EQ(first->_XIROW, 1);  // two rows from here on: the recorded row stays
    EXPECT_EQ(at(1, 1)->_XOUVSYM, rootObj);
    EXPECT_TRUE(at(1, 1)->_XLUVFRAMESTART);
}

// In a wiring diagram the point after another starts below the rows the
// last line of the one before takes (two more for a ring's way back).
TEST_F(SchematicPages, AWiringPointStartsBelowTheLastLineOfThePointBefore) {
    // The next point starts on row 3 after a plain line and on row 5 after a ring, two rows more
    // with everything else alike.
    struct Case {
        const char* name;
        bool ring;
        int nextFirstRow;
    };
    for (const Case& c : {Case{"plain line", false, 3}, Case{"ring", true, 5}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new generator, so the log, the point list and the settings have
        // to be set again, and `root`, which pointed into the old list, along with them.
        g = generator();
        g->log = std::make_unique<sch::OXDIAGLOG>(true);
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
        g->_XLWIRING = true;
        g->_XIMAXROWS = 40;
        root = &pageUv(*g->uvs, rootObj, 1);
        auto subObj = pageObj("U2", "UV2");
        pageLine(*root, 1, {subObj})->_XLUVCONNECTION = true;
        auto last = pageLine(*root, 2, {pageObj("O1"), pageObj("O2"), pageObj("O3")});
        last->_XLLOOP = c.ring;
        auto& next = pageUv(*g->uvs, subObj, 2);
        pageLine(next, 3, {pageObj("P1")});
        ASSERT_TRUE(place(0)) << g->_XCERRMSG;
        // Makes sure that the line itself takes a single row; otherwise the two extra rows of the
        // ring could not be told from a taller line.
        ASSERT_EQ(last->GETROWS(true), 1);
        EXPECT_EQ(next._XIMINROW, c.nextFirstRow);
    }
}

TEST_F(SchematicPages, ObjectsThatDoNotFitAreLogged) {
    struct FitCase {
        const char* name;
        // A function instead of a ready list, so that the objects are made when the case runs and
        // no case shares them with another.
        std::function<std::vector<sch::OXDIAGOBJECTPTR>()> chain;
        int limit;
        std::string logged;
    };
    // In the second case F9 with its width of 6 needs 1 + 6 / 2 = 4 cells, more than the 2
    // allowed, so no wrapping could make room for it.
    const std::vector<FitCase> cases = {
        {"negative limit names the second object",
         [] {
             return std::vector{pageObj("F1"), pageObj("F2")};
         },
         -1, "Gewählte Blattgrösse nicht ausreichend.@F2"},
        {"a last object too wide names itself",
         [] {
             return std::vector{pageObj("F1"), pageWideObj("F9", 6)};
         },
         2, "Gewählte Blattgrösse nicht ausreichend.@F9"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log file is removed before a new log is created, so each case reads just its own
        // entries. The point list is new as well, which is why `root` is taken again.
        stdfs::remove(logFile());
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
        root = &pageUv(*g->uvs, rootObj, 1);
        pageLine(*root, 1, c.chain());
        g->log = std::make_unique<sch::OXDIAGLOG>(true);
        EXPECT_FALSE(place(c.limit));
        EXPECT_EQ(g->_XCERRMSG, "Gewählte Blattgrösse nicht ausreichend.");
        EXPECT_EQ(pageLogEntries(logFile()), c.logged);
    }
}

TEST_F(SchematicPages, FieldPlacementRecordsTheLineOrder) {
    auto l1 = pageLine(*root, 1, {pageObj("A")});
    auto l2 = pageLine(*root, 2, {pageObj("B")});
    // A number beginning with "ZK" makes the line order show "Zusatzkabel" instead of the line's
    // text, a detail line shows "Stich / Detail", and an ordinary line keeps "Text1".
    l2->_XCDESCR = "ZK2";
    auto l3 = pageLine(*root, 3, {pageObj("C")});
    l3->_XLDETAILLINE = true;
    ASSERT_TRUE(place(1000));
    ASSERT_TRUE(g->_XOSORT);
    ASSERT_EQ(g->_XOSORT->lines.size(), 3u);
    EXPECT_EQ(g->_XOSORT->uvs.size(), 1u);
    const auto& s = g->_XOSORT->lines;
    EXPECT_EQ(s[0]->_XCDESCR, "Text1");
    EXPECT_EQ(s[1]->_XCDESCR, "Zusatzkabel");
    EXPECT_EQ(s[2]->_XCDESCR, "Stich / Detail");
    EXPECT_EQ(s[1]->_XIROW, 2);
    EXPECT_EQ(s[1]->_XICOL, 1);
    EXPECT_EQ(s[1]->_XCLINE, "ZK2");
}

// A line numbered "T1..." or "T2..." shows its number without those two
// characters, as number and as text; the line order keeps the whole number.
TEST_F(SchematicPages, TerminalLinesShowTheirNumberWithoutThePrefix) {
    // The match is on the first two characters with upper and lower case kept apart: "T2X4"
    // becomes "X4", while "XT1" and "t1-3" stay. "T1" alone leaves nothing, so number and text are
    // both empty. Where nothing is cut off, the line's own text stays.
    const struct {
        const char* number;
        const char* line;
        const char* text;
    } cases[] = {{"T1-3", "-3", "-3"},    {"T2X4", "X4", "X4"},      {"T3-1", "T3-1", "Text1"},
                 {"XT1", "XT1", "Text1"}, {"t1-3", "t1-3", "Text1"}, {"T1", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // With the earlier lines gone, the one line of each case is placed in row 1, where it is
        // read.
        root->_XALINES.clear();
        pageLine(*root, 1, {pageObj("A")})->_XCDESCR = c.number;
        ASSERT_TRUE(place(1000)) << g->_XCERRMSG;
        ASSERT_TRUE(at(1, 1));
        EXPECT_EQ(at(1, 1)->_XCLINE, c.line);
        EXPECT_EQ(at(1, 1)->_XCLINETEXT, c.text);
        ASSERT_EQ(g->_XOSORT->lines.size(), 1u);
        EXPECT_EQ(g->_XOSORT->lines[0]->_XCLINE, c.number);
    }
}

// ---- stored line order

class SchematicLineOrder : public SchematicPages {
protected:
    // The lines have the OZs A, B and C. `lines` keeps them in this order, so a test can put the
    // point's list back after loading has rearranged it.
    void SetUp() override {
        SchematicPages::SetUp();
        for (int i = 0; i < 3; ++i)
            lines.push_back(
                pageLine(*root, i + 1, {pageObj(std::string(1, char('a' + i)))}, std::string(1, char('A' + i))));
    }
    // "+" marks a line that was matched with a stored entry, "-" one that was not: "C+A+B-" has B
    // after the two stored ones.
    std::string order() const {
        std::string out;
        for (const auto& l : root->_XALINES) out += l->_XCOZ + (l->_XLSORTCHECKED ? "+" : "-");
        return out;
    }
    // The tests pass "oxDiag_X" as prefix; together with the root object's handle it forms the
    // section, so each root has an order of its own.
    std::string section() const { return "oxDiag_X" + rootObj->GETUNIQUEHANDLE(); }
    std::string file() const { return proj + "/OXDIAGSORT.INI"; }
    // Writes the layout that loading reads: the number of lines, then one OZ for each, counted
    // from 1, under keys that begin with the point's handle.
    void store(const std::vector<std::string>& ozs) {
        tamo::app::OYINIFILE ini(file());
        ASSERT_TRUE(ini.PUTDATA(section(), root->_XCHANDLE + "_Lines", std::to_string(ozs.size())));
        for (std::size_t i = 0; i < ozs.size(); ++i)
            ASSERT_TRUE(ini.PUTDATA(section(), root->_XCHANDLE + "_Line_" + std::to_string(i + 1), ozs[i]));
    }
    // Keys of the file as Python's configparser reads them.
    std::vector<std::string> readBack() const { return readback::configparserLines(file()); }
    std::vector<sch::OXDIAGLINEPTR> lines;
};

TEST_F(SchematicLineOrder, LoadingAppliesTheStoredOrder) {
    struct LoadCase {
        const char* name;
        std::vector<std::string> stored;
        std::string expected;
    };
    // A stored entry counts by its position: Q names no line, so A stays in first place and C
    // still takes the second. Lines without an entry follow in their old order.
    const std::vector<LoadCase> cases = {
        {"C, A stored", {"C", "A"}, "C+A+B-"},
        {"first entry names no line", {"Q", "C"}, "A-C+B-"},
        {"nothing stored", {}, "A-B-C-"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        stdfs::remove(file());
        // The line objects are the same in each case and come with the marks of the case before.
        // The case without entries expects "-" on all three, so loading has to clear them.
        root->_XALINES = lines;
        store(c.stored);
        EXPECT_TRUE(g->LOADLINEORDER("oxDiag_X", rootObj));
        EXPECT_EQ(order(), c.expected);
    }
}

TEST_F(SchematicLineOrder, WithoutARootNothingIsReadOrWritten) {
    store({"C"});
    EXPECT_TRUE(g->LOADLINEORDER("oxDiag_X", nullptr));
    EXPECT_EQ(order(), "A-B-C-");
    // The file written above is removed first, so that finding it afterwards would mean that
    // saving had written one. Both calls report success although there is nothing to do.
    stdfs::remove(file());
    EXPECT_TRUE(g->SAVELINEORDER("oxDiag_X", nullptr));
    EXPECT_FALSE(stdfs::exists(file()));
}

TEST_F(SchematicLineOrder, SavingWritesEveryPointsLines) {
    store({"C", "A"});
    ASSERT_TRUE(g->LOADLINEORDER("oxDiag_X", rootObj));
    ASSERT_TRUE(g->SAVELINEORDER("oxDiag_X", rootObj));
    const std::string h = root->_XCHANDLE;
    // The count rises from the stored 2 to 3: saving writes the lines as they now stand, including
    // B, which had no entry in the file.
    EXPECT_EQ(readBack(), (std::vector<std::string>{"[" + section() + "]", h + "_Lines=3", h + "_Line_1=C",
                                                    h + "_Line_2=A", h + "_Line_3=B"}));
}

TEST_F(SchematicLineOrder, AFailedWriteIsReported) {
    // A directory under the file's name makes the write fail on any platform, without depending on
    // access rights.
    stdfs::create_directories(file());  // a folder where the file goes
    EXPECT_FALSE(g->SAVELINEORDER("oxDiag_X", rootObj));
}

TEST_F(SchematicLineOrder, SortModelOrders) {
    lines[0]->_XCOZ = "2";
    lines[1]->_XCOZ = "1";
    lines[2]->_XCOZ = "3";
    lines[0]->_XCTEXT = "b";
    lines[1]->_XCTEXT = "c";
    lines[2]->_XCTEXT = "a";
    sch::OXDIAGSORT model;
    auto uvPtr = g->uvs->GETUV(root->_XCHANDLE);
    for (int i = 0; i < 3; ++i) model.ADDLINE(std::make_shared<sch::OXDIAGSORTLINE>(uvPtr, lines[i], i + 1, 1));
    // The first line is added a second time with another row. It stays as an entry of its own, so
    // the OZ 2 appears twice below, while its point is listed once.
    model.ADDLINE(std::make_shared<sch::OXDIAGSORTLINE>(uvPtr, lines[0], 9, 1));
    EXPECT_EQ(model.uvs.size(), 1u);
    auto ozs = [&] {
        std::string out;
        for (const auto& l : model.lines) out += l->_XCOZ;
        return out;
    };
    model.SORTLINE();
    EXPECT_EQ(ozs(), "1223");
    model.SORTDESCR();
    // By text the order is a, b, b, c, and these belong to the OZs 3, 2, 2 and 1.
    EXPECT_EQ(ozs(), "3221");
    // Zone OZ and line OZ as one text ("Z13" before "Z91"); a line without zone by its OZ alone.
    model.lines[0]->_XCZONEOZ = "Z1";
    // After the sort by text, entry 0 has the OZ 3 and entry 3 the OZ 1, so the keys are "Z13" and
    // "Z91". The two lines without a zone have the key "2" and come first, since digits sort
    // before letters.
    model.lines[3]->_XCZONEOZ = "Z9";
    model.SORTZONE();
    EXPECT_EQ(ozs(), "2231");
}

// ---- placement of a model the analysis built from a run list

std::string placedBoard(const std::string& handle, int type, const std::string& name) {
    return objectMemo(handle, "00204010001", {{OXI::KPROPCMUV, name}, {OXI::KPROPUVTYPE, std::to_string(type)}});
}
std::string placedDevice(const std::string& handle) { return objectMemo(handle, "00201010001"); }

class SchematicPlacedRunList : public SchematicPages {
protected:
    // The four rows give a line of two devices, a line from the main board to the sub-board, and
    // the sub-board's own line. Afterwards `rootObj` is the analysed main board; `root` is not set
    // here, so the tests reach the points through the generator.
    void analyse() {
        const std::string main = placedBoard("1C0", 1, "UV-EG"), sub = placedBoard("1C1", 2, "UV-SUB");
        KlRow first{"UV-EG", "0101", "010101", main, placedDevice("1A0"), "0001", cableText("NYM-J", "3x1,5")};
        first.linedescr = "Licht";
        KlRow toSub{"UV-EG", "0102", "010102", main, sub, "0004", cableText("NYY-J", "5x10")};
        // This address names the sub-board in the diagram: its frame shows "SW-SUB" and not the
        // "UV-SUB" of the board itself.
        toSub.nachswadr = "SW-SUB";
        writeRunList(
            {first,
             {"UV-EG", "0101", "010101", placedDevice("1A0"), placedDevice("1A1"), "0002", cableText("NYM-J", "3x1,5")},
             toSub,
             {"UV-SUB", "0201", "020101", sub, placedDevice("1A4"), "0006", cableText("NYM-J", "5x2,5")}});
        ASSERT_TRUE(g->INITDATA());
        // The first point is taken as a start, then replaced by the one on level 1, so the result
        // does not depend on the order in which the analysis lists the points.
        rootObj = g->uvs->_XAUVS.front()->_XOOBJECT;
        for (const auto& uv : g->uvs->_XAUVS)
            if (uv->_XILEVEL == 1) rootObj = uv->_XOOBJECT;
    }
};

TEST_F(SchematicPlacedRunList, PointsLinesAndTheConnectionOnTheMatrix) {
    analyse();
    ASSERT_TRUE(place(0)) << g->_XCERRMSG;
    EXPECT_EQ(g->rootUv->_XCUVNAME, "UV-EG");
    EXPECT_EQ(symAt(1, 2) + " " + symAt(1, 3), "1A0 1A1");
    EXPECT_EQ(at(1, 1)->_XCUVNAME, "UV-EG");
    EXPECT_EQ(at(1, 2)->_XOCABLE->_XCKNR, "0001");
    const auto subUv = g->uvs->_XAUVS.back();
    EXPECT_EQ(subUv->_XILEVEL, 3);
    // The row comes from the placement, so the checks below follow the sub-point. Its level 3 puts
    // the frame in column 3 and the device in column 4; the connection with cable 0004 runs
    // through columns 1 and 2.
    const int subRow = subUv->_XIMINROW;
    EXPECT_EQ(subRow, 4);
    EXPECT_EQ(symAt(subRow, 4), "1A4");
    EXPECT_TRUE(at(subRow, 3)->_XLUVFRAMESTART);
    EXPECT_EQ(at(subRow, 3)->_XCUVNAME, "SW-SUB");
    ASSERT_TRUE(at(subRow, 1));
    EXPECT_TRUE(at(subRow, 1)->_XLUVCONNECTION);
    EXPECT_EQ(at(subRow, 2)->_XOCABLE->_XCKNR, "0004");
    // Three lines were analysed, but the one leading to the sub-board is a connection and does not
    // count in the line order. Both points are listed.
    EXPECT_EQ(g->_XOSORT->lines.size(), 2u);
    EXPECT_EQ(g->_XOSORT->uvs.size(), 2u);
    EXPECT_EQ(pageSkips(*g), "{}");
}

// The line order shows each line's zone: the first of its objects that has
// one, the same on a second placement of the analysis, and the changed zone
// once the changed drawing is analysed again.
TEST_F(SchematicPlacedRunList, TheLineOrderShowsTheZoneOfTheAnalysedDrawing) {
    auto zoned = [](const std::string& handle, const std::string& zone, const std::string& zoneOz) {
        return objectMemo(handle, "00201010001", {{OXI::KPROPREGION, zone}, {OXI::KPROPREGIONOZ, zoneOz}});
    };
    auto runList = [&](const std::string& zone, const std::string& zoneOz) {
        const std::string main = placedBoard("1C0", 1, "UV-EG"), nym = cableText("NYM-J", "3x1,5");
        writeRunList({{"UV-EG", "0101", "010101", main, placedDevice("1A0"), "0001", nym},
                      {"UV-EG", "0101", "010101", placedDevice("1A0"), zoned("1A1", zone, zoneOz), "0002", nym},
                      {"UV-EG", "0102", "010102", main, placedDevice("1A2"), "0003", nym}});
    };
    auto zonesShown = [](const sch::OXDIAG& diag) {
        std::string out;
        for (const auto& l : diag._XOSORT->lines) out += l->_XCOZ + "=" + l->_XCZONE + "/" + l->_XCZONEOZ + " ";
        return out;
    };
    runList("Nord", "Z1");
    ASSERT_TRUE(g->INITDATA());
    const auto mainBoard = g->uvs->_XAUVS.front()->_XOOBJECT;
    ASSERT_TRUE(g->PREPAREGEN(10, mainBoard, 0)) << g->_XCERRMSG;
    EXPECT_EQ(zonesShown(*g), "010101=Nord/Z1 010102=/ ");
    // Places the same analysis again without reading it anew; the zone must neither vanish nor
    // change.
    ASSERT_TRUE(g->PREPAREGEN(10, mainBoard, 0)) << g->_XCERRMSG;
    EXPECT_EQ(zonesShown(*g), "010101=Nord/Z1 010102=/ ");

    runList("Süd", "Z2");
    ASSERT_TRUE(g->INITDATA());
    // The root object is fetched again because the second analysis has built its own points;
    // `mainBoard` belongs to the first.
    ASSERT_TRUE(g->PREPAREGEN(10, g->uvs->_XAUVS.front()->_XOOBJECT, 0)) << g->_XCERRMSG;
    EXPECT_EQ(zonesShown(*g), "010101=Süd/Z2 010102=/ ");
}

TEST_F(SchematicPlacedRunList, TheStoredOrderRoundTripsThroughTheModel) {
    analyse();
    const auto uv = g->uvs->_XAUVS.front();
    ASSERT_EQ(uv->_XALINES.size(), 2u);
    // The changed order exists in this generator and then in the file. The second generator
    // analyses the same run list and starts with 010101 in front, so the swap it shows after
    // loading can have come from the file alone.
    std::swap(uv->_XALINES[0], uv->_XALINES[1]);
    ASSERT_TRUE(g->SAVELINEORDER("oxDiag_X", rootObj));
    auto again = generator();
    ASSERT_TRUE(again->INITDATA());
    const auto uvAgain = again->uvs->GETUV(uv->_XCHANDLE);
    ASSERT_TRUE(uvAgain);
    EXPECT_EQ(uvAgain->_XALINES.front()->_XCOZ, "010101");
    // The root object of the first generator serves here too, since the section is found by the
    // object's handle and not by the object itself.
    EXPECT_TRUE(again->LOADLINEORDER("oxDiag_X", rootObj));
    EXPECT_EQ(uvAgain->_XALINES.front()->_XCOZ, "010102");
    EXPECT_TRUE(uvAgain->_XALINES.front()->_XLSORTCHECKED);
}

TEST_F(SchematicPlacedRunList, SchematicRootsAndLabelAttributeLists) {
    analyse();
    // The window is not shown; it merely supplies a real list box to fill.
    sch::OXDIAGSORTWIN host(nullptr);
    auto& list = host.get<tamo::gui::ListBox>("LBUVS");
    // The root's line 0101 carries a sub-diagram object with a software address.
    const auto uv = g->uvs->_XAUVS.front();
    auto target = uv->_XALINES.front()->_XAOBJECTS.front();
    // The sub-line and the software address together make the object a possible root. Its
    // sub-diagram is built by hand here, since the change comes after the analysis.
    target->ADDCONNECTION(pageCable("S"), pageObj("S1"));
    target->setCargo(2, "SW-1A0");
    ASSERT_TRUE(uv->_XALINES.front()->BUILDSUBDIAG(10));
    ASSERT_TRUE(g->DIAGS2LB(list));
    ASSERT_EQ(list.itemCount(), 2);
    EXPECT_EQ(list.itemText(1), rootObj->cargo(2) + " <Root>");
    EXPECT_EQ(list.itemText(2), "SW-1A0");
    // The item's value leads back to the very object, so a choice does not depend on the text
    // shown. The root point stands first, marked "<Root>", and is preselected.
    EXPECT_EQ(g->rootChoice(list.itemValue(2)), target);
    EXPECT_EQ(g->rootChoice(list.itemValue(1)), rootObj);
    EXPECT_EQ(list.currentItemNo(), 1);

    ASSERT_TRUE(g->ATTRIBS2LB(list));
    std::string shown;
    for (int i = 1; i <= list.itemCount(); ++i) shown += list.itemText(i) + "=" + list.itemValue(i) + ";";
    // The values are not in the order of the list, so a choice has to be stored by its value: the
    // second entry has 3, not 1. The roots listed before are gone.
    EXPECT_EQ(shown,
              "<ohne>=0;Raumbezeichnung=3;Kurztext=4;Kabelzug-Adresse=1;Software-Adresse=2;Verteiler-Bezeichnung=5;"
              "Anlagen- und Ortskennzeichnung=6;");

    // This generator has no analysis, so there is nothing to offer. The list must be emptied all
    // the same and not go on showing the seven attributes from the call before.
    sch::OXDIAG empty;
    EXPECT_FALSE(empty.DIAGS2LB(list));
    EXPECT_EQ(list.itemCount(), 0);
}

}  // namespace
}  // namespace schematic_test
