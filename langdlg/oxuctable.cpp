/*
 * Reads pairs of lines from a file into two parallel vectors, lets a caller look up and edit the
 * entries, and merges them into the target file. Bytes pass through readLines, a decoder and
 * splitLines; Load then cuts the lines to the slot and appends them pair by pair. Load(0) and
 * SaveMerged each build a second table on the target path and fill it with Load(1), so they work
 * on the file as it is at that moment. count_ must equal the length of both vectors. Public entry
 * numbers start at 1, the loops inside at 0.
 */
#include "langdlg/oxuctable.h"

#include "platform/fs/fs.h"

#include <QString>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tamo::oxuc {

namespace {

// Loaded lines and edited texts are both cut here, so sources compare on equal terms: two long
// lines that agree in their first 120 units are the same source. The limit counts UTF-16 units,
// not characters.
std::u16string slotText(std::u16string text) {
    if (text.size() > static_cast<std::size_t>(kMaxText)) text.resize(kMaxText);
    return text;
}

// Splits code units at LF; a CR right before the LF belongs to the line end.
std::vector<std::u16string> splitLines(const std::u16string& units) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // A text that ends in LF yields no extra empty line, because start then equals the size.
    // "a\r\n\r\nb" gives "a", "" and "b"; the empty line must survive, as it stands for a missing
    // translation.
    while (start < units.size()) {
        std::size_t end = units.find(u'\n', start);
        const bool ended = end != std::u16string::npos;
        if (!ended) end = units.size();
        std::size_t stop = end;
        // stop > start keeps an empty first line from reading the unit before the text.
        if (ended && stop > start && units[stop - 1] == u'\r') --stop;
        lines.push_back(units.substr(start, stop - start));
        start = ended ? end + 1 : end;
    }
    return lines;
}

std::optional<std::vector<std::u16string>> readLines(const std::string& path, bool utf16) {
    if (path.empty() || path.size() > kMaxPath) return std::nullopt;
    std::error_code ec;
    // With ec a failed status query answers false instead of throwing, and the read below decides.
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    const auto bytes = fs::readFile(path);
    if (!bytes) return std::nullopt;
    return utf16 ? utf16Lines(*bytes) : latin1Lines(*bytes);
}

std::string latin1(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text) out += u <= 0xFF ? static_cast<char>(u) : '?';
    return out;
}

}  // namespace

std::vector<std::u16string> utf16Lines(const std::string& bytes) {
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        return splitLines(
            QString::fromUtf8(bytes.data() + 3, static_cast<qsizetype>(bytes.size() - 3)).toStdU16String());
    }
    std::size_t at = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        at = 2;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd last byte is no code unit.
    for (; at + 1 < bytes.size(); at += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                       (static_cast<unsigned char>(bytes[at + 1]) << 8));
    return splitLines(units);
}

std::vector<std::u16string> latin1Lines(const std::string& bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    // The step through unsigned char keeps byte 0xE9 at 0x00E9; a signed char would widen it to
    // 0xFFE9.
    for (char c : bytes) units += static_cast<char16_t>(static_cast<unsigned char>(c));
    return splitLines(units);
}

std::string utf16File(const std::vector<std::u16string>& lines) {
    std::string out("\xFF\xFE", 2);
    // Shifting puts the low byte first whatever the byte order of the machine.
    auto put = [&out](char16_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (const auto& line : lines) {
        for (char16_t u : line) put(u);
        put(u'\r');
        put(u'\n');
    }
    return out;
}

// A line without digits answers 0, which Load takes as "no lookup". "40000" wraps to -25536 and
// still asks for one, while "65536" wraps to 0 and does not.
std::int16_t workListNumber(const std::u16string& line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == u'+' || line[i] == u'-')) negative = line[i++] == u'-';
    // Only the low 16 bits count, so the digits are taken modulo 2^16 and
    // no value of any length overflows.
    std::uint16_t value = 0;
    for (; i < line.size() && line[i] >= u'0' && line[i] <= u'9'; ++i)
        value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(line[i] - u'0'));
    // "-1" becomes 0xFFFF here, which the signed cast turns back into -1.
    if (negative) value = static_cast<std::uint16_t>(0u - value);
    return static_cast<std::int16_t>(value);
}

std::string escaped(const std::u16string& text) {
    std::string out;
    // Seven characters and the terminating zero: a code unit never needs more than four hex
    // digits.
    char group[8];
    for (char16_t u : text) {
        std::snprintf(group, sizeof group, "\\U+%04X", static_cast<unsigned>(u));
        out += group;
    }
    return out;
}

// A negative capacity becomes 0, since reserve would take it as a huge unsigned size and throw.
CoxucTable::CoxucTable(int capacity, std::string sourcePath, std::string targetPath)
    : capacity_(capacity < 0 ? 0 : capacity), sourcePath_(std::move(sourcePath)), targetPath_(std::move(targetPath)) {
    sources_.reserve(capacity_);
    translations_.reserve(capacity_);
}

