/*
 * Walks the file once and returns the first fault found; an open text block and the end record are
 * remembered by line number and judged after the last line.
 */
#include "tender/gaeb/gaebcheck.h"

namespace tamo::tender {

using filters::IMPORTFAULT;

namespace {

bool gaebKnownType(std::string_view type) {
    if (type.size() != 2) return false;
    const bool digit1 = type[1] >= '0' && type[1] <= '9';
    return digit1 && ((type[0] >= '0' && type[0] <= '9') || type[0] == 'T');
}

}  // namespace

std::optional<IMPORTFAULT> GAEBCHECKRECORDS(std::string_view bytes) {
    if (auto fault = filters::importCheckLines(bytes)) return fault;
    // Lines count from 1, so 0 stands for "none".
    long number = 0, blockAt = 0, endAt = 0;
    for (const std::string_view line : filters::importLines(bytes)) {
        ++number;
        // Blank lines are skipped but counted, which keeps reported numbers true to the file.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const std::string_view type = line.substr(0, 2);
        if (!gaebKnownType(type)) return IMPORTFAULT{number, "Unbekannte Satzart:", std::string(line.substr(0, 20))};
        if (type == "T0") {
            blockAt = number;
        } else if (type == "T9") {
            blockAt = 0;
        } else if (endAt != 0 && type != "T1") {
            return IMPORTFAULT{number, "Nach dem Schlusssatz 99 folgt ein weiterer Satz.", {}};
        }
        if (type == "99") endAt = number;
    }
    if (blockAt != 0) return IMPORTFAULT{blockAt, "Der Textblock ist nicht mit T9 abgeschlossen.", {}};
    if (endAt == 0) return IMPORTFAULT{0, "Die Datei ist unvollständig: der Schlusssatz 99 fehlt.", {}};
    return std::nullopt;
}

}  // namespace tamo::tender
