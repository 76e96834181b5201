#pragma once
// The explorer as the program's other windows reach it: through the main
// window's later-dialog registry under "OSYSTEMDIALOG". A caller hands an
// OSYSTEMREQUEST (its tree and the configuration), or another subsystem's
// own object its request maker knows (the riser structure OXCMLINKS with the
// names of its three call-backs).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"

#include "classification/osystemdialog.h"

namespace tamo::classification {

struct OSYSTEMREQUEST : public tamo::Object {
    std::string className() const override { return "OSYSTEMREQUEST"; }
    // The tree: one the request keeps alive, or one a longer-lived owner holds.
    std::shared_ptr<OYOBS> owned;
    OYOBS* tree = nullptr;
    OYOBPTR start;
    OSYSTEMCLIENT client;
    bool exportImport = false;
    bool buildingType = false;
    int pastePrefix = 0;
    // Clear the tree's pending notices before and deliver them after OK here
    // (callers that deliver them themselves leave it off).
    bool deliverNotices = false;
    // Registrations and DISABLENEW before the explorer is shown.
    std::function<void(OSYSTEMDIALOG&)> prepare;

    OYOBS* TREE() const { return owned ? owned.get() : tree; }
};

// Shows the explorer for the request (status -1 without a tree). Results:
// "OZ", the item OZ selected at OK (empty for none).
app::DialogOutcome SHOWOSYSTEMDIALOG(app::WindowHandle owner, OSYSTEMREQUEST& request);
// The registry's entry: a request, {OXCMLINKS, start, mode, check, extra} through
// the request maker, or {OBEXPLORERCLIENT, start, ...}.
app::DialogOutcome OSYSTEMLATERDIALOG(app::WindowHandle owner, const std::vector<Value>& args);
// Start-up: the explorer in place of the notice of the later dialog.
void installClassificationExplorer();

}  // namespace tamo::classification
