/*
 * Loads the item systems from an INI file and answers lookups on them. The list reads how many
 * systems there are and builds each from its numbered section; a system in turn builds its mask,
 * its levels with their class ids, and its data and application pairs. Lookups that find nothing
 * return null or empty text, so callers have to check. Numbers in the file are bounded before they
 * are cast or used as counts.
 */
#include "classification/oyosystem.h"

#include <cmath>

#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/classlinks.h"
#include "classification/macros.h"
#include "common/numtext.h"
#include "common/strings.h"

#include <algorithm>

namespace tamo::classification {

namespace {
constexpr const char* kDefinitionIncomplete =
    "Die Definition der Ordnungssysteme ist unvollständig: die Liste endet vor dem fehlenden Eintrag.";

}  // namespace

// INIT runs in this body, after the base is complete: a virtual call made while the base is still
// under construction would not reach an override of this class.
OYOSYSTEMOZMASK::OYOSYSTEMOZMASK(std::string_view maskText) : OZMASKE(Deferred{}) { INIT(maskText); }

// Checks the levels from 1 to 10 and keeps either the full analysis or none of it. Level widths of
// 2, 2 and 3 give 3 levels, 4 parts and a title size of 7.
bool OYOSYSTEMOZMASK::ANALYZEOZMASKE() {
    analysed_ = Analysed{};
    for (const char* level : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}) {
        if (CHECKOZMASKEPART(level, 1)) continue;
        // A refused level leaves no levels to convert with.
        analysed_ = Analysed{};
        levelCount_ = partCount_ = titleSize_ = 0;
        return false;
    }
    levelCount_ = static_cast<std::int16_t>(analysed_.levels.size());
    partCount_ = static_cast<std::int16_t>(levelCount_ + 1);
    titleSize_ = 0;
    for (int w : analysed_.levels) titleSize_ = static_cast<std::int16_t>(titleSize_ + w);
    return true;
}

OYOSYSTEMLEVEL::OYOSYSTEMLEVEL(int level, const std::string& section, app::OYINIFILE& ini)
    : _XSILEVEL(static_cast<std::int16_t>(level)) {
    const std::string prefix = "LEVEL" + std::to_string(level);
    _XCDESCR = ini.GETSTRINGVALUE(section, prefix + "Descr");
    // Empty entries are dropped and the later ones move up, while an unusable id keeps its
    // position as 0. So "5,,7" gives 5 and 7, but "5,99999999999,7" gives 5, 0 and 7. This matters
    // because GETCLASSID selects by position.
    for (const auto& entry : common::GETSTRWORDSDELIMITER(ini.GETSTRINGVALUE(section, prefix + "ClassID"), ',')) {
        if (entry.empty()) continue;
        // An id an int cannot hold is no class id: it reads as 0, never cast.
        const double id = num::val(entry);
        _ACLASSID.push_back(std::isfinite(id) && std::fabs(id) <= 2147483647.0 ? static_cast<int>(id) : 0);
    }
    _XODEFMACROS = std::make_shared<OYOBDEFMACROS>(ini, section, level);
}

// Selects by the 1-based number of the first level's part, with the first id as fallback: for ids
// 5 and 7, part 2 gives 7, while part 3 or a blank gives 5. Without ids the result is 0.
int OYOSYSTEMLEVEL::GETCLASSID(std::string_view firstLevelPart) const {
    if (_ACLASSID.empty()) return 0;
    if (common::isEmptyText(firstLevelPart)) return _ACLASSID.front();
    // Compared as a number first: a part beyond any index is no index (never cast).
    const double n = num::val(firstLevelPart);
    // The negated form also sends a NaN to the fallback, as each comparison with it is false.
    if (!(n >= 1 && n < static_cast<double>(_ACLASSID.size()) + 1)) return _ACLASSID.front();
    return _ACLASSID[static_cast<std::size_t>(n) - 1];
}

