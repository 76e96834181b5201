/*
 * Builds attribute lists from INI sections and answers lookups on them. GETDATA empties the list,
 * reads the configured lighting and equipment names, then creates one definition for each numbered
 * Att entry and lets it load its own value collection. Callers then search by position, name, old
 * name or group, or edit the list. Definitions are held by shared pointer, so what a lookup
 * returns is the list's own object, and a change made through it shows in the list. Positions
 * count from 1, with 0 or a null pointer standing for no match.
 */
#include "objects/uda.h"

#include <algorithm>
#include <climits>

#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/zebconfigfile.h"
#include "objects/docmanlinks.h"

namespace tamo::objects {

namespace {

// Out-of-range numbers stop at the nearest limit instead of wrapping: 40000 becomes 32767, where a
// bare cast would give -25536.
std::int16_t toInt16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

std::string masterDataFile(const char* name) { return docManLinks().masterDataDirectory() + "/" + name; }

}  // namespace

// Compares names without regard to case. A single non-ASCII byte in either name sends both through
// zebUpper, since the arithmetic folding below handles only a to z.
bool sameAttributeName(const std::string& a, const std::string& b) {
    // Plain ASCII names are the common case: no upper-cased copies for them.
    bool ascii = true;
    // The unsigned type matters: where char is signed, a byte such as 0xE4 would be negative and
    // pass as ASCII.
    for (const unsigned char c : a) ascii = ascii && c < 0x80;
    for (const unsigned char c : b) ascii = ascii && c < 0x80;
    if (!ascii) return common::zebUpper(a) == common::zebUpper(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        // Folds one byte at a time, so 'a' (97) becomes 65 and equals 'A', while digits and
        // punctuation compare as they are.
        if ((ca >= 'a' && ca <= 'z' ? ca - 32 : ca) != (cb >= 'a' && cb <= 'z' ? cb - 32 : cb)) return false;
    }
    return true;
}

// --- UDA -------------------------------------------------------------------

bool UDA::GETCOLLECTION(app::OYINIFILE& file) {
    // Emptied before the type test, so a repeated call never appends to old entries and a type
    // that is no collection leaves both lists empty.
    _XACOLLECTION.clear();
    _XACOLLECTIONVAL.clear();
    // Only the first ten characters decide, in upper or lower case. A type such as
    // "Collection_Color" passes, and its full text then names the section to read.
    if (common::zebUpper(_XCTYPE.substr(0, 10)) != "COLLECTION") {
        _XLCOLLECTION = false;
        return false;
    }
    _XLCOLLECTION = true;
    const std::string& type = _XCTYPE;
    const int m = app::COUNTEDENTRIES(file, type, "HowMany", [&type](int k) {
        return app::COUNTEDENTRY{type, "Item" + std::to_string(k)};
    });
    for (int k = 1; k <= m; ++k) {
        _XACOLLECTION.push_back(file.GETSTRINGVALUE(_XCTYPE, "Item" + std::to_string(k)));
        _XACOLLECTIONVAL.push_back(file.GETSTRINGVALUE(_XCTYPE, "Val" + std::to_string(k)));
    }
    _XLCOLLECTIONSELECTTRIGGER = file.GETBOOLVALUE(_XCTYPE, "SelectTrigger", false);
    // The value list always begins with the empty entry.
    _XACOLLECTION.insert(_XACOLLECTION.begin(), std::string());
    // Both lists get the extra entry, which keeps them parallel: Item1 and Val1 end up together at
    // index 1.
    _XACOLLECTIONVAL.insert(_XACOLLECTIONVAL.begin(), std::string());
    return true;
}

// Translates the current value into the Val text at the same index. The default is returned when
// the value is not in the collection, when its Val is empty, and for an empty value, which finds
// the leading empty entry. With duplicate items the first one decides.
std::string UDA::GETCOLLECTIONVAL(const std::string& def) const {
    const auto it = std::find(_XACOLLECTION.begin(), _XACOLLECTION.end(), _XCVALUE);
    if (it == _XACOLLECTION.end()) return def;
    const auto pos = static_cast<std::size_t>(it - _XACOLLECTION.begin());
    if (pos < _XACOLLECTIONVAL.size() && !_XACOLLECTIONVAL[pos].empty()) return _XACOLLECTIONVAL[pos];
    return def;
}

// --- UDAS: the list --------------------------------------------------------

UDAS::UDAS() = default;

UDAS::UDAS(const std::string& listName, const std::string& iniFile) {
    // Without a list name nothing is read, and the list stays empty.
    if (listName.empty()) return;
    _XCLISTNAME = listName;
    _XCINIFILE = iniFile.empty() ? masterDataFile("UDA.INI") : iniFile;
    GETDATA();
}

bool UDAS::isShownClass(const std::string& cls) {
    return cls == KCLASSVAL() || cls == KCLASSID() || cls == KCLASSHYPERLINK() || cls == KCLASSPOINTFROM() ||
           cls == KCLASSPOINTTO() || cls == KCLASSAUTOORIENTATION();
}

// Can be called again to reload, because the old entries are dropped first. Holders of earlier
// definitions keep those objects, which are no longer part of the list.
bool UDAS::GETDATA() {
    _XAATTRIBS.clear();
    app::OYINIFILE file(_XCINIFILE);
    _XCLIGHTING_UDASET = file.GETSTRINGVALUE("Lighting", "UDA_SET_NAME", "Lighting");
    _XCLIGHTING_UDADESCR = file.GETSTRINGVALUE("Lighting", "UDA_DESCR_NAME", "DESCRIPTION");
    // The product name has a key of its own, so that it never follows the description's.
    _XCLIGHTING_UDAPRODUCT = file.GETSTRINGVALUE("Lighting", "UDA_PRODUCT_NAME", "LUM_PRODUCT");
    _XCLIGHTING_UDAIES = file.GETSTRINGVALUE("Lighting", "UDA_IES_NAME", "IES");
    _XCLIGHTING_UDASCHEDULE = file.GETSTRINGVALUE("Lighting", "UDA_SCHEDULE_NAME", "LUMSCHED");
    _XCLIGHTING_UDASCHEDULE_INDEX = file.GETSTRINGVALUE("Lighting", "UDA_SCHEDULEINDEX_NAME", "LUMSCHED_INDEX");
    _XCEQUIPMENT_UDASET = file.GETSTRINGVALUE("Equipment", "UDA_SET_NAME", "Equipment");
    _XCEQUIPMENT_UDACIRCUIT_ID = file.GETSTRINGVALUE("Equipment", "UDA_CIRCUIT_ID_NAME", "Circuit ID");

    const std::string& sec = _XCLISTNAME;
    const int n = app::COUNTEDENTRIES(file, sec, "HowMany", [&sec](int r) {
        return app::COUNTEDENTRY{sec, "Att" + std::to_string(r) + "Name"};
    });
    for (int r = 1; r <= n; ++r) {
        const std::string att = "Att" + std::to_string(r);
        auto key = [&](const char* suffix) { return att + suffix; };
        auto d = std::make_shared<UDA>();
        d->_XCNAME = file.GETSTRINGVALUE(sec, key("Name"));
        d->_XCDSPNAME = file.GETSTRINGVALUE(sec, key("DspName"));
        if (d->_XCDSPNAME.empty()) d->_XCDSPNAME = d->_XCNAME;
        // The ID records the position at reading time. DELETEATTS does not renumber, so after a
        // deletion it can differ from the current position.
        d->_XCID = std::to_string(r);
        d->_XCTYPE = file.GETSTRINGVALUE(sec, key("Type"));
        // Upper-cased once here because isShownClass compares exactly.
        d->_XCCLASS = common::zebUpper(file.GETSTRINGVALUE(sec, key("Class")));
        d->_XSILEN = toInt16(file.GETINTVALUE(sec, key("Len"), 0));
        d->_XSIDEC = toInt16(file.GETINTVALUE(sec, key("Dec"), 0));
        d->_XFMIN = file.GETFLOATVALUE(sec, key("Min"), 0);
        d->_XFMAX = file.GETFLOATVALUE(sec, key("Max"), 0);
        d->_XLALLOWEMPTY = file.GETBOOLVALUE(sec, key("AllowEmpty"));
        d->_XLNODEFAULT = file.GETBOOLVALUE(sec, key("NoDefault"));
        d->_XLREADONLY = file.GETBOOLVALUE(sec, key("ReadOnly"));
        d->_XLNOOUTPUT = file.GETBOOLVALUE(sec, key("NoOutput"));
        d->_XCDEFAULT = file.GETSTRINGVALUE(sec, key("Default"));
        d->_XLNOCOPY = file.GETBOOLVALUE(sec, key("NoCopy"));
        d->_XLINTERNAL = file.GETBOOLVALUE(sec, key("Internal"));
        d->_XCSTRUCT = file.GETSTRINGVALUE(sec, key("Struct"));
        d->_XCSTRUCTNAME = file.GETSTRINGVALUE(sec, key("StructName"));
        d->_XCSTRUCTTYPE = file.GETSTRINGVALUE(sec, key("StructType"));
        d->_XCGROUP = file.GETSTRINGVALUE(sec, key("Group"));
        d->_XCINPUTMETHOD = file.GETSTRINGVALUE(sec, key("InputMode"));
        d->_XCOLDNAME = file.GETSTRINGVALUE(sec, key("OldName"));
        d->_XIMULTIPLE = file.GETINTVALUE(sec, key("Multiple"), 1);
        d->_XIMULTIPLEFOLLOW = file.GETINTVALUE(sec, key("MultipleFollow"), 0);
        d->_XIGXFCLEAR = file.GETINTVALUE(sec, key("GXFClear"), 0);
        // Needs _XCTYPE, which both marks a collection and names its section, so this has to
        // follow the assignment above.
        d->GETCOLLECTION(file);
        _XAATTRIBS.push_back(std::move(d));
    }
    return true;
}

UDAPTR UDAS::GETATTRIBBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return _XAATTRIBS[static_cast<std::size_t>(n - 1)];
}

