// Builds the term tables and language settings of a master-data directory
// from the readable text under resources/masterdata.
//
//   mkmasterdata <source folder> <master-data directory> [<symbol-file directory>]
//   mkmasterdata --demo-project <source folder> <project folder> [DE|US|UK]
#include <cstdio>
#include <string>

#include "tools/mkmasterdata/builder.h"

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--demo-project")
        return tamo::masterdata::buildDemoProject(argv[2], argv[3], argc == 5 ? argv[4] : "DE") ? 0 : 1;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: mkmasterdata <source folder> <master-data directory> [<symbol-file directory>]\n");
        return 2;
    }
    return tamo::masterdata::build(argv[1], argv[2], argc == 4 ? argv[3] : "") ? 0 : 1;
}
