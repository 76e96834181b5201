/*
 * Helpers shared by the detector dialogs: access to the open drawing and its symbol library,
 * stored defaults, layer choice, symbol display and the writing of results. They hold no state of
 * their own and reach the document manager and the defaults store afresh on each call. Where one
 * of these is absent, the lookups return null, an empty text or the given default, so callers must
 * expect that.
 */
#include "building/firedetectorshared.h"

#include <cstdio>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/numbercheck.h"
#include "building/buildutil.h"
#include "building/firedetectorcalc.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxregiondata.h"
#include "platform/gui/controls.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsymgroup.h"

namespace tamo::building::fdshared {

// Null when there is no document manager or when its library object is not a DocManSymbolLibrary.
symbols::OXSL* programLibrary() {
    auto* docs = objects::docManager();
    auto* own = docs ? dynamic_cast<symbols::DocManSymbolLibrary*>(docs->GETSLOBJECT()) : nullptr;
    return own ? &own->library() : nullptr;
}

std::shared_ptr<objects::OXIOBJECTSETTINGS> drawingSettings() {
    auto* docs = objects::docManager();
    return docs && docs->_XODOC ? docs->_XODOC->GETSETTINGSOBJECT(true) : nullptr;
}

// Formats with width 7 and trims the padding, so 2.5 with two decimals becomes "2.50".
std::string num(double v, int decimals) { return common::trimSpaces(num::str(v, 7, decimals)); }

// A stored number gets two decimals, while stored text is returned unchanged.
std::string heightDefault(const std::string& key) {
    auto* store = util::defaultsStore();
    const Value def(std::string("0.0"));
    const Value v = store ? store->GETDEFAULT(key, def) : def;
    if (v.isNumber()) return num(v.number(), 2);
    return v.isText() ? v.text() : std::string("0.0");
}

// Accepts a default stored as number or as text, so "3" and 3.0 read the same.
double defaultNumber(const std::string& key, double def) {
    auto* store = util::defaultsStore();
    if (!store) return def;
    const Value v = store->GETDEFAULT(key, Value(def));
    if (v.isNumber()) return v.number();
    if (v.isText()) return num::val(v.text());
    return def;
}

void store(const std::string& key, const Value& value) {
    if (auto* s = util::defaultsStore()) s->SETDEFAULT(key, value);
}

// A preview goes to one fixed system layer, an insertion to the layer of the symbol's group. On
// false, layer and colour are left untouched.
bool chooseLayer(symbols::OXSL& library, const symbols::OXSLSYM& sym, QWidget* owner, bool preview, std::string& layer,
                 std::string& colour) {
    if (preview) {
        if (!library.GETSYSTEMLAYER(owner, "E__VORANSICHT")) return false;
        layer = library._XCINSLAYER;
        colour = library._XCINSCOLOR;
        return true;
    }
    auto group = library.GETSYMGROUPFROMSYMOZ(sym._XCOZ);
    if (!group || !group->GETINSLAYER(owner)) return false;
    layer = group->_XCINSLAYER;
    colour = group->_XCINSCOLOR;
    return true;
}

void displaySymbol(common::OXICON* icon, gui::Control& descr, symbols::OXSL* library, symbols::OXSLSYM* sym) {
    if (!sym) {
        descr.setCaption("");
        if (icon) icon->SETIMAGE("");
        return;
    }
    if (icon) icon->SETSLD(sym->CSLDFILE());
    std::string text = sym->_XCDESCR;
    // The type lookup below needs _XCTYPEOZ, so an empty one is first requested from the symbol
    // itself. If no type or only a blank shortcut is found, the description stands alone without
    // the " | " part.
    if (sym->_XCTYPEOZ.empty()) sym->GETTYPEOZ();
    const auto type = library && library->_XOTYPES && !sym->_XCTYPEOZ.empty()
                          ? library->_XOTYPES->SEEKOB(sym->_XCTYPEOZ)
                          : nullptr;
    const std::string shortText = type ? common::rtrimSpaces(type->_XCSHORTCUT) : std::string();
    if (!shortText.empty()) text += " | " + shortText;
    descr.setCaption(text);
}

void writeCancelFile() {
    const std::string path = app::currentProjectDirectory() + "/VDSB.CAD";
    // Binary mode keeps the line end exactly as written. If the file cannot be opened, nothing is
    // reported.
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputs("CANCEL\r\n", f);
        std::fclose(f);
    }
}

// Objects are handed to CAD only once they are saved. If saving fails without an error text, the
// message names the drawing's table path instead.
bool saveObjectsForCad(objects::OXIDATAIPC& objects, QWidget* owner) {
    if (!objects.SAVE2DB()) {
        std::string what = objects.LASTREADERROR();
        if (what.empty()) {
            auto* docs = objects::docManager();
            if (docs && docs->_XODOC) what = docs->_XODOC->tablePath();
        }
        return app::NOTSAVED(app::handleOf(owner), what);
    }
    return objects::putObjectsForCad(objects, app::handleOf(owner), true);
}

// Looks up the region named by the third parameter and reads its height. Each failure gives an
// empty text, and a height of "0.00" counts as missing too, so the dialog falls back to its stored
// default.
std::string roomHeight(const std::vector<std::string>& params) {
    if (params.size() < 3) return {};
    const std::string oz = common::rtrimSpaces(params[2]);
    auto* docs = objects::docManager();
    classification::OYOBS* tree = docs ? docs->GETESOBS(true) : nullptr;
    auto item = tree ? tree->SEEKOB(oz) : nullptr;
    if (!item || !item->_XUDATA.isText()) return {};
    std::string height = common::trimSpaces(objects::OXREGIONDATA(item->_XUDATA.text()).GETHEIGHT());
    if (height.empty() || !app::IS_THIS_STRING_A_REAL(height)) return {};
    if (num::val(height) == 0.0) return {};
    return height;
}

DefaultDecimalsScope::DefaultDecimalsScope() { num::setDefaultDecimals(10); }
DefaultDecimalsScope::~DefaultDecimalsScope() { end(); }
// Sets 2 rather than the value found at the start, so an inner scope also ends the 10 decimals of
// an outer one. Calling it early is fine; the destructor just sets 2 again.
void DefaultDecimalsScope::end() { num::setDefaultDecimals(2); }

}  // namespace tamo::building::fdshared

namespace tamo::building {

// Stores "type,class" as the value of each entry; CALC and MODEMELDER split it at the comma.
void ITEMS2LB(gui::ComboBox& list) {
    list.clear();
    for (const auto& kind : bmaDetectorKinds())
        list.addItem(app::_T(kind.text), std::to_string(kind.itemType) + "," + std::to_string(kind.itemClass));
}

}  // namespace tamo::building
