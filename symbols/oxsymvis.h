#pragma once
// The 3D body of a symbol or sub-type: its one-line text form (fields
// separated by ";") and its entries in the insertion data.
#include <cstdint>
#include <string>
#include <vector>

namespace tamo::symbols {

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
    // "3DSYMBOL" and the body's entries.
    bool APPENDIPCDATA(std::vector<std::string>& list) const;

    std::string _XCTYPE;
    double _XFX = 0, _XFY = 0, _XFZ = 0;
    std::string _XCSYMOZ;
    double _XFINSX = 0, _XFINSY = 0;
    std::int16_t _XSIINSAREA = 0;
    bool _XLBOUNDINGBOX = false;

private:
    bool use3d_;
    bool libraryMode_;
};

// The folder of the standard body cells and their slides.
std::string visFolder();

}  // namespace tamo::symbols
