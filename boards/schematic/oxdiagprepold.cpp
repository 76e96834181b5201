// The older grid preparation of the overview schematic: every point's lines
// straight into its rows, the frames of the points and the connections to
// the points they feed. The field placement (PREPAREGEN) has taken its place.
#include <algorithm>
#include <memory>

#include "boards/schematic/oxdiag.h"
#include "objects/oxi.h"

namespace tamo::boards::schematic {

using objects::OXI;

OXDIAG& OXDIAG::PREPAREGENOLD() {
    clearFieldMatrix();
    // However the placement ends, what it left of the one before is cleared.
    struct Finish {
        OXDIAG& generator;
        ~Finish() { generator.finishFieldStore(); }
    } finish{*this};
    if (!uvs) return *this;
    int overallMax = 0;
    for (auto it = uvs->_XAUVS.rbegin(); it != uvs->_XAUVS.rend(); ++it) {
        OXDIAGUV& uv = **it;
        const int col = uv._XILEVEL;
        int minRow = 0, maxRow = 0;
        for (const auto& line : uv._XALINES) {
            if (line->_XLUVCONNECTION) continue;
            const int r = line->_XILINE;
            minRow = minRow == 0 ? r : std::min(minRow, r);
            maxRow = std::max(maxRow, r);
            overallMax = std::max(overallMax, r);
            if (auto cell = INSERTFIELD(r, col)) {
                cell->_XCLINE = line->_XCDESCR;
                cell->_XCLINETEXT = line->_XCTEXT;
            }
            const std::size_t count = line->_XAOBJECTS.size();
            std::shared_ptr<OXDIAGFIELD> first;
            for (std::size_t j = 0; j < count; ++j) {
                auto cell = INSERTFIELD(r, col + static_cast<int>(j) + 1);
                if (!cell) continue;
                cell->_XOSYM = line->_XAOBJECTS[j];
                if (j < line->_XACABLES.size()) cell->_XOCABLE = line->_XACABLES[j];
                if (!line->_XLLOOP) continue;
                cell->_XLLOOP = true;
                if (j == 0) {
                    cell->_XLENDLOOP = true;
                    first = cell;
                }
                if (j == count - 1 && count > 1) {
                    cell->_XLSTARTLOOP = true;
                    if (first) first->_XOCABLEBACK = cell->_XOCABLE;
                }
            }
        }
        // The first point (walked last) reaches down to the last row of all.
        if (it + 1 == uvs->_XAUVS.rend()) maxRow = overallMax;
        uv._XIMINROW = minRow;
        uv._XIMAXROW = maxRow;
        if (minRow < 1) continue;
        for (int r = minRow; r <= maxRow; ++r) {
            auto cell = INSERTFIELD(r, col);
            if (!cell) continue;
            cell->_XLUVFRAME = true;
            if (r == minRow) {
                cell->_XLUVFRAMESTART = true;
                cell->_XCUVNAME = uv._XOOBJECT ? uv._XOOBJECT->GETPROPVALUE(OXI::KPROPCMUV) : std::string();
            }
            if (r == maxRow) cell->_XLUVFRAMEEND = true;
        }
    }
    for (const auto& uvPtr : uvs->_XAUVS) {
        const OXDIAGUV& uv = *uvPtr;
        const int col = uv._XILEVEL;
        for (const auto& line : uv._XALINES) {
            if (!line->_XLUVCONNECTION || line->_XAOBJECTS.empty() || !line->_XAOBJECTS.back()) continue;
            const OXDIAGUVPTR fed = uvs->GETUV(line->_XAOBJECTS.back()->GETUNIQUEHANDLE());
            if (!fed) continue;
            const int r = fed->_XIMINROW;
            if (auto cell = INSERTFIELD(r, col)) {
                cell->_XCLINE = line->_XCDESCR;
                cell->_XCLINETEXT = line->_XCTEXT;
            }
            if (auto cell = INSERTFIELD(r, col + 1); cell && !line->_XACABLES.empty())
                cell->_XOCABLE = line->_XACABLES.front();
            // A drawn connection without type and number up to the fed point.
            for (int c = col + 2; c < fed->_XILEVEL; ++c)
                if (auto cell = INSERTFIELD(r, c)) cell->_XOCABLE = std::make_shared<OXDIAGCABLE>("", "");
        }
    }
    return *this;
}

}  // namespace tamo::boards::schematic
