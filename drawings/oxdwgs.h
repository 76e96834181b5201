#pragma once
// An ordered list of drawing records, read from the drawing list by type
// codes or built up by its holder. Records are shared with every holder.
#include <cstdint>
#include <string>
#include <vector>

#include "drawings/oxdwg.h"

namespace tamo::gui {
class ListBox;
class ListView;
}  // namespace tamo::gui

namespace tamo::drawings {

class OXDWGS : public DrawingSeeker {
public:
    explicit OXDWGS(ZV* reg = nullptr) : reg_(reg) {}

    OXDWGS& ADDDWG(OXDWGPTR dwg) {
        list_.push_back(std::move(dwg));
        return *this;
    }
    int IHOWMANY() const { return static_cast<int>(list_.size()); }
    OXDWGPTR GETDWGBYINDEX(int n) const;
    const std::vector<OXDWGPTR>& ADWGS() const { return list_; }

    // Appends the rows of the given types (only those marked for the
    // quantity output when asked); folder empty: the current project directory.
    bool READFROMDB(const std::vector<std::string>& types, bool onlyMarked = false, const std::string& folder = {});
    OXDWGPTR SEEKDWG(const std::string& matFile) const;
    OXDWGPTR SEEKDWG(const OXDWG& dwg) const { return SEEKDWG(dwg._XCMATFILE); }
    OXDWGPTR SEEKDWGLOGICAL(const std::string& name) const;
    OXDWGPTR seekLogical(const std::string& name) override { return SEEKDWGLOGICAL(name); }

    OXDWGS& SORTONZNR();
    OXDWGS& SORTONKNR();
    OXDWGS& SORTONPHYSICAL();
    void DELETEDWGS(const std::vector<OXDWGPTR>& dwgs);
    bool OPENDOCS();
    void CLOSEDOCS();

    // Physical names; an item's value is its member number.
    void DWGS2LB(gui::ListBox& lb, const OXDWG& current);
    void DWGS2EXFLV(const std::vector<std::string>& types, gui::ListView& lv);

    // Sets (or with clear, blanks) the quantity-output mark of the drawings
    // with these physical names (upper case) in the current project's list.
    bool TAGMAT(const std::vector<std::string>& physicalNames, bool clear = false, bool clearOthers = false);

    std::int16_t _XSIRC = 0;

private:
    std::vector<OXDWGPTR> list_;
    ZV* reg_ = nullptr;
};

}  // namespace tamo::drawings
