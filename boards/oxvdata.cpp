/*
 * Keeps one table record of geometry, pole, conductor and text code data for each schematic symbol
 * of a library. A symbol's file path is first reduced to a name relative to the library folder,
 * and library plus upper-case name form the key. The lookups, stores and deletions go through
 * SEEKSYMBOL, which leaves the table standing on the record found or, unless told only to look, on
 * a newly added one. INIT must have opened the table before; otherwise these methods return false
 * or null.
 */
#include "boards/oxvdata.h"

#include <cmath>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "app/values/settingslinks.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::boards {

namespace {

// Upper case of ASCII letters and the German umlauts.
std::string vdUpper(const std::string& s) {
    // Umlauts are two bytes in UTF-8, the first being 0xC3. Only the second changes: "ä" is C3 A4
    // and becomes C3 84, "Ä". The length stays the same, and other characters beyond ASCII are
    // left alone.
    std::string out = s;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 32);
        else if (c == 0xC3 && i + 1 < out.size()) {
            const auto n = static_cast<unsigned char>(out[i + 1]);
            if (n == 0xA4 || n == 0xB6 || n == 0xBC) out[i + 1] = static_cast<char>(n - 0x20);
            ++i;
        }
    }
    return out;
}

// Limits the value before the cast, which would otherwise be undefined for large numbers: 40000
// becomes 32767, and 2.9 becomes 2. NaN and infinity give 0.
std::int16_t vdShort(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
}

// An empty result means that the program's settings are not available; INIT treats that as a
// failure to open.
std::string vdDbFolder() {
    const app::OYSETUP* s = app::appObject();
    return s && s->_XODEFAULTS ? s->_XODEFAULTS->TPXGETV_DB() : std::string();
}

std::string vdCadExtension() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CCADEXTENSION() : std::string(".DWG");
}

void vdTrace(const std::string& line) { app::settingsLinks().debugOutput(line); }

std::string textField(int n) { return "TEXT" + std::to_string(n); }

}  // namespace

std::string symbolKeyUpper(const std::string& text) { return vdUpper(text); }

// ---- record -------------------------------------------------------------------------------------

void OXVSYMBOLDATA::INIT(app::OXDBSERVER& table) {
    _XSIRC = 0;
    _XCLIB = table.getString("LIB", true);
    _XCFNAME = common::trimSpaces(table.getString("FNAME"));
    _XSISS = vdShort(table.getNumber("SS"));
    _XSIPOLE = vdShort(table.getNumber("POLE"));
    _XSILEITER = vdShort(table.getNumber("LEITER"));
    _XSIGEOMSIZE = vdShort(table.getNumber("GEOMSIZE"));
    _XSIGEOMDISTL1 = vdShort(table.getNumber("GEOMDISTL1"));
    _XLCYCLE = table.getLogical("CYCLE");
    _XAATTCODES.clear();
    // The codes are a gapless run from TEXT1. The first missing field or a code of 0 or less ends
    // it, so fields holding 10, 20, 0, 30 give just 10 and 20.
    for (int n = 1; n <= OXVDATA::KMAXCODES; ++n) {
        const int pos = table.fieldPos(textField(n));
        if (pos <= 0) break;
        const std::int16_t code = vdShort(table.getNumber(pos));
        if (code <= 0) break;
        _XAATTCODES.push_back(code);
    }
}

// ---- name ---------------------------------------------------------------------------------------

std::string symbolFolder(const std::string& lib) {
    // Only "3P" and "1P" have a folder. Any other library, or missing settings, gives an empty
    // path, and symbol names then keep all of their folders.
    const app::OYSETUP* s = app::appObject();
    if (!s || !s->_XODEFAULTS) return {};
    if (lib == "3P") return s->_XODEFAULTS->TPXGETV_3P();
    if (lib == "1P") return s->_XODEFAULTS->TPXGETV_1P();
    return {};
}

OXVSYMBOLNAME::OXVSYMBOLNAME(const std::string& lib, const std::string& path, const std::string& folder)
    : _XCLIB(lib), _XCFULLPATH(path) {
    // Derives the symbol name used in the table from a file path. With the folder "C:\SYM\", the
    // path "c:\sym\A\B1.DWG" becomes "\A\B1": folder and extension are gone, separators are
    // backslashes and one stands in front.
    std::string drive, dir, name, ext;
    common::OXSPLITPATH(path, drive, dir, name, ext);
    _XCPATH = drive + dir;
    _XCFILENAME = name + ext;
    _XCSYMBOLPATH = folder.empty() ? symbolFolder(lib) : folder;

    // The library folder is matched without regard to case and separators; a
    // path outside it keeps all of its folders.
    std::string base = fs::normalizeSeparators(_XCSYMBOLPATH);
    while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    std::string p = fs::normalizeSeparators(path);
    std::string rel = p;
    // The character after the folder must be a separator. Without that test, "C:\SYM2\X" would
    // count as lying inside "C:\SYM".
    if (!base.empty() && p.size() > base.size() && fs::foldCase(p.substr(0, base.size())) == fs::foldCase(base) &&
        (p[base.size()] == '/' || p[base.size()] == '\\'))
        rel = p.substr(base.size());
    for (char& c : rel)
        if (c == '/') c = '\\';
    const std::size_t dot = rel.find_last_of('.');
    const std::size_t sep = rel.find_last_of('\\');
    // A dot counts as the start of an extension only behind the last separator, so a folder such
    // as "A.1" is not cut. Only the last dot matters: "B1.2.DWG" keeps "B1.2".
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) rel.erase(dot);
    if (rel.empty() || rel.front() != '\\') rel.insert(rel.begin(), '\\');
    _XCSYMBOLNAME = rel;
}

