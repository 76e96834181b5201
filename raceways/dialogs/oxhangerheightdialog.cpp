/*
 * Replaces the mounting height in the hanger references of the selected objects and keeps the rest
 * of each reference. ITERATE does both walks: the constructor uses it to find the first readable
 * hanger and show its height, PBOK to write the new height into the readable ones. The found_ flag
 * from the first walk decides whether OK is available. PBOK checks the height, changes the objects
 * in memory and then stores and sends them.
 */
#include "raceways/dialogs/oxhangerheightdialog.h"

#include <QDialog>

#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/racewaydialogs.h"

namespace tamo::raceways {

OXHANGERHEIGHTWIN::OXHANGERHEIGHTWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXHANGERHEIGHTWIN", calledByCad) {}

OXHANGERHEIGHTDIALOG::OXHANGERHEIGHTDIALOG(QWidget* owner, bool calledByCad)
    : OXHANGERHEIGHTWIN(owner, calledByCad), heights_(*this) {
    setClassName("OXHANGERHEIGHTDIALOG");
    setStatusToSend(app::kStatusCancel);
    // An empty selection finds no hanger: shown with OK disabled.
    objects_ = std::make_shared<objects::OXIDATAIPC>();
    objects_->GETDATA();
    hangers_ = std::make_unique<OXHANGERS>();
    // The state to show when no hanger is found; otherwise ITERATE(true) replaces it with that of
    // the first hanger, for which it needs both the catalogue and the height list.
    heights_.setStandard(true);
    INITHEIGHTS();
    ITERATE(true);
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    // Comes after ITERATE(true), because the OK button follows found_.
    MODECONTROLS();

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBHEIGHTS", gui::Event::Clicked, [this] { PBHEIGHTS(); });
}

OXHANGERHEIGHTDIALOG::~OXHANGERHEIGHTDIALOG() = default;

void OXHANGERHEIGHTDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXHANGERHEIGHTWIN::controlEvent(c, ev);
    if (ev == gui::Event::Clicked && !isGone()) BUTTONCLICK(c.name());
}

void OXHANGERHEIGHTDIALOG::BUTTONCLICK(const std::string& control) {
    if (control.rfind("RB", 0) == 0) MODECONTROLS();
}

// Returns true in both modes; whether a hanger was found is told by found_ alone.
bool OXHANGERHEIGHTDIALOG::ITERATE(bool initial) {
    OXHANGERREF ref;
    // The new anchor is set once before the walk and serves all hangers.
    if (!initial) {
        if (heights_.standard()) {
            ref._XSIANCHORTYPE = OXHANGERREF::KANCHORTYPELINKEDHEIGHT;
            ref._XCANCHOR = heights_.selectedOz();
        } else {
            // The text as stored: this dialog converts no units.
            ref._XSIANCHORTYPE = OXHANGERREF::KANCHORTYPEABSOLUTEZ;
            ref._XCANCHOR = common::trimSpaces(get<gui::Edit>("SLEHEIGHT").text());
        }
    }
    for (const auto& object : objects_->_XAOBJECTS) {
        // Only symbols carry hangers beyond the first; the others keep theirs.
        const int last = object->_XCTYPE == objects::OXI::KOBJECTTYPESYM ? objects::OXI::KPROPHANGER4
                                                                         : objects::OXI::KPROPHANGER1;
        for (int id = objects::OXI::KPROPHANGER1; id <= last; ++id) {
            // In the writing walk the last argument is true: the anchor set above has to survive
            // the reading, while hanger, alignment and distances come from the stored text.
            // Properties without a readable hanger are skipped and stay as they are.
            if (!ref.READFROMSTRING(object->GETPROPVALUE(id), *hangers_, !initial)) continue;
            if (initial) {
                found_ = true;
                SETHEIGHT(ref);
                return true;
            }
            object->SETPROPVALUE(id, ref.ASSTRING());
        }
    }
    return true;
}

// Only sets the height mode and its value; the caller runs MODECONTROLS afterwards to bring the
// controls in line.
void OXHANGERHEIGHTDIALOG::SETHEIGHT(const OXHANGERREF& ref) {
    if (ref._XSIANCHORTYPE == OXHANGERREF::KANCHORTYPELINKEDHEIGHT) {
        heights_.setStandard(true);
        heights_.selectOz(ref._XCANCHOR);
    } else {
        heights_.setStandard(false);
        get<gui::Edit>("SLEHEIGHT").setText(ref._XCANCHOR);
    }
}

void OXHANGERHEIGHTDIALOG::MODECONTROLS() {
    get<gui::Button>("PBOK").setEnabled(found_);
    heights_.MODECONTROLS();
}

void OXHANGERHEIGHTDIALOG::PBOK() {
    if (!found_) return;
    CLEARERRMSG();
    // Checked before the walk: an anchor that is no height makes every
    // hanger of the selection unreadable at once.
    if (heights_.standard() && !heights_.hasSelection()) {
        ERRMSG("Keine Auswahl.");
        return;
    }
    if (!heights_.standard() && !hangerHeightIsNumber(get<gui::Edit>("SLEHEIGHT").text(), false)) {
        ERRMSG("Ungültiger Wert für Höhe");
        get<gui::Edit>("SLEHEIGHT").setFocus();
        return;
    }
    // Changes the objects in memory before they are stored. If storing fails, the next OK walks
    // over them again and overwrites the height with the one chosen then.
    ITERATE(false);
    // Not stored: the dialog stays open and answers no job.
    if (!storeAndHandBack(app::handleOf(window()), *objects_, true)) return;
    setStatusToSend(app::kStatusJob);
    ENDDIALOG(0);
}

void installHangerHeightDialog() {
    // The dialog is created without an owner and as called by the CAD side; the value passed along
    // is not used.
    cadlink::registerDialogClass("OXHANGERHEIGHTDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXHANGERHEIGHTDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
