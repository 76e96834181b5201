/*
 * Reads consumer types and protective devices from section "UVGEN" of one INI file and answers
 * questions about them by id. OXVGTYPES::INIT fills the type list and the factor settings, and
 * SAVE writes the types back; devices are only read here. Ids are not stored in the file: they
 * come from the number in the key names, so an entry's place in the file decides its id. While
 * types are being edited, _XIINDEX holds the list position, which may differ from the id until
 * SAVE. OXLUMS uses the same type list to decide whether an object counts as a luminaire, so its
 * INIT has to run before CHECKSYM.
 */
#include "symbols/oxvgtypes.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/zebconfigfile.h"
#include "objects/docmanlinks.h"
#include "objects/getload.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::symbols {

namespace {

constexpr const char* kVgSection = "UVGEN";

// Prefix "Type", number 3 and suffix "_Name" give "Type3_Name".
std::string vgKey(const char* prefix, int n, const char* suffix) { return prefix + std::to_string(n) + suffix; }

// "OXV.INI" of the master-data folder (or the project's copy).
app::OYINIFILE vgIniFile() {
    // Without an application object the folder is empty, and the bare file name is used.
    const app::OYSETUP* s = app::appObject();
    return app::OYINIFILE(fs::join(s ? s->CSOFT2() : std::string(), "OXV.INI").string());
}

// Names are compared in this form, so outer spaces and differences in case do not make two names
// distinct.
std::string vgNameKey(const std::string& name) { return common::zebUpper(common::trimSpaces(name)); }

}  // namespace

// Most missing keys give an empty or false value, but "_CM" defaults to true and each factor to
// 1.0.
void OXVGTYPE::READFROMINIFILE(app::OYINIFILE& f, int n) {
    _XSIID = static_cast<std::int16_t>(n);
    auto k = [n](const char* s) { return vgKey("Type", n, s); };
    _XCDESCR = f.GETSTRINGVALUE(kVgSection, k("_Name"));
    _XSIPRIO = static_cast<std::int16_t>(f.GETINTVALUE(kVgSection, k("_Prio")));
    _XCSYMBOL1P = f.GETSTRINGVALUE(kVgSection, k("_Symbol_1P"));
    _XCSYMBOL3P = f.GETSTRINGVALUE(kVgSection, k("_Symbol_3P"));
    _XSISCHUTZ = static_cast<std::int16_t>(f.GETINTVALUE(kVgSection, k("_Schutz")));
    _XLSWITCH = f.GETBOOLVALUE(kVgSection, k("_Switch"), false);
    _XLLUM = f.GETBOOLVALUE(kVgSection, k("_Lum"), false);
    _XICALCCODE = f.GETINTVALUE(kVgSection, k("_ID"));
    _XCCALCCODE = f.GETSTRINGVALUE(kVgSection, k("_TAG"));
    _XCBREAKER = f.GETSTRINGVALUE(kVgSection, k("_BREAKER"));
    _XLCM = f.GETBOOLVALUE(kVgSection, k("_CM"), true);
    _XFFACTOR1 = f.GETFLOATVALUE(kVgSection, k("_Factor1"), 1.0);
    _XFFACTOR2 = f.GETFLOATVALUE(kVgSection, k("_Factor2"), 1.0);
    _XFFACTOR3 = f.GETFLOATVALUE(kVgSection, k("_Factor3"), 1.0);
}

// Writing also sets the id to n, so the object in memory matches the keys it has just been stored
// under. The keys must stay the same as those in READFROMINIFILE.
void OXVGTYPE::WRITE2INIFILE(app::OYINIFILE& f, int n) {
    _XSIID = static_cast<std::int16_t>(n);
    auto k = [n](const char* s) { return vgKey("Type", n, s); };
    auto num = [](double v) { return app::OYINIFILE::numberText(v); };
    f.SETSTRINGVALUE(kVgSection, k("_Name"), _XCDESCR);
    f.SETSTRINGVALUE(kVgSection, k("_Prio"), num(_XSIPRIO));
    f.SETSTRINGVALUE(kVgSection, k("_Symbol_1P"), _XCSYMBOL1P);
    f.SETSTRINGVALUE(kVgSection, k("_Symbol_3P"), _XCSYMBOL3P);
    f.SETSTRINGVALUE(kVgSection, k("_Schutz"), num(_XSISCHUTZ));
    f.SETSTRINGVALUE(kVgSection, k("_Switch"), _XLSWITCH ? "1" : "0");
    f.SETSTRINGVALUE(kVgSection, k("_Lum"), _XLLUM ? "1" : "0");
    f.SETSTRINGVALUE(kVgSection, k("_ID"), num(_XICALCCODE));
    f.SETSTRINGVALUE(kVgSection, k("_TAG"), _XCCALCCODE);
    f.SETSTRINGVALUE(kVgSection, k("_BREAKER"), _XCBREAKER);
    f.SETSTRINGVALUE(kVgSection, k("_CM"), _XLCM ? "1" : "0");
    f.SETSTRINGVALUE(kVgSection, k("_Factor1"), num(_XFFACTOR1));
    f.SETSTRINGVALUE(kVgSection, k("_Factor2"), num(_XFFACTOR2));
    f.SETSTRINGVALUE(kVgSection, k("_Factor3"), num(_XFFACTOR3));
}

