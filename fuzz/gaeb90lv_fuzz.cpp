// A GAEB 90 file as the legacy LV/LVGR import takes it: loaded into the work
// table (OEM and ANSI), the format check of each phase, and every line read
// by the record reader of its kind, its ordinal numbers split by each mask
// the import knows. A file the check of a phase takes is then read as the
// import reads it: into a bill's positions and titles (81, 82, 83, 86) or an
// offer's prices (84). The format check is fed directly: its progress window
// and boxes would cost more than the reading.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "fuzz/fuzzsupport.h"
#include "tender/gaeb90/gaeb90bill.h"
#include "tender/gaeb90/gaeb90in.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

void readLine(const std::string& line) {
    std::string a, b, c, d, e, f, g, h, k;
    double x = 0, y = 0;
    const std::string kind = tamo::tender::GETGAEBSA(line);
    if (kind == "00")
        (void)tamo::tender::GETGAEBSA00(line, a, b, c, d);
    else if (kind == "01")
        (void)tamo::tender::GETGAEBSA01(line, a);
    else if (kind == "02")
        (void)tamo::tender::GETGAEBSA02(line, a);
    else if (kind == "T1")
        (void)tamo::tender::GETGAEBSAT1(line, a);
    else if (kind == "11")
        (void)tamo::tender::GETGAEBSA11(line, a);
    else if (kind == "12")
        (void)tamo::tender::GETGAEBSA12(line, a);
    else if (kind == "20")
        (void)tamo::tender::GETGAEBSA20(line, a, b);
    else if (kind == "21")
        (void)tamo::tender::GETGAEBSA21(line, a, b, c, d, e, x, f, g, h);
    else if (kind == "22")
        (void)tamo::tender::GETGAEBSA22(line, a, x, y);
    else if (kind == "23")
        (void)tamo::tender::GETGAEBSA23(line, a, x, y);
    else if (kind == "24")
        (void)tamo::tender::GETGAEBSA24(line, a, x, b, c, d);
    else if (kind == "25")
        (void)tamo::tender::GETGAEBSA25(line, a, b);
    else if (kind == "26")
        (void)tamo::tender::GETGAEBSA26(line, a, b);
    else if (kind == "30")
        (void)tamo::tender::GETGAEBSA30(line, x, y);
    else if (kind == "32")
        (void)tamo::tender::GETGAEBSA32(line, a, x);
    else if (kind == "99")
        (void)tamo::tender::GETGAEBSA99(line, x);
    (void)tamo::tender::GETARRAYSA(line);
    (void)k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    // The boxes of the format check bring up the toolkit, which would make its
    // runtime folder below the temporary folder.
    ::setenv("XDG_RUNTIME_DIR", fuzz::scratch().c_str(), 0);
    const std::string file = fuzz::put("IN.D84", data, size);
    const std::string folder = fuzz::folder("project").string();
    for (const bool oem : {true, false}) {
        app::OXDBSERVERPTR table;
        if (!tamo::tender::LOADGAEBFILE(file, oem, folder, table) || !table) continue;
        const std::vector<std::string> lines = tamo::tender::legacyWorkLines(*table);
        std::vector<std::string> texts, keys;
        for (const std::string& line : lines) {
            readLine(line);
            texts.push_back(line.substr(0, 40));
            keys.push_back(line.size() > 70 ? line.substr(70) : std::string());
            for (const std::string& mask : tamo::tender::legacyGaebMasks()) {
                std::string o1, o2, o3, o4;
                (void)tamo::tender::SPLITPOSOZ(
                    mask, line.size() > 2 ? std::string_view(line).substr(2, 9) : std::string_view(), o1, o2, o3, o4);
                (void)tamo::tender::SPLITGROZ(
                    mask, line.size() > 2 ? std::string_view(line).substr(2, 4) : std::string_view(), o1, o2);
            }
        }
        (void)tamo::tender::KTGAEB2STRING(texts, keys);
        // The format check of each phase as the import runs it, without its
        // progress window and boxes: the opening record, then the kinds passed
        // over from it on.
        struct Phase {
            int number;
            const std::vector<std::string>& (*full)();
            const std::vector<std::string>& (*taken)();
        };
        for (const Phase& p : {Phase{81, tamo::tender::GAEB81SAARRAY, tamo::tender::DAVUVEZ81SAARRAY},
                               Phase{82, tamo::tender::GAEB82SAARRAY, tamo::tender::DAVUVEZ82SAARRAY},
                               Phase{83, tamo::tender::GAEB81SAARRAY, tamo::tender::DAVUVEZ81SAARRAY},
                               Phase{84, tamo::tender::GAEB84SAARRAY, tamo::tender::DAVUVEZ84SAARRAY},
                               Phase{86, tamo::tender::GAEB86SAARRAY, tamo::tender::DAVUVEZ86SAARRAY}}) {
            std::string phase, mask;
            const tamo::tender::GaebOpening opening = tamo::tender::READGAEBOPENING(*table, std::to_string(p.number),
                                                                                    phase, mask);
            if (opening != tamo::tender::GaebOpening::Rules1990 && opening != tamo::tender::GaebOpening::Rules1985)
                continue;
            // Kinds passed over are the user's to accept: the import reads on either way.
            (void)tamo::tender::GAEBPASSEDOVERKINDS(*table, p.full(), p.taken());
            const bool rules1990 = opening == tamo::tender::GaebOpening::Rules1990;
            if (p.number == 84) {
                const tamo::tender::GaebOfferRead offer = tamo::tender::readGaebOffer(lines, mask);
                if (!offer.duplicate && !offer.offered.empty()) fuzz::accepted();
            } else {
                const tamo::tender::GaebBillRead bill = tamo::tender::readGaebBill(lines, p.number, mask, rules1990,
                                                                                   "EP_VERG", "GP_VERG", {});
                for (const auto& row : bill.positions)
                    for (const auto& [field, value] : row.values()) (void)value.textOr();
                if (!bill.duplicate && !bill.positions.empty()) fuzz::accepted();
            }
        }
        app::CLOSEDB(table.get());
    }
    return 0;
}
