#pragma once
// What the structure dialogs need of the window that owns them: the edited
// revision's position table, discounts, OZ mask and title table. The editor
// window offers it; so does the structure dialog to the dialogs it opens.
#include <string>

#include "common/value.h"

class QWidget;

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class LV;
class LVNACHL;
class LVTITEL;

class LVEDITOROWNER {
public:
    virtual ~LVEDITOROWNER() = default;
    // The window the dialogs are shown over; may be null.
    virtual QWidget* ownerWindow() = 0;
    virtual LV& OLV() = 0;
    virtual LVNACHL& ONACHL() = 0;
    virtual classification::OZMASKE& OOZMASKE() = 0;
    virtual LVTITEL& OTITEL() = 0;
};

// The editor handed to a dialog opened by class name (the group manager
// works on the editor's own tables); it lives as long as the editor.
class LVEDITORREF : public Object {
public:
    explicit LVEDITORREF(LVEDITOROWNER& owner) : editor(owner) {}
    std::string className() const override { return "LVEDITORREF"; }
    LVEDITOROWNER& editor;
};

}  // namespace tamo::tender
