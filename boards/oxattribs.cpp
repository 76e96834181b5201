/*
 * Reads, holds and hands on the attributes of schematic symbols, with the settings, phases and
 * terminal sizes they depend on. Attributes enter an OXATTRIBS list from a mass file, a stored
 * text or the CAD parameters, and each passes through bound(), which attaches its definition from
 * the shared OXATTDEFS. They leave as stored text, CAD parameters, list view rows or material
 * rows, where the definition's flags and material method decide what is written. OXVMATKL derives
 * terminal material from a cable text. Positions given to callers count from 1.
 */
#include "boards/oxattribs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <istream>
#include <limits>

#include "app/tables/oopendbf.h"
#include "app/ui/oxlv.h"
#include "app/values/countedread.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/profile/profile.h"

namespace tamo::boards {

namespace {

// The code a tag names; a number beyond any code (from a damaged mass file)
// names none.
int attributeCode(const std::string& tag) {
    const double v = num::val(common::trimSpaces(tag));
    // Written as a negated range test so that a value that is not a number fails it too;
    // converting such a value to int would be undefined.
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) return 0;
    return static_cast<int>(v);
}

// The numeric value of a settings text: leading digits, 0 for a word.
int attIniNumber(const std::string& text) {
    const double v = num::val(common::trimSpaces(text));
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Limits instead of wrapping: "40000" gives 32767, not a negative number.
std::int16_t attIniShort(const std::string& text) {
    return static_cast<std::int16_t>(std::clamp(attIniNumber(text), -32768, 32767));
}

// True only for the number 1; missing or empty gives the default.
bool attIniLogical(const std::string& text, bool def) {
    const std::string t = common::trimSpaces(text);
    if (t.empty()) return def;
    return num::val(t) == 1.0;
}

std::string masterOxvIni() {
    const app::OYSETUP* s = app::appObject();
    return fs::join(s ? s->CSOFT2() : std::string(), "OXV.INI").string();
}

}  // namespace

// ---- phases -------------------------------------------------------------------------------------

std::string OXVPHASEN::GETPHASENPROMPT(const std::string& phase) {
    if (phase == KL1VALUE) return KL1PROMPT;
    if (phase == KL2VALUE) return KL2PROMPT;
    if (phase == KL3VALUE) return KL3PROMPT;
    if (phase == KL1L2L3VALUE) return KL1L2L3PROMPT;
    return {};
}

// Cycles a single-pole circuit through L1, L2, L3 and back to L1. An empty or three-phase previous
// value also starts at L1; with other than one pole the result is the three-phase value whatever
// came before.
std::string OXVPHASEN::SWITCHPHASE(const std::string& previous, int poles) {
    if (poles != 1) return KL1L2L3VALUE;
    if (previous == KL1VALUE) return KL2VALUE;
    if (previous == KL2VALUE) return KL3VALUE;
    return KL1VALUE;
}

namespace {

// Three-phase circuits get a single choice, single-pole ones the three phases; the item value is
// the stored phase, the text its prompt.
void phaseItems(gui::ComboBox& list, bool allPoles) {
    list.clear();
    if (allPoles) {
        list.addItem(OXVPHASEN::KL1L2L3PROMPT, OXVPHASEN::KL1L2L3VALUE);
        return;
    }
    for (const char* p : {OXVPHASEN::KL1VALUE, OXVPHASEN::KL2VALUE, OXVPHASEN::KL3VALUE})
        list.addItem(OXVPHASEN::GETPHASENPROMPT(p), p);
}

}  // namespace

void OXVPHASEN::FILLLB(int poles, gui::ComboBox& list, const std::string& preset) {
    phaseItems(list, poles != 1);
    int no = 1;
    // The three-phase value is not in a single-pole list, so such a preset, like an unknown one,
    // ends at the first entry.
    if (poles == 1 && !preset.empty() && preset != KL1L2L3VALUE) no = list.findValue(preset);
    list.setCurrentItemNo(no > 0 ? no : 1);
}

// Here the phase itself, not a pole count, decides which of the two lists is shown.
void OXVPHASEN::FILLLB(const std::string& phase, gui::ComboBox& list) {
    phaseItems(list, phase == KL1L2L3VALUE);
    const int no = list.findValue(phase);
    list.setCurrentItemNo(no > 0 ? no : 1);
}

// ---- settings -----------------------------------------------------------------------------------

OXVSETTINGS::OXVSETTINGS(const std::string& file) : file_(file), master_(file) {
    // master_ keeps the file named by the caller, or the master data's OXV.INI for an empty name,
    // while file_ becomes the copy that is really read and written. GETLQINTERN goes back to
    // master_.
    if (master_.empty()) master_ = masterOxvIni();
    // The project's own copy or the release's copy, as every settings file.
    file_ = app::OYINIFILE(master_).CFILE();
    // A missing key and an empty one read alike: empty text, and 0 for numbers.
    auto text = [&](const char* section, const char* key) {
        return common::trimSpaces(profile::getString(file_, section, key, ""));
    };
    auto number = [&](const char* section, const char* key) { return attIniNumber(text(section, key)); };
    auto shortNumber = [&](const char* section, const char* key) { return attIniShort(text(section, key)); };

    _XSISTRKRDEFAULT = shortNumber("Attribs", "STRKRDEFAULT");
    _XSIDINZAEHLNR = shortNumber("Attribs", "DINZAEHLNR");
    _XSIKLEMMENBEZ = shortNumber("Attribs", "KLEMMENBEZ");
    _XSISTEUERKLEMMENBEZ = shortNumber("Attribs", "STEUERKLEMMENBEZ");
    _XCSTEUERKLEMMENPREFIX = text("Attribs", "STEUERKLEMMENPREFIX");
    _XCGROUPSEP = text("Attribs", "GROUPSEP");
    // The four adjust flags are on unless the file holds something other than 1. They are the
    // values MAKEPERSISTENT writes, so a file without them gains them as "1".
    _XLADJUSTPHASE = attIniLogical(text("Attribs", "AdjustPhase"), true);
    _XLADJUSTKLEMMEN = attIniLogical(text("Attribs", "AdjustKlemmen"), true);
    _XLADJUSTSKLEMMEN = attIniLogical(text("Attribs", "AdjustSKlemmen"), true);
    _XLADJUSTBMKZ = attIniLogical(text("Attribs", "AdjustBMKZ"), true);

    _XSIMINX = number("Symbols", "INSMINX");
    _XSIMAXX = number("Symbols", "INSMAXX");
    _XSIINSY = number("Symbols", "INSY");
    _XSIL1Y = number("Symbols", "L1Y");
    _XCSYML1 = text("Symbols", "SymL1");
    _XCSYML2 = text("Symbols", "SymL2");
    _XCSYML3 = text("Symbols", "SymL3");
    _XCSYMRAHMEN = text("Symbols", "SymRahmen");
    _XCINSRAHMEN = text("Symbols", "InsRahmen");
    _XCLAYERRAHMEN = text("Symbols", "LayerRahmen");
    _XSIINSRAHMENX = shortNumber("Symbols", "InsRahmenX");
    _XSIINSRAHMENY = shortNumber("Symbols", "InsRahmenY");
    _XCSYMSCHRIFTFELD = text("Symbols", "SymSchriftfeld");
    _XCINSSCHRIFTFELD = text("Symbols", "InsSchriftfeld");
    _XCLAYERSCHRIFTFELD = text("Symbols", "LayerSchriftfeld");
    _XSIINSSCHRIFTFELDX = shortNumber("Symbols", "InsSchriftfeldX");
    _XSIINSSCHRIFTFELDY = shortNumber("Symbols", "InsSchriftfeldY");
    _XCDETAILOZ = text("Symbols", "DetailOZ");
    _XCLAYERSYM = text("Symbols", "LayerSym");
    _XCSYMCOMPONENTS = text("Symbols", "SymComponents");
    _XCLAYERCOMPONENT = text("Symbols", "LayerComponent");
    _XCSYMDETAILS = text("Symbols", "SymDetails");
    _XCRAHMENDETAILSYM = text("Symbols", "RahmenDetail");
    _XSIINSRAHMENDETAILX = shortNumber("Symbols", "RahmenDetailInsX");
    _XSIINSRAHMENDETAILY = shortNumber("Symbols", "RahmenDetailInsY");
    _XCRESERVESYM = text("Symbols", "ReserveSym");
    _XCRESERVEDESCR = text("Symbols", "ReserveZiel");
    _XSIVSYMOFFSET = shortNumber("Symbols", "VSymOffset");

    _XCPAGEPREFIX = text("Links", "PagePrefix");
    _XLDYNAMICLINKS = attIniLogical(text("Links", "Dynamic"), false);
    _XCSTDLINKSYM = text("Links", "StdSym");

    // An integer held as real; below 1 the previews keep their size.
    _XFSLIDEFACTOR = std::max(1.0, static_cast<double>(number("UVMan", "SLIDEFACTOR")));
    _XISLIDEOFFSET = number("UVMan", "SLIDEOFFSET");

    _XCFRONTPAGESYM = text("FrontPage", "Sym");
    _XSIINSFRONTPAGEX = shortNumber("FrontPage", "InsX");
    _XSIINSFRONTPAGEY = shortNumber("FrontPage", "InsY");
    _XCFRONTPAGETEXTSYM = text("FrontPage", "TextSym");
    _XSIINSFRONTPAGETEXTX = shortNumber("FrontPage", "TextInsX");
    _XSIINSFRONTPAGETEXTY = shortNumber("FrontPage", "TextInsY");

    // The flags just read are written back; a file that takes no writes
    // still gives its settings.
    (void)MAKEPERSISTENT();
}

// Only single phases have a symbol; the three-phase value gives an empty name.
std::string OXVSETTINGS::GETPHASENSYM(const std::string& phase) const {
    if (phase == OXVPHASEN::KL1VALUE) return _XCSYML1;
    if (phase == OXVPHASEN::KL2VALUE) return _XCSYML2;
    if (phase == OXVPHASEN::KL3VALUE) return _XCSYML3;
    return {};
}

// Looks the size up as a key of its own. The marker text stands for a missing key and is turned
// into an empty result, so callers never see it.
std::string OXVSETTINGS::GETLQINTERN(const std::string& size) const {
    constexpr const char* kNil = "TAMO_NIL";
    const std::string v = profile::getString(master_, "LQINTERN", size, kNil, 80);
    return v == kNil ? std::string() : v;
}

// The writes are chained with &&: the first one that fails gives false and the remaining flags are
// not written.
bool OXVSETTINGS::MAKEPERSISTENT() {
    auto put = [&](const char* key, bool on) { return profile::writeString(file_, "Attribs", key, on ? "1" : "0"); };
    return put("AdjustPhase", _XLADJUSTPHASE) && put("AdjustKlemmen", _XLADJUSTKLEMMEN) &&
           put("AdjustSKlemmen", _XLADJUSTSKLEMMEN) && put("AdjustBMKZ", _XLADJUSTBMKZ);
}

// ---- the symbol key -----------------------------------------------------------------------------

OXVEED::OXVEED(const std::string& key) {
    // An empty key marks the object with -1, and CTAG then returns an empty key again instead of
    // bars with default values.
    if (key.empty()) {
        _XSIRC = -1;
        return;
    }
    // By position: the fields between the bars, empty ones kept.
    std::string body = key;
    // The leading bar would otherwise yield an empty first field and shift the rest. "|L1|12|F|"
    // becomes "L1|12|F|", that is phase "L1", circuit 12 and "F"; the empty field after the last
    // bar is ignored. Fields that are missing leave their members at the defaults.
    if (body.front() == '|') body.erase(0, 1);
    const auto fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(body, '|');
    if (!fields.empty()) _XCPHASE = fields[0];
    if (fields.size() > 1) _XISTRKRNR = static_cast<int>(num::val(common::trimSpaces(fields[1])));
    if (fields.size() > 2) _XCSS = fields[2];
}

std::string OXVEED::CTAG() const {
    if (_XSIRC == -1) return {};
    return std::string(KSEP) + _XCPHASE + KSEP + std::to_string(_XISTRKRNR) + KSEP + _XCSS + KSEP;
}

// ---- attribute definitions ----------------------------------------------------------------------

const dbf::Structure& attDefsLayout() {
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // run.
    static const dbf::Structure s{{"ATTCODE", 'N', 4, 0},   {"ATTDESCR", 'C', 40, 0}, {"VISIBLE", 'L', 1, 0},
                                  {"INTERDSP", 'L', 1, 0},  {"GENDSP", 'L', 1, 0},    {"MATERIAL", 'L', 1, 0},
                                  {"MATDESCR", 'C', 60, 0}, {"MATMETHOD", 'N', 1, 0}, {"INPMETHOD", 'N', 1, 0},
                                  {"INPDEF", 'L', 1, 0},    {"AUTOOVWR", 'L', 1, 0},  {"LQINTDIM", 'L', 1, 0}};
    return s;
}

// Copies the current record, so the definition does not need the table afterwards. ATTDESCR loses
// its padding, while MATDESCR is taken as the table delivers it.
OXATTDEF::OXATTDEF(app::OXDBSERVER& t)
    : _XSIATTCODE(static_cast<int>(t.getNumber("ATTCODE"))),
      _XCATTDESCR(common::trimSpaces(t.getString("ATTDESCR"))),
      _XLVISIBLE(t.getLogical("VISIBLE")),
      _XLINTERDSP(t.getLogical("INTERDSP")),
      _XLGENDSP(t.getLogical("GENDSP")),
      _XLMATERIAL(t.getLogical("MATERIAL")),
      _XCMATDESCR(t.getString("MATDESCR")),
      _XSIMATMETHOD(static_cast<std::int16_t>(t.getNumber("MATMETHOD"))),
      _XSIINPMETHOD(static_cast<std::int16_t>(t.getNumber("INPMETHOD"))),
      _XLINPDEF(t.getLogical("INPDEF")),
      _XLAUTOOVWR(t.getLogical("AUTOOVWR")),
      _XLLQINTDIM(t.getLogical("LQINTDIM")) {}

OXATTDEFS::OXATTDEFS() {
    // A failed read leaves an empty list and _XSIRC at -1; attributes then get placeholder
    // definitions from SETATTDEF.
    if (!READATTDEFS()) _XSIRC = -1;
}

OXATTDEFS::OXATTDEFS(const std::vector<OXATTDEF>& definitions) {
    for (const auto& d : definitions) defs_.push_back(std::make_shared<const OXATTDEF>(d));
}

// The old definitions are dropped first, so after a failure the list is empty, not outdated.
bool OXATTDEFS::READATTDEFS() {
    defs_.clear();
    const app::OYSETUP* s = app::appObject();
    std::string dir = s && s->_XODEFAULTS ? s->_XODEFAULTS->TPXGETV_DB() : std::string();
    // Before the defaults store knows its folders: the master data's.
    if (dir.empty() && s) dir = s->CSOFT2();
    app::OXDBSERVERPTR t;
    // Record order is the display order: no index.
    if (!app::OOPEN_DBF(fs::join(dir, "OXATTS.DBF").string(), "", true, t) || !t) return false;
    for (t->goTop(); !t->eof(); t->skip()) defs_.push_back(std::make_shared<const OXATTDEF>(*t));
    app::CLOSEDB(t.get());
    return true;
}

// With duplicate codes the first record of the table wins.
OXATTDEFPTR OXATTDEFS::SEEKATTDEF(int code) const {
    for (const auto& d : defs_)
        if (d->_XSIATTCODE == code) return d;
    return nullptr;
}

// Positions run from 1 to IHOWMANY(); others give null.
OXATTDEFPTR OXATTDEFS::GETATTDEFBYINDEX(int position) const {
    if (position < 1 || position > IHOWMANY()) return nullptr;
    return defs_[static_cast<std::size_t>(position - 1)];
}

// Binds the definition of the attribute's code. For an unknown code it makes a placeholder for
// this attribute alone, which is not added to defs_, so SEEKATTDEF still finds nothing.
void OXATTDEFS::SETATTDEF(OXATTRIB& attribute) const {
    if (auto d = SEEKATTDEF(attribute._XSIATTCODE)) {
        attribute._XOATTDEF = std::move(d);
        return;
    }
    auto p = std::make_shared<OXATTDEF>();
    p->_XSIATTCODE = attribute._XSIATTCODE;
    p->_XCATTDESCR = "<<Undefiniertes Attribut : " + std::to_string(attribute._XSIATTCODE) + ">>";
    // Both display flags are needed for ATTS2LV to show the attribute in either of its modes, so
    // an undefined code is visible to the user.
    p->_XLINTERDSP = p->_XLGENDSP = p->_XLMATERIAL = true;
    attribute._XOATTDEF = std::move(p);
}

bool OXATTDEFS::ATTDEFS2LB(gui::ListBox& list, bool filter, bool visible) const {
    list.clear();
    for (std::size_t i = 0; i < defs_.size(); ++i) {
        if (filter && defs_[i]->_XLVISIBLE != visible) continue;
        // The row's value is the position in the whole definition list, not in the filtered one:
        // if the first definition is filtered out, the first row carries "2", which
        // GETATTDEFBYINDEX resolves correctly.
        list.addItem(defs_[i]->_XCATTDESCR, std::to_string(i + 1));
    }
    return true;
}

// ---- terminal material --------------------------------------------------------------------------

OXVMATKL::OXVMATKL() {
    app::OYINIFILE ini(masterOxvIni());
    auto number = [&](const std::string& key) { return attIniNumber(ini.GETSTRINGVALUE("KLEMMEN", key)); };
    _XSICABLEATT = static_cast<std::int16_t>(number("CABLE_ATTCODE"));
    _XSISCABLEATT = static_cast<std::int16_t>(number("SCABLE_ATTCODE"));
    _XSISKLATT = static_cast<std::int16_t>(number("SKL_ATTCODE"));
    // The declared count goes through COUNTEDENTRIES together with the name of each row's value
    // key; its result, not HowMany itself, limits the loop below.
    const int rows = app::COUNTEDENTRIES(ini.CFILE(), static_cast<long long>(number("HowMany")), [](int n) {
        return app::COUNTEDENTRY{"KLEMMEN", "DIM" + std::to_string(n) + "Val"};
    });
    for (int n = 1; n <= rows; ++n) {
        // Row 1 is read from DIM1Val, DIM1Type and DIM1Dim. Rows keep the order of the file, which
        // GETDIMOBJECT relies on.
        const std::string k = "DIM" + std::to_string(n);
        auto row = std::make_shared<OXVMATKLDIM>();
        row->_XFVAL = num::val(common::trimSpaces(ini.GETSTRINGVALUE("KLEMMEN", k + "Val")));
        row->_XSITYPE = static_cast<std::int16_t>(number(k + "Type"));
        row->_XCDIM = ini.GETSTRINGVALUE("KLEMMEN", k + "Dim");
        rows_.push_back(std::move(row));
    }
}

OXVMATKL::OXVMATKL(std::vector<OXVMATKLDIM> rows, std::int16_t cableAtt, std::int16_t controlCableAtt,
                   std::int16_t controlTerminalAtt)
    : _XSICABLEATT(cableAtt), _XSISCABLEATT(controlCableAtt), _XSISKLATT(controlTerminalAtt) {
    for (auto& r : rows) rows_.push_back(std::make_shared<const OXVMATKLDIM>(std::move(r)));
}

// Takes the conductor size behind the last "x": "5x2,5/2,5" leaves "2,5/2,5", is cut at the slash
// to "2,5" and gives 2.5; "2x4x0,8" gives 0.8. The result is -1 for an empty text or one without
// an "x".
double OXVMATKL::GETDIMFROMCABLESTRING(const std::string& cable) {
    if (cable.empty()) return -1;
    const std::string upper = common::upperAscii(cable);
    const std::size_t x = upper.rfind('X');
    // The position found in the upper-case copy is used on the original text, so the conversion
    // must not change the length.
    if (x == std::string::npos) return -1;
    std::string rest;
    for (char c : cable.substr(x + 1))
        if (c != ' ') rest += c;
    if (const std::size_t slash = rest.find('/'); slash != std::string::npos) rest.erase(slash);
    // Cable texts are written with a decimal comma as often as with a point;
    // the program's own separator is always the point.
    std::replace(rest.begin(), rest.end(), ',', '.');
    return num::val(rest);
}

// Returns the first row that is large enough, so rows must be in ascending order to give the
// smallest fit. With rows 1.5, 2.5 and 4, a size of 2 gives the 2.5 row and a size of 6 gives
// null.
OXVMATKLDIMPTR OXVMATKL::GETDIMOBJECT(double size) const {
    for (const auto& r : rows_)
        if (r->_XFVAL >= size) return r;
    return nullptr;
}

// Leaves material and design for the bill in the attribute's _XUCARGO. A standard row takes the
// definition's material text with the row's dimension as design; a special row uses its dimension
// text as the material and has no design. Another type leaves the material empty and gives false.
bool OXVMATKL::SETMATDESCR(OXATTRIB& attribute, const std::string& cable) const {
    const double size = GETDIMFROMCABLESTRING(cable);
    // A missing size (-1), zero and a value that is not a number all end here, with the cargo
    // untouched.
    if (!(size > 0)) return false;
    const auto row = GETDIMOBJECT(size);
    if (!row) return false;
    attribute._XUCARGO = {};
    if (row->_XSITYPE == KTYPESTANDARD)
        attribute._XUCARGO = {attribute._XOATTDEF ? attribute._XOATTDEF->_XCMATDESCR : std::string(), row->_XCDIM};
    else if (row->_XSITYPE == KTYPESPECIAL)
        attribute._XUCARGO.first = row->_XCDIM;
    return !attribute._XUCARGO.first.empty();
}

// ---- attributes ---------------------------------------------------------------------------------

OXATTRIB::OXATTRIB(std::string tag, std::string value)
    : _XCTAG(std::move(tag)), _XSIATTCODE(attributeCode(_XCTAG)), _XCVALUE(std::move(value)) {}

gui::ListViewItem OXATTRIB::BUILDLVITEM(gui::ListView&, std::shared_ptr<OXATTRIB> self) const {
    gui::ListViewItem item;
    item.texts["ATTDESCR"] = _XOATTDEF ? _XOATTDEF->_XCATTDESCR : std::string();
    // The item shares ownership of the attribute, so a selected row leads back to the attribute
    // and keeps it alive.
    item.values["ATTDESCR"] = std::move(self);
    item.texts["ATTVAL"] = _XCVALUE;
    return item;
}

OXATTRIBS::OXATTRIBS(std::shared_ptr<const OXATTDEFS> definitions) : defs_(std::move(definitions)) {}

// Creates an attribute and binds its definition but does not add it. The index is the position it
// gets if the caller appends it next. Without definitions _XOATTDEF stays null, which the writers
// below check.
OXATTRIBPTR OXATTRIBS::bound(std::string tag, std::string value) const {
    auto a = std::make_shared<OXATTRIB>(std::move(tag), std::move(value));
    if (defs_) defs_->SETATTDEF(*a);
    a->_XSIITEMINDEX = IHOWMANY() + 1;
    return a;
}

// Position of the first attribute with the code, counted from 1; 0 means none, which GETATTRIB
// turns into null.
int OXATTRIBS::SEEKATTRIB(int code) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i]->_XSIATTCODE == code) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<OXATTRIBPTR> OXATTRIBS::SEEKATTRIBS(int code) const {
    std::vector<OXATTRIBPTR> out;
    for (const auto& a : list_)
        if (a->_XSIATTCODE == code) out.push_back(a);
    return out;
}

