#pragma once
// The explorer over the riser structure: the later dialog "OSYSTEMDIALOG"
// asked for with an OXCMLINKS and the names of its three call-backs.

namespace tamo::cables {

// Lets the explorer take the riser structure as its tree (start-up).
void installRiserExplorer();

}  // namespace tamo::cables
