#pragma once
// What the cable record needs of its cable engine: the switches and factors
// of [OXCM], the riser structure, the installation methods, the cable-number
// macro, reading the cables of a line and storing one. The engine itself
// derives from this; until it is installed the built-in reads nothing and
// stores nothing.
#include <memory>
#include <string>
#include <vector>

#include "cables/oxcmlinks.h"
#include "cables/valinks.h"

namespace tamo::cables {

class OXCMCABLE;
using OXCMCABLEPTR = std::shared_ptr<OXCMCABLE>;
struct OXCMSYMBOL;
using OXCMSYMBOLPTR = std::shared_ptr<OXCMSYMBOL>;
struct OXCMTR;
using OXCMTRPTR = std::shared_ptr<OXCMTR>;

// How the seek of an end symbol in the current drawing database ended.
enum class OXCMSEEK { FOUND, NOTFOUND, NOLIBRARY };

class OXCM {
public:
    virtual ~OXCM();

    // The text, "-" and the number with leading zeros to at least three digits.
    static std::string BUILDKNR(const std::string& text, const std::string& number);
    // Cables of a line read from the table, not connected.
    virtual std::vector<OXCMCABLEPTR> CABLE2ARRAY(const std::string& system, const std::string& line, bool allDrawings);
    virtual bool STORECABLE(OXCMCABLE& cable);
    // The end symbol with that CAD handle in the current drawing database
    // (a symbol, else an external CAD object) with its library symbol.
    virtual OXCMSEEK SEEKENDSYMBOL(const std::string& handle, OXCMSYMBOLPTR& symbol);
    // The raceway segment with that CAD handle, its length in drawing units; none when missing.
    virtual OXCMTRPTR SEEKTR(const std::string& handle);
    // Drawing units to metres and back (the current drawing's settings).
    // Without a current drawing or its settings a unit is a millimetre.
    virtual double SYSTEMTOMETRIC(double value) const;
    virtual double METRICTOSYSTEM(double value) const;

    std::int16_t _XSIRC = 0;
    std::string _XCDWG;
    VASPTR _XOVAS;
    OXCMLINKSPTR _XOLINKS;
    bool _XLORTHO = false;
    bool _XL3DCONNECT = false;
    bool _XLSWADR = false;
    double _XFFACTORAUTO = 1.0;
    double _XFFACTORTR = 1.0;
    double _XFFLOORLEVEL = 0.0;   // the drawing's floor level in metres
    std::string _XCSWADRPROP;
    std::string _XCCABLENOMACRO;
};
using OXCMPTR = std::shared_ptr<OXCM>;

}  // namespace tamo::cables
