#pragma once
// What the bill-of-quantities imports of the customer ORX share: one position
// as an import leaves it, its writing, the replacement of a whole table in one
// safe rebuild, the open-positions titles and the settings of the customer's
// price shares.
#include <cstdint>
#include <string>

#include "app/tables/tablerebuild.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {
class LVTITEL;
class KXPROJEKTANGABEN;
}  // namespace tamo::tender

namespace tamo::tender::filters {

struct ORXPOSITIONROW {
    std::uint32_t recno = 0;  // an existing record to change; 0 for a new one
    std::string oz, upos = "000", pstatus, pstatdescr, kurztext, matcode, langtext, einheit, kg, dspstring;
    double menge = 0, ep = 0, ep1 = 0, ep2 = 0, hours = 0, minutes = 0, cu = 0, al = 0, pb = 0, kosten = 0;
    bool priced = false;  // quantity, unit, group, prices and times are written
    bool kinds = false;   // the kinds "N", the type "N" and the catalogue "FREITEXT" are written
};

// Writes the row into the table's current record (no code, sub-position as
// given); false when a value does not fit or the record cannot be locked.
[[nodiscard]] bool ORXWRITEPOSITION(app::OXDBSERVER& to, const ORXPOSITIONROW& row);

// Replaces the whole content of a table held exclusively (no index attached
// after the call) with `count` rows; false, the table as it was, on failure.
[[nodiscard]] bool orxReplaceTable(app::OXDBSERVER& held, std::size_t count, const app::RowWriter& write);

// For every title level of the mask the title of nines over the levels up to
// it ("99", "9999" for 1122PPPPI), inserted with "Offen, noch nicht
// beauftragt" when missing.
void ORXADDOPENTITLES(LVTITEL& titles, const classification::OZMASKE& mask);

// Price share 1 "Material", share 2 "Lohn", base and current currency "DEM".
void ORXSETPRICESHARES(KXPROJEKTANGABEN& pa);

// Replaces the mask a file implies by the mask the project's ORX settings
// define for it; false when the implied mask is not a valid one.
[[nodiscard]] bool orxDefinedMask(std::string& maskText);

}  // namespace tamo::tender::filters