OXATTRIBPTR OXATTRIBS::GETATTRIB(int code) const {
    const int at = SEEKATTRIB(code);
    return at ? list_[static_cast<std::size_t>(at - 1)] : nullptr;
}

OXATTRIBPTR OXATTRIBS::GETATTRIBBYINDEX(int position) const {
    if (position < 1 || position > IHOWMANY()) return nullptr;
    return list_[static_cast<std::size_t>(position - 1)];
}

namespace {

// One line of a mass file, CR LF or LF ended. A longer line loses its rest:
// it is never read as the next line.
bool masLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // The CR goes before the length is checked, so a line of exactly the permitted length keeps
    // its last character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > static_cast<std::size_t>(OXATTRIBS::MASFILERECLENGTH))
        line.resize(static_cast<std::size_t>(OXATTRIBS::MASFILERECLENGTH));
    return true;
}

// Looks at the next character without taking it, so lines that follow are still read whole.
bool masAtEnd(std::istream& in) { return !in || in.peek() == std::char_traits<char>::eof(); }

}  // namespace

// Reads one block and leaves the stream behind its "**END" line, so repeated calls walk through
// the file; false means that no further block follows. The four head lines are followed by pairs
// of a tag line and a value line.
bool OXATTRIBS::READFROMMASFILE(std::istream& file, const OXVSETTINGS& settings) {
    list_.clear();
    if (masAtEnd(file)) return false;
    std::string line;
    masLine(file, line);  // the block's first line carries nothing read here
    symbol_ = masLine(file, line) ? common::trimSpaces(line) : std::string();
    coord_ = masLine(file, line) ? common::trimSpaces(line) : std::string();
    eed_ = masLine(file, line) ? common::trimSpaces(line) : std::string();
    _XFX = 0;
    // Only the part before the comma is kept as a number: "12.5,40" gives 12.5. Without a comma
    // _XFX stays 0.
    if (const std::size_t comma = coord_.find(','); comma != std::string::npos)
        _XFX = num::val(common::trimSpaces(coord_.substr(0, comma)));
    // A tag whose value line the end of the file cut off is not an attribute.
    while (masLine(file, line) && line != "**END" && !masAtEnd(file)) {
        std::string value;
        masLine(file, value);
        // The first character of a tag line is not part of the tag. The value is kept untrimmed.
        auto a = bound(line.size() > 1 ? line.substr(1) : std::string(), value);
        // The attribute that holds the circuit number also fills circuit_, used by WRITEMASSDB; if
        // several match, the last one counts.
        if (a->_XSIATTCODE == settings._XSISTRKRDEFAULT) circuit_ = a->_XCVALUE;
        list_.push_back(std::move(a));
    }
    return true;
}

