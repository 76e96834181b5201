// Page look-ups of the field matrix by row, for passes that ask them of
// every row.
#pragma once

#include <cstddef>
#include <vector>

namespace tamo::boards::schematic {

// The pages of a field matrix, built once from its break list (the k-th
// break's separator row stands k rows below the break, counting from 0).
// Each look-up is a binary search and answers as the scan of the whole
// break list in OXDIAG::GETPAGE and OXDIAG::SLGETSKIPLINE does, whatever
// the order of the list.
class PageIndex {
public:
    explicit PageIndex(const std::vector<int>& breaks);

    // The page of a row: one more than the separator rows above it.
    int page(int row) const;
    // The row counted from the separator above it, the latest in the break
    // list where several lie above (the row itself without one).
    int rowOnPage(int row) const;
    // Which break (from 1) has its separator on this row, the first in the
    // list where several do; 0 for none.
    int separator(int row) const;
    // The rows that hold a separator, each once, from the top down.
    std::vector<int> separatorRows() const;

private:
    struct Entry {
        int row;
        int order;
    };
    // The separator rows of the breaks, by row and then by their order in the list.
    std::vector<Entry> entries_;
    // For each k, the separator row of the latest listed break among entries_[0..k].
    std::vector<int> latestRow_;

    // How many separator rows lie above the row.
    std::size_t above(int row) const;
};

}  // namespace tamo::boards::schematic
