#pragma once
// "Trassen-Info" (service 720): the cables on the route section the CAD side
// selected, as a summary per type and dimension and as a cable list, and for
// a tray or trunking of the raceway catalogue a third page that checks the
// tray width or the trunk fill. The dialog changes no data; the CAD side
// always gets "TERMINATE".
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "raceways/oxtrinfo.h"
#include "raceways/oxvstypes.h"
#include "raceways/rwdata.h"
#include "raceways/trtray.h"

namespace tamo::app {
class OXLV;
}
namespace tamo::objects {
class OXIDATAIPC;
class OXIOBJECT;
}  // namespace tamo::objects

namespace tamo::raceways {

class TRINFODIALOG;

// A page with one list view filling it.
class TRINFOTABDIALOG : public app::_OXBASEDIALOG {
public:
    explicit TRINFOTABDIALOG(TRINFODIALOG& owner);
    app::OXLV& list();
};

class TRINFOTRAYWIN : public app::_OXBASEDIALOG {
public:
    explicit TRINFOTRAYWIN(QWidget* owner);
};

class TRINFOTRAYDIALOG : public TRINFOTRAYWIN {
public:
    explicit TRINFOTRAYDIALOG(TRINFODIALOG& owner);
    void INITDATA();
    bool PBUPDATE(bool first = false);
    bool CHECKINPUT(bool withoutWidth = false);
    bool SAVESETTINGS();
    app::OXLV& list();
    const TRTRAY* tray() const { return tray_.get(); }

private:
    void showError(const std::string& text);
    TRINFODIALOG& owner_;
    std::unique_ptr<TRTRAY> tray_;
};

class TRINFOTRUNKWIN : public app::_OXBASEDIALOG {
public:
    explicit TRINFOTRUNKWIN(QWidget* owner);
};

class TRINFOTRUNKDIALOG : public TRINFOTRUNKWIN {
public:
    explicit TRINFOTRUNKDIALOG(TRINFODIALOG& owner);
    void INITDATA();
    bool PBUPDATE();
    bool CHECKINPUT();
    bool SAVESETTINGS();
    void LISTBOXSELECT();
    app::OXLV& list();
    const TRTRUNK* trunk() const { return trunk_.get(); }

private:
    TRINFODIALOG& owner_;
    std::unique_ptr<TRTRUNK> trunk_;
    std::unique_ptr<OXTRUNKING> trunks_;
};

class TRINFOWIN : public app::_OXBASEDIALOG {
public:
    TRINFOWIN(QWidget* owner, bool calledByCad);
};

class TRINFODIALOG : public TRINFOWIN {
public:
    TRINFODIALOG(QWidget* owner, bool calledByCad);
    ~TRINFODIALOG() override;

    void POSTINIT();
    void PBCLOSE();
    void PBCAD();
    void PBCADCALLBACK();
    void CLEANUP() override;

    OXTRINFO* OTRINFO() const { return info_.get(); }
    const objects::OXIOBJECT* OOBJECT() const { return route_.get(); }
    RWPRODUCTVARIANTPTR _XORWVARIANT;
    const RWPRODUCTPTR& product() const { return product_; }

    TRINFOTABDIALOG* summaryPage() const { return kum_.get(); }
    TRINFOTABDIALOG* listPage() const { return details_.get(); }
    TRINFOTRAYDIALOG* trayPage() const { return tray_.get(); }
    TRINFOTRUNKDIALOG* trunkPage() const { return trunk_.get(); }

private:
    std::shared_ptr<objects::OXIOBJECT> route_;
    RWPRODUCTPTR product_;
    std::unique_ptr<OXTRINFO> info_;
    std::unique_ptr<TRINFOTABDIALOG> kum_, details_;
    std::unique_ptr<TRINFOTRAYDIALOG> tray_;
    std::unique_ptr<TRINFOTRUNKDIALOG> trunk_;
};

// Registers the dialog of service 720 with the CAD side's dispatch.
void installRouteInfoDialog();

// The catalogue the dialog finds the route's raceway in; nullptr: the
// program's one (GETRWDATAOBJECT). For runs that bring their own.
void setRouteInfoCatalogue(const RWDATA* catalogue);

}  // namespace tamo::raceways
