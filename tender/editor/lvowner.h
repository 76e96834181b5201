#pragma once
// What the structure dialogs need of the window that owns them: the edited
// revision's position table, discounts, OZ mask and title table. The editor
// window offers it; so does the structure dialog to the dialogs it opens.
class QWidget;

namespace tamo::tender {

class LV;
class LVNACHL;
class LVTITEL;
class OZMASKE;

class LVEDITOROWNER {
public:
    virtual ~LVEDITOROWNER() = default;
    // The window the dialogs are shown over; may be null.
    virtual QWidget* ownerWindow() = 0;
    virtual LV& OLV() = 0;
    virtual LVNACHL& ONACHL() = 0;
    virtual OZMASKE& OOZMASKE() = 0;
    virtual LVTITEL& OTITEL() = 0;
};

}  // namespace tamo::tender
