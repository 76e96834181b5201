#pragma once
// The standard text books: one dBASE table per trade area ("LB" + number +
// ".DBF", "001" to "099" published, "901" to "999" the user's own) in the
// master-data directory, with the T1 index ("T1" + number + ".NTX", key T1)
// and the contents table STLB_INH.DBF. Below: finding, opening, creating
// and reading books, and assembling a position's texts and unit from the
// rows that belong to one T1 of a book.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "common/strings.h"
#include "tender/supplements.h"

namespace tamo::tender {

using RecNos = std::vector<std::uint32_t>;

// ---- book files

// Sorted numbers of all books (standard, then own ones merged) in the
// master-data directory; a number whose value is 0 is no book.
common::StringArray SCANLBS();
// Sorted numbers of the own books (LB9??.DBF).
common::StringArray SCANEIGENELBS();
// Every book that opens shared with its T1 index; the caller closes them.
std::vector<std::pair<std::string, app::OXDBSERVERPTR>> OPENLBS();
// Creates an empty book table (in the DOS code page) when no file is there;
// an existing file is left as it is. FALSE when the creation failed.
[[nodiscard]] bool CHECK_LB(const std::string& path);
// Rewrites LFDNR, RUECK and VOR of every row in record order.
[[nodiscard]] bool LBDOSPOINTERS(app::OXDBSERVER& book);
// The year of issue from the top row ("  " when there is none).
std::string GETLBAUSGABEJAHR(app::OXDBSERVER& book);
// Positions the book on the first row of the T1 (else of its first, then
// first two characters) and switches it to record order.
bool SEEKT1(app::OXDBSERVER& book, const std::string& t1);
// The T1 list of the book in index order ("000" only in book 099, up to
// the first "999"); the T1 index stays the controlling order.
bool GETLBT1(app::OXDBSERVER& book, common::StringArray& codes, RecNos& recnos, common::StringArray& texts);
// 1-based index of the code in the T1 list (three, two, one characters
// tried), 0 when none.
std::size_t SEEKT1ARRAY(const common::StringArray& codes, const std::string& code);

// One group of the contents: the T1 entries a contents row covers (the
// header group has no texts).
struct LBINHALTGROUP {
    common::StringArray codes;
    RecNos recnos;
    common::StringArray texts;
};
using LBINHALTGROUPS = std::vector<LBINHALTGROUP>;

// The contents of a book from the contents table (may be null); FALSE, with
// one group of the whole list, when the book has no rows there.
bool READLBINHALT(app::OXDBSERVER* contents, const std::string& book, const common::StringArray& codes,
                  const RecNos& recnos, const common::StringArray& texts, LBINHALTGROUPS& groups,
                  common::StringArray& lines);
// Adds the header row of a book that has no row in the contents table.
[[nodiscard]] bool CHECKLBININHALT(app::OXDBSERVER& contents, const std::string& book);
// Outline number of the current contents row ("1.0.4"; empty for the header).
std::string BUILDLBINHALTNRDBF(app::OXDBSERVER& contents);
// Outline number of five level texts, each written as given.
std::string BUILDLBINHALTNRARRAY(const common::StringArray& levels);
// The first TEXT line of a T1 row (record number 0: seek the code).
bool GETT1LANGTEXT1LINE(app::OXDBSERVER& book, const std::string& t1, std::uint32_t recno, std::string& line);
// The TEXT of a T1 row and of its continuation rows.
bool GETT1LANGTEXT(app::OXDBSERVER& book, const std::string& t1, std::uint32_t recno, common::StringArray& lines);

// ---- position data

// Pieces of a T code (T1 + T2 + T3 + T4 + T5, 11 characters).
std::string GETT1(const std::string& t);
std::string GETT1L1(const std::string& t);
std::string GETT1L2(const std::string& t);
std::string GETT1M(const std::string& t);
std::string GETT1R1(const std::string& t);
std::string GETT1R2(const std::string& t);
std::string GETT2(const std::string& t);
std::string GETT2L(const std::string& t);
std::string GETT2R(const std::string& t);
std::string GETT3(const std::string& t);
std::string GETT3L(const std::string& t);
std::string GETT3R(const std::string& t);
std::string GETT4(const std::string& t);
std::string GETT4L(const std::string& t);
std::string GETT4R(const std::string& t);
std::string GETT5(const std::string& t);
std::string GETT5L(const std::string& t);
std::string GETT5R(const std::string& t);

// Which characters of the T code a row fills: 1-6 the pieces of T1, 7-9
// T2, 10-12 T3, 13-15 T4, 16-18 T5 (left, right, both); 0 none of these.
int GETTLEVEL(const std::string& t);
// The characters the level stands for; empty for level 0.
std::string GETTCODE(int level, const std::string& t);
// Display name of the level; empty outside 1-18.
std::string GETTKLARTEXT(int level);
bool NEXTTLEVELS(int level, std::vector<int>& out);
bool PREVLEVELS(int level, std::vector<int>& out);
bool SAMETLEVELS(int level, std::vector<int>& out);

// One text part of a T1 block: a book row starting a text part with its
// continuation lines.
struct TPART {
    int ordinal = 0;           // 1-based index in the block
    std::string code;          // T code of the row
    common::StringArray keys;  // KNR per line
    common::StringArray lt;    // TEXT per line
    common::StringArray kt;    // KURZTEXT per line
    int level = 0;
    std::string piece;       // the characters of the code at its level
    std::vector<int> jumps;  // ordinals that may follow in a position
};
using TBLOCK = std::vector<TPART>;
struct TUNIT {
    double value = 0;
    std::string unit;  // 4 characters
};
using TUNITS = std::vector<TUNIT>;

// The text parts of one T1 and the units they give; FALSE when the T1 is
// not in the book. Leaves the book in record order after the block.
bool GETSTLBPOS(app::OXDBSERVER& book, const std::string& t1, TBLOCK& block, TUNITS& units);
// Ordinals of the records that may follow the record in a position.
std::vector<int> GETTJUMPS(int ordinal, const TBLOCK& block);
// 1-based index into the follow-ups of the first whose piece starts the
// rest of the code; 0 when none or the rest is blank.
std::size_t GETJUMP(const TBLOCK& block, const std::vector<int>& jumps, const std::string& rest);
// Adds the record's lines to the position data (blank lines at its end
// dropped); FALSE when the record has nothing to add.
bool GETSTLBPOSDATAADD(POSDATA& data, const TPART& record);
// The position data of a standard-text code (book number + T pieces). With
// no book given, the book is opened from the master-data directory and
// closed again. With useGiven the texts come from the given records, the
// unit from the code. FALSE when the book or the T1 is not found.
bool GETSTLBPOSDATA(app::OXDBSERVER* book, const std::string& code, POSDATA& out, bool useGiven = false,
                    const TBLOCK& given = {});

// Puts the text books behind the editor's text-source links.
void installStandardTextBooks();

}  // namespace tamo::tender
