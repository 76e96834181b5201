#include "boards/schematicdata.h"

#include <algorithm>
#include <cstdlib>
#include <istream>

#include <QDialog>

#include "app/mainwincmds.h"
#include "app/mbox.h"
#include "app/oxlv.h"
#include "app/oydefaults.h"
#include "app/oyinifile.h"
#include "app/oysetup.h"
#include "app/translator.h"
#include "cadlink/oxbasedialog.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"

namespace tamo::boards {

namespace {

std::string trimmedText(const std::string& s) { return common::trimSpaces(s); }

bool iniLogical(const std::string& text, bool def) {
    const std::string t = fs::foldCase(trimmedText(text));
    if (t.empty()) return def;
    return t == "1" || t == "true" || t == "yes" || t == ".t." || t == "on";
}

}  // namespace

// ---- phases -------------------------------------------------------------------------------------

std::string OXVPHASEN::GETPHASENPROMPT(const std::string& phase) {
    if (phase == "L1" || phase == "L2" || phase == "L3") return phase;
    if (phase == "L1L2L3") return "L1,L2,L3";
    return {};
}

std::string OXVPHASEN::SWITCHPHASE(const std::string& previous, int poles) {
    if (poles != 1) return "L1L2L3";
    if (previous == "L1") return "L2";
    if (previous == "L2") return "L3";
    return "L1";
}

void OXVPHASEN::FILLLB(int poles, gui::ComboBox& list, const std::string& phase) {
    list.clear();
    if (poles != 1) {
        list.addItem(GETPHASENPROMPT("L1L2L3"), "L1L2L3");
    } else {
        for (const char* p : {"L1", "L2", "L3"}) list.addItem(p, p);
    }
    list.setCurrentItemNo(list.findValue(phase));
}

// ---- settings -----------------------------------------------------------------------------------

OXVSETTINGS::OXVSETTINGS(const std::string& file) : file_(file) {
    if (file_.empty()) {
        const app::OYSETUP* s = app::appObject();
        file_ = fs::join(s ? s->CSOFT2() : std::string(), "OXV.INI").string();
    }
    // The project's own copy or the release's copy, as every settings file.
    file_ = app::OYINIFILE(file_).CFILE();
    auto get = [&](const char* sec, const char* key) { return value(sec, key); };
    _XCRESERVEDESCR = get("Symbols", "ReserveZiel");
    _XCRESERVESYM = get("Symbols", "ReserveSym");
    _XCDETAILOZ = get("Symbols", "DetailOZ");
    _XCSYMCOMPONENTS = get("Symbols", "SymComponents");
    _XCSTDLINKSYM = get("Links", "StdSym");
    _XLDYNAMICLINKS = iniLogical(get("Links", "Dynamic"), false);
    _XCPAGEPREFIX = get("Links", "PagePrefix");
    _XFSLIDEFACTOR = std::max(1.0, std::atof(get("UVMan", "SLIDEFACTOR").c_str()));
    _XISLIDEOFFSET = std::atoi(get("UVMan", "SLIDEOFFSET").c_str());
    _XSIKLEMMENBEZ = static_cast<std::int16_t>(std::atoi(get("Attribs", "KLEMMENBEZ").c_str()));
    _XSISTEUERKLEMMENBEZ = static_cast<std::int16_t>(std::atoi(get("Attribs", "STEUERKLEMMENBEZ").c_str()));
    _XCSTEUERKLEMMENPREFIX = get("Attribs", "STEUERKLEMMENPREFIX");
    _XCGROUPSEP = get("Attribs", "GROUPSEP");
    _XLADJUSTPHASE = iniLogical(get("Attribs", "AdjustPhase"), true);
    _XLADJUSTKLEMMEN = iniLogical(get("Attribs", "AdjustKlemmen"), true);
    _XLADJUSTSKLEMMEN = iniLogical(get("Attribs", "AdjustSKlemmen"), true);
    _XLADJUSTBMKZ = iniLogical(get("Attribs", "AdjustBMKZ"), true);
}

std::string OXVSETTINGS::value(const std::string& section, const std::string& key) const {
    return trimmedText(profile::getString(file_, section, key, ""));
}

std::string OXVSETTINGS::GETPHASENSYM(const std::string& phase) const {
    if (phase == "L1") return value("Symbols", "SymL1");
    if (phase == "L2") return value("Symbols", "SymL2");
    if (phase == "L3") return value("Symbols", "SymL3");
    return {};
}

bool OXVSETTINGS::MAKEPERSISTENT() {
    auto put = [&](const char* key, bool on) { profile::writeString(file_, "Attribs", key, on ? "1" : "0"); };
    put("AdjustPhase", _XLADJUSTPHASE);
    put("AdjustKlemmen", _XLADJUSTKLEMMEN);
    put("AdjustSKlemmen", _XLADJUSTSKLEMMEN);
    put("AdjustBMKZ", _XLADJUSTBMKZ);
    return true;
}

// ---- attributes ---------------------------------------------------------------------------------

OXATTRIB::OXATTRIB(std::string tag, std::string value)
    : _XCTAG(std::move(tag)), _XSIATTCODE(static_cast<int>(std::atoi(_XCTAG.c_str()))), _XCVALUE(std::move(value)) {}

void OXATTDEFS::SETATTDEF(OXATTRIB& attribute) const {
    static const OXATTDEF placeholder = [] {
        OXATTDEF d;
        d.descr = "?";
        d.placeholder = true;
        return d;
    }();
    for (const auto& d : defs_)
        if (d.code == attribute._XSIATTCODE) {
            attribute._XOATTDEF = &d;
            return;
        }
    attribute._XOATTDEF = &placeholder;
}

OXATTRIBS::OXATTRIBS(std::shared_ptr<const OXATTDEFS> definitions) : defs_(std::move(definitions)) {}

namespace {

// One line of a mass file: at most 120 characters, CR LF or LF ended.
bool masLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 120) line.resize(120);
    return true;
}

}  // namespace

