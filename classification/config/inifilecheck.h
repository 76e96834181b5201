#pragma once
// The check of a settings file's ordering systems against the tables that
// hold their items: does a new file still define every system the stored
// items use, with the same OZ mask, and do the stored items of each system
// fit its mask (a top-level item first, no level skipped)?
#include <cstdint>
#include <string>
#include <vector>

#include "classification/oyosystem.h"

namespace tamo::classification {

// The ordering systems of exactly the file given: neither a project copy nor
// a release file takes its place.
class OXCFGMANOSYSTEMS : public OYOSYSTEMS {
public:
    // Without a path "OYOS.INI" of the profile directory.
    explicit OXCFGMANOSYSTEMS(const std::string& path = {});
};

// One table that holds items of a settings file's systems.
class OXDBVALIDATIONINFO {
public:
    void SETOZINDEX(int systemNumber) { systemNumber_ = systemNumber; }
    // The system OZ the table is for: three digits, "000" for every system.
    std::string COZINDEX() const;
    // 0: the table lies in the master data, 1: in the current project; other
    // numbers leave the place as it was.
    void SETCHECKLOCATION(int where);
    bool LCHECKPROJECT() const { return inProject_; }
    // The table's full path in its folder.
    std::string tablePath() const;

    std::string _XCDBNAME;

private:
    int systemNumber_ = 0;
    bool inProject_ = false;
};

struct CheckTableHandle;

class OYINIFILECHECK {
public:
    // The name a settings file is listed under: the file name without the
    // 4.2 / 4.21 release suffix (a 4.3 or 4.5 release file keeps its suffix
    // and so is not found in the list).
    static std::string GETORIGINIFILENAME(const std::string& path);
    // Reads the check tables of the file from "CFGMAN.INI"; false when the
    // file is not listed (no check tables then).
    bool GETDATATOCHECK(const std::string& path);
    int IANZDBSTOCHECK() const { return static_cast<int>(tables_.size()); }
    const std::vector<OXDBVALIDATIONINFO>& checkTables() const { return tables_; }

    // True when a check table holds an item of the system.
    bool ISOZUSED(const std::string& systemOz);
    // The stored OZs of one table in index order, with the fixed items of the
    // systems the table is for; false (and _XSIRC -1) when it cannot be opened.
    bool GETOZSFROMDB(const OXDBVALIDATIONINFO& table, const std::vector<OYOSYSTEMPTR>& systems,
                      std::vector<std::string>& ozs);
    // The item part of a full OZ (without the system OZ).
    static std::string GETOZ(const std::string& fullOz);
    // Structure of the stored items of every system of the file.
    bool CECKINIFILEOZMASK(const OXCFGMANOSYSTEMS& systems);
    // Every system the stored items use must be in the new file with the same mask.
    bool COMPAREINIFILES(const OXCFGMANOSYSTEMS& newSystems, const OXCFGMANOSYSTEMS& referenceSystems);

    std::int16_t _XSIRC = 0;
    std::vector<std::string> _XAERRORS;

private:
    bool openTable(const OXDBVALIDATIONINFO& table, CheckTableHandle& handle);
    void checkSystem(const OYOSYSTEM& system, const std::vector<std::string>& ozs);

    std::vector<OXDBVALIDATIONINFO> tables_;
};

}  // namespace tamo::classification
