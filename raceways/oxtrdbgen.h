#pragma once
// The cable-support fitting generator: the engine with its device table
// "RACEWAY.DBF" (master data or local cache), the route graph the CAD side
// writes into "CSSGEN.CAD", the generator settings "CSSGEN.INI" with their
// rules, the routing preferences of "RACEWAY.INI", the numbering of the
// generated parts, the graph steps before the search (offsets, joins), the
// structure comparison of parts with nodes and the result list. One engine
// serves the program (GETRWENGINEOBJECT).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "raceways/rwfitting.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::raceways {

class OXTRDBGEN;
class OXTRNODE;
class RouteGraphFile;
using IndexSpecPair = std::pair<std::string, std::string>;

// One connector of a device: angle, width, height, offset and slope.
class OXTRNODECONNECTOR {
public:
    double _XFANGLE = 0.0;
    std::string _XCANGLE;
    double _XFWIDTH = 0.0;
    double _XFHEIGHT = 0.0;
    double _XFOFFSET = 0.0;
    double _XFSLOPE = 0.0;

    bool CLONE(const OXTRNODECONNECTOR& other);
};

class OXTRDEVICEATTIB {
public:
    static constexpr int KATTRIBBUSWAYSLOTS = 1;
    int _XITAG = 0;
    std::string _XCVALUE;
};

// One generated part, or the unknown device of a node.
class OXTRDEVICE {
public:
    static constexpr int KTYPE3DNODE = 1;
    static constexpr int KTYPE3DEDGE = 2;
    static constexpr int KTYPE2DNODE = 3;
    static constexpr int KTYPE2DEDGE = 4;

    std::string _XCDESCR;
    std::string _XCDRAWING;
    std::vector<OXTRNODECONNECTOR> _XACONNECTORS;
    std::string _XCINSPOINT;
    std::string _XCINSPOINTCAD;
    double _XFINSERTANGLE = 0.0;
    int _XIRECNO = 0;
    int _XITYPE = 0;
    int _XIMODEL = 0;
    std::string _XCIDSTRING;
    int _XINODEID = 0;
    std::vector<int> _XAEDGES;
    std::string _XCCUTPOINT;
    std::string _XCIFCCLASS;
    std::string _XCPARTID;
    std::string _XCHANDLE;
    std::string _XCPRODUCTCODE;
    std::string _XCOFFSET;
    std::string _XCUNIT;
    bool _XLNOINFOLINES = false;
    double _XFQUANTITY = 0.0;
    double _XFWIDTH = 0.0;
    double _XFLENGTH = 0.0;
    double _XFHEIGHT = 0.0;
    double _XFSLOPE = 0.0;
    bool _XLFLIP = false;
    std::string _XCCONTINUEPOINT;
    int _XICADTYPE = 0;
    std::string _XC2DDRAWING;
    std::string _XC2DINSERTPOINT;
    double _XF2DINSERTANGLE = 0.0;
    double _XF2DINSERTFACTOR = 0.0;
    bool _XL2DSTRAIGHT = false;
    std::string _XC2DPOINT1;
    std::string _XC2DPOINT2;
    double _XF2DWIDTH = 0.0;
    std::vector<OXTRDEVICEATTIB> _XAATTRIBS;
    std::vector<std::shared_ptr<OXTRINFOLINE>> _XAINFOLINES;
    int _XIMODELIN = 0;
    std::string _XCDEVICEIN;
    double _XFOFFSET1IN = 0.0;
    double _XFOFFSET2IN = 0.0;

    // The unknown device of the node; connectors, edges, info lines and
    // attributes stay as they are.
    OXTRDEVICE& SETFITTINGDEFAULT(const OXTRNODE& node);
    bool UNKNOWN() const;
    OXTRDEVICE& NOSTOPEND();
    OXTRDEVICE& COPYCONNECTORS(const std::vector<OXTRNODECONNECTOR>& connectors);
    // Of the connector serving that edge; 0 when none does.
    double GETCONNECTORSOFFSET(int edge) const;
    double GETCONNECTORSWIDTH(int edge) const;
    // Everything but the edge list, attributes and info lines; the source's
    // connectors are appended as copies.
    bool CLONE(const OXTRDEVICE& source);
    std::string CINSERTPOINTWITHOFFSET() const;
    std::string GETATTRIB(int tag) const;
    bool GETATTRIBS(const std::string& memo);
    bool INFOLINEMEMO2ARRAY(const std::string& memo);
    std::string INFOLINEARRAY2MEMO() const;
};
using OXTRDEVICEPTR = std::shared_ptr<OXTRDEVICE>;

