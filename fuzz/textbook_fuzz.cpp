// Files of the text books read into a book of the master data, as the
// text-system exchange and the publisher import read them, silently: the
// first byte chooses the exchange file read back into its book (0), the
// publisher file of the old or the new layout converted into the book (1,
// 2), or the publisher preview (3); bit 3 the DOS character set for the
// publisher files.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "tender/legacy/textbook.h"

using namespace tamo;
using namespace tamo::tender;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Books 901 and 902, made by the publisher import from a line of their own.
    const fuzz::Installation& inst = fuzz::installation([](const fuzz::Installation& i) {
        const std::string first = (i.root / "FIRST.TXT").string();
        std::ofstream(first, std::ios::binary) << "   001        St  Erste Zeile\r\n";
        return CONVERTSTLBFILE(first, "901", false, true, true) == LbConvert::Ok &&
               CONVERTSTLBFILE(first, "902", false, true, true) == LbConvert::Ok;
    });
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    const std::string file = fuzz::put("LB901.TXT", data + 1, size - 1);
    const bool oem = (data[0] & 8) != 0;
    bool read = false;
    switch ((data[0] & 7) % 4) {
    case 0: read = READLBEXCHANGE("901", file, true) == LbImport::Ok; break;
    case 1: read = CONVERTSTLBFILE(file, "901", oem, false, true) == LbConvert::Ok; break;
    case 2: read = CONVERTSTLBFILE(file, "902", oem, true, true) == LbConvert::Ok; break;
    default: {
        std::string text;
        read = PREVIEWSTLBFILE(file, oem, 40, text, true);
        break;
    }
    }
    if (read) {
        std::string text;
        read = READLBTEXT(data[0] & 1 ? "902" : "901", 1 << 20, text, true) == LbRead::Ok;
    }
    if (read) fuzz::accepted();
    return 0;
}
