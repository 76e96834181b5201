#include "platform/codepage/codepage.h"

#include <array>
#include <unordered_map>

namespace tamo::cp {
namespace {

const char32_t* upperHalf(CodePage page) {
    switch (page) {
    case CodePage::CP850: return detail::kCp850;
    case CodePage::CP437: return detail::kCp437;
    case CodePage::CP1252: break;
    }
    return detail::kCp1252;
}

struct ReverseTable {
    std::unordered_map<char32_t, unsigned char> map;
    explicit ReverseTable(const char32_t* half) {
        for (int i = 0; i < 128; ++i) map.emplace(half[i], static_cast<unsigned char>(128 + i));
    }
};

const ReverseTable& reverse(CodePage page) {
    static const ReverseTable t1252(detail::kCp1252);
    static const ReverseTable t850(detail::kCp850);
    static const ReverseTable t437(detail::kCp437);
    switch (page) {
    case CodePage::CP850: return t850;
    case CodePage::CP437: return t437;
    case CodePage::CP1252: break;
    }
    return t1252;
}

// Length of a well-formed UTF-8 sequence starting at pos, 0 when malformed.
std::size_t sequenceLength(std::string_view s, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    std::size_t n = 0;
    char32_t min = 0;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
    } else
        return 0;
    if (pos + n > s.size()) return 0;
    char32_t c = b0 & (0xFF >> (n + 1));
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t utf8Next(std::string_view s, std::size_t& pos) {
    const std::size_t n = sequenceLength(s, pos);
    if (n == 0) {
        // A stray byte stands for its cp1252 character, so nothing is lost silently.
        const auto b = static_cast<unsigned char>(s[pos++]);
        return detail::kCp1252[b - 128];
    }
    const auto b0 = static_cast<unsigned char>(s[pos]);
    char32_t c = n == 1 ? b0 : (b0 & (0xFF >> (n + 1)));
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    pos += n;
    return c;
}

std::string toUtf8(std::string_view bytes, CodePage page) {
    const char32_t* half = upperHalf(page);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else
            appendUtf8(out, half[b - 128]);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8, CodePage page, char replacement) {
    const ReverseTable& rev = reverse(page);
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // A run of plain ASCII goes over in one piece: large files are mostly that.
        std::size_t end = pos;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
        out.append(utf8.data() + pos, end - pos);
        pos = end;
        if (pos == utf8.size()) break;
        const char32_t c = utf8Next(utf8, pos);
        auto it = rev.map.find(c);
        out.push_back(it != rev.map.end() ? static_cast<char>(it->second) : replacement);
    }
    return out;
}

bool fromUtf8Exact(std::string_view utf8, CodePage page, std::string& out, char32_t* missing) {
    const ReverseTable& rev = reverse(page);
    std::string bytes;
    bytes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            bytes.push_back(utf8[pos++]);
            continue;
        }
        const std::size_t n = sequenceLength(utf8, pos);
        const char32_t c = n == 0 ? U'\uFFFD' : utf8Next(utf8, pos);
        auto it = n == 0 ? rev.map.end() : rev.map.find(c);
        if (it == rev.map.end()) {
            if (missing) *missing = c;
            return false;
        }
        bytes.push_back(static_cast<char>(it->second));
    }
    out = std::move(bytes);
    return true;
}

const char* pageNumber(CodePage page) {
    switch (page) {
    case CodePage::CP1252: return "1252";
    case CodePage::CP850: return "850";
    case CodePage::CP437: return "437";
    }
    return "";
}

std::size_t utf8Length(std::string_view utf8) {
    std::size_t pos = 0, count = 0;
    while (pos < utf8.size()) {
        utf8Next(utf8, pos);
        ++count;
    }
    return count;
}

std::string utf8Left(std::string_view utf8, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count && pos < utf8.size(); ++i) utf8Next(utf8, pos);
    return std::string(utf8.substr(0, pos));
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t n = sequenceLength(text, pos);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    return lines;
}

}  // namespace tamo::cp
