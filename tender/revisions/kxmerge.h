#pragma once
// The table work of merging revisions: the new revision already holds copies
// of the first upper revision's tables; positions, quantity records and
// take-off sheets of the other chosen revisions (from any project) go into
// it. Titles, positions and sheets are united; quantity records are added
// and subtracted.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tender/revisions/kxrevs.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender::revisions {

// A quantity source with the sign its records enter with (+1 or -1).
struct SignedMergeSource {
    MergeSource source;
    int sign = 1;
};

// What to take of the quantity records.
enum MergeQuantities { kMergeAllQuantities = 1, kMergeMarkedOnly = 2, kMergeNoQuantities = 3 };

// The merge defaults of "KX.INI" [KXMERGE]: the quantity option ("WHAT",
// 1 when missing) and whether records are joined ("MERGE" "1").
void GETKXMERGEDEFAULTS(std::int16_t& quantityOption, bool& join);
// FALSE when the settings file could not be written.
[[nodiscard]] bool SETKXMERGEDEFAULTS(int quantityOption, bool join);

// The table `fileName` of the source's revision in the source's project.
std::string MERGEFILENAME(const MergeSource& source, const std::string& fileName);
std::string MERGEFILENAME(const SignedMergeSource& source, const std::string& fileName);

// The sources of titles, positions and sheets: the upper entries from the
// second on, then all lower ones.
std::vector<MergeSource> mergeSources(const std::vector<MergeSource>& upper, const std::vector<MergeSource>& lower);
// The quantity sources: upper entries from the second on with +1 (plus) or
// -1 (minus), then the lower entries with the opposite sign.
std::vector<SignedMergeSource> signedMergeSources(const std::vector<MergeSource>& upper,
                                                  const std::vector<MergeSource>& lower, bool plus);

// The sheet numbers (NROB3) of the table's sheet records (AUFM true), in
// the table's current order.
std::vector<int> GETAUFM(app::OXDBSERVER& table);
// `first` followed by the numbers of `second` it lacks, sorted ascending.
bool MERGEAUFM(const std::vector<int>& first, const std::vector<int>& second, std::vector<int>& merged);

// The merge routines on the revision `target` of `projectDir`. Each answers
// FALSE when a table it must write or read could not be opened; what earlier
// sources added stays.
// Titles: a title the target lacks comes with the lines of the first source
// that has it. A source whose title table cannot be opened adds nothing;
// FALSE when the target's titles cannot be loaded or saved.
bool MERGELVTITEL(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                  const std::vector<MergeSource>& lower, classification::OZMASKE& mask);
// Ordering-term items the target lacks, in the first ordering system of the
// default definition. A source that cannot be opened adds nothing; FALSE
// when the target's items cannot be opened.
bool MERGEOS(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
             const std::vector<MergeSource>& lower);
bool MERGELVPOS(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                const std::vector<MergeSource>& lower);
bool MERGEMASSEN(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                 const std::vector<MergeSource>& lower, bool plus, int quantityOption, bool join);
bool MERGEOBS(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
              const std::vector<MergeSource>& lower, bool usedSheetsOnly, int quantityOption);

// The sheet table of the older table version also links ordering terms:
// heading records (NROB1, OB1) with entry records below them (NROB1, NROB3,
// OB1, OB3).
struct MergeObEntry {
    std::string heading;
    std::string text;
    int number = 0;         // NROB3
    int headingNumber = 0;  // NROB1 of the entry's record
};
struct MergeObHeading {
    std::string text;
    int number = 0;  // NROB1
    std::vector<MergeObEntry> entries;
};
// How the rewrite renumbered: {old heading, new heading} for every heading
// without entries whose number changed; {old heading, old entry, new
// heading, new entry} for every entry whose numbers changed.
struct MergeObRenumbering {
    std::vector<std::array<int, 2>> headings;
    std::vector<std::array<int, 4>> entries;
};
// Every heading once by its text, in table order, with its entries; sheet
// records are passed over.
std::vector<MergeObHeading> GETOB1OB3(app::OXDBSERVER& table);
// Adds a heading `merged` lacks whole, and to a heading it has the entries
// whose text it lacks; then sorts the headings and each one's entries by text.
void MERGEOB1OB3(std::vector<MergeObHeading>& merged, const std::vector<MergeObHeading>& other);
// The sheet merge of the older table version: sheets and ordering-term
// links of the sources united into the target's table, which is written
// anew. FALSE when a table cannot be opened.
bool MERGEOBSOLD(const std::string& projectDir, int target, const std::vector<MergeSource>& upper,
                 const std::vector<MergeSource>& lower, MergeObRenumbering& renumbering);

}  // namespace tamo::tender::revisions
