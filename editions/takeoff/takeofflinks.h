#pragma once
// What the quantity take-off needs from the customer drawing-number register
// and from the customer edition's settings. The built-ins: a register
// without tables (drawing records built with it carry no register numbers)
// and the settings read from the project's "OXZUV.INI". The program installs
// the customer register at start-up (installTakeoffRegister).
#include <memory>
#include <string>

#include "drawings/zv.h"

namespace tamo::editions {

// The customer edition's settings of a project folder.
class TakeOffSettings {
public:
    // Reads "OXZUV.INI" of the folder, [IGL] "Path"; the IGL file is kept
    // only when it exists.
    explicit TakeOffSettings(const std::string& folder);
    virtual ~TakeOffSettings() = default;
    // The IGL table: the IGL file without its extension + "CAD.TMP"; empty
    // without an IGL file.
    virtual std::string CIGLFILEDBF() const;

    std::string _XCIGLFILE;

protected:
    // For the full settings class, which reads the file itself.
    TakeOffSettings() = default;
};

class TakeoffLinks {
public:
    virtual ~TakeoffLinks() = default;
    // The customer drawing-number register the take-off reads.
    virtual std::unique_ptr<drawings::ZV> makeZl(const std::string& /*projectFolder*/) {
        return std::make_unique<drawings::ZV>();
    }
    virtual std::unique_ptr<TakeOffSettings> makeZuvSettings(const std::string& folder) {
        return std::make_unique<TakeOffSettings>(folder);
    }
};

// The installed links; nullptr restores the built-in.
TakeoffLinks& takeoffLinks();
void setTakeoffLinks(TakeoffLinks* links);
// Installs the links whose register is the customer register "ZL.DBF" of
// the master-data directory.
void installTakeoffRegister();

}  // namespace tamo::editions
