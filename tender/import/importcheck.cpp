#include "tender/import/importcheck.h"

#include <algorithm>
#include <cmath>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::tender {

// Line numbers start at 1, and a line feed still counts to the line it ends: in "a\nb" offset 1
// gives 1 and offset 2 gives 2. An offset past the end gives the count for the whole text.
long importLineOf(std::string_view bytes, std::size_t offset) {
    const std::size_t end = std::min(offset, bytes.size());
    return 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Counts on from the offset asked last, so rising offsets scan the bytes once in total. A smaller
// offset starts again from the top.
long IMPORTLINECOUNTER::lineOf(std::size_t offset) {
    const std::size_t end = std::min(offset, bytes_.size());
    if (end < at_) {
        at_ = 0;
        line_ = 1;
    }
    line_ += static_cast<long>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                          bytes_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    at_ = end;
    return line_;
}

std::optional<IMPORTFAULT> importCheckText(std::string_view bytes) {
    // Blanks, line ends and end-of-file marks alone count as empty.
    if (bytes.find_first_not_of(" \t\r\n\x1a") == std::string_view::npos)
        return IMPORTFAULT{0, "Die Datei ist leer.", {}};
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return IMPORTFAULT{importLineOf(bytes, nul), "Die Datei enthält NUL-Zeichen und ist keine Textdatei.", {}};
    return std::nullopt;
}

std::optional<IMPORTFAULT> importCheckLines(std::string_view bytes) {
    if (auto fault = importCheckText(bytes)) return fault;
    // An end-of-file mark may close the file; anything after it is no text.
    std::string_view text = bytes;
    if (const std::size_t eof = text.find('\x1a'); eof != std::string_view::npos) {
        // More marks and line ends may follow the first mark; any other byte after it refuses the
        // file.
        if (text.find_first_not_of("\x1a\r\n", eof) != std::string_view::npos)
            return IMPORTFAULT{
                importLineOf(bytes, eof), "Die Datei enthält Steuerzeichen und ist keine Textdatei.", {}};
        text = text.substr(0, eof);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up, such as umlauts, do not turn negative and fall
        // under the control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return IMPORTFAULT{importLineOf(bytes, i), "Die Datei enthält Steuerzeichen und ist keine Textdatei.", {}};
        // A CR is accepted just as the first half of CR LF; a lone one, even as the last byte, is
        // refused.
        if (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            return IMPORTFAULT{importLineOf(bytes, i), "Die Datei enthält Steuerzeichen und ist keine Textdatei.", {}};
    }
    // Blanks after the last line feed are tolerated, but text there means the file was cut within
    // a line.
    const std::size_t last = text.find_last_not_of(" \t");
    if (last != std::string_view::npos && text[last] != '\n')
        return IMPORTFAULT{importLineOf(bytes, last), "Die Datei ist unvollständig: ihre letzte Zeile bricht ab.", {}};
    return std::nullopt;
}

// The lines are views into the given bytes, which must outlive them. Blank lines are kept so that
// index + 1 is the line number: "a\r\n\r\nb\n" gives "a", "" and "b", with no extra line after the
// last line feed.
std::vector<std::string_view> importLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    if (const std::size_t eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// The limit itself is still in range on both sides; NaN and infinity are not.
bool importNumberInRange(double value, double limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

// Returns the first value that does not fit. A table that cannot be opened gives nullopt, the same
// answer as rows that fit.
std::optional<IMPORTFAULT> importRowsMisfit(const std::string& table,
                                            const std::vector<std::vector<std::pair<std::string, Value>>>& rows) {
    dbf::Table t;
    if (!t.open(fs::resolvePath(std::string_view(table)).string(), dbf::Share::Shared, std::nullopt, true))
        return std::nullopt;
    const dbf::Structure structure = t.structure();
    t.close();
    for (const auto& row : rows) {
        for (const auto& [name, value] : row) {
            const std::string& field = name;  // a lambda takes no structured binding (clang 14)
            const auto f = std::find_if(structure.begin(), structure.end(),
                                        [&field](const dbf::FieldDef& d) { return d.name == field; });
            // Names the table does not have are passed over, not reported.
            if (f == structure.end()) continue;
            // The length counts characters, not bytes, so an umlaut of two UTF-8 bytes takes one
            // place.
            if (f->type == 'C' && value.isText() && cp::utf8Length(value.text()) > static_cast<std::size_t>(f->length))
                return IMPORTFAULT{0, "Wert zu groß für das Feld", name + ": " + value.text()};
            // strNumber fills the field with asterisks when the number is too wide: with length 6
            // and 2 decimals 999.99 fits and 1234.56 does not. The message formats it again at
            // width 30 to show the digits.
            if (f->type == 'N' && value.isNumber() &&
                (!std::isfinite(value.number()) ||
                 dbf::strNumber(value.number(), f->length, f->decimals).find('*') != std::string::npos))
                return IMPORTFAULT{0, "Wert zu groß für das Feld",
                                   name + ": " + dbf::strNumber(value.number(), 30, f->decimals)};
        }
    }
    return std::nullopt;
}

// The reason goes through the translation, while the detail, which holds file content or field
// values, is appended as it is.
void IMPORTREFUSED(app::WindowHandle owner, const std::string& file, const IMPORTFAULT& fault) {
    std::string where = file;
    if (fault.line > 0) where += ", " + app::_T("Zeile", "MBOX") + " " + std::to_string(fault.line);
    std::string text = app::_T("Die Datei wurde nicht eingelesen, nichts wurde geändert.", "MBOX") + "\r\n" + where +
                       ":\r\n" + app::_T(fault.reason, "MBOX");
    if (!fault.detail.empty()) text += " " + fault.detail;
    (void)app::MBOX(owner, text, app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

}  // namespace tamo::tender
