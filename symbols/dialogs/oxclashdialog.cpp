/*
 * Fills a list view once from a shared clash result and lets the user go to either object of the
 * selected clash. Every selection change runs SETSELECTED, DISPLAYDATA and MODECONTROLS in that
 * order, since the last two read the selected_ that the first one sets. The registration at the
 * end builds the dialog on request and takes the clash result from the first argument.
 */
#include "symbols/dialogs/oxclashdialog.h"

#include <any>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "platform/gui/controls.h"

namespace tamo::symbols {

// A null result is replaced by an empty OXCLASHES, so clashes_ can be dereferenced everywhere
// without a check.
OXCLASHDIALOG::OXCLASHDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<OXCLASHES> clashes)
    : OXCLASHWIN(owner, calledByCad), clashes_(clashes ? std::move(clashes) : std::make_shared<OXCLASHES>()) {
    setClassName("OXCLASHDIALOG");
    adopt<app::OXLV>("LVCLASHES");
    on("LVCLASHES", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVCLASHES"); });
    on("PBVIS1", gui::Event::Clicked, [this] { PBVIS1(); });
    on("PBVIS2", gui::Event::Clicked, [this] { PBVIS2(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    auto& lv = get<app::OXLV>("LVCLASHES");
    clashes_->SETUPLV(lv);
    clashes_->CLASHES2LV(lv);
    SETSELECTED();
    DISPLAYDATA();
    MODECONTROLS();
}

// Succeeds for exactly one selected row. The pointer form of any_cast yields null for a row value
// of another type, so such a row counts as no selection instead of throwing.
bool OXCLASHDIALOG::SETSELECTED() {
    selected_.reset();
    const auto& lv = get<app::OXLV>("LVCLASHES");
    const auto rows = lv.selectedItems();
    if (rows.size() != 1) return false;
    if (const gui::ListViewItem* row = lv.itemRef(rows.front()))
        if (const auto* clash = std::any_cast<OXCLASHPTR>(&row->value)) selected_ = *clash;
    return selected_ != nullptr;
}

void OXCLASHDIALOG::DISPLAYDATA() {
    // Cleared first, so that an absent object or an empty selection does not leave the previous
    // clash's texts standing.
    for (const char* name : {"SLECLASS1", "SLEGROUP1", "SLEDESCR1", "SLECLASS2", "SLEGROUP2", "SLEDESCR2"})
        control(name)->setCaption("");
    if (!selected_) return;
    if (selected_->object1Present()) {
        control("SLECLASS1")->setCaption(selected_->_XCOBJECT1_CLASS);
        control("SLEGROUP1")->setCaption(selected_->_XCOBJECT1_GROUP);
        control("SLEDESCR1")->setCaption(selected_->_XCOBJECT1_DESCR);
    }
    if (selected_->object2Present()) {
        control("SLECLASS2")->setCaption(selected_->_XCOBJECT2_CLASS);
        control("SLEGROUP2")->setCaption(selected_->_XCOBJECT2_GROUP);
        control("SLEDESCR2")->setCaption(selected_->_XCOBJECT2_DESCR);
    }
}

void OXCLASHDIALOG::MODECONTROLS() {
    control("PBVIS1")->setEnabled(selected_ && selected_->object1Present());
    control("PBVIS2")->setEnabled(selected_ && selected_->object2Present());
}

void OXCLASHDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    DISPLAYDATA();
    MODECONTROLS();
}

void OXCLASHDIALOG::PBVIS1() {
    // The selection is read again here, and the short-circuit keeps a null selected_ from being
    // dereferenced.
    if (SETSELECTED() && selected_->object1Present()) clashes_->VIS(window(), *selected_, 1);
}

void OXCLASHDIALOG::PBVIS2() {
    if (SETSELECTED() && selected_->object2Present()) clashes_->VIS(window(), *selected_, 2);
}

void OXCLASHDIALOG::PBCLOSE() { ENDDIALOG(0); }

void installClashDialog() {
    app::registerLaterDialog("OXCLASHDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        std::shared_ptr<OXCLASHES> clashes = args.empty() ? nullptr : args.front().objectAs<OXCLASHES>();
        OXCLASHDIALOG dlg(app::ownWidgetOf(owner), false, std::move(clashes));
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::symbols
