/*
 * Cuts the outline block and the attribute block out of an item's data text and writes them back,
 * a block being the lines between a start and an end marker. The getters, setters and deleters
 * pass _XCDATA with one of two marker pairs to the same helpers, which split the text into lines
 * to find the markers. Vertices, area and room height are worked out from the extracted content on
 * each call, so a change to _XCDATA shows at once.
 */
#include "objects/oxregiondata.h"

#include <memory>
#include <optional>
#include <utility>

#include "classification/classlinks.h"
#include "common/strings.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "objects/udaset.h"

namespace tamo::objects {
namespace {

struct BlockKind {
    const char* start;
    const char* end;
};
constexpr BlockKind kRegionBlock{"[REGION]", "[ENDREGION]"};
constexpr BlockKind kUdaBlock{"[UDA]", "[END_UDA]"};

// Looks at position 0 only: "[REGION] x" counts as a marker line, " [REGION]" with a leading blank
// does not.
bool regionLineBegins(const std::string& line, const char* marker) { return line.rfind(marker, 0) == 0; }

// The first line, counted from the top, that begins with the marker.
std::optional<std::size_t> firstMarkerLine(const common::StringArray& lines, const char* marker) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (regionLineBegins(lines[i], marker)) return i;
    return std::nullopt;
}

std::string readBlock(const std::string& data, const BlockKind& kind) {
    const auto lines = common::MEMO2ARRAYCRLF(data);
    const auto s = firstMarkerLine(lines, kind.start);
    const auto e = firstMarkerLine(lines, kind.end);
    if (!s || !e || *e < *s) return {};
    std::string out;
    for (std::size_t i = *s + 1; i < *e; ++i) out += lines[i] + "\r\n";
    return out;
}

void deleteBlock(std::string& data, const BlockKind& kind) {
    auto lines = common::MEMO2ARRAYCRLF(data);
    const auto s = firstMarkerLine(lines, kind.start);
    if (!s) return;
    const auto e = firstMarkerLine(lines, kind.end);
    if (e && *e > *s)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*s),
                    lines.begin() + static_cast<std::ptrdiff_t>(*e) + 1);
    data = common::ARRAY2MEMO(lines);
}

// Removes every block of the kind and every marker line of it that pairs
// with nothing: left behind, an older block or a stray marker would be read
// in place of the block just written.
void removeAllBlocks(std::string& data, const BlockKind& kind) {
    auto lines = common::MEMO2ARRAYCRLF(data);
    common::StringArray kept;
    bool found = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (regionLineBegins(lines[i], kind.start)) {
            found = true;
            // The scan passes over further start lines: of start, a, start, b, end all five lines
            // go. Without an end line below, i stays put and the following lines are judged one by
            // one.
            std::size_t j = i + 1;
            while (j < lines.size() && !regionLineBegins(lines[j], kind.end)) ++j;
            if (j < lines.size()) i = j;  // the whole block; else the start line alone
            continue;
        }
        // Only an end line without an open start gets here, as a paired one was skipped together
        // with its block.
        if (regionLineBegins(lines[i], kind.end)) {
            found = true;
            continue;
        }
        kept.push_back(lines[i]);
    }
    // The text is rebuilt only when a line was dropped. The line break matters because a marker
    // appended to an unfinished last line would not stand at position 0 and regionLineBegins would
    // miss it.
    if (found) {
        data = common::ARRAY2MEMO(kept);
    } else if (!data.empty() && data.back() != '\n') {
        // A text edited outside the system may lack the last line break.
        data += "\r\n";
    }
}

// The old blocks must go before the new one is appended, or they would be found first. Empty
// content still writes both marker lines, which read back as an empty block.
void replaceBlock(std::string& data, const BlockKind& kind, const std::string& content) {
    removeAllBlocks(data, kind);
    data += kind.start;
    data += "\r\n";
    data += content;
    if (!content.empty() && content.back() != '\n') data += "\r\n";
    data += kind.end;
    data += "\r\n";
}

}  // namespace

