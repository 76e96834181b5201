/*
 * Offers the line kinds, the styles of an INI file and the values kept in racewayDefaults(), and
 * on OK turns the choice into a list of texts for the CAD side. The constructor loads styles and
 * defaults into the controls; PBOK checks the input, writes the same keys back and builds the
 * results. Line kind and style are stored as 1-based list positions, so the order of the kind
 * table and of the INI entries gives the stored numbers their meaning.
 */
#include "raceways/dialogs/circuiting.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "platform/gui/controls.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// Index i belongs to the key "CIRC_CON" plus i + 1 and to the same place among the connection
// results, so reordering the names would shift both.
const char* const kCircConnections[8] = {"CBCON1", "CBCON2", "CBCON3", "CBCON4",
                                         "CBCON5", "CBCON6", "CBCON7", "CBCON8"};

// The store may hold a number or a text under the same key; a number is turned into text here so
// that the edit fields can take either.
std::string circuitDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    if (v.isNumber()) return app::OYINIFILE::numberText(v.number());
    return v.textOr(def);
}

int circuitDefaultNumber(const std::string& key, int def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(static_cast<double>(def)));
    const double n = v.isNumber() ? v.number() : num::val(v.textOr());
    // Converting a double that does not fit into an int is undefined, so the range is tested
    // first. NaN fails both comparisons and also gives 0, which the callers replace by the first
    // entry.
    return n > -1e9 && n < 1e9 ? static_cast<int>(n) : 0;
}

// A stored flag counts as set when its number is not 0.
bool circuitFlag(const std::string& key, const std::string& def) { return num::val(circuitDefaultText(key, def)) != 0; }

}  // namespace

// The stored mode is the position in this table, not the form code: mode 3 is the diagonal entry
// and sends form 4 with connection 1. New entries belong at the end, or stored modes would select
// another kind.
const std::vector<CircuitLineKind>& circuitLineKinds() {
    static const std::vector<CircuitLineKind> kinds{
        {"Stromkreis / Boegen", 1, 1},        {"Stromkreis / Linien", 2, 2},
        {"Stromkreis / diagonal", 4, 1},      {"Stromkreis / individuelle Linien", 2, 3},
        {"Schalter, Homerun / Linien", 3, 3}, {"Schalter, Homerun / Boegen", 5, 3},
    };
    return kinds;
}

std::vector<CircuitStyle> readCircuitStyles(const std::string& iniFile) {
    app::OYINIFILE ini(iniFile);
    const int count = app::COUNTEDENTRIES(ini, "Styles", "HowMany", [](int n) {
        return app::COUNTEDENTRY{"Styles", "Style" + std::to_string(n)};
    });
    std::vector<CircuitStyle> out;
    for (int n = 1; n <= count; ++n) {
        const std::string key = "Style" + std::to_string(n);
        // A missing entry still adds a row named "?", which keeps style number n at index n - 1.
        out.push_back({ini.GETSTRINGVALUE("Styles", key, "?"), ini.GETSTRINGVALUE("Styles", key + "_Color", "ByLevel"),
                       ini.GETSTRINGVALUE("Styles", key + "_Weight", "ByLevel"),
                       ini.GETSTRINGVALUE("Styles", key + "_LineStyle", "ByLevel")});
    }
    return out;
}

// Form 1 with left false gives "270", not "-90"; form 4 with left false gives "-45".
std::string circuitArcAngle(int lineForm, bool left) {
    if (lineForm == 4) return left ? "45" : "-45";
    return left ? "90" : "270";
}

CIRCUITINGWIN::CIRCUITINGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "CIRCUITINGWIN", calledByCad) {}

