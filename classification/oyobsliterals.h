#pragma once
// The find-or-create of children by description over one item tree, for a
// run that adds many children: siblings, descriptions and OZs are found in
// maps instead of scans of the whole list, and new items join the list at
// their places by OZ in one merge (when the index goes, or before a macro
// needs the list) instead of a sort of the list after each insert. The
// answers and the tree are those of OYOBS::INSERTLITERAL and OYOBS::SEEKOB.
// While it exists, the tree changes only through it and its list is read
// only after FLUSH.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "classification/oyobs.h"

namespace tamo::classification {

class OYOBSLITERALS {
public:
    explicit OYOBSLITERALS(OYOBS& tree);
    ~OYOBSLITERALS();
    OYOBSLITERALS(const OYOBSLITERALS&) = delete;
    OYOBSLITERALS& operator=(const OYOBSLITERALS&) = delete;

    // Puts the items created so far into the tree's list at their places.
    void FLUSH();

    // As OYOBS::INSERTLITERAL without shortcut.
    std::string INSERTLITERAL(std::string_view parentOz, std::string_view descr, int level);
    // As OYOBS::SEEKOB.
    OYOBPTR SEEKOB(std::string_view oz) const;
    // Gives an item of the tree a new description.
    void SETDESCR(const OYOBPTR& item, const std::string& descr);

private:
    // An item's place in the list: its order key, then its place among
    // items of equal key (new items never share a key).
    struct Place {
        std::string key;
        std::size_t seq = 0;
        bool operator<(const Place& other) const { return key != other.key ? key < other.key : seq < other.seq; }
    };
    struct Entry {
        Place place;
        OYOB* item = nullptr;
        bool operator<(const Entry& other) const { return place < other.place; }
    };
    // The items of one level, of one parent or of the whole level.
    struct Group {
        OYOB* last = nullptr;
        Place lastPlace;
        std::unordered_map<std::string, std::set<Entry>> byDescr;
    };

    void rebuild();
    void add(const OYOBPTR& item, const Place& place);
    std::string descrKey(const OYOB& item) const;
    // The groups an item of the OZ belongs to (none below level 1).
    void groupsOf(const std::string& oz, std::string out[2], int& count) const;

    OYOBS& tree_;
    // False while the tree has no OZ mask or its list is out of order: then
    // the tree's own search answers (its first insert puts the list in order).
    bool indexed_ = false;
    std::unordered_map<std::string, OYOBPTR> byOz_;
    std::unordered_map<const OYOB*, Place> places_;
    std::unordered_map<std::string, Group> groups_;
    // Created items not yet in the list, by order key.
    std::map<std::string, OYOBPTR> pending_;
};

}  // namespace tamo::classification
