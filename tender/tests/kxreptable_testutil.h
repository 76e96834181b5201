#pragma once
// An empty tendering report table in a folder (the editor reads the one of
// the master data before it opens the report dialog).
#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"
#include "tender/kxreports.h"

namespace kxrep_test {

inline bool writeEmptyReportTable(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    tamo::dbf::Structure s;
    for (const auto& f : tamo::tender::reports::tenderReportTableLayout())
        s.push_back({f.name, f.type, f.length, f.decimals});
    tamo::dbf::Table t;
    if (!t.create((folder / "KXREPS.DBF").string(), s)) return false;
    t.close();
    return true;
}

}  // namespace kxrep_test
