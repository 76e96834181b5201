#pragma once
// The round trip with the lighting program Luxoma as the CAD side opens it:
// the drawing's building structure as a tree in which the user marks rooms;
// the export writes them with their luminaires as a request and starts the
// converter, the import reads its answer through the luminaire match dialog
// and hands the CAD side the new luminaires with the list of old ones to
// erase; "Vis One" shows one room's outline in the drawing.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "classification/oyob.h"
#include "lighting/dialuxmatchsym.h"
#include "lighting/lxi2.h"

namespace tamo::app {
class OYTREEVIEW;
}
namespace tamo::classification {
class OYOBS;
}
namespace tamo::gui {
class TreeView;
}
namespace tamo::objects {
class OXIOBJECTSETTINGS;
}

namespace tamo::lighting {

class LUXOMAWIN : public app::_OXBASEDIALOG {
public:
    LUXOMAWIN(QWidget* owner, bool calledByCad);
};

class LUXOMADIALOG : public LUXOMAWIN, public DIALUXMATCHOWNER {
public:
    // Mark states of a tree item.
    enum MARK { UNMARKED = 0, MARKED = 1, PARTLY = 2 };

    // _XSIRC -1: the current drawing has no settings and the dialog is not
    // to be shown.
    LUXOMADIALOG(QWidget* owner, bool calledByCad);
    ~LUXOMADIALOG() override;

    bool _XLRELUX() const override { return false; }
    // The match dialog's round-trip steps stay off, as for the other imports.
    bool _XLLUXOMA() const override { return false; }
    QWidget* ownerWindow() const override;

    void MARKCHILDREN(gui::TreeView& tv, bool mark);
    void MARKCOMPLETETV(gui::TreeView& tv, bool mark);
    void MODEMARKS(gui::TreeView& tv);
    void PBOBMARK();
    void PBOBUNMARK();
    void PBOBMARKALL();
    void PBOBUNMARKALL();
    void PBEXPORT();
    void PBIMPORT();
    void PBVIS();
    void PBVISCALLBACK();
    bool SETCURRENTOB();
    void MODECONTROLS();
    void TREEVIEWSELECTIONCHANGED();
    void DISABLECONTROLS();

    static int markOf(const gui::TreeView& tv, const std::string& name);
    static void setMark(gui::TreeView& tv, const std::string& name, int state);

    // The rooms the export takes: marked items of the room class, in tree order.
    std::vector<classification::OYOBPTR> markedRooms() const;
    bool isRoom(const classification::OYOB& item) const;

    app::OYTREEVIEW& tv() const;
    LXI2& interchange() { return *_XOLXI; }
    const classification::OYOBPTR& current() const { return current_; }

    std::shared_ptr<objects::OXIOBJECTSETTINGS> _XOSETTINGS;
    std::unique_ptr<LXI2> _XOLXI;

private:
    classification::OYOBS* building_ = nullptr;
    classification::OYOBPTR current_;
};

// Registers the dialog for the CAD side's service.
void installLuxomaDialog();

}  // namespace tamo::lighting
