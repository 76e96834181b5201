#pragma once
// Ordering systems read from their definition INI files: system OZ, OZ mask
// and levels, class IDs, fixed data items and free application data, with
// the list fillers that show systems and levels.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classification/ozmaske.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::gui {
class ListBox;
class ComboBox;
class ListView;
}  // namespace tamo::gui

namespace tamo::classification {

class OYOBDEFMACROS;

// The mask of an ordering system: levels "1".."9" and "10", no position or
// index part; the analysis never fails.
class OYOSYSTEMOZMASK : public OZMASKE {
public:
    explicit OYOSYSTEMOZMASK(std::string_view maskText);
    bool ANALYZEOZMASKE() override;
};

class OYOSYSTEMLEVEL {
public:
    OYOSYSTEMLEVEL(int level, const std::string& section, app::OYINIFILE& ini);

    // The class ID for items under the given first-level OZ part (0 when the level has none).
    int GETCLASSID(std::string_view firstLevelPart = {}) const;

    std::int16_t _XSIRC = 0;
    std::int16_t _XSILEVEL = 0;
    std::string _XCDESCR;
    std::vector<int> _ACLASSID;
    // The level's default designation macros, read with the level.
    std::shared_ptr<OYOBDEFMACROS> _XODEFMACROS;
};
using OYOSYSTEMLEVELPTR = std::shared_ptr<OYOSYSTEMLEVEL>;

class OYOBDATA {
public:
    OYOBDATA(std::string oz, std::string descr) : _XCOZ(std::move(oz)), _XCDESCR(std::move(descr)) {}
    std::int16_t _XSIRC = 0;
    std::string _XCOZ;
    std::string _XCDESCR;
};

class OYOSYSTEMAPPDATA {
public:
    OYOSYSTEMAPPDATA(std::string tag, std::string val) : _XCTAG(std::move(tag)), _XCVAL(std::move(val)) {}
    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCVAL;
};

class OYOSYSTEM {
public:
    static constexpr int KCLASSIDUV = 20;
    static constexpr int KCLASSIDSS = 21;
    static constexpr int KCLASSIDLINE = 22;
    static constexpr int KCLASSIDCLIENT = 23;
    static constexpr int KCLASSIDCLIENTGROUP = 24;
    static constexpr int KCLASSIDUVLINE = 25;
    static constexpr int KCLASSIDECIBUILDING = 30;
    static constexpr int KCLASSIDECILEVEL = 31;
    static constexpr int KCLASSIDECIAREA = 32;
    static constexpr int KCLASSIDECIROOM = 33;
    static constexpr int KCLASSIDSCHACHT = 34;
    static constexpr int KCLASSIDTRASSE = 35;
    static constexpr int KCLASSIDPORT = 36;

    // Reads section [OSYSTEM<n>] of the definition file.
    OYOSYSTEM(int n, app::OYINIFILE& ini);

    // Level k, nullptr for 0 or beyond the last level.
    const OYOSYSTEMLEVEL* GETLEVEL(int k) const;
    OYOSYSTEMLEVELPTR levelPtr(int k) const;
    const OYOBDATA& GETDATABYINDEX(int i) const { return _ADATA[static_cast<std::size_t>(i - 1)]; }
    int IHOWMANYDATA() const { return static_cast<int>(_ADATA.size()); }
    const std::vector<OYOBDATA>& ADATA() const { return _ADATA; }
    bool HASDATAOZS() const { return !_ADATA.empty(); }
    std::string GETAPPDATA(std::string_view key) const;
    std::vector<int> ALEVELINTVALS() const;
    std::vector<std::string> GETZONES() const;
    std::vector<std::string> GETZONEOZS() const;

    // List fillers (the value of a list-box entry is the level number).
    OYOSYSTEM& LEVELS2LB(gui::ListBox& listBox);
    // True for a system without fixed data items (rows per level), else also true.
    bool LEVELINFO2LV(gui::ListView& listView, int levelLimit = 0);

    std::int16_t _XSIRC = 0;
    std::string _XCOZ;
    std::int16_t _XSIINDEX = 0;
    std::int16_t _XSILEVELS = 0;
    std::string _XCOZMASK;
    std::shared_ptr<OYOSYSTEMOZMASK> _XOOZMASK;
    std::string _XCDESCR;
    std::string _XCDBFIELD;
    std::string _XCUVOZ;
    std::string _XCXLIMPOZ;
    std::vector<OYOSYSTEMLEVELPTR> _ALEVELS;
    std::vector<OYOBDATA> _ADATA;
    std::vector<OYOSYSTEMAPPDATA> _AAPPDATA;

private:
    std::vector<const OYOBDATA*> zoneItems() const;
};
using OYOSYSTEMPTR = std::shared_ptr<OYOSYSTEM>;

class OYOSYSTEMS {
public:
    // The systems of a definition file; without a path "OYOS.INI" of the profile directory.
    explicit OYOSYSTEMS(const std::string& definitionFile = {});
    // The systems of a definition file already opened (as the caller resolved it).
    explicit OYOSYSTEMS(app::OYINIFILE& ini);
    explicit OYOSYSTEMS(app::OYINIFILE&& ini) : OYOSYSTEMS(ini) {}

    OYOSYSTEMPTR GETOSYSTEMBYINDEX(int n) const;
    OYOSYSTEMPTR GETOSYSTEMBYOZ(std::string_view systemOz) const;
    int IHOWMANY() const { return static_cast<int>(_AOSYSTEMS.size()); }
    const std::vector<OYOSYSTEMPTR>& AOSYSTEMS() const { return _AOSYSTEMS; }

    // The value of a list-box entry is the system's section number as text
    // (empty for "<ohne>"); systemOfEntryValue turns it back into the system.
    bool OSYSTEMS2LB(gui::ListBox& listBox, int selection = 1, bool withNone = false, bool onlyPanels = false);
    bool OSYSTEMS2LB(gui::ComboBox& box, int selection = 1, bool withNone = false, bool onlyPanels = false);
    OYOSYSTEMPTR systemOfEntryValue(std::string_view value) const;
    static bool SETUPFILTERLV(gui::ListView& listView);
    // Rows carry the OYOSYSTEMPTR as value of column OBFILTER_OSYSTEM.
    bool OSYSTEMS2LV(gui::ListView& listView, int selection = 1);

    // The defaults-store key of a system's filter-mark count.
    static std::string filterMarkKey(const std::string& station, const OYOSYSTEM& system);

    std::int16_t _XSIRC = 0;
    std::vector<OYOSYSTEMPTR> _AOSYSTEMS;
};

}  // namespace tamo::classification
