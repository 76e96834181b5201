// The object exchange file the CAD side writes ("OXIDB.IPC"): read into the
// exchange list, every property of every object looked at, and the list
// written back as the program answers the CAD side.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzzsupport.h"
#include "objects/oxidataipc.h"

using namespace tamo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The exchange folder is the scratch folder.
    ::setenv("TEMP", fuzz::scratch().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::put(objects::OXIDATAIPC::FILE_DB, data, size);
    objects::OXIDATAIPC ipc;
    if (ipc.GETDATA(true) && ipc.IHOWMANY() > 0) fuzz::accepted();
    (void)ipc.LASTREADERROR();
    for (int i = 1; i <= ipc.IHOWMANY(); ++i) {
        const auto object = ipc.GETOBJECTBYINDEX(i);
        if (object) (void)ipc.SEEKOBJECT(*object);
    }
    (void)ipc.PUTDATA(true);
    return 0;
}
