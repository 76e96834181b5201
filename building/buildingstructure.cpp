/*
 * Serves the CAD routines from the building tree of the document manager and writes room outlines
 * for them. Lookups and SETREGION fetch the tree afresh on each call, so no tree pointer is kept
 * between calls. SETREGION changes an item in memory, and storing it is a separate call to
 * SAVE2DB. The two polygon writers first check for drawing settings and write nothing without
 * them. One static object is registered with the CAD side, together with a region seeker that
 * builds its own matrix per request.
 */
#include "building/buildingstructure.h"

#include "app/ui/mbox.h"
#include "building/oyobcadmatrix.h"
#include "building/rplines.h"
#include "classification/oyobs.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "platform/gui/messagebox.h"

namespace tamo::building {

classification::OYOBS* BuildingStructure::wholeTree() {
    auto* docs = objects::docManager();
    return docs ? docs->GETESOBS(true) : nullptr;
}

bool BuildingStructure::drawingHasSettings() {
    auto* docs = objects::docManager();
    // With a drawing open the answer rests on GETSETTINGSOBJECT alone; the box below is reached
    // only without one.
    if (docs && docs->_XODOC) return docs->_XODOC->GETSETTINGSOBJECT(true) != nullptr;
    // No drawing at all: the same box as for a drawing without settings.
    app::MBOX(app::OYPARENTWINDOW(),
              "Kann CAD-Voreinstellungen nicht finden.\r\n"
              "Bitte Datenbank reorganiseren oder Voreinstellungen überprüfen.",
              "Info", gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
    return false;
}

std::string BuildingStructure::SEEKOB(const std::string& oz) {
    auto* t = wholeTree();
    auto item = t ? t->SEEKOB(oz) : nullptr;
    return item ? item->_XCOZ : std::string();
}

std::string BuildingStructure::SEEKLITERALSOFT(const std::string& name) {
    auto* t = wholeTree();
    auto item = t ? t->SEEKLITERALSOFT(name) : nullptr;
    return item ? item->_XCOZ : std::string();
}

void BuildingStructure::SETREGION(const std::string& oz, const std::string& region) {
    auto* t = wholeTree();
    auto item = t ? t->SEEKOB(oz) : nullptr;
    // An unknown OZ or a missing tree ends here silently, so the caller gets no sign that nothing
    // was set.
    if (!item) return;
    // A field that holds no text is parsed as an empty string; the assignment below then turns the
    // field into text.
    objects::OXREGIONDATA data(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string());
    data.SETREGION(common::MEMO2ARRAYCRLF(region));
    item->_XUDATA = Value(data._XCDATA);
}

bool BuildingStructure::SAVE2DB() {
    auto* t = wholeTree();
    return t && t->SAVE2DB();
}

bool BuildingStructure::writeRoomPolygons(bool rooms) {
    if (!drawingHasSettings()) return false;
    OYOBCADMATRIX matrix(nullptr, {}, rooms);
    // A negative result means failure, while 0 already counts as success.
    return matrix.SAVE2ASCIIFILE({}, true) >= 0;
}

bool BuildingStructure::writeRoomPolygonsRecomputed() {
    if (!drawingHasSettings()) return false;
    auto* docs = objects::docManager();
    classification::OYOBS* tree = docs ? docs->GETESOBS() : nullptr;
    OYOBCADMATRIX matrix(tree, {}, true);
    matrix.SETUPPOLYGONS(tree, {}, false, false);
    objects::ASHRAEUDAS list;
    return matrix.SAVE2ASCIIFILE({}, true, &list, tree) >= 0;
}

void BuildingStructure::analysePickedLines() {
    RPLINES lines;
    // The three steps work on the same RPLINES object and depend on this order: lines read,
    // polygons built from them, polygons saved.
    lines.READFROMFILE();
    lines.BUILDPOLYS(false);
    lines.SAVEPOLYS();
}

namespace {
// The CAD side is given the address of this object, so it needs static lifetime.
BuildingStructure g_buildingStructureOfTheProgram;
}

void installBuildingStructure() {
    cadlink::setCadBuildingStructure(&g_buildingStructureOfTheProgram);
    objects::setRegionSeeker(
        [](classification::OYOBS* tree, const std::string& filter, bool rooms, const std::string& point) {
            OYOBCADMATRIX matrix(tree, filter, rooms);
            return matrix.REGION2IPC(matrix.SEEKOBBYPOINT(point));
        });
}

void uninstallBuildingStructure() {
    // The address comparison leaves a structure installed by someone else in place. The region
    // seeker has no such test and is cleared in any case.
    if (&cadlink::cadBuildingStructure() == &g_buildingStructureOfTheProgram) cadlink::setCadBuildingStructure(nullptr);
    objects::setRegionSeeker(nullptr);
}

}  // namespace tamo::building
