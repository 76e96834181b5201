/*
 * Supplies the steps the detector dialogs build on: library and settings, then the symbol, its
 * layer, and the layout list for CAD. The steps share library_, sym_, layer_ and colour_, each
 * relying on what earlier ones left there. GETLAYER tests its pointers itself, whereas pickSymbol
 * and layoutResults use theirs untested, so a dialog must not go on after takeLibraryAndSettings
 * has failed.
 */
#include "building/detectordialogbase.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "building/firedetectorshared.h"
#include "common/oxicon.h"
#include "objects/oxi.h"
#include "platform/gui/controls.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"

namespace tamo::building {

DETECTORDIALOGBASE::DETECTORDIALOGBASE(QWidget* owner, const char* resource, bool calledByCad)
    : _OXBASEDIALOG(owner, resource, calledByCad) {
    OXICON1 = &adopt<common::OXICON>("OXICON1");
}

bool DETECTORDIALOGBASE::takeLibraryAndSettings() {
    library_ = fdshared::programLibrary();
    // A failure here can leave library_ set with settings_ null, so callers go by the return value
    // and not by library_.
    settings_ = library_ ? fdshared::drawingSettings() : nullptr;
    if (settings_) return true;
    _XSIRC = -1;
    return false;
}

void DETECTORDIALOGBASE::takeSymbol(const std::string& oz, const std::string* typeOz) {
    // The previous symbol is given up in any case; an unknown OZ leaves sym_ null.
    sym_ = library_ && library_->_XOSYMS ? library_->_XOSYMS->GETSYM(oz) : nullptr;
    if (!sym_ || !typeOz) return;
    // The type has to be set before SETTYPEATTTRIBS loads the attributes for it.
    sym_->_XCTYPEOZ = *typeOz;
    sym_->SETTYPEATTTRIBS(library_);
}

bool DETECTORDIALOGBASE::checked(const char* name) const { return get<gui::Button>(name).isChecked(); }

bool DETECTORDIALOGBASE::GETLAYER(bool preview) {
    if (!library_ || !sym_) return false;
    return fdshared::chooseLayer(*library_, *sym_, window(), preview, layer_, colour_);
}

// Leaves sym_ unchanged; taking over the returned symbol is up to the caller.
std::shared_ptr<symbols::OXSLSYM> DETECTORDIALOGBASE::pickSymbol(std::optional<std::string>* typeOz) {
    const auto outcome = app::showLaterDialog(
        "OXSLPICKDIALOG", app::handleOf(window()),
        {Value(false), Value(std::string(objects::OXI::KAPPVDS)), Value(sym_ ? sym_->_XCOZ : std::string())});
    if (!outcome || outcome->status != 0) return nullptr;
    auto it = outcome->results.find("_XCOZ");
    if (it == outcome->results.end() || !it->second.isText() || !library_->_XOSYMS) return nullptr;
    auto chosen = library_->_XOSYMS->GETSYM(it->second.text());
    if (!chosen) return nullptr;
    if (typeOz) {
        // Reached only with a valid symbol, so typeOz stays untouched whenever null is returned.
        auto type = outcome->results.find("_XCTYPEOZ");
        if (type != outcome->results.end() && type->second.isText()) *typeOz = type->second.text();
    }
    return chosen;
}

// Needs a symbol, and GETLAYER beforehand for layer and colour. The list is taken by value, so the
// symbol works on this copy through the pointer.
std::vector<std::string> DETECTORDIALOGBASE::layoutResults(std::vector<std::string> list) {
    return sym_->SAVE2RESULTS(window(), layer_, colour_, &list, 0, false, false, 1, 1, library_);
}

}  // namespace tamo::building