// The values of a result device taken when it was added to the list. Its
// texts lie end to end in one block: a run of many thousand parts holds one
// block a part, not one a text.
struct OXTRRESULTROW {
    enum Text : std::size_t {
        DESCR,
        DRAWING,
        INSPOINT,
        CUTPOINT,
        IFCCLASS,
        HANDLE,
        OFFSET,
        PARTID,
        PRODUCTCODE,
        TEXTS
    };
    std::string texts;
    std::array<std::uint32_t, TEXTS> ends{};  // where each text ends in `texts`
    double insertAngle = 0.0, slope = 0.0, length = 0.0, width = 0.0;
    int recNo = 0, cadType = 0;
    bool flip = false;

    std::string_view text(Text k) const {
        const std::uint32_t from = k == 0 ? 0 : ends[k - 1];
        return std::string_view(texts).substr(from, ends[k] - from);
    }
};

// One run of the route graph seen from a node, oriented away from it.
class OXTREDGE {
public:
    int _XIINDEX = 0;
    int _XITYPE = 0;
    int _XIMODEL = 0;
    int _XIMODELIN = 0;
    std::string _XCHANDLE;
    std::string _XCFITTINGHANDLE;
    std::string _XCPOINTFROM;
    std::string _XCPOINTTO;
    common::OXGPOINT3D _XOPOINTFROM;
    common::OXGPOINT3D _XOPOINTTO;
    double _XFOFFSET1 = 0.0;
    double _XFOFFSET2 = 0.0;
    double _XFANGLE = 0.0;
    double _XFANGLECAD = 0.0;
    double _XFLENGTH = 0.0;
    double _XFSLOPE = 0.0;
    std::string _XCDEVICE;
    std::string _XCIDSTRING;
    bool _XLINVERTEDDIRECTION = false;
    bool _XLREFERENCEEDGE = false;
    double _XFROUTINGANGLE = 0.0;

    double _FWIDTH() const { return _XFOFFSET1 + _XFOFFSET2; }
    bool CALCLENGTH();
};

// One edge row of the route graph, as read.
struct OXTREDGEROW {
    int index = 0;
    int type = 0;
    std::string from, to;
    double offset1 = 0.0, offset2 = 0.0;
    std::string handle = "0";
    int model = 0;
    std::string device, tag, fittingHandle;
    bool reference = false;
    double routingAngle = 0.0;
};

// One node row: number, working point, edge list text, point as read.
struct OXTRNODEROW {
    int id = 0;
    std::string point;
    std::string edges;
    std::string pointCad;
};

// Edge number and the (up to) two nodes that name it.
struct OXTREDGEMAPROW {
    int edge = 0;
    int first = 0;
    int second = 0;
};

struct OXTRFITTINGHANDLEROW {
    std::string handle;
    std::vector<int> edges;
    std::string p1, p2;
};

// One node of the route graph with its runs, as a run step sees it.
class OXTRNODE {
public:
    OXTRNODE();

    common::OXGPOINT3D _XOINSPOINT;
    std::string _XCINSPOINT;
    common::OXGPOINT3D _XOINSPOINTCAD;
    std::string _XCINSPOINTCAD;
    std::vector<OXTREDGE> _XAEDGES;
    std::vector<OXTRNODECONNECTOR> _XACONNECTORS;
    OXTRDEVICEPTR _XODEVICE;
    int _XIID = 0;
    bool _XLHASSLOPE = false;
    std::string _XCDEFAULTDEVICE;
    std::string _XCIDSTRING;
    int _XITYPE = 0;
    int _XIMODEL = 0;
    std::string _XCOZ;
    double _XFROTATION = 0.0;

    int IHOWMANYEDGES() const { return static_cast<int>(_XAEDGES.size()); }
    bool ADDEDGE(const OXTREDGEROW& row);
    bool CALCSLOPEANGLE(OXTREDGE& edge) const;
    bool ISSTRAIGHT() const { return _XAEDGES.size() == 2; }
};

