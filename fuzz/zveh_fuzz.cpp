// ZVEH files as the company-interface filters read them, in the DOS character
// set: the first byte chooses the catalogue text file loaded into the
// catalogue tables of the master data (even), or the ZVEH-coded position
// file that replaces the bill of quantities of the current revision (odd);
// the question before the catalogue is replaced answered Yes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxzveh.h"

using namespace tamo;

namespace {

bool makeCatalogue(const fuzz::Installation& i) {
    dbf::Table articles, groups;
    return fuzz::makeRevision(i) &&
           articles.create((i.master / "ZVEH2.DBF").string(),
                           {{"CODE", 'C', 8, 0}, {"FELD", 'C', 45, 0}, {"KURZTEXT", 'C', 40, 0}}) &&
           groups.create((i.master / "MSP_ZVEH.DBF").string(), {{"BLOCK_SERI", 'C', 4, 0},
                                                                {"BEZEICHNG", 'C', 40, 0},
                                                                {"ZU_SERIE", 'C', 4, 0},
                                                                {"VON_CODE", 'C', 8, 0},
                                                                {"BIS_CODE", 'C', 8, 0}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::Installation& inst = fuzz::installation(makeCatalogue);
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    const std::string file = fuzz::put("ZVEH.TXT", data + 1, size - 1);
    gui::test::queueAnswer(gui::IDYES);
    const std::int16_t result = (data[0] & 1) == 0 ? tender::filters::KXZVEHIMPORT(0, file)
                                                   : tender::filters::KXZVEHLV(0, file);
    if (result == 0) fuzz::accepted();
    return 0;
}