// Writes a tag line and a value line per attribute, in list order, which is the form READFROMUVDB
// searches.
std::string OXATTRIBS::ATTS2UVDBSTRING() const {
    std::string out;
    for (const auto& a : list_) out += a->_XCTAG + "\r\n" + a->_XCVALUE + "\r\n";
    return out;
}

// The codes, not the stored text, decide which attributes result and in what order; a code without
// an entry gets an empty value. With append the list is extended instead of replaced.
void OXATTRIBS::READFROMUVDB(const std::vector<int>& codes, const std::string& stored, bool append, bool skipExisting) {
    if (!append) list_.clear();
    auto lines = common::MEMO2ARRAYCRLF(stored);
    for (int code : codes) {
        const std::string tag = std::to_string(code);
        // The check also sees attributes added earlier in this call, so with skipExisting a code
        // given twice is taken once.
        if (skipExisting && std::any_of(list_.begin(), list_.end(), [&](const auto& a) { return a->_XCTAG == tag; }))
            continue;
        auto a = bound(tag, "");
        const auto at = std::find(lines.begin(), lines.end(), tag);
        if (at != lines.end() && at + 1 != lines.end()) {
            a->_XCVALUE = *(at + 1);
            lines.erase(at, at + 2);
        }
        list_.push_back(std::move(a));
    }
}

