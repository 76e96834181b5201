#include "tender/revisions/kxman.h"

#include <algorithm>
#include <any>

#include "app/ui/oxlv.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::tender::revisions {

// ---------------------------------------------------------------- page

KXMANTABDIALOG::KXMANTABDIALOG(KXMANPAGEOWNER& owner, QWidget* ownerWindow, int groupType)
    : KXMANTABWIN(ownerWindow), owner_(owner), groupType_(groupType) {
    setClassName("KXMANTABDIALOG");
    list_ = &adopt<KXMANLV>("ODCLVGROUP");
    list_->setGridLines(true);
    list_->setSingleSelection(true);
    on("ODCLVGROUP", gui::Event::SelectionChanged, [this] { LISTVIEWITEMCHANGED(); });
    on("ODCLVGROUP", gui::Event::ColumnClicked, [this] { LISTVIEWCOLUMNCLICK(list_->eventColumn()); });
}

void KXMANTABDIALOG::POSTINIT() { owner_.OREVS().SETUPLV(*list_, groupType_); }

void KXMANTABDIALOG::REINIT(int reason) {
    int notedPosition = 0;
    int notedNumber = 0;
    if (reason == kDeleted || reason == kChanged) {
        notedPosition = list_->currentItemNo();
        if (const gui::ListViewItem* item = notedPosition > 0 ? list_->itemRef(notedPosition) : nullptr)
            if (const std::any* v = item->columnValue("KXMAN_DESCR"); v && v->type() == typeid(int))
                notedNumber = std::any_cast<int>(*v);
    }
    owner_.OREVS().REVS2LV(*list_, groupType_);
    switch (reason) {
    case kNewRevision: app::SELECTLVITEM(list_->itemCount(), *list_); break;
    case kDeleted:
        if (list_->itemCount() > 0) app::SELECTLVITEM(std::max(notedPosition - 1, 1), *list_);
        break;
    case kChanged:
        KXREVS::SELECTREVINLV(*list_, notedNumber);
        list_->SORTITEMS();
        break;
    default: break;
    }
}

// Only the user changes a list's selection with the list telling of it (a
// click or a key): the owner records the list and sets its buttons for it,
// so a revision clicked with the mouse enables what needs one.
void KXMANTABDIALOG::LISTVIEWITEMCHANGED() {
    owner_._XOLASTCONTROL = list_;
    owner_.MODECONTROLS(groupType_);
}

void KXMANTABDIALOG::DISPATCHLVS(const std::string&) {
    gui::ListView* last = owner_._XOLASTCONTROL;
    const auto* page = last ? dynamic_cast<const KXMANTABDIALOG*>(last->owner()) : nullptr;
    // Before any list reported a selection the page speaks for itself.
    owner_.MODECONTROLS(page ? page->SIMODE() : groupType_);
}

void KXMANTABDIALOG::LISTVIEWCOLUMNCLICK(int columnNo) {
    if (columnNo < 1 || columnNo > list_->columnCount()) return;
    clickedColumn_ = list_->column(columnNo).name;
    list_->SORTITEMS();
    list_->SETSORTMARKER(clickedColumn_);
}

}  // namespace tamo::tender::revisions
