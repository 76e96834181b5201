#pragma once
// The two blocks a building-structure item may carry in its data text: the
// room outline ("[REGION]" .. "[ENDREGION]": an orientation line, then the
// vertices as point texts, the last repeating the first) and the room
// attributes ("[UDA]" .. "[END_UDA]": property lines). Works on a copy of the
// text; the caller copies _XCDATA back into the item and saves it.
#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"

namespace tamo::objects {

class ASHRAEUDAS;

class OXREGIONDATA {
public:
    explicit OXREGIONDATA(std::string dataText = {});
    OXREGIONDATA& INIT(std::string dataText = {});

    std::int16_t _XSIRC = 0;
    std::string _XCDATA;

    // Content lines of the first block, each followed by CR LF; empty when
    // its start or end line is missing or the end stands before the start.
    std::string GETREGION() const;
    std::string GETUDA() const;
    // The outline content holds something other than blanks and line breaks.
    bool HASREGION() const;

    // Remove the first block; without a start line the text stays as it is.
    bool DELETEREGION();
    bool DELETEUDA();

    // Replace the block: every block and stray marker line of the kind goes,
    // the new block is appended at the end. Array lines lose trailing blanks;
    // a text is taken as it is (ended by CR LF when its last line lacks it).
    bool SETREGION(const std::vector<std::string>& lines);
    bool SETREGION(const std::string& text);
    bool SETUDA(const std::vector<std::string>& lines);
    bool SETUDA(const std::string& text);

    // The vertices without the orientation line and the closing repeat; with
    // `close` the first point is appended when the last differs from it.
    std::vector<common::OXGPOINT3D> GETREGIONPOINTARRAY(bool close = false) const;
    // Area of the closed outline in square drawing units.
    double GETREGIONVALUE() const;
    // The room-height attribute of the room set, as stored; empty without
    // the set or the attribute. Without a list "BM_UDA.INI" is read anew.
    std::string GETHEIGHT(objects::ASHRAEUDAS* list = nullptr) const;
};

// Lets the item trees ask an item's data text whether it holds an outline (start-up).
void installItemRegionTest();

}  // namespace tamo::objects
