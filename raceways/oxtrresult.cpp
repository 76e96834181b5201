// The fitting generator's result list: the devices in the order they were
// decided on, a row of their values as they were when added, the rule that
// shows devices without a fitting, and the fitting handles of the graph.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/numtext.h"
#include "common/strings.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

// Adds one entry to both _XARESULT and _XARESULTDATA, so one index names the same device in either
// list. A null device adds to neither and keeps them in step.
OXTRDBGEN& OXTRDBGEN::ADDRESULT(const OXTRDEVICEPTR& device) {
    if (!device) return *this;
    const OXTRDEVICE& d = *device;
    _XARESULT.push_back(device);
    // The row keeps the values of this moment; later changes of the device
    // show only in the device list.
    OXTRRESULTROW row;
    // The order must match the OXTRRESULTROW::Text keys, because GETRESULTDATABYINDEX reads the
    // texts back by those keys.
    const std::string* texts[OXTRRESULTROW::TEXTS] = {&d._XCDESCR,    &d._XCDRAWING,  &d._XCINSPOINT,
                                                      &d._XCCUTPOINT, &d._XCIFCCLASS, &d._XCHANDLE,
                                                      &d._XCOFFSET,   &d._XCPARTID,   &d._XCPRODUCTCODE};
    std::size_t total = 0;
    for (const std::string* t : texts) total += t->size();
    row.texts.reserve(total);
    // All texts share one string and ends[k] marks where text k stops. "AB", "" and "C" give "ABC"
    // with the ends 2, 2, 3, so an empty text repeats the end before it.
    for (std::size_t k = 0; k < OXTRRESULTROW::TEXTS; ++k) {
        row.texts += *texts[k];
        row.ends[k] = static_cast<std::uint32_t>(row.texts.size());
    }
    row.insertAngle = d._XFINSERTANGLE;
    row.recNo = d._XIRECNO;
    row.slope = d._XFSLOPE;
    row.length = d._XFLENGTH;
    row.flip = d._XLFLIP;
    row.cadType = d._XICADTYPE;
    row.width = d._XFWIDTH;
    _XARESULTDATA.push_back(std::move(row));
    return *this;
}

// The index counts from 1: with three rows, 1 to 3 are valid, while 0 and 4 answer false and leave
// the device untouched. Only fields held in the row are set; the others keep what the caller had
// in them.
bool OXTRDBGEN::GETRESULTDATABYINDEX(int i, OXTRDEVICE& device) const {
    if (i < 1 || i > static_cast<int>(_XARESULTDATA.size())) return false;
    const OXTRRESULTROW& row = _XARESULTDATA[static_cast<std::size_t>(i - 1)];
    const auto text = [&](OXTRRESULTROW::Text k) { return std::string(row.text(k)); };
    device._XCDESCR = text(OXTRRESULTROW::DESCR);
    device._XCDRAWING = text(OXTRRESULTROW::DRAWING);
    // The insertion point and the cut point pass through SETLEVEL on the way out, while the other
    // texts come back as stored.
    device._XCINSPOINT = SETLEVEL(text(OXTRRESULTROW::INSPOINT));
    device._XFINSERTANGLE = row.insertAngle;
    device._XIRECNO = row.recNo;
    device._XCCUTPOINT = SETLEVEL(text(OXTRRESULTROW::CUTPOINT));
    device._XFSLOPE = row.slope;
    device._XCIFCCLASS = text(OXTRRESULTROW::IFCCLASS);
    device._XCHANDLE = text(OXTRRESULTROW::HANDLE);
    device._XFLENGTH = row.length;
    device._XCOFFSET = text(OXTRRESULTROW::OFFSET);
    device._XCPARTID = text(OXTRRESULTROW::PARTID);
    device._XCPRODUCTCODE = text(OXTRRESULTROW::PRODUCTCODE);
    device._XLFLIP = row.flip;
    device._XICADTYPE = row.cadType;
    device._XFWIDTH = row.width;
    return true;
}

OXTRDEVICEPTR OXTRDBGEN::GETRESULTOBJECTDATABYINDEX(int i) const {
    if (i < 1 || i > static_cast<int>(_XARESULT.size())) return nullptr;
    return _XARESULT[static_cast<std::size_t>(i - 1)];
}

// Clones the listed device as it is now, whereas GETRESULTDATABYINDEX gives the values from the
// time it was added.
bool OXTRDBGEN::GETRESULTDATAOBJECTBYINDEX(int i, OXTRDEVICE& device) const {
    const OXTRDEVICEPTR source = GETRESULTOBJECTDATABYINDEX(i);
    if (!source) return false;
    return device.CLONE(*source);
}

// The rule is asked per device, with "0" as its default. Just the number 1 switches the display
// on; without a rules object the answer is no.
bool OXTRDBGEN::SHOWUNKNOWNS(const OXTRDEVICE& device) const {
    if (!_XORULES) return false;
    return num::val(common::trimSpaces(_XORULES->GETRULEVALUE("SHOWUNKNOWN", "0", device))) == 1;
}

bool OXTRDBGEN::ADDFITTINGHANDLE(int edge, const std::string& handle, const std::string& p1, const std::string& p2) {
    const std::size_t at = fittingByHandle_.find(
        _XAFITTINGHANDLES, handle, [](const OXTRFITTINGHANDLEROW& r) -> const std::string& { return r.handle; });
    // A new handle opens a row with its edge and both points. A known handle only gains the edge,
    // and the points of the later call are ignored: edge 3 and then edge 5 under one handle give
    // one row with the edges 3, 5.
    if (at == FirstIndex<std::string>::npos)
        _XAFITTINGHANDLES.push_back({handle, {edge}, p1, p2});
    else
        _XAFITTINGHANDLES[at].edges.push_back(edge);
    return true;
}

}  // namespace tamo::raceways
