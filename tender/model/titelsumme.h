#pragma once
// Subtotals of a bill of quantities per title and for the whole bill, as
// print, reports and export carry them: one TITELSUMME per title that holds
// positions, collected in a TITELSUMMEN from which the subtotals of higher
// titles and the grand total are built. Discounts change a subtotal's total.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamo::tender {

class LVTITEL;

class TITELSUMME {
public:
    TITELSUMME(std::string oz = {}, std::string descr = {}) : _XCOZ(std::move(oz)), _XCDESCR(std::move(descr)) {}

    std::string _XCOZ;
    std::string _XCDESCR;
    double _XFGP = 0;
    double _XFEP1 = 0, _XFEP2 = 0, _XFEP3 = 0, _XFEP4 = 0;
    double _XFCU = 0, _XFAL = 0, _XFPB = 0;
    double _XFGPLV = 0, _XFGPK = 0, _XFGPKLV = 0;

    // Adds each of the other's eleven numbers to this one's.
    TITELSUMME& add(const TITELSUMME& other);
};

using TITELSUMMEPTR = std::shared_ptr<TITELSUMME>;

class TITELSUMMEN {
public:
    // FALSE, adding nothing, when one with the same OZ is collected.
    bool ADDSUMME(const TITELSUMMEPTR& summe);
    // 1-based position of the subtotal of the OZ; 0 for none.
    int SEEKSUMME(const std::string& oz) const;
    TITELSUMMEPTR GETSUMMEBYINDEX(int n) const;
    int IHOWMANY() const { return static_cast<int>(sums_.size()); }
    double FGP() const;
    // The collected subtotal of the OZ itself, or a new one summing the
    // collected subtotals below the OZ (all of them for an empty OZ); the new
    // one is not collected.
    TITELSUMMEPTR BUILDSUMME(const std::string& oz, const std::string& descr, const LVTITEL& titles) const;

private:
    std::vector<TITELSUMMEPTR> sums_;
    // OZ -> 1-based position, so a walk over many titles looks sums up.
    std::unordered_map<std::string, int> positions_;
};

}  // namespace tamo::tender
