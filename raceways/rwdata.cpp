/*
 * Loads the raceway catalogue "RACEWAY.INI" into a tree of systems, products, sizes and fittings
 * and answers list and lookup requests on it. Reading runs top down from INIT, each level reading
 * its children by number; the fitting definitions are held apart and found by tag when needed.
 * List fillers and index lookups share positions that start at 1, where a leading "<ohne>" can
 * shift the real entries by one, so a filler and its lookup must be called with matching flags.
 * GETDEFAULTS turns stored ids back into such positions and leaves them in the catalogue object.
 */
#include "raceways/rwdata.h"

#include <cmath>
#include <filesystem>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "raceways/rwcounts.h"

namespace tamo::raceways {

namespace {

std::string ohneText() { return app::_T("<ohne>"); }

// Ids are compared by numeric value, so two spellings of one number count as the same id.
bool sameNumber(const std::string& a, const std::string& b) { return num::val(a) == num::val(b); }

// Position 0 stands for no choice yet and selects the first entry; any other value passes
// unchanged, without a check against the list's length.
int listPosition(int position) { return position == 0 ? 1 : position; }

RWPRODUCTVARIANTPTR placeholderVariant() {
    auto v = std::make_shared<RWPRODUCTVARIANT>();
    v->_XCDESCR = ohneText();
    return v;
}

RWFITTINGPTR placeholderFitting() {
    auto f = std::make_shared<RWFITTING>();
    f->_XCDESCR = ohneText();
    return f;
}

// Positions start at 1: in a list of two, position 2 gives the last entry, 0 and 3 give nullptr.
// The range check must come before the cast, which would turn a negative index into a huge one.
template <class T>
std::shared_ptr<T> atPosition(const std::vector<std::shared_ptr<T>>& list, int position) {
    if (position < 1 || position > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(position - 1)];
}

}  // namespace

// ---------------------------------------------------------------- reading

void RWFITTINGDEF::READFROMFILE(app::OYINIFILE& ini, int n) {
    // All definitions share one section and differ by key prefix: n = 3 reads "F3_TAG", "F3_DESCR"
    // and so on.
    const std::string f = "F" + std::to_string(n);
    const char* s = "FITTINGS";
    _XCTAG = ini.GETSTRINGVALUE(s, f + "_TAG");
    _XCDESCR = ini.GETSTRINGVALUE(s, f + "_DESCR");
    _XLLEFT = ini.GETBOOLVALUE(s, f + "_LEFT");
    _XLRIGHT = ini.GETBOOLVALUE(s, f + "_RIGHT");
    _XLLEFTRIGHT = ini.GETBOOLVALUE(s, f + "_LEFTRIGHT");
    _XLSLOPE = ini.GETBOOLVALUE(s, f + "_SLOPE");
    _XLVERTICAL = ini.GETBOOLVALUE(s, f + "_VERTICAL");
    _XLVARIABLE = ini.GETBOOLVALUE(s, f + "_VARIABLE");
    _XLREDUCER = ini.GETBOOLVALUE(s, f + "_Red");
    _XFVANGLE = ini.GETFLOATVALUE(s, f + "_VAngle");
    _XLCROSSINGPOINT = ini.GETBOOLVALUE(s, f + "_CROSSINGPOINT");
    _XLINSERTABLE = ini.GETBOOLVALUE(s, f + "_INSERTABLE");
}

// Product 3 of system 2 is read from section "SYSTEM2_3". Sizes and fittings are appended, so this
// must run on a fresh object; a second call would list them twice.
void RWPRODUCT::READFROMFILE(app::OYINIFILE& ini, int system, int product) {
    const std::string s = "SYSTEM" + std::to_string(system) + "_" + std::to_string(product);
    _XIINDEX = product;
    _XCDESCR = ini.GETSTRINGVALUE(s, "DESCR");
    _XCID = ini.GETSTRINGVALUE(s, "ID");
    _XLVARIABLESTRAIGHT = ini.GETBOOLVALUE(s, "VariableStraight");
    _XIINFOLINESHAPEFLAG = ini.GETBOOLVALUE(s, "InfoLineShapeFlag") ? 1 : 0;
    _XLSLOPESTRAIGHT = ini.GETBOOLVALUE(s, "SlopeStraight");
    _XLVERTBEND0 = ini.GETBOOLVALUE(s, "VertBend0");
    _XLVERTBEND180 = ini.GETBOOLVALUE(s, "VertBend180");
    _XLVERTTEE = ini.GETBOOLVALUE(s, "VertTee");
    _XICLASSID = ini.GETINTVALUE(s, "ClassID");
    // The id key decides whether a size exists: with a count of 5 but no "V3_ID", only sizes 1 and
    // 2 are read.
    const int variants = racewayCount(ini, s, "Variants", s, [](int k) { return "V" + std::to_string(k) + "_ID"; });
    for (int k = 1; k <= variants; ++k) {
        const std::string v = "V" + std::to_string(k);
        auto variant = std::make_shared<RWPRODUCTVARIANT>();
        variant->_XIINDEX = k;
        variant->_XCDESCR = ini.GETSTRINGVALUE(s, v + "_DESCR");
        variant->_XCID = ini.GETSTRINGVALUE(s, v + "_ID");
        // Each size carries its product's id, which GETDEFAULTS compares; _XCID therefore has to
        // be read before this loop.
        variant->_XCPRODUCTID = _XCID;
        variant->_XFWIDTH = ini.GETFLOATVALUE(s, v + "_W");
        variant->_XFHEIGHT = ini.GETFLOATVALUE(s, v + "_H");
        _XAVARIANTS.push_back(std::move(variant));
    }
    const int fittings = racewayCount(ini, s, "Fittings", s, [](int k) { return "F" + std::to_string(k) + "_TAG"; });
    for (int k = 1; k <= fittings; ++k) {
        // These "F" keys lie in the product's own section and give only description and tag. The
        // properties come from the definition with that tag in "FITTINGS".
        const std::string f = "F" + std::to_string(k);
        auto fitting = std::make_shared<RWFITTING>();
        fitting->_XIINDEX = k;
        fitting->_XCDESCR = ini.GETSTRINGVALUE(s, f + "_DESCR");
        fitting->_XCTAG = ini.GETSTRINGVALUE(s, f + "_TAG");
        _XAFITTINGS.push_back(std::move(fitting));
    }
}

void RWSYSTEM::READFROMFILE(app::OYINIFILE& ini, int n) {
    const std::string s = "SYSTEM" + std::to_string(n);
    _XIINDEX = n;
    _XCDESCR = ini.GETSTRINGVALUE(s, "Descr");
    const int products = racewaySectionCount(
        ini, s, "Products", [n](int m) { return "SYSTEM" + std::to_string(n) + "_" + std::to_string(m); });
    for (int m = 1; m <= products; ++m) {
        auto product = std::make_shared<RWPRODUCT>();
        product->READFROMFILE(ini, n, m);
        _XAPRODUCTS.push_back(std::move(product));
    }
}

std::string racewayMasterDataFolder() { return app::masterDataDirectory(); }

std::string racewayMasterFile(const std::string& masterDataFolder) {
    // Without a folder there is no catalogue: a bare name would be taken
    // from the INI folder instead.
    if (masterDataFolder.empty()) return {};
    return fs::join(masterDataFolder, "RACEWAY.INI").string();
}

// The master file decides where the catalogue is read from: without "LocalCache" it is the master
// file itself, otherwise the file of the same name in the cache folder, or in the exchange folder
// when no usable cache folder is set.
std::string racewayCatalogueFile(const std::string& masterDataFolder) {
    std::string master = racewayMasterFile(masterDataFolder);
    if (master.empty()) return {};
    app::OYINIFILE ini(master);
    if (!ini.GETBOOLVALUE("Settings", "LocalCache")) return master;
    // The key is read without writing it back: the shared master data is not
    // changed by reading the catalogue.
    const std::string folder = fs::normalizeSeparators(ini.GETSTRINGVALUE("Settings", "LocalCacheFolder"));
    // With an error code the directory test does not throw; an unreachable folder counts as
    // missing and leads to the exchange folder.
    std::error_code ec;
    fs::Path cache;
    if (!folder.empty() && std::filesystem::is_directory(fs::resolvePath(folder), ec))
        cache = fs::resolvePath(folder);
    else
        cache = fs::exchangeFolder();
    return fs::join(cache, "RACEWAY.INI").string();
}

RWDATA::RWDATA() { INIT(racewayMasterDataFolder()); }

RWDATA::RWDATA(const std::string& masterDataFolder) { INIT(masterDataFolder); }

void RWDATA::INIT(const std::string& masterDataFolder) {
    file_ = racewayCatalogueFile(masterDataFolder);
    // Without a catalogue file the lists stay empty, and lookups by id or tag then return nullptr.
    if (file_.empty()) return;
    app::OYINIFILE ini(file_);
    const int systems = racewaySectionCount(ini, "SYSTEMS", "HowMany",
                                            [](int n) { return "SYSTEM" + std::to_string(n); });
    for (int n = 1; n <= systems; ++n) {
        auto system = std::make_shared<RWSYSTEM>();
        system->READFROMFILE(ini, n);
        _XASYSTEMS.push_back(std::move(system));
    }
    const int defs = racewayCount(ini, "FITTINGS", "HowMany", "FITTINGS",
                                  [](int n) { return "F" + std::to_string(n) + "_TAG"; });
    for (int n = 1; n <= defs; ++n) {
        auto def = std::make_shared<RWFITTINGDEF>();
        def->READFROMFILE(ini, n);
        _XAFITTINGDEFS.push_back(std::move(def));
    }
    const int groups = racewayCount(ini, "GROUPS", "HowMany", "GROUPS",
                                    [](int n) { return "G" + std::to_string(n) + "_ID"; });
    for (int n = 1; n <= groups; ++n) {
        auto group = std::make_shared<RWGROUP>();
        group->READFROMINIFILE(ini, n);
        _XARWGROUPS.push_back(std::move(group));
    }
}

RWDATA& GETRWDATAOBJECT() {
    // Built on the first call and kept until the program ends, so later changes to the file are
    // not seen. All callers share the object, including the positions GETDEFAULTS leaves in it.
    static RWDATA catalogue;
    return catalogue;
}

double RWDATA::KVERTAPPENDLENGTH() { return app::isUsEdition() ? 0.1 : 0.025; }

// The US edition's catalogue holds inches to two decimals (its sizes are
// converted when the master data are built), its routes decimal feet.
double racewayRouteWidth(double catalogueWidth) {
    // Divided rather than multiplied: the quotient is the double nearest to
    // the route's unit, so 12.5 mm gives the text "0.0125" again.
    return app::isUsEdition() ? catalogueWidth / 12.0 : catalogueWidth / 1000.0;
}

// The rounding brings back the exact catalogue number, which GETDEFAULTS needs because it compares
// widths with ==. In the US edition 4 in may be kept as 0.33333 ft; times 12 that is 3.99996,
// rounded to 4.00.
double racewayCatalogueWidth(double routeWidth) {
    // Two halves of five decimal feet each are off by at most 0.00012 in,
    // well inside the catalogue's hundredths.
    return app::isUsEdition() ? common::OYROUND(routeWidth * 12.0, 2) : common::OYROUND(routeWidth * 1000.0, 3);
}

// ---------------------------------------------------------------- systems

void RWDATA::SYSTEMS2LB(RacewayList& list, int position, bool withNone) const {
    list.clear();
    // The extra entry moves every system down by one, so GETSYSTEMBYINDEX needs the same withNone
    // value to find the chosen system.
    if (withNone) list.add(ohneText());
    for (const auto& system : _XASYSTEMS) list.add(system->_XCDESCR);
    list.setCurrentItemNo(listPosition(position));
}

RWSYSTEMPTR RWDATA::GETSYSTEMBYINDEX(int position, bool withNone) const {
    if (withNone) {
        if (position == 1) {
            // "<ohne>" yields a new, empty system rather than nullptr, so a caller can go on to
            // fill the product list from it. With withNone, position 2 is the first catalogue
            // system.
            auto none = std::make_shared<RWSYSTEM>();
            none->_XCDESCR = ohneText();
            return none;
        }
        return atPosition(_XASYSTEMS, position - 1);
    }
    return atPosition(_XASYSTEMS, position);
}

// The id is that of a size, not of a product; the first system in catalogue order with a product
// holding that size wins.
RWPRODUCTPTR RWDATA::GETPRODUCTBYID(const std::string& variantId) const {
    for (const auto& system : _XASYSTEMS)
        if (auto product = system->GETPRODUCTBYID(variantId)) return product;
    return nullptr;
}

RWGROUPPTR RWDATA::GETGROUPBYID(int id) const {
    for (const auto& group : _XARWGROUPS)
        if (group->_XIID == id) return group;
    return nullptr;
}

RWFITTINGDEFPTR RWDATA::GETFITTINGDEFBYTAG(const std::string& tag) const {
    // Reducer tags are looked up by their first five characters, so "RED_L_200" finds the
    // definition "RED_L". Other tags must match in full; a tag shorter than five characters is
    // used whole.
    const std::string key = tag.compare(0, 3, "RED") == 0 ? tag.substr(0, 5) : tag;
    for (const auto& def : _XAFITTINGDEFS)
        if (def->_XCTAG == key) return def;
    return nullptr;
}

// Searches for the first size whose id, product id and width all match and stores its list
// positions. The width must be in catalogue units, as racewayCatalogueWidth gives it.
bool RWDATA::GETDEFAULTS(const std::string& variantId, const std::string& productId, double width,
                         const std::string& fittingTag, bool variableStraight) {
    // Reset before the search, so a failed one leaves the first entry of each list instead of the
    // positions of an earlier call.
    _XIDEFSYSTEM = _XIDEFPRODUCT = _XIDEFVARIANT = _XIDEFFITTING = 1;
    const double id = num::val(variantId);
    const double product = num::val(productId);
    for (std::size_t i = 0; i < _XASYSTEMS.size(); ++i) {
        const auto& products = _XASYSTEMS[i]->_XAPRODUCTS;
        for (std::size_t j = 0; j < products.size(); ++j) {
            const auto& p = *products[j];
            for (std::size_t k = 0; k < p._XAVARIANTS.size(); ++k) {
                const auto& v = *p._XAVARIANTS[k];
                if (num::val(v._XCID) != id || num::val(v._XCPRODUCTID) != product || v._XFWIDTH != width) continue;
                _XIDEFSYSTEM = static_cast<int>(i) + 2;  // "<ohne>" heads the system list
                // Products and sizes have no leading "<ohne>", hence + 1 here against + 2 above:
                // indices i = 1, j = 0, k = 2 become positions 3, 1 and 3.
                _XIDEFPRODUCT = static_cast<int>(j) + 1;
                _XIDEFVARIANT = static_cast<int>(k) + 1;
                if (fittingTag == "VAR_STRAIGHT" && p._XLVARIABLESTRAIGHT) {
                    // Position 2 is where FITTINGS2LB puts "<variabel>", directly after "<ohne>".
                    _XIDEFFITTING = 2;
                } else {
                    // The last fitting of that tag wins; "<ohne>" (and "<variabel>"
                    // when listed) come first in the fitting list.
                    const int ahead = variableStraight && p._XLVARIABLESTRAIGHT ? 2 : 1;
                    // The third fitting (l = 2) is at position 4 behind "<ohne>" alone and at 5
                    // when "<variabel>" is listed too. An unknown tag keeps position 1.
                    for (std::size_t l = 0; l < p._XAFITTINGS.size(); ++l)
                        if (p._XAFITTINGS[l]->_XCTAG == fittingTag) _XIDEFFITTING = static_cast<int>(l) + 1 + ahead;
                }
                return true;
            }
        }
    }
    return false;
}

// Gives an angle from 0 up to but not including 360; infinities and NaN come back unchanged.
double RWDATA::NORMANGLE(double angle) {
    // Folding by remainder gives what repeated adding or subtracting of 360
    // gives, and ends for any size of angle.
    if (!std::isfinite(angle)) return angle;
    double a = std::fmod(angle, 360.0);
    // fmod keeps the sign of its argument: -450 leaves -90, which becomes 270.
    if (a < 0) a += 360.0;
    // A tiny negative remainder such as -1e-20 plus 360 rounds to exactly 360.0, which has to
    // become 0.
    if (a >= 360.0) a -= 360.0;
    return a;
}

// Expects an angle already folded by NORMANGLE, since 360 is taken off at most once: 270 becomes
// -90, while 180 stays 180.
double RWDATA::NORMVERTICALANGLE(double angle) { return angle > 180.0 ? angle - 360.0 : angle; }

// Exactly 0 and 180 are level and give false, as does -90, which folds to 270.
bool RWDATA::GETANGLEUPWARD(double angle) {
    const double a = NORMANGLE(angle);
    return a > 0.0 && a < 180.0;
}

// ---------------------------------------------------------------- products

void RWSYSTEM::PRODUCTS2LB(RacewayList& list, int position) const {
    list.clear();
    // A system without products still shows one entry; GETPRODUCTBYINDEX with placeholder set
    // returns the matching empty product.
    if (_XAPRODUCTS.empty()) {
        list.add(ohneText());
        list.setCurrentItemNo(1);
        return;
    }
    for (const auto& product : _XAPRODUCTS) list.add(product->_XCDESCR);
    list.setCurrentItemNo(listPosition(position));
}

RWPRODUCTPTR RWSYSTEM::GETPRODUCTBYINDEX(int position, bool placeholder) const {
    // The placeholder applies only to an empty list, whatever the position; in a filled list a
    // position out of range still gives nullptr.
    if (placeholder && _XAPRODUCTS.empty()) {
        auto none = std::make_shared<RWPRODUCT>();
        none->_XCDESCR = ohneText();
        return none;
    }
    return atPosition(_XAPRODUCTS, position);
}

RWPRODUCTPTR RWSYSTEM::GETPRODUCTBYID(const std::string& variantId) const {
    for (const auto& product : _XAPRODUCTS)
        if (product->GETVARIANTBYID(variantId)) return product;
    return nullptr;
}

// ---------------------------------------------------------------- sizes

void RWPRODUCT::VARIANTS2LB(RacewayList& list, int position) const {
    list.clear();
    if (_XAVARIANTS.empty()) {
        // The placeholder travels with its entry because it is not in _XAVARIANTS; real sizes are
        // added by text alone and fetched by position.
        list.add(ohneText(), placeholderVariant());
        list.setCurrentItemNo(1);
        return;
    }
    for (const auto& variant : _XAVARIANTS) list.add(variant->_XCDESCR);
    list.setCurrentItemNo(listPosition(position));
}

RWPRODUCTVARIANTPTR RWPRODUCT::GETVARIANTBYINDEX(int position, bool placeholder) const {
    if (placeholder && _XAVARIANTS.empty()) return placeholderVariant();
    return atPosition(_XAVARIANTS, position);
}

RWPRODUCTVARIANTPTR RWPRODUCT::GETVARIANTBYID(const std::string& id) const {
    for (const auto& variant : _XAVARIANTS)
        if (sameNumber(variant->_XCID, id)) return variant;
    return nullptr;
}

// Returns the position of the first size with exactly this width and this id, or 0 if there is
// none. The numeric flag selects between comparing ids by value and by exact text.
int RWPRODUCT::GETVARIANTINDEXBYWIDTH(double width, const std::string& id, bool numeric) const {
    for (std::size_t k = 0; k < _XAVARIANTS.size(); ++k) {
        const auto& v = *_XAVARIANTS[k];
        if (v._XFWIDTH != width) continue;
        if (numeric ? sameNumber(v._XCID, id) : v._XCID == id) return static_cast<int>(k) + 1;
    }
    return 0;
}

std::vector<std::string> RWPRODUCT::GETVARIANTS() const {
    // The result holds at least one text, like the list VARIANTS2LB fills.
    if (_XAVARIANTS.empty()) return {ohneText()};
    std::vector<std::string> out;
    for (const auto& variant : _XAVARIANTS) out.push_back(variant->_XCDESCR);
    return out;
}

// ---------------------------------------------------------------- fittings

void RWPRODUCT::FITTINGS2LB(RacewayList& list, int position, bool variableStraight) const {
    list.clear();
    list.add(ohneText());
    // Both the caller and the product must allow the variable straight. Its entry carries its own
    // fitting object, as none in _XAFITTINGS stands for it.
    if (variableStraight && _XLVARIABLESTRAIGHT) {
        auto variable = std::make_shared<RWFITTING>();
        variable->_XCDESCR = app::_T("<variabel>");
        variable->_XCTAG = "VAR_STRAIGHT";
        variable->_XLVARIABLESTRAIGHT = true;
        list.add(variable->_XCDESCR, variable);
    }
    // A product without sizes offers none of its fittings, and the requested position is ignored.
    if (_XAVARIANTS.empty()) {
        list.setCurrentItemNo(1);
        return;
    }
    for (const auto& fitting : _XAFITTINGS) list.add(fitting->_XCDESCR);
    list.setCurrentItemNo(listPosition(position));
}

RWFITTINGPTR RWPRODUCT::GETFITTINGBYINDEX(int position, bool listFlag) const {
    // Only "<ohne>" is counted off, so position 2 is the first fitting. The position must
    // therefore come from a list filled without "<variabel>".
    if (listFlag) return position == 1 ? placeholderFitting() : atPosition(_XAFITTINGS, position - 1);
    return atPosition(_XAFITTINGS, position);
}

// The result is a position in _XAFITTINGS itself, to be used with listFlag false; 0 means no
// variable fitting.
int RWPRODUCT::GETFIRSTVARIABLE(const RWDATA& catalogue) const {
    for (std::size_t l = 0; l < _XAFITTINGS.size(); ++l) {
        // A fitting without definition is skipped: it cannot be built anyway.
        const auto def = catalogue.GETFITTINGDEFBYTAG(_XAFITTINGS[l]->_XCTAG);
        if (def && def->_XLVARIABLE) return static_cast<int>(l) + 1;
    }
    return 0;
}

void RWPRODUCT::REDUCERS2LB(RacewayList& list, const RWPRODUCTVARIANT& variant) const {
    list.clear();
    if (_XAVARIANTS.empty()) {
        list.add(ohneText(), placeholderVariant());
    } else {
        // A reducer leads to another width under the same id, compared as text. The entry keeps
        // the target width as its value, since list positions do not match _XAVARIANTS after
        // filtering.
        for (const auto& w : _XAVARIANTS)
            if (w->_XCID == variant._XCID && w->_XFWIDTH != variant._XFWIDTH) list.add(w->_XCDESCR, w->_XFWIDTH);
    }
    list.setCurrentItemNo(1);
}

// Common filler for fittings chosen by their definition: take decides for each definition found.
// Entries carry the fitting itself because skipped ones break the match between position and
// index.
template <class Pred>
void RWPRODUCT::definedFittings2LB(RacewayList& list, const RWDATA& catalogue, Pred take) const {
    list.clear();
    list.add(ohneText(), placeholderFitting());
    if (_XAVARIANTS.empty()) {
        list.setCurrentItemNo(1);
        return;
    }
    for (const auto& fitting : _XAFITTINGS) {
        // A fitting without definition is left out, which keeps the list usable.
        auto def = catalogue.GETFITTINGDEFBYTAG(fitting->_XCTAG);
        if (!def || !take(*def)) continue;
        // The method is const, but the fitting is shared with the catalogue, so the definition
        // stays attached for whoever takes the fitting from the list.
        fitting->_XOFITTINGDEF = def;
        list.add(fitting->_XCDESCR, fitting);
    }
    // Preselects the first real fitting when there is one; otherwise "<ohne>" stays selected.
    list.setCurrentItemNo(list.itemCount() > 1 ? 2 : 1);
}

void RWPRODUCT::INSERTABLEFITTINGS2LB(RacewayList& list, const RWDATA& catalogue) const {
    definedFittings2LB(list, catalogue, [](const RWFITTINGDEF& def) { return def._XLINSERTABLE; });
}

void RWPRODUCT::PRESETFITTINGS2LB(RacewayList& list, const RWDATA& catalogue) const {
    // The 9 is the length of "JOIN_PSP_" and must change with it; shorter tags simply do not
    // match.
    definedFittings2LB(list, catalogue,
                       [](const RWFITTINGDEF& def) { return def._XCTAG.compare(0, 9, "JOIN_PSP_") == 0; });
}

}  // namespace tamo::raceways
