// Field placement: the analysed model on the field matrix, one column per
// distribution point level, one cell per object, with the line order
// recorded and the page breaks computed at the end.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boards/schematic/oxdiag.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"

namespace tamo::boards::schematic {

namespace {

using objects::OXI;

const char* const kPlaceTooSmall = "Gewählte Blattgrösse nicht ausreichend.";
// The cable of a position past the line's cables: none.
const OXDIAGCABLEPTR kNoCable;
const OXDIAGOBJECTPTR kNoObject;

// Columns an object takes on a row: its own cell and the extra cells of a wide sub-diagram.
int placeObjectWidth(const OXDIAGOBJECT& object) {
    const int maxx = object._XSIMAXX;
    int width = maxx < 3 ? 1 : maxx / 2;
    if (maxx > 1) ++width;
    return width;
}

// The name a point's frame shows: the software address, else board name and plant code.
std::string placePointName(const OXDIAGOBJECT& object, bool trimBoth) {
    std::string address = trimBoth ? common::trimSpaces(object.cargo(2)) : common::rtrimSpaces(object.cargo(2));
    if (!address.empty()) return address;
    std::string name = object.GETPROPVALUE(OXI::KPROPCMUV);
    const std::string plant = object.GETPROPVALUE(OXI::KPROPAOK);
    if (!plant.empty()) name += " " + plant;
    return name;
}

std::string placeLeft(const std::string& text, int count) {
    return count <= 0 ? std::string() : cp::utf8Left(text, static_cast<std::size_t>(count));
}

}  // namespace

int OXDIAG::GETSYMSONROW(int limit, int startColumn, int startIndex, const std::vector<OXDIAGOBJECTPTR>& objects) {
    int column = startColumn - 1;
    int count = 0;
    for (int i = std::max(startIndex, 1); i <= static_cast<int>(objects.size()); ++i) {
        column += objects[i - 1] ? placeObjectWidth(*objects[i - 1]) : 1;
        if (column > limit) return count;
        ++count;
    }
    return static_cast<int>(objects.size());
}

namespace {

// The cable at a position of the line, else the one given.
const OXDIAGCABLEPTR& placeCableOr(const OXDIAGLINE& line, int index, const OXDIAGCABLEPTR& fallback) {
    return index < static_cast<int>(line._XACABLES.size()) ? line._XACABLES[static_cast<std::size_t>(index)] : fallback;
}

}  // namespace

// One placement's state, shared by its steps: the row the next entry goes
// to, the current point's column and split group, and the sort lines of the
// placement before that can be made again.
struct OXDIAG::PlaceRun {
    // How far the objects of one line are placed: the row segment on hand.
    struct Segment {
        Segment(OXDIAGLINE& placed, int rows, int column)
            : line(placed),
              count(static_cast<int>(placed._XAOBJECTS.size())),
              lineRows(rows),
              ring(placed._XLLOOP),
              col(column + 1) {}
        OXDIAGLINE& line;
        const int count;
        const int lineRows;
        const bool ring;
        int col;
        int firstIndex = 1;
        int lastIndex = 0;
        std::shared_ptr<OXDIAGFIELD> rowFirst;
        std::shared_ptr<OXDIAGFIELD> lastMade;
        bool continuation = false;
        bool spreadCable = false;
    };
    // What follows a row segment that is full.
    enum class Wrap { next, done, failed };

    PlaceRun(OXDIAG& generator, int subDiagramDepth, int limit)
        : d(generator), depth(subDiagramDepth), columnLimit(limit) {}

    OXDIAG& d;
    const int depth;
    const int columnLimit;
    std::vector<OXDIAGSORTLINEPTR> spareSortLines;
    std::size_t nextSpare = 0;
    std::string rootHandle;
    int currentRow = 1;
    int gapHeight = 1;
    OXDIAGLINEPTR lastLine;
    int column = 0;
    int splitRow = 0;
    std::string previousGroup;
    bool firstLine = true;

    // Keeps the sort lines of the placement before that nobody else holds and starts a new line order.
    void startSort() {
        // The sort lines of the placement before that nobody else holds are
        // made again in place (a placement makes one per line, and a large net
        // has many); the rest are let go. The line order itself is new.
        if (d._XOSORT && d._XOSORT.use_count() == 1) spareSortLines = std::move(d._XOSORT->lines);
        d._XOSORT.reset();
        d._XOSORT = std::make_shared<OXDIAGSORT>();
    }

