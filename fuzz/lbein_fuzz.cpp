// An ÖNORM B 2063 (LB-E) file read into the material catalogue as the LB-E
// import of the catalogue reads it: the whole-file check, the lines through
// the fixed-width work table, every line into the material and group tables
// and the completion pass over the materials.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/tables/oopendbf.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "platform/dbf/dbf.h"
#include "tender/filters/kxlbe.h"
#include "tender/formats/lberec.h"
#include "tender/legacy/lbein.h"
#include "tender/legacy/oxmatgredit.h"

using namespace tamo;
using namespace tamo::tender::legacy;

namespace {

// The shipped catalogue's layout, with the two marks the import writes.
bool makeCatalogue(const fuzz::Installation&) {
    dbf::Table materials, groups;
    // The && stops at the first failed create, so the materials table is made only once the groups
    // table exists, and one false result stands for either failure.
    return groups.create(MATERIALCATALOGUEFILE("OXMATGR.DBF"), {{"BLOCK_SERI", 'C', 4, 0},
                                                                {"BEZEICHNG", 'C', 40, 0},
                                                                {"ZU_SERIE", 'C', 4, 0},
                                                                {"VON_CODE", 'C', 8, 0},
                                                                {"BIS_CODE", 'C', 8, 0}}) &&
           materials.create(MATERIALCATALOGUEFILE("OXMAT.DBF"), {{"MATCODE", 'C', 15, 0},
                                                                 {"EINHEIT", 'C', 4, 0},
                                                                 {"KURZTEXT1", 'C', 35, 0},
                                                                 {"KURZTEXT2", 'C', 35, 0},
                                                                 {"LANGTEXT", 'M', 10, 0},
                                                                 {"LP", 'L', 1, 0},
                                                                 {"ORIG", 'L', 1, 0}});
}

}  // namespace

// An input passes three gates in turn, the whole-file check, the work table and the opening of
// both catalogue tables, before any line is imported. Failing one ends the run early without
// counting the input as accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Installation& inst = fuzz::installation(makeCatalogue);
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    const std::string file = fuzz::put("IN.ONR", data, size);
    // A true result means the file is rejected. The check runs here only in its form without main
    // groups.
    if (tender::filters::LBECHECKFILE(fuzz::bytes(data, size), false)) return 0;
    // The result is empty when the pass through the work table fails, so it is tested before
    // *lines is used below.
    const auto lines = LBEREADTHROUGHTABLE(0, file, "LBEIN.TMP");
    if (!lines) return 0;
    app::OXDBSERVERPTR materials, groups;
    if (!app::OPENDBSHARED(MATERIALCATALOGUEFILE("OXMAT.DBF"), {{MATERIALCATALOGUEFILE("OXMAT.NTX"), "MATCODE"}}, false,
                           materials, true) ||
        !materials)
        return 0;
    // Success of the call is not enough: the pointer is tested too, because it is dereferenced
    // below.
    if (!app::OPENDBSHARED(MATERIALCATALOGUEFILE("OXMATGR.DBF"),
                           {{MATERIALCATALOGUEFILE("OXMATGR.NTX"), "BLOCK_SERI + ZU_SERIE + VON_CODE"}}, false, groups,
                           true) ||
        !groups) {
        // The materials table is already open here, so this exit has to close it itself.
        app::CLOSEDB(materials.get());
        return 0;
    }
    (void)materials->setOrder(1);
    (void)groups->setOrder(1);
    // Order 1 was selected on both tables just before, so the import starts with them in key
    // order.
    const bool read = LBEIMPORTLINES(*lines, *materials, *groups);
    // Completion runs even if the import reported failure, and it comes second because it works on
    // the materials the lines left behind.
    const bool completed = LBECOMPLETE(*materials, *groups);
    // Flushing must precede the closes. If the materials flush fails, the groups are not flushed
    // explicitly.
    const bool flushed = materials->flush() && groups->flush();
    app::CLOSEDB(materials.get());
    app::CLOSEDB(groups.get());
    if (read && completed && flushed) fuzz::accepted();
    return 0;
}
