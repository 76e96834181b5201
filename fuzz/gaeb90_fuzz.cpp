// A GAEB 90 exchange file: the first byte chooses the code page (odd: OEM,
// even: ANSI), the rest is read line by line as the importers do and each
// line handed to the reader of its record type, the extension records
// 70-72 included, and the whole-file check of the extended reader. The GAEB component then reads the same file, answers its
// errors and OZ mask levels and writes it again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/fuzzsupport.h"
#include "platform/automation/gaeb90.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/gaeb90/gaebcheck.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// The type taken from the line picks one branch. The column and amount helpers run before that on
// every line, whatever its type or length, and a type without a branch gets nothing more. The
// locals only receive what the readers put out and start afresh with each line.
void readRecord(const std::string& line) {
    std::string a, b, c, d, e, f, g, h, i, j, k;
    double x = 0, y = 0, z = 0, w = 0;
    long hours = 0, minutes = 0;
    const std::string type = GETKXGAEBSA(line);
    (void)gaebColumns(line, 3, 74);
    (void)gaebAmount(line, 3, 9, 2);
    if (type == "00")
        (void)GETKXGAEBSA00(line, a, b, c, d);
    else if (type == "02")
        (void)GETKXGAEBSA02(line, a);
    else if (type == "06")
        (void)GETKXGAEBSA06(line, a, b, c, d);
    else if (type == "08")
        (void)GETKXGAEBSA08(line, a);
    else if (type == "11")
        (void)GETKXGAEBSA11(line, a);
    else if (type == "12")
        (void)GETKXGAEBSA12(line, a);
    else if (type == "21")
        (void)GETKXGAEBSA21(line, a, b, c, d, e, f, g, h, i, j, k);
    else if (type == "22")
        (void)GETKXGAEBSA22(line, a, x, y);
    else if (type == "23")
        (void)GETKXGAEBSA23(line, a, x, y, z);
    else if (type == "24") {
        // The quantity is built from the second and third text only when the reader took the line,
        // so it never works on unfilled fields.
        if (GETKXGAEBSA24(line, a, b, c, d, e, f)) (void)BUILDKXGAEBMENGE(b, c);
    } else if (type == "25")
        (void)GETKXGAEBSA25(line, a, b);
    else if (type == "26")
        (void)GETKXGAEBSA26(line, a, b);
    else if (type == "30") {
        if (GETKXGAEBSA30(line, hours, minutes, x, y, z, w)) gaebNormaliseTime(hours, minutes);
    } else if (type == "32")
        (void)GETKXGAEBSA32(line, a, x, y, z);
    else if (type == "99")
        (void)GETKXGAEBSA99(line, x, y, z);
    else if (type == "T1")
        (void)GETKXGAEBSAT1(line, a);
    else if (type == "71")
        (void)GETKXKXXGAEBSA71(line, a);
    else if (type == "72") {
        (void)GETKXKXXGAEBSA72KIND(line);
        (void)GETKXKXXGAEBSA72KOSTEN(line, x);
        (void)GETKXKXXGAEBSA72MATCODE(line, a);
        // The kind read above does not choose a reader: each 72 line goes through all five. Only
        // hours and minutes that were really read are turned into text.
        if (GETKXKXXGAEBSA72STUNDEN(line, hours, minutes)) (void)kxxGaebTimeText(hours, minutes);
        (void)GETKXKXXGAEBSA72SAPCODE(line, b);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no code page to choose, and size - 1 below would wrap round to
    // a huge length.
    if (size == 0) return 0;
    // Only the lowest bit counts: '1' (0x31) gives OEM, '0' (0x30) gives ANSI.
    const bool oem = (data[0] & 1) != 0;
    GaebLineReader reader(std::string(fuzz::bytes(data + 1, size - 1)), oem);
    while (const auto line = reader.next()) readRecord(*line);
    (void)GAEBCHECKRECORDS(fuzz::bytes(data + 1, size - 1));

    // Declared before the component, so on leaving the component is released first and the scratch
    // folder with both files is emptied after it.
    fuzz::Run run;
    const std::string file = fuzz::put("IN.D83", data + 1, size - 1);
    const automation::DispatchPtr gaeb = automation::makeGaeb90Component();
    const automation::Value read = gaeb->call("gRead", {automation::Value(file)});
    // The input counts as accepted only when the whole-file check reports nothing and gRead
    // answers true. The type is tested first because std::get throws on another alternative.
    if (!GAEBCHECKRECORDS(fuzz::bytes(data + 1, size - 1)) && std::holds_alternative<bool>(read) &&
        std::get<bool>(read))
        fuzz::accepted();
    if (const auto errors = gaeb->member("gGetError")) {
        const automation::Value count = errors->get("gCount");
        const std::int32_t n = std::holds_alternative<std::int32_t>(count) ? std::get<std::int32_t>(count) : 0;
        // The count comes from what was read, so the loop is capped: 500 errors are read as
        // indexes 0 to 63. A count that is no 32-bit integer becomes 0 and skips the loop.
        for (std::int32_t i = 0; i < n && i < 64; ++i) {
            if (const auto entry = errors->member("gSeekIndex", {automation::Value(i)})) {
                (void)entry->get("gType");
                (void)entry->get("gString");
                (void)entry->get("gRow");
            }
        }
    }
    // Each step down to the mask levels may yield nothing, which ends the descent quietly; the
    // writing below still runs.
    if (const auto award = gaeb->member("Vergabe"))
        if (const auto lv = award->member("LV"))
            if (const auto info = lv->member("LVInfo"))
                if (const auto levels = info->member("LVGlied")) {
                    const automation::Value count = levels->get("gCount");
                    const std::int32_t n = std::holds_alternative<std::int32_t>(count) ? std::get<std::int32_t>(count)
                                                                                       : 0;
                    for (std::int32_t i = 0; i < n && i < 16; ++i)
                        if (const auto level = levels->member("gSeekIndex", {automation::Value(i)}))
                            (void)level->get("Laenge");
                }
    (void)gaeb->call("gWrite", {automation::Value(fuzz::scratch().string() + "/OUT.D83")});
    return 0;
}
