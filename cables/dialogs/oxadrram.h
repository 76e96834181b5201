#pragma once
// The address manager "Adressen-Manager": the ordering systems of one kind
// (addresses, plant and location codes), the item tree of the chosen system
// with the symbols that carry its items, and the assignment of items to
// symbols clicked in the drawing, its removal, transfer and highlighting.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "cables/obfilter.h"
#include "objects/oxidataipc.h"

namespace tamo::app {
class OYTREEVIEW;
}
namespace tamo::classification {
class OYOB;
class OYOBS;
class OYOSYSTEM;
}  // namespace tamo::classification

namespace tamo::cables {

class OXADRRAMWIN : public app::_OXBASEDIALOG {
public:
    OXADRRAMWIN(QWidget* owner, bool calledByCad);
};

class OXADRRAMDIALOG : public OXADRRAMWIN {
public:
    static constexpr int kKillTimer = 1;

    OXADRRAMDIALOG(QWidget* owner, bool calledByCad);
    ~OXADRRAMDIALOG() override;

    // ---- events
    void TREEVIEWSELECTIONCHANGED();
    void LISTBOXSELECT();
    void BUTTONCLICK(const std::string& control);
    void PBSTRUCT();
    void PBFILTER();
    void PBCLOSE();
    void TIMER();
    bool ENDDIALOG(int code = 2);
    bool QUERYCLOSE(bool checkOnly = false) override;
    void CLEANUP() override;

    // ---- internal
    void SETUPOSYSTEM();
    bool SETCURRENTOB();
    void MODECONTROLS();
    void SETUPNOTIFICATIONS() {}

    // ---- assignment, removal, transfer, highlight
    void PBPICK();
    void PBPICKCALLBACK();
    void PBDEL();
    void PBUPDATE();
    void PBUPDATECALLBACK() {}
    void PBVIS();
    void PBVISCALLBACK();

    // The symbol (CAD handle) that carries the item; empty when none.
    std::string holderOf(const std::string& itemOz) const;
    app::OYTREEVIEW& tv() const;
    const std::vector<std::shared_ptr<classification::OYOSYSTEM>>& systems() const { return systems_; }

    std::shared_ptr<classification::OYOSYSTEM> _XOOSYSTEM;
    std::shared_ptr<classification::OYOBS> _XOOBS;
    std::shared_ptr<classification::OYOB> _XOOB;
    bool _XLCLIENT = false;
    objects::OXIDATAIPC _XOIPC;
    OBFILTER _XOFILTER;
    bool _XLCHANGED = false;
    bool _XLCLOSEOK = false;
    bool _XLQUERYCLOSE = false;
    std::string _XCADRKEY;
    std::string _XCDBF;

private:
    void timer(int id) override;
    // The holder handles are kept beside the items, by item OZ, so that the
    // explorer saves the items' own data texts unchanged.
    void findHolders();
    void fillTree(const std::shared_ptr<classification::OYOB>& select);
    // Redraws the entry of an item, with the image of its holder state.
    void redraw(const std::shared_ptr<classification::OYOB>& item);
    bool isClient(const classification::OYOB& item) const;
    std::string appData(const char* key) const;

    std::vector<std::shared_ptr<classification::OYOSYSTEM>> systems_;
    std::map<std::string, std::string> holders_;
    bool initDone_ = false;
};

// Start-up: the address manager for the CAD side (service 507).
void installAddressManager();

}  // namespace tamo::cables
