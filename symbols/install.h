#pragma once
// The symbol subsystem's part of the start-up wiring.

namespace tamo::symbols {

// Registers the symbol library's dialogs and services, placement, the
// clash list and the symbol pages of the object property dialogs.
void install();

}  // namespace tamo::symbols
