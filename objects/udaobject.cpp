// Attribute values on drawing objects: numbered name/value property pairs.
#include <algorithm>
#include <array>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"

namespace tamo::objects {

namespace {

// Stores an attribute list on a drawing object as property pairs and reads it back by name. Saving
// empties the whole tag range, writes the pairs in list order and records each value in the
// program's defaults store. Reading fills the attributes it finds, and the defaults step then
// serves those the object did not carry, using the same store. The plain read keeps unknown pairs
// as internal attributes, whereas the raw read can adopt their definitions from a fallback list.
constexpr int kFirstId = 3001;
// Pair 749 uses tags 4497 and 4498. Pair 750 would need 4499 and 4500, the latter out of range, so
// this limit and kMaxPairs must change together.
constexpr int kLastId = 4499;
constexpr const char* kUnexpectedEnd = "<Unexpected end of data>";

bool inRange(double id) { return id >= kFirstId && id <= kLastId; }

// Walks an object's attribute lines: a line with a tag in range holds the
// name, the line after it the value (none when the data ends there).
template <class Visit>
void forEachAttributeLine(const OXIOBJECT& object, Visit visit) {
    const int count = object.IHOWMANYPROPS();
    int i = 1;
    while (i <= count) {
        OXIPROP p;
        object.GETPROPBYINDEX(i, p);
        if (!inRange(num::val(p._XCTAG))) {
            ++i;
            continue;
        }
        OXIPROP next;
        const bool hasNext = object.GETPROPBYINDEX(i + 1, next);
        visit(p._XCVALUE, hasNext ? &next._XCVALUE : nullptr);
        // Steps over name and value together. The value is found by its position alone; its own
        // tag is not tested.
        i += 2;
    }
}

app::OYDEFAULTS* defaultsStore() {
    auto* setup = app::appObject();
    // Without an application object there is no store: getDefault then gives an empty text and
    // setDefault does nothing.
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

std::string getDefault(const std::string& key) {
    auto* store = defaultsStore();
    if (!store) return {};
    const Value v = store->GETDEFAULT(key, Value(""));
    if (v.isText()) return v.text();
    if (v.isNumber()) return app::OYINIFILE::numberText(v.number());
    return {};
}

void setDefault(const std::string& key, const std::string& value) {
    if (auto* store = defaultsStore()) store->SETDEFAULT(key, Value(value));
}

// Deletes every property of the attribute range, last to first.
void deleteRange(OXIOBJECT& object) {
    // Counting down, a deletion can move only entries already visited; counting up would skip the
    // one that slides into the gap.
    for (int i = object.IHOWMANYPROPS(); i >= 1; --i) {
        OXIPROP p;
        if (!object.GETPROPBYINDEX(i, p)) continue;
        if (inRange(num::val(p._XCTAG))) object.DELPROP(p._XCTAG);
    }
}

// Names that may stand several times in one list and get a running number.
constexpr std::array<const char*, 14> kPrefixedNames = {
    "PluginConfig.PlcDevice.name",
    "PluginConfig.PlcDevice.type",
    "PluginConfig.PlcDevice.state_index",
    "PluginConfig.PlcDevice.command_index",
    "PluginConfig.Homeposition.cart_type",
    "PluginConfig.TargetDefinition.cart_type",
    "PluginConfig.TargetDefinition.target",
    "PluginConfig.TargetDefinition.receive_check",
    "PluginConfig.TargetDefinition.receive_station",
    "PluginConfig.TargetDefinition.receive_check",
    "PluginConfig.TargetDefinition.receive_station",
    "PluginConfig.ElevatorFree.level",
    "PluginConfig.ElevatorReroute.level",
    "PluginConfig.ElevatorReroute.reroute_node",
};

}  // namespace

bool UDAS::SAVE2OBJECT(OXIOBJECT& object) {
    // Past 749 pairs the IDs would leave the range that reading and deleting
    // cover; such a list writes nothing rather than half of itself.
    if (IHOWMANY() > kMaxPairs) return false;
    // Removes what a longer list left behind: saving two attributes over five would otherwise
    // leave tags 3005 to 3010, which the next read would pick up.
    deleteRange(object);
    for (int k = 1; k <= IHOWMANY(); ++k) {
        const UDA& d = *_XAATTRIBS[static_cast<std::size_t>(k - 1)];
        object.SETPROPVALUE(3000 + 2 * k - 1, d._XCNAME);
        object.SETPROPVALUE(3000 + 2 * k, d._XCVALUE);
        // The value of an ID attribute is also written to a property of its own. With several such
        // attributes, the last in the list is written last.
        if (d._XCCLASS == KCLASSID()) object.SETPROPVALUE(OXI::KPROPCMUV, d._XCVALUE);
        // The key joins list and attribute name, such as "UDA_A". applyDefaults builds the same
        // key, so the value saved last can become the default for the next object.
        setDefault(_XCLISTNAME + "_" + d._XCNAME, d._XCVALUE);
    }
    return true;
}

bool UDAS::READFROMOBJECT(const OXIOBJECT& object, bool reset) {
    // Internal attributes belong to the object read last, so they are dropped even when reset is
    // false.
    _XAINTATTRIBS.clear();
    if (reset) RESETVALUES();
    // What an earlier object carried says nothing about this one: a list read
    // over several objects gives each missing attribute its default again.
    for (const auto& d : _XAATTRIBS) d->_XLINIT = false;
    forEachAttributeLine(object, [&](const std::string& name, const std::string* value) {
        if (auto d = SEEKATT(name, true)) {
            // A name on the very last line has no value line; a known attribute then gets the
            // marker text, and an unknown name is dropped.
            d->_XCVALUE = value ? *value : kUnexpectedEnd;
            d->_XLINIT = true;
        } else if (value) {
            _XAINTATTRIBS.push_back(std::make_shared<UDA>(name, *value));
        }
    });
    // Must come after the walk, which sets the _XLINIT flags that decide who gets a default.
    applyDefaults();
    return true;
}

void UDAS::applyDefaults() {
    for (const auto& d : _XAATTRIBS) {
        if (d->_XLINIT || d->_XLNODEFAULT) continue;
        // The definition's own default wins over the stored one; with neither, the value becomes
        // empty. Attributes marked _XLNODEFAULT never get here and keep the value they had.
        d->_XCVALUE = !d->_XCDEFAULT.empty() ? d->_XCDEFAULT : getDefault(_XCLISTNAME + "_" + d->_XCNAME);
    }
}

bool UDAS::RESETVALUES() {
    for (const auto& d : _XAATTRIBS) d->_XCVALUE.clear();
    for (const auto& d : _XAINTATTRIBS) d->_XCVALUE.clear();
    return true;
}

UDAPTR UDAS::SEEKINTATT(const std::string& name) const {
    for (const auto& d : _XAINTATTRIBS)
        if (sameAttributeName(d->_XCNAME, name)) return d;
    return nullptr;
}

std::string UDAS::GETINTATTRIBVALUEBYNAME(const std::string& name) const {
    const auto d = SEEKINTATT(name);
    return d ? d->_XCVALUE : std::string();
}

bool UDAS::APPENDINTATTS() {
    // The pointers are shared, so a change shows in both lists. The next plain read clears only
    // the internal list; the appended attributes stay, and a repeated call without a read in
    // between adds them again.
    for (const auto& d : _XAINTATTRIBS) _XAATTRIBS.push_back(d);
    return true;
}

bool UDAS::APPENDPROPTAGS(std::vector<int>& tags) const {
    for (int k = 1; k <= IHOWMANY(); ++k) {
        // Must number the pairs as SAVE2OBJECT does; two attributes add 3001 to 3004 behind the
        // tags already collected.
        tags.push_back(3000 + 2 * k - 1);
        tags.push_back(3000 + 2 * k);
    }
    return true;
}

// Returns true only if a replacement took place; an unknown attribute or a search without a match
// leaves everything unchanged.
bool UDAS::COPYATTRIBVALUE(const UDA& definition, const std::string& search, const std::string& replacement,
                           bool inside, bool whole) {
    const auto d = SEEKATT(definition._XCNAME);
    if (!d) return false;
    std::string& value = d->_XCVALUE;
    // A lone star matches whatever the value is, even an empty one, and takes precedence over both
    // flags.
    if (common::rtrimSpaces(search) == "*") {
        value = replacement;
        return true;
    }
    if (inside) {
        // An empty search text would be found at every position and the loop below would never
        // advance.
        if (search.empty() || value.find(search) == std::string::npos) return false;
        if (whole) {
            value = replacement;
            return true;
        }
        std::string out;
        std::size_t pos = 0;
        // Scans the old value while building the new one, so inserted text is not searched again:
        // replacing "a" by "aa" turns "a-a" into "aa-aa".
        for (std::size_t hit; (hit = value.find(search, pos)) != std::string::npos; pos = hit + search.size())
            out.append(value, pos, hit - pos).append(replacement);
        out.append(value, pos, std::string::npos);
        value = std::move(out);
        return true;
    }
    // Trailing blanks of the value do not count, but case does.
    if (common::rtrimSpaces(value) != search) return false;
    value = replacement;
    return true;
}

// Numbers repeated names: the first call for a listed name gives "[001]", the second "[002]". Each
// call advances the counter, so ask once per attribute, and call RESETGROUPPREFIX before a new
// run. Names not listed give an empty text.
std::string UDAS::GETGROUPPREFIX(const UDA& definition) {
    const auto known = std::find_if(kPrefixedNames.begin(), kPrefixedNames.end(),
                                    [&](const char* n) { return definition._XCNAME == n; });
    if (known == kPrefixedNames.end()) return {};
    auto it = std::find_if(_XAGROUPPREFIX.begin(), _XAGROUPPREFIX.end(),
                           [&](const auto& e) { return e.first == definition._XCNAME; });
    int counter = 1;
    if (it == _XAGROUPPREFIX.end())
        _XAGROUPPREFIX.emplace_back(definition._XCNAME, 1);
    else
        counter = ++it->second;
    std::string digits = std::to_string(counter);
    // Pads to three digits; from 1000 on the number simply grows wider.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "[" + digits + "]";
}

bool UDAS::RESETGROUPPREFIX() {
    _XAGROUPPREFIX.clear();
    return true;
}

std::string UDAS::GETSETNAME() const {
    const auto d = SEEKINTATT("INT_UDASET");
    return d ? common::zebUpper(d->_XCVALUE) : std::string();
}

// --- UDASRAW ---------------------------------------------------------------

bool UDASRAW::READFROMOBJECT(const OXIOBJECTRAW& object, bool reset, UDAS* fallback, bool noDefaults) {
    if (reset) RESETVALUES();
    forEachAttributeLine(object, [&](const std::string& name, const std::string* value) {
        UDAPTR d = SEEKATT(name, true);
        // The current name goes first, then the old one, and only then the fallback list, so a
        // renamed attribute is matched here before a definition is taken over.
        if (!d) d = SEEKATTOLD(name);
        if (!d && fallback) {
            if (auto f = fallback->SEEKATT(name)) {
                ADDEXTERNALATTRIB(*f);
                // Relies on ADDEXTERNALATTRIB having put the new definition at the end of the
                // list.
                d = _XAATTRIBS.back();
            }
        }
        if (d) {
            d->_XCVALUE = value ? *value : kUnexpectedEnd;
            d->_XLINIT = true;
        }
    });
    // With noDefaults, attributes the object does not name keep the value they had before the
    // call, or stay empty after a reset.
    if (!noDefaults) applyDefaults();
    return true;
}

bool UDASRAW::SAVE2OBJECT(OXIOBJECTRAW& object) {
    // The raw object answers the same property calls by the numeric tag of each line.
    return UDAS::SAVE2OBJECT(object);
}

}  // namespace tamo::objects
