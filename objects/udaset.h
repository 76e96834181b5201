#pragma once
// Attribute sets: named selections of the definitions of one attribute
// list, with the CAD data groups that receive them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/uda.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::gui {
class ListBox;
}

namespace tamo::objects {

class UDASET : public tamo::Object {
public:
    UDASET();
    std::int16_t _XSIRC = 0;
    std::string _XCNAME;
    std::string _XCDGPATH;
    std::string _XCDGPATHSUPPLEMENTAL;
    // Unnamed; holds the very definition objects of the list the set was read against.
    UDASPTR _XOUDAS;
    std::vector<std::string> _XAUDASSUPPLEMENTAL;

    bool READFROMFILE(app::OYINIFILE& file, int k, const UDAS& list);
};
using UDASETPTR = std::shared_ptr<UDASET>;

class UDASETS : public tamo::Object {
public:
    // The list must have been read from the same file; an empty file means
    // "UDA.INI" of the master-data directory.
    explicit UDASETS(const UDAS& list, const std::string& iniFile = {});
    std::int16_t _XSIRC = 0;
    std::vector<UDASETPTR> _XASETS;

    int IHOWMANY() const { return static_cast<int>(_XASETS.size()); }
    UDASETPTR GETSETBYNAME(const std::string& name) const;
    UDASETPTR GETSETBYINDEX(int n) const;
    // "<ohne>" first, then the sets; each entry's value is the set's position ("" for none).
    bool SETS2LB(gui::ListBox& listBox, const std::string& name = {}) const;
    // The set of an entry filled by SETS2LB, none for "<ohne>".
    UDASETPTR setOfListBoxEntry(const gui::ListBox& listBox, int no) const;
};

}  // namespace tamo::objects
