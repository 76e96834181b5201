#pragma once
// The data text of a building-structure item: an optional outline block
// ("[REGION]" .. "[ENDREGION]") and an optional attribute block ("[UDA]" ..
// "[END_UDA]"). Editors read and replace the attribute block only; every
// other byte of the text stays as it was.
#include <string>
#include <vector>

namespace tamo::objects {

class OXREGIONDATA {
public:
    explicit OXREGIONDATA(std::string dataText = {});

    // The lines strictly between "[UDA]" and "[END_UDA]", each ended by CR LF;
    // empty without "[END_UDA]"; without "[UDA]" the lines from the first one.
    std::string GETUDA() const;
    // Drops the old attribute block and appends the new one at the end.
    void SETUDA(const std::string& text);
    void SETUDA(const std::vector<std::string>& lines);
    // True when the outline block holds at least one non-blank line.
    bool HASREGION() const;

    std::string _XCDATA;

private:
    void appendBlock(const std::string& body);
};

}  // namespace tamo::objects
