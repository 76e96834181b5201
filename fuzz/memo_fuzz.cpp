// A memo file from outside beside a sound table whose records point into it,
// opened as the program opens a user's table (shared and read-only, then
// exclusive with write access on the private copy): every memo read.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzzsupport.h"
#include "platform/dbf/dbf.h"

using namespace tamo;
namespace stdfs = std::filesystem;

namespace {

// The table, made once: memo pointers 1 to 6 and a few beyond.
stdfs::path memoTable() {
    static const stdfs::path table = [] {
        stdfs::path file = fuzz::keep() / "MEMO.DBF";
        dbf::Table t;
        if (!t.create(file.string(), {{"CODE", 'C', 6, 0}, {"NOTES", 'M', 10, 0}})) std::abort();
        for (int i = 0; i < 8; ++i) {
            if (!t.appendBlank() || !t.putString(1, "R" + std::to_string(i)) ||
                !t.putMemo(2, std::string(static_cast<std::size_t>(i * 300 + 1), 'x')) || !t.commit())
                std::abort();
        }
        t.close();
        return file;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stdfs::path table = memoTable();
    fuzz::Run run;
    const stdfs::path copy = fuzz::scratch() / "MEMO.DBF";
    std::error_code ec;
    stdfs::copy_file(table, copy, stdfs::copy_options::overwrite_existing, ec);
    fuzz::put("MEMO.DBT", data, size);
    bool sound = true;
    for (const bool readOnly : {true, false}) {
        dbf::Table t;
        if (!t.open(copy.string(), readOnly ? dbf::Share::Shared : dbf::Share::Exclusive, std::nullopt, readOnly))
            return 0;
        for (t.goTop(); !t.eof(); t.skip()) {
            (void)t.getMemo(2);
            sound = sound && t.status() == dbf::Status::Ok;
        }
    }
    if (sound) fuzz::accepted();
    return 0;
}
