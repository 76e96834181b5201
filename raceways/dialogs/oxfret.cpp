/*
 * Edits the size, dimension text and symbol of an opening, either for a new one or for a single
 * existing object. The constructor checks what it needs step by step and sets _XSIRC to -1 at the
 * first thing missing, before any field is filled. After that symbol_ governs the dialog: it feeds
 * the icon and description and decides whether OK is enabled. Lengths are shown in the edition's
 * units and converted back to decimal text before they are expanded, stored or sent. PBOK then
 * either sends the data of a new symbol or writes the object's properties back to the drawing.
 */
#include "raceways/dialogs/oxfret.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"
#include "app/values/usunits.h"

#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/symlinks.h"

namespace tamo::raceways {

namespace {

using objects::OXI;

constexpr const char* kFretZ = "FRETCREATE_Z";
constexpr const char* kFretMacro = "FRETCREATE_MACRO";
constexpr const char* kFretSym = "FRETCREATE_SYM";
constexpr const char* kFretType = "FRETCREATE_SYM_TYPEOZ";

// A value with n decimals as the dimension text writes it.
std::string openingDecimals(double value, int decimals) {
    return common::trimSpaces(num::str(common::OYROUND(value, decimals), 10, decimals));
}

void replaceAllIn(std::string& text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, since an empty one is found at every
    // position and the loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// With x "0.5", y "0.25" and z "0.1" the macro "($X0)x($Y0)x($Z0)" becomes "0.500x0.250x0.100",
// while "($X2)" gives "0.50" and "($X1)" gives "0.5". Placeholders are matched exactly, so "($x0)"
// or an unknown suffix stays in the text.
std::string expandOpeningMacro(const std::string& macro, const std::string& x, const std::string& y,
                               const std::string& z) {
    std::string text = common::trimSpaces(macro);
    const double values[3] = {num::val(x), num::val(y), num::val(z)};
    const char* letters[3] = {"X", "Y", "Z"};
    // Suffix 0 means three decimals, 2 two and 1 one, in this order.
    for (const auto& [suffix, decimals] : {std::pair{"0", 3}, std::pair{"2", 2}, std::pair{"1", 1}})
        for (int i = 0; i < 3; ++i)
            replaceAllIn(text, std::string("($") + letters[i] + suffix + ")", openingDecimals(values[i], decimals));
    return text;
}

// ---------------------------------------------------------------- dialog

OXFRETWIN::OXFRETWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXFRETWIN", calledByCad) {}

OXFRETDIALOG::OXFRETDIALOG(QWidget* owner, bool calledByCad, bool createMode)
    : OXFRETWIN(owner, calledByCad), createMode_(createMode) {
    setClassName("OXFRETDIALOG");
    adopt<common::OXICON>("OXICON1");
    setErrorLine(control("ERRMSG"));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
    on("PBLEVEL", gui::Event::Clicked, [this] { PBLEVEL(); });
    on("PBTESTMACRO", gui::Event::Clicked, [this] { PBTESTMACRO(); });

    // A short parameter list leaves nothing to show: not shown, no answer.
    if (receivedParameters().size() < (createMode_ ? 3u : 2u)) {
        // Creating reads par[0] to par[2] further down, the last one being the height; editing
        // reads only the first two.
        _XSIRC = -1;
        return;
    }
    if (!createMode_) {
        objects_ = std::make_unique<objects::OXIDATAIPC>();
        objects_->GETDATA();
        // Editing works on exactly one object; none or several end the dialog before it is shown.
        if (objects_->IHOWMANY() != 1) {
            _XSIRC = -1;
            return;
        }
        object_ = objects_->GETOBJECTBYINDEX(1);
    }
    library_ = symbols::documentLibrary();
    if (!library_) {
        _XSIRC = -1;
        return;
    }
    objects::OXIDOCMANAGER* docs = objects::docManager();
    // The settings convert drawing units to metric, so they must be there before the first call of
    // metres().
    settings_ = docs && docs->_XODOC ? docs->_XODOC->GETSETTINGSOBJECT(true, window()) : nullptr;
    if (!settings_) {
        _XSIRC = -1;
        return;
    }

    // The lengths are shown in the edition's units; so are their labels.
    for (const char* label : {"FIXEDTEXT1", "FIXEDTEXT2", "FIXEDTEXT3", "FIXEDTEXT4"})
        control(label)->setCaption(app::usUnits().UNITCAPTION(control(label)->caption()));
    const auto& par = receivedParameters();
    // Two conversions in a row: metres() turns drawing units into metric text with three decimals,
    // and shown() turns that into the edition's notation.
    get<gui::Edit>("SLEX").setText(shown(metres(par[0])));
    get<gui::Edit>("SLEY").setText(shown(metres(par[1])));
    std::string symbolOz, typeOz;
    if (createMode_) {
        // No metres() here: storeDefaults() keeps the converted length, not drawing units.
        get<gui::Edit>("SLEZ").setText(shown(symbols::defaultText(kFretZ, "0.1")));
        get<gui::Edit>("SLEMACRO").setText(symbols::defaultText(kFretMacro, "($X0)x($Y0)x($Z0)"));
        get<gui::Edit>("SLEHEIGHT").setText(shown(metres(par[2])));
        symbolOz = symbols::defaultText(kFretSym, "");
    } else {
        get<gui::Edit>("SLEZ").setText(
            shown(openingDecimals(num::val(object_->GETPROPVALUE(OXI::KPROPDIMENSIONZ)), 3)));
        get<gui::Edit>("SLEMACRO").setText(object_->GETPROPVALUE(OXI::KPROPDIMENSIONMACRO));
        common::OXGPOINT3D at;
        // An existing object has its height in the Z part of its coordinate, which is in drawing
        // units and is converted like the received lengths.
        at.FROMSTRING(object_->GETPROPVALUE(OXI::KPROPCADCOORD3D));
        get<gui::Edit>("SLEHEIGHT")
            .setText(shown(common::trimSpaces(num::str(settings_->SYSTEMTOMETRIC(at.Z()), 10, 3))));
        // Height and symbol are not among the properties that PBOK writes to an existing object,
        // so their controls are locked.
        get<gui::Edit>("SLEHEIGHT").disable();
        get<gui::Button>("PBLEVEL").disable();
        get<gui::Button>("PBSYM").disable();
        symbolOz = object_->GETPROPVALUE(OXI::KPROPSYMOZ);
    }
    CLEARERRMSG();

    const std::string wanted = common::trimSpaces(symbolOz);
    symbol_ = !wanted.empty() && library_->_XOSYMS ? library_->_XOSYMS->GETSYM(wanted) : nullptr;
    if (symbol_) {
        // The type is set first because SETTYPEATTTRIBS receives only the library and has to find
        // the type on the symbol.
        symbol_->_XCTYPEOZ = createMode_ ? symbols::defaultText(kFretType, "0") : object_->GETPROPVALUE(OXI::KPROPTYPE);
        symbol_->SETTYPEATTTRIBS(library_);
    }
    DISPLAYSYM();
    MODECONTROLS();
}

OXFRETDIALOG::~OXFRETDIALOG() = default;

std::string OXFRETDIALOG::field(const char* name) const { return get<gui::Edit>(name).text(); }

// A blank field is returned unchanged and does not go through the conversion, so an optional
// length left empty stays empty in the results.
std::string OXFRETDIALOG::length(const char* name) const {
    const std::string text = field(name);
    return common::trimSpaces(text).empty() ? text : app::usUnits().STR2DEC(text);
}

std::string OXFRETDIALOG::shown(const std::string& stored) {
    return app::usUnits().STR2IMP(stored, std::nullopt, std::nullopt, true);
}

// The 0 for missing settings is only a guard, as the constructor returns before its first call in
// that case.
std::string OXFRETDIALOG::metres(const std::string& drawingUnits) const {
    const double value = settings_ ? settings_->SYSTEMTOMETRIC(num::val(drawingUnits)) : 0.0;
    return common::trimSpaces(num::str(value, 10, 3));
}

void OXFRETDIALOG::DISPLAYSYM() {
    auto* icon = dynamic_cast<common::OXICON*>(control("OXICON1"));
    auto& descr = get<gui::Edit>("SLEDESCR");
    if (!symbol_) {
        descr.setText("");
        if (icon) icon->BLANK();
        return;
    }
    // The icon control is optional here; without it the description is still updated.
    if (icon) {
        icon->SETIMAGE(symbol_->CSLDFILE());
        icon->DISPLAYIMAGE();
    }
    std::string text = symbol_->_XCDESCR;
    if (!symbol_->_XC5001.empty()) text += " | " + symbol_->_XC5001;
    descr.setText(text);
}

// Has to run after each change of symbol_, because nothing else updates the button.
void OXFRETDIALOG::MODECONTROLS() { get<gui::Button>("PBOK").setEnabled(symbol_ != nullptr); }

bool OXFRETDIALOG::CHECKINPUT() {
    struct Rule {
        const char* field;
        double minimum, maximum;
        bool empty;
        const char* message;
    };
    // The flag after the limits allows an empty field: Z and height may be left blank, X and Y may
    // not.
    static const Rule rules[] = {
        {"SLEX", 0.005, 99.999, false, "Ungültiger Wert (0.005 - 99.999)."},
        {"SLEY", 0.005, 99.999, false, "Ungültiger Wert (0.005 - 99.999)."},
        {"SLEZ", 0.0, 99.999, true, "Ungültiger Wert (0 - 99.999)."},
        {"SLEHEIGHT", -99.999, 99.999, true, "Ungültiger Wert für Höhe (-99.999 - 99.999)."},
    };
    for (const Rule& r : rules) {
        // The US edition takes feet-inch text.
        if (app::CHECK_REAL_INPUT(field(r.field), r.minimum, r.maximum, r.empty, true)) continue;
        ERRMSG(r.message);
        control(r.field)->setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

// The lengths pass through length() first, so feet-inch input reaches the macro as decimal text
// that num::val can read.
std::string OXFRETDIALOG::EXPANDMACRO() const {
    return expandOpeningMacro(field("SLEMACRO"), length("SLEX"), length("SLEY"), length("SLEZ"));
}

// Must succeed before SAVE2RESULTS is called, which is given insLayer_ and insColour_.
bool OXFRETDIALOG::GETLAYER() {
    if (!library_ || !symbol_) return false;
    return library_->symbolInsertLayer(symbol_->_XCOZ, window(), insLayer_, insColour_);
}

// Z is stored converted, the form the constructor expects when it passes the value to shown().
// Without a symbol the type is "0", the same fallback as on reading.
void OXFRETDIALOG::storeDefaults() {
    auto& store = symbols::symbolSettings();
    store.SETDEFAULT(kFretZ, Value(length("SLEZ")));
    store.SETDEFAULT(kFretMacro, Value(field("SLEMACRO")));
    store.SETDEFAULT(kFretSym, Value(symbol_ ? symbol_->_XCOZ : std::string()));
    store.SETDEFAULT(kFretType, Value(symbol_ ? symbol_->_XCTYPEOZ : std::string("0")));
}

void OXFRETDIALOG::PBOK() {
    if (!symbol_ || !CHECKINPUT()) return;
    // The layer matters only for a new symbol. If none is obtained, the dialog stays open and
    // nothing is stored.
    if (createMode_ && !GETLAYER()) return;
    const std::string dimension = EXPANDMACRO();
    // The order is fixed for the receiver: X, Y, Z, height, the macro as typed, its expanded text
    // and the BUILDVISSTRING() text. When creating, SAVE2RESULTS gets the same list to add the
    // symbol's data behind these seven.
    std::vector<std::string> results{length("SLEX"),    length("SLEY"), length("SLEZ"),  length("SLEHEIGHT"),
                                     field("SLEMACRO"), dimension,      BUILDVISSTRING()};
    if (createMode_) {
        // A cancelled size question hands over nothing: the dialog stays
        // open as it was, and nothing is stored.
        const std::size_t before = results.size();
        const auto record = symbol_->SAVE2RESULTS(window(), insLayer_, insColour_, &results, 0, false, LCALLEDBYCAD(),
                                                  1, 1, library_);
        if (record.empty()) {
            results.resize(before);
            return;
        }
        storeDefaults();
        setStatusToSend(app::kStatusJob);
        setResultsToSend(std::move(results));
    } else {
        storeDefaults();
        // object_ was taken from objects_, so the new values have to be set before objects_ is
        // handed back below.
        object_->SETPROPVALUE(OXI::KPROPDIMENSIONMACRO, common::trimSpaces(field("SLEMACRO")));
        object_->SETPROPVALUE(OXI::KPROPDIMENSIONSTRING, dimension);
        object_->SETPROPVALUE(OXI::KPROPDIMENSIONZ, common::trimSpaces(length("SLEZ")));
        // Stored as it goes back (refreshed); a failed step leaves the
        // dialog open without a job.
        const app::WindowHandle owner = app::handleOf(window());
        // The second step runs only if the first succeeded, and the job status is set only after
        // both.
        if (!handBack(owner, *objects_) || !storeInDrawing(owner, *objects_)) return;
        setStatusToSend(app::kStatusJob);
        setResultsToSend(std::move(results));
    }
    ENDDIALOG(0);
}

void OXFRETDIALOG::PBSYM() {
    // The subtype is remembered per symbol code before the pick dialog opens, so it is kept even
    // if the pick is cancelled.
    if (symbol_) symbols::symbolSettings().SETDEFAULT("SYMPOS_SUBTYPE_" + symbol_->_XCOZ, Value(symbol_->_XCTYPEOZ));
    const std::string startOz = symbol_ ? symbol_->_XCOZ : std::string();
    const auto outcome = app::showLaterDialog("OXSLPICKDIALOG", app::handleOf(window()),
                                              {Value(false), Value(std::string(OXI::KAPPFRETWORK)), Value(startOz)});
    if (!outcome || outcome->status != 0) return;
    // A name missing from the results gives an empty Value, so the lines below need no separate
    // test for it.
    auto result = [&](const char* name) {
        auto it = outcome->results.find(name);
        return it == outcome->results.end() ? Value() : it->second;
    };
    // The pick dialog may answer with the symbol itself or with a code and a type. The code is
    // looked up in the library only when no object came back; if that finds nothing either, the
    // current symbol stays.
    std::shared_ptr<symbols::OXSLSYM> chosen = result("_XOSYM").objectAs<symbols::OXSLSYM>();
    if (!chosen) {
        const std::string oz = common::trimSpaces(result("_XCOZ").textOr());
        chosen = !oz.empty() && library_->_XOSYMS ? library_->_XOSYMS->GETSYM(oz) : nullptr;
        if (!chosen) return;
        chosen->_XCTYPEOZ = result("_XCTYPEOZ").textOr();
    }
    // Replaced only once a symbol is certain; attributes, display and the OK button then follow in
    // this order.
    symbol_ = chosen;
    symbol_->SETTYPEATTTRIBS(library_);
    DISPLAYSYM();
    MODECONTROLS();
}

void OXFRETDIALOG::PBLEVEL() {
    auto& height = get<gui::Edit>("SLEHEIGHT");
    const auto outcome = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()), {Value(height.text())});
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCHEIGHT");
    // The height goes out and comes back as field text, so neither length() nor shown() is
    // applied.
    if (it != outcome->results.end()) height.setText(it->second.textOr());
}

void OXFRETDIALOG::PBTESTMACRO() {
    // Invalid lengths are reported at their field first, so the preview is built only from values
    // that OK would accept too.
    if (!CHECKINPUT()) return;
    const std::string text = common::trimSpaces(field("SLEMACRO")) + "\r\n->\r\n\"" + EXPANDMACRO() + "\"";
    app::MBOX(app::handleOf(window()), text, "Info", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
}

// ---------------------------------------------------------------- registration

void installOpeningDialogs() {
    cadlink::registerDialogClass("OXFRETDIALOG", [](const std::optional<Value>& arg) {
        // Creating is the default: a missing argument or one that is not logical opens the create
        // mode, and only a logical false opens an existing object.
        const bool create = !arg || !arg->isLogical() || arg->logical();
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXFRETDIALOG>(nullptr, true, create));
    });
}

}  // namespace tamo::raceways
