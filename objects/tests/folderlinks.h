#pragma once
// Document-manager links of a test on one folder: the master data and both
// settings files there, no local settings folder, no trace. The symbol
// library is each test's own (createSymbolLibrary).
#include <string>
#include <utility>

#include "objects/docmanlinks.h"

namespace tamo::objects::testing {

class FolderDocManLinks : public DocManLinks {
public:
    explicit FolderDocManLinks(std::string dir) : dir_(std::move(dir)) {}
    std::string masterDataDirectory() override { return dir_; }
    std::string mainSettingsFile() override { return dir_ + "/MVLT.INI"; }
    std::string projectSettingsFile() override { return dir_ + "/MVLT.INI"; }
    bool localSettingsFolderActive() override { return false; }
    void trace(const std::string&) override {}

protected:
    const std::string& folder() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace tamo::objects::testing
