#pragma once
// The power interface file for the outside US wire-sizing program: the
// marked circuits of one board in MVLT.PXI of the project, each as one
// equivalent cable with its two end objects.
#include <string>
#include <vector>

#include "cables/cmdialoglinks.h"

namespace tamo::classification {
class OYOB;
}
namespace tamo::symbols {
class OXVGTYPES;
}

namespace tamo::cables {

class OXCM;
class CMEXCHANGEDRAWINGS;

inline constexpr const char* kPxiFile = "MVLT.PXI";

// Writes the lines among `selected` (OZs without the system part) whose OZ
// begins with `boardOz`. TRUE when the file is complete; FALSE when a line's
// cables form no chain, or a cable has an open end or its first cable leads
// back to the same object (its line then in the engine's _XCSEEKLINE);
// "Circuits" then stays 0. Nothing after the message when the file could
// not be written. Without `drawings` the document manager opens the drawings.
CmAnswer PXIOUT(OXCM& engine, const std::string& boardOz, const std::vector<std::string>& selected,
                const classification::OYOB& board, double voltage, double rating, const symbols::OXVGTYPES& types,
                CMEXCHANGEDRAWINGS* drawings = nullptr);

// Puts the writer behind the cable manager window's sizing exchange.
void installPxiExchange();

}  // namespace tamo::cables
