/*
 * Reads a tree of storeys, shafts and raceways (levels 1, 2 and 3) and works out how far apart two
 * raceways are and which riser sections join them. The system's mask cuts an OZ into its level
 * parts; the shaft and raceway parts together name the same riser on each storey. GETLENGTH and
 * GETCABLE both book a storey's height on the step between it and the next one up. The dialog
 * methods serve the editing of the same tree: they label the fields, check them and pick the
 * installation method that GETCABLE later reads from the raceway's macro.
 */
#include "cables/oxcmlinks.h"
#include "cables/cableutil.h"

#include <algorithm>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "classification/obitemdialog.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

using app::_T;

using classification::OYOB;
using classification::OYOBPTR;

namespace {

// An empty directory gives the bare name, so no leading slash turns it into a path from the root.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A number as the user or the table holds it, with the program's separator.
using util::readNumber;

}  // namespace

OXCMLINKS::OXCMLINKS(VASPTR methods) {
    _XOVAS = methods ? std::move(methods) : valinks().openVAS(app::currentProjectDirectory(), false);
    if (!_XOVAS || _XOVAS->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    const auto* setup = app::appObject();
    classification::OYOSYSTEMS systems(joinPath(setup ? setup->CSOFT2() : std::string(), "OXI.INI"));
    auto system = systems.GETOSYSTEMBYINDEX(4);
    if (!system) {
        _XSIRC = -1;
        return;
    }
    _XOOBS = std::make_shared<classification::OYOBS>(joinPath(app::currentProjectDirectory(), "CMLINKS.DBF"), system,
                                                     false, true);
    if (_XOOBS->_XSIRC == -1)
        _XSIRC = -1;
    else
        _XOOBS->_XLIMPSHORTCUT = true;
}

OXCMLINKS::OXCMLINKS(std::shared_ptr<classification::OYOBS> tree, VASPTR methods)
    : _XOOBS(std::move(tree)), _XOVAS(std::move(methods)) {
    if (!_XOOBS || !_XOVAS) _XSIRC = -1;
}

// Cuts the levels from..to out of an OZ, both included; without a mask the result is empty.
std::string OXCMLINKS::part(const std::string& oz, int from, int to) const {
    const auto& mask = _XOOBS->_XOOSYSTEM->_XOOZMASK;
    return mask ? mask->GETTITELOZPARTS(oz, from, to) : std::string();
}

// Storeys are compared by the number in their first level, not as text, so that 10 comes after 9.
long OXCMLINKS::storeyNumber(const std::string& oz) const { return static_cast<long>(num::val(part(oz, 1, 1))); }

std::string OXCMLINKS::nameOf(const std::string& oz) const {
    auto item = _XOOBS->SEEKOB(oz);
    return item ? item->_XCDESCR : std::string();
}

std::vector<OYOBPTR> OXCMLINKS::storeys() const {
    std::vector<OYOBPTR> out;
    for (const auto& item : _XOOBS->_XAOBLIST)
        if (item->levelNumber() == 1) out.push_back(item);
    return out;
}

// A storey keeps its height as text in the shortcut field; on a raceway the same field holds the
// description of the installation method.
double OXCMLINKS::heightOf(const OYOB& storey) const { return readNumber(storey._XCSHORTCUT); }

// Sums the heights from the lower storey up to, but not including, the upper one. With storeys 1,
// 2 and 3 of heights 3, 4 and 5, going from 1 to 3 gives 3 + 4 = 7 and from 3 to 1 gives -7. Two
// raceways on one storey give 0, as neither range then holds a storey.
double OXCMLINKS::GETLENGTH(const std::string& startOz, const std::string& endOz) const {
    if (startOz == endOz || !_XOOBS) return 0;
    const long f = storeyNumber(startOz), t = storeyNumber(endOz);
    double sum = 0.0;
    for (const auto& k : storeys()) {
        const long n = storeyNumber(k->_XCOZ);
        if (f < t) {
            if (f <= n && n < t) sum += heightOf(*k);
        } else if (t <= n && n < f) {
            sum -= heightOf(*k);
        }
    }
    return sum;
}

// Builds one section per storey step in the direction of travel, each starting where the one
// before ended. The result is empty when the start's storey, shaft or raceway is not in the tree,
// or when both ends lie on one storey.
std::vector<OXCMLINKCABLE> OXCMLINKS::GETCABLE(const std::string& startOz, const std::string& endOz) const {
    std::vector<OXCMLINKCABLE> out;
    if (startOz == endOz || !_XOOBS) return out;
    auto storey = _XOOBS->SEEKOB(part(startOz, 1, 1));
    auto shaft = _XOOBS->SEEKOB(part(startOz, 1, 2));
    auto raceway = _XOOBS->SEEKOB(startOz);
    if (!storey || !shaft || !raceway) return out;
    std::string level = storey->_XCDESCR, schacht = shaft->_XCDESCR, trasse = raceway->_XCDESCR, oz = startOz;
    const long f = storeyNumber(startOz), t = storeyNumber(endOz);
    if (f == t) return out;
    // Shaft and raceway part of the start; put behind another storey's OZ it gives the same riser
    // there. The end OZ contributes its storey only.
    const std::string riser = part(startOz, 2, 3);
    const auto& mask = _XOOBS->_XOOSYSTEM->_XOOZMASK;
    auto list = storeys();
    // The ends are handed on from section to section, so the walk has to follow the direction of
    // travel: from 3 down to 1 it takes storey 2 first, then storey 1.
    if (t < f) std::reverse(list.begin(), list.end());
    for (const auto& k : list) {
        const long n = storeyNumber(k->_XCOZ);
        if (f < t ? !(f <= n && n < t) : !(t <= n && n < f)) continue;
        // A section takes its method and length from storey k, the lower of
        // the two it joins. Upwards it leaves storey k for the storey above,
        // downwards it enters storey k: its other end is the riser's raceway
        // there, so that both directions give the same two ends.
        auto method = _XOOBS->SEEKOB(k->_XCOZ + riser);
        const std::string to = f < t ? (mask ? mask->INCREASETITELLEVEL(k->_XCOZ, 1, 1) : std::string()) : k->_XCOZ;
        const std::string r = to.empty() ? std::string() : to + riser;
        auto rItem = r.empty() ? nullptr : _XOOBS->SEEKOB(r);
        // A storey without this raceway still yields its section with the full height, only with
        // an empty method.
        OXCMLINKCABLE section(method ? method->_XCMACRO : std::string(), heightOf(*k));
        section._XCFROMLEVEL = level;
        section._XCFROMSCHACHT = schacht;
        section._XCFROMTRASSE = trasse;
        section._XCFROMOZ = oz;
        if (!to.empty()) section._XCTOLEVEL = nameOf(to);
        if (!r.empty()) section._XCTOSCHACHT = nameOf(part(r, 1, 2));
        // The end's raceway name and OZ are filled only when the riser exists on that storey.
        if (rItem) {
            section._XCTOTRASSE = rItem->_XCDESCR;
            section._XCTOOZ = r;
        }
        // The end just found becomes the start of the next section, including fields left empty.
        level = section._XCTOLEVEL;
        schacht = section._XCTOSCHACHT;
        trasse = section._XCTOTRASSE;
        oz = section._XCTOOZ;
        out.push_back(std::move(section));
    }
    return out;
}

// Lists the raceways of the same shaft and raceway part on the other storeys. The entry shows the
// storey's name and carries the full raceway OZ as its value, which is what the dialog hands back.
bool OXCMLINKS::LEVELS2LB(gui::ListBox& listBox, const std::string& racewayOz, const std::string& selectOz) const {
    const std::string riser = part(racewayOz, 2, 3);
    // Counted from 1 like the list box; the first entry stays selected when selectOz is not among
    // those listed.
    int selection = 1, count = 0;
    for (const auto& item : _XOOBS->_XAOBLIST) {
        if (item->levelNumber() != 3 || item->_XCOZ == racewayOz) continue;
        if (part(item->_XCOZ, 2, 3) != riser) continue;
        listBox.addItem(nameOf(part(item->_XCOZ, 1, 1)), item->_XCOZ);
        ++count;
        if (item->_XCOZ == selectOz) selection = count;
    }
    if (count > 0) listBox.setCurrentItemNo(selection);
    return true;
}

// Adapts the item dialog to the level being edited, because the same fields mean different things
// on a storey, a shaft and a raceway.
bool OXCMLINKS::MODECMLINKDIALOG(classification::OBITEMDIALOG& d) {
    if (d.newItem()) {
        // A new item gets the fixed values 1 for both fields; either of them may be absent from
        // the dialog.
        for (auto* f : {d.ODCSLEHOWMANY(), d.ODCSLESTEPSIZE()}) {
            if (!f) continue;
            f->setText("1");
            f->enable(false);
        }
    }
    auto caption = [](classification::OBDIALOGFIELD& f, const char* text, bool on) {
        f.setText(*text ? _T(text) : std::string());
        f.enable(on);
    };
    // The advanced button (installation method) only for raceways.
    if (auto* advanced = d.OCCPBADVANCED()) {
        advanced->show(d.ISTUFIG() == 3);
        if (d.ISTUFIG() == 3) advanced->setText(_T("Verlegungsart ..."));
    }
    switch (d.ISTUFIG()) {
    case 1:
        caption(d.ODCCBTEXT(), "Geschoss:", true);
        d.ODCSLEDESCR().enable(true);
        caption(d.ODCCBSHORTCUT(), "Höhe:", true);
        d.ODCSLESHORTCUT().enable(true);
        caption(d.ODCCBMACRO(), "", false);
        break;
    case 2:
        caption(d.ODCCBTEXT(), "Schacht:", true);
        d.ODCSLEDESCR().enable(true);
        caption(d.ODCCBSHORTCUT(), "", false);
        d.ODCSLESHORTCUT().enable(false);
        caption(d.ODCCBMACRO(), "", false);
        break;
    case 3:
        caption(d.ODCCBTEXT(), "Trasse:", true);
        d.ODCSLEDESCR().enable(true);
        caption(d.ODCCBSHORTCUT(), "Verlegungsart KurzText:", true);
        // Locked against typing: EXTRACMLINKDIALOG fills it with the description that belongs to
        // the chosen code.
        d.ODCSLESHORTCUT().enable(false);
        caption(d.ODCCBMACRO(), "Verlegungsart Code:", true);
        break;
    default:
        caption(d.ODCCBTEXT(), "", false);
        d.ODCSLEDESCR().enable(true);
        caption(d.ODCCBSHORTCUT(), "", false);
        d.ODCSLESHORTCUT().enable(false);
        caption(d.ODCCBMACRO(), "", false);
        break;
    }
    return true;
}

// Stops at the first invalid field, shows the message and puts the focus there. Storeys need a
// name and a height from 0 to 100, shafts and raceways a name only.
bool OXCMLINKS::CHECKCMLINKDIALOG(classification::OBITEMDIALOG& d) {
    auto refuse = [&d](const char* message, classification::OBDIALOGFIELD& focus) {
        d.ERRMSG(message);
        focus.setFocus();
        return false;
    };
    switch (d.ISTUFIG()) {
    case 1:
        if (blank(d.ODCSLEDESCR().text())) return refuse("Kein Geschoss angegeben.", d.ODCSLEDESCR());
        if (!app::CHECK_REAL_INPUT(d.ODCSLESHORTCUT().text(), 0.0, 100.0, true, false))
            return refuse("Üngültige Höhe (0-100.0).", d.ODCSLESHORTCUT());
        return true;
    case 2:
        if (blank(d.ODCSLEDESCR().text())) return refuse("Kein Schacht angegeben.", d.ODCSLEDESCR());
        return true;
    case 3:
        if (blank(d.ODCSLEDESCR().text())) return refuse("Keine Trasse angegeben.", d.ODCSLEDESCR());
        return true;
    default: return true;
    }
}

// Lets the user pick the installation method of a raceway; other levels have none and pass at
// once. When the pick does not end with 0 both fields keep their contents and the answer is FALSE.
bool OXCMLINKS::EXTRACMLINKDIALOG(classification::OBITEMDIALOG& d, QWidget* owner) {
    if (d.ISTUFIG() != 3) return true;
    const auto r = valinks().pick(owner, false, _XOVAS, d.ODCSLEMACRO().text());
    if (r._XSIRC != 0) return false;
    // Code and description are set together so that the two fields stay a pair.
    d.ODCSLEMACRO().setText(r._XCVACODE);
    d.ODCSLESHORTCUT().setText(_XOVAS ? _XOVAS->GETVADESCR(r._XCVACODE) : std::string("ohne Verlegungsart"));
    return true;
}

}  // namespace tamo::cables
