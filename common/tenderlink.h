#pragma once
// The door to the tendering engine for the code that runs before it exists
// in this program (currency dialog, main-window commands): project data,
// the settings table's name, bills of quantities and their tables. The
// engine installs its implementation with setTenderEngine; until then the
// calls answer "nothing" and the callers stop quietly.
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace tamo::tender {
class OZMASKE;
}

namespace tamo::common {

// The project data (KXPROJEKTANGABEN) as far as this code reads and writes it.
class KXPROJEKTANGABEN {
public:
    virtual ~KXPROJEKTANGABEN() = default;
    std::int16_t _XSIRC = 0;
    std::string _XCCURBASE;  // base currency
    std::string _XCCURCUR;   // billing currency
    std::string _XCOZMASKE;  // ordinal-number mask text
    // Saves the data to the project settings table `table` (full path).
    virtual bool SAVE2DB(const std::string& table) = 0;
};

// A title table (LVTITEL) or position table (LV) of a bill of quantities.
class KXTABLEOBJECT {
public:
    virtual ~KXTABLEOBJECT() = default;
    std::int16_t _XSIRC = 0;
};

class TenderEngine {
public:
    virtual ~TenderEngine() = default;
    // The project settings table's file name.
    virtual std::string GETKXSET() = 0;
    // The project settings of `table`; null when there are none.
    virtual std::shared_ptr<KXPROJEKTANGABEN> KXGETPA(QWidget* owner, const std::string& table, bool a,
                                                      bool b) = 0;
    virtual std::shared_ptr<KXTABLEOBJECT> LVTITEL(const std::string& table, tender::OZMASKE& mask) = 0;
    virtual std::shared_ptr<KXTABLEOBJECT> LV(const std::string& table, const std::string& index,
                                              tender::OZMASKE& mask, KXPROJEKTANGABEN& pa, bool flag) = 0;
    // The file name of a revision's table: the number as trimmed text, "__", the name.
    virtual std::string KXDBNAME(int revision, const std::string& fileName) {
        return std::to_string(revision) + "__" + fileName;
    }
};

// The installed engine (null until one is installed; not owned).
TenderEngine* tenderEngine();
void setTenderEngine(TenderEngine* engine);

// The current revision number of the tendering part (0 = none).
int currentRevisionNumber();
void setCurrentRevisionNumber(int revision);

}  // namespace tamo::common
