#pragma once
// The raceway catalogue of "RACEWAY.INI": systems, their products, each
// product's sizes and fittings, the fitting definitions shared by all
// products and the compatibility groups of raceway system types. Read once
// into a tree of plain objects; list values and lookup results are the
// catalogue's own objects (placeholders excepted), so a caller that changes
// them changes the catalogue.
//
// Widths and heights are kept as read, in the catalogue's unit (millimetres,
// inches in the US edition); widths compare exactly, a route's width once
// converted (racewayCatalogueWidth).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raceways/oxhangergroup.h"
#include "raceways/rwfitting.h"
#include "raceways/rwlist.h"

namespace tamo::app {
class OYINIFILE;
}

namespace tamo::raceways {

class RWDATA;

// One size of a product; its id is the raceway system type id of the routes
// drawn with it.
class RWPRODUCTVARIANT {
public:
    std::int16_t _XSIRC = 0;
    int _XIINDEX = 0;
    std::string _XCID;
    std::string _XCPRODUCTID;
    std::string _XCDESCR;
    double _XFWIDTH = 0.0;
    double _XFHEIGHT = 0.0;
    bool _XLVARIABLESTRAIGHT = false;
};
using RWPRODUCTVARIANTPTR = std::shared_ptr<RWPRODUCTVARIANT>;

// One definition of [FITTINGS]; its flags drive the router and the
// insertion dialogs.
class RWFITTINGDEF {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCDESCR;
    std::string _XCTAG;
    bool _XLLEFT = false;
    bool _XLRIGHT = false;
    bool _XLLEFTRIGHT = false;
    bool _XLSLOPE = false;
    bool _XLVERTICAL = false;
    bool _XLVARIABLE = false;
    bool _XLREDUCER = false;
    double _XFVANGLE = 0.0;
    bool _XLCROSSINGPOINT = false;
    bool _XLINSERTABLE = false;

    void READFROMFILE(app::OYINIFILE& ini, int n);
};
using RWFITTINGDEFPTR = std::shared_ptr<RWFITTINGDEF>;

class RWPRODUCT {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCDESCR;
    std::string _XCID;
    int _XIINDEX = 0;
    bool _XLVARIABLESTRAIGHT = false;
    bool _XLSLOPESTRAIGHT = false;
    int _XIINFOLINESHAPEFLAG = 0;  // 1 or 0
    std::vector<RWPRODUCTVARIANTPTR> _XAVARIANTS;
    std::vector<RWFITTINGPTR> _XAFITTINGS;
    bool _XLVERTBEND0 = false;
    bool _XLVERTBEND180 = false;
    bool _XLVERTTEE = false;
    int _XICLASSID = 0;

    void READFROMFILE(app::OYINIFILE& ini, int system, int product);
    int IHOWMANYVARIANTS() const { return static_cast<int>(_XAVARIANTS.size()); }
    int IHOWMANYFITTINGS() const { return static_cast<int>(_XAFITTINGS.size()); }

    // Sizes.
    void VARIANTS2LB(RacewayList& list, int position = 1) const;
    // With the flag and no variants a fresh "<ohne>" placeholder; otherwise
    // the variant at that position (none outside the list).
    RWPRODUCTVARIANTPTR GETVARIANTBYINDEX(int position, bool placeholder = true) const;
    // The first variant whose id equals the id as a number ("007" finds 7).
    RWPRODUCTVARIANTPTR GETVARIANTBYID(const std::string& id) const;
    // The position of the first variant of exactly that width and that id
    // (as exact text, or as numbers with the flag); 0 when none.
    int GETVARIANTINDEXBYWIDTH(double width, const std::string& id, bool numeric = false) const;
    std::vector<std::string> GETVARIANTS() const;

    // Fittings.
    void FITTINGS2LB(RacewayList& list, int position = 1, bool variableStraight = false) const;
    // With the list flag position 1 is a fresh "<ohne>" placeholder and p > 1
    // fitting p - 1; without it fitting p. None outside the list.
    RWFITTINGPTR GETFITTINGBYINDEX(int position, bool listFlag = true) const;
    // The number of the first fitting whose definition is variable; 0 when none.
    int GETFIRSTVARIABLE(const RWDATA& catalogue) const;
    void REDUCERS2LB(RacewayList& list, const RWPRODUCTVARIANT& variant) const;
    void INSERTABLEFITTINGS2LB(RacewayList& list, const RWDATA& catalogue) const;
    void PRESETFITTINGS2LB(RacewayList& list, const RWDATA& catalogue) const;

private:
    template <class Pred>
    void definedFittings2LB(RacewayList& list, const RWDATA& catalogue, Pred take) const;
};
using RWPRODUCTPTR = std::shared_ptr<RWPRODUCT>;

class RWSYSTEM {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCDESCR;
    int _XIINDEX = 0;
    std::vector<RWPRODUCTPTR> _XAPRODUCTS;

