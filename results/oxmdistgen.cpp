/*
 * Lets the board generation dialog work over an open result manager window: the registered opener
 * finds the window behind the owner handle, wraps it in a short-lived adapter, and the dialog's
 * calls go through that adapter to the window or its engine.
 */
#include "results/oxmdistgen.h"

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "platform/gui/controls.h"
#include "results/oxm.h"
#include "results/oxmdialog.h"

namespace tamo::results {

QWidget* OXMGENOWNER::ownerWindow() { return window_.window(); }

bool OXMGENOWNER::VGEN(const std::shared_ptr<classification::OYOBS>& cmStructure, cables::OXVGRECS& records,
                       const std::vector<classification::OYOBPTR>& chosen,
                       std::vector<classification::OYOBPTR>& busbars, bool deleteEmpty) {
    return window_.OM().VGEN(window_.window(), cmStructure, records, chosen, busbars, deleteEmpty);
}

void OXMGENOWNER::ERRMSG(const std::string& text) { window_.ERRMSG(text); }
void OXMGENOWNER::CLEARERRMSG() { window_.CLEARERRMSG(); }
void OXMGENOWNER::DISPLAYERRORS() { window_.DISPLAYERRORS(); }
bool OXMGENOWNER::LOCKTRANSACTION() { return window_.LOCKTDBS(); }
// UNLOCKTDBS answers a bool, which is dropped here because the owner interface returns nothing.
void OXMGENOWNER::UNLOCKTRANSACTION() { window_.UNLOCKTDBS(); }

void installBoardGeneration() {
    app::registerLaterDialog("UVMANGENDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        app::DialogOutcome out;
        // The cast gives null for a dialog of another class as well as for no dialog.
        auto* window = dynamic_cast<OXMDIALOG*>(gui::Dialog::fromWindow(app::ownWidgetOf(owner)));
        if (!window) {
            // Only the result manager window can run the evaluation.
            out.status = -1;
            return out;
        }
        // Lives on the stack and holds only a reference to the window, so it must not be kept
        // beyond this call.
        OXMGENOWNER genOwner(*window);
        // Only the first argument counts; an empty list means "3P".
        const std::string mode = args.empty() ? std::string("3P") : args.front().textOr();
        out.status = boards::UVMANGENOPEN(genOwner, mode) ? 0 : 2;
        return out;
    });
}

}  // namespace tamo::results
