/*
 * Turns point texts into a chain of parts, lets the parts be edited in place and walks the chain
 * back into points. PARTS2POINTS needs both what READFROMPARAMETERS stored and what POINTS2PARTS
 * built from it: the first point for the plan position, the parts for the rest. Plan length with
 * two heights and slope with 3D length describe the same segment, so changing one side
 * recalculates the other. After lengths or the order change, RECALCD1 renews the stations and
 * PARTS2LV the item numbers by which neighbours are found.
 */
#include "raceways/trgparts.h"

#include <algorithm>
#include <cmath>

#include "app/text/translator.h"
#include "app/ui/oxlv.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::raceways {

using common::OXGPOINT3D;

// ---------------------------------------------------------------- one part

std::string TRGPART::VALASSTRING(double value) {
    std::string text = common::trimSpaces(num::str(value, 9, 3));
    // A value that rounds to nothing shows no sign.
    if (text == "-0.000") text = "0.000";
    return text;
}

void TRGPART::BUILDLVITEM(const TRGPARTPTR& part, gui::ListViewItem& item) {
    if (!part) return;
    item.values["TRG_P1"] = part;
    item.texts["TRG_P1"] = VALASSTRING(part->_XFP1);
    item.texts["TRG_P2"] = VALASSTRING(part->_XFP2);
    item.texts["TRG_D1"] = VALASSTRING(part->_XFD1);
    item.texts["TRG_H1"] = VALASSTRING(part->_XFH1);
    item.texts["TRG_H2"] = VALASSTRING(part->_XFH2);
    item.texts["TRG_W1"] = VALASSTRING(part->_XFW1);
    item.texts["TRG_D2"] = VALASSTRING(part->_XFD2);
}

gui::ListViewItem TRGPART::BUILDLVITEM(const TRGPARTPTR& part) {
    gui::ListViewItem item;
    BUILDLVITEM(part, item);
    return item;
}

// H1 and H2 keep the plan length and derive slope and 3D length; W1 and D2 keep the start height
// and derive plan length, end height and end station. The result is true even for a name that
// matches nothing.
bool TRGPART::CHANGEPAR(const std::string& name, double value) {
    if (name == "H1") {
        _XFH1 = value;
        RECALCH();
    } else if (name == "H2") {
        _XFH2 = value;
        RECALCH();
    } else if (name == "W1") {
        _XFW1 = value;
        RECALCW();
    } else if (name == "D2") {
        _XFD2 = value;
        RECALCW();
    } else if (name == "D1") {
        // The caller follows with a height change and the stations.
        _XFD1 = value;
    }
    return true;
}

// Derives slope and 3D length from plan length and heights: D1 3, H1 0 and H2 4 give D2 5 and W1
// about 53.13.
bool TRGPART::RECALCH() {
    const OXGPOINT3D start(0.0, 0.0, _XFH1);
    OXGPOINT3D end = common::OXGPOLAR2D(start, _XFD1, _XFANGLE);
    end._XFZ = _XFH2;
    _XFW1 = common::OXGGRAD(common::OXGANGLE3D(start, end));
    // The slope is kept between -90 and 90 degrees.
    if (_XFW1 > 180.0) _XFW1 -= 360.0;
    _XFD2 = common::OXGDISTANCE3D(start, end);
    return true;
}

// H1 1, D2 2 and W1 30 give D1 1.732 and H2 2. Later parts keep their stations until RECALCD1
// runs.
bool TRGPART::RECALCW() {
    // In the part's vertical plane: run along the slope from (0, H1).
    const OXGPOINT3D end = common::OXGPOLAR2D(OXGPOINT3D(0.0, _XFH1), _XFD2, common::OXGRAD(_XFW1));
    _XFD1 = end._XFX;
    _XFH2 = end._XFY;
    _XFP2 = _XFP1 + _XFD1;
    return RECALCH();
}

// ---------------------------------------------------------------- the section

bool TRGPARTS::READFROMPARAMETERS(const std::vector<std::string>& parameters) {
    _XAINITIALPOINTS.clear();
    for (const auto& text : parameters) {
        OXGPOINT3D p;
        p.FROMSTRING(text);
        _XAINITIALPOINTS.push_back(p);
    }
    return POINTS2PARTS();
}

