#pragma once
// What the document manager, the tag texts and the symbol summary need of
// subsystems that come later: the symbol library, the user-defined
// attributes, the drawing list, the cable data, the consumer classes, plus a few program services. The real subsystems plug in
// through setDocManLinks(); tests use fakes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classification/oyob.h"
#include "common/value.h"
#include "objects/oxidataipc.h"
#include "objects/uda.h"

class QWidget;

namespace tamo::classification {
class OYOBS;
}

namespace tamo::objects {

class OXIDOC;

// One record of the symbol table.
struct SymbolRecord {
    std::string _XCOZ;
    int _XITAGSTYLE = 0;
    std::string _XCDESCR;
    double _XFCONVAL = 0.0;
    std::int16_t _XSIVGTYPE = 0;  // consumer class ID
    std::int32_t _XIPHASE = 0;
    std::int16_t _XSIITEMINDEX = 0;   // free for the caller (summary entry number)
    std::int16_t _XSIIMAGEINDEX = 0;  // free for the caller (image number)
    OXIOBJECTPTR _XUCARGO;            // free for the caller (summary representative)
    std::string CBMP40FILE;
    std::string _XCNR;  // the symbol's number within its group
    std::string _XCEA;  // the sub-address (E/A) items, four lines each
    // The user fields of the symbol table (USER1 to USER5).
    std::string _XCUSER1, _XCUSER2, _XCUSER3, _XCUSER4, _XCUSER5;
};
using SymbolRecordPtr = std::shared_ptr<SymbolRecord>;

// A symbol group: its tags in order, its layers and its applications.
struct SymbolGroup {
    std::string _XCOZ;
    std::vector<std::string> _XAATTS;  // tag codes
    std::vector<classification::OYOBPTR> _XALAYERS;
    std::vector<std::string> applications;  // application codes

    bool APPDEFINED(std::string_view code) const;
    bool ATTDEFINED(std::string_view code) const;
};
using SymbolGroupPtr = std::shared_ptr<SymbolGroup>;

// The library record of one symbol library with its tag definitions.
class SymbolLibraryRecord {
public:
    virtual ~SymbolLibraryRecord();
    virtual bool READFROMOB() = 0;
    // The tag item of the tag tree (shortcut = attribute name, macro = flag
    // text, cargo = system layer item), nullptr when the tree lacks the code.
    virtual classification::OYOBPTR SEEKATT(std::string_view code) = 0;
};
using SymbolLibraryRecordPtr = std::shared_ptr<SymbolLibraryRecord>;

// The description of a tag name, empty when the tag tree has none.
using TagDescriber = std::function<std::string(const std::string& name)>;

// The loaded symbol library.
class SymbolLibrary {
public:
    virtual ~SymbolLibrary();
    std::int16_t _XSIRC = 0;
    bool _XLLIBCACHEHIT = false;

    virtual SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view symbolOz, bool forceReload = false) = 0;
    // Sets _XLLIBCACHEHIT.
    virtual SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view symbolOz, bool useCache = false) = 0;
    // The symbol table's record (a fresh copy), nullptr when missing or for an empty OZ.
    virtual SymbolRecordPtr GETSYM(std::string_view symbolOz) = 0;
    // The tree of symbol types (_XOTYPES), nullptr when there is none.
    virtual classification::OYOBS* types() = 0;
    // The application tree (_XOAPPS), nullptr when there is none.
    virtual classification::OYOBS* applications() { return nullptr; }
    virtual std::string GETLAYER(const classification::OYOB& tag,
                                 const std::vector<classification::OYOBPTR>& groupLayers) = 0;
    // The bitmap resource shown for symbols without a picture.
    virtual std::string placeholderBitmap() { return "BMPOXSLNOSLD"; }
    // Appends the data-group rows of the object's symbol.
    virtual bool ADDDGDATA(const OXIOBJECT& object, std::vector<std::vector<std::string>>& rows) { return true; }
    // The slide file of the symbol, empty when the library has no such symbol.
    virtual std::string slideFile(std::string_view symbolOz) { return {}; }
    // The tag descriptions of the tag tree of the library with that number;
    // none when the library record is missing.
    virtual TagDescriber tagDescriber(const std::string& libraryOz) { return {}; }
};

// The project's drawing list.
class DrawingList {
public:
    virtual ~DrawingList();
    virtual bool READFROMDB(const std::vector<std::string>& kinds) = 0;
    // The logical name of the drawing with that object-database file (case ignored), empty when none.
    virtual std::string logicalNameOf(const std::string& dbFile) = 0;
};

