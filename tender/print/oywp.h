#pragma once
// The print layout of a bill of quantities as typed into Word: the fonts and
// tab stops of a layout file ("*.OYW", settings form), the items and lines
// built from its line sections, the blocks that the page-break rule places
// as one and the section starts of the page model. Nothing is ever written
// to a layout file.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tamo::app {
class OYINIFILE;
}

namespace tamo::tender {

class OYWPFONT {
public:
    static constexpr std::int16_t KUNDERLINENONE = 0;
    static constexpr std::int16_t KUNDERLINESINGLE = 1;
    static constexpr std::int16_t KUNDERLINEDOUBLE = 3;

    OYWPFONT() = default;
    // Reads section "Font" followed by n.
    OYWPFONT(app::OYINIFILE& ini, int n);

    std::int16_t _XSIID = 0;
    std::string _XCDESCR;
    std::string _XCFONT;
    double _XFSIZE = 0;
    bool _XLBOLD = false;
    bool _XLITALIC = false;
    std::int16_t _XSIUNDERLINE = KUNDERLINENONE;
};

class OYWPTAB {
public:
    static constexpr std::int16_t KALINGNMENTLEFT = 0;
    static constexpr std::int16_t KALINGNMENTRIGHT = 2;

    OYWPTAB() = default;
    // Reads section "Tab" followed by n.
    OYWPTAB(app::OYINIFILE& ini, int n);

    std::int16_t _XSIID = 0;
    std::string _XCDESCR;
    float _XFPOSITION = 0;
    std::int16_t _XSIALIGNMENT = KALINGNMENTLEFT;
};

class OYWPITEM {
public:
    std::string _XCTYPE;
    int _XITAB = 0;
    int _XIFONT = 0;
    std::string _XCTEXT;
};

class OYWPLINE {
public:
    OYWPLINE() = default;
    // The line section `id` of an open layout file.
    OYWPLINE(app::OYINIFILE& ini, const std::string& id);

    // The first item of that type (exact comparison); null for none.
    OYWPITEM* SEEKITEM(const std::string& type);
    const OYWPITEM* SEEKITEM(const std::string& type) const;
    // FALSE, nothing changed, when the line has no item of that type.
    bool ADDDATA(const std::string& type, const std::string& text);
    std::string GETDATA(const std::string& type) const;

    std::string _XCID;
    std::string _XCDESCR;
    std::vector<OYWPITEM> _XAITEMS;
    bool _XLPAGEBREAK = false;
};

using OYWPLINEPTR = std::shared_ptr<OYWPLINE>;

// A copy of a line: same id, description and items (type, font, tab) with
// empty texts and no page break.
OYWPLINEPTR copyLine(const OYWPLINE& source);

class OYWPOBJECT {
public:
    OYWPOBJECT& ADDLINE(OYWPLINEPTR line);
    int ILINES() const { return static_cast<int>(_XALINES.size()); }

    // The spacer and separator lines are shared by many blocks.
    std::vector<OYWPLINEPTR> _XALINES;
    int _XILOCKEDLINES = 0;
    std::int16_t _XIDONTSEP = 0;
};

class OYWPHEADER {
public:
    OYWPHEADER(std::string id, int section, std::string text, int page)
        : _XCID(std::move(id)), _XISECTION(section), _XCSECTION(std::move(text)), _XIPAGE(page) {}

    std::string _XCID;
    int _XISECTION = 0;
    std::string _XCSECTION;
    int _XIPAGE = 0;
};

// One entry of the page model: a section start or a block.
using OYWPENTRY = std::variant<OYWPHEADER, OYWPOBJECT>;

}  // namespace tamo::tender
