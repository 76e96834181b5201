/*
 * Runs the dialog that spreads a symbol over a room by counts and modes in X and Y, an angle, a
 * number and a height. The constructor fills the controls from stored defaults, CHECKINPUT judges
 * the entries, and SAVESETTINGS stores them and, when asked, turns them into the result list. Both
 * the storage and the results take their data from values(), so its order binds them. A flag given
 * at construction selects the auxiliary-lines form, where most fields are disabled and the height
 * is left empty.
 */
#include <QDialog>

#include "app/text/translator.h"
#include "app/values/inputcheck.h"
#include "common/strings.h"
#include "symbols/groupdialogs.h"
#include "symbols/oxslsym.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

const std::vector<std::string> kAufteilX{"RBX1", "RBX2", "RBX3", "RBX4"};
const std::vector<std::string> kAufteilY{"RBY1", "RBY2", "RBY3", "RBY4"};

// The shared prefix keeps this dialog's defaults apart from others: "X" is stored as
// "OXAUFTEIL_X".
std::string aufteilKey(const char* field) { return std::string("OXAUFTEIL_") + field; }

}  // namespace

OXAUFTEILDIALOG::OXAUFTEILDIALOG(QWidget* owner, bool calledByCad, bool auxiliaryLines)
    : OXGROUPPLACEDIALOG(owner, "oxAufteilWIN", calledByCad, PlacementForm{false, true}),
      auxiliaryLines_(auxiliaryLines) {
    setClassName("OXAUFTEILDIALOG");
    // Without a frame nothing below may run, as it reaches for the frame's controls.
    if (!OPENFRAME()) return;
    on("PBHLINES", gui::Event::Clicked, [this] { PBHLINES(); });

    setOwnCaption(true);
    const std::string title = translateText(caption(), "DIALOG_CAPTION");
    if (auxiliaryLines_) {
        setCaption(title + " / " + app::_T("Hilfslininen"));
        control("PBHLINES")->setEnabled(true);
        for (const char* name : {"SLEX", "SLEY", "FTX", "FTY", "RBGX", "RBX1", "RBX2", "RBX3", "RBX4", "RBGY", "RBY1",
                                 "RBY2", "RBY3", "RBY4", "PBHEIGHT", "SLEHEIGHT", "PBLEVEL"})
            control(name)->setEnabled(false);
        get<gui::Edit>("SLEHEIGHT").setText("");
    } else {
        setCaption(title + " / " + app::_T("Aufteilungsarten"));
        auto& height = get<gui::Edit>("SLEHEIGHT");
        // Any status but CALL_INITIAL takes the height from the first parameter; the initial call
        // asks for the room's height. Both fall back to the stored height, then to "0.0".
        if (receivedStatus() != "CALL_INITIAL") {
            // The picked height is kept at once; a recall without it keeps
            // the stored height and stores nothing.
            const std::string picked = common::trimSpaces(PAR(1));
            height.setText(lengthShown(picked.empty() ? defaultText(aufteilKey("HEIGHT"), "0.0") : picked));
            if (!picked.empty()) symbolSettings().SETDEFAULT(aufteilKey("HEIGHT"), Value(lengthStored(height.text())));
        } else {
            const std::string room = GETROOMHEIGHT();
            height.setText(lengthShown(room.empty() ? defaultText(aufteilKey("HEIGHT"), "0.0") : room));
        }
        control("PBHLINES")->setEnabled(false);
    }

    get<gui::Edit>("SLEX").setText(defaultText(aufteilKey("X"), "1"));
    get<gui::Edit>("SLEY").setText(defaultText(aufteilKey("Y"), "1"));
    pressStoredCode(kAufteilX, defaultText(aufteilKey("MODEX"), "1"));
    pressStoredCode(kAufteilY, defaultText(aufteilKey("MODEY"), "1"));
    setAngle(defaultText(aufteilKey("ANGLE"), "0"));
    get<gui::Edit>("SLEANZAHL").setText(defaultText(aufteilKey("ANZAHL"), "1"));

    startSymbolFromStore(aufteilKey("SYM"), aufteilKey("SYM_TYPEOZ"));
    FINISHINIT();
    // The auxiliary-lines job is not offered from here.
    control("PBHLINES")->hide();
}

// The first entry that fails ends the check, with its message shown and the focus on its field.
bool OXAUFTEILDIALOG::CHECKINPUT() {
    auto refuse = [this](const char* field, const char* message) {
        ERRMSG(message);
        get<gui::Edit>(field).setFocus();
        return false;
    };
    // The disabled fields of the auxiliary-lines form are checked as well.
    if (!app::CHECK_INTEGER_INPUT(fieldText("SLEX"), 1, 20, false))
        return refuse("SLEX", "Ungültiger Wert für Anzahl (1-20).");
    if (!app::CHECK_INTEGER_INPUT(fieldText("SLEY"), 1, 20, false))
        return refuse("SLEY", "Ungültiger Wert für Anzahl (1-20).");
    if (!app::CHECK_INTEGER_INPUT(fieldText("SLEANZAHL"), 1, 100, false))
        return refuse("SLEANZAHL", "Ungültiger Wert für Anzahl (1-100).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLEHEIGHT"), -99.999, 99.999, true, true))
        return refuse("SLEHEIGHT", "Ungültiger Wert für Höhe (-99.999 - 99.999).");
    return true;
}

// SAVESETTINGS reads this list by position: 0 and 1 are the counts, 2 and 3 the modes, 4 the
// angle, 5 the number, 6 the height. A new value in between shifts these places and the results
// sent.
std::vector<std::string> OXAUFTEILDIALOG::values() const {
    return {fieldText("SLEX"),
            fieldText("SLEY"),
            std::to_string(GETROOMMODE(kAufteilX)),
            std::to_string(GETROOMMODE(kAufteilY)),
            angleText(),
            fieldText("SLEANZAHL"),
            lengthStored(fieldText("SLEHEIGHT"))};
}

void OXAUFTEILDIALOG::SAVESETTINGS(bool results, bool preview) {
    auto& store = symbolSettings();
    std::vector<std::string> list = values();
    store.SETDEFAULT(aufteilKey("X"), Value(list[0]));
    store.SETDEFAULT(aufteilKey("Y"), Value(list[1]));
    // The auxiliary-lines form empties the height field, so storing it there would overwrite the
    // height kept for the other form.
    if (!auxiliaryLines_) store.SETDEFAULT(aufteilKey("HEIGHT"), Value(list[6]));
    store.SETDEFAULT(aufteilKey("MODEX"), Value(list[2]));
    store.SETDEFAULT(aufteilKey("MODEY"), Value(list[3]));
    store.SETDEFAULT(aufteilKey("ANGLE"), Value(list[4]));
    store.SETDEFAULT(aufteilKey("ANZAHL"), Value(list[5]));
    storeSymbol(aufteilKey("SYM"), aufteilKey("SYM_TYPEOZ"));
    if (!results) return;
    // The symbol's data follow the seven values. When they cannot be added, an empty list is sent
    // rather than one without its symbol.
    if (!appendSymbolData(list, preview)) list.clear();
    setResultsToSend(std::move(list));
}

void OXAUFTEILDIALOG::PBHLINES() {
    setResultsToSend({"HLINES"});
    setStatusToSend("JOB");
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
