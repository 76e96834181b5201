// LuxomaVLT: carries a lighting request file through Luxoma and back.
// Without a window: the one box goes to standard error and, when
// LUXOMAVLT_BOX_LOG names a file, is appended there.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "converter/core/mcommon.h"

int main(int argc, char** argv) {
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
