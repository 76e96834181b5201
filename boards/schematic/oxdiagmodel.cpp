/*
 * Builds the cable diagram in memory: lines of objects joined by cables, branches stacked on
 * objects, and the distribution points the lines start from. OXDIAGLINE::ADDCONNECTION either
 * extends a line or hangs a branch on one of its objects, and BUILDSUBDIAG later lays these
 * branches out as a grid for each object. For the points the order of calls matters: they are
 * added and their outgoing lines counted, PURGE drops those that are none and sets the rest to
 * level 1, SETUVLEVELS pushes fed points below their feeders, and SORT derives the hierarchical
 * keys from these levels.
 */
#include "boards/schematic/oxdiagmodel.h"

#include <algorithm>
#include <ostream>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "boards/schematic/oxdiaglog.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"

namespace tamo::boards::schematic {

namespace {

using objects::OXI;

// The text padded with blanks, or cut, to `width` characters.
std::string diagPadded(const std::string& text, std::size_t width) {
    // Cut and length both count characters, not bytes, so texts with umlauts still come out at the
    // same width.
    std::string out = cp::utf8Left(text, width);
    const std::size_t length = cp::utf8Length(out);
    if (length < width) out.append(width - length, ' ');
    return out;
}

}  // namespace

// Drops the first three characters and trims the rest: "T01ABC" gives "ABC". The cut is made at
// the byte size of those characters, and a text of three or fewer gives an empty key.
std::string symbolKey(const std::string& symbolOz) {
    const std::string head = cp::utf8Left(symbolOz, 3);
    return common::trimSpaces(std::string_view(symbolOz).substr(head.size()));
}

std::string symbolKeyOf(const objects::OXIOBJECT& object) { return symbolKey(object.GETPROPVALUE(OXI::KPROPSYMOZ)); }

// Reads the file anew on each call; without an application object the result is an empty list.
std::vector<std::string> diagIniCollection(const std::string& section) {
    const app::OYSETUP* setup = app::appObject();
    if (!setup) return {};
    app::OYINIFILE ini(fs::join(setup->CSOFT2(), "OXDIAG.INI").string());
    std::vector<std::string> out;
    for (const Value& v : ini.GETCOLLECTION(section)) out.push_back(v.textOr());
    return out;
}

// ---- cable

OXDIAGCABLE::OXDIAGCABLE(const std::string& knr, const std::string& kabel, const std::string& zuskab,
                         const std::string& kid, const CableTextFormatter& format)
    : _XCKNR(knr), _XCKID(kid) {
    // An empty formatter is allowed; the cable text is then only trimmed.
    _XCCABLETYPE = format ? format(kabel) : common::trimSpaces(kabel);
    _XAADDCABLES = zuskab.empty() ? std::vector<std::string>{} : common::MEMO2ARRAYCRLF(zuskab);
    // The text is split by position: the first 50 characters go here, the trimmed remainder to
    // _XCKABELDIM at a fixed 25. A text of 60 characters leaves 10, filled up with 15 blanks if
    // none are trimmed.
    _XCKABELART = cp::utf8Left(kabel, 50);
    _XCKABELDIM = diagPadded(common::trimSpaces(std::string_view(kabel).substr(_XCKABELART.size())), 25);
}

// ---- object

std::string OXDIAGOBJECT::cargo(int position) const {
    // Positions count from 1; a position out of range or a cargo that is not an array gives an
    // empty text.
    if (!_XUCARGO.isArray() || position < 1) return {};
    const auto& a = _XUCARGO.array();
    return static_cast<std::size_t>(position) <= a.size() ? a[position - 1].textOr() : std::string();
}

void OXDIAGOBJECT::setCargo(int position, const std::string& text) {
    if (position < 1) return;
    // A cargo of another kind is replaced by an empty array, so its former value is lost. The
    // array then grows with empty texts: setting position 3 on an empty one gives "", "", and the
    // text.
    if (!_XUCARGO.isArray()) _XUCARGO = Value(Value::Array{});
    auto& a = _XUCARGO.array();
    while (a.size() < static_cast<std::size_t>(position)) a.emplace_back(std::string());
    a[position - 1] = Value(text);
}

// Starts a branch as a new line of its own. That line is still empty, so its ADDCONNECTION appends
// the object directly, and each call here adds one further branch.
OXDIAGOBJECT& OXDIAGOBJECT::ADDCONNECTION(const OXDIAGCABLEPTR& cable, const OXDIAGOBJECTPTR& to) {
    const std::string handle = GETUNIQUEHANDLE();
    auto sub = std::make_shared<OXDIAGLINE>(0, "SubLine", "Intern", handle);
    sub->ADDCONNECTION(cable, to, handle, nullptr);
    // Two fields of 20 characters each, so that comparing the joined keys compares the first
    // property before the second.
    sub->_XCSORTKEY = diagPadded(to->GETPROPVALUE(OXI::KPROPOB3OZ), 20) +
                      diagPadded(to->GETPROPVALUE(OXI::KPROPSYMOZ), 20);
    // A plain back pointer without ownership: this object owns the branch through _XASTACKEDLINES
    // and must not be moved or copied while the branch refers to it.
    sub->_XOROOTOBJECT = this;
    _XASTACKEDLINES.push_back(std::move(sub));
    return *this;
}

bool OXDIAGOBJECT::BUILDSUBDIAG(int level, OXDIAGOBJECT* root, int depth) {
    if (!root) root = this;
    // An object with nothing stacked on it and no sub-diagram left has nothing
    // to build: each placement walks every object, so such an object (most
    // of them) is only read, not written.
    if (_XASTACKEDLINES.empty() && _XASUBDIAGOBJECTS.empty() && _XASUBDIAGMATRIX.empty() && _XSIMAXY <= 0) return true;
    // Branches of all depths are collected in the root's list. A nested object clears its own list
    // and then adds to the root's, so its own stays empty.
    _XASUBDIAGOBJECTS.clear();
    // The depth is exclusive: depth 3 places branches on levels 1 and 2, depth 1 places none.
    if (level >= depth) return true;
    for (const auto& sub : _XASTACKEDLINES) {
        if (sub->_XAOBJECTS.empty()) continue;
        OXDIAGOBJECT& first = *sub->_XAOBJECTS.front();
        // Only the analysis asks with 999: there an object reached again is a loop.
        if (first._XSILEVEL != 0 && depth == 999) return false;
        first._XSILEVEL = static_cast<std::int16_t>(level);
        // Entered before the descent, so the list holds each branch directly ahead of its
        // sub-branches. BUILDSUBDIAGMATRIX relies on this order to assign columns.
        root->_XASUBDIAGOBJECTS.push_back(sub);
        if (!first.BUILDSUBDIAG(level + 1, root, depth)) return false;
    }
    return BUILDSUBDIAGMATRIX();
}

// Rows are levels, and a new column starts whenever the level does not go deeper than the one
// before. Levels 1, 2, 1 for A, B, C put A and B in column 1 and C in column 2, which gives a grid
// of 2 by 2 with an empty cell below C.
bool OXDIAGOBJECT::BUILDSUBDIAGMATRIX() {
    int column = 1;
    int previous = 0;
    for (const auto& sub : _XASUBDIAGOBJECTS) {
        if (sub->_XAOBJECTS.empty()) continue;
        OXDIAGOBJECT& first = *sub->_XAOBJECTS.front();
        if (previous >= first._XSILEVEL) ++column;
        first._XSIX = static_cast<std::int16_t>(column);
        // The maxima only grow here, which is why OXDIAGLINE::BUILDSUBDIAG calls RESETSUBDIAG
        // first; otherwise an earlier, larger layout would keep its size.
        _XSIMAXX = std::max<std::int16_t>(_XSIMAXX, static_cast<std::int16_t>(column));
        _XSIMAXY = std::max<std::int16_t>(_XSIMAXY, first._XSILEVEL);
        previous = first._XSILEVEL;
    }
    _XASUBDIAGMATRIX.clear();
    for (int r = 0; r < _XSIMAXY; ++r) _XASUBDIAGMATRIX.emplace_back(static_cast<std::size_t>(_XSIMAXX));
    for (const auto& sub : _XASUBDIAGOBJECTS) {
        if (sub->_XAOBJECTS.empty()) continue;
        const OXDIAGOBJECT& first = *sub->_XAOBJECTS.front();
        // Level and column count from 1, the grid from 0.
        if (first._XSILEVEL >= 1 && first._XSIX >= 1) _XASUBDIAGMATRIX[first._XSILEVEL - 1][first._XSIX - 1] = sub;
    }
    return true;
}

bool OXDIAGOBJECT::RESETSUBDIAG() {
    // Written only where something was set: most objects have no sub-diagram.
    if (!_XASUBDIAGMATRIX.empty()) _XASUBDIAGMATRIX.clear();
    if (_XSIMAXX != 0) _XSIMAXX = 0;
    if (_XSIMAXY != 0) _XSIMAXY = 0;
    if (_XSIX != 0) _XSIX = 0;
    return true;
}

// Discards the branches themselves, whereas RESETSUBDIAG clears only their layout and lets them be
// built again.
bool OXDIAGOBJECT::REMOVESATELITES() {
    _XASTACKEDLINES.clear();
    _XASUBDIAGOBJECTS.clear();
    _XSIMAXX = 0;
    _XSIMAXY = 0;
    return true;
}

// ---- line

OXDIAGLINE::OXDIAGLINE(int line, std::string number, std::string text, std::string startHandle)
    : _XILINE(line), _XCUV(std::move(startHandle)), _XCDESCR(std::move(number)), _XCTEXT(std::move(text)) {}

// Keeps one instance per handle within the line. A second object with a known handle is replaced
// by the first, so branches added through either end up on the same object.
OXDIAGOBJECTPTR OXDIAGLINE::GETLINKEDOBJECT(const OXDIAGOBJECTPTR& object) {
    if (!object) return nullptr;
    const std::string handle = object->GETUNIQUEHANDLE();
    for (const auto& o : _XALINKEDOBJECTSTACK)
        if (o->GETUNIQUEHANDLE() == handle) return o;
    _XALINKEDOBJECTSTACK.push_back(object);
    return object;
}

// True if a connection from this handle can extend the line: the handle belongs to the last
// object, or the line is still empty.
bool OXDIAGLINE::CHECKINLINE(const std::string& handle) const {
    return _XAOBJECTS.empty() || _XAOBJECTS.back()->GETUNIQUEHANDLE() == handle;
}

OXDIAGOBJECTPTR OXDIAGLINE::SEEKOBJECT(const std::string& handle) const {
    for (const auto& o : _XAOBJECTS)
        if (o->GETUNIQUEHANDLE() == handle) return o;
    return nullptr;
}

// Appends when the connection starts at the end of the line; otherwise it becomes a branch on the
// start object. With A, B on the line, B to C gives A, B, C, and a later A to D hangs D on A.
OXDIAGLINE& OXDIAGLINE::ADDCONNECTION(const OXDIAGCABLEPTR& cable, OXDIAGOBJECTPTR to, const std::string& fromHandle,
                                      const OXDIAGOBJECTPTR& fromReference, bool forceSubLine) {
    to = GETLINKEDOBJECT(to);
    if (!forceSubLine && CHECKINLINE(fromHandle)) {
        // The new object may supply a region that was not found before, so the cached pair is
        // dropped. Other code that changes _XAOBJECTS has to do the same.
        zones_.reset();
        // Cables and objects grow together: the cable at index i leads to the object at index i.
        _XACABLES.push_back(cable);
        _XAOBJECTS.push_back(std::move(to));
        return *this;
    }
    OXDIAGOBJECTPTR anchor = SEEKOBJECT(fromHandle);
    // The start may itself lie on a branch and not on the line. The stack of linked objects finds
    // the instance already in use, or takes in the reference given; without either, no connection
    // is added.
    if (!anchor) anchor = GETLINKEDOBJECT(fromReference);
    if (anchor) anchor->ADDCONNECTION(cable, to);
    return *this;
}

// Combines the layouts of the line's objects: widths 2, 0 and 3 give _XSIMAXX 3 and _XSICOLS 5. At
// a loop it stops, returns false and leaves the object whose branches contain it in _XOERROBJECT.
bool OXDIAGLINE::BUILDSUBDIAG(int depth) {
    _XSIMAXX = 0;
    _XSIMAXY = 0;
    _XSICOLS = 0;
    for (const auto& o : _XAOBJECTS) {
        o->RESETSUBDIAG();
        if (!o->BUILDSUBDIAG(1, o.get(), depth)) {
            _XOERROBJECT = o;
            return false;
        }
        _XSIMAXX = std::max(_XSIMAXX, o->_XSIMAXX);
        _XSIMAXY = std::max(_XSIMAXY, o->_XSIMAXY);
        _XSICOLS = static_cast<std::int16_t>(_XSICOLS + o->_XSIMAXX);
    }
    return true;
}

// first and last are positions from 1, both included, and 0 with 0 means the whole line. The
// wiring form counts rows by special features, the other form by the depth of the sub-diagrams.
int OXDIAGLINE::GETROWS(bool wiring, int first, int last, bool ringCheck, bool oneMore) const {
    const bool whole = first == 0 && last == 0;
    const int count = static_cast<int>(_XAOBJECTS.size());
    if (wiring) {
        if (_XCDESCR.rfind("T2", 0) == 0) return 2;
        int rows = 1;
        if (whole) return _XSIMAXY > 0 || _XLHASLINK ? 2 : rows;
        // For a part of the line, ring, terminal match and link add at most one row each to the
        // first, so the result lies between 1 and 4. The ring counts only if the part reaches one
        // of the last two objects.
        if (_XLLOOP && ringCheck && last > count - 2) ++rows;
        if (_XATBOBJECTS) {
            bool before = false;
            for (int i = std::max(first, 1); i <= std::min(last, count) && !before; ++i) {
                const std::string handle = _XAOBJECTS[i - 1]->GETUNIQUEHANDLE();
                for (const auto& o : *_XATBOBJECTS)
                    if (o && o->GETUNIQUEHANDLE() == handle) before = true;
            }
            if (before) ++rows;
        }
        for (int link : _XALINKS)
            if (link >= first && link <= last) {
                // Several links in the range still need one row together, hence the break.
                ++rows;
                break;
            }
        return rows;
    }
    const int extra = oneMore ? 1 : 0;
    if (_XSIMAXY == 0) return extra;
    int depth = 0;
    if (whole) {
        depth = _XSIMAXY;
    } else {
        for (int i = std::max(first, 1); i <= std::min(last, count); ++i)
            depth = std::max<int>(depth, _XAOBJECTS[i - 1]->_XSIMAXY);
    }
    // Indexed by depth - 1: depth 2 gives 1 row, depth 4 gives 2, depth 10 gives 5. The additional
    // row from oneMore applies at depth 1 but is not added at depths 2 to 10.
    static constexpr int kRowsBelow[] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    if (depth < 1 || depth > 10) return extra;
    return depth == 1 ? kRowsBelow[0] + extra : kRowsBelow[depth - 1];
}

namespace {

// The key is made on the first call and then reused by each lookup, instead of being built again
// for every object.
const objects::PropKey& regionKey() {
    static const objects::PropKey key(OXI::KPROPREGION);
    return key;
}

const objects::PropKey& regionOzKey() {
    static const objects::PropKey key(OXI::KPROPREGIONOZ);
    return key;
}

}  // namespace

// The first object on the line with a region decides; objects without one are skipped, and an
// empty text means that none has it.
std::string OXDIAGLINE::GETZONE() const {
    for (const auto& o : _XAOBJECTS) {
        std::string zone = o->GETPROPVALUE(regionKey());
        if (!zone.empty()) return zone;
    }
    return {};
}

std::string OXDIAGLINE::GETZONEOZ() const {
    for (const auto& o : _XAOBJECTS) {
        std::string zone = o->GETPROPVALUE(regionOzKey());
        if (!zone.empty()) return zone;
    }
    return {};
}

// Finds what GETZONE and GETZONEOZ find, but in one pass and only once until zones_ is reset. The
// two texts may come from different objects. A property changed later is not noticed, and the
// reference is valid only until the next reset.
const std::pair<std::string, std::string>& OXDIAGLINE::zones() const {
    if (zones_) return *zones_;
    std::pair<std::string, std::string>& found = zones_.emplace();
    for (const auto& o : _XAOBJECTS) {
        if (found.first.empty()) found.first = o->GETPROPVALUE(regionKey());
        if (found.second.empty()) found.second = o->GETPROPVALUE(regionOzKey());
        if (!found.first.empty() && !found.second.empty()) break;
    }
    return found;
}

// Turns the line round, with the given object as its new end. The end object drops out of the list
// because a line does not list its own start: A, B, C with start S becomes B, A, S. The reversed
// cables then still match the objects by index.
OXDIAGLINE& OXDIAGLINE::REVERSE(const OXDIAGOBJECTPTR& object) {
    zones_.reset();
    std::reverse(_XACABLES.begin(), _XACABLES.end());
    std::reverse(_XAOBJECTS.begin(), _XAOBJECTS.end());
    // The object that was last before the reversal now stands first.
    if (!_XAOBJECTS.empty()) _XAOBJECTS.erase(_XAOBJECTS.begin());
    _XAOBJECTS.push_back(object);
    if (!_XAOBJECTS.empty() && _XAOBJECTS.front()) _XCUV = _XAOBJECTS.front()->GETUNIQUEHANDLE();
    return *this;
}

// ---- distribution point

OXDIAGUV::OXDIAGUV(std::string handle, OXDIAGOBJECTPTR object)
    : _XCHANDLE(std::move(handle)), _XOOBJECT(std::move(object)) {
    if (_XOOBJECT) _XCUVNAME = _XOOBJECT->GETPROPVALUE(OXI::KPROPCMUV);
}

OXDIAGUV& OXDIAGUV::ADDLINE(const OXDIAGLINEPTR& line) {
    const bool first = _XALINES.empty();
    _XALINES.push_back(line);
    _XIMAXLINE = std::max(_XIMAXLINE, line->_XILINE);
    // The first line sets the minimum outright; a smaller initial value would otherwise never give
    // way.
    _XIMINLINE = first ? line->_XILINE : std::min(_XIMINLINE, line->_XILINE);
    return *this;
}

// Brings the lines into a stored order by swapping. A, B, C with the order C, A, B becomes C, B, A
// and then C, A, B. An unknown name leaves its slot as it is, surplus names are ignored, and lines
// not found in the order keep _XLSORTCHECKED false.
bool OXDIAGUV::REORDERLINES(const std::vector<std::string>& order) {
    for (auto& l : _XALINES) l->_XLSORTCHECKED = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i >= _XALINES.size()) continue;
        const std::string wanted = common::trimSpaces(order[i]);
        std::size_t found = _XALINES.size();
        for (std::size_t n = 0; n < _XALINES.size(); ++n)
            if (common::trimSpaces(_XALINES[n]->_XCOZ) == wanted) {
                found = n;
                break;
            }
        if (found == _XALINES.size()) continue;
        _XALINES[found]->_XLSORTCHECKED = true;
        if (found != i) std::swap(_XALINES[i], _XALINES[found]);
    }
    return true;
}

