/*
 * Implements two placement dialogs that take their inputs from the defaults store and answer the
 * CAD side with a status and a list of texts. Their constructors restore the remembered symbol and
 * values, and SAVESETTINGS() writes them back before the dialog ends. A height pick is a round
 * trip: the dialog closes with a pick request, and a later opening receives the picked height as a
 * parameter. All other inputs survive that trip through the store alone, so saving has to come
 * before closing.
 */
#include "symbols/dialogs/symaligndialogs.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/asciicase.h"
#include "platform/gui/resource.h"
#include "symbols/dialogs/oxsymposdialog.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/placestore.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

PlacementForm pathForm() {
    PlacementForm f;
    f.plainChooser = true;
    f.chooserUnfiltered = true;
    return f;
}

PlacementForm alignForm() {
    PlacementForm f;
    f.plainChooser = true;
    f.chooserNoLayerQuestion = true;
    return f;
}

}  // namespace

// ---- path

const std::vector<std::string>& OXSYMPATHDIALOG::baseButtons() {
    // The order carries meaning: position plus one is the mode number that is stored and sent.
    // Reordering the names would make remembered modes select other base points.
    static const std::vector<std::string> names{"RBP1", "RBP2", "RBP3", "RBP4", "RBP5", "RBP6", "RBP7", "RBP8", "RBP9"};
    return names;
}

OXSYMPATHDIALOG::OXSYMPATHDIALOG(QWidget* owner, bool calledByCad)
    : OXPLACEDIALOG(owner, "oxSymPathWin", calledByCad, pathForm()) {
    setClassName("OXSYMPATHDIALOG");
    // The code below uses controls and library_ without checking them, so nothing further may run
    // when the frame did not open.
    if (!OPENFRAME()) return;
    ADDNOTRANSLATECONTROL(*control("SLEDESCR"));
    const std::string oz = defaultText("SYMPATH_SYM", "");
    const std::string type = defaultText("SYMPATH_TYPEOZ", "0");
    setAngle(defaultText("SYMPATH_ANGLE", "0"));
    const int mode = static_cast<int>(placestore::number("SYMPATH_SYM_MODE", 1));
    // Mode 3 checks "RBP3". Everything outside 1 to 9 falls back to "RBINS", including the -1 that
    // GETSYMMODE() returns and SAVESETTINGS() stores for the insertion point.
    get<gui::Button>(mode >= 1 && mode <= 9 ? baseButtons()[mode - 1] : std::string("RBINS")).setChecked(true);

    // Exactly one parameter is the height picked after "PICKPOINT".
    auto& height = get<gui::Edit>("SLEHEIGHT");
    if (receivedParameters().size() == 1)
        height.setText(app::usUnits().STR2IMP(PAR(1)));
    else
        height.setText(lengthShown(defaultText("SYMPATH_HEIGHT", "0.0")));
    // The distances show with the convert flag too, so that under the US
    // convention with metric display a stored distance shows as it was entered.
    get<gui::Edit>("SLEOFFSETSTART").setText(lengthShown(defaultText("SYMPATH_OFFSETSTART", "0.0")));
    get<gui::Edit>("SLEOFFSETEND").setText(lengthShown(defaultText("SYMPATH_OFFSETEND", "0.0")));
    get<gui::Edit>("SLEOFFSET").setText(lengthShown(defaultText("SYMPATH_OFFSET", "3.0")));
    get<gui::Button>("CBSEGMENT").setChecked(placestore::flag("SYMPATH_SEGMENT", false));
    get<gui::Button>("CBREVERSE").setChecked(placestore::flag("SYMPATH_REVERSE", false));

    symbol_ = nullptr;
    const std::string wanted = common::trimSpaces(oz);
    // The remembered symbol may not be in the current library. symbol_ then stays null, which the
    // methods below have to allow for.
    if (!wanted.empty() && library_->_XOSYMS) symbol_ = library_->_XOSYMS->GETSYM(wanted);
    if (symbol_) {
        // The type has to be on the symbol first: the call gets only the library, so it cannot
        // learn the remembered type from its argument.
        symbol_->_XCTYPEOZ = type;
        symbol_->SETTYPEATTTRIBS(library_);
    }
    FINISHINIT();
}

int OXSYMPATHDIALOG::GETSYMMODE() const {
    for (std::size_t i = 0; i < baseButtons().size(); ++i)
        if (checked(baseButtons()[i])) return static_cast<int>(i) + 1;
    // Reached when none of the nine base buttons is checked, which is how "RBINS" is recognised;
    // that button is not queried itself.
    return -1;
}

