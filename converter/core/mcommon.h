#pragma once
// The converter's one run: the request file through Luxoma and back into the
// answer file "CAD-IMPORT.LXI" beside it.
#include <string>

#include "converter/core/luxomaconnection.h"
#include "converter/core/vltrecords.h"

namespace vlt {

// The input path of the command-line text (everything after the program's
// name). On Linux a switch begins with "-"; a "/" would hit every path.
std::string ParseCommandLine(std::string_view commandLine);

// The box text of an error raised at `step`.
std::string MainErrorText(const VLTError& e, int step);

// Runs the numbered steps once. At most one box; 0 after success (also when
// Luxoma removed the XML file), 1 after a box.
int Main(std::string_view commandLine, const VLTBox& box, cMain::Wait wait = {});

}  // namespace vlt
