#pragma once
// The circuits of one board as the panel calculation needs them: every line
// of the board with its load, cable length, consumer class, the sub-panel it
// feeds and its first cable, and the board's own panel symbol. Follows the
// cables like the other calculation exchanges of the cable manager.
#include <string>

#include "boards/panels/panellinks.h"

namespace tamo::cables {
class CMEXCHANGEDRAWINGS;
}

namespace tamo::boards {

// Appends the circuits of the board `boardOz` (its OZ without the system
// part) to `list`. FALSE on a line whose cables form no chain or on a cable
// with an open end (its line then in the engine's _XCSEEKLINE); the circuits
// added before stay. `drawings` null: through the document manager.
bool FILLPXICIRCUITS(cables::OXCM& engine, const std::string& boardOz, PXICIRCUITS& list, const OXVGTYPES& types,
                     cables::CMEXCHANGEDRAWINGS* drawings = nullptr);

// Puts the fill behind the panel calculation.
void installPxiCircuits();

}  // namespace tamo::boards