void OXATTRIBS::READFROMPARAMETERS(const std::vector<std::string>& p) {
    // 1-based as the CAD side counts: symbol, key, then tag and value pairs.
    if (!p.empty()) symbol_ = p[0];
    _XOEED = p.size() > 1 ? OXVEED(p[1]) : OXVEED();
    // v is the 1-based position of a value, its tag stands just before it: v = 4 reads p[2] and
    // p[3]. A last tag without a value is ignored. The pairs are added to the attributes already
    // in the list.
    for (std::size_t v = 4; v <= p.size(); v += 2) list_.push_back(bound(p[v - 2], p[v - 1]));
}

// Starts with the symbol key, followed by tag and value pairs. The symbol name is not included, so
// the result begins one entry later than the input of READFROMPARAMETERS.
std::vector<std::string> OXATTRIBS::BUILDPARAMETERS() const {
    std::vector<std::string> out{_XOEED.CTAG()};
    for (const auto& a : list_) {
        out.push_back(a->_XCTAG);
        out.push_back(a->_XCVALUE);
    }
    return out;
}

// Works in two passes, because a terminal's material depends on the cable, whose attribute may
// stand later in the list. The first pass collects the cable texts and writes the plain materials;
// the second writes the terminals.
bool OXATTRIBS::WRITE2STKL(STKLTABLE& table, const OXVMATKL& terminals, int materialWidth) const {
    auto add = [&](const std::string& material, const std::string& design, double quantity) {
        // The table's own key (material and design padded to their field
        // widths), so these rows merge with those of the other writers.
        table.SEEK(table.KEY("0004", cp::utf8Left(material, static_cast<std::size_t>(materialWidth)), "", design));
        if (!table.FOUND()) {
            table.APPEND();
            table.PUTTEXT("SORTNR", "0004");
            table.PUTTEXT("MATERIAL", material);
            table.PUTTEXT("AUSF", design);
        }
        // Adds to the row's quantity, so the same material and design met twice with quantity 1
        // raises MENGE by 2 in one row.
        table.PUTNUM("MENGE", table.GETNUM("MENGE") + quantity);
    };
    std::string cable, controlCable;
    for (const auto& a : list_) {
        // The first non-empty cable text counts. A code of 0 means not configured; without that
        // test it would match attributes whose tag is no number, as those carry code 0.
        if (cable.empty() && terminals._XSICABLEATT != 0 && a->_XSIATTCODE == terminals._XSICABLEATT)
            cable = a->_XCVALUE;
        if (controlCable.empty() && terminals._XSISCABLEATT != 0 && a->_XSIATTCODE == terminals._XSISCABLEATT)
            controlCable = a->_XCVALUE;
        const auto& d = a->_XOATTDEF;
        // Method 1 counts one piece and method 3 three; the attribute's value becomes the design.
        if (d && d->_XLMATERIAL && (d->_XSIMATMETHOD == 1 || d->_XSIMATMETHOD == 3))
            add(d->_XCMATDESCR, a->_XCVALUE, d->_XSIMATMETHOD == 3 ? 3.0 : 1.0);
    }
    for (const auto& a : list_) {
        const auto& d = a->_XOATTDEF;
        if (!d || !d->_XLMATERIAL) continue;
        // Method 2 takes the size from the power cable. The control terminal attribute takes it
        // from the control cable instead, whatever its method. Without a cable text or a fitting
        // row nothing is written.
        std::string source = d->_XSIMATMETHOD == 2 ? cable : std::string();
        if (terminals._XSISKLATT != 0 && a->_XSIATTCODE == terminals._XSISKLATT) source = controlCable;
        if (!source.empty() && terminals.SETMATDESCR(*a, source)) add(a->_XUCARGO.first, a->_XUCARGO.second, 1.0);
    }
    return true;
}

