/*
 * Links the selected row of a term list with two edit fields. The selection is a copy taken by
 * takeSelection, and display and storeForeign work on that copy, so it has to be taken again
 * whenever the list's selection changes; skip does both steps itself.
 */
#include "app/ui/termlisteditor.h"

#include <any>

#include "common/strings.h"

namespace tamo::app {

namespace {

// The record a row shows (the TERMS_TNAT column's value), 0 when none.
std::uint32_t recordOf(const gui::ListView& lv, int itemNo) {
    const ListViewItem* item = lv.itemRef(itemNo);
    if (!item) return 0;
    const std::any* v = item->columnValue("TERMS_TNAT");
    if (!v) return 0;
    // The pointer form of any_cast gives null for a value of another type, so such a row counts as
    // having no record instead of throwing.
    if (const auto* r = std::any_cast<std::uint32_t>(v)) return *r;
    return 0;
}

}  // namespace

void TermListEditor::display() {
    auto& nat = dialog_.get<gui::Edit>("SLETNAT");
    auto& foreign = dialog_.get<gui::Edit>("SLETFOR");
    if (selected_.size() == 1) {
        nat.setText(list_.text(selected_.front(), "TERMS_TNAT"));
        foreign.setText(list_.text(selected_.front(), "TERMS_TFOR"));
        foreign.enable();
    } else {
        nat.setText("");
        foreign.setText("");
        foreign.disable();
    }
}

bool TermListEditor::skip(int step) {
    // Counts from the list's current row, not from selected_. With 5 rows and row 5 current, step
    // 1 gives 6 and nothing changes.
    const int target = list_.CURRENTITEMNO() + step;
    if (target < 1 || target > list_.itemCount()) return false;
    list_.CURRENTITEMNO(target);
    list_.ensureVisible(target);
    takeSelection();
    display();
    dialog_.get<gui::Edit>("SLETFOR").setFocus();
    return true;
}

void TermListEditor::storeForeign(const Saver& save) {
    if (selected_.empty()) return;
    const int itemNo = selected_.front();
    const std::uint32_t rec = recordOf(list_, itemNo);
    const std::string text = common::rtrimSpaces(dialog_.get<gui::Edit>("SLETFOR").text());
    // The row's text changes only after save has succeeded, so a refused term is not shown as
    // stored and the editor stays on its row.
    if (rec == 0 || !save(rec, text)) return;
    list_.setText(itemNo, "TERMS_TFOR", text);
    skip(1);
}

}  // namespace tamo::app