// ---- table --------------------------------------------------------------------------------------

const dbf::Structure& OXVDATA::layout() {
    // Built once on first use. The code fields are named through textField, as they are when
    // records are read and written, so the names cannot drift apart.
    static const dbf::Structure s = [] {
        dbf::Structure f = {{"LIB", 'C', 2, 0},        {"FNAME", 'C', 120, 0}, {"SS", 'N', 1, 0},
                            {"POLE", 'N', 1, 0},       {"LEITER", 'N', 1, 0},  {"GEOMSIZE", 'N', 6, 0},
                            {"GEOMDISTL1", 'N', 6, 0}, {"CYCLE", 'L', 1, 0}};
        for (int n = 1; n <= KMAXCODES; ++n) f.push_back({textField(n), 'N', 4, 0});
        return f;
    }();
    return s;
}

// Only sets the library and its folder; the table is opened by INIT.
OXVDATA::OXVDATA(std::string lib) : _XCLIB(std::move(lib)) { _XCLIBPATH = symbolFolder(_XCLIB); }

OXVDATA::~OXVDATA() { DESTROY(); }

void OXVDATA::INIT(const std::string& lib) {
    // Closes a table left from an earlier call, so INIT can be used again to change the library.
    DESTROY();
    _XCLIB = lib;
    _XCLIBPATH = symbolFolder(lib);
    _XSIRC = 0;
    const std::string folder = vdDbFolder();
    const std::string table = fs::join(folder, "OXVDATA.DBF").string();
    const std::string index = fs::join(folder, "OXVDATA.NTX").string();
    app::OXDBSERVERPTR db;
    // The index expression fixes the key order, library before name. SEEKSYMBOL builds its search
    // key the same way, and the two have to be changed together.
    if (folder.empty() || !app::OPENDBSHARED(table, {{index, "LIB + FNAME"}}, true, db)) {
        _XSIRC = -1;
        return;
    }
    table_ = std::move(db);
}

// A second call finds no table and does nothing, so INIT and the destructor can both call it.
void OXVDATA::DESTROY() {
    if (table_) app::CLOSEDB(table_.get());
    table_.reset();
}

bool OXVDATA::lockCurrent() { return table_->LOCKREC(common::trimSpaces(table_->getString("FNAME"))); }

// Finds the record of a symbol in this library, without regard to case. Unless lookupOnly is set,
// an unknown symbol gets a new record with default values, and true then means that this record
// was written.
bool OXVDATA::SEEKSYMBOL(const std::string& name, bool lookupOnly) {
    if (!table_) return false;
    const std::string upper = vdUpper(name);
    const std::string key = common::rtrimSpaces(_XCLIB + upper);
    vdTrace("Seek: " + key);
    table_->seek(key);
    // The search may stop at a longer name that merely begins with the key. For "3P\A", a record
    // "3P\A1" is passed over, and the loop ends at the first record that does not begin with the
    // key.
    while (!table_->eof()) {
        const std::string recordKey = table_->getString("LIB") + table_->getString("FNAME");
        if (recordKey.compare(0, key.size(), key) != 0) break;
        vdTrace("Check: " + recordKey);
        if (common::rtrimSpaces(recordKey) == key) return true;
        table_->skip(1);
    }
    vdTrace("NOT FOUND !!!");
    if (lookupOnly) return false;
    // The engine's append does not report a record lock it could not get,
    // so the lock is taken anew: another workstation holding the table keeps
    // the new record blank, and the lookup fails.
    if (!table_->appendBlank()) return false;
    // The number is noted before unlocking, so that the lock can be taken again on exactly this
    // record.
    const std::uint32_t added = table_->recNo();
    table_->unlock();
    if (!table_->goTo(added) || !table_->rlock(added)) return false;
    // The first write that fails stops the chain, and commit is then not reached. The lock is
    // released in either case.
    const bool ok = table_->putString("LIB", _XCLIB) && table_->putString("FNAME", upper) &&
                    table_->putNumber("SS", KSS1) && table_->putNumber("POLE", 3) && table_->putNumber("LEITER", 5) &&
                    table_->putNumber("GEOMSIZE", 0) && table_->putNumber("GEOMDISTL1", 0) &&
                    table_->putLogical("CYCLE", true) && table_->commit();
    table_->unlock();
    return ok;
}

