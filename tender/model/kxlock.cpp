/*
 * Tells whether a revision is taken, frees those this workstation holds, and remembers the
 * revision opened last. A lock is simply a non-blank LOCKEDBY in KXREVS.DBF, while the last login
 * lives in three [Login] keys of the main settings file. Station names are trimmed before they are
 * compared, since table fields may carry padding.
 */
#include "tender/model/kxlock.h"

#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/stationid.h"
#include "platform/fs/fs.h"
#include "platform/profile/profile.h"

namespace tamo::tender {

namespace {

// Default that tells a missing key from an empty one: an empty "KXPath" is still accepted as
// stored.
constexpr const char* kNil = "TAMO_NIL";

// Counts from 1. A short entry or a value that is not text gives "", which KXCHECKLOCK takes as
// not locked.
std::string element(const Value::Array& entry, std::size_t n) {
    if (entry.size() < n || !entry[n - 1].isText()) return {};
    return entry[n - 1].text();
}

}  // namespace

// Any holder refuses, this workstation included: the name is not compared with the own station.
bool KXCHECKLOCK(QWidget* owner, const Value::Array& revision) {
    const std::string lockedBy = common::trimSpaces(element(revision, 10));
    if (lockedBy.empty()) return true;
    app::MBOX(owner ? app::handleOf(owner) : app::OYPARENTWINDOW(),
              "Bearbeitungsstand '" + common::trimSpaces(element(revision, 2)) + "'\r\nwird z.Z. von Station '" +
                  lockedBy + "' bearbeitet.",
              "Info", gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL);
    return false;
}

// The workstation name is the data layer's ([Login] "STATIONID"), the one
// the revision manager's lock writes. Whether that lock re-reads LOCKEDBY
// under its record lock is the revision manager's matter.
bool KXUNLOCKREV(app::OXDBSERVER* revs) {
    // Holds the table only when it is opened here; revs then points into it, and the end of the
    // function closes just this one.
    app::OXDBSERVERPTR own;
    if (!revs) {
        if (!app::OOPEN_DBF(fs::join(app::currentProjectDirectory(), "KXREVS.DBF").string(), "", true, own))
            return false;
        revs = own.get();
    }
    std::string station;
    data::GETSTATIONID(station);
    station = common::trimSpaces(station);
    // A blank station name would match every free record, so nothing is searched then.
    if (!station.empty()) {
        for (revs->goTop(); !revs->eof(); revs->skip(1)) {
            if (common::trimSpaces(revs->getString("LOCKEDBY")) != station) continue;
            if (!revs->LOCKREC(common::trimSpaces(revs->getString("DESCR")))) continue;
            // Freeing is best effort: a record not written keeps its holder,
            // as one whose lock is refused does.
            (void)(revs->putString("LOCKEDBY", "") && revs->commit());
            revs->unlock();
        }
    } else {
        // Leaves the table at its end, just as the loop above does.
        revs->goBottom();
        revs->skip(1);
    }
    if (own) app::CLOSEDB(own.get());
    return true;
}

// The results are filled one after another, so after FALSE path and group may already be changed;
// use them only after TRUE.
bool KXMANGETLASTLOGIN(std::string& path, std::string& group, std::int16_t& revision) {
    const std::string ini = data::mainSettingsFile();
    std::string v = profile::getString(ini, "Login", "KXPath", kNil, 255);
    if (v == kNil) return false;
    path = v;
    v = profile::getString(ini, "Login", "KXGroup", kNil, 255);
    if (v == kNil) return false;
    group = v;
    v = profile::getString(ini, "Login", "KXRev", kNil, 255);
    if (v == kNil) return false;
    revision = static_cast<std::int16_t>(std::strtol(common::trimSpaces(v).c_str(), nullptr, 10));
    return true;
}

bool KXMANSETLASTLOGIN(const std::string& path, const std::string& group, int revision) {
    const std::string ini = data::mainSettingsFile();
    bool ok = profile::writeString(ini, "Login", "KXPath", path);
    // The write stands before "&& ok" so that the remaining keys are still written after a
    // failure.
    ok = profile::writeString(ini, "Login", "KXGroup", group) && ok;
    ok = profile::writeString(ini, "Login", "KXRev", std::to_string(static_cast<std::int16_t>(revision))) && ok;
    return ok;
}

}  // namespace tamo::tender