bool OXATTRIBS::READFROMMASFILE(std::istream& file, const OXVSETTINGS&) {
    list_.clear();
    CSYMBOL.clear();
    CCOORD.clear();
    CEED.clear();
    if (!file || file.peek() == std::char_traits<char>::eof()) return false;
    std::string line;
    masLine(file, line);  // the record's first line carries nothing read here
    if (masLine(file, line)) CSYMBOL = trimmedText(line);
    if (masLine(file, line)) CCOORD = trimmedText(line);
    if (masLine(file, line)) CEED = trimmedText(line);
    bool more = masLine(file, line);
    while (more && line != "**END") {
        std::string value;
        masLine(file, value);
        auto a = std::make_shared<OXATTRIB>(line.size() > 1 ? line.substr(1) : std::string(), value);
        if (defs_) defs_->SETATTDEF(*a);
        list_.push_back(std::move(a));
        more = masLine(file, line);
    }
    return true;
}

bool OXATTRIBS::WRITE2STKL(STKLTABLE& table, const OXVMATKL& terminals, int materialWidth) const {
    auto add = [&](std::string material, const std::string& design, double quantity) {
        if (static_cast<int>(material.size()) > materialWidth) material.resize(static_cast<std::size_t>(materialWidth));
        table.SEEK(table.KEY("0004", material, "", design));
        if (!table.FOUND()) {
            table.APPEND();
            table.PUTTEXT("SORTNR", "0004");
            table.PUTTEXT("MATERIAL", material);
            table.PUTTEXT("AUSF", design);
        }
        table.PUTNUM("MENGE", table.GETNUM("MENGE") + quantity);
    };
    std::string cable, controlCable;
    for (const auto& a : list_) {
        if (cable.empty() && terminals._XSICABLEATT != 0 && a->_XSIATTCODE == terminals._XSICABLEATT)
            cable = a->_XCVALUE;
        if (controlCable.empty() && terminals._XSISCABLEATT != 0 && a->_XSIATTCODE == terminals._XSISCABLEATT)
            controlCable = a->_XCVALUE;
        const OXATTDEF* d = a->_XOATTDEF;
        if (d && d->_XLMATERIAL && (d->_XSIMATMETHOD == 1 || d->_XSIMATMETHOD == 3))
            add(d->_XCMATDESCR, a->_XCVALUE, d->_XSIMATMETHOD == 3 ? 3.0 : 1.0);
    }
    for (const auto& a : list_) {
        const OXATTDEF* d = a->_XOATTDEF;
        if (!d || !d->_XLMATERIAL) continue;
        std::string source = d->_XSIMATMETHOD == 2 ? cable : std::string();
        if (terminals._XSISKLATT != 0 && a->_XSIATTCODE == terminals._XSISKLATT) source = controlCable;
        std::string material, design;
        if (!source.empty() && terminals.SETMATDESCR(*a, source, material, design)) add(material, design, 1.0);
    }
    return true;
}

bool OXVMATKL::SETMATDESCR(const OXATTRIB&, const std::string&, std::string&, std::string&) const { return false; }