// Stops at the first field that fails, shows the message and puts the focus there. The distances
// from the ends may be 0, but the spacing has a lower limit of 0.1, so a zero spacing is refused.
// Angle and height are not checked here.
bool OXSYMPATHDIALOG::CHECKINPUT() {
    auto refuse = [this](const char* field, const std::string& message) {
        ERRMSG(message, true);
        get<gui::Edit>(field).setFocus();
        return false;
    };
    const std::string invalid = app::_T("Ungueltiger Wert");
    for (const char* field : {"SLEOFFSETSTART", "SLEOFFSETEND"})
        if (!app::CHECK_REAL_INPUT(fieldText(field), 0, 1000, false, true))
            return refuse(field, invalid + " (0 - 1000).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLEOFFSET"), 0.1, 1000, false, true)) return refuse("SLEOFFSET", invalid);
    return true;
}

// The entries have no names, so their order is the agreement with the receiver: a new value in the
// middle would shift all that follow. Lengths are converted from the shown to the stored form
// before they are sent.
std::vector<std::string> OXSYMPATHDIALOG::CADVALUES() {
    auto length = [this](const char* field) { return lengthStored(common::trimSpaces(fieldText(field))); };
    return {cadPreview() ? "PREVIEW" : "PLACEMENT",
            std::to_string(GETSYMMODE()),
            length("SLEOFFSETSTART"),
            length("SLEOFFSETEND"),
            length("SLEOFFSET"),
            angleText(),
            length("SLEHEIGHT"),
            app::OXCDLOGIC2STR(checked("CBSEGMENT")),
            app::OXCDLOGIC2STR(checked("CBREVERSE"))};
}

void OXSYMPATHDIALOG::SAVESETTINGS(bool, bool) {
    auto& store = symbolSettings();
    // Without a symbol the two symbol keys are left alone, so the symbol remembered earlier stays
    // the default for the next opening.
    if (symbol_) {
        store.SETDEFAULT("SYMPATH_SYM", Value(symbol_->_XCOZ));
        store.SETDEFAULT("SYMPATH_TYPEOZ", Value(symbol_->_XCTYPEOZ));
    }
    store.SETDEFAULT("SYMPATH_ANGLE", Value(angleText()));
    store.SETDEFAULT("SYMPATH_HEIGHT", Value(lengthStored(fieldText("SLEHEIGHT"))));
    store.SETDEFAULT("SYMPATH_SYM_MODE", Value(GETSYMMODE()));
    store.SETDEFAULT("SYMPATH_OFFSETSTART", Value(lengthStored(fieldText("SLEOFFSETSTART"))));
    store.SETDEFAULT("SYMPATH_OFFSETEND", Value(lengthStored(fieldText("SLEOFFSETEND"))));
    store.SETDEFAULT("SYMPATH_OFFSET", Value(lengthStored(fieldText("SLEOFFSET"))));
    store.SETDEFAULT("SYMPATH_SEGMENT", Value(checked("CBSEGMENT")));
    store.SETDEFAULT("SYMPATH_REVERSE", Value(checked("CBREVERSE")));
}

// The check comes first because the inputs are stored for the next opening, and a refused value
// would come back with it. When the dialog is opened again with exactly one parameter, the
// constructor takes that as the height instead of the stored one.
void OXSYMPATHDIALOG::PBHEIGHT() {
    if (!CHECKINPUT()) return;
    SAVESETTINGS();
    setStatusToSend("JOB");
    setResultsToSend({"PICKPOINT"});
    ENDDIALOG(0);
}

// ---- two points

