#pragma once
// The tables a stand-alone bill-of-quantities browser holds for its whole
// life: the position table of the project with the calculation table, the
// text-book table of contents and the text books, the ZVEH group and data
// tables and the material tables, with the scanned group lists. Up to two
// further windows may be attached to the browser; it only ends them at its
// clean-up (no window is attached by the program itself). The browser's
// screen position per window number is kept in DAVUVEZ.INI
// [LVBROWSER_PLUGINS] of the master-data directory.
//
// "AVACALC.DBF" (MATCODE C15, EDIT_DATE D) comes with the master data like
// the table of contents; its index is rebuilt at each opening, so the date
// text in its keys follows the running edition's date format.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "tender/zvehcatalogue.h"

namespace tamo::gui {
class Dialog;
}

namespace tamo::tender::legacy {

// A window origin in the framework's coordinates.
struct LvBrowserPoint {
    int x = 0;
    int y = 0;
};

// Writes X<n>, Y<n>, XO<n> and YO<n> of the window number; false when the
// settings file could not be written.
[[nodiscard]] bool SAVEAPPWINWINDOWPOS(int window, LvBrowserPoint origin, LvBrowserPoint ownerOrigin);
// The saved origin of the window number; nothing as soon as one of the four
// keys is missing.
std::optional<LvBrowserPoint> RESTOREAPPWINWINDOWPOS(int window);

class LvBrowserTables {
public:
    LvBrowserTables() = default;
    ~LvBrowserTables() { CLEANUP(); }
    LvBrowserTables(const LvBrowserTables&) = delete;
    LvBrowserTables& operator=(const LvBrowserTables&) = delete;

    // The opening steps in their order; false when the browser's lists are
    // to be disabled.
    bool openAvacalc();
    bool openPositions();
    bool openContents();
    void openBooks();
    // The ZVEH and material tables with their group lists; false when one
    // of them could not be opened (see the steps in the code).
    bool INITZVEH();
    // Closes every table and ends the attached windows whose flag is set.
    void CLEANUP();

    app::OXDBSERVER* AVACALCDBF() const { return avacalc_.get(); }
    app::OXDBSERVER* LVDBF() const { return lv_.get(); }
    app::OXDBSERVER* contents() const { return contents_.get(); }
    const std::vector<std::pair<std::string, app::OXDBSERVERPTR>>& LBS() const { return books_; }
    app::OXDBSERVER* MSP_ZVEHDBF() const { return mspZveh_.get(); }
    app::OXDBSERVER* ZVEHDBF() const { return zveh_.get(); }
    app::OXDBSERVER* OXMATDBF() const { return oxmat_.get(); }
    const ZVEHGROUPLIST& INHALT() const { return inhalt_; }
    const ZVEHGROUPLIST& INHALTOXMAT() const { return inhaltOxmat_; }

    // The two plug-in slots.
    gui::Dialog* APPWIN1 = nullptr;
    gui::Dialog* APPWIN2 = nullptr;
    bool APPWIN1OPEN = false;
    bool APPWIN2OPEN = false;

private:
    app::OXDBSERVERPTR avacalc_;
    app::OXDBSERVERPTR lv_;
    app::OXDBSERVERPTR contents_;
    std::vector<std::pair<std::string, app::OXDBSERVERPTR>> books_;
    app::OXDBSERVERPTR mspZveh_;
    app::OXDBSERVERPTR zveh_;
    app::OXDBSERVERPTR oxmat_;
    ZVEHGROUPLIST inhalt_;
    ZVEHGROUPLIST inhaltOxmat_;
};

}  // namespace tamo::tender::legacy
