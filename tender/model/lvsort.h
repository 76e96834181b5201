#pragma once
// One renumbering order of a bill of quantities: per title level 1 to 4 and
// for the positions (level 5) whether it is renumbered, its start, step and
// running value, and the message a reordering routine leaves when it stops.
// The renumbering dialog fills it; the title table and the position table
// reorder with it.
#include <cstdint>
#include <string>

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class LVSORT {
public:
    explicit LVSORT(const classification::OZMASKE& mask) : _XOOZMASKE(&mask) {}

    const classification::OZMASKE* _XOOZMASKE;
    bool _XLLEVEL1 = false, _XLLEVEL2 = false, _XLLEVEL3 = false, _XLLEVEL4 = false, _XLLEVEL5 = false;
    std::int16_t _XSILEVEL1START = 0, _XSILEVEL2START = 0, _XSILEVEL3START = 0, _XSILEVEL4START = 0,
                 _XSILEVEL5START = 0;
    std::int16_t _XSILEVEL1STEP = 0, _XSILEVEL2STEP = 0, _XSILEVEL3STEP = 0, _XSILEVEL4STEP = 0, _XSILEVEL5STEP = 0;
    std::int16_t _XSILEVEL1VAL = 0, _XSILEVEL2VAL = 0, _XSILEVEL3VAL = 0, _XSILEVEL4VAL = 0, _XSILEVEL5VAL = 0;
    std::string _XCERRMSG;

    // Level n (1 to 5); the routines walk the levels by number.
    bool& level(int n) { return *pick(n, &_XLLEVEL1, &_XLLEVEL2, &_XLLEVEL3, &_XLLEVEL4, &_XLLEVEL5); }
    std::int16_t& start(int n) {
        return *pick(n, &_XSILEVEL1START, &_XSILEVEL2START, &_XSILEVEL3START, &_XSILEVEL4START, &_XSILEVEL5START);
    }
    std::int16_t& step(int n) {
        return *pick(n, &_XSILEVEL1STEP, &_XSILEVEL2STEP, &_XSILEVEL3STEP, &_XSILEVEL4STEP, &_XSILEVEL5STEP);
    }
    std::int16_t& value(int n) {
        return *pick(n, &_XSILEVEL1VAL, &_XSILEVEL2VAL, &_XSILEVEL3VAL, &_XSILEVEL4VAL, &_XSILEVEL5VAL);
    }

private:
    template <class T>
    static T* pick(int n, T* a, T* b, T* c, T* d, T* e) {
        switch (n) {
        case 1: return a;
        case 2: return b;
        case 3: return c;
        case 4: return d;
        default: return e;
        }
    }
};

}  // namespace tamo::tender
