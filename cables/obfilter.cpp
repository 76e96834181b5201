/*
 * Keeps the list of OZs that filter the lines of a cabling system and carries it between the
 * defaults store and a list box. SETOSYSTEM must come first, as it builds the key under which
 * READFROMFILE and SAVE2FILE find the entries, and it empties the list. OZS2LB shows the list as a
 * selection and LB2OZS takes the selection back; neither touches the store, so a change lasts only
 * after SAVE2FILE.
 */
#include "cables/obfilter.h"

#include <algorithm>

#include "app/ui/controlhelpers.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "data/stationid.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

// Null without an application object or its defaults; loading then leaves an empty list and saving
// does nothing.
app::OYDEFAULTS* filterDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

}  // namespace

void OBFILTER::SETOSYSTEM(std::shared_ptr<classification::OYOSYSTEM> system) {
    _XOOSYSTEM = std::move(system);
    _XAOZS.clear();
    std::string station;
    data::GETSTATIONID(station);
    // Without a system both last parts are empty, but the underscores stay.
    _XCFILTERKEY = "OBFilter_" + station + "_" + (_XOOSYSTEM ? _XOOSYSTEM->_XCDESCR : std::string()) + "_" +
                   (_XOOSYSTEM ? _XOOSYSTEM->_XCOZ : std::string());
}

void OBFILTER::READFROMFILE() {
    _XAOZS.clear();
    app::OYDEFAULTS* store = filterDefaults();
    if (!store) return;
    const Value count = store->GETDEFAULT(_XCFILTERKEY + "_HowMany", Value(0));
    // The count may come back as number or text, so both are read.
    const long long n = count.isNumber() ? static_cast<long long>(count.number())
                                         : static_cast<long long>(num::val(count.textOr()));
    for (long long i = 1; i <= n; ++i) {
        const Value v = store->GETDEFAULT(_XCFILTERKEY + "_" + std::to_string(i), Value(""));
        const std::string oz = v.isText() ? v.text() : std::string();
        // Empty entries are dropped, so the list can be shorter than the stored count.
        if (!oz.empty()) _XAOZS.push_back(oz);
    }
}

void OBFILTER::SAVE2FILE() {
    app::OYDEFAULTS* store = filterDefaults();
    if (!store) return;
    // The count decides what is read back: after a list of 5 is replaced by one of 3, entries 4
    // and 5 stay in the store but are not read.
    store->SETDEFAULT(_XCFILTERKEY + "_HowMany", Value(static_cast<double>(_XAOZS.size())));
    for (std::size_t i = 0; i < _XAOZS.size(); ++i)
        store->SETDEFAULT(_XCFILTERKEY + "_" + std::to_string(i + 1), Value(_XAOZS[i]));
}

// Only adds to the selection; items already selected stay so.
void OBFILTER::OZS2LB(gui::ListBox& lb) const {
    bool first = true;
    for (int no = 1; no <= lb.itemCount(); ++no) {
        if (std::find(_XAOZS.begin(), _XAOZS.end(), lb.itemValue(no)) == _XAOZS.end()) continue;
        lb.selectItem(no, true);
        if (first) {
            // Three items past it first, so that some items below it show too.
            lb.setCaret(std::min(no + 3, lb.itemCount()));
            lb.setCaret(no);
            first = false;
        }
    }
}

void OBFILTER::LB2OZS(const gui::ListBox& lb) {
    // The list is replaced, so an OZ without an item in the list box is lost here.
    _XAOZS.clear();
    for (int no : app::GETMULTISELECTED(lb)) _XAOZS.push_back(lb.itemValue(no));
}

}  // namespace tamo::cables
