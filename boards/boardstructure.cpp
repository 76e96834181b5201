/*
 * Supplies the board structure's ordering system and the captions and input check of its item
 * dialogs.
 */
#include "boards/boardstructure.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::boards {

namespace {

// Without a setup object the folder is empty, so OXV.INI is looked up with no folder in front.
std::string profileFolder() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CPROF() : std::string();
}

}  // namespace

bool UVSTRUCTCLIENT::OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& d) {
    // Level 1 is a board; the other levels take the circuit or line number as their text.
    if (d.ISTUFIG() == 1) {
        d.ODCCBTEXT().setText(app::_T("Kurzbezeichnung Verteiler:"));
        d.ODCCBSHORTCUT().setText(app::_T("Stromkreis-/Linien-Nr (z.B. 0):"));
    } else {
        d.ODCCBTEXT().setText(app::_T("Stromkreis-/Linien-Nr:"));
        d.ODCCBSHORTCUT().setText(app::_T("Zusatzbezeichnung:"));
    }
    return true;
}

bool UVSTRUCTCLIENT::CHECKSTRUCTDIALOG(classification::OBITEMDIALOG& d) {
    // A designation of blanks counts as empty, and the focus returns to its box.
    if (d.ISTUFIG() == 1 && common::trimSpaces(d.ODCSLEDESCR().text()).empty()) {
        d.ERRMSG("Keine UV-Bezeichnung angegeben.");
        d.ODCSLEDESCR().setFocus();
        return false;
    }
    return true;
}

classification::OYOSYSTEMPTR BOARDSYSTEM() {
    classification::OYOSYSTEMS systems(fs::join(profileFolder(), "OXV.INI").string());
    return systems.GETOSYSTEMBYINDEX(1);
}

}  // namespace tamo::boards
