#pragma once
// Debug lines of the lowest helpers (the file search). The settings links of
// app/ take them over at start-up (app::installDebugOutput), so the debug
// output goes one way for the whole program; until then a line goes to
// stderr when TAMO_TRACE asks for it.
#include <functional>
#include <string>

namespace tamo::common {

// TAMO_TRACE asks for the routine trace and debug lines on stderr.
bool debugOutputWanted();

// One line of the debug output, through the installed output.
void debugOutput(const std::string& line);

using DebugOutput = std::function<void(const std::string& line)>;
// An empty function goes back to the built-in one.
void setDebugOutput(DebugOutput output);

}  // namespace tamo::common