// ---- distribution point list

void OXDIAGUVS::reindex() const {
    byHandle_.clear();
    byHandle_.reserve(_XAUVS.size());
    // The first of equal handles wins, as a search from the front finds it.
    for (std::size_t i = 0; i < _XAUVS.size(); ++i) byHandle_.emplace(_XAUVS[i]->_XCHANDLE, i);
    indexedSize_ = _XAUVS.size();
}

// Returns the position from 1, or 0 if the handle is absent. PURGE, SORT and SETUVLEVELS move
// entries without touching the index, so a hit counts only if the handle still stands there and
// the size is unchanged; otherwise the index is rebuilt, even though the method is const.
int OXDIAGUVS::SEEKUV(const std::string& handle) const {
    const auto trusted = [&](std::size_t i) { return i < _XAUVS.size() && _XAUVS[i]->_XCHANDLE == handle; };
    auto it = byHandle_.find(handle);
    if (it != byHandle_.end() && trusted(it->second) && indexedSize_ == _XAUVS.size())
        return static_cast<int>(it->second) + 1;
    if (it == byHandle_.end() && indexedSize_ == _XAUVS.size()) return 0;
    reindex();
    it = byHandle_.find(handle);
    return it != byHandle_.end() ? static_cast<int>(it->second) + 1 : 0;
}

