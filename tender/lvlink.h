#pragma once
// The base bill of quantities of the CAD link: the revision named in the
// project's MVLT.INI [LVLINK], its check, and the objects the bill-of-quantities
// browser hands the position picker.
#include <memory>
#include <string>

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class LVTITEL;
class LV;

// [LVLINK] BASE_LV of the current project's MVLT.INI (0 when none).
int LVLINKGETBASELV();
bool LVLINKSETBASELV(const std::string& revision, const std::string& description);
// [LVLINK] DBCAD_LV: the revision database-CAD imports write into (0 when none).
int LVLINKGETDBCADLV();

// Checks that the base bill of quantities can be worked on and makes it the
// current revision; otherwise the reason in a message and FALSE.
bool CHECKBASELV(bool skipPositionCheck = false);

// The objects the bill-of-quantities browser hands the position picker
// (properties of the main window).
struct BrowserObjects {
    std::shared_ptr<KXPROJEKTANGABEN> OPA;
    std::shared_ptr<classification::OZMASKE> OOZMASKE;
    std::shared_ptr<LVTITEL> OTITEL;
    std::shared_ptr<LV> OLV;
};
BrowserObjects& browserObjects();

}  // namespace tamo::tender
