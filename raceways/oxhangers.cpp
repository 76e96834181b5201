/*
 * Loads hangers, groups and styles from the settings file and links them by number. An OXHANGERS
 * must exist first, since references look up their hanger in it by id and OXHANGERSTYLES reopens
 * the same file. A reference then travels three ways: as a six-word text, into dialog controls, or
 * as values appended to a CAD record. Both record writers share recordHead for the first four
 * values and GETHEIGHT for the last one. Entries are held by shared pointers, so a reference keeps
 * its hanger alive even after the catalogue is gone.
 */
#include "raceways/oxhangers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "app/text/translator.h"
#include "app/values/oyinifile.h"
#include "app/values/usunits.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "raceways/rwcounts.h"
#include "raceways/rwdata.h"

namespace tamo::raceways {

namespace {

constexpr const char* kHangerSection = "HANGERS";

// Casting a double beyond the int range is undefined, so such values give 0, as does NaN, which
// fails both comparisons. The fraction is cut: 2.9 gives 2.
int hangerWholeNumber(double n) { return n > -1e9 && n < 1e9 ? static_cast<int>(n) : 0; }

}  // namespace

std::string hangerDecimalText(double value) { return num::shortestText(value); }

std::string hangerOffsetText(double value) {
    // A field of seven characters would cut or star an offset beyond
    // 999.999; the reference must keep it whole.
    return common::trimSpaces(num::str(value, 40, 3));
}

// ---------------------------------------------------------------- catalogue

bool OXHANGER::READFROMINIFILE(app::OYINIFILE& ini, int n) {
    // Entry 3 reads keys such as "HANGER3_DESCR" and "HANGER3_TYPE".
    const std::string p = "HANGER" + std::to_string(n) + "_";
    auto text = [&](const char* key) { return ini.GETSTRINGVALUE(kHangerSection, p + key); };
    auto whole = [&](const char* key) { return ini.GETINTVALUE(kHangerSection, p + key); };
    auto real = [&](const char* key) { return ini.GETFLOATVALUE(kHangerSection, p + key); };
    auto logical = [&](const char* key) { return ini.GETBOOLVALUE(kHangerSection, p + key); };
    // The id is the position in the file and ASSTRING stores it, so moving or inserting entries
    // makes stored references point to other hangers.
    _XIID = n;
    _XCDESCR = text("DESCR");
    _XSITYPE = static_cast<short>(whole("TYPE"));
    _XSISHAPE = static_cast<short>(whole("SHAPE"));
    _XFDIMENSION1 = real("DIMENSION1");
    _XCSYM = text("SYM");
    _XICONNECTIONS = whole("CONNECTIONS");
    _XFCONOFFSET1 = real("CONNECT1_OFFSET");
    _XFCONOFFSET2 = real("CONNECT2_OFFSET");
    _XFOFFSETZ = real("ZOFFSET");
    _XFOFFSETX = real("XOFFSET");
    _XLNOLOWER = logical("PLEASEDONOTLOWERABIT");
    _XIGROUP = whole("GROUP");
    _XLNEEDSBRACKET = logical("NEEDSBRACKET");
    _XFMOUNTINGOFFSET = real("MOUNTINGOFFSET");
    _XFBRACKETOFFSET = real("BRACKETOFFSET");
    return true;
}

std::string OXHANGERS::catalogueFile() {
    const std::string folder = racewayMasterDataFolder();
    // Without a master-data folder a bare name would be looked up in the INI folder.
    return folder.empty() ? std::string() : fs::join(folder, "OXHANGER.INI").string();
}

OXHANGERS::OXHANGERS() : OXHANGERS(catalogueFile()) {}

OXHANGERS::OXHANGERS(const std::string& file) : file_(file) {
    // An empty path leaves both lists empty, so each lookup by id answers null.
    if (file_.empty()) return;
    app::OYINIFILE ini(file_);
    const int n = racewayCount(ini, kHangerSection, "HowMany", kHangerSection,
                               [](int i) { return "HANGER" + std::to_string(i) + "_DESCR"; });
    for (int i = 1; i <= n; ++i) {
        auto h = std::make_shared<OXHANGER>();
        h->READFROMINIFILE(ini, i);
        _XAHANGERLIST.push_back(std::move(h));
    }
    const int k = racewayCount(ini, "GROUPS", "HowMany", "GROUPS",
                               [](int i) { return "G" + std::to_string(i) + "_ID"; });
    for (int i = 1; i <= k; ++i) {
        auto g = std::make_shared<OXHANGERGROUP>();
        g->READFROMINIFILE(ini, i);
        _XAGROUPLIST.push_back(std::move(g));
    }
}

// Ids start at 1, so the 0 that ASSTRING writes for a reference without a hanger finds nothing
// here.
OXHANGERPTR OXHANGERS::GETHANGERBYID(int id) const {
    for (const auto& h : _XAHANGERLIST)
        if (h->_XIID == id) return h;
    return nullptr;
}

// Group ids come from the file, unlike hanger ids; if two groups share one, the first in file
// order wins.
OXHANGERGROUPPTR OXHANGERS::GETGROUPBYID(int id) const {
    for (const auto& g : _XAGROUPLIST)
        if (g->_XIID == id) return g;
    return nullptr;
}

// The filter asks the entry's own group whether it lists the wanted id. An entry whose group lists
// 2 and 5 is offered for group 5 but not for group 3.
void OXHANGERS::HANGERS2LB(gui::ComboBox& list, int type, int group, bool groupFilter) const {
    list.clear();
    list.addItem(app::_T("<ohne>"), "");
    for (const auto& h : _XAHANGERLIST) {
        if (h->_XSITYPE != type) continue;
        if (groupFilter) {
            const auto g = GETGROUPBYID(h->_XIGROUP);
            // An entry whose group id is not in the catalogue is left out, not shown as fitting
            // everything.
            if (!g || !g->ISCOMPATIBLE(group)) continue;
        }
        list.addItem(h->_XCDESCR, std::to_string(h->_XIID));
    }
    list.setCurrentItemNo(1);
}

// The values are the alignment numbers as text, which WRITETOUI searches for; the labels are
// translated and cannot serve for that.
void OXHANGERS::ALIGNMENT2LB(gui::ComboBox& list) {
    list.clear();
    list.addItem(app::_T("Start"), std::to_string(KALIGNMENTSTART));
    list.addItem(app::_T("Mitte"), std::to_string(KALIGNMENTCENTER));
    list.addItem(app::_T("Ende"), std::to_string(KALIGNMENTEND));
    list.setCurrentItemNo(2);
}

void OXHANGERS::ROTATION2LB(gui::ComboBox& list) {
    list.clear();
    list.addItem(app::_T("Links", "HANGER_CSS"), std::to_string(KROTATIONLEFT));
    list.addItem(app::_T("Rechts", "HANGER_CSS"), std::to_string(KROTATIONRIGHT));
    list.setCurrentItemNo(1);
}

OXHANGERPTR OXHANGERS::hangerOf(const gui::ComboBox& list, int no) const {
    // Item 1 is "<ohne>", so hangers start at item 2; this also rejects 0 for no selection.
    if (no < 2 || no > list.itemCount()) return nullptr;
    const std::string value = list.itemValue(no);
    return value.empty() ? nullptr : GETHANGERBYID(std::atoi(value.c_str()));
}

// ---------------------------------------------------------------- reference

std::string OXHANGERREF::ASSTRING() const {
    // Id 0 stands for no hanger. READFROMSTRING refuses such a text, so an empty reference does
    // not survive the round trip.
    const int id = _XOHANGER ? _XOHANGER->_XIID : 0;
    return std::to_string(id) + ";" + std::to_string(_XSIALIGNMENT) + ";" + hangerOffsetText(_XFOFFSETX) + ";" +
           hangerOffsetText(_XFOFFSETY) + ";" + std::to_string(_XSIANCHORTYPE) + ";" + _XCANCHOR;
}

// Reverses ASSTRING: "3;2;0.100;0.000;1;2.50" gives hanger 3, alignment 2, offsets 0.1 and 0,
// anchor type 1 and anchor "2.50". The anchor must not hold a ";", because that changes the number
// of words.
bool OXHANGERREF::READFROMSTRING(const std::string& text, const OXHANGERS& hangers, bool keepAnchor) {
    const std::vector<std::string> words = common::GETSTRWORDSDELIMITER(text, ';');
    if (words.size() != 6) return false;
    // From here on the old hanger is lost, even when the id is unknown and the answer is false;
    // the other members then keep their values.
    _XOHANGER = hangers.GETHANGERBYID(hangerWholeNumber(num::val(words[0])));
    if (!_XOHANGER) return false;
    _XSIALIGNMENT = static_cast<short>(hangerWholeNumber(num::val(words[1])));
    _XFOFFSETX = num::val(words[2]);
    _XFOFFSETY = num::val(words[3]);
    // With keepAnchor the target keeps its own height while it takes over hanger, alignment and
    // offsets.
    if (!keepAnchor) {
        _XSIANCHORTYPE = static_cast<short>(hangerWholeNumber(num::val(words[4])));
        _XCANCHOR = words[5];
    }
    return true;
}

// Hanger 1 and alignment 2 (centre) are the fallbacks for missing keys. The anchor is not part of
// a style and stays as it was.
bool OXHANGERREF::READFROMINIFILE(app::OYINIFILE& ini, const std::string& prefix, const OXHANGERS& hangers) {
    _XOHANGER = hangers.GETHANGERBYID(ini.GETINTVALUE("STYLES", prefix + "_HANGER", 1));
    if (!_XOHANGER) return false;
    _XSIALIGNMENT = static_cast<short>(ini.GETINTVALUE("STYLES", prefix + "_ALIGNMENT", 2));
    _XFOFFSETX = ini.GETFLOATVALUE("STYLES", prefix + "_OFFSETX", 0);
    _XFOFFSETY = ini.GETFLOATVALUE("STYLES", prefix + "_OFFSETY", 0);
    return true;
}

// The height has three sources: the anchor text itself for an absolute height, the level height of
// the project settings for the anchor "000", and otherwise the shortcut of the entry that the
// anchor names in the heights list.
std::optional<std::string> OXHANGERREF::GETHEIGHT(const classification::OYOBS* heights, bool bracket) const {
    std::string height;
    if (_XSIANCHORTYPE == KANCHORTYPEABSOLUTEZ) {
        height = _XCANCHOR;
    } else if (_XCANCHOR == "000") {
        objects::OXIDOCMANAGER* dm = objects::docManager();
        // Without an open document there is no settings object, and the height counts as not
        // found.
        const auto settings = dm && dm->_XODOC ? dm->_XODOC->GETSETTINGSOBJECT() : nullptr;
        if (!settings) return std::nullopt;
        height = settings->GETPROPVALUE(objects::OXI::KPROPSETTINGS3DLEVELHEIGHT);
    } else {
        const auto item = heights ? heights->SEEKOB(_XCANCHOR) : nullptr;
        if (!item) return std::nullopt;
        height = item->_XCSHORTCUT;
    }
    // A bracket sits 0.01 lower unless its hanger forbids it or has shape 3: "2.5" becomes "2.49".
    // Without this step the height text is passed on exactly as stored.
    if (bracket && _XOHANGER && !_XOHANGER->_XLNOLOWER && _XOHANGER->_XSISHAPE != 3)
        height = hangerDecimalText(num::val(height) - 0.01);
    return height;
}

std::vector<std::string> OXHANGERREF::recordHead(const objects::OXIOBJECT& object) const {
    // A reference without a hanger still gives four values, with shape 0 and dimension 0, so the
    // later values keep their places.
    const OXHANGER empty;
    const OXHANGER& h = _XOHANGER ? *_XOHANGER : empty;
    // The fourth value depends on the shape: the symbol name for shapes 2 and 3, the first
    // dimension for the others.
    const bool symbolBody = h._XSISHAPE == 2 || h._XSISHAPE == 3;
    return {"HANGER", object.GETPROPVALUE(objects::OXI::KPROPCADHANDLE), std::to_string(h._XSISHAPE),
            symbolBody ? h._XCSYM : hangerDecimalText(h._XFDIMENSION1)};
}

bool OXHANGERREF::WRITE2IPCDATA(const objects::OXIOBJECT& object, const std::string& category,
                                const std::string& ifcType, const classification::OYOBS* heights,
                                std::vector<std::string>& values, bool bracket,
                                const std::optional<std::string>& seventh,
                                const std::optional<std::string>& eighth) const {
    // Asked before anything is appended: a half-written record would shift all values that follow
    // it in the shared list.
    const auto height = GETHEIGHT(heights, bracket);
    if (!height) return false;
    std::vector<std::string> r = recordHead(object);
    r.push_back(category);
    r.push_back(_XOHANGER ? _XOHANGER->_XCDESCR : std::string());
    r.push_back(ifcType);
    r.push_back(object.GETUNIQUEHANDLE());
    r.push_back(std::to_string(_XSIALIGNMENT));
    // When seventh is given, the two texts replace both offsets, with eighth written first and
    // seventh second. An eighth without a seventh is ignored.
    r.push_back(seventh ? eighth.value_or(std::string()) : hangerDecimalText(_XFOFFSETX));
    r.push_back(seventh ? *seventh : hangerDecimalText(_XFOFFSETY));
    r.push_back(*height);
    values.insert(values.end(), r.begin(), r.end());
    return true;
}

// Works like WRITE2IPCDATA but leaves out category, description, IFC type and unique handle, so
// the alignment follows directly on the head.
bool OXHANGERREF::WRITE2IPCDATANEW(const objects::OXIOBJECT& object, const classification::OYOBS* heights,
                                   std::vector<std::string>& values, bool bracket,
                                   const std::optional<std::string>& fifth,
                                   const std::optional<std::string>& sixth) const {
    const auto height = GETHEIGHT(heights, bracket);
    if (!height) return false;
    std::vector<std::string> r = recordHead(object);
    r.push_back(std::to_string(_XSIALIGNMENT));
    // As in the long record, sixth is written before fifth.
    r.push_back(fifth ? sixth.value_or(std::string()) : hangerDecimalText(_XFOFFSETX));
    r.push_back(fifth ? *fifth : hangerDecimalText(_XFOFFSETY));
    r.push_back(*height);
    values.insert(values.end(), r.begin(), r.end());
    return true;
}

bool OXHANGERREF::WRITETOUI(gui::ComboBox& hangers, gui::ComboBox* alignment, gui::Edit* offsetX, gui::Edit* offsetY,
                            gui::Edit* anchor) const {
    // Without a hanger, or with one the list does not offer, the present selection stays; the
    // caller should fill the list first.
    if (_XOHANGER) {
        const std::string id = std::to_string(_XOHANGER->_XIID);
        for (int n = 2; n <= hangers.itemCount(); ++n) {
            if (hangers.itemValue(n) == id) {
                hangers.setCurrentItemNo(n);
                break;
            }
        }
    }
    if (alignment) {
        const int at = alignment->findValue(std::to_string(_XSIALIGNMENT));
        if (at > 0) alignment->setCurrentItemNo(at);
    }
    auto& units = app::usUnits();
    // Each of these fields is optional, and its text passes through the unit conversion for
    // display.
    if (offsetX) offsetX->setText(units.STR2IMP(hangerOffsetText(_XFOFFSETX)));
    if (offsetY) offsetY->setText(units.STR2IMP(hangerOffsetText(_XFOFFSETY)));
    if (anchor) anchor->setText(units.STR2IMP(_XCANCHOR));
    return true;
}

// ---------------------------------------------------------------- styles

OXHANGERSTYLES::OXHANGERSTYLES(OXHANGERSPTR hangers) : _XOHANGERS(std::move(hangers)) {
    // The styles need the catalogue both for its path and for resolving hanger ids.
    if (!_XOHANGERS || _XOHANGERS->file_.empty()) return;
    app::OYINIFILE ini(_XOHANGERS->file_);
    const int n = racewayCount(ini, "STYLES", "HowMany", "STYLES",
                               [](int h) { return "STYLE" + std::to_string(h) + "_DESCR"; });
    for (int h = 1; h <= n; ++h) {
        OXHANGERSTYLE style;
        const std::string p = "STYLE" + std::to_string(h);
        style._XCDESCR = ini.GETSTRINGVALUE("STYLES", p + "_DESCR");
        const int count = racewayCount(ini, "STYLES", p + "_HOWMANY", "STYLES",
                                       [&p](int t) { return p + "_" + std::to_string(t) + "_HANGER"; });
        for (int t = 1; t <= count; ++t) {
            OXHANGERREF ref;
            // A reference whose hanger is gone stays, without an entry.
            ref.READFROMINIFILE(ini, p + "_" + std::to_string(t), *_XOHANGERS);
            // Added whatever the read answered, so that reference t of the file stays at position
            // t of the style.
            style._XAHANGERS.push_back(std::move(ref));
        }
        _XASTYLES.push_back(std::move(style));
    }
}

void OXHANGERSTYLES::STYLES2LB(gui::ComboBox& list) const {
    list.clear();
    // The value is the position counted from 1, so index 0 of _XASTYLES has the value "1".
    for (std::size_t i = 0; i < _XASTYLES.size(); ++i) list.addItem(_XASTYLES[i]._XCDESCR, std::to_string(i + 1));
    list.setCurrentItemNo(1);
}

}  // namespace tamo::raceways