// The raceway graph of the current drawing and the cable master data.
class RoutingModel {
public:
    virtual ~RoutingModel();
};
class CableMasterData {
public:
    virtual ~CableMasterData();
    std::int16_t _XSIRC = 0;
};

// One consumer class and the project's set of them.
struct ConsumerClass {
    std::int16_t _XSIID = 0;
    double _XFFACTOR1 = 1.0;
    double _XFFACTOR2 = 1.0;
    double _XFFACTOR3 = 1.0;
    std::string _XCDESCR;
};
struct ConsumerClasses {
    bool _XLFACTOR1 = false;
    bool _XLFACTOR2 = false;
    bool _XLFACTOR3 = false;
    // What the three factors stand for.
    std::string _XCFACTOR1, _XCFACTOR2, _XCFACTOR3;
    std::vector<ConsumerClass> classes;
    // The first class with that ID, nullptr when none.
    const ConsumerClass* GETTYPEBYID(int id) const;
};

class DocManLinks {
public:
    virtual ~DocManLinks();
    // The symbol library (OXSL); nullptr or a status other than 0 stands for
    // a library that failed to load.
    virtual std::unique_ptr<SymbolLibrary> createSymbolLibrary();
    // The attribute list of that name read from "UDA.INI"; an empty name gives an unnamed list.
    virtual std::unique_ptr<UDAS> createAttributeList(const std::string& listName);
    virtual std::unique_ptr<DrawingList> createDrawingList();
    virtual std::unique_ptr<RoutingModel> createRoutingModel(OXIDOC& current);
    // nullptr stands for master data that failed to load.
    virtual std::unique_ptr<CableMasterData> loadCableData();
    // The English edition (phase markers).
    virtual bool ukEdition();
    // A project default.
    virtual Value projectDefault(const std::string& key, const Value& def);
    // One line of the debug trace.
    virtual void trace(const std::string& line);
    // The master-data directory (CSOFT2), the main settings file (CINIFILE),
    // the project-level "MVLT.INI", the local-settings-folder switch and, in
    // managed-workspace mode, its symbol library number (nullopt outside it).
    virtual std::string masterDataDirectory();
    virtual std::string mainSettingsFile();
    virtual std::string projectSettingsFile();
    virtual bool localSettingsFolderActive();
    virtual std::optional<std::string> managedWorkspaceSymLib();
    // The numbers (OZ) of the symbol libraries the installation has, in
    // order: the first ordering system's level-1 items of the library
    // table; empty when there is no table.
    virtual std::vector<std::string> installedSymbolLibraries();
};

DocManLinks& docManLinks();
void setDocManLinks(DocManLinks* links);  // nullptr: the built-in ones

// What the built-in createSymbolLibrary answers: the symbol subsystem
// installs the document's library at start-up; without it there is none.
using SymbolLibraryFactory = std::function<std::unique_ptr<SymbolLibrary>()>;
void setSymbolLibraryFactory(SymbolLibraryFactory factory);

// The folder of the 3D body slides; the symbol subsystem installs its
// source at start-up, without it the folder is empty.
using VisFolderSource = std::function<std::string()>;
void setVisFolderSource(VisFolderSource source);
std::string visFolder();

// What the built-in createDrawingList answers: the drawing manager installs
// the project's drawing list at start-up; without it there is none.
using DrawingListFactory = std::function<std::unique_ptr<DrawingList>()>;
void setDrawingListFactory(DrawingListFactory factory);
std::unique_ptr<DrawingList> drawingListFromFactory();

// What the built-in createRoutingModel and loadCableData answer: the cable
// subsystem installs its router and catalogue at start-up; without them an
// empty model and no catalogue.
using RoutingModelFactory = std::function<std::unique_ptr<RoutingModel>(OXIDOC&)>;
using CableDataFactory = std::function<std::unique_ptr<CableMasterData>()>;
void setRoutingModelFactory(RoutingModelFactory factory);
void setCableDataFactory(CableDataFactory factory);

// Service 704: the room (rooms TRUE) or zone of the building tree that holds
// the point, answered to the CAD side. The building structure installs its
// outline search at start-up; without it the CAD side is answered "CANCEL".
using RegionSeeker =
    std::function<bool(classification::OYOBS* tree, const std::string& filter, bool rooms, const std::string& point)>;
void setRegionSeeker(RegionSeeker seeker);
bool seekRegion(classification::OYOBS* tree, const std::string& filter, bool rooms, const std::string& point);

}  // namespace tamo::objects
