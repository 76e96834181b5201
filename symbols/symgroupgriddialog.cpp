/*
 * Lets the user lay out a symbol group as a grid in a room and hands the layout to the CAD side as
 * a fixed sequence of texts. The constructor fills the fields from the defaults store, then lets a
 * room height or the answer of a pick job override them. Picking an offset or a height closes the
 * dialog: the inputs are stored, a job is sent, and the reopened dialog restores itself from the
 * store and the received parameters. Each button that stores or sends runs CHECKINPUT first,
 * because the later conversions don't test the texts again.
 */
#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "symbols/groupdialogs.h"
#include "symbols/oxsl.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

// gridKey("ANGLE") gives "SYMGROUP_GRID_ANGLE". Constructor and SAVESETTINGS share these keys, so
// changing the prefix would orphan values already stored.
std::string gridKey(const char* field) { return std::string("SYMGROUP_GRID_") + field; }
// The type of the chosen symbol is kept under this spelling.
constexpr const char* kGridTypeKey = "SYMGROUP_Grid_TYPEOZ";

struct GridDefaults {
    const char *firstX, *firstY, *spacingX, *spacingY;
};

// Offsets and spacings at first use follow the edition.
GridDefaults gridDefaults() {
    const app::OYSETUP* setup = app::appObject();
    const bool uk = setup && setup->_XLUK;
    const bool us = setup && setup->_XLUS;
    // The combined case has to come first, since the test for uk alone would catch it. With us
    // alone the last line applies.
    if (uk && us) return {"2.0", "2.0", "4.0", "6.0"};
    if (uk) return {"0.6", "0.6", "1.2", "1.2"};
    return {"0.625", "0.625", "1.25", "1.25"};
}

int gridStoredNumber(const std::string& key, const char* def) {
    // The modes and counts are stored as doubles, so they are read as text, evaluated and cut to
    // an integer.
    return static_cast<int>(num::val(defaultText(key, def)));
}

}  // namespace

// The position here is the mode number that is stored and sent. Reordering the names would change
// the meaning of remembered settings and of the values the CAD side receives.
const std::vector<std::string>& SYMGROUPGRIDDIALOG::roomButtons() {
    static const std::vector<std::string> names{"RBR1", "RBR2", "RBR3", "RBR4"};
    return names;
}

const std::vector<std::string>& SYMGROUPGRIDDIALOG::symbolButtons() {
    static const std::vector<std::string> names{"RBP1", "RBP2", "RBP3", "RBP4", "RBP5", "RBP6", "RBP7", "RBP8", "RBP9"};
    return names;
}

