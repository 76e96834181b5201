#include "objects/oxidocmanager.h"
#include "objects/docmanlinks.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oyinifile.h"
#include "app/values/settingslinks.h"
#include "cadlink/projectsync.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/fileutil.h"
#include "common/strings.h"
#include "objects/oxidataipc.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"

namespace tamo::objects {

namespace stdfs = std::filesystem;

namespace {

std::string withoutTrailingSeparator(std::string path) {
    path = fs::normalizeSeparators(path);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A prompt window while a cache is built; none without a user interface.
class BuildPrompt {
public:
    BuildPrompt(const std::string& caption, const std::string& message) {
        gui::ensureApplication();
        dlg_ = std::make_unique<app::PROMPTDIALOG>(app::ownWidgetOf(app::OYPARENTWINDOW()), caption);
        dlg_->DISPLAY(message);
        dlg_->show();
    }
    ~BuildPrompt() {
        if (dlg_) dlg_->hide();
    }

private:
    std::unique_ptr<app::PROMPTDIALOG> dlg_;
};

}  // namespace

bool drawingInProject(const std::string& drawing, const std::string& projectPath) {
    const std::string project = withoutTrailingSeparator(projectPath);
    if (project.empty()) return false;
    const std::string prefix = project == "/" ? project : project + "/";
    const std::string name = fs::normalizeSeparators(drawing);
    if (name.size() <= prefix.size()) return false;
    return fs::equalNoCase(name.substr(0, prefix.size()), prefix);
}

std::string drawingDatabaseName() {
    const OXIDOCMANAGER* dm = docManager();
    if (dm && dm->_XODOC) return dm->_XODOC->tablePath();
    if (dm && !dm->requestedDrawing().empty()) return dm->requestedDrawing() + ".TDB";
    return app::_T("Objekt-Datenbank der Zeichnung");
}

std::string cadObjectFileName() { return OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD).string(); }

bool putObjectsForCad(OXIDATAIPC& data, app::WindowHandle owner, bool asIs, const std::vector<std::string>& userTags) {
    if (data.PUTDATA(asIs, userTags)) return true;
    return app::NOTSAVED(owner, cadObjectFileName());
}

bool storeObjectsForCad(OXIDATAIPC& data, app::WindowHandle owner, bool asIs) {
    if (!data.SAVE2DB()) return app::NOTSAVED(owner, drawingDatabaseName());
    return putObjectsForCad(data, owner, asIs);
}

OXIDOCMANAGER::OXIDOCMANAGER() = default;
OXIDOCMANAGER::~OXIDOCMANAGER() {
    CLOSEDOCS();
    if (docManager() == this) installDocManager(nullptr);
}

bool OXIDOCMANAGER::OPENDOC(const std::string& drawing) {
    CLOSEDOCS();
    requested_ = drawing;
    auto doc = std::make_unique<OXIDOC>(drawing);
    if (doc->_XSIRC != 0) return false;
    _XODOC = doc.get();
    docs_.push_back(std::move(doc));
    return true;
}

void OXIDOCMANAGER::CLOSEDOC(const std::string& drawing) {
    if (!_XODOC || !fs::equalNoCase(_XODOC->_XCFILENAME, drawing)) return;
    CLOSEDOCS();
}

void OXIDOCMANAGER::CLOSEDOCS() {
    _XODOC = nullptr;
    requested_.clear();
    docs_.clear();
}

void OXIDOCMANAGER::RENAMEDOC(const std::string& oldDrawing, const std::string& newDrawing) {
    CLOSEDOC(oldDrawing);
    // The new name's table, memo and index change as one unit: a full disk
    // leaves a drawing that held the name whole, never its table new and its
    // memo old, and no cut copy.
    const char* const exts[] = {".TDB", ".DBT", ".EX1"};
    // A target that exists under another case is replaced, not doubled.
    const stdfs::path first = fs::resolvePath(newDrawing + exts[0]);
    std::vector<std::string> names;
    for (const char* ext : exts) names.push_back(fs::resolvePath(newDrawing + ext).filename().string());
    fs::clearWriteFailure();
    app::TableSetChange unit;
    bool ok = unit.begin(first.parent_path().string(), names);
    for (const char* ext : exts) {
        const stdfs::path source = fs::resolvePath(oldDrawing + ext);
        std::error_code ec;
        if (!ok || !stdfs::exists(source, ec)) continue;
        ok = common::COPYFILE32(source.string(), fs::resolvePath(newDrawing + ext).string(), false);
    }
    if (ok) ok = unit.commit();
    if (!ok) {
        if (unit.active()) unit.rollback();
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), first.string());
    }
    OPENDOC(newDrawing);
}

