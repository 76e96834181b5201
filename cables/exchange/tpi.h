#pragma once
// The power-calculation interchange file (TAMOCAD.TPI / TAMOPOWER.TPI, in the
// US editions the sizing program's EDSA.PXI) as a small object model:
// circuits, their cables and the objects at the cable ends.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::app {
class OYINIFILE;
}

namespace tamo::cables {

class TPICIRCUIT;

// One object block ("Object_" + name + ...) of a circuit section.
class TPIOBJECT {
public:
    void READFROMTPIFILE(app::OYINIFILE& ini, const std::string& section, const std::string& name);

    std::string _XCHANDLE;
    std::string _XCLOCATION;
    double _XFLOAD = 0.0;
    std::int16_t _XSITYPE = 0;
    bool _XLDISTRIBUTION = false;
    std::string _XCUVNAME;
    bool _XLROUTINGOBJECT = false;
    std::int16_t _XSIRC = 0;
};
using TPIOBJECTPTR = std::shared_ptr<TPIOBJECT>;

// One cable ("Cable_" + k + ...) of a circuit section. Each end has an object
// of its own, also when two cables name the same one.
class TPICABLE {
public:
    void READFROMTPIFILE(app::OYINIFILE& ini, const std::string& section, int k);
    // The parallel count, "x" and the dimension when more than one cable runs
    // in parallel; else the dimension.
    std::string GETDIMENSION() const;

    std::string _XCNO;
    std::string _XCDESCR;
    std::string _XCTYPE;
    std::string _XCDIMENSION;
    std::int16_t _XSIPARALLEL = 0;
    double _XFLENGTH = 0.0;
    std::string _XCFROM;
    std::string _XCTO;
    TPIOBJECTPTR _XOFROM;
    TPIOBJECTPTR _XOTO;
    // Set by the take-over: the circuit the cable was matched under (not
    // owned) and whether the user marked it for taking over.
    TPICIRCUIT* _XOCIRCUIT = nullptr;
    bool _XUCARGO = false;
    std::int16_t _XSIRC = 0;
};
using TPICABLEPTR = std::shared_ptr<TPICABLE>;

class TPICABLES {
public:
    void READFROMTPIFILE(app::OYINIFILE& ini, const std::string& section, int count);
    int IHOWMANY() const { return static_cast<int>(_ACABLES.size()); }
    // Null outside 1..IHOWMANY.
    TPICABLEPTR GETCABLEBYINDEX(int n) const;
    // The first cable whose number is exactly this text (no trimming).
    TPICABLEPTR GETCABLEBYNO(const std::string& number) const;

    std::vector<TPICABLEPTR> _ACABLES;
    std::int16_t _XSIRC = 0;
};

// One "Circuit_" section.
class TPICIRCUIT {
public:
    TPICIRCUIT() : _XOCABLES(std::make_shared<TPICABLES>()) {}
    void READFROMTPIFILE(app::OYINIFILE& ini, int n);
    std::string GETDIMENSION() const;
    // Gives every cable of the circuit this type and dimension.
    bool SETCABLE(const std::string& type, const std::string& dimension);

    std::string _XCOZ;
    std::string _XCDESCR;
    std::int16_t _XSINO = 0;
    std::string _XCDISTRIBUTIONOZ;
    std::string _XCDISTRIBUTIONDESCR;
    std::string _XCSS1OZ;
    std::string _XCSS1DESCR;
    std::string _XCSS2OZ;
    std::string _XCSS2DESCR;
    long _XISSLEVEL = 0;
    std::int16_t _XSICABLES = 0;
    double _XFLENGTH = 0.0;
    double _XFLOAD = 0.0;
    std::shared_ptr<TPICABLES> _XOCABLES;
    std::string _XCTYPE;
    std::string _XCDIMENSION;
    std::int16_t _XSIPARALLEL = 0;
    std::int16_t _XSIRC = 0;
};
using TPICIRCUITPTR = std::shared_ptr<TPICIRCUIT>;

class TPICIRCUITS {
public:
    void READFROMTPIFILE(app::OYINIFILE& ini);
    int IHOWMANY() const { return static_cast<int>(_ACIRCUITS.size()); }
    TPICIRCUITPTR GETCIRCUITBYINDEX(int n) const;
    bool ADDCIRCUIT(TPICIRCUITPTR circuit);
    // The first circuit whose OZ equals the given one without its leading
    // and trailing blanks.
    TPICIRCUITPTR GETCIRCUITBYOZ(const std::string& oz) const;

    std::vector<TPICIRCUITPTR> _ACIRCUITS;
    std::int16_t _XSIRC = 0;
};

// The file as a whole.
class TPI {
public:
    TPI() { INIT(); }
    void INIT();
    // Reads the whole file; an empty path reads TAMOCAD.TPI of the current
    // project. A missing file gives no circuits.
    TPI& READFROMTPIFILE(const std::string& file = {});
    // Writes the model in the answer layout; an empty path writes
    // TAMOPOWER.TPI of the current project. FALSE when the old file could
    // not be removed or a key was not written.
    [[nodiscard]] bool WRITETPIFILE(const std::string& file = {});

    std::shared_ptr<TPICIRCUITS> _XOCIRCUITS;
    std::int16_t _XSIRC = 0;
};

// File names of the exchange.
inline constexpr const char* kTpiRequestFile = "TAMOCAD.TPI";
inline constexpr const char* kTpiAnswerFile = "TAMOPOWER.TPI";
inline constexpr const char* kTpiUsAnswerFile = "EDSA.PXI";

// Removes an earlier exchange file; FALSE when something stays in its place.
[[nodiscard]] bool removeTpiFile(const std::string& path);

// Writes the keys of an exchange file through the settings-file layer in
// batches: the keys collected go to the file with one replacement of it at
// each flush. The writers flush after every kTpiFlushCircuits circuits and
// before they end, also on failure, so a failed export leaves every key
// written up to the failure. Writing every key alone rewrites the whole file
// per key, which for a few hundred circuits takes minutes.
inline constexpr int kTpiFlushCircuits = 10;
class TPIKEYWRITER {
public:
    explicit TPIKEYWRITER(std::string path) : path_(std::move(path)) {}
    ~TPIKEYWRITER() { (void)flush(); }
    TPIKEYWRITER(const TPIKEYWRITER&) = delete;
    TPIKEYWRITER& operator=(const TPIKEYWRITER&) = delete;
    void put(const std::string& section, const std::string& key, const std::string& value);
    // FALSE once a batch could not be written.
    [[nodiscard]] bool flush();
    bool ok() const { return ok_; }

private:
    std::string path_;
    std::vector<std::array<std::string, 3>> pending_;
    bool ok_ = true;
};

}  // namespace tamo::cables