    // A sort line for a placed line: a kept one made again, else a new one.
    OXDIAGSORTLINEPTR sortLine(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int col) {
        while (nextSpare < spareSortLines.size()) {
            OXDIAGSORTLINEPTR& spare = spareSortLines[nextSpare++];
            if (spare && spare.use_count() == 1) {
                spare->INIT(uv, line, row, col);
                return std::move(spare);
            }
        }
        return std::make_shared<OXDIAGSORTLINE>(uv, line, row, col);
    }

    // Puts the points in order; FALSE without a model, a root or any point.
    bool sortPoints(const OXDIAGOBJECTPTR& root) {
        if (!d.uvs || !root) return false;
        if (!d.uvs->SORT(*d.log)) {
            d._XCERRMSG = d.uvs->_XCERRMSG;
            return false;
        }
        return !d.uvs->_XAUVS.empty();
    }

    // Names the first point after the chosen root and notes whether the root is that point.
    void chooseRoot(const OXDIAGOBJECT& root) {
        d.rootUv = d.uvs->_XAUVS.front();
        d.rootUv->_XCUVNAME = placePointName(root, true);
        rootHandle = root.GETUNIQUEHANDLE();
        d.selectedIsRoot = d.rootUv->_XOOBJECT && d.rootUv->_XOOBJECT->GETUNIQUEHANDLE() == rootHandle;
    }

    // An object that does not fit even alone: the entry names the object after
    // it, or the object itself when it is the line's last (nothing past the chain).
    void reportTooSmall(const OXDIAGLINE& line, int index) {
        d._XCERRMSG = kPlaceTooSmall;
        const int n = static_cast<int>(line._XAOBJECTS.size());
        const int named = std::min(index + 1, n);
        (void)d.log->WRITELOG(d._XCERRMSG, named >= 1 ? line._XAOBJECTS[named - 1].get() : nullptr);
    }

    // Places one point with all its lines; FALSE when an object does not fit the page.
    bool placePoint(std::size_t p) {
        const OXDIAGUVPTR& uv = d.uvs->_XAUVS[p];
        startPoint(*uv, p > 0);
        for (const OXDIAGLINEPTR& line : uv->_XALINES)
            if (!placeLine(uv, line)) return false;
        finishPoint(*uv);
        return true;
    }

    // The gap before a point after the first, its first row and its first frame column.
    void startPoint(OXDIAGUV& uv, bool afterAnother) {
        if (afterAnother) {
            d.rowList.emplace_back(currentRow, gapHeight);
            ++currentRow;
        }
        uv._XIMINROW = uv._XILEVEL == 1 ? 1 : currentRow;
        // The point's column moves right with each split group; its level stays,
        // so that a second placement of the same model lands in the same columns.
        column = uv._XILEVEL;
        uv._XADUPDRAW.clear();
        uv._XADUPDRAW.emplace_back(column, "");
        if (d._XISPLITUV > 0 && !uv._XALINES.empty()) uv._XADUPDRAW.front().second = uv._XALINES.front()->_XCLEVEL2;
        splitRow = 0;
        previousGroup.clear();
        firstLine = true;
        lastLine.reset();
    }

    // Places one line of a point; FALSE when one of its objects does not fit the page.
    bool placeLine(const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line) {
        line->_XATBOBJECTS = &d._XATBOBJECTS;
        if (d._XLWIRING && line->_XAOBJECTS.empty()) return true;
        if (d._XISPLITUV > 0) nextSplitGroup(*uv, *line);
        firstLine = false;
        lastLine = line;
        (void)line->BUILDSUBDIAG(depth);
        if (!d._XLWIRING && !addLineRows(*line)) return false;
        if (line->_XLUVCONNECTION) return true;

        d._XOSORT->ADDLINE(sortLine(uv, line, currentRow, column));
        Segment segment(*line, line->GETROWS(d._XLWIRING), column);
        placeLineStart(segment);
        segment.lastIndex = columnLimit == 0 ? segment.count : GETSYMSONROW(columnLimit, column, 1, line->_XAOBJECTS);
        if (segment.lastIndex == 0) {
            reportTooSmall(*line, 1);
            return false;
        }
        if (!placeObjects(segment)) return false;
        endLine(segment);
        return true;
    }

    // A line of a new split group starts a new column at the top.
    void nextSplitGroup(OXDIAGUV& uv, const OXDIAGLINE& line) {
        const std::string group = placeLeft(line._XCOZ, d._XISPLITUV);
        if (!firstLine && group != previousGroup) {
            splitRow = std::max(splitRow, currentRow);
            currentRow = 1;
            column += 3;
            uv._XADUPDRAW.emplace_back(column, line._XCLEVEL2);
        }
        previousGroup = group;
    }

