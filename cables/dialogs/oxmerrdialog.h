#pragma once
// The incompleteness list dialog: one list view that the source's set-up and
// fill steps fill (the result manager's lists, the cable manager's chain
// errors).
#include <functional>

#include "app/ui/oxbasedialog.h"

namespace tamo::gui {
class ListView;
}

namespace tamo::cables {

class OXMERRWIN : public app::_OXBASEDIALOG {
public:
    OXMERRWIN(QWidget* owner, bool calledByCad);
};

class OXMERRDIALOG : public OXMERRWIN {
public:
    using ListStep = std::function<bool(gui::ListView&)>;
    // The source's set-up and fill steps run once on the list view.
    OXMERRDIALOG(QWidget* owner, bool calledByCad, const ListStep& setup, const ListStep& fill);
    void PBCLOSE();
};

}  // namespace tamo::cables
