#pragma once
// One cable of the cable manager: a row of "CMDATA.DBF" in memory, its
// memo text forms, derived dimension texts, display number and name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cables/oxcm.h"
#include "common/geometry.h"

namespace tamo::classification {
class OYOBS;
}
namespace tamo::dbf {
class Table;
}
namespace tamo::gui {
struct ListViewItem;
class ListView;
}  // namespace tamo::gui
namespace tamo::symbols {
class OXSLSYM;
}
namespace tamo::objects {
class OXIOBJECT;
class OXIOBJECTSETTINGS;
struct SymbolRecord;
}  // namespace tamo::objects

namespace tamo::cables {

struct OXCMADDCABLE {
    std::int16_t _XSIRC = 0;
    std::string _XCKABELART;
    std::string _XCKABELDIM;
    std::int16_t _XSIANZAHL = 0;

    std::string GETDIMENSION() const;
    std::string ASSTRING(bool padded = false, bool countOnly = false) const;
};

// An end symbol: the drawing object's handle, position and transition, and
// its library symbol.
struct OXCMSYMBOL {
    std::string _XCHANDLE;
    std::string _XCCOORD3D;  // three comma-separated world coordinates
    std::string _XCLINK;     // drawing-transition property
    std::shared_ptr<symbols::OXSLSYM> _XOSLSYM;
    std::shared_ptr<objects::OXIOBJECT> _XOOBJECT{};  // the placed symbol's drawing object
    std::shared_ptr<objects::SymbolRecord> _XOSYM{};  // its row of the library's symbol table

    // Carried for holders of the end; the cable record leaves them alone.
    std::string _XCADR{};
    std::int32_t _XIADR = 0;
    std::int32_t _XISUBLINE = 0;
    std::int16_t _XSIRC = 0;

    // Keeps the object, its world position and transition, and looks up its
    // library symbol: in the run's symbols when given, built there once.
    static std::shared_ptr<OXCMSYMBOL> INIT(const std::shared_ptr<objects::OXIOBJECT>& object,
                                            OXCMLIBSYMBOLS* run = nullptr);
    // The description of the symbol's room in that structure, empty when none.
    std::string GETOB3DESCR(const classification::OYOBS* structure) const;
    // The description of the symbol's type in the library's type tree, empty when none.
    std::string GETTYPE() const;
};
using OXCMSYMBOLPTR = std::shared_ptr<OXCMSYMBOL>;

// One raceway segment of a cable's route.
struct OXCMTR {
    std::string _XCHANDLE;
    std::string _XCVA;
    std::string _XCNAME;
    // The route object's CAD length as read, in drawing units.
    double drawingLength = 0.0;
    common::OXGPOINT3D _XOSTART, _XOEND;
    double _XFLENGTHV1 = 0.0, _XFLENGTHV2 = 0.0;
    std::string _XCVAV{};
    std::shared_ptr<objects::OXIOBJECT> _XOOBJECT{};
    // The segment's length in the project's length unit (metres; decimal
    // feet in the US editions), the unit of the run list and the cable
    // table: set once from the drawing length when the cable connects.
    double lengthProjectUnit = 0.0;

    // A segment read from a route object; the vertical lengths enter the
    // project's length unit through the drawing's settings (kept as they
    // are without settings).
    static std::shared_ptr<OXCMTR> INIT(std::shared_ptr<objects::OXIOBJECT> route,
                                        const objects::OXIOBJECTSETTINGS* settings);
    common::OXGPOINT3D GETSTARTPOINT() const;
    common::OXGPOINT3D GETENDPOINT() const;
};
using OXCMTRPTR = std::shared_ptr<OXCMTR>;

class OXCMCABLE {
public:
    OXCMCABLE(OXCMPTR engine = nullptr, std::shared_ptr<classification::OYOBS> structure = nullptr);

    OXCMCABLE& READFROMDB(dbf::Table& table);
    OXCMCABLE& CLONE(const OXCMCABLE& source);
    bool ISEQUALTO(const OXCMCABLE& other) const;
    bool ISLINKFROM() const { return !_XCLINKFT.empty(); }
    bool ISLINKTO() const { return !_XCLINKTF.empty(); }

    std::string GETDIMENSION() const;
    bool GET3P() const;
    std::string GETUSWIRESIZE() const;
    double GETCONDUCTORSIZE() const;
    std::string BUILDKNRSUFFIX() const;
    std::string BUILDNAME() const { return BUILDNAME(_XCKNR); }
    std::string BUILDNAME(const std::string& number) const;
    // As BUILDNAME, with the line's description from the cabling structure's
    // item table (seek system number + line number) instead of the tree.
    std::string BUILDNAMEBYOBDB(dbf::Table& items) const { return BUILDNAMEBYOBDB(items, _XCKNR); }
    std::string BUILDNAMEBYOBDB(dbf::Table& items, const std::string& number) const;
    std::string BUILDLEITUNGIDSTRING() const;
    bool SETCNAME();

