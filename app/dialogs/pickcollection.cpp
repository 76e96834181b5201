/*
 * Shows the entries of a collection and returns the picked text in _XCITEM. The position picked
 * last is read from the defaults under _XCTAG and written back by PBOK, which button, click and
 * double-click share.
 */
#include "app/dialogs/pickcollection.h"

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"

namespace tamo::app {

namespace {

OYDEFAULTS* defaultsStore() {
    OYSETUP* app = appObject();
    return app ? app->_XODEFAULTS.get() : nullptr;
}

}  // namespace

PICKCOLLECTIONDIALOG::PICKCOLLECTIONDIALOG(QWidget* owner, bool calledByCad, const std::vector<std::string>& entries,
                                           const std::string& tag)
    : PICKCOLLECTIONWIN(owner, calledByCad), _XCTAG(tag) {
    setClassName("PICKCOLLECTIONDIALOG");
    int remembered = 1;
    if (OYDEFAULTS* store = defaultsStore())
        remembered = static_cast<int>(store->GETDEFAULT(_XCTAG, Value(1)).numberOr(1));
    auto& lb = get<gui::ListBox>("LBCOLLECTION");
    lb.clear();
    for (const auto& e : entries) lb.addItem(e, e);
    // A remembered position may no longer fit the list: 7 with three entries falls back to 1. An
    // empty list gets 0.
    if (remembered < 1 || remembered > lb.itemCount()) remembered = 1;
    lb.setCurrentItemNo(lb.itemCount() > 0 ? remembered : 0);
    if (lb.itemCount() == 0) get<gui::Button>("PBOK").disable();
    // Connected after the preselection, so that setting it cannot pick an entry and end the
    // dialog.
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // One click on an entry picks it (a selection made by the user).
    on("LBCOLLECTION", gui::Event::SelectionChanged, [this] { LISTBOXCLICK(); });
    on("LBCOLLECTION", gui::Event::DoubleClicked, [this] { LISTBOXCLICK(); });
}

void PICKCOLLECTIONDIALOG::PBOK() {
    // List events arrive here too, so disabling the button alone would not stop them.
    if (!get<gui::Button>("PBOK").isEnabled()) return;
    const auto& lb = get<gui::ListBox>("LBCOLLECTION");
    const int no = lb.currentItemNo();
    if (no > 0) {
        if (OYDEFAULTS* store = defaultsStore()) store->SETDEFAULT(_XCTAG, Value(no));
        _XCITEM = lb.itemText(no);
    }
    ENDDIALOG(0);
}

void PICKCOLLECTIONDIALOG::LISTBOXCLICK() { PBOK(); }

}  // namespace tamo::app
