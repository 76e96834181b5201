#pragma once
// The item list of a tree: the items in list order, and the look-up of the
// first item with a given OZ from a map built once for the list as it is,
// not a walk over the list for every look-up. The map follows every change
// made through the list and every OZ set through OYOB::COBOZ / COZ.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classification/oyob.h"

namespace tamo::classification {

class OYOBLIST {
public:
    using Items = std::vector<OYOBPTR>;
    using value_type = OYOBPTR;
    using size_type = Items::size_type;
    using const_iterator = Items::const_iterator;
    // Reading walks the items; changes go through the members below (or edit()).
    using iterator = const_iterator;
    using const_reverse_iterator = Items::const_reverse_iterator;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    OYOBLIST() = default;
    OYOBLIST(Items items) : items_(std::move(items)) {}  // NOLINT(google-explicit-constructor)
    OYOBLIST(const OYOBLIST& other) : items_(other.items_) {}
    OYOBLIST(OYOBLIST&& other) noexcept : items_(std::move(other.items_)) { other.changed(); }
    OYOBLIST& operator=(const OYOBLIST& other);
    OYOBLIST& operator=(OYOBLIST&& other) noexcept;
    OYOBLIST& operator=(Items items);
    operator const Items&() const { return items_; }  // NOLINT(google-explicit-constructor)
    const Items& items() const { return items_; }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const_reverse_iterator rbegin() const { return items_.rbegin(); }
    const_reverse_iterator rend() const { return items_.rend(); }
    size_type size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const OYOBPTR& front() const { return items_.front(); }
    const OYOBPTR& back() const { return items_.back(); }
    const OYOBPTR& operator[](size_type i) const { return items_[i]; }

    void push_back(OYOBPTR item);
    const_iterator insert(const_iterator at, OYOBPTR item);
    const_iterator erase(const_iterator at);
    const_iterator erase(const_iterator first, const_iterator last);
    void clear();
    // The items to change in place (sort, shuffle, replace one): the look-up
    // maps are rebuilt when next asked. The reference serves the change at hand.
    Items& edit();

    // The position (from 0) of the first item whose item OZ, without leading and
    // trailing blanks, is the text; npos when there is none.
    std::size_t firstByItemOz(std::string_view trimmedOz) const;
    // The same for the system OZ followed by the trimmed item OZ.
    std::size_t firstBySystemAndItemOz(std::string_view text) const;

private:
    // An open table of the first position of each key: a slot holds the
    // position + 1 (0: empty) and check bits of the key's hash. The keys are
    // the items' own texts, compared where they lie: a look-up makes no key
    // string and walks no chain of nodes.
    struct Index {
        std::vector<std::uint64_t> slots;
        std::size_t used = 0;
        bool built = false;
        std::uint64_t ozEpoch = 0;
    };
    // A key in its two parts (the system OZ and the trimmed item OZ, or the
    // trimmed item OZ alone), hashed and compared as the one text they make.
    struct KeyParts {
        std::string_view first, second;
    };
    static KeyParts itemOzKey(const OYOB& item);
    static KeyParts systemAndItemOzKey(const OYOB& item);
    static std::uint64_t hashOf(KeyParts key);
    static bool sameKey(KeyParts a, KeyParts b);
    template <typename Key>
    void build(Index& index, Key key) const;
    // Puts the item at `at` in, unless a key equal to its own is there: false when the table is too full.
    template <typename Key>
    bool add(Index& index, std::size_t at, Key key) const;
    template <typename Key>
    std::size_t lookUp(Index& index, std::string_view text, Key key) const;
    void changed() {
        byItemOz_.built = false;
        bySystemAndItemOz_.built = false;
    }

    Items items_;
    mutable Index byItemOz_;
    mutable Index bySystemAndItemOz_;
};

}  // namespace tamo::classification
