/*
 * Reads, edits and writes the labelling rules kept in a settings file, one numbered group of keys
 * per rule within a cabling system's section. GETRULE fills a cache that the list and edit methods
 * share, so a section's rules must be cached in full before ADDRULE or DELETERULE renumbers them.
 * Symbol lists changed in memory outlive RESETRULES as pending entries, which GETRULE hands back
 * to their rules and SAVEDATA writes out. The view methods fill the editor's controls from the
 * same rules.
 */
#include "results/labelling/autoadrrule.h"

#include <algorithm>

#include <QPixmap>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/findfile.h"
#include "common/resources.h"
#include "common/strings.h"
#include "objects/oxidocmanager.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsyms.h"

namespace tamo::results {

namespace {

constexpr const char* kSubsystem = "SUBSYSTEM";

// The stored OZ with its first characters replaced by the library's OZ.
std::string rebased(const std::string& stored, const std::string& libraryOz) {
    // With library OZ "AB", a stored "XY0107" becomes "AB0107", while a stored "X" or an empty
    // text becomes just "AB". Without a library OZ the text stays as stored.
    if (libraryOz.empty()) return stored;
    if (stored.size() <= libraryOz.size()) return libraryOz;
    return libraryOz + stored.substr(libraryOz.size());
}

}  // namespace

// The position of a text is the value stored in _XSIMETHOD and agrees with AUTOADR's KADR
// constants: 1 is KADRGLOBAL, 5 is KADRDWG. Reordering or inserting texts would change the meaning
// of rules already saved.
const std::vector<std::string>& labellingMethodTexts() {
    static const std::vector<std::string> texts = {
        "<ohne>",          "Eindeutig im System", "Eindeutig im letzten Zweig", "Eindeutig auf Linie",
        "Eindeutig in L1", "Eindeutig in DWG",
    };
    return texts;
}

// ---- one rule ----------------------------------------------------------------------------------

AUTOADRRULE::AUTOADRRULE() : _ASYMS(std::make_shared<std::vector<std::string>>()) {}

std::string AUTOADRRULE::key(int index, std::string_view name) {
    return "RULE" + std::to_string(index) + "_" + std::string(name);
}

bool AUTOADRRULE::READRULEFROMINI(app::OYINIFILE& ini, const std::string& section, int index,
                                  const std::string& libraryOz) {
    _XSIINDEX = static_cast<std::int16_t>(index);
    _XCOSYSTEMTAG = section;
    // Names compare without regard to case, so files written in upper case read alike.
    _XCDESCR = ini.GETSTRINGVALUE(section, key(index, "Descr"));
    _XSIMETHOD = static_cast<std::int16_t>(ini.GETINTVALUE(section, key(index, "Method"), 0));
    _XCMACRO = ini.GETSTRINGVALUE(section, key(index, "Macro"));
    // A missing key gives 1. A stored 0 or negative value is kept in the field as read; ISTARTVAL
    // raises it to 1 for its users.
    _XISTARTVAL = ini.GETINTVALUE(section, key(index, "StartVal"), 1);
    _XLDIST = ini.GETBOOLVALUE(section, key(index, "Dist"), false);
    _XLUNIQUE = ini.GETBOOLVALUE(section, key(index, "Unique"), false);
    const int count = ini.GETINTVALUE(section, key(index, "Syms"), 0);
    // The clamp keeps the count within 16 bits and turns a negative count into an empty list. The
    // field holds the count as read; ADDSYM and DELSYM leave it alone, so the writers take
    // IHOWMANYSYMS instead.
    _SISYMS = static_cast<std::int16_t>(std::clamp(count, 0, 32767));
    // A new list instead of clearing the old one, because a clone may share the old one and would
    // lose its symbols.
    _ASYMS = std::make_shared<std::vector<std::string>>();
    for (int j = 1; j <= _SISYMS; ++j) {
        const std::string stored = common::trimSpaces(
            ini.GETSTRINGVALUE(section, key(index, "Sym" + std::to_string(j))));
        _ASYMS->push_back(rebased(stored, libraryOz));
    }
    return true;
}

// Compares exactly, without trimming. The lists hold trimmed OZs, so a caller with a padded OZ has
// to trim it first, as ADDSYM does.
bool AUTOADRRULE::SYMDEFINED(std::string_view symbolOz) const {
    return std::find(_ASYMS->begin(), _ASYMS->end(), symbolOz) != _ASYMS->end();
}

std::string AUTOADRRULE::GETSYMBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANYSYMS()) return {};
    return (*_ASYMS)[static_cast<std::size_t>(n - 1)];
}