OXDIAGUVPTR OXDIAGUVS::GETUV(const std::string& handle) const {
    const int at = SEEKUV(handle);
    return at > 0 ? _XAUVS[at - 1] : nullptr;
}

// A handle already present is left alone and also counts as success; its object is not replaced.
bool OXDIAGUVS::ADDUV(const std::string& handle, const OXDIAGOBJECTPTR& object) {
    if (SEEKUV(handle) != 0) return true;
    _XAUVS.push_back(std::make_shared<OXDIAGUV>(handle, object));
    // If the index covered all earlier points, one entry completes it, which avoids a rebuild for
    // each point added.
    if (indexedSize_ + 1 == _XAUVS.size()) {
        byHandle_.emplace(handle, _XAUVS.size() - 1);
        indexedSize_ = _XAUVS.size();
    }
    return true;
}

OXDIAGUVS& OXDIAGUVS::INCREASEIN(const std::string& handle) {
    if (auto uv = GETUV(handle)) ++uv->_XIIN;
    return *this;
}

OXDIAGUVS& OXDIAGUVS::INCREASEOUT(const std::string& handle, const std::string& lineOz) {
    if (auto uv = GETUV(handle)) {
        ++uv->_XIOUT;
        // Only distinct names are kept, because PURGE tests whether more than one line leaves the
        // point; the same line counted twice must not decide that.
        if (std::find(uv->_XALINEOZS.begin(), uv->_XALINEOZS.end(), lineOz) == uv->_XALINEOZS.end())
            uv->_XALINEOZS.push_back(lineOz);
    }
    return *this;
}

