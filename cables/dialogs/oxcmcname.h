#pragma once
// Fixed cable designations: the cable number dialog "Kabel-Nr.:", and the
// cable manager's "K-Nr. ...", lock and unlock of the cable page and the
// system lock of the main page.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OYOB;
}

namespace tamo::cables {

class OXCMCABLE;
class OXCMDIALOG;

// Layout of the cable number dialog.
class OXCMCNAMEWIN : public app::_OXBASEDIALOG {
public:
    OXCMCNAMEWIN(QWidget* owner, bool calledByCad);
};

// Asks for a cable's fixed designation; OK ends with 0 and leaves the
// trimmed text (empty allowed) in _XCKNAME.
class OXCMCNAMEDIALOG : public OXCMCNAMEWIN {
public:
    OXCMCNAMEDIALOG(QWidget* owner, bool calledByCad, const OXCMCABLE& cable);
    void PBOK();

    std::string _XCKNAME;
};

// The designation a lock keeps: the cable's present name without the
// parallel suffix, which the name builder appends behind any fixed one.
std::string cmLockedName(const OXCMCABLE& cable);

// The line items of the window's structure whose OZ begins with the current
// item's OZ (the item itself included when it is a line), in structure order.
std::vector<std::shared_ptr<classification::OYOB>> cmLinesBelowCurrent(const OXCMDIALOG& window);

// Registers "K-Nr. ...", the two lock buttons of the cable page and the two
// system lock buttons of the main page.
void installCableNameCommands();

}  // namespace tamo::cables
