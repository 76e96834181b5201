#pragma once
// The panel schedule writer of a format file: the format file (*.PSF for the
// panel schedules, *.BSF for the board schedule) names for every item of a
// schedule the cells that receive it; the workbook is a copy of the template
// that sits beside the format file under the same stem.
#include <array>
#include <string>
#include <vector>

namespace tamo::results::schedule {

class OXBS {
public:
    // INIT: keeps the paths and reads the format file.
    explicit OXBS(std::string formatFile);

    // Reads every section of the format file; [Settings] "Version" is
    // written back at once (1 when absent). Always true.
    bool GETCFG(const std::string& formatFile);

    // The size part of a breaker text (the characters an integer may hold:
    // digits, the minus sign, the thousands separator) and the rest.
    static std::string GETBREAKERSIZE(const std::string& breaker);
    static std::string GETBREAKERTYPE(const std::string& breaker);
    // The placeholder of an empty slot value.
    static std::string KNONE() { return "-"; }
    // A panel description as a sheet name: the file-name cleaning with the
    // hyphen, so "UV-1" and "UV/2" become "UV_1" and "UV_2".
    static std::string sheetName(const std::string& description);

    // The cell lists in the order the format file is read.
    enum List {
        PHASE,
        DESCR,
        TYPE,
        POLES,
        BREAKER,
        BREAKER_SIZE,
        BREAKER_TYPE,
        AMPS,
        CABLE_TYPE,
        CIRCUIT_TYPE,
        COMMENT,
        COND_SIZE,
        PROTCOND_SIZE,
        LIST_COUNT
    };
    static const char* listSection(List list);
    // Cell n (1-based) of a list; empty when the list is shorter.
    std::string cell(List list, std::size_t n) const;

    // The header cells, in the order of the format file's keys.
    enum Header {
        PANELNAME,
        LOCATION,
        DEMANDFACTOR,
        ADDITIONAL_A,
        ADDITIONAL_B,
        ADDITIONAL_C,
        PROJECTNO,
        PROJECT,
        REVISION,
        DATE,
        HEADER_COUNT
    };

    std::string _XCTEMPLATE;
    std::string _XCOUTPUT;
    std::string _XCFORMATFILE;
    std::array<std::vector<std::string>, LIST_COUNT> _XACELLS;
    std::string _XCVOLTAGEUDA;
    std::string _XCVOLTAGECELL;
    std::string _XCCOSPHIUDA;
    double _XFVERSION = 1;
    std::array<std::string, HEADER_COUNT> _XAHEADER;
    std::vector<std::string> _XAUDANAMES;
    std::vector<std::string> _XAUDACELLS;
};

}  // namespace tamo::results::schedule