OXDIAGUVS& OXDIAGUVS::PURGE() { return PURGE(diagIniCollection("FORCE_SUBDIAG")); }

OXDIAGUVS& OXDIAGUVS::PURGE(const std::vector<std::string>& forceSubdiag) {
    // Runs backwards so that an erase does not shift entries still to be visited, and stops before
    // index 0: the first point is never removed. An empty list ends at once.
    for (std::size_t i = _XAUVS.size(); i-- > 1;) {
        const OXDIAGOBJECT& o = *_XAUVS[i]->_XOOBJECT;
        const int type = o.GETUVTYPE();
        const bool stays = type == OXI::KUVTYPEUV || type == OXI::KUVTYPESUB || _XAUVS[i]->_XALINEOZS.size() > 1 ||
                           (!o.GETPROPVALUE(OXI::KPROPCMUV).empty() && o.GETPROPVALUE(OXI::KPROPCMLINK).empty());
        if (stays)
            _XAUVS[i]->_XILEVEL = 1;
        else
            _XAUVS.erase(_XAUVS.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (std::size_t i = _XAUVS.size(); i-- > 1;) {
        const std::string key = symbolKeyOf(*_XAUVS[i]->_XOOBJECT);
        // The configured symbols are removed even if the first pass kept them, for example because
        // of several outgoing lines.
        if (std::find(forceSubdiag.begin(), forceSubdiag.end(), key) != forceSubdiag.end())
            _XAUVS.erase(_XAUVS.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!_XAUVS.empty()) _XAUVS.front()->_XILEVEL = 1;
    return *this;
}

// Raises each fed point at least two levels below its feeder and repeats until nothing changes. If
// A feeds B and C, and B feeds C, then B and C first get 3, and C gets 5 through B. This expects
// the starting level 1 that PURGE sets. False means a cycle, with a point concerned in
// _XOERROBJECT.
bool OXDIAGUVS::SETUVLEVELS() {
    // A radial system of n points never goes below level 2n - 1; a point
    // raised beyond it is being raised round a ring of points that feed one
    // another, which would never settle.
    const int deepest = 2 * static_cast<int>(_XAUVS.size()) - 1;
    std::vector<std::string> raised;
    bool changed = true;
    while (changed) {
        changed = false;
        OXDIAGUV* firstRaised = nullptr;
        for (const auto& p : _XAUVS) {
            for (const auto& line : p->_XALINES) {
                for (const auto& o : line->_XAOBJECTS) {
                    const std::string handle = o->GETUNIQUEHANDLE();
                    // A line that returns to its own start is a ring, which is permitted; it is
                    // marked and raises nothing.
                    if (handle == p->_XCHANDLE) {
                        line->_XLLOOP = true;
                        continue;
                    }
                    const OXDIAGUVPTR q = GETUV(handle);
                    if (!q) continue;
                    // The point feeds the one it was itself last raised from, so the two feed each
                    // other.
                    if (q->_XCHANDLE == p->_XCPARENT) {
                        _XOERROBJECT = q->_XOOBJECT;
                        return false;
                    }
                    if (q->_XILEVEL < p->_XILEVEL + 2) {
                        if (p->_XILEVEL + 2 > deepest) {
                            _XOERROBJECT = firstRaised ? firstRaised->_XOOBJECT : q->_XOOBJECT;
                            return false;
                        }
                        if (!firstRaised) firstRaised = q.get();
                        line->_XLUVCONNECTION = true;
                        q->_XILEVEL = p->_XILEVEL + 2;
                        q->_XCPARENT = p->_XCHANDLE;
                        if (std::find(raised.begin(), raised.end(), q->_XCHANDLE) == raised.end())
                            raised.push_back(q->_XCHANDLE);
                        changed = true;
                    }
                    // Also marks lines that lead to a point raised through another line, since
                    // SORT follows only marked lines.
                    if (std::find(raised.begin(), raised.end(), q->_XCHANDLE) != raised.end())
                        line->_XLUVCONNECTION = true;
                }
            }
        }
    }
    // The first point of type KUVTYPEUV is moved to the front by a swap, so the former first point
    // takes its place.
    for (std::size_t i = 0; i < _XAUVS.size(); ++i) {
        if (_XAUVS[i]->_XOOBJECT->GETUVTYPE() != OXI::KUVTYPEUV) continue;
        if (i > 0) std::swap(_XAUVS[0], _XAUVS[i]);
        break;
    }
    return true;
}

bool OXDIAGUVS::SORT(OXDIAGLOG& log) {
    // Points on equal first lines keep their order.
    std::stable_sort(_XAUVS.begin(), _XAUVS.end(),
                     [](const OXDIAGUVPTR& a, const OXDIAGUVPTR& b) { return a->_XIMINLINE < b->_XIMINLINE; });
    // Exactly one point may have stayed on level 1; none or several are logged and end the sort.
    auto root = std::find_if(_XAUVS.begin(), _XAUVS.end(), [](const OXDIAGUVPTR& p) { return p->_XILEVEL == 1; });
    if (root == _XAUVS.end()) {
        _XCERRMSG = "Fehler in Kabelzug (kein Root-Objekt gefunden).";
        (void)log.WRITELOG(_XCERRMSG);
        return false;
    }
    (*root)->_XCOZ = common::LEAD0(1, 4);
    if (std::find_if(root + 1, _XAUVS.end(), [](const OXDIAGUVPTR& p) { return p->_XILEVEL == 1; }) != _XAUVS.end()) {
        _XCERRMSG = "Fehler in Kabelzug (Root-Objekt nicht eindeutig).";
        for (const auto& p : _XAUVS)
            if (p->_XILEVEL == 1) (void)log.WRITELOG(_XCERRMSG, p->_XOOBJECT.get());
        return false;
    }
    // Goes down level by level, so a point's own key is complete before its children extend it.
    // Levels are odd, hence the step of 2, and the first level without points ends the loop.
    for (int level = 1;; level += 2) {
        bool found = false;
        for (const auto& p : _XAUVS) {
            if (p->_XILEVEL != level) continue;
            found = true;
            int k = 1;
            for (const auto& line : p->_XALINES) {
                if (!line->_XLUVCONNECTION || line->_XAOBJECTS.empty()) continue;
                const OXDIAGUVPTR q = GETUV(line->_XAOBJECTS.back()->GETUNIQUEHANDLE());
                if (!q) continue;
                // The key is the parent's key plus a four-place running number, so the root's
                // second child gets the root's key followed by number 2. A point fed from several
                // levels keeps the key of the deepest feeder, which is visited last.
                q->_XCOZ = p->_XCOZ + common::LEAD0(k, 4);
                // Not owned; it stays valid through the final sort, which moves the shared
                // pointers and not the points.
                q->_XOPARENT = p.get();
                ++k;
            }
        }
        if (!found) break;
    }
    bool missing = false;
    for (const auto& p : _XAUVS)
        if (p->_XCOZ.empty()) missing = true;
    // Points that no marked line reached have no key and would have no place in the hierarchy, so
    // each of them is logged.
    if (missing) {
        _XCERRMSG = "Fehlerhafte Struktur.";
        for (const auto& p : _XAUVS)
            if (p->_XCOZ.empty()) (void)log.WRITELOG(_XCERRMSG, p->_XOOBJECT.get());
        return false;
    }
    // A fixed width of 40 holds ten four-place numbers. A parent's key is the start of its
    // children's keys, so the sort puts it ahead of them.
    for (auto& p : _XAUVS) p->_XCOZ = diagPadded(p->_XCOZ, 40);
    std::stable_sort(_XAUVS.begin(), _XAUVS.end(),
                     [](const OXDIAGUVPTR& a, const OXDIAGUVPTR& b) { return a->_XCOZ < b->_XCOZ; });
    return true;
}

// ---- link table

OXDIAGLINKTABLEENTRY::OXDIAGLINKTABLEENTRY(OXDIAGOBJECTPTR target) : target_(std::move(target)) {
    if (target_) handle_ = target_->GETUNIQUEHANDLE();
}

// Clients and cables are parallel lists and must grow together, as both getters use the same index
// from 1.
bool OXDIAGLINKTABLEENTRY::ADDCLIENT(const OXDIAGOBJECTPTR& client, const OXDIAGCABLEPTR& cable) {
    clients_.push_back(client);
    cables_.push_back(cable);
    return true;
}

OXDIAGOBJECTPTR OXDIAGLINKTABLEENTRY::GETCLIENTBYINDEX(int n) const {
    return n >= 1 && n <= IHOWMANYCLIENTS() ? clients_[n - 1] : nullptr;
}

OXDIAGCABLEPTR OXDIAGLINKTABLEENTRY::GETCABLEBYINDEX(int n) const {
    return n >= 1 && n <= IHOWMANYCLIENTS() ? cables_[n - 1] : nullptr;
}

OXDIAGLINKTABLEENTRYPTR OXDIAGLINKTABLE::SEEKENTRY(const std::string& handle) const {
    for (const auto& e : entries)
        if (e->CUNIQUEHANDLE() == handle) return e;
    return nullptr;
}

// Keeps one entry per target handle, so objects linked to the same target gather in one client
// list. The target must not be null.
bool OXDIAGLINKTABLE::ADDENTRY(const OXDIAGOBJECTPTR& client, const OXDIAGOBJECTPTR& target,
                               const OXDIAGCABLEPTR& cable) {
    if (auto entry = SEEKENTRY(target->GETUNIQUEHANDLE())) {
        // The first client keeps the branch; a later one is only listed.
        client->REMOVESATELITES();
        entry->ADDCLIENT(client, cable);
        return true;
    }
    auto entry = std::make_shared<OXDIAGLINKTABLEENTRY>(target);
    entry->ADDCLIENT(client, cable);
    entries.push_back(std::move(entry));
    return true;
}

// ---- cell text

const std::string& CellText::none() {
    static const std::string empty;
    return empty;
}

std::ostream& operator<<(std::ostream& out, const CellText& text) { return out << text.str(); }

}  // namespace tamo::boards::schematic
