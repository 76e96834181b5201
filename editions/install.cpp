#include "editions/install.h"

#include <string>

#include "app/dialogs/aboutdlg.h"
#include "data/projnav.h"
#include "editions/cadvis/rvvisdialog.h"
#include "editions/dwglist/dwglistdialog.h"
#include "editions/navigator/rvnavdialog.h"
#include "editions/ruduraz/rudurazrules.h"
#include "editions/takeoff/takeofflinks.h"
#include "editions/takeoff/zuvmassendialog.h"
#include "editions/zuv/afl.h"
#include "editions/zuv/igldialog.h"
#include "editions/zuvproject/zuvprojectdialog.h"
#include "editions/zuvproject/zuvzlnew.h"

namespace tamo::editions {

namespace {

// The dialogs the project navigator opens, as the program has them.
class ProgramNavLinks : public data::ProjectNavLinks {
public:
    int VERSIONDIALOG(QWidget* owner, const std::string& projectDir) override {
        app::VERSIONDIALOG dlg(owner, false, projectDir);
        dlg.SHOW();
        return dlg._XSIRC;
    }
    int ZUVPROJECTDIALOG(data::PROJECTNAVDIALOG& nav, bool create, const std::string& dir,
                         std::string& newPath) override {
        return openZuvProjectDialog(nav, create, dir, newPath);
    }
};
ProgramNavLinks g_programNavLinks;

}  // namespace

void install() {
    data::setProjectNavLinks(&g_programNavLinks);
    // The ZUV quantity take-off dialog in place of its notice.
    installTakeoffDialog();
    // The visualisation behind the schematic error log's go-to.
    installRvVis();
    // The bill-of-quantities navigator behind the main window's command.
    installRvNavDialog();
    // The drawing-number list in place of its notice.
    installDrawingNumberListDialog();
    // The take-off reads the customer drawing-number register.
    installTakeoffRegister();
    // The IGL code dialog (service 601), whose settings class the take-off
    // reads from now on, and the AFL list (service 602).
    zuv::installZuvIglDialog();
    zuv::installZuvAfl();
    // The product-code and line-description rules of the outputs, the
    // groups of the cable run list and the RUDURAZ cabling-system explorer.
    installRudurazRules();
    // The ZUV batch plot and new drawing number.
    installZuvDialogs();
}

void uninstall() {
    if (&data::projectNavLinks() == &g_programNavLinks) data::setProjectNavLinks(nullptr);
}

}  // namespace tamo::editions
