#pragma once
// Text dump of a table and its indexes, in the layout of the reference
// expected files: structure, records, index orders and seek results.
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace tamo::dbf {

struct DumpSeek {
    std::string key;  // UTF-8 text; for numeric indexes a number
    bool soft = false;
};

struct DumpIndex {
    std::string file;
    std::vector<DumpSeek> seeks;
};

// Appends the dump to `out`. False (with *error) when the table or an index
// cannot be opened; the table is opened shared and read-only.
bool dumpTable(const std::string& table, std::optional<CodePage> page, const std::vector<DumpIndex>& indexes,
               std::string& out, std::string* error);

// A value as the dump quotes it: "..." with \\ \" \r \n \t \xNN escapes.
std::string quoteText(std::string_view utf8);

}  // namespace tamo::dbf
