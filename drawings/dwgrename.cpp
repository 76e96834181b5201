#include "drawings/dwgrename.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "drawings/drawutil.h"
#include "platform/fs/fs.h"

namespace tamo::drawings {

namespace {

namespace sfs = std::filesystem;
using util::displayFile;

// Companion files of a drawing in the order they move: the drawing in each
// CAD format and as DXF, the data files kept per drawing, and the object
// database with its memo and index file.
constexpr const char* kDrawingCompanions[] = {".DGN", ".DWG", ".FLX", ".DXF", ".KAB", ".KX1", ".KX2", ".LNG", ".LNX",
                                              ".TRA", ".TRX", ".TXT", ".MAS", ".TDB", ".DBT", ".EX1", ".KLM"};

}  // namespace

bool RENAMEDWG(const std::string& oldBase, const std::string& newBase) {
    std::vector<std::pair<sfs::path, sfs::path>> done;
    bool ok = true;
    for (const char* x : kDrawingCompanions) {
        // The CAD drawing of a DGN host lies where the user sees it.
        const bool shown = std::string(x) == ".DGN";
        const std::string from = (shown ? displayFile(oldBase) : oldBase) + x;
        const std::string to = (shown ? displayFile(newBase) : newBase) + x;
        if (!fs::fileExists(from)) continue;
        const sfs::path source = fs::resolvePath(from);
        sfs::path target = fs::resolvePath(to);
        std::error_code ec;
        if (fs::equalPaths(from, to)) {
            // Only the case of the name changes: the file is its own target.
            target = source.parent_path() / fs::fileNameOf(to);
            sfs::rename(source, target, ec);
            ok = !ec;
        } else {
            ok = fs::renameNoReplace(source, target);
        }
        if (!ok) break;
        done.emplace_back(source, target);
    }
    if (!ok)
        for (const auto& [source, target] : done) {
            std::error_code ec;
            sfs::rename(target, source, ec);
        }
    return ok;
}

}  // namespace tamo::drawings
