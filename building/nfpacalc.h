#pragma once
// Detector spacing after NFPA 72: reduction of the listed spacing by the
// ceiling height, the coverage rectangle limits of one detector, and the
// square and optimised grid of a room. Lengths in metres; only the room
// outline is in drawing units.
#include <string>
#include <vector>

#include "common/geometry.h"

namespace tamo::objects {
class OXIOBJECTSETTINGS;
}

namespace tamo::building {

class NFPACALC {
public:
    struct Band {
        double above;  // exclusive
        double upTo;   // inclusive
        double factor;
    };
    // One candidate layout of the optimisation.
    struct Candidate {
        long count;
        long nx;
        long ny;
        double x;
        double y;
    };

    std::vector<Band> _XAHEIGHTTABLE;
    double _XFHEIGHT = 0.0;
    double _XFSPACING = 0.0;
    double _XFAREA = 0.0;
    double _XFREDUCE = 0.0;
    double _XFREDUCEDSPACING = 0.0;
    double _XFREDUCEDAREA = 0.0;
    double _XFMINSIZE = 0.0;
    double _XFMAXSIZE = 0.0;
    std::string _XCERRMSG;
    std::vector<common::OXGPOINT3D> _XAROOMPOINTS;
    const objects::OXIOBJECTSETTINGS* _XOSETTINGS = nullptr;
    double _XFROOMAREA = 0.0;
    double _XFROOMAREAM = 0.0;
    // The drawing's length unit is the foot (US editions): its square-unit
    // area is square feet, and this dialog shows square metres everywhere.
    bool _XLFEETDRAWING = false;
    double _XFROOMX = 0.0;
    double _XFROOMY = 0.0;
    double _XFSIZEX = 0.0;
    double _XFSIZEY = 0.0;
    long _XIITEMSX = 0;
    long _XIITEMSY = 0;
    double _XFSIZEXOPTIMIZED = 0.0;
    double _XFSIZEYOPTIMIZED = 0.0;
    long _XIITEMSXOPTIMIZED = 0;
    long _XIITEMSYOPTIMIZED = 0;

    NFPACALC() { INIT(); }
    void INIT() { INITDATA(); }
    bool INITDATA();
    bool GETRPFROMPARAMETERS(const std::vector<std::string>& parameters);
    bool CALC();
    void CALCROOMAREA();
    void CALCITEMS();
    void OPTIMIZE();
    double OTHERSIDE(double side) const;

    // The candidates of the last optimisation, in generation order.
    const std::vector<Candidate>& candidates() const { return candidates_; }

private:
    std::vector<Candidate> candidates_;
};

}  // namespace tamo::building