// The rules of "CSSGEN.INI": per system type and product.
class OXTRDBGENRULES {
public:
    explicit OXTRDBGENRULES(std::shared_ptr<app::OYINIFILE> ini) : _XOINIFILE(std::move(ini)) {}
    std::string GETRULEVALUE(const std::string& key, const std::string& def, int type, int model) const;
    template <class T>
    std::string GETRULEVALUE(const std::string& key, const std::string& def, const T& object) const {
        return GETRULEVALUE(key, def, object._XITYPE, object._XIMODEL);
    }

    std::shared_ptr<app::OYINIFILE> _XOINIFILE;

    // While held (a generation run), each value is read from the file once
    // and answered again from memory; let go, the file is read every time.
    void holdValues(bool on) {
        holding_ = on;
        held_.clear();
    }

private:
    std::string readRuleValue(const std::string& key, const std::string& def, int type, int model) const;
    // The counts of the rules file, taken (and a damaged one reported) once
    // for the file the rules hold; every lookup uses them.
    int ruleCount() const;
    int modelCount(int rule) const;
    mutable const app::OYINIFILE* countedFile_ = nullptr;
    mutable int rules_ = 0;
    mutable std::map<int, int> models_;
    bool holding_ = false;
    mutable std::map<std::tuple<std::string, std::string, int, int>, std::string> held_;
};

// The active routing preferences: {system type, kind, value} rows.
class OXTRPREFERENCES {
public:
    struct Row {
        int type = 0;
        std::string kind;
        std::string value;
    };
    // Opens "RACEWAY.INI" of that master-data folder and loads the active ones.
    explicit OXTRPREFERENCES(const std::string& masterDataFolder);

    bool GETDATA();
    static std::string BUILDSEARCHSTRING(const std::string& tag);
    std::string GETIDSTRING(int type, const std::string& tag) const;

    std::shared_ptr<app::OYINIFILE> _XOINIFILE;
    std::vector<Row> _XAPREFERENCES;
};

// The plan-view outline of a straight: its two side lines.
class OXTR2DTRAY {
public:
    common::OXGPOINT3D _XOPOINTFROM;
    common::OXGPOINT3D _XOPOINTTO;
    common::OXGPOINT3D _XOLINE1FROM, _XOLINE1TO;  // left of the direction
    common::OXGPOINT3D _XOLINE2FROM, _XOLINE2TO;  // right of it
    bool BUILDFROMDEVICEOBJECT(const OXTRDEVICE& straight, double factor);
};

// The writer of the command file the CAD side builds the parts from: blocks
// of "[BEGIN]", "COMMAND=", property lines and "[END]", each line ended by
// CR LF. Written to a temporary name beside the file and renamed over it on
// CLOSEFILE, so a failed run never leaves a half or stale file behind.
class OXTROPFILE {
public:
    OXTROPFILE() = default;
    ~OXTROPFILE();
    OXTROPFILE(const OXTROPFILE&) = delete;
    OXTROPFILE& operator=(const OXTROPFILE&) = delete;

    std::string _XCFILE;
    OXTROPFILE& INIT(const std::string& path);
    OXTROPFILE& WRITESTARTSECTION();
    OXTROPFILE& WRITEENDSECTION();
    bool WRITECOMMANDLINE(std::string_view command);
    bool WRITEPROPLINE(std::string_view key, std::string_view value);
    OXTROPFILE& STOREENTITY(const std::string& variable);
    // False when any write, the close or the swap failed; the old file is
    // then removed.
    bool CLOSEFILE();
    bool failed() const { return failed_; }
    // One line as it stands (the debug script's answers to prompts).
    bool writeLine(std::string_view text);

private:
    // Starts a line in the buffer; false (and failed) without a file.
    bool startLine();
    // Ends the line begun at `from`: in the file's code page, with its line
    // end; the buffer goes to the file once it holds enough.
    void endLine(std::size_t from);
    [[nodiscard]] bool flush();
    // Marks the file failed; the first failure is noted for the box.
    void failedWith(int error);
    std::FILE* file_ = nullptr;
    std::string buffer_;  // lines not yet handed to the file
    std::string temp_;
    bool failed_ = false;
};

// Where an engine finds its files; taken from the program at creation.
struct RwEngineFolders {
    std::string masterData;    // "RACEWAY.INI", "RACEWAY.DBF", "CSSGEN.INI"
    std::string project;       // the project's "CSSGEN.INI" and "CGEN.CAD"
    std::string temp;          // "CSSGEN.CAD"
    std::string cableSupport;  // "VLTCELLS.CEL"
    bool us = false;
    static RwEngineFolders fromProgram();
};

