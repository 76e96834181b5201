/*
 * Edits one circuit item whose whole data text is a list of attribute pairs. The constructor looks
 * up the attribute set and fills the panel, the fields and the macro list in one go; PBUSE copies
 * a chosen macro into its field, and PBOK rebuilds the data text from the set.
 */
#include "objects/dialogs/circuiteditor.h"

#include "classification/macros.h"
#include "classification/oyob.h"
#include "classification/oyosystem.h"
#include "common/error.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "objects/udaset.h"

namespace tamo::objects {

OXCIRCUITDIALOG::OXCIRCUITDIALOG(ITEMEXPLORER& owner, bool calledByCad, std::shared_ptr<classification::OYOB> item)
    : ITEMEDITOR(owner, "oxCircuitWin", "OXCIRCUITDIALOG", calledByCad, false) {
    _XOOBEDIT = std::move(item);
    // Tests the member because the parameter has been moved from and is empty by now.
    if (!_XOOBEDIT) throw Error("OXCIRCUITDIALOG: no item to edit");
    _XOATTRIBLIST = std::make_shared<UDAS>("UDA");
    _XOSETLIST = std::make_shared<UDASETS>(*_XOATTRIBLIST, _XOATTRIBLIST->_XCINIFILE);
    // Without the set the panel stays empty and disabled, and OK keeps the data text.
    circuitSet_ = _XOSETLIST->GETSETBYNAME(KCIRCUITSET);
    _XCSETNAME = KCIRCUITSET;
    _XOSETATTRIBS = circuitSet_ ? circuitSet_->_XOUDAS : nullptr;
    _XOATTRIBLIST->SETUPLV(get<app::OXLV>("LVATTS"), true);
    DISPLAYUDAS();
    setEditCaption();
    fillFieldsFromItem();
    translateCaptions({"CBTEXT", "CBSHORTCUT"});
    ADDNOTRANSLATECONTROL(*control("FTPROMPT"));
    SETDEFAULT();
    // The level's standard macros, offered as the room editors' chooser offers them.
    if (const auto* level = system().GETLEVEL(_XSISTUFIG); level && level->_XODEFMACROS)
        level->_XODEFMACROS->MACROS2LB(get<gui::ListBox>("LBMACROS"), _XOOBEDIT->_XCOZ);
    control("PBUSE")->setEnabled(get<gui::ListBox>("LBMACROS").itemCount() > 0);
    on("PBUSE", gui::Event::Clicked, [this] { PBUSE(); });
    CHECKOZ();
}

// Hands the item's complete data text to the value object, where the room editors first cut out an
// attribute block.
void OXCIRCUITDIALOG::beforeReadingValues() {
    _XOVALUES = std::make_shared<OXIOBJECT>();
    _XOVALUES->READFROMOBJECTDATA(openedItemData());
}

void OXCIRCUITDIALOG::PBUSE() {
    auto& list = get<gui::ListBox>("LBMACROS");
    const auto* level = system().GETLEVEL(_XSISTUFIG);
    // Does nothing without a selected entry, for which the list reports 0, or without standard
    // macros on the level.
    if (list.currentItemNo() == 0 || !level || !level->_XODEFMACROS) return;
    if (auto chosen = level->_XODEFMACROS->defMacroOfEntryValue(list.itemValue(list.currentItemNo())))
        field("SLEMACRO").setText(chosen->_XCMACRO);
}

bool OXCIRCUITDIALOG::PBOK() {
    // Both checks come before the write, so refused input leaves the item's data text unchanged.
    if (!EVALOZ()) return false;
    if (!CHECKINPUT()) return false;
    if (_XOSETATTRIBS) {
        // The set's pairs in its order, then the set's name once, last.
        UDAS written;
        // Copies the list of pointers into a separate set. Appending the name pair to the set's
        // own list would leave it there, and another OK would add it a second time.
        written._XAATTRIBS = _XOSETATTRIBS->_XAATTRIBS;
        written._XAATTRIBS.push_back(std::make_shared<UDA>("INT_UDASET", KCIRCUITSET));
        OXIOBJECT values;
        written.SAVE2OBJECT(values);
        // Replaces the data text as a whole, so anything in it that is not an attribute of the set
        // is dropped.
        _XOOB->_XUDATA = Value(values.CPROPS());
    }
    endWithOk();
    return true;
}

}  // namespace tamo::objects
