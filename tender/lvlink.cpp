/*
 * Keeps the project's [LVLINK] settings and decides whether the base revision named there can be
 * worked on. Revisions are stored as text and read back with atoi, so a missing, blank or
 * non-numeric entry counts as 0, meaning none. CHECKBASELV builds on that reading and sets the
 * shared current revision as its last step, so a refused check leaves the earlier one in force.
 */
#include "tender/lvlink.h"

#include <cstdint>
#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "app/ui/apphelpers.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/profile/profile.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

namespace {
constexpr unsigned kInfo = gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;
}

int LVLINKGETBASELV() {
    const std::string text = profile::getString(app::projectFile("MVLT.INI"), "LVLINK", "BASE_LV", "");
    return std::atoi(common::trimSpaces(text).c_str());
}

int LVLINKGETDBCADLV() {
    const std::string text = profile::getString(app::projectFile("MVLT.INI"), "LVLINK", "DBCAD_LV", "");
    return std::atoi(common::trimSpaces(text).c_str());
}

bool LVLINKSETBASELV(const std::string& revision, const std::string& description) {
    const std::string ini = app::projectFile("MVLT.INI");
    // The description is written only once the revision number has been stored.
    return profile::writeString(ini, "LVLINK", "BASE_LV", revision) &&
           profile::writeString(ini, "LVLINK", "BASE_LV_DESCR", description);
}

bool CHECKBASELV(bool skipPositionCheck) {
    // Revision numbers are 16-bit signed.
    const auto n = static_cast<std::int16_t>(LVLINKGETBASELV());
    // Zero and negatives are refused alike; a stored 40000 becomes -25536 in 16 bits and ends here
    // too.
    if (n <= 0) {
        app::MBOX(app::OYPARENTWINDOW(), "Kein Basis-LV definiert.", "Info", kInfo);
        return false;
    }
    const std::string positions = app::projectFile(KXDBNAME(n, "KXLVPOS.DBF"));
    if (!common::FINDFILE(positions)) {
        app::MBOX(app::OYPARENTWINDOW(), "Kann Basis-LV nicht finden.", "Info", kInfo);
        return false;
    }
    // A table that cannot be opened (-1) passes.
    if (!skipPositionCheck && app::EMPTYDB(positions) == 0) {
        app::MBOX(app::OYPARENTWINDOW(), "Basis-LV enthält keine Positionen.", "Info", kInfo);
        return false;
    }
    common::setCurrentRevisionNumber(n);
    return true;
}

// Built on the first call and shared by the whole program; its pointers start out null and keep
// their objects alive until replaced.
BrowserObjects& browserObjects() {
    static BrowserObjects objects;
    return objects;
}

}  // namespace tamo::tender