SYMGROUPGRIDDIALOG::SYMGROUPGRIDDIALOG(QWidget* owner, bool calledByCad)
    : OXGROUPPLACEDIALOG(owner, "SymGroupGridWin", calledByCad, PlacementForm{}) {
    setClassName("SYMGROUPGRIDDIALOG");
    // Set before the first possible return, so a dialog that fails to open or is closed without a
    // hand-over reports "CANCEL".
    setStatusToSend("CANCEL");
    if (!OPENFRAME()) return;
    on("PBPICKOFFSET", gui::Event::Clicked, [this] { PBPICKOFFSET(); });
    // The description field shows text from the symbol library, which is data and not a caption to
    // translate.
    ADDNOTRANSLATECONTROL(*control("SLEDESCR"));

    const std::string room = GETROOMHEIGHT();
    setAngle(defaultText(gridKey("ANGLE"), "0"));

    const int roomMode = gridStoredNumber(gridKey("ROOM_MODE"), "1");
    for (std::size_t i = 0; i < roomButtons().size(); ++i) {
        const bool last = i + 1 == roomButtons().size();
        // Mirrors GETROOMMODE: a stored 2 presses RBR2, while 4, 0 or 9 all press RBR4, so one
        // button is chosen whatever the store holds.
        get<gui::Button>(roomButtons()[i])
            .setChecked(last ? roomMode < 1 || roomMode > 3 : roomMode == static_cast<int>(i) + 1);
    }
    const int symMode = gridStoredNumber(gridKey("SYM_MODE"), "1");
    for (std::size_t i = 0; i < symbolButtons().size(); ++i)
        get<gui::Button>(symbolButtons()[i]).setChecked(symMode == static_cast<int>(i) + 1);
    // GETSYMMODE answers -1 when none of the nine buttons is pressed. That stored -1 lies outside
    // 1 to 9 and brings RBINS back here.
    get<gui::Button>("RBINS").setChecked(symMode < 1 || symMode > 9);

    auto& height = get<gui::Edit>("SLEHEIGHT");
    // The height of the room named in an "INIT" call goes before the remembered one. On a recall
    // answering a height pick the first parameter is "PICK_HEIGHT", so GETROOMHEIGHT is empty and
    // the remembered height is shown.
    height.setText(lengthShown(room.empty() ? defaultText(gridKey("HEIGHT"), "0.0") : room));
    const GridDefaults defaults = gridDefaults();
    get<gui::Edit>("SLEFIRSTX").setText(lengthShown(defaultText(gridKey("FIRSTX"), defaults.firstX)));
    get<gui::Edit>("SLEFIRSTY").setText(lengthShown(defaultText(gridKey("FIRSTY"), defaults.firstY)));
    get<gui::Edit>("SLEX").setText(lengthShown(defaultText(gridKey("X"), defaults.spacingX)));
    get<gui::Edit>("SLEY").setText(lengthShown(defaultText(gridKey("Y"), defaults.spacingY)));
    for (const auto& [key, box, edit] : {std::tuple{"XSYMS", "CBMAXX", "SLEXSYMS"}, {"YSYMS", "CBMAXY", "SLEYSYMS"}}) {
        const int count = gridStoredNumber(gridKey(key), "-1");
        // The count -1 stands for the checked box and leaves the number field untouched; a stored
        // 12 clears the box and shows "12".
        get<gui::Button>(box).setChecked(count == -1);
        if (count != -1) get<gui::Edit>(edit).setText(std::to_string(count));
    }

    // The answer of a pick job; a value the CAD side did not send leaves its
    // field as restored.
    if (recalled()) {
        // Runs after the restore, so that picked values replace remembered ones. An offset pick
        // brings X, Y and perhaps a height in parameters 2 to 4, and that height is taken only if
        // the user agrees.
        if (PAR(1) == "PICK_HEIGHT") {
            if (!common::trimSpaces(PAR(2)).empty()) height.setText(lengthShown(PAR(2)));
        } else {
            if (!common::trimSpaces(PAR(2)).empty()) get<gui::Edit>("SLEFIRSTX").setText(lengthShown(PAR(2)));
            if (!common::trimSpaces(PAR(3)).empty()) get<gui::Edit>("SLEFIRSTY").setText(lengthShown(PAR(3)));
            if (!common::trimSpaces(PAR(4)).empty() &&
                app::MBOX(app::handleOf(window()), "Hoehe uebernehmen ?", "Anfrage",
                          gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) == gui::IDYES)
                height.setText(lengthShown(PAR(4)));
        }
    }

    startSymbolFromStore(gridKey("SYM"), kGridTypeKey);
    FINISHINIT();
}

// The frame's version refuses without a symbol. Only the preview case is answered here; an
// insertion layer without a symbol still ends in false.
bool SYMGROUPGRIDDIALOG::GETLAYER(bool preview) {
    // The pick jobs need the preview layer also before a symbol is chosen.
    if (!preview || symbol_) return OXPLACEDIALOG::GETLAYER(preview);
    if (!library_ || !library_->GETSYSTEMLAYER(window(), KPREVIEWLAYER)) return false;
    previewLayer_ = library_->_XCINSLAYER;
    previewColour_ = library_->_XCINSCOLOR;
    return true;
}

void SYMGROUPGRIDDIALOG::MODECONTROLS() {
    OXPLACEDIALOG::MODECONTROLS();
    // Safe to call from FINISHINIT only once the boxes are restored, since a checked box locks its
    // count field.
    get<gui::Edit>("SLEXSYMS").setEnabled(!checked("CBMAXX"));
    get<gui::Edit>("SLEYSYMS").setEnabled(!checked("CBMAXY"));
}

bool SYMGROUPGRIDDIALOG::CHECKINPUT() {
    // Range texts stand behind the translated word as they are; the error
    // line shows every message without a second translation.
    auto refuse = [this](const char* field, const std::string& message) {
        // Shows the message, moves the focus to the field and returns false, so the checks stop at
        // the first bad entry.
        ERRMSG(message, true);
        get<gui::Edit>(field).setFocus();
        return false;
    };
    const std::string invalid = app::_T("Ungueltiger Wert");
    for (const char* field : {"SLEFIRSTX", "SLEFIRSTY"})
        if (!app::CHECK_REAL_INPUT(fieldText(field), 0, 1000, false, true))
            return refuse(field, invalid + " (0 - 1000).");
    for (const char* field : {"SLEX", "SLEY"})
        if (!app::CHECK_REAL_INPUT(fieldText(field), 0.01, 1000, false, true))
            return refuse(field, invalid + " (0.01 - 1000).");
    for (const auto& [box, field] : {std::pair{"CBMAXX", "SLEXSYMS"}, {"CBMAXY", "SLEYSYMS"}})
        if (!checked(box) && !app::CHECK_INTEGER_INPUT(fieldText(field), 1, 100, false))
            return refuse(field, invalid + " (1 - 100).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLEHEIGHT"), -99.999, 99.999, true, true))
        return refuse("SLEHEIGHT", "Ungültiger Wert für Höhe (-99.999 - 99.999).");
    return true;
}

