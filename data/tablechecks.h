#pragma once
// The checks that bring the master tables (at start-up) and the tables of a
// project (whenever it becomes current) up to the structures the program
// expects, creating missing project tables. They ask nothing themselves; the
// retry questions of the table layer may appear.
#include <functional>
#include <string>

#include "platform/dbf/dbf.h"

namespace tamo::data {

// The folders the checks work in.
struct TableCheckDirs {
    std::string master;    // master data
    std::string project;   // current project
    std::string cable;     // cable master data of the project
    std::string eib;       // building-bus data of the project
    bool english = false;  // English edition
};
// From the settings object, the current project and its defaults store.
TableCheckDirs currentTableCheckDirs();

// Creates `table` empty with `structure` (in the OEM code page) when it is
// missing; FALSE when it is missing and cannot be made.
bool createIfMissing(const std::string& table, const dbf::Structure& structure);
// Creates an item table (OZ, DESCR, SHORTCUT, MACRO, DATA) when missing;
// FALSE when it cannot be made.
bool CHECKKXOBS(const std::string& table);

bool CAD_CHECKMAINDATABASES();
bool CAD_CHECKMAINDATABASES(const TableCheckDirs& dirs);
bool CADCHECK_DATABASES();
bool CADCHECK_DATABASES(const TableCheckDirs& dirs);

// The tender part checks its own project tables within CADCHECK_DATABASES:
// its revision list and the settings table. It installs both at start-up
// (tender::installTableChecks); until then they are left unchecked.
struct TenderTableChecks {
    std::function<void(const std::string& projectDir)> checkTables;
    std::function<void(const std::string& projectDir)> checkSettings;
};
// Empty functions go back to checking nothing.
void setTenderTableChecks(TenderTableChecks checks);

bool CHECK_PLAN_LIS();
bool CHECK_PLAN_LIS(const std::string& projectDir);
bool CHECKCMDATA(const std::string& table);
bool CHECKKABLINK(const std::string& table);
bool CHECKVERTLINK(const std::string& table);
bool CHECKVSLINK(const std::string& table);
bool CHECK_DLXMATCH();
bool CHECK_DLXMATCH(const std::string& masterDir);
bool CHECK_EXPDWG();
bool CHECK_EXPDWG(const std::string& masterDir);

// Brings the drawing names of the project's cable table into their 7-character
// form (IN-001 -> IN-0001); FALSE when the table cannot be opened.
bool CMDATAFIXDWGFIELD();
bool CMDATAFIXDWGFIELD(const std::string& projectDir);
// Converts and compacts the cable table; FALSE (table untouched) when it
// cannot be held exclusively or rebuilt.
bool OXCMREORG();
bool OXCMREORG(const std::string& projectDir);

// Layouts owned here, for the subsystems that read these tables.
namespace layouts {
const dbf::Structure& itemTable();
const dbf::Structure& planLisCreated();
const dbf::Structure& planLisWanted();
const dbf::Structure& cmdataCreated();
const dbf::Structure& cmdataWanted();
const dbf::Structure& kablink();
const dbf::Structure& vertlink();
const dbf::Structure& vslink();
const dbf::Structure& dlxmatch();
const dbf::Structure& expdwg();
const dbf::Structure& oxslStartup();
const dbf::Structure& cableStartup();
const dbf::Structure& cableProject();
// The circuit table of a distribution board structure (UVDATA1P/UVDATA3P).
const dbf::Structure& circuitTable();
}  // namespace layouts

}  // namespace tamo::data
