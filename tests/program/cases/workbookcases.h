#pragma once
// Helpers shared by the cases that read the documents a project writes: the
// workbooks below a folder and a sheet's cells as a user reads them.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/office/xlsx.h"

namespace tamo::harness {

// Every workbook below a folder.
inline std::set<std::string> workbooksBelow(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && common::upperAscii(e.path().extension().string()) == ".XLSX")
            out.insert(e.path().string());
    return out;
}

// A sheet as its rows of cells, the cells by column letter.
using SheetRows = std::vector<std::map<std::string, std::string>>;
inline SheetRows sheetRows(const std::string& path, int sheet = 1) {
    SheetRows out;
    office::Workbook book;
    if (!book.load(path) || !book.selectSheet(sheet)) return out;
    for (long r = 1; r <= book.lastRow(); ++r) {
        std::map<std::string, std::string> row;
        for (char col = 'A'; col <= 'Z'; ++col)
            if (const std::string t = book.cellText(std::string(1, col) + std::to_string(r)); !t.empty())
                row[std::string(1, col)] = t;
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace tamo::harness
