/*
 * Loads the raceway types, trunk sizes and boxes from INI files in the master data folder and
 * offers them in combo or list boxes. OXVSTYPES reads the types, takes their default products from
 * the project's CSSGEN.INI and owns an OXTRUNKING for the sizes. The filling methods work on a
 * VsList, which keeps an object or id beside each row, so that a selected row leads back to its
 * entry. Default products changed in the loaded types reach the project only through
 * SAVEPRODUCTDEFAULTS. Without a master data folder the lists stay empty; without a project the
 * products are 1 and cannot be saved.
 */
#include "raceways/oxvstypes.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"
#include "raceways/rwcounts.h"
#include "raceways/rwdata.h"

namespace tamo::raceways {

namespace {

std::string vsJoin(const std::string& folder, const char* name) {
    // An empty folder must not turn into a path at the root such as "/OXVS.INI"; callers test for
    // the empty result.
    if (folder.empty()) return std::string();
    std::string out = folder;
    if (out.back() != '/' && out.back() != '\\') out += '/';
    return out + name;
}

// Rows count from 1; a wanted row the list does not have leaves row 1.
void vsSelect(VsList& list, int row) {
    if (list.itemCount() == 0) return;
    list.setCurrentItemNo(row >= 1 && row <= list.itemCount() ? row : 1);
}

}  // namespace

// ---------------------------------------------------------------- list binding

VsList::VsList(gui::ComboBox& combo) : combo_(&combo) {}
VsList::VsList(gui::ListBox& list) : list_(&list) {}

void VsList::clear() {
    if (combo_) combo_->clear();
    if (list_) list_->clear();
    values_.clear();
}

// The value is stored under the row number the control returns, so text and value stay paired as
// long as rows are appended. A number below 1 means the row was not added, and its value is
// dropped.
int VsList::add(const std::string& text, VsListValue entry) {
    const int no = combo_ ? combo_->addItem(text) : list_->addItem(text);
    if (no >= 1) {
        if (static_cast<int>(values_.size()) < no) values_.resize(static_cast<std::size_t>(no));
        values_[static_cast<std::size_t>(no - 1)] = std::move(entry);
    }
    return no;
}

int VsList::itemCount() const { return combo_ ? combo_->itemCount() : list_->itemCount(); }
std::string VsList::itemText(int no) const { return combo_ ? combo_->itemText(no) : list_->itemText(no); }
int VsList::currentItemNo() const { return combo_ ? combo_->currentItemNo() : list_->currentItemNo(); }

void VsList::setCurrentItemNo(int no) {
    if (combo_)
        combo_->setCurrentItemNo(no);
    else
        list_->setCurrentItemNo(no);
}

// A row number out of range gives a shared empty value instead of failing. The reference to a
// stored value holds only until the next add or clear, which may move or destroy it.
const VsListValue& VsList::value(int no) const {
    static const VsListValue none;
    if (no < 1 || no > static_cast<int>(values_.size()) || no > itemCount()) return none;
    return values_[static_cast<std::size_t>(no - 1)];
}

// A row holding another kind of value gives a null pointer or 0, so callers of type, trunk and box
// have to check for null.
template <class T>
static T vsGet(const VsListValue& v) {
    return std::holds_alternative<T>(v) ? std::get<T>(v) : T{};
}

OXVSTYPEPTR VsList::type(int no) const { return vsGet<OXVSTYPEPTR>(value(no)); }
OXTRUNKPTR VsList::trunk(int no) const { return vsGet<OXTRUNKPTR>(value(no)); }
OXBOXPTR VsList::box(int no) const { return vsGet<OXBOXPTR>(value(no)); }
int VsList::subType(int no) const { return vsGet<int>(value(no)); }

// ---------------------------------------------------------------- types

OXVSTYPE::OXVSTYPE() { _XASUBTYPES.emplace_back(app::_T("<ohne>"), 0); }

std::int16_t OXVSTYPE::classOfShape(int shape) {
    // The file's codes 2 and 3 are the reverse of the class ids 2 and 3.
    switch (shape) {
    case 1: return KTYPETRAY;
    case 2: return KTYPECONDUIT;
    case 3: return KTYPETRUNK;
    default: return KTYPEOTHER;
    }
}

void OXVSTYPE::SUBTYPES2LB(VsList& list, int wanted, bool withNone) const {
    list.clear();
    int row = 1;
    // Entry 0 is the "<ohne>" the constructor puts in, so starting at 1 leaves it out. The row to
    // select comes from the list itself and fits in both cases.
    const std::size_t first = withNone ? 0 : 1;
    for (std::size_t i = first; i < _XASUBTYPES.size(); ++i) {
        const int no = list.add(_XASUBTYPES[i].first, _XASUBTYPES[i].second);
        if (_XASUBTYPES[i].second == wanted) row = no;
    }
    vsSelect(list, row);
}

// ---------------------------------------------------------------- trunking sizes

OXTRUNKING::OXTRUNKING() { INIT(racewayMasterDataFolder()); }
OXTRUNKING::OXTRUNKING(const std::string& masterDataFolder) { INIT(masterDataFolder); }

void OXTRUNKING::INIT(const std::string& masterDataFolder) {
    _XATRUNKS.clear();
    const std::string file = vsJoin(masterDataFolder, "OXTRUNKING.INI");
    if (file.empty()) return;
    app::OYINIFILE ini(file);
    const int n = racewayCount(ini, "TRUNKING", "HowMany", "TRUNKING",
                               [](int i) { return "T" + std::to_string(i) + "Descr"; });
    for (int i = 1; i <= n; ++i) {
        auto t = std::make_shared<OXTRUNK>();
        const std::string k = "T" + std::to_string(i);
        // The id is the position in the file, from 1 without gaps; TRUNKS2LB relies on this when
        // it uses the wanted id as the row.
        t->_XIID = i;
        t->_XCDESCR = ini.GETSTRINGVALUE("TRUNKING", k + "Descr");
        t->_XFWIDTH = ini.GETFLOATVALUE("TRUNKING", k + "Width");
        t->_XFDEPTH = ini.GETFLOATVALUE("TRUNKING", k + "Depth");
        t->_XFFILLFACT = ini.GETFLOATVALUE("TRUNKING", k + "FillFact");
        _XATRUNKS.push_back(std::move(t));
    }
}

void OXTRUNKING::TRUNKS2LB(VsList& list, int wanted, bool withIndividual) const {
    list.clear();
    int row = 1;
    if (withIndividual) {
        auto individual = std::make_shared<OXTRUNK>();
        individual->_XCDESCR = app::_T("<individuell>");
        list.add(individual->_XCDESCR, individual);
    }
    for (const auto& t : _XATRUNKS) {
        list.add(t->_XCDESCR, t);
        if (t->_XIID == wanted) row = wanted;
    }
    // The "<individuell>" row moves the others down by one: id 3 stands in row 4. An id above 0
    // that the list lacks ends on row 2, the first real size, while 0 selects "<individuell>".
    if (withIndividual && wanted > 0) ++row;
    vsSelect(list, row);
}

// ---------------------------------------------------------------- boxes

OXBOXES::OXBOXES() { INIT(racewayMasterDataFolder()); }
OXBOXES::OXBOXES(const std::string& masterDataFolder) { INIT(masterDataFolder); }

void OXBOXES::INIT(const std::string& masterDataFolder) {
    _XABOXES.clear();
    const std::string file = vsJoin(masterDataFolder, "OXTRUNKING.INI");
    if (file.empty()) return;
    app::OYINIFILE ini(file);
    const int n = racewayCount(ini, "BOXES", "HowMany", "BOXES",
                               [](int i) { return "B" + std::to_string(i) + "Descr"; });
    for (int i = 1; i <= n; ++i) {
        auto b = std::make_shared<OXBOX>();
        // Boxes are numbered by position too, which leaves 0 free to mean no box in BOXES2LB.
        b->_XIID = i;
        b->_XCDESCR = ini.GETSTRINGVALUE("BOXES", "B" + std::to_string(i) + "Descr");
        _XABOXES.push_back(std::move(b));
    }
}

void OXBOXES::BOXES2LB(VsList& list, int wanted) const {
    list.clear();
    auto none = std::make_shared<OXBOX>();
    none->_XCDESCR = app::_T("<ohne>");
    list.add(none->_XCDESCR, none);
    int row = 1;
    for (const auto& b : _XABOXES) {
        // The row number from the list already counts the "<ohne>" row, so no shift is needed
        // here.
        const int no = list.add(b->_XCDESCR, b);
        if (wanted != 0 && b->_XIID == wanted) row = no;
    }
    vsSelect(list, row);
}

// Gives null for an unknown id, unlike GETTYPEBYID.
OXBOXPTR OXBOXES::GETBOXBYID(int id) const {
    for (const auto& b : _XABOXES)
        if (b->_XIID == id) return b;
    return nullptr;
}

// ---------------------------------------------------------------- type list

std::string racewayProjectFolder() { return app::noProjectOpen() ? std::string() : app::currentProjectDirectory(); }

OXVSTYPES::OXVSTYPES() { INIT(racewayMasterDataFolder(), racewayProjectFolder()); }
OXVSTYPES::OXVSTYPES(const std::string& masterDataFolder, const std::string& projectFolder) {
    INIT(masterDataFolder, projectFolder);
}

void OXVSTYPES::INIT(const std::string& masterDataFolder, const std::string& projectFolder) {
    // Both folders are kept before the early return below, because SAVEPRODUCTDEFAULTS builds its
    // paths from them.
    master_ = masterDataFolder;
    project_ = projectFolder;
    _XOTRUNKING = std::make_unique<OXTRUNKING>(masterDataFolder);
    _XATYPES.clear();
    const std::string file = vsJoin(masterDataFolder, "OXVS.INI");
    if (file.empty()) return;
    app::OYINIFILE ini(file);
    const std::string defaultsFile = vsJoin(projectFolder, "CSSGEN.INI");
    std::unique_ptr<app::OYINIFILE> defaults;
    if (!defaultsFile.empty()) defaults = std::make_unique<app::OYINIFILE>(defaultsFile);
    const int n = racewayCount(ini, "VSTYPES", "HowMany", "VSTYPES", [](int i) { return "Item" + std::to_string(i); });
    for (int i = 1; i <= n; ++i) {
        auto t = std::make_shared<OXVSTYPE>();
        const std::string item = "Item" + std::to_string(i);
        t->_XIID = ini.GETINTVALUE("VSTYPES", item + "ID");
        // A type without an id of its own takes its position, so ids need not follow the order of
        // the list.
        if (t->_XIID == 0) t->_XIID = i;
        // The three-digit key first; else the four-digit key the fitting
        // generator writes and reads; else product 1.
        std::string product = "001";
        if (defaults) {
            // _XLNOSUCHENTRY speaks of the latest read only and has to be tested before the next
            // one. For id 12 the keys are "012" and then "0012"; a three-digit entry that exists
            // is taken even when blank.
            const Value three = defaults->GETDATA("DEFAULTS", common::LEAD0(t->_XIID, 3));
            if (!defaults->_XLNOSUCHENTRY) {
                product = three.textOr();
            } else {
                const Value four = defaults->GETDATA("DEFAULTS", common::LEAD0(t->_XIID, 4));
                if (!defaults->_XLNOSUCHENTRY) product = four.textOr();
            }
        }
        const double value = num::val(product);
        t->_XIDEFAULTPRODUCT = value > -1e9 && value < 1e9 ? static_cast<int>(value) : 0;
        t->_XCDESCR = ini.GETSTRINGVALUE("VSTYPES", item);
        t->_XSICLASSID = OXVSTYPE::classOfShape(ini.GETINTVALUE("VSTYPES", item + "UShape"));
        const int subtypes = racewayCount(ini, "VSTYPES", item + "Subtypes", "VSTYPES",
                                          [&item](int m) { return item + "Subtype" + std::to_string(m); });
        for (int m = 1; m <= subtypes; ++m) {
            const std::string sub = item + "Subtype" + std::to_string(m);
            // Added behind the constructor's "<ohne>", so subtype m stands at index m.
            t->_XASUBTYPES.emplace_back(ini.GETSTRINGVALUE("VSTYPES", sub), ini.GETINTVALUE("VSTYPES", sub + "ID"));
        }
        _XATYPES.push_back(std::move(t));
    }
}

void OXVSTYPES::TYPES2LB(VsList& list, int wanted, bool withNone) const {
    list.clear();
    if (withNone) {
        auto none = std::make_shared<OXVSTYPE>();
        none->_XCDESCR = app::_T("<ohne>");
        list.add(none->_XCDESCR, none);
    }
    int row = 1;
    for (std::size_t i = 0; i < _XATYPES.size(); ++i) {
        list.add(_XATYPES[i]->_XCDESCR, _XATYPES[i]);
        // The row comes from the position, not the id, because ids may have gaps or another order.
        if (_XATYPES[i]->_XIID == wanted) row = static_cast<int>(i) + 1;
    }
    // Makes room for the "<ohne>" row: the second type stands in row 3. With wanted 0, row 1 and
    // thus "<ohne>" stays selected.
    if (withNone && wanted > 0) ++row;
    vsSelect(list, row);
}

// Only types of the trunk class have fixed sizes to offer, listed without the "<individuell>" row.
// Other types get that row alone, already selected, and wanted plays no part.
void OXVSTYPES::ITEMS2LB(const OXVSTYPE& type, VsList& list, int wanted) const {
    if (type._XSICLASSID == OXVSTYPE::KTYPETRUNK) {
        _XOTRUNKING->TRUNKS2LB(list, wanted, false);
        return;
    }
    list.clear();
    auto individual = std::make_shared<OXTRUNK>();
    individual->_XCDESCR = app::_T("<individuell>");
    list.add(individual->_XCDESCR, individual);
    list.setCurrentItemNo(1);
}

// Never null: an unknown id gives a new object marked KTYPENONE that is not part of the list. A
// found type is the shared object itself, so a default product changed in it is what
// SAVEPRODUCTDEFAULTS writes.
OXVSTYPEPTR OXVSTYPES::GETTYPEBYID(int id) const {
    for (const auto& t : _XATYPES)
        if (t->_XIID == id) return t;
    auto none = std::make_shared<OXVSTYPE>();
    none->_XIID = OXVSTYPE::KTYPENONE;
    return none;
}

std::string OXVSTYPES::productDefaultsFile() const { return vsJoin(project_, "CSSGEN.INI"); }

bool OXVSTYPES::SAVEPRODUCTDEFAULTS() {
    const std::string file = productDefaultsFile();
    if (file.empty()) return false;
    // A project without its own copy gets the master's first, so the file
    // written here keeps the generator's rules and settings: the generator
    // copies the master only into a project that has none.
    bool copied = false;
    if (!fs::fileExists(file)) {
        const std::string masterCopy = vsJoin(master_, "CSSGEN.INI");
        if (!masterCopy.empty() && fs::fileExists(masterCopy)) {
            const auto bytes = fs::readFile(masterCopy);
            if (bytes && !fs::writeFileAtomic(file, *bytes)) return false;
            // Set only when this call has created the file, so the removal after a failed write
            // cannot hit a file the project already had.
            copied = bytes.has_value();
        }
    }
    std::vector<profile::Entry> keys;
    keys.reserve(_XATYPES.size() * 2);
    for (const auto& t : _XATYPES) {
        // Three digits for this system's own readers, four for the fitting
        // generator; from id 1000 on both keys are one and the four-digit
        // value is the one kept.
        keys.push_back({"DEFAULTS", common::LEAD0(t->_XIID, 3), common::LEAD0(t->_XIDEFAULTPRODUCT, 3)});
        keys.push_back({"DEFAULTS", common::LEAD0(t->_XIID, 4), common::LEAD0(t->_XIDEFAULTPRODUCT, 4)});
    }
    // One replacement of the file: a failed write leaves every type's default
    // as it was, and a copy made for it goes again.
    if (profile::writeStrings(file, keys)) return true;
    if (copied) {
        // With the error code, remove does not throw when the copy cannot be deleted; the caller
        // just gets false for the failed write.
        std::error_code ec;
        std::filesystem::remove(fs::resolvePath(file), ec);
    }
    return false;
}

}  // namespace tamo::raceways
