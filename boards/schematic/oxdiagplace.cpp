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

bool OXDIAG::PREPAREGEN(int depth, const OXDIAGOBJECTPTR& root, int columnLimit) {
    // The sort lines of the placement before that nobody else holds are
    // made again in place (a placement makes one per line, and a large net
    // has many); the rest are let go. The line order itself is new.
    std::vector<OXDIAGSORTLINEPTR> spareSortLines;
    if (_XOSORT && _XOSORT.use_count() == 1) spareSortLines = std::move(_XOSORT->lines);
    _XOSORT.reset();
    _XOSORT = std::make_shared<OXDIAGSORT>();
    std::size_t nextSpare = 0;
    auto sortLine = [&](const OXDIAGUVPTR& uv, const OXDIAGLINEPTR& line, int row, int column) {
        while (nextSpare < spareSortLines.size()) {
            OXDIAGSORTLINEPTR& spare = spareSortLines[nextSpare++];
            if (spare && spare.use_count() == 1) {
                spare->INIT(uv, line, row, column);
                return std::move(spare);
            }
        }
        return std::make_shared<OXDIAGSORTLINE>(uv, line, row, column);
    };
    clearFieldMatrix();
    // However the placement ends, what it left of the one before is cleared.
    struct Finish {
        OXDIAG& generator;
        ~Finish() { generator.finishFieldStore(); }
    } finish{*this};
    rowList.clear();
    if (!log) log = std::make_unique<OXDIAGLOG>(false);
    if (!uvs || !root) return false;
    if (!uvs->SORT(*log)) {
        _XCERRMSG = uvs->_XCERRMSG;
        return false;
    }
    if (uvs->_XAUVS.empty()) return false;
    rootUv = uvs->_XAUVS.front();
    rootUv->_XCUVNAME = placePointName(*root, true);
    const std::string rootHandle = root->GETUNIQUEHANDLE();
    selectedIsRoot = rootUv->_XOOBJECT && rootUv->_XOOBJECT->GETUNIQUEHANDLE() == rootHandle;

    // An object that does not fit even alone: the entry names the object after
    // it, or the object itself when it is the line's last (nothing past the chain).
    auto tooSmall = [&](const OXDIAGLINE& line, int index) {
        _XCERRMSG = kPlaceTooSmall;
        const int n = static_cast<int>(line._XAOBJECTS.size());
        const int named = std::min(index + 1, n);
        (void)log->WRITELOG(_XCERRMSG, named >= 1 ? line._XAOBJECTS[named - 1].get() : nullptr);
        return false;
    };

    int currentRow = 1;
    int gapHeight = 1;
    OXDIAGLINEPTR lastLine;
    for (std::size_t p = 0; p < uvs->_XAUVS.size(); ++p) {
        const OXDIAGUVPTR& uv = uvs->_XAUVS[p];
        if (p > 0) {
            rowList.emplace_back(currentRow, gapHeight);
            ++currentRow;
        }
        uv->_XIMINROW = uv->_XILEVEL == 1 ? 1 : currentRow;
        // The point's column moves right with each split group; its level stays,
        // so that a second placement of the same model lands in the same columns.
        int column = uv->_XILEVEL;
        uv->_XADUPDRAW.clear();
        uv->_XADUPDRAW.emplace_back(column, "");
        if (_XISPLITUV > 0 && !uv->_XALINES.empty()) uv->_XADUPDRAW.front().second = uv->_XALINES.front()->_XCLEVEL2;
        int splitRow = 0;
        std::string previousGroup;
        bool firstLine = true;
        lastLine.reset();
        for (const OXDIAGLINEPTR& line : uv->_XALINES) {
            line->_XATBOBJECTS = &_XATBOBJECTS;
            if (_XLWIRING && line->_XAOBJECTS.empty()) continue;
            if (_XISPLITUV > 0) {
                const std::string group = placeLeft(line->_XCOZ, _XISPLITUV);
                if (!firstLine && group != previousGroup) {
                    splitRow = std::max(splitRow, currentRow);
                    currentRow = 1;
                    column += 3;
                    uv->_XADUPDRAW.emplace_back(column, line->_XCLEVEL2);
                }
                previousGroup = group;
            }
            firstLine = false;
            lastLine = line;
            (void)line->BUILDSUBDIAG(depth);
            const auto& objects = line->_XAOBJECTS;
            const int count = static_cast<int>(objects.size());
            if (!_XLWIRING) {
                const int first = columnLimit == 0 ? count : GETSYMSONROW(columnLimit, column, 1, objects);
                if (first == 0) return tooSmall(*line, 1);
                currentRow += line->GETROWS(false, 1, first);
                rowList.emplace_back(currentRow, line->GETROWS(false, 1, first, false, true));
            }
            if (line->_XLUVCONNECTION) continue;

            _XOSORT->ADDLINE(sortLine(uv, line, currentRow, column));
            const int lineRows = line->GETROWS(_XLWIRING);
            {
                const auto start = INSERTFIELD(currentRow, column);
                start->_XIROWS = lineRows;
                start->_XCGROUPS += line->_XCGROUPS;
                if (selectedIsRoot) {
                    const std::string& number = line->_XCDESCR;
                    if (number.rfind("T1", 0) == 0 || number.rfind("T2", 0) == 0) {
                        start->_XCLINE = number.substr(2);
                        start->_XCLINETEXT = start->_XCLINE;
                    } else {
                        start->_XCLINE = number;
                        start->_XCLINETEXT = line->_XCTEXT;
                    }
                }
            }

            // The objects of the line, row segment by row segment.
            const bool ring = line->_XLLOOP;
            int col = column + 1;
            int firstIndex = 1;
            int lastIndex = columnLimit == 0 ? count : GETSYMSONROW(columnLimit, column, 1, objects);
            if (lastIndex == 0) return tooSmall(*line, 1);
            std::shared_ptr<OXDIAGFIELD> rowFirst;
            std::shared_ptr<OXDIAGFIELD> lastMade;
            bool continuation = false;
            bool spreadCable = false;
            for (int idx = 1; idx <= std::min(lastIndex, count); ++idx) {
                const OXDIAGOBJECTPTR& object = objects[idx - 1];
                const OXDIAGCABLEPTR& cable = idx - 1 < static_cast<int>(line->_XACABLES.size())
                                                  ? line->_XACABLES[idx - 1]
                                                  : kNoCable;
                const bool wraps = columnLimit != 0 && lastIndex < count;
                const bool shown = selectedIsRoot || (object && object->GETUNIQUEHANDLE() == rootHandle);
                std::shared_ptr<OXDIAGFIELD> cell;
                if (shown) {
                    const int segmentRows = line->GETROWS(_XLWIRING, firstIndex, lastIndex, true, true);
                    cell = insertField(currentRow, col, object, selectedIsRoot ? cable : kNoCable);
                    cell->_XIROWS = segmentRows;
                    cell->_XASTACKEDLINES.clear();
                    rowList.emplace_back(currentRow, segmentRows);
                    if (!rowFirst) {
                        rowFirst = cell;
                        if (continuation) cell->_XLVERTGET = true;
                    }
                    if (spreadCable) cell->_XLNOCABLETEXT = true;
                    lastMade = cell;
                    if (wraps) {
                        cell->_XLLOOP = true;
                        if (idx == lastIndex) cell->_XLVERTLOOP = true;
                    } else if (ring && selectedIsRoot) {
                        cell->_XLLOOP = true;
                        if (idx == 1) {
                            cell->_XLENDLOOP = true;
                            rowFirst = cell;
                        }
                        if (idx == count && count > 1) {
                            cell->_XLSTARTLOOP = true;
                            rowFirst->_XOCABLEBACK = cable;
                        }
                    }
                    if (_XLWIRING && ring && count > 1 && selectedIsRoot && idx == count - 1) {
                        cell->_XLLOOPBACK = true;
                        cell->_XOLOOPBACKCABLE = line->_XACABLES.empty() ? OXDIAGCABLEPTR() : line->_XACABLES.back();
                        cell->_XOLOOPBACKFIELD = cellReference(rowFirst);
                        if (line->GETROWS(true, firstIndex, lastIndex, true) < 2) --rowFirst->_XIROW;
                    }
                }
                if (idx == count && !ring) break;
                if (idx != lastIndex && shown) {
                    int extra = 0;
                    if (selectedIsRoot && object) {
                        extra = object->_XSIMAXX / 2;
                        const OXDIAGCABLEPTR& nextCable = idx < static_cast<int>(line->_XACABLES.size())
                                                              ? line->_XACABLES[idx]
                                                              : cable;
                        for (int e = 1; e <= extra; ++e) {
                            const auto spread = insertField(currentRow, col + e, kNoObject, nextCable, true);
                            spread->_XIROWS = lineRows;
                            if (e >= 2) spread->_XLNOCABLETEXT = true;
                            if (ring || wraps) spread->_XLLOOP = true;
                        }
                    }
                    spreadCable = extra > 0;
                    col += extra + 1;
                }
                if (columnLimit != 0 && idx + 1 > lastIndex) {
                    const int finishedRows = std::max(1, line->GETROWS(_XLWIRING, firstIndex, lastIndex));
                    if (idx + 1 == count && ring) {
                        if (rowFirst) rowFirst->_XOCABLEBACK = cable;
                        break;
                    }
                    const bool goesOn = idx < count;
                    if (!goesOn) break;
                    const auto target = rowFirst ? rowFirst : lastMade;
                    if (target) target->_XIVERTCONNECT = std::max(1, lineRows);
                    const int next = GETSYMSONROW(columnLimit, column, idx + 1, objects);
                    if (next == 0) return tooSmall(*line, idx + 1);
                    lastIndex = std::min(count, lastIndex + next);
                    firstIndex = idx + 1;
                    col = column + 1;
                    INSERTFIELD(currentRow, column)->_XIROWS = lineRows;
                    if (_XLWIRING) {
                        currentRow += finishedRows;
                    } else {
                        const int step = std::max(1, line->GETROWS(false, firstIndex, lastIndex) + 1);
                        currentRow += step;
                        if (target) target->_XIVERTCONNECT = step;
                    }
                    rowFirst.reset();
                    continuation = true;
                }
            }
            if (_XLWIRING) {
                currentRow += ring ? 1 : line->GETROWS(true, firstIndex, lastIndex);
            } else {
                ++currentRow;
            }
        }
        currentRow = std::max(currentRow, splitRow);
        uv->_XIMAXROW = currentRow - 1;
        if (uv->_XOPARENT) uv->_XOPARENT->_XIMAXROW = std::max(uv->_XOPARENT->_XIMAXROW, currentRow - 1);
        if (_XLWIRING) {
            const int lastRows = lastLine ? lastLine->GETROWS(true) : 0;
            const bool lastRing = lastLine && lastLine->_XLLOOP;
            currentRow += lastRows + (lastRing ? 1 : -1);
            gapHeight = lastRing ? lastRows + 2 : lastRows;
        } else {
            ++currentRow;
            gapHeight = 1;
        }
    }
    if (!selectedIsRoot) return true;

    // Frames of the points in each of their columns.
    if (_XLWIRING) {
        const int lastRows = lastLine ? lastLine->GETROWS(true) : 0;
        currentRow -= lastRows;
        currentRow += lastLine && lastLine->_XLLOOP ? -1 : 1;
    } else {
        --currentRow;
    }
    for (const OXDIAGUVPTR& uv : uvs->_XAUVS) {
        for (const auto& [frameColumn, label] : uv->_XADUPDRAW) {
            if (frameColumn == 1) uv->_XIMAXROW = std::max(uv->_XIMAXROW, currentRow - 2);
            for (int r = std::max(uv->_XIMINROW, 1); r <= uv->_XIMAXROW; ++r) {
                const auto f = INSERTFIELD(r, frameColumn);
                if (!f) continue;
                f->_XLUVFRAME = true;
                if (_XLWIRING) f->_XOUVSYM = uv->_XOOBJECT;
                if (r == uv->_XIMINROW) {
                    f->_XCUVNAME = uv->_XOOBJECT ? placePointName(*uv->_XOOBJECT, false) : std::string();
                    if (!label.empty()) f->_XCUVNAME += " / " + label;
                    f->_XOUVSYM = uv->_XOOBJECT;
                    f->_XLUVFRAMESTART = true;
                }
                if (r == uv->_XIMAXROW) f->_XLUVFRAMEEND = true;
            }
        }
    }

    // Connections across to the sub-distribution points.
    std::map<std::string, int> connectionsOf;
    for (const OXDIAGUVPTR& uv : uvs->_XAUVS) {
        const int column = uv->_XILEVEL;
        for (const OXDIAGLINEPTR& line : uv->_XALINES) {
            if (!line->_XLUVCONNECTION || line->_XAOBJECTS.empty()) continue;
            const OXDIAGUVPTR sub = uvs->GETUV(line->_XAOBJECTS.back()->GETUNIQUEHANDLE());
            if (!sub) continue;
            const int row = sub->_XIMINROW + connectionsOf[sub->_XCHANDLE]++;
            const OXDIAGCABLEPTR firstCable = line->_XACABLES.empty() ? OXDIAGCABLEPTR() : line->_XACABLES.front();
            const auto feed = INSERTFIELD(row, column);
            if (!feed) continue;
            feed->_XCLINE = line->_XCDESCR;
            feed->_XCLINETEXT = line->_XCTEXT;
            feed->_XLUVCONNECTION = true;
            feed->_XOCABLE = firstCable;
            for (const auto& subLine : sub->_XALINES) feed->_XCGROUPS += subLine->_XCGROUPS;
            std::shared_ptr<OXDIAGFIELD> lastCell;
            if (column + 1 < sub->_XILEVEL) {
                lastCell = INSERTFIELD(row, column + 1);
                lastCell->_XOCABLE = firstCable;
            }
            for (int c = column + 2; c < sub->_XILEVEL; ++c) {
                lastCell = INSERTFIELD(row, c);
                lastCell->_XOCABLE = std::make_shared<OXDIAGCABLE>("", "");
            }
            if (_XLWIRING && lastCell) {
                lastCell->_XOUVSYM = line->_XAOBJECTS.back();
                lastCell->_XCLINE = line->_XCDESCR;
                lastCell->_XLUVCONNECTION = true;
                lastCell->_XLLOOPLINE = line->_XLLOOP;
            }
        }
    }
    return pageBreakStep();
}

}  // namespace tamo::boards::schematic
