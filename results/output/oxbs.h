#pragma once
// The panel schedule writer of a format file: the format file (*.PSF for the
// panel schedules, *.BSF for the board schedule) names for every item of a
// schedule the cells that receive it; the workbook is a copy of the template
// that sits beside the format file under the same stem.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/value.h"

namespace tamo::classification {
class OYOB;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::results::schedule {

// The workbook holds at most this many panel sheets.
inline constexpr std::size_t kMaxPanelSheets = 254;

class OXBS {
public:
    // INIT: keeps the paths and reads the format file.
    explicit OXBS(std::string formatFile);

    // Reads every section of the format file; [Settings] "Version" is
    // written back at once (1 when absent). Always true.
    bool GETCFG(const std::string& formatFile);

    // One sheet per panel, a copy of the template's sheet named after the
    // panel. FALSE when the project data or the workbook cannot be opened or
    // the workbook cannot be written.
    bool GENPSF(const std::shared_ptr<classification::OYOBS>& tree,
                const std::vector<std::shared_ptr<classification::OYOB>>& panels, const std::string& revision,
                const Date& date);
    // The board schedule: the circuits of the first board of the summed
    // device list "GLS.DBF", one row per phase. FALSE when the workbook or
    // the table cannot be opened or the workbook cannot be written.
    bool GEN();

    // The current of a slot: the load on its own voltage, for a "3 pole, 1
    // circuit" breaker the circuit's three-phase current.
    static double slotCurrent(double load, int breakerType, double u3, double u1, double cosPhi);
    // The voltages of a panel's voltage attribute; without one the project's
    // three-phase supply (400 V unless the project names another); 400/230
    // for a number whose phase voltage is below 1.
    static std::pair<int, int> voltages(double attribute);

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

// The writer behind the result manager's "Panel Schedules ...": the panel
// selection hands over the tree as "OOBS" (a classification::OYOBSREF) and
// the chosen panels as "_XAPANELS", an array of their OZ (_XCOZ) in list
// order. Panels the tree does not hold are left out.
bool writePanelSchedules(const std::string& formatFile, const Value& structure, const Value& panels,
                         const std::string& revision, const Value& date);
// Puts writePanelSchedules in the place of the built-in of the door.
void installPanelScheduleWriter();

}  // namespace tamo::results::schedule
