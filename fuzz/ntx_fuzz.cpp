// An index file from outside beside a sound table opened as a table the user
// works in (exclusive with write access on a private copy): the index opened,
// walked both ways, searched and checked against the table.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzzsupport.h"
#include "platform/dbf/dbf.h"

using namespace tamo;
namespace stdfs = std::filesystem;

namespace {

stdfs::path indexTable() {
    static const stdfs::path table = [] {
        stdfs::path file = fuzz::keep() / "KEYS.DBF";
        dbf::Table t;
        if (!t.create(file.string(), {{"CODE", 'C', 6, 0}, {"NUM", 'N', 8, 2}})) std::abort();
        for (int i = 0; i < 60; ++i) {
            if (!t.appendBlank() || !t.putString(1, "K" + std::to_string((i * 37) % 100)) ||
                !t.putNumber(2, (i * 13) % 17 - 3.5) || !t.commit())
                std::abort();
        }
        t.close();
        return file;
    }();
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const stdfs::path table = indexTable();
    fuzz::Run run;
    const stdfs::path copy = fuzz::scratch() / "KEYS.DBF";
    std::error_code ec;
    stdfs::copy_file(table, copy, stdfs::copy_options::overwrite_existing, ec);
    const std::string index = fuzz::put("KEYS.NTX", data, size);
    (void)dbf::indexFileValid(index);
    dbf::Table t;
    if (!t.open(copy.string(), dbf::Share::Exclusive)) return 0;
    if (!t.openIndex(index)) return 0;
    (void)t.indexExpression(1);
    (void)t.indexKeyType(1);
    int steps = 0;
    for (t.goTop(); !t.eof() && steps < 1000; t.skip(), ++steps) (void)t.currentKeyRaw();
    for (t.goBottom(); !t.bof() && steps < 2000; t.skip(-1), ++steps) (void)t.recNo();
    if (t.indexKeyType(1) == 'N') {
        (void)t.seek(2.5, true);
        (void)t.seek(-1e9);
    } else {
        (void)t.seek("K5", true);
        (void)t.seek("K99");
        (void)t.seek("");
    }
    if (t.verifyIndex(1)) fuzz::accepted();
    return 0;
}
