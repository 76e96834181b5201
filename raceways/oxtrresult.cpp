// The fitting generator's result list: the devices in the order they were
// decided on, a row of their values as they were when added, the rule that
// shows devices without a fitting, and the fitting handles of the graph.
#include "common/numtext.h"
#include "common/strings.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::raceways {

OXTRDBGEN& OXTRDBGEN::ADDRESULT(const OXTRDEVICEPTR& device) {
    if (!device) return *this;
    const OXTRDEVICE& d = *device;
    _XARESULT.push_back(device);
    // The row keeps the values of this moment; later changes of the device
    // show only in the device list.
    OXTRRESULTROW row;
    row.descr = d._XCDESCR;
    row.drawing = d._XCDRAWING;
    row.insPoint = d._XCINSPOINT;
    row.insertAngle = d._XFINSERTANGLE;
    row.recNo = d._XIRECNO;
    row.cutPoint = d._XCCUTPOINT;
    row.slope = d._XFSLOPE;
    row.ifcClass = d._XCIFCCLASS;
    row.handle = d._XCHANDLE;
    row.length = d._XFLENGTH;
    row.offset = d._XCOFFSET;
    row.partId = d._XCPARTID;
    row.productCode = d._XCPRODUCTCODE;
    row.flip = d._XLFLIP;
    row.cadType = d._XICADTYPE;
    row.width = d._XFWIDTH;
    _XARESULTDATA.push_back(std::move(row));
    return *this;
}

bool OXTRDBGEN::GETRESULTDATABYINDEX(int i, OXTRDEVICE& device) const {
    if (i < 1 || i > static_cast<int>(_XARESULTDATA.size())) return false;
    const OXTRRESULTROW& row = _XARESULTDATA[static_cast<std::size_t>(i - 1)];
    device._XCDESCR = row.descr;
    device._XCDRAWING = row.drawing;
    device._XCINSPOINT = SETLEVEL(row.insPoint);
    device._XFINSERTANGLE = row.insertAngle;
    device._XIRECNO = row.recNo;
    device._XCCUTPOINT = SETLEVEL(row.cutPoint);
    device._XFSLOPE = row.slope;
    device._XCIFCCLASS = row.ifcClass;
    device._XCHANDLE = row.handle;
    device._XFLENGTH = row.length;
    device._XCOFFSET = row.offset;
    device._XCPARTID = row.partId;
    device._XCPRODUCTCODE = row.productCode;
    device._XLFLIP = row.flip;
    device._XICADTYPE = row.cadType;
    device._XFWIDTH = row.width;
    return true;
}

OXTRDEVICEPTR OXTRDBGEN::GETRESULTOBJECTDATABYINDEX(int i) const {
    if (i < 1 || i > static_cast<int>(_XARESULT.size())) return nullptr;
    return _XARESULT[static_cast<std::size_t>(i - 1)];
}

bool OXTRDBGEN::GETRESULTDATAOBJECTBYINDEX(int i, OXTRDEVICE& device) const {
    const OXTRDEVICEPTR source = GETRESULTOBJECTDATABYINDEX(i);
    if (!source) return false;
    return device.CLONE(*source);
}

bool OXTRDBGEN::SHOWUNKNOWNS(const OXTRDEVICE& device) const {
    if (!_XORULES) return false;
    return num::val(common::trimSpaces(_XORULES->GETRULEVALUE("SHOWUNKNOWN", "0", device))) == 1;
}

bool OXTRDBGEN::ADDFITTINGHANDLE(int edge, const std::string& handle, const std::string& p1, const std::string& p2) {
    const std::size_t at = fittingByHandle_.find(
        _XAFITTINGHANDLES, handle, [](const OXTRFITTINGHANDLEROW& r) -> const std::string& { return r.handle; });
    if (at == FirstIndex<std::string>::npos)
        _XAFITTINGHANDLES.push_back({handle, {edge}, p1, p2});
    else
        _XAFITTINGHANDLES[at].edges.push_back(edge);
    return true;
}

}  // namespace tamo::raceways
