#pragma once
// Artificial lighting of one rectangular room by the efficiency method of the
// LiTG: the illuminance of a number of luminaires (actual calculation) or the
// number of luminaires for a required illuminance, for up to six lamp
// equipments of a luminaire type (target calculation), from six delivered
// tables of the master data.
#include <array>
#include <string>
#include <vector>

namespace tamo::lighting {

// Proposal row of the target calculation: equipment, flux, utilisation
// factor, light output ratio, number of luminaires (the list view columns
// LITG_BEST, LITG_LM, LITG_ETA_R, LITG_ETA_LB, LITG_ANZAHL).
using LITGROW = std::array<std::string, 5>;

struct LITGINPUT {
    double length = 0, width = 0, height = 0, suspension = 0;
    int reflectance = 1;      // 1 to 15
    int colour = 21;          // light colour number
    int luminaireType = 1;    // 1 to 15
    int target = 0;           // lux, target calculation
    int count = 0;            // luminaires, actual calculation
    int lamps = 0, watt = 0;  // equipment, actual calculation
};

// mode 1 actual: results gets the illuminance in whole lux; mode 2 target:
// one 64-character print line per proposal and rows the proposal rows
// (emptied first). FALSE after the error box or when a table cannot be read.
// masterDir empty: the master-data folder.
bool LITGCALC(const LITGINPUT& in, double& roomIndex, std::vector<std::string>& results, int mode,
              std::vector<LITGROW>* rows, const std::string& masterDir = {});
// The distinct short codes of "L_PTR.DBF" in record order and their equipments ("2 x  58").
bool LITGGETBESTUECK(std::vector<std::string>& codes, std::vector<std::vector<std::string>>& equipments,
                     const std::string& masterDir = {});
// The value list of a combo box by its name ("CB1" reflectances, "CB2" light
// colours, "CB3" luminaire types): shown text and value.
std::vector<std::pair<std::string, std::string>> LITGVALUELIST(const std::string& boxName);
// An entry of those lists as the edition shows it: its term, and the
// reflectances with their surfaces' terms.
std::string litgShownItem(const std::string& item);

}  // namespace tamo::lighting
