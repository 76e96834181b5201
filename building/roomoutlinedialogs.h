#pragma once
// The CAD side's dialogs that bind room outlines to items of the building
// structure: store one captured outline (service 705), import the region
// file of several (736), pick a room or zone item (732).
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "building/roomtree.h"

namespace tamo::app {
class OYTREEVIEW;
}

namespace tamo::building {

class OB3MANSAVEREGIONWIN : public app::_OXBASEDIALOG {
public:
    OB3MANSAVEREGIONWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OB3MANSAVEREGIONWIN", calledByCad) {}
};

class OB3MANSAVEREGIONDIALOG : public OB3MANSAVEREGIONWIN {
public:
    OB3MANSAVEREGIONDIALOG(QWidget* owner, bool calledByCad);

    virtual void MODECONTROLS();
    void TREEVIEWSELECTIONCHANGED();
    virtual void TREEVIEWMOUSEBUTTONDOUBLECLICK();
    virtual void PBOK();
    bool SETCURRENTOB();
    void TOOLTIPINIT();
    void PBSTRUCT();

    RoomTree& rooms() { return rooms_; }
    const classification::OYOBPTR& current() const { return current_; }
    app::OYTREEVIEW& tv();

protected:
    // The constructor's steps after the layout; -1 in _XSIRC when not shown.
    void INIT();
    void answerCurrent();

    RoomTree rooms_;
    classification::OYOBPTR current_;
};

class OB3MANIMPORTDIALOG : public OB3MANSAVEREGIONDIALOG {
public:
    OB3MANIMPORTDIALOG(QWidget* owner, bool calledByCad);
    void MODECONTROLS() override;
    void TREEVIEWMOUSEBUTTONDOUBLECLICK() override {}
    void PBOK() override;

    // One block of the region file.
    struct Block {
        std::string code, name, height, outline;
        bool hasHeight = false;
    };
    // The blocks of "OXRP.RP"; none when the file is missing or unreadable.
    static std::vector<Block> readRegionFile(const std::string& path);
};

class OB3MANPICKDIALOG : public OB3MANSAVEREGIONDIALOG {
public:
    OB3MANPICKDIALOG(QWidget* owner, bool calledByCad);
    void TREEVIEWMOUSEBUTTONDOUBLECLICK() override;
    void PBOK() override;
};

// Registers the room manager and the dialogs of services 705, 732 and 736.
void installRoomManagerDialogs();
void uninstallRoomManagerDialogs();

}  // namespace tamo::building
