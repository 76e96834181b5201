#pragma once
// The batch plot's files: the plot format files "WINPLOT?.FMT" of the data
// folder (line 1 a description, the others the answers to the CAD command
// "_PLOT"), read through the work table "PLOTFMT.TMP", and the AutoCAD
// script "PLOTJOB.SCR" with the exchange file that hands it and the
// drawings to the CAD side.
#include <string>
#include <vector>

#include "app/ui/mbox.h"

namespace tamo::drawings {

// One plot format file as offered: its first line and its full path.
struct PlotFormat {
    std::string description;
    std::string path;
};

// The format files of the data folder in the order listed, each under its
// first line. FALSE with the message when there is none, FALSE when the
// work table cannot be opened (with a box naming it and the reason when the
// disk did not take it).
bool GET_FMT_FILES_ACAD(std::vector<PlotFormat>& formats);

// Writes the script plotting the drawings (physical names without
// extension, in the document folder) in turn with the answers of the
// format file, deletes their old plot files and writes the exchange file
// with "CALL_INITIAL". A drawing path holding a double quote or a control
// character would change the script's commands: it is refused with a
// message naming it, and nothing is written. FALSE when nothing or not
// everything could be written: a work table, script or exchange file the
// disk did not take is named in a box with the reason, and the old script
// and plot files stay as they were.
[[nodiscard]] bool CREATE_SPLOT_SCRIPT_ACAD(app::WindowHandle owner, const std::vector<std::string>& physicalNames,
                                            const std::string& formatPath);

}  // namespace tamo::drawings

#include "app/ui/oxbasedialog.h"
#include "drawings/serienplotowner.h"

namespace tamo::drawings {

class SERIENPLOTWIN : public app::_OXBASEDIALOG {
public:
    explicit SERIENPLOTWIN(QWidget* owner) : _OXBASEDIALOG(owner, "SERIENPLOTWIN") {}
};

class SERIENPLOTDIALOG : public SERIENPLOTWIN {
public:
    SERIENPLOTDIALOG(QWidget* ownerWindow, const SerienPlotOwner& owner);

    // Writes the script and starts the CAD side's batch plot; a script that
    // could not be written is reported and the dialog stays open.
    void PBSTART();
    void PBCANCEL();

private:
    const SerienPlotOwner& owner_;
};

// Opens the batch plot by its class name for a window that is a
// SerienPlotOwner; called at program start.
void installSerienPlot();

}  // namespace tamo::drawings
