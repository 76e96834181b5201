#pragma once
// The line order of the distribution points: the sort lines the field
// placement records, one per placed line that feeds no further point, and
// the points that own them. The line-order dialog shows and reorders them.
#include <memory>
#include <string>
#include <vector>

#include "boards/schematic/oxdiagmodel.h"

namespace tamo::boards::schematic {

// One placed line as the line order shows it.
class OXDIAGSORTLINE {
public:
    OXDIAGSORTLINE() = default;
    OXDIAGSORTLINE(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int column) {
        INIT(uv, line, row, column);
    }
    OXDIAGSORTLINE& INIT(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int column);

    std::string _XCOZ;
    std::string _XCLINE;
    std::string _XCDESCR;
    std::string _XCZONE;
    std::string _XCZONEOZ;
    int _XIROW = 0;
    int _XICOL = 0;
    std::string _XCUV;
    OXDIAGUVPTR _XOUV;
    OXDIAGLINEPTR _XOLINE;
};
using OXDIAGSORTLINEPTR = std::shared_ptr<OXDIAGSORTLINE>;

class OXDIAGSORT {
public:
    std::vector<OXDIAGSORTLINEPTR> lines;
    std::vector<OXDIAGUVPTR> uvs;

    OXDIAGSORT& INIT();
    OXDIAGSORT& ADDLINE(const OXDIAGSORTLINEPTR& line);
    // Ascending text order of the line OZ, the description, or zone OZ and line OZ joined.
    OXDIAGSORT& SORTLINE();
    OXDIAGSORT& SORTDESCR();
    OXDIAGSORT& SORTZONE();
    // The sort lines of one point (same OZ), in the model's order.
    std::vector<OXDIAGSORTLINEPTR> linesOf(const OXDIAGUV& uv) const;
};
using OXDIAGSORTPTR = std::shared_ptr<OXDIAGSORT>;

}  // namespace tamo::boards::schematic
