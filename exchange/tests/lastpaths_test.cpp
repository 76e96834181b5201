// The last-folder pairs of the exchange file dialogs: which settings file and
// key each one uses, a missing key, an empty value, a long value and a
// settings file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "exchange/lastpaths.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace lastpaths_test {

using namespace tamo;
namespace lfs = std::filesystem;

// The functions under test are held as plain pointers, so one set of test bodies runs for every
// pair. Section and key let a test look into the settings file directly, without going through
// those functions.
struct LastPathPair {
    const char* name;
    std::string (*get)();
    bool (*set)(const std::string&);
    const char* section;
    const char* key;
    bool userFile;  // kept in the user settings file, not the main one
};

const LastPathPair kLastPathPairs[] = {
    {"KXEXPORT", exchange::KXEXPORTGETLASTPATH, exchange::KXEXPORTSETLASTPATH, "tamoCAD path", "KXEXPORT", false},
    {"CSV", exchange::OXCSVGETLASTPATH, exchange::OXCSVSETLASTPATH, "tamoCAD path", "CSV", false},
    {"NAVIS", exchange::OXNAVISGETLASTPATH, exchange::OXNAVISSETLASTPATH, "MVLT path", "NAVIS", true},
};

class LastPathsTest : public ::testing::TestWithParam<LastPathPair> {
protected:
    void SetUp() override {
        tmp_ = std::make_unique<testsupport::TempFolder>("lastpaths");
        dir_ = tmp_->path();
        lfs::create_directories(dir_ / "prog");
        lfs::create_directories(dir_ / "user");
        // Both folders are process-wide values, so they are noted before anything here changes
        // them and put back in TearDown().
        oldIni_ = app::iniDirectory();
        oldUser_ = app::userPrefDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // Set only after the setup object exists, because building that object points the settings
        // at the program's folder.
        app::setIniDirectory((dir_ / "prog").string());
        app::setUserPrefDirectory((dir_ / "user").string());
        app::setAppObject(setup_.get());
    }
    void TearDown() override {
        // The application lets go of the object before it is destroyed, so the global pointer
        // never dangles.
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldUser_);
    }
    // Asks setup_ and not the application's object, so the path is still to be had after a test
    // has called setAppObject(nullptr).
    std::string ownFile() const { return GetParam().userFile ? setup_->CUSERINIFILE() : setup_->CINIFILE(); }
    std::string otherFile() const { return GetParam().userFile ? setup_->CINIFILE() : setup_->CUSERINIFILE(); }

    std::unique_ptr<testsupport::TempFolder> tmp_;
    lfs::path dir_;
    std::string oldIni_, oldUser_;
    std::unique_ptr<app::OYSETUP> setup_;
};

TEST_P(LastPathsTest, MissingKeyGivesThePerUserFolder) {
    // If both names were the same file, the tests that tell the own file from the other one would
    // prove nothing.
    ASSERT_NE(setup_->CINIFILE(), setup_->CUSERINIFILE());
    EXPECT_EQ(GetParam().get(), app::userPrefDirectory());
}

// A key that is present but empty counts as an answer: the per-user folder stands in only for a
// missing key.
TEST_P(LastPathsTest, EmptyValueStaysEmpty) {
    ASSERT_TRUE(profile::writeString(ownFile(), GetParam().section, GetParam().key, ""));
    EXPECT_EQ(GetParam().get(), "");
}

TEST_P(LastPathsTest, StoredFolderReadsBackFromItsOwnFile) {
    const std::string folder = (dir_ / "Pakete mit Leer").string() + "/";
    ASSERT_TRUE(GetParam().set(folder));
    EXPECT_EQ(GetParam().get(), folder);
    // The default "(none)" shows a missing key, which an empty default could not tell from an
    // empty value.
    EXPECT_EQ(profile::getString(ownFile(), GetParam().section, GetParam().key, "(none)"), folder);
    EXPECT_EQ(profile::getString(otherFile(), GetParam().section, GetParam().key, "(none)"), "(none)");
    // A key of the same name in the other file does not answer for this pair.
    ASSERT_TRUE(profile::writeString(otherFile(), GetParam().section, GetParam().key, "/elsewhere/"));
    EXPECT_EQ(GetParam().get(), folder);
}

TEST_P(LastPathsTest, LongFolderIsCutToTheBuffer) {
    // 1 + 299 + 1 = 301 characters are stored without complaint. The getter gives back the first
    // 254, a slash and 253 times x, so the closing slash is lost.
    const std::string folder = "/" + std::string(299, 'x') + "/";
    ASSERT_TRUE(GetParam().set(folder));
    EXPECT_EQ(GetParam().get(), folder.substr(0, 254));
}

TEST_P(LastPathsTest, UnwritableSettingsFileIsReportedAsFailure) {
    // A folder standing where the settings file goes.
    lfs::create_directories(ownFile());
    EXPECT_FALSE(GetParam().set("/somewhere/"));
    EXPECT_TRUE(lfs::is_directory(ownFile()));
}

TEST_P(LastPathsTest, WithoutSettingsObjectNothingIsStored) {
    app::setAppObject(nullptr);
    EXPECT_EQ(GetParam().get(), app::userPrefDirectory());
    EXPECT_FALSE(GetParam().set("/somewhere/"));
    EXPECT_FALSE(lfs::exists(ownFile()));
}

INSTANTIATE_TEST_SUITE_P(Pairs, LastPathsTest, ::testing::ValuesIn(kLastPathPairs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace lastpaths_test
