/*
 * Holds the built-in answers of the link object through which object code reaches other
 * subsystems. docManLinks() hands out whatever gLinks points at, and the built-in methods read the
 * application's setup, build an object directly or call a factory that a subsystem has stored
 * through a setter. The factories and sources sit in function-local slots that start empty, so a
 * call made before the matching setter has run gets a null pointer, an empty string, an empty
 * model or a refusal. Setters therefore have to run before the first use that needs a real answer.
 */
#include "objects/docmanlinks.h"

#include "app/values/exchangefile.h"

#include <algorithm>
#include <cstdio>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::objects {

bool SymbolGroup::APPDEFINED(std::string_view code) const {
    return std::find(applications.begin(), applications.end(), code) != applications.end();
}
bool SymbolGroup::ATTDEFINED(std::string_view code) const {
    return std::find(_XAATTS.begin(), _XAATTS.end(), code) != _XAATTS.end();
}

// Defining the destructors out of line gives each polymorphic class one source file that can hold
// its virtual table.
SymbolLibraryRecord::~SymbolLibraryRecord() = default;
SymbolLibrary::~SymbolLibrary() = default;
DrawingList::~DrawingList() = default;
RoutingModel::~RoutingModel() = default;
CableMasterData::~CableMasterData() = default;
DocManLinks::~DocManLinks() = default;

// The result points into `classes`, so it is valid only while this set lives and its vector is not
// changed.
const ConsumerClass* ConsumerClasses::GETTYPEBYID(int id) const {
    for (const auto& c : classes)
        if (c._XSIID == id) return &c;
    return nullptr;
}

namespace {

DocManLinks gBuiltIn;
// Not an owning pointer: an installed object must outlive its use here. It never becomes null,
// because setDocManLinks(nullptr) puts gBuiltIn back.
DocManLinks* gLinks = &gBuiltIn;

}  // namespace

namespace {
// The slot is created on first call, so a setter may run even during the static initialisation of
// another file.
SymbolLibraryFactory& symbolLibraryFactory() {
    static SymbolLibraryFactory f;
    return f;
}
VisFolderSource& visFolderSource() {
    static VisFolderSource f;
    return f;
}
}  // namespace

// Replaces any earlier factory; passing an empty one takes it out again, and createSymbolLibrary
// then answers nullptr.
void setSymbolLibraryFactory(SymbolLibraryFactory factory) { symbolLibraryFactory() = std::move(factory); }
void setVisFolderSource(VisFolderSource source) { visFolderSource() = std::move(source); }
// The source is asked on each call and nothing is cached, so a changed folder shows at once.
std::string visFolder() { return visFolderSource() ? visFolderSource()() : std::string(); }

std::unique_ptr<SymbolLibrary> DocManLinks::createSymbolLibrary() {
    return symbolLibraryFactory() ? symbolLibraryFactory()() : nullptr;
}
std::unique_ptr<UDAS> DocManLinks::createAttributeList(const std::string& listName) {
    return std::make_unique<UDAS>(listName);
}
std::unique_ptr<DrawingList> DocManLinks::createDrawingList() { return drawingListFromFactory(); }
namespace {
RoutingModelFactory& routingModelFactory() {
    static RoutingModelFactory f;
    return f;
}
CableDataFactory& cableDataFactory() {
    static CableDataFactory f;
    return f;
}
}  // namespace

void setRoutingModelFactory(RoutingModelFactory factory) { routingModelFactory() = std::move(factory); }
void setCableDataFactory(CableDataFactory factory) { cableDataFactory() = std::move(factory); }

// Falls back to an empty base model instead of nullptr, unlike the symbol library, drawing list
// and cable data. `current` matters only to an installed factory.
std::unique_ptr<RoutingModel> DocManLinks::createRoutingModel(OXIDOC& current) {
    if (routingModelFactory()) return routingModelFactory()(current);
    return std::make_unique<RoutingModel>();
}
std::unique_ptr<CableMasterData> DocManLinks::loadCableData() {
    return cableDataFactory() ? cableDataFactory()() : nullptr;
}

