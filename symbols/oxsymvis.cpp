#include "symbols/oxsymvis.h"

#include <cstdio>
#include <filesystem>

#include "app/appvalues.h"
#include "app/oysetup.h"
#include "app/translator.h"
#include "common/oxicon.h"
#include "app/usunits.h"
#include "platform/gui/controls.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "symbols/oxsl.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

std::string fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

bool isSolid(const std::string& type) {
    return type == OXSYMVIS::KTYPECUBUS || type == OXSYMVIS::KTYPECYLINDER || type == OXSYMVIS::KTYPETUBE;
}

}  // namespace

std::string visFolder() {
    if (const auto* ws = app::workspaceSetup(); ws && !ws->_XCMVLT_MWS_VIS.empty()) return ws->_XCMVLT_MWS_VIS;
    return (std::filesystem::path(symbolSettings().symbolFileDirectory()) / "VIS").string();
}

OXSYMVIS::OXSYMVIS(bool use3d, bool libraryMode)
    : _XCTYPE(libraryMode ? KTYPELIB : KTYPENONE), use3d_(use3d), libraryMode_(libraryMode) {}

std::string OXSYMVIS::BUILDDATASTRING(bool libraryFlag) const {
    if (_XCTYPE == KTYPELIB) return libraryFlag ? KTYPELIB : "";
    if (_XCTYPE == KTYPENONE) return KTYPENONE;
    if (_XCTYPE == KTYPESYM) return std::string(KTYPESYM) + ";" + _XCSYMOZ;
    std::string s;
    if (_XCTYPE == KTYPECUBUS)
        s = _XCTYPE + ";" + fixed(_XFX, 3) + ";" + fixed(_XFY, 3) + ";" + fixed(_XFZ, 3);
    else if (_XCTYPE == KTYPECYLINDER || _XCTYPE == KTYPETUBE)
        s = _XCTYPE + ";" + fixed(_XFX, 3) + ";0;" + fixed(_XFZ, 3);
    else
        s = _XCTYPE;
    return s + ";" + std::to_string(_XSIINSAREA) + ";" + fixed(_XFINSX, 3) + ";" + fixed(_XFINSY, 3) + ";" +
           (_XLBOUNDINGBOX ? "1" : "0");
}

bool OXSYMVIS::READFROMDATASTRING(const std::string& text, bool libraryFlag) {
    if (text.empty()) {
        _XCTYPE = KTYPENONE;
        return true;
    }
    const auto fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(text, ';');
    std::string type = fields.empty() ? std::string() : fields[0];
    const bool keepLib = libraryFlag && type == KTYPELIB;
    if (!keepLib && type != KTYPECUBUS && type != KTYPESYM && type != KTYPECYLINDER && type != KTYPETUBE)
        type = KTYPENONE;
    _XCTYPE = type;
    const auto num = [&](std::size_t i) { return std::atof(fields[i].c_str()); };
    if (isSolid(type) && fields.size() == 8) {
        _XFX = num(1);
        _XFY = num(2);
        _XFZ = num(3);
        _XSIINSAREA = static_cast<std::int16_t>(num(4));
        _XFINSX = num(5);
        _XFINSY = num(6);
        _XLBOUNDINGBOX = common::trimSpaces(fields[7]) == "1";
    } else if (type == KTYPESYM && fields.size() == 2) {
        _XCSYMOZ = fields[1];
        OXSL* lib = documentLibrary();
        if (!lib || !lib->_XOSYMS || !lib->_XOSYMS->GETSYM(_XCSYMOZ)) _XCTYPE = KTYPENONE;
    }
    return true;
}

bool OXSYMVIS::READFROMOBJECT(const objects::OXIOBJECT& object, bool skipClearances) {
    const std::string body = object.GETPROPVALUE(objects::OXI::KPROP3DSYMVIS);
    if (body.empty()) _XCTYPE = KTYPELIB;
    else READFROMDATASTRING(body, true);
    if (skipClearances) return true;
    const std::string c1 = object.GETPROPVALUE(objects::OXI::KPROPCLEARANCE1);
    _XACLEARANCE[0] = READCLEARANCE(c1);
    _XACLEARANCE[1] = READCLEARANCE(object.GETPROPVALUE(objects::OXI::KPROPCLEARANCE2));
    _XLCLEARLOCAL = !c1.empty();
    return true;
}

OXSYMVISCLEARANCE OXSYMVIS::READCLEARANCE(const std::string& text) {
    OXSYMVISCLEARANCE c;
    const auto f = common::GETSTRWORDSDELIMITERALLOWEMPTY(text, ';');
    if (f.size() != 7) return c;
    const auto num = [&](std::size_t i) { return std::atof(f[i].c_str()); };
    c.on = common::trimSpaces(f[0]) == "1";
    c.dx = num(1);
    c.dy = num(2);
    c.dz = num(3);
    c.sx = num(4);
    c.sy = num(5);
    c.sz = num(6);
    return c;
}

