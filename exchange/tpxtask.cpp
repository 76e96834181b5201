/*
 * Turns a data tag into a list row, its type number picking the German text shown under DATA_TAG.
 */
#include "exchange/tpxtask.h"

namespace tamo::exchange {

std::string TPXDATATAG::GETTYPEDESCR() const {
    static const char* const kDescriptions[] = {"Gebäude-Manager",      "Kabel-Manager",        "Symbol-Bibliothek",
                                                "Verteiler-Manager 3P", "Verteiler-Manager 1P", "Adressen-Manager",
                                                "Steigetrassen-Matrix", "Trassen-Modell"};
    if (_XSITYPE < KTYPEOB3MAN || _XSITYPE > KTYPEVA) return {};
    // Types count from 1 but the table from 0, so type 2 gives "Kabel-Manager".
    return kDescriptions[_XSITYPE - 1];
}

gui::ListViewItem TPXDATATAG::BUILDLVITEM(const std::string& description, bool ticked) const {
    gui::ListViewItem item;
    // The row stores the tag's address, so the tag must outlive any use of it.
    item.values["DATA_TAG"] = this;
    item.texts["DATA_TAG"] = GETTYPEDESCR();
    item.texts["DATA_DESCR"] = description;
    item.stateImage = ticked ? 2 : 1;
    return item;
}

}  // namespace tamo::exchange
