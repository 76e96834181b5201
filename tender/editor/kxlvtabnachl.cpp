/*
 * Keeps the list of discounts and surcharges on an editor page and runs the small dialog that
 * edits one entry. The list page writes nothing by itself: it opens the entry dialog, reads that
 * dialog's public result fields when the end code is 0 and hands them to the editor's discount
 * object. The entry dialog fills its controls from the selected row, checks the input and turns it
 * into signed amounts and internal position numbers. Both hold references to the editor, which
 * must outlive them. An adapter at the end presents the list page through the interface the editor
 * works with.
 */
#include "tender/editor/kxlvtabnachl.h"

#include <QDialog>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/ui/controlhelpers.h"
#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"
#include "tender/lvlink.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/messagebox.h"
#include "tender/editor/lvdialog.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"

namespace tamo::tender {

namespace {

// The result points at the stored column value and is no copy, so it must not be used after the
// item is gone. It is null when the column is absent or holds another type.
const NACHLITEMVALUE* nachlTabValue(const gui::ListViewItem& item) {
    const std::any* v = item.columnValue("NACHL_OZ");
    return v ? std::any_cast<NACHLITEMVALUE>(v) : nullptr;
}

// Takes off one leading minus, so "-5,00" becomes "5,00". The edit fields show amounts without a
// sign because the radio buttons say which way they count; PBOK puts the sign back.
std::string nachlTabUnsigned(std::string text) {
    text = common::trimSpaces(text);
    if (!text.empty() && text.front() == '-') text.erase(0, 1);
    return text;
}

// The number a text begins with (0 for none).
long long nachlTabLeadingNumber(const std::string& text) { return std::atoll(common::trimSpaces(text).c_str()); }

}  // namespace

KXLVTABNACHLWIN::KXLVTABNACHLWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZAZATabNachlWIN") {
    adopt<app::OXLV>("LVNACHL");
}

