// The route graph the CAD side writes for the fitting generator
// ("CSSGEN.CAD"): imported and run through the generator over an empty
// device table.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/fuzzsupport.h"
#include "raceways/oxtrdbgen.h"

using namespace tamo;
namespace stdfs = std::filesystem;

namespace {

const stdfs::path& master() {
    static const stdfs::path dir = [] {
        stdfs::path d = fuzz::keep() / "master";
        stdfs::create_directories(d);
        std::ofstream(d / "CSSGEN.INI", std::ios::binary) << "[SETTINGS]\r\nDEBUG=0\r\n";
        std::ofstream(d / "RACEWAY.INI", std::ios::binary) << "[Settings]\r\nLocalCache=0\r\n";
        // The device table, made by the first engine.
        raceways::OXTRDBGEN maker(raceways::RwEngineFolders{d.string(), {}, {}, {}, false});
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stdfs::path& masterDir = master();
    fuzz::Run run;
    fuzz::answerBoxes();
    const stdfs::path temp = fuzz::folder("temp");
    const stdfs::path project = fuzz::folder("project");
    const stdfs::path css = fuzz::folder("css");
    fuzz::put("temp/CSSGEN.CAD", data, size);
    raceways::OXTRDBGEN engine(
        raceways::RwEngineFolders{masterDir.string(), project.string(), temp.string(), css.string(), false});
    engine.SETFACTORMILLIMETER();
    if (engine.GENDATA()) fuzz::accepted();
    return 0;
}
