// Info lines of generated parts: where the raceway runs through a part, and
// the end at which the route goes on to the next part.
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "common/geometry.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

common::OXGPOINT3D infoPoint(const std::string& text) { return routePoint(text); }

// The point `distance` away in plan, towards `degrees`, at height `z`.
common::OXGPOINT3D infoPolar(const common::OXGPOINT3D& from, double distance, double degrees, double z) {
    // The polar step works in plan, so the height is set explicitly afterwards.
    common::OXGPOINT3D p = common::OXGPOLAR2D(from, distance, common::OXGRAD(degrees));
    p._XFZ = z;
    return p;
}

// Both limits count as inside.
bool infoBetween90And270(double angle) { return angle >= 90.0 && angle <= 270.0; }

}  // namespace

// Rebuilds both ends from their three coordinates alone.
OXTRINFOLINE& OXTRINFOLINE::SETLINEPOINTS(const common::OXGPOINT3D& start, const common::OXGPOINT3D& end) {
    _XOLINE = common::OXGLINE(common::OXGPOINT3D(start._XFX, start._XFY, start._XFZ),
                              common::OXGPOINT3D(end._XFX, end._XFY, end._XFZ));
    return *this;
}

OXTRINFOLINE& OXTRINFOLINE::CLONE(const OXTRINFOLINE& other) {
    SETLINEPOINTS(other._XOLINE._XOP1, other._XOLINE._XOP2);
    _XITYPE = other._XITYPE;
    _XIMODEL = other._XIMODEL;
    _XFOFFSET1 = other._XFOFFSET1;
    _XFOFFSET2 = other._XFOFFSET2;
    return *this;
}

// Draws one line per connector from the insertion point and notes at which end the route goes on.
// A part flagged to have no info lines leaves the fitting untouched; a part that brings its own
// lines is handled by BUILDINFOLINESEXTENDED. If no connector qualifies, the fitting keeps its
// earlier continue values.
bool OXTRDBGEN::BUILDINFOLINES(const OXTRDEVICE& part, RWFITTING& fitting) const {
    if (part._XLNOINFOLINES) return true;
    if (!part._XAINFOLINES.empty()) return BUILDINFOLINESEXTENDED(part, fitting);

    const common::OXGPOINT3D s = infoPoint(fitting._XCINSERTPOINT);
    fitting._XAINFOLINES.clear();
    const std::size_t n = part._XACONNECTORS.size();
    const double theta = part._XFINSERTANGLE;
    const double sigma = part._XFSLOPE;
    const bool hinge = ISHINGE(part._XCIDSTRING);
    const bool reducer = ISREDUCER(part._XCIDSTRING);
    const bool straightWithCut = part._XCIFCCLASS == "IfcCableCarrierSegmentType" && !part._XCCUTPOINT.empty();

    for (std::size_t k = 0; k < n; ++k) {
        const OXTRNODECONNECTOR& c = part._XACONNECTORS[k];
        // Direction in plan after the part is turned: connector 270 on a part inserted at 135
        // gives 405, normalised to 45.
        const double u = NORMANGLE(c._XFANGLE + theta);
        const double length = c._XFOFFSET;
        const double beta = c._XFSLOPE;
        common::OXGPOINT3D p;
        if (beta != 0) {
            // A hinge half carries its slope on the connector alone; other
            // parts add the connector's slope to their own.
            const double e = common::OXGRAD(NORMANGLE(hinge ? beta : sigma + beta));
            // Slope splits the length into plan and height: 100 at 30 degrees reaches 86.6 in plan
            // and 50 up.
            p = infoPolar(s, length * std::cos(e), u, s._XFZ + length * std::sin(e));
        } else if (hinge) {
            // A hinge end without connector slope stays level, even if the part itself has a
            // slope.
            p = infoPolar(s, length, u, s._XFZ);
        } else {
            const double e = common::OXGRAD(sigma);
            // The part's own slope counts downwards here, opposite to the branch with a connector
            // slope: 100 at 30 degrees ends 50 below the insertion point.
            p = infoPolar(s, length * std::cos(e), u, s._XFZ - length * std::sin(e));
        }
        // A straight that was cut ends at the cut point whatever the connector length says; the
        // direction u is kept.
        if (straightWithCut) p = infoPoint(part._XCCUTPOINT);

        OXTRINFOLINE line;
        line.SETLINEPOINTS(s, p);
        line._XITYPE = part._XITYPE;
        line._XIMODEL = part._XIMODELIN;
        // The ends of a reducer differ in width, so each line takes half of its own connector's
        // width on both sides: 300 gives 150 and 150.
        line._XFOFFSET1 = reducer ? c._XFWIDTH * 0.5 : part._XFOFFSET1IN;
        line._XFOFFSET2 = reducer ? c._XFWIDTH * 0.5 : part._XFOFFSET2IN;
        fitting._XAINFOLINES.push_back(line);

        // Counted from 1. It matches the place in the line list because each connector adds
        // exactly one line.
        const int position = static_cast<int>(k) + 1;
        auto verticalAngle = [&](double turnedWhen) {
            double v = NORMANGLE(common::OXGGRAD(common::OXGANGLE3D(s, p)));
            // A run that points backwards has its angle mirrored, so 150 becomes 30.
            if (infoBetween90And270(turnedWhen)) v = 180.0 - NORMANGLE(v);
            fitting._XFVERTICALCONTINUEANGLE = v;
        };
        auto continueHere = [&](double angle) {
            fitting._XCCONTINUEPOINT = p.ASSTRING();
            fitting._XFCONTINUEANGLE = angle;
            fitting._XICONTINUELINE = position;
        };
        if (n == 2) {
            // With two ends the route goes on at the level connector during a level change, and
            // otherwise at the end that is not the start point. If both qualify, the later
            // connector wins.
            bool qualifies;
            if (_XIGENMODE == KGEMMODELEVELCHANGEFROMBUILDER) {
                qualifies = ANGLESEQUAL(beta, 0);
                // Must run before continueHere, which overwrites the continue angle read here. If
                // the heights differ, the value is computed again below from u.
                if (qualifies) verticalAngle(fitting._XFCONTINUEANGLE);
            } else {
                qualifies = !POINTSEQUAL(p, infoPoint(fitting._XCSTARTPOINT));
            }
            if (qualifies) {
                continueHere(u);
                if (s._XFZ != p._XFZ) verticalAngle(u);
            }
        } else if (n == 3) {
            // Of three ends, a left-right fitting goes on at the branch 90 degrees further round
            // than its own angle, so 300 looks for 30. Other orientations go on straight ahead.
            if (fitting._XIFITTINGORIENTATION == RWFITTING::KLEFTRIGHT) {
                if (FLOATSEQUAL(u, NORMANGLE(fitting._XFANGLE + 90.0))) continueHere(u);
            } else if (FLOATSEQUAL(u, NORMANGLE(fitting._XFANGLE))) {
                continueHere(fitting._XFANGLE);
            }
        } else if (n == 1 || FLOATSEQUAL(u, fitting._XFANGLE)) {
            continueHere(fitting._XFANGLE);
        }
    }
    return true;
}

