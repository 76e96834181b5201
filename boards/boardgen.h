#pragma once
// Writing the consumer records that the cable engine collected for one
// cable-manager board into the distribution manager: preparation for a
// schematic mode, a new board (GEN) or the update of an existing one.
#include <string>
#include <vector>

#include "app/values/windowhandle.h"
#include "cables/vgenrecs.h"
#include "classification/oyob.h"

namespace tamo::symbols {
class OXVGDEVICES;
class OXVGTYPES;
}  // namespace tamo::symbols

namespace tamo::boards {

using symbols::OXVGDEVICES;
using symbols::OXVGTYPES;

// Device and consumer symbols and the attribute presets of one record.
bool PREPAREGEN(cables::OXVGREC& record, const std::string& mode, const OXVGDEVICES& devices, const OXVGTYPES& types,
                const std::string& reserveText, const std::string& reserveSymbol);

// The record list of one run with the operations of the board subsystem.
class OXVGBOARDGEN {
public:
    explicit OXVGBOARDGEN(cables::OXVGRECS& records) : records_(records) {}

    void PREPAREGEN(const std::string& mode);
    // A new board named after the cable-manager board with the next free
    // " (n)"; FALSE when a table cannot be opened or a write failed
    // (_XCNOTSAVED names the table and record then). UPDATE likewise.
    bool GEN(const std::string& mode, const std::vector<classification::OYOBPTR>& busbars);
    bool UPDATE(app::WindowHandle owner, const std::string& mode, const std::vector<classification::OYOBPTR>& busbars,
                const std::string& boardOz, bool newCircuits, bool targets, bool load, bool cables, bool symbols);

    std::int16_t _XSIRC = 0;
    // The table and record of the write that failed in the last GEN or UPDATE.
    std::string _XCNOTSAVED;

private:
    cables::OXVGRECS& records_;
};

}  // namespace tamo::boards
