#pragma once
// The part families of "OXPARTS.INI" in the master-data directory: part
// names grouped by family, the first family always "<ohne>".
#include <string>
#include <utility>
#include <vector>

namespace tamo::gui {
class ComboBox;
}

namespace tamo::symbols {

class OXPARTS {
public:
    // Reads the file; its count key is written back at once, so a missing
    // file is created with no entries.
    OXPARTS();

    // One row per family (value: the family's position from 1), the first chosen.
    void FAMILIES2LB(gui::ComboBox& list) const;
    // The parts of the family at that position; none beyond the list.
    const std::vector<std::string>& partsOf(int position) const;

    std::vector<std::pair<std::string, std::vector<std::string>>> _XAFAMILIES;
};

}  // namespace tamo::symbols
