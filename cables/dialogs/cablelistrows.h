#pragma once
// The rows of the cable page's cable list: the cable a row carries, the row
// a cable stands in and the rewrite of the rows whose cables were not yet
// connected.
#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/controls.h"

namespace tamo::cables {

class OXCMCABLE;

class CableListRows {
public:
    // The cable a row carries (its value in the column KABEL_KNR).
    static std::shared_ptr<OXCMCABLE> cableOf(const gui::ListViewItem& row);

    // The 1-based row of the cable in the list; 0 when it is not there.
    int rowOf(const gui::ListView& listView, const OXCMCABLE* cable) const;
    // Builds the row anew from its cable, over the row as it is so that its
    // selection stays.
    void refresh(gui::ListView& listView, int row, const std::shared_ptr<OXCMCABLE>& cable);
    // Connects the cables of the rows that were not connected yet and
    // rewrites their rows in the list; `rewritten` hears the count after
    // each rewritten row. Answers how many rows were rewritten.
    int refreshUnconnected(gui::ListView& listView, const std::vector<gui::ListViewItem>& rows,
                           const std::function<void(int)>& rewritten = {});
};

}  // namespace tamo::cables