// REINIT has to come last: it fills the list that SETUPLV has prepared and then sets the buttons
// by the selection.
KXLVTABNACHLDIALOG::KXLVTABNACHLDIALOG(LVDIALOG& owner) : KXLVTABNACHLWIN(owner.gui::Dialog::window()), owner_(owner) {
    setClassName("KXLVTABNACHLDIALOG");
    auto& list = ODCLVNACHL();
    list.setGridLines(true);
    list.setSingleSelection(true);
    owner_.ONACHL().SETUPLV(list, owner_.OPA());
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("LVNACHL", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    REINIT();
}

// Gives a copy of the selected row, or nothing without a selection. The list allows a single
// selection, so the first number is the whole selection.
std::optional<gui::ListViewItem> KXLVTABNACHLDIALOG::OLVITEM() const {
    const auto& list = get<gui::ListView>("LVNACHL");
    const std::vector<int> sel = list.selectedItems();
    if (sel.empty()) return std::nullopt;
    return list.item(sel.front());
}

// The refill can change the selection, so the buttons are set again afterwards.
void KXLVTABNACHLDIALOG::REINIT() {
    owner_.ONACHL().NACHL2LV(ODCLVNACHL());
    MODECONTROLS();
}

void KXLVTABNACHLDIALOG::MODECONTROLS() {
    const bool one = ODCLVNACHL().selectedItems().size() == 1;
    control("PBEDIT")->setEnabled(one);
    control("PBDEL")->setEnabled(one);
}

// The dialog collects the values, the record is added here. An end code other than 0, such as the
// 2 of the cancel button, leaves the discounts as they are.
void KXLVTABNACHLDIALOG::PBNEW() {
    KXLVTABNACHLEDITDIALOG dlg(*this, true);
    dlg.SHOW();
    if (dlg.endCode() == 0 &&
        !owner_.ONACHL().ADDNACHL(&ODCLVNACHL(), dlg._XCOZ, dlg._XCOZBIS, dlg._XLFIX, dlg._XFFIX, dlg._XFPROZENT))
        app::NOTSAVED(app::handleOf(window()), dlg._XCOZ);
    MODECONTROLS();
}

// A change stores the edited entry as a new record in place of the old one.
void KXLVTABNACHLDIALOG::PBEDIT() {
    // The state of the button is tested again here, so that a call which does not come from a
    // click does nothing while no row is selected.
    if (!control("PBEDIT")->isEnabled() || !OLVITEM()) return;
    // The dialog reads the selected row in its constructor, and DELETENACHLBYLVITEM is later given
    // just the list. The selection must therefore stay as it is from here until the entry is
    // stored.
    KXLVTABNACHLEDITDIALOG dlg(*this, false);
    dlg.SHOW();
    if (dlg.endCode() == 0) {
        // The old entry goes only when the new one is written beside it.
        if (!owner_.ONACHL().DELETENACHLBYLVITEM(ODCLVNACHL()) ||
            !owner_.ONACHL().ADDNACHL(&ODCLVNACHL(), dlg._XCOZ, dlg._XCOZBIS, dlg._XLFIX, dlg._XFFIX, dlg._XFPROZENT))
            app::NOTSAVED(app::handleOf(window()), dlg._XCOZ);
    }
    MODECONTROLS();
}

void KXLVTABNACHLDIALOG::PBDEL() {
    if (!control("PBDEL")->isEnabled() || !OLVITEM()) return;
    // MB_DEFBUTTON2 makes "No" the preset answer, so a hasty Enter key deletes nothing.
    if (app::MBOX(app::handleOf(window()), "Wollen Sie diesen Nachlaß wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    // A failed deletion is reported only when a table is there, because the message takes the file
    // name from it.
    if (!owner_.ONACHL().DELETENACHLBYLVITEM(ODCLVNACHL()) && owner_.ONACHL().ODB())
        app::NOTSAVED(app::handleOf(window()), owner_.ONACHL().ODB()->path());
    MODECONTROLS();
}

// ---- the entry dialog

KXLVTABNACHLEDITWIN::KXLVTABNACHLEDITWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ZAZATabNachlEditWIN") {
    control("ERRMSG")->setColours(0xFF0000);
}

// For a new entry editedRec_ stays 0; for an existing one it holds the record number. PBOK hands
// it to the checks against the other entries.
KXLVTABNACHLEDITDIALOG::KXLVTABNACHLEDITDIALOG(KXLVTABNACHLDIALOG& tab, bool isNew)
    : KXLVTABNACHLEDITWIN(tab.window()), tab_(tab), editor_(tab.owner()), new_(isNew) {
    setClassName("KXLVTABNACHLEDITDIALOG");
    // Their captions are composed here, in the translated words.
    ADDNOTRANSLATECONTROL(*control("RBFIX"));
    ADDNOTRANSLATECONTROL(*control("RBPROZENT"));
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    auto& titles = get<gui::ListBox>("LBTITEL");
    titles.setTabStops({40});
    const LVTITEL& t = editor_.OTITEL();
    if (new_) {
        // A new entry starts as a percentage discount on a position range. Both ends get the same
        // number from NEXTPOSNACHLOZ, so the range covers one position until the user widens it.
        t.TITEL2LISTBOX(true, titles, "");
        if (titles.itemCount() > 0) titles.setCurrentItemNo(1);
        press("RBPROZENT");
        press("RBPOS");
        press("RBNACHL");
        const std::string next = editor_.ONACHL().NEXTPOSNACHLOZ(*editor_.OLV().ODB());
        get<gui::Edit>("SLEOZVON").setText(next);
        get<gui::Edit>("SLEOZBIS").setText(next);
    } else if (const auto item = tab.OLVITEM(); item && nachlTabValue(*item)) {
        const NACHLITEMVALUE v = *nachlTabValue(*item);
        editedRec_ = v.REC;
        editedOz_ = v.OZ;
        // Kind 2 is an entry on a title and kind 3 one on the whole bill; any other kind is
        // treated as a position range. Only a title entry passes its number to the title list. For
        // the others the first title becomes current, so that a later switch to RBTITEL finds a
        // chosen row.
        const int kind = editor_.ONACHL().NACHLTYPE(v.REC);
        t.TITEL2LISTBOX(true, titles, kind == 2 ? v.OZ : std::string());
        if (kind != 2 && titles.itemCount() > 0) titles.setCurrentItemNo(1);
        if (kind == 3) {
            press("RBGESAMT");
        } else if (kind == 2) {
            press("RBTITEL");
        } else {
            press("RBPOS");
            get<gui::Edit>("SLEOZVON").setText(editor_.OOZMASKE().OZINTERN2EXTERN(v.OZ));
            get<gui::Edit>("SLEOZBIS").setText(editor_.OOZMASKE().OZINTERN2EXTERN(v.OZBIS));
        }
        // The signed amount is split in two here: ISNACHL picks the radio button and the edit
        // field gets the displayed text without its minus.
        press(v.ISNACHL ? "RBNACHL" : "RBZUSCHLAG");
        if (v.INPROZENT) {
            press("RBPROZENT");
            get<gui::Edit>("SLEPROZENT").setText(nachlTabUnsigned(item->text("NACHL_PROZENT")));
        } else {
            press("RBFIX");
            get<gui::Edit>("SLEFIX").setText(nachlTabUnsigned(item->text("NACHL_FIX")));
        }
    }
    // Without a listed title there is nothing a title entry could refer to, so that choice is
    // closed.
    if (titles.itemCount() == 0) control("RBTITEL")->disable();
    // The handlers are connected after the presets, so the press calls above do not run
    // BUTTONCLICK and do not move the focus. The two calls at the end bring captions and enabled
    // states in line instead.
    for (const char* b : {"RBPOS", "RBTITEL", "RBGESAMT", "RBNACHL", "RBZUSCHLAG", "RBPROZENT", "RBFIX"})
        on(b, gui::Event::Clicked, [this, b] { BUTTONCLICK(b); });
    on("PBOZVON", gui::Event::Clicked, [this] { PBOZVON(); });
    on("PBOZBIS", gui::Event::Clicked, [this] { PBOZBIS(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { ENDDIALOG(2); });
    MODENACHL();
    MODECONTROLS();
}

void KXLVTABNACHLEDITDIALOG::press(const char* name) { get<gui::RadioButton>(name).setChecked(true); }

void KXLVTABNACHLEDITDIALOG::MODECONTROLS() {
    // A position range takes a percentage only. Choosing it therefore switches a fixed amount back
    // to RBPROZENT and closes RBFIX until a title or the whole bill is chosen.
    if (pressed("RBPOS")) {
        get<gui::RadioButton>("RBFIX").setChecked(false);
        press("RBPROZENT");
        control("RBFIX")->disable();
    } else {
        control("RBFIX")->enable();
    }
    const bool percent = pressed("RBPROZENT");
    control("SLEPROZENT")->setEnabled(percent);
    control("SLEFIX")->setEnabled(!percent);
    // The title list and the range fields exclude each other, and an entry on the whole bill needs
    // neither of them.
    const char* range[] = {"FTOZVON", "SLEOZVON", "PBOZVON", "FTOZBIS", "SLEOZBIS", "PBOZBIS"};
    if (pressed("RBGESAMT")) {
        control("LBTITEL")->disable();
        for (const char* c : range) control(c)->disable();
    } else if (pressed("RBPOS")) {
        control("LBTITEL")->disable();
        for (const char* c : range) control(c)->enable();
    } else if (pressed("RBTITEL")) {
        control("LBTITEL")->enable();
        for (const char* c : range) control(c)->disable();
    }
    MODENACHL();
}

// The captions follow the kind of entry. With RBNACHL pressed and EUR as base currency they read
// "Nachlaß [EUR]" and "Nachlaß [%]:", with the first word in the language of the user.
void KXLVTABNACHLEDITDIALOG::MODENACHL() {
    const std::string w = app::_T(pressed("RBNACHL") ? "Nachlaß" : "Zuschlag");
    control("RBFIX")->setCaption(w + " [" + editor_.OPA()._XCCURBASE + "]");
    control("RBPROZENT")->setCaption(w + " [%]:");
}

void KXLVTABNACHLEDITDIALOG::BUTTONCLICK(const std::string& name) {
    // The enabled states come first, because the field that gets the focus below may still be
    // disabled from the previous choice.
    MODECONTROLS();
    if (name == "RBFIX")
        control("SLEFIX")->setFocus();
    else if (name == "RBPROZENT")
        control("SLEPROZENT")->setFocus();
}

// The picker takes the editor's bill of quantities from the browser objects;
// they do not own it.
void KXLVTABNACHLEDITDIALOG::pickOz(const char* box) {
    // The std::string makes this a comparison of texts; two plain character pointers would be
    // compared by address.
    if (!control(box == std::string("SLEOZVON") ? "PBOZVON" : "PBOZBIS")->isEnabled()) return;
    auto& b = tender::browserObjects();
    // The browser objects are shared by the whole program. They are saved here, pointed at the
    // editor's objects while the picker runs and put back before its result is looked at. The
    // empty deleter lets the temporary pointers go without destroying what belongs to the editor.
    const tender::BrowserObjects kept = b;
    auto noDelete = [](auto*) {};
    b.OPA = std::shared_ptr<KXPROJEKTANGABEN>(&editor_.OPA(), noDelete);
    b.OOZMASKE = std::shared_ptr<classification::OZMASKE>(&editor_.OOZMASKE(), noDelete);
    b.OTITEL = std::shared_ptr<LVTITEL>(&editor_.OTITEL(), noDelete);
    b.OLV = std::shared_ptr<LV>(&editor_.OLV(), noDelete);
    const auto outcome = app::showLaterDialog(
        "KXLVPICKDIALOG", app::handleOf(window()),
        {Value(false), Value(get<gui::Edit>(box).text()), Value(""), Value(""), Value(false)});
    b = kept;
    // A cancelled picker, or one that could not be shown, leaves the field as it was.
    if (!outcome || outcome->status != 0) return;
    const auto it = outcome->results.find("_XCOZ");
    if (it != outcome->results.end() && it->second.isText()) get<gui::Edit>(box).setText(it->second.text());
}

// PBOK calls this after the input check and before the numbers are converted, so the later checks
// see the exchanged texts. Nothing is exchanged when one of the texts does not begin with a number
// other than 0.
void KXLVTABNACHLEDITDIALOG::SWAPOZS() {
    auto& from = get<gui::Edit>("SLEOZVON");
    auto& to = get<gui::Edit>("SLEOZBIS");
    const std::string a = from.text(), b = to.text();
    if (nachlTabLeadingNumber(a) != 0 && nachlTabLeadingNumber(b) != 0 && a > b) {
        from.setText(b);
        to.setText(a);
    }
}

// Returns false in every case, so a check can report and leave in one statement. With a null focus
// the focus stays where it is.
bool KXLVTABNACHLEDITDIALOG::fail(const std::string& message, const char* focus) {
    ERRMSG(message);
    if (focus) control(focus)->setFocus();
    return false;
}

// A discount is stored negated, and its columns reach less far below zero
// (PROZENT down to -99.99, NACHL down to -99999.99) than above: a discount
// beyond that is refused here instead of being stored as 0.
bool KXLVTABNACHLEDITDIALOG::CHECKINPUT() {
    // The upper limit depends on the kind of entry: 150 percent passes as a surcharge, where the
    // limit is 999.99, and is refused as a discount, where it is 99.99.
    const bool discount = pressed("RBNACHL");
    if (pressed("RBPROZENT") &&
        !app::CHECK_REAL_INPUT(get<gui::Edit>("SLEPROZENT").text(), 0, discount ? 99.99 : 999.99, false, false))
        return fail("Ungültiger Wert für [%] (0 - 999.99).", "SLEPROZENT");
    if (pressed("RBFIX") &&
        !app::CHECK_REAL_INPUT(get<gui::Edit>("SLEFIX").text(), 0, discount ? 99999.99 : 999999.99, false, false)) {
        // The message names the current currency, the caption the base currency.
        ERRMSG(translateText("Ungültiger Wert für [", "DIALOG_ERROR_PROMPT") + editor_.OPA()._XCCURCUR +
                   "] (0 - 999999.99).",
               true);
        control("SLEFIX")->setFocus();
        return false;
    }
    if (pressed("RBPOS") && common::trimSpaces(get<gui::Edit>("SLEOZVON").text()).empty())
        return fail("Angabe 'Von OZ' fehlt.", "PBOZVON");
    if (pressed("RBPOS") && common::trimSpaces(get<gui::Edit>("SLEOZBIS").text()).empty())
        return fail("Angabe 'Bis OZ' fehlt.", "PBOZBIS");
    return true;
}

// Fills the public result fields and closes with end code 0. A refusal returns early and leaves
// the dialog open, so the fields count only after that end code.
void KXLVTABNACHLEDITDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    SWAPOZS();
    _XLFIX = pressed("RBFIX");
    _XFFIX = app::OXVAL(get<gui::Edit>("SLEFIX").text());
    _XFPROZENT = app::OXVAL(get<gui::Edit>("SLEPROZENT").text());
    // Both amounts get the sign, whichever of them _XLFIX selects: 3 entered as a discount becomes
    // -3, as a surcharge it stays 3.
    if (pressed("RBNACHL")) {
        _XFFIX = -_XFFIX;
        _XFPROZENT = -_XFPROZENT;
    }
    _XCOZ.clear();
    _XCOZBIS.clear();
    classification::OZMASKE& mask = editor_.OOZMASKE();
    LVNACHL& nachl = editor_.ONACHL();
    if (pressed("RBGESAMT")) {
        // The whole bill has no number of its own; it is stored under the text "0" with an empty
        // range end.
        _XCOZ = "0";
    } else if (pressed("RBTITEL")) {
        auto& titles = get<gui::ListBox>("LBTITEL");
        const int no = titles.currentItemNo();
        // A title entry whose title has got sub-titles since is no longer
        // listed: it keeps its title, so nothing is lost.
        _XCOZ = no > 0 ? titles.itemValue(no) : editedOz_;
        // Blank here means a new entry without a chosen title, since an edited title entry falls
        // back to its old number.
        if (common::trimSpaces(_XCOZ).empty()) {
            control("LBTITEL")->setFocus();
            return;
        }
    } else {
        _XCOZ = mask.OZEXTERN2INTERN(get<gui::Edit>("SLEOZVON").text());
        _XCOZBIS = mask.OZEXTERN2INTERN(get<gui::Edit>("SLEOZBIS").text());
        // A number the mask cannot hold is never stored as an empty range end.
        if (_XCOZ.empty() || _XCOZBIS.empty()) {
            fail("Ungültige Ordnungszahl.", _XCOZ.empty() ? "PBOZVON" : "PBOZBIS");
            return;
        }
        // A range must stay inside one title. With a STUFIG of 0 the numbers have no title part,
        // so there is nothing to compare.
        if (mask.STUFIG() != 0 && mask.EXTRACTTITELFROMOZ(_XCOZ) != mask.EXTRACTTITELFROMOZ(_XCOZBIS)) {
            fail("Angegebene OZs gehören nicht zum gleichen Titel. ", "PBOZVON");
            return;
        }
        const std::string overlap = nachl.CHECKNACHLPOS(editedRec_, _XCOZ, _XCOZBIS);
        if (!overlap.empty()) {
            ERRMSG(translateText("Angegebene OZs überlappen mit: ", "DIALOG_ERROR_PROMPT") + overlap, true);
            control("PBOZVON")->setFocus();
            return;
        }
        ENDDIALOG(0);
        return;
    }
    // Entries on a title or on the whole bill arrive here; the range branch has already returned.
    // Any text from CHECKNACHL is shown as it comes and keeps the dialog open.
    const std::string exists = nachl.CHECKNACHL(editedRec_, _XCOZ);
    if (!exists.empty()) {
        ERRMSG(exists);
        return;
    }
    ENDDIALOG(0);
}

// ---- the editor's page

namespace {
// Holds the tab as a member, so the pointers given out by window and ODCLVNACHL stay good exactly
// as long as the page itself.
class DiscountTabPage : public LVNACHLPAGE {
public:
    explicit DiscountTabPage(LVDIALOG& owner) : tab(owner) {}
    gui::ListView* ODCLVNACHL() override { return &tab.ODCLVNACHL(); }
    void REINIT() override { tab.REINIT(); }
    gui::Dialog* window() override { return &tab; }
    KXLVTABNACHLDIALOG tab;
};
}  // namespace

std::unique_ptr<LVNACHLPAGE> makeDiscountTabPage(LVDIALOG& owner) { return std::make_unique<DiscountTabPage>(owner); }
// The cast gives null for a null page as well as for a page of another class, so callers have to
// test the result.
KXLVTABNACHLDIALOG* discountTabOf(LVNACHLPAGE* page) {
    auto* p = dynamic_cast<DiscountTabPage*>(page);
    return p ? &p->tab : nullptr;
}

}  // namespace tamo::tender