OYOSYSTEM::OYOSYSTEM(int n, app::OYINIFILE& ini) : _XSIINDEX(static_cast<std::int16_t>(n)) {
    const std::string section = "OSYSTEM" + std::to_string(n);
    _XCOZ = ini.GETSTRINGVALUE(section, "OZ");
    if (_XCOZ.empty()) _XCOZ = common::LEAD0(n, 3);
    _XSILEVELS = static_cast<std::int16_t>(ini.GETINTVALUE(section, "Levels", 0));
    _XCOZMASK = ini.GETSTRINGVALUE(section, "OZMask");
    _XOOZMASK = std::make_shared<OYOSYSTEMOZMASK>(_XCOZMASK);
    // The error is reported, but the system is still built, so the systems after it keep their
    // numbers.
    if (!_XOOZMASK->_XCERRMSG.empty())
        app::MBOX(app::OYPARENTWINDOW(),
                  classificationLinks().translate(_XOOZMASK->_XCERRMSG) + "\r\n" + ini.CFILE() + ": [" + section +
                      "] OZMask",
                  classificationLinks().translate("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
    _XCDESCR = ini.GETSTRINGVALUE(section, "Descr");
    _XCUVOZ = ini.GETSTRINGVALUE(section, "UVOZ");
    _XCXLIMPOZ = ini.GETSTRINGVALUE(section, "XLIMPOZ");
    // This name goes into the change notices of the item tree; system 3 gets OBOZ3.
    _XCDBFIELD = "OBOZ" + std::to_string(n);
    for (int k = 1; k <= _XSILEVELS; ++k) _ALEVELS.push_back(std::make_shared<OYOSYSTEMLEVEL>(k, section, ini));
    // The first empty DATAOZ ends the list, so entries behind a gap in the numbering are not read.
    for (int i = 1;; ++i) {
        const std::string oz = ini.GETSTRINGVALUE(section, "DATAOZ" + std::to_string(i));
        if (oz.empty()) break;
        _ADATA.emplace_back(oz, ini.GETSTRINGVALUE(section, "DATADESCR" + std::to_string(i)));
    }
    // The count is a claim of the file: the pairs the file holds bound it.
    const int appCount = app::COUNTEDENTRIES(
        ini, section, "APPDATACOUNT",
        [&section](int i) {
            return app::COUNTEDENTRY{section, "APPDATA" + std::to_string(i) + "KEY"};
        },
        kDefinitionIncomplete);
    for (int i = 1; i <= appCount; ++i) {
        const std::string key = "APPDATA" + std::to_string(i);
        _AAPPDATA.emplace_back(ini.GETSTRINGVALUE(section, key + "KEY"), ini.GETSTRINGVALUE(section, key + "VAL"));
    }
}

// The pointer belongs to the system and is valid only as long as the system holds its levels.
const OYOSYSTEMLEVEL* OYOSYSTEM::GETLEVEL(int k) const { return levelPtr(k).get(); }

OYOSYSTEMLEVELPTR OYOSYSTEM::levelPtr(int k) const {
    if (k < 1 || k > static_cast<int>(_ALEVELS.size())) return nullptr;
    return _ALEVELS[static_cast<std::size_t>(k - 1)];
}

// The first pair with the key wins. An unknown key and an empty value give the same answer.
std::string OYOSYSTEM::GETAPPDATA(std::string_view key) const {
    for (const auto& pair : _AAPPDATA)
        if (pair._XCTAG == key) return pair._XCVAL;
    return {};
}

std::vector<int> OYOSYSTEM::ALEVELINTVALS() const {
    std::vector<int> levels;
    for (const auto& level : _ALEVELS) levels.push_back(level->_XSILEVEL);
    return levels;
}

// Collects the data entries whose OZ begins with ZONE_OZ and is longer, which leaves out the zone
// root itself. The pointers lead into _ADATA and become invalid if that list changes.
std::vector<const OYOBDATA*> OYOSYSTEM::zoneItems() const {
    std::vector<const OYOBDATA*> items;
    const std::string zone = GETAPPDATA("ZONE_OZ");
    if (zone.empty()) return items;
    for (const auto& data : _ADATA)
        if (data._XCOZ.size() > zone.size() && data._XCOZ.compare(0, zone.size(), zone) == 0) items.push_back(&data);
    return items;
}

std::vector<std::string> OYOSYSTEM::GETZONES() const {
    std::vector<std::string> texts;
    for (const auto* data : zoneItems()) texts.push_back(data->_XCDESCR);
    return texts;
}

// Comes from the same selection as GETZONES, so equal positions in both results belong to the same
// zone.
std::vector<std::string> OYOSYSTEM::GETZONEOZS() const {
    std::vector<std::string> ozs;
    for (const auto* data : zoneItems()) ozs.push_back(data->_XCOZ);
    return ozs;
}

OYOSYSTEMS::OYOSYSTEMS(const std::string& definitionFile) {
    std::string file = definitionFile;
    // Without a file name the one in the application's profile directory is taken, or one relative
    // to the working directory when there is no application object.
    if (file.empty()) {
        const auto* setup = app::appObject();
        file = setup ? setup->CPROF() + "/OYOS.INI" : std::string("OYOS.INI");
    }
    app::OYINIFILE ini(file);
    *this = OYOSYSTEMS(ini);
}

OYOSYSTEMS::OYOSYSTEMS(app::OYINIFILE& ini) {
    // The count is a claim of the file: the sections the file holds bound it.
    const int count = app::COUNTEDENTRIES(
        ini, "OSYSTEMDEF", "HowMany",
        [](int n) {
            return app::COUNTEDENTRY{"OSYSTEM" + std::to_string(n), {}};
        },
        kDefinitionIncomplete);
    // System n stands at offset n - 1 and carries n as its index; GETOSYSTEMBYINDEX relies on this
    // order.
    for (int n = 1; n <= count; ++n) _AOSYSTEMS.push_back(std::make_shared<OYOSYSTEM>(n, ini));
}

OYOSYSTEMPTR OYOSYSTEMS::GETOSYSTEMBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return _AOSYSTEMS[static_cast<std::size_t>(n - 1)];
}

OYOSYSTEMPTR OYOSYSTEMS::GETOSYSTEMBYOZ(std::string_view systemOz) const {
    for (const auto& system : _AOSYSTEMS)
        if (system->_XCOZ == systemOz) return system;
    return nullptr;
}

OYOSYSTEMPTR OYOSYSTEMS::systemOfEntryValue(std::string_view value) const {
    if (common::isEmptyText(value)) return nullptr;
    const double number = num::val(value);
    // Limits the number to the 16-bit range of a system's index before the cast, which would be
    // undefined for a value beyond int; a NaN fails here too. A fraction is cut off, so 2.7 finds
    // system 2.
    if (!(number >= -32768 && number <= 32767)) return nullptr;
    const int n = static_cast<int>(number);
    for (const auto& system : _AOSYSTEMS)
        if (system->_XSIINDEX == n) return system;
    return nullptr;
}

// The key contains the description and the OZ, so changing either in the definition leads to a
// different key and a mark stored under the old one is no longer found.
std::string OYOSYSTEMS::filterMarkKey(const std::string& station, const OYOSYSTEM& system) {
    return "OBFilter_" + station + "_" + system._XCDESCR + "_" + system._XCOZ + "_HowMany";
}

}  // namespace tamo::classification
