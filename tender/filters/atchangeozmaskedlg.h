#pragma once
// The administration tools of the tendering module behind the filter dialog:
// the question for a project's new OZ mask, and the rebuild of the current
// revision's quantity records from its positions.
#include <cstdint>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "tender/filters/kxfilters.h"

namespace tamo::tender::filters {

class ATCHANGEOZMASKEWIN : public app::_OXBASEDIALOG {
public:
    explicit ATCHANGEOZMASKEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "ATCHangeOZMaskeWIN") {}
};

class ATCHANGEOZMASKEDIALOG : public ATCHANGEOZMASKEWIN {
public:
    // Both edits show the current mask; the new one has the focus.
    ATCHANGEOZMASKEDIALOG(QWidget* owner, const std::string& currentMask);

    // Checks the new mask against the current one and asks twice before it
    // ends with 0; a refused mask or a No keeps the dialog open.
    void PBOK();

    // The new mask in normalised form after code 0.
    std::string _XCOZMASKENEW;
};

// Replaces every quantity record of the current revision by one record per
// ordinary position with the position's quantity. 0 after a run, 1 when it
// stopped early (no settings, No, a table that cannot be opened or written);
// nothing is changed then.
std::int16_t ATLVMASSEN(FILTERCALL& call);

}  // namespace tamo::tender::filters