void OXVGTYPES::INIT() {
    app::OYINIFILE f = vgIniFile();
    _XCDESCR = f.GETSTRINGVALUE(kVgSection, "TypesDescr", "Verbraucherklasse Starkstrom:");
    // The old list is dropped first, so INIT can be called again to discard unsaved changes.
    types_.clear();
    // The lambda names the key that stands for entry i, here its "_Name" key.
    const int n = app::COUNTEDENTRIES(f, kVgSection, "Types", [](int i) {
        return app::COUNTEDENTRY{kVgSection, vgKey("Type", i, "_Name")};
    });
    for (int i = 1; i <= n; ++i) {
        auto t = std::make_shared<OXVGTYPE>();
        t->READFROMINIFILE(f, i);
        types_.push_back(std::move(t));
    }
    _XLFACTOR1 = f.GETBOOLVALUE("Factors", "F1Enable", false);
    _XLFACTOR2 = f.GETBOOLVALUE("Factors", "F2Enable", false);
    _XLFACTOR3 = f.GETBOOLVALUE("Factors", "F3Enable", false);
    _XLFACTOR1CALC = f.GETBOOLVALUE("Factors", "F1Calc", false);
    _XLFACTOR2CALC = f.GETBOOLVALUE("Factors", "F2Calc", false);
    _XLFACTOR3CALC = f.GETBOOLVALUE("Factors", "F3Calc", false);
    _XCFACTOR1 = f.GETSTRINGVALUE("Factors", "F1Descr");
    _XCFACTOR2 = f.GETSTRINGVALUE("Factors", "F2Descr");
    _XCFACTOR3 = f.GETSTRINGVALUE("Factors", "F3Descr");
}

OXVGTYPEPTR OXVGTYPES::GETTYPEBYID(int id) const {
    for (const auto& t : types_)
        if (t->_XSIID == id) return t;
    return nullptr;
}

// An id that no type has, such as 0 for "<ohne>", gives false here and in the two queries below.
bool OXVGTYPES::ISTYPESWITCH(int id) const {
    auto t = GETTYPEBYID(id);
    return t && t->_XLSWITCH;
}
bool OXVGTYPES::ISTYPELUM(int id) const {
    auto t = GETTYPEBYID(id);
    return t && t->_XLLUM;
}
bool OXVGTYPES::ISTYPECM(int id) const {
    auto t = GETTYPEBYID(id);
    return t && t->_XLCM;
}

// The item values are ids, whereas TYPEDEFS2LB uses list positions; the two agree after INIT or
// SAVE but can differ while types are added or deleted.
void OXVGTYPES::TYPES2LB(gui::ListBox& list) const {
    list.clear();
    list.addItem(app::_T("<ohne>"), "0");
    for (const auto& t : types_) list.addItem(t->_XCDESCR, std::to_string(t->_XSIID));
}

bool OXVGTYPES::TYPEDEFS2LB(gui::ListBox& list, int selection) {
    list.clear();
    if (types_.empty()) return false;
    for (std::size_t i = 0; i < types_.size(); ++i) {
        // CHECKTYPENAME and DELTYPE rely on this index, so the list has to be filled again after a
        // type is added or deleted before either is called.
        types_[i]->_XIINDEX = static_cast<std::int32_t>(i + 1);
        list.addItem(types_[i]->_XCDESCR, std::to_string(i + 1));
    }
    // A selection of 0 or less picks the last item, which is where ADDTYPE puts a new type.
    list.setCurrentItemNo(selection > 0 ? selection : list.itemCount());
    return true;
}

bool OXVGTYPES::CHECKTYPENAME(const std::string& name, const OXVGTYPE& edited) const {
    const std::string wanted = vgNameKey(name);
    for (std::size_t i = 0; i < types_.size(); ++i) {
        // The edited type is skipped by position, so it may keep its own name. An index that
        // matches no position, as with a type not yet in the list, compares the name with all
        // types.
        if (static_cast<std::int32_t>(i + 1) == edited._XIINDEX) continue;
        if (vgNameKey(types_[i]->_XCDESCR) == wanted) return false;
    }
    return true;
}

void OXVGTYPES::ADDTYPE(OXVGTYPEPTR type) { types_.push_back(std::move(type)); }

// An index outside the list deletes nothing. Later types move up at once, but their ids and
// _XIINDEX values stay old until SAVE and TYPEDEFS2LB renew them.
void OXVGTYPES::DELTYPE(const OXVGTYPE& type) {
    const auto at = type._XIINDEX;
    if (at >= 1 && at <= static_cast<std::int32_t>(types_.size())) types_.erase(types_.begin() + (at - 1));
}