bool AUTOADRRULE::ADDSYM(std::string_view symbolOz) {
    const std::string oz = common::trimSpaces(symbolOz);
    if (SYMDEFINED(oz)) return false;
    _ASYMS->push_back(oz);
    return true;
}

bool AUTOADRRULE::DELSYM(std::string_view symbolOz) {
    const std::string oz = common::trimSpaces(symbolOz);
    auto it = std::find(_ASYMS->begin(), _ASYMS->end(), oz);
    if (it == _ASYMS->end()) return false;
    _ASYMS->erase(it);
    return true;
}

// ---- the rules file ----------------------------------------------------------------------------

AUTOADRCONF::Library AUTOADRCONF::documentLibrary() {
    // Without a symbol library the table stays nullptr, and without a document manager the OZ
    // stays empty, so rules then keep their symbols as stored.
    Library lib;
    if (auto* sl = symbols::documentLibrary()) lib.symbols = sl->_XOSYMS.get();
    if (auto* dm = objects::docManager()) lib.libraryOz = dm->GETCURRENTSYMLIBOZ();
    return lib;
}

std::string AUTOADRCONF::rulesFile(bool plantAndLocation) {
    const app::OYSETUP* setup = app::appObject();
    return fs::join(setup ? setup->CSOFT2() : std::string(), plantAndLocation ? "AUTOAOK.INI" : "AUTOADR.INI").string();
}

AUTOADRCONF::AUTOADRCONF(bool plantAndLocation) : AUTOADRCONF(plantAndLocation, documentLibrary()) {}

AUTOADRCONF::AUTOADRCONF(bool plantAndLocation, Library library)
    : ini_(rulesFile(plantAndLocation)), library_(std::move(library)) {
    // The file's own description as it stands; the built-in one in the
    // edition's language.
    _XCSUBSYSTEMDESCR = ini_.GETSTRINGVALUE(kSubsystem, "Descr",
                                            app::_T(plantAndLocation ? "Anlagen- und Ortskennzeichnung" : "Adressen"));
}

// Answers the cached object when there is one, so edits made through one pointer are seen by the
// others. An index absent from the file still gives a rule, filled with the default values.
AUTOADRRULEPTR AUTOADRCONF::GETRULE(const std::string& section, int index) {
    for (const auto& rule : rules_)
        if (rule->_XCOSYSTEMTAG == section && rule->_XSIINDEX == index) return rule;
    auto rule = std::make_shared<AUTOADRRULE>();
    rule->READRULEFROMINI(ini_, section, index, library_.libraryOz);
    // A pending list replaces the one just read from the file, since it holds the unsaved edits.
    // It is then removed, because from here on the cached rule carries it.
    if (auto it = pendingSyms_.find({common::trimSpaces(section), index}); it != pendingSyms_.end()) {
        *rule->_ASYMS = it->second;
        pendingSyms_.erase(it);
    }
    rules_.push_back(rule);
    return rule;
}