// Looks at current names only, unlike SEEKATT, which also accepts old ones. A result of 0 is a
// position GETATTRIBBYINDEX answers with null.
int UDAS::GETATTRIBPOSITIONBYNAME(const std::string& name) const {
    for (std::size_t i = 0; i < _XAATTRIBS.size(); ++i)
        if (sameAttributeName(_XAATTRIBS[i]->_XCNAME, name)) return static_cast<int>(i) + 1;
    return 0;
}

// Tests both names of an entry before moving on, so list order decides. If entry 1 has the old
// name "Width" and entry 2 is called "Width", a search for "Width" returns entry 1.
UDAPTR UDAS::SEEKATT(const std::string& name, bool skipExternal) const {
    for (const auto& d : _XAATTRIBS) {
        if (skipExternal && d->_XLEXTERNAL) continue;
        if (sameAttributeName(d->_XCNAME, name) || sameAttributeName(d->_XCOLDNAME, name)) return d;
    }
    return nullptr;
}

UDAPTR UDAS::SEEKATTOLD(const std::string& name) const {
    for (const auto& d : _XAATTRIBS)
        if (sameAttributeName(d->_XCOLDNAME, name)) return d;
    return nullptr;
}

// An empty result can mean an unknown name or an empty value; use SEEKATT to tell them apart.
std::string UDAS::GETATTRIBVALUEBYNAME(const std::string& name) const {
    const auto d = SEEKATT(name);
    return d ? d->_XCVALUE : std::string();
}

