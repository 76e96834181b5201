#pragma once
// Cable pulling cards: one worksheet per cable of the cable run list
// "OXKL.DBF", filled from a card form. The form is a pair of files with one
// base name: the template workbook (".XLS") and the format file (".CPC")
// whose section [FIELDS] names the cell of each value.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::cables {
class OXKABELSTAMM;
}

namespace tamo::results {

// At most this many cards (worksheets) per workbook, and this many raceways
// and transitions per card.
inline constexpr std::size_t kMaxPullingCards = 254;
inline constexpr std::size_t kMaxCardEntries = 100;

class OXCPCCARD {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCCABLENO;
    std::string _XCFROMADR;
    std::string _XCFROMSWADR;
    std::string _XCFROMSYMBOL;
    std::string _XCCIRCUITNO;
    std::string _XCTARGETSYMBOL;
    std::string _XCAREAFROM;
    std::string _XCAREATO;
    std::string _XCCADCABLELENGTH;
    std::string _XCCABLETYPE;
    std::vector<std::string> _XARW;     // raceways, first occurrence first, each once
    std::vector<std::string> _XALINKS;  // addresses of the drawing transitions passed, each once
    std::string _XCCABLETYPENAME;
    std::string _XCCABLETYPEDIM;
    std::string _XCCABLETYPEDIAMETER;
    std::string _XCTARGETADR;
    std::string _XCTARGETSWADR;
};
using OXCPCCARDPTR = std::shared_ptr<OXCPCCARD>;

class OXCPC {
public:
    // Reads the format file of the base name (full path without extension).
    explicit OXCPC(const std::string& baseName);
    ~OXCPC();

    // Builds one card per cable of the project's cable run list; FALSE when
    // the list cannot be opened.
    bool GEN();
    // Writes the cards into the target workbook; FALSE when there is no card
    // (no workbook is written then), when the writer cannot be created or
    // the workbook cannot be saved. More cards than sheets: the first
    // kMaxPullingCards are written and the user is told so.
    bool PRINT(const std::string& target);

    const std::vector<OXCPCCARDPTR>& cards() const { return cards_; }
    const std::string& templatePath() const { return template_; }
    // The cable master data GEN read: only when the diameter has a cell.
    const cables::OXKABELSTAMM* cableMasterData() const { return masterData_.get(); }

    std::int16_t _XSIRC = 0;
    std::string _XCCELL_CABLENO, _XCCELL_FROMADR, _XCCELL_FROMSYMBOL, _XCCELL_CIRCUITNO, _XCCELL_TARGETSYMBOL,
        _XCCELL_AREAFROM, _XCCELL_AREATO, _XCCELL_CADCABLELENGTH, _XCCELL_CABLETYPE, _XCCELL_CABLETYPENAME,
        _XCCELL_CABLETYPEDIM, _XCCELL_CABLETYPEDIAMETER;
    std::array<std::string, kMaxCardEntries> _XACELL_RW;
    std::array<std::string, kMaxCardEntries> _XACELL_LINKS;
    std::string _XCCELL_NOTRAY, _XCNOTRAY, _XCCELL_CREATIONDATE, _XCCELL_PROJECT, _XCCELL_TARGETADR,
        _XCCELL_TARGETSWADR, _XCCELL_FROMSWADR;

private:
    std::vector<OXCPCCARDPTR> cards_;
    std::string template_;
    std::shared_ptr<cables::OXKABELSTAMM> masterData_;
};

}  // namespace tamo::results
