#pragma once
// Whether the cables of a route fit its raceway: TRTRAY adds up the cable
// diameters across a cable tray (with or without a gap of one diameter
// between neighbours) and paints the tray's cross-section; TRTRUNK adds up
// the fill factors for a trunking. The evaluations compare the sums with
// the raceway's width or capacity and a minimum reserve in percent.
//
// Route widths (properties 103 and 104) are metres in the metric editions:
// the route section dialog and the bill of materials write and read them
// so; the US edition keeps the stored number. The raceway's height is read
// from the catalogue (millimetres) and held in the same metres.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "raceways/rwdata.h"

class QPainter;

namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::raceways {

class OXTRINFO;

class TRTRAY {
public:
    // Stores them and checks the data; _XSIRC -1 when the check failed.
    TRTRAY& INIT(const OXTRINFO* info, const objects::OXIOBJECT* route, RWPRODUCTVARIANTPTR variant);
    bool CHECKDATA();
    // The linear width of all cables side by side; sets _XFMAXCABLEWIDTH.
    double CALC(bool spaced);
    double FWIDTH() const { return width_; }
    double FHEIGHT() const { return height_; }
    // The system width the tray page starts with: whole millimetres in the
    // metric editions (rounded, 0.5005 + 0.5005 m gives 1001), the integer
    // part of the stored width in the US edition.
    int SYSTEMWIDTH() const;

    // Paints the cross-section into the pixel area (w x h); gap in metres.
    // The error line gets "" first and the overflow message when a cable
    // does not fit any more. The layers are not read: one layer is drawn.
    void DRAW(QPainter& painter, int w, int h, int layers, double gap,
              const std::function<void(const std::string&)>& errorLine) const;

    std::int16_t _XSIRC = 0;
    double _XFMAXCABLEWIDTH = 0.0;
    std::string _XCERRMSG;

private:
    const OXTRINFO* info_ = nullptr;
    const objects::OXIOBJECT* route_ = nullptr;
    RWPRODUCTVARIANTPTR variant_;
    double width_ = 0.0;
    double height_ = 0.0;
};

class TRTRUNK {
public:
    TRTRUNK& INIT(const OXTRINFO* info, const objects::OXIOBJECT* route, RWPRODUCTVARIANTPTR variant);
    bool CHECKDATA();
    // The sum of fill factor x count over all cables.
    double CALC() const;

    std::int16_t _XSIRC = 0;
    std::string _XCERRMSG;
    std::int32_t _XIID = 0;

private:
    const OXTRINFO* info_ = nullptr;
    const objects::OXIOBJECT* route_ = nullptr;
    RWPRODUCTVARIANTPTR variant_;
};

// The tray evaluation: system width wsys (whole millimetres or inches),
// layers, minimum reserve in percent, from CALC's linear width and largest
// diameter.
struct TRAYRESULT {
    double required = 0.0, requiredReserve = 0.0, requiredPercent = 0.0;
    double actual = 0.0, actualReserve = 0.0, actualPercent = 0.0;
};
TRAYRESULT EVALTRAY(double linear, double largest, int systemWidth, int layers, double reserve, bool us);

// The trunk evaluation: fill f in a capacity c with a minimum reserve in percent.
struct TRUNKRESULT {
    double required = 0.0, requiredReserve = 0.0, requiredPercent = 0.0;
    double actual = 0.0, actualReserve = 0.0, actualPercent = 0.0;
};
TRUNKRESULT EVALTRUNK(double fill, double capacity, double reserve);

}  // namespace tamo::raceways
