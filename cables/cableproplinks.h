#pragma once
// Installs the riser structure and the installation methods for the object
// property dialogs (called once at start-up).

namespace tamo::cables {

void installCablePropertyLinks();

}  // namespace tamo::cables
