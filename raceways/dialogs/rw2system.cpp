/*
 * Edits a list of named values, one row each, with an input control that follows the selected row.
 * The system dialog's constructor loads a template attribute, connects the buttons and fills the
 * rows. Selecting a row refreshes the input control, PBSAVE checks the typed text and stores it in
 * the row's attribute, and PBOK and PBPREVIEW write the stored values through the virtual
 * SAVEDATA2INIFILE before ending with their own status. The part dialog builds on this and
 * replaces the rows and the place they are saved to. A result of -1 set during construction marks
 * a dialog that must not be used further.
 */
#include "raceways/dialogs/rw2system.h"

#include <QDialog>
#include <QWidget>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/uda.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/profile/profile.h"
#include "raceways/racewaydefaults.h"
#include "raceways/rwdata.h"

namespace tamo::raceways {

namespace {

constexpr const char* kRw2List = "RW2";
constexpr const char* kRw2Section = "100";
constexpr const char* kRw2Missing = "-1";

// A stored part value as text, whatever form the store kept it in.
std::string rw2StoredText(const Value& v) {
    if (v.isNumber()) return racewaySizeText(v.number());
    if (v.isLogical()) return v.logical() ? "1" : "0";
    // Text is taken as it stands; a value without text becomes "-1", the same mark a missing key
    // gets in the settings file.
    return v.textOr(kRw2Missing);
}

}  // namespace

// ---------------------------------------------------------------- layout

RW2SYSTEMWIN::RW2SYSTEMWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "RW2SYSTEMWIN", calledByCad) {}

// ---------------------------------------------------------------- system dialog

const std::vector<std::string>& RW2SYSTEMDIALOG::KEYS() {
    // The order here is the row order and the order the entries are written in. The names serve as
    // file keys too, so renaming one makes the dialog read "-1" for values saved under the old
    // name.
    static const std::vector<std::string> keys = {"Width",
                                                  "Height",
                                                  "CapStyle",
                                                  "MaterialThickness",
                                                  "Offset",
                                                  "OffsetBend",
                                                  "OffsetCrossover",
                                                  "OffsetTee",
                                                  "Radius",
                                                  "RadiusBend",
                                                  "RadiusCrossover",
                                                  "RadiusTee",
                                                  "FirstRungOffset",
                                                  "RungHeight",
                                                  "RungSpace",
                                                  "RungWidth",
                                                  "RungCount",
                                                  "InnerRimSegmentCount",
                                                  "OuterRimSegmentCount",
                                                  "PartLengthStraight"};
    return keys;
}

std::string RW2SYSTEMDIALOG::systemsFile() {
    // Without a setup object the exchange folder stands in for its CTEMP, so reading and writing
    // still agree on one path.
    const app::OYSETUP* setup = app::appObject();
    const std::string temp = setup ? setup->CTEMP() : fs::exchangeFolder().string();
    return temp + "/RWSYSTEMS.INI";
}

RW2SYSTEMDIALOG::RW2SYSTEMDIALOG(QWidget* owner, bool calledByCad, const std::string& udaFile)
    : RW2SYSTEMWIN(owner, calledByCad) {
    setClassName("RW2SYSTEMDIALOG");
    adopt<app::OXLV>("LVATTS").setSingleSelection(true);
    adopt<objects::SLSLE>("SLEVALUE");
    adopt<objects::SLLISTBOX>("LBVALUE");
    auto& prompt = *control("FTPROMPT");
    ADDNOTRANSLATECONTROL(prompt);
    prompt.setColours(0x0000FF);
    // The engine's own caption stays as it is.
    setOwnCaption(true);
    auto& error = get<gui::FixedText>("ERRMSG");
    error.setErrorLineStyle();
    setErrorLine(&error);
    CLEARERRMSG();
    control("PBSAVE")->setTooltip(app::_T("aktuellen Attributwert speichern"));
    setStatusToSend(app::kStatusCancel);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBPREVIEW", gui::Event::Clicked, [this] { PBPREVIEW(); });
    on("PBSAVE", gui::Event::Clicked, [this] { PBSAVE(); });

    // The list of definitions is local to the constructor; the shared pointer in template_ keeps
    // the first definition alive for appendAttribute after the list is gone.
    const objects::UDAS definitions(kRw2List, udaFile);
    template_ = definitions.GETATTRIBBYINDEX(1);
    _XOATTRIBS = std::make_shared<objects::UDAS>();
    // Wide columns: the longest key names are read whole.
    _XOATTRIBS->SETUPLV(get<app::OXLV>("LVATTS"), true);
    // No template: nothing to edit with, the dialog is not shown.
    if (!template_) {
        _XSIRC = -1;
        return;
    }
    app::OYINIFILE file(systemsFile());
    // A key absent from section "100" still gets a row, with "-1" as its value, so the list has
    // the same rows with or without an existing file.
    for (const std::string& key : KEYS()) appendAttribute(key, file.GETSTRINGVALUE(kRw2Section, key, kRw2Missing));
    showAttributes();
}

RW2SYSTEMDIALOG::~RW2SYSTEMDIALOG() = default;

