/*
 * Fills a list box, preselects one entry and copies the selected value to _XUVALUE when OK or a
 * double-click ends the dialog.
 */
#include "app/dialogs/picklist.h"

namespace tamo::app {

PICKARRAYDIALOG::PICKARRAYDIALOG(QWidget* owner, bool calledByCad, const std::string& caption,
                                 const std::vector<std::string>& entries, const std::string& preselect)
    : PICKARRAYWIN(owner, calledByCad) {
    setClassName("PICKARRAYDIALOG");
    setCaption(caption);
    auto& lb = get<gui::ListBox>("LBARRAY");
    lb.clear();
    for (const auto& e : entries) lb.addItem(e, e);
    const int found = lb.findValue(preselect);
    // With entries A, B, C, preselecting "B" gives 2 and an unknown text gives 1. An empty list
    // gives 0, and PBOK then leaves _XUVALUE empty.
    lb.setCurrentItemNo(found > 0 ? found : (lb.itemCount() > 0 ? 1 : 0));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("LBARRAY", gui::Event::DoubleClicked, [this] { LISTBOXCLICK(); });
}

void PICKARRAYDIALOG::PBOK() {
    const auto& lb = get<gui::ListBox>("LBARRAY");
    const int no = lb.currentItemNo();
    if (no > 0) _XUVALUE = lb.itemValue(no);
    ENDDIALOG(0);
}

void PICKARRAYDIALOG::LISTBOXCLICK() { PBOK(); }

}  // namespace tamo::app
