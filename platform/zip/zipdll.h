#pragma once
// The two archive libraries: one packs and deletes, one unpacks. Each job is
// described by a parameter record whose layout matches the one the archive
// class has always filled (32-bit little-endian words). The address slots of
// that layout cannot hold pointers here, so they hold slot numbers into the
// job's name buffers, which travel beside the record.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::zip {

inline constexpr std::size_t kNameBufferSize = 256;
inline constexpr std::size_t kMaxNames = 4097;

// Zip parameter record (16520 bytes).
struct ZipParams {
    uint32_t Zero0 = 0;              // 0
    uint32_t Handle = 0;             // 4 owner window handle
    uint32_t Version = 0;            // 8
    uint32_t Callback = 0;           // 12 callback slot
    uint32_t Trace = 0;              // 16
    uint32_t Zero20 = 0;             // 20
    uint32_t Unused24 = 0;           // 24
    uint32_t Zero28 = 0;             // 28
    uint32_t System = 0;             // 32 hidden and system files too
    uint32_t Zero36 = 0;             // 36
    uint32_t Zero40 = 0;             // 40
    uint32_t One44 = 0;              // 44
    uint32_t Zero48 = 0;             // 48
    uint32_t Verbose = 0;            // 52
    uint32_t One56 = 0;              // 56
    uint32_t Level = 0;              // 60 compression level 0..9
    uint32_t Zero64 = 0;             // 64
    uint32_t Zero68 = 0;             // 68
    uint32_t DropDirNames = 0;       // 72
    uint32_t RecurseDirs = 0;        // 76
    uint32_t AddJob = 0;             // 80 1 for add, 0 for delete
    uint32_t ForceDos = 0;           // 84
    uint32_t Move = 0;               // 88
    uint32_t DeleteEntries = 0;      // 92
    uint32_t Update = 0;             // 96
    uint32_t Freshen = 0;            // 100
    uint32_t Zero104 = 0;            // 104
    uint32_t ZipTime = 0;            // 108
    uint32_t Unused112 = 0;          // 112
    uint32_t Unused116 = 0;          // 116
    uint32_t NameCount = 0;          // 120
    uint32_t ArchiveName = 0;        // 124 slot of the archive's full path
    uint32_t Seven = 0;              // 128
    uint32_t Names[kMaxNames] = {};  // 132 name slots
};
static_assert(sizeof(ZipParams) == 16520);
static_assert(offsetof(ZipParams, DeleteEntries) == 92);
static_assert(offsetof(ZipParams, NameCount) == 120);
static_assert(offsetof(ZipParams, Names) == 132);

// Unzip parameter record (16464 bytes).
struct UnzipParams {
    uint32_t Zero0 = 0;              // 0
    uint32_t Handle = 0;             // 4
    uint32_t Version = 0;            // 8
    uint32_t Callback = 0;           // 12
    uint32_t Trace = 0;              // 16
    uint32_t Unused20 = 0;           // 20
    uint32_t Zero24 = 0;             // 24
    uint32_t Zero28 = 0;             // 28
    uint32_t Zero32 = 0;             // 32
    uint32_t Zero36 = 0;             // 36
    uint32_t One40 = 0;              // 40
    uint32_t Verbose = 0;            // 44
    uint32_t Update = 0;             // 48
    uint32_t Freshen = 0;            // 52
    uint32_t DirNames = 0;           // 56
    uint32_t Overwrite = 0;          // 60
    uint32_t NameCount = 0;          // 64
    uint32_t ArchiveName = 0;        // 68
    uint32_t Seven = 0;              // 72
    uint32_t Names[kMaxNames] = {};  // 76
};
static_assert(sizeof(UnzipParams) == 16464);
static_assert(offsetof(UnzipParams, Overwrite) == 60);
static_assert(offsetof(UnzipParams, Names) == 76);

// A name buffer: at most 255 bytes and the terminating zero.
struct NameBuffer {
    char Text[kNameBufferSize] = {};
};

// The buffers the address slots of a record refer to; slot k is buffer k-1.
class NameBuffers {
public:
    // Copies the text (cut to 255 bytes) into a new buffer; answers its slot.
    uint32_t add(std::string_view text);
    // The text of a slot; empty for slot 0 or an unknown slot.
    std::string text(uint32_t slot) const;
    std::size_t size() const { return buffers_.size(); }

private:
    std::vector<NameBuffer> buffers_;
};

// Callback record the libraries hand to the job's callback.
struct CallbackRecord {
    uint32_t Zero0 = 0;       // 0
    uint32_t Handle = 0;      // 4 the handle of the parameter record
    uint32_t Unused8 = 0;     // 8
    uint32_t Unused12 = 0;    // 12
    uint32_t Action = 0;      // 16 1 new file, 2 progress, 3 end, 4 message
    int32_t MessageCode = 0;  // 20
    int32_t FileSize = 0;     // 24
    char Text[1024] = {};     // 28 zero-terminated
};
static_assert(offsetof(CallbackRecord, Action) == 16);
static_assert(offsetof(CallbackRecord, Text) == 28);

enum CallbackAction : uint32_t { kNewFile = 1, kProgress = 2, kEnd = 3, kMessage = 4 };

// Answers 1 or 0; the libraries go on either way.
using Callback = std::function<uint32_t(const CallbackRecord&)>;

struct ExecResult {
    uint32_t Operated = 0;  // files put, deleted or extracted
    bool Failed = false;    // the archive could not be read or written
    bool TooLarge = false;  // an extraction stopped at its size limits
};

// How much one extraction may write: a small archive can unpack to far more
// than a project can hold, and declared sizes can lie, so the bytes actually
// written are counted.
struct UnpackLimits {
    std::uint64_t perEntry = 256ull << 20;
    std::uint64_t total = 1ull << 30;
};

// The message an extraction that broke its limits reports, before the archive's name.
inline constexpr const char* kUnpackTooLarge = "Das Archiv ist entpackt zu groß und wird nicht entpackt:";

uint32_t GetZipDllVersion();
uint32_t GetUnzDllVersion();

// Adds the named files (wildcards * and ? in the last part) to the archive,
// creating it; or, when DeleteEntries is 1, removes the named entries.
[[nodiscard]] ExecResult ZipDllExec(const ZipParams& params, const NameBuffers& names, const Callback& callback);

// Extracts the named entries (all when a name is "*" or "*.*") into the
// folder `targetDir`. The process's current folder is never changed.
// Entry names that would land outside the target are refused. An entry or
// a total beyond `limits` (declared or written) stops the job: the entry
// being written and the files the job made are removed, TooLarge is set.
[[nodiscard]] ExecResult UnzDllExec(const UnzipParams& params, const NameBuffers& names, const std::string& targetDir,
                                    const Callback& callback, const UnpackLimits& limits = {});

// Creates `folder` and the folders above it up to `targetDir` (made when
// missing). Every part below the target is checked before anything below it
// is made: a part that is a file, or a link that leads out of the target,
// refuses the whole path.
bool createFoldersBelow(const std::string& targetDir, const std::string& folder);

// The path an entry name extracts to below `targetDir`, or empty when the
// name is absolute, names a drive, contains "..", or would leave the target.
// Both separators count.
std::string safeExtractPath(const std::string& targetDir, std::string_view entryName, bool withDirs);

}  // namespace tamo::zip
