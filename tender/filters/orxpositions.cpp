/*
 * Puts finished position rows into the bill's table and prepares the titles, settings and mask
 * that go with them. An import settles its mask first, because the open titles are built from that
 * mask's level widths. The table replacement then asks its callback for one row at a time, and the
 * position writer can serve as that callback. Titles and settings are changed through the caller's
 * objects, and saving them is left to the caller.
 */
#include "tender/filters/orxpositions.h"

#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/error.h"
#include "common/value.h"
#include "tender/filters/morven.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender::filters {

bool ORXWRITEPOSITION(app::OXDBSERVER& to, const ORXPOSITIONROW& r) {
    std::vector<std::pair<app::FieldRef, Value>> pairs{{"OZ", Value(r.oz)},
                                                       {"LB_UB", Value(std::string(5, ' '))},
                                                       {"UPOS", Value(r.upos)},
                                                       {"PSTATUS", Value(r.pstatus)},
                                                       {"PSTATDESCR", Value(r.pstatdescr)},
                                                       {"MATCODE", Value(r.matcode)},
                                                       {"KURZTEXT", Value(r.kurztext)},
                                                       {"LANGTEXT", Value(r.langtext)},
                                                       {"DSPSTRING", Value(r.dspstring)}};
    // Without this flag the fields below are not passed on at all, so a quantity or price set in
    // the row is silently dropped.
    if (r.priced) {
        const std::vector<std::pair<app::FieldRef, Value>> priced{
            {"MENGE", Value(r.menge)},    {"EINHEIT", Value(r.einheit)},  {"KG", Value(r.kg)},
            {"EP", Value(r.ep)},          {"EP1", Value(r.ep1)},          {"EP2", Value(r.ep2)},
            {"MONTAGEH", Value(r.hours)}, {"MONTAGEM", Value(r.minutes)}, {"CUZAHL", Value(r.cu)},
            {"ALZAHL", Value(r.al)},      {"PBZAHL", Value(r.pb)},        {"KOSTEN", Value(r.kosten)}};
        pairs.insert(pairs.end(), priced.begin(), priced.end());
    }
    if (r.kinds) {
        const std::vector<std::pair<app::FieldRef, Value>> kinds{{"POSART1", Value(std::string("N"))},
                                                                 {"POSART2", Value(std::string("N"))},
                                                                 {"POSTYP", Value(std::string("N"))},
                                                                 {"LB", Value(std::string("FREITEXT"))}};
        pairs.insert(pairs.end(), kinds.begin(), kinds.end());
    }
    // FALSE writes into the current record instead of appending one; recno is not read here, so
    // the caller must already stand on the right record.
    return to.PUTDATA(pairs, false);
}

bool orxReplaceTable(app::OXDBSERVER& held, std::size_t count, const app::RowWriter& write) {
    held.closeIndexes();
    try {
        return app::rebuildTableFromRows(held, held.structure(), count, write);
    } catch (const Error&) {
        // The indexes closed above stay closed on this path too.
        return false;
    }
}

void ORXADDOPENTITLES(LVTITEL& titles, const classification::OZMASKE& mask) {
    std::string oz;
    for (int level = 1; level <= mask.STUFIG(); ++level) {
        // The number grows from pass to pass, so parents come before children: widths 1, 2 and 3
        // give "9", "999" and "999999".
        oz += std::string(static_cast<std::size_t>(mask.levelWidth(level)), '9');
        if (!titles.THISTITELEXISTS(oz)) titles.INSERTTITEL(oz, "Offen, noch nicht beauftragt", "");
    }
}

void ORXSETPRICESHARES(KXPROJEKTANGABEN& pa) {
    pa._XLEPAN1 = true;
    pa._XCBEZEPAN1 = "Material";
    pa._XLEPAN2 = true;
    pa._XCBEZEPAN2 = "Lohn";
    pa._XCCURBASE = "DEM";
    pa._XCCURCUR = "DEM";
}

bool orxDefinedMask(std::string& maskText) {
    const classification::OZMASKE derived(maskText);
    // The text is still unchanged here, so a caller can show the refused mask.
    if (derived._XSIRC != 0) return false;
    maskText = GETORXGTEOZMASKEDEFINED(derived);
    return true;
}

}  // namespace tamo::tender::filters
