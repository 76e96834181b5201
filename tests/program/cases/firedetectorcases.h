#pragma once
// Helpers shared by the fire-detector cases: the demo project's drawing
// settings, a room outline and defaults written into the project's file.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "objects/oxregiondata.h"
#include "platform/profile/profile.h"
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

// A text default in the project's defaults, after what the file holds.
inline bool fdcDefault(const std::string& projectDir, const std::string& key, const std::string& value) {
    const std::string file = projectDir + "/OXDEFAULTS.INI";
    const int n = profile::getInt(file, "General", "HowMany", 0) + 1;
    const std::string k = std::to_string(n);
    return profile::writeString(file, "Defaults", "DEFKEY" + k, key) &&
           profile::writeString(file, "Defaults", "DEFTYPE" + k, "STRING") &&
           profile::writeString(file, "Defaults", "DEFVAL" + k, value) &&
           profile::writeString(file, "General", "HowMany", std::to_string(n));
}

// "VDSB_SYM": the demo's detector symbol.
inline bool fdcDefaultSymbol(const std::string& projectDir) {
    return fdcDefault(projectDir, "VDSB_SYM", "00201010001");
}

}  // namespace tamo::harness::fdcase