SYMALIGN2POINTDIALOG::SYMALIGN2POINTDIALOG(QWidget* owner, bool calledByCad)
    : OXPLACEDIALOG(owner, "SymAlign2PointWin", calledByCad, alignForm()) {
    setClassName("SYMALIGN2POINTDIALOG");
    if (!OPENFRAME()) return;
    // A missing first parameter gives the plain mode, a missing second an empty door key.
    door_ = app::OXCDSTR2LOGIC(PAR(1));
    // Keys of the defaults store ignore case: "t1" and "T1" are one door.
    doorKey_ = cp::upperAscii(PAR(2));
    ADDNOTRANSLATECONTROL(*control("SLEDESCR"));
    const std::string oz = defaultText("SYMALIGN_SYM", "");
    const std::string type = defaultText("SYMALIGN_TYPEOZ", "0");
    get<gui::Button>("CBCYCLE").setChecked(app::OXCDSTR2LOGIC(defaultText("SYMALIGN_CYCLE", "1")));
    // Only the plain flip is restored here. In the door mode it depends on symbol and door, so
    // DISPLAYSYM() reads it once the symbol is known.
    if (!door_) get<gui::Button>("CBFLIP").setChecked(app::OXCDSTR2LOGIC(defaultText("SYMALIGN_FLIP", "0")));
    get<gui::Edit>("SLEOFFSET3DY")
        .setText(lengthShown(defaultText(door_ ? "SYMALIGN_3DOFFSETY_DOOR" : "SYMALIGN_3DOFFSETY", "0.0")));

    on("PBPREVIEW", gui::Event::Clicked, [this] { PBPREVIEW(); });
    on("PBINSERT", gui::Event::Clicked, [this] { PBINSERT(); });
    // The handlers may keep the bare pointer because it refers to a string literal, which exists
    // for the whole run.
    for (const char* angle : {"0", "90", "180", "270"})
        on(std::string("PBROT") + angle, gui::Event::Clicked,
           [this, angle] { get<gui::Edit>("SLEROT").setText(angle); });

    const std::string wanted = common::trimSpaces(oz);
    symbol_ = !wanted.empty() && library_->_XOSYMS ? library_->_XOSYMS->GETSYM(wanted) : nullptr;
    if (symbol_) {
        symbol_->_XCTYPEOZ = type;
        symbol_->SETTYPEATTTRIBS(library_);
    }
    // This writes the remembered height into "SLEHEIGHT", so it must run before a picked height is
    // entered below; the other way round the pick would be lost.
    DISPLAYSYM();
    MODECONTROLS();
    // After a height pick the picked height replaces the remembered one; a
    // recall without it keeps the remembered height.
    if (recalled() && receivedParameters().size() >= 3)
        get<gui::Edit>("SLEHEIGHT").setText(app::usUnits().STR2IMP(PAR(3)));
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
}

// For symbol "AB" this gives "SYMALIGN_AB" in the plain mode and "SYMALIGN_AB_DOOR_T1" for door
// key "T1". Without a symbol the name part is empty, so the callers here use the result for keys
// only when symbol_ is set.
std::string SYMALIGN2POINTDIALOG::prefix() const {
    const std::string oz = symbol_ ? symbol_->_XCOZ : std::string();
    return door_ ? "SYMALIGN_" + oz + "_DOOR_" + doorKey_ : "SYMALIGN_" + oz;
}

void SYMALIGN2POINTDIALOG::DISPLAYSYM() {
    OXPLACEDIALOG::DISPLAYSYM();
    if (!symbol_) return;
    // The height key leaves out prefix(), so one symbol shares its height between the plain mode
    // and all doors, while angle, plane distances and door flip are kept apart.
    get<gui::Edit>("SLEHEIGHT").setText(lengthShown(defaultText("SYMALIGN_" + symbol_->_XCOZ + "_3DHEIGHT", "0")));
    const std::string p = prefix();
    if (door_) get<gui::Button>("CBFLIP").setChecked(app::OXCDSTR2LOGIC(defaultText(p + "_FLIP", "0")));
    get<gui::Edit>("SLEROT").setText(defaultText(p + "_ROT", "0"));
    get<gui::Edit>("SLEOFFSET2DX").setText(lengthShown(defaultText(p + "_2DOFFSETX", "0")));
    auto& y = get<gui::Edit>("SLEOFFSET2DY");
    if (app::isUsEdition())
        y.setText(lengthShown(defaultText(p + "_2DOFFSETY", "0.083333")));
    else
        y.setText(defaultText(p + "_2DOFFSETY", "0.2"));
}

// "45" has no separator, so one decimal is used and the result is 225.0. "12.25" has 5 - 2 - 1 = 2
// decimals and gives 192.25. The sum is not brought back below 360: "270" becomes 450.0.
std::string SYMALIGN2POINTDIALOG::flippedAngle(const std::string& angle) {
    const std::string a = common::trimSpaces(angle);
    const auto dot = a.find_first_of(".,");
    int decimals = 1;
    if (dot != std::string::npos) decimals = std::max(1, static_cast<int>(a.size() - dot - 1));
    return common::trimSpaces(num::toText(num::val(a) + 180, decimals));
}

std::vector<std::string> SYMALIGN2POINTDIALOG::CADVALUES() {
    auto length = [this](const char* field) { return lengthStored(common::trimSpaces(fieldText(field))); };
    const bool flip = checked("CBFLIP");
    const std::string angle = common::trimSpaces(fieldText("SLEROT"));
    return {app::OXCDLOGIC2STR(cadPreview()),
            flip ? flippedAngle(angle) : angle,
            length("SLEOFFSET2DX"),
            length("SLEOFFSET2DY"),
            length("SLEHEIGHT"),
            app::OXCDLOGIC2STR(flip),
            length("SLEOFFSET3DY")};
}

