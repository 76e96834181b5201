// Rules of "CSSGEN.INI", the routing preferences of "RACEWAY.INI" and the
// numbering of generated parts.
#include <algorithm>
#include <cctype>
#include <map>

#include "app/tables/oopendbf.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "app/values/settingslinks.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// A trimmed piece of a number list that is a whole number.
bool settingsIsInteger(const std::string& text, int& value) {
    const std::string t = common::trimSpaces(text);
    std::size_t k = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    // At most nine digits keep std::stoi within a 32-bit int, so it cannot throw: "999999999"
    // passes, "1000000000" does not. On false, value stays as it was.
    if (k >= t.size() || t.size() - k > 9) return false;
    for (std::size_t i = k; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    value = std::stoi(t);
    return true;
}

}  // namespace

// ---- rules --------------------------------------------------------------------------------

int OXTRDBGENRULES::ruleCount() const {
    // The counts belong to one OYINIFILE object and are read again only when _XOINIFILE points to
    // another. The model counts go with them, since the same rule number names another section
    // there.
    if (countedFile_ != _XOINIFILE.get()) {
        countedFile_ = _XOINIFILE.get();
        models_.clear();
        rules_ = app::COUNTEDENTRIES(*_XOINIFILE, "RULES", "HOWMANY", [](int t) {
            return app::COUNTEDENTRY{"RULE" + std::to_string(t), {}};
        });
    }
    return rules_;
}

int OXTRDBGENRULES::modelCount(int rule) const {
    // Called for its side effect: it empties models_ when the file has been exchanged, which must
    // happen before the lookup.
    ruleCount();
    auto it = models_.find(rule);
    if (it == models_.end()) {
        const std::string s = "RULE" + std::to_string(rule);
        it = models_
                 .emplace(rule,
                          app::COUNTEDENTRIES(*_XOINIFILE, s, "MODELS",
                                              [&s](int m) {
                                                  return app::COUNTEDENTRY{s, "MODEL" + std::to_string(m) + "_ID"};
                                              }))
                 .first;
    }
    return it->second;
}

// While holding_ is set, answers are kept in held_ and a repeated question does not read the file
// again. The default is part of the key because it can itself be the answer, so callers with
// different defaults must not share an entry.
std::string OXTRDBGENRULES::GETRULEVALUE(const std::string& key, const std::string& def, int type, int model) const {
    if (!_XOINIFILE) return def;
    if (!holding_) return readRuleValue(key, def, type, model);
    auto asked = std::make_tuple(key, def, type, model);
    const auto it = held_.find(asked);
    if (it != held_.end()) return it->second;
    std::string value = readRuleValue(key, def, type, model);
    held_.emplace(std::move(asked), value);
    return value;
}

// Goes from the general to the particular: the "RULES" section, then a "RULEn" section whose TYPE
// matches, then that section's entry for the model. A model match ends the search at once; without
// one, the last section of the type counts.
std::string OXTRDBGENRULES::readRuleValue(const std::string& key, const std::string& def, int type, int model) const {
    app::OYINIFILE& ini = *_XOINIFILE;
    std::string value = ini.GETSTRINGVALUE("RULES", key, def);
    const int sections = ruleCount();
    for (int t = 1; t <= sections; ++t) {
        const std::string s = "RULE" + std::to_string(t);
        if (ini.GETINTVALUE(s, "TYPE", 0) != type) continue;
        // A matching section replaces the general value even when it lacks the key: with the key
        // set to 5 in "RULES" and absent here, the value becomes def, not 5.
        value = ini.GETSTRINGVALUE(s, key, def);
        const int models = modelCount(t);
        for (int m = 1; m <= models; ++m) {
            const std::string entry = "MODEL" + std::to_string(m);
            if (ini.GETINTVALUE(s, entry + "_ID", 0) == model)
                return ini.GETSTRINGVALUE(s, entry + "_" + common::trimSpaces(key), def);
        }
    }
    return value;
}

// ---- preferences --------------------------------------------------------------------------

OXTRPREFERENCES::OXTRPREFERENCES(const std::string& masterDataFolder) {
    if (!masterDataFolder.empty())
        _XOINIFILE = std::make_shared<app::OYINIFILE>(
            fs::join(fs::resolvePath(masterDataFolder), "RACEWAY.INI").string());
    GETDATA();
}

// Builds one row for each pairing of a numeric id with a preference of the section, so IDS "1,3"
// with two PREF entries gives four rows. Rows follow the order of the active list, and GETIDSTRING
// takes the first that fits, so a section named earlier wins.
bool OXTRPREFERENCES::GETDATA() {
    _XAPREFERENCES.clear();
    if (!_XOINIFILE) return true;
    const Value active = racewayDefaults().GETDEFAULT("RWPREF_ACTIVE", Value(std::string()));
    const std::string list = active.isNumber() ? num::str(active.number(), 10, 0) : active.textOr("");
    for (const std::string& piece : common::GETSTRWORDSDELIMITERALLOWEMPTY(list, ',')) {
        int p = 0;
        if (!settingsIsInteger(piece, p)) continue;
        const std::string s = "PREFERENCE_" + std::to_string(p);
        const auto ids = common::GETSTRWORDSDELIMITERALLOWEMPTY(_XOINIFILE->GETSTRINGVALUE(s, "IDS"), ',');
        const int howMany = app::COUNTEDENTRIES(*_XOINIFILE, s, "HOWMANY", [&s](int m) {
            return app::COUNTEDENTRY{s, "PREF" + std::to_string(m) + "_TAG"};
        });
        for (int m = 1; m <= howMany; ++m) {
            const std::string kind = _XOINIFILE->GETSTRINGVALUE(s, "PREF" + std::to_string(m) + "_TAG");
            const std::string value = _XOINIFILE->GETSTRINGVALUE(s, "PREF" + std::to_string(m) + "_VALUE");
            for (const std::string& id : ids) {
                int type = 0;
                if (settingsIsInteger(id, type)) _XAPREFERENCES.push_back({type, kind, value});
            }
        }
    }
    return true;
}

