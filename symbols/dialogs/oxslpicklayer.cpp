/*
 * Lets the user choose one layer from a list, and connects the symbol dialogs with the code that
 * opens them. The constructor fills a list box and keeps the layer objects in a parallel vector;
 * confirming turns the chosen row back into an object of that vector. PickLayerLinks runs the
 * modal dialogs for callers that know just the SymbolDialogLinks interface and turns their end
 * codes into plain results. The install function at the end has to run before those links can be
 * used.
 */
#include "symbols/dialogs/oxslpicklayer.h"
#include "symbols/dialogs/blockswapdialog.h"
#include "symbols/dialogs/oxcadialog.h"
#include "symbols/dialogs/oxlegdialog.h"
#include "symbols/dialogs/oxsymvisdialog.h"
#include "symbols/dialogs/symswapdialog.h"
#include "symbols/dialogs/tbdialog.h"
#include "symbols/dialogs/varglobaldialog.h"
#include "symbols/symman.h"

#include "app/values/exchangefile.h"
#include "common/numtext.h"
#include "symbols/dialogs/oxsldimdialog.h"
#include "symbols/dialogs/oxslpick.h"
#include "symbols/oxslresmerge.h"
#include "symbols/oxslsymgroup.h"

namespace tamo::symbols {

OXSLPICKLAYERDIALOG::OXSLPICKLAYERDIALOG(QWidget* owner, bool calledByCad, const LayerChoice& choice)
    : OXSLPICKLAYERWIN(owner, calledByCad) {
    setClassName("OXSLPICKLAYERDIALOG");
    if (choice.filterMode) setCaption("Layerfilter setzen");  // translated with the dialog
    auto& lb = get<gui::ListBox>("LBLAYER");
    // Both branches have to leave layers_ in the order of the list's item values, because PBOK
    // uses a value as a 1-based index into it.
    if (choice.group) {
        layers_ = choice.group->_XALAYERS;
        choice.group->LAYERS2LB(lb, choice.position);
    } else {
        lb.clear();
        for (std::size_t i = 0; i < choice.layers.size(); ++i) {
            layers_.push_back(choice.layers[i].second);
            lb.addItem(choice.layers[i].first, std::to_string(i + 1));
        }
        // A start position outside the list falls back to the first row: with 3 layers, position 5
        // or 0 selects row 1.
        if (lb.itemCount() > 0)
            lb.setCurrentItemNo(choice.position >= 1 && choice.position <= lb.itemCount() ? choice.position : 1);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("LBLAYER", gui::Event::DoubleClicked, [this] { PBOK(); });
}

void OXSLPICKLAYERDIALOG::PBOK() {
    const auto& lb = get<gui::ListBox>("LBLAYER");
    const int no = lb.currentItemNo();
    // The position comes from the item's value, not from its row number; no current row gives 0,
    // which the range check below turns away.
    const int position = no > 0 ? static_cast<int>(num::val(lb.itemValue(no))) : 0;
    if (position < 1 || position > static_cast<int>(layers_.size())) return;  // nothing chosen yet
    _XSILAYER = static_cast<std::int16_t>(position);
    _XOLAYER = layers_[static_cast<std::size_t>(position - 1)];
    if (LCALLEDBYCAD()) {
        setStatusToSend(app::kStatusTerminate);
        setResultsToSend({_XOLAYER->_XCDESCR, _XOLAYER->_XCSHORTCUT});
    }
    ENDDIALOG(0);
}

namespace {

class PickLayerLinks : public SymbolDialogLinks {
public:
    LayerChoiceResult pickLayer(QWidget* owner, bool calledByCad, const LayerChoice& choice) override {
        OXSLPICKLAYERDIALOG dlg(owner, calledByCad, choice);
        dlg.SHOW();
        LayerChoiceResult result;
        // A result counts as confirmed when the end code is 0 and a layer was set, so callers may
        // use result.layer once confirmed is true.
        if (dlg._XSIRC == 0 && dlg._XOLAYER) {
            result.confirmed = true;
            result.layer = dlg._XOLAYER;
            result.position = dlg._XSILAYER;
        }
        return result;
    }
    std::optional<std::pair<double, double>> pickSize(QWidget* owner, bool calledByCad,
                                                      const OXSLSYM& symbol) override {
        OXSLDIMDIALOG dlg(owner, calledByCad, symbol);
        dlg.SHOW();
        if (dlg._XSIRC != 0) return std::nullopt;
        return std::make_pair(dlg._XFLENGTH, dlg._XFWIDTH);
    }
};

}  // namespace

void installSymbolDialogs() {
    // The registry receives a pointer, so the object is static and outlives this call.
    static PickLayerLinks links;
    setSymbolDialogLinks(&links);
    installSymbolChooser();
    installSymbolManager();
    installResourceMergeDialog();
    installLibraryServices();
    installBlockSwapDialog();
    installSymbolSwapDialog();
    installLegendDialog();
    installSymVisDialog();
    installToolbarDialog();
    installContourDialog();
    installGlobalVariablesDialog();
}

}  // namespace tamo::symbols
