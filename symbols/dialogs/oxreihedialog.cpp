/*
 * One dialog body places symbols in a row, either by count or by length; a RowsSetup supplies the
 * control names, the key prefix and the mode. The constructor fills the fields from the defaults
 * store, MODECONTROLS enables those that count, CHECKINPUT tests these, and SAVESETTINGS writes
 * everything back and on request builds the result list. The registration at the end makes both
 * dialogs available to the CAD side and runs the installers of the related dialogs.
 */
#include "symbols/dialogs/oxreihedialog.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "symbols/dialogs/auxdialogs.h"
#include "symbols/dialogs/symaligndialogs.h"
#include "symbols/groupdialogs.h"
#include "symbols/oxheightdialog.h"
#include "symbols/oxslsym.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

// The values follow the member order of RowsSetup. The differing prefixes keep the stored values
// of the two dialogs apart, so changing one loses what was stored under it.
constexpr RowsSetup kRowsByCount{"oxReiheWIN", "OXREIHEDIALOG", "OXREIHE_", "SLEANZAHL", "FTANZAHL", "CBMAX", false};
constexpr RowsSetup kRowsByLength{
    "oxReiheWIN_1", "OXREIHELAENGEDIALOG", "OXREIHELAENGE_", "SLELAENGE", "FTLAENGE", "CBLAENGE", true};

// A flag never stored counts as set, since the fallback text is "1".
bool storedFlag(const std::string& key) { return num::val(defaultText(key, "1")) == 1; }

}  // namespace

OXROWSDIALOG::OXROWSDIALOG(QWidget* owner, bool calledByCad, bool fixedStart, const RowsSetup& setup)
    : OXPLACEDIALOG(owner, setup.resource, calledByCad, PlacementForm{true, true}),
      setup_(setup),
      fixedStart_(fixedStart) {
    setClassName(setup.className);
    if (!OPENFRAME()) return;

    setOwnCaption(true);
    // Length mode has a fixed start whatever flag was passed in.
    const bool startFixed = fixedStart_ || setup_.lengthMode;
    setCaption(translateText(caption(), "DIALOG_CAPTION") + " / " +
               (startFixed ? app::_T("fester Startpunkt") : app::_T("zentriert")));

    // A recall after the picked height brings it in PAR3; without it the
    // stored height stays.
    const std::string picked = recalled() ? PAR(3) : std::string();
    get<gui::Edit>("SLEHEIGHT").setText(lengthShown(picked.empty() ? defaultText(key("HEIGHT"), "0.0") : picked));

    auto& amountCheck = get<gui::Button>(setup_.amountCheck);
    if (setup_.lengthMode) {
        get<gui::Edit>(setup_.amountField).setText(lengthShown(defaultText(key("LAENGE"), "0")));
        amountCheck.setChecked(storedFlag(key("MAX")));
    } else {
        // The count is no length, so unlike the other amounts it is shown and stored without unit
        // conversion.
        get<gui::Edit>(setup_.amountField).setText(defaultText(key("ANZAHL"), "0"));
        // With a fixed start the box is forced on and locked, which also turns the count field off
        // in MODECONTROLS.
        if (fixedStart_) {
            amountCheck.setChecked(true);
            amountCheck.disable();
        } else {
            amountCheck.setChecked(storedFlag(key("MAX")));
        }
    }
    get<gui::Edit>("SLEGAP").setText(lengthShown(defaultText(key("GAP"), "0")));
    get<gui::Button>("CBNOGAP").setChecked(storedFlag(key("NOGAP")));
    setAngle(defaultText(key("ANGLE"), "0"));

    // Without PAR1 the dialog opens without a symbol.
    SETSTARTSYMBOL(PAR(1), true);
    FINISHINIT();
}

void OXROWSDIALOG::MODECONTROLS() {
    OXPLACEDIALOG::MODECONTROLS();
    // The box means opposite things in the two modes. In length mode a set box turns the amount on
    // (true == true); in count mode it turns it off (true == false), because the maximum number
    // then applies.
    const bool amountOn = checked(setup_.amountCheck) == setup_.lengthMode;
    get<gui::FixedText>(setup_.amountLabel).setEnabled(amountOn);
    get<gui::Edit>(setup_.amountField).setEnabled(amountOn);
    const bool gapOn = !checked("CBNOGAP");
    get<gui::FixedText>("FTGAP").setEnabled(gapOn);
    get<gui::Edit>("SLEGAP").setEnabled(gapOn);
}