void OXATTRIBS::READFROMUVDB(const std::vector<int>& codes, const std::string& stored, bool append, bool skipPresent) {
    if (!append) list_.clear();
    // Lines split at LF, the character before it dropped.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < stored.size()) {
        const std::size_t lf = stored.find('\n', at);
        if (lf == std::string::npos) {
            lines.push_back(stored.substr(at));
            break;
        }
        lines.push_back(stored.substr(at, lf > at ? lf - at - 1 : 0));
        at = lf + 1;
    }
    for (int code : codes) {
        const std::string tag = std::to_string(code);
        if (skipPresent && std::any_of(list_.begin(), list_.end(), [&](const auto& a) { return a->_XCTAG == tag; }))
            continue;
        auto a = std::make_shared<OXATTRIB>(tag, "");
        if (defs_) defs_->SETATTDEF(*a);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == tag) {
                a->_XCVALUE = lines[i + 1];
                lines.erase(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(i) + 2);
                break;
            }
        list_.push_back(std::move(a));
    }
}

std::string OXATTRIBS::ATTS2UVDBSTRING() const {
    std::string out;
    for (const auto& a : list_) out += a->_XCTAG + "\r\n" + a->_XCVALUE + "\r\n";
    return out;
}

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
    if (position < 1 || position > count()) return nullptr;
    return list_[static_cast<std::size_t>(position - 1)];
}

// Without the schematic data nothing is kept.
bool OXATTVALS::STOREATTRIB(const OXATTRIB&) { return false; }

void OXATTVALS::STOREATTRIBS(const OXATTRIBS& list) {
    for (const auto& a : list.list())
        if (a->_XOATTDEF && a->_XOATTDEF->history) STOREATTRIB(*a);
}

// ---- symbols ------------------------------------------------------------------------------------

OXVSYMBOLDATAPTR OXVDATA::GETSYMBOLDATA(const std::string&, bool) { return nullptr; }

std::string symbolFolder(const std::string& mode) {
    app::OYSETUP* s = app::appObject();
    if (!s || !s->_XODEFAULTS) return {};
    return mode == "3P" ? s->_XODEFAULTS->TPXGETV_3P() : s->_XODEFAULTS->TPXGETV_1P();
}

OXVSYMBOLNAME::OXVSYMBOLNAME(const std::string& mode, const std::string& path, const std::string& folder) {
    std::string base = fs::normalizeSeparators(folder.empty() ? symbolFolder(mode) : folder);
    while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    std::string p = fs::normalizeSeparators(path);
    std::string rel = p;
    if (!base.empty() && p.size() > base.size() && fs::foldCase(p.substr(0, base.size())) == fs::foldCase(base) &&
        (p[base.size()] == '/' || p[base.size()] == '\\'))
        rel = p.substr(base.size());
    for (char& c : rel)
        if (c == '/') c = '\\';
    const std::size_t dot = rel.find_last_of('.');
    const std::size_t sep = rel.find_last_of('\\');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) rel.erase(dot);
    if (rel.empty() || rel.front() != '\\') rel.insert(rel.begin(), '\\');
    _XCSYMBOLNAME = rel;
}

std::string OXVEED::CTAG() const {
    if (_XCPHASE.empty() || _XCSS.empty()) return {};
    return "|" + _XCPHASE + "|" + std::to_string(_XISTRKRNR) + "|" + _XCSS + "|";
}

// ---- automatic attributes -----------------------------------------------------------------------

namespace {
constexpr int kLinkCodes[] = {attcode::KTARGETBUSBAR, attcode::KBUSBAR1, attcode::KBUSBAR2, attcode::KPAGEBEFORE,
                              attcode::KPAGEAFTER,    attcode::KPAGE,    attcode::KLASTPAGE};
}

OXAUTOATTMETHODLINKS::OXAUTOATTMETHODLINKS(AUTOATTCLIENT& client) : client_(client) {
    if (OXATTRIBS* list = client_.OATTRIBS())
        for (const auto& a : list->list())
            if (a->_XOATTDEF && a->_XOATTDEF->automatic &&
                std::find(std::begin(kLinkCodes), std::end(kLinkCodes), a->_XSIATTCODE) != std::end(kLinkCodes))
                _XLINVOKE = true;
}

bool OXAUTOATTMETHODLINKS::INVOKE() {
    OXATTRIBS* list = client_.OATTRIBS();
    if (!list) return false;
    const OXVSETTINGS* settings = client_.OOXVSETTINGS();
    const std::string prefix = settings ? settings->_XCPAGEPREFIX : std::string();
    auto pageText = [&](const std::string& page) { return page.empty() ? std::string() : prefix + " " + page; };
    for (const auto& a : list->list()) {
        switch (a->_XSIATTCODE) {
        case attcode::KTARGETBUSBAR: a->_XCVALUE = client_.targetBusbar(); break;
        case attcode::KBUSBAR1:
        case attcode::KBUSBAR2: a->_XCVALUE = client_.AUTOATTGETSS(); break;
        case attcode::KPAGEBEFORE: a->_XCVALUE = pageText(client_.pageFrom()); break;
        case attcode::KPAGEAFTER: a->_XCVALUE = pageText(client_.pageTo()); break;
        case attcode::KPAGE: a->_XCVALUE = client_.page(); break;
        case attcode::KLASTPAGE: a->_XCVALUE = client_.lastPage(); break;
        default: break;
        }
    }
    return true;
}

