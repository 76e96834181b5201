#pragma once
// The tendering subsystem's part of the start-up wiring.

namespace tamo::tender {

// Registers the bill-of-quantities dialogs by class name, the links of the
// editor, revisions and text sources, and the company-interface filters.
void install();

}  // namespace tamo::tender
