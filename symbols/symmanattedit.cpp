/*
 * Fills the controls from one tag and a layer tree, and on OK turns them into the three result
 * members. The tag itself is only read, and until OK succeeds the results keep their defaults.
 */
#include "symbols/symmanattedit.h"

#include <QDialog>

#include "app/ui/oytreeview.h"
#include "classification/obsviews.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"

namespace tamo::symbols {

// Holds the layer tree by reference: it must outlive the dialog, because PBOK looks the chosen key
// up in it.
SYMMANATTEDITDIALOG::SYMMANATTEDITDIALOG(QWidget* owner, bool calledByCad, const OYOB& tag, OYOBS& layers)
    : SYMMANATTEDITWIN(owner, calledByCad), layers_(layers) {
    setClassName("SYMMANATTEDITDIALOG");
    adopt<app::OYTREEVIEW>("TVLAYER");
    setErrorLine(control("ERRMSG"));
    CLEARERRMSG();
    get<gui::Edit>("SLEATTNAME").setCaption(tag._XCSHORTCUT);
    const OYOBPTR start = tagLayerOf(tag);
    auto& tv = get<app::OYTREEVIEW>("TVLAYER");
    classification::SETUPTV(layers_, tv);
    classification::TvFillOptions options;
    options.addOhne = true;
    // Without a layer the "<ohne>" entry is the one selected.
    classification::OBS2TV(layers_, tv, start ? classification::TvSelection(start) : classification::TvSelection(0),
                           options);
    // The macro holds the flag as number text: "1" checks the box, "0" leaves it clear.
    get<gui::Button>("CBHIDDEN").setChecked(num::val(common::trimSpaces(tag._XCMACRO)) != 0);
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool SYMMANATTEDITDIALOG::CHECKINPUT() {
    auto& edit = get<gui::Edit>("SLEATTNAME");
    // A name of blanks alone counts as empty.
    if (common::trimSpaces(edit.text()).empty()) {
        ERRMSG("kein Attribut-Name angegeben.");
        edit.setFocus();
        return false;
    }
    return true;
}

void SYMMANATTEDITDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    _XCATTNAME = common::trimSpaces(get<gui::Edit>("SLEATTNAME").text());
    const std::string key = get<app::OYTREEVIEW>("TVLAYER").selectedItem();
    // No selection and the "<ohne>" entry both give a null layer.
    _XOLAYER = key.empty() || key == classification::kNoItemKey ? nullptr : layers_.SEEKOB(key);
    _XLHIDDEN = get<gui::Button>("CBHIDDEN").isChecked();
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
