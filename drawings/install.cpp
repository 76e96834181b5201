#include "drawings/install.h"

#include "drawings/bmimportrevitdialog.h"
#include "drawings/customer/dwgmanwin.h"
#include "drawings/defaultgroups.h"
#include "drawings/dgnreg.h"
#include "drawings/drawinglinks.h"
#include "drawings/dwgexport.h"
#include "drawings/dwgsetindex.h"
#include "drawings/dwgxman.h"
#include "drawings/plot/serienplot.h"

namespace tamo::drawings {

void install() {
    installDrawingLinks();
    // The batch plot of the drawing and result managers.
    installSerienPlot();
    installDrawingManager();
    // The set-index dialog of drawings other modules generate (service 746).
    installSetIndexDialog();
    installCustomerDrawingManager();
    installDrawingRegistration();
    // A new project gets the groups its drawings go into.
    installDefaultDrawingGroups();
    installDrawingExport();
    // Levels and rooms from a room exchange file (service 818).
    installRevitImportDialog();
}

}  // namespace tamo::drawings
