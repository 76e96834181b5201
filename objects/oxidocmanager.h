#pragma once
// The one document manager: holds the object database of the current drawing
// and the project-wide caches that are costly to build (symbol library,
// building tree, attribute list, routing model, cable master data, drawing
// list), keeps the number of the current symbol library and answers the CAD
// service that finds the room under a point.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "objects/docmanlinks.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"

class QWidget;

namespace tamo::classification {
class OYOBS;
}

namespace tamo::objects {

class OXIDOCMANAGER : public IDocumentLink {
public:
    OXIDOCMANAGER();
    ~OXIDOCMANAGER() override;
    OXIDOCMANAGER(const OXIDOCMANAGER&) = delete;
    OXIDOCMANAGER& operator=(const OXIDOCMANAGER&) = delete;

    std::int16_t _XSIRC = 0;
    // The current drawing database, nullptr when none.
    OXIDOC* _XODOC = nullptr;

    // Drawing names are full paths without extension; compared without regard to case.
    bool OPENDOC(const std::string& drawing);
    // The drawing the last OPENDOC was asked for, also when its database could
    // not be opened (for messages); empty once the documents are closed.
    const std::string& requestedDrawing() const { return requested_; }
    void CLOSEDOC(const std::string& drawing);
    void CLOSEDOCS();
    void DESTROY() { CLOSEDOCS(); }
    void RENAMEDOC(const std::string& oldDrawing, const std::string& newDrawing);
    bool SYNC(const std::string& drawing, const std::string& kind = "IN");
    bool CHECKCP();
    bool REORG();
    bool CHECKSETTINGS(QWidget* owner);

    // Caches.
    SymbolLibrary* GETSLOBJECT();
    bool RESETSL();
    bool CLOSESL();
    classification::OYOBS* GETESOBS(bool fullTree = false, QWidget* progressOwner = nullptr, bool force = false);
    bool RESETESOBS();
    UDAS* GETUDAS();
    RoutingModel* GETROUTINGOBJECT();
    bool RESETROUTINGOBJECT();
    CableMasterData* OCABLEMETADATA();
    bool RESETCABLEDATA();
    DrawingList* GETINDWGS();
    bool RESETINDWGS();

    // The number of the current symbol library. SETCURRENTSYMLIBOZ answers
    // FALSE, with the failure noted, when the settings file did not take it.
    std::string GETCURRENTSYMLIBOZ();
    [[nodiscard]] bool SETCURRENTSYMLIBOZ(const std::string& number);

    // CAD service 704: the room under a point.
    bool SEEKREGION();

    // What the exchange list asks of the current drawing.
    void dropRoutingModel() override { RESETROUTINGOBJECT(); }
    void beginRefresh() override;
    void refreshForCad(OXIOBJECT& object, const std::vector<std::string>& userTags) override;
    bool saveObject(OXIOBJECT& object) override;
    bool clearDrawing() override;

    // How often each cache was built (for callers that must know whether a
    // rebuild happened, and for tests).
    struct BuildCounts {
        int symbolLibrary = 0, buildingTree = 0, routing = 0, cableData = 0, drawingList = 0;
    };
    const BuildCounts& buildCounts() const { return counts_; }

private:
    std::string symLibKey() const;

    std::vector<std::unique_ptr<OXIDOC>> docs_;
    std::string requested_;
    std::unique_ptr<SymbolLibrary> symbolLibrary_;
    bool symbolLibraryTried_ = false;
    std::unique_ptr<classification::OYOBS> buildingTree_;
    std::string buildingTreeProject_;
    std::unique_ptr<RoutingModel> routing_;
    std::string routingDb_;
    std::unique_ptr<DrawingList> drawings_;
    std::string drawingsProject_;
    bool drawingsRead_ = false;
    std::unique_ptr<CableMasterData> cableData_;
    std::unique_ptr<UDAS> attributes_;
    // The transition structure of one write-back to the CAD side.
    std::unique_ptr<classification::OYOBS> transitions_;
    bool transitionsLoaded_ = false;
    BuildCounts counts_;
    // The settings file, key and library number last found installed.
    std::string checkedSymLib_;
};

// The program's document manager, nullptr until one is installed.
OXIDOCMANAGER* docManager();
// Installs the manager as the program's one: the exchange list, the object
// database and the CAD link reach it from then on; nullptr uninstalls.
void installDocManager(OXIDOCMANAGER* manager);

// The object database a store into the current drawing goes to, as a message
// names it: the current drawing's table, else the table of the drawing whose
// database could not be opened, else a general name.
std::string drawingDatabaseName();
// The file through which objects go to the CAD side ("OXICAD.IPC").
std::string cadObjectFileName();

// Writes the objects for the CAD side (refreshed first unless `asIs`); a
// failed write names the answer file in an error box over `owner`. FALSE then.
bool putObjectsForCad(OXIDATAIPC& data, app::WindowHandle owner, bool asIs = false,
                      const std::vector<std::string>& userTags = {});
// Stores the objects in the current drawing's database, then writes them for
// the CAD side. A failed store names the database in an error box over `owner`
// and writes nothing for the CAD side; FALSE when either step failed.
bool storeObjectsForCad(OXIDATAIPC& data, app::WindowHandle owner, bool asIs = false);

// True when a drawing (path without extension) lies inside the project folder.
bool drawingInProject(const std::string& drawing, const std::string& projectPath);

}  // namespace tamo::objects