    // The rows a line's first segment takes; FALSE when its first object does not fit the page.
    bool addLineRows(const OXDIAGLINE& line) {
        const int count = static_cast<int>(line._XAOBJECTS.size());
        const int first = columnLimit == 0 ? count : GETSYMSONROW(columnLimit, column, 1, line._XAOBJECTS);
        if (first == 0) {
            reportTooSmall(line, 1);
            return false;
        }
        currentRow += line.GETROWS(false, 1, first);
        d.rowList.emplace_back(currentRow, line.GETROWS(false, 1, first, false, true));
        return true;
    }

    // The line's start cell in the point's column, with its number and text under the root.
    void placeLineStart(const Segment& segment) {
        const OXDIAGLINE& line = segment.line;
        const auto start = d.INSERTFIELD(currentRow, column);
        start->_XIROWS = segment.lineRows;
        start->_XCGROUPS += line._XCGROUPS;
        if (!d.selectedIsRoot) return;
        const std::string& number = line._XCDESCR;
        if (number.rfind("T1", 0) == 0 || number.rfind("T2", 0) == 0) {
            start->_XCLINE = number.substr(2);
            start->_XCLINETEXT = start->_XCLINE;
        } else {
            start->_XCLINE = number;
            start->_XCLINETEXT = line._XCTEXT;
        }
    }

    // The objects of the line, row segment by row segment; FALSE when one does not fit the page.
    bool placeObjects(Segment& segment) {
        const auto& objects = segment.line._XAOBJECTS;
        for (int idx = 1; idx <= std::min(segment.lastIndex, segment.count); ++idx) {
            const OXDIAGOBJECTPTR& object = objects[idx - 1];
            const OXDIAGCABLEPTR& cable = placeCableOr(segment.line, idx - 1, kNoCable);
            const bool wraps = columnLimit != 0 && segment.lastIndex < segment.count;
            const bool shown = d.selectedIsRoot || (object && object->GETUNIQUEHANDLE() == rootHandle);
            if (shown) placeCell(segment, idx, object, cable, wraps);
            if (idx == segment.count && !segment.ring) break;
            if (idx != segment.lastIndex && shown) spreadObject(segment, idx, object, cable, wraps);
            if (columnLimit != 0 && idx + 1 > segment.lastIndex) {
                const Wrap next = wrapRow(segment, idx, cable);
                if (next == Wrap::failed) return false;
                if (next == Wrap::done) break;
            }
        }
        return true;
    }

    // The cell of one shown object with its rows and the marks of its segment.
    void placeCell(Segment& segment, int idx, const OXDIAGOBJECTPTR& object, const OXDIAGCABLEPTR& cable, bool wraps) {
        const int segmentRows = segment.line.GETROWS(d._XLWIRING, segment.firstIndex, segment.lastIndex, true, true);
        const std::shared_ptr<OXDIAGFIELD> cell = d.insertField(currentRow, segment.col, object,
                                                                d.selectedIsRoot ? cable : kNoCable);
        cell->_XIROWS = segmentRows;
        cell->_XASTACKEDLINES.clear();
        d.rowList.emplace_back(currentRow, segmentRows);
        if (!segment.rowFirst) {
            segment.rowFirst = cell;
            if (segment.continuation) cell->_XLVERTGET = true;
        }
        if (segment.spreadCable) cell->_XLNOCABLETEXT = true;
        segment.lastMade = cell;
        markLoop(segment, cell, idx, cable, wraps);
        markLoopBack(segment, *cell, idx);
    }

    // A cell of a wrapped line or of a ring under the root is drawn as a loop.
    void markLoop(Segment& segment, const std::shared_ptr<OXDIAGFIELD>& cell, int idx, const OXDIAGCABLEPTR& cable,
                  bool wraps) {
        if (wraps) {
            cell->_XLLOOP = true;
            if (idx == segment.lastIndex) cell->_XLVERTLOOP = true;
        } else if (segment.ring && d.selectedIsRoot) {
            cell->_XLLOOP = true;
            if (idx == 1) {
                cell->_XLENDLOOP = true;
                segment.rowFirst = cell;
            }
            if (idx == segment.count && segment.count > 1) {
                cell->_XLSTARTLOOP = true;
                segment.rowFirst->_XOCABLEBACK = cable;
            }
        }
    }

