/*
 * Carries the print options of one job between its members and the defaults store, and reads the
 * fonts and tab stops of the chosen layout file. LOADOPTIONS fills the members, a dialog may
 * change them, and SAVEOPTIONS writes them back under the same keys. Both derive the list of
 * material codes from the print flags. GETTABLES opens the layout file named in the options, so it
 * belongs after them; GETFONT and GETTAB then answer from the lists it filled.
 */
#include "tender/print/lvp.h"

#include <cstdlib>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/value.h"
#include "platform/fs/fs.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

namespace {

// Logical options are stored as 1 or 0; any other number reads as true.
bool lvpStoredFlag(const Value& v, bool def) {
    if (v.isNumber()) return v.numberOr() != 0;
    if (v.isLogical()) return v.logicalOr(def);
    // An empty text counts as not stored and gives the default. Other text is judged by its
    // number, so "0" is false and "1" is true.
    if (v.isText()) return v.textOr().empty() ? def : num::leadingNumber(v.textOr()) != 0;
    return def;
}

// Numbers lose their decimals toward zero, 2.9 giving 2. Text is read as far as its leading digits
// go: "12a" gives 12, and text that starts with no number gives 0, not the default.
long lvpStoredNumber(const Value& v, long def) {
    if (v.isNumber()) return static_cast<long>(v.numberOr());
    if (v.isText() && !v.textOr().empty()) return std::strtol(v.textOr().c_str(), nullptr, 10);
    return def;
}

// Unlike in the two readers above, an empty text is a value of its own here: a title that was
// cleared and saved stays empty instead of returning to the default.
std::string lvpStoredText(const Value& v, const std::string& def) {
    if (v.isText()) return v.textOr();
    return def;
}

// The file an option names, or its fallback when no such file exists.
std::string lvpExistingOr(const std::string& file, const std::string& fallback) {
    return !file.empty() && common::FINDFILE(file) ? file : fallback;
}

}  // namespace

// The job keeps references and pointers to the tables and copies none of them, so they must
// outlive it. The mask is the one the title table holds. Owner and quantities may be null.
LVP::LVP(LVPOWNER* owner, KXPROJEKTANGABEN& pa, LVTITEL& titles, LV& positions, LVNACHL& discounts, MASSEN* quantities)
    : _XOLV(positions),
      _XOTITEL(titles),
      _XOPA(pa),
      _XOOZMASKE(titles.OOZMASKE()),
      _XONACHL(discounts),
      _XOMASSEN(quantities),
      _XOOWNER(owner) {}

// Word files are Office Open XML here: the template and the output keep
// their names with the OOXML extensions; the layout file keeps its own.
std::string LVP::defaultDotFile() { return app::masterDataFile("LV_ARIAL11.dotx"); }
std::string LVP::defaultOywFile() { return app::masterDataFile("ARIAL11.OYW"); }
std::string LVP::defaultOutFile() { return fs::join(app::currentProjectDirectory(), "LV.docx").string(); }

