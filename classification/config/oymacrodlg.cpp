#include "classification/config/oymacrodlg.h"

#include <QDialog>
#include <any>
#include <cmath>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/inputcheck.h"
#include "classification/macroitem.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::classification {

OYMACROWIN::OYMACROWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "oyMacroWIN", calledByCad) {
    setClassName("OYMACRODIALOG");
}

OYMACRODIALOG::OYMACRODIALOG(QWidget* owner, bool calledByCad, OYOBS* tree, OYOB& item, int position)
    : OYMACROWIN(owner, calledByCad), tree_(tree), item_(item), position_(position) {
    auto& lv = adopt<app::OXLV>("LVMACRO");
    lv.setGridLines(true);
    lv.setSingleSelection(true);
    macros_ = std::make_unique<OYMACROS>();
    macros_->SETUPLV(lv);
    macros_->MACROS2LV(lv);
    // The labels show the translated catalogue labels.
    (void)ADDNOTRANSLATECONTROL(*control("FTPAR1"));
    (void)ADDNOTRANSLATECONTROL(*control("FTPAR2"));
    setErrorLine(control("ERRMSG"));
    if (auto* line = dynamic_cast<gui::FixedText*>(control("ERRMSG"))) line->setErrorLineStyle();
    CLEARERRMSG();
    on("PBTEST", gui::Event::Clicked, [this] { PBTEST(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    SETCURRENT();
    MODECONTROLS();
}

OYMACRODIALOG::~OYMACRODIALOG() = default;

app::OXLV& OYMACRODIALOG::list() const { return get<app::OXLV>("LVMACRO"); }

void OYMACRODIALOG::SETCURRENT() {
    current_ = nullptr;
    const auto rows = list().GETSELECTEDITEMS();
    if (rows.size() != 1) return;
    if (const std::any* value = rows.front().columnValue("MACRO_TAG"))
        if (const auto* entry = std::any_cast<const OYMACRO*>(value)) current_ = *entry;
}

void OYMACRODIALOG::MODECONTROLS() {
    const bool on = current_ != nullptr;
    control("PBOK")->setEnabled(on);
    control("PBTEST")->setEnabled(on);
    const auto showParameter = [this](bool has, const std::string& label, const char* labelName, const char* field) {
        if (has) {
            control(labelName)->setCaption(label + ":");
            control(labelName)->show();
            control(field)->show();
        } else {
            control(labelName)->hide();
            control(field)->hide();
        }
    };
    showParameter(on && current_->_XLPAR1, on ? current_->_XCPAR1DESCR : std::string(), "FTPAR1", "SLEPAR1");
    showParameter(on && current_->_XLPAR2, on ? current_->_XCPAR2DESCR : std::string(), "FTPAR2", "SLEPAR2");
}

int OYMACRODIALOG::limit(int type, int fixed) const {
    if (type == OYMACROS::KTYPEFIX) return fixed;
    if (type != OYMACROS::KTYPECURRENTLEVEL) return 0;
    // The level the OZ mask of the tree's ordering system gives the item's OZ.
    const auto* mask = tree_ && tree_->_XOOSYSTEM ? tree_->_XOOSYSTEM->_XOOZMASK.get() : nullptr;
    return mask ? mask->THISTITELSTUFIG(common::trimSpaces(item_._XCOZ)) : 0;
    return 0;
}

bool OYMACRODIALOG::checkParameter(const std::string& field, int minType, int min, int maxType, int max) {
    const int lower = limit(minType, min);
    const int upper = limit(maxType, max);
    auto& edit = get<gui::Edit>(field);
    const std::string text = common::trimSpaces(edit.text());
    // The shared integer check compares the amount only; a value below the
    // lower limit ("-5" for a subtrahend) is refused here as well.
    const bool ok = app::CHECK_INTEGER_INPUT(text, lower, upper, false) && app::OXVAL(text) >= lower;
    if (!ok) {
        ERRMSG(app::_T("Ungültiger Wert (") + std::to_string(lower) + "-" + std::to_string(upper) + ").", true);
        edit.setFocus();
        return false;
    }
    edit.setText(std::to_string(static_cast<long long>(std::llround(app::OXVAL(text)))));
    return true;
}

bool OYMACRODIALOG::CHECKINPUT() {
    if (!current_) return false;
    const OYMACRO& m = *current_;
    if (m._XLPAR1 && !checkParameter("SLEPAR1", m._XIPAR1MINTYPE, m._XIPAR1MIN, m._XIPAR1MAXTYPE, m._XIPAR1MAX))
        return false;
    if (m._XLPAR2 && !checkParameter("SLEPAR2", m._XIPAR2MINTYPE, m._XIPAR2MIN, m._XIPAR2MAXTYPE, m._XIPAR2MAX))
        return false;
    CLEARERRMSG();
    return true;
}

std::string OYMACRODIALOG::BUILDMACRO() const {
    if (!current_) return {};
    std::string text = current_->_XCBASETAG;
    if (current_->_XLPAR1) text += common::trimSpaces(get<gui::Edit>("SLEPAR1").text());
    if (current_->_XLPAR2) text += common::trimSpaces(get<gui::Edit>("SLEPAR2").text());
    return text + ")";
}

std::string OYMACRODIALOG::inserted(const std::string& macro, const std::string& expression) const {
    // Before the 1-based position, nothing removed; beyond the end it is appended.
    const std::size_t at = position_ < 1 ? 0 : std::min(static_cast<std::size_t>(position_ - 1), macro.size());
    return macro.substr(0, at) + expression + macro.substr(at);
}

void OYMACRODIALOG::PBTEST() {
    if (!CHECKINPUT()) return;
    const std::string oldMacro = item_._XCMACRO;
    const std::string oldDescr = item_._XCDESCR;
    const std::string expression = BUILDMACRO();
    const auto evaluate = [&] {
        // "($D0)" alone is the item's own text: it is shown as it was.
        if (common::trimSpaces(item_._XCMACRO) == "($D0)")
            item_._XCDESCR = oldDescr;
        else if (tree_)
            (void)tree_->EVALUATEMACRO(item_);
    };
    item_._XCMACRO = expression;
    evaluate();
    const std::string first = item_._XCDESCR;
    item_._XCMACRO = inserted(oldMacro, expression);
    evaluate();
    const std::string second = item_._XCDESCR;
    const std::string whole = item_._XCMACRO;
    item_._XCMACRO = oldMacro;
    item_._XCDESCR = oldDescr;
    app::MBOX(app::handleOf(window()), expression + " -> \"" + first + "\"\r\n" + whole + " -> \"" + second + "\"",
              "Info", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
}

void OYMACRODIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XCMACRO = inserted(item_._XCMACRO, BUILDMACRO());
    _XSIRC = 0;
    (void)ENDDIALOG(0);
}

void OYMACRODIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVMACRO") return;
    SETCURRENT();
    MODECONTROLS();
}

void OYMACRODIALOG::controlEvent(gui::Control& c, gui::Event ev) {
    _OXBASEDIALOG::controlEvent(c, ev);
    if (c.name() == "LVMACRO" && (ev == gui::Event::SelectionChanged || ev == gui::Event::MouseDown))
        DISPATCHLVS("LVMACRO");
}

void installMacroAssistant() {
    app::registerLaterDialog("OYMACRODIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        const auto context = args.size() > 3 ? args[3].objectAs<OYMACROITEM>() : nullptr;
        // Without the item there is nothing to number: not shown.
        if (!context || !context->item()) {
            out.status = -1;
            return out;
        }
        const int position = args.size() > 2 ? static_cast<int>(args[2].numberOr(1)) : 1;
        const bool calledByCad = !args.empty() && args[0].isLogical() && args[0].logical();
        OYMACRODIALOG dlg(app::ownWidgetOf(owner), calledByCad, context->tree(), *context->item(), position);
        dlg.SHOW();
        out.status = dlg._XSIRC == 0 ? 0 : 2;
        if (out.status == 0) out.results["_XCMACRO"] = Value(dlg._XCMACRO);
        return out;
    });
}

}  // namespace tamo::classification