// Where the device searches find their fields in the device table (0: the
// table has no such field).
struct RwDeviceFields {
    int oz = 0, connects = 0, group = 0, idString = 0, descr = 0, drawing = 0, drawing2d = 0, productCode = 0, unit = 0,
        infoLines = 0, quantity = 0, props = 0, attribs = 0;
};

// One record of the device table as the fitting and straight searches read
// it: the texts without surrounding blanks (the OZ also as stored).
struct RwDeviceRecord {
    std::uint32_t recNo = 0;
    std::string rawOz;
    int connects = 0, group = 0;
    double quantity = 0.0;
    std::string oz, idString, props, descr, drawing, drawing2d, productCode, unit, infoLines, attribs;
};
using RwDeviceGroup = std::shared_ptr<const std::vector<RwDeviceRecord>>;

class OXTRDBGEN {
public:
    static constexpr int KDEVICEGROUPCOMMON = 1;
    static constexpr int KDEVICEGROUPTRAYS = 2;
    static constexpr int KDEVICEGROUPHINGES = 3;
    static constexpr int KDEVICEORDEROZ = 1;
    static constexpr int KDEVICEORDERCONNECTS = 2;
    static constexpr int KDEVICEORDEROZIDSTRING = 3;
    static constexpr int KGEMMODENEW = 0;
    static constexpr int KGEMMODEREGEN = 1;
    static constexpr int KGEMMODELEVELCHANGEFROMBUILDER = 2;

    OXTRDBGEN();
    explicit OXTRDBGEN(RwEngineFolders folders);
    virtual ~OXTRDBGEN();
    OXTRDBGEN(const OXTRDBGEN&) = delete;
    OXTRDBGEN& operator=(const OXTRDBGEN&) = delete;

    std::int16_t _XSIRC = 0;
    std::unique_ptr<app::OXDBSERVER> _XODBDEVICES;
    std::shared_ptr<app::OYINIFILE> _XOINIFILE;
    std::vector<OXTRNODEROW> _XANODEROWS;
    std::vector<OXTREDGEROW> _XAEDGEROWS;
    std::vector<OXTRDEVICEPTR> _XARESULT;
    std::vector<OXTRRESULTROW> _XARESULTDATA;
    std::string _XCDBDEVICES;
    int _XIUNITFACTOR = 1;
    double _XFINSERTANGLE = 0.0;
    std::vector<int> _XAEDGESPROCESSED;
    std::vector<OXTREDGEMAPROW> _XAEDGEMAP;
    double _XFSCALEFACTOR = 0.0833333;
    std::unique_ptr<OXTRDBGENRULES> _XORULES;
    bool _XL2D = false;
    std::vector<OXTRFITTINGHANDLEROW> _XAFITTINGHANDLES;
    int _XIGENMODE = 0;
    double _XFGENANGLE = 0.0;
    std::unique_ptr<OXTRPREFERENCES> _XOPREFERENCES;

    // ---- engine
    bool SETDBNAME();
    OXTRDBGEN& CHECKDBS();
    bool OPENDBS();
    OXTRDBGEN& CLOSEDBS();
    bool OPENDBEXCLUSIVE();
    static std::string INDEXFILE(const std::string& table, int order);
    void DESTROY();
    OXTRDBGEN& SET2D() {
        _XL2D = true;
        return *this;
    }
    OXTRDBGEN& SET3D() {
        _XL2D = false;
        return *this;
    }
    std::string GETDRAWINGNAME(app::OXDBSERVER& record) const;
    OXTRDBGEN& SETFACTORINCH() {
        _XIUNITFACTOR = 1;
        return *this;
    }
    OXTRDBGEN& SETFACTORMILLIMETER() {
        _XIUNITFACTOR = 1000;
        return *this;
    }
    double SIZE(double number) const { return _XIUNITFACTOR == 1000 ? number * 0.001 : number; }
    double FSCALEFACTOR() const { return _XFSCALEFACTOR; }
    const std::string& CDBDEVICES() const { return _XCDBDEVICES; }
    OXTRDBGEN& REFRESHPREFERENCES();
    bool GENDATA();
    bool GENFITTINGDATA(const RWFITTING& fitting);
    // Converts the lengths of the device table to feet; FALSE, and the table
    // as it was, when the pass could not be written completely.
    bool CONVERT2FEET();

