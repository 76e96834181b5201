#pragma once
// Helpers shared by the fire-detector cases: the demo project's drawing
// settings, a room outline and the detector symbol a user picks.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "objects/oxregiondata.h"
#include "tests/program/demodrawing.h"
#include "testsupport/testsupport.h"

namespace tamo::harness::fdcase {

inline std::string fdcRead(const std::string& path) { return tamo::testsupport::readAll(path); }

inline std::string fdcOutline(double w, double h) {
    objects::OXREGIONDATA r;
    const auto p = [](double a, double b) { return common::OXGPOINT3D(a, b, 0).ASSTRING(); };
    r.SETREGION(std::vector<std::string>{"0.00", p(0, 0), p(w, 0), p(w, h), p(0, h), p(0, 0)});
    return r._XCDATA;
}

// The symbol a user picks for the detectors: the picker a detector dialog's
// "PBSYM" opens offers the demo's groups of the fire-detection application,
// its ceiling detectors; `name` is the text in the edition's language.
constexpr const char* kFdcSymbol = "00205010001";
inline std::string fdcPickDetector(const std::string& name = "Rauchmelder") {
    return "dialog OXSLPICKDIALOG\n"
           "  set TVOBS 0020501\n"
           "  set LVSYMS \"" +
           name + "\"\n  press PBOK\n";
}

}  // namespace tamo::harness::fdcase
