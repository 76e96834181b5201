/*
 * Shows the base data, revision index and in/out history of one drawing and saves what is changed
 * there. A dialog called by the CAD side looks its drawing up from the exchange file, otherwise
 * the caller passes the record in; both ways end in _XODWG, which the methods test before they
 * work on it. DISPLAYDWG carries the record into the controls and PBSAVE carries it back to the
 * drawing list. CLEANUP writes the drawing info file for the CAD side and must come before the
 * engine is destroyed.
 */
#include "drawings/dwgsetindex.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "drawings/drawutil.h"
#include "drawings/dwgman.h"
#include "drawings/dwgxman.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::drawings {

namespace {

// Answers nullptr when the page has no such control or the control is no edit field, so callers
// test the result.
gui::Edit* editOf(app::_OXBASEDIALOG& page, const char* name) { return dynamic_cast<gui::Edit*>(page.control(name)); }

// The drawing named by the exchange file's first parameter: its file name
// without the extension, compared trimmed and in upper case.
OXDWGPTR drawingOfRequest(DWGMAN& engine) {
    std::string status;
    std::vector<std::string> params;
    app::OXCDGETPARAMETERS(status, params);
    if (params.empty()) return nullptr;
    std::string name = common::trimSpaces(params.front());
    // Cuts at the last dot, so "PLAN.V2.DWG" becomes "PLAN.V2" and a dot inside the drawing's name
    // survives.
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    name = fs::foldCase(common::trimSpaces(name));
    if (name.empty()) return nullptr;
    OXDWGPTR d = engine.SEEKDWGPHYSICAL(name);
    // A record without a positive record number is no row of the drawing list and counts as not
    // found.
    return d && d->_XIRECNO > 0 ? d : nullptr;
}

}  // namespace

DWGXMANSETINDEXWIN::DWGXMANSETINDEXWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "DWGXMANSETINDEXWIN", calledByCad) {}

