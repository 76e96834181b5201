// The straights of the fitting generator: each run between two nodes with
// devices is filled with pieces of the straight's standard length, laid from
// the connection face of the first node's fitting; the last piece is cut to
// the rest. Sloped runs follow their slope.
#include <cmath>

#include "common/geometry.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

namespace {

constexpr const char* kTraySegmentClass = "IfcCableCarrierSegmentType";

common::OXGPOINT3D traysPoint(const std::string& text) { return routePoint(text); }

// The angle is in radians and acts in plan only; z becomes the height itself and is not added to
// that of the starting point.
common::OXGPOINT3D traysAt(const common::OXGPOINT3D& from, double distance, double angle, double z) {
    common::OXGPOINT3D p = common::OXGPOLAR2D(from, distance, angle);
    p._XFZ = z;
    return p;
}

// The devices at both ends of the edge, seen from the node; false when one
// is missing or the edge has no node pair.
bool traysEnds(const OXTRDBGEN& engine, const OXTRNODE& node, const OXTREDGE& edge, OXTRDEVICEPTR& a,
               OXTRDEVICEPTR& b) {
    a = engine.GETDEVICEBYID(node._XIID);
    const std::vector<int> ends = engine.GETEDGENODES(edge._XIINDEX);
    if (ends.size() < 2) return false;
    // When both differ from this node, the second one counts.
    const int other = ends[1] != node._XIID ? ends[1] : ends[0];
    b = engine.GETDEVICEBYID(other);
    return a && b;
}

}  // namespace

// An edge can be met from the nodes at both its ends; this check keeps the second visit from
// laying it again.
bool OXTRDBGEN::edgeProcessed(int index) const {
    return edgesProcessed_.find(_XAEDGESPROCESSED, index, [](int e) { return e; }) != FirstIndex<int>::npos;
}

