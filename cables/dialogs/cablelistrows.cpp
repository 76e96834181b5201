#include "cables/dialogs/cablelistrows.h"

#include <any>

#include "cables/oxcmcable.h"

namespace tamo::cables {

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
    auto item = listView.item(row);
    if (!item || !cable) return;
    // A row rebuilt from the cable it carried leaves every row where it was.
    const bool same = list_ == &listView && revision_ == listView.revision() && cableOf(*item) == cable;
    cable->BUILDLVITEM(*item, cable);
    listView.setItem(row, *item);
    if (same) revision_ = listView.revision();
}

int CableListRows::refreshUnconnected(gui::ListView& listView, const std::vector<gui::ListViewItem>& rows,
                                      const std::function<void(int)>& rewritten) {
    int count = 0;
    for (const auto& row : rows) {
        const auto cable = cableOf(row);
        if (!cable || cable->CHECKCONNECT(false)) continue;
        refresh(listView, rowOf(listView, cable.get()), cable);
        ++count;
        if (rewritten) rewritten(count);
    }
    return count;
}

}  // namespace tamo::cables
