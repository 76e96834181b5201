#include "cables/dialogs/cablelistrows.h"

#include <any>

#include "cables/oxcmcable.h"

namespace tamo::cables {

namespace {

// Whether a row rebuilt over the stored one answers every text as the
// stored one does (no text counts as an empty one) and shows its image.
// The rebuilt row starts as a copy of the stored one: it holds each of its
// texts, its values and its states.
bool showsAsStored(const gui::ListViewItem& rebuilt, const gui::ListViewItem& stored) {
    if (rebuilt.image != stored.image || rebuilt.stateImage != stored.stateImage ||
        rebuilt.overlayImage != stored.overlayImage || rebuilt.disabled != stored.disabled)
        return false;
    for (const auto& [column, text] : rebuilt.texts) {
        const auto it = stored.texts.find(column);
        if (it == stored.texts.end() ? !text.empty() : it->second != text) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<OXCMCABLE> CableListRows::cableOf(const gui::ListViewItem& row) {
    const std::any* v = row.columnValue("KABEL_KNR");
    if (!v) return nullptr;
    const auto* c = std::any_cast<OXCMCABLEPTR>(v);
    return c ? *c : nullptr;
}

void CableListRows::index(const gui::ListView& listView) {
    list_ = &listView;
    revision_ = listView.revision();
    rows_.clear();
    const int n = listView.itemCount();
    rows_.reserve(static_cast<std::size_t>(n));
    for (int no = 1; no <= n; ++no)
        if (const gui::ListViewItem* it = listView.itemRef(no))
            if (const auto cable = cableOf(*it)) rows_.emplace(cable.get(), no);
}

int CableListRows::rowOf(const gui::ListView& listView, const OXCMCABLE* cable) {
    if (!cable) return 0;
    if (list_ != &listView || revision_ != listView.revision()) index(listView);
    const auto it = rows_.find(cable);
    return it == rows_.end() ? 0 : it->second;
}

void CableListRows::refresh(gui::ListView& listView, int row, const std::shared_ptr<OXCMCABLE>& cable) {
    // The row's own state tells whether it has the focus: the list would
    // look for the focused row from the top, once for each row refreshed.
    const auto item = listView.item(row);
    if (!item) return;
    rewrite(listView, row, cable, item->focused);
    releaseScratch();
}

void CableListRows::releaseScratch() {
    // The rows' cables are not kept alive by a row no longer shown.
    scratch_ = gui::ListViewItem();
}

void CableListRows::rewrite(gui::ListView& listView, int row, const std::shared_ptr<OXCMCABLE>& cable, bool focused) {
    const gui::ListViewItem* stored = listView.itemRef(row);
    if (!stored || !cable) return;
    const bool carried = cableOf(*stored) == cable;
    // A row rebuilt from the cable it carried leaves every row where it was.
    const bool same = list_ == &listView && revision_ == listView.revision() && carried;
    scratch_ = *stored;
    scratch_.selected = listView.isSelected(row);
    scratch_.focused = focused;
    cable->BUILDLVITEM(scratch_, cable);
    // A row that would show what it shows is not written: a check over a
    // list whose cables are in order writes no row.
    if (carried && showsAsStored(scratch_, *stored)) return;
    listView.setItem(row, scratch_);
    if (same) revision_ = listView.revision();
}

int CableListRows::refreshUnconnected(gui::ListView& listView, const std::vector<gui::ListViewItem>& rows,
                                      const std::function<void(int)>& rewritten) {
    // Rewriting a row keeps the focus where it is.
    const int focused = listView.focusedItem();
    int count = 0;
    for (const auto& row : rows) {
        const auto cable = cableOf(row);
        if (!cable || cable->CHECKCONNECT(false)) continue;
        const int no = rowOf(listView, cable.get());
        rewrite(listView, no, cable, no > 0 && no == focused);
        ++count;
        if (rewritten) rewritten(count);
    }
    releaseScratch();
    return count;
}

}  // namespace tamo::cables
