// The room file of the CAD side read into the building structure of the
// project, as the admin tool's room import reads it: the first byte answers
// the question whether the stored rooms go first (odd: Yes), the rest is the
// file. The structure has one house with a building and a storey that the
// room descriptors name by their shortcuts, and a room stored before.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "data/tablechecks.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/admintools.h"

using namespace tamo;

namespace {

bool makeStructure(const fuzz::Installation& i) {
    for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
        std::ofstream(i.master / name, std::ios::binary) << "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\n"
                                                            "Levels=4\r\nOZMask=11223344\r\nDescr=Gebaeude\r\n";
    const std::string table = (i.project / "OXOBS.DBF").string();
    if (!data::CHECKKXOBS(table)) return false;
    dbf::Table t;
    if (!t.open(table, dbf::Share::Exclusive)) return false;
    struct Row {
        const char *oz, *shortcut, *data;
    };
    for (const Row& r : {Row{"00101", "", ""}, Row{"0010101", "", ""}, Row{"001010101", "H1", ""},
                         Row{"00101010102", "EG", ""}, Row{"0013010102012", "", "old"}})
        if (!t.appendBlank() || !t.putString("OZ", r.oz) || !t.putString("SHORTCUT", r.shortcut) ||
            !t.putMemo("DATA", r.data) || !t.commit())
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::Installation& inst = fuzz::installation(makeStructure);
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    const std::string file = fuzz::put("RAUM.TXT", data + 1, size - 1);
    gui::test::queueAnswer((data[0] & 1) ? gui::IDYES : gui::IDNO);
    if (tender::filters::IMPORTRP(0, file) == 0) fuzz::accepted();
    return 0;
}
