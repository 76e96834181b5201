// The string arguments of the automation server's methods, sent over a bus of
// the target's own to the application object that serves them, as the CAD
// side's add-in calls it. The first byte picks the method, the rest is its
// arguments, split at NUL. Drawing and folder arguments stand below the
// installation's project, as the CAD side's drawings do, so that no input
// writes outside the scratch folder; one that climbs out ("..") is skipped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/values/appvalues.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "platform/automation/bus.h"
#include "platform/automation/mvltole.h"
#include "platform/automation/privatebus.h"

using namespace tamo;

namespace {

struct Method {
    const char* name;
    bool defaults;  // a method of the settings object beside the application object
    int arguments;
    int paths;  // how many of the first arguments are drawings or folders
};
constexpr Method kMethods[] = {
    {"OpenDWG", false, 1, 1},
    {"CloseDWG", false, 1, 1},
    {"CloseDWGS", false, 1, 1},
    {"RenameDWG", false, 2, 2},
    {"SetcVARIVO", false, 1, 1},
    {"SetcBuildInfo", false, 1, 0},
    {"SetcApplicationName", false, 1, 0},
    {"Round", false, 1, 0},
    {"PFTestStart", false, 1, 0},
    {"PfTestStop", false, 1, 0},
    {"SeekDefault", true, 1, 0},
    {"GetDefault", true, 2, 0},
    {"SetDefault", true, 2, 0},
    {"TPXSet", true, 1, 0},
    {"GetVersionString", true, 1, 1},
    {"SetVersion", true, 2, 1},
};

struct Served {
    automation::PrivateBus bus{false};
    automation::Bus program, cad;
    std::unique_ptr<cadlink::TAMOCADOLE> ole;
};

Served& served() {
    static Served* s = [] {
        const fuzz::Installation& inst = fuzz::installation();
        auto* made = new Served;
        if (!made->bus.running()) std::abort();
        made->program = automation::Bus::connect(made->bus.address(), "fuzzprogram");
        made->cad = automation::Bus::connect(made->bus.address(), "fuzzcad");
        made->ole = std::make_unique<cadlink::TAMOCADOLE>("MVLT.INI", "NET");
        made->ole->SETUP();
        app::setAppObject(made->ole.get());
        app::setCurrentProjectDirectory(inst.project.string());
        if (!made->ole->registerServer(made->program)) std::abort();
        cadlink::installDispatchTable(*made->ole);
        return made;
    }();
    return *s;
}

automation::Call call(const Method& m, const automation::Values& args) {
    namespace mv = automation::mvltole;
    return automation::callMethod(served().cad, mv::kService, m.defaults ? mv::kDefaultsPath : mv::kPath,
                                  m.defaults ? mv::kDefaultsInterface : mv::kInterface, m.name, args);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Served& s = served();
    const fuzz::Installation& inst = fuzz::installation();
    fuzz::Run run;
    fuzz::answerBoxes();
    fuzz::freshInstallation(inst);
    const Method& m = kMethods[data[0] % std::size(kMethods)];
    std::string_view rest = fuzz::bytes(data + 1, size - 1);
    automation::Values args;
    for (int i = 0; i < m.arguments; ++i) {
        const auto [arg, after] = fuzz::split(rest, std::string_view("\0", 1));
        rest = after;
        std::string text(arg);
        if (i < m.paths) {
            if (text.find("..") != std::string::npos) return 0;
            text = (inst.project / text).string();
        }
        args.emplace_back(text);
    }
    auto answer = call(m, args);
    if (answer.wait(10000) && !answer.isError()) fuzz::accepted();
    // Each input starts with no drawing open.
    auto closing = call(kMethods[2], {automation::Value(std::string())});
    (void)closing.wait(10000);
    (void)s;
    return 0;
}
