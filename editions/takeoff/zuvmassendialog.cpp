/*
 * Drives the take-off dialog: it lists the marked drawings, lets the user add or remove them, and
 * hands a successful take-off to the output dialog. The constructor loads the report definitions
 * first and the engine second, and connects the controls when both are usable. Changes to marks or
 * numbering go through UPDATEDWGS, which re-reads the engine's drawings, refills the list and then
 * renews the cached selection and the button states. The output dialog is given this dialog as its
 * owner.
 */
#include "editions/takeoff/zuvmassendialog.h"

#include <algorithm>
#include <any>

#include <QDialog>

#include "app/text/datalang.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "data/oxreports.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::editions {

namespace {

app::WindowHandle zuvHandle(const gui::Dialog& d) { return app::handleOf(d.window()); }

// Row numbers are 1-based. The result is null for a number outside the list, a row without
// "ZL_DWG" or a value of another type; the pointer form of any_cast yields null there instead of
// throwing.
drawings::OXDWGPTR zuvDrawingOfItem(const gui::ListView& lv, int no) {
    const auto item = app::GETLVITEMS(lv);
    if (no < 1 || no > static_cast<int>(item.size())) return nullptr;
    const auto& values = item[static_cast<std::size_t>(no - 1)].values;
    const auto it = values.find("ZL_DWG");
    if (it == values.end()) return nullptr;
    const auto* d = std::any_cast<drawings::OXDWGPTR>(&it->second);
    return d ? *d : nullptr;
}

}  // namespace

ZUVMASSENWIN::ZUVMASSENWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZUVMASSENWIN", false) {
    adopt<app::OXLV>("LVDWGS");
    setCaption("Massenermittlung");
}

ZUVMASSENDIALOG::ZUVMASSENDIALOG(QWidget* owner, const std::string& menuFile) : ZUVMASSENWIN(owner) {
    setClassName("ZUVMASSENDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    reports_ = std::make_unique<data::OXREPORTS>(data::masterReportTablePath());
    // On this early exit massen_ stays null and no handler is connected, so later code that can
    // still run, such as CLEANUP, has to test the pointer.
    if (reports_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    massen_ = std::make_unique<ZUVMASSEN>(menuFile);
    if (massen_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    get<gui::RadioButton>("RBINTERN").setChecked(true);
    on("LVDWGS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVDWGS"); });
    on("RBINTERN", gui::Event::Clicked, [this] { UPDATEDWGS(); });
    on("RBEXTERN", gui::Event::Clicked, [this] { UPDATEDWGS(); });
    on("PBADD", gui::Event::Clicked, [this] { PBADD(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBEXCEL", gui::Event::Clicked, [this] { PBEXCEL(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    UPDATEDWGS();
}

// Defined here because the header only forward-declares data::OXREPORTS, and the unique_ptr needs
// the complete type to delete it.
ZUVMASSENDIALOG::~ZUVMASSENDIALOG() = default;

bool ZUVMASSENDIALOG::internalNumbers() const { return !get<gui::RadioButton>("RBEXTERN").isChecked(); }

QWidget* ZUVMASSENDIALOG::ownerWindow() const { return window(); }

const gui::ListView* ZUVMASSENDIALOG::OLV() const { return &get<app::OXLV>("LVDWGS"); }

void ZUVMASSENDIALOG::UPDATEDWGS(int itemNo) {
    auto& lv = get<app::OXLV>("LVDWGS");
    (void)massen_->GETDWGS();
    // SETUPLV empties the list and builds its columns, so it has to run before DWGS2LV fills in
    // the rows.
    massen_->SETUPLV(lv, internalNumbers());
    massen_->DWGS2LV(lv, internalNumbers(), itemNo < 1 ? 1 : itemNo);
    // The selection cache must be renewed before MODECONTROLS, which decides on PBDEL from
    // selectedItems_.
    SETSELECTED();
    MODECONTROLS();
}

void ZUVMASSENDIALOG::SETSELECTED() {
    const auto& lv = get<app::OXLV>("LVDWGS");
    // Rows that yield no drawing stay in selectedItems_ but are left out of selected_, so the two
    // lists need not match index by index.
    selectedItems_ = lv.selectedItems();
    selected_.clear();
    for (int no : selectedItems_)
        if (auto d = zuvDrawingOfItem(lv, no)) selected_.push_back(d);
}

void ZUVMASSENDIALOG::DISPATCHLVS(const std::string&) {
    SETSELECTED();
    MODECONTROLS();
}

void ZUVMASSENDIALOG::MODECONTROLS() {
    const bool rows = get<app::OXLV>("LVDWGS").itemCount() > 0;
    get<gui::Button>("PBEXCEL").setEnabled(rows);
    get<gui::Button>("PBDEL").setEnabled(rows && !selectedItems_.empty());
}

bool ZUVMASSENDIALOG::MASSEN() {
    ERRMSG("Ermittle Massen aus CAD ...");
    const bool ok = massen_->GETCADDATA();
    if (ok)
        CLEARERRMSG();
    else
        ERRMSG(massen_->_XCERRMSG, true);
    MODECONTROLS();
    return ok;
}

void ZUVMASSENDIALOG::PBADD() {
    app::OXMFCOPENDIALOG dlg(zuvHandle(*this), "*.DWG");
    dlg.CAPTION(app::_T("Zeichnungen hinzufügen"));
    dlg.SETFILTER({"*.DWG"}, {app::_T("Zeichnungen")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnAllowMultiSelect | app::kOfnShareAware);
    dlg.INITIALDIRECTORY(app::currentProjectDirectory());
    if (!dlg.SHOW()) return;
    const std::vector<std::string> files = dlg.FILENAMES();
    if (files.empty()) return;
    // The list is read back afterwards, so it shows the marks as stored
    // even when they could not all be written.
    (void)massen_->TAGDWGS(files);
    UPDATEDWGS();
}

void ZUVMASSENDIALOG::PBDEL() {
    SETSELECTED();
    if (selected_.empty()) return;
    std::vector<std::string> names;
    for (const auto& d : selected_) names.push_back(d->_XCPHYSICALNAME);
    // The row above the first selected one becomes current: selection 3 and 4 gives row 2,
    // selection 1 gives max(1, 0) = 1. front() is valid because a non-empty selected_ implies a
    // non-empty selectedItems_.
    const int current = std::max(1, selectedItems_.front() - 1);
    (void)massen_->TAGDWGS(names, true);
    UPDATEDWGS(current);
}

void ZUVMASSENDIALOG::PBEXCEL() {
    if (!MASSEN()) return;
    app::showLaterDialog("OXREPORTSDIALOG", zuvHandle(*this),
                         {Value(14.0), Value(std::make_shared<results::OXREPORTSARGS>(this))});
}

void ZUVMASSENDIALOG::PBCLOSE() { ENDDIALOG(0); }

void ZUVMASSENDIALOG::CLEANUP() {
    _OXBASEDIALOG::CLEANUP();
    // The engine is missing when the report definitions could not be loaded.
    if (massen_) massen_->DESTROY();
}

void installTakeoffDialog() {
    // The argument list is ignored, so the menu file stays empty and the engine falls back to the
    // one of the settings.
    app::registerLaterDialog("ZUVMASSENDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        ZUVMASSENDIALOG dlg(app::ownWidgetOf(owner));
        return app::showWindowOutcome(dlg);
    });
}

}  // namespace tamo::editions
