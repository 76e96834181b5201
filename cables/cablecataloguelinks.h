#pragma once
// Installs the raceway router and the cable master data as the document
// manager's caches (called once at start-up).

namespace tamo::cables {

void installCableCatalogueLinks();

}  // namespace tamo::cables
