// A supplier's article master or service-text catalogue read into the import
// database of the master data, as the import menu runs it with the question
// answered Yes: the first byte chooses the format (Quenta-Software, Kelvor,
// VELSK-Telecom, ORX, Wendrik) and the code page (bit 3: OEM), the rest is
// the file; a Wendrik catalogue's text file follows the line "--KTX--".
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/legacy/articlein.h"
#include "tender/legacy/lvtables.h"

using namespace tamo;
using namespace tamo::tender::legacy;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::Installation& inst = fuzz::installation(
        [](const fuzz::Installation& i) { return createImportDatabase(i.master.string()); });
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    const int format = (data[0] & 7) % 5;
    const bool oem = (data[0] & 8) != 0;
    const auto [file, texts] = fuzz::split(fuzz::bytes(data + 1, size - 1), "\n--KTX--\n");
    const std::string path = fuzz::put(format == 4 ? "IN.KAT" : "IN.DAT", file);
    if (format == 4) (void)fuzz::put("IN.KTX", texts);
    gui::test::queueAnswer(gui::IDYES);
    bool read = false;
    switch (format) {
    case 0: read = IMPORTIN(0, path, oem); break;
    case 1: read = IMPORTKELVOR(0, path, oem); break;
    case 2: read = IMPORTVT(0, path, oem); break;
    case 3: read = IMPORTORX(0, path, oem); break;
    default: read = IMPORTWENDRIK(0, path, oem); break;
    }
    if (read) fuzz::accepted();
    return 0;
}
