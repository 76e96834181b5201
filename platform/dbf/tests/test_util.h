#pragma once
// Helpers shared by the table engine tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "testsupport/testsupport.h"

namespace tamo::dbf::testing {

inline const std::string kRef = std::string(TAMO_FIXTURES_DIR) + "/dbf-reference";
// Damaged files, one folder per fault.
inline const std::string kFaults = std::string(TAMO_FIXTURES_DIR) + "/faults";

// A private temporary folder, removed at the end of the test.
class TempDir {
public:
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

    // Copies reference files into this folder (writable).
    void copyRef(std::initializer_list<const char*> names) const { copyFrom(kRef, names); }
    // Copies the files of one fault fixture folder.
    void copyFault(const std::string& fault, std::initializer_list<const char*> names) const {
        copyFrom(kFaults + "/" + fault, names);
    }
    void copyFrom(const std::string& from, std::initializer_list<const char*> names) const {
        for (const char* n : names) {
            std::filesystem::copy_file(from + "/" + n, path_ + "/" + n,
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::permissions(path_ + "/" + n,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
    }

private:
    tamo::testsupport::TempFolder folder_{"dbftest"};
    std::string path_ = folder_.path().string();
};

inline std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Resets the program-wide switches around a test.
class SwitchGuard {
public:
    SwitchGuard() : deleted_(deletedHidden()), exact_(exact()), ansi_(ansi()) {}
    ~SwitchGuard() {
        setDeletedHidden(deleted_);
        setExact(exact_);
        setAnsi(ansi_);
    }

private:
    bool deleted_, exact_, ansi_;
};

// Record numbers and keys of the controlling order, walked from the top.
inline std::vector<std::pair<std::string, std::uint32_t>> walk(Table& t) {
    std::vector<std::pair<std::string, std::uint32_t>> v;
    for (t.goTop(); !t.eof(); t.skip(1)) v.emplace_back(t.currentKeyRaw(), t.recNo());
    return v;
}

}  // namespace tamo::dbf::testing