bool AUTOADRCONF::RULES2LB(const std::string& section, gui::ListBox& listBox) {
    listBox.clear();
    // Reading every rule from 1 to the count also brings the whole section into the cache, which
    // ADDRULE and DELETERULE build on.
    const int count = ini_.GETINTVALUE(section, "Rules", 0);
    for (int i = 1; i <= count; ++i) listBox.addItem(GETRULE(section, i)->_XCDESCR, std::to_string(i));
    return true;
}

bool AUTOADRCONF::RULEMETHODS2CB(gui::ComboBox& comboBox) {
    comboBox.clear();
    const auto& texts = labellingMethodTexts();
    // The item value is the untranslated position, so the saved method does not depend on the
    // language. Row 1 carries value 0, "<ohne>".
    for (std::size_t i = 0; i < texts.size(); ++i) comboBox.addItem(app::_T(texts[i]), std::to_string(i));
    comboBox.setCurrentItemNo(1);
    return true;
}

bool AUTOADRCONF::SETUPSYMLV(gui::ListView& listView) {
    if (library_.symbols) return library_.symbols->SETUPLV(listView, 10);
    return false;
}

bool AUTOADRCONF::SYMS2LV(const AUTOADRRULE& rule, gui::ListView& listView, const std::string& selectOz) {
    listView.deleteAll();
    const symbols::OZMASKPTR mask = library_.symbols ? library_.symbols->OOZMASK() : nullptr;
    std::vector<symbols::OXSLSYMPTR> found;
    std::vector<std::string> pictures;
    for (const auto& oz : rule.ASYMS()) {
        symbols::OXSLSYMPTR symbol = library_.symbols ? library_.symbols->GETSYM(oz) : nullptr;
        // A symbol the library does not know still gets a row, built from its OZ alone, so it can
        // be seen and removed from the rule.
        if (!symbol) symbol = std::make_shared<symbols::OXSLSYM>(oz, mask);
        const std::string bitmap = symbol->CBMP40FILE();
        if (!bitmap.empty() && common::FINDFILE(bitmap)) {
            pictures.push_back(bitmap);
            // The placeholder bitmap is added to the image list first, so the first picture found
            // gets 2, the second 3. The order of `pictures` must match the order of the addFile
            // calls below.
            symbol->_XSIIMAGEINDEX = static_cast<std::int16_t>(pictures.size() + 1);
        } else {
            symbol->_XSIIMAGEINDEX = 0;
        }
        found.push_back(symbol);
    }
    // Sorting comes after the image numbers are set, as each symbol carries its own number along.
    // Row numbers can only be given afterwards.
    std::stable_sort(found.begin(), found.end(),
                     [](const symbols::OXSLSYMPTR& a, const symbols::OXSLSYMPTR& b) { return a->_XCOZ < b->_XCOZ; });
    int select = 1;
    const std::string wanted = common::trimSpaces(selectOz);
    for (std::size_t i = 0; i < found.size(); ++i) {
        found[i]->_XSIITEMINDEX = static_cast<std::int16_t>(i + 1);
        if (!wanted.empty() && common::trimSpaces(found[i]->_XCOZ) == wanted) select = static_cast<int>(i) + 1;
    }
    for (const auto& symbol : found) listView.addItem(symbol->BUILDLVITEM());
    auto images = std::make_shared<gui::ImageList>(40, 40);
    images->add(common::BMPOXSLNOSLD().pixmap());
    for (const auto& file : pictures) images->addFile(file);
    // The view receives a bare pointer below, so the shared list is stored with the view's kept
    // lists to stay alive after this method returns.
    gui::keptImageLists(listView).images = images;
    listView.setSmallImageList(images.get());
    if (listView.itemCount() > 0) listView.setCurrentItemNo(select);
    return true;
}

