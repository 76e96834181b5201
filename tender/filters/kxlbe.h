#pragma once
// The ÖNORM B 2063 (LB-E) filters of the company-interface launcher. The
// import replaces the bill of quantities of the current revision by an LB-E
// file's headings, texts and prices; the export writes the positions of the
// current revision with their quantities as a fixed-width take-off listing
// or as position-keyword records.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tender/filters/kxfilters.h"
#include "tender/import/importcheck.h"

namespace tamo::tender::filters {

struct LBEEXPORTOPTIONS {
    bool onlyOpen = false;
    bool onlyMeasured = false;
    bool positionQuantities = true;  // FALSE: the sums of the quantity records
    bool listing = true;             // FALSE: B 2063 "N" records
};

// 0 written; 1 the settings, a table or the file could not be read or
// written; -1 no file name, a structure other than "1122PPI" / "112233PPI" or
// no title table (the dialog stays open).
std::int16_t EXPORTLBE(FILTERCALL& call, const LBEEXPORTOPTIONS& options);

// The whole LB-E file checked before the import takes anything: text lines
// in the DOS character set (blanks at a line's end may be left out), a
// record kind that is a digit or a capital, the number columns of keyword and price
// records digits or blanks, and at least one heading or position. nullopt
// when the file can be read.
std::optional<IMPORTFAULT> LBECHECKFILE(std::string_view bytes, bool mainGroups);

// Replaces titles, positions (and, with takeQuantities, the quantity
// records) of the current revision by the contents of an LB-E file. 0
// imported; -1 not imported (a refused structure, a No, a table or the file
// that cannot be read or written): the revision is then unchanged.
std::int16_t IMPORTLBE(FILTERCALL& call, bool takeQuantities);

// Installs filters 14 and 15 in the launcher.
void installLbeFilters();

}  // namespace tamo::tender::filters