DWGXMANSETINDEXDIALOG::DWGXMANSETINDEXDIALOG(QWidget* owner, bool calledByCad, OXDWGPTR dwg)
    : DWGXMANSETINDEXWIN(owner, calledByCad) {
    setClassName("DWGXMANSETINDEXDIALOG");
    auto& tabs = get<gui::TabControl>("TABINPUT");
    base_ = std::make_unique<app::_OXBASEDIALOG>(window(), "DWGXMANTABBASEWIN");
    base_->setClassName("DWGXMANTABBASEDIALOG");
    base_->TRANSLATE();
    tabs.addPage("BASE", app::_T("Basisdaten"));
    tabs.addPage("INDEX", app::_T("Indexverwaltung"));
    tabs.addPage("INOUT", app::_T("Ein-/Ausgang"));
    tabs.attachPage("BASE", *base_);
    tabs.selectPage("BASE");

    tree_ = drawingGroupTree(1);
    // The engine gets a plain pointer to the tree, which stays owned by tree_; without a readable
    // group system that pointer is null.
    engine_ = std::make_shared<DWGMAN>(tree_.get());
    if (auto* cb = dynamic_cast<gui::ComboBox*>(base_->control("CBTYPE"))) engine_->SETUPTYPELB(*cb);
    if (tree_) tree_->ADDNOTIFICATIONCLIENT(engine_);
    partner_ = drawingGroupTree(2);

    // Has to be settled before the history pages are built, because they are handed _XODWG. Called
    // by the CAD side, the `dwg` argument is ignored.
    _XODWG = calledByCad ? drawingOfRequest(*engine_) : std::move(dwg);
    DWGHISTORYPAGES::Hooks hooks;
    hooks.save = [this] { PBSAVE(); };
    hooks.firstEntryDefaults = false;
    history_ = std::make_unique<DWGHISTORYPAGES>(*this, *engine_, _XODWG, partner_, std::move(hooks));

    base_->on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });
    base_->on("PBBASELINK", gui::Event::Clicked, [this] { PBBASELINK(); });
    base_->on("PBBASELINKDEL", gui::Event::Clicked, [this] { PBBASELINKDEL(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    DISPLAYDWG();
}

DWGXMANSETINDEXDIALOG::~DWGXMANSETINDEXDIALOG() {
    // The pages go before the window they sit in.
    history_.reset();
    base_.reset();
}

void DWGXMANSETINDEXDIALOG::DISPLAYDWG() {
    if (!_XODWG) return;
    const OXDWG& d = *_XODWG;
    if (gui::Control* c = base_->control("SLENAME")) c->disable();
    if (auto* cb = dynamic_cast<gui::ComboBox*>(base_->control("CBTYPE"))) {
        // Item 0 leaves the box without an entry when it does not offer the drawing's type.
        if (!cb->selectValue(d._XCID)) cb->setCurrentItemNo(0);
        cb->disable();
    }
    showBaseFields(*base_, d, true);
    // With a base link the external number and its index come from the linked drawing, so they can
    // be typed only while the link is blank.
    const bool free = common::trimSpaces(d._XCZVLINK).empty();
    for (const char* c : {"SLEZNRE", "SLEZNREIND"})
        if (gui::Control* ctl = base_->control(c)) ctl->setEnabled(free);
    history_->toView();
}

void DWGXMANSETINDEXDIALOG::PBSAVE() {
    if (!_XODWG) return;
    OXDWG& d = *_XODWG;
    auto text = [&](const char* name) {
        auto* e = editOf(*base_, name);
        return e ? common::trimSpaces(e->text()) : std::string();
    };
    readBaseFields(*base_, d, true);
    // The sheet numbers are not covered by readBaseFields. Text such as "3a" gives 3, and an empty
    // or wordy field gives 0.
    d._XIBLATT = std::atoi(text("SLEBLATT").c_str());
    d._XIVON = std::atoi(text("SLEVON").c_str());
    // The index and in/out lists are those of the record the pages show.
    engine_->SAVEDWG(d);
}

void DWGXMANSETINDEXDIALOG::PBBASELINK() {
    if (!_XODWG || !engine_ || !pickBaseLink(window(), *engine_, *_XODWG)) return;
    DISPLAYDWG();
}

void DWGXMANSETINDEXDIALOG::PBBASELINKDEL() {
    if (!_XODWG) return;
    // Clears the link in memory; PBSAVE is what stores it. DISPLAYDWG then opens the external
    // number fields for typing.
    _XODWG->_XCZVLINK.clear();
    DISPLAYDWG();
}

void DWGXMANSETINDEXDIALOG::PBCLOSE() { ENDDIALOG(2); }

void DWGXMANSETINDEXDIALOG::CLEANUP() {
    if (!engine_) return;
    // Forgets earlier failures, so that one noted afterwards belongs to the info file written
    // next.
    fs::clearWriteFailure();
    if (_XODWG && !engine_->WRITEDWGINFOFILE(*_XODWG)) {
        // The CAD side fills the title block from the file after the dialog:
        // another drawing's data left there would go into this one's.
        std::error_code ec;
        std::filesystem::remove(fs::resolvePath(DWGMAN::dwgInfoFile()), ec);
        app::FILENOTCREATED(app::handleOf(window()), DWGMAN::dwgInfoFile());
    }
    engine_->DESTROY();
}

void installSetIndexDialog() {
    cadlink::registerDialogClass("DWGXMANSETINDEXDIALOG", [](const std::optional<Value>&) {
        auto dlg = std::make_unique<DWGXMANSETINDEXDIALOG>(nullptr, true, nullptr);
        // A file the drawing list does not hold is answered "CANCEL" unseen.
        if (!dlg->_XODWG) return std::unique_ptr<app::_OXBASEDIALOG>();
        return std::unique_ptr<app::_OXBASEDIALOG>(std::move(dlg));
    });
}

}  // namespace tamo::drawings
