#pragma once
// The CAD visualisation of data sets: the CAD objects behind a quantity
// record, a clash or a schematic message, grouped per drawing into data
// sets, listed for the user to mark, and handed to the CAD side through
// "RVVIS.DAT" and the exchange file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "drawings/oxdwg.h"
#include "drawings/oxdwgs.h"

class QWidget;

namespace tamo::gui {
class ListView;
}

namespace tamo::editions {

// One group of CAD objects of one drawing: all objects of one type word, or
// one cable with its route points.
class RVVISDATASET {
public:
    RVVISDATASET(const std::string& drawing, const std::string& cls, const std::string& subclass,
                 const std::string& description, const std::string& group, bool tagged = true);

    // FALSE when the set already holds an equal handle (then not added again).
    bool ADDHANDLE(const std::string& handle);
    void ADDPOINT(const std::string& point);

    std::int16_t _XSIRC = 0;
    std::string _XCDWG;
    std::string _XCCLASS;
    std::string _XCSUBCLASS;
    std::string _XCDESCR;
    std::string _XCGROUP;
    std::vector<std::string> _XAHANDLES;
    std::vector<std::string> _XAPOINTS;
    bool _XLTAGGED = true;

private:
    std::unordered_set<std::string> handleSet_;
};
using RVVISDATASETPTR = std::shared_ptr<RVVISDATASET>;

// The visualisation data of one request.
class RVVIS {
public:
    // Reads the project's drawings of kind "IN".
    RVVIS();

    bool INIT();
    bool REINIT();
    // Adds the "[HANDLE]" and "[CABLE]" records of a visualisation text.
    bool ADDVISDATA(const std::string& text);
    RVVISDATASETPTR SEEKDATASET(const std::string& drawing, const std::string& cls, const std::string& subclass) const;
    // By drawing + group + subclass as plain text.
    bool SORT();
    int IDATASETS() const { return static_cast<int>(sets_.size()); }
    const std::vector<RVVISDATASETPTR>& dataSets() const { return sets_; }

    void SETUPDWGLV(gui::ListView& lv) const;
    void SETUPDATALV(gui::ListView& lv) const;
    bool DWGS2LV(gui::ListView& lv) const;
    // FALSE when no drawing is given.
    bool DATA2LV(gui::ListView& lv, const drawings::OXDWGPTR& drawing, bool keepSelection = false);

    // Writes "RVVIS.DAT" for the marked sets of the drawing; FALSE, and no
    // file, when the preview layer is not configured (the library told the
    // user) or the file could not be written (then the user is told).
    bool WRITEIPCDATA(const std::string& drawing, QWidget* caller, bool zoom) const;

    // The project's drawing of this logical name; nullptr when it has none.
    drawings::OXDWGPTR drawingOf(const std::string& logicalName) const;

    std::int16_t _XSIRC = 0;
    bool _XLANYTAGGED = false;

private:
    RVVISDATASETPTR addDataSet(const std::string& drawing, const std::string& cls, const std::string& subclass,
                               const std::string& description, const std::string& group);

    drawings::OXDWGS dwgs_;
    std::map<std::string, drawings::OXDWGPTR> byLogical_;  // folded, trimmed logical name
    std::vector<RVVISDATASETPTR> sets_;
    std::map<std::tuple<std::string, std::string, std::string>, RVVISDATASETPTR> byKey_;
};

// The request file in the exchange folder.
std::string rvVisFile();

// The lines of "RVVIS.DAT" for the marked sets of a drawing (each ended by
// CR LF), without the file.
std::string rvVisFileText(const std::vector<RVVISDATASETPTR>& sets, const std::string& drawing, std::uintptr_t caller,
                          bool zoom, const std::string& layer, const std::string& colour);

// The commands that start the CAD side for the visualisation: the module
// load line by version (none for the light edition), then "oxMDIOpen".
std::vector<std::string> rvVisStartCommands(int acadVersion, bool lightEdition);

// Hands a drawing to the CAD side: the exchange file with "_OXOPEN", the
// drawing file and "oxrVVis", then AutoCAD started with the start commands,
// or, when it runs, the module loaded, the exchange file written again and
// the open command sent. FALSE, after a box to `owner` naming the file and
// why, when the exchange file or the start script could not be written.
bool rvVisHandOver(const drawings::OXDWG& drawing, std::uintptr_t owner);

}  // namespace tamo::editions
