#pragma once
// One luminaire type of a lighting interchange answer, as the program reads
// it: the type's texts, geometry and outline polylines, and - for the
// round trip with the calculation program - its photometric (IES) file,
// kept in the IES folder and read for the product and lamp texts and the
// size of the luminous opening.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamo::app {
class OYINIFILE;
}

namespace tamo::lighting {

// The folder photometric files are kept in: the managed workspace's IES
// folder while that mode is active, else "IES" below the master-data folder.
std::string IESFOLDER();

// The plain file name (no folder, no extension) a photometric file is kept
// under; empty when the name given from outside cannot be used as one.
std::string iesKeepName(std::string_view iesPath);

class LXILUMTYPE {
public:
    // Reads type n of a room section of an open interchange file.
    bool READFROMFILE(app::OYINIFILE& file, int n, std::string_view section = "ROOM");
    // Keeps the photometric file in the IES folder and reads its details.
    // False when the file is there but cannot be kept (the failure noted;
    // the file kept before stays as it was).
    [[nodiscard]] bool GETLUXOMADETAILS();

    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCMANUFACTURER;
    std::string _XCPRODUCTCODE;
    std::string _XCPRODUCTDESCR;
    std::string _XCLAMPDESCR;
    std::string _XCMOUNTINGTYPE;
    int _XIGEOMTYPE = 0;  // 0 rectangular, 1 round; -1 while the photometry is looked for
    double _XFDIMENSION1 = 0;
    double _XFDIMENSION2 = 0;
    double _XFDIMENSION3 = 0;
    double _XFLOAD = 0;
    double _XFLIGHTFACTOR = 0;
    std::string _XCIESFILE;
    std::vector<std::vector<std::string>> _XAPOLY;
    std::string _XCID;
    std::string _XCSCHEDULE;
};

}  // namespace tamo::lighting
