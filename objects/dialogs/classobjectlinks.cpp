/*
 * Gives the classification code its access to attribute sets, drawing objects and item editors
 * through a table of callbacks. The callbacks capture nothing, so they stay valid after the
 * installing call has returned.
 */
#include "objects/dialogs/classobjectlinks.h"

#include "classification/classlinks.h"
#include "classification/obimages.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"

namespace tamo::objects {

void installClassificationObjectLinks() {
    classification::ItemObjectLinks links;
    links.createAttributeSet = [] { return std::make_shared<UDAS>(); };
    links.createDataObject = [] { return std::make_shared<OXIOBJECT>(); };
    links.readAttributes = [](OXIOBJECT& object, const std::string& dataText,
                              classification::OBATTRIBUTEREADER& reader) {
        object.READFROMOBJECTDATA(dataText);
        reader.READFROMOBJECT(object, false);
    };
    links.showItemEditor = [](const std::string& className, ITEMEXPLORER& explorer, bool calledByCad,
                              std::shared_ptr<classification::OYOB> item, bool sameLevel) {
        classification::ItemEditorOutcome outcome;
        auto editor = CREATEITEMEDITOR(className, explorer, calledByCad, std::move(item), sameLevel);
        // A class name for which no editor is created returns the outcome as it was initialised;
        // known is set once an editor exists.
        if (!editor) return outcome;
        outcome.known = true;
        editor->SHOW();
        // The results are copied after SHOW has returned and before the editor is destroyed at the
        // end of the callback.
        outcome.result = editor->_XSIRC;
        outcome.item = editor->_XOOB;
        outcome.count = editor->_XSIHOWMANY;
        outcome.step = editor->_XSISTEPSIZE;
        return outcome;
    };
    classification::setItemObjectLinks(std::move(links));
}

}  // namespace tamo::objects