CIRCUITINGDIALOG::CIRCUITINGDIALOG(QWidget* owner, bool calledByCad) : CIRCUITINGWIN(owner, calledByCad) {
    setClassName("CIRCUITINGDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();

    auto& modes = get<gui::ComboBox>("CBMODE");
    for (const auto& kind : circuitLineKinds()) modes.addItem(app::_T(kind.text));
    // A stored number that names no entry selects the first.
    const int mode = circuitDefaultNumber("CIRC_MODE", 1);
    modes.setCurrentItemNo(mode >= 1 && mode <= modes.itemCount() ? mode : 1);

    app::OYSETUP* setup = app::appObject();
    styles_ = readCircuitStyles((setup ? setup->CSOFT2() : std::string()) + "/CIRCUITING.INI");
    auto& styleList = get<gui::ComboBox>("CBSTYLE");
    for (const auto& s : styles_) styleList.addItem(s.name);
    const int style = circuitDefaultNumber("CIRC_STYLE", 1);
    // An empty list has no item 1 to select. Otherwise item n of the list is styles_[n - 1],
    // because both are filled in the same order.
    if (!styles_.empty()) styleList.setCurrentItemNo(style >= 1 && style <= styleList.itemCount() ? style : 1);

    const bool us = app::isUsEdition();
    get<gui::Edit>("SLEARCHEIGHT").setText(circuitDefaultText("CIRC_ARCHEIGHT", us ? "1.0" : "0.25"));
    const bool left = circuitFlag("CIRC_LEFT", "1");
    get<gui::Button>("RBARCLEFT").setChecked(left);
    get<gui::Button>("RBARCRIGHT").setChecked(!left);
    get<gui::Edit>("SLEARROWLENGTH").setText(circuitDefaultText("CIRC_ARROWLENGTH", us ? "1.0" : "0.3"));
    get<gui::Edit>("SLEARROWWIDTH").setText(circuitDefaultText("CIRC_ARROWWIDTH", us ? "0.5" : "0.1"));
    // The fallback ticks the even connections: i = 1 reads CIRC_CON2 with "1", i = 0 reads
    // CIRC_CON1 with "0".
    for (int i = 0; i < 8; ++i)
        get<gui::Button>(kCircConnections[i])
            .setChecked(circuitFlag("CIRC_CON" + std::to_string(i + 1), i % 2 == 1 ? "1" : "0"));

    // Without a style there is nothing to draw the lines with.
    updateOk();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void CIRCUITINGDIALOG::updateOk() { get<gui::Button>("PBOK").setEnabled(!styles_.empty()); }

// Stops at the first field outside the range, puts the focus there and leaves the later ones
// untested; an old message is cleared once all three pass.
bool CIRCUITINGDIALOG::CHECKINPUT() {
    for (const char* name : {"SLEARCHEIGHT", "SLEARROWLENGTH", "SLEARROWWIDTH"}) {
        if (app::CHECK_REAL_INPUT(get<gui::Edit>(name).text(), 0.01, 10.0, false, true)) continue;
        ERRMSG(app::_T("Ungueltiger Wert") + " (0.01 - 10.0)", true);
        control(name)->setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

void CIRCUITINGDIALOG::PBOK() {
    const int mode = get<gui::ComboBox>("CBMODE").currentItemNo();
    const int style = get<gui::ComboBox>("CBSTYLE").currentItemNo();
    // Both numbers are used as index plus 1 further down, so a list without a selection must end
    // here.
    if (mode < 1 || style < 1 || style > static_cast<int>(styles_.size())) return;
    if (!CHECKINPUT()) return;
    const std::string arcHeight = get<gui::Edit>("SLEARCHEIGHT").text();
    const std::string arrowLength = get<gui::Edit>("SLEARROWLENGTH").text();
    const std::string arrowWidth = get<gui::Edit>("SLEARROWWIDTH").text();
    const bool left = get<gui::Button>("RBARCLEFT").isChecked();

    // Nothing is stored before all checks have passed, so refused input leaves the old defaults in
    // place.
    auto& store = racewayDefaults();
    store.SETDEFAULT("CIRC_MODE", Value(static_cast<double>(mode)));
    store.SETDEFAULT("CIRC_STYLE", Value(static_cast<double>(style)));
    store.SETDEFAULT("CIRC_ARCHEIGHT", Value(arcHeight));
    // circuitFlag reads this text back through num::val, so the text for true has to parse to a
    // number other than 0.
    store.SETDEFAULT("CIRC_LEFT", Value(app::OXCDLOGIC2STR(left)));
    store.SETDEFAULT("CIRC_ARROWLENGTH", Value(arrowLength));
    store.SETDEFAULT("CIRC_ARROWWIDTH", Value(arrowWidth));
    std::vector<std::string> points;
    for (int i = 0; i < 8; ++i) {
        points.push_back(app::OXCDLOGIC2STR(get<gui::Button>(kCircConnections[i]).isChecked()));
        store.SETDEFAULT("CIRC_CON" + std::to_string(i + 1), Value(points.back()));
    }

    const CircuitLineKind& kind = circuitLineKinds()[static_cast<std::size_t>(mode - 1)];
    const CircuitStyle& s = styles_[static_cast<std::size_t>(style - 1)];
    // The values carry no names, so their order is the contract with the receiver: six line
    // values, eight connection flags, then colour, weight and line style, 17 texts in all. Mode 3
    // with the left arc starts with "4", "1", the arc height and "45".
    std::vector<std::string> results{std::to_string(kind.form),
                                     std::to_string(kind.connection),
                                     arcHeight,
                                     circuitArcAngle(kind.form, left),
                                     arrowLength,
                                     arrowWidth};
    results.insert(results.end(), points.begin(), points.end());
    results.insert(results.end(), {s.colour, s.weight, s.lineStyle});
    setStatusToSend(app::kStatusJob);
    setResultsToSend(std::move(results));
    ENDDIALOG(0);
}

void installCircuitingDialog() {
    cadlink::registerDialogClass("CIRCUITINGDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<CIRCUITINGDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
