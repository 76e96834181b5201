#include "common/oxzip.h"

#include <gtest/gtest.h>

#include "testsupport/storedzip.h"
#include "testsupport/testsupport.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using tamo::testsupport::readAll;
using tamo::testsupport::writeAll;
using namespace tamo::common;
using tamo::Value;

namespace {

using TestEntry = tamo::testsupport::StoredZipEntry;
using tamo::testsupport::makeStoredZip;

class OxZipTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "target");
        target_ = (dir_ / "target").string();
    }

    std::string writeFile(const fs::path& p, const std::string& bytes) {
        writeAll(p, bytes);
        return p.string();
    }

    std::string archive(const std::vector<TestEntry>& entries, const std::string& name = "test.zip") {
        return writeFile(dir_ / name, makeStoredZip(entries));
    }

    // Every file below a folder, relative to it, with "/".
    static std::vector<std::string> tree(const fs::path& root) {
        std::vector<std::string> files;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) files.push_back(e.path().lexically_relative(root).generic_string());
        std::sort(files.begin(), files.end());
        return files;
    }

    ZEBZIPOWNER owner_;
    tamo::testsupport::TempFolder folder_{"tamo-oxzip"};
    const fs::path dir_ = folder_.path();
    std::string target_;
};

using Names = std::vector<std::string>;

// An owner that keeps the library's messages and counts finished jobs.
class RecordingOwner : public ZEBZIPOWNER, public ZEBZIPMESSAGEHANDLER, public ZEBZIPPROGRESSHANDLER {
public:
    Value ONZEBZIPMESSAGE(int32_t, const std::string& text) override {
        messages.push_back(text);
        return Value(true);
    }
    Value ONZEBZIPPROGRESS(const std::string& action, const std::string&, int32_t) override {
        if (action == "END") ++jobs;
        return Value(true);
    }
    // True when some message names the entry.
    bool reported(const std::string& entry) const {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const std::string& m) { return m.find(entry) != std::string::npos; });
    }
    std::vector<std::string> messages;
    int jobs = 0;
};

std::string fixture(const std::string& name) {
    return std::string(TAMO_SOURCE_DIR) + "/common/tests/fixtures/zip/" + name;
}

}  // namespace

TEST_F(OxZipTest, StreamedEntriesAreAllListedAndExtracted) {
    // Written by a streaming tool: sizes follow each entry's data.
    RecordingOwner owner;
    EXPECT_EQ(OXUNZIP(&owner, fixture("streamed.zip"), target_),
              (Names{"s0.txt", "s1.txt", "s2.txt", "s3.txt", "s4.txt"}));
    EXPECT_EQ(tree(target_), (Names{"s0.txt", "s1.txt", "s2.txt", "s3.txt", "s4.txt"}));
    EXPECT_EQ(fs::file_size(fs::path(target_) / "s4.txt"), 3012u);
    EXPECT_TRUE(owner.messages.empty());

    ZEBZIPFILE zip(fixture("streamed.zip"), &owner);
    ASSERT_EQ(zip.CONTENTS().LEN(), 5u);
    auto last = zip.CONTENTS().CONTENTS().back().objectAs<ZEBZIPDIRENTRY>();
    EXPECT_EQ(last->COMPRESSEDSIZE(), 3017u);
    EXPECT_EQ(last->UNCOMPRESSEDSIZE(), 3012u);
}

