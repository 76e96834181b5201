/*
 * Turns the visualisation of an object (a standard solid, a library symbol, a flat shape or none)
 * into text and back, shows it in dialog controls, and writes it as records for the CAD side. The
 * type code in _XCTYPE steers nearly every method; sizes, insertion area and clearance boxes only
 * supplement it. READFROMOBJECT or READFROMDATASTRING fills the state, which the display and
 * record methods then read without changing it. Symbols are stored by their OZ alone and looked up
 * in the document library at each use, so the result depends on the library that is current at
 * that moment.
 */
#include "symbols/oxsymvis.h"

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>
#include <algorithm>
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "common/fileutil.h"
#include "common/geometry.h"
#include "common/numtext.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

// Negative values that round to zero lose their sign: -0.0004 with three decimals formats as
// "-0.000" and comes back as "0.000". A negative number of decimals counts as 0.
std::string fixed(double value, int decimals) {
    std::string s = fmt::format("{:.{}f}", value, std::max(decimals, 0));
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

// The default number form of the clearance texts: at most three decimals,
// no trailing zeros, no blanks ("0.5", "-12.345", "2").
std::string shortNumber(double value) {
    std::string s = fixed(value, 3);
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// Null for an empty OZ, and also when there is no document library or it has no symbol list, so
// callers need just one test.
OXSLSYMPTR librarySymbol(const std::string& oz) {
    if (oz.empty()) return nullptr;
    OXSL* lib = documentLibrary();
    return lib && lib->_XOSYMS ? lib->_XOSYMS->GETSYM(oz) : nullptr;
}

bool isSolid(const std::string& type) {
    return type == OXSYMVIS::KTYPECUBUS || type == OXSYMVIS::KTYPECYLINDER || type == OXSYMVIS::KTYPETUBE;
}

}  // namespace

// A folder set in the workspace wins; otherwise it is "VIS" below the symbol file directory.
std::string visFolder() {
    if (const auto* ws = app::workspaceSetup(); ws && !ws->_XCMVLT_MWS_VIS.empty()) return ws->_XCMVLT_MWS_VIS;
    return (std::filesystem::path(symbolSettings().symbolFileDirectory()) / "VIS").string();
}

OXSYMVIS::OXSYMVIS(bool use3d, bool libraryMode)
    : _XCTYPE(libraryMode ? KTYPELIB : KTYPENONE), use3d_(use3d), libraryMode_(libraryMode) {}

// The library type gives an empty text unless libraryFlag is set, and READFROMOBJECT turns an
// empty property back into that type. "None" therefore has to be written out as its own code.
std::string OXSYMVIS::BUILDDATASTRING(bool libraryFlag) const {
    if (_XCTYPE == KTYPELIB) return libraryFlag ? KTYPELIB : "";
    if (_XCTYPE == KTYPENONE) return KTYPENONE;
    if (_XCTYPE == KTYPESYM) return std::string(KTYPESYM) + ";" + _XCSYMOZ;
    std::string s;
    // Solids always give eight fields: type, three sizes, area, two insertion offsets and the
    // bounding box flag. Cylinder and tube put a literal 0 in the Y place; an empty field there
    // would vanish when the text is split, and the reader would then count seven and take no
    // values.
    if (_XCTYPE == KTYPECUBUS)
        s = _XCTYPE + ";" + fixed(_XFX, 3) + ";" + fixed(_XFY, 3) + ";" + fixed(_XFZ, 3);
    else if (_XCTYPE == KTYPECYLINDER || _XCTYPE == KTYPETUBE)
        s = _XCTYPE + ";" + fixed(_XFX, 3) + ";0;" + fixed(_XFZ, 3);
    else
        s = _XCTYPE;
    return s + ";" + std::to_string(_XSIINSAREA) + ";" + fixed(_XFINSX, 3) + ";" + fixed(_XFINSY, 3) + ";" +
           (_XLBOUNDINGBOX ? "1" : "0");
}

// Always returns true: unknown types become "none" instead of an error. An empty text also means
// "none" here, whereas READFROMOBJECT catches it beforehand and takes it as the library type.
bool OXSYMVIS::READFROMDATASTRING(const std::string& text, bool libraryFlag) {
    if (text.empty()) {
        _XCTYPE = KTYPENONE;
        return true;
    }
    // Runs of separators give no empty parts: ";;CU;;0.5;..." reads like "CU;0.5;...".
    const auto fields = common::GETSTRWORDSDELIMITER(text, ';');
    _XCTYPE = fields.empty() ? std::string() : fields[0];
    // Without libraryFlag the library code falls through to the next test and ends as "none".
    if (libraryFlag && _XCTYPE == KTYPELIB) return true;
    if (!isSolid(_XCTYPE) && _XCTYPE != KTYPESYM) {
        _XCTYPE = KTYPENONE;
        return true;
    }
    const auto num = [&](std::size_t i) { return num::leadingNumber(fields[i]); };
    // The count must be exactly eight before any value is taken, which also keeps the indexes 1 to
    // 7 in range.
    if (isSolid(_XCTYPE) && fields.size() == 8) {
        _XFX = num(1);
        _XFY = num(2);
        _XFZ = num(3);
        _XSIINSAREA = static_cast<std::int16_t>(num(4));
        _XFINSX = num(5);
        _XFINSY = num(6);
        _XLBOUNDINGBOX = num(7) != 0;
    } else if (_XCTYPE == KTYPESYM && fields.size() == 2) {
        _XCSYMOZ = fields[1];
        // A symbol the current library does not have turns the type into "none", though its OZ
        // stays in _XCSYMOZ.
        if (!librarySymbol(_XCSYMOZ)) _XCTYPE = KTYPENONE;
    }
    return true;
}

// With skipClearances the boxes and _XLCLEARLOCAL keep their present values. Otherwise the first
// clearance text alone decides whether the clearances count as local; an empty text resets its box
// to the defaults.
bool OXSYMVIS::READFROMOBJECT(const objects::OXIOBJECT& object, bool skipClearances) {
    if (!skipClearances) {
        const std::string c1 = object.GETPROPVALUE(objects::OXI::KPROPCLEARANCE1);
        _XLCLEARLOCAL = !c1.empty();
        READFROMCLEARANCESTRING(c1, 1);
        READFROMCLEARANCESTRING(object.GETPROPVALUE(objects::OXI::KPROPCLEARANCE2), 2);
    }
    const std::string body = object.GETPROPVALUE(use3d_ ? objects::OXI::KPROP3DSYMVIS : objects::OXI::KPROP2DSYMVIS);
    if (body.empty())
        _XCTYPE = KTYPELIB;
    else
        READFROMDATASTRING(body);
    return true;
}

// All or nothing: unless there are exactly seven fields, the default clearance is returned.
// "1;0.5;0;2;0;0;0" gives a box that is on, with dx 0.5, dz 2 and zeros elsewhere.
OXSYMVISCLEARANCE OXSYMVIS::READCLEARANCE(const std::string& text) {
    OXSYMVISCLEARANCE c;
    const auto f = common::GETSTRWORDSDELIMITER(text, ';');
    if (f.size() != 7) return c;
    const auto num = [&](std::size_t i) { return num::leadingNumber(f[i]); };
    c.on = num(0) != 0;
    c.dx = num(1);
    c.dy = num(2);
    c.dz = num(3);
    c.sx = num(4);
    c.sy = num(5);
    c.sz = num(6);
    return c;
}

// Boxes are numbered 1 and 2 and stored at index 0 and 1. The seven fields stand in the order
// READCLEARANCE expects; other box numbers give an empty text.
std::string OXSYMVIS::BUILDCLEARANCESTRING(int box) const {
    if (box != 1 && box != 2) return "";
    const OXSYMVISCLEARANCE& c = _XACLEARANCE[box - 1];
    return std::string(c.on ? "1" : "0") + ";" + shortNumber(c.dx) + ";" + shortNumber(c.dy) + ";" + shortNumber(c.dz) +
           ";" + shortNumber(c.sx) + ";" + shortNumber(c.sy) + ";" + shortNumber(c.sz);
}

bool OXSYMVIS::READFROMCLEARANCESTRING(const std::string& text, int box) {
    if (box != 1 && box != 2) return true;
    _XACLEARANCE[box - 1] = READCLEARANCE(text);
    return true;
}

// A code not in the table, the library type included, is shown as "<Symbol-Manager>".
std::string OXSYMVIS::GETTYPEDESCR(const std::string& code) {
    static const std::pair<const char*, const char*> names[] = {
        {KTYPESYM, "tamoCAD Symbol"}, {KTYPECUBUS, "Quader"}, {KTYPECYLINDER, "Zylinder"}, {KTYPETUBE, "Röhre"},
        {KTYPERECT, "Rechteck"},      {KTYPECIRCLE, "Kreis"}, {KTYPENONE, "<ohne>"}};
    for (const auto& [c, name] : names)
        if (code == c) return app::_T(name);
    return app::_T("<Symbol-Manager>");
}

// Returns the untranslated text, empty outside 1 to 7; callers pass it through the translator
// themselves.
std::string OXSYMVIS::GETINSAREADESCR(int area) {
    static const char* names[] = {"oben", "unten", "vorne", "hinten", "rechts", "links", "Mantelfläche"};
    return area >= 1 && area <= 7 ? names[area - 1] : "";
}

// The numbers are those of GETINSAREADESCR: a cylinder can be inserted at the top or bottom, a
// tube at the front or back. Types without a choice give an empty list.
std::vector<int> OXSYMVIS::INSAREASOF(const std::string& code) {
    if (code == KTYPECUBUS) return {1, 2, 3, 4, 5, 6};
    if (code == KTYPECYLINDER) return {1, 2};
    if (code == KTYPETUBE) return {3, 4};
    return {};
}

// Each entry carries its type code as value, so the current type can be selected by code whatever
// the language of the texts. Solids and symbols are offered only in 3D, rectangle and circle only
// in 2D.
void OXSYMVIS::TYPES2LB(gui::ComboBox& list) const {
    list.clear();
    std::vector<const char*> codes;
    if (!libraryMode_) codes.push_back(KTYPELIB);
    codes.push_back(KTYPENONE);
    if (use3d_)
        codes.insert(codes.end(), {KTYPECUBUS, KTYPECYLINDER, KTYPETUBE, KTYPESYM});
    else
        codes.insert(codes.end(), {KTYPERECT, KTYPECIRCLE});
    for (const char* code : codes) list.addItem(GETTYPEDESCR(code), code);
    list.selectValue(_XCTYPE);
}

void OXSYMVIS::FILLINSMODELB(gui::ComboBox& list, const std::string& code) {
    list.clear();
    for (int area : INSAREASOF(code)) list.addItem(app::_T(GETINSAREADESCR(area)), std::to_string(area));
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

// Types without a slide, symbols the library lacks and missing files all end in a blank picture,
// so no earlier picture remains visible.
void OXSYMVIS::DISPLAYSLIDE(const std::string& code, const std::string& symbolOz, common::OXICON& picture) {
    std::string slide;
    if (code == KTYPESYM) {
        if (OXSLSYMPTR sym = librarySymbol(symbolOz)) slide = sym->CSLDFILE();
    } else if (isSolid(code)) {
        const char* cell = code == KTYPECUBUS      ? "OXVISRECT.SLD"
                           : code == KTYPECYLINDER ? "OXVISCYL.SLD"
                                                   : "OXVISTUBE.SLD";
        slide = (std::filesystem::path(visFolder()) / cell).string();
    }
    if (slide.empty() || !std::filesystem::exists(slide)) {
        picture.BLANK();
        return;
    }
    picture.SETSLD(slide);
    picture.DISPLAYSLD();
}

void OXSYMVIS::DISPLAYDATA(common::OXICON& picture, gui::Edit& type, gui::Edit& size, gui::Edit& area) const {
    DISPLAYSLIDE(picture);
    type.setCaption(CTYPEDESCR());
    const auto n = [](double v) { return app::usUnits().STR2IMP(fixed(v, 3)); };
    if (_XCTYPE == KTYPENONE || _XCTYPE == KTYPELIB || _XCTYPE == KTYPESYM) {
        size.setCaption("");
        area.setCaption("");
    } else if (isSolid(_XCTYPE)) {
        std::string text;
        // With the bounding box flag, x and y come from the symbol, so only the height is shown as
        // a number. Otherwise a cylinder or tube shows diameter and height, a cuboid all three
        // sizes.
        if (_XLBOUNDINGBOX)
            text = app::_T("x,y: von Symbol, z:") + n(_XFZ);
        else if (_XCTYPE == KTYPECUBUS)
            text = n(_XFX) + " x " + n(_XFY) + " x " + n(_XFZ);
        else
            text = n(_XFX) + " x " + n(_XFZ);
        size.setCaption(text);
        const std::string where = GETINSAREADESCR(_XSIINSAREA);
        area.setCaption(where.empty() ? where : app::_T(where));
    }
}

// The insertion area is part of the cell name: a cuboid with area 3 gives "OXVISRECT3" in the VIS
// folder, without extension. Any type other than cuboid or cylinder yields the tube cell, so
// callers must make sure of a solid first.
std::string OXSYMVIS::standardCell() const {
    const char* cell = _XCTYPE == KTYPECUBUS ? "OXVISRECT" : _XCTYPE == KTYPECYLINDER ? "OXVISCYL" : "OXVISTUBE";
    return (std::filesystem::path(visFolder()) / (cell + std::to_string(_XSIINSAREA))).string();
}

// Always adds three entries, matching the three of appendFactor. A cylinder of diameter 0.5 and
// height 1.2 gives "0.500", "0.500", "1.200"; with the bounding box flag it gives "FROMSYM",
// "FROMX", "1.200". The height is a number in either case.
void OXSYMVIS::appendSizes(std::vector<std::string>& list) const {
    if (_XCTYPE == KTYPECUBUS) {
        list.push_back(_XLBOUNDINGBOX ? "FROMSYM" : fixed(_XFX, 3));
        list.push_back(_XLBOUNDINGBOX ? "FROMSYM" : fixed(_XFY, 3));
    } else {
        // Cylinder and tube: the diameter twice.
        list.push_back(_XLBOUNDINGBOX ? "FROMSYM" : fixed(_XFX, 3));
        list.push_back(_XLBOUNDINGBOX ? "FROMX" : fixed(_XFX, 3));
    }
    list.push_back(fixed(_XFZ, 3));
}

namespace {

// One factor for all three axes, 1.0000 when no library is open.
void appendFactor(std::vector<std::string>& list) {
    const OXSL* lib = documentLibrary();
    list.insert(list.end(), 3, fixed(lib ? lib->_XF3DFACTOR : 1.0, 4));
}

// The stored wall vector is turned back by 90 degrees: "135" becomes "45.00" and "0" becomes
// "-90.00", as the result is not brought into a 0 to 360 range. A blank property gives "FROMSYM".
std::string wallAngle(const objects::OXIOBJECT& object) {
    const std::string wall = object.GETPROPVALUE(objects::OXI::KPROPWALLVECTOR);
    if (common::trimSpaces(wall).empty()) return "FROMSYM";
    return fixed(num::leadingNumber(wall) - 90.0, 2);
}

}  // namespace

// The marker comes once, followed by the switch, the d point and the s point of each box.
void OXSYMVIS::appendClearances(std::vector<std::string>& list) const {
    list.push_back("CLEARANCE");
    for (const OXSYMVISCLEARANCE& c : _XACLEARANCE) {
        list.push_back(app::OXCDLOGIC2STR(c.on));
        list.push_back(common::OXGPOINT3D(c.dx, c.dy, c.dz).ASSTRING());
        list.push_back(common::OXGPOINT3D(c.sx, c.sy, c.sz).ASSTRING());
    }
}

// Apart from rectangle and circle, which add just the marker, a record has five entries: marker,
// cell and three sizes or factors.
bool OXSYMVIS::APPENDIPCDATA(std::vector<std::string>& list) const {
    list.push_back("3DSYMBOL");
    if (_XCTYPE == KTYPERECT || _XCTYPE == KTYPECIRCLE) return true;
    if (isSolid(_XCTYPE)) {
        list.push_back(standardCell());
        appendSizes(list);
        return true;
    }
    if (_XCTYPE == KTYPESYM) {
        if (OXSLSYMPTR sym = librarySymbol(_XCSYMOZ)) {
            list.push_back(common::FILENAMEWITHOUTEXTENSION(sym->CDWGFILE()));
            appendFactor(list);
            return true;
        }
    }
    // Reached by "none", by the library type and by a symbol the library lacks; three empty texts
    // fill the places of the sizes.
    list.push_back("NONE");
    list.insert(list.end(), 3, std::string());
    return true;
}

// False, with the list untouched, only for the library type. Clearances close every record, even
// one without a body.
bool OXSYMVIS::WRITE2IPCDATANEW(const objects::OXIOBJECT& object, std::vector<std::string>& list) const {
    if (_XCTYPE == KTYPELIB) return false;
    list.push_back("3DSYMBOL");
    if (_XCTYPE == KTYPERECT || _XCTYPE == KTYPECIRCLE) {
        list.push_back(wallAngle(object));
        appendClearances(list);
        return true;
    }
    const std::string handle = object.GETPROPVALUE(objects::OXI::KPROPCADHANDLE);
    const std::string point = object.GETPROPVALUE(objects::OXI::KPROPCADCOORD3D);
    OXSLSYMPTR sym = _XCTYPE == KTYPESYM ? librarySymbol(_XCSYMOZ) : nullptr;
    if (isSolid(_XCTYPE)) {
        list.insert(list.end(), {handle, standardCell(), point});
        appendSizes(list);
    } else if (sym) {
        list.insert(list.end(), {handle, common::FILENAMEWITHOUTEXTENSION(sym->CDWGFILE()), point});
        appendFactor(list);
    } else {
        // This record has neither sizes nor a wall angle: the clearances follow the point
        // directly.
        list.insert(list.end(), {handle, "NONE", point});
        appendClearances(list);
        return true;
    }
    list.push_back(wallAngle(object));
    appendClearances(list);
    return true;
}

// Differs from WRITE2IPCDATANEW in that "none" gives no record, the symbol's drawing file is
// passed as it stands, three caller values and the unique handle are added, and no clearances
// follow. Both early exits come before the first push, so a false result leaves the list
// unchanged.
bool OXSYMVIS::WRITE2IPCDATA(const objects::OXIOBJECT& object, const std::string& value1, const std::string& value2,
                             const std::string& value3, std::vector<std::string>& list) const {
    if (_XCTYPE == KTYPENONE || _XCTYPE == KTYPELIB) return false;
    OXSLSYMPTR sym = _XCTYPE == KTYPESYM ? librarySymbol(_XCSYMOZ) : nullptr;
    if (_XCTYPE == KTYPESYM && !sym) return false;  // written as NO: no record
    list.push_back("3DSYMBOL");
    // Rectangle and circle skip this block; their record is the marker and the wall angle.
    if (isSolid(_XCTYPE) || sym) {
        const std::string handle = object.GETPROPVALUE(objects::OXI::KPROPCADHANDLE);
        list.insert(list.end(),
                    {handle, sym ? sym->CDWGFILE() : standardCell(), object.GETPROPVALUE(objects::OXI::KPROPCADCOORD3D),
                     value1, value2, value3, object.GETUNIQUEHANDLE()});
        if (sym)
            appendFactor(list);
        else
            appendSizes(list);
    }
    list.push_back(wallAngle(object));
    return true;
}

}  // namespace tamo::symbols
