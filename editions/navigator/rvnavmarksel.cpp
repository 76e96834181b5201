/*
 * Holds the position choice behind the marking dialog as a table with one entry per touched title
 * and one flag per listed position. UPDATEOZS changes whole titles, MARKLVPOS single rows, and
 * flagsOf hands the flags back for display. CREATETODO pairs the flags with position keys, and
 * CHECKDATA judges the lists that result, so it has to run afterwards.
 */
#include "editions/navigator/rvnavmarksel.h"

#include <algorithm>

#include "platform/gui/messagebox.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"

namespace tamo::editions {

// {1, 1} gives 1, {1, 0} and {0, 2} give 2, and {0, 0} gives 0. The empty case must be handled
// first, since all_of is true for an empty range and would report a childless item as marked.
int RVNAVSUBTREESTATE(const std::vector<int>& below, int own) {
    if (below.empty()) return own;
    if (std::all_of(below.begin(), below.end(), [](int s) { return s == 1; })) return 1;
    if (std::any_of(below.begin(), below.end(), [](int s) { return s == 1 || s == 2; })) return 2;
    return 0;
}

int RVNAVFLAGSTATE(const std::vector<bool>& flags, int own) {
    std::vector<int> states;
    states.reserve(flags.size());
    for (bool f : flags) states.push_back(f ? 1 : 0);
    return RVNAVSUBTREESTATE(states, own);
}

// One flag per position the list shows: the navigator filters supplementary
// positions out of its list and of TITEL2ARRAY, so the flags are counted from
// the keys (TITEL2TAGARRAY would count the filtered ones too, and a title
// with all its listed positions marked would show as partly marked).
std::size_t RVNAVMARKSEL::positionCount(const std::string& title) { return lv_.TITEL2ARRAY(title).size(); }

std::vector<std::pair<std::string, std::vector<bool>>>::iterator RVNAVMARKSEL::find(const std::string& title) {
    return std::find_if(table_.begin(), table_.end(), [&](const auto& e) { return e.first == title; });
}

void RVNAVMARKSEL::UPDATEOZS(bool mark, const std::string& title) {
    if (!titles_.TITELCANHAVEPOS(title)) return;
    auto entry = find(title);
    // Marking replaces earlier flags with a full set counted anew. Unmarking an untouched title
    // adds no entry, so flagsOf still reports nothing for it.
    if (mark) {
        std::vector<bool> flags(positionCount(title), true);
        if (entry == table_.end())
            table_.emplace_back(title, std::move(flags));
        else
            entry->second = std::move(flags);
    } else if (entry != table_.end()) {
        std::fill(entry->second.begin(), entry->second.end(), false);
    }
}

const std::vector<bool>& RVNAVMARKSEL::MARKLVPOS(const std::string& title, const std::vector<int>& rows, bool mark) {
    auto entry = find(title);
    if (entry == table_.end()) {
        table_.emplace_back(title, std::vector<bool>(positionCount(title), false));
        // emplace_back may move the table's storage, so the iterator is taken again.
        entry = std::prev(table_.end());
    }
    // Rows count from 1, so row 3 sets flag 2; rows outside the flags are ignored.
    for (int row : rows)
        if (row >= 1 && row <= static_cast<int>(entry->second.size())) entry->second[row - 1] = mark;
    return entry->second;
}

std::optional<std::vector<bool>> RVNAVMARKSEL::flagsOf(const std::string& title) const {
    for (const auto& e : table_)
        if (e.first == title) return e.second;
    return std::nullopt;
}

void RVNAVMARKSEL::CREATETODO(std::vector<std::string> termsMarked) {
    _XAOBS = std::move(termsMarked);
    _XAOZS.clear();
    for (const auto& [title, flags] : table_) {
        // The keys are read again and matched to the flags by index, so TITEL2ARRAY must keep the
        // order it had when the flags were made. Flags {true, false, true} pick keys 0 and 2.
        const std::vector<tender::POSKEY> keys = lv_.TITEL2ARRAY(title);
        for (std::size_t k = 0; k < keys.size() && k < flags.size(); ++k)
            if (flags[k] && keys[k].size() >= 3) _XAOZS.push_back({keys[k][0], keys[k][1], keys[k][2]});
    }
}

bool RVNAVMARKSEL::CHECKDATA(app::WindowHandle owner) const {
    // Terms are tested first; when both lists are empty, only the message about terms appears.
    const char* text = _XAOBS.empty()   ? "Es wurden keine Ordnungsbegriffe markiert."
                       : _XAOZS.empty() ? "Es wurden keine LV-Positionen markiert."
                                        : nullptr;
    if (!text) return true;
    (void)app::MBOX(owner, text, "Info", gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    return false;
}

bool RVNAVMARKSEL::CONFIRMDELETE(app::WindowHandle owner) {
    // The second button, No, is the default, and a No to the first question skips the second.
    constexpr std::uint32_t style = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2;
    return app::MBOX(owner, "Wollen Sie die markierten Datensätze wirklich löschen ?", "Anfrage", style) ==
               gui::IDYES &&
           app::MBOX(owner, "Sind Sie sicher ?", "Anfrage", style) == gui::IDYES;
}

}  // namespace tamo::editions
