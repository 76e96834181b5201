/*
 * Reads the configured filters from the profile folder's table and runs the routine that belongs
 * to a filter id. Subsystems put their routines into one shared map with installFilterRoutine, and
 * LAUNCHFILTER looks the id up there when a filter is started. An id must stand both in the fixed
 * id list and in the map for its routine to run, so installing a routine under an unlisted id has
 * no effect on the launcher.
 */
#include "tender/filters/kxfilters.h"

#include <algorithm>
#include <map>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "common/value.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/orxlog.h"

namespace tamo::tender::filters {

void EXPORTNOTCREATED(app::WindowHandle owner, const std::string& file) {
    (void)app::MBOX(owner, app::withFailureReason(app::_T("Fehler beim Anlegen der Datei:", "MBOX") + "\r\n" + file),
                    app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR, true);
}

void TABLESNOTOPENED(app::WindowHandle owner) {
    // Without a recorded write failure nothing is shown here.
    if (const auto failure = fs::lastWriteFailure()) (void)app::NOTSAVED(owner, failure->file);
}

namespace {

std::map<int, FilterRoutine>& kxfRoutines() {
    // The map is built on first use, so routines can be installed at any point of program start.
    // Installing another routine for 107 replaces the place-holder.
    static std::map<int, FilterRoutine> routines{{107, IMPORTRUDURAZ}};
    return routines;
}

}  // namespace

const std::vector<int>& launcherFilterIds() {
    static const std::vector<int> ids{107, 106, 9,  16, 17, 105, 18, 14, 15, 13,  1,   2,  3,
                                      4,   10,  11, 12, 5,  20,  21, 7,  8,  100, 901, 902};
    return ids;
}

void installFilterRoutine(int id, FilterRoutine routine) {
    if (routine)
        kxfRoutines()[id] = std::move(routine);
    else
        kxfRoutines().erase(id);
}

bool filterRoutineInstalled(int id) { return kxfRoutines().count(id) != 0; }

KXFILTERS::KXFILTERS() {
    const auto* setup = app::appObject();
    // Without an application object the table is looked for in the current folder.
    const std::string table = fs::join(setup ? setup->CPROF() : std::string("."), "KXFILTER.DBF").string();
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(table, "", true, db)) {
        _XSIRC = -1;
        return;
    }
    for (db->goTop(); !db->eof(); db->skip(1)) {
        KXFILTERROW row;
        row.FTYPE = static_cast<int>(db->getNumber("FTYPE"));
        // Leading blanks of the list text are kept, while the extension loses the blanks on both
        // sides.
        row.FDESCR = common::rtrimSpaces(db->getString("FDESCR"));
        row.FID = static_cast<int>(db->getNumber("FID"));
        row.FEXT = common::trimSpaces(db->getString("FEXT"));
        filters.push_back(std::move(row));
    }
}

std::vector<KXFILTERROW> KXFILTERS::rowsOf(int filterType) const {
    std::vector<KXFILTERROW> rows;
    for (const auto& f : filters) {
        if (f.FTYPE == filterType) rows.push_back(f);
    }
    return rows;
}

bool KXFILTERS::ISEXPORTFILTER(int filterType) {
    return filterType == 2 || filterType == 4 || filterType == 5 || filterType == 10;
}

bool KXFILTERS::MODENT(int filterId) { return filterId == 2; }

std::int16_t KXFILTERS::LAUNCHFILTER(FILTERCALL& call) {
    const auto& ids = launcherFilterIds();
    if (std::find(ids.begin(), ids.end(), call.id) == ids.end()) return 0;
    const auto it = kxfRoutines().find(call.id);
    if (it == kxfRoutines().end()) {
        (void)app::NOTIMPLEMENTED(call.dialog);
        return 1;
    }
    const std::int16_t result = it->second(call);
    // The log name is made from call.file after the routine has run, so it follows a file name the
    // routine changed.
    if (result == 2) {
        (void)app::showLaterDialog("KXFILTERLOGFILEDIALOG", call.dialog,
                                   {Value(filterLogFileName(call.file)), Value(false)});
    }
    return result;
}

std::int16_t IMPORTRUDURAZ(FILTERCALL&) {
    app::MBOX(0, "RUDURAZ-Import ist nicht verfügbar.", "Info", gui::MB_OK);
    return 0;
}

}  // namespace tamo::tender::filters
