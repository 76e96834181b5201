#include "platform/automation/gaeb90.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace tamo::automation {

namespace {

constexpr std::size_t kRecordWidth = 80;
constexpr std::size_t kCounterColumn = 74;  // 0-based start of the six counter digits
constexpr std::size_t kMaskColumn = 62;     // record 00: the OZ mask, nine columns
constexpr std::size_t kMaskWidth = 9;

// A read-only object: properties, named members and an indexed list.
struct Gaeb90Node : Dispatch {
    Value get(const std::string& property) override {
        if (property == "gCount") return static_cast<std::int32_t>(items.size());
        const auto found = props.find(property);
        return found == props.end() ? Value() : found->second;
    }
    bool put(const std::string&, const Value&) override { return false; }
    Value call(const std::string&, const Values&) override { return {}; }
    DispatchPtr member(const std::string& name, const Values& args) override {
        if (name == "gSeekIndex") {
            const std::int64_t i = args.empty() ? -1 : toInt(args[0]);
            return i >= 0 && i < static_cast<std::int64_t>(items.size()) ? items[static_cast<std::size_t>(i)] : nullptr;
        }
        const auto found = members.find(name);
        return found == members.end() ? nullptr : found->second;
    }
    std::map<std::string, Value> props;
    std::map<std::string, DispatchPtr> members;
    std::vector<DispatchPtr> items;
};

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A GAEB 90 record: 80 characters, the record type two digits or a text
// record ("T" and a digit), the counter digits or blanks.
bool isRecord(const std::string& line) {
    if (line.size() != kRecordWidth) return false;
    if (!(isDigit(line[0]) || line[0] == 'T') || !isDigit(line[1])) return false;
    for (std::size_t i = kCounterColumn; i < kRecordWidth; ++i) {
        if (!isDigit(line[i]) && line[i] != ' ') return false;
    }
    return true;
}

// The lines of the file's bytes: CR LF or LF ends a line; a last line
// without an end counts too.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::string counter(std::size_t n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

class Gaeb90Component : public Gaeb90Node {
public:
    Gaeb90Component() {
        members["gGetError"] = std::make_shared<Gaeb90Node>();
        structure_ = std::make_shared<Gaeb90Node>();
        auto info = std::make_shared<Gaeb90Node>();
        info->members["LVGlied"] = structure_;
        auto boq = std::make_shared<Gaeb90Node>();
        boq->members["LVInfo"] = info;
        auto award = std::make_shared<Gaeb90Node>();
        award->members["LV"] = boq;
        members["Vergabe"] = award;
    }

    Value call(const std::string& method, const Values& args) override {
        const std::string arg = args.empty() ? std::string() : toText(args[0]);
        if (method == "gSetOptions") {
            gaeb2000_ = arg == "disableGaeb90";
            return true;
        }
        if (method == "gRead") return read(arg);
        if (method == "gWrite") return write(arg);
        return {};
    }

private:
    bool read(const std::string& file) {
        clearErrors();
        records_.clear();
        structure_->items.clear();
        const std::optional<std::string> bytes = fs::readFile(file);
        if (!bytes) {
            error("Datei kann nicht gelesen werden: " + file, 0);
            return false;
        }
        const std::vector<std::string> lines = splitLines(*bytes);
        // A file whose first line is no record is no GAEB 90 file at all:
        // one entry instead of one for each of its lines.
        if (lines.empty() || !isRecord(lines.front())) {
            error("Keine GAEB 90-Datei: " + file, lines.empty() ? 0 : 1);
            return false;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!isRecord(lines[i])) {
                error("Zeile ist kein GAEB 90-Satz.", static_cast<long>(i + 1));
                continue;
            }
            records_.push_back(lines[i]);
            if (lines[i].compare(0, 2, "00") == 0) levels(lines[i].substr(kMaskColumn, kMaskWidth));
        }
        return errorCount() == 0;
    }

    bool write(const std::string& file) {
        clearErrors();
        if (gaeb2000_) {
            error("GAEB 2000 wird nicht unterstützt.", 0);
            return false;
        }
        if (records_.empty()) {
            error("Keine GAEB 90-Sätze zu schreiben.", 0);
            return false;
        }
        std::string out;
        out.reserve(records_.size() * (kRecordWidth + 2));
        for (std::size_t i = 0; i < records_.size(); ++i) {
            out += records_[i].substr(0, kCounterColumn) + counter(i + 1) + "\r\n";
        }
        if (!fs::writeFileAtomic(file, out, false)) {
            error("Datei kann nicht geschrieben werden: " + file, 0);
            return false;
        }
        return true;
    }

    // The levels of an OZ mask such as "1122PPPPI": each run of one title
    // digit is a level, the position's digits and the index one more.
    void levels(const std::string& mask) {
        structure_->items.clear();
        char previous = 0;
        std::int32_t position = 0;
        for (char c : mask) {
            if (c == 'P' || c == 'I') {
                ++position;
            } else if (c != ' ') {
                // A NUL first in the mask equals the "no previous" mark: a level all the same.
                if (c != previous || structure_->items.empty())
                    structure_->items.push_back(std::make_shared<Gaeb90Node>());
                auto& level = static_cast<Gaeb90Node&>(*structure_->items.back());
                level.props["Laenge"] = static_cast<std::int32_t>(toInt(level.get("Laenge")) + 1);
            }
            previous = c;
        }
        if (position > 0) {
            auto level = std::make_shared<Gaeb90Node>();
            level->props["Laenge"] = position;
            structure_->items.push_back(level);
        }
    }

    void clearErrors() { members["gGetError"] = std::make_shared<Gaeb90Node>(); }
    void error(const std::string& text, long row) {
        auto entry = std::make_shared<Gaeb90Node>();
        entry->props["gType"] = std::int32_t{1};
        entry->props["gString"] = text;
        entry->props["gRow"] = static_cast<std::int32_t>(row);
        static_cast<Gaeb90Node&>(*members["gGetError"]).items.push_back(entry);
    }
    std::size_t errorCount() { return static_cast<Gaeb90Node&>(*members["gGetError"]).items.size(); }

    bool gaeb2000_ = false;
    std::vector<std::string> records_;
    std::shared_ptr<Gaeb90Node> structure_;
};

}  // namespace

DispatchPtr makeGaeb90Component() { return std::make_shared<Gaeb90Component>(); }

namespace {
// Installed as the library loads, before any object can be asked for.
[[maybe_unused]] const bool g_ownInstalled = (setOwnComponents([](const std::string& name) -> DispatchPtr {
                                                  return name == kGaebComponentName ? makeGaeb90Component() : nullptr;
                                              }),
                                              true);
}  // namespace

}  // namespace tamo::automation
