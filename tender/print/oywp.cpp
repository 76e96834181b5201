/*
 * Reads fonts, tab stops and line templates from the sections of a layout file and puts texts into
 * the lines. A line finds its items by type, so callers fill it without knowing the layout's
 * order. copyLine turns a template into a fresh line, and blocks then hold such lines by shared
 * pointer.
 */
#include "tender/print/oywp.h"

#include "app/values/oyinifile.h"

namespace tamo::tender {

OYWPFONT::OYWPFONT(app::OYINIFILE& ini, int n) : _XSIID(static_cast<std::int16_t>(n)) {
    const std::string section = "Font" + std::to_string(n);
    _XCDESCR = ini.GETSTRINGVALUE(section, "Descr");
    _XCFONT = ini.GETSTRINGVALUE(section, "Font");
    _XFSIZE = ini.GETFLOATVALUE(section, "Size", 0);
    _XLBOLD = ini.GETBOOLVALUE(section, "Bold", false);
    _XLITALIC = ini.GETBOOLVALUE(section, "Italic", false);
    _XSIUNDERLINE = static_cast<std::int16_t>(ini.GETINTVALUE(section, "Underline", KUNDERLINENONE));
}

OYWPTAB::OYWPTAB(app::OYINIFILE& ini, int n) : _XSIID(static_cast<std::int16_t>(n)) {
    const std::string section = "Tab" + std::to_string(n);
    _XCDESCR = ini.GETSTRINGVALUE(section, "Descr");
    _XFPOSITION = static_cast<float>(ini.GETFLOATVALUE(section, "Position", 0));
    _XSIALIGNMENT = static_cast<std::int16_t>(ini.GETINTVALUE(section, "Alignment", KALINGNMENTLEFT));
}

OYWPLINE::OYWPLINE(app::OYINIFILE& ini, const std::string& id) : _XCID(id) {
    _XCDESCR = ini.GETSTRINGVALUE(id, "Descr");
    const int items = ini.GETINTVALUE(id, "Items", 0);
    // Items are numbered from 1 without a gap: "Items" = 2 reads Item1Type, Item1Font, Item1Tab
    // and the same for Item2. A missing count gives a line without items.
    for (int n = 1; n <= items; ++n) {
        const std::string key = "Item" + std::to_string(n);
        OYWPITEM item;
        item._XCTYPE = ini.GETSTRINGVALUE(id, key + "Type");
        item._XIFONT = ini.GETINTVALUE(id, key + "Font", 0);
        item._XITAB = ini.GETINTVALUE(id, key + "Tab", 0);
        _XAITEMS.push_back(std::move(item));
    }
}

// The pointer leads into _XAITEMS and is invalid once an item is added.
OYWPITEM* OYWPLINE::SEEKITEM(const std::string& type) {
    for (OYWPITEM& item : _XAITEMS)
        if (item._XCTYPE == type) return &item;
    return nullptr;
}

const OYWPITEM* OYWPLINE::SEEKITEM(const std::string& type) const {
    // The cast is harmless because the other overload changes nothing itself.
    return const_cast<OYWPLINE*>(this)->SEEKITEM(type);
}

bool OYWPLINE::ADDDATA(const std::string& type, const std::string& text) {
    OYWPITEM* item = SEEKITEM(type);
    if (!item) return false;
    // Replaces an earlier text. A second item of the same type is never reached.
    item->_XCTEXT = text;
    return true;
}

std::string OYWPLINE::GETDATA(const std::string& type) const {
    const OYWPITEM* item = SEEKITEM(type);
    // An empty result can mean an empty text or no such item.
    return item ? item->_XCTEXT : std::string();
}

OYWPLINEPTR copyLine(const OYWPLINE& source) {
    auto line = std::make_shared<OYWPLINE>();
    line->_XCID = source._XCID;
    line->_XCDESCR = source._XCDESCR;
    for (const OYWPITEM& item : source._XAITEMS) {
        OYWPITEM copy;
        copy._XCTYPE = item._XCTYPE;
        copy._XIFONT = item._XIFONT;
        copy._XITAB = item._XITAB;
        line->_XAITEMS.push_back(std::move(copy));
    }
    return line;
}

OYWPOBJECT& OYWPOBJECT::ADDLINE(OYWPLINEPTR line) {
    _XALINES.push_back(std::move(line));
    return *this;
}

}  // namespace tamo::tender
