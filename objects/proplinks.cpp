/*
 * Holds one process-wide set of replaceable functions that lead from the property pages to other
 * subsystems. The upper-case functions look up the current set at call time, so links installed
 * later take effect at once. An empty entry is answered with the same result as the built-in one.
 */
#include "objects/proplinks.h"

namespace tamo::objects {

PROPTAGSTYLES::~PROPTAGSTYLES() = default;

namespace {

PROPLINKS builtinPropLinks() {
    PROPLINKS l;
    l.vis3dNew = [](const std::vector<OXIOBJECTPTR>&) { return false; };
    l.openRiserLinks = []() -> std::optional<PROPTREE> { return std::nullopt; };
    l.openBusProducts = []() -> std::shared_ptr<classification::OYOBS> { return nullptr; };
    l.busImportPath = [] { return std::string(); };
    l.setBusImportPath = [](const std::string&) {};
    l.importBusDevices = [](const std::shared_ptr<classification::OYOBS>&, app::_OXBASEDIALOG&, const std::string&) {
        return false;
    };
    l.openInstallationMethods = [] { return PROPMETHODLIST(); };
    l.openTagStyles = [] { return std::unique_ptr<PROPTAGSTYLES>(); };
    return l;
}

PROPLINKS& propLinksStore() {
    // Being local, the set is created on first use, so start-up code elsewhere can install links
    // whatever the order of static initialisation.
    static PROPLINKS links = builtinPropLinks();
    return links;
}

}  // namespace

PROPLINKS& propLinks() { return propLinksStore(); }
// Replaces the whole set: entries left empty in links do not keep their earlier function. To
// change a single link, assign to that member of propLinks().
void setPropLinks(PROPLINKS links) { propLinksStore() = std::move(links); }
void resetPropLinks() { propLinksStore() = builtinPropLinks(); }

bool OXVIS3DNEW(const std::vector<OXIOBJECTPTR>& objects) {
    // f refers into the shared set, so a link must not replace the set while it runs.
    const auto& f = propLinks().vis3dNew;
    return f ? f(objects) : false;
}

std::optional<PROPTREE> OPENRISERLINKS() {
    const auto& f = propLinks().openRiserLinks;
    return f ? f() : std::nullopt;
}

std::shared_ptr<classification::OYOBS> OPENBUSPRODUCTS() {
    const auto& f = propLinks().openBusProducts;
    return f ? f() : nullptr;
}

std::string BUSIMPORTPATH() {
    const auto& f = propLinks().busImportPath;
    return f ? f() : std::string();
}

void SETBUSIMPORTPATH(const std::string& folder) {
    if (const auto& f = propLinks().setBusImportPath) f(folder);
}

bool IMPORTBUSDEVICES(const std::shared_ptr<classification::OYOBS>& tree, app::_OXBASEDIALOG& dialog,
                      const std::string& fileName) {
    const auto& f = propLinks().importBusDevices;
    return f ? f(tree, dialog, fileName) : false;
}

PROPMETHODLIST OPENINSTALLATIONMETHODS() {
    const auto& f = propLinks().openInstallationMethods;
    return f ? f() : PROPMETHODLIST();
}

std::unique_ptr<PROPTAGSTYLES> OPENTAGSTYLES() {
    const auto& f = propLinks().openTagStyles;
    return f ? f() : nullptr;
}

}  // namespace tamo::objects