// Writes one row per material attribute of method 1 only; methods 2 and 3 are left to WRITE2STKL.
// The first failed write ends the call with false, and rows written before it are not taken back
// here.
bool OXATTRIBS::WRITEMASSDB(app::OXDBSERVER& table, const std::string& drawing) const {
    // The circuit number is padded to three places, so circuit 7 is written as "007".
    const long long circuit = static_cast<long long>(num::val(common::trimSpaces(circuit_)));
    for (const auto& a : list_) {
        const auto& d = a->_XOATTDEF;
        if (!d || !d->_XLMATERIAL || d->_XSIMATMETHOD != 1) continue;
        const bool ok = table.PUTDATA({{std::string("DWG"), Value(drawing)},
                                       {std::string("BLOCK"), Value("OXV")},
                                       {std::string("BEZ_VERT"), Value("<ohne>")},
                                       {std::string("STRKRNR"), Value(common::LEAD0(circuit, 3))},
                                       {std::string("KURZTEXT1"), Value(d->_XCMATDESCR)},
                                       {std::string("KURZTEXT2"), Value(a->_XCVALUE)},
                                       {std::string("MENGE"), Value(1.0)},
                                       {std::string("EINHEIT"), Value("St")},
                                       {std::string("ID"), Value("OXV")}},
                                      true);
        if (!ok) return false;
    }
    return true;
}

