/*
 * Asks for the length and width of one symbol and proposes the values last confirmed for its OZ,
 * or 1.0 each. PBOK lets CHECKINPUT refuse bad sizes first, then stores both as new defaults and
 * leaves them as numbers in _XFLENGTH and _XFWIDTH, to be read after the dialog has ended.
 */
#include "symbols/dialogs/oxsldimdialog.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/usunits.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

// The OZ becomes part of the settings keys, so it is trimmed: "12 " gives "12_LENGTH", not "12
// _LENGTH".
OXSLDIMDIALOG::OXSLDIMDIALOG(QWidget* owner, bool calledByCad, const OXSLSYM& symbol)
    : OXSLDIMWIN(owner, calledByCad), oz_(common::trimSpaces(symbol._XCOZ)) {
    setClassName("OXSLDIMDIALOG");
    auto& units = app::usUnits();
    get<gui::Edit>("SLELENGTH")
        .setCaption(units.STR2IMP(defaultText(oz_ + "_LENGTH", "1.0"), std::nullopt, std::nullopt, true));
    get<gui::Edit>("SLEWIDTH")
        .setCaption(units.STR2IMP(defaultText(oz_ + "_WIDTH", "1.0"), std::nullopt, std::nullopt, true));
    // The caption names the symbol, so the base dialog must not translate it again.
    setCaption(app::_T("Abmessungen Symbol", "DIALOG_CAPTION") + " " + common::trimSpaces(symbol._XCDESCR));
    setOwnCaption(true);
    // The labels name the unit the sizes are shown in.
    for (const char* label : {"FIXEDTEXT1", "FIXEDTEXT2"})
        control(label)->setCaption(units.UNITCAPTION(control(label)->caption()));
    // CHECKINPUT reports through this line, so it is set up and emptied before OK can be pressed.
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Tests the length before the width and stops at the first bad one, with the focus on it.
bool OXSLDIMDIALOG::CHECKINPUT() {
    struct SizeField {
        const char* name;
        const char* message;
    };
    static const SizeField fields[] = {
        {"SLELENGTH", "Ungültiger Wert für Länge (0.001 - 999.999)."},
        {"SLEWIDTH", "Ungültiger Wert für Breite (0.001 - 999.999)."},
    };
    for (const auto& f : fields) {
        auto& edit = get<gui::Edit>(f.name);
        if (!app::CHECK_REAL_INPUT(edit.text(), 0.001, 999.999, false, app::isUsEdition())) {
            ERRMSG(f.message);
            edit.setFocus();
            return false;
        }
    }
    return true;
}

void OXSLDIMDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    auto& units = app::usUnits();
    const std::string length = get<gui::Edit>("SLELENGTH").text();
    const std::string width = get<gui::Edit>("SLEWIDTH").text();
    // The settings take decimal text, the members below the number; both come from the same typed
    // text, so they agree.
    symbolSettings().SETDEFAULT(oz_ + "_LENGTH", Value(units.STR2DEC(length)));
    symbolSettings().SETDEFAULT(oz_ + "_WIDTH", Value(units.STR2DEC(width)));
    _XFLENGTH = units.VAL(length);
    _XFWIDTH = units.VAL(width);
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
