/*
 * Provides small property pages that each edit one or two properties of the objects, and registers
 * them together with the property dialogs. On display a page puts the first object's value into
 * its control; on save it turns the control back into text, which routeLineStoreAll sets on all
 * objects before storing them for the CAD side. The pages keep no copy of the data: they work on
 * the object list of the dialog that owns them. Choice pages select entries by position, so the
 * order in which a constructor fills the list and the numbers used in DISPLAYDATA belong together.
 * Property ids lead to pages, and names to dialogs, only after installPropertyDialogs has run.
 */
#include "objects/dialogs/oxproppages.h"

#include <QDialog>
#include <cctype>
#include <optional>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/dialogs/oxproppages2.h"
#include "objects/dialogs/oxproptabs.h"
#include "objects/dialogs/oxpropvaluepages.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"

namespace tamo::objects {

namespace {

// The first object's value of a property; the dialog refuses an empty list.
std::string routeLineFirstValue(OXPROPGLOBALDIALOG& owner, int id) {
    // Objects are counted from 1. Without one the result is empty text, which the pages treat like
    // an unset property.
    OXIOBJECTPTR first = owner.ODATA().IHOWMANY() > 0 ? owner.ODATA().GETOBJECTBYINDEX(1) : nullptr;
    return first ? first->GETPROPVALUE(id) : std::string();
}

// Sets each value on every object, stores them in the drawing and writes
// them for the CAD side.
bool routeLineStoreAll(OXPROPGLOBALDIALOG& owner, const std::vector<std::pair<int, std::string>>& values) {
    OXIDATAIPC& data = owner.ODATA();
    // With no pairs no property changes, yet the storing below still runs; the choice pages use
    // this when nothing is selected.
    for (const auto& [id, value] : values) data.SETPROPVALUE(id, value);
    return storeObjectsForCad(data, app::handleOf(owner.window()));
}

gui::Edit& routeLineEdit(OXPROPGLOBALTAB& page, const char* name) { return page.get<gui::Edit>(name); }

struct RouteLineChoice {
    // Untranslated caption; the translation happens when the list is filled.
    const char* text;
    // Text that goes into the property when this entry is chosen.
    const char* value;
};

// Entries get positions from 1 in the given order. The DISPLAYDATA methods select by these
// positions, so a changed order in a constructor needs the same change there.
void routeLineFillChoices(OXPROPGLOBALTAB& page, std::initializer_list<RouteLineChoice> entries) {
    auto& cb = page.get<gui::ComboBox>("CBSTATUS");
    cb.clear();
    for (const auto& e : entries) cb.addItem(app::_T(e.text), e.value);
}

// The value of the chosen entry, or nothing when no entry is chosen.
std::optional<std::string> routeLineChosenValue(OXPROPGLOBALTAB& page) {
    auto& cb = page.get<gui::ComboBox>("CBSTATUS");
    const int no = cb.currentItemNo();
    // Item numbers start at 1; 0 means no selection.
    if (no <= 0) return std::nullopt;
    return cb.itemValue(no);
}

// An empty, zero or non-numeric value reads as 0.
bool routeLineReadsAsZero(const std::string& value) { return num::val(common::trimSpaces(value)) == 0.0; }

// Sub-line: empty or a whole number 0..10, stored without blanks and leading
// zeros. The sign counts: -3 is refused like 11.
std::optional<std::string> routeLineSubLineValue(const std::string& typed) {
    // Traced: " 07 " gives "7", "-0" gives "0", and "11", "-3", "+3" and "2.5" are refused.
    const std::string text = common::trimSpaces(typed);
    // An empty field is stored as "0", not as empty text.
    if (text.empty()) return std::string("0");
    std::size_t i = text[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and would otherwise pass as 0.
    if (i == text.size()) return std::nullopt;
    long n = 0;
    for (; i < text.size(); ++i) {
        // The cast is required because isdigit is undefined for negative char values, which
        // umlauts can produce.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        n = n * 10 + (text[i] - '0');
        // Testing after each digit also prevents overflow: n is at most 10 before the next step,
        // so it never exceeds 109 however long the input is.
        if (n > 10) return std::nullopt;
    }
    if (text[0] == '-' && n != 0) return std::nullopt;
    return std::to_string(n);
}

}  // namespace

// ---- route name ---------------------------------------------------------------------------------

OXPROPGLOBALTABTRNAMEWIN::OXPROPGLOBALTABTRNAMEWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABTRNAMEWIN") {}

OXPROPGLOBALTABTRNAMEDIALOG::OXPROPGLOBALTABTRNAMEDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABTRNAMEWIN(owner) {
    setClassName("OXPROPGLOBALTABTRNAMEDIALOG");
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
}

// Replaces whatever is in the field, including unsaved input.
void OXPROPGLOBALTABTRNAMEDIALOG::DISPLAYDATA() {
    routeLineEdit(*this, "SLETRNAME").setText(routeLineFirstValue(owner(), OXI::KPROPTRNAME));
}

// Only trailing blanks are cut, so leading ones become part of the stored name. The name goes to
// every object, not just to the one displayed.
bool OXPROPGLOBALTABTRNAMEDIALOG::SAVEALL() {
    return routeLineStoreAll(owner(),
                             {{OXI::KPROPTRNAME, common::rtrimSpaces(routeLineEdit(*this, "SLETRNAME").text())}});
}

// Empties the field only; the objects keep their name until SAVEALL writes the empty text.
void OXPROPGLOBALTABTRNAMEDIALOG::PBDEL() { routeLineEdit(*this, "SLETRNAME").setText(""); }

// ---- sub-line -----------------------------------------------------------------------------------

OXPROPGLOBALTABSUBLINEWIN::OXPROPGLOBALTABSUBLINEWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABSUBLINEWIN") {}

OXPROPGLOBALTABSUBLINEDIALOG::OXPROPGLOBALTABSUBLINEDIALOG(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABSUBLINEWIN(owner) {
    setClassName("OXPROPGLOBALTABSUBLINEDIALOG");
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
}

void OXPROPGLOBALTABSUBLINEDIALOG::DISPLAYDATA() {
    routeLineEdit(*this, "SLESUBLINE").setText(routeLineFirstValue(owner(), OXI::KPROPOXCMSUBLINE));
}

// The value is checked and normalised before any object is touched. On a refusal the message is
// shown and false is returned with nothing stored.
bool OXPROPGLOBALTABSUBLINEDIALOG::SAVEALL() {
    const auto value = routeLineSubLineValue(routeLineEdit(*this, "SLESUBLINE").text());
    if (!value) {
        owner().ERRMSG("Ungültiger Wert für Sub-Linien-Index (0-10).");
        return false;
    }
    return routeLineStoreAll(owner(), {{OXI::KPROPOXCMSUBLINE, *value}});
}

// Saving after this stores "0", since routeLineSubLineValue turns an empty field into that.
void OXPROPGLOBALTABSUBLINEDIALOG::PBDEL() { routeLineEdit(*this, "SLESUBLINE").setText(""); }

// ---- external reference -------------------------------------------------------------------------

OXPROPGLOBALTABEXTREFWIN::OXPROPGLOBALTABEXTREFWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABEXTREFWIN") {}

OXPROPGLOBALTABEXTREFDIALOG::OXPROPGLOBALTABEXTREFDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABEXTREFWIN(owner) {
    setClassName("OXPROPGLOBALTABEXTREFDIALOG");
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
}

void OXPROPGLOBALTABEXTREFDIALOG::DISPLAYDATA() {
    routeLineEdit(*this, "SLEEXTREF").setText(routeLineFirstValue(owner(), OXI::KPROPCMEXTREF));
}

// Takes the text as typed apart from trailing blanks; there is no check, so an empty reference is
// accepted and clears the property on all objects.
bool OXPROPGLOBALTABEXTREFDIALOG::SAVEALL() {
    return routeLineStoreAll(owner(),
                             {{OXI::KPROPCMEXTREF, common::rtrimSpaces(routeLineEdit(*this, "SLEEXTREF").text())}});
}

// Takes effect on the objects only with the next SAVEALL.
void OXPROPGLOBALTABEXTREFDIALOG::PBDEL() { routeLineEdit(*this, "SLEEXTREF").setText(""); }

// ---- installation methods -----------------------------------------------------------------------

OXPROPGLOBALTABTRVAWIN::OXPROPGLOBALTABTRVAWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABTRVAWIN") {}

OXPROPGLOBALTABTRVADIALOG::OXPROPGLOBALTABTRVADIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABTRVAWIN(owner) {
    setClassName("OXPROPGLOBALTABTRVADIALOG");
}

// The returned method list is a callable that can be empty, so it is tested before use. It is
// called once per list box, each time with the first object's value for that box.
void OXPROPGLOBALTABTRVADIALOG::DISPLAYDATA() {
    const PROPMETHODLIST methods = OPENINSTALLATIONMETHODS();
    auto& lb1 = get<gui::ListBox>("LBVA");
    auto& lb2 = get<gui::ListBox>("LBVA2");
    const std::string va = routeLineFirstValue(owner(), OXI::KPROPVA);
    const std::string vav = routeLineFirstValue(owner(), OXI::KPROPTRVAV);
    if (methods) {
        methods(lb1, va);
        methods(lb2, vav);
        // Leaves here so that the fallback below does not clear the lists just filled.
        return;
    }
    // No method list at all: only the entry without installation method.
    for (auto* lb : {&lb1, &lb2}) {
        // The single entry carries an empty value and is selected, so a save in this state stores
        // empty text for both properties.
        lb->clear();
        lb->addItem("<" + app::_T("ohne Verlegungsart") + ">", "");
        lb->setCurrentItemNo(1);
    }
}

// Both properties are written together. A list without a selection stores empty text, unlike the
// combo box pages, where no selection leaves the property as it is.
bool OXPROPGLOBALTABTRVADIALOG::SAVEALL() {
    auto valueOf = [](gui::ListBox& lb) {
        const int no = lb.currentItemNo();
        return no > 0 ? lb.itemValue(no) : std::string();
    };
    return routeLineStoreAll(owner(), {{OXI::KPROPVA, valueOf(get<gui::ListBox>("LBVA"))},
                                       {OXI::KPROPTRVAV, valueOf(get<gui::ListBox>("LBVA2"))}});
}

// ---- route-text freeze --------------------------------------------------------------------------

OXPROPGLOBALTABTRTEXTWIN::OXPROPGLOBALTABTRTEXTWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABTRTEXTWIN") {}

// The entries with values "1", "2" and "0" land at positions 1, 2 and 3, which is why DISPLAYDATA
// maps a stored 0 to position 3.
OXPROPGLOBALTABTRTEXTDIALOG::OXPROPGLOBALTABTRTEXTDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABTRTEXTWIN(owner) {
    setClassName("OXPROPGLOBALTABTRTEXTDIALOG");
    routeLineFillChoices(*this,
                         {{"Position fixieren", "1"}, {"Position und Inhalt fixieren", "2"}, {"Nicht fixieren", "0"}});
}

void OXPROPGLOBALTABTRTEXTDIALOG::DISPLAYDATA() {
    auto& cb = get<gui::ComboBox>("CBSTATUS");
    // An empty property reads as 0 and shows the third entry. A stored 5 selects nothing, and
    // SAVEALL then keeps the 5 unless the user picks an entry.
    const double n = num::val(common::trimSpaces(routeLineFirstValue(owner(), OXI::KPROPTRTEXTFREEZE)));
    // Any other number selects nothing.
    if (n == 1.0)
        cb.setCurrentItemNo(1);
    else if (n == 2.0)
        cb.setCurrentItemNo(2);
    else if (n == 0.0)
        cb.setCurrentItemNo(3);
    else
        cb.setCurrentItemNo(0);
}

bool OXPROPGLOBALTABTRTEXTDIALOG::SAVEALL() {
    // Without a chosen entry the stored value stays as it is.
    const auto value = routeLineChosenValue(*this);
    // The objects are still stored and written for the CAD side, only without a changed property.
    if (!value) return routeLineStoreAll(owner(), {});
    return routeLineStoreAll(owner(), {{OXI::KPROPTRTEXTFREEZE, *value}});
}

// ---- circuit-line freeze ------------------------------------------------------------------------

OXPROPGLOBALTABCLINEFREEZEWIN::OXPROPGLOBALTABCLINEFREEZEWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABCLINEFREEZEWIN") {}

// Here the value "0" is at position 1 and "1" at position 2, as DISPLAYDATA expects.
OXPROPGLOBALTABCLINEFREEZEDIALOG::OXPROPGLOBALTABCLINEFREEZEDIALOG(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABCLINEFREEZEWIN(owner) {
    setClassName("OXPROPGLOBALTABCLINEFREEZEDIALOG");
    routeLineFillChoices(*this, {{"Auto", "0"}, {"Fixiert", "1"}});
}

// Any value other than 0 shows the second entry, so a stored 5 appears as fixed and a save turns
// it into "1".
void OXPROPGLOBALTABCLINEFREEZEDIALOG::DISPLAYDATA() {
    get<gui::ComboBox>("CBSTATUS")
        .setCurrentItemNo(routeLineReadsAsZero(routeLineFirstValue(owner(), OXI::KPROPCLINEFREEZE)) ? 1 : 2);
}

bool OXPROPGLOBALTABCLINEFREEZEDIALOG::SAVEALL() {
    const auto value = routeLineChosenValue(*this);
    // DISPLAYDATA selects an entry in every case, so this applies only if the selection is missing
    // at the time of saving.
    if (!value) return routeLineStoreAll(owner(), {});
    return routeLineStoreAll(owner(), {{OXI::KPROPCLINEFREEZE, *value}});
}

// ---- symbol status ------------------------------------------------------------------------------

OXPROPGLOBALTABSTATUSWIN::OXPROPGLOBALTABSTATUSWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABSTATUSWIN") {}

OXPROPGLOBALTABSTATUSDIALOG::OXPROPGLOBALTABSTATUSDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABSTATUSWIN(owner) {
    setClassName("OXPROPGLOBALTABSTATUSDIALOG");
    routeLineFillChoices(*this, {{"Aktiv", "0"}, {"InAktiv", "1"}});
}

// An object without a stored status counts as active, because empty text reads as 0. Every nonzero
// value shows the inactive entry.
void OXPROPGLOBALTABSTATUSDIALOG::DISPLAYDATA() {
    get<gui::ComboBox>("CBSTATUS")
        .setCurrentItemNo(routeLineReadsAsZero(routeLineFirstValue(owner(), OXI::KPROPSTATUS)) ? 1 : 2);
}

// Sets the chosen status on all objects, even where they differed before; the page showed only the
// first one's.
bool OXPROPGLOBALTABSTATUSDIALOG::SAVEALL() {
    const auto value = routeLineChosenValue(*this);
    if (!value) return routeLineStoreAll(owner(), {});
    return routeLineStoreAll(owner(), {{OXI::KPROPSTATUS, *value}});
}

// ---- registration -------------------------------------------------------------------------------

namespace {

// Page has to derive from OXPROPGLOBALTAB and be constructible from the owning dialog. Each call
// of the returned function builds a new page and hands its ownership to the caller.
template <class Page>
PropPageClass routeLinePageClass() {
    return [](OXPROPGLOBALDIALOG& owner) -> std::unique_ptr<OXPROPGLOBALTAB> { return std::make_unique<Page>(owner); };
}

}  // namespace

// Binds each page to the property id that leads to it; a further page of this kind needs its own
// line here.
void registerRouteLinePages() {
    registerPropPage(OXI::KPROPTRNAME, routeLinePageClass<OXPROPGLOBALTABTRNAMEDIALOG>());
    registerPropPage(OXI::KPROPOXCMSUBLINE, routeLinePageClass<OXPROPGLOBALTABSUBLINEDIALOG>());
    registerPropPage(OXI::KPROPCMEXTREF, routeLinePageClass<OXPROPGLOBALTABEXTREFDIALOG>());
    // This page also edits KPROPTRVAV, but in this function it is registered under KPROPVA alone.
    registerPropPage(OXI::KPROPVA, routeLinePageClass<OXPROPGLOBALTABTRVADIALOG>());
    registerPropPage(OXI::KPROPTRTEXTFREEZE, routeLinePageClass<OXPROPGLOBALTABTRTEXTDIALOG>());
    registerPropPage(OXI::KPROPCLINEFREEZE, routeLinePageClass<OXPROPGLOBALTABCLINEFREEZEDIALOG>());
    registerPropPage(OXI::KPROPSTATUS, routeLinePageClass<OXPROPGLOBALTABSTATUSDIALOG>());
}

// Makes both property dialogs available by name and then registers the page groups. The factories
// ignore their optional argument and build a new dialog on each call.
void installPropertyDialogs() {
    cadlink::registerDialogClass("OXPROPDIALOG", [](const std::optional<Value>&) {
        // The explicit conversion makes the lambda return a pointer to the base class instead of
        // one to the concrete dialog.
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXPROPDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("OXPROPGLOBALDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXPROPGLOBALDIALOG>(nullptr, true));
    });
    registerRouteLinePages();
    registerValuePages();
    registerSubsystemPropertyPages();
    registerObjectPropertyTabs();
}

}  // namespace tamo::objects
