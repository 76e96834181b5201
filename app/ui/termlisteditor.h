#pragma once
// The part the term-table dialogs share: a list of terms (LVTERMS) whose
// selected row is shown in SLETNAT/SLETFOR, where Return stores the foreign
// term and moves on to the next row.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "platform/gui/dialog.h"

namespace tamo::app {

class TermListEditor {
public:
    using Saver = std::function<bool(std::uint32_t recNo, const std::string& foreign)>;

    TermListEditor(gui::Dialog& dialog, OXLV& list) : dialog_(dialog), list_(list) {}

    void takeSelection() { selected_ = list_.selectedItems(); }
    // One selected row fills both edits; otherwise they are emptied and SLETFOR is off.
    void display();
    // Moves the current row by step; false when that leaves the list.
    bool skip(int step);
    // Stores SLETFOR's text for the first selected row and moves on one row.
    void storeForeign(const Saver& save);

    const std::vector<int>& selected() const { return selected_; }

private:
    gui::Dialog& dialog_;
    OXLV& list_;
    std::vector<int> selected_;
};

}  // namespace tamo::app
