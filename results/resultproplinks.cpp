/*
 * Fills four slots of the shared property links with lambdas over `OXEIBSPECS`, so the bus product
 * tree and its import folder stay reachable until another install replaces them; each tree access
 * builds its own `OXEIBSPECS`.
 */
#include "results/resultproplinks.h"

#include "objects/proplinks.h"
#include "results/resultlinks.h"

namespace tamo::results {

void installResultPropertyLinks() {
    objects::propLinks().openBusProducts = []() -> std::shared_ptr<classification::OYOBS> {
        // A status of -1 yields a null tree, which callers must expect.
        const OXEIBSPECS specs;
        return specs._XSIRC == -1 ? nullptr : specs._XOEIBOBS;
    };
    objects::propLinks().busImportPath = [] { return OXEIBSPECS::GETIMPORTPATH(); };
    objects::propLinks().setBusImportPath = [](const std::string& folder) { OXEIBSPECS::SETIMPORTPATH(folder); };
    objects::propLinks().importBusDevices = [](const std::shared_ptr<classification::OYOBS>& tree,
                                               app::_OXBASEDIALOG& dialog, const std::string& fileName) {
        OXEIBSPECS specs(tree);
        return specs._XSIRC != -1 && specs.IMPORTEDL(dialog, fileName);
    };
}

}  // namespace tamo::results
