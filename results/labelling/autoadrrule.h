#pragma once
// Labelling rules: which library symbols of a cabling system get a label,
// how their numbers are counted and which macro builds the label text. The
// rules of all cabling systems stand in one settings file, "AUTOADR.INI"
// for addresses or "AUTOAOK.INI" for plant and location codes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/values/oyinifile.h"
#include "common/value.h"

namespace tamo::gui {
class ComboBox;
class ListBox;
class ListView;
}  // namespace tamo::gui
namespace tamo::symbols {
class OXSLSYMS;
}

namespace tamo::results {

class AUTOADRRULE : public tamo::Object {
public:
    AUTOADRRULE();
    std::string className() const override { return "AUTOADRRULE"; }

    // Reads rule `index` of the section; the symbol OZs are re-based on the
    // library `libraryOz` (its own OZ replaces as many leading characters).
    bool READRULEFROMINI(app::OYINIFILE& ini, const std::string& section, int index, const std::string& libraryOz);

    bool SYMDEFINED(std::string_view symbolOz) const;
    // 1-based; empty for a position outside the list.
    std::string GETSYMBYINDEX(int n) const;
    int IHOWMANYSYMS() const { return static_cast<int>(_ASYMS->size()); }
    const std::vector<std::string>& ASYMS() const { return *_ASYMS; }
    // The start value as numbering uses it: at least 1.
    long ISTARTVAL() const { return _XISTARTVAL < 1 ? 1 : _XISTARTVAL; }
    // Both trim the OZ. ADDSYM appends unless listed; DELSYM removes.
    bool ADDSYM(std::string_view symbolOz);
    bool DELSYM(std::string_view symbolOz);

    // The rules file's section of a cabling system.
    static std::string sectionOf(int system) { return "OSYSTEM" + std::to_string(system); }
    // "RULE<i>_" + name.
    static std::string key(int index, std::string_view name);

    std::int16_t _XSIRC = 0;
    std::int16_t _XSIINDEX = 0;
    std::string _XCDESCR;
    std::int16_t _SISYMS = 0;
    // Shared by a rule and its clone (CLONERULE).
    std::shared_ptr<std::vector<std::string>> _ASYMS;
    bool _XLDIST = false;
    std::int16_t _XSIMETHOD = 0;
    std::string _XCMACRO;
    bool _XLUNIQUE = false;
    std::string _XCOSYSTEMTAG;
    long _XISTARTVAL = 0;
    long _XIACTIVESTARTVAL = 0;
};
using AUTOADRRULEPTR = std::shared_ptr<AUTOADRRULE>;

// One rules file opened for editing by the labelling settings dialogs.
class AUTOADRCONF {
public:
    // Where the symbols of a rule are looked up: the symbol table of the
    // current library and that library's OZ.
    struct Library {
        symbols::OXSLSYMS* symbols = nullptr;
        std::string libraryOz;
    };
    // The document manager's library.
    static Library documentLibrary();
    // "AUTOADR.INI" or "AUTOAOK.INI" in the master-data directory.
    static std::string rulesFile(bool plantAndLocation);

    explicit AUTOADRCONF(bool plantAndLocation);
    AUTOADRCONF(bool plantAndLocation, Library library);

    app::OYINIFILE& OINI() { return ini_; }

    AUTOADRRULEPTR GETRULE(const std::string& section, int index);
    // Item texts are the descriptions, item values the rule numbers.
    bool RULES2LB(const std::string& section, gui::ListBox& listBox);
    bool RULEMETHODS2CB(gui::ComboBox& comboBox);
    bool SETUPSYMLV(gui::ListView& listView);
    bool SYMS2LV(const AUTOADRRULE& rule, gui::ListView& listView, const std::string& selectOz = {});

    // Writers; false when the file did not take every key.
    [[nodiscard]] bool SAVERULE(const AUTOADRRULE& rule);
    [[nodiscard]] bool ADDRULE(const AUTOADRRULE& rule, const std::string& section, int position);
    [[nodiscard]] bool DELETERULE(const AUTOADRRULE& rule);
    static void CLONERULE(const AUTOADRRULE& source, AUTOADRRULE& target);
    // Empties the cache; the symbol lists not yet written stay pending and
    // come back with their rules when these are read again, so that SAVEDATA
    // still writes them and only a dialog's Cancel drops them.
    void RESETRULES();
    [[nodiscard]] bool SAVEDATA();

    const std::vector<AUTOADRRULEPTR>& cachedRules() const { return rules_; }

    std::int16_t _XSIRC = 0;
    std::string _XCSUBSYSTEMDESCR;

private:
    // The cached rules of the section, by index.
    std::vector<AUTOADRRULEPTR> sectionRules(const std::string& section) const;
    [[nodiscard]] bool setCount(const std::string& section, int count);

    app::OYINIFILE ini_;
    Library library_;
    std::vector<AUTOADRRULEPTR> rules_;
    // Symbol lists of rules dropped from the cache, by section and index.
    std::map<std::pair<std::string, int>, std::vector<std::string>> pendingSyms_;
};

// The six method texts of the rule editor, untranslated, in value order.
const std::vector<std::string>& labellingMethodTexts();

}  // namespace tamo::results
