#pragma once
// The writers of the output lists as functions of their own: each fills its
// report's Excel template (or a dBASE table) from the project's tables and
// runs without the output dialog. The dialog calls them with what it holds
// (its project name, its window, its attribute reader) and asks the user
// whatever a list needs before the writer runs.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/oxreports.h"

class QWidget;

namespace tamo::app {
class OXXL;
class OXXLCELL;
}  // namespace tamo::app
namespace tamo::objects {
class OXIOBJECT;
class UDAS;
}  // namespace tamo::objects
namespace tamo::classification {
class OYOBS;
class OYOSYSTEMS;
}  // namespace tamo::classification
namespace tamo::building {
class OXEA;
}
namespace tamo::cables {
class OXCABLEDRUMCABLE;
}

namespace tamo::results {

class OXREPORTSOWNER;

// The attribute values the output shows for one drawing object: those of the
// panel item it is linked to (property 499), else its own. Each cabling
// system's item tree is loaded on first need and kept for later objects.
class ElementAttributes {
public:
    ElementAttributes();
    ~ElementAttributes();
    ElementAttributes(const ElementAttributes&) = delete;
    ElementAttributes& operator=(const ElementAttributes&) = delete;

    void read(const objects::OXIOBJECT& object, objects::UDAS& attributes);

private:
    classification::OYOBS* panelTree(const std::string& systemOz);