bool OXIDOCMANAGER::SYNC(const std::string& drawing, const std::string& kind) {
    // A handle whose save was refused because another program changed its
    // files is opened again (and its files checked again) at the next
    // request, not kept. One that only noticed the change is kept: its next
    // save is refused and says so first, so a file copied over in between
    // is never taken for the drawing's own without a word.
    if (_XODOC && fs::equalNoCase(_XODOC->_XCFILENAME, drawing)) return !_XODOC->HANDLEFAILED() || OPENDOC(drawing);
    if (kind == "IN") return OPENDOC(drawing);
    return true;
}

bool OXIDOCMANAGER::CHECKCP() {
    // Compared as folders: a drawing of ".../PROJ10" is not inside ".../PROJ1".
    if (_XODOC && !drawingInProject(_XODOC->_XCFILENAME, app::currentProjectDirectory())) CLOSEDOCS();
    return true;
}

bool OXIDOCMANAGER::REORG() {
    if (!_XODOC) return false;
    _XODOC->REORG();
    return true;
}

bool OXIDOCMANAGER::CHECKSETTINGS(QWidget* owner) {
    if (_XODOC && _XODOC->GETSETTINGSOBJECT()) return true;
    app::MBOX(app::handleOf(owner),
              "Kann CAD-Voreinstellungen nicht finden.\r\n"
              "Bitte Datenbank reorganiseren oder Voreinstellungen überprüfen.",
              "Info", gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
    return false;
}

SymbolLibrary* OXIDOCMANAGER::GETSLOBJECT() {
    if (!symbolLibraryTried_) {
        BuildPrompt prompt("Initialisierung", "Lade Symbolbibliothek in Cache-Speicher ...");
        const auto earlier = fs::takeWriteFailure();
        symbolLibrary_ = docManLinks().createSymbolLibrary();
        ++counts_.symbolLibrary;
        // A library the disk did not let open (an index not written) is
        // tried anew next time; the failure stays noted for the caller's box.
        const bool failed = !symbolLibrary_ || symbolLibrary_->_XSIRC != 0;
        symbolLibraryTried_ = !(failed && fs::lastWriteFailure());
        if (earlier && !fs::lastWriteFailure()) fs::noteWriteFailure(earlier->file, earlier->error);
    }
    // A library that failed otherwise stays cached: no new attempt until it is reset.
    if (!symbolLibrary_ || symbolLibrary_->_XSIRC != 0) return nullptr;
    return symbolLibrary_.get();
}

bool OXIDOCMANAGER::RESETSL() {
    symbolLibrary_.reset();
    symbolLibraryTried_ = false;
    return true;
}

bool OXIDOCMANAGER::CLOSESL() {
    const bool had = symbolLibraryTried_;
    RESETSL();
    return had;
}

classification::OYOBS* OXIDOCMANAGER::GETESOBS(bool fullTree, QWidget* progressOwner, bool force) {
    bool rebuild = force || (buildingTree_ && buildingTree_->_XLPARTIALLOAD == fullTree);
    std::string buildingItem;
    if (!fullTree && _XODOC) {
        if (auto settings = _XODOC->GETSETTINGSOBJECT())
            buildingItem = settings->GETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ);
        if (buildingTree_ && buildingTree_->_XCPARTIALLOAD != buildingItem) rebuild = true;
    }
    const std::string& project = app::currentProjectDirectory();
    if (!buildingTree_ || rebuild || project != buildingTreeProject_) {
        classification::OYOSYSTEMS systems(docManLinks().masterDataDirectory() + "/OXI.INI");
        auto system = systems.GETOSYSTEMBYINDEX(1);
        const std::string zones = system ? system->GETAPPDATA("ZONE_OZ") : std::string();
        buildingTree_ = std::make_unique<classification::OYOBS>(project + "/OXOBS.DBF", system, false, false,
                                                                buildingItem, progressOwner, std::vector<std::string>{},
                                                                false, zones);
        // The window only watches this load; the cached tree outlives it.
        buildingTree_->_XOPROGRESSOWNER = nullptr;
        buildingTreeProject_ = project;
        ++counts_.buildingTree;
    }
    return buildingTree_.get();
}

bool OXIDOCMANAGER::RESETESOBS() {
    buildingTree_.reset();
    buildingTreeProject_.clear();
    return true;
}

UDAS* OXIDOCMANAGER::GETUDAS() {
    if (!attributes_) attributes_ = docManLinks().createAttributeList("UDA");
    return attributes_.get();
}

