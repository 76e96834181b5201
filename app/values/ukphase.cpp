/*
 * Splits a circuit line name into a phase and the way number before it. INITDATA matches the end
 * of the trimmed name against the known phase markings, then collects the digits in front of the
 * marking; IS1P reads the phase it stored, so INITDATA has to run first. In a US edition the phase
 * stays KNONE() and the way empty.
 */
#include "app/values/ukphase.h"

#include <cctype>

#include "app/values/appvalues.h"
#include "common/strings.h"

namespace tamo::app {

namespace {
bool phaseEndsWith(const std::string& s, const char* suffix) {
    const std::string_view sv(suffix);
    return s.size() >= sv.size() && s.compare(s.size() - sv.size(), sv.size(), sv) == 0;
}
}  // namespace

void UKPHASE::INITDATA(const std::string& lineName) {
    _XCLINE = common::trimSpaces(lineName);
    _XCPHASE = KNONE();
    _XLEN = false;
    _XCWAY.clear();
    if (app::isUsEdition()) return;

    const std::string& n = _XCLINE;
    std::string literal;
    if (phaseEndsWith(n, "R")) {
        _XCPHASE = "R";
        literal = "R";
    }
    if (phaseEndsWith(n, "L1")) {
        _XCPHASE = "R";
        literal = "L1";
        _XLEN = true;
    }
    if (phaseEndsWith(n, "Y")) {
        _XCPHASE = "Y";
        literal = "Y";
    }
    if (phaseEndsWith(n, "L2")) {
        _XCPHASE = "Y";
        literal = "L2";
        _XLEN = true;
    }
    if (phaseEndsWith(n, "B")) {
        // "RYB" also ends in "B", so the longer marking is tested first; otherwise a three-phase
        // line would count as single-phase.
        if (phaseEndsWith(n, "RYB")) {
            _XCPHASE = "3";
            literal = "RYB";
        } else {
            _XCPHASE = "B";
            literal = "B";
        }
    }
    if (phaseEndsWith(n, "L3")) {
        _XLEN = true;
        if (phaseEndsWith(n, "L1L2L3")) {
            _XCPHASE = "3";
            literal = "L1L2L3";
        } else {
            _XCPHASE = "B";
            literal = "L3";
        }
    }
    if (phaseEndsWith(n, "L1,2,3")) {
        _XCPHASE = "3";
        literal = "L1,2,3";
        _XLEN = true;
    }

    if (_XCPHASE == KNONE()) return;
    _XCPHASELITERAL = literal;
    // Walks left from the marking and inserts at the front to keep the reading order: "7A12L2"
    // gives way "12", stopping at the "A".
    for (std::size_t pos = n.size() - literal.size(); pos > 0; --pos) {
        const char c = n[pos - 1];
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        _XCWAY.insert(_XCWAY.begin(), c);
    }
}

bool UKPHASE::IS1P() const { return _XCPHASE == "R" || _XCPHASE == "Y" || _XCPHASE == "B"; }

}  // namespace tamo::app
