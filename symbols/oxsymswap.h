#pragma once
// Symbol swap rules: for the objects of one library symbol in one type, the
// symbol that replaces them with its scale, rotation, layer and colour. The
// list lives in memory only, as long as the page that fills it.
#include <memory>
#include <string>
#include <vector>

#include "symbols/oxslsym.h"

namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::symbols {

class OXSYMSWAP {
public:
    // A rule without values; callers that build one call CLEAR at once.
    OXSYMSWAP() = default;
    // Back to that state: numbers 0, no texts, no replacement.
    OXSYMSWAP& INIT();
    OXSYMSWAP& CLEAR();
    // The replacement's OZ, empty without one.
    std::string GETSYMTOOZ() const;

    std::string _XCSYMFROM;
    std::string _XCSUBTYPEFROM;
    OXSLSYMPTR _XOSYMTO;
    double _XFSCALE = 0.0;
    double _XFROTATION = 0.0;
    std::string _XCLAYER;
    std::string _XCLAYERCOLOR;
};
using OXSYMSWAPPTR = std::shared_ptr<OXSYMSWAP>;

// The rules by key (symbol, type), in the order keys were first stored. The
// list holds the rule objects themselves: a kept reference changes the entry.
class OXSYMSWAPMAN {
public:
    // An empty rule list and an empty parameter list.
    void INIT();
    void SETUPLIST() { CLEARLIST(); }
    void CLEARLIST() { rules_.clear(); }
    const std::vector<OXSYMSWAPPTR>& ASYMSWAPS() const { return rules_; }
    bool HASSYMBOLSWAP() const;
    // The rule whose key equals the object's properties 3 and 4 exactly.
    OXSYMSWAPPTR GETSYMBOLSWAP(const objects::OXIOBJECT& object) const;
    // Takes the place of the rule with the same key, else appended.
    bool SAVESYBOLSWAP(OXSYMSWAPPTR rule);

    // Kept empty: no caller fills or reads a parameter list of the rules, so
    // nothing builds one.
    std::vector<std::string> APARAMETERS;

private:
    std::vector<OXSYMSWAPPTR> rules_;
};

}  // namespace tamo::symbols
