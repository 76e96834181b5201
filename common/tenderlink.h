#pragma once
// The door to the parts of the tendering engine that are not in this program
// yet (the title table of a bill of quantities; the position table is
// tender::LV, constructed directly). The engine
// installs its implementation with setTenderEngine; until then the callers
// stop quietly. The project settings (tender::KXPROJEKTANGABEN, KXGETPA,
// GETKXSET) and the revision table names (tender::KXDBNAME) are called directly.
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace tamo::tender {
class OZMASKE;
class KXPROJEKTANGABEN;
}

namespace tamo::common {

using tender::KXPROJEKTANGABEN;

// A title table (LVTITEL) or position table (LV) of a bill of quantities.
class KXTABLEOBJECT {
public:
    virtual ~KXTABLEOBJECT() = default;
    std::int16_t _XSIRC = 0;
};

class TenderEngine {
public:
    virtual ~TenderEngine() = default;
    virtual std::shared_ptr<KXTABLEOBJECT> LVTITEL(const std::string& table, tender::OZMASKE& mask) = 0;
};

// The installed engine (null until one is installed; not owned).
TenderEngine* tenderEngine();
void setTenderEngine(TenderEngine* engine);

// The current revision number of the tendering part (0 = none).
int currentRevisionNumber();
void setCurrentRevisionNumber(int revision);

}  // namespace tamo::common