bool TRGPARTS::POINTS2PARTS() {
    _XAPARTS.clear();
    _XFINITIALLENGTH = 0.0;
    _XFINITIALLENGTH3D = 0.0;
    const std::size_t n = _XAINITIALPOINTS.size();
    // Written as i + 1 < n because n is unsigned and n - 1 would wrap for an empty list.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const OXGPOINT3D& a = _XAINITIALPOINTS[i];
        const OXGPOINT3D& b = _XAINITIALPOINTS[i + 1];
        auto part = std::make_shared<TRGPART>();
        part->_XFD1 = common::OXGDISTANCE2D(a, b);
        part->_XFD2 = common::OXGDISTANCE3D(a, b);
        part->_XFH1 = a._XFZ;
        part->_XFH2 = b._XFZ;
        part->_XFW1 = common::OXGGRAD(common::OXGANGLE3D(a, b));
        if (part->_XFW1 > 180.0) part->_XFW1 -= 360.0;
        // A riser keeps the direction of the part before; a first one gets 0.
        if (part->_XFD1 == 0.0 && i > 0)
            part->_XFANGLE = _XAPARTS.back()->_XFANGLE;
        else
            part->_XFANGLE = common::OXGANGLE2D(a, b);
        // Stations run on without a gap: plan lengths 3 and 4 give 0 to 3 and 3 to 7.
        part->_XFP1 = i == 0 ? 0.0 : _XAPARTS.back()->_XFP2;
        part->_XFP2 = part->_XFP1 + part->_XFD1;
        part->_XSIITEMINDEX = static_cast<std::int16_t>(i + 1);
        _XFINITIALLENGTH += part->_XFD1;
        _XFINITIALLENGTH3D += part->_XFD2;
        _XAPARTS.push_back(std::move(part));
    }
    return true;
}

// The start takes its height from the first part's H1, so an edited start height counts. After
// that only H2 is read, so each later H1 must equal the H2 before it or the rebuilt line loses the
// difference.
bool TRGPARTS::PARTS2POINTS() {
    _XAPOINTS.clear();
    _XCERRMSG.clear();
    // Without a part there is no start height: the first point coincides
    // with nothing, yet no section can be built either.
    if (_XAPARTS.empty() || _XAINITIALPOINTS.empty()) {
        _XCERRMSG = "Fehler in Geometrie: Punkt 1";
        return false;
    }
    OXGPOINT3D p(_XAINITIALPOINTS.front()._XFX, _XAINITIALPOINTS.front()._XFY, _XAPARTS.front()->_XFH1);
    _XAPOINTS.push_back(p);
    for (const auto& part : _XAPARTS) {
        OXGPOINT3D next = common::OXGPOLAR2D(p, part->_XFD1, part->_XFANGLE);
        next._XFZ = part->_XFH2;
        _XAPOINTS.push_back(next);
        p = next;
    }
    // Runs after the walk, so _XAPOINTS is filled even when the result is false. Equal points at
    // indexes 0 and 1 are reported as point 2.
    for (std::size_t j = 1; j < _XAPOINTS.size(); ++j) {
        if (_XAPOINTS[j].POINTEQUAL(_XAPOINTS[j - 1])) {
            _XCERRMSG = "Fehler in Geometrie: Punkt " + std::to_string(j + 1);
            return false;
        }
    }
    return true;
}

std::vector<std::string> TRGPARTS::POINTS2PARAMETERS(const std::vector<OXGPOINT3D>& points) {
    std::vector<std::string> out;
    out.reserve(points.size() * 3);
    for (const auto& p : points) {
        // The point's own text form, so that the CAD side reads back the same values.
        const std::vector<std::string> xyz = common::GETSTRWORDSDELIMITERALLOWEMPTY(p.ASSTRING(), ',');
        for (std::size_t k = 0; k < 3; ++k) out.push_back(k < xyz.size() ? xyz[k] : "0");
    }
    return out;
}

bool TRGPARTS::SETUPLV(gui::ListView& listView) const {
    gui::setIconRowHeight(listView);
    constexpr int kCharWidth = 6;
    struct Column {
        const char* name;
        const char* caption;
        int chars;
    };
    const Column columns[] = {{"TRG_SYM", "", 2},      {"TRG_P1", "P1 [m]", 8}, {"TRG_P2", "P2 [m]", 8},
                              {"TRG_D1", "D1 [m]", 8}, {"TRG_H1", "H1 [m]", 8}, {"TRG_H2", "H2 [m]", 8},
                              {"TRG_W1", "W1 [°]", 8}, {"TRG_D2", "D2 [m]", 8}};
    bool first = true;
    for (const Column& c : columns) {
        // Captions are units and names: the same in every language.
        app::addListColumn(listView, {c.name, c.caption, c.chars * kCharWidth, first ? 0 : 1}, true);
        first = false;
    }
    return true;
}

