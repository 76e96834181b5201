#pragma once
// Luminaires read back from a lighting program and their library symbols.
// DIALUXSYM is one imported luminaire; DLXMATCHSYM keeps, per manufacturer
// and order number, the symbol and sub-type the user chose last time (in a
// matching table of its own per library and program family), fills the list
// view of the match dialog, asks the insertion layers and builds the result
// list from which the CAD side places one symbol per imported luminaire.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "common/geometry.h"
#include "symbols/oxslsym.h"

class QWidget;

namespace tamo::gui {
class ListView;
}
namespace tamo::symbols {
class OXSL;
class OXSLSYMS;
}  // namespace tamo::symbols

namespace tamo::lighting {

class DIALUXSYM {
public:
    std::int16_t _XSIRC = 0;
    std::string _XCMAN;
    std::string _XCORDERNR;
    std::string _XCDESCR;
    symbols::OXSLSYMPTR _XOSYM;
    common::OXGPOINT3D _XOPOINT;
    double _XFROTATION = 0;
    int _XISHAPE = 0;  // 0 rectangular, 1 round
    double _XFWIDTH = 0;
    double _XFLENGTH = 0;
    double _XFDEPTH = 0;
    double _XFLOAD = 0;
    std::string _XCLUM;
    std::string _XCPRODGROUP;
    std::string _XCNAME;
    std::string _XCNOLAMPS;
    std::string _XCLAMPSPOWER;
    std::string _XCLENGTH;
    std::string _XCWIDTH;
    std::string _XCLONGDESCR;
    std::string _XCIES;
    std::string _XCCALCSCHEDULE;
    std::string _XCCALCID;
    std::string _XCCALCLUMTYPE;

    // The 3D body text of the luminaire; empty for an unknown shape.
    std::string BUILDVISSTRING() const;
    std::string BUILDVISSTRING(bool usConventions) const;
};
using DIALUXSYMPTR = std::shared_ptr<DIALUXSYM>;

class DLXMATCHSYM {
public:
    // Width of manufacturer and order number in the table and in the lookup key.
    static constexpr int KKEYPART = 40;

    // Builds the distinct list and takes the remembered assignments over;
    // _XSIRC -1 when the matching table could not be opened.
    DLXMATCHSYM(const std::vector<DIALUXSYMPTR>& luminaires, bool relux);
    ~DLXMATCHSYM();
    DLXMATCHSYM(const DLXMATCHSYM&) = delete;
    DLXMATCHSYM& operator=(const DLXMATCHSYM&) = delete;

    // Fields of the matching table, as a new table gets them.
    static const dbf::Structure& TABLESTRUCTURE();
    // The table's base name (no extension) for the current library.
    static std::string BASENAME(bool relux);
    // The lookup key: manufacturer and order number, each padded or cut to 40.
    static std::string KEY(const std::string& manufacturer, const std::string& orderNumber);

    bool CHECKDB();
    bool SEEKSYM(const DIALUXSYM& luminaire);
    // Stores the links of every luminaire; FALSE when one of them could not
    // be stored (a declined retry of a held row included).
    [[nodiscard]] bool SAVE2DB();
    bool GETLAYER(gui::ListView& listView);
    void SETUPLV(gui::ListView& listView, bool relux) const;
    void LEUCHTEN2LV(gui::ListView& listView, int row);
    bool WRITERESULTS(QWidget* dialog, const std::vector<DIALUXSYMPTR>& luminaires, bool take2d = false,
                      bool take3d = false, bool takeLoad = false, const std::string& isolines = {},
                      bool takeLightSources = false, bool luxoma = false);
    void DESTROY();

    // The distinct record of a luminaire (same manufacturer and order number).
    DIALUXSYMPTR distinctOf(const DIALUXSYM& luminaire) const;
    // The insertion layer and colour GETLAYER chose for a distinct record.
    std::pair<std::string, std::string> layerOf(const DIALUXSYM& distinct) const;

    std::int16_t _XSIRC = 0;
    std::string _XCBASENAME;
    app::OXDBSERVERPTR _XODB;
    std::vector<DIALUXSYMPTR> _XALUMS;
    symbols::OXSLSYMS* _XOSYMS = nullptr;
    symbols::OXSL* _XOSL = nullptr;
    std::vector<std::string> _XARESULTS;
    bool _XLRELUX = false;

private:
    // Insertion layer and colour per distinct record with a symbol.
    std::map<const DIALUXSYM*, std::pair<std::string, std::string>> layers_;
};

}  // namespace tamo::lighting
