#pragma once
// The symbol library as the document manager and the CAD service routines
// reach it: both answer from one OXSL. The document manager's built-in link
// builds it; the service routines' link (installed with the library services)
// reads the document manager's.
#include <memory>
#include <string>
#include <vector>

#include "cadlink/cadroutines.h"
#include "objects/docmanlinks.h"
#include "symbols/oxsl.h"

namespace tamo::symbols {

class DocManSymbolLibrary : public objects::SymbolLibrary, public OXSLHOLDER {
public:
    explicit DocManSymbolLibrary(std::unique_ptr<OXSL> library);
    OXSL& library() override { return *library_; }

    objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view symbolOz, bool forceReload = false) override;
    objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view symbolOz, bool useCache = false) override;
    objects::SymbolRecordPtr GETSYM(std::string_view symbolOz) override;
    classification::OYOBS* types() override;
    classification::OYOBS* applications() override { return library_->_XOAPPS.get(); }
    std::string GETLAYER(const classification::OYOB& tag,
                         const std::vector<classification::OYOBPTR>& groupLayers) override;
    bool ADDDGDATA(const objects::OXIOBJECT& object, std::vector<std::vector<std::string>>& rows) override;
    std::string slideFile(std::string_view symbolOz) override;
    objects::TagDescriber tagDescriber(const std::string& libraryOz) override;

private:
    std::unique_ptr<OXSL> library_;
};

// A library built from the current settings; its status tells whether it is usable.
std::unique_ptr<objects::SymbolLibrary> createDocumentSymbolLibrary();
// Hands the document manager this library and the folder of the 3D body slides.
void installDocumentSymbolLibrary();

// The record of the library with that number, read from its item; none
// when the library or the item is missing.
std::shared_ptr<OXSLSYMLIB> libraryRecord(OXSL* library, const std::string& libraryOz);
// Describes tag names by the record's tag tree (literal names); none without a record.
objects::TagDescriber tagDescriber(std::shared_ptr<OXSLSYMLIB> record);

class CadLibrary : public cadlink::CadSymbolLibrary {
public:
    bool usable() override;
    std::string currentLibraryOz() override;
    std::string SEEKDWG(const std::string& libraryOz, const std::string& block) override;
    std::optional<Symbol> GETSYM(const std::string& oz) override;
    std::optional<bool> groupAppDefined(const std::string& symbolOz, const std::string& application) override;
    std::optional<Layer> GETINSLAYER(const std::string& symbolOz) override;
    std::vector<std::string> SAVE2RESULTS(const std::string& symbolOz, const std::string& typeOz, const Layer& layer,
                                          double height) override;
    void SAVEVIS2RESULTS(const std::string& symbolOz, std::vector<std::string>& data) override;
    void SAVEUDAS2RESULTS(const std::string& symbolOz, const std::string& typeOz,
                          std::vector<std::string>& data) override;
    void ADDDGDATA(const objects::OXIOBJECT& object, std::vector<std::string>& data) override;
    bool hasSystemLayer(const std::string& name) override;
    void GETLAYER(const std::string& systemLayer, bool pick) override;
    std::string defaultLayerColor() override { return OXSL::KLAYERDEFAULTCOLOR; }
};

// The service routines' library.
cadlink::CadSymbolLibrary& cadLibrary();

}  // namespace tamo::symbols