// Places the part's stored lines in the drawing: scaled, turned by the insertion angle and moved
// to the insertion point. Each line built overwrites the continue data, so the last one decides
// where the route goes on.
bool OXTRDBGEN::BUILDINFOLINESEXTENDED(const OXTRDEVICE& part, RWFITTING& fitting) const {
    const common::OXGPOINT3D s = infoPoint(fitting._XCINSERTPOINT);
    fitting._XAINFOLINES.clear();
    const double theta = part._XFINSERTANGLE;
    const double k = FSCALEFACTOR();
    for (const auto& stored : part._XAINFOLINES) {
        if (!stored) continue;
        const common::OXGPOINT3D& r = stored->_XOLINE._XOP1;
        const common::OXGPOINT3D& e = stored->_XOLINE._XOP2;
        const double direction = theta + common::OXGGRAD(common::OXGANGLE2D(r, e));
        const double h = k * common::OXGDISTANCE2D(r, e);
        // Drop from start to end, subtracted again below: heights 0 and 50 at scale 2 give -100,
        // so the end lies 100 above the start.
        const double l = k * (r._XFZ - e._XFZ);
        // The start turns with the part, by its insertion angle; a line that
        // starts at the part's origin, the usual case, stays where it is.
        common::OXGPOINT3D q(r._XFX, r._XFY, r._XFZ);
        ROTATEPOINT(q, theta);
        // ROTATEPOINT has already scaled x and y, so only the height is left. The shift must
        // follow, or the insertion point would be turned and scaled too.
        q._XFZ *= k;
        q._XFX += s._XFX;
        q._XFY += s._XFY;
        q._XFZ += s._XFZ;
        const common::OXGPOINT3D p = infoPolar(q, h, direction, q._XFZ - l);

        OXTRINFOLINE line;
        line.SETLINEPOINTS(q, p);
        line._XITYPE = stored->_XITYPE;
        line._XIMODEL = stored->_XIMODEL;
        line._XFOFFSET1 = stored->_XFOFFSET1;
        line._XFOFFSET2 = stored->_XFOFFSET2;
        fitting._XAINFOLINES.push_back(line);
        fitting._XCCONTINUEPOINT = p.ASSTRING();
        fitting._XFCONTINUEANGLE = direction;
        // Taken from the lines built, not from the stored index, because empty entries are
        // skipped.
        fitting._XICONTINUELINE = static_cast<int>(fitting._XAINFOLINES.size());
    }
    return true;
}

// Gives the part its own copies in the same order, which matters to GET2DEXTENDS as it reads the
// first and last line. Without lines the part's list becomes empty, and BUILDINFOLINES then works
// from the connectors.
bool OXTRDBGEN::COPYINFOLINES(const RWFITTING& from, OXTRDEVICE& to) {
    std::vector<std::shared_ptr<OXTRINFOLINE>> lines;
    const std::size_t n = from._XAINFOLINES.size();
    lines.reserve(n);
    if (n > 0) {
        // The part's lines in one block, each held on its own through it: a
        // run keeps a few lines for every part it lays.
        const std::shared_ptr<OXTRINFOLINE[]> block = std::make_shared<OXTRINFOLINE[]>(n);
        for (std::size_t k = 0; k < n; ++k) {
            block[k].CLONE(from._XAINFOLINES[k]);
            // Each pointer aims at one element but shares ownership of the whole block, so the
            // block lives until the last of its lines is released.
            lines.push_back(std::shared_ptr<OXTRINFOLINE>(block, &block[k]));
        }
    }
    to._XAINFOLINES = std::move(lines);
    return true;
}

}  // namespace tamo::raceways
