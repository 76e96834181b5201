#pragma once
// The raceway dialogs of the CAD side around the system types: the
// project's default products (service 782), one step of an installation
// line (783) and the catalogue product of routes drawn in 2D (739).
#include <memory>
#include <string>

#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "raceways/oxvstypes.h"
#include "raceways/rwdata.h"

namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::raceways {

// Half a catalogue width as the CAD side gets it: rounded to the decimals,
// never cut ("0.10000", "150.00000").
std::string racewayHalfWidth(double width, int decimals);

// What a dialog's OK does with the objects the CAD side handed in: stores
// them in the current drawing's database (SAVE2DB) and writes them back for
// the CAD side (PUTDATA, refreshed first unless asIs). A step that fails is
// reported over `owner` (the drawing's database, or the exchange file, is
// named) and nothing is written back after a failed store. FALSE when a step
// failed: the caller then answers no job.
bool storeAndHandBack(app::WindowHandle owner, objects::OXIDATAIPC& objects, bool asIs = false);
// Each step alone, reported the same way.
bool storeInDrawing(app::WindowHandle owner, objects::OXIDATAIPC& objects);
bool handBack(app::WindowHandle owner, objects::OXIDATAIPC& objects, bool asIs = false);

// ---- project defaults

class CSSDEFAULTWIN : public app::_OXBASEDIALOG {
public:
    CSSDEFAULTWIN(QWidget* owner, bool calledByCad);
};

class CSSDEFAULTDIALOG : public CSSDEFAULTWIN {
public:
    CSSDEFAULTDIALOG(QWidget* owner, bool calledByCad);
    ~CSSDEFAULTDIALOG() override;

    void DISPLAYSUBTYPE();
    void SAVESUBTYPE();
    void LISTBOXSELECT();
    void PBOK();

    OXVSTYPES& types() { return *types_; }

private:
    std::unique_ptr<OXVSTYPES> types_;
    std::unique_ptr<VsList> typeList_, subTypeList_;
    // The type the type list held until the current selection change.
    OXVSTYPEPTR current_;
};

// ---- installation line

class ILCREATEWIN : public app::_OXBASEDIALOG {
public:
    ILCREATEWIN(QWidget* owner, bool calledByCad);
};

class ILCREATEDIALOG : public ILCREATEWIN {
public:
    ILCREATEDIALOG(QWidget* owner, bool calledByCad);
    ~ILCREATEDIALOG() override;

    void DISPLAYPRODUCTS(int row = 1);
    void DISPLAYDETAILS(int sizeRow = 1, int fittingRow = 1);
    void LISTBOXSELECT(const std::string& control);
    void SAVESETTINGS();
    void SAVERESULTS(const std::string& mode);
    bool CHECKINPUT() { return true; }
    void MODECONTROLS() {}
    void DISPLAYSUBTYPE() {}
    void PBSTART() { step("1"); }
    void PBCONTINUE() { step("2"); }
    void PBSTOP() { step("3"); }

    RWSYSTEMPTR selectedSystem() const;
    RWPRODUCTPTR selectedProduct() const;
    RWPRODUCTVARIANTPTR selectedVariant() const;
    RWFITTINGPTR selectedFitting() const;

private:
    void step(const std::string& mode);

    std::unique_ptr<RWDATA> catalogue_;
    std::unique_ptr<RacewayList> systems_, products_, variants_, fittings_;
    std::unique_ptr<OXBOXES> boxes_;
    std::unique_ptr<VsList> boxList_;
};

// ---- 2D raceway properties

class VSTR2DEDITWIN : public app::_OXBASEDIALOG {
public:
    VSTR2DEDITWIN(QWidget* owner, bool calledByCad);
};

class VSTR2DEDITDIALOG : public VSTR2DEDITWIN {
public:
    // Not shown (result -1) when the CAD side sent no route.
    VSTR2DEDITDIALOG(QWidget* owner, bool calledByCad);
    ~VSTR2DEDITDIALOG() override;

    void DISPLAYPRODUCTS(int row = 1);
    void DISPLAYDETAILS(int sizeRow = 1, int fittingRow = 1);
    void LISTBOXSELECT(const std::string& control);
    bool CHECKINPUT() { return true; }
    void DISPLAYDATA() {}
    void DISPLAYDIM() {}
    void DISPLAYSUBTYPE() {}
    void MODECONTROLS() {}
    void PBOK();
    void PBDEFAULTS();

    const objects::OXIDATAIPC& routes() const { return *routes_; }

private:
    RWSYSTEMPTR selectedSystem() const;
    RWPRODUCTPTR selectedProduct() const;

    std::unique_ptr<objects::OXIDATAIPC> routes_;
    std::unique_ptr<RacewayList> systems_, products_, variants_, fittings_;
    std::unique_ptr<OXBOXES> boxes_;
    std::unique_ptr<VsList> boxList_;
};

// Registers the three dialogs for the CAD side's services 782, 783 and 739.
void installRacewayDialogs();

}  // namespace tamo::raceways
