#pragma once
// The title-block configuration of one block: which attribute of the block
// receives which field of the drawing information file.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamo::drawings {

struct DWGMANCADCONFATT {
    std::string _XCATT;
    std::string _XCTAG;
    std::string _XCDESCR;
    int _XIINDEX = 0;
    int _XSIRC = 0;
};
using DWGMANCADCONFATTPTR = std::shared_ptr<DWGMANCADCONFATT>;

class DWGMANCADCONF {
public:
    DWGMANCADCONF() { INIT(); }
    DWGMANCADCONF& INIT();
    void ADDATT(DWGMANCADCONFATTPTR att);
    DWGMANCADCONF& SORTATTS();
    void DELETEATT(const DWGMANCADCONFATT& att);
    // The catalogue turned round for pick lists: {description, tag}.
    std::vector<std::pair<std::string, std::string>> ATAGS() const;
    std::string GETDESCR(const std::string& tag) const;
    // FALSE when the file's block name does not make a valid file name; the
    // assignments then stay as they were.
    bool LOADFROMFILE(const std::string& path);
    // The old file is replaced only by a complete new one; FALSE when the
    // file could not be written (the old one then stays as it was).
    bool WRITE2FILE(const std::string& path, const std::string& block, bool inactive) const;

    std::string _XCBLOCK;
    bool _XLACTIVE = true;
    std::vector<DWGMANCADCONFATTPTR> _XAATTS;
    int _XSIRC = 0;

private:
    std::vector<std::pair<std::string, std::string>> tags_;  // {tag, description}
};

}  // namespace tamo::drawings
