/*
 * Gathers, cable by cable, the handles and route points to be highlighted and turns them into a
 * parameter list or a text block. ADDCABLE adds to two lists that last until REINIT, so several
 * cables can be shown together, while the two builders only read them. The generator class
 * collects its parameters in the same additive way.
 */
#include "cables/oxcmvis.h"

#include <algorithm>

#include "cables/oxcmcable.h"

namespace tamo::cables {

void OXCMVIS::REINIT() {
    _XACLIENTS.clear();
    _XAROUTEPOINTS.clear();
}

bool OXCMVIS::ADDCLIENT(const std::string& handle) {
    if (std::find(_XACLIENTS.begin(), _XACLIENTS.end(), handle) != _XACLIENTS.end()) return false;
    _XACLIENTS.push_back(handle);
    return true;
}

void OXCMVIS::ADDCABLE(OXCMCABLE& c, int mode) {
    // An end read back from the table is blank-padded when the cable has none.
    const auto hasEnd = [](const std::string& h) { return h.find_first_not_of(' ') != std::string::npos; };
    if (hasEnd(c._XCHFROM)) ADDCLIENT(c._XCHFROM);
    if (hasEnd(c._XCHTO)) ADDCLIENT(c._XCHTO);
    for (const auto& s : c._XATROBJECTS) {
        if (!s) continue;
        const bool vertical = s->_XFLENGTHV1 != 0.0 || s->_XFLENGTHV2 != 0.0;
        if (mode == KADDMODEALL || (mode == KADDMODETR && !vertical) || (mode == KADDMODETRV && vertical))
            ADDCLIENT(s->_XCHANDLE);
    }
    const std::vector<common::OXGPOINT3D> points = c.GETPOINTS();
    std::size_t own = points.size();
    // With _XLLENGTHV set, the last two points are the link part: of 6 points, the first 4 are the
    // cable's own and the other 2 go out only in the ALL and LINK modes.
    if (c._XLLENGTHV) own = own >= 2 ? own - 2 : 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool wanted = i < own ? (mode == KADDMODEALL || mode == KADDMODEAUTO)
                                    : (mode == KADDMODEALL || mode == KADDMODELINK);
        if (wanted) _XAROUTEPOINTS.push_back(points[i].ASSTRING());
    }
}

std::vector<std::string> OXCMVIS::BUILDIPCDATA(bool zoom, bool withPointCount) const {
    std::vector<std::string> out;
    // Without a handle the list stays empty, even if route points were gathered.
    if (_XACLIENTS.empty()) return out;
    out.push_back(zoom ? "1" : "0");
    out.push_back(std::to_string(_XACLIENTS.size()));
    out.insert(out.end(), _XACLIENTS.begin(), _XACLIENTS.end());
    if (withPointCount) out.push_back(std::to_string(_XAROUTEPOINTS.size()));
    out.insert(out.end(), _XAROUTEPOINTS.begin(), _XAROUTEPOINTS.end());
    return out;
}

std::string OXCMVIS::BUILDRVDATA(const std::string& drawing, bool zoom, const OXCMCABLE& c, int mode) const {
    std::string text = "[CABLE]\r\n" + drawing + "\r\n" + c._XCSYSNR + c._XCLINENR + c._XCKNR + "\r\n" + c.BUILDNAME() +
                       "\r\n" + std::to_string(mode) + "\r\n";
    for (std::string line : BUILDIPCDATA(zoom, true)) {
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\r\n";
    }
    return text + "[ENDOBJECT]\r\n";
}

void OXCMTRGEN::ADDCABLE(OXCMCABLE& c) {
    const std::vector<common::OXGPOINT3D> points = c.GETPOINTS(true);
    // The point count leads each cable's block, so a reader can tell where the next cable begins.
    _XAPARAMETERS.push_back(std::to_string(points.size()));
    _XAPARAMETERS.push_back(c._XCVA);
    for (const auto& p : points) _XAPARAMETERS.push_back(p.ASSTRING());
}

}  // namespace tamo::cables