// Tests amount, height and gap in this order and stops at the first bad one, putting the focus
// there. An amount or gap switched off by its box is not tested, so a leftover "0" in it does not
// block OK.
bool OXROWSDIALOG::CHECKINPUT() {
    auto refuse = [this](const char* field, const std::string& message, bool untranslated) {
        ERRMSG(message, untranslated);
        get<gui::Edit>(field).setFocus();
        return false;
    };
    const std::string amount = fieldText(setup_.amountField);
    if (setup_.lengthMode) {
        // The message is translated before its range is appended, so it is passed on with the flag
        // that marks it as finished text.
        if (checked(setup_.amountCheck) && !app::CHECK_REAL_INPUT(amount, 0.01, 9999.99, false, true))
            return refuse(setup_.amountField,
                          translateText("Ungültiger Wert", "DIALOG_ERROR_PROMPT") + "(0.01,9999.99)", true);
    } else if (!checked(setup_.amountCheck) && !app::CHECK_INTEGER_INPUT(amount, 1, 300, false)) {
        return refuse(setup_.amountField, "Ungültiger Wert für Anzahl (1-300).", false);
    }
    if (!app::CHECK_REAL_INPUT(fieldText("SLEHEIGHT"), -99.999, 99.999, true, true))
        return refuse("SLEHEIGHT", "Ungültiger Wert für Höhe (-99.999 - 99.999).", false);
    if (!checked("CBNOGAP") && !app::CHECK_REAL_INPUT(fieldText("SLEGAP"), 0.01, 99.99, false, true))
        return refuse("SLEGAP", "Ungültiger Wert für Unterbruch (0.01 - 99.99).", false);
    return true;
}

// Stores the fields in any case; the result list is built only when results is set.
void OXROWSDIALOG::SAVESETTINGS(bool results, bool preview) {
    auto& store = symbolSettings();
    const std::string angle = angleText();
    const std::string height = lengthStored(fieldText("SLEHEIGHT"));
    const std::string amount = setup_.lengthMode ? lengthStored(fieldText(setup_.amountField))
                                                 : fieldText(setup_.amountField);
    const std::string gap = lengthStored(fieldText("SLEGAP"));
    const std::string amountFlag = app::OXCDLOGIC2STR(checked(setup_.amountCheck));
    const std::string noGap = app::OXCDLOGIC2STR(checked("CBNOGAP"));
    store.SETDEFAULT(key("HEIGHT"), Value(height));
    store.SETDEFAULT(key("ANGLE"), Value(angle));
    store.SETDEFAULT(key(setup_.lengthMode ? "LAENGE" : "ANZAHL"), Value(amount));
    store.SETDEFAULT(key("GAP"), Value(gap));
    // Without a symbol the one stored earlier stays in the defaults.
    if (symbol_) {
        store.SETDEFAULT(key("SYM"), Value(symbol_->_XCOZ));
        store.SETDEFAULT(key("SYM_TYPEOZ"), Value(symbol_->_XCTYPEOZ));
    }
    store.SETDEFAULT(key("NOGAP"), Value(noGap));
    // The count dialogs with and without a fixed start share the key OXREIHE_MAX. Storing the
    // forced "on" of the fixed start would overwrite the user's choice for the centred row.
    if (setup_.lengthMode || !fixedStart_) store.SETDEFAULT(key("MAX"), Value(amountFlag));
    if (!results) return;
    // The list carries no field names, so the order is its meaning: angle, amount flag, amount,
    // gap flag, gap, height, then the symbol's data.
    std::vector<std::string> list{angle, amountFlag, amount, noGap, gap, height};
    // If the symbol's data cannot be added, an empty list is set instead of a partial one.
    if (!appendSymbolData(list, preview)) list.clear();
    setResultsToSend(std::move(list));
}

OXREIHEDIALOG::OXREIHEDIALOG(QWidget* owner, bool calledByCad, bool fixedStart)
    : OXROWSDIALOG(owner, calledByCad, fixedStart, kRowsByCount) {}

OXREIHELAENGEDIALOG::OXREIHELAENGEDIALOG(QWidget* owner, bool calledByCad, bool fixedStart)
    : OXROWSDIALOG(owner, calledByCad, fixedStart, kRowsByLength) {}

void installPlacementDialogs() {
    // An argument that is missing or not logical gives the fallback, which is false for the count
    // dialog and true for the length dialog. The factories below hold this helper by value because
    // they are called after this function has returned.
    auto flag = [](const std::optional<Value>& arg, bool fallback) {
        return arg && arg->isLogical() ? arg->logical() : fallback;
    };
    cadlink::registerDialogClass("OXREIHEDIALOG", [flag](const std::optional<Value>& arg) {
        return std::make_unique<OXREIHEDIALOG>(nullptr, true, flag(arg, false));
    });
    cadlink::registerDialogClass("OXREIHELAENGEDIALOG", [flag](const std::optional<Value>& arg) {
        return std::make_unique<OXREIHELAENGEDIALOG>(nullptr, true, flag(arg, true));
    });
    installGroupPlacementDialogs();
    installSymbolPositionDialogs();
    installAuxiliaryDialogs();
    installHeightsDialog();
}

}  // namespace tamo::symbols
