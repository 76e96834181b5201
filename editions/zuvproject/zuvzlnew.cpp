/*
 * Asks for two codes with radio buttons and registers this dialog and the batch plot under their
 * names. Each registered function builds its dialog on the stack, shows it modally through
 * showWindowOutcome and returns the outcome; the codes must be copied into the results before the
 * dialog goes out of scope.
 */
#include "editions/zuvproject/zuvzlnew.h"

#include <QDialog>

#include <utility>

#include "app/ui/laterdialog.h"
#include "editions/zuvproject/zuvbatchplot.h"
#include "platform/gui/controls.h"

namespace tamo::editions {

ZUVZLNEWDIALOG::ZUVZLNEWDIALOG(QWidget* owner) : ZUVZLNEWWIN(owner) {
    setClassName("ZUVZLNEWDIALOG");
    // One button of each group is pressed from the start, so OK has a code for both without a
    // click.
    get<gui::RadioButton>("RBA0").setChecked(true);
    get<gui::RadioButton>("RBCAD").setChecked(true);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void ZUVZLNEWDIALOG::PBOK() {
    // The first pressed button of each group decides.
    static const std::pair<const char*, const char*> kFormats[] = {
        {"RBA0", "0"}, {"RBA1", "1"}, {"RBA2", "2"}, {"RBA3", "3"}, {"RBA4", "4"}};
    // The codes go to the caller as written here; the one for RBPC is "MAN".
    static const std::pair<const char*, const char*> kTypes[] = {{"RBCAD", "CAD"}, {"RBPZL", "PZL"}, {"RBPC", "MAN"}};
    for (const auto& [button, code] : kFormats)
        if (get<gui::RadioButton>(button).isChecked()) {
            _XCFORMAT = code;
            break;
        }
    for (const auto& [button, code] : kTypes)
        if (get<gui::RadioButton>(button).isChecked()) {
            _XCID = code;
            break;
        }
    ENDDIALOG(0);
}

void installZuvDialogs() {
    app::registerLaterDialog("ZUVBATCHPLOTDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        ZUVBATCHPLOTDIALOG dlg(app::ownWidgetOf(owner));
        return app::showWindowOutcome(dlg);
    });
    app::registerLaterDialog("ZUVZLNEWDIALOG", [](app::WindowHandle owner, const std::vector<Value>&) {
        ZUVZLNEWDIALOG dlg(app::ownWidgetOf(owner));
        app::DialogOutcome out = app::showWindowOutcome(dlg);
        // After a cancel the results carry neither code.
        if (out.status == 0) {
            out.results["_XCFORMAT"] = Value(dlg._XCFORMAT);
            out.results["_XCID"] = Value(dlg._XCID);
        }
        return out;
    });
}

}  // namespace tamo::editions
