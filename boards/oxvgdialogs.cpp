/*
 * Maintains the list of consumer classes: one dialog shows the list and adds, edits, deletes and
 * saves entries, the other edits the fields of a single class. Both work on the same objects
 * through shared pointers, so an edit confirmed in the second dialog changes the list's entry
 * directly. Each change is followed by a refill, because the list box items carry positions in the
 * type list that would otherwise be out of date. Saving is a separate last step, done when the
 * list dialog is closed with OK.
 */
#include "boards/oxvgdialogs.h"

#include <QDialog>
#include <cstdio>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include <fmt/format.h>
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/uda.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// Gives 1.5 as "1.500". PBOK reads the factors back from these texts, so three decimals are what
// an unchanged field returns.
std::string vgdFactorText(double v) { return common::trimSpaces(fmt::format("{:.3f}", v)); }

}  // namespace

OXVGWIN::OXVGWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXVGWIN", calledByCad) {}

OXVGDIALOG::OXVGDIALOG(QWidget* owner, bool calledByCad, int selection) : OXVGWIN(owner, calledByCad) {
    setClassName("OXVGDIALOG");
    types_ = std::make_unique<OXVGTYPES>();
    auto& lb = get<gui::ListBox>("LBTYPES");
    // A selection outside 1 to the item count falls back to the first entry, so a caller may pass
    // 0 when it has no wish.
    if (types_->TYPEDEFS2LB(lb)) lb.setCurrentItemNo(selection >= 1 && selection <= lb.itemCount() ? selection : 1);
    SETSELECTED();
    MODECONTROLS();
    on("LBTYPES", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// The item's value, not its place in the list box, says which class it is: a position counted from
// 1, so the value "3" means list[2]. No selection, or a position out of range, leaves selected_
// null, which the other methods take as "nothing chosen".
bool OXVGDIALOG::SETSELECTED() {
    const auto& lb = get<gui::ListBox>("LBTYPES");
    const int no = lb.currentItemNo();
    const auto& list = types_->types();
    const int at = no > 0 ? static_cast<int>(num::val(lb.itemValue(no))) : 0;
    selected_ = at >= 1 && at <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(at - 1)] : nullptr;
    return selected_ != nullptr;
}

void OXVGDIALOG::MODECONTROLS() {
    get<gui::Button>("PBEDIT").setEnabled(selected_ != nullptr);
    get<gui::Button>("PBDEL").setEnabled(selected_ != nullptr);
}

void OXVGDIALOG::LISTBOXSELECT() {
    SETSELECTED();
    MODECONTROLS();
}

// Rewrites the positions held by the items, then fetches selected_ anew; in the other order it
// could point to the class that stood there before.
void OXVGDIALOG::refill(int selection) {
    types_->TYPEDEFS2LB(get<gui::ListBox>("LBTYPES"), selection);
    SETSELECTED();
    MODECONTROLS();
}

void OXVGDIALOG::PBNEW() {
    OXVGTYPEPTR fresh;
    if (selected_) {
        // A copy serves as template, so changes to the new class do not reach the selected one. It
        // is not in the list yet, hence no position is taken over.
        fresh = std::make_shared<OXVGTYPE>(*selected_);
        fresh->_XIINDEX = 0;
    } else {
        fresh = std::make_shared<OXVGTYPE>();
        fresh->_XLCM = false;
        fresh->_XFFACTOR1 = fresh->_XFFACTOR2 = fresh->_XFFACTOR3 = 0.0;
    }
    OXVGPROPDIALOG dlg(*this, false, fresh, true);
    dlg.setCaption(app::_T("Neue Verbraucher-Klasse"));
    dlg.SHOW();
    // On cancel the new object is simply dropped, since it joins the list only through ADDTYPE
    // below.
    if (dlg.endCode() != 0) return;
    types_->ADDTYPE(fresh);
    refill(0);
}

void OXVGDIALOG::PBEDIT() {
    if (!selected_) return;
    const int keep = get<gui::ListBox>("LBTYPES").currentItemNo();
    // The dialog gets the list's own object, not a copy. It writes to it only after its checks
    // have passed, so a cancelled edit leaves the class as it was.
    OXVGPROPDIALOG dlg(*this, false, selected_, false);
    dlg.setCaption(app::_T("Verbraucher-Klasse Editieren"));
    dlg.SHOW();
    if (dlg.endCode() == 0) refill(keep);
}

void OXVGDIALOG::PBDEL() {
    if (!selected_) return;
    if (app::MBOX(app::handleOf(window()), "Sind Sie sicher ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    // Read before the deletion, as it decides the next selection. selected_ still holds the object
    // during DELTYPE and lets go of it in SETSELECTED.
    const int p = selected_->_XIINDEX;
    types_->DELTYPE(*selected_);
    // With no class left there is nothing to select: the box is emptied here, and SETSELECTED then
    // gives null, which disables editing and deleting.
    if (types_->types().empty()) {
        get<gui::ListBox>("LBTYPES").clear();
        SETSELECTED();
        MODECONTROLS();
        return;
    }
    // Selects the entry above: position 3 leads to 2, and position 1 stays at 1.
    refill(p - 1 < 1 ? 1 : p - 1);
}

// The one place here that calls SAVE; leaving the dialog another way does not reach it.
void OXVGDIALOG::PBOK() {
    types_->SAVE();
    ENDDIALOG(0);
}

OXVGPROPWIN::OXVGPROPWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXVGPROPWIN", calledByCad) {}

// Keeps a reference to the list dialog for its factor captions and the name check, so that dialog
// must outlive this one.
OXVGPROPDIALOG::OXVGPROPDIALOG(OXVGDIALOG& owner, bool calledByCad, OXVGTYPEPTR type, bool isNew)
    : OXVGPROPWIN(owner.window(), calledByCad), list_(owner), type_(std::move(type)), new_(isNew) {
    setClassName("OXVGPROPDIALOG");
    // These captions are set from the type data in MODEFACTORS, so they are kept out of the
    // translation.
    for (const char* n : {"FTFACTOR1", "FTFACTOR2", "FTFACTOR3"}) ADDNOTRANSLATECONTROL(*control(n));
    MODEFACTORS();
    get<gui::Edit>("SLEFACTOR1").setText(vgdFactorText(type_->_XFFACTOR1));
    get<gui::Edit>("SLEFACTOR2").setText(vgdFactorText(type_->_XFFACTOR2));
    get<gui::Edit>("SLEFACTOR3").setText(vgdFactorText(type_->_XFFACTOR3));
    get<gui::Edit>("SLENAME").setText(type_->_XCDESCR);
    get<gui::Edit>("SLESHORTCUT").setText(type_->_XCCALCCODE);
    get<gui::Edit>("SLEBREAKER").setText(type_->_XCBREAKER);
    get<gui::Edit>("SLEPRIO").setText(std::to_string(type_->_XSIPRIO));
    get<gui::Button>("CBCM").setChecked(type_->_XLCM);
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Shows the factors that the type list switches on, under its captions. The fields of the others
// are hidden but still filled, and PBOK reads them back too.
void OXVGPROPDIALOG::MODEFACTORS() {
    const auto& t = list_.OVGTYPES();
    const struct {
        const char* caption;
        const char* edit;
        bool on;
        const std::string& text;
    } factors[] = {{"FTFACTOR1", "SLEFACTOR1", t._XLFACTOR1, t._XCFACTOR1},
                   {"FTFACTOR2", "SLEFACTOR2", t._XLFACTOR2, t._XCFACTOR2},
                   {"FTFACTOR3", "SLEFACTOR3", t._XLFACTOR3, t._XCFACTOR3}};
    for (const auto& f : factors) {
        control(f.caption)->setCaption(f.text + ":");
        if (!f.on) {
            control(f.caption)->hide();
            control(f.edit)->hide();
        }
    }
}

// Stops at the first bad field, shows the message and puts the focus there. Nothing is written to
// the class here.
bool OXVGPROPDIALOG::CHECKINPUT() {
    auto& prio = get<gui::Edit>("SLEPRIO");
    // The sign of a priority counts.
    if (!objects::CHECK_INTEGER_INPUTPM(prio.text(), 1, 1000, false)) {
        ERRMSG("Ungueltiger Wert");
        prio.setFocus();
        return false;
    }
    auto& name = get<gui::Edit>("SLENAME");
    // The name is trimmed for the check because PBOK stores it trimmed.
    if (!list_.OVGTYPES().CHECKTYPENAME(common::trimSpaces(name.text()), *type_)) {
        ERRMSG("Verbraucher-Klasse bereits definiert.");
        name.setFocus();
        return false;
    }
    for (const char* n : {"SLEFACTOR1", "SLEFACTOR2", "SLEFACTOR3"}) {
        auto& e = get<gui::Edit>(n);
        if (e.isEnabled() && !app::CHECK_REAL_INPUT(common::trimSpaces(e.text()), 0, 100000, false, false)) {
            ERRMSG(app::_T("Ungueltiger Wert.") + " (0-100000)", true);
            e.setFocus();
            return false;
        }
    }
    return true;
}

void OXVGPROPDIALOG::PBOK() {
    // The checks come before the first assignment, because type_ may be the list's own entry and
    // must not be left half changed.
    if (!CHECKINPUT()) return;
    type_->_XCDESCR = common::trimSpaces(get<gui::Edit>("SLENAME").text());
    type_->_XCCALCCODE = common::trimSpaces(get<gui::Edit>("SLESHORTCUT").text());
    type_->_XCBREAKER = common::trimSpaces(get<gui::Edit>("SLEBREAKER").text());
    // CHECKINPUT has limited the priority to 1000, so it fits into 16 bits.
    type_->_XSIPRIO = static_cast<std::int16_t>(num::val(common::trimSpaces(get<gui::Edit>("SLEPRIO").text())));
    type_->_XLCM = get<gui::Button>("CBCM").isChecked();
    type_->_XFFACTOR1 = num::val(common::trimSpaces(get<gui::Edit>("SLEFACTOR1").text()));
    type_->_XFFACTOR2 = num::val(common::trimSpaces(get<gui::Edit>("SLEFACTOR2").text()));
    type_->_XFFACTOR3 = num::val(common::trimSpaces(get<gui::Edit>("SLEFACTOR3").text()));
    _XOTYPE = type_;
    ENDDIALOG(0);
}

void installConsumerClassDialogs() {
    // Arguments: the entry to select; result 0 when the classes were saved.
    app::registerLaterDialog("OXVGDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        // A missing argument or one that is not a number gives 0, which the dialog turns into the
        // first entry.
        const int selection = args.empty() ? 0 : static_cast<int>(args.front().numberOr(0));
        OXVGDIALOG dlg(app::ownWidgetOf(owner), false, selection);
        dlg.SHOW();
        out.status = dlg.endCode() == 0 ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::boards
