#include "classification/osystemlater.h"

#include <QDialog>

#include "app/mbox.h"
#include "cables/oxcmlinks.h"
#include "classification/oyobs.h"

namespace tamo::classification {

namespace {

// The riser structure's call-backs by the names its caller passed.
OSYSTEMCLIENT riserClient(const std::shared_ptr<cables::OXCMLINKS>& links, const std::vector<Value>& args,
                          QWidget* owner) {
    auto name = [&](std::size_t i) { return i < args.size() ? args[i].textOr() : std::string(); };
    OSYSTEMCLIENT c;
    if (name(2) == "MODECMLINKDIALOG")
        c.mode = [links](OBITEMDIALOG& d) { return links->MODECMLINKDIALOG(d); };
    if (name(3) == "CHECKCMLINKDIALOG")
        c.check = [links](OBITEMDIALOG& d) { return links->CHECKCMLINKDIALOG(d); };
    if (name(4) == "EXTRACMLINKDIALOG")
        c.extra = [links, owner](OBITEMDIALOG& d) {
            auto* dialog = dynamic_cast<gui::Dialog*>(&d);
            return links->EXTRACMLINKDIALOG(d, dialog ? static_cast<QWidget*>(dialog->window()) : owner);
        };
    return c;
}

}  // namespace

app::DialogOutcome SHOWOSYSTEMDIALOG(app::WindowHandle owner, OSYSTEMREQUEST& request) {
    app::DialogOutcome outcome;
    OYOBS* tree = request.TREE();
    if (!tree || !tree->_XOOSYSTEM || !tree->_XOOSYSTEM->_XOOZMASK || tree->_XSIRC == -1) {
        outcome.status = -1;
        return outcome;
    }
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
        if (auto links = args[0].objectAs<cables::OXCMLINKS>()) {
            OSYSTEMREQUEST request;
            request.owned = links->_XOOBS;
            request.client = riserClient(links, args, app::ownWidgetOf(owner));
            return SHOWOSYSTEMDIALOG(owner, request);
        }
        // A window's own tree with its call-backs: {client, start OZ, mode,
        // check, extra, ...}; "DISABLENEW" anywhere after it.
        if (auto client = args[0].objectAs<OBEXPLORERCLIENT>()) {
            OSYSTEMREQUEST request;
            request.owned = client->_XOOBS;
            request.client.mode = client->callbacks.mode;
            request.client.check = client->callbacks.check;
            if (request.owned && args.size() > 1 && !args[1].textOr().empty())
                request.start = request.owned->SEEKOB(args[1].textOr());
            bool disableNew = false;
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
