/*
 * Sends each debug line to the installed output, or, while none is set, to stderr if TAMO_TRACE is
 * set to something other than empty or "0".
 */
#include "common/debuglinks.h"

#include <cstdio>
#include <cstdlib>

namespace tamo::common {

namespace {
DebugOutput g_output;
}

bool debugOutputWanted() {
    const char* v = std::getenv("TAMO_TRACE");
    return v && *v && std::string(v) != "0";
}

void debugOutput(const std::string& line) {
    if (g_output) {
        g_output(line);
        return;
    }
    if (debugOutputWanted()) std::fprintf(stderr, "%s\n", line.c_str());
}

void setDebugOutput(DebugOutput output) { g_output = std::move(output); }

}  // namespace tamo::common
