// The line information of the cable manager's main page: consumers, length and
// connected load of the listed cables against the line's limits, and the
// running totals a line's continuation in another drawing starts from.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <algorithm>
#include <any>
#include <unordered_set>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmstdman.h"
#include "classification/oyob.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "symbols/oxvgtypes.h"

namespace tamo::cables {

namespace {

struct LineTotals {
    int consumers = 0;
    double length = 0;
    double load = 0;
    std::unordered_set<std::string> counted;
    std::vector<std::optional<double>> highest;
};

// A consumer of the line is what the device list lists on it: every end with
// a library symbol that is neither a board nor a drawing transition. Only a
// consumer class the master data define and mark as not counted by the cable
// manager leaves its devices out; a symbol without a class, or of a class the
// master data do not define, counts.
bool countsAsLineConsumer(int vgType, const symbols::OXVGTYPES& classes) {
    return vgType == 0 || !classes.GETTYPEBYID(vgType) || classes.ISTYPECM(vgType);
}

// A figure of the line information with two decimals, as wide as it needs:
// the box is no fixed field, a long line's length shows in full.
std::string lineInfoNumber(double value) { return num::str(value, 0, 2); }

void countLineEnd(const std::string& handle, const OXCMSYMBOLPTR& symbol, LineTotals& t,
                  objects::SymbolLibrary* library, const symbols::OXVGTYPES& classes) {
    if (handle.empty() || !symbol) return;
    const objects::OXIOBJECT* object = symbol->_XOOBJECT.get();
    if (object && (!common::trimSpaces(object->GETPROPVALUE(objects::OXI::KPROPCMUV)).empty() ||
                   !common::trimSpaces(object->GETPROPVALUE(objects::OXI::KPROPCMLINK)).empty()))
        return;
    // One object once, however its handle is padded: the list's stored cables
    // carry it blank-padded, a cable just drawn trimmed.
    const std::string drawing = object ? common::trimSpaces(object->_XCDWG) : std::string();
    if (!t.counted.insert(drawing + "|" + common::trimSpaces(handle)).second) return;
    // An end whose symbol the library lacks counts no consumer and adds only its
    // own connected load; without a library the type lookup is skipped the same way.
    const objects::SymbolRecord* sym = symbol->_XOSYM.get();
    if (sym && countsAsLineConsumer(sym->_XSIVGTYPE, classes)) ++t.consumers;
    const std::string own = object ? common::trimSpaces(object->GETPROPVALUE(objects::OXI::KPROPCONVAL)) : "";
    if (!own.empty()) {
        t.load += num::val(own);
    } else if (sym) {
        classification::OYOBS* types = library ? library->types() : nullptr;
        const std::string typeOz = object ? common::trimSpaces(object->GETPROPVALUE(objects::OXI::KPROPTYPE)) : "";
        auto type = types && !typeOz.empty() ? types->SEEKOB(typeOz) : nullptr;
        if (type && !common::trimSpaces(type->_XCMACRO).empty())
            t.load += num::val(type->_XCMACRO);
        else
            t.load += sym->_XFCONVAL;
    }
    const std::size_t subLine = symbol->_XISUBLINE > 0 ? static_cast<std::size_t>(symbol->_XISUBLINE) : 1;
    if (t.highest.size() < subLine) t.highest.resize(subLine);
    auto& slot = t.highest[subLine - 1];
    slot = std::max(slot.value_or(0), static_cast<double>(symbol->_XIADR));
}

void addLineInfoRow(gui::ListView& lv, const std::string& caption, double value, double limit,
                    const std::string& valueText, const std::string& limitText) {
    gui::ListViewItem row;
    row.texts["PROPS_PROP"] = caption;
    row.texts["PROPS_VAL"] = valueText;
    row.texts["PROPS_MAX"] = limit == 0 ? std::string() : limitText;
    row.image = limit != 0 && limit < value ? 2 : 1;
    lv.addItem(row);
}

// The cables of the page's cable list, in list order (the chain order of the line).
std::vector<OXCMCABLEPTR> lineInfoCables(const OXCMDIALOG& w) {
    std::vector<OXCMCABLEPTR> out;
    if (!w._XOPAGE) return out;
    const gui::ListView& lvc = w._XOPAGE->get<gui::ListView>("LVC");
    for (int no = 1; no <= lvc.itemCount(); ++no)
        if (const gui::ListViewItem* it = lvc.itemRef(no))
            if (auto cable = OXCMDIALOG::cableOf(*it)) out.push_back(cable);
    return out;
}

constexpr const char* kAdrJobTitle = "Kabel-Manager";

// The data-group rows of the written symbols, one after another, as the job's parameters.
std::vector<std::string> adrJobParameters(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace

void OXCMDIALOG::ADJUSTCLADR() {
    if (!_XOPAGE || !_XOCM) return;
    const gui::ListView& lvc = _XOPAGE->get<gui::ListView>("LVC");
    std::vector<gui::ListViewItem> rows;
    for (int no = 1; no <= lvc.itemCount(); ++no)
        if (const gui::ListViewItem* it = lvc.itemRef(no)) rows.push_back(*it);
    if (rows.empty()) return;
    CHECKCONNECTED(rows);
    _XOCM->ADJUSTCLADR(lineInfoCables(*this));
}

void OXCMDIALOG::PBADR() {
    bool sent = false;
    {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        sent = _XOCM->UPDATEADR(false, _XLPARTIALLABELUPDATE, _XOOB ? _XOOB->_XCOZ : std::string());
        QApplication::restoreOverrideCursor();
    }
    if (!sent) {
        app::NOTSAVED(app::handleOf(window()),
                      _XOCM->_XCNOTSAVED.empty() ? objects::cadObjectFileName() : _XOCM->_XCNOTSAVED);
        return;
    }
    STARTCADJOB([this] { PBADRCALLBACK(); }, kAdrJobTitle, "UPDATE", adrJobParameters(_XOCM->_XAPARAMETER));
}

void OXCMDIALOG::PBADRREORG() {
    if (get<gui::Button>("CBFILTER").isChecked()) {
        app::MBOX(app::handleOf(window()), "Diese Funktion ist bei eingeschaltetem Filter nicht ausführbar.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return;
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool stored = _XOCM->UPDATEADR(true);
    QApplication::restoreOverrideCursor();
    if (!stored) {
        app::NOTSAVED(app::handleOf(window()), _XOCM->_XCNOTSAVED);
        return;
    }
    STARTCADJOB([this] { PBADRCALLBACK(); }, kAdrJobTitle, "UPDATE", adrJobParameters(_XOCM->_XAPARAMETER));
}

void OXCMDIALOG::PBADRCALLBACK() {
    setStatusToSend("CANCEL");
    setResultsToSend({});
}

void OXCMDIALOG::DISPLAYLINEINFO() {
    gui::ListView& props = get<gui::ListView>("LVSYSTEMPROPS");
    if (!_XOSL)
        if (objects::OXIDOCMANAGER* dm = objects::docManager()) _XOSL = dm->GETSLOBJECT();
    if (!_XOCMVGTYPES) _XOCMVGTYPES = std::make_shared<symbols::OXVGTYPES>();
    UPDATELINEMARKER();
    ADJUSTCLADR();
    const std::vector<OXCMCABLEPTR> listed = lineInfoCables(*this);
    props.deleteAll();
    if (!_XOCM || !_XLLINE || !_XOOB) return;

    LineTotals t;
    for (const auto& cable : listed) {
        if (const auto& before = cable->_XOLINKEDCABLE) {
            t.length = before->_XFLINKEDLENGTH;
            t.load = before->_XFLINKEDCONVAL;
            t.consumers = before->_XILINKEDHOWMANY;
        }
        countLineEnd(cable->_XCHFROM, cable->_XOSYMBOLFROM, t, _XOSL, *_XOCMVGTYPES);
        countLineEnd(cable->_XCHTO, cable->_XOSYMBOLTO, t, _XOSL, *_XOCMVGTYPES);
        // The sum of the lengths the cable list shows beside it.
        t.length += cable->SHOWNLENGTH();
        if (!cable->_XCLINKTT.empty()) {
            cable->_XFLINKEDLENGTH = t.length;
            cable->_XFLINKEDCONVAL = t.load;
            cable->_XILINKEDHOWMANY = t.consumers;
            cable->_XALINKEDADR = t.highest;
            // A refused lock leaves the record; the figures shown stay the same.
            if (!_XOCM->STORECABLE(*cable)) {
                cmNotStored(*_XOCM, *cable);
                return;
            }
        }
    }

    const app::OYSETUP* s = app::appObject();
    if (s && s->CLICENSE() == app::OYSETUP::KRUDURAZ)
        _XOCM->GETLINESETTINGS(
            static_cast<int>(_XOOB->_XUDATA.isText() ? num::val(_XOOB->_XUDATA.text()) : _XOOB->_XUDATA.numberOr(0)));
    int maxConsumers = 0;
    double maxLength = 0, maxLoad = 0;
    if (!_XLPOWEREXPORT || (s && s->_XLUK)) {
        maxConsumers = _XOCM->_XIMAXCLIENTS;
        maxLength = _XOCM->_XFMAXLENGTH;
        maxLoad = _XOCM->_XFMAXCONVAL;
    } else if (auto first = _XOCM->GETFIRSTCABLE(_XOOB->_XCOSOZ, _XOOB->_XCOZ)) {
        if (!_XOSTDMAN) _XOSTDMAN = std::make_shared<OXCMSTDMAN>();
        if (_XOSTDMAN->SETCABLE(*first)) {
            maxLoad = _XOSTDMAN->GETMAXLOAD();
            maxLength = _XOSTDMAN->GETMAXLENGTH(t.load);
        }
    }

    const app::USUNITS& units = app::usUnits();
    addLineInfoRow(props, app::_T("Verbraucher:"), t.consumers, maxConsumers, std::to_string(t.consumers),
                   std::to_string(maxConsumers));
    // The lengths are shown in the edition's units; so is the row's label.
    addLineInfoRow(props, units.UNITCAPTION(app::_T("Länge [m]:")), t.length, maxLength,
                   units.STR2IMP(lineInfoNumber(t.length), std::nullopt, std::nullopt, true),
                   units.STR2IMP(lineInfoNumber(maxLength), std::nullopt, std::nullopt, true));
    if (!_XLUSPANEL) {
        // The load's unit, as the cabling system names it (none: no unit shown).
        const std::string unit = common::trimSpaces(_XOCM->_XCCONVALTYPE);
        addLineInfoRow(props, app::_T("Verbrauch") + (unit.empty() ? "" : " " + unit) + ":", t.load, maxLoad,
                       lineInfoNumber(t.load), lineInfoNumber(maxLoad));
    }
}

void OXCMDIALOG::PBLINEINFOREFRESH() {
    DISPLAYLINEINFO();
    DISPLAYCL();
}

// ---- drawing transitions of the selected cable end

void OXCMDIALOG::DISPLAYLINKS() {
    if (!_XOPAGE) return;
    gui::ListView& links = _XOPAGE->get<gui::ListView>("LVLINKS");
    links.deleteAll();
    if (_XASELCL.size() == 1 && !_XASELC.empty()) {
        if (const auto cable = cableOf(_XASELC.front()); cable && (cable->ISLINKFROM() || cable->ISLINKTO())) {
            const std::any& row = _XASELCL.front().value;
            const int end = row.type() == typeid(int) ? std::any_cast<int>(row) : 0;
            cable->LINKS2LV(links, end == 1);
        }
    }
    MODELINKS();
}

void OXCMDIALOG::MODELINKS() {
    if (!_XOPAGE) return;
    CMXTABCMDIALOG& p = *_XOPAGE;
    if (gui::Control* c = p.control("LVLINKS")) c->setEnabled(true);
    if (gui::Control* c = p.control("PBLINKCONNECT")) c->setEnabled(p.get<gui::ListView>("LVLINKS").itemCount() > 0);
    for (const char* b : {"PBLINKDEF", "PBLINKAUTO", "PBLINKVIS"})
        if (gui::Control* c = p.control(b)) c->setEnabled(true);
}

bool OXCMDIALOG::SETUPKABZLERRLV(gui::ListView& lv) const {
    constexpr int charWidth = 6;
    const struct {
        const char* name;
        const char* caption;
        int chars, align;
    } cols[] = {{"KABZL_KNR", "Kabel/Linie", 15, 0}, {"KABZL_DWG", "DWG", 15, 0}, {"KABZL_ERR", "Hinweis", 40, 1}};
    for (const auto& c : cols) app::addListColumn(lv, {c.name, c.caption, c.chars * charWidth, c.align});
    gui::setIconRowHeight(lv);
    return true;
}

bool OXCMDIALOG::KABZLERR2LV(gui::ListView& lv) const {
    for (const auto& e : _XAKABZLERRORS) {
        gui::ListViewItem row;
        row.texts["KABZL_KNR"] = e._XCKNR;
        row.texts["KABZL_DWG"] = e._XCDWG;
        row.texts["KABZL_ERR"] = e._XCERR;
        lv.addItem(row);
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
    return true;
}

void installCableLineInfoCommands() {
    OXCMDIALOG::setCommand("PBLINEINFOREFRESH", [](OXCMDIALOG& w) { w.PBLINEINFOREFRESH(); });
    OXCMDIALOG::setCommand("PBADR", [](OXCMDIALOG& w) { w.PBADR(); });
    OXCMDIALOG::setCommand("PBADRREORG", [](OXCMDIALOG& w) { w.PBADRREORG(); });
}

}  // namespace tamo::cables
