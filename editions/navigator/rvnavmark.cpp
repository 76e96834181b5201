/*
 * Walks the quantity table once and applies a write callback to the records the global marking
 * picked. ENUMRVNAVRECORDS does the walk, the commit and the return to the starting record, while
 * ENUMRVNAVMARK only puts a filter in front of the callback. The small callbacks at the end write
 * to whatever record the table stands on.
 */
#include "editions/navigator/rvnavmark.h"

#include <set>
#include <tuple>

#include "app/tables/oopendbf.h"
#include "app/ui/progresswin.h"
#include "common/strings.h"
#include "common/value.h"

namespace tamo::editions {

bool ENUMRVNAVRECORDS(app::OXDBSERVER& table, const std::string& caption, QWidget* progressOwner,
                      const std::function<bool(app::OXDBSERVER&)>& visit) {
    const std::uint32_t kept = table.recNo();
    app::dbfLoopCounter() = 0;
    app::CALLPROGRESWIN progress(progressOwner, caption, "");
    progress.show();
    progress.MESSAGE("");
    bool ok = true;
    for (table.goTop(); !table.eof(); table.skip()) {
        (void)app::DBFLOOPINCREASE(progress, table, 0, 100);
        // The visit stands left of && so that it still runs after an earlier failure; ok stays
        // false from then on.
        ok = visit(table) && ok;
    }
    // The commit also runs after a failed visit, so the writes that did succeed are kept.
    ok = table.commit() && ok;
    table.goTo(kept);
    return ok;
}

bool ENUMRVNAVMARK(app::OXDBSERVER& table, const std::string& caption, const std::vector<std::string>& termOzs,
                   const std::vector<RVNAVPOSKEY>& positions, const RVNAVMARKFUNC& callback, QWidget* progressOwner) {
    const std::set<std::string> terms(termOzs.begin(), termOzs.end());
    // Field texts compare without their padding.
    std::set<RVNAVPOSKEY> keys;
    for (const RVNAVPOSKEY& k : positions)
        keys.insert({common::rtrimSpaces(k[0]), common::rtrimSpaces(k[1]), common::rtrimSpaces(k[2])});
    return ENUMRVNAVRECORDS(table, caption, progressOwner, [&](app::OXDBSERVER& q) {
        // A record has to pass both tests; one that doesn't returns true, because being passed
        // over is no failure. Only the field is trimmed here, so the given terms must arrive
        // without padding.
        if (!terms.contains(common::trimSpaces(q.getString("OBOZ1")))) return true;
        if (!keys.contains(RVNAVPOSKEY{common::rtrimSpaces(q.getString("OZ")),
                                       common::rtrimSpaces(q.getString("LB_UB")),
                                       common::rtrimSpaces(q.getString("UPOS"))}))
            return true;
        return callback(q);
    });
}

bool ENUMRVNAVMARKFUNCMARK(app::OXDBSERVER& table) {
    return table.PUTDATA({{std::string("MENGE2"), Value(table.getNumber("MENGE"))}}, false);
}

bool ENUMRVNAVMARKFUNCUNMARK(app::OXDBSERVER& table) {
    return table.PUTDATA({{std::string("MENGE2"), Value(0.0)}}, false);
}

bool ENUMRVNAVMARKFUNCDELETE(app::OXDBSERVER& table) { return table.deleteRecord(); }

}  // namespace tamo::editions
