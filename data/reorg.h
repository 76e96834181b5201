#pragma once
// Reorganisation of the configured table sets ("CFGMAN.INI" [DATASETS] of the
// master-data directory): each table is copied without its deleted records,
// the copy replaces the table and its memo file, and the index files are
// deleted so that the next opening rebuilds them.
#include "app/ui/oxbasedialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamo::data {

// Where the two kinds of data sets lie; empty: the settings object's
// master-data directory and the current project path.
struct ReorgDirs {
    std::string master;
    std::string project;
};

class OXDBDATASET {
public:
    OXDBDATASET(const std::string& iniFile, const std::string& section, const ReorgDirs& dirs);

    std::string CTABLE() const;
    std::string CDBT() const;
    int IHOWMANYINDIZES() const { return static_cast<int>(indexes_.size()); }
    std::string GETINDEXFILEBYINDEX(int n) const;
    const std::string& CNAME() const { return name_; }
    const std::string& directory() const { return dir_; }

    // A file name of the configuration inside the data set's folder; nullopt
    // when it is empty, absolute or leaves the folder.
    std::optional<std::string> resolve(const std::string& name) const;
    const std::string& tableName() const { return dbf_; }
    const std::string& memoName() const { return dbt_; }
    const std::vector<std::string>& indexNames() const { return indexes_; }

private:
    std::string name_, dbf_, dbt_, dir_;
    std::vector<std::string> indexes_;
};

class OXDBREORG {
public:
    static constexpr int KMODESTAMMDATEN = 0;
    static constexpr int KMODEPROJEKTDATEN = 1;

    // The report goes to `report` (one call per line, without CR LF); the
    // caption of the mode to `caption` when the mode text is known.
    OXDBREORG(std::function<void(const std::string&)> report, const std::string& modeText,
              std::function<void(const std::string&)> caption = {}, ReorgDirs dirs = {});

    bool GETDATAFROMINI();
    bool STARTREORG();
    bool REORGDB(const OXDBDATASET& set);
    void ADDLIST(const std::string& text);

    int mode() const { return mode_; }
    const std::vector<OXDBDATASET>& dataSets() const { return sets_; }
    // Called after each data set (the dialog repaints and scrolls).
    void setAfterEach(std::function<void()> f) { afterEach_ = std::move(f); }

private:
    ReorgDirs dirs() const;

    std::function<void(const std::string&)> report_;
    std::function<void()> afterEach_;
    ReorgDirs dirs_;
    std::vector<OXDBDATASET> sets_;
    int mode_ = KMODESTAMMDATEN;
};

class DBREORGDIALOG : public app::_OXBASEDIALOG {
public:
    DBREORGDIALOG(QWidget* owner, bool calledByCad, const std::string& modeText, ReorgDirs dirs = {});

    void PBOK();
    void DISPLAYDATA() {}
    OXDBREORG& engine() { return *reorg_; }
    std::string reportText() const;

private:
    std::unique_ptr<OXDBREORG> reorg_;
};

}  // namespace tamo::data
