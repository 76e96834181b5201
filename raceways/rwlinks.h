#pragma once
// Start-up wiring of the raceway catalogue: the real prompt texts for the
// cable engine in place of the built-in empty ones, the real device boxes
// for the quantity evaluation and the raceway dialogs of the CAD side.
#include <memory>
#include <string>

#include "raceways/boxlinks.h"

namespace tamo::raceways {

void installRacewayLinks();

// The device boxes of "OXTRUNKING.INI" in that master-data folder behind
// the quantity evaluation's door.
std::unique_ptr<OXBOXESLINK> makeRacewayBoxes(const std::string& masterDataFolder);

}  // namespace tamo::raceways
