/*
 * Runs the dialogs for auxiliary lines, ceiling grid, height editing and symbol swap. Each
 * constructor fills its controls from stored defaults and received parameters, MODECONTROLS adapts
 * the controls to the current choice, and PBOK stores the values and sets results and status
 * before it ends the dialog. Lengths are stored in one form and shown in the edition's units, so
 * they pass through auxShown on the way in and auxStored on the way out. In the first two dialogs
 * PBHEIGHT saves everything and ends, and a reopened dialog receives the height as its first
 * parameter.
 */
#include "symbols/dialogs/auxdialogs.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "symbols/oxheightdialog.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

// Counterpart of auxStored: text from the stored defaults has to pass through here before display,
// and text from a field through auxStored before it is stored or sent.
std::string auxShown(const std::string& stored) {
    return app::usUnits().STR2IMP(stored, std::nullopt, std::nullopt, true);
}
std::string auxShownPlain(const std::string& stored) { return app::usUnits().STR2IMP(stored); }
std::string auxStored(const std::string& shown) { return app::usUnits().STR2DEC(common::trimSpaces(shown)); }
// The cast cuts decimals off, so a stored "2.9" counts as 2.
int auxNumber(const std::string& key, const char* def) { return static_cast<int>(num::val(defaultText(key, def))); }
void auxStore(const std::string& key, const std::string& value) { symbolSettings().SETDEFAULT(key, Value(value)); }

const app::OYSETUP* auxEdition() { return app::appObject(); }

}  // namespace

// ---- shared

OXAUXDIALOG::OXAUXDIALOG(QWidget* owner, const std::string& resourceName, bool calledByCad)
    : _OXBASEDIALOG(owner, resourceName, calledByCad) {
    // Lengths and heights are shown in the edition's units; so are the
    // labels, buttons and choices that name them.
    for (const auto& c : controls()) {
        // Only kinds whose caption can name a unit are converted. Edit fields are left alone, as
        // the derived constructors fill them through the unit helpers.
        const gui::Kind k = c->kind();
        if (k == gui::Kind::FixedText || k == gui::Kind::PushButton || k == gui::Kind::DefPushButton ||
            k == gui::Kind::RadioButton)
            c->setCaption(app::usUnits().UNITCAPTION(c->caption()));
    }
}

OXAUXDIALOG::~OXAUXDIALOG() = default;

// On failure _XSIRC becomes -1 and the calling constructor must return at once: its fields are
// then unfilled and its buttons have no handlers.
bool OXAUXDIALOG::needSettings() {
    // No open drawing acts as a drawing without its settings record.
    objects::OXIDOCMANAGER* dm = objects::docManager();
    settings_ = dm && dm->_XODOC ? dm->_XODOC->GETSETTINGSOBJECT(true, window()) : nullptr;
    if (settings_) return true;
    _XSIRC = -1;
    return false;
}

// Counts from 1, as the parameters are numbered; 0 or a number past the end gives an empty string.
std::string OXAUXDIALOG::PAR(std::size_t n) const {
    const auto& p = receivedParameters();
    return n >= 1 && n <= p.size() ? p[n - 1] : std::string();
}

std::string OXAUXDIALOG::fieldText(const std::string& name) const { return get<gui::Edit>(name).text(); }

bool OXAUXDIALOG::checked(const std::string& name) const { return get<gui::Button>(name).isChecked(); }

void OXAUXDIALOG::setChecked(const std::string& name, bool on) { get<gui::Button>(name).setChecked(on); }

// Opens the height dialog with the field's present text and writes the chosen height back. The
// field stays as it was, and the result is false, when that dialog could not be set up or ended
// with a code other than 0.
bool OXAUXDIALOG::heightsInto(const std::string& field) {
    auto& edit = get<gui::Edit>(field);
    OXHEIGHTDIALOG heights(window(), false, edit.text());
    if (heights._XSIRC == -1) return false;
    heights.SHOW();
    if (heights.endCode() != 0) return false;
    edit.setText(heights._XCHEIGHT);
    return true;
}

// Always returns false, so a check can show its message, put the focus on the field and fail in
// one statement. `untranslated` is set by a caller whose text has already been through _T.
bool OXAUXDIALOG::refuse(const std::string& field, const std::string& message, bool untranslated) {
    ERRMSG(message, untranslated);
    get<gui::Edit>(field).setFocus();
    return false;
}

