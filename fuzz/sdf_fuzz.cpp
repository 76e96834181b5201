// A text file loaded into a work table one record a line, as the fixed-width
// loaders of the GAEB, LB-E, text-book and take-off imports load it: the
// first byte chooses the whole line into a text field (even) or the line cut
// into text, number, date and logical fields by their widths (odd), and the
// code page (bit 1: DOS, bit 2: Windows, neither: the engine's own).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/tables/oopendbf.h"
#include "data/dbstruct.h"
#include "fuzz/fuzzsupport.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"

using namespace tamo;
namespace stdfs = std::filesystem;

namespace {

const stdfs::path& workTable(bool fixed) {
    static const auto make = [](const char* name, const dbf::Structure& fields) {
        stdfs::path file = fuzz::keep() / name;
        dbf::Table t;
        if (!t.create(file.string(), fields)) std::abort();
        return file;
    };
    static const stdfs::path line = make("LINE.DBF", {{"FELD", 'C', 132, 0}});
    static const stdfs::path columns = make(
        "COLS.DBF",
        {{"KEY", 'C', 10, 0}, {"MENGE", 'N', 12, 3}, {"DATUM", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"TEXT", 'C', 60, 0}});
    return fixed ? columns : line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Run run;
    const bool fixed = (data[0] & 1) != 0;
    const std::optional<cp::CodePage> page = (data[0] & 2)   ? std::optional(cp::CodePage::CP850)
                                             : (data[0] & 4) ? std::optional(cp::CodePage::CP1252)
                                                             : std::nullopt;
    const std::string text = fuzz::put("IN.TXT", data + 1, size - 1);
    const stdfs::path table = fuzz::scratch() / "WORK.DBF";
    std::error_code ec;
    stdfs::copy_file(workTable(fixed), table, stdfs::copy_options::overwrite_existing, ec);
    app::OXDBSERVERPTR work;
    if (!app::OOPEN_DBF(table.string(), "", true, work) || !work) return 0;
    const bool loaded = data::APPENDSIMPLESDF(*work, text, page,
                                              fixed ? data::SdfLayout::FixedWidth : data::SdfLayout::FirstField);
    std::uint32_t read = 0;
    for (work->goTop(); !work->eof(); work->skip(1), ++read)
        for (int f = 1; f <= work->fieldCount(); ++f) (void)work->getString(f);
    app::CLOSEDB(work.get());
    if (loaded && read > 0) fuzz::accepted();
    return 0;
}
