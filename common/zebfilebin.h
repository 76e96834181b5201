#pragma once
// A binary file: raw bytes, texts and lines, little-endian integers, file
// position and size, and the error code of the last operation. Failures are
// never raised; callers test ERRORCODE or ERROR.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tamo::common {

// Open modes of the file layer.
inline constexpr int FO_READ = 0;
inline constexpr int FO_WRITE = 1;
inline constexpr int FO_READWRITE = 2;

// File layer error codes with texts of their own.
inline constexpr int kFileErrDiskFull = 256;
inline constexpr int kFileErrEof = 257;
inline constexpr int kFileErrInvalidHandle = 6;

// The file layer the class goes through. Handles are non-zero; a failing
// open answers 0. Each call leaves its code for lastError() (0 on success).
class ZEBFILELAYER {
public:
    virtual ~ZEBFILELAYER() = default;
    virtual intptr_t open(const std::string& path, int mode) = 0;
    virtual intptr_t create(const std::string& path, int attributes) = 0;
    virtual void close(intptr_t handle) = 0;
    virtual std::size_t read(intptr_t handle, void* buffer, std::size_t count) = 0;
    virtual std::size_t write(intptr_t handle, const void* buffer, std::size_t count) = 0;
    // The new position; the current one (or 0) on failure.
    virtual long seek(intptr_t handle, long offset, int origin) = 0;
    [[nodiscard]] virtual bool commit(intptr_t handle) = 0;
    virtual int lastError() const = 0;
};

// The layer in use; tests put in one that fails. nullptr restores the normal one.
ZEBFILELAYER& zebFileLayer();
void setZebFileLayer(ZEBFILELAYER* layer);

// True when the pointer is null.
inline bool ZEBISNULLPTR(const void* p) { return p == nullptr; }

class ZEBFILEBIN {
public:
    explicit ZEBFILEBIN(const std::string& path);
    ~ZEBFILEBIN();  // closes a file still open
    ZEBFILEBIN(const ZEBFILEBIN&) = delete;
    ZEBFILEBIN& operator=(const ZEBFILEBIN&) = delete;

    intptr_t OPEN(int mode = FO_READ);
    intptr_t CREATE(int attributes = 0);
    int CLOSE();
    // 0 when the file's data reached the disk, else the error code.
    [[nodiscard]] int COMMIT();
    ZEBFILEBIN& DESTROY();

    // Reads into the text's own storage (count at most its length).
    std::size_t READ(std::string& buffer, long count = -1);
    std::size_t READBUFFER(void* memory, std::size_t count = 0);
    std::size_t READTEXT(std::string& buffer, long count = -1);
    std::string READSTR(std::size_t count);
    // The next line without its CR LF, at most `maxLength` characters.
    std::string READLINE(std::size_t maxLength = 4096);
    int READBYTE();
    int READSHORT();
    int READWORD();
    int32_t READLONG();
    uint32_t READDWORD();

    std::size_t WRITE(const std::string& text, long count = -1);
    std::size_t WRITEBUFFER(const void* memory, std::size_t count = 0);
    std::size_t WRITELINE(const std::string& text, long count = -1);
    std::size_t WRITETEXT(const std::string& text, long count = -1);

    long SEEK(long offset, int origin = 0);
    long GOTO(long position) { return SEEK(position, 0); }
    long GOTOP() { return SEEK(0, 0); }
    long GOBOTTOM() { return SEEK(0, 2); }
    long TELL();
    ZEBFILEBIN& REWIND();
    long POSITION() { return TELL(); }
    long POSITION(long position) { return SEEK(position, 0); }
    long SIZE();  // the position stays where it was
    bool EOF_();  // EOF is a macro of the C library

    bool ERROR() const { return error_ != 0; }
    int32_t ERRORCODE() const { return error_; }
    std::string ERRSTRING() const;
    int UPDATEERROR();
    intptr_t FILEHANDLE() const { return handle_; }
    intptr_t HANDLE() const { return handle_; }
    const std::string& FILESPEC() const { return path_; }

private:
    bool noFile();
    std::size_t readInto(char* dest, std::size_t count);
    uint32_t readLittleEndian(std::size_t width);

    std::string path_;
    intptr_t handle_ = 0;
    int16_t error_ = 0;
};

// Text of an operating-system error code as the platform gives it.
std::string zebSystemErrorText(int code);

}  // namespace tamo::common
