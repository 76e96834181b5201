#pragma once
// The system, product and size lists every raceway dialog couples to the
// catalogue: filling, the current entries and the reaction to a changed
// selection. A dialog derives from its window class and from this; it names
// its lists and overrides what it does differently (more detail lists, other
// reactions, its enable rules).
#include <memory>
#include <string>

#include "raceways/rwdata.h"

namespace tamo::gui {
class Dialog;
}

namespace tamo::raceways {

class RWSELECTION {
public:
    struct Names {
        std::string systems;
        std::string products;
        std::string variants;  // empty: a dialog without size list
        bool withNone = true;  // "<ohne>" heads the system list
    };

    // Binds the lists by name and reacts to their selection changes.
    RWSELECTION(gui::Dialog& dialog, const RWDATA& catalogue, Names names);
    virtual ~RWSELECTION();
    RWSELECTION(const RWSELECTION&) = delete;
    RWSELECTION& operator=(const RWSELECTION&) = delete;

    // The catalogue's systems; the position selected (the first entry when
    // it selects none).
    void FILLSYSTEMS(int position = 1);
    void SETSYSTEM();
    void DISPLAYPRODUCTS(int position = 1);
    void SETPRODUCT();
    // Fills the size list, selects the position and makes that size current.
    // The fitting position is for members with a fitting list.
    virtual void DISPLAYDETAILS(int variantPosition = 1, int fittingPosition = 1);
    void SETVARIANT();
    // A list's selection changed (by its name).
    virtual void LISTBOXSELECT(const std::string& control);
    // The dialog's enable rules.
    virtual bool MODECONTROLS() { return true; }

    // Never null: placeholders "<ohne>" stand in.
    const RWSYSTEMPTR& currentSystem() const { return system_; }
    const RWPRODUCTPTR& currentProduct() const { return product_; }
    const RWPRODUCTVARIANTPTR& currentVariant() const { return variant_; }

protected:
    const RWDATA& catalogue() const { return catalogue_; }
    const Names& listNames() const { return names_; }
    RacewayList& systemList() { return *systems_; }
    RacewayList& productList() { return *products_; }
    RacewayList* variantList() { return variants_.get(); }

private:
    const RWDATA& catalogue_;
    Names names_;
    std::unique_ptr<RacewayList> systems_, products_, variants_;
    RWSYSTEMPTR system_;
    RWPRODUCTPTR product_;
    RWPRODUCTVARIANTPTR variant_;
};

}  // namespace tamo::raceways