// Group names must match exactly, including case. The result keeps list order and shares the
// definitions with the list.
std::vector<UDAPTR> UDAS::GETATTGROUP(const std::string& group) const {
    std::vector<UDAPTR> out;
    for (const auto& d : _XAATTRIBS)
        if (d->_XCGROUP == group) out.push_back(d);
    return out;
}

bool UDAS::ADDATTRIB(UDAPTR definition, bool refuseKnown) {
    if (!definition) return false;
    // SEEKATT also compares old names, so a definition is refused when its name is merely the
    // former name of a listed one.
    if (refuseKnown && SEEKATT(definition->_XCNAME)) return false;
    _XAATTRIBS.push_back(std::move(definition));
    return true;
}

bool UDAS::ADDEXTERNALATTRIB(UDA& definition) {
    // Set before the copy is made, so that the listed copy carries the mark too. The caller's
    // object stays marked, but its later changes do not reach the list.
    definition._XLEXTERNAL = true;
    _XAATTRIBS.push_back(std::make_shared<UDA>(definition));
    return true;
}

bool UDAS::DELETEATTS(int first, int last) {
    // Only a range inside the list changes it.
    if (first < 1 || last > IHOWMANY() || first > last) return true;
    // Both bounds are inclusive and count from 1, while erase excludes its end; hence last without
    // a minus one. For first 2 and last 3, indices 1 and 2 go.
    _XAATTRIBS.erase(_XAATTRIBS.begin() + (first - 1), _XAATTRIBS.begin() + last);
    return true;
}

// --- ASHRAEUDAS ------------------------------------------------------------

ASHRAEUDAS::ASHRAEUDAS() : UDAS("UDA", masterDataFile("BM_UDA.INI")) {}

// --- UDASCLIPBOARD ---------------------------------------------------------

UDASCLIPBOARD::UDASCLIPBOARD(const std::string& name) { _XCLISTNAME = name; }

// Releases the list's references only; a definition still held elsewhere lives on.
bool UDASCLIPBOARD::CLEAR() {
    _XAATTRIBS.clear();
    return true;
}

}  // namespace tamo::objects