// ---- built-in dialogs ---------------------------------------------------------------------------

namespace {

// Lists the owner's attributes: code, description, value. Editing needs the
// schematic data.
class AttributeListPage : public OXVATTEDITTABDIALOG {
public:
    AttributeListPage(QWidget* parent, AUTOATTCLIENT& owner) : owner_(owner), page_(parent, "ATTLISTPAGEWIN") {
        page_.setClassName("ATTLISTPAGEDIALOG");
        auto& lv = page_.adopt<app::OXLV>("LVATTRIBS");
        const int cx = page_.baseUnits().cx;
        lv.ADDCOLUMN({"ATT_CODE", "Code", 6 * cx, 1});
        lv.ADDCOLUMN({"ATT_DESCR", "Attribut", 22 * cx, 0});
        lv.ADDCOLUMN({"ATT_VALUE", "Wert", 22 * cx, 0});
        lv.setGridLines(true);
        page_.TRANSLATE();
    }
    gui::Dialog& page() override { return page_; }
    void INITLV() override {
        auto& lv = page_.get<app::OXLV>("LVATTRIBS");
        lv.deleteAll();
        OXATTRIBS* list = owner_.OATTRIBS();
        if (!list) return;
        for (const auto& a : list->list()) {
            gui::ListViewItem it;
            it.texts["ATT_CODE"] = a->_XCTAG;
            it.texts["ATT_DESCR"] = a->_XOATTDEF && !a->_XOATTDEF->placeholder ? a->_XOATTDEF->descr : std::string();
            it.texts["ATT_VALUE"] = a->_XCVALUE;
            lv.addItem(it);
        }
    }
    void REFRESHLV() override { INITLV(); }
    void EDITATTS() override { app::showLaterDialog("OXVATTEDITDIALOG", app::handleOf(page_.window()), {}); }
    void DISABLECONTROLS() override {
        auto& lv = page_.get<app::OXLV>("LVATTRIBS");
        lv.deleteAll();
        lv.setEnabled(false);
    }
    void ENABLECONTROLS() override { page_.get<app::OXLV>("LVATTRIBS").setEnabled(true); }

private:
    AUTOATTCLIENT& owner_;
    cadlink::_OXBASEDIALOG page_;
};

SCHEMATICDATALINKS& builtIn() {
    static SCHEMATICDATALINKS links;
    return links;
}
SCHEMATICDATALINKS* g_links = nullptr;

}  // namespace

std::shared_ptr<OXVDATA> SCHEMATICDATALINKS::makeSymbolData(const std::string& mode) {
    return std::make_shared<OXVDATA>(mode);
}
std::shared_ptr<OXATTDEFS> SCHEMATICDATALINKS::makeAttDefs() { return std::make_shared<OXATTDEFS>(); }
std::shared_ptr<OXATTVALS> SCHEMATICDATALINKS::makeAttVals() { return std::make_shared<OXATTVALS>(); }
std::shared_ptr<OXVMATKL> SCHEMATICDATALINKS::makeTerminalRules() { return std::make_shared<OXVMATKL>(); }

SymbolChoice SCHEMATICDATALINKS::OXVINSDIALOG(QWidget* owner, bool calledByCad, const std::string& startPath,
                                              const std::string& mode) {
    SymbolChoice choice;
    const auto outcome = app::showLaterDialog("OXVINSDIALOG", app::handleOf(owner),
                                              {Value(calledByCad), Value(startPath), Value(mode)});
    if (!outcome) return choice;
    choice.status = outcome->status;
    if (auto it = outcome->results.find("_XCSYMBOL"); it != outcome->results.end()) choice.symbol = it->second.textOr();
    return choice;
}

std::unique_ptr<OXVATTEDITTABDIALOG> SCHEMATICDATALINKS::makeAttEditTab(QWidget* parent, AUTOATTCLIENT& owner, bool,
                                                                        bool) {
    return std::make_unique<AttributeListPage>(parent, owner);
}

std::unique_ptr<OXAUTOATTMETHOD> SCHEMATICDATALINKS::makeAutoAttMethod(const std::string& className,
                                                                       AUTOATTCLIENT& client) {
    if (className == "OXAUTOATTMETHODLINKS") return std::make_unique<OXAUTOATTMETHODLINKS>(client);
    return nullptr;
}

SCHEMATICDATALINKS& schematicData() { return g_links ? *g_links : builtIn(); }
void setSchematicData(SCHEMATICDATALINKS* links) { g_links = links; }

}  // namespace tamo::boards