bool CoxucTable::append(const std::u16string& source, const std::u16string& translation) {
    if (count_ >= capacity_) return false;
    sources_.push_back(slotText(source));
    translations_.push_back(slotText(translation));
    ++count_;
    return true;
}

bool CoxucTable::Load(int mode) {
    // The old entries go before the file is opened, so a failed read leaves an empty table and not
    // a stale one.
    count_ = 0;
    overflowed_ = false;
    sources_.clear();
    translations_.clear();
    const auto lines = readLines(sourcePath_, mode == 1);
    if (!lines) return false;
    // The lookup has the target file as its own source and is read in mode 1, which looks nothing
    // up, so the nesting ends after one step.
    CoxucTable lookup(kTableCapacity, targetPath_, targetPath_);
    // A missing translation table file leaves the lookup empty.
    if (mode != 1) (void)lookup.Load(1);
    for (std::size_t i = 0; i < lines->size(); i += 2) {
        // Tested ahead of append to record the overflow: a file with exactly capacity_ entries is
        // complete, one more sets the flag that makes SaveMerged refuse.
        if (count_ >= capacity_) {
            overflowed_ = true;
            break;
        }
        // Cut before the lookup, because the lookup's sources were cut when loaded and a longer
        // text would never match.
        const std::u16string source = slotText((*lines)[i]);
        const std::u16string second = i + 1 < lines->size() ? (*lines)[i + 1] : std::u16string();
        std::u16string translation;
        if (mode == 1)
            translation = second;
        else if (workListNumber(second) != 0)
            lookup.FindTranslation(source, translation);
        // An entry without a translation is appended too, so entry numbers follow the work list.
        append(source, translation);
    }
    return true;
}

// Where a source occurs twice the first entry wins, the same one that SaveMerged updates.
bool CoxucTable::FindTranslation(const std::u16string& source, std::u16string& translation) const {
    for (int i = 0; i < count_; ++i) {
        if (sources_[i] == source) {
            translation = translations_[i];
            return true;
        }
    }
    translation.clear();
    return false;
}

// The empty answer outside the table lets the dialog show entry 1 of an empty work list.
std::u16string CoxucTable::GetSource(int n) const { return valid(n) ? sources_[n - 1] : std::u16string(); }

std::u16string CoxucTable::GetTranslation(int n) const { return valid(n) ? translations_[n - 1] : std::u16string(); }

bool CoxucTable::SetSource(int n, const std::u16string& text) {
    if (!valid(n)) return false;
    sources_[n - 1] = slotText(text);
    return true;
}

bool CoxucTable::SetTranslation(int n, const std::u16string& text) {
    if (!valid(n)) return false;
    translations_[n - 1] = slotText(text);
    return true;
}

int CoxucTable::CountUntranslated() const {
    int n = 0;
    for (int i = 0; i < count_; ++i)
        if (translations_[i].empty()) ++n;
    return n;
}

bool CoxucTable::SaveMerged() const {
    if (targetPath_.empty() || targetPath_.size() > kMaxPath) return false;
    CoxucTable target(kTableCapacity, targetPath_, targetPath_);
    if (!target.Load(1)) {
        // Only a file that is not there may be written new.
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as present and is
        // refused. A status that cannot be had is refused too.
        if (std::filesystem::symlink_status(targetPath_, ec).type() != std::filesystem::file_type::not_found)
            return false;
    }
    // Entries past the capacity were never read; rewriting would delete them.
    if (target.overflowed()) return false;
    // Fixed before the merge: two equal entries unknown to the file are both appended, while two
    // that match a known entry write to the same place and the later one stays.
    const int known = target.count_;
    for (int i = 0; i < count_; ++i) {
        bool found = false;
        // Entries appended by this merge are not searched.
        for (int t = 0; t < known; ++t) {
            if (target.sources_[t] == sources_[i]) {
                target.translations_[t] = translations_[i];
                found = true;
                break;
            }
        }
        // Once the target is full append refuses new sources; known ones further on still get
        // their translations.
        if (!found) target.append(sources_[i], translations_[i]);
    }
    std::vector<std::u16string> lines;
    lines.reserve(static_cast<std::size_t>(target.count_) * 2);
    for (int t = 0; t < target.count_; ++t) {
        lines.push_back(target.sources_[t]);
        lines.push_back(target.translations_[t]);
    }
    // The output is UTF-16 even if the file was UTF-8 before.
    return fs::writeFileAtomic(targetPath_, utf16File(lines));
}

bool CoxucTable::ExportEscaped(const std::string& path) const {
    if (path.empty() || path.size() > kMaxPath) return false;
    std::string out;
    // An untranslated entry still writes its empty second line, which keeps the pairs in step.
    for (int i = 0; i < count_; ++i) {
        out += latin1(sources_[i]);
        out += "\r\n";
        out += escaped(translations_[i]);
        out += "\r\n";
    }
    return fs::writeFileAtomic(path, out);
}

}  // namespace tamo::oxuc