    // In a wiring plan the last but one cell of a ring carries the cable back to the ring's start.
    void markLoopBack(Segment& segment, OXDIAGFIELD& cell, int idx) {
        if (!d._XLWIRING || !segment.ring || segment.count <= 1 || !d.selectedIsRoot || idx != segment.count - 1)
            return;
        const OXDIAGLINE& line = segment.line;
        cell._XLLOOPBACK = true;
        cell._XOLOOPBACKCABLE = line._XACABLES.empty() ? OXDIAGCABLEPTR() : line._XACABLES.back();
        cell._XOLOOPBACKFIELD = d.cellReference(segment.rowFirst);
        if (line.GETROWS(true, segment.firstIndex, segment.lastIndex, true) < 2) --segment.rowFirst->_XIROW;
    }

    // The extra cells a wide sub-diagram takes to the right of its object.
    void spreadObject(Segment& segment, int idx, const OXDIAGOBJECTPTR& object, const OXDIAGCABLEPTR& cable,
                      bool wraps) {
        int extra = 0;
        if (d.selectedIsRoot && object) {
            extra = object->_XSIMAXX / 2;
            const OXDIAGCABLEPTR& nextCable = placeCableOr(segment.line, idx, cable);
            for (int e = 1; e <= extra; ++e) {
                const auto spread = d.insertField(currentRow, segment.col + e, kNoObject, nextCable, true);
                spread->_XIROWS = segment.lineRows;
                if (e >= 2) spread->_XLNOCABLETEXT = true;
                if (segment.ring || wraps) spread->_XLLOOP = true;
            }
        }
        segment.spreadCable = extra > 0;
        segment.col += extra + 1;
    }

    // A full row segment: the line goes on in the next rows, or ends here.
    Wrap wrapRow(Segment& segment, int idx, const OXDIAGCABLEPTR& cable) {
        OXDIAGLINE& line = segment.line;
        const int finishedRows = std::max(1, line.GETROWS(d._XLWIRING, segment.firstIndex, segment.lastIndex));
        if (idx + 1 == segment.count && segment.ring) {
            if (segment.rowFirst) segment.rowFirst->_XOCABLEBACK = cable;
            return Wrap::done;
        }
        const bool goesOn = idx < segment.count;
        if (!goesOn) return Wrap::done;
        const auto target = segment.rowFirst ? segment.rowFirst : segment.lastMade;
        if (target) target->_XIVERTCONNECT = std::max(1, segment.lineRows);
        const int next = GETSYMSONROW(columnLimit, column, idx + 1, line._XAOBJECTS);
        if (next == 0) {
            reportTooSmall(line, idx + 1);
            return Wrap::failed;
        }
        segment.lastIndex = std::min(segment.count, segment.lastIndex + next);
        segment.firstIndex = idx + 1;
        segment.col = column + 1;
        d.INSERTFIELD(currentRow, column)->_XIROWS = segment.lineRows;
        if (d._XLWIRING) {
            currentRow += finishedRows;
        } else {
            const int step = std::max(1, line.GETROWS(false, segment.firstIndex, segment.lastIndex) + 1);
            currentRow += step;
            if (target) target->_XIVERTCONNECT = step;
        }
        segment.rowFirst.reset();
        segment.continuation = true;
        return Wrap::next;
    }

    // The row after a placed line.
    void endLine(const Segment& segment) {
        if (d._XLWIRING) {
            currentRow += segment.ring ? 1 : segment.line.GETROWS(true, segment.firstIndex, segment.lastIndex);
        } else {
            ++currentRow;
        }
    }

    // The last row of a placed point (and of its parent) and the gap before the next point.
    void finishPoint(OXDIAGUV& uv) {
        currentRow = std::max(currentRow, splitRow);
        uv._XIMAXROW = currentRow - 1;
        if (uv._XOPARENT) uv._XOPARENT->_XIMAXROW = std::max(uv._XOPARENT->_XIMAXROW, currentRow - 1);
        if (d._XLWIRING) {
            const int lastRows = lastLine ? lastLine->GETROWS(true) : 0;
            const bool lastRing = lastLine && lastLine->_XLLOOP;
            currentRow += lastRows + (lastRing ? 1 : -1);
            gapHeight = lastRing ? lastRows + 2 : lastRows;
        } else {
            ++currentRow;
            gapHeight = 1;
        }
    }

