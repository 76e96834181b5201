/*
 * Reads descriptions from the master data's catalogue file into plain lists and answers lookups by
 * linear search. Both readers load in INIT, called from either constructor, and leave their lists
 * empty when there is no file name. The prompt reader drops its INI object after loading, while
 * the preference reader keeps it as a member. A lookup without a match returns an empty text, and
 * the first of several equal entries wins.
 */
#include "raceways/rwprompt.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/values/oyinifile.h"
#include "platform/gui/controls.h"
#include "raceways/rwcounts.h"
#include "raceways/rwdata.h"

namespace tamo::raceways {

namespace {
constexpr int kPrefCharWidth = 6;  // pixels of one character of the dialog font
}

RWPROMPT::RWPROMPT() { INIT(racewayMasterDataFolder()); }

RWPROMPT::RWPROMPT(const std::string& masterDataFolder) { INIT(masterDataFolder); }

void RWPROMPT::INIT(const std::string& masterDataFolder) {
    const std::string file = racewayMasterFile(masterDataFolder);
    if (file.empty()) return;
    app::OYINIFILE ini(file);
    // The lambda names the key that belongs to entry n, such as "S2_DESCR" for n = 2.
    const int systems = racewayCount(ini, "PROMPT_SYSTEMS", "HowMany", "PROMPT_SYSTEMS",
                                     [](int n) { return "S" + std::to_string(n) + "_DESCR"; });
    for (int n = 1; n <= systems; ++n) {
        const std::string s = "S" + std::to_string(n);
        RWPROMPTSYSTEM system;
        // The id is read from its own key and need not equal n; GETSYSTEMDESCRBYID compares this
        // id, not the position.
        system._XIID = ini.GETINTVALUE("PROMPT_SYSTEMS", s + "_ID");
        system._XCDESCR = ini.GETSTRINGVALUE("PROMPT_SYSTEMS", s + "_DESCR");
        _XAPROMPTSYSTEMS.push_back(std::move(system));
    }
    const int parts = racewayCount(ini, "FITTINGS", "HowMany", "FITTINGS",
                                   [](int n) { return "F" + std::to_string(n) + "_TAG"; });
    for (int n = 1; n <= parts; ++n) {
        const std::string f = "F" + std::to_string(n);
        RWPROMPTPART part;
        part._XCTAG = ini.GETSTRINGVALUE("FITTINGS", f + "_TAG");
        part._XCDESCR = ini.GETSTRINGVALUE("FITTINGS", f + "_DESCR");
        _XAPROMPTPARTS.push_back(std::move(part));
    }
}

std::string RWPROMPT::GETSYSTEMDESCRBYID(int id) const {
    for (const auto& system : _XAPROMPTSYSTEMS)
        if (system._XIID == id) return system._XCDESCR;
    return {};
}

std::string RWPROMPT::GETPARTDESCRBYTAG(const std::string& tag) const {
    // With "RED_A_300_200" the key is "RED_A". A tag shorter than four characters simply compares
    // unequal and is searched whole.
    const std::string key = tag.compare(0, 4, "RED_") == 0 ? tag.substr(0, 5) : tag;
    for (const auto& part : _XAPROMPTPARTS)
        if (part._XCTAG == key) return part._XCDESCR;
    return {};
}

RWPREFS::RWPREFS() { INIT(racewayMasterDataFolder()); }

RWPREFS::RWPREFS(const std::string& masterDataFolder) { INIT(masterDataFolder); }

// Defined here because the header only forward-declares OYINIFILE, and the unique_ptr needs the
// complete type to delete it.
RWPREFS::~RWPREFS() = default;

void RWPREFS::INIT(const std::string& masterDataFolder) {
    const std::string file = racewayMasterFile(masterDataFolder);
    if (file.empty()) return;
    _XOPREFINI = std::make_unique<app::OYINIFILE>(file);
    const int n = racewaySectionCount(*_XOPREFINI, "PREFERENCES", "HOWMANY",
                                      [](int i) { return "PREFERENCE_" + std::to_string(i); });
    // One entry is pushed for each number, whatever text was read, so preference n stays at index
    // n - 1 and PREFS2LV can derive the number from the position.
    for (int i = 1; i <= n; ++i)
        _XAPREFDESCRS.push_back(_XOPREFINI->GETSTRINGVALUE("PREFERENCE_" + std::to_string(i), "DESCR"));
}

void RWPREFS::SETUPLV(gui::ListView& listView) const {
    // 50 characters of 6 pixels give a column 300 pixels wide. The column key must equal the one
    // PREFS2LV stores its texts under.
    listView.addColumn({"RWPREF_DESCR", app::_T("Beschreibung", "LISTVIEW_COLUMN"), 50 * kPrefCharWidth, 0});
    // The list view does not own its image lists; the kept set lives as long as its window.
    auto images = std::make_shared<gui::ImageList>(1, 16);
    gui::keptImageLists(listView).images = images;
    listView.setSmallImageList(images.get());
}

void RWPREFS::PREFS2LV(gui::ListView& listView, const std::vector<std::string>& active) const {
    for (std::size_t n = 1; n <= _XAPREFDESCRS.size(); ++n) {
        gui::ListViewItem item;
        item.texts["RWPREF_DESCR"] = _XAPREFDESCRS[n - 1];
        // Numbers are compared as text, so "3" marks the third row but "03" does not. With three
        // preferences and "1" and "3" active, the state images are 2, 1, 2.
        const bool on = std::find(active.begin(), active.end(), std::to_string(n)) != active.end();
        item.stateImage = on ? 2 : 1;
        listView.addItem(item);
    }
}

}  // namespace tamo::raceways
