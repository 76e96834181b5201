#include "drawings/tablelock.h"

#include <chrono>
#include <string>
#include <thread>

#include "app/ui/mbox.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

namespace {

// Tries `attempt` quietly for three seconds at a time, then asks whether to
// go on waiting; false when the attempt gives up or the user declines.
// `attempt` answers 1 when it has its locks, 0 to try again, -1 to give up.
template <class Attempt>
bool waitWithRetry(app::OXDBSERVER& db, Attempt attempt) {
    using namespace std::chrono;
    // A table open for reading takes no lock: said once, never retried.
    if (!db.writable()) return false;
    for (;;) {
        const auto until = steady_clock::now() + seconds(3);
        while (steady_clock::now() < until) {
            const int got = attempt();
            if (got != 0) return got > 0;
            std::this_thread::sleep_for(milliseconds(10));
        }
        const std::string text = "Datenbank: " + db.path() + ":\r\nDatensatz  z.Z. gesperrt.\r\nWiederholen ?";
        if (app::MBOX(app::OYPARENTWINDOW(), text, "Anfrage",
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
            return false;
    }
}

}  // namespace

bool lockTableWaiting(app::OXDBSERVER& db) {
    return waitWithRetry(db, [&] { return db.flock() ? 1 : 0; });
}

bool lockRecordAndTableWaiting(app::OXDBSERVER& db, const std::string& recordText) {
    return waitWithRetry(db, [&] {
        // Held by another workstation's lock on the record itself: the user
        // is asked at once, naming the record. Under another's table lock the
        // record is waited for quietly, as the table is.
        if (!db.LOCKREC(recordText, true)) {
            if (db.cause() == dbf::Cause::TableLocked) return 0;
            return db.LOCKREC(recordText) ? 0 : -1;
        }
        if (db.flock()) return 1;
        db.unlock();
        return 0;
    });
}

}  // namespace tamo::drawings