RoutingModel* OXIDOCMANAGER::GETROUTINGOBJECT() {
    if (!_XODOC) return routing_.get();
    if (!routing_ || routingDb_ != _XODOC->_XCDBNAME) {
        BuildPrompt prompt("Trassenmodell", "Routingdaten werden aktualisiert ...");
        routing_ = docManLinks().createRoutingModel(*_XODOC);
        routingDb_ = _XODOC->_XCDBNAME;
        ++counts_.routing;
    }
    return routing_.get();
}

bool OXIDOCMANAGER::RESETROUTINGOBJECT() {
    routing_.reset();
    routingDb_.clear();
    return true;
}

CableMasterData* OXIDOCMANAGER::OCABLEMETADATA() {
    if (!cableData_) {
        cableData_ = docManLinks().loadCableData();
        ++counts_.cableData;
        // A failed load is dropped so that the next access tries again.
        if (cableData_ && cableData_->_XSIRC != 0) cableData_.reset();
    }
    return cableData_.get();
}

bool OXIDOCMANAGER::RESETCABLEDATA() {
    cableData_.reset();
    return true;
}

DrawingList* OXIDOCMANAGER::GETINDWGS() {
    const std::string& project = app::currentProjectDirectory();
    if (!drawingsRead_ || project != drawingsProject_) {
        drawings_ = docManLinks().createDrawingList();
        if (drawings_) drawings_->READFROMDB({"IN"});
        drawingsProject_ = project;
        drawingsRead_ = true;
        ++counts_.drawingList;
    }
    return drawings_.get();
}

bool OXIDOCMANAGER::RESETINDWGS() {
    drawings_.reset();
    drawingsRead_ = false;
    drawingsProject_.clear();
    return true;
}

std::string OXIDOCMANAGER::symLibKey() const {
    return docManLinks().localSettingsFolderActive() ? app::currentProjectDirectory() : std::string("Current");
}

std::string OXIDOCMANAGER::GETCURRENTSYMLIBOZ() {
    auto& links = docManLinks();
    app::OYINIFILE ini(links.projectSettingsFile());
    if (const auto managed = links.managedWorkspaceSymLib()) {
        ini.SETSTRINGVALUE("SymLib", "Current", *managed);
        return *managed;
    }
    const std::string key = symLibKey();
    const std::string stored = ini.GETSTRINGVALUE("SymLib", key);
    std::string number = stored;
    if (number.empty()) {
        number = "001";
        const std::string master = fs::normalizeSeparators(links.masterDataDirectory());
        const std::size_t at = master.find("/Dataset_");
        if (at != std::string::npos && master.size() >= at + 11) {
            app::OYINIFILE main(links.mainSettingsFile());
            number = main.GETSTRINGVALUE("MVLT Settings", "DefaultSymLib_" + master.substr(at + 9, 2), "001");
        }
    }
    // A project that names no library the installation has (a new project's
    // "001" where the installation numbers its libraries otherwise) works
    // with the installation's first one; the number is looked up once for
    // each settings file and number.
    const std::string checked = links.projectSettingsFile() + "\n" + key + "\n" + number;
    if (checked != checkedSymLib_) {
        const auto libraries = links.installedSymbolLibraries();
        if (!libraries.empty() &&
            std::find(libraries.begin(), libraries.end(), common::trimSpaces(number)) == libraries.end()) {
            links.trace("symbol library " + number + " not installed, using " + libraries.front());
            number = libraries.front();
        }
        checkedSymLib_ = links.projectSettingsFile() + "\n" + key + "\n" + number;
    }
    if (number != stored) ini.SETSTRINGVALUE("SymLib", key, number);
    return number;
}

bool OXIDOCMANAGER::SETCURRENTSYMLIBOZ(const std::string& number) {
    app::OYINIFILE ini(docManLinks().projectSettingsFile());
    return ini.PUTDATA("SymLib", symLibKey(), number);
}

bool OXIDOCMANAGER::SEEKREGION() {
    std::string status;
    std::vector<std::string> parameters;
    app::OXCDGETPARAMETERS(status, parameters);
    if (parameters.size() < 2) {
        (void)app::OXCDPUTPARAMETERS(app::kStatusCancel, {});  // the answer is a refusal: FALSE either way
        return false;
    }
    const bool roomFlag = app::OXCDSTR2LOGIC(parameters[1]);
    classification::OYOBS* tree = GETESOBS();
    std::string filter;
    if (roomFlag) {
        if (_XODOC)
            if (auto settings = _XODOC->GETSETTINGSOBJECT())
                filter = settings->GETPROPVALUE(OXI::KPROPSETTINGSOB3LINKOZ);
    }
    // Zones take their filter from the ordering system.
    return seekRegion(tree, roomFlag ? filter : std::string(), roomFlag, parameters[0]);
}

