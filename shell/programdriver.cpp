#include "shell/programdriver.h"

#include <QTimer>

#include "platform/automation/server.h"
#include "platform/gui/application.h"
#include "platform/gui/testdriver.h"
#include "platform/gui/testscript.h"
#include "shell/mainwincmds.h"
#include "shell/mainwindow.h"

namespace tamo::shell {

namespace {

const char* kDriverIntrospection =
    "<interface name=\"tamoCAD.TestDriver\">\n"
    "  <method name=\"Command\">\n"
    "    <arg name=\"operation\" type=\"s\" direction=\"in\"/>\n"
    "    <arg name=\"outcome\" type=\"i\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"Caption\">\n"
    "    <arg name=\"caption\" type=\"s\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"Menu\">\n"
    "    <arg name=\"items\" type=\"s\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"Choose\">\n"
    "    <arg name=\"item\" type=\"i\" direction=\"in\"/>\n"
    "    <arg name=\"known\" type=\"b\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"Key\">\n"
    "    <arg name=\"sequence\" type=\"s\" direction=\"in\"/>\n"
    "    <arg name=\"known\" type=\"b\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"Toolbar\">\n"
    "    <arg name=\"buttons\" type=\"s\" direction=\"out\"/>\n"
    "  </method>\n"
    "</interface>\n";

automation::Value text(const std::string& s) { return automation::Value{s}; }

}  // namespace

std::unique_ptr<automation::Server> publishProgramDriver(const automation::Bus& bus) {
    auto server = std::make_unique<automation::Server>(bus, kDriverPath, kDriverInterface, kDriverIntrospection);
    server->addMethod("Command", {"s"}, [](const automation::Values& a, const automation::ReplyHandle& r) {
        const std::string op = automation::toText(a[0]);
        TAMOCADWINDOW* w = mainWindow();
        // A command the window's menu does not offer is one no user of this
        // edition can give: the log says so, for the census of the cases.
        if (gui::test::scripted()) gui::test::record({"command", op, w && w->offersItemFor(op) ? "menu" : "outside"});
        const bool known = w && w->offers(op) &&
                           (hasMainWindowCommand(op) || op == "ABOUTEVENT" || op == "TAMOCADENDE");
        if (!known) {
            r->send({automation::Value{std::int32_t(kCommandUnknown)}});
            return;
        }
        if (!gui::test::scripted()) {
            // The user answers the command's dialogs at the display: the
            // caller hears at once that it started, and the command runs from
            // the event loop, not inside the bus call.
            r->send({automation::Value{std::int32_t(kCommandStarted)}});
            QTimer::singleShot(0, [op] {
                if (TAMOCADWINDOW* win = mainWindow()) gui::guarded([&] { win->command(0, op); });
            });
            return;
        }
        // Answered when the command is done (scripted dialogs do not wait);
        // the exit command is answered before the program goes.
        if (op == "TAMOCADENDE") r->send({automation::Value{std::int32_t(kCommandDone)}});
        gui::guarded([&] { w->command(0, op); });
        if (!r->sent()) r->send({automation::Value{std::int32_t(kCommandDone)}});
    });
    server->addMethod("Caption", {""}, [](const automation::Values&, const automation::ReplyHandle& r) {
        TAMOCADWINDOW* w = mainWindow();
        r->send({text(w ? w->title() : std::string())});
    });
    // One line per menu item: number, 1 when enabled, text.
    server->addMethod("Menu", {""}, [](const automation::Values&, const automation::ReplyHandle& r) {
        std::string out;
        if (TAMOCADWINDOW* w = mainWindow())
            for (int id : w->itemIds())
                out += std::to_string(id) + "\t" + (w->isItemEnabled(id) ? "1" : "0") + "\t" + w->itemText(id) + "\n";
        r->send({text(out)});
    });
    // A menu item chosen by its number, as a user clicks it: a disabled item
    // does nothing. Answered when the item's command is done.
    server->addMethod("Choose", {"i"}, [](const automation::Values& a, const automation::ReplyHandle& r) {
        TAMOCADWINDOW* w = mainWindow();
        const int id = static_cast<int>(automation::toInt(a[0]));
        const bool known = w && w->hasItem(id);
        if (known) w->trigger(id);
        if (!r->sent()) r->send({automation::Value{known}});
    });
    // An accelerator key pressed on the main window.
    server->addMethod("Key", {"s"}, [](const automation::Values& a, const automation::ReplyHandle& r) {
        TAMOCADWINDOW* w = mainWindow();
        const bool known = w && w->pressKey(automation::toText(a[0]));
        if (!r->sent()) r->send({automation::Value{known}});
    });
    // One line per toolbar entry: item number (0 for a separator), 1 when
    // usable, tooltip.
    server->addMethod("Toolbar", {""}, [](const automation::Values&, const automation::ReplyHandle& r) {
        std::string out;
        if (TAMOCADWINDOW* w = mainWindow())
            for (const auto& b : w->toolbarState())
                out += std::to_string(b.id) + "\t" + (b.enabled ? "1" : "0") + "\t" + b.tooltip + "\n";
        r->send({text(out)});
    });
    if (!server->publish()) return nullptr;
    return server;
}

}  // namespace tamo::shell
