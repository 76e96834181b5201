#pragma once
// One raceway fitting: a catalogue product's fitting entry, a list's
// "<ohne>"/"<variabel>" entry, the router's current part and the parts the
// fitting generator produces all use this record. The catalogue fills only
// number, description and tag; the router sets the input fields and the
// generator the results.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry.h"

namespace tamo::raceways {

class RWPRODUCTVARIANT;
class RWFITTINGDEF;

// One info line of a built part: the line and the widths to either side of it.
class OXTRINFOLINE {
public:
    OXTRINFOLINE() : _XOLINE(common::OXGPOINT3D(), common::OXGPOINT3D()) {}
    OXTRINFOLINE(const common::OXGPOINT3D& first, const common::OXGPOINT3D& second) : _XOLINE(first, second) {}

    // A new line through copies of the two points.
    OXTRINFOLINE& SETLINEPOINTS(const common::OXGPOINT3D& start, const common::OXGPOINT3D& end);
    // The other's points, kinds and offsets, as copies.
    OXTRINFOLINE& CLONE(const OXTRINFOLINE& other);

    common::OXGLINE _XOLINE;
    int _XITYPE = 0;
    int _XIMODEL = 0;
    double _XFOFFSET1 = 0.0;
    double _XFOFFSET2 = 0.0;
};

class RWFITTING;
using RWFITTINGPTR = std::shared_ptr<RWFITTING>;

class RWFITTING {
public:
    // Values of _XIFITTINGORIENTATION.
    static constexpr int KLEFT = 1;
    static constexpr int KRIGHT = 2;
    static constexpr int KLEFTRIGHT = 3;
    static constexpr int KUP = 4;
    static constexpr int KDOWN = 5;
    static constexpr int KUPDOWN = 6;

    std::int16_t _XSIRC = 0;
    int _XIINDEX = 0;
    std::string _XCDESCR;
    std::string _XCTAG;
    std::shared_ptr<RWPRODUCTVARIANT> _XOPRODUCTVARIANT;
    int _XICONNECTIONS = 0;
    double _XFANGLE1 = 0.0, _XFOFFSET1 = 0.0;
    double _XFANGLE2 = 0.0, _XFOFFSET2 = 0.0;
    double _XFANGLE3 = 0.0, _XFOFFSET3 = 0.0;
    double _XFANGLE4 = 0.0, _XFOFFSET4 = 0.0;
    int _XIFITTINGORIENTATION = 0;
    double _XFANGLE = 0.0;
    std::string _XCSTARTPOINT;
    double _XFNEWZ = 0.0;
    std::string _XCCONTINUEPOINT;
    std::vector<OXTRINFOLINE> _XAINFOLINES;
    std::string _XCDRAWING;
    std::string _XCINSERTPOINT;
    double _XFINSERTANGLE = 0.0;
    double _XFCONTINUEANGLE = 0.0;
    double _XFINSERTFACTOR = 0.0;
    std::string _XCSLOPEPOINT1;
    std::string _XCSLOPEPOINT2;
    double _XFSLOPEANGLE = 0.0;
    double _XFLASTSLOPEANGLE = 0.0;
    bool _XLCHECKHINGES = false;
    RWFITTINGPTR _XOADDPART1;
    RWFITTINGPTR _XOADDPART2;
    std::string _XCERROR;
    bool _XLVARIABLESTRAIGHT = false;
    std::string _XCTAGGROUP;
    std::string _XCTAGDESCR;
    std::string _XCTAGIFCCLASS;
    std::string _XCTAGOWNER;
    std::string _XCTAGPARTID;
    std::string _XCTAGLENGTH;
    std::string _XCTAGPRODUCTCODE;
    double _XFVERTICALANGLE = 0.0;
    double _XFVERTICALCONTINUEANGLE = 0.0;
    double _XFSLOPE = 0.0;
    std::string _XC2DDRAWING;
    std::string _XC2DINSERTPOINT;
    double _XF2DINSERTANGLE = 0.0;
    double _XF2DINSERTFACTOR = 0.0;
    bool _XL2DSTRAIGHT = false;
    std::string _XC2DPOINT1;
    std::string _XC2DPOINT2;
    double _XF2DWIDTH = 0.0;
    int _XICONTINUELINE = 0;
    double _XFQUANTITY = 0.0;
    std::shared_ptr<RWFITTINGDEF> _XOFITTINGDEF;

    // The point where most info lines begin (the common point of a bend's,
    // tee's or crossing's branches); the first such point in info-line order
    // among equal counts; the start point when there are no info lines.
    common::OXGPOINT3D GETCROSSINGPOINT() const;
    // The IFC cable-carrier fitting type for the tag.
    std::string IFCFITTINGTYPE() const;
};

}  // namespace tamo::raceways