// ---- auxiliary lines

const std::vector<std::string>& OXHLDIALOG::ratioButtons() {
    // The order carries meaning: position plus one is the ratio number that is stored and sent, so
    // RBAF1 is 1 and RBAF7 is 7.
    static const std::vector<std::string> names{"RBAF1", "RBAF2", "RBAF3", "RBAF4", "RBAF5", "RBAF6", "RBAF7"};
    return names;
}

OXHLDIALOG::OXHLDIALOG(QWidget* owner, bool calledByCad) : OXAUXDIALOG(owner, "oxHLWIN", calledByCad) {
    setClassName("OXHLDIALOG");
    adopt<common::OXICON>("OXICON1");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    if (!needSettings()) return;

    const int mode = auxNumber("OXHL_MODE", "1");
    // Mode 1 selects RBFREI, 4 RBPARALLEL, 5 RBAUFTEIL; any other number, 6 included, falls to
    // RBRASTER.
    setChecked(mode == 1 ? "RBFREI" : mode == 4 ? "RBPARALLEL" : mode == 5 ? "RBAUFTEIL" : "RBRASTER", true);
    const int ratio = auxNumber("OXHL_AFMODE", "5");
    // The range check also guards the index into ratioButtons. An out-of-range number leaves the
    // group without a choice.
    if (ratio >= 1 && ratio <= 7)
        setChecked(ratioButtons()[ratio - 1], true);
    else
        radioGroup("RBGAUFTEIL")->uncheckAll();

    const app::OYSETUP* edition = auxEdition();
    get<gui::Edit>("SLEDIST").setText(auxShown(defaultText("OXHL_DIST", "1.0")));
    get<gui::Edit>("SLERASTER")
        .setText(auxShown(defaultText("OXHL_RASTER", edition && edition->_XLUS ? "1" : "0.625")));
    // A count has no unit, so it is shown as stored.
    get<gui::Edit>("SLEANZAHL").setText(defaultText("OXHL_ANZAHL", "1"));

    // A reopening after the height pick brings the height and stores it at
    // once; without it the stored height stays.
    auto& height = get<gui::Edit>("SLEHEIGHT");
    if (receivedStatus() != app::kStatusCallInitial && !receivedParameters().empty()) {
        // The parameter arrives in stored form, is converted for display and then back again for
        // the default.
        height.setText(auxShownPlain(PAR(1)));
        auxStore("OXHL_HEIGHT", auxStored(height.text()));
    } else {
        height.setText(auxShown(defaultText("OXHL_HEIGHT", "0.0")));
    }

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBHEIGHT", gui::Event::Clicked, [this] { PBHEIGHT(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { heightsInto("SLEHEIGHT"); });
    // Comes last because it reads the radio buttons and may overwrite the distance and count
    // filled in above.
    MODECONTROLS();
}

void OXHLDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    // The base class goes first and the click may end the dialog there, which is why isEnded is
    // asked only afterwards.
    OXAUXDIALOG::controlEvent(c, ev);
    if (ev == gui::Event::Clicked && !isEnded() && _XSIRC != -1 && dynamic_cast<gui::Button*>(&c)) MODECONTROLS();
}

void OXHLDIALOG::showSlide(const std::string& name) {
    // Without an application object the slide is looked for in the current folder.
    const app::OYSETUP* setup = app::appObject();
    slide_ = (setup ? setup->CRES() : std::string(".")) + "/" + name;
    auto& icon = get<common::OXICON>("OXICON1");
    icon.SETIMAGE(slide_);
    icon.DISPLAYIMAGE();
}

