// Connecting a cable record to the current drawing: end symbols, raceway
// segments, the transition check, route points and lengths.
#include <cmath>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/lengths.h"
#include "app/values/oysetup.h"
#include "cables/oxcmcable.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxslsyms.h"

namespace tamo::cables {

using common::OXGPOINT3D;

namespace {

using objects::OXI;

// The object of that type and CAD handle in the current drawing database, read; nullptr when missing.
std::shared_ptr<objects::OXIOBJECT> seekInCurrentDrawing(std::string_view type, const std::string& handle) {
    // Without a document manager or an open drawing this is the same answer as a missing object,
    // so callers need no separate check.
    auto* manager = objects::docManager();
    objects::OXIDOC* doc = manager ? manager->_XODOC : nullptr;
    if (!doc) return nullptr;
    // One object serves twice: first as the search pattern, with just its type and handle set,
    // then as the target that READFROMDB fills.
    auto object = std::make_shared<objects::OXIOBJECT>();
    object->SETUPOBJECT(type).SETUPPROPS();
    object->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
    if (!doc->SEEKOBJECT(*object)) return nullptr;
    object->READFROMDB(*doc);
    return object;
}

}  // namespace

namespace {

// The library symbol of that number: its row of the symbol table and, when
// the library is the program's own, the full symbol (its user fields).
OXCMLIBSYMBOLS::ENTRY buildLibrarySymbol(objects::SymbolLibrary& library, const std::string& oz) {
    OXCMLIBSYMBOLS::ENTRY e;
    e.record = library.GETSYM(oz);
    // The cast gives null for any other kind of library. Then full stays empty while record may
    // still be set, so record alone tells whether the library has the symbol.
    if (auto* own = dynamic_cast<symbols::DocManSymbolLibrary*>(&library); own && e.record && own->library()._XOSYMS)
        e.full = own->library()._XOSYMS->GETSYM(oz);
    return e;
}

}  // namespace

// The result is never null: a null object gives an empty symbol, and without a library _XOSYM
// stays empty, which SEEKENDSYMBOL reports as NOLIBRARY. The run argument is an optional cache
// that spares repeated lookups of the same symbol number.
std::shared_ptr<OXCMSYMBOL> OXCMSYMBOL::INIT(const std::shared_ptr<objects::OXIOBJECT>& object, OXCMLIBSYMBOLS* run) {
    auto s = std::make_shared<OXCMSYMBOL>();
    if (!object) return s;
    s->_XOOBJECT = object;
    s->_XCHANDLE = object->GETPROPVALUE(OXI::KPROPCADHANDLE);
    s->_XCCOORD3D = object->GETPROPVALUE(OXI::KPROPCADCOORD3D);
    s->_XCLINK = object->GETPROPVALUE(OXI::KPROPCMLINK);
    auto* manager = objects::docManager();
    objects::SymbolLibrary* library = manager ? manager->GETSLOBJECT() : nullptr;
    if (!library) return s;
    const std::string oz = object->GETPROPVALUE(OXI::KPROPSYMOZ);
    OXCMLIBSYMBOLS::ENTRY e;
    if (run) {
        const int loads = manager->buildCounts().symbolLibrary;
        // Cached entries belong to one library in one loaded state. Another library pointer or
        // another load count empties the cache, otherwise symbols of the earlier state would be
        // handed out.
        if (run->library != library || run->loads != loads) *run = {library, loads, {}};
        auto it = run->byNumber.find(oz);
        // A number the library does not have is cached too, as an entry without a record, so it is
        // looked up once per run.
        if (it == run->byNumber.end()) it = run->byNumber.emplace(oz, buildLibrarySymbol(*library, oz)).first;
        // This has to be a copy: the moves below empty e, and the cached entry must keep its
        // pointers for the next symbol with this number.
        e = it->second;
    } else {
        e = buildLibrarySymbol(*library, oz);
    }
    s->_XOSYM = std::move(e.record);
    s->_XOSLSYM = std::move(e.full);
    return s;
}

// An empty text stands for three cases alike: no room number on the object, no structure given, or
// a number the structure does not contain.
std::string OXCMSYMBOL::GETOB3DESCR(const classification::OYOBS* structure) const {
    const std::string room = _XOOBJECT ? _XOOBJECT->GETPROPVALUE(OXI::KPROPOB3OZ) : std::string();
    if (room.empty() || !structure) return {};
    auto item = structure->SEEKOB(room);
    return item ? item->_XCDESCR : std::string();
}

std::string OXCMSYMBOL::GETTYPE() const {
    if (!_XOOBJECT) return {};
    auto* manager = objects::docManager();
    objects::SymbolLibrary* library = manager ? manager->GETSLOBJECT() : nullptr;
    const classification::OYOBS* types = library ? library->types() : nullptr;
    if (!types) return {};
    auto item = types->SEEKOB(_XOOBJECT->GETPROPVALUE(OXI::KPROPTYPE));
    return item ? item->_XCDESCR : std::string();
}

namespace {

// Drawing settings that give a scale: a settings record without its scale
// factor (the CAD side saved it before the drawing settings were ever
// confirmed) makes the scale -1, and a cable measured with it would come out
// negative. Such a drawing is measured as one without settings is.
const objects::OXIOBJECTSETTINGS* scaled(const objects::OXIOBJECTSETTINGS* settings) {
    return settings && settings->GETSCALE() > 0.0 ? settings : nullptr;
}

}  // namespace

// A null route gives an empty segment, not a null pointer. The two V lengths are converted to
// metres here, while drawingLength stays in drawing units until CONNECTTR applies the route factor
// and converts it. Without a usable scale a V length of 2500 becomes 2.5.
std::shared_ptr<OXCMTR> OXCMTR::INIT(std::shared_ptr<objects::OXIOBJECT> route,
                                     const objects::OXIOBJECTSETTINGS* given) {
    const objects::OXIOBJECTSETTINGS* settings = scaled(given);
    auto t = std::make_shared<OXCMTR>();
    if (!route) return t;
    t->_XOOBJECT = route;
    auto number = [&route](int id) { return num::val(route->GETPROPVALUE(id)); };
    // Without settings that give a scale, in millimetres as the engine measures.
    auto metres = [settings](double v) { return settings ? settings->SYSTEMTOMETRIC(v) : v / 1000.0; };
    t->drawingLength = number(OXI::KPROPCADLENGTH);
    t->_XCVA = route->GETPROPVALUE(OXI::KPROPVA);
    t->_XCHANDLE = route->GETPROPVALUE(OXI::KPROPCADHANDLE);
    t->_XCNAME = route->GETPROPVALUE(OXI::KPROPTRNAME);
    t->_XFLENGTHV1 = metres(number(OXI::KPROPTRLENGTHV1));
    t->_XFLENGTHV2 = metres(number(OXI::KPROPTRLENGTHV2));
    t->_XCVAV = route->GETPROPVALUE(OXI::KPROPTRVAV);
    // Both calls parse their point from _XOOBJECT, so they have to come after it is set.
    t->_XOSTART = t->GETSTARTPOINT();
    t->_XOEND = t->GETENDPOINT();
    return t;
}

OXGPOINT3D OXCMTR::GETSTARTPOINT() const {
    OXGPOINT3D p;
    if (_XOOBJECT) p.FROMSTRING(_XOOBJECT->GETPROPVALUE(OXI::KPROPCADCOORD1));
    return p;
}

OXGPOINT3D OXCMTR::GETENDPOINT() const {
    OXGPOINT3D p;
    if (_XOOBJECT) p.FROMSTRING(_XOOBJECT->GETPROPVALUE(OXI::KPROPCADCOORD2));
    return p;
}

namespace {

std::shared_ptr<objects::OXIOBJECTSETTINGS> currentSettings() {
    auto* manager = objects::docManager();
    return manager && manager->_XODOC ? manager->_XODOC->GETSETTINGSOBJECT() : nullptr;
}

}  // namespace

double OXCM::SYSTEMTOMETRIC(double value) const {
    // The shared pointer is held in a local variable because s is a bare pointer into it. The
    // engine's own settings win; those of the open drawing are the fallback.
    const auto settings = _XOSETTINGS ? _XOSETTINGS : currentSettings();
    const auto* s = scaled(settings.get());
    return s ? s->SYSTEMTOMETRIC(value) : value / 1000.0;
}

// The inverse of SYSTEMTOMETRIC with the same choice of settings, so both directions use one
// scale. Without a scale 2.5 becomes 2500.
double OXCM::METRICTOSYSTEM(double value) const {
    const auto settings = _XOSETTINGS ? _XOSETTINGS : currentSettings();
    const auto* s = scaled(settings.get());
    return s ? s->METRICTOSYSTEM(value) : value * 1000.0;
}

// A handle is tried as a symbol first and as an external object second. With NOLIBRARY the symbol
// is still handed back, so callers must go by the result and not by the pointer. The cache is used
// only while endSymbolRuns_ is above zero.
OXCMSEEK OXCM::SEEKENDSYMBOL(const std::string& handle, OXCMSYMBOLPTR& symbol) {
    symbol = nullptr;
    auto object = seekInCurrentDrawing(OXI::KOBJECTTYPESYM, handle);
    if (!object) object = seekInCurrentDrawing(OXI::KOBJECTTYPEEXTOBJ, handle);
    if (!object) return OXCMSEEK::NOTFOUND;
    symbol = OXCMSYMBOL::INIT(object, endSymbolRuns_ > 0 ? &endSymbols_ : nullptr);
    return symbol->_XOSYM ? OXCMSEEK::FOUND : OXCMSEEK::NOLIBRARY;
}

OXCMTRPTR OXCM::SEEKTR(const std::string& handle) {
    auto route = seekInCurrentDrawing(OXI::KOBJECTTYPETR, handle);
    if (!route) return nullptr;
    auto settings = _XOSETTINGS ? _XOSETTINGS : currentSettings();
    return OXCMTR::INIT(route, settings.get());
}

// A cable without an engine has nowhere to be stored, and that counts as success. A failure is
// also kept in storeFailed_, because CHECKLINKS drops the return value and CONNECT reports it at
// the end.
bool OXCMCABLE::store() {
    if (!_XOCM) return true;
    if (_XOCM->STORECABLE(*this)) return true;
    storeFailed_ = true;
    return false;
}

// The ends and the route segments are resolved first, since the transition check and the length
// work on what they leave behind. The result tells whether storing worked, not whether the ends
// were found: a cable with a missing end can still return true. A quick run stops before links and
// length and stores nothing here.
bool OXCMCABLE::CONNECT(bool quick) {
    storeFailed_ = false;
    // Taken before CONNECTFROM, which may already clear the field; a later copy would miss that
    // change.
    const std::string linkff = _XCLINKFF;
    ++_XSICONNECT;
    CONNECTFROM();
    CONNECTTO();
    CONNECTTR();
    if (_XOCM && !_XOCM->_XCCABLENOMACRO.empty()) SETCNAME();
    if (quick) return true;
    CHECKLINKS();
    // Just this link field and the total length decide whether the row is written again.
    // CHECKLINKS may have stored the cable already; this second write then adds the new length.
    bool changed = _XCLINKFF != linkff;
    const double before = _XFLENGTH;
    GETLENGTH();
    changed = changed || _XFLENGTH != before;
    if (changed) (void)store();
    return !storeFailed_;
}

// True means the cable had been connected before this call. The first call connects and returns
// false whatever came of it, and a quick connection counts as one too.
bool OXCMCABLE::CHECKCONNECT(bool quick) {
    if (_XSICONNECT > 0) return true;
    (void)CONNECT(quick);
    return false;
}

// Shared by both ends; the references pick the fields of the side asked for. The symbol is dropped
// first, so any failure leaves it null, and GETPOINTS then gives no route.
bool OXCMCABLE::connectEnd(bool from) {
    auto& symbol = from ? _XOSYMBOLFROM : _XOSYMBOLTO;
    auto& status = from ? _XCHFROMSTATUS : _XCHTOSTATUS;
    const std::string& handle = from ? _XCHFROM : _XCHTO;
    symbol = nullptr;
    // Only the from-end clears its transition fields when it is not connected.
    auto clearLinks = [&] {
        if (from) _XCLINKFF.clear(), _XCLINKFT.clear();
    };
    // A handle made up of blanks counts as empty, just like one of length zero.
    if (handle.find_first_not_of(' ') == std::string::npos) {
        status = app::_T("Nicht verbunden.");
        clearLinks();
        return false;
    }
    OXCMSYMBOLPTR found;
    const OXCMSEEK r = _XOCM ? _XOCM->SEEKENDSYMBOL(handle, found) : OXCMSEEK::NOTFOUND;
    if (r == OXCMSEEK::NOTFOUND || !found) {
        status = app::_T("Symbol nicht gefunden !");
        clearLinks();
        return false;
    }
    // The object exists in the drawing, merely its library record is missing. The end stays
    // unconnected, but unlike in the cases above the link fields are kept.
    if (r == OXCMSEEK::NOLIBRARY) {
        status = app::_T("Symbol nicht in Bibliothek !");
        return false;
    }
    symbol = found;
    if (from) {
        // The drawing's symbol decides the transition number, overriding the one the cable held.
        // With no number on the symbol there is no transition, so the far side of it is cleared as
        // well.
        _XCLINKFT = found->_XCLINK;
        if (_XCLINKFT.empty()) _XCLINKFF.clear();
    } else {
        _XCLINKTF = found->_XCLINK;
        if (_XCLINKTF.empty()) _XCLINKTT.clear();
    }
    return true;
}

bool OXCMCABLE::CONNECTFROM() { return connectEnd(true); }
bool OXCMCABLE::CONNECTTO() { return connectEnd(false); }

// Reads the segments afresh and rebuilds handles and objects together, so that entry i of one list
// belongs to entry i of the other. The order of the handles is kept, because GETPOINTS takes the
// first and last segment as the ends of the route.
bool OXCMCABLE::CONNECTTR() {
    _XATROBJECTS.clear();
    std::vector<std::string> kept;
    for (const auto& handle : _XATRHANDLES) {
        auto tr = _XOCM ? _XOCM->SEEKTR(handle) : nullptr;
        if (!tr) continue;  // deleted in the drawing: the handle goes
        // The full length of the segment, with the route factor applied before conversion: 12000
        // units at factor 1.1 and no scale give 13.2. GETPOINTS may replace it for the first and
        // last segment.
        tr->lengthProjectUnit = _XOCM->SYSTEMTOMETRIC(tr->drawingLength * _XOCM->_XFFACTORTR);
        _XATROBJECTS.push_back(tr);
        kept.push_back(handle);
    }
    _XATRHANDLES = std::move(kept);
    return true;
}

// Drops transition numbers the tree does not contain, then looks for the cable that arrives at the
// transition this one starts from and takes over its data. True means there is nothing to continue
// or a partner was found; false means no arriving cable is left for this one.
bool OXCMCABLE::CHECKLINKS() {
    auto* tree = _XOCM && _XOCM->_XOLINKS ? _XOCM->_XOLINKS->_XOOBS.get() : nullptr;
    // Without a tree no number exists, so a missing structure clears the numbers that are checked.
    auto exists = [tree](const std::string& oz) { return tree && tree->SEEKOB(oz) != nullptr; };
    if (_XCLINKFT.empty())
        _XCLINKFF.clear();
    else if (!exists(_XCLINKFT))
        _XCLINKFT.clear();
    if (!_XCLINKTT.empty() && !exists(_XCLINKTT)) _XCLINKTT.clear();
    if (!_XCLINKTF.empty() && !exists(_XCLINKTF)) _XCLINKTF.clear();
    // Past this point the number was found in the tree, which implies that _XOCM is set; the next
    // line relies on it.
    if (_XCLINKFT.empty()) return true;

    const auto list = _XOCM->CABLE2ARRAY(_XCSYSNR, _XCLINENR, true);
    // Starting and arriving cables are paired by position. If this cable is the second in the list
    // that starts at transition 7, it continues the second one that arrives at 7.
    std::size_t c = 0, starting = 0;
    bool self = false;
    for (const auto& other : list) {
        if (other->_XCLINKFT != _XCLINKFT) continue;
        ++starting;
        if (other->ISEQUALTO(*this)) {
            c = starting;
            self = true;
            break;
        }
    }
    // A cable not yet in the list queues behind those that are: with two others starting here it
    // becomes number three.
    if (!self) c = starting + 1;
    std::size_t arriving = 0;
    for (const auto& other : list) {
        if (other->_XCLINKTT != _XCLINKFT) continue;
        if (++arriving != c) continue;
        // The continuation is the same physical cable, so type, dimension, count and additional
        // cables come from the partner. Its number and name follow when the row is written, which
        // reads them through _XOLINKEDCABLE.
        _XOLINKEDCABLE = other;
        _XCLINKFF = other->_XCLINKTF;
        _XCKABELART = other->_XCKABELART;
        _XCKABELDIM = other->_XCKABELDIM;
        _XSIANZAHL = other->_XSIANZAHL;
        _XAADDCABLE = other->_XAADDCABLE;
        (void)store();
        return true;
    }
    return false;
}

// Appends the way from a to b as pairs of points, one pair per leg, so a corner appears twice: as
// the end of one leg and the start of the next. sumPairs depends on this even layout. From (0,0,0)
// to (3000,4000,2500) the orthogonal way measures 2500 + 4000 + 3000 = 9500, the direct one 2500 +
// 5000 = 7500.
bool OXCMCABLE::ADDPOINTS(const OXGPOINT3D& a, const OXGPOINT3D& b, std::vector<OXGPOINT3D>& out,
                          bool noVertical) const {
    const bool vertical = !noVertical;
    if (_XOCM && _XOCM->_XLORTHO) {
        OXGPOINT3D p1 = a;
        // The horizontal part runs at the greater of the two heights: a rising way climbs at its
        // start, a falling one drops at its end.
        if (vertical && a._XFZ < b._XFZ) {
            p1 = OXGPOINT3D(a._XFX, a._XFY, b._XFZ);
            out.push_back(a);
            out.push_back(p1);
        }
        // The way along y comes first, the one along x last. If both points share their y, this
        // leg has length zero and adds nothing.
        const OXGPOINT3D p2(p1._XFX, b._XFY, p1._XFZ);
        out.push_back(p1);
        out.push_back(p2);
        OXGPOINT3D p3 = p2;
        if (vertical && a._XFZ > b._XFZ) {
            p3 = OXGPOINT3D(p2._XFX, p2._XFY, b._XFZ);
            out.push_back(p2);
            out.push_back(p3);
        }
        // Still open here is the way along x, and with noVertical also any difference in height.
        // Nothing is added when the corner already coincides with b.
        if (!p3.POINTEQUAL(b)) {
            out.push_back(p3);
            out.push_back(b);
        }
        return true;
    }
    out.push_back(a);
    if (vertical && a._XFZ < b._XFZ) {
        const OXGPOINT3D v(a._XFX, a._XFY, b._XFZ);
        out.push_back(v);
        out.push_back(v);
    } else if (vertical && a._XFZ > b._XFZ) {
        // Falling: across at the height of a to the point above b, then straight down.
        const OXGPOINT3D v(b._XFX, b._XFY, a._XFZ);
        out.push_back(v);
        out.push_back(v);
    }
    out.push_back(b);
    return true;
}

// Gives the end of the first or last segment at which the route goes on. That is the end touching
// the neighbouring segment in plan, within 0.01 units; if none touches or there is no neighbour,
// the end nearer to r, with the start winning a tie. At least one segment is required, as the list
// is indexed without a check.
OXGPOINT3D OXCMCABLE::GETCONNECTIONPOINT(bool toSide, const OXGPOINT3D& r) const {
    const auto n = _XATROBJECTS.size();
    const auto& end = toSide ? _XATROBJECTS[n - 1] : _XATROBJECTS[0];
    const OXGPOINT3D s = end->_XOSTART, e = end->_XOEND;
    if (n >= 2) {
        const auto& nb = toSide ? _XATROBJECTS[n - 2] : _XATROBJECTS[1];
        auto near = [](const OXGPOINT3D& p, const OXGPOINT3D& q) { return common::OXGDISTANCE2D(p, q) < 0.01; };
        if (near(s, nb->_XOSTART) || near(s, nb->_XOEND)) return s;
        if (near(e, nb->_XOSTART) || near(e, nb->_XOEND)) return e;
    }
    return common::OXGDISTANCE2D(e, r) < common::OXGDISTANCE2D(s, r) ? e : s;
}

// More than a getter: it also refills the two partial point lists, sets the transition flag and
// length, and may shorten the first and last segment. GETLENGTH therefore has to call it before
// adding up the segments.
std::vector<OXGPOINT3D> OXCMCABLE::GETPOINTS(bool noTransition) {
    std::vector<OXGPOINT3D> list;
    _XAPOINTSP1.clear();
    _XAPOINTSP2.clear();
    _XLLENGTHV = false;
    // The partial lists and the flag are reset before this exit, so an unconnected cable keeps no
    // points of an earlier run.
    if (!_XOSYMBOLFROM || !_XOSYMBOLTO || !_XOCM) return list;
    OXGPOINT3D f, t;
    f.FROMSTRING(_XOSYMBOLFROM->_XCCOORD3D);
    t.FROMSTRING(_XOSYMBOLTO->_XCCOORD3D);
    const double floor = _XOCM->_XFFLOORLEVEL;
    if (_XATROBJECTS.empty()) {
        auto va = _XOCM->_XOVAS ? _XOCM->_XOVAS->GETVA(_XCVA) : nullptr;
        bool lifted = false;
        OXGPOINT3D a, b;
        if (va && va->_XLHEIGHT) {
            // Laying height and floor level are added in metres and converted together: 3.0 + 0.5
            // without a scale gives a height of 3500.
            const double h = _XOCM->METRICTOSYSTEM(va->_XFHEIGHT + floor);
            if (h != f._XFZ) {
                a = OXGPOINT3D(f._XFX, f._XFY, h);
                b = OXGPOINT3D(t._XFX, t._XFY, h);
                lifted = true;
            }
        }
        if (lifted) {
            // Up, across and down are already separate legs here, so ADDPOINTS must not insert
            // verticals of its own.
            ADDPOINTS(f, a, list, true);
            ADDPOINTS(a, b, list, true);
            ADDPOINTS(b, t, list, true);
        } else {
            ADDPOINTS(f, t, list);
        }
    } else {
        const bool in3d = _XOCM->_XL3DCONNECT;
        // The setting affects only which segment end counts as the nearer one; the lengths below
        // are measured in 3D either way.
        auto dist = [in3d](const OXGPOINT3D& p, const OXGPOINT3D& q) {
            return in3d ? common::OXGDISTANCE3D(p, q) : common::OXGDISTANCE2D(p, q);
        };
        // The perpendicular foot of a point on a segment's line, when it lies on the segment.
        auto foot = [](const OXGPOINT3D& p, const OXGPOINT3D& s, const OXGPOINT3D& e) -> std::optional<OXGPOINT3D> {
            // Works in plan: a line of 10000 units to each side of p, at right angles to the
            // segment, is cut with the segment's line.
            const double alpha = common::OXGANGLE2D(s, e);
            const OXGPOINT3D pp = common::OXGPOLAR2D(p, 10000, alpha + common::OXGRAD(90));
            const OXGPOINT3D qq = common::OXGPOLAR2D(p, 10000, alpha - common::OXGRAD(90));
            auto x = common::OXGLINE(s, e).INTERS(common::OXGLINE(pp, qq));
            if (!x) return std::nullopt;
            // The crossing was found in plan, so its height is taken from the start of the
            // segment.
            x->_XFZ = s._XFZ;
            if (!common::OXGPOINTONLINE(s, e, *x)) return std::nullopt;
            return x;
        };
        const auto& r1 = _XATROBJECTS.front();
        const auto& rn = _XATROBJECTS.back();
        OXGPOINT3D c = dist(f, r1->_XOSTART) > dist(f, r1->_XOEND) ? r1->_XOEND : r1->_XOSTART;
        // When the symbol lies beside the segment, the cable enters at the foot point instead of
        // at an end. Just the part from there to the connection with the next segment counts: on a
        // segment from 0 to 10000 entered at 4000 and left at 10000, that is 6000.
        if (auto x = foot(f, r1->_XOSTART, r1->_XOEND)) {
            const OXGPOINT3D j = GETCONNECTIONPOINT(false, t);
            r1->lengthProjectUnit = _XOCM->SYSTEMTOMETRIC(common::OXGDISTANCE3D(*x, j) * _XOCM->_XFFACTORTR);
            c = *x;
        }
        OXGPOINT3D d = dist(t, rn->_XOEND) > dist(t, rn->_XOSTART) ? rn->_XOSTART : rn->_XOEND;
        if (auto y = foot(t, rn->_XOSTART, rn->_XOEND)) {
            const OXGPOINT3D j = GETCONNECTIONPOINT(true, f);
            rn->lengthProjectUnit = _XOCM->SYSTEMTOMETRIC(common::OXGDISTANCE3D(*y, j) * _XOCM->_XFFACTORTR);
            d = *y;
        }
        // The stubs go into the common list for the total and into their own lists for the partial
        // lengths. The way between c and d is not in the points; it is counted through the lengths
        // of the segments.
        ADDPOINTS(f, c, list);
        ADDPOINTS(f, c, _XAPOINTSP1);
        ADDPOINTS(d, t, list);
        ADDPOINTS(d, t, _XAPOINTSP2);
    }
    if (!_XCLINKTF.empty() && !_XCLINKTT.empty() && !noTransition && _XOCM->_XOLINKS) {
        const double v = _XOCM->_XOLINKS->GETLENGTH(_XCLINKTF, _XCLINKTT);
        _XLLENGTHV = true;
        // The transition is drawn as a vertical from the to-symbol. A length of -3 goes down,
        // while _XFLENGTHV still counts 3.
        OXGPOINT3D u = t;
        u._XFZ = t._XFZ + _XOCM->METRICTOSYSTEM(v);
        _XFLENGTHV = std::fabs(v);
        // Repeating the last point keeps the list in pairs. The transition is thereby the final
        // pair, which GETLENGTH cuts off again.
        if (!list.empty()) list.push_back(list.back());
        list.push_back(u);
    }
    return list;
}

double OXCMCABLE::sumPairs(const std::vector<OXGPOINT3D>& points, std::size_t count) const {
    const bool ortho = _XOCM && _XOCM->_XLORTHO;
    double sum = 0.0;
    // Steps leg by leg over the pairs from ADDPOINTS. Writing i + 1 < count instead of i < count -
    // 1 keeps a count of zero from wrapping around.
    for (std::size_t i = 0; i + 1 < count && i + 1 < points.size(); i += 2)
        sum += common::OXGDISTANCE3D(points[i], points[i + 1], ortho);
    return sum;
}

// Adds the point route and the segments into _XFLENGTH. If an end is missing, _XFLENGTHP keeps the
// value it has and enters the total, with _XLLENGTHP false to tell that it was not measured.
OXCMCABLE& OXCMCABLE::GETLENGTH() {
    _XLLENGTHP = false;
    if (_XOSYMBOLFROM && _XOSYMBOLTO && _XOCM) {
        const auto points = GETPOINTS();
        std::size_t n = points.size();
        // The transition length comes in metres and takes no factor, so its pair is left out of
        // the sum. With 8000 units, factor 1.1, no scale and a transition of 3, the result is 8.8
        // + 3 = 11.8.
        if (_XLLENGTHV && n >= 2) n -= 2;
        const double a = sumPairs(points, n);
        const double factor = _XOCM->_XFFACTORAUTO;
        _XFLENGTHP1 = _XOCM->SYSTEMTOMETRIC(sumPairs(_XAPOINTSP1, _XAPOINTSP1.size()) * factor);
        _XFLENGTHP2 = _XOCM->SYSTEMTOMETRIC(sumPairs(_XAPOINTSP2, _XAPOINTSP2.size()) * factor);
        // A vertical part counts only while the route ends at a transition.
        _XFLENGTHP = _XOCM->SYSTEMTOMETRIC(a * factor) + (_XLLENGTHV ? _XFLENGTHV : 0.0);
        _XLLENGTHP = true;
    }
    double t = 0.0;
    for (const auto& tr : _XATROBJECTS) t += tr->lengthProjectUnit;
    _XLLENGTHT = !_XATROBJECTS.empty();
    _XFLENGTH = _XFLENGTHP + t;
    return *this;
}

// Rounds each part before adding, so the total agrees with the parts when they are shown singly.
// With two decimals, 1.004 and 1.004 give 2.00 and not 2.01.
double OXCMCABLE::SHOWNLENGTH() const {
    if (!_XLLENGTHP) return app::roundLength(_XFLENGTH);
    double shown = app::roundLength(_XFLENGTHP);
    for (const auto& tr : _XATROBJECTS) shown += app::roundLength(tr->lengthProjectUnit);
    return app::roundLength(shown);
}

// Splits off the stretches at either end of a segment that have a laying method of their own. The
// cable's own segments are shortened in the process, so their lengths afterwards are what remains.
// A segment of 10 with 2 and 3 at its ends yields 2, 5 and 3, in route order.
std::vector<OXCMTRPTR> OXCMCABLE::GETVIRTUALTROBJECTS() {
    std::vector<OXCMTRPTR> out;
    const auto* setup = app::appObject();
    auto round = [setup](double v) { return setup ? setup->ROUND(v) : std::round(v * 100.0) / 100.0; };
    auto split = [&](const OXCMTRPTR& r, double v) {
        // A stretch that rounds to zero, such as 0.004 at two decimals, or one without its own
        // method gives no part, and the segment keeps its full length.
        if (!(round(v) > 0) || r->_XCVAV.empty()) return OXCMTRPTR();
        // The part is a copy and so keeps the handle and name of its segment; only method and
        // length differ.
        auto part = std::make_shared<OXCMTR>(*r);
        part->_XCVA = r->_XCVAV;
        part->lengthProjectUnit = v;
        r->lengthProjectUnit -= v;
        return part;
    };
    for (const auto& r : _XATROBJECTS) {
        if (auto p = split(r, r->_XFLENGTHV1)) out.push_back(p);
        out.push_back(r);
        if (auto p = split(r, r->_XFLENGTHV2)) out.push_back(p);
    }
    return out;
}

}  // namespace tamo::cables