    // ---- route graph
    // Reads the graph; FALSE (with a message naming file and entry, and no
    // rows kept) when it ends short of one of its counts.
    bool IMPORTCADDATA();
    // The edges and nodes of the graph read from `file`.
    bool IMPORTEDGES(const RouteGraphFile& graph, const std::string& file);
    bool IMPORTNODES(const RouteGraphFile& graph, const std::string& file);
    int INODES() const { return static_cast<int>(_XANODEROWS.size()); }
    int IEDGES() const { return static_cast<int>(_XAEDGEROWS.size()); }
    const OXTRNODEROW& GETNODEBYINDEX(int i) const { return _XANODEROWS.at(i - 1); }
    const OXTREDGEROW& GETEDGEBYINDEX(int i) const { return _XAEDGEROWS.at(i - 1); }
    // FALSE for a node none of whose edge numbers names an edge row: the
    // runs skip such a node.
    bool GETNODEDATABYINDEX(int i, OXTRNODE& node);
    bool GETEDGEDATABYINDEX(int i, OXTREDGE& edge) const;
    bool ADDNODETOEDGEMAP(int edge, int node);
    bool BUILDEDGEMAP(const OXTRNODE& node);
    // {first node, second node}; empty when the edge has no row.
    std::vector<int> GETEDGENODES(int edge) const;
    bool DELETENODEFROMEDGEMAP(int node);
    bool REPLACEEDGE(int oldEdge, int newEdge);
    static std::string FORMATIDSTRING(const std::string& id) { return id; }
    // Plan direction in radians for a vertical run of the node.
    static double GETALTERNATIVEANGLE(const OXTRNODE& node, const OXTREDGE& edge, bool quarterTurnOff = false);

    // ---- numbering
    static std::string BUILDTYPESTRING(int number);
    static std::string BUILDMODELSTRING(int number);
    std::string BUILDOZ(int type, int model) const;
    template <class T>
    std::string GETOZ(const T& element) const {
        return BUILDOZ(element._XITYPE, element._XIMODEL);
    }
    template <class T>
    static bool SPLITOZ(const std::string& oz, T& element) {
        element._XITYPE = ozPart(oz, 0);
        element._XIMODEL = ozPart(oz, 4);
        return true;
    }
    bool BUILDOZS();
    static std::string ARRAY2STRING(const std::vector<std::string>& list);

    // ---- offsets, levels and angles
    // Moves the imported graph's node points onto the raceways' centre lines.
    bool OFFSET();
    static double NORMANGLE(double angle);
    static bool ANGLESEQUAL(double a, double b) { return std::abs(a - b) < 0.1; }
    bool FLOATSEQUAL(double a, double b) const { return std::abs(a - b) < (_XIUNITFACTOR == 1000 ? 1.0 : 0.001); }
    static bool POINTSEQUAL(const common::OXGPOINT3D& p, const common::OXGPOINT3D& q);
    static bool LEVELCHANGE90DEGREES(const common::OXGPOINT3D& p, const common::OXGPOINT3D& q) {
        return p._XFX == q._XFX && p._XFY == q._XFY;
    }
    static double DELTAZ(double angle, double value);
    static std::string SETZZERO(const std::string& point);
    std::string SETLEVEL(const std::string& point) const;
    bool GET2DEXTENDS(OXTRDEVICE& device, const std::string& id) const;
    static int VAROFFSET(double) { return 1; }
    bool ROTATEPOINT(common::OXGPOINT3D& point, double angle) const;
    static bool ISVERTICALHINGE(const std::string& id);

    // ---- result list
    OXTRDBGEN& ADDRESULT(const OXTRDEVICEPTR& device);
    // False for an index outside the list.
    bool GETRESULTDATABYINDEX(int i, OXTRDEVICE& device) const;
    OXTRDEVICEPTR GETRESULTOBJECTDATABYINDEX(int i) const;
    bool GETRESULTDATAOBJECTBYINDEX(int i, OXTRDEVICE& device) const;
    bool SHOWUNKNOWNS(const OXTRDEVICE& device) const;
    bool ADDFITTINGHANDLE(int edge, const std::string& handle, const std::string& p1, const std::string& p2);

