#pragma once
// The rows of the cable page's cable list: the cable a row carries, the row
// a cable stands in and the rewrite of the rows whose cables were not yet
// connected. The row of a cable comes from an index of the list's rows,
// built on the first question after the list changed, so that a pass over
// the list that asks for each of its cables stays linear.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gui/controls.h"

namespace tamo::cables {

class OXCMCABLE;

class CableListRows {
public:
    // The cable a row carries (its value in the column KABEL_KNR).
    static std::shared_ptr<OXCMCABLE> cableOf(const gui::ListViewItem& row);

    // The 1-based row of the cable in the list; 0 when it is not there.
    int rowOf(const gui::ListView& listView, const OXCMCABLE* cable);
    // Builds the row anew from its cable, over the row as it is so that its
    // selection stays; a row that would show what it shows is left as it is.
    void refresh(gui::ListView& listView, int row, const std::shared_ptr<OXCMCABLE>& cable);
    // Connects the cables of the rows that were not connected yet and
    // rewrites their rows in the list (as `refresh` does); `rewritten` hears
    // the count after each such row (it reports progress: it leaves the
    // list's rows and focus as they are). Answers how many rows' cables
    // were connected.
    int refreshUnconnected(gui::ListView& listView, const std::vector<gui::ListViewItem>& rows,
                           const std::function<void(int)>& rewritten = {});

private:
    void index(const gui::ListView& listView);
    // `refresh` for a row whose focus the caller knows: the list would look
    // for the focused row from the top.
    void rewrite(gui::ListView& listView, int row, const std::shared_ptr<OXCMCABLE>& cable, bool focused);
    void releaseScratch();

    // The list and its revision the index was built for.
    const gui::ListView* list_ = nullptr;
    std::uint64_t revision_ = 0;
    // The first row of each cable.
    std::unordered_map<const OXCMCABLE*, int> rows_;
    // The row being rebuilt, held from row to row so that its texts reuse
    // the room the last row's took.
    gui::ListViewItem scratch_;
};

}  // namespace tamo::cables