std::string OXSYMVIS::BUILDCLEARANCESTRING(int box) const {
    const OXSYMVISCLEARANCE& c = _XACLEARANCE[box == 2 ? 1 : 0];
    return std::string(c.on ? "1" : "0") + ";" + fixed(c.dx, 3) + ";" + fixed(c.dy, 3) + ";" + fixed(c.dz, 3) + ";" +
           fixed(c.sx, 3) + ";" + fixed(c.sy, 3) + ";" + fixed(c.sz, 3);
}

bool OXSYMVIS::READFROMCLEARANCESTRING(const std::string& text, int box) {
    if (box != 1 && box != 2) return true;
    _XACLEARANCE[box - 1] = READCLEARANCE(text);
    return true;
}

std::string OXSYMVIS::GETTYPEDESCR(const std::string& code) {
    static const std::pair<const char*, const char*> names[] = {
        {KTYPESYM, "tamoCAD Symbol"}, {KTYPECUBUS, "Quader"}, {KTYPECYLINDER, "Zylinder"}, {KTYPETUBE, "Röhre"},
        {KTYPERECT, "Rechteck"},      {KTYPECIRCLE, "Kreis"}, {KTYPENONE, "<ohne>"}};
    for (const auto& [c, name] : names)
        if (code == c) return app::_T(name);
    return app::_T("<Symbol-Manager>");
}

std::string OXSYMVIS::GETINSAREADESCR(int area) {
    static const char* names[] = {"oben", "unten", "vorne", "hinten", "rechts", "links", "Mantelfläche"};
    return area >= 1 && area <= 7 ? names[area - 1] : "";
}

void OXSYMVIS::DISPLAYSLIDE(common::OXICON& picture) const {
    std::string slide;
    if (_XCTYPE == KTYPESYM) {
        OXSL* lib = documentLibrary();
        OXSLSYMPTR sym = !_XCSYMOZ.empty() && lib && lib->_XOSYMS ? lib->_XOSYMS->GETSYM(_XCSYMOZ) : nullptr;
        if (sym) slide = sym->CSLDFILE();
    } else if (isSolid(_XCTYPE)) {
        const char* cell = _XCTYPE == KTYPECUBUS ? "OXVISRECT.SLD" : _XCTYPE == KTYPECYLINDER ? "OXVISCYL.SLD" : "OXVISTUBE.SLD";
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
        if (_XLBOUNDINGBOX) text = app::_T("x,y: von Symbol, z:") + n(_XFZ);
        else if (_XCTYPE == KTYPECUBUS) text = n(_XFX) + " x " + n(_XFY) + " x " + n(_XFZ);
        else text = n(_XFX) + " x " + n(_XFZ);
        size.setCaption(text);
        const std::string where = GETINSAREADESCR(_XSIINSAREA);
        area.setCaption(where.empty() ? where : app::_T(where));
    }
}

bool OXSYMVIS::APPENDIPCDATA(std::vector<std::string>& list) const {
    if (_XCTYPE == KTYPERECT || _XCTYPE == KTYPECIRCLE) {
        list.push_back("3DSYMBOL");
        return true;
    }
    list.push_back("3DSYMBOL");
    if (isSolid(_XCTYPE)) {
        const char* cell = _XCTYPE == KTYPECUBUS ? "OXVISRECT" : _XCTYPE == KTYPECYLINDER ? "OXVISCYL" : "OXVISTUBE";
        list.push_back((std::filesystem::path(visFolder()) / (cell + std::to_string(_XSIINSAREA))).string());
        if (_XCTYPE == KTYPECUBUS) {
            list.push_back(_XLBOUNDINGBOX ? "FROMSYM" : fixed(_XFX, 3));
            list.push_back(_XLBOUNDINGBOX ? "FROMSYM" : fixed(_XFY, 3));
        } else {
            list.push_back(_XLBOUNDINGBOX ? "FROMSYM" : fixed(_XFX, 3));
            list.push_back(_XLBOUNDINGBOX ? "FROMX" : fixed(_XFX, 3));
        }
        list.push_back(fixed(_XFZ, 3));
        return true;
    }
    if (_XCTYPE == KTYPESYM) {
        OXSL* lib = documentLibrary();
        OXSLSYMPTR sym = lib && lib->_XOSYMS ? lib->_XOSYMS->GETSYM(_XCSYMOZ) : nullptr;
        if (sym) {
            list.push_back(sym->CDWGNAME());
            const std::string factor = fixed(lib->_XF3DFACTOR, 4);
            list.insert(list.end(), 3, factor);
            return true;
        }
    }
    list.push_back("NONE");
    list.insert(list.end(), 3, std::string());
    return true;
}

}  // namespace tamo::symbols