OXREGIONDATA::OXREGIONDATA(std::string dataText) : _XCDATA(std::move(dataText)) {}

// Swaps the text only, leaves _XSIRC as it is and returns the object for chaining.
OXREGIONDATA& OXREGIONDATA::INIT(std::string dataText) {
    _XCDATA = std::move(dataText);
    return *this;
}

std::string OXREGIONDATA::GETREGION() const { return readBlock(_XCDATA, kRegionBlock); }
std::string OXREGIONDATA::GETUDA() const { return readBlock(_XCDATA, kUdaBlock); }

bool OXREGIONDATA::HASREGION() const {
    for (const char c : GETREGION())
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return true;
    return false;
}

bool OXREGIONDATA::DELETEREGION() {
    deleteBlock(_XCDATA, kRegionBlock);
    return true;
}

bool OXREGIONDATA::DELETEUDA() {
    deleteBlock(_XCDATA, kUdaBlock);
    return true;
}

bool OXREGIONDATA::SETREGION(const std::vector<std::string>& lines) {
    replaceBlock(_XCDATA, kRegionBlock, common::ARRAY2MEMO(lines));
    return true;
}

bool OXREGIONDATA::SETREGION(const std::string& text) {
    replaceBlock(_XCDATA, kRegionBlock, text);
    return true;
}

bool OXREGIONDATA::SETUDA(const std::vector<std::string>& lines) {
    replaceBlock(_XCDATA, kUdaBlock, common::ARRAY2MEMO(lines));
    return true;
}

bool OXREGIONDATA::SETUDA(const std::string& text) {
    replaceBlock(_XCDATA, kUdaBlock, text);
    return true;
}

std::vector<common::OXGPOINT3D> OXREGIONDATA::GETREGIONPOINTARRAY(bool close) const {
    // Of five lines (orientation, A, B, C, A) the loop takes indexes 1 to 3 and yields A, B, C.
    // The test is written i + 1 < size because size - 1 would wrap around for an empty list.
    const auto lines = common::MEMO2ARRAYCRLF(GETREGION());
    std::vector<common::OXGPOINT3D> points;
    // The orientation line and the closing vertex are not read.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        common::OXGPOINT3D p;
        p.FROMSTRING(lines[i]);
        points.push_back(p);
    }
    // A, B, C becomes A, B, C, A. A single point or an empty list is left as it is.
    if (close && points.size() >= 2 && !points.front().POINTEQUAL(points.back())) {
        common::OXGPOINT3D first;
        first.FROMPOINT(points.front());
        points.push_back(first);
    }
    return points;
}

double OXREGIONDATA::GETREGIONVALUE() const { return common::OXGAREA(GETREGIONPOINTARRAY(true)); }

std::string OXREGIONDATA::GETHEIGHT(objects::ASHRAEUDAS* list) const {
    // Keeps the fallback list alive until the return, since list only borrows it. A list passed in
    // stays the caller's and takes the values read below.
    std::unique_ptr<objects::ASHRAEUDAS> own;
    if (!list) {
        own = std::make_unique<objects::ASHRAEUDAS>();
        list = own.get();
    }
    const objects::UDASETS sets(*list, list->_XCINIFILE);
    const auto set = sets.GETSETBYNAME(list->_XCSETROOM);
    objects::OXIOBJECT work;
    work.READFROMOBJECTDATA(GETUDA());
    // The set shares the list's definitions: it sees the values read here.
    list->READFROMOBJECT(work);
    // Tested after the read, so a caller's list receives the item's values even when there is no
    // such set.
    if (!set || !set->_XOUDAS) return {};
    const auto height = set->_XOUDAS->SEEKATT(list->_XCHEIGHTUDA);
    return height ? height->_XCVALUE : std::string();
}

void installItemRegionTest() {
    // Builds a new object for each question, so no state passes from one item to the next.
    classification::setRegionTest([](const std::string& dataText) { return OXREGIONDATA(dataText).HASREGION(); });
}

}  // namespace tamo::objects
