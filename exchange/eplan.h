#pragma once
// The page export to EPLAN's exchange format (".EXF"): one page per drawing
// of the result manager's list, assembled from the macro pages the user
// keeps in a template folder of the master data. Every schematic symbol of
// a drawing's attribute file gets its phase macro and its own macro, placed
// to the right of the symbol before, with the macro's tags filled from the
// symbol's attributes and key text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::boards {
class OXATTRIBS;
}
namespace tamo::drawings {
class OXDWG;
}

namespace tamo::exchange {

// One tag rule of [ATTRIBS]: the placeholder, the kind of value and its parameter.
class EPLANATTRIB {
public:
    static constexpr std::int16_t KTYPEATT = 1;    // an attribute's value, code in _XCVAL
    static constexpr std::int16_t KTYPEKL = 2;     // running terminal number, page prefix _XCVAL
    static constexpr std::int16_t KTYPEKNR = 3;    // cable number
    static constexpr std::int16_t KTYPEKDIM1 = 4;  // size up to its "X" ("3X" of "3X1.5")
    static constexpr std::int16_t KTYPEKDIM2 = 5;  // size after its "X" ("1.5")
    static constexpr std::int16_t KTYPESKNR = 6;   // control cable number

    EPLANATTRIB() = default;
    // Rule n: "Att<n>Tag", "Att<n>Type" (0 when missing), "Att<n>Val".
    EPLANATTRIB& READFROMINIFILE(app::OYINIFILE& file, int n);

    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::int16_t _XSITYPE = 0;
    std::string _XCVAL;
};

// "EPLAN.INI" of the master data.
class EPLANSETTINGS {
public:
    EPLANSETTINGS();
    ~EPLANSETTINGS();
    // Reads the file; _XSIRC -1 when it does not exist.
    void INIT();
    // [SIZE] of the symbol, 40 when not given.
    int GETSYMSIZE(const std::string& symbol) const;
    // The master-data folder followed by _XCEXFPATH.
    std::string templateFolder() const;

    std::int16_t _XSIRC = 0;
    std::string _XCEXFPATH = "\\EPLAN";
    double _XFSCALEFACTOR = 40.0;
    int _XIBASEX = 40;
    std::string _XCTEMPLATEPROJECT;
    std::string _XCSSFIRST, _XCSSMIDDLE, _XCSSLAST, _XCSSSINGLE;
    std::string _XCNPEFIRST, _XCNPEMIDDLE, _XCNPELAST, _XCNPESINGLE;
    std::string _XCL1, _XCL2, _XCL3;
    std::vector<EPLANATTRIB> _XAATTS;

private:
    std::unique_ptr<app::OYINIFILE> file_;
};

// A symbol as a mass-file record; declared for the format, not made by the export.
class EPLANOXSYM {
public:
    EPLANOXSYM() = default;
    EPLANOXSYM& READFROMMASFILE() { return *this; }

    std::int16_t _XSIRC = 0;
    std::string _XCSYM;
    double _XFX = 0.0;
    double _XFY = 0.0;
    std::string _XCPHASE, _XCSTRKR, _XCSS;
    std::vector<std::string> _XAATTRIBS;
    bool _XLACTIVE = false;
};

class EPLAN {
public:
    // Keeps the file and reads the settings; _XSIRC -1 without "EPLAN.INI".
    explicit EPLAN(std::string file);
    void INIT(std::string file);

    // Writes the exchange file, one page per drawing. FALSE without writing
    // when the attribute definitions cannot be loaded, and FALSE after its
    // message when the file cannot be created.
    bool GEN(const std::vector<std::shared_ptr<drawings::OXDWG>>& drawings);

    // The buffer operations, one macro page at a time.
    bool LOADBUFFER(const std::string& path);
    bool FLUSHBUFFER();
    bool PAGE2BUFFER(int page);
    bool REMOVEHEADERFROMBUFFER();
    bool PATCHXCOORDINBUFFER(long x);
    bool EXPANDTAGSINBUFFER(const boards::OXATTRIBS& attributes);
    // The phase field of a key text: from its second character to the next "|".
    static std::string GETPHASE(const std::string& key);

    // The X of a page's first symbol in EXF units.
    long pageStart() const;

    std::int16_t _XSIRC = 0;
    EPLANSETTINGS _XOSETTINGS;
    std::string _XCFILE;
    std::vector<std::string> buffer;
    // What FLUSHBUFFER has written during GEN (CR LF lines, UTF-8).
    std::string output;
    long terminalNumber = 1;
    bool terminalPrefixWritten = false;
};

// Puts the export behind the result manager's "-> ePLAN".
void installEplanExport();

}  // namespace tamo::exchange
