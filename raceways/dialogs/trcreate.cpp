/*
 * Runs the dialog that sets up one raceway route section: heights, length, side offset,
 * installation codes, type, dimension, box and alignment. The constructor fills the fields from
 * the stored raceway defaults and from the parameters received from the caller. Choosing a type
 * refills the dimension list, and the chosen dimension decides whether width and edge height are
 * typed in or taken from the catalogue. The CAD side can be asked to pick the offset, which comes
 * back through a call-back. On confirmation the input is checked, stored as the new defaults,
 * written as a route object and answered to the caller.
 */
#include "raceways/dialogs/trcreate.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/installmethods.h"
#include "raceways/oxvstypes.h"
#include "raceways/racewaydefaults.h"

namespace tamo::raceways {

namespace {

// A default held as a number is shown with three decimals, so 0.4 becomes "0.400"; one held as
// text comes back unchanged.
std::string trCreateText(const std::string& key, const std::string& def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(def));
    if (v.isNumber()) return common::trimSpaces(num::str(v.number(), 10, 3));
    return v.textOr(def);
}

// Takes a default held as a number or as text. The range test comes before the cast because
// converting a double that does not fit an int is undefined; a NaN fails both comparisons and so
// also gives `def`.
int trCreateInt(const std::string& key, int def) {
    const Value v = racewayDefaults().GETDEFAULT(key, Value(static_cast<double>(def)));
    const double n = v.isNumber() ? v.number() : num::val(v.textOr(""));
    return n > -1e9 && n < 1e9 ? static_cast<int>(n) : def;
}

// Trimmed from a field of `width` with the decimals.
std::string trCreateNumber(double value, int width, int decimals) {
    std::string text = common::trimSpaces(num::str(value, width, decimals));
    // A small negative value can round to zero and keep its sign: -0.0004 with three decimals
    // gives "-0.000", which is shown as "0.000".
    if (!text.empty() && text[0] == '-' && num::val(text) == 0.0) text.erase(0, 1);
    return text;
}

}  // namespace

TRCREATEWIN::TRCREATEWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TRCREATEWIN", calledByCad) {}

