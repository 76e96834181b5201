// demolayout <folder>: lays out the demo installation (see demolayout.h).
// TAMO_DEMO_EDITION=US or UK lays out an English edition; German otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/program/demolayout.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demolayout <folder>   (TAMO_DEMO_EDITION=DE, US or UK)\n");
        return 2;
    }
    const char* env = std::getenv("TAMO_DEMO_EDITION");
    const std::string edition = env && *env ? env : "DE";
    if (edition != "DE" && edition != "US" && edition != "UK") {
        std::fprintf(stderr, "demolayout: TAMO_DEMO_EDITION must be DE, US or UK, not \"%s\"\n", edition.c_str());
        return 2;
    }
    std::string error;
    const auto from = tamo::demo::sources(TAMO_PROGRAM_FILE, TAMO_MASTERDATA_SOURCE);
    if (!tamo::demo::layOut(argv[1], from.programFile, from.masterData, error, edition)) {
        std::fprintf(stderr, "demolayout: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
