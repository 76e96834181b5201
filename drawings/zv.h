#pragma once
// A drawing-number register as the drawing records read it. The built-in
// register has no table: it finds no number, so records built with it carry
// no register data. The customer drawing manager brings a register with a
// table of its own.
#include <string>

namespace tamo::drawings {

class ZV {
public:
    virtual ~ZV();
    // FALSE for an empty number or without a table; else the seek, which
    // stays on the found row.
    virtual bool SEEKDWGNR(const std::string& number);
    // Trimmed texts of the current row.
    virtual std::string CDWGNR() const { return {}; }
    virtual std::string CDESCR() const { return {}; }
    virtual std::string CINDEX() const { return {}; }
    virtual std::string CINDDAT() const { return {}; }
    virtual std::string CINDBY() const { return {}; }
    virtual std::string CSTATUS() const { return {}; }
    virtual std::string CDWGNREXT() const { return {}; }
    virtual std::string CINDEXT() const { return {}; }
    virtual std::string CINDDATEXT() const { return {}; }
    virtual std::string CINDBYEXT() const { return {}; }
    virtual std::string CSTATUSEXTERN() const { return {}; }
};

}  // namespace tamo::drawings
