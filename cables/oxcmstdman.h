#pragma once
// Cable standards table: for a conductor size and single- or three-phase cables,
// the longest line for a load and the largest load the size carries.
// Read once from the master-data "OXSTDMAN.INI"; never written.
#include <string>
#include <vector>

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::cables {

class OXCMCABLE;

class OXCMSTDMANSTD {
public:
    // Reads entry n of the section; always true (missing keys read as 0).
    bool READFROMFILE(app::OYINIFILE& file, const std::string& section, int n, bool threePhase);
    double GETMAXLENGTH(double load) const;
    double FMAXLOAD() const;

    int _XIID = 0;
    bool _XL3P = false;
    double _XFCONDUCTORSIZE = 0;
    std::vector<double> _XALOAD;
    std::vector<double> _XALENGTH;
};

class OXCMSTDMAN {
public:
    // Reads "OXSTDMAN.INI" of the master-data folder (an empty folder: the INI directory).
    OXCMSTDMAN();
    // Reads the given file; a missing file gives no entries.
    explicit OXCMSTDMAN(const std::string& path);

    bool SETCABLE(const OXCMCABLE& cable);
    bool SEEKSTD();
    double GETMAXLENGTH(double load) const;
    double GETMAXLOAD() const;

    bool _XL3P = false;
    double _XFCONDUCTORSIZE = 0;
    std::vector<OXCMSTDMANSTD> _XASTDS;
    OXCMSTDMANSTD _XOCURRENTSTD;

private:
    void INIT(const std::string& path);
};

}  // namespace tamo::cables