    void READFROMFILE(app::OYINIFILE& ini, int n);
    int IHOWMANYPRODUCTS() const { return static_cast<int>(_XAPRODUCTS.size()); }
    void PRODUCTS2LB(RacewayList& list, int position = 1) const;
    RWPRODUCTPTR GETPRODUCTBYINDEX(int position, bool placeholder = true) const;
    // The first product with a variant of that id (compared as numbers).
    RWPRODUCTPTR GETPRODUCTBYID(const std::string& variantId) const;
};
using RWSYSTEMPTR = std::shared_ptr<RWSYSTEM>;
using RWGROUPPTR = std::shared_ptr<RWGROUP>;

class RWDATA {
public:
    // Vertical continuations of the router.
    static constexpr int KVERTAPPENDNONE = 0;
    static constexpr int KVERTAPPEND0 = 1;
    static constexpr int KVERTAPPEND180 = 2;
    static constexpr int KVERTAPPENDTEE = 3;
    // Product classes (_XICLASSID).
    static constexpr int KTYPETRAY = 1;
    static constexpr int KTYPETRUNK = 2;
    // The vertical-continuation length handed to the CAD side: 0.1 in the US
    // edition, else 0.025.
    static double KVERTAPPENDLENGTH();

    // Reads "RACEWAY.INI" of the application's master-data folder.
    RWDATA();
    // Reads "RACEWAY.INI" of the given master-data folder.
    explicit RWDATA(const std::string& masterDataFolder);

    std::int16_t _XSIRC = 0;
    std::vector<RWSYSTEMPTR> _XASYSTEMS;
    std::vector<RWFITTINGDEFPTR> _XAFITTINGDEFS;
    int _XIDEFSYSTEM = 1;
    int _XIDEFPRODUCT = 1;
    int _XIDEFVARIANT = 1;
    int _XIDEFFITTING = 1;
    std::vector<RWGROUPPTR> _XARWGROUPS;

    // The file the catalogue was read from (the cache copy when "LocalCache" is set).
    const std::string& catalogueFile() const { return file_; }

    void SYSTEMS2LB(RacewayList& list, int position = 1, bool withNone = true) const;
    RWSYSTEMPTR GETSYSTEMBYINDEX(int position, bool withNone = true) const;
    RWPRODUCTPTR GETPRODUCTBYID(const std::string& variantId) const;
    RWGROUPPTR GETGROUPBYID(int id) const;
    // "RED..." tags are looked up by their first five characters (a reducer
    // tag extended by its widths), every other tag whole; letter case counts.
    RWFITTINGDEFPTR GETFITTINGDEFBYTAG(const std::string& tag) const;
    bool GETDEFAULTS(const std::string& variantId, const std::string& productId, double width,
                     const std::string& fittingTag, bool variableStraight = false);

    static double NORMANGLE(double angle);
    static double NORMVERTICALANGLE(double angle);
    static bool GETANGLEUPWARD(double angle);

private:
    void INIT(const std::string& masterDataFolder);
    std::string file_;
};

// The program's one catalogue, read on first use and kept until the end.
RWDATA& GETRWDATAOBJECT();

// Widths meet in two units: the route records of the drawing hold metres,
// the catalogue and the device database millimetres; in the US edition the
// records hold decimal feet, the catalogue and the device database inches.
// A catalogue width (or another of its lengths, such as a size's height) as a
// route record holds it.
double racewayRouteWidth(double catalogueWidth);
// A route record's width (the sum of its two sides) in the catalogue's unit,
// rounded below the precision of the records' texts so that it compares
// exactly with the catalogue's widths.
double racewayCatalogueWidth(double routeWidth);

// The file a catalogue reads for a master-data folder: its "RACEWAY.INI", or
// with [Settings] "LocalCache" the cache folder's copy. The cache folder is
// "LocalCacheFolder" when it names an existing folder; otherwise (missing,
// or a drive path written by another installation) the per-user exchange
// folder, where the fitting generator keeps its cache too.
std::string racewayCatalogueFile(const std::string& masterDataFolder);
// "RACEWAY.INI" of the master-data folder itself; empty without a folder.
std::string racewayMasterFile(const std::string& masterDataFolder);
// The application's master-data folder (empty without application object).
std::string racewayMasterDataFolder();

}  // namespace tamo::raceways