// Without a defaults store the members keep the values they had, and the code list is not rebuilt
// either.
void LVP::LOADOPTIONS() {
    app::OYSETUP* setup = app::appObject();
    if (!setup || !setup->_XODEFAULTS) return;
    app::OYDEFAULTS& d = *setup->_XODEFAULTS;
    // The default is passed on twice: to the store, and to the reader for a value that is neither
    // number, logical nor text.
    auto flag = [&d](const char* key, bool def) {
        return lvpStoredFlag(d.GETDEFAULT(key, Value(def ? 1.0 : 0.0)), def);
    };
    auto number = [&d](const char* key, long def) {
        return lvpStoredNumber(d.GETDEFAULT(key, Value(static_cast<double>(def))), def);
    };
    auto text = [&d](const char* key, const std::string& def) {
        return lvpStoredText(d.GETDEFAULT(key, Value(def)), def);
    };

    _XSIOPTIONLANG = static_cast<std::int16_t>(number("LVP_OPTION_LANG", KLANG));
    _XLOPTIONPREISE = flag("LVP_OPTION_PREISE", false);
    _XLOPTIONNACHL = flag("LVP_OPTION_NACHL", false);
    _XLOPTIONPRINTSTLB = flag("LVP_OPTION_PRINTSTLB", true);
    _XLOPTIONPRINTSTLBUSER = flag("LVP_OPTION_PRINTSTLBUSER", false);
    _XLOPTIONPRINTZVEH = flag("LVP_OPTION_PRINTZVEH", false);
    _XLOPTIONPRINTOXMAT = flag("LVP_OPTION_PRINTOXMAT", false);
    _XLOPTIONPRINTDBD = flag("LVP_OPTION_PRINTDBD", true);
    _XLOPTIONPRINTFREECODE = flag("LVP_OPTION_PRINTFREECODE", true);
    _XLOPTIONPOSDATAATEND = flag("LVP_OPTION_POSDATAATEND", false);
    _XLOPTIONFROMOZ = flag("LVP_OPTION_USEFROMOZ", false);
    _XCOPTIONFROMOZ = text("LVP_OPTION_FROMOZ", "");
    _XLOPTIONTOOZ = flag("LVP_OPTION_USETOOZ", false);
    _XCOPTIONTOOZ = text("LVP_OPTION_TOOZ", "");
    _XIOPTIONSTARTPAGE = static_cast<int>(number("LVP_OPTION_STARTPAGE", 1));
    _XCOPTIONTITLE = text("LVP_OPTION_TITLE", "");
    _XLOPTIONPRINTVR1 = flag("LVP_OPTION_PRINTVR1", true);
    _XLOPTIONPRINTVR2 = flag("LVP_OPTION_PRINTVR2", true);
    _XLOPTIONPRINTSUM = flag("LVP_OPTION_PRINTSUM", true);
    _XLOPTIONUST = flag("LVP_OPTION_UST", true);
    _XCOPTIONCOVERFILE = text("LVP_OPTION_COVERFILE", "");
    // The test for an existing file covers the output name too: a stored name is kept only while
    // that document exists, otherwise LV.docx in the current project directory takes its place.
    _XCOPTIONDOTFILE = lvpExistingOr(text("LVP_OPTION_DOTFILE", defaultDotFile()), defaultDotFile());
    _XCOPTIONOYWFILE = lvpExistingOr(text("LVP_OPTION_OYWFILE", defaultOywFile()), defaultOywFile());
    _XCOPTIONOUTFILE = lvpExistingOr(text("LVP_OPTION_OUTFILE", defaultOutFile()), defaultOutFile());
    SETMATCODES();
}

