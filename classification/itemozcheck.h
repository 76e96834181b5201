#pragma once
// The item-number check shared by the attribute-aware item editors: the
// number of the item's own level is checked against the level width, the
// OZ mask and the tree, and the resulting internal OZ is handed back.
#include <memory>
#include <string>
#include <string_view>

namespace tamo::classification {

class OYOB;
class OYOBS;
class OYOSYSTEM;

struct ITEMOZRESULT {
    bool ok = false;
    // The untranslated error text when not ok.
    std::string message;
    // The internal OZ of the checked number when ok.
    std::string oz;
};

// Level of an internal OZ (0 when its length fits no level).
int ITEMOZLEVEL(const OYOSYSTEM& system, std::string_view itemOz);
// Largest number of a level: as many nines as it is wide.
int ITEMOZLEVELMAX(const OYOSYSTEM& system, int level);

// What the editor of one existing item shows: the item's level, the parents'
// external OZ (no trailing ".", empty on level 1) and the own level's number
// without leading zeros or blanks.
struct ITEMOZDEFAULT {
    int level = 0;
    std::string baseExtern;
    std::string number;
};
ITEMOZDEFAULT ITEMOZEDITDEFAULT(const OYOSYSTEM& system, std::string_view itemOz);

// What the new-item editor starts from. The chosen item is the one the
// explorer handed over (none: below the root); sameLevel adds beside it,
// otherwise below it. The proposal is the highest number in use plus one
// (the highest itself when that is the level maximum), "1" without one.
struct ITEMOZNEWDEFAULT {
    std::shared_ptr<OYOB> parent;
    int level = 1;
    std::string baseExtern;
    std::string number = "1";
    std::string macro;
};
ITEMOZNEWDEFAULT ITEMOZNEWSTART(const OYOBS& tree, const OYOSYSTEM& system, const std::shared_ptr<OYOB>& chosen,
                                bool sameLevel);

// Editor of one existing item. baseExtern is the parents' external OZ with
// its trailing "." (empty on level 1); origOz the item's internal OZ.
ITEMOZRESULT CHECKITEMOZEDIT(const OYOBS& tree, const OYOSYSTEM& system, int level, std::string_view baseExtern,
                             std::string_view text, std::string_view origOz);
// Editor of new items on the given level.
ITEMOZRESULT CHECKITEMOZNEW(const OYOBS& tree, const OYOSYSTEM& system, int level, std::string_view baseExtern,
                            std::string_view text);

}  // namespace tamo::classification
