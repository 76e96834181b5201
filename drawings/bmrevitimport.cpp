/*
 * Reads levels and rooms from a room exchange file and inserts them as items below a building.
 * READFROMFILE turns the lines into level names and room records, converts coordinates and marks
 * the levels that rooms refer to. SAVE2OBS then creates those levels, puts the rooms below them
 * and stores each usable outline as region data. The two run in that order, because SAVE2OBS works
 * from the lists the reader filled and changes the tree in memory without saving it.
 */
#include "drawings/bmrevitimport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "app/values/appvalues.h"
#include "classification/oyobs.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxregiondata.h"

namespace tamo::drawings {

namespace {

// Lines of the exchange file are looked at with at most this many characters.
constexpr int kRevitLineChars = 120;
// Ten steps along the chord give nine points between start and end, so a full arc has eleven.
constexpr int kRevitArcSteps = 10;
// Applied unless the program is the US edition, which keeps the file's numbers as they are.
constexpr double kFeetToMetres = 0.3048;

// The file's lines, trimmed, read one after the other. Past the end it has
// nothing more: a record cut off by the end of the file stops there.
class RevitLines {
public:
    // Trimmed once here, so that marks such as "[END]" are recognised with blanks around them.
    explicit RevitLines(std::vector<std::string> lines) : lines_(std::move(lines)) {
        for (auto& l : lines_) l = common::trimSpaces(l);
    }
    bool atEnd() const { return next_ >= lines_.size(); }
    // Null means the end of the file and differs from an empty line, which is handed out as empty
    // text.
    std::optional<std::string> next() {
        if (atEnd()) return std::nullopt;
        return lines_[next_++];
    }
    // A count line: a line not starting with a number (or a missing one) is 0.
    long long count() {
        const auto line = next();
        if (!line) return 0;
        const double v = num::val(*line);
        // Written as a negation so that NaN gives 0 as well as zero and negative values.
        if (!(v > 0)) return 0;
        // Converting a double beyond the integer's range is undefined, so a huge count is capped
        // first. Fractions are cut: 3.9 counts as 3.
        return v >= static_cast<double>(std::numeric_limits<long long>::max()) ? std::numeric_limits<long long>::max()
                                                                               : static_cast<long long>(v);
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

common::OXGPOINT3D revitPoint(const std::string& text) {
    common::OXGPOINT3D p;
    p.FROMSTRING(text);
    return p;
}

// The points of one segment as far as the file holds them: a straight line
// (type 2) gives start and end, an arc (centre, start, end) its start, nine
// points of the chord projected onto the circle, and its end.
std::vector<common::OXGPOINT3D> readRevitSegment(RevitLines& in) {
    std::vector<common::OXGPOINT3D> points;
    const auto type = in.next();
    if (!type) return points;
    // Any type other than 2 is read as an arc with three point lines.
    if (static_cast<long long>(num::val(*type)) == 2) {
        for (int i = 0; i < 2; ++i) {
            const auto line = in.next();
            if (!line) break;
            points.push_back(revitPoint(*line));
        }
        return points;
    }
    const auto centreLine = in.next();
    if (!centreLine) return points;
    const auto startLine = in.next();
    if (!startLine) return points;
    const common::OXGPOINT3D centre = revitPoint(*centreLine);
    const common::OXGPOINT3D start = revitPoint(*startLine);
    // Stored before the end line is read, so an arc cut off there still gives its start.
    points.push_back(start);
    const auto endLine = in.next();
    if (!endLine) return points;
    const common::OXGPOINT3D end = revitPoint(*endLine);
    const double radius = common::OXGDISTANCE2D(centre, start);
    for (int i = 1; i < kRevitArcSteps; ++i) {
        const double f = static_cast<double>(i) / kRevitArcSteps;
        const common::OXGPOINT3D chord(start._XFX + (end._XFX - start._XFX) * f,
                                       start._XFY + (end._XFY - start._XFY) * f);
        // Each chord point is moved along its ray from the centre onto the circle. With centre
        // (0,0), start (1,0) and end (0,1), step 5 takes (0.5,0.5) to about (0.707,0.707). The
        // steps are equal on the chord, not in angle: step 1 lies at about 6.3 degrees, not 9.
        points.push_back(common::OXGPOLAR2D(centre, radius, common::OXGANGLE2D(centre, chord)));
    }
    points.push_back(end);
    return points;
}

BMREVITROOMBOUNDARY readRevitBoundary(RevitLines& in, bool us) {
    BMREVITROOMBOUNDARY boundary;
    const long long segments = in.count();
    // The end of the file stops the loop as well, so an oversized count costs no empty rounds.
    for (long long s = 0; s < segments && !in.atEnd(); ++s) {
        const auto points = readRevitSegment(in);
        // Every segment after the first starts where the previous one ended.
        for (std::size_t i = s == 0 ? 0 : 1; i < points.size(); ++i) {
            // The height is dropped: an outline is flat, and its points are stored as text.
            // Outside the US edition a coordinate of 10 becomes 3.048.
            common::OXGPOINT3D p(points[i]._XFX, points[i]._XFY, 0.0);
            if (!us) {
                p._XFX *= kFeetToMetres;
                p._XFY *= kFeetToMetres;
            }
            boundary._XAPOINTS.push_back(p.ASSTRING());
        }
    }
    return boundary;
}

// The number line was already taken by the caller; name, level, boundary count and the boundaries
// follow in this order. Lines missing at the end leave empty texts or no boundaries.
BMREVITROOM readRevitRoom(RevitLines& in, const std::string& number, bool us) {
    BMREVITROOM room;
    room._XCROOMNO = number;
    std::string name = in.next().value_or(std::string());
    // An empty number would be found at every position without erasing anything, and the loop
    // would not end. With number "101" the name "Office 101" becomes "Office".
    if (!number.empty()) {
        for (auto at = name.find(number); at != std::string::npos; at = name.find(number, at))
            name.erase(at, number.size());
    }
    room._XCROOMNAME = common::trimSpaces(name);
    room._XCLEVEL = in.next().value_or(std::string());
    const long long boundaries = in.count();
    for (long long b = 0; b < boundaries && !in.atEnd(); ++b) room._XABOUNDARIES.push_back(readRevitBoundary(in, us));
    return room;
}

}  // namespace

BMREVITIMPORT& BMREVITIMPORT::INIT() {
    _XALEVELS.clear();
    _XAROOMS.clear();
    _XOCURRENTOB.reset();
    return *this;
}

// Walks the lines in three states: outside a part, in the levels, in the rooms. The levels must
// come first, since reading stops at the end of the rooms. The lists are emptied at the start, so
// a second call replaces the first one's result.
BMREVITIMPORT& BMREVITIMPORT::READFROMFILE(const std::string& path, bool ignoreWithoutGeometry) {
    _XALEVELS.clear();
    _XAROOMS.clear();
    const bool us = app::isUsEdition();
    RevitLines in(common::FILE2ARRAY(path, kRevitLineChars));
    bool inLevels = false;
    bool inRooms = false;
    while (const auto line = in.next()) {
        if (inLevels) {
            if (*line == "[END]")
                inLevels = false;
            else
                _XALEVELS.push_back(Level{*line, false, {}});
        } else if (inRooms) {
            // The room part's end is the end of what is read.
            if (*line == "[END]") break;
            BMREVITROOM room = readRevitRoom(in, *line, us);
            // Geometry means at least one boundary record; a boundary count of 0 drops the room
            // when the flag is set.
            if (!room._XABOUNDARIES.empty() || !ignoreWithoutGeometry) _XAROOMS.push_back(std::move(room));
        } else if (*line == "[LEVELS]") {
            inLevels = true;
        } else if (*line == "[ROOMS]") {
            inRooms = true;
        }
    }
    // Built from the rooms that were kept: a level whose rooms were all dropped stays unused and
    // is not created later.
    std::unordered_map<std::string, bool> named;
    for (const auto& room : _XAROOMS) named[room._XCLEVEL] = true;
    for (auto& level : _XALEVELS) level.used = named.count(level.name) != 0;
    return *this;
}

std::vector<std::string> revitOutlineLines(const BMREVITROOMBOUNDARY& boundary) {
    std::vector<std::string> lines;
    // Two points or fewer enclose no area and give no lines; callers take the empty list as no
    // outline.
    if (boundary._XAPOINTS.size() <= 2) return lines;
    // The direction of the first edge heads the list, followed by all points, so four points give
    // five lines.
    const double angle = common::OXGGRAD(
        common::OXGANGLE2D(revitPoint(boundary._XAPOINTS[0]), revitPoint(boundary._XAPOINTS[1])));
    // The angle is written as the point texts are: the shortest exact decimal text.
    lines.push_back(common::trimSpaces(num::shortestText(angle)));
    lines.insert(lines.end(), boundary._XAPOINTS.begin(), boundary._XAPOINTS.end());
    return lines;
}

// Levels go one step below the building and rooms two. The answer is true as soon as one level was
// created, even if no room followed.
bool BMREVITIMPORT::SAVE2OBS(app::WindowHandle owner, classification::OYOBS& tree,
                             const classification::OYOB& building) {
    const int level = building.levelNumber();
    _XOCURRENTOB.reset();
    if (std::none_of(_XALEVELS.begin(), _XALEVELS.end(), [](const Level& l) { return l.used; })) {
        app::MBOX(owner, "Keine Import-Daten gefunden.", "Info", gui::MB_OK | gui::MB_ICONINFORMATION);
        return false;
    }
    // The first level entry of each name takes the rooms of that name.
    std::unordered_map<std::string, std::size_t> firstOfName;
    bool created = false;
    for (std::size_t i = 0; i < _XALEVELS.size(); ++i) {
        auto& entry = _XALEVELS[i];
        // An existing name is left alone: with the same name at positions 0 and 3 the map keeps 0.
        // Unused levels are entered too, but their oz stays empty.
        firstOfName.emplace(entry.name, i);
        if (!entry.used) continue;
        entry.oz = tree.INSERTLITERAL(building._XCOZ, entry.name, level + 1, {}, true);
        // An empty oz means the level was not inserted; the room loop tests it and skips that
        // level's rooms.
        if (entry.oz.empty()) continue;
        created = true;
        // The first level created is kept for the caller, which selects it in the tree view.
        if (!_XOCURRENTOB) _XOCURRENTOB = tree.SEEKOB(entry.oz);
    }
    // Numbers are compared as text, so "10" comes before "9"; rooms with equal numbers keep the
    // file's order.
    std::stable_sort(_XAROOMS.begin(), _XAROOMS.end(),
                     [](const BMREVITROOM& a, const BMREVITROOM& b) { return a._XCROOMNO < b._XCROOMNO; });
    for (const auto& room : _XAROOMS) {
        const auto found = firstOfName.find(room._XCLEVEL);
        if (found == firstOfName.end() || _XALEVELS[found->second].oz.empty()) continue;
        const std::string oz = tree.INSERTLITERAL(_XALEVELS[found->second].oz, room._XCROOMNO, level + 2,
                                                  room._XCROOMNAME, true);
        // The room item itself is already in the tree here; without a boundary it just gets no
        // region.
        if (oz.empty() || room._XABOUNDARIES.empty()) continue;
        // The first boundary alone becomes the region.
        const auto lines = revitOutlineLines(room._XABOUNDARIES.front());
        if (lines.empty()) continue;
        auto item = tree.SEEKOB(oz);
        if (!item) continue;
        // Built from the item's present data, or from empty text if that is no text; the result
        // then replaces the data.
        objects::OXREGIONDATA region(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string());
        region.SETREGION(lines);
        item->_XUDATA = Value(region._XCDATA);
    }
    return created;
}

double BMREVITIMPORT::NORMANGLE(double degrees) {
    // Infinity minus infinity would turn into NaN below, so values that are not finite go back
    // unchanged.
    if (!std::isfinite(degrees)) return degrees;
    // Brings the angle into -360 up to but not including 360 and keeps the sign of negative ones:
    // 725 gives 5, 360 gives 0, -90 stays.
    if (degrees >= 360.0) degrees -= 360.0 * std::floor(degrees / 360.0);
    // Adds as few full turns as reach -360 or more: for -725 the quotient 365/360 rounds up to 2,
    // which gives -5.
    if (degrees < -360.0) degrees += 360.0 * std::ceil((-360.0 - degrees) / 360.0);
    return degrees;
}

}  // namespace tamo::drawings
