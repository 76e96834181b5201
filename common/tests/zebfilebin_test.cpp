/*
 * Exercises binary file access through an object that keeps a handle and the code of its last
 * operation. Most tests create a small file in a temporary folder, run a few calls and compare the
 * results, the position and the error code. The actual disk work goes through a replaceable layer,
 * and two substitute layers use this to force a failing commit and to record which handles are
 * closed or written. A substitute has to be taken out again before its test ends, as it is a local
 * object.
 */
#include "common/zebfilebin.h"
#include "testsupport/testsupport.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace fsys = std::filesystem;
using namespace tamo::common;

namespace {
class ZebFileBin : public ::testing::Test {
protected:
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned.
    std::string file(const std::string& name, const std::string& bytes) {
        const auto p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string read(const std::string& p) { return tamo::testsupport::readAll(p); }
    tamo::testsupport::TempFolder folder_{"filebin"};
    const fsys::path dir_ = folder_.path();
};
}  // namespace

TEST_F(ZebFileBin, LittleEndianReads) {
    struct Case {
        std::string bytes;
        std::function<long long(ZEBFILEBIN&)> read;
        long long want;
    };
    // The lowest byte comes first. 01 80 is 0x8001 = 32769, which as a signed 16-bit number is
    // 32769 - 65536 = -32767. Equal bytes are read both signed and unsigned: FF FF is -1 as a
    // SHORT and 65535 as a WORD. The results are held in a long long because 4294967295 does not
    // fit a signed 32-bit type.
    const Case cases[] = {
        {"\xFF\xFF", [](ZEBFILEBIN& f) { return f.READSHORT(); }, -1},
        {"\xFF\xFF", [](ZEBFILEBIN& f) { return f.READWORD(); }, 65535},
        {"\xFF\xFF\xFF\xFF", [](ZEBFILEBIN& f) { return f.READLONG(); }, -1},
        {"\xFF\xFF\xFF\xFF", [](ZEBFILEBIN& f) { return f.READDWORD(); }, 4294967295LL},
        {"\x50\x4B\x03\x04", [](ZEBFILEBIN& f) { return f.READLONG(); }, 67324752},
        {"\x01\x80", [](ZEBFILEBIN& f) { return f.READSHORT(); }, -32767},
        {"\xC8", [](ZEBFILEBIN& f) { return f.READBYTE(); }, 200},
    };
    for (const auto& c : cases) {
        ZEBFILEBIN f(file("n.bin", c.bytes));
        ASSERT_NE(f.OPEN(), 0);
        EXPECT_EQ(c.read(f), c.want);
        EXPECT_EQ(f.ERRORCODE(), 0);
    }
}

TEST_F(ZebFileBin, EveryOperationWithoutAnOpenFileGivesCode6) {
    // The file exists but is never opened, so the failures below come from the missing handle and
    // not from a missing file.
    ZEBFILEBIN f(file("x.bin", "abc"));
    std::string buf(3, ' ');
    const std::vector<std::function<void()>> ops = {
        [&] { EXPECT_EQ(f.READ(buf), 0u); },
        [&] { EXPECT_EQ(f.READBUFFER(buf.data(), 3), 0u); },
        [&] { EXPECT_EQ(f.READSTR(2), ""); },
        [&] { EXPECT_EQ(f.READLINE(), ""); },
        [&] { f.READLONG(); },
        [&] { EXPECT_EQ(f.WRITE("abc"), 0u); },
        [&] { EXPECT_EQ(f.WRITELINE("abc"), 0u); },
        [&] { EXPECT_EQ(f.SEEK(1), 0); },
        [&] { EXPECT_EQ(f.GOBOTTOM(), 0); },
        [&] { EXPECT_EQ(f.TELL(), 0); },
        [&] { EXPECT_TRUE(f.EOF_()); },
        [&] { EXPECT_EQ(f.COMMIT(), 6); },
        [&] { f.REWIND(); },
        [&] { f.DESTROY(); },
    };
    // The index in the message is the place in the list above, counted from 0; operation 4, for
    // example, is READLONG.
    for (std::size_t i = 0; i < ops.size(); ++i) {
        f.UPDATEERROR();
        ops[i]();
        EXPECT_EQ(f.ERRORCODE(), 6) << "operation " << i;
        EXPECT_TRUE(f.ERROR());
        EXPECT_EQ(f.ERRSTRING(), "Das Handle ist ungültig.");
    }
}

TEST_F(ZebFileBin, SizeKeepsThePosition) {
    ZEBFILEBIN empty(file("e.bin", ""));
    empty.OPEN();
    EXPECT_EQ(empty.SIZE(), 0);
    ZEBFILEBIN f(file("s.bin", "0123456789"));
    f.OPEN();
    EXPECT_EQ(f.GOTO(4), 4);
    // SIZE must not disturb the position: after GOTO(4) it answers 10, and the next read still
    // starts at the fifth byte and gives "45".
    EXPECT_EQ(f.SIZE(), 10);
    EXPECT_EQ(f.POSITION(), 4);
    EXPECT_EQ(f.READSTR(2), "45");
    EXPECT_FALSE(f.EOF_());
    f.GOBOTTOM();
    // Standing at the end is enough for EOF_, no read has to fail first. A read tried there gives
    // an empty text and an error code of its own.
    EXPECT_TRUE(f.EOF_());
    EXPECT_EQ(f.READSTR(4), "");
    EXPECT_EQ(f.ERRORCODE(), kFileErrEof);
    EXPECT_EQ(f.ERRSTRING(), "EOF was already reached when a read was tried");
    // Back to the start is no error, whatever the last failed call left behind.
    errno = ENOENT;
    // The answer 0 is a valid position here, while a failed seek also answers 0. ERRORCODE is what
    // tells the two apart.
    EXPECT_EQ(f.GOTOP(), 0);
    EXPECT_EQ(f.ERRORCODE(), 0);
}

TEST_F(ZebFileBin, WritesLinesAndReadsThemBack) {
    const std::string p = (dir_ / "w.txt").string();
    ZEBFILEBIN f(p);
    ASSERT_NE(f.CREATE(), 0);
    EXPECT_EQ(f.WRITE("abc"), 3u);
    // The limit counts characters of the text: two of "defgh" plus CR LF make 4 bytes. WRITE adds
    // no line end, so "abc" and "de" form one line.
    EXPECT_EQ(f.WRITELINE("defgh", 2), 4u);
    EXPECT_EQ(f.WRITELINE("last"), 6u);
    EXPECT_EQ(f.CLOSE(), 0);
    EXPECT_EQ(read(p), "abcde\r\nlast\r\n");
    f.OPEN();
    EXPECT_EQ(f.READLINE(), "abcde");
    // Five characters plus CR LF: the line end is consumed although it is not returned.
    EXPECT_EQ(f.POSITION(), 7);
    // A limit can stop a read in the middle of a line. The rest is not lost; the next call returns
    // "st".
    EXPECT_EQ(f.READLINE(2), "la");
    EXPECT_EQ(f.READLINE(), "st");
    std::string buf(4, '.');
    f.GOTOP();
    // Two bytes are asked for, so the tail of the larger buffer must stay untouched.
    EXPECT_EQ(f.READ(buf, 2), 2u);
    EXPECT_EQ(buf, "ab..");
}

TEST_F(ZebFileBin, CloseTwiceAndReopen) {
    ZEBFILEBIN f(file("c.bin", "xy"));
    f.OPEN();
    // Moves the position to 1, so that the read after reopening can show that it begins at the
    // start again.
    f.READSTR(1);
    f.OPEN();  // closes the first handle, starts again at 0
    EXPECT_EQ(f.READSTR(1), "x");
    EXPECT_EQ(f.CLOSE(), 0);
    EXPECT_EQ(f.FILEHANDLE(), 0);
    EXPECT_EQ(f.CLOSE(), 0);  // the layer's last code, not 6
}

TEST_F(ZebFileBin, MissingFileAndUnwritablePath) {
    ZEBFILEBIN missing((dir_ / "none.bin").string());
    // OPEN and CREATE answer 0 on failure, which is why 0 also means that no handle is held.
    EXPECT_EQ(missing.OPEN(), 0);
    EXPECT_EQ(missing.ERRORCODE(), 2);
    file("plain", "x");
    ZEBFILEBIN blocked((dir_ / "plain" / "sub.bin").string());  // a file as parent stops root too
    EXPECT_EQ(blocked.CREATE(), 0);
    EXPECT_NE(blocked.ERRORCODE(), 0);
    // A failed CREATE leaves the object without a handle, so later calls behave as on a file that
    // was never opened.
    EXPECT_EQ(blocked.WRITE("a"), 0u);
    EXPECT_EQ(blocked.ERRORCODE(), 6);
}

namespace {

// The normal layer, but a disk that takes nothing more: commit fails with
// the "disk full" code.
class FullDiskLayer : public ZEBFILELAYER {
public:
    // The underlying layer is fetched at construction, and the test constructs this object before
    // installing it. In the other order the calls could be forwarded back to this same object.
    FullDiskLayer() : base_(&zebFileLayer()) {}
    intptr_t open(const std::string& p, int m) override { return base_->open(p, m); }
    intptr_t create(const std::string& p, int a) override { return base_->create(p, a); }
    void close(intptr_t h) override { base_->close(h); }
    std::size_t read(intptr_t h, void* b, std::size_t n) override { return base_->read(h, b, n); }
    std::size_t write(intptr_t h, const void* b, std::size_t n) override { return base_->write(h, b, n); }
    long seek(intptr_t h, long off, int origin) override { return base_->seek(h, off, origin); }
    // Does not reach the underlying layer. The flag set here makes lastError answer 112 from then
    // on.
    bool commit(intptr_t) override {
        failed_ = true;
        return false;
    }
    int lastError() const override { return failed_ ? 112 : base_->lastError(); }

private:
    ZEBFILELAYER* base_;
    bool failed_ = false;
};

}  // namespace

TEST_F(ZebFileBin, CommitAnswersWhetherTheDataReachedTheDisk) {
    ZEBFILEBIN f(file("k.bin", ""));
    ASSERT_NE(f.OPEN(FO_READWRITE), 0);
    EXPECT_EQ(f.WRITE("abc"), 3u);
    EXPECT_EQ(f.COMMIT(), 0);
    FullDiskLayer full;
    setZebFileLayer(&full);
    // The code is kept in a variable so that the layer can be taken out before anything else runs;
    // CLOSE at the end then works on the normal layer with the same handle.
    const int code = f.COMMIT();
    setZebFileLayer(nullptr);
    EXPECT_EQ(code, 112);
    EXPECT_TRUE(f.ERROR());
    EXPECT_EQ(f.CLOSE(), 0);
}

namespace {

// The normal layer, noting every handle closed and written to.
class RecordingLayer : public ZEBFILELAYER {
public:
    // As with the other substitute, this has to be constructed before it is installed.
    RecordingLayer() : base_(&zebFileLayer()) {}
    intptr_t open(const std::string& p, int m) override { return base_->open(p, m); }
    intptr_t create(const std::string& p, int a) override { return base_->create(p, a); }
    // The handle is noted before it is passed on, so a second close of the same handle would show
    // up as a second entry.
    void close(intptr_t h) override {
        closed.push_back(h);
        base_->close(h);
    }
    std::size_t read(intptr_t h, void* b, std::size_t n) override { return base_->read(h, b, n); }
    std::size_t write(intptr_t h, const void* b, std::size_t n) override {
        written.push_back(h);
        return base_->write(h, b, n);
    }
    long seek(intptr_t h, long off, int origin) override { return base_->seek(h, off, origin); }
    bool commit(intptr_t h) override { return base_->commit(h); }
    int lastError() const override { return base_->lastError(); }
    std::vector<intptr_t> closed, written;

private:
    ZEBFILELAYER* base_;
};

}  // namespace

// After DESTROY the object holds no handle: nothing more is written through
// it, and its end closes nothing a second time.
TEST_F(ZebFileBin, DestroyLeavesNoHandleBehind) {
    const std::string path = file("d.bin", "xy");
    RecordingLayer rec;
    setZebFileLayer(&rec);
    // Declared outside the block because it is compared after the file object has ended.
    intptr_t handle = 0;
    {
        // The block ends this object while the recording layer is still installed. A close made by
        // its destructor would therefore be recorded too.
        ZEBFILEBIN f(path);
        handle = f.OPEN(FO_READWRITE);
        ASSERT_NE(handle, 0);
        f.DESTROY();
        EXPECT_EQ(f.FILEHANDLE(), 0);
        EXPECT_EQ(f.WRITE("z"), 0u);
        EXPECT_EQ(f.ERRORCODE(), 6);
    }
    setZebFileLayer(nullptr);
    // Exactly one entry is expected, the close made by DESTROY.
    EXPECT_EQ(rec.closed, std::vector<intptr_t>{handle});
    EXPECT_TRUE(rec.written.empty());
    EXPECT_EQ(read(path), "xy");
}