    std::shared_ptr<classification::OYOSYSTEMS> systems_;
    // Null: the system is unknown.
    std::map<std::string, std::shared_ptr<classification::OYOBS>> panelTrees_;
};

// Writes the attribute columns of one row.
void writeAttributeColumns(app::OXXL& xl, long row, const objects::UDAS& attributes,
                           const std::vector<data::OYREPORTFIELD>& columns);

// What a writer is handed beside its report, and the row it hands back.
struct ReportContext {
    // The project named in the sheet header.
    std::string projectName;
    // The owner of the writer's messages and file choosers (null: the
    // application's main window).
    QWidget* window = nullptr;
    // The attribute reader shared by several runs; null: the writer uses
    // one of its own.
    ElementAttributes* attributes = nullptr;
    // Set by the writer once the workbook is written: the row after the list.
    long lastRow = 0;
};

// The Excel writer of a list on the report's template and a workbook of the
// project folder (the report's own when none is named); null, and released,
// when it could not start.
std::unique_ptr<app::OXXL> openReportWorkbook(const data::OXREPORT& report, const std::string& workbook = {});
// The date the sheet header shows.
std::string reportDate();
// A cell of a list where the definition places the field: nothing when the
// column letter code is empty (the field is not on the sheet).
void reportCell(app::OXXL& xl, const std::string& column, long row, app::OXXLCELL value);
void reportCell(app::OXXL& xl, const data::OXREPORT& report, long field, long row, app::OXXLCELL value);

// Every writer answers FALSE, without output, when a table or the workbook
// cannot be opened, and FALSE when the workbook could not be written.

// ---- bills of materials over "OXSTKL.DBF" (and "OXSTKLUV.DBF" by board)
bool writeBillOfMaterials(const data::OXREPORT& report, ReportContext& context);
// With the symbols' pictures: a hidden data sheet for the template's macro
// and the printed first sheet with the pictures embedded.
bool writeSymbolBillOfMaterials(const data::OXREPORT& report, ReportContext& context);
bool writeBoardBillOfMaterials(const data::OXREPORT& report, ReportContext& context);

// ---- the room book of "OXRZ.DBF"
struct RoomBookOptions {
    // Device mode: one row per device kind and room instead of per device.
    bool cumulate = false;
    // Ordered by room, circuit, symbol and subtype.
    bool byCircuit = false;
    // One row per room with its summed loads and a TOTAL row.
    bool energy = false;
    // Colours the load densities (none: those cells stay empty).
    const building::OXEA* balance = nullptr;
};
// Adds one export record per row to the report; id 52 also writes the rooms'
// actual lighting power back into the building tree and saves the records
// as a benchmark file (asked for with a file chooser).
bool writeRoomBook(data::OXREPORT& report, const RoomBookOptions& options, ReportContext& context);
// The earlier room book: the device's own room beside the room or zone it is
// counted in, without benchmark fields, export records or parent item.
bool writeEarlierRoomBook(data::OXREPORT& report, const RoomBookOptions& options, ReportContext& context);

// ---- two lighting benchmark files side by side (id 53); the two record
// counts are expected equal.
bool writeBenchmarkComparison(const data::OXREPORT& report, const std::string& design1, const std::string& design2,
                              ReportContext& context);

// ---- the board schedule (id 43) in the layout of a format file (*.BSF)
bool writeBoardSchedule(const std::string& formatFile);
// ---- the cable pulling cards (id 45) in the card form of a format file
// (*.CPC), written to "CPC.XLS" of the project; FALSE, with the notice, when
// the cable run list has no cable.
// The notice's owner is `window` (null: the application's main window).
bool writePullingCards(const std::string& formatFile, QWidget* window);

// ---- the customer lists, from what the opening dialog holds
// The take-off workbook of id 14: the owner's drawings, the material lines
// of "OXZUVMK.DBF" and the take-off's errors on three sheets. Without the
// table sheet 1 is written all the same, and the answer is FALSE.
bool writeTakeOff(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context);
// The AFL list of the owner's AFL table (id 5); FALSE for an owner without.
bool writeAflList(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context);
// The drawing-number register lists of the owner's list (ids 3 and 11).
bool writeRegisterList(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context);
bool writeRegisterListOX(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context);
// The cables ending and starting at one distribution point, from "KL.DBF".
bool writeDistributionPointCables(const data::OXREPORT& report, const std::string& distributionPoint,
                                  ReportContext& context);

// ---- the device lists of "GL.DBF" and "GLS.DBF"
// Whether the circuit summary of the report loads its phases in amperes,
// which needs the voltages asked for first.
bool deviceListInAmperes(long reportId);
struct Voltages {
    double phase1 = 0, phase3 = 0, cosPhi = 0;
};
// The device list and circuit summary (ids 9, 23, 26, 27, 34, 35); the
// summary loads per phase for 26, 27, 34 and 35, in amperes at `voltages`
// for 27 and 35.
bool writeDeviceList(const data::OXREPORT& report, const Voltages& voltages, ReportContext& context);
// The device list in the fixed columns of the QNRW interface, with the
// input/output items of each device's library symbol (id 10).
bool writeQnrwDeviceList(const data::OXREPORT& report, ReportContext& context);
// The earlier layout of that list: devices of known consumer classes only,
// and one row per group of software addresses at the end.
bool writeEarlierQnrwDeviceList(const data::OXREPORT& report, ReportContext& context);

// ---- the J8 lists of the room book. The extract (ids 31, 33 and the E90
// variant 41) and the asset request (id 39) are workbooks, the unit table
// "LBROWSE.DBF" (ids 32, 36) and the asset table "ABROWSE.DBF" (id 38)
// dBASE tables; all four stage the room book and put it back. The AFC list
// (id 37) only reads it.
bool writeJ8Extract(const data::OXREPORT& report, ReportContext& context);
bool writeJ8Request(const data::OXREPORT& report, ReportContext& context);
bool writeJ8UnitTable(bool allObjects, const ReportContext& context);
bool writeJ8AssetTable(bool allObjects, const ReportContext& context);
bool writeJ8AfcList(const data::OXREPORT& report, ReportContext& context);

// ---- the cable lists of "OXKL.DBF" and "OXL.DBF": each sets `lastRow`
// to the row after the list once the workbook is written.
// The cable run list; with sections every record of a cable laid in several
// sections, with repeat board and line in every row and the report's
// position skip after each cable.
bool writeCableRunList(const data::OXREPORT& report, bool sections, bool repeat, const std::string& projectName,
                       long& lastRow);
// A length as the project stores it (decimal feet in the US editions) in
// metres, the unit of the cable master data's per-length weights and fire
// loads: every figure made of a length and such data goes through here.
double storedLengthInMetres(double stored);
// The riser routes list over "OXL.DBF" (opened exclusively for its index).
bool writeRiserRoutes(const data::OXREPORT& report, const std::string& projectName, long& lastRow);
// The cable drums of the cable run list; id 51 lists each drum's cables.
bool writeCableDrums(const data::OXREPORT& report, const std::string& projectName, long& lastRow);
// One cable of a drum in its row of the drum list.
void writeCableDrumCable(const cables::OXCABLEDRUMCABLE& cable, const data::OXREPORT& report, app::OXXL& xl, long row);

}  // namespace tamo::results
