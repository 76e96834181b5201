#pragma once
// The route graph file "CSSGEN.CAD" read once into one block of text, with
// its entries found as the settings-file reader finds them: sections and
// keys without regard to case, only the first section of a name and in it
// the first key of a name counting, blanks around names and values dropped,
// one pair of surrounding quotes taken off, the text read as code page 1252.
// A graph of many thousand edges holds no string per line: the entries are
// places in the one text.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamo::raceways {

class RouteGraphFile {
public:
    // The file as it is now; a missing or unreadable file reads as empty.
    explicit RouteGraphFile(const std::string& file);
    // The same rules on text already read (bytes as on disk).
    static RouteGraphFile fromBytes(std::string_view bytes);

    // The entry's value as a settings read of 512 bytes gives it, or `def`
    // when there is none.
    std::string text(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // As the settings file class converts: a number clamped to int, a
    // non-number 0.
    int integer(std::string_view section, std::string_view key, int def) const;
    double number(std::string_view section, std::string_view key, double def) const;
    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;

private:
    RouteGraphFile() = default;
    void parse(std::string_view bytes);

    struct Entry {
        std::size_t nameAt = 0, nameSize = 0, valueAt = 0, valueSize = 0;
    };
    struct Section {
        std::size_t first = 0, end = 0;  // its entries
        // Folded key -> its first entry, for a section of many entries.
        std::unordered_map<std::string, std::size_t> keys;
    };
    const Section* section(std::string_view asked) const;
    // The entry's value as text() gives it; false when there is none (or
    // it is the settings reader's empty mark).
    bool stated(std::string_view section, std::string_view key, std::string& out) const;
    const Entry* find(std::string_view sectionName, std::string_view key) const;
    std::string_view name(const Entry& e) const { return std::string_view(text_).substr(e.nameAt, e.nameSize); }
    std::string_view value(const Entry& e) const { return std::string_view(text_).substr(e.valueAt, e.valueSize); }

    std::string text_;  // the file as UTF-8
    std::vector<Entry> entries_;
    std::vector<Section> sections_;  // the first section of each name
    std::unordered_map<std::string, std::size_t> sectionByName_;
    // The section last asked for, as asked: an edge's dozen values come
    // from one section.
    mutable std::string lastAsked_;
    mutable std::size_t lastSection_ = static_cast<std::size_t>(-1);
};

}  // namespace tamo::raceways
