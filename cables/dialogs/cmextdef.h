#pragma once
// "Externer Anschlusspunkt": the link of drawing objects to one connection
// point of an external element of the mechanical services model, with the
// point's load taken into the objects.
#include <array>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "objects/oxidataipc.h"

namespace tamo::cables {

class CMEXTDEFWIN : public app::_OXBASEDIALOG {
public:
    CMEXTDEFWIN(QWidget* owner, bool calledByCad);
};

class CMEXTDEFDIALOG : public CMEXTDEFWIN {
public:
    // A connection point: coordinate, load, name.
    using Point = std::array<std::string, 3>;

    CMEXTDEFDIALOG(QWidget* owner, bool calledByCad);
    ~CMEXTDEFDIALOG() override;

    void MODECONTROLS();
    void DISPLAYCONS();
    void DISPLAYDETAILS();
    void LISTBOXSELECT();
    void PBLINK();
    void PBLINKCALLBACK();
    void PBUPDATE();
    void PBUPDATECALLBACK();
    void PBOK();

    objects::OXIDATAIPC _XOIPC;
    bool _XLVALID = true;
    int _XICON = 0;
    std::vector<Point> _XACONS;

private:
    // The points of a job answer; only the triples that are there.
    std::vector<Point> pointsOfAnswer() const;
    std::string text(const char* name) const;
};

// Start-up: the dialog for the CAD side (service 805).
void installExternalConnectionDialog();

}  // namespace tamo::cables
