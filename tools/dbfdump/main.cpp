// dbfdump: prints a table's structure, records, and per index file its key,
// the records in index order and the results of the seeks given.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dbf/dump.h"

namespace {

// Reads the command line into a table name, an optional code page and a list of indexes with their
// seeks, and hands all of it to dumpTable, which fills one text for output. A wrong command line
// ends with 2, a failed dump with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: dbfdump [-c cp850|cp1252|cp437] TABLE [INDEX [-s KEY] [-S KEY] ...] ...\n"
                 "  -c   code page of the table's texts (default: the header's mark, else cp850)\n"
                 "  -s   seek KEY in the preceding index; -S soft seek\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tamo::dbf;
    // Left unset without -c, so that dumpTable can go by the table's header.
    std::optional<CodePage> page;
    std::string table;
    std::vector<DumpIndex> indexes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-c" && i + 1 < argc) {
            std::string p = argv[++i];
            if (p == "cp850" || p == "850")
                page = CodePage::CP850;
            else if (p == "cp1252" || p == "1252")
                page = CodePage::CP1252;
            else if (p == "cp437" || p == "437")
                page = CodePage::CP437;
            else
                return usage();
        } else if ((a == "-s" || a == "-S") && i + 1 < argc) {
            // A seek belongs to the index named last, so "T A -s x B -S y" seeks x in A and,
            // softly, y in B.
            if (indexes.empty()) return usage();
            indexes.back().seeks.push_back({argv[++i], a == "-S"});
        } else if (a == "-h" || a == "--help") {
            return usage();
        } else if (table.empty()) {
            table = a;
        } else {
            indexes.push_back({a, {}});
        }
    }
    if (table.empty()) return usage();
    std::string out, error;
    bool good = dumpTable(table, page, indexes, out, &error);
    // Written before the result is looked at, so whatever was dumped up to an error is still
    // shown.
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!good) {
        std::fprintf(stderr, "dbfdump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
