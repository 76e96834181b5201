// A GAEB 90 file as the GAEB import reads it into a revision: the first byte
// chooses the code page (odd: OEM, even: ANSI), the rest is checked whole as
// the import checks it, then every record read into the revision's rows,
// titles, discounts and settings (the extended reader when it begins with
// the marker record 70) under the mask of its opening record, and its price
// records read as the cost import reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "classification/ozmaske.h"
#include "fuzz/fuzzsupport.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/gaeb90/gaebcheck.h"
#include "tender/gaeb90/gaebinrecords.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// The mask of the opening record 00, the usual one when it names none the
// program takes.
std::string openingMask(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (GETKXGAEBSA(line) != "00") continue;
        std::string phase, kind, mask, version;
        (void)GETKXGAEBSA00(line, phase, kind, mask, version);
        if (classification::OZMASKE(mask)._XSIRC == 0) return mask;
        break;
    }
    return "1122PPPPI";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Run run;
    const bool oem = (data[0] & 1) != 0;
    const std::string bytes(fuzz::bytes(data + 1, size - 1));
    const bool whole = !GAEBCHECKRECORDS(bytes);
    const std::vector<std::string> lines = gaebInLines(bytes, oem);
    classification::OZMASKE mask(openingMask(lines));
    if (mask._XSIRC != 0) return 0;
    const bool extended = !lines.empty() && GETKXGAEBSA(lines.front()) == "70";
    GaebInRead read{KXPROJEKTANGABEN(), {}, {}, {}, {}};
    const auto twice = readGaebInRecords(
        lines, extended, mask, [](double amount) { return amount * 1.95583; }, read);
    for (const GaebInPosition& row : read.rows) (void)gaebInPadded(row.oz, 20);
    const std::vector<GaebInCost> costs = gaebInCosts(lines, mask);
    (void)costs;
    if (whole && !twice && !read.rows.empty()) fuzz::accepted();
    return 0;
}