// Types are renumbered by position: after type 2 of 4 is deleted, the former type 3 is written as
// "Type2_..." and gets id 2. The former "Type4_..." keys stay in the file beyond the new count.
// The factor settings and the heading are not written.
void OXVGTYPES::SAVE() {
    app::OYINIFILE f = vgIniFile();
    f.SETSTRINGVALUE(kVgSection, "Types", std::to_string(types_.size()));
    for (std::size_t i = 0; i < types_.size(); ++i) types_[i]->WRITE2INIFILE(f, static_cast<int>(i + 1));
}

// Copies the factor switches, their names and each type's id, factors and description into a
// separate structure, so later changes to the types do not reach it. The three "Calc" switches are
// not passed on.
objects::ConsumerClasses consumerClassesOf(const OXVGTYPES& types) {
    objects::ConsumerClasses out;
    out._XLFACTOR1 = types._XLFACTOR1;
    out._XLFACTOR2 = types._XLFACTOR2;
    out._XLFACTOR3 = types._XLFACTOR3;
    out._XCFACTOR1 = types._XCFACTOR1;
    out._XCFACTOR2 = types._XCFACTOR2;
    out._XCFACTOR3 = types._XCFACTOR3;
    for (const auto& t : types.types())
        out.classes.push_back({t->_XSIID, t->_XFFACTOR1, t->_XFFACTOR2, t->_XFFACTOR3, t->_XCDESCR});
    return out;
}

// Keys and values are appended without clearing, so the device must be new, as it is in INIT. The
// entries at the same position in the key and value lists belong together.
bool OXVGDEVICE::READFROMINIFILE(app::OYINIFILE& f, int m) {
    _XSIID = static_cast<std::int16_t>(m);
    auto k = [m](const std::string& s) { return "Schutz" + std::to_string(m) + s; };
    _XCDESCR = f.GETSTRINGVALUE(kVgSection, k("_Name"));
    _XCSYMBOL1P1P = f.GETSTRINGVALUE(kVgSection, k("_Sym_1P_1P"));
    _XCSYMBOL1P3P = f.GETSTRINGVALUE(kVgSection, k("_Sym_1P_3P"));
    _XCSYMBOL3P1P = f.GETSTRINGVALUE(kVgSection, k("_Sym_3P_1P"));
    _XCSYMBOL3P3P = f.GETSTRINGVALUE(kVgSection, k("_Sym_3P_3P"));
    for (const char* phase : {"1P", "3P"}) {
        // The conversion to std::string makes this a comparison of text; comparing the two
        // character pointers would compare addresses.
        auto& keys = std::string(phase) == "1P" ? _XAKEYS1P : _XAKEYS3P;
        auto& vals = std::string(phase) == "1P" ? _XAVALS1P : _XAVALS3P;
        // For device 2 and phase "1P" the count is in "Schutz2_Vals_1P", and the first pair is in
        // "Schutz2_Val1_KEY_1P" and "Schutz2_Val1_VAL_1P".
        const int n = app::COUNTEDENTRIES(f, kVgSection, k(std::string("_Vals_") + phase), [&](int i) {
            return app::COUNTEDENTRY{kVgSection, k("_Val" + std::to_string(i)) + "_KEY_" + phase};
        });
        for (int i = 1; i <= n; ++i) {
            const std::string base = k("_Val" + std::to_string(i));
            keys.push_back(f.GETSTRINGVALUE(kVgSection, base + "_KEY_" + phase));
            vals.push_back(f.GETSTRINGVALUE(kVgSection, base + "_VAL_" + phase));
        }
    }
    return true;
}

void OXVGDEVICES::INIT() {
    app::OYINIFILE f = vgIniFile();
    devices.clear();
    const int n = app::COUNTEDENTRIES(f, kVgSection, "Schutz", [](int m) {
        return app::COUNTEDENTRY{kVgSection, "Schutz" + std::to_string(m) + "_Name"};
    });
    for (int m = 1; m <= n; ++m) {
        auto d = std::make_shared<OXVGDEVICE>();
        d->READFROMINIFILE(f, m);
        devices.push_back(std::move(d));
    }
}

OXVGDEVICEPTR OXVGDEVICES::GETDEVICEBYID(int id) const {
    for (const auto& d : devices)
        if (d->_XSIID == id) return d;
    return nullptr;
}

void OXLUMS::INIT() { types.INIT(); }

bool OXLUMS::CHECKSYM(const objects::OXIOBJECT& object) const {
    const std::string devType = object.GETPROPVALUE(objects::OXI::KPROPINDDEVICETYPE);
    // A device type on the object itself decides alone: if its id is unknown or not a luminaire
    // type, the library symbol is not consulted.
    if (!devType.empty()) return types.ISTYPELUM(static_cast<int>(num::val(devType)));
    auto* dm = objects::docManager();
    objects::SymbolLibrary* lib = dm ? dm->GETSLOBJECT() : nullptr;
    // Without a document manager or symbol library the answer is false, as it is for a symbol the
    // library does not return.
    if (!lib) return false;
    auto sym = lib->GETSYM(object.GETPROPVALUE(objects::OXI::KPROPSYMOZ));
    return sym && types.ISTYPELUM(sym->_XSIVGTYPE);
}

}  // namespace tamo::symbols
