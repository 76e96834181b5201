#pragma once
// The board-and-circuit file for AMTECH ProDesign: one [BOARD] block per
// distribution board that a chosen line starts from or feeds, then one
// [CIRCUIT] block per chosen line with its way, phase, cable type, length,
// governing consumer class and load current.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cables/cmdialoglinks.h"

class QWidget;

namespace tamo::symbols {
class OXVGTYPES;
}

namespace tamo::cables {

class OXCM;
class OXKABELSTAMM;
class CMEXCHANGEDRAWINGS;

inline constexpr const char* kAmtechFile = "EXPORT.TQX";

class AMTECHBOARD {
public:
    // Appends the "[BOARD]" header and its key lines, each ending in CR LF;
    // the empty line after the block is the caller's.
    bool WRITE2FILE(std::string& file) const;

    std::int16_t _XSIRC = 0;
    std::int64_t _XIID = 0;
    std::string _XCREF;
    std::int64_t _XIWAYS = 0;
    std::string _XCPHASE;
    std::string _XCLOCATION;
};

class AMTECHCIRCUIT {
public:
    bool WRITE2FILE(std::string& file) const;

    std::int16_t _XSIRC = 0;
    std::int64_t _XIID = 0;
    std::string _XCREF;
    std::int64_t _XIIDFROM = 0;
    // -1 for consumers, 0 while no far end counted.
    std::int64_t _XIIDTO = 0;
    std::int64_t _XIWAY = 0;
    std::string _XCPHASE;
    std::int64_t _XITYPE = 0;
    std::int64_t _XIPARALLEL = 0;
    double _XFLENGTH = 0.0;
    double _XFSIZE = 0.0;
    std::int64_t _XILOADTYPE = 0;
    double _XFLOADRATING = 0.0;
};

// The project's single-phase and three-phase voltage and three-phase power factor.
struct AMTECHVOLTAGES {
    double voltage1P = 230.0;
    double voltage3P = 400.0;
    double cosPhi = 0.85;
};

// The current of a circuit: single-phase load / U; three-phase
// load / (sqrt(3) x U x cos phi).
double amtechLoadRating(double load, bool singlePhase, const AMTECHVOLTAGES& v);

// Collects the lines among `selected` (OZs without the system part) over all
// cabling systems and, after the save dialog, writes the file. TRUE when the
// file is written or the dialog was cancelled; FALSE when a line fails its
// checks (its line number in the engine's _XCSEEKLINE) or its cables form no
// chain (_XCSEEKLINE unchanged). Nothing after the message when a voltage or
// power factor is not above 0 or the file cannot be created. Without
// `drawings` the document manager opens the drawings.
CmAnswer AMTECHOUT(QWidget* owner, OXCM& engine, const std::vector<std::string>& selected,
                   const AMTECHVOLTAGES& voltages, const symbols::OXVGTYPES& types, OXKABELSTAMM& cableTypes,
                   CMEXCHANGEDRAWINGS* drawings = nullptr);

// Puts the export behind the cable manager window's AMTECH button; the
// voltages come from the project's defaults as `voltages` reads them.
void installAmtechExchange(std::function<AMTECHVOLTAGES()> voltages);

}  // namespace tamo::cables
