#pragma once
// The 3D body of a symbol or sub-type: its one-line text form (fields
// separated by ";") and its entries in the insertion data.
#include <cstdint>
#include <string>
#include <vector>

namespace tamo::objects {
class OXIOBJECT;
}
namespace tamo::common {
class OXICON;
}
namespace tamo::gui {
class ComboBox;
class Edit;
}  // namespace tamo::gui

namespace tamo::symbols {

// A reserved clearance box: on/off, offset and size.
struct OXSYMVISCLEARANCE {
    bool on = false;
    double dx = 0, dy = 0, dz = 0, sx = 0, sy = 0, sz = 0;
};

class OXSYMVIS {
public:
    static constexpr const char* KTYPELIB = "LI";
    static constexpr const char* KTYPENONE = "NO";
    static constexpr const char* KTYPESYM = "SY";
    static constexpr const char* KTYPECUBUS = "CU";
    static constexpr const char* KTYPECYLINDER = "CY";
    static constexpr const char* KTYPETUBE = "TU";
    static constexpr const char* KTYPERECT = "RE";
    static constexpr const char* KTYPECIRCLE = "CI";

    OXSYMVIS(bool use3d = true, bool libraryMode = false);

    // The description belongs to a library symbol itself (the symbol manager).
    bool LLIBMODE() const { return libraryMode_; }
    // The body types a user may choose (LI only outside library mode), each
    // with its description as text and its code as value; selects the
    // current type.
    void TYPES2LB(gui::ComboBox& list) const;
    // The insertion areas of a body type with the first one selected; types
    // without areas leave the list empty.
    static void FILLINSMODELB(gui::ComboBox& list, const std::string& code);

    std::string BUILDDATASTRING(bool libraryFlag = false) const;
    bool READFROMDATASTRING(const std::string& text, bool libraryFlag = false);
    // Body from property 95 (empty: the library symbol's body, "LI"); unless
    // skipped, the clearance boxes from 441 and 442, local exactly when 441
    // holds text.
    bool READFROMOBJECT(const objects::OXIOBJECT& object, bool skipClearances = false);
    // Box 1 or 2 as seven ";"-separated parts: "1"/"0", the deltas, the sizes;
    // another box number gives "". Numbers carry at most three decimals and
    // no trailing zeros ("0.5", "-12.345").
    std::string BUILDCLEARANCESTRING(int box) const;
    // A clearance text that has not seven parts gives a box that is off.
    static OXSYMVISCLEARANCE READCLEARANCE(const std::string& text);
    // Box 1 or 2 from its text; another box number changes nothing.
    bool READFROMCLEARANCESTRING(const std::string& text, int box);
    // The translated description of a body type; "<Symbol-Manager>" for LI
    // and any unknown code.
    static std::string GETTYPEDESCR(const std::string& code);
    std::string CTYPEDESCR() const { return GETTYPEDESCR(_XCTYPE); }
    // The German name of an insertion area (1 to 7), empty for another number.
    static std::string GETINSAREADESCR(int area);
    // The insertion area numbers a body type offers.
    static std::vector<int> INSAREASOF(const std::string& code);
    // Preview of a body type: the library symbol's slide for SY (blank when
    // the OZ is empty or the library lacks it), the standard slide of a
    // cuboid, cylinder or tube; blank for anything else.
    static void DISPLAYSLIDE(const std::string& code, const std::string& symbolOz, common::OXICON& picture);
    void DISPLAYSLIDE(common::OXICON& picture) const { DISPLAYSLIDE(_XCTYPE, _XCSYMOZ, picture); }
    void DISPLAYDATA(common::OXICON& picture, gui::Edit& type, gui::Edit& size, gui::Edit& area) const;
    // "3DSYMBOL" and the body's entries for the insertion results: the cell
    // or symbol file and three size values; "NONE" and three empty entries
    // for NO and LI (and for a symbol body the library no longer holds).
    bool APPENDIPCDATA(std::vector<std::string>& list) const;
    // The record of a placed object for the CAD side's 3D model, with the
    // clearance block; FALSE (nothing appended) for LI. A symbol body the
    // library no longer holds is written as NO.
    bool WRITE2IPCDATANEW(const objects::OXIOBJECT& object, std::vector<std::string>& list) const;
    // The older object record with three caller values and without the
    // clearances; FALSE (nothing appended) for NO and LI.
    bool WRITE2IPCDATA(const objects::OXIOBJECT& object, const std::string& value1, const std::string& value2,
                       const std::string& value3, std::vector<std::string>& list) const;

    std::string _XCTYPE;
    double _XFX = 0, _XFY = 0, _XFZ = 0;
    std::string _XCSYMOZ;
    double _XFINSX = 0, _XFINSY = 0;
    std::int16_t _XSIINSAREA = 0;
    bool _XLBOUNDINGBOX = false;
    bool _XLCLEARLOCAL = false;
    OXSYMVISCLEARANCE _XACLEARANCE[2];

private:
    std::string standardCell() const;
    void appendSizes(std::vector<std::string>& list) const;
    void appendClearances(std::vector<std::string>& list) const;

    bool use3d_;
    bool libraryMode_;
};

// The folder of the standard body cells and their slides.
std::string visFolder();

}  // namespace tamo::symbols
