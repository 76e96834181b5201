/*
 * Keeps one shared set of panel hooks that panelLinks hands out by reference and that
 * setPanelLinks and resetPanelLinks replace as a whole.
 */
#include "boards/panels/panellinks.h"

#include <utility>

#include "app/ui/mbox.h"
#include "common/strings.h"

namespace tamo::boards {

bool PXICIRCUITS::ADDCIRCUIT(PXICIRCUITPTR circuit) {
    _XACIRCUITS.push_back(std::move(circuit));
    return true;
}

PXICIRCUITPTR PXICIRCUITS::GETCIRCUIT(const std::string& id) const {
    // Ids are not checked for duplicates on adding, so the earliest entry wins here.
    for (const auto& c : _XACIRCUITS)
        if (c && c->_XCID == id) return c;
    return nullptr;
}

namespace {

PANELLINKS builtInPanelLinks() {
    PANELLINKS l;
    l.PXICIRCUITS = [](cables::OXCM*, const std::string&, PXICIRCUITCOLLECTION&) {
        app::NOTIMPLEMENTED();
        return false;
    };
    return l;
}

PANELLINKS& panelLinksSlot() {
    // Built on first use, so the hooks work in whatever order the start-up code runs.
    static PANELLINKS links = builtInPanelLinks();
    return links;
}

}  // namespace

PANELLINKS& panelLinks() { return panelLinksSlot(); }

void setPanelLinks(PANELLINKS links) {
    const PANELLINKS b = builtInPanelLinks();
    if (!links.PXICIRCUITS) links.PXICIRCUITS = b.PXICIRCUITS;
    panelLinksSlot() = std::move(links);
}

void resetPanelLinks() { panelLinksSlot() = builtInPanelLinks(); }

}  // namespace tamo::boards
