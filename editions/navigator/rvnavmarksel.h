#pragma once
// What the global marking has chosen: the title mark table (one entry per
// title the user touched, a flag per listed position), the to-do lists built
// from it and from the ordering terms, and the mark states of tree items.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/mbox.h"
#include "editions/navigator/rvnavmark.h"

namespace tamo::tender {
class LV;
class LVTITEL;
}  // namespace tamo::tender

namespace tamo::editions {

// The title name used when the OZ mask has no title levels: all positions.
inline constexpr const char* kRvNavNoTitle = "NONE";

// The state of a tree item from the states of every item below it: 1 when
// all are 1, 2 when some are 1 or 2, else 0. An item without anything below
// keeps its own state.
int RVNAVSUBTREESTATE(const std::vector<int>& below, int own);
// A title's state from its position flags: 1 all, 2 some, 0 none; without
// positions it keeps its own state.
int RVNAVFLAGSTATE(const std::vector<bool>& flags, int own);

class RVNAVMARKSEL {
public:
    RVNAVMARKSEL(tender::LV& positions, tender::LVTITEL& titles) : lv_(positions), titles_(titles) {}

    // A title that can hold positions: marking gives it all flags TRUE (the
    // entry replaced or appended), unmarking clears the flags of an existing
    // entry and adds none. Other titles are skipped.
    void UPDATEOZS(bool mark, const std::string& title);
    // Sets the flags of the 1-based list rows; a title not yet touched gets
    // an entry with all flags FALSE first. Answers the title's flags.
    const std::vector<bool>& MARKLVPOS(const std::string& title, const std::vector<int>& rows, bool mark);
    // The flags of a touched title; none when the title has no entry.
    std::optional<std::vector<bool>> flagsOf(const std::string& title) const;
    const std::vector<std::pair<std::string, std::vector<bool>>>& table() const { return table_; }

    // _XAOBS := the terms given (the tree's items in state 1, in tree
    // order); _XAOZS := per entry in table order the keys of the flagged
    // positions.
    void CREATETODO(std::vector<std::string> termsMarked);
    // The "Info" messages for an empty list; FALSE then.
    bool CHECKDATA(app::WindowHandle owner) const;
    // Deleting quantity records: TRUE only after Yes to both questions
    // (No is the default of each).
    static bool CONFIRMDELETE(app::WindowHandle owner);

    std::vector<std::string> _XAOBS;
    std::vector<RVNAVPOSKEY> _XAOZS;

private:
    std::vector<std::pair<std::string, std::vector<bool>>>::iterator find(const std::string& title);
    std::size_t positionCount(const std::string& title);

    tender::LV& lv_;
    tender::LVTITEL& titles_;
    std::vector<std::pair<std::string, std::vector<bool>>> table_;
};

}  // namespace tamo::editions
