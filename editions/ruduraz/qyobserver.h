#pragma once
// The cabling-system observer of the customer edition RUDURAZ: the two
// levels of a cabling-system tree are central units ("Zentrale:") and their
// groups ("Gruppe:"), and a line's shortcut names the groups it serves.
#include <cstdint>
#include <string>
#include <vector>

#include "classification/obitemdialog.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::editions {

class QYOBSERVER {
public:
    QYOBSERVER() { INIT(); }
    void INIT() { _XAGROUPS.clear(); }

    // Reads a group list: "Z" alone, or comma-separated whole numbers and
    // ranges "a>b". True when the whole text is a valid list; the groups read
    // before a faulty part stay in _XAGROUPS.
    bool GETGROUPS(const std::string& text);

    // Labels and enabling of an item dialog by its level; always true.
    static bool OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog);
    // False (with the error line set and the focus on the description) when
    // a central unit or group is left without a description.
    static bool OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog);
    // The explorer's call-backs of this observer.
    static classification::OBDIALOGCLIENT client() { return {OSYSTEMCALLBACKMODE, OSYSTEMCALLBACKCHECK}; }
    // Designation macros on for the tree's item dialogs; always true.
    static bool SETUPOBS(classification::OYOBS& tree);

    std::vector<std::string> _XAGROUPS;
    std::int16_t _XSIRC = 0;
};

}  // namespace tamo::editions
