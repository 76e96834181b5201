#include "results/oxmkabzldialog.h"

#include <QDialog>
#include <algorithm>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/ui/mbox.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "results/oxmlines.h"

namespace tamo::results {

namespace {

app::OYDEFAULTS* kabzlDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

double kabzlNumberOf(const Value& v, double fallback) {
    if (v.isNumber()) return v.number();
    if (v.isText()) return num::val(v.text());
    return fallback;
}

}  // namespace

OXMKABZLWIN::OXMKABZLWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXMKABZLWIN", calledByCad) {}

OXMKABZLDIALOG::OXMKABZLDIALOG(QWidget* owner, bool calledByCad, bool singleDistributor)
    : OXMKABZLWIN(owner, calledByCad),
      single_(singleDistributor),
      prefix_(singleDistributor ? "KABZL_SINGLE_" : "KABZL_MULTI_") {
    setClassName("OXMKABZLDIALOG");
    const app::OYSETUP* setup = app::appObject();
    systems_ = std::make_unique<classification::OYOSYSTEMS>(
        fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
    auto& lb = get<gui::ListBox>("LBSYSTEMS");
    for (int i = 1; i <= systems_->IHOWMANY(); ++i)
        if (auto s = systems_->GETOSYSTEMBYINDEX(i)) lb.addItem(s->_XCDESCR, std::to_string(i));
    int current = 1;
    bool complete = true;
    if (app::OYDEFAULTS* store = kabzlDefaults()) {
        current = static_cast<int>(kabzlNumberOf(store->GETDEFAULT(prefix_ + "OSYSTEM", Value(1)), 1));
        complete = store->GETDEFAULT(prefix_ + "Complete", Value(true)).logicalOr(true);
    }
    if (current < 1 || current > lb.itemCount()) current = 1;
    lb.setCurrentItemNo(lb.itemCount() > 0 ? current : 0);
    SETUPOSYSTEM();
    get<gui::CheckBox>("CBCOMPLETE").setChecked(complete);
    MODECONTROLS();

    on("LBSYSTEMS", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("LBSYSTEMS"); });
    on("LBDIST", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("LBDIST"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBLINEFILTER", gui::Event::Clicked, [this] { PBLINEFILTER(); });
}

OXMKABZLDIALOG::~OXMKABZLDIALOG() = default;

std::string OXMKABZLDIALOG::cmStructPath() const {
    return fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string();
}

int OXMKABZLDIALOG::systemPosition() const {
    const auto& lb = get<gui::ListBox>("LBSYSTEMS");
    const int no = lb.currentItemNo();
    return no > 0 ? static_cast<int>(num::val(lb.itemValue(no))) : 0;
}

void OXMKABZLDIALOG::SETUPOSYSTEM() {
    const int pos = systemPosition();
    _XOOSYSTEM = pos > 0 ? systems_->GETOSYSTEMBYINDEX(pos) : nullptr;
    auto& dist = get<gui::ListBox>("LBDIST");
    dist.clear();
    distItems_.clear();
    tree_.reset();
    if (!_XOOSYSTEM) return;
    tree_ = std::make_shared<classification::OYOBS>(cmStructPath(), _XOOSYSTEM);
    for (int i = 1; i <= tree_->IHOWMANY(); ++i) {
        auto item = tree_->GETOBBYINDEX(i);
        if (!item || !item->_XOLEVEL || item->_XOLEVEL->_XSILEVEL != 1) continue;
        distItems_.push_back(item);
        dist.addItem(item->_XCDESCR, item->_XCOZ);
    }
    for (int no : GETDISTDEFAULTS()) dist.selectItem(no, true);
}

std::vector<int> OXMKABZLDIALOG::GETDISTDEFAULTS() const {
    const auto& dist = get<gui::ListBox>("LBDIST");
    std::vector<std::string> remembered;
    if (app::OYDEFAULTS* store = kabzlDefaults(); store && _XOOSYSTEM) {
        const std::string key = prefix_ + _XOOSYSTEM->_XCOZ;
        const int n = static_cast<int>(kabzlNumberOf(store->GETDEFAULT(key + "_Defaults", Value(0)), 0));
        for (int i = 1; i <= n; ++i)
            remembered.push_back(store->GETDEFAULT(key + "_Def" + std::to_string(i), Value("")).textOr());
    }
    std::vector<int> out;
    for (int no = 1; no <= dist.itemCount(); ++no)
        if (std::find(remembered.begin(), remembered.end(), dist.itemValue(no)) != remembered.end()) out.push_back(no);
    if (out.empty() && dist.itemCount() > 0) {
        if (single_)
            out.push_back(1);
        else
            for (int no = 1; no <= dist.itemCount(); ++no) out.push_back(no);
    }
    return out;
}

void OXMKABZLDIALOG::LISTBOXSELECT(const std::string& listName) {
    if (listName == "LBSYSTEMS") SETUPOSYSTEM();
    // A filter chosen for other distributors says nothing about these.
    _XALINEFILTER.clear();
    MODECONTROLS();
}

void OXMKABZLDIALOG::MODECONTROLS() {
    const int n = get<gui::ListBox>("LBDIST").selectedCount();
    const bool on = single_ ? n == 1 : n >= 1;
    control("PBOK")->setEnabled(on);
    control("PBLINEFILTER")->setEnabled(on);
}

std::vector<std::string> OXMKABZLDIALOG::GETDISTFILTER() const {
    const auto& dist = get<gui::ListBox>("LBDIST");
    std::vector<std::string> out;
    for (int no : dist.selectedItems()) out.push_back(dist.itemValue(no));
    return out;
}

void OXMKABZLDIALOG::PBLINEFILTER() {
    if (!_XOOSYSTEM) return;
    auto tree = std::make_shared<classification::OYOBS>(cmStructPath(), _XOOSYSTEM, false, false, std::string_view(),
                                                        nullptr, GETDISTFILTER());
    OXMLINESEXPORT history(tree);
    if (history._XSIRC == -1) return;
    OXMLINESDIALOG dlg(window(), false, history, _XALINEFILTER);
    dlg.SHOW();
    // Cancelled, or nothing chosen: the filter stays as it was.
    if (dlg.endCode() == 0 && history._XLPRINT) _XALINEFILTER = history._XADONTPRINT;
}

void OXMKABZLDIALOG::PBOK() {
    _XLCOMPLETE = get<gui::CheckBox>("CBCOMPLETE").isChecked();
    _XADISTFILTER = GETDISTFILTER();
    if (app::OYDEFAULTS* store = kabzlDefaults()) {
        store->SETDEFAULT(prefix_ + "OSYSTEM", Value(systemPosition()));
        store->SETDEFAULT(prefix_ + "Complete", Value(_XLCOMPLETE));
        if (_XOOSYSTEM) {
            const std::string key = prefix_ + _XOOSYSTEM->_XCOZ;
            store->SETDEFAULT(key + "_Defaults", Value(static_cast<int>(_XADISTFILTER.size())));
            for (std::size_t i = 0; i < _XADISTFILTER.size(); ++i)
                store->SETDEFAULT(key + "_Def" + std::to_string(i + 1), Value(_XADISTFILTER[i]));
        }
    }
    ENDDIALOG(0);
}

void installCableRunListDialogs() {
    app::registerLaterDialog("OXMKABZLDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        const bool single = !args.empty() && args[0].logicalOr(false);
        OXMKABZLDIALOG dlg(app::ownWidgetOf(owner), false, single);
        auto out = app::showWindowOutcome(dlg);
        if (out.status == 0) {
            Value::Array dists, lines;
            for (const auto& d : dlg._XADISTFILTER) dists.push_back(Value(d));
            for (const auto& l : dlg._XALINEFILTER) lines.push_back(Value(l));
            out.results["_XOOSYSTEM"] = Value(dlg._XOOSYSTEM ? dlg._XOOSYSTEM->_XCOZ : std::string());
            out.results["_XADISTFILTER"] = Value(std::move(dists));
            out.results["_XLCOMPLETE"] = Value(dlg._XLCOMPLETE);
            out.results["_XALINEFILTER"] = Value(std::move(lines));
        }
        return out;
    });
    // The power output of the cable manager: system OZ, power-calculation
    // flag, root item OZ and the previous not-chosen list.
    app::registerLaterDialog("OXMLINESDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        const app::OYSETUP* setup = app::appObject();
        const classification::OYOSYSTEMS systems(
            fs::join(setup ? setup->CSOFT2() : std::string(), "OXCM.INI").string());
        auto system = systems.GETOSYSTEMBYOZ(args.size() > 0 ? args[0].textOr() : std::string());
        if (!system) {
            out.status = -1;
            return out;
        }
        auto tree = std::make_shared<classification::OYOBS>(
            fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(), system);
        OXMLINESEXPORT history(tree, args.size() > 1 && args[1].logicalOr(false),
                               args.size() > 2 ? args[2].textOr() : std::string());
        if (history._XSIRC == -1) {
            out.status = -1;
            return out;
        }
        std::vector<std::string> previous;
        if (args.size() > 3 && args[3].isArray())
            for (const auto& v : args[3].array()) previous.push_back(v.textOr());
        OXMLINESDIALOG dlg(app::ownWidgetOf(owner), false, history, previous);
        out = app::showWindowOutcome(dlg);
        if (out.status == 0) {
            Value::Array rest;
            for (const auto& oz : history._XADONTPRINT) rest.push_back(Value(oz));
            out.results["_XADONTPRINT"] = Value(std::move(rest));
            out.results["_XLPRINT"] = Value(history._XLPRINT);
        }
        return out;
    });
}

}  // namespace tamo::results