void SYMALIGN2POINTDIALOG::SAVESETTINGS(bool, bool) {
    auto& store = symbolSettings();
    auto length = [this](const char* field) { return Value(lengthStored(common::trimSpaces(fieldText(field)))); };
    const std::string p = prefix();
    if (symbol_) {
        store.SETDEFAULT("SYMALIGN_SYM", Value(symbol_->_XCOZ));
        store.SETDEFAULT("SYMALIGN_TYPEOZ", Value(symbol_->_XCTYPEOZ));
        store.SETDEFAULT("SYMALIGN_" + symbol_->_XCOZ + "_3DHEIGHT", length("SLEHEIGHT"));
        store.SETDEFAULT(p + "_ROT", Value(common::trimSpaces(fieldText("SLEROT"))));
        store.SETDEFAULT(p + "_2DOFFSETX", length("SLEOFFSET2DX"));
        store.SETDEFAULT(p + "_2DOFFSETY", length("SLEOFFSET2DY"));
    }
    // These choices do not depend on a symbol and are therefore stored without one as well.
    store.SETDEFAULT("SYMALIGN_CYCLE", Value(app::OXCDLOGIC2STR(checked("CBCYCLE"))));
    store.SETDEFAULT(door_ ? "SYMALIGN_3DOFFSETY_DOOR" : "SYMALIGN_3DOFFSETY", length("SLEOFFSET3DY"));
    // In the door mode the flip belongs to a symbol; without one there is no key to take it.
    const std::string flip = app::OXCDLOGIC2STR(checked("CBFLIP"));
    if (!door_)
        store.SETDEFAULT("SYMALIGN_FLIP", Value(flip));
    else if (symbol_)
        store.SETDEFAULT(p + "_FLIP", Value(flip));
}

// CAD() has to run first, since its outcome decides the status. A failure replaces status and
// results with a cancel and an empty list. After a successful insert "CBCYCLE" selects "JOB" or
// "TERMINATE"; after a successful preview the status stays as it is. The inputs are stored and the
// dialog ends in all three cases.
void SYMALIGN2POINTDIALOG::answer(bool preview) {
    // No layer, or insertion data that came out empty: nothing to hand over.
    if (!CAD(preview)) {
        setStatusToSend("CANCEL");
        setResultsToSend({});
    } else if (!preview) {
        setStatusToSend(checked("CBCYCLE") ? "JOB" : "TERMINATE");
    }
    SAVESETTINGS();
    ENDDIALOG(0);
}

void SYMALIGN2POINTDIALOG::MODECONTROLS() {
    // Has to be called again whenever symbol_ changes between null and set, because both buttons
    // hand over the symbol's data.
    for (const char* name : {"PBPREVIEW", "PBINSERT"}) control(name)->setEnabled(symbol_ != nullptr);
}

void SYMALIGN2POINTDIALOG::PBPREVIEW() { answer(true); }

void SYMALIGN2POINTDIALOG::PBINSERT() { answer(false); }

// Stores everything first, as the inputs end with this dialog. On a recall with at least three
// parameters the constructor puts the third one into the height field.
void SYMALIGN2POINTDIALOG::PBHEIGHT() {
    SAVESETTINGS();
    setStatusToSend("JOB");
    setResultsToSend({"PICK_HEIGHT"});
    ENDDIALOG(0);
}

// Keeps the cycle choice alone; the other inputs are not stored on this path.
void SYMALIGN2POINTDIALOG::CLEANUP() {
    symbolSettings().SETDEFAULT("SYMALIGN_CYCLE", Value(app::OXCDLOGIC2STR(checked("CBCYCLE"))));
}

// The dialogs can be created by name through the dispatch table only after this has run. The
// factories ignore their argument and create each dialog without an owner and with the
// called-by-CAD flag set.
void installSymbolPositionDialogs() {
    cadlink::registerDialogClass("OXSYMPATHDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<OXSYMPATHDIALOG>(nullptr, true);
    });
    cadlink::registerDialogClass("SYMALIGN2POINTDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<SYMALIGN2POINTDIALOG>(nullptr, true);
    });
    cadlink::registerDialogClass(
        "OXSYMPOSDIALOG", [](const std::optional<Value>&) { return std::make_unique<OXSYMPOSDIALOG>(nullptr, true); });
}

}  // namespace tamo::symbols
