#pragma once
// The lighting interchange file as the program writes and reads it (not the
// LXIAPI library's class of the same name): one room with its luminaire
// symbols goes out as a version-3.1 request; the luminaires of the answer
// come back as luminaire records for the matching step.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lighting/dlxmatchsym.h"

namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::lighting {

// A room outline: points {x, y} in metres.
using OUTLINE = std::vector<std::array<double, 2>>;

class LXI {
public:
    // The outline is already shifted by the caller so that its smallest x and
    // y are 0; the shift is added to the luminaire positions.
    [[nodiscard]] bool WRITEFILE(const std::string& file, const std::string& roomName, const OUTLINE& outline,
                                 double height, const objects::OXIDATAIPC& objects, double offsetX, double offsetY);
    // Reads the luminaires of an answer into _XALUM; the converter flag is
    // set for answers of the converter program.
    bool READFILE(const std::string& file, double offsetX, double offsetY, bool converter = false);

    std::int16_t _XSIRC = 0;
    std::vector<DIALUXSYMPTR> _XALUM;
};

// "LXI.INI" of the master-data folder, [IMPORT] TEXTFORMAT.
std::string lxiTextFormat();

// A luminaire's description from a text format: "($M0)" manufacturer,
// "($P0)" product description, "($L0)" lamp description, "($D0)" size.
std::string lxiDescription(std::string format, const DIALUXSYM& luminaire, const std::string& lampDescr);

}  // namespace tamo::lighting
