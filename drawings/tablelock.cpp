#include "drawings/tablelock.h"

#include <chrono>
#include <string>
#include <thread>

#include "app/ui/mbox.h"
#include "platform/gui/messagebox.h"

namespace tamo::drawings {

bool lockTableWaiting(app::OXDBSERVER& db) {
    using namespace std::chrono;
    // A table open for reading takes no lock: said once, never retried.
    if (!db.writable()) return false;
    for (;;) {
        const auto until = steady_clock::now() + seconds(3);
        while (steady_clock::now() < until) {
            if (db.flock()) return true;
            std::this_thread::sleep_for(milliseconds(10));
        }
        const std::string text = "Datenbank: " + db.path() + ":\r\nDatensatz  z.Z. gesperrt.\r\nWiederholen ?";
        if (app::MBOX(app::OYPARENTWINDOW(), text, "Anfrage",
                      gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
            return false;
    }
}

}  // namespace tamo::drawings