// Sets up the fields for one of three layouts: distance for free and parallel lines, count and
// ratio for dividing, raster for the rest. It also changes values, and CHECKINPUT tests disabled
// fields too, so whatever it writes has to lie within the ranges checked there.
void OXHLDIALOG::MODECONTROLS() {
    const bool dividing = checked("RBAUFTEIL");
    control("RBGAUFTEIL")->setEnabled(dividing);
    for (const auto& b : ratioButtons()) control(b)->setEnabled(dividing);
    auto enable = [this](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names) control(n)->setEnabled(on);
    };
    auto& dist = get<gui::Edit>("SLEDIST");
    if (checked("RBFREI") || checked("RBPARALLEL")) {
        enable({"FTDIST", "SLEDIST"}, true);
        enable({"FTANZAHL", "SLEANZAHL", "FTRASTER", "SLERASTER"}, false);
        showSlide("CONLINES3.SLD");
        // Free lines put 0 into the distance and lose what was typed. Going on to parallel finds
        // that 0 and replaces it with 1.0, while any other distance is kept.
        if (checked("RBFREI"))
            dist.setText("0");
        else if (num::val(common::trimSpaces(dist.text())) == 0)
            dist.setText("1.0");
    } else if (dividing) {
        enable({"FTDIST", "SLEDIST", "FTRASTER", "SLERASTER"}, false);
        enable({"FTANZAHL", "SLEANZAHL"}, true);
        const std::string ratio = ratioSent();
        // ratioSent answers "7" even when no ratio is chosen, so the group is asked first;
        // otherwise a slide would appear for a choice nobody made.
        if (radioGroup("RBGAUFTEIL")->checked()) showSlide("CONLINES5" + ratio + ".SLD");
        // Ratios 5 to 7 have a fixed count of 1. This must follow the enable call above, which
        // would otherwise open the count field again.
        if (ratio == "5" || ratio == "6" || ratio == "7") {
            get<gui::Edit>("SLEANZAHL").setText("1");
            control("SLEANZAHL")->disable();
        }
    } else {
        enable({"FTDIST", "SLEDIST", "FTANZAHL", "SLEANZAHL"}, false);
        enable({"FTRASTER", "SLERASTER"}, true);
        showSlide("CONLINES6.SLD");
    }
}

// Free and parallel lines both go out as "4". SAVESETTINGS stores "1" for free lines instead, so
// that the next opening can tell the two apart.
std::string OXHLDIALOG::modeSent() const {
    if (checked("RBAUFTEIL")) return "5";
    if (checked("RBRASTER")) return "6";
    return "4";
}

// The loop stops one short of the last button: "7" is the answer for RBAF7 and also when nothing
// is checked.
std::string OXHLDIALOG::ratioSent() const {
    for (std::size_t i = 0; i + 1 < ratioButtons().size(); ++i)
        if (checked(ratioButtons()[i])) return std::to_string(i + 1);
    return "7";
}

bool OXHLDIALOG::CHECKINPUT() {
    // Every field counts, whatever the mode and whether it can be edited.
    if (!app::CHECK_REAL_INPUT(fieldText("SLEDIST"), 0, 999.999, false, true))
        return refuse("SLEDIST", "Ungültiger Wert für Abstand (0 - 999.999).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLERASTER"), 0.001, 99.999, false, true))
        return refuse("SLERASTER", "Ungültiger Wert für Raster (0.001 - 99.999).");
    if (!app::CHECK_INTEGER_INPUT(fieldText("SLEANZAHL"), 1, 9999, false))
        return refuse("SLEANZAHL", "Ungültiger Wert für Anzahl (1 - 9999).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLEHEIGHT"), -99.999, 99.999, true, true))
        return refuse("SLEHEIGHT", "Ungültiger Wert für Höhe (-99.999 - 99.999).");
    return true;
}

// Stores all fields as defaults and, if `results` is true, also sends them. Call it after
// CHECKINPUT, since it converts the texts without testing them.
void OXHLDIALOG::SAVESETTINGS(bool results) {
    const std::string mode = modeSent();
    const std::string ratio = ratioSent();
    const std::string dist = auxStored(fieldText("SLEDIST"));
    const std::string count = common::trimSpaces(fieldText("SLEANZAHL"));
    const std::string raster = auxStored(fieldText("SLERASTER"));
    const std::string height = auxStored(fieldText("SLEHEIGHT"));
    auxStore("OXHL_MODE", checked("RBFREI") ? "1" : mode);
    auxStore("OXHL_AFMODE", ratio);
    auxStore("OXHL_DIST", dist);
    auxStore("OXHL_RASTER", raster);
    auxStore("OXHL_ANZAHL", count);
    auxStore("OXHL_HEIGHT", height);
    // The receiver gets these by position, so their order is fixed: mode, ratio, distance, count,
    // raster, height.
    if (results) setResultsToSend({mode, ratio, dist, count, raster, height});
}

void OXHLDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    SAVESETTINGS(true);
    setStatusToSend("TERMINATE");
    ENDDIALOG(0);
}

// Leaves the dialog so that a height can be picked. The other fields survive only through the
// stored defaults, from which the next opening fills them, so even here the input must pass the
// check first.
void OXHLDIALOG::PBHEIGHT() {
    if (!CHECKINPUT()) return;
    SAVESETTINGS(false);
    setStatusToSend("JOB");
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---- ceiling grid

const std::vector<std::string>& OXDRDIALOG::cursorButtons() {
    // Position plus one is the cursor number, so RBP5 is 5, the default.
    static const std::vector<std::string> names{"RBP1", "RBP2", "RBP3", "RBP4", "RBP5", "RBP6", "RBP7", "RBP8", "RBP9"};
    return names;
}

OXDRDIALOG::OXDRDIALOG(QWidget* owner, bool calledByCad) : OXAUXDIALOG(owner, "oxDRWIN", calledByCad) {
    setClassName("OXDRDIALOG");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    if (!needSettings()) return;

    // Plate sizes at first use follow the edition.
    const app::OYSETUP* edition = auxEdition();
    const bool uk = edition && edition->_XLUK;
    const bool us = edition && edition->_XLUS;
    for (const auto& [key, field] : {std::pair{"OXDR_LENGTH", "SLELENGTH"}, std::pair{"OXDR_WIDTH", "SLEWIDTH"}}) {
        if (uk && us)
            get<gui::Edit>(field).setText(auxShown(defaultText(key, "1.0")));
        else
            get<gui::Edit>(field).setText(defaultText(key, uk ? "0.60" : "0.625"));
    }
    auto& height = get<gui::Edit>("SLEHEIGHT");
    // A picked height replaces the stored one at once; on a first call, or without parameters, the
    // stored height is shown.
    if (receivedStatus() != app::kStatusCallInitial && !receivedParameters().empty()) {
        height.setText(auxShownPlain(PAR(1)));
        auxStore("OXDR_HEIGHT", auxStored(height.text()));
    } else {
        height.setText(auxShown(defaultText("OXDR_HEIGHT", "0.0")));
    }
    get<gui::Edit>("SLEOFFSET").setText(auxShown(defaultText("OXDR_OFFSET", "0.0")));
    setChecked("CBBLOCK", app::OXCDSTR2LOGIC(defaultText("OXDR_BLOCK", "0")));
    setChecked("CBMIDLINES", app::OXCDSTR2LOGIC(defaultText("OXDR_MIDLINES", "1")));
    setChecked("CBGRIDLINES", app::OXCDSTR2LOGIC(defaultText("OXDR_GRIDLINES", "1")));
    setChecked("CBGRIDLINESASCLINES", app::OXCDSTR2LOGIC(defaultText("OXDR_GRIDLINESASCLINES", "0")));
    const int cursor = auxNumber("OXDR_CURSORPOS", "5");
    // A stored 0 means no position was chosen; it falls outside the range and leaves the group
    // unchecked again.
    if (cursor >= 1 && cursor <= 9)
        setChecked(cursorButtons()[cursor - 1], true);
    else
        radioGroup("RADIOBUTTONGROUP1")->uncheckAll();

    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBHEIGHT", gui::Event::Clicked, [this] { PBHEIGHT(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { heightsInto("SLEHEIGHT"); });
    MODECONTROLS();
}

void OXDRDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXAUXDIALOG::controlEvent(c, ev);
    // Only the check boxes, whose names begin with CB, affect which controls are available.
    if (ev == gui::Event::Clicked && !isEnded() && c.name().rfind("CB", 0) == 0) MODECONTROLS();
}

void OXDRDIALOG::MODECONTROLS() {
    const bool grid = checked("CBGRIDLINES");
    for (const char* name : {"CBGRIDLINESASCLINES", "CBBLOCK"}) {
        control(name)->setEnabled(grid);
        // Without grid lines the two dependent options are cleared as well as disabled, so both
        // are stored and sent as off. Checking the grid again enables them but does not bring
        // their marks back.
        if (!grid) setChecked(name, false);
    }
    control("CBMIDLINES")->enable();
}

