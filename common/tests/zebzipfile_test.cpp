/*
 * Checks the zip archive class by listing hand-made archives and by running real add, delete and
 * extract jobs in a temporary folder. archiveBytes puts together local headers, central directory
 * and end record, so a test can cut or change single bytes before put writes the file. ZEBZIPFILE
 * walks through that file, and its jobs report through ZEBZCALLBACK, which finds the owner by its
 * handle and calls the handlers that the owner has. A job takes its names from FILESARG and
 * empties it once the library was reached, so the tests set it again before each job. The file
 * layer is shared by the whole program and is put back after each test.
 */
#include "common/zebzipfile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/zebfilebin.h"
#include "platform/zip/zipdll.h"
#include "testsupport/testsupport.h"

namespace fsys = std::filesystem;
using tamo::Value;
using namespace tamo::common;

namespace {

// ---- a small writer of stored zip archives, so tests control every byte

uint32_t crc32Of(const std::string& data) {
    // CRC-32, lowest bit first. 0u - (c & 1u) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is mixed in without a branch. The bytes are read as unsigned so
    // that values above 0x7F are not sign-extended.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void le16(std::string& s, uint32_t v) {
    // Only the low 16 bits are kept, low byte first: 0x7D1C is written as 1C 7D.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void le32(std::string& s, uint32_t v) {
    le16(s, v & 0xFFFF);
    le16(s, v >> 16);
}

struct Entry {
    std::string name;
    std::string data;
    // Written to the local header only; the central directory gives an extra length of 0.
    std::string extra;
    uint16_t time = 0x7D1C, date = 0x3A21;
};

// The fixed part is 30 bytes long and has the two sizes at offsets 18 and 22. They are equal
// because the data is stored uncompressed. Name and extra field follow, and the caller appends the
// data.
std::string localHeader(const Entry& e) {
    std::string s;
    le32(s, 0x04034B50);
    le16(s, 10);
    le16(s, 0);
    le16(s, 0);  // stored
    le16(s, e.time);
    le16(s, e.date);
    le32(s, crc32Of(e.data));
    le32(s, static_cast<uint32_t>(e.data.size()));
    le32(s, static_cast<uint32_t>(e.data.size()));
    le16(s, static_cast<uint32_t>(e.name.size()));
    le16(s, static_cast<uint32_t>(e.extra.size()));
    return s + e.name + e.extra;
}

std::string endRecord(std::size_t count, std::size_t cdSize, std::size_t cdOffset) {
    std::string s;
    le32(s, 0x06054B50);
    le16(s, 0);
    le16(s, 0);
    // The count stands here twice, for this disk and for the whole archive. The record has 22
    // bytes, fewer than a local header.
    le16(s, static_cast<uint32_t>(count));
    le16(s, static_cast<uint32_t>(count));
    le32(s, static_cast<uint32_t>(cdSize));
    le32(s, static_cast<uint32_t>(cdOffset));
    le16(s, 0);
    return s;
}

std::string archiveBytes(const std::vector<Entry>& entries) {
    // The central directory grows in its own string, since its start and size are known only after
    // the last entry and both go into the end record.
    std::string body, cd;
    for (const auto& e : entries) {
        // Taken before the entry is appended, so it points to the entry's own local header.
        const uint32_t offset = static_cast<uint32_t>(body.size());
        body += localHeader(e) + e.data;
        le32(cd, 0x02014B50);
        le16(cd, 20);
        le16(cd, 10);
        le16(cd, 0);
        le16(cd, 0);
        le16(cd, e.time);
        le16(cd, e.date);
        le32(cd, crc32Of(e.data));
        le32(cd, static_cast<uint32_t>(e.data.size()));
        le32(cd, static_cast<uint32_t>(e.data.size()));
        le16(cd, static_cast<uint32_t>(e.name.size()));
        le16(cd, 0);
        le16(cd, 0);
        le16(cd, 0);
        le16(cd, 0);
        le32(cd, 0);
        le32(cd, offset);
        cd += e.name;
    }
    return body + cd + endRecord(entries.size(), cd.size(), body.size());
}

class Owner : public ZEBZIPOWNER,
              public ZEBZIPPROGRESSHANDLER,
              public ZEBZIPMESSAGEHANDLER,
              public ZEBZIPDIRUPDATEHANDLER {
public:
    Value ONZEBZIPPROGRESS(const std::string& action, const std::string& text, int32_t size) override {
        progress.push_back(action + ":" + text + ":" + std::to_string(size));
        return answer;
    }
    Value ONZEBZIPMESSAGE(int32_t code, const std::string& text) override {
        messages.push_back(text);
        return answer;
    }
    Value ONZEBZIPDIRUPDATE() override {
        ++dirUpdates;
        return Value();
    }
    std::vector<std::string> progress, messages;
    int dirUpdates = 0;
    // What the progress and message handlers return; tests change it to see what the callback
    // makes of it.
    Value answer = Value(true);
};

class ZebZipFile : public ::testing::Test {
protected:
    // Null brings back the normal layer, even if a test has ended early.
    void TearDown() override { setZebFileLayer(nullptr); }
    std::string put(const std::string& name, const std::string& bytes) {
        const auto p = dir_ / name;
        fsys::create_directories(p.parent_path());
        // Binary mode keeps line-end bytes in the archives as they are. The stream closes with the
        // statement, so the file is complete when the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string read(const fsys::path& p) { return tamo::testsupport::readAll(p); }
    static std::vector<std::string> names(ZEBZIPFILE& z) {
        std::vector<std::string> out;
        for (const auto& v : z.CONTENTS().CONTENTS()) out.push_back(v.objectAs<ZEBZIPDIRENTRY>()->FILENAME());
        return out;
    }
    std::vector<std::string> allFiles() const {
        std::vector<std::string> out;
        for (auto& e : fsys::recursive_directory_iterator(dir_))
            if (!e.is_directory()) out.push_back(fsys::relative(e.path(), dir_).string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Has to stand before dir_, which is initialised from it.
    tamo::testsupport::TempFolder folder_{"zebzip"};
    const fsys::path dir_ = folder_.path();
};

// Passes everything to the normal layer but misplaces one absolute seek.
class MisplacingLayer : public ZEBFILELAYER {
public:
    // Made while the normal layer is in use, which it then wraps.
    explicit MisplacingLayer(long target) : base_(&zebFileLayer()), target_(target) {}
    intptr_t open(const std::string& p, int m) override { return base().open(p, m); }
    intptr_t create(const std::string& p, int a) override { return base().create(p, a); }
    void close(intptr_t h) override { base().close(h); }
    std::size_t read(intptr_t h, void* b, std::size_t n) override { return base().read(h, b, n); }
    std::size_t write(intptr_t h, const void* b, std::size_t n) override { return base().write(h, b, n); }
    long seek(intptr_t h, long off, int origin) override {
        // Lands one byte short and returns that position, so the caller can notice it. Relative
        // seeks pass unchanged.
        if (origin == 0 && off == target_) return base().seek(h, off - 1, 0);
        return base().seek(h, off, origin);
    }
    bool commit(intptr_t h) override { return base().commit(h); }
    int lastError() const override { return base().lastError(); }

private:
    ZEBFILELAYER& base() const { return *base_; }
    ZEBFILELAYER* base_;
    long target_;
};

// Keeps a file layer installed for its own lifetime and then goes back to the normal one. It does
// not own the layer, which has to live longer.
class LayerSwap {
public:
    explicit LayerSwap(ZEBFILELAYER* l) : l_(l) { setZebFileLayer(l_); }
    ~LayerSwap() { setZebFileLayer(nullptr); }

private:
    ZEBFILELAYER* l_;
};

}  // namespace

TEST_F(ZebZipFile, ListingResultsOnFixtures) {
    const std::vector<Entry> two = {{"A.TXT", "hello", ""}, {"DIR/B.TXT", "world!", "XTRA"}};
    const std::string full = archiveBytes(two);
    // Archives without a central directory can still be listed, because the walk goes from one
    // local header to the next. That is why an end record with a count of 0 behind the data still
    // gives A.TXT and result 0.
    const std::string localOnly = localHeader(two[0]) + two[0].data;
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        std::vector<std::string> entries;
    };
    // An entry is listed before its data is skipped: BIG announces 1000 bytes, only 35 follow, and
    // it still appears with result 3. LONGNAME.TXT is cut at 34 bytes, which leaves 4 of its 12
    // name bytes, so it gives result 2 and no entry.
    const Case cases[] = {
        {"two stored entries", full, 0, {"A.TXT", "DIR/B.TXT"}},
        {"end record only", endRecord(0, 0, 0), 0, {}},
        {"ends after the data", localOnly, 3, {"A.TXT"}},
        {"end record right after the data", localOnly + endRecord(0, 0, 0), 0, {"A.TXT"}},
        {"30 bytes without signature", localOnly + std::string(30, '\0'), 1, {"A.TXT"}},
        {"garbage", "This is no zip archive, only some text of some length.", 1, {}},
        {"name runs past the end", localHeader({"LONGNAME.TXT", "x", ""}).substr(0, 34), 2, {}},
        {"size beyond the file",
         localOnly + localHeader({"BIG", std::string(1000, 'x'), ""}) + "short" + std::string(30, '\0'),
         3,
         {"A.TXT", "BIG"}},
    };
    for (const auto& c : cases) {
        Owner owner;
        const std::string file = put("f.zip", c.bytes);
        ZEBZIPFILE z(file, &owner);
        EXPECT_EQ(z.UPDATECONTENTS(), c.result) << c.name;
        EXPECT_EQ(names(z), c.entries) << c.name;
        // Only a listing with result 0 tells the owner, so a failing one leaves the count at 0.
        EXPECT_EQ(owner.dirUpdates, c.result == 0 ? 2 : 0) << c.name;  // constructor and the call
    }
}

// Local headers whose sizes stand in a zip64 extra field (0xFFFFFFFF in the
// header): taken from the field; an entry the field does not size, or one of
// 4 GB or more, stops the listing at that entry.
TEST_F(ZebZipFile, ListingTakesZip64Sizes) {
    auto zip64 = [](uint64_t uncompressed, uint64_t compressed) {
        std::string x;
        le16(x, 0x5455);  // another field first: the zip64 one is found by its id
        le16(x, 1);
        x += 'T';
        le16(x, 1);
        // Behind the first field of 5 bytes come the id, the length 16 and two 64-bit sizes, the
        // uncompressed one first and each with its low half first. That makes 25 bytes; cutting
        // them to 17 leaves the length of 16 but only one of the two sizes.
        le16(x, 16);
        le32(x, static_cast<uint32_t>(uncompressed));
        le32(x, static_cast<uint32_t>(uncompressed >> 32));
        le32(x, static_cast<uint32_t>(compressed));
        le32(x, static_cast<uint32_t>(compressed >> 32));
        return x;
    };
    // The sizes of the second local header set to 0xFFFFFFFF.
    auto marked = [](std::string bytes) {
        // The search starts at 4 to pass the signature of the first header. Offset 18 is where the
        // two 4-byte sizes stand side by side.
        const std::size_t second = bytes.find("PK\x03\x04", 4);
        bytes.replace(second + 18, 8, std::string(8, '\xFF'));
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        std::vector<std::string> entries;
        std::string stoppedAt;
    };
    const Case cases[] = {
        {"sizes in the zip64 field",
         marked(archiveBytes({{"A.TXT", "one", ""}, {"B.TXT", "second", zip64(6, 6)}, {"C.TXT", "3", ""}})),
         0,
         {"A.TXT", "B.TXT", "C.TXT"},
         ""},
        {"no zip64 field",
         marked(archiveBytes({{"A.TXT", "one", ""}, {"B.TXT", "second", "XTRA"}})),
         6,
         {"A.TXT"},
         "B.TXT"},
        {"zip64 field too short",
         marked(archiveBytes({{"A.TXT", "one", ""}, {"B.TXT", "second", zip64(6, 6).substr(0, 17)}})),
         6,
         {"A.TXT"},
         "B.TXT"},
        {"an entry of 5 GB",
         marked(archiveBytes({{"A.TXT", "one", ""}, {"BIG.BIN", "second", zip64(5ull << 30, 6)}})),
         6,
         {"A.TXT"},
         "BIG.BIN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        ZEBZIPFILE z(put("z64.zip", c.bytes), &owner);
        EXPECT_EQ(z.UPDATECONTENTS(), c.result);
        // CONTENTSREAD repeats the result of the last listing, and STOPPEDAT names the entry it
        // stopped at, or nothing after a full walk.
        EXPECT_EQ(z.CONTENTSREAD(), c.result);
        EXPECT_EQ(names(z), c.entries);
        EXPECT_EQ(z.STOPPEDAT(), c.stoppedAt);
        if (c.result == 0) {
            // GET counts from 1, so 2 is B.TXT, and 6 is the length of its data.
            auto b = z.CONTENTS().GET(2).objectAs<ZEBZIPDIRENTRY>();
            EXPECT_EQ(b->COMPRESSEDSIZE(), 6u);
            EXPECT_EQ(b->UNCOMPRESSEDSIZE(), 6u);
        }
    }
}

TEST_F(ZebZipFile, ListingResults4And5ThroughAFailingFileLayer) {
    const Entry e{"E.TXT", "data", "XTRA"};
    const std::string file = put("f.zip", archiveBytes({e}));
    // The header has 30 bytes and E.TXT has 5, so the extra field starts at 35 and ends at 39, and
    // the data ends at 43. Missing the seek to 39 gives result 4, missing the one to 43 gives 5.
    const long afterName = 30 + 5;
    ZEBZIPFILE z(file, nullptr);
    {
        MisplacingLayer layer(afterName + 4);
        // Declared after the layer, so the normal layer is back before this one is destroyed.
        LayerSwap swap(&layer);
        EXPECT_EQ(z.UPDATECONTENTS(), 4);
    }
    {
        MisplacingLayer layer(afterName + 4 + 4);
        LayerSwap swap(&layer);
        EXPECT_EQ(z.UPDATECONTENTS(), 5);
    }
    EXPECT_EQ(names(z), std::vector<std::string>{"E.TXT"});
}

TEST_F(ZebZipFile, AMissingFileKeepsTheEarlierContents) {
    ZEBZIPFILE z(put("a.zip", archiveBytes({{"A", "1", ""}})), nullptr);
    EXPECT_EQ(z.FILESCOUNT(), 1);
    // A new name alone does not read anything or drop the list; the old entries also survive the
    // failed read.
    z.FILENAME((dir_ / "none.zip").string());
    EXPECT_EQ(z.UPDATECONTENTS(), ZEBZIPFILE::kNothingRead);
    EXPECT_EQ(names(z), std::vector<std::string>{"A"});
}

TEST_F(ZebZipFile, ANameOver255BytesIsCappedButTheWalkKeepsItsPlace) {
    const std::string longName(300, 'n');
    ZEBZIPFILE z(put("l.zip", archiveBytes({{longName, "abc", ""}, {"NEXT", "z", ""}})), nullptr);
    EXPECT_EQ(z.UPDATECONTENTS(), 0);
    const auto n = names(z);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0], std::string(255, 'n'));
    EXPECT_EQ(n[1], "NEXT");
    // The length field keeps the true 300. The walk needs it, because the next header starts at 30
    // + 300 + 3 = 333.
    EXPECT_EQ(z.CONTENTS().GET(1).objectAs<ZEBZIPDIRENTRY>()->FILENAMELENGTH(), 300);
}

TEST_F(ZebZipFile, EntryFieldsDosTimeAndDate) {
    ZEBZIPFILE z(put("t.zip", archiveBytes({{"T", "abc", ""}})), nullptr);
    auto e = z.CONTENTS().GET(1).objectAs<ZEBZIPDIRENTRY>();
    ASSERT_TRUE(e);
    // Date in the upper half, time in the lower. 0x7D1C holds 15, 40 and 28, with seconds counted
    // in twos, so 15:40:56. 0x3A21 holds 29, 1 and 1, with years counted from 1980.
    EXPECT_EQ(e->DATETIME(), 0x3A217D1Cu);
    EXPECT_EQ(e->FILETIME(), "15:40:56");
    EXPECT_EQ(e->FILEDATE(), tamo::Date::fromYmd(2009, 1, 1));
    EXPECT_EQ(e->CRC32(), crc32Of("abc"));
    EXPECT_EQ(e->UNCOMPRESSEDSIZE(), 3u);
    // All bits set give 31 hours, 63 minutes and 31 x 2 = 62 seconds. Dates are tested instead,
    // and an impossible one comes back empty.
    EXPECT_EQ(ZEBPACKEDWORD2TIME(0xFFFF), "31:63:62");  // not range-tested
    EXPECT_TRUE(ZEBPACKEDWORD2DATE(0).isEmpty());
    EXPECT_TRUE(ZEBPACKEDWORD2DATE((29 << 9) | (2 << 5) | 30).isEmpty());  // 30 February
}

TEST_F(ZebZipFile, Ratio) {
    struct Case {
        uint32_t compressed, size;
        int ratio;
    };
    // The ratio is the percentage saved. 34 of 100 has to give 65, so a plain 100 - 34 would break
    // this case. A size of 0 counts as 100, and data that grew gives a negative value.
    const Case cases[] = {{30, 100, 70}, {34, 100, 65}, {100, 100, 0}, {0, 0, 100}, {150, 100, -50}};
    for (const auto& c : cases) {
        ZEBZIPHEADER h;
        h.compressedSize = c.compressed;
        h.uncompressedSize = c.size;
        EXPECT_EQ(ZEBZIPDIRENTRY(h).RATIO(), c.ratio) << c.compressed << "/" << c.size;
    }
}

TEST_F(ZebZipFile, PropertiesAndOptions) {
    ZEBZIPFILE z;
    EXPECT_EQ(z.COMPRESSIONLEVEL(), 9);
    // Numbers are brought into the range 0 to 9. A value of the wrong type leaves the setting as
    // it was, so the text "5" still answers 0.
    EXPECT_EQ(z.COMPRESSIONLEVEL(12), 9);
    EXPECT_EQ(z.COMPRESSIONLEVEL(-3), 0);
    EXPECT_EQ(z.COMPRESSIONLEVEL(Value("5")), 0);
    EXPECT_FALSE(z.TRACE(Value("yes")));
    EXPECT_EQ(z.EXTRACTDIR(Value(3)), "");
    EXPECT_EQ(z.OWNER(nullptr), nullptr);

    // UPDATE and FRESHEN exclude each other: setting one clears the other, while clearing one that
    // is not set changes nothing. For adding, MOVE belongs to the same group.
    ZEBEXTRACTOPTIONS x;
    x.UPDATE(true);
    x.FRESHEN(true);
    EXPECT_TRUE(x.FRESHEN());
    EXPECT_FALSE(x.UPDATE());
    x.UPDATE(false);
    EXPECT_TRUE(x.FRESHEN());
    ZEBADDOPTIONS a;
    a.UPDATE(true);
    a.FRESHEN(true);
    EXPECT_TRUE(a.FRESHEN() && !a.UPDATE() && !a.MOVE());
    a.MOVE(false);
    EXPECT_TRUE(a.FRESHEN());
    a.MOVE(true);
    EXPECT_TRUE(a.MOVE() && !a.FRESHEN() && !a.UPDATE());
}

TEST_F(ZebZipFile, RecordsCarryTheOptions) {
    Owner owner;
    // No archive is needed, since this test only fills the parameter records and starts no job.
    ZEBZIPFILE z(std::string(), &owner);
    z.TRACE(true);
    z.COMPRESSIONLEVEL(4);
    auto zp = std::make_unique<tamo::zip::ZipParams>();
    z.SETZIPPARAMS(*zp);
    EXPECT_EQ(zp->Handle, owner.HANDLE());
    EXPECT_EQ(zp->Trace, 1u);
    EXPECT_EQ(zp->Verbose, 1u);
    EXPECT_EQ(zp->Level, 4u);
    EXPECT_EQ(zp->DeleteEntries, 0u);
    EXPECT_EQ(zp->AddJob, 1u);
    // The record holds the opposite of DIRNAMES, which is off by default.
    EXPECT_EQ(zp->DropDirNames, 1u);
    EXPECT_EQ(zp->One44, 1u);
    EXPECT_EQ(zp->One56, 1u);
    EXPECT_EQ(zp->Seven, 7u);
    z.ADDOPTIONS.DIRNAMES = true;
    z.ADDOPTIONS.SYSTEM = true;
    z.ADDOPTIONS.UPDATE(true);
    z.SETZIPPARAMS(*zp);
    EXPECT_EQ(zp->DropDirNames, 0u);
    EXPECT_EQ(zp->System, 1u);
    EXPECT_EQ(zp->Update, 1u);
    // The record still holds the add job's values, so the delete job has to overwrite them. It
    // leaves DropDirNames at 0 whatever DIRNAMES says.
    z.fillDeleteRecord(*zp);
    EXPECT_EQ(zp->DeleteEntries, 1u);
    EXPECT_EQ(zp->AddJob, 0u);
    EXPECT_EQ(zp->DropDirNames, 0u);
    z.ADDOPTIONS.DIRNAMES = false;
    z.fillDeleteRecord(*zp);
    EXPECT_EQ(zp->DropDirNames, 0u);

    auto up = std::make_unique<tamo::zip::UnzipParams>();
    z.EXTRACTOPTIONS.DIRNAMES = true;
    z.EXTRACTOPTIONS.FRESHEN(true);
    z.SETUNZIPPARAMS(*up);
    EXPECT_EQ(up->Verbose, 1u);
    EXPECT_EQ(up->Trace, 1u);
    EXPECT_EQ(up->DirNames, 1u);
    EXPECT_EQ(up->Freshen, 1u);
    EXPECT_EQ(up->Overwrite, 0u);
    EXPECT_EQ(up->One40, 1u);
    EXPECT_EQ(up->Seven, 7u);
}

TEST_F(ZebZipFile, RefusedJobsChangeNothing) {
    Owner owner;
    ZEBZIPFILE z((dir_ / "new.zip").string(), &owner);
    EXPECT_FALSE(z.ADD());  // empty files argument
    z.FILESARG(ZEBARRAY::fromTexts({"a.txt"}));
    EXPECT_FALSE(z.DELETE());  // archive missing
    EXPECT_FALSE(z.EXTRACT());
    // A refused job keeps its arguments, unlike one that reached the library.
    EXPECT_EQ(z.FILESARG().LEN(), 1);
    ZEBZIPFILE noOwner((dir_ / "new.zip").string());
    // The file exists, so the missing owner is what makes ADD refuse.
    noOwner.FILESARG(ZEBARRAY::fromTexts({put("a.txt", "A")}));
    EXPECT_FALSE(noOwner.ADD());
    EXPECT_EQ(noOwner.FILESARG().LEN(), 1);
    z.FILESARG(ZEBARRAY::fromTexts({dir_.string() + "/" + std::string(260, 'x')}));
    EXPECT_FALSE(z.ADD());  // would not fit the 256-byte name buffer
    EXPECT_FALSE(fsys::exists(dir_ / "new.zip"));
}

TEST_F(ZebZipFile, AddDeleteAndExtractRoundTrip) {
    Owner owner;
    const std::string a = put("src/a.txt", "alpha"), b = put("src/sub/b.dbf", "beta"), c = put("src/c.txt", "gamma");
    const std::string archive = (dir_ / "pack.zip").string();
    ZEBZIPFILE z(archive, &owner);
    EXPECT_EQ(z.FILESCOUNT(), 0);
    z.FILESARG(ZEBARRAY::fromTexts({a, b, c}));
    ASSERT_TRUE(z.ADD());
    EXPECT_EQ(z.FILESOPERATED(), 3u);
    EXPECT_EQ(z.FILESARG().LEN(), 0);
    EXPECT_FALSE(z.PROCESSING());
    // The entries keep the order of the arguments and lose their folders, as DIRNAMES is off.
    EXPECT_EQ(names(z), (std::vector<std::string>{"a.txt", "b.dbf", "c.txt"}));
    // The size is that of the file: "alpha" has 5 bytes. The last report carries neither name nor
    // size.
    EXPECT_EQ(owner.progress.front(), "NEW:a.txt:5");
    EXPECT_EQ(owner.progress.back(), "END::0");

    // Names to delete match in any letter case.
    z.FILESARG(ZEBARRAY::fromTexts({"B.DBF"}));
    ASSERT_TRUE(z.DELETE());
    EXPECT_EQ(names(z), (std::vector<std::string>{"a.txt", "c.txt"}));

    // with folder names and recursion
    z.ADDOPTIONS.DIRNAMES = true;
    z.ADDOPTIONS.RECURSEDIRS = true;
    z.FILESARG(ZEBARRAY::fromTexts({(dir_ / "src" / "sub").string()}));
    ASSERT_TRUE(z.ADD());
    // The stored name is the full path without its root, and the new entry goes to the end.
    const std::string deep = (dir_ / "src" / "sub" / "b.dbf").relative_path().string();
    EXPECT_EQ(names(z).back(), deep);

    const fsys::path out = dir_ / "out";
    fsys::create_directories(out);
    z.EXTRACTDIR(Value(out.string()));
    z.FILESARG(ZEBARRAY::fromTexts({"*.*"}));
    // Remembered because a job must leave the current folder of the program unchanged.
    const auto cwd = fsys::current_path();
    ASSERT_TRUE(z.EXTRACT());
    EXPECT_EQ(fsys::current_path(), cwd);
    EXPECT_EQ(z.FILESOPERATED(), 3u);
    EXPECT_EQ(read(out / "a.txt"), "alpha");
    EXPECT_EQ(read(out / "c.txt"), "gamma");
    EXPECT_EQ(read(out / "b.dbf"), "beta");  // folders dropped by default

    // nothing new to take: an update job is no failure, a plain extract is
    z.EXTRACTOPTIONS.UPDATE(true);
    z.FILESARG(ZEBARRAY::fromTexts({"a.txt"}));
    EXPECT_TRUE(z.EXTRACT());
    EXPECT_EQ(z.FILESOPERATED(), 0u);
    z.EXTRACTOPTIONS.UPDATE(false);
    z.FILESARG(ZEBARRAY::fromTexts({"a.txt"}));
    EXPECT_FALSE(z.EXTRACT());  // exists, no overwrite
    z.FILESARG(ZEBARRAY::fromTexts({"nothing.here"}));
    EXPECT_FALSE(z.EXTRACT());

    EXPECT_TRUE(z.COPY((dir_ / "copy.zip").string()));
    EXPECT_EQ(read(dir_ / "copy.zip"), read(archive));
    EXPECT_EQ(z.FILENAME(), archive);
    // a.txt is a file and cannot serve as a folder, so the copy has to fail.
    EXPECT_FALSE(z.COPY((dir_ / "src" / "a.txt" / "no.zip").string()));
}

TEST_F(ZebZipFile, AddAnswersFalseWhenNothingWasPutOrTheLibraryFails) {
    Owner owner;
    ZEBZIPFILE z((dir_ / "p.zip").string(), &owner);
    z.FILESARG(ZEBARRAY::fromTexts({(dir_ / "missing.txt").string()}));
    EXPECT_FALSE(z.ADD());
    EXPECT_EQ(z.FILESARG().LEN(), 0);  // the job reached the library
    EXPECT_FALSE(owner.messages.empty());
    // The library's line ends are removed before the message reaches the owner.
    EXPECT_EQ(owner.messages.back().find_first_of("\r\n"), std::string::npos);

    put("plain", "x");
    ZEBZIPFILE blocked((dir_ / "plain" / "p.zip").string(), &owner);
    blocked.FILESARG(ZEBARRAY::fromTexts({put("a.txt", "A")}));
    EXPECT_FALSE(blocked.ADD());

    // b.txt is not in the archive, so there is nothing to freshen. That counts as success with 0
    // files, as for the update extract above.
    z.ADDOPTIONS.FRESHEN(true);  // freshen with nothing to do
    z.FILESARG(ZEBARRAY::fromTexts({put("b.txt", "B")}));
    EXPECT_TRUE(z.ADD());
    EXPECT_EQ(z.FILESOPERATED(), 0u);
}

TEST_F(ZebZipFile, TraversalEntriesAreRefusedAndNothingIsWrittenOutside) {
    Owner owner;
    const std::string archive = put("in/evil.zip", archiveBytes({{"ok.txt", "fine", ""},
                                                                 {"../x", "escaped", ""},
                                                                 {"..\\y", "escaped", ""},
                                                                 {(dir_ / "abs.txt").string(), "escaped", ""},
                                                                 {"C:\\drive.txt", "escaped", ""}}));
    const fsys::path target = dir_ / "in" / "target";
    fsys::create_directories(target);
    ZEBZIPFILE z(archive, &owner);
    EXPECT_EQ(z.FILESCOUNT(), 5);
    // Runs with and without folder names, because dropping the folder of "../x" would leave a
    // plain "x"; the entry is refused in both cases. OVERWRITE is needed for the second round,
    // which finds ok.txt already there.
    for (bool dirs : {true, false}) {
        z.EXTRACTOPTIONS.DIRNAMES = dirs;
        z.EXTRACTOPTIONS.OVERWRITE = true;
        z.EXTRACTDIR(Value(target.string()));
        z.FILESARG(ZEBARRAY::fromTexts({"*"}));
        EXPECT_TRUE(z.EXTRACT());
        EXPECT_EQ(z.FILESOPERATED(), 1u);
    }
    // Compares the whole temporary folder, so a file written next to the target would show.
    // only.zip is made after this check and is therefore not in the list.
    EXPECT_EQ(allFiles(), (std::vector<std::string>{"in/evil.zip", "in/target/ok.txt"}));

    // Here no entry is left to extract, and the job answers false instead of true.
    ZEBZIPFILE only(put("only.zip", archiveBytes({{"../x", "escaped", ""}})), &owner);
    only.EXTRACTDIR(Value(target.string()));
    only.FILESARG(ZEBARRAY::fromTexts({"../x"}));
    EXPECT_FALSE(only.EXTRACT());
    EXPECT_FALSE(fsys::exists(dir_ / "in" / "x"));
}

// Each progress report answers what the window's handler answered.
TEST_F(ZebZipFile, ProgressCallsAnswerTheHandlersAnswer) {
    Owner owner;
    auto rec = std::make_unique<tamo::zip::CallbackRecord>();
    rec->Handle = owner.HANDLE();
    struct Case {
        std::uint32_t action;
        const char* seen;
    };
    for (const Case& c : {Case{tamo::zip::kNewFile, "NEW::0"}, Case{tamo::zip::kProgress, "UPDATE::0"},
                          Case{tamo::zip::kEnd, "END::0"}}) {
        for (const bool answer : {true, false}) {
            SCOPED_TRACE(std::string(c.seen) + (answer ? " TRUE" : " FALSE"));
            // Text and FileSize stay as make_unique left them, which gives the empty name and the
            // 0 in the expected reports.
            rec->Action = c.action;
            owner.answer = Value(answer);
            EXPECT_EQ(ZEBZCALLBACK(*rec), answer ? 1u : 0u);
            EXPECT_EQ(owner.progress.back(), c.seen);
        }
    }
}

TEST_F(ZebZipFile, CallbackRoutesByHandle) {
    Owner owner;
    auto rec = std::make_unique<tamo::zip::CallbackRecord>();
    rec->Handle = owner.HANDLE();
    rec->Action = tamo::zip::kMessage;
    rec->MessageCode = -3;
    std::strcpy(rec->Text, "Fehler\r\n");
    EXPECT_EQ(ZEBZCALLBACK(*rec), 1u);
    // At most two line-end characters are taken off the end, so of three one remains: "drei\n\r\n"
    // becomes "drei\n".
    std::strcpy(rec->Text, "drei\n\r\n");
    ZEBZCALLBACK(*rec);
    EXPECT_EQ(owner.messages, (std::vector<std::string>{"Fehler", "drei\n"}));

    rec->Action = tamo::zip::kNewFile;
    rec->FileSize = 12;
    std::strcpy(rec->Text, "a.txt");
    owner.answer = Value(1);  // not a logical: counts as false
    EXPECT_EQ(ZEBZCALLBACK(*rec), 0u);
    EXPECT_EQ(owner.progress.back(), "NEW:a.txt:12");
    // An unknown action, a handle of 0 and an owner without a matching handler all answer 0.
    rec->Action = 9;
    EXPECT_EQ(ZEBZCALLBACK(*rec), 0u);
    rec->Handle = 0;
    rec->Action = tamo::zip::kEnd;
    EXPECT_EQ(ZEBZCALLBACK(*rec), 0u);

    ZEBZIPOWNER plain;  // a window without the methods
    rec->Handle = plain.HANDLE();
    EXPECT_EQ(ZEBZCALLBACK(*rec), 0u);

    EXPECT_EQ(ZEBSTRIPJUNKFROMSTRING(""), "");
    EXPECT_EQ(ZEBSTRIPJUNKFROMSTRING("a\n\n\n"), "a\n");
}

namespace {
// Handles progress and directory updates but not messages, so the control meets both a present and
// an absent handler. The pointers it collects are only compared.
struct HoldingWindow : ZEBZIPCTRLPROGRESSHANDLER, ZEBZIPCTRLDIRUPDATEHANDLER {
    Value ONZEBZIPPROGRESS(ZEBZIPFILECTRL& c, const std::string& action, const std::string&, int32_t) override {
        seen.push_back(&c);
        actions.push_back(action);
        return Value(true);
    }
    Value ONZEBZIPDIRUPDATE(ZEBZIPFILECTRL& c) override {
        seen.push_back(&c);
        return Value();
    }
    std::vector<ZEBZIPFILECTRL*> seen;
    std::vector<std::string> actions;
};
}  // namespace

TEST_F(ZebZipFile, ControlRelaysToItsWindowWithItselfFirst) {
    HoldingWindow window;
    ZEBZIPFILECTRL ctrl(&window);
    EXPECT_FALSE(ctrl.ISVISIBLE());
    // The control is itself the owner of its zip file, takes the notifications and passes them on
    // to the window.
    EXPECT_EQ(ctrl.ZIPFILE().OWNER(), &ctrl);
    EXPECT_EQ(ctrl.ZIPFILE().FILESCOUNT(), 0);
    ctrl.ZIPFILE().FILENAME((dir_ / "c.zip").string());
    ctrl.ZIPFILE().FILESARG(ZEBARRAY::fromTexts({put("a.txt", "A")}));
    EXPECT_TRUE(ctrl.ZIPFILE().ADD());
    ASSERT_FALSE(window.seen.empty());
    EXPECT_TRUE(std::all_of(window.seen.begin(), window.seen.end(), [&](auto* c) { return c == &ctrl; }));
    EXPECT_EQ(window.actions.front(), "NEW");
    // a message has no handler in this window: the callback answers 0
    auto rec = std::make_unique<tamo::zip::CallbackRecord>();
    // The handle is that of the control, not of the window.
    rec->Handle = ctrl.HANDLE();
    rec->Action = tamo::zip::kMessage;
    EXPECT_EQ(ZEBZCALLBACK(*rec), 0u);
}

namespace {
// Starts another job on the same archive from inside a notification.
struct Meddler : ZEBZIPOWNER, ZEBZIPPROGRESSHANDLER {
    ZEBZIPFILE* zip = nullptr;
    std::vector<bool> nested;
    std::vector<bool> processing;
    Value ONZEBZIPPROGRESS(const std::string&, const std::string&, int32_t) override {
        processing.push_back(zip->PROCESSING());
        // Gives the inner job an argument, so an empty list cannot be the reason for its refusal.
        zip->FILESARG(ZEBARRAY::fromTexts({"x"}));
        nested.push_back(zip->ADD());
        return Value(true);
    }
};
}  // namespace

TEST_F(ZebZipFile, AJobStartedFromANotificationIsRefused) {
    Meddler m;
    ZEBZIPFILE z((dir_ / "m.zip").string(), &m);
    // Can be set only now, as the zip file needs the owner's address first, but must be set before
    // ADD, whose reports use it.
    m.zip = &z;
    z.FILESARG(ZEBARRAY::fromTexts({put("a.txt", "A")}));
    EXPECT_TRUE(z.ADD());
    ASSERT_FALSE(m.nested.empty());
    EXPECT_TRUE(std::none_of(m.nested.begin(), m.nested.end(), [](bool b) { return b; }));
    EXPECT_TRUE(std::all_of(m.processing.begin(), m.processing.end(), [](bool b) { return b; }));
    EXPECT_FALSE(z.PROCESSING());
    // Only the outer job's a.txt is in the archive.
    EXPECT_EQ(z.FILESCOUNT(), 1);
}