    bool MEMO2LINEINFO(const std::string& memo);
    std::string LINEINFO2MEMO() const;
    bool MEMO2ADDCABLE(const std::string& memo);
    std::string ADDCABLE2MEMO() const;
    std::string ADDCABLE2STRING(bool padded = false, bool countOnly = false) const;

    // Connection, route points and lengths. CONNECT stores the cable when
    // its transition or length changed; FALSE when that store failed.
    bool CONNECT(bool quick = false);
    bool CHECKCONNECT(bool quick);
    bool CONNECTFROM();
    bool CONNECTTO();
    bool CONNECTTR();
    bool CHECKLINKS();
    std::vector<common::OXGPOINT3D> GETPOINTS(bool noTransition = false);
    bool ADDPOINTS(const common::OXGPOINT3D& a, const common::OXGPOINT3D& b, std::vector<common::OXGPOINT3D>& target,
                   bool noVertical = false) const;
    common::OXGPOINT3D GETCONNECTIONPOINT(bool toSide, const common::OXGPOINT3D& reference) const;
    OXCMCABLE& GETLENGTH();
    // The length as every list and dialog shows it (app/values/lengths.h): the free
    // part and each raceway part rounded, added up; before the cable is
    // connected, its stored length rounded.
    double SHOWNLENGTH() const;
    std::vector<OXCMTRPTR> GETVIRTUALTROBJECTS();

    // Rows of the cable manager's lists.
    // The cable list's row; `self` (this record as its holders share it) becomes
    // the number column's value, else a copy of the record does.
    gui::ListViewItem BUILDLVITEM(const OXCMCABLEPTR& self = nullptr) const;
    gui::ListViewItem& BUILDLVITEM(gui::ListViewItem& item, const OXCMCABLEPTR& self = nullptr) const;
    OXCMCABLE& CLIENTS2LV(gui::ListView& listView);
    bool TR2LV(gui::ListView& listView, int& select) const;
    bool TR2LV(gui::ListView& listView) const {
        int select = 0;
        return TR2LV(listView, select);
    }
    OXCMCABLE& LINKS2LV(gui::ListView& listView, bool fromEnd);

    // First, beside the shared pointer's counts: ordering a line's cables
    // into their chain reads these of every cable, and a line's cables lie
    // far apart in memory, so they share the fewest cache lines this way.
    std::string _XCHFROM, _XCHTO;
    std::string _XCLINKTT, _XCLINKFF, _XCLINKFT, _XCLINKTF;
    std::int16_t _XSIRC = 0;
    std::string _XCDWG, _XCSYSNR, _XCLINENR, _XCKNR, _XCSORTNR, _XCKABELART, _XCKABELDIM, _XCVA;
    std::string _XCOZ, _XCLBUB, _XCUPOS;
    std::vector<std::string> _XATRHANDLES;
    std::vector<OXCMTRPTR> _XATROBJECTS;
    std::shared_ptr<classification::OYOBS> _XOOBS;
    OXCMPTR _XOCM;
    OXCMSYMBOLPTR _XOSYMBOLFROM, _XOSYMBOLTO;
    std::string _XCHFROMSTATUS, _XCHTOSTATUS;
    bool _XLLENGTHP = false, _XLLENGTHT = false, _XLLENGTHG = false;
    double _XFLENGTH = 0.0, _XFLENGTHP1 = 0.0, _XFLENGTHP2 = 0.0, _XFLENGTHP = 0.0, _XFLENGTHT = 0.0, _XFLENGTHG = 0.0;
    bool _XLLENGTHV = false;
    double _XFLENGTHV = 0.0;
    OXCMCABLEPTR _XOLINKEDCABLE;
    double _XFLINKEDLENGTH = 0.0;
    double _XFLINKEDCONVAL = 0.0;
    std::int32_t _XILINKEDHOWMANY = 0;
    // An entry without a value is none; it is written as an empty field.
    std::vector<std::optional<double>> _XALINKEDADR;
    std::string _XCKNAME;
    std::int32_t _XIRECNO = 0;
    std::int16_t _XSIANZAHL = 0;
    std::vector<OXCMADDCABLE> _XAADDCABLE;
    std::int16_t _XSICONNECT = 0;
    // Free marker: GETCONNECTEDCABLES 1 when the symbol is the from-end; the
    // window's paste the row the cable went into.
    std::int32_t _XUCARGO = 0;

    const std::vector<common::OXGPOINT3D>& pointsFrom() const { return _XAPOINTSP1; }
    const std::vector<common::OXGPOINT3D>& pointsTo() const { return _XAPOINTSP2; }

private:
    bool connectEnd(bool from);
    // Stores the cable through its engine; a failure is kept for CONNECT.
    bool store();
    bool storeFailed_ = false;
    double sumPairs(const std::vector<common::OXGPOINT3D>& points, std::size_t count) const;
    std::vector<common::OXGPOINT3D> _XAPOINTSP1, _XAPOINTSP2;
};

}  // namespace tamo::cables
