#pragma once
// The geometry of one route section ("Trassenabschnitt"): the polyline the
// CAD side sends, split into parts (one per segment) with heights, lengths,
// slope and direction, edited part by part and rebuilt into points. No
// files, no tables; lengths in metres as the CAD side sends them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/geometry.h"

namespace tamo::gui {
class ComboBox;
class ListView;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::raceways {

class TRGPART;
using TRGPARTPTR = std::shared_ptr<TRGPART>;

class TRGPART {
public:
    std::int16_t _XSIRC = 0;
    double _XFP1 = 0.0;              // station of the start along the section (plan)
    double _XFP2 = 0.0;              // station of the end
    double _XFH1 = 0.0;              // start height
    double _XFH2 = 0.0;              // end height
    double _XFD1 = 0.0;              // horizontal length
    double _XFD2 = 0.0;              // 3D length
    double _XFW1 = 0.0;              // slope in degrees, -90 to 90
    double _XFANGLE = 0.0;           // direction in the plan, radians
    std::int16_t _XSIITEMINDEX = 0;  // 1-based place in the section

    static std::string VALASSTRING(double value);
    // The part's row; its value under "TRG_P1" is the part itself.
    static gui::ListViewItem BUILDLVITEM(const TRGPARTPTR& part);
    static void BUILDLVITEM(const TRGPARTPTR& part, gui::ListViewItem& item);
    // "H1", "H2", "W1", "D2" recalculate the part; "D1" only sets it; any
    // other name does nothing.
    bool CHANGEPAR(const std::string& name, double value);
    bool RECALCH();
    bool RECALCW();
};

class TRGPARTS {
public:
    std::int16_t _XSIRC = 0;
    std::vector<TRGPARTPTR> _XAPARTS;
    std::vector<common::OXGPOINT3D> _XAINITIALPOINTS;
    std::vector<common::OXGPOINT3D> _XAPOINTS;
    double _XFINITIALLENGTH = 0.0;
    double _XFTOTALLENGTH = 0.0;
    double _XFINITIALLENGTH3D = 0.0;
    double _XFTOTALLENGTH3D = 0.0;
    std::string _XCERRMSG;

    // One "x,y,z" text per point.
    bool READFROMPARAMETERS(const std::vector<std::string>& parameters);
    bool POINTS2PARTS();
    // False with _XCERRMSG set when two consecutive points coincide (also
    // when there is no part to start from).
    bool PARTS2POINTS();
    // x, y and z of each point as three texts, in the point's text form.
    static std::vector<std::string> POINTS2PARAMETERS(const std::vector<common::OXGPOINT3D>& points);

    bool SETUPLV(gui::ListView& listView) const;
    // current 0 selects the last row.
    bool PARTS2LV(gui::ListView& listView, int current = 0);
    bool SETUPPARLB(gui::ComboBox& list, const std::string& current = {}) const;
    TRGPARTS& CHANGEPARTPAR(const TRGPARTPTR& part, const std::string& name, double value);
    bool RECALCD1();
    // After the reference part, or appended without one; the new place.
    int INSERTPART(const TRGPARTPTR& reference = nullptr);
    // The place of the part to select next.
    int DELETEPART(const TRGPARTPTR& part);

    static std::string VALASSTRING(double value) { return TRGPART::VALASSTRING(value); }
    int IHOWMANY() const { return static_cast<int>(_XAPARTS.size()); }
};

}  // namespace tamo::raceways
