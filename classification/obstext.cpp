/*
 * Moves item trees in and out of plain text. The list form is purely positional, so SAVE2STRING
 * and READFROMSTRING must agree on the field order. The exchange form is an INI file: EXPORTTREE
 * writes the origin of the tree and then numbered keys per item, starting with the top item.
 * IMPORTTREECHECKFILE compares that origin with the receiving tree, and IMPORTTREE re-bases the
 * items without looking at the origin again, so the check has to run first. Refusals leave their
 * text in the tree's _XCERRMSG.
 */
#include "classification/obstext.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/values/oyinifile.h"
#include "classification/classlinks.h"
#include "classification/oyobs.h"
#include "classification/textutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"

namespace tamo::classification {

namespace {

constexpr const char* kWrongSystem = "Falsches Ursprungs-Ordnungssystem -> Import abgebrochen.";
constexpr const char* kBadFile = "Die Austauschdatei ist fehlerhaft -> Import abgebrochen.";
constexpr const char* kOzTooLong =
    "Die Ordnungszahlen der Austauschdatei sind zu lang für die Tabelle -> Import abgebrochen.";
// Stands for a key the file does not hold (no value can contain it).
constexpr const char* kMissing = "\x01";

// Swaps character for character, so a CR LF pair becomes two blanks. A break left inside a field
// would shift the lines that READFROMSTRING counts in fours.
std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

// The empty text is refused explicitly because all_of is true for an empty range. The unsigned
// char parameter keeps umlaut bytes from reaching isdigit as negative numbers.
bool digitsOnly(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The table file's name without folder and extension, in upper case
// (a backslash from outside counts as a folder separator).
std::string tableName(const std::string& path) {
    std::string name = path;
    // The folder goes first, so that a dot in a folder name cannot be taken for the extension:
    // "data.v2/items.dbf" becomes "items.dbf", then "items", then "ITEMS".
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return common::upperAscii(name);
}

// The numeric value of a data text: its leading number, 0 without one.
std::string tagOf(const OYOB& item) {
    // A value that is not text is treated as empty text and so is exported as number 0.
    const std::string data = item._XUDATA.isText() ? item._XUDATA.text() : std::string();
    const char* p = data.c_str();
    while (*p == ' ') ++p;
    return app::OYINIFILE::numberText(num::leadingNumber(p));
}

// Width of the OZ field of an item table.
std::size_t ozFieldWidth() {
    for (const auto& f : data::layouts::itemTable())
        if (f.name == "OZ") return static_cast<std::size_t>(f.length);
    // With a width of 0 IMPORTTREE refuses any item as too long.
    return 0;
}

std::string systemOz(const OYOBS& tree) { return tree._XOOSYSTEM ? tree._XOOSYSTEM->_XCOZ : std::string(); }

}  // namespace

std::string SAVE2STRING(const OYOBS& tree) {
    std::string out;
    for (const auto& item : tree._XAOBLIST) {
        // This order is the file format: READFROMSTRING takes the four lines back by position.
        for (const std::string* field : {&item->_XCOZ, &item->_XCDESCR, &item->_XCSHORTCUT, &item->_XCMACRO}) {
            out += oneLine(*field);
            out += "\r\n";
        }
    }
    return out;
}

bool READFROMSTRING(OYOBS& tree, const std::string& text) {
    tree._XAOBLIST.clear();
    const std::vector<std::string> lines = cp::splitLines(text);
    const std::string sys = systemOz(tree);
    for (std::size_t i = 0; i + 4 <= lines.size(); i += 4) {
        tree._XAOBLIST.push_back(std::make_shared<OYOB>(tree._XOOSYSTEM, sys + lines[i], lines[i + 1], lines[i + 2],
                                                        lines[i + 3], false, Value("")));
    }
    return true;
}

bool EXPORTTREE(OYOBS& tree, const std::string& file, const std::string& topOz) {
    std::error_code ec;
    // Without the removal, a smaller export over a larger file could leave the higher numbered
    // keys of the old one behind. The error code variant does not throw when the file cannot be
    // removed.
    std::filesystem::remove(file, ec);
    app::OYINIFILE ini(file);
    ini.SETSTRINGVALUE("GENERAL", "DB", tableName(tree._XCTABLEFILE));
    ini.SETSTRINGVALUE("GENERAL", "OS", tree._XOOSYSTEM ? tree._XOOSYSTEM->_XCDESCR : std::string());
    ini.SETSTRINGVALUE("GENERAL", "OSOZ", systemOz(tree));
    const std::string top = common::trimSpaces(topOz);
    const OYOBPTR topItem = top.empty() ? nullptr : tree.SEEKOB(top);
    std::vector<OYOBPTR> items;
    if (topItem) {
        // The top item must become OZ1: the import requires the other OZs to begin with it, and
        // the check hands it out as the proposed target.
        items.push_back(topItem);
        for (const auto& child : tree.GETCHILDRENFAST(top))
            if (child != topItem) items.push_back(child);
    }
    ini.SETNUMVALUE("DATA", "HowMany", static_cast<double>(items.size()));
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        const auto& item = *items[k];
        ini.SETSTRINGVALUE("DATA", "OZ" + n, common::trimSpaces(item._XCOZ));
        ini.SETSTRINGVALUE("DATA", "DESCR" + n, oneLine(item._XCDESCR));
        ini.SETSTRINGVALUE("DATA", "SHORTCUT" + n, oneLine(item._XCSHORTCUT));
        ini.SETSTRINGVALUE("DATA", "MACRO" + n, oneLine(item._XCMACRO));
        ini.SETSTRINGVALUE("DATA", "TAG" + n, tagOf(item));
    }
    return true;
}

std::string IMPORTTREECHECKFILE(OYOBS& tree, const std::string& file) {
    app::OYINIFILE ini(file);
    // The marker keeps an absent key apart from an empty one. Otherwise a file without OSOZ would
    // match a tree whose system OZ is empty.
    const std::string db = ini.GETSTRINGVALUE("GENERAL", "DB", kMissing);
    const std::string osoz = ini.GETSTRINGVALUE("GENERAL", "OSOZ", kMissing);
    if (db == tableName(tree._XCTABLEFILE) && osoz == systemOz(tree)) return ini.GETSTRINGVALUE("DATA", "OZ1");
    tree._XCERRMSG = classificationLinks().translate(kWrongSystem);
    return {};
}

bool IMPORTTREE(OYOBS& tree, const std::string& file, const std::string& targetOz, bool withoutData) {
    app::OYINIFILE ini(file);
    const std::string target = common::trimSpaces(targetOz);
    const std::string sys = systemOz(tree);
    const auto* mask = tree._XOOSYSTEM ? tree._XOOSYSTEM->_XOOZMASK.get() : nullptr;
    auto refuse = [&] {
        tree._XCERRMSG = classificationLinks().translate(kBadFile);
        return false;
    };

    const std::string howManyText = common::trimSpaces(ini.GETSTRINGVALUE("DATA", "HowMany"));
    // Text without a number and negative counts both end as 0, which is a successful import of
    // nothing.
    const long howMany = std::max(0L, std::strtol(howManyText.c_str(), nullptr, 10));
    if (howMany == 0) return true;

    // Read and check every item before inserting any: an outside file must
    // not place items anywhere but below the target.
    struct Entry {
        OYOBPTR item;
        bool inserted = false;
    };
    std::vector<Entry> collected;
    std::string oz1;
    for (long k = 1; k <= howMany; ++k) {
        const std::string n = std::to_string(k);
        // A count larger than the stored items is refused here: with HowMany 5 and four items, OZ5
        // is missing.
        const std::string oz = common::trimSpaces(ini.GETSTRINGVALUE("DATA", "OZ" + n, kMissing));
        if (oz == kMissing) return refuse();
        if (k == 1)
            oz1 = oz;
        else if (oz.compare(0, oz1.size(), oz1) != 0)
            return refuse();
        // Cuts off as many characters as the target has and puts the target in their place. Target
        // "0202" turns "010103" into "020203". This fits a target as long as OZ1; an OZ no longer
        // than the target becomes the target itself.
        const std::string rest = oz.size() > target.size() ? oz.substr(target.size()) : std::string();
        const std::string newOz = target + rest;
        // A tree without a mask cannot judge any OZ, so it refuses the file as well.
        if (!digitsOnly(newOz) || !mask || mask->THISTITELSTUFIG(newOz) == 0) return refuse();
        // The item table keeps the full OZ (system OZ and item OZ) in its OZ
        // field: a longer one would be cut when written.
        if (sys.size() + newOz.size() > ozFieldWidth()) {
            tree._XCERRMSG = classificationLinks().translate(kOzTooLong);
            return false;
        }
        const std::string descr = ini.GETSTRINGVALUE("DATA", "DESCR" + n);
        const std::string shortcut = ini.GETSTRINGVALUE("DATA", "SHORTCUT" + n);
        const std::string macro = ini.GETSTRINGVALUE("DATA", "MACRO" + n);
        const std::string tag = ini.GETSTRINGVALUE("DATA", "TAG" + n);
        collected.push_back({std::make_shared<OYOB>(tree._XOOSYSTEM, sys + newOz, descr, shortcut, macro, false,
                                                    Value(withoutData ? std::string() : tag)),
                             false});
    }

    // Insert in file order; only the last insertion creates missing parents.
    for (std::size_t i = 0; i < collected.size(); ++i) {
        auto& e = collected[i];
        // Skips items the tree already has, including a second item of the file with the same new
        // OZ once the first is in. They keep inserted false and cause no view change.
        if (tree.THISOBEXISTS(e.item->_XCOZ)) continue;
        const bool last = i + 1 == collected.size();
        e.inserted = tree.INSERTOB(e.item, !last, false, 0, true);
    }
    // Collection order is the file's reverse order, so the default backward
    // walk of the view update shows the top item first.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it)
        if (it->inserted) tree._XAVIEWCHANGES.emplace_back(it->item, std::string());
    return true;
}

}  // namespace tamo::classification