// Packages of writers that give every entry zip64 sizes: in the local header
// (Info-ZIP's zip -fz, a sized zip64 writer), after the data (a streaming
// writer), or only in the central directory with a zip64 end record.
TEST_F(OxZipTest, Zip64EntriesAreAllListedAndExtracted) {
    for (const char* name : {"zip64-infozip.zip", "zip64-sized.zip", "zip64-streamed.zip", "zip64-central.zip"}) {
        SCOPED_TRACE(name);
        fs::remove_all(target_);
        fs::create_directories(target_);
        RecordingOwner owner;
        EXPECT_EQ(OXUNZIP(&owner, fixture(name), target_), (Names{"A.TXT", "DIR\\B.TXT", "C.TXT"}));
        EXPECT_EQ(tree(target_), (Names{"A.TXT", "B.TXT", "C.TXT"}));
        EXPECT_EQ(readAll(fs::path(target_) / "B.TXT"), std::string(3000, 'x') + "\n");
        ZEBZIPFILE zip(fixture(name), &owner);
        EXPECT_EQ(zip.CONTENTSREAD(), 0);
        ASSERT_EQ(zip.CONTENTS().LEN(), 3u);
        auto second = zip.CONTENTS().GET(2).objectAs<ZEBZIPDIRENTRY>();
        EXPECT_EQ(second->UNCOMPRESSEDSIZE(), 3001u);
        OYZIP reader(&owner, fixture(name));
        fs::remove_all(target_);
        fs::create_directories(target_);
        EXPECT_TRUE(reader.UNZIPDIR("", target_));
        EXPECT_EQ(tree(target_), (Names{"A.TXT", "C.TXT", "DIR/B.TXT"}));
    }
}

// An archive whose directory cannot be read to its end lists nothing: what
// it lists is taken as the whole archive.
TEST_F(OxZipTest, ArchiveReadInPartListsNothing) {
    std::string bytes = makeStoredZip({{"A.TXT", "a"}, {"B.TXT", "b"}, {"C.TXT", "c"}});
    // The second entry's sizes say zip64, but it has no zip64 field.
    const std::size_t second = bytes.find("PK\x03\x04", 4);
    ASSERT_NE(second, std::string::npos);
    bytes.replace(second + 18, 8, std::string(8, '\xFF'));
    const std::string zip = writeFile(dir_ / "part.zip", bytes);
    ZEBZIPFILE listing(zip, &owner_);
    EXPECT_EQ(listing.CONTENTSREAD(), 6);
    EXPECT_EQ(listing.STOPPEDAT(), "B.TXT");
    EXPECT_TRUE(OXUNZIP(&owner_, zip, target_).empty());
    EXPECT_TRUE(OXUNZIPFILE(&owner_, zip, target_, "A.TXT").empty());
    OYZIP reader(&owner_, zip);
    EXPECT_TRUE(reader.UNZIP(target_).empty());
    EXPECT_FALSE(reader.UNZIPDIR("", target_));
    EXPECT_TRUE(tree(target_).empty());
}

TEST_F(OxZipTest, EntryNameLongerThanANameBufferIsExtracted) {
    RecordingOwner owner;
    // The listed name keeps the 255 bytes an entry name holds.
    const Names names = OXUNZIP(&owner, fixture("longname.zip"), target_);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].size(), 255u);
    EXPECT_EQ(tree(target_), (Names{"longname-file.txt", "short.txt"}));
    EXPECT_TRUE(owner.messages.empty());
}