// Renumbers the parts, which CHANGEPARTPAR and INSERTPART rely on after an insertion or deletion.
bool TRGPARTS::PARTS2LV(gui::ListView& listView, int current) {
    listView.deleteAll();
    _XFTOTALLENGTH = 0.0;
    _XFTOTALLENGTH3D = 0.0;
    int i = 0;
    for (const auto& part : _XAPARTS) {
        part->_XSIITEMINDEX = static_cast<std::int16_t>(++i);
        _XFTOTALLENGTH += part->_XFD1;
        _XFTOTALLENGTH3D += part->_XFD2;
        listView.addItem(TRGPART::BUILDLVITEM(part));
    }
    // With three rows, 0 selects row 3 and 5 selects nothing; in an empty list 0 stays 0 and fails
    // the range check.
    const int wanted = current == 0 ? listView.itemCount() : current;
    if (wanted >= 1 && wanted <= listView.itemCount()) listView.setCurrentItemNo(wanted);
    return true;
}

bool TRGPARTS::SETUPPARLB(gui::ComboBox& list, const std::string& current) const {
    list.clear();
    for (const char* p : {"H1", "H2", "W1", "D2"}) list.addItem(p, p);
    if (current.empty() || !list.selectValue(current)) list.setCurrentItemNo(1);
    return true;
}

TRGPARTS& TRGPARTS::CHANGEPARTPAR(const TRGPARTPTR& part, const std::string& name, double value) {
    if (!part) return *this;
    part->CHANGEPAR(name, value);
    const int at = part->_XSIITEMINDEX;
    // Numbers are 1-based, the vector 0-based: for part 2 of 3 the neighbours are at indexes 0 and
    // 2. Each takes over the shared height and keeps its plan length and far height, so the change
    // spreads no further.
    if (at > 1 && at - 1 <= IHOWMANY()) _XAPARTS[static_cast<std::size_t>(at - 2)]->CHANGEPAR("H2", part->_XFH1);
    if (at >= 1 && at < IHOWMANY()) _XAPARTS[static_cast<std::size_t>(at)]->CHANGEPAR("H1", part->_XFH2);
    return *this;
}

bool TRGPARTS::RECALCD1() {
    double p2 = 0.0;
    bool first = true;
    for (const auto& part : _XAPARTS) {
        part->_XFP1 = first ? 0.0 : p2;
        first = false;
        part->_XFP2 = part->_XFP1 + part->_XFD1;
        p2 = part->_XFP2;
    }
    return true;
}

int TRGPARTS::INSERTPART(const TRGPARTPTR& reference) {
    auto part = std::make_shared<TRGPART>();
    int at = IHOWMANY() + 1;
    if (reference) {
        at = std::clamp<int>(reference->_XSIITEMINDEX + 1, 1, IHOWMANY() + 1);
        // The new part has no length and sits at the reference's end, so heights and stations
        // still meet. PARTS2POINTS reports coinciding points until it gets a length.
        part->_XFH1 = part->_XFH2 = reference->_XFH2;
        part->_XFP1 = part->_XFP2 = reference->_XFP2;
        part->_XFW1 = _XAPARTS.empty() ? 0.0 : _XAPARTS.front()->_XFW1;
        part->_XFANGLE = reference->_XFANGLE;
    }
    _XAPARTS.insert(_XAPARTS.begin() + (at - 1), part);
    return at;
}

int TRGPARTS::DELETEPART(const TRGPARTPTR& part) {
    if (!part) return 1;
    const auto it = std::find(_XAPARTS.begin(), _XAPARTS.end(), part);
    if (it == _XAPARTS.end()) return 1;
    const int index = static_cast<int>(it - _XAPARTS.begin()) + 1;
    _XAPARTS.erase(it);
    // Deleting part 3 of 4 gives k 2: the former part 4, now at index 2, takes its H1 from index
    // 1. Deleting the first part gives 1, not 0.
    const int k = std::max(index - 1, 1);
    if (k < IHOWMANY())
        _XAPARTS[static_cast<std::size_t>(k)]->CHANGEPAR("H1", _XAPARTS[static_cast<std::size_t>(k - 1)]->_XFH2);
    return k;
}

}  // namespace tamo::raceways
