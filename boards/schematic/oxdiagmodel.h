#pragma once
// The in-memory model of one radial cabling system as the schematic
// generator sees it: distribution points with their lines, each line a chain
// of drawing objects joined by cables, branches stacked on chain objects as
// one-object sub-lines, the link table of branch targets and the cells of the
// field matrix. Nothing of it is stored; every analysis builds it anew.
//
// Lists are 0-based vectors inside; positions handed in or out are 1-based.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "common/value.h"
#include "objects/oxiobject.h"

namespace tamo::boards::schematic {

class OXDIAGLOG;
class OXDIAGLINE;
class OXDIAGOBJECT;
class OXDIAGUV;
using OXDIAGLINEPTR = std::shared_ptr<OXDIAGLINE>;
using OXDIAGOBJECTPTR = std::shared_ptr<OXDIAGOBJECT>;
using OXDIAGUVPTR = std::shared_ptr<OXDIAGUV>;

// The display form of a cable type text ("type dimension"). The output lists
// own it; whoever creates the generator hands it over.
using CableTextFormatter = std::function<std::string(const std::string&)>;

// The cable of one cable row.
class OXDIAGCABLE {
public:
    // Two empty texts make a plain connector without cable data.
    OXDIAGCABLE(const std::string& knr, const std::string& kabel, const std::string& zuskab = {},
                const std::string& kid = {}, const CableTextFormatter& format = {});

    std::string _XCCABLETYPE;
    std::string _XCKNR;
    std::vector<std::string> _XAADDCABLES;
    std::string _XCKID;
    std::string _XCKABELART;
    std::string _XCKABELDIM;
    std::int16_t _XSIRC = 0;
};
using OXDIAGCABLEPTR = std::shared_ptr<OXDIAGCABLE>;

// A drawing object with the branches stacked on it and the sub-diagram built
// from them.
class OXDIAGOBJECT : public objects::OXIOBJECT {
public:
    OXDIAGOBJECT() = default;

    std::vector<OXDIAGLINEPTR> _XASTACKEDLINES;
    std::vector<OXDIAGLINEPTR> _XASUBDIAGOBJECTS;
    // Rows are levels, cells columns; an empty cell holds nullptr.
    std::vector<std::vector<OXDIAGLINEPTR>> _XASUBDIAGMATRIX;
    std::int16_t _XSILEVEL = 0;
    std::int16_t _XSIX = 0;
    std::int16_t _XSIMAXX = 0;
    std::int16_t _XSIMAXY = 0;
    common::OXGPOINT3D _XOPOINT;
    // _XOPOINT holds where the writer drew it in a sub-diagram.
    bool drawn = false;
    bool _XLFIRSTINLINE = false;
    bool _XLLASTINLINE = false;
    int _XIHOWMANY = 0;

    // Stacks a one-object sub-line with the cable and the object.
    OXDIAGOBJECT& ADDCONNECTION(const OXDIAGCABLEPTR& cable, const OXDIAGOBJECTPTR& to);
    // Collects the sub-diagram below this object into the root (nullptr: this
    // object). Depth 999 refuses an object reached twice (a loop).
    bool BUILDSUBDIAG(int level, OXDIAGOBJECT* root, int depth);
    bool BUILDSUBDIAGMATRIX();
    bool RESETSUBDIAG();
    bool REMOVESATELITES();
    int ISTACKEDLINES() const { return static_cast<int>(_XASTACKEDLINES.size()); }
    bool ISSUBDIAG() const { return !_XASUBDIAGOBJECTS.empty(); }

    // The cargo text at position 1..8 (empty when not set).
    std::string cargo(int position) const;
    void setCargo(int position, const std::string& text);
};

// A line: a chain of objects from its start object on.
class OXDIAGLINE {
public:
    OXDIAGLINE(int line, std::string number, std::string text, std::string startHandle);

    int _XILINE = 0;
    std::string _XCUV;
    std::string _XCDESCR;
    std::string _XCTEXT;
    std::vector<OXDIAGCABLEPTR> _XACABLES;
    std::vector<OXDIAGOBJECTPTR> _XAOBJECTS;
    std::vector<OXDIAGOBJECTPTR> _XALINKEDOBJECTSTACK;
    std::string _XCOZ;
    std::string _XCLEVEL2;
    std::string _XCGROUPS;
    bool _XLLOOP = false;
    bool _XLUVCONNECTION = false;
    std::string _XCSORTKEY;
    // The object a sub-line hangs on; that object owns the sub-line.
    OXDIAGOBJECT* _XOROOTOBJECT = nullptr;
    std::int16_t _XSIMAXX = 0;
    std::int16_t _XSIMAXY = 0;
    std::int16_t _XSICOLS = 0;
    OXDIAGOBJECTPTR _XOERROBJECT;
    bool _XLHASLINK = false;
    std::vector<int> _XALINKS;
    bool _XLSORTCHECKED = false;
    bool _XLDETAILLINE = false;
    // The generator's objects before a detail target; null until the placement.
    const std::vector<OXDIAGOBJECTPTR>* _XATBOBJECTS = nullptr;
    std::int16_t _XSIRC = 0;

