// A ZEPT offer file: its title blocks and position blocks read as the
// import walks them.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "tender/filters/zept.h"
#include "tender/filters/zeptimport.h"

using namespace tamo;
using namespace tamo::tender::filters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    // A zero result counts as a sound file. The walk below runs whatever the check answers, so
    // refused input reaches the block readers too.
    if (!ZEPTCHECKFILE(std::string(fuzz::bytes(data, size)))) fuzz::accepted();
    std::istringstream in{std::string(fuzz::bytes(data, size))};
    std::string line;
    while (ZEPTREADLINE(in, line)) {
        if (line.rfind("[Titeldatei:", 0) != 0) continue;
        ZEPTTITEL head(in);
        if (!head.READ()) return 0;
        bool more = ZEPTREADLINE(in, line);
        // The loop works one line ahead: the line just read either closes the title block or is
        // handed to the next ZEPTPOS.
        while (more && line != "[TitelEnde]") {
            ZEPTPOS p(in, line);
            p.READ();
            more = ZEPTREADLINE(in, line);
        }
    }
    return 0;
}
