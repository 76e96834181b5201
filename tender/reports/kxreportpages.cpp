/*
 * Fills the controls of three option pages with defaults and, when GETTABDATA is called, copies
 * the inputs into the public fields of the KXREPORTPAGEOWNER each page was built with. The
 * standard page and the listing page look up the position of the current revision once, in the
 * constructor, and later write that revision's record back through CHANGEREV. The take-off page
 * only reads the revision list, to fill its list box. The pages hold their owner by reference and
 * ask it for its window, revisions and group while they are being built, so it must be able to
 * answer by then and must outlive them.
 */
#include "tender/reports/kxreportpages.h"

#include <algorithm>

#include <QDialog>
#include <cstdlib>

#include "app/values/appvalues.h"
#include "common/date.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/gui/controls.h"
#include "tender/kxreportowner.h"
#include "tender/revisions/kxrevs.h"

namespace tamo::tender::reports {

namespace {

using revisions::RevChanges;

// The owner's revision list, when it is the full one (with its changes).
revisions::KXREVS* revisionList(KXREPORTPAGEOWNER& dlg) {
    // The cast gives null for a missing list as well as for a list of another class, so the result
    // has to be tested before use.
    return dynamic_cast<revisions::KXREVS*>(dlg.OWNER().OREVS().get());
}

// 0 means either no list or a revision that is not in it. Any list class will do here, so a
// position above 0 does not promise that writeBack, which needs the full list, can write.
int currentPosition(KXREPORTPAGEOWNER& dlg) {
    const auto revs = dlg.OWNER().OREVS();
    return revs ? revs->GETREVINDEX(common::currentRevisionNumber()) : 0;
}

// Writes description, take-off number, index and VAT back as the list holds
// them, with whatever else is given. A revision no longer in the list is
// passed over: the report runs all the same.
bool writeBack(KXREPORTPAGEOWNER& dlg, int position, const RevChanges& more) {
    revisions::KXREVS* revs = revisionList(dlg);
    if (!revs || position <= 0) return false;
    const KXREVENTRY e = revs->GETREV(position);
    // GETREV answers an empty record for a position past the end. The size has to be tested before
    // `at` is used, because `at` reads without a bounds check.
    if (e.size() < static_cast<std::size_t>(kRevEntrySize)) return false;
    // The kRev numbers count from 1 and the vector from 0.
    const auto at = [&](int element) -> const Value& { return e[static_cast<std::size_t>(element - 1)]; };
    // CHANGEREV takes these four values on every call, so the stored ones are passed again to keep
    // them. A take-off number or VAT that is not a number goes back as 0.
    return revs->CHANGEREV(position, at(revisions::kRevDescr).textOr(),
                           static_cast<int>(at(revisions::kRevAufmNr).numberOr(0)), at(revisions::kRevInd).textOr(),
                           at(revisions::kRevUst).numberOr(0), more);
}

gui::Button& button(app::_OXBASEDIALOG& d, const char* name) { return d.get<gui::Button>(name); }

}  // namespace

KXREPORTSTDOPTIONSWIN::KXREPORTSTDOPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXREPORTSTDOPTIONSWIN") {}
KXREPORTAUFMZOPTIONSWIN::KXREPORTAUFMZOPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXREPORTAUFMZOPTIONSWIN") {}
KXREPORTANLROPTIONSWIN::KXREPORTANLROPTIONSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "KXREPORTANLROPTIONSWIN") {}

KXREPORTSTDOPTIONSDIALOG::KXREPORTSTDOPTIONSDIALOG(KXREPORTPAGEOWNER& owner)
    : KXREPORTSTDOPTIONSWIN(owner.pageOwnerWindow()), owner_(owner) {
    setClassName("KXREPORTSTDOPTIONSDIALOG");
    get<gui::Edit>("SLEUSER").setCaption(app::applicationTag());
    position_ = currentPosition(owner_);
    Date printDate;
    if (const auto revs = owner_.OWNER().OREVS(); revs && position_ > 0) {
        const KXREVENTRY e = revs->GETREV(position_);
        // The size test guards the element read after it. A record without a date leaves printDate
        // empty, and today's date is taken below.
        if (e.size() >= static_cast<std::size_t>(revisions::kRevDrdat) && e[revisions::kRevDrdat - 1].isDate())
            printDate = e[revisions::kRevDrdat - 1].date();
    }
    if (printDate.isEmpty()) printDate = Date::today();
    get<gui::DatePicker>("SLEPRINTDATE").setDate(gui::DateValue{printDate.year(), printDate.month(), printDate.day()});
    button(*this, "RBALL").setChecked(true);
    button(*this, "RBLANGTEXT").setChecked(false);
    button(*this, "RBKURZTEXT").setChecked(true);
    button(*this, "CBUST").setChecked(true);
    button(*this, "CBNACHL").setChecked(true);
    // Opened from the editor: the quantities are always all of them.
    if (owner_.IREPGROUP() == 2) {
        button(*this, "RBALL").hide();
        button(*this, "RBMARKED").hide();
    }
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
}