// Copies the template object instead of sharing it, because every row needs its own _XCVALUE while
// the input rules stay the same. It needs template_ to be set, which both constructors ensure by
// leaving early on -1.
void RW2SYSTEMDIALOG::appendAttribute(const std::string& name, const std::string& value) {
    auto a = std::make_shared<objects::UDA>(*template_);
    a->_XCNAME = name;
    a->_XCDSPNAME = name;
    a->_XCVALUE = value;
    _XOATTRIBS->_XAATTRIBS.push_back(std::move(a));
}

void RW2SYSTEMDIALOG::showAttributes() {
    // Every row is shown, whatever class the template has.
    _XOATTRIBS->DATA2LV(get<app::OXLV>("LVATTS"), 1, true);
    // Filling the list has to come first: the selected attribute is looked up from the list's
    // rows, and the input control is then set from that attribute.
    SETSELECTEDATT();
    SETINPUTMODE();
}

void RW2SYSTEMDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVATTS") return;
    SETSELECTEDATT();
    SETINPUTMODE();
}

void RW2SYSTEMDIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    // The base class handles the event first; only a selection change in the attribute list goes
    // on to refresh the input control.
    if (ev == gui::Event::SelectionChanged && c.name() == "LVATTS") DISPATCHLVS(c.name());
}

RW2SYSTEMDIALOG& RW2SYSTEMDIALOG::SETSELECTEDATT() {
    // Cleared before the lookup, so with no row or several rows selected the pointer is null.
    // SAVEUDADATA then refuses to store, and no value lands in a row chosen earlier.
    _XOSELATTRIB = nullptr;
    const auto& lv = get<app::OXLV>("LVATTS");
    const auto selected = lv.selectedItems();
    if (selected.size() == 1) _XOSELATTRIB = objects::udaOfRow(lv, selected.front());
    return *this;
}

bool RW2SYSTEMDIALOG::SETINPUTMODE() {
    return objects::showUdaInput(_XOSELATTRIB.get(), *control("FTPROMPT"), get<gui::Edit>("SLEVALUE"),
                                 get<gui::Edit>("MLEVALUE"), get<gui::ListBox>("LBVALUE"), *control("PBSAVE"));
}

bool RW2SYSTEMDIALOG::SKIP(int step, const std::string&) {
    CLEARERRMSG();
    auto& lv = get<app::OXLV>("LVATTS");
    // Rows count from 1, and a step past either end leaves the selection alone. From row 20 of 20
    // a step of 1 gives 21 and returns false; a step of -1 gives 19 and moves there. The error
    // line is cleared in both cases.
    const int target = lv.currentItemNo() + step;
    if (target < 1 || target > lv.itemCount()) return false;
    lv.CURRENTITEMNO(target);
    SETSELECTEDATT();
    SETINPUTMODE();
    return true;
}

// Goes by which input control is visible, so after a change of row SETINPUTMODE has to run first.
// It returns true even when none of the three is visible.
bool RW2SYSTEMDIALOG::FOCUSINPUTCONTROL() {
    if (control("SLEVALUE")->isVisible())
        control("SLEVALUE")->setFocus();
    else if (control("MLEVALUE")->isVisible())
        control("MLEVALUE")->setFocus();
    else if (control("LBVALUE")->isVisible())
        control("LBVALUE")->setFocus();
    return true;
}

bool RW2SYSTEMDIALOG::SAVEUDADATA() {
    // Without a selected row there is nothing to store into.
    if (!_XOSELATTRIB) return false;
    objects::UDA& a = *_XOSELATTRIB;
    // An attribute with an input method of its own takes nothing from the input controls; its
    // present value stays and this counts as success.
    if (!a._XCINPUTMETHOD.empty()) return true;
    const std::string input = objects::udaInputText(get<gui::Edit>("SLEVALUE"), get<gui::Edit>("MLEVALUE"),
                                                    get<gui::ListBox>("LBVALUE"));
    if (!_XOATTRIBS->CHECKINPUT(input, a, *this)) return false;
    // Reached only after the check, so a rejected text leaves the old value in place. The
    // attribute keeps the exact text while the row shows "-" for an empty one: the dash is display
    // only and is not what gets saved.
    a._XCVALUE = input;
    auto& lv = get<app::OXLV>("LVATTS");
    const int row = lv.currentItemNo();
    if (row > 0) lv.setText(row, "ATTRIB_VALUE", input.empty() ? std::string("-") : input);
    return true;
}

// Stores the pending input first, then checks the value of every row, not just the edited one. The
// first row that fails becomes the current row with the focus in its input control, and the result
// is false.
bool RW2SYSTEMDIALOG::PBSAVE(bool check) {
    if (!check) return true;
    if (!SAVEUDADATA()) {
        FOCUSINPUTCONTROL();
        return false;
    }
    auto& lv = get<app::OXLV>("LVATTS");
    for (int no = 1; no <= lv.itemCount(); ++no) {
        auto a = objects::udaOfRow(lv, no);
        if (!a || _XOATTRIBS->CHECKINPUT(a->_XCVALUE, *a, *this)) continue;
        // The text is copied before the row changes, because the steps that select the row and
        // refresh its input may replace the error line. ERRMSG puts it back at the end.
        const std::string message = errorLine() ? errorLine()->caption() : std::string();
        lv.CURRENTITEMNO(no);
        SETSELECTEDATT();
        SETINPUTMODE();
        FOCUSINPUTCONTROL();
        ERRMSG(message, true);
        return false;
    }
    return true;
}

