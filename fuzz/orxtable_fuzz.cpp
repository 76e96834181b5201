// A table of the ORX old bill-of-quantities or TUKA take-off import (its
// memo file after the mark "\n--DBT--\n"): its code page chosen as the imports
// choose it, the mask derived from its sections and positions, and every
// record checked and turned into its OZ as both imports do above the table
// engine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "fuzz/fuzzsupport.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/textpage.h"
#include "tender/filters/orxlog.h"
#include "tender/filters/orxlvalt.h"
#include "tender/filters/orxpositions.h"
#include "tender/filters/orxtuka.h"

using namespace tamo;
using namespace tamo::tender;
using namespace tamo::tender::filters;

namespace {

// Works in two passes over the same records. The first finds the largest section number of each
// level and the largest position number, from which a mask text is built; the second uses that
// mask to check each record and build its OZ. Both passes share the record limit, and the helpers
// here keep odd numbers from the table from breaking the mask.
std::string digitsOf(long long value, char c) {
    // Only the digit count matters: 37 with '1' gives "11". Zero or less gives no characters, so
    // an unused level drops out, and a run stops at 9.
    return value <= 0 ? std::string() : std::string(std::min<std::size_t>(std::to_string(value).size(), 9), c);
}

// The negated comparison also catches NaN, which fails every comparison. Casting NaN or a value
// beyond the range of long long would be undefined, so such values become 0.
long long clampedNumber(double v) { return v > 1e12 || !(v > -1e12) ? 0 : static_cast<long long>(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    const auto [table, memo] = fuzz::split(fuzz::bytes(data, size), "\n--DBT--\n");
    const std::string file = fuzz::put("IN.DBF", table);
    if (!memo.empty()) (void)fuzz::put("IN.DBT", memo);
    const dbf::PageChoice page = dbf::chooseTextPage(file);
    dbf::Table input;
    if (!input.open(file, dbf::Share::Shared, std::nullopt, true)) return 0;
    (void)input.takeUnmarkedAs(page.page);
    // POSITION wins over POS; 0 means neither field exists, and the code below tests for it.
    const int posField = input.fieldPos("POSITION") ? input.fieldPos("POSITION") : input.fieldPos("POS");
    const bool posIsText = posField != 0 && input.field(posField).type != 'N';

    // The mask from the sections and position numbers, as the old-BoQ import derives it.
    long long levels[3] = {0, 0, 0}, maxPos = 0;
    // The limit bounds the work when a header claims a huge record count.
    const std::uint32_t records = std::min<std::uint32_t>(input.lastRec(), 2000);
    for (std::uint32_t rec = 1; rec <= records; ++rec) {
        if (!input.goTo(rec)) break;
        std::string cleaned, l[3];
        (void)ORXGTELVALTSPLITABSCHNITT(input.getString("ABSCHNITT"), cleaned, l[0], l[1], l[2]);
        for (int k = 0; k < 3; ++k) levels[k] = std::max(levels[k], clampedNumber(num::val(l[k])));
        if (posField) {
            std::string position, index;
            (void)ORXGTELVALTSPLITPOS(input.getNumber(posField), position, index);
            maxPos = std::max(maxPos, clampedNumber(posIsText ? num::val(common::trimSpaces(input.getString(posField)))
                                                              : input.getNumber(posField)));
        }
    }
    // Largest sections 12, 5 and 0 with largest position 340 give "11" + "2" + "" + "PPP" + "I",
    // that is "112PPPI".
    std::string maskText = digitsOf(levels[0], '1') + digitsOf(levels[1], '2') + digitsOf(levels[2], '3') +
                           digitsOf(maxPos, 'P') + "I";
    // A mask text that is not among the defined ones is replaced by this fixed one.
    if (!orxDefinedMask(maskText)) maskText = "1122PPPPI";
    tamo::classification::OZMASKE mask(maskText);
    if (mask._XSIRC != 0) return 0;

    ORXLOGFILE log(file);
    log.LOGCODEPAGE(page);
    for (std::uint32_t rec = 1; rec <= records; ++rec) {
        // Deleted records are skipped here, though the first pass let them widen the mask.
        if (!input.goTo(rec) || input.deleted()) continue;
        (void)log.CHECKLINE(input, mask, posIsText);
        (void)log.CHECKTUKALINE(input, mask);
        std::string cleaned, l1, l2, l3;
        (void)ORXGTELVALTSPLITABSCHNITT(input.getString("ABSCHNITT"), cleaned, l1, l2, l3);
        const std::string title = mask.TITELOZEXTERN2INTERN(cleaned);
        const long long position = posField ? clampedNumber(input.getNumber(posField)) : 0;
        (void)mask.BUILDOZ(title, position, "");
        // Fields the table lacks are passed over, and memo fields need getMemo instead of
        // getString.
        for (const char* field : {"BEZEICHN", "EINHEIT", "BEMERK", "RECHENF", "BLATT_Z"}) {
            const int pos = input.fieldPos(field);
            if (pos) (void)(input.field(pos).type == 'M' ? input.getMemo(pos) : input.getString(pos));
        }
        (void)input.getNumber("MENGE");
        (void)input.getNumber("PREIS_EINH");
    }
    // The log is ended first, then the table's status decides as well.
    if (log.DESTROY() && input.status() == dbf::Status::Ok) fuzz::accepted();
    return 0;
}
