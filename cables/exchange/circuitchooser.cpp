/*
 * Lets the user mark circuits in a tree and hands the marked OZs back to the caller.
 * CIRCUITCHOOSER holds what both dialogs share: it fills the tree, serves the mark buttons and
 * collects the marks, while the window classes supply the controls it works on. Each dialog adds
 * its own initial marks and OK handling, and one also asks for a voltage and a rating. Both are
 * registered by name and run through showChooser, which builds the dialog from the argument list
 * and returns results only when it ended with status 0.
 */
#include "cables/exchange/circuitchooser.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/ui/treemarks.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cables/cmdialoglinks.h"
#include "cables/oxcm.h"
#include "classification/obsviews.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

app::OYDEFAULTS* chooserDefaults() {
    app::OYSETUP* setup = app::appObject();
    return setup ? setup->_XODEFAULTS.get() : nullptr;
}

// The stored text of the key; a missing key is created with its default.
std::string chooserDefaultText(const char* tag, const char* def) {
    app::OYDEFAULTS* d = chooserDefaults();
    if (!d) return def;
    const Value v = d->GETDEFAULT(tag, Value(std::string(def)));
    // The stored value may be text or a number; a number 110 comes back as "110". A value of
    // another kind gives way to the default.
    if (v.isText()) return v.text();
    if (v.isNumber()) return num::shortestText(v.number());
    return def;
}

// The whole trimmed text as a decimal number ("." as separator, no
// exponent); nothing for any other text.
std::optional<double> chooserNumber(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    double value = 0;
    const char* end = t.data() + t.size();
    const auto [at, ec] = std::from_chars(t.data(), end, value, std::chars_format::fixed);
    // Parsing must use up the whole text: "110 V" stops at the blank and "1,5" at the comma, so
    // both give nothing. The finite test is needed because from_chars also reads "inf" and "nan".
    // A sign passes, so "-5" is a valid number here and the caller checks the range.
    if (t.empty() || ec != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

int chooserInfoBox() { return gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL; }

}  // namespace

EDSAWIN::EDSAWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "EDSAWin", calledByCad) {
    setClassName("EDSAWIN");
    // Has to happen before the CIRCUITCHOOSER part is built, since its constructor already asks
    // for TVOBS as an OYTREEVIEW.
    adopt<app::OYTREEVIEW>("TVOBS");
    // The logo is drawn whole into its place, not cut at its corner.
    if (auto* logo = qobject_cast<QLabel*>(control("BMPEDSA")->widget())) {
        const QPixmap picture = gui::loadBitmap("BMP_EDSA");
        // The logo is scaled with its proportions kept; if the bitmap cannot be loaded the label
        // simply gets no picture.
        if (!picture.isNull())
            logo->setPixmap(picture.scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        logo->setAlignment(Qt::AlignCenter);
    }
}

SELECTCIRCUITSWIN::SELECTCIRCUITSWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "SelectCircuitsWIN", calledByCad) {
    setClassName("SELECTCIRCUITSWIN");
    adopt<app::OYTREEVIEW>("TVOBS");
}

// Keeps a reference to the dialog it is part of, so the dialog's window base must be constructed
// first. The OK button is left out on purpose of the wiring here: each dialog connects PBOK
// itself.
CIRCUITCHOOSER::CIRCUITCHOOSER(app::_OXBASEDIALOG& dialog, std::shared_ptr<OXCM> engine,
                               std::shared_ptr<classification::OYOBS> structure, const std::vector<std::string>& filter,
                               const std::shared_ptr<classification::OYOB>& current)
    : dialog_(dialog), engine_(std::move(engine)), structure_(std::move(structure)) {
    // A structure passed in has precedence over the engine's own. With neither, the tree stays
    // empty but the buttons still work.
    if (!structure_ && engine_) structure_ = engine_->_XOOBS();
    auto& tv = tree();
    if (structure_) {
        classification::SETUPTV(*structure_, tv);
        classification::TvFillOptions opt;
        opt.ozFilter = filter;
        classification::OBS2TV(*structure_, tv,
                               current ? classification::TvSelection(current) : classification::TvSelection(), opt);
        // The filter can leave the current board out of the tree, so it is looked up before it is
        // scrolled to and selected.
        if (current && tv.hasItem(current->_XCOZ)) {
            tv.ensureVisible(current->_XCOZ);
            tv.selectItem(current->_XCOZ);
        }
    }
    dialog_.on("PBOBMARK", gui::Event::Clicked, [this] { PBOBMARK(); });
    dialog_.on("PBOBUNMARK", gui::Event::Clicked, [this] { PBOBUNMARK(); });
    dialog_.on("PBOBMARKALL", gui::Event::Clicked, [this] { PBOBMARKALL(); });
    dialog_.on("PBOBUNMARKALL", gui::Event::Clicked, [this] { PBOBUNMARKALL(); });
    dialog_.on("PBCANCEL", gui::Event::Clicked, [this] { dialog_.PBCANCEL(); });
}

