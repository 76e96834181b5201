#pragma once
// Installs the building-bus product data for the object property dialog's
// bus device tab (called once at start-up).

namespace tamo::results {

void installResultPropertyLinks();

}  // namespace tamo::results
