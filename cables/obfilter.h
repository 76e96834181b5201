#pragma once
// The line filter of a cabling system: the ordering terms of the lines the
// cable manager shows, kept per project, workstation and system in the
// project's defaults store.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::classification {
class OYOSYSTEM;
}
namespace tamo::gui {
class ListBox;
}

namespace tamo::cables {

class OBFILTER {
public:
    OBFILTER& INIT() { return *this; }
    // Sets the system and the key prefix (asks for the workstation name when
    // it is not yet defined) and empties the list.
    void SETOSYSTEM(std::shared_ptr<classification::OYOSYSTEM> system);
    void READFROMFILE();
    void SAVE2FILE();
    int IHOWMANY() const { return static_cast<int>(_XAOZS.size()); }
    // Selects the list box items (values: OZ) whose OZ is filtered.
    void OZS2LB(gui::ListBox& listBox) const;
    // The selected items' OZ become the list.
    void LB2OZS(const gui::ListBox& listBox);

    std::int16_t _XSIRC = 0;
    std::shared_ptr<classification::OYOSYSTEM> _XOOSYSTEM;
    std::string _XCFILTERKEY;
    std::vector<std::string> _XAOZS;
};

}  // namespace tamo::cables
