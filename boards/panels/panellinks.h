#pragma once
// The circuits of a panel as the cable engine collects them for the panel
// calculation, the panel interchange file and the schedule output. The
// collecting itself belongs to the exchange with the calculation programs;
// until that is installed the built-in says "not available" and fails, so a
// calculation ends as it would on an open cable end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boards/oxvgtypes.h"
#include "objects/oxidataipc.h"

namespace tamo::cables {
class OXCM;
}

namespace tamo::boards {

// One circuit that leaves a panel.
class PXICIRCUIT {
public:
    // OZ of the circuit item, internal form, without the system part.
    std::string _XCID;
    // Connected load; a feeder of a sub-panel gets the sub-panel's load.
    double _XFLOAD = 0.0;
    double _XFLENGTH = 0.0;
    // Consumer class; none for a feeder taken from stored values.
    OXVGTYPEPTR _XOTYPE;
    // Board reference of a fed board: from the fourth character on the OZ
    // of the fed panel's item; empty for an ordinary circuit.
    std::string _XCBOARDID;
    std::string _XCCABLENAME;
    std::string _XCCABLETYPE;
    std::string _XCCABLEDIM;
    int _XICABLEPARALLEL = 0;
};
using PXICIRCUITPTR = std::shared_ptr<PXICIRCUIT>;

class PXICIRCUITS {
public:
    // The drawing object of the board symbol whose panel reference names the panel.
    objects::OXIOBJECTPTR _XOOBJECT;
    std::vector<PXICIRCUITPTR> _XACIRCUITS;

    // Appends the circuit at the end.
    bool ADDCIRCUIT(PXICIRCUITPTR circuit);
    // The first circuit whose id is exactly that text (case and blanks
    // count), or none.
    PXICIRCUITPTR GETCIRCUIT(const std::string& id) const;
};
using PXICIRCUITSPTR = std::shared_ptr<PXICIRCUITS>;
using PXICIRCUITCOLLECTION = PXICIRCUITS;

struct PANELLINKS {
    // Fills the collection with the circuits at or below the panel item
    // (its OZ without the system part). FALSE on a failure in following a
    // circuit's cables, the line then in the engine's _XCSEEKLINE. The
    // built-in shows the not-available notice and answers FALSE.
    std::function<bool(cables::OXCM* engine, const std::string& panelOz, PXICIRCUITCOLLECTION& circuits)> PXICIRCUITS;
};

PANELLINKS& panelLinks();
// Members left empty keep their built-in.
void setPanelLinks(PANELLINKS links);
void resetPanelLinks();

}  // namespace tamo::boards