// 0 stands for no position chosen; SAVESETTINGS stores and sends it like any other number.
int OXDRDIALOG::cursorPosition() const {
    for (std::size_t i = 0; i < cursorButtons().size(); ++i)
        if (checked(cursorButtons()[i])) return static_cast<int>(i) + 1;
    return 0;
}

// Stops at the first bad field, so one message is shown and the focus goes to the field it names.
bool OXDRDIALOG::CHECKINPUT() {
    if (!app::CHECK_REAL_INPUT(fieldText("SLELENGTH"), 0.001, 99.999, false, true))
        return refuse("SLELENGTH", "Ungültiger Wert für Länge (0.001 - 99.999).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLEWIDTH"), 0.001, 99.999, false, true))
        return refuse("SLEWIDTH", "Ungültiger Wert für Breite (0.001 - 99.999).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLEHEIGHT"), -99.999, 99.999, true, true))
        return refuse("SLEHEIGHT", "Ungültiger Wert für Höhe (-99.999 - 99.999).");
    if (!app::CHECK_REAL_INPUT(fieldText("SLEOFFSET"), -99.999, 99.999, true, true))
        return refuse("SLEOFFSET", "Ungültiger Wert für Wandabstand (-99.999 - 99.999).");
    return true;
}

void OXDRDIALOG::SAVESETTINGS(bool results) {
    const int cursor = cursorPosition();
    const std::string length = auxStored(fieldText("SLELENGTH"));
    const std::string width = auxStored(fieldText("SLEWIDTH"));
    const std::string height = auxStored(fieldText("SLEHEIGHT"));
    const std::string offset = auxStored(fieldText("SLEOFFSET"));
    const std::string block = app::OXCDLOGIC2STR(checked("CBBLOCK"));
    const std::string mid = app::OXCDLOGIC2STR(checked("CBMIDLINES"));
    const std::string grid = app::OXCDLOGIC2STR(checked("CBGRIDLINES"));
    const std::string asLines = app::OXCDLOGIC2STR(checked("CBGRIDLINESASCLINES"));
    // Nine values by position: length, width, height, block, middle lines, offset, grid, grid as
    // lines, cursor. This order differs from that of the stores below, so a new value needs its
    // place chosen in both.
    if (results) setResultsToSend({length, width, height, block, mid, offset, grid, asLines, std::to_string(cursor)});
    auxStore("OXDR_LENGTH", length);
    auxStore("OXDR_WIDTH", width);
    auxStore("OXDR_HEIGHT", height);
    auxStore("OXDR_OFFSET", offset);
    auxStore("OXDR_BLOCK", block);
    auxStore("OXDR_MIDLINES", mid);
    auxStore("OXDR_GRIDLINES", grid);
    auxStore("OXDR_GRIDLINESASCLINES", asLines);
    symbolSettings().SETDEFAULT("OXDR_CURSORPOS", Value(cursor));
}

void OXDRDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    SAVESETTINGS(true);
    setStatusToSend("TERMINATE");
    ENDDIALOG(0);
}

void OXDRDIALOG::PBHEIGHT() {
    if (!CHECKINPUT()) return;
    // Passing false stores the fields without sending them; the empty results set below go out
    // with "JOB".
    SAVESETTINGS(false);
    setStatusToSend("JOB");
    setResultsToSend({});
    ENDDIALOG(0);
}

// ---- height editing

OXEDITHEIGHTDIALOG::OXEDITHEIGHTDIALOG(QWidget* owner, bool calledByCad)
    : OXAUXDIALOG(owner, "oxEditHeightWIN", calledByCad) {
    setClassName("OXEDITHEIGHTDIALOG");
    // The absolute height comes from the first parameter, not from a default; only the relative
    // value and the mode are remembered between calls.
    get<gui::Edit>("SLEABS").setText(auxShown(PAR(1)));
    get<gui::Edit>("SLEREL").setText(auxShown(defaultText("EDIT_HEIGHT_RELVAL", "0.0")));
    // Any stored number other than 0 selects the relative mode.
    setChecked(auxNumber("EDIT_HEIGHT_RELMODE", "0") != 0 ? "RBREL" : "RBABS", true);
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { heightsInto("SLEABS"); });
    MODECONTROLS();
}

void OXEDITHEIGHTDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    OXAUXDIALOG::controlEvent(c, ev);
    // Only the radio buttons switch between the two modes.
    if (ev == gui::Event::Clicked && !isEnded() && c.name().rfind("RB", 0) == 0) MODECONTROLS();
}

void OXEDITHEIGHTDIALOG::MODECONTROLS() {
    // Just one of the two fields is open at a time. PBLEVEL goes with the absolute one, because it
    // writes its height into SLEABS.
    const bool rel = relative();
    control("SLEABS")->setEnabled(!rel);
    control("PBLEVEL")->setEnabled(!rel);
    control("SLEREL")->setEnabled(rel);
}

bool OXEDITHEIGHTDIALOG::CHECKINPUT() {
    // Tests only the field of the chosen mode; the message goes out already translated, with the
    // range appended.
    const char* field = relative() ? "SLEREL" : "SLEABS";
    if (!app::CHECK_REAL_INPUT(fieldText(field), -999.999, 999.999, false, true))
        return refuse(field, app::_T("Ungültiger Wert für Höhe", "DIALOG_ERROR_PROMPT") + " (-999.999 - 999.999).",
                      true);
    // Removes the message that an earlier refusal left on the error line.
    CLEARERRMSG();
    return true;
}

void OXEDITHEIGHTDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    const bool rel = relative();
    auxStore("EDIT_HEIGHT_RELVAL", auxStored(fieldText("SLEREL")));
    symbolSettings().SETDEFAULT("EDIT_HEIGHT_RELMODE", Value(rel ? 1 : 0));
    // A relative height of 0.5 is sent as "0.5" and "R", an absolute one with "A", so the receiver
    // must read the letter before it uses the number.
    setResultsToSend({auxStored(fieldText(rel ? "SLEREL" : "SLEABS")), rel ? "R" : "A"});
    setStatusToSend("JOB");
    ENDDIALOG(0);
}

// ---- symbol swap options

SYMSWAPDIALOG::SYMSWAPDIALOG(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "SymSwapWIN", calledByCad) {
    setClassName("SYMSWAPDIALOG");
    // Both options are on until a 0 has been stored for them.
    get<gui::Button>("CBROTATE").setChecked(auxNumber("SYMSWAP_ROTATE", "1") != 0);
    get<gui::Button>("CBDELETE").setChecked(auxNumber("SYMSWAP_DELETE", "1") != 0);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void SYMSWAPDIALOG::PBOK() {
    const bool rotate = get<gui::Button>("CBROTATE").isChecked();
    const bool del = get<gui::Button>("CBDELETE").isChecked();
    // The defaults hold the numbers 1 and 0, which auxNumber reads back, while the results carry
    // the text form from OXCDLOGIC2STR.
    symbolSettings().SETDEFAULT("SYMSWAP_ROTATE", Value(rotate ? 1 : 0));
    symbolSettings().SETDEFAULT("SYMSWAP_DELETE", Value(del ? 1 : 0));
    setResultsToSend({app::OXCDLOGIC2STR(rotate), app::OXCDLOGIC2STR(del)});
    setStatusToSend("JOB");
    ENDDIALOG(0);
}

// Registers a factory under each class name. Every call of a factory builds a new dialog without
// an owner, marked as called by the CAD; the argument passed to the factory is ignored.
void installAuxiliaryDialogs() {
    cadlink::registerDialogClass(
        "OXHLDIALOG", [](const std::optional<Value>&) { return std::make_unique<OXHLDIALOG>(nullptr, true); });
    cadlink::registerDialogClass(
        "OXDRDIALOG", [](const std::optional<Value>&) { return std::make_unique<OXDRDIALOG>(nullptr, true); });
    cadlink::registerDialogClass("OXEDITHEIGHTDIALOG", [](const std::optional<Value>&) {
        return std::make_unique<OXEDITHEIGHTDIALOG>(nullptr, true);
    });
}

}  // namespace tamo::symbols
