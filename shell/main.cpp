// tamoCAD main program.
#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "common/strings.h"
#include "platform/process/process.h"

namespace {

// The options the program takes: the usage and the service list, and the network mode "-LOCAL"
// (in any case) that the settings read from the command line.
bool knownOption(const std::string& a) {
    if (a == "--help" || a == "-h" || a == "--list-services") return true;
    return tamo::common::upperAscii(a) == "-LOCAL";
}

}  // namespace

int main(int argc, char** argv) {
    tamo::process::ignoreFileSizeSignal();
    for (int i = 1; i < argc; ++i)
        if (!knownOption(argv[i])) {
            std::fprintf(stderr, "tamocad: unknown option %s (tamocad --help lists the options)\n", argv[i]);
            return 2;
        }
    return tamo::shell::APP_START(argc, argv);
}
