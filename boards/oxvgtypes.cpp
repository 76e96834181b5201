#include "boards/oxvgtypes.h"

#include "boards/oxattribs.h"
#include "cables/vgenrecs.h"
#include "objects/getload.h"

namespace tamo::boards {

void installConsumerClasses() {
    cables::VGENLINKS links = cables::vgenLinks();
    links.types = [] {
        OXVGTYPES own;
        auto out = std::make_shared<cables::ConsumerClassTable>();
        for (const auto& t : own.types()) out->_XATYPES.push_back({t->_XSIID, t->_XSIPRIO, t->_XCDESCR});
        return out;
    };
    // The spare text from the master-data "OXV.INI", as the schematic settings read it.
    links.reserveText = [] { return OXVSETTINGS()._XCRESERVEDESCR; };
    cables::setVgenLinks(std::move(links));
    objects::setConsumerClassesLoader([] { return consumerClassesOf(OXVGTYPES()); });
}

}  // namespace tamo::boards
