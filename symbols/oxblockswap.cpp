/*
 * Keeps the block swap rules and moves them between the rule file, memory and the list on screen.
 * Reading fills each rule from numbered keys and then derives its scale, rotation and replacement
 * symbol; saving writes the entered values back under the same keys. The list rows hold shared
 * pointers to the rules themselves, so a rule found through a row is the one that is saved. The
 * derived values are not refreshed by saving or listing, so CALC has to run after a rule's inputs
 * change.
 */
#include "symbols/oxblockswap.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/ui/oxlv.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsyms.h"
#include "symbols/symutil.h"

namespace tamo::symbols {

namespace {

constexpr const char* kSwapSection = "SWAPS";
constexpr const char* kSwapIndexColumn = "BLOCKSWAP_INDEX";
// Column widths are given in characters of the list font.
constexpr int kBlockSwapCharWidth = 8;

// Rule 3 with the suffix "Find" gives "SWAP_3Find"; there is no separator before the suffix.
std::string swapKey(int n, const char* suffix) { return "SWAP_" + std::to_string(n) + suffix; }

// Numbers go into the rule file as the shortest text with "." that reads
// back the same value, whatever the program's separators.
std::string swapFileNumber(double value) { return num::shortestText(value); }

// For display only, and rounded; the file gets swapFileNumber so that no digits are lost.
std::string swapListNumber(double value) { return common::trimSpaces(num::toText(value, 5)); }

std::string replacementText(const OXBLOCKSWAP& rule) {
    if (!rule._XOREPLACESYM) return "./.";
    const OXSLSYM& s = *rule._XOREPLACESYM;
    return s._XCDWG + " | " + s._XCDESCR + " | " + s._XCOZ;
}

}  // namespace

// A rule without a search name or a replacement gets factor and angle 0. Otherwise a replacement
// factor of 2 stays 2 and one of -1 becomes 0, while rotations of 30 and 45 add up to 75.
OXBLOCKSWAP& OXBLOCKSWAP::CALC() {
    if (common::trimSpaces(_XCFIND).empty() || common::trimSpaces(_XCREPLACE).empty()) {
        _XFFACTOR = 0;
        _XFDELTAANGLE = 0;
    } else {
        _XFFACTOR = _XFREPLACEFACTOR > 0 ? _XFREPLACEFACTOR : 0;
        _XFDELTAANGLE = _XFFINDROTATION + _XFREPLACEROTATION;
    }
    // Cleared first, so that a symbol found earlier does not outlive a changed number or a library
    // that is no longer there.
    _XOREPLACESYM = nullptr;
    OXSL* library = documentLibrary();
    if (library && library->_XOSYMS && !common::trimSpaces(_XCREPLACE).empty())
        _XOREPLACESYM = library->_XOSYMS->GETSYM(_XCREPLACE);
    return *this;
}

OXBLOCKSWAPPTR OXBLOCKSWAPS::APPENDSWAP() {
    auto rule = std::make_shared<OXBLOCKSWAP>();
    _XASWAPS.push_back(rule);
    // Taken after the push, so the first rule gets 1, not 0.
    rule->_XIINDEX = static_cast<int>(_XASWAPS.size());
    return rule;
}

void OXBLOCKSWAPS::READFROMFILE(const std::string& path) {
    INIT();
    // The bytes serve two ends: they show that the file can be read, and their line breaks limit
    // the number of rules below.
    const auto bytes = fs::readFile(path);
    if (!bytes) return;
    // Keys compare without regard to case: "ReplacelayerColor" as written
    // is read as "ReplaceLayerColor".
    std::map<std::string, std::string> values;
    // If two keys differ only in case, emplace keeps the one that comes first.
    for (auto& [key, value] : profile::section(path, kSwapSection)) values.emplace(fs::foldCase(key), value);
    const auto text = [&values](int n, const char* suffix) {
        auto it = values.find(fs::foldCase(swapKey(n, suffix)));
        return it == values.end() ? std::string() : it->second;
    };
    const auto number = [&text](int n, const char* suffix) { return num::val(text(n, suffix)); };

    const int stated = profile::getInt(path, kSwapSection, "HowMany", 0);
    // A count beyond the rules present gives empty rules for the missing
    // ones, but never more rules than the file has lines: a damaged count
    // would otherwise allocate without end.
    const long lines = static_cast<long>(std::count(bytes->begin(), bytes->end(), '\n')) + 1;
    // With 12 line breaks the limit is 13: a stated count of 500 gives 13 rules, a count of 5
    // gives 5 and one of -2 gives none.
    const int count = static_cast<int>(std::min<long>(std::max(stated, 0), lines));
    _XASWAPS.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        auto rule = std::make_shared<OXBLOCKSWAP>();
        rule->_XIINDEX = n;
        rule->_XCFIND = text(n, "Find");
        rule->_XCREPLACE = text(n, "Replace");
        rule->_XCREPLACELAYER = text(n, "ReplaceLayer");
        rule->_XCREPLACELAYERCOLOR = text(n, "ReplaceLayerColor");
        rule->_XFFINDFACTOR = number(n, "FindFactor");
        rule->_XFFINDROTATION = number(n, "FindRotation");
        rule->_XFREPLACEFACTOR = number(n, "ReplaceFactor");
        rule->_XFREPLACEROTATION = number(n, "ReplaceRotation");
        rule->_XFOFFSETANGLE = number(n, "OffsetAngle");
        rule->_XFOFFSETDISTANCE = number(n, "OffsetDistance");
        // Must follow the assignments above, since it works from the names, factor and rotations
        // just read.
        rule->CALC();
        _XASWAPS.push_back(std::move(rule));
    }
}

