#pragma once
// One drawing of the project's drawing list: a row of PLAN_LIS.DBF with its
// derived names and paths, the register data of its number and the two
// histories kept in memo fields (revision index, incoming/outgoing entries).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/date.h"

namespace tamo::dbf {
class Table;
}
namespace tamo::gui {
class ListView;
struct ListViewItem;
}  // namespace tamo::gui
namespace tamo::classification {
class OYOBS;
}
namespace tamo::objects {
class OXIDOC;
}
namespace tamo::cadlink {
class CadNotice;
}

namespace tamo::drawings {

class ZV;
class OXDWG;
using OXDWGPTR = std::shared_ptr<OXDWG>;

// One revision-index entry.
struct OXDWGINDEX {
    std::int16_t _XSIRC = 0;
    std::string _XCINDEX;
    std::string _XCSTATUS;
    std::string _XCBY;
    Date _XDBYDATE;
    std::string _XCCHK;
    Date _XDCHKDATE;
    std::int32_t _XIINDEX = 0;
    std::string _XCNOTE;
    std::string _XCLINK;
    std::string _XCDRAWNBY;
    Date _XDDRAWNDATE;
    bool _XLCURRENT = false;
};
using OXDWGINDEXPTR = std::shared_ptr<OXDWGINDEX>;

// One incoming or outgoing entry.
struct OXDWGINOUT {
    std::int16_t _XSIRC = 0;
    std::string _XCINDEX;
    std::string _XCSTATUS;
    std::string _XCBY;
    Date _XDBYDATE;
    bool _XLOUT = false;
    std::string _XCNOTE;
    std::int32_t _XIINDEX = 0;
    std::string _XCWHO;
    std::string _XCLINK;
};
using OXDWGINOUTPTR = std::shared_ptr<OXDWGINOUT>;

// Anything that finds a drawing by its logical name (the engine, a collection).
class DrawingSeeker {
public:
    virtual ~DrawingSeeker();
    // nullptr or a record without names when there is none.
    virtual OXDWGPTR seekLogical(const std::string& logicalName) = 0;
};

class OXDWG : public std::enable_shared_from_this<OXDWG> {
public:
    // Blank record.
    OXDWG() = default;
    // From the table's current row (or, with seek, from the first row whose
    // physical name is `name`); folder empty: the current project directory.
    explicit OXDWG(dbf::Table* table, ZV* reg = nullptr, const std::string& name = {}, bool seek = false,
                   const std::string& folder = {}, bool flag = false);

    std::string CDESCR() const;

    // Histories.
    void INDEXMEMO2ARRAY(const std::string& memo);
    void INOUTMEMO2ARRAY(const std::string& memo);
    std::string INDEXARRAY2MEMO() const;
    std::string INOUTARRAY2MEMO() const;
    void ADDINDEX(OXDWGINDEXPTR entry) { _XAINDEX.push_back(std::move(entry)); }
    void ADDINOUT(OXDWGINOUTPTR entry) { _XAINOUT.push_back(std::move(entry)); }
    void SORTINDEX();
    void SORTINOUT();
    void DELINDEX(const OXDWGINDEX& entry);
    void DELINOUT(const OXDWGINOUT& entry);
    void INDEXSETCURRENT(const OXDWGINDEX& entry);
    OXDWGINDEXPTR INDEXGETCURRENT() const;

    // The row of the drawing lists (the item's value under DWGS_DWGNR is
    // the record when it is held by a shared pointer).
    gui::ListViewItem BUILDLVITEM();
    // Fill a list view with the entries, numbering them; the item at the
    // position is selected, else the last one.
    void INDEX2LV(gui::ListView& lv, int select);
    void INOUT2LV(gui::ListView& lv, int select, const classification::OYOBS* partners);

    // Refreshes the link fields from the table's current row and the linked drawing.
    void GETLINKEDDATA(dbf::Table& table, DrawingSeeker& seeker);

    // Object database.
    bool OPENDOC();
    void CLOSEDOC();

    // Has AutoCAD load its application and open the drawing's ".DWG" file
    // (the notice shows while AutoCAD is started); FALSE, and nothing sent,
    // without the file or when AutoCAD cannot be reached.
    bool LOADINTOACAD(cadlink::CadNotice* notice = nullptr, const std::string& jobArgument = {});

    // Rebuilds the names and paths that follow from type, number, physical name and folder.
    void deriveNames();

    std::int16_t _XSIRC = 0;
    std::string _XCLOGICALNAME;
    std::string _XCPHYSICALNAME;
    std::string _XCPATH;
    std::string _XCFULLNAMEWITHOUTEXTENSION;
    std::string _XCDWGWITHOUTEXTENSION;
    std::string _XCID;
    std::string _XCMATFILE;
    std::string _XCDWGNR;
    std::string _XCDESCR;
    std::string _XCZNR;
    std::string _XCZNRINDEX;
    std::string _XCZNRINDEXDAT;
    std::string _XCZNRINDEXBY;
    std::string _XCZNRSTATUS;
    std::string _XCKNR;
    std::string _XCKNRINDEX;
    std::string _XCKNRINDEXDAT;
    std::string _XCKNRINDEXBY;
    std::string _XCKNRSTATUS;
    objects::OXIDOC* _XODOC = nullptr;
    bool _XLDOCWASOPEN = false;
    std::int32_t _XIBLATT = 0;
    std::int32_t _XIVON = 0;
    std::int32_t _XIRECNO = 0;
    std::int32_t _XINR = 0;
    std::string _XCOZ;
    std::string _XCDATE;
    std::string _XCTIME;
    bool _XLZVMARK = false;
    std::string _XCZVDESCR;
    std::string _XCZVDESCR2;
    std::string _XCZVDESCR3;
    std::string _XCZVNRI;
    std::string _XCZVNRE;
    std::string _XCZVNREIND;
    std::string _XCZVSCALE;
    std::string _XCZVSIZE;
    std::vector<OXDWGINDEXPTR> _XAINDEX;
    std::vector<OXDWGINOUTPTR> _XAINOUT;
    std::string _XCZVLINK;
    std::string _XCEXTDWG;

private:
    // A database this record opened itself.
    std::shared_ptr<objects::OXIDOC> ownDoc_;
};

// The naming rule of a drawing-list row: type code, "-", number with four digits.
std::string GETLOGICALDWGNAME(const dbf::Table& table);
std::string logicalDwgName(const std::string& type, long long number);
// FNAME trimmed when set, else the logical name.
std::string GETPHYSICALDWGNAME(const dbf::Table& table);

}  // namespace tamo::drawings
