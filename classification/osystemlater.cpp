/*
 * Turns a later-dialog call's loosely typed arguments into an OSYSTEMREQUEST and runs the explorer
 * modally on its tree. The first argument decides the route: a ready request, an object the
 * request maker converts, or an OBEXPLORERCLIENT; all of them end in SHOWOSYSTEMDIALOG. Status -1
 * means nothing was shown; otherwise the status is the explorer's own _XSIRC, and results are
 * filled only when that is 0.
 */
#include "classification/osystemlater.h"

#include <QDialog>

#include "app/ui/mbox.h"
#include "classification/classlinks.h"
#include "classification/oyobs.h"

namespace tamo::classification {

app::DialogOutcome SHOWOSYSTEMDIALOG(app::WindowHandle owner, OSYSTEMREQUEST& request) {
    app::DialogOutcome outcome;
    OYOBS* tree = request.TREE();
    // Checked before the explorer is built, because its constructor takes the tree by reference.
    if (!tree || !tree->_XOOSYSTEM || !tree->_XOOSYSTEM->_XOOZMASK || tree->_XSIRC == -1) {
        outcome.status = -1;
        return outcome;
    }
    // Drops notices left from earlier work, so that those processed after OK stem from this run.
    if (request.deliverNotices) tree->CLEARNOTIFICATIONS();
    OSYSTEMDIALOG explorer(app::ownWidgetOf(owner), *tree, request.start, request.client, request.exportImport,
                           request.buildingType, request.pastePrefix);
    if (request.prepare) request.prepare(explorer);
    explorer.SHOW();
    outcome.status = explorer._XSIRC;
    if (explorer._XSIRC == 0) {
        const std::string oz = explorer._XOOB ? explorer._XOOB->_XCOZ : std::string();
        outcome.results["OZ"] = Value(oz);
        outcome.results["_XOOB"] = Value(oz);
        if (request.deliverNotices) tree->PROCESSNOTIFICATIONS();
    }
    return outcome;
}

app::DialogOutcome OSYSTEMLATERDIALOG(app::WindowHandle owner, const std::vector<Value>& args) {
    if (!args.empty()) {
        if (auto request = args[0].objectAs<OSYSTEMREQUEST>()) return SHOWOSYSTEMDIALOG(owner, *request);
        // Another subsystem's own object, e.g. the riser structure with the names of its call-backs.
        if (const auto& make = explorerRequestMaker())
            if (auto request = make(args, app::ownWidgetOf(owner))) return SHOWOSYSTEMDIALOG(owner, *request);
        // A window's own tree with its call-backs: {client, start OZ, mode,
        // check, extra, ...}; "DISABLENEW" anywhere after it.
        if (auto client = args[0].objectAs<OBEXPLORERCLIENT>()) {
            // The request lives on this stack frame, and its shared pointer holds the tree until
            // the explorer has closed. A null _XOOBS ends in status -1.
            OSYSTEMREQUEST request;
            request.owned = client->_XOOBS;
            request.client.mode = client->callbacks.mode;
            request.client.check = client->callbacks.check;
            if (request.owned && args.size() > 1 && !args[1].textOr().empty())
                request.start = request.owned->SEEKOB(args[1].textOr());
            bool disableNew = false;
            // {client, "01", "x", "DISABLENEW"} starts at the item SEEKOB finds for "01" and sets
            // the flag at i = 3.
            for (std::size_t i = 1; i < args.size(); ++i)
                if (args[i].isText() && args[i].text() == "DISABLENEW") disableNew = true;
            if (disableNew) request.prepare = [](OSYSTEMDIALOG& d) { d.DISABLENEW(); };
            return SHOWOSYSTEMDIALOG(owner, request);
        }
    }
    // A caller that passes no tree has nothing to show.
    app::DialogOutcome outcome;
    outcome.status = -1;
    return outcome;
}

void installClassificationExplorer() { app::registerLaterDialog("OSYSTEMDIALOG", OSYSTEMLATERDIALOG); }

}  // namespace tamo::classification
