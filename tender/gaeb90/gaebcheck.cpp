#include "tender/gaeb90/gaebcheck.h"

#include <vector>

namespace tamo::tender {

using tender::IMPORTFAULT;

namespace {

bool gaebKnownType(std::string_view type) {
    if (type.size() != 2) return false;
    const bool digit1 = type[1] >= '0' && type[1] <= '9';
    return digit1 && ((type[0] >= '0' && type[0] <= '9') || type[0] == 'T');
}

}  // namespace

std::optional<IMPORTFAULT> GAEBCHECKRECORDS(std::string_view bytes) {
    if (auto fault = tender::importCheckLines(bytes)) return fault;
    long number = 0, blockAt = 0, endAt = 0;
    std::vector<long> openTitles;  // the lines of titles not yet ended by 31
    std::string_view lastRecord;   // the last record outside text blocks
    for (const std::string_view line : tender::importLines(bytes)) {
        ++number;
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const std::string_view type = line.substr(0, 2);
        if (!gaebKnownType(type)) return IMPORTFAULT{number, "Unbekannte Satzart:", std::string(line.substr(0, 20))};
        if (type[0] == 'T') {
            if (type == "T0") blockAt = number;
            if (type == "T9") blockAt = 0;
            continue;
        }
        if (endAt != 0) return IMPORTFAULT{number, "Nach dem Schlusssatz 99 folgt ein weiterer Satz.", {}};
        if (type == "99") endAt = number;
        if (type == "11") openTitles.push_back(number);
        if (type == "31" && !openTitles.empty()) openTitles.pop_back();
        lastRecord = type;
    }
    if (blockAt != 0) return IMPORTFAULT{blockAt, "Der Textblock ist nicht mit T9 abgeschlossen.", {}};
    // Writers end the bill with its end record 99 or with the end 33 of its
    // last lot; either may be missing, not both. A title still open at the end
    // of the file says where it was cut.
    if (lastRecord == "99" || lastRecord == "33") return std::nullopt;
    if (!openTitles.empty())
        return IMPORTFAULT{
            openTitles.back(), "Die Datei ist unvollständig: dieser Titel ist nicht mit Satz 31 beendet.", {}};
    return IMPORTFAULT{0, "Die Datei ist unvollständig: sie endet nicht mit dem Satz 33 oder 99.", {}};
}

}  // namespace tamo::tender
