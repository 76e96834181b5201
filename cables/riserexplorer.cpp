/*
 * Registers a maker that turns an argument list into a request for the explorer, based on a cable
 * link object. Argument 0 supplies the object and its structure, arguments 2 to 4 select which of
 * its dialog handlers are attached.
 */
#include "cables/riserexplorer.h"

#include <QDialog>

#include "cables/oxcmlinks.h"
#include "classification/classlinks.h"
#include "classification/osystemlater.h"

namespace tamo::cables {

namespace {

// The riser structure's call-backs by the names its caller passed.
classification::OSYSTEMCLIENT riserClient(const std::shared_ptr<OXCMLINKS>& links, const std::vector<Value>& args,
                                          QWidget* owner) {
    // A missing argument reads as an empty name, which leaves that handler unset.
    auto name = [&](std::size_t i) { return i < args.size() ? args[i].textOr() : std::string(); };
    classification::OSYSTEMCLIENT c;
    // The handlers hold the links by shared pointer, so the object lives as long as they do.
    if (name(2) == "MODECMLINKDIALOG")
        c.mode = [links](classification::OBITEMDIALOG& d) { return links->MODECMLINKDIALOG(d); };
    if (name(3) == "CHECKCMLINKDIALOG")
        c.check = [links](classification::OBITEMDIALOG& d) { return links->CHECKCMLINKDIALOG(d); };
    if (name(4) == "EXTRACMLINKDIALOG")
        c.extra = [links, owner](classification::OBITEMDIALOG& d) {
            // The extra dialog's parent is the item dialog's window, or the owner if the item
            // dialog is no gui::Dialog.
            auto* dialog = dynamic_cast<gui::Dialog*>(&d);
            return links->EXTRACMLINKDIALOG(d, dialog ? static_cast<QWidget*>(dialog->window()) : owner);
        };
    return c;
}

}  // namespace

void installRiserExplorer() {
    classification::setExplorerRequestMaker(
        [](const std::vector<Value>& args, QWidget* owner) -> std::shared_ptr<classification::OSYSTEMREQUEST> {
            auto links = args.empty() ? nullptr : args[0].objectAs<OXCMLINKS>();
            if (!links) return nullptr;
            auto request = std::make_shared<classification::OSYSTEMREQUEST>();
            request->owned = links->_XOOBS;
            request->client = riserClient(links, args, owner);
            return request;
        });
}

}  // namespace tamo::cables
