/*
 * Edits one drawn route section as a list of parts and answers the CAD side with its points.
 * TREDITDIALOG turns the received parameters into TRGPARTS and shows them as list rows. After each
 * insertion, change or deletion it rebuilds the list, and the part it works on is then read again
 * from the current row. The small dialogs only collect values and leave the change to
 * TREDITDIALOG. Before a preview or OK the parts are turned back into points, and a section whose
 * geometry fails is reported instead of sent. Any end other than OK answers with the initial
 * points.
 */
#include "raceways/dialogs/tredit.h"

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/dialogs/trcreate.h"
#include "raceways/installmethods.h"

namespace tamo::raceways {

namespace {

// Ends with a blank, while the text handed to the translation has none, so geometryFaultText has
// to add the blank again.
constexpr const char* kGeometryFault = "Fehler in Geometrie: Punkt ";

// The model's message with its words translated and the point number kept.
std::string geometryFaultText(const std::string& message) {
    const std::string prefix = kGeometryFault;
    // rfind with start 0 can match at the beginning only, so this asks whether the message starts
    // with the prefix. "Fehler in Geometrie: Punkt 3" is split into its translated words and "3";
    // any other message is translated as a whole.
    if (message.rfind(prefix, 0) != 0) return app::_T(message);
    return app::_T("Fehler in Geometrie: Punkt") + " " + message.substr(prefix.size());
}

// Selects the method of the code in the combo box; a code the list does not
// hold leaves the box without a selection.
void selectMethod(gui::ComboBox& box, const std::string& code) {
    // Both sides are trimmed because the codes may carry the padding of the table's field, which
    // would make equal codes differ.
    const std::string wanted = common::trimSpaces(code);
    // Items count from 1, since 0 means no selection. The first match wins if a code occurs twice.
    for (int no = 1; no <= box.itemCount(); ++no)
        if (common::trimSpaces(box.itemValue(no)) == wanted) {
            box.setCurrentItemNo(no);
            return;
        }
    box.setCurrentItemNo(0);
}

}  // namespace

// The names are compared exactly, including case. An unknown or empty name gives 0.0, which a
// caller cannot tell from a real value of 0.
double routePartValue(const TRGPART& part, const std::string& name) {
    if (name == "H1") return part._XFH1;
    if (name == "H2") return part._XFH2;
    if (name == "W1") return part._XFW1;
    if (name == "D2") return part._XFD2;
    if (name == "D1") return part._XFD1;
    return 0.0;
}

// ---------------------------------------------------------------- edit route section

TREDITWIN::TREDITWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TrEditWIN", calledByCad) {}

TREDITDIALOG::TREDITDIALOG(QWidget* owner, bool calledByCad) : TREDITWIN(owner, calledByCad) {
    setClassName("TREDITDIALOG");
    parts_ = std::make_unique<TRGPARTS>();
    routes_ = std::make_unique<objects::OXIDATAIPC>();
    // The methods are read first, because without them neither combo box can be filled. The early
    // return leaves before a list is set up or a handler connected.
    vas_ = std::make_unique<VAS>(app::currentProjectDirectory(), false);
    if (vas_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    auto& cbva = get<gui::ComboBox>("CBVA");
    auto& cbva2 = get<gui::ComboBox>("CBVA2");
    vas_->VAS2LB(cbva);
    vas_->VAS2LB(cbva2);

    routes_->GETDATA();
    // The received codes are kept beside the combo boxes, because methodCode falls back on them
    // when a box has no selection. The boxes must already be filled here, or selectMethod would
    // find nothing.
    vaCode_[0] = routes_->GETDEFAULT(objects::OXI::KPROPVA);
    vaCode_[1] = routes_->GETDEFAULT(objects::OXI::KPROPTRVAV);
    selectMethod(cbva, vaCode_[0]);
    selectMethod(cbva2, vaCode_[1]);

    parts_->READFROMPARAMETERS(receivedParameters());
    auto& lv = get<gui::ListView>("LVPARTS");
    parts_->SETUPLV(lv);
    parts_->PARTS2LV(lv);

    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    DISPLAYDATA();
    // SETCURRENT comes before MODECONTROLS, which decides by the part_ that SETCURRENT has just
    // set.
    SETCURRENT();
    MODECONTROLS();

    // A row chosen by keyboard is as current as one clicked.
    on("LVPARTS", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVPARTS"); });
    on("LVPARTS", gui::Event::DoubleClicked, [this] { PBEDIT(); });
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDETAILS", gui::Event::Clicked, [this] { PBDETAILS(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBCAD", gui::Event::Clicked, [this] { PBCAD(); });
    on("PBINFO", gui::Event::Clicked, [this] { PBINFO(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// Defined here because the header only declares VAS and OXIDATAIPC, and unique_ptr needs the
// complete types to delete them.
TREDITDIALOG::~TREDITDIALOG() = default;

// Reads the row anew from the list by its number. TRPARTEDITDIALOG gets its part this way, so
// current_ must match the list whenever that dialog is opened.
std::optional<gui::ListViewItem> TREDITDIALOG::OCURRENT() const {
    if (current_ == 0) return std::nullopt;
    return get<gui::ListView>("LVPARTS").item(current_);
}

// Takes the row number and the part from the list's selection. part_ is cleared first, so it stays
// null if there is no row, no "TRG_P1" value or a value of another type; the pointer form of
// any_cast returns null there instead of throwing. Code that needs a part therefore tests part_,
// not current_.
void TREDITDIALOG::SETCURRENT() {
    auto& lv = get<gui::ListView>("LVPARTS");
    current_ = lv.currentItemNo();
    part_ = nullptr;
    if (current_ == 0) return;
    if (const auto item = lv.item(current_))
        if (const auto* v = item->columnValue("TRG_P1"))
            if (const auto* p = std::any_cast<TRGPARTPTR>(v)) part_ = *p;
}

// Call it after SETCURRENT. PBDETAILS is not switched here; its handler returns by itself when
// there is no current part.
void TREDITDIALOG::MODECONTROLS() {
    const int count = get<gui::ListView>("LVPARTS").itemCount();
    get<gui::Button>("PBNEW").setEnabled(part_ != nullptr);
    get<gui::Button>("PBEDIT").setEnabled(part_ != nullptr);
    // The last part stays: the first point takes its height from it.
    get<gui::Button>("PBDEL").setEnabled(part_ != nullptr && count > 1);
    get<gui::Button>("PBCAD").setEnabled(count > 0);
}

void TREDITDIALOG::DISPLAYDATA() {
    const TRGPARTS& p = *parts_;
    const auto put = [this](const char* field, double value) {
        get<gui::Edit>(field).setText(TRGPARTS::VALASSTRING(value));
    };
    // The difference is total minus initial, so a section that became shorter shows a negative
    // value: 12.0 before and 10.5 now gives -1.5. The second group does the same with the 3D
    // lengths.
    put("SLED1INITIAL", p._XFINITIALLENGTH);
    put("SLED1TOTAL", p._XFTOTALLENGTH);
    put("SLED1DIFF", p._XFTOTALLENGTH - p._XFINITIALLENGTH);
    put("SLED2INITIAL", p._XFINITIALLENGTH3D);
    put("SLED2TOTAL", p._XFTOTALLENGTH3D);
    put("SLED2DIFF", p._XFTOTALLENGTH3D - p._XFINITIALLENGTH3D);
}

void TREDITDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVPARTS") return;
    SETCURRENT();
    MODECONTROLS();
}

// Every change to the parts ends here. Writing the list anew makes the remembered row and part
// outdated, so they are read again before the buttons and lengths are updated. place is the row
// handed to PARTS2LV.
void TREDITDIALOG::refill(int place) {
    parts_->PARTS2LV(get<gui::ListView>("LVPARTS"), place);
    SETCURRENT();
    MODECONTROLS();
    DISPLAYDATA();
}

void TREDITDIALOG::PBNEW() {
    // PBEDIT works on part_, so the refill between the two calls is what leads it to the new row.
    // Cancelling that dialog keeps the inserted part.
    const int place = parts_->INSERTPART(part_);
    refill(place);
    // The new part needs a length and an end height.
    PBEDIT();
}

void TREDITDIALOG::PBEDIT() {
    if (!part_) return;
    // The copy keeps hold of this part while the modal dialog runs and while refill replaces
    // part_.
    const TRGPARTPTR part = part_;
    TRPARTPROPDIALOG d(static_cast<QWidget*>(window()), false, part);
    d.SHOW();
    if (d._XSIRC == 0) {
        // Both values go through CHANGEPARTPAR, not straight into the part, and RECALCD1 runs once
        // after both are set. After a cancel neither happens and only the list is rebuilt.
        parts_->CHANGEPARTPAR(part, "D1", d._XFD1);
        parts_->CHANGEPARTPAR(part, "H2", d._XFH2);
        parts_->RECALCD1();
    }
    refill(part->_XSIITEMINDEX);
}

void TREDITDIALOG::PBDETAILS() {
    if (!part_) return;
    const TRGPARTPTR part = part_;
    // The dialog takes the part from this dialog's current row and preselects the parameter
    // changed last. lastPar_ moves on only after OK, so a cancelled choice is not remembered.
    TRPARTEDITDIALOG d(*this, lastPar_);
    d.SHOW();
    if (d._XSIRC == 0) {
        lastPar_ = d._XCPAR;
        parts_->CHANGEPARTPAR(part, d._XCPAR, d._XFVAL);
        parts_->RECALCD1();
    }
    refill(part->_XSIITEMINDEX);
}

void TREDITDIALOG::PBDEL() {
    if (!part_) return;
    // MB_DEFBUTTON1 makes Yes the default button, so Enter confirms the deletion.
    const auto answer = app::MBOX(app::handleOf(window()), "Wollen Sie diese Teilstrecke wirklich löschen ?", "Anfrage",
                                  gui::MB_TASKMODAL | gui::MB_ICONQUESTION | gui::MB_YESNO | gui::MB_DEFBUTTON1);
    if (answer != gui::IDYES) return;
    // DELETEPART returns the row to go on with, and refill lets go of the deleted part by setting
    // part_ anew.
    refill(parts_->DELETEPART(part_));
}

std::string TREDITDIALOG::methodCode(int which) const {
    // Only 2 selects the second method; any other number means the first.
    const int i = which == 2 ? 1 : 0;
    const auto& box = get<gui::ComboBox>(i == 0 ? "CBVA" : "CBVA2");
    // Without a selection the box still holds the code received. Codes go
    // out without the blanks of the table's field.
    return common::trimSpaces(box.currentItemNo() == 0 ? vaCode_[i] : box.currentValue());
}

// Sets the codes on the route objects in memory. Passing them on is left to the caller: PBCAD uses
// handBack, PBOK uses storeAndHandBack.
void TREDITDIALOG::setMethodsOnRoutes() {
    routes_->SETPROPVALUE(objects::OXI::KPROPVA, methodCode(1));
    routes_->SETPROPVALUE(objects::OXI::KPROPTRVAV, methodCode(2));
}

// Call it right after PARTS2POINTS has failed, since the text is the message held by parts_. It is
// already translated when it reaches ERRMSG.
void TREDITDIALOG::showGeometryFault() { ERRMSG(geometryFaultText(parts_->_XCERRMSG), true); }

void TREDITDIALOG::PBCAD() {
    // The preview shows the methods too, but nothing is stored yet.
    setMethodsOnRoutes();
    // The objects go back before the points are worked out, so the methods are handed over even if
    // the geometry then fails and no preview starts.
    if (!handBack(app::handleOf(window()), *routes_)) return;
    if (!parts_->PARTS2POINTS()) {
        showGeometryFault();
        return;
    }
    CLEARERRMSG();
    STARTCADJOB([this] { VISCALLBACK(); }, "TREDIT", "PREVIEW", TRGPARTS::POINTS2PARAMETERS(parts_->_XAPOINTS));
}

void TREDITDIALOG::PBINFO() {
    TREDITINFODIALOG info(static_cast<QWidget*>(window()));
    info.execModal();
}

void TREDITDIALOG::PBOK() {
    // The points first: a section that cannot be rebuilt changes nothing,
    // so that a later Abbruch still answers over unchanged objects.
    if (!parts_->PARTS2POINTS()) {
        showGeometryFault();
        return;
    }
    setMethodsOnRoutes();
    // Not stored: the dialog stays open and answers nothing.
    if (!storeAndHandBack(app::handleOf(window()), *routes_)) return;
    CLEARERRMSG();
    // Results and status are set before the dialog ends. ENDDIALOG(0) is the OK ending that
    // CLEANUP recognises by _XSIRC 0, so these points are not replaced.
    setResultsToSend(TRGPARTS::POINTS2PARAMETERS(parts_->_XAPOINTS));
    setStatusToSend(app::kStatusTerminate);
    ENDDIALOG(0);
}

void TREDITDIALOG::CLEANUP() {
    // Any result other than 0 answers with the points as received and the cancel status, whatever
    // was edited or previewed in between.
    if (_XSIRC == 0) return;
    setResultsToSend(TRGPARTS::POINTS2PARAMETERS(parts_->_XAINITIALPOINTS));
    setStatusToSend(app::kStatusCancel);
}

// ---------------------------------------------------------------- parameter picture

TREDITINFOWIN::TREDITINFOWIN(QWidget* owner) : gui::Dialog(owner, "TrEditInfoWIN") {}

TREDITINFODIALOG::TREDITINFODIALOG(QWidget* owner) : TREDITINFOWIN(owner) {
    setClassName("TREDITINFODIALOG");
    setCaption(app::_T("Parameter-Info", "DIALOG_CAPTION"));
    auto& icon = adopt<common::OXICON>("OXICON1");
    const app::OYSETUP* setup = app::appObject();
    // Without an application object the folder is an empty text, so a null setup is not
    // dereferenced.
    slide_ = fs::join(setup ? setup->CIN_SLD() : std::string(), "TRINFO.SLD").string();
    icon.SETIMAGE(slide_);
    icon.DISPLAYIMAGE();
}

// ---------------------------------------------------------------- part properties

TRPARTPROPWIN::TRPARTPROPWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TrPartPropWIN", calledByCad) {}

TRPARTPROPDIALOG::TRPARTPROPDIALOG(QWidget* owner, bool calledByCad, TRGPARTPTR part)
    : TRPARTPROPWIN(owner, calledByCad), part_(std::move(part)) {
    setClassName("TRPARTPROPDIALOG");
    // Without a part the two fields are left as the window provides them.
    if (part_) {
        get<gui::Edit>("SLED1").setText(TRGPART::VALASSTRING(part_->_XFD1));
        get<gui::Edit>("SLEH2").setText(TRGPART::VALASSTRING(part_->_XFH2));
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void TRPARTPROPDIALOG::PBOK() {
    // No check: a text that is no number gives 0.
    _XFD1 = num::val(get<gui::Edit>("SLED1").text());
    // The values are only stored in the public fields; the part itself is not touched. PBEDIT
    // reads them after SHOW and only when _XSIRC is 0.
    _XFH2 = num::val(get<gui::Edit>("SLEH2").text());
    ENDDIALOG(0);
}

// ---------------------------------------------------------------- part details

TRPARTEDITWIN::TRPARTEDITWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "TrPartEditWin", calledByCad) {}

TRPARTEDITDIALOG::TRPARTEDITDIALOG(TREDITDIALOG& owner, const std::string& parameterName)
    : TRPARTEDITWIN(static_cast<QWidget*>(owner.window()), false) {
    setClassName("TRPARTEDITDIALOG");
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    const auto row = owner.OCURRENT();
    if (row)
        if (const auto* v = row->columnValue("TRG_P1"))
            if (const auto* p = std::any_cast<TRGPARTPTR>(v)) part_ = *p;
    auto& lv = get<gui::ListView>("LVPARTS");
    // The one-row list takes its columns from the same TRGPARTS as the owner's list, so the part
    // looks the same in both.
    owner.OTRPARTS().SETUPLV(lv);
    if (part_) {
        // The part's values as they are now.
        lv.addItem(TRGPART::BUILDLVITEM(part_));
        lv.setCurrentItemNo(1);
    }
    // The parameter box must be filled and preselected before DISPLAYPAR, which reads its current
    // value to choose the number shown.
    owner.OTRPARTS().SETUPPARLB(get<gui::ComboBox>("CBPAR"), parameterName);
    DISPLAYPAR();
    on("CBPAR", gui::Event::SelectionChanged, [this] { LISTBOXSELECT(); });
    // A new value replaces the old one as typed.
    on("SLEPAR", gui::Event::FocusIn, [this] { get<gui::Edit>("SLEPAR").selectAll(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBINFO", gui::Event::Clicked, [this] { PBINFO(); });
}

void TRPARTEDITDIALOG::DISPLAYPAR() {
    auto& value = get<gui::Edit>("SLEPAR");
    const std::string par = get<gui::ComboBox>("CBPAR").currentValue();
    // Choosing another parameter overwrites what was typed for the previous one, so one run of the
    // dialog changes one parameter. Without a part the field shows 0.
    value.setText(TRGPART::VALASSTRING(part_ ? routePartValue(*part_, par) : 0.0));
    value.setFocus();
    value.selectAll();
}

void TRPARTEDITDIALOG::LISTBOXSELECT() { DISPLAYPAR(); }

void TRPARTEDITDIALOG::PBOK() {
    _XCPAR = get<gui::ComboBox>("CBPAR").currentValue();
    _XFVAL = num::val(get<gui::Edit>("SLEPAR").text());
    ENDDIALOG(0);
}

void TRPARTEDITDIALOG::PBINFO() {
    TREDITINFODIALOG info(static_cast<QWidget*>(window()));
    info.execModal();
}

// ---------------------------------------------------------------- registration

void installRouteSectionDialogs() {
    // Dialogs made here have no owner window and are marked as called by the CAD side. The value
    // passed to the factory is not used.
    cadlink::registerDialogClass("TREDITDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<TREDITDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("TRCREATEDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<TRCREATEDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
