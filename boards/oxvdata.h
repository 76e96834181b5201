#pragma once
// The master data of the schematic symbols: one record per symbol and
// library ("1P" single-line, "3P" all-pole) in "OXVDATA.DBF" of the board
// database folder, with how the symbol meets the busbars, its poles,
// conductors, width, distance to L1, the cyclic flag and its attribute codes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace tamo::gui {
class ComboBox;
}
namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::boards {

// One symbol's record, a snapshot independent of the table.
class OXVSYMBOLDATA {
public:
    OXVSYMBOLDATA() = default;
    // Copies the record the table stands on.
    explicit OXVSYMBOLDATA(app::OXDBSERVER& table) { INIT(table); }
    // Codes from TEXT1 on, up to the first one that is not positive.
    void INIT(app::OXDBSERVER& table);

    std::int16_t _XSIRC = 0;
    std::string _XCLIB;
    std::string _XCFNAME;  // trimmed
    std::int16_t _XSISS = 0;
    std::int16_t _XSIPOLE = 1;
    std::int16_t _XSILEITER = 0;
    int _XSIGEOMSIZE = 0;
    int _XSIGEOMDISTL1 = 0;
    bool _XLCYCLE = false;
    std::vector<int> _XAATTCODES;
};
using OXVSYMBOLDATAPTR = std::shared_ptr<OXVSYMBOLDATA>;

// The parts of a symbol file name.
class OXVSYMBOLNAME {
public:
    // `path` with its extension; `folder` empty: the library's own folder.
    OXVSYMBOLNAME(const std::string& lib, const std::string& path, const std::string& folder = {});

    std::string _XCLIB;
    std::string _XCFULLPATH;    // as passed
    std::string _XCPATH;        // drive and folder, with the separator
    std::string _XCFILENAME;    // with extension
    std::string _XCSYMBOLPATH;  // the library folder
    // Relative to the library folder, beginning with a backslash, no
    // extension: the name stored in FNAME.
    std::string _XCSYMBOLNAME;
};

// The access to one library's records. Made without INIT it has no table:
// it knows no symbol (the door's built-in and test fakes).
class OXVDATA {
public:
    static constexpr std::int16_t KSSNONE = 0;
    static constexpr std::int16_t KSS1 = 1;
    static constexpr std::int16_t KSS1_2 = 2;
    static constexpr std::int16_t KSS1EINSP = 3;
    static constexpr int KMAXCODES = 100;

    explicit OXVDATA(std::string lib);
    virtual ~OXVDATA();

    // Opens the table shared (index built anew after a pack when missing);
    // _XSIRC -1 when that fails.
    void INIT(const std::string& lib);
    // Positions on the record of library + upper-cased name; a missing record
    // is created with the defaults unless lookupOnly.
    bool SEEKSYMBOL(const std::string& name, bool lookupOnly = false);
    // The record of a symbol path without extension; none when lookupOnly
    // finds nothing, the table is not open or a new record cannot be locked.
    virtual OXVSYMBOLDATAPTR GETSYMBOLDATA(const std::string& symbolPath, bool lookupOnly = false);
    // Busbar kind, poles, conductors, width, distance and the cyclic flag.
    bool STORESYMBOLDATA(const OXVSYMBOLDATA& symbol);
    // Marks the record deleted; false when the lookup fails.
    bool DELETESYMBOLDATA(const OXVSYMBOLDATA& symbol);
    // What the CAD side reports for one symbol: 2 path without extension,
    // 3 width, 4 distance to L1, from 5 on the attribute codes (1-based).
    bool STORECADPARAMETERS(const std::vector<std::string>& parameters);
    static void INITSSLB(gui::ComboBox& list);
    static void INITPOLELB(gui::ComboBox& list);
    static void INITLEITERLB(gui::ComboBox& list);
    virtual void DESTROY();

    // "OXVDATA.DBF": LIB C 2, FNAME C 120, SS, POLE, LEITER N 1, GEOMSIZE and
    // GEOMDISTL1 N 6, CYCLE L, TEXT1 to TEXT100 N 4.
    static const dbf::Structure& layout();

    const std::string& mode() const { return _XCLIB; }
    std::int16_t _XSIRC = 0;
    std::string _XCLIB;
    std::string _XCLIBPATH;

private:
    // The current record under its lock, retry prompt when another holds it.
    bool lockCurrent();
    std::unique_ptr<app::OXDBSERVER> table_;
};

// Upper case of a name or path for the lookups (ASCII letters and umlauts).
std::string symbolKeyUpper(const std::string& text);

// The symbol folder of a library, from the defaults store; empty for another text.
std::string symbolFolder(const std::string& lib);

}  // namespace tamo::boards
