/*
 * Builds the circuit list of one board by following the cables of its lines. FILLPXICIRCUITS takes
 * the line items under the board's OZ in tree order and gives each to pxiFillLine, which gathers
 * the end symbols and derives load, class and fed board from them. A line without cables is passed
 * over, while a broken chain or an open end stops the whole fill. The board's own symbol is noted
 * in the list on the way.
 */
#include "boards/panels/pxicircuitsfill.h"

#include <unordered_set>
#include <vector>

#include "cables/exchange/cmexchangewalk.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "objects/getload.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"

namespace tamo::boards {

namespace {

enum class PxiLine { ADDED, SKIPPED, FAILED };

PxiLine pxiFillLine(cables::CMEXCHANGEWALK& walk, const classification::OYOB& line, const std::string& boardOz,
                    PXICIRCUITS& list, const OXVGTYPES& types, const objects::ConsumerClasses& classes,
                    objects::SymbolLibrary* library) {
    bool noChain = false;
    const auto cables = walk.lineCables(line, noChain);
    if (noChain) return PxiLine::FAILED;
    if (cables.empty()) return PxiLine::SKIPPED;

    auto circuit = std::make_shared<PXICIRCUIT>();
    circuit->_XCID = line._XCOZ;
    double length = 0.0;
    std::vector<const cables::OXCMSYMBOL*> ends;
    // Neighbouring cables share a symbol, so ends are kept once by object name: cables A-B and B-C
    // give the ends A, B and C, and the load of B counts once.
    std::unordered_set<std::string> seen;
    for (const auto& c : cables) {
        length += c->_XFLENGTH;
        for (const bool from : {true, false}) {
            const auto& end = from ? c->_XOSYMBOLFROM : c->_XOSYMBOLTO;
            if (!end) {
                walk.engine()._XCSEEKLINE = c->_XCLINENR;
                return PxiLine::FAILED;
            }
            if (seen.insert(cables::CMEXCHANGEWALK::objectName(*c, from)).second) ends.push_back(end.get());
        }
    }

    double load = 0.0;
    OXVGTYPEPTR cls;
    for (const auto* end : ends) {
        const std::string panel = end->_XOOBJECT ? end->_XOOBJECT->GETPROPVALUE(objects::OXI::KPROPPANELOZ) : "";
        if (!panel.empty()) {
            if (circuit->_XCBOARDID.empty()) {
                // The first three characters of a panel reference are skipped before comparing:
                // for board "12" a reference "xyz12" names the board itself and sets the list's
                // object. Another panel makes this circuit its feeder, and the first such
                // reference stays.
                if (panel.size() >= 3 && panel.substr(3) == boardOz)
                    list._XOOBJECT = end->_XOOBJECT;
                else
                    circuit->_XCBOARDID = panel;
            }
            // Panel symbols add neither load nor class here, whichever panel they name.
            continue;
        }
        if (!end->_XOOBJECT) continue;
        // Without its library symbol an object has no library load and no
        // library class; its own load and class still count.
        const objects::ConsumerClass* found = nullptr;
        load += objects::GETLOAD(*end->_XOOBJECT, library, end->_XOSYM.get(), classes, found, false);
        const auto own = found ? types.GETTYPEBYID(found->_XSIID) : nullptr;
        if (!own) continue;
        // The circuit takes the class of the smallest priority number; on a
        // tie the earlier class stays.
        if (!cls || own->_XSIPRIO < cls->_XSIPRIO) cls = own;
    }
    // The switched-on factors multiply: a load of 1000 with factors 0.8 and 0.5 becomes 400.
    // Without a class the load stays as summed.
    if (cls) {
        // Here a factor counts when switched on alone; its calculation switch is not asked.
        if (types._XLFACTOR1) load *= cls->_XFFACTOR1;
        if (types._XLFACTOR2) load *= cls->_XFFACTOR2;
        if (types._XLFACTOR3) load *= cls->_XFFACTOR3;
    }
    // Type, dimension and parallel count come from the first cable only, while the length is the
    // sum over the chain. The list is not empty, as that case returned SKIPPED above.
    const auto& first = *cables.front();
    circuit->_XCCABLETYPE = first._XCKABELDIM;
    circuit->_XCCABLEDIM = first.GETUSWIRESIZE();
    circuit->_XICABLEPARALLEL = first._XSIANZAHL;
    circuit->_XCCABLENAME = first._XCKABELART;
    circuit->_XFLOAD = load;
    circuit->_XFLENGTH = length;
    circuit->_XOTYPE = cls;
    (void)list.ADDCIRCUIT(circuit);  // appending always succeeds
    return PxiLine::ADDED;
}

}  // namespace

bool FILLPXICIRCUITS(cables::OXCM& engine, const std::string& boardOz, PXICIRCUITS& list, const OXVGTYPES& types,
                     cables::CMEXCHANGEDRAWINGS* drawings) {
    cables::CMEXCHANGEDRAWINGS builtIn;
    cables::CMEXCHANGEDRAWINGS& docs = drawings ? *drawings : builtIn;
    cables::CMEXCHANGEWALK walk(engine, docs);
    const objects::ConsumerClasses classes = consumerClassesOf(types);
    objects::SymbolLibrary* library = walk.library();
    const auto& obs = engine._XOOBS();
    for (int i = 1; obs && i <= obs->IHOWMANY(); ++i) {
        const auto item = obs->GETOBBYINDEX(i);
        if (!item || !classification::OBISLINE(item.get()) || item->_XCOZ.compare(0, boardOz.size(), boardOz) != 0)
            continue;
        if (pxiFillLine(walk, *item, boardOz, list, types, classes, library) == PxiLine::FAILED) return false;
    }
    return true;
}

void installPxiCircuits() {
    // Starts from the current links, so other members keep what was installed before.
    PANELLINKS links = panelLinks();
    links.PXICIRCUITS = [](cables::OXCM* engine, const std::string& panelOz, PXICIRCUITCOLLECTION& circuits) {
        if (!engine) return false;
        const OXVGTYPES types;
        return FILLPXICIRCUITS(*engine, panelOz, circuits, types);
    };
    setPanelLinks(std::move(links));
}

}  // namespace tamo::boards
