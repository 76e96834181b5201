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
class Edit;
}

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

    std::string BUILDDATASTRING(bool libraryFlag = false) const;
    bool READFROMDATASTRING(const std::string& text, bool libraryFlag = false);
    // Body from property 95 (empty: the library symbol's body, "LI"); unless
    // skipped, the clearance boxes from 441 and 442, local exactly when 441
    // holds text.
    bool READFROMOBJECT(const objects::OXIOBJECT& object, bool skipClearances = false);
    // Box 1 or 2 as seven ";"-separated parts: "1"/"0", the deltas, the sizes.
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
    // Preview and summary of the body for a dialog.
    void DISPLAYSLIDE(common::OXICON& picture) const;
    void DISPLAYDATA(common::OXICON& picture, gui::Edit& type, gui::Edit& size, gui::Edit& area) const;
    // "3DSYMBOL" and the body's entries.
    bool APPENDIPCDATA(std::vector<std::string>& list) const;

    std::string _XCTYPE;
    double _XFX = 0, _XFY = 0, _XFZ = 0;
    std::string _XCSYMOZ;
    double _XFINSX = 0, _XFINSY = 0;
    std::int16_t _XSIINSAREA = 0;
    bool _XLBOUNDINGBOX = false;
    bool _XLCLEARLOCAL = false;
    OXSYMVISCLEARANCE _XACLEARANCE[2];

private:
    bool use3d_;
    bool libraryMode_;
};

// The folder of the standard body cells and their slides.
std::string visFolder();

}  // namespace tamo::symbols
