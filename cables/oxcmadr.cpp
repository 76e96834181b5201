// Line limits, address labels of the devices at the cable ends, writing
// them into the drawing's symbols, and the region of a symbol.
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/text/translator.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/tagtexts.h"

namespace tamo::cables {

using cmtable::cmPad;

using objects::OXI;

namespace {

// A property ID as the application data holds it ("22") names the property 22.
objects::PropKey adrPropKey(const std::string& id) {
    const std::string t = common::trimSpaces(id);
    const bool numeric = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    return numeric ? objects::PropKey(static_cast<long long>(num::val(t))) : objects::PropKey(t);
}

}  // namespace

OXCM& OXCM::GETLINESETTINGS(int lineType) {
    const std::string prefix = lineType == 0 ? std::string("OXCM_") : "LINETYPE" + std::to_string(lineType) + "_";
    _XIMAXCLIENTS = static_cast<std::int32_t>(num::val(appData(prefix + "MAXCLIENTS")));
    _XFMAXLENGTH = num::val(appData(prefix + "MAXLENGTH"));
    _XFMAXCONVAL = num::val(appData(prefix + "MAXCONVAL"));
    _XCCONVALTYPE = appData(prefix + "CONVALTYPE");
    _XLASBUILDADR = true;
    return *this;
}

bool OXCM::ADJUSTCLADR(const std::vector<OXCMCABLEPTR>& cables) {
    _XAADRERRORS.clear();
    if (cables.empty() || !cables.front()) return false;
    const objects::PropKey adrProp = adrPropKey(appData("OXCM_ADRPROP"));
    const auto structure = cables.front()->_XOOBS ? cables.front()->_XOOBS : _OOBS;
    if (!structure || !structure->_XOOSYSTEM) return false;
    const auto system = structure->_XOOSYSTEM;
    const std::string format = system->GETAPPDATA("OXCM_ADRFORMAT");
    const bool separate = num::val(system->GETAPPDATA("OXCM_SUBLINE_COUNTSEP")) != 0;
    const auto mask = system->_XOOZMASK;

    auto objectOf = [](const OXCMSYMBOLPTR& s) { return s ? s->_XOOBJECT : nullptr; };
    // The labels in use, and how many times one was taken (a locked label
    // counts once per cable end that holds it).
    std::unordered_set<std::string> inUse;
    std::size_t inUseCount = 0;
    auto use = [&](const std::string& label) {
        inUse.insert(label);
        ++inUseCount;
    };
    if (_XLASBUILDADR)
        for (const auto& c : cables)
            for (const auto& s : {c->_XOSYMBOLFROM, c->_XOSYMBOLTO})
                if (auto o = objectOf(s); o && o->GETPROPVALUE(OXI::KPROPLABELSTATUS2) == "1")
                    use(o->GETPROPVALUE(adrProp));

    std::vector<long long> counters;
    // The number each end (drawing and handle) got.
    std::unordered_map<std::string, long long> done;
    // Per line and sub-line: numbers whose labels are known to be in use,
    // each with the first number after it not known so. Labels in use stay
    // in use, so the search for a free label passes over them at once.
    std::unordered_map<std::string, std::unordered_map<long long, long long>> taken;
    auto labelFor = [&](const OXCMCABLE& c, long long n, int subLine) {
        const std::string line = common::trimSpaces(c._XCLINENR);
        const int level = mask ? mask->THISTITELSTUFIG(line) + 1 : 0;
        const std::string oz = line + (mask ? mask->FORMATOZPART(n, level) : std::to_string(n));
        classification::OYOB item(system, system->_XCOZ + oz, "", "", format);
        structure->EVALUATEMACRO(item, subLine, true);
        return item._XCDESCR;
    };
    for (const auto& cp : cables) {
        const OXCMCABLE& c = *cp;
        if (c._XOLINKEDCABLE && !c._XALINKEDADR.empty()) {
            counters.resize(c._XALINKEDADR.size(), 0);
            for (std::size_t k = 0; k < c._XALINKEDADR.size(); ++k)
                if (c._XALINKEDADR[k] && *c._XALINKEDADR[k] > 0)
                    counters[k] = static_cast<long long>(*c._XALINKEDADR[k]);
        }
        for (const auto& [symbol, handle] :
             {std::pair{c._XOSYMBOLFROM, c._XCHFROM}, std::pair{c._XOSYMBOLTO, c._XCHTO}}) {
            if (!symbol) continue;
            const auto object = symbol->_XOOBJECT;
            const std::string key = c._XCDWG + common::trimSpaces(handle);
            const std::string board = object ? object->GETPROPVALUE(OXI::KPROPCMUV) : std::string();
            const std::string link = object ? object->GETPROPVALUE(OXI::KPROPCMLINK) : std::string();
            if (_XLASBUILDADR && object && object->GETPROPVALUE(OXI::KPROPLABELSTATUS2) == "1") {
                symbol->_XCADR = object->GETPROPVALUE(adrProp);
                continue;
            }
            if (!board.empty() || !link.empty()) {
                symbol->_XCADR = board;
                continue;
            }
            const int s = object ? static_cast<int>(num::val(object->GETPROPVALUE(OXI::KPROPECCMSUBLINE))) : 0;
            const std::size_t k = (s < 1 || !separate) ? 1 : static_cast<std::size_t>(s);
            if (counters.size() < k) counters.resize(k, 0);
            const auto known = done.find(key);
            long long n = 0;
            std::string label;
            if (known != done.end()) {
                n = known->second;
                label = labelFor(c, n, s);
            } else {
                n = ++counters[k - 1];
                // A macro that repeats itself yields no free label: the search
                // ends after as many tries as labels are in use, and the last
                // label stays, reported.
                const long long last = n + static_cast<long long>(inUseCount);
                auto& skip = taken[common::trimSpaces(c._XCLINENR) + '\x1f' + std::to_string(s)];
                std::vector<long long> passed;
                while (n < last) {
                    if (const auto over = skip.find(n); over != skip.end()) {
                        passed.push_back(n);
                        n = over->second;
                    } else if (inUse.count(labelFor(c, n, s))) {
                        passed.push_back(n);
                        skip[n] = n + 1;
                        ++n;
                    } else {
                        break;
                    }
                }
                for (const long long p : passed) skip[p] = n;
                n = std::min(n, last);
                label = labelFor(c, n, s);
                if (inUse.count(label))
                    _XAADRERRORS.emplace_back(common::trimSpaces(handle), common::trimSpaces(c._XCDWG),
                                              app::_T("Keine freie Adresse gefunden."));
                else
                    use(label);
                done.emplace(key, n);
            }
            symbol->_XCADR = label;
            symbol->_XIADR = static_cast<std::int32_t>(n);
            symbol->_XISUBLINE = s;
        }
    }
    return true;
}

bool OXCM::UPDATEADR(bool all, bool oneLine, const std::string& lineOz) {
    _XCNOTSAVED.clear();
    const ENDSYMBOLRUN endSymbols(*this);
    bool stored = true;
    _XAPARAMETER.clear();
    const std::string lineId = appData("OXCM_LINEPROP");
    const std::string adrId = appData("OXCM_ADRPROP");
    const objects::PropKey lineProp = adrPropKey(lineId), adrProp = adrPropKey(adrId);
    objects::OXIDOCMANAGER* manager = objects::docManager();
    objects::OXIDOC* doc = manager ? manager->_XODOC : nullptr;
    if (!doc || !_OOBS) return true;
    // An empty property ID names no property: nothing is written for it.
    std::vector<objects::PropKey> props;
    if (!lineId.empty()) props.push_back(lineProp);
    if (!adrId.empty()) props.push_back(adrProp);
    objects::OXIDATAIPC list;
    if (all) {
        doc->_XADELPROPS = props;
        doc->ITERATEDB2DB([doc](objects::OXIOBJECT& o) { return doc->ITERATEDELPROPS(o); });
    }
    auto setProps = [&](objects::OXIOBJECT& o, const std::string& line, const std::string& adr) {
        if (!lineId.empty()) o.SETPROPVALUE(lineProp, line);
        if (!adrId.empty()) o.SETPROPVALUE(adrProp, adr);
    };
    for (int i = 1; i <= _OOBS->IHOWMANY(); ++i) {
        auto item = _OOBS->GETOBBYINDEX(i);
        if (!item || !classification::OBISLINE(item.get())) continue;
        if (oneLine && item->_XCOZ != lineOz) continue;
        const auto cables = CABLE2ARRAY(item->_XCOSOZ, item->_XCOZ, false);
        for (const auto& c : cables) c->CONNECT();
        ADJUSTCLADR(cables);
        for (const auto& c : cables) {
            for (const auto& symbol : {c->_XOSYMBOLFROM, c->_XOSYMBOLTO}) {
                if (!symbol || !symbol->_XOOBJECT) continue;
                auto& o = *symbol->_XOOBJECT;
                const std::string handle = common::trimSpaces(o.GETPROPVALUE(OXI::KPROPCADHANDLE));
                if (!o.GETPROPVALUE(OXI::KPROPCMUV).empty() || !o.GETPROPVALUE(OXI::KPROPCMLINK).empty()) {
                    // Boards and transitions are never written, also not as ends that went away.
                    if (const int at = SEEKNTFY(handle)) _XANTFYCACHE[static_cast<std::size_t>(at - 1)]._XLDONE = true;
                    continue;
                }
                bool write = all;
                if (const int at = SEEKNTFY(handle)) {
                    auto& entry = _XANTFYCACHE[static_cast<std::size_t>(at - 1)];
                    if (!entry._XLDONE) {
                        entry._XLDONE = true;
                        write = true;
                    }
                } else {
                    addNtfy(handle, true);
                    write = true;
                }
                if (!write) continue;
                setProps(o, item->_XCDESCR, symbol->_XCADR);
                stored = doc->SAVEOBJECTFAST(o) && stored;
                if (!all) list.ADDOBJECT(symbol->_XOOBJECT);
            }
        }
    }
    if (!all && !oneLine) {
        for (auto& entry : _XANTFYCACHE) {
            if (entry._XLDONE) continue;
            auto o = std::make_shared<objects::OXIOBJECT>();
            o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
            o->SETPROPVALUE(OXI::KPROPCADHANDLE, entry._XCHANDLE);
            if (!doc->SEEKOBJECT(*o)) continue;
            o->READFROMDB(*doc);
            setProps(*o, "", "");
            stored = doc->SAVEOBJECTFAST(*o) && stored;
            list.ADDOBJECT(o);
        }
    }
    // Addresses the database does not hold are not sent to the drawing.
    if (!stored) {
        _XCNOTSAVED = objects::drawingDatabaseName();
        return false;
    }
    if (all) {
        _XAPARAMETER = objects::SYMS2IPC(*doc, true);
    } else {
        // The CAD side must not be sent to update from objects that did not reach it.
        if (!list.PUTDATA(false)) return false;
        _XAPARAMETER = list.DGUPDATE();
    }
    return true;
}

bool OXCM::SETREGION(objects::OXIOBJECT& object, const std::string& propertyId) {
    if (!_XOESOBS) return false;
    classification::OYOBPTR item;
    if (propertyId.empty()) {
        const std::string room = object.GETPROPVALUE(OXI::KPROPOB3OZ);
        if (room.empty() || !_XOESOBS->_XOOSYSTEM || !_XOESOBS->_XOOSYSTEM->_XOOZMASK) return false;
        const auto& mask = *_XOESOBS->_XOOSYSTEM->_XOOZMASK;
        const int n = mask.THISTITELSTUFIG(room);
        if (n < 2) return false;
        const std::string parent = mask.GETTITELOZPARTS(room, 1, n - 1);
        item = _XOESOBS->SEEKOB(parent);
        if (!item || !item->_XOLEVEL ||
            item->_XOLEVEL->GETCLASSID(mask.GETTITELOZPARTS(parent, 1, 1)) !=
                classification::OYOSYSTEM::KCLASSIDECIAREA)
            return false;
    } else {
        const std::string oz = object.GETPROPVALUE(adrPropKey(propertyId));
        if (oz.empty()) return false;
        item = _XOESOBS->SEEKOB(oz);
        if (!item) return false;
    }
    object.SETPROPVALUE(OXI::KPROPREGION, item->_XCDESCR);
    object.SETPROPVALUE(OXI::KPROPREGION2, item->_XCSHORTCUT);
    object.SETPROPVALUE(OXI::KPROPREGIONOZ, item->_XCOZ);
    return true;
}

}  // namespace tamo::cables
