#include "raceways/install.h"
#include "raceways/dialogs/hangerdialogs.h"

#include "raceways/dialogs/circuiting.h"
#include "raceways/dialogs/installmethoddialogs.h"
#include "raceways/dialogs/oxfret.h"
#include "raceways/dialogs/rw2system.h"
#include "raceways/dialogs/rweinsert.h"
#include "raceways/dialogs/rwenv.h"
#include "raceways/dialogs/rwpartdialogs.h"
#include "raceways/dialogs/rwrouter.h"
#include "raceways/dialogs/tredit.h"
#include "raceways/dialogs/trinfodialog.h"
#include "raceways/newprojectnotice.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/oxvis3dnew.h"
#include "raceways/rwlinks.h"

namespace tamo::raceways {

void install() {
    // A new project's first box: what it leaves to the user.
    installNewProjectNotice();
    // Raceway catalogue: the prompt texts the cable engine describes raceway segments with.
    installRacewayLinks();
    // Fitting generator: service 781 runs the program-wide engine. It takes
    // the CAD link's project data over from the cable subsystem.
    installFittingGenerator();
    // Raceway part properties: service 798 and its routing preferences.
    installRacewayPartDialogs();
    // Raceway router: service 792; it serves 793 and 796 while it is open.
    installRacewayRouter();
    // Fitting and preset insertion into drawn raceways (815, 826); the raceway
    // engine 2.0's system and part dimensions (819, 820).
    installRacewayInsertion();
    installRaceway2Dialogs();
    // Wall and slab openings (services 767, 768), circuit lines (811) and
    // raceway clash envelopes (806).
    installOpeningDialogs();
    installCircuitingDialog();
    installRwEnvDialog();
    // Installation methods in place of the cable manager's empty list, their
    // pick and edit dialogs, the 3D route profile (515) and 2D mode (764).
    installInstallationMethods();
    // Raceway hangers and brackets with the standard heights (service 780).
    installHangerDialogs();
    // Route sections for the CAD side: edit (service 513) and create (514).
    installRouteSectionDialogs();
    // Route information: the cables on a route section, tray width and trunk fill (service 720).
    installRouteInfoDialog();
    // The 3D export for service 756, the hanger dialogs and the 3D body page.
    installVis3dExport();
}

}  // namespace tamo::raceways
