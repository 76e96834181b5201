#pragma once
// Assembly times of the current revision: the quantities times the unit
// times of their positions, once for all quantities and once for the marked
// ones, shown as hours, minutes and working days and handed to the project
// planner as one task.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "common/value.h"
#include "tender/revisionlinks.h"

namespace tamo::tender::revisions {
class KXREVS;
}

namespace tamo::editions {

class RVNAV;

// Minute totals of the quantity records.
struct RVNAVMINUTES {
    double all = 0, marked = 0;
};
// Every quantity record but the comment lines adds its quantity (MENGE for
// all, MENGE2 for the marked) times its position's unit time in minutes; a
// record whose position is missing adds 0. The quantity table keeps its
// order and record.
RVNAVMINUTES RVNAVSUMMINUTES(RVNAV& nav);

// A minute total as the dialog shows it: the whole hours with the total's
// sign ("-0" for -30), the remaining minutes cut to whole minutes, and the
// hours counted for the working days (a started hour counts in full; a
// negative total counts negative).
struct RVNAVHOURS {
    std::string hours;
    long minutes = 0;
    long countedHours = 0;
};
RVNAVHOURS RVNAVSPLITMINUTES(double minutes);

class RVNAVTIMEWIN : public app::_OXBASEDIALOG {
public:
    explicit RVNAVTIMEWIN(QWidget* owner);
};

class RVNAVTIMEDIALOG : public RVNAVTIMEWIN {
public:
    // The revision list holds the current revision's parameters.
    RVNAVTIMEDIALOG(QWidget* owner, tender::revisions::KXREVS& revisions, int revision, const RVNAVMINUTES& minutes);

    bool CHECKINPUT();
    void CALC();
    void PBMSP();
    void CLEANUP() override;
    void SETUPNOTIFICATIONS() {}
    void DISPATCHLVS(const std::string&) override {}
    void MODECONTROLS() {}

    double FHMT() const;
    double ISOLLH() const;
    long ISOLLM() const;
    // The notes handed over with the task.
    std::string notesText() const;
    // "KXT_" + revision + suffix.
    std::string defaultKey(const char* suffix) const;

private:
    std::string text(const char* control) const;

    tender::revisions::KXREVS& revs_;
    int revision_;
    RVNAVMINUTES minutes_;
    tender::KXREVENTRY rev_;
    int revIndex_ = 0;
};

}  // namespace tamo::editions
