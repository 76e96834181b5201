#include "boards/panels/panellinks.h"

#include <utility>

#include "app/mbox.h"
#include "common/strings.h"

namespace tamo::boards {

PXICIRCUITPTR PXICIRCUITS::GETCIRCUIT(const std::string& id) const {
    const std::string wanted = common::trimSpaces(id);
    for (const auto& c : _XACIRCUITS)
        if (c && common::trimSpaces(c->_XCID) == wanted) return c;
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
