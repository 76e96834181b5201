#pragma once
// The IFC class list of "OXIFC.INI" in the master-data directory, as far as
// the symbol library needs it: the data-group catalogue type by position.
#include <string>
#include <vector>

namespace tamo::symbols {

class OXIFCCLASSES {
public:
    // Without a configured class the list holds one class,
    // "IfcDistributionElement" with the catalogue type "Electrical".
    OXIFCCLASSES();

    struct Class {
        std::string name, catalogType;
        int _XIID = 0;
    };
    // The catalogue type of the class at that position (from 1); the default
    // class's type for a position below 1 or beyond the list.
    std::string GETDGCATALOGTYPEBYINDEX(int position) const;

    std::vector<Class> _XACLASSES;
    std::string defaultCatalogType = "Electrical";
};

}  // namespace tamo::symbols
