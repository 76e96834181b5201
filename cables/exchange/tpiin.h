#pragma once
// The power-calculation read-back: the answer matched with the project's
// lines and cables, the marks of the review and the take-over into the
// cables and the cable table.
#include <string>

#include "cables/cmdialoglinks.h"

class QWidget;

namespace tamo::cables {

class OXCM;
class CMEXCHANGEDRAWINGS;

// Reads the answer (TAMOPOWER.TPI, in the US editions EDSA.PXI) of the
// current project and fills the engine's _XATPIDATA and _XATPISTRKR. FALSE
// after the error box when the answer holds no circuits.
bool TPIREADANSWER(QWidget* owner, OXCM& engine, CMEXCHANGEDRAWINGS* drawings = nullptr);

// Marks (or unmarks) the answered cables of the circuit of that OZ.
void TPIMARKITEMS(OXCM& engine, const std::string& circuitOz, bool mark);

// Writes type, dimension and parallel count of the marked cables into the
// cables and every cable-table record of their key, each under its record
// lock; a record whose lock the user gives up stays as it is. FALSE after
// the message when a record could not be written.
bool SAVETPIDATA(OXCM& engine);

}  // namespace tamo::cables
