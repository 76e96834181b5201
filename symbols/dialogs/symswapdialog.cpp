#include "symbols/dialogs/symswapdialog.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "common/numtext.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

// A choice stored as "1"/"0"; "1" is stored on first use.
bool storedOn(const char* key) { return num::val(defaultText(key, "1")) != 0; }

}  // namespace

OXSYMSWAPWINDOW::OXSYMSWAPWINDOW(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "OXSYMSWAPWINDOW", calledByCad) {}

OXSYMSWAPDIALOG::OXSYMSWAPDIALOG(QWidget* owner, bool calledByCad) : OXSYMSWAPWINDOW(owner, calledByCad) {
    setClassName("OXSYMSWAPDIALOG");
    // Both choices are on until the project stores otherwise.
    get<gui::Button>("CBKEEPROTATION").setChecked(storedOn(kSymSwapKeepRotationKey));
    get<gui::Button>("CBERASE").setChecked(storedOn(kSymSwapEraseKey));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXSYMSWAPDIALOG::PBOK() {
    const std::string keep = get<gui::Button>("CBKEEPROTATION").isChecked() ? "1" : "0";
    const std::string erase = get<gui::Button>("CBERASE").isChecked() ? "1" : "0";
    symbolSettings().SETDEFAULT(kSymSwapKeepRotationKey, Value(keep));
    symbolSettings().SETDEFAULT(kSymSwapEraseKey, Value(erase));

    const app::WindowHandle owner = app::handleOf(window());
    objects::OXIDATAIPC objects;
    // A damaged object file is refused by the store below, with its message.
    objects.GETDATA();
    if (objects._XAOBJECTS.empty()) {
        // Without a source symbol there is nothing to swap: the CAD side gets
        // an empty object list and a cancel.
        if (!objects::putObjectsForCad(objects, owner)) return;
        setStatusToSend(app::kStatusCancel);
        setResultsToSend({});
        ENDDIALOG(0);
        return;
    }
    const objects::OXIOBJECTPTR source = objects._XAOBJECTS.back();
    objects._XAOBJECTS.pop_back();
    for (const auto& object : objects._XAOBJECTS) object->CLONEPROPS(*source);
    // A failed store or write keeps the dialog open: nothing is reported done.
    if (!objects::storeObjectsForCad(objects, owner)) return;
    setStatusToSend(app::kStatusJob);
    setResultsToSend({keep, erase});
    ENDDIALOG(0);
}

void installSymbolSwapDialog() {
    cadlink::registerDialogClass("OXSYMSWAPDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<OXSYMSWAPDIALOG>(nullptr, true));
    });
}

}  // namespace tamo::symbols
