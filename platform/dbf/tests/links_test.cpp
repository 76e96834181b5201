// Writers never write through a symbolic link into a file elsewhere: the
// table engine's write opens and the file layer's whole-file write refuse a
// link that leads out of its folder or that another user made (one planted
// in a shared exchange folder), naming it; the file it leads to stays as it
// was. Reading through a link, and a link of one's own within the folder, work.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/dbf/tests/test_util.h"
#include "platform/fs/fs.h"

namespace tamo::dbf::testing {
namespace {

namespace sfs = std::filesystem;

const Structure kLinkRows = {{"KEY", 'C', 12, 0}, {"TEXT", 'M', 10, 0}};

void makeLinkRows(const std::string& file) {
    Table t;
    ASSERT_TRUE(t.create(file, kLinkRows)) << t.lastError();
    ASSERT_TRUE(t.createIndex(sfs::path(file).replace_extension(".NTX").string(), "KEY"));
    ASSERT_TRUE(t.appendBlank() && t.putString(1, "OUTSIDE") && t.putMemo(2, "outside text") && t.commit());
}

TEST(WriteThroughLinks, LinksOutOfTheFolderOrOfAnotherUserAreRefused) {
    TempDir project, outside;
    makeLinkRows(outside / "REAL.DBF");
    const std::string before[] = {readFile(outside / "REAL.DBF"), readFile(outside / "REAL.DBT"),
                                  readFile(outside / "REAL.NTX")};
    struct Case {
        const char* name;
        const char* link;                           // the name in the project that is a link
        const char* to;                             // the outside file it leads to
        std::function<bool(const TempDir&)> write;  // true when the writer reports success
    };
    auto openRw = [](const TempDir& p, Share s) {
        Table t;
        return t.open(p / "T.DBF", s) && t.appendBlank() && t.putString(1, "X") && t.commit();
    };
    const Case cases[] = {
        {"open exclusive", "T.DBF", "REAL.DBF", [&](const TempDir& p) { return openRw(p, Share::Exclusive); }},
        {"open shared", "T.DBF", "REAL.DBF", [&](const TempDir& p) { return openRw(p, Share::Shared); }},
        {"create over it", "T.DBF", "REAL.DBF",
         [](const TempDir& p) {
             Table t;
             return t.create(p / "T.DBF", kLinkRows);
         }},
        {"the memo file a link", "T.DBT", "REAL.DBT",
         [&](const TempDir& p) {
             sfs::copy_file(outside / "REAL.DBF", p / "T.DBF");
             return openRw(p, Share::Exclusive);
         }},
        {"create a table whose memo file is a link", "T.DBT", "REAL.DBT",
         [](const TempDir& p) {
             Table t;
             return t.create(p / "T.DBF", kLinkRows);
         }},
        {"open the index", "T.NTX", "REAL.NTX",
         [&](const TempDir& p) {
             sfs::copy_file(outside / "REAL.DBF", p / "T.DBF");
             sfs::copy_file(outside / "REAL.DBT", p / "T.DBT");
             Table t;
             return t.open(p / "T.DBF", Share::Shared) && t.openIndex(p / "T.NTX") && t.appendBlank() &&
                    t.putString(1, "X") && t.commit();
         }},
        {"create the index", "T.NTX", "REAL.NTX",
         [&](const TempDir& p) {
             sfs::copy_file(outside / "REAL.DBF", p / "T.DBF");
             sfs::copy_file(outside / "REAL.DBT", p / "T.DBT");
             Table t;
             return t.open(p / "T.DBF", Share::Exclusive) && t.createIndex(p / "T.NTX", "KEY");
         }},
        {"whole-file write", "T.DBF", "REAL.DBF",
         [](const TempDir& p) { return tamo::fs::writeFileAtomic(p / "T.DBF", "new contents"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir p;
        sfs::create_symlink(outside / c.to, p / c.link);
        EXPECT_FALSE(c.write(p));
        EXPECT_TRUE(sfs::is_symlink(p / c.link));
        EXPECT_EQ(readFile(outside / "REAL.DBF"), before[0]);
        EXPECT_EQ(readFile(outside / "REAL.DBT"), before[1]);
        EXPECT_EQ(readFile(outside / "REAL.NTX"), before[2]);
    }
    // The refusal names the link, with the cause the program words.
    TempDir p;
    sfs::create_symlink(outside / "REAL.DBF", p / "T.DBF");
    sfs::create_symlink(outside / "REAL.DBT", p / "T.DBT");
    Table t;
    EXPECT_FALSE(t.open(p / "T.DBF", Share::Shared));
    EXPECT_EQ(t.cause(), Cause::LinkRefused);
    EXPECT_NE(t.lastError().find(p / "T.DBF"), std::string::npos) << t.lastError();
    // Reading through it is no write.
    ASSERT_TRUE(t.open(p / "T.DBF", Share::Shared, std::nullopt, true)) << t.lastError();
    EXPECT_EQ(t.getString(1, true), "OUTSIDE");
}

// A link of one's own to a file in the same folder (or below it) is written
// through; the same link made by another user, as one planted in an
// exchange folder that others can write, is not.
TEST(WriteThroughLinks, OwnLinksWithinTheFolderAreWrittenThrough) {
    TempDir p;
    sfs::create_directory(p / "keep");
    makeLinkRows(p / "keep/REAL.DBF");
    sfs::create_symlink(p / "keep/REAL.DBF", p / "T.DBF");
    sfs::create_symlink(p / "keep/REAL.DBT", p / "T.DBT");
    {
        Table t;
        ASSERT_TRUE(t.open(p / "T.DBF", Share::Exclusive)) << t.lastError();
        ASSERT_TRUE(t.appendBlank() && t.putString(1, "THROUGH") && t.putMemo(2, "memo") && t.commit());
    }
    EXPECT_TRUE(sfs::is_symlink(p / "T.DBF"));
    {
        Table t;
        ASSERT_TRUE(t.open(p / "keep/REAL.DBF", Share::Exclusive));
        EXPECT_EQ(t.lastRec(), 2u);
    }
    EXPECT_TRUE(tamo::fs::writeFileAtomic(p / "NOTE.TXT", "x"));
    sfs::create_symlink(p / "NOTE.TXT", p / "LINK.TXT");
    EXPECT_TRUE(tamo::fs::writeFileAtomic(p / "LINK.TXT", "through"));
    EXPECT_EQ(readFile(p / "NOTE.TXT"), "through");
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
    // Another user's links in a shared folder.
    for (const char* link : {"T.DBF", "LINK.TXT"}) ASSERT_EQ(::lchown((p / link).c_str(), 65534, 65534), 0);
    const std::string before = readFile(p / "keep/REAL.DBF");
    Table t;
    EXPECT_FALSE(t.create(p / "T.DBF", kLinkRows));
    EXPECT_EQ(t.cause(), Cause::LinkRefused);
    EXPECT_FALSE(t.open(p / "T.DBF", Share::Shared));
    EXPECT_FALSE(tamo::fs::writeFileAtomic(p / "LINK.TXT", "planted"));
    EXPECT_EQ(readFile(p / "NOTE.TXT"), "through");
    EXPECT_EQ(readFile(p / "keep/REAL.DBF"), before);
}

// PACK's work file beside the table is made new: a link planted under its
// name is not followed.
TEST(WriteThroughLinks, PackDoesNotFollowALinkUnderItsWorkFile) {
    TempDir p, outside;
    makeLinkRows(p / "T.DBF");
    { std::ofstream(outside / "VICTIM", std::ios::binary) << "victim"; }
    sfs::create_symlink(outside / "VICTIM", p / "T.DBF.pack-tmp");
    Table t;
    ASSERT_TRUE(t.open(p / "T.DBF", Share::Exclusive));
    ASSERT_TRUE(t.goTo(1) && t.deleteRecord());
    ASSERT_TRUE(t.pack()) << t.lastError();
    EXPECT_EQ(readFile(outside / "VICTIM"), "victim");
    EXPECT_EQ(t.lastRec(), 0u);
}

}  // namespace
}  // namespace tamo::dbf::testing

namespace tamo::dbf::testing {
namespace {

// A table made in a shared folder (sticky, as /tmp): a file another user
// put there under the table's name is neither followed nor filled.
TEST(WriteThroughLinks, ATableMadeInASharedFolderFillsNoOtherUsersFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    TempDir shared;
    ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
    { std::ofstream(shared / "T.DBF", std::ios::binary) << "planted"; }
    ASSERT_EQ(::chown((shared / "T.DBF").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod((shared / "T.DBF").c_str(), 0666), 0);
    Table t;
    EXPECT_FALSE(t.create(shared / "T.DBF", kLinkRows));
    EXPECT_EQ(t.cause(), Cause::NoPermission) << t.lastError();
    EXPECT_EQ(readFile(shared / "T.DBF"), "planted");
    // Its own file there it makes anew.
    ASSERT_EQ(::chown((shared / "T.DBF").c_str(), 0, 0), 0);
    EXPECT_TRUE(t.create(shared / "T.DBF", kLinkRows)) << t.lastError();
}

}  // namespace
}  // namespace tamo::dbf::testing
