/*
 * Provides pages of the global property dialog that edit a few values for all selected objects at
 * once: prefixes and suffixes, the info vector, the label status and the radius. DISPLAYDATA reads
 * from the objects in the owner's ODATA, mostly from the first one, and SAVEALL checks the input
 * where a range applies, writes the values and ends in valuePageStore. The prefix and suffix pages
 * share one base that is told its property ids by the constructor. The label status page instead
 * goes through the objects one by one, because symbols and attributes carry different properties.
 * registerValuePages ties the page classes to property ids.
 */
#include "objects/dialogs/oxpropvaluepages.h"

#include <QDialog>
#include <cstdio>

#include <fmt/format.h>
#include "app/text/translator.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"

namespace tamo::objects {

namespace {

// Objects are numbered from 1. With an empty collection the result is nullptr, which the affix and
// info vector pages answer by leaving their fields untouched.
OXIOBJECTPTR valuePageFirst(OXPROPGLOBALDIALOG& owner) {
    return owner.ODATA().IHOWMANY() > 0 ? owner.ODATA().GETOBJECTBYINDEX(1) : nullptr;
}

// Gives an empty text when there is no object, so a caller needs no null test of its own.
std::string valuePageFirstValue(OXPROPGLOBALDIALOG& owner, int id) {
    OXIOBJECTPTR first = valuePageFirst(owner);
    return first ? first->GETPROPVALUE(id) : std::string();
}

// Stores all objects in the drawing and writes them for the CAD side.
bool valuePageStore(OXPROPGLOBALDIALOG& owner) {
    return storeObjectsForCad(owner.ODATA(), app::handleOf(owner.window()));
}

// The example texts: prefix parts blue, suffix parts green.
constexpr gui::Colour kAffixPrefixColour = 0x0000C0;
constexpr gui::Colour kAffixSuffixColour = 0x008000;

// An empty, blank or non-numeric value reads as 0.
int valuePageNumber(const std::string& value) { return static_cast<int>(num::val(common::trimSpaces(value))); }

}  // namespace

// Brings a typed number into one form but keeps the typed precision. With a comma as decimal
// separator, "2,50" has two digits after it and a value of 2.5 becomes "2.50"; "7" has no
// separator and stays "7". The result has a point whatever the separator is, because the format
// does not follow the locale.
std::string valuePageNumberText(const std::string& typed) {
    const std::string text = common::trimSpaces(typed);
    const double value = app::OXVAL(text);
    int decimals = 0;
    const auto sep = text.find(num::decimalSeparator());
    if (sep != std::string::npos)
        for (std::size_t i = sep + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++decimals;
    return common::trimSpaces(fmt::format("{:.{}f}", value, decimals));
}

// ---- prefix and suffix --------------------------------------------------------------------------

OXPROPGLOBALTABAFFIXWIN::OXPROPGLOBALTABAFFIXWIN(OXPROPGLOBALDIALOG& owner, const std::string& resourceName,
                                                 int prefixId, int suffixId, int switchId, const char* switchBox)
    : OXPROPGLOBALTAB(owner, resourceName),
      prefixId_(prefixId),
      suffixId_(suffixId),
      switchId_(switchId),
      switchBox_(switchBox) {
    // The texts and buttons are looked up by name for every derived page, so each resource passed
    // to this constructor has to hold these four texts and the two delete buttons.
    for (const char* name : {"FTEXPREFIX", "FTRESPREFIX"}) control(name)->setColours(kAffixPrefixColour);
    for (const char* name : {"FTEXSUFFIX", "FTRESSUFFIX"}) control(name)->setColours(kAffixSuffixColour);
    on("PBDELPREFIX", gui::Event::Clicked, [this] { PBDELPREFIX(); });
    on("PBDELSUFFIX", gui::Event::Clicked, [this] { PBDELSUFFIX(); });
}

// The fields show the first object's values only; where the others differ, nothing on the page
// tells so.
void OXPROPGLOBALTABAFFIXWIN::DISPLAYDATA() {
    OXIOBJECTPTR first = valuePageFirst(owner());
    if (!first) return;
    // An id of 0 means the page has no switch. The box name is then nullptr and must not be used
    // for a lookup, so SAVEALL makes the same test.
    if (switchId_) {
        // An absent or empty switch shows the label as on.
        const std::string on = first->GETPROPVALUE(switchId_);
        get<gui::CheckBox>(switchBox_).setChecked(on.empty() || app::OXCDSTR2LOGIC(on));
    }
    get<gui::Edit>("SLEPREFIX").setText(first->GETPROPVALUE(prefixId_));
    get<gui::Edit>("SLESUFFIX").setText(first->GETPROPVALUE(suffixId_));
}

// The values go to the collection as a whole, not just to the first object that DISPLAYDATA read
// them from.
bool OXPROPGLOBALTABAFFIXWIN::SAVEALL() {
    OXIDATAIPC& data = owner().ODATA();
    if (switchId_) data.SETPROPVALUE(switchId_, app::OXCDLOGIC2STR(get<gui::CheckBox>(switchBox_).isChecked()));
    // As typed: blanks around a prefix or suffix belong to the label.
    data.SETPROPVALUE(prefixId_, get<gui::Edit>("SLEPREFIX").text());
    data.SETPROPVALUE(suffixId_, get<gui::Edit>("SLESUFFIX").text());
    return valuePageStore(owner());
}

void OXPROPGLOBALTABAFFIXWIN::PBDELPREFIX() { get<gui::Edit>("SLEPREFIX").setText(""); }
void OXPROPGLOBALTABAFFIXWIN::PBDELSUFFIX() { get<gui::Edit>("SLESUFFIX").setText(""); }

// Passes 0 and nullptr for the switch: a line's prefix and suffix have no checkbox to turn the
// label off.
OXPROPGLOBALTABPREFIXSUFFIXWIN::OXPROPGLOBALTABPREFIXSUFFIXWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABAFFIXWIN(owner, "oxPropGlobalTabPrefixSuffixWIN", OXI::KPROPLINEPREFIX1, OXI::KPROPLINESUFFIX1, 0,
                              nullptr) {}
OXPROPGLOBALTABPREFIXSUFFIXDIALOG::OXPROPGLOBALTABPREFIXSUFFIXDIALOG(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABPREFIXSUFFIXWIN(owner) {
    setClassName("OXPROPGLOBALTABPREFIXSUFFIXDIALOG");
}

// The label property and its checkbox are given as a pair, which makes the base show and save the
// switch on this page.
OXPROPGLOBALTABZWIN::OXPROPGLOBALTABZWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABAFFIXWIN(owner, "oxPropGlobalTabZWin", OXI::KPROPZPREFIX, OXI::KPROPZSUFFIX, OXI::KPROPZLABEL,
                              "CBZLABEL") {}
OXPROPGLOBALTABZDIALOG::OXPROPGLOBALTABZDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABZWIN(owner) {
    setClassName("OXPROPGLOBALTABZDIALOG");
}

OXPROPGLOBALTABOZWIN::OXPROPGLOBALTABOZWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABAFFIXWIN(owner, "oxPropGlobalTabOZWin", OXI::KPROPOZPREFIX, OXI::KPROPOZSUFFIX, OXI::KPROPOZLABEL,
                              "CBOZLABEL") {}
OXPROPGLOBALTABOZDIALOG::OXPROPGLOBALTABOZDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABOZWIN(owner) {
    setClassName("OXPROPGLOBALTABOZDIALOG");
}

// ---- info vector --------------------------------------------------------------------------------

OXPROPGLOBALTABVISWWIN::OXPROPGLOBALTABVISWWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "oxPropGlobalTabVisWWin") {}

OXPROPGLOBALTABVISWDIALOG::OXPROPGLOBALTABVISWDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABVISWWIN(owner) {
    setClassName("OXPROPGLOBALTABVISWDIALOG");
    auto& cb = get<gui::ComboBox>("CBTYPE");
    cb.clear();
    // The value stored is the position in this list: "Wand" is item 1 with value "0", "Durchbruch"
    // item 4 with value "3". A new text in the middle would change the meaning of values already
    // stored.
    int value = 0;
    for (const char* text : {"Wand", "Tür", "Fenster", "Durchbruch"})
        cb.addItem(app::_T(text), std::to_string(value++));
}

void OXPROPGLOBALTABVISWDIALOG::DISPLAYDATA() {
    OXIOBJECTPTR first = valuePageFirst(owner());
    if (!first) return;
    // A class other than 0 to 3 selects nothing, and OK then keeps what is stored.
    const std::string cls = common::trimSpaces(first->GETPROPVALUE(OXI::KPROPVISWTYPE));
    auto& cb = get<gui::ComboBox>("CBTYPE");
    // The comparison is made on the unrounded number, so "2" selects item 3, "Fenster", but "2.5"
    // selects nothing. An empty class reads as 0 and shows "Wand".
    const double n = num::val(cls);
    if (n == 0.0 || n == 1.0 || n == 2.0 || n == 3.0)
        cb.setCurrentItemNo(static_cast<int>(n) + 1);
    else
        cb.setCurrentItemNo(0);
    get<gui::Edit>("SLEDELTAZ").setText(common::trimSpaces(first->GETPROPVALUE(OXI::KPROPVISWDELTAZ)));
    get<gui::Edit>("SLEZ").setText(common::trimSpaces(first->GETPROPVALUE(OXI::KPROPVISWZ)));
}

bool OXPROPGLOBALTABVISWDIALOG::SAVEALL() {
    auto& deltaZ = get<gui::Edit>("SLEDELTAZ");
    auto& z = get<gui::Edit>("SLEZ");
    // Both heights are checked before anything is written, so a bad second value does not leave
    // the first one half saved. The field at fault gets the focus.
    if (!app::CHECK_REAL_INPUT(deltaZ.text(), 0.0, 999.99, true, false)) {
        owner().ERRMSG(app::_T("Ungültiger Wert Basishöhe") + " (0.0-999.99).", true);
        deltaZ.setFocus();
        return false;
    }
    if (!app::CHECK_REAL_INPUT(z.text(), 0.0, 999.99, true, false)) {
        owner().ERRMSG(app::_T("Ungültiger Wert Höhe") + " (0.0-999.99).", true);
        z.setFocus();
        return false;
    }
    OXIDATAIPC& data = owner().ODATA();
    auto& cb = get<gui::ComboBox>("CBTYPE");
    // Item 0 means no class is selected, and the type is then not written to the objects.
    if (cb.currentItemNo() > 0) data.SETPROPVALUE(OXI::KPROPVISWTYPE, common::trimSpaces(cb.currentValue()));
    data.SETPROPVALUE(OXI::KPROPVISWDELTAZ, common::trimSpaces(deltaZ.text()));
    data.SETPROPVALUE(OXI::KPROPVISWZ, common::trimSpaces(z.text()));
    return valuePageStore(owner());
}

// ---- label status -------------------------------------------------------------------------------

OXPROPGLOBALTABLABELSTATUSWIN::OXPROPGLOBALTABLABELSTATUSWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABLABELSTATUSWIN") {}

// The tag styles are opened once here and kept for the life of the page. styles_ may be null, so
// the code below and DISPLAYDATA test it before use.
OXPROPGLOBALTABLABELSTATUSDIALOG::OXPROPGLOBALTABLABELSTATUSDIALOG(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTABLABELSTATUSWIN(owner), styles_(OPENTAGSTYLES()) {
    setClassName("OXPROPGLOBALTABLABELSTATUSDIALOG");
    // The order of the two items matters: DISPLAYDATA selects by position, item 1 for a stored
    // value that reads as 0 and item 2 for any other number.
    for (const char* name : {"CBSTATUS", "CBSTATUS2"}) {
        auto& cb = get<gui::ComboBox>(name);
        cb.clear();
        cb.addItem(app::_T("Auto"), std::string(OXI::KSTATUSAKTIV));
        cb.addItem(app::_T("Fix"), std::string(OXI::KSTATUSINAKTIV));
    }
    auto& cb3 = get<gui::ComboBox>("CBSTATUS3");
    cb3.clear();
    cb3.addItem(app::_T("Auto"), "0");
    cb3.addItem(app::_T("Fixe Position"), "1");
    auto& tagStyles = get<gui::ComboBox>("CBTAGSTYLE");
    if (styles_) {
        styles_->STYLES2LB(tagStyles);
    } else {
        // No styles: only the entry without one.
        tagStyles.clear();
        // The new item is selected through the number addItem returns. It is also the item
        // DISPLAYDATA picks when there are no styles.
        tagStyles.setCurrentItemNo(tagStyles.addItem(app::_T("<ohne>"), "0"));
    }
}

OXPROPGLOBALTABLABELSTATUSDIALOG::~OXPROPGLOBALTABLABELSTATUSDIALOG() = default;

// Finds out which kinds of object are present and sets symbols_ and others_, which SAVEALL relies
// on; it therefore has to run before SAVEALL. The scan ends as soon as both kinds have been seen.
void OXPROPGLOBALTABLABELSTATUSDIALOG::DISPLAYDATA() {
    symbols_ = others_ = false;
    // An absent or empty status reads as 0 and so shows as "Auto".
    const auto entry = [](const std::string& value) { return valuePageNumber(value) == 0 ? 1 : 2; };
    OXIDATAIPC& data = owner().ODATA();
    for (int i = 1; i <= data.IHOWMANY() && !(symbols_ && others_); ++i) {
        OXIOBJECTPTR o = data.GETOBJECTBYINDEX(i);
        if (!o) continue;
        if (o->_XCTYPE == OXI::KOBJECTTYPESYM) {
            symbols_ = true;
            get<gui::ComboBox>("CBSTATUS").setCurrentItemNo(entry(o->GETPROPVALUE(OXI::KPROPLABELSTATUS)));
            get<gui::ComboBox>("CBSTATUS2").setCurrentItemNo(entry(o->GETPROPVALUE(OXI::KPROPLABELSTATUS2)));
            // Entry 1 is "<ohne>", entry n + 1 the style n; an unknown style shows "<ohne>".
            const int style = !styles_ ? 0
                                       : styles_->CHECKSTYLE(valuePageNumber(o->GETPROPVALUE(OXI::KPROPTAGSTYLELOCAL)));
            get<gui::ComboBox>("CBTAGSTYLE").setCurrentItemNo(style > 0 ? style + 1 : 1);
        } else {
            others_ = true;
            get<gui::ComboBox>("CBSTATUS3").setCurrentItemNo(entry(o->GETPROPVALUE(OXI::KPROPATTFREEZE)));
        }
    }
    // Each status box can be used only if the selection holds an object of its kind: with symbols
    // alone, CBSTATUS3 is disabled.
    control("CBSTATUS")->setEnabled(symbols_);
    control("CBSTATUS2")->setEnabled(symbols_);
    control("CBSTATUS3")->setEnabled(others_);
}

bool OXPROPGLOBALTABLABELSTATUSDIALOG::SAVEALL() {
    // A box with no selection yields "0", so SETPROPVALUE gets a number in that case too.
    const auto chosen = [this](const char* name) {
        auto& cb = get<gui::ComboBox>(name);
        return cb.currentItemNo() > 0 ? common::trimSpaces(cb.currentValue()) : std::string("0");
    };
    OXIDATAIPC& data = owner().ODATA();
    for (int i = 1; i <= data.IHOWMANY(); ++i) {
        OXIOBJECTPTR o = data.GETOBJECTBYINDEX(i);
        if (!o) continue;
        const std::string& type = o->_XCTYPE;
        // The type is tested for each object so that a mixed selection gives symbols only the
        // label properties and attributes only the freeze flag. Objects of any other type keep
        // their values.
        if (symbols_ && type == OXI::KOBJECTTYPESYM) {
            o->SETPROPVALUE(OXI::KPROPLABELSTATUS, chosen("CBSTATUS"));
            o->SETPROPVALUE(OXI::KPROPLABELSTATUS2, chosen("CBSTATUS2"));
            o->SETPROPVALUE(OXI::KPROPTAGSTYLELOCAL, chosen("CBTAGSTYLE"));
        } else if (others_ && type == OXI::KOBJECTTYPEATTRIB) {
            o->SETPROPVALUE(OXI::KPROPATTFREEZE, chosen("CBSTATUS3"));
        }
    }
    return valuePageStore(owner());
}

// ---- radius -------------------------------------------------------------------------------------

OXPROPGLOBALTABRADIUSWIN::OXPROPGLOBALTABRADIUSWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTABRADIUSWIN") {}

OXPROPGLOBALTABRADIUSDIALOG::OXPROPGLOBALTABRADIUSDIALOG(OXPROPGLOBALDIALOG& owner) : OXPROPGLOBALTABRADIUSWIN(owner) {
    setClassName("OXPROPGLOBALTABRADIUSDIALOG");
}

void OXPROPGLOBALTABRADIUSDIALOG::DISPLAYDATA() {
    // An empty selection leaves the field empty, since valuePageFirstValue then returns an empty
    // text.
    get<gui::Edit>("SLERADIUS").setText(valuePageFirstValue(owner(), OXI::KPROPRADIUS));
}

bool OXPROPGLOBALTABRADIUSDIALOG::SAVEALL() {
    const std::string typed = get<gui::Edit>("SLERADIUS").text();
    // The text is checked as typed and normalised only afterwards: 0.05 is still accepted, 0.04 is
    // refused and nothing is stored.
    if (!app::CHECK_REAL_INPUT(typed, 0.05, 999.999, false, false)) {
        owner().ERRMSG("Ungültiger Wert für Radius (0.05-999.999).");
        return false;
    }
    // Stored with a decimal point and as many decimals as were typed, so "1,250" becomes "1.250"
    // where the comma is the separator.
    owner().ODATA().SETPROPVALUE(OXI::KPROPRADIUS, valuePageNumberText(typed));
    return valuePageStore(owner());
}

// ---- registration -------------------------------------------------------------------------------

namespace {

// Makes a factory for one page class. The page itself is created when the factory is called, for
// the dialog passed in then, and belongs to the caller.
template <class Page>
PropPageClass valuePageClass() {
    return [](OXPROPGLOBALDIALOG& owner) -> std::unique_ptr<OXPROPGLOBALTAB> { return std::make_unique<Page>(owner); };
}

}  // namespace

// A page that edits several properties is registered under one of them: the id of the Z prefix
// stands for its suffix and label switch too, and KPROPLABELSTATUS also for the second status, the
// tag style and the freeze flag.
void registerValuePages() {
    registerPropPage(OXI::KPROPLINEPREFIX1, valuePageClass<OXPROPGLOBALTABPREFIXSUFFIXDIALOG>());
    registerPropPage(OXI::KPROPZPREFIX, valuePageClass<OXPROPGLOBALTABZDIALOG>());
    registerPropPage(OXI::KPROPOZPREFIX, valuePageClass<OXPROPGLOBALTABOZDIALOG>());
    registerPropPage(OXI::KPROPCONVAL, valuePageClass<OXPROPGLOBALTABCONVALDIALOG>());
    registerPropPage(OXI::KPROPVISWTYPE, valuePageClass<OXPROPGLOBALTABVISWDIALOG>());
    registerPropPage(OXI::KPROPL1, valuePageClass<OXPROPGLOBALTABVARLOCALDIALOG>());
    registerPropPage(OXI::KPROPLABELSTATUS, valuePageClass<OXPROPGLOBALTABLABELSTATUSDIALOG>());
    registerPropPage(OXI::KPROPRADIUS, valuePageClass<OXPROPGLOBALTABRADIUSDIALOG>());
}

}  // namespace tamo::objects