bool RW2SYSTEMDIALOG::SAVEDATA2INIFILE() {
    // Every value in one replacement of the file: a full disk keeps the values before.
    const app::OYINIFILE file(systemsFile());
    std::vector<profile::Entry> entries;
    entries.reserve(_XOATTRIBS->_XAATTRIBS.size());
    for (const auto& a : _XOATTRIBS->_XAATTRIBS) entries.push_back({kRw2Section, a->_XCNAME, a->_XCVALUE});
    // Cleared right before writing, so that a failure noted afterwards belongs to this save.
    fs::clearWriteFailure();
    if (profile::writeStrings(file.CFILE(), entries)) return true;
    return app::NOTSAVED(app::handleOf(window()), file.CFILE());
}

// Common ending of PBOK and PBPREVIEW, which differ only in the status sent. The save is a virtual
// call, so the part dialog's values go to its results instead of the settings file. The status
// changes only after a successful save; until then the cancel status from the constructor stands.
void RW2SYSTEMDIALOG::end(const char* status) {
    if (_XSIRC == -1) return;
    // What is written is each value last stored: no check, no pending input.
    // Not written, the dialog stays and the CAD side gets no answer yet.
    if (!SAVEDATA2INIFILE()) return;
    setStatusToSend(status);
    ENDDIALOG(0);
}

void RW2SYSTEMDIALOG::PBOK() { end(app::kStatusTerminate); }

void RW2SYSTEMDIALOG::PBPREVIEW() { end(app::kStatusJob); }

// ---------------------------------------------------------------- part dialog

RW2PARTDIALOG::RW2PARTDIALOG(QWidget* owner, bool calledByCad, const std::string& udaFile)
    : RW2SYSTEMDIALOG(owner, calledByCad, udaFile) {
    setClassName("RW2PARTDIALOG");
    // Parameters are the caption, the count, then pairs of name and value. Numbers passed to param
    // count from 1, and one out of range gives an empty text.
    const std::vector<std::string>& p = receivedParameters();
    auto param = [&p](std::size_t n) { return n >= 1 && n <= p.size() ? p[n - 1] : std::string(); };
    setCaption(param(1));
    if (_XSIRC == -1) return;
    // The base constructor has already filled a list from the settings file; a new one drops those
    // rows so that only the names sent remain.
    _XOATTRIBS = std::make_shared<objects::UDAS>();
    // The count the CAD side sent, limited to the names it sent: a wrong
    // count neither reads past the parameters nor builds empty rows.
    const double sent = num::val(param(2));
    // Six parameters give (6 - 1) / 2 = 2 names. Five also give 2: the second name is there
    // without its value, which then becomes "-1". Testing the size first keeps the unsigned
    // subtraction from wrapping on an empty list.
    const std::size_t names = p.size() >= 3 ? (p.size() - 1) / 2 : 0;
    const std::size_t n = sent >= 1.0 ? std::min<std::size_t>(names, static_cast<std::size_t>(std::min(sent, 1e6))) : 0;
    const bool initial = receivedStatus() == "CALL_INITIAL";
    for (std::size_t k = 1; k <= n; ++k) {
        std::string value;
        if (initial) {
            // For k = 2 the name is parameter 5 and the value parameter 6.
            const std::size_t at = 2 * k + 2;
            value = at <= p.size() ? p[at - 1] : std::string(kRw2Missing);
        } else {
            // Any status other than "CALL_INITIAL" ignores the values sent and takes those last
            // stored, matched by position and not by name.
            value = rw2StoredText(racewayDefaults().GETDEFAULT("RW2PART_V" + std::to_string(k), Value(kRw2Missing)));
        }
        appendAttribute(param(2 * k + 1), value);
    }
    showAttributes();
}

bool RW2PARTDIALOG::SAVEDATA2INIFILE() {
    std::vector<std::string> results;
    int k = 0;
    for (const auto& a : _XOATTRIBS->_XAATTRIBS) {
        results.push_back(a->_XCVALUE);
        // Numbered from 1 in row order, as the constructor reads them: the second row is stored as
        // "RW2PART_V2". The results carry the values alone, in that same order.
        racewayDefaults().SETDEFAULT("RW2PART_V" + std::to_string(++k), Value(a->_XCVALUE));
    }
    setResultsToSend(results);
    return true;
}

// ---------------------------------------------------------------- registration

void installRaceway2Dialogs() {
    // The optional argument is ignored. The dialogs get no owner, count as called by the CAD side
    // and use the default attribute file.
    cadlink::registerDialogClass("RW2SYSTEMDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<RW2SYSTEMDIALOG>(nullptr, true));
    });
    cadlink::registerDialogClass("RW2PARTDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<RW2PARTDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::raceways
