// LuxomaVLT: carries a lighting request file through Luxoma and back.
// Without a window: the one box goes to standard error and, when
// LUXOMAVLT_BOX_LOG names a file, is appended there.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "converter/core/mcommon.h"
#include "platform/process/process.h"

namespace {

const char* kUsage =
    "usage: LuxomaVLT <request.lxi>\n"
    "  Carries a lighting request through the lighting program Luxoma and back: converts the\n"
    "  interchange file to Luxoma's XML file (<request>.lvx beside it), has Luxoma import and\n"
    "  plan it, and writes the answer CAD-IMPORT.LXI into the request's folder.\n"
    "  The lighting exchange of tamocad starts it from its server folder (SERVERAPP/BIN).\n"
    "  Luxoma's folder is the setting HKEY_LOCAL_MACHINE\\Software\\Brightmoor\\Luxoma\\2.0,\n"
    "  InstallPath, in the per-user store file; without it $HOME/Program Files/Luxoma 2.0.\n"
    "  Failures are written to standard error and, when LUXOMAVLT_BOX_LOG names a file, appended there.\n"
    "  Exit status: 0 done, 1 failed.\n";

}  // namespace

int main(int argc, char** argv) {
    tamo::process::ignoreFileSizeSignal();
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The arguments joined as one command-line text, so a path split at its
    // blanks by the caller stays one path.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    const vlt::VLTBox box = [](const std::string& caption, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        if (const char* file = std::getenv("LUXOMAVLT_BOX_LOG"); file && *file)
            std::ofstream(file, std::ios::app | std::ios::binary) << text << "\n";
    };
    return vlt::Main(line, box);
}