// Writes the whole rule under its own section and index in one call. The start value goes out
// through ISTARTVAL, so a 0 is saved as 1. Symbol keys left from a longer list stay in the file,
// but reading stops at the "Syms" count.
bool AUTOADRCONF::SAVERULE(const AUTOADRRULE& rule) {
    const std::string& section = rule._XCOSYSTEMTAG;
    const int i = rule._XSIINDEX;
    std::vector<profile::Entry> entries = {
        {section, AUTOADRRULE::key(i, "DESCR"), rule._XCDESCR},
        {section, AUTOADRRULE::key(i, "METHOD"), std::to_string(rule._XSIMETHOD)},
        {section, AUTOADRRULE::key(i, "STARTVAL"), std::to_string(rule.ISTARTVAL())},
        {section, AUTOADRRULE::key(i, "MACRO"), rule._XCMACRO},
        {section, AUTOADRRULE::key(i, "DIST"), rule._XLDIST ? "1" : "0"},
        {section, AUTOADRRULE::key(i, "UNIQUE"), rule._XLUNIQUE ? "1" : "0"},
        {section, AUTOADRRULE::key(i, "Syms"), std::to_string(rule.IHOWMANYSYMS())},
    };
    for (int j = 1; j <= rule.IHOWMANYSYMS(); ++j)
        entries.push_back(
            {section, AUTOADRRULE::key(i, "Sym" + std::to_string(j)), common::trimSpaces(rule.GETSYMBYINDEX(j))});
    return profile::writeStrings(ini_.CFILE(), entries);
}

// Sorts because the cache is in the order of reading, while the callers derive new rule numbers
// from the position in this list.
std::vector<AUTOADRRULEPTR> AUTOADRCONF::sectionRules(const std::string& section) const {
    const std::string wanted = common::trimSpaces(section);
    std::vector<AUTOADRRULEPTR> out;
    for (const auto& rule : rules_)
        if (common::trimSpaces(rule->_XCOSYSTEMTAG) == wanted) out.push_back(rule);
    std::stable_sort(out.begin(), out.end(),
                     [](const AUTOADRRULEPTR& a, const AUTOADRRULEPTR& b) { return a->_XSIINDEX < b->_XSIINDEX; });
    return out;
}

bool AUTOADRCONF::setCount(const std::string& section, int count) {
    return ini_.PUTDATA(section, "RULES", std::to_string(count));
}

// Makes room by writing each rule from `position` on one place higher: with three rules and
// position 2, rule 2 goes to 3, rule 3 to 4, and the count becomes 4. The new rule is written
// under its own _XSIINDEX, which the caller must have set to `position`.
bool AUTOADRCONF::ADDRULE(const AUTOADRRULE& rule, const std::string& section, int position) {
    // Only the file changes; the callers read the cache afresh afterwards.
    const auto present = sectionRules(section);
    bool ok = true;
    for (std::size_t k = 0; k < present.size(); ++k) {
        const int place = static_cast<int>(k) + 1;
        if (place < position) continue;
        // Works on a copy taken from memory, so overwriting the next rule's keys in the file loses
        // nothing. The copy still shares its symbol list, so unsaved symbol edits are written
        // along with it.
        AUTOADRRULE moved = *present[k];
        moved._XSIINDEX = static_cast<std::int16_t>(place + 1);
        ok = SAVERULE(moved) && ok;
    }
    AUTOADRRULE added = rule;
    added._XCOSYSTEMTAG = section;
    ok = SAVERULE(added) && ok;
    // The cached rules follow their new places, so that their pending
    // symbol lists stay with them.
    for (std::size_t k = 0; k < present.size(); ++k)
        if (static_cast<int>(k) + 1 >= position) present[k]->_XSIINDEX = static_cast<std::int16_t>(k + 2);
    return setCount(section, static_cast<int>(present.size()) + 1) && ok;
}

