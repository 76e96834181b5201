/*
 * Tests the sub-type input and stops at the first failure, returning its message and the field to
 * focus. The order of the tests therefore decides which message appears when several values are
 * wrong.
 */
#include "objects/subtypecheck.h"

#include "app/text/translator.h"
#include "app/values/inputcheck.h"

namespace tamo::objects {

SUBTYPECHECK CHECKSUBTYPEINPUT(const SUBTYPEINPUT& in) {
    auto fail = [](std::string message, SUBTYPEFIELD focus, bool asIs = false) {
        SUBTYPECHECK r;
        r.ok = false;
        r.message = std::move(message);
        r.focus = focus;
        r.asIs = asIs;
        return r;
    };
    // A shortcut of blanks only counts as empty.
    if (in.shortcut.find_first_not_of(' ') == std::string::npos)
        return fail("Ungueltiger Wert.", SUBTYPEFIELD::SHORTCUT);
    // An existing item has its load checked; a new one has count and step size checked instead.
    if (!in.newItem) {
        if (!app::CHECK_REAL_INPUT(in.load, 0.0, 9999.99, true, false))
            return fail("Ungültiger Wert (0.0 - 9999.99).", SUBTYPEFIELD::LOAD);
    } else {
        if (!app::CHECK_INTEGER_INPUT(in.howMany, 1, 9999, false))
            return fail("Ungültiger Wert für Anzahl (1-9999).", SUBTYPEFIELD::HOWMANY);
        if (!app::CHECK_INTEGER_INPUT(in.stepSize, 1, 999, false))
            return fail("Ungültiger Wert für Schrittweite (1-999).", SUBTYPEFIELD::STEPSIZE);
    }
    if (in.type == "SY" && in.symbolOz.empty()) return fail("Es wurde keine Symbol gewählt.", SUBTYPEFIELD::NONE);
    const SUBTYPEFIELD sizeFields[3] = {SUBTYPEFIELD::X, SUBTYPEFIELD::Y, SUBTYPEFIELD::Z};
    for (int i = 0; i < 3; ++i) {
        // Closed size fields are skipped, so leftover text in them does not block the input. This
        // message is translated here and extended by the range, hence asIs.
        if (in.sizeEnabled[i] && !app::CHECK_REAL_INPUT(in.size[i], 0.001, 99.999, false, true))
            return fail(app::_T("Ungüliger Wert", "APP_PROMPT") + " (0.001 - 99.999)", sizeFields[i], true);
    }
    return {};
}

}  // namespace tamo::objects
