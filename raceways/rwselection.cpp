/*
 * Keeps a chain of combo boxes for system, product and size in step with the chosen catalogue
 * objects. The DISPLAY methods fill a list from the object one level up, and the SET methods turn
 * the list's current number into an object. A change at one level therefore runs down through all
 * levels below it. system_, product_ and variant_ are replaced by "<ohne>" placeholders rather
 * than left null, so the next step can use them unchecked.
 */
#include "raceways/rwselection.h"

#include "app/text/translator.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

namespace tamo::raceways {

namespace {

std::string selectionNoneText() { return app::_T("<ohne>"); }

// A default that selects no entry falls back to the first one.
void selectionSelect(RacewayList& list, int position) {
    list.setCurrentItemNo(position);
    if (list.currentItemNo() == 0 && list.itemCount() > 0) list.setCurrentItemNo(1);
}

}  // namespace

RWSELECTION::RWSELECTION(gui::Dialog& dialog, const RWDATA& catalogue, Names names)
    : catalogue_(catalogue), names_(std::move(names)) {
    systems_ = std::make_unique<RacewayList>(dialog.get<gui::ComboBox>(names_.systems));
    products_ = std::make_unique<RacewayList>(dialog.get<gui::ComboBox>(names_.products));
    // Without a variants name there is no size list: DISPLAYDETAILS then returns at once and
    // variant_ stays the placeholder set below.
    if (!names_.variants.empty()) variants_ = std::make_unique<RacewayList>(dialog.get<gui::ComboBox>(names_.variants));
    system_ = std::make_shared<RWSYSTEM>();
    system_->_XCDESCR = selectionNoneText();
    product_ = std::make_shared<RWPRODUCT>();
    product_->_XCDESCR = selectionNoneText();
    variant_ = std::make_shared<RWPRODUCTVARIANT>();
    variant_->_XCDESCR = selectionNoneText();
    for (const std::string* name : {&names_.systems, &names_.products, &names_.variants}) {
        if (name->empty()) continue;
        const std::string control = *name;
        // The handler captures this, so the object must still exist whenever the dialog raises the
        // event. The control name is captured as a copy for LISTBOXSELECT to compare.
        dialog.on(control, gui::Event::SelectionChanged, [this, control] { LISTBOXSELECT(control); });
    }
}

RWSELECTION::~RWSELECTION() = default;

// Fills and selects only; system_ keeps its old object until SETSYSTEM runs.
void RWSELECTION::FILLSYSTEMS(int position) {
    catalogue_.SYSTEMS2LB(*systems_, position, names_.withNone);
    selectionSelect(*systems_, position);
}

void RWSELECTION::SETSYSTEM() {
    // The flag must be the one FILLSYSTEMS filled the list with, so that the current number is
    // read in the same numbering.
    system_ = catalogue_.GETSYSTEMBYINDEX(systems_->currentItemNo(), names_.withNone);
    // An empty catalogue without "<ohne>" entry: the placeholder all the same.
    if (!system_) {
        system_ = std::make_shared<RWSYSTEM>();
        system_->_XCDESCR = selectionNoneText();
    }
}

void RWSELECTION::DISPLAYPRODUCTS(int position) {
    system_->PRODUCTS2LB(*products_, position);
    selectionSelect(*products_, position);
}

void RWSELECTION::SETPRODUCT() {
    // Needs system_ and the product list to belong together, so after a system change
    // DISPLAYPRODUCTS must run first; otherwise the number would pick from the new system by the
    // old list's selection.
    product_ = system_->GETPRODUCTBYINDEX(products_->currentItemNo(), true);
    if (!product_) {
        product_ = std::make_shared<RWPRODUCT>();
        product_->_XCDESCR = selectionNoneText();
    }
}

// Also sets variant_ through SETVARIANT, so callers need no separate call after it.
void RWSELECTION::DISPLAYDETAILS(int variantPosition, int /*fittingPosition*/) {
    if (!variants_) return;
    product_->VARIANTS2LB(*variants_, variantPosition);
    selectionSelect(*variants_, variantPosition);
    SETVARIANT();
}

void RWSELECTION::SETVARIANT() {
    variant_ = variants_ ? product_->GETVARIANTBYINDEX(variants_->currentItemNo(), true) : nullptr;
    if (!variant_) {
        variant_ = std::make_shared<RWPRODUCTVARIANT>();
        variant_->_XCDESCR = selectionNoneText();
    }
}

void RWSELECTION::LISTBOXSELECT(const std::string& control) {
    if (control == names_.systems) {
        // The order matters: each list is filled from the object set just before it, and
        // MODECONTROLS comes last, when all three levels have been updated.
        SETSYSTEM();
        DISPLAYPRODUCTS();
        SETPRODUCT();
        DISPLAYDETAILS();
        MODECONTROLS();
    } else if (control == names_.products) {
        SETPRODUCT();
        DISPLAYDETAILS();
        MODECONTROLS();
    } else if (!names_.variants.empty() && control == names_.variants) {
        SETVARIANT();
        MODECONTROLS();
    }
}

}  // namespace tamo::raceways