    // ---- joins and node structure
    OXTRDBGEN& BUILDJOINS();
    bool CHECKJOIN(const OXTRNODE& node) const;
    bool ANGLESTUCTUREEQUAL(const std::vector<OXTREDGE>& edges, const std::vector<OXTRNODECONNECTOR>& connectors,
                            OXTRDEVICE& device, bool compareSlopes = true) const;
    static bool ISJOIN(const std::string& id);
    static bool ISOFFSET(const std::string& id);
    static bool ISREDUCER(const std::string& id);
    static bool ISSTRAIGHT(const std::string& id);
    static bool ISHINGE(const std::string& id);
    template <class T>
    static bool DIFFERENTVALUESINARRAY(const std::vector<T>& list) {
        for (std::size_t k = 1; k < list.size(); ++k)
            if (!(list[k] == list[k - 1])) return true;
        return list.size() < 2;
    }
    bool BUILDNODESFROMFITTINGGROUP();
    // The fitting whose ID string is the node's, without structure test.
    virtual bool SEARCHDEVICEBYIDSTRING(OXTRNODE& node);

    // ---- info lines
    // Fills the fitting's info lines and continue data for the part, from
    // its connectors or from the lines it brought from the device table.
    bool BUILDINFOLINES(const OXTRDEVICE& part, RWFITTING& fitting) const;
    bool BUILDINFOLINESEXTENDED(const OXTRDEVICE& part, RWFITTING& fitting) const;
    static bool COPYINFOLINES(const RWFITTING& from, OXTRDEVICE& to);

    // ---- device search
    bool SEARCHDEVICESINDB(OXTRNODE& node, bool usePreferences = true);
    // The straight of the device's kind and that width; the device is listed
    // only when its kind has no record at all.
    bool SEARCHTRAYSINDB(const OXTRDEVICEPTR& device, double width, bool usePreferences = true);
    OXTRDEVICEPTR GETDEVICEBYID(int nodeId) const;
    // Connections of the router's fitting from the records of its variant
    // and tag; the table's order is kept.
    bool GETFITTINGDATA(RWFITTING& fitting);
    bool GETEXTENDEDDATA();

    // ---- hinges
    bool DRAWHINGES(const OXTRNODE& node) const;
    bool INSERTHINGES(OXTRNODE& node);
    static bool GETHINGESLOPE(const std::vector<OXTREDGE>& edges, OXTRDEVICE& device);
    bool INSERTHINGES2D(OXTRNODE& node);

    // ---- straights
    bool BUILDTRAYS(const OXTRNODE& node);
    bool BUILDTRAYS2D(const OXTRNODE& node);

    // ---- result file and debug script
    // "CSSGEN.DB" of the exchange folder; false when it could not be written.
    bool CREATESCRIPT_III();
    // The debug script of the run.
    bool CREATESCRIPT_II();
    std::string resultFile() const;
    std::string debugScriptFile() const;

    const RwEngineFolders& folders() const { return folders_; }

private:
    void INIT();
    void searchNodeDevice(OXTRNODE& node);
    static int ozPart(const std::string& oz, std::size_t from);
    std::vector<IndexSpecPair> indexSpecs() const;
    bool rebuildIndexes(app::OXDBSERVER& table);

    // Positions by number in one flat table with open addressing: a look-up
    // reads a slot or two next to each other instead of following a node,
    // which counts when the table is larger than the caches.
    class FirstPositions {
    public:
        static constexpr std::size_t npos = static_cast<std::size_t>(-1);
        void clear() {
            slots_.clear();
            used_ = 0;
        }
        void reserve(std::size_t n) {
            if (n * 2 > slots_.size()) grow(n * 2);
        }
        // Keeps the position already held for the number.
        void emplace(int key, std::size_t at) {
            if ((used_ + 1) * 2 > slots_.size()) grow(std::max<std::size_t>(16, slots_.size() * 2));
            std::size_t i = slotOf(key);
            for (; slots_[i].at != npos; i = (i + 1) & (slots_.size() - 1))
                if (slots_[i].key == key) return;
            slots_[i] = {at, key};
            ++used_;
        }
        std::size_t find(int key) const {
            if (slots_.empty()) return npos;
            for (std::size_t i = slotOf(key);; i = (i + 1) & (slots_.size() - 1)) {
                if (slots_[i].at == npos) return npos;
                if (slots_[i].key == key) return slots_[i].at;
            }
        }