TRCREATEDIALOG::TRCREATEDIALOG(QWidget* owner, bool calledByCad) : TRCREATEWIN(owner, calledByCad) {
    setClassName("TRCREATEDIALOG");
    vas_ = std::make_unique<VAS>(app::currentProjectDirectory(), false);
    // Without the installation methods the construction stops here with _XSIRC at -1: the lists
    // are not created and no button is connected.
    if (vas_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    // The dialog sets the width label's text itself.
    ADDNOTRANSLATECONTROL(get<gui::FixedText>("FTWIDTH"));
    types_ = std::make_unique<OXVSTYPES>();
    // The three lists must exist before DISPLAYDATA and BOXES2LB run further down, as those fill
    // them and read their selection.
    typeList_ = std::make_unique<VsList>(get<gui::ComboBox>("CBTYPE"));
    dimList_ = std::make_unique<VsList>(get<gui::ComboBox>("CBDIM"));
    boxList_ = std::make_unique<VsList>(get<gui::ComboBox>("CBBOX"));

    vas_->VAS2LB(get<gui::ComboBox>("CBVA"), trCreateText("TR_VA", ""));
    vas_->VAS2LB(get<gui::ComboBox>("CBVA2"), trCreateText("TR_VA2", ""));

    get<gui::Edit>("SLEHLENGTH").setText(trCreateText("TR_HLENGTH", "0.0"));
    get<gui::Edit>("SLEOFFSET").setText(trCreateText("TR_OFFSET", "0.0"));
    get<gui::Button>(trCreateInt("TR_PLUS90", 1) == 1 ? "RBPLUS90" : "RBMINUS90").setChecked(true);

    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    // Only the first section of a route chooses its start height; later
    // ones continue from the end of the one before.
    if (receivedStatus() != app::kStatusCallInitial) {
        get<gui::Edit>("SLEH1").setEnabled(false);
        get<gui::Button>("PBLEVEL1").setEnabled(false);
    }
    const auto& params = receivedParameters();
    // The first parameter is the start height. It goes into both height fields, so a section is
    // level until H2 is changed.
    const std::string start = trCreateNumber(num::val(params.empty() ? std::string() : params[0]), 9, 3);
    get<gui::Edit>("SLEH1").setText(start);
    get<gui::Edit>("SLEH2").setText(start);
    // The third parameter names the end to work from; a missing one or any text other than "START"
    // selects RBEND.
    get<gui::Button>(params.size() > 2 && params[2] == "START" ? "RBSTART" : "RBEND").setChecked(true);

    // The type has to be selected before DISPLAYDATA, which builds the dimension list from the
    // current type.
    types_->TYPES2LB(*typeList_, trCreateInt("TR_VS_TYPE", 1), true);
    const int align = trCreateInt("TR_VS_ALIGN", 3);
    get<gui::Button>(align == 1 ? "RBL" : align == 2 ? "RBR" : "RBM").setChecked(true);
    // These stored sizes last only if DISPLAYDATA ends on a conduit or on a row without a
    // catalogue size; otherwise DISPLAYDIM replaces them with the trunk's own.
    get<gui::Edit>("SLEWIDTH").setText(trCreateText("TR_VS_WIDTH", "0.4"));
    get<gui::Edit>("SLEHEIGHT").setText(trCreateText("TR_VS_VHEIGHT", "0.0"));
    DISPLAYDATA(trCreateInt("TR_VS_SUBTYPE", 0));

    boxes_ = std::make_unique<OXBOXES>();
    boxes_->BOXES2LB(*boxList_, trCreateInt("TR_VS_BOX", 0));
    const app::OYSETUP* setup = app::appObject();
    // Hiding the box list does not clear it: PBOK still reads its selection and writes that id to
    // the route.
    if (!setup || !setup->_XLUK) {
        get<gui::ComboBox>("CBBOX").hide();
        get<gui::GroupBox>("GBBOX").hide();
    }

    // A new type starts from dimension 0, since the id selected before belongs to the previous
    // type's list.
    on("CBTYPE", gui::Event::SelectionChanged, [this] { DISPLAYDATA(0); });
    on("CBDIM", gui::Event::SelectionChanged, [this] { DISPLAYDIM(); });
    on("PBH1H2", gui::Event::Clicked, [this] { PBH1H2(); });
    on("PBLEVEL1", gui::Event::Clicked, [this] { PBLEVEL("SLEH1"); });
    on("PBLEVEL2", gui::Event::Clicked, [this] { PBLEVEL("SLEH2"); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

TRCREATEDIALOG::~TRCREATEDIALOG() = default;

// Gives 0 when no type is selected or the type list was never created; CHECKINPUT treats 0 as "no
// type" and relaxes the width limit.
int TRCREATEDIALOG::typeId() const {
    const OXVSTYPEPTR type = typeList_ ? typeList_->type(typeList_->currentItemNo()) : nullptr;
    return type ? type->_XIID : 0;
}

bool TRCREATEDIALOG::isConduit() const {
    const OXVSTYPEPTR type = typeList_ ? typeList_->type(typeList_->currentItemNo()) : nullptr;
    return type && type->_XSICLASSID == OXVSTYPE::KTYPECONDUIT;
}

void TRCREATEDIALOG::DISPLAYDATA(int dimension) {
    const OXVSTYPEPTR type = typeList_->type(typeList_->currentItemNo());
    // With no type selected an empty one is passed, so the dimension list is rebuilt in that case
    // too. DISPLAYDIM must follow, as the fields depend on the row now selected.
    types_->ITEMS2LB(type ? *type : OXVSTYPE(), *dimList_, dimension);
    DISPLAYDIM();
}

// Adapts the size fields to the selection. A conduit uses the width field for its diameter and has
// no edge height; a catalogue size fills both fields and locks them; anything else leaves them
// open for typing.
void TRCREATEDIALOG::DISPLAYDIM() {
    auto& label = get<gui::FixedText>("FTWIDTH");
    auto& width = get<gui::Edit>("SLEWIDTH");
    auto& heightLabel = get<gui::FixedText>("FTHEIGHT");
    auto& height = get<gui::Edit>("SLEHEIGHT");
    if (isConduit()) {
        label.setCaption(app::_T("Durchmesser [m]:"));
        heightLabel.hide();
        height.hide();
        // A catalogue size chosen earlier may have locked the field, so it is unlocked before the
        // early return.
        width.setEnabled(true);
        return;
    }
    heightLabel.show();
    height.show();
    label.setCaption(app::_T("Breite [m]:"));
    const OXTRUNKPTR trunk = dimList_->trunk(dimList_->currentItemNo());
    if (trunk && trunk->_XIID != 0) {
        // Sizes are held in millimetres.
        width.setText(trCreateNumber(trunk->_XFWIDTH * 0.001, 10, 3));
        height.setText(trCreateNumber(trunk->_XFDEPTH * 0.001, 10, 3));
        width.setEnabled(false);
        height.setEnabled(false);
    } else {
        // The texts are left alone, so the last catalogue size stays as the starting value for
        // typing.
        width.setEnabled(true);
        height.setEnabled(true);
    }
}

// Stops at the first bad field, shows its message and puts the focus there. PBOK goes no further
// on false.
bool TRCREATEDIALOG::CHECKINPUT() {
    // `ready`: the message is translated already.
    const auto fail = [this](const char* field, const std::string& message, bool ready = false) {
        ERRMSG(message, ready);
        get<gui::Edit>(field).setFocus();
        return false;
    };
    if (!app::CHECK_REAL_INPUT(get<gui::Edit>("SLEH1").text(), -999.99, 999.99, false, false))
        return fail("SLEH1", "Ungültiger Wert für H1 (-999.99 - 999.99).");
    if (!app::CHECK_REAL_INPUT(get<gui::Edit>("SLEOFFSET").text(), 0.0, 999.99, false, false))
        return fail("SLEOFFSET", "Ungültiger Wert für Veratz (0 - 999.99).");
    const bool none = typeId() == 0;
    // With a type the width must be at least 0.01; without one, 0 is accepted. The message shows
    // the limit in force, "0.010" or "0.000", and is therefore put together from translated text
    // and numbers.
    const double lower = none ? 0.0 : 0.01;
    if (!app::CHECK_REAL_INPUT(get<gui::Edit>("SLEWIDTH").text(), lower, 99.999, none, false))
        return fail("SLEWIDTH",
                    app::_T("Ungültiger Wert für Breite") + " (" + trCreateNumber(lower, 10, 3) + " - 99.999).", true);
    // Skipped for a conduit, whose height field is hidden and could not be corrected by the user.
    if (!isConduit() && !app::CHECK_REAL_INPUT(get<gui::Edit>("SLEHEIGHT").text(), 0.0, 99.999, true, false))
        return fail("SLEHEIGHT", "Ungültiger Wert für Kantenhöhe (0.0 - 99.999).");
    return true;
}

void TRCREATEDIALOG::PBH1H2() { get<gui::Edit>("SLEH2").setText(get<gui::Edit>("SLEH1").text()); }

void TRCREATEDIALOG::PBLEVEL(const std::string& field) {
    auto& edit = get<gui::Edit>(field);
    // The list opens on the field's height.
    const auto out = app::showLaterDialog("OXHEIGHTDIALOG", app::handleOf(window()), {Value(edit.text())});
    // A list closed without a choice leaves the height as it was.
    if (!out || out->status != 0) return;
    const auto it = out->results.find("_XCHEIGHT");
    if (it != out->results.end()) edit.setText(it->second.textOr());
}

void TRCREATEDIALOG::PBCAD() {
    STARTCADJOB([this] { PBCADCALLBACK(); }, "TRCREATE", "PICKLENGTH", {});
}

void TRCREATEDIALOG::PBCADCALLBACK() {
    // Cancel stays the answer to the caller until PBOK succeeds and replaces it.
    setStatusToSend(app::kStatusCancel);
    GETPARAMETERS();
    // Any other status means no length was picked, and the offset field keeps its text.
    if (receivedStatus() != app::kStatusJob) return;
    const auto& params = receivedParameters();
    if (!params.empty()) get<gui::Edit>("SLEOFFSET").setText(params[0]);
}

// Nothing is stored or sent before the input passes. The defaults are saved ahead of the
// hand-over, so they are kept even if writing the route fails.
void TRCREATEDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    using objects::OXI;
    const std::string h1 = get<gui::Edit>("SLEH1").text();
    const std::string h2 = get<gui::Edit>("SLEH2").text();
    const std::string length = get<gui::Edit>("SLEHLENGTH").text();
    const std::string offset = get<gui::Edit>("SLEOFFSET").text();
    const std::string widthText = get<gui::Edit>("SLEWIDTH").text();
    const std::string heightText = get<gui::Edit>("SLEHEIGHT").text();
    const bool plus90 = get<gui::Button>("RBPLUS90").isChecked();
    const bool atStart = get<gui::Button>("RBSTART").isChecked();
    const int align = get<gui::Button>("RBL").isChecked() ? 1 : get<gui::Button>("RBR").isChecked() ? 2 : 3;
    // Codes without the blanks of the table's field.
    const std::string va = common::trimSpaces(get<gui::ComboBox>("CBVA").currentValue());
    const std::string va2 = common::trimSpaces(get<gui::ComboBox>("CBVA2").currentValue());
    const int type = typeId();
    const OXTRUNKPTR trunk = dimList_->trunk(dimList_->currentItemNo());
    // A row with a catalogue trunk gives that trunk's id, any other row its subtype number.
    const int dimension = trunk ? trunk->_XIID : dimList_->subType(dimList_->currentItemNo());
    const OXBOXPTR box = boxList_->box(boxList_->currentItemNo());
    const int boxId = box ? box->_XIID : 0;

    auto& store = racewayDefaults();
    store.SETDEFAULT("TR_VA", Value(va));
    store.SETDEFAULT("TR_VA2", Value(va2));
    store.SETDEFAULT("TR_H1", Value(h1));
    store.SETDEFAULT("TR_H2", Value(h2));
    store.SETDEFAULT("TR_HLENGTH", Value(length));
    store.SETDEFAULT("TR_OFFSET", Value(offset));
    store.SETDEFAULT("TR_PLUS90", Value(plus90 ? 1.0 : 0.0));
    store.SETDEFAULT("TR_VS_TYPE", Value(static_cast<double>(type)));
    store.SETDEFAULT("TR_VS_SUBTYPE", Value(static_cast<double>(dimension)));
    store.SETDEFAULT("TR_VS_WIDTH", Value(widthText));
    store.SETDEFAULT("TR_VS_VHEIGHT", Value(heightText));
    store.SETDEFAULT("TR_VS_BOX", Value(static_cast<double>(boxId)));
    store.SETDEFAULT("TR_VS_ALIGN", Value(static_cast<double>(align)));

    const double w = app::textToNumber(widthText);
    // Splits the width to the two sides of the route line; the parts add up to the width. For 0.4:
    // align 1 gives 0 and 0.4, align 2 gives 0.4 and 0, align 3 gives 0.2 and 0.2.
    const double left = align == 1 ? 0.0 : align == 2 ? w : w / 2.0;
    const double right = align == 1 ? w : align == 2 ? 0.0 : w / 2.0;

    // Trimmed because a minus may be put in front for the -90 side: "1.5" is sent as "-1.5".
    // CHECKINPUT has already ruled out negative offsets, so the sign cannot double.
    const std::string trimmedOffset = common::trimSpaces(offset);
    auto route = std::make_shared<objects::OXIOBJECT>();
    route->SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
    route->SETPROPVALUE(OXI::KPROPVA, va);
    route->SETPROPVALUE(OXI::KPROPTRVAV, va2);
    route->SETPROPVALUE(OXI::KPROPTRVSTYPE, std::to_string(type));
    // Five decimals keep a halved width exact: 0.125 centred gives 0.06250 on each side.
    route->SETPROPVALUE(OXI::KPROPTRVSOFFSET1, trCreateNumber(left, 8, 5));
    route->SETPROPVALUE(OXI::KPROPTRVSOFFSET2, trCreateNumber(right, 8, 5));
    // The hidden height field of a conduit may still hold an earlier value, so zero is written
    // instead.
    route->SETPROPVALUE(OXI::KPROPTRVHEIGHT,
                        isConduit() ? std::string("0.0") : trCreateNumber(app::textToNumber(heightText), 6, 3));
    route->SETPROPVALUE(OXI::KPROPTRVSSUBTYPE, std::to_string(dimension));
    route->SETPROPVALUE(OXI::KPROPTRVSBOX, std::to_string(boxId));
    objects::OXIDATAIPC out;
    out.ADDOBJECT(route);
    // Not written: the dialog stays open and answers nothing.
    if (!handBack(app::handleOf(window()), out)) return;
    setStatusToSend(app::kStatusTerminate);
    // The caller reads these by position: both heights, the length, the signed offset and the end.
    // Status and results are set before ENDDIALOG closes the dialog.
    setResultsToSend({h1, h2, length, plus90 ? trimmedOffset : "-" + trimmedOffset, atStart ? "START" : "END"});
    ENDDIALOG(0);
}

}  // namespace tamo::raceways
