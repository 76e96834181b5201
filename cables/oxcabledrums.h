#pragma once
// Allocation of the cables of a cable run list onto cable drums: each cable
// goes onto the first open drum of its cable text with room left, a cable
// longer than a whole drum is kept apart with the drum it was meant for,
// and a cable whose dimension the master data does not know is kept apart
// in a list of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamo::dbf {
class Table;
}

namespace tamo::cables {

// What the drums need of the cable master data: the maximum length per drum
// of a type and dimension; none when the dimension is not in the master
// data, 0 when it has no maximum. The built-in knows no dimension.
struct CABLEDRUMDATA {
    std::function<std::optional<double>(const std::string& type, const std::string& dim)> drumSize;
};
CABLEDRUMDATA& cableDrumData();
void setCableDrumData(CABLEDRUMDATA data);
void resetCableDrumData();

// The type and the dimension of a cable text: characters 1 to 50 and 51 on, trimmed.
std::string GETKABELSTRINGNAME(const std::string& cableText);
std::string GETKABELSTRINGDIM(const std::string& cableText);

class OXCABLEDRUM;

class OXCABLEDRUMCABLE {
public:
    OXCABLEDRUMCABLE CLONE() const { return *this; }

    std::int16_t _XSIRC = 0;
    std::string _XCCABLESTRING;
    double _XFLENGTH = 0.0;
    std::string _XCDIST, _XCCIRCUIT, _XCCABLENO;
    std::string _XCFROMITEM, _XCFROMLOC, _XCFROMID, _XCFROMADR, _XCFROMLOCCODE;
    std::string _XCTOITEM, _XCTOLOC, _XCTOID, _XCTOADR, _XCTOLOCCODE;
    std::shared_ptr<OXCABLEDRUM> _XODRUM;
};
using OXCABLEDRUMCABLEPTR = std::shared_ptr<OXCABLEDRUMCABLE>;

class OXCABLEDRUM {
public:
    OXCABLEDRUM(double maxDrumSize, std::string cableText)
        : _XFMAXDRUMSIZE(maxDrumSize), _XCCABLETEXT(std::move(cableText)) {}

    double LENGTHLEFT() const { return _XFMAXDRUMSIZE - _XFUSEDLENGTH; }
    bool ADDCABLE(const OXCABLEDRUMCABLEPTR& cable);
    OXCABLEDRUMCABLEPTR GETCABLEBYINDEX(int n) const;

    const std::string& CCABLEDIM() const { return _XCCABLETEXT; }
    double FMAXLENGTH() const { return _XFMAXDRUMSIZE; }
    double FLENGTH() const { return _XFUSEDLENGTH; }
    int ICABLES() const { return static_cast<int>(_XACABLES.size()); }

    std::int16_t _XSIRC = 0;
    double _XFMAXDRUMSIZE = 0.0;  // the dimension's maximum length per drum
    double _XFUSEDLENGTH = 0.0;
    std::string _XCCABLETEXT;
    std::vector<OXCABLEDRUMCABLEPTR> _XACABLES;
};
using OXCABLEDRUMPTR = std::shared_ptr<OXCABLEDRUM>;

class OXCABLEDRUMS {
public:
    OXCABLEDRUMS();  // INIT

    bool GETSETTINGS();
    // Takes the cable whose first row is the table's current row, with its
    // parallel and additional cables; leaves the table on its last row.
    bool ADDCABLEREC(dbf::Table& runList);
    bool ADDCABLE(const OXCABLEDRUMCABLEPTR& cable);
    OXCABLEDRUMPTR SEEKFREEDRUM(const std::string& cableText, double length) const;
    OXCABLEDRUMPTR GETDRUMBYINDEX(int n) const;
    OXCABLEDRUMCABLEPTR GETBADCABLEBYINDEX(int n) const;

    // Tells the user which cables were left out for an unknown dimension
    // (cable number and text each); returns their number.
    int REPORTUNKNOWNCABLES() const;

    int IDRUMS() const { return static_cast<int>(_XADRUMS.size()); }
    int IBADCABLES() const { return static_cast<int>(_XABADCABLES.size()); }

    std::int16_t _XSIRC = 0;
    double _XFADDLENGTH = 0.0;
    std::vector<OXCABLEDRUMPTR> _XADRUMS;
    std::vector<OXCABLEDRUMCABLEPTR> _XABADCABLES;
    // Cables whose dimension the master data does not know: on no drum and
    // not among the cables too long for a drum; the caller reports them.
    std::vector<OXCABLEDRUMCABLEPTR> _XAUNKNOWNCABLES;
};

}  // namespace tamo::cables