OXATTRIBS& OXATTRIBS::SETUPLV(app::OXLV& list) {
    list.deleteAll();
    while (list.columnCount() > 0) list.removeColumn(list.column(1).name);
    // Widths are multiples of the dialog's base unit; without an owner 8 is used, which makes the
    // first column 160 wide.
    const int cx = list.owner() ? list.owner()->baseUnits().cx : 8;
    list.ADDCOLUMN({"ATTDESCR", "Attribut", 20 * cx, 0});
    list.ADDCOLUMN({"ATTVAL", "Wert", 14 * cx, 1});
    // No pictures: the list only sets the row height.
    static gui::ImageList rows(1, 16);
    list.setSmallImageList(&rows);
    return *this;
}

// Shows attributes whose definition has _XLINTERDSP set; generatedOnly demands _XLGENDSP as well.
// Attributes without a definition are left out.
bool OXATTRIBS::ATTS2LV(app::OXLV& list, bool selectFirst, bool generatedOnly) {
    list.deleteAll();
    int position = 0;
    for (const auto& a : list_) {
        const auto& d = a->_XOATTDEF;
        if (generatedOnly && !(d && d->_XLGENDSP)) continue;
        if (!(d && d->_XLINTERDSP)) continue;
        // From here on the index is the row in the list view, not the position in list_;
        // attributes that are not shown keep their former index.
        a->_XSIITEMINDEX = ++position;
        list.addItem(a->BUILDLVITEM(list, a));
    }
    if (list.itemCount() > 0 && selectFirst) list.setCurrentItemNo(1);
    return true;
}

}  // namespace tamo::boards
