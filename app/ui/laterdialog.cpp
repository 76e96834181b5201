/*
 * Keeps one process-wide map from class name to the callable that opens the dialog.
 * showLaterDialog runs the callable found there and hands its outcome on.
 */
#include "app/ui/laterdialog.h"

namespace tamo::app {

namespace {

std::map<std::string, LaterDialog>& laterDialogs() {
    static std::map<std::string, LaterDialog> m;
    return m;
}

}  // namespace

void registerLaterDialog(const std::string& className, LaterDialog dialog) {
    laterDialogs()[className] = std::move(dialog);
}

void unregisterLaterDialog(const std::string& className) { laterDialogs().erase(className); }

std::optional<DialogOutcome> showLaterDialog(const std::string& className, WindowHandle owner,
                                             const std::vector<Value>& args) {
    auto it = laterDialogs().find(className);
    // A name registered with an empty function counts as unregistered; calling it would throw.
    if (it == laterDialogs().end() || !it->second) {
        NOTIMPLEMENTED(owner);
        return std::nullopt;
    }
    return it->second(owner, args);
}

}  // namespace tamo::app
