// The five attribute-aware item editors by class name, for the explorer.
#include "objects/dialogs/bmudaeditors.h"
#include "objects/dialogs/circuiteditor.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/dialogs/subtypeeditors.h"

namespace tamo::objects {

// Only stores factories; no editor is built here. The names must match what the explorer asks for,
// since CREATEITEMEDITOR returns null for a class nobody registered.
void installItemEditors() {
    using ITEM = std::shared_ptr<classification::OYOB>;
    // The last argument stays unnamed: the shared factory signature carries sameLevel, but an
    // editor for an existing item has no use for it.
    registerItemEditor("OXBMUDADIALOG", [](ITEMEXPLORER& owner, bool cad, ITEM item, bool) {
        // The editor keeps a reference to owner, so the explorer must outlive it.
        return std::unique_ptr<ITEMEDITOR>(std::make_unique<OXBMUDADIALOG>(owner, cad, std::move(item)));
    });
    // Here sameLevel is passed on, as it decides whether new items go beside the item handed over.
    registerItemEditor("OXBMNEWUDADIALOG", [](ITEMEXPLORER& owner, bool cad, ITEM item, bool sameLevel) {
        return std::unique_ptr<ITEMEDITOR>(std::make_unique<OXBMNEWUDADIALOG>(owner, cad, std::move(item), sameLevel));
    });
    registerItemEditor("OXCIRCUITDIALOG", [](ITEMEXPLORER& owner, bool cad, ITEM item, bool) {
        return std::unique_ptr<ITEMEDITOR>(std::make_unique<OXCIRCUITDIALOG>(owner, cad, std::move(item)));
    });
    registerItemEditor("OXSUBTYPEDIALOG", [](ITEMEXPLORER& owner, bool cad, ITEM item, bool) {
        return std::unique_ptr<ITEMEDITOR>(std::make_unique<OXSUBTYPEDIALOG>(owner, cad, std::move(item)));
    });
    registerItemEditor("OXSUBTYPENEWDIALOG", [](ITEMEXPLORER& owner, bool cad, ITEM item, bool sameLevel) {
        return std::unique_ptr<ITEMEDITOR>(
            std::make_unique<OXSUBTYPENEWDIALOG>(owner, cad, std::move(item), sameLevel));
    });
}

}  // namespace tamo::objects