int SYMGROUPGRIDDIALOG::GETROOMMODE() const { return OXPLACEDIALOG::GETROOMMODE(roomButtons()); }
int SYMGROUPGRIDDIALOG::GETSYMMODE() const { return OXPLACEDIALOG::GETSYMMODE(symbolButtons()); }
int SYMGROUPGRIDDIALOG::GETSYMSX() const {
    // The checked box wins over any text in the field. Otherwise CHECKINPUT has limited the number
    // to 1 to 100 before it is stored or sent.
    return checked("CBMAXX") ? -1 : static_cast<int>(num::val(fieldText("SLEXSYMS")));
}
int SYMGROUPGRIDDIALOG::GETSYMSY() const {
    return checked("CBMAXY") ? -1 : static_cast<int>(num::val(fieldText("SLEYSYMS")));
}

std::vector<std::string> SYMGROUPGRIDDIALOG::CADVALUES() {
    auto length = [this](const char* field) { return lengthStored(common::trimSpaces(fieldText(field))); };
    // The receiver gets eleven texts identified only by position, so order and number must stay.
    // The last is the job kind: "1" for an offset pick, "2" for a height pick.
    return {std::to_string(GETROOMMODE()),
            std::to_string(GETSYMMODE()),
            length("SLEFIRSTX"),
            length("SLEFIRSTY"),
            length("SLEX"),
            length("SLEY"),
            std::to_string(GETSYMSX()),
            std::to_string(GETSYMSY()),
            angleText(),
            length("SLEHEIGHT"),
            jobKind_};
}

void SYMGROUPGRIDDIALOG::SAVESETTINGS(bool, bool) {
    auto& store = symbolSettings();
    // Lengths go back to stored form, matching the lengthShown calls in the constructor.
    auto length = [this](const char* field) { return Value(lengthStored(common::trimSpaces(fieldText(field)))); };
    storeSymbol(gridKey("SYM"), kGridTypeKey);
    store.SETDEFAULT(gridKey("ANGLE"), Value(angleText()));
    store.SETDEFAULT(gridKey("HEIGHT"), length("SLEHEIGHT"));
    store.SETDEFAULT(gridKey("ROOM_MODE"), Value(static_cast<double>(GETROOMMODE())));
    store.SETDEFAULT(gridKey("SYM_MODE"), Value(static_cast<double>(GETSYMMODE())));
    store.SETDEFAULT(gridKey("FIRSTX"), length("SLEFIRSTX"));
    store.SETDEFAULT(gridKey("FIRSTY"), length("SLEFIRSTY"));
    store.SETDEFAULT(gridKey("X"), length("SLEX"));
    store.SETDEFAULT(gridKey("Y"), length("SLEY"));
    store.SETDEFAULT(gridKey("XSYMS"), Value(static_cast<double>(GETSYMSX())));
    store.SETDEFAULT(gridKey("YSYMS"), Value(static_cast<double>(GETSYMSY())));
}

void SYMGROUPGRIDDIALOG::pickJob(const char* kind) {
    // Without a preview layer neither status nor results are touched, yet both callers still end
    // the dialog.
    if (!GETLAYER(true)) return;
    // CADVALUES reads jobKind_, so it is set just for this list and put back to "0" afterwards; a
    // later hand-over would otherwise carry the pick's kind. No symbol data is appended, which
    // lets a pick run before a symbol is chosen.
    jobKind_ = kind;
    setStatusToSend("JOB");
    setResultsToSend(CADVALUES());
    jobKind_ = "0";
}

void SYMGROUPGRIDDIALOG::PBPICKOFFSET() {
    if (!CHECKINPUT()) return;
    pickJob("1");
    SAVESETTINGS();
    ENDDIALOG(0);
}

// Replaces the frame's version, which sends only "PICK_HEIGHT": here the pick job carries the
// whole grid layout.
void SYMGROUPGRIDDIALOG::PBHEIGHT() {
    if (!CHECKINPUT()) return;
    SAVESETTINGS();
    pickJob("2");
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