namespace {

OXIDOCMANAGER* gManager = nullptr;

// The CAD link's view of the manager.
class CadAdapter : public cadlink::CadDocManager, public app::DocManagerLink {
public:
    OXIDOC* current() override { return gManager ? gManager->_XODOC : nullptr; }
    bool SYNC(const std::string& d, const std::string& g) override { return gManager && gManager->SYNC(d, g); }
    bool OPENDOC(const std::string& d) override { return gManager && gManager->OPENDOC(d); }
    void CLOSEDOC(const std::string& d) override {
        if (gManager) gManager->CLOSEDOC(d);
    }
    void CLOSEDOCS() override {
        if (gManager) gManager->CLOSEDOCS();
    }
    void RENAMEDOC(const std::string& o, const std::string& n) override {
        if (gManager) gManager->RENAMEDOC(o, n);
    }
    void RESETROUTINGOBJECT() override {
        if (gManager) gManager->RESETROUTINGOBJECT();
    }
    void SEEKREGION() override {
        if (gManager) gManager->SEEKREGION();
    }
    app::DocManagerLink* docManagerLink() override { return this; }
    // The object file's objects go through the document link, the manager.
    // The objects of one request change the drawing's table together: a
    // write that fails leaves every one as it was, and the box says which
    // file and why (the CAD side takes no answer).
    bool SAVEOBJECTS() override {
        OXIDATAIPC list;
        const bool read = list.GETDATA();  // drops the routing model too
        OXIDOC* doc = gManager ? gManager->_XODOC : nullptr;
        if (!read || !doc || !doc->_XODB) return list.SAVE2DB(false);
        app::OXDBSERVER& db = *doc->_XODB;
        const std::string table = db.path();
        // The drawing's table is held by this workstation alone: its files
        // are kept beside it and go back whole.
        std::vector<std::string> files{fs::fileNameOf(table)};
        if (!db.memoPath().empty()) files.push_back(fs::fileNameOf(db.memoPath()));
        for (int order = 1; order <= db.indexCount(); ++order) files.push_back(fs::fileNameOf(db.indexFile(order)));
        const std::string folder = std::filesystem::path(table).parent_path().string();
        fs::clearWriteFailure();
        app::TableSetChange unit;
        const bool begun = unit.begin(folder, files);
        // Another change of the folder runs (a request served while one of
        // its boxes is open): the objects are stored one by one as they come
        // rather than lost.
        if (!begun && !fs::lastWriteFailure() && fs::fileExists(app::tableSetMarker(folder)))
            return list.SAVE2DB(false);
        if (begun && list.SAVE2DB(false) && db.flush() && unit.commit()) return true;
        if (begun) {
            // The handle goes before its files are put back, and opens them again.
            doc->DESTROY();
            unit.rollback();
            doc->OPENDB();
        }
        (void)app::NOTSAVED(app::OYPARENTWINDOW(), table);
        return false;
    }
    bool SAVEDWG() override {
        OXIDATAIPC list;
        return list.GETDATAANDSAVE();
    }
    void RESETSL() override {
        if (gManager) gManager->RESETSL();
    }
    bool registered(const std::string& drawing) override {
        if (!gManager) return true;
        const auto known = [&] {
            DrawingList* list = gManager->GETINDWGS();
            return !list || !list->logicalNameOf(drawing + ".TDB").empty();
        };
        if (known()) return true;
        // Registered since the list was read (service 786, another workstation).
        gManager->RESETINDWGS();
        return known();
    }
};

// The object database's view of the drawing list.
class DrawingNames : public IDrawingListLink {
public:
    std::string logicalNameForDb(const std::string& dbFile) override {
        if (!gManager) return {};
        DrawingList* list = gManager->GETINDWGS();
        return list ? list->logicalNameOf(dbFile) : std::string();
    }
};

CadAdapter gCadAdapter;
DrawingNames gDrawingNames;

}  // namespace

OXIDOCMANAGER* docManager() { return gManager; }

void installDocManager(OXIDOCMANAGER* manager) {
    gManager = manager;
    setDocumentLink(manager);
    cadlink::setCadDocManager(manager ? &gCadAdapter : nullptr);
    setDrawingListLink(manager ? &gDrawingNames : nullptr);
}

}  // namespace tamo::objects
