/*
 * Asks for the length and width of one symbol and stores the accepted entries as defaults under
 * keys made from its trimmed OZ, so a symbol "00101" uses "00101_LENGTH" and "00101_WIDTH" both to
 * fill the fields and to save them.
 */
#include "symbols/oxsldimdialog.h"

#include "app/inputcheck.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

OXSLDIMDIALOG::OXSLDIMDIALOG(QWidget* owner, bool calledByCad, const OXSLSYM& symbol)
    : OXSLDIMWIN(owner, calledByCad), oz_(common::trimSpaces(symbol._XCOZ)) {
    setClassName("OXSLDIMDIALOG");
    setErrorLine(control("ERRMSG"));
    get<gui::Edit>("SLELENGTH").setCaption(defaultText(oz_ + "_LENGTH", "1.0"));
    get<gui::Edit>("SLEWIDTH").setCaption(defaultText(oz_ + "_WIDTH", "1.0"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Both fields are tested before anything is stored, so a bad width leaves the members and the
// defaults as they were even when the length was fine.
void OXSLDIMDIALOG::PBOK() {
    auto& length = get<gui::Edit>("SLELENGTH");
    auto& width = get<gui::Edit>("SLEWIDTH");
    // A size must be a positive number; anything else keeps the dialog open.
    for (auto* field : {&length, &width}) {
        if (!app::CHECK_REAL_INPUT(field->text(), 0.001, 99999.0, false, false)) {
            ERRMSG("Ungültiger Wert.");
            field->setFocus();
            return;
        }
    }
    _XFLENGTH = app::OXVAL(length.text());
    _XFWIDTH = app::OXVAL(width.text());
    symbolSettings().SETDEFAULT(oz_ + "_LENGTH", Value(common::trimSpaces(length.text())));
    symbolSettings().SETDEFAULT(oz_ + "_WIDTH", Value(common::trimSpaces(width.text())));
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
