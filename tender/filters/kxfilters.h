#pragma once
// The configured company-interface filters: the filter table of the profile
// folder, read into rows, and the launcher that hands a filter id to its
// routine. The routines belong to their own subsystems and are installed by
// id at program start; the dialog that lists the filters sits on top.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/mbox.h"

namespace tamo::tender::filters {

// One record of "KXFILTER.DBF".
struct KXFILTERROW {
    int FTYPE = 0;       // the dialog mode that lists the filter
    std::string FDESCR;  // list text, trailing blanks removed
    int FID = 0;         // the key of the routine
    std::string FEXT;    // extension of the filter's file, empty without file
};

// What the filter dialog hands to a routine.
struct FILTERCALL {
    app::WindowHandle dialog = 0;  // owner of the routine's windows
    int id = 0;
    int mode = 0;
    std::string file;  // trimmed; a routine may change it (the MORVEN import does)
    bool supplements = false;
    std::string supplementText;
    bool quantities = false;
    bool openOnly = false;
    bool measuredOnly = false;
    // Shows a text in the dialog's error line (nothing when unset).
    std::function<void(const std::string&)> errorLine;
};
// A routine answers 0 done, 1 done or given up, 2 done with a log beside the
// file, -1 to keep the dialog open with its inputs.
using FilterRoutine = std::function<std::int16_t(FILTERCALL&)>;

// "Fehler beim Anlegen der Datei:" and the file of an export that could not
// be written, with the reason where the system gave one (a full disk, an
// I/O error). The file under its name is the one before, never a cut one.
void EXPORTNOTCREATED(app::WindowHandle owner, const std::string& file);

// After the tables of the revision could not be opened: a table the opening
// brought up to date or indexed that could not be written is said with its
// file and why (an opening that failed otherwise said so itself).
void TABLESNOTOPENED(app::WindowHandle owner);

// The filter ids the launcher knows, in the order it compares them.
const std::vector<int>& launcherFilterIds();
// Installs the routine of a filter id (an empty one removes it).
void installFilterRoutine(int id, FilterRoutine routine);
bool filterRoutineInstalled(int id);

class KXFILTERS {
public:
    // Reads the filter table of the profile folder, with the retry prompts of
    // a missing table; _XSIRC -1 when it stays unreadable.
    KXFILTERS();

    // The rows of one filter type in table order.
    std::vector<KXFILTERROW> rowsOf(int filterType) const;
    static bool ISEXPORTFILTER(int filterType);
    // Only the MORVEN import reads positions as supplements.
    static bool MODENT(int filterId);
    // Runs the routine of the id: an id the launcher does not know does
    // nothing and answers 0; a known id without an installed routine shows the
    // not-available notice and answers 1, so the dialog closes and nothing
    // claims success. After 2 the log beside the file is shown.
    static std::int16_t LAUNCHFILTER(FILTERCALL& call);

    std::int16_t _XSIRC = 0;
    std::vector<KXFILTERROW> filters;
};

// The RUDURAZ import place-holder: says it is not available and answers 0.
std::int16_t IMPORTRUDURAZ(FILTERCALL& call);

}  // namespace tamo::tender::filters