    private:
        struct Slot {
            std::size_t at = npos;
            int key = 0;
        };
        std::size_t slotOf(int key) const {
            const std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) * 0x9E3779B97F4A7C15ull;
            return static_cast<std::size_t>(h ^ (h >> 29)) & (slots_.size() - 1);
        }
        void grow(std::size_t want) {
            std::size_t size = 16;
            while (size < want) size *= 2;
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(size, Slot{});
            used_ = 0;
            for (const Slot& s : old)
                if (s.at != npos) emplace(s.key, s.at);
        }
        std::vector<Slot> slots_;
        std::size_t used_ = 0;
    };

    // The position of the first element of a list with a given key, for the
    // lists of the run that are looked up once per node or edge. It follows
    // the list as it grows; a list that shrank, got a new first element or
    // no longer holds the key where the index says is indexed anew, so the
    // answer is always that of a walk from the front.
    template <class Key>
    class FirstIndex {
    public:
        static constexpr std::size_t npos = static_cast<std::size_t>(-1);
        void reset() {
            at_.clear();
            indexed_ = 0;
        }
        template <class List, class KeyOf>
        std::size_t find(const List& list, const Key& key, KeyOf keyOf) {
            if (list.size() < indexed_ || (indexed_ > 0 && !(keyOf(list.front()) == front_))) reset();
            // A list indexed from its start gets its table at once; one that
            // grows by a few rows lets the table grow as it does.
            if (indexed_ == 0) at_.reserve(list.size());
            for (; indexed_ < list.size(); ++indexed_) {
                if (indexed_ == 0) front_ = keyOf(list.front());
                at_.emplace(keyOf(list[indexed_]), indexed_);
            }
            const std::size_t at = lookup(key);
            if (at == npos) return npos;
            if (keyOf(list[at]) == key) return at;
            reset();
            return find(list, key, keyOf);
        }

    private:
        std::size_t lookup(const Key& key) const {
            if constexpr (std::is_same_v<Key, int>) {
                return at_.find(key);
            } else {
                const auto it = at_.find(key);
                return it == at_.end() ? npos : it->second;
            }
        }
        std::conditional_t<std::is_same_v<Key, int>, FirstPositions, std::unordered_map<Key, std::size_t>> at_;
        std::size_t indexed_ = 0;
        Key front_{};
    };
    // The edge row carrying this number, or null.
    const OXTREDGEROW* edgeRowByNumber(int number) const;
    bool edgeProcessed(int index) const;
    // Removes every node the test names a join from the node rows and the
    // edge map, in one pass over the rows (see BUILDJOINS).
    void takeOutJoins(const std::function<bool(const OXTRNODE&)>& isJoin);
    // Where the results of the node in the device pass begin: the hinges
    // look only there for the node's device, which is new with the node.
    std::size_t hingeSearchFrom_ = 0;

    // The field positions of the open device table, found once: every
    // search reads several fields of several records.
    const RwDeviceFields& deviceFields(const app::OXDBSERVER& table) const;
    mutable const app::OXDBSERVER* deviceFieldsOf_ = nullptr;
    mutable RwDeviceFields deviceFields_;

    // The records a search walks: from the seek of `key` on, in the order of
    // the OZ index, while their OZ begins as the key does; null when the
    // seek finds nothing. During a run each key's records are read once and
    // held to its end (a run searches the same few groups for every node and
    // run); outside a run they are read anew for every search.
    RwDeviceGroup deviceGroup(const std::string& key);
    class HeldDeviceGroups;
    bool holdDeviceGroups_ = false;
    std::unordered_map<std::string, RwDeviceGroup> deviceGroups_;

    mutable FirstIndex<int> resultByNode_, edgeRowByNumber_, edgeMapByEdge_, edgesProcessed_;
    FirstIndex<std::string> fittingByHandle_;
    RwEngineFolders folders_;
};

// A point from its text as OXGPOINT3D::FROMSTRING reads it ("x,y,z", empty
// fields dropped, missing ones 0), without a list of words: a run reads
// several points per edge.
common::OXGPOINT3D routePoint(std::string_view text);

// The program's one engine: created on the first call, then the same one.
OXTRDBGEN& GETRWENGINEOBJECT();
// The exit routine's part: DESTROY of the engine when one was created.
void DESTROYRWENGINEOBJECT();
bool rwEngineCreated();

// Service 781 runs the program-wide engine.
void installFittingGenerator();

}  // namespace tamo::raceways