OXVSYMBOLDATAPTR OXVDATA::GETSYMBOLDATA(const std::string& symbolPath, bool lookupOnly) {
    if (!table_) return nullptr;
    // The path comes without an extension. One is added because OXVSYMBOLNAME cuts off the last
    // one; without it, a symbol called "B1.2" would lose its ".2".
    const OXVSYMBOLNAME name(_XCLIB, symbolPath + vdCadExtension(), _XCLIBPATH);
    if (!SEEKSYMBOL(name._XCSYMBOLNAME, lookupOnly)) return nullptr;
    return std::make_shared<OXVSYMBOLDATA>(*table_);
}

bool OXVDATA::STORESYMBOLDATA(const OXVSYMBOLDATA& symbol) {
    // The search uses this object's library, not the one in the symbol. The text codes are not
    // written here; they are set by STORECADPARAMETERS.
    if (!SEEKSYMBOL(symbol._XCFNAME)) return false;
    if (!lockCurrent()) return false;
    const bool ok = table_->putNumber("SS", symbol._XSISS) && table_->putNumber("POLE", symbol._XSIPOLE) &&
                    table_->putNumber("LEITER", symbol._XSILEITER) &&
                    table_->putNumber("GEOMSIZE", symbol._XSIGEOMSIZE) &&
                    table_->putNumber("GEOMDISTL1", symbol._XSIGEOMDISTL1) &&
                    table_->putLogical("CYCLE", symbol._XLCYCLE) && table_->commit();
    table_->unlock();
    return ok;
}

bool OXVDATA::DELETESYMBOLDATA(const OXVSYMBOLDATA& symbol) {
    if (!SEEKSYMBOL(symbol._XCFNAME)) return false;
    // Commit runs only after a successful deletion, while the unlock below follows in both cases.
    const bool ok = table_->DELETEWITHLOCK() && table_->commit();
    table_->unlock();
    return ok;
}

// Takes the values the CAD side sends by position, counted from 1: the second is the symbol path,
// the third GEOMSIZE, the fourth GEOMDISTL1, and the codes start at the fifth. Fewer than two
// parameters are refused; missing numbers count as 0.
bool OXVDATA::STORECADPARAMETERS(const std::vector<std::string>& parameters) {
    if (!table_ || parameters.size() < 2) return false;
    const OXVSYMBOLNAME name(_XCLIB, parameters[1] + vdCadExtension(), _XCLIBPATH);
    if (!SEEKSYMBOL(name._XCSYMBOLNAME)) return false;
    if (!lockCurrent()) return false;
    auto number = [&](std::size_t n) { return n <= parameters.size() ? num::val(parameters[n - 1]) : 0.0; };
    bool ok = table_->putNumber("GEOMSIZE", number(3)) && table_->putNumber("GEOMDISTL1", number(4));
    // The code fields are cleared first, so no old code remains behind a shorter new list. The
    // write stands before "&& ok" so that each field is still attempted after a failure.
    for (int n = 1; n <= KMAXCODES; ++n) ok = table_->putNumber(textField(n), 0) && ok;
    // Parameter 5 goes to TEXT1, parameter 6 to TEXT2 and so on; parameters beyond KMAXCODES codes
    // are ignored.
    for (std::size_t p = 5; p <= parameters.size() && p - 4 <= static_cast<std::size_t>(KMAXCODES); ++p)
        ok = table_->putNumber(textField(static_cast<int>(p - 4)), number(p)) && ok;
    ok = table_->commit() && ok;
    table_->unlock();
    return ok;
}

// The shown texts are translated, but each entry's value is the number as stored in field SS, so
// the stored data does not depend on the language.
void OXVDATA::INITSSLB(gui::ComboBox& list) {
    list.clear();
    list.addItem(app::_T("<ohne>"), std::to_string(KSSNONE));
    list.addItem(app::_T("SS1 Einsp."), std::to_string(KSS1EINSP));
    list.addItem(app::_T("SS1"), std::to_string(KSS1));
    list.addItem(app::_T("SS1->SS2"), std::to_string(KSS1_2));
}

// The values are the pole counts as stored in field POLE, with 0 for none.
void OXVDATA::INITPOLELB(gui::ComboBox& list) {
    list.clear();
    list.addItem(app::_T("<ohne>"), "0");
    list.addItem(app::_T("1polig"), "1");
    list.addItem(app::_T("2polig"), "2");
    list.addItem(app::_T("3polig"), "3");
    list.addItem(app::_T("4polig"), "4");
}

// Only 0, 4 and 5 are offered, the same results that AUTOATTGETLEITER can give.
void OXVDATA::INITLEITERLB(gui::ComboBox& list) {
    list.clear();
    list.addItem(app::_T("<ohne>"), "0");
    list.addItem(app::_T("4-Leiter"), "4");
    list.addItem(app::_T("5-Leiter"), "5");
}

}  // namespace tamo::boards
