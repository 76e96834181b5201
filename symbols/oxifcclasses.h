#pragma once
// The IFC class list of "OXIFC.INI" in the master-data directory: the
// classes a library symbol can be given (stored as the class's position)
// and the data-group catalogue type the CAD side uses for each.
#include <string>
#include <vector>

namespace tamo::gui {
class ComboBox;
}

namespace tamo::symbols {

// One IFC class.
struct OXIFCCLASS {
    std::string _XCTAG;    // class name, as in "IfcDistributionElement"
    std::string _XCDESCR;  // not filled by the list reader
    int _XIID = 0;         // position in the list, from 1
    std::string _XCDGCATALOGTYPE;
};

class OXIFCCLASSES {
public:
    static constexpr const char* KTAGDEFAULT = "IfcDistributionElement";
    static constexpr const char* KDGCATALOGTYPEDEFAULT = "Electrical";

    // Reads the file; without a configured class the list holds the
    // default class alone.
    OXIFCCLASSES();

    // The class name / catalogue type at that position (from 1); the
    // defaults for a position below 1 or beyond the list.
    std::string GETTAGBYINDEX(int position) const;
    std::string GETDGCATALOGTYPEBYINDEX(int position) const;
    // Empties the list, then one row per class (value: its number), the first chosen.
    void CLASSES2LB(gui::ComboBox& list) const;

    std::vector<OXIFCCLASS> _XACLASSES;
};

}  // namespace tamo::symbols
