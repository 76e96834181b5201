/*
 * Lets the user pick a catalogue part for a raceway that is already chosen, builds it and sends
 * its record back. The protected constructor reads the picked object and selects system, product
 * and size from it; each public constructor then fills its own list of parts and connects its
 * buttons. On OK the path is the same in both dialogs: prepareFitting resets the part,
 * buildFitting runs the builder, INSERTWRITECADDATA fills _XARESULTS and answerJob sends them. The
 * preset dialog adds distance, count and end clearances, and overwrites the matching record fields
 * with them. Without a picked object the result is -1 and nothing is connected.
 */
#include "raceways/dialogs/rweinsert.h"

#include <cstdlib>

#include <QDialog>
#include <QWidget>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/inputcheck.h"
#include "app/values/usunits.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "raceways/dialogs/rwrouter.h"
#include "raceways/oxtrdbbuilder.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

constexpr const char* kInsertLeft = "RBFITTINGLEFT";
constexpr const char* kInsertRight = "RBFITTINGRIGHT";
constexpr const char* kInsertBoth = "RBFITTINGLEFTRIGHT";

// The record's fields the preset dialog fills with its spreading values
// (list positions of the part record, counted from 0).
constexpr std::size_t kPresetDistanceField = 5;
constexpr std::size_t kPresetCountField = 6;
constexpr std::size_t kPresetMinStartField = 10;
constexpr std::size_t kPresetMinEndField = 11;

}  // namespace

// ---------------------------------------------------------------- layout

RWEINSERTWIN::RWEINSERTWIN(QWidget* owner, bool calledByCad, const std::string& resource)
    : _OXBASEDIALOG(owner, resource, calledByCad) {}

// ---------------------------------------------------------------- fitting insertion

RWEINSERTDIALOG::RWEINSERTDIALOG(QWidget* owner, bool calledByCad)
    : RWEINSERTDIALOG(owner, calledByCad, GETRWDATAOBJECT()) {}

