// The load calculation of a panel schedule: slot loads from the circuits of
// the cable engine and from sub-panels, phase sums, demand and the sum list.
#include <algorithm>
#include <utility>

#include "app/values/appvalues.h"
#include "boards/panels/uspanel.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/udaset.h"

namespace tamo::boards {

// A load just below zero, such as -0.3, can round to "-0", which is turned into "0" so that no
// list cell shows a signed zero. The number is formatted 20 wide and then trimmed, so the text
// carries no padding.
std::string USPANELFORMATLOAD(double load) {
    std::string text = common::trimSpaces(num::str(common::OYROUND(load, 0), 20, 0));
    return text == "-0" ? "0" : text;
}

// Returns a reference, so setLoad writes straight into the field of the slot's phase. Any phase
// other than 1 or 2 lands on C, the same rule FLOAD reads by; the two must stay in step.
double& USPANELSLOT::phaseLoad(int phase) {
    if (phase == 1) return _XFA;
    if (phase == 2) return _XFB;
    return _XFC;
}

double USPANELSLOT::FLOAD() const {
    if (_XIPHASE == 1) return _XFA;
    if (_XIPHASE == 2) return _XFB;
    return _XFC;
}

std::string USPANELSLOT::CLOADTYPE() const { return _XOCIRC && _XOCIRC->_XOTYPE ? _XOCIRC->_XOTYPE->_XCCALCCODE : ""; }

bool USPANELSLOT::SETLOAD(const PXICIRCUITPTR& circuit, USPANEL& panel, bool recursion,
                          std::vector<std::string>& visited, bool withAdditional) {
    return setLoad(circuit, panel, recursion, visited, withAdditional, false);
}

// Differs from SETLOAD in one case: when a sub-panel is recalculated, its demand goes through
// CALCDEMAND with the threshold instead of the plain first factor.
bool USPANELSLOT::SETLOADNEW(const PXICIRCUITPTR& circuit, USPANEL& panel, bool recursion,
                             std::vector<std::string>& visited, bool withAdditional) {
    return setLoad(circuit, panel, recursion, visited, withAdditional, true);
}

// Three outcomes: a reference to a sub-panel in the tree is either calculated afresh or answered
// from its stored loads, and everything else takes the circuit's own load. Only the field of the
// slot's phase is filled. In both sub-panel cases the circuit's _XFLOAD is overwritten with the
// sub-panel's demand over all three phases.
bool USPANELSLOT::setLoad(const PXICIRCUITPTR& circuit, USPANEL& panel, bool recursion,
                          std::vector<std::string>& visited, bool withAdditional, bool thresholdAware) {
    // Cleared before the null check, so a slot that has lost its circuit also loses its old loads.
    _XFA = _XFB = _XFC = 0.0;
    _XOCIRC = circuit;
    if (!circuit) return false;
    auto* tree = panel._XOPANELOBS;
    const std::string reference = circuit->_XCBOARDID;
    if (!common::trimSpaces(reference).empty() && tree) {
        // The first three characters of the reference are a prefix to the item OZ. If nothing
        // follows them, or the tree has no such item, control falls through to the circuit's own
        // load.
        const std::string subOz = common::trimSpaces(reference.size() > 3 ? reference.substr(3) : std::string());
        if (const auto sub = subOz.empty() ? nullptr : tree->SEEKOB(subOz)) {
            // A feed back to a panel under calculation takes its stored loads
            // like a visited one: following it would never end.
            std::vector<std::string> chain = panel._XACALCCHAIN;
            // Each level adds its own OZ before handing the chain down. If A feeds B and B feeds
            // A, B runs with A in its chain, finds A there and takes A's stored loads.
            chain.push_back(common::trimSpaces(panel._XOPANELOB ? panel._XOPANELOB->_XCOZ : std::string()));
            const bool circular = std::find(chain.begin(), chain.end(), subOz) != chain.end();
            // The visited list is shared by all slots of one CALC run, so a sub-panel is
            // recalculated at most once per reference; the further poles of the same breaker take
            // the stored branch.
            if (recursion && !circular && std::find(visited.begin(), visited.end(), reference) == visited.end()) {
                visited.push_back(reference);
                USPANEL subPanel(panel._XOCMENGINE);
                subPanel._XACALCCHAIN = chain;
                subPanel.READFROMOB(sub, *tree);
                subPanel.SETUPPANEL(true);
                const bool computed = subPanel.CALC(recursion, withAdditional);
                // SUM has to follow CALC, because FA, FB and FC are set from the slot loads only
                // here.
                subPanel.SUM(withAdditional);
                const double a = subPanel.FA(), b = subPanel.FB(), c = subPanel.FC();
                if (thresholdAware) {
                    phaseLoad(_XIPHASE) = subPanel.CALCDEMAND(_XIPHASE == 1 ? a : _XIPHASE == 2 ? b : c);
                    circuit->_XFLOAD = subPanel.CALCDEMAND(a) + subPanel.CALCDEMAND(b) + subPanel.CALCDEMAND(c);
                } else {
                    const double d = subPanel._XFDEMANDFACTOR;
                    // With sums 1200, 900 and 600 and a factor of 0.8, a slot on phase 1 gets 960
                    // and the circuit 2160.
                    phaseLoad(_XIPHASE) = (_XIPHASE == 1 ? a : _XIPHASE == 2 ? b : c) * d;
                    circuit->_XFLOAD = (a + b + c) * d;
                }
                if (!computed) {
                    // The sub-panel's circuits could not be collected: its
                    // sums say nothing, and it is not stored either.
                    panel._XCERRMSG = subPanel._XCERRMSG;
                    return false;
                }
                // A failed store only leaves its message in the parent panel; the loads just
                // computed still count, so the slot succeeds.
                if (!subPanel.SAVE2OB()) panel._XCERRMSG = subPanel._XCERRMSG;
                return true;
            }
            // Without a type the circuit is summed under id 0 in loadSums and CLOADTYPE returns an
            // empty text.
            circuit->_XOTYPE.reset();
            objects::UDAS stored;
            objects::OXIOBJECT data;
            data.READFROMOBJECTDATA(sub->_XUDATA.textOr());
            stored.READFROMOBJECT(data);
            double v = num::val(stored.GETINTATTRIBVALUEBYNAME(panel._XCUDADEMANDFACTOR));
            // A stored factor that is zero or negative counts as 1, so it cannot wipe out or
            // reverse the loads.
            if (v <= 0) v = 1.0;
            const double a = num::val(stored.GETINTATTRIBVALUEBYNAME("INT_LOAD_A"));
            const double b = num::val(stored.GETINTATTRIBVALUEBYNAME("INT_LOAD_B"));
            const double c = num::val(stored.GETINTATTRIBVALUEBYNAME("INT_LOAD_C"));
            phaseLoad(_XIPHASE) = (_XIPHASE == 1 ? a : _XIPHASE == 2 ? b : c) * v;
            circuit->_XFLOAD = (a + b + c) * v;
            return true;
        }
    }
    double g = circuit->_XFLOAD;
    // These codes mark a slot that carries only a share of its circuit: a load of 900 gives 450
    // for -7 or -8 and 300 for -1 to -3. Other codes take the whole load.
    if (_XICIRCUIT == -7 || _XICIRCUIT == -8) g /= 2.0;
    if (_XICIRCUIT == -1 || _XICIRCUIT == -2 || _XICIRCUIT == -3) g /= 3.0;
    phaseLoad(_XIPHASE) = g;
    return true;
}

bool USPANEL::CALC(bool recursion, bool withAdditional) {
    // Distance between the poles of one breaker: a three-pole breaker at slot 1 covers 1, 3 and 5
    // in the US layout, 1, 2 and 3 in the UK one.
    const int step = panelLayoutUk() ? 1 : 2;
    // The circuits are fetched once and kept, so a later CALC on the same object works on the same
    // circuit objects.
    if (!_XOPXICIRCUITS) {
        if (!_XOPANELOB) return false;
        auto circuits = std::make_shared<PXICIRCUITS>();
        if (!panelLinks().PXICIRCUITS(_XOCMENGINE.get(), panelOz(), *circuits)) return false;
        _XOPXICIRCUITS = circuits;
    }
    _XOOBJECT = _XOPXICIRCUITS->_XOOBJECT;
    std::vector<int> handled;
    std::vector<std::string> visited;
    bool complete = true;
    auto load = [&](int n, const PXICIRCUITPTR& circuit) {
        const auto slot = GETSLOTBYINDEX(n);
        if (!slot) return;
        // A slot whose circuit the engine did not find just stays without
        // load; only a sub-panel that could not be computed fails the whole.
        const bool done = slot->SETLOAD(circuit, *this, recursion, visited, withAdditional);
        if (!done && circuit) complete = false;
    };
    auto own = [&](int n) {
        return ISCIRCUIT(n) ? _XOPXICIRCUITS->GETCIRCUIT(GETOZSTRINGFROMSLOTNO(n)) : PXICIRCUITPTR();
    };
    for (int n = 1; n <= ISLOTS(); ++n) {
        if (std::find(handled.begin(), handled.end(), n) != handled.end()) continue;
        const auto slot = GETSLOTBYINDEX(n);
        if (!ISCIRCUIT(n)) {
            load(n, nullptr);
            continue;
        }
        const auto circuit = own(n);
        load(n, circuit);
        const int type = slot->_XIBREAKERTYPE;
        const int further = type == 2 || type == -2 ? 1 : type == 3 || type == -3 ? 2 : 0;
        for (int k = 1; k <= further; ++k) {
            const int m = n + k * step;
            if (m > ISLOTS()) continue;
            // A positive type shares one circuit among its poles; a negative one gives each pole
            // the circuit of its own slot.
            load(m, type > 0 ? circuit : own(m));
            // Keeps the outer loop from loading this pole again as a breaker of its own.
            handled.push_back(m);
        }
    }
    return complete;
}

void USPANEL::SUM(bool withAdditional) {
    fa_ = fb_ = fc_ = 0.0;
    for (const auto& s : _XASLOTS) {
        if (!s->_XOCIRC) continue;
        fa_ += s->_XFA;
        fb_ += s->_XFB;
        fc_ += s->_XFC;
    }
    if (withAdditional) {
        // The additional load is spread evenly over the phases, with no demand factor applied yet.
        fa_ += _XFADDITIONALLOAD / 3.0;
        fb_ += _XFADDITIONALLOAD / 3.0;
        fc_ += _XFADDITIONALLOAD / 3.0;
    }
}

double USPANEL::CALCDEMAND(double load) const {
    const double t = _XFDEMANDFACTORTHRESHOLD;
    // Only the part above the threshold takes the second factor: threshold 10000, factors 1.0 and
    // 0.5, load 14000 gives 10000 + 2000 = 12000. A threshold of zero switches the split off.
    if (t > 0 && load >= t) return t * _XFDEMANDFACTOR + (load - t) * _XFDEMANDFACTOR2;
    return load * _XFDEMANDFACTOR;
}

std::vector<PANELLOADSUM> USPANEL::loadSums() const {
    std::vector<PANELLOADSUM> rows;
    // An entry names its column by its value as a number: "05" and "5" are one.
    for (const auto& id : _XALOADTYPES) rows.push_back({static_cast<int>(num::val(id))});
    // Must stay last, since a type id without a row of its own falls back to the final row.
    rows.push_back({0});
    for (const auto& s : _XASLOTS) {
        if (!s->_XOCIRC) continue;
        const int id = s->_XOCIRC->_XOTYPE ? s->_XOCIRC->_XOTYPE->_XSIID : 0;
        auto row = std::find_if(rows.begin(), rows.end(), [&](const PANELLOADSUM& r) { return r.id == id; });
        if (row == rows.end()) row = rows.end() - 1;
        row->a += s->_XFA;
        row->b += s->_XFB;
        row->c += s->_XFC;
    }
    return rows;
}

std::vector<std::map<std::string, std::string>> USPANEL::sumRows(bool thresholdAware) {
    const auto sums = loadSums();
    const bool us = app::isUsEdition();
    const double third = _XFADDITIONALLOAD / 3.0;
    std::vector<std::map<std::string, std::string>> rows;
    double phaseSum[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        std::map<std::string, std::string> row;
        row["SUM_PHASE"] = us ? std::string(1, static_cast<char>('A' + p)) : "L" + std::to_string(p + 1);
        for (const auto& r : sums) {
            const double v = p == 0 ? r.a : p == 1 ? r.b : r.c;
            row["SUM_" + std::to_string(r.id)] = USPANELFORMATLOAD(v);
            phaseSum[p] += v;
        }
        row["SUM_ADDITIONAL"] = USPANELFORMATLOAD(third);
        // Cells are rounded one by one from unrounded sums, so two loads of 10.4 show as 10 and 10
        // but total 21.
        row["SUM_TOTAL"] = USPANELFORMATLOAD(phaseSum[p] + third);
        if (!thresholdAware)
            row["SUM_TOTAL_DEMAND"] = USPANELFORMATLOAD((phaseSum[p] + third) * _XFDEMANDFACTOR);
        else if (_XFDEMANDFACTORTHRESHOLD <= 0)
            row["SUM_TOTAL_DEMAND"] = USPANELFORMATLOAD(CALCDEMAND(phaseSum[p] + third));
        rows.push_back(std::move(row));
    }
    // Unlike after SUM, the phase sums here leave out the additional load, which is why it is
    // added once, in full, to the grand total below.
    fa_ = phaseSum[0];
    fb_ = phaseSum[1];
    fc_ = phaseSum[2];
    rows.emplace_back();
    std::map<std::string, std::string> total;
    total["SUM_PHASE"] = "Total";
    for (const auto& r : sums) total["SUM_" + std::to_string(r.id)] = USPANELFORMATLOAD(r.a + r.b + r.c);
    const double all = fa_ + fb_ + fc_ + _XFADDITIONALLOAD;
    total["SUM_ADDITIONAL"] = USPANELFORMATLOAD(_XFADDITIONALLOAD);
    total["SUM_TOTAL"] = USPANELFORMATLOAD(all);
    total["SUM_TOTAL_DEMAND"] = USPANELFORMATLOAD(thresholdAware ? CALCDEMAND(all) : all * _XFDEMANDFACTOR);
    rows.push_back(std::move(total));
    return rows;
}

}  // namespace tamo::boards
