#pragma once
// The drawing-number register of the customer edition: every drawing number
// of the company by order, part and internal number in "ZL.DBF" of the
// master-data directory, with its index history in "ZLHIS.DBF".
#include <string>

#include "drawings/zv.h"
#include "platform/dbf/dbf.h"

namespace tamo::data {
class PV;
}

namespace tamo::drawings {

// The document type of a number is "CAD", "PZL" or "MAN".
using ZLDATA = ZVDATA;

class ZL : public ZV {
public:
    // The register of the master-data directory (of the settings object unless given).
    explicit ZL(std::string masterDir = {});
    ~ZL() override;

    // Opens both tables shared; _XSIRC -1 when one of them cannot be opened.
    void INIT() override;

    // Stores one number's data: a new number with the project entry's order,
    // part and group, an existing one over its row. The state before an index
    // change goes to the history first. FALSE with nothing written when a
    // lock is declined, when a new number is registered meanwhile, when an
    // existing number is not registered, or when the number is too long.
    [[nodiscard]] bool SAVEDATA(bool isNew, const data::PV* entry, const ZLDATA& d);
    // The next free number of a two-character prefix (the register is not
    // changed); beyond 9999 the numerically highest running number counts.
    // Empty when the register cannot be opened (after its message).
    std::string NEWDWGNR(const std::string& prefix);
    using ZV::NEWDWGNR;
    // "1 HDL A 2 1234" for A21234.
    static std::string BUILDHDL(const std::string& number);
    // Steps through the numbers containing the search text; empty text when a
    // hit is current, else the message to show.
    std::string SEEK(const std::string& text, bool newSearch, bool internal);
    // Fills the drawing-number list of an order or part (key {AUFTRAG,
    // TEILBER, DESCR} of a tree item): one row per number with its current
    // or oldest index, and with all indexes a row per further history state.
    // A status filter of comma-separated words keeps the rows whose status
    // is one of them. The row of the number selected before is selected again.
    bool ZL2LV(gui::ListView& lv, const Value& key, bool internal, bool currentOnly, const std::string& filterText,
               bool filterOn);
    // In this register the internal status is the one that counts.
    std::string CSTATUSEXTERN() const override;

    // The tables' structures, as the master data bring them.
    static dbf::Structure registerStructure();
    static dbf::Structure historyStructure();

    std::string _XCPZL = "1 HDL";

protected:
    std::string listNumber(const std::string& dwg) const override;

private:
    // A register that could not be opened (the retry declined) is opened
    // again for the next number: each attempt opens it or says why.
    bool ensureOpen();

    std::string dir_;
};

}  // namespace tamo::drawings
