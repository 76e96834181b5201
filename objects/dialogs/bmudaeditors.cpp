/*
 * Edits the attribute block inside a room's or zone's data text and leaves the remaining text
 * alone. openPanel creates the attribute list and its sets, reads the opened item's values and
 * displays them; PBOK writes the edited values back into the item's data text. The two dialog
 * classes differ in whether they open an existing item or start new ones.
 */
#include "objects/dialogs/bmudaeditors.h"

#include <cstdlib>

#include "classification/oyob.h"
#include "common/error.h"
#include "common/strings.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "objects/udaset.h"

namespace tamo::objects {

BMUDAEDITOR::BMUDAEDITOR(ITEMEXPLORER& owner, const std::string& resourceName, const std::string& className,
                         bool calledByCad, bool newItem)
    : ITEMEDITOR(owner, resourceName, className, calledByCad, newItem) {}

void BMUDAEDITOR::openPanel() {
    auto rooms = std::make_shared<ASHRAEUDAS>();
    _XOSETLIST = std::make_shared<UDASETS>(*rooms, rooms->_XCINIFILE);
    _XOATTRIBLIST = rooms;
    READUDAS();
    _XOATTRIBLIST->SETUPLV(get<app::OXLV>("LVATTS"), true);
    DISPLAYUDAS();
}

bool BMUDAEDITOR::READUDAS() {
    _XOVALUES = std::make_shared<OXIOBJECT>();
    _XOVALUES->READFROMOBJECTDATA(OXREGIONDATA(openedItemData()).GETUDA());
    // The cast is unchecked and holds because openPanel stores an ASHRAEUDAS in the attribute list
    // before it calls this method.
    _XCSETNAME = static_cast<const ASHRAEUDAS&>(*_XOATTRIBLIST)._XCSETROOM;
    return true;
}

std::shared_ptr<UDASET> BMUDAEDITOR::setToShow() const {
    return _XOSETLIST ? _XOSETLIST->GETSETBYNAME(_XCSETNAME) : nullptr;
}

// Returning false leaves before anything is written to the item's data text.
bool BMUDAEDITOR::PBOK() {
    if (!EVALOZ()) return false;
    if (newItem()) {
        // atoi turns an empty or non-numeric field into 0.
        _XSIHOWMANY = static_cast<std::int16_t>(std::atoi(common::trimSpaces(fieldText("SLEHOWMANY")).c_str()));
        _XSISTEPSIZE = static_cast<std::int16_t>(std::atoi(common::trimSpaces(fieldText("SLESTEPSIZE")).c_str()));
    }
    if (!CHECKINPUT()) return false;
    // Starts from the item's present data text, so that SETUDA exchanges the attribute block
    // within it; data that is not text starts from an empty string.
    OXREGIONDATA region(_XOOB->_XUDATA.isText() ? _XOOB->_XUDATA.text() : std::string());
    if (_XOSETATTRIBS) {
        OXIOBJECT values;
        _XOSETATTRIBS->SAVE2OBJECT(values);
        region.SETUDA(values.CPROPS());
    } else if (newItem()) {
        // No set "Room" to write: the new items take the attribute block of
        // the item they started from, as it stands.
        region.SETUDA(OXREGIONDATA(openedItemData()).GETUDA());
    }
    // Editing without the set keeps the item's data text, attribute block included.
    _XOOB->_XUDATA = Value(region._XCDATA);
    endWithOk();
    return true;
}

OXBMUDADIALOG::OXBMUDADIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item)
    : BMUDAEDITOR(owner, "oxBMUDAWIN", "OXBMUDADIALOG", calledByCad, false) {
    // Called after the base part is complete, when the overrides of BMUDAEDITOR are in force.
    // Inside ITEMEDITOR's constructor virtual calls would not reach them.
    openForEdit(std::move(item), "OXBMUDADIALOG");
}

OXBMNEWUDADIALOG::OXBMNEWUDADIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item,
                                   bool sameLevel)
    : BMUDAEDITOR(owner, "oxBMNewUDAWIN", "OXBMNEWUDADIALOG", calledByCad, true) {
    openForNew(std::move(item), sameLevel);
}

}  // namespace tamo::objects