bool OXBLOCKSWAPS::SAVE2FILE(const std::string& path) const {
    std::vector<profile::Entry> entries;
    entries.push_back({kSwapSection, "HowMany", std::to_string(_XASWAPS.size())});
    // Keys are numbered by position in the list, not by _XIINDEX, so they run from 1 to HowMany
    // without gaps even after rules were moved or removed.
    int n = 0;
    for (const auto& rule : _XASWAPS) {
        ++n;
        const auto put = [&](const char* suffix, std::string value) {
            entries.push_back({kSwapSection, swapKey(n, suffix), std::move(value)});
        };
        put("Find", common::trimSpaces(rule->_XCFIND).empty() ? "-" : rule->_XCFIND);
        put("FindFactor", swapFileNumber(rule->_XFFINDFACTOR));
        put("FindRotation", swapFileNumber(rule->_XFFINDROTATION));
        put("Replace", rule->_XCREPLACE);
        // Written from the symbol last looked up. READFROMFILE does not read this key back; it
        // finds the symbol again by "Replace".
        put("ReplaceBlock", rule->_XOREPLACESYM ? rule->_XOREPLACESYM->CDWGNAME() : "-");
        put("ReplaceFactor", swapFileNumber(rule->_XFREPLACEFACTOR));
        put("ReplaceRotation", swapFileNumber(rule->_XFREPLACEROTATION));
        put("ReplaceLayer", rule->_XCREPLACELAYER);
        put("ReplacelayerColor", rule->_XCREPLACELAYERCOLOR);
        put("OffsetAngle", swapFileNumber(rule->_XFOFFSETANGLE));
        put("OffsetDistance", swapFileNumber(rule->_XFOFFSETDISTANCE));
    }
    return util::replaceIniFile(path, entries);
}

void OXBLOCKSWAPS::SETUPLV(gui::ListView& listView) const {
    const gui::ListViewColumn columns[] = {
        {kSwapIndexColumn, "Nr", 4 * kBlockSwapCharWidth, 0},
        {"BLOCKSWAP_FIND", "Suchen", 12 * kBlockSwapCharWidth, 0},
        {"BLOCKSWAP_REPLACE", "Ersetzen", 30 * kBlockSwapCharWidth, 0},
        {"BLOCKSWAP_FACTOR", "Skalierung", 8 * kBlockSwapCharWidth, 1},
        {"BLOCKSWAP_DELTAANGLE", "Rotation", 8 * kBlockSwapCharWidth, 1},
        {"BLOCKSWAP_OFFSETANGLE", "Versatz [°]", 8 * kBlockSwapCharWidth, 1},
        {"BLOCKSWAP_OFFSETDISTANCE", "Versatz [ZE]", 8 * kBlockSwapCharWidth, 1},
    };
    for (const auto& c : columns) app::addListColumn(listView, c);
    // An empty small-image list of 1 x 16 pixels: rows of icon height.
    gui::setIconRowHeight(listView);
}

void OXBLOCKSWAPS::SWAPS2LV(gui::ListView& listView, int row) const {
    listView.deleteAll();
    int n = 0;
    for (const auto& rule : _XASWAPS) {
        // The method is const, yet it changes the rules through their shared pointers: after it,
        // index and row number agree.
        rule->_XIINDEX = ++n;
        gui::ListViewItem item;
        // The row shares ownership of its rule, which ruleOfRow hands out again.
        item.values[kSwapIndexColumn] = rule;
        item.texts[kSwapIndexColumn] = std::to_string(n);
        item.texts["BLOCKSWAP_FIND"] = rule->_XCFIND;
        item.texts["BLOCKSWAP_REPLACE"] = replacementText(*rule);
        item.texts["BLOCKSWAP_FACTOR"] = swapListNumber(rule->_XFFACTOR);
        item.texts["BLOCKSWAP_DELTAANGLE"] = swapListNumber(rule->_XFDELTAANGLE);
        item.texts["BLOCKSWAP_OFFSETANGLE"] = swapListNumber(rule->_XFOFFSETANGLE);
        item.texts["BLOCKSWAP_OFFSETDISTANCE"] = swapListNumber(rule->_XFOFFSETDISTANCE);
        listView.addItem(item);
    }
    // On an empty list -1 becomes 0, and the range test below then selects nothing.
    if (row < 0) row = listView.itemCount();
    app::DESELECTLVITEMS(listView);
    if (row >= 1 && row <= listView.itemCount()) app::SELECTLVITEM(row, listView);
}

OXBLOCKSWAPPTR OXBLOCKSWAPS::ruleOfRow(const gui::ListView& listView, int row) {
    const gui::ListViewItem* item = listView.itemRef(row);
    const std::any* value = item ? item->columnValue(kSwapIndexColumn) : nullptr;
    if (!value) return nullptr;
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // callers get null for such a row as for a missing one.
    const auto* rule = std::any_cast<OXBLOCKSWAPPTR>(value);
    return rule ? *rule : nullptr;
}

}  // namespace tamo::symbols
