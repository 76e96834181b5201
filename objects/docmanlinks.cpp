#include "objects/docmanlinks.h"

#include <algorithm>
#include <cstdio>

#include "app/appvalues.h"
#include "app/oysetup.h"
#include "app/settingslinks.h"
#include "classification/oyobs.h"
#include "common/geometry.h"
#include "common/strings.h"
#include "ox_c2.h"
#include "symbols/docmanlibrary.h"

namespace tamo::objects {

bool SymbolGroup::APPDEFINED(std::string_view code) const {
    return std::find(applications.begin(), applications.end(), code) != applications.end();
}
bool SymbolGroup::ATTDEFINED(std::string_view code) const {
    return std::find(_XAATTS.begin(), _XAATTS.end(), code) != _XAATTS.end();
}

SymbolLibraryRecord::~SymbolLibraryRecord() = default;
SymbolLibrary::~SymbolLibrary() = default;
DrawingList::~DrawingList() = default;
RoutingModel::~RoutingModel() = default;
CableMasterData::~CableMasterData() = default;
RoomPolygons::~RoomPolygons() = default;
DocManLinks::~DocManLinks() = default;

const ConsumerClass* ConsumerClasses::GETTYPEBYID(int id) const {
    for (const auto& c : classes)
        if (c._XSIID == id) return &c;
    return nullptr;
}

std::vector<std::string> regionLines(const classification::OYOB& item) {
    if (!item._XUDATA.isText()) return {};
    return regionLines(item._XUDATA.text());
}

std::vector<std::string> regionLines(const std::string& dataText) {
    std::vector<std::string> out;
    bool inside = false;
    for (std::string line : common::GETSTRWORDSDELIMITERALLOWEMPTY(dataText, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = common::trimSpaces(line);
        if (t == "[REGION]") {
            inside = true;
        } else if (t == "[ENDREGION]") {
            break;
        } else if (inside && !t.empty()) {
            out.push_back(t);
        }
    }
    return out;
}

std::string withRegion(const std::string& dataText, const std::string& region) {
    // The text before "[REGION]" and after "[ENDREGION]" stays as it is.
    const std::string block = "[REGION]\r\n" + (region.empty() ? std::string() : region + "\r\n") + "[ENDREGION]";
    const auto b = dataText.find("[REGION]");
    if (b == std::string::npos) {
        const bool breakNeeded = !dataText.empty() && dataText.back() != '\n';
        return dataText + (breakNeeded ? "\r\n" : "") + block + "\r\n";
    }
    const auto e = dataText.find("[ENDREGION]", b);
    const std::string rest = e == std::string::npos ? std::string() : dataText.substr(e + 11);
    return dataText.substr(0, b) + block + rest;
}

namespace {

bool beginsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The items with an outline, in tree order; the point test is the support library's.
class TreeRooms : public RoomPolygons {
public:
    TreeRooms(const classification::OYOBS* tree, const std::string& filter, bool roomFlag) {
        if (!tree) return;
        const std::string zones = tree->_XOOSYSTEM ? tree->_XOOSYSTEM->GETAPPDATA("ZONE_OZ") : std::string();
        for (const auto& item : tree->_XAOBLIST) {
            if (!item || !beginsWith(item->_XCOZ, filter)) continue;
            // Rooms lie outside the zone sub-tree, areas inside it.
            if (roomFlag && !zones.empty() && beginsWith(item->_XCOZ, zones)) continue;
            auto lines = regionLines(*item);
            std::vector<std::string> points;
            for (const auto& l : lines) {
                common::OXGPOINT3D p;
                if (p.FROMSTRING(l)) points.push_back(l);
            }
            if (points.size() >= 3) rooms_.push_back({item, std::move(points)});
        }
    }
    classification::OYOBPTR SEEKOBBYPOINT(std::string_view point) override {
        if (common::trimSpaces(point).empty()) return nullptr;
        const std::string p(point);
        for (const auto& [item, points] : rooms_) {
            std::vector<const char*> raw;
            for (const auto& s : points) raw.push_back(s.c_str());
            if (PointInRegion(p.c_str(), raw.data(), static_cast<std::int32_t>(raw.size())) == 1) return item;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<classification::OYOBPTR, std::vector<std::string>>> rooms_;
};

DocManLinks gBuiltIn;
DocManLinks* gLinks = &gBuiltIn;

}  // namespace

std::unique_ptr<SymbolLibrary> DocManLinks::createSymbolLibrary() { return symbols::createDocumentSymbolLibrary(); }
std::unique_ptr<UDAS> DocManLinks::createAttributeList(const std::string& listName) {
    return std::make_unique<UDAS>(listName);
}
std::unique_ptr<DrawingList> DocManLinks::createDrawingList() { return drawingListFromFactory(); }
std::unique_ptr<RoutingModel> DocManLinks::createRoutingModel(OXIDOC&) { return std::make_unique<RoutingModel>(); }
std::unique_ptr<CableMasterData> DocManLinks::loadCableData() { return nullptr; }

std::unique_ptr<RoomPolygons> DocManLinks::collectRooms(const classification::OYOBS* tree, const std::string& filter,
                                                        bool roomFlag) {
    return std::make_unique<TreeRooms>(tree, filter, roomFlag);
}

bool DocManLinks::ukEdition() {
    const auto* setup = app::appObject();
    return setup && setup->_XLUK;
}

Value DocManLinks::projectDefault(const std::string& key, const Value& def) {
    auto* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return def;
    return setup->_XODEFAULTS->GETDEFAULT(key, def);
}

void DocManLinks::trace(const std::string& line) { app::settingsLinks().debugOutput(line); }

std::string DocManLinks::masterDataDirectory() {
    const auto* setup = app::appObject();
    return setup ? setup->CSOFT2() : std::string();
}

std::string DocManLinks::mainSettingsFile() {
    const auto* setup = app::appObject();
    return setup ? setup->CINIFILE() : std::string();
}

std::string DocManLinks::projectSettingsFile() {
    if (const auto* ws = app::workspaceSetup()) return ws->GETMVLTINIFILE();
    return app::currentProjectDirectory() + "/MVLT.INI";
}

bool DocManLinks::localSettingsFolderActive() {
    const auto* ws = app::workspaceSetup();
    return ws && ws->LOCALSETTINGSFOLDERACTIVE();
}

std::optional<std::string> DocManLinks::managedWorkspaceSymLib() {
    const auto* ws = app::workspaceSetup();
    if (ws && ws->_XLACTIVE) return ws->_XCMVLT_MWS_SYMLIBNO;
    return std::nullopt;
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

}  // namespace tamo::objects
