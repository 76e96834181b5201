#pragma once
// The folders the exchange file dialogs start in: each dialog keeps the folder
// the user chose last under a key of its own in a settings file.
//
// A getter answers the stored folder as written (an empty value stays empty);
// a missing key, or no settings object, gives the per-user folder. At most
// 254 characters are read, the rest of a longer value is cut. A setter
// answers whether the folder was written.
//
// The package and CSV pairs keep their folder in the main settings file
// ("tamoCAD path"). The clash-report pair ("MVLT path"/"NAVIS") reads and
// writes the user settings file alike, so the clash command finds the folder
// it kept again.
#include <string>

namespace tamo::exchange {

std::string KXEXPORTGETLASTPATH();
[[nodiscard]] bool KXEXPORTSETLASTPATH(const std::string& folder);

std::string OXCSVGETLASTPATH();
[[nodiscard]] bool OXCSVSETLASTPATH(const std::string& folder);

std::string OXNAVISGETLASTPATH();
[[nodiscard]] bool OXNAVISSETLASTPATH(const std::string& folder);

// The import root folder of the network-calculation converter ("tamoCAD
// path"/"TPI2CV" of the main settings file); nothing offers to choose it.
std::string TPI2CVGETROOT();

}  // namespace tamo::exchange