// Lays the edges of one node that are not laid yet. An edge is marked only after its pieces have
// been added, so one skipped for a missing device, product or length can still be laid from its
// other node.
bool OXTRDBGEN::BUILDTRAYS(const OXTRNODE& node) {
    for (const OXTREDGE& source : node._XAEDGES) {
        if (edgeProcessed(source._XIINDEX)) continue;
        OXTREDGE edge = source;
        OXTRDEVICEPTR a, b;
        if (!traysEnds(*this, node, edge, a, b)) continue;
        double width = a->GETCONNECTORSWIDTH(edge._XIINDEX);
        if (width == 0) width = edge._XFOFFSET1 + edge._XFOFFSET2;

        auto tray = std::make_shared<OXTRDEVICE>();
        tray->_XCIFCCLASS = kTraySegmentClass;
        tray->_XCHANDLE = edge._XCHANDLE;
        tray->_XITYPE = edge._XITYPE;
        tray->_XIMODEL = edge._XIMODEL;
        tray->_XIMODELIN = edge._XIMODELIN;
        tray->_XCDEVICEIN = edge._XCDEVICE;
        tray->_XFOFFSET1IN = edge._XFOFFSET1;
        tray->_XFOFFSET2IN = edge._XFOFFSET2;
        tray->_XICADTYPE = OXTRDEVICE::KTYPE3DEDGE;
        tray->_XCIDSTRING = edge._XCIDSTRING;
        // Has to come before the length is read below: nothing else here gives the tray its
        // standard length.
        if (!SEARCHTRAYSINDB(tray, width)) continue;

        const common::OXGPOINT3D s = node._XOINSPOINT;
        const common::OXGPOINT3D p = traysPoint(b->_XCINSPOINT);
        double theta;
        // Two points one above the other have no direction in plan, so the angle then comes from
        // the generator, from the edge's own routing or from the node's other edges, not from the
        // points.
        if (LEVELCHANGE90DEGREES(s, p)) {
            if (_XIGENMODE == KGEMMODELEVELCHANGEFROMBUILDER)
                theta = common::OXGRAD(_XFGENANGLE);
            else if (node.IHOWMANYEDGES() < 2)
                theta = common::OXGRAD(edge._XFROUTINGANGLE);
            else
                theta = GETALTERNATIVEANGLE(node, edge, true);
        } else {
            theta = common::OXGANGLE2D(s, p);
        }
        double h = SIZE(a->GETCONNECTORSOFFSET(edge._XIINDEX));
        double k = SIZE(b->GETCONNECTORSOFFSET(edge._XIINDEX));
        const double m = SIZE(tray->_XFLENGTH);
        // Not marked as processed: the other end may still lay it.
        if (!(m > 0)) continue;

        const double l = common::OXGDISTANCE3D(s, p);
        edge._XFLENGTH = l;
        const double free = l - h - k;
        // Whole pieces plus one for the rest. With l = 9.5, h = k = 1 and m = 3, free is 7.5 and n
        // is 3: the pieces start 1, 4 and 7 from the node, and the last is 1.5 long.
        const int n = static_cast<int>(std::trunc(free / m)) + 1;
        double q = s._XFZ - p._XFZ;
        // Rounding must not push the ratio below above 1, or the square root would get a negative
        // argument. The sign lost here does no harm, since q is formed anew from the heights
        // further down.
        if (std::abs(q) > l) q = l;
        double d = 0, e = 0, f = m, g = 0, hk = 0;
        if (q != 0) {
            const double v = std::abs(q) / l;
            // Splits a piece into its height d and its plan length f, with e as the slope in
            // degrees. For m = 5, l = 10 and a height difference of 6, v is 0.6, d is 3, f is 4
            // and e is about 36.87.
            d = std::abs(m * v);
            f = std::sqrt(m * m - d * d);
            e = 90 - common::OXGGRAD(std::atan(f / d));
            h *= VAROFFSET(e);
            k *= VAROFFSET(e);
            // The height shares g and hk need the offsets along the slope, so they are taken
            // before h and k are reduced to their plan lengths. What is left in q is the height
            // between the two connection faces.
            g = std::abs(h * v);
            hk = std::abs(k * v);
            const double c = std::sin(common::OXGRAD(90 - e));
            h *= c;
            k *= c;
            q = s._XFZ - p._XFZ - g - hk;
        }
        // From here on only the sign of q counts: below 0 the run rises.
        const double sign = q < 0 ? 1 : (q > 0 ? -1 : 0);
        const double slope = q < 0 ? -e : e;
        for (int j = 1; j <= n; ++j) {
            const double z = s._XFZ + sign * (g + (j - 1) * d);
            // Each start is computed from the node, not from the end of the piece before, in plan
            // by h plus the plan lengths and in height by g plus the height steps.
            const common::OXGPOINT3D r = traysAt(s, h + (j - 1) * std::abs(f), theta, z);
            common::OXGPOINT3D end;
            if (j < n) {
                end = traysAt(r, std::abs(f), theta, r._XFZ + sign * d);
            } else if (q != 0) {
                // The last end is measured back from the far node by its offset, so the run meets
                // that fitting's connection face whatever length is left over.
                end = traysAt(p, k, theta + common::OXGRAD(180), p._XFZ - sign * hk);
            } else {
                end = traysAt(s, l - k, theta, p._XFZ);
            }
            // The same tray object serves all pieces and only these fields change. The clone added
            // below keeps pieces already handed over from being overwritten.
            tray->_XCINSPOINT = r.ASSTRING();
            tray->_XFINSERTANGLE = common::OXGGRAD(theta);
            tray->_XFSLOPE = slope;
            tray->_XCCONTINUEPOINT = end.ASSTRING();
            if (j == n) {
                tray->_XCCUTPOINT = end.ASSTRING();
                // Only the last piece gets the rest as its length; the earlier ones keep the
                // standard length. The factor leads back from the scale of SIZE to that of the
                // stored length.
                tray->_XFLENGTH = (free - (n - 1) * m) * _XIUNITFACTOR;
            }
            tray->_XC2DINSERTPOINT = SETZZERO(tray->_XCINSPOINT);
            tray->_XC2DPOINT1 = tray->_XC2DINSERTPOINT;
            tray->_XC2DPOINT2 = SETZZERO(tray->_XCCONTINUEPOINT);
            tray->_XF2DINSERTANGLE = tray->_XFINSERTANGLE;
            tray->_XL2DSTRAIGHT = true;
            tray->_XF2DWIDTH = tray->_XFWIDTH;
            auto piece = std::make_shared<OXTRDEVICE>();
            piece->CLONE(*tray);
            ADDRESULT(piece);
        }
        _XAEDGESPROCESSED.push_back(edge._XIINDEX);
    }
    return true;
}

