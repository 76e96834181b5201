#include "objects/oxregiondata.h"

#include <optional>
#include <utility>

#include "common/strings.h"

namespace tamo::objects {
namespace {

struct Line {
    std::size_t begin, end;  // end is past the line break
    std::string text;        // trimmed, without the break
};

std::vector<Line> splitLines(const std::string& s) {
    std::vector<Line> out;
    std::size_t pos = 0;
    while (pos < s.size()) {
        auto nl = s.find('\n', pos);
        const std::size_t end = nl == std::string::npos ? s.size() : nl + 1;
        std::string text = s.substr(pos, (nl == std::string::npos ? s.size() : nl) - pos);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        out.push_back({pos, end, common::trimSpaces(text)});
        pos = end;
    }
    return out;
}

std::optional<std::size_t> findLine(const std::vector<Line>& lines, const char* marker, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].text == marker) return i;
    return std::nullopt;
}

// The raw content of a line without its break.
std::string rawLine(const std::string& s, const Line& l) {
    std::string t = s.substr(l.begin, l.end - l.begin);
    if (!t.empty() && t.back() == '\n') t.pop_back();
    if (!t.empty() && t.back() == '\r') t.pop_back();
    return t;
}

}  // namespace

OXREGIONDATA::OXREGIONDATA(std::string dataText) : _XCDATA(std::move(dataText)) {}

std::string OXREGIONDATA::GETUDA() const {
    const auto lines = splitLines(_XCDATA);
    const auto start = findLine(lines, "[UDA]");
    const std::size_t first = start ? *start + 1 : 0;
    const auto stop = findLine(lines, "[END_UDA]", first);
    if (!stop) return {};
    std::string out;
    for (std::size_t i = first; i < *stop; ++i) out += rawLine(_XCDATA, lines[i]) + "\r\n";
    return out;
}

void OXREGIONDATA::SETUDA(const std::string& text) {
    std::string body = text;
    // The end marker must stand on a line of its own.
    if (!body.empty() && body.back() != '\n') body += "\r\n";
    appendBlock(body);
}

void OXREGIONDATA::SETUDA(const std::vector<std::string>& lines) {
    std::string body;
    for (const auto& l : lines) body += l + "\r\n";
    appendBlock(body);
}

void OXREGIONDATA::appendBlock(const std::string& body) {
    const auto lines = splitLines(_XCDATA);
    std::vector<bool> drop(lines.size(), false);
    const auto start = findLine(lines, "[UDA]");
    const auto stop = findLine(lines, "[END_UDA]", start ? *start + 1 : 0);
    if (stop) {
        // The block as the reader sees it; an outline block inside a block
        // without its opening marker is not part of it and stays.
        bool inRegion = false;
        for (std::size_t i = start ? *start : 0; i <= *stop; ++i) {
            if (!start && lines[i].text == "[REGION]") inRegion = true;
            if (!inRegion) drop[i] = true;
            if (lines[i].text == "[ENDREGION]") inRegion = false;
        }
    } else if (start) {
        drop[*start] = true;  // a stray opening marker would swallow the new block
    }
    std::string kept;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!drop[i]) kept += _XCDATA.substr(lines[i].begin, lines[i].end - lines[i].begin);
    if (!kept.empty() && kept.back() != '\n') kept += "\r\n";
    _XCDATA = kept + "[UDA]\r\n" + body + "[END_UDA]\r\n";
}

bool OXREGIONDATA::HASREGION() const {
    const auto lines = splitLines(_XCDATA);
    const auto start = findLine(lines, "[REGION]");
    if (!start) return false;
    for (std::size_t i = *start + 1; i < lines.size(); ++i) {
        if (lines[i].text == "[ENDREGION]") return false;
        if (!lines[i].text.empty()) return true;
    }
    return false;
}

}  // namespace tamo::objects