    OXDIAGLINE& ADDCONNECTION(const OXDIAGCABLEPTR& cable, OXDIAGOBJECTPTR to, const std::string& fromHandle,
                              const OXDIAGOBJECTPTR& fromReference, bool forceSubLine = false);
    OXDIAGOBJECTPTR GETLINKEDOBJECT(const OXDIAGOBJECTPTR& object);
    bool CHECKINLINE(const std::string& handle) const;
    OXDIAGOBJECTPTR SEEKOBJECT(const std::string& handle) const;
    bool BUILDSUBDIAG(int depth);
    // First and last are 1-based chain positions; both 0: the whole line.
    int GETROWS(bool wiring, int first = 0, int last = 0, bool ringCheck = false, bool oneMore = false) const;
    std::string GETZONE() const;
    std::string GETZONEOZ() const;
    // Both of the above in one walk over the objects: {zone, zone OZ}. The
    // walk is made once: the objects' zones are set while the analysis builds
    // the line, so what it found holds until the chain changes (adding or
    // reversing forgets it; whoever changes the objects otherwise calls
    // forgetZones()). Every analysis builds its lines anew.
    const std::pair<std::string, std::string>& zones() const;
    void forgetZones() { zones_.reset(); }
    OXDIAGLINE& REVERSE(const OXDIAGOBJECTPTR& object);

private:
    mutable std::optional<std::pair<std::string, std::string>> zones_;
};

// One distribution point.
class OXDIAGUV {
public:
    OXDIAGUV(std::string handle, OXDIAGOBJECTPTR object);

    std::string _XCHANDLE;
    OXDIAGOBJECTPTR _XOOBJECT;
    std::string _XCUVNAME;
    int _XIIN = 0;
    int _XIOUT = 0;
    std::vector<std::string> _XALINEOZS;
    std::vector<OXDIAGLINEPTR> _XALINES;
    int _XIMINLINE = 0;
    int _XIMAXLINE = 0;
    int _XILEVEL = 0;
    std::string _XCPARENT;
    // The feeding point; the list owns it.
    OXDIAGUV* _XOPARENT = nullptr;
    std::string _XCOZ;
    int _XIMINROW = 0;
    int _XIMAXROW = 0;
    std::vector<std::pair<int, std::string>> _XADUPDRAW;
    Value _XUCARGO;
    std::int16_t _XIRC = 0;

    OXDIAGUV& ADDLINE(const OXDIAGLINEPTR& line);
    bool REORDERLINES(const std::vector<std::string>& order);
};

// The distribution points of the system.
class OXDIAGUVS {
public:
    OXDIAGUVS() = default;

    std::vector<OXDIAGUVPTR> _XAUVS;
    std::string _XCERRMSG;
    OXDIAGOBJECTPTR _XOERROBJECT;
    std::int16_t _XSIRC = 0;

    int SEEKUV(const std::string& handle) const;
    OXDIAGUVPTR GETUV(const std::string& handle) const;
    bool ADDUV(const std::string& handle, const OXDIAGOBJECTPTR& object);
    OXDIAGUVS& INCREASEIN(const std::string& handle);
    OXDIAGUVS& INCREASEOUT(const std::string& handle, const std::string& lineOz);
    int IHOWMANY() const { return static_cast<int>(_XAUVS.size()); }
    // Reads the symbols that are never points from "OXDIAG.INI" [FORCE_SUBDIAG].
    OXDIAGUVS& PURGE();
    OXDIAGUVS& PURGE(const std::vector<std::string>& forceSubdiag);
    bool SETUVLEVELS();
    bool SORT(OXDIAGLOG& log);

private:
    // Handle -> position in _XAUVS. The list is open to change from outside:
    // a position is checked before it is trusted, and the index is built
    // again when the list has changed since.
    mutable std::unordered_map<std::string, std::size_t> byHandle_;
    mutable std::size_t indexedSize_ = 0;
    void reindex() const;
};

class OXDIAGLINKTABLEENTRY {
public:
    explicit OXDIAGLINKTABLEENTRY(OXDIAGOBJECTPTR target);

    bool ADDCLIENT(const OXDIAGOBJECTPTR& client, const OXDIAGCABLEPTR& cable);
    int IHOWMANYCLIENTS() const { return static_cast<int>(clients_.size()); }
    OXDIAGOBJECTPTR GETCLIENTBYINDEX(int n) const;
    OXDIAGCABLEPTR GETCABLEBYINDEX(int n) const;
    const OXDIAGOBJECTPTR& OTARGET() const { return target_; }
    const std::string& CUNIQUEHANDLE() const { return handle_; }

private:
    OXDIAGOBJECTPTR target_;
    std::string handle_;
    std::vector<OXDIAGOBJECTPTR> clients_;
    std::vector<OXDIAGCABLEPTR> cables_;
};
using OXDIAGLINKTABLEENTRYPTR = std::shared_ptr<OXDIAGLINKTABLEENTRY>;

class OXDIAGLINKTABLE {
public:
    std::vector<OXDIAGLINKTABLEENTRYPTR> entries;
    std::int16_t _XSIRC = 0;

