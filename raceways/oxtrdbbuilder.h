#pragma once
// The single-fitting builder: completes one router fitting at a time
// (drawing, placement, slope, tags, 2D data, info lines) from the raceway
// device database through the program-wide fitting generator. Fittings go
// through a one-node route graph and the generator's single-fitting run;
// straights are searched directly and get a vertical step where the slope
// changes.
#include <memory>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/rwfitting.h"

namespace tamo::raceways {

class OXTRDBBUILDER {
public:
    // {horizontal direction, vertical angle[, width]} of one connector.
    using Descriptor = std::vector<double>;

    explicit OXTRDBBUILDER(OXTRDBGEN& engine) : _XOENGINE(&engine) {}
    OXTRDBBUILDER& INIT(OXTRDBGEN& engine) {
        _XOENGINE = &engine;
        return *this;
    }

    OXTRDBGEN* _XOENGINE;
    RWFITTING* _XOFITTING = nullptr;
    std::vector<Descriptor> _aFittingparameters;

    bool GETFITTINGDATA(RWFITTING& fitting);
    static bool ISSTRAIGHT(const RWFITTING& fitting);
    // FALSE also when the route graph file cannot be written (genInfoNotWritten,
    // the failure noted by the file layer).
    bool BUILDGENINFO();
    bool genInfoNotWritten() const { return genInfoNotWritten_; }
    bool BUILDGENINFOPARAMETERS(std::vector<Descriptor>& list);
    static double GETBENDANGLEFROMIDSTRING(const std::string& id);
    static double GETSLOPEANGLEFROMIDSTRING(const std::string& id);
    double GETREDUCERWIDTHFROMIDSTRING(const RWFITTING& fitting) const;
    static bool REVERSEDIRECTION(const RWFITTING& fitting);
    bool CALCULATESLOPEANGLE(RWFITTING& fitting, const OXTRDEVICE& device);
    bool SHIFTINSERTPOINT(const OXTRDEVICE& device, double verticalAngle);

    // ---- straights and vertical steps
    bool GETTRAYDATA(RWFITTING& fitting);
    bool GETHINGEDATA(RWFITTING& fitting);
    static double GETLENGTHHORIZONTAL(double dz, double length);
    static double GETSLOPEANGLE(double dz, double length);
    bool BUILDBUSWAYINFOLINES(const OXTRDEVICE& device, RWFITTING& fitting, const common::OXGPOINT3D& start,
                              common::OXGPOINT3D& end) const;

    // ---- traces
    bool LOG(bool output);
    bool CREATESCRIPT();

    // Where the files go.
    std::string genInfoFile() const;
    std::string logFile(bool output) const;
    std::string scriptFile() const;

private:
    RWFITTINGPTR builderAddedPart(const OXTRDEVICE& half, const RWFITTING& straight) const;

    bool genInfoNotWritten_ = false;
};

// The program's one builder, bound to GETRWENGINEOBJECT(): created on the
// first call, then the same one.
OXTRDBBUILDER& GETRWBUILDEROBJECT();

}  // namespace tamo::raceways
