/*
 * Collects the rule for lining up hangers, four distances and four flags, together with a
 * reference object that carries the chosen hanger and brackets. The tables below tie each control
 * to its stored default and drive both the constructor and PBOK. PBSPECHANGERS lets the raceway
 * hanger dialog edit the reference in memory and takes over the hanger's mounting offset. PBOK
 * remembers the input as defaults, hands the reference to the CAD side and sends the eight values
 * as results.
 */
#include "raceways/dialogs/oxhangerlineupdialog.h"

#include <QDialog>
#include <QWidget>

#include "app/values/exchangefile.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "objects/proplinks.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/oxhangercssdialog.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/oxhangers.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// One row per control, with the key of its default and a fallback text. PBOK appends the results
// in table order, so moving or inserting a row shifts the results the CAD side receives.
struct LineUpKey {
    const char* control;
    const char* key;
    const char* def;
};
// The distances in the order of results 1 to 4.
constexpr LineUpKey kLineUpDistances[] = {{"SLEOFFSETSTART", "OXHANGER_LINEUP_OFFSETSTART", "0.000"},
                                          {"SLEOFFSETEND", "OXHANGER_LINEUP_OFFSETEND", "0.000"},
                                          {"SLEOFFSET", "OXHANGER_LINEUP_OFFSET", "1.000"},
                                          {"SLEOFFSET90", "OXHANGER_LINEUP_OFFSET90", "0.000"}};
// The flags in the order of results 5 to 8 (start, intermediate, end, averaging).
constexpr LineUpKey kLineUpFlags[] = {{"CBSTART", "OXHANGER_LINEUP_START", "1"},
                                      {"CBCENTER", "OXHANGER_LINEUP_CENTER", "1"},
                                      {"CBEND", "OXHANGER_LINEUP_END", "1"},
                                      {"CBCENTERCALC", "OXHANGER_LINEUP_CENTERCALC", "1"}};

// A default stored as a number is formatted as an offset text, one stored as text is used as it
// is.
std::string lineUpDefaultText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    return v.isNumber() ? hangerOffsetText(v.number()) : v.textOr(def);
}

// A flag that was never stored counts as on. Text is judged by its number, so "1" is on and "0" is
// off.
bool lineUpDefaultOn(const std::string& key) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(1.0));
    return (v.isNumber() ? v.number() : num::val(v.textOr(""))) != 0.0;
}

}  // namespace

OXHANGERREFLINEUPWIN::OXHANGERREFLINEUPWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXHANGERREFLINEUPWIN", calledByCad) {
    // The averaging box has its text on the left.
    control("CBCENTERCALC")->widget()->setLayoutDirection(Qt::RightToLeft);
}

OXHANGERREFLINEUPDIALOG::OXHANGERREFLINEUPDIALOG(QWidget* owner, bool calledByCad)
    : OXHANGERREFLINEUPWIN(owner, calledByCad) {
    setClassName("OXHANGERREFLINEUPDIALOG");
    setStatusToSend(app::kStatusCancel);
    // The distances are shown in the edition's units; so are their labels.
    for (const char* label : {"FIXEDTEXT1", "FIXEDTEXT2", "FIXEDTEXT3", "FIXEDTEXT4"})
        control(label)->setCaption(app::usUnits().UNITCAPTION(control(label)->caption()));
    for (const auto& f : kLineUpFlags) get<gui::Button>(f.control).setChecked(lineUpDefaultOn(f.key));
    for (const auto& d : kLineUpDistances)
        get<gui::Edit>(d.control).setText(app::usUnits().STR2IMP(lineUpDefaultText(d.key, d.def)));
    // Nothing is sent before the rule was touched or the hanger chosen.
    get<gui::Button>("PBOK").setEnabled(false);
    // Lives as long as the dialog, so opening the hanger choice again starts from what was chosen
    // before.
    reference_ = std::make_shared<objects::OXIOBJECT>();
    reference_->SETUPOBJECT(objects::OXI::KOBJECTTYPEHANGERREF).SETUPPROPS();
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSPECHANGERS", gui::Event::Clicked, [this] { PBSPECHANGERS(); });
}

