/*
 * Computes how far apart fire detectors may stand in a rectangular room and how many are needed.
 * The caller sets the inputs as public members, then calls CALCDISTANCE, which leaves a distance
 * and its kind, and then CALCSPACING, which turns both into counts. DISPLAYRESULT and distanceText
 * only read what these left behind. Values are not checked here, so the height must be above zero
 * before a beam environment is calculated.
 */
#include "building/bs5839calc.h"

#include <cmath>

#include "app/text/translator.h"
#include "common/numtext.h"
#include "common/oyimagelist.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::building {

// Both are defined here because the header only declares OYIMAGELIST, and destroying the
// unique_ptr needs the complete type.
BS5839::BS5839() = default;
BS5839::~BS5839() = default;

bool BS5839::CALCDISTANCE() {
    const double h = _XFHEIGHT;
    // The kind decides how FDIST reads the distance. Flat ceiling with smoke gives 7.5 to the
    // nearest detector, so a spacing of 15; the corridor gives 15.0 between detectors, which is
    // already the spacing.
    const auto set = [this](double smoke, double heat, bool detectorDistance) {
        _XFDIST = _XLSMOKE ? smoke : heat;
        _XLDIST_D_D = detectorDistance;
    };
    // The height rows of the two beam environments, by h up to 3, up to 4, below 6, from 6.
    const auto band = [h]() { return h <= 3.0 ? 0 : h <= 4.0 ? 1 : h < 6.0 ? 2 : 3; };
    switch (_XSIENV) {
    case KENV_FLAT: set(7.5, 5.3, false); break;
    case KENV_CORRIDOR: set(15.0, 10.6, true); break;
    case KENV_HONEYCOMB:
    case KENV_CLOSE_BEAMS: {
        const bool honeycomb = _XSIENV == KENV_HONEYCOMB;
        // Beam depth relative to room height. At height 4, a depth of 0.3 gives 0.075 and counts
        // as shallow; 0.5 gives 0.125 and uses the table, where a honeycomb takes row 1: 5.5 for
        // smoke, 4.0 for heat.
        const double r = _XFBEAM / _XFHEIGHT;
        if (r < 0.1) {
            // Shallow cells or beams count as a flat ceiling; they set the point
            // distance too, so a result never depends on the calculation before.
            if (honeycomb)
                set(7.5, 5.3, false);
            else
                set(5.0, 3.8, false);
            break;
        }
        // Rows follow the height bands, columns are smoke and heat. Honeycomb values are point
        // distances, beam values are distances between detectors.
        static const double kHoneycomb[4][2] = {{4.5, 3.0}, {5.5, 4.0}, {6.0, 4.5}, {6.5, 5.0}};
        static const double kBeams[4][2] = {{2.3, 1.5}, {2.8, 2.0}, {3.0, 2.3}, {3.3, 2.5}};
        const auto& row = honeycomb ? kHoneycomb[band()] : kBeams[band()];
        set(row[0], row[1], !honeycomb);
        break;
    }
    case KENV_SINGFLAT:
        if (_XLSMOKE)
            set(10.0, 10.0, false);
        else
            set(h <= 3.5 ? 7.0 : 6.0, h <= 3.5 ? 7.0 : 6.0, false);
        break;
    // The step is at 3.5 inclusive, and both detector types get the same value.
    case KENV_SINGCORRIDOR: set(h <= 3.5 ? 10.0 : 8.0, h <= 3.5 ? 10.0 : 8.0, true); break;
    case KENV_SINGBEAMS: set(5, 5, false); break;
    case KENV_SINGBEAMSCORRIDOR: set(7.0, 7.0, true); break;
    case KENV_SINGSMOKEREDUCED: set(7.0, 7.0, false); break;
    default: break;  // no rule: D and its kind stay
    }
    return true;
}

namespace {

long bsCount(double extent, double spacing) {
    // Written as a negation so that NaN is caught along with zero and negative spacings.
    if (!(spacing > 0.0)) return 0;
    const double q = extent / spacing;
    long n = static_cast<long>(std::trunc(q));
    // Rounds up, as a started spacing needs its own detector: 20 / 15 = 1.33 gives 2, while 30 /
    // 15 gives exactly 2.
    if (q > static_cast<double>(n)) ++n;
    return n;
}

struct BsEnvEntry {
    const char* text;
    short env;
};

}  // namespace