// The plan counterpart of BUILDTRAYS: a run becomes one device from face to face, at height 0 and
// with the whole free length, instead of single pieces. Both share the list of processed edges, so
// an edge laid by one is skipped by the other. The tray is new for each edge and is therefore
// added without a clone.
bool OXTRDBGEN::BUILDTRAYS2D(const OXTRNODE& node) {
    for (const OXTREDGE& source : node._XAEDGES) {
        if (edgeProcessed(source._XIINDEX)) continue;
        OXTREDGE edge = source;
        OXTRDEVICEPTR a, b;
        if (!traysEnds(*this, node, edge, a, b)) continue;
        double width = a->GETCONNECTORSWIDTH(edge._XIINDEX);
        if (width == 0) width = edge._XFOFFSET1 + edge._XFOFFSET2;
        auto tray = std::make_shared<OXTRDEVICE>();
        tray->_XCIFCCLASS = kTraySegmentClass;
        tray->_XCHANDLE = edge._XCHANDLE;
        tray->_XITYPE = edge._XITYPE;
        tray->_XIMODEL = edge._XIMODEL;
        tray->_XICADTYPE = OXTRDEVICE::KTYPE2DEDGE;
        tray->_XFWIDTH = width;
        if (!SEARCHTRAYSINDB(tray, width)) continue;
        const common::OXGPOINT3D s = node._XOINSPOINT;
        const common::OXGPOINT3D p = traysPoint(b->_XCINSPOINT);
        const double theta = LEVELCHANGE90DEGREES(s, p) ? GETALTERNATIVEANGLE(node, edge, true)
                                                        : common::OXGANGLE2D(s, p);
        double h = SIZE(a->GETCONNECTORSOFFSET(edge._XIINDEX));
        double k = SIZE(b->GETCONNECTORSOFFSET(edge._XIINDEX));
        const double m = SIZE(tray->_XFLENGTH);
        if (!(m > 0)) continue;
        const double l = common::OXGDISTANCE3D(s, p);
        edge._XFLENGTH = l;
        const double free = l - h - k;
        if (s._XFZ != p._XFZ) {
            double q = s._XFZ - p._XFZ;
            if (std::abs(q) > l) q = l;
            const double v = std::abs(q) / l;
            // The standard length m cancels out in the angle, so e depends only on the ratio of
            // height to distance.
            const double d = std::abs(m * v);
            const double e = 90 - common::OXGGRAD(std::atan(std::sqrt(m * m - d * d) / d));
            const double c = std::sin(common::OXGRAD(90 - e));
            h *= VAROFFSET(e) * c;
            k *= VAROFFSET(e) * c;
        }
        tray->_XCINSPOINT = traysAt(s, h, theta, 0).ASSTRING();
        tray->_XCCUTPOINT = traysAt(s, l - k, theta, 0).ASSTRING();
        tray->_XFLENGTH = free * _XIUNITFACTOR;
        tray->_XFINSERTANGLE = common::OXGGRAD(theta);
        ADDRESULT(tray);
        _XAEDGESPROCESSED.push_back(edge._XIINDEX);
    }
    return true;
}

// Turns a straight into its two side lines, half the width to either side of the line from
// insertion point to cut point. A width of 300 with factor 0.001 puts them 0.15 off the axis. The
// cut point must be filled, as BUILDTRAYS2D does; the insertion angle is in degrees.
bool OXTR2DTRAY::BUILDFROMDEVICEOBJECT(const OXTRDEVICE& straight, double factor) {
    const common::OXGPOINT3D p1 = traysPoint(straight._XCINSPOINT);
    const common::OXGPOINT3D p2 = traysPoint(straight._XCCUTPOINT);
    const double w = straight._XFWIDTH * 0.5 * factor;
    const double left = common::OXGRAD(straight._XFINSERTANGLE + 90);
    const double right = common::OXGRAD(straight._XFINSERTANGLE - 90);
    _XOLINE1FROM = traysAt(p1, w, left, 0);
    _XOLINE1TO = traysAt(p2, w, left, 0);
    _XOLINE2FROM = traysAt(p1, w, right, 0);
    _XOLINE2TO = traysAt(p2, w, right, 0);
    return true;
}

}  // namespace tamo::raceways
