/*
 * Adds up the assembly minutes of a revision's quantity records and runs the dialog that turns
 * them into hours, minutes and working days. RVNAVSUMMINUTES walks the quantity table once and
 * yields two totals; the dialog keeps both, and CALC picks one by radio button, splits it with
 * RVNAVSPLITMINUTES and divides the counted hours by the two typed parameters. Those parameters
 * start from the defaults store or the revision's own entry. PBMSP writes them to the revision
 * before it exports the task, and CLEANUP stores the input under keys that carry the revision
 * number.
 */
#include "editions/navigator/rvnavtime.h"

#include <QDialog>
#include <cmath>
#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "editions/navigator/rvnav.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "results/output/exportmsp.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/massen.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::editions {

namespace {

// Null without a settings object, so each caller tests the answer before using it.
app::OYDEFAULTS* rvNavTimeDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

int rvNavTimeDecimals() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->SIDECIMALS() : 2;
}

// For display texts only: the calculations read the fields themselves, not this form.
std::string rvNavTimeCommas(std::string text) {
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

}  // namespace

RVNAVMINUTES RVNAVSUMMINUTES(RVNAV& nav) {
    RVNAVMINUTES out;
    tender::MASSEN& massen = *nav.OMASSEN();
    app::OXDBSERVER& q = *massen.ODB();
    tender::LV& lv = *nav.OLV();
    app::OXDBSERVER& positions = *lv.ODB();
    // The walk moves the caller's own table under another order, so the order and record noted
    // here are put back after the loop.
    const int order = q.order();
    const std::uint32_t record = q.recNo();
    massen.setOrderByName(tender::KXDBNAME(nav.revision(), "KXMAOZ"));
    for (q.goTop(); !q.eof(); q.skip()) {
        if (KXISCOMMENT(q.getNumber("INPUTMODE"))) continue;
        // Declared inside the loop so that a record whose position is not found counts 0 and does
        // not inherit the times of the record before it.
        double hours = 0, minutes = 0;
        if (lv.SEEKPOS(q.getString("OZ"), q.getString("LB_UB"), q.getString("UPOS"))) {
            hours = positions.getNumber("MONTAGEH");
            minutes = positions.getNumber("MONTAGEM");
        }
        const double all = q.getNumber("MENGE"), marked = q.getNumber("MENGE2");
        // The unit time is split into hours and minutes, so both parts are added: a quantity of 3
        // at 1 h 15 min gives 3 * 1 * 60 + 3 * 15 = 225 minutes.
        out.all += all * hours * 60;
        out.all += all * minutes;
        out.marked += marked * hours * 60;
        out.marked += marked * minutes;
    }
    (void)q.goTo(record);
    (void)q.setOrder(order);
    return out;
}

// The total's absolute value is split so that a negative total shows its
// minus sign on the hours and the same minutes as the positive one; the
// minutes are cut to whole minutes, and any remainder above 0 (a fraction
// of a minute too) counts the started hour. Quantities and minutes carry
// at most five decimals together, so the total is rounded to them first:
// a sum that is exactly a full hour must not count the next one because
// of binary fractions (0.7 x 15 + 1.1 x 45 adds up to 60.00000000000001).
RVNAVHOURS RVNAVSPLITMINUTES(double minutes) {
    long hours = 0;
    double rest = 0;
    const double total = std::round(std::fabs(minutes) * 1e5) / 1e5;
    (void)tender::KXMINUTES2MINH(total, hours, rest);
    RVNAVHOURS out;
    const bool negative = minutes < 0;
    // The sign is put in front as text because a zero hour count could not carry it as a number.
    out.hours = (negative ? "-" : "") + app::OXSTR(static_cast<double>(hours), 0);
    out.minutes = static_cast<long>(rest);
    // The uncut remainder decides here, not the whole minutes shown. For -90 the split gives 1
    // hour and 30 minutes: the dialog shows "-1" and 30, while two started hours count as -2.
    out.countedHours = (rest > 0 ? hours + 1 : hours) * (negative ? -1 : 1);
    return out;
}