// Closes the gap by writing the remaining rules as 1, 2, 3 and so on: deleting rule 2 of 3 writes
// rule 3 under number 2 and sets the count to 2. Later steps run even after a failed write, and
// the answer is then false.
bool AUTOADRCONF::DELETERULE(const AUTOADRRULE& rule) {
    std::vector<AUTOADRRULEPTR> kept;
    for (const auto& r : sectionRules(rule._XCOSYSTEMTAG))
        if (r->_XSIINDEX != rule._XSIINDEX) kept.push_back(r);
    bool ok = true;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        AUTOADRRULE moved = *kept[k];
        moved._XSIINDEX = static_cast<std::int16_t>(k + 1);
        ok = SAVERULE(moved) && ok;
    }
    // Must come before the kept rules are renumbered. When rule 2 of 3 is deleted, the former rule
    // 3 becomes 2 and would otherwise match and be dropped too.
    std::erase_if(rules_, [&](const AUTOADRRULEPTR& r) {
        return common::trimSpaces(r->_XCOSYSTEMTAG) == common::trimSpaces(rule._XCOSYSTEMTAG) &&
               r->_XSIINDEX == rule._XSIINDEX;
    });
    for (std::size_t k = 0; k < kept.size(); ++k) kept[k]->_XSIINDEX = static_cast<std::int16_t>(k + 1);
    // The keys of the former last rule stay behind the count; nothing reads them.
    return setCount(rule._XCOSYSTEMTAG, static_cast<int>(kept.size())) && ok;
}

// The symbol list is shared, not copied: ADDSYM or DELSYM on either rule shows in both, while the
// other fields copied here can be edited separately.
void AUTOADRCONF::CLONERULE(const AUTOADRRULE& source, AUTOADRRULE& target) {
    target._XSIRC = source._XSIRC;
    target._XSIINDEX = source._XSIINDEX;
    target._XCDESCR = source._XCDESCR;
    target._SISYMS = source._SISYMS;
    target._XLDIST = source._XLDIST;
    target._XSIMETHOD = source._XSIMETHOD;
    target._XCMACRO = source._XCMACRO;
    target._XLUNIQUE = source._XLUNIQUE;
    target._XCOSYSTEMTAG = source._XCOSYSTEMTAG;
    target._ASYMS = source._ASYMS;
}

void AUTOADRCONF::RESETRULES() {
    // Copies the symbols themselves, so later changes to a dropped rule no longer reach the
    // pending list. Only symbols are kept; unsaved edits to other fields go with the cache.
    for (const auto& rule : rules_)
        pendingSyms_[{common::trimSpaces(rule->_XCOSYSTEMTAG), rule->_XSIINDEX}] = rule->ASYMS();
    rules_.clear();
}

// Writes symbol lists only; the other fields of a rule reach the file through SAVERULE. Lists of
// rules dropped from the cache are taken from the pending entries, the rest from the cached rules.
bool AUTOADRCONF::SAVEDATA() {
    std::vector<profile::Entry> entries;
    for (const auto& [where, syms] : pendingSyms_) {
        const auto& [section, i] = where;
        entries.push_back({section, AUTOADRRULE::key(i, "Syms"), std::to_string(syms.size())});
        for (std::size_t j = 0; j < syms.size(); ++j)
            entries.push_back(
                {section, AUTOADRRULE::key(i, "Sym" + std::to_string(j + 1)), common::trimSpaces(syms[j])});
    }
    for (const auto& rule : rules_) {
        const int i = rule->_XSIINDEX;
        entries.push_back({rule->_XCOSYSTEMTAG, AUTOADRRULE::key(i, "Syms"), std::to_string(rule->IHOWMANYSYMS())});
        for (int j = 1; j <= rule->IHOWMANYSYMS(); ++j)
            entries.push_back({rule->_XCOSYSTEMTAG, AUTOADRRULE::key(i, "Sym" + std::to_string(j)),
                               common::trimSpaces(rule->GETSYMBYINDEX(j))});
    }
    // With nothing cached and nothing pending there is nothing to write, which counts as success
    // and leaves the file untouched.
    if (entries.empty()) return true;
    return profile::writeStrings(ini_.CFILE(), entries);
}

}  // namespace tamo::results
