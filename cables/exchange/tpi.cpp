// Reading and writing the power-calculation interchange file.
#include "cables/exchange/tpi.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::cables {

namespace {

// Clamps before narrowing, so a number from the file that is too large ends at the limit instead
// of wrapping: 40000 is stored as 32767.
std::int16_t tpiShort(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// The default name is joined to the current project directory when the path is empty; a path that
// is given is used as it stands.
std::string tpiInProject(const std::string& file, const char* name) {
    return file.empty() ? fs::join(app::currentProjectDirectory(), name).string() : file;
}

// The value forms of the file on top of the batched key writer.
struct TpiKeyWriter {
    // Held by reference, so the batched writer has to outlive this wrapper.
    TPIKEYWRITER& keys;
    void text(const std::string& section, const std::string& key, const std::string& value) {
        keys.put(section, key, value);
    }
    void number(const std::string& section, const std::string& key, double value) {
        text(section, key, app::OYINIFILE::numberText(value));
    }
    void flag(const std::string& section, const std::string& key, bool value) { text(section, key, value ? "1" : "0"); }
};

}  // namespace

// Nothing reaches the file here, so a write error first shows at the next flush.
void TPIKEYWRITER::put(const std::string& section, const std::string& key, const std::string& value) {
    pending_.push_back({section, key, value});
}

// The result covers the writer's whole life, not just this batch: ok_ is never set back to true,
// so one failed batch makes each later flush return false as well.
bool TPIKEYWRITER::flush() {
    // Without queued keys the file is not touched. The destructor's flush therefore does nothing
    // after an explicit one.
    if (pending_.empty()) return ok_;
    std::vector<profile::Entry> entries;
    entries.reserve(pending_.size());
    for (auto& [section, key, value] : pending_) entries.push_back({section, key, value});
    // The queue is emptied before the write, so a failed batch is dropped and not tried again with
    // the next one.
    pending_.clear();
    if (!profile::writeStrings(path_, entries)) ok_ = false;
    return ok_;
}

// The answer depends on what is there afterwards, not on what remove returns, so a file that never
// existed counts as removed. The error_code forms report file system errors without throwing.
bool removeTpiFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !std::filesystem::exists(path, ec);
}

// The name is part of the key and is not read from the file: for "M1" the location comes from
// "Object_M1_Location" in the circuit's section, and the handle becomes "M1".
void TPIOBJECT::READFROMTPIFILE(app::OYINIFILE& ini, const std::string& section, const std::string& name) {
    const std::string key = "Object_" + name;
    _XCHANDLE = name;
    _XCLOCATION = ini.GETSTRINGVALUE(section, key + "_Location");
    _XFLOAD = ini.GETFLOATVALUE(section, key + "_Load");
    _XSITYPE = tpiShort(ini.GETINTVALUE(section, key + "_Type"));
    _XLDISTRIBUTION = ini.GETBOOLVALUE(section, key + "_Distribution");
    _XCUVNAME = ini.GETSTRINGVALUE(section, key + "_UVName");
    _XLROUTINGOBJECT = ini.GETBOOLVALUE(section, key + "_RoutingObject");
}

// k counts from 1, so the first cable's number stands under "Cable_1_No".
void TPICABLE::READFROMTPIFILE(app::OYINIFILE& ini, const std::string& section, int k) {
    const std::string key = "Cable_" + std::to_string(k);
    _XCNO = ini.GETSTRINGVALUE(section, key + "_No");
    _XCDESCR = ini.GETSTRINGVALUE(section, key + "_Descr");
    _XCTYPE = ini.GETSTRINGVALUE(section, key + "_Type");
    _XCDIMENSION = ini.GETSTRINGVALUE(section, key + "_Dimension");
    _XSIPARALLEL = tpiShort(ini.GETINTVALUE(section, key + "_Parallel"));
    _XFLENGTH = ini.GETFLOATVALUE(section, key + "_Length");
    _XCFROM = ini.GETSTRINGVALUE(section, key + "_From");
    _XCTO = ini.GETSTRINGVALUE(section, key + "_To");
    // An end without a name keeps a null object, so code that follows _XOFROM or _XOTO has to test
    // it first. Two cables naming the same object read the same keys into separate copies, and a
    // change to one copy does not reach the other.
    if (!_XCFROM.empty()) {
        _XOFROM = std::make_shared<TPIOBJECT>();
        _XOFROM->READFROMTPIFILE(ini, section, _XCFROM);
    }
    if (!_XCTO.empty()) {
        _XOTO = std::make_shared<TPIOBJECT>();
        _XOTO->READFROMTPIFILE(ini, section, _XCTO);
    }
}

std::string TPICABLE::GETDIMENSION() const {
    // A count of 3 with the dimension "4x10" gives "3x4x10"; counts of 0 and 1 give "4x10".
    return _XSIPARALLEL > 1 ? std::to_string(_XSIPARALLEL) + "x" + _XCDIMENSION : _XCDIMENSION;
}

