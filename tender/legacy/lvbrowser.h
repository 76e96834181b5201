#pragma once
// The position lists of the legacy bill-of-quantities browser: per title
// the positions of "LV.DBF" filed under its two levels, and the texts the
// browser shows for a position's kind and execution codes.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/oopendbf.h"

namespace tamo::tender::legacy {

// OZ1, OZ2, OZ3, OZ4, ZZ, LB_UB of a position, each as stored.
using LvPosKey = std::array<std::string, 6>;
// Display text (OZ3 trimmed, tab, OZ4, tab, LB_UB, tab, DSPSTRING) and key.
using LvPosEntry = std::pair<std::string, LvPosKey>;
using LvPosList = std::vector<LvPosEntry>;

// One position list per title, given by its levels 1 and 2, in index order
// of the table (open on "LV.NTX"); a title without positions gets an empty
// list. The first record of the central remarks (levels 0/0) is marked as a
// note in the table. Without a table the result is empty. Returns the
// number of lists.
std::size_t GETLVPOS(const std::vector<std::pair<int, int>>& titleLevels, app::OXDBSERVER* positions,
                     std::vector<LvPosList>& lists);
// The index key of a position; a marker "..." is sought as five blanks.
std::string BUILDPOSSEEKSTRING(const LvPosKey& key);

// "Positions-Art:" of a kind code; empty for a code outside the table.
std::string lvPosKindText(const std::string& posart1);
// "Ausführung:" of an execution code (empty for a note's N and for a code
// outside the table).
std::string lvPosExecutionText(const std::string& posart1, const std::string& posart2);

}  // namespace tamo::tender::legacy
