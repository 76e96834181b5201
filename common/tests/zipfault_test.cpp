// Extracting a folder tree from an archive on a disk that fills up: every
// call of the file layer fails in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/oxzip.h"
#include "common/value.h"
#include "common/zebzipfile.h"
#include "platform/fs/fault.h"
#include "testsupport/storedzip.h"
#include "testsupport/testsupport.h"

namespace zipfault {

namespace stdfs = std::filesystem;

// An owner that keeps the library's messages.
class MessageOwner : public tamo::common::ZEBZIPOWNER, public tamo::common::ZEBZIPMESSAGEHANDLER {
public:
    tamo::Value ONZEBZIPMESSAGE(int32_t, const std::string& text) override {
        messages.push_back(text);
        return tamo::Value(true);
    }
    bool reported(const std::string& file) const {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.find(file) != std::string::npos; });
    }
    std::vector<std::string> messages;
};

std::vector<std::string> tree(const stdfs::path& root) {
    std::vector<std::string> files;
    for (const auto& e : stdfs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The extraction ends as a failure, the library says which file, the failure
// noted names it and why, and no file below the target is cut: each one is
// whole or not there.
TEST(ZipFault, UnzipDirOnAFullDiskFailsAndCutsNoFile) {
    tamo::testsupport::TempFolder folder("tamo-zipfault");
    const std::vector<tamo::testsupport::StoredZipEntry> entries = {
        {"P/DATA/A.DBF", "table a"}, {"P/DATA/SUB/B.DBF", "table b"}, {"P/DATA/SUB/B.DBT", "memo b"}};
    const std::string zip = (folder.path() / "PACK.ZIP").string();
    tamo::testsupport::writeAll(zip, tamo::testsupport::makeStoredZip(entries));
    const std::string target = (folder.path() / "target").string();
    for (const auto& [error, onwards] : {std::pair{ENOSPC, true}, std::pair{EIO, false}}) {
        long failed = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(error) + " at call " + std::to_string(n));
            stdfs::remove_all(target);
            stdfs::create_directories(target);
            MessageOwner owner;
            tamo::common::OYZIP reader(&owner, zip);
            tamo::fs::clearWriteFailure();
            tamo::fs::failCalls(error, n, onwards ? -1 : 1);
            const bool ok = reader.UNZIPDIR("/P/DATA", target);
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            if (injected == 0) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(tree(target), (std::vector<std::string>{"A.DBF", "SUB/B.DBF", "SUB/B.DBT"}));
                break;
            }
            ++failed;
            EXPECT_FALSE(ok);
            const auto noted = tamo::fs::lastWriteFailure();
            ASSERT_TRUE(noted);
            EXPECT_EQ(noted->error, error);
            EXPECT_EQ(noted->file.rfind(target + "/", 0), 0u) << noted->file;
            EXPECT_TRUE(owner.reported(noted->file)) << noted->file;
            for (const auto& name : tree(target)) {
                const auto entry = std::find_if(entries.begin(), entries.end(),
                                                [&](const auto& e) { return e.name == "P/DATA/" + name; });
                ASSERT_NE(entry, entries.end()) << name;
                EXPECT_EQ(tamo::testsupport::readAll(stdfs::path(target) / name), entry->data) << name;
            }
        }
        // Each entry's creation, its one write and its rename.
        EXPECT_EQ(failed, 9);
    }
}

}  // namespace zipfault