CIRCUITCHOOSER::~CIRCUITCHOOSER() = default;

app::OYTREEVIEW& CIRCUITCHOOSER::tree() const { return dialog_.get<app::OYTREEVIEW>("TVOBS"); }

void CIRCUITCHOOSER::MARKCHILDREN(gui::TreeView& tv, bool mark) { app::markTreeDescendants(tv, mark); }

void CIRCUITCHOOSER::MARKCOMPLETETV(gui::TreeView& tv, bool mark) { app::markWholeTree(tv, mark); }

void CIRCUITCHOOSER::MODEMARKS(gui::TreeView& tv, bool) { app::updateAncestorMarks(tv); }

// Marks the selected item, then everything below it, and updates the ancestors last, because their
// marks depend on those beneath them. Without a selection nothing happens.
void CIRCUITCHOOSER::PBOBMARK() {
    auto& tv = tree();
    const std::string selected = tv.selectedItem();
    if (selected.empty()) return;
    app::setTreeMark(tv, selected, app::TVMARKED);
    MARKCHILDREN(tv, true);
    MODEMARKS(tv);
}

// The counterpart of PBOBMARK with the same order of steps; the ancestors must be updated here
// too, as they may no longer be fully marked.
void CIRCUITCHOOSER::PBOBUNMARK() {
    auto& tv = tree();
    const std::string selected = tv.selectedItem();
    if (selected.empty()) return;
    app::setTreeMark(tv, selected, app::TVUNMARKED);
    MARKCHILDREN(tv, false);
    MODEMARKS(tv);
}

// Every item changes: no ancestor needs an update.
void CIRCUITCHOOSER::PBOBMARKALL() { MARKCOMPLETETV(tree(), true); }
void CIRCUITCHOOSER::PBOBUNMARKALL() { MARKCOMPLETETV(tree(), false); }

// Replaces _XASELECTED with the marks as they stand now. With no mark at all it shows a message
// and returns false, and the OK handlers then keep the dialog open.
bool CIRCUITCHOOSER::COLLECT() {
    // Boards and busbars come along; the writer keeps the lines it needs.
    _XASELECTED = app::markedTreeItems(tree());
    if (!_XASELECTED.empty()) return true;
    app::MBOX(app::handleOf(dialog_.window()), "Keine Stromkreise selektiert.", "Info", chooserInfoBox());
    return false;
}

// The tree is filled by the CIRCUITCHOOSER part before this body runs, so all items can be marked
// here. The user starts with everything chosen and takes away what is not wanted.
EDSADIALOG::EDSADIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<OXCM> engine,
                       std::shared_ptr<classification::OYOBS> structure, const std::vector<std::string>& filter,
                       const std::shared_ptr<classification::OYOB>& current)
    : EDSAWIN(owner, calledByCad), CIRCUITCHOOSER(*this, std::move(engine), std::move(structure), filter, current) {
    // Replaces the class name that the EDSAWIN constructor has set.
    setClassName("EDSADIALOG");
    get<gui::Edit>("SLEVOLTAGE").setText(chooserDefaultText(kPxiVoltageDefault, "110"));
    get<gui::Edit>("SLERATING").setText(chooserDefaultText(kPxiRatingDefault, "10"));
    auto& tv = tree();
    MARKCOMPLETETV(tv, true);
    if (const std::string root = tv.firstChild(""); !root.empty()) tv.expand(root);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

// The voltage must be a complete number above 0: "110.5" passes, while "0", "-5" and an empty
// field bring the message.
bool EDSADIALOG::CHECKINPUT() {
    const auto voltage = chooserNumber(get<gui::Edit>("SLEVOLTAGE").text());
    if (voltage && *voltage > 0) return true;
    app::MBOX(app::handleOf(window()), "Ungültige Spannung.", "Info", chooserInfoBox());
    return false;
}

// The order matters: a bad voltage stops everything, so it never reaches the defaults. The inputs
// are stored before the marks are collected, so they are remembered even if no circuit is marked
// and the dialog stays open.
void EDSADIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    const std::string voltage = get<gui::Edit>("SLEVOLTAGE").text();
    const std::string rating = get<gui::Edit>("SLERATING").text();
    if (app::OYDEFAULTS* d = chooserDefaults()) {
        // The store keeps them in memory and cannot refuse.
        (void)d->SETDEFAULT(kPxiVoltageDefault, Value(voltage));
        (void)d->SETDEFAULT(kPxiRatingDefault, Value(rating));
    }
    // The texts go to the defaults as typed; these fields carry the numeric values that
    // showChooser's callback passes on.
    _XFVOLTAGE = num::val(voltage);
    _XFRATING = num::val(rating);
    if (!COLLECT()) return;
    ENDDIALOG(0);
}

