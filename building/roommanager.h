#pragma once
// The room manager of the CAD side (service 4): the drawing's building and
// its zones as a tree; per room or area item the outline is captured,
// shown or deleted in the drawing, the texts are taken from picked CAD
// texts, and the room attributes are listed.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "building/roomtree.h"

namespace tamo::app {
class OYTREEVIEW;
}
namespace tamo::objects {
class ASHRAEUDAS;
class UDASETS;
class UDAS;
}  // namespace tamo::objects

namespace tamo::building {

class OB3MANWIN : public app::_OXBASEDIALOG {
public:
    OB3MANWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OB3MANWIN", calledByCad) {}
};

class BMDIALOG : public OB3MANWIN {
public:
    BMDIALOG(QWidget* owner, bool calledByCad);
    ~BMDIALOG() override;

    void PBSTRUCT();
    void PBCLOSE();
    void PBCADREGION();
    void PBPOLY();
    void PBVIS();
    void PBDEL();
    void PBLABEL1();
    void PBLABEL2();
    void TREEVIEWSELECTIONCHANGED();
    void TIMER();
    void timer(int id) override;

    void REGIONCALLBACK();
    void VISCALLBACK();
    void PBLABEL1CALLBACK();
    void PBLABEL2CALLBACK();

    void MODECONTROLS();
    bool SETCURRENTOB();
    void DISPLAYZONEDETAILS(bool show, bool zone);
    // The label from the CAD answer's lines: one line as it is, several
    // through the multi-line text dialog (empty when that is cancelled).
    std::string GETLABELVALUE(const std::vector<std::string>& lines);
    void SETTOOLTIPS();

    RoomTree& rooms() { return rooms_; }
    const classification::OYOBPTR& current() const { return current_; }
    app::OYTREEVIEW& tv();
    bool closeTimerRunning() const { return closeTimer_; }

private:
    // The drawing's part of the building tree; false, after the box that
    // names the file and why, when its index could not be built.
    bool openTree();
    void labelCallback(bool shortText);
    void storeCurrent();
    void CLEANUP() override;

    RoomTree rooms_;
    classification::OYOBPTR current_;
    std::unique_ptr<objects::ASHRAEUDAS> definitions_;
    std::unique_ptr<objects::UDASETS> sets_;
    std::shared_ptr<objects::UDAS> roomAttributes_;
    bool closeTimer_ = false;
};

void installRoomManager();
void uninstallRoomManager();

}  // namespace tamo::building