    OXDIAGLINKTABLEENTRYPTR SEEKENTRY(const std::string& handle) const;
    bool ADDENTRY(const OXDIAGOBJECTPTR& client, const OXDIAGOBJECTPTR& target, const OXDIAGCABLEPTR& cable);
};

// A text of a cell of the field matrix. Most cells have none, so that an
// empty text takes no more than a pointer's room and no storage of its own.
class CellText {
public:
    CellText() = default;
    CellText(std::string_view text) { assign(text); }    // NOLINT(google-explicit-constructor): reads as a text
    CellText(const std::string& text) { assign(text); }  // NOLINT(google-explicit-constructor)
    CellText(const char* text) { assign(text); }         // NOLINT(google-explicit-constructor)
    CellText(const CellText& other) { assign(other.str()); }
    CellText(CellText&&) noexcept = default;
    CellText& operator=(const CellText& other) {
        if (this != &other) assign(other.str());
        return *this;
    }
    CellText& operator=(CellText&&) noexcept = default;
    CellText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    CellText& operator=(const std::string& text) { return *this = std::string_view(text); }
    CellText& operator=(const char* text) { return *this = std::string_view(text); }
    ~CellText() = default;

    CellText& operator+=(std::string_view more) {
        if (!more.empty() && text_) {
            text_->append(more);
        } else {
            assign(more);
        }
        return *this;
    }
    bool empty() const { return !text_ || text_->empty(); }
    const std::string& str() const { return text_ ? *text_ : none(); }
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    operator std::string_view() const { return str(); }    // NOLINT(google-explicit-constructor)
    void clear() { text_.reset(); }

    friend bool operator==(const CellText& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend std::string operator+(std::string a, const CellText& b) { return a += b.str(); }
    friend std::string operator+(const char* a, const CellText& b) { return std::string(a) + b.str(); }
    friend std::string operator+(const CellText& a, std::string_view b) { return std::string(a.str()).append(b); }
    friend std::ostream& operator<<(std::ostream& out, const CellText& text);

private:
    void assign(std::string_view text) {
        if (text.empty()) {
            text_.reset();
        } else if (text_) {
            text_->assign(text);
        } else {
            text_ = std::make_unique<std::string>(text);
        }
    }
    static const std::string& none();

    std::unique_ptr<std::string> text_;
};

// One cell of the field matrix.
class OXDIAGFIELD {
public:
    // Pointers and texts first, the flags packed together at the end: a cell
    // is made for every object and every row of a point's frame.
    OXDIAGOBJECTPTR _XOSYM;
    OXDIAGOBJECTPTR _XOUVSYM;
    OXDIAGCABLEPTR _XOCABLE;
    OXDIAGCABLEPTR _XOCABLEBACK;
    OXDIAGCABLEPTR _XOLOOPBACKCABLE;
    std::shared_ptr<OXDIAGFIELD> _XOLOOPBACKFIELD;
    std::vector<OXDIAGLINEPTR> _XASTACKEDLINES;
    CellText _XCLINE;
    CellText _XCLINETEXT;
    CellText _XCUVNAME;
    CellText _XCGROUPS;
    CellText _XCPAGELINKTO;
    CellText _XCPAGELINKFROM;
    int _XIROW = 0;
    int _XICOL = 0;
    int _XIVERTCONNECT = 0;
    int _XIROWS = 0;
    std::int16_t _XSIRC = 0;
    bool _XLLOOP = false;
    bool _XLENDLOOP = false;
    bool _XLSTARTLOOP = false;
    bool _XLUVFRAME = false;
    bool _XLUVFRAMESTART = false;
    bool _XLUVFRAMEEND = false;
    bool _XLNOCABLETEXT = false;
    bool _XLVERTGET = false;
    bool _XLVERTLOOP = false;
    bool _XLUVCONNECTION = false;
    bool _XLLOOPLINE = false;
    bool _XLLOOPBACK = false;
    bool _XLPFK = false;

    bool ISUV() const { return _XLUVFRAME || _XLUVFRAMESTART || _XLUVFRAMEEND; }
};

// The symbol key of an object: its symbol OZ from the fourth character on, trimmed.
std::string symbolKeyOf(const objects::OXIOBJECT& object);
// The symbol OZ without its first three characters, trimmed.
std::string symbolKey(const std::string& symbolOz);
// "Item1".."ItemN" of a section of "OXDIAG.INI" in the master-data folder.
std::vector<std::string> diagIniCollection(const std::string& section);

}  // namespace tamo::boards::schematic
