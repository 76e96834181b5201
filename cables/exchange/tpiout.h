#pragma once
// The power-calculation request: the lines of one cabling system with their
// cables and end objects in TAMOCAD.TPI of the project.
#include <string>
#include <vector>

#include "cables/cmdialoglinks.h"

namespace tamo::cables {

class OXCM;
class CMEXCHANGEDRAWINGS;

// Writes every line whose OZ begins with `rootOz` and is not one of the
// left-out OZs (compared whole). TRUE when the file is complete; FALSE when
// a line's cables form no chain, or a cable has an open end (its line then
// in the engine's _XCSEEKLINE) - "HowMany" then stays 0; nothing after the
// message when the file could not be written. Without `drawings` the
// document manager opens the drawings.
CmAnswer TPILINEOUT(OXCM& engine, const std::string& rootOz, const std::vector<std::string>& leftOut,
                    CMEXCHANGEDRAWINGS* drawings = nullptr);

// Puts the power-calculation request and read-back into the cable manager window.
void installTpiExchange();

}  // namespace tamo::cables