// Needs the distance of a preceding CALCDISTANCE. A room of 20 by 12 with spacing 15 gives 2 by 1.
bool BS5839::CALCSPACING() {
    const double spacing = FDIST();
    _XIITEMSX = bsCount(_XFROOMX, spacing);
    _XIITEMSY = bsCount(_XFROOMY, spacing);
    return true;
}

bool BS5839::FILLENVLISTBOX(gui::ComboBox& list, short env) const {
    static const BsEnvEntry kBs[] = {{"flat ceiling", KENV_FLAT},
                                     {"corridor, width < 2 m", KENV_CORRIDOR},
                                     {"honeycomb or similar ceiling", KENV_HONEYCOMB},
                                     {"closely spaced beams or joists", KENV_CLOSE_BEAMS}};
    static const BsEnvEntry kSingHeat[] = {{"flat ceiling", KENV_SINGFLAT},
                                           {"flat ceiling / corridor", KENV_SINGCORRIDOR},
                                           {"beams > 300 mm", KENV_SINGBEAMS},
                                           {"beams > 300 mm / corridor", KENV_SINGBEAMSCORRIDOR}};
    // Two entries share one value, so both lead to the same distance and selecting by value cannot
    // tell them apart.
    static const BsEnvEntry kSingSmoke[] = {
        {"flat ceiling", KENV_SINGFLAT},
        {"ceiling > 2m and < 4m and beamdepth > 300 mmm and area < 4sqm", KENV_SINGSMOKEREDUCED},
        {"airchanges > 15/h", KENV_SINGSMOKEREDUCED}};
    list.clear();
    const auto fill = [&list](const auto& entries) {
        for (const auto& e : entries) list.addItem(app::_T(e.text), std::to_string(e.env));
    };
    if (!_XLSINGAPORE)
        fill(kBs);
    else if (_XLSMOKE)
        fill(kSingSmoke);
    else
        fill(kSingHeat);
    // Falls back to the first entry when the wanted environment is not in the list just filled,
    // such as a heat-only beam case after a change to smoke.
    if (!list.selectValue(std::to_string(env)) || list.currentItemNo() == 0) list.setCurrentItemNo(1);
    return true;
}

bool BS5839::SETUPRESULTLV(gui::ListView& list) {
    // Widths of 30 and 10 characters.
    list.addColumn({"BS5839_DESCR", "", 30 * 10, 0});
    list.addColumn({"BS5839_VALUE", "", 10 * 10, 1});
    // Held as a member so that it lives on after this call.
    images_ = std::make_unique<common::OYIMAGELIST>(0, 0, 16);
    list.setSmallImageList(images_->viewList());
    return true;
}

std::string BS5839::distanceText() const {
    // One decimal as the table writes it, none for a whole-number row.
    if (_XSIENV == KENV_SINGBEAMS) return common::trimSpaces(num::str(_XFDIST, 10, 0));
    return common::trimSpaces(num::str(_XFDIST, 10, 1));
}

bool BS5839::DISPLAYRESULT(gui::ListView& list, bool distanceOnly) const {
    list.deleteAll();
    const auto row = [&list](const std::string& descr, const std::string& value) {
        gui::ListViewItem item;
        item.texts["BS5839_DESCR"] = app::_T(descr);
        item.texts["BS5839_VALUE"] = value;
        list.addItem(item);
    };
    // Shows the distance itself, not the grid spacing: a flat ceiling with smoke reads 7.50 m
    // although the counts rest on 15.
    row(_XLDIST_D_D ? "max. distance between 2 detectors" : "max. distance between any point and nearest detector",
        common::trimSpaces(num::str(_XFDIST, 7, 2)) + " m");
    if (distanceOnly) return true;
    row("Number of detectors [x-direction]", std::to_string(_XIITEMSX));
    row("Number of detectors [y-direction]", std::to_string(_XIITEMSY));
    row("Overall number of detectors", std::to_string(_XIITEMSX * _XIITEMSY));
    return true;
}

}  // namespace tamo::building