    // Frames of the points in each of their columns.
    void drawFrames() {
        if (d._XLWIRING) {
            const int lastRows = lastLine ? lastLine->GETROWS(true) : 0;
            currentRow -= lastRows;
            currentRow += lastLine && lastLine->_XLLOOP ? -1 : 1;
        } else {
            --currentRow;
        }
        for (const OXDIAGUVPTR& uv : d.uvs->_XAUVS) {
            for (const auto& [frameColumn, label] : uv->_XADUPDRAW) {
                if (frameColumn == 1) uv->_XIMAXROW = std::max(uv->_XIMAXROW, currentRow - 2);
                drawFrame(*uv, frameColumn, label);
            }
        }
    }

    // The frame of a point in one column, with its name and symbol on its first row.
    void drawFrame(const OXDIAGUV& uv, int frameColumn, const std::string& label) {
        for (int r = std::max(uv._XIMINROW, 1); r <= uv._XIMAXROW; ++r) {
            const auto f = d.INSERTFIELD(r, frameColumn);
            if (!f) continue;
            f->_XLUVFRAME = true;
            if (d._XLWIRING) f->_XOUVSYM = uv._XOOBJECT;
            if (r == uv._XIMINROW) {
                f->_XCUVNAME = uv._XOOBJECT ? placePointName(*uv._XOOBJECT, false) : std::string();
                if (!label.empty()) f->_XCUVNAME += " / " + label;
                f->_XOUVSYM = uv._XOOBJECT;
                f->_XLUVFRAMESTART = true;
            }
            if (r == uv._XIMAXROW) f->_XLUVFRAMEEND = true;
        }
    }

    // Connections across to the sub-distribution points.
    void drawConnections() {
        std::map<std::string, int> connectionsOf;
        for (const OXDIAGUVPTR& uv : d.uvs->_XAUVS)
            for (const OXDIAGLINEPTR& line : uv->_XALINES) drawConnection(uv->_XILEVEL, *line, connectionsOf);
    }

    // The feed of one sub-distribution point from its line, across the columns between them.
    void drawConnection(int fromColumn, const OXDIAGLINE& line, std::map<std::string, int>& connectionsOf) {
        if (!line._XLUVCONNECTION || line._XAOBJECTS.empty()) return;
        const OXDIAGUVPTR sub = d.uvs->GETUV(line._XAOBJECTS.back()->GETUNIQUEHANDLE());
        if (!sub) return;
        const int row = sub->_XIMINROW + connectionsOf[sub->_XCHANDLE]++;
        const OXDIAGCABLEPTR firstCable = line._XACABLES.empty() ? OXDIAGCABLEPTR() : line._XACABLES.front();
        const auto feed = d.INSERTFIELD(row, fromColumn);
        if (!feed) return;
        feed->_XCLINE = line._XCDESCR;
        feed->_XCLINETEXT = line._XCTEXT;
        feed->_XLUVCONNECTION = true;
        feed->_XOCABLE = firstCable;
        for (const auto& subLine : sub->_XALINES) feed->_XCGROUPS += subLine->_XCGROUPS;
        std::shared_ptr<OXDIAGFIELD> lastCell;
        if (fromColumn + 1 < sub->_XILEVEL) {
            lastCell = d.INSERTFIELD(row, fromColumn + 1);
            lastCell->_XOCABLE = firstCable;
        }
        for (int c = fromColumn + 2; c < sub->_XILEVEL; ++c) {
            lastCell = d.INSERTFIELD(row, c);
            lastCell->_XOCABLE = std::make_shared<OXDIAGCABLE>("", "");
        }
        if (d._XLWIRING && lastCell) {
            lastCell->_XOUVSYM = line._XAOBJECTS.back();
            lastCell->_XCLINE = line._XCDESCR;
            lastCell->_XLUVCONNECTION = true;
            lastCell->_XLLOOPLINE = line._XLLOOP;
        }
    }
};

bool OXDIAG::PREPAREGEN(int depth, const OXDIAGOBJECTPTR& root, int columnLimit) {
    PlaceRun run(*this, depth, columnLimit);
    run.startSort();
    clearFieldMatrix();
    // However the placement ends, what it left of the one before is cleared.
    struct Finish {
        OXDIAG& generator;
        ~Finish() { generator.finishFieldStore(); }
    } finish{*this};
    rowList.clear();
    if (!log) log = std::make_unique<OXDIAGLOG>(false);
    if (!run.sortPoints(root)) return false;
    run.chooseRoot(*root);
    for (std::size_t p = 0; p < uvs->_XAUVS.size(); ++p)
        if (!run.placePoint(p)) return false;
    if (!selectedIsRoot) return true;
    run.drawFrames();
    run.drawConnections();
    return pageBreakStep();
}

}  // namespace tamo::boards::schematic
