// The translation editor's text files: the first byte chooses what the input
// is, a translation table file (even) or a work list (odd) whose
// translations are looked up in the translation table file after the line
// "--TABLE--"; the table is loaded, edited, merged into the translation
// table file and exported escaped, as the editor does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "langdlg/oxuctable.h"

using namespace tamo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Run run;
    const bool workList = (data[0] & 1) != 0;
    const auto [source, table] = fuzz::split(fuzz::bytes(data + 1, size - 1), "\n--TABLE--\n");
    const std::string sourcePath = fuzz::put(workList ? "WORK.TXT" : "SOURCE.TXT", source);
    const std::string targetPath = fuzz::put("TABLE.TXT", workList ? table : std::string_view());
    oxuc::CoxucTable t(oxuc::kTableCapacity, sourcePath, targetPath);
    if (!t.Load(workList ? 0 : 1)) return 0;
    std::u16string found;
    for (int n = 1; n <= t.count(); ++n) (void)t.FindTranslation(t.GetSource(n), found);
    (void)t.CountUntranslated();
    if (t.count() > 0) (void)t.SetTranslation(1, t.GetTranslation(1) + u"\u00e4");
    const bool saved = t.SaveMerged();
    const bool exported = t.ExportEscaped(fuzz::scratch() / "ESCAPED.TXT");
    if (saved && exported && t.count() > 0) fuzz::accepted();
    return 0;
}