void KXREPORTSTDOPTIONSDIALOG::MODETAB() {
    const KXREPORTPTR report = owner_.OREPORT();
    // With no report chosen the id is 0, which is in neither list, so both boxes are disabled.
    // Report 9 is the one with VAT but without discounts.
    const int id = report ? report->_XIRID : 0;
    const bool vat = id == 6 || id == 10 || id == 15 || id == 11 || id == 14 || id == 9;
    const bool discounts = id == 6 || id == 10 || id == 15 || id == 11 || id == 14;
    control("CBUST")->setEnabled(vat);
    // The mark is set anew on each call, so a choice the user made in CBNACHL does not survive
    // another MODETAB. The mark of CBUST is left as it is.
    button(*this, "CBNACHL").setChecked(discounts);
    control("CBNACHL")->setEnabled(discounts);
}

bool KXREPORTSTDOPTIONSDIALOG::CHECKINPUT() {
    CLEARERRMSG();
    return true;
}

bool KXREPORTSTDOPTIONSDIALOG::GETTABDATA() {
    if (!CHECKINPUT()) return false;
    const auto d = get<gui::DatePicker>("SLEPRINTDATE").date();
    // A picker without a date gives an empty text. The same text goes to the dialog and, further
    // down, into the revision's record as invoice date.
    owner_._XCDATE = d ? dtoc(Date::fromYmd(d->year, d->month, d->day)) : std::string();
    owner_._XCUSER = common::trimSpaces(get<gui::Edit>("SLEUSER").caption());
    owner_._XLMARKED = button(*this, "RBMARKED").isChecked();
    owner_._XLLANGTEXT = button(*this, "RBLANGTEXT").isChecked();
    owner_._XLUST = button(*this, "CBUST").isChecked();
    owner_._XLNACHL = button(*this, "CBNACHL").isChecked();
    RevChanges more;
    more.invoiceDate = owner_._XCDATE;
    // A revision the list no longer finds keeps no date; the report runs.
    if (!writeBack(owner_, position_, more)) return true;
    return true;
}

KXREPORTAUFMZOPTIONSDIALOG::KXREPORTAUFMZOPTIONSDIALOG(KXREPORTPAGEOWNER& owner)
    : KXREPORTAUFMZOPTIONSWIN(owner.pageOwnerWindow()), owner_(owner) {
    setClassName("KXREPORTAUFMZOPTIONSDIALOG");
    auto& list = get<gui::ListBox>("LBAUFM");
    // Without the full revision list the box stays empty, which ANYTHINGWRONG then reports.
    if (revisions::KXREVS* revs = revisionList(owner_))
        (void)revs->RULEAUFM2LISTBOX(revs->GETREVINDEX(common::currentRevisionNumber()), list);
    button(*this, "RBUSED").setChecked(true);
}

bool KXREPORTAUFMZOPTIONSDIALOG::ANYTHINGWRONG() const { return get<gui::ListBox>("LBAUFM").itemCount() == 0; }

bool KXREPORTAUFMZOPTIONSDIALOG::GETTABDATA() {
    const auto& list = get<gui::ListBox>("LBAUFM");
    // Item numbers count from 1 and 0 means no item; a value that does not start with a number
    // reads as 0. With items of the values 2, 5 and 7 and the second one current, _XIAUFMVON
    // becomes 5, _XIAUFMBIS 7 and _XIAUFMMIN 2.
    const auto valueOf = [&](int no) { return no > 0 ? std::atoi(list.itemValue(no).c_str()) : 0; };
    owner_._XIAUFMVON = valueOf(list.currentItemNo());
    owner_._XIAUFMBIS = valueOf(list.itemCount());
    owner_._XIAUFMMIN = valueOf(list.itemCount() > 0 ? 1 : 0);
    owner_._XLLVALL = button(*this, "RBALL").isChecked();
    return true;
}

KXREPORTANLROPTIONSDIALOG::KXREPORTANLROPTIONSDIALOG(KXREPORTPAGEOWNER& owner)
    : KXREPORTANLROPTIONSWIN(owner.pageOwnerWindow()), owner_(owner) {
    setClassName("KXREPORTANLROPTIONSDIALOG");
    // The resource gives the box its bold font; the blue is set here.
    control("CBSUMONLY")->setColours(0x0000FF);
    button(*this, "CBSUMONLY").setChecked(false);
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    button(*this, "RBUSED").setChecked(true);
    position_ = currentPosition(owner_);
}

bool KXREPORTANLROPTIONSDIALOG::CHECKINPUT() {
    CLEARERRMSG();
    return true;
}

bool KXREPORTANLROPTIONSDIALOG::GETTABDATA() {
    if (!CHECKINPUT()) return false;
    owner_._XLLVALL = button(*this, "RBALL").isChecked();
    owner_._XLSUMONLY = button(*this, "CBSUMONLY").isChecked();
    // No further changes are given, so CHANGEREV receives just the values the record already
    // holds.
    if (!writeBack(owner_, position_, {})) return true;
    return true;
}

}  // namespace tamo::tender::reports