TEST_F(OxZipTest, HostileArchivesPlaceNothingOutsideAndNameEveryRefusedEntry) {
    struct Case {
        const char* archive;
        Names extracted;  // flat, in the target
        Names refused;    // as the messages name them
    } cases[] = {
        {"localname.zip", {}, {"../../x"}},
        {"dotdot.zip",
         {},
         {"../evil1.txt", "a/../../evil2.txt", "..\\evil3.txt", "./../evil4.txt",
          "ok/../../../../../../tmp/zip-escape-dotdot.txt"}},
        {"absolute.zip",
         {},
         {"/tmp/zip-escape-abs.txt", "\\tmp\\zip-escape-abs2.txt", "C:/zip-escape-drive.txt", "C:zip-escape-drive2.txt",
          "//localhost/share/zip-escape-unc.txt"}},
        {"symlink.zip", {"good.txt", "zip-escape-link.txt", "zip-escape-up.txt"}, {"lnk", "up", "file.txt"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(target_);
        fs::create_directories(target_);
        RecordingOwner owner;
        OXUNZIP(&owner, fixture(c.archive), target_);
        EXPECT_EQ(tree(target_), c.extracted) << c.archive;
        for (const auto& name : c.refused) EXPECT_TRUE(owner.reported(name)) << c.archive << ": " << name;
        EXPECT_EQ(owner.messages.size(), c.refused.size()) << c.archive;
        // Nothing beside the target.
        for (auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "target") << c.archive;
    }
    for (const char* escaped : {"/tmp/zip-escape-abs.txt", "/tmp/zip-escape-abs2.txt", "/tmp/zip-escape-dotdot.txt"})
        EXPECT_FALSE(fs::exists(escaped)) << escaped;
}

TEST_F(OxZipTest, UnzipDirReadsTheArchiveOncePerFolder) {
    std::vector<TestEntry> entries;
    entries.reserve(300);
    for (int i = 0; i < 300; ++i)
        entries.push_back({"P/DATA/" + std::string(i % 3 == 0 ? "A" : "B") + "/F" + std::to_string(i) + ".DBF", "x"});
    std::string zip = archive(entries);
    RecordingOwner owner;
    OYZIP reader(&owner, zip);
    EXPECT_TRUE(reader.UNZIPDIR("/P/DATA", target_));
    EXPECT_EQ(tree(target_).size(), 300u);
    EXPECT_EQ(owner.jobs, 2);
    EXPECT_TRUE(owner.messages.empty());
}

TEST_F(OxZipTest, FlatUnzipReturnsBackslashNamesAndPlacesFilesInTheTarget) {
    std::string zip = archive({{"DATA/A.DBF", "a"}, {"DATA/SUB/B.DBF", "b"}, {"ROOT.TXT", "r"}});
    EXPECT_EQ(OXUNZIP(&owner_, zip, target_), (Names{"DATA\\A.DBF", "DATA\\SUB\\B.DBF", "ROOT.TXT"}));
    EXPECT_EQ(tree(target_), (Names{"A.DBF", "B.DBF", "ROOT.TXT"}));
    EXPECT_EQ(readAll(dir_ / "target" / "B.DBF"), "b");

    OYZIP reader(&owner_, zip);
    fs::path second = dir_ / "second";
    fs::create_directories(second);
    EXPECT_EQ(reader.UNZIP(second.string()), (Names{"DATA\\A.DBF", "DATA\\SUB\\B.DBF", "ROOT.TXT"}));
    EXPECT_EQ(tree(second), (Names{"A.DBF", "B.DBF", "ROOT.TXT"}));
}

TEST_F(OxZipTest, UnzipFileExtractsOneEntryAndListsAll) {
    std::string zip = archive({{"DATA/A.DBF", "a"}, {"DATA/B.DBF", "b"}});
    EXPECT_EQ(OXUNZIPFILE(&owner_, zip, target_, "DATA\\B.DBF"), (Names{"DATA\\A.DBF", "DATA\\B.DBF"}));
    EXPECT_EQ(tree(target_), Names{"B.DBF"});

    // An entry the archive lacks: nothing is extracted, the list stays.
    fs::remove(dir_ / "target" / "B.DBF");
    EXPECT_EQ(OXUNZIPFILE(&owner_, zip, target_, "C.DBF").size(), 2u);
    EXPECT_TRUE(tree(target_).empty());

    OYZIP reader(&owner_, zip);
    EXPECT_TRUE(reader.UNZIPFILE("DATA\\A.DBF", target_));
    EXPECT_EQ(tree(target_), Names{"A.DBF"});
    EXPECT_FALSE(reader.UNZIPFILE("C.DBF", target_));
    EXPECT_FALSE(reader.UNZIPFILE("", target_));
}

TEST_F(OxZipTest, MissingArchiveGivesEmptyListAndFalse) {
    std::string missing = (dir_ / "none.zip").string();
    EXPECT_TRUE(OXUNZIPFILE(&owner_, missing, target_, "A.DBF").empty());
    EXPECT_TRUE(OXUNZIP(&owner_, missing, target_).empty());
    OYZIP reader(&owner_, missing);
    EXPECT_FALSE(reader.UNZIPFILE("A.DBF", target_));
    EXPECT_FALSE(reader.UNZIPDIR("/P/DATA", target_));
    EXPECT_TRUE(tree(dir_).empty());
}

TEST_F(OxZipTest, FileWithoutZipSignatureGivesEmptyListAndFalse) {
    std::string junk = writeFile(dir_ / "junk.zip",
                                 std::string("this is not an archive at all\r\n", 31) + std::string(200, '\x5A'));
    EXPECT_TRUE(OXUNZIP(&owner_, junk, target_).empty());
    EXPECT_TRUE(OXUNZIPFILE(&owner_, junk, target_, "A.DBF").empty());
    OYZIP reader(&owner_, junk);
    EXPECT_TRUE(reader.UNZIP(target_).empty());
    EXPECT_FALSE(reader.UNZIPFILE("A.DBF", target_));
    EXPECT_FALSE(reader.UNZIPDIR("/P/DATA", target_));
    EXPECT_TRUE(tree(target_).empty());
}

TEST_F(OxZipTest, TruncatedArchiveListsNothingAndReportsFailure) {
    std::string whole = makeStoredZip({{"DATA/A.DBF", std::string(100, 'a')}, {"DATA/B.DBF", std::string(100, 'b')}});
    // Cut inside the second entry's data: no central directory is left.
    std::string cut = whole.substr(0, whole.find("DATA/B.DBF") + 10 + 50);
    std::string zip = writeFile(dir_ / "cut.zip", cut);
    EXPECT_TRUE(OXUNZIP(&owner_, zip, target_).empty());
    EXPECT_TRUE(tree(target_).empty());
    OYZIP reader(&owner_, zip);
    EXPECT_FALSE(reader.UNZIPFILE("DATA\\A.DBF", target_));
    EXPECT_FALSE(reader.UNZIPDIR("/P", target_));
}

TEST_F(OxZipTest, ExtractingIntoAMissingFolderWritesNothingElsewhere) {
    std::string zip = archive({{"A.DBF", "a"}});
    // The current folder is where a job without its target would write.
    const fs::path here = fs::current_path();
    fs::create_directories(dir_ / "current");
    fs::current_path(dir_ / "current");
    for (const std::string& missing : {(dir_ / "no-such-folder").string(), std::string()}) {
        SCOPED_TRACE(missing);
        RecordingOwner owner;
        EXPECT_EQ(OXUNZIP(&owner, zip, missing), Names{"A.DBF"});
        OYZIP reader(&owner, zip);
        EXPECT_FALSE(reader.UNZIPFILE("A.DBF", missing));
        EXPECT_EQ(tree(dir_), Names{"test.zip"});
        // No job was started: none ended, nothing was refused.
        EXPECT_EQ(owner.jobs, 0);
        EXPECT_TRUE(owner.messages.empty()) << owner.messages.front();
    }
    fs::current_path(here);
}

TEST_F(OxZipTest, UnzipDirPosixWorkedExample) {
    // The folder /P/DATA was packed with folder names: its files are stored as
    // P/DATA/..., without the leading "/". Offset: Len("/P/DATA") - 1 = 6, so
    // P\DATA\1P\A.DWG has the folder P\DATA\1P, the rest \1P, and lands in
    // target/1P; P\DATA\B.DWG has the rest "" and lands in the target itself.
    std::string zip = archive(
        {{"P/DATA/1P/A.DWG", "a"}, {"P/DATA/B.DWG", "b"}, {"P/DATA/1P/2Q/C.DWG", "c"}, {"P/DATA/EMPTY/", ""}});
    OYZIP reader(&owner_, zip);
    EXPECT_TRUE(reader.UNZIPDIR("/P/DATA", target_));
    EXPECT_EQ(tree(target_), (Names{"1P/2Q/C.DWG", "1P/A.DWG", "B.DWG"}));
    EXPECT_TRUE(fs::is_directory(dir_ / "target" / "EMPTY"));
    EXPECT_EQ(readAll(dir_ / "target" / "1P" / "2Q" / "C.DWG"), "c");
}

TEST_F(OxZipTest, UnzipDirDriveFormStripsThreeCharacters) {
    std::string zip = archive({{"P/DATA/1P/A.DWG", "a"}});
    OYZIP reader(&owner_, zip);
    EXPECT_TRUE(reader.UNZIPDIR("C:\\P\\DATA", target_));
    EXPECT_EQ(tree(target_), Names{"1P/A.DWG"});
}

TEST_F(OxZipTest, UnzipDirSkipRoot) {
    std::string zip = archive({{"ROOT.TXT", "r"}, {"P/DATA/1P/A.DWG", "a"}});
    {
        OYZIP reader(&owner_, zip);
        EXPECT_TRUE(reader.UNZIPDIR("/P/DATA", target_, true));
        EXPECT_EQ(tree(target_), Names{"1P/A.DWG"});
    }
    fs::remove_all(target_);
    fs::create_directories(target_);
    {
        // Without the flag an entry without a folder goes to the target itself.
        OYZIP reader(&owner_, zip);
        EXPECT_TRUE(reader.UNZIPDIR("/P/DATA", target_));
        EXPECT_EQ(tree(target_), (Names{"1P/A.DWG", "ROOT.TXT"}));
    }
}

TEST_F(OxZipTest, TraversalEntriesAreRefusedAndNothingLandsOutside) {
    // Each would leave the target by one level, into the test's own folder.
    std::string zip = archive({
        {"../evil1.txt", "x"},
        {"P/DATA/../evil2.txt", "x"},
        {"P/DATA/../x/evil3.txt", "x"},
        {"/tmp/evil4.txt", "x"},
        {"C:/evil5.txt", "x"},
        {"P/DATA/OK.TXT", "ok"},
    });
    {
        OYZIP reader(&owner_, zip);
        EXPECT_FALSE(reader.UNZIPDIR("/P/DATA", target_));
        EXPECT_EQ(tree(target_), Names{"OK.TXT"});
    }
    fs::remove_all(target_);
    fs::create_directories(target_);
    OXUNZIP(&owner_, zip, target_);
    EXPECT_FALSE(fs::exists("/tmp/evil4.txt"));
    // No file and no folder was made outside the target.
    std::vector<std::string> all;
    for (auto& e : fs::recursive_directory_iterator(dir_))
        all.push_back(e.path().lexically_relative(dir_).generic_string());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (Names{"target", "target/OK.TXT", "test.zip"}));
}

TEST_F(OxZipTest, ZipRoundTripFlatAndWithFolders) {
    std::string a = writeFile(dir_ / "src" / "A.DBF", "aaa");
    std::string b = writeFile(dir_ / "src" / "SUB" / "B.DBF", "bbb");
    std::string flat = (dir_ / "flat.zip").string();
    EXPECT_TRUE(OXZIP(&owner_, flat, {a, b}, false, false));
    EXPECT_EQ(OXUNZIP(&owner_, flat, target_), (Names{"A.DBF", "B.DBF"}));
    EXPECT_EQ(readAll(dir_ / "target" / "B.DBF"), "bbb");

    // A whole folder tree, stored with its path without the leading "/".
    fs::path source = dir_ / "src";
    std::string treeZip = (dir_ / "tree.zip").string();
    EXPECT_TRUE(OXZIP(&owner_, treeZip, {source.string()}, true, true));
    std::string stored = source.relative_path().string();
    std::replace(stored.begin(), stored.end(), '/', '\\');
    EXPECT_EQ(OXUNZIPFILE(&owner_, treeZip, target_, ""), (Names{stored + "\\A.DBF", stored + "\\SUB\\B.DBF"}));

    fs::path mirror = dir_ / "mirror";
    OYZIP reader(&owner_, treeZip);
    EXPECT_TRUE(reader.UNZIPDIR(source.string(), mirror.string()));
    EXPECT_EQ(tree(mirror), (Names{"A.DBF", "SUB/B.DBF"}));
}

TEST_F(OxZipTest, ZipReportsTheRealOutcome) {
    std::string zip = (dir_ / "out.zip").string();
    // Nothing to add.
    EXPECT_FALSE(OXZIP(&owner_, zip, {(dir_ / "missing.txt").string()}, false, false));
    EXPECT_FALSE(OXZIP(&owner_, zip, {}, false, false));
    // No owner.
    std::string a = writeFile(dir_ / "A.TXT", "a");
    EXPECT_FALSE(OXZIP(nullptr, zip, {a}, false, false));
    // The archive cannot be written: its folder is a regular file.
    std::string blocker = writeFile(dir_ / "blocker", "x");
    EXPECT_FALSE(OXZIP(&owner_, blocker + "/out.zip", {a}, false, false));
    EXPECT_TRUE(OXZIP(&owner_, zip, {a}, false, false));
}

TEST(ZipAddOptions, MoveFreshenAndUpdateExcludeEachOther) {
    ZEBADDOPTIONS o;
    EXPECT_FALSE(o.MOVE() || o.FRESHEN() || o.UPDATE());
    o.UPDATE(true);
    o.FRESHEN(true);
    EXPECT_TRUE(o.FRESHEN());
    EXPECT_FALSE(o.UPDATE());
    EXPECT_FALSE(o.MOVE());
    o.MOVE(false);
    EXPECT_TRUE(o.FRESHEN());
    o.MOVE(true);
    EXPECT_TRUE(o.MOVE());
    EXPECT_FALSE(o.FRESHEN());
    o.MOVE(false);
    EXPECT_FALSE(o.MOVE() || o.FRESHEN() || o.UPDATE());
}

// An entry that declares more than the limits allow is refused before
// anything is written, whichever way the archive is unpacked.
TEST_F(OxZipTest, ArchiveDeclaringMoreThanTheLimitsIsRefusedBeforeAnythingIsWritten) {
    std::string bytes = makeStoredZip({{"A.TXT", "alpha"}, {"HUGE.DAT", "small"}});
    // The central entry of HUGE.DAT claims 2 GiB unpacked.
    const std::size_t central = bytes.rfind("HUGE.DAT") - 46;
    ASSERT_EQ(bytes.compare(central, 4, std::string("PK\x01\x02", 4)), 0);
    ASSERT_EQ(bytes.compare(central + 46, 8, "HUGE.DAT"), 0);
    bytes.replace(central + 24, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    const std::string zip = writeFile(dir_ / "huge.zip", bytes);
    writeAll(fs::path(target_) / "KEEP.DBF", "kept");

    RecordingOwner owner;
    bool tooLarge = false;
    EXPECT_EQ(OXUNZIP(&owner, zip, target_, &tooLarge), (Names{"A.TXT", "HUGE.DAT"}));
    EXPECT_TRUE(tooLarge);
    EXPECT_TRUE(owner.reported("huge.zip"));

    tooLarge = false;
    (void)OXUNZIPFILE(&owner, zip, target_, "HUGE.DAT", &tooLarge);
    EXPECT_TRUE(tooLarge);

    OYZIP reader(&owner, zip);
    EXPECT_FALSE(reader.UNZIPDIR("", target_));
    EXPECT_TRUE(reader.TOOLARGE());
    EXPECT_EQ(tree(target_), (Names{"KEEP.DBF"}));
    EXPECT_EQ(readAll(fs::path(target_) / "KEEP.DBF"), "kept");

    // Within the limits the same call says nothing of size.
    const std::string fine = archive({{"B.TXT", "beta"}});
    EXPECT_EQ(OXUNZIP(&owner, fine, target_, &tooLarge), (Names{"B.TXT"}));
    EXPECT_FALSE(tooLarge);
}

// The entry at which the directory stops: sizes marked as zip64 without the
// field that holds them, a header cut short; none for a sound, a missing or a
// non-archive file.
TEST_F(OxZipTest, TheEntryTheDirectoryStopsAtIsNamed) {
    const std::string sound = makeStoredZip({{"A.TXT", "aaa"}, {"DIR/B.TXT", "bbb"}});
    const auto secondHeader = sound.find("PK\x03\x04", 4);
    ASSERT_NE(secondHeader, std::string::npos);
    std::string marked = sound, cut = sound.substr(0, secondHeader + 20);
    marked.replace(secondHeader + 18, 8, std::string(8, '\xFF'));
    const struct {
        const char* name;
        std::string bytes;  // empty: no file
        const char* refused;
    } cases[] = {
        {"sound.zip", sound, ""},
        {"missing.zip", "", ""},
        {"text.zip", "no archive", ""},
        {"zip64-marked.zip", marked, "DIR\\B.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir_ / c.name).string();
        if (!c.bytes.empty()) writeFile(file, c.bytes);
        EXPECT_EQ(OXZIPREFUSEDENTRY(file), c.refused);
    }
    // A cut archive stops at an entry of its own: the one whose data runs
    // into where the directory should be.
    const std::string named = OXZIPREFUSEDENTRY(writeFile(dir_ / "cut.zip", cut));
    EXPECT_TRUE(named == "A.TXT" || named == "DIR\\B.TXT") << named;
}