// Appends without clearing, so a second read into the same list adds to it. Each number up to the
// count gives an entry, and a count of zero or less gives none.
void TPICABLES::READFROMTPIFILE(app::OYINIFILE& ini, const std::string& section, int count) {
    for (int k = 1; k <= count; ++k) {
        auto cable = std::make_shared<TPICABLE>();
        cable->READFROMTPIFILE(ini, section, k);
        _ACABLES.push_back(std::move(cable));
    }
}

TPICABLEPTR TPICABLES::GETCABLEBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return _ACABLES[static_cast<std::size_t>(n - 1)];
}

TPICABLEPTR TPICABLES::GETCABLEBYNO(const std::string& number) const {
    for (const auto& c : _ACABLES)
        if (c->_XCNO == number) return c;
    return nullptr;
}

// The US edition names three of the keys differently: ID, CableType and CableSize stand for OZ,
// Type and Dimension. The section name and the other keys are the same in both.
void TPICIRCUIT::READFROMTPIFILE(app::OYINIFILE& ini, int n) {
    const std::string section = "Circuit_" + std::to_string(n);
    const bool us = app::isUsEdition();
    _XCOZ = ini.GETSTRINGVALUE(section, us ? "ID" : "OZ");
    _XCDESCR = ini.GETSTRINGVALUE(section, "Descr");
    _XSINO = tpiShort(ini.GETINTVALUE(section, "No"));
    _XCDISTRIBUTIONOZ = ini.GETSTRINGVALUE(section, "Distribution_OZ");
    _XCDISTRIBUTIONDESCR = ini.GETSTRINGVALUE(section, "Distribution_Descr");
    _XCSS1OZ = ini.GETSTRINGVALUE(section, "SS1_OZ");
    _XCSS1DESCR = ini.GETSTRINGVALUE(section, "SS1_Descr");
    _XCSS2OZ = ini.GETSTRINGVALUE(section, "SS2_OZ");
    _XCSS2DESCR = ini.GETSTRINGVALUE(section, "SS2_Descr");
    _XISSLEVEL = ini.GETINTVALUE(section, "SS_LEVEL");
    _XSICABLES = tpiShort(ini.GETINTVALUE(section, "Cables"));
    _XFLENGTH = ini.GETFLOATVALUE(section, "Length");
    _XFLOAD = ini.GETFLOATVALUE(section, "Load");
    _XCTYPE = ini.GETSTRINGVALUE(section, us ? "CableType" : "Type");
    _XCDIMENSION = ini.GETSTRINGVALUE(section, us ? "CableSize" : "Dimension");
    _XSIPARALLEL = tpiShort(ini.GETINTVALUE(section, "Parallel"));
    // Has to follow the reading of "Cables", because that count decides how many cable blocks are
    // read.
    _XOCABLES->READFROMTPIFILE(ini, section, _XSICABLES);
}

std::string TPICIRCUIT::GETDIMENSION() const {
    return _XSIPARALLEL > 1 ? std::to_string(_XSIPARALLEL) + "x" + _XCDIMENSION : _XCDIMENSION;
}

// Changes the cables alone: the circuit's own type and dimension and the parallel counts stay. The
// result is true even for a circuit without cables.
bool TPICIRCUIT::SETCABLE(const std::string& type, const std::string& dimension) {
    for (const auto& c : _XOCABLES->_ACABLES) {
        c->_XCTYPE = type;
        c->_XCDIMENSION = dimension;
    }
    return true;
}

void TPICIRCUITS::READFROMTPIFILE(app::OYINIFILE& ini) {
    // The number of circuits has a different section and key in the US edition. The circuit
    // sections are then read by number from 1 up to it.
    const int count = app::isUsEdition() ? ini.GETINTVALUE("DISTRIBUTION", "Circuits")
                                         : ini.GETINTVALUE("Circuits", "HowMany");
    for (int g = 1; g <= count; ++g) {
        auto circuit = std::make_shared<TPICIRCUIT>();
        circuit->READFROMTPIFILE(ini, g);
        (void)ADDCIRCUIT(std::move(circuit));  // appending always succeeds
    }
}

TPICIRCUITPTR TPICIRCUITS::GETCIRCUITBYINDEX(int n) const {
    if (n < 1 || n > IHOWMANY()) return nullptr;
    return _ACIRCUITS[static_cast<std::size_t>(n - 1)];
}

// Duplicates of an OZ are accepted, and GETCIRCUITBYOZ then finds the one added first. The pointer
// must not be null, since the lookup dereferences each entry.
bool TPICIRCUITS::ADDCIRCUIT(TPICIRCUITPTR circuit) {
    _ACIRCUITS.push_back(std::move(circuit));
    return true;
}