std::string OXTRPREFERENCES::BUILDSEARCHSTRING(const std::string& tag) {
    // "Bend_90" gives "BEND"; a tag without an underscore, or with one in front, comes back
    // unchanged, its case included.
    const auto at = tag.find('_');
    if (at == std::string::npos || at == 0) return tag;
    return common::upperAscii(tag.substr(0, at));
}

// The prefix only decides whether the tag is handled at all; the kind is the whole part before the
// underscore, so "Hinge2D_5" looks for "HINGE2D" rows. Row kinds are compared as stored, case
// included. Empty text means that no preference applies.
std::string OXTRPREFERENCES::GETIDSTRING(int type, const std::string& tag) const {
    const std::string upper = common::upperAscii(tag);
    std::string kind;
    for (const char* k : {"HINGE", "BEND", "CROSSOVER", "TEE", "STRAIGHT"})
        if (upper.rfind(k, 0) == 0) {
            kind = BUILDSEARCHSTRING(tag);
            break;
        }
    if (kind.empty()) return {};
    for (const Row& row : _XAPREFERENCES)
        if (row.type == type && row.kind == kind) return kind + "_" + row.value;
    return {};
}

// ---- numbering ----------------------------------------------------------------------------

std::string OXTRDBGEN::BUILDTYPESTRING(int number) { return common::LEAD0(number, 4); }
std::string OXTRDBGEN::BUILDMODELSTRING(int number) { return common::LEAD0(number, 4); }

// Type and model follow each other with four digits each: type 12 and model 3 give "00120003".
// Model 0 asks for the type's default.
std::string OXTRDBGEN::BUILDOZ(int type, int model) const {
    const std::string t = BUILDTYPESTRING(type);
    if (model != 0) return t + BUILDMODELSTRING(model);
    // The project's default product of the type, taken as written.
    return t + (_XOINIFILE ? _XOINIFILE->GETSTRINGVALUE("DEFAULTS", t, "0001") : std::string("0001"));
}

// Reads back a part of what BUILDOZ joins: from "00120003", position 0 gives 12 and position 4
// gives 3. A text too short gives 0, as does a number outside the limits, because converting a
// double that int cannot hold is undefined.
int OXTRDBGEN::ozPart(const std::string& oz, std::size_t from) {
    if (oz.size() <= from) return 0;
    const double v = num::val(common::trimSpaces(oz.substr(from, 4)));
    return v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0;
}

// Appends a three-digit running number to records that have none. The first pass finds the highest
// number for each eight-character key, the second continues from it: beside "00120003007", a plain
// "00120003" becomes "00120003008". Both passes move the table's record pointer, which ends at the
// top.
bool OXTRDBGEN::BUILDOZS() {
    if (!_XODBDEVICES) return true;
    app::OXDBSERVER& db = *_XODBDEVICES;
    std::map<std::string, int> highest;
    for (db.goTop(); !db.eof(); db.skip()) {
        const std::string z = common::rtrimSpaces(db.getString("OZ"));
        const std::string k = z.substr(0, std::min<std::size_t>(8, z.size()));
        int n = 0;
        if (z.size() > 8) n = static_cast<int>(num::val(common::trimSpaces(z.substr(8, 3))));
        auto it = highest.find(k);
        if (it == highest.end())
            highest.emplace(k, n);
        else if (n > it->second)
            it->second = n;
    }
    for (db.goTop(); !db.eof(); db.skip()) {
        const std::string z = common::rtrimSpaces(db.getString("OZ"));
        if (z.size() > 8) continue;
        // The first pass has entered this key, as a short OZ is its own key. The reference lets
        // the increment carry over to the next record of the same kind.
        int& n = highest[z];
        // Three digits hold 999 records of a kind; a further one keeps its
        // short OZ and is named in the debug output.
        if (n >= 999) {
            app::settingsLinks().debugOutput("BUILDOZS: no running number left for " + z + " (record " +
                                             std::to_string(db.recNo()) + ")");
            continue;
        }
        ++n;
        // A record that cannot be written ends the pass: the ones before it
        // keep their numbers, and the next pass goes on after the highest.
        if (!db.putString("OZ", z + common::LEAD0(n, 3)) || !db.commit()) {
            db.goTop();
            return false;
        }
    }
    db.goTop();
    return true;
}

std::string OXTRDBGEN::ARRAY2STRING(const std::vector<std::string>& list) {
    std::string text;
    for (const auto& e : list) text += common::trimSpaces(e) + ",";
    // Takes off the last comma. A lone "," stays, so a list with one blank element differs from an
    // empty list, which gives empty text.
    if (text.size() > 1) text.pop_back();
    return text;
}

}  // namespace tamo::raceways
