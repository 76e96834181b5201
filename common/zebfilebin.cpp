/*
 * Reads and writes raw files through an exchangeable layer and reports failures as numeric codes
 * instead of exceptions. Operations on an open file go to the current layer, and most then copy
 * that layer's last code into the object with UPDATEERROR, before another call can replace it. The
 * built-in layer turns POSIX results into Windows-style codes, so the error texts and callers work
 * with one set of numbers. OPEN or CREATE must succeed before data can move; without a handle the
 * operations do nothing and most of them set code 6.
 */
#include "common/zebfilebin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fs/fs.h"

namespace tamo::common {

namespace {

// Folds errno values into the Windows numbers that zebSystemErrorText has texts for. Several
// causes can share a number: EACCES and EISDIR both become 5. An errno without a case of its own
// becomes 31, so an unexpected failure is never reported as 0.
int zebFileErrnoCode(int e) {
    switch (e) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EBUSY:
    case ETXTBSY: return 32;
    case EEXIST: return 80;
    case EINVAL: return 87;
    case ENOSPC: return kFileErrDiskFull;
    default: return 31;  // a device error
    }
}

// Handles are file descriptors plus one, because descriptor 0 is valid while handle 0 means none.
// Descriptor 0 therefore travels as handle 1, and fd() takes the one off again before each system
// call.
class ZebPosixFileLayer final : public ZEBFILELAYER {
public:
    intptr_t open(const std::string& path, int mode) override {
        // Only the low two bits of the mode choose the access; higher bits are ignored, and a
        // value of 3 opens for reading like 0.
        int flags = O_RDONLY;
        if ((mode & 3) == FO_WRITE) flags = O_WRONLY;
        if ((mode & 3) == FO_READWRITE) flags = O_RDWR;
        const std::string p = tamo::fs::resolvePath(std::string_view(path)).string();
        const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
        return done(fd);
    }
    intptr_t create(const std::string& path, int) override {
        const std::string p = tamo::fs::resolvePath(std::string_view(path)).string();
        // An existing file is emptied, not refused, and the new handle can both read and write.
        // The attributes argument has no effect here; the permissions are 0666 less the process
        // umask.
        const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return done(fd);
    }
    void close(intptr_t h) override { err_ = ::close(fd(h)) == 0 ? 0 : zebFileErrnoCode(errno); }
    std::size_t read(intptr_t h, void* buf, std::size_t count) override {
        std::size_t got = 0;
        err_ = 0;
        // One ::read may deliver less than asked, so the loop goes on until the count is reached,
        // the file ends or an error occurs. An interrupted call (EINTR) is simply repeated.
        while (got < count) {
            const ssize_t n = ::read(fd(h), static_cast<char*>(buf) + got, count - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                err_ = zebFileErrnoCode(errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Only a read that gets nothing counts as end of file. With 3 bytes left, a read of 10
        // returns 3 with code 0, and the next one returns 0 with code 257. A request for 0 bytes
        // stays at code 0.
        if (err_ == 0 && got == 0 && count > 0) err_ = kFileErrEof;
        return got;
    }
    std::size_t write(intptr_t h, const void* buf, std::size_t count) override {
        std::size_t put = 0;
        err_ = 0;
        // Continues after a partial write from the first byte not yet written. On an error the
        // count already written is still returned, so callers must compare it with what they asked
        // for or test the code.
        while (put < count) {
            const ssize_t n = ::write(fd(h), static_cast<const char*>(buf) + put, count - put);
            if (n < 0) {
                if (errno == EINTR) continue;
                err_ = zebFileErrnoCode(errno);
                break;
            }
            put += static_cast<std::size_t>(n);
        }
        return put;
    }
    long seek(intptr_t h, long offset, int origin) override {
        const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
        const off_t r = ::lseek(fd(h), offset, whence);
        if (r < 0) {
            // The code is taken before the second lseek, which may overwrite errno.
            err_ = zebFileErrnoCode(errno);
            const off_t cur = ::lseek(fd(h), 0, SEEK_CUR);
            return cur < 0 ? 0 : static_cast<long>(cur);
        }
        err_ = 0;
        return static_cast<long>(r);
    }
    bool commit(intptr_t h) override {
        err_ = ::fsync(fd(h)) == 0 ? 0 : zebFileErrnoCode(errno);
        return err_ == 0;
    }
    int lastError() const override { return err_; }

private:
    static int fd(intptr_t h) { return static_cast<int>(h - 1); }
    // Must run directly after ::open, while errno still belongs to that call.
    intptr_t done(int fd) {
        if (fd < 0) {
            err_ = zebFileErrnoCode(errno);
            return 0;
        }
        err_ = 0;
        return static_cast<intptr_t>(fd) + 1;
    }
    // One layer object serves all files, so this is the code of the latest call on whichever file,
    // not one kept per handle.
    int err_ = 0;
};

ZebPosixFileLayer& zebDefaultFileLayer() {
    static ZebPosixFileLayer layer;
    return layer;
}

// Not owned: a layer put in here must outlive its use. The layer is looked up anew for each
// operation, so a handle opened under one layer would go to the other if the two were exchanged
// while the file is open.
ZEBFILELAYER* zebCurrentFileLayer = nullptr;

}  // namespace

ZEBFILELAYER& zebFileLayer() { return zebCurrentFileLayer ? *zebCurrentFileLayer : zebDefaultFileLayer(); }
void setZebFileLayer(ZEBFILELAYER* layer) { zebCurrentFileLayer = layer; }

std::string zebSystemErrorText(int code) {
    switch (code) {
    case 0: return "Der Vorgang wurde erfolgreich beendet.";
    case 2: return "Das System kann die angegebene Datei nicht finden.";
    case 3: return "Das System kann den angegebenen Pfad nicht finden.";
    case 4: return "Das System kann die Datei nicht öffnen.";
    case 5: return "Zugriff verweigert";
    case 6: return "Das Handle ist ungültig.";
    case 8: return "Es ist nicht genügend Speicher verfügbar, um diesen Befehl zu verarbeiten.";
    case 31: return "Ein an das System angeschlossenes Gerät funktioniert nicht.";
    case 32: return "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird.";
    case 80: return "Die Datei ist vorhanden.";
    case 87: return "Falscher Parameter.";
    default: return "Fehler " + std::to_string(code);
    }
}

ZEBFILEBIN::ZEBFILEBIN(const std::string& path) : path_(path) {}

ZEBFILEBIN::~ZEBFILEBIN() {
    if (handle_ != 0) zebFileLayer().close(handle_);
}

// Guard at the head of most operations: without a handle it sets code 6 and the caller returns its
// empty result without touching the layer.
bool ZEBFILEBIN::noFile() {
    if (!ZEBISNULLPTR(reinterpret_cast<const void*>(handle_))) return false;
    error_ = kFileErrInvalidHandle;
    return true;
}

int ZEBFILEBIN::UPDATEERROR() {
    error_ = static_cast<int16_t>(zebFileLayer().lastError());
    return error_;
}

// Closes a file still open first, so its handle is not lost. The code left at the end is that of
// the opening, not of the close.
intptr_t ZEBFILEBIN::OPEN(int mode) {
    CLOSE();
    handle_ = zebFileLayer().open(path_, mode);
    UPDATEERROR();
    return handle_;
}

intptr_t ZEBFILEBIN::CREATE(int attributes) {
    CLOSE();
    handle_ = zebFileLayer().create(path_, attributes);
    UPDATEERROR();
    return handle_;
}

int ZEBFILEBIN::CLOSE() {
    if (handle_ != 0) {
        zebFileLayer().close(handle_);
        handle_ = 0;
    }
    return UPDATEERROR();
}

int ZEBFILEBIN::COMMIT() {
    if (noFile()) return error_;
    // The layer's code for a failure is what UPDATEERROR hands on.
    (void)zebFileLayer().commit(handle_);
    return UPDATEERROR();
}

// Unlike CLOSE, a call without an open file sets code 6.
ZEBFILEBIN& ZEBFILEBIN::DESTROY() {
    if (noFile()) return *this;
    zebFileLayer().close(handle_);
    handle_ = 0;
    UPDATEERROR();
    return *this;
}

std::size_t ZEBFILEBIN::readInto(char* dest, std::size_t count) {
    const std::size_t n = zebFileLayer().read(handle_, dest, count);
    UPDATEERROR();
    return n;
}

// Fills at most the buffer's present length, so the caller must size the text beforehand: an empty
// one reads nothing. The length does not shrink after a short read; only the returned count tells
// which bytes are new.
std::size_t ZEBFILEBIN::READ(std::string& buffer, long count) {
    if (noFile()) return 0;
    const std::size_t n = count < 0 ? buffer.size() : std::min(buffer.size(), static_cast<std::size_t>(count));
    return readInto(buffer.data(), n);
}

std::size_t ZEBFILEBIN::READBUFFER(void* memory, std::size_t count) {
    if (noFile()) return 0;
    if (count == 0 || memory == nullptr) return 0;
    return readInto(static_cast<char*>(memory), count);
}

// The text variant converts only while the program-wide ANSI setting is off,
// and the program switches it on at start: the bytes pass unchanged.
std::size_t ZEBFILEBIN::READTEXT(std::string& buffer, long count) { return READ(buffer, count); }

std::string ZEBFILEBIN::READSTR(std::size_t count) {
    if (noFile()) return {};
    std::string s(count, '\0');
    // Cuts the text to the bytes that arrived, so its length shows a short read.
    s.resize(readInto(s.data(), count));
    return s;
}

// Reads a block ahead, looks for the LF in it, then seeks back to just behind the part used. With
// maxLength 4, "ab\r\ncd" gives "ab" and moves on 4 bytes; "abcdefgh" gives "abcd", and the next
// call continues at "e". This needs a file that can seek.
std::string ZEBFILEBIN::READLINE(std::size_t maxLength) {
    if (noFile()) return {};
    const long start = TELL();
    // Two extra bytes leave room for the CR LF of a line of exactly maxLength characters;
    // otherwise its line end would be returned as an empty line by the next call.
    std::string chunk(maxLength + 2, '\0');
    const std::size_t n = readInto(chunk.data(), chunk.size());
    chunk.resize(n);
    const std::size_t lf = chunk.find('\n');
    std::string line;
    long consumed;
    if (lf != std::string::npos && lf <= maxLength + 1) {
        line = chunk.substr(0, lf);
        consumed = static_cast<long>(lf + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
    } else {
        line = chunk.substr(0, std::min(maxLength, chunk.size()));
        consumed = static_cast<long>(line.size());
    }
    if (line.size() > maxLength) line.resize(maxLength);
    zebFileLayer().seek(handle_, start + consumed, 0);
    // With no bytes read, the code from readInto stays. That lets a caller tell the end of the
    // file (257) from an empty line (0), as both return an empty text.
    if (n > 0) error_ = 0;
    return line;
}

// The first byte is the lowest: 34 12 (hex) gives 0x1234 on any host. The cast through unsigned
// char keeps bytes from 0x80 up from being sign-extended over the higher ones. Bytes missing at
// the end of the file count as zero, so callers must test the code to notice them.
uint32_t ZEBFILEBIN::readLittleEndian(std::size_t width) {
    const std::string s = READSTR(width);
    uint32_t v = 0;
    for (std::size_t i = 0; i < s.size(); ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return v;
}

int ZEBFILEBIN::READBYTE() { return static_cast<int>(readLittleEndian(1)); }
// The cast to 16 bits restores the sign: FF FF gives -1 here and 65535 from READWORD.
int ZEBFILEBIN::READSHORT() { return static_cast<int16_t>(readLittleEndian(2)); }
int ZEBFILEBIN::READWORD() { return static_cast<int>(readLittleEndian(2)); }
int32_t ZEBFILEBIN::READLONG() { return static_cast<int32_t>(readLittleEndian(4)); }
uint32_t ZEBFILEBIN::READDWORD() { return readLittleEndian(4); }

std::size_t ZEBFILEBIN::WRITE(const std::string& text, long count) {
    if (noFile()) return 0;
    const std::size_t n = count < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(count));
    const std::size_t w = zebFileLayer().write(handle_, text.data(), n);
    UPDATEERROR();
    return w;
}

std::size_t ZEBFILEBIN::WRITEBUFFER(const void* memory, std::size_t count) {
    if (noFile()) return 0;
    if (count == 0 || memory == nullptr) return 0;
    const std::size_t w = zebFileLayer().write(handle_, memory, count);
    UPDATEERROR();
    return w;
}

// The count limits the text only; CR LF is always added and included in the result. "abc" with
// count 2 writes "ab\r\n" and returns 4.
std::size_t ZEBFILEBIN::WRITELINE(const std::string& text, long count) {
    if (noFile()) return 0;
    const std::size_t n = count < 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(count));
    std::string line = text.substr(0, n);
    line += "\r\n";
    const std::size_t w = zebFileLayer().write(handle_, line.data(), line.size());
    UPDATEERROR();
    return w;
}

std::size_t ZEBFILEBIN::WRITETEXT(const std::string& text, long count) { return WRITE(text, count); }

long ZEBFILEBIN::SEEK(long offset, int origin) {
    if (noFile()) return 0;
    const long r = zebFileLayer().seek(handle_, offset, origin);
    UPDATEERROR();
    return r;
}

// Asking for the position of an open file leaves error_ as the last real operation set it, which
// READLINE and callers testing afterwards rely on.
long ZEBFILEBIN::TELL() {
    if (noFile()) return 0;
    const int16_t keep = error_;
    const long r = zebFileLayer().seek(handle_, 0, 1);
    error_ = keep;
    return r;
}

ZEBFILEBIN& ZEBFILEBIN::REWIND() {
    if (noFile()) return *this;
    zebFileLayer().seek(handle_, 0, 0);
    UPDATEERROR();
    return *this;
}

// Measures by seeking to the end and back. The code left behind is that of the last seek.
long ZEBFILEBIN::SIZE() {
    const long pos = POSITION();
    const long size = GOBOTTOM();
    GOTO(pos);
    return size;
}

// Answers true without a file, so a loop reading until the end stops. Otherwise it compares the
// position with the end and returns there; an empty file is at its end at once.
bool ZEBFILEBIN::EOF_() {
    if (noFile()) return true;
    const int16_t keep = error_;
    auto& layer = zebFileLayer();
    const long pos = layer.seek(handle_, 0, 1);
    const long end = layer.seek(handle_, 0, 2);
    layer.seek(handle_, pos, 0);
    error_ = keep;
    return pos >= end;
}

std::string ZEBFILEBIN::ERRSTRING() const {
    // 256 and 257 are the file layer's own codes, so they are answered before the system texts are
    // asked.
    if (error_ == kFileErrDiskFull) return "Disk Full";
    if (error_ == kFileErrEof) return "EOF was already reached when a read was tried";
    return zebSystemErrorText(error_);
}

}  // namespace tamo::common