TPICIRCUITPTR TPICIRCUITS::GETCIRCUITBYOZ(const std::string& oz) const {
    const std::string wanted = common::trimSpaces(oz);
    for (const auto& c : _ACIRCUITS)
        if (c->_XCOZ == wanted) return c;
    return nullptr;
}

// Starts a new list instead of clearing the old one, so a holder of the old list keeps its
// circuits.
void TPI::INIT() { _XOCIRCUITS = std::make_shared<TPICIRCUITS>(); }

TPI& TPI::READFROMTPIFILE(const std::string& file) {
    app::OYINIFILE ini(tpiInProject(file, kTpiRequestFile));
    // Adds to the circuits already in the model; call INIT first to read a second file into the
    // same object.
    _XOCIRCUITS->READFROMTPIFILE(ini);
    return *this;
}

bool TPI::WRITETPIFILE(const std::string& file) {
    const std::string path = tpiInProject(file, kTpiAnswerFile);
    // The old file goes first because the batches add keys to what is already there. Otherwise
    // sections of an earlier, longer export would remain, such as Circuit_12 behind a new export
    // of 10 circuits.
    if (!removeTpiFile(path)) return false;
    TPIKEYWRITER keys(path);
    TpiKeyWriter w{keys};
    w.text("General", "Version", "2.0");
    w.number("Circuits", "HowMany", _XOCIRCUITS->IHOWMANY());
    int i = 0;
    for (const auto& c : _XOCIRCUITS->_ACIRCUITS) {
        // The section number is the position in the list, starting at 1. The circuit's own number
        // goes out separately under "No" and has no effect on the section name.
        const std::string s = "Circuit_" + std::to_string(++i);
        w.text(s, "OZ", c->_XCOZ);
        w.text(s, "Type", c->_XCTYPE);
        w.text(s, "Dimension", c->_XCDIMENSION);
        w.number(s, "Parallel", c->_XSIPARALLEL);
        w.text(s, "Descr", c->_XCDESCR);
        w.number(s, "No", c->_XSINO);
        w.text(s, "Distribution_OZ", c->_XCDISTRIBUTIONOZ);
        w.text(s, "Distribution_Descr", c->_XCDISTRIBUTIONDESCR);
        w.text(s, "SS1_OZ", c->_XCSS1OZ);
        w.text(s, "SS1_Descr", c->_XCSS1DESCR);
        w.text(s, "SS2_OZ", c->_XCSS2OZ);
        w.text(s, "SS2_Descr", c->_XCSS2DESCR);
        w.number(s, "SS_LEVEL", static_cast<double>(c->_XISSLEVEL));
        // Taken from the stored field, not from the size of the cable list. Code that adds cables
        // has to keep _XSICABLES in step, because reading stops at this count.
        w.number(s, "Cables", c->_XSICABLES);
        w.number(s, "Length", c->_XFLENGTH);
        w.number(s, "Load", c->_XFLOAD);
        // Each object once per circuit, in the order of first appearance.
        std::vector<TPIOBJECT*> objects;
        std::unordered_set<std::string> names;
        const auto collect = [&](const TPIOBJECTPTR& o) {
            // insert reports true for a new handle only, so of several copies with one handle the
            // first is written. The raw pointers stay valid because the cables own the objects
            // during the loop.
            if (o && names.insert(o->_XCHANDLE).second) objects.push_back(o.get());
        };
        int k = 0;
        for (const auto& cable : c->_XOCABLES->_ACABLES) {
            const std::string key = "Cable_" + std::to_string(++k);
            w.text(s, key + "_No", cable->_XCNO);
            w.text(s, key + "_Descr", cable->_XCDESCR);
            w.text(s, key + "_Type", cable->_XCTYPE);
            w.text(s, key + "_Dimension", cable->_XCDIMENSION);
            w.number(s, key + "_Parallel", cable->_XSIPARALLEL);
            w.number(s, key + "_Length", cable->_XFLENGTH);
            w.text(s, key + "_From", cable->_XCFROM);
            w.text(s, key + "_To", cable->_XCTO);
            collect(cable->_XOFROM);
            collect(cable->_XOTO);
        }
        for (const auto* o : objects) {
            const std::string key = "Object_" + o->_XCHANDLE;
            w.text(s, key + "_Location", o->_XCLOCATION);
            w.number(s, key + "_Load", o->_XFLOAD);
            w.number(s, key + "_Type", o->_XSITYPE);
            w.flag(s, key + "_Distribution", o->_XLDISTRIBUTION);
            w.text(s, key + "_UVName", o->_XCUVNAME);
            w.flag(s, key + "_RoutingObject", o->_XLROUTINGOBJECT);
        }
        // With 25 circuits, batches go out after the 10th and the 20th, and the last five follow
        // with the flush at the end.
        if (i % kTpiFlushCircuits == 0) (void)keys.flush();  // a failed batch is answered below
    }
    return keys.flush();
}

}  // namespace tamo::cables
