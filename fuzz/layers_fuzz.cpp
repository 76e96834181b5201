// The layer list the CAD side hands the symbol manager ("OXLAYER.DAT": a
// layer's name, then its colour, line by line), read into the layer group of
// the library the manager stands on, as its import job's answer is. The
// installation has the shipped symbol library, built once from the master
// data text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/values/exchangefile.h"
#include "data/stationid.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "platform/gui/testdriver.h"
#include "symbols/symlinks.h"
#include "symbols/symman.h"
#include "tools/mkmasterdata/builder.h"

using namespace tamo;

namespace {

// The installation's library, the manager opened on a group of its electrical library.
class InstallationSymbols : public symbols::SymbolSettings {
public:
    explicit InstallationSymbols(const fuzz::Installation& i) : i_(i) {}
    std::string masterDataDirectory() override { return i_.master.string(); }
    std::string libraryDataDirectory() override { return i_.master.string(); }
    std::string symbolFileDirectory() override { return (i_.master.parent_path() / "SYMLIBS").string(); }
    Value GETDEFAULT(const std::string& key, const Value& def) override {
        return key == "OXSLGROUP" ? Value(std::string("0020101")) : def;
    }
    bool SETDEFAULT(const std::string&, const Value&) override { return true; }

private:
    const fuzz::Installation& i_;
};

bool buildLibrary(const fuzz::Installation& i) {
    return masterdata::build(TAMO_MASTERDATA_SOURCE, i.master.string(), (i.master.parent_path() / "SYMLIBS").string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Installation& inst = fuzz::installation(buildLibrary);
    static InstallationSymbols settings(inst);
    symbols::setSymbolSettings(&settings);
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    symbols::SYMMANDIALOG manager(nullptr, true, false);
    if (manager._XSIRC == -1) std::abort();
    const std::filesystem::path list = std::filesystem::path(data::OXGETTEMP()) / "OXLAYER.DAT";
    std::error_code ec;
    std::filesystem::create_directories(list.parent_path(), ec);
    {
        std::FILE* f = std::fopen(list.c_str(), "wb");
        if (!f) std::abort();
        if (size) (void)std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (!app::OXCDPUTPARAMETERS(app::kStatusJob, {})) std::abort();
    const std::size_t before = gui::test::shownBoxes().size();
    manager.IMPORTLAYERCALLBACK();
    // Taken whole: the box that the layers went into the group.
    const auto& boxes = gui::test::shownBoxes();
    for (std::size_t k = before; k < boxes.size(); ++k)
        if (boxes[k].text.find("Level-Definitionen") != std::string::npos) fuzz::accepted();
    std::filesystem::remove(list, ec);
    return 0;
}
