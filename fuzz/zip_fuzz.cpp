// An archive from outside: every entry extracted, with and without folder
// names, into a folder of the scratch folder; nothing may land outside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzzsupport.h"
#include "platform/zip/zipdll.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    const std::string archive = fuzz::put("IN.ZIP", data, size);
    bool sound = true;
    for (const bool dirNames : {true, false}) {
        const std::filesystem::path target = fuzz::folder(dirNames ? "out" : "flat");
        zip::UnzipParams p;
        p.DirNames = dirNames ? 1 : 0;
        p.Overwrite = 1;
        zip::NameBuffers names;
        p.ArchiveName = names.add(archive);
        p.Names[p.NameCount++] = names.add("*");
        const zip::ExecResult r = zip::UnzDllExec(p, names, target.string(),
                                                  [](const zip::CallbackRecord&) -> std::uint32_t { return 1; });
        sound = sound && !r.Failed && r.Operated > 0;
    }
    if (sound) fuzz::accepted();
    return 0;
}
