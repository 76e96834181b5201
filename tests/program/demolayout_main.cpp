// demolayout <folder>: lays out the demo installation (see demolayout.h).
#include <cstdio>
#include <string>

#include "tests/program/demolayout.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demolayout <folder>\n");
        return 2;
    }
    std::string error;
    if (!tamo::demo::layOut(argv[1], TAMO_PROGRAM_FILE, TAMO_MASTERDATA_SOURCE, error)) {
        std::fprintf(stderr, "demolayout: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