OXHANGERREFLINEUPDIALOG::~OXHANGERREFLINEUPDIALOG() = default;

void OXHANGERREFLINEUPDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXHANGERREFLINEUPWIN::controlEvent(c, ev);
    if (ev == gui::Event::Clicked && !isGone()) BUTTONCLICK(c.name());
}

void OXHANGERREFLINEUPDIALOG::BUTTONCLICK(const std::string& control) {
    if (control.rfind("CB", 0) == 0) MODECONTROLS();
}

// CBCENTERCALC does not count: averaging alone does not enable OK. The constructor does not call
// this, so OK starts disabled even when the defaults switch these flags on.
void OXHANGERREFLINEUPDIALOG::MODECONTROLS() {
    const bool any = get<gui::Button>("CBSTART").isChecked() || get<gui::Button>("CBCENTER").isChecked() ||
                     get<gui::Button>("CBEND").isChecked();
    get<gui::Button>("PBOK").setEnabled(any);
}

void OXHANGERREFLINEUPDIALOG::PBSPECHANGERS() {
    auto list = std::make_shared<objects::OXIDATAIPC>();
    // The list shares the reference, so what the chooser writes is on reference_ without copying
    // anything back.
    list->ADDOBJECT(reference_);
    // The raceway hanger dialog checks before it writes: a refused OK there
    // leaves the earlier choice on the object.
    OXHANGERCSSDIALOG chooser(window(), false, list);
    if (chooser._XSIRC == -1) return;
    chooser.SHOW();
    // After a cancel the distance and the state of the OK button stay as they were.
    if (chooser._XSIRC != 0) return;
    // The catalogue gives the mounting offset in metres; the edit shows and
    // stores the edition's unit.
    app::USUNITS& units = app::usUnits();
    // STR2IMP expects feet in the imperial edition, so the metres are converted first: 0.3048 m
    // becomes 1 foot. In the metric edition the value passes unchanged.
    const double offset = app::USUNITS::mode() == app::USUNITS::Mode::Imperial
                              ? units.METERS2FEET(chooser._XFMOUNTINGOFFSET)
                              : chooser._XFMOUNTINGOFFSET;
    // Replaces whatever was typed there with the offset of the new hanger, 0 if only brackets were
    // chosen.
    get<gui::Edit>("SLEOFFSET90").setText(units.STR2IMP(hangerOffsetText(offset)));
    // Chosen hangers enable OK whatever the flags say; the next click on a check box lets the
    // flags decide again.
    get<gui::Button>("PBOK").setEnabled(true);
}

// Gives eight texts, first the distances in the stored form of the edition's unit, then the flags
// as "1" or "0".
void OXHANGERREFLINEUPDIALOG::PBOK() {
    std::vector<std::string> results;
    for (const auto& d : kLineUpDistances) {
        const std::string stored = app::usUnits().STR2DEC(get<gui::Edit>(d.control).text());
        // Defaults are kept before the hand-over, so the input is remembered even if that fails.
        racewayDefaults().SETDEFAULT(d.key, Value(stored));
        results.push_back(stored);
    }
    for (const auto& f : kLineUpFlags) {
        const bool on = get<gui::Button>(f.control).isChecked();
        racewayDefaults().SETDEFAULT(f.key, Value(on ? 1.0 : 0.0));
        results.push_back(on ? "1" : "0");
    }
    // For the CAD side only: the reference is no drawing object.
    objects::OXIDATAIPC list;
    list.ADDOBJECT(reference_);
    // On failure the dialog stays open with the cancel status still set and no results attached.
    if (!handBack(app::handleOf(window()), list, true)) return;
    setResultsToSend(results);
    objects::OXVIS3DNEW(list._XAOBJECTS);
    setStatusToSend(app::kStatusJob);
    ENDDIALOG(0);
}

void installHangerLineUpDialog() {
    // Creates the dialog without an owner and as called by the CAD side; the passed value is
    // ignored.
    cadlink::registerDialogClass("OXHANGERREFLINEUPDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXHANGERREFLINEUPDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
