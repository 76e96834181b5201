/*
 * Keeps one folder per dialog in the main or the user settings file; the public functions only fix
 * the file, section and key for two shared helpers. A getter and its setter must name the same
 * three, or the stored folder is not found again. The file name is asked from the application
 * object on each call, so a changed object takes effect at once.
 */
#include "exchange/lastpaths.h"

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "platform/profile/profile.h"

namespace tamo::exchange {

namespace {

// Handed to the read as its default, so a missing key can be told from a key with an empty value.
// A folder stored under exactly this text would count as missing.
constexpr const char* kLastPathMissing = "TAMO_NIL";
// The caller's buffer of the settings read: one place goes to the terminator.
constexpr std::size_t kLastPathBuffer = 255;

enum class LastPathFile { Main, User };

// Empty without an application object; setLastPath then answers false and writes nothing.
std::string lastPathFile(LastPathFile which) {
    const app::OYSETUP* setup = app::appObject();
    if (!setup) return {};
    return which == LastPathFile::Main ? setup->CINIFILE() : setup->CUSERINIFILE();
}

std::string getLastPath(LastPathFile which, const char* section, const char* key) {
    const std::string ini = lastPathFile(which);
    if (ini.empty()) return app::userPrefDirectory();
    const std::string v = profile::getString(ini, section, key, kLastPathMissing, kLastPathBuffer);
    return v == kLastPathMissing ? app::userPrefDirectory() : v;
}

bool setLastPath(LastPathFile which, const char* section, const char* key, const std::string& folder) {
    const std::string ini = lastPathFile(which);
    if (ini.empty()) return false;
    return profile::writeString(ini, section, key, folder);
}

}  // namespace

std::string KXEXPORTGETLASTPATH() { return getLastPath(LastPathFile::Main, "tamoCAD path", "KXEXPORT"); }
bool KXEXPORTSETLASTPATH(const std::string& folder) {
    return setLastPath(LastPathFile::Main, "tamoCAD path", "KXEXPORT", folder);
}

std::string OXCSVGETLASTPATH() { return getLastPath(LastPathFile::Main, "tamoCAD path", "CSV"); }
bool OXCSVSETLASTPATH(const std::string& folder) {
    return setLastPath(LastPathFile::Main, "tamoCAD path", "CSV", folder);
}

std::string OXNAVISGETLASTPATH() { return getLastPath(LastPathFile::User, "MVLT path", "NAVIS"); }
bool OXNAVISSETLASTPATH(const std::string& folder) {
    return setLastPath(LastPathFile::User, "MVLT path", "NAVIS", folder);
}

std::string TPI2CVGETROOT() { return getLastPath(LastPathFile::Main, "tamoCAD path", "TPI2CV"); }

}  // namespace tamo::exchange
