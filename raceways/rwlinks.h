#pragma once
// Start-up wiring of the raceway catalogue: the real prompt texts for the
// cable engine in place of the built-in empty ones.
namespace tamo::raceways {

void installRacewayLinks();

}  // namespace tamo::raceways
