#pragma once
// The project exchange package object: one per export or import of a
// package, with its work folder under the exchange folder, the master-data
// options and the collected error text.
#include <string>

namespace tamo::exchange {

class TPX {
public:
    // The project folder whose files are exported; by default the current project's.
    TPX();
    explicit TPX(std::string projectFolder);

    // The work folder the package is gathered in (exchange folder + "/TPX").
    const std::string& CIMPDIR() const { return workFolder_; }
    const std::string& projectFolder() const { return projectFolder_; }
    double formatVersion() const { return 1.0; }

    // The merge status of a fatal collision, shared with the merge tasks.
    static long KSTATUSCOLLISIONFATAL() { return 4; }
    // Nothing calls it: the information file is written by WRITEINFOFILE.
    static bool CREATETPXINFOFILE() { return true; }

    // Reads the four master-data options of section "SUBSYSTEMS" ("V", "EIB",
    // "CABLE", "ILIB"): a missing key or an empty value is on, "1" is on,
    // every other value is off. A missing file leaves all four on.
    bool GETOPTIONS(const std::string& iniFile);

    bool _XLV = false;
    bool _XLEIB = false;
    bool _XLCABLE = false;
    bool _XLILIB = false;

    // Every reported error appends one message and counts it.
    std::string _XCERRMSG;
    long _XIERRORS = 0;

private:
    std::string projectFolder_;
    std::string tempFolder_;
    std::string workFolder_;
};

// The option rule of the package's "SUBSYSTEMS" keys, for a value as read.
bool tpxOptionOn(const std::string& value);

}  // namespace tamo::exchange