// Each key must be spelled as in LOADOPTIONS, or the option falls back to its default at the next
// load. The print date and the quantity choices are not stored.
void LVP::SAVEOPTIONS() {
    app::OYSETUP* setup = app::appObject();
    if (setup && setup->_XODEFAULTS) {
        app::OYDEFAULTS& d = *setup->_XODEFAULTS;
        auto flag = [&d](const char* key, bool on) { d.SETDEFAULT(key, Value(on ? 1.0 : 0.0)); };
        auto number = [&d](const char* key, long n) { d.SETDEFAULT(key, Value(static_cast<double>(n))); };
        auto text = [&d](const char* key, const std::string& t) { d.SETDEFAULT(key, Value(t)); };
        number("LVP_OPTION_LANG", _XSIOPTIONLANG);
        flag("LVP_OPTION_PREISE", _XLOPTIONPREISE);
        flag("LVP_OPTION_NACHL", _XLOPTIONNACHL);
        flag("LVP_OPTION_PRINTSTLB", _XLOPTIONPRINTSTLB);
        flag("LVP_OPTION_PRINTSTLBUSER", _XLOPTIONPRINTSTLBUSER);
        flag("LVP_OPTION_PRINTDBD", _XLOPTIONPRINTDBD);
        flag("LVP_OPTION_PRINTZVEH", _XLOPTIONPRINTZVEH);
        flag("LVP_OPTION_PRINTOXMAT", _XLOPTIONPRINTOXMAT);
        flag("LVP_OPTION_PRINTFREECODE", _XLOPTIONPRINTFREECODE);
        flag("LVP_OPTION_POSDATAATEND", _XLOPTIONPOSDATAATEND);
        flag("LVP_OPTION_USEFROMOZ", _XLOPTIONFROMOZ);
        text("LVP_OPTION_FROMOZ", _XCOPTIONFROMOZ);
        flag("LVP_OPTION_USETOOZ", _XLOPTIONTOOZ);
        text("LVP_OPTION_TOOZ", _XCOPTIONTOOZ);
        number("LVP_OPTION_STARTPAGE", _XIOPTIONSTARTPAGE);
        text("LVP_OPTION_TITLE", _XCOPTIONTITLE);
        flag("LVP_OPTION_PRINTVR1", _XLOPTIONPRINTVR1);
        flag("LVP_OPTION_PRINTVR2", _XLOPTIONPRINTVR2);
        flag("LVP_OPTION_PRINTSUM", _XLOPTIONPRINTSUM);
        flag("LVP_OPTION_UST", _XLOPTIONUST);
        text("LVP_OPTION_COVERFILE", _XCOPTIONCOVERFILE);
        text("LVP_OPTION_DOTFILE", _XCOPTIONDOTFILE);
        text("LVP_OPTION_OYWFILE", _XCOPTIONOYWFILE);
        text("LVP_OPTION_OUTFILE", _XCOPTIONOUTFILE);
    }
    // Stands outside the test for the store, so that changed flags reach the code list even when
    // nothing can be saved.
    SETMATCODES();
}

// The order of the tests is the order of the list, with 5 ahead of 3 and 4: all flags set give 1,
// 2, 5, 3, 4, and the initial flags of the class give 1, 5.
void LVP::SETMATCODES() {
    _XAMATCODES.clear();
    if (_XLOPTIONPRINTSTLB) _XAMATCODES.push_back(1);
    if (_XLOPTIONPRINTSTLBUSER) _XAMATCODES.push_back(2);
    if (_XLOPTIONPRINTDBD) _XAMATCODES.push_back(5);
    if (_XLOPTIONPRINTZVEH) _XAMATCODES.push_back(3);
    if (_XLOPTIONPRINTOXMAT) _XAMATCODES.push_back(4);
}

// Both lists are emptied first, so a second call replaces the tables instead of appending to them.
// Entries are numbered from 1 in the layout file; a count of 0 leaves the list empty, and every
// look-up then gives null.
void LVP::GETTABLES() {
    _XAFONTS.clear();
    _XATABS.clear();
    app::OYINIFILE ini(_XCOPTIONOYWFILE);
    const int fonts = ini.GETINTVALUE("Fonts", "HowMany", 0);
    for (int n = 1; n <= fonts; ++n) _XAFONTS.emplace_back(ini, n);
    const int tabs = ini.GETINTVALUE("Tabs", "HowMany", 0);
    for (int n = 1; n <= tabs; ++n) _XATABS.emplace_back(ini, n);
}

// Font 1 is element 0 of the list. The pointer leads into the vector, so it must not be kept
// across another GETTABLES.
const OYWPFONT* LVP::GETFONT(int n) const {
    return n >= 1 && n <= static_cast<int>(_XAFONTS.size()) ? &_XAFONTS[static_cast<std::size_t>(n - 1)] : nullptr;
}

const OYWPTAB* LVP::GETTAB(int n) const {
    return n >= 1 && n <= static_cast<int>(_XATABS.size()) ? &_XATABS[static_cast<std::size_t>(n - 1)] : nullptr;
}

void LVP::errMsg(const std::string& text) {
    if (_XOOWNER) _XOOWNER->ERRMSG(text);
}

}  // namespace tamo::tender
