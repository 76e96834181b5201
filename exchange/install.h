#pragma once
// The exchange subsystem's part of the start-up wiring.

namespace tamo::exchange {

// Registers the ePLAN page export, the package wizards and the CSV folder
// store of the cable manager.
void install();

}  // namespace tamo::exchange
