#include "results/output/oxbs.h"

#include <cctype>

#include "app/appvalues.h"
#include "app/inputcheck.h"
#include "app/oyinifile.h"
#include "common/numtext.h"

namespace tamo::results::schedule {

namespace {

const char* const kListSections[OXBS::LIST_COUNT] = {
    "PHASE",        "DESCR",      "TYPE",    "POLES",    "BREAKER",   "BREAKER_SIZE", "BREAKER_TYPE",
    "AMPS",         "CABLE_TYPE", "CIRCUIT_TYPE", "COMMENT", "COND_SIZE", "PROTCOND_SIZE"};

const char* const kHeaderKeys[OXBS::HEADER_COUNT] = {
    "PanelName", "Location", "DemandFactor_Percent", "ADDITIONAL_A", "ADDITIONAL_B",
    "ADDITIONAL_C", "PROJECTNO", "PROJECT", "REVISION", "DATE"};

// The format file's path up to the last dot of its name (the folder may hold
// dots of its own).
std::string stemOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

bool sizeCharacter(char c) {
    const char thousands = num::thousandsSeparator();
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || (thousands != 0 && c == thousands);
}

}  // namespace

OXBS::OXBS(std::string formatFile) : _XCFORMATFILE(std::move(formatFile)) {
    // The workbooks are written as .xlsx; the template sits beside the
    // format file under the same stem.
    _XCTEMPLATE = stemOf(_XCFORMATFILE) + ".xlsx";
    _XCOUTPUT = app::projectFile("Panel_Schedule.xlsx");
    (void)GETCFG(_XCFORMATFILE);
}

const char* OXBS::listSection(List list) { return kListSections[list]; }

std::string OXBS::cell(List list, std::size_t n) const {
    const auto& cells = _XACELLS[list];
    return n >= 1 && n <= cells.size() ? cells[n - 1] : std::string();
}

bool OXBS::GETCFG(const std::string& formatFile) {
    for (auto& cells : _XACELLS) cells.clear();
    _XAUDANAMES.clear();
    _XAUDACELLS.clear();
    app::OYINIFILE ini(formatFile);
    _XFVERSION = ini.GETFLOATVALUE("Settings", "Version", 1, true);
    for (int l = 0; l < LIST_COUNT; ++l) {
        const int howMany = ini.GETINTVALUE(kListSections[l], "HowMany", 0);
        for (int n = 1; n <= howMany; ++n)
            _XACELLS[l].push_back(ini.GETSTRINGVALUE(kListSections[l], "Cell" + std::to_string(n)));
    }
    const int udas = ini.GETINTVALUE("HEADER", "UDAs", 0);
    for (int k = 1; k <= udas; ++k) {
        const std::string n = std::to_string(k);
        _XAUDANAMES.push_back(ini.GETSTRINGVALUE("HEADER", "UDA" + n + "Name"));
        _XAUDACELLS.push_back(ini.GETSTRINGVALUE("HEADER", "UDA" + n + "Cell"));
    }
    for (int h = 0; h < HEADER_COUNT; ++h) _XAHEADER[h] = ini.GETSTRINGVALUE("HEADER", kHeaderKeys[h]);
    _XCVOLTAGEUDA = ini.GETSTRINGVALUE("HEADER", "VOLTAGE_UDA");
    _XCVOLTAGECELL = ini.GETSTRINGVALUE("HEADER", "VOLTAGE_CELL");
    _XCCOSPHIUDA = ini.GETSTRINGVALUE("HEADER", "COSPHI_UDA");
    return true;
}

std::string OXBS::GETBREAKERSIZE(const std::string& breaker) {
    std::string size;
    for (char c : breaker)
        if (sizeCharacter(c)) size += c;
    return size;
}

std::string OXBS::GETBREAKERTYPE(const std::string& breaker) {
    std::string type;
    for (char c : breaker)
        if (!sizeCharacter(c)) type += c;
    return type;
}

std::string OXBS::sheetName(const std::string& description) { return app::MAKEVALIDFILENAME(description, true); }

}  // namespace tamo::results::schedule
