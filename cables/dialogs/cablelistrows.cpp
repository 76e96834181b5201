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

int CableListRows::rowOf(const gui::ListView& listView, const OXCMCABLE* cable) const {
    if (!cable) return 0;
    for (int no = 1; no <= listView.itemCount(); ++no)
        if (const gui::ListViewItem* it = listView.itemRef(no); it && cableOf(*it).get() == cable) return no;
    return 0;
}

void CableListRows::refresh(gui::ListView& listView, int row, const std::shared_ptr<OXCMCABLE>& cable) {
    auto item = listView.item(row);
    if (!item || !cable) return;
    cable->BUILDLVITEM(*item, cable);
    listView.setItem(row, *item);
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
