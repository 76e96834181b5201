/*
 * Fills two list dialogs with strings from the importers and turns the way each one ends into a
 * code. The dialog of record kinds also keeps its code in IRC, while the one of ordinal numbers
 * can be opened by class name through a registered function that first turns its arguments into
 * strings.
 */
#include "tender/legacy/gaebsadlg.h"

#include "app/ui/laterdialog.h"
#include "platform/gui/controls.h"

namespace tamo::tender::legacy {

namespace {

// The texts to list, one argument each.
std::vector<std::string> textsOf(const std::vector<Value>& args) {
    std::vector<std::string> out;
    for (const Value& v : args) out.push_back(v.textOr());
    return out;
}

}  // namespace

GAEBSANOTSUPPORTEDWIN::GAEBSANOTSUPPORTEDWIN(QWidget* owner) : _OXLDIALOG(owner, "GAEBSANOTSUPPORTEDWIN") {}

GAEBSANOTSUPPORTEDDIALOG::GAEBSANOTSUPPORTEDDIALOG(QWidget* owner, const std::vector<std::string>& kinds)
    : GAEBSANOTSUPPORTEDWIN(owner) {
    setClassName("GAEBSANOTSUPPORTEDDIALOG");
    auto& list = get<gui::ListBox>("LBSATZARTEN");
    for (const std::string& kind : kinds) list.addItem(kind);
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
    on("PUSHBUTTON2", gui::Event::Clicked, [this] { PUSHBUTTON2(); });
}

void GAEBSANOTSUPPORTEDDIALOG::PUSHBUTTON1() { ENDDIALOG(0); }

void GAEBSANOTSUPPORTEDDIALOG::PUSHBUTTON2() { ENDDIALOG(2); }

// IRC is set before the dialog ends, so the caller finds it afterwards. An end that bypasses this
// method leaves the initial 2, which counts as cancelled.
void GAEBSANOTSUPPORTEDDIALOG::ENDDIALOG(int code) {
    IRC = code;
    (void)endDialog(code);
}

GAEB84INNOGOODWIN::GAEB84INNOGOODWIN(QWidget* owner) : _OXLDIALOG(owner, "GAEB84INNOGOODWIN") {}

GAEB84INNOGOODDIALOG::GAEB84INNOGOODDIALOG(QWidget* owner, const std::vector<std::string>& numbers)
    : GAEB84INNOGOODWIN(owner) {
    setClassName("GAEB84INNOGOODDIALOG");
    auto& list = get<gui::ListBox>("LBNOGOOD");
    for (const std::string& number : numbers) list.addItem(number);
    // Items count from 1, and an empty list has none to select.
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
    on("PUSHBUTTON1", gui::Event::Clicked, [this] { PUSHBUTTON1(); });
}

void GAEB84INNOGOODDIALOG::PUSHBUTTON1() { (void)endDialog(0); }

void installLegacyImportDialogs() {
    // Has to be registered before an importer asks for the dialog by name.
    app::registerLaterDialog("GAEB84INNOGOODDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        GAEB84INNOGOODDIALOG dlg(app::ownWidgetOf(owner), textsOf(args));
        app::DialogOutcome out;
        // Any end code other than 0 is reported as 2.
        out.status = static_cast<std::int16_t>(dlg.execModal() == 0 ? 0 : 2);
        return out;
    });
}

}  // namespace tamo::tender::legacy
