// An ordering-system definition file ("OYOS.INI"): every system read with
// its levels, mask, data items and application data.
#include <cstddef>
#include <cstdint>

#include "classification/oyosystem.h"
#include "fuzz/fuzzsupport.h"

using namespace tamo;

// The constructor does the reading; the rest queries each system it found, and one system is
// enough for the input to count as accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    const std::string file = fuzz::put("OYOS.INI", data, size);
    classification::OYOSYSTEMS systems(file);
    if (!systems.AOSYSTEMS().empty()) fuzz::accepted();
    for (const auto& system : systems.AOSYSTEMS()) {
        // With 3 levels k runs from 0 to 4, so GETLEVEL is also asked just past the last level; a
        // null result is skipped.
        for (int k = 0; k <= system->_XSILEVELS + 1; ++k)
            if (const auto* level = system->GETLEVEL(k)) (void)level->GETCLASSID("1");
        (void)system->ALEVELINTVALS();
        (void)system->GETZONES();
        (void)system->GETZONEOZS();
        (void)system->GETAPPDATA("DBFIELD");
        (void)systems.GETOSYSTEMBYOZ(system->_XCOZ);
    }
    return 0;
}