// The preset dialog delegates to the protected constructor instead of this one; otherwise the list
// would be filled with insertable fittings and OK connected here as well.
RWEINSERTDIALOG::RWEINSERTDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue)
    : RWEINSERTDIALOG(owner, calledByCad, catalogue, "RWEINSERTWIN", "RWEINSERTDIALOG") {
    if (_XSIRC == -1) return;
    currentProduct()->INSERTABLEFITTINGS2LB(*fittings_, data_);
    SETFITTING();
    MODECONTROLS();
    on("CBFITTING", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBFITTING"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Holds the catalogue by reference, so it must outlive the dialog. The placeholder fitting is set
// before openRaceway can leave early, which keeps currentFitting from ever returning null.
RWEINSERTDIALOG::RWEINSERTDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue, const std::string& resource,
                                 const std::string& className)
    : RWEINSERTWIN(owner, calledByCad, resource),
      RWSELECTION(*this, catalogue, {"CBSYSTEMS", "CBPRODUCTS", "CBVARIANTS", true}),
      data_(catalogue) {
    setClassName(className);
    setStatusToSend(app::kStatusCancel);
    fittings_ = std::make_unique<RacewayList>(get<gui::ComboBox>("CBFITTING"));
    fitting_ = std::make_shared<RWFITTING>();
    fitting_->_XCDESCR = app::_T("<ohne>");
    openRaceway();
}

RWEINSERTDIALOG::~RWEINSERTDIALOG() = default;

void RWEINSERTDIALOG::openRaceway() {
    objects_ = std::make_unique<objects::OXIDATAIPC>();
    objects_->GETDATA();
    // Only the first object sent is used; further ones are ignored.
    const objects::OXIOBJECTPTR raceway = objects_->IHOWMANY() > 0 ? objects_->GETOBJECTBYINDEX(1) : nullptr;
    // No picked raceway: nothing to insert into, the dialog is not shown
    // and the CAD side gets no answer.
    if (!raceway) {
        _XSIRC = -1;
        return;
    }
    using objects::OXI;
    // The width is the sum of the raceway's two offsets: 0.3 and 0.2 give 0.5, which
    // racewayCatalogueWidth turns into the value used for the catalogue lookup.
    const double width = racewayCatalogueWidth(num::val(raceway->GETPROPVALUE(OXI::KPROPTRVSOFFSET1)) +
                                               num::val(raceway->GETPROPVALUE(OXI::KPROPTRVSOFFSET2)));
    // Has to run before the lists are filled, since it supplies the default system, product and
    // variant they are given.
    data_.GETDEFAULTS(raceway->GETPROPVALUE(OXI::KPROPTRVSTYPE), raceway->GETPROPVALUE(OXI::KPROPTRVSPRODUCT), width,
                      raceway->GETPROPVALUE(OXI::KPROPTRVSFITTING), false);
    // Goes from system to product to size, setting each choice before the next list is filled. The
    // constructors rely on the product being set when they fill the list of parts.
    FILLSYSTEMS(data_._XIDEFSYSTEM);
    SETSYSTEM();
    DISPLAYPRODUCTS(data_._XIDEFPRODUCT);
    SETPRODUCT();
    DISPLAYDETAILS(data_._XIDEFVARIANT);
}

// Takes the fitting of the current list entry. An entry without one gets a fresh placeholder with
// no definition, and that missing definition is what makes MODECONTROLS disable OK and PBOK return
// at once.
void RWEINSERTDIALOG::SETFITTING() {
    fitting_ = fittings_->fitting(fittings_->currentItemNo());
    if (!fitting_) {
        fitting_ = std::make_shared<RWFITTING>();
        fitting_->_XCDESCR = app::_T("<ohne>");
    }
}

void RWEINSERTDIALOG::LISTBOXSELECT(const std::string& control) {
    // System, product and size are fixed by the picked raceway.
    if (control != "CBFITTING") return;
    // The fitting must be current before MODECONTROLS reads its definition. The call is virtual,
    // so the preset dialog updates its own fields here.
    SETFITTING();
    MODECONTROLS();
}

bool RWEINSERTDIALOG::MODECONTROLS() {
    const RWFITTINGDEFPTR& def = fitting_->_XOFITTINGDEF;
    auto& left = get<gui::Button>(kInsertLeft);
    auto& right = get<gui::Button>(kInsertRight);
    auto& both = get<gui::Button>(kInsertBoth);
    if (def) {
        get<gui::Button>("PBOK").enable();
        captionFittingSides(def->_XLVERTICAL, left, right, both);
    } else {
        get<gui::Button>("PBOK").disable();
    }
    // Called with or without a definition: a null one is passed on too, so the side buttons are
    // also updated when no part is chosen.
    setFittingSides(def.get(), left, right, both, radioGroup(kInsertLeft));
    return true;
}

// Resets what an earlier build may have left in the fitting. The same object is used again when OK
// is pressed a second time after a failed build, so every value has to be set anew. The
// orientation is not touched here, which lets PBOK choose it afterwards.
void RWEINSERTDIALOG::prepareFitting() {
    RWFITTING& f = *fitting_;
    f._XOPRODUCTVARIANT = currentVariant();
    f._XLVARIABLESTRAIGHT = false;
    f._XFVERTICALANGLE = 0.0;
    f._XFLASTSLOPEANGLE = 0.0;
    f._XCSTARTPOINT = "0,0,0";
    f._XFNEWZ = 0.0;
    f._XFANGLE = 0.0;
    f._XLCHECKHINGES = false;
}

bool RWEINSERTDIALOG::buildFitting() {
    RWFITTING& f = *fitting_;
    GETRWENGINEOBJECT().SET3D();
    // These two angles are cleared right before the builder runs, in addition to those
    // prepareFitting resets; both dialogs get a level start this way.
    f._XFVERTICALCONTINUEANGLE = 0.0;
    f._XFSLOPEANGLE = 0.0;
    fs::clearWriteFailure();
    if (GETRWBUILDEROBJECT().GETFITTINGDATA(f)) return true;
    // A message box appears only when the generator's file could not be written. Other failures
    // just return false, and the caller leaves the dialog open.
    if (GETRWBUILDEROBJECT().genInfoNotWritten())
        app::FILENOTCREATED(app::handleOf(window()), GETRWBUILDEROBJECT().genInfoFile());
    return false;
}

// Needs _XARESULTS filled by INSERTWRITECADDATA beforehand, as it sends them unchanged and closes
// the dialog.
void RWEINSERTDIALOG::answerJob() {
    // "JOB" only for a built part: a failed build followed by Abbruch
    // answers "CANCEL", never "JOB" with nothing to draw.
    setStatusToSend(app::kStatusJob);
    setResultsToSend(_XARESULTS);
    ENDDIALOG(0);
}

void RWEINSERTDIALOG::PBOK() {
    const RWFITTINGDEFPTR def = fitting_->_XOFITTINGDEF;
    if (_XSIRC == -1 || !def) return;
    GETRWBUILDEROBJECT();
    prepareFitting();
    RWFITTING& f = *fitting_;
    // The same three buttons mean different directions depending on the definition: the right one
    // gives KDOWN for a vertical fitting and KRIGHT for a horizontal one. With no button checked
    // the fitting keeps the orientation it has.
    const bool up = def->_XLVERTICAL;
    if (get<gui::Button>(kInsertLeft).isChecked())
        f._XIFITTINGORIENTATION = up ? RWFITTING::KUP : RWFITTING::KLEFT;
    else if (get<gui::Button>(kInsertRight).isChecked())
        f._XIFITTINGORIENTATION = up ? RWFITTING::KDOWN : RWFITTING::KRIGHT;
    else if (get<gui::Button>(kInsertBoth).isChecked())
        f._XIFITTINGORIENTATION = up ? RWFITTING::KUPDOWN : RWFITTING::KLEFTRIGHT;
    // Not built: the dialog stays open, with a box only for a file not written.
    if (!buildFitting()) return;
    INSERTWRITECADDATA();
    answerJob();
}

bool RWEINSERTDIALOG::INSERTWRITECADDATA() {
    // Both additional parts are dropped before the record is made, so it describes the single
    // fitting on its own.
    fitting_->_XOADDPART1.reset();
    fitting_->_XOADDPART2.reset();
    // The two leading entries stand where a job carries its command and
    // "0": every record field keeps the place it has in the router's job.
    _XARESULTS = {"IPC COMPATIBILITY", "IPC COMPATIBILITY"};
    const std::vector<std::string> record = racewayPartRecord(*fitting_, *currentVariant());
    // Field n of the record ends up at position n + 2 of the results.
    _XARESULTS.insert(_XARESULTS.end(), record.begin(), record.end());
    return true;
}

// ---------------------------------------------------------------- preset insertion

RWEINSERTPRESETDIALOG::RWEINSERTPRESETDIALOG(QWidget* owner, bool calledByCad)
    : RWEINSERTPRESETDIALOG(owner, calledByCad, GETRWDATAOBJECT()) {}

RWEINSERTPRESETDIALOG::RWEINSERTPRESETDIALOG(QWidget* owner, bool calledByCad, RWDATA& catalogue)
    : RWEINSERTDIALOG(owner, calledByCad, catalogue, "RWEINSERTWIN_1", "RWEINSERTPRESETDIALOG") {
    // The messages of the input check go to the error line at the bottom.
    auto& error = get<gui::FixedText>("ERRMSG");
    error.setErrorLineStyle();
    setErrorLine(&error);
    CLEARERRMSG();
    if (_XSIRC == -1) return;
    // Runs only with a picked raceway, since it uses the current product. MODECONTROLS called from
    // there is already the preset version, because this class's own constructor is running.
    init();
}

bool RWEINSERTPRESETDIALOG::imperialFields() const { return app::isUsEdition() && !app::usMetricSwitch(); }

void RWEINSERTPRESETDIALOG::init() {
    currentProduct()->PRESETFITTINGS2LB(fittingList(), data());
    SETFITTING();
    // One of the two modes must be checked before MODECONTROLS runs, because it decides which of
    // the distance and count fields is enabled.
    get<gui::Button>("RBPRESETDISTANCE").setChecked(true);
    const bool imperial = imperialFields();
    // The start values have to match the form the fields are read in: feet and inches such as
    // "2:0" when imperialFields is true, a plain decimal otherwise.
    get<gui::Edit>("SINGLELINEEDIT1").setText(imperial ? "2:0" : "0.5");
    get<gui::Edit>("SINGLELINEEDIT2").setText("1");
    get<gui::Edit>("SINGLELINEEDIT3").setText(imperial ? "0:0" : "0.0");
    get<gui::Edit>("SINGLELINEEDIT4").setText(imperial ? "0:0" : "0.0");
    MODECONTROLS();
    on("CBFITTING", gui::Event::SelectionChanged, [this] { LISTBOXSELECT("CBFITTING"); });
    on("RBPRESETDISTANCE", gui::Event::Clicked, [this] { BUTTONCLICK("RBPRESETDISTANCE"); });
    on("RBPRESETCOUNT", gui::Event::Clicked, [this] { BUTTONCLICK("RBPRESETCOUNT"); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void RWEINSERTPRESETDIALOG::BUTTONCLICK(const std::string& control) {
    if (control == "RBPRESETDISTANCE" || control == "RBPRESETCOUNT") MODECONTROLS();
}

// Replaces the base version completely, as this dialog has no choice of sides. Without a
// definition it only disables OK; otherwise exactly one of distance and count can be edited.
bool RWEINSERTPRESETDIALOG::MODECONTROLS() {
    auto& ok = get<gui::Button>("PBOK");
    if (!currentFitting()->_XOFITTINGDEF) {
        ok.disable();
        return true;
    }
    ok.enable();
    const bool distance = get<gui::Button>("RBPRESETDISTANCE").isChecked();
    get<gui::Edit>("SINGLELINEEDIT1").setEnabled(distance);
    get<gui::Edit>("SINGLELINEEDIT2").setEnabled(!distance);
    return true;
}

// Checks only the field of the chosen mode, then both clearances. It stops at the first bad one,
// shows the message and puts the focus there; the error line is cleared only when all pass.
bool RWEINSERTPRESETDIALOG::CHECKINPUT() {
    const bool imperial = app::isUsEdition();
    auto fail = [this](const char* field, const char* message) {
        ERRMSG(message);
        get<gui::Edit>(field).setFocus();
        return false;
    };
    if (get<gui::Button>("RBPRESETDISTANCE").isChecked()) {
        if (!app::CHECK_REAL_INPUT(get<gui::Edit>("SINGLELINEEDIT1").text(), 0.01, 999.99, false, imperial))
            return fail("SINGLELINEEDIT1", "Ungültiger Wert (0.01-999.99).");
    } else {
        // Trimmed before both tests so that they see the same text. The range test alone would let
        // "0" through, so the second test turns it away.
        const std::string count = common::trimSpaces(get<gui::Edit>("SINGLELINEEDIT2").text());
        if (!app::CHECK_INTEGER_INPUT(count, -100, 100, false) || std::abs(std::atoi(count.c_str())) < 1)
            return fail("SINGLELINEEDIT2", "Ungültiger Wert für Anzahl (1-100).");
    }
    for (const char* field : {"SINGLELINEEDIT3", "SINGLELINEEDIT4"})
        if (!app::CHECK_REAL_INPUT(get<gui::Edit>(field).text(), 0.0, 999.999, false, imperial))
            return fail(field, "Ungültiger Wert für Abstand (0-999.999).");
    CLEARERRMSG();
    return true;
}

void RWEINSERTPRESETDIALOG::PBOK() {
    if (_XSIRC == -1 || !currentFitting()->_XOFITTINGDEF) return;
    if (!CHECKINPUT()) return;
    GETRWBUILDEROBJECT();
    // The orientation stays as the fitting has it.
    prepareFitting();
    auto& distance = get<gui::Edit>("SINGLELINEEDIT1");
    auto& count = get<gui::Edit>("SINGLELINEEDIT2");
    // The mode not chosen is sent as "0", so the record never carries both a distance and a count:
    // with a distance of 0.5 the count field becomes "0".
    if (get<gui::Button>("RBPRESETDISTANCE").isChecked()) {
        count.setText("0");
    } else {
        distance.setText("0");
        count.setText(common::trimSpaces(count.text()));
    }
    const bool imperial = imperialFields();
    // The converted text is written back into the fields because INSERTWRITECADDATA reads them
    // again to fill the record. The count is left out, being a plain number without a unit.
    for (const char* field : {"SINGLELINEEDIT1", "SINGLELINEEDIT3", "SINGLELINEEDIT4"}) {
        auto& e = get<gui::Edit>(field);
        e.setText(imperial ? app::usUnits().STR2DEC(e.text()) : common::trimSpaces(e.text()));
    }
    if (!buildFitting()) return;
    INSERTWRITECADDATA();
    answerJob();
}

bool RWEINSERTPRESETDIALOG::INSERTWRITECADDATA() {
    // The base version must run first: it builds _XARESULTS anew and would wipe out values put in
    // earlier.
    RWEINSERTDIALOG::INSERTWRITECADDATA();
    // Past the two leading entries: the record's spreading fields.
    auto put = [this](std::size_t field, const char* control) {
        // The distance, field 5 of the record, goes to position 7 of the results. The size test
        // means a shorter record is left as it is and does not grow.
        const std::size_t at = 2 + field;
        if (at < _XARESULTS.size()) _XARESULTS[at] = common::trimSpaces(get<gui::Edit>(control).text());
    };
    put(kPresetDistanceField, "SINGLELINEEDIT1");
    put(kPresetCountField, "SINGLELINEEDIT2");
    put(kPresetMinStartField, "SINGLELINEEDIT3");
    put(kPresetMinEndField, "SINGLELINEEDIT4");
    return true;
}

// ---------------------------------------------------------------- registration

void installRacewayInsertion() {
    // Both factories create the dialog without an owner, as called by the CAD side, and with the
    // program's own catalogue; the optional argument is ignored.
    cadlink::registerDialogClass("RWEINSERTDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<RWEINSERTDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("RWEINSERTPRESETDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<RWEINSERTPRESETDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