// Opposite start to EDSADIALOG: nothing is marked, so pressing OK at once leads to COLLECT's
// message.
SELECTCIRCUITSDIALOG::SELECTCIRCUITSDIALOG(QWidget* owner, bool calledByCad, std::shared_ptr<OXCM> engine,
                                           std::shared_ptr<classification::OYOBS> structure,
                                           const std::vector<std::string>& filter,
                                           const std::shared_ptr<classification::OYOB>& current)
    : SELECTCIRCUITSWIN(owner, calledByCad),
      CIRCUITCHOOSER(*this, std::move(engine), std::move(structure), filter, current) {
    setClassName("SELECTCIRCUITSDIALOG");
    MARKCOMPLETETV(tree(), false);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void SELECTCIRCUITSDIALOG::PBOK() {
    if (COLLECT()) ENDDIALOG(0);
}

namespace {

// The circuit stays null when the first argument is absent, and the filter stays empty when the
// second is absent or not an array.
struct ChooserArgs {
    std::shared_ptr<const CMCIRCUITARGS> circuit;
    std::vector<std::string> filter;
};

ChooserArgs chooserArgs(const std::vector<Value>& args) {
    ChooserArgs a;
    if (!args.empty()) a.circuit = args[0].objectAs<CMCIRCUITARGS>();
    if (args.size() > 1 && args[1].isArray())
        for (const auto& v : args[1].array()) a.filter.push_back(v.textOr());
    return a;
}

Value chooserSelection(const std::vector<std::string>& ozs) {
    Value::Array out;
    for (const auto& oz : ozs) out.push_back(Value(oz));
    return Value(std::move(out));
}

// D must offer the common constructor signature and _XASELECTED. The callback reads further fields
// from the dialog, which is still alive at that point because it is a local object here.
template <class D>
app::DialogOutcome showChooser(app::WindowHandle owner, const std::vector<Value>& args,
                               const std::function<void(D&, app::DialogOutcome&)>& results) {
    // Without a circuit object the engine, structure and board are all passed as null, and the
    // dialog opens with an empty tree.
    const ChooserArgs a = chooserArgs(args);
    D dialog(app::ownWidgetOf(owner), false, a.circuit ? a.circuit->engine : nullptr,
             a.circuit ? a.circuit->structure : nullptr, a.filter, a.circuit ? a.circuit->board : nullptr);
    app::DialogOutcome out = app::showWindowOutcome(dialog);
    // Only status 0, set by ENDDIALOG(0) in the OK handlers, carries results; after any other
    // ending the caller gets the status without a selection.
    if (out.status == 0) {
        out.results["_XASELECTED"] = chooserSelection(dialog._XASELECTED);
        if (results) results(dialog, out);
    }
    return out;
}

}  // namespace

// Must run before one of the two dialogs is requested by name. The template argument is spelled
// out because it cannot be deduced from a lambda passed for a std::function parameter.
void installCircuitChoosers() {
    app::registerLaterDialog("EDSADIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        return showChooser<EDSADIALOG>(owner, args, [](EDSADIALOG& d, app::DialogOutcome& out) {
            out.results["_XFVOLTAGE"] = Value(d._XFVOLTAGE);
            out.results["_XFRATING"] = Value(d._XFRATING);
        });
    });
    app::registerLaterDialog("SELECTCIRCUITSDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // The empty braces make an empty callback, which showChooser skips: this dialog has
        // nothing to return beyond the selection.
        return showChooser<SELECTCIRCUITSDIALOG>(owner, args, {});
    });
}

}  // namespace tamo::cables
