#pragma once
// The service routines the CAD side runs through the dispatch that need no
// more than the links below: drawing-list repair, room outlines and layers,
// insertion data, and the CAD job test dialog. The routines on the objects
// and cables of a drawing are registered by those subsystems. The symbol
// library, the building structure, the drawing list, the cable engine and the
// fitting generator are reached through the small links below; the built-in
// ones answer "not available" until the subsystems install theirs.
#include "app/ui/oxbasedialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::cadlink {

class TAMOCADCOM;

// The symbol library as the routines use it; the built-in one has no library
// (the symbols subsystem installs the document manager's).
class CadSymbolLibrary {
public:
    virtual ~CadSymbolLibrary();
    struct Symbol {
        std::string oz, descr, groupDescr;
    };
    struct Layer {
        std::string layer, color;
    };
    // The library loaded; FALSE after a failed construction.
    virtual bool usable() { return false; }
    virtual std::string currentLibraryOz() { return {}; }
    // The OZ of the library's symbol whose drawing file is the block; empty when none.
    virtual std::string SEEKDWG(const std::string& libraryOz, const std::string& block) { return {}; }
    virtual std::optional<Symbol> GETSYM(const std::string& oz) { return std::nullopt; }
    // The symbol's group has the application among its applications;
    // nullopt when the group is not found.
    virtual std::optional<bool> groupAppDefined(const std::string& symbolOz, const std::string& application) {
        return std::nullopt;
    }
    // The insertion layer of the symbol's group (the user may pick one);
    // nullopt when the user cancelled.
    virtual std::optional<Layer> GETINSLAYER(const std::string& symbolOz) { return std::nullopt; }
    // Insertion data of the symbol with the type's attributes set, its 3D body
    // data, and its user-defined attribute data.
    virtual std::vector<std::string> SAVE2RESULTS(const std::string& symbolOz, const std::string& typeOz,
                                                  const Layer& layer, double height) {
        return {};
    }
    virtual void SAVEVIS2RESULTS(const std::string& symbolOz, std::vector<std::string>& data) {}
    virtual void SAVEUDAS2RESULTS(const std::string& symbolOz, const std::string& typeOz,
                                  std::vector<std::string>& data) {}
    // Appends the data-group data of the object's symbol.
    virtual void ADDDGDATA(const objects::OXIOBJECT& object, std::vector<std::string>& data) {}
    // The layer service: FALSE when the system layer is not in the current
    // library; else the library answers through the exchange file.
    virtual bool hasSystemLayer(const std::string& name) { return false; }
    virtual void GETLAYER(const std::string& systemLayer, bool pick) {}
    virtual std::string defaultLayerColor() { return {}; }
};

// The building structure (rooms) as the routines use it.
class CadBuildingStructure {
public:
    virtual ~CadBuildingStructure();
    // An item id, or empty when none.
    virtual std::string SEEKOB(const std::string& oz) { return {}; }
    virtual std::string SEEKLITERALSOFT(const std::string& name) { return {}; }
    // Replaces the region block of the item's data text.
    virtual void SETREGION(const std::string& item, const std::string& region) {}
    [[nodiscard]] virtual bool SAVE2DB() { return true; }
    // Room polygons to the region file: below the drawing's building item
    // (level mode) or the zone item; FALSE when the drawing has no settings.
    virtual bool writeRoomPolygons(bool levelMode) { return false; }
    // Level and zone polygons with the room areas recomputed.
    virtual bool writeRoomPolygonsRecomputed() { return false; }
    // Chains the picked boundary lines into polygons and writes them.
    virtual void analysePickedLines() {}
};

// The drawing list, the cable engine's drawing check and the fitting
// generator; the built-in one has none of them (the cables subsystem installs
// the program's).
class CadProjectData {
public:
    virtual ~CadProjectData();
    // Group repair and set-up of the drawing list over the drawing-group
    // tree; FALSE when the tree or the list could not be opened.
    virtual bool reorganiseDrawingList() { return false; }
    // Writes PLAN_LIS.CAD (the customer drawing manager's in the ZUV
    // edition, which is not available here: FALSE).
    virtual bool writeCadDrawingFile(bool zuv) { return false; }
    // The current drawing is an installation drawing and the cable engine opens for it.
    virtual bool cableEngineOpens() { return false; }
    // Service 781.
    virtual void generateFittings() {}
};

// The bill of quantities kept for the CAD link (the DB-CAD take-over).
class CadTakeOver {
public:
    virtual ~CadTakeOver();
    struct Quantity {
        std::string oboz1, oboz2, oz, lbub, upos;
        double menge = 0;
    };
    // The revision kept for the CAD link: [LVLINK] "DBCAD_LV" of the
    // project's MVLT.INI; 0 when there is none.
    virtual int revision();
    // Opens the revision's settings, titles and positions; FALSE when one fails.
    virtual bool open(int revision) { return false; }
    // The quantity records in OBOZ1 order from the first with this OBOZ1 on;
    // nullopt when there is none.
    virtual std::optional<std::vector<Quantity>> quantitiesFrom(const std::string& oboz1) { return std::nullopt; }
    // MATCODE of the position, empty when the position is not found.
    virtual std::string matcode(const std::string& oz, const std::string& lbub, const std::string& upos) { return {}; }
    virtual void close() {}
};

CadSymbolLibrary& cadSymbolLibrary();
void setCadSymbolLibrary(CadSymbolLibrary* l);
CadBuildingStructure& cadBuildingStructure();
void setCadBuildingStructure(CadBuildingStructure* b);
CadProjectData& cadProjectData();
void setCadProjectData(CadProjectData* p);
CadTakeOver& cadTakeOver();
void setCadTakeOver(CadTakeOver* t);

// The routines (TRUE/FALSE as the services answer).
bool DGNREORG();
bool OXUPDATEPLANLIS();
bool OXCMADR();
bool OXRPVIS(bool levelMode = true);
bool OXOB3REORG();
bool OXRPSAVE();
bool OXRPANALYZE();
bool OXLAYER(bool pick);
bool OXBLOCKIMPORT();
bool OXTBINS(TAMOCADCOM& app);
bool OXCSSGEN();
std::string CMDLINE_GETPARAMETER(const std::string& line, const std::string& key);

// The CAD job test dialog of service 775.
class R5TESTDIALOG : public app::_OXBASEDIALOG {
public:
    R5TESTDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();
    void PBDRAWLINE();
    std::string result() const;

private:
    void lineDrawn();
    void addResult(const std::string& text);
};

// Registers the routines, the test dialog, the reorganisation dialog and the
// workstation-name dialog by name with the dispatch.
void registerCadRoutines();
// The link for the start routine: the service table, these routines and the
// project synchronisation (the subsystems register theirs after it).
void installCadLink(TAMOCADCOM& app);

}  // namespace tamo::cadlink
