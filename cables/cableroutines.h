#pragma once
// The CAD service routines that keep the cables in step with the drawing's
// objects (notifications, swapped symbols), and the program's drawing list and
// cable engine as the CAD link's routines reach them.
#include "cadlink/cadroutines.h"

namespace tamo::cables {

// The routines (TRUE/FALSE as the services answer).
bool OXNTFY();
bool OXSWAPSYM();

// The drawing list and the cable engine's drawing check of the program; the
// fitting generator's link builds on it.
class CableProjectData : public cadlink::CadProjectData {
public:
    bool reorganiseDrawingList() override;
    bool writeCadDrawingFile(bool zuv) override;
    bool cableEngineOpens() override;
};

// Registers the routines by name with the CAD link's dispatch and installs
// CableProjectData as the CAD link's project data.
void installCableRoutines();

}  // namespace tamo::cables
