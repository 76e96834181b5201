#include "classification/config/oymacro.h"

#include <any>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/oyimagelist.h"

namespace tamo::classification {

namespace {

// Column widths in characters, as pixels of an average character.
constexpr int kMacroCharWidth = 7;

struct OymacroParameter {
    const char* label;
    int minType;
    int min;
    int maxType;
    int max;
};

std::unique_ptr<OYMACRO> oymacroEntry(const char* tag, const char* baseTag, const char* descr,
                                      const OymacroParameter* first, const OymacroParameter* second) {
    auto m = std::make_unique<OYMACRO>();
    m->_XCTAG = tag;
    m->_XCBASETAG = baseTag;
    m->_XCDESCR = app::_T(descr);
    if (first) {
        m->_XLPAR1 = true;
        m->_XCPAR1DESCR = app::_T(first->label);
        m->_XIPAR1MINTYPE = first->minType;
        m->_XIPAR1MIN = first->min;
        m->_XIPAR1MAXTYPE = first->maxType;
        m->_XIPAR1MAX = first->max;
    }
    if (second) {
        m->_XLPAR2 = true;
        m->_XCPAR2DESCR = app::_T(second->label);
        m->_XIPAR2MINTYPE = second->minType;
        m->_XIPAR2MIN = second->min;
        m->_XIPAR2MAXTYPE = second->maxType;
        m->_XIPAR2MAX = second->max;
    }
    return m;
}

}  // namespace

OYMACROS::OYMACROS() { INITDATA(); }
OYMACROS::~OYMACROS() = default;

void OYMACROS::INITDATA() {
    entries_.clear();
    constexpr int fix = KTYPEFIX;
    constexpr int cur = KTYPECURRENTLEVEL;
    const OymacroParameter subtrahend{"Subtrahend", fix, 0, fix, 999};
    const OymacroParameter summand{"Summand", fix, 0, fix, 999};
    const OymacroParameter zeros{"Führende Nullen", fix, 0, fix, 9};
    const OymacroParameter level{"Stufe", fix, 1, cur, 0};
    const OymacroParameter anyLevel{"Stufe", fix, 0, cur, 0};
    entries_.push_back(oymacroEntry("($-n)", "($-", "Ordnungszahl der aktuellen Stufe minus n", &subtrahend, nullptr));
    entries_.push_back(oymacroEntry("($+n)", "($+", "Ordnungszahl der aktuellen Stufe plus n", &summand, nullptr));
    entries_.push_back(
        oymacroEntry("($Nn)", "($N", "Ordnungszahl der aktuellen Stufe, n führende Nullen", &zeros, nullptr));
    entries_.push_back(oymacroEntry("($mn)", "($", "Ordnungszahl der Stufe m, n führende Nullen", &level, &zeros));
    entries_.push_back(oymacroEntry("($Dn)", "($D", "Text der n-ten Stufe, 0 = aktuell", &anyLevel, nullptr));
    entries_.push_back(oymacroEntry("($Sn)", "($S", "Abkürzung der n-ten Stufe, 0 = aktuell", &anyLevel, nullptr));
    const app::OYSETUP* setup = app::appObject();
    if (setup && setup->_XLUK)
        entries_.push_back(oymacroEntry("($U0)", "($U0", "Stromkreisbezeichnung R,Y,B", nullptr, nullptr));
}

void OYMACROS::SETUPLV(app::OXLV& list) {
    images_ = std::make_unique<common::OYIMAGELIST>(0, 0, 16);
    list.setSmallImageList(images_->viewList());
    list.ADDCOLUMN({"MACRO_TAG", "Makro", 6 * kMacroCharWidth, 0});
    list.ADDCOLUMN({"MACRO_DESCR", "Beschreibung", 40 * kMacroCharWidth, 0});
}

void OYMACROS::MACROS2LV(app::OXLV& list) const {
    list.deleteAll();
    for (const auto& entry : entries_) {
        gui::ListViewItem row;
        row.texts["MACRO_TAG"] = entry->_XCTAG;
        row.values["MACRO_TAG"] = static_cast<const OYMACRO*>(entry.get());
        row.texts["MACRO_DESCR"] = entry->_XCDESCR;
        list.addItem(row);
    }
    if (!entries_.empty()) list.CURRENTITEMNO(1);
}

}  // namespace tamo::classification
