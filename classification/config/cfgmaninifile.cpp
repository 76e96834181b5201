/*
 * Resolves a settings file to the copy that is to be used and opens it. The constructor hands the
 * given path to the base class, then offers it to CHECKPROJECTINIFILE once per managed name and
 * moves the object to the first path that differs. The metadata path is built from _XCFILENAME,
 * which the constructor leaves empty, so a caller has to fill it before asking for metadataFile.
 */
#include "classification/config/cfgmaninifile.h"

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "common/strings.h"
#include "platform/fs/fs.h"

namespace tamo::classification {

namespace {

struct ManagedName {
    const char* name;
    bool hasReleaseFiles;
};

// The subsystems' settings files in the order they are tried: the first one
// whose name occurs in a path decides.
constexpr ManagedName kManagedNames[] = {
    {"OXCM.INI", true},   {"OXV.INI", true},      {"OXADR.INI", false},  {"AUTOADR.INI", false}, {"OYOS.INI", false},
    {"OXI.INI", true},    {"KXREB.INI", false},   {"OXVS.INI", true},    {"DWGMAN.INI", true},   {"OXM.INI", false},
    {"OXAOK.INI", false}, {"AUTOAOK.INI", false}, {"OXDIAG.INI", false}, {"OXSCHEM.INI", false},
};

bool cfgBareName(std::string_view name) {
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

}  // namespace

std::string OXCFGMANINIFILE::metadataFile() const {
    return fs::join(app::masterDataDirectory(), common::rtrimSpaces(_XCFILENAME) + ".MTD").string();
}

std::string OXCFGMANINIFILE::releaseSuffix() {
    return app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING(), true);
}

std::string OXCFGMANINIFILE::CHECKPROJECTINIFILE(const std::string& path, std::string_view name, bool hasReleaseFiles,
                                                 bool lookInProject, bool useRelease) {
    // The whole path is searched, folders included, so the name need not be the last part of it.
    if (fs::foldCase(path).find(fs::foldCase(name)) == std::string::npos) return path;
    const std::string suffix = hasReleaseFiles && useRelease ? releaseSuffix() : std::string();
    // Without a project the placeholder names no folder to look in.
    if (lookInProject && !app::noProjectOpen()) {
        // With the suffix ".R4.3", OXV.INI is looked for in the project folder as OXV.INI.R4.3.
        // When that copy is missing, the suffix is appended to the path given, and whether that
        // file exists is not tested here.
        const std::string copy = fs::join(app::currentProjectDirectory(), std::string(name) + suffix).string();
        if (fs::fileExists(copy)) return copy;
    }
    return path + suffix;
}

OXCFGMANINIFILE::OXCFGMANINIFILE(std::string_view file, bool lookInProject, bool useRelease)
    : app::OYINIFILE(ExactFile{}, cfgBareName(file) ? app::_INIFILE(file) : std::string(file)) {
    const std::string path = CFILE();
    for (const auto& managed : kManagedNames) {
        std::string resolved = CHECKPROJECTINIFILE(path, managed.name, managed.hasReleaseFiles, lookInProject,
                                                   useRelease);
        // An unchanged path means either that the name did not occur or that there was neither a
        // copy nor a suffix for it; in both cases the next name is tried.
        if (resolved != path) {
            setFile(std::move(resolved));
            break;
        }
    }
}

}  // namespace tamo::classification
