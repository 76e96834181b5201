#pragma once
// Block swap rules of a project: a block of the drawing to be found and the
// library symbol that takes its place, with scale, rotation, layer, colour
// and an offset. The rules live in "DEFAULT.OXBLOCKSWAP" of the project
// folder, which the block swap dialog reads on opening and writes on OK; the
// CAD side applies them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "symbols/oxslsym.h"

namespace tamo::gui {
class ListView;
}

namespace tamo::symbols {

// The rule file's name in the project folder.
inline constexpr const char* kBlockSwapFile = "DEFAULT.OXBLOCKSWAP";

class OXBLOCKSWAP {
public:
    // Derived scale and rotation, and the replacement symbol looked up by
    // its number in the document's symbol library.
    OXBLOCKSWAP& CALC();

    std::int16_t _XSIRC = 0;
    int _XIINDEX = 0;
    std::string _XCFIND;
    double _XFFINDFACTOR = 0.0;
    double _XFFINDROTATION = 0.0;
    double _XFFACTOR = 0.0;
    double _XFDELTAANGLE = 0.0;
    double _XFOFFSETANGLE = 0.0;
    double _XFOFFSETDISTANCE = 0.0;
    OXSLSYMPTR _XOREPLACESYM;
    std::string _XCREPLACE;
    double _XFREPLACEFACTOR = 0.0;
    double _XFREPLACEROTATION = 0.0;
    std::string _XCREPLACELAYER;
    std::string _XCREPLACELAYERCOLOR;
};
using OXBLOCKSWAPPTR = std::shared_ptr<OXBLOCKSWAP>;

class OXBLOCKSWAPS {
public:
    void INIT() { _XASWAPS.clear(); }
    // A new empty rule at the end; its position is the new length.
    OXBLOCKSWAPPTR APPENDSWAP();
    // Replaces the list by the rules of the file; a missing file gives none.
    void READFROMFILE(const std::string& path);
    // Replaces the file by the list; FALSE, with the former file kept, when
    // it could not be written.
    [[nodiscard]] bool SAVE2FILE(const std::string& path) const;
    // The seven columns and the row height of small icons.
    void SETUPLV(gui::ListView& listView) const;
    // Refills the rows, renumbering the rules; `row` (1-based) becomes the
    // current row, -1 the last one, 0 or beyond the rows none.
    void SWAPS2LV(gui::ListView& listView, int row = -1) const;

    // The rule a row carries under "BLOCKSWAP_INDEX".
    static OXBLOCKSWAPPTR ruleOfRow(const gui::ListView& listView, int row);

    std::int16_t _XSIRC = 0;
    std::vector<OXBLOCKSWAPPTR> _XASWAPS;
};

}  // namespace tamo::symbols
