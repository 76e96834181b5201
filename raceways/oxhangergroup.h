#pragma once
// A compatibility group: one id and the ids that go with it. The raceway
// catalogue says with it which raceway system types may replace each other,
// the hanger catalogue which brackets fit which hangers; both read their
// groups from a [GROUPS] section of their own settings file.
#include <vector>

namespace tamo::app {
class OYINIFILE;
}

namespace tamo::raceways {

class OXHANGERGROUP {
public:
    virtual ~OXHANGERGROUP() = default;

    int _XIID = 0;
    std::vector<int> _XACOMPATIBLE;

    // Group k of [GROUPS]: G{k}_ID, then G{k}_G1 .. G{k}_G{G{k}_HowMany}
    // (a missing key reads as 0 and is kept).
    bool READFROMINIFILE(app::OYINIFILE& ini, int k);
    bool ISCOMPATIBLE(int id) const;
};

// The raceway catalogue's groups.
class RWGROUP : public OXHANGERGROUP {};

}  // namespace tamo::raceways