bool DocManLinks::ukEdition() {
    const auto* setup = app::appObject();
    return setup && setup->_XLUK;
}

// `def` comes back directly while the application object or its defaults are missing; otherwise it
// goes along as the fallback of the lookup.
Value DocManLinks::projectDefault(const std::string& key, const Value& def) {
    auto* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return def;
    return setup->_XODEFAULTS->GETDEFAULT(key, def);
}

void DocManLinks::trace(const std::string& line) { app::settingsLinks().debugOutput(line); }

std::string DocManLinks::masterDataDirectory() { return app::masterDataDirectory(); }

std::string DocManLinks::mainSettingsFile() {
    const auto* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

// A workspace setup decides the path when there is one; only without it is the file looked for
// directly in the current project directory.
std::string DocManLinks::projectSettingsFile() {
    if (const auto* ws = app::workspaceSetup()) return ws->GETMVLTINIFILE();
    return app::currentProjectDirectory() + "/MVLT.INI";
}

bool DocManLinks::localSettingsFolderActive() {
    const auto* ws = app::workspaceSetup();
    return ws && ws->LOCALSETTINGSFOLDERACTIVE();
}

// nullopt means no active managed workspace, while an active one without a number gives an empty
// string, so callers must keep the two apart.
std::optional<std::string> DocManLinks::managedWorkspaceSymLib() {
    const auto* ws = app::workspaceSetup();
    if (ws && ws->_XLACTIVE) return ws->_XCMVLT_MWS_SYMLIBNO;
    return std::nullopt;
}

std::vector<std::string> DocManLinks::installedSymbolLibraries() {
    const auto* setup = app::appObject();
    std::string dir = setup && setup->_XODEFAULTS ? setup->_XODEFAULTS->TPXGETILIB_DB() : std::string();
    // The directory from the defaults comes first. The fallback is a virtual call, so a derived
    // class that overrides masterDataDirectory() also changes where the table is looked for.
    if (dir.empty()) dir = masterDataDirectory();
    std::vector<std::string> out;
    if (dir.empty()) return out;
    const std::string table = fs::join(dir, "OXSLGR.DBF").string();
    if (!fs::fileExists(table)) return out;
    classification::OYOSYSTEMS systems(fs::join(dir, "OXSL.INI").string());
    const auto system = systems.GETOSYSTEMBYINDEX(1);
    if (!system) return out;
    const classification::OYOBS libraries(fs::resolvePath(table).string(), system, false, true, {}, nullptr, {}, true);
    // Null items and blank numbers are skipped and the rest trimmed; equal numbers are not merged.
    for (const auto& item : libraries._XAOBLIST)
        if (item && !common::trimSpaces(item->_XCOZ).empty()) out.push_back(common::trimSpaces(item->_XCOZ));
    // The order is that of strings, not of numbers: "10" comes before "9".
    std::sort(out.begin(), out.end());
    return out;
}

DocManLinks& docManLinks() { return *gLinks; }
void setDocManLinks(DocManLinks* links) { gLinks = links ? links : &gBuiltIn; }

namespace {
DrawingListFactory& drawingListFactory() {
    static DrawingListFactory f;
    return f;
}
}  // namespace

void setDrawingListFactory(DrawingListFactory factory) { drawingListFactory() = std::move(factory); }

std::unique_ptr<DrawingList> drawingListFromFactory() {
    return drawingListFactory() ? drawingListFactory()() : nullptr;
}

namespace {
RegionSeeker& regionSeeker() {
    static RegionSeeker seeker;
    return seeker;
}
}  // namespace

void setRegionSeeker(RegionSeeker seeker) { regionSeeker() = std::move(seeker); }

bool seekRegion(classification::OYOBS* tree, const std::string& filter, bool rooms, const std::string& point) {
    // An installed seeker takes over the whole request, including the answer to the CAD side,
    // since nothing is written here in that case.
    if (regionSeeker()) return regionSeeker()(tree, filter, rooms, point);
    (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});  // the answer is a refusal: FALSE either way
    return false;
}

}  // namespace tamo::objects
