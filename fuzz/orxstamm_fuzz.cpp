// The master-data files of the customer ORX read into the material catalogue
// of the profile folder by filters 7 and 8: the first byte chooses the
// structure file (even; a spreadsheet's semicolon text) or the article table
// (odd; a table, its memo file after the line "--DBT--"), the rest is the
// file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "platform/dbf/dbf.h"
#include "tender/filters/orxstammimport.h"
#include "tender/legacy/oxmatgredit.h"

using namespace tamo;

namespace {

// Groups whose codes take longer code parts than the shipped ones, and one
// article of such a group.
bool makeCatalogue(const fuzz::Installation&) {
    using tender::legacy::MATERIALCATALOGUEFILE;
    dbf::Table groups, materials;
    if (!groups.create(MATERIALCATALOGUEFILE("OXMATGR.DBF"), {{"BLOCK_SERI", 'C', 4, 0},
                                                              {"BEZEICHNG", 'C', 40, 0},
                                                              {"ZU_SERIE", 'C', 4, 0},
                                                              {"VON_CODE", 'C', 20, 0},
                                                              {"BIS_CODE", 'C', 8, 0}}))
        return false;
    for (const char* code : {"0105I_ABC", "0201I_"})
        if (!groups.appendBlank() || !groups.putString("VON_CODE", code) || !groups.commit()) return false;
    return materials.create(MATERIALCATALOGUEFILE("OXMAT.DBF"), {{"MATCODE", 'C', 15, 0},
                                                                 {"EINHEIT", 'C', 4, 0},
                                                                 {"KURZTEXT1", 'C', 35, 0},
                                                                 {"KURZTEXT2", 'C', 35, 0},
                                                                 {"LANGTEXT", 'M', 10, 0}}) &&
           materials.appendBlank() && materials.putString("MATCODE", "0105I_ABC123") &&
           materials.putMemo("LANGTEXT", "alt") && materials.commit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fuzz::Installation& inst = fuzz::installation(makeCatalogue);
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    const auto input = fuzz::bytes(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        const std::string file = fuzz::put("STRUKTUR.CSV", input);
        if (tender::filters::IMPORTORXGTESTAMMSTRUCT(0, file, {}) == 0) fuzz::accepted();
        return 0;
    }
    const auto [table, memo] = fuzz::split(input, "\n--DBT--\n");
    const std::string file = fuzz::put("ARTIKEL.DBF", table);
    if (!memo.empty()) (void)fuzz::put("ARTIKEL.DBT", memo);
    if (tender::filters::IMPORTORXGTESTAMMDATA(0, file, [](const std::string&) {}) == 2) fuzz::accepted();
    return 0;
}
