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

    // What the numbering needs of each cable and of its two ends, read in
    // one pass before any number is given (a label locked further on is in
    // use from the start); the numbering then walks these in order and
    // meets a cable again only to write its ends.
    struct EndFacts {
        OXCMSYMBOL* end = nullptr;  // none: the cable has no end there
        bool locked = false;
        bool fixed = false;  // a board or a transition: its own name is its label
        std::string label;   // the locked or fixed label
        int subLine = 0;
        std::string key;  // drawing and handle of an end to number
    };
    struct CableFacts {
        std::string line;
        bool linked = false;  // the numbers go on from a linked cable's
    };
    const objects::PropKey statusKey(OXI::KPROPLABELSTATUS2), boardKey(OXI::KPROPCMUV), linkKey(OXI::KPROPCMLINK),
        subLineKey(OXI::KPROPECCMSUBLINE);
    auto read = [&](const objects::OXIOBJECT* o, EndFacts& f) {
        if (!o) return;
        if (_XLASBUILDADR && o->GETPROPVALUE(statusKey) == "1") {
            f.locked = true;
            f.label = o->GETPROPVALUE(adrProp);
            return;
        }
        std::string board = o->GETPROPVALUE(boardKey);
        if (board.empty() && !o->GETPROPVALUE(linkKey).empty()) f.fixed = true;
        if (!board.empty()) {
            f.fixed = true;
            f.label = std::move(board);
        }
        if (!f.fixed) f.subLine = static_cast<int>(num::val(o->GETPROPVALUE(subLineKey)));
    };
    // The labels in use, and how many times one was taken (a locked label
    // counts once per cable end that holds it).
    std::unordered_set<std::string> inUse;
    std::size_t inUseCount = 0;
    auto use = [&](const std::string& label) {
        inUse.insert(label);
        ++inUseCount;
    };
    inUse.reserve(cables.size() * 2);
    std::vector<EndFacts> endFacts(cables.size() * 2);
    std::vector<CableFacts> cableFacts(cables.size());
    for (std::size_t i = 0; i < cables.size(); ++i) {
        const OXCMCABLE& c = *cables[i];
        cableFacts[i].line = common::trimSpaces(c._XCLINENR);
        cableFacts[i].linked = c._XOLINKEDCABLE && !c._XALINKEDADR.empty();
        for (const int side : {0, 1}) {
            const OXCMSYMBOLPTR& s = side ? c._XOSYMBOLTO : c._XOSYMBOLFROM;
            if (!s) continue;
            EndFacts& f = endFacts[2 * i + static_cast<std::size_t>(side)];
            f.end = s.get();
            read(s->_XOOBJECT.get(), f);
            if (f.locked) use(f.label);
            if (!f.locked && !f.fixed) f.key = c._XCDWG + common::trimSpaces(side ? c._XCHTO : c._XCHFROM);
        }
    }

    std::vector<long long> counters;
    // The number each end (drawing and handle) got, with its label and what
    // the label was made of.
    struct Numbered {
        long long n;
        const std::string* line;  // the line of the cable it was labelled on (held in cableFacts)
        int subLine;
        std::string label;
    };
    std::unordered_map<std::string, Numbered> done;
    done.reserve(cables.size() * 2);
    // Per line and sub-line: numbers whose labels are known to be in use,
    // each with the first number after it not known so. Labels in use stay
    // in use, so the search for a free label passes over them at once.
    std::unordered_map<std::string, std::unordered_map<long long, long long>> taken;
    auto labelFor = [&](const std::string& line, long long n, int subLine) {
        const int level = mask ? mask->THISTITELSTUFIG(line) + 1 : 0;
        const std::string oz = line + (mask ? mask->FORMATOZPART(n, level) : std::to_string(n));
        classification::OYOB item(system, system->_XCOZ + oz, "", "", format);
        structure->EVALUATEMACRO(item, subLine, true);
        return item._XCDESCR;
    };
    // The skips of the line and sub-line last numbered.
    std::string skipLine;
    int skipSubLine = -1;
    std::unordered_map<long long, long long>* skips = nullptr;
    std::vector<long long> passed;
    for (std::size_t i = 0; i < cables.size(); ++i) {
        if (cableFacts[i].linked) {
            const OXCMCABLE& c = *cables[i];
            counters.resize(c._XALINKEDADR.size(), 0);
            for (std::size_t k = 0; k < c._XALINKEDADR.size(); ++k)
                if (c._XALINKEDADR[k] && *c._XALINKEDADR[k] > 0)
                    counters[k] = static_cast<long long>(*c._XALINKEDADR[k]);
        }
        const std::string& line = cableFacts[i].line;
        for (const int side : {0, 1}) {
            EndFacts& f = endFacts[2 * i + static_cast<std::size_t>(side)];
            OXCMSYMBOL* end = f.end;
            if (!end) continue;
            if (f.locked || f.fixed) {
                end->_XCADR = f.label;
                continue;
            }
            const int s = f.subLine;
            const std::size_t k = (s < 1 || !separate) ? 1 : static_cast<std::size_t>(s);
            if (counters.size() < k) counters.resize(k, 0);
            long long n = 0;
            if (const auto numbered = done.find(f.key); numbered != done.end()) {
                Numbered& d = numbered->second;
                n = d.n;
                // The label of that number on this cable's line and sub-line.
                if ((d.line != &line && *d.line != line) || d.subLine != s) {
                    d.label = labelFor(line, n, s);
                    d.line = &line;
                    d.subLine = s;
                }
                end->_XCADR = d.label;
            } else {
                n = ++counters[k - 1];
                // A macro that repeats itself yields no free label: the search
                // ends after as many tries as labels are in use, and the last
                // label stays, reported.
                const long long last = n + static_cast<long long>(inUseCount);
                if (!skips || skipSubLine != s || skipLine != line) {
                    skips = &taken[line + '\x1f' + std::to_string(s)];
                    skipLine = line;
                    skipSubLine = s;
                }
                auto& skip = *skips;
                passed.clear();
                std::string label;
                bool free = false;
                while (n < last) {
                    if (const auto over = skip.find(n); over != skip.end()) {
                        passed.push_back(n);
                        n = over->second;
                        continue;
                    }
                    label = labelFor(line, n, s);
                    if (!inUse.count(label)) {
                        free = true;
                        break;
                    }
                    passed.push_back(n);
                    skip[n] = n + 1;
                    ++n;
                }
                for (const long long p : passed) skip[p] = n;
                if (!free) {
                    n = std::min(n, last);
                    label = labelFor(line, n, s);
                }
                if (inUse.count(label)) {
                    const OXCMCABLE& c = *cables[i];
                    _XAADRERRORS.emplace_back(common::trimSpaces(side ? c._XCHTO : c._XCHFROM),
                                              common::trimSpaces(c._XCDWG), app::_T("Keine freie Adresse gefunden."));
                } else {
                    use(label);
                }
                end->_XCADR = label;
                done.emplace(std::move(f.key), Numbered{n, &line, s, std::move(label)});
            }
            end->_XIADR = static_cast<std::int32_t>(n);
            end->_XISUBLINE = s;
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
