#pragma once
// The files the customer drawing manager writes for the CAD side: the
// drawing-name file "PLAN_LIS.CAD" of the project ([ID] and one section per
// installation drawing with its register data) and, in the ZUV edition, the
// LISP variable file "ZUVSETUP.LSP" of the CAD script directory.
#include <memory>
#include <string>
#include <vector>

#include "drawings/customer/dwggroups.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::data {
class PV;
}
namespace tamo::tender {
class KXPROJEKTANGABEN;
}

namespace tamo::drawings {

class ZV;

// What the writers need of the customer drawing manager window.
class DrawingManagerState {
public:
    virtual ~DrawingManagerState();
    // The open drawing list "PLAN_LIS.DBF" of the current project.
    virtual app::OXDBSERVER* ODB() = 0;
    // The drawing-number register (ZL in the ZUV edition, else OXZL).
    virtual ZV* OZV() = 0;
    // The project register positioned on the current project; ZUV edition only.
    virtual data::PV* OPV() = 0;
    virtual const DrawingGroups& DWGS() const = 0;
    // The drawing ids of the items selected on the current page, in list order.
    virtual std::vector<std::string> selectedDrawingIds() = 0;
    // A drawing has been opened from the window.
    virtual bool drawingLaunched() const = 0;
    // The current project's settings; replaced after they were changed.
    virtual tender::KXPROJEKTANGABEN* OPA() = 0;
    virtual void SETOPA(std::shared_ptr<tender::KXPROJEKTANGABEN> settings) = 0;
};

// The register holds exactly this number (its seek finds the first number
// beginning with the text, which for "Z-1" may be Z-100); it stays on it.
bool registerHolds(ZV& reg, const std::string& number);

// Positions the drawing list on the row of a drawing id (ART from the first
// two characters, NR from the fourth on); FALSE when there is none.
bool seekDrawingRow(app::OXDBSERVER& list, const std::string& id);

// The current project's PLAN_LIS.CAD.
std::string cadDrawingFile();

// Writes the [ID] keys of groups 1 to 4 and the register keys of the
// installation drawings into the current project's PLAN_LIS.CAD: keys it
// does not write stay. Without a register the German register is opened for
// the call. The writers below replace the file once, with all their keys:
// FALSE, the file as it was and the failure noted, when it cannot be written.
[[nodiscard]] bool DWGMANWRITECADFILE(const DrawingGroups& groups, ZV* reg);
// The [ID] keys of one group (1 to 5) into the file.
[[nodiscard]] bool DWGMANWRITECADFILEIDGROUP(const DrawingGroups& groups, const std::string& file, int group);
// The eight ZUV keys of every installation drawing of the open drawing list
// ("NIL" for a drawing without a register number). The list is left at its end.
[[nodiscard]] bool WRITEZUVDATA(DrawingManagerState& man);
// ZUVSETUP.LSP for the one drawing selected on the current page; FALSE, and
// the file unchanged, unless exactly one is selected or when it cannot be written.
[[nodiscard]] bool WRITEZUVLSP(DrawingManagerState& man);
// Before a drawing is opened and when the window closes: the CAD-side
// files, unless a drawing was opened from the window already. FALSE when
// PLAN_LIS.CAD could not be written (cadDrawingFile, the failure noted).
[[nodiscard]] bool NOTIFYCAD(DrawingManagerState& man);

// The CAD side's refresh of the drawing-name file in the ZUV edition: the
// group lists of the current project, rows of missing files kept, then the
// file without a register passed.
bool OXUPDATEPLANLISOLD();

// A text as the contents of a LISP string: backslash and double quote
// escaped, control characters as blanks.
std::string lispStringContents(const std::string& text);

}  // namespace tamo::drawings
