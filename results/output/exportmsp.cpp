#include "results/output/exportmsp.h"

#include "app/ui/apphelpers.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/automation/objects.h"
#include "platform/fs/fs.h"

namespace tamo::results {

std::string mspDurationText(double duration) {
    std::string text = num::str(duration, 20, 2);
    std::string out;
    for (char c : text) {
        if (c == ' ') continue;
        out += c == '.' ? ',' : c;
    }
    return out;
}

bool EXPORTMSP(const std::string& task, double duration, const std::string& notes) {
    automation::DispatchPtr planner = automation::createObject(kProjectPlanner);
    if (!planner) return false;
    app::OYINIFILE ini(app::_INIFILE("KX.INI"));
    if (!ini.PUTDATA("KXMSP", "TASK", task) || !ini.PUTDATA("KXMSP", "DURATION", mspDurationText(duration)) ||
        !ini.PUTDATA("KXMSP", "NOTES", notes))
        return false;
    const std::string project = app::projectFile("KXPROJECT.MPP");
    if (!common::FINDFILE(project)) {
        const app::OYSETUP* setup = app::appObject();
        // A template missing in the profile folder as well leaves the
        // planner to report the missing file.
        (void)common::COPYFILE32(fs::join(setup ? setup->CPROF() : std::string(), "KXPROJECT.MPP").string(), project,
                                 true);
    }
    (void)planner->put("Visible", true);
    (void)planner->call("FileOpen", {project});
    (void)planner->call("Macro", {std::string("KXP")});
    // The planner's own window would be brought to the front here; windows
    // of other programs cannot be raised from this side, so the lookup only
    // finds out whether the planner shows one.
    (void)app::GETWINDOWHANDLEVIATITEL("Microsoft Project", true);
    return true;
}

}  // namespace tamo::results
