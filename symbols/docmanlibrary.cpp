#include "symbols/docmanlibrary.h"

#include "app/values/oysetup.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "symbols/oxsymvis.h"

namespace tamo::symbols {

namespace {

class LibraryRecord : public objects::SymbolLibraryRecord {
public:
    explicit LibraryRecord(OXSLSYMLIBPTR record) : record_(std::move(record)) {}
    bool READFROMOB() override { return record_->READFROMOB(); }
    classification::OYOBPTR SEEKATT(std::string_view code) override { return record_->SEEKATT(code); }

private:
    OXSLSYMLIBPTR record_;
};

}  // namespace

DocManSymbolLibrary::DocManSymbolLibrary(std::unique_ptr<OXSL> library) : library_(std::move(library)) {
    _XSIRC = library_->_XSIRC;
}

objects::SymbolGroupPtr DocManSymbolLibrary::GETSYMGROUPFROMSYMOZ(std::string_view symbolOz, bool forceReload) {
    OXSLSYMGROUPPTR group = library_->GETSYMGROUPFROMSYMOZ(symbolOz, forceReload);
    if (!group) return nullptr;
    auto out = std::make_shared<objects::SymbolGroup>();
    out->_XCOZ = group->_XOGROUPOB ? group->_XOGROUPOB->_XCOZ : std::string();
    for (const auto& tag : group->_XAATTS) out->_XAATTS.push_back(tag->_XCOZ);
    out->_XALAYERS = group->_XALAYERS;
    for (const auto& app : group->_XAAPPS) out->applications.push_back(app->_XCOZ);
    return out;
}

objects::SymbolLibraryRecordPtr DocManSymbolLibrary::GETSYMLIBFROMSYMOZ(std::string_view symbolOz, bool useCache) {
    OXSLSYMLIBPTR record = library_->GETSYMLIBFROMSYMOZ(symbolOz, useCache);
    _XLLIBCACHEHIT = library_->_XLLIBCACHEHIT;
    if (!record) return nullptr;
    return std::make_shared<LibraryRecord>(record);
}

objects::SymbolRecordPtr DocManSymbolLibrary::GETSYM(std::string_view symbolOz) {
    OXSLSYMPTR sym = library_->_XOSYMS ? library_->_XOSYMS->GETSYM(symbolOz) : nullptr;
    if (!sym) return nullptr;
    auto out = std::make_shared<objects::SymbolRecord>();
    out->_XCOZ = sym->_XCOZ;
    out->_XITAGSTYLE = sym->_XITAGSTYLE;
    out->_XCDESCR = sym->_XCDESCR;
    out->_XFCONVAL = sym->_XFCONVAL;
    out->_XSIVGTYPE = sym->_XSIVGTYPE;
    out->_XIPHASE = sym->_XIPHASE;
    out->CBMP40FILE = sym->CBMP40FILE();
    out->_XCNR = OXSLSYM::numberText(sym->_XSINR);
    out->_XCEA = sym->_XCEA;
    out->_XCUSER1 = sym->_XCUSER1;
    out->_XCUSER2 = sym->_XCUSER2;
    out->_XCUSER3 = sym->_XCUSER3;
    out->_XCUSER4 = sym->_XCUSER4;
    out->_XCUSER5 = sym->_XCUSER5;
    return out;
}

classification::OYOBS* DocManSymbolLibrary::types() { return library_->_XOTYPES.get(); }

std::string DocManSymbolLibrary::GETLAYER(const classification::OYOB& tag,
                                          const std::vector<classification::OYOBPTR>& groupLayers) {
    return library_->GETLAYER(tag, groupLayers);
}

bool DocManSymbolLibrary::ADDDGDATA(const objects::OXIOBJECT& object, std::vector<std::vector<std::string>>& rows) {
    if (!library_->_XOSYMS) return false;
    std::vector<std::string> row;
    library_->_XOSYMS->ADDDGDATA(object, row, *library_);
    rows.push_back(std::move(row));
    return true;
}

std::string DocManSymbolLibrary::slideFile(std::string_view symbolOz) {
    OXSLSYMPTR symbol = library_->_XOSYMS ? library_->_XOSYMS->GETSYM(symbolOz) : nullptr;
    return symbol ? symbol->CSLDFILE() : std::string();
}

objects::TagDescriber DocManSymbolLibrary::tagDescriber(const std::string& libraryOz) {
    return symbols::tagDescriber(libraryRecord(library_.get(), libraryOz));
}

std::shared_ptr<OXSLSYMLIB> libraryRecord(OXSL* library, const std::string& libraryOz) {
    if (!library || !library->_XOOBS || libraryOz.empty()) return nullptr;
    auto item = library->_XOOBS->SEEKOB(libraryOz);
    if (!item) return nullptr;
    auto record = std::make_shared<OXSLSYMLIB>(item, library->_XOSYSTEMLAYERS, library->_XOLAYERS, library->_XOATTS);
    record->READFROMOB();
    return record;
}

objects::TagDescriber tagDescriber(std::shared_ptr<OXSLSYMLIB> record) {
    if (!record) return {};
    return [record](const std::string& name) {
        auto item = record->SEEKATTLITERAL(name);
        return item ? item->_XCDESCR : std::string();
    };
}

std::unique_ptr<objects::SymbolLibrary> createDocumentSymbolLibrary() {
    return std::make_unique<DocManSymbolLibrary>(std::make_unique<OXSL>());
}

void installDocumentSymbolLibrary() {
    objects::setSymbolLibraryFactory(createDocumentSymbolLibrary);
    objects::setVisFolderSource(visFolder);
}

// --- the service routines' library ---------------------------------------------------

namespace {

// The symbol of the last insertion: its type data and body carry over to the
// body and attribute entries that follow.
OXSLSYMPTR gLastSymbol;

OXSLSYMPTR symbolFor(OXSL& lib, const std::string& oz) {
    if (gLastSymbol && gLastSymbol->_XCOZ == oz) return gLastSymbol;
    return lib._XOSYMS ? lib._XOSYMS->GETSYM(oz) : nullptr;
}

OXSLSYMLIB* currentLibraryRecord(OXSL& lib, OXSLSYMLIBPTR& keep) {
    auto* dm = objects::docManager();
    const std::string number = dm ? dm->GETCURRENTSYMLIBOZ() : std::string();
    OYOBPTR item = lib._XOOBS && !number.empty() ? lib._XOOBS->SEEKOB(number) : nullptr;
    if (!item) return nullptr;
    keep = std::make_shared<OXSLSYMLIB>(item, lib._XOSYSTEMLAYERS, lib._XOLAYERS, lib._XOATTS);
    keep->READFROMOB();
    return keep.get();
}

}  // namespace

bool CadLibrary::usable() { return documentLibrary() != nullptr; }

std::string CadLibrary::currentLibraryOz() {
    auto* dm = objects::docManager();
    return dm ? dm->GETCURRENTSYMLIBOZ() : std::string();
}

std::string CadLibrary::SEEKDWG(const std::string& libraryOz, const std::string& block) {
    OXSL* lib = documentLibrary();
    return lib && lib->_XOSYMS ? lib->_XOSYMS->SEEKDWG(libraryOz, block) : std::string();
}

std::optional<cadlink::CadSymbolLibrary::Symbol> CadLibrary::GETSYM(const std::string& oz) {
    OXSL* lib = documentLibrary();
    OXSLSYMPTR sym = lib && lib->_XOSYMS ? lib->_XOSYMS->GETSYM(oz) : nullptr;
    if (!sym) return std::nullopt;
    return Symbol{sym->_XCOZ, sym->_XCDESCR, lib->GETSYMGROUPDESCRFROMSYMOZ(sym->_XCOZ)};
}

std::optional<bool> CadLibrary::groupAppDefined(const std::string& symbolOz, const std::string& application) {
    OXSL* lib = documentLibrary();
    OXSLSYMGROUPPTR group = lib ? lib->GETSYMGROUPFROMSYMOZ(symbolOz) : nullptr;
    if (!group) return std::nullopt;
    return group->APPDEFINED(application);
}

std::optional<cadlink::CadSymbolLibrary::Layer> CadLibrary::GETINSLAYER(const std::string& symbolOz) {
    OXSL* lib = documentLibrary();
    OXSLSYMGROUPPTR group = lib ? lib->GETSYMGROUPFROMSYMOZ(symbolOz) : nullptr;
    // A symbol outside every group has no layer of its own.
    if (!group) return Layer{};
    if (!group->GETINSLAYER(nullptr, true)) return std::nullopt;
    return Layer{group->_XCINSLAYER, group->_XCINSCOLOR};
}

std::vector<std::string> CadLibrary::SAVE2RESULTS(const std::string& symbolOz, const std::string& typeOz,
                                                  const Layer& layer, double height) {
    gLastSymbol.reset();
    OXSL* lib = documentLibrary();
    OXSLSYMPTR sym = lib && lib->_XOSYMS ? lib->_XOSYMS->GETSYM(symbolOz) : nullptr;
    if (!sym) return {};
    if (!typeOz.empty()) {
        sym->_XCTYPEOZ = typeOz;
        sym->SETTYPEATTTRIBS(lib);
    }
    gLastSymbol = sym;
    return sym->SAVE2RESULTS(nullptr, layer.layer, layer.color, {}, height, false, true, 1, 1, lib);
}

void CadLibrary::SAVEVIS2RESULTS(const std::string& symbolOz, std::vector<std::string>& data) {
    OXSL* lib = documentLibrary();
    if (!lib) return;
    if (OXSLSYMPTR sym = symbolFor(*lib, symbolOz)) sym->SAVEVIS2RESULTS(data);
}

void CadLibrary::SAVEUDAS2RESULTS(const std::string& symbolOz, const std::string& typeOz,
                                  std::vector<std::string>& data) {
    OXSL* lib = documentLibrary();
    if (!lib) return;
    OXSLSYMPTR sym = symbolFor(*lib, symbolOz);
    if (!sym) return;
    sym->_XCTYPEOZ = typeOz;
    sym->SAVEUDAS2RESULTS(data, {}, lib);
}

void CadLibrary::ADDDGDATA(const objects::OXIOBJECT& object, std::vector<std::string>& data) {
    OXSL* lib = documentLibrary();
    if (lib && lib->_XOSYMS) lib->_XOSYMS->ADDDGDATA(object, data, *lib);
}

bool CadLibrary::hasSystemLayer(const std::string& name) {
    OXSL* lib = documentLibrary();
    OXSLSYMLIBPTR keep;
    OXSLSYMLIB* record = lib ? currentLibraryRecord(*lib, keep) : nullptr;
    return record && record->SEEKSYSTEMLAYERBYNAME(name);
}

void CadLibrary::GETLAYER(const std::string& systemLayer, bool pick) {
    OXSL* lib = documentLibrary();
    OXSLSYMLIBPTR keep;
    OXSLSYMLIB* record = lib ? currentLibraryRecord(*lib, keep) : nullptr;
    if (!record) return;
    if (OYOBPTR item = record->SEEKSYSTEMLAYERBYNAME(systemLayer)) record->GETLAYER(item, nullptr, true, pick);
}

cadlink::CadSymbolLibrary& cadLibrary() {
    static CadLibrary library;
    return library;
}

}  // namespace tamo::symbols
