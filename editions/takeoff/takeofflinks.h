#pragma once
// What the quantity take-off needs from the customer drawing-number register
// and from the customer edition's settings. The built-ins: a register
// without data (drawing records built with it carry no register numbers) and
// the settings read from the project's "OXZUV.INI". The subsystems that own
// them replace them through setTakeoffLinks.
#include <memory>
#include <string>

#include "drawings/zv.h"

namespace tamo::editions {

// The customer drawing-number register of a project.
class ZL : public drawings::ZV {
public:
    // The display form of an internal drawing number: "1 HDL " + its first
    // character + " " + its second character + " " + the rest.
    virtual std::string BUILDHDL(const std::string& number) const;
    // Closes the register's tables.
    virtual void DESTROY() {}
};

// The customer edition's settings of a project folder.
class ZUVSETTINGS {
public:
    // Reads "OXZUV.INI" of the folder, [IGL] "Path"; the IGL file is kept
    // only when it exists.
    explicit ZUVSETTINGS(const std::string& folder);
    virtual ~ZUVSETTINGS() = default;
    // The IGL table: the IGL file without its extension + "CAD.TMP"; empty
    // without an IGL file.
    virtual std::string CIGLFILEDBF() const;

    std::string _XCIGLFILE;
};

class TakeoffLinks {
public:
    virtual ~TakeoffLinks() = default;
    virtual std::unique_ptr<ZL> makeZl(const std::string& /*projectFolder*/) { return std::make_unique<ZL>(); }
    virtual std::unique_ptr<ZUVSETTINGS> makeZuvSettings(const std::string& folder) {
        return std::make_unique<ZUVSETTINGS>(folder);
    }
};

// The installed links; nullptr restores the built-in.
TakeoffLinks& takeoffLinks();
void setTakeoffLinks(TakeoffLinks* links);

}  // namespace tamo::editions
