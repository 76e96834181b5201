#pragma once
// Program-wide values that the settings object publishes and nearly every
// subsystem reads: the INI and user-preference directories, the current
// project directory, the application object and the start-up switches.
#include <string>

namespace tamo::app {

class OYSETUP;
class OXDSETUP;

// The current project directory before a project is opened.
inline constexpr const char* kUndefinedProject = "UNDEFINED";

const std::string& iniDirectory();
void setIniDirectory(std::string dir);
const std::string& userPrefDirectory();
void setUserPrefDirectory(std::string dir);

const std::string& currentProjectDirectory();
void setCurrentProjectDirectory(std::string dir);
// A file of the current project directory.
std::string projectFile(const std::string& name);
// True while the current project directory is "UNDEFINED".
bool noProjectOpen();

// The program's command line (read from the process when not set).
std::string commandLine();
void setCommandLine(std::string line);
// Directory of the running program file, without trailing separator.
std::string programDirectory();

// Set by the start routine from the start-up file.
bool usMetricSwitch();
void setUsMetricSwitch(bool on);
const std::string& dmsDatabaseDirectory();
void setDmsDatabaseDirectory(std::string dir);
bool zuvEditionSwitch();
void setZuvEditionSwitch(bool on);

// The one application object (settings object) and the managed-workspace
// settings object; nullptr until the start routine creates them.
OYSETUP* appObject();
// The master-data directory of the application object; empty before it exists.
// (This and the other values read from the application object itself,
// masterDataFile and isUsEdition, are defined with it in app/values/oysetup.cpp.)
std::string masterDataDirectory();
// A file of the master-data directory.
std::string masterDataFile(const std::string& name);
void setAppObject(OYSETUP* setup);
OXDSETUP* workspaceSetup();
void setWorkspaceSetup(OXDSETUP* setup);

// Program-wide values the start routine sets.
bool dbServerEdition();  // always on in this program
void setDbServerEdition(bool on);
bool qtReleaseFlag();
void setQtReleaseFlag(bool on);
bool r5nReleaseFlag();
void setR5nReleaseFlag(bool on);
const std::string& region();
void setRegion(std::string text);
bool ozLeadZeroSwitch();
void setOzLeadZeroSwitch(bool on);
const std::string& applicationTag();
void setApplicationTag(std::string tag);

// The CAD platform's build number behind the application name in the build
// information.
std::string cadBuildNumber(bool qt, bool r5n);
// The date format of an edition: "MM/DD/YY", "DD/MM/YY" or "DD.MM.YY".
std::string editionDateFormat(bool uk, bool us);

// The US-edition flag of the application object (FALSE without one).
bool isUsEdition();

}  // namespace tamo::app
