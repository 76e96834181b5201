#pragma once
// Two small readers of the master data's "RACEWAY.INI" beside the catalogue:
// the descriptions of raceway system types and fittings (the cable manager
// describes a cable's raceway segments with them) and the names of the
// routing preferences. Both read the master-data folder's file, also when the
// catalogue reads the local cache copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/rwpromptlink.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::gui {
class ListView;
}

namespace tamo::raceways {

class RWPROMPTSYSTEM {
public:
    std::int16_t _XSIRC = 0;
    int _XIID = 0;
    std::string _XCDESCR;
};

class RWPROMPTPART {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCDESCR;
};

class RWPROMPT final : public common::RacewayPrompts {
public:
    // The application's master-data folder.
    RWPROMPT();
    explicit RWPROMPT(const std::string& masterDataFolder);

    std::int16_t _XSIRC = 0;
    std::vector<RWPROMPTSYSTEM> _XAPROMPTSYSTEMS;
    std::vector<RWPROMPTPART> _XAPROMPTPARTS;

    std::string GETSYSTEMDESCRBYID(int id) const override;
    // A tag beginning "RED_" (a reducer extended by its widths) is looked up
    // by its first five characters, every other tag whole.
    std::string GETPARTDESCRBYTAG(const std::string& tag) const override;

private:
    void INIT(const std::string& masterDataFolder);
};

class RWPREFS {
public:
    RWPREFS();
    explicit RWPREFS(const std::string& masterDataFolder);
    ~RWPREFS();

    std::int16_t _XSIRC = 0;
    std::unique_ptr<app::OYINIFILE> _XOPREFINI;
    std::vector<std::string> _XAPREFDESCRS;  // description of preference n at n - 1

    // One column "Beschreibung"; an empty 1 x 16 small image list.
    void SETUPLV(gui::ListView& listView) const;
    // One row per preference, appended: state image 2 when its number is one
    // of the active numbers (decimal texts), else 1.
    void PREFS2LV(gui::ListView& listView, const std::vector<std::string>& active) const;

private:
    void INIT(const std::string& masterDataFolder);
};

}  // namespace tamo::raceways