RVNAVTIMEWIN::RVNAVTIMEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "RVNAVTIMEWIN") { setClassName("rvNavTimeWIN"); }

RVNAVTIMEDIALOG::RVNAVTIMEDIALOG(QWidget* owner, tender::revisions::KXREVS& revisions, int revision,
                                 const RVNAVMINUTES& minutes)
    : RVNAVTIMEWIN(owner), revs_(revisions), revision_(revision), minutes_(minutes) {
    setClassName("RVNAVTIMEDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    app::OYDEFAULTS* store = rvNavTimeDefaults();
    const bool marked = store && store->GETDEFAULT(defaultKey("_MARKED"), Value(0)).numberOr(0) != 0;
    get<gui::Button>(marked ? "RBMARKED" : "RBALL").setChecked(true);
    // A revision missing from the list offers what the defaults store holds.
    revIndex_ = revs_.GETREVINDEX(revision_);
    rev_ = revs_.GETREV(revIndex_);
    const int decimals = rvNavTimeDecimals();
    // Element numbers count from 1, hence the -1 on the index. The size test also covers an empty
    // row, which then offers an empty text as the start value.
    auto initial = [&](const char* suffix, tender::revisions::RevElement element) {
        const Value start = static_cast<int>(rev_.size()) >= element
                                ? Value(app::OXSTR(rev_[element - 1].numberOr(0), decimals))
                                : Value(std::string());
        return store ? store->GETDEFAULT(defaultKey(suffix), start).textOr("") : start.textOr("");
    };
    get<gui::Edit>("SLESTDMT").setCaption(initial("_STDMT", tender::revisions::kRevStdmt));
    get<gui::Edit>("SLEMMT").setCaption(initial("_MMT", tender::revisions::kRevMmt));
    // The results follow a click on either radio button and the leaving of either field, not every
    // keystroke.
    for (const char* c : {"RBALL", "RBMARKED"}) on(c, gui::Event::Clicked, [this] { CALC(); });
    for (const char* c : {"SLESTDMT", "SLEMMT"}) on(c, gui::Event::FocusOut, [this] { CALC(); });
    on("PBMSP", gui::Event::Clicked, [this] { PBMSP(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
    CALC();
}

// Keeps the input of each revision apart: revision 3 with "_MMT" gives "KXT_3_MMT".
std::string RVNAVTIMEDIALOG::defaultKey(const char* suffix) const {
    return "KXT_" + std::to_string(revision_) + suffix;
}

std::string RVNAVTIMEDIALOG::text(const char* name) const { return common::trimSpaces(control(name)->caption()); }

double RVNAVTIMEDIALOG::FHMT() const { return app::OXVAL(text("SLESTDMT")); }
double RVNAVTIMEDIALOG::ISOLLH() const { return app::OXVAL(text("SLEHOURS")); }
long RVNAVTIMEDIALOG::ISOLLM() const { return static_cast<long>(app::OXVAL(text("SLEMINUTES"))); }

// Tests the two fields in table order and stops at the first one out of range, so the error line
// and the focus belong to the same field.
bool RVNAVTIMEDIALOG::CHECKINPUT() {
    struct Limit {
        const char* control;
        double low, high;
        const char* message;
    };
    // The lower limit of 0.1 also keeps both divisors in CALC above zero.
    static const Limit limits[] = {
        {"SLESTDMT", 0.1, 24.0, "Ungüliger Wert Stunden / Manntag (0.1 - 24.0)."},
        {"SLEMMT", 0.1, 999.0, "Ungüliger Wert Mitarbeiter / Manntag (0.1 - 999.0)."},
    };
    for (const Limit& l : limits) {
        if (app::CHECK_REAL_INPUT(text(l.control), l.low, l.high, false, false)) continue;
        control(l.control)->setFocus();
        ERRMSG(l.message);
        return false;
    }
    CLEARERRMSG();
    return true;
}

// Refused input leaves the results of the last valid calculation in place, with the error line set
// by CHECKINPUT.
void RVNAVTIMEDIALOG::CALC() {
    if (!CHECKINPUT()) return;
    const double total = get<gui::Button>("RBALL").isChecked() ? minutes_.all : minutes_.marked;
    const RVNAVHOURS split = RVNAVSPLITMINUTES(total);
    get<gui::Edit>("SLEHOURS").setCaption(split.hours);
    get<gui::Edit>("SLEMINUTES").setCaption(app::OXSTR(static_cast<double>(split.minutes), 0));
    // Working days are counted hours / hours per day / fitters: 24 counted hours at 8 hours and 2
    // fitters give 24 / 8 / 2 = 1.5.
    const double days = static_cast<double>(split.countedHours) / app::OXVAL(text("SLESTDMT")) /
                        app::OXVAL(text("SLEMMT"));
    get<gui::Edit>("SLEMT").setCaption(app::OXSTR(days, rvNavTimeDecimals()));
}

std::string RVNAVTIMEDIALOG::notesText() const {
    return "Vorgang erstellt von Kalkumax: " + rvNavTimeCommas(text("SLESTDMT")) + " Stunden / Manntag; " +
           rvNavTimeCommas(text("SLEMMT")) + " Mitarbeiter / Manntag";
}

// Stores first and exports second: if the revision cannot be saved, nothing is exported. If the
// export fails, the parameters are already stored and the dialog stays open after the message.
void RVNAVTIMEDIALOG::PBMSP() {
    if (!CHECKINPUT()) return;
    const app::WindowHandle owner = app::handleOf(window());
    std::string task;
    // Without its entry in the revision list the revision stores nothing
    // and the task goes over without a name.
    if (revIndex_ > 0 && static_cast<int>(rev_.size()) >= tender::revisions::kRevMmt) {
        using namespace tender::revisions;
        task = rev_[kRevDescr - 1].textOr("");
        // Only the hours and fitters are new; description, number, index and the remaining value
        // are passed back as they were read from the entry.
        RevChanges parameters;
        parameters.hoursPerDay = FHMT();
        parameters.fittersPerDay = app::OXVAL(text("SLEMMT"));
        if (!revs_.CHANGEREV(revIndex_, task, static_cast<int>(rev_[kRevAufmNr - 1].numberOr(0)),
                             rev_[kRevInd - 1].textOr(""), rev_[kRevUst - 1].numberOr(0), parameters)) {
            // The record is locked elsewhere or a value is too large for its field.
            app::NOTSAVED(owner, "KXREVS.DBF");
            return;
        }
        // Reads the entry again so that another click after a failed export starts from the stored
        // state.
        rev_ = revs_.GETREV(revIndex_);
    }
    // The duration is taken from the field as shown, so it carries the rounding to the dialog's
    // decimals.
    if (results::EXPORTMSP(task, app::OXVAL(text("SLEMT")), notesText())) {
        ENDDIALOG(0);
        return;
    }
    (void)app::MBOX(owner, "Kann keine Verbindung zu MS-Project herstellen.", "Fehler",
                    gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
}

void RVNAVTIMEDIALOG::CLEANUP() {
    if (app::OYDEFAULTS* store = rvNavTimeDefaults()) {
        // The controls are read before the base class cleans up. The choice is kept as 1 or 0,
        // which the constructor tests against 0.
        store->SETDEFAULT(defaultKey("_MARKED"), Value(get<gui::Button>("RBMARKED").isChecked() ? 1 : 0));
        store->SETDEFAULT(defaultKey("_STDMT"), Value(text("SLESTDMT")));
        store->SETDEFAULT(defaultKey("_MMT"), Value(text("SLEMMT")));
    }
    _OXBASEDIALOG::CLEANUP();
}

}  // namespace tamo::editions
