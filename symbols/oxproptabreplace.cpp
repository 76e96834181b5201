/*
 * Lets the user pick another symbol for the symbols of a group of drawing objects and rewrites
 * those objects accordingly. The constructor hands swaps_ a rule for each object; current_ is the
 * rule of the entry on show, while layer_ and colour_ hold its picked layer until SAVEDATA copies
 * them into the rule. Choices travel from the controls to the rule with SAVEDATA and from the
 * rules to the objects with SAVEALL, so the shown entry has to be saved first. The last part
 * registers this page and two others with the property dialogs.
 */
#include <QDialog>

#include "app/ui/laterdialog.h"

#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/dialogs/oxproppages2.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxsymswap.h"
#include "symbols/oxtagstyles.h"
#include "symbols/symproptabs.h"

namespace tamo::symbols {

namespace {

// Scale and rotation in the edits: one decimal.
std::string replaceShownNumber(double value) { return common::trimSpaces(num::str(value, 5, 1)); }

// Scale and rotation for the CAD side: the program's default decimals.
std::string replaceStoredNumber(double value) {
    return common::trimSpaces(num::str(value, 20, num::defaultDecimals()));
}

}  // namespace

OXPROPTABSYMBOLREPLACEWIN::OXPROPTABSYMBOLREPLACEWIN(OXPROPDIALOG& owner)
    : OXPROPTAB(owner, "oxPropTabSymbolReplaceWin") {
    adopt<common::OXICON>("ICON1");
}

OXPROPTABSYMBOLREPLACEDIALOG::OXPROPTABSYMBOLREPLACEDIALOG(OXPROPDIALOG& owner) : OXPROPTABSYMBOLREPLACEWIN(owner) {
    setClassName("OXPROPTABSYMBOLREPLACEDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    // Both members have to exist before DISPLAYDATA and MODECONTROLS run below, because these call
    // swaps_ without a null test. The button handlers are attached last, when there is something
    // for them to work on.
    swaps_ = std::make_unique<OXSYMSWAPMAN>();
    current_ = std::make_shared<OXSYMSWAP>();
    swaps_->INIT();
    swaps_->SETUPLIST();
    INITSYMBOLSWAPS();
    DISPLAYDATA();
    MODECONTROLS();
    on("PBPICK", gui::Event::Clicked, [this] { PBPICK(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
}

OXPROPTABSYMBOLREPLACEDIALOG::~OXPROPTABSYMBOLREPLACEDIALOG() = default;

void OXPROPTABSYMBOLREPLACEDIALOG::INITSYMBOLSWAPS() {
    // A rule starts with only its source side filled, the symbol number and the type. Until a
    // replacement is picked its _XOSYMTO is unset and SAVEALL passes over it.
    for (const auto& object : owner().ODATA()._XAOBJECTS) {
        auto rule = std::make_shared<OXSYMSWAP>();
        rule->CLEAR();
        rule->_XCSYMFROM = object->GETPROPVALUE(OXI::KPROPSYMOZ);
        rule->_XCSUBTYPEFROM = object->GETPROPVALUE(OXI::KPROPTYPE);
        swaps_->SAVESYBOLSWAP(rule);
    }
}

void OXPROPTABSYMBOLREPLACEDIALOG::DISPLAYDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!owner().OCURRENTSYMGROUP() || !entry || !entry->_XUCARGO) {
        BLANKDATA();
        return;
    }
    const OXIOBJECT& cargo = *entry->_XUCARGO;
    current_ = swaps_->GETSYMBOLSWAP(cargo);
    if (!current_) {
        // Enters the list with the next SAVEDATA.
        current_ = std::make_shared<OXSYMSWAP>();
        current_->CLEAR();
        current_->_XCSYMFROM = cargo.GETPROPVALUE(OXI::KPROPSYMOZ);
        current_->_XCSUBTYPEFROM = cargo.GETPROPVALUE(OXI::KPROPTYPE);
    }
    // SAVEDATA parses this text back into the rule, so after a save the rule holds the number with
    // the one decimal shown here, not the digits it had before.
    get<gui::Edit>("SLESCALE").setText(replaceShownNumber(current_->_XFSCALE));
    get<gui::Edit>("SLEROTATION").setText(replaceShownNumber(current_->_XFROTATION));
    // No control shows the layer and its colour, so they are carried in these members; without
    // this copy SAVEDATA would write the previous entry's layer into this rule.
    layer_ = current_->_XCLAYER;
    colour_ = current_->_XCLAYERCOLOR;
    MODECONTROLS();
}

void OXPROPTABSYMBOLREPLACEDIALOG::BLANKDATA() {
    get<common::OXICON>("ICON1").BLANK();
    control("PBPICK")->disable();
    control("PBDEL")->disable();
    for (const char* name : {"SLEROTATION", "SLESCALE"}) {
        get<gui::Edit>(name).setText("");
        control(name)->disable();
    }
    layer_.clear();
    colour_.clear();
}

void OXPROPTABSYMBOLREPLACEDIALOG::ENABLECONTROLS() {
    for (const char* name : {"PBPICK", "PBDEL", "SLEROTATION", "SLESCALE"}) control(name)->enable();
}

void OXPROPTABSYMBOLREPLACEDIALOG::MODECONTROLS() {
    if (!owner().OCURRENTSYMGROUP() || !owner().OCURRENTSYM()) {
        BLANKDATA();
        return;
    }
    ENABLECONTROLS();
    DISPLAYSLIDE(current_ ? current_->GETSYMTOOZ() : std::string());
    // OK depends on the manager's whole list and not on the entry shown, so it can stay enabled
    // while an entry without a replacement is on display.
    if (swaps_->HASSYMBOLSWAP())
        owner().ENABLEOK();
    else
        owner().DISABLEOK();
}

void OXPROPTABSYMBOLREPLACEDIALOG::DISPLAYSLIDE(const std::string& symbolOz) {
    auto& icon = get<common::OXICON>("ICON1");
    // An empty number skips the library lookup; the null then runs through the next line and ends
    // in a blank icon, as does a host without a symbol library.
    OXSL* lib = symbolOz.empty() ? nullptr : propTabLibrary(owner());
    OXSLSYMPTR symbol = lib && lib->_XOSYMS ? lib->_XOSYMS->GETSYM(symbolOz) : nullptr;
    // A replacement the symbol table does not hold shows no slide.
    if (symbol)
        icon.SETSLD(symbol->CSLDFILE());
    else
        icon.BLANK();
}

void OXPROPTABSYMBOLREPLACEDIALOG::PBPICK() {
    const std::string start = current_ ? current_->GETSYMTOOZ() : std::string();
    // The third argument is the symbol to start from, and an empty Value when the rule has no
    // replacement yet.
    const auto outcome = app::showLaterDialog("OXSLPICKDIALOG", app::handleOf(window()),
                                              {Value(false), Value(""), start.empty() ? Value() : Value(start)});
    // Any status but 0 leaves the rule, layer and colour as they were before the dialog opened.
    if (!outcome || outcome->status != 0 || !current_) return;
    const auto text = [&](const char* key) {
        auto it = outcome->results.find(key);
        return it == outcome->results.end() ? std::string() : it->second.textOr();
    };
    auto it = outcome->results.find("_XOSYM");
    // A result without a symbol object clears the replacement, which takes the rule out of
    // SAVEALL.
    current_->_XOSYMTO = it == outcome->results.end() ? nullptr : it->second.objectAs<OXSLSYM>();
    layer_ = text("CLAYER");
    colour_ = text("CLAYERCOLOR");
    // The layer and colour must be set before this call, since it copies them into the rule.
    // MODECONTROLS follows so that the slide and the OK button reflect the stored rule.
    SAVEDATA();
    MODECONTROLS();
}

void OXPROPTABSYMBOLREPLACEDIALOG::PBDEL() {
    // The rule stays in use with its scale and rotation; only its target goes, and that alone
    // makes SAVEALL skip it.
    if (current_) current_->_XOSYMTO = nullptr;
    layer_.clear();
    colour_.clear();
    MODECONTROLS();
}

bool OXPROPTABSYMBOLREPLACEDIALOG::SAVEDATA() {
    SymbolRecordPtr entry = owner().OCURRENTSYM();
    if (!entry || !entry->_XUCARGO || !current_) return false;
    OXIOBJECT& cargo = *entry->_XUCARGO;
    current_->_XCSYMFROM = cargo.GETPROPVALUE(OXI::KPROPSYMOZ);
    current_->_XCSUBTYPEFROM = cargo.GETPROPVALUE(OXI::KPROPTYPE);
    current_->_XFSCALE = num::val(get<gui::Edit>("SLESCALE").text());
    current_->_XFROTATION = num::val(get<gui::Edit>("SLEROTATION").text());
    current_->_XCLAYER = layer_;
    current_->_XCLAYERCOLOR = colour_;
    swaps_->SAVESYBOLSWAP(current_);
    // The entry itself also records the number of the replacement, next to the rule kept in the
    // manager.
    cargo.SETPROPVALUE(OXI::KPROPCARGO, common::trimSpaces(current_->GETSYMTOOZ()));
    return true;
}

bool OXPROPTABSYMBOLREPLACEDIALOG::SAVEALL() {
    OXIDATAIPC& data = owner().ODATA();
    for (const auto& object : data._XAOBJECTS) {
        OXSYMSWAPPTR rule = swaps_->GETSYMBOLSWAP(*object);
        if (!rule || !rule->_XOSYMTO) continue;
        // The new properties are gathered in a separate object because several are read from the
        // one being replaced; CLONEPROPS may only overwrite it once all of them have been fetched.
        OXIOBJECT replacement;
        replacement.SETUPOBJECT(OXI::KOBJECTTYPESYM);
        replacement.SETPROPVALUE(OXI::KPROPTYPE, rule->_XOSYMTO->_XCTYPEOZ);
        replacement.SETPROPVALUE(OXI::KPROPTAGSTYLE, object->GETPROPVALUE(OXI::KPROPTAGSTYLE));
        replacement.SETPROPVALUE(OXI::KPROPELEVATION, object->GETPROPVALUE(OXI::KPROPELEVATION));
        // The handle the object has in the drawing is passed on as the original handle, which
        // keeps the link between the replacement and the drawing element it stands for.
        replacement.SETPROPVALUE(OXI::KPROPCADORIGINALHANDLE, object->GETPROPVALUE(OXI::KPROPCADHANDLE));
        replacement.SETPROPVALUE(OXI::KPROPSYMOZ, common::trimSpaces(rule->_XOSYMTO->_XCOZ));
        replacement.SETPROPVALUE(OXI::KPROPATTALIGNMENT, object->GETPROPVALUE(OXI::KPROPATTALIGNMENT));
        replacement.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, replaceStoredNumber(rule->_XFSCALE));
        replacement.SETPROPVALUE(OXI::KPROPTRANGLE, replaceStoredNumber(rule->_XFROTATION));
        object->CLONEPROPS(replacement);
    }
    // With _XLDBCAD set the objects are not stored from here. If storing fails, the method returns
    // before results_ is touched.
    if (!owner()._XLDBCAD && !objects::storeObjectsForCad(data, app::handleOf(window()))) return false;
    // Emptied first so that a second save does not append to the rows of the first. The loop below
    // then runs over rules, not objects: ten objects sharing one rule add its symbol data once.
    results_.clear();
    OXSL* lib = propTabLibrary(owner());
    for (const auto& rule : swaps_->ASYMSWAPS()) {
        if (!rule || !rule->_XOSYMTO) continue;
        rule->_XOSYMTO->SAVE2RESULTS(window(), rule->_XCLAYER, rule->_XCLAYERCOLOR, &results_, 0.0, true, false, 1, 1,
                                     lib);
        rule->_XOSYMTO->SAVEVIS2RESULTS(results_, std::nullopt, lib);
        rule->_XOSYMTO->SAVEUDAS2RESULTS(results_, {}, lib);
    }
    return true;
}

// ---- registration -------------------------------------------------------------------------------

namespace {

// The tag styles of the symbol settings folder for the label status page.
class PropTagStyles : public objects::PROPTAGSTYLES {
public:
    void STYLES2LB(gui::Control& list) const override { styles_.STYLES2LB(list); }
    int CHECKSTYLE(int position) const override { return styles_.CHECKSTYLE(position); }

private:
    OXTAGSTYLES styles_;
};

}  // namespace

void installSymbolPropertyPages() {
    // Each call makes a new wrapper with its own OXTAGSTYLES, and the caller owns it.
    objects::propLinks().openTagStyles = [] { return std::unique_ptr<objects::PROPTAGSTYLES>(new PropTagStyles()); };
    objects::registerPropTab(std::string(OXI::KAPPTYPE), [](OXPROPDIALOG& owner) -> std::unique_ptr<OXPROPTAB> {
        return std::make_unique<OXPROPTABTYPEDIALOG>(owner);
    });
    objects::registerPropTab(std::string(OXI::KAPPSYMBOLREPLACE),
                             [](OXPROPDIALOG& owner) -> std::unique_ptr<OXPROPTAB> {
                                 return std::make_unique<OXPROPTABSYMBOLREPLACEDIALOG>(owner);
                             });
    objects::registerPropPage(OXI::KPROP3DSYMVIS, [](OXPROPGLOBALDIALOG& owner) -> std::unique_ptr<OXPROPGLOBALTAB> {
        return std::make_unique<OXPROPGLOBALTAB3DVISDIALOG>(owner);
    });
}

}  // namespace tamo::symbols
